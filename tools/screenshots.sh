#!/usr/bin/env bash
# Takes the pictures in docs/ from the real program, as a player's screen
# shows them: the window at rest, a button under the pointer, the folder
# browser that a "+" button opens, the box after a load, the questions
# before a load over a loaded map's files and before a load of a map packed
# one folder too deep, the list's menu with two maps loaded and their
# sub-menu open, the same menu with its sets open, the question when a dropped .zip is named like a map of
# the library, the card of a map, and a map found by typing.
#
# The program runs under Wine on a virtual display of its own, in a Wine
# prefix of its own, from drive D: of that prefix: a folder holding
# Quenmark.exe, DTconfig.ini, the game folder 流星 and the map library 地图
# with Chinese-named maps. The prefix has no Z: (Wine's drive for the whole
# Unix file system), so nothing of the build machine can show in a picture.
# Installs what is missing first (Debian 12, as root). About 40 s after a
# build.
set -euo pipefail
source "$(dirname "$0")/../scripts/wine-env.sh"
qm_prepare

out=$build/$QM_ARCH
cmake -S . -B "$out" -G Ninja -DCMAKE_TOOLCHAIN_FILE="cmake/toolchain-$QM_ARCH.cmake" -DQM_TESTS=ON >/dev/null
cmake --build "$out" --target Quenmark qmprobe

# A prefix of its own, because of settings the tests must not see: its
# drives; the desktop without Wine's "/" folder (the Unix file system),
# which the folder browser would show; and two fonts. Wine here has no
# SimSun, and its stand-in draws the 12-pixel menu text with strokes
# missing; the bitmap face of the same font family draws it the way SimSun
# does on a Chinese Windows. The caption buttons of a box are drawn with
# Marlett, which only the fonts-wine package holds: its file is taken from
# the package into this prefix alone.
export WINEPREFIX=$build/wineprefix-shots-$QM_ARCH
drive=$(mktemp -d /tmp/qm-shots.XXXXXX)
shots=$build/shots-$QM_ARCH
program_pid=
fail() { echo "screenshots: $*" >&2; exit 1; }

# Ends what this script started: the program by its PID, then whatever else
# shows a window on this script's own display (a process Wine started for
# the program), by PID, then this prefix's wineserver and the display.
finish() {
  local window pid
  if [[ -n $program_pid ]] && kill -0 "$program_pid" 2>/dev/null; then kill "$program_pid" 2>/dev/null || true; fi
  if [[ -n ${DISPLAY:-} && -n $qm_xvfb_pid ]]; then
    for window in $(xdotool search --onlyvisible --name '.' 2>/dev/null || true); do
      pid=$(xdotool getwindowpid "$window" 2>/dev/null) && kill "$pid" 2>/dev/null || true
    done
  fi
  qm_wine_down
  rm -f "$WINEPREFIX/dosdevices/d:"
  rm -rf "$drive"
}
trap finish EXIT
qm_xvfb_up
qm_wine_up
"$QM_WINE" reg add 'HKCU\Software\Wine\Fonts\Replacements' /v SimSun /d 'WenQuanYi Zen Hei Sharp' /f >/dev/null 2>&1
"$QM_WINE" reg delete 'HKLM\Software\Microsoft\Windows\CurrentVersion\Explorer\Desktop\Namespace\{9D20AAE8-0625-44B0-9CA7-71889C2254D9}' /f >/dev/null 2>&1 || true
marlett=$WINEPREFIX/drive_c/windows/Fonts/marlett.ttf
if [[ ! -f $marlett ]]; then
  (cd "$drive" && apt-get download -q fonts-wine >/dev/null 2>&1 && dpkg-deb -x fonts-wine_*.deb fonts-wine) ||
    fail "cannot fetch the fonts-wine package for Marlett"
  cp "$drive/fonts-wine/usr/share/wine/fonts/marlett.ttf" "$marlett"
  rm -rf "$drive"/fonts-wine*
fi

# Drive D: as a player's. The probe sits in C:, where the folder browser,
# which shows folders only, does not show it.
mkdir -p "$drive/流星/maps" "$drive/流星/sound" "$drive/流星/存档"
printf '[units]\r\nplayer=3\r\n' > "$drive/流星/unit.ini"
printf 'meteor\r\n' > "$drive/流星/maps/start.map"
library=$drive/地图
mkdir -p "$library/冰雪王国/maps" "$library/沙漠古城/maps" "$library/沙漠古城/sound" "$library/星空迷宫/maps"
printf '[units]\r\nplayer=4\r\n' > "$library/冰雪王国/unit.ini"
printf 'ice\r\n' > "$library/冰雪王国/maps/ice.map"
printf '[units]\r\nplayer=6\r\n' > "$library/沙漠古城/unit.ini"
printf 'desert\r\n' > "$library/沙漠古城/maps/desert.map"
printf 'wind\r\n' > "$library/沙漠古城/sound/wind.wav"
printf 'stars\r\n' > "$library/星空迷宫/maps/stars.map"
# The first map speaks for itself on its card: its own words and a preview.
printf '冰雪王国：守住雪原上的三座要塞。\r\n适合 2-4 人，一局约二十分钟。\r\n\r\n作者：流星地图组\r\n' |
  iconv -f UTF-8 -t GBK > "$library/冰雪王国/说明.txt"
convert -seed 7 -size 400x250 plasma:lightsteelblue-midnightblue -blur 0x2 "$library/冰雪王国/预览.png"
# A download packed one folder too deep.
mkdir -p "$library/草原/草原/maps"
printf 'grass\r\n' > "$library/草原/草原/maps/grass.map"
cp "$out/Quenmark.exe" "$drive/Quenmark.exe"
# Two sets the player saved before.
printf '[冰雪和沙漠]\r\n1=冰雪王国\r\n2=沙漠古城\r\n\r\n[星空]\r\n1=星空迷宫\r\n\r\n' |
  iconv -f UTF-8 -t GBK > "$drive/DTsets.ini"
printf '[目录]\r\n目录=D:\\流星\r\n地图=D:\\地图\r\n' | iconv -f UTF-8 -t GBK > "$drive/DTconfig.ini"
cp "$out/qmprobe.exe" "$WINEPREFIX/drive_c/qmprobe.exe"
rm -f "$WINEPREFIX"/dosdevices/[d-z]:*
ln -s "$drive" "$WINEPREFIX/dosdevices/d:"
# The shell learns the drives when the server starts.
"$QM_WINESERVER" -k
"$QM_WINESERVER" -w
"$QM_WINESERVER" -p
(cd "$drive" && "$QM_WINE" cmd /c exit >/dev/null 2>&1) || true

probe() { "$QM_WINE" 'C:\qmprobe.exe' "$@" 2>/dev/null | tr -d '\r'; }

# The union of every window shown on this display ("l t r b"): the program's
# window with its box, browser or menu.
shown_rect() {
  local window l=100000 t=100000 r=0 b=0 X Y WIDTH HEIGHT
  for window in $(xdotool search --onlyvisible --name '.' 2>/dev/null); do
    eval "$(xdotool getwindowgeometry --shell "$window")"
    ((WIDTH > 1 && HEIGHT > 1)) || continue
    ((X < l)) && l=$X; ((Y < t)) && t=$Y
    ((X + WIDTH > r)) && r=$((X + WIDTH)); ((Y + HEIGHT > b)) && b=$((Y + HEIGHT))
  done
  echo "$l $t $r $b"
}
shot() { # NAME [WIDER]: what the display shows as $shots/NAME.png, WIDER pixels more to the right
  local l t r b
  read -r l t r b < <(shown_rect)
  r=$((r + ${2:-0}))
  import -window root -crop "$((r - l))x$((b - t))+$l+$t" +repage "$shots/$1.png"
  echo "screenshots: $1.png $((r - l))x$((b - t))"
}
pointer_to() { # X Y of the window's client area
  local l t r b
  read -r l t r b < <(probe rect)
  xdotool mousemove "$((l + $1))" "$((t + $2))"
  sleep 0.6
}
wait_for() { # a command that succeeds once what is awaited is there
  local i
  for i in $(seq 1 100); do "$@" >/dev/null 2>&1 && return 0; sleep 0.1; done
  return 1
}
dialog_open() { [[ -n $(probe dialog) ]]; }
menu_open() { [[ $(probe menu) == open ]]; }
shown_windows() { (($(xdotool search --onlyvisible --name '.' 2>/dev/null | wc -l) > $1)); }

select_map() { # by name, as a player selects
  local i=0 name
  while IFS= read -r name; do
    if [[ $name == "$1" ]]; then
      # The first row by a click, the rest by the arrow key: a row's height
      # depends on the font the system gives the list.
      pointer_to 230 41
      xdotool click 1
      sleep 0.3
      for ((; i > 0; i--)); do xdotool key Down; sleep 0.1; done
      i=$(($(probe list | grep -n -x -F -- "$1" | cut -d: -f1) - 1))
      [[ $(probe selection) == "$i" ]] || fail "a click on $1 (row $i) selected row $(probe selection)"
      return 0
    fi
    i=$((i + 1))
  done < <(probe list)
  fail "the list has no map $1"
}
load_map() { # NAME [SHOT [QUESTION_SHOT]]: the load button, Yes to the questions, the box
  local caption text
  select_map "$1"
  pointer_to 60 135
  xdotool click 1
  while wait_for dialog_open && { read -r caption; read -r text; } < <(probe dialog); do
    if [[ $text == 这张地图会替换已载入地图的文件：* && -n ${3:-} ]]; then
      pointer_to 5 260
      sleep 0.4
      shot "$3"
    fi
    [[ $caption == 信息： && $text != 这张地图会替换已载入地图的文件：* ]] && break
    probe answer 6
    sleep 0.5
  done
  [[ $text == 已载入地图！ ]] || fail "loading $1 ended in \"$caption\" \"$text\""
  pointer_to 5 260
  sleep 0.4
  [[ -z ${2:-} ]] || shot "$2"
  probe answer 1
  sleep 0.6
}

mkdir -p "$shots"
cd "$drive"
"$QM_WINE" 'D:\Quenmark.exe' >/dev/null 2>&1 </dev/null &
program_pid=$!
wait_for probe rect || fail "the window did not appear"
sleep 1
[[ $(probe text gameDirEdit) == 'D:\流星' && $(probe text mapDirEdit) == 'D:\地图' ]] ||
  fail "the window does not show the folders of D:"

pointer_to 5 260
shot window
pointer_to 60 135
shot button-hover

load_map 冰雪王国 load-done
load_map 沙漠古城 "" load-overwrite

# The map packed one folder too deep: the question, answered No.
select_map 草原
pointer_to 60 135
xdotool click 1
wait_for dialog_open || fail "no question for the map of one folder"
{ read -r caption; read -r text; } < <(probe dialog)
[[ $text == 这张地图里只有一个文件夹“草原”* ]] || fail "loading 草原 asked \"$text\""
pointer_to 5 260
sleep 0.4
shot load-extra-folder
probe answer 7
sleep 0.6

# The list's menu with its last item, the loaded maps, open.
select_map 冰雪王国
pointer_to 230 150
xdotool click 3
wait_for menu_open || fail "the list's menu did not open"
sleep 0.4
for key in Down Down Down Down Right; do
  xdotool key "$key"
  sleep 0.3
done
sleep 0.4
shot list-menu
xdotool key Escape
sleep 0.3
xdotool key Escape
wait_for eval '! menu_open'

# The same menu with the sets' sub-menu open, from the last row, so that
# the sub-menu ends above the window's bottom edge.
pointer_to 230 100
xdotool click 3
wait_for menu_open || fail "the list's menu did not open"
sleep 0.4
for key in Down Down Down Down Down Right; do
  xdotool key "$key"
  sleep 0.3
done
sleep 0.4
# Its sub-menu is wider than the loaded maps' one and reaches past the
# window's right edge, where no window of the list above ends.
shot set-menu 110
xdotool key Escape
sleep 0.3
xdotool key Escape
wait_for eval '! menu_open'
select_map 冰雪王国

before=$(xdotool search --onlyvisible --name '.' | sort)
pointer_to 180 49
xdotool click 1
wait_for shown_windows "$(wc -l <<<"$before")" || fail "the folder browser did not open"
sleep 1
browser=$(comm -13 <(printf '%s\n' "$before") <(xdotool search --onlyvisible --name '.' | sort) | head -n 1)
# A click on 桌面 gives the tree the keys: open 我的电脑 (the last item)
# and D: (above 控制面板, its last item), select 流星 (D:'s second folder,
# after 地图).
eval "$(xdotool getwindowgeometry --shell "$browser")"
xdotool mousemove $((X + 58)) $((Y + 111)) click 1
sleep 0.6
for key in End Right End Up Right Down Down; do
  xdotool key "$key"
  sleep 0.6
done
shot folder-browser
xdotool key Escape
wait_for eval '! shown_windows "$(wc -l <<<"$before")"' || fail "the folder browser did not close"

# A download dropped on the list from D:\下载 (made only now: the browser
# above walks D:'s folders by position), through X drag-and-drop as a file
# manager drops it.
mkdir -p "$drive/下载"
python3 - "$drive/下载/冰雪王国.zip" <<'PY'
import sys, zipfile
with zipfile.ZipFile(sys.argv[1], "w", zipfile.ZIP_DEFLATED) as z:
    z.writestr("冰雪王国/maps/ice.map", "ice 2\r\n")
PY
read -r l t r b < <(probe rect)
window=$(xdotool search --onlyvisible --name '^Quenmark$' | head -n 1)
/usr/bin/python3 "$qm_root/tests/e2e/xdnd_drop.py" "$window" $((l + 230)) $((t + 150)) "$drive/下载/冰雪王国.zip" ||
  fail "the drop was not taken"
wait_for dialog_open || fail "no question after the drop"
pointer_to 5 260
sleep 0.4
shot drop-question
probe answer 2
sleep 0.6

# The card of the first map, loaded, called up by Space on its entry.
select_map 冰雪王国
pointer_to 5 260
xdotool key space
wait_for shown_windows 1 || fail "the map card did not show"
sleep 0.6
shot map-card
xdotool key Escape
sleep 0.3

# A map found by typing its pinyin initials: "xk" (星空迷宫) from the first
# entry on, the tip beside the list.
select_map 冰雪王国
pointer_to 5 260
xdotool type --delay 150 xk
wait_for shown_windows 1 || fail "the find's tip did not show"
sleep 0.4
shot find-tip
xdotool key Escape
sleep 0.3

probe close
wait "$program_pid" || true
program_pid=
cd "$qm_root"
pictures=(window button-hover load-done load-overwrite load-extra-folder list-menu set-menu folder-browser drop-question map-card find-tip)
for picture in "${pictures[@]}"; do
  cp "$shots/$picture.png" "docs/$picture.png"
done
echo "screenshots: ${pictures[*]/%/.png} in docs/"
