// The snaps of walls in the lists of the drags: a move and an edge drag put
// the offset snap of walls first, an end drag the guide-crossing snap, and a
// wall's end keeps to the allowed angles before the other snaps.
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "EditTestSupport.h"
#include "cad/Line.h"
#include "common/StateGuards.h"
#include "edit/EdgeEditBehavior.h"
#include "edit/EndEditBehavior.h"
#include "edit/MoveEditBehavior.h"
#include "edit/edit.h"
#include "foundation/pvector.h"
#include "model/SnapAlgorithm.h"
#include "shell/PrefMgr.h"
#include "wall/Wall.h"
#include "wall/WallSnapAlgorithms.h"

namespace {

constexpr int kPrefWallsOnAllowedAnglesOnly = 217;

enum class Drag { Move, Edge, End };

class WallDragSnapOrderTest : public edittest::EditFixture {
protected:
    WallDragSnapOrderTest()
    {
        mWall.setReferenceLine(pvector(Location2(0.0, 0.0), Location2(40.0, 0.0)));
        mWall.setThickness(4.0);
    }

    // The edit's list for a drag of the object: the object's own changes,
    // then the drag's.
    std::vector<int32_t> adjusted(lobject& object, Drag drag)
    {
        endEdit();
        mEdit = new edit(mView);
        mEdit->setObject(&object);
        std::unique_ptr<EditBehavior> behavior;
        switch (drag) {
        case Drag::Move:
            behavior = std::make_unique<MoveEditBehavior>(mEdit);
            break;
        case Drag::Edge:
            behavior = std::make_unique<EdgeEditBehavior>(mEdit, false);
            break;
        case Drag::End:
            behavior = std::make_unique<EndEditBehavior>(mEdit);
            break;
        }
        // The drag runs: its handle is grabbed.
        behavior->selectHandle(0);
        mEdit->pushBehavior(std::move(behavior));
        SnapAlgorithmList algorithms{std::make_shared<GenericSnapAlgorithm>(kSnapEndPoint),
                                     std::make_shared<GenericSnapAlgorithm>(kSnapExtension),
                                     std::make_shared<GenericSnapAlgorithm>(kSnapNearest)};
        EXPECT_TRUE(mEdit->adjustSnapAlgorithms(algorithms));
        std::vector<int32_t> kinds;
        for (const auto& algorithm : algorithms) {
            kinds.push_back(algorithm->getKind());
            if (algorithm->getKind() == kSnapWallOffset) {
                EXPECT_NE(dynamic_cast<const WallOffsetSnapAlgorithm*>(algorithm.get()), nullptr);
            }
            if (algorithm->getKind() == kSnapWallAngleIntersection) {
                EXPECT_NE(dynamic_cast<const WallSnapOnAngleIntersectionAlgorithm*>(algorithm.get()), nullptr);
            }
        }
        endEdit();
        return kinds;
    }

    Wall mWall;
    Line mLine{pvector(Location2(0.0, 10.0), Location2(40.0, 10.0))};
};

TEST_F(WallDragSnapOrderTest, TheDragsOfWallsPutTheSnapsOfWallsFirstWithSnappingToIntersections)
{
    struct Case {
        const char* what;
        Drag drag;
        bool wall;
        bool intersections;
        bool objectSnapping;
        bool allowedAnglesOnly;
        std::vector<int32_t> expected;
    };
    const int32_t end = kSnapEndPoint, angle = kSnapExtension, nearest = kSnapNearest;
    const int32_t offset = kSnapWallOffset, crossing = kSnapWallAngleIntersection;
    const Case cases[] = {
        // Object snapping off: the wall's drag itself adds nothing, the
        // drag's rule alone puts the offset snap first.
        {"move", Drag::Move, true, true, false, true, {offset, end, angle, nearest}},
        {"move, no intersections", Drag::Move, true, false, false, true, {end, angle, nearest}},
        // With object snapping the wall's drag has one already: still one,
        // first.
        {"move, object snapping", Drag::Move, true, true, true, true, {offset, end, angle, nearest}},
        {"move of a line", Drag::Move, false, true, false, true, {offset, end, angle, nearest}},
        // The edge drag also puts the object snap before the angle snap.
        {"edge", Drag::Edge, true, true, false, true, {offset, end, nearest, angle}},
        {"edge, no intersections", Drag::Edge, true, false, false, true, {end, nearest, angle}},
        // The end of a wall keeps to the allowed angles before all but the
        // guide crossings; a line's end does not.
        {"end", Drag::End, true, true, false, true, {crossing, angle, end, nearest}},
        {"end, angles free", Drag::End, true, true, false, false, {crossing, end, angle, nearest}},
        {"end, no intersections", Drag::End, true, false, false, true, {angle, end, nearest}},
        {"end of a line", Drag::End, false, true, false, true, {crossing, end, angle, nearest}},
    };
    for (const Case& each : cases) {
        const testing_support::FlagPreferenceGuard intersections(kPrefCadSnapToIntersections, each.intersections);
        const testing_support::FlagPreferenceGuard objects(kPrefObjectSnappingEnabled, each.objectSnapping);
        const testing_support::FlagPreferenceGuard angles(kPrefWallsOnAllowedAnglesOnly, each.allowedAnglesOnly);
        lobject& object = each.wall ? static_cast<lobject&>(mWall) : static_cast<lobject&>(mLine);
        EXPECT_EQ(adjusted(object, each.drag), each.expected) << each.what;
    }
}

} // namespace
