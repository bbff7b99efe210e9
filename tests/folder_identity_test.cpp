// Folders known by their identity on the volume: every path that reaches
// a folder gives its identity, and no two folders share one, whatever
// their path texts.
#include <gtest/gtest.h>
#include <windows.h>

#include "common/folder_identity.h"
#include "support/files.h"
#include "support/unix_link.h"

using namespace testing_support;
using files::IdentityRead;

namespace {

files::Identity identityOf(const std::string& path)
{
    const IdentityRead read = files::readIdentity(path);
    EXPECT_EQ(IdentityRead::State::Known, read.state) << path << " error " << read.error;
    return read.identity;
}

std::string shortFormOf(const std::string& path)
{
    char buffer[MAX_PATH * 2] = {};
    const DWORD length = GetShortPathNameA(path.c_str(), buffer, sizeof(buffer));
    return length == 0 || length >= sizeof(buffer) ? std::string() : std::string(buffer);
}

std::string upperAscii(std::string path)
{
    for (char& c : path)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return path;
}

}  // namespace

TEST(FolderIdentity, EverySpellingOfAFolderIsOneAndTwoFoldersAreTwo)
{
    if (!canMakeUnixLinks()) GTEST_SKIP() << "needs Wine's Unix links";
    TempDir root("qmident");
    const std::string game = root / "流星";
    makeDir(game);
    makeDir(root / "流星2");
    makeDir(root / "elsewhere");
    ASSERT_TRUE(makeUnixLink(game, root / "elsewhere\\link"));
    MappedDrive drive(root.path());
    ASSERT_FALSE(drive.drive().empty());
    struct Row {
        const char* what;
        std::string path;
        bool same;
    };
    const Row rows[] = {
        {"a separator at the end", game + "\\", true},
        {"through the folder above", root / "elsewhere\\..\\流星", true},
        {"letters in another case", upperAscii(root.path()) + "\\流星", true},
        {"the literal form", "\\\\?\\" + game, true},
        {"its short name", shortFormOf(game), true},
        {"a link to it", root / "elsewhere\\link", true},
        {"a drive mapped to the folder above", drive.drive() + "\\流星", true},
        {"a folder named alike", root / "流星2", false},
        {"the folder above", root.path(), false},
        {"the link's own folder", root / "elsewhere", false},
    };
    const files::Identity expected = identityOf(game);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        if (row.path.empty()) continue;  // no short name here
        EXPECT_EQ(row.same, identityOf(row.path) == expected) << row.path;
    }
    removeUnixLink(root / "elsewhere\\link");
}

TEST(FolderIdentity, NothingThereIsMissingAndAFaultIsNotReadableNow)
{
    TempDir root("qmident");
    EXPECT_EQ(IdentityRead::State::Missing, files::readIdentity(root / "gone").state);
    EXPECT_EQ(IdentityRead::State::Missing, files::readIdentity(root / "gone\\deeper").state);
    files::setIdentityFault([](const wchar_t*) -> DWORD { return ERROR_ACCESS_DENIED; });
    const IdentityRead read = files::readIdentity(root.path());
    files::setIdentityFault(nullptr);
    EXPECT_EQ(IdentityRead::State::Unreadable, read.state);
    EXPECT_EQ(DWORD(ERROR_ACCESS_DENIED), read.error);
}

// Above a path are the folders above it as written and those above where
// it really is: through a link, both.
TEST(FolderIdentity, TheFoldersAboveAPathAreAboveItBothWays)
{
    if (!canMakeUnixLinks()) GTEST_SKIP() << "needs Wine's Unix links";
    TempDir root("qmident");
    makeDir(root / "real");
    makeDir(root / "real\\流星");
    makeDir(root / "library");
    makeDir(root / "beside");
    ASSERT_TRUE(makeUnixLink(root / "real\\流星", root / "library\\link"));
    const files::Lineage lineage = files::readLineage(root / "library\\link");
    ASSERT_EQ(IdentityRead::State::Known, lineage.self.state);
    EXPECT_EQ(identityOf(root / "real\\流星"), lineage.self.identity);
    EXPECT_TRUE(lineage.unreadable.empty()) << lineage.unreadable;
    EXPECT_TRUE(files::isAbove(identityOf(root / "library"), lineage)) << "as written";
    EXPECT_TRUE(files::isAbove(identityOf(root / "real"), lineage)) << "where it really is";
    EXPECT_TRUE(files::isAbove(identityOf(root.path()), lineage));
    EXPECT_TRUE(files::isAbove(identityOf("C:\\"), lineage));
    EXPECT_FALSE(files::isAbove(identityOf(root / "beside"), lineage));
    EXPECT_FALSE(files::isAbove(lineage.self.identity, lineage));
    removeUnixLink(root / "library\\link");
}

// The folders above a full path in every root form the system gives,
// nearest first; a root keeps its separator ("C:" alone would be the
// drive's current folder).
TEST(FolderIdentity, TheFoldersAboveAFullPathStopAtItsRoot)
{
    using Folders = std::vector<std::wstring>;
    const struct {
        const wchar_t* path;
        Folders above;
    } rows[] = {
        {L"C:\\games\\流星\\game.exe", {L"C:\\games\\流星", L"C:\\games", L"C:\\"}},
        {L"C:\\games\\", {L"C:\\"}},
        {L"C:\\", {}},
        {L"\\\\?\\C:\\a\\b", {L"\\\\?\\C:\\a", L"\\\\?\\C:\\"}},
        {L"\\\\server\\share\\a\\b", {L"\\\\server\\share\\a", L"\\\\server\\share\\"}},
        {L"\\\\?\\UNC\\server\\share\\a", {L"\\\\?\\UNC\\server\\share\\"}},
        {L"relative\\path", {}},
    };
    int index = 0;
    for (const auto& row : rows) EXPECT_EQ(row.above, files::foldersAbove(row.path)) << "row " << index++;
}

// Wine gives a folder that a mapped drive reaches the volume number 0 or
// the real volume's from one read to the next: 0 matches any volume, so
// the same folder is never taken for another; the index still decides.
TEST(FolderIdentity, AVolumeNumberOfZeroMatchesAnyVolume)
{
    const files::Identity real{0x43000000, 0x512444}, mapped{0, 0x512444};
    EXPECT_TRUE(real == mapped);
    EXPECT_TRUE(mapped == real);
    EXPECT_FALSE(real == (files::Identity{0x44000000, 0x512444})) << "two volumes, both known";
    EXPECT_FALSE(mapped == (files::Identity{0, 0x512445})) << "another folder";
}
