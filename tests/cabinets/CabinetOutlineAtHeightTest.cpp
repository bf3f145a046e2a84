// The outline of soffits at a height, as the room finder asks for it: the
// height range, sides shared with a neighbour that spans the height too,
// walls left out, and the inner sides of corner soffits.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "cabinets/CabinetFloor.h"
#include "cabinets/cabinet.h"
#include "foundation/Units.h"
#include "wall/Wall.h"

namespace {

// Soffits facing +y, the middle of their back at (x, 0), from 84 to 96
// inches above the floor.
struct SoffitFloor : CabinetFloor {
    std::vector<std::unique_ptr<cabinet>> soffits;

    cabinet& make(double x, double width = 24.0, double depth = 12.0, double bottom = 84.0, double top = 96.0)
    {
        soffits.push_back(std::make_unique<cabinet>(Location2(x, 0.0), inSixteenths(width), inSixteenths(-depth),
                                                    inSixteenths(top), inSixteenths(bottom), floor));
        cabinet& made = *soffits.back();
        made.setKind(cabinet::kSoffit);
        made.setDepthLine(pvector(Location2(x, 0.0), Vector2(0.0, 1.0, depth)));
        made.setTopHeight(inSixteenths(top));
        made.setBottomHeight(inSixteenths(bottom));
        return made;
    }
    int32_t at(double inches) const { return int32_t(std::lround(soffits[0]->getFloorElevation() * 16.0)) + inSixteenths(inches); }
};

// The total length of the pieces.
double lengthOf(const std::vector<Location2>& points)
{
    double total = 0.0;
    for (size_t i = 0; i + 1 < points.size(); i += 2) {
        total += std::hypot(points[i + 1].x - points[i].x, points[i + 1].y - points[i].y);
    }
    return total;
}

// Seen from the front (from +y) the first one's right side (0) meets the
// second one's left side (1): the second stands at lower x.
void joinSideBySide(cabinet& first, cabinet& second)
{
    first.setNearWall(0, &second);
    first.setFacingSide(1, 0);
    second.setNearWall(1, &first);
    second.setFacingSide(0, 1);
}

} // namespace

TEST(CabinetOutlineAtHeight, ASoffitGivesItsFourSidesOnlyWithinItsRange)
{
    UnitSystemGuard imperial(false);
    SoffitFloor f;
    cabinet& soffit = f.make(0.0);
    for (const double inches : {84.0, 90.0, 96.0}) {
        std::vector<Location2> points;
        EXPECT_EQ(soffit.getOutlineAtHeight(1, f.at(inches), points, nullptr), 8) << inches;
        EXPECT_NEAR(lengthOf(points), 72.0, 1e-9) << inches;
    }
    for (const double inches : {83.9375, 96.0625, 40.0}) {
        std::vector<Location2> points;
        EXPECT_EQ(soffit.getOutlineAtHeight(1, f.at(inches), points, nullptr), 0) << inches;
        EXPECT_TRUE(points.empty());
    }
}

TEST(CabinetOutlineAtHeight, ASideSharedWithANeighbourAtTheHeightIsLeftOut)
{
    UnitSystemGuard imperial(false);
    SoffitFloor f;
    cabinet& a = f.make(0.0);
    cabinet& b = f.make(-24.0);
    joinSideBySide(a, b);
    std::vector<Location2> points;
    EXPECT_EQ(a.getOutlineAtHeight(1, f.at(90.0), points, nullptr), 6);
    EXPECT_EQ(b.getOutlineAtHeight(1, f.at(90.0), points, nullptr), 6);
    // Together the outline of one 48 by 12 soffit.
    EXPECT_NEAR(lengthOf(points), 120.0, 1e-9);
    for (const Location2& p : points) {
        EXPECT_TRUE(std::fabs(p.x + 12.0) > 1e-9 || p.y == 0.0 || p.y == 12.0) << "nothing along x = -12";
    }

    // A shallower neighbour cuts only its own depth off the side.
    SoffitFloor g;
    cabinet& deep = g.make(0.0, 24.0, 12.0);
    cabinet& shallow = g.make(-24.0, 24.0, 8.0);
    joinSideBySide(deep, shallow);
    std::vector<Location2> cut;
    deep.getOutlineAtHeight(1, g.at(90.0), cut, nullptr);
    EXPECT_NEAR(lengthOf(cut), 24.0 + 24.0 + 12.0 + 4.0, 1e-9) << "the front 4 inches of the shared side stay";

    // A neighbour that does not reach the height is no neighbour.
    SoffitFloor h;
    cabinet& high = h.make(0.0);
    cabinet& low = h.make(-24.0, 24.0, 12.0, 60.0, 80.0);
    joinSideBySide(high, low);
    std::vector<Location2> whole;
    EXPECT_EQ(high.getOutlineAtHeight(1, h.at(90.0), whole, nullptr), 8);
    EXPECT_NEAR(lengthOf(whole), 72.0, 1e-9);
}

TEST(CabinetOutlineAtHeight, ForTheRoomFinderAWallIsNoNeighbour)
{
    UnitSystemGuard imperial(false);
    SoffitFloor f;
    cabinet& soffit = f.make(0.0);
    Wall wall;
    soffit.setNearWall(2, &wall);
    std::vector<Location2> points;
    EXPECT_EQ(soffit.getOutlineAtHeight(1, f.at(90.0), points, nullptr), 8);
    EXPECT_NEAR(lengthOf(points), 72.0, 1e-9);
    soffit.setNearWall(2, nullptr);
}

TEST(CabinetOutlineAtHeight, CornerCabinetsAddTheirInnerReturnsOrTheirDiagonal)
{
    UnitSystemGuard imperial(false);
    // Each piece ends where another starts: the pieces close.
    auto expectClosed = [](const std::vector<Location2>& points) {
        for (size_t i = 1; i < points.size(); i += 2) {
            int starts = 0;
            for (size_t j = 0; j < points.size(); j += 2) {
                starts += std::hypot(points[j].x - points[i].x, points[j].y - points[i].y) < 1e-9 ? 1 : 0;
            }
            EXPECT_EQ(starts, 1) << i;
        }
    };
    {
        // An L-shaped corner (a wall cabinet without a diagonal face).
        SoffitFloor f;
        cabinet& corner = f.make(0.0, 36.0, 36.0);
        corner.setKind(cabinet::kWall);
        corner.setCorner(true);
        corner.setCornerSize(12.0f);
        ASSERT_FALSE(corner.hasDiagonalCornerFace());
        std::vector<Location2> points;
        EXPECT_EQ(corner.getOutlineAtHeight(1, f.at(90.0), points, nullptr), 12);
        // Right 36, back 36, a front of 12, a left of 12 and the two returns of 24.
        EXPECT_NEAR(lengthOf(points), 36.0 + 36.0 + 12.0 + 12.0 + 24.0 + 24.0, 1e-9);
        expectClosed(points);
    }
    {
        // Corner soffits always have a diagonal face.
        SoffitFloor f;
        cabinet& corner = f.make(0.0, 36.0, 36.0);
        corner.setCorner(true);
        corner.setCornerSize(12.0f);
        ASSERT_TRUE(corner.hasDiagonalCornerFace());
        std::vector<Location2> points;
        EXPECT_EQ(corner.getOutlineAtHeight(1, f.at(90.0), points, nullptr), 10);
        EXPECT_NEAR(lengthOf(points), 36.0 + 36.0 + 12.0 + 12.0 + 24.0 * std::sqrt(2.0), 1e-9);
        expectClosed(points);
    }
}

namespace {

// A 36 by 12 soffit in a room's corner (its back on y = 0, its left end on
// x = -60 against the wall there) and a 24-wide, 12-deep one round the
// corner facing +x, its back on x = -60 and its right end `gap` in front of
// the first one's front; each is the other's corner partner.
struct CornerSoffits : SoffitFloor {
    Wall wall;
    cabinet* first = nullptr;
    cabinet* second = nullptr;

    explicit CornerSoffits(double gap)
    {
        first = &make(-42.0, 36.0, 12.0);
        second = &make(0.0, 24.0, 12.0);
        second->setDepthLine(pvector(Location2(-60.0, 24.0 + gap), Vector2(1.0, 0.0, 12.0)));
        first->setNearWall(0, &wall);
        first->setSideNeighbour(0, second);
        second->setSideNeighbour(1, first);
    }
    ~CornerSoffits() { first->setNearWall(0, nullptr); }
};

bool hasPiece(const std::vector<Location2>& points, Location2 a, Location2 b)
{
    for (size_t i = 0; i + 1 < points.size(); i += 2) {
        if ((points[i].distanceTo(a) < 1e-9 && points[i + 1].distanceTo(b) < 1e-9) ||
            (points[i].distanceTo(b) < 1e-9 && points[i + 1].distanceTo(a) < 1e-9)) {
            return true;
        }
    }
    return false;
}

} // namespace

// The end that turns the corner is left open and the back and front run on
// to the partner's back and front lines, wherever the partner stands; a
// partner left out of the run being outlined gets the end closed across to
// the back, and one that does not reach the height holds nothing.
TEST(CabinetOutlineAtHeight, AnEndTurningTheCornerRunsOnToThePartnersBackAndFront)
{
    UnitSystemGuard imperial(false);
    struct Case {
        const char* what;
        double gap;
        int run;  // 0 no run given, 1 both soffits, 2 only the first
        bool partnerLow;
        double length;
    };
    const double mitre = 12.0 * std::sqrt(2.0);
    const Case cases[] = {
        {"touching, no run", 0.0, 0, false, 36.0 + 24.0 + 12.0},
        {"half an inch apart", 0.5, 1, false, 36.0 + 24.0 + 12.0},
        {"overlapping", -0.5, 1, false, 36.0 + 24.0 + 12.0},
        {"partner not in the run", 0.5, 2, false, 36.0 + 24.0 + 12.0 + mitre},
        {"partner below the height", 0.5, 1, true, 36.0 + 36.0 + 12.0 + 12.0},
    };
    for (const Case& c : cases) {
        CornerSoffits f(c.gap);
        if (c.partnerLow) {
            f.second->setBottomHeight(inSixteenths(60.0));
            f.second->setTopHeight(inSixteenths(80.0));
        }
        const std::vector<const cabinet*> both{f.first, f.second};
        const std::vector<const cabinet*> alone{f.first};
        const std::vector<const cabinet*>* run = c.run == 0 ? nullptr : c.run == 1 ? &both : &alone;
        std::vector<Location2> points;
        f.first->getOutlineAtHeight(1, f.at(90.0), points, nullptr, run);
        EXPECT_NEAR(lengthOf(points), c.length, 1e-9) << c.what;
        if (c.partnerLow) {
            EXPECT_TRUE(hasPiece(points, Location2(-60, 0), Location2(-60, 12))) << c.what;
            continue;
        }
        // The back reaches the partner's back line, the front stops on the
        // partner's front line; the end itself is not drawn.
        EXPECT_TRUE(hasPiece(points, Location2(-24, 0), Location2(-60, 0))) << c.what;
        EXPECT_TRUE(hasPiece(points, Location2(-48, 12), Location2(-24, 12))) << c.what;
        EXPECT_FALSE(hasPiece(points, Location2(-60, 0), Location2(-60, 12))) << c.what;
        EXPECT_EQ(hasPiece(points, Location2(-48, 12), Location2(-60, 0)), c.run == 2) << c.what;
        // The partner's back runs down to the first one's back, its front
        // to the first one's front line, its right end open.
        std::vector<Location2> theirs;
        f.second->getOutlineAtHeight(1, f.at(90.0), theirs, nullptr, run == &alone ? nullptr : run);
        const double top = 36.0 + c.gap;
        EXPECT_TRUE(hasPiece(theirs, Location2(-60, top), Location2(-60, 0))) << c.what;
        EXPECT_TRUE(hasPiece(theirs, Location2(-48, top), Location2(-48, 12))) << c.what;
        EXPECT_NEAR(lengthOf(theirs), 12.0 + top + (top - 12.0), 1e-9) << c.what;
    }
}

// A partner facing the same way, set back by 2 inches: the back steps
// across to the partner's back, the front to its front.
TEST(CabinetOutlineAtHeight, APartnerInLineGetsTheStepsAcrossToItsBackAndFront)
{
    UnitSystemGuard imperial(false);
    SoffitFloor f;
    cabinet& a = f.make(0.0);
    cabinet& b = f.make(-24.0);
    b.setDepthLine(pvector(Location2(-24.0, 2.0), Vector2(0.0, 1.0, 12.0)));
    a.setSideNeighbour(0, &b);
    b.setSideNeighbour(1, &a);
    std::vector<Location2> points;
    EXPECT_EQ(a.getOutlineAtHeight(1, f.at(90.0), points, nullptr), 10);
    EXPECT_TRUE(hasPiece(points, Location2(-12, 0), Location2(-12, 2)));
    EXPECT_TRUE(hasPiece(points, Location2(-12, 12), Location2(-12, 14)));
    EXPECT_FALSE(hasPiece(points, Location2(-12, 0), Location2(-12, 12)));
    EXPECT_NEAR(lengthOf(points), 24.0 + 24.0 + 12.0 + 2.0 + 2.0, 1e-9);
}
