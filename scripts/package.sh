#!/usr/bin/env bash
# Makes what a player downloads: dist/Quenmark-<version>-win32.zip with the
# shipped 32-bit Quenmark.exe, 使用说明.txt (docs/使用说明.md as GBK with
# CR LF) and SHA256SUMS. The version is the project's (CMakeLists.txt).
#
# The package is of the commit checked out, built twice from two copies of
# it in two folders of different names and depths, dated by the commit's
# time (SOURCE_DATE_EPOCH). The two programs and the two packages must be
# the same bytes, or the script fails: whoever builds the commit wherever
# gets this package. Installs what is missing first (Debian 12, as root).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash scripts/setup.sh
started=$(date +%s)

commit=$(git rev-parse HEAD)
SOURCE_DATE_EPOCH=$(git log -1 --format=%ct "$commit")
export SOURCE_DATE_EPOCH
if [[ -n $(git status --porcelain --untracked-files=no) ]]; then
  echo "package: uncommitted changes are left out: the package is of commit ${commit:0:12}"
fi

work=$(mktemp -d /tmp/qm-package.XXXXXX)
trap 'rm -rf "$work"' EXIT
places=("$work/a" "$work/second-place/of/the-build")

build_once() { # PLACE: sources, build, package, all inside it
  local place=$1 src=$1/src out=$1/build
  mkdir -p "$src"
  git archive --format=tar "$commit" | tar -x -C "$src"
  cmake -S "$src" -B "$out" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$src/cmake/toolchain-i686.cmake" \
        -DQM_TESTS=OFF >"$place/build.log" 2>&1 &&
    cmake --build "$out" --target Quenmark guide_txt >>"$place/build.log" 2>&1 ||
    { cat "$place/build.log" >&2; echo "package: the build in $place failed" >&2; return 1; }
  bash "$src/tools/check-exe.sh" "$out/Quenmark.exe" "$src" "$out" "$work"
  local version
  version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$out/CMakeCache.txt")
  [[ -n $version ]] || { echo "package: no project version in $out/CMakeCache.txt" >&2; return 1; }
  echo "Quenmark-$version-win32.zip" > "$place/name"
  python3 "$src/tools/release_zip.py" "$place/$(cat "$place/name")" \
          Quenmark.exe="$out/Quenmark.exe" 使用说明.txt="$out/使用说明.txt"
}

for place in "${places[@]}"; do
  echo "package: building commit ${commit:0:12} in ${place#"$work"/}"
  build_once "$place"
done

one=${places[0]} two=${places[1]}
name=$(cat "$one/name")
[[ $name == "$(cat "$two/name")" ]] || { echo "package: the two builds name the package differently" >&2; exit 1; }
same=1
for pair in "build/Quenmark.exe" "$name"; do
  if cmp -s "$one/$pair" "$two/$pair"; then
    echo "package: $(basename "$pair") is byte-identical in both builds"
  else
    same=0
    echo "package: $(basename "$pair") differs between the two builds (first differing bytes, offset and octal values):" >&2
    cmp -l "$one/$pair" "$two/$pair" | head -n 8 >&2 || true
  fi
done
((same)) || { echo "package: not reproducible; nothing written to dist/" >&2; exit 1; }

mkdir -p dist
cp "$one/$name" "dist/$name"
echo "package: Quenmark.exe sha256 $(sha256sum "$one/build/Quenmark.exe" | cut -d' ' -f1) (first build)"
echo "package: Quenmark.exe sha256 $(sha256sum "$two/build/Quenmark.exe" | cut -d' ' -f1) (second build)"
echo "package: Quenmark.exe $(stat -c %s "$one/build/Quenmark.exe") bytes"
echo "package: dist/$name, $(stat -c %s "dist/$name") bytes, sha256 $(sha256sum "dist/$name" | cut -d' ' -f1)"
echo "package: done in $(($(date +%s) - started)) s"
