// Modal dialogs run through the dialog runner; message dialogs of a string
// entry fall back on the system message box.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/StateGuards.h"
#include "dialogs/DialogRunner.h"
#include "dialogs/StringMessageDialog.h"
#include "dialogs/attributesDlg.h"
#include "host/SystemMessageBox.h"

namespace {

TEST(DialogRunner, EntriesSplitAtPercentSigns)
{
    EXPECT_EQ(splitDialogStrings("Title%Text%OK%Don't Delete%"),
              (std::vector<std::string>{"Title", "Text", "OK", "Don't Delete"}));
    EXPECT_EQ(splitDialogStrings("a%%b"), (std::vector<std::string>{"a", "", "b"}));
    EXPECT_TRUE(splitDialogStrings("").empty());
}

TEST(DialogRunner, WithoutARunnerTheMessageBoxAnswers)
{
    std::vector<host::MessageBoxRequest> shown;
    {
        testing_support::HookGuard noRunner(setDialogRunner, {});
        int answer = host::kIdCancel;
        testing_support::HookGuard answerer(host::setMessageBoxAnswerer, [&](const host::MessageBoxRequest& r) {
            shown.push_back(r);
            return answer;
        });
        EXPECT_EQ(stringMessageDialog(nullptr, 3006), 2);
        answer = host::kIdOk;
        EXPECT_EQ(stringMessageDialog(nullptr, 3006), 1);
    }
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].caption, "OK to Delete Object?");
    EXPECT_EQ(shown[0].text, "Press OK to delete the selected object.");
    EXPECT_EQ(shown[0].style & host::kMbButtonMask, host::kMbOkCancel);
}

TEST(DialogRunner, AnObjectDialogWithoutARunnerOrPagesChangesNothing)
{
    testing_support::HookGuard noRunner(setDialogRunner, {});
    // Nothing selected: no page for the mask, and the sheet is refused.
    attributesDlg dialog({}, false, nullptr, nullptr, 262, -1, -1);
    EXPECT_LT(dialog.doModal(), 0);
    EXPECT_FALSE(dialog.IsShown());
}

} // namespace
