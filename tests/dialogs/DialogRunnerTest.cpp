// Modal dialogs run through the dialog runner; message dialogs of a string
// entry fall back on the system message box.
#include <string>
#include <vector>

#include <gtest/gtest.h>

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
    const DialogRunner previousRunner = setDialogRunner({});
    std::vector<host::MessageBoxRequest> shown;
    int answer = host::kIdCancel;
    const host::MessageBoxAnswerer previous = host::setMessageBoxAnswerer([&](const host::MessageBoxRequest& r) {
        shown.push_back(r);
        return answer;
    });
    EXPECT_EQ(stringMessageDialog(nullptr, 3006), 2);
    answer = host::kIdOk;
    EXPECT_EQ(stringMessageDialog(nullptr, 3006), 1);
    host::setMessageBoxAnswerer(previous);
    setDialogRunner(previousRunner);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].caption, "OK to Delete Object?");
    EXPECT_EQ(shown[0].text, "Press OK to delete the selected object.");
    EXPECT_EQ(shown[0].style & host::kMbButtonMask, host::kMbOkCancel);
}

TEST(DialogRunner, AnObjectDialogWithoutARunnerChangesNothing)
{
    const DialogRunner previousRunner = setDialogRunner({});
    attributesDlg dialog({}, false, nullptr, nullptr, 262, -1, -1);
    EXPECT_EQ(dialog.doModal(), 0);
    setDialogRunner(previousRunner);
}

} // namespace
