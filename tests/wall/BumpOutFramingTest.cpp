// The framing of bay and bow windows: the small walls of a window standing
// in a framed wall get their plates and studs in the host's framing detail,
// placed in plan on those small walls, their plates meeting on the mitres.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "CadDetailCleanup.h"
#include "common/ReportWatch.h"
#include "common/WallHeights.h"
#include "cad/cadDetail.h"
#include "cad/picture.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "model/idManager.h"
#include "openings/bayWindow.h"
#include "openings/bowWindow.h"
#include "openings/nwindow.h"
#include "platform/frameBox.h"
#include "view3d/Face.h"
#include "view3d/plan3D.h"
#include "wall/Wall.h"
#include "wall/WallFraming.h"
#include "wall/WallFramingBumpOuts.h"
#include "wall/WallIntersections.h"
#include "wall/wallFrameSpec.h"

namespace {

struct BumpOutPlan {
    BumpOutPlan()
    {
        document.setGenInfo(std::make_unique<genPlanInfo>(&document));
        document.getGenInfo()->ensureWallFrameSpec();
        document.setFloorPlan(1, std::make_unique<plan>(&document));
        floor = document.getFloorPlan(1);
        wall = new Wall();
        wall->initFromLine(pvector(Location2(0, 0), Location2(240, 0)), {}, {}, 6.0, floor, 8);
        wall->initForPlan(floor, floor);
        wall->setDocument(document);
        floor->getWalls().setAt(floor->getWalls().getFirstFree(), wall);
        testing_support::setWallHeights(*wall, 0.0, 96.0);
        framingReports().clear();
    }
    ~BumpOutPlan() { deleteFloorCadDetails(document); }

    bayWindow* placeBay(double angle = 45.0, int16_t side = 0, double width = 48.0, double depth = 0.0)
    {
        auto* bay = new bayWindow(&document, 120.0, width, side, wall);
        wall->addOpening(bay, 0, true);
        bay->setSideAngle(angle);
        if (depth > 0.0) {
            bay->changeDepth(depth);
        }
        bay->rebuild();
        testing_support::setWallHeights(*wall, 0.0, 96.0);
        return bay;
    }
    bowWindow* placeBow(int sections, int16_t side = 0)
    {
        auto* bow = new bowWindow(&document, 120.0, 4 * 14.0, side, wall, sections);
        wall->addOpening(bow, 0, true);
        bow->rebuild();
        testing_support::setWallHeights(*wall, 0.0, 96.0);
        return bow;
    }
    wallFrameSpec& spec() { return *document.getGenInfo()->getWallFrameSpec(); }
    cadDetail* frame() { return frameWallPart(*wall, spec()); }

    Document document;
    plan* floor = nullptr;
    Wall* wall = nullptr;
};


// A member's footprint in plan (its corners on its two faces, where it
// stands in its wall) and the heights it spans.
struct Footprint {
    std::array<Location2, 4> corners;
    double low = 0.0;
    double high = 0.0;
};

Footprint footprintOf(const frameBox& member, Wall& host)
{
    std::array<Location3, frameBox::kMaxWallCorners> c0;
    std::array<Location3, frameBox::kMaxWallCorners> c1;
    frameBox::WallPlacement record;
    frameBox::WallFaceLines faces(host);
    Footprint out;
    const int n = member.getWallCorners(faces, c0, c1, record);
    EXPECT_EQ(n, 4) << "the member stands in a wall";
    if (n != 4) {
        return out;
    }
    out.corners = {Location2(c0[0].x, c0[0].y), Location2(c0[1].x, c0[1].y), Location2(c1[1].x, c1[1].y),
                   Location2(c1[0].x, c1[0].y)};
    out.low = std::min({c0[0].z, c0[1].z, c0[2].z, c0[3].z});
    out.high = std::max({c0[0].z, c0[1].z, c0[2].z, c0[3].z});
    return out;
}

// Whether the point lies inside the footprint's quadrilateral (convex).
bool inside(const Footprint& footprint, const Location2& p)
{
    int sign = 0;
    for (size_t i = 0; i < 4; ++i) {
        const Location2& a = footprint.corners[i];
        const Location2& b = footprint.corners[(i + 1) % 4];
        const double cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
        const int s = cross > 0.0 ? 1 : -1;
        if (sign != 0 && s != sign) {
            return false;
        }
        sign = s;
    }
    return true;
}

Vector2 unitAlong(const Wall& wall)
{
    const Location2 a = wall.getEndPoint(0);
    const Location2 b = wall.getEndPoint(1);
    const double length = std::hypot(b.x - a.x, b.y - a.y);
    return Vector2((b.x - a.x) / length, (b.y - a.y) / length);
}

// The members of the detail tied to the small wall of the window: all, or
// those of one role.
std::vector<frameBox*> tiedTo(cadDetail* detail, int32_t window, int32_t index, bool plates,
                              FramingRole role = FramingRole::plate)
{
    std::vector<frameBox*> out;
    if (detail == nullptr) {
        return out;
    }
    for (frameBox* member : framingMembersOf(detail->getPicture())) {
        if (member->getMemberNumber() == window && member->getMemberSubNumber() == index &&
            (!plates || framingRolesOf(*member).has(role))) {
            out.push_back(member);
        }
    }
    return out;
}

// At the joint where small wall a ends and b begins, every plate of a meets
// the plate of b at its height on the mitre: points sampled across the
// walls on the mitre line, a little before it, lie in a's plate alone and,
// a little after it, in b's alone (no gap, no overlap).
void expectPlatesMeetOnTheMitre(Wall& host, cadDetail* detail, int32_t window, int32_t ia, const Wall& a, int32_t ib,
                                const Wall& b, FramingRole role = FramingRole::plate, size_t count = 3)
{
    const Location2 vertex = a.getEndPoint(1);
    ASSERT_NEAR(std::hypot(vertex.x - b.getEndPoint(0).x, vertex.y - b.getEndPoint(0).y), 0.0, 1e-6);
    const Vector2 ua = unitAlong(a);
    const Vector2 ub = unitAlong(b);
    Vector2 mitre(ub.dx - ua.dx, ub.dy - ua.dy);
    const double ml = std::hypot(mitre.dx, mitre.dy);
    mitre = Vector2(mitre.dx / ml, mitre.dy / ml);
    // Across wall a, distance per unit along the mitre.
    const double across = std::fabs(mitre.dx * -ua.dy + mitre.dy * ua.dx);
    const std::vector<frameBox*> platesA = tiedTo(detail, window, ia, true, role);
    const std::vector<frameBox*> platesB = tiedTo(detail, window, ib, true, role);
    ASSERT_EQ(platesA.size(), count) << "two top plates and a bottom plate, or the one sill";
    ASSERT_EQ(platesB.size(), count);
    constexpr double kStep = 0.05;
    for (const frameBox* plateA : platesA) {
        const Footprint fa = footprintOf(*plateA, host);
        const frameBox* partner = nullptr;
        for (const frameBox* plateB : platesB) {
            if (std::fabs(footprintOf(*plateB, host).low - fa.low) < 1e-6) {
                partner = plateB;
            }
        }
        ASSERT_NE(partner, nullptr) << "a plate at " << fa.low << " on both walls";
        const Footprint fb = footprintOf(*partner, host);
        for (double s = -2.75; s <= 2.75 + 1e-9; s += 0.5) {
            const double t = s / across;
            const Location2 on(vertex.x + mitre.dx * t, vertex.y + mitre.dy * t);
            const Location2 before(on.x - ua.dx * kStep, on.y - ua.dy * kStep);
            const Location2 after(on.x + ub.dx * kStep, on.y + ub.dy * kStep);
            EXPECT_TRUE(inside(fa, before)) << "no gap before the mitre at " << s << ", height " << fa.low;
            EXPECT_FALSE(inside(fb, before)) << "no overlap before the mitre at " << s << ", height " << fa.low;
            EXPECT_TRUE(inside(fb, after)) << "no gap after the mitre at " << s << ", height " << fa.low;
            EXPECT_FALSE(inside(fa, after)) << "no overlap after the mitre at " << s << ", height " << fa.low;
        }
    }
}

} // namespace

TEST(BumpOutFraming, EachWallOfABayGetsPlatesThatMeetItsNeighboursOnTheMitre)
{
    struct Case {
        double angle;
        int16_t side;
        bool mirrored;
    };
    for (const Case c : {Case{45.0, 0, false}, Case{45.0, 1, false}, Case{60.0, 0, false}, Case{30.0, 1, false},
                         Case{45.0, 0, true}, Case{60.0, 1, true}}) {
        SCOPED_TRACE(::testing::Message() << "angle " << c.angle << " side " << c.side << " mirrored " << c.mirrored);
        BumpOutPlan p;
        if (c.mirrored) {
            p.spec().options = static_cast<uint16_t>(p.spec().options | wallFrameSpec::kMirrorElevation);
        }
        Wall* wall = p.wall;
        bayWindow* bay = p.placeBay(c.angle, c.side);
        cadDetail* detail = p.frame();
        ASSERT_NE(detail, nullptr);
        Wall* start = bay->getSideWall(bayWindow::STARTV);
        Wall* front = bay->getSideWall(bayWindow::CENTRAL);
        Wall* end = bay->getSideWall(bayWindow::ENDV);
        expectPlatesMeetOnTheMitre(*wall, detail, 1, bayWindow::STARTV, *start, bayWindow::CENTRAL, *front);
        expectPlatesMeetOnTheMitre(*wall, detail, 1, bayWindow::CENTRAL, *front, bayWindow::ENDV, *end);
        // Each plate stands in its own small wall: its corners on the
        // faces of that wall's core.
        for (int k = 0; k < 3; ++k) {
            Wall* own = bay->getSideWall(k);
            const Vector2 u = unitAlong(*own);
            for (const frameBox* plate : tiedTo(detail, 1, k, true)) {
                for (const Location2& p : footprintOf(*plate, *wall).corners) {
                    const Location2 a = own->getEndPoint(0);
                    const double off = -(p.x - a.x) * u.dy + (p.y - a.y) * u.dx;
                    EXPECT_NEAR(std::fabs(off), 3.0, 1e-6) << "wall " << k;
                }
            }
        }
    }
}

TEST(BumpOutFraming, EachSectionOfABowGetsPlatesThatMeetTheNextOnTheMitre)
{
    for (const int16_t side : {int16_t(0), int16_t(1)}) {
        SCOPED_TRACE(::testing::Message() << "side " << side);
        BumpOutPlan p;
        bowWindow* bow = p.placeBow(4, side);
        ASSERT_EQ(bow->getSectionCount(), 4);
        cadDetail* detail = p.frame();
        ASSERT_NE(detail, nullptr);
        for (int k = 0; k + 1 < bow->getSectionCount(); ++k) {
            SCOPED_TRACE(::testing::Message() << "joint " << k);
            expectPlatesMeetOnTheMitre(*p.wall, detail, 1, k, *bow->getSection(k), k + 1, *bow->getSection(k + 1));
        }
    }
}

TEST(BumpOutFraming, TheStudsOfASideWallStandOnTheSpacingFromItsStart)
{
    for (const int32_t spacing : {256, 128}) {
        SCOPED_TRACE(::testing::Message() << "spacing " << spacing);
        BumpOutPlan p;
        p.spec().studSpacing = static_cast<int16_t>(spacing);
        bayWindow* bay = p.placeBay(45.0, 0, 50.0, 24.0);
        cadDetail* detail = p.frame();
        ASSERT_NE(detail, nullptr);
        const double step = spacing / 16.0;
        for (const int k : {bayWindow::STARTV, bayWindow::ENDV}) {
            SCOPED_TRACE(::testing::Message() << "wall " << k);
            const double length = bay->getSideWall(k)->getLength();
            ASSERT_GT(length, 2.0 * step - 8.0);
            // The short studs under the sill and over the header between
            // the window's jack studs (less the cripple beside each), by
            // where they stand along their own wall.
            auto ownX = [](const frameBox& member) { return member.getAxis().getStart().x + member.getGroupShiftX() / 16.0; };
            std::vector<double> jacks;
            for (const frameBox* member : tiedTo(detail, 1, k, false)) {
                if (framingRolesOf(*member).has(FramingRole::jackStud)) {
                    jacks.push_back(ownX(*member));
                }
            }
            ASSERT_EQ(jacks.size(), 2u) << "the side wall's window has a jack stud each side";
            const double from = std::min(jacks[0], jacks[1]) + 1.5 + 0.01;
            const double to = std::max(jacks[0], jacks[1]) - 1.5 - 0.01;
            std::vector<double> grid;
            for (const frameBox* member : tiedTo(detail, 1, k, false)) {
                const pvector& axis = member->getAxis();
                if (std::fabs(axis.getStart().x - axis.getEndPoint(ENDV).x) > 1e-9 ||
                    !framingRolesOf(*member).has(FramingRole::cripple) || framingRolesOf(*member).has(FramingRole::jackStud)) {
                    continue;
                }
                const double x = ownX(*member);
                if (x > from && x < to) {
                    grid.push_back(std::round(x * 1000.0) / 1000.0);
                }
            }
            std::sort(grid.begin(), grid.end());
            grid.erase(std::unique(grid.begin(), grid.end()), grid.end());
            std::vector<double> expected;
            for (double x = step; x < to; x += step) {
                if (x > from) {
                    expected.push_back(x);
                }
            }
            ASSERT_FALSE(expected.empty());
            EXPECT_EQ(grid, expected);
        }
    }
}

TEST(BumpOutFraming, ARebuildMakesTheSameMembersAgainAndNoMore)
{
    BumpOutPlan p;
    p.placeBay();
    p.placeBow(3);
    auto count = [&p](cadDetail* detail) {
        std::map<std::pair<int32_t, int32_t>, size_t> tied;
        for (const frameBox* member : framingMembersOf(detail->getPicture())) {
            ++tied[{member->getMemberNumber(), member->getMemberSubNumber()}];
        }
        return tied;
    };
    p.document.getIDManager().commitNewIDs();
    cadDetail* first = p.frame();
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(p.floor->getLinkedCadDetail(*p.wall), first) << "the wall finds its framing";
    const auto before = count(first);
    // The host's own members, the bay's three walls and the bow's three
    // sections.
    EXPECT_EQ(before.size(), 7u);
    EXPECT_TRUE(before.count({1, 2}) == 1 && before.count({2, 2}) == 1);
    cadDetail* again = p.frame();
    ASSERT_EQ(again, first) << "the same detail is framed again";
    EXPECT_EQ(count(again), before);
}

TEST(BumpOutFraming, ABoxWindowsFrontPlatesRunPastItsSideWallsWhichStopAtTheFront)
{
    for (const int16_t side : {int16_t(0), int16_t(1)}) {
        SCOPED_TRACE(::testing::Message() << "side " << side);
        BumpOutPlan p;
        bayWindow* bay = p.placeBay(45.0, side);
        bay->setBoxStyle();
        testing_support::setWallHeights(*p.wall, 0.0, 96.0);
        cadDetail* detail = p.frame();
        ASSERT_NE(detail, nullptr);
        const Wall& front = *bay->getSideWall(bayWindow::CENTRAL);
        const Vector2 uf = unitAlong(front);
        for (const int k : {bayWindow::STARTV, bayWindow::ENDV}) {
            SCOPED_TRACE(::testing::Message() << "side wall " << k);
            const Wall& own = *bay->getSideWall(k);
            const Vector2 us = unitAlong(own);
            ASSERT_NEAR(us.dx * uf.dx + us.dy * uf.dy, 0.0, 1e-9) << "a box window's sides stand square";
            // The corner, and the way along the side wall away from it.
            const Location2 corner = k == bayWindow::STARTV ? own.getEndPoint(1) : own.getEndPoint(0);
            const double away = k == bayWindow::STARTV ? -1.0 : 1.0;
            const std::vector<frameBox*> sides = tiedTo(detail, 1, k, true);
            const std::vector<frameBox*> fronts = tiedTo(detail, 1, bayWindow::CENTRAL, true);
            ASSERT_EQ(sides.size(), 3u);
            ASSERT_EQ(fronts.size(), 3u);
            for (const frameBox* plate : sides) {
                const Footprint fs = footprintOf(*plate, *p.wall);
                const frameBox* partner = nullptr;
                for (const frameBox* other : fronts) {
                    if (std::fabs(footprintOf(*other, *p.wall).low - fs.low) < 1e-6) {
                        partner = other;
                    }
                }
                ASSERT_NE(partner, nullptr);
                const Footprint ff = footprintOf(*partner, *p.wall);
                // Over the corner square the front's plate alone; along the
                // side wall beyond the front's face the side's alone.
                for (double s = -2.75; s <= 2.75 + 1e-9; s += 0.5) {
                    for (double t = -2.75; t <= 2.75 + 1e-9; t += 0.5) {
                        const Location2 q(corner.x + uf.dx * s + us.dx * t, corner.y + uf.dy * s + us.dy * t);
                        EXPECT_TRUE(inside(ff, q) && !inside(fs, q)) << "corner square at " << s << ", " << t;
                    }
                    for (const double beyond : {3.05, 3.5, 5.0}) {
                        const Location2 q(corner.x + us.dx * away * beyond + uf.dx * s, corner.y + us.dy * away * beyond + uf.dy * s);
                        EXPECT_TRUE(inside(fs, q) && !inside(ff, q)) << "side wall at " << beyond << ", " << s;
                    }
                }
            }
        }
    }
}

TEST(BumpOutFraming, TheSillsOfABaysAndABowsWallsReachTheJointsAndMeetThereOnTheMitre)
{
    for (const int run : {0, 1, 2, 3}) {
        const int16_t side = int16_t(run % 2);
        const bool mirrored = run >= 2;
        SCOPED_TRACE(::testing::Message() << "side " << side << " mirrored " << mirrored);
        const auto mirror = [mirrored](BumpOutPlan& plan) {
            if (mirrored) {
                plan.spec().options = static_cast<uint16_t>(plan.spec().options | wallFrameSpec::kMirrorElevation);
            }
        };
        {
            BumpOutPlan p;
            mirror(p);
            bayWindow* bay = p.placeBay(45.0, side);
            cadDetail* detail = p.frame();
            ASSERT_NE(detail, nullptr);
            expectPlatesMeetOnTheMitre(*p.wall, detail, 1, bayWindow::STARTV, *bay->getSideWall(bayWindow::STARTV),
                                       bayWindow::CENTRAL, *bay->getSideWall(bayWindow::CENTRAL), FramingRole::roughSill, 1);
            expectPlatesMeetOnTheMitre(*p.wall, detail, 1, bayWindow::CENTRAL, *bay->getSideWall(bayWindow::CENTRAL),
                                       bayWindow::ENDV, *bay->getSideWall(bayWindow::ENDV), FramingRole::roughSill, 1);
            // The ends at the host keep their length and their square cut.
            for (const int k : {bayWindow::STARTV, bayWindow::ENDV}) {
                const std::vector<frameBox*> sills = tiedTo(detail, 1, k, true, FramingRole::roughSill);
                ASSERT_EQ(sills.size(), 1u);
                const frameBox& sill = *sills.front();
                // The sill's end at the host: its end nearer the host wall.
                const Footprint f = footprintOf(sill, *p.wall);
                const double y0 = std::fabs((f.corners[0].y + f.corners[3].y) / 2.0);
                const double y1 = std::fabs((f.corners[1].y + f.corners[2].y) / 2.0);
                const int hostEnd = y0 < y1 ? 0 : 1;
                EXPECT_EQ(sill.getWallEndShift(int16_t(hostEnd)), 0) << "side wall " << k;
                EXPECT_GT(std::min(y0, y1), 2.0) << "the sill stays off the host, side wall " << k;
            }
        }
        BumpOutPlan p;
        mirror(p);
        bowWindow* bow = p.placeBow(4, side);
        cadDetail* detail = p.frame();
        ASSERT_NE(detail, nullptr);
        for (int k = 0; k + 1 < bow->getSectionCount(); ++k) {
            SCOPED_TRACE(::testing::Message() << "bow joint " << k);
            expectPlatesMeetOnTheMitre(*p.wall, detail, 1, k, *bow->getSection(k), k + 1, *bow->getSection(k + 1),
                                       FramingRole::roughSill, 1);
        }
        // The outer ends of the first and the last section stay: in a
        // mirrored elevation the members run the other way.
        const int16_t first = mirrored ? 1 : 0;
        EXPECT_EQ(tiedTo(detail, 1, 0, true, FramingRole::roughSill).front()->getWallEndShift(first), 0);
        EXPECT_EQ(tiedTo(detail, 1, 3, true, FramingRole::roughSill).front()->getWallEndShift(int16_t(1 - first)), 0);
    }
}

namespace {

// The plies of the header over the unit in each wall of a bay.
std::vector<frameBox*> headerPliesOf(cadDetail* detail, int32_t index)
{
    std::vector<frameBox*> plies;
    for (frameBox* member : tiedTo(detail, 1, index, false)) {
        if (member->getKind(frameBox::Kind::isHeader) && member->getDepth() > 0.0) {
            plies.push_back(member);
        }
    }
    return plies;
}

// A footprint's two corners at the end nearer the point: on the member's
// first face, then on its second.
std::pair<Location2, Location2> cornersNear(const Footprint& footprint, const Location2& point)
{
    const auto distance = [&point](const Location2& a, const Location2& b) {
        return std::hypot((a.x + b.x) / 2.0 - point.x, (a.y + b.y) / 2.0 - point.y);
    };
    const std::array<Location2, 4>& c = footprint.corners;
    return distance(c[0], c[3]) < distance(c[1], c[2]) ? std::pair{c[0], c[3]} : std::pair{c[1], c[2]};
}

} // namespace

// A header of plies in a bay's walls: each ply flush with its face of its
// small wall's core, as deep as it is, and at each joint between two walls
// the plies on one face meet there: the middle of one wall's ply at the
// joint is that of the other wall's ply on the same face, and their corners
// lie as close as mitres in whole stored units allow.
TEST(BumpOutFraming, TheHeaderPliesOfABaysWallsStandOnTheirFacesAndMeetTheirNeighboursOnTheMitre)
{
    // One stored unit: 1/16 in.
    constexpr double kUnitStep = 0.0625;
    struct Case {
        double angle;
        int16_t side;
        bool mirrored;
    };
    for (const Case c : {Case{45.0, 0, false}, Case{45.0, 1, false}, Case{60.0, 0, false}, Case{30.0, 1, false},
                         Case{45.0, 0, true}, Case{60.0, 1, true}}) {
        SCOPED_TRACE(::testing::Message() << "angle " << c.angle << " side " << c.side << " mirrored " << c.mirrored);
        BumpOutPlan p;
        if (c.mirrored) {
            p.spec().options = static_cast<uint16_t>(p.spec().options | wallFrameSpec::kMirrorElevation);
        }
        bayWindow* bay = p.placeBay(c.angle, c.side);
        cadDetail* detail = p.frame();
        ASSERT_NE(detail, nullptr);
        for (const auto& [ia, ib] : {std::pair{bayWindow::STARTV, bayWindow::CENTRAL}, std::pair{bayWindow::CENTRAL, bayWindow::ENDV}}) {
            SCOPED_TRACE(::testing::Message() << "joint of walls " << ia << " and " << ib);
            const Wall& a = *bay->getSideWall(ia);
            const Location2 vertex = a.getEndPoint(1);
            const std::vector<frameBox*> pliesA = headerPliesOf(detail, ia);
            const std::vector<frameBox*> pliesB = headerPliesOf(detail, ib);
            ASSERT_EQ(pliesA.size(), 2u);
            ASSERT_EQ(pliesB.size(), 2u);
            std::set<const frameBox*> met;
            for (const frameBox* plyA : pliesA) {
                const auto [a0, a1] = cornersNear(footprintOf(*plyA, *p.wall), vertex);
                const Location2 middleA((a0.x + a1.x) / 2.0, (a0.y + a1.y) / 2.0);
                const frameBox* partner = nullptr;
                for (const frameBox* plyB : pliesB) {
                    const auto [b0, b1] = cornersNear(footprintOf(*plyB, *p.wall), vertex);
                    const Location2 middleB((b0.x + b1.x) / 2.0, (b0.y + b1.y) / 2.0);
                    if (std::hypot(middleA.x - middleB.x, middleA.y - middleB.y) < 1e-6) {
                        EXPECT_EQ(partner, nullptr) << "two plies end where one does";
                        partner = plyB;
                        // The mitre is kept in whole stored units, so each
                        // corner lies within one unit of the other's.
                        EXPECT_LT(std::hypot(a0.x - b0.x, a0.y - b0.y), kUnitStep) << "first face";
                        EXPECT_LT(std::hypot(a1.x - b1.x, a1.y - b1.y), kUnitStep) << "second face";
                    }
                }
                ASSERT_NE(partner, nullptr) << "a ply of wall " << ia << " meets no ply of wall " << ib << " at "
                                            << middleA.x << "," << middleA.y;
                EXPECT_EQ(framingRolesOf(*plyA).has(FramingRole::onFirstFace),
                          framingRolesOf(*partner).has(FramingRole::onFirstFace));
                met.insert(partner);
            }
            EXPECT_EQ(met.size(), 2u);
        }
        // Every ply flush with its face of its own wall's core, its depth
        // across it.
        for (int k = 0; k < 3; ++k) {
            const Wall& own = *bay->getSideWall(k);
            for (const frameBox* ply : headerPliesOf(detail, k)) {
                EXPECT_DOUBLE_EQ(ply->getDepth(), 1.5);
                const bool first = framingRolesOf(*ply).has(FramingRole::onFirstFace);
                EXPECT_NE(first, framingRolesOf(*ply).has(FramingRole::onSecondFace)) << "one face, wall " << k;
                frameBox::WallPlacement placed;
                ASSERT_EQ(ply->getWallPlacement(frameBox::WallFaceLines(*p.wall), placed), 1);
                EXPECT_EQ(placed.wall, &own);
                const double f0 = own.getLayerLineOffset(0, 0, 0);
                const double f1 = own.getLayerLineOffset(1, 0, 0);
                EXPECT_NEAR(placed.face0, first ? f0 : f1 - 1.5, 1e-9) << "wall " << k;
                EXPECT_NEAR(placed.face1, first ? f0 + 1.5 : f1, 1e-9) << "wall " << k;
            }
        }
    }
}

TEST(BumpOutFraming, InThreeDimensionsEachMemberOfABayStandsBetweenTheFacesOfItsOwnWall)
{
    BumpOutPlan p;
    bayWindow* bay = p.placeBay();
    p.document.getIDManager().commitNewIDs();
    cadDetail* detail = p.frame();
    ASSERT_NE(detail, nullptr);
    size_t built = 0;
    size_t plies = 0;
    for (int k = 0; k < 3; ++k) {
        const Wall& own = *bay->getSideWall(k);
        const Location2 a = own.getEndPoint(0);
        const Vector2 u = unitAlong(own);
        const double f0 = own.getLayerLineOffset(0, 0, 0);
        const double f1 = own.getLayerLineOffset(1, 0, 0);
        for (frameBox* member : tiedTo(detail, 1, k, false)) {
            // The member's own faces: those of the core, or for a header
            // ply the core's face it stands against and the ply's depth
            // from it.
            frameBox::WallPlacement placed;
            ASSERT_EQ(member->getWallPlacement(frameBox::WallFaceLines(*p.wall), placed), 1);
            const bool ply = member->getKind(frameBox::Kind::isHeader) && member->getDepth() > 0.0;
            plies += ply ? 1 : 0;
            EXPECT_NEAR(placed.face0, ply && !framingRolesOf(*member).has(FramingRole::onFirstFace) ? f1 - member->getDepth() : f0, 1e-9)
                << "wall " << k;
            EXPECT_NEAR(placed.face1, ply && !framingRolesOf(*member).has(FramingRole::onSecondFace) ? f0 + member->getDepth() : f1, 1e-9)
                << "wall " << k;
            plan3D model(nullptr, nullptr);
            ASSERT_EQ(member->buildFaces(model), 6) << "wall " << k;
            ++built;
            for (const std::unique_ptr<Face>& face : model.getFaces()) {
                for (const Location3& v : face->getVertices()) {
                    // Across the small wall: on one of the member's faces.
                    const double across = (v.x - a.x) * u.dy - (v.y - a.y) * u.dx;
                    EXPECT_TRUE(std::fabs(std::fabs(across) - std::fabs(placed.face0)) < 1e-6 ||
                                std::fabs(std::fabs(across) - std::fabs(placed.face1)) < 1e-6)
                        << "wall " << k << " at " << across;
                    EXPECT_GE(v.z, -1e-9);
                    EXPECT_LE(v.z, 96.0 + 1e-9);
                }
            }
        }
    }
    EXPECT_GT(built, 20u);
    EXPECT_EQ(plies, 6u) << "two header plies in each small wall";
}

TEST(BumpOutFraming, AWindowItsWallDoesNotHoldIsReportedAndMitringNoWindowChangesNothing)
{
    BumpOutPlan p;
    bayWindow* bay = p.placeBay();
    EXPECT_EQ(bumpOutIndex(*bay), 1);
    bayWindow loose(&p.document);
    {
        testing_support::ReportWatch reports(true);
        EXPECT_EQ(bumpOutIndex(loose), -1);
        EXPECT_EQ(reports.count("314000449"), 1);
    }
    frameBox member;
    member.setAxis(pvector(Location2(0, 0), Location2(10, 0)));
    member.setKind(frameBox::Kind::isHeader, true);
    const std::vector<frameBox*> members{&member};
    {
        testing_support::ReportWatch reports;
        mitreBayWindowPlates(nullptr, members, 0);
        mitreBowWindowPlates(members, nullptr, 0);
        EXPECT_EQ(reports.count("bay != NULL"), 1);
        EXPECT_EQ(reports.count("bow != NULL"), 1);
    }
    // A member placed in no wall is left as it is.
    mitreBayWindowPlates(bay, members, bayWindow::CENTRAL);
    EXPECT_EQ(member.getAxis().getEndPoint(ENDV).x, 10.0);
    EXPECT_EQ(member.getWallEndShift(0), 0);
    EXPECT_EQ(member.getWallEndShift(1), 0);
}

// The units in a bay's side walls are framed in the room each side wall
// leaves beside them (57 divisions from each rough edge to the framed
// stretch's end, in every one of these bays): as many trimmers as fit after
// a stud's room, up to what the width asks; a filler when no trimmer fits
// but the filler does; else none. Each wall keeps its plates, meeting its
// neighbours' on the mitres, and its end studs whole.
TEST(BumpOutFraming, TheUnitsInABaysSideWallsGetTheTrimmersTheirWallHasRoomForAndTheWallsKeepTheirPlates)
{
    struct Case {
        const char* name;
        int16_t stud;
        int16_t filler;
        int16_t widthLimit;
        size_t jacks;
        double jackWidth;
    };
    const Case cases[] = {
        {"three asked, one fits", 24, 12, 0, 2, 1.5},
        {"a filler fits", 48, 8, 1600, 2, 0.5},
        {"nothing fits", 48, 12, 1600, 0, 0.0},
    };
    for (const double angle : {30.0, 45.0, 60.0}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(::testing::Message() << "angle " << angle << ", " << c.name);
            BumpOutPlan p;
            p.spec().studThickness = c.stud;
            p.spec().fillerThickness = c.filler;
            p.spec().trimmerWidthLimits = {c.widthLimit, c.widthLimit};
            bayWindow* bay = p.placeBay(angle, 0);
            cadDetail* detail = p.frame();
            ASSERT_NE(detail, nullptr);
            expectPlatesMeetOnTheMitre(*p.wall, detail, 1, bayWindow::STARTV, *bay->getSideWall(bayWindow::STARTV),
                                       bayWindow::CENTRAL, *bay->getSideWall(bayWindow::CENTRAL));
            expectPlatesMeetOnTheMitre(*p.wall, detail, 1, bayWindow::CENTRAL, *bay->getSideWall(bayWindow::CENTRAL),
                                       bayWindow::ENDV, *bay->getSideWall(bayWindow::ENDV));
            for (const int k : {bayWindow::STARTV, bayWindow::ENDV}) {
                SCOPED_TRACE(::testing::Message() << "side wall " << k);
                const Wall& own = *bay->getSideWall(k);
                ASSERT_EQ(own.getOpeningList().size(), 1u) << "the bay's unit in its side wall";
                // The unit's header spans it, over the trimmers or alone.
                size_t headers = 0;
                for (const frameBox* member : tiedTo(detail, 1, k, false)) {
                    headers += member->getKind(frameBox::Kind::isHeader) ? 1 : 0;
                }
                EXPECT_GE(headers, 1u);
                // The rough opening stays inside the wall: its end studs
                // stand whole from the bottom plate to the top plates.
                const std::vector<frameBox*> ends = tiedTo(detail, 1, k, true, FramingRole::endStud);
                EXPECT_EQ(ends.size(), 2u);
                for (const frameBox* end : ends) {
                    EXPECT_NEAR(end->getAxis().getLength(), 96.0 - 3 * 1.5, 1e-6);
                }
                const std::vector<frameBox*> jacks = tiedTo(detail, 1, k, true, FramingRole::jackStud);
                EXPECT_EQ(jacks.size(), c.jacks);
                for (const frameBox* jack : jacks) {
                    EXPECT_NEAR(jack->getWidth(), c.jackWidth, 1e-9);
                }
            }
        }
    }
}

namespace {

// Where a member of one of a bay's side walls stands, measured along that
// wall from the host wall: the host end and the front end of a header or a
// sill (the middle of its two corners at each end), the centre of a stud.
struct SideWallMeasure {
    const Wall& wall;
    bool fromEnd; // the end side wall runs from the front to the host

    double along(const Location2& p) const
    {
        const Vector2 u = unitAlong(wall);
        const Location2 s = wall.getEndPoint(0);
        const double a = (p.x - s.x) * u.dx + (p.y - s.y) * u.dy;
        return fromEnd ? wall.getLength() - a : a;
    }
    // The host end and the front end of a horizontal member.
    std::pair<double, double> ends(const Footprint& f) const
    {
        const double a = (along(f.corners[0]) + along(f.corners[3])) / 2.0;
        const double b = (along(f.corners[1]) + along(f.corners[2])) / 2.0;
        return {std::min(a, b), std::max(a, b)};
    }
};

// The numbers a side wall's unit is framed with, from the host wall out.
struct SideWallUnit {
    std::vector<double> jackCentres;
    double jackWidth = 0.0;
    std::vector<std::pair<double, double>> headers;
    std::vector<std::pair<double, double>> sills;
    std::vector<int16_t> hostEndShifts;
};

SideWallUnit sideWallUnitOf(cadDetail* detail, Wall& host, const bayWindow& bay, int k)
{
    SideWallUnit out;
    const SideWallMeasure measure{*bay.getSideWall(k), k == bayWindow::ENDV};
    for (frameBox* member : tiedTo(detail, 1, k, false)) {
        const FramingRoleFlags roles = framingRolesOf(*member);
        const Footprint f = footprintOf(*member, host);
        if (roles.has(FramingRole::jackStud)) {
            // A stud's face outline: its width along the wall.
            std::array<Location3, frameBox::kMaxWallCorners> c0;
            std::array<Location3, frameBox::kMaxWallCorners> c1;
            frameBox::WallPlacement record;
            frameBox::WallFaceLines faces(host);
            const int n = member->getWallCorners(faces, c0, c1, record);
            EXPECT_EQ(n, 4);
            double low = 1e9;
            double high = -1e9;
            for (int i = 0; i < n; ++i) {
                const double a = measure.along(Location2(c0[size_t(i)].x, c0[size_t(i)].y));
                low = std::min(low, a);
                high = std::max(high, a);
            }
            EXPECT_NEAR(high - low, member->getWidth(), 1e-6);
            out.jackCentres.push_back((low + high) / 2.0);
            out.jackWidth = member->getWidth();
            continue;
        }
        const bool header = member->getKind(frameBox::Kind::isHeader);
        if (!header && !roles.has(FramingRole::roughSill)) {
            continue;
        }
        (header ? out.headers : out.sills).push_back(measure.ends(f));
        // The member's end at the host: the end whose corners lie nearer it.
        const double a0 = measure.along(f.corners[0]);
        const double a1 = measure.along(f.corners[1]);
        out.hostEndShifts.push_back(member->getWallEndShift(int16_t(a0 < a1 ? 0 : 1)));
    }
    std::sort(out.jackCentres.begin(), out.jackCentres.end());
    return out;
}

} // namespace

namespace {

// Trimmer set-ups of the framing settings: stud and filler thickness, the
// trimmer width limits, and how many trimmers a side wall's unit then gets.
struct TrimmerSetUp {
    const char* name;
    int16_t stud;
    int16_t filler;
    int16_t widthLimit;
    size_t jacks;
};
constexpr TrimmerSetUp kTrimmerSetUps[] = {
    {"trimmers", 24, 12, 0, 2},
    {"fillers", 48, 8, 1600, 2},
    {"no trimmers", 48, 12, 1600, 0},
};

// A bay at the angle on the side, framed with the set-up (its elevations
// mirrored or not).
struct FramedBay {
    BumpOutPlan p;
    bayWindow* bay = nullptr;
    cadDetail* detail = nullptr;

    FramedBay(double angle, int16_t side, bool mirrored, const TrimmerSetUp& c)
    {
        p.spec().studThickness = c.stud;
        p.spec().fillerThickness = c.filler;
        p.spec().trimmerWidthLimits = {c.widthLimit, c.widthLimit};
        if (mirrored) {
            p.spec().options = static_cast<uint16_t>(p.spec().options | wallFrameSpec::kMirrorElevation);
        }
        bay = p.placeBay(angle, side);
        detail = p.frame();
    }
};

} // namespace

// Both side walls of a bay frame their unit alike, each seen from the host
// wall: at the host end a header rests on the whole trimmer (it ends at the
// trimmer's outer edge) and a sill stands between the trimmers (it ends at
// the inner edge), square cut; at the front end both run on to the joint
// with the front wall. Without trimmers both end at the rough opening.
TEST(BumpOutFraming, BothSideWallsOfABayEndTheirHeadersAndSillsAtTheTrimmersByTheHost)
{
    constexpr double kDivision = 1.0 / 16.0;
    for (const double angle : {30.0, 45.0, 60.0}) {
        for (const int16_t side : {int16_t(0), int16_t(1)}) {
            for (const bool mirrored : {false, true}) {
                for (const TrimmerSetUp& c : kTrimmerSetUps) {
                    SCOPED_TRACE(::testing::Message() << angle << " degrees, side " << side
                                                      << (mirrored ? ", mirrored" : "") << ", " << c.name);
                    FramedBay framed(angle, side, mirrored, c);
                    BumpOutPlan& p = framed.p;
                    bayWindow* bay = framed.bay;
                    cadDetail* detail = framed.detail;
                    ASSERT_NE(detail, nullptr);
                    std::array<SideWallUnit, 2> units;
                    for (const int k : {bayWindow::STARTV, bayWindow::ENDV}) {
                        SCOPED_TRACE(::testing::Message() << "side wall " << k);
                        const SideWallUnit& unit = units[size_t(k)] = sideWallUnitOf(detail, *p.wall, *bay, k);
                        const double length = bay->getSideWall(k)->getLength();
                        ASSERT_EQ(unit.jackCentres.size(), c.jacks);
                        ASSERT_EQ(unit.headers.size(), 2u) << "a ply on each face";
                        ASSERT_EQ(unit.sills.size(), 1u);
                        const double sillHostEnd = unit.sills.front().first;
                        for (const auto& [hostEnd, frontEnd] : unit.headers) {
                            if (c.jacks > 0) {
                                EXPECT_NEAR(hostEnd, unit.jackCentres.front() - unit.jackWidth / 2.0, 1e-6)
                                    << "the header rests on the whole trimmer";
                            } else {
                                EXPECT_NEAR(hostEnd, sillHostEnd, 1e-6) << "the header spans the rough opening";
                            }
                            // On to the joint, past the far trimmer.
                            EXPECT_GT(frontEnd, length - 2.0);
                        }
                        if (c.jacks > 0) {
                            EXPECT_NEAR(sillHostEnd, unit.jackCentres.front() + unit.jackWidth / 2.0, 1e-6)
                                << "the sill stands between the trimmers";
                        }
                        EXPECT_NEAR(unit.sills.front().second, length, 1e-6) << "the sill reaches the joint";
                        for (const int16_t shift : unit.hostEndShifts) {
                            EXPECT_EQ(shift, 0) << "square cut at the host";
                        }
                    }
                    // The two side walls alike, to a division.
                    for (size_t j = 0; j < units[0].jackCentres.size() && j < units[1].jackCentres.size(); ++j) {
                        EXPECT_NEAR(units[0].jackCentres[j], units[1].jackCentres[j], kDivision) << "trimmer " << j;
                    }
                    if (units[0].headers.size() == units[1].headers.size()) {
                        for (size_t j = 0; j < units[0].headers.size(); ++j) {
                            EXPECT_NEAR(units[0].headers[j].first, units[1].headers[j].first, kDivision);
                        }
                    }
                    if (!units[0].sills.empty() && !units[1].sills.empty()) {
                        EXPECT_NEAR(units[0].sills.front().first, units[1].sills.front().first, kDivision);
                    }
                }
            }
        }
    }
}

// The two side walls of a bay are mirror images of each other, and so is
// their framing: seen from the host, each trimmer, header and sill of one
// stands exactly where the other's does, the end side wall running from the
// front back to the host notwithstanding (its places are rounded from the
// host, as the start side wall's are).
TEST(BumpOutFraming, BothSideWallsOfABayFrameTheirUnitsAtTheSamePlacesFromTheHost)
{
    for (const double angle : {30.0, 45.0, 60.0, 75.0, 90.0}) {
        for (const int16_t side : {int16_t(0), int16_t(1)}) {
            for (const bool mirrored : {false, true}) {
                for (const TrimmerSetUp& c : kTrimmerSetUps) {
                    SCOPED_TRACE(::testing::Message() << angle << " degrees, side " << side
                                                      << (mirrored ? ", mirrored" : "") << ", " << c.name);
                    FramedBay framed(angle, side, mirrored, c);
                    ASSERT_NE(framed.detail, nullptr);
                    const SideWallUnit first = sideWallUnitOf(framed.detail, *framed.p.wall, *framed.bay, bayWindow::STARTV);
                    const SideWallUnit last = sideWallUnitOf(framed.detail, *framed.p.wall, *framed.bay, bayWindow::ENDV);
                    ASSERT_EQ(first.jackCentres.size(), last.jackCentres.size());
                    for (size_t j = 0; j < first.jackCentres.size(); ++j) {
                        EXPECT_NEAR(first.jackCentres[j], last.jackCentres[j], 1e-6) << "trimmer " << j;
                    }
                    ASSERT_EQ(first.headers.size(), last.headers.size());
                    ASSERT_EQ(first.sills.size(), last.sills.size());
                    const auto byHostEnd = [](std::vector<std::pair<double, double>> spans) {
                        std::sort(spans.begin(), spans.end());
                        return spans;
                    };
                    const auto headersA = byHostEnd(first.headers);
                    const auto headersB = byHostEnd(last.headers);
                    for (size_t j = 0; j < headersA.size(); ++j) {
                        EXPECT_NEAR(headersA[j].first, headersB[j].first, 1e-6) << "header " << j << " at the host";
                    }
                    for (size_t j = 0; j < first.sills.size(); ++j) {
                        EXPECT_NEAR(first.sills[j].first, last.sills[j].first, 1e-6) << "sill at the host";
                        EXPECT_NEAR(first.sills[j].second, last.sills[j].second, 1e-6) << "sill at the front";
                    }
                }
            }
        }
    }
}

namespace {

// At a joint of two small walls (a ends, b begins) the plates of each
// height leave no gap: along the middle of either wall from the joint out,
// and at the joint itself, every point lies in a plate of that height of
// one wall or the other.
void expectPlatesCloseTheCorner(Wall& host, cadDetail* detail, int32_t ia, const Wall& a, int32_t ib, const Wall& b)
{
    const Location2 vertex = a.getEndPoint(1);
    const Vector2 ua = unitAlong(a);
    const Vector2 ub = unitAlong(b);
    std::map<long, std::vector<Footprint>> byHeight;
    for (const int32_t k : {ia, ib}) {
        for (const frameBox* plate : tiedTo(detail, 1, k, true)) {
            const Footprint f = footprintOf(*plate, host);
            byHeight[std::lround(f.low * 16.0)].push_back(f);
        }
    }
    ASSERT_EQ(byHeight.size(), 3u) << "a bottom plate and two top plates";
    for (const auto& [height, plates] : byHeight) {
        ASSERT_EQ(plates.size(), 2u) << "one plate of each wall at " << height / 16.0;
        const auto covered = [&plates](const Location2& q) {
            return inside(plates[0], q) || inside(plates[1], q);
        };
        for (double d = 0.1; d <= 6.0; d += 0.25) {
            EXPECT_TRUE(covered(Location2(vertex.x - ua.dx * d, vertex.y - ua.dy * d)))
                << "a gap along the first wall " << d << " from the joint, height " << height / 16.0;
            EXPECT_TRUE(covered(Location2(vertex.x + ub.dx * d, vertex.y + ub.dy * d)))
                << "a gap along the second wall " << d << " from the joint, height " << height / 16.0;
        }
    }
}

} // namespace

// At every side angle a bay may be turned to, each of its three walls frames
// its unit under a header longer than the unit (a ply on each face), and
// the walls' plates close the corners: mitred where the side walls lean,
// butted where they stand square or nearly.
TEST(BumpOutFraming, AtEverySideAngleEachWallOfABayHasAHeaderAndItsPlatesCloseTheCorners)
{
    for (const double angle : {15.0, 30.0, 45.0, 60.0, 75.0, 89.0, 90.0}) {
        for (const int16_t side : {int16_t(0), int16_t(1)}) {
            SCOPED_TRACE(::testing::Message() << angle << " degrees, side " << side);
            BumpOutPlan p;
            bayWindow* bay = p.placeBay(angle, side);
            cadDetail* detail = p.frame();
            ASSERT_NE(detail, nullptr);
            for (int k = 0; k < 3; ++k) {
                SCOPED_TRACE(::testing::Message() << "wall " << k);
                size_t headers = 0;
                for (const frameBox* member : tiedTo(detail, 1, k, false)) {
                    if (member->getKind(frameBox::Kind::isHeader)) {
                        ++headers;
                        EXPECT_GT(member->getAxis().getLength(), bay->getElement(k)->getWidth())
                            << "the header spans the unit";
                    }
                }
                EXPECT_EQ(headers, 2u);
            }
            Wall& start = *bay->getSideWall(bayWindow::STARTV);
            Wall& front = *bay->getSideWall(bayWindow::CENTRAL);
            Wall& end = *bay->getSideWall(bayWindow::ENDV);
            {
                SCOPED_TRACE("start corner");
                expectPlatesCloseTheCorner(*p.wall, detail, bayWindow::STARTV, start, bayWindow::CENTRAL, front);
            }
            {
                SCOPED_TRACE("end corner");
                expectPlatesCloseTheCorner(*p.wall, detail, bayWindow::CENTRAL, front, bayWindow::ENDV, end);
            }
            if (angle < 88.0) {
                expectPlatesMeetOnTheMitre(*p.wall, detail, 1, bayWindow::STARTV, start, bayWindow::CENTRAL, front);
                expectPlatesMeetOnTheMitre(*p.wall, detail, 1, bayWindow::CENTRAL, front, bayWindow::ENDV, end);
            }
        }
    }
}

// A bay read from a file may stand past square, its side walls leaning out:
// the plates of its walls still close the sharp corners at the front, on
// the mitre.
TEST(BumpOutFraming, ABayPastSquareClosesTheSharpCornersOfItsFrontOnTheMitre)
{
    for (const double angle : {100.0, 105.0, 120.0, 135.0}) {
        for (const int16_t side : {int16_t(0), int16_t(1)}) {
            SCOPED_TRACE(::testing::Message() << angle << " degrees, side " << side);
            BumpOutPlan p;
            bayWindow* bay = p.placeBay(90.0, side, 60.0);
            bay->setSideCos(std::cos(angle * Vector2::kPi / 180.0));
            bay->rebuild();
            cadDetail* detail = p.frame();
            ASSERT_NE(detail, nullptr);
            Wall& start = *bay->getSideWall(bayWindow::STARTV);
            Wall& front = *bay->getSideWall(bayWindow::CENTRAL);
            Wall& end = *bay->getSideWall(bayWindow::ENDV);
            {
                SCOPED_TRACE("start corner");
                expectPlatesCloseTheCorner(*p.wall, detail, bayWindow::STARTV, start, bayWindow::CENTRAL, front);
                expectPlatesMeetOnTheMitre(*p.wall, detail, 1, bayWindow::STARTV, start, bayWindow::CENTRAL, front);
            }
            {
                SCOPED_TRACE("end corner");
                expectPlatesCloseTheCorner(*p.wall, detail, bayWindow::CENTRAL, front, bayWindow::ENDV, end);
                expectPlatesMeetOnTheMitre(*p.wall, detail, 1, bayWindow::CENTRAL, front, bayWindow::ENDV, end);
            }
        }
    }
}
