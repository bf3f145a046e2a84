// A real 3D window on a scene of the first floor: an object of the floor that
// changes rebuilds the scene and the window is painted again; before it
// paints, the document carries changed defaults into the terrain, except
// while an object is being moved.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "PlanWindowSupport.h"
#include "app/Base3DWindow.h"
#include "app/FloorPlanWindow.h"
#include "app/FloorPlanWindowClass.h"
#include "cad/Line.h"
#include "common/StateGuards.h"
#include "common/TestSupport.h"
#include "document/Document.h"
#include "document/StepTrace.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "edit/EditInfo.h"
#include "edit/edit.h"
#include "foundation/pvector.h"
#include "shell/TovelView.h"
#include "terrain/Terrain.h"
#include "view3d/viewScene.h"

using planwin_test::FrameGuard;
using planwin_test::makeDocumentWithSettings;

namespace {

// Counts the terrain refreshes while it lives.
class TerrainRefreshes {
public:
    TerrainRefreshes()
        : mPrevious(setStepRecorder([this](const std::string& step) { mCount += step == "Terrain::refresh"; }))
    {
    }
    ~TerrainRefreshes() { setStepRecorder(mPrevious); }
    int count() const { return mCount; }

private:
    int mCount = 0;
    StepRecorder mPrevious;
};

// A 3D window that counts its completed paints.
class CountingWindow : public Base3DWindow {
public:
    using Base3DWindow::Base3DWindow;
    void onAfterPaint() override
    {
        Base3DWindow::onAfterPaint();
        ++paints;
    }
    int paints = 0;
};

class Scene3DRefresh : public ::testing::Test {
protected:
    void SetUp() override
    {
        mTerrain.joinPlan(mDocument->getFloorPlan(1));
        mDocument->getGenInfo()->setTerrain(&mTerrain);
        mScene.setViewType(7);
        // As a window opened from a floor: the scene is its plan.
        mWindow = new CountingWindow(&mScene, mDocument);
        mWindow->getViewPtr()->setViewScene(&mScene);
        ASSERT_TRUE(mWindow->create(kPlanWindowKind, std::string()));
        testing_support::pumpEventsUntil([] { return false; }, 150);
    }
    void TearDown() override
    {
        if (mWindow != nullptr && mWindow->getViewPtr() != nullptr) {
            mWindow->getViewPtr()->setViewScene(nullptr);
        }
        mDocument->getGenInfo()->setTerrain(nullptr);
    }
    // Paints what is invalid and lets the toolkit run: whether the window
    // painted meanwhile. The wait ends at the first paint; its bound is wide
    // for a loaded machine, where the software renderer can take seconds.
    bool paintsWhatIsInvalid()
    {
        const int before = mWindow->paints;
        if (wxWindow* canvas = mWindow->getCanvas()) {
            canvas->Update();
        }
        testing_support::pumpEventsUntil([&] { return mWindow->paints != before; }, 5000);
        return mWindow->paints != before;
    }

    testing_support::PreferencesGuard mPreferences;
    FrameGuard mFrame;
    std::shared_ptr<Document> mDocument = makeDocumentWithSettings();
    TerrainSpace::Terrain mTerrain;
    viewScene mScene{mDocument.get(), mDocument->getFloorPlan(1)};
    CountingWindow* mWindow = nullptr;
};

} // namespace

TEST_F(Scene3DRefresh, AChangedObjectOfTheFloorRebuildsTheSceneAndTheWindowPaintsAgain)
{
    auto* line = new Line(pvector(Location2(0.0, 0.0), Location2(100.0, 0.0)));
    plan* floor = mDocument->getFloorPlan(1);
    floor->addObject(line);
    paintsWhatIsInvalid();
    // Without an update nothing in the scene is stale, and a drawing of the
    // whole window would show nothing new.
    int32_t builds = mScene.getRebuildCount();
    floor->invalidateObject(line, 2, false);
    EXPECT_EQ(mScene.getRebuildCount(), builds);

    for (const int32_t mode : {-1, 2}) {
        SCOPED_TRACE(mode);
        builds = mScene.getRebuildCount();
        floor->invalidateObject(line, mode, true);
        EXPECT_EQ(mScene.getRebuildCount(), builds + 1);
        EXPECT_TRUE(paintsWhatIsInvalid()) << "the window shows the rebuilt scene";
    }
}

TEST_F(Scene3DRefresh, BeforeItPaintsTheTerrainTakesChangedDefaultsUnlessAnObjectMoves)
{
    ASSERT_NE(mWindow->getEditInfo(), nullptr);
    {
        TerrainRefreshes refreshes;
        mWindow->invalidate();
        ASSERT_TRUE(paintsWhatIsInvalid());
        EXPECT_GE(refreshes.count(), 1);
    }
    // While an object is being moved the defaults wait.
    edit* moving = new edit(*mWindow->getViewPtr());
    mWindow->getEditInfo()->setMoveEdit(moving);
    {
        TerrainRefreshes refreshes;
        mWindow->invalidate();
        ASSERT_TRUE(paintsWhatIsInvalid());
        EXPECT_EQ(refreshes.count(), 0);
    }
    mWindow->getEditInfo()->setMoveEdit(nullptr);
    edit::destroy(moving);

    // A plan window paints without them.
    mdiWindow* planWindow = createFloorPlanWindow(mDocument->getFloorPlan(1), mDocument, "Plan");
    ASSERT_NE(planWindow, nullptr);
    testing_support::pumpEventsUntil([] { return false; }, 150);
    {
        TerrainRefreshes refreshes;
        planwin_test::repaint(*planWindow, 300);
        EXPECT_EQ(refreshes.count(), 0);
    }
}
