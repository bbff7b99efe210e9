# Shared by the end-to-end scripts: start the real program in a fresh run
# folder on the test display, drive it with xdotool, read it with qmprobe
# and screenshots. Usage in a script: source lib.sh EXE PROBE SHOTS_DIR
set -euo pipefail

E2E_EXE=$1
E2E_PROBE=$2
E2E_SHOTS=$3
: "${QM_WINE:?run under scripts/test.sh}"
mkdir -p "$E2E_SHOTS"
E2E_WORK=$(mktemp -d /tmp/qm-e2e.XXXXXX)
E2E_RUN=$E2E_WORK/run
E2E_PID=
E2E_NAME=$(basename "$0" .sh)

e2e_cleanup() {
  if [[ -n $E2E_PID ]] && kill -0 "$E2E_PID" 2>/dev/null; then kill "$E2E_PID" 2>/dev/null || true; fi
  rm -rf "$E2E_WORK"
}
trap e2e_cleanup EXIT

fail() { echo "FAIL [$E2E_NAME]: $*" >&2; exit 1; }
check_eq() { [[ "$2" == "$3" ]] || fail "$1: expected '$2', got '$3'"; }

probe() { "$QM_WINE" "$E2E_PROBE" "$@" 2>/dev/null | tr -d '\r'; }

# The visible top-level windows on this test's own display, one id a line.
visible_windows() { xdotool search --onlyvisible --name '.' 2>/dev/null | sort -u; }

# PIDs of the processes owning the windows that are visible now but were not
# in $1 (an earlier visible_windows). The display is the test's own, so
# these are processes that the program started for the test; ending them by
# id touches nothing of a player's or another test's.
new_window_processes() {
  local window
  comm -13 <(printf '%s\n' "$1") <(visible_windows) | while read -r window; do
    [[ -n $window ]] && xdotool getwindowpid "$window" 2>/dev/null
  done | sort -u
  return 0
}

# Waits up to 10 s for windows beyond $1 to appear; prints their processes.
wait_new_window_processes() {
  local found= i
  for i in $(seq 1 50); do
    found=$(new_window_processes "$1")
    [[ -n $found ]] && break
    sleep 0.2
  done
  printf '%s' "$found"
}

# The Windows path of a Unix path, as the program sees it.
winpath() { "$QM_WINE" winepath -w "$1" 2>/dev/null | tr -d '\r'; }

# Writes DTconfig.ini (GBK, CR LF) with a game folder and a library.
write_settings() {
  printf '[目录]\r\n目录=%s\r\n地图=%s\r\n' "$1" "$2" | iconv -f UTF-8 -t GBK > "$E2E_RUN/DTconfig.ini"
}

start_program() {
  mkdir -p "$E2E_RUN"
  cp "$E2E_EXE" "$E2E_RUN/Quenmark.exe"
  # Its output (and that of anything it starts, such as a folder window)
  # goes to a file: an inherited pipe would keep the test runner waiting.
  # E2E_LOCALE, when set, is the program's locale instead of the suite's.
  (cd "$E2E_RUN" && exec env ${E2E_LOCALE:+LC_ALL="$E2E_LOCALE"} "$QM_WINE" ./Quenmark.exe \
    >>"$E2E_WORK/program.log" 2>&1 </dev/null) &
  E2E_PID=$!
  local i
  for i in $(seq 1 150); do
    if [[ -n $(probe rect) ]] && xdotool search --onlyvisible --name '^Quenmark$' >/dev/null 2>&1; then
      sleep 0.3
      return 0
    fi
    sleep 0.1
  done
  fail "the window did not appear"
}

# Waits for the program to end and puts its exit code into E2E_EXIT (not
# in a subshell: only this shell can wait for its child).
E2E_EXIT=
wait_exit() {
  local i
  for i in $(seq 1 100); do kill -0 "$E2E_PID" 2>/dev/null || break; sleep 0.1; done
  E2E_EXIT=0
  wait "$E2E_PID" || E2E_EXIT=$?
  E2E_PID=
}

window_rect() { probe rect; }
window_origin() { probe rect | awk '{print $1, $2}'; }

# Screenshot of the whole screen, kept for looking at.
shot() { import -window root "$E2E_SHOTS/$E2E_NAME-$1.png"; echo "$E2E_SHOTS/$E2E_NAME-$1.png"; }

# "r,g,b" of one pixel of a screenshot.
pixel() { convert "$1" -format "%[fx:int(255*p{$2,$3}.r+0.5)],%[fx:int(255*p{$2,$3}.g+0.5)],%[fx:int(255*p{$2,$3}.b+0.5)]" info:; }

# Moves the pointer to a point of the window's client area.
pointer_to() {
  local ox oy
  read -r ox oy < <(window_origin)
  local x=$((ox + $1)) y=$((oy + $2))
  # --sync waits for a motion, which never comes (for 15 s) when the
  # pointer is already there.
  [[ $(xdotool getmouselocation) == "x:$x y:$y "* ]] && return 0
  xdotool mousemove --sync "$x" "$y"
}

# Waits for a dialog of the program; prints its caption and text once two
# looks in a row agree (a box is read when it is laid out).
dialog() {
  local i seen= now
  for i in $(seq 1 100); do
    # The dot keeps the empty last line of a box whose text is painted.
    now=$(probe dialog 2>/dev/null && echo .) || now=
    if [[ -n $now && $now == "$seen" ]]; then printf '%s' "${now%.}"; return 0; fi
    seen=$now
    sleep 0.1
  done
  fail "no dialog appeared"
}
# Presses button $1 of the program's dialog; returns once the box is gone.
answer() { probe answer "$1" || fail "the box did not close after button $1"; }
# Waits until the command the last answer let go on has ended: the window
# takes input again and no box is open.
wait_idle() {
  local i
  for i in $(seq 1 100); do
    [[ $(probe enabled) == 1 ]] && ! probe dialog >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  fail "the window did not take input again"
}

list_items() { probe list | LC_ALL=C sort | paste -sd' ' -; }
item_y() { # client y of list entry N (0-based): list top + border + N * item height
  echo $((33 + 2 + $1 * 14 + 6))
}
select_entry() { # by name
  local i=0 name
  while IFS= read -r name; do
    if [[ $name == "$1" ]]; then pointer_to 230 "$(item_y $i)"; xdotool click 1; sleep 0.3; return 0; fi
    i=$((i + 1))
  done < <(probe list)
  fail "no entry $1"
}
