// The Plan Defaults dialog: the arrow-key scroll distance kept in its range
// and rounded to whole units, the snap unit read with its fall-backs, and on
// screen the snap unit usable only with the snap grid, OK storing what was
// set in the plan defaults and Cancel storing nothing.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "DialogDriving.h"
#include "common/TestSupport.h"
#include "dialogs/genSetupDlg.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "foundation/Units.h"
#include "model/editGrid.h"
#include "shell/TovelView.h"

using dialog_driving::settle;

namespace {

TEST(PlanDefaultsRules, TheScrollDistanceIsKeptInRangeAndRoundedToWholeUnits)
{
    // Lengths are sixteenths of an inch in imperial and millimetres in metric, so 16 is one inch
    // and 10 is one centimetre.
    struct Case {
        const char* what;
        int32_t typed;
        bool metric;
        int16_t kept;
    };
    // The range is applied before the rounding: 10 mm is first raised to 25 and then rounded to
    // 30, while rounding first would end at 25. In imperial, 42 sixteenths are 2.625 inches and
    // become 48, and 38 are 2.375 and become 32.
    const Case cases[] = {
        {"half an inch becomes one inch", 8, false, 16},
        {"300 inches become 240 inches", 300 * 16, false, 240 * 16},
        {"2.6 inches round to 3 inches", 42, false, 48},
        {"2.4 inches round to 2 inches", 38, false, 32},
        {"nothing becomes one inch", 0, false, 16},
        {"10 mm becomes 25 mm, then whole centimetres: 30 mm", 10, true, 30},
        {"7 metres become 6 metres", 7000, true, 6000},
        {"44 mm round to 40 mm", 44, true, 40},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(genSetupDlg::fitScrollDistance(c.typed, c.metric), c.kept) << c.what;
    }
}

TEST(PlanDefaultsRules, ASnapUnitThatIsNoLengthOrNotAboveZeroIsOneUnit)
{
    struct Case {
        const char* what;
        int32_t typed;
        // When false, the typed number is ignored: 48 would be three inches, yet the result is one
        // unit, 16 or 10.
        bool readable;
        bool metric;
        int16_t kept;
    };
    // The result is 16 bits wide, so 40000 is cut to 32767, the largest value it can hold, and
    // does not wrap below zero. Unlike the scroll distance, a small unit such as 4 is not rounded
    // up to a whole inch.
    const Case cases[] = {
        {"0 is one inch", 0, true, false, 16},
        {"below 0 is one inch", -4, true, false, 16},
        {"no length is one inch", 48, false, false, 16},
        {"no length in metric is one centimetre", 48, false, true, 10},
        {"0 in metric is one centimetre", 0, true, true, 10},
        {"above 32767 is 32767", 40000, true, false, 32767},
        {"a quarter inch stays", 4, true, false, 4},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(genSetupDlg::fitSnapUnit(c.typed, c.readable, c.metric), c.kept) << c.what;
    }
}

class PlanDefaultsDialog : public ::testing::Test {
protected:
    // Gives the document its plan defaults and a first floor before the view shows that floor,
    // then sets known values which the tests change or expect to find again.
    void SetUp() override
    {
        testing_support::ensureGui();
        mDocument.setGenInfo(std::make_unique<genPlanInfo>(&mDocument));
        mDocument.setFloorPlan(1, std::make_unique<plan>(&mDocument));
        mView.setDocument(&mDocument);
        mView.showFloor(1);
        genPlanInfo& info = *mDocument.getGenInfo();
        info.setArrowScrollDistance(2.0);
        // Held in sixteenths, so 8.0 is half an inch, while the scroll distance above is held in
        // inches.
        info.getSnapGrid().mSpacing = 8.0;
        // With the snap grid off, the snap unit field has to come up disabled.
        info.getSnapGrid().mSnap = false;
        info.getReferenceGrid().mShown = false;
        info.setDisplayOption(genSetupDlg::kResizeFixturesOption, false);
    }
    // The tests move the pointer with simulated clicks, so it is parked before the next test runs.
    void TearDown() override { testing_support::parkPointer(); }

    genPlanInfo& info() { return *mDocument.getGenInfo(); }

    // Declared first, so imperial units hold while the members below are built and until they are
    // destroyed.
    const UnitSystemGuard mImperial{false};
    Document mDocument;
    TovelView mView;
    dialog_driving::OwnerFrame mOwner;
};

TEST_F(PlanDefaultsDialog, TheSnapUnitFollowsUseSnapAndOkStoresTheFittedValues)
{
    wxUIActionSimulator user;
    // Starts as the opposite of the expected value, so the check fails if the script never runs.
    bool unitEnabledAtFirst = true;
    bool unitEnabledAfterCheck = false;
    bool labelEnabledAfterCheck = false;
    int32_t scrollShownAfterLeaving = 0;
    int32_t scrollShownAtFirst = 0;
    genSetupDlg dialog(&mView, mOwner.get());
    const int result = dialog_driving::runWhenShown<genSetupDlg>(dialog, [&](genSetupDlg& shown) {
        int16_t status = 1;
        scrollShownAtFirst = shown.getItemLength(genSetupDlg::kScrollDistance, true, &status);
        unitEnabledAtFirst = shown.FindWindow(genSetupDlg::kSnapUnit)->IsEnabled();
        // Has to come before anything is typed into the snap unit, which is disabled until this
        // box is checked.
        dialog_driving::clickOn(user, shown.FindWindow(genSetupDlg::kUseSnap));
        unitEnabledAfterCheck = shown.FindWindow(genSetupDlg::kSnapUnit)->IsEnabled();
        labelEnabledAfterCheck = shown.FindWindow(genSetupDlg::kSnapLabel)->IsEnabled();
        dialog_driving::clickOn(user, shown.FindWindow(genSetupDlg::kShowGrid));
        dialog_driving::clickOn(user, shown.FindWindow(genSetupDlg::kResizeFixtures));
        // 300 inches are 4800 sixteenths, above the limit of 240 inches, or 3840 sixteenths.
        dialog_driving::typeInto(user, dynamic_cast<wxTextCtrl*>(shown.FindWindow(genSetupDlg::kScrollDistance)),
                                 "300");
        // Leaving the field fits the distance.
        dialog_driving::clickOn(user, shown.FindWindow(genSetupDlg::kSnapUnit));
        scrollShownAfterLeaving = shown.getItemLength(genSetupDlg::kScrollDistance, true, &status);
        // Zero is readable as a length but not above zero, so OK stores one inch, 16.0, in place
        // of the old 8.0.
        dialog_driving::typeInto(user, dynamic_cast<wxTextCtrl*>(shown.FindWindow(genSetupDlg::kSnapUnit)), "0");
        dialog_driving::clickOn(user, shown.FindWindow(IDOK));
    });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(scrollShownAtFirst, 32) << "2 inches in sixteenths";
    EXPECT_FALSE(unitEnabledAtFirst) << "the snap unit is usable without the snap grid";
    EXPECT_TRUE(unitEnabledAfterCheck);
    EXPECT_TRUE(labelEnabledAfterCheck);
    EXPECT_EQ(scrollShownAfterLeaving, 240 * 16) << "the field shows the distance it keeps";
    // The same distance in two units: the field reads 3840 sixteenths and the plan defaults hold
    // 240 inches.
    EXPECT_DOUBLE_EQ(info().getArrowScrollDistance(), 240.0);
    EXPECT_DOUBLE_EQ(info().getSnapGrid().mSpacing, 16.0) << "a snap unit of 0 is one inch";
    EXPECT_TRUE(info().getSnapGrid().mSnap);
    EXPECT_TRUE(info().getReferenceGrid().mShown);
    EXPECT_TRUE(info().hasDisplayOption(genSetupDlg::kResizeFixturesOption));
}

TEST_F(PlanDefaultsDialog, CancelStoresNothing)
{
    wxUIActionSimulator user;
    genSetupDlg dialog(&mView, mOwner.get());
    const int result = dialog_driving::runWhenShown<genSetupDlg>(dialog, [&](genSetupDlg& shown) {
        dialog_driving::clickOn(user, shown.FindWindow(genSetupDlg::kUseSnap));
        dialog_driving::clickOn(user, shown.FindWindow(genSetupDlg::kShowGrid));
        // 9 inches lie within the range, so if Cancel stored them they would show up as 9.0 and
        // not be fitted away.
        dialog_driving::typeInto(user, dynamic_cast<wxTextCtrl*>(shown.FindWindow(genSetupDlg::kScrollDistance)),
                                 "9");
        dialog_driving::clickOn(user, shown.FindWindow(IDCANCEL));
    });
    EXPECT_EQ(result, 0);
    // These are the values from SetUp; the two boxes and the distance were changed on screen
    // before Cancel.
    EXPECT_DOUBLE_EQ(info().getArrowScrollDistance(), 2.0);
    EXPECT_DOUBLE_EQ(info().getSnapGrid().mSpacing, 8.0);
    EXPECT_FALSE(info().getSnapGrid().mSnap);
    EXPECT_FALSE(info().getReferenceGrid().mShown);
}

} // namespace
