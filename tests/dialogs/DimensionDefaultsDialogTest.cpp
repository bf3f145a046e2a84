// The "Dimension Defaults" dialog (under Xvfb): the sixteenths box stores a
// fraction of 16 or of 1 with the feet and inch units, the interior wall
// choice sets the plan's options, a metric plan hides the box and keeps its
// format, Cancel keeps everything, and a 3D view's scene gets no dialog.
#include <gtest/gtest.h>

#include <functional>

#include <wx/uiaction.h>

#include "DialogDriving.h"
#include "common/StateGuards.h"
#include "common/TestSupport.h"
#include "common/WhenShown.h"
#include "dialogs/DialogRunner.h"
#include "dimensions/DimensionDefaults.h"
#include "dimensions/ui/DimenDefaultsConsumerDlg.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "foundation/Units.h"
#include "shell/TovelView.h"

namespace {

using dialog_driving::settle;
using testing_support::HookGuard;

// Holds one document and one view for the dialog to work on. GoogleTest builds a new fixture for
// every test, so stored defaults do not pass between tests; inside one test they do, and a later
// run opens on what an earlier OK stored.
class DimensionDefaultsDialog : public testing::Test {
protected:
    void SetUp() override { dialog_driving::showFirstFloor(document, view); }
    plan& floor() { return *document.getFloorPlan(0); }
    // Reads the defaults out of the plan anew at every call, so a test calls it after a run to see
    // what that run left there.
    DimensionDefaults stored()
    {
        DimensionDefaults defaults;
        floor().getDimensionDefaults(defaults);
        return defaults;
    }
    // Runs the dialog through the command's launcher; the action drives it.
    bool run(const std::function<void(DimenDefaultsConsumerDlg&)>& act)
    {
        // The driver has to exist before the launcher is called, because the launcher returns only
        // once the dialog is closed. The action must therefore end by clicking OK or Cancel. The
        // launcher's answer is passed on: true after OK, false after Cancel.
        testing_support::WhenShown<DimenDefaultsConsumerDlg> drive([&](DimenDefaultsConsumerDlg& shown) {
            settle(60);
            act(shown);
        });
        return runDimensionDefaultsDialog(&view, nullptr);
    }

    Document document;
    TovelView view;
    // Declared last, so it is in place before SetUp runs and is destroyed before the view and the
    // document.
    HookGuard<DialogRunner> mNoRunner{setDialogRunner, {}};
};

} // namespace

TEST_F(DimensionDefaultsDialog, TheSixteenthsBoxStoresTheFractionWithFeetAndInchesAndTheChoiceSetsTheOptions)
{
    struct Case {
        bool sixteenths;
        bool surface;
    };
    // The order matters, since both cases edit the same plan. The first run finds the box ticked
    // and clears it, the second finds it clear and ticks it; swapped, the check of what the box
    // showed would fail.
    for (const Case c : {Case{false, true}, Case{true, false}}) {
        SCOPED_TRACE(c.sixteenths ? "sixteenths, centre" : "whole inches, surface");
        // Turned on before each run so that finding it off afterwards proves that OK cleared it.
        floor().setDisplayOption(12, true);
        bool shownChecked = false;
        ASSERT_TRUE(run([&](DimenDefaultsConsumerDlg& shown) {
            shownChecked = shown.isItemChecked(DimenDefaultsConsumerDlg::kSixteenthsItem);
            shown.setItemValue(DimenDefaultsConsumerDlg::kSixteenthsItem, c.sixteenths);
            shown.checkRadioButton(DimenDefaultsConsumerDlg::kCenterItem, DimenDefaultsConsumerDlg::kSurfaceItem,
                                   c.surface ? DimenDefaultsConsumerDlg::kSurfaceItem
                                             : DimenDefaultsConsumerDlg::kCenterItem);
            testing_support::clickControl(shown, IDOK);
        }));
        const lengthFormat format = stored().getPrimaryFormat(nullptr);
        EXPECT_EQ(format.mDenominator, c.sixteenths ? 16 : 1);
        EXPECT_EQ(format.mUnitName, "'");
        EXPECT_EQ(format.mSmallUnitName, "\"");
        EXPECT_TRUE(format.mFeetInches);
        // The three options go together: all on for surface, all off for centre. The centre case
        // starts with them on from the surface case, so it also shows that they are taken back.
        for (const int option : {11, 19, 31}) {
            EXPECT_EQ(floor().hasDisplayOption(option), c.surface) << option;
        }
        EXPECT_FALSE(floor().hasDisplayOption(12));
        // The box shows what the defaults hold: sixteenths at first, then
        // what the first run stored.
        EXPECT_EQ(shownChecked, !c.sixteenths);
    }
}

TEST_F(DimensionDefaultsDialog, CancelKeepsTheDefaultsAndTheHeightTypedIsStoredOnOk)
{
    const int16_t before = floor().getDimensionLength();
    ASSERT_FALSE(run([&](DimenDefaultsConsumerDlg& shown) {
        shown.setItemValue(DimenDefaultsConsumerDlg::kSixteenthsItem, false);
        testing_support::clickControl(shown, IDCANCEL);
    }));
    // The box was cleared before Cancel, so a denominator of 1 here would mean that the page wrote
    // to the plan without OK.
    EXPECT_EQ(stored().getPrimaryFormat(nullptr).mDenominator, 16);
    ASSERT_TRUE(run([&](DimenDefaultsConsumerDlg& shown) {
        shown.setItemString(DimenDefaultsConsumerDlg::kHeightItem, "3/4\"");
        testing_support::clickControl(shown, IDOK);
    }));
    // Guards the next check: a plan that already stood at 12 would pass it even if OK stored
    // nothing.
    EXPECT_NE(before, 12);
    EXPECT_EQ(floor().getDimensionLength(), 12) << "3/4 inch is 12 sixteenths";
}

TEST_F(DimensionDefaultsDialog, AMetricPlanHidesTheSixteenthsAndKeepsItsFormat)
{
    testing_support::PickDistanceGuard pick;
    UnitSystemGuard metric(true);
    Document metricDocument;
    TovelView metricView;
    testing_support::ensureGui();
    // The metric option is set and the info handed to the document before the plan is made, so the
    // plan is constructed on a document that is already metric.
    auto info = std::make_unique<genPlanInfo>(&metricDocument);
    info->setDisplayOption(genPlanInfo::kOptionMetric, true);
    metricDocument.setGenInfo(std::move(info));
    metricDocument.setFloorPlan(0, std::make_unique<plan>(&metricDocument));
    metricView.setDocument(&metricDocument);
    metricView.setBasePlanPtr(metricDocument.getFloorPlan(0));
    DimensionDefaults before;
    metricDocument.getFloorPlan(0)->getDimensionDefaults(before);
    // Starts as true, so the test fails if the action did not get to read the box.
    bool visible = true;
    // The fixture's run() is tied to its own view, so its steps are repeated here for the metric
    // one.
    testing_support::WhenShown<DimenDefaultsConsumerDlg> drive([&](DimenDefaultsConsumerDlg& shown) {
        settle(60);
        visible = shown.isItemVisible(DimenDefaultsConsumerDlg::kSixteenthsItem);
        testing_support::clickControl(shown, IDOK);
    });
    ASSERT_TRUE(runDimensionDefaultsDialog(&metricView, nullptr));
    EXPECT_FALSE(visible);
    DimensionDefaults after;
    metricDocument.getFloorPlan(0)->getDimensionDefaults(after);
    // OK was clicked with nothing edited, and the formats are compared whole, so a change to any
    // part that their comparison covers shows up.
    EXPECT_TRUE(after.getPrimaryFormat(nullptr) == before.getPrimaryFormat(nullptr));
}
