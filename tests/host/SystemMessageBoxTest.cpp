/*
 * Opens real message boxes and answers them from inside. A modal box blocks its caller until it
 * ends, so each test on a real box first queues a press with CallAfter and then calls messageBox;
 * the box's own event loop runs the queued call, which finds the dialog and sends it a button or
 * key event. If no box is up yet, the call queues itself again. The last test shows no box and
 * lets a callback answer instead.
 */
#include <vector>

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/toplevel.h>
#include <wx/uiaction.h>

#include "common/StateGuards.h"
#include "common/TestSupport.h"
#include "host/SystemMessageBox.h"

namespace {

// The modal box on screen, if any.
wxDialog* shownDialog()
{
    for (wxWindow* window : wxTopLevelWindows) {
        auto* dialog = dynamic_cast<wxDialog*>(window);
        // Other top-level windows may exist, so only a dialog running modally counts; one that is
        // hidden or modeless would not be the box waiting for an answer.
        if (dialog && dialog->IsModal()) {
            return dialog;
        }
    }
    return nullptr;
}

// Presses the button labelled label of the box once it is on screen.
void pressWhenShown(const wxString& label)
{
    // Returns at once and presses later, so the label is captured by copy. It must match a
    // button's text exactly: with no match nothing is pressed and the box stays open.
    wxTheApp->CallAfter([label] {
        wxDialog* dialog = shownDialog();
        if (!dialog) {
            pressWhenShown(label);
            return;
        }
        for (wxWindow* child : dialog->GetChildren()) {
            auto* button = dynamic_cast<wxButton*>(child);
            if (button && button->GetLabel() == label) {
                // The event goes straight to the button's handler, so no mouse or window focus is
                // needed. It carries the button's id, as a real click would.
                wxCommandEvent click(wxEVT_BUTTON, button->GetId());
                click.SetEventObject(button);
                button->GetEventHandler()->ProcessEvent(click);
                return;
            }
        }
    });
}

// Once the box is on screen: its buttons' texts into labels, then the
// button at the index pressed (the box ended with -1 when there is none).
void pressNthButtonWhenShown(size_t index, std::vector<wxString>& labels)
{
    // labels is held by reference and filled after this function has returned. That works because
    // the caller's vector lives on while messageBox blocks.
    wxTheApp->CallAfter([index, &labels] {
        wxDialog* dialog = shownDialog();
        if (!dialog) {
            pressNthButtonWhenShown(index, labels);
            return;
        }
        std::vector<wxButton*> buttons;
        for (wxWindow* child : dialog->GetChildren()) {
            if (auto* button = dynamic_cast<wxButton*>(child)) {
                buttons.push_back(button);
                labels.push_back(button->GetLabel());
            }
        }
        if (index >= buttons.size()) {
            // Without this a box with too few buttons would wait for ever; -1 ends it and lets the
            // test fail on the answer.
            dialog->EndModal(-1);
            return;
        }
        wxCommandEvent click(wxEVT_BUTTON, buttons[index]->GetId());
        click.SetEventObject(buttons[index]);
        buttons[index]->GetEventHandler()->ProcessEvent(click);
    });
}

void pressEscapeWhenShown()
{
    wxTheApp->CallAfter([] {
        wxDialog* dialog = shownDialog();
        if (!dialog) {
            pressEscapeWhenShown();
            return;
        }
        // Escape is sent as the key hook event a dialog sees before its children do, so it does
        // not matter which button has the focus.
        wxKeyEvent key(wxEVT_CHAR_HOOK);
        key.m_keyCode = WXK_ESCAPE;
        key.SetEventObject(dialog);
        dialog->GetEventHandler()->ProcessEvent(key);
    });
}

} // namespace

TEST(SystemMessageBox, TheRealBoxAnswersThePressedButton)
{
    testing_support::ensureGui();
    struct Case {
        unsigned style;
        const char* label;
        int answer;
    };
    const Case cases[] = {
        {host::kMbYesNoCancel | host::kMbIconQuestion, "No", host::kIdNo},
        {host::kMbAbortRetryIgnore | host::kMbIconError, "Retry", host::kIdRetry},
        {host::kMbOkCancel | host::kMbIconWarning, "OK", host::kIdOk},
    };
    for (const Case& c : cases) {
        // Queued before the box opens, since the next call does not return until a button is
        // pressed.
        pressWhenShown(c.label);
        EXPECT_EQ(host::messageBox("Save the changes to the plan?", "Question", c.style | host::kMbTaskModal),
                  c.answer)
            << c.label;
    }
}

TEST(SystemMessageBox, ButtonsTakeTheirOwnTextsAndKeepTheirAnswers)
{
    testing_support::ensureGui();
    std::vector<wxString> labels;
    // Index 1 is the second button. Its text is replaced, yet the answer is still Cancel, so
    // answers follow the button's place in the set and not its label.
    pressNthButtonWhenShown(1, labels);
    EXPECT_EQ(host::messageBox("Keep it?", "Question", host::kMbOkCancel | host::kMbTaskModal,
                               {"Unlock width", "Retain width"}),
              host::kIdCancel);
    EXPECT_EQ(labels, (std::vector<wxString>{"Unlock width", "Retain width"}));
    // A missing text keeps the standard one.
    labels.clear();
    pressNthButtonWhenShown(0, labels);
    EXPECT_EQ(host::messageBox("Keep it?", "Question", host::kMbOkCancel | host::kMbTaskModal, {"Unlock width"}),
              host::kIdOk);
    EXPECT_EQ(labels, (std::vector<wxString>{"Unlock width", "Cancel"}));
}

TEST(SystemMessageBox, EscapeAnswersCancelWhereTheSetHasOne)
{
    testing_support::ensureGui();
    pressEscapeWhenShown();
    EXPECT_EQ(host::messageBox("Continue?", "Question", host::kMbYesNoCancel), host::kIdCancel);
    pressEscapeWhenShown();
    // This set has no Cancel, so Escape gives the answer of its single button.
    EXPECT_EQ(host::messageBox("Done.", "Information", host::kMbOk), host::kIdOk);
}

TEST(SystemMessageBox, AnAnswererStandsInForThePerson)
{
    std::vector<host::MessageBoxRequest> seen;
    {
        // No GUI is started here, because the answerer replies before any box is needed. seen is
        // declared outside the block, as the callback writes to it by reference.
        testing_support::HookGuard answerer(host::setMessageBoxAnswerer,
                                            [&seen](const host::MessageBoxRequest& request) {
                                                seen.push_back(request);
                                                return host::kIdRetry;
                                            });
        EXPECT_EQ(host::messageBox("text", "Warning", host::kMbRetryCancel), host::kIdRetry);
    }
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].caption, "Warning");
    // The default is the first button of the set.
    EXPECT_EQ(host::defaultAnswer(host::kMbYesNo), host::kIdYes);
    EXPECT_EQ(host::defaultAnswer(host::kMbAbortRetryIgnore), host::kIdAbort);
}
