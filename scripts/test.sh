#!/usr/bin/env bash
# Builds the program and runs the whole test suite under Wine on a virtual
# display. Installs what is missing first (Debian 12, as root).
#   QM_BUILD_DIR  build folder (default: build)
#   QM_ARCH       i686 or x86_64 (default: i686 where 32-bit programs run)
set -euo pipefail
source "$(dirname "$0")/wine-env.sh"
qm_prepare
bash tools/check-layers.sh

# The shipped program is always the static 32-bit build; check what it
# links whatever architecture the tests run on. The 32-bit tests are built
# too, so code that only compiles for x64 cannot slip in.
cmake -S . -B "$build/i686" -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-i686.cmake -DQM_TESTS=ON >/dev/null
cmake --build "$build/i686"
bash tools/check-exe.sh "$build/i686/Quenmark.exe"

testbuild=$build/$QM_ARCH
if [[ $QM_ARCH != i686 ]]; then
  echo "test: this kernel cannot run 32-bit programs; the tests run the x64 build of the same sources"
  cmake -S . -B "$testbuild" -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-$QM_ARCH.cmake -DQM_TESTS=ON >/dev/null
fi
cmake --build "$testbuild"

trap qm_wine_down EXIT
qm_xvfb_up
qm_wine_up
qm_small_disk_up
status=0
ctest --test-dir "$testbuild" --output-on-failure ${QM_CTEST_ARGS:-} || status=$?

# What the install record's adversary did, per kind of attack: ctest keeps
# the output of passing cases only in its log.
awk '/Testing: InstallRecordAdversary\./ { name = $NF }
     /^attack +tried +took effect/ { shown = 1; print "adversary " name ":" }
     shown { print "  " $0 }
     /^commands chosen again/ { shown = 0 }' "$testbuild/Testing/Temporary/LastTest.log" 2>/dev/null || true
exit $status
