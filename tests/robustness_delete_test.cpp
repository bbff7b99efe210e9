// Deleting a map whose contents cannot all go: what can go goes, the rest
// stays, nothing outside the map is touched, and the list still shows it.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "common/non_copyable.h"
#include "support/dialogs.h"
#include "support/files.h"
#include "support/map_fixture.h"
#include "ui/commands/map_commands.h"

using namespace testing_support;
using namespace ui;

namespace {

// Holds a file or folder open without sharing, as a running game would.
class OpenedWithoutSharing : NonCopyable {
public:
    // Share mode 0 makes every other open of the path fail while this handle lives, and
    // FILE_FLAG_BACKUP_SEMANTICS lets the same call open a folder; an empty path fails to open and
    // leaves the handle invalid.
    explicit OpenedWithoutSharing(const std::string& path)
        : handle_(CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS,
                              nullptr))
    {
    }
    ~OpenedWithoutSharing()
    {
        // Only a handle that was actually opened is closed.
        if (valid()) CloseHandle(handle_);
    }
    bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }

private:
    HANDLE handle_;
};

}  // namespace

class StubbornMapTest : public MapFixture {};

TEST_F(StubbornMapTest, WhatCannotGoStaysAndNothingOutsideTheMapIsTouched)
{
    enum class Hold { open, readOnly };
    struct Row {
        const char* what;
        const char* kept;  // relative to the map
        Hold hold;
        bool folder;
    };
    // The rows put what stays at depths zero, one and two, as files and as a folder, and hold it
    // either open or read-only.
    const Row rows[] = {
        {"a file in use", "busy.dat", Hold::open, false},
        {"a file in use in a sub-folder", "sub\\busy.dat", Hold::open, false},
        {"a read-only file", "locked.dat", Hold::readOnly, false},
        {"a read-only file in a sub-folder", "sub\\deeper\\locked.dat", Hold::readOnly, false},
        {"a folder in use", "held", Hold::open, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Both maps are rebuilt on each pass because the end of the loop removes them.
        const std::string map = makeMap("m1", {"a.txt", "sub\\b.txt", "sub\\deeper\\c.txt", "z.txt"});
        makeMap("m2", {"a.txt", "sub\\b.txt"});
        // This file sits in the library under the map's own name, so a delete that matched on the
        // name would wrongly reach it.
        writeFile(library / "m1.txt", "beside the maps");
        const std::string kept = map + "\\" + row.kept;
        if (row.folder) {
            makeDir(kept);
        } else {
            writeFile(kept, "precious");
        }
        // The read-only attribute alone is what must stop this file's removal.
        if (row.hold == Hold::readOnly) SetFileAttributesA(kept.c_str(), FILE_ATTRIBUTE_READONLY);
        {
            // Read-only rows pass an empty path, so no handle is held for them; the scope closes
            // the handle before the checks and cleanup below.
            OpenedWithoutSharing holder(row.hold == Hold::open ? kept : std::string());
            ASSERT_EQ(row.hold == Hold::open, holder.valid());
            ASSERT_TRUE(listAndSelect("m1"));
            // The confirmation is answered yes; any further dialog shows up in the count checked
            // below.
            DialogWatcher watcher({IDYES, IDOK});
            deleteSelectedMap();
            const auto& seen = watcher.finish();
            ASSERT_EQ(1u, seen.size()) << "the question only: a partial delete is no success";
            EXPECT_EQ("是否删除m1？", seen[0].text);
        }
        EXPECT_TRUE(exists(kept));
        if (!row.folder) {
            EXPECT_EQ("precious", readFile(kept));
        }
        // The delete must leave the read-only attribute set, not clear it to get the file removed.
        EXPECT_EQ(row.hold == Hold::readOnly ? DWORD(FILE_ATTRIBUTE_READONLY) : 0u,
                  GetFileAttributesA(kept.c_str()) & FILE_ATTRIBUTE_READONLY);
        for (const char* gone : {"a.txt", "z.txt", "sub\\b.txt", "sub\\deeper\\c.txt"})
            EXPECT_FALSE(exists(map + "\\" + gone)) << gone;
        // For "busy.dat" there is no backslash, so "sub" must be gone, while "sub\\busy.dat" keeps
        // "sub" in place.
        EXPECT_EQ(std::string(row.kept).find('\\') != std::string::npos, exists(map + "\\sub"))
            << "only folders on the way to what stays remain";
        EXPECT_EQ("a.txt", readFile(library / "m2\\a.txt"));
        EXPECT_EQ("sub\\b.txt", readFile(library / "m2\\sub\\b.txt"));
        EXPECT_EQ("beside the maps", readFile(library / "m1.txt"));
        EXPECT_EQ(2, maplist::count()) << "the list was read again";
        EXPECT_TRUE(listAndSelect("m1")) << "and still shows the map";
        EXPECT_TRUE(listAndSelect("m2"));

        // The attribute is cleared first so that removeTree can delete a read-only file.
        SetFileAttributesA(kept.c_str(), FILE_ATTRIBUTE_NORMAL);
        removeTree(map);
        removeTree(library / "m2");
    }
}
