// The terrain commands of a plan view: creating a terrain around the plan's
// content, building it (asking first when it is up to date) and clearing it.
#include <limits>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "EditTestSupport.h"
#include "cad/Line.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "edit/EditBehaviorFactory.h"
#include "edit/EditCommandBehavior.h"
#include "error/MessagingTestSupport.h"
#include "foundation/devTrans.h"
#include "foundation/pvector.h"
#include "terrain/Terrain.h"
#include "terrain/TerrainPolygon.h"

namespace {

using TerrainSpace::Terrain;

constexpr int32_t kCreateTerrainCode = 204;
constexpr int32_t kBuildTerrainCode = 205;
constexpr int32_t kClearTerrainCode = 206;

class TerrainCommandFixture : public edittest::ModeFixture {
protected:
    TerrainCommandFixture() { mDocument.setGenInfo(std::make_unique<genPlanInfo>(&mDocument)); }
    ~TerrainCommandFixture() override
    {
        if (genPlanInfo* info = mDocument.getGenInfo()) {
            info->setTerrain(nullptr);
        }
    }
    bool run(int32_t code)
    {
        // The edit of the command before goes.
        endWindowEdits();
        auto* controller = new edit(mView);
        controller->pushBehavior(EditBehaviorFactory::create(code, *controller));
        info().setEdit(controller);
        std::vector<lobject*> changed;
        return dynamic_cast<EditCommandBehavior&>(*controller->getBehaviors().front())
            .mouseUp(changed, nullptr, nullptr);
    }
    int codesSince(const HistoryMark& mark, int code) const
    {
        int n = 0;
        for (const MessageRecord& record : mark.added()) {
            n += record.code == code ? 1 : 0;
        }
        return n;
    }
    int terrainsInPlan()
    {
        int n = 0;
        for (lobject* object : mPlan.getAnnotationList()) {
            n += dynamic_cast<Terrain*>(object) != nullptr ? 1 : 0;
        }
        return n;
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
    const Location2 expected[] = {{middle.x - 300, middle.y + 600},
                                  {middle.x + 300, middle.y + 600},
                                  {middle.x + 300, middle.y - 600},
                                  {middle.x - 300, middle.y - 600}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(outline[i].x, expected[i].x, 1e-9) << i;
        EXPECT_NEAR(outline[i].y, expected[i].y, 1e-9) << i;
    }
    EXPECT_TRUE(terrain->isClosed());

    HistoryMark mark;
    EXPECT_FALSE(run(kCreateTerrainCode));
    EXPECT_EQ(codesSince(mark, 272004708), 1);
    EXPECT_EQ(terrainsInPlan(), 1);
    EXPECT_EQ(mPlan.getTerrain(), terrain);
}

TEST_F(TerrainCommandFixture, ContentWidensTheTerrainAndTheDepthKeepsItsLeast)
{
    auto* line = new Line(pvector(Location2(0, 0), Location2(1000, 300)));
    line->initForPlan(&mPlan, &mPlan);
    mPlan.addObject(line);
    ASSERT_TRUE(run(kCreateTerrainCode));
    const std::vector<Location3> outline = outlineOf(*mPlan.getTerrain());
    ASSERT_EQ(outline.size(), 4u);
    EXPECT_NEAR(outline[0].x, 500 - 560, 1e-9);
    EXPECT_NEAR(outline[0].y, 150 + 600, 1e-9);
    EXPECT_NEAR(outline[2].x, 500 + 560, 1e-9);
    EXPECT_NEAR(outline[2].y, 150 - 600, 1e-9);
}

TEST_F(TerrainCommandFixture, BuildingAnUpToDateTerrainAsksAndClearingNeedsNoQuestion)
{
    EXPECT_FALSE(run(kBuildTerrainCode)) << "no terrain";
    EXPECT_FALSE(run(kClearTerrainCode)) << "no terrain";
    ASSERT_TRUE(run(kCreateTerrainCode));
    Terrain* terrain = mPlan.getTerrain();

    ScriptedAnswers answers;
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
    EXPECT_EQ(answers.dialogs.size(), 2u);
    EXPECT_FALSE(terrain->needsRebuild());

    for (int i = 0; i < 2; ++i) {
        terrain->setStageFlags(0);
        EXPECT_TRUE(run(kClearTerrainCode)) << i;
        EXPECT_EQ(terrain->getStageFlags() & Terrain::kAllStagesWait, Terrain::kAllStagesWait) << i;
    }
    EXPECT_TRUE(run(kBuildTerrainCode));
    EXPECT_EQ(answers.dialogs.size(), 2u) << "a cleared terrain builds without asking";
}

} // namespace
