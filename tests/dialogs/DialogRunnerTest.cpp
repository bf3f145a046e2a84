// Modal dialogs run through the dialog runner; message dialogs of a string
// entry fall back on the system message box.
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/StateGuards.h"
#include "dialogs/DialogRunner.h"
#include "dialogs/StringMessageDialog.h"
#include "dialogs/attributesDlg.h"
#include "error/MessagingSystem.h"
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
    // Suppressed: 0, and neither the runner nor the box is asked.
    {
        testing_support::HookGuard noRunner(setDialogRunner, {});
        int asked = 0;
        testing_support::HookGuard answerer(host::setMessageBoxAnswerer, [&](const host::MessageBoxRequest&) {
            ++asked;
            return host::kIdOk;
        });
        error::implementation::SpecificMessageSuppressor suppressed(3006);
        EXPECT_EQ(stringMessageDialog(nullptr, 3006), 0);
        EXPECT_EQ(asked, 0);
        EXPECT_EQ(stringMessageDialog(nullptr, 3009), 1) << "another message is still shown";
        EXPECT_EQ(asked, 1);
    }
    {
        int asked = 0;
        testing_support::HookGuard runner(setDialogRunner, [&](const DialogRequest&) {
            ++asked;
            return 1;
        });
        error::implementation::SpecificMessageSuppressor suppressed(3006);
        EXPECT_EQ(stringMessageDialog(nullptr, 3006), 0);
        EXPECT_EQ(asked, 0);
    }
    EXPECT_EQ(shown[0].text, "Press OK to delete the selected object.");
    EXPECT_EQ(shown[0].style & host::kMbButtonMask, host::kMbOkCancel);
    // The box's buttons read as the entry names them.
    EXPECT_EQ(shown[0].labels, (std::vector<std::string>{"OK", "Don't Delete"}));
}

TEST(DialogRunner, TheLockedTreadWidthQuestionOffersToUnlockOrRetainTheWidth)
{
    testing_support::HookGuard noRunner(setDialogRunner, {});
    std::vector<host::MessageBoxRequest> shown;
    testing_support::HookGuard answerer(host::setMessageBoxAnswerer, [&](const host::MessageBoxRequest& r) {
        shown.push_back(r);
        return host::kIdCancel;
    });
    EXPECT_EQ(stringMessageDialog(nullptr, 3007), 2) << "the second button retains the width";
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].caption, "Locked tread width may change");
    EXPECT_EQ(shown[0].labels, (std::vector<std::string>{"Unlock width", "Retain width"}));
    EXPECT_NE(shown[0].text.find("If you retain the tread width, this section's length will be changed."),
              std::string::npos)
        << shown[0].text;
}

TEST(DialogRunner, ASuppressedQuestionWithACheckBoxAnswersZeroUnasked)
{
    // 8717 is the question with a check box; 3006 another message entry.
    struct Case {
        int suppressedCode; // 0: none
        int32_t pressed;    // what the user answers when asked
        bool leaveChecked;  // the box as the user leaves it
        int32_t expected;
        bool asked;
        bool checkedAfter;
    };
    const Case cases[] = {
        {0, 1, false, 1, true, false},
        {0, 2, true, 2, true, true},
        {8717, 1, false, 0, false, true},
        {8717, 2, false, 0, false, true},
        {3006, 2, false, 2, true, false},
    };
    for (const Case& c : cases) {
        std::vector<DialogRequest> asked;
        testing_support::HookGuard runner(setDialogRunner, [&](const DialogRequest& request) {
            asked.push_back(request);
            *request.checkState = c.leaveChecked;
            return c.pressed;
        });
        std::optional<error::implementation::SpecificMessageSuppressor> suppressor;
        if (c.suppressedCode != 0) {
            suppressor.emplace(c.suppressedCode);
        }
        bool checked = true;
        EXPECT_EQ(askWithCheckBox(nullptr, 8717, checked), c.expected) << c.suppressedCode << " " << c.pressed;
        EXPECT_EQ(asked.size(), c.asked ? 1u : 0u) << c.suppressedCode;
        EXPECT_EQ(checked, c.checkedAfter) << c.suppressedCode << " " << c.pressed;
    }
    // The suppression ends with its suppressor: the question is asked again.
    std::vector<DialogRequest> asked;
    testing_support::HookGuard runner(setDialogRunner, [&](const DialogRequest& request) {
        asked.push_back(request);
        return 1;
    });
    bool checked = false;
    EXPECT_EQ(askWithCheckBox(nullptr, 8717, checked), 1);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].checkLabel, "Perform this check in the future");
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
