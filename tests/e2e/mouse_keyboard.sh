#!/usr/bin/env bash
# Dragging by the background and the labels (not by controls), Tab order,
# Esc that closes nothing, and Alt+F4 that ends the program with code 0.
source "$(dirname "$0")/lib.sh"

start_program
drag_from() { # x y dx dy: press at a client point and move by dx,dy
  pointer_to "$1" "$2"
  xdotool mousedown 1
  sleep 0.2
  xdotool mousemove_relative --sync -- "$3" "$4"
  sleep 0.2
  xdotool mousemove_relative --sync -- 1 1
  sleep 0.2
  xdotool mouseup 1
  sleep 0.3
}
moved_by() { # before after -> "dx dy"
  read -r l1 t1 _ _ <<<"$1"; read -r l2 t2 _ _ <<<"$2"
  echo "$((l2 - l1)) $((t2 - t1))"
}

before=$(window_rect); drag_from 150 12 40 30; after=$(window_rect)
check_eq "drag by background" "41 31" "$(moved_by "$before" "$after")"
before=$after; drag_from 20 45 -30 -20; after=$(window_rect)
check_eq "drag by label" "-29 -19" "$(moved_by "$before" "$after")"
for point in "100 50" "240 120"; do
  before=$(window_rect); drag_from $point 25 25; after=$(window_rect)
  check_eq "no drag from a control at $point" "0 0" "$(moved_by "$before" "$after")"
done

# Keys reach the window while the pointer is over it.
pointer_to 150 12
probe focus >/dev/null
order=(mapList loadMapButton deleteMapButton helpButton exitButton gameDirEdit mapDirEdit
       chooseGameDirButton chooseMapDirButton mapList)
xdotool mousedown 1; xdotool mouseup 1  # a click on the background activates the window
sleep 0.2
check_eq "focus after activation" "${order[0]}" "$(probe focus)"
for ((i = 1; i < ${#order[@]}; i++)); do
  xdotool key Tab; sleep 0.1
  check_eq "Tab step $i" "${order[$i]}" "$(probe focus)"
done
xdotool key shift+Tab; sleep 0.1
check_eq "Shift+Tab wraps back" "chooseMapDirButton" "$(probe focus)"

xdotool key Escape; sleep 0.3
[[ -n $(probe rect) ]] || fail "Esc closed the window"
xdotool key alt+F4
wait_exit
check_eq "exit code after Alt+F4" 0 "$E2E_EXIT"
echo "mouse_keyboard: ok"
