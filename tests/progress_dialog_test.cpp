// The progress dialog over an unpack appears only for work that needs it:
// starting and stopping it costs more than a small unpack takes.
#include <gtest/gtest.h>
#include <windows.h>
#include <ole2.h>

#include <cstdint>

#include "support/dialogs.h"
#include "ui/boxes/progress_dialog.h"

using namespace testing_support;

TEST(ProgressDialog, ShowsOnlyForWorkThatNeedsIt)
{
    ASSERT_TRUE(SUCCEEDED(OleInitialize(nullptr)));
    {
        constexpr std::uint64_t kAtOnce = 1u << 20;
        ui::ProgressDialog dialog("正在解压地图", "正在把小.zip解压为地图“小”", kAtOnce);
        // Starting the shell's dialog returns once its window is made, so
        // no window here means none was started.
        EXPECT_TRUE(dialog.update(0, 20000));
        EXPECT_TRUE(dialog.update(20000, 20000));
        EXPECT_FALSE(anyOwnDialog()) << "a small piece of work shows nothing";

        EXPECT_TRUE(dialog.update(0, kAtOnce));
        EXPECT_TRUE(anyOwnDialog()) << "work of the given size shows the dialog at once";
        EXPECT_TRUE(dialog.update(kAtOnce, kAtOnce));
    }
    OleUninitialize();
}
