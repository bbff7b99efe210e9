// Matching a typed query against map names (find/): pinyin initials,
// folding of case and width, GBK characters kept whole, and the search
// round a list of names.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "find/gbk_chars.h"
#include "find/map_query.h"
#include "find/name_index.h"
#include "find/pinyin_initials.h"

namespace {

// Bit mask of a lowercase letter in an initials set: 'a' is bit 0, 'c' is 1u << 2 = 4, 'z' is bit
// 25.
uint32_t bit(char letter) { return 1u << (letter - 'a'); }

uint32_t initialsOf(const char* character)
{
    // The bytes are widened as unsigned char, so GBK bytes of 0x80 and above stay positive.
    return find::pinyinInitials(static_cast<unsigned char>(character[0]), static_cast<unsigned char>(character[1]));
}

// Whether the GBK name matches the GBK query, both prepared on the spot as
// the list's find prepares them.
bool nameMatches(const std::string& name, const std::string& query)
{
    std::vector<find::Unit> units;
    find::appendNameUnits(name.data(), name.size(), &units);
    // The query is prepared anew for every call, as the list's find would prepare it.
    return find::Query(query).matches(units.data(), units.size());
}

struct MatchCase {
    const char* what;
    std::string name;
    std::string query;
    bool matches;
};

// 淺 is 9C 5C and 亅 is 81 7C: their trail bytes are "\" and "|".
const std::string kShallow = "\x9C\x5C";
const std::string kHook = "\x81\x7C";

// Each row gives a name, a query and whether it must match; a query whose bytes appear in the name
// only across a character boundary, or inside a character's trail byte, must not match.
const MatchCase kMatchCases[] = {
    {"pinyin initials, all of them", "冰雪王国", "bxwg", true},
    {"pinyin initials, the first two", "冰雪王国", "bx", true},
    {"pinyin initials in the middle", "冰雪王国", "xw", true},
    {"pinyin initials in capitals", "冰雪王国", "BXWG", true},
    {"pinyin initials typed full-width", "冰雪王国", "ｂｘ", true},
    {"initials out of order", "冰雪王国", "gw", false},
    {"one initial too many", "冰雪王国", "bxwgb", false},
    {"the characters themselves", "冰雪王国", "雪王", true},
    {"a character and an initial", "冰雪王国", "冰x", true},
    {"initials then a digit", "冰雪王国2", "bxwg2", true},
    {"a polyphonic character by one reading (zhong)", "重装机甲", "zzjj", true},
    {"the same by its other reading (chong)", "重装机甲", "czjj", true},
    {"a reading no character has", "重装机甲", "xzjj", false},
    {"another polyphonic character (chang / zhang)", "长城", "cc", true},
    {"its other reading", "长城", "zc", true},
    {"a simplified character's modern reading (guang)", "广场", "gc", true},
    {"Latin letters, case ignored", "Warcraft", "CRAFT", true},
    {"a query in small letters", "DOTA地图", "dota", true},
    {"full-width letters in the name", "ＤＯＴＡ地图", "dota", true},
    {"full-width letters in the query", "DOTA", "ｄｏｔａ", true},
    {"full-width capitals against small letters", "dota", "ＤＯＴＡ", true},
    {"a full-width digit in the name", "第１关", "1", true},
    {"a full-width digit in the query", "第1关", "１", true},
    {"a Chinese character does not match its initial", "bx", "冰", false},
    {"a letter does not match another letter's initials", "bing", "x", false},
    {"a backslash is not 淺's trail byte", kShallow + "色", "\\", false},
    {"淺 itself", kShallow + "色", kShallow, true},
    {"a real backslash still matches", "a\\b", "\\", true},
    {"a bar is not 亅's trail byte", kHook + "地图", "|", false},
    {"a character straddling two characters", "啊啊", "\xA1\xB0", false},
    {"digits only", "2024", "02", true},
    {"digits only, no match", "2024", "42", false},
    {"symbols only", "【】！!", "！", true},
    {"a symbol that is not there", "【】！!", "?", false},
    {"a name shorter than the query", "冰", "bx", false},
    {"a very long name, the match at its end", std::string(600, 'a') + "冰雪", "bx", true},
    {"a very long name without the match", std::string(600, 'a') + "冰雪", "xb", false},
    {"a name ending in a lone lead byte", "abc\x81", "c", true},
    {"a lone lead byte does not swallow the next byte", "\x81" "1", "1", true},
};

TEST(MapQuery, MatchesAsAPlayerExpects)
{
    for (const MatchCase& c : kMatchCases) {
        EXPECT_EQ(c.matches, nameMatches(c.name, c.query)) << c.what;
    }
}

TEST(MapQuery, InitialsOfPolyphonicAndOtherCharacters)
{
    // Each result is masked with the letters under test, so extra initials do not fail it; only
    // the named readings must be present.
    EXPECT_EQ(bit('b'), initialsOf("冰") & bit('b'));
    EXPECT_EQ(bit('c') | bit('z'), initialsOf("重") & (bit('c') | bit('z'))) << "chong and zhong";
    EXPECT_EQ(bit('h') | bit('x'), initialsOf("行") & (bit('h') | bit('x'))) << "hang and xing";
    EXPECT_EQ(0u, initialsOf("Ａ")) << "a full-width letter is no Chinese character";
    EXPECT_EQ(0u, initialsOf(kShallow.c_str())) << "淺 lies outside GB2312";
    EXPECT_EQ(0u, find::pinyinInitials('a', 'b'));
    EXPECT_EQ(0u, find::pinyinInitials(0xD7, 0xFA)) << "an empty cell of GB2312";
}

// The generated table must cover every Chinese character of GB2312: each
// cell the system decodes as a character has at least one initial, and
// only letters that begin a pinyin syllable (never i, u or v).
TEST(MapQuery, TheTableCoversGb2312)
{
    int characters = 0;
    // Lead bytes 0xB0 to 0xF7 and trail bytes 0xA1 to 0xFE span 72 by 94 = 6768 cells; the final
    // count of 6763 leaves exactly five that do not decode to a character.
    for (int lead = 0xB0; lead <= 0xF7; ++lead) {
        for (int trail = 0xA1; trail <= 0xFE; ++trail) {
            const char bytes[2] = {static_cast<char>(lead), static_cast<char>(trail)};
            wchar_t wide[2] = {};
            // Decoded means code page 936 turned the two bytes into exactly one wide character
            // without error; 0x4E00 to 0x9FFF is the CJK Unified Ideographs block.
            const bool decoded = MultiByteToWideChar(936, MB_ERR_INVALID_CHARS, bytes, 2, wide, 2) == 1;
            const uint32_t initials = find::pinyinInitials(static_cast<unsigned char>(lead),
                                                           static_cast<unsigned char>(trail));
            if (!decoded || wide[0] < 0x4E00 || wide[0] > 0x9FFF) {
                // std::hex prints lead and trail bytes run together, naming the failing cell.
                EXPECT_EQ(0u, initials) << std::hex << lead << trail;
                continue;
            }
            ++characters;
            EXPECT_NE(0u, initials) << std::hex << lead << trail;
            EXPECT_EQ(0u, initials & (bit('i') | bit('u') | bit('v'))) << std::hex << lead << trail;
            // No bit above 'z' (bit 25) may be set.
            EXPECT_EQ(0u, initials >> 26) << std::hex << lead << trail;
        }
    }
    EXPECT_EQ(6763, characters);
}

// from is the position the search starts at, backward its direction; index is the expected hit (-1
// for none) and count the number of matching names in the whole list.
struct SearchCase {
    const char* what;
    std::vector<std::string> names;
    std::string query;
    int from;
    bool backward;
    int index;
    int count;
};

// "bx" matches entries 1, 3 and 4, so every "bx" case expects a count of 3.
const std::vector<std::string> kLibrary = {"火焰之地", "冰雪王国", "沙漠", "冰雪王国2", "bx"};

// From 0 forward "bx" hits 1; from 0 backward it goes round to 4; from -1 or 5 forward it takes
// the first match, 1; the count never depends on from.
const SearchCase kSearchCases[] = {
    {"from the start", kLibrary, "bx", 0, false, 1, 3},
    {"a match at `from` is found there", kLibrary, "bx", 3, false, 3, 3},
    {"forward round the end", kLibrary, "hy", 2, false, 0, 1},
    {"backward from the middle", kLibrary, "bx", 2, true, 1, 3},
    {"backward round the start", kLibrary, "bx", 0, true, 4, 3},
    {"from before the list: the first", kLibrary, "sm", -1, false, 2, 1},
    {"backward from before the list: the last", kLibrary, "bx", -1, true, 4, 3},
    {"from past the end: the first", kLibrary, "bx", 5, false, 1, 3},
    {"nothing matches", kLibrary, "zz", 0, false, -1, 0},
    {"an empty library", {}, "bx", 0, false, -1, 0},
    {"a library of one map, from itself", {"冰雪王国"}, "bx", 0, false, 0, 1},
    {"a library of one map, from past it", {"冰雪王国"}, "bx", 1, false, 0, 1},
    {"a library of one map, backward", {"冰雪王国"}, "bx", -1, true, 0, 1},
    {"names of digits only", {"1", "22", "2024"}, "2", 0, false, 1, 2},
};

TEST(MapQuery, SearchGoesRoundTheListAndCounts)
{
    for (const SearchCase& c : kSearchCases) {
        // A fresh index per case; the size check shows each add made exactly one entry.
        find::NameIndex index;
        for (const std::string& name : c.names) index.add(name.data(), name.size());
        ASSERT_EQ(static_cast<int>(c.names.size()), index.size()) << c.what;
        const find::Found found = index.search(find::Query(c.query), c.from, c.backward);
        EXPECT_EQ(c.index, found.index) << c.what;
        EXPECT_EQ(c.count, found.count) << c.what;
    }
}

TEST(MapQuery, AClearedIndexStartsAgain)
{
    find::NameIndex index;
    // Two GBK characters are 4 bytes.
    index.add("冰雪", 4);
    index.clear();
    EXPECT_EQ(0, index.size());
    index.add("沙漠", 4);
    // After clear the new name is entry 0 and the old one is gone, so "bx" finds nothing.
    EXPECT_EQ(0, index.search(find::Query("sm"), 0, false).index);
    EXPECT_EQ(-1, index.search(find::Query("bx"), 0, false).index);
}

TEST(MapQuery, QueriesAreEditedByWholeCharacters)
{
    struct Case {
        std::string text, withoutLast;
    } cases[] = {
        {"", ""}, {"a", ""}, {"ab", "a"}, {"a" + kShallow, "a"}, {kShallow + "\\", kShallow},
        {"冰雪", "冰"}, {"冰\x81", "冰"},
    };
    // A whole character is removed: both bytes of 淺 go even though its trail is a backslash byte,
    // a backslash after 淺 goes alone, and a lone lead byte at the end is dropped.
    for (const Case& c : cases) EXPECT_EQ(c.withoutLast, find::withoutLastCharacter(c.text)) << c.text;

    // At most the given number of bytes is kept, dropping a character the limit would split: "ab冰"
    // is 4 bytes, so 3 gives "ab", and a limit past the end keeps all.
    EXPECT_EQ("ab", find::cutToWholeCharacters("ab冰", 3)) << "the character would be cut";
    EXPECT_EQ("ab冰", find::cutToWholeCharacters("ab冰", 4));
    EXPECT_EQ("", find::cutToWholeCharacters(kShallow, 1));
    EXPECT_EQ("xyz", find::cutToWholeCharacters("xyz", 64));
}

}  // namespace
