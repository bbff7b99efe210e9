// The program's one set of path functions, against names whose double-byte
// characters end in the bytes of "\" and "|": 淺 is 9C 5C, 亅 is 81 7C.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/ansi_text.h"

#include "common/gbk_path.h"
#include "common/path_forms.h"
#include "support/files.h"

using namespace testing_support;

namespace {

// The system's own answer: the UTF-16 forms compared ordinally, case aside,
// as NTFS compares names.
bool ordinalSame(const std::string& a, const std::string& b)
{
    bool okA = false, okB = false;
    const std::wstring wa = text::toWide(936, a, &okA), wb = text::toWide(936, b, &okB);
    return okA && okB &&
           CompareStringOrdinal(wa.data(), static_cast<int>(wa.size()), wb.data(), static_cast<int>(wb.size()), TRUE) ==
               CSTR_EQUAL;
}

}  // namespace

TEST(GbkPath, TrailBytesAreNeverSeparators)
{
    ASSERT_EQ(std::string("\x9C\x5C"), "淺");
    ASSERT_EQ(std::string("\x81\x7C"), "亅");
    struct Case {
        std::string path;
        std::string parent;
        std::string last;
        bool endsWithSeparator;
        std::string withoutTrailing;
    };
    const Case cases[] = {
        {"C:\\地图\\淺", "C:\\地图", "淺", false, "C:\\地图\\淺"},
        {"C:\\地图\\淺\\", "C:\\地图\\淺", "", true, "C:\\地图\\淺"},
        {"C:\\地图\\淺\\\\", "C:\\地图\\淺\\", "", true, "C:\\地图\\淺"},
        {"C:\\淺\\亅.txt", "C:\\淺", "亅.txt", false, "C:\\淺\\亅.txt"},
        {"C:\\亅\\淺淺", "C:\\亅", "淺淺", false, "C:\\亅\\淺淺"},
        {"淺/a", "淺", "a", false, "淺/a"},
        {"淺", "", "淺", false, "淺"},
        {"C:\\", "C:", "", true, "C:\\"},
        {"C:", "", "C:", false, "C:"},
        {"\\", "", "", true, "\\"},
        {"\\\\?\\C:\\", "\\\\?\\C:", "", true, "\\\\?\\C:\\"},
        {"\\\\?\\C:\\淺\\", "\\\\?\\C:\\淺", "", true, "\\\\?\\C:\\淺"},
        {"\\\\server\\share\\淺\\", "\\\\server\\share\\淺", "", true, "\\\\server\\share\\淺"},
        {"", "", "", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(c.parent, paths::parent(c.path));
        EXPECT_EQ(c.last, paths::lastName(c.path));
        EXPECT_EQ(c.endsWithSeparator, paths::endsWithSeparator(c.path));
        EXPECT_EQ(c.withoutTrailing, paths::withoutTrailingSeparators(c.path));
    }
    EXPECT_FALSE(paths::hasSeparator("淺亅淺"));
    EXPECT_TRUE(paths::hasSeparator("淺/亅"));
}

TEST(GbkPath, JoinAddsOneSeparatorWhereNoneEnds)
{
    struct Case {
        std::string folder, name, joined;
    };
    const Case cases[] = {
        {"C:\\地图\\淺", "灘", "C:\\地图\\淺\\灘"},
        {"C:\\地图\\亅", "a.txt", "C:\\地图\\亅\\a.txt"},
        {"C:\\地图\\淺\\", "灘", "C:\\地图\\淺\\灘"},
        {"C:\\", "淺", "C:\\淺"},
        {"\\\\?\\C:\\淺", "*", "\\\\?\\C:\\淺\\*"},
        {"", "淺\\灘", "淺\\灘"},
        {"淺", "", "淺\\"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.joined, paths::join(c.folder, c.name)) << c.folder << " + " << c.name;
}

TEST(GbkPath, InsideAndSameCompareWholeCharactersInEitherCase)
{
    struct Case {
        std::string inner, outer;
        bool inside;
    };
    const Case cases[] = {
        {"C:\\地图\\淺\\a", "C:\\地图\\淺", true},
        {"C:\\地图\\淺\\灘\\b", "C:\\地图\\淺", true},
        {"C:\\地图\\淺滩", "C:\\地图\\淺", false},
        {"C:\\地图\\淺", "C:\\地图\\淺", false},
        {"C:\\地图", "C:\\地图\\淺", false},
        {"C:\\地图\\亅淺", "C:\\地图\\亅", false},
        {"C:\\地图\\亅/x", "C:\\地图\\亅", true},
        {"c:\\MAPS\\淺\\a", "C:\\maps\\淺", true},
        {"C:\\淺", "C:\\", true},
        {"C:\\", "C:\\", false},
        {"D:\\淺", "C:\\", false},
        {"C:\\a", "", false},
    };
    for (const Case& c : cases) EXPECT_EQ(c.inside, paths::isInside(c.inner, c.outer)) << c.inner << " in " << c.outer;

    EXPECT_TRUE(paths::sameName("Map淺ABC", "map淺abc"));
    EXPECT_TRUE(paths::sameName("亅淺", "亅淺"));
    // 淎 and 渁 differ only in their trail bytes, "A" and "a": folding
    // leaves a trail byte alone even where it is a letter.
    ASSERT_EQ(std::string("\x9C\x41"), "淎");
    ASSERT_EQ(std::string("\x9C\x61"), "渁");
    EXPECT_FALSE(paths::sameName("淎", "渁"));
    EXPECT_FALSE(paths::sameName("地图淎", "地图渁"));
}

TEST(GbkPath, FullAndLiteralFormsKeepTheLastCharacterWhole)
{
    TempDir root("qm淺");
    const std::string library = root / "地图淺";
    makeDir(library);
    makeDir(root / "地图淺滩");

    EXPECT_EQ(library, paths::fullPath(library + "\\"));
    EXPECT_EQ(library, paths::fullPath(library + "\\.\\"));
    EXPECT_TRUE(paths::sameName(library, paths::fullPath(root / "地图淺\\..\\地图淺")));
    EXPECT_FALSE(paths::isInside(paths::fullPath(root / "地图淺滩"), paths::fullPath(library)));
    EXPECT_TRUE(paths::isInside(paths::fullPath(library + "\\x"), paths::fullPath(root.path())));

    const std::string literal = paths::literalPath(library + "\\");
    EXPECT_EQ("\\\\?\\" + library, literal);
    EXPECT_EQ(literal, paths::literalPath(literal));
    EXPECT_EQ(library, paths::withoutLiteralPrefix(literal));
    // The literal form takes every byte as it is: a folder made through it
    // is the one the plain path names.
    ASSERT_TRUE(CreateDirectoryA(paths::join(literal, "灘").c_str(), nullptr));
    EXPECT_TRUE(exists(library + "\\灘"));
    EXPECT_EQ("\\\\?\\" + library + "\\z.", paths::childPath(library, "z."));
}

TEST(GbkPath, LettersOfEveryScriptFoldAsTheSystemComparesNames)
{
    struct Case {
        std::string a, b;
        bool same;
    };
    const Case cases[] = {
        {"MAPDATA.INI", "mapdata.ini", true},
        {"ＡＢＣＸＹＺ", "ａｂｃｘｙｚ", true},      // full-width Latin
        {"ΑΒΓΔΣΩ", "αβγδσω", true},                  // Greek
        {"АБВЁЖЯ", "абвёжя", true},                  // Cyrillic
        {"地图\\Ｍａｐ\\Жизнь.ini", "地图\\ｍＡＰ\\жИЗНЬ.INI", true},
        {"淺Ａ淺", "淺ａ淺", true},
        {"淺a\\亅", "淺A\\亅", true},
        {"Ａ", "Ｂ", false},
        {"Ａ", "A", false},  // full-width is not ASCII
        {"ａ", "a", false},
        {"α", "a", false},
        {"Ё", "Е", false},
        {"ё", "е", false},
        {"ā", "a", false},
        {"ü", "u", false},
        {"Σ", "Ｓ", false},
        {"淎", "渁", false},                         // trail bytes "A" and "a"
        {"淺", std::string("\x9C\x7C"), false},    // trail bytes "\\" and "|"
        {"淺Ａ", "淺Ｂ", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.a + " / " + c.b);
        EXPECT_EQ(c.same, ordinalSame(c.a, c.b)) << "the table disagrees with the system";
        EXPECT_EQ(c.same, paths::sameName(c.a, c.b));
        EXPECT_EQ(c.same, text::foldCase(c.a) == text::foldCase(c.b));
        EXPECT_EQ(c.a.size(), text::foldCase(c.a).size());
    }
    EXPECT_EQ("mapdata.ini", text::foldCase("MapData.INI"));
    EXPECT_TRUE(paths::isInside("C:\\ＧＡＭＥ\\淺\\x", "c:\\ｇａｍｅ\\淺"));
    EXPECT_FALSE(paths::isInside("C:\\ＧＡＭＥ淺\\x", "c:\\ｇａｍｅ"));
}

// Over every double-byte character: each folds to a character of its own
// length that the system takes for the same, and among the characters
// that have case (those that fold to another and those folded to) two
// fold alike exactly when the system takes them for the same.
TEST(GbkPath, EveryCharacterFoldsAsTheSystemComparesIt)
{
    std::vector<std::string> cased;
    std::string faults;
    for (int lead = 0x81; lead <= 0xFE; ++lead)
        for (int trail = 0x40; trail <= 0xFE; ++trail) {
            const std::string c{static_cast<char>(lead), static_cast<char>(trail)};
            bool ok = false;
            if (text::toWide(936, c, &ok).size() != 1 || !ok) continue;
            const std::string folded = text::foldCase(c);
            if (folded.size() != 2 || !ordinalSame(c, folded)) faults += c + "->" + folded + " ";
            if (folded != c) {
                cased.push_back(c);
                cased.push_back(folded);
            }
        }
    for (char c = 'A'; c <= 'Z'; ++c) {
        cased.emplace_back(1, c);
        cased.emplace_back(1, static_cast<char>(c - 'A' + 'a'));
    }
    std::sort(cased.begin(), cased.end());
    cased.erase(std::unique(cased.begin(), cased.end()), cased.end());
    for (std::size_t i = 0; i < cased.size() && faults.size() < 400; ++i)
        for (std::size_t j = i + 1; j < cased.size(); ++j)
            if (ordinalSame(cased[i], cased[j]) != (text::foldCase(cased[i]) == text::foldCase(cased[j])))
                faults += cased[i] + "/" + cased[j] + " ";
    EXPECT_EQ("", faults);
    // Full-width, Greek and Cyrillic letters in both cases at least.
    EXPECT_GE(cased.size(), 2u * (26 + 26 + 24 + 33));
}
