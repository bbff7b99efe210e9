#!/usr/bin/env bash
# Checks that the shipped executable is one 32-bit Windows GUI program that
# needs nothing but system DLLs beside it and carries the application
# manifest of res/ (without one, Windows would redirect the writes it
# refuses under Program Files instead of refusing them). Folders given
# after it (the build's source and build folders) must not appear in it,
# so that the program is the same whoever builds it where.
#   check-exe.sh EXE [FOLDER...]
set -euo pipefail
exe=$1
shift
dump=$(LC_ALL=C i686-w64-mingw32-objdump -p "$exe")
grep -q 'file format pei-i386' <<<"$dump" || { echo "check-exe: $exe is not a 32-bit PE" >&2; exit 1; }
grep -Eq 'Subsystem[[:space:]]+00000002' <<<"$dump" || { echo "check-exe: $exe is not a GUI program" >&2; exit 1; }
allowed='^(KERNEL32|USER32|GDI32|gdiplus|SHELL32|ole32|OLEAUT32|COMCTL32|msvcrt|ADVAPI32|bcrypt)\.dll$'
while read -r dll; do
  if ! grep -Eiq "$allowed" <<<"$dll"; then
    echo "check-exe: $exe imports $dll, which is not a system DLL" >&2; exit 1
  fi
done < <(sed -n 's/.*DLL Name: //p' <<<"$dump")
# The application manifest: one RT_MANIFEST resource, number 1 (the one the
# loader reads), holding res/quenmark.manifest byte for byte.
manifest=$(dirname "$0")/../res/quenmark.manifest
manifests=$(LC_ALL=C i686-w64-mingw32-windres -i "$exe" -O rc | grep -c 'RT_MANIFEST' || true)
first=$(LC_ALL=C i686-w64-mingw32-windres -i "$exe" -O rc | grep -m1 'RT_MANIFEST' || true)
if [[ $manifests != 1 || $first != '1 24 /* RT_MANIFEST */' ]]; then
  echo "check-exe: $exe does not carry one manifest as resource 1" >&2; exit 1
fi
python3 -c 'import sys; sys.exit(open(sys.argv[1], "rb").read().count(open(sys.argv[2], "rb").read()) != 1)' \
  "$exe" "$manifest" || { echo "check-exe: $exe does not hold $manifest as it is" >&2; exit 1; }
for folder in "$@"; do
  if LC_ALL=C grep -qaF -e "$folder" -e "${folder//\//\\}" "$exe"; then
    echo "check-exe: $exe holds the build's folder $folder" >&2; exit 1
  fi
done
size=$(stat -c %s "$exe")
echo "check-exe: $(basename "$exe"): 32-bit GUI, system DLLs only, manifest${1:+, no build folder}, $size bytes"
