// A wall's plan outline and its cache, the planes of its sides, the ids its
// part records name, and a wall deleted from its floor.
#include <memory>
#include <vector>

#include <Geom_Plane.hxx>
#include <gp_Pln.hxx>
#include <gtest/gtest.h>

#include "cad/Line.h"
#include "cad/cirArc.h"
#include "cad/polyLine.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "openings/opening.h"
#include "rooms/room.h"
#include "wall/Wall.h"
#include "wall/WallVertex.h"
#include "WallFloorFixture.h"

namespace {

struct OutlineFloor : OneWallFloor {
    // Returns the edge with its direction, from start vertex to end vertex, so that a test can
    // check the order in which the outline runs.
    static pvector edge(const polyLineS2& outline, int32_t i)
    {
        const Line& line = outline.getLine(i);
        return pvector(line.getEndPoint(STARTV), line.getEndPoint(ENDV));
    }
};

TEST_F(OutlineFloor, TheOutlineRunsAlongSideZeroTheEndSideOneBackAndTheStart)
{
    Wall* wall = addWall(Location2(0, 0), Location2(100, 0));
    std::unique_ptr<polyLineS2> outline = wall->getMainOutline();
    ASSERT_NE(outline, nullptr);
    ASSERT_EQ(outline->numEdges(), 4);
    EXPECT_TRUE(outline->isClosed());
    // Side 0 lies to the left of the line (y = 3), side 1 to its right.
    const Location2 corners[] = {{0, 3}, {100, 3}, {100, -3}, {0, -3}};
    // The next corner is taken modulo 4, so the last edge must end at corner 0, where the first
    // one starts.
    for (int32_t i = 0; i < 4; ++i) {
        const pvector side = edge(*outline, i);
        EXPECT_NEAR(side.getStart().x, corners[i].x, 1e-12) << i;
        EXPECT_NEAR(side.getStart().y, corners[i].y, 1e-12) << i;
        EXPECT_NEAR(side.getEndPoint(ENDV).x, corners[(i + 1) % 4].x, 1e-12) << i;
        EXPECT_NEAR(side.getEndPoint(ENDV).y, corners[(i + 1) % 4].y, 1e-12) << i;
    }
    // From the edit line the outline is the same.
    std::unique_ptr<polyLineS2> edited = wall->getMainPart().makeOutline(false, true, false);
    ASSERT_NE(edited, nullptr);
    for (int32_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(edge(*edited, i).getStart().y, corners[i].y, 1e-12) << i;
    }
    // Without either it has no sides.
    EXPECT_EQ(wall->getMainPart().makeOutline(false, false, false), nullptr);
}

TEST_F(OutlineFloor, TheOutlineStandsFromTheLowestFloorToTheHighestCeilingBeside)
{
    Wall* wall = addWall(Location2(0, 0), Location2(100, 0));
    // Without rooms: the floor's level and its ceiling.
    std::unique_ptr<polyLineS2> plain = wall->getMainOutline();
    // The outline's heights count from the floor's level, so the elevation is taken off the
    // ceiling.
    const double ceiling = floor->getCeilingElevation() - floor->getFloorElevation();
    EXPECT_DOUBLE_EQ(plain->getElevation(), ceiling);
    EXPECT_DOUBLE_EQ(plain->getThickness(), ceiling);
    room left;
    left.setFloorAndCeiling(-4.0, 100.0);
    room right;
    right.setFloorAndCeiling(2.0, 120.0);
    // The two rooms name the wall's vertices in opposite order: side 0 from start to end, side 1
    // from end to start.
    left.addWallSide(wall, 0, wall->getVertices().front().get(), wall->getVertices().back().get());
    right.addWallSide(wall, 1, wall->getVertices().back().get(), wall->getVertices().front().get());
    ASSERT_TRUE(left.linkWallSides());
    ASSERT_TRUE(right.linkWallSides());
    std::unique_ptr<polyLineS2> raised = wall->getMainOutline();
    // The elevation is the higher ceiling, 120 of 100 and 120. The thickness reaches from there
    // down to the lower floor, -4 of -4 and 2, which makes 124.
    EXPECT_DOUBLE_EQ(raised->getElevation(), 120.0);
    EXPECT_DOUBLE_EQ(raised->getThickness(), 124.0);
    // The rooms are locals and the wall outlives them, so they are unlinked before they go.
    left.unlinkWallSides();
    right.unlinkWallSides();
}

TEST_F(OutlineFloor, TheCachedOutlineIsDroppedByAnUpdate)
{
    Wall* wall = addWall(Location2(0, 0), Location2(100, 0));
    const polyLineS2* first = wall->getOutlinePolyLine();
    ASSERT_NE(first, nullptr);
    // The same address on a second call shows that the outline is kept and not built again.
    EXPECT_EQ(wall->getOutlinePolyLine(), first);
    EXPECT_NEAR(edge(*first, 0).getStart().y, 3.0, 1e-12);
    wall->setThickness(10.0);
    wall->update();
    // The first pointer may dangle after the update, so the new outline is judged by its geometry
    // and not by comparing addresses: a thickness of 10 puts side 0 at y = 5.
    const polyLineS2* second = wall->getOutlinePolyLine();
    ASSERT_NE(second, nullptr);
    EXPECT_NEAR(edge(*second, 0).getStart().y, 5.0, 1e-12);
}

TEST_F(OutlineFloor, ASideSurfaceIsThePlaneAtItsBoundary)
{
    Wall* wall = addWall(Location2(10, 20), Location2(10, 120));
    // The wall runs along +y: its right normal is +x, side 1 at x = 13.
    const opencascade::handle<Geom_Surface> last = wall->getMainPart().makeSideSurface(true);
    const opencascade::handle<Geom_Surface> first = wall->getMainPart().makeSideSurface(false);
    // The plain pointer is valid only while the handle it came from is held.
    const auto* plane = dynamic_cast<const Geom_Plane*>(last.get());
    ASSERT_NE(plane, nullptr);
    const gp_Pln side1 = plane->Pln();
    EXPECT_NEAR(side1.Axis().Direction().X(), 1.0, 1e-12);
    EXPECT_NEAR(side1.Location().X(), 13.0, 1e-12);
    EXPECT_NEAR(side1.Location().Y(), 20.0, 1e-12);
    // The plane's own x axis follows the wall's direction, +y.
    EXPECT_NEAR(side1.XAxis().Direction().Y(), 1.0, 1e-12);
    const auto* other = dynamic_cast<const Geom_Plane*>(first.get());
    ASSERT_NE(other, nullptr);
    // The other side lies half the thickness to the left: 10 - 3 = 7.
    EXPECT_NEAR(other->Pln().Location().X(), 7.0, 1e-12);
    // A curved wall has no plane.
    Wall curved;
    curved.setReferenceLine(cirArc());
    EXPECT_TRUE(curved.makeSurfaceAtOffset(1.0).IsNull());
}

TEST_F(OutlineFloor, PartRecordsTakeTheirIdsInTheDocumentOrLoseThem)
{
    Wall* wall = addWall(Location2(0, 0), Location2(100, 0));
    WallPart& part = wall->getMainPart();
    part.resetLineLists();
    // Guards the indexing below, which would be undefined on an empty list.
    ASSERT_FALSE(part.getLineLists().empty());
    WallLineRecord record;
    // Mixes ids with an empty one; of these only 8 is given a new id below.
    record.objects = {simpleID(7), simpleID(8), simpleID::none(), simpleID(9)};
    part.getLineLists()[0].push_back(record);
    part.getJoinLists()[1].push_back(record);
    // Has to be in place before setDocument, which looks the ids up.
    document.getIDManager().addRemap(simpleID(8), simpleID(80));
    part.setDocument(&document);
    EXPECT_EQ(part.getLineLists()[0][0].objects[1], simpleID(80));
    EXPECT_EQ(part.getJoinLists()[1][0].objects[1], simpleID(80));
    // Without a document the ids have nothing to refer to, so all four are cleared, including the
    // 80 just put in.
    part.setDocument(nullptr);
    for (const simpleID& id : part.getLineLists()[0][0].objects) {
        EXPECT_EQ(id, simpleID::none());
    }
    for (const simpleID& id : part.getJoinLists()[1][0].objects) {
        EXPECT_EQ(id, simpleID::none());
    }
}

TEST_F(OutlineFloor, ADeletedWallLeavesItsSlotAndTheWallItMetKeepsItsEnd)
{
    Wall* first = addWall(Location2(0, 0), Location2(100, 0));
    // Built on the first wall's end vertex, so the two walls share it when the first is deleted.
    Wall* second = addWall(Location2(100, 0), Location2(100, 80), first->getVertices().back());
    // Read before the deletion, after which the first wall must not be used.
    const int32_t slot = first->getPlanIndex();
    auto* door = new opening();
    door->setPositionAlong(50.0);
    first->addOpening(door, 0, false);
    // Set to 0 so that the 1 expected at the end can only come from the deletion.
    floor->setRoomsDirty(0);
    first->deleteFromPlan();
    EXPECT_EQ(floor->getWalls().getAt(slot), nullptr);
    EXPECT_EQ(second->getEndPoint(0), Location2(100, 0));
    // The shared vertex survives and no longer lists the deleted wall.
    EXPECT_EQ(second->getVertices().front()->getWalls(), std::vector<Wall*>{second});
    // The floor's rooms are found again without the wall.
    EXPECT_EQ(floor->getRoomsDirty(), 1);
}

TEST_F(OutlineFloor, ADeletedDeckRailingMarksTheDocumentsRooms)
{
    struct Case {
        uint32_t flags;
        bool railing;
        int32_t marked;
    };
    // Rooms are marked only when the wall is a railing and also has flag 0x20000; the second case
    // lacks the railing and the third the flag.
    for (const Case& c : {Case{0x20000, true, 1}, Case{0x20000, false, 0}, Case{0x8, true, 0}}) {
        Wall* wall = addWall(Location2(0, 0), Location2(100, 0));
        wall->setRailing(c.railing);
        wall->setRailingFlags(c.flags);
        // The counter is compared before and after, so that whatever adding the wall did to it
        // does not count.
        const int32_t before = document.getRoomInvalidations();
        wall->deleteFromPlan();
        EXPECT_EQ(document.getRoomInvalidations() - before, c.marked) << c.flags << c.railing;
    }
}

TEST(WallDeletion, AWallWithoutPlanIsNotDeleted)
{
    // The test owns this wall. If deleteFromPlan deleted it as well, it would be destroyed twice.
    auto wall = std::make_unique<Wall>();
    wall->setReferenceLine(pvector(Location2(0, 0), Location2(10, 0)));
    wall->createEndVertices(false);
    wall->deleteFromPlan();
    // Both end vertices are still there, so the call left the wall as it was.
    EXPECT_EQ(wall->getVertices().size(), 2u);
}

} // namespace
