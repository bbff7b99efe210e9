#!/usr/bin/env bash
# Fails when an include points up a layer. The layers, lowest first:
#   common  -  res, skin, record, archive, find, card  -  ui  -  app
# A folder may include its own files and those of lower layers; the
# middle folders know nothing of each other. Inside ui/ the groups stand
# in the same way, lowest first:
#   boxes  -  controls  -  list  -  commands  -  window
set -euo pipefail
cd "$(dirname "$0")/.."

# Each sets $r (no subshell: the check reads every include of the tree).
rank() {
  case $1 in
    common) r=0 ;;
    res|skin|record|archive|find|card) r=1 ;;
    ui) r=2 ;;
    app) r=3 ;;
    *) r=-1 ;;
  esac
}

group_rank() {
  case $1 in
    boxes) r=0 ;;
    controls) r=1 ;;
    list) r=2 ;;
    commands) r=3 ;;
    window) r=4 ;;
    *) r=-1 ;;
  esac
}

include_re='#include "([^/"]+)/([^/"]+)/?'

bad=0
for folder in common res skin record archive find card ui app; do
  rank "$folder"
  own=$r
  while IFS= read -r line; do
    file=${line%%:*}
    [[ $line =~ $include_re ]] || continue
    target=${BASH_REMATCH[1]}
    [[ $target == "$folder" ]] && continue
    rank "$target"
    theirs=$r
    ((theirs < 0)) && continue
    if ((theirs >= own)); then
      echo "check-layers: $file includes $target/, a layer that may not be below $folder/" >&2
      bad=1
    fi
  done < <(grep -HE '^#include "[^/"]+/' "$folder"/*.h "$folder"/*.cpp "$folder"/*/*.h "$folder"/*/*.cpp 2>/dev/null || true)
done

# Every file of ui/ belongs to a group, and includes only its own group's
# files and those of lower groups.
for file in ui/*; do
  [[ -f $file ]] && { echo "check-layers: $file lies outside ui/'s groups" >&2; bad=1; }
done
for dir in ui/*/; do
  group=$(basename "$dir")
  group_rank "$group"
  own=$r
  if ((own < 0)); then
    echo "check-layers: ui/$group/ is not one of ui/'s groups" >&2
    bad=1
    continue
  fi
  while IFS= read -r line; do
    file=${line%%:*}
    [[ $line =~ $include_re ]] || continue
    target=${BASH_REMATCH[2]}
    group_rank "$target"
    theirs=$r
    if ((theirs < 0 || theirs > own)); then
      echo "check-layers: $file includes ui/$target/, a group that may not be below ui/$group/" >&2
      bad=1
    fi
  done < <(grep -HE '^#include "ui/' "$dir"*.h "$dir"*.cpp 2>/dev/null || true)
done
((bad == 0)) && echo "check-layers: every include points down a layer, and inside ui/ down a group"
exit $bad
