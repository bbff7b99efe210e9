#!/usr/bin/env bash
# The map commands as a player uses them: refresh from the list's menu,
# install a map (with the shell's replace question), delete with No and Yes,
# open a map folder by double click, help in Notepad, and the exit button.
source "$(dirname "$0")/lib.sh"

maps=$E2E_WORK/maps; game=$E2E_WORK/game
mkdir -p "$maps/冰雪王国/data" "$maps/沙漠古城" "$game"
printf 'ice' > "$maps/冰雪王国/data/ice.map"
printf 'readme' > "$maps/冰雪王国/readme.txt"
printf 'desert' > "$maps/沙漠古城/desert.map"
printf 'old' > "$game/readme.txt"
mkdir -p "$E2E_RUN"
write_settings "$(winpath "$game")" "$(winpath "$maps")"
start_program

# Refresh from the list's menu shows a map added by hand.
mkdir -p "$maps/新地图"
check_eq "before refresh" "冰雪王国 沙漠古城" "$(list_items)"
pointer_to 230 150
xdotool click 3
sleep 0.5
check_eq "menu" "open" "$(probe menu)"
xdotool key Down Return
sleep 0.5
check_eq "after refresh" "冰雪王国 新地图 沙漠古城" "$(list_items)"
rmdir "$maps/新地图"

# Install: the shell asks before replacing readme.txt; Yes replaces it.
select_entry "冰雪王国"
pointer_to 50 135
xdotool click 1
shot copy-question >/dev/null
read -r caption < <(dialog)
check_eq "replace question" "确认覆盖文件" "$caption"
answer 6
{ read -r caption; read -r text; } < <(dialog)
check_eq "success caption" "信息：" "$caption"
check_eq "success text" "已载入地图！" "$text"
answer 1
check_eq "copied file" "ice" "$(cat "$game/data/ice.map")"
check_eq "replaced file" "readme" "$(cat "$game/readme.txt")"
[[ -d $maps/冰雪王国 ]] || fail "the map left the library"

# Delete: No keeps the map, Yes removes it and reports it.
select_entry "沙漠古城"
pointer_to 130 187
xdotool click 1
{ read -r caption; read -r text; } < <(dialog)
check_eq "delete caption" "Brindlow提示！" "$caption"
check_eq "delete question" "是否删除沙漠古城？" "$text"
answer 7
wait_idle
[[ -d $maps/沙漠古城 ]] || fail "No deleted the map"
select_entry "沙漠古城"
pointer_to 130 187
xdotool click 1
dialog >/dev/null
answer 6
{ read -r caption; read -r text; } < <(dialog)
check_eq "deleted message" "地图沙漠古城已删除！" "$text"
answer 1
[[ ! -e $maps/沙漠古城 ]] || fail "Yes kept the map"
check_eq "list re-read" "冰雪王国" "$(list_items)"

# A map removed behind the program's back while the question shows: Yes
# finds nothing to delete, says nothing, and the list is read again.
mkdir -p "$maps/草原"
pointer_to 230 150
xdotool click 3
sleep 0.5
xdotool key Down Return
sleep 0.5
select_entry "草原"
pointer_to 130 187
xdotool click 1
{ read -r caption; read -r text; } < <(dialog)
check_eq "gone map question" "是否删除草原？" "$text"
rmdir "$maps/草原"
answer 6
wait_idle
sleep 0.5
! probe dialog >/dev/null 2>&1 || fail "a box about a map that was gone already"
check_eq "gone map, list re-read" "冰雪王国" "$(list_items)"

# A double click opens the map's folder in the shell.
windows_before=$(visible_windows)
pointer_to 230 "$(item_y 0)"
xdotool click --repeat 2 --delay 80 1
opened=$(wait_new_window_processes "$windows_before")
[[ -n $opened ]] || fail "no folder window opened"
sleep 1
shot folder-opened >/dev/null
# The shell's folder window shows the listed map, not a folder beside the
# program; close it again.
for pid in $opened; do
  tr '\0' ' ' <"/proc/$pid/cmdline" | grep -q 'maps.冰雪王国' || fail "the opened folder is not the listed map"
  kill "$pid"
done

# Help writes the text and opens Notepad.
windows_before=$(visible_windows)
pointer_to 50 240
xdotool click 1
seen=$(wait_new_window_processes "$windows_before")
[[ -n $seen ]] || fail "Notepad did not start"
for pid in $seen; do
  tr '\0' ' ' <"/proc/$pid/cmdline" | grep -qi 'notepad' || fail "the window that opened is not Notepad"
done
sleep 1
shot help >/dev/null
for pid in $seen; do kill "$pid"; done

# The exit button ends the program with exit code 0.
pointer_to 260 16
xdotool click 1
wait_exit
check_eq "exit code after the exit button" 0 "$E2E_EXIT"
echo "commands: ok"
