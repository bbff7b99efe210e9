// deleteFolderTree on real folders.
#include <gtest/gtest.h>
#include <windows.h>

#include "common/folder_tree.h"
#include "support/files.h"
#include "support/unix_link.h"

using namespace testing_support;
using files::deleteFolderTree;

TEST(DeleteFolderTree, NeverTouchesADriveOrADriveRoot)
{
    if (!canMakeUnixLinks()) GTEST_SKIP() << "needs Wine's drive links";
    TempDir root("qmdrive");
    writeFile(root / "canary.txt", "x");
    makeDir(root / "sub");
    writeFile(root / "sub\\canary.txt", "x");
    // Maps a drive letter onto the scratch folder, so the drive's root is that folder and the
    // canary files show whether anything there was deleted.
    MappedDrive scratch(root.path());
    ASSERT_FALSE(scratch.drive().empty()) << "a drive letter for the scratch folder";
    const std::string d = scratch.drive();
    ASSERT_TRUE(exists(d + "\\canary.txt"));
    // Makes the drive root the current folder, so relative forms such as ".", "\" and "sub\.."
    // also resolve to that root.
    CurrentFolder current(d + "\\");
    const std::string paths[] = {
        d, d + "\\", "  " + d, "   " + d + "\\", d + "/", d + "\\\\", "", "    ",
        // With the current folder at that root, these name it as well.
        "\\", "/", ".", "  .", d + ".", "\\..", "sub\\..",
    };
    for (const std::string& path : paths) {
        EXPECT_FALSE(deleteFolderTree(path)) << "'" << path << "'";
        EXPECT_TRUE(exists(root / "canary.txt")) << "'" << path << "'";
        EXPECT_TRUE(exists(root / "sub\\canary.txt")) << "'" << path << "'";
    }
}

TEST(DeleteFolderTree, RemovesAFolderWithEverythingInIt)
{
    TempDir base("qmtree");
    const std::string map = base / "map";
    makeDir(map);
    makeDir(map + "\\a");
    makeDir(map + "\\a\\b");
    writeFile(map + "\\a\\b\\deep.txt", "x");
    writeFile(map + "\\top.txt", "x");
    makeDir(map + "\\淺");
    writeFile(map + "\\淺\\f.txt", "x");
    writeFile(map + "\\hidden.txt", "x");
    SetFileAttributesA((map + "\\hidden.txt").c_str(), FILE_ATTRIBUTE_HIDDEN);
    // The hidden file goes along with everything else, and the leading spaces do not stop the path
    // from being found.
    EXPECT_TRUE(deleteFolderTree("  " + map)) << "leading spaces are skipped";
    EXPECT_FALSE(exists(map));
    // Only the named folder is removed; the folder holding it remains.
    EXPECT_TRUE(exists(base.path()));
}

TEST(DeleteFolderTree, WhatCannotGoKeepsTheFolder)
{
    struct Row {
        const char* what;
        const char* name;
        DWORD attributes;
    };
    // Each row is an entry deleteFolderTree leaves in place, which makes the whole call return
    // false.
    const Row rows[] = {
        {"a dot file", ".keep", FILE_ATTRIBUTE_NORMAL},
        {"a dot folder", ".git", FILE_ATTRIBUTE_DIRECTORY},
        {"a read-only file", "locked.txt", FILE_ATTRIBUTE_READONLY},
    };
    for (const Row& row : rows) {
        TempDir base("qmtree");
        const std::string map = base / "map";
        makeDir(map);
        writeFile(map + "\\other.txt", "x");
        const std::string kept = map + "\\" + row.name;
        if (row.attributes & FILE_ATTRIBUTE_DIRECTORY) makeDir(kept);
        else writeFile(kept, "x");
        // The directory bit is masked off here because it only chose between makeDir and
        // writeFile.
        SetFileAttributesA(kept.c_str(), row.attributes & ~FILE_ATTRIBUTE_DIRECTORY);
        EXPECT_FALSE(deleteFolderTree(map)) << row.what;
        EXPECT_TRUE(exists(kept)) << row.what;
        // Other entries are still deleted, so the call carries on past what it keeps.
        EXPECT_FALSE(exists(map + "\\other.txt")) << row.what;
        // The read-only bit is not cleared in order to force the deletion.
        EXPECT_EQ(row.attributes & FILE_ATTRIBUTE_READONLY,
                  GetFileAttributesA(kept.c_str()) & FILE_ATTRIBUTE_READONLY)
            << row.what << ": attributes are left alone";
        // Clears the read-only bit again before base goes out of scope.
        SetFileAttributesA(kept.c_str(), FILE_ATTRIBUTE_NORMAL);
    }
}

TEST(DeleteFolderTree, ALinkIsRemovedAtMostAndNeverFollowed)
{
    if (!canMakeUnixLinks()) GTEST_SKIP() << "needs Wine's Unix links";
    TempDir outside("qmoutside");
    makeDir(outside / "target");
    writeFile(outside / "target\\keep.txt", "must survive");
    TempDir base("qmtree");
    // The folder to delete is itself a link.
    const std::string linkMap = base / "linked";
    ASSERT_TRUE(makeUnixLink(outside / "target", linkMap));
    // Either outcome is allowed: the link is left alone or only the link itself goes. The target's
    // contents must survive either way.
    const bool removed = deleteFolderTree(linkMap);
    EXPECT_EQ("must survive", readFile(outside / "target\\keep.txt"));
    // The result must match what happened: true only if the link is gone.
    EXPECT_EQ(removed, !exists(linkMap));
    if (exists(linkMap)) removeUnixLink(linkMap);
}

TEST(DeleteFolderTree, NothingThereIsNothingRemoved)
{
    TempDir base("qmtree");
    // A missing folder, or one under a missing parent, returns false.
    EXPECT_FALSE(deleteFolderTree(base / "gone"));
    EXPECT_FALSE(deleteFolderTree(base / "gone\\deeper"));
    EXPECT_TRUE(exists(base.path()));
}
