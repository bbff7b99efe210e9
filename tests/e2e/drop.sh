#!/usr/bin/env bash
# Maps dropped on the real program from outside its process, as a file
# manager drops them: an X drag-and-drop (XDND) that Wine turns into
# WM_DROPFILES. A folder dropped over the list and a .zip dropped over a
# button both become maps of the library.
source "$(dirname "$0")/lib.sh"

maps=$E2E_WORK/maps; game=$E2E_WORK/game; downloads=$E2E_WORK/下载
mkdir -p "$maps/旧图" "$game" "$downloads/冰川/data"
printf 'ice' > "$downloads/冰川/data/ice.map"
printf 'readme' > "$downloads/冰川/说明.txt"
python3 - "$downloads/沙漠.zip" <<'PY'
import sys, zipfile
with zipfile.ZipFile(sys.argv[1], "w", zipfile.ZIP_DEFLATED) as z:
    z.writestr("沙漠/data/desert.map", "desert" * 100)
    z.writestr("沙漠/说明.txt", "sand")
PY
mkdir -p "$E2E_RUN"
write_settings "$(winpath "$game")" "$(winpath "$maps")"
start_program

# Drops PATHS at a point of the window's client area.
drop_at() {
  local x=$1 y=$2 ox oy window
  shift 2
  read -r ox oy < <(window_origin)
  window=$(xdotool search --onlyvisible --name '^Quenmark$' | head -1)
  # Debian's own interpreter, which has python3-xlib.
  /usr/bin/python3 "$(dirname "$0")/xdnd_drop.py" "$window" $((ox + x)) $((oy + y)) "$@" || fail "the drop was not taken"
}

# Waits up to 15 s for the list to read $1.
wait_list() {
  local i
  for i in $(seq 1 75); do
    [[ $(list_items) == "$1" ]] && return 0
    sleep 0.2
  done
  fail "list: expected '$1', got '$(list_items)'"
}

drop_at 230 150 "$downloads/冰川"
wait_list "冰川 旧图"
check_eq "copied map file" "ice" "$(cat "$maps/冰川/data/ice.map")"
check_eq "copied readme" "readme" "$(cat "$maps/冰川/说明.txt")"
[[ -d $downloads/冰川 ]] || fail "the dropped folder was moved, not copied"

drop_at 50 135 "$downloads/沙漠.zip"
wait_list "冰川 旧图 沙漠"
check_eq "unpacked map file" "$(printf 'desert%.0s' $(seq 1 100))" "$(cat "$maps/沙漠/data/desert.map")"
check_eq "unpacked readme" "sand" "$(cat "$maps/沙漠/说明.txt")"
check_eq "the new map is selected" "沙漠" "$(probe list | sed -n "$(($(probe selection) + 1))p")"
shot after-drops >/dev/null

probe dialog >/dev/null 2>&1 && fail "a box is open after the drops: $(probe dialog)"
leftovers=$(find "$maps" -maxdepth 1 -name '~Quenmark*')
[[ -z $leftovers ]] || fail "work folders left in the library: $leftovers"
echo "drop: ok"
