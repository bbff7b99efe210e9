#!/usr/bin/env bash
# Runs the AsUser.* cases of the test program (tests/as_user_test.cpp) as an
# unprivileged account against folders that root prepares and that account
# may read but not write. As root, Wine ignores file rights; another account
# gets access denied from the file system, as a standard user does on
# Windows from a folder under Program Files.
#
#   as_user.sh TEST_PROGRAM RECORD_CHILD
#
# Run by ctest under scripts/test.sh (its Wine set-up and display). Makes,
# if missing, the account qmtest and its own Wine prefix for this build
# folder (under its home, owned by it). Ends only what it started: that
# prefix's wineserver, by the prefix.
set -euo pipefail
: "${QM_WINE:?run under scripts/test.sh}" "${QM_WINESERVER:?}" "${DISPLAY:?}" "${LOCPATH:?}"
tests_exe=$1
record_child=$2
account=qmtest

if [[ $(id -u) -ne 0 ]]; then
  echo "as_user: only root can run cases as another account; skipped"
  exit 77
fi
# Another test run may be making it at the same moment.
id -u "$account" >/dev/null 2>&1 || useradd --create-home --shell /usr/sbin/nologin "$account" 2>/dev/null ||
  id -u "$account" >/dev/null
home=$(getent passwd "$account" | cut -d: -f6)
[[ -d $home ]] || install -d -o "$account" -g "$(id -gn "$account")" -m 700 "$home"

umask 022
work=$(mktemp -d /tmp/qm-asuser.XXXXXX)
chmod 755 "$work"
prefix=$home/quenmark-wine/$(printf '%s' "$(cd "$(dirname "$tests_exe")" && pwd)" | sha1sum | cut -c1-12)-$QM_ARCH
as_account() {
  runuser -u "$account" -- env -i PATH=/usr/bin:/bin HOME="$home" USER="$account" LOGNAME="$account" \
    DISPLAY="$DISPLAY" WINEPREFIX="$prefix" WINEARCH="$WINEARCH" WINEDEBUG=-all \
    WINEDLLOVERRIDES="$WINEDLLOVERRIDES" LOCPATH="$work/locale" LC_ALL=zh_CN.UTF-8 QM_PROTECTED="$work" "$@"
}
server_up=
cleanup() {
  [[ -n $server_up ]] && as_account "$QM_WINESERVER" -k 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# What an administrator left: a game folder with a map loaded, a library,
# the program's folder with its settings. Root's, so the account may only
# read them.
winroot="Z:${work//\//\\}"
mkdir -p "$work/流星/data" "$work/地图/地图一/data" "$work/地图/地图二" "$work/程序" "$work/bin" "$work/locale"
printf 'the game units' >"$work/流星/unit.ini"
printf 'the game data' >"$work/流星/data/a.txt"
printf 'units of map one' >"$work/地图/地图一/unit.ini"
printf 'data of map one' >"$work/地图/地图一/data/b.txt"
printf 'units of map two' >"$work/地图/地图二/unit.ini"
"$QM_WINE" "$record_child" load "$winroot\\流星" "$winroot\\地图\\地图一" 地图一 "$winroot\\load-trace.txt" \
  >/dev/null 2>&1 || { echo "as_user: the load as root failed" >&2; exit 1; }
[[ $(cat "$work/流星/unit.ini") == 'units of map one' ]] || { echo "as_user: map one is not loaded" >&2; exit 1; }
printf '[目录]\r\n目录=%s\r\n地图=%s\r\n' "$winroot\\流星" "$winroot\\地图" | iconv -f UTF-8 -t GBK >"$work/程序/DTconfig.ini"

# The build folder may lie where the account cannot look (root's home).
cp "$tests_exe" "$work/bin/"
cp -r "$LOCPATH/zh_CN.UTF-8" "$work/locale/"

if [[ ! -f $prefix/system.reg ]]; then
  install -d -o "$account" -g "$(id -gn "$account")" -m 700 "$home/quenmark-wine"
  as_account mkdir -p "$prefix"
  as_account "$QM_WINE" wineboot -i >/dev/null 2>&1 || true
  as_account "$QM_WINESERVER" -w
fi
server_up=1
as_account "$QM_WINESERVER" -p
as_account "$QM_WINE" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
as_account "$QM_WINE" cmd /c exit >/dev/null 2>&1 || true

cd "$work"
# One process a case, as ctest runs the others: the program keeps
# process-wide state (one main window, the ending sequence).
tests=$work/bin/$(basename "$tests_exe")
cases=$(as_account "$QM_WINE" "$tests" --gtest_list_tests --gtest_filter='AsUser.*' 2>/dev/null | tr -d '\r' |
  awk '/^[^ ]/ {suite = $1} /^  [^ ]/ {print suite $1}')
[[ -n $cases ]] || { echo "as_user: no AsUser case found" >&2; exit 1; }
status=0
for case in $cases; do
  output=$(as_account "$QM_WINE" "$tests" --gtest_filter="$case" 2>&1 | tr -d '\r') || status=1
  printf '%s\n' "$output"
  # A case that skipped itself here did not reach what it is for.
  grep -q '^\[       OK \]' <<<"$output" || status=1
done
exit "$status"
