// Build > Roof > Build Roof... in a plan window: the "Build Roof" dialog
// edits a copy of the roof settings. Cancel leaves the settings, the change
// count and the roofs as they were; OK stores the copy and builds the roofs.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "PlanWindowSupport.h"
#include "app/FloorPlanWindow.h"
#include "app/FloorPlanWindowClass.h"
#include "app/MenuMgr.h"
#include "common/ReportWatch.h"
#include "common/StateGuards.h"
#include "common/TestSupport.h"
#include "dialogs/DialogRunner.h"
#include "document/genPlanInfo.h"
#include "roof/buildObject.h"
#include "roof/roofParms.h"

using namespace planwin_test;
using testing_support::HookGuard;
using testing_support::PreferencesGuard;
using testing_support::pumpEventsUntil;

namespace {

constexpr int32_t kBuildRoofCommand = 380;

class BuildRoofCommand : public ::testing::Test {
protected:
    FloorPlanWindow* open(const std::shared_ptr<Document>& document)
    {
        FloorPlanWindow* window = createFloorPlanWindow(document->getFloorPlan(1), document, "Plan");
        pumpEventsUntil([] { return false; }, 100);
        mFrame.frame()->setMenuBar(mFrame.menus().getMenuBar(kMenuMain));
        pumpEventsUntil([] { return false; }, 100);
        return window;
    }

    // The command as the menu gives it, and the dialog answered by the
    // runner: it sees the working copy and may change it first.
    void buildRoof(FloorPlanWindow& window, int32_t answer, double typedPitch)
    {
        HookGuard<DialogRunner> runner(setDialogRunner, [&](const DialogRequest& request) {
            mTitles.push_back(request.title);
            auto* working = request.objects.size() == 1 ? dynamic_cast<buildObject*>(request.objects.front()) : nullptr;
            mSawWorkingCopy = working != nullptr;
            if (working != nullptr) {
                working->getParms().setPitch(typedPitch);
            }
            return answer;
        });
        window.windowProc(wm::kCommand, static_cast<uint32_t>(kBuildRoofCommand), 0);
        pumpEventsUntil([] { return false; }, 100);
    }

    PreferencesGuard mPreferences;
    UnitSystemGuard mUnits{false};
    testing_support::ReportWatch mWatch;
    FrameGuard mFrame;
    std::vector<std::string> mTitles;
    bool mSawWorkingCopy = false;
};

} // namespace

TEST_F(BuildRoofCommand, CancelChangesNothingAndOKStoresTheSettingsAndBuilds)
{
    auto document = makeDocumentWithSettings();
    FloorPlanWindow* window = open(document);
    ASSERT_NE(window, nullptr);
    roofParms& settings = document->getRoofParms();
    const int32_t unsaved = document->getUnsavedChanges();

    buildRoof(*window, 0, 1.0);
    ASSERT_EQ(mTitles, std::vector<std::string>{"Build Roof"});
    EXPECT_TRUE(mSawWorkingCopy) << "the dialog edits the command's working copy";
    EXPECT_DOUBLE_EQ(settings.getPitch(), 0.5);
    EXPECT_EQ(document->getUnsavedChanges(), unsaved);
    EXPECT_EQ(settings.getRoofMaster(), nullptr) << "Cancel built no roof";

    buildRoof(*window, 1, 1.0);
    EXPECT_EQ(mTitles.size(), 2u);
    EXPECT_DOUBLE_EQ(settings.getPitch(), 1.0);
    EXPECT_GT(document->getUnsavedChanges(), unsaved);
    EXPECT_NE(settings.getRoofMaster(), nullptr) << "OK builds the roofs";
}
