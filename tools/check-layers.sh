#!/usr/bin/env bash
# Fails when an include points up a layer. The layers, lowest first:
#   common  -  res, skin, record, archive, find, card  -  ui  -  app
# A folder may include its own files and those of lower layers; the
# middle folders know nothing of each other.
set -euo pipefail
cd "$(dirname "$0")/.."

rank() {
  case $1 in
    common) echo 0 ;;
    res|skin|record|archive|find|card) echo 1 ;;
    ui) echo 2 ;;
    app) echo 3 ;;
    *) echo -1 ;;
  esac
}

bad=0
for folder in common res skin record archive find card ui app; do
  own=$(rank "$folder")
  while IFS= read -r line; do
    file=${line%%:*}
    target=$(sed -E 's/.*#include "([^/"]+)\/.*/\1/' <<<"$line")
    [[ $target == "$folder" ]] && continue
    theirs=$(rank "$target")
    ((theirs < 0)) && continue
    if ((theirs >= own)); then
      echo "check-layers: $file includes $target/, a layer that may not be below $folder/" >&2
      bad=1
    fi
  done < <(grep -HE '^#include "[^/"]+/' "$folder"/*.h "$folder"/*.cpp 2>/dev/null || true)
done
((bad == 0)) && echo "check-layers: every include points down a layer"
exit $bad
