// The automatic slabs under slab platforms, a floor platform's link to its
// room, and whether a wall rises above a platform.
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "cad/Slab.h"
#include "cad/picture.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "foundation/Units.h"
#include "common/ReportWatch.h"
#include "platform/CeilingSplit.h"
#include "platform/DocumentPlatforms.h"
#include "platform/DrawnPlatformHoles.h"
#include "platform/FloorPlatformBoxes.h"
#include "platform/JoinedWalls.h"
#include "platform/PlatformShapes.h"
#include "platform/SlabRebuild.h"
#include "platform/platEd.h"
#include "rooms/room.h"
#include "wall/Wall.h"
#include "wall/WallHeightSegment.h"
#include "wall/foundation.h"

namespace {

// Filters the picture's mixed object list by dynamic type. A null entry fails the cast as well and
// is skipped. The result borrows its pointers from the picture, so a list taken before a rebuild
// may be out of date after it and the tests fetch a new one.
std::vector<Slab*> slabsOf(plan& floor)
{
    std::vector<Slab*> found;
    auto& objects = floor.getPicture().getObjectList();
    for (int32_t i = 0; i < objects.size(); ++i) {
        if (auto* slab = dynamic_cast<Slab*>(objects.getAt(i))) {
            found.push_back(slab);
        }
    }
    return found;
}

// Follows the loop chain from the loop after the outline, so the outline itself is not counted. An
// outline without holes gives 0, and one with two contained loops gives 2.
int holesOf(const polyLineS& outline)
{
    int n = 0;
    for (const polyLineS* loop = outline.getNextLoop(); loop != nullptr; loop = loop->getNextLoop()) {
        ++n;
    }
    return n;
}

// The platforms are on floor 1 and their slab is made on floor 0, so the rebuild is called with
// the floor below the platforms. Running it three times checks the first creation, a run with
// nothing changed, and a run after the platform has moved.
TEST(SlabRebuild, SlabPlatformsGetTheirSlabsAndKeepThemThroughARebuild)
{
    UnitSystemGuard units(false);
    FacedFloors floors({0, 1});
    // The slab's footing width comes from the document's default foundation, so one has to be in
    // place before the rebuild. The 192 set here is read back from the finished slab.
    floors.document.getGenInfo()->setDefaultObject(26, new foundation);
    findDefaultFoundation(&floors.floor(0))->setFootingWidth(192);
    std::unique_ptr<platForm> made = facedPlatform(box(0, 0, 240, 180), platForm::kFloor, 2.0);
    // Thickness is kept in sixteenths of an inch: 64 steps are the 4.0 expected of the slab below.
    made->setThicknessSteps(64);
    made->setPlatFlags(platForm::kMonolithicSlab);
    std::unique_ptr<platForm> hole = facedPlatform(box(40, 40, 100, 100), platForm::kFloor, 2.0);
    // A hole runs the opposite way round from its outline, so the loop is reversed before it is
    // marked and handed over. The release gives the hole to the platform that contains it.
    hole->reverse();
    hole->setHole(true);
    made->addContained(hole.release(), true);
    floors.add(1, std::move(made));
    // A floor platform without the slab flag makes none.
    floors.add(1, facedPlatform(box(300, 0, 400, 100), platForm::kFloor, 2.0));

    // The platform without the flag adds nothing to the count, so of the two platforms on floor 1
    // only the first is answered for.
    EXPECT_EQ(rebuildMonolithicSlabs(floors.floor(0)), 1);
    std::vector<Slab*> slabs = slabsOf(floors.floor(0));
    ASSERT_EQ(slabs.size(), 1u);
    Slab* first = slabs[0];
    EXPECT_EQ(first->getPolyType(), 4);
    EXPECT_DOUBLE_EQ(first->getElevation(), 2.0);
    EXPECT_DOUBLE_EQ(first->getThickness(), 4.0);
    EXPECT_EQ(first->getFootingWidth(), 192);
    EXPECT_EQ(holesOf(*first), 1);
    // The area is that of the outline loop alone: 240 x 180 = 43200, with the 60 x 60 = 3600 of
    // the hole not taken off. The hole's own loop is measured separately.
    EXPECT_NEAR(std::fabs(first->getArea()), 240.0 * 180.0, 1e-6);
    ASSERT_NE(first->getNextLoop(), nullptr);
    EXPECT_NEAR(std::fabs(first->getNextLoop()->getArea()), 60.0 * 60.0, 1e-6);

    // The count covers slabs that were already there and still fit, not just new ones, so an
    // unchanged floor gives 1 again. The hole count must stay at 1 too, which shows that the loops
    // are not appended a second time.
    EXPECT_EQ(rebuildMonolithicSlabs(floors.floor(0)), 1);
    slabs = slabsOf(floors.floor(0));
    ASSERT_EQ(slabs.size(), 1u);
    EXPECT_EQ(slabs[0], first) << "the slab keeps its identity";
    EXPECT_EQ(holesOf(*first), 1);
    EXPECT_NEAR(std::fabs(first->getArea()), 240.0 * 180.0, 1e-6);
    ASSERT_NE(first->getNextLoop(), nullptr);
    EXPECT_NEAR(std::fabs(first->getNextLoop()->getArea()), 60.0 * 60.0, 1e-6);

    // Raised by a foot the slab is another one.
    floors.floor(1).getPlatforms().getAt(0)->setElevation(14.0);
    // From here on the slab is looked up afresh and the old pointer is not used, since a changed
    // elevation does not keep the slab's identity.
    EXPECT_EQ(rebuildMonolithicSlabs(floors.floor(0)), 1);
    slabs = slabsOf(floors.floor(0));
    ASSERT_EQ(slabs.size(), 1u);
    EXPECT_DOUBLE_EQ(slabs[0]->getElevation(), 14.0);

    // The top floor has nothing above it.
    EXPECT_EQ(rebuildMonolithicSlabs(floors.floor(1)), 0);
}

// The raised platform has exactly the box of the hole, 40 to 100 both ways, and lies 6 higher. The
// rebuild also changes the platforms it reads: the filler loses its slab flag, and the surrounding
// slab is made without the hole.
TEST(SlabRebuild, AHoleFilledByAHigherSlabLeavesThatOneToItsFloor)
{
    UnitSystemGuard units(false);
    FacedFloors floors({0, 1});
    std::unique_ptr<platForm> made = facedPlatform(box(0, 0, 240, 180), platForm::kFloor, 0.0);
    made->setPlatFlags(platForm::kMonolithicSlab);
    std::unique_ptr<platForm> hole = facedPlatform(box(40, 40, 100, 100), platForm::kFloor, 0.0);
    hole->reverse();
    hole->setHole(true);
    made->addContained(hole.release(), true);
    floors.add(1, std::move(made));
    std::unique_ptr<platForm> raised = facedPlatform(box(40, 40, 100, 100), platForm::kFloor, 6.0);
    raised->setPlatFlags(platForm::kMonolithicSlab);
    platForm* filler = floors.add(1, std::move(raised));

    EXPECT_EQ(rebuildMonolithicSlabs(floors.floor(0)), 1);
    // With the flag gone the filler gets no slab of its own, which is why one slab is left rather
    // than two.
    EXPECT_FALSE(filler->hasPlatFlag(platForm::kMonolithicSlab));
    const std::vector<Slab*> slabs = slabsOf(floors.floor(0));
    ASSERT_EQ(slabs.size(), 1u);
    EXPECT_EQ(holesOf(*slabs[0]), 0);
}

// The probe is given on the platform's edge at (3, 70), and a foot further in is (15, 70), well
// within the 192 x 144 ring of walls. The link needs the right kind of platform, a room at that
// point, and that room's label inside the platform; the three platforms here test these
// conditions.
TEST(PlatformRoomLink, AFloorPlatformTakesTheRoomAFootInsideItsEdge)
{
    UnitSystemGuard units(false);
    FacedFloors floors({0, 1});
    JoinedVertices vertices;
    const std::vector<Location2> corners = {{0, 0}, {192, 0}, {192, 144}, {0, 144}};
    for (size_t i = 0; i < corners.size(); ++i) {
        // The modulo brings the fourth wall back to the first corner, so the ring is closed and a
        // room can form. Only that last wall passes true.
        drawJoinedWall(floors.floor(1), vertices, corners[i], corners[(i + 1) % 4], i == 3);
    }
    int32_t inside = -1;
    SparsePtrArray<room*>& rooms = floors.floor(1).getRooms();
    for (int32_t i = 0; i < rooms.size(); ++i) {
        // The room list is sparse, so an entry may be null. The exterior room and loops of
        // negative area are passed over, which leaves the room enclosed by the four walls.
        if (room* r = rooms.getAt(i); r != nullptr && r->getRoomType() != RoomType::kExterior && r->getSignedArea() > 0) {
            inside = i;
        }
    }
    // A platform without a room also has the number -1, so without this check a missing room could
    // match an unlinked platform below.
    ASSERT_GE(inside, 0);
    platForm* floorPlatform = floors.add(1, facedPlatform(box(3, 3, 189, 141), platForm::kFloor, 0.0));
    const Line& edge = floorPlatform->getLine(0); // the west edge, x = 3
    EXPECT_TRUE(floorPlatform->relinkRoomAt(edge, {3, 70}));
    EXPECT_EQ(floorPlatform->getRoomNo(), inside);

    // A ceiling platform keeps its room number.
    platForm* ceiling = floors.add(1, facedPlatform(box(3, 3, 189, 141), platForm::kTopCeiling, 100.0));
    // The outline and the probe are those of the floor platform above, so the kind alone makes the
    // difference.
    EXPECT_FALSE(ceiling->relinkRoomAt(ceiling->getLine(0), {3, 70}));
    EXPECT_EQ(ceiling->getRoomNo(), -1);
    // A platform that holds the probe but not the room's label.
    platForm* strip = floors.add(1, facedPlatform(box(3, 3, 40, 141), platForm::kFloor, 0.0));
    // The strip spans x from 3 to 40 and so contains the probe at x = 15, yet the link is refused
    // and the number stays -1.
    EXPECT_FALSE(strip->relinkRoomAt(strip->getLine(0), {3, 70}));
    EXPECT_EQ(strip->getRoomNo(), -1);
}

// A wall rises above the platform when its top is more than six inches over the underside along
// more than half of the line, and its flags allow it. The platform is passed straight to the query
// and is not added to a floor.
TEST(WallAbovePlatform, TopsOverHalfTheLineMoreThanSixInchesUp)
{
    UnitSystemGuard units(false);
    FacedFloors floors({0, 1});
    JoinedVertices vertices;
    Wall* wall = drawJoinedWall(floors.floor(1), vertices, {0, 0}, {200, 0}, false);
    std::unique_ptr<platForm> over = facedPlatform(box(0, -50, 200, 50), platForm::kCeilingBelow, 112.0);
    // Underside at 100.
    const pvector line(Location2(0, 0), Location2(100, 0));
    struct Case {
        uint32_t flags;
        double top;
        double to;
        bool rises;
    };
    // The line is 100 long, so a segment ending at 40 covers too little of it and one ending at 60
    // covers enough. The third case has the height but not the 0x100 flag, and is refused for
    // that.
    for (const Case c : {Case{0x100, 107.0, 100.0, true}, Case{0x100, 105.0, 100.0, false},
                         Case{0x000, 120.0, 100.0, false}, Case{0x100, 120.0, 40.0, false},
                         Case{0x100, 120.0, 60.0, true}}) {
        SCOPED_TRACE(testing::Message() << c.top << " to " << c.to);
        wall->setWallFlags(c.flags);
        // The wall is shared by all cases, so the segment of the case before must go first;
        // otherwise a high top would carry over into the next case.
        wall->getHeightSegments().clear();
        WallHeightSegment top(WallHeightSegment::kTop, c.top, c.top);
        top.setPosition(0, 0.0);
        top.setPosition(1, c.to);
        wall->getHeightSegments().push_back(top);
        EXPECT_EQ(wallRisesAbovePlatform(*wall, line, *over), c.rises);
    }
}

} // namespace

namespace {

// Builds a closed loop edge by edge, the last edge returning to the first corner through the
// modulo. The loop is complete and recalculated before it enters the picture. The pointer returned
// is for inspection only, and the tests do not delete it.
polyLineS2* drawHole(plan& on, const std::vector<Location2>& corners, uint8_t kind)
{
    auto* drawn = new polyLineS2;
    for (size_t i = 0; i < corners.size(); ++i) {
        drawn->appendEdge(new Line(pvector(corners[i], corners[(i + 1) % corners.size()])));
    }
    drawn->setPolyType(kind);
    drawn->recalculate();
    on.getPicture().addObject(drawn);
    return drawn;
}

} // namespace

// Each of the three holes reaches its platform by a different route: the floor above, the own
// floor's floor platform, and the own floor's top ceiling. The platforms lie apart or on different
// floors, so each must end up with exactly one hole.
TEST(DrawnPlatformHoles, HolesCutTheFirstPlatformTheyLieOverByKindAndFloor)
{
    UnitSystemGuard units(false);
    FacedFloors floors({0, 1, 2});
    platForm* upperFloor = floors.add(2, facedPlatform(box(0, 0, 200, 200), platForm::kFloor, 120.0));
    platForm* lowerFloor = floors.add(1, facedPlatform(box(0, 0, 200, 200), platForm::kFloor, 0.0));
    platForm* topCeiling = floors.add(1, facedPlatform(box(300, 0, 400, 100), platForm::kTopCeiling, 110.0));
    // A ceiling hole over the floor above's floor platform is relabelled.
    polyLineS2* over = drawHole(floors.floor(1), box(50, 50, 100, 100), kCeilingPlatformHoleKind);
    // A slab hole cuts its own floor's floor platform.
    drawHole(floors.floor(1), box(120, 120, 150, 150), kSlabHoleKind);
    // On the top ceiling of the own floor.
    drawHole(floors.floor(1), box(320, 20, 340, 40), kFloorPlatformHoleKind);
    testing_support::ReportWatch watch(true);
    EXPECT_EQ(cutDrawnPlatformHoles(floors.document), 3);
    // The drawn hole stays in the picture after the cut, and its kind is changed to match the
    // platform it went into, here a floor platform.
    EXPECT_EQ(over->getPolyType(), kFloorPlatformHoleKind);
    EXPECT_EQ(holesOf(*upperFloor), 1);
    EXPECT_EQ(holesOf(*lowerFloor), 1);
    EXPECT_EQ(holesOf(*topCeiling), 1);
    const auto* hole = dynamic_cast<const platForm*>(upperFloor->getNextLoop());
    ASSERT_NE(hole, nullptr);
    // The new loop is a platform itself. It takes the elevation of the platform it cuts, and its
    // negative signed area shows that it runs against the outline.
    EXPECT_DOUBLE_EQ(hole->getElevation(), 120.0);
    EXPECT_LT(const_cast<platForm*>(hole)->getSignedArea(), 0.0);
    EXPECT_EQ(watch.countCode(272009057), 0);

    // Over nothing (here: what it cut already) it is reported.
    FacedFloors alone({0, 1});
    alone.add(1, facedPlatform(box(0, 0, 200, 200), platForm::kFloor, 0.0));
    drawHole(alone.floor(1), box(600, 600, 650, 650), kSlabHoleKind);
    drawHole(alone.floor(1), box(50, 50, 100, 100), kCeilingPlatformHoleKind);
    // The slab hole lies outside the platform. The ceiling hole does lie over it, but its kind
    // does not cut the own floor's floor platform. Each gives one report; the watch stood at 0
    // before, so both come from this document.
    EXPECT_EQ(cutDrawnPlatformHoles(alone.document), 0) << "no floor above, no top ceiling";
    EXPECT_EQ(watch.countCode(272009057), 2);
}

// A floor-platform hole drawn on floor 1 under floor 2's floor platform and
// floor 1's ceilings over the same place cuts whichever of them comes first
// in floor 2's list, and takes that platform's kind of hole.
TEST(DrawnPlatformHoles, AHoleUnderTwoPlatformsOfTheFloorAboveCutsTheFirstInItsList)
{
    UnitSystemGuard units(false);
    for (const bool ceilingFirst : {true, false}) {
        SCOPED_TRACE(ceilingFirst ? "ceiling first" : "floor first");
        FacedFloors floors({0, 1, 2});
        // The first platform is at 110 and the second at 120 in both rounds; only their kinds are
        // exchanged. The cut therefore follows the list position and not the kind.
        platForm* first = floors.add(2, facedPlatform(box(0, 0, 200, 200),
                                                      ceilingFirst ? platForm::kCeilingBelow : platForm::kFloor, 110.0));
        platForm* second = floors.add(2, facedPlatform(box(0, 0, 200, 200),
                                                       ceilingFirst ? platForm::kFloor : platForm::kCeilingBelow, 120.0));
        polyLineS2* drawn = drawHole(floors.floor(1), box(50, 50, 100, 100), kFloorPlatformHoleKind);
        EXPECT_EQ(cutDrawnPlatformHoles(floors.document), 1);
        EXPECT_EQ(holesOf(*first), 1);
        EXPECT_EQ(holesOf(*second), 0);
        EXPECT_EQ(drawn->getPolyType(), ceilingFirst ? kCeilingPlatformHoleKind : kFloorPlatformHoleKind);
    }
}

// The hole spans x from 150 to 250 and the platform ends at 200, so 50 x 50 = 2500 of it overlaps.
// It becomes a notch in the outline, leaving 40000 - 2500 = 37500 and no inner loop, and still
// counts as one cut.
TEST(DrawnPlatformHoles, AHoleAcrossAnEdgeTakesItsPartOffTheOutline)
{
    UnitSystemGuard units(false);
    FacedFloors floors({0, 1});
    platForm* lowerFloor = floors.add(1, facedPlatform(box(0, 0, 200, 200), platForm::kFloor, 0.0));
    drawHole(floors.floor(1), box(150, 50, 250, 100), kSlabHoleKind);
    EXPECT_EQ(cutDrawnPlatformHoles(floors.document), 1);
    EXPECT_EQ(holesOf(*lowerFloor), 0);
    EXPECT_NEAR(std::fabs(lowerFloor->getArea()), 200.0 * 200.0 - 50.0 * 50.0, 1e-6);
}

namespace {

// The areas of the floor's ceiling platforms, smallest first; every edge of
// them carries its edge record.
std::vector<double> sortedCeilingAreas(plan& floor)
{
    std::vector<double> areas;
    auto all = floor.getPlatforms().objects();
    while (platForm* p = all.next()) {
        if (p->getPlatKind() == platForm::kCeilingBelow) {
            areas.push_back(std::fabs(p->getArea()));
            for (const Line* edge : p->getEdges()) {
                // A missing record fails the calling test but does not stop the loop, so the areas
                // are still collected.
                EXPECT_NE(platEd::of(*edge), nullptr);
            }
        }
    }
    std::sort(areas.begin(), areas.end());
    return areas;
}

} // namespace

TEST(CeilingSplit, CeilingsSplitAlongTheFloorPlatformsAboveThem)
{
    UnitSystemGuard units(false);
    FacedFloors floors({0, 1, 2});
    plan& upper = floors.floor(2);
    platForm* ceiling = floors.add(2, facedPlatform(box(0, 0, 300, 200), platForm::kCeilingBelow, 110.0));
    ceiling->setThicknessSteps(160);
    floors.add(2, facedPlatform(box(0, 0, 150, 200), platForm::kFloor, 110.0));
    floors.add(2, facedPlatform(box(150, 0, 300, 200), platForm::kFloor, 110.0));
    // The ceiling may be replaced by its pieces here, so the test finds them again through the
    // floor's list and does not use the earlier pointer.
    splitFloorCeilings(upper);
    std::vector<platForm*> pieces;
    auto all = upper.getPlatforms().objects();
    while (platForm* p = all.next()) {
        if (p->getPlatKind() == platForm::kCeilingBelow) {
            pieces.push_back(p);
        }
    }
    ASSERT_EQ(pieces.size(), 2u);
    for (platForm* piece : pieces) {
        EXPECT_NEAR(std::fabs(piece->getArea()), 150.0 * 200.0, 1e-6);
        // Each piece has to carry on the elevation, thickness and plan of the ceiling it came
        // from, besides having edge records of its own.
        EXPECT_DOUBLE_EQ(piece->getElevation(), 110.0);
        EXPECT_EQ(piece->getThicknessSteps(), 160);
        EXPECT_EQ(piece->getPlatformPlan(), &upper);
        for (const Line* edge : piece->getEdges()) {
            EXPECT_NE(platEd::of(*edge), nullptr);
        }
    }
}

// Each of two ceilings far apart splits along the floor platforms over it
// alone; one floor platform reaches over both ceilings' boxes.
TEST(CeilingSplit, CeilingsFarApartSplitEachAlongTheFloorsOverThem)
{
    UnitSystemGuard units(false);
    FacedFloors floors({0, 1, 2});
    plan& upper = floors.floor(2);
    floors.add(2, facedPlatform(box(0, 0, 300, 200), platForm::kCeilingBelow, 110.0));
    floors.add(2, facedPlatform(box(1000, 0, 1300, 200), platForm::kCeilingBelow, 110.0));
    floors.add(2, facedPlatform(box(0, 0, 100, 200), platForm::kFloor, 110.0));
    floors.add(2, facedPlatform(box(1200, 0, 1300, 200), platForm::kFloor, 110.0));
    // A long floor over the top 50 of both.
    floors.add(2, facedPlatform(box(-50, 150, 1350, 250), platForm::kFloor, 110.0));
    splitFloorCeilings(upper);
    const std::vector<double> areas = sortedCeilingAreas(upper);
    // Each ceiling: 100 x 200 under its own floor and 200 x 200 beside it,
    // each of them cut again where the long one runs over its top 50.
    std::vector<double> sorted;
    // Both ceilings give the same four sizes, 5000, 15000, 10000 and 30000. They add up to 60000,
    // the full 300 x 200, so nothing is lost in the split.
    for (int twice = 0; twice < 2; ++twice) {
        sorted.insert(sorted.end(), {100.0 * 50.0, 100.0 * 150.0, 200.0 * 50.0, 200.0 * 150.0});
    }
    std::sort(sorted.begin(), sorted.end());
    // The counts must agree before the two lists are read with one index. Both are sorted, so the
    // order in which the pieces were made does not matter.
    ASSERT_EQ(areas.size(), sorted.size());
    for (size_t i = 0; i < areas.size(); ++i) {
        EXPECT_NEAR(areas[i], sorted[i], 1e-6) << i;
    }
}

// Between floor platforms 1 in apart the ceiling keeps a strip 1 in wide,
// which the pieces' clean-up drops; the pieces keep their outlines.
TEST(CeilingSplit, AStripUnderTwoInchesBetweenTheFloorsAboveIsDropped)
{
    UnitSystemGuard units(false);
    // With a gap of 1 the strip of 200 is dropped and 29800 and 30000 remain. With a gap of 3 the
    // strip of 600 is kept beside 29400 and 30000. The strip is the smallest, so inserting it in
    // front keeps the expected list sorted.
    for (const double gap : {1.0, 3.0}) {
        FacedFloors floors({0, 1, 2});
        plan& upper = floors.floor(2);
        floors.add(2, facedPlatform(box(0, 0, 300, 200), platForm::kCeilingBelow, 110.0));
        floors.add(2, facedPlatform(box(0, 0, 150, 200), platForm::kFloor, 110.0));
        floors.add(2, facedPlatform(box(150 + gap, 0, 300, 200), platForm::kFloor, 110.0));
        splitFloorCeilings(upper);
        const std::vector<double> areas = sortedCeilingAreas(upper);
        std::vector<double> expected = {(150.0 - gap) * 200.0, 150.0 * 200.0};
        if (gap > 2.0) {
            expected.insert(expected.begin(), gap * 200.0);
        }
        ASSERT_EQ(areas.size(), expected.size()) << gap;
        for (size_t i = 0; i < areas.size(); ++i) {
            EXPECT_NEAR(areas[i], expected[i], 1e-6) << gap;
        }
    }
}

TEST(CeilingSplit, AFloorInsideTheCeilingLeavesAPieceWithAHole)
{
    UnitSystemGuard units(false);
    FacedFloors floors({0, 1, 2});
    platForm* ceiling = floors.add(2, facedPlatform(box(0, 0, 300, 200), platForm::kCeilingBelow, 110.0));
    floors.add(2, facedPlatform(box(100, 50, 200, 150), platForm::kFloor, 110.0));
    // The ceiling is taken off the floor before it is split, because this call hands the pieces
    // back in the vector and leaves it to the caller to deal with them.
    floors.floor(2).removePlatform(ceiling);
    std::vector<platForm*> pieces;
    EXPECT_EQ(splitCeilingPlatform(pieces, floors.floor(2), ceiling, 200), 2);
    ASSERT_EQ(pieces.size(), 2u);
    std::vector<double> areas;
    int withHole = 0;
    for (platForm* piece : pieces) {
        areas.push_back(std::fabs(piece->getArea()));
        withHole += holesOf(*piece);
    }
    std::sort(areas.begin(), areas.end());
    EXPECT_NEAR(areas[0], 100.0 * 100.0, 1e-6);
    EXPECT_NEAR(areas[1], 300.0 * 200.0, 1e-6) << "the outline keeps its size, the floor's part a hole";
    EXPECT_EQ(withHole, 1);
    // A capacity of one keeps the ceiling whole.
    std::vector<platForm*> kept;
    platForm* again = facedPlatform(box(0, 0, 300, 200), platForm::kCeilingBelow, 110.0).release();
    // With no room for a second piece the ceiling itself comes back as the only entry. It is thus
    // held under two names and must be deleted once only, which is done through the local pointer.
    EXPECT_EQ(splitCeilingPlatform(kept, floors.floor(2), again, 1), 1);
    EXPECT_EQ(kept.front(), again);
    for (platForm* piece : pieces) {
        delete piece;
    }
    delete again;
}

namespace {

// The boxed lookup answers what the pass over the whole list answers:
// overlapping floors at different heights, a hole, a ceiling of another
// kind, points on edges and corners and outside every box.
TEST(PlatformLookup, TheBoxedLookupAnswersWhatThePassOverTheListAnswers)
{
    Document document;
    document.setGenInfo(std::make_unique<genPlanInfo>(&document));
    document.setFloorPlan(1, std::make_unique<plan>(&document));
    document.setFloorPlan(2, std::make_unique<plan>(&document));
    plan& floor = *document.getFloorPlan(1);
    // The corners are given in one direction and the finished loop is then reversed. The hole
    // added further down is left unreversed, so it runs against its outline.
    const auto square = [&floor](double x0, double y0, double side, int32_t kind, double elevation) {
        auto* made = new platForm();
        made->setFromPoints({{x0, y0}, {x0 + side, y0}, {x0 + side, y0 + side}, {x0, y0 + side}}, false, true);
        made->reverse();
        made->setPlatKind(kind);
        made->setElevation(elevation);
        floor.addPlatform(made, -1);
        return made;
    };
    square(0, 0, 100, platForm::kFloor, 0.0);
    square(50, 50, 100, platForm::kFloor, -10.0);
    platForm* holed = square(120, 0, 60, platForm::kFloor, 5.0);
    auto* hole = new platForm();
    hole->setFromPoints({{130, 10}, {150, 10}, {150, 30}, {130, 30}}, false, true);
    holed->addContained(hole, true);
    square(20, 20, 40, platForm::kTopCeiling, 90.0);
    square(0, 0, 100, platForm::kCeilingBelow, 95.0);
    // The boxes are gathered after all the platforms are in place. The second set belongs to a
    // floor with no platforms, so using it by mistake would lose every hit.
    const FloorPlatformBoxes boxes(floor);
    const FloorPlatformBoxes otherFloor(*document.getFloorPlan(2));
    int32_t found = 0;
    for (int mode : {1, 2}) {
        for (bool reverse : {false, true}) {
            for (bool skipHoles : {false, true}) {
                // Steps of 10 are exact in floating point, so the grid falls precisely on edges
                // and corners such as 0, 50, 100 and 150. It also starts and ends outside all the
                // platforms.
                for (double x = -10.0; x <= 190.0; x += 10.0) {
                    for (double y = -10.0; y <= 160.0; y += 10.0) {
                        const Location2 at(x, y);
                        platForm* whole = findPlatformAt(&floor, at, mode, reverse, skipHoles);
                        EXPECT_EQ(findPlatformAt(&floor, at, mode, reverse, skipHoles, &boxes), whole)
                            << mode << reverse << skipHoles << " " << x << "," << y;
                        // Boxes of another floor's list are not used.
                        EXPECT_EQ(findPlatformAt(&floor, at, mode, reverse, skipHoles, &otherFloor), whole);
                        found += whole != nullptr ? 1 : 0;
                    }
                }
            }
        }
    }
    // Two lookups that both find nothing agree as well, so this makes sure that a good number of
    // the comparisons were about a real platform.
    EXPECT_GT(found, 100);

    // Inside a lookup scope of the floor the plain lookup answers the same;
    // a platform added since is not missed.
    {
        const PlatformLookupScope scope(floor);
        for (double x = -10.0; x <= 190.0; x += 10.0) {
            const Location2 at(x, 55.0);
            EXPECT_EQ(findPlatformAt(&floor, at, 2, false, false, &otherFloor),
                      findPlatformAt(&floor, at, 2, false, false, &boxes))
                << x;
        }
        platForm* added = square(200, 0, 50, platForm::kFloor, -20.0);
        // No other platform reaches beyond x = 180, so only the one just added can be the answer
        // at (220, 20). A scope that relied on its earlier boxes alone would give null.
        EXPECT_EQ(findPlatformAt(&floor, Location2(220, 20), 2, false, false), added);
    }
}

} // namespace

namespace {

// Makes a level top over positions 0 to 100 that names the platform it came from. That link is
// what ties the height to its platform when the platform is removed.
WallHeightSegment heightFrom(polyLineS* source, double height)
{
    WallHeightSegment segment(WallHeightSegment::kTop, height, height);
    segment.setPosition(0, 0.0);
    segment.setPosition(1, 100.0);
    segment.setSourceType(WallHeightSegment::kSourcePlatform);
    segment.setSourceObject(source);
    return segment;
}

} // namespace

// The last validation of the rebuild: a platform whose outline has no area
// leaves its floor and the wall heights it gave; a hole of fewer than three
// edges leaves its platform, the other hole and the platform stay.
TEST(PlatformValidation, UnusableLoopsGoAndTheWallHeightsOfAPlatformThatGoesWithThem)
{
    UnitSystemGuard units(false);
    FacedFloors floors({0, 1});
    platForm* good = floors.add(1, facedPlatform(box(0, 0, 200, 200), platForm::kFloor, 0.0));
    for (const std::vector<Location2>& corners :
         {std::vector<Location2>{{20, 20}, {60, 20}}, std::vector<Location2>{{100, 100}, {150, 100}, {150, 150}, {100, 150}}}) {
        std::unique_ptr<platForm> hole = facedPlatform(corners, platForm::kFloor, 0.0);
        // A hole must have negative area. The two-cornered one has none and is left as it is,
        // while the square is turned only if it came out positive, then recalculated so that its
        // stored values fit the new direction.
        if (hole->getSignedArea() > 0.0) {
            hole->reverse();
            hole->recalculate();
        }
        hole->setHole(true);
        good->addContained(hole.release(), true);
    }
    good->recalculate();
    // Both holes must be present beforehand, otherwise the single hole left at the end would not
    // prove that the validation removed one.
    ASSERT_EQ(holesOf(*good), 2);
    // Both y values are 0, so the outline has length but no area, which is the condition for the
    // whole platform to go.
    platForm* flat = floors.add(1, facedPlatform(box(300, 0, 400, 0), platForm::kFloor, 0.0));
    JoinedVertices vertices;
    Wall* wall = drawJoinedWall(floors.floor(1), vertices, {0, 0}, {100, 0}, false);
    wall->getHeightSegments() = {heightFrom(flat, 90.0), heightFrom(good, 96.0)};

    validatePlatforms(floors.document, false);

    // The flat platform may no longer exist after the validation, so its pointer is not used again
    // and the floor's list is asked instead.
    const std::vector<platForm*> left = platformsOnFloor(floors.floor(1));
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0], good);
    ASSERT_EQ(holesOf(*good), 1);
    // Four edges show that the square hole is the one that stayed. In the same way the height of
    // 96 below belongs to the good platform, while the 90 from the flat one has gone.
    EXPECT_EQ(good->getNextLoop()->numEdges(), 4);
    ASSERT_EQ(wall->getHeightSegments().size(), 1u);
    EXPECT_DOUBLE_EQ(wall->getHeightSegments()[0].getHeight(0), 96.0);
}
