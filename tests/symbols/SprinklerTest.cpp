// Sprinkler heads and lines: the stored form of a head at the versions where
// it grew, the watered circle or wedge drawn in plan, its bounds and hit
// distance, and the materials-list rows of heads and lines.
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <limits>
#include <memory>
#include <vector>
#include <gtest/gtest.h>

#include "common/ByteBuilder.h"
#include "common/ReportWatch.h"
#include "common/TestSupport.h"
#include "symbols/RecordFiles.h"
#include "document/FileVersions.h"
#include "document/Document.h"
#include "document/baseIOStream.h"
#include "document/genPlanInfo.h"
#include "document/pictIO.h"
#include "draw/DrawFixture.h"
#include "foundation/BoundingBox.h"
#include "foundation/Units.h"
#include "foundation/devTrans.h"
#include "foundation/pvector.h"
#include "materials/matList.h"
#include "materials/matRecord.h"
#include "model/FindInfo.h"
#include "model/TaggedObjectStream.h"
#include "cad/Line.h"
#include "cad/cirArc.h"
#include "library/libSymbolElement.h"
#include "symbols/SymbolObject.h"
#include "symbols/sprinklerObject.h"
#include "symbols/ZeroBytes.h"

using testing_support::ByteBuilder;
using testing_support::ReportWatch;

namespace {

// SprayScene::blue compares pixels with this exact value, so it has to stay the same colour as
// blueSolidFill below. A pixel of any other shade does not count as spray.
constexpr uint32_t kSprayBlue = draw_test::rgb(0, 0, 255);

// The fill differs from a default fillStyle, and the storage tests rely on that: comparing a head
// that was read back with both fills shows whether the fill came from the bytes or was left as
// constructed.
fillStyle blueSolidFill()
{
    fillStyle fill;
    fill.setPattern(1);
    fill.setColor(byLayerColor(rgbColor(0, 0, 255)));
    return fill;
}

// A head held by a symbol object at the point, facing the direction.
struct PlacedHead {
    // The local head is set up completely before the symbol object is built from it, and it ends
    // with this constructor. Later access therefore goes through head(), which asks the object for
    // its linked symbol. The two dimensions of 4 give the box that the bounds and hit tests count
    // on, from x 100 to 104 for a head at 100 facing +x.
    PlacedHead(double radius, double arc, const Location2& at, const Vector2& facing)
    {
        sprinklerObject head(nullptr);
        head.setDimension(0, 4.0);
        head.setDimension(1, 4.0);
        head.setSprayRadius(radius);
        head.setSprayArc(arc);
        head.setFill(blueSolidFill());
        object = std::make_unique<SymbolObject>(head, nullptr);
        const pvector line = object->getDepthLine();
        // Only the start point and the direction are replaced. The length is taken from the line
        // the object already had, so the placement does not alter the object's depth.
        object->setDepthLine(pvector(at, Vector2(facing.dx, facing.dy, line.getLength())));
    }
    // This holds only while the linked symbol is a sprinklerObject, since the cast gives null for
    // another type. The reference must not be kept longer than the PlacedHead.
    sprinklerObject& head() { return *dynamic_cast<sprinklerObject*>(object->getLinkedSymbol()); }
    std::unique_ptr<SymbolObject> object;
};

// A 200 by 200 target whose default transform lets the tests use plan coordinates as pixel
// coordinates: the plan point (60, 100) is looked up at pixel (60, 100).
struct SprayScene {
    SprayScene() { scene.context.setTransform(devTrans()); }
    draw_test::Scene scene{200, 200};
    // The head's plan drawing as its object asks for it (without the
    // object's label, which would cover the middle).
    void draw(SymbolObject& object)
    {
        // The selector is a named local so that it lives until drawAt has returned. A temporary
        // would be destroyed at the end of this statement, before anything is drawn.
        drawingContext::layerSelector layer(scene.context, 0, 1, 0, rgbColor(0, 0, 0));
        const pvector& line = object.getDepthLine();
        const Vector2 d = line.getDirection(STARTV);
        // drawAt takes the facing as a Location2, so the components of the direction are repacked
        // as a point. They are not a place in the plan.
        object.getLinkedSymbol()->drawAt(scene.context, line.getStart(), Location2(d.dx, d.dy), 0);
    }
    bool blue(int x, int y) const { return scene.target.at(x, y) == kSprayBlue; }
};

// Runs the object's own hit search and returns the distance it leaves in the result. The layer set
// is passed by address, so a test can show or hide a layer between two calls and search again with
// the same set.
double hitDistance(SymbolObject& object, layerSet& layers, const Location2& point)
{
    FindInfo info(1000.0);
    info.mLayerSet = &layers;
    info.mPoint = point;
    FindInfoResult result(&object);
    object.findHit(info, result);
    return result.mDistance;
}

} // namespace

TEST(Sprinkler, NewHeadsAndTheirNames)
{
    sprinklerObject head(nullptr);
    EXPECT_EQ(head.getSprayRadius(), 120.0);
    EXPECT_EQ(head.getSprayArc(), 360.0);
    EXPECT_TRUE(head.getFill() == fillStyle());
    EXPECT_EQ(head.which(), 276);
    EXPECT_EQ(head.getTypeNameStringId(), 6277);
    EXPECT_EQ(head.getTypeNameStringId2(), 6276);
    SprinklerLine line;
    EXPECT_EQ(line.which(), 277);
    EXPECT_EQ(line.getTypeNameStringId(), 6122);
    // The line's second name id equals the head's first one, so a change to the head's id has to
    // be checked here as well.
    EXPECT_EQ(line.getTypeNameStringId2(), 6277);
    EXPECT_EQ(line.getDefaultLayer(), -63);
    EXPECT_FALSE(line.isClosed()) << "a pipe is open";
}

TEST(Sprinkler, TheHeadKeepsItsSprayInItsStoredForm)
{
    // False selects imperial units, and the guard lasts to the end of the test.
    UnitSystemGuard imperial(false);
    sprinklerObject head(nullptr);
    // The negative sign carries meaning, as it turns the wedge to the other side of the head, so
    // it must survive storage along with the size.
    head.setSprayRadius(-60.0);
    head.setSprayArc(90.0);
    head.setFill(blueSolidFill());
    memoryBufferIOStream out(kVersionNewest, baseIOStream::kAccessWrite, 0);
    head.writeObject(out);
    memoryBufferIOStream in(out.bytes());
    // readTypedObject creates the object itself, so it needs the form written by writeObject. The
    // tests that call write and read directly handle only the body and set the stream's version by
    // hand.
    std::unique_ptr<sprinklerObject> read(readTypedObject<sprinklerObject>(in));
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(*read == head);
    EXPECT_EQ(read->getSprayRadius(), -60.0);
    EXPECT_TRUE(read->getFill() == blueSolidFill());

    // A copy and a clone for another document keep the spray.
    const sprinklerObject copy(head);
    EXPECT_TRUE(copy == head);
    std::unique_ptr<baseSymbol> clone(head.clone(true, nullptr));
    auto* cloned = dynamic_cast<sprinklerObject*>(clone.get());
    ASSERT_NE(cloned, nullptr);
    EXPECT_EQ(cloned->getSprayArc(), 90.0);
    EXPECT_TRUE(cloned->getFill() == blueSolidFill());
    // Were the spray shared with the original, this change would reach both and they would still
    // compare equal. The inequality shows that the clone has its own arc and that the comparison
    // counts the arc.
    cloned->setSprayArc(180.0);
    EXPECT_FALSE(*cloned == head);
}

TEST(Sprinkler, TheFillIsStoredFrom1052On)
{
    UnitSystemGuard imperial(false);
    memoryBufferIOStream fillOut(kVersionNewest, baseIOStream::kAccessWrite, 0);
    blueSolidFill().write(fillOut);
    for (const int32_t version : {1051, 1052}) {
        ByteBuilder b;
        // The symbol part is all zeros in the size it has at this version. The head's own values
        // follow in the stored order, radius first and then arc.
        b.zeros(emptySymbolBytesAt(version)).f64(75.0).f64(180.0);
        if (version >= 1052) {
            // Before 1103 a fill holds no fourth value, its last two bytes.
            const std::vector<uint8_t> fill = fillOut.bytes();
            // Adding 2 to the index, rather than taking 2 from the size, keeps the unsigned
            // arithmetic from wrapping when there are fewer than two bytes.
            for (size_t i = 0; i + 2 < fill.size(); ++i) {
                b.u8(fill[i]);
            }
        }
        memoryBufferIOStream in(b.data);
        in.setVersion(version);
        sprinklerObject head(nullptr);
        head.read(in);
        // An exact end matters at both versions. At 1051 there are no fill bytes to read, and at
        // 1052 a reader that skipped the fill would leave some over.
        EXPECT_EQ(in.remaining(), 0u) << version;
        EXPECT_EQ(head.getSprayRadius(), 75.0) << version;
        EXPECT_EQ(head.getSprayArc(), 180.0) << version;
        EXPECT_TRUE(head.getFill() == (version >= 1052 ? blueSolidFill() : fillStyle())) << version;
    }
}

TEST(Sprinkler, DamagedAndTruncatedHeadsAreRefused)
{
    UnitSystemGuard imperial(false);
    sprinklerObject source(nullptr);
    source.setSprayRadius(75.0);
    source.setFill(blueSolidFill());
    memoryBufferIOStream out(kVersionNewest, baseIOStream::kAccessWrite, 0);
    // With write, the spray's part ends the buffer, so the positions below can be counted back
    // from the end.
    source.write(out);
    const std::vector<uint8_t> bytes = out.bytes();
    // The default fill is measured here although the source holds the blue one, so the count below
    // is right only while both take the same number of bytes.
    memoryBufferIOStream fillOut(kVersionNewest, baseIOStream::kAccessWrite, 0);
    fillStyle().write(fillOut);
    // The spray's own part: two doubles and the fill, at the end.
    const size_t own = 16 + fillOut.bytes().size();
    // The first cut removes the spray's whole part and the last one removes a single byte, so the
    // data ends once at each position in the radius, the arc and the fill.
    for (size_t cut = bytes.size() - own; cut < bytes.size(); ++cut) {
        sprinklerObject head(nullptr);
        memoryBufferIOStream in(std::vector<uint8_t>(bytes.begin(), bytes.begin() + long(cut)));
        in.setVersion(kVersionNewest);
        EXPECT_THROW(head.read(in), baseIOStream::exception) << cut;
        // The source holds 75, so 120 shows that nothing was taken over. This must hold even when
        // the cut lies in the fill and the radius was complete: a head may store its values only
        // after all of them have been read.
        EXPECT_EQ(head.getSprayRadius(), 120.0) << cut;
        EXPECT_TRUE(head.getFill() == fillStyle()) << cut;
    }
    // A radius that is no number.
    std::vector<uint8_t> damaged = bytes;
    const size_t radiusAt = bytes.size() - own;
    for (size_t i = 0; i < 8; ++i) {
        // Eight bytes of 0xFF make a double with all exponent bits set and a fraction that is not
        // zero, which is a NaN. As the bytes are equal, their order does not matter.
        damaged[radiusAt + i] = 0xFF;
    }
    sprinklerObject head(nullptr);
    memoryBufferIOStream in(damaged);
    in.setVersion(kVersionNewest);
    EXPECT_THROW(head.read(in), baseIOStream::exception);
    EXPECT_EQ(head.getSprayRadius(), 120.0);
}

TEST(Sprinkler, TheSprayOutlineIsACircleOrAWedgeOpeningAwayFromTheFacing)
{
    UnitSystemGuard imperial(false);
    sprinklerObject loose(nullptr);
    EXPECT_EQ(loose.buildSprayOutline(), nullptr) << "no outline without an owner";
    EXPECT_EQ(loose.sprayDistance(Location2(0, 0)), std::numeric_limits<double>::max());

    struct Case {
        double radius;
        double arc;
        Location2 inside;  // a point in the watered area
        Location2 outside; // a point beyond it at the same distance
    };
    // Each head stands at (100, 100) and faces +x. For the two wedges both points lie 40 from the
    // head, within the radius of 50, so only the direction decides. For the two circles the
    // outside point lies 60 away, so the radius decides.
    const Case cases[] = {
        {50.0, 90.0, {60.0, 100.0}, {140.0, 100.0}},  // centred on -x
        {-50.0, 90.0, {140.0, 100.0}, {60.0, 100.0}}, // a negative radius opens towards +x
        {50.0, 0.0, {100.0, 60.0}, {160.0, 100.0}},   // a full circle
        {50.0, 360.0, {140.0, 100.0}, {100.0, 40.0}},
    };
    for (const Case& c : cases) {
        PlacedHead placed(c.radius, c.arc, Location2(100.0, 100.0), Vector2(1.0, 0.0));
        const std::unique_ptr<polyLineS2> outline = placed.head().buildSprayOutline();
        ASSERT_NE(outline, nullptr);
        EXPECT_TRUE(outline->isClosed());
        LayerID layer = 0;
        outline->getLayerId(layer);
        EXPECT_EQ(layer, sprinklerObject::kSprayLayer);
        EXPECT_TRUE(outline->isInside(c.inside)) << c.radius << " " << c.arc;
        EXPECT_FALSE(outline->isInside(c.outside)) << c.radius << " " << c.arc;
        // The sign of the area depends on the direction in which the outline runs, so only its
        // size is compared. An arc of 90 gives a quarter of pi times 50 squared, about 1,963, and
        // an arc of 0 counts as 360 and gives about 7,854.
        EXPECT_NEAR(outline->getSignedArea() < 0 ? -outline->getSignedArea() : outline->getSignedArea(),
                    (c.arc == 0.0 ? 360.0 : c.arc) / 360.0 * M_PI * 2500.0, 25.0);
    }
    // Arc 90 facing +x: the two lines run at 135 and 225 degrees.
    PlacedHead wedge(50.0, 90.0, Location2(0.0, 0.0), Vector2(1.0, 0.0));
    const std::unique_ptr<polyLineS2> outline = wedge.head().buildSprayOutline();
    const std::vector<Line*> edges = outline->getEdges();
    // The order is one side, the arc, then the other side. The checks below index into the list,
    // so a wrong count has to stop the test here.
    ASSERT_EQ(edges.size(), 3u);
    // Both sides run at 45 degrees to the x axis, so each corner lies 50 / sqrt(2), about 35.36,
    // from the head along x and along y.
    const double r = 50.0 / std::sqrt(2.0);
    EXPECT_NEAR(edges[0]->getEndPoint(ENDV).x, -r, 1e-9);
    EXPECT_NEAR(edges[0]->getEndPoint(ENDV).y, r, 1e-9);
    EXPECT_NEAR(edges[2]->getEndPoint(STARTV).x, -r, 1e-9);
    EXPECT_NEAR(edges[2]->getEndPoint(STARTV).y, -r, 1e-9);
    EXPECT_NE(dynamic_cast<cirArc*>(edges[1]), nullptr);
}

TEST(Sprinkler, TheWedgeIsDrawnFilledOnlyWhileItsLayerIsShown)
{
    UnitSystemGuard imperial(false);
    PlacedHead placed(60.0, 90.0, Location2(100.0, 100.0), Vector2(1.0, 0.0));
    {
        SprayScene s;
        s.scene.layers.layer(sprinklerObject::kSprayLayer)->setDisplayed(true);
        s.draw(*placed.object);
        EXPECT_TRUE(s.blue(60, 100)) << "the middle of the wedge, towards -x";
        // The point is 30 across and 20 along y from the head, about 34 degrees off the wedge's
        // middle and 36 away. That is within the 45 degrees to each side and the radius of 60.
        EXPECT_TRUE(s.blue(70, 80)) << "inside near the 135 degree side";
        EXPECT_FALSE(s.blue(140, 100)) << "nothing towards the facing";
        EXPECT_FALSE(s.blue(100, 50)) << "nothing at 90 degrees";
        EXPECT_FALSE(s.blue(30, 100)) << "nothing beyond the radius";
        // The single points above could miss stray spray elsewhere, so the blue pixels of the
        // whole target are counted as well.
        int blue = 0;
        for (int y = 0; y < 200; ++y) {
            for (int x = 0; x < 200; ++x) {
                blue += s.blue(x, y) ? 1 : 0;
            }
        }
        // A quarter of a circle of radius 60: about 2,827 pixels.
        EXPECT_NEAR(blue, 2827, 200);
    }
    {
        // Arc 0 draws the same full circle as 360.
        PlacedHead zero(40.0, 0.0, Location2(100.0, 100.0), Vector2(1.0, 0.0));
        PlacedHead full(40.0, 360.0, Location2(100.0, 100.0), Vector2(1.0, 0.0));
        SprayScene a;
        a.scene.layers.layer(sprinklerObject::kSprayLayer)->setDisplayed(true);
        a.draw(*zero.object);
        SprayScene b;
        b.scene.layers.layer(sprinklerObject::kSprayLayer)->setDisplayed(true);
        b.draw(*full.object);
        // The painted pixels are compared by position only, so the two checks below make sure that
        // the circle is blue on both sides of the head.
        EXPECT_EQ(a.scene.target.painted(), b.scene.target.painted());
        EXPECT_TRUE(a.blue(130, 100));
        EXPECT_TRUE(a.blue(70, 100));
    }
    {
        SprayScene s;
        s.scene.layers.layer(sprinklerObject::kSprayLayer)->setDisplayed(false);
        s.draw(*placed.object);
        EXPECT_FALSE(s.blue(60, 100)) << "no spray on a hidden layer";
        // The spray would reach 60 from the head, while the 4 by 4 head stays close to its point,
        // so a small limit on the summed x and y offsets tells them apart.
        for (const auto& [x, y] : s.scene.target.painted()) {
            EXPECT_LT(std::abs(x - 100) + std::abs(y - 100), 12) << "only the head itself: " << x << "," << y;
        }
    }
}

TEST(Sprinkler, BoundsHoldTheSprayAndTheHitSearchFindsItOnlyOnAShownLayer)
{
    UnitSystemGuard imperial(false);
    PlacedHead placed(60.0, 90.0, Location2(100.0, 100.0), Vector2(1.0, 0.0));
    BoundingBox plan(1);
    placed.object->addToBounds(nullptr, plan);
    ASSERT_TRUE(plan.isValid());
    // The spray opens away from the facing, so its far edge lies at 100 - 60 = 40.
    EXPECT_NEAR(plan.minX, 40.0, 1e-9);
    EXPECT_LE(plan.maxX, 104.0 + 1e-9) << "the spray behind, the 4-deep head in front";
    BoundingBox solid(BoundingBox::kAllAxes);
    placed.head().addToBounds(nullptr, solid);
    ASSERT_TRUE(solid.isValid()) << "the head itself";
    EXPECT_NEAR(solid.minX, 100.0, 1e-9) << "3D bounds leave the spray out";
    EXPECT_NEAR(solid.maxX, 104.0, 1e-9);

    layerSet layers;
    layers.getLayer(sprinklerObject::kSprayLayer)->setDisplayed(true);
    // On the arc, on a side line, and at the centre.
    EXPECT_NEAR(hitDistance(*placed.object, layers, Location2(35.0, 100.0)), 5.0, 1e-9);
    // The point (80, 80) lies on the side running from the head at 225 degrees. Moving down by 3 *
    // sqrt(2), about 4.24, leaves a distance of 4.24 / sqrt(2) = 3 at right angles to that side,
    // and the nearest point, about (77.9, 77.9), is still on it.
    EXPECT_NEAR(hitDistance(*placed.object, layers, Location2(80.0, 80.0 - 3.0 * std::sqrt(2.0))), 3.0, 1e-6);
    // Beside the head its own box is nearer than the spray's centre.
    EXPECT_NEAR(hitDistance(*placed.object, layers, Location2(106.0, 100.0)), 2.0, 1e-9) << "the head's box";
    EXPECT_EQ(hitDistance(*placed.object, layers, Location2(102.0, 100.0)), 0.0) << "inside the head";
    // With the spray's layer hidden only the head's box is hit.
    layers.getLayer(sprinklerObject::kSprayLayer)->setDisplayed(false);
    // The same point was 5 from the arc at x = 40 while the layer was shown. Now the nearest thing
    // is the head's box, whose edge is at x = 100, so the distance is 65.
    EXPECT_NEAR(hitDistance(*placed.object, layers, Location2(35.0, 100.0)), 65.0, 1e-9);
    // Hidden or not, the bounds keep the spray.
    BoundingBox again(1);
    placed.object->addToBounds(nullptr, again);
    EXPECT_TRUE(again == plan);

    // hitsSpray is given no layer set, so the layer hidden above plays no part. The point is
    // exactly 5 from the arc, and the second call shows that a distance equal to the limit is not
    // a hit.
    EXPECT_TRUE(placed.head().hitsSpray(5.5, Location2(35.0, 100.0)));
    EXPECT_FALSE(placed.head().hitsSpray(5.0, Location2(35.0, 100.0)));
    // The xy distances: the nearest outline point (40, 100) of a point left
    // of it, shrunk by a view scale below 1 and not by one above.
    const Vector2 xy = placed.head().sprayDistanceXY(Location2(30.0, 100.0), 0.5, 2.0);
    // The point is 10 from the outline across x, and the scale of 0.5 makes that 5. With the scale
    // of 2 below, the 10 stays as it is.
    EXPECT_NEAR(xy.dx, 5.0, 1e-9);
    EXPECT_NEAR(xy.dy, 0.0, 1e-9);
    const Vector2 unscaled = placed.head().sprayDistanceXY(Location2(30.0, 100.0), 2.0, 2.0);
    EXPECT_NEAR(unscaled.dx, 10.0, 1e-9);
    PlacedHead round(20.0, 360.0, Location2(0.0, 0.0), Vector2(1.0, 0.0));
    // The nearest point on the circle is (12, 16), which is 9 and 12 away from (3, 4). The centre
    // is only 3 and 4 away, so the centre is the one reported.
    const Vector2 near = round.head().sprayDistanceXY(Location2(3.0, 4.0), 1.0, 1.0);
    EXPECT_NEAR(near.dx, 3.0, 1e-9) << "the centre is nearer across x";
    EXPECT_NEAR(near.dy, 4.0, 1e-9);
    EXPECT_NEAR(round.head().sprayDistance(Location2(0.0, 30.0)), 10.0, 1e-9);
}

TEST(Sprinkler, HeadsAndLinesAddTheirRowsToCategory26)
{
    UnitSystemGuard imperial(false);
    {
        matList list;
        sprinklerObject head(nullptr);
        head.setSprayArc(90.0);
        // The row's text drops the sign and rounds the radius, so -59.6 appears as 60.
        head.setSprayRadius(-59.6);
        head.addMaterialListItems(list);
        ASSERT_EQ(list.rows(26).size(), 1u);
        EXPECT_EQ(list.rows(26)[0].getDescription(), "Sprinkler Head 90d 60 in");
        EXPECT_EQ(list.rows(26)[0].getCount(), 1);
        head.setDescription("Rotor head");
        // A fresh list is used so that its first row is the one with the head's own description,
        // which replaces the whole built text, arc and radius included.
        matList named;
        head.addMaterialListItems(named);
        EXPECT_EQ(named.rows(26)[0].getDescription(), "Rotor head");
    }
    {
        // This guard overrides the imperial one for this block only. In metric units a radius of
        // 300 is listed as 3000 mm, ten millimetres to the plan unit.
        UnitSystemGuard metric(true);
        matList list;
        sprinklerObject head(nullptr);
        head.setSprayRadius(300.0);
        head.addMaterialListItems(list);
        EXPECT_EQ(list.rows(26)[0].getDescription(), "Sprinkler Head 360d 3000 mm");
    }
    struct Case {
        std::vector<double> lengths;
        int32_t quantity;
    };
    // The lengths are added first and rounded afterwards: 100.3 + 40.3 = 140.6 gives 141, while
    // rounding each edge would give 140. A total of 0.4 rounds to nothing and must add no row at
    // all.
    for (const Case& c : {Case{{240.4}, 240}, Case{{100.3, 40.3}, 141}, Case{{0.4}, 0}}) {
        SprinklerLine line;
        Location2 at(0.0, 0.0);
        for (double length : c.lengths) {
            line.appendEdge(new Line(pvector(at, Vector2(1.0, 0.0, length))));
            // Moving the start along by the edge's length makes the next edge begin where this one
            // ends.
            at.x += length;
        }
        matList list;
        line.addMaterialListItems(list);
        if (c.quantity == 0) {
            EXPECT_TRUE(list.rows(26).empty());
            continue;
        }
        ASSERT_EQ(list.rows(26).size(), 1u);
        EXPECT_EQ(list.rows(26)[0].getCount(), c.quantity);
        EXPECT_EQ(list.rows(26)[0].getUnitType(), 11);
        EXPECT_EQ(list.rows(26)[0].getDescription(), "Sprinkler Line");
    }
}

TEST(Sprinkler, ALineKeepsItsEdgesInItsStoredForm)
{
    UnitSystemGuard imperial(false);
    SprinklerLine line;
    line.appendEdge(new Line(pvector(Location2(0.0, 0.0), Location2(100.0, 0.0))));
    // This edge starts where the first one ends but does not return to the beginning, so the line
    // must still be open after reading.
    line.appendEdge(new Line(pvector(Location2(100.0, 0.0), Location2(100.0, 50.0))));
    memoryBufferIOStream out(kVersionNewest, baseIOStream::kAccessWrite, 0);
    line.writeObject(out);
    memoryBufferIOStream in(out.bytes());
    std::unique_ptr<SprinklerLine> read(readTypedObject<SprinklerLine>(in));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(in.remaining(), 0u);
    ASSERT_EQ(read->numEdges(), 2);
    EXPECT_FALSE(read->isClosed());
    EXPECT_EQ(read->getEdges()[1]->getEndPoint(ENDV), Location2(100.0, 50.0));
}

// A head of an old library is read from the record file's current record,
// for the file's document and remembering its library element; another
// object's record is refused and left, a record cut short is reported.
TEST(Sprinkler, AHeadOfALibraryRecordReadsItselfFromTheRecord)
{
    UnitSystemGuard imperial(false);
    const std::filesystem::path folder = testing_support::makeTempFolder("sprinkler-records");
    // The head of a library element stores that it has one.
    libSymbolElement element(nullptr);
    Document source;
    sprinklerObject head(&source);
    head.setSprayRadius(75.0);
    head.setSprayArc(90.0);
    head.setFill(blueSolidFill());
    head.setLibraryElement(&element);
    const std::vector<uint8_t> bytes = symbol_test::objectRecordBytes(head, folder);
    ASSERT_GE(bytes.size(), 4u);
    ASSERT_EQ(int16_t(bytes[2] | (bytes[3] << 8)), sprinklerObject::kType);
    // A record starts with its length and then its type, each two bytes with the low byte first.
    // The length counts these four bytes too, so a file with a single record is exactly as long as
    // its first two bytes say.
    const size_t recordLength = size_t(uint16_t(bytes[0] | (bytes[1] << 8)));
    ASSERT_EQ(recordLength, bytes.size()) << "one record";

    Document document;
    document.setGenInfo(std::make_unique<genPlanInfo>(&document));
    int16_t length = 0;
    {
        pictIO in;
        ASSERT_GE(in.open(symbol_test::writeRecordFile(folder, "head.pl1", bytes), 0), 0);
        in.setVersion(kVersionNewest);
        // The head read below must belong to this document and not to the one it was written from,
        // so the stream has to know the document before the head is constructed.
        in.setDocument(&document);
        // The constructor takes the stream's current record, so a record has to be read before the
        // head is built.
        ASSERT_NE(in.readRecord(length, false), nullptr);
        const sprinklerObject read(in, &element);
        EXPECT_EQ(read.getSprayRadius(), 75.0);
        EXPECT_EQ(read.getSprayArc(), 90.0);
        EXPECT_TRUE(read.getFill() == blueSolidFill());
        EXPECT_EQ(read.getLibraryElement(), &element);
        EXPECT_EQ(read.getDocument(), &document);
        in.close();
    }
    {
        ByteBuilder other;
        // A complete record of another type: two bytes of length, two of type and three of content
        // make the 7 given as its length.
        other.i16(7).i16(57).u8(1).u8(2).u8(3);
        pictIO in;
        ASSERT_GE(in.open(symbol_test::writeRecordFile(folder, "other.pl1", other.data), 0), 0);
        in.setVersion(kVersionNewest);
        ASSERT_NE(in.readRecord(length, false), nullptr);
        // The exception is caught by hand because its code matters here, which EXPECT_THROW would
        // not show.
        int code = 0;
        try {
            const sprinklerObject refused(in, &element);
        } catch (const baseIOStream::exception& error) {
            code = error.getCode();
        }
        EXPECT_EQ(code, baseIOStream::kBadData);
        // Reading again must give the same record of type 57, so the refusal may not use up the
        // record. A caller can then offer it to another kind of object.
        const uint8_t* next = in.readRecord(length, false);
        ASSERT_NE(next, nullptr) << "the record is left for the next reader";
        EXPECT_EQ(int16_t(next[2] | (next[3] << 8)), 57);
        in.close();
    }
    {
        // The record ends inside the spray's radius.
        std::vector<uint8_t> cut = bytes;
        const size_t keep = bytes.size() - (8 + 8 + 4) - 4;
        cut.resize(keep);
        // The length at the front is rewritten, low byte first, to match the shortened data. The
        // record is thus whole as far as the file goes, and it is the head that runs out of bytes.
        cut[0] = uint8_t(keep & 0xFF);
        cut[1] = uint8_t(keep >> 8);
        pictIO in;
        ASSERT_GE(in.open(symbol_test::writeRecordFile(folder, "cut.pl1", cut), 0), 0);
        in.setVersion(kVersionNewest);
        ASSERT_NE(in.readRecord(length, false), nullptr);
        ReportWatch watch;
        // A short record does not make this constructor throw, unlike read on a cut buffer or a
        // record of the wrong type. It is reported, and the head exists with its default spray.
        // The watch is created first so that it is in place when the report comes.
        const sprinklerObject partial(in, &element);
        EXPECT_FALSE(watch.added().empty()) << "the short record is reported";
        // The source held 75 and 90, so the defaults show that nothing from the cut spray part was
        // kept.
        EXPECT_EQ(partial.getSprayRadius(), sprinklerObject::kDefaultRadius);
        EXPECT_EQ(partial.getSprayArc(), sprinklerObject::kDefaultArc);
        in.close();
    }
}
