#!/usr/bin/env bash
# A system of another code page: the program starts as usual, then says
# once, over its shown window, in Chinese and English, which Windows
# setting it needs, and goes on. Under code page 936 it says nothing.
source "$(dirname "$0")/lib.sh"

mkdir -p "$E2E_WORK/maps/map1" "$E2E_WORK/game" "$E2E_RUN"
# ASCII paths, which read the same in every code page.
write_settings "$(winpath "$E2E_WORK/game")" "$(winpath "$E2E_WORK/maps")"

start_program
sleep 1
probe dialog >/dev/null && fail "a box at a start under code page 936: $(probe dialog)"
probe close
wait_exit
check_eq "exit code under 936" 0 "$E2E_EXIT"

E2E_LOCALE=en_US.UTF-8 start_program
box=$(dialog)
check_eq "window shown under the box" 1 "$(probe visible)"
check_eq "caption" Quenmark "$(head -n 1 <<<"$box")"
for part in "代码页936" "使用代码页1252" "“更改系统区域设置”" "“中文(简体，中国)”" \
  "取消勾选“Beta 版：使用 Unicode UTF-8 提供全球语言支持”" "code page 936" "uses code page 1252" \
  "\"Change system locale...\"" "\"Chinese (Simplified, China)\"" \
  "clear \"Beta: Use Unicode UTF-8 for worldwide language support\""; do
  [[ $box == *"$part"* ]] || fail "the box does not say '$part': $box"
done
check_eq "its one button" 1 "$(probe buttons | paste -sd' ' -)"
shot box >/dev/null
answer 1
sleep 1
probe dialog >/dev/null && fail "a second box: $(probe dialog)"
# It goes on: the settings were read and the library listed.
check_eq "game folder" "$(winpath "$E2E_WORK/game")" "$(probe text gameDirEdit)"
check_eq "maps listed" map1 "$(probe list)"
probe close
wait_exit
check_eq "exit code under 1252" 0 "$E2E_EXIT"
echo "locale: ok"
