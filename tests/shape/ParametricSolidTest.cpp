// The box, cylinder and cone solids: their kernel solids, records, frames,
// bounds, plan outlines and face drags.
#include <gtest/gtest.h>

#include <BRepBndLib.hxx>
#include <BRepGProp.hxx>
#include <Bnd_Box.hxx>
#include <GProp_GProps.hxx>
#include <TopoDS_Shape.hxx>

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "cad/ArcGeometry.h"
#include "common/PlainDrawingContext.h"
#include "document/baseIOStream.h"
#include "foundation/BoundingBox.h"
#include "foundation/Units.h"
#include "model/FindInfo.h"
#include "model/ObjectStreamTestSupport.h"
#include "model/TaggedObjectStream.h"
#include "shape/OrientedBox3.h"
#include "shape/ShapeObject.h"

namespace {

using object_test::FileLikeStream;

// The mass that comes back is the volume, because BRepGProp works with a density of one. A solid
// whose faces point inwards would give a negative figure, so the comparisons below check
// orientation as well as size.
double solidVolume(const TopoDS_Shape& shape)
{
    GProp_GProps properties;
    BRepGProp::VolumeProperties(shape, properties);
    return properties.Mass();
}

struct SolidKernelBounds {
    double x0, y0, z0, x1, y1, z1;
};

// Returns the extent along the world axes, lower corner first. Get raises an exception on a void
// box, so a test passes a shape that it expects to have been built.
SolidKernelBounds solidBounds(const TopoDS_Shape& shape)
{
    Bnd_Box box;
    // Standard_False keeps any triangulation out of the measurement, so the extent comes from the
    // exact geometry and not from a mesh whose chords cut inside a curved face.
    BRepBndLib::Add(shape, box, Standard_False);
    SolidKernelBounds b{};
    // Add leaves a gap on the box from the shape's tolerances, and Get widens each side by it. The
    // gap therefore has to be cleared before the corners are read.
    box.SetGap(0.0);
    box.Get(b.x0, b.y0, b.z0, b.x1, b.y1, b.z1);
    return b;
}

// A tolerance of 0.0 asks for exact equality, which the record test uses because stored values
// must come back unchanged. The default leaves room for rounding in computed frames.
void expectSolidPoint(const Location3& actual, const Location3& expected, double tolerance = 1e-12)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// The last three arguments are edge vectors from the origin corner, carrying the lengths, and not
// corner points or unit directions. The solid isn't built here: a test that needs getShape calls
// update first.
Box3DObject solidBoxOf(const Location3& origin, const Location3& x, const Location3& y, const Location3& z)
{
    Box3DObject box;
    box.setFrame(OrientedBox3{origin, x, y, z});
    return box;
}

// The axis and the reference keep their defaults, which stand the solid on its base along +z with
// the reference along +x. A base at z = 5 and a height of 8 thus reach z = 13.
AxialSolidFrame uprightSolid(const Location3& base, double radius, double height)
{
    AxialSolidFrame p;
    p.baseCentre = base;
    p.radius = radius;
    p.height = height;
    return p;
}

// Stores the segments in the order they are drawn, which lets a test tell the base circle from the
// top one by index. The list grows from one drawObject call to the next, so it has to be cleared
// between solids.
class SolidLineRecorder : public testing_support::PlainDrawingContext {
public:
    void drawLine(const Location2& from, const Location2& to) override { lines.emplace_back(from, to); }
    std::vector<std::pair<Location2, Location2>> lines;
};

} // namespace

TEST(BoxSolid, BuildsTheKernelBoxOfItsFrame)
{
    // A box that was given no frame must come out of update with a null shape, not with a solid of
    // some default size.
    Box3DObject empty;
    empty.update(0);
    EXPECT_TRUE(empty.getShape().IsNull());

    Box3DObject box = solidBoxOf(Location3(0, 0, 0), Location3(120, 0, 0), Location3(0, 60, 0), Location3(0, 0, 30));
    box.update(0);
    ASSERT_FALSE(box.getShape().IsNull());
    EXPECT_NEAR(solidVolume(box.getShape()), 216000.0, 1e-6);
    const SolidKernelBounds b = solidBounds(box.getShape());
    EXPECT_NEAR(b.x0, 0.0, 1e-6);
    EXPECT_NEAR(b.y0, 0.0, 1e-6);
    EXPECT_NEAR(b.z0, 0.0, 1e-6);
    EXPECT_NEAR(b.x1, 120.0, 1e-6);
    EXPECT_NEAR(b.y1, 60.0, 1e-6);
    EXPECT_NEAR(b.z1, 30.0, 1e-6);

    // Width along +y and depth along -x: a quarter turn about z.
    Box3DObject turned = solidBoxOf(Location3(5, 5, 0), Location3(0, 10, 0), Location3(-4, 0, 0), Location3(0, 0, 2));
    turned.update(0);
    const SolidKernelBounds t = solidBounds(turned.getShape());
    // The origin corner needn't be the lowest one. The depth edge (-4, 0, 0) leads from x = 5 back
    // to x = 1, while the width edge raises y from 5 to 15. The volume is 10 x 4 x 2 = 80.
    EXPECT_NEAR(t.x0, 1.0, 1e-6);
    EXPECT_NEAR(t.x1, 5.0, 1e-6);
    EXPECT_NEAR(t.y0, 5.0, 1e-6);
    EXPECT_NEAR(t.y1, 15.0, 1e-6);
    EXPECT_NEAR(solidVolume(turned.getShape()), 80.0, 1e-9);

    // A frame the kernel refuses (height along the width) stays empty, and
    // a good one built before is dropped.
    box.setFrame(OrientedBox3{Location3(), Location3(1, 0, 0), Location3(0, 1, 0), Location3(2, 0, 0)});
    box.update(0);
    EXPECT_TRUE(box.getShape().IsNull());
}

TEST(AxialSolid, CylinderAndConeAreTheKernelsSolidsOnTheirAxis)
{
    CylinderObject cylinder;
    cylinder.setParameters(uprightSolid(Location3(10, 20, 5), 3.0, 8.0));
    cylinder.update(0);
    // The volume is pi r² h with r = 3 and h = 8. The base centre at x = 10 puts the lowest x at
    // 10 - 3 = 7.
    EXPECT_NEAR(solidVolume(cylinder.getShape()), M_PI * 9.0 * 8.0, 1e-6);
    const SolidKernelBounds c = solidBounds(cylinder.getShape());
    EXPECT_NEAR(c.z0, 5.0, 1e-6);
    EXPECT_NEAR(c.z1, 13.0, 1e-6);
    EXPECT_NEAR(c.x0, 7.0, 1e-6);

    ConeObject cone;
    AxialSolidFrame lying = uprightSolid(Location3(0, 0, 0), 2.0, 6.0);
    lying.axis = Location3(1, 0, 0);
    // The reference has to move along with the axis: its default direction, +x, would now run
    // parallel to the axis and fix no direction across it.
    lying.reference = Location3(0, 0, 1);
    cone.setParameters(lying);
    cone.update(0);
    // A cone holds a third of the cylinder around it. Its extent along x runs from the base at 0
    // to the apex at 6, which shows that the height is measured along the axis and not along z.
    EXPECT_NEAR(solidVolume(cone.getShape()), M_PI * 4.0 * 6.0 / 3.0, 1e-6);
    const SolidKernelBounds k = solidBounds(cone.getShape());
    EXPECT_NEAR(k.x0, 0.0, 1e-6);
    EXPECT_NEAR(k.x1, 6.0, 1e-6);

    // No radius, no height or no axis: an empty shape.
    for (AxialSolidFrame bad : {uprightSolid({}, 0.0, 1.0), uprightSolid({}, 1.0, 0.0), uprightSolid({}, -1.0, 1.0)}) {
        SCOPED_TRACE(std::to_string(bad.radius) + " " + std::to_string(bad.height));
        // Both objects still hold the good solids built above when the loop begins, so the null
        // shape also shows that update drops an older result.
        cylinder.setParameters(bad);
        cylinder.update(0);
        EXPECT_TRUE(cylinder.getShape().IsNull());
        cone.setParameters(bad);
        cone.update(0);
        EXPECT_TRUE(cone.getShape().IsNull());
    }
    // Radius and height are good here, which leaves the zero-length axis as the one reason for the
    // empty shape.
    AxialSolidFrame noAxis = uprightSolid({}, 1.0, 1.0);
    noAxis.axis = Location3();
    cone.setParameters(noAxis);
    cone.update(0);
    EXPECT_TRUE(cone.getShape().IsNull());
}

TEST(ParametricSolids, TypesNamesAndRecordsReadBack)
{
    Box3DObject box = solidBoxOf(Location3(1, 2, 3), Location3(4, 0, 0), Location3(0, 5, 0), Location3(0, 0, 6));
    box.update(0);
    box.setMaterialNumber(0, 12);
    CylinderObject cylinder;
    // The coordinates differ from one another and the directions from their defaults, so a field
    // that was skipped or swapped in the record can't pass for a correct one.
    AxialSolidFrame p = uprightSolid(Location3(-1, -2, -3), 0.75, 2.5);
    p.axis = Location3(0, 1, 0);
    p.reference = Location3(0, 0, -1);
    cylinder.setParameters(p);
    cylinder.update(0);
    ConeObject cone;
    cone.setParameters(uprightSolid(Location3(7, 8, 9), 1.25, 3.5));
    cone.update(0);

    // The numbers are spelled out instead of being taken from constants, so that a changed type
    // number or string id shows up here.
    EXPECT_EQ(box.which(), 283);
    EXPECT_EQ(cylinder.which(), 284);
    EXPECT_EQ(cone.which(), 285);
    EXPECT_EQ(box.getTypeNameStringId(), 8928);
    EXPECT_EQ(cylinder.getTypeNameStringId(), 8931);
    EXPECT_EQ(cone.getTypeNameStringId(), 8933);
    EXPECT_EQ(box.getTypeNameStringId2(), 6279);
    EXPECT_EQ(cylinder.getTypeNameStringId2(), 6280);
    EXPECT_EQ(cone.getTypeNameStringId2(), 6281);

    FileLikeStream out;
    box.writeObject(out);
    cylinder.writeObject(out);
    cone.writeObject(out);
    const std::vector<uint8_t> bytes = out.bytes();
    // The objects are read in the order they were written, from one stream with nothing between
    // them. The position after the third must equal the total size, so a reader that leaves bytes
    // over or runs past its record upsets the check.
    FileLikeStream in(bytes);
    // readObject hands back an object that the caller owns, hence the unique_ptr. The casts below
    // show that the right class was created, and the ASSERTs stop the test before a null pointer
    // is used.
    std::unique_ptr<lobject> readBox(readObject(in));
    std::unique_ptr<lobject> readCylinder(readObject(in));
    std::unique_ptr<lobject> readCone(readObject(in));
    EXPECT_EQ(in.tell(), bytes.size());

    auto* b = dynamic_cast<Box3DObject*>(readBox.get());
    ASSERT_NE(b, nullptr);
    expectSolidPoint(b->getFrame().origin, {1, 2, 3}, 0.0);
    expectSolidPoint(b->getFrame().y, {0, 5, 0}, 0.0);
    expectSolidPoint(b->getFrame().z, {0, 0, 6}, 0.0);
    EXPECT_EQ(b->getMaterialNumber(0), 12);
    // No update is called on the box that was read, so its solid must be there as soon as
    // readObject returns: 4 x 5 x 6 = 120.
    EXPECT_NEAR(solidVolume(b->getShape()), 120.0, 1e-9);

    auto* c = dynamic_cast<CylinderObject*>(readCylinder.get());
    ASSERT_NE(c, nullptr);
    expectSolidPoint(c->getParameters().baseCentre, {-1, -2, -3}, 0.0);
    expectSolidPoint(c->getParameters().axis, {0, 1, 0}, 0.0);
    expectSolidPoint(c->getParameters().reference, {0, 0, -1}, 0.0);
    EXPECT_EQ(c->getParameters().radius, 0.75);
    EXPECT_EQ(c->getParameters().height, 2.5);

    auto* k = dynamic_cast<ConeObject*>(readCone.get());
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(k->getParameters().radius, 1.25);
    EXPECT_EQ(k->getParameters().height, 3.5);
    expectSolidPoint(k->getParameters().baseCentre, {7, 8, 9}, 0.0);

    // The parameters follow the shape's part: 96 bytes for the box, 88 for
    // the axial solids.
    memoryBufferIOStream boxBytes;
    box.write(boxBytes);
    memoryBufferIOStream shapeBytes;
    // The qualified name calls the base class's write without virtual dispatch. Subtracting its
    // size leaves what the derived class adds: four points of three 8-byte doubles make 96 bytes,
    // and three points with a radius and a height make 88.
    static_cast<ShapeObject&>(box).ShapeObject::write(shapeBytes);
    EXPECT_EQ(boxBytes.bytes().size(), shapeBytes.bytes().size() + 96u);
    memoryBufferIOStream coneBytes;
    cone.write(coneBytes);
    memoryBufferIOStream coneShapeBytes;
    static_cast<ShapeObject&>(cone).ShapeObject::write(coneShapeBytes);
    EXPECT_EQ(coneBytes.bytes().size(), coneShapeBytes.bytes().size() + 88u);

    // Copies take the parameters.
    std::unique_ptr<lobject> copy(cone.clone());
    auto* copied = dynamic_cast<ConeObject*>(copy.get());
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->getParameters().height, 3.5);
}

TEST(BoxSolid, FaceDragMovesTheSideAcrossTheEdge)
{
    // The -X side is the one across edge 0 of the front; +X across edge 2.
    ASSERT_EQ(adjacentBoxSide(HandleSide::Front, 0), HandleSide::Right);
    ASSERT_EQ(adjacentBoxSide(HandleSide::Front, 2), HandleSide::Left);
    // A positive distance pushes the side outwards and a negative one pulls it in. The last four
    // fields are the frame expected afterwards, which for a refused drag is the frame it started
    // with.
    struct Case {
        const char* name;
        HandleSide side;
        int32_t edge;
        double distance;
        bool changed;
        Location3 origin;
        Location3 x;
        Location3 y;
        Location3 z;
    };
    // The box starts as 10 x 5 x 3 at the origin. Moving a lower side shifts the origin and the
    // length together: -X out by 2 gives origin -2 and width 12, so the far side stays at 10. An
    // upper side changes the length alone. A drag that would leave no length (3 - 3) or a negative
    // one (10 - 11) is refused. HandleSide::None with edge 7 is expected to act like the -X side.
    const Case cases[] = {
        {"-X out by 2", HandleSide::Front, 0, 2.0, true, {-2, 0, 0}, {12, 0, 0}, {0, 5, 0}, {0, 0, 3}},
        {"+X out by 2", HandleSide::Front, 2, 2.0, true, {0, 0, 0}, {12, 0, 0}, {0, 5, 0}, {0, 0, 3}},
        {"+Y in by 1", HandleSide::Top, 1, -1.0, true, {0, 0, 0}, {10, 0, 0}, {0, 4, 0}, {0, 0, 3}},
        {"-Y out by 1", HandleSide::Top, 3, 1.0, true, {0, -1, 0}, {10, 0, 0}, {0, 6, 0}, {0, 0, 3}},
        {"-Z out by 1", HandleSide::Front, 3, 1.0, true, {0, 0, -1}, {10, 0, 0}, {0, 5, 0}, {0, 0, 4}},
        {"+Z to nothing", HandleSide::Front, 1, -3.0, false, {0, 0, 0}, {10, 0, 0}, {0, 5, 0}, {0, 0, 3}},
        {"-X beyond", HandleSide::Front, 0, -11.0, false, {0, 0, 0}, {10, 0, 0}, {0, 5, 0}, {0, 0, 3}},
        {"no side", HandleSide::None, 7, 2.0, true, {-2, 0, 0}, {12, 0, 0}, {0, 5, 0}, {0, 0, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Box3DObject box = solidBoxOf(Location3(0, 0, 0), Location3(10, 0, 0), Location3(0, 5, 0), Location3(0, 0, 3));
        box.update(0);
        EXPECT_EQ(box.offsetEdge(c.side, c.edge, c.distance), c.changed);
        expectSolidPoint(box.getFrame().origin, c.origin);
        expectSolidPoint(box.getFrame().x, c.x);
        expectSolidPoint(box.getFrame().y, c.y);
        expectSolidPoint(box.getFrame().z, c.z);
        // The shape moved with the frame; the size comes at the next update.
        BoundingBox bounds;
        // The qualified call measures the stored shape through the base class. Just the lower
        // limits are compared, because the shape keeps its old size until update: after -X out by
        // 2 it begins at -2 but is still 10 wide.
        static_cast<const ShapeObject&>(box).ShapeObject::addToBounds(nullptr, bounds);
        EXPECT_NEAR(bounds.minX, c.origin.x, 1e-6);
        EXPECT_NEAR(bounds.minZ, c.origin.z, 1e-6);
    }
}

TEST(AxialSolid, FaceDragChangesTheHeightFromTheTopOrTheBase)
{
    struct Case {
        const char* name;
        HandleSide side;
        int32_t edge;
        double distance;
        bool changed;
        double baseZ;
        double height;
    };
    // Edge 3 stands for the base and edge 1 for the top, while edge 0 names neither and is
    // refused. Pulling the base down by 5 gives base z -5 and height 15, so the top stays at 10.
    // Pushing the base in by 10 would leave no height and changes nothing.
    const Case cases[] = {
        {"base down by 5", HandleSide::Right, 3, 5.0, true, -5.0, 15.0},
        {"base to nothing", HandleSide::Right, 3, -10.0, false, 0.0, 10.0},
        {"top up by 2", HandleSide::Front, 1, 2.0, true, 0.0, 12.0},
        {"top in by 9.5", HandleSide::Left, 1, -9.5, true, 0.0, 0.5},
        {"a side", HandleSide::Front, 0, 2.0, false, 0.0, 10.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // update isn't called before the drag: offsetEdge has to work on the parameters even when
        // no solid has been built.
        CylinderObject cylinder;
        cylinder.setParameters(uprightSolid(Location3(0, 0, 0), 2.0, 10.0));
        EXPECT_EQ(cylinder.offsetEdge(c.side, c.edge, c.distance), c.changed);
        EXPECT_EQ(cylinder.getParameters().baseCentre.z, c.baseZ);
        EXPECT_EQ(cylinder.getParameters().height, c.height);
    }
    // The radius is the edge's arc.
    ConeObject cone;
    ArcGeometry arc;
    // The radius of 1.0 is the one a new cone starts with. Editing the arc record has no effect on
    // the cone until setEdgeArc takes it back.
    ASSERT_TRUE(cone.getArcRecord(nullptr, 0, 3, arc));
    EXPECT_EQ(arc.radius, 1.0);
    arc.radius = 4.5;
    ASSERT_TRUE(cone.setEdgeArc(nullptr, 0, arc));
    EXPECT_EQ(cone.getParameters().radius, 4.5);
}

TEST(ParametricSolids, FramesBoundsPositionsAndMeshTolerance)
{
    // The smallest deflection depends on the unit system, so the test fixes it instead of relying
    // on what was in force before.
    UnitSystemGuard imperial(false);
    Box3DObject small = solidBoxOf(Location3(), Location3(0.5, 0, 0), Location3(0, 0.5, 0), Location3(0, 0, 0.5));
    // An edge of 0.5 is too short to set the deflection and gets the lower limit, 1.0 here and 2.5
    // in metric units. The box below has an edge of 40 and gets 40.
    EXPECT_EQ(small.getAutomaticDeflection(), 1.0);
    EXPECT_EQ(small.getDeflection(), 1.0);
    Box3DObject big = solidBoxOf(Location3(), Location3(0, 40, 0), Location3(-3, 0, 0), Location3(0, 0, 2));
    EXPECT_EQ(big.getAutomaticDeflection(), 40.0);
    {
        // The inner braces end this guard's life before the cylinder is checked.
        UnitSystemGuard metric(true);
        EXPECT_EQ(small.getAutomaticDeflection(), 2.5);
    }
    CylinderObject cylinder;
    cylinder.setParameters(uprightSolid(Location3(1, 2, 3), 25.0, 4.0));
    EXPECT_EQ(cylinder.getAutomaticDeflection(), 0.5);

    // A cone of no size is a unit frame centred on its base in plan.
    ConeObject point;
    point.setParameters(uprightSolid(Location3(7, 8, 9), 0.0, 0.0));
    OrientedBox3 frame;
    point.getAxes(frame);
    // With no radius to span, the frame takes sides of 1: 7 - 0.5 = 6.5 and 8 - 0.5 = 7.5. The z
    // stays at 9 because the base is centred in plan but not in height.
    expectSolidPoint(frame.origin, {6.5, 7.5, 9});
    expectSolidPoint(frame.x, {1, 0, 0});
    expectSolidPoint(frame.y, {0, 1, 0});
    expectSolidPoint(frame.z, {0, 0, 1});

    // The cylinder's frame: its square across the axis, the base at -Z.
    cylinder.getAxes(frame);
    // The square's corner lies one radius back from the base centre: 1 - 25 = -24 and 2 - 25 =
    // -23. Its sides are the diameter, 50.
    expectSolidPoint(frame.origin, {-24, -23, 3});
    expectSolidPoint(frame.x, {50, 0, 0});
    expectSolidPoint(frame.y, {0, 50, 0});
    expectSolidPoint(frame.z, {0, 0, 4});
    const pvector top = cylinder.getEdgeBox(HandleSide::Top, 1);
    EXPECT_EQ(top.getLength(), 50.0);

    BoundingBox cylinderBounds;
    // Nothing in this test calls update, so bounds and positions must follow from the parameters
    // alone, without a kernel solid.
    cylinder.addToBounds(nullptr, cylinderBounds);
    EXPECT_EQ(cylinderBounds.minX, -24.0);
    EXPECT_EQ(cylinderBounds.maxY, 27.0);
    EXPECT_EQ(cylinderBounds.minZ, 3.0);
    EXPECT_EQ(cylinderBounds.maxZ, 7.0);
    EXPECT_EQ(cylinder.getPosition().x, 1.0);
    EXPECT_EQ(cylinder.getPosition().y, 2.0);

    // A lying cone: the base square and the apex.
    ConeObject lying;
    AxialSolidFrame p = uprightSolid(Location3(0, 0, 10), 2.0, 6.0);
    p.axis = Location3(1, 0, 0);
    p.reference = Location3(0, 1, 0);
    lying.setParameters(p);
    BoundingBox coneBounds;
    lying.addToBounds(nullptr, coneBounds);
    // The base disc stands across x at x = 0 and reaches z = 10 ± 2, and the apex lies at x = 6.
    // The position checked below is halfway along the axis, at x = 3.
    EXPECT_EQ(coneBounds.minX, 0.0);
    EXPECT_EQ(coneBounds.maxX, 6.0);
    EXPECT_EQ(coneBounds.minZ, 8.0);
    EXPECT_EQ(coneBounds.maxZ, 12.0);
    EXPECT_EQ(lying.getPosition().x, 3.0);
    // Half the side direction (axis x reference = +z here: no plan length).
    EXPECT_EQ(lying.getBox().getStart().x, 3.0);

    Box3DObject box = solidBoxOf(Location3(0, 0, 0), Location3(4, 0, 0), Location3(0, 6, 0), Location3(0, 0, 8));
    // The position is the centre of the 4 x 6 footprint. The line from getBox is half the depth
    // edge, hence 3.
    EXPECT_EQ(box.getPosition().x, 2.0);
    EXPECT_EQ(box.getPosition().y, 3.0);
    EXPECT_EQ(box.getBox().getLength(), 3.0);
    box.getAxes(frame);
    expectSolidPoint(frame.y, {0, 6, 0});
}

TEST(ParametricSolids, MirrorMoveAndScaleKeepTheSolidWithItsParameters)
{
    // Mirrored in x = 0, the box's width and depth edges change places and
    // the rebuilt solid fills the mirrored space.
    Box3DObject box = solidBoxOf(Location3(1, 0, 0), Location3(4, 0, 0), Location3(0, 2, 0), Location3(0, 0, 3));
    box.update(0);
    // The first argument is the plane's normal and the second a point on it. Reflection turns the
    // width edge into (-4, 0, 0), which would leave a left-handed frame. With the two edges
    // exchanged, (0, 2, 0) x (-4, 0, 0) points to +z again.
    box.mirror(Location3(1, 0, 0), Location3(0, 0, 0));
    expectSolidPoint(box.getFrame().x, {0, 2, 0});
    expectSolidPoint(box.getFrame().y, {-4, 0, 0});
    // Taken before update, so this measures the shape that mirror itself transformed. The second
    // measurement is of the solid rebuilt from the frame, and the two must fill the same space.
    const SolidKernelBounds mirrored = solidBounds(box.getShape());
    box.update(0);
    const SolidKernelBounds rebuilt = solidBounds(box.getShape());
    EXPECT_NEAR(rebuilt.x0, -5.0, 1e-6);
    EXPECT_NEAR(rebuilt.x1, -1.0, 1e-6);
    EXPECT_NEAR(rebuilt.y1, 2.0, 1e-6);
    EXPECT_NEAR(mirrored.x0, rebuilt.x0, 1e-6);
    EXPECT_NEAR(mirrored.x1, rebuilt.x1, 1e-6);
    EXPECT_NEAR(solidVolume(box.getShape()), 24.0, 1e-9);

    // move has to shift the frame and the built shape together, since no update follows before
    // both are checked.
    box.move(Location3(0, 0, 10));
    EXPECT_EQ(box.getFrame().origin.z, 10.0);
    EXPECT_NEAR(solidBounds(box.getShape()).z0, 10.0, 1e-6);

    CylinderObject cylinder;
    cylinder.setParameters(uprightSolid(Location3(2, 0, 0), 1.0, 4.0));
    cylinder.update(0);
    // Scaling by 2 about the origin moves the base centre as well as the sizes: x goes from 2 to
    // 4, the radius from 1 to 2 and the height from 4 to 8. The shape follows without an update.
    cylinder.scaleAbout(Location3(0, 0, 0), Location3(2, 2, 2));
    EXPECT_EQ(cylinder.getParameters().baseCentre.x, 4.0);
    EXPECT_EQ(cylinder.getParameters().radius, 2.0);
    EXPECT_EQ(cylinder.getParameters().height, 8.0);
    EXPECT_NEAR(solidBounds(cylinder.getShape()).z1, 8.0, 1e-6);
    // Mirroring in z = 0 reverses the axis. The reference lies in the mirror plane and stays as it
    // was, and so does the base centre (4, 0, 0), which the move then takes to (5, 1, 1).
    cylinder.mirror(Location3(0, 0, 1), Location3(0, 0, 0));
    expectSolidPoint(cylinder.getParameters().axis, {0, 0, -1});
    expectSolidPoint(cylinder.getParameters().reference, {1, 0, 0});
    cylinder.move(Location3(1, 1, 1));
    expectSolidPoint(cylinder.getParameters().baseCentre, {5, 1, 1});
}

// The plan outline: the base circle, and unless the solid is seen end on
// or flat, the top circle of a cylinder and, in a document view, the
// silhouette lines.
TEST(AxialSolid, PlanOutlineIsTheBaseCircleAndWhatShowsAboveIt)
{
    ConeObject flat;
    flat.setParameters(uprightSolid(Location3(5, 5, 0), 12.0, 0.0));
    SolidLineRecorder context;
    flat.drawObject(context);
    // A circle is drawn as 36 segments. The first starts on the reference side of the centre, at x
    // = 5 + 12 = 17.
    ASSERT_EQ(context.lines.size(), 36u);
    for (const auto& [from, to] : context.lines) {
        EXPECT_NEAR(std::hypot(from.x - 5.0, from.y - 5.0), 12.0, 1e-12);
    }
    EXPECT_NEAR(context.lines[0].first.x, 17.0, 1e-12);

    CylinderObject standing;
    // Seen along its axis, the top circle would fall exactly on the base circle, so a height of 10
    // still gives one circle.
    standing.setParameters(uprightSolid(Location3(0, 0, 0), 3.0, 10.0));
    context.lines.clear();
    standing.drawObject(context);
    EXPECT_EQ(context.lines.size(), 36u);

    // A cylinder of no height is its base circle alone too.
    CylinderObject flatCylinder;
    // The axis lies level so that the solid isn't seen end on, which leaves the zero height as the
    // reason for the missing top circle.
    AxialSolidFrame level = uprightSolid(Location3(0, 0, 0), 3.0, 0.0);
    level.axis = Location3(1, 0, 0);
    level.reference = Location3(0, 1, 0);
    flatCylinder.setParameters(level);
    context.lines.clear();
    flatCylinder.drawObject(context);
    EXPECT_EQ(context.lines.size(), 36u);

    ConeObject none;
    // Without a radius there isn't even a base circle, although the height is good.
    none.setParameters(uprightSolid(Location3(), 0.0, 4.0));
    context.lines.clear();
    none.drawObject(context);
    EXPECT_TRUE(context.lines.empty());

    // Lying along x without a document view: both circles, no silhouette.
    CylinderObject lying;
    AxialSolidFrame p = uprightSolid(Location3(0, 0, 0), 2.0, 10.0);
    p.axis = Location3(1, 0, 0);
    p.reference = Location3(0, 0, 1);
    lying.setParameters(p);
    context.lines.clear();
    lying.drawObject(context);
    // Two circles of 36 segments each, the base first. Index 36 is therefore the first segment of
    // the top circle, which lies at x = 10, the far end of the axis.
    EXPECT_EQ(context.lines.size(), 72u);
    EXPECT_NEAR(context.lines[36].first.x, 10.0, 1e-12);
}

// The pages turn solids by angles: a box's width edge to an azimuth and an
// elevation with its depth edge rolled about it, square and of the same
// lengths; a cone's or cylinder's axis likewise, its reference turning with
// it from straight down.
TEST(ParametricSolids, AnglesTurnABoxAboutItsCornerAndAnAxisWithItsReference)
{
    const double quarter = M_PI / 2.0;
    struct BoxCase {
        double azimuth, elevation, roll;
        Location3 x, y, z;
    };
    // A 4 x 5 x 6 box, given skewed edges of those lengths.
    OrientedBox3 skewed{Location3(1, 2, 3), Location3(0, 0, 0), Location3(0, 0, 0), Location3(0, 0, 0)};
    // The edges have lengths 4, sqrt(9 + 16) = 5 and sqrt(12.96 + 23.04) = 6, but they aren't at
    // right angles. turnedTo must keep the lengths and square up the directions.
    skewed.x = Location3(4, 0, 0);
    skewed.y = Location3(3, 4, 0);
    skewed.z = Location3(0, 3.6, 4.8);
    // Raising the width edge by a quarter turn brings it to +z and swings the height edge to -x.
    // In the last row the azimuth first puts the depth edge along -x and leaves the height edge
    // upright; the roll about +y then takes them to +z and +x.
    const BoxCase boxes[] = {
        {0.0, 0.0, 0.0, {4, 0, 0}, {0, 5, 0}, {0, 0, 6}},
        {quarter, 0.0, 0.0, {0, 4, 0}, {-5, 0, 0}, {0, 0, 6}},
        {0.0, quarter, 0.0, {0, 0, 4}, {0, 5, 0}, {-6, 0, 0}},
        {0.0, 0.0, quarter, {4, 0, 0}, {0, 0, 5}, {0, -6, 0}},
        // Turned, then rolled about the turned width edge.
        {quarter, 0.0, quarter, {0, 4, 0}, {0, 0, 5}, {6, 0, 0}},
    };
    for (const BoxCase& c : boxes) {
        SCOPED_TRACE(testing::Message() << c.azimuth << " " << c.elevation << " " << c.roll);
        const OrientedBox3 turned = skewed.turnedTo(c.azimuth, c.elevation, c.roll);
        // The origin is compared exactly, because the corner is the pivot and must not pick up any
        // rounding from the turn.
        EXPECT_EQ(turned.origin.x, 1.0);
        EXPECT_EQ(turned.origin.y, 2.0);
        EXPECT_EQ(turned.origin.z, 3.0);
        for (const auto& [got, want] : {std::pair{turned.x, c.x}, std::pair{turned.y, c.y}, std::pair{turned.z, c.z}}) {
            EXPECT_NEAR(got.x, want.x, 1e-12);
            EXPECT_NEAR(got.y, want.y, 1e-12);
            EXPECT_NEAR(got.z, want.z, 1e-12);
        }
        // The angles read back from the turned box are the ones asked.
        double azimuth = 0.0, elevation = 0.0, roll = 0.0;
        turned.getAngles(azimuth, elevation, roll);
        // When the width edge points straight up it has no direction in plan, so no single azimuth
        // belongs to it and the check is left out.
        if (c.elevation == 0.0) {
            EXPECT_NEAR(azimuth, c.azimuth, 1e-12);
        }
        EXPECT_NEAR(elevation, c.elevation, 1e-12);
        EXPECT_NEAR(roll, c.roll, 1e-12);
    }

    struct AxisCase {
        double azimuth, elevation;
        Location3 axis, reference;
    };
    // At elevation 0 the reference points straight down. Raising the axis by a quarter turn from
    // +x to +z swings the reference from -z to +x, as the first row expects.
    const AxisCase axes[] = {
        {0.0, quarter, {0, 0, 1}, {1, 0, 0}},
        {quarter, 0.0, {0, 1, 0}, {0, 0, -1}},
        {0.0, 0.0, {1, 0, 0}, {0, 0, -1}},
    };
    for (const AxisCase& c : axes) {
        SCOPED_TRACE(testing::Message() << c.azimuth << " " << c.elevation);
        AxialSolidFrame p;
        // The starting axis is tilted and matches none of the rows, so a call that left it alone
        // would fail.
        p.axis = Location3(0.6, 0.0, 0.8);
        p.setAxisAngles(c.azimuth, c.elevation);
        EXPECT_NEAR(p.axis.x, c.axis.x, 1e-12);
        EXPECT_NEAR(p.axis.y, c.axis.y, 1e-12);
        EXPECT_NEAR(p.axis.z, c.axis.z, 1e-12);
        EXPECT_NEAR(p.reference.x, c.reference.x, 1e-12);
        EXPECT_NEAR(p.reference.y, c.reference.y, 1e-12);
        EXPECT_NEAR(p.reference.z, c.reference.z, 1e-12);
        double azimuth = 0.0, elevation = 0.0;
        p.getAxisAngles(azimuth, elevation);
        EXPECT_NEAR(elevation, c.elevation, 1e-12);
        // The same holds for an upright axis: it has no azimuth to read back. The exact comparison
        // works because the table stores the very value of quarter.
        if (c.elevation != quarter) {
            EXPECT_NEAR(azimuth, c.azimuth, 1e-12);
        }
    }
}

// A pick finds a solid anywhere on its footprint as the plan sees it: inside
// it the distance is negative and within the tolerance (the depth to the
// nearest edge when that is nearer), outside it is the distance to the edge;
// a search that is no pick sees the edge only. A turned box is found by its
// own outline, not its upright extent; a lying cylinder covers its whole
// length, a lying cone only the triangle up to its apex.
TEST(ParametricSolids, APickFindsASolidOnItsFootprint)
{
    // The edges are square to each other (6 x -4 + 8 x 3 = 0) with lengths 10 and 5, which makes a
    // true rectangle turned off the world axes.
    Box3DObject box = solidBoxOf(Location3(0, 0, 0), Location3(6, 8, 0), Location3(-4, 3, 0), Location3(0, 0, 3));
    CylinderObject upright;
    upright.setParameters(uprightSolid(Location3(10, 20, 5), 3.0, 8.0));
    AxialSolidFrame lying = uprightSolid(Location3(0, 0, 2), 2.0, 6.0);
    lying.axis = Location3(1, 0, 0);
    lying.reference = Location3(0, 0, -1);
    CylinderObject lyingCylinder;
    lyingCylinder.setParameters(lying);
    ConeObject lyingCone;
    lyingCone.setParameters(lying);

    // A marker, not a distance that findHit returns: the loop replaces it with the negative
    // tolerance taken from the FindInfo.
    constexpr double kDeep = -1e9; // deeper inside than the tolerance
    struct Case {
        ShapeObject* solid;
        Location2 point;
        int32_t mode;
        double distance;
    };
    // The round outline is a 48-sided polygon, so from the centre the nearest edge is the middle
    // of a chord, at 3 cos(pi/48), about 2.994, and not at the full radius. The points outside lie
    // in line with a corner of the polygon, which is why their distances come out whole.
    const double edge48 = 3.0 * std::cos(M_PI / 48.0);
    // The lying cone narrows by 2 over a length of 6, a slope of 1/3. Dividing a gap measured
    // along y by this factor gives the distance square to the slanted edge. At x = 3 the half
    // width is 1, so y = 0.9 lies 0.1 / slant inside and y = 1.3 lies 0.3 / slant outside.
    const double slant = std::sqrt(1.0 + 1.0 / 9.0);
    SphereObject ball;
    ball.setCenter(Location3(-10.0, -10.0, 4.0));
    ball.setRadius(3.0);
    // For the box, (1, 5.5) is the centre, half the depth or 2.5 from the nearest edge. The point
    // (5, 1) lies |0.6 x 1 - 0.8 x 5| = 3.4 beyond the width edge's line, and (5.7, 7.9) lies 4.74
    // - 4.56 = 0.18 inside it. The table holds plain pointers, so the solids are declared before
    // it and live as long as the loop.
    const Case cases[] = {
        {&ball, {-9.0, -11.0}, 2, kDeep},
        {&ball, {-10.0, -10.0}, 0, edge48}, // the rim seen from the centre
        {&ball, {-5.0, -10.0}, 2, 2.0},
        {&box, {1.0, 5.5}, 2, kDeep},
        {&box, {1.0, 5.5}, 0, 2.5},   // no pick: the edge only
        {&box, {5.0, 1.0}, 2, 3.4},   // inside the box's upright extent, outside the box
        {&box, {5.7, 7.9}, 2, -0.18}, // the edge nearer than the tolerance
        {&upright, {10.0, 20.0}, 5, kDeep},
        {&upright, {10.0, 20.0}, 0, edge48},
        {&upright, {14.0, 20.0}, 2, 1.0}, // one off the rim
        {&lyingCylinder, {5.0, 1.7}, 2, -0.3},
        {&lyingCylinder, {3.0, 1.3}, 2, kDeep},
        {&lyingCone, {3.0, 0.9}, 2, -0.1 / slant},
        {&lyingCone, {3.0, 1.3}, 2, 0.3 / slant},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.solid->getTypeName() << " at " << c.point.x << ", " << c.point.y
                                        << " mode " << c.mode);
        // Each case gets its own info and result, so a distance found for one solid can't carry
        // over into the next.
        FindInfo info(0.5);
        info.mPoint = c.point;
        info.mMode = c.mode;
        FindInfoResult result(c.solid);
        c.solid->findHit(info, result);
        EXPECT_EQ(result.mObject, c.solid);
        EXPECT_NEAR(result.mDistance, c.distance == kDeep ? -info.getToleranceBelow(2) : c.distance, 1e-9);
    }
}
