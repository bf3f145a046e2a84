// The prompt and the angle style dialog on screen (under Xvfb), driven with
// keys and clicks.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <wx/frame.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include "app/coreWindowDeprecated.h"
#include "common/StateGuards.h"
#include "common/TestSupport.h"
#include "dialogs/DialogDriving.h"
#include "dialogs/DialogRunner.h"
#include "dialogs/SmallDialogs.h"
#include "dialogs/messageDlg.h"
#include "app/HelpManager.h"
#include "error/MessagingSystem.h"
#include "foundation/DisplayStyles.h"
#include "foundation/LengthFormatting.h"
#include "foundation/Units.h"
#include "shell/TovelView.h"

namespace {

using testing_support::HookGuard;
using dialog_driving::clickOn;
using dialog_driving::settle;
using testing_support::pumpEventsUntil;

constexpr int kTitleId = 2600;
constexpr int kLabelId = 2216;

// The dialog that is up, found among the top windows.
modalDialog* shownDialog()
{
    // A window counts only when it is visible on screen and already modal, so the action cannot
    // start on a dialog that is still being set up. Plain frames such as the test's owner fail the
    // cast and are passed over.
    for (wxWindow* window : wxTopLevelWindows) {
        auto* dialog = dynamic_cast<modalDialog*>(window);
        if (dialog != nullptr && dialog->IsShownOnScreen() && dialog->IsModal()) {
            return dialog;
        }
    }
    return nullptr;
}

// Runs the action on the dialog once one is up.
class WhenShown {
public:
    // The functions under test block in a modal loop until the dialog closes, so the action has to
    // be armed before the call. The timer event is then handled by that loop, and the action runs
    // from inside it. The object must stay alive until the call returns, as the action refers to
    // the test's locals.
    explicit WhenShown(std::function<void(modalDialog&)> action) : mAction(std::move(action))
    {
        mTimer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
            modalDialog* dialog = shownDialog();
            if (dialog == nullptr) {
                // The timer fires once per start, so the wait goes on only by starting it again
                // here. After the action has run it is not started again, which limits the action
                // to one dialog per object.
                mTimer.StartOnce(5);
                return;
            }
            mAction(*dialog);
        });
        mTimer.StartOnce(5);
    }
    // If no dialog came up the timer is still waiting; stopping it keeps the action from running
    // on a later dialog.
    ~WhenShown() { mTimer.Stop(); }

private:
    std::function<void(modalDialog&)> mAction;
    wxTimer mTimer;
};

class SmallDialogTest : public testing::Test {
protected:
    void SetUp() override
    {
        testing_support::ensureGui();
        mFrame = new wxFrame(nullptr, wxID_ANY, "Owner", wxPoint(40, 40), wxSize(300, 200));
        mFrame->Show();
        mOwner = std::make_unique<coreWindowDeprecated>(mFrame);
    }
    void TearDown() override
    {
        // The wrapper was made on the frame, so it goes first. Destroy() on a frame only queues
        // the deletion, which is why events are let through afterwards.
        mOwner.reset();
        mFrame->Destroy();
        settle(20);
    }

    // The runner handed over is empty: these tests need the dialogs themselves to come up, not a
    // hook that answers in their place.
    HookGuard<DialogRunner> mNoRunner{setDialogRunner, {}};
    wxFrame* mFrame = nullptr;
    std::unique_ptr<coreWindowDeprecated> mOwner;
    TovelView mView;
};

TEST_F(SmallDialogTest, APromptTakesTheTypedTextOnOKAndKeepsALongTextWholeOnCancel)
{
    // Longer than the 255 characters the field holds. After Cancel the caller's string must still
    // have all 300, which shows that the shortened copy in the field was not written back.
    const std::string longText(300, 'w');
    struct Case {
        bool ok;
        const char* typed;
    };
    for (const Case c : {Case{false, "short"}, Case{true, "New Layer"}}) {
        SCOPED_TRACE(c.ok ? "OK" : "Cancel");
        std::string text = longText;
        size_t shownLength = 0;
        std::string caption;
        wxUIActionSimulator user;
        WhenShown drive([&](modalDialog& dialog) {
            auto* field = dynamic_cast<wxTextCtrl*>(dialog.getItemHandle(101));
            ASSERT_NE(field, nullptr);
            shownLength = field->GetValue().size();
            caption = dialog.GetTitle().utf8_string();
            clickOn(user, field);
            // Without the selection the typed characters would be added to the 255 already there
            // instead of replacing them.
            field->SelectAll();
            user.Text(c.typed);
            settle();
            clickOn(user, dialog.FindWindow(c.ok ? IDOK : IDCANCEL));
        });
        EXPECT_EQ(runPromptDialogString(&mView, mOwner.get(), kTitleId, kLabelId, text), c.ok);
        EXPECT_EQ(shownLength, 255u);
        EXPECT_EQ(caption, "Object Specification");
        EXPECT_EQ(text, c.ok ? std::string(c.typed) : longText);
    }
    std::string untouched = "x";
    // A null view or owner gives false and leaves the text as it was. No action is armed here, so
    // these calls have to return without opening a dialog.
    EXPECT_FALSE(runPromptDialogString(nullptr, mOwner.get(), kTitleId, kLabelId, untouched));
    EXPECT_FALSE(runPromptDialogString(&mView, nullptr, kTitleId, kLabelId, untouched));
    EXPECT_EQ(untouched, "x");
}

TEST_F(SmallDialogTest, TheAngleStyleIsTheClickedButtonAndTheMetricPitchIsPerThousand)
{
    testing_support::VariableGuard<int16_t> style(gAngleDisplayStyle);
    for (const bool metric : {false, true}) {
        SCOPED_TRACE(metric ? "metric" : "imperial");
        UnitSystemGuard units(metric);
        // Set again on each pass, because OK in the pass before leaves 3. Style 1 checks button
        // 107 and a click on button 109 gives style 3, so here the style is the button's number
        // less 106.
        gAngleDisplayStyle = 1;
        std::string pitch;
        bool minutesChecked = false;
        wxUIActionSimulator user;
        WhenShown drive([&](modalDialog& dialog) {
            pitch = dialog.getItemText(110);
            minutesChecked = dialog.isButtonChecked(107);
            clickOn(user, dialog.FindWindow(109));
            clickOn(user, dialog.FindWindow(IDOK));
        });
        EXPECT_TRUE(runAngleStyleDialog(&mView, mOwner.get()));
        EXPECT_EQ(pitch, metric ? "Pitch ( x / 1000)" : "Pitch ( x / 12)");
        EXPECT_TRUE(minutesChecked);
        EXPECT_EQ(gAngleDisplayStyle, 3);
    }
    // Cancel keeps the style.
    wxUIActionSimulator user;
    // The style is 3 from the last pass. Button 106 is clicked first, so that Cancel has a changed
    // choice to drop.
    WhenShown drive([&](modalDialog& dialog) {
        clickOn(user, dialog.FindWindow(106));
        clickOn(user, dialog.FindWindow(IDCANCEL));
    });
    EXPECT_FALSE(runAngleStyleDialog(&mView, mOwner.get()));
    EXPECT_EQ(gAngleDisplayStyle, 3);
}

// A view that draws in vectors, whose pictures have a line weight.
class VectorView : public TovelView {
public:
    // The only difference from the fixture's own view; it decides whether the weight field 103 is
    // visible.
    bool isVectorView() const override { return true; }
};

TEST_F(SmallDialogTest, ThePictureSizeKeepsItsProportionAndItsRanges)
{
    testing_support::VariableGuard<int16_t> lengthStyle(gLengthDisplayStyle);
    // Fixes the style in which "8" is read and in which the expected heights are formatted.
    gLengthDisplayStyle = kLengthStyleInches;
    struct Case {
        bool ok;
        bool vector;
    };
    // OK with a vector view changes width, dots and weight; Cancel changes none of them; OK with
    // the plain view changes width and dots, and the weight stays 3.
    for (const Case c : {Case{true, true}, Case{false, true}, Case{true, false}}) {
        SCOPED_TRACE(std::string(c.ok ? "OK" : "Cancel") + (c.vector ? " vector" : ""));
        VectorView vectorView;
        double width = 5.0;
        uint16_t weight = 3;
        int32_t dots = 300;
        std::string heightBefore;
        std::string heightAfter;
        bool weightShown = false;
        wxUIActionSimulator user;
        WhenShown drive([&](modalDialog& dialog) {
            auto field = [&](int32_t id) { return dynamic_cast<wxTextCtrl*>(dialog.getItemHandle(id)); };
            heightBefore = dialog.getItemText(102);
            weightShown = dialog.isItemVisible(103);
            auto typeInto = [&](int32_t id, const char* text) {
                clickOn(user, field(id));
                field(id)->SelectAll();
                user.Text(text);
                settle();
            };
            typeInto(101, "8");
            // Leaving the width sets the height.
            typeInto(1151, "200");
            heightAfter = dialog.getItemText(102);
            if (c.vector) {
                // In the plain view this field is hidden and cannot be clicked, so it is typed
                // into only here.
                typeInto(103, "500");
            }
            clickOn(user, dialog.FindWindow(c.ok ? IDOK : IDCANCEL));
        });
        // The 0.5 is the height for a width of 1: the width of 5 opens with a height of 2.5, and
        // typing 8 gives 4.
        EXPECT_EQ(runMetafileSizeDialog(c.vector ? &vectorView : &mView, width, 0.5, weight, dots), c.ok);
        EXPECT_EQ(heightBefore, formatLengthStyleString(2.5, kLengthStyleInches, true));
        EXPECT_EQ(heightAfter, formatLengthStyleString(4.0, kLengthStyleInches, true));
        EXPECT_EQ(weightShown, c.vector);
        EXPECT_EQ(width, c.ok ? 8.0 : 5.0);
        EXPECT_EQ(dots, c.ok ? 200 : 300);
        // The weight is brought into 1 to 100.
        EXPECT_EQ(weight, c.ok && c.vector ? 100 : 3);
    }
}

TEST_F(SmallDialogTest, AMessageAnswersByItsButtonsAndASuppressedOneIsNotShown)
{
    constexpr int kDeleteObject = 3006;
    struct Case {
        const char* what;
        bool showCancel;
        int16_t helpTopic;
        int32_t pressed;
        int answer;
        bool helpShown;
        bool cancelShown;
    };
    // The help button needs a topic other than 0 and no Cancel button: the third case asks for
    // both, and only Cancel appears. Pressing help also closes the dialog, with the same answer 2
    // as the second button.
    const std::vector<Case> cases = {
        {"first button", false, 0, IDOK, 1, false, false},
        {"second button", false, 0, 100, 2, false, false},
        {"cancel", true, 5, IDCANCEL, 0, false, true},
        {"help without cancel", false, 5, kDialogHelpButtonId, 2, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string caption;
        std::string second;
        bool helpShown = false;
        bool cancelShown = false;
        // The count runs on from case to case, so the check below is on the difference.
        const int helpRequests = HelpManager::getRequestCount();
        wxUIActionSimulator user;
        WhenShown drive([&](modalDialog& dialog) {
            caption = dialog.GetTitle().utf8_string();
            second = dialog.getItemText(100);
            helpShown = dialog.isItemVisible(kDialogHelpButtonId);
            cancelShown = dialog.isItemVisible(IDCANCEL);
            clickOn(user, dialog.FindWindow(c.pressed));
        });
        EXPECT_EQ(showMessageDialog(mOwner.get(), kDeleteObject, c.showCancel, c.helpTopic), c.answer);
        EXPECT_EQ(caption, "OK to Delete Object?");
        EXPECT_EQ(second, "Don't Delete");
        EXPECT_EQ(helpShown, c.helpShown);
        EXPECT_EQ(cancelShown, c.cancelShown);
        if (c.pressed == kDialogHelpButtonId) {
            EXPECT_EQ(HelpManager::getRequestCount(), helpRequests + 1);
            EXPECT_EQ(HelpManager::getLastRequest().context, c.helpTopic);
        }
    }
    // Suppressed by the user: answered 0 without a dialog.
    error::implementation::SpecificMessageSuppressor suppressed(kDeleteObject);
    int shown = 0;
    // Should a dialog come up after all, it is counted and closed, so the test fails instead of
    // waiting forever. The answer alone would not tell, since dismissing also passes 0.
    WhenShown count([&](modalDialog& dialog) {
        ++shown;
        dialog.dismissDialog(0);
    });
    EXPECT_EQ(showMessageDialog(mOwner.get(), kDeleteObject, false, 0), 0);
    settle(100);
    EXPECT_EQ(shown, 0);
}

} // namespace
