// The program's choices of the plan windows' "Print" dialog, driven on the
// screen: it opens with the entire sheet when the sheet is shown and with the
// scale or the fit the last print used; its captions name the paper and the
// drawing scale; typing a share chooses fitting to the paper and leaving the
// field holds the share to 20..200; OK writes the choices and remembers them,
// Cancel changes nothing; a vector view offers neither the scale nor the
// entire sheet.
#include <string>

#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "DialogDriving.h"
#include "common/StateGuards.h"
#include "images/printOptions.h"
#include "images/ui/printOptionsDlg.h"
#include "images/sheetSetup.h"
#include "shell/PrefMgr.h"

using dialog_driving::clickOn;
using dialog_driving::runWhenShown;
using dialog_driving::typeInto;

namespace {

// Each test gets a fresh fixture: a document whose first floor is on view, with a quarter-inch
// Letter sheet shown. The tests set preferences first, then build a dialog on mView with mOwner as
// its owner, drive it inside runWhenShown, and check the options and preferences once it has
// closed.
class PrintOptionsDialog : public ::testing::Test {
protected:
    PrintOptionsDialog()
    {
        // The floor is set up before its sheet is fetched, because the settings below go into
        // floor plan 0 of this document.
        dialog_driving::showFirstFloor(mDocument, mView);
        sheetSetup& setup = mDocument.getFloorPlan(0)->getSheetSetup();
        setup.setPaperWidth(8.5);
        setup.setPaperHeight(11.0);
        setup.setPaperName("Letter  (8\u00bd\" x 11\")");
        // A quarter inch of paper for twelve inches of building gives the factor 0.25 / 12 = 1/48,
        // which the first test expects back from OK.
        setup.setScale(drawingScale(0.25, "in", 1.0, "ft"));
        setup.setShowsSheet(true);
    }
    // A window that is missing or is no radio button counts as not chosen, since the cast then
    // gives null.
    static bool checked(wxWindow* window)
    {
        auto* radio = dynamic_cast<wxRadioButton*>(window);
        return radio != nullptr && radio->GetValue();
    }

    // Declared first, so it is constructed before the document, the view and the owner window and
    // destroyed after them.
    testing_support::PreferencesGuard mPreferences;
    Document mDocument;
    TovelView mView;
    dialog_driving::OwnerFrame mOwner;
};

} // namespace

TEST_F(PrintOptionsDialog, OpensAsTheSheetAndTheLastPrintLeftItAndOKWritesTheChoices)
{
    // This has to be stored before the dialog is built, as it decides whether the scale or the fit
    // is chosen at opening.
    getPrefMgr().setInt(kPrintToScalePref, 1);
    printOptions options;
    options.fitPercent = 95;
    // The last argument tells whether the view is a vector view; here it is not, so the sheet and
    // the scale can be chosen.
    printOptionsDlg dialog(&mView, mOwner.get(), options, false);
    wxUIActionSimulator user;
    // These start as the opposite of what is expected, so the checks fail if the steps in the
    // lambda do not run.
    bool entireFirst = false;
    bool scaleFirst = false;
    std::string sheetCaption;
    std::string scaleCaption;
    bool weightShown = true;
    const int answer = runWhenShown<printOptionsDlg>(dialog, [&](printOptionsDlg& shown) {
        // The opening state is copied out before the first click, because the clicks below change
        // it and the checks come after the dialog has closed.
        entireFirst = checked(shown.FindWindow(printOptionsDlg::kEntireSheet));
        scaleFirst = checked(shown.FindWindow(printOptionsDlg::kToScale));
        sheetCaption = shown.FindWindow(printOptionsDlg::kEntireSheet)->GetLabel().utf8_string();
        scaleCaption = shown.FindWindow(printOptionsDlg::kToScale)->GetLabel().utf8_string();
        weightShown = shown.FindWindow(printOptionsDlg::kLineWeight)->IsShown();
        // The dialog opened on the entire sheet, so this click makes a real change for OK to
        // write.
        clickOn(user, shown.FindWindow(printOptionsDlg::kCurrentScreen));
        // One click is expected to leave colour on, so the test relies on the choice being off
        // when the dialog opens.
        clickOn(user, shown.FindWindow(printOptionsDlg::kPrintInColor));
        clickOn(user, shown.FindWindow(IDOK));
    });
    EXPECT_EQ(answer, 1);
    EXPECT_TRUE(entireFirst) << "the sheet is shown";
    EXPECT_TRUE(scaleFirst) << "the last print was to scale";
    EXPECT_EQ(sheetCaption, "Entire Sheet: Letter  (8\u00bd\" x 11\")");
    EXPECT_EQ(scaleCaption, "To Scale: 1/4 in = 1 ft");
    EXPECT_FALSE(weightShown) << "only vector views print with a line weight";
    EXPECT_EQ(options.printCurrentScreen, 1);
    EXPECT_DOUBLE_EQ(options.scale, 1.0 / 48.0);
    EXPECT_TRUE(options.printInColor);
    EXPECT_EQ(getPrefMgr().getInt(kPrintInColorPref), 1);
    EXPECT_EQ(getPrefMgr().getInt(kPrintToScalePref), 1);
}

TEST_F(PrintOptionsDialog, TypingAShareFitsThePaperAndLeavingTheFieldHoldsItTo20To200)
{
    struct Case {
        const char* typed;
        int16_t percent;
    };
    // The three cases lie above, below and inside the range: 250 comes down to 200, 5 goes up to
    // 20 and 60 stays.
    for (const Case& c : {Case{"250", 200}, Case{"5", 20}, Case{"60", 60}}) {
        SCOPED_TRACE(c.typed);
        // Set again in each round, because OK in the round before stored 0. Without it the dialog
        // would open already fitted, and typing would prove nothing.
        getPrefMgr().setInt(kPrintToScalePref, 1);
        printOptions options;
        printOptionsDlg dialog(&mView, mOwner.get(), options, false);
        wxUIActionSimulator user;
        bool fitAfterTyping = false;
        std::string shownAfterLeaving;
        const int answer = runWhenShown<printOptionsDlg>(dialog, [&](printOptionsDlg& shown) {
            typeInto(user, dynamic_cast<wxTextCtrl*>(shown.FindWindow(printOptionsDlg::kPercent)), c.typed);
            // Read while the field still has the focus, so it is the typing and not the leaving
            // that chose the fit.
            fitAfterTyping = checked(shown.FindWindow(printOptionsDlg::kFitToPaper));
            // This click takes the focus out of the field, which is what brings the share into
            // range; the colour itself is not checked here.
            clickOn(user, shown.FindWindow(printOptionsDlg::kPrintInColor));
            shownAfterLeaving = shown.FindWindow(printOptionsDlg::kPercent)->GetLabel().utf8_string();
            // The text of an entry field is its value, not its label, so the value replaces what
            // was read above.
            if (auto* field = dynamic_cast<wxTextCtrl*>(shown.FindWindow(printOptionsDlg::kPercent))) {
                shownAfterLeaving = field->GetValue().utf8_string();
            }
            clickOn(user, shown.FindWindow(IDOK));
        });
        EXPECT_EQ(answer, 1);
        EXPECT_TRUE(fitAfterTyping);
        EXPECT_EQ(shownAfterLeaving, std::to_string(c.percent));
        // A scale of 0 in the options stands for fitting; fitPercent then carries the size.
        EXPECT_EQ(options.scale, 0.0) << "fitted to the paper";
        EXPECT_EQ(options.fitPercent, c.percent);
        EXPECT_EQ(getPrefMgr().getInt(kPrintToScalePref), 0);
        // The share is remembered as held to the range, not as typed: 250 is stored as 200.
        EXPECT_EQ(getPrefMgr().getInt(kPrintPageScalePref), c.percent);
    }
}

TEST_F(PrintOptionsDialog, CancelChangesNothingAndAVectorViewOffersNeitherScaleNorSheet)
{
    // Both preferences start at 0 so that a value written by Cancel would show as a 1.
    getPrefMgr().setInt(kPrintToScalePref, 0);
    getPrefMgr().setInt(kPrintInColorPref, 0);
    {
        printOptions options;
        const printOptions before = options;
        printOptionsDlg dialog(&mView, mOwner.get(), options, false);
        wxUIActionSimulator user;
        bool fitFirst = false;
        const int answer = runWhenShown<printOptionsDlg>(dialog, [&](printOptionsDlg& shown) {
            fitFirst = checked(shown.FindWindow(printOptionsDlg::kFitToPaper));
            // Colour and scale are both changed before Cancel, so there is something to throw
            // away.
            clickOn(user, shown.FindWindow(printOptionsDlg::kPrintInColor));
            clickOn(user, shown.FindWindow(printOptionsDlg::kToScale));
            clickOn(user, shown.FindWindow(IDCANCEL));
        });
        EXPECT_EQ(answer, 0);
        EXPECT_TRUE(fitFirst) << "the last print fitted the paper";
        EXPECT_EQ(options.scale, before.scale);
        EXPECT_EQ(options.printInColor, before.printInColor);
        EXPECT_EQ(getPrefMgr().getInt(kPrintToScalePref), 0);
        EXPECT_EQ(getPrefMgr().getInt(kPrintInColorPref), 0);
    }
    printOptions options;
    // Cancel left both preferences at 0, so this second dialog, now for a vector view, opens from
    // the same stored choices.
    printOptionsDlg dialog(&mView, mOwner.get(), options, true);
    wxUIActionSimulator user;
    bool scaleEnabled = true;
    bool sheetEnabled = true;
    bool weightShown = false;
    const int answer = runWhenShown<printOptionsDlg>(dialog, [&](printOptionsDlg& shown) {
        scaleEnabled = shown.FindWindow(printOptionsDlg::kToScale)->IsEnabled();
        sheetEnabled = shown.FindWindow(printOptionsDlg::kEntireSheet)->IsEnabled();
        weightShown = shown.FindWindow(printOptionsDlg::kLineWeight)->IsShown();
        clickOn(user, shown.FindWindow(IDOK));
    });
    EXPECT_EQ(answer, 1);
    EXPECT_FALSE(scaleEnabled);
    EXPECT_FALSE(sheetEnabled);
    EXPECT_TRUE(weightShown);
    // The fixture shows the sheet, yet a vector view cannot print it, so the choice falls to the
    // current screen.
    EXPECT_EQ(options.printCurrentScreen, 1);
    EXPECT_EQ(options.scale, 0.0);
}

// "Print Image" asks only for the copies: a whole number of at least 1 is
// taken on OK; other text keeps the copies there were; Cancel takes nothing.
TEST_F(PrintOptionsDialog, PrintImageTakesTheCopiesTypedAsAWholeNumberOfAtLeastOne)
{
    struct Case {
        const char* typed;
        bool confirmed;
        int16_t copies;
    };
    // Blanks around a number are allowed. 0 and -4 are below 1, "two", "3x" and the empty text are
    // no whole numbers, and 40000 is beyond the 32767 an int16_t can hold. "5" would be taken, but
    // that round ends with Cancel.
    for (const Case& c : {Case{"3", true, 3}, Case{" 12 ", true, 12}, Case{"0", true, 2}, Case{"-4", true, 2},
                          Case{"two", true, 2}, Case{"3x", true, 2}, Case{"", true, 2}, Case{"40000", true, 2},
                          Case{"5", false, 2}}) {
        SCOPED_TRACE(c.typed);
        printOptions options;
        // None of the cases types a 2, so a 2 afterwards means the old number was kept.
        options.copies = 2;
        printImageDlg dialog(&mView, mOwner.get(), options);
        wxUIActionSimulator user;
        std::string shownFirst;
        std::string title;
        const int answer = runWhenShown<printImageDlg>(dialog, [&](printImageDlg& shown) {
            auto* field = dynamic_cast<wxTextCtrl*>(shown.FindWindow(printImageDlg::kCopies));
            // A failed ASSERT returns from the lambda alone; the checks after runWhenShown still
            // run.
            ASSERT_NE(field, nullptr);
            shownFirst = field->GetValue().utf8_string();
            title = shown.GetTitle().utf8_string();
            // The text is set directly rather than typed, which replaces the 2 and lets the empty
            // case work like the others.
            field->SetValue(wxString::FromUTF8(c.typed));
            clickOn(user, shown.FindWindow(c.confirmed ? IDOK : IDCANCEL));
        });
        EXPECT_EQ(answer, c.confirmed ? 1 : 0);
        EXPECT_EQ(shownFirst, "2");
        EXPECT_EQ(title, "Print Image");
        EXPECT_EQ(options.copies, c.copies);
    }
}
