// The render quality dialog on screen: the trackbar starts at the preview
// quality, the description follows it at once, and the preview quality and
// the cross hair preference change on OK only.
#include <string>

#include <gtest/gtest.h>

#include <wx/slider.h>
#include <wx/uiaction.h>

#include "DialogDriving.h"
#include "common/StateGuards.h"
#include "common/TestSupport.h"
#include "dialogs/DialogRunner.h"
#include "dialogs/RenderQualityDialog.h"
#include "foundation/Units.h"
#include "shell/PrefMgr.h"
#include "shell/StringTable.h"
#include "view3d/RenderContextScope.h"
#include "view3d/RenderOptions.h"

namespace {

using dialog_driving::clickOn;
using dialog_driving::settle;
using testing_support::HookGuard;

class RenderQuality : public ::testing::Test {
protected:
    // The order matters: the unit system is noted before loadAll can change it, and the quality
    // and the cross hair flag are written after loading, which would otherwise replace them.
    void SetUp() override
    {
        testing_support::ensureGui();
        // OK saves every preference, as the program holds them once loaded
        // (which sets the unit system the preferences name).
        mMetric = gUseMetric != 0;
        getPrefMgr().loadAll();
        RenderPreferenceRecord record = readRenderPreferenceRecord(false);
        record.setQualityLevel(2);
        writeRenderPreferenceRecord(false, record);
        getPrefMgr().setFlag(RenderQualityDialog::kSyncCrossHairPref, false);
    }

    // Runs before the fixture's members are destroyed, so the units are put back while
    // mPreferences still exists.
    void TearDown() override { setMetricUnits(mMetric); }

    static void moveTrackbar(RenderQualityDialog& dialog, int position)
    {
        auto* bar = dynamic_cast<wxSlider*>(dialog.getItemHandle(RenderQualityDialog::kTrackbarItem));
        dialog_driving::moveTrackbar(bar, position);
    }

    bool mMetric = false;
    testing_support::PreferencesGuard mPreferences;
    HookGuard<DialogRunner> mNoRunner{setDialogRunner, {}};
    wxUIActionSimulator user;
};

} // namespace

TEST_F(RenderQuality, TheDescriptionFollowsTheTrackbarAndThePreferencesChangeOnOkOnly)
{
    // Cancel has to come first. Both passes share the preferences, and after OK the quality is 1,
    // so a later pass would not start at 2.
    for (const bool ok : {false, true}) {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        RenderQualityDialog dialog(nullptr, nullptr);
        int startedAt = -1;
        std::string first;
        std::string moved;
        // Set up before doModal, which does not return until the dialog is closed.
        testing_support::WhenShown<RenderQualityDialog> drive([&](RenderQualityDialog& shown) {
            settle(60);
            startedAt = shown.getItemValue(RenderQualityDialog::kTrackbarItem);
            first = shown.getItemText(RenderQualityDialog::kDescriptionItem);
            moveTrackbar(shown, 1);
            // Read straight after the move with no settling in between, so the description has to
            // change within the move itself.
            moved = shown.getItemText(RenderQualityDialog::kDescriptionItem);
            clickOn(user, shown.getItemHandle(RenderQualityDialog::kSyncCrossHairItem));
            testing_support::clickControl(shown, ok ? IDOK : IDCANCEL);
        });
        EXPECT_EQ(dialog.doModal() > 0, ok);
        EXPECT_EQ(startedAt, 2);
        // Position 2 shows string 8353 and position 1 shows string 8352.
        EXPECT_EQ(first, loadResourceString(8353));
        EXPECT_EQ(moved, loadResourceString(8352));
        // The trackbar was at 1 in both passes, so the 2 after Cancel shows that moving it alone
        // stores nothing.
        EXPECT_EQ(readRenderPreferenceRecord(false).qualityLevel(), ok ? 1 : 2);
        EXPECT_EQ(getPrefMgr().getFlag(RenderQualityDialog::kSyncCrossHairPref), ok);
    }
}
