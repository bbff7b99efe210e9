/*
 * Checks how the main window keeps the game folder and map folder in an INI file: when the window
 * is created, both keys of one section are read, shown in the two edit boxes, used as the current
 * folders and written back, and every later edit writes through at once. The tests drive the
 * window through the fixture's create() and real edit-box messages. They then compare the file's
 * raw bytes and what GetPrivateProfileStringA reads from it. A separate test checks how
 * app::settingsPath() joins the executable's folder and the file name.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "app/process_state.h"
#include "app/settings.h"
#include "support/files.h"
#include "support/main_window_fixture.h"
#include "ui/commands/folder_settings.h"
#include "ui/controls/edit_box.h"

using namespace testing_support;
using ui::Role;

namespace {
// The file as the system writes it: GBK names, CR LF lines.
std::string section(const std::string& game, const std::string& maps)
{
    // Builds the exact bytes expected on disk, so a comparison with iniBytes() also checks the key
    // order, the CR LF line ends and that nothing else was written.
    return "[目录]\r\n目录=" + game + "\r\n地图=" + maps + "\r\n";
}
}  // namespace

class SettingsTest : public MainWindowFixture {
protected:
    std::string ini() const { return run / "DTconfig.ini"; }
    std::string iniBytes() const { return readFile(ini()); }
    std::string value(const char* key) const
    {
        // The buffer is larger than any value the tests write, so a cut seen through value() comes
        // from the program and not from this buffer; "<missing>" tells an absent key apart from an
        // empty one.
        char buffer[20000] = {};
        GetPrivateProfileStringA("目录", key, "<missing>", buffer, sizeof(buffer), ini().c_str());
        return buffer;
    }
};

TEST_F(SettingsTest, FirstStartWritesBothKeysEmpty)
{
    // The fixture starts without a settings file, so whatever create() leaves behind was written
    // by the window itself.
    ASSERT_FALSE(exists(ini()));
    ASSERT_TRUE(create());
    // Both keys are present with empty values, game key first, in one section.
    EXPECT_EQ(section("", ""), iniBytes());
    // The key constants are compared byte for byte, so a change of source encoding shows up here.
    EXPECT_EQ("\xC4\xBF\xC2\xBC", std::string(app::kGameDirKey));
    EXPECT_EQ("\xB5\xD8\xCD\xBC", std::string(app::kMapDirKey));
    EXPECT_EQ("", ui::editText(Role::gameDirEdit));
    EXPECT_EQ("", ui::editText(Role::mapDirEdit));
    EXPECT_EQ("", ui::gameDir);
    EXPECT_EQ("", ui::mapDir);
}

TEST_F(SettingsTest, RestoresBothFoldersAndRewritesThem)
{
    // A trailing backslash on one value and none on the other show that values pass through
    // unchanged in both directions.
    writeFile(ini(), section("C:\\流星", "D:\\地图库\\"));
    ASSERT_TRUE(create());
    EXPECT_EQ("C:\\流星", ui::editText(Role::gameDirEdit));
    EXPECT_EQ("D:\\地图库\\", ui::editText(Role::mapDirEdit));
    EXPECT_EQ("C:\\流星", ui::gameDir);
    EXPECT_EQ("D:\\地图库\\", ui::mapDir) << "no separator is added or removed";
    // Restoring also rewrites the file, and the result is byte for byte what was read.
    EXPECT_EQ(section("C:\\流星", "D:\\地图库\\"), iniBytes());
}

TEST_F(SettingsTest, AMissingKeyIsCreatedAndEverythingElseKept)
{
    // The file holds another section and an extra key, and it lacks the game key; only that key
    // may be added.
    writeFile(ini(), "[其他]\r\nkey=value\r\n[目录]\r\n地图=D:\\maps\r\nextra=1\r\n");
    ASSERT_TRUE(create());
    EXPECT_EQ("", value("目录")) << "created, empty";
    EXPECT_EQ("D:\\maps", value("地图"));
    EXPECT_EQ("1", value("extra"));
    char other[64] = {};
    GetPrivateProfileStringA("其他", "key", "", other, sizeof(other), ini().c_str());
    EXPECT_STREQ("value", other);
    EXPECT_EQ("", ui::gameDir);
    EXPECT_EQ("D:\\maps", ui::mapDir);
}

TEST_F(SettingsTest, ALongValueIsCutTo10239BytesAndWrittenBack)
{
    // A 12000-byte value is read back as its first 10239 bytes, and that cut value is what the box
    // shows, what is in use and what is written back.
    writeFile(ini(), section(std::string(12000, 'g'), "m"));
    ASSERT_TRUE(create());
    EXPECT_EQ(std::string(10239, 'g'), ui::editText(Role::gameDirEdit));
    EXPECT_EQ(std::string(10239, 'g'), value("目录"));
    EXPECT_EQ(std::string(10239, 'g'), ui::gameDir);
}

TEST_F(SettingsTest, EveryKeystrokeIsWrittenThroughAndTakesEffect)
{
    ASSERT_TRUE(create());
    HWND edit = ctl(Role::gameDirEdit);
    SetFocus(edit);
    const std::string path = "E:\\game";
    std::string typed;
    // Each WM_CHAR changes the box, and after every single character the file and the folder in
    // use must already hold the text typed so far.
    for (char c : path) {
        SendMessageA(edit, WM_CHAR, static_cast<unsigned char>(c), 1);
        typed += c;
        EXPECT_EQ(typed, value("目录")) << "after typing " << typed;
        EXPECT_EQ(typed, ui::gameDir) << "a typed folder is the one in use";
    }
    EXPECT_EQ(section(path, ""), iniBytes());
}

TEST_F(SettingsTest, ClearingABoxMeansNoFolder)
{
    writeFile(ini(), section("C:\\g", "D:\\m"));
    ASSERT_TRUE(create());
    HWND edit = ctl(Role::mapDirEdit);
    // Selecting everything and clearing it goes through the same change path as typing, leaving
    // both the key and the folder empty.
    SendMessageA(edit, EM_SETSEL, 0, -1);
    SendMessageA(edit, WM_CLEAR, 0, 0);
    EXPECT_EQ("", value("地图"));
    EXPECT_EQ("", ui::mapDir);
    EXPECT_EQ(section("C:\\g", ""), iniBytes());
}

TEST_F(SettingsTest, SettingTheSameTextWritesAgain)
{
    ASSERT_TRUE(create());
    ui::setEditText(Role::mapDirEdit, "D:\\m");
    // Deleting the file between two identical sets shows that the second set writes anyway and
    // does not skip an unchanged value.
    DeleteFileA(ini().c_str());
    ui::setEditText(Role::mapDirEdit, "D:\\m");
    EXPECT_EQ("D:\\m", value("地图")) << "rewritten although unchanged";
}

TEST(SettingsPath, HasExactlyOneSeparator)
{
    struct Case { const char* exeDir; const char* path; };
    // Neither folder ends in a backslash, a drive root included; each must get exactly one before
    // the file name.
    for (Case c : {Case{"C:", "C:\\DTconfig.ini"}, Case{"C:\\Games\\淺", "C:\\Games\\淺\\DTconfig.ini"}}) {
        app::exeDir = c.exeDir;
        EXPECT_EQ(c.path, app::settingsPath());
    }
}
