/*
 * Loads the version resource of the built program with GetFileVersionInfoA and checks it against
 * quenmark_version.h. It checks the fixed file and product numbers, the language and code page
 * pair, and the string values stored under that pair.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "quenmark_version.h"
#include "support/files.h"

// The program's own file carries the version block the shell shows, with
// the project's version (CMakeLists.txt), the one the release package is
// named after.
TEST(VersionBlock, NamesQuenmarkInSimplifiedChinese)
{
    // QM_EXE_NAME is joined to the backslash literal at compile time, so it must be a string
    // literal.
    const std::string exe = testing_support::testProgramFolder() + "\\" QM_EXE_NAME;
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeA(exe.c_str(), &ignored);
    ASSERT_GT(size, 0u);
    std::vector<char> block(size);
    ASSERT_TRUE(GetFileVersionInfoA(exe.c_str(), 0, size, block.data()));

    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueA(block.data(), "\\", reinterpret_cast<void**>(&fixed), &length));
    const DWORD versionMS = MAKELONG(QM_VERSION_MINOR, QM_VERSION_MAJOR);
    const DWORD versionLS = MAKELONG(QM_VERSION_BUILD, QM_VERSION_PATCH);
    EXPECT_EQ(versionMS, fixed->dwFileVersionMS);
    EXPECT_EQ(versionLS, fixed->dwFileVersionLS);
    EXPECT_EQ(versionMS, fixed->dwProductVersionMS);
    EXPECT_EQ(versionLS, fixed->dwProductVersionLS);

    WORD* translation = nullptr;
    ASSERT_TRUE(VerQueryValueA(block.data(), "\\VarFileInfo\\Translation",
                               reinterpret_cast<void**>(&translation), &length));
    // length counts bytes; one language and code page pair is two WORDs, four bytes.
    ASSERT_GE(length, 4u);
    EXPECT_EQ(0x0804, translation[0]);
    EXPECT_EQ(1200, translation[1]);

    struct StringValue {
        const char* key;
        const char* value;
    };
    const StringValue strings[] = {
        {"ProductName", "Quenmark"},     {"FileDescription", "Quenmark"}, {"Comments", "Quenmark"},
        {"FileVersion", QM_VERSION_TEXT}, {"ProductVersion", QM_VERSION_TEXT},
    };
    for (const StringValue& expected : strings) {
        char* value = nullptr;
        // 080404b0 is the pair checked above written in hex: 0x0804 and 0x04b0, which is 1200.
        const std::string path = std::string("\\StringFileInfo\\080404b0\\") + expected.key;
        ASSERT_TRUE(VerQueryValueA(block.data(), path.c_str(), reinterpret_cast<void**>(&value), &length))
            << expected.key;
        EXPECT_STREQ(expected.value, value) << expected.key;
    }
}
