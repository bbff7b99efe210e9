#!/usr/bin/env bash
# First start in an empty folder: the window, its place, focus and settings
# file; the settings file across a second start; WM_CLOSE ends with code 0.
source "$(dirname "$0")/lib.sh"

start_program
sx=$(xdpyinfo | awk '/dimensions:/ {split($2, a, "x"); print a[1]}')
sy=$(xdpyinfo | awk '/dimensions:/ {split($2, a, "x"); print a[2]}')
left=$(((sx - 311) / 2)); top=$(((sy - 274) / 2))
check_eq "window rectangle" "$left $top $((left + 311)) $((top + 274))" "$(window_rect)"
check_eq "focus at start" "mapList" "$(probe focus)"
check_eq "empty list" "" "$(probe list)"
check_eq "taskbar text" "Quenmark" "$(xdotool search --onlyvisible --name '^Quenmark$' getwindowname)"
img=$(shot first)
# The labels are black boxes; the picture behind the title row is not.
check_eq "label background" "0,0,0" "$(pixel "$img" $((left + 11)) $((top + 39)))"
check_eq "settings after first start" \
  "$(printf '[目录]\r\n目录=\r\n地图=\r\n' | iconv -f UTF-8 -t GBK | od -An -tx1)" \
  "$(od -An -tx1 < "$E2E_RUN/DTconfig.ini")"
probe close
wait_exit
check_eq "exit code after WM_CLOSE" 0 "$E2E_EXIT"

# Second start with two folders: both restored, the library listed.
mkdir -p "$E2E_WORK/maps/地图一" "$E2E_WORK/maps/地图二" "$E2E_WORK/game"
write_settings "$(winpath "$E2E_WORK/game")" "$(winpath "$E2E_WORK/maps")"
start_program
check_eq "game folder restored" "$(winpath "$E2E_WORK/game")" "$(probe text gameDirEdit)"
check_eq "library restored" "$(winpath "$E2E_WORK/maps")" "$(probe text mapDirEdit)"
check_eq "maps listed" "地图一 地图二" "$(probe list | LC_ALL=C sort | paste -sd" " -)"
check_eq "first entry selected" 0 "$(probe selection)"
shot second >/dev/null
probe close
wait_exit
check_eq "exit code" 0 "$E2E_EXIT"
echo "startup: ok"
