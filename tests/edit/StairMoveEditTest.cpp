// Moving a stair section: with the preference "Stair Edit Independent of
// Connected Stairs" on, the section moves alone and no copies show; off, the
// whole staircase moves and its other members are dragged as copies.
#include <memory>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "cad/picture.h"
#include "EditTestSupport.h"
#include "cad/Line.h"
#include "common/GroupOwner.h"
#include "document/plan.h"
#include "edit/MoveEditBehaviorGroup.h"
#include "shell/PrefMgr.h"
#include "stairs/StairJunction.h"
#include "stairs/StairMoveEditBehavior.h"
#include "stairs/landing.h"
#include "stairs/lineBox.h"
#include "stairs/stairSection.h"

namespace {

using edittest::EditFixture;

constexpr int kPrefIndependentStairs = 170;

class StairMoveEditTest : public EditFixture {
protected:
    StairMoveEditTest()
    {
        mDocument.setPlanHolder(&mLayers);
        mView.setBasePlanPtr(&mPlan);
        // With this preference at 0 the test expects the section to travel exactly as far as the
        // pointer.
        getPrefMgr().values().setInt(kPrefBumpingOn, 0);
    }
    ~StairMoveEditTest() override
    {
        // Normally null here, because the test's loop destroys its edit; it is still set when an
        // ASSERT returned early. info() lets go first, so that it does not keep a deleted edit.
        info().setEdit(nullptr);
        if (mEdit != nullptr) {
            edit::destroy(mEdit);
        }
        // mLayers is a member and dies before the base class's document, so the document must drop
        // it here.
        mDocument.setPlanHolder(nullptr);
    }
    stairSection* flight(const Location2& from, const Location2& to)
    {
        auto* section = new stairSection();
        // Whatever edges a new section starts with are dropped, so that the one line added below
        // decides its end points.
        section->deleteAllEdges();
        Line* edge = Line::withLineBox();
        edge->setPvector(pvector(from, to));
        section->appendEdge(edge);
        section->setWidth(36.0);
        mPlan.getPicture().addObject(section, -1, 0);
        return section;
    }
    StairMoveEditBehavior& startMove(stairSection& section, const Location2& anchor)
    {
        mEdit = new edit(mView);
        info().setEdit(mEdit);
        mEdit->setObject(&section);
        auto behavior = std::make_unique<StairMoveEditBehavior>(mEdit);
        StairMoveEditBehavior& move = *behavior;
        mEdit->pushBehavior(std::move(behavior));
        move.setStartPoint(anchor);
        // Start point and pointer begin at the same anchor, so the travel of a drag is the later
        // plan point minus the anchor.
        mEdit->setPlanPoint(anchor);
        return move;
    }

    testing_support::GroupOwner mLayers;
    plan mPlan{&mDocument};
};

TEST_F(StairMoveEditTest, ASectionMovesAloneOrWithItsStaircaseAsThePreferenceSays)
{
    for (const bool independent : {true, false}) {
        SCOPED_TRACE(independent);
        getPrefMgr().values().setInt(kPrefIndependentStairs, independent ? 1 : 0);
        // The flights leave a gap from x = 100 to x = 136, as long as they are wide (36). Its
        // middle, (118, 0), is where the landing is asked for.
        stairSection* lower = flight(Location2(0, 0), Location2(100, 0));
        stairSection* upper = flight(Location2(136, 0), Location2(236, 0));
        landing* platform = makeJunctionAt(kDrawStairsMode, Location2(118, 0), mPlan.getPicture(), &mDocument);
        ASSERT_NE(platform, nullptr);
        // Read after the landing is made, so that a change made by the joining does not count as
        // travel.
        const Location2 upperStart = upper->getEndPoint(0);
        const Location2 lowerStart = lower->getEndPoint(0);

        MoveEditBehaviorVisitor chooser;
        lower->accept(chooser);
        EXPECT_EQ(chooser.getResult(), StairMoveEditBehavior::kStairMoveBehaviorId);

        StairMoveEditBehavior& move = startMove(*lower, Location2(50, 0));
        ASSERT_TRUE(move.mouseDown(nullptr));
        ASSERT_EQ(move.getCopyCount(), independent ? 0u : 2u) << "the landing and the upper flight";
        // From (50, 0) to (60, 5) the pointer travels (10, 5), the offset the checks below add.
        mEdit->setPlanPoint(Location2(60, 5));
        move.mouseDrag(nullptr);
        // Runs no pass when the section moves alone. Otherwise there are two copies and the cast
        // skips the landing's, so the upper flight's is compared.
        for (size_t i = 0; i < move.getCopyCount(); ++i) {
            if (const auto* copy = dynamic_cast<const stairSection*>(move.getCopy(i))) {
                EXPECT_NEAR(copy->getEndPoint(0).x, upperStart.x + 10, 1e-9);
                EXPECT_NEAR(copy->getEndPoint(0).y, upperStart.y + 5, 1e-9);
            }
        }
        // The real objects stay until the release.
        EXPECT_NEAR(upper->getEndPoint(0).x, upperStart.x, 1e-9);
        std::vector<lobject*> changed;
        EXPECT_TRUE(move.mouseUp(changed, nullptr, nullptr));
        EXPECT_EQ(move.getCopyCount(), 0u);
        EXPECT_NEAR(lower->getEndPoint(0).x, lowerStart.x + 10, 1e-9);
        EXPECT_NEAR(lower->getEndPoint(0).y, lowerStart.y + 5, 1e-9);
        EXPECT_NEAR(upper->getEndPoint(0).x, upperStart.x + (independent ? 0 : 10), 1e-9);
        EXPECT_NEAR(upper->getEndPoint(0).y, upperStart.y + (independent ? 0 : 5), 1e-9);
        // The edit goes before the sections it refers to are deleted. The null keeps the
        // destructor from destroying it a second time.
        info().setEdit(nullptr);
        edit::destroy(mEdit);
        mEdit = nullptr;
        mPlan.getPicture().getObjectList().deleteAll();
    }
}

} // namespace
