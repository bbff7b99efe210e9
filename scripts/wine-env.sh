# Sourced by the other scripts. Prepares a private Wine set-up for one build
# folder: its own prefix (never ~/.wine), a Chinese locale so the ANSI code
# page is 936, a virtual display when asked, and a warm persistent wineserver.
#
#   qm_prepare               installs what is missing, enters the source
#                            folder, sets $root and $build, runs qm_wine_init
#   qm_wine_init BUILD_DIR   picks the architecture and exports the variables
#   qm_xvfb_up               starts Xvfb on a free display and exports DISPLAY
#   qm_wine_up               creates the prefix if needed and warms wineserver
#   qm_wine_down             stops what qm_xvfb_up / qm_wine_up started
#   qm_small_disk_up         mounts a small tmpfs for the full-disk tests (as
#                            root) and exports QM_SMALL_DISK; qm_wine_down
#                            unmounts it

qm_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

qm_prepare() {
  root=$qm_root
  cd "$root"
  bash scripts/setup.sh
  build=${QM_BUILD_DIR:-$root/build}
  qm_wine_init "$build"
}

qm_wine_init() {
  local build=$1
  mkdir -p "$build"
  # 32-bit Wine needs a kernel that runs 32-bit programs; some virtual
  # machines cannot. There the suite runs the same sources built for x64.
  if [[ -z ${QM_ARCH:-} ]]; then
    if /usr/lib/wine/wine --version >/dev/null 2>&1; then QM_ARCH=i686; else QM_ARCH=x86_64; fi
  fi
  export QM_ARCH
  if [[ $QM_ARCH == i686 ]]; then
    export QM_WINE=/usr/lib/wine/wine WINEARCH=win32
    QM_WINESERVER=/usr/lib/wine/wineserver32
  else
    export QM_WINE=/usr/lib/wine/wine64 WINEARCH=win64
    QM_WINESERVER=/usr/lib/wine/wineserver64
  fi
  export QM_WINESERVER
  export WINEPREFIX="$(cd "$build" && pwd)/wineprefix-$QM_ARCH"
  export WINEDEBUG=-all
  export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
  # Without the glibc locale Wine reports code page 936 but garbles every
  # Chinese file name, so generate it into the build folder; en_US gives
  # the tests a system of another code page (1252).
  export LOCPATH="$(cd "$build" && pwd)/locale"
  local locale
  for locale in zh_CN en_US; do
    if [[ ! -d $LOCPATH/$locale.UTF-8 ]]; then
      mkdir -p "$LOCPATH"
      localedef -i "$locale" -f UTF-8 "$LOCPATH/$locale.UTF-8" 2>/dev/null || true
    fi
  done
  { export LC_ALL=zh_CN.UTF-8; } 2>/dev/null
}

qm_xvfb_pid=
qm_xvfb_up() {
  local n=90
  while [[ -e /tmp/.X$n-lock || -e /tmp/.X11-unix/X$n ]]; do n=$((n + 1)); done
  Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
  qm_xvfb_pid=$!
  export DISPLAY=":$n"
  local i
  for i in $(seq 1 100); do
    xdpyinfo >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  echo "wine-env: Xvfb did not start on $DISPLAY" >&2
  return 1
}

qm_wine_up() {
  if [[ ! -f $WINEPREFIX/system.reg ]]; then
    "$QM_WINE" wineboot -i >/dev/null 2>&1 || true
    "$QM_WINESERVER" -w
  fi
  "$QM_WINESERVER" -p
  # Without a window manager a captioned window otherwise stalls when it
  # hides or closes.
  "$QM_WINE" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
  "$QM_WINE" cmd /c exit >/dev/null 2>&1 || true
}

qm_small_disk=
qm_small_disk_up() {
  local disk=$build/small-disk
  mkdir -p "$disk"
  if ! mountpoint -q "$disk"; then
    mount -t tmpfs -o size=8m quenmark-small-disk "$disk" 2>/dev/null || {
      echo "wine-env: no small disk (mounting a tmpfs needs root); the full-disk tests are skipped" >&2
      return 0
    }
    qm_small_disk=$disk
  fi
  export QM_SMALL_DISK=$(cd "$disk" && pwd)
}

qm_wine_down() {
  if [[ -n $qm_small_disk ]]; then
    umount "$qm_small_disk" 2>/dev/null || true
    qm_small_disk=
  fi
  [[ -n ${QM_WINESERVER:-} && -n ${WINEPREFIX:-} ]] && "$QM_WINESERVER" -k 2>/dev/null || true
  if [[ -n $qm_xvfb_pid ]]; then
    kill "$qm_xvfb_pid" 2>/dev/null || true
    wait "$qm_xvfb_pid" 2>/dev/null || true
    qm_xvfb_pid=
  fi
}
