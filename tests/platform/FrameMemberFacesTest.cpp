// The 3D faces of framing members: the prism of a plain member with its
// plumb ends, flanges and webs of I-shaped members, the solids of steel
// channels, the face categories, blocks owned by their row, and the members
// that make no faces.
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include <BRepBndLib.hxx>
#include <BRepGProp.hxx>
#include <Bnd_Box.hxx>
#include <GProp_GProps.hxx>
#include <Standard_Failure.hxx>
#include <TopoDS_Shape.hxx>
#include <gtest/gtest.h>

#include "cad/picture.h"
#include "document/Document.h"
#include "document/cadPlan.h"
#include "document/plan.h"
#include "foundation/Units.h"
#include "model/layerSet.h"
#include "model/layerSpec.h"
#include "platform/FrameProfile.h"
#include "platform/frameBox.h"
#include "view3d/Face.h"
#include "view3d/plan3D.h"
#include "shape/OrientedBox3.h"

namespace {

// A member along x from 0 to length, its top at the two end heights.
std::unique_ptr<frameBox> memberAlongX(double length, double width, double depth, double startTop, double endTop,
                                       int16_t type = frameBox::kLumber)
{
    // The axis starts at the origin and runs along x, so a square-cut member spans y from -width/2
    // to width/2 and a level one z from startTop - depth to startTop. The tests below read their
    // expected extents straight off these numbers.
    auto member = std::make_unique<frameBox>();
    member->setAxis(pvector(Location2(0.0, 0.0), Location2(length, 0.0)));
    member->setWidth(width);
    member->setDepth(depth);
    member->setEndHeights(startTop, endTop);
    member->setMemberType(type);
    return member;
}

// The ranges start inverted so that the first vertex sets both ends of each. The maxima start at
// -max() because numeric_limits<double>::min() is the smallest positive double, which would hide
// negative coordinates. With no vertices the extent stays inverted.
struct Extent {
    double minY = std::numeric_limits<double>::max();
    double maxY = -std::numeric_limits<double>::max();
    double minZ = std::numeric_limits<double>::max();
    double maxZ = -std::numeric_limits<double>::max();
};

Extent extentOf(const Face& face)
{
    Extent e;
    for (const Location3& p : face.getVertices()) {
        e.minY = std::min(e.minY, p.y);
        e.maxY = std::max(e.maxY, p.y);
        e.minZ = std::min(e.minZ, p.z);
        e.maxZ = std::max(e.maxZ, p.z);
    }
    return e;
}

// The model's list may hold empty slots, which are left out here. The order of the rest is kept,
// and the tests of flanges and cross bridging index into it. The pointers are borrowed and last
// only as long as the model keeps its faces.
std::vector<const Face*> facesOf(plan3D& model)
{
    std::vector<const Face*> faces;
    for (const std::unique_ptr<Face>& face : model.getFaces()) {
        if (face != nullptr) {
            faces.push_back(face.get());
        }
    }
    return faces;
}

// A level row across two members, 50 and 100 along it.
frameBlocking rowOfTwoBlocks()
{
    frameBlocking row;
    row.setAxis(pvector(Location2(0.0, 0.0), Location2(150.0, 0.0)));
    row.setWidth(1.5);
    row.setDepth(7.25);
    row.setEndHeights(96.0, 96.0);
    // Each entry gives a place along the row and a width of 1.5. The level top at 96 and the depth
    // of 7.25 put the undersides of the blocks at 88.75.
    row.setEntries({blockEntry(50.0, 1.5), blockEntry(100.0, 1.5)});
    return row;
}

// The area of a member type's section and its centroid (x across, y up).
struct ChannelSection {
    double area;
    double centreX;
    double centreY;
};

// Uses the shoelace sums over the section's outline. For a rectangle from (0, 0) to (2, 3) the
// cross products add up to 12, so the area is 6; the moments are 36 and 54, and dividing by 3 * 12
// gives the centroid (1, 1.5).
ChannelSection channelSectionOf(int16_t type, double width, double depth)
{
    std::vector<Location2> points;
    FrameProfile::forMemberType(type).outline(points, width, depth);
    double twiceArea = 0.0;
    double momentX = 0.0;
    double momentY = 0.0;
    for (size_t i = 0; i < points.size(); ++i) {
        const Location2& p = points[i];
        // The index wraps round so that the edge from the last point back to the first is counted;
        // without it the polygon would stay open and the sums would be wrong.
        const Location2& q = points[(i + 1) % points.size()];
        const double c = p.x * q.y - q.x * p.y;
        twiceArea += c;
        momentX += (p.x + q.x) * c;
        momentY += (p.y + q.y) * c;
    }
    // The sign of twiceArea depends on which way round the outline runs. The area drops it with
    // fabs, while in the centroid it cancels against the same sign in the moments, so either
    // direction gives the same result.
    return {std::fabs(twiceArea) / 2.0, momentX / (3.0 * twiceArea), momentY / (3.0 * twiceArea)};
}

// The kernel's volume properties take a density of one, so the mass they report is the volume.
double channelSolidVolume(const TopoDS_Shape& shape)
{
    GProp_GProps properties;
    BRepGProp::VolumeProperties(shape, properties);
    return properties.Mass();
}

// The least and greatest x, y and z of a solid.
struct ChannelSolidExtent {
    double lo[3];
    double hi[3];
};

ChannelSolidExtent channelSolidExtent(const TopoDS_Shape& shape)
{
    Bnd_Box box;
    // The two false flags make the box follow the exact geometry: no triangulation is used and the
    // shape's tolerance is not added. The callers compare the result to within 1e-6, which a box
    // widened by tolerances could miss.
    BRepBndLib::AddOptimal(shape, box, Standard_False, Standard_False);
    ChannelSolidExtent e{};
    box.Get(e.lo[0], e.lo[1], e.lo[2], e.hi[0], e.hi[1], e.hi[2]);
    return e;
}

} // namespace

// Checks each solid by its volume and its centre of mass, which together tie the section's size,
// its place in the frame and its length to the outline, without looking at single faces. Lumber
// runs through the same checks as a rectangular section and gets a corner check of its own.
TEST(FrameMemberFaces, ASteelSolidHoldsItsSectionAlongTheMembersAxisLevelSlopedOrTurned)
{
    UnitSystemGuard units(false);
    struct Case {
        double angle; // plan direction, radians
        double rise;  // end 1 above end 0
    };
    const double length = 120.0;
    const double width = 1.625;
    const double depth = 3.625;
    for (const int16_t type : {frameBox::kCChannel, frameBox::kUChannel, frameBox::kLumber}) {
        const ChannelSection section = channelSectionOf(type, width, depth);
        const double area = section.area;
        // The cases are level along x, rising 60 over 120, level but turned 30 degrees in plan,
        // and turned 2.2 radians while falling 30, so that slope and direction are tried apart and
        // together.
        for (const Case c : {Case{0.0, 0.0}, Case{0.0, 60.0}, Case{0.5235987755982988, 0.0}, Case{2.2, -30.0}}) {
            frameBox member;
            const Location2 start(10.0, -4.0);
            member.setAxis(pvector(start, Location2(start.x + length * std::cos(c.angle),
                                                    start.y + length * std::sin(c.angle))));
            member.setWidth(width);
            member.setDepth(depth);
            member.setEndHeights(96.0, 96.0 + c.rise);
            member.setMemberType(type);
            const TopoDS_Shape solid = FrameProfile::buildSolid(member);
            ASSERT_FALSE(solid.IsNull()) << type << " " << c.angle << " " << c.rise;
            // The section runs square to the sloped axis for its whole length.
            const double axis = std::hypot(length, c.rise);
            // The length that counts is the sloped one: a rise of 60 over 120 gives an axis of
            // about 134.16, not 120. The tolerance is relative, one millionth of the expected
            // volume.
            EXPECT_NEAR(channelSolidVolume(solid), area * axis, 1e-6 * area * axis) << type << " " << c.rise;
            Location3 origin;
            Location3 x;
            Location3 y;
            Location3 z;
            OrientedBox3 frame{origin, x, y, z};
            member.getAxes(frame);
            origin = frame.origin;
            x = frame.x;
            y = frame.y;
            z = frame.z;
            // The section's centroid lies where the outline puts it across
            // the frame: the solid's centre of mass is the frame's corner
            // moved by it, and by half the axis.
            GProp_GProps properties;
            BRepGProp::VolumeProperties(solid, properties);
            // The frame's vectors carry full lengths: x is as long as the width, y as the axis and
            // z as the depth. Section coordinates must therefore be divided by width and depth to
            // become shares of those vectors, and a y share of 0.5 is the middle of the member.
            const Location3 expected = origin + x.scaled(section.centreX / width) + y.scaled(0.5) +
                                       z.scaled(section.centreY / depth);
            const gp_Pnt mass = properties.CentreOfMass();
            EXPECT_NEAR(mass.X(), expected.x, 1e-6) << type << " " << c.angle << " " << c.rise;
            EXPECT_NEAR(mass.Y(), expected.y, 1e-6) << type << " " << c.angle << " " << c.rise;
            EXPECT_NEAR(mass.Z(), expected.z, 1e-6) << type << " " << c.angle << " " << c.rise;
            // Channels are left out because their section need not fill the frame. A C, for one,
            // is lower than the member's depth by two sheet thicknesses, as the cut end test below
            // measures.
            if (type == frameBox::kLumber) {
                // A box section fills the frame: the solid reaches its eight
                // corners and no further.
                double lo[3] = {1e300, 1e300, 1e300};
                double hi[3] = {-1e300, -1e300, -1e300};
                // Shares of 0 and 1 along the three vectors give the eight corners. Their least
                // and greatest coordinates are gathered per world axis, because the box of a
                // turned or sloped member is larger than the member itself.
                for (const double u : {0.0, 1.0}) {
                    for (const double v : {0.0, 1.0}) {
                        for (const double w : {0.0, 1.0}) {
                            const Location3 p = origin + x.scaled(u) + y.scaled(v) + z.scaled(w);
                            const double at[3] = {p.x, p.y, p.z};
                            for (int k = 0; k < 3; ++k) {
                                lo[k] = std::min(lo[k], at[k]);
                                hi[k] = std::max(hi[k], at[k]);
                            }
                        }
                    }
                }
                const ChannelSolidExtent e = channelSolidExtent(solid);
                for (int k = 0; k < 3; ++k) {
                    EXPECT_NEAR(e.lo[k], lo[k], 1e-6) << k;
                    EXPECT_NEAR(e.hi[k], hi[k], 1e-6) << k;
                }
            }
        }
    }
}

TEST(FrameMemberFaces, ASteelSolidsCutEndsLieWhereThePlanOutlineCutsThemAndAHalfTurnIsSquare)
{
    UnitSystemGuard units(false);
    const double length = 120.0;
    const double width = 1.625;
    const double depth = 3.625;
    const ChannelSection section = channelSectionOf(frameBox::kCChannel, width, depth);
    const double area = section.area;
    const double centre = section.centreX;
    struct Case {
        // There are 60 minutes to a degree, so 2700 is 45 degrees and 10800 is half a turn. The
        // sign gives the direction of the turn.
        int16_t cut0; // minutes
        int16_t cut1;
        // How far the solid reaches before end 0 and past end 1 in plan.
        double before;
        double past;
    };
    // A cut turns about the middle of the end, so one corner moves out by half the width times the
    // tangent of the angle: 0.8125 at 45 degrees and about 0.337 at 22.5 degrees. The other corner
    // moves in by as much, which is why parallel cuts still reach past both ends.
    const double half = width / 2.0;
    const double t225 = std::tan(3.141592653589793 / 8.0);
    const std::vector<Case> cases = {
        {0, 2700, 0.0, half},               // 45 degrees at end 1
        {-1350, 0, t225 * half, 0.0},       // -22.5 degrees at end 0
        {-1350, 2700, t225 * half, half},   // both
        {2700, 2700, half, half},           // parallel cuts
        {10800, -10800, 0.0, 0.0},          // half a turn counts as square
    };
    for (const Case& c : cases) {
        frameBox member;
        member.setAxis(pvector(Location2(0.0, 0.0), Location2(length, 0.0)));
        member.setWidth(width);
        member.setDepth(depth);
        member.setEndHeights(96.0, 96.0);
        member.setMemberType(frameBox::kCChannel);
        member.setEndCutAngle(0, c.cut0);
        member.setEndCutAngle(1, c.cut1);
        const TopoDS_Shape solid = FrameProfile::buildSolid(member);
        ASSERT_FALSE(solid.IsNull()) << c.cut0 << " " << c.cut1;
        // Each line of the section along the axis is as long as the plan
        // outline's cuts leave it at its place across the member.
        auto tangent = [](int16_t minutes) {
            return std::abs(minutes) == 10800 ? 0.0 : std::tan(minutes * 3.141592653589793 / 10800.0);
        };
        // A prism cut by slanting planes has the volume of its section times its length measured
        // at the centroid. A cut changes that length by its tangent times the centroid's distance
        // from the centre line, centre - half. Parallel cuts cancel: with 2700 at both ends the
        // length at the centroid is still 120.
        const double expected = area * (length + (tangent(c.cut1) - tangent(c.cut0)) * (centre - half));
        EXPECT_NEAR(channelSolidVolume(solid), expected, 1e-6 * expected) << c.cut0 << " " << c.cut1;
        const ChannelSolidExtent e = channelSolidExtent(solid);
        const double xmin = e.lo[0];
        const double xmax = e.hi[0];
        const double zmin = e.lo[2];
        const double zmax = e.hi[2];
        EXPECT_NEAR(xmin, -c.before, 1e-6) << c.cut0 << " " << c.cut1;
        EXPECT_NEAR(xmax, length + c.past, 1e-6) << c.cut0 << " " << c.cut1;
        EXPECT_NEAR(zmax - zmin, depth - 2.0 * FrameProfile::sheetThickness(), 1e-6) << "the C's outer height";
        std::vector<Location2> outline;
        // The solid's ends are also compared with the member's own plan outline, so that the
        // drawing in plan and the 3D solid cannot come to cut an end differently without this test
        // failing.
        member.getOutline(outline);
        double planMin = 1e300;
        double planMax = -1e300;
        for (const Location2& p : outline) {
            planMin = std::min(planMin, p.x);
            planMax = std::max(planMax, p.x);
        }
        EXPECT_NEAR(xmin, planMin, 1e-6) << "the plan outline cuts end 0 the same way";
        EXPECT_NEAR(xmax, planMax, 1e-6) << "the plan outline cuts end 1 the same way";
    }
}

// The width limit is inclusive: a width of exactly epsilon is built and half of it is not. NaN has
// to be refused as well, and a check written as width < epsilon would let it through, since
// comparisons with NaN are false.
TEST(FrameMemberFaces, ASteelSolidNeedsAWidthOfSinglePrecisionEpsilonAndAFrameOfNumbers)
{
    UnitSystemGuard units(false);
    struct Case {
        double width;
        double top;
        bool built;
    };
    // This is 2 to the power -23, the gap between 1 and the next single precision number. It is a
    // power of two, so it and its half are exact doubles and the limit can be tested on the number
    // itself.
    const double epsilon = 1.0 / 8388608.0;
    for (const Case c : {Case{epsilon / 2.0, 96.0, false}, Case{epsilon, 96.0, true}, Case{0.0, 96.0, false},
                         Case{std::nan(""), 96.0, false}, Case{1.5, std::numeric_limits<double>::infinity(), false}}) {
        frameBox member;
        member.setAxis(pvector(Location2(0.0, 0.0), Location2(120.0, 0.0)));
        member.setWidth(c.width);
        member.setDepth(3.625);
        // Only end 1 gets the tested height. An infinite one gives the member an endless slope, so
        // its frame has no finite vectors, although the width of 1.5 is a good one.
        member.setEndHeights(96.0, c.top);
        member.setMemberType(frameBox::kLumber);
        EXPECT_EQ(!FrameProfile::buildSolid(member).IsNull(), c.built) << c.width << " " << c.top;
    }
}

// Follows the kept solid through its life: buildFaces makes it, a second build takes it again, and
// copying, assigning and both forms of update leave the member without one. A change to a member's
// fields has to be followed by such a drop, or the next build would show the old shape.
TEST(FrameMemberFaces, AChannelMemberBuildsTheFacesOfItsSolidKeepsItUntilAnUpdateAndACopyHasNone)
{
    UnitSystemGuard units(false);
    for (const int16_t type : {frameBox::kCChannel, frameBox::kUChannel}) {
        std::unique_ptr<frameBox> member = memberAlongX(120.0, 1.625, 3.625, 96.0, 96.0, type);
        member->setKind(frameBox::Kind::isFloor, true);
        member->setEndCutAngle(1, 2700);
        plan3D model(nullptr, nullptr);
        // Both ends and one side face per edge of the section.
        std::vector<Location2> section;
        FrameProfile::forMemberType(type).outline(section, 1.625, 3.625);
        const auto sides = static_cast<int32_t>(section.size());
        ASSERT_EQ(member->buildFaces(model), sides + 2) << type;
        // The address of the kept solid is remembered so that the later comparison can show the
        // solid itself was used again, not an equal one made anew.
        const TopoDS_Shape* kept = member->getCachedSolid();
        ASSERT_NE(kept, nullptr);
        const std::vector<const Face*> faces = facesOf(model);
        ASSERT_EQ(static_cast<int32_t>(faces.size()), sides + 2);
        for (const Face* face : faces) {
            EXPECT_EQ(face->getOwner(), member.get());
            EXPECT_EQ(face->mKind, 95) << "filed as floor framing";
            for (const Location3& p : face->getVertices()) {
                EXPECT_GE(p.z, 96.0 - 3.625 - 1e-9);
                EXPECT_LE(p.z, 96.0 + 1e-9);
                EXPECT_LE(p.x, 120.0 + 1.625 / 2.0 + 1e-9) << "the 45 degree cut reaches half the width past end 1";
            }
        }
        plan3D again(nullptr, nullptr);
        EXPECT_EQ(member->buildFaces(again), sides + 2);
        EXPECT_EQ(member->getCachedSolid(), kept) << "the second build takes the kept solid";
        frameBox copy(*member);
        EXPECT_EQ(copy.getCachedSolid(), nullptr);
        plan3D third(nullptr, nullptr);
        // The target is built first, with another length, so that it has a solid to lose. Without
        // that the check after the assignment would pass even if assigning left the solid alone.
        std::unique_ptr<frameBox> other = memberAlongX(60.0, 1.625, 3.625, 96.0, 96.0, type);
        ASSERT_GT(other->buildFaces(third), 0);
        *other = *member;
        EXPECT_EQ(other->getCachedSolid(), nullptr) << "an assigned member drops the solid of its old fields";
        member->update();
        EXPECT_EQ(member->getCachedSolid(), nullptr);
        // The faces are built once more so that there is a solid again for update(0) to drop;
        // otherwise the last check would only repeat the result of the plain update.
        ASSERT_EQ(member->buildFaces(again), sides + 2);
        member->update(0);
        EXPECT_EQ(member->getCachedSolid(), nullptr);
    }
    // The blocks of a row of channels are channel solids owned by the row.
    frameBlocking row = rowOfTwoBlocks();
    row.setMemberType(frameBox::kCChannel);
    const size_t blocks = row.makeBlocks(true).size();
    plan3D rowModel(nullptr, nullptr);
    row.build3DFaces(rowModel);
    const std::vector<const Face*> rowFaces = facesOf(rowModel);
    // The C's section has 12 edges, which with the two ends makes 14 faces a block. The blocks are
    // counted with makeBlocks, so the check does not depend on how the row divides itself.
    EXPECT_EQ(rowFaces.size(), blocks * (12 + 2));
    for (const Face* face : rowFaces) {
        EXPECT_EQ(face->getOwner(), &row);
    }
    // A channel the kernel cannot make a solid of builds nothing and keeps
    // no solid.
    std::unique_ptr<frameBox> broken =
        memberAlongX(120.0, 1.625, 3.625, 96.0, std::numeric_limits<double>::infinity(), frameBox::kCChannel);
    plan3D model(nullptr, nullptr);
    // An infinite end height ends in a count of zero and an untouched model, not in an exception:
    // the solid comes back null and there is nothing to file.
    EXPECT_EQ(broken->buildFaces(model), 0);
    EXPECT_EQ(broken->getCachedSolid(), nullptr);
    EXPECT_TRUE(model.getFaces().empty());
}

namespace {

// The faces in a floor's model that an object owns.
size_t facesOwnedBy(plan3D& model, const lobject* owner)
{
    size_t count = 0;
    for (const std::unique_ptr<Face>& face : model.getFaces()) {
        // The conditional takes the whole && expression as its test, so an empty slot or a face of
        // another owner adds 0 and a face of the given owner adds 1.
        count += face != nullptr && face->getOwnerObject() == owner ? 1 : 0;
    }
    return count;
}

// A channel on a floor, turned in plan and cut at 45 degrees at end 1.
frameBox* addTurnedChannel(plan& floorPlan, const Location2& start, int16_t type)
{
    auto* member = new frameBox();
    // The offsets 96 and 72 make an axis 120 long at about 36.9 degrees, so the side faces are not
    // parallel to x or y and their corners have to be computed and rounded.
    member->setAxis(pvector(start, Location2(start.x + 96.0, start.y + 72.0)));
    member->setWidth(1.625);
    member->setDepth(3.625);
    member->setEndHeights(96.0, 96.0);
    member->setMemberType(type);
    member->setKind(frameBox::Kind::isFloor, true);
    member->setEndCutAngle(1, 2700);
    // Passing the current size as the index appends the member. The picture takes over the raw
    // pointer, and the one returned is for looking at the member and changing it.
    floorPlan.getPicture().addObject(member, floorPlan.getPicture().getObjectList().size(), 1);
    return member;
}

} // namespace

TEST(FrameMemberFaces, AChannelTheKernelRefusesIsLeftWithoutASolidAndItsFloorStillBuilds)
{
    UnitSystemGuard units(false);
    // Some 10^11 in out, a turned channel's corners lie off the planes of
    // its side faces by more than the kernel's tolerance, and the kernel
    // makes no face of them.
    for (const int16_t type : {frameBox::kCChannel, frameBox::kUChannel}) {
        // Neighbouring doubles lie about 1.5e-5 apart near 1e11 and about 1.2e-4 near 1e12.
        // Rounding alone thus moves a corner much further than the kernel's usual tolerance of
        // 1e-7.
        for (const double far : {1e11, 1e12}) {
            Document document;
            document.setFloorPlan(1, std::make_unique<plan>(&document));
            plan& floorPlan = *document.getFloorPlan(1);
            frameBox* refused = addTurnedChannel(floorPlan, Location2(far + 0.3, far * 0.7 + 0.1), type);
            frameBox* plain = addTurnedChannel(floorPlan, Location2(0.0, 0.0), type);
            // Called directly, buildSolid passes the kernel's exception on. The floor's build
            // below must not, so the failure has to be caught somewhere between the two, member by
            // member, or the plain channel would get no faces either.
            EXPECT_THROW(FrameProfile::buildSolid(*refused), Standard_Failure) << type << " " << far;
            // The layer is shown before the build, so that a hidden layer cannot be the reason why
            // the refused member has no faces.
            floorPlan.getLayerSet()->getLayer(refused->getEffectiveLayerId())->setDisplayed(true);
            floorPlan.setPlan3D(std::make_shared<plan3D>(&floorPlan, floorPlan.getGenInfo()));
            plan3D& model = *floorPlan.getPlan3D();

            EXPECT_NO_THROW(model.build(nullptr)) << type << " " << far;
            EXPECT_TRUE(model.isBuilt());
            EXPECT_EQ(refused->getCachedSolid(), nullptr);
            EXPECT_EQ(facesOwnedBy(model, refused), 0u) << type << " " << far;
            std::vector<Location2> section;
            FrameProfile::forMemberType(type).outline(section, 1.625, 3.625);
            ASSERT_NE(plain->getCachedSolid(), nullptr) << "the other member of the floor is built";
            EXPECT_EQ(facesOwnedBy(model, plain), section.size() + 2);

            // Brought back near the others, the member builds its solid.
            refused->setAxis(pvector(Location2(0.0, 24.0), Location2(96.0, 96.0)));
            // The new axis has the old length and direction, so only the place differs. The calls
            // then clear what could keep the earlier result: update drops a kept solid,
            // setFacesValid(false) marks the faces stale, and invalidateBuild makes a model that
            // counts as built run again.
            refused->update();
            refused->setFacesValid(false);
            model.invalidateBuild();
            EXPECT_NO_THROW(model.build(nullptr));
            EXPECT_NE(refused->getCachedSolid(), nullptr) << type << " " << far;
            EXPECT_EQ(facesOwnedBy(model, refused), section.size() + 2);
        }
    }
}

// A member of a floor made stale that had no faces to drop still has the
// floor's model build again, and the next build makes its faces; a member
// outside a floor marks nothing.
TEST(FrameMemberFaces, AFacelessMemberMadeStaleHasItsFloorsModelBuildItAgain)
{
    UnitSystemGuard units(false);
    Document document;
    document.setFloorPlan(1, std::make_unique<plan>(&document));
    plan& floorPlan = *document.getFloorPlan(1);
    std::unique_ptr<frameBox> made = memberAlongX(96.0, 1.5, 3.5, 96.0, 96.0);
    made->setKind(frameBox::Kind::isFloor, true);
    frameBox* member = made.release();
    floorPlan.getPicture().addObject(member, floorPlan.getPicture().getObjectList().size(), 1);
    floorPlan.getLayerSet()->getLayer(member->getEffectiveLayerId())->setDisplayed(true);
    floorPlan.setPlan3D(std::make_shared<plan3D>(&floorPlan, floorPlan.getGenInfo()));
    plan3D& model = *floorPlan.getPlan3D();
    // Too short for faces at the first build.
    member->setAxis(pvector(Location2(0.0, 0.0), Location2(0.01, 0.0)));
    model.build(nullptr);
    ASSERT_TRUE(model.isBuilt());
    ASSERT_EQ(facesOwnedBy(model, member), 0u);
    // This precondition matters: with no faces to remove, the model cannot learn of the change
    // from a removal, so the stale mark itself has to reach it.
    ASSERT_TRUE(member->getFaces().empty());

    member->setAxis(pvector(Location2(0.0, 0.0), Location2(96.0, 0.0)));
    // Neither update nor invalidateBuild is called here, so the model's return to unbuilt is
    // checked against setFacesValid(false) on its own.
    member->setFacesValid(false);
    EXPECT_FALSE(model.isBuilt()) << "the model must build again";
    model.build(nullptr);
    EXPECT_EQ(facesOwnedBy(model, member), 6u);

    // A member of no picture has no floor to tell.
    std::unique_ptr<frameBox> loose = memberAlongX(96.0, 1.5, 3.5, 96.0, 96.0);
    // The model was built just above and must stay so: a member without a picture finds no floor,
    // and the call has to cope with that.
    loose->setFacesValid(false);
    EXPECT_TRUE(model.isBuilt());
}

TEST(FrameMemberFaces, APlainMemberIsAPrismFromItsTopDownThroughItsDepthAndADegenerateOneMakesNone)
{
    UnitSystemGuard units(false);
    struct Case {
        double length;
        double depth;
        int32_t faces;
    };
    // The shortest member with faces is 0.1 long, the limit itself included, while 0.09 gives
    // none. A depth of zero also gives none, so the loop over the faces does not run for it and
    // may use 9.25 as the depth.
    for (const Case c : {Case{120.0, 9.25, 6}, Case{0.09, 9.25, 0}, Case{120.0, 0.0, 0}, Case{0.1, 9.25, 6}}) {
        std::unique_ptr<frameBox> member = memberAlongX(c.length, 1.5, c.depth, 96.0, 96.0);
        plan3D model(nullptr, nullptr);
        EXPECT_EQ(member->buildFaces(model), c.faces) << c.length << " " << c.depth;
        ASSERT_EQ(static_cast<int32_t>(facesOf(model).size()), c.faces);
        for (const Face* face : facesOf(model)) {
            EXPECT_EQ(face->mKind, 94) << "a member of no particular kind";
            EXPECT_EQ(face->getOwner(), member.get());
            const Extent e = extentOf(*face);
            EXPECT_GE(e.minZ, 96.0 - 9.25 - 1e-9);
            EXPECT_LE(e.maxZ, 96.0 + 1e-9);
            EXPECT_GE(e.minY, -0.75 - 1e-9);
            EXPECT_LE(e.maxY, 0.75 + 1e-9);
        }
    }
}

TEST(FrameMemberFaces, ASlopedMembersEndsAreCutPlumbThroughTheDepthSquareToTheSlope)
{
    UnitSystemGuard units(false);
    // 12 in of rise over 120 in.
    std::unique_ptr<frameBox> member = memberAlongX(120.0, 1.5, 9.25, 96.0, 108.0);
    const Location3 down = member->getEndDepthVector(0);
    EXPECT_DOUBLE_EQ(down.x, 0.0);
    // The depth is measured square to the slope, so a plumb cut through it is longer by the square
    // root of 1 + slope squared. With a slope of 0.1 that is sqrt(1.01), which turns 9.25 into
    // about 9.296.
    EXPECT_DOUBLE_EQ(down.z, -9.25 * std::sqrt(1.01));
    // The array has room for the largest outline; the returned count says how many points are
    // filled, here four for square ends.
    std::array<Location3, frameBox::kMaxTopOutline> top{};
    ASSERT_EQ(member->getTopOutline(top), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(top[size_t(i)].z, 96.0 + top[size_t(i)].x / 10.0, 1e-9) << "the top follows the slope";
    }
    plan3D model(nullptr, nullptr);
    ASSERT_EQ(member->buildFaces(model), 6);
    double lowest = std::numeric_limits<double>::max();
    for (const Face* face : facesOf(model)) {
        lowest = std::min(lowest, extentOf(*face).minZ);
    }
    // The lowest point is the foot of the plumb cut at the lower end, end 0, at about 86.70. A cut
    // square to the slope would end higher than that.
    EXPECT_NEAR(lowest, 96.0 - 9.25 * std::sqrt(1.01), 1e-9);
}

// The flanged member types with their flange and web thicknesses.
struct FlangedType {
    int16_t type;
    // On a lying member the flange thickness is measured down through the depth, on a post along
    // its box line. The web thickness is measured across the member in both.
    double flange;
    double web;
};
constexpr std::array<FlangedType, 2> kFlangedTypes{{{1, 1.5, 0.375}, {5, 0.25, 0.25}}};

TEST(FrameMemberFaces, IJoistsAndSteelIMembersAreTwoFlangesAndAWeb)
{
    UnitSystemGuard units(false);
    for (const FlangedType& c : kFlangedTypes) {
        std::unique_ptr<frameBox> member = memberAlongX(120.0, 2.5, 11.875, 96.0, 96.0, c.type);
        plan3D model(nullptr, nullptr);
        ASSERT_EQ(member->buildFaces(model), 18) << c.type;
        // The three prisms, as the faces of each come: flange, web, flange.
        const std::vector<const Face*> faces = facesOf(model);
        // Merges six faces in a row, one prism, into a single extent. This relies on each prism's
        // faces being filed together, in the order flange, web, flange.
        auto span = [&](size_t first) {
            Extent all;
            for (size_t i = first; i < first + 6; ++i) {
                const Extent e = extentOf(*faces[i]);
                all.minY = std::min(all.minY, e.minY);
                all.maxY = std::max(all.maxY, e.maxY);
                all.minZ = std::min(all.minZ, e.minZ);
                all.maxZ = std::max(all.maxZ, e.maxZ);
            }
            return all;
        };
        const Extent topFlange = span(0);
        const Extent web = span(6);
        const Extent bottomFlange = span(12);
        EXPECT_NEAR(topFlange.maxZ - topFlange.minZ, c.flange, 1e-9) << c.type;
        EXPECT_NEAR(topFlange.maxY - topFlange.minY, 2.5, 1e-9);
        EXPECT_NEAR(web.maxY - web.minY, c.web, 1e-9) << c.type;
        // The web fills what the two flanges leave of the depth: 11.875 - 3 = 8.875 for the first
        // type and 11.375 for the second.
        EXPECT_NEAR(web.maxZ - web.minZ, 11.875 - 2.0 * c.flange, 1e-9);
        EXPECT_NEAR(bottomFlange.minZ, 96.0 - 11.875, 1e-9);
        EXPECT_NEAR(bottomFlange.maxZ - bottomFlange.minZ, c.flange, 1e-9);
        // The web is narrower than the flanges, so building it must not leave its thickness behind
        // as the member's width.
        EXPECT_DOUBLE_EQ(member->getWidth(), 2.5) << "the member keeps its width";
    }
}

// A post of I-joist or steel I type stands on its plan rectangle, the
// section itself: a flange at each end of its box line at the full width, the
// web between them at the web's thickness, each the member's full height.
TEST(FrameMemberFaces, IShapedPostsAreAFlangeAtEachEndOfTheBoxLineAndAWebBetween)
{
    UnitSystemGuard units(false);
    for (const FlangedType& c : kFlangedTypes) {
        SCOPED_TRACE(c.type);
        // The box line is 10 long and the width 8. The depth of 96 under a top at 96 serves as the
        // post's height and puts its foot at z = 0.
        std::unique_ptr<frameBox> post = memberAlongX(10.0, 8.0, 96.0, 96.0, 96.0, c.type);
        post->setKind(frameBox::Kind::isPost, true);
        plan3D model(nullptr, nullptr);
        ASSERT_EQ(post->buildFaces(model), 18);
        const std::vector<const Face*> faces = facesOf(model);
        auto span = [&](size_t first) {
            // The six numbers are the least and greatest x, then y, then z. They start inverted,
            // far outside the post, so that the first vertex replaces them.
            std::array<double, 6> box{1e9, -1e9, 1e9, -1e9, 1e9, -1e9};
            for (size_t i = first; i < first + 6; ++i) {
                for (const Location3& p : faces[i]->getVertices()) {
                    box = {std::min(box[0], p.x), std::max(box[1], p.x), std::min(box[2], p.y),
                           std::max(box[3], p.y), std::min(box[4], p.z), std::max(box[5], p.z)};
                }
            }
            return box;
        };
        const auto first = span(0);
        const auto web = span(6);
        const auto last = span(12);
        EXPECT_NEAR(first[0], 0.0, 1e-9);
        EXPECT_NEAR(first[1], c.flange, 1e-9);
        EXPECT_NEAR(first[3] - first[2], 8.0, 1e-9);
        EXPECT_NEAR(web[0], c.flange, 1e-9);
        // With a flange of 1.5 the web runs from 1.5 to 8.5 along the box line, so it meets both
        // flanges without a gap or an overlap.
        EXPECT_NEAR(web[1], 10.0 - c.flange, 1e-9);
        EXPECT_NEAR(web[3] - web[2], c.web, 1e-9);
        EXPECT_NEAR(last[0], 10.0 - c.flange, 1e-9);
        EXPECT_NEAR(last[1], 10.0, 1e-9);
        EXPECT_NEAR(last[3] - last[2], 8.0, 1e-9);
        for (const auto& box : {first, web, last}) {
            EXPECT_NEAR(box[4], 0.0, 1e-9);
            EXPECT_NEAR(box[5], 96.0, 1e-9);
        }
        // Every face is the post's own.
        for (const Face* face : faces) {
            EXPECT_EQ(face->getOwner(), post.get());
        }
    }
}

TEST(FrameMemberFaces, EachKindOfMemberFilesItsFacesUnderItsCategory)
{
    using Kind = frameBox::Kind;
    struct Case {
        std::vector<Kind> kinds;
        int32_t category;
    };
    // A member can carry several kinds at once, and the pairs fix which one decides: wall framing
    // and truss win over floor, deck together with floor has its own category, and ceiling wins
    // over rafter. A post alone gets 94, the same as a member with no kind.
    const std::vector<Case> cases = {
        {{Kind::isWallFraming, Kind::isFloor}, 98},
        {{Kind::isTruss, Kind::isFloor}, 112},
        {{Kind::isFloor, Kind::isDeck}, 109},
        {{Kind::isFloor}, 95},
        {{Kind::isCeiling, Kind::isRafter}, 96},
        {{Kind::isRafter}, 97},
        {{Kind::isPost}, 94},
    };
    for (const Case& c : cases) {
        frameBox member;
        for (const Kind kind : c.kinds) {
            member.setKind(kind, true);
        }
        EXPECT_EQ(member.getFaceCategory(), c.category);
    }
    EXPECT_EQ(frameBox().getMeshAngle(), 0.1308996938995747);
}

TEST(FrameMemberFaces, ABlockingRowBuildsEachBlockAndOwnsTheirFacesAndAMemberOfACadPlanBuildsNone)
{
    UnitSystemGuard units(false);
    frameBlocking row = rowOfTwoBlocks();
    const size_t blocks = row.makeBlocks(true).size();
    ASSERT_GE(blocks, 2u);
    plan3D model(nullptr, nullptr);
    row.build3DFaces(model);
    const std::vector<const Face*> faces = facesOf(model);
    EXPECT_EQ(faces.size(), 6 * blocks);
    for (const Face* face : faces) {
        EXPECT_EQ(face->getOwner(), &row);
    }

    Document document;
    // The document, sheet and picture are declared in this order so that they are destroyed in
    // reverse, the picture before the plan it belongs to and the plan before its document.
    cadPlan sheet(&document);
    picture drawing(&sheet);
    std::unique_ptr<frameBox> drawn = memberAlongX(120.0, 1.5, 9.25, 96.0, 96.0);
    frameBox* member = drawn.release();
    drawing.addObject(member, 0, 1);
    plan3D other(nullptr, nullptr);
    // A member of this size makes six faces when it is in no picture, so the zero comes from its
    // picture belonging to a cadPlan.
    EXPECT_EQ(member->buildFaces(other), 0);
    EXPECT_TRUE(other.getFaces().empty());
}

TEST(FrameMemberFaces, CrossBridgingIsTwoDiagonalStripsPerBlockOwnedByTheRow)
{
    UnitSystemGuard units(false);
    frameBlocking row = rowOfTwoBlocks();
    row.setKind(frameBox::Kind::crossBridging, true);
    // These blocks serve as the reference for count and position. The row makes its faces itself,
    // and they name the row as owner, not a block.
    const std::vector<std::unique_ptr<frameBox>> blocks = row.makeBlocks(true);
    ASSERT_GE(blocks.size(), 2u);
    plan3D model(nullptr, nullptr);
    row.build3DFaces(model);
    const std::vector<const Face*> faces = facesOf(model);
    // A strip is a single face of four vertices, not a prism, so a block gives two faces where
    // solid blocking gives six.
    ASSERT_EQ(faces.size(), 2 * blocks.size());
    for (const Face* face : faces) {
        EXPECT_EQ(face->getOwner(), &row);
        EXPECT_EQ(face->mKind, 93u);
        ASSERT_EQ(face->getVertices().size(), 4u);
    }
    // The first block: the left strip falls from the top at its start to
    // the bottom at its end, the right strip rises the other way.
    const frameBox& first = *blocks.front();
    const Location2 p0 = first.getAxis().getStart();
    const Location2 p1 = first.getAxis().getEndPoint(ENDV);
    // Each strip has one edge on the block's axis and the other a row width of 1.5 to its side,
    // the left one towards +y and the right one towards -y. Between the ends the height changes by
    // the full depth, from 96 to 88.75 or back.
    const std::vector<Location3> left = {Location3(p0.x, p0.y + 1.5, 96.0), Location3(p0, 96.0),
                                         Location3(p1, 96.0 - 7.25), Location3(p1.x, p1.y + 1.5, 96.0 - 7.25)};
    const std::vector<Location3> right = {Location3(p0.x, p0.y - 1.5, 96.0 - 7.25), Location3(p0, 96.0 - 7.25),
                                          Location3(p1, 96.0), Location3(p1.x, p1.y - 1.5, 96.0)};
    // The vertices are compared index by index, so the test also fixes the order of the two strips
    // and the corner each starts from and the way round it runs.
    for (const auto& [face, expected] : {std::pair{faces[0], left}, std::pair{faces[1], right}}) {
        for (size_t i = 0; i < 4; ++i) {
            EXPECT_NEAR(face->getVertices()[i].x, expected[i].x, 1e-9) << i;
            EXPECT_NEAR(face->getVertices()[i].y, expected[i].y, 1e-9) << i;
            EXPECT_NEAR(face->getVertices()[i].z, expected[i].z, 1e-9) << i;
        }
    }
}
