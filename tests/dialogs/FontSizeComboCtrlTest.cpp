// The text size field on screen (under Xvfb): sizes shown through the shared
// scale, a typed size read back times the scale and never below 1/128, and
// the paper-to-model conversion refused without a view.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <wx/frame.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "common/TestSupport.h"
#include "dialogs/DialogDriving.h"
#include "dialogs/paperToModelDlg.h"
#include "dialogwidgets/FontSizeComboCtrl.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "shell/TovelView.h"
#include "error/VixException.h"

namespace {

// Each test gets its own visible frame and a field built without a view (the last argument is
// null). The field is a child of the frame, so destroying the frame in TearDown ends both.
class FontSizeComboCtrlTest : public testing::Test {
protected:
    void SetUp() override
    {
        testing_support::ensureGui();
        frame = new wxFrame(nullptr, wxID_ANY, "size", wxPoint(40, 40), wxSize(260, 100));
        field = new FontSizeComboCtrl(frame, 961, wxString(), wxPoint(10, 10), wxSize(120, -1), 0, wxDefaultValidator,
                                      "size", nullptr);
        frame->Show();
        // Simulated clicks and keys go to what is really on the screen, so the frame must be shown
        // before a test uses them.
        testing_support::pumpEventsUntil([this] { return frame->IsShownOnScreen(); }, 3000);
    }
    void TearDown() override { frame->Destroy(); }

    // Not used by name: it is there for as long as the fixture lives, from before SetUp until
    // after TearDown.
    dialog_driving::InchLengths inches;
    wxFrame* frame = nullptr;
    FontSizeComboCtrl* field = nullptr;
};

} // namespace

TEST_F(FontSizeComboCtrlTest, SizesAreShownAndReadThroughTheScale)
{
    auto scale = std::make_shared<double>(2.0);
    field->setSize(24.0, scale);
    EXPECT_NE(field->GetValue().Find("12"), wxNOT_FOUND);
    // The text holds the size divided by the scale, 24 / 2 = 12, and getSize multiplies it back,
    // 12 * 2 = 24.
    EXPECT_EQ(field->getValue(), 12.0);
    EXPECT_EQ(field->getSize(), 24.0);
    // The owner's scale is shared: a new factor reads the same text anew.
    *scale = 4.0;
    // The text still reads 12, so the size is now 12 * 4 = 48.
    EXPECT_EQ(field->getSize(), 48.0);

    field->setSize(std::nullopt, nullptr);
    EXPECT_TRUE(field->GetValue().empty());
    EXPECT_FALSE(field->hasValue());
}

TEST_F(FontSizeComboCtrlTest, ZeroTypedGivesTheSmallestSize)
{
    field->setSize(10.0, std::make_shared<double>(2.0));
    wxUIActionSimulator user;
    dialog_driving::typeInto(user, field, "0");
    // The lower limit applies to the typed number, before the scale: 0 becomes 1/128, and times 2
    // that is 2/128.
    EXPECT_EQ(field->getSize(), 2.0 / 128.0);
}

TEST_F(FontSizeComboCtrlTest, PaperToModelNeedsAView)
{
    try {
        field->editPaperToModel();
        // Without this line the test would pass when nothing is thrown.
        ADD_FAILURE() << "no refusal";
    } catch (const VixException& error) {
        EXPECT_EQ(error.getCode(), 272000004);
        EXPECT_NE(std::string(error.what()).find("mView"), std::string::npos);
    }
}

namespace {

// The user's print size becomes a model size at the plan's drawing scale (a
// quarter inch to the foot for a plan without a sheet): 1/2" prints 24".
TEST_F(FontSizeComboCtrlTest, PaperToModelTakesThePrintSizeAtTheDrawingScaleShownInTheDialog)
{
    Document document;
    document.setGenInfo(std::make_unique<genPlanInfo>(&document));
    TovelView view;
    view.setDocument(&document);
    auto* sized = new FontSizeComboCtrl(frame, 962, wxString(), wxPoint(10, 50), wxSize(120, -1), 0,
                                        wxDefaultValidator, "size", &view);
    int focusLost = 0;
    sized->Bind(wxEVT_KILL_FOCUS, [&](wxFocusEvent& event) {
        ++focusLost;
        // Skip lets the field's own focus handling run after the count.
        event.Skip();
    });
    struct Case {
        const char* what;
        const char* printSize; // nullptr: left as shown
        const char* paperLength;
        int button;
        double expected;
    };
    // A quarter inch to the foot is a factor of 12 / 0.25 = 48, so 24 is shown as 0.5 and a typed
    // 1 gives 48. At 1/8 inch the factor is 12 / 0.125 = 96, and the kept 0.5 gives 48. The
    // cancelled case would have given 3 * 96 = 288 but keeps 24.
    const Case cases[] = {
        {"the shown size kept", nullptr, nullptr, IDOK, 24.0},
        {"a typed print size", "1", nullptr, IDOK, 48.0},
        {"the scale changed to 1/8 in = 1 ft", nullptr, "0.125", IDOK, 48.0},
        {"cancelled", "3", "0.125", IDCANCEL, 24.0},
    };
    wxUIActionSimulator user;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts again from 24 at a scale of 1, so no case depends on the result of the
        // one before. The counter is cleared after setSize, so it counts what the conversion does.
        sized->setSize(24.0, std::make_shared<double>(1.0));
        focusLost = 0;
        std::string title;
        // The driver is set up before editPaperToModel opens the dialog, and it presses the button
        // that closes it.
        testing_support::WhenShown<paperToModelDlg> drive([&](paperToModelDlg& dialog) {
            dialog_driving::settle(60);
            title = dialog.GetTitle().utf8_string();
            if (c.printSize != nullptr) {
                dialog_driving::typeInto(
                    user, dynamic_cast<wxTextCtrl*>(dialog.FindWindow(paperToModelDlg::kPrintSizeItem)), c.printSize);
            }
            if (c.paperLength != nullptr) {
                dialog_driving::typeInto(
                    user, dynamic_cast<wxTextCtrl*>(dialog.FindWindow(paperToModelDlg::kPaperLengthItem)),
                    c.paperLength);
            }
            dialog_driving::clickOn(user, dialog.FindWindow(c.button));
        });
        sized->editPaperToModel();
        EXPECT_EQ(title, "Printed Size Input");
        EXPECT_NEAR(sized->getSize(), c.expected, 1e-9);
        // OK must send exactly one focus loss to the field, and Cancel none.
        EXPECT_EQ(focusLost, c.button == IDOK ? 1 : 0) << "the owner hears of the new size as after typing";
    }
}

} // namespace
