// A platform's faces in its floor's 3D model: which faces each kind and flag
// gives, the underside left open by the floors below, and the pairing of the
// band builder's edges.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cad/Line.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "foundation/Units.h"
#include "platform/PlatformFaces.h"
#include "platform/PlatformShapes.h"
#include "platform/platEd.h"
#include "platform/platForm.h"
#include "rooms/roomParam.h"
#include "view3d/Face.h"
#include "view3d/plan3D.h"
#include "wall/foundation.h"

namespace {

// Collects the faces whose mKind equals kind, in the order of the model's list, passing over null
// entries. The pointers are borrowed from the model, so they hold only while the model lives and
// keeps those faces. The const_cast is there to reach the list; nothing is changed through it.
// Callers pass both letters such as 'N' and plain numbers such as 77.
std::vector<const Face*> facesOfKind(const plan3D& model, int32_t kind)
{
    std::vector<const Face*> found;
    for (const std::unique_ptr<Face>& face : const_cast<plan3D&>(model).getFaces()) {
        if (face != nullptr && face->mKind == static_cast<uint32_t>(kind)) {
            found.push_back(face.get());
        }
    }
    return found;
}

// The area of a face seen from straight above, by the shoelace sum over its corners; the heights
// are ignored, so a vertical face gives 0 and needs spaceArea instead. The index wraps round so
// that the last corner joins the first, and fabs makes the result the same for either direction of
// the corners.
double planArea(const Face& face)
{
    const std::vector<Location3>& v = face.getVertices();
    double twice = 0.0;
    for (size_t i = 0; i < v.size(); ++i) {
        const Location3& a = v[i];
        const Location3& b = v[(i + 1) % v.size()];
        twice += a.x * b.y - b.x * a.y;
    }
    return std::fabs(twice) / 2.0;
}

// Adds the plan areas one by one without merging, so faces that overlap count twice. A sum equal
// to the outline's area therefore fits a surface cut into pieces without overlap, however many
// pieces the builder made. An empty list gives 0.
double areaOf(const std::vector<const Face*>& faces)
{
    double sum = 0.0;
    for (const Face* face : faces) {
        sum += planArea(*face);
    }
    return sum;
}

TEST(PlatformFaces, EachKindGivesItsLettersAndRimCategory)
{
    UnitSystemGuard units(false);
    struct Case {
        int32_t kind;
        int32_t top;
        int32_t rim;
    };
    // Both ceiling kinds expect a top lettered 'N'. The floor's 0 is no face kind but marks that
    // the top checks are skipped. Only the top ceiling has its rim under 80.
    for (const Case c : {Case{platForm::kCeilingBelow, 'N', 77}, Case{platForm::kFloor, 0, 77},
                         Case{platForm::kTopCeiling, 'N', 80}}) {
        SCOPED_TRACE(c.kind);
        std::unique_ptr<platForm> platform = facedPlatform(box(0, 0, 120, 96), c.kind, 108.0);
        plan3D model(nullptr, nullptr);
        EXPECT_EQ(platform->buildFaces(model), 0);
        // A platform with no rim edges: its top (not for floors, whose room
        // shows it) and a band of its thickness, one quad per edge.
        const std::vector<const Face*> rims = facesOfKind(model, c.rim);
        ASSERT_EQ(rims.size(), 4u);
        for (const Face* rim : rims) {
            ASSERT_EQ(rim->getVertexCount(), 4);
            // Both start beyond any height in the scene, so the first corner replaces them.
            double low = 1e9;
            double high = -1e9;
            for (const Location3& p : rim->getVertices()) {
                low = std::min(low, p.z);
                high = std::max(high, p.z);
            }
            EXPECT_DOUBLE_EQ(high, 108.0);
            // The platform's height, 108, is its top; its 12 in of thickness go down from there,
            // 108 - 12 = 96.
            EXPECT_DOUBLE_EQ(low, 96.0);
            EXPECT_EQ(rim->mTag, 255) << "edges without a link";
        }
        if (c.top != 0) {
            const std::vector<const Face*> tops = facesOfKind(model, c.top);
            ASSERT_FALSE(tops.empty());
            // The top may come as several faces, so their areas are added up: 120 * 96 = 11520.
            EXPECT_NEAR(areaOf(tops), 120.0 * 96.0, 1e-6);
            EXPECT_DOUBLE_EQ(tops.front()->getVertices().front().z, 108.0);
        }
        EXPECT_TRUE(facesOfKind(model, 'K').empty());
        // Without a document no underside is known.
        EXPECT_TRUE(facesOfKind(model, 'O').empty());
        EXPECT_TRUE(facesOfKind(model, 'L').empty());
    }
}

// Seen from outside, a slab shows its rim all round and, from below, its
// underside: every face looks out of the block between the outline (the
// right-hand side of its edges inside, as the rebuild makes it), the top and
// the underside.
TEST(PlatformFaces, EveryFaceLooksOutOfTheSlab)
{
    UnitSystemGuard units(false);
    for (const int32_t kind : {int32_t(platForm::kFloor), int32_t(platForm::kTopCeiling)}) {
        SCOPED_TRACE(kind);
        FacedFloors floors({1});
        platForm* platform = floors.add(1, facedPlatform(box(0, 0, 120, 96), kind, 108.0));
        plan3D model(&floors.floor(1), nullptr);
        platform->buildFaces(model);
        // The centre of the block: half of 120, half of 96, and halfway between the underside at
        // 96 and the top at 108.
        const Location3 middle(60.0, 48.0, 102.0);
        size_t rims = 0;
        size_t undersides = 0;
        for (const std::unique_ptr<Face>& face : model.getFaces()) {
            const Vector3 n = face->computeNormal();
            const Location3& p = face->getVertices().front();
            // The normal's dot product with the way from the centre to a corner, positive when the
            // face looks away from the centre. One corner is enough, as all points of a plane give
            // the same value. For a top with normal (0, 0, 1) it is 108 - 102 = 6; for an
            // underside with normal (0, 0, -1) it is -(96 - 102) = 6. A face with its corners in
            // the wrong order gives a negative value.
            const double outward = n.dx * (p.x - middle.x) + n.dy * (p.y - middle.y) + n.dz * (p.z - middle.z);
            EXPECT_GT(outward, 0.0) << "face of kind " << face->mKind << " looks into the slab";
            // A normal with no height part belongs to an upright face, so to the rim; one pointing
            // clearly down belongs to an underside. Tops are counted in neither.
            rims += std::fabs(n.dz) < 1e-9 ? 1 : 0;
            undersides += n.dz < -0.5 ? 1 : 0;
        }
        EXPECT_GE(rims, 4u);
        // Floor 1's floor has nothing under it; the top ceiling's underside
        // is the rooms' ceiling.
        EXPECT_EQ(undersides > 0, kind == platForm::kFloor);
    }
}

TEST(PlatformFaces, PlatformsWithoutFacesBuildNone)
{
    UnitSystemGuard units(false);
    for (const uint32_t flags : {platForm::kNoFaces, platForm::kNoFacesShared}) {
        std::unique_ptr<platForm> platform = facedPlatform(box(0, 0, 120, 96), platForm::kTopCeiling, 108.0);
        platform->setPlatFlags(flags);
        plan3D model(nullptr, nullptr);
        // The result is the flag that stopped the build, where a platform that builds its faces
        // returns 0. Each flag is set alone, so the value tells which one was seen.
        EXPECT_EQ(platform->buildFaces(model), int32_t(flags));
        EXPECT_TRUE(model.getFaces().empty());
    }
}

TEST(PlatformFaces, RimFacesCarryTheEdgeLinkByte)
{
    UnitSystemGuard units(false);
    std::unique_ptr<platForm> platform = facedPlatform(box(0, 0, 120, 96), platForm::kTopCeiling, 108.0);
    // Wider than a byte on purpose: the face's tag keeps only the low byte, so 0x1234 arrives as
    // 0x34. The two edges left alone carry 255, the mark of an edge without a link.
    platEd::of(platform->getLine(0))->edgeLink = 0x1234;
    platEd::of(platform->getLine(1))->edgeLink = 7;
    plan3D model(nullptr, nullptr);
    platform->buildFaces(model);
    std::vector<int32_t> tags;
    for (const Face* rim : facesOfKind(model, 80)) {
        tags.push_back(rim->mTag);
    }
    // Sorted so that the test does not depend on the order in which the rim faces are built.
    std::sort(tags.begin(), tags.end());
    EXPECT_EQ(tags, (std::vector<int32_t>{7, 0x34, 255, 255}));
}

TEST(PlatformFaces, AnUpperFloorShowsItsUndersideOnlyWhereItOverhangs)
{
    UnitSystemGuard units(false);
    FacedFloors floors({0, 1, 2});
    floors.add(1, facedPlatform(box(0, 0, 120, 96), platForm::kFloor, 0.0));
    platForm* over = floors.add(2, facedPlatform(box(0, 0, 120, 96), platForm::kFloor, 120.0));
    // Reaches 60 in past floor 1's first platform, from x = 120 to x = 180. It also lies over the
    // other floor 2 platform, which must not count as cover, being on the same floor.
    platForm* overhang = floors.add(2, facedPlatform(box(0, 0, 180, 96), platForm::kFloor, 120.0));
    // Begins at x = 200, clear of the overhang's end at 180, so it covers nothing of what the
    // overhang leaves open.
    platForm* ground = floors.add(1, facedPlatform(box(200, 0, 260, 60), platForm::kFloor, 0.0));
    {
        // Each block builds one platform into a model of its own; in a shared model the areas of
        // the platforms would add up.
        plan3D model(&floors.floor(2), nullptr);
        over->buildFaces(model);
        EXPECT_TRUE(facesOfKind(model, 'L').empty()) << "wholly over floor 1's floors";
        for (const Face* rim : facesOfKind(model, 77)) {
            EXPECT_EQ(rim->mFlagBytes[kPlatformGroundFlagByte], 0) << "floor 2 has a floor below";
            EXPECT_EQ(rim->mObjectNumber, over->getListIndex());
        }
    }
    {
        plan3D model(&floors.floor(2), nullptr);
        overhang->buildFaces(model);
        const std::vector<const Face*> under = facesOfKind(model, 'L');
        ASSERT_FALSE(under.empty());
        EXPECT_NEAR(areaOf(under), 60.0 * 96.0, 1e-6) << "only the part over nothing";
        for (const Face* face : under) {
            for (const Location3& p : face->getVertices()) {
                // The underside lies at the bottom of the platform, 120 - 12 = 108, and not at the
                // top of the floor below.
                EXPECT_DOUBLE_EQ(p.z, 108.0);
                EXPECT_GE(p.x, 120.0 - 1e-9);
            }
        }
    }
    {
        // Floor 1 has no storey below it: its whole outline is an underside.
        plan3D model(&floors.floor(1), nullptr);
        ground->buildFaces(model);
        EXPECT_NEAR(areaOf(facesOfKind(model, 'L')), 60.0 * 60.0, 1e-6);
        // Floor 0 counts differently for the two results: the underside above is built in spite of
        // it, yet the ground byte stays 0 because a floor exists below.
        for (const Face* rim : facesOfKind(model, 77)) {
            EXPECT_EQ(rim->mFlagBytes[kPlatformGroundFlagByte], 0) << "the foundation floor is below";
        }
    }
    {
        FacedFloors alone({1});
        platForm* only = alone.add(1, facedPlatform(box(0, 0, 60, 60), platForm::kFloor, 0.0));
        plan3D model(&alone.floor(1), nullptr);
        only->buildFaces(model);
        const std::vector<const Face*> rims = facesOfKind(model, 77);
        ASSERT_EQ(rims.size(), 4u);
        for (const Face* rim : rims) {
            EXPECT_EQ(rim->mFlagBytes[kPlatformGroundFlagByte], 1) << "no floor below";
            EXPECT_EQ(rim->mFlagBytes[kPlatformBuiltFlagByte], 1);
        }
    }
}

TEST(PlatformFaces, CeilingsOverAFloorHaveNoUndersideAndTopCeilingsLookAtTheirOwnFloor)
{
    UnitSystemGuard units(false);
    FacedFloors floors({0, 1, 2});
    platForm* lower = floors.add(2, facedPlatform(box(0, 0, 120, 96), platForm::kCeilingBelow, 120.0));
    platForm* top = floors.add(2, facedPlatform(box(0, 0, 120, 96), platForm::kTopCeiling, 230.0));
    plan3D model(&floors.floor(2), nullptr);
    // Both go into one model, since neither may give an 'O' face. Floor 2's room defaults are left
    // as they are; with flag 0x02 set in them a top ceiling does show its underside, as
    // OpenBelowFloorsShowTheCeilingsUndersideAndRimmedFloorsTheirTop checks.
    lower->buildFaces(model);
    top->buildFaces(model);
    EXPECT_TRUE(facesOfKind(model, 'O').empty());
}

// Band pairing between two outlines stacked with a small offset.
TEST(PlatformFaces, StackedOutlinesPairWithinTheirTolerance)
{
    UnitSystemGuard units(false);
    struct Case {
        double shift;
        bool pairs;
    };
    // The shift is applied in x and in y, so corners lie about 0.07 apart in the first case and
    // 0.28 in the second, on either side of the tolerance of 0.1.
    for (const Case c : {Case{0.05, true}, Case{0.2, false}}) {
        SCOPED_TRACE(c.shift);
        std::vector<RimSegment> upper;
        std::vector<RimSegment> lower;
        const std::vector<Location2> a = box(0, 0, 120, 96);
        const std::vector<Location2> b = box(c.shift, c.shift, 120 + c.shift, 96 + c.shift);
        // Segment i is the same side in both lists, so a right pairing joins equal indices.
        for (size_t i = 0; i < 4; ++i) {
            upper.push_back({a[i], a[(i + 1) % 4]});
            lower.push_back({b[i], b[(i + 1) % 4]});
        }
        const std::vector<RimEdgePair> pairs = pairRimEdges(upper, lower, false, 0.1);
        if (c.pairs) {
            ASSERT_EQ(pairs.size(), 4u);
            for (int32_t i = 0; i < 4; ++i) {
                EXPECT_EQ(pairs[size_t(i)].upper, i);
                EXPECT_EQ(pairs[size_t(i)].lower, i);
                EXPECT_FALSE(pairs[size_t(i)].closing);
            }
        } else {
            EXPECT_TRUE(pairs.empty());
        }
    }
}

TEST(PlatformFaces, LoopsStartingAtDifferentCornersAreTurnedToMatch)
{
    UnitSystemGuard units(false);
    const std::vector<Location2> a = box(0, 0, 120, 96);
    std::vector<RimSegment> upper;
    std::vector<RimSegment> lower;
    for (size_t i = 0; i < 4; ++i) {
        upper.push_back({a[i], a[(i + 1) % 4]});
        // Starts two corners on: lower[0] runs from corner 2 to corner 3, so before the call
        // upper[i] lies on lower[(i + 2) % 4].
        lower.push_back({a[(i + 2) % 4], a[(i + 3) % 4]});
    }
    // The call turns the lists themselves, not just the indices it returns: afterwards equal
    // indices have equal starts, which was not so before. The pairs are therefore valid only for
    // the lists as the call leaves them, and an index taken earlier may name another edge.
    const std::vector<RimEdgePair> pairs = pairRimEdges(upper, lower, true, 0.0);
    ASSERT_EQ(pairs.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(upper[size_t(pairs[i].upper)].start, lower[size_t(pairs[i].lower)].start);
        EXPECT_EQ(pairs[i].upper, int32_t(i));
        EXPECT_EQ(pairs[i].lower, int32_t(i)) << "both loops start at the first run of three pairs";
    }
}

// A band between two different outlines at one height: the ring between them.
TEST(PlatformFaces, ABandBetweenAnOutlineAndItsInsetFillsTheRing)
{
    UnitSystemGuard units(false);
    std::unique_ptr<platForm> outer = facedPlatform(box(0, 0, 120, 96), platForm::kFloor, 0.0);
    std::unique_ptr<platForm> inner(insetPlatformCopy(*outer, 12.0, 0));
    ASSERT_NE(inner, nullptr);
    // 12 in come off at both ends of each side: 120 - 24 = 96 and 96 - 24 = 72. The sign of
    // getArea is left out of the comparison.
    EXPECT_NEAR(std::fabs(inner->getArea()), 96.0 * 72.0, 1e-6) << "every edge moved 12 in inside";
    plan3D model(nullptr, nullptr);
    RimBand band;
    band.top = -20.0;
    band.bottom = -20.0;
    // Must exceed the distance between matching corners, here 12 in both ways or about 17 in, or
    // the edges would not pair.
    band.tolerance = 24.0;
    EXPECT_EQ(buildRimFaces(*outer, *inner, model, band), 4);
    // With top and bottom at one height the quads lie flat, so their plan area is their true area:
    // 11520 - 6912 = 4608.
    EXPECT_NEAR(areaOf(facesOfKind(model, 77)), 120.0 * 96.0 - 96.0 * 72.0, 1e-6);
}

TEST(PlatformFaces, ASlabStandsOnItsFootingWhereNoFloorIsBelow)
{
    UnitSystemGuard units(false);
    FacedFloors floors({1});
    // The plan's default foundation (a fresh document has none).
    floors.document.getGenInfo()->setDefaultObject(26, new foundation);
    foundation* footing = findDefaultFoundation(&floors.floor(1));
    ASSERT_NE(footing, nullptr);
    footing->setFootingWidth(16 * 12);  // 12 in
    footing->setFootingHeight(16 * 8);  // 8 in
    std::unique_ptr<platForm> made = facedPlatform(box(0, 0, 120, 96), platForm::kFloor, 0.0);
    // Sizes are set in sixteenths of an inch, so this is 4 in. With the top at 0 the slab's bottom
    // is at -4, and the footing's 8 in below it end at -12.
    made->setThicknessSteps(16 * 4);
    made->setPlatFlags(platForm::kMonolithicSlab);
    platForm* slab = floors.add(1, std::move(made));
    plan3D model(&floors.floor(1), nullptr);
    EXPECT_EQ(slab->buildFaces(model), 0);
    const std::vector<const Face*> faces = facesOfKind(model, kRimCategory);
    double outerSides = 0.0;
    double innerSides = 0.0;
    double ring = 0.0;
    for (const Face* face : faces) {
        double low = 1e9;
        double high = -1e9;
        double minX = 1e9;
        for (const Location3& p : face->getVertices()) {
            low = std::min(low, p.z);
            high = std::max(high, p.z);
            minX = std::min(minX, p.x);
        }
        // Sorts the faces by height: flat ones are the footing's bottom ring, those reaching 0 are
        // the outer sides over the full 12 in, and the rest are the footing's inner sides, from
        // the slab's bottom at -4 down to -12.
        if (high - low < 1e-9) {
            EXPECT_DOUBLE_EQ(low, -12.0) << "the footing's bottom";
            ring += planArea(*face);
        } else if (high == 0.0) {
            EXPECT_DOUBLE_EQ(low, -12.0);
            outerSides += 1;
        } else {
            EXPECT_DOUBLE_EQ(high, -4.0);
            EXPECT_DOUBLE_EQ(low, -12.0);
            innerSides += 1;
        }
    }
    EXPECT_EQ(outerSides, 4);
    EXPECT_EQ(innerSides, 4);
    EXPECT_NEAR(ring, 120.0 * 96.0 - 96.0 * 72.0, 1e-6);
    const std::vector<const Face*> under = facesOfKind(model, 'L');
    // The slab's own underside fills the space inside the footing, so ring and underside together
    // make up the outline: 4608 + 6912 = 11520.
    EXPECT_NEAR(areaOf(under), 96.0 * 72.0, 1e-6);
    for (const Face* face : under) {
        EXPECT_DOUBLE_EQ(face->getVertices().front().z, -4.0);
    }
    // Over a floor below a slab shows nothing.
    FacedFloors upper({1, 2});
    std::unique_ptr<platForm> high = facedPlatform(box(0, 0, 120, 96), platForm::kFloor, 120.0);
    high->setPlatFlags(platForm::kMonolithicSlab);
    // No platform is added to floor 1, so it is the floor's being there that suppresses the faces,
    // not a platform under the slab.
    platForm* raised = upper.add(2, std::move(high));
    plan3D above(&upper.floor(2), nullptr);
    raised->buildFaces(above);
    EXPECT_TRUE(above.getFaces().empty());
}

} // namespace

namespace {

TEST(PlatformFaces, OpenBelowFloorsShowTheCeilingsUndersideAndRimmedFloorsTheirTop)
{
    UnitSystemGuard units(false);
    FacedFloors floors({0, 1});
    // Floor 1's room defaults say nothing shows under its structure.
    ASSERT_NE(floors.floor(1).getRoomParam(), nullptr);
    // Added to the flags already there, and set before buildFaces, which goes by it.
    floors.floor(1).getRoomParam()->setFlags(floors.floor(1).getRoomParam()->getFlags() | 0x02);
    platForm* top = floors.add(1, facedPlatform(box(0, 0, 120, 96), platForm::kTopCeiling, 120.0));
    {
        plan3D model(&floors.floor(1), nullptr);
        top->buildFaces(model);
        const std::vector<const Face*> under = facesOfKind(model, 'O');
        EXPECT_NEAR(areaOf(under), 120.0 * 96.0, 1e-6);
        for (const Face* face : under) {
            EXPECT_DOUBLE_EQ(face->getVertices().front().z, 108.0);
            // A ceiling's faces name no room, unlike those of the floor below, which carry its
            // room number.
            EXPECT_EQ(face->mPartIndex, -1);
        }
    }
    // A floor with a rim edge builds its top only with the depth flag.
    for (const bool depthZero : {false, true}) {
        std::unique_ptr<platForm> made = facedPlatform(box(200, 0, 320, 96), platForm::kFloor, 0.0);
        made->setRoomNo(4);
        platEd* rim = platEd::of(made->getLine(0));
        // One rim is enough to make this a rimmed platform; the other three edges stay without.
        rim->rimCount = 1;
        rim->rimHeight = 16 * 2;
        made->setPlatFlags(depthZero ? platForm::kDepthModeZero : 0);
        platForm* rimmed = floors.add(1, std::move(made));
        plan3D model(&floors.floor(1), nullptr);
        rimmed->buildFaces(model);
        const std::vector<const Face*> tops = facesOfKind(model, 'K');
        if (depthZero) {
            ASSERT_FALSE(tops.empty());
            EXPECT_NEAR(areaOf(tops), 120.0 * 96.0, 1e-6);
            EXPECT_EQ(tops.front()->mPartIndex, 4) << "a floor's faces name its room";
        } else {
            EXPECT_TRUE(tops.empty());
        }
        EXPECT_FALSE(facesOfKind(model, 77).empty()) << "the rim band";
    }
}

} // namespace

namespace {

// The area of a planar face in space.
double spaceArea(const Face& face)
{
    const std::vector<Location3>& v = face.getVertices();
    double nx = 0.0;
    double ny = 0.0;
    double nz = 0.0;
    for (size_t i = 0; i < v.size(); ++i) {
        const Location3& a = v[i];
        const Location3& b = v[(i + 1) % v.size()];
        nx += (a.y - b.y) * (a.z + b.z);
        ny += (a.z - b.z) * (a.x + b.x);
        nz += (a.x - b.x) * (a.y + b.y);
    }
    return std::sqrt(nx * nx + ny * ny + nz * nz) / 2.0;
}

TEST(PlatformFaces, ALongLowerEdgeIsSplitWhereTheNextUpperEdgeRunsOn)
{
    UnitSystemGuard units(false);
    // The upper outline's south side is two edges, the lower one's one.
    std::unique_ptr<platForm> upper =
        facedPlatform({{0, 0}, {0, 96}, {120, 96}, {120, 0}, {60, 0}}, platForm::kFloor, 0.0);
    std::unique_ptr<platForm> lower = facedPlatform(box(0, 0, 120, 96), platForm::kFloor, 0.0);
    plan3D model(nullptr, nullptr);
    RimBand band;
    band.top = 0.0;
    band.bottom = -10.0;
    band.tolerance = 0.1;
    EXPECT_EQ(buildRimFaces(*upper, *lower, model, band), 5);
    double area = 0.0;
    for (const Face* face : facesOfKind(model, kRimCategory)) {
        area += spaceArea(*face);
    }
    // The outline's length times the height, 432 * 10 = 4320. Were the long lower edge not split,
    // a quad from 60 above to 120 below would measure 900 instead of 600.
    EXPECT_NEAR(area, (2 * 120.0 + 2 * 96.0) * 10.0, 1e-6) << "each quad stands on its own part of the edge";

    std::vector<RimSegment> up = rimSegmentsOf(*upper);
    std::vector<RimSegment> down = rimSegmentsOf(*lower);
    std::vector<RimEdgePair> pairs = pairRimEdges(up, down, false, 0.1);
    // One split is made: the lower list grows from four segments to five and the pairs are brought
    // into line with it. All three arguments change together, so indices into down from before the
    // call must not be used after it.
    EXPECT_EQ(refineRimPairs(up, down, pairs), 1);
    ASSERT_EQ(down.size(), 5u);
    // After the split the paired segments agree at both ends, not just within the tolerance.
    for (const RimEdgePair& pair : pairs) {
        EXPECT_EQ(up[size_t(pair.upper)].start, down[size_t(pair.lower)].start);
        EXPECT_EQ(up[size_t(pair.upper)].end, down[size_t(pair.lower)].end);
    }
}

} // namespace
