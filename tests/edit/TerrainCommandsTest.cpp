// The terrain commands of a plan view: creating a terrain around the plan's
// content, building it (asking first when it is up to date) and clearing it.
#include <limits>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "EditTestSupport.h"
#include "cad/Line.h"
#include "cad/picture.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "edit/EditBehaviorFactory.h"
#include "edit/EditCommandBehavior.h"
#include "error/MessagingTestSupport.h"
#include "foundation/BoundingBox.h"
#include "foundation/devTrans.h"
#include "foundation/pvector.h"
#include "images/pictframe.h"
#include "images/sheetSetup.h"
#include "terrain/Terrain.h"
#include "terrain/TerrainPolygon.h"

namespace {

using TerrainSpace::Terrain;

constexpr int32_t kCreateTerrainCode = 204;
constexpr int32_t kBuildTerrainCode = 205;
constexpr int32_t kClearTerrainCode = 206;

// Each test drives the commands through run() and then reads the result from the plan, the terrain
// or the recorded messages. The document, plan, view and window info come from the base fixture.
class TerrainCommandFixture : public edittest::ModeFixture {
protected:
    TerrainCommandFixture() { mDocument.setGenInfo(std::make_unique<genPlanInfo>(&mDocument)); }
    // This body runs before the base fixture's members are destroyed, so the document can still be
    // reached here to take the terrain out of its info.
    ~TerrainCommandFixture() override
    {
        if (genPlanInfo* info = mDocument.getGenInfo()) {
            info->setTerrain(nullptr);
        }
    }
    // Puts the command's behaviour on a fresh edit and calls its mouseUp directly, with no changed
    // objects and no original or copy. The result is the command's own answer: false when it was
    // refused or declined.
    bool run(int32_t code)
    {
        // The edit of the command before goes.
        endWindowEdits();
        auto* controller = new edit(mView);
        controller->pushBehavior(EditBehaviorFactory::create(code, *controller));
        info().setEdit(controller);
        std::vector<lobject*> changed;
        // The cast is to a reference, so a code whose behaviour is of another type throws and
        // fails the test instead of going on with a null pointer.
        return dynamic_cast<EditCommandBehavior&>(*controller->getBehaviors().front())
            .mouseUp(changed, nullptr, nullptr);
    }
    // Counts only messages recorded after the mark was made and only those of the given code, so
    // other messages don't disturb the result.
    int codesSince(const HistoryMark& mark, int code) const
    {
        int n = 0;
        for (const MessageRecord& record : mark.added()) {
            n += record.code == code ? 1 : 0;
        }
        return n;
    }
    // Looks through the plan's objects themselves, because getTerrain() alone would not reveal a
    // second terrain left in the list.
    int terrainsInPlan()
    {
        int n = 0;
        for (lobject* object : mPlan.getAnnotationList()) {
            n += dynamic_cast<Terrain*>(object) != nullptr ? 1 : 0;
        }
        return n;
    }
    // The plan shows its sheet, a letter page at 1/4" to the foot, whose
    // boundary lies round the origin and down the plan.
    void showFittedSheet()
    {
        sheetSetup& setup = mPlan.getSheetSetup();
        setup.setPaperWidth(8.5);
        setup.setPaperHeight(11.0);
        // A quarter inch to twelve inches is 1/48, so the page covers 8.5 * 48 = 408 by 11 * 48 =
        // 528 in the plan.
        setup.setDrawingScale(1.0 / 48.0);
        setup.setShowsSheet(true);
        // The qualified name calls basePlan's version directly, without virtual dispatch.
        mPlan.basePlan::fitPictureFrame(setup);
        const pictframe* frame = mPlan.getPicture().findSheetFrame();
        // These checks give the sheet tests their meaning: a frame that is missing, hidden or
        // without bounds could not affect the terrain anyway.
        ASSERT_NE(frame, nullptr);
        ASSERT_FALSE(frame->neverDisplayed()) << "the boundary is shown";
        BoundingBox bounds(1);
        frame->growBounds(&mView, bounds);
        ASSERT_TRUE(bounds.isValid()) << "the boundary has bounds of its own";
    }
    // A line from the origin to (1000, 300).
    void addLineAcrossThePlan()
    {
        auto* line = new Line(pvector(Location2(0, 0), Location2(1000, 300)));
        line->initForPlan(&mPlan, &mPlan);
        mPlan.addObject(line);
    }
    // The plan's terrain is the rectangle of the half sizes about the middle,
    // from its top-left corner round to its bottom-right one.
    void expectTerrainRound(const Location2& middle, double halfWidth, double halfDepth)
    {
        ASSERT_NE(mPlan.getTerrain(), nullptr);
        const std::vector<Location3> outline = outlineOf(*mPlan.getTerrain());
        ASSERT_EQ(outline.size(), 4u);
        // Corners 0 and 2 are diagonally opposite, which is enough to fix the middle and both
        // sizes of an upright rectangle. Larger y is further up.
        EXPECT_NEAR(outline[0].x, middle.x - halfWidth, 1e-9);
        EXPECT_NEAR(outline[0].y, middle.y + halfDepth, 1e-9);
        EXPECT_NEAR(outline[2].x, middle.x + halfWidth, 1e-9);
        EXPECT_NEAR(outline[2].y, middle.y - halfDepth, 1e-9);
    }
    std::vector<Location3> outlineOf(const Terrain& terrain)
    {
        TerrainSpace::TerrainPolygon polygon;
        polygon.buildFrom(terrain, 7.5, 0.0, std::numeric_limits<double>::max());
        return polygon.getVertices();
    }
};

TEST_F(TerrainCommandFixture, AnEmptyPlanGetsATerrainCentredOnTheViewAndASecondIsRefused)
{
    ASSERT_TRUE(run(kCreateTerrainCode));
    Terrain* terrain = mPlan.getTerrain();
    ASSERT_NE(terrain, nullptr);
    EXPECT_EQ(terrain->getBasePlanPtr(), &mPlan);
    const devTrans& shown = mView.getTransform();
    const Location2 middle = shown.deviceToPlan(Location2(shown.getXDev() / 2.0, shown.getYDev() / 2.0));
    const std::vector<Location3> outline = outlineOf(*terrain);
    ASSERT_EQ(outline.size(), 4u);
    // Clockwise from the top left, 600 wide and 1200 deep.
    const Location2 expected[] = {{middle.x - 300, middle.y + 600},
                                  {middle.x + 300, middle.y + 600},
                                  {middle.x + 300, middle.y - 600},
                                  {middle.x - 300, middle.y - 600}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(outline[i].x, expected[i].x, 1e-9) << i;
        EXPECT_NEAR(outline[i].y, expected[i].y, 1e-9) << i;
    }
    EXPECT_TRUE(terrain->isClosed());

    // Marked after the first creation, so only messages of the refused second one are counted.
    HistoryMark mark;
    EXPECT_FALSE(run(kCreateTerrainCode));
    EXPECT_EQ(codesSince(mark, 272004708), 1);
    EXPECT_EQ(terrainsInPlan(), 1);
    EXPECT_EQ(mPlan.getTerrain(), terrain);
}

TEST_F(TerrainCommandFixture, ContentWidensTheTerrainAndTheDepthKeepsItsLeast)
{
    addLineAcrossThePlan();
    ASSERT_TRUE(run(kCreateTerrainCode));
    // The line's box has its middle at (500, 150). Its half width of 500 grows by 60 to 560, while
    // its half depth of 150 is far below 600, so 600 stands.
    expectTerrainRound(Location2(500, 150), 560, 600);
}

// The sheet boundary shows where the paper lies: the terrain goes round the
// drawing, or round the view's middle when there is none, whatever the sheet.
TEST_F(TerrainCommandFixture, TheShownSheetBoundaryIsNoContentOfTheTerrain)
{
    // A fatal assertion in a helper leaves only the helper, so this wrapper is needed to stop the
    // test as well.
    ASSERT_NO_FATAL_FAILURE(showFittedSheet());
    ASSERT_TRUE(run(kCreateTerrainCode));
    const devTrans& shown = mView.getTransform();
    expectTerrainRound(shown.deviceToPlan(Location2(shown.getXDev() / 2.0, shown.getYDev() / 2.0)), 300, 600);
}

TEST_F(TerrainCommandFixture, TheShownSheetBoundaryLeavesTheTerrainRoundTheDrawing)
{
    ASSERT_NO_FATAL_FAILURE(showFittedSheet());
    addLineAcrossThePlan();
    ASSERT_TRUE(run(kCreateTerrainCode));
    // The same numbers as without a sheet. The boundary lies round the origin, so counting it
    // would stretch the box left of the line's start at x 0 and move the middle.
    expectTerrainRound(Location2(500, 150), 560, 600);
}

TEST_F(TerrainCommandFixture, BuildingAnUpToDateTerrainAsksAndClearingNeedsNoQuestion)
{
    EXPECT_FALSE(run(kBuildTerrainCode)) << "no terrain";
    EXPECT_FALSE(run(kClearTerrainCode)) << "no terrain";
    ASSERT_TRUE(run(kCreateTerrainCode));
    Terrain* terrain = mPlan.getTerrain();

    ScriptedAnswers answers;
    // With No prepared, the first build can only succeed if no question is asked.
    answers.dialogAnswer = kAnswerNo;
    MessageModeGuard asking(kModeDialog);
    EXPECT_TRUE(run(kBuildTerrainCode)) << "a new terrain builds without asking";
    EXPECT_TRUE(answers.dialogs.empty());
    EXPECT_FALSE(terrain->needsRebuild());

    EXPECT_FALSE(run(kBuildTerrainCode));
    ASSERT_EQ(answers.dialogs.size(), 1u);
    EXPECT_EQ(answers.dialogs[0].code, 272032264);
    EXPECT_FALSE(terrain->needsRebuild()) << "No leaves it as it was";

    answers.dialogAnswer = kAnswerYes;
    EXPECT_TRUE(run(kBuildTerrainCode));
    // The dialogs add up over the whole test: one from the build answered No and one from this
    // build.
    EXPECT_EQ(answers.dialogs.size(), 2u);
    EXPECT_FALSE(terrain->needsRebuild());

    for (int i = 0; i < 2; ++i) {
        // Resetting the flags first proves that this very run sets them again. The second round
        // also shows that clearing can be repeated.
        terrain->setStageFlags(0);
        EXPECT_TRUE(run(kClearTerrainCode)) << i;
        // The mask requires every waiting bit but lets other flags be set.
        EXPECT_EQ(terrain->getStageFlags() & Terrain::kAllStagesWait, Terrain::kAllStagesWait) << i;
    }
    EXPECT_TRUE(run(kBuildTerrainCode));
    // Still two dialogs, although the prepared answer is now Yes, so the count and not the result
    // shows that nothing was asked.
    EXPECT_EQ(answers.dialogs.size(), 2u) << "a cleared terrain builds without asking";
}

} // namespace
