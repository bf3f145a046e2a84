// Doors and windows in 3D: the faces a window's frame, sashes and glass
// and a door's leaves, hardware and threshold add to a floor's 3D model,
// and what each face carries (its part code, its wall, its place in the
// wall's list of openings).
#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/Units.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "foundation/Location3.h"
#include "foundation/pvector.h"
#include "openings/OpeningFaceBuilder.h"
#include "openings/OpeningTrim3D.h"
#include "openings/OpeningWallFixture.h"
#include "openings/door.h"
#include "openings/mullOpening.h"
#include "openings/nwindow.h"
#include "rooms/room.h"
#include "rooms/roomParam.h"
#include "view3d/Face.h"
#include "view3d/plan3D.h"
#include "wall/Wall.h"
#include "wall/WallVertex.h"

namespace {

using opening3d_test::Extent;
using opening3d_test::faceExtentsOf;
using opening3d_test::facesOfCode;

// The shared wall, and a door placed in it.
struct WallFixture : opening3d_test::WallFixture {
    // A door of the kind from the floor to 80 in, facing side 0, swinging
    // to side 0, placed in the wall.
    void placeDoor(door& shut, int32_t kind, double at, double width)
    {
        shut.setDoorKind(kind);
        shut.setSide(0);
        shut.setSwingSide(1);
        shut.setSwingSide(0);
        shut.setHingeSide(0);
        shut.setBottomHeight(0);
        shut.setTopHeight(80 * 16);
        place(shut, at, width);
    }
};

// The faces that are no trim.
size_t bodyFaceCount(plan3D& model)
{
    return size_t(std::count_if(model.getFaces().begin(), model.getFaces().end(), [](const auto& face) {
        return face->mKind != uint32_t(opening3d::kCodeExteriorTrim) &&
               face->mKind != uint32_t(opening3d::kCodeInteriorTrim);
    }));
}

std::map<int32_t, int> countByCode(plan3D& model)
{
    std::map<int32_t, int> counts;
    for (const auto& face : model.getFaces()) {
        if (face != nullptr) {
            ++counts[int32_t(face->mKind)];
        }
    }
    return counts;
}

using opening3d_test::ownSashSizes;

TEST(WindowBody, WithoutAFrameTheSashStartsAtTheWallFaceMovedByTheSashInset)
{
    UnitSystemGuard units(false);
    WallFixture f;
    nwindow window(f.document.get());
    f.place(window, 60.0, 36.0);
    ownSashSizes(window);
    window.setWindowType(4);
    auto model = f.model();
    EXPECT_EQ(window.build3DFaces(model.get(), 0), 1);
    // The sash: from 1 in from the face at y = 3 to 1.5 deeper.
    const Extent sash = facesOfCode(*model, ')');
    ASSERT_GT(sash.count, 0);
    EXPECT_NEAR(sash.maxY, 2.0, 1e-9);
    EXPECT_NEAR(sash.minY, 0.5, 1e-9);
    EXPECT_NEAR(sash.minX, 42.0, 1e-9);
    EXPECT_NEAR(sash.maxX, 78.0, 1e-9);
    // The interior side of the sash takes its own code; the glass lies
    // inside the sash members, half way through the sash.
    EXPECT_GT(facesOfCode(*model, 'k').count, 0);
    const Extent glass = facesOfCode(*model, 'n');
    EXPECT_EQ(glass.count, 2);
    EXPECT_NEAR(glass.minX, 44.0, 1e-9);
    EXPECT_NEAR(glass.maxX, 76.0, 1e-9);
    EXPECT_NEAR(glass.minY, 1.25, 1e-9);
    EXPECT_NEAR(glass.maxY, 1.25, 1e-9);

    // With a frame (sides 2, bottom 3, top 1, 4 deep, set in 0.5) the sash
    // sits inside it, moved on by the sash inset.
    window.setFrameSize(5, 32);
    window.setFrameSize(4, 48);
    window.setFrameSize(6, 16);
    window.setFrameSize(7, 8);
    window.setFrameSize(8, 64);
    auto framed = f.model();
    EXPECT_EQ(window.build3DFaces(framed.get(), 0), 1);
    const Extent frame = facesOfCode(*framed, ')');
    EXPECT_NEAR(frame.maxY, 2.5, 1e-9);
    EXPECT_NEAR(frame.minX, 42.0, 1e-9);
    const Extent inner = facesOfCode(*framed, 'n');
    EXPECT_NEAR(inner.minX, 46.0, 1e-9);
    EXPECT_NEAR(inner.maxX, 74.0, 1e-9);
    EXPECT_NEAR(inner.minY, 3.0 - 0.5 - 1.0 - 0.75, 1e-9);
}

// On a floor whose base stands 120 in up, a window beside a room stands
// 120 in higher than the same window on a floor at 0: the room's floor and
// the wall's heights are both elevations.
TEST(WindowBody, AWindowBesideARoomOnARaisedFloorStandsAtTheFloorsElevation)
{
    UnitSystemGuard units(false);
    std::array<Extent, 2> glass;
    for (const int raised : {0, 1}) {
        SCOPED_TRACE(raised);
        WallFixture f;
        f.floor->resetRoomParams();
        f.floor->getRoomParam()->setFloorElevation(raised * 120 * 16);
        f.floor->getRoomParam()->setCeilingHeight(96 * 16);
        auto start = std::make_shared<WallVertex>(Location2(0, 0));
        auto end = std::make_shared<WallVertex>(Location2(120, 0));
        f.wall->getVertices() = {start, end};
        room inside;
        inside.setFloorAndCeiling(0.0, 96.0);
        inside.addWallSide(f.wall, 1, end.get(), start.get());
        ASSERT_TRUE(inside.linkWallSides());
        nwindow window(f.document.get());
        f.place(window, 60.0, 36.0);
        ownSashSizes(window);
        window.setWindowType(4);
        window.setBottomHeight(44 * 16);
        window.setTopHeight(80 * 16);
        auto model = f.model();
        EXPECT_EQ(window.build3DFaces(model.get(), 0), 1);
        glass[size_t(raised)] = facesOfCode(*model, 'n');
        ASSERT_GT(glass[size_t(raised)].count, 0);
        f.takeOut(window);
    }
    EXPECT_NEAR(glass[1].minZ - glass[0].minZ, 120.0, 1e-9);
    EXPECT_NEAR(glass[1].maxZ - glass[0].maxZ, 120.0, 1e-9);
}

TEST(WindowBody, PanesAreLaidOutByTheWindowType)
{
    UnitSystemGuard units(false);
    WallFixture f;
    nwindow window(f.document.get());
    f.place(window, 60.0, 36.0);
    ownSashSizes(window);
    window.setBottomHeight(36 * 16);
    window.setTopHeight(84 * 16);
    struct Case {
        const char* what;
        uint8_t type;
        int16_t movable;
        std::vector<std::array<double, 4>> panes; // u0, u1, and z0, z1 from the sash space's bottom
        std::vector<int16_t> kinds;
        int16_t movableAfter;
    };
    const double g = 1.0 / 128.0;
    const Case cases[] = {
        {"fixed glass", 4, 0, {{-18, 18, 0, 48}}, {9}, 0},
        // 40 in does not fit 36 less two 2-in sides: reset, split 1 in
        // right of the middle (half the sash side).
        {"left sliding, movable size too big", 16, 640, {{-18, 1, 0, 48}, {-1, 18, 0, 48}}, {9, 9}, 0},
        {"left sliding, movable size 12", 16, 192, {{-18, 8, 0, 48}, {6, 18, 0, 48}}, {9, 9}, 192},
        {"double casement", 11, 0, {{-18, -g, 0, 48}, {g, 18, 0, 48}}, {9, 9}, 0},
        {"double hung", 7, 0, {{-18, 18, 0, 25}, {-18, 18, 23, 48}}, {10, 5}, 0},
        {"triple awning", 24, 0, {{-18, 18, 0, 16}, {-18, 18, 16, 32}, {-18, 18, 32, 48}}, {10, 6, 5}, 0},
        {"vent", 31, 0, {}, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        window.setWindowType(c.type);
        window.setMovableSashSize(c.movable);
        std::vector<std::array<double, 4>> outlines;
        std::vector<int16_t> kinds;
        auto model = f.model();
        const int32_t count = window.build3DFaces(model.get(), 0, &outlines, &kinds);
        EXPECT_EQ(count, int32_t(c.panes.size()));
        ASSERT_EQ(outlines.size(), c.panes.size());
        double floorZ = 0.0;
        double ceiling = 0.0;
        double bottom = 0.0;
        double top = 0.0;
        window.getRoomHeightLimits(floorZ, ceiling, bottom, top);
        for (size_t i = 0; i < outlines.size(); ++i) {
            EXPECT_NEAR(outlines[i][0], c.panes[i][0], 1e-9) << i;
            EXPECT_NEAR(outlines[i][1], c.panes[i][1], 1e-9) << i;
            EXPECT_NEAR(outlines[i][2] - bottom, c.panes[i][2], 1e-9) << i;
            EXPECT_NEAR(outlines[i][3] - bottom, c.panes[i][3], 1e-9) << i;
        }
        EXPECT_EQ(kinds, c.kinds);
        EXPECT_EQ(window.getMovableSashSize(), c.movableAfter);
        // Every pane has its glass; a vent none, only its frame.
        EXPECT_EQ(facesOfCode(*model, 'n').count, 2 * int(c.panes.size()));
    }
}

TEST(WindowBody, AnArchedWindowsFrameSashesAndGlassStayInsideItsArch)
{
    UnitSystemGuard units(false);
    WallFixture f;
    // 36 wide at 60 along the wall, from 36 to 84 high.
    const double top = 84.0;
    const double half = 18.0;
    struct Case {
        const char* what;
        uint8_t archType;
        int16_t archHeight;
        uint8_t windowType;
        bool framed;
        // Whether a point (u along the wall from the window's middle, z)
        // lies in the window's outline drawn in by inset.
        bool (*inside)(double u, double z, double inset);
        int32_t panes;
        std::vector<int16_t> kinds;
    };
    const auto halfRound = [](double u, double z, double inset) {
        const double spring = 84.0 - 18.0;
        return std::fabs(u) <= 18.0 - inset + 1e-6 &&
               (z <= spring || std::hypot(u, z - spring) <= 18.0 - inset + 0.05);
    };
    const auto octagonal = [](double u, double z, double inset) {
        // Chamfers of 6 at the top corners; drawn in, a chamfer's line
        // moves in by inset times the square root of 2.
        return std::fabs(u) <= 18.0 - inset + 1e-6 && z <= 84.0 - inset + 1e-6 &&
               z <= 84.0 - (std::fabs(u) - 12.0) - inset * std::sqrt(2.0) + 1e-6;
    };
    const Case cases[] = {
        {"half round, fixed glass", 1, int16_t(0x8000), 4, false, halfRound, 1, {8}},
        {"half round, double hung", 1, int16_t(0x8000), 7, false, halfRound, 2, {10, 4}},
        {"octagonal in a frame", 9, 6 * 16, 4, true, octagonal, 1, {8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        nwindow window(f.document.get());
        f.place(window, 60.0, 2.0 * half);
        ownSashSizes(window);
        window.setBottomHeight(36 * 16);
        window.setTopHeight(int32_t(top * 16));
        window.setArchType(c.archType);
        window.setArchHeight(c.archHeight);
        window.setWindowType(c.windowType);
        if (c.framed) {
            // A frame of 2 at the sides and 3 at the bottom, 4 deep.
            window.setFrameSize(5, 32);
            window.setFrameSize(4, 48);
            window.setFrameSize(6, 32);
            window.setFrameSize(8, 64);
        }
        auto model = f.model();
        std::vector<std::array<double, 4>> outlines;
        std::vector<int16_t> kinds;
        EXPECT_EQ(window.build3DFaces(model.get(), 0, &outlines, &kinds), c.panes);
        EXPECT_EQ(kinds, c.kinds);
        // The frame and sashes stay in the outline; the glass stays inside
        // the sash members, 2 wide (and the frame's 2 with a frame).
        const double glassInset = 2.0 + (c.framed ? 2.0 : 0.0);
        int glassFaces = 0;
        size_t mostGlassPoints = 0;
        double glassTop = -1e300;
        for (const auto& face : model->getFaces()) {
            const int32_t code = int32_t(face->mKind);
            if (code != ')' && code != 'k' && code != 'n') {
                continue;
            }
            const double inset = code == 'n' ? glassInset : 0.0;
            for (const Location3& p : face->getVertices()) {
                EXPECT_TRUE(c.inside(p.x - 60.0, p.z, inset))
                    << char(code) << " face point " << p.x << ", " << p.z << " outside the arch";
                if (code == 'n') {
                    glassTop = std::max(glassTop, p.z);
                }
            }
            if (code == 'n') {
                ++glassFaces;
                mostGlassPoints = std::max(mostGlassPoints, face->getVertices().size());
            }
        }
        // Each pane's glass, seen from both faces, reaches up under the
        // arch's top.
        EXPECT_EQ(glassFaces, 2 * c.panes);
        EXPECT_GT(mostGlassPoints, 4u) << "the glass is no shaped pane";
        EXPECT_NEAR(glassTop, top - glassInset, 0.05);
        f.takeOut(window);
    }
}

TEST(OpeningFaces, ADoorsFacesCarryTheirPartsWallAndPlaceInTheWall)
{
    UnitSystemGuard units(false);
    WallFixture f;
    nwindow window(f.document.get());
    f.place(window, 20.0, 24.0);
    door front(f.document.get());
    f.placeDoor(front, door::kKindHinged, 70.0, 36.0);
    front.setHandleStyle(0, 1);
    front.setHandleStyle(door::dHinge, 1);
    auto model = f.model();
    model->addOpeningFaces(front, 2, 0);
    const std::map<int32_t, int> codes = countByCode(*model);
    EXPECT_GT(codes.count('*'), 0u);
    EXPECT_GT(codes.count('2'), 0u);
    // The threshold: two faces at the floor between the jambs (the
    // exterior trim beside and above them takes the same code).
    int threshold = 0;
    for (const auto& face : model->getFaces()) {
        const std::vector<Location3>& points = face->getVertices();
        threshold += face->mKind == 'U' && std::all_of(points.begin(), points.end(), [](const Location3& p) {
            return p.z < 0.2 && p.x > 52.0 - 1e-9 && p.x < 88.0 + 1e-9;
        });
    }
    EXPECT_EQ(threshold, 2);
    EXPECT_GT(codes.count(opening3d::kCodeExteriorTrim), 0u) << "the trim of the exterior side";
    EXPECT_GT(codes.count(opening3d::kCodeInteriorTrim), 0u) << "the trim of the other side";
    for (const auto& face : model->getFaces()) {
        ASSERT_NE(face, nullptr);
        EXPECT_EQ(face->mObjectNumber, f.wall->getPlanIndex());
        EXPECT_EQ(face->mPartIndex, 1);
    }
    // Closed, the leaf fills the opening: 35.875 wide between the jambs,
    // from the floor to 80 in, within the wall.
    const Extent leaf = facesOfCode(*model, '*');
    EXPECT_NEAR(leaf.minX, 52.0625, 1e-9);
    EXPECT_NEAR(leaf.maxX, 87.9375, 1e-9);
    EXPECT_GE(leaf.minY, -3.0 - 1e-9);
    EXPECT_LE(leaf.maxY, 3.0 + 1e-9);
    // The slab's faces look out of it, as the model takes normals.
    const Location3 middle((leaf.minX + leaf.maxX) / 2.0, (leaf.minY + leaf.maxY) / 2.0, (leaf.minZ + leaf.maxZ) / 2.0);
    int leafFaces = 0;
    for (const auto& face : model->getFaces()) {
        if (int32_t(face->mKind) != '*') {
            continue;
        }
        ++leafFaces;
        Location3 centre;
        for (const Location3& p : face->getVertices()) {
            centre.x += p.x / double(face->getVertices().size());
            centre.y += p.y / double(face->getVertices().size());
            centre.z += p.z / double(face->getVertices().size());
        }
        const Vector3 normal = face->getUnitNormal();
        EXPECT_GT(normal.dx * (centre.x - middle.x) + normal.dy * (centre.y - middle.y) +
                      normal.dz * (centre.z - middle.z),
                  0.0);
    }
    EXPECT_EQ(leafFaces, 6);

    // The same door built again into a fresh model gives the same faces.
    auto again = f.model();
    again->addOpeningFaces(front, 2, 0);
    ASSERT_EQ(again->getFaces().size(), model->getFaces().size());
    for (size_t i = 0; i < model->getFaces().size(); ++i) {
        const std::vector<Location3>& a = again->getFaces()[i]->getVertices();
        const std::vector<Location3>& b = model->getFaces()[i]->getVertices();
        ASSERT_EQ(a.size(), b.size()) << i;
        for (size_t k = 0; k < a.size(); ++k) {
            EXPECT_TRUE(a[k].x == b[k].x && a[k].y == b[k].y && a[k].z == b[k].z) << i << " " << k;
        }
        EXPECT_EQ(again->getFaces()[i]->mKind, model->getFaces()[i]->mKind) << i;
    }
}

TEST(DoorLeaves, EachKindBuildsItsLeaves)
{
    UnitSystemGuard units(false);
    WallFixture f;
    door shut(f.document.get());
    f.placeDoor(shut, door::kKindHinged, 60.0, 36.0);
    struct Case {
        const char* what;
        int32_t kind;
        uint32_t flags;
        int16_t sections;
        int16_t leaves;
        bool threshold;
    };
    const Case cases[] = {
        {"doorway: its threshold only", door::kKindDoorway, door::kFlagDrawnClosed, 0, 0, true},
        {"hinged", door::kKindHinged, door::kFlagDrawnClosed, 0, 1, true},
        {"garage drawn open: no leaves", door::kKindGarage, 0, 0, 0, false},
        {"garage drawn closed without sections: four", door::kKindGarage, door::kFlagDrawnClosed, 0, 4, false},
        {"garage of two sections", door::kKindGarage, door::kFlagDrawnClosed, 2, 2, false},
        {"pocket: never a threshold", door::kKindPocket, door::kFlagDrawnClosed, 0, 1, false},
        {"sliding", door::kKindSliding, door::kFlagDrawnClosed, 0, 2, true},
        {"bifold", door::kKindBifold, door::kFlagDrawnClosed, 0, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        shut.setDoorKind(c.kind);
        shut.setDoorFlags(c.flags);
        shut.setGarageSections(c.sections);
        auto model = f.model();
        EXPECT_EQ(shut.build3DFaces(model.get()), c.leaves);
        EXPECT_EQ(facesOfCode(*model, '*').count > 0, c.leaves > 0);
        EXPECT_EQ(facesOfCode(*model, 'U').count, c.threshold ? 2 : 0);
    }
    // A door raised above the floor has no threshold.
    shut.setDoorKind(door::kKindHinged);
    shut.setDoorFlags(door::kFlagDrawnClosed);
    shut.setBottomHeight(16);
    auto raised = f.model();
    EXPECT_EQ(shut.build3DFaces(raised.get()), 1);
    EXPECT_EQ(facesOfCode(*raised, 'U').count, 0);
}

TEST(DoorLeaves, AnOpenDoubleDoorHoldsItsFixedLeafClosed)
{
    UnitSystemGuard units(false);
    WallFixture f;
    door shut(f.document.get());
    f.placeDoor(shut, door::kKindDoubleHinged, 60.0, 48.0);
    shut.setSwingAngle(90.0);
    // Leaf 0x400 with the swing on side 0: the leaf at end 1 is held.
    shut.setDoorFlags(door::kFlagFixedLeaf0);
    auto model = f.model();
    EXPECT_EQ(shut.build3DFaces(model.get()), 2);
    Extent end0;
    Extent end1;
    for (const auto& face : model->getFaces()) {
        if (int32_t(face->mKind) != '*') {
            continue;
        }
        for (const Location3& p : face->getVertices()) {
            (face->getVertices()[0].x < 60.0 ? end0 : end1).add(p);
        }
    }
    // The leaf at end 1 stands in the wall; the one at end 0 is swung out
    // of it.
    EXPECT_GE(end1.minY, -3.0 - 1e-9);
    EXPECT_LE(end1.maxY, 3.0 + 1e-9);
    EXPECT_NEAR(end1.maxX - end1.minX, 24.0 - 0.125, 1e-9);
    EXPECT_GT(std::max(std::fabs(end0.maxY), std::fabs(end0.minY)), 20.0);
}

TEST(DoorLeaves, AnOpenSlidingDoorShowsItsSecondLeafBackOverTheFirst)
{
    UnitSystemGuard units(false);
    WallFixture f;
    door shut(f.document.get());
    f.placeDoor(shut, door::kKindSliding, 60.0, 60.0);
    shut.setThickness(28);
    const double thickness = 28.0 / 16.0;
    // Two leaves overlapping by 2: each (60 + 2) / 2 = 31 wide.
    const auto leafSpans = [&](uint32_t flags) {
        shut.setDoorFlags(flags);
        auto model = f.model();
        EXPECT_EQ(shut.build3DFaces(model.get()), 2);
        std::vector<Extent> leaves;
        // Each leaf is one slab of six faces, added in order.
        int n = 0;
        for (const auto& face : model->getFaces()) {
            if (int32_t(face->mKind) != '*') {
                continue;
            }
            if (n++ % 6 == 0) {
                leaves.emplace_back();
            }
            for (const Location3& p : face->getVertices()) {
                leaves.back().add(p);
            }
        }
        return leaves;
    };
    const std::vector<Extent> closed = leafSpans(door::kFlagDrawnClosed);
    const std::vector<Extent> open = leafSpans(0);
    ASSERT_EQ(closed.size(), 2u);
    ASSERT_EQ(open.size(), 2u);
    EXPECT_NEAR(open[0].minX, closed[0].minX, 1e-9);
    EXPECT_NEAR(open[1].minX, closed[1].minX - 0.8 * 31.0, 1e-9);
    // The second leaf lies one door thickness nearer the swing side's face
    // (y = 3) than the first.
    EXPECT_NEAR(open[1].maxY - open[0].maxY, thickness, 1e-9);
}

TEST(DoorLeaves, ANarrowLeafIsASolidSlab)
{
    UnitSystemGuard units(false);
    WallFixture f;
    door shut(f.document.get());
    f.placeDoor(shut, door::kKindHinged, 60.0, 30.0);
    shut.setDoorFlags(door::kFlagDrawnClosed);
    shut.setDoorStyle(10);
    // Stiles and rails of 1 in would leave room for glass in a leaf 5.5
    // wide.
    shut.setRailWidth(16);
    shut.setBottomRail(16);
    auto wide = f.model();
    shut.build3DFaces(wide.get());
    EXPECT_EQ(facesOfCode(*wide, 'o').count, 2);
    shut.setWidth(5.5);
    auto narrow = f.model();
    EXPECT_EQ(shut.build3DFaces(narrow.get()), 1);
    EXPECT_EQ(facesOfCode(*narrow, 'o').count, 0);
    EXPECT_EQ(facesOfCode(*narrow, '*').count, 6);
}

TEST(DoorHardware, HandlesAndHingesFollowTheirStylesAndTheDoorsFacing)
{
    UnitSystemGuard units(false);
    WallFixture f;
    door shut(f.document.get());
    f.placeDoor(shut, door::kKindHinged, 60.0, 36.0);
    // The knob: 12 steps of six quadrilaterals and a 12-sided cap; the
    // lever 8 steps of five, a cap and its arm both ways; a hinge knuckle a
    // half disc of 7 sides and two ends.
    constexpr int kKnob = 12 * 6 + 1;
    constexpr int kLever = 8 * 5 + 1 + 2;
    constexpr int kKnuckle = 7 + 2;
    struct Case {
        const char* what;
        int16_t facing;
        int16_t interiorHandle;
        int16_t exteriorHandle;
        uint32_t flags;
        int16_t hinges;
        int hardware;
    };
    const Case cases[] = {
        {"no hardware styles", 0, 0, 0, 0, 0, 0},
        {"knobs both faces without a separate exterior handle", 0, 1, 2, 0, 0, 2 * kKnob},
        {"the exterior handle of its own", 0, 1, 2, door::kFlagOwnExteriorHandle, 0, kKnob + kLever},
        {"three hinges on a door facing a side", 0, 0, 0, 0, 1, 3 * kKnuckle},
        {"two hinges on an interior door", 2, 0, 0, 0, 1, 2 * kKnuckle},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        shut.setSide(c.facing);
        shut.setHandleStyle(0, c.interiorHandle);
        shut.setHandleStyle(1, c.exteriorHandle);
        shut.setHandleStyle(door::dHinge, c.hinges);
        shut.setDoorFlags(door::kFlagDrawnClosed | c.flags);
        auto model = f.model();
        shut.build3DFaces(model.get());
        EXPECT_EQ(facesOfCode(*model, '2').count, c.hardware);
    }
    // The knuckle: radius a quarter inch about the hinge edge, 4 in high.
    shut.setSide(0);
    shut.setHandleStyle(door::dHinge, 1);
    shut.setHandleStyle(0, 0);
    shut.setHandleStyle(1, 0);
    auto model = f.model();
    shut.build3DFaces(model.get());
    const Extent hinges = facesOfCode(*model, '2');
    // The hinge centres stand 7 in from the door's ends, where the plan's
    // default door places them.
    EXPECT_NEAR(hinges.minZ, 7.0 - 2.0, 1e-9);
    EXPECT_NEAR(hinges.maxZ, 80.0 - 7.0 + 2.0, 1e-9);
}

TEST(OpeningFaces, AWindowThroughTheEntryHasEveryFaceStampedWithItsPlaceInTheWall)
{
    UnitSystemGuard units(false);
    WallFixture f;
    nwindow window(f.document.get());
    f.place(window, 60.0, 36.0);
    ownSashSizes(window);
    window.setWindowType(4);
    auto plain = f.model();
    plain->addOpeningFaces(window, 2, 0);
    EXPECT_GT(plain->getFaces().size(), 0u);
    for (const auto& face : plain->getFaces()) {
        EXPECT_EQ(face->mPartIndex, 0);
    }
}

TEST(OpeningFaces, AMulledUnitBuildsTheBodyOfEachMemberStampedWithTheUnitsPlaceInTheWall)
{
    UnitSystemGuard units(false);
    // Each window alone in the wall, then the two of them in a unit behind
    // a door.
    std::vector<size_t> alone;
    for (const double at : {45.0, 75.0}) {
        WallFixture f;
        nwindow window(f.document.get());
        window.setBottomHeight(40 * 16);
        window.setTopHeight(80 * 16);
        f.place(window, at, 30.0);
        ownSashSizes(window);
        auto model = f.model();
        model->addOpeningFaces(window, 2, 0);
        alone.push_back(bodyFaceCount(*model));
        ASSERT_GT(alone.back(), 0u);
    }
    WallFixture f;
    door front(f.document.get());
    f.placeDoor(front, 1, 15.0, 20.0);
    mullOpening unit(f.document.get());
    for (const double at : {45.0, 75.0}) {
        auto window = std::make_unique<nwindow>(f.document.get());
        window->setPositionAlong(at);
        window->setWidth(30.0);
        window->setBottomHeight(40 * 16);
        window->setTopHeight(80 * 16);
        ownSashSizes(*window);
        unit.addPart(std::move(window));
    }
    unit.setBottomHeight(40 * 16);
    unit.setTopHeight(80 * 16);
    f.place(unit, 60.0, 60.0);
    ASSERT_EQ(unit.getPart(0)->getWall(), f.wall);
    auto model = f.model();
    model->addOpeningFaces(unit, 2, 0);
    // The members' bodies as each built alone; the trim runs round the
    // unit as a whole.
    EXPECT_EQ(bodyFaceCount(*model), alone[0] + alone[1]);
    const Extent trim = facesOfCode(*model, opening3d::kCodeExteriorTrim);
    ASSERT_GT(trim.count, 0);
    // Its casing is the plan's default window's: 3.5 in wide.
    EXPECT_NEAR(trim.minX, 30.0 - 3.5, 1e-9);
    EXPECT_NEAR(trim.maxX, 90.0 + 3.5, 1e-9);
    for (const auto& face : model->getFaces()) {
        EXPECT_EQ(face->mPartIndex, 1) << "the unit stands second in the wall's list";
    }
    unit.setWall(nullptr);
}

// Into a unit, a door 30 in wide from the floor to 80 in and a window 36 in
// wide from 36 to 72 in, at their places along the wall.
namespace {
void addDoorAndShortWindow(mullOpening& unit, Document* document, double doorAt, double windowAt)
{
    auto front = std::make_unique<door>(document);
    front->setPositionAlong(doorAt);
    front->setWidth(30.0);
    front->setBottomHeight(0);
    front->setTopHeight(80 * 16);
    unit.addPart(std::move(front));
    auto window = std::make_unique<nwindow>(document);
    window->setPositionAlong(windowAt);
    window->setWidth(36.0);
    window->setBottomHeight(36 * 16);
    window->setTopHeight(72 * 16);
    ownSashSizes(*window);
    unit.addPart(std::move(window));
}

// The unit's heights taken from its members, the unit placed in the wall
// and its faces built for both sides.
std::unique_ptr<plan3D> placedUnitFaces(WallFixture& f, mullOpening& unit, double at, double width)
{
    unit.updateEdges();
    f.place(unit, at, width);
    auto model = f.model();
    model->addOpeningFaces(unit, 2, 0);
    return model;
}
} // namespace

// Between a door and a window of a unit a mullion stands in the wall's
// hole over the heights both share, from face to face of the wall less the
// unit's mullion offset on each face; members that touch have none.
TEST(OpeningFaces, AMulledUnitFillsTheGapBetweenNeighboursWithAMullion)
{
    UnitSystemGuard units(false);
    struct Case {
        double windowAt;
        int16_t offset;
        int boxes;
        double front;
        double back;
        bool raised;
    };
    // The wall's side-0 face is y = 3, its side-1 face y = -3; offsets in
    // sixteenths. On a floor raised 120 in the mullion stands as high up as
    // the members do.
    const Case cases[] = {{65.0, 0, 1, 3.0, -3.0, false},
                          {65.0, 8, 1, 2.5, -2.5, false},
                          {65.0, 0, 1, 3.0, -3.0, true},
                          {63.0, 0, 0, 0, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.windowAt);
        SCOPED_TRACE(c.offset);
        SCOPED_TRACE(c.raised);
        WallFixture f;
        room inside;
        if (c.raised) {
            f.floor->resetRoomParams();
            f.floor->getRoomParam()->setFloorElevation(120 * 16);
            f.floor->getRoomParam()->setCeilingHeight(96 * 16);
            auto start = std::make_shared<WallVertex>(Location2(0, 0));
            auto end = std::make_shared<WallVertex>(Location2(120, 0));
            f.wall->getVertices() = {start, end};
            inside.setFloorAndCeiling(0.0, 96.0);
            inside.addWallSide(f.wall, 1, end.get(), start.get());
            ASSERT_TRUE(inside.linkWallSides());
        }
        mullOpening unit(f.document.get());
        addDoorAndShortWindow(unit, f.document.get(), 30.0, c.windowAt);
        unit.setMullionSize(0, c.offset);
        unit.setMullionSize(1, c.offset);
        unit.updateEdges();
        f.place(unit, 49.0, 68.0);
        auto model = f.model();
        model->addOpeningFaces(unit, 2, 0);
        Extent mullion;
        for (const auto& face : model->getFaces()) {
            if (face != nullptr && int32_t(face->mKind) == opening3d::kCodeFrame && face->getOwner() == &unit) {
                ++mullion.count;
                for (const Location3& p : face->getVertices()) {
                    mullion.add(p);
                }
            }
        }
        ASSERT_EQ(mullion.count, 6 * c.boxes);
        if (c.boxes == 0) {
            f.takeOut(unit);
            continue;
        }
        EXPECT_NEAR(mullion.minX, 45.0, 1e-9);
        EXPECT_NEAR(mullion.maxX, 47.0, 1e-9);
        const double lift = c.raised ? 120.0 : 0.0;
        EXPECT_NEAR(mullion.minZ, 36.0 + lift, 1e-9);
        EXPECT_NEAR(mullion.maxZ, 72.0 + lift, 1e-9);
        EXPECT_NEAR(mullion.maxY, c.front, 1e-9);
        EXPECT_NEAR(mullion.minY, c.back, 1e-9);
        f.takeOut(unit);
    }
}

// A unit of a door and a shorter window beside it is cased round the two:
// over the window the casing lies at the window's head, not on the wall
// that stands above it, and the window's outer jamb is cased down to its
// sill only. Seen from either side, the window on either hand.
TEST(OpeningFaces, AMulledUnitsCasingFollowsItsShorterMembersHeadAndJamb)
{
    UnitSystemGuard units(false);
    struct Case {
        double doorAt;
        double windowAt;
        // Strictly inside the window, and beyond its outer jamb.
        double insideFrom, insideTo;
        double outerFrom, outerTo;
        // Under the window, beside the door's jamb that faces it: the
        // door's casing, not the wall, down to the floor.
        double legAt;
    };
    const Case cases[] = {{30.0, 65.0, 50.0, 80.0, 83.5, 86.0, 48.0}, {68.0, 33.0, 18.0, 48.0, 12.0, 14.5, 50.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.windowAt);
        WallFixture f;
        mullOpening unit(f.document.get());
        addDoorAndShortWindow(unit, f.document.get(), c.doorAt, c.windowAt);
        auto model = placedUnitFaces(f, unit, 49.0, 68.0);
        for (const int32_t code : {opening3d::kCodeExteriorTrim, opening3d::kCodeInteriorTrim}) {
            SCOPED_TRACE(code);
            // The highest and lowest trim over the window's span, and the
            // lowest beyond its outer jamb.
            double insideTop = -1e300;
            double outerBottom = 1e300;
            int32_t inside = 0;
            int32_t outer = 0;
            int32_t leg = 0;
            double lowest = 1e300;
            for (const Extent& e : faceExtentsOf(*model, &unit, code)) {
                if (e.maxX > c.insideFrom && e.minX < c.insideTo) {
                    ++inside;
                    insideTop = std::max(insideTop, e.maxZ);
                }
                if (e.maxX > c.outerFrom && e.minX < c.outerTo) {
                    ++outer;
                    outerBottom = std::min(outerBottom, e.minZ);
                }
                lowest = std::min(lowest, e.minZ);
                if (e.minX < c.legAt && c.legAt < e.maxX && e.minZ < 10.0 && 10.0 < e.maxZ) {
                    ++leg;
                }
            }
            EXPECT_GT(leg, 0);
            // Nothing runs along the floor under the door.
            EXPECT_NEAR(lowest, 0.0, 1e-6);
            ASSERT_GT(inside, 0);
            ASSERT_GT(outer, 0);
            // The plan's default window casing is 3.5 in wide.
            EXPECT_NEAR(insideTop, 72.0 + 3.5, 1e-6);
            EXPECT_NEAR(outerBottom, 36.0 - 3.5, 1e-6);
        }
        f.takeOut(unit);
    }
}

// With a lintel, a unit of a door and a shorter window has the lintel over
// the heads only: the window's outer jamb and its bottom keep their casing,
// which is wider here than the lintel.
TEST(OpeningFaces, ALintelOverAMulledUnitSpansTheHeadsAndLeavesTheWindowItsCasing)
{
    UnitSystemGuard units(false);
    struct Case {
        double doorAt;
        double windowAt;
        // The window's outer jamb and which way it faces, and a stretch
        // under the window.
        double jamb;
        double out;
        double underFrom, underTo;
        // A stretch over the door.
        double doorFrom, doorTo;
    };
    const Case cases[] = {{30.0, 65.0, 83.0, 1.0, 50.0, 80.0, 20.0, 40.0},
                          {68.0, 33.0, 15.0, -1.0, 18.0, 48.0, 58.0, 78.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.windowAt);
        WallFixture f;
        mullOpening unit(f.document.get());
        addDoorAndShortWindow(unit, f.document.get(), c.doorAt, c.windowAt);
        // Casings 3.5 in, lintels 3 in, on both sides.
        for (int n = 0; n < opening::kTrimSizeCount; ++n) {
            unit.setTrimSize(n, n < 2 ? 56 : n < 4 ? 48 : 0);
        }
        unit.setStateFlags(0x100000 | 0x080000, true);
        auto model = placedUnitFaces(f, unit, 49.0, 68.0);
        for (const int32_t code : {opening3d::kCodeExteriorTrim, opening3d::kCodeInteriorTrim}) {
            SCOPED_TRACE(code);
            // How far out the trim reaches beside the window's outer jamb,
            // and how low under the window (36 to 72 high).
            double outerJamb = -1e300;
            double underWindow = 1e300;
            double overDoor = -1e300;
            for (const Extent& e : faceExtentsOf(*model, &unit, code)) {
                if (e.maxX > c.doorFrom && e.minX < c.doorTo) {
                    overDoor = std::max(overDoor, e.maxZ);
                }
                const bool beyond = c.out > 0.0 ? e.minX > c.jamb - 0.1 : e.maxX < c.jamb + 0.1;
                if (beyond && e.maxZ > 40.0 && e.minZ < 68.0) {
                    outerJamb = std::max(outerJamb, c.out > 0.0 ? e.maxX - c.jamb : c.jamb - e.minX);
                }
                if (e.maxX > c.underFrom && e.minX < c.underTo) {
                    underWindow = std::min(underWindow, e.minZ);
                }
            }
            // The lintel, 3 in high, over the door's head.
            EXPECT_NEAR(overDoor, 80.0 + 3.0, 1e-6);
            EXPECT_NEAR(outerJamb, 3.5, 1e-6);
            EXPECT_NEAR(underWindow, 36.0 - 3.5, 1e-6);
        }
        f.takeOut(unit);
    }
}

// A stack of two windows of unlike widths is cased round the two: beside a
// narrower upper window the casing lies at the lower one's head, beside a
// narrower lower one under the upper one's bottom, not on the wall that
// stands beside the narrower one.
TEST(OpeningFaces, AStackedUnitsCasingStepsInBesideItsNarrowerMember)
{
    UnitSystemGuard units(false);
    struct Case {
        double lowerWidth;
        double upperWidth;
        // Whether the step is checked from above (the highest trim beside
        // the narrower member) or from below (the lowest), and where.
        bool fromAbove;
        double expected;
    };
    // The wider window spans 36 to 84, the narrower 45 to 75 with its
    // casing out to 41.5 and 78.5; the lower one stands from 24 to 60, the
    // upper one from 62 to 74; casings are 3.5 in wide.
    const Case cases[] = {{48.0, 30.0, true, 60.0 + 3.5}, {30.0, 48.0, false, 62.0 - 3.5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lowerWidth);
        WallFixture f;
        mullOpening unit(f.document.get());
        unit.setUnitFlags(unit.getUnitFlags() | mullOpening::kStacked);
        struct Member {
            double width;
            int32_t bottom;
            int32_t top;
        };
        for (const Member m : {Member{c.lowerWidth, 24, 60}, Member{c.upperWidth, 62, 74}}) {
            auto window = std::make_unique<nwindow>(f.document.get());
            window->setPositionAlong(60.0);
            window->setWidth(m.width);
            window->setBottomHeight(m.bottom * 16);
            window->setTopHeight(m.top * 16);
            ownSashSizes(*window);
            unit.addPart(std::move(window));
        }
        auto model = placedUnitFaces(f, unit, 60.0, 48.0);
        for (const int32_t code : {opening3d::kCodeExteriorTrim, opening3d::kCodeInteriorTrim}) {
            SCOPED_TRACE(code);
            double overall = -1e300;
            std::array<double, 2> beside{c.fromAbove ? -1e300 : 1e300, c.fromAbove ? -1e300 : 1e300};
            for (const Extent& e : faceExtentsOf(*model, &unit, code)) {
                overall = std::max(overall, e.maxZ);
                const std::array<bool, 2> over{e.maxX > 37.0 && e.minX < 41.0, e.maxX > 79.0 && e.minX < 83.0};
                for (size_t k = 0; k < 2; ++k) {
                    if (over[k]) {
                        beside[k] = c.fromAbove ? std::max(beside[k], e.maxZ) : std::min(beside[k], e.minZ);
                    }
                }
            }
            EXPECT_NEAR(overall, 74.0 + 3.5, 1e-6);
            EXPECT_NEAR(beside[0], c.expected, 1e-6);
            EXPECT_NEAR(beside[1], c.expected, 1e-6);
        }
        f.takeOut(unit);
    }
}

// A unit holding a door and, beside it, a stack of a window under a
// narrower one is cased round all three: beside the narrower window the
// casing lies at the head of the window under it on both hands.
TEST(OpeningFaces, AUnitInsideAUnitIsCasedRoundItsOwnMembers)
{
    UnitSystemGuard units(false);
    WallFixture f;
    mullOpening unit(f.document.get());
    auto front = std::make_unique<door>(f.document.get());
    front->setPositionAlong(30.0);
    front->setWidth(30.0);
    front->setBottomHeight(0);
    front->setTopHeight(80 * 16);
    unit.addPart(std::move(front));
    auto stack = std::make_unique<mullOpening>(f.document.get());
    stack->setUnitFlags(stack->getUnitFlags() | mullOpening::kStacked);
    stack->setPositionAlong(66.0);
    stack->setWidth(38.0);
    struct Member {
        double width;
        int32_t bottom;
        int32_t top;
    };
    for (const Member m : {Member{38.0, 36, 60}, Member{20.0, 62, 72}}) {
        auto window = std::make_unique<nwindow>(f.document.get());
        window->setPositionAlong(66.0);
        window->setWidth(m.width);
        window->setBottomHeight(m.bottom * 16);
        window->setTopHeight(m.top * 16);
        ownSashSizes(*window);
        stack->addPart(std::move(window));
    }
    unit.addPart(std::move(stack));
    auto model = placedUnitFaces(f, unit, 50.0, 70.0);
    for (const int32_t code : {opening3d::kCodeExteriorTrim, opening3d::kCodeInteriorTrim}) {
        SCOPED_TRACE(code);
        // The door spans 15 to 45, the lower window 47 to 85 and the
        // narrower one 56 to 76, its casing out to 52.5 and 79.5.
        double overall = -1e300;
        std::array<double, 2> beside{-1e300, -1e300};
        for (const Extent& e : faceExtentsOf(*model, &unit, code)) {
            overall = std::max(overall, e.maxZ);
            if (e.maxX > 49.0 && e.minX < 52.0) {
                beside[0] = std::max(beside[0], e.maxZ);
            }
            if (e.maxX > 80.0 && e.minX < 84.0) {
                beside[1] = std::max(beside[1], e.maxZ);
            }
        }
        EXPECT_NEAR(overall, 80.0 + 3.5, 1e-6);
        EXPECT_NEAR(beside[0], 60.0 + 3.5, 1e-6);
        EXPECT_NEAR(beside[1], 60.0 + 3.5, 1e-6);
    }
    f.takeOut(unit);
}

TEST(GeneratedLites, BarsAreSpreadEvenlyOverThePaneByItsCountsAndPattern)
{
    UnitSystemGuard units(false);
    WallFixture f;
    // A pane in the plane y = 0 from x 0 to 24 and z 0 up to its height.
    const opening3d::LocalFrame frame;
    struct Case {
        const char* what;
        double height;
        int16_t across;
        int16_t down;
        int16_t pattern;
        int bars;
        std::vector<double> verticalStarts;
    };
    const Case cases[] = {
        {"three vertical bars of 1 in over 24 in", 30.0, 3, 0, 0, 3, {5.25, 11.5, 17.75}},
        {"a grid of two by two", 30.0, 2, 2, 0, 4, {}},
        {"a straight part of 5 in takes no horizontal bars", 5.0, 0, 2, 0, 0, {}},
        {"edge bars only: the first and last of 4 and of 3", 30.0, 4, 3, 2, 4, {}},
        {"one bar near the top, the vertical ones above it", 30.0, 2, 3, 3, 3, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        opening3d::GlassPane pane;
        pane.setRectangle(frame, opening3d::Rect{0.0, 24.0, 0.0, c.height}, 0.0);
        pane.across = c.across;
        pane.down = c.down;
        pane.pattern = c.pattern;
        pane.muntinWidth = 16;
        pane.interiorCode = 'k';
        auto model = f.model();
        EXPECT_EQ(opening3d::addGeneratedLites(*model, pane), c.bars);
        // Each bar is two faces, one each way, half an inch off the glass:
        // the exterior one toward the side the pane is built from (-y).
        EXPECT_EQ(facesOfCode(*model, ')').count, c.bars);
        EXPECT_EQ(facesOfCode(*model, 'k').count, c.bars);
        if (c.bars > 0) {
            const Extent outside = facesOfCode(*model, ')');
            const Extent inside = facesOfCode(*model, 'k');
            EXPECT_NEAR(outside.minY, -0.5, 1e-9);
            EXPECT_NEAR(outside.maxY, -0.5, 1e-9);
            EXPECT_NEAR(inside.minY, 0.5, 1e-9);
            EXPECT_NEAR(inside.maxY, 0.5, 1e-9);
        }
        if (!c.verticalStarts.empty()) {
            std::vector<double> starts;
            for (const auto& face : model->getFaces()) {
                if (int32_t(face->mKind) != ')') {
                    continue;
                }
                double least = 1e300;
                double most = -1e300;
                for (const Location3& p : face->getVertices()) {
                    least = std::min(least, p.x);
                    most = std::max(most, p.x);
                }
                EXPECT_NEAR(most - least, 1.0, 1e-9);
                starts.push_back(least);
            }
            std::sort(starts.begin(), starts.end());
            ASSERT_EQ(starts.size(), c.verticalStarts.size());
            for (size_t i = 0; i < starts.size(); ++i) {
                EXPECT_NEAR(starts[i], c.verticalStarts[i], 1e-9) << i;
            }
        }
    }
    // In a window: lites 3 across in its one pane give two bars.
    nwindow window(f.document.get());
    f.place(window, 60.0, 36.0);
    ownSashSizes(window);
    window.setWindowType(4);
    window.setMuntinWidth(16);
    auto plain = f.model();
    window.build3DFaces(plain.get(), 0);
    window.setLitesAcross(3);
    auto divided = f.model();
    window.build3DFaces(divided.get(), 0);
    EXPECT_EQ(facesOfCode(*divided, ')').count - facesOfCode(*plain, ')').count, 2);
    EXPECT_EQ(facesOfCode(*divided, 'k').count - facesOfCode(*plain, 'k').count, 2);
    // Without the pane's lites flag, none.
    window.setLiteSettings(window.getLiteSettings() & ~3u);
    auto unflagged = f.model();
    window.build3DFaces(unflagged.get(), 0);
    EXPECT_EQ(facesOfCode(*unflagged, ')').count, facesOfCode(*plain, ')').count);
}

} // namespace

namespace {

// An arched pane in the plane y = 0, 24 wide from x = 0: straight sides
// `straight` high under an arch rising `rise` over them, the arch cut into
// `pieces` straight edges; from the bottom of its left side round.
opening3d::GlassPane archedPane(double straight, double rise, int pieces)
{
    opening3d::ShapedPlacement place;
    std::vector<Location2> outline{Location2(0.0, 0.0), Location2(0.0, straight)};
    const double c = 12.0;
    const double radius = (c * c + rise * rise) / (2.0 * rise);
    const double centreZ = straight + rise - radius;
    const double start = std::atan2(straight - centreZ, -c);
    const double end = std::atan2(straight - centreZ, c);
    for (int k = 1; k < pieces; ++k) {
        const double angle = start + (end - start) * k / pieces;
        outline.emplace_back(c + radius * std::cos(angle), centreZ + radius * std::sin(angle));
    }
    outline.emplace_back(24.0, straight);
    outline.emplace_back(24.0, 0.0);
    opening3d::GlassPane pane;
    EXPECT_TRUE(pane.setShape(place, outline, 0.0));
    pane.muntinWidth = 16;
    pane.interiorCode = 'k';
    return pane;
}

// The middle of a face's points.
Location3 middleOf(const Face& face)
{
    Location3 sum(0.0, 0.0, 0.0);
    for (const Location3& p : face.getVertices()) {
        sum = Location3(sum.x + p.x, sum.y + p.y, sum.z + p.z);
    }
    const double n = double(face.getVertices().size());
    return Location3(sum.x / n, sum.y / n, sum.z / n);
}

// The unit direction (along x, up z) of a bar's longest edge, pointing
// up.
std::pair<double, double> upwardLongestEdge(const Face& face)
{
    const std::vector<Location3>& points = face.getVertices();
    double dx = 0.0;
    double dz = 0.0;
    double longest = 0.0;
    for (size_t i = 0; i < points.size(); ++i) {
        const Location3& p = points[i];
        const Location3& q = points[(i + 1) % points.size()];
        const double length = std::hypot(q.x - p.x, q.z - p.z);
        if (length > longest) {
            longest = length;
            dx = (q.x - p.x) / length;
            dz = (q.z - p.z) / length;
        }
    }
    return dz < 0.0 ? std::pair(-dx, -dz) : std::pair(dx, dz);
}

// A window 36 wide at 60 along the wall, from 36 to 84 high, of the arch
// and type, its glass 2 inside its sash, with both lites flags, muntins 1
// wide and the count of rays.
void placeArchedWindow(WallFixture& f, nwindow& window, uint8_t archType, int16_t archHeight, uint8_t windowType,
                       int16_t rays)
{
    f.place(window, 60.0, 36.0);
    ownSashSizes(window);
    window.setBottomHeight(36 * 16);
    window.setTopHeight(84 * 16);
    window.setArchType(archType);
    window.setArchHeight(archHeight);
    window.setWindowType(windowType);
    window.setLiteSettings(3);
    window.setMuntinWidth(16);
    window.setRayMullionCount(rays);
}

// The spring line of such a window's glass as built (its arc in facets):
// the highest point of its sides, 16 off its middle.
double glassSpringOf(plan3D& model)
{
    double spring = -1e300;
    for (const auto& face : model.getFaces()) {
        if (int32_t(face->mKind) != 'n') {
            continue;
        }
        for (const Location3& p : face->getVertices()) {
            if (std::fabs(std::fabs(p.x - 60.0) - 16.0) < 1e-6) {
                spring = std::max(spring, p.z);
            }
        }
    }
    return spring;
}

// The rays of an arched pane (as archedPane makes it) in a fresh model,
// their count checked.
std::unique_ptr<plan3D> raysOf(const WallFixture& f, double rise, int pieces, int16_t mode, int16_t rays)
{
    opening3d::GlassPane pane = archedPane(24.0, rise, pieces);
    pane.archMode = mode;
    pane.rays = rays;
    auto model = f.model();
    EXPECT_EQ(opening3d::addArchLites(*model, pane), rays);
    return model;
}

} // namespace

TEST(GeneratedLites, ARoundArchsRaysSpreadEvenlyFromItsFirstSpringPoint)
{
    UnitSystemGuard units(false);
    WallFixture f;
    // Two feet of straight sides under a half-round arch (rise 12 over 24).
    const auto model = raysOf(f, 12.0, 48, 2, 3);
    // Each ray runs from the middle of the spring line (12, 24) out: its
    // middle lies 45, 90 and 135 degrees round from the direction of the
    // first spring point, and it ends at the arch.
    std::vector<double> turns;
    for (const auto& face : model->getFaces()) {
        if (int32_t(face->mKind) != ')') {
            continue;
        }
        const Location3 middle = middleOf(*face);
        const double angle = std::atan2(middle.z - 24.0, middle.x - 12.0) * 180.0 / std::acos(-1.0);
        turns.push_back(180.0 - angle);
        double farthest = 0.0;
        for (const Location3& p : face->getVertices()) {
            farthest = std::max(farthest, std::hypot(p.x - 12.0, p.z - 24.0));
            EXPECT_LE(std::hypot(p.x - 12.0, p.z - 24.0), 12.0 + 1e-6) << "a ray passes the arch";
        }
        EXPECT_GT(farthest, 11.9) << "a ray stops short of the arch";
    }
    std::sort(turns.begin(), turns.end());
    ASSERT_EQ(turns.size(), 3u);
    EXPECT_NEAR(turns[0], 45.0, 0.5);
    EXPECT_NEAR(turns[1], 90.0, 0.5);
    EXPECT_NEAR(turns[2], 135.0, 0.5);
    EXPECT_EQ(facesOfCode(*model, 'k').count, 3);
}

TEST(GeneratedLites, ASegmentalArchsRaysMeetItsArchEvenlyRoundItsCentre)
{
    UnitSystemGuard units(false);
    WallFixture f;
    // Half chord 12, rise 4: the centre (144 + 16) / 8 = 20 under the top.
    const auto model = raysOf(f, 4.0, 64, 1, 4);
    const double pi = std::acos(-1.0);
    const double centreZ = 28.0 - (12.0 * 12.0 + 4.0 * 4.0) / (2.0 * 4.0);
    // The arch's span about its centre, four times the angle of its rise
    // over its half chord, cut into five equal turns by the four rays.
    const double span = 4.0 * std::atan2(4.0, 12.0);
    const double first = std::atan2(24.0 - centreZ, -12.0);
    std::vector<double> turns;
    for (const auto& face : model->getFaces()) {
        if (int32_t(face->mKind) != ')') {
            continue;
        }
        // The bar's longest edge runs along it: its middle line, from the
        // middle of the spring line (12, 24), meets the arch's circle there.
        const std::vector<Location3>& points = face->getVertices();
        ASSERT_GE(points.size(), 3u);
        const auto [dx, dz] = upwardLongestEdge(*face);
        // 12 + s dx, 24 + s dz on the circle of 20 round (12, centreZ).
        const double b = 2.0 * dz * (24.0 - centreZ);
        const double c = (24.0 - centreZ) * (24.0 - centreZ) - 400.0;
        const double along = (-b + std::sqrt(b * b - 4.0 * c)) / 2.0;
        const double x = 12.0 + along * dx;
        const double z = 24.0 + along * dz;
        // The bar reaches the arch there.
        double farthest = 0.0;
        for (const Location3& p : points) {
            farthest = std::max(farthest, std::hypot(p.x - 12.0, p.z - 24.0));
        }
        EXPECT_GT(farthest, along - 0.01) << "a ray stops short of the arch";
        turns.push_back((first - std::atan2(z - centreZ, x - 12.0)) * 180.0 / pi);
    }
    std::sort(turns.begin(), turns.end());
    ASSERT_EQ(turns.size(), 4u);
    for (size_t k = 0; k < turns.size(); ++k) {
        EXPECT_NEAR(turns[k], double(k + 1) * span / 5.0 * 180.0 / pi, 0.2) << k;
    }
}

// Under a round arch with the ray flag, rings about the middle of the
// spring line carry the vertical bars on round the arch: a space and a bar
// apart, the first half a step out for an even count of bars and a whole
// step for an odd one, each a chain of pieces over the half turn (as many
// as the rays leave spaces, twice that when a piece would turn more than
// 22.5 degrees), their joints not drawn; the rays start outside the first
// ring. The vertical bars stop at the spring line either way.
TEST(GeneratedLites, ARoundArchsRingsCarryItsVerticalBarsOnRoundTheArch)
{
    UnitSystemGuard units(false);
    WallFixture f;
    // A pane 24 wide, two feet of straight sides under a half-round arch:
    // the spring line's middle at (12, 24).
    struct Case {
        int16_t across;
        int16_t rays;
        int16_t rayFlag;
        std::vector<double> rings;
        int piecesPerRing;
        int uprightBars;
    };
    // Vertical bars 1 wide over 24 leave spaces of (24 - n) / (n + 1).
    const Case cases[] = {
        {2, 3, 1, {(1.0 + 22.0 / 3.0) / 2.0}, 8, 2},
        {3, 3, 1, {1.0 + 21.0 / 4.0}, 8, 3},
        {4, 7, 1, {2.5, 7.5}, 8, 4},
        {2, 1, 1, {(1.0 + 22.0 / 3.0) / 2.0}, 4, 2},
        {2, 3, 0, {}, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.across << " bars across, " << c.rays << " rays, flag " << c.rayFlag);
        opening3d::GlassPane pane = archedPane(24.0, 12.0, 48);
        pane.archMode = 2;
        pane.rays = c.rays;
        pane.rayFlag = c.rayFlag;
        pane.across = c.across;
        auto model = f.model();
        opening3d::addGeneratedLites(*model, pane);
        std::map<size_t, int> pieces;
        std::vector<double> uprights;
        int rays = 0;
        int level = 0;
        for (const auto& face : model->getFaces()) {
            if (int32_t(face->mKind) != ')') {
                continue;
            }
            const std::vector<Location3>& points = face->getVertices();
            double x0 = 1e300;
            double x1 = -1e300;
            double z0 = 1e300;
            double z1 = -1e300;
            double near = 1e300;
            double far = 0.0;
            for (const Location3& p : points) {
                x0 = std::min(x0, p.x);
                x1 = std::max(x1, p.x);
                z0 = std::min(z0, p.z);
                z1 = std::max(z1, p.z);
                near = std::min(near, std::hypot(p.x - 12.0, p.z - 24.0));
                far = std::max(far, std::hypot(p.x - 12.0, p.z - 24.0));
            }
            if (z1 - z0 < 1.0 + 1e-6 && x1 - x0 > 2.0) {
                ++level;
                continue;
            }
            if (x1 - x0 < 1.0 + 1e-6 && z0 < 24.0 - 1e-6) {
                // An upright bar ends at the spring line, where its ring
                // goes on.
                EXPECT_NEAR(z1, 24.0, 1e-6);
                uprights.push_back(std::fabs((x0 + x1) / 2.0 - 12.0));
                continue;
            }
            bool onRing = false;
            for (size_t k = 0; k < c.rings.size(); ++k) {
                if (near > c.rings[k] - 0.5 - 1e-6 && far < c.rings[k] + 0.5 + 1e-6) {
                    onRing = true;
                    ++pieces[k];
                    EXPECT_GE(z0, 24.0 - 1e-6) << "a ring piece below the spring line";
                    // Its arcs drawn, the joints between pieces (and the
                    // ends, standing on the straight sides) not.
                    int drawn = 0;
                    for (int32_t e = 0; e < int32_t(points.size()); ++e) {
                        drawn += face->isEdgeDrawn(e) ? 1 : 0;
                    }
                    EXPECT_EQ(drawn, 2);
                }
            }
            if (!onRing) {
                ++rays;
                // A ray starts across its line half its width outside the
                // first ring (at the middle of the spring line without
                // rings) and runs to the arch.
                const double start = c.rings.empty() ? 0.0 : c.rings.front() + 0.5;
                EXPECT_NEAR(near, std::hypot(start, 0.5), 1e-6);
                EXPECT_GT(far, 11.9);
            }
        }
        EXPECT_EQ(level, 1) << "the bar along the spring line";
        EXPECT_EQ(rays, c.rays);
        EXPECT_EQ(int(uprights.size()), c.uprightBars);
        for (size_t k = 0; k < c.rings.size(); ++k) {
            EXPECT_EQ(pieces[k], c.piecesPerRing) << "ring " << k;
        }
        EXPECT_EQ(pieces.size(), c.rings.size());
        // Each ring stands where upright bars stand, as far off the middle.
        for (const double ring : c.rings) {
            EXPECT_EQ(std::count_if(uprights.begin(), uprights.end(),
                                    [ring](double off) { return std::fabs(off - ring) < 1e-6; }),
                      2)
                << "ring " << ring;
        }
    }
}

TEST(GeneratedLites, AnArchedWindowsBarsAreCutToItsArch)
{
    UnitSystemGuard units(false);
    WallFixture f;
    nwindow window(f.document.get());
    f.place(window, 60.0, 36.0);
    ownSashSizes(window);
    window.setBottomHeight(36 * 16);
    window.setTopHeight(84 * 16);
    window.setArchType(1);
    window.setArchHeight(int16_t(0x8000));
    window.setWindowType(4);
    // Both lites flags, four lites across and three up: three vertical
    // bars and two horizontal ones.
    window.setLiteSettings(3);
    window.setLitesAcross(4);
    window.setLitesVertical(3);
    window.setMuntinWidth(16);
    auto model = f.model();
    EXPECT_EQ(window.build3DFaces(model.get(), 0), 1);
    // The bars: faces half an inch either side of the glass (at y = 1.25),
    // three vertical and two horizontal ones, each a face each way, all
    // inside the glass under the arch (18 round (60, 66), less the sash's
    // 2).
    int bars = 0;
    for (const auto& face : model->getFaces()) {
        const std::vector<Location3>& points = face->getVertices();
        const bool off = std::all_of(points.begin(), points.end(), [](const Location3& p) {
            return std::fabs(p.y - 0.75) < 1e-9 || std::fabs(p.y - 1.75) < 1e-9;
        });
        if (!off || (int32_t(face->mKind) != ')' && int32_t(face->mKind) != 'k')) {
            continue;
        }
        ++bars;
        for (const Location3& p : points) {
            EXPECT_LE(std::fabs(p.x - 60.0), 16.0 + 1e-6);
            EXPECT_GE(p.z, 38.0 - 1e-6);
            if (p.z > 66.0) {
                EXPECT_LE(std::hypot(p.x - 60.0, p.z - 66.0), 16.0 + 0.05) << p.x << ", " << p.z;
            }
        }
    }
    EXPECT_EQ(bars, 2 * 5);
}

// A window that keeps a count of rays gives the pane under its arch bars
// fanning out from the middle of its spring line to the arch: over a half
// turn under a round arch, over the arch's own span about its centre under
// an arch of a given height; a bar along the spring line closes the fan
// off from the straight part below. A rectangular pane under a meeting
// rail, a double casement and an arch of another shape take no rays.
TEST(GeneratedLites, AnArchedWindowsRaysFanOutFromTheMiddleOfItsSpringLineToItsArch)
{
    UnitSystemGuard units(false);
    WallFixture f;
    const double pi = std::acos(-1.0);
    struct Case {
        const char* what;
        uint8_t windowType;
        uint8_t archType;
        int16_t archHeight;
        int16_t rays;
        int expectedRays;
        int expectedLevelBars;
        // Whether the rays share a half turn about the middle of the spring
        // line (else the arch's span about its centre).
        bool halfTurn;
        // Whether their directions are checked.
        bool directions;
        // The circle of the glass's arch: a round arch's 16 round (60,
        // 66), a segmental arch 6 high over 36 has its centre 30 under its
        // top and its glass 28 round that.
        double arcCentreZ;
        double arcRadius;
    };
    const Case cases[] = {
        {"round, fixed glass", 4, 1, int16_t(0x8000), 3, 3, 1, true, true, 66.0, 16.0},
        {"segmental, fixed glass", 4, 2, 6 * 16, 4, 4, 1, false, true, 54.0, 28.0},
        {"round, double hung: the upper pane only", 7, 1, int16_t(0x8000), 3, 3, 0, true, false, 66.0, 16.0},
        {"round without a count", 4, 1, int16_t(0x8000), 0, 0, 0, true, false, 66.0, 16.0},
        {"round, double casement", 11, 1, int16_t(0x8000), 3, 0, 0, true, false, 66.0, 16.0},
        {"octagonal", 4, 9, 6 * 16, 3, 0, 0, true, false, 0.0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // One lite each way: no grid bars of their own.
        nwindow window(f.document.get());
        placeArchedWindow(f, window, c.archType, c.archHeight, c.windowType, c.rays);
        auto model = f.model();
        EXPECT_GT(window.build3DFaces(model.get(), 0), 0);
        // The arch's glass as built, its arc in facets: its spring line
        // where its sides (16 off the middle) end, its top, and the centre
        // of a segmental arch of that half chord and rise.
        const double spring = glassSpringOf(*model);
        double top = -1e300;
        std::set<double> glassPlanes;
        for (const auto& face : model->getFaces()) {
            if (int32_t(face->mKind) != 'n') {
                continue;
            }
            glassPlanes.insert(face->getVertices().front().y);
            for (const Location3& p : face->getVertices()) {
                top = std::max(top, p.z);
            }
        }
        const double rise = top - spring;
        const double radius = c.halfTurn ? 16.0 : (16.0 * 16.0 + rise * rise) / (2.0 * rise);
        const double centreZ = c.halfTurn ? spring : top - radius;
        // The bars' outer faces, half an inch off the glass of any pane.
        std::vector<const Face*> rays;
        int levelBars = 0;
        for (const auto& face : model->getFaces()) {
            const std::vector<Location3>& points = face->getVertices();
            const bool off = std::any_of(glassPlanes.begin(), glassPlanes.end(), [&](double glass) {
                return std::all_of(points.begin(), points.end(), [glass](const Location3& p) {
                    return std::fabs(std::fabs(p.y - glass) - 0.5) < 1e-9;
                });
            });
            if (!off || int32_t(face->mKind) != ')') {
                continue;
            }
            double low = 1e300;
            double high = -1e300;
            for (const Location3& p : points) {
                low = std::min(low, p.z);
                high = std::max(high, p.z);
            }
            if (high - low < 1.0 + 1e-6) {
                ++levelBars;
                // The bar under the fan lies along the spring line.
                EXPECT_NEAR(high, spring, 1e-6);
            } else {
                rays.push_back(face.get());
            }
        }
        EXPECT_EQ(levelBars, c.expectedLevelBars);
        EXPECT_EQ(int(rays.size()), c.expectedRays);
        std::vector<double> directions;
        for (const Face* ray : rays) {
            // Each ray starts at the middle of the spring line (its end
            // there half its width either side) and reaches the arch's
            // glass, staying inside it.
            double nearest = 1e300;
            double farthest = 0.0;
            for (const Location3& p : ray->getVertices()) {
                nearest = std::min(nearest, std::hypot(p.x - 60.0, p.z - spring));
                const double fromCentre = std::hypot(p.x - 60.0, p.z - c.arcCentreZ);
                farthest = std::max(farthest, fromCentre);
                EXPECT_LE(fromCentre, c.arcRadius + 1e-6) << "a ray passes the arch at " << p.x << ", " << p.z;
            }
            EXPECT_NEAR(nearest, 0.5, 1e-6) << "a ray does not start at the middle of the spring line";
            EXPECT_GT(farthest, c.arcRadius - 0.1) << "a ray stops short of the arch";
            const auto [dx, dz] = upwardLongestEdge(*ray);
            directions.push_back(std::atan2(dz, dx));
        }
        // The rays run to where turns of span / (n + 1) about the arch's
        // centre from a spring point meet the glass's arch.
        if (c.directions && int(directions.size()) == c.rays) {
            const double first = std::atan2(spring - centreZ, 16.0);
            const double span = c.halfTurn ? pi : pi - 2.0 * first;
            std::vector<double> expected;
            for (int k = 1; k <= c.rays; ++k) {
                const double turned = first + k * span / (c.rays + 1);
                expected.push_back(
                    std::atan2(centreZ + radius * std::sin(turned) - spring, radius * std::cos(turned)));
            }
            std::sort(directions.begin(), directions.end());
            std::sort(expected.begin(), expected.end());
            for (size_t k = 0; k < expected.size(); ++k) {
                EXPECT_NEAR(directions[k] * 180.0 / pi, expected[k] * 180.0 / pi, 0.2) << k;
            }
        }
        f.takeOut(window);
    }
}

// A window's ray flag gives the pane under its round arch rings that carry
// its vertical bars on round the arch; an arch of a given height takes
// none.
TEST(GeneratedLites, AWindowsRayFlagGivesItsRoundArchRings)
{
    UnitSystemGuard units(false);
    WallFixture f;
    const struct {
        uint8_t archType;
        int16_t archHeight;
        bool rayFlag;
        int pieces;
    } cases[] = {
        {1, int16_t(0x8000), true, 8},
        {1, int16_t(0x8000), false, 0},
        {2, 6 * 16, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "arch " << int(c.archType) << (c.rayFlag ? ", ray flag" : ""));
        nwindow window(f.document.get());
        placeArchedWindow(f, window, c.archType, c.archHeight, 4, 3);
        window.setLitesAcross(3);
        window.setRayFlag(c.rayFlag);
        EXPECT_EQ(window.getRayFlag(), c.rayFlag);
        auto model = f.model();
        EXPECT_EQ(window.build3DFaces(model.get(), 0), 1);
        const double spring = glassSpringOf(*model);
        // Two bars 1 wide over 32 leave spaces of 10: the ring 5.5 round
        // the spring line's middle, where the bars stand.
        int pieces = 0;
        for (const auto& face : model->getFaces()) {
            if (int32_t(face->mKind) != ')') {
                continue;
            }
            const std::vector<Location3>& points = face->getVertices();
            pieces += std::all_of(points.begin(), points.end(),
                                  [spring](const Location3& p) {
                                      const double off = std::hypot(p.x - 60.0, p.z - spring);
                                      return off > 5.0 - 1e-6 && off < 6.0 + 1e-6 && p.z > spring - 1e-6;
                                  })
                          ? 1
                          : 0;
        }
        EXPECT_EQ(pieces, c.pieces);
        f.takeOut(window);
    }
}

TEST(GeneratedLites, ADiamondPaneIsCrossedByTwoFamiliesOfDiagonalBars)
{
    UnitSystemGuard units(false);
    WallFixture f;
    const opening3d::LocalFrame frame;
    opening3d::GlassPane pane;
    // A pane 24 square in the plane y = 0: one bar each way makes spaces of
    // 12, so that each family runs through the middles of the spaces along
    // the bottom and the side: four diagonals at 45 degrees.
    pane.setRectangle(frame, opening3d::Rect{0.0, 24.0, 0.0, 24.0}, 0.0);
    pane.across = 1;
    pane.down = 1;
    pane.pattern = 1;
    pane.muntinWidth = 16;
    auto model = f.model();
    EXPECT_EQ(opening3d::addGeneratedLites(*model, pane), 8);
    ASSERT_EQ(model->getFaces().size(), 16u);
    for (const auto& face : model->getFaces()) {
        const std::vector<Location3>& corners = face->getVertices();
        ASSERT_EQ(corners.size(), 4u);
        double area = 0.0;
        for (size_t i = 0; i < corners.size(); ++i) {
            const Location3& p = corners[i];
            const Location3& q = corners[(i + 1) % corners.size()];
            EXPECT_GE(p.x, -1e-9);
            EXPECT_LE(p.x, 24.0 + 1e-9);
            EXPECT_GE(p.z, -1e-9);
            EXPECT_LE(p.z, 24.0 + 1e-9);
            area += p.x * q.z - q.x * p.z;
        }
        // A bar 1 in wide along a diagonal: as long as the diagonal in
        // the pane, less what its width cuts from the ends.
        const double length = std::fabs(area) / 2.0;
        EXPECT_GT(length, 0.0);
        // Its long sides run at 45 degrees.
        const double dx = corners[1].x - corners[0].x;
        const double dz = corners[1].z - corners[0].z;
        EXPECT_NEAR(std::fabs(dx), std::fabs(dz), 1e-9);
    }
    // The bar through the middle of the first bottom space (6, 0) up to
    // the middle of the top side (24, 18) crosses the point (15, 9).
    bool through = false;
    for (const auto& face : model->getFaces()) {
        const std::vector<Location3>& c = face->getVertices();
        const double minX = std::min({c[0].x, c[1].x, c[2].x, c[3].x});
        const double maxX = std::max({c[0].x, c[1].x, c[2].x, c[3].x});
        through = through || (minX < 6.0 + 1.0 && minX > 5.0 && maxX > 23.9);
    }
    EXPECT_TRUE(through);

    // Spaces under 0.1: no bars at all.
    pane.across = 300;
    auto none = f.model();
    EXPECT_EQ(opening3d::addGeneratedLites(*none, pane), 0);
    EXPECT_TRUE(none->getFaces().empty());
}
