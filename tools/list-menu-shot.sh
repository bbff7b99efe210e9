#!/usr/bin/env bash
# Makes docs/list-menu.png: the real window with the list's menu open and
# two maps loaded, as the end-to-end install-record test (tests/e2e/record.sh)
# drives and checks it, on a virtual display. Installs what is missing
# first (Debian 12, as root). About a minute after a build.
set -euo pipefail
source "$(dirname "$0")/../scripts/wine-env.sh"
qm_prepare

out=$build/$QM_ARCH
cmake -S . -B "$out" -G Ninja -DCMAKE_TOOLCHAIN_FILE="cmake/toolchain-$QM_ARCH.cmake" -DQM_TESTS=ON >/dev/null
cmake --build "$out" --target Quenmark qmprobe

# A prefix of its own, because of one font setting the tests must not see:
# Wine here has no SimSun, and its stand-in draws the 12-pixel menu text with
# strokes missing; the bitmap face of the same font family draws it the way
# SimSun does on a Chinese Windows.
export WINEPREFIX=$build/wineprefix-shots-$QM_ARCH
trap qm_wine_down EXIT
qm_xvfb_up
qm_wine_up
"$QM_WINE" reg add 'HKCU\Software\Wine\Fonts\Replacements' /v SimSun /d 'WenQuanYi Zen Hei Sharp' /f >/dev/null 2>&1

shots=$build/shots-$QM_ARCH
bash tests/e2e/record.sh "$out/Quenmark.exe" "$out/qmprobe.exe" "$shots"
cp "$shots/record-menu.png" docs/list-menu.png
echo "list-menu-shot: docs/list-menu.png ($(identify -format '%wx%h' docs/list-menu.png))"
