// A main window with a map library and a game folder in scratch folders,
// and the list read from that library.
#pragma once

#include <string>

#include "app/process_state.h"
#include "support/main_window_fixture.h"
#include "ui/commands/folder_settings.h"
#include "ui/list/map_library.h"
#include "ui/list/map_list.h"

class MapFixture : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        ASSERT_TRUE(create());
        ui::mapDir = library.path();
        ui::gameDir = game.path();
    }

    // A map folder in the library with the given files ("sub\\f.txt" makes
    // the sub-folder too); each file holds its own name.
    std::string makeMap(const std::string& name, std::initializer_list<std::string> files = {})
    {
        const std::string folder = library / name;
        testing_support::makeDir(folder);
        for (const std::string& file : files) {
            const std::size_t slash = file.rfind('\\');
            if (slash != std::string::npos) testing_support::makeDir(folder + "\\" + file.substr(0, slash));
            testing_support::writeFile(folder + "\\" + file, file);
        }
        return folder;
    }

    // Re-reads the library and selects the entry `name` (false if missing).
    bool listAndSelect(const std::string& name)
    {
        ui::refreshMapList();
        for (int i = 0; i < ui::maplist::count(); ++i) {
            if (ui::maplist::text(i) == name) {
                ui::maplist::select(i);
                return true;
            }
        }
        return false;
    }

    // Leaves the list holding just `entry` (selected), or nothing when
    // `entry` is null, as read from the library or, with `fromLibrary`
    // false, from no library at all.
    void showOnly(bool fromLibrary, const char* entry)
    {
        ui::mapDir = fromLibrary ? library.path() : std::string();
        ui::refreshMapList();
        ui::maplist::clear();
        if (entry) {
            ui::maplist::add(entry);
            ui::maplist::select(0);
        }
    }

    testing_support::TempDir library{"qmlib"};
    testing_support::TempDir game{"qmgame"};
};
