// The regular polygon settings on screen (under Xvfb): the title and fields
// by what is built, the size field following the radios, the warning about
// many sides, and what OK and Cancel keep.
#include <gtest/gtest.h>

#include <string>

#include <wx/checkbox.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "app/coreWindowDeprecated.h"
#include "cad/PolygonInfo.h"
#include "common/StateGuards.h"
#include "common/TestSupport.h"
#include "dialogs/DialogDriving.h"
#include "dialogs/DialogRunner.h"
#include "dialogs/PolygonInfoDialog.h"
#include "error/MessagingSystem.h"
#include "error/MessagingTestSupport.h"
#include "shell/TovelView.h"

namespace {

using dialog_driving::clickOn;
using dialog_driving::runWhenShown;
using dialog_driving::typeInto;
using testing_support::HookGuard;
using namespace polygon_dialog;

// Recorded by mAnswers for the question about many sides. The Cancel test compares this code,
// while the limit test only counts the messages.
constexpr int kManySidesMessage = 272031923;

// Gives null when the item is missing or is not a text control. The callers use the result
// unchecked, so pass only ids of text fields.
wxTextCtrl* field(modalDialog& dialog, int32_t id)
{
    return dynamic_cast<wxTextCtrl*>(dialog.getItemHandle(id));
}

// Members are built in declaration order and destroyed in reverse, so the empty runner is in place
// before the owner frame exists and goes last. The tests change dialogAnswer and read dialogs on
// mAnswers.
class PolygonInfoDialogTest : public testing::Test {
protected:
    HookGuard<DialogRunner> mNoRunner{setDialogRunner, {}};
    dialog_driving::OwnerFrame mOwner{wxPoint(40, 40)};
    dialog_driving::InchLengths mInches;
    MessageModeGuard mDialogMessages{kModeDialog};
    ScriptedAnswers mAnswers;
    TovelView mView;
};

TEST_F(PolygonInfoDialogTest, TitleAndRailingBoxFollowWhatIsBuilt)
{
    struct Case {
        int32_t kind;
        const char* title;
        bool railingBox;
    };
    for (const Case c : {Case{PolygonInfo::kDeck, "New Polygon Shaped Deck", true},
                         Case{PolygonInfo::kRoom, "New Polygon Shaped Room", false},
                         Case{PolygonInfo::kRegularPolygon, "New Regular Polygon", false}}) {
        SCOPED_TRACE(c.title);
        PolygonInfo info(c.kind);
        // A deck's info starts with the railing on, as the radios test shows when one click leaves
        // it off. Clearing it here proves that the box shows the info and not a fixed state.
        info.setIncludeRailing(false);
        PolygonInfoDialog dialog(&mView, mOwner.get(), info);
        std::string title;
        // Starts as the opposite of what is expected, as does boxChecked for the deck, so a
        // callback that never ran fails the test.
        bool boxShown = !c.railingBox;
        bool boxChecked = true;
        std::string sides;
        std::string sideLength;
        runWhenShown<PolygonInfoDialog>(dialog, [&](PolygonInfoDialog& shown) {
            title = shown.GetTitle().utf8_string();
            boxShown = shown.isItemVisible(kIncludeRailingBox);
            boxChecked = shown.isItemChecked(kIncludeRailingBox);
            sides = field(shown, kSideCountField)->GetValue().utf8_string();
            sideLength = field(shown, kSideLengthField)->GetValue().utf8_string();
            shown.dismissDialog(0);
        });
        EXPECT_EQ(title, c.title);
        EXPECT_EQ(boxShown, c.railingBox);
        // The check state counts for the deck alone, because the other two kinds hide the box.
        if (c.railingBox) {
            EXPECT_FALSE(boxChecked);
        }
        EXPECT_EQ(sides, std::to_string(info.getSideCount()));
        // The starting side length depends on the kind: 12 inches for the regular polygon, 60 for
        // the deck and the room.
        EXPECT_EQ(sideLength, c.kind == PolygonInfo::kRegularPolygon ? "12\"" : "60\"");
    }
}

TEST_F(PolygonInfoDialogTest, TheRadiosEnableTheirSizeFieldAndOKStoresTheModeAndSizes)
{
    PolygonInfo info(PolygonInfo::kDeck);
    PolygonInfoDialog dialog(&mView, mOwner.get(), info);
    wxUIActionSimulator user;
    // These five start as the opposite of the values expected below, so none of them can pass
    // unless the callback ran.
    bool sideFirst = false;
    bool radiusFirst = true;
    bool sideAfter = true;
    bool radiusAfter = false;
    bool labelAfter = false;
    const int answer = runWhenShown<PolygonInfoDialog>(dialog, [&](PolygonInfoDialog& shown) {
        sideFirst = shown.isItemEnabled(kSideLengthField);
        radiusFirst = shown.isItemEnabled(kRadiusField);
        // This must come before the typing: the radius field is disabled in the starting mode and
        // would not take the keys.
        clickOn(user, shown.FindWindow(kRadiusToSideButton));
        sideAfter = shown.isItemEnabled(kSideLengthField);
        radiusAfter = shown.isItemEnabled(kRadiusField);
        labelAfter = shown.isItemEnabled(kRadiusLabel);
        typeInto(user, field(shown, kRadiusField), "30");
        typeInto(user, field(shown, kSideCountField), "5");
        // One click turns the box from its starting checked state to unchecked, which is the false
        // expected at the end.
        clickOn(user, shown.FindWindow(kIncludeRailingBox));
        clickOn(user, shown.FindWindow(IDOK));
    });
    EXPECT_EQ(answer, 1);
    EXPECT_TRUE(sideFirst);
    EXPECT_FALSE(radiusFirst);
    EXPECT_FALSE(sideAfter);
    EXPECT_TRUE(radiusAfter);
    EXPECT_TRUE(labelAfter);
    EXPECT_EQ(info.getMode(), PolygonInfo::kRadiusToSide);
    EXPECT_DOUBLE_EQ(info.getRadius(), 30.0);
    // The side length keeps its starting 60: OK does not recalculate it from radius 30 and 5
    // sides.
    EXPECT_DOUBLE_EQ(info.getSideLength(), 60.0);
    EXPECT_EQ(info.getSideCount(), 5);
    EXPECT_FALSE(info.getIncludeRailing());
}

TEST_F(PolygonInfoDialogTest, ADeckOfThreeHundredSidesIsQuestionedAndCancelKeepsTheDialogOpen)
{
    PolygonInfo info(PolygonInfo::kDeck);
    PolygonInfoDialog dialog(&mView, mOwner.get(), info);
    wxUIActionSimulator user;
    // Set before the dialog runs, because the question comes up inside the first click on OK, when
    // there is no chance to answer it.
    mAnswers.dialogAnswer = kAnswerCancel;
    bool openAfterCancel = false;
    const int answer = runWhenShown<PolygonInfoDialog>(dialog, [&](PolygonInfoDialog& shown) {
        typeInto(user, field(shown, kSideCountField), "300");
        clickOn(user, shown.FindWindow(IDOK));
        // Read inside the callback, since by the time runWhenShown returns the second OK has
        // closed the dialog.
        openAfterCancel = shown.IsShown() && shown.IsModal();
        // Typing replaces the field's content, so the count becomes 6 and not 3006.
        typeInto(user, field(shown, kSideCountField), "6");
        clickOn(user, shown.FindWindow(IDOK));
    });
    EXPECT_EQ(answer, 1);
    EXPECT_TRUE(openAfterCancel);
    // Exactly one message: 300 raised it and 6 did not. The ASSERT guards the indexing that
    // follows.
    ASSERT_EQ(mAnswers.dialogs.size(), 1u);
    EXPECT_EQ(mAnswers.dialogs[0].code, kManySidesMessage);
    EXPECT_NE(mAnswers.dialogs[0].text.find("300 sides"), std::string::npos) << mAnswers.dialogs[0].text;
    EXPECT_EQ(info.getSideCount(), 6);
}

TEST_F(PolygonInfoDialogTest, TheWarningLimitIsPerKindAndOKToTheWarningTakesTheNumber)
{
    struct Case {
        int32_t kind;
        const char* typed;
        size_t warnings;
        int32_t stored;
    };
    // Each limit is tried from both sides and is itself still allowed: 256 passes quietly for a
    // room and 257 warns, 16384 passes for a regular polygon and 16385 warns.
    for (const Case c : {Case{PolygonInfo::kRoom, "256", 0, 256}, Case{PolygonInfo::kRoom, "257", 1, 257},
                         Case{PolygonInfo::kRegularPolygon, "16384", 0, 16384},
                         Case{PolygonInfo::kRegularPolygon, "16385", 1, 16385}}) {
        SCOPED_TRACE(c.typed);
        // The fixture's mAnswers lives through the whole loop. Without clearing, the rows would
        // count 0, 1, 1, 2 messages where 0, 1, 0, 1 are expected.
        mAnswers.dialogs.clear();
        mAnswers.dialogAnswer = kAnswerOK;
        PolygonInfo info(c.kind);
        PolygonInfoDialog dialog(&mView, mOwner.get(), info);
        wxUIActionSimulator user;
        const int answer = runWhenShown<PolygonInfoDialog>(dialog, [&](PolygonInfoDialog& shown) {
            typeInto(user, field(shown, kSideCountField), c.typed);
            clickOn(user, shown.FindWindow(IDOK));
        });
        EXPECT_EQ(answer, 1);
        EXPECT_EQ(mAnswers.dialogs.size(), c.warnings);
        EXPECT_EQ(info.getSideCount(), c.stored);
    }
}

TEST_F(PolygonInfoDialogTest, CancelAndANegativeSizeKeepTheStoredSettings)
{
    for (const bool ok : {false, true}) {
        SCOPED_TRACE(ok ? "OK with a negative radius" : "Cancel");
        PolygonInfo info(PolygonInfo::kRoom);
        // With this mode the radius field is enabled from the start, and the click on the side
        // length button in the Cancel pass is a real change of mode that has to be dropped.
        info.setMode(PolygonInfo::kRadiusToVertex);
        PolygonInfoDialog dialog(&mView, mOwner.get(), info);
        wxUIActionSimulator user;
        runWhenShown<PolygonInfoDialog>(dialog, [&](PolygonInfoDialog& shown) {
            typeInto(user, field(shown, kRadiusField), "-5");
            // The Cancel pass also changes the count and the mode. The OK pass changes nothing but
            // the radius, so the negative number is the sole reason for keeping the old settings.
            if (!ok) {
                typeInto(user, field(shown, kSideCountField), "9");
                clickOn(user, shown.FindWindow(kSideLengthButton));
            }
            clickOn(user, shown.FindWindow(ok ? IDOK : IDCANCEL));
        });
        // The room's starting values are radius 60 and 8 sides. Neither -5 nor 9 may reach the
        // info.
        EXPECT_DOUBLE_EQ(info.getRadius(), 60.0);
        EXPECT_EQ(info.getSideCount(), 8);
        EXPECT_EQ(info.getMode(), PolygonInfo::kRadiusToVertex);
    }
}

} // namespace
