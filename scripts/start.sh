#!/usr/bin/env bash
# Builds the program and starts it under Wine in a run folder (run/) that
# holds, beside the .exe, an example map library "地图" with two maps and an
# example game folder. With no display it starts a virtual one, saves a
# screenshot of the window to run/screenshot.png, and closes the program.
# Installs what is missing first (Debian 12, as root).
set -euo pipefail
source "$(dirname "$0")/wine-env.sh"
qm_prepare

# The shipped program is the 32-bit build; where this kernel cannot run
# 32-bit code, the same sources are built for x64 to run here.
out=$build/program-$QM_ARCH
cmake -S . -B "$out" -G Ninja -DCMAKE_TOOLCHAIN_FILE="cmake/toolchain-$QM_ARCH.cmake" -DQM_TESTS=OFF >/dev/null
cmake --build "$out" --target Quenmark

run=$root/run
mkdir -p "$run"
cp "$out/Quenmark.exe" "$run/"
if [[ ! -d $run/地图 ]]; then
  mkdir -p "$run/地图/冰雪王国/maps" "$run/地图/沙漠古城/maps" "$run/地图/沙漠古城/sound"
  printf 'ice kingdom\r\n' > "$run/地图/冰雪王国/maps/ice.map"
  printf 'desert city\r\n' > "$run/地图/沙漠古城/maps/desert.map"
  printf 'wind\r\n' > "$run/地图/沙漠古城/sound/wind.txt"
  mkdir -p "$run/流星/maps"
  printf 'game\r\n' > "$run/流星/game.txt"
fi

headless=0
if [[ -z ${DISPLAY:-} ]] || ! xdpyinfo >/dev/null 2>&1; then headless=1; fi
trap qm_wine_down EXIT
if ((headless)); then qm_xvfb_up; fi
qm_wine_up

# First start: point the two folders at the examples (Windows paths, GBK).
if [[ ! -f $run/DTconfig.ini ]]; then
  game=$("$QM_WINE" winepath -w "$run/流星" 2>/dev/null | tr -d '\r')
  maps=$("$QM_WINE" winepath -w "$run/地图" 2>/dev/null | tr -d '\r')
  printf '[目录]\r\n目录=%s\r\n地图=%s\r\n' "$game" "$maps" | iconv -f UTF-8 -t GBK > "$run/DTconfig.ini"
fi

cd "$run"
if ((headless)); then
  "$QM_WINE" ./Quenmark.exe &
  pid=$!
  for _ in $(seq 1 100); do
    xdotool search --onlyvisible --name '^Quenmark$' >/dev/null 2>&1 && break
    sleep 0.1
  done
  sleep 1
  # Wherever the window stands on whatever screen: its own rectangle.
  eval "$(xdotool search --onlyvisible --name '^Quenmark$' getwindowgeometry --shell 2>/dev/null)"
  import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$run/screenshot.png"
  echo "start: the window is up; screenshot saved to $run/screenshot.png"
  xdotool search --onlyvisible --name '^Quenmark$' key --window %1 alt+F4 >/dev/null 2>&1 || true
  wait "$pid" || true
else
  "$QM_WINE" ./Quenmark.exe
fi
