// Plan footprints: their stored form, the group that moves together, the
// floor they show and the floor that shows itself.
#include <cmath>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "cad/footPrint.h"
#include "cad/picture.h"
#include "document/Document.h"
#include "document/baseIOStream.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "foundation/BoundingBox.h"
#include "foundation/Units.h"
#include "shell/TovelView.h"
#include "PictureTestSupport.h"
#include "RecordingContext.h"

namespace {

// Builds a closed square whose first edge runs from (x, y) along +x with length side. The tests
// read that first edge as the footprint's position and direction, so its start must stay the
// corner passed in. The caller owns the result until it hands it to a picture.
footPrint* squarePrint(double x, double y, double side, int16_t group)
{
    auto* print = new footPrint();
    const Location2 corners[] = {{x, y}, {x + side, y}, {x + side, y + side}, {x, y + side}};
    for (int i = 0; i < 4; ++i) {
        // The modulo closes the ring: with i = 3 the edge runs from corner 3 back to corner 0.
        print->appendEdge(new Line(pvector(corners[i], corners[(i + 1) % 4])));
    }
    print->setClosed(true);
    print->recalculate();
    print->setGroup(group);
    // Placed where it stands: the reference is its first edge.
    print->setReference(print->getFirstLine()->getPvector());
    return print;
}

// One document with plans in slots 1 and 2 and a view based on the first. The document owns both
// plans, and first and second only point at them. The view is declared after the document it
// points to, so it is destroyed before it.
struct TwoFloors {
    Document document;
    plan* first = nullptr;
    plan* second = nullptr;
    TovelView view;
    TwoFloors()
    {
        document.setGenInfo(std::make_unique<genPlanInfo>(&document));
        document.setFloorPlan(1, std::make_unique<plan>(&document));
        document.setFloorPlan(2, std::make_unique<plan>(&document));
        first = document.getFloorPlan(1);
        second = document.getFloorPlan(2);
        view.setDocument(&document);
        view.setBasePlanPtr(first);
    }
};

} // namespace

TEST(Footprint, MovingOneOfAGroupMovesTheGroupOfItsPictureOnly)
{
    TwoFloors floors;
    picture& site = floors.first->getPicture();
    footPrint* moved = poly_test::placed(site, squarePrint(0, 0, 10, 5));
    footPrint* partner = poly_test::placed(site, squarePrint(50, 0, 10, 5));
    footPrint* other = poly_test::placed(site, squarePrint(100, 0, 10, 6));
    footPrint* elsewhere = poly_test::placed(floors.second->getPicture(), squarePrint(0, 50, 10, 5));

    // Turn the first a quarter turn about its corner and move it by (20, 30).
    ::transform motion;
    // The last two arguments are the cosine and sine of the turn, so 0 and 1 make a quarter turn.
    motion.setRotationAbout(Location2(0, 0), 0.0, 1.0);
    // The move applies after the turn: (50, 0) turns to (0, 50) and then lands on (20, 80).
    motion.applyOperation(::transform::kTranslate, 20, 30);
    // Only the edges are changed here. The partner follows when update compares them with the
    // stored reference.
    for (Line* edge : moved->getEdges()) {
        edge->setPvector(motion.mapSegment(edge->getPvector()));
    }
    moved->update(0);

    const Location2 expected = motion.mapPoint(Location2(50, 0));
    const Location2 start = partner->getFirstLine()->getStart();
    EXPECT_NEAR(start.x, expected.x, 1e-9);
    EXPECT_NEAR(start.y, expected.y, 1e-9);
    // The vector is a unit direction: an edge of length 10 pointing straight up gives dy = 1.
    EXPECT_NEAR(partner->getFirstLine()->getPvector().getVector().dy, 1.0, 1e-12) << "turned with it";
    EXPECT_DOUBLE_EQ(partner->getFirstLine()->getLength(), 10.0);
    // The placement must carry the same motion as the edges: (3, 4) turns to (-4, 3) and moves to
    // (16, 33).
    EXPECT_NEAR(partner->getPlacement().mapPoint(Location2(3, 4)).x, motion.mapPoint(Location2(3, 4)).x, 1e-9);
    // The first one itself stays where it was put.
    EXPECT_NEAR(moved->getFirstLine()->getStart().x, 20.0, 1e-9);
    EXPECT_NEAR(moved->getFirstLine()->getStart().y, 30.0, 1e-9);
    // Group 6 in the same picture and group 5 in the other floor's picture must both stay put,
    // hence the exact comparison.
    EXPECT_EQ(other->getFirstLine()->getStart(), Location2(100, 0));
    EXPECT_EQ(elsewhere->getFirstLine()->getStart(), Location2(0, 50));

    // A footprint without edges keeps its placement.
    footPrint empty;
    ::transform placed;
    placed.applyOperation(::transform::kTranslate, 7, 8);
    empty.setPlacement(placed);
    // With no first edge there is nothing to measure a motion from, so update must leave the
    // placement alone.
    empty.update(0);
    EXPECT_EQ(empty.getPlacement().mapPoint(Location2(0, 0)), Location2(7, 8));
}

TEST(Footprint, AFloorThatShowsItselfDrawsWithoutEndlessRecursion)
{
    TwoFloors floors;
    footPrint* self = poly_test::placed(floors.first->getPicture(), squarePrint(0, 0, 10, 0));
    self->setFloorIndex(1);
    self->setShowFloor(true);
    cad_test::RecordingContext context(&floors.view);
    self->drawObject(context);
    EXPECT_EQ(self->getSourcePlan(), floors.first);
    // The floor drawn through it holds the footprint, which then draws its
    // outline only.
    EXPECT_EQ(context.lines.size(), 4u);

    // Two floors that show each other end too.
    footPrint* back = poly_test::placed(floors.second->getPicture(), squarePrint(0, 0, 10, 0));
    // Drawing now goes from floor 2 through this footprint back to floor 1, which holds self
    // again.
    back->setFloorIndex(1);
    back->setShowFloor(true);
    self->setFloorIndex(2);
    // A fresh context keeps the four lines of the first drawing out of this count.
    cad_test::RecordingContext crossed(&floors.view);
    self->drawObject(crossed);
    EXPECT_EQ(self->getSourcePlan(), floors.second);
    EXPECT_EQ(crossed.lines.size(), 4u);
}

TEST(Footprint, DrawsItsOutlineOnlyWhenAskedOrInSingleColour)
{
    TwoFloors floors;
    std::unique_ptr<footPrint> print(squarePrint(0, 0, 10, 0));
    cad_test::RecordingContext plain(&floors.view);
    print->drawObject(plain);
    EXPECT_TRUE(plain.lines.empty());
    cad_test::RecordingContext single(&floors.view);
    single.setSingleColorMode(true);
    print->drawObject(single);
    EXPECT_EQ(single.lines.size(), 4u);
    print->setShowOutline(true);
    // Single colour mode was set on the previous context only, so these lines come from the
    // outline switch alone.
    cad_test::RecordingContext asked(&floors.view);
    print->drawObject(asked);
    EXPECT_EQ(asked.lines.size(), 4u);
    // A floor that no longer exists leaves it without a source.
    print->setFloorIndex(9);
    // Only slots 1 and 2 are filled, so index 9 finds no plan. The outline switch is still on and
    // accounts for the four lines below.
    print->setShowFloor(true);
    cad_test::RecordingContext gone(&floors.view);
    print->drawObject(gone);
    EXPECT_EQ(print->getSourcePlan(), nullptr);
    EXPECT_EQ(gone.lines.size(), 4u);

    UnitSystemGuard imperial(false);
    BoundingBox box(1);
    // The square spans 0 to 10, so the expected -30 and 40 mean a margin of 30 on either side.
    print->addToBounds(nullptr, box);
    EXPECT_DOUBLE_EQ(box.minX, -30.0);
    EXPECT_DOUBLE_EQ(box.maxY, 40.0);
}

TEST(Footprint, TheStoredFormKeepsEveryFieldAndTakesGroupsOutsideTheRangeAsZero)
{
    std::unique_ptr<footPrint> print(squarePrint(1, 2, 10, 77));
    print->setFloorIndex(2);
    ::transform placed;
    // Cosine 0.6 and sine 0.8 form a true rotation, as 0.36 + 0.64 = 1. It takes (2, 2) to (1.6,
    // 2.8).
    placed.setRotationAbout(Location2(1, 2), 0.6, 0.8);
    print->setPlacement(placed);
    print->setShowFloor(true);
    print->setReducedLayers(true);
    print->setShowOutline(true);
    print->setFloorEnabled(false);
    memoryBufferIOStream out;
    print->write(out);
    std::vector<uint8_t> bytes = out.bytes();
    {
        memoryBufferIOStream in(bytes);
        footPrint read;
        read.read(in);
        // Reading must consume exactly what was written; otherwise whatever follows in a stream
        // would be read from the wrong place.
        EXPECT_EQ(in.remaining(), 0u);
        EXPECT_EQ(read.getFloorIndex(), 2);
        EXPECT_EQ(read.getGroup(), 77);
        EXPECT_TRUE(read.getShowFloor());
        EXPECT_TRUE(read.getReducedLayers());
        EXPECT_TRUE(read.getShowOutline());
        EXPECT_FALSE(read.getFloorEnabled());
        EXPECT_NEAR(read.getPlacement().mapPoint(Location2(2, 2)).y, placed.mapPoint(Location2(2, 2)).y, 1e-12);
        EXPECT_EQ(read.getReference().getStart(), Location2(1, 2));
        EXPECT_EQ(read.numEdges(), 4);
    }
    // The group lies after the floor: 4 switch bytes, the transform (88
    // bytes) and the group's own 2 before the end.
    const size_t group = bytes.size() - 4 - 88 - 2;
    // Checks the computed offset before the bytes are overwritten. If the tail of the stored form
    // changes length, the test stops here instead of corrupting another field.
    ASSERT_EQ(bytes[group], 77);
    // The low byte comes first: 300 is stored as 44 and then 1.
    bytes[group] = uint8_t(300 & 0xFF);
    bytes[group + 1] = uint8_t(300 >> 8);
    memoryBufferIOStream in(bytes);
    footPrint read;
    read.read(in);
    // The whole value is rejected: 300 gives 0, not its low byte 44.
    EXPECT_EQ(read.getGroup(), 0);
}
