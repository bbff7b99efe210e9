# GoogleTest from Debian's source package, cross-compiled with the program.
set(gtest_disable_pthreads OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
include(GoogleTest)

# One test program, every case in a process of its own: the program keeps
# process-wide state (one main window, the ending sequence), so cases must
# not see each other's.
file(GLOB QM_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/*.cpp
     ${CMAKE_SOURCE_DIR}/tests/support/*.cpp)
add_executable(quenmark_tests ${QM_TEST_SOURCES} ${CMAKE_SOURCE_DIR}/res/quenmark.rc)
target_include_directories(quenmark_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests)
target_link_libraries(quenmark_tests PRIVATE quenmark_core gtest_main version)
target_compile_definitions(quenmark_tests PRIVATE
  QM_EXE_NAME="$<TARGET_FILE_NAME:Quenmark>")
add_dependencies(quenmark_tests Quenmark)
# The AsUser cases run as another account, through their own entry below.
gtest_discover_tests(quenmark_tests
  DISCOVERY_MODE PRE_TEST
  DISCOVERY_TIMEOUT 60
  TEST_FILTER "-AsUser.*"
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
  PROPERTIES TIMEOUT 300)

# End-to-end: the real program driven from outside as a user would.
add_executable(qmprobe ${CMAKE_SOURCE_DIR}/tests/e2e/probe.cpp)
foreach(script startup mouse_keyboard buttons commands record drop locale)
  add_test(NAME E2E.${script}
           COMMAND bash ${CMAKE_SOURCE_DIR}/tests/e2e/${script}.sh
                   $<TARGET_FILE:Quenmark> $<TARGET_FILE:qmprobe> ${CMAKE_BINARY_DIR}/e2e-shots)
  set_tests_properties(E2E.${script} PROPERTIES TIMEOUT 180 RESOURCE_LOCK desktop)
endforeach()

# A process of its own for the install record's crash tests: killed at each
# step of an operation.
add_executable(record_child ${CMAKE_SOURCE_DIR}/tests/children/record_child.cpp)
target_link_libraries(record_child PRIVATE quenmark_core)
add_dependencies(quenmark_tests record_child)
target_compile_definitions(quenmark_tests PRIVATE
  QM_RECORD_CHILD="$<TARGET_FILE_NAME:record_child>")

# The game's stand-in for the running-game cases: copied into a game folder
# and started from there.
add_executable(game_stand_in ${CMAKE_SOURCE_DIR}/tests/children/game_stand_in.cpp)
add_dependencies(quenmark_tests game_stand_in)
target_compile_definitions(quenmark_tests PRIVATE
  QM_GAME_STAND_IN="$<TARGET_FILE_NAME:game_stand_in>")

# Folders the user may not write: as root, Wine ignores file rights, so the
# AsUser cases run as an unprivileged account (tests/as_user.sh). Its first
# run makes that account's Wine prefix, which takes a while.
add_test(NAME AsUser.protectedFolders
         COMMAND bash ${CMAKE_SOURCE_DIR}/tests/as_user.sh $<TARGET_FILE:quenmark_tests> $<TARGET_FILE:record_child>)
set_tests_properties(AsUser.protectedFolders PROPERTIES TIMEOUT 600 SKIP_RETURN_CODE 77)

# A process of its own for the archive crash tests: killed at each step of
# unpacking a map over an older one.
add_executable(archive_child ${CMAKE_SOURCE_DIR}/tests/children/archive_child.cpp)
target_link_libraries(archive_child PRIVATE quenmark_core)
add_dependencies(quenmark_tests archive_child)
target_compile_definitions(quenmark_tests PRIVATE
  QM_ARCHIVE_CHILD="$<TARGET_FILE_NAME:archive_child>")

# The guide's text file as the package carries it, checked on the build
# machine; the second entry makes sure the check catches the faults it is
# there for.
add_test(NAME Guide.txt
         COMMAND ${QM_PYTHON3} ${CMAKE_SOURCE_DIR}/tests/guide_txt_check.py
                 ${QM_GUIDE_TXT} ${CMAKE_SOURCE_DIR}/docs/使用说明.md)
add_test(NAME Guide.txtFaultsCaught
         COMMAND ${QM_PYTHON3} ${CMAKE_SOURCE_DIR}/tests/guide_txt_check.py --faults
                 ${QM_GUIDE_TXT} ${CMAKE_SOURCE_DIR}/docs/使用说明.md)

# The guide's words: what it quotes is the program's (or Windows') own, one
# word for each thing, and the topics a player needs are there; the second
# entry makes sure the check catches the faults it is there for.
add_test(NAME Guide.words
         COMMAND ${QM_PYTHON3} ${CMAKE_SOURCE_DIR}/tests/guide_words_check.py
                 ${CMAKE_SOURCE_DIR}/docs/使用说明.md ${CMAKE_SOURCE_DIR})
add_test(NAME Guide.wordsFaultsCaught
         COMMAND ${QM_PYTHON3} ${CMAKE_SOURCE_DIR}/tests/guide_words_check.py --faults
                 ${CMAKE_SOURCE_DIR}/docs/使用说明.md ${CMAKE_SOURCE_DIR})

# The order of the source folders and of ui/'s groups: the check itself runs
# first in the test command; this entry makes sure it catches an include
# against the order.
add_test(NAME Layers.faultsCaught COMMAND bash ${CMAKE_SOURCE_DIR}/tests/check_layers_faults.sh)
