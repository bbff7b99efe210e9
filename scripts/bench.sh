#!/usr/bin/env bash
# Builds the program and its benchmark programs, then prints every figure
# beside a baseline measured in the same run, as a ratio. Only prints: no
# figure fails the run. Same set-up as scripts/test.sh (Debian 12, as root).
#   QM_BUILD_DIR  build folder (default: build)
#   QM_ARCH       i686 or x86_64 (default: i686 where 32-bit programs run)
#   QM_BENCH_ONLY startup: the start-up figures alone (a few minutes);
#                 files: the map list's and the delete's figures alone;
#                 record: the shell's copy and the install record's figures alone
#                         (with the switch between two sets);
#                 drop: the small drop's figures alone (a minute or two);
#                 unzip: the large unpack's figures alone (a few minutes);
#                 find: type to find over 10,000 maps alone (a minute)
#                 card: the map card's figure alone (under a minute)
set -euo pipefail
source "$(dirname "$0")/wine-env.sh"
qm_prepare

# The shipped program: the static 32-bit build, as scripts/test.sh makes it.
cmake -S . -B "$build/i686" -G Ninja --no-warn-unused-cli -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-i686.cmake \
      -DQM_TESTS=$([[ $QM_ARCH == i686 ]] && echo ON || echo OFF) >/dev/null
cmake --build "$build/i686" --target Quenmark >/dev/null
shipped=$build/i686/Quenmark.exe
exe_check=$(bash tools/check-exe.sh "$shipped")

benchbuild=$build/bench-$QM_ARCH
cmake -S . -B "$benchbuild" -G Ninja --no-warn-unused-cli -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-$QM_ARCH.cmake \
      -DQM_TESTS=OFF -DQM_BENCH=ON >/dev/null
cmake --build "$benchbuild" --target Quenmark qm_bare_window qm_bare_window_libs qm_startup_floor qm_launch_timer \
      qmbench >/dev/null

work=$build/bench-work
rm -rf "$work"
mkdir -p "$work"
finish() {
  qm_wine_down
  rm -rf "$work"
}
trap finish EXIT
qm_xvfb_up
qm_wine_up

wine_path() { local p=$1; echo "Z:${p//\//\\}"; }
run_wine() { "$QM_WINE" "$@" 2>/dev/null | tr -d '\r'; }
qmbench() { run_wine "$benchbuild/bench/qmbench.exe" "$@"; }
# ratio A B: A / B with two decimals.
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }'; }
median() { sort -g | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else printf "%.1f\n", (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
now_ms() { date +%s%N | awk '{ printf "%.1f", $1 / 1e6 }'; }
# field NAME: the NAME=value of a qmbench result line.
field() { awk -v k="$1=" 'NR == 1 { for (i = 1; i <= NF; i++) if (index($i, k) == 1) print substr($i, length(k) + 1) }'; }
# want NAME: true when the run measures the figures NAME (all of them without QM_BENCH_ONLY).
want() { [[ -z ${QM_BENCH_ONLY:-} || $QM_BENCH_ONLY == "$1" ]]; }

echo "bench: $QM_ARCH build under $(basename "$QM_WINE") on $(nproc) cores"
[[ $QM_ARCH == i686 ]] || echo "bench: this kernel cannot run 32-bit programs; the figures are of the x64 build of the same sources"

# --- Start-up: process start to visible window, 1,000 and 10,000 maps -------
# Against two baselines: the bare window after the libraries that the
# program starts, and the floor that its design sets for every start (those
# libraries, the bare window and the eighteen button images decoded by GDI+
# from streams); with 10,000 maps the floor also lists the same folders
# with FindFirstFileA. All six take turns in one run of the launch timer.
if want startup; then
startup=$work/startup
mkdir -p "$startup/lib" "$startup/lib10k" "$startup/game" "$startup/bare" "$startup/big"
mkdir "$startup"/lib/地图{0001..1000}
mkdir "$startup"/lib10k/地图{00001..10000}
# settings_for FOLDER LIBRARY: the program in FOLDER finds LIBRARY as its map library.
settings_for() {
  printf '[目录]\r\n目录=%s\r\n地图=%s\r\n' "$(wine_path "$startup/game")" "$(wine_path "$2")" |
    iconv -f UTF-8 -t GBK >"$1/DTconfig.ini"
}
cp "$benchbuild/Quenmark.exe" "$startup/"
cp "$benchbuild/Quenmark.exe" "$startup/big/"
settings_for "$startup" "$startup/lib"
settings_for "$startup/big" "$startup/lib10k"
cp "$benchbuild/bench/qm_bare_window.exe" "$benchbuild/bench/qm_bare_window_libs.exe" \
   "$benchbuild/bench/qm_startup_floor.exe" "$startup/bare/"
runs=${QM_BENCH_STARTS:-41}
floor_exe=$(wine_path "$startup/bare/qm_startup_floor.exe")
starts=$(run_wine "$benchbuild/bench/qm_launch_timer.exe" "$runs" \
  "$(wine_path "$startup/Quenmark.exe")" "$(wine_path "$startup/bare/qm_bare_window.exe")" \
  "$(wine_path "$startup/bare/qm_bare_window_libs.exe")" "$floor_exe" \
  "$(wine_path "$startup/big/Quenmark.exe")" "$floor_exe|$(wine_path "$startup/lib10k")")
line_ms() { awk -v n="$1" 'NR == n { print $2 }' <<<"$starts"; }
program_ms=$(line_ms 1) bare_ms=$(line_ms 2) libs_ms=$(line_ms 3) floor_ms=$(line_ms 4)
big_ms=$(line_ms 5) big_floor_ms=$(line_ms 6)
echo "start-up to shown window, 1000-map library: $program_ms ms vs the floor $floor_ms ms" \
     "= $(ratio "$program_ms" "$floor_ms")x (goal <= 1.15x; median of $runs starts, the six programs taking turns, every other round in reverse order)"
echo "  the floor: the bare window after OleInitialize + GdiplusStartup + InitCommonControls, and the eighteen" \
     "button images decoded by GDI+ from streams over the same PNG bytes (first frame selected), then shown"
echo "  vs the bare window after those libraries alone $libs_ms ms = $(ratio "$program_ms" "$libs_ms")x" \
     "(the floor $(ratio "$floor_ms" "$libs_ms")x of it); without the libraries $bare_ms ms:" \
     "Quenmark = $(ratio "$program_ms" "$bare_ms")x, the libraries' window $(ratio "$libs_ms" "$bare_ms")x"
echo "start-up to shown window, 10000-map library: $big_ms ms vs the floor plus a FindFirstFileA listing of the" \
     "same 10000 folders $big_floor_ms ms = $(ratio "$big_ms" "$big_floor_ms")x (goal <= 1.15x; same run)"
# The program stamps the end of each step (common/startup_steps.h); the
# launch timer times each from the end of the one before.
steps_of() {
  # The path goes through the environment: awk -v would take its backslashes as escapes.
  exe=$1 awk -F'\t' '$1 == "step" && $2 == ENVIRON["exe"] { printf "    %-14s %7.1f  (%.1f-%.1f)\n", $3, $4, $5, $6 }' <<<"$starts"
}
echo "  Quenmark's steps, median (min-max) ms of $runs starts; \"seen\" is the launch timer finding the window" \
     "after ShowWindow's return (negative: it counts as shown before ShowWindow returns):"
echo "   1000 maps:"
steps_of "$(wine_path "$startup/Quenmark.exe")"
echo "   10000 maps:"
steps_of "$(wine_path "$startup/big/Quenmark.exe")"
rm -rf "$startup"
fi

if want files; then
# --- refreshMapList over 10,000 map folders ---------------------------------
library=$work/library
mkdir -p "$library"
mkdir "$library"/地图{00001..10000}
qmbench maplist "$(wine_path "$library")" "${QM_BENCH_LIST_RUNS:-7}"
rm -rf "$library"

# --- Deleting a map of 20,000 files in nested folders -----------------------
# 20 folders of 10 sub-folders of 100 files of 1 KiB; a fresh copy for
# every run, the two ways taking turns.
template=$work/tree-template
/usr/bin/python3 - "$template" <<'PY'
import os, sys
root = sys.argv[1]
block = bytes(range(256)) * 4
for a in range(20):
    for b in range(10):
        folder = os.path.join(root, f"part{a:02}", f"sub{b:02}")
        os.makedirs(folder)
        for c in range(100):
            with open(os.path.join(folder, f"file{c:03}.dat"), "wb") as f:
                f.write(block)
PY
raw_times=() program_times=()
for run in $(seq 1 "${QM_BENCH_DELETE_RUNS:-3}"); do
  for way in raw program; do
    tree=$work/tree-$way-$run
    cp -r "$template" "$tree"
    sync -f "$work"
    ms=$(qmbench delete "$way" "$(wine_path "$tree")")
    if [[ $way == raw ]]; then raw_times+=("$ms"); else program_times+=("$ms"); fi
  done
done
rm -rf "$template"
raw_ms=$(printf '%s\n' "${raw_times[@]}" | median)
program_ms=$(printf '%s\n' "${program_times[@]}" | median)
echo "deleteFolderTree 20000 files in 220 folders: $program_ms ms vs recursive FindFirstFile/DeleteFile loop" \
     "$raw_ms ms = $(ratio "$program_ms" "$raw_ms")x (goal <= 1.05x; median of ${#raw_times[@]})"
fi

# --- Installing a 1 GB map of 10,000 files through the shell's copy ---------
if want record; then
# At most three trees of the map's size at once (the map, the game folder,
# and the originals saved beside it) must fit with room to spare; scale
# down otherwise.
free_kb=$(df -Pk "$work" | awk 'NR == 2 { print $4 }')
file_bytes=104858 files=10000 note=""
if ((free_kb < 5 * 1024 * 1024)); then
  file_bytes=$((free_kb * 1024 / 5 / files))
  note=" (scaled down: only $((free_kb / 1024)) MiB free)"
fi
# make_tree ROOT [ORIGINAL]: 100 folders of 100 files of one random block;
# with ORIGINAL, that file's block dated 2020, older than any map file: the
# game's own files that a load replaces.
make_tree() {
  /usr/bin/python3 - "$1" "$file_bytes" "${2:-}" <<'PY'
import os, sys
root, size, original = sys.argv[1], int(sys.argv[2]), sys.argv[3]
stamp = None
if original:
    with open(original, "rb") as f:
        chunk = f.read()
    stamp = 1577836800
else:
    chunk = os.urandom(size)
for a in range(100):
    folder = os.path.join(root, f"part{a:02}")
    os.makedirs(folder)
    for b in range(100):
        path = os.path.join(folder, f"file{b:03}.dat")
        with open(path, "wb") as f:
            f.write(chunk)
        if stamp:
            os.utime(path, (stamp, stamp))
PY
}
fresh_game() { rm -rf "$game"; mkdir "$game"; sync -f "$work"; }
count_files() { find "$1" -type f | wc -l; }
warn() { echo "bench: $*" >&2; }
map=$work/copy-map game=$work/copy-game original=$work/original.dat
map_name=基准地图 store_name=Quenmark备份
make_tree "$map"
head -c "$file_bytes" /dev/urandom >"$original"
total_mb=$(du -sm "$map" | cut -f1)
wmap=$(wine_path "$map") wgame=$(wine_path "$game")
map_bytes=$((files * file_bytes))
# What SHA-256 costs on one core here, to tell its share of each figure.
sha_ms_per_mib=$(qmbench sha256 512 | field ms-per-mib)
sha_share() { # sha_share BYTES RECORD_MS: the hash's share of the record's own time
  awk -v b="$1" -v m="$sha_ms_per_mib" -v r="$2" 'BEGIN { t = b / 1048576 * m;
    printf "SHA-256 of %.0f MB alone = %.0f ms of one core (%.0f%% of the record'"'"'s %.0f ms)", b / 1e6, t, (r > 0 ? 100 * t / r : 0), r }'
}
# calls_of PREFIX OUTPUT: the counted file calls of one stretch of work, per file.
calls_of() {
  local out=$2 p=$1
  echo "opens per file $(ratio "$(field "${p}createfile" <<<"$out")" "$files") (CreateFileA/W calls, counted" \
       "through the bench's import table); the system's opens per file" \
       "$(ratio "$(field "${p}system-opens" <<<"$out")" "$files") (NtCreateFile/NtOpenFile from kernelbase, those" \
       "inside each rename and delete too); per file $(ratio "$(field "${p}lookups" <<<"$out")" "$files") attribute" \
       "look-ups, $(ratio "$(field "${p}renames" <<<"$out")" "$files") renames," \
       "$(ratio "$(field "${p}deletes" <<<"$out")" "$files") deletes; SHA-256 passes per byte of the map" \
       "$(ratio "$(field "${p}hashed" <<<"$out")" "$map_bytes")"
}
echo "record figures: the map's $files files and the game's originals all share one size ($file_bytes bytes), the" \
     "worst case for the size checks: no size tells any two apart. SHA-256 under this Wine is bcrypt's portable C:" \
     "$(awk -v m="$sha_ms_per_mib" 'BEGIN { printf "%.0f", 1000 / m }') MiB/s on one core (measured here)"

# Into an empty game folder: the shell's copy alone, and the same copy as
# the program loads a map (with its record); then each taken out again, by
# hand and with the record.
cp_times=() shell_times=() fresh_times=() fresh_own=() fresh_out=() fresh_raw_out=()
fresh_plain() {
  fresh_game
  local out
  out=$(qmbench copy "$wmap" "$wgame")
  shell_times+=("$(field total <<<"$out")")
  (($(count_files "$game") == files)) || warn "the shell's copy left $(count_files "$game") of $files files"
  sync -f "$work"
  out=$(qmbench takeout-raw "$wgame" "$wmap" -)
  fresh_raw_out+=("$(field total <<<"$out")")
}
fresh_record() {
  fresh_game
  local out
  out=$(qmbench load "$wmap" "$wgame" "$map_name")
  fresh_times+=("$(field total <<<"$out")") fresh_own+=("$(field record <<<"$out")")
  fresh_detail=$(echo "  files read for their bytes: $(field read-for-bytes <<<"$out")"; tail -n +2 <<<"$out")
  fresh_settle="  the settle: $(calls_of settle- "$out")"
  fresh_sha=$(sha_share "$(field hashed <<<"$out")" "$(field record <<<"$out")")
  (($(count_files "$game") == files + 1)) || warn "the load left $(count_files "$game") files (map and record)"
  sync -f "$work"
  out=$(qmbench takeout "$wgame" "$map_name")
  fresh_out+=("$(field total <<<"$out")")
  fresh_out_detail=$(echo "  files read for their bytes: $(field read-for-bytes <<<"$out")"; tail -n +2 <<<"$out")
  fresh_out_calls="  the take-out: $(calls_of "" "$out")"
  fresh_out_sha=$(sha_share "$(field hashed <<<"$out")" "$(field total <<<"$out")")
  [[ -z $(ls -A "$game") ]] || warn "taking out a load into an empty game folder left $(ls -A "$game" | head -3)"
}
for run in $(seq 1 "${QM_BENCH_COPY_RUNS:-2}"); do
  fresh_game
  start=$(now_ms); cp -r "$map"/. "$game"/; end=$(now_ms)
  cp_times+=("$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.1f", b - a }')")
  # The two ways take turns at going first.
  if ((run % 2)); then fresh_plain; fresh_record; else fresh_record; fresh_plain; fi
done
fresh_game
copyfile_ms=$(qmbench copy-raw "$wmap" "$wgame")
rm -rf "$game"
cp_ms=$(printf '%s\n' "${cp_times[@]}" | median)
shell_ms=$(printf '%s\n' "${shell_times[@]}" | median)
echo "copyWithShellProgress $total_mb MB in $files files: $shell_ms ms vs cp -r $cp_ms ms" \
     "= $(ratio "$shell_ms" "$cp_ms")x (no goal; median of ${#cp_times[@]})$note"
echo "  a plain CopyFileA loop under the same Wine: $copyfile_ms ms = $(ratio "$copyfile_ms" "$cp_ms")x of cp -r;" \
     "the shell's copy = $(ratio "$shell_ms" "$copyfile_ms")x of it"
fresh_ms=$(printf '%s\n' "${fresh_times[@]}" | median)
echo "loading the map into an empty game folder with the install record: $fresh_ms ms vs the shell's copy" \
     "alone $shell_ms ms = $(ratio "$fresh_ms" "$shell_ms")x (goal <= 1.10x; median of ${#fresh_times[@]});" \
     "last run: $fresh_sha"
fresh_own_ms=$(printf '%s\n' "${fresh_own[@]}" | median)
echo "  the record's own calls: median $fresh_own_ms ms; with the copy's time taken as equal on both sides" \
     "= $(ratio "$(awk -v a="$shell_ms" -v b="$fresh_own_ms" 'BEGIN { print a + b }')" "$shell_ms")x;" \
     "runs: ${fresh_times[*]} ms with, ${shell_times[*]} ms without; last run:"
echo "$fresh_detail"
echo "$fresh_settle"

# Over a game folder that holds every file of the map already, with other
# bytes and an older time: the shell asks to replace (answered "Yes to all"
# on both sides) and the record first saves all the originals. Then the map
# is taken out: the record moves its saved originals back; the baseline
# copies the same originals back by hand.
over_plain_times=() over_times=() over_own=() over_questions=() out_times=() raw_out_times=()
over_plain() {
  rm -rf "$game"; make_tree "$game" "$original"; sync -f "$work"
  local out saved=$work/saved
  out=$(qmbench copy "$wmap" "$wgame")
  over_plain_times+=("$(field total <<<"$out")") over_questions+=("$(field questions <<<"$out")")
  cmp -s "$map/part99/file099.dat" "$game/part99/file099.dat" || warn "the shell's copy did not replace every file"
  rm -rf "$saved"; make_tree "$saved" "$original"; sync -f "$work"
  out=$(qmbench takeout-raw "$wgame" "$wmap" "$(wine_path "$saved")")
  raw_out_times+=("$(field total <<<"$out")")
  rm -rf "$saved" "$game"
}
over_record() {
  rm -rf "$game"; make_tree "$game" "$original"; sync -f "$work"
  local out
  out=$(qmbench load "$wmap" "$wgame" "$map_name")
  over_times+=("$(field total <<<"$out")") over_own+=("$(field record <<<"$out")")
  over_questions+=("$(field questions <<<"$out")")
  over_detail=$(echo "  files read for their bytes: $(field read-for-bytes <<<"$out")"; tail -n +2 <<<"$out")
  over_settle="  the settle: $(calls_of settle- "$out")"
  over_sha=$(sha_share "$(field hashed <<<"$out")" "$(field record <<<"$out")")
  cmp -s "$map/part99/file099.dat" "$game/part99/file099.dat" || warn "the load did not replace every file"
  sync -f "$work"
  out=$(qmbench takeout "$wgame" "$map_name")
  out_times+=("$(field total <<<"$out")")
  out_detail=$(echo "  files read for their bytes: $(field read-for-bytes <<<"$out")"; tail -n +2 <<<"$out")
  out_calls="  the take-out: $(calls_of "" "$out")"
  out_sha=$(sha_share "$(field hashed <<<"$out")" "$(field total <<<"$out")")
  (($(count_files "$game") == files)) && [[ ! -e $game/$store_name ]] &&
    cmp -s "$original" "$game/part99/file099.dat" || warn "taking the load out did not restore the game folder"
  rm -rf "$game"
}
for run in $(seq 1 "${QM_BENCH_LOAD_RUNS:-2}"); do
  if ((run % 2)); then over_plain; over_record; else over_record; over_plain; fi
done
over_plain_ms=$(printf '%s\n' "${over_plain_times[@]}" | median)
over_ms=$(printf '%s\n' "${over_times[@]}" | median)
echo "loading the map over $files files it replaces, with the install record: $over_ms ms vs the shell's copy" \
     "alone $over_plain_ms ms = $(ratio "$over_ms" "$over_plain_ms")x (goal <= 1.3x; median of ${#over_times[@]});" \
     "replace questions answered per copy: ${over_questions[*]}; last run: $over_sha (the originals as they are" \
     "saved, then the files the copy wrote)"
over_own_ms=$(printf '%s\n' "${over_own[@]}" | median)
echo "  the record's own calls: median $over_own_ms ms; with the copy's time taken as equal on both sides" \
     "= $(ratio "$(awk -v a="$over_plain_ms" -v b="$over_own_ms" 'BEGIN { print a + b }')" "$over_plain_ms")x;" \
     "runs: ${over_times[*]} ms with, ${over_plain_times[*]} ms without; last run:"
echo "$over_detail"
echo "$over_settle"
out_ms=$(printf '%s\n' "${out_times[@]}" | median)
raw_out_ms=$(printf '%s\n' "${raw_out_times[@]}" | median)
echo "takeOutMap of that load: $out_ms ms vs CopyFileA of the same $files originals back $raw_out_ms ms" \
     "= $(ratio "$out_ms" "$raw_out_ms")x (goal <= 1.2x; median of ${#out_times[@]});" \
     "runs: ${out_times[*]} ms and ${raw_out_times[*]} ms; last run: $out_sha (each game file and its saved" \
     "original)"
echo "$out_detail"
echo "$out_calls"
fresh_out_ms=$(printf '%s\n' "${fresh_out[@]}" | median)
fresh_raw_out_ms=$(printf '%s\n' "${fresh_raw_out[@]}" | median)
echo "  takeOutMap of the load into the empty game folder: $fresh_out_ms ms vs DeleteFileA of the same" \
     "$files files and RemoveDirectoryA of their folders $fresh_raw_out_ms ms" \
     "= $(ratio "$fresh_out_ms" "$fresh_raw_out_ms")x (no goal; median of ${#fresh_out[@]}); last run:" \
     "$fresh_out_sha"
echo "$fresh_out_detail"
echo "$fresh_out_calls"
rm -rf "$map" "$original"
fi

# --- Switching between two sets of five maps of 200 files ------------------
# One call of the record's switch (with its plan and its look at what the
# loads replace) against the same take-outs and loads one by one, with the
# same quiet copy; there and back, the two ways taking turns, five times
# each: the disk moves single runs by a tenth either way.
if want record; then
sets=$work/sets
mkdir -p "$sets"
out=$(qmbench switch "$(wine_path "$sets")" 200 "${QM_BENCH_SWITCH_RUNS:-5}")
echo "switching between two sets of 5 maps of 200 files: $(field switch <<<"$out") ms vs the same take-outs and" \
     "loads one by one $(field one-by-one <<<"$out") ms = $(field ratio <<<"$out")x (goal <= 1.05x; median of" \
     "$(field runs <<<"$out") each way, taking turns); the switch's plan and its look at what the loads replace" \
     "$(field plan <<<"$out") ms of it"
tail -n +2 <<<"$out"
rm -rf "$sets"
fi

# --- A small map dropped on the window: a one-file archive and a folder ----
# The same map both ways, until it is listed: the archive's drop should
# cost the player no more than half as much again as the folder's. A map
# file of noise, so the archive is as large as the map: 20 KB, and just
# under 1 MB.
if want drop; then
drop=$work/drop
drop_runs=${QM_BENCH_DROP_RUNS:-7}
for drop_bytes in 20480 1000000; do
  rm -rf "$drop"
  mkdir -p "$drop/library" "$drop/下载/小地图"
  /usr/bin/python3 - "$drop/下载" "$drop_bytes" <<'PY'
import os, sys, zipfile
downloads, size = sys.argv[1], int(sys.argv[2])
data = os.urandom(size)
with open(os.path.join(downloads, "小地图", "小地图.map"), "wb") as f:
    f.write(data)
with zipfile.ZipFile(os.path.join(downloads, "小地图.zip"), "w", zipfile.ZIP_DEFLATED) as z:
    z.writestr("小地图.map", data)
PY
  drop_zip_kb=$(( ($(stat -c %s "$drop/下载/小地图.zip") + 1023) / 1024 ))
  out=$(qmbench drop "$(wine_path "$drop/下载/小地图.zip")" "$(wine_path "$drop/下载/小地图")" \
        "$(wine_path "$drop/library")" "$drop_runs")
  echo "dropping a one-file map ($drop_zip_kb KB archive) until it is listed: $(field zip <<<"$out") ms vs the" \
       "same map as a folder $(field folder <<<"$out") ms = $(field ratio <<<"$out")x (goal <= 1.50x; median of" \
       "$drop_runs, taking turns)"
  echo "  first drop of each in the process: archive $(field first-zip <<<"$out") ms, folder" \
       "$(field first-folder <<<"$out") ms; the archive's pieces alone: unpackMapArchive $(field unpack <<<"$out")" \
       "ms, cleanUpLeftovers $(field cleanup <<<"$out") ms; the progress dialog where it stays hidden" \
       "$(field dialog-hidden <<<"$out") ms, shown and closed $(field dialog-shown <<<"$out") ms"
done
rm -rf "$drop"
fi

# --- Unpacking a map archive of 5,000 deflated files (200 MiB) -------------
# Against a plain CopyFileA loop over the same files already unpacked, the
# two taking turns; the peak working set shows memory does not follow the
# archive's size.
if want unzip; then
unzip=$work/unzip
mkdir -p "$unzip/library"
qmbench make-zip "$(wine_path "$unzip/map.zip")" 5000 41943
zip_mb=$(du -m "$unzip/map.zip" | cut -f1)
unzip_times=() unzip_copy_times=() unzip_peaks=() unzip_inflate_times=()
for run in $(seq 1 "${QM_BENCH_UNZIP_RUNS:-2}"); do
  rm -rf "$unzip/library/图" "$unzip/copy"; sync -f "$work"
  read -r ms peak_before peak inflate_ms < <(qmbench unzip "$(wine_path "$unzip/map.zip")" "$(wine_path "$unzip/library")")
  unzip_times+=("$ms") unzip_peaks+=("$peak") unzip_inflate_times+=("$inflate_ms")
  mkdir "$unzip/copy"; sync -f "$work"
  unzip_copy_times+=("$(qmbench copy-raw "$(wine_path "$unzip/library/图")" "$(wine_path "$unzip/copy")")")
done
unpacked_mb=$(du -sm "$unzip/library/图" | cut -f1)
unpacked_files=$(find "$unzip/library/图" -type f | wc -l)
rm -rf "$unzip"
unzip_ms=$(printf '%s\n' "${unzip_times[@]}" | median)
unzip_copy_ms=$(printf '%s\n' "${unzip_copy_times[@]}" | median)
unzip_peak=$(printf '%s\n' "${unzip_peaks[@]}" | sort -g | tail -1)
echo "unpackMapArchive $unpacked_mb MB in $unpacked_files deflated files ($zip_mb MB archive): $unzip_ms ms vs" \
     "CopyFileA loop over the unpacked files $unzip_copy_ms ms = $(ratio "$unzip_ms" "$unzip_copy_ms")x" \
     "(goal <= 1.00x; median of ${#unzip_times[@]})"
echo "  beside it, reading and inflating every entry alone (nothing written):" \
     "$(printf '%s\n' "${unzip_inflate_times[@]}" | median) ms"
echo "  peak working set while unpacking: $unzip_peak MiB ($peak_before MiB before it started)"
fi
# --- Type to find over 10,000 maps -----------------------------------------
# Each keystroke sent to the real list, timed until the new selection and
# the tip are drawn, beside a plain strstr loop over the same names. The
# names are made up in the benchmark and put straight into the list: the
# find reads the list, never the folder.
if want find; then
out=$(qmbench find 10000 "${QM_BENCH_FIND_ROUNDS:-20}")
echo "type to find, 10000 maps: a keystroke's find $(field find <<<"$out") ms median," \
     "$(field worst <<<"$out") ms worst vs a plain strstr loop over the same names $(field strstr <<<"$out") ms" \
     "= $(field ratio <<<"$out")x (goal <= 5 ms median, <= 16 ms worst; $(field keys <<<"$out") keystrokes)"
echo "  the first keystroke (reads the 10000 names from the list, makes the tip): $(field first <<<"$out") ms;" \
     "the worst of the others $(field worst-after-first <<<"$out") ms; strstr's worst $(field strstr-worst <<<"$out") ms"
echo "  the list box alone moving its selection as those keystrokes did (LB_SETCURSEL, drawn):" \
     "$(field list-move <<<"$out") ms median of $(field moves <<<"$out") moves; the keystrokes that left the" \
     "selection where it was (the find and the tip alone): $(field still <<<"$out") ms median"
fi

# --- The map card of a map whose preview is a 2 MB JPEG --------------------
# From the system's hover (the pointer rested on the entry for the hover
# time) to the card shown with its picture, against GDI+ decoding the same
# JPEG and drawing it at the card's size.
if want card; then
card=$work/card
mkdir -p "$card/library/预览地图"
printf '一张带大预览图的地图\r\n' | iconv -f UTF-8 -t GBK >"$card/library/预览地图/说明.txt"
head -c 100000 /dev/urandom >"$card/library/预览地图/unit.dat"
jpeg=$(wine_path "$card/library/预览地图/预览.jpg")
read -r jpeg_width jpeg_height jpeg_bytes < <(qmbench make-jpeg "$jpeg" 2)
echo "map card: the preview is a ${jpeg_width}x${jpeg_height} JPEG of $jpeg_bytes bytes"
qmbench card "$(wine_path "$card/library")" 预览地图 "$jpeg" "${QM_BENCH_CARD_RUNS:-15}"
rm -rf "$card"
fi
[[ -z ${QM_BENCH_ONLY:-} ]] || exit 0

# --- Image button redraws, and what 10,000 hover and press cycles leave ----
qmbench button "${QM_BENCH_REDRAWS:-2000}"
qmbench resources "${QM_BENCH_CYCLES:-10000}"

# --- The shipped executable ------------------------------------------------
size=$(stat -c %s "$shipped")
imports=$(LC_ALL=C i686-w64-mingw32-objdump -p "$shipped" | sed -n 's/.*DLL Name: //p' | paste -sd ' ')
echo "Quenmark.exe (i686, static): $size bytes vs 1 MiB = $(ratio "$size" 1048576)x (goal <= 1.00x);" \
     "imports only: $imports"
echo "$exe_check"
