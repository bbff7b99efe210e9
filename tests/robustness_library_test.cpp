// Awkward map names: GBK characters whose trail byte is 0x5C, leading,
// inner and trailing spaces, leading and trailing dots, names as long as the
// system allows (see awkwardName and kLongestAnsiPath), and a library of ten
// thousand of them.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "common/path_forms.h"
#include "support/dialogs.h"
#include "support/files.h"
#include "support/map_fixture.h"
#include "support/map_listing.h"
#include "ui/commands/map_commands.h"

using namespace testing_support;
using namespace ui;

namespace {

// Every GBK character whose trail byte is 0x5C ("\"), found by asking the
// code page itself: the pair must decode to one character and encode back
// to the same two bytes.
std::vector<std::string> trail5CCharacters()
{
    std::vector<std::string> found;
    for (int lead = 0x81; lead <= 0xFE; ++lead) {
        const char pair[2] = {static_cast<char>(lead), '\\'};
        wchar_t wide[2] = {};
        if (MultiByteToWideChar(936, MB_ERR_INVALID_CHARS, pair, 2, wide, 2) != 1) continue;
        char back[4] = {};
        BOOL defaulted = FALSE;
        if (WideCharToMultiByte(936, 0, wide, 1, back, sizeof(back), nullptr, &defaulted) == 2 && !defaulted &&
            back[0] == pair[0] && back[1] == pair[1])
            found.emplace_back(pair, 2);
    }
    return found;
}

std::string number(int i)
{
    char digits[8];
    wsprintfA(digits, "%05d", i);
    return digits;
}

// The kinds of awkward names, each made unique by its number.
std::string awkwardName(int i, const std::vector<std::string>& c5)
{
    const std::string& a = c5[i % c5.size()];
    const std::string& b = c5[(i * 7 + 3) % c5.size()];
    const std::string n = number(i);
    switch (i % 8) {
    case 0: return a + n + b;                  // ends in a 0x5C trail byte
    case 1: return "  " + n + a;               // leading spaces
    case 2: return a + n + "  ";               // trailing spaces
    case 3: return "in " + a + " " + n + " ner";
    case 4: return "." + n + a;                // leading dot
    case 5: return ".." + a + n + ".";         // leading and trailing dots
    case 6: {
        // As long as a name gets: Wine keeps names as UTF-8 on Linux, whose
        // limit is 255 bytes there, and a GBK character takes 3 of them.
        // 6 digits and letters and 83 characters: 255 bytes in UTF-8,
        // 172 in GBK. Longer names are cut short without an error.
        std::string s = n + "x";
        for (int k = 0; k < 83; ++k) s += c5[(i + k) % c5.size()];
        return s;
    }
    default: return " " + a + " " + n + " " + b + ".";
    }
}

bool makeFolder(const std::string& library, const std::string& name)
{
    return CreateDirectoryA(paths::childPath(library, name).c_str(), nullptr) != 0;
}

std::vector<std::string> sorted(std::vector<std::string> v)
{
    std::sort(v.begin(), v.end());
    return v;
}

// The ANSI file functions take at most 260 characters of a path under Wine
// (it turns the text into UTF-16 in a buffer of MAX_PATH + 1); a double-byte
// character counts once.
constexpr std::size_t kLongestAnsiPath = MAX_PATH;

}  // namespace

TEST(AwkwardNames, TheCodePageHasA5CTrailByteCharacterForEveryLeadByte)
{
    const std::vector<std::string> c5 = trail5CCharacters();
    EXPECT_EQ(126u, c5.size());
    EXPECT_NE(c5.end(), std::find(c5.begin(), c5.end(), std::string("淺")));
}

class AwkwardMapTest : public MapFixture {
protected:
    // Loads and deletes the map `name` holding the file `file`, answering
    // every box; checks the game folder got the file and the map is gone.
    void loadAndDelete(const std::string& name, const std::string& file)
    {
        SCOPED_TRACE("map '" + name + "'");
        const std::string map = paths::childPath(library.path(), name);
        writeFile(map + "\\" + file, name);
        ASSERT_EQ(name, readFile(map + "\\" + file));
        ASSERT_TRUE(listAndSelect(name));
        const int before = maplist::count();
        {
            DialogWatcher watcher({IDOK});
            loadSelectedMap();
            const auto& seen = watcher.join();
            ASSERT_EQ(1u, seen.size());
            EXPECT_EQ("已载入地图！", seen[0].text) << "a box captioned '" << seen[0].caption << "'";
        }
        EXPECT_EQ(name, readFile(game / file));
        removeTree(game.path());  // the next map's items must not meet these
        makeDir(game.path());
        {
            DialogWatcher watcher({IDYES, IDOK});
            deleteSelectedMap();
            const auto& seen = watcher.join();
            ASSERT_EQ(2u, seen.size());
            EXPECT_EQ("是否删除" + name + "？", seen[0].text);
            EXPECT_EQ("地图" + name + "已删除！", seen[1].text);
        }
        EXPECT_FALSE(exists(map));
        EXPECT_EQ(before - 1, maplist::count());
    }
};

// A name ending in dots or spaces has a plain twin for the system ("z." and
// "z", "..." and the library itself): the command must reach the very map
// that was listed, and leave the twin alone.
TEST_F(AwkwardMapTest, ANameEndingInADotOrSpaceIsLoadedAndDeletedItselfNotItsTwin)
{
    const char* const names[] = {"z.", "x ", "...", " .", "k. .", "淺.", "淺 "};
    makeMap("z", {"twin.txt"});
    makeMap("x", {"twin.txt"});
    makeMap("k", {"twin.txt"});
    makeMap("淺", {"twin.txt"});
    writeFile(library / "library.txt", "x");
    char file = 'a';
    for (const char* name : names) {
        ASSERT_TRUE(makeFolder(library.path(), name)) << name;
        // A file and a folder inside whose names end in a dot or a space too.
        const std::string map = paths::childPath(library.path(), name);
        ASSERT_TRUE(makeFolder(map, "inner."));
        writeFile(paths::childPath(map, "inner.") + "\\f ", "x");
        writeFile(paths::childPath(map, "g."), "x");
        loadAndDelete(name, std::string("file_") + file++);
        for (const char* twin : {"z", "x", "k", "淺"}) {
            EXPECT_EQ("twin.txt", readFile(library / twin + "\\twin.txt")) << name;
        }
        EXPECT_TRUE(exists(library / "library.txt")) << name;
    }
    EXPECT_EQ(4, maplist::count());
}

// The shell does not take the literal "\\?\" form: it gets the short form
// of the very folder, or nothing at all.
TEST(AwkwardNames, TheShellGetsTheShortFormOfTheVeryFolder)
{
    TempDir library("qmshell");
    makeDir(library / "z");
    writeFile(library / "z\\which.txt", "twin");
    for (const char* name : {"z.", "x ", "...", "k. .", "淺.", "淺 "}) {
        ASSERT_TRUE(makeFolder(library.path(), name)) << name;
        const std::string literal = paths::childPath(library.path(), name);
        ASSERT_TRUE(paths::isLiteralPath(literal));
        writeFile(literal + "\\which.txt", name);
        const std::string forShell = paths::shellPath(literal);
        ASSERT_FALSE(forShell.empty()) << name;
        EXPECT_FALSE(paths::isLiteralPath(forShell)) << name;
        EXPECT_EQ(name, readFile(forShell + "\\which.txt")) << "the folder itself, not its twin: " << name;
    }
    EXPECT_EQ(library / "z", paths::shellPath(library / "z")) << "a plain path stays as it is";
    EXPECT_EQ("", paths::shellPath("\\\\?\\" + library / "missing.")) << "no folder, no short form";
}

// Without a full path there is no literal form, and the plain one would
// name the twin: no path at all.
TEST(AwkwardNames, AChildThatCannotBeNamedExactlyIsNotNamed)
{
    const std::string tooLong = "C:\\" + std::string(700, 'a');
    EXPECT_EQ("", paths::childPath(tooLong, "z."));
    EXPECT_EQ(tooLong + "\\z", paths::childPath(tooLong, "z")) << "a plain name needs no full path";
}

TEST_F(AwkwardMapTest, TenThousandAwkwardMapsAreAllListedAndAnyCanBeLoadedAndDeleted)
{
    const std::vector<std::string> c5 = trail5CCharacters();
    ASSERT_FALSE(c5.empty());
    const std::string& lib = library.path();

    // The longest plain name the ANSI functions reach in this library, and
    // the longest whose map can still be listed inside ("\*.*") for the
    // delete, which leaves room for a one-letter file too.
    std::size_t longest = 200;
    while (makeFolder(lib, std::string(longest + 1, 'L'))) {
        RemoveDirectoryA((lib + "\\" + std::string(longest + 1, 'L')).c_str());
        ++longest;
    }
    EXPECT_EQ(DWORD(ERROR_FILENAME_EXCED_RANGE), GetLastError());
    EXPECT_EQ(kLongestAnsiPath, lib.size() + 1 + longest) << "the whole path counts";
    ASSERT_TRUE(makeFolder(lib, std::string(longest, 'L')));
    const std::string longestLoadable(longest - 4, 'N');
    ASSERT_TRUE(makeFolder(lib, longestLoadable));

    std::vector<std::string> expected = {std::string(longest, 'L'), longestLoadable};
    for (int i = 0; expected.size() < 10000; ++i) {
        const std::string name = awkwardName(i, c5);
        ASSERT_TRUE(makeFolder(lib, name)) << i << " '" << name << "'";
        expected.push_back(name);
    }
    EXPECT_EQ(172u, awkwardName(6, c5).size());

    const std::vector<std::string> own = foldersOf(lib);
    std::vector<std::string> missing, extra;
    const std::vector<std::string> want = sorted(expected), have = sorted(own);
    std::set_difference(want.begin(), want.end(), have.begin(), have.end(), std::back_inserter(missing));
    std::set_difference(have.begin(), have.end(), want.begin(), want.end(), std::back_inserter(extra));
    EXPECT_EQ(std::vector<std::string>(), missing) << "every name exists as written";
    ASSERT_EQ(std::vector<std::string>(), extra);
    refreshMapList();
    ASSERT_EQ(own, listedMaps()) << "listed in the file system's order";
    EXPECT_EQ(0, maplist::selection());

    char file = 'a';
    for (int kind = 0; kind < 8; ++kind) loadAndDelete(awkwardName(kind + 8, c5), std::string(1, file++));
    loadAndDelete(longestLoadable, std::string(1, file++));

    // The longest name is listed, though nothing fits inside it.
    EXPECT_TRUE(listAndSelect(std::string(longest, 'L')));
    EXPECT_EQ(10000 - 9, maplist::count());
}
