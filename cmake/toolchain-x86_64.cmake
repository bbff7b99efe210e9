# Cross build for 64-bit Windows with mingw-w64. Used only to run the test
# suite on hosts whose kernel cannot execute 32-bit code (so 32-bit Wine
# cannot start); the shipped program is the i686 build.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR AMD64)
set(QM_TRIPLET x86_64-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)
