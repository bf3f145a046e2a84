// North pointers: their angle, the north they give every picture of the
// document, the other pointers they turn, their drawing, bounds and stored
// form.
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "cad/Line.h"
#include "cad/cadDetail.h"
#include "cad/northPoint.h"
#include "cad/picture.h"
#include "document/Document.h"
#include "document/baseIOStream.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "foundation/BoundingBox.h"
#include "PictureTestSupport.h"
#include "RecordingContext.h"

namespace {

// Builds a pointer from a unit direction and a separate length. The caller gets a bare owning
// pointer: the tests wrap it in a unique_ptr or hand it to a picture through poly_test::placed.
northPoint* pointerAlong(double dx, double dy, double length, Location2 start = Location2(0, 0))
{
    return new northPoint(pvector(start, Vector2(dx, dy, length)), nullptr);
}

} // namespace

TEST(NorthPoint, TheNorthIsTheDirectionInSecondsOfArc)
{
    struct Case {
        double dx, dy;
        int32_t seconds;
    };
    // Gives unit vectors on the diagonals: 45 degrees is 45 * 3600 = 162000 seconds, and (h, -h)
    // is 315 degrees, 1134000, so angles below the x axis count on round the circle and do not
    // turn negative.
    const double h = std::sqrt(0.5);
    const Case cases[] = {{0, 1, 324000}, {-1, 0, 648000}, {1, 0, 0}, {0, -1, 972000}, {h, h, 162000}, {h, -h, 1134000}};
    for (const Case& c : cases) {
        std::unique_ptr<northPoint> pointer(pointerAlong(c.dx, c.dy, 10));
        EXPECT_EQ(pointer->getNorthSeconds(), c.seconds) << c.dx << ", " << c.dy;
    }
    northPoint turned;
    turned.setPvector(pvector(Location2(1, 2), Vector2(1, 0, 7)));
    // setAngle takes radians. The pointer starts along +x, so the quarter turn of 324000 seconds
    // can only come from this call, and the length of 7 has to survive it.
    turned.setAngle(3.141592653589793 / 2.0);
    EXPECT_EQ(turned.getNorthSeconds(), 324000);
    EXPECT_DOUBLE_EQ(turned.getLength(), 7.0);
    EXPECT_EQ(turned.which(), 37);
    EXPECT_EQ(turned.getTypeNameStringId(), 6037);
}

TEST(NorthPoint, APointerSetsTheNorthOfEveryPictureAndTurnsTheOtherPointers)
{
    Document document;
    document.setGenInfo(std::make_unique<genPlanInfo>(&document));
    document.setFloorPlan(1, std::make_unique<plan>(&document));
    document.setFloorPlan(2, std::make_unique<plan>(&document));
    plan* first = document.getFloorPlan(1);
    plan* second = document.getFloorPlan(2);
    // The detail is handed to the plan and not deleted here. Its sheet picture holds no pointer of
    // its own, which shows that the north also reaches pictures without one.
    auto* detail = new cadDetail(&document);
    first->addCadDetail(detail);
    northPoint* pointer = poly_test::placed(first->getPicture(), pointerAlong(-1, 0, 20));
    northPoint* other = poly_test::placed(second->getPicture(), pointerAlong(0, 1, 35, Location2(4, 5)));
    // Both plans hold a pointer at this stage, so the check settles which one wins: the one on
    // plan 2.
    EXPECT_EQ(northPoint::findNorthPointer(document), other) << "the last one visited";

    northPoint::setNorthFromPointer(document, *pointer);
    // The angle is kept in each picture in seconds of arc: the direction (-1, 0) is 180 * 3600 =
    // 648000.
    for (const picture* held : std::vector<const picture*>{&first->getPicture(), &second->getPicture(), detail->getSheetPicture()}) {
        EXPECT_EQ(held->getNorthAngle(), 648000);
    }
    // The other pointer turns and keeps its place and length.
    EXPECT_EQ(other->getNorthSeconds(), 648000);
    // The other pointer began at 90 degrees with length 35 from (4, 5); only its direction may
    // follow the new north.
    EXPECT_DOUBLE_EQ(other->getLength(), 35.0);
    EXPECT_EQ(other->getStart(), Location2(4, 5));
    EXPECT_EQ(pointer->getNorthSeconds(), 648000);

    // Editing the other one turns the first alike.
    other->setAngle(3.141592653589793 / 2.0);
    // The angle is set first because the north is taken from the pointer passed in. The roles are
    // now swapped, so no pointer is a fixed master.
    northPoint::setNorthFromPointer(document, *other);
    EXPECT_EQ(pointer->getNorthSeconds(), 324000);
    EXPECT_EQ(first->getPicture().getNorthAngle(), 324000);
    EXPECT_DOUBLE_EQ(pointer->getLength(), 20.0);
}

TEST(NorthPoint, DrawsAFeatheredArrowAndAnUprightLetterBeyondItsTip)
{
    // Pointing along -x: the arrow turns, the letter stays upright.
    std::unique_ptr<northPoint> pointer(pointerAlong(-1, 0, 100, Location2(200, 50)));
    cad_test::RecordingContext context;
    pointer->drawObject(context);
    // The arrow's 11 lines come first and the letter's 3 last. The loops and the stroke checks
    // below rely on that order, and the assertion stops the test before they index a shorter list.
    ASSERT_EQ(context.lines.size(), 11u + 3u);
    double tipDistance = 0.0;
    for (size_t i = 0; i < 11; ++i) {
        // Both ends of each line are tried, since a stroke may be drawn towards the tip or away
        // from it.
        for (const Location2& p : {context.lines[i].from, context.lines[i].to}) {
            tipDistance = std::max(tipDistance, std::hypot(p.x - 200, p.y - 50));
        }
    }
    EXPECT_NEAR(tipDistance, 100.0, 1e-9) << "the arrowhead's tip";
    double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
    for (size_t i = 11; i < context.lines.size(); ++i) {
        for (const Location2& p : {context.lines[i].from, context.lines[i].to}) {
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y);
            maxY = std::max(maxY, p.y);
        }
    }
    // Centred 130 from the start, 18 tall and 10 wide.
    EXPECT_NEAR((minX + maxX) / 2.0, 70.0, 1e-9);
    // Along -x the letter's centre is (200 - 130, 50) = (70, 50), so its corners are at 65 and 75
    // across and 41 and 59 up.
    EXPECT_NEAR((minY + maxY) / 2.0, 50.0, 1e-9);
    EXPECT_NEAR(maxY - minY, 18.0, 1e-9);
    EXPECT_NEAR(maxX - minX, 10.0, 1e-9);
    // The letter's first stroke runs up its left side.
    EXPECT_NEAR(context.lines[11].from.x, 65.0, 1e-9);
    EXPECT_NEAR(context.lines[11].from.y, 41.0, 1e-9);
    EXPECT_NEAR(context.lines[11].to.x, 65.0, 1e-9);
    EXPECT_NEAR(context.lines[11].to.y, 59.0, 1e-9);

    BoundingBox box(1);
    pointer->addToBounds(nullptr, box);
    // The bounds go 10 past the letter's centre on each side: 130 + 10 = 140 from the start, and
    // 50 - 10 to 50 + 10 in height. That is a little more than the letter itself, which is 5 by 9
    // from its centre.
    EXPECT_NEAR(box.minX, 200.0 - 140.0, 1e-9);
    EXPECT_NEAR(box.maxX, 200.0, 1e-9);
    EXPECT_NEAR(box.minY, 40.0, 1e-9);
    EXPECT_NEAR(box.maxY, 60.0, 1e-9);
    EXPECT_EQ(box.minZ, 0.0);
    EXPECT_EQ(box.maxZ, 0.0);
}

TEST(NorthPoint, IsStoredExactlyAsALine)
{
    std::unique_ptr<northPoint> pointer(pointerAlong(0.6, 0.8, 12.5, Location2(3, -2)));
    // The same style goes on both objects, so the byte comparison and the read back cover it as
    // well as the geometry.
    pointer->setLineStyle(-3);
    Line line(pointer->getPvector());
    line.setLineStyle(-3);
    memoryBufferIOStream north;
    pointer->write(north);
    memoryBufferIOStream plain;
    line.write(plain);
    // Equal bytes mean the record says nothing of being a north pointer; the reader has to know
    // which type to create.
    EXPECT_EQ(north.bytes(), plain.bytes());
    memoryBufferIOStream in(north.bytes());
    northPoint copy;
    copy.read(in);
    EXPECT_EQ(in.remaining(), 0u);
    EXPECT_EQ(copy.getNorthSeconds(), pointer->getNorthSeconds());
    EXPECT_DOUBLE_EQ(copy.getLength(), 12.5);
    EXPECT_EQ(copy.getLineStyle(), -3);
}
