// Backsplashes in 3D: the pieces of a run cut under openings, the runs along
// countertop edges against walls, and a base cabinet's own free-standing
// back and sides.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "CabinetFaces.h"
#include "cabinets/CabinetWallFloor.h"
#include "cabinets/cabinet.h"
#include "openings/nwindow.h"
#include "view3d/Face.h"
#include "view3d/plan3D.h"

namespace {

int32_t bs16(double inches) { return static_cast<int32_t>(std::lround(inches * 16.0)); }

// A wall along y = -3, 6 thick (its surface towards the cabinets is y = 0),
// from x = -50 to 50, and a 24-inch base cabinet with its back on it.
struct BacksplashFloor : CabinetWallFloor {
    Wall* back = nullptr;
    std::unique_ptr<cabinet> box;

    BacksplashFloor()
    {
        back = wall(Location2(-50, -3), Location2(50, -3));
        box = std::make_unique<cabinet>(Location2(0, 0), bs16(24), bs16(-24), bs16(36), 0, floor);
        box->setDepthLine(pvector(Location2(0.0, 0.0), Vector2(0.0, 1.0, 24.0)));
        box->setCounterTopThickness(bs16(1.5));
        box->setCountertopOverhang(16);
        box->setBacksplashHeight(bs16(4));
        box->setBacksplashThickness(12);
        box->setContact(2, back, 0);
    }
    ~BacksplashFloor() { box->setContact(2, nullptr, 0); }
    // A window centred u inches along the run from (-12, 0) to (12, 0).
    nwindow* window(double u, double width, double bottom)
    {
        auto* placed = new nwindow(&document);
        placed->setPositionAlong(u + 38.0);
        placed->setWidth(width);
        placed->setBottomHeight(bs16(bottom));
        placed->setTopHeight(bs16(bottom + 30));
        back->addOpening(placed, Wall::kAddQuiet, false);
        return placed;
    }
    std::vector<cabinet::BacksplashSpan> spans() const
    {
        return box->getBacksplashSpans(back, Location2(-12, 0), Location2(12, 0), 36.0, bs16(4));
    }
};

// The highest point of the backsplash faces whose corners all lie between
// two x positions.
double highestBetween(const std::vector<Face*>& faces, double fromX, double toX)
{
    double z = -1e9;
    for (const Face* face : faces) {
        bool inside = true;
        double top = -1e9;
        for (const Location3& p : face->getVertices()) {
            inside = inside && p.x >= fromX - 1e-9 && p.x <= toX + 1e-9;
            top = std::max(top, p.z);
        }
        if (inside) {
            z = std::max(z, top);
        }
    }
    return z;
}

using cabinet_test::Extent;
using cabinet_test::extentOf;
using cabinet_test::facesOfKind;

} // namespace

TEST(CabinetBacksplash, AWindowOverTheRunLeavesWhatLiesBelowItsTrim)
{
    struct Case {
        double bottom;
        // Expected pieces: start along the run (inches from its start) and
        // height in sixteenths.
        std::vector<std::pair<double, int32_t>> pieces;
    };
    // A 6-inch window centred on the run (from 9 to 15 along it): 2 inches
    // above the countertop over a 4-inch backsplash leaves 2 inches; above
    // the backsplash it leaves the run whole; at the countertop it leaves
    // nothing under it.
    for (const Case& c : {Case{38.0, {{0.0, 64}, {9.0, 32}, {15.0, 64}}}, Case{41.0, {{0.0, 64}}},
                          Case{30.0, {{0.0, 64}, {9.0, 0}, {15.0, 64}}}}) {
        BacksplashFloor f;
        f.window(12.0, 6.0, c.bottom);
        const std::vector<cabinet::BacksplashSpan> spans = f.spans();
        ASSERT_EQ(spans.size(), c.pieces.size()) << c.bottom;
        for (size_t i = 0; i < spans.size(); ++i) {
            EXPECT_NEAR(spans[i].start, c.pieces[i].first, 1e-9) << c.bottom << " " << i;
            EXPECT_EQ(spans[i].height, c.pieces[i].second) << c.bottom << " " << i;
        }
    }
}

TEST(CabinetBacksplash, OpeningsAtTheEndsOverlapsAndTheGapLimit)
{
    {
        // Reaching 1 inch into the run does not cut it; 1.5 inches does.
        BacksplashFloor f;
        f.window(-2.0, 6.0, 38.0);
        f.window(27.0, 6.0, 38.0);
        ASSERT_EQ(f.spans().size(), 1U);
        f.window(-1.5, 6.0, 38.0);
        const std::vector<cabinet::BacksplashSpan> spans = f.spans();
        ASSERT_EQ(spans.size(), 2U);
        EXPECT_EQ(spans[0].height, 32);
        EXPECT_NEAR(spans[1].start, 1.5, 1e-9);
        EXPECT_EQ(spans[1].height, 64);
    }
    {
        // Two overlapping openings: the overlap goes to the lower.
        BacksplashFloor f;
        f.window(6.0, 6.0, 39.0);  // 3 to 9, 3 inches left
        f.window(10.0, 6.0, 37.0); // 7 to 13, 1 inch left
        const std::vector<cabinet::BacksplashSpan> spans = f.spans();
        ASSERT_EQ(spans.size(), 4U);
        EXPECT_NEAR(spans[1].start, 3.0, 1e-9);
        EXPECT_EQ(spans[1].height, 48);
        EXPECT_NEAR(spans[2].start, 7.0, 1e-9);
        EXPECT_EQ(spans[2].height, 16);
        EXPECT_NEAR(spans[3].start, 13.0, 1e-9);
    }
    for (const double lead : {0.2, 0.3}) {
        // A gap 0.2 inch after the start leaves no full piece before it.
        BacksplashFloor f;
        f.window(lead + 3.0, 6.0, 38.0);
        const std::vector<cabinet::BacksplashSpan> spans = f.spans();
        ASSERT_FALSE(spans.empty());
        EXPECT_EQ(spans[0].height, lead < 0.25 ? 32 : 64) << lead;
    }
    for (const int same : {9, 10}) {
        // Only the first ten openings found cut the run: a lower, wider
        // window found eleventh leaves no mark; found tenth it cuts.
        BacksplashFloor f;
        for (int k = 0; k < same; ++k) {
            f.window(12.0, 6.0, 38.0);
        }
        f.window(12.0, 8.0, 37.0);
        const std::vector<cabinet::BacksplashSpan> spans = f.spans();
        ASSERT_GE(spans.size(), 2U);
        EXPECT_NEAR(spans[1].start, same == 9 ? 8.0 : 9.0, 1e-9) << same;
        EXPECT_EQ(spans[1].height, same == 9 ? 16 : 32) << same;
    }
}

TEST(CabinetBacksplash, ACountertopAgainstAWallCarriesItsBacksplashOnTheTopAtTheWall)
{
    BacksplashFloor f;
    f.window(12.0, 6.0, 38.0);
    plan3D model(f.floor, f.info);
    f.box->build3D(model);
    const std::vector<Face*> faces = facesOfKind(model, cabinet::kSurfaceBacksplash);
    ASSERT_FALSE(faces.empty());
    const Extent e = extentOf(faces);
    // Along the back edge of the top (overhanging the sides by an inch),
    // from the wall's surface 3/4 inch onto the countertop, 4 inches high
    // and 2 under the window.
    EXPECT_NEAR(e.lowX, -13.0, 1e-6);
    EXPECT_NEAR(e.highX, 13.0, 1e-6);
    EXPECT_NEAR(e.lowY, 0.0, 1e-6);
    EXPECT_NEAR(e.highY, 0.75, 1e-6);
    EXPECT_NEAR(e.lowZ, 36.0, 1e-6);
    EXPECT_NEAR(e.highZ, 40.0, 1e-6);
    EXPECT_NEAR(highestBetween(faces, -3.0, 3.0), 38.0, 1e-6);
    for (const Face* face : faces) {
        EXPECT_EQ(face->mObjectNumber, f.box->getSequenceNumber() >= 0 ? f.box->getSequenceNumber() : -100);
    }
}

TEST(CabinetBacksplash, SidesAgainstAWallTakeOneOnlyWithBacksplashAtSides)
{
    for (const bool sides : {false, true}) {
        BacksplashFloor f;
        // A second wall along x = -15 (surface x = -12) at the cabinet's
        // left.
        Wall* left = f.wall(Location2(-15, -10), Location2(-15, 40));
        f.box->setContact(0, left, 0);
        if (sides) {
            f.box->setCabinetFlags(f.box->getCabinetFlags() | cabinet::kBacksplashAtSides);
        }
        plan3D model(f.floor, f.info);
        f.box->build3D(model);
        const Extent e = extentOf(facesOfKind(model, cabinet::kSurfaceBacksplash));
        // The left side stays on the wall (not exposed), so the back run
        // starts there; with backsplash at sides a run goes along it to
        // the front of the top.
        EXPECT_NEAR(e.lowX, -12.0, 1e-6) << sides;
        EXPECT_NEAR(e.highY, sides ? 25.0 : 0.75, 1e-6) << sides;
        f.box->setContact(0, nullptr, 0);
    }
}

TEST(CabinetBacksplash, ABaseCabinetAlwaysShowingOneStandsItFreeWithoutAWall)
{
    for (const bool always : {false, true}) {
        BacksplashFloor f;
        f.box->setContact(2, nullptr, 0);
        f.box->setMoreFlag(2, always);
        plan3D model(f.floor, f.info);
        f.box->build3D(model);
        const std::vector<Face*> faces = facesOfKind(model, cabinet::kSurfaceBacksplash);
        if (!always) {
            EXPECT_TRUE(faces.empty());
            continue;
        }
        ASSERT_FALSE(faces.empty());
        const Extent e = extentOf(faces);
        // The back of the top overhangs an inch; the backsplash stands on
        // its back edge, inside the top.
        EXPECT_NEAR(e.lowY, -1.0, 1e-6);
        EXPECT_NEAR(e.highY, -0.25, 1e-6);
        EXPECT_NEAR(e.lowX, -13.0, 1e-6);
        EXPECT_NEAR(e.highX, 13.0, 1e-6);
        EXPECT_NEAR(e.highZ, 40.0, 1e-6);
    }
}

// A wall cabinet over a base cabinet against the same wall: its backsplash
// hangs from its bottom down to the top of the base cabinet's backsplash.
TEST(CabinetBacksplash, AWallCabinetsBacksplashReachesDownToTheBaseCabinetsBacksplash)
{
    struct Case {
        double baseWidth;
        double expected;
    };
    // Overlapping by 24 inches: 54 - 36 - 4 = 14; by an inch only: the
    // height stays as set.
    for (const Case c : {Case{24.0, 14.0}, Case{1.0, 1.0}}) {
        CabinetWallFloor f;
        Wall* back = f.wall(Location2(-50, -3), Location2(50, -3));
        cabinet* base = f.place(cabinet::kBase, Location2(c.baseWidth == 24.0 ? 0.0 : -11.5, 12), c.baseWidth);
        cabinet* upper = f.place(cabinet::kWall, Location2(0, 6), 24, 12, 84, 54);
        ASSERT_NE(base, nullptr);
        ASSERT_NE(upper, nullptr);
        ASSERT_EQ(base->getNearWall(2), back);
        ASSERT_EQ(upper->getNearWall(2), back);
        base->setBacksplashHeight(bs16(4));
        upper->setBacksplashHeight(bs16(1));
        upper->setBacksplashThickness(12);
        plan3D model(f.floor, f.info);
        upper->build3D(model);
        EXPECT_EQ(upper->getBacksplashHeight(), bs16(c.expected)) << c.baseWidth;
        const std::vector<Face*> faces = facesOfKind(model, cabinet::kSurfaceBacksplash);
        ASSERT_FALSE(faces.empty());
        const Extent e = extentOf(faces);
        EXPECT_NEAR(e.lowZ, 54.0 - c.expected, 1e-6);
        EXPECT_NEAR(e.highZ, 54.0, 1e-6);
        EXPECT_NEAR(e.lowY, 0.0, 1e-6);
        EXPECT_NEAR(e.highY, 0.75, 1e-6);
        EXPECT_NEAR(e.lowX, -12.0, 1e-6);
        EXPECT_NEAR(e.highX, 12.0, 1e-6);
    }
}

// A wall cabinet standing with its left side against a wall: with Backsplash
// at Sides its backsplash also runs along that side, set in from the wall by
// its thickness and closed at the front; without it only the back has one.
TEST(CabinetBacksplash, AWallCabinetsSideAgainstAWallTakesOneWithBacksplashAtSides)
{
    for (const bool sides : {true, false}) {
        CabinetWallFloor f;
        Wall* side = f.roomCorner();
        cabinet* upper = f.place(cabinet::kWall, Location2(-48, 3), 24, 12, 84, 54);
        ASSERT_NE(upper, nullptr);
        ASSERT_FALSE(upper->isCorner());
        ASSERT_EQ(upper->getNearWall(0), side);
        ASSERT_EQ(upper->getFrCorner(0), nullptr);
        upper->setBacksplashHeight(bs16(4));
        upper->setBacksplashThickness(12);
        if (sides) {
            upper->setCabinetFlags(upper->getCabinetFlags() | cabinet::kBacksplashAtSides);
        }
        plan3D model(f.floor, f.info);
        upper->build3D(model);
        const std::vector<Face*> faces = facesOfKind(model, cabinet::kSurfaceBacksplash);
        ASSERT_FALSE(faces.empty()) << sides;
        const Extent e = extentOf(faces);
        EXPECT_NEAR(e.lowX, -60.0, 1e-6) << sides;
        EXPECT_NEAR(e.lowZ, 50.0, 1e-6) << sides;
        // Along the side the faces reach to the front at y = 12; along the
        // back alone they stay within its thickness.
        EXPECT_NEAR(e.highY, sides ? 12.0 : 0.75, 1e-6) << sides;
        double sideFaces = 0;
        for (const Face* face : faces) {
            const Extent one = extentOf(std::vector<Face*>{const_cast<Face*>(face)});
            if (std::fabs(one.lowX - (-59.25)) < 1e-6 && std::fabs(one.highX - (-59.25)) < 1e-6) {
                ++sideFaces;
            }
        }
        EXPECT_EQ(sideFaces, sides ? 1 : 0) << sides;
    }
    // Turning the corner with a partner round it, the side takes none.
    CabinetWallFloor f;
    f.roomCorner();
    cabinet* upper = f.place(cabinet::kWall, Location2(-39, 3), 42, 12, 84, 54);
    cabinet* round = f.place(cabinet::kWall, Location2(-57, 24), 24, 12, 84, 54);
    ASSERT_NE(upper, nullptr);
    ASSERT_NE(round, nullptr);
    ASSERT_EQ(upper->getFrCorner(0), round);
    upper->setBacksplashHeight(bs16(4));
    upper->setBacksplashThickness(12);
    upper->setCabinetFlags(upper->getCabinetFlags() | cabinet::kBacksplashAtSides);
    plan3D model(f.floor, f.info);
    upper->build3D(model);
    const Extent e = extentOf(facesOfKind(model, cabinet::kSurfaceBacksplash));
    EXPECT_GT(e.faces, 0);
    EXPECT_NEAR(e.highY, 0.75, 1e-6);
}

// A wall cabinet on the side wall of a blind corner, over the corner
// cabinet and its partner: the partner's back counts as running on in front
// of the corner cabinet, so its backsplash (4 inches) sets the height the
// wall cabinet's backsplash hangs down: 54 - 36 - 4 = 14.
TEST(CabinetBacksplash, AWallCabinetOverABlindCornerReachesDownToThePartnersBacksplash)
{
    CabinetWallFloor f;
    const auto [corner, partner] = f.blindCorner(42);
    const Wall* side = partner->getAgainstWall(2);
    ASSERT_NE(side, nullptr);
    cabinet* upper = f.place(cabinet::kWall, Location2(-57, 15), 30, 12, 84, 54);
    ASSERT_NE(corner, nullptr);
    ASSERT_NE(partner, nullptr);
    ASSERT_NE(upper, nullptr);
    ASSERT_EQ(partner->getFrCorner(1), corner);
    ASSERT_EQ(upper->getNearWall(2), side);
    ASSERT_EQ(partner->getNearWall(2), side);
    ASSERT_EQ(corner->getNearWall(0), side);
    const pvector back = upper->getSide(2);
    ASSERT_NEAR(std::min(back.getStart().y, back.getEndPoint(ENDV).y), 0.0, 1e-9);
    ASSERT_NEAR(std::max(back.getStart().y, back.getEndPoint(ENDV).y), 30.0, 1e-9);
    corner->setBacksplashHeight(bs16(2));
    partner->setBacksplashHeight(bs16(4));
    upper->setBacksplashHeight(bs16(1));
    upper->updateWallBacksplashHeight();
    EXPECT_EQ(upper->getBacksplashHeight(), bs16(14));
}
