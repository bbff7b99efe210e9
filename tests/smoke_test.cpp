/*
 * Checks that the process's ANSI code page is 936.
 */
#include <gtest/gtest.h>
#include <windows.h>
TEST(Smoke, CodePage) { EXPECT_EQ(936u, GetACP()); }
