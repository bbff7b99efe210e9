#!/usr/bin/env bash
# Makes sure tools/check-layers.sh catches what it is there for: each row
# plants one include (or file) against the order in a copy of the sources
# and expects the check to fail naming it; the copy as it is must pass.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fresh() {
  rm -rf "$work/tree"
  mkdir -p "$work/tree/tools"
  cp "$root/tools/check-layers.sh" "$work/tree/tools/"
  for folder in common res skin record archive find card ui app; do
    cp -r "$root/$folder" "$work/tree/"
  done
}

failed=0
fresh
if ! out=$(bash "$work/tree/tools/check-layers.sh" 2>&1); then
  echo "the sources as they are fail: $out"
  failed=1
fi

# file to plant in | line appended | what the check must name
rows=(
  'ui/list/map_list.cpp|#include "ui/commands/map_commands.h"|ui/list/map_list.cpp includes ui/commands/'
  'ui/boxes/message_box.h|#include "ui/window/main_window.h"|ui/boxes/message_box.h includes ui/window/'
  'ui/controls/events.cpp|#include "ui/list/map_list.h"|ui/controls/events.cpp includes ui/list/'
  'ui/loose.cpp|// a file outside the groups|ui/loose.cpp lies outside'
  'record/store.h|#include "ui/list/map_list.h"|record/store.h includes ui/'
  'archive/map_unpack.h|#include "record/store.h"|archive/map_unpack.h includes record/'
)
for row in "${rows[@]}"; do
  IFS='|' read -r file line expected <<<"$row"
  fresh
  echo "$line" >>"$work/tree/$file"
  if out=$(bash "$work/tree/tools/check-layers.sh" 2>&1); then
    echo "not caught: $line in $file"
    failed=1
  elif [[ $out != *"$expected"* ]]; then
    echo "caught without naming it ($expected): $out"
    failed=1
  fi
done
((failed == 0)) && echo "check-layers catches every planted include"
exit $failed
