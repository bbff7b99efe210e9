#!/usr/bin/env bash
# The install record as a player meets it: two maps that replace the same
# game file are loaded one after the other; the list's menu offers to take
# out the older one, which leaves the newer one's file in place; restoring
# everything gives back the game folder as it was, byte for byte.
source "$(dirname "$0")/lib.sh"

maps=$E2E_WORK/地图; game=$E2E_WORK/流星; store=$game/Quenmark备份
mkdir -p "$game/maps" "$maps/冰雪王国/maps" "$maps/沙漠古城/maps" "$maps/沙漠古城/sound"
printf 'game units\r\n' > "$game/unit.ini"
printf 'game readme\r\n' > "$game/readme.txt"
printf 'old\r\n' > "$game/maps/old.map"
# Both maps replace unit.ini and add shared.txt; each adds files of its own.
printf 'ice units\r\n' > "$maps/冰雪王国/unit.ini"
printf 'ice shared\r\n' > "$maps/冰雪王国/shared.txt"
printf 'ice\r\n' > "$maps/冰雪王国/maps/ice.map"
printf 'desert units\r\n' > "$maps/沙漠古城/unit.ini"
printf 'desert shared\r\n' > "$maps/沙漠古城/shared.txt"
printf 'desert\r\n' > "$maps/沙漠古城/maps/desert.map"
printf 'wind\r\n' > "$maps/沙漠古城/sound/wind.txt"
cp -a "$game" "$E2E_WORK/before"
mkdir -p "$E2E_RUN"
write_settings "$(winpath "$game")" "$(winpath "$maps")"
start_program

# Loads a listed map as a player does: the load button, Yes to each of the
# shell's replace questions, OK to the success box.
load_map() {
  select_entry "$1"
  pointer_to 50 135
  xdotool click 1
  local caption text questions=0
  # Over a loaded map's files the program asks first (its text is checked
  # in-process); Yes goes on to the shell's questions.
  { read -r caption; read -r text; } < <(dialog)
  if [[ $caption == 信息： && $text == 这张地图会替换已载入地图的文件：* ]]; then answer 6; fi
  while { read -r caption; read -r text; } < <(dialog) && [[ $caption == 确认覆盖文件 ]]; do
    questions=$((questions + 1))
    ((questions < 10)) || fail "loading $1: the shell keeps asking"
    answer 6
  done
  ((questions > 0)) || fail "loading $1: the shell did not ask before replacing"
  check_eq "loading $1: success box" "信息：|已载入地图！" "$caption|$text"
  answer 1
}

# Opens the list's menu with a real right click; leaves the pointer there.
open_menu() {
  pointer_to 230 150
  xdotool click 3
  local i
  for i in $(seq 1 50); do
    [[ $(probe menu) == open ]] && { sleep 0.4; return 0; }
    sleep 0.1
  done
  fail "the list's menu did not open"
}

# The program's menu must look exactly like a pop-up of the probe's own
# holding ITEMS ("+text", "~text" grayed, "-" separator), drawn at the same
# place: Wine keeps a menu's items inside its process, so the pixels are
# what can be compared from outside. Leaves the program's menu closed.
# With SHOT, the window and the open menu are also kept as a picture
# (record-SHOT.png).
expect_menu() {
  local label=$1 shot=$2; shift 2
  open_menu
  local l t r b wl wt wr wb
  read -r l t r b < <(probe menurect) || fail "$label: no menu rectangle"
  local size=$((r - l))x$((b - t))+$l+$t
  import -window root -crop "$size" +repage "$E2E_WORK/menu-actual.png"
  if [[ -n $shot ]]; then
    read -r wl wt wr wb < <(window_rect)
    if ((l < wl)); then wl=$l; fi
    if ((t < wt)); then wt=$t; fi
    if ((r > wr)); then wr=$r; fi
    if ((b > wb)); then wb=$b; fi
    import -window root -crop $((wr - wl))x$((wb - wt))+$wl+$wt +repage "$E2E_SHOTS/$E2E_NAME-$shot.png"
  fi
  xdotool key Escape
  local i
  for i in $(seq 1 30); do [[ -z $(probe menu) ]] && break; sleep 0.1; done
  [[ -z $(probe menu) ]] || fail "$label: Esc did not close the menu"

  : > "$E2E_WORK/likemenu.out"
  "$QM_WINE" "$E2E_PROBE" likemenu "$l" "$t" "$@" >"$E2E_WORK/likemenu.out" 2>/dev/null &
  local like=$!
  for i in $(seq 1 100); do [[ -s $E2E_WORK/likemenu.out ]] && break; sleep 0.1; done
  local expected
  expected=$(tr -d '\r' < "$E2E_WORK/likemenu.out")
  [[ -n $expected ]] || { kill "$like" 2>/dev/null; fail "$label: the probe's menu did not open"; }
  import -window root -crop "$size" +repage "$E2E_WORK/menu-expected.png"
  # A click on its first item closes the probe's menu.
  xdotool mousemove --sync $((l + 20)) $((t + 10)) click 1
  wait "$like" || true
  check_eq "$label: menu rectangle" "$expected" "$l $t $r $b"
  local differing
  differing=$(compare -metric AE "$E2E_WORK/menu-actual.png" "$E2E_WORK/menu-expected.png" null: 2>&1 || true)
  if [[ $differing != 0 ]]; then
    cp "$E2E_WORK/menu-actual.png" "$E2E_SHOTS/$E2E_NAME-$label-actual.png"
    cp "$E2E_WORK/menu-expected.png" "$E2E_SHOTS/$E2E_NAME-$label-expected.png"
    fail "$label: the menu differs from its items in $differing pixels (both kept in $E2E_SHOTS)"
  fi
}

# Chooses item N (1-based, separators not counted) of the list's menu with
# the keyboard, as keys are what reach a pop-up from outside.
choose_menu_item() {
  open_menu
  local keys=() i
  for ((i = 0; i < $1; i++)); do keys+=(Down); done
  xdotool key --delay 80 "${keys[@]}" Return
}

# A one-line file's text without its line end.
line_of() { tr -d '\r\n' < "$1"; }

load_map 冰雪王国
cmp -s "$E2E_WORK/before/unit.ini" "$store/0001/原文件/unit.ini" || fail "the first load did not save the game's unit.ini"
record=$(iconv -f GBK -t UTF-8 < "$store/0001/记录.txt" | tr -d '\r')
check_eq "record head" $'Quenmark 载入记录 3\n地图=冰雪王国\n状态=已载入' "$(sed -n '1p;2p;4p' <<<"$record")"
check_eq "record end" "结束=" "$(tail -n 1 <<<"$record" | grep -o '^结束=')"
check_eq "record of unit.ini" $'文件\t替换\t已写入\t11' "$(grep -P '\tunit\.ini$' <<<"$record" | cut -f1-4)"
# The saved original's size beside it, and a SHA-256 print (64 hex digits) for both.
check_eq "saved size of unit.ini" "$(stat -c %s "$E2E_WORK/before/unit.ini")" "$(grep -P '\tunit\.ini$' <<<"$record" | cut -f7)"
check_eq "prints of unit.ini" "64 64" "$(grep -P '\tunit\.ini$' <<<"$record" | awk -F'\t' '{ print length($6), length($8) }')"

load_map 沙漠古城
check_eq "game file after two loads" "desert units" "$(line_of "$game/unit.ini")"
check_eq "second load saved the first one's file" "ice units" "$(line_of "$store/0002/原文件/unit.ini")"
check_eq "second load saved the first one's new file" "ice shared" "$(line_of "$store/0002/原文件/shared.txt")"

# With the older map selected both record items are on, the first names
# it, and the last opens the loaded maps.
select_entry 冰雪王国
expect_menu two-loaded menu '+刷新' - '+卸载“冰雪王国”' '+还原全部原文件' '>已载入（2）' '>方案'

# Take the older map out: No changes nothing, Yes does it.
choose_menu_item 2
check_eq "uninstall question" $'信息：\n是否从流星目录卸载地图冰雪王国？\n它替换过的原文件将放回原处。' "$(dialog)"
check_eq "uninstall question's buttons" "6 7" "$(probe buttons)"
answer 7
wait_idle
[[ -f $game/maps/ice.map && -d $store/0001 ]] || fail "No took the map out"
choose_menu_item 2
dialog >/dev/null
answer 6
check_eq "uninstalled box" $'信息：\n地图冰雪王国已卸载！' "$(dialog)"
answer 1
# The newer map's files stay; the older one's own files are gone, and what
# it had saved now belongs to the newer load.
check_eq "unit.ini after taking out the older map" "desert units" "$(line_of "$game/unit.ini")"
check_eq "shared.txt after taking out the older map" "desert shared" "$(line_of "$game/shared.txt")"
[[ ! -e $game/maps/ice.map ]] || fail "the older map's own file stayed"
[[ -f $game/maps/desert.map && -f $game/maps/old.map && -f $game/sound/wind.txt ]] || fail "other files went with the older map"
[[ ! -e $store/0001 ]] || fail "the older load is still recorded"
cmp -s "$E2E_WORK/before/unit.ini" "$store/0002/原文件/unit.ini" || fail "the game's unit.ini was not handed to the newer load"
[[ ! -e $store/0002/原文件/shared.txt ]] || fail "the newer load still keeps a shared.txt the game never had"
expect_menu one-loaded "" '+刷新' - '~卸载此地图' '+还原全部原文件' '>已载入（1）' '>方案'

# Restore everything: Down counts the grayed item like any other.
choose_menu_item 3
check_eq "restore question" $'信息：\n是否卸载全部已载入的地图，还原流星目录的全部原文件？' "$(dialog)"
check_eq "restore question's buttons" "6 7" "$(probe buttons)"
answer 6
check_eq "restored box" $'信息：\n已还原全部原文件！' "$(dialog)"
answer 1
[[ ! -e $store ]] || fail "the store is still there after restoring everything"
differences=$(diff -r "$E2E_WORK/before" "$game" 2>&1) || fail "the game folder differs from before the first load: $differences"
expect_menu none-loaded "" '+刷新' - '~卸载此地图' '~还原全部原文件' '~已载入：无' '>方案'

probe close
wait_exit
check_eq "exit code" 0 "$E2E_EXIT"
echo "record: ok"
