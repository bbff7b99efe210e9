#!/usr/bin/env bash
# Checks that the shipped executable is one 32-bit Windows GUI program that
# needs nothing but system DLLs beside it.
set -euo pipefail
exe=$1
dump=$(LC_ALL=C i686-w64-mingw32-objdump -p "$exe")
grep -q 'file format pei-i386' <<<"$dump" || { echo "check-exe: $exe is not a 32-bit PE" >&2; exit 1; }
grep -Eq 'Subsystem[[:space:]]+00000002' <<<"$dump" || { echo "check-exe: $exe is not a GUI program" >&2; exit 1; }
allowed='^(KERNEL32|USER32|GDI32|gdiplus|SHELL32|ole32|OLEAUT32|COMCTL32|msvcrt|ADVAPI32)\.dll$'
while read -r dll; do
  if ! grep -Eiq "$allowed" <<<"$dll"; then
    echo "check-exe: $exe imports $dll, which is not a system DLL" >&2; exit 1
  fi
done < <(sed -n 's/.*DLL Name: //p' <<<"$dump")
size=$(stat -c %s "$exe")
echo "check-exe: $(basename "$exe"): 32-bit GUI, system DLLs only, $size bytes"
