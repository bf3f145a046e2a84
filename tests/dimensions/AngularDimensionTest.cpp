// Angular dimensions: their stored form in every layout, their extension
// lines and gaps, their arrows that follow the plan, and their fitting to
// the objects they measure after those change.
#include <cmath>
#include <memory>
#include <numbers>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "common/ByteBuilder.h"
#include "common/DimensionDefaultsBytes.h"
#include "common/PlainDrawingContext.h"
#include "dimensions/DimensionBookkeeping.h"
#include "dimensions/dimenArc.h"
#include "document/Document.h"
#include "document/StreamTestSupport.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "foundation/Units.h"

namespace {

using testing_support::ByteBuilder;
using testing_support::VersionedBytes;

// A counter-clockwise arc about the centre from angle a0 to a1.
ArcGeometry arcOf(Location2 centre, double radius, double a0, double a1)
{
    ArcGeometry arc;
    arc.center = centre;
    arc.radius = radius;
    arc.direction = 1;
    arc.setAngles(a0, a1);
    return arc;
}

class ArcLinesContext : public testing_support::PlainDrawingContext {
public:
    void drawLine(const Location2& a, const Location2& b) override { lines.emplace_back(a, b); }
    std::vector<std::pair<Location2, Location2>> lines;
};

// A floor with two lines meeting (as lines) at the origin, along +x from
// (36, 0) and along +y from (0, 36), and an arc of radius 24 between them.
struct ArcPlan {
    ArcPlan() : units(false)
    {
        document.setGenInfo(std::make_unique<genPlanInfo>(&document));
        document.setFloorPlan(1, std::make_unique<plan>(&document));
        floor = document.getFloorPlan(1);
        first = new Line(pvector(Location2(36, 0), Location2(120, 0)));
        second = new Line(pvector(Location2(0, 36), Location2(0, 120)));
        floor->addAnnotation(first);
        floor->addAnnotation(second);
        arc = addArc();
    }
    dimenArc* addArc()
    {
        auto* made = new dimenArc();
        made->setArcGeometry(arcOf(Location2(0, 0), 24.0, 0.0, std::numbers::pi / 2.0));
        made->updateChord();
        floor->addAnnotation(made);
        made->getLegRef(0).setObject(first, Location2(60, 0), -1);
        made->getLegRef(1).setObject(second, Location2(0, 60), -1);
        made->updateExtensions();
        return made;
    }
    bool holds(const lobject* object) const { return floor->holdsObject(object); }
    UnitSystemGuard units;
    Document document;
    plan* floor = nullptr;
    Line* first = nullptr;
    Line* second = nullptr;
    dimenArc* arc = nullptr;
};

std::vector<uint8_t> writtenPart(dimenArc& arc)
{
    memoryBufferIOStream out;
    arc.writeDimensionPart(out);
    return out.bytes();
}

} // namespace

TEST(AngularDimensionStream, TheNewestLayoutComesBackWholeWithBothReferencesOf32Bytes)
{
    ArcPlan scene;
    scene.arc->setTextSize(20);
    scene.arc->setAngleStyle(3);
    scene.arc->getLegRef(1).mPartIds = {1, 2, 3, 4};
    const std::vector<uint8_t> part = writtenPart(*scene.arc);
    EXPECT_EQ(part.size(), 2 * sPtr::kStoredBytes + 16 + 2 + 1);
    // The references are written with the objects' places in the plan.
    EXPECT_EQ(part[2 + 4 + 2], 0) << "first leg's index";
    EXPECT_EQ(part[32 + 2 + 4 + 2], 1) << "second leg's index";

    memoryBufferIOStream whole;
    scene.arc->write(whole);
    VersionedBytes in(whole.bytes(), 1537);
    in.setCurrentPlan(scene.floor);
    dimenArc read;
    read.read(in);
    EXPECT_EQ(in.remaining(), 0u);
    EXPECT_EQ(writtenPart(read), part);
    EXPECT_EQ(read.getTextSize(), 20);
    EXPECT_EQ(read.getAngleStyle(), 3);
    EXPECT_DOUBLE_EQ(read.getExtension(0), 12.0);
    EXPECT_EQ(read.getLegRef(1).mPartIds[3], 4);
    EXPECT_EQ(read.getLegRef(0).resolve(scene.floor), scene.first);
    EXPECT_EQ(read.getLegRef(1).resolve(scene.floor), scene.second);
    EXPECT_EQ(read.getTypeNameStringId(), 6065);
    EXPECT_EQ(read.which(), 65);
}

TEST(AngularDimensionStream, OldLayoutsReadTheirFields)
{
    // A reference as version v stores it.
    const auto leg = [](ByteBuilder& b, int32_t v, int type, int index) {
        if (v < 900) {
            b.u8(-2);
        } else {
            b.i16(-2);
        }
        const bool wide = v >= 439;
        const auto value = [&](int x) {
            if (wide) {
                b.i32(x);
            } else {
                b.i16(x);
            }
        };
        value(-3);
        b.i16(type);
        value(index);
        value(5);
        for (int i = 0; i < 4; ++i) {
            value(-1 - i);
        }
    };
    struct Case {
        int32_t version;
        bool floats;
        bool padded;
        bool style;
        int16_t expectedType;
    };
    for (const Case c : {Case{438, true, true, false, 6}, Case{899, true, true, false, 6},
                         Case{933, false, true, false, 6}, Case{1299, false, false, false, 6},
                         Case{1403, false, false, true, 6}, Case{1404, false, false, true, 8}}) {
        SCOPED_TRACE(c.version);
        ByteBuilder b;
        leg(b, c.version, 8, 7);
        leg(b, c.version, 15, 2);
        if (c.floats) {
            b.f32(1.5f).f32(-2.25f);
        } else {
            b.f64(1.5).f64(-2.25);
        }
        b.i16(32766);
        if (c.padded) {
            b.i16(0x7777);
        }
        if (c.style) {
            b.u8(9);
        }
        VersionedBytes in(b.get(), c.version);
        dimenArc arc;
        arc.readDimensionPart(in);
        EXPECT_EQ(in.remaining(), 0u);
        const sPtr& first = arc.getLegRef(0);
        EXPECT_EQ(first.mSubId, -2);
        EXPECT_EQ(first.mId, -3);
        EXPECT_EQ(first.mType, c.expectedType) << "a wall of old files has type 8";
        EXPECT_EQ(first.mIndex, 7);
        EXPECT_EQ(first.mEdge, 5);
        EXPECT_EQ(first.mPartIds[3], -4);
        EXPECT_EQ(arc.getLegRef(1).mType, 15);
        EXPECT_DOUBLE_EQ(arc.getExtension(0), 1.5);
        EXPECT_DOUBLE_EQ(arc.getExtension(1), -2.25);
        EXPECT_EQ(arc.getTextSize(), 32766);
        EXPECT_EQ(arc.getAngleStyle(), c.style ? 9 : 0);
        EXPECT_EQ((arc.getFlags() & CADObject::kShowLength) != 0, c.version < 696);
    }
}

TEST(AngularDimensionExtensions, TheyReachTheObjectsOnlyBeyondAUnitLengthWithAGapOfAtMostTheChord)
{
    ArcPlan scene;
    EXPECT_DOUBLE_EQ(scene.arc->getExtension(0), 12.0) << "the line starts 36 out, the arc is at 24";
    EXPECT_DOUBLE_EQ(scene.arc->getExtension(1), 12.0);
    // The chord is 24 sqrt 2 long: the gap is five units, against the
    // object's side.
    EXPECT_DOUBLE_EQ(scene.arc->getExtensionGap(0), -5.0);
    Location2 from;
    Location2 to;
    ASSERT_TRUE(scene.arc->getExtensionLine(0, from, to));
    EXPECT_NEAR(from.x, 19.0, 1e-9);
    EXPECT_NEAR(to.x, 31.0, 1e-9);
    EXPECT_NEAR(from.y, 0.0, 1e-9);

    struct Case {
        double extension;
        bool drawn;
    };
    for (const Case c : {Case{0.9, false}, Case{-0.9, false}, Case{-1.5, true}, Case{1.5, true}}) {
        SCOPED_TRACE(c.extension);
        scene.arc->setExtension(0, c.extension);
        scene.arc->setExtension(1, 0.0);
        ArcLinesContext context;
        scene.arc->drawObject(context);
        ASSERT_EQ(context.lines.size(), c.drawn ? 1u : 0u);
        BoundingBox box;
        scene.arc->addToBounds(nullptr, box);
        if (c.drawn) {
            const double r1 = std::hypot(context.lines[0].first.x, context.lines[0].first.y);
            const double r2 = std::hypot(context.lines[0].second.x, context.lines[0].second.y);
            // Towards the object: inwards for a negative length.
            EXPECT_EQ(r2 < r1, c.extension < 0.0);
            EXPECT_NEAR(std::fabs(r2 - r1), std::fabs(c.extension), 1e-9);
        }
    }
    // A short chord makes the gap the chord.
    dimenArc small;
    small.setArcGeometry(arcOf(Location2(0, 0), 2.0, 0.0, std::numbers::pi / 2.0));
    small.updateChord();
    small.setExtension(0, 10.0);
    small.setExtension(1, -10.0);
    EXPECT_NEAR(small.getExtensionGap(0), -2.0 * std::sqrt(2.0), 1e-12);
    EXPECT_NEAR(small.getExtensionGap(1), 2.0 * std::sqrt(2.0), 1e-12);
}

TEST(AngularDimensionArrows, AValueEqualToThePlansIsStoredAsTheMarkerAndFollowsTheDefault)
{
    ArcPlan scene;
    uint8_t style = 0;
    int16_t size = 0;
    byLayerColor colour;
    scene.floor->getDimensionArrowDefaults(style, size, colour);
    EXPECT_EQ(scene.arc->getArrowSize(scene.floor), size);
    scene.arc->setArrowSize(int16_t(size + 3));
    EXPECT_EQ(scene.arc->getStoredArrowSize(), size + 3);
    scene.arc->setArrowSize(size);
    EXPECT_EQ(scene.arc->getStoredArrowSize(), 32766);
    EXPECT_EQ(scene.arc->getArrowSize(scene.floor), size);
    scene.arc->setArrowKind(style);
    EXPECT_EQ(scene.arc->getStoredArrowKind(), 255);
    scene.arc->setArrowKind(int16_t(style + 1));
    EXPECT_EQ(scene.arc->getArrowKind(scene.floor), style + 1);
}

TEST(AngularDimensionRefit, AMovedLegTakesTheArcAlongAndItsEndsOntoTheLegs)
{
    ArcPlan scene;
    scene.first->moveBy(Vector2(0.0, 1.0, 10.0));
    const std::unique_ptr<dimenArc> gone = updateAngularDimensionsOf(scene.first, scene.floor, false, {});
    EXPECT_EQ(gone, nullptr);
    ASSERT_TRUE(scene.holds(scene.arc));
    const double y = scene.first->getPvector().getStart().y;
    ASSERT_GT(y, 0.5) << "the line did not move";
    EXPECT_NEAR(scene.arc->getCenter().x, 0.0, 1e-9);
    EXPECT_NEAR(scene.arc->getCenter().y, y, 1e-9);
    EXPECT_NEAR(scene.arc->getRadius(), 24.0, 1e-9);
    EXPECT_NEAR(scene.arc->getEndPoint(STARTV).y, y, 1e-9);
    EXPECT_NEAR(scene.arc->getEndPoint(ENDV).y, y + 24.0, 1e-9);
    EXPECT_NEAR(scene.arc->getAngleDegrees(), 90.0, 1e-9);
    EXPECT_NEAR(scene.arc->getExtension(1), 12.0 - y, 1e-9);
}

TEST(AngularDimensionRefit, ParallelLegsOrAGoneLegDeleteTheArcButTheChangedArcIsHandedBackOrKept)
{
    // Legs made parallel: an arc measuring the changed line goes.
    {
        ArcPlan scene;
        scene.second->setFromPoints(Location2(0, 36), Location2(120, 36));
        EXPECT_EQ(updateAngularDimensionsOf(scene.second, scene.floor, false, {}), nullptr);
        EXPECT_FALSE(scene.holds(scene.arc));
    }
    // The arc itself changed: it leaves the plan and comes back to the
    // caller, who still holds it.
    {
        ArcPlan scene;
        scene.second->setFromPoints(Location2(0, 36), Location2(120, 36));
        std::unique_ptr<dimenArc> back = updateAngularDimensionsOf(scene.arc, scene.floor, false, {});
        ASSERT_EQ(back.get(), scene.arc);
        EXPECT_FALSE(scene.holds(scene.arc));
        EXPECT_NEAR(back->getRadius(), 24.0, 1e-9) << "the handed-back arc is still whole";
    }
    // A gone leg: the changed arc stays as it was; another arc goes.
    {
        ArcPlan scene;
        dimenArc* other = scene.addArc();
        scene.floor->removeAnnotation(scene.second);
        std::unique_ptr<Line> removed(scene.second);
        EXPECT_EQ(updateAngularDimensionsOf(scene.arc, scene.floor, false, {}), nullptr);
        EXPECT_TRUE(scene.holds(scene.arc));
        EXPECT_NEAR(scene.arc->getEndPoint(ENDV).y, 24.0, 1e-9);
        EXPECT_EQ(updateAngularDimensionsOf(scene.first, scene.floor, false, {}), nullptr);
        EXPECT_FALSE(scene.holds(scene.arc));
        EXPECT_FALSE(scene.holds(other));
    }
    // After an edit of a line and an arc together, the arc in the list is
    // not deleted while the list names it: it is handed back.
    {
        ArcPlan scene;
        scene.second->setFromPoints(Location2(0, 36), Location2(120, 36));
        const auto back = refitAngularDimensionsOfChanged(scene.floor, {scene.second, scene.arc});
        ASSERT_EQ(back.size(), 1u);
        EXPECT_EQ(back[0].get(), scene.arc);
        EXPECT_FALSE(scene.holds(scene.arc));
    }
}
