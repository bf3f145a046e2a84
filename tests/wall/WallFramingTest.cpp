// Wall framing: opening outlines, panels and rough openings, plates and
// studs, the framing around openings, and the framing detail, each checked
// on the members a framed wall part gets.
#include <algorithm>
#include <array>
#include <cfloat>
#include <functional>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CurvedTurns.h"
#include "cad/Line.h"
#include "cad/cadDetail.h"
#include "cad/cirArc.h"
#include "cad/picture.h"
#include "cad/polyLine.h"
#include "document/Document.h"
#include "document/WallType.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "openings/door.h"
#include "openings/bayWindow.h"
#include "openings/mullOpening.h"
#include "openings/nwindow.h"
#include "platform/FramingRoutines.h"
#include "platform/CrossBox.h"
#include "platform/FrameProfile.h"
#include "platform/frameBox.h"
#include "platform/platForm.h"
#include "view3d/plan3D.h"
#include "view3d/Face.h"
#include "wall/Wall.h"
#include "wall/WallFraming.h"
#include "wall/WallIntersections.h"
#include "wall/WallLayerCorners.h"
#include "wall/WallLayerCutOuts.h"
#include "wall/WallLayerPiece.h"
#include "wall/WallPart.h"
#include "wall/WallVertex.h"
#include "rooms/RoomWallSide.h"
#include "rooms/room.h"
#include "shell/WindowShell.h"
#include "text/specCallout.h"
#include "foundation/Vector2.h"
#include "wall/WallHeightSegment.h"
#include "wall/wallFrameSpec.h"
#include "CadDetailCleanup.h"
#include "LevelWallHeights.h"

namespace {

struct FramingFloor : ::testing::Test {
    FramingFloor()
    {
        document.setGenInfo(std::make_unique<genPlanInfo>(&document));
        document.getGenInfo()->ensureWallFrameSpec();
        document.setFloorPlan(1, std::make_unique<plan>(&document));
        floor = document.getFloorPlan(1);
        framingReports().clear();
    }
    ~FramingFloor() override { deleteFloorCadDetails(document); }
    // A wall from a to b with a level top and a level bottom at 0.
    Wall* addWall(Location2 a, Location2 b, double height = 96.0, double thickness = 3.5, plan* on = nullptr)
    {
        auto* wall = new Wall();
        wall->initFromLine(pvector(a, b), {}, {}, thickness, on != nullptr ? on : floor, 8);
        wall->setDocument(document);
        const double length = wall->getLength();
        addSegment(*wall, WallHeightSegment::kBase, 0, length, 0, 0);
        addSegment(*wall, WallHeightSegment::kTop, 0, length, height, height);
        return wall;
    }
    static void addSegment(Wall& wall, int32_t kind, double from, double to, double startHeight, double endHeight)
    {
        WallHeightSegment segment(kind, startHeight, endHeight);
        segment.setPosition(0, from);
        segment.setPosition(1, to);
        wall.getHeightSegments().push_back(segment);
    }
    template <class Kind>
    Kind* addOpening(Wall& wall, double along, double width, int32_t bottom16, int32_t top16)
    {
        auto* placed = new Kind(&document);
        placed->setPositionAlong(along);
        placed->setWidth(width);
        placed->setBottomHeight(bottom16);
        placed->setTopHeight(top16);
        wall.addOpening(placed, Wall::kAddQuiet, false);
        return placed;
    }
    wallFrameSpec& spec() { return *document.getGenInfo()->getWallFrameSpec(); }

    Document document;
    plan* floor = nullptr;
};

std::vector<frameBox*> membersOf(cadDetail* detail)
{
    return detail != nullptr ? framingMembersOf(detail->getPicture()) : std::vector<frameBox*>{};
}

bool has(const frameBox& member, FramingRole role)
{
    return framingRolesOf(member).has(role);
}

bool isVertical(const frameBox& member)
{
    return std::fabs(member.getAxis().getDirection(STARTV).dx) < 1e-9;
}

std::vector<frameBox*> where(const std::vector<frameBox*>& members, const std::function<bool(const frameBox&)>& test)
{
    std::vector<frameBox*> out;
    std::copy_if(members.begin(), members.end(), std::back_inserter(out), [&test](const frameBox* m) { return test(*m); });
    std::sort(out.begin(), out.end(), [](const frameBox* a, const frameBox* b) {
        return a->getAxis().getMidPoint().x < b->getAxis().getMidPoint().x;
    });
    return out;
}

double xOf(const frameBox& member)
{
    return member.getAxis().getMidPoint().x;
}

// Plain studs: vertical, neither end studs nor opening members.
bool isRegularStud(const frameBox& m)
{
    return isVertical(m) && !m.getKind(frameBox::Kind::isBlocking) && !has(m, FramingRole::endStud) && !has(m, FramingRole::jackStud) &&
           !has(m, FramingRole::cripple);
}

size_t panelCount(cadDetail* detail)
{
    if (detail == nullptr) {
        return 0;
    }
    size_t count = 0;
    auto& objects = detail->getPicture().getObjectList();
    for (int32_t i = 0; i < objects.size(); ++i) {
        if (auto* outline = dynamic_cast<polyLineS2*>(objects.getAt(i)); outline != nullptr && outline->getPolyType() == 15) {
            ++count;
        }
    }
    return count;
}

} // namespace

// --- Opening outlines ---------------------------------------------------------------------

TEST_F(FramingFloor, AWindowsOutlineIsItsWidthWidenedByTheSideAllowance)
{
    Wall* wall = addWall({0, 0}, {120, 0});
    auto* window = addOpening<nwindow>(*wall, 60.0, 36.0, 36 * 16, 80 * 16);
    window->setFramingSetting(opening::kSideAllowanceSetting, 8);
    struct Case {
        bool finished;
        double left;
        double right;
    };
    for (const Case c : {Case{false, 41.5, 78.5}, Case{true, 42.0, 78.0}}) {
        std::vector<OpeningOutlineRecord> records;
        FramingOutlineOptions options;
        options.finishedSize = c.finished;
        ASSERT_EQ(window->addFramingOutline(records, 0, 0.0, 0.0, 0, options, nullptr), 0);
        ASSERT_EQ(records.size(), 1u);
        EXPECT_DOUBLE_EQ(records[0].leftEdge(), c.left) << c.finished;
        EXPECT_DOUBLE_EQ(records[0].rightEdge(), c.right) << c.finished;
        EXPECT_EQ(records[0].pointCount, 2);
    }
}

TEST_F(FramingFloor, ACornerWindowsOutlineRunsOnTowardsTheCornerItReaches)
{
    struct Case {
        uint16_t style;
        int pointCount;  // of a polygonal head of its own
        bool neighbour;  // a window standing right beside it on the left
        double left;
        double right;
    };
    // Twice the 3 1/2 wall and an inch: 9.
    for (const Case c : {Case{0, 0, false, 42.0, 78.0}, Case{0x40, 0, false, 33.0, 78.0}, Case{0x80, 0, false, 42.0, 87.0},
                         Case{0xC0, 0, false, 33.0, 87.0}, Case{0x40, 2, false, 42.0, 78.0},
                         Case{0x40, 0, true, 42.0, 78.0}}) {
        Wall* wall = addWall({0, 0}, {120, 0});
        auto* window = addOpening<nwindow>(*wall, 60.0, 36.0, 36 * 16, 80 * 16);
        window->setStyleFlags(c.style);
        if (c.pointCount == 2) {
            window->setHeadPoints({{0, 0}, {36 * 16, 0}});
        }
        if (c.neighbour) {
            addOpening<nwindow>(*wall, 30.0, 24.0, 36 * 16, 80 * 16);
        }
        std::vector<OpeningOutlineRecord> records;
        FramingOutlineOptions options;
        options.finishedSize = true;
        ASSERT_EQ(window->addFramingOutline(records, 0, 0.0, 0.0, 0, options, nullptr), 0);
        ASSERT_EQ(records.size(), 1u);
        EXPECT_DOUBLE_EQ(records[0].leftEdge(), c.left) << c.style << " " << c.pointCount << " " << c.neighbour;
        EXPECT_DOUBLE_EQ(records[0].rightEdge(), c.right) << c.style << " " << c.pointCount << " " << c.neighbour;
    }
}

TEST_F(FramingFloor, AGateInARailingHasItsHeadJustAboveTheRailingTop)
{
    // A 36 railing: a gate up to 4 above its top heads at 40, with no header
    // allowance; a taller door, or the same gate in a plain wall, keeps its
    // head and rises by the allowance.
    struct Case {
        bool railing;
        double top;
        bool raised;
        double head;
    };
    for (const Case c : {Case{true, 30.0, false, 40.0}, Case{true, 39.5, false, 40.0}, Case{true, 80.0, true, 80.0},
                         Case{false, 30.0, true, 30.0}}) {
        SCOPED_TRACE(c.top);
        Wall* wall = addWall({0, 0}, {120, 0});
        wall->setRailing(c.railing);
        auto* gate = addOpening<door>(*wall, 60.0, 36.0, 0, static_cast<int32_t>(c.top * 16));
        // A 5 1/2 header allowance.
        gate->setFramingSetting(0, 88);
        double header = 0.0;
        double bottom = 0.0;
        double side = 0.0;
        bool onFloor = false;
        FramingOutlineOptions options;
        gate->getFramingAllowances(0, header, bottom, side, onFloor, options);
        ASSERT_GT(header, 0.0);
        std::vector<OpeningOutlineRecord> records;
        ASSERT_EQ(gate->addFramingOutline(records, 0, 0.0, 0.0, 0, options, nullptr), 0);
        ASSERT_EQ(records.size(), 1u);
        EXPECT_DOUBLE_EQ(records[0].headHeights[0], c.head + (c.raised ? header : 0.0));
        EXPECT_DOUBLE_EQ(records[0].headHeights[1], records[0].headHeights[0]);
    }
}

TEST_F(FramingFloor, InACurvedWallTheHalfWidthIsTakenAsAnArcOfTheFramingLine)
{
    Wall* wall = addWall({0, 0}, {120, 0});
    wall->setReferenceLine(cirArc(Location2(0, 0), 120.0, 0.0, 1.5, false));
    ASSERT_TRUE(wall->isCurved());
    ASSERT_NEAR(wall->getArcRadius(), 120.0, 1e-9);
    auto* window = addOpening<nwindow>(*wall, 60.0, 36.0, 36 * 16, 80 * 16);
    std::vector<OpeningOutlineRecord> records;
    window->addFramingOutline(records, 0, 0.0, 114.0, 0, FramingOutlineOptions{}, nullptr);
    ASSERT_EQ(records.size(), 1u);
    const double half = 114.0 * std::asin(18.0 / 114.0);
    EXPECT_NEAR(records[0].rightEdge() - records[0].leftEdge(), 2.0 * half, 1e-9);
    EXPECT_NEAR((records[0].rightEdge() + records[0].leftEdge()) / 2.0, 60.0 * 114.0 / 120.0, 1e-9);
}

TEST_F(FramingFloor, APolygonalHeadThatScalesWithACurvedWallIsScaledAboutItsCentre)
{
    // On a framing line of radius 114 in a wall of radius 120, an opening
    // that scales with the wall has its head points 114/120 as far from its
    // centre as those of one that does not.
    Wall* wall = addWall({0, 0}, {120, 0});
    wall->setReferenceLine(cirArc(Location2(0, 0), 120.0, 0.0, 1.5, false));
    ASSERT_TRUE(wall->isCurved());
    std::vector<std::vector<double>> positions;
    for (const bool scaled : {false, true}) {
        auto* window = addOpening<nwindow>(*wall, 60.0, 36.0, 36 * 16, 80 * 16);
        window->setHeadPoints({{0, 0}, {12 * 16, 8 * 16}, {36 * 16, 0}});
        window->setStateFlags(0x4000, scaled);
        std::vector<OpeningOutlineRecord> records;
        window->addFramingOutline(records, 0, 0.0, 114.0, 0, FramingOutlineOptions{}, nullptr);
        ASSERT_EQ(records.size(), 1u);
        ASSERT_EQ(records[0].pointCount, 3);
        positions.emplace_back(records[0].headPositions.begin(), records[0].headPositions.begin() + 3);
    }
    const double centre = 60.0 * 114.0 / 120.0;
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(positions[1][i] - centre, (positions[0][i] - centre) * 114.0 / 120.0, 1e-9) << i;
    }
    EXPECT_GT(std::fabs(positions[0][0] - centre), 10.0);
}

TEST_F(FramingFloor, AnOpeningWithinATolerenceOfTheFloorStandsOnIt)
{
    Wall* wall = addWall({0, 0}, {120, 0});
    struct Case {
        int32_t bottom16;
        bool onFloor;
    };
    for (const Case c : {Case{0, true}, Case{15, true}, Case{-15, true}, Case{16, false}, Case{32, false}}) {
        auto* entry = addOpening<door>(*wall, 60.0, 32.0, c.bottom16, 80 * 16);
        std::vector<OpeningOutlineRecord> records;
        entry->addFramingOutline(records, 0, 0.0, 0.0, 0, FramingOutlineOptions{}, nullptr);
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ((records[0].flags & OpeningOutlineRecord::kOnFloor) != 0, c.onFloor) << c.bottom16;
        wall->unlinkOpening(entry);
        delete entry;
    }
}

TEST(FramingHeads, AnArchedHeadUnderASlopedTopIsNotCutUnderALevelOneItIs)
{
    OpeningOutlineRecord arch;
    arch.pointCount = 4;
    arch.headPositions = {40.0, 50.0, 70.0, 80.0};
    arch.headHeights = {84.0, 94.0, 94.0, 84.0};
    struct Case {
        double left;
        double centre;
        double right;
        bool cut;
    };
    for (const Case c : {Case{88.5, 90.0, 91.5, false}, Case{89.0, 90.0, 91.0, true}, Case{90.0, 90.0, 90.0, true}}) {
        OpeningOutlineRecord record = arch;
        EXPECT_EQ(cutHeadAtLevelTop(record, &c.left, &c.centre, &c.right), c.cut) << c.left;
        if (c.cut) {
            const double highest = *std::max_element(record.headHeights.begin(), record.headHeights.begin() + record.pointCount);
            EXPECT_DOUBLE_EQ(highest, 90.0);
            EXPECT_EQ(record.pointCount, 4);
            EXPECT_DOUBLE_EQ(record.leftEdge(), 40.0);
            EXPECT_DOUBLE_EQ(record.rightEdge(), 80.0);
        } else {
            EXPECT_EQ(record.headHeights, arch.headHeights);
        }
    }
    // Cut at a height, only the part of the head above it stays.
    OpeningOutlineRecord above = arch;
    ASSERT_TRUE(cutHeadAtHeight(above, 90.0));
    ASSERT_EQ(above.pointCount, 4);
    EXPECT_DOUBLE_EQ(above.headPositions[0], 46.0);
    EXPECT_DOUBLE_EQ(above.headHeights[0], 90.0);
    EXPECT_DOUBLE_EQ(above.headPositions[3], 74.0);
    const double* none = nullptr;
    OpeningOutlineRecord untouched = arch;
    EXPECT_FALSE(cutHeadAtLevelTop(untouched, none, none, none)) << "no centre height, no cut";
}

// --- Panels and rough openings ----------------------------------------------------------

TEST_F(FramingFloor, AnElevationUnder300SquareInchesMakesNoPanel)
{
    struct Case {
        double length;
        double height;
        size_t panels;
    };
    for (const Case c : {Case{16, 18, 0}, Case{17, 18, 1}}) {
        Wall* wall = addWall({0, 0}, {c.length, 0}, c.height);
        cadDetail* detail = frameWallPart(*wall, spec());
        EXPECT_EQ(panelCount(detail), c.panels) << c.length;
        EXPECT_EQ(membersOf(detail).empty(), c.panels == 0) << c.length;
    }
}

TEST_F(FramingFloor, AnOutlineTouchingItselfOnceStaysOnePanelTwiceItIsCut)
{
    auto loopOf = [](const std::vector<Location2>& points) {
        FramingLoop loop;
        for (size_t i = 0; i < points.size(); ++i) {
            loop.push_back({points[i], points[(i + 1) % points.size()], 0, 0.0, 0});
        }
        return loop;
    };
    WallFramingInfo info;
    std::vector<FramingPanel> once;
    prepareFramingPanels(info, loopOf({{0, 0}, {0, 20}, {20, 20}, {20, 40}, {40, 40}, {40, 20}, {20, 20}, {20, 0}}), once);
    ASSERT_EQ(once.size(), 1u);
    EXPECT_NEAR(once[0].area(), 800.0, 1e-9);
    std::vector<FramingPanel> twice;
    prepareFramingPanels(info,
                         loopOf({{0, 0}, {0, 20}, {20, 20}, {20, 40}, {40, 40}, {40, 60}, {60, 60}, {60, 40},
                                 {40, 40}, {40, 20}, {20, 20}, {20, 0}}),
                         twice);
    ASSERT_EQ(twice.size(), 3u);
    for (const FramingPanel& panel : twice) {
        EXPECT_NEAR(panel.area(), 400.0, 1e-9);
    }
}

// An outline whose bottom rises through its top crosses itself: only the
// largest simple piece of its own turn is a panel, its edges keeping their
// records; the loop beyond the crossing turns the other way and goes.
TEST_F(FramingFloor, AnOutlineCrossingItselfKeepsOnlyItsLargestSimplePiece)
{
    constexpr uint16_t kTopFlags = FramingEdge::kNotchEdge;
    const FramingLoop crossing = {{{0, 96}, {120, 96}, kTopFlags, 0.0, 0},
                                  {{120, 96}, {120, 120}, FramingEdge::kSecondStep, 0.0, 0},
                                  {{120, 120}, {0, 0}, 0, 0.0, 0},
                                  {{0, 0}, {0, 96}, FramingEdge::kFirstStep, 2.0, 0}};
    WallFramingInfo info;
    std::vector<FramingPanel> panels;
    prepareFramingPanels(info, crossing, panels);
    ASSERT_EQ(panels.size(), 1u);
    ASSERT_EQ(panels[0].loops.size(), 1u);
    const FramingLoop& kept = panels[0].loops.front();
    EXPECT_NEAR(panels[0].area(), 96.0 * 96.0 / 2.0, 1e-9);
    ASSERT_EQ(kept.size(), 3u);
    double right = 0.0;
    for (const FramingEdge& edge : kept) {
        right = std::max(right, edge.a.x);
        if (edge.dx() > 0.5) {
            EXPECT_EQ(edge.flags, kTopFlags) << "the top's piece keeps its record";
        }
        if (std::fabs(edge.dx()) < 1e-9) {
            EXPECT_EQ(edge.flags, FramingEdge::kFirstStep);
            EXPECT_DOUBLE_EQ(edge.endOffset, 2.0);
        }
    }
    EXPECT_NEAR(right, 96.0, 1e-9);
}

// Under a valley between two roofs an attic wall narrows to a neck: it is
// framed as two panels, one each side; any other wall stays one panel. The
// wall's ends stay where they are, and the panels' wall-end edges are
// marked to stay put when the outline is offset.
TEST_F(FramingFloor, AnAtticWallIsSplitAtANarrowNeckIntoTwoPanels)
{
    struct Case {
        bool attic;
        double valley;  // the top's height at the valley, x 120
        size_t panels;
    };
    for (const Case c : {Case{true, 3.0, 2}, Case{false, 3.0, 1}, Case{true, 30.0, 1}}) {
        SCOPED_TRACE(std::string(c.attic ? "attic " : "wall ") + std::to_string(c.valley));
        Wall* wall = addWall({0, 0}, {240, 0});
        wall->setAtticWall(c.attic);
        wall->getHeightSegments().clear();
        addSegment(*wall, WallHeightSegment::kBase, 0, 240, 0, 0);
        addSegment(*wall, WallHeightSegment::kTop, 0, 100, 60, 60);
        addSegment(*wall, WallHeightSegment::kTop, 100, 120, 60, c.valley);
        addSegment(*wall, WallHeightSegment::kTop, 120, 140, c.valley, 60);
        addSegment(*wall, WallHeightSegment::kTop, 140, 240, 60, 60);
        WallFramingInfo info;
        std::vector<FramingPanel> panels;
        prepareFramingPanels(info, buildFramingOutline(*wall, 0, info), panels);
        ASSERT_EQ(panels.size(), c.panels);
        double least = 1e9;
        double most = -1e9;
        for (const FramingPanel& panel : panels) {
            double lo = 1e9;
            double hi = -1e9;
            for (const FramingEdge& edge : panel.loops.front()) {
                lo = std::min(lo, edge.a.x);
                hi = std::max(hi, edge.a.x);
            }
            if (c.panels == 2) {
                // Grown back from the split, the valley's slopes run on to
                // the bottom: the pieces meet within a few inches of it.
                EXPECT_TRUE((lo == 0.0 && hi < 122.0) || (hi == 240.0 && lo > 118.0)) << lo << " " << hi;
            }
            least = std::min(least, lo);
            most = std::max(most, hi);
        }
        EXPECT_NEAR(least, 0.0, 1e-9);
        EXPECT_NEAR(most, 240.0, 1e-9);
        // Framed, each panel of the detail has its studs and its wall-end
        // edges marked.
        cadDetail* detail = frameWallPart(*wall, spec());
        EXPECT_EQ(panelCount(detail), c.panels);
        ASSERT_NE(detail, nullptr);
        auto& objects = detail->getPicture().getObjectList();
        size_t marked = 0;
        for (int32_t i = 0; i < objects.size(); ++i) {
            auto* outline = dynamic_cast<polyLineS2*>(objects.getAt(i));
            if (outline == nullptr || outline->getPolyType() != 15) {
                continue;
            }
            for (int32_t e = 0; e < outline->numEdges(); ++e) {
                if (outline->isEdgeSlotEmpty(e)) {
                    continue;
                }
                const Line& line = outline->getLine(e);
                const bool wallEnd = std::fabs(line.getEndPoint(STARTV).x - line.getEndPoint(ENDV).x) < 1e-9 &&
                                     (std::fabs(line.getEndPoint(STARTV).x) < 1e-9 ||
                                      std::fabs(line.getEndPoint(STARTV).x - 240.0) < 1e-9);
                EXPECT_EQ((line.getFlags() & CADObject::kFlagA5) != 0, wallEnd) << line.getEndPoint(STARTV).x;
                marked += wallEnd ? 1 : 0;
            }
        }
        EXPECT_EQ(marked, 2u);
    }
}

TEST_F(FramingFloor, GangedWindowsCloseTogetherAreOneOpeningALittleFurtherTheyArePulledToThreeStuds)
{
    struct Case {
        double gap;          // between the rough openings, in inches
        size_t records;      // openings framed
        int32_t pulledGap;   // the gap afterwards, in divisions (-1 joined)
    };
    for (const Case c : {Case{3.0, 1, -1}, Case{5.25, 2, 72}, Case{7.0, 2, 112}}) {
        Wall* wall = addWall({0, 0}, {240, 0});
        auto* a = addOpening<nwindow>(*wall, 60.0, 30.0, 36 * 16, 80 * 16);
        auto* b = addOpening<nwindow>(*wall, 60.0 + 30.0 + c.gap, 30.0, 36 * 16, 80 * 16);
        a->setFramingFlags(opening::kFramingGangedWithNext);
        b->setFramingFlags(opening::kFramingGangedWithPrevious);
        WallFramingInfo info;
        std::vector<FramingPanel> panels;
        prepareFramingPanels(info, buildFramingOutline(*wall, 0, info), panels);
        cutRoughOpenings(*wall, panels, info, spec());
        ASSERT_EQ(info.openings.size(), c.records) << c.gap;
        if (c.records == 1) {
            EXPECT_EQ(info.openings[0].leftJamb(), 45 * 16);
            EXPECT_EQ(info.openings[0].rightJamb(), (75 + 3 + 30) * 16);
            EXPECT_EQ(info.openings[0].groupSize, 2);
        } else {
            EXPECT_EQ(info.openings[1].leftJamb() - info.openings[0].rightJamb(), c.pulledGap) << c.gap;
        }
    }
}

TEST_F(FramingFloor, AJackZoneEndingHalfAStudShortOfTheWallEndIsPulledOutToLeaveOneStud)
{
    struct Case {
        double leftJamb; // inches from the wall's start
        int32_t after;   // divisions
    };
    // One stud plus the jack allowance (1 1/2 in) is 3 in; half a stud short
    // of that ends the jack zone 3/4 in too close, a whole stud and more
    // leaves it.
    for (const Case c : {Case{3.75, 49}, Case{3.5, 49}, Case{6.0, 96}}) {
        Wall* wall = addWall({0, 0}, {120, 0});
        addOpening<nwindow>(*wall, c.leftJamb + 15.0, 30.0, 36 * 16, 80 * 16);
        WallFramingInfo info;
        std::vector<FramingPanel> panels;
        prepareFramingPanels(info, buildFramingOutline(*wall, 0, info), panels);
        cutRoughOpenings(*wall, panels, info, spec());
        ASSERT_EQ(info.openings.size(), 1u);
        EXPECT_EQ(info.openings[0].leftJamb(), c.after) << c.leftJamb;
    }
}

TEST_F(FramingFloor, ASliverOfWallBesideAFullHeightCutIsDroppedAsAPanel)
{
    struct Case {
        double sliver;
        double height;
        size_t panels;
    };
    // 1 x 96 is under 144 square inches; 2 1/2 x 200 is thinner than 1 1/2
    // on average (half its width); 4 x 96 stays.
    for (const Case c : {Case{1.0, 96.0, 1}, Case{2.5, 200.0, 1}, Case{4.0, 96.0, 2}}) {
        Wall* wall = addWall({0, 0}, {120, 0}, c.height);
        auto* gap = addOpening<door>(*wall, c.sliver + 20.0, 40.0, -16 * 16, int32_t(c.height + 16) * 16);
        gap->setFramingJackAllowance(0);
        WallFramingInfo info;
        std::vector<FramingPanel> panels;
        prepareFramingPanels(info, buildFramingOutline(*wall, 0, info), panels);
        cutRoughOpenings(*wall, panels, info, spec());
        EXPECT_EQ(panels.size(), c.panels) << c.sliver;
    }
}

// --- Plates and studs -----------------------------------------------------------------

TEST_F(FramingFloor, ATenFootWallGetsStudsOnTheGridPlatesAndEndStuds)
{
    // The wall starts 5 in from the plan origin: its studs stand on the
    // plan's grid, 5 + 16 k from the wall's start.
    Wall* wall = addWall({-5, 0}, {115, 0});
    const std::vector<frameBox*> members = membersOf(frameWallPart(*wall, spec()));
    const auto studs = where(members, isRegularStud);
    ASSERT_EQ(studs.size(), 8u);
    for (size_t i = 0; i < studs.size(); ++i) {
        EXPECT_NEAR(xOf(*studs[i]), 5.0 + 16.0 * double(i), 1e-9) << i;
        EXPECT_NEAR(studs[i]->getAxis().getStart().y, 1.5, 1e-9);
        EXPECT_NEAR(studs[i]->getAxis().getEndPoint(ENDV).y, 93.0, 1e-9);
        EXPECT_DOUBLE_EQ(studs[i]->getWidth(), 1.5);
        EXPECT_EQ(studs[i]->getEndCutAngle(0), 0);
        EXPECT_EQ(studs[i]->getEndCutAngle(1), 0);
    }
    const auto ends = where(members, [](const frameBox& m) { return has(m, FramingRole::endStud); });
    ASSERT_EQ(ends.size(), 2u);
    EXPECT_NEAR(xOf(*ends[0]), 0.75, 1e-9);
    EXPECT_NEAR(xOf(*ends[1]), 119.25, 1e-9);
    for (const frameBox* stud : studs) {
        EXPECT_GE(xOf(*stud), 2.25);
        EXPECT_LE(xOf(*stud), 120.0 - 2.25);
    }
    const auto plates = where(members, [](const frameBox& m) { return has(m, FramingRole::plate); });
    ASSERT_EQ(plates.size(), 3u);
    std::vector<double> heights;
    for (const frameBox* plate : plates) {
        heights.push_back(plate->getAxis().getStart().y);
        EXPECT_NEAR(plate->getAxis().getLength(), 120.0, 1e-9);
        EXPECT_EQ(plate->getEndCutAngle(0), 0);
        EXPECT_EQ(plate->getEndCutAngle(1), 0);
        EXPECT_EQ(has(*plate, FramingRole::outerPlate), std::fabs(plate->getAxis().getStart().y - 95.25) < 1e-9);
    }
    std::sort(heights.begin(), heights.end());
    EXPECT_NEAR(heights[0], 0.75, 1e-9);
    EXPECT_NEAR(heights[1], 93.75, 1e-9);
    EXPECT_NEAR(heights[2], 95.25, 1e-9);
}

TEST_F(FramingFloor, AGridStudInsideTheEndZoneLandsOnTheZonesLimit)
{
    // From 1 in before the plan origin: the grid's first line at 1 in lies
    // inside the 2 1/4 in end zone and moves out to its limit, beside the
    // end stud.
    Wall* wall = addWall({-1, 0}, {119, 0});
    const auto studs = where(membersOf(frameWallPart(*wall, spec())), isRegularStud);
    ASSERT_FALSE(studs.empty());
    EXPECT_NEAR(xOf(*studs.front()), 2.25, 1e-9);
    EXPECT_NEAR(xOf(*studs[1]), 17.0, 1e-9);
}

// The studs of a wall stand on the grid of the floor's framing reference
// marker (a callout of the marker shape; floor 1's serves a floor without
// one), or of the plan's origin without one; other callouts set nothing.
TEST_F(FramingFloor, TheStudGridStartsAtTheFramingReferenceMarker)
{
    document.setFloorPlan(2, std::make_unique<plan>(&document));
    struct Case {
        const char* what;
        int16_t shape;     // of the callout placed on floor 1 at x = 5
        bool upstairs;     // the wall stands on floor 2
        bool pass;         // framed by the document's framing pass
        double firstStud;  // the first grid stud's x along the wall
    };
    for (const Case c : {Case{"no marker", 0, false, false, 16.0}, Case{"marker", kFramingReferenceShape, false, false, 5.0},
                         Case{"other callout", specCallout::kShape, false, false, 16.0},
                         Case{"floor 1's marker upstairs", kFramingReferenceShape, true, false, 5.0},
                         Case{"marker, framing pass", kFramingReferenceShape, false, true, 5.0}}) {
        SCOPED_TRACE(c.what);
        specCallout* marker = nullptr;
        if (c.shape != 0) {
            marker = new specCallout(&document, nullptr);
            marker->setShape(c.shape);
            marker->setCentre(Location2(5.0, 40.0));
            floor->getPicture().addObject(marker, floor->getPicture().getObjectList().size(), 1);
        }
        plan* on = c.upstairs ? document.getFloorPlan(2) : floor;
        Wall* wall = addWall({0, 0}, {120, 0}, 96.0, 3.5, on);
        cadDetail* detail = nullptr;
        if (c.pass) {
            document.buildWallFraming();
            detail = on->getLinkedCadDetail(*wall);
        } else {
            detail = frameWallPart(*wall, spec());
        }
        const auto studs = where(membersOf(detail), isRegularStud);
        ASSERT_GE(studs.size(), 6u);
        for (size_t i = 0; i < studs.size(); ++i) {
            EXPECT_NEAR(xOf(*studs[i]), c.firstStud + 16.0 * double(i), 1e-9) << i;
        }
        on->getWalls().remove(wall);
        if (detail != nullptr) {
            on->removeCadDetail(detail);
            delete detail;
        }
        delete wall;
        if (marker != nullptr) {
            floor->getPicture().removeObject(marker, 1);
            delete marker;
        }
    }
}

// The grid is the plan's, not the wall's: wherever a wall starts and
// whichever way it runs, its studs stand where the lines 16 in apart from the
// plan origin (measured along the wall's line from the origin's foot on it)
// cross the wall, so walls drawn either way over the same line, or from
// different starts, share their stud places. The same holds in a mirrored
// elevation, whose x runs from the wall's end.
TEST_F(FramingFloor, TheStudGridIsThePlansWhereverTheWallStartsAndWhicheverWayItRuns)
{
    struct Case {
        const char* what;
        Location2 start;
        Vector2 heading;   // unit direction of the wall's 120 in line
        double firstStud;  // the first grid stud's place along the wall from its start
    };
    const std::array<Case, 14> cases{{
        // The line at the start lies inside the end zone: the first stud is a
        // whole spacing on.
        {"+x from 0", {0, 40}, {1, 0}, 16.0},
        {"-x from 0", {0, 40}, {-1, 0}, 16.0},
        // 1000 is 8 past 992 = 62 x 16: the next line, 1008, is 8 along.
        {"+x from 1000", {1000, 40}, {1, 0}, 8.0},
        // Running back from 1000, the line at 992 is 8 along.
        {"-x from 1000", {1000, 40}, {-1, 0}, 8.0},
        {"+x from 7.5", {7.5, 40}, {1, 0}, 8.5},
        {"-x from 7.5", {7.5, 40}, {-1, 0}, 7.5},
        {"+y from 0", {40, 0}, {0, 1}, 16.0},
        {"-y from 0", {40, 0}, {0, -1}, 16.0},
        {"+y from 1000", {40, 1000}, {0, 1}, 8.0},
        {"-y from 1000", {40, 1000}, {0, -1}, 8.0},
        {"+y from 7.5", {40, 7.5}, {0, 1}, 8.5},
        {"-y from 7.5", {40, 7.5}, {0, -1}, 7.5},
        // The origin's foot on the line through (1000, 1000) heading (3, 4) / 5
        // lies 1400 = 87 x 16 + 8 behind the start: the grid meets the wall
        // 8 along; heading back, the foot lies 1400 ahead, and again 8.
        {"3-4-5 from 1000, 1000", {1000, 1000}, {0.6, 0.8}, 8.0},
        {"3-4-5 back from 1000, 1000", {1000, 1000}, {-0.6, -0.8}, 8.0},
    }};
    for (const bool mirrored : {false, true}) {
        spec().options = static_cast<uint16_t>(mirrored ? spec().options | wallFrameSpec::kMirrorElevation
                                                        : spec().options & ~wallFrameSpec::kMirrorElevation);
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.what << (mirrored ? ", mirrored" : ""));
            const Location2 end(c.start.x + 120.0 * c.heading.dx, c.start.y + 120.0 * c.heading.dy);
            Wall* wall = addWall(c.start, end);
            cadDetail* detail = frameWallPart(*wall, spec());
            const WallFramingAxis axis = wallFramingAxisOf(*wall);
            std::vector<double> along;
            for (const frameBox* stud : where(membersOf(detail), isRegularStud)) {
                along.push_back((xOf(*stud) - axis.origin) * axis.sign);
            }
            std::sort(along.begin(), along.end());
            ASSERT_GE(along.size(), 3u);
            for (size_t i = 0; i < 3; ++i) {
                EXPECT_NEAR(along[i], c.firstStud + 16.0 * double(i), 1e-9) << i;
            }
            floor->getWalls().remove(wall);
            if (detail != nullptr) {
                floor->removeCadDetail(detail);
                delete detail;
            }
            delete wall;
        }
    }
}

TEST_F(FramingFloor, AGableWallsTopPlatesAreMitredAtThePeak)
{
    Wall* wall = addWall({0, 0}, {120, 0});
    wall->getHeightSegments().clear();
    addSegment(*wall, WallHeightSegment::kBase, 0, 120, 0, 0);
    addSegment(*wall, WallHeightSegment::kTop, 0, 60, 96, 126);
    addSegment(*wall, WallHeightSegment::kTop, 60, 120, 126, 96);
    const std::vector<frameBox*> members = membersOf(frameWallPart(*wall, spec()));
    const auto tops = where(members, [](const frameBox& m) {
        return has(m, FramingRole::plate) && std::fabs(m.getAxis().getDirection(STARTV).dy) > 0.1;
    });
    ASSERT_EQ(tops.size(), 4u);
    // The slope is atan(1/2): both ends are plumb cuts of that angle; at the
    // peak the two plates of each row meet on the vertical mitre line.
    const auto slope = static_cast<int16_t>(std::lround(std::atan(0.5) * 180.0 / 3.141592653589793 * 60.0));
    for (const frameBox* plate : tops) {
        EXPECT_EQ(std::abs(plate->getEndCutAngle(0)), slope);
        EXPECT_EQ(std::abs(plate->getEndCutAngle(1)), slope);
    }
    const auto leftOuter = where(tops, [](const frameBox& m) { return has(m, FramingRole::outerPlate) && m.getAxis().getMidPoint().x < 60; });
    const auto rightOuter = where(tops, [](const frameBox& m) { return has(m, FramingRole::outerPlate) && m.getAxis().getMidPoint().x > 60; });
    ASSERT_EQ(leftOuter.size(), 1u);
    ASSERT_EQ(rightOuter.size(), 1u);
    EXPECT_NEAR(leftOuter[0]->getAxis().getEndPoint(ENDV).x, 60.0, 1e-9);
    EXPECT_NEAR(rightOuter[0]->getAxis().getStart().x, 60.0, 1e-9);
    EXPECT_NEAR(leftOuter[0]->getAxis().getEndPoint(ENDV).y, rightOuter[0]->getAxis().getStart().y, 1e-9);
    // Studs under the rake are cut to its slope at their tops.
    const auto studs = where(members, isRegularStud);
    ASSERT_FALSE(studs.empty());
    for (const frameBox* stud : studs) {
        EXPECT_EQ(std::abs(stud->getEndCutAngle(1)), slope) << xOf(*stud);
    }
}

TEST_F(FramingFloor, AnAtticWallOnAWallBelowGetsNoBottomPlateOverARailingOrAnInvisibleWallItDoes)
{
    document.setFloorPlan(0, std::make_unique<plan>(&document));
    plan* below = document.getFloorPlan(0);
    struct Case {
        const char* name;
        bool railing;
        bool invisible;
        size_t bottomPlates;
    };
    for (const Case c : {Case{"wall", false, false, 0}, Case{"railing", true, false, 1}, Case{"invisible", false, true, 1}}) {
        Wall* under = addWall({0, 0}, {120, 0}, 96.0, 3.5, below);
        under->setRailing(c.railing);
        under->setInvisible(c.invisible);
        Wall* attic = addWall({0, 0}, {120, 0});
        attic->setAtticWall(true);
        const auto members = membersOf(frameWallPart(*attic, spec()));
        const auto bottoms = where(members, [](const frameBox& m) {
            return has(m, FramingRole::plate) && m.getAxis().getStart().y < 10.0;
        });
        EXPECT_EQ(bottoms.size(), c.bottomPlates) << c.name;
        below->getWalls().remove(under);
        delete under;
        floor->getWalls().remove(attic);
        delete attic;
    }
}

TEST_F(FramingFloor, AStudLineThroughAWindowGivesTwoCripples)
{
    Wall* wall = addWall({0, 0}, {120, 0});
    addOpening<nwindow>(*wall, 56.0, 30.0, 36 * 16, 72 * 16);
    const auto members = membersOf(frameWallPart(*wall, spec()));
    // The grid line at 48 crosses the window's rough opening.
    const auto atGrid = where(members, [](const frameBox& m) { return isVertical(m) && std::fabs(xOf(m) - 48.0) < 1e-9; });
    ASSERT_EQ(atGrid.size(), 2u);
    for (const frameBox* piece : atGrid) {
        EXPECT_TRUE(has(*piece, FramingRole::cripple));
    }
    const double lowTop = std::min(atGrid[0]->getAxis().getEndPoint(ENDV).y, atGrid[1]->getAxis().getEndPoint(ENDV).y);
    EXPECT_LT(lowTop, 36.0 + 1e-9) << "the lower piece ends under the window";
}

TEST_F(FramingFloor, AStudSpacingOfZeroIsReportedAndStudsGoOneUnitApart)
{
    Wall* wall = addWall({0, 0}, {24, 0});
    spec().studSpacing = 0;
    spec().studThickness = 8;
    const auto members = membersOf(frameWallPart(*wall, spec()));
    ASSERT_EQ(framingReports().size(), 1u);
    EXPECT_EQ(framingReports().front(), "incr > 0");
    const auto studs = where(members, isRegularStud);
    ASSERT_GE(studs.size(), 18u);
    for (size_t i = 1; i < studs.size(); ++i) {
        EXPECT_NEAR(xOf(*studs[i]) - xOf(*studs[i - 1]), 1.0, 1e-9);
    }
}

// --- Framing around openings -------------------------------------------------------------

TEST_F(FramingFloor, AHeaderIsMadeOnlyForAHeadAllowanceDeeperThanAnInch)
{
    struct Case {
        int16_t depth;
        size_t headers;
    };
    for (const Case c : {Case{16, 0}, Case{12, 0}, Case{17, 1}, Case{180, 1}}) {
        Wall* wall = addWall({0, 0}, {120, 0}, 96.0, 1.5);
        auto* window = addOpening<nwindow>(*wall, 60.0, 30.0, 36 * 16, 72 * 16);
        window->setFramingHeaderDepth(c.depth);
        const auto members = membersOf(frameWallPart(*wall, spec()));
        const auto headers = where(members, [](const frameBox& m) { return m.getKind(frameBox::Kind::isHeader); });
        ASSERT_EQ(headers.size(), c.headers) << c.depth;
        if (c.headers == 1) {
            EXPECT_DOUBLE_EQ(headers[0]->getWidth(), c.depth / 16.0);
            EXPECT_NEAR(headers[0]->getAxis().getStart().y, 72.0 + c.depth / 32.0, 1e-9);
            EXPECT_NEAR(headers[0]->getAxis().getLength(), 30.0 + 2 * 1.5, 1e-9);
        }
    }
}

TEST_F(FramingFloor, AThinCoreGetsOneFullDepthHeaderAThickerOneGetsPliesOnAlternateFaces)
{
    struct Case {
        double core;
        size_t members;
        bool fullDepth;
    };
    // Up to 5 divisions over a 1 1/2 ply one member fills the core; 6 over
    // it, only one ply fits; a 3 1/2 core takes both plies.
    for (const Case c : {Case{1.75, 1, true}, Case{1.8125, 1, true}, Case{1.875, 1, false}, Case{3.5, 2, false}}) {
        Wall* wall = addWall({0, 0}, {120, 0}, 96.0, c.core);
        addOpening<nwindow>(*wall, 60.0, 30.0, 36 * 16, 72 * 16);
        const auto members = membersOf(frameWallPart(*wall, spec()));
        std::vector<frameBox*> headers;
        for (frameBox* m : members) {
            if (m->getKind(frameBox::Kind::isHeader)) {
                headers.push_back(m);
            }
        }
        ASSERT_EQ(headers.size(), c.members) << c.core;
        if (c.fullDepth) {
            EXPECT_EQ(headers[0]->getDepth(), 0.0) << "the core's depth";
            EXPECT_FALSE(has(*headers[0], FramingRole::onFirstFace) || has(*headers[0], FramingRole::onSecondFace));
            continue;
        }
        EXPECT_TRUE(has(*headers[0], FramingRole::onFirstFace)) << "the first ply on the exterior face";
        EXPECT_DOUBLE_EQ(headers[0]->getDepth(), 1.5);
        if (c.members == 2) {
            EXPECT_TRUE(has(*headers[1], FramingRole::onSecondFace));
            EXPECT_DOUBLE_EQ(headers[1]->getDepth(), 1.5);
        }
    }
}

// A header of two plies over a window: each ply stands flush with its own
// face of the core, as deep as a ply, the two side by side with the rest of
// the core between them; its corners in plan and its faces in 3D lie on
// those two faces of its own, the elevation drawn either way.
TEST_F(FramingFloor, TheTwoPliesOfAHeaderStandSideBySideInTheCoreEachAgainstItsOwnFace)
{
    for (const bool mirrored : {false, true}) {
        SCOPED_TRACE(::testing::Message() << "mirrored " << mirrored);
        deleteFloorCadDetails(document);
        spec().options = static_cast<uint16_t>(mirrored ? spec().options | wallFrameSpec::kMirrorElevation
                                                        : spec().options & ~wallFrameSpec::kMirrorElevation);
        Wall* wall = addWall({0, 0}, {120, 0}, 96.0, 3.5);
        addOpening<nwindow>(*wall, 60.0, 30.0, 36 * 16, 72 * 16);
        const auto plies = where(membersOf(frameWallPart(*wall, spec())),
                                 [](const frameBox& m) { return m.getKind(frameBox::Kind::isHeader); });
        ASSERT_EQ(plies.size(), 2u);
        const double f0 = wall->getLayerLineOffset(0, 0, 0);
        const double f1 = wall->getLayerLineOffset(1, 0, 0);
        ASSERT_NEAR(f1 - f0, 3.5, 1e-9);
        // How far a plan point lies off the wall's line offset by the
        // given amount.
        const auto offLine = [wall](double offset, double x, double y) {
            const std::unique_ptr<Line> line = wall->makeOffsetLine(offset);
            const Location2 a = line->getStart();
            const Location2 b = line->getEndPoint(ENDV);
            const double length = std::hypot(b.x - a.x, b.y - a.y);
            return std::fabs((b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x)) / length;
        };
        frameBox::WallFaceLines faces(*wall);
        std::array<int, 2> onFace{};
        std::vector<std::pair<double, double>> spans;
        for (frameBox* ply : plies) {
            const bool first = has(*ply, FramingRole::onFirstFace);
            ASSERT_NE(first, has(*ply, FramingRole::onSecondFace)) << "a ply stands on one face";
            ++onFace[first ? 0 : 1];
            EXPECT_DOUBLE_EQ(ply->getDepth(), 1.5);
            std::array<Location3, frameBox::kMaxWallCorners> side0{};
            std::array<Location3, frameBox::kMaxWallCorners> side1{};
            frameBox::WallPlacement placed;
            ASSERT_EQ(ply->getWallCorners(faces, side0, side1, placed), 4);
            EXPECT_NEAR(placed.face0, first ? f0 : f1 - 1.5, 1e-9);
            EXPECT_NEAR(placed.face1, first ? f0 + 1.5 : f1, 1e-9);
            spans.emplace_back(placed.face0, placed.face1);
            for (size_t i = 0; i < 4; ++i) {
                EXPECT_NEAR(offLine(placed.face0, side0[i].x, side0[i].y), 0.0, 1e-9) << "corner " << i;
                EXPECT_NEAR(offLine(placed.face1, side1[i].x, side1[i].y), 0.0, 1e-9) << "corner " << i;
            }
            plan3D model(nullptr, nullptr);
            ASSERT_EQ(ply->buildFaces(model), 6);
            for (const std::unique_ptr<Face>& face : model.getFaces()) {
                for (const Location3& v : face->getVertices()) {
                    EXPECT_TRUE(offLine(placed.face0, v.x, v.y) < 1e-9 || offLine(placed.face1, v.x, v.y) < 1e-9)
                        << "a vertex at " << v.x << "," << v.y << " off the ply's faces";
                }
            }
        }
        EXPECT_EQ(onFace, (std::array<int, 2>{1, 1})) << "one ply on each face";
        ASSERT_EQ(spans.size(), 2u);
        std::sort(spans.begin(), spans.end());
        EXPECT_NEAR(spans[1].first - spans[0].second, 0.5, 1e-9) << "the rest of the core between the plies";
    }
}

TEST_F(FramingFloor, ADoorGetsJacksAndKingsButNoSillOrCripplesBelow)
{
    Wall* wall = addWall({0, 0}, {120, 0});
    addOpening<door>(*wall, 60.0, 32.0, 0, 80 * 16);
    const auto members = membersOf(frameWallPart(*wall, spec()));
    EXPECT_TRUE(where(members, [](const frameBox& m) { return has(m, FramingRole::roughSill); }).empty());
    const auto jacks = where(members, [](const frameBox& m) { return has(m, FramingRole::jackStud); });
    ASSERT_EQ(jacks.size(), 2u);
    EXPECT_NEAR(xOf(*jacks[0]), 44.0 - 0.75, 1e-9);
    EXPECT_NEAR(xOf(*jacks[1]), 76.0 + 0.75, 1e-9);
    for (const frameBox* jack : jacks) {
        EXPECT_NEAR(jack->getAxis().getStart().y, 1.5, 1e-9) << "on the bottom plate";
        EXPECT_NEAR(jack->getAxis().getEndPoint(ENDV).y, 80.0, 1e-9) << "under the header";
    }
    // Kings beside the jacks, the whole height between the plates.
    for (const double x : {44.0 - 1.5 - 0.75, 76.0 + 1.5 + 0.75}) {
        const auto kings = where(members, [x](const frameBox& m) { return isVertical(m) && std::fabs(xOf(m) - x) < 1e-9; });
        ASSERT_EQ(kings.size(), 1u) << x;
        EXPECT_NEAR(kings[0]->getAxis().getLength(), 96.0 - 4.5, 1e-9);
    }
    // Nothing stands under the door; above its header only cripples.
    for (const frameBox* m : members) {
        if (isVertical(*m) && xOf(*m) > 42.5 && xOf(*m) < 77.5 && !has(*m, FramingRole::jackStud)) {
            EXPECT_TRUE(has(*m, FramingRole::cripple)) << xOf(*m);
            EXPECT_GT(m->getAxis().getStart().y, 80.0) << xOf(*m);
        }
    }
}

TEST_F(FramingFloor, TheSideAllowanceAndTheJackFlagsDecideTheJacks)
{
    struct Case {
        int16_t allowance;
        uint16_t flags;
        size_t jacks;
        double width;
    };
    for (const Case c : {Case{48, 0, 4, 1.5}, Case{24, 0, 2, 1.5}, Case{48, opening::kFramingThinJack, 2, 0.75},
                         Case{48, opening::kFramingNoJacks, 0, 0.0}}) {
        Wall* wall = addWall({0, 0}, {120, 0});
        auto* window = addOpening<nwindow>(*wall, 60.0, 30.0, 36 * 16, 72 * 16);
        window->setFramingJackAllowance(c.allowance);
        window->setFramingFlags(c.flags);
        const auto members = membersOf(frameWallPart(*wall, spec()));
        const auto jacks = where(members, [](const frameBox& m) { return has(m, FramingRole::jackStud); });
        ASSERT_EQ(jacks.size(), c.jacks) << c.allowance << " " << c.flags;
        for (const frameBox* jack : jacks) {
            EXPECT_DOUBLE_EQ(jack->getWidth(), c.width);
            EXPECT_NEAR(jack->getAxis().getEndPoint(ENDV).y, 72.0, 1e-9);
        }
        // The window has its rough sill and a cripple under each end.
        const auto sills = where(members, [](const frameBox& m) { return has(m, FramingRole::roughSill); });
        ASSERT_EQ(sills.size(), 1u);
        EXPECT_NEAR(sills[0]->getAxis().getLength(), 30.0, 1e-9);
        EXPECT_NEAR(sills[0]->getAxis().getStart().y, 36.75, 1e-9);
    }
}

TEST_F(FramingFloor, AFourPointArchedHeadGetsThreeMitredHeaderPieces)
{
    Wall* wall = addWall({0, 0}, {120, 0}, 120.0, 1.5);
    auto* window = addOpening<nwindow>(*wall, 60.0, 40.0, 36 * 16, 72 * 16);
    window->setSide(1);
    window->setHeadPoints({{0, 0}, {10 * 16, 10 * 16}, {30 * 16, 10 * 16}, {40 * 16, 0}});
    const auto members = membersOf(frameWallPart(*wall, spec()));
    const auto headers = where(members, [](const frameBox& m) { return m.getKind(frameBox::Kind::isHeader); });
    ASSERT_EQ(headers.size(), 3u);
    // Half of each 45 degree turn at the two joints, the jambs cut plumb.
    EXPECT_EQ(headers[0]->getEndCutAngle(0), -45 * 60);
    EXPECT_EQ(headers[0]->getEndCutAngle(1), 45 * 30);
    EXPECT_EQ(headers[1]->getEndCutAngle(0), -45 * 30);
    EXPECT_EQ(headers[1]->getEndCutAngle(1), 45 * 30);
    EXPECT_EQ(headers[2]->getEndCutAngle(0), -45 * 30);
    EXPECT_EQ(headers[2]->getEndCutAngle(1), 45 * 60);
    // Neighbouring pieces meet.
    EXPECT_NEAR(headers[0]->getAxis().getEndPoint(ENDV).x, headers[1]->getAxis().getStart().x, 1e-9);
    EXPECT_NEAR(headers[1]->getAxis().getEndPoint(ENDV).x, headers[2]->getAxis().getStart().x, 1e-9);
}

// Every member takes the settings' member type. Steel channels against a
// wall face (here the header plies of a 3 1/2 core) are turned a quarter
// round towards their face: width and depth swap and the centre moves just
// inside the face; of the upright C-channels the last one along the wall is
// turned half round. Lumber and other types stay as laid.
TEST_F(FramingFloor, SteelChannelsOnAFaceAreTurnedTowardsItAndTheLastCChannelStudHalfRound)
{
    constexpr double kPi = 3.14159265358979323846;
    struct Plies {
        double width = 0.0;
        double depth = 0.0;
        size_t count = 0;
    };
    auto frameWithType = [this](int16_t type) {
        Wall* wall = addWall({0, 0}, {120, 0});
        addOpening<nwindow>(*wall, 60.0, 30.0, 36 * 16, 72 * 16);
        spec().memberType = type;
        return membersOf(frameWallPart(*wall, spec()));
    };
    auto headersOf = [](const std::vector<frameBox*>& members) {
        return where(members, [](const frameBox& m) { return m.getKind(frameBox::Kind::isHeader); });
    };
    // The plies as lumber lays them: one on each face.
    const auto lumber = frameWithType(frameBox::kLumber);
    const auto lumberPlies = headersOf(lumber);
    ASSERT_EQ(lumberPlies.size(), 2u);
    const double plyWidth = lumberPlies[0]->getWidth();
    const double plyDepth = lumberPlies[0]->getDepth();
    ASSERT_GT(plyWidth, plyDepth);
    for (const frameBox* m : lumber) {
        EXPECT_EQ(m->getMemberType(), frameBox::kLumber);
        EXPECT_FALSE(m->isTurnedSteel());
        EXPECT_EQ(m->getRotation(), 0.0);
    }
    struct Case {
        int16_t type;
        bool turned;         // the face members
        bool lastStudHalf;   // the last upright member
    };
    for (const Case c : {Case{frameBox::kCChannel, true, true}, Case{frameBox::kUChannel, true, false},
                         Case{frameBox::kSolidConcrete, false, false}}) {
        SCOPED_TRACE(c.type);
        const auto members = frameWithType(c.type);
        for (const frameBox* m : members) {
            EXPECT_EQ(m->getMemberType(), c.type);
        }
        const auto plies = headersOf(members);
        ASSERT_EQ(plies.size(), 2u);
        int turnedFirst = 0;
        int turnedSecond = 0;
        for (const frameBox* ply : plies) {
            const FramingRoleFlags roles = framingRolesOf(*ply);
            EXPECT_EQ(ply->isTurnedSteel(), c.turned);
            if (!c.turned) {
                EXPECT_TRUE(roles.has(FramingRole::onFirstFace) || roles.has(FramingRole::onSecondFace));
                EXPECT_DOUBLE_EQ(ply->getWidth(), plyWidth);
                EXPECT_EQ(ply->getRotation(), 0.0);
                continue;
            }
            EXPECT_FALSE(roles.has(FramingRole::onFirstFace) || roles.has(FramingRole::onSecondFace));
            EXPECT_DOUBLE_EQ(ply->getWidth(), plyDepth);
            EXPECT_DOUBLE_EQ(ply->getDepth(), plyWidth);
            const double offset = plyWidth / 2.0 - plyDepth / 2.0 - 0.054;
            if (ply->getRotation() < 0.0) {
                ++turnedFirst;
                EXPECT_NEAR(ply->getRotation(), -kPi / 2.0, 1e-12);
                EXPECT_NEAR(ply->getFaceOffset(), -offset, 1e-12);
            } else {
                ++turnedSecond;
                EXPECT_NEAR(ply->getRotation(), kPi / 2.0, 1e-12);
                EXPECT_NEAR(ply->getFaceOffset(), offset, 1e-12);
            }
        }
        if (c.turned) {
            EXPECT_EQ(turnedFirst, 1);
            EXPECT_EQ(turnedSecond, 1);
        }
        const auto upright = where(members, isVertical);
        ASSERT_GT(upright.size(), 4u);
        size_t halfRound = 0;
        for (const frameBox* m : upright) {
            if (m->getRotation() != 0.0) {
                ++halfRound;
                EXPECT_NEAR(m->getRotation(), kPi, 1e-12);
                EXPECT_NEAR(xOf(*m), xOf(*upright.back()), 1e-9) << "the last along the wall";
            }
        }
        EXPECT_EQ(halfRound, c.lastStudHalf ? 1u : 0u);
    }
}

// --- The detail and the pass ----------------------------------------------------------------

TEST_F(FramingFloor, ARebuildReplacesTheMembersAndKeepsTheDetailAndTheUsersNotes)
{
    Wall* wall = addWall({0, 0}, {120, 0});
    cadDetail* detail = frameWallPart(*wall, spec());
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(floor->getLinkedCadDetail(*wall), detail);
    EXPECT_EQ(detail->getKind(), 8);
    const std::vector<frameBox*> before = membersOf(detail);
    ASSERT_FALSE(before.empty());
    auto* note = new Line(pvector(Location2(0, 100), Location2(50, 100)));
    note->setLayerId(LayerID(11));
    detail->getPicture().addObject(note, detail->getPicture().getObjectList().size(), 1);
    for (frameBox* m : before) {
        m->setFinished(false);
        m->setMemberNumber(-77);
    }
    EXPECT_EQ(frameWallPart(*wall, spec()), detail);
    const std::vector<frameBox*> after = membersOf(detail);
    EXPECT_EQ(after.size(), before.size());
    for (const frameBox* m : after) {
        EXPECT_NE(m->getMemberNumber(), -77) << "every old member went";
        EXPECT_TRUE(m->isFinished());
    }
    bool noteKept = false;
    auto& objects = detail->getPicture().getObjectList();
    for (int32_t i = 0; i < objects.size(); ++i) {
        noteKept = noteKept || objects.getAt(i) == note;
    }
    EXPECT_TRUE(noteKept);
    EXPECT_EQ(panelCount(detail), 1u) << "the old panel went with the members";
    bool skip = true;
    bool keep = false;
    clearWallFramingDetail(*wall, skip, keep);
    EXPECT_FALSE(skip);
    EXPECT_TRUE(keep);
}

TEST_F(FramingFloor, InvisibleWallsAndBeamsAreNotFramedUnlessTheyAreRailings)
{
    struct Case {
        const char* name;
        bool invisible;
        bool beam;
        uint8_t option7;
        bool railing;
        bool framed;
    };
    for (const Case c : {Case{"plain", false, false, 0, false, true}, Case{"invisible", true, false, 0, false, false},
                         Case{"beam", false, true, 0, false, false}, Case{"option 7", false, false, 1, false, false},
                         Case{"invisible railing", true, false, 0, true, true},
                         Case{"beam railing", false, true, 0, true, true}}) {
        Wall* wall = addWall({0, 0}, {120, 0});
        wall->setInvisible(c.invisible);
        wall->setBeam(c.beam);
        wall->setWallOption7(c.option7);
        wall->setRailing(c.railing);
        EXPECT_EQ(!membersOf(frameWallPart(*wall, spec())).empty(), c.framed) << c.name;
        floor->getWalls().remove(wall);
        if (cadDetail* detail = floor->getLinkedCadDetail(*wall)) {
            floor->removeCadDetail(detail);
            delete detail;
        }
        delete wall;
    }
}

TEST_F(FramingFloor, AutomaticFramingIsDueOnlyWhenALayerRecordIsNotCurrent)
{
    Wall* wall = addWall({0, 0}, {120, 0});
    wall->getMainPart().invalidateSolids();
    EXPECT_FALSE(isWallFramingDue(document)) << "neither asked nor automatic";
    spec().buildRequested = true;
    EXPECT_TRUE(isWallFramingDue(document));
    finishWallFramingPass(document);
    EXPECT_FALSE(spec().buildRequested) << "a one-shot request";
    spec().buildForFramedTypes = true;
    EXPECT_FALSE(isWallFramingDue(document)) << "a second rebuild without changes frames nothing";
    wall->getMainPart().invalidateSolids();
    EXPECT_TRUE(isWallFramingDue(document));
    finishWallFramingPass(document);
    EXPECT_FALSE(isWallFramingDue(document));
}

TEST_F(FramingFloor, AChangedWallAndOnlyItIsFramedAgainByTheNextAutomaticRebuild)
{
    spec().buildForFramedTypes = true;
    Wall* wall = addWall({0, 0}, {120, 0});
    Wall* apart = addWall({0, 60}, {120, 60});
    struct Case {
        const char* name;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"its own caches updated", [&] { wall->update(0); }},
        {"updated in its plan", [&] { wall->update(Wall::kUpdateInPlan); }},
        {"an end moved", [&] { wall->moveEndTo(1, Location2(100, 0)); }},
        {"moved sideways", [&] { wall->offsetSideways(6.0); }},
    };
    for (const Case& c : cases) {
        finishWallFramingPass(document);
        ASSERT_FALSE(isWallFramingDue(document)) << c.name << ": every wall framed";
        c.change();
        EXPECT_TRUE(wall->getMainPart().anySolidNotCurrent()) << c.name;
        EXPECT_FALSE(apart->getMainPart().anySolidNotCurrent()) << c.name << ": a wall it does not meet";
        EXPECT_TRUE(isWallFramingDue(document)) << c.name;
    }
}

TEST_F(FramingFloor, MidHeightBlockingGoesIntoPanelsTallerThanSevenFeetWhenItsWallKindAsks)
{
    struct Case {
        double height;
        uint16_t options;
        bool exterior;
        size_t rows;
    };
    // A wall with no rooms is an interior wall; one with an outdoor room
    // (type group 0) beside it is not, and takes the other option bit.
    room outdoors;
    outdoors.setRoomTypeGroup(0);
    for (const Case c : {Case{84.0, 128, false, 0}, Case{84.5, 128, false, 1}, Case{100.0, 128, false, 1},
                         Case{100.0, 64, false, 0}, Case{100.0, 0, false, 0}, Case{84.0, 64, true, 0},
                         Case{100.0, 64, true, 1}, Case{100.0, 128, true, 0}}) {
        Wall* wall = addWall({0, 0}, {120, 0}, c.height);
        RoomWallSide outside;
        outside.wall = wall;
        outside.side = 1;
        outside.roomPtr = &outdoors;
        if (c.exterior) {
            ASSERT_TRUE(wall->linkRoomWallSide(outside));
        }
        ASSERT_EQ(wall->noRoomOfGroupZero(), !c.exterior);
        spec().options = c.options;
        const auto members = membersOf(frameWallPart(*wall, spec()));
        if (c.exterior) {
            wall->unlinkRoomWallSide(outside);
        }
        const auto rows = where(members, [](const frameBox& m) { return m.getKind(frameBox::Kind::isBlocking); });
        ASSERT_EQ(rows.size(), c.rows) << c.height << " " << c.options << " " << c.exterior;
        if (c.rows == 1) {
            EXPECT_NEAR(rows[0]->getAxis().getStart().y, c.height / 2.0, 1e-9);
            // From the inner face of one end stud to that of the other.
            EXPECT_NEAR(rows[0]->getAxis().getLength(), 117.0, 1e-9);
            EXPECT_DOUBLE_EQ(rows[0]->getWidth(), 1.5);
        }
    }
}

// A blocking row holds a block in every bay between the members it
// crosses, each from the face of one to the face of the next, and ends at
// the faces of the members it runs into; new rows are staggered when the
// settings ask so.
TEST_F(FramingFloor, MidHeightBlockingHasABlockInEveryStudBayInTheStyleTheSettingsGive)
{
    struct Span {
        double from;
        double to;
    };
    struct Case {
        const char* what;
        uint16_t options;
        bool openings;
        std::vector<Span> blocks;
    };
    // Studs 1 1/2 at 16 on centre, end studs at 3/4 and 119 1/4.
    const std::vector<Span> plain = {{1.5, 15.25},   {16.75, 31.25}, {32.75, 47.25},  {48.75, 63.25},
                                     {64.75, 79.25}, {80.75, 95.25}, {96.75, 111.25}, {112.75, 118.5}};
    // A window from 30 to 80 high centred at 60 (kings at 39 3/4 and
    // 80 1/4) and a door centred at 100 (kings at 87 3/4 and 112 1/4) leave
    // three rows at mid height: the first crosses the studs at 16 and 32, the
    // others cross nothing and are one block each.
    const std::vector<Span> cut = {{1.5, 15.25}, {16.75, 31.25}, {32.75, 39.0}, {81.0, 87.0}, {113.0, 118.5}};
    const std::vector<Case> cases = {
        {"solid blocks", 128, false, plain},
        {"staggered blocks", 128 | wallFrameSpec::kFlagNewBlocking, false, plain},
        {"rows between openings", 128 | wallFrameSpec::kFlagNewBlocking, true, cut},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Wall* wall = addWall({0, 0}, {120, 0}, 100.0);
        if (c.openings) {
            addOpening<nwindow>(*wall, 60.0, 36.0, 30 * 16, 80 * 16);
            addOpening<door>(*wall, 100.0, 20.0, 0, 80 * 16);
        }
        spec().options = c.options;
        const auto members = membersOf(frameWallPart(*wall, spec()));
        const auto rows = where(members, [](const frameBox& m) { return m.getKind(frameBox::Kind::isBlocking); });
        ASSERT_FALSE(rows.empty());
        const bool staggered = c.options & wallFrameSpec::kFlagNewBlocking;
        std::vector<Span> blocks;
        for (frameBox* member : rows) {
            auto* row = dynamic_cast<frameBlocking*>(member);
            ASSERT_NE(row, nullptr);
            // Found again (as every update of the row does), the entries and
            // ends stay as the framing made them.
            const std::vector<blockEntry> made = row->getEntries();
            const pvector axis = row->getAxis();
            row->rebuildEntries();
            ASSERT_EQ(row->getEntries().size(), made.size());
            for (size_t i = 0; i < made.size(); ++i) {
                EXPECT_NEAR(row->getEntries()[i].position, made[i].position, 1e-9);
            }
            EXPECT_NEAR(row->getAxis().getStart().x, axis.getStart().x, 1e-9);
            EXPECT_NEAR(row->getLength(), axis.getLength(), 1e-9);
            EXPECT_TRUE(row->isWallFraming());
            EXPECT_EQ(row->getKind(frameBox::Kind::staggeredRight), staggered);
            EXPECT_FALSE(row->getKind(frameBox::Kind::crossBridging));
            const auto pieces = row->makeBlocks(false);
            if (pieces.empty()) {
                // A row that crosses no member is one block.
                blocks.push_back({row->getAxis().getStart().x, row->getAxis().getEndPoint(ENDV).x});
                continue;
            }
            double side = -0.75;
            for (const auto& piece : pieces) {
                const pvector& axis = piece->getAxis();
                blocks.push_back({axis.getStart().x, axis.getEndPoint(ENDV).x});
                // Staggered blocks sit half their width off the row's line,
                // the first to the row's right (below it), then alternating.
                EXPECT_NEAR(axis.getStart().y, 50.0 + (staggered ? side : 0.0), 1e-9) << axis.getStart().x;
                side = -side;
            }
        }
        ASSERT_EQ(blocks.size(), c.blocks.size());
        for (size_t i = 0; i < blocks.size(); ++i) {
            EXPECT_NEAR(blocks[i].from, c.blocks[i].from, 1e-9) << i;
            EXPECT_NEAR(blocks[i].to, c.blocks[i].to, 1e-9) << i;
        }
    }
}

// A row made in a wall's framing detail is wall blocking across the wall's
// studs, staggered when the settings ask so; made in any other picture it
// is a plain member that braces no stud.
TEST_F(FramingFloor, ANewRowIsWallBlockingInAWallsFramingDetailOnly)
{
    enum class Where { wallDetail, otherDetail, floorPlan };
    struct Case {
        const char* what;
        Where where;
        uint16_t options;
        bool wallBlocking;
        bool staggered;
    };
    const std::vector<Case> cases = {
        {"the wall's detail, staggered", Where::wallDetail, wallFrameSpec::kFlagNewBlocking, true, true},
        {"the wall's detail, solid", Where::wallDetail, 0, true, false},
        {"a detail of no wall", Where::otherDetail, wallFrameSpec::kFlagNewBlocking, false, false},
        {"the floor plan", Where::floorPlan, wallFrameSpec::kFlagNewBlocking, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        picture* where = &floor->getPicture();
        if (c.where == Where::wallDetail) {
            where = &createWallFramingDetail(*addWall({0, 0}, {120, 0}))->getPicture();
        } else if (c.where == Where::otherDetail) {
            auto* sheet = new cadDetail(&document);
            floor->addCadDetail(sheet);
            where = &sheet->getPicture();
        }
        spec().options = c.options;
        for (const double x : {20.0, 40.0}) {
            createFramingMember(pvector(Location2(x, 0), Location2(x, 90)), 1.5, *where)
                ->setKind(frameBox::Kind::isWallFraming, true);
        }
        auto* row = new frameBlocking(pvector(Location2(0, 45), Location2(60, 45)), 1.5, *where);
        EXPECT_TRUE(row->getKind(frameBox::Kind::isBlocking));
        EXPECT_EQ(row->isWallFraming(), c.wallBlocking);
        EXPECT_EQ(row->getKind(frameBox::Kind::staggeredRight), c.staggered);
        std::vector<double> crossed;
        for (const blockEntry& entry : row->getEntries()) {
            crossed.push_back(entry.position);
        }
        const std::vector<double> studs = {20.0, 40.0};
        EXPECT_EQ(crossed, c.wallBlocking ? studs : std::vector<double>{});
    }
}

TEST_F(FramingFloor, ACurvedWallsPlatesAreCurvedItsStudsAreNot)
{
    Wall* wall = addWall({0, 0}, {120, 0});
    wall->setReferenceLine(cirArc(Location2(0, 0), 120.0, 0.0, 1.0, false));
    ASSERT_TRUE(wall->isCurved());
    const auto members = membersOf(frameWallPart(*wall, spec()));
    ASSERT_FALSE(members.empty());
    size_t plates = 0;
    size_t studs = 0;
    for (const frameBox* m : members) {
        if (has(*m, FramingRole::plate)) {
            ++plates;
            EXPECT_TRUE(has(*m, FramingRole::curved));
        } else if (isVertical(*m)) {
            ++studs;
            EXPECT_FALSE(has(*m, FramingRole::curved));
        }
    }
    EXPECT_EQ(plates, 3u);
    EXPECT_GT(studs, 2u);
}

// The elevation of a curved wall runs along its arc: a quarter turn of
// 10 ft radius is framed over its 15.708 ft, its studs stand 16 in apart
// round the arc and its last end stud ends at the arc's end.
TEST_F(FramingFloor, ACurvedWallIsFramedOverItsArcWithItsStudsSixteenInchesApartRoundIt)
{
    constexpr double kQuarter = 1.5707963267948966;
    Wall* wall = addWall({0, 0}, {120, 0});
    wall->setReferenceLine(cirArc(Location2(0, 0), 120.0, 0.0, kQuarter, false));
    ASSERT_TRUE(wall->isCurved());
    const double length = wall->getLength();
    EXPECT_NEAR(length / 12.0, 15.708, 5e-4);
    EXPECT_NEAR(wall->getChordLength(), 120.0 * std::sqrt(2.0), 1e-9);
    // Heights are placed round the arc.
    wall->getHeightSegments().clear();
    addSegment(*wall, WallHeightSegment::kBase, 0, wall->getLength(), 0, 0);
    addSegment(*wall, WallHeightSegment::kTop, 0, wall->getLength(), 96, 96);
    const auto members = membersOf(frameWallPart(*wall, spec()));
    ASSERT_FALSE(members.empty());
    double right = 0.0;
    for (const frameBox* member : members) {
        std::vector<Location2> corners;
        member->getOutline(corners, 0);
        for (const Location2& corner : corners) {
            right = std::max(right, corner.x);
        }
    }
    EXPECT_NEAR(right, length, 1e-6);
    // Each stud's distance round the reference arc, from the direction of
    // the middle of its corners on its side-0 face.
    std::vector<double> round;
    frameBox::WallFaceLines faces(*wall);
    for (frameBox* stud : where(members, isRegularStud)) {
        std::array<Location3, frameBox::kMaxWallCorners> side0{};
        std::array<Location3, frameBox::kMaxWallCorners> side1{};
        frameBox::WallPlacement placement;
        ASSERT_EQ(stud->getWallCorners(faces, side0, side1, placement), 4);
        double x = 0.0;
        double y = 0.0;
        for (size_t i = 0; i < 4; ++i) {
            x += side0[i].x;
            y += side0[i].y;
        }
        round.push_back(120.0 * std::atan2(y, x));
    }
    ASSERT_GE(round.size(), 8u);
    for (size_t i = 1; i < round.size(); ++i) {
        EXPECT_NEAR(round[i] - round[i - 1], 16.0, 1e-6) << i;
    }
}

// A curved wall's heights are placed round its arc, as its framing
// elevation's x runs: the elevation turns at the places its heights turn.
TEST_F(FramingFloor, ACurvedWallsElevationTurnsWhereItsHeightsTurnRoundTheArc)
{
    constexpr double kQuarter = 1.5707963267948966;
    Wall* wall = addWall({0, 0}, {120, 0});
    wall->setReferenceLine(cirArc(Location2(0, 0), 120.0, 0.0, kQuarter, false));
    ASSERT_TRUE(wall->isCurved());
    const double length = wall->getLength();
    wall->getHeightSegments().clear();
    addSegment(*wall, WallHeightSegment::kBase, 0, length, 0, 0);
    addSegment(*wall, WallHeightSegment::kTop, 0, length / 3.0, 96, 96);
    addSegment(*wall, WallHeightSegment::kTop, length / 3.0, length / 2.0, 96, 108);
    addSegment(*wall, WallHeightSegment::kTop, length / 2.0, length, 108, 108);
    WallFramingInfo info;
    const FramingLoop loop = buildFramingOutline(*wall, 0, info);
    std::vector<double> turns;
    for (const FramingEdge& edge : loop) {
        if (edge.a.y > 1.0 && edge.a.x > 1.0 && edge.a.x < length - 1.0) {
            turns.push_back(edge.a.x);
        }
    }
    std::sort(turns.begin(), turns.end());
    ASSERT_EQ(turns.size(), 2u);
    EXPECT_NEAR(turns[0], length / 3.0, 1e-9);
    EXPECT_NEAR(turns[1], length / 2.0, 1e-9);
}

// A window at a stored place of a quarter turn of radius 120 stands at one
// point of the arc for every reader: its plan point, its parts laid out by
// moving along the wall, the hole its wall's layers are cut with, and the
// jack studs the framing stands beside it. Places are distances round the
// arc (half the chord, 84.853, is not the arc's middle, 94.248).
TEST_F(FramingFloor, AWindowInACurvedWallStandsAtOnePointOfTheArcInPlanInItsLayersAndInItsFraming)
{
    constexpr double kQuarter = 1.5707963267948966;
    for (const double along : {33.941, 84.853, 150.0}) {
        SCOPED_TRACE(along);
        Wall* wall = addWall({120, 0}, {0, 120});
        wall->setReferenceLine(cirArc(Location2(0, 0), 120.0, 0.0, kQuarter, false));
        ASSERT_TRUE(wall->isCurved());
        // The place round the arc of a plan point, from the arc's centre.
        const auto roundTo = [](const Location2& p) { return 120.0 * std::atan2(p.y, p.x); };
        auto* window = addOpening<nwindow>(*wall, 0.0, 36.0, 36 * 16, 72 * 16);
        window->moveAlongWall(along);
        EXPECT_NEAR(roundTo(window->getPosition()), along, 1e-6);
        EXPECT_NEAR(std::hypot(window->getPosition().x, window->getPosition().y), 120.0, 1e-9);
        EXPECT_NEAR(wall->getDistanceAlong(window->getPosition()), along, 1e-9);
        // Its edges, laid out from its point along the wall.
        for (const double step : {-18.0, 18.0}) {
            const Location2 edge = wall->movePointAlong(window->getPosition(), step, 0);
            EXPECT_NEAR(roundTo(edge), along + step, 1e-6) << step;
        }

        // The point where its edge toward its corner (the start's for chain
        // value 0, else the end's) meets each of the wall's surfaces: on the
        // surface's circle, at the edge's turn.
        const double edge = window->getChainValue() == 0 ? along - 18.0 : along + 18.0;
        for (const int16_t side : {int16_t(0), int16_t(1)}) {
            const Location2 corner = window->getCornerPoint(side);
            EXPECT_NEAR(std::hypot(corner.x, corner.y), 120.0 + wall->getSurfaceOffset(side, 1), 1e-9) << side;
            EXPECT_NEAR(roundTo(corner), edge, 1e-6) << side;
        }

        // The layers' hole: 36 wide about the place, its sides on the face
        // circles' points at the same turn.
        WallPart& part = wall->getMainPart();
        part.syncLayerPieces();
        ASSERT_FALSE(part.getLayerPieces().empty());
        const WallLayerPiece& piece = part.getLayerPieces().front();
        std::vector<ElevationLoop> cutOuts;
        CutOutOpenings(piece).run(cutOuts);
        ASSERT_EQ(cutOuts.size(), 1u);
        double from = DBL_MAX;
        double to = -DBL_MAX;
        for (const ElevationEdge& edge : cutOuts.front()) {
            from = std::min(from, edge.a.x);
            to = std::max(to, edge.a.x);
        }
        EXPECT_NEAR((from + to) / 2.0, along, 1e-6);
        for (const double x : {from, to}) {
            const Location2 onFace = wallFacePointAt(*wall, x, piece.getFaceOffset(0));
            EXPECT_NEAR(roundTo(onFace), x, 1e-6);
        }

        // The framing: the two jack studs stand either side of the place,
        // the same turn off it round the reference arc.
        const auto members = membersOf(frameWallPart(*wall, spec()));
        const auto jacks = where(members, [](const frameBox& m) { return has(m, FramingRole::jackStud); });
        ASSERT_EQ(jacks.size(), 2u);
        frameBox::WallFaceLines faces(*wall);
        double middle = 0.0;
        for (frameBox* jack : jacks) {
            std::array<Location3, frameBox::kMaxWallCorners> side0{};
            std::array<Location3, frameBox::kMaxWallCorners> side1{};
            frameBox::WallPlacement placement;
            ASSERT_EQ(jack->getWallCorners(faces, side0, side1, placement), 4);
            Location2 centre(0.0, 0.0);
            for (size_t i = 0; i < 4; ++i) {
                centre.x += side0[i].x / 4.0;
                centre.y += side0[i].y / 4.0;
            }
            middle += roundTo(centre) / 2.0;
        }
        // Framing lays its members on a sixteenth of an inch.
        EXPECT_NEAR(middle, along, 1.0 / 32.0 + 1e-9);
        floor->getWalls().remove(wall);
        if (cadDetail* detail = floor->getLinkedCadDetail(*wall)) {
            floor->removeCadDetail(detail);
            delete detail;
        }
        delete wall;
    }
}

TEST_F(FramingFloor, PlateEndsAreMitredWhereTopEdgesMeetOrCutPlumbWhenAsked)
{
    // Level to the middle, then rising: the plates of the two top edges meet
    // at (60, 96).
    const double rise = std::atan(0.5) * 180.0 / 3.141592653589793;
    struct Case {
        bool vertical;
        double levelEndX;    // where the outer level plate's centre line ends
        int16_t levelCut;    // its cut angle there
    };
    const double half = std::tan(rise / 2.0 * 3.141592653589793 / 180.0);
    for (const Case c : {Case{false, 60.0 + 0.75 * half, static_cast<int16_t>(std::lround(-rise / 2.0 * 60.0))},
                         Case{true, 60.0, 0}}) {
        Wall* wall = addWall({0, 0}, {120, 0});
        wall->getHeightSegments().clear();
        addSegment(*wall, WallHeightSegment::kBase, 0, 120, 0, 0);
        addSegment(*wall, WallHeightSegment::kTop, 0, 60, 96, 96);
        addSegment(*wall, WallHeightSegment::kTop, 60, 120, 96, 126);
        spec().plateEndsVertical = c.vertical;
        const auto members = membersOf(frameWallPart(*wall, spec()));
        const auto level = where(members, [](const frameBox& m) {
            return has(m, FramingRole::outerPlate) && std::fabs(m.getAxis().getDirection(STARTV).dy) < 1e-9;
        });
        ASSERT_EQ(level.size(), 1u) << c.vertical;
        EXPECT_NEAR(level[0]->getAxis().getEndPoint(ENDV).x, c.levelEndX, 1e-9) << c.vertical;
        EXPECT_EQ(std::abs(level[0]->getEndCutAngle(1)), std::abs(c.levelCut)) << c.vertical;
        const auto rising = where(members, [](const frameBox& m) {
            return has(m, FramingRole::outerPlate) && m.getAxis().getDirection(STARTV).dy > 0.1;
        });
        ASSERT_EQ(rising.size(), 1u) << c.vertical;
        EXPECT_EQ(std::fabs(rising[0]->getAxis().getStart().x - 60.0) < 1e-9, c.vertical) << c.vertical;
        floor->getWalls().remove(wall);
        if (cadDetail* detail = floor->getLinkedCadDetail(*wall)) {
            floor->removeCadDetail(detail);
            delete detail;
        }
        delete wall;
    }
}

TEST_F(FramingFloor, AMirroredElevationMarksEveryMemberAndFramesTheOpeningFromTheOtherEnd)
{
    spec().options |= wallFrameSpec::kMirrorElevation;
    Wall* wall = addWall({0, 0}, {120, 0});
    addOpening<nwindow>(*wall, 30.0, 30.0, 36 * 16, 72 * 16);
    const auto members = membersOf(frameWallPart(*wall, spec()));
    ASSERT_FALSE(members.empty());
    for (const frameBox* m : members) {
        EXPECT_TRUE(has(*m, FramingRole::mirrored));
    }
    // The window 15 to 45 along the wall stands from 75 to 105 in the
    // elevation: its jacks just outside that.
    const auto jacks = where(members, [](const frameBox& m) { return has(m, FramingRole::jackStud); });
    ASSERT_EQ(jacks.size(), 2u);
    EXPECT_NEAR(xOf(*jacks[0]), 75.0 - 0.75, 1e-9);
    EXPECT_NEAR(xOf(*jacks[1]), 105.0 + 0.75, 1e-9);
}

TEST_F(FramingFloor, AKingStudReplacesTheGridStudItOverlaps)
{
    // The window's king stud stands at 48 1/2, half an inch from the grid
    // line at 48: the plain stud goes, the king stays.
    Wall* wall = addWall({0, 0}, {120, 0});
    addOpening<nwindow>(*wall, 65.75, 30.0, 36 * 16, 72 * 16);
    const auto members = membersOf(frameWallPart(*wall, spec()));
    const auto near = where(members, [](const frameBox& m) { return isVertical(m) && std::fabs(xOf(m) - 48.0) < 1.5; });
    ASSERT_EQ(near.size(), 1u);
    EXPECT_NEAR(xOf(*near[0]), 48.5, 1e-9);
    EXPECT_NEAR(near[0]->getAxis().getLength(), 96.0 - 4.5, 1e-9);
    EXPECT_FALSE(has(*near[0], FramingRole::cripple));
}

TEST_F(FramingFloor, AWindowSillOnADoorHeaderIsTakenIntoTheHeaderWhichGrowsUpToIt)
{
    // The door's header is 80 to 91 1/4 (two plies, its depth set on the
    // door); the window's rough sill lies on its rough bottom.
    struct Case {
        double centre;
        double width;
        double bottom;
        std::vector<std::pair<double, double>> sills;
        double headerWidth;
        double door = 32.0;
    };
    const std::vector<Case> cases = {
        {60.0, 32.0, 92.0, {}, 13.5},                           // covered: deleted
        {60.0, 32.0, 93.0, {}, 14.5},                           // within two tolerances
        {60.0, 48.0, 92.0, {{36.0, 42.5}, {77.5, 84.0}}, 13.5}, // both ends stick out
        {70.0, 40.0, 92.0, {{77.5, 90.0}}, 13.5},               // one end sticks out
        {60.0, 32.0, 93.5, {{44.0, 76.0}}, 11.25},              // too high: apart
        {61.5, 52.0, 92.0, {}, 13.5, 48.0},                     // 2 of 52 beyond: deleted
    };
    // Each alone in a 10 ft wall, and again at the end of a wall whose first
    // 80 ft hold 24 windows, framed before the pair: the join then looks
    // among many headers and sills for the one it takes.
    for (const double offset : {0.0, 960.0})
    for (const Case& c : cases) {
        Wall* wall = addWall({0, 0}, {120 + offset, 0}, 130.0);
        for (int k = 0; offset > 0.0 && k < 24; ++k) {
            addOpening<nwindow>(*wall, 20.0 + 40.0 * k, 24.0, 36 * 16, 72 * 16);
        }
        addOpening<door>(*wall, offset + 60.0, c.door, 0, 80 * 16)->setFramingHeaderDepth(180);
        addOpening<nwindow>(*wall, offset + c.centre, c.width, static_cast<int32_t>(c.bottom * 16), 110 * 16);
        const auto members = membersOf(frameWallPart(*wall, spec()));
        const auto sills = where(members, [offset](const frameBox& m) { return has(m, FramingRole::roughSill) && xOf(m) > offset; });
        ASSERT_EQ(sills.size(), c.sills.size()) << c.centre << " " << c.bottom << " " << offset;
        for (size_t i = 0; i < sills.size(); ++i) {
            const pvector& axis = sills[i]->getAxis();
            EXPECT_NEAR(std::min(axis.getStart().x, axis.getEndPoint(ENDV).x), offset + c.sills[i].first, 1e-9) << c.centre;
            EXPECT_NEAR(std::max(axis.getStart().x, axis.getEndPoint(ENDV).x), offset + c.sills[i].second, 1e-9) << c.centre;
            EXPECT_NEAR(axis.getStart().y, c.bottom + 0.75, 1e-9);
        }
        // The door's header plies: both grown, from the door's head up.
        const auto headers = where(members, [offset](const frameBox& m) { return m.getKind(frameBox::Kind::isHeader) && xOf(m) > offset && xOf(m) < offset + 65.0 && m.getAxis().getStart().y < 100.0; });
        ASSERT_EQ(headers.size(), 2u) << c.bottom << " " << offset;
        // The joined header's mark is used up when the studs on it are
        // fitted to its grown face; what shows the join is its width.
        EXPECT_FALSE(headers[0]->isRaisedHeader() || headers[1]->isRaisedHeader()) << c.bottom;
        for (const frameBox* header : headers) {
            EXPECT_NEAR(header->getWidth(), c.headerWidth, 1e-9) << c.bottom << " " << offset;
            EXPECT_NEAR(header->getAxis().getStart().y - header->getWidth() / 2.0, 80.0, 1e-9) << c.bottom;
            EXPECT_NEAR(header->getAxis().getLength(), c.door + 3.0, 1e-9);
        }
    }
}

TEST_F(FramingFloor, StudsEndingInsideARaisedHeaderAreMovedToItsUpperFace)
{
    // A narrower window whose rough sill lies on a wide door's header: the
    // header grows up to the sill's upper face, 93 1/2, and the window's
    // jacks and kings, which stood on the old header, start on the grown
    // one. The same window a little higher stays apart from the header.
    for (const double bottom : {92.0, 93.5}) {
        Wall* wall = addWall({0, 0}, {120, 0}, 130.0);
        addOpening<door>(*wall, 60.0, 48.0, 0, 80 * 16)->setFramingHeaderDepth(180);
        addOpening<nwindow>(*wall, 60.0, 32.0, static_cast<int32_t>(bottom * 16), 110 * 16);
        const auto members = membersOf(frameWallPart(*wall, spec()));
        const auto headers = where(members, [](const frameBox& m) {
            return m.getKind(frameBox::Kind::isHeader) && m.getAxis().getStart().y < 100.0;
        });
        ASSERT_FALSE(headers.empty());
        const double top = headers.front()->getAxis().getStart().y + headers.front()->getWidth() / 2.0;
        EXPECT_NEAR(top, bottom == 92.0 ? 93.5 : 91.25, 1e-9);
        for (const frameBox* header : headers) {
            EXPECT_FALSE(header->isRaisedHeader()) << "the mark is used up";
        }
        const double x0 = std::min(headers.front()->getAxis().getStart().x, headers.front()->getAxis().getEndPoint(ENDV).x);
        const double x1 = std::max(headers.front()->getAxis().getStart().x, headers.front()->getAxis().getEndPoint(ENDV).x);
        size_t onHeader = 0;
        for (const frameBox* m : where(members, isVertical)) {
            const double low = std::min(m->getAxis().getStart().y, m->getAxis().getEndPoint(ENDV).y);
            if (xOf(*m) < x0 || xOf(*m) > x1 || low > 100.0) {
                continue;
            }
            if (low < 80.0) {
                // The door's own studs stand on the bottom plate.
                EXPECT_NEAR(low, 1.5, 1e-9) << xOf(*m);
                continue;
            }
            onHeader += std::fabs(low - top) < 1e-9 ? 1 : 0;
            EXPECT_FALSE(low < top - 1e-9) << "a member at " << xOf(*m) << " starts inside the header, at " << low;
        }
        EXPECT_GT(onHeader, 0u) << bottom;
    }
}

TEST_F(FramingFloor, AWindowReachingPastAWallEndHasItsHeaderAndSillEndAtTheWallEnd)
{
    // A 36 window with 1 1/2 side allowances: its header plies would run
    // from 5 1/2 beyond the wall's start (or end); they stop at the wall's
    // end, as does its sill, whose other end keeps its allowance. A window
    // inside the wall keeps both header ends over its kings' places.
    struct Case {
        double centre;
        double headerFrom;
        double headerTo;
        double sillFrom;
        double sillTo;
    };
    for (const Case c : {Case{14.0, 0.0, 33.5, 0.0, 32.0}, Case{106.0, 86.5, 120.0, 88.0, 120.0},
                         Case{60.0, 40.5, 79.5, 42.0, 78.0}}) {
        SCOPED_TRACE(c.centre);
        Wall* wall = addWall({0, 0}, {120, 0});
        addOpening<nwindow>(*wall, c.centre, 36.0, 36 * 16, 80 * 16);
        const auto members = membersOf(frameWallPart(*wall, spec()));
        const auto headers = where(members, [](const frameBox& m) { return m.getKind(frameBox::Kind::isHeader); });
        ASSERT_EQ(headers.size(), 2u) << "two plies";
        for (const frameBox* header : headers) {
            const pvector& axis = header->getAxis();
            EXPECT_NEAR(std::min(axis.getStart().x, axis.getEndPoint(ENDV).x), c.headerFrom, 1e-9);
            EXPECT_NEAR(std::max(axis.getStart().x, axis.getEndPoint(ENDV).x), c.headerTo, 1e-9);
            EXPECT_EQ(header->getWallEndShift(0), 0) << "a square end needs no mitre";
            EXPECT_EQ(header->getWallEndShift(1), 0);
        }
        const auto sills = where(members, [](const frameBox& m) { return has(m, FramingRole::roughSill); });
        ASSERT_EQ(sills.size(), 1u);
        const pvector& sill = sills[0]->getAxis();
        EXPECT_NEAR(std::min(sill.getStart().x, sill.getEndPoint(ENDV).x), c.sillFrom, 1e-9);
        EXPECT_NEAR(std::max(sill.getStart().x, sill.getEndPoint(ENDV).x), c.sillTo, 1e-9);
        for (const frameBox* m : members) {
            const pvector& axis = m->getAxis();
            EXPECT_GE(std::min(axis.getStart().x, axis.getEndPoint(ENDV).x), -1e-9) << "nothing stands out of the wall";
            EXPECT_LE(std::max(axis.getStart().x, axis.getEndPoint(ENDV).x), 120.0 + 1e-9);
        }
    }
}

// A window reaching past a wall end that is cut at an angle across the core
// (the end edge's offset, as a corner join leaves it): the sill, as deep as
// the core, runs to the end and is mitred to it, and each header ply, on its
// own face, ends on the same line: the middle of its end on it exactly, its
// corners within the one stored unit its whole-unit mitre may miss by.
TEST_F(FramingFloor, TheHeaderPliesOfAWindowReachingPastAnAngledWallEndEndOnTheLineItsSillEndsOn)
{
    constexpr double kUnitStep = 0.0625;
    struct Case {
        double centre;
        double endX;
        double offset;
    };
    for (const Case c : {Case{14.0, 0.0, 2.0}, Case{14.0, 0.0, -2.0}, Case{106.0, 120.0, 2.0}, Case{106.0, 120.0, -1.0}}) {
        SCOPED_TRACE(::testing::Message() << "window at " << c.centre << ", end offset " << c.offset);
        Wall* wall = addWall({0, 0}, {120, 0});
        addOpening<nwindow>(*wall, c.centre, 36.0, 36 * 16, 80 * 16);
        cadDetail* detail = createWallFramingDetail(*wall);
        ASSERT_NE(detail, nullptr);
        WallFramingInfo info;
        info.memberType = spec().memberType;
        FramingLoop outline = buildFramingOutline(*wall, 0, info);
        size_t angled = 0;
        for (FramingEdge& edge : outline) {
            if (std::fabs(edge.dx()) < 1e-9 && std::fabs(edge.a.x - c.endX) < 1e-9) {
                edge.endOffset = c.offset;
                ++angled;
            }
        }
        ASSERT_EQ(angled, 1u) << "the wall's end edge";
        std::vector<FramingPanel> panels;
        prepareFramingPanels(info, std::move(outline), panels);
        cutRoughOpenings(*wall, panels, info, spec());
        ASSERT_EQ(panels.size(), 1u);
        ASSERT_EQ(info.openings.size(), 1u);
        info.fwall = info.hostWall = wall;
        frameOpening(detail->getPicture(), info.openings.front(), panels[0], spec(), info);
        // A member's corners on its two faces at the end nearer the wall's
        // end, in plan.
        frameBox::WallFaceLines faces(*wall);
        const auto endCorners = [&](frameBox& member) {
            std::array<Location3, frameBox::kMaxWallCorners> side0{};
            std::array<Location3, frameBox::kMaxWallCorners> side1{};
            frameBox::WallPlacement placed;
            EXPECT_EQ(member.getWallCorners(faces, side0, side1, placed), 4);
            const size_t i = std::fabs(side0[0].x - c.endX) < std::fabs(side0[1].x - c.endX) ? 0 : 1;
            return std::pair{Location2(side0[i].x, side0[i].y), Location2(side1[i].x, side1[i].y)};
        };
        const auto members = membersOf(detail);
        const auto sills = where(members, [](const frameBox& m) { return has(m, FramingRole::roughSill); });
        const auto plies = where(members, [](const frameBox& m) { return m.getKind(frameBox::Kind::isHeader); });
        ASSERT_EQ(sills.size(), 1u);
        ASSERT_EQ(plies.size(), 2u);
        const auto [s0, s1] = endCorners(*sills[0]);
        ASSERT_GT(std::fabs(s0.x - s1.x), 1.0) << "the end runs at an angle across the wall";
        // How far a point lies off the line through the sill's end corners.
        const double length = std::hypot(s1.x - s0.x, s1.y - s0.y);
        const auto offEnd = [&](const Location2& p) {
            return std::fabs((s1.x - s0.x) * (p.y - s0.y) - (s1.y - s0.y) * (p.x - s0.x)) / length;
        };
        for (frameBox* ply : plies) {
            const auto [p0, p1] = endCorners(*ply);
            const Location2 middle((p0.x + p1.x) / 2.0, (p0.y + p1.y) / 2.0);
            EXPECT_LT(offEnd(middle), 1e-6) << (has(*ply, FramingRole::onFirstFace) ? "first face" : "second face");
            EXPECT_LT(offEnd(p0), kUnitStep);
            EXPECT_LT(offEnd(p1), kUnitStep);
            EXPECT_GT(std::fabs(p1.y - p0.y), 1.5 - 1e-9) << "a ply's depth across";
            EXPECT_LT(std::fabs(p1.y - p0.y), 1.5 + 1e-9);
        }
    }
}

// A rectangular panel from x0 to x1 and y0 to y1, counter-clockwise.
FramingPanel rectanglePanel(double x0, double x1, double y0, double y1)
{
    FramingPanel panel;
    const Location2 p[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    FramingLoop loop;
    for (int i = 0; i < 4; ++i) {
        FramingEdge edge;
        edge.a = p[i];
        edge.b = p[(i + 1) % 4];
        loop.push_back(edge);
    }
    panel.loops.push_back(loop);
    return panel;
}

// A framing record of a flat-headed opening from x0 to x1 (inches along
// the wall), bottom to head.
OpeningFramingRecord flatRecord(double x0, double x1, double bottom, double head, int32_t sideAllowance)
{
    OpeningFramingRecord record;
    record.pointCount = 2;
    record.headX = {static_cast<int32_t>(x0 * 16), static_cast<int32_t>(x1 * 16), 0, 0};
    record.headY = {static_cast<int32_t>(head * 16), static_cast<int32_t>(head * 16), 0, 0};
    record.bottom = static_cast<int32_t>(bottom * 16);
    record.sideAllowance = sideAllowance;
    return record;
}

TEST_F(FramingFloor, ASideIsLeftToTheNextPanelOnlyWhenItsKingCannotStandBesideAFullHeightOpening)
{
    constexpr uint16_t left = OpeningOutlineRecord::kLeftFramed;
    constexpr uint16_t right = OpeningOutlineRecord::kRightFramed;
    struct Case {
        double panelEnd;
        double bottom;
        double head;
        uint16_t ganged;
        uint16_t bits;
    };
    // The panel ends at the opening's left side or runs past it; the opening
    // spans the 96 in wall or not; ganged with the next opening, whose
    // framing serves its right side.
    for (const Case c : {Case{43.5, -8.0, 104.0, 0, left}, Case{120.0, -8.0, 104.0, 0, left | right},
                         Case{43.5, 36.0, 72.0, 0, left | right},
                         Case{43.5, -8.0, 104.0, opening::kFramingGangedWithNext, left | right}}) {
        Wall* wall = addWall({0, 0}, {120, 0});
        auto* window = addOpening<nwindow>(*wall, 60.0, 30.0, static_cast<int32_t>(c.bottom * 16),
                                           static_cast<int32_t>(c.head * 16));
        window->setFramingFlags(c.ganged);
        cadDetail* detail = createWallFramingDetail(*wall);
        ASSERT_NE(detail, nullptr);
        WallFramingInfo info;
        info.fwall = info.hostWall = wall;
        OpeningFramingRecord record = flatRecord(45.0, 75.0, c.bottom, c.head, 24);
        record.outline.source = window;
        FramingPanel panel = rectanglePanel(0.0, c.panelEnd, 0.0, 96.0);
        EXPECT_EQ(frameOpening(detail->getPicture(), record, panel, spec(), info), c.bits)
            << c.panelEnd << " " << c.bottom << " " << c.ganged;
    }
}

TEST_F(FramingFloor, OpeningsAreFramedAlikeWhetherThePanelsEdgesAreLookedUpInItsIndexOrWalked)
{
    // A long wall with openings side by side, at different heights, one on
    // a door's header and two close enough to share studs: its panel has
    // many holes, whose edges the opening framing looks up by x.
    Wall* wall = addWall({0, 0}, {480, 0}, 130.0);
    addOpening<door>(*wall, 60.0, 32.0, 0, 80 * 16)->setFramingHeaderDepth(180);
    addOpening<nwindow>(*wall, 60.0, 32.0, 92 * 16, 110 * 16);
    addOpening<nwindow>(*wall, 130.0, 30.0, 36 * 16, 72 * 16);
    addOpening<nwindow>(*wall, 166.0, 24.0, 30 * 16, 72 * 16);
    addOpening<door>(*wall, 250.0, 36.0, 0, 80 * 16);
    addOpening<nwindow>(*wall, 330.0, 48.0, 48 * 16, 84 * 16);
    addOpening<nwindow>(*wall, 420.0, 20.0, 60 * 16, 76 * 16);
    WallFramingInfo info;
    info.memberType = spec().memberType;
    FramingLoop outline = buildFramingOutline(*wall, 0, info);
    ASSERT_FALSE(outline.empty());
    std::vector<FramingPanel> panels;
    prepareFramingPanels(info, std::move(outline), panels);
    cutRoughOpenings(*wall, panels, info, spec());
    ASSERT_EQ(panels.size(), 1u);
    ASSERT_GE(panels[0].loops.size(), 5u) << "holes for the openings";
    auto frame = [&](bool indexed) {
        picture drawing(floor);
        WallFramingInfo own = info;
        FramingPanel zone = panels[0];
        if (indexed) {
            own.zoneEdges.build(zone);
        }
        for (OpeningFramingRecord& record : own.openings) {
            record.flags() |= frameOpening(drawing, record, zone, spec(), own);
        }
        std::vector<std::string> lines;
        for (const frameBox* m : framingMembersOf(drawing)) {
            char line[256];
            const pvector& axis = m->getAxis();
            std::snprintf(line, sizeof line, "%.12g %.12g %.12g %.12g w%.12g c%d %d s%d %d h%d", axis.getStart().x,
                          axis.getStart().y, axis.getEndPoint(ENDV).x, axis.getEndPoint(ENDV).y, m->getWidth(),
                          m->getEndCutAngle(0), m->getEndCutAngle(1), m->getWallEndShift(0), m->getWallEndShift(1),
                          int(m->getKind(frameBox::Kind::isHeader)));
            std::string text = line;
            for (const uint8_t role : framingRolesOf(*m).bytes) {
                text += role != 0 ? '1' : '0';
            }
            lines.push_back(text);
        }
        for (const OpeningFramingRecord& record : own.openings) {
            lines.push_back("flags " + std::to_string(record.flags()));
        }
        return lines;
    };
    const std::vector<std::string> indexed = frame(true);
    const std::vector<std::string> walked = frame(false);
    EXPECT_GT(indexed.size(), 40u);
    EXPECT_EQ(indexed, walked);
}

// The framing detail of a 10 ft wall with the bottom plates beside a 36 in
// opening at 42 to 78, as the panels either side laid them.
struct PlatesBesideAnOpening {
    picture* drawing = nullptr;
    WallFramingInfo info;
    frameBox* leftPlate = nullptr;
    frameBox* rightPlate = nullptr;

    explicit PlatesBesideAnOpening(Wall& wall)
    {
        cadDetail* detail = createWallFramingDetail(wall);
        if (detail == nullptr) {
            return;
        }
        drawing = &detail->getPicture();
        info.fwall = info.hostWall = &wall;
        FramingRoleFlags plate;
        plate.set(FramingRole::plate);
        leftPlate = makeWallFramingMember(pvector(Location2(0.0, 0.75), Location2(42.0, 0.75)), 1.5, *drawing, plate, false, info);
        rightPlate = makeWallFramingMember(pvector(Location2(78.0, 0.75), Location2(120.0, 0.75)), 1.5, *drawing, plate, false, info);
    }
};

TEST_F(FramingFloor, AHeaderFromAnEarlierPanelGetsCopiesOfTheKingStudsAsJacksAndTheBottomPlatesRunOnUnderThem)
{
    PlatesBesideAnOpening scene(*addWall({0, 0}, {120, 0}));
    ASSERT_NE(scene.drawing, nullptr);
    picture& drawing = *scene.drawing;
    WallFramingInfo& info = scene.info;
    frameBox* leftPlate = scene.leftPlate;
    frameBox* rightPlate = scene.rightPlate;
    // The header an earlier panel made, its underside half an inch under the
    // head: the copies are fitted against it.
    frameBox* header = makeWallFramingMember(pvector(Location2(42.0, 74.5), Location2(78.0, 74.5)), 6.0, drawing, {}, false, info);
    header->setKind(frameBox::Kind::isHeader, true);
    OpeningFramingRecord record = flatRecord(45.0, 75.0, 36.0, 72.0, 48);
    record.headerAllowance = 96;
    record.flags() = OpeningOutlineRecord::kLeftFramed;
    record.memberIndex = drawing.getObjectList().size() - 1;
    FramingPanel zone = rectanglePanel(0.0, 120.0, 1.5, 96.0);
    frameOpening(drawing, record, zone, spec(), info);

    const auto members = framingMembersOf(drawing);
    EXPECT_EQ(where(members, [](const frameBox& m) { return m.getKind(frameBox::Kind::isHeader); }).size(), 1u)
        << "no second header";
    const auto jacks = where(members, [](const frameBox& m) { return has(m, FramingRole::jackStud); });
    ASSERT_EQ(jacks.size(), 4u);
    const double xs[4] = {42.75, 44.25, 75.75, 77.25};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(xOf(*jacks[i]), xs[i], 1e-9);
        EXPECT_NEAR(jacks[i]->getAxis().getStart().y, 1.5, 1e-9) << "on the bottom plate";
        EXPECT_NEAR(jacks[i]->getAxis().getEndPoint(ENDV).y, 71.5, 1e-9) << "against the header";
        EXPECT_EQ(jacks[i]->getEndCutAngle(1), 0);
    }
    // The kings stay whole, the plates run on under the copies.
    for (const double x : {41.25, 78.75}) {
        const auto kings = where(members, [x](const frameBox& m) { return isVertical(m) && std::fabs(xOf(m) - x) < 1e-9; });
        ASSERT_EQ(kings.size(), 1u) << x;
        EXPECT_FALSE(has(*kings[0], FramingRole::jackStud));
        EXPECT_NEAR(kings[0]->getAxis().getEndPoint(ENDV).y, 96.0, 1e-9);
    }
    EXPECT_NEAR(std::max(leftPlate->getAxis().getStart().x, leftPlate->getAxis().getEndPoint(ENDV).x), 44.25 + 0.75, 1e-9);
    EXPECT_NEAR(std::min(rightPlate->getAxis().getStart().x, rightPlate->getAxis().getEndPoint(ENDV).x), 75.75 - 0.75, 1e-9);
    EXPECT_TRUE(framingReports().empty());
}

TEST_F(FramingFloor, ARecordKeepsNamingItsHeaderWhenOtherMembersAreDeletedAndForgetsItWhenItIsDeleted)
{
    PlatesBesideAnOpening scene(*addWall({0, 0}, {120, 0}));
    ASSERT_NE(scene.drawing, nullptr);
    picture& drawing = *scene.drawing;
    WallFramingInfo& info = scene.info;
    FramingRoleFlags sillRoles;
    sillRoles.set(FramingRole::roughSill);
    // A sill a pass deletes, then the header of another opening higher up,
    // then the header an earlier panel made over this opening.
    frameBox* sill = makeWallFramingMember(pvector(Location2(90.0, 30.0), Location2(110.0, 30.0)), 1.5, drawing, sillRoles, false, info);
    frameBox* other = makeWallFramingMember(pvector(Location2(42.0, 84.5), Location2(78.0, 84.5)), 6.0, drawing, {}, false, info);
    other->setKind(frameBox::Kind::isHeader, true);
    frameBox* header = makeWallFramingMember(pvector(Location2(42.0, 74.5), Location2(78.0, 74.5)), 6.0, drawing, {}, false, info);
    header->setKind(frameBox::Kind::isHeader, true);
    frameBox* later = makeWallFramingMember(pvector(Location2(100.0, 1.5), Location2(100.0, 96.0)), 1.5, drawing, {}, false, info);
    OpeningFramingRecord record = flatRecord(45.0, 75.0, 36.0, 72.0, 48);
    record.headerAllowance = 96;
    record.flags() = OpeningOutlineRecord::kLeftFramed;
    record.memberIndex = header->getPictureIndex();
    OpeningFramingRecord otherRecord;
    otherRecord.memberIndex = other->getPictureIndex();
    info.openings = {record, otherRecord};

    // Deleting members before and after them leaves each record naming its own.
    deleteFramingMember(sill, drawing, info);
    deleteFramingMember(later, drawing, info);
    EXPECT_EQ(drawing.getObjectList().getAt(info.openings[0].memberIndex), header);
    EXPECT_EQ(drawing.getObjectList().getAt(info.openings[1].memberIndex), other);

    // The copies of the king studs stand under this opening's header, not
    // under the other one.
    FramingPanel zone = rectanglePanel(0.0, 120.0, 1.5, 96.0);
    frameOpening(drawing, info.openings[0], zone, spec(), info);
    const auto jacks = where(framingMembersOf(drawing), [](const frameBox& m) { return has(m, FramingRole::jackStud); });
    ASSERT_EQ(jacks.size(), 4u);
    for (const frameBox* jack : jacks) {
        EXPECT_NEAR(jack->getAxis().getEndPoint(ENDV).y, 71.5, 1e-9) << xOf(*jack);
    }

    // A deleted header is forgotten; the other record keeps its own.
    deleteFramingMember(header, drawing, info);
    EXPECT_EQ(info.openings[0].memberIndex, -1);
    EXPECT_EQ(drawing.getObjectList().getAt(info.openings[1].memberIndex), other);
    EXPECT_TRUE(framingReports().empty());
}

// A closed loop through the points, each edge with its flags.
FramingLoop loopThrough(const std::vector<std::pair<Location2, uint16_t>>& points)
{
    FramingLoop loop;
    for (size_t i = 0; i < points.size(); ++i) {
        FramingEdge edge;
        edge.a = points[i].first;
        edge.b = points[(i + 1) % points.size()].first;
        edge.flags = points[i].second;
        loop.push_back(edge);
    }
    return loop;
}

TEST_F(FramingFloor, AWallEndRisingLessThanHalfAToleranceIsMovedInUntilItRisesThatMuch)
{
    constexpr uint16_t first = FramingEdge::kFirstStep;
    constexpr uint16_t second = FramingEdge::kSecondStep;
    struct Case {
        double left;   // height of the left end
        double right;  // height of the right end
        double bottomRight;
        double leftX;  // where the ends are after
        double rightX;
    };
    for (const Case c : {Case{0.25, 30.25, 0.0, 0.5, 60.0}, Case{0.75, 30.75, 0.0, 0.0, 60.0},
                         Case{30.25, 0.25, 0.0, 0.0, 59.5}, Case{0.25, 0.25, 0.0, 0.0, 60.0},
                         Case{0.25, 30.25, 30.0, 0.0, 60.0}}) {
        // Top running +x, the right end down, the bottom back, the left end up.
        FramingLoop loop = loopThrough({{{0.0, c.left}, FramingEdge::kNotchEdge},
                                        {{60.0, c.right}, second},
                                        {{60.0, c.bottomRight}, 0},
                                        {{0.0, 0.0}, first}});
        widenSmallSteps(loop);
        ASSERT_EQ(loop.size(), 4u);
        EXPECT_NEAR(loop[3].a.x, c.leftX, 1e-9) << c.left << " " << c.right;
        EXPECT_NEAR(loop[3].b.x, c.leftX, 1e-9);
        EXPECT_NEAR(loop[1].a.x, c.rightX, 1e-9) << c.left << " " << c.right;
        if (c.leftX > 0.0) {
            EXPECT_NEAR(loop[3].b.y - loop[3].a.y, 0.5, 1e-9);
        }
        if (c.rightX < 60.0) {
            EXPECT_NEAR(loop[1].a.y - loop[1].b.y, 0.5, 1e-9);
        }
    }
}

TEST_F(FramingFloor, ASmallNotchInTheTopIsFilledWhereTheSlopeMeetsTheStep)
{
    constexpr uint16_t notch = FramingEdge::kNotchEdge;
    struct Case {
        double stepDown;  // the short vertical under the slope's end
        double notchEnd;  // the notch runs from 50 to here
        uint16_t stepFlags;
        bool filled;
        double slopeStart = 80.0;  // the slope runs from here at x 0 to 90 at x 50
    };
    // A notch too long; a step down too tall, the slope rising or falling
    // to it; the step up beyond the notch a wall end.
    for (const Case c : {Case{5.0, 58.0, notch, true}, Case{5.0, 63.0, notch, false}, Case{13.0, 58.0, notch, false},
                         Case{13.0, 58.0, notch, false, 100.0},
                         Case{5.0, 58.0, notch | FramingEdge::kSecondStep, false}}) {
        const double low = 90.0 - c.stepDown;
        FramingLoop loop = loopThrough({{{0.0, c.slopeStart}, notch},
                                        {{50.0, 90.0}, notch},
                                        {{50.0, low}, notch},
                                        {{c.notchEnd, low}, c.stepFlags},
                                        {{c.notchEnd, 110.0}, notch},
                                        {{80.0, 110.0}, FramingEdge::kSecondStep},
                                        {{80.0, 0.0}, 0},
                                        {{0.0, 0.0}, FramingEdge::kFirstStep}});
        removeSmallNotches(loop);
        ASSERT_EQ(loop.size(), c.filled ? 6u : 8u) << c.stepDown << " " << c.notchEnd;
        if (c.filled) {
            // The slope of 1/5 runs on to x 58, the step starts there.
            EXPECT_NEAR(loop[0].b.x, 58.0, 1e-9);
            EXPECT_NEAR(loop[0].b.y, 80.0 + 58.0 / 5.0, 1e-9);
            EXPECT_NEAR(loop[1].a.y, 80.0 + 58.0 / 5.0, 1e-9);
            EXPECT_NEAR(loop[1].b.y, 110.0, 1e-9);
            EXPECT_NEAR(loop[5].b.x, 0.0, 1e-9) << "the rest of the loop as it was";
        }
    }
}

// A member that counts the updates it gets.
struct CountedMember : frameBox {
    explicit CountedMember(int& updates)
        : count(updates)
    {
    }
    void update() override
    {
        ++count;
        frameBox::update();
    }
    int& count;
};

TEST_F(FramingFloor, RefreshingTheFramingDetailsUpdatesEveryObjectOfEveryWallsDetailAndNothingElse)
{
    Wall* framed = addWall({0, 0}, {120, 0});
    Wall* other = addWall({0, 120}, {120, 120});
    Wall* unframed = addWall({0, 240}, {120, 240});
    cadDetail* first = frameWallPart(*framed, spec());
    cadDetail* second = createWallFramingDetail(*other);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // A detail of the plan that no wall owns.
    auto* loose = new cadDetail(&document);
    loose->setOwnerPlan(floor);
    floor->addCadDetail(loose);
    int inFirst = 0;
    int inSecond = 0;
    int inLoose = 0;
    (new CountedMember(inFirst))->place(pvector(Location2(0, 0), Location2(0, 10)), 1.5, first->getPicture());
    (new CountedMember(inSecond))->place(pvector(Location2(0, 0), Location2(0, 10)), 1.5, second->getPicture());
    (new CountedMember(inSecond))->place(pvector(Location2(5, 0), Location2(5, 10)), 1.5, second->getPicture());
    (new CountedMember(inLoose))->place(pvector(Location2(0, 0), Location2(0, 10)), 1.5, loose->getPicture());
    EXPECT_EQ(floor->getLinkedCadDetail(*unframed), nullptr);

    refreshWallFramingDetails(document);
    EXPECT_EQ(inFirst, 1);
    EXPECT_EQ(inSecond, 2);
    EXPECT_EQ(inLoose, 0);
}

namespace {

// A 10 ft panel 96 tall with a hole cut from x 30 to 60, from 80 up to
// the hole's top.
FramingPanel panelWithHole(double holeTop, uint16_t holeFlags)
{
    FramingPanel panel;
    auto edge = [](Location2 a, Location2 b, uint16_t flags) { return FramingEdge{a, b, flags, 0.0, 0}; };
    panel.loops.push_back({edge({0, 0}, {0, 96}, 0), edge({0, 96}, {120, 96}, 0), edge({120, 96}, {120, 0}, 0),
                           edge({120, 0}, {0, 0}, 0)});
    panel.loops.push_back({edge({60, holeTop}, {30, holeTop}, holeFlags), edge({30, holeTop}, {30, 80}, holeFlags),
                           edge({30, 80}, {60, 80}, holeFlags), edge({60, 80}, {60, holeTop}, holeFlags)});
    return panel;
}

// A plate of the wall's framing detail, in a context framing the wall.
struct PlateInDetail {
    picture* drawing = nullptr;
    WallFramingInfo info;
};

bool framePlateIn(Wall& wall, PlateInDetail& scene)
{
    cadDetail* detail = createWallFramingDetail(wall);
    if (detail == nullptr) {
        return false;
    }
    scene.drawing = &detail->getPicture();
    scene.info.fwall = scene.info.hostWall = &wall;
    return true;
}

frameBox* makePlate(PlateInDetail& scene, const Location2& a, const Location2& b)
{
    FramingRoleFlags plate;
    plate.set(FramingRole::plate);
    return makeWallFramingMember(pvector(a, b), 1.5, *scene.drawing, plate, false, scene.info);
}

constexpr uint16_t kPlatformCut = FramingEdge::kRoughCut | FramingEdge::kPlatformCutPlain;

} // namespace

TEST_F(FramingFloor, APlateLyingOnAnEarlierPlateIsCutBackToWhatSticksOutBeyondIt)
{
    struct Case {
        Location2 a, b;      // the later plate
        bool laterFinished;
        bool earlierFinished;
        bool kept;
        double keptA, keptB; // its ends' x after
    };
    const std::vector<Case> cases = {
        {{40, 0.75}, {100, 0.75}, false, false, true, 60, 100},
        {{100, 0.75}, {40, 0.75}, false, false, true, 100, 60},   // running the other way
        {{40, 2.25}, {100, 2.25}, false, false, true, 40, 100},   // a plate width apart: on top
        {{40, 1.9}, {100, 1.9}, false, false, true, 60, 100},     // nearer than 0.9 of a width
        {{40, 2.15}, {100, 2.15}, false, false, true, 40, 100},   // a little further
        {{10, 0.75}, {50, 0.75}, false, false, false, 0, 0},      // wholly on it
        {{59.5, 0.75}, {60.5, 0.75}, false, false, false, 0, 0},  // half an inch left
        {{-30, 0.75}, {70, 0.75}, false, false, true, -30, 0},    // the longer piece
        {{40, 0.75}, {100, 0.75}, true, false, true, 40, 100},    // framed before
        {{40, 0.75}, {100, 0.75}, false, true, true, 40, 100},
    };
    for (const Case& c : cases) {
        PlateInDetail scene;
        ASSERT_TRUE(framePlateIn(*addWall({0, 0}, {120, 0}), scene));
        picture& drawing = *scene.drawing;
        WallFramingInfo& info = scene.info;
        frameBox* earlier = makePlate(scene, Location2(0, 0.75), Location2(60, 0.75));
        frameBox* later = makePlate(scene, c.a, c.b);
        earlier->setFinished(c.earlierFinished);
        later->setFinished(c.laterFinished);
        trimOverlappingPlates(drawing, info);
        const auto members = framingMembersOf(drawing);
        ASSERT_EQ(members.size(), c.kept ? 2u : 1u) << c.a.x << " " << c.a.y;
        EXPECT_EQ(members[0], earlier);
        EXPECT_NEAR(earlier->getAxis().getLength(), 60.0, 1e-9);
        if (c.kept) {
            EXPECT_NEAR(later->getAxis().getStart().x, c.keptA, 1e-9) << c.a.x << " " << c.a.y;
            EXPECT_NEAR(later->getAxis().getEndPoint(ENDV).x, c.keptB, 1e-9) << c.a.x << " " << c.a.y;
            EXPECT_NEAR(later->getAxis().getStart().y, c.a.y, 1e-9);
        }
    }
}


TEST_F(FramingFloor, APlateRunningOutOfThePanelBeyondANearPlatformCutIsCutBackToWhatLiesBeyondIt)
{
    const uint16_t platformCut = kPlatformCut;
    struct Case {
        double holeTop;
        uint16_t holeFlags;
        Location2 a, b; // the plate, 1 1/2 wide
        bool finished;
        bool kept;
        double keptA, keptB;
    };
    const std::vector<Case> cases = {
        // The second of two top plates, 1 1/4 of it in the hole: the longer
        // piece beyond the hole stays, in the plate's own direction.
        {95.0, platformCut, {0, 93.75}, {120, 93.75}, false, true, 60, 120},
        {95.0, platformCut, {120, 93.75}, {0, 93.75}, false, true, 120, 60},
        {94.25, platformCut, {0, 93.75}, {120, 93.75}, false, true, 60, 120},
        {95.0, platformCut, {-40, 93.75}, {40, 93.75}, false, true, -40, 30},
        // Wholly over the hole: it goes.
        {95.0, platformCut, {35, 93.75}, {55, 93.75}, false, false, 0, 0},
        // Half an inch in the hole is within a tolerance.
        {93.5, platformCut, {0, 93.75}, {120, 93.75}, false, true, 0, 120},
        // The top plate above the hole's top edge is inside the panel.
        {95.0, platformCut, {0, 95.25}, {120, 95.25}, false, true, 0, 120},
        // The hole's bottom, 13 3/4 below, is too far away to count.
        {82.0, platformCut, {0, 93.75}, {120, 93.75}, false, true, 0, 120},
        // An ordinary rough opening's edges do not count, nor do plates of
        // parts framed before.
        {95.0, FramingEdge::kRoughCut, {0, 93.75}, {120, 93.75}, false, true, 0, 120},
        {95.0, platformCut, {0, 93.75}, {120, 93.75}, true, true, 0, 120},
    };
    for (const Case& c : cases) {
        PlateInDetail scene;
        ASSERT_TRUE(framePlateIn(*addWall({0, 0}, {120, 0}), scene));
        picture& drawing = *scene.drawing;
        WallFramingInfo& info = scene.info;
        frameBox* member = makePlate(scene, c.a, c.b);
        member->setFinished(c.finished);
        trimPlatesAtPanelEdges(panelWithHole(c.holeTop, c.holeFlags), drawing, info);
        const auto members = framingMembersOf(drawing);
        ASSERT_EQ(members.size(), c.kept ? 1u : 0u) << c.holeTop << " " << c.a.x << " " << c.a.y;
        if (c.kept) {
            EXPECT_NEAR(member->getAxis().getStart().x, c.keptA, 1e-9) << c.holeTop << " " << c.a.x << " " << c.a.y;
            EXPECT_NEAR(member->getAxis().getEndPoint(ENDV).x, c.keptB, 1e-9) << c.holeTop << " " << c.a.x;
            EXPECT_NEAR(member->getAxis().getStart().y, c.a.y, 1e-9);
        }
    }
}

TEST_F(FramingFloor, APanelsSecondTopPlateStopsAtAPlatformCutItWouldRunThrough)
{
    Wall* wall = addWall({0, 0}, {120, 0});
    WallFramingInfo info;
    buildFramingOutline(*wall, 0, info);
    cadDetail* detail = createWallFramingDetail(*wall);
    ASSERT_NE(detail, nullptr);
    picture& drawing = detail->getPicture();
    FramingPanel panel = panelWithHole(95.0, kPlatformCut);
    ASSERT_TRUE(frameFramingPanel(panel, drawing, spec(), info, true));
    // Default settings: two top plates, the second 1 1/4 into the hole.
    std::vector<std::pair<double, double>> upper;
    std::vector<std::pair<double, double>> lower;
    for (frameBox* member : framingMembersOf(drawing)) {
        if (!framingRolesOf(*member).has(FramingRole::plate)) {
            continue;
        }
        const Location2 a = member->getAxis().getStart();
        const Location2 b = member->getAxis().getEndPoint(ENDV);
        const auto span = std::make_pair(std::min(a.x, b.x), std::max(a.x, b.x));
        if (std::fabs(a.y - 95.25) < 1e-9) {
            upper.push_back(span);
        } else if (std::fabs(a.y - 93.75) < 1e-9) {
            lower.push_back(span);
        }
    }
    ASSERT_EQ(upper.size(), 1u);
    EXPECT_NEAR(upper[0].first, 0.0, 1e-9);
    EXPECT_NEAR(upper[0].second, 120.0, 1e-9);
    ASSERT_EQ(lower.size(), 1u);
    EXPECT_NEAR(lower[0].first, 60.0, 1e-9);
    EXPECT_NEAR(lower[0].second, 120.0, 1e-9);
}

TEST_F(FramingFloor, WithTheWallTypeOptionTheMembersTakeTheFramingMaterialOfTheWallsType)
{
    genPlanInfo& defaults = *document.getGenInfo();
    defaults.setDefaultMaterialNumber(7, 21);
    defaults.setDefaultMaterialNumber(8, 22);
    auto typed = [&defaults](int16_t material) {
        auto type = std::make_shared<WallType>("framed");
        type->setDefault();
        type->getLine(type->getMain()).wloMaterialID = material;
        defaults.addWallType(type);
        return static_cast<int16_t>(defaults.getWallTypeCount() - 1);
    };
    struct Case {
        bool option;
        int16_t material;  // of the type's main layer; 0 for no wall type
        bool foundation;
        int16_t expected;
    };
    for (const Case c : {Case{false, 12, false, frameBox::kDefaultMaterial}, Case{true, 12, false, 12},
                         Case{true, genPlanInfo::kNoMaterial, false, 21}, Case{true, genPlanInfo::kNoMaterial, true, 22},
                         Case{true, 0, false, 21}}) {
        Wall* wall = addWall({0, 0}, {120, 0});
        if (c.material != 0) {
            wall->getMainPart().setWallTypeIndex(typed(c.material));
        }
        wall->setFoundationWall(c.foundation);
        spec().options = c.option ? (spec().options | wallFrameSpec::kWallTypeMaterial)
                                  : (spec().options & ~wallFrameSpec::kWallTypeMaterial);
        const auto members = membersOf(frameWallPart(*wall, spec()));
        ASSERT_FALSE(members.empty());
        for (const frameBox* m : members) {
            EXPECT_EQ(m->getStoredMaterialNumber(), c.expected) << c.option << " " << c.material << " " << c.foundation;
        }
    }
}

// --- Junctions, the framing pass and the detail's link ---------------------------------------

namespace {

std::vector<std::string> gStatusTexts;

void keepStatusText(const std::string& text)
{
    gStatusTexts.push_back(text);
}

// A turn of radius 120 (or another) round the origin meeting the junction
// at one of its ends: where its vertex stands, the direction in which it
// leaves the vertex along its arc, and the direction of its chord from
// there.
struct CurvedJunctionEnd {
    std::string what;
    double centreX = 0.0;
    double radius = 120.0;
    bool atStart = true;
    cirArc arc;
    Location2 at;
    Location2 far;
    Vector2 leaving;
    Vector2 chord;
};

CurvedJunctionEnd curvedJunctionEnd(const CurvedTurn& turn, bool atStart, double centreX = 0.0,
                                    double radius = 120.0)
{
    CurvedJunctionEnd c;
    c.atStart = atStart;
    c.centreX = centreX;
    c.radius = radius;
    c.arc = cirArc(Location2(centreX, 0), radius, 0.0, turn.angleAt(1.0), turn.clockwise);
    const double a = turn.angleAt(atStart ? 0.0 : 1.0);
    const double b = turn.angleAt(atStart ? 1.0 : 0.0);
    c.at = Location2(centreX + radius * std::cos(a), radius * std::sin(a));
    c.far = Location2(centreX + radius * std::cos(b), radius * std::sin(b));
    // Along the arc the line runs at sense x (-sin, cos); its end leaves the
    // vertex the other way.
    const double way = turn.sense() * (atStart ? 1.0 : -1.0);
    c.leaving = Vector2(-std::sin(a) * way, std::cos(a) * way, 1.0);
    c.chord = Vector2(c.far.x - c.at.x, c.far.y - c.at.y, 1.0);
    return c;
}

// The turns meeting the junction at either end, each round a centre of its
// own 1000 apart along x.
std::vector<CurvedJunctionEnd> turnEnds(std::initializer_list<CurvedTurn> turns, double radius = 120.0)
{
    std::vector<CurvedJunctionEnd> ends;
    for (const CurvedTurn& turn : turns) {
        for (const bool atStart : {true, false}) {
            ends.push_back(curvedJunctionEnd(turn, atStart, 1000.0 * double(ends.size() + 1), radius));
            ends.back().what = std::string(turn.what) + (atStart ? ", at its start" : ", at its end");
        }
    }
    return ends;
}

std::vector<CurvedJunctionEnd> quarterTurnEnds()
{
    return turnEnds({kCurvedTurns[0], kCurvedTurns[1]});
}

std::vector<CurvedJunctionEnd> allTurnEnds(double radius = 120.0)
{
    return turnEnds({kCurvedTurns[0], kCurvedTurns[1], kCurvedTurns[2], kCurvedTurns[3]}, radius);
}

Vector2 turnedBy(const Vector2& d, double degrees)
{
    const double r = degrees * Vector2::kPi / 180.0;
    return Vector2(d.dx * std::cos(r) - d.dy * std::sin(r), d.dx * std::sin(r) + d.dy * std::cos(r), 1.0);
}

// The face (0 or 1) of the wall whose face line passes nearer the point:
// the face that a wall ending against this one and running off to the
// point touches.
int16_t faceTowards(const Wall& wall, const Location2& far)
{
    double apart[2] = {0.0, 0.0};
    for (int16_t side = 0; side < 2; ++side) {
        apart[side] = std::fabs(wall.makeOffsetLine(wall.getLayerLineOffset(side, 0, 0))->sideOf(far));
    }
    return apart[1] < apart[0] ? 1 : 0;
}

// At a T, the passing wall's members on a face: two studs flanking the
// ending wall's core (3.5) centred `along` the passing wall and a backer
// between them, all on the face `touched`.
void expectTBackingAt(const std::vector<frameBox*>& members, const WallFramingInfo& info, double along,
                      int16_t touched)
{
    const auto face = where(members, [](const frameBox& m) {
        return isVertical(m) && (has(m, FramingRole::onFirstFace) || has(m, FramingRole::onSecondFace));
    });
    ASSERT_EQ(face.size(), 3u);
    std::vector<double> xs;
    for (const frameBox* m : face) {
        xs.push_back(info.alongX(xOf(*m)));
        EXPECT_TRUE(has(*m, touched == 1 ? FramingRole::onSecondFace : FramingRole::onFirstFace))
            << "on face " << touched << " at " << xs.back();
    }
    std::sort(xs.begin(), xs.end());
    const double apart = (3.5 + 1.5) / 2.0;
    EXPECT_NEAR(xs[0], along - apart, 1e-6);
    EXPECT_NEAR(xs[1], along, 1e-6);
    EXPECT_NEAR(xs[2], along + apart, 1e-6);
}

// The passing wall's cap plate ends nearest the T, along the wall and in
// order: the edges of its gap (none unless the plate is in two).
std::vector<double> capPlateGapAt(const std::vector<frameBox*>& members, const WallFramingInfo& info, double atT)
{
    const auto caps = where(members, [](const frameBox& m) { return has(m, FramingRole::outerPlate); });
    std::vector<double> ends;
    if (caps.size() != 2) {
        return ends;
    }
    for (const frameBox* cap : caps) {
        const double from = info.alongX(cap->getAxis().getStart().x);
        const double to = info.alongX(cap->getAxis().getEndPoint(ENDV).x);
        ends.push_back(std::fabs(from - atT) < std::fabs(to - atT) ? from : to);
    }
    std::sort(ends.begin(), ends.end());
    return ends;
}

// The floor's walls joined at shared vertices, for the junction search.
struct FramingJunctions : FramingFloor {
    FramingJunctions()
    {
        gStatusTexts.clear();
        WindowShellHooks hooks = getWindowShellHooks();
        hooks.setMainStatusText = &keepStatusText;
        previousHooks = setWindowShellHooks(hooks);
    }
    ~FramingJunctions() override { setWindowShellHooks(previousHooks); }

    WallVertexPtr vertexAt(Location2 p) { return std::make_shared<WallVertex>(p); }
    // A wall between two vertices (shared with the walls that hold them).
    Wall* joinWall(const WallVertexPtr& a, const WallVertexPtr& b, double height = 96.0, double thickness = 3.5,
                   plan* on = nullptr)
    {
        auto* wall = new Wall();
        wall->initFromLine(pvector(a->getLocation(), b->getLocation()), a, b, thickness, on != nullptr ? on : floor, 8);
        wall->setDocument(document);
        const double length = wall->getLength();
        addSegment(*wall, WallHeightSegment::kBase, 0, length, 0, 0);
        addSegment(*wall, WallHeightSegment::kTop, 0, length, height, height);
        return wall;
    }
    // A platform of the floor over a square round the walls of the tests,
    // or over the corners given.
    void addPlatform(int kind, double elevation, int16_t steps,
                     const std::vector<Location2>& c = {{-200, -200}, {-200, 300}, {300, 300}, {300, -200}})
    {
        auto* platform = new platForm();
        for (size_t i = 0; i < c.size(); ++i) {
            platform->appendEdge(new Line(pvector(c[i], c[(i + 1) % c.size()])));
        }
        platform->recalculate();
        platform->setPlatKind(kind);
        platform->setElevation(elevation);
        platform->setThicknessSteps(steps);
        platform->setFloorNo(1);
        floor->addPlatform(platform, -1);
    }
    // A wall along x ending where one along y starts: between a floor at 0
    // and a ceiling whose underside is at 96 (added once), or far from them.
    std::pair<Wall*, Wall*> squareCorner(bool betweenFloorAndCeiling)
    {
        if (betweenFloorAndCeiling) {
            addPlatform(2, 0.0, 16);
            addPlatform(3, 96.0 + 12.0, 192);
        }
        const double y = betweenFloorAndCeiling ? 0.0 : 1000.0;
        WallVertexPtr corner = vertexAt({120, y});
        Wall* alongX = joinWall(vertexAt({0, y}), corner);
        return {alongX, joinWall(corner, vertexAt({120, y + 120}))};
    }
    // A vertex along the wall that another wall can end at.
    WallVertexPtr splitAt(Wall& wall, Location2 p)
    {
        WallVertexPtr v = vertexAt(p);
        wall.insertVertexOrdered(v);
        return v;
    }
    // The curved wall of the junction end, meeting it at the vertex.
    Wall* joinCurvedWall(const CurvedJunctionEnd& c, const WallVertexPtr& at, plan* on = nullptr,
                         double thickness = 3.5)
    {
        const WallVertexPtr far = vertexAt(c.far);
        const WallVertexPtr& a = c.atStart ? at : far;
        const WallVertexPtr& b = c.atStart ? far : at;
        auto* wall = new Wall();
        wall->initFromLine(pvector(a->getLocation(), b->getLocation()), a, b, thickness,
                           on != nullptr ? on : floor, 8);
        wall->setReferenceLine(c.arc);
        wall->setDocument(document);
        const double length = wall->getLength();
        addSegment(*wall, WallHeightSegment::kBase, 0, length, 0, 0);
        addSegment(*wall, WallHeightSegment::kTop, 0, length, 96.0, 96.0);
        return wall;
    }
    // A floor at 0 and a ceiling whose underside is at 96 over a square
    // round the centre (x, 0) of a curved wall of the tests.
    void floorAndCeilingAround(double x)
    {
        const std::vector<Location2> around = {{x - 200, -200}, {x - 200, 300}, {x + 300, 300}, {x + 300, -200}};
        addPlatform(2, 0.0, 16, around);
        addPlatform(3, 96.0 + 12.0, 192, around);
    }
    // Between a floor and a ceiling, the curved wall of the junction end and
    // a straight wall leaving its vertex outward along the radius, square to
    // the arc.
    std::pair<Wall*, Wall*> radialCorner(const CurvedJunctionEnd& c, double thickness = 3.5)
    {
        floorAndCeilingAround(c.centreX);
        WallVertexPtr v = vertexAt(c.at);
        Wall* curved = joinCurvedWall(c, v, nullptr, thickness);
        const Location2 out(c.at.x + 0.5 * (c.at.x - c.centreX), c.at.y + 0.5 * c.at.y);
        return {curved, joinWall(v, vertexAt(out), 96.0, thickness)};
    }
    // Frames both walls against the junctions; true when both were framed.
    bool frameBoth(Wall& first, WallFramingInfo& firstInfo, Wall& second, WallFramingInfo& secondInfo,
                   FloorWallIntersections& junctions)
    {
        bool firstFramed = false;
        first.buildFraming(spec(), firstInfo, junctions, firstFramed);
        bool secondFramed = false;
        second.buildFraming(spec(), secondInfo, junctions, secondFramed);
        return firstFramed && secondFramed;
    }
    FloorWallIntersections search(int floorIndex = 1)
    {
        FloorWallIntersections junctions;
        calculateWallIntersections(document, floorIndex, junctions, spec());
        return junctions;
    }
    size_t detailCount() const
    {
        size_t n = 0;
        auto all = floor->getCadDetails().objects();
        while (all.next() != nullptr) {
            ++n;
        }
        return n;
    }

    WindowShellHooks previousHooks;
};

std::vector<WallIntersection*> ringOf(WallIntersection* record)
{
    return record != nullptr && record->next != nullptr ? FloorWallIntersections::ringOf(*record)
                                                         : std::vector<WallIntersection*>{};
}

} // namespace

TEST_F(FramingJunctions, TwoWallsAtACornerMakeOneRingOfTwoWhoseAnglesDifferByTheCornerAngle)
{
    double y = 0.0;
    for (const double degrees : {90.0, 60.0, 135.0}) {
        // Each case far from the others on the same floor.
        y += 1000.0;
        const double rad = degrees * Vector2::kPi / 180.0;
        WallVertexPtr a = vertexAt({0, y});
        WallVertexPtr corner = vertexAt({120, y});
        WallVertexPtr c = vertexAt({120 - 120 * std::cos(rad), y + 120 * std::sin(rad)});
        Wall* first = joinWall(a, corner);
        Wall* second = joinWall(corner, c);
        FloorWallIntersections junctions = search();
        WallIntersection* atEnd = junctions.recordOf(*first, 1);
        WallIntersection* atStart = junctions.recordOf(*second, 0);
        ASSERT_NE(atEnd, nullptr);
        const auto ring = ringOf(atEnd);
        ASSERT_EQ(ring.size(), 2u) << degrees;
        EXPECT_TRUE(std::find(ring.begin(), ring.end(), atStart) != ring.end());
        EXPECT_EQ(atEnd->wall, first);
        EXPECT_EQ(atStart->wall, second);
        EXPECT_EQ(atEnd->end, 1);
        EXPECT_EQ(atStart->end, 0);
        // The two directions leaving the corner differ by the corner angle.
        double between = std::fabs(atEnd->angle - atStart->angle);
        between = std::min(between, 360.0 - between);
        EXPECT_NEAR(between, degrees, 1e-6) << degrees;
        // The free ends meet nothing.
        EXPECT_EQ(junctions.recordOf(*first, 0)->next, junctions.recordOf(*first, 0));
        EXPECT_TRUE(junctions.recordOf(*first, 0)->has(WallIntersection::kTaken));
    }
    EXPECT_EQ(search().poolUsed, 0u);
}

TEST_F(FramingJunctions, ACurvedWallTakesItsPlaceInTheRingByTheWayItsArcLeavesTheJunction)
{
    // Two straight walls leave the curved wall's vertex, one 30 degrees
    // from its tangent towards its chord, which lies 45 degrees off, and
    // one 100 degrees the other way: by the chord the first would lie on
    // the other side of the curved wall round the junction.
    int floorIndex = 1;
    for (const CurvedTurn& turn : {kCurvedTurns[0], kCurvedTurns[1]}) {
        for (const bool atStart : {true, false}) {
            for (const bool curvedFirst : {true, false}) {
                ++floorIndex;
                const std::string what = std::string(turn.what) + (atStart ? ", at its start" : ", at its end") +
                                         (curvedFirst ? ", made first" : ", made second");
                document.setFloorPlan(floorIndex, std::make_unique<plan>(&document));
                plan* on = document.getFloorPlan(floorIndex);
                const CurvedJunctionEnd c = curvedJunctionEnd(turn, atStart);
                const double towardsChord = c.leaving.cross(c.chord) > 0.0 ? 1.0 : -1.0;
                const Vector2 nearChord = turnedBy(c.leaving, 30.0 * towardsChord);
                const Vector2 away = turnedBy(c.leaving, -100.0 * towardsChord);
                WallVertexPtr v = vertexAt(c.at);
                auto straight = [&](const Vector2& d) {
                    return joinWall(v, vertexAt({c.at.x + 120.0 * d.dx, c.at.y + 120.0 * d.dy}), 96.0, 3.5, on);
                };
                Wall* other = curvedFirst ? nullptr : straight(away);
                Wall* curved = joinCurvedWall(c, v, on);
                ASSERT_TRUE(curved->isCurved()) << what;
                Wall* beside = straight(nearChord);
                if (other == nullptr) {
                    other = straight(away);
                }
                FloorWallIntersections junctions = search(floorIndex);
                WallIntersection* own = junctions.recordOf(*curved, atStart ? 0 : 1);
                const auto ring = ringOf(own);
                ASSERT_EQ(ring.size(), 3u) << what;
                const WallIntersection* byBeside = junctions.recordOf(*beside, 0);
                const WallIntersection* byOther = junctions.recordOf(*other, 0);
                // Each record's angle is the turn from its wall's way out to
                // the curved wall's way out.
                auto turnTo = [&](const WallIntersection* r) {
                    double d = own->angle - r->angle;
                    while (d > 180.0) {
                        d -= 360.0;
                    }
                    while (d <= -180.0) {
                        d += 360.0;
                    }
                    return d;
                };
                EXPECT_NEAR(turnTo(byBeside), 30.0 * towardsChord, 1e-6) << what;
                EXPECT_NEAR(turnTo(byOther), -100.0 * towardsChord, 1e-6) << what;
                // The ring runs clockwise round the junction: after the
                // curved wall comes the wall next clockwise from its arc.
                EXPECT_EQ(own->next, towardsChord > 0.0 ? byOther : byBeside) << what;
                EXPECT_EQ(own->next->next->next, own) << what;
            }
        }
    }
}

// Where the faces meet at the square corner of a curved wall of radius 120
// and a straight wall along its radius, both 3.5 thick. The straight wall's
// faces, 1.75 off the radius, meet the curved wall's faces (radius
// 120 -/+ 1.75) at sqrt(r^2 - 1.75^2) from the centre; the curved wall's
// faces meet the straight wall's at the angle asin(1.75 / r) off the
// radius, the mean of the two places round its line.
struct RadialCornerPlaces {
    double aroundArc = (120.0 * std::asin(1.75 / 118.25) + 120.0 * std::asin(1.75 / 121.75)) / 2.0;
    double toInner = 120.0 - std::sqrt(118.25 * 118.25 - 1.75 * 1.75);
    double toOuter = std::sqrt(121.75 * 121.75 - 1.75 * 1.75) - 120.0;
};

TEST_F(FramingJunctions, ACurvedWallMeetingAStraightOneSquareByItsArcMakesASquareCorner)
{
    // The straight wall leaves the curved wall's vertex along the radius,
    // square to the arc (45 or 90 degrees off the chord), between a floor
    // and a ceiling: both walls join the corner and their plates reach
    // about half the other's core past the junction, as at a corner of two
    // straight walls, exactly to where the faces meet: the butting wall's
    // to the other's near face, the through wall's to its far face.
    const RadialCornerPlaces at;
    for (const CurvedJunctionEnd& c : allTurnEnds()) {
        const std::string& what = c.what;
        const bool atStart = c.atStart;
        const auto [curved, straight] = radialCorner(c);
        ASSERT_TRUE(curved->isCurved()) << what;
        ASSERT_NEAR(curved->getEndTangent(atStart ? 0 : 1).dot(straight->getUnitDirection()), 0.0, 1e-9) << what;
        FloorWallIntersections junctions = search();
        const WallIntersection* byArc = junctions.recordOf(*curved, atStart ? 0 : 1);
        const WallIntersection* byLine = junctions.recordOf(*straight, 0);
        ASSERT_EQ(ringOf(const_cast<WallIntersection*>(byArc)).size(), 2u) << what;
        EXPECT_TRUE(byArc->has(WallIntersection::kInCorner)) << what;
        EXPECT_TRUE(byLine->has(WallIntersection::kInCorner)) << what;
        EXPECT_EQ(byArc->platformCount(), 2) << what;
        // levelReach moves the mean 0.0001 away from zero.
        auto meanReach = [](const WallIntersection& r) {
            const double mean = levelReach(r, 5);
            return mean < 0.0 ? mean + 0.0001 : mean - 0.0001;
        };
        const bool lineThrough = meanReach(*byLine) < 0.0;
        EXPECT_NEAR(meanReach(*byArc), lineThrough ? at.aroundArc : -at.aroundArc, 1e-9) << what;
        EXPECT_NEAR(meanReach(*byLine), lineThrough ? -at.toInner : at.toOuter, 1e-9) << what;
    }
}

// The corner of the test above, on quarter and half turns, framed: each
// wall's cap plate laps over the other wall at the corner and ends where
// its faces meet the other wall's faces, the through wall's at the other's
// far face, the butting wall's at its near face. On a half turn the
// straight wall runs on along the chord.
TEST_F(FramingJunctions, AtACurvedWallsSquareCornerTheCapPlatesEndWhereTheFacesMeetRoundItsArc)
{
    const RadialCornerPlaces at;
    const double aroundArc = at.aroundArc;
    const double toInner = at.toInner;
    const double toOuter = at.toOuter;
    for (const CurvedJunctionEnd& c : allTurnEnds()) {
        SCOPED_TRACE(c.what);
        const auto [curved, straight] = radialCorner(c);
        FloorWallIntersections junctions = search();
        for (Wall* w : {curved, straight}) {
            const int end = w == curved && !c.atStart ? 1 : 0;
            const bool through = levelReach(*junctions.recordOf(*w, end), 5) < 0.0;
            WallFramingInfo info;
            bool framed = false;
            w->buildFraming(spec(), info, junctions, framed);
            ASSERT_TRUE(framed);
            // The cap plate's end at the corner, along the wall from there.
            std::vector<double> capEnds;
            for (const frameBox* m : membersOf(floor->getLinkedCadDetail(*w))) {
                for (const double px : {m->getAxis().getStart().x, m->getAxis().getEndPoint(ENDV).x}) {
                    const double along = info.alongX(px);
                    const double fromCorner = end == 0 ? along : w->getLength() - along;
                    if (has(*m, FramingRole::outerPlate) && std::fabs(fromCorner) < 30.0) {
                        capEnds.push_back(fromCorner);
                    }
                }
            }
            ASSERT_EQ(capEnds.size(), 1u);
            const double expected = w == curved ? (through ? -aroundArc : aroundArc) : (through ? -toInner : toOuter);
            EXPECT_NEAR(capEnds[0], expected, 1e-6) << (w == curved ? "the curved wall" : "the straight wall");
        }
    }
}

// The point that a record's reach on a side names: that far along its wall
// from its end, on the wall's side line there.
Location2 pointAtReach(const WallIntersection& record, int16_t side)
{
    const Wall& wall = *record.wall;
    const double reach = record.reach[static_cast<size_t>(record.level)][static_cast<size_t>(side)];
    Location2 p = wall.getPointAlong(record.end == 0 ? reach : wall.getLength() - reach);
    const Vector2 n = wall.isCurved() ? wall.getRightNormalAt(p) : wall.getRightNormal();
    const double offset = wall.getLayerLineOffset(side, 0, 0);
    return Location2(p.x + n.dx * offset, p.y + n.dy * offset);
}

// A record's plates at a corner or a T reach, on both its sides, the face
// of the other wall that faces it (the near face) when it butts against
// that wall, and the other wall's far face when it runs through the corner:
// the points its two reaches name lie on that face line, a curved wall's
// face being its arc.
void expectReachesOnTheFaceOf(const WallIntersection& record, const Wall& other, const std::string& what)
{
    ASSERT_NE(record.levelActive[static_cast<size_t>(record.level)], 0) << what;
    const Wall& wall = *record.wall;
    const Location2 inside = wall.getPointAlong(record.end == 0 ? 1.0 : wall.getLength() - 1.0);
    const double mean = levelReach(record, 5);
    const int16_t near = faceTowards(other, inside);
    const int16_t face = mean > 0.0 ? near : int16_t(1 - near);
    const std::unique_ptr<Line> faceLine = other.makeOffsetLine(other.getLayerLineOffset(face, 0, 0));
    for (int16_t side = 0; side < 2; ++side) {
        EXPECT_NEAR(faceLine->sideOf(pointAtReach(record, side)), 0.0, 1e-9)
            << what << (wall.isCurved() ? ": the curved wall" : ": the straight wall") << ", side " << side
            << (mean > 0.0 ? " butting" : " through") << ", reach "
            << record.reach[static_cast<size_t>(record.level)][static_cast<size_t>(side)];
    }
}

TEST_F(FramingJunctions, AtATightlyCurvedWallThePlatesOfEachSideReachTheOtherWallsFaceRoundItsArc)
{
    // Between a floor and a ceiling, a straight wall leaves a curved wall of
    // a small radius along the radius: at its end (a corner) or at its
    // middle, outward or inward (a T). Each side line of each wall meets
    // the other wall's face where that face is an arc; the tangent lines of
    // the arc meet it up to h^2 / 2r off (0.07 at a radius of 24, 3.5
    // thick).
    struct Size {
        double radius;
        double thickness;
    };
    for (const Size size : {Size{24.0, 3.5}, Size{30.0, 5.5}}) {
        for (const CurvedJunctionEnd& c : allTurnEnds(size.radius)) {
            const std::string what =
                c.what + ", radius " + std::to_string(size.radius) + ", " + std::to_string(size.thickness) + " thick";
            const auto [curved, straight] = radialCorner(c, size.thickness);
            ASSERT_TRUE(curved->isCurved()) << what;
            FloorWallIntersections junctions = search();
            const WallIntersection* byArc = junctions.recordOf(*curved, c.atStart ? 0 : 1);
            const WallIntersection* byLine = junctions.recordOf(*straight, 0);
            ASSERT_EQ(ringOf(const_cast<WallIntersection*>(byArc)).size(), 2u) << what;
            EXPECT_LT(levelReach(*byArc, 5) * levelReach(*byLine, 5), 0.0) << what;
            expectReachesOnTheFaceOf(*byArc, *straight, what + ", corner");
            expectReachesOnTheFaceOf(*byLine, *curved, what + ", corner");
        }
        // The T: the curved wall's middle, the straight wall ending on it
        // from outside and from inside its arc.
        double centreX = 20000.0;
        for (const CurvedTurn& turn : kCurvedTurns) {
            for (const double outward : {1.0, -1.0}) {
                centreX += 1000.0;
                const std::string what = std::string(turn.what) + (outward > 0.0 ? ", from outside" : ", from inside") +
                                         ", radius " + std::to_string(size.radius) + ", " +
                                         std::to_string(size.thickness) + " thick, T";
                const CurvedJunctionEnd c = curvedJunctionEnd(turn, true, centreX, size.radius);
                floorAndCeilingAround(centreX);
                Wall* curved = joinCurvedWall(c, vertexAt(c.at), nullptr, size.thickness);
                const double a = turn.angleAt(0.5);
                const Location2 middle(centreX + size.radius * std::cos(a), size.radius * std::sin(a));
                const WallVertexPtr v = splitAt(*curved, middle);
                const double to = size.radius * (1.0 + 0.5 * outward);
                Wall* branch = joinWall(v, vertexAt({centreX + to * std::cos(a), to * std::sin(a)}), 96.0,
                                        size.thickness);
                FloorWallIntersections junctions = search();
                const WallIntersection* byLine = junctions.recordOf(*branch, 0);
                ASSERT_EQ(ringOf(const_cast<WallIntersection*>(byLine)).size(), 3u) << what;
                EXPECT_GT(levelReach(*byLine, 5), 0.0) << what;
                expectReachesOnTheFaceOf(*byLine, *curved, what);
            }
        }
    }
}

TEST_F(FramingJunctions, AWallLeavingACurvedWallsEndNearlyAlongItsArcReachesOnBothSides)
{
    // A straight wall 60 long leaves the curved wall's vertex 5 degrees
    // off its tangent, into or out of the arc: one of its side lines passes
    // by the curved wall's nearer face without meeting it. Both walls'
    // plates still reach on both sides, a real distance short of the
    // straight wall's length.
    for (const CurvedJunctionEnd& c : allTurnEnds()) {
        for (const double towards : {1.0, -1.0}) {
            const std::string what = c.what + (towards > 0.0 ? ", turned left" : ", turned right");
            floorAndCeilingAround(c.centreX);
            const WallVertexPtr v = vertexAt(c.at);
            Wall* curved = joinCurvedWall(c, v);
            const Vector2 d = turnedBy(c.leaving, 5.0 * towards);
            Wall* straight = joinWall(v, vertexAt({c.at.x + 60.0 * d.dx, c.at.y + 60.0 * d.dy}));
            FloorWallIntersections junctions = search();
            for (const WallIntersection* r :
                 {junctions.recordOf(*curved, c.atStart ? 0 : 1), junctions.recordOf(*straight, 0)}) {
                ASSERT_EQ(ringOf(const_cast<WallIntersection*>(r)).size(), 2u) << what;
                ASSERT_NE(r->levelActive[static_cast<size_t>(r->level)], 0) << what;
                for (const double reach : r->reach[static_cast<size_t>(r->level)]) {
                    EXPECT_LT(std::fabs(reach), 60.0)
                        << what << (r->wall == curved ? ": the curved wall" : ": the straight wall");
                }
            }
        }
    }
}

TEST_F(FramingJunctions, TheFloorsBesideACurvedWallsEndAreLookedForAcrossItsArc)
{
    // Two floors meet on a line square to the curved wall's tangent, 2 past
    // the junction: a low one ahead and a high one behind. The floor beside
    // the wall is looked for 3.5 round the arc, 3.5 to either side of it:
    // across the arc both points stand on the low floor; across the chord
    // (45 degrees off) one would stand on the high floor, which would win.
    for (const CurvedJunctionEnd& c : quarterTurnEnds()) {
        const std::string& what = c.what;
        const bool atStart = c.atStart;
        const double x = c.centreX;
        const Location2& at = c.at;
        const Vector2& u = c.leaving;
        const Vector2 n(-u.dy, u.dx, 1.0);
        auto point = [&](double ahead, double aside) {
            return Location2(at.x + u.dx * ahead + n.dx * aside, at.y + u.dy * ahead + n.dy * aside);
        };
        addPlatform(2, 0.0, 16, {point(2, -100), point(2, 100), point(100, 100), point(100, -100)});
        platForm* low = floor->getPlatforms().getAt(floor->getPlatforms().size() - 1);
        addPlatform(2, 8.0, 16, {point(-100, -100), point(-100, 100), point(2, 100), point(2, -100)});
        WallVertexPtr v = vertexAt(at);
        Wall* curved = joinCurvedWall(c, v);
        joinWall(v, vertexAt(point(-60, 0)));
        ASSERT_TRUE(curved->isCurved()) << what;
        FloorWallIntersections junctions = search();
        const WallIntersection* byArc = junctions.recordOf(*curved, atStart ? 0 : 1);
        ASSERT_EQ(ringOf(const_cast<WallIntersection*>(byArc)).size(), 2u) << what;
        EXPECT_EQ(byArc->platforms[0], low) << what;
        EXPECT_EQ(byArc->getLevelBottom(0), 0.0) << what;
    }
}

TEST_F(FramingJunctions, AWallEndingOnTheMiddleOfAnotherMakesThreeRecordsInOneRingUnlessNearItsEnd)
{
    struct Case {
        double x;  // where the branch meets the passing wall (core 3.5)
        size_t halves;
    };
    int floorIndex = 1;
    for (const Case c : {Case{120, 2}, Case{60, 2}, Case{4, 2}, Case{3, 0}}) {
        // Each case on a floor of its own.
        ++floorIndex;
        document.setFloorPlan(floorIndex, std::make_unique<plan>(&document));
        plan* on = document.getFloorPlan(floorIndex);
        WallVertexPtr a = vertexAt({0, 0});
        WallVertexPtr b = vertexAt({240, 0});
        Wall* passing = joinWall(a, b, 96.0, 3.5, on);
        WallVertexPtr mid = splitAt(*passing, {c.x, 0});
        Wall* branch = joinWall(mid, vertexAt({c.x, 120}), 96.0, 3.5, on);
        FloorWallIntersections junctions = search(floorIndex);
        EXPECT_EQ(junctions.poolUsed, c.halves) << c.x;
        WallIntersection* own = junctions.recordOf(*branch, 0);
        const auto ring = ringOf(own);
        if (c.halves == 0) {
            // The junction takes the passing wall's end instead: a corner.
            ASSERT_EQ(ring.size(), 2u) << c.x;
            EXPECT_TRUE(std::find(ring.begin(), ring.end(), junctions.recordOf(*passing, 0)) != ring.end());
                continue;
        }
        ASSERT_EQ(ring.size(), 3u) << c.x;
        int starting = 0;
        int ending = 0;
        for (const WallIntersection* r : ring) {
            if (r->wall == passing) {
                starting += r->has(WallIntersection::kStartingHalf) && r->end == 0 ? 1 : 0;
                ending += r->has(WallIntersection::kEndingHalf) && r->end == 1 ? 1 : 0;
                EXPECT_EQ(r->vertexIndex, 1);
            }
        }
        EXPECT_EQ(starting, 1) << c.x;
        EXPECT_EQ(ending, 1) << c.x;
        // The ring runs by ascending angle from its smallest.
        for (const WallIntersection* r : ring) {
            EXPECT_TRUE(r->next->angle >= r->angle || r->next == *std::min_element(ring.begin(), ring.end(), [](auto* p, auto* q) {
                            return p->angle < q->angle;
                        }));
        }
    }
}

TEST_F(FramingJunctions, ThreeWallEndsAtOneVertexSplitIntoAMainGroupOfTwoAndATGroupOfThree)
{
    WallVertexPtr v = vertexAt({120, 0});
    Wall* left = joinWall(vertexAt({0, 0}), v);
    Wall* right = joinWall(v, vertexAt({240, 0}));
    Wall* branch = joinWall(v, vertexAt({120, 120}));
    FloorWallIntersections junctions = search();
    ASSERT_EQ(junctions.poolUsed, 2u);
    const auto tGroup = ringOf(&junctions.pool[0]);
    ASSERT_EQ(tGroup.size(), 3u);
    int ends[2] = {0, 0};
    Wall* through = junctions.pool[0].wall;
    EXPECT_EQ(junctions.pool[1].wall, through);
    EXPECT_TRUE(through == left || through == right || through == branch);
    for (const WallIntersection* r : tGroup) {
        if (r->wall == through) {
            ++ends[r->end];
        }
    }
    EXPECT_EQ(ends[0], 1);
    EXPECT_EQ(ends[1], 1);
    // The main group keeps the through wall's record and the remaining one.
    std::vector<WallIntersection*> own;
    for (Wall* w : {left, right, branch}) {
        for (int e = 0; e < 2; ++e) {
            WallIntersection* r = junctions.recordOf(*w, e);
            if (r->next != nullptr && r->next != r && std::find(tGroup.begin(), tGroup.end(), r) == tGroup.end()) {
                own.push_back(r);
            }
        }
    }
    ASSERT_EQ(own.size(), 2u);
    EXPECT_EQ(ringOf(own[0]).size(), 2u);
}

TEST_F(FramingJunctions, AFloorNeedingMoreRecordsThanItsPoolStopsWithItsReport)
{
    // A long wall crossed at n of its vertices: each crossing makes two
    // halves and, split, two copies; the pool holds 2 x n + 201.
    int floorIndex = 1;
    for (const int n : {60, 120}) {
        framingReports().clear();
        ++floorIndex;
        document.setFloorPlan(floorIndex, std::make_unique<plan>(&document));
        plan* on = document.getFloorPlan(floorIndex);
        Wall* spine = joinWall(vertexAt({0, 0}), vertexAt({48.0 * (n + 1), 0}), 96.0, 3.5, on);
        for (int i = 1; i <= n; ++i) {
            WallVertexPtr v = splitAt(*spine, {48.0 * i, 0});
            joinWall(vertexAt({48.0 * i, -48}), v, 96.0, 3.5, on);
            joinWall(v, vertexAt({48.0 * i, 48}), 96.0, 3.5, on);
        }
        FloorWallIntersections junctions = search(floorIndex);
        EXPECT_EQ(junctions.poolCapacity, static_cast<size_t>(2 * n + 201));
        const bool reported = std::count(framingReports().begin(), framingReports().end(), "314001118") > 0;
        EXPECT_EQ(reported, n == 120) << n;
        EXPECT_EQ(junctions.abandoned, n == 120) << n;
        EXPECT_LE(junctions.poolUsed, static_cast<size_t>(2 * n + 198));
    }
}

TEST_F(FramingJunctions, EachFloorWithAPlanShowsItsStartAndDoneTextsAndWithoutPlatformsNoLevelIsActive)
{
    WallVertexPtr corner = vertexAt({120, 0});
    Wall* first = joinWall(vertexAt({0, 0}), corner);
    joinWall(corner, vertexAt({120, 120}));
    spec().buildRequested = true;
    document.buildWallFraming();
    // Floor 0 has no plan: no text of its own.
    EXPECT_EQ(gStatusTexts, (std::vector<std::string>{"Floor: 1 - start", "Floor: 1 - done"}));
    FloorWallIntersections junctions = search();
    const WallIntersection* r = junctions.recordOf(*first, 1);
    for (int i = 0; i < WallIntersection::kLevels; ++i) {
        EXPECT_EQ(r->levelActive[static_cast<size_t>(i)], 0);
        EXPECT_EQ(r->reach[static_cast<size_t>(i)][0], -32766.0);
        EXPECT_EQ(r->reach[static_cast<size_t>(i)][1], -32766.0);
    }
    EXPECT_EQ(r->platformCount(), 0);
}

TEST_F(FramingJunctions, AWallEndingAgainstAnotherGetsTwoStudsFlankingItsCoreAndABackerAsWideAsTheCore)
{
    double y = 0.0;
    for (const double core : {3.5, 5.5}) {
        y += 1000.0;
        WallVertexPtr a = vertexAt({0, y});
        WallVertexPtr b = vertexAt({240, y});
        Wall* passing = joinWall(a, b);
        // Clear of the grid studs at 96 and 112.
        WallVertexPtr mid = splitAt(*passing, {104, y});
        Wall* branch = joinWall(mid, vertexAt({104, y + 120}), 96.0, core);
        (void)branch;
        FloorWallIntersections junctions = search();
        WallFramingInfo info;
        bool framed = false;
        passing->buildFraming(spec(), info, junctions, framed);
        ASSERT_TRUE(framed);
        const auto members = membersOf(floor->getLinkedCadDetail(*passing));
        const auto face = where(members, [](const frameBox& m) {
            return isVertical(m) && (has(m, FramingRole::onFirstFace) || has(m, FramingRole::onSecondFace));
        });
        ASSERT_EQ(face.size(), 3u) << core;
        const double w = 1.5;
        // The branch's core centre line lies at x = 104 along the passing wall.
        const double x0 = info.detailX(104.0 - (core + w) / 2.0);
        const double x1 = info.detailX(104.0 + (core + w) / 2.0);
        std::vector<double> xs{xOf(*face[0]), xOf(*face[1]), xOf(*face[2])};
        std::sort(xs.begin(), xs.end());
        EXPECT_NEAR(xs[0], std::min(x0, x1), 1e-6) << core;
        EXPECT_NEAR(xs[1], (x0 + x1) / 2.0, 1e-6) << core;
        EXPECT_NEAR(xs[2], std::max(x0, x1), 1e-6) << core;
        const frameBox* backer = *std::find_if(face.begin(), face.end(), [&xs](const frameBox* m) {
            return std::fabs(xOf(*m) - xs[1]) < 1e-6;
        });
        EXPECT_NEAR(backer->getWidth(), core, 1e-9);
        // All on the face the branch stands against (its side 0 here: the
        // branch leaves to the left of the passing wall).
        for (const frameBox* m : face) {
            EXPECT_EQ(has(*m, FramingRole::onSecondFace) ? 1 : 0, has(*face[0], FramingRole::onSecondFace) ? 1 : 0);
        }
        for (cadDetail* d : {floor->getLinkedCadDetail(*passing)}) {
            floor->removeCadDetail(d);
            delete d;
        }
    }
}

// A wall ending against the side of another at a T, between a floor and a
// ceiling, square or at 60 or 120 degrees to it: the passing wall's two
// flanking studs and its backer stand on the face the ending wall touches,
// where the ending wall's core centre line meets that face, and its cap
// plate opens over the ending wall's core; whichever side of the passing
// wall the ending wall stands on, whichever way either wall runs.
TEST_F(FramingJunctions, AtATTheBackingStandsOnTheFaceOfThePassingWallThatTheEndingWallTouches)
{
    struct Case {
        double degrees; // the ending wall off the passing wall's line
        bool passingReversed;
        bool below; // the ending wall on the -y side of the passing wall
        bool endsAtT;
    };
    std::vector<Case> cases;
    for (const double degrees : {90.0, 60.0, 120.0}) {
        for (const bool passingReversed : {false, true}) {
            for (const bool below : {false, true}) {
                for (const bool endsAtT : {false, true}) {
                    cases.push_back(Case{degrees, passingReversed, below, endsAtT});
                }
            }
        }
    }
    double x = 0.0;
    auto check = [&](const Case& c) {
        // Apart by a whole number of stud spaces: the grid studs beside the
        // T stand at x + 96 and x + 112, clear of the backing.
        x += 1024.0;
        floorAndCeilingAround(x);
        const Location2 start(x, 0);
        const Location2 end(x + 240, 0);
        WallVertexPtr a = vertexAt(c.passingReversed ? end : start);
        WallVertexPtr b = vertexAt(c.passingReversed ? start : end);
        Wall* passing = joinWall(a, b);
        const Location2 P(x + 104, 0);
        WallVertexPtr mid = splitAt(*passing, P);
        const double r = c.degrees * Vector2::kPi / 180.0;
        const Vector2 u(std::cos(r), c.below ? -std::sin(r) : std::sin(r), 1.0);
        const Location2 far(P.x + 60.0 * u.dx, P.y + 60.0 * u.dy);
        WallVertexPtr away = vertexAt(far);
        Wall* branch = c.endsAtT ? joinWall(away, mid) : joinWall(mid, away);
        FloorWallIntersections junctions = search();
        WallFramingInfo info;
        WallFramingInfo branchInfo;
        ASSERT_TRUE(frameBoth(*passing, info, *branch, branchInfo, junctions));
        const auto members = membersOf(floor->getLinkedCadDetail(*passing));
        // The ending wall's core centre line meets the touched face half the
        // passing wall's thickness off its line.
        const double toFace = 1.75 / std::sin(r);
        const Location2 J(P.x + u.dx * toFace, P.y + u.dy * toFace);
        expectTBackingAt(members, info, passing->getDistanceAlong(J), faceTowards(*passing, far));
        // The cap plate's gap: each face of the ending wall, 1.75 off its
        // line, crosses the passing wall's line 1.75 / sin off P.
        const double atT = passing->getDistanceAlong(P);
        const std::vector<double> gap = capPlateGapAt(members, info, atT);
        ASSERT_EQ(gap.size(), 2u);
        EXPECT_NEAR(gap[0], atT - toFace, 1e-6);
        EXPECT_NEAR(gap[1], atT + toFace, 1e-6);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.degrees << " degrees" << (c.passingReversed ? ", passing wall reversed" : "")
                                        << (c.below ? ", below" : ", above")
                                        << (c.endsAtT ? ", its end at the T" : ", its start at the T"));
        check(c);
    }
}

TEST_F(FramingJunctions, AGridStudACornerStudWouldOverlapMovesBesideItWhenItNeedNotGoFar)
{
    // The corner of the square-corner test moved up the plan: the butting
    // wall's corner stud stands 5 from its start, and the plan's stud grid
    // puts a stud at 16 - (the start's y) from it. At 10 the grid stud, at
    // 6, moves beside the corner stud, to 6 1/2, away from the nearer wall
    // end; at 10.6 its place beside is 1.1 away, further than half its
    // width: the two become a pair of face members. The turned corner
    // directions make the wall along x the one that runs through.
    spec().options |= wallFrameSpec::kTurnCornerDirections;
    addPlatform(2, 0.0, 16);
    addPlatform(3, 96.0 + 12.0, 192);
    struct Case {
        double x;
        double y;
        bool shifted;
    };
    for (const Case c : {Case{120.0, 10.0, true}, Case{260.0, 10.6, false}}) {
        SCOPED_TRACE(c.y);
        WallVertexPtr corner = vertexAt({c.x, c.y});
        joinWall(vertexAt({c.x - 120, c.y}), corner);
        Wall* butting = joinWall(corner, vertexAt({c.x, c.y + 120}));
        FloorWallIntersections junctions = search();
        WallFramingInfo info;
        bool framed = false;
        butting->buildFraming(spec(), info, junctions, framed);
        ASSERT_TRUE(framed);
        const auto members = membersOf(floor->getLinkedCadDetail(*butting));
        const auto face = where(members, [](const frameBox& m) {
            return isVertical(m) && (has(m, FramingRole::onFirstFace) || has(m, FramingRole::onSecondFace));
        });
        std::vector<double> plain;
        for (const frameBox* m : where(members, isRegularStud)) {
            if (!has(*m, FramingRole::onFirstFace) && !has(*m, FramingRole::onSecondFace) && info.alongX(xOf(*m)) < 12.0) {
                plain.push_back(info.alongX(xOf(*m)));
            }
        }
        if (c.shifted) {
            ASSERT_EQ(face.size(), 1u);
            EXPECT_NEAR(info.alongX(xOf(*face[0])), 5.0, 1e-6);
            ASSERT_EQ(plain.size(), 1u);
            EXPECT_NEAR(plain[0], 6.5, 1e-6) << "side by side with the corner stud";
        } else {
            EXPECT_EQ(face.size(), 2u) << "the grid stud is the corner stud's partner on the other face";
            EXPECT_TRUE(plain.empty());
            // The two stand side by side across the wall, each a stud deep
            // against its own face of the core.
            const double f0 = butting->getLayerLineOffset(0, 0, 0);
            const double f1 = butting->getLayerLineOffset(1, 0, 0);
            std::array<int, 2> faces{};
            for (const frameBox* m : face) {
                const bool first = has(*m, FramingRole::onFirstFace);
                ++faces[first ? 0 : 1];
                EXPECT_DOUBLE_EQ(m->getDepth(), 1.5) << (first ? "first face" : "second face");
                frameBox::WallPlacement placed;
                ASSERT_EQ(m->getWallPlacement(placed), 1);
                EXPECT_NEAR(placed.face0, first ? f0 : f1 - 1.5, 1e-9);
                EXPECT_NEAR(placed.face1, first ? f0 + 1.5 : f1, 1e-9);
            }
            EXPECT_EQ(faces, (std::array<int, 2>{1, 1}));
        }
    }
}

// A window beside a T: the king stud at its side stands where a stud
// flanking the ending wall stands on the face it touches, and becomes that
// stud's partner on the other face, a stud deep like it: the two stand side
// by side across the wall, each against its own face, neither as thin as
// nothing.
TEST_F(FramingJunctions, AKingStudAtAFlankingStudOfATStandsAgainstTheOtherFaceAsDeepAsIt)
{
    const double x = 1024.0;
    floorAndCeilingAround(x);
    Wall* passing = joinWall(vertexAt({x, 0}), vertexAt({x + 240, 0}));
    const Location2 P(x + 104, 0);
    WallVertexPtr mid = splitAt(*passing, P);
    Wall* branch = joinWall(mid, vertexAt({P.x, 60.0}));
    // The window's right king stud, 14 1/4 past its middle, stands on the
    // flanking stud 2 1/2 before the T.
    auto* window = new nwindow(&document);
    window->setPositionAlong(104.0 - 2.5 - 14.25);
    window->setWidth(24.0);
    window->setBottomHeight(36 * 16);
    window->setTopHeight(72 * 16);
    passing->addOpening(window, Wall::kAddQuiet, false);
    FloorWallIntersections junctions = search();
    WallFramingInfo info;
    WallFramingInfo branchInfo;
    ASSERT_TRUE(frameBoth(*passing, info, *branch, branchInfo, junctions));
    const auto members = membersOf(floor->getLinkedCadDetail(*passing));
    const auto there = where(members, [&info](const frameBox& m) {
        return isVertical(m) && std::fabs(info.alongX(xOf(m)) - (104.0 - 2.5)) < 0.01;
    });
    ASSERT_EQ(there.size(), 2u) << "the flanking stud and the king stud";
    const double f0 = passing->getLayerLineOffset(0, 0, 0);
    const double f1 = passing->getLayerLineOffset(1, 0, 0);
    std::array<int, 2> faces{};
    for (const frameBox* m : there) {
        const bool first = has(*m, FramingRole::onFirstFace);
        ASSERT_NE(first, has(*m, FramingRole::onSecondFace)) << "each on one face";
        ++faces[first ? 0 : 1];
        EXPECT_DOUBLE_EQ(m->getDepth(), 1.5) << (first ? "first face" : "second face");
        frameBox::WallPlacement placed;
        ASSERT_EQ(m->getWallPlacement(placed), 1);
        EXPECT_NEAR(placed.face0, first ? f0 : f1 - 1.5, 1e-9);
        EXPECT_NEAR(placed.face1, first ? f0 + 1.5 : f1, 1e-9);
    }
    EXPECT_EQ(faces, (std::array<int, 2>{1, 1}));
}

TEST_F(FramingJunctions, TheDetailIsFoundByTheKeyItWasLinkedWithSoASecondPassReusesIt)
{
    // Walls of another floor take ids first, so that the framed walls'
    // slots and ids differ.
    document.setFloorPlan(2, std::make_unique<plan>(&document));
    addWall({0, 500}, {120, 500}, 96.0, 3.5, document.getFloorPlan(2));
    addWall({0, 600}, {120, 600}, 96.0, 3.5, document.getFloorPlan(2));
    Wall* first = addWall({0, 0}, {120, 0});
    Wall* second = addWall({0, 200}, {120, 200});
    ASSERT_NE(cadDetail::linkKeyOf(*first), -first->getPlanIndex());
    spec().buildRequested = true;
    document.buildWallFraming();
    cadDetail* detail = floor->getLinkedCadDetail(*first);
    ASSERT_NE(detail, nullptr);
    ASSERT_NE(floor->getLinkedCadDetail(*second), nullptr);
    EXPECT_NE(floor->getLinkedCadDetail(*second), detail);
    EXPECT_EQ(detail->getLink(), cadDetail::linkKeyOf(*first));
    EXPECT_EQ(detailCount(), 2u);
    const size_t members = membersOf(detail).size();
    // The two walls are alike, and the context the pass shares between
    // them keeps nothing of one for the other.
    EXPECT_EQ(membersOf(floor->getLinkedCadDetail(*second)).size(), members);
    // The next pass finds the same details, empties and refills them, and
    // makes no second ones.
    document.buildWallFraming();
    EXPECT_EQ(detailCount(), 2u);
    EXPECT_EQ(floor->getLinkedCadDetail(*first), detail);
    EXPECT_EQ(membersOf(detail).size(), members);
}

TEST_F(FramingJunctions, AKeptWallsDetailStaysUntouchedAndAWallNoLongerFramedLosesItsDetail)
{
    Wall* kept = addWall({0, 0}, {120, 0});
    Wall* hidden = addWall({0, 200}, {120, 200});
    spec().buildRequested = true;
    document.buildWallFraming();
    cadDetail* keptDetail = floor->getLinkedCadDetail(*kept);
    ASSERT_NE(keptDetail, nullptr);
    ASSERT_NE(floor->getLinkedCadDetail(*hidden), nullptr);
    const auto before = membersOf(keptDetail);
    kept->setWallOption15(1);
    // Made longer: a rebuild would add studs.
    kept->setReferenceLine(pvector(Location2(0, 0), Location2(240, 0)));
    hidden->setInvisible(true);
    document.buildWallFraming();
    EXPECT_EQ(floor->getLinkedCadDetail(*kept), keptDetail);
    EXPECT_EQ(membersOf(keptDetail), before);
    EXPECT_EQ(floor->getLinkedCadDetail(*hidden), nullptr);
    EXPECT_EQ(detailCount(), 1u);
}

TEST_F(FramingJunctions, ThePassUpdatesEveryObjectOfEachWallsDetailOnceWhetherItIsFramedAgainOrKept)
{
    Wall* framed = addWall({0, 0}, {120, 0});
    Wall* kept = addWall({0, 200}, {120, 200});
    Wall* last = addWall({0, 400}, {120, 400});
    spec().buildRequested = true;
    document.buildWallFraming();
    // A note of the user's in the detail of a wall framed again, one in the
    // detail of a wall the pass keeps untouched, and one in the detail of
    // the floor's last wall (the pass's end comes straight after it).
    int inFramed = 0;
    int inKept = 0;
    int inLast = 0;
    for (const auto& [wall, count] : {std::pair{framed, &inFramed}, {kept, &inKept}, {last, &inLast}}) {
        cadDetail* detail = floor->getLinkedCadDetail(*wall);
        ASSERT_NE(detail, nullptr);
        auto* note = new CountedMember(*count);
        note->place(pvector(Location2(0, 0), Location2(0, 10)), 1.5, detail->getPicture());
        note->setLayerId(LayerID(10));
    }
    kept->setWallOption15(1);
    const size_t members = membersOf(floor->getLinkedCadDetail(*framed)).size();
    // Made longer: framed again, it gets more studs.
    framed->setReferenceLine(pvector(Location2(0, 0), Location2(240, 0)));
    document.buildWallFraming();
    EXPECT_EQ(inFramed, 1);
    EXPECT_EQ(inKept, 1);
    EXPECT_EQ(inLast, 1);
    EXPECT_GT(membersOf(floor->getLinkedCadDetail(*framed)).size(), members) << "framed again beside the note";
    EXPECT_TRUE(document.are3DScenesDue());
}

TEST_F(FramingJunctions, AtASquareCornerBetweenAFloorAndACeilingTheButtingWallGetsOneCornerStudPerLevel)
{
    // A floor platform at 0 and a ceiling whose underside is the walls' top;
    // the turned corner directions make the wall along x run through.
    spec().options |= wallFrameSpec::kTurnCornerDirections;
    for (const bool withPlatforms : {false, true}) {
        const auto [through, butting] = squareCorner(withPlatforms);
        FloorWallIntersections junctions = search();
        const WallIntersection* atThrough = junctions.recordOf(*through, 1);
        const WallIntersection* atButting = junctions.recordOf(*butting, 0);
        EXPECT_EQ(atThrough->platformCount(), withPlatforms ? 2 : 0);
        if (withPlatforms) {
            // The through wall's plates run on to the far face of the other
            // wall; the butting wall's stop at the through wall's near face.
            EXPECT_TRUE(atThrough->has(WallIntersection::kInCorner));
            EXPECT_TRUE(atButting->has(WallIntersection::kInCorner));
            EXPECT_NEAR(levelReach(*atThrough, 5), -1.75, 1e-3);
            EXPECT_NEAR(levelReach(*atButting, 5), 1.75, 1e-3);
            EXPECT_EQ(atThrough->getLevelBottom(0), 0.0);
            EXPECT_EQ(atThrough->getLevelBottom(1), 96.0);
        }
        std::vector<size_t> corners;
        std::vector<double> at;
        for (Wall* w : {through, butting}) {
            WallFramingInfo info;
            bool framed = false;
            w->buildFraming(spec(), info, junctions, framed);
            const auto face = where(membersOf(floor->getLinkedCadDetail(*w)), [](const frameBox& m) {
                return has(m, FramingRole::onFirstFace) || has(m, FramingRole::onSecondFace);
            });
            corners.push_back(face.size());
            for (const frameBox* m : face) {
                at.push_back(info.alongX(xOf(*m)));
                EXPECT_NEAR(m->getAxis().getStart().y, 1.5, 1e-9);
                EXPECT_NEAR(m->getAxis().getEndPoint(ENDV).y, 93.0, 1e-9);
            }
        }
        if (!withPlatforms) {
            EXPECT_EQ(corners, (std::vector<size_t>{0, 0}));
            continue;
        }
        // One level: one stud, its reach plus half the other core plus a
        // stud width from the butting wall's start.
        EXPECT_EQ(corners, (std::vector<size_t>{0, 1}));
        ASSERT_EQ(at.size(), 1u);
        EXPECT_NEAR(at[0], 1.75 + 1.75 + 1.5, 1e-6);
    }
}

TEST_F(FramingJunctions, AtSixtyDegreesTheWallsJoinTheCornerInTheWiderPassAndEqualReachesTakeTheLarger)
{
    addPlatform(2, 0.0, 16);
    const double rad = 60.0 * Vector2::kPi / 180.0;
    WallVertexPtr corner = vertexAt({120, 0});
    Wall* a = joinWall(vertexAt({0, 0}), corner);
    Wall* b = joinWall(corner, vertexAt({120 - 120 * std::cos(rad), 120 * std::sin(rad)}));
    for (const bool equal : {false, true}) {
        spec().equalSideReaches = equal;
        FloorWallIntersections junctions = search();
        for (const WallIntersection* r : {junctions.recordOf(*a, 1), junctions.recordOf(*b, 0)}) {
            // 60 degrees is far from square: only the second pass (0.7072)
            // takes both into the corner.
            EXPECT_TRUE(r->has(WallIntersection::kInCorner)) << equal;
            // One platform below and none above: level 0 matches any top.
            EXPECT_TRUE(r->has(WallIntersection::kAnyTop));
            EXPECT_EQ(r->levelActive[0], 1);
            const auto& reach = r->reach[0];
            EXPECT_EQ(r->has(WallIntersection::kEqualReaches), equal);
            if (equal) {
                EXPECT_EQ(reach[0], reach[1]);
            } else {
                EXPECT_GT(std::fabs(reach[0] - reach[1]), 1.0);
            }
            // The half difference in divisions, whatever the setting.
            EXPECT_EQ(std::abs(r->levelAdjust[0]), 16);
        }
        if (equal) {
            // Each side takes the larger of the two.
            EXPECT_NEAR(junctions.recordOf(*a, 1)->reach[0][0], -1.01036, 1e-4);
            EXPECT_NEAR(junctions.recordOf(*b, 0)->reach[0][0], 3.03109, 1e-4);
        }
    }
}

// A wall ending against the side of another at a T, between a floor and a
// ceiling: the passing wall's cap plate opens over the ending wall's core,
// and the ending wall's cap plate runs on over the passing wall to its far
// face, filling that gap, while its lower plates stop at the passing wall's
// near face; whichever end of the ending wall is at the T and whichever side
// of the passing wall it stands on. With a top sloping away from the T the
// ending wall's cap plate is not level, nothing laps and the passing wall's
// cap plate stays whole.
TEST_F(FramingJunctions, ACapPlateOpensOverTheCoreOfAWallEndingAgainstItWhoseTopIsFlatThereAndThatWallsCapFillsIt)
{
    addPlatform(2, 0.0, 16);
    addPlatform(3, 96.0 + 12.0, 192);
    struct Case {
        bool sloped;
        bool endsAtT; // the ending wall's end (not its start) is at the T
        double rise;  // the side of the passing wall it stands on
    };
    double y = -150.0;
    for (const Case c : {Case{false, false, 60.0}, Case{false, true, 60.0}, Case{false, false, -60.0},
                         Case{true, false, 60.0}}) {
        SCOPED_TRACE(testing::Message() << c.sloped << c.endsAtT << c.rise);
        y += 100.0;
        WallVertexPtr a = vertexAt({0, y});
        WallVertexPtr b = vertexAt({240, y});
        Wall* passing = joinWall(a, b);
        WallVertexPtr mid = splitAt(*passing, {104, y});
        WallVertexPtr away = vertexAt({104, y + c.rise});
        Wall* branch = c.endsAtT ? joinWall(away, mid) : joinWall(mid, away);
        if (c.sloped) {
            // A shed top rising away from the T.
            branch->getHeightSegments().clear();
            addSegment(*branch, WallHeightSegment::kBase, 0, 60, 0, 0);
            addSegment(*branch, WallHeightSegment::kTop, 0, 60, 96, 126);
        }
        FloorWallIntersections junctions = search();
        WallFramingInfo info;
        WallFramingInfo branchInfo;
        ASSERT_TRUE(frameBoth(*passing, info, *branch, branchInfo, junctions));
        const auto caps = where(membersOf(floor->getLinkedCadDetail(*passing)),
                                [](const frameBox& m) { return has(m, FramingRole::outerPlate); });
        // The ending wall's plate rows by height: the ends of each along the
        // wall from its end at the T.
        std::map<long, std::pair<double, double>> rows;
        for (const frameBox* m : membersOf(floor->getLinkedCadDetail(*branch))) {
            if (isVertical(*m)) {
                continue;
            }
            std::pair<double, double> span;
            for (const double x : {m->getAxis().getStart().x, m->getAxis().getEndPoint(ENDV).x}) {
                const double along = branchInfo.alongX(x);
                const double fromT = c.endsAtT ? branch->getLength() - along : along;
                (std::fabs(fromT) < 30.0 ? span.first : span.second) = fromT;
            }
            rows[std::lround(m->getAxis().getStart().y * 8.0)] = span;
        }
        ASSERT_EQ(rows.size(), 3u);
        if (c.sloped) {
            ASSERT_EQ(caps.size(), 1u);
            EXPECT_NEAR(caps[0]->getAxis().getLength(), 240.0, 1e-6);
            for (const auto& [height, span] : rows) {
                EXPECT_NEAR(span.first, 1.7501, 1e-6) << height / 8.0;
            }
            continue;
        }
        ASSERT_EQ(caps.size(), 2u);
        // The gap spans the branch's core across the passing wall's faces.
        const double left = std::max(caps[0]->getAxis().getStart().x, caps[0]->getAxis().getEndPoint(ENDV).x);
        const double right = std::min(caps[1]->getAxis().getStart().x, caps[1]->getAxis().getEndPoint(ENDV).x);
        EXPECT_NEAR(info.alongX(left), 104.0 - 1.75, 1e-6);
        EXPECT_NEAR(info.alongX(right), 104.0 + 1.75, 1e-6);
        EXPECT_NEAR(caps[0]->getAxis().getStart().y, 95.25, 1e-9);
        EXPECT_NEAR(caps[1]->getAxis().getStart().y, 95.25, 1e-9);
        // The bottom plate and the lower top plate stop at the passing
        // wall's near face; the cap plate runs across the passing wall.
        EXPECT_NEAR(rows.begin()->second.first, 1.7501, 1e-6);
        EXPECT_NEAR(std::next(rows.begin())->second.first, 1.7501, 1e-6);
        ASSERT_EQ(rows.rbegin()->first, std::lround(95.25 * 8.0));
        EXPECT_NEAR(rows.rbegin()->second.first, -1.75, 1e-6) << "the cap plate laps over the passing wall";
        EXPECT_NEAR(rows.rbegin()->second.second, branch->getLength(), 1e-6);
    }
}

// A straight wall along the radius ends square against a curved wall's arc
// a third of the way round it, from outside or from inside the arc, between
// a floor and a ceiling. The curved wall's tangent there is square to the
// ending wall (its chord is not): it gets the two flanking studs and the
// backer round its arc beside the ending wall's core, all on the face the
// ending wall touches, and its cap plate opens between the points where the
// ending wall's faces meet its own faces.
TEST_F(FramingJunctions, ACurvedWallThatAnotherEndsAgainstIsBackedAndItsCapPlateOpenedRoundItsArc)
{
    double x = 0.0;
    // Each case round a centre of its own; a failed assertion ends its case.
    auto check = [&](const CurvedTurn& turn, bool outward) {
        x += 1000.0;
        floorAndCeilingAround(x);
        const CurvedJunctionEnd c = curvedJunctionEnd(turn, true, x);
        Wall* curved = joinCurvedWall(c, vertexAt(c.at));
        ASSERT_TRUE(curved->isCurved());
        const double along = curved->getLength() / 3.0;
        const double a = turn.angleAt(1.0 / 3.0);
        const Location2 at(x + 120.0 * std::cos(a), 120.0 * std::sin(a));
        const double away = outward ? 180.0 : 60.0;
        const Location2 far(x + away * std::cos(a), away * std::sin(a));
        WallVertexPtr mid = splitAt(*curved, at);
        Wall* branch = joinWall(vertexAt(far), mid);
        FloorWallIntersections junctions = search();
        WallFramingInfo info;
        WallFramingInfo branchInfo;
        ASSERT_TRUE(frameBoth(*curved, info, *branch, branchInfo, junctions));
        const auto members = membersOf(floor->getLinkedCadDetail(*curved));
        // On the outer face from outside the arc, the inner one from inside.
        expectTBackingAt(members, info, along, faceTowards(*curved, far));
        // Each face of the ending wall (1.75 either side of the radius)
        // meets the curved wall's faces (radius 120 -/+ 1.75) where the
        // angle off the radius is asin(1.75 / r); the gap edge is the
        // mean of the two places round the wall's line.
        const double half = (120.0 * std::asin(1.75 / 118.25) + 120.0 * std::asin(1.75 / 121.75)) / 2.0;
        const std::vector<double> gap = capPlateGapAt(members, info, along);
        ASSERT_EQ(gap.size(), 2u);
        EXPECT_NEAR(gap[0], along - half, 1e-6);
        EXPECT_NEAR(gap[1], along + half, 1e-6);
    };
    for (const CurvedTurn& turn : kCurvedTurns) {
        for (const bool outward : {true, false}) {
            SCOPED_TRACE(testing::Message() << turn.what << (outward ? ", ending outside" : ", ending inside"));
            check(turn, outward);
        }
    }
}

TEST_F(FramingJunctions, TheRebuildAfterAnEditFramesTheWallsOnlyWhenFramingIsDue)
{
    Wall* wall = addWall({0, 0}, {120, 0});
    spec().buildRequested = false;
    spec().buildForFramedTypes = false;
    document.rebuildIfNeeded(nullptr);
    EXPECT_EQ(floor->getLinkedCadDetail(*wall), nullptr);
    EXPECT_TRUE(gStatusTexts.empty());
    spec().buildRequested = true;
    document.rebuildIfNeeded(nullptr);
    EXPECT_NE(floor->getLinkedCadDetail(*wall), nullptr);
    // The request is used up by the pass.
    EXPECT_FALSE(spec().buildRequested);
    ASSERT_FALSE(gStatusTexts.empty());
    // Every floor is framed, up to the attic floor the rebuild made over
    // the top one.
    EXPECT_NE(std::find(gStatusTexts.begin(), gStatusTexts.end(), "Floor: 1 - done"), gStatusTexts.end());
    ASSERT_TRUE(document.getFloorPlan(2) != nullptr && document.getFloorPlan(2)->isAtticFloor());
    EXPECT_EQ(gStatusTexts.back(), "Floor: 2 - done");
}

TEST_F(FramingJunctions, AtATTheWallRunningThroughIsOneOfThePassingWallsHalves)
{
    addPlatform(2, 0.0, 16);
    for (const double angle : {90.0, 0.0}) {
        // The passing wall along x, then along y (a wall in the band of
        // directions that the corner order puts first).
        const double rad = angle * Vector2::kPi / 180.0;
        const Vector2 u(std::cos(rad), std::sin(rad));
        const Vector2 n(-u.dy, u.dx);
        const Location2 o = angle == 0.0 ? Location2(0, 0) : Location2(150, -100);
        WallVertexPtr a = vertexAt(o);
        WallVertexPtr b = vertexAt({o.x + 200 * u.dx, o.y + 200 * u.dy});
        Wall* passing = joinWall(a, b);
        const Location2 at(o.x + 100 * u.dx, o.y + 100 * u.dy);
        WallVertexPtr mid = splitAt(*passing, at);
        Wall* branch = joinWall(mid, vertexAt({at.x + 60 * n.dx, at.y + 60 * n.dy}));
        FloorWallIntersections junctions = search();
        std::vector<WallIntersection*> corner = ringOf(junctions.recordOf(*branch, 0));
        ASSERT_EQ(corner.size(), 3u);
        ASSERT_TRUE(chooseThroughWall(corner, at, spec()));
        EXPECT_EQ(corner.front()->wall, passing) << angle;
        EXPECT_TRUE(corner.front()->isThroughHalf()) << angle;
    }
}

TEST_F(FramingJunctions, AtAPlainCornerTheDirectionTurnIsAnOptionOfItsOwnOffByDefault)
{
    addPlatform(2, 0.0, 16);
    // Two equal walls leaving a corner along x and along y: neither decides
    // the order, so the wall whose direction lies in the band goes through;
    // turned by 10 degrees, the wall along x comes into the band and the one
    // along y leaves it.
    WallVertexPtr corner = vertexAt({0, 0});
    Wall* alongX = joinWall(corner, vertexAt({120, 0}));
    Wall* alongY = joinWall(corner, vertexAt({0, 120}));
    const uint16_t defaults = wallFrameSpec().options;
    struct Case {
        uint16_t options;
        const Wall* through;
    };
    for (const Case& c : {Case{defaults, alongY}, Case{uint16_t(defaults | 4), alongX}}) {
        spec().options = c.options;
        FloorWallIntersections junctions = search();
        std::vector<WallIntersection*> ring = ringOf(junctions.recordOf(*alongX, 0));
        ASSERT_EQ(ring.size(), 2u);
        ASSERT_TRUE(chooseThroughWall(ring, Location2(0, 0), spec()));
        EXPECT_EQ(ring.front()->wall, c.through) << c.options;
    }
}

// A curved wall and a straight one leave a corner, the straight one out of
// the band of directions: the curved wall goes through exactly when its
// direction at the corner (its tangent there, in its own sense) lies in the
// band, whatever its chord's direction. Quarter and half turns of radius
// 120 either way, met at their start and at their end.
TEST_F(FramingJunctions, ACurvedWallAtACornerIsPutInTheBandOfDirectionsByItsTangentThere)
{
    const auto inBand = [](double degrees) {
        degrees = std::fmod(degrees, 360.0);
        if (degrees < 0.0) {
            degrees += 360.0;
        }
        return (degrees > 5.0 && degrees < 95.0) || (degrees > 185.0 && degrees < 275.0);
    };
    const auto degreesOf = [](const Vector2& d) { return std::atan2(d.dy, d.dx) * 180.0 / Vector2::kPi; };
    int differing = 0;
    for (const CurvedJunctionEnd& c : allTurnEnds()) {
        SCOPED_TRACE(c.what);
        floorAndCeilingAround(c.arc.getCenter().x);
        WallVertexPtr corner = vertexAt(c.at);
        Wall* curved = joinCurvedWall(c, corner);
        ASSERT_TRUE(curved->isCurved());
        // The straight wall leaves the corner at 135 degrees, out of the band.
        const double out = 135.0 * Vector2::kPi / 180.0;
        Wall* straight = joinWall(corner, vertexAt({c.at.x + 120.0 * std::cos(out), c.at.y + 120.0 * std::sin(out)}));
        ASSERT_FALSE(inBand(straight->getAngleDegrees()));
        // The curved wall's own sense: away from the corner at its start,
        // into it at its end.
        const double sense = c.atStart ? 1.0 : -1.0;
        const double tangent = degreesOf(Vector2(sense * c.leaving.dx, sense * c.leaving.dy, 1.0));
        const double chord = degreesOf(Vector2(sense * c.chord.dx, sense * c.chord.dy, 1.0));
        differing += inBand(tangent) != inBand(chord) ? 1 : 0;
        FloorWallIntersections junctions = search();
        std::vector<WallIntersection*> ring = ringOf(junctions.recordOf(*straight, 0));
        ASSERT_EQ(ring.size(), 2u);
        ASSERT_TRUE(chooseThroughWall(ring, c.at, spec()));
        EXPECT_EQ(ring.front()->wall, inBand(tangent) ? curved : straight) << "tangent " << tangent << ", chord " << chord;
    }
    // The rows tell the tangent from the chord.
    EXPECT_GE(differing, 2);
}

TEST_F(FramingJunctions, APonyWallIsFramedAsOneWhenItsLowerCoreIsFlushWithTheMainCoreElseInTwoParts)
{
    genPlanInfo& defaults = *document.getGenInfo();
    // A wall type whose lines from `from` on lie further out by `thicker`.
    auto addType = [&defaults](int32_t from, double thicker) {
        auto type = std::make_shared<WallType>("pony");
        type->setDefault();
        for (int32_t i = std::max<int32_t>(from, 0); i < type->getLineCount(); ++i) {
            type->setOffset(i, type->getOffset(i) + thicker);
        }
        defaults.addWallType(type);
        return static_cast<int16_t>(defaults.getWallTypeCount() - 1);
    };
    // Index 0 stands for no wall type.
    while (defaults.getWallTypeCount() < 1) {
        addType(0, 0.0);
    }
    const int16_t plain = addType(0, 0.0);
    ASSERT_GT(plain, 0);
    const int32_t main = defaults.getWallType(plain)->getMain();
    struct Case {
        int16_t lower;
        bool asOne;
    };
    // The same type; the core moved out (its side-0 line elsewhere); a
    // thicker core (centred, so its side-0 line moves too).
    const std::vector<Case> cases{{plain, true}, {addType(0, 2.0), false}, {addType(main + 1, 2.0), false}};
    double y = 0.0;
    for (const Case& c : cases) {
        y += 500.0;
        Wall* wall = addWall({0, y}, {120, y});
        wall->getMainPart().setWallTypeIndex(plain);
        wall->getLowerPart().setWallTypeIndex(c.lower);
        ASSERT_TRUE(wall->isPonyWall());
        WallHeightSegment split;
        split.init(WallHeightSegment::kPonySplit, 40.0, 0, 0.0, 120.0);
        wall->getHeightSegments().push_back(split);
        FloorWallIntersections junctions = search();
        WallFramingInfo info;
        bool framed = false;
        wall->buildFraming(spec(), info, junctions, framed);
        ASSERT_TRUE(framed);
        const auto members = membersOf(floor->getLinkedCadDetail(*wall));
        auto platesAt = [&members](double low, double high) {
            return where(members, [low, high](const frameBox& m) {
                const double at = m.getAxis().getStart().y;
                return has(m, FramingRole::plate) && at > low && at < high;
            }).size();
        };
        // Two parts meet at the split: the lower part's top plates under
        // it, the upper part's bottom plate over it.
        EXPECT_EQ(platesAt(36.0, 40.0) > 0, !c.asOne) << c.lower;
        EXPECT_EQ(platesAt(40.0, 44.0) > 0, !c.asOne) << c.lower;
    }
}

TEST_F(FramingJunctions, AWallsDetailIsFoundAfterEveryChangeOfTheDetailsAndTheirLinks)
{
    Wall* wall = addWall({0, 0}, {120, 0});
    Wall* other = addWall({0, 200}, {120, 200});
    EXPECT_EQ(floor->getLinkedCadDetail(*wall), nullptr);
    cadDetail* detail = createWallFramingDetail(*wall);
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(floor->getLinkedCadDetail(*wall), detail);
    EXPECT_EQ(floor->getLinkedCadDetail(*other), nullptr);
    // Linked to the other wall once it is listed.
    detail->linkTo(*other);
    EXPECT_EQ(floor->getLinkedCadDetail(*wall), nullptr);
    EXPECT_EQ(floor->getLinkedCadDetail(*other), detail);
    floor->removeCadDetail(detail);
    EXPECT_EQ(floor->getLinkedCadDetail(*other), nullptr);
    // Put back into a slot of its own.
    floor->setCadDetailAt(3, detail);
    EXPECT_EQ(floor->getLinkedCadDetail(*other), detail);
    floor->removeCadDetail(detail);
    delete detail;
    // A detail made anew replaces none and is found.
    cadDetail* again = createWallFramingDetail(*wall);
    EXPECT_EQ(floor->getLinkedCadDetail(*wall), again);
}

// --- Opening framing values -------------------------------------------------------------

namespace {

// A framing record over an opening from x0 to x1 along the wall with its
// head at the height (inches), as the framing of a wall makes it.
OpeningFramingRecord recordOver(opening* source, double x0, double x1, double head, uint16_t flags = 0)
{
    OpeningFramingRecord record;
    record.outline.source = source;
    record.outline.flags = static_cast<uint16_t>(OpeningOutlineRecord::kFramingRecord | flags);
    record.pointCount = 2;
    record.headX = {static_cast<int32_t>(x0 * 16), static_cast<int32_t>(x1 * 16), 0, 0};
    record.headY = {static_cast<int32_t>(head * 16), static_cast<int32_t>(head * 16), 0, 0};
    return record;
}

} // namespace

TEST_F(FramingFloor, RoughOpeningGapsTakeTheDefaultsMoveABottomGapBelowTheFloorToTheTopAndMeetTheirMinimum)
{
    Wall* wall = addWall({0, 0}, {120, 0});
    auto* window = addOpening<nwindow>(*wall, 60.0, 30.0, 16, 80 * 16);
    auto* defaults = dynamic_cast<opening*>(floor->getDefaultWindow());
    ASSERT_NE(defaults, nullptr);
    struct Case {
        int16_t side, top, bottom;           // the window's own gaps
        int16_t defaultSide, defaultBottom;  // its default's
        bool noMinimum;
        int32_t sides, topOut, bottomOut;
    };
    const int16_t unset = opening::kNoAllowance;
    const std::vector<Case> cases = {
        {unset, 8, 8, unset, unset, true, 0, 8, 8},   // no gap anywhere: none
        {unset, 8, 8, unset, unset, false, 1, 8, 8},  // ... but the minimum
        {unset, 8, unset, 12, 4, true, 24, 8, 4},     // the default's gaps, the side doubled
        {6, 10, 32, 12, 4, true, 12, 26, 16},         // 16 above the floor, a gap of 32
        {6, 0, 0, unset, unset, false, 12, 1, 0},     // no top gap: the minimum
    };
    for (const Case& c : cases) {
        window->setRoughOpeningGaps(c.side, c.top, c.bottom);
        defaults->setRoughOpeningGaps(c.defaultSide, unset, c.defaultBottom);
        int32_t sides = -1;
        int32_t top = -1;
        int32_t bottom = -1;
        window->getRoughOpeningGaps(5, c.noMinimum, sides, top, bottom);
        EXPECT_EQ(sides, c.sides) << c.side << " " << c.defaultSide;
        EXPECT_EQ(top, c.topOut) << c.top;
        EXPECT_EQ(bottom, c.bottomOut) << c.bottom;
    }
    // The side the window faces has no gaps when its suppression bit is
    // set; the other side keeps them.
    window->setRoughOpeningGaps(6, 10, 8);
    window->setSide(0);
    window->setStateFlags(opening::kNoGapsOwnSide, true);
    for (const int16_t sideIndex : {0, 1}) {
        int32_t sides = -1;
        int32_t top = -1;
        int32_t bottom = -1;
        window->getRoughOpeningGaps(sideIndex, true, sides, top, bottom);
        EXPECT_EQ(sides, sideIndex == 0 ? 0 : 12) << sideIndex;
        EXPECT_EQ(top, sideIndex == 0 ? 0 : 10) << sideIndex;
        EXPECT_EQ(bottom, sideIndex == 0 ? 0 : 8) << sideIndex;
    }
    window->setStateFlags(opening::kNoGapsOwnSide, false);
    window->setStateFlags(opening::kNoGapsOtherSide, true);
    int32_t sides = -1;
    int32_t top = -1;
    int32_t bottom = -1;
    window->getRoughOpeningGaps(1, true, sides, top, bottom);
    EXPECT_EQ(sides + top + bottom, 0) << "the other side";
}

// Two framed walls meeting end to end joined into one: the framing of both
// ends up in the detail of the wall that stays, every member where it stood
// in the plan, whichever wall stays and with the elevation mirrored too.
TEST_F(FramingFloor, JoinedWallsKeepEveryFramingMemberWhereItStoodInThePlan)
{
    struct Case {
        bool westStays;
        bool mirrored;
    };
    for (const Case c : {Case{true, false}, Case{false, false}, Case{true, true}, Case{false, true}}) {
        SCOPED_TRACE(testing::Message() << c.westStays << c.mirrored);
        deleteFloorCadDetails(document);
        spec().options = static_cast<uint16_t>(c.mirrored ? spec().options | wallFrameSpec::kMirrorElevation
                                                          : spec().options & ~wallFrameSpec::kMirrorElevation);
        Wall* west = addWall({0, 0}, {120, 0});
        Wall* east = addWall({120, 0}, {200, 0});
        east->getVertices().front() = west->getVertices().back();
        west->getVertices().back()->addWall(east, false);
        ASSERT_NE(frameWallPart(*west, spec()), nullptr);
        ASSERT_NE(frameWallPart(*east, spec()), nullptr);
        // Each member's plan point (the start of its axis) and height.
        std::map<const frameBox*, std::pair<Location2, double>> before;
        for (Wall* w : {west, east}) {
            const WallFramingAxis axis = wallFramingAxisOf(*w);
            for (const frameBox* member : membersOf(floor->getLinkedCadDetail(*w))) {
                const Location2 start = member->getAxis().getStart();
                before[member] = {axis.line.getPointAlong((start.x - axis.origin) * axis.sign, STARTV), start.y};
            }
        }
        ASSERT_GT(before.size(), 10u);
        Wall* stays = c.westStays ? west : east;
        Wall* goes = c.westStays ? east : west;
        stays->absorb(goes, west->getVertices().back().get());
        ASSERT_NEAR(stays->getLength(), 200.0, 1e-9);
        const std::vector<frameBox*> after = membersOf(floor->getLinkedCadDetail(*stays));
        EXPECT_EQ(after.size(), before.size());
        const WallFramingAxis axis = wallFramingAxisOf(*stays);
        for (const frameBox* member : after) {
            ASSERT_EQ(before.count(member), 1u);
            const Location2 start = member->getAxis().getStart();
            const Location2 at = axis.line.getPointAlong((start.x - axis.origin) * axis.sign, STARTV);
            EXPECT_NEAR(at.x, before[member].first.x, 1e-9);
            EXPECT_NEAR(at.y, before[member].first.y, 1e-9);
            EXPECT_NEAR(start.y, before[member].second, 1e-9);
        }
    }
}

// The framing of a curved wall moved onto a new line keeps every member at
// its place round the arc: with the arc lengthened at its start (the same
// circle), each member's x grows by the added arc length, and back again.
TEST_F(FramingFloor, FramingMovedOntoALongerArcKeepsItsPlacesRoundTheArc)
{
    constexpr double kRadius = 120.0;
    for (const CurvedTurn& c : kCurvedTurns) {
        const double sense = c.sense();
        for (const double added : {0.3, 0.6}) {
            SCOPED_TRACE(std::string(c.what) + ", " + std::to_string(added));
            deleteFloorCadDetails(document);
            Wall* wall = addWall({kRadius, 0}, {kRadius * std::cos(c.turn), sense * kRadius * std::sin(c.turn)});
            wall->setReferenceLine(c.line(kRadius));
            ASSERT_NE(frameWallPart(*wall, spec()), nullptr);
            picture& drawing = floor->getLinkedCadDetail(*wall)->getPicture();
            std::map<const frameBox*, double> before;
            for (const frameBox* member : membersOf(floor->getLinkedCadDetail(*wall))) {
                before[member] = member->getAxis().getStart().x;
            }
            ASSERT_GT(before.size(), 5u);
            // The start drawn back round the circle: every member keeps its
            // point of the arc, so its place grows by the arc added.
            const WallFramingAxis shorter = wallFramingAxisOf(*wall);
            wall->setReferenceLine(c.line(kRadius, -sense * added));
            const WallFramingAxis longer = wallFramingAxisOf(*wall);
            moveFramingMembers(drawing, shorter, drawing, longer);
            for (const auto& [member, x] : before) {
                EXPECT_NEAR(member->getAxis().getStart().x, x + added * kRadius, 1e-9) << x;
            }
            moveFramingMembers(drawing, longer, drawing, shorter);
            for (const auto& [member, x] : before) {
                EXPECT_NEAR(member->getAxis().getStart().x, x, 1e-9) << x;
            }
        }
    }
}

// The plan symbols of a framed wall: each upright member whose height range
// holds the plan's cut (4 ft over the bottom here) gets a cross box across
// the wall's main layer, as wide as the member; plates, headers and the
// cripples under a sill get none; steel channels show their section.
TEST_F(FramingFloor, UprightMembersCutByThePlanGetACrossBoxAcrossTheWall)
{
    for (const int16_t type : {frameBox::kLumber, frameBox::kCChannel}) {
        SCOPED_TRACE(type);
        deleteFloorCadDetails(document);
        spec().memberType = type;
        Wall* wall = addWall({0, 300.0 * type}, {120, 300.0 * type});
        addOpening<nwindow>(*wall, 60.0, 30.0, 56 * 16, 80 * 16);
        cadDetail* detail = frameWallPart(*wall, spec());
        ASSERT_NE(detail, nullptr);
        refreshWallFramingSymbols(*wall);
        const double f0 = wall->getLayerLineOffset(0, 0, 0);
        const double f1 = wall->getLayerLineOffset(1, 0, 0);
        size_t symbols = 0;
        size_t none = 0;
        for (const frameBox* member : membersOf(detail)) {
            const Location2 a = member->getAxis().getStart();
            const Location2 b = member->getAxis().getEndPoint(ENDV);
            const bool cut = std::min(a.y, b.y) <= 48.0 && std::max(a.y, b.y) >= 48.0 &&
                             !member->getKind(frameBox::Kind::isBlocking);
            const CrossBox* symbol = member->getCrossSection();
            EXPECT_EQ(symbol != nullptr, cut) << a.x << " " << a.y << " " << b.y;
            if (symbol == nullptr) {
                ++none;
                continue;
            }
            ++symbols;
            // At the member's place along the wall, from one face of the
            // main layer to the other (the other way round for the last
            // channel stud, turned half round to face the others).
            const Location2 from = symbol->getAxis().getStart();
            EXPECT_NEAR(from.x, (a.x + b.x) / 2.0, 1e-9);
            EXPECT_NEAR(from.y, 300.0 * type - (member->getRotation() != 0.0 ? f1 : f0), 1e-9);
            EXPECT_NEAR(symbol->getAxis().getLength(), f1 - f0, 1e-9);
            EXPECT_NEAR(symbol->getWidth(), member->getWidth(), 1e-9);
            EXPECT_EQ(symbol->getProfileShape() != nullptr, type == frameBox::kCChannel);
        }
        EXPECT_GT(symbols, 5u);
        EXPECT_GT(none, 3u);
    }
}

// Where the wall's bottom or top is not level the plan cuts each upright
// member at the heights where it stands (4 ft over the bottom there, at
// most 9 in under the top there); a wall level in two top pieces at one
// height is cut at one height. The sloped walls hold members that a cut
// read at the wall's start would judge the other way.
TEST_F(FramingFloor, ThePlanCutsEachMemberAtTheWallsBottomAndTopWhereItStands)
{
    // One sloped piece of each kind, or a level bottom and a top of two
    // level pieces meeting at the middle (top0, then top1).
    struct Case {
        const char* name;
        double bottom0, bottom1, top0, top1;
        bool twoTopPieces;
    };
    const Case cases[] = {
        {"level in two top pieces", 0.0, 0.0, 96.0, 96.0, true},
        {"top stepping down to 50", 0.0, 0.0, 96.0, 50.0, true},
        {"on a slope rising 60", 0.0, 60.0, 96.0, 156.0, false},
        {"top falling to 50", 0.0, 0.0, 96.0, 50.0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        deleteFloorCadDetails(document);
        Wall* wall = addWall({0, 0}, {120, 0});
        wall->getHeightSegments().clear();
        addSegment(*wall, WallHeightSegment::kBase, 0, 120, c.bottom0, c.bottom1);
        if (c.twoTopPieces) {
            addSegment(*wall, WallHeightSegment::kTop, 0, 60, c.top0, c.top0);
            addSegment(*wall, WallHeightSegment::kTop, 60, 120, c.top1, c.top1);
        } else {
            addSegment(*wall, WallHeightSegment::kTop, 0, 120, c.top0, c.top1);
        }
        addOpening<nwindow>(*wall, 60.0, 30.0, 56 * 16, 80 * 16);
        cadDetail* detail = frameWallPart(*wall, spec());
        ASSERT_NE(detail, nullptr);
        refreshWallFramingSymbols(*wall);
        auto cutAt = [&c](double x) {
            const double bottom = c.bottom0 + (c.bottom1 - c.bottom0) * x / 120.0;
            const double top = c.twoTopPieces ? (x < 60.0 ? c.top0 : c.top1) : c.top0 + (c.top1 - c.top0) * x / 120.0;
            return std::min(bottom + 48.0, top - 9.0);
        };
        size_t symbols = 0;
        size_t judgedOtherwiseAtTheStart = 0;
        for (const frameBox* member : membersOf(detail)) {
            if (member->getKind(frameBox::Kind::isBlocking)) {
                continue;
            }
            const Location2 a = member->getAxis().getStart();
            const Location2 b = member->getAxis().getEndPoint(ENDV);
            const double low = std::min(a.y, b.y);
            const double high = std::max(a.y, b.y);
            // Read where the member's second end stands.
            const double cut = cutAt(b.x);
            const bool expected = low <= cut && cut <= high;
            EXPECT_EQ(member->getCrossSection() != nullptr, expected) << a.x << " " << low << " " << high;
            symbols += expected ? 1 : 0;
            const double atStart = cutAt(0.0);
            judgedOtherwiseAtTheStart += (low <= atStart && atStart <= high) != expected ? 1 : 0;
        }
        EXPECT_GT(symbols, 5u);
        if (c.bottom0 != c.bottom1 || c.top0 != c.top1) {
            EXPECT_GT(judgedOtherwiseAtTheStart, 0u);
        } else {
            EXPECT_EQ(judgedOtherwiseAtTheStart, 0u);
        }
    }
}

namespace {

// How far a face turns to the outside of a body about the centre: its
// normal against the way from the centre to its centroid.
double outwardness(const Face& face, const Location3& centre)
{
    const Location3 out = face.getCentroid().difference(centre);
    const Vector3& n = face.getNormal();
    return n.dx * out.x + n.dy * out.y + n.dz * out.z;
}

Location3 centreOfFaces(plan3D& model)
{
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    size_t points = 0;
    for (const std::unique_ptr<Face>& face : model.getFaces()) {
        for (const Location3& p : face->getVertices()) {
            x += p.x;
            y += p.y;
            z += p.z;
            ++points;
        }
    }
    return points > 0 ? Location3(x / points, y / points, z / points) : Location3(0, 0, 0);
}

} // namespace

// In 3D a wall framing member is the box between its corners on the two
// faces of the wall's main layer: four sides and two caps, filed as wall
// framing, each facing out, with the elevation drawn either way.
TEST_F(FramingFloor, AWallFramingMemberIsABoxBetweenTheWallsFacesFacingOut)
{
    for (const bool mirrored : {false, true}) {
        SCOPED_TRACE(mirrored);
        deleteFloorCadDetails(document);
        spec().options = static_cast<uint16_t>(mirrored ? spec().options | wallFrameSpec::kMirrorElevation
                                                        : spec().options & ~wallFrameSpec::kMirrorElevation);
        const double y = 500.0 * mirrored;
        Wall* wall = addWall({0, y}, {120, y});
        cadDetail* detail = frameWallPart(*wall, spec());
        ASSERT_NE(detail, nullptr);
        const double f0 = wall->getLayerLineOffset(0, 0, 0);
        const double f1 = wall->getLayerLineOffset(1, 0, 0);
        size_t members = 0;
        for (frameBox* member : membersOf(detail)) {
            plan3D model(nullptr, nullptr);
            ASSERT_EQ(member->buildFaces(model), 6);
            ++members;
            const Location3 centre = centreOfFaces(model);
            for (const std::unique_ptr<Face>& face : model.getFaces()) {
                EXPECT_EQ(face->mKind, 98u);
                EXPECT_GT(outwardness(*face, centre), 0.0) << face->mPartIndex;
                for (const Location3& p : face->getVertices()) {
                    // On the main layer's faces, between the wall's ends.
                    EXPECT_TRUE(std::fabs(p.y - (y - f0)) < 1e-9 || std::fabs(p.y - (y - f1)) < 1e-9) << p.y;
                    EXPECT_GE(p.x, -1e-9);
                    EXPECT_LE(p.x, 120.0 + 1e-9);
                }
            }
        }
        EXPECT_GT(members, 5u);
    }
}

// The straight pieces a member along a curved wall is built of: eight a
// radian, at least one, at most thirty, and at least three past two feet.
TEST(CurvedWallMemberPieces, EightARadianFromOneToThirtyAndThreeForAMemberPastTwoFeet)
{
    struct Case {
        double length;
        double radius;
        int pieces;
    };
    for (const Case c : {Case{30.0, 120.0, 3}, Case{20.0, 120.0, 1}, Case{24.0, 120.0, 1}, Case{5.0, 120.0, 1},
                         Case{90.0, 120.0, 6}, Case{120.0, 120.0, 8}, Case{10000.0, 120.0, 30},
                         Case{30.0, 1e-300, 30}}) {
        EXPECT_EQ(frameBox::curvedWallSegmentCount(c.length, c.radius), c.pieces) << c.length << " on " << c.radius;
    }
}

namespace {

// The volume a closed set of faces holds, each face's normal taken as its
// outside: positive when they all face out.
double enclosedVolume(plan3D& model)
{
    double volume = 0.0;
    for (const std::unique_ptr<Face>& face : model.getFaces()) {
        const std::vector<Location3>& p = face->getVertices();
        Location3 area(0.0, 0.0, 0.0);
        for (size_t i = 1; i + 1 < p.size(); ++i) {
            area = area + p[i].difference(p[0]).cross(p[i + 1].difference(p[0]));
        }
        const Vector3& n = face->getNormal();
        const double size = std::sqrt(area.dot(area)) / 2.0;
        volume += (p[0].x * n.dx + p[0].y * n.dy + p[0].z * n.dz) * size / 3.0;
    }
    return volume;
}

} // namespace

// The plates of a curved wall follow its arc in 3D: their corners lie on the
// arcs of the main layer's two faces at every piece's end, the member's
// height runs evenly from its start to its end along the arc, the faces
// close the member facing out (the elevation drawn either way) and hold
// its volume; the studs stay boxes.
TEST_F(FramingFloor, TheMembersAlongACurvedWallFollowItsArcFacingOut)
{
    for (const bool mirrored : {false, true}) {
        SCOPED_TRACE(mirrored);
        deleteFloorCadDetails(document);
        spec().options = static_cast<uint16_t>(mirrored ? spec().options | wallFrameSpec::kMirrorElevation
                                                        : spec().options & ~wallFrameSpec::kMirrorElevation);
        // A quarter turn of 10 ft radius whose top rises from 96 to 120 in.
        Wall* wall = addWall({0, 0}, {120, 0});
        wall->setReferenceLine(cirArc(Location2(0, 0), 120.0, 0.0, 1.5707963267948966, false));
        ASSERT_TRUE(wall->isCurved());
        const double length = wall->getLength();
        wall->getHeightSegments().clear();
        addSegment(*wall, WallHeightSegment::kBase, 0, length, 0, 0);
        addSegment(*wall, WallHeightSegment::kTop, 0, length, 96, 120);
        // A window, for a header along the arc.
        addOpening<nwindow>(*wall, 90.0, 30.0, 36 * 16, 80 * 16);
        cadDetail* detail = frameWallPart(*wall, spec());
        ASSERT_NE(detail, nullptr);
        size_t along = 0;
        size_t sloped = 0;
        size_t headers = 0;
        for (frameBox* member : membersOf(detail)) {
            frameBox::WallPlacement placement;
            ASSERT_EQ(member->getWallPlacement(placement), 1);
            const double f0 = placement.face0;
            const double f1 = placement.face1;
            const double r0 = wall->makeOffsetLine(f0)->getRadius();
            const double r1 = wall->makeOffsetLine(f1)->getRadius();
            ASSERT_NEAR(std::fabs(r1 - r0), f1 - f0, 1e-9);
            plan3D model(nullptr, nullptr);
            const int32_t built = member->buildFaces(model);
            const Location2 a = member->getAxis().getStart();
            const Location2 b = member->getAxis().getEndPoint(ENDV);
            if (std::fabs(member->getAxis().getDirection(STARTV).dx) <= 0.02) {
                EXPECT_EQ(built, 6);
                continue;
            }
            ++along;
            headers += member->getKind(frameBox::Kind::isHeader);
            // The member's angle on the arc at the start of its run, and how
            // far it turns (the elevation's x runs evenly along the arc).
            const double quarter = 1.5707963267948966;
            const double from = (mirrored ? length - a.x : a.x) / length * quarter;
            const double turn = (mirrored ? -1.0 : 1.0) * (b.x - a.x) / length * quarter;
            const int pieces = frameBox::curvedWallSegmentCount(std::fabs(turn) * 120.0, 120.0);
            // Four sides a piece, each of two triangles, and the two ends
            // (a sloped plate's ends are cut plumb to the nearest minute,
            // each one face).
            ASSERT_EQ(built, 8 * pieces + 2) << a.x << " " << a.y << " " << b.x;
            // The section's height: from the member's top to its bottom
            // corner at its start.
            std::vector<Location2> corners;
            member->getOutline(corners, 0);
            ASSERT_EQ(corners.size(), 4u);
            const double thick = std::fabs(corners[0].y - corners[3].y);
            EXPECT_GE(thick, member->getWidth() - 1e-9);
            const double rise = b.y - a.y;
            sloped += std::fabs(rise) > 1.0;
            // The member's top runs from corner 0 to corner 1 of its outline
            // and its bottom from corner 3 to corner 2, its run between its
            // corners.
            auto heightOn = [&](const Location2& p, const Location2& q, double x) {
                return p.y + (q.y - p.y) * (x - p.x) / (q.x - p.x);
            };
            const double low = std::min({corners[0].x, corners[1].x, corners[2].x, corners[3].x});
            const double high = std::max({corners[0].x, corners[1].x, corners[2].x, corners[3].x});
            for (const std::unique_ptr<Face>& face : model.getFaces()) {
                EXPECT_EQ(face->mKind, 98u);
                for (const Location3& p : face->getVertices()) {
                    const double radius = std::hypot(p.x, p.y);
                    EXPECT_TRUE(std::fabs(radius - r0) < 1e-6 || std::fabs(radius - r1) < 1e-6) << radius;
                    // The point's x in the elevation, from its angle.
                    const double x = a.x + (std::atan2(p.y, p.x) - from) / turn * (b.x - a.x);
                    EXPECT_GE(x, low - 1e-9);
                    EXPECT_LE(x, high + 1e-9);
                    const double top = heightOn(corners[0], corners[1], x);
                    const double bottom = heightOn(corners[3], corners[2], x);
                    EXPECT_TRUE(std::fabs(p.z - top) < 1e-6 || std::fabs(p.z - bottom) < 1e-6)
                        << p.z << " at " << x << " between " << bottom << " and " << top;
                }
            }
            // The volume: the section times its run along the arc halfway
            // between the faces (the pieces' chords a little shorter, the
            // twisted top and bottom of a sloped piece cut into triangles
            // one way or the other).
            const double section = thick * (f1 - f0) * std::fabs(turn) * (r0 + r1) / 2.0;
            EXPECT_NEAR(enclosedVolume(model), section, section * 0.015);
        }
        EXPECT_GE(along, 4u);
        EXPECT_GE(sloped, 1u);
        EXPECT_GE(headers, 1u);
    }
}

namespace {

// The bottom plate of a framed quarter turn of 10 ft radius, 96 in high:
// the lowest member running along the wall.
frameBox* curvedWallBottomPlate(cadDetail* detail)
{
    frameBox* plate = nullptr;
    for (frameBox* member : membersOf(detail)) {
        if (std::fabs(member->getAxis().getDirection(STARTV).dx) > 0.02 &&
            (plate == nullptr || member->getAxis().getStart().y < plate->getAxis().getStart().y)) {
            plate = member;
        }
    }
    return plate;
}

// Edges drawn among the model's faces.
int32_t drawnEdgeCount(plan3D& model)
{
    int32_t drawn = 0;
    for (const std::unique_ptr<Face>& face : model.getFaces()) {
        for (int32_t e = 0; e < face->getVertexCount(); ++e) {
            drawn += face->isEdgeDrawn(e) ? 1 : 0;
        }
    }
    return drawn;
}

} // namespace

// A member along a curved wall ends where its corners in the wall stand: an
// end cut at an angle, or shifted on one face only, moves the corners of
// that end, and the faces run to each of them and still close the member
// facing out.
TEST_F(FramingFloor, AMemberAlongACurvedWallEndsAtItsCornersCutAtAnAngleOrShiftedOnOneFace)
{
    Wall* wall = addWall({0, 0}, {120, 0});
    wall->setReferenceLine(cirArc(Location2(0, 0), 120.0, 0.0, 1.5707963267948966, false));
    ASSERT_TRUE(wall->isCurved());
    cadDetail* detail = frameWallPart(*wall, spec());
    ASSERT_NE(detail, nullptr);
    frameBox* plate = curvedWallBottomPlate(detail);
    ASSERT_NE(plate, nullptr);
    struct Case {
        int16_t startCut;
        int16_t endCut;
        int16_t startShift;
        int16_t endShift;
    };
    // Cuts in minutes of arc, shifts in sixteenths.
    for (const Case c : {Case{1800, 0, 0, 0}, Case{0, -1200, 0, 0}, Case{0, 0, 24, 0}, Case{0, 0, 0, -40},
                         Case{900, 600, 16, 32}}) {
        SCOPED_TRACE(testing::Message() << c.startCut << " " << c.endCut << " " << c.startShift << " " << c.endShift);
        plate->setEndCutAngle(0, c.startCut);
        plate->setEndCutAngle(1, c.endCut);
        plate->setWallEndShift(0, c.startShift);
        plate->setWallEndShift(1, c.endShift);
        frameBox::WallFaceLines lines(*wall);
        std::array<Location3, frameBox::kMaxWallCorners> side0{};
        std::array<Location3, frameBox::kMaxWallCorners> side1{};
        frameBox::WallPlacement placement;
        ASSERT_EQ(plate->getWallCorners(lines, side0, side1, placement), 4);
        plan3D model(nullptr, nullptr);
        ASSERT_GT(plate->buildFaces(model), 0);
        // Every corner is a corner of the faces.
        for (const auto* corners : {&side0, &side1}) {
            for (size_t i = 0; i < 4; ++i) {
                double nearest = 1e300;
                for (const std::unique_ptr<Face>& face : model.getFaces()) {
                    for (const Location3& p : face->getVertices()) {
                        nearest = std::min(nearest, p.distanceTo((*corners)[i]));
                    }
                }
                EXPECT_LT(nearest, 1e-9) << "corner " << i;
            }
        }
        // The member's volume: on each face its outline's area taken round
        // that face's arc, the two averaged, times the depth across.
        const double r0 = std::hypot(side0[0].x, side0[0].y);
        const double r1 = std::hypot(side1[0].x, side1[0].y);
        auto areaOnFace = [&](int face) {
            std::vector<Location2> outline;
            plate->getOutline(outline, face);
            double area = 0.0;
            for (size_t i = 0; i < outline.size(); ++i) {
                const Location2& p = outline[i];
                const Location2& q = outline[(i + 1) % outline.size()];
                area += p.x * q.y - q.x * p.y;
            }
            return std::fabs(area) / 2.0 * (face == 0 ? r0 : r1) / 120.0;
        };
        const double volume = (areaOnFace(0) + areaOnFace(1)) / 2.0 * std::fabs(r1 - r0);
        EXPECT_NEAR(enclosedVolume(model), volume, volume * 0.015);
    }
}

// The edge pass shows a lumber plate along a curved wall by its outline
// only: the long edges and its ends, not the joints between its straight
// pieces; a steel plate's faces keep every edge between its pieces. Studs
// stay boxes with every edge drawn.
TEST_F(FramingFloor, ACurvedWallsLumberPlateShowsItsOutlineAndASteelOneEveryPiece)
{
    Wall* wall = addWall({0, 0}, {120, 0});
    wall->setReferenceLine(cirArc(Location2(0, 0), 120.0, 0.0, 1.5707963267948966, false));
    cadDetail* detail = frameWallPart(*wall, spec());
    ASSERT_NE(detail, nullptr);
    frameBox* plate = curvedWallBottomPlate(detail);
    ASSERT_NE(plate, nullptr);
    const double run = std::fabs(plate->getAxis().getEndPoint(ENDV).x - plate->getAxis().getStart().x);
    const int pieces = frameBox::curvedWallSegmentCount(run, 120.0);
    ASSERT_GT(pieces, 3);
    struct Case {
        int16_t type;
        int32_t drawn;
    };
    // Lumber: on each of the four long sides the two long edges of every
    // piece and the edge at each end, and the four edges of each end.
    // Steel: every piece's four edges on each side, the ends the same.
    for (const Case c : {Case{0, 8 * pieces + 16}, Case{6, 16 * pieces + 8}, Case{5, 16 * pieces + 8},
                         Case{7, 16 * pieces + 8}, Case{4, 8 * pieces + 16}}) {
        SCOPED_TRACE(c.type);
        plate->setMemberType(c.type);
        plan3D model(nullptr, nullptr);
        ASSERT_EQ(plate->buildFaces(model), 8 * pieces + 2);
        EXPECT_EQ(drawnEdgeCount(model), c.drawn);
        // The lumber plate's pieces are neighbours along their joints (the
        // views shade it smooth), the steel plate's are not.
        const auto linked = std::count_if(model.getFaces().begin(), model.getFaces().end(),
                                          [](const auto& face) { return face->getFlag(Face::kNeighboursValid) != 0; });
        EXPECT_EQ(linked > 0, c.drawn == 8 * pieces + 16);
    }
    // A stud stays a box with all its twelve edges drawn on both faces
    // beside each, lumber or steel.
    frameBox* stud = nullptr;
    for (frameBox* member : membersOf(detail)) {
        if (std::fabs(member->getAxis().getDirection(STARTV).dx) <= 0.02) {
            stud = member;
            break;
        }
    }
    ASSERT_NE(stud, nullptr);
    for (const int16_t type : {int16_t(0), int16_t(6)}) {
        stud->setMemberType(type);
        plan3D model(nullptr, nullptr);
        ASSERT_EQ(stud->buildFaces(model), 6);
        EXPECT_EQ(drawnEdgeCount(model), 24) << type;
    }
}

namespace {

// The area of a member type's section of that width and depth.
double sectionArea(int16_t type, double width, double depth)
{
    std::vector<Location2> points;
    FrameProfile::forMemberType(type).outline(points, width, depth);
    double twice = 0.0;
    for (size_t i = 0; i < points.size(); ++i) {
        const Location2& p = points[i];
        const Location2& q = points[(i + 1) % points.size()];
        twice += p.x * q.y - q.x * p.y;
    }
    return std::fabs(twice) / 2.0;
}

size_t sectionCorners(int16_t type)
{
    std::vector<Location2> points;
    FrameProfile::forMemberType(type).outline(points, 1.625, 3.5);
    return points.size();
}

} // namespace

// A wall framed with steel C or U channels shows each member as its section's
// solid between the wall's two faces: a side for each edge of the section
// and the two ends, filed as wall framing, every edge drawn (all fold at a
// right angle), holding the section's area times the member's length, with
// the elevation drawn either way. A second build meshes the same solid.
TEST_F(FramingFloor, AWallFramedWithSteelChannelsShowsEachMemberAsItsSectionsSolid)
{
    for (const int16_t type : {frameBox::kCChannel, frameBox::kUChannel}) {
        for (const bool mirrored : {false, true}) {
            SCOPED_TRACE(testing::Message() << type << " " << mirrored);
            deleteFloorCadDetails(document);
            spec().memberType = type;
            spec().options = static_cast<uint16_t>(mirrored ? spec().options | wallFrameSpec::kMirrorElevation
                                                            : spec().options & ~wallFrameSpec::kMirrorElevation);
            const double y = 500.0 * mirrored + 40.0 * type;
            Wall* wall = addWall({0, y}, {120, y});
            addOpening<nwindow>(*wall, 60.0, 30.0, 56 * 16, 80 * 16);
            cadDetail* detail = frameWallPart(*wall, spec());
            ASSERT_NE(detail, nullptr);
            const double f0 = wall->getLayerLineOffset(0, 0, 0);
            const double f1 = wall->getLayerLineOffset(1, 0, 0);
            const auto corners = static_cast<int32_t>(sectionCorners(type));
            size_t members = 0;
            size_t across = 0;
            for (frameBox* member : membersOf(detail)) {
                if (member->getMemberType() != type) {
                    continue;
                }
                ++members;
                plan3D model(nullptr, nullptr);
                ASSERT_EQ(member->buildFaces(model), corners + 2);
                EXPECT_EQ(drawnEdgeCount(model), 6 * corners);
                double lowY = 1e300;
                double highY = -1e300;
                for (const std::unique_ptr<Face>& face : model.getFaces()) {
                    EXPECT_EQ(face->mKind, 98u);
                    for (const Location3& p : face->getVertices()) {
                        lowY = std::min(lowY, p.y);
                        highY = std::max(highY, p.y);
                        EXPECT_GE(p.x, -1e-9);
                        EXPECT_LE(p.x, 120.0 + 1e-9);
                    }
                }
                // Across the wall between the faces the member is placed on
                // (most on the main layer's faces); a C section's outer
                // faces lie one sheet inside them. A member turned about its
                // length (a flat sill) stays within its turned corners.
                frameBox::WallPlacement placed;
                ASSERT_EQ(member->getWallPlacement(placed), 1);
                if (member->getRotation() == 0.0) {
                    const double inset = type == frameBox::kCChannel ? FrameProfile::sheetThickness() : 0.0;
                    EXPECT_NEAR(lowY, y - std::max(placed.face0, placed.face1) + inset, 1e-9);
                    EXPECT_NEAR(highY, y - std::min(placed.face0, placed.face1) - inset, 1e-9);
                } else {
                    frameBox::WallFaceLines lines(*wall);
                    std::array<Location3, frameBox::kMaxWallCorners> side0{};
                    std::array<Location3, frameBox::kMaxWallCorners> side1{};
                    ASSERT_EQ(member->getWallCorners(lines, side0, side1, placed), 4);
                    double cornerLow = 1e300;
                    double cornerHigh = -1e300;
                    for (const auto* corners : {&side0, &side1}) {
                        for (size_t i = 0; i < 4; ++i) {
                            cornerLow = std::min(cornerLow, (*corners)[i].y);
                            cornerHigh = std::max(cornerHigh, (*corners)[i].y);
                        }
                    }
                    EXPECT_GE(lowY, cornerLow - 1e-9);
                    EXPECT_LE(highY, cornerHigh + 1e-9);
                }
                across += std::fabs(placed.face1 - placed.face0) == std::fabs(f1 - f0) ? 1 : 0;
                const double volume = sectionArea(type, member->getWidth(), std::fabs(placed.face1 - placed.face0)) *
                                      member->getAxis().getLength();
                EXPECT_NEAR(enclosedVolume(model), volume, volume * 0.02);
                const TopoDS_Shape* kept = member->getCachedSolid();
                ASSERT_NE(kept, nullptr);
                plan3D again(nullptr, nullptr);
                EXPECT_EQ(member->buildFaces(again), corners + 2);
                EXPECT_EQ(member->getCachedSolid(), kept);
            }
            EXPECT_GT(members, 5u);
            EXPECT_GT(across, 5u) << "most members reach across the main layer";
        }
    }
}

// A steel channel's kept solid goes when its wall moves and is updated, and
// the next build stands where the wall now is; a member narrower than
// single-precision epsilon has no solid and no faces.
TEST_F(FramingFloor, AWallsSteelChannelIsBuiltAgainWhereItsWallMovedAndANarrowOneHasNoFaces)
{
    spec().memberType = frameBox::kCChannel;
    Wall* wall = addWall({0, 0}, {120, 0});
    cadDetail* detail = frameWallPart(*wall, spec());
    ASSERT_NE(detail, nullptr);
    std::vector<frameBox*> members = membersOf(detail);
    ASSERT_GT(members.size(), 5u);
    frameBox* stud = members.front();
    auto lowestY = [](plan3D& model) {
        double low = 1e300;
        for (const std::unique_ptr<Face>& face : model.getFaces()) {
            for (const Location3& p : face->getVertices()) {
                low = std::min(low, p.y);
            }
        }
        return low;
    };
    plan3D before(nullptr, nullptr);
    ASSERT_GT(stud->buildFaces(before), 0);
    ASSERT_NE(stud->getCachedSolid(), nullptr);
    wall->move(Location3(0.0, 10.0, 0.0));
    wall->update(Wall::kUpdateInPlan);
    EXPECT_EQ(stud->getCachedSolid(), nullptr);
    plan3D after(nullptr, nullptr);
    ASSERT_GT(stud->buildFaces(after), 0);
    EXPECT_NEAR(lowestY(after), lowestY(before) + 10.0, 1e-9);

    for (const double width : {0.0, 1.0 / 16777216.0, -1.0}) {
        stud->setWidth(width);
        stud->update();
        plan3D model(nullptr, nullptr);
        EXPECT_EQ(stud->buildFaces(model), 0) << width;
        EXPECT_TRUE(model.getFaces().empty());
        EXPECT_EQ(stud->getCachedSolid(), nullptr);
    }
}

// Some 10^11 in out, a turned wall's steel studs lie off the planes of their
// side faces by more than the kernel's tolerance and the kernel makes no
// solid of them: they get no faces and keep no solid, the wall's other
// members are built, and so is the same wall's steel near the origin.
TEST_F(FramingFloor, AWallsSteelChannelTheKernelRefusesHasNoFacesAndTheRestAreBuilt)
{
    for (const double far : {1e11, 1e12, 0.0}) {
        SCOPED_TRACE(far);
        deleteFloorCadDetails(document);
        spec().memberType = frameBox::kCChannel;
        Wall* wall = addWall({far + 0.3, far * 0.7 + 0.1}, {far + 96.3, far * 0.7 + 72.1});
        cadDetail* detail = frameWallPart(*wall, spec());
        ASSERT_NE(detail, nullptr);
        size_t channels = 0;
        for (frameBox* member : membersOf(detail)) {
            plan3D model(nullptr, nullptr);
            int32_t built = -1;
            EXPECT_NO_THROW(built = member->buildFaces(model));
            if (member->getMemberType() != frameBox::kCChannel) {
                EXPECT_GT(built, 0);
                continue;
            }
            ++channels;
            EXPECT_EQ(built > 0, far == 0.0);
            EXPECT_EQ(member->getCachedSolid() != nullptr, far == 0.0);
            EXPECT_EQ(model.getFaces().empty(), far != 0.0);
        }
        EXPECT_GT(channels, 5u);
    }
}

// A framed wall moved across and updated takes the plan symbols of its
// framing along.
TEST_F(FramingFloor, TheFramingSymbolsOfAWallFollowItWhenItIsMovedAndUpdated)
{
    Wall* wall = addWall({0, 0}, {120, 0});
    cadDetail* detail = frameWallPart(*wall, spec());
    ASSERT_NE(detail, nullptr);
    refreshWallFramingSymbols(*wall);
    std::map<const frameBox*, Location2> before;
    for (const frameBox* member : membersOf(detail)) {
        if (const CrossBox* symbol = member->getCrossSection()) {
            before[member] = symbol->getAxis().getStart();
        }
    }
    ASSERT_GT(before.size(), 5u);
    wall->move(Location3(0.0, 10.0, 0.0));
    wall->update(Wall::kUpdateInPlan);
    for (const auto& [member, start] : before) {
        const CrossBox* symbol = member->getCrossSection();
        ASSERT_NE(symbol, nullptr);
        EXPECT_NEAR(symbol->getAxis().getStart().x, start.x, 1e-9);
        EXPECT_NEAR(symbol->getAxis().getStart().y, start.y + 10.0, 1e-9);
    }
}

// A member of a mulled unit, and a member of a unit inside a unit, takes
// the gaps of the outermost unit, not its own.
TEST_F(FramingFloor, AMulledMembersRoughOpeningGapsAreThoseOfItsOutermostUnit)
{
    Wall* wall = addWall({0, 0}, {120, 0});
    auto* outer = addOpening<mullOpening>(*wall, 60.0, 60.0, 16 * 16, 80 * 16);
    outer->setRoughOpeningGaps(6, 10, 4);
    auto inner = std::make_unique<mullOpening>(&document);
    inner->setRoughOpeningGaps(2, 2, 2);
    opening* held = outer->addPart(std::move(inner));
    ASSERT_NE(held, nullptr);
    auto* innerUnit = dynamic_cast<mullOpening*>(held);
    ASSERT_NE(innerUnit, nullptr);
    auto member = std::make_unique<nwindow>(&document);
    member->setRoughOpeningGaps(1, 1, 1);
    opening* window = innerUnit->addPart(std::move(member));
    ASSERT_NE(window, nullptr);
    for (const opening* asked : std::vector<const opening*>{outer, held, window}) {
        int32_t sides = -1;
        int32_t top = -1;
        int32_t bottom = -1;
        asked->getRoughOpeningGaps(5, true, sides, top, bottom);
        EXPECT_EQ(sides, 12);
        EXPECT_EQ(top, 10);
        EXPECT_EQ(bottom, 4);
    }
}

TEST_F(FramingFloor, AHeaderComesFromTheTableWithRoomAboveItElseFillsTheRoomAndTrimmersFollowTheWidth)
{
    Wall* wall = addWall({0, 0}, {400, 0}, 96.0);
    auto* window = addOpening<nwindow>(*wall, 200.0, 30.0, 40 * 16, 76 * 16);
    struct Case {
        double width;
        double head;
        int32_t header;
        int32_t trimmers;
    };
    const std::vector<Case> cases = {
        {30.0, 76.0, 88, 24},   // 17 in left under the plates: 5 1/2 in from the table
        {30.0, 86.0, 112, 24},  // 7 in left: a 7 in header fills it
        {30.0, 80.9375, 193, 24}, // exactly the table's minimum: still filled
        {20.0, 76.0, 56, 24},   // narrower than 22 in
        {96.0, 76.0, 184, 24},  // the last limit
        {100.0, 76.0, 184, 48}, // two trimmers a side
        {200.0, 76.0, 184, 72}, // three
        {30.0, 95.0, 0, 24},    // no room at all: no header
    };
    for (const Case& c : cases) {
        OpeningFramingRecord record = recordOver(window, 200.0 - c.width / 2.0, 200.0 + c.width / 2.0, c.head);
        computeOpeningFraming(record, *wall, spec(), OpeningFramingContext());
        EXPECT_EQ(record.headerAllowance, c.header) << c.width << " " << c.head;
        EXPECT_EQ(record.sideAllowance, c.trimmers) << c.width;
        EXPECT_EQ(record.sillThickness, 24) << "one sill as thick as a stud";
        EXPECT_TRUE(record.levelTop);
    }
    // A door on the floor has no sill; a sloped head is not level.
    OpeningFramingRecord onFloor = recordOver(window, 185.0, 215.0, 76.0, OpeningOutlineRecord::kOnFloor);
    onFloor.headY[1] += 2;
    computeOpeningFraming(onFloor, *wall, spec(), OpeningFramingContext());
    EXPECT_EQ(onFloor.sillThickness, 0);
    EXPECT_FALSE(onFloor.levelTop);
    // With two sills of 2 in.
    spec().sillCount = 2;
    spec().sillThickness = 32;
    OpeningFramingRecord twoSills = recordOver(window, 185.0, 215.0, 76.0);
    computeOpeningFraming(twoSills, *wall, spec(), OpeningFramingContext());
    EXPECT_EQ(twoSills.sillThickness, 64);
}

TEST_F(FramingFloor, AnOpeningReachingIntoATallerWallAboveTakesItsHeaderFromTheTable)
{
    document.setFloorPlan(2, std::make_unique<plan>(&document));
    plan* upper = document.getFloorPlan(2);
    Wall* wall = addWall({0, 0}, {400, 0}, 96.0);
    auto* window = addOpening<nwindow>(*wall, 200.0, 30.0, 40 * 16, 99 * 16);
    OpeningFramingRecord alone = recordOver(window, 185.0, 215.0, 99.0);
    computeOpeningFraming(alone, *wall, spec(), OpeningFramingContext());
    EXPECT_EQ(alone.headerAllowance, 0) << "3 in into the top and nothing above";
    for (const double aboveHeight : {90.0, 120.0}) {
        Wall* above = addWall({0, 0}, {400, 0}, aboveHeight, 3.5, upper);
        OpeningFramingRecord record = recordOver(window, 185.0, 215.0, 99.0);
        computeOpeningFraming(record, *wall, spec(), OpeningFramingContext());
        EXPECT_EQ(record.headerAllowance, aboveHeight > 99.0 ? 88 : 0) << aboveHeight;
        above->deleteFromPlan();
    }
}

TEST_F(FramingFloor, InABumpOutSideWallWithoutRoomForATrimmerAFillerStandsInOrNoneDoes)
{
    Wall* wall = addWall({0, 0}, {120, 0}, 96.0);
    auto* window = addOpening<nwindow>(*wall, 60.0, 30.0, 40 * 16, 76 * 16);
    struct Case {
        double room; // framing beyond each side of the rough opening
        int32_t trimmers;
        uint16_t flag;
    };
    // A stud is 1 1/2 in, the filler 3/4 in.
    const std::vector<Case> cases = {
        {5.0, 24, 0},                                 // room for one trimmer and a stud
        {2.5, 12, OpeningOutlineRecord::kThinJack},   // only for the filler
        {1.75, 0, OpeningOutlineRecord::kNoJacks},    // not even for that
    };
    for (const Case& c : cases) {
        OpeningFramingRecord record = recordOver(window, 45.0, 75.0, 76.0);
        OpeningFramingContext context;
        context.bumpOutSide = true;
        context.topIntercept = 96.0 * 16;
        context.framingStart = static_cast<int32_t>((45.0 - c.room) * 16);
        context.framingEnd = static_cast<int32_t>((75.0 + c.room) * 16);
        computeOpeningFraming(record, *wall, spec(), context);
        EXPECT_EQ(record.sideAllowance, c.trimmers) << c.room;
        EXPECT_EQ(record.flags() & (OpeningOutlineRecord::kThinJack | OpeningOutlineRecord::kNoJacks), c.flag)
            << c.room;
        EXPECT_EQ(record.headerAllowance, 88) << "the side wall's own top";
    }
}

TEST_F(FramingFloor, TheHeaderLabelTellsThePliesAndTheRoughWidthWithTheTrimmersAndAFramedWallBuildsThatHeader)
{
    Wall* wall = addWall({0, 0}, {120, 0}, 96.0);
    auto* window = addOpening<nwindow>(*wall, 60.0, 30.0, 40 * 16, 76 * 16);
    window->setRoughOpeningGaps(8, 0, 0);
    int32_t depth = -1;
    int32_t roughWidth = -1;
    int32_t ply = -1;
    EXPECT_EQ(window->getHeaderLabelInfo(depth, roughWidth, ply, nullptr, 5), 2);
    EXPECT_EQ(depth, 88);
    EXPECT_EQ(roughWidth, 30 * 16 + 16 + 2 * 24) << "the side gaps and a trimmer each side";
    EXPECT_EQ(ply, 24);
    spec().headerPlyCount = 3;
    spec().headerPlyThickness = 12;
    EXPECT_EQ(window->getHeaderLabelInfo(depth, roughWidth, ply, &spec(), 5), 3);
    EXPECT_EQ(ply, 12);
    nwindow loose(&document);
    EXPECT_EQ(loose.getHeaderLabelInfo(depth, roughWidth, ply, &spec(), 5), 0) << "no wall";

    // The framing builds the header the label tells.
    spec().headerPlyCount = 2;
    spec().headerPlyThickness = 24;
    const auto members = membersOf(frameWallPart(*wall, spec()));
    const auto headers = where(members, [](const frameBox& m) { return m.getKind(frameBox::Kind::isHeader); });
    ASSERT_FALSE(headers.empty());
    for (const frameBox* header : headers) {
        EXPECT_NEAR(header->getWidth(), 5.5, 1e-9);
    }
}

TEST_F(FramingFloor, AMembersOwnerWallIsTheWallOfItsDetailAndACurvedWallsMembersMeshByItsArcStep)
{
    Wall* straight = addWall({0, 0}, {120, 0});
    Wall* curved = addWall({0, 200}, {120, 200});
    curved->setReferenceLine(cirArc(Location2(0, 200), 120.0, 0.0, 1.0, false));
    ASSERT_TRUE(curved->isCurved());
    document.getIDManager().commitNewIDs();
    for (Wall* wall : {straight, curved}) {
        const auto members = membersOf(frameWallPart(*wall, spec()));
        ASSERT_FALSE(members.empty());
        for (const frameBox* member : members) {
            EXPECT_EQ(member->getOwnerWall(), wall);
            EXPECT_EQ(member->getMeshAngle(), wall == curved ? curved->getArcStep() : 0.1308996938995747);
        }
    }
    frameBox loose;
    EXPECT_EQ(loose.getOwnerWall(), nullptr);
    EXPECT_EQ(loose.getMeshAngle(), 0.1308996938995747);
}

TEST_F(FramingFloor, TheNthBayOrBowWindowOfAWallCountsOnlyThoseInItsOpeningOrder)
{
    Wall* wall = addWall({0, 0}, {240, 0});
    addOpening<door>(*wall, 30.0, 32.0, 0, 80 * 16);
    bayWindow bay(&document);
    bowWindow bow(&document);
    std::vector<lobject*>& list = wall->getOpeningList();
    list.push_back(&bay);
    addOpening<nwindow>(*wall, 120.0, 30.0, 40 * 16, 80 * 16);
    list.push_back(&bow);
    EXPECT_EQ(wall->getNthBayOrBowWindow(1), &bay);
    EXPECT_EQ(wall->getNthBayOrBowWindow(2), &bow);
    EXPECT_EQ(wall->getNthBayOrBowWindow(3), nullptr);
    EXPECT_EQ(wall->getNthBayOrBowWindow(0), nullptr);
    std::erase(list, static_cast<lobject*>(&bay));
    std::erase(list, static_cast<lobject*>(&bow));
}


TEST_F(FramingJunctions, EveryCornerOfARectangleGetsItsCornerStudsOnTheInsideFaceWhicheverWayItsWallsRun)
{
    // A floor and a ceiling over the square: one level at every corner.
    addPlatform(2, 0.0, 16);
    addPlatform(3, 96.0 + 12.0, 192);
    for (const bool clockwise : {false, true}) {
        // The two squares apart, so that their corners are their own.
        const double at = clockwise ? 150.0 : 0.0;
        std::vector<Location2> corners{{at, at}, {at + 120, at}, {at + 120, at + 120}, {at, at + 120}};
        if (clockwise) {
            std::reverse(corners.begin(), corners.end());
        }
        std::vector<WallVertexPtr> vertices;
        for (const Location2& p : corners) {
            vertices.push_back(vertexAt(p));
        }
        std::vector<Wall*> walls;
        for (size_t i = 0; i < 4; ++i) {
            walls.push_back(joinWall(vertices[i], vertices[(i + 1) % 4], 96.0, 6.0));
        }
        FloorWallIntersections junctions = search();
        // The inside of the square is on the left of every wall walked
        // anticlockwise, on the right walked clockwise.
        const bool insideFace = clockwise;
        size_t butting = 0;
        for (Wall* wall : walls) {
            WallFramingInfo info;
            bool framed = false;
            wall->buildFraming(spec(), info, junctions, framed);
            std::vector<double> inside;
            for (const frameBox* m : membersOf(floor->getLinkedCadDetail(*wall))) {
                if (has(*m, insideFace ? FramingRole::onSecondFace : FramingRole::onFirstFace)) {
                    inside.push_back(std::round(info.alongX(xOf(*m)) * 1000.0) / 1000.0);
                }
            }
            std::sort(inside.begin(), inside.end());
            const bool runsThrough = levelReach(*junctions.recordOf(*wall, 0), 5) < 0.0;
            if (runsThrough) {
                // The wall running through the corner gets none.
                EXPECT_EQ(inside, std::vector<double>{}) << clockwise;
                continue;
            }
            ++butting;
            // One stud at each end: the other wall's half core plus a stud
            // width beyond the plate's reach of half the other core.
            EXPECT_EQ(inside, (std::vector<double>{7.5, 112.5})) << clockwise;
        }
        EXPECT_EQ(butting, 2u) << clockwise;
    }
}

// The end edge of a wall's outline against hand-made junction records at
// the wall's end (reaches from the junction along the wall; negative: on
// past the end): one piece per level at the level's join, level edges
// between pieces that stand apart, merged pieces where levels join alike.
TEST_F(FramingJunctions, AnEndEdgeTakesOneVerticalPiecePerLevelOfItsJunctionAtThatLevelsJoin)
{
    WallVertexPtr corner = vertexAt({120, 0});
    Wall* wall = joinWall(vertexAt({0, 0}), corner, 204.0);
    joinWall(corner, vertexAt({120, 120}), 204.0);
    FloorWallIntersections junctions = search();
    WallIntersection* record = junctions.recordOf(*wall, 1);
    ASSERT_NE(record, nullptr);
    const WallIntersection made = *record;
    // A floor at 0, the next floor at 108 (12 thick), a ceiling at 216.
    std::vector<std::unique_ptr<platForm>> platforms;
    for (const auto& [elevation, steps] : {std::pair<double, int16_t>{0.0, 16}, {108.0, 192}, {216.0, 192}}) {
        platforms.push_back(std::make_unique<platForm>());
        platforms.back()->setElevation(elevation);
        platforms.back()->setThicknessSteps(steps);
    }
    struct Case {
        const char* what;
        int platformCount;
        bool anyTop;
        double reach0;  // both sides of level 0
        double reach1;
        int16_t adjust0;
        double endBottomX;  // where the end edge leaves the bottom (slanted when not 120)
        std::vector<Location2> expected;  // the loop's points from the top's start
    };
    const double x0 = 120.0 + 3.0001;
    const double x1 = 120.0 - 2.0001;
    const std::vector<Case> cases{
        {"slanted end edge", 3, false, -3.0, 2.0, 0, 110.0, {{0, 204}, {120, 204}, {110, 0}, {0, 0}}},
        {"one platform, a top above", 1, false, -3.0, 2.0, 0, 120.0, {{0, 204}, {120, 204}, {120, 0}, {0, 0}}},
        {"one platform, open top", 1, true, -3.0, 2.0, 0, 120.0, {{0, 204}, {x0, 204}, {x0, 0}, {0, 0}}},
        {"two levels alike", 3, false, -3.0, -3.0, 0, 120.0, {{0, 204}, {x0, 204}, {x0, 0}, {0, 0}}},
        {"two levels apart", 3, false, -3.0, 2.0, 0, 120.0, {{0, 204}, {x1, 204}, {x1, 96}, {x0, 96}, {x0, 0}, {0, 0}}},
        {"one level of two platforms", 2, false, 2.0, 0.0, 16, 120.0, {{0, 204}, {x1, 204}, {x1, 0}, {0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        *record = made;
        for (int i = 0; i < c.platformCount; ++i) {
            record->platforms[static_cast<size_t>(i)] = platforms[static_cast<size_t>(i)].get();
        }
        if (c.anyTop) {
            record->flags |= WallIntersection::kAnyTop;
        }
        record->flags |= WallIntersection::kEqualReaches;
        record->levelActive = {1, 1, 0};
        record->reach[0] = {c.reach0, c.reach0};
        record->reach[1] = {c.reach1, c.reach1};
        record->levelAdjust = {c.adjust0, 0, 0};
        FramingLoop loop = loopThrough({{{0, 204}, FramingEdge::kNotchEdge},
                                        {{120, 204}, FramingEdge::kSecondStep},
                                        {{c.endBottomX, 0}, 0},
                                        {{0, 0}, FramingEdge::kFirstStep}});
        splitEndEdgesAtLevels(*wall, loop, junctions);
        ASSERT_EQ(loop.size(), c.expected.size());
        for (size_t i = 0; i < loop.size(); ++i) {
            EXPECT_NEAR(loop[i].a.x, c.expected[i].x, 1e-9) << i;
            EXPECT_NEAR(loop[i].a.y, c.expected[i].y, 1e-9) << i;
            EXPECT_EQ(loop[i].b.x, loop[(i + 1) % loop.size()].a.x) << "closed at " << i;
            EXPECT_EQ(loop[i].b.y, loop[(i + 1) % loop.size()].a.y) << "closed at " << i;
        }
        // Every new edge is a copy of the end edge; a level whose two side
        // reaches differ hands its half difference to its piece, with the
        // mark of reaches made equal.
        for (size_t i = 1; i + 2 < loop.size(); ++i) {
            EXPECT_TRUE(loop[i].has(FramingEdge::kSecondStep)) << i;
            EXPECT_EQ(loop[i].endOffset, c.adjust0 != 0 ? 1.0 : 0.0);
            EXPECT_EQ(loop[i].has(FramingEdge::kBaySideWall), c.adjust0 != 0);
        }
    }
    *record = made;
}

// On one floor between a floor and a ceiling, the wall running through a
// square corner frames on to the other wall's far face and the butting wall
// from its near face; without platforms at the corner the ends stay at the
// wall lines' ends.
TEST_F(FramingJunctions, AtASquareCornerTheOutlinesEndAtTheFacesOfTheOtherWallAsTheJoinsSay)
{
    spec().options |= wallFrameSpec::kTurnCornerDirections;
    for (const bool withPlatforms : {false, true}) {
        SCOPED_TRACE(withPlatforms);
        const auto [through, butting] = squareCorner(withPlatforms);
        FloorWallIntersections junctions = search();
        std::vector<std::pair<double, double>> ends;
        for (Wall* w : {through, butting}) {
            WallFramingInfo info;
            info.junctions = &junctions;
            const FramingLoop outline = buildFramingOutline(*w, 0, info);
            double start = 0.0;
            double end = 0.0;
            for (const FramingEdge& edge : outline) {
                if (edge.has(FramingEdge::kFirstStep)) {
                    start = info.alongX(edge.a.x);
                }
                if (edge.has(FramingEdge::kSecondStep)) {
                    end = info.alongX(edge.a.x);
                }
            }
            ends.emplace_back(std::round(start * 1000.0) / 1000.0, std::round(end * 1000.0) / 1000.0);
        }
        if (withPlatforms) {
            EXPECT_EQ(ends, (std::vector<std::pair<double, double>>{{0.0, 121.75}, {1.75, 120.0}}));
        } else {
            EXPECT_EQ(ends, (std::vector<std::pair<double, double>>{{0.0, 120.0}, {0.0, 120.0}}));
        }
    }
}

// Four 6-in walls round a room whose floor and ceiling reach the walls'
// outer faces, the bottom wall running on 24 in past the corner, so that the
// side wall now ends against its side at a T whose far half lies outside the
// room (it shares no level with the side wall). The passing wall runs
// through the T: the side wall's bottom plate and lower top plate stop at
// its near face, its cap plate runs on to its far face into the gap the
// passing wall's cap plate leaves over the side wall's core. Each plate row
// fills the T's quadrant once.
TEST_F(FramingJunctions, AtATWhoseFarHalfLiesBeyondTheRoomTheWallEndingThereStopsAtThePassingWallsNearFace)
{
    const std::vector<Location2> room{{-3, -3}, {-3, 123}, {123, 123}, {123, -3}};
    addPlatform(2, 0.0, 16, room);
    addPlatform(3, 96.0 + 12.0, 192, room);
    WallVertexPtr a = vertexAt({0, 0});
    WallVertexPtr c = vertexAt({120, 120});
    WallVertexPtr d = vertexAt({0, 120});
    Wall* passing = joinWall(a, vertexAt({144, 0}), 96.0, 6.0);
    WallVertexPtr mid = splitAt(*passing, {120, 0});
    Wall* side = joinWall(mid, c, 96.0, 6.0);
    joinWall(c, d, 96.0, 6.0);
    joinWall(d, a, 96.0, 6.0);
    FloorWallIntersections junctions = search();
    EXPECT_NEAR(levelReach(*junctions.recordOf(*side, 0), 5), 3.0001, 1e-9) << "the side wall runs through the T";

    // Each wall's plate rows by height: their spans along the wall.
    std::vector<std::map<long, std::vector<std::pair<double, double>>>> rows;
    for (Wall* w : {passing, side}) {
        WallFramingInfo info;
        bool framed = false;
        w->buildFraming(spec(), info, junctions, framed);
        ASSERT_TRUE(framed);
        auto& byHeight = rows.emplace_back();
        for (const frameBox* m : membersOf(floor->getLinkedCadDetail(*w))) {
            if (isVertical(*m)) {
                continue;
            }
            const double x0 = info.alongX(m->getAxis().getStart().x);
            const double x1 = info.alongX(m->getAxis().getEndPoint(ENDV).x);
            byHeight[std::lround(m->getAxis().getStart().y * 8.0)].emplace_back(std::min(x0, x1), std::max(x0, x1));
        }
        for (auto& [height, spans] : byHeight) {
            std::sort(spans.begin(), spans.end());
        }
    }
    using Spans = std::vector<std::pair<double, double>>;
    const long bottomRow = std::lround(0.75 * 8.0);
    const long topRow = std::lround(93.75 * 8.0);
    const long capRow = std::lround(95.25 * 8.0);
    for (const auto& byHeight : rows) {
        ASSERT_EQ(byHeight.size(), 3u);
        ASSERT_TRUE(byHeight.count(bottomRow) && byHeight.count(topRow) && byHeight.count(capRow));
    }
    // The passing wall: from the near face of the wall at its start on
    // through the T to its free end, the cap plate open over 117..123.
    for (const long row : {bottomRow, topRow}) {
        ASSERT_EQ(rows[0].at(row).size(), 1u) << row / 8.0;
        EXPECT_NEAR(rows[0].at(row)[0].first, 3.0001, 1e-6) << row / 8.0;
        EXPECT_NEAR(rows[0].at(row)[0].second, 144.0, 1e-6) << row / 8.0;
    }
    const Spans& passingCap = rows[0].at(capRow);
    ASSERT_EQ(passingCap.size(), 2u);
    EXPECT_NEAR(passingCap[0].first, 3.0, 1e-6);
    EXPECT_NEAR(passingCap[0].second, 117.0, 1e-6);
    EXPECT_NEAR(passingCap[1].first, 123.0, 1e-6);
    EXPECT_NEAR(passingCap[1].second, 144.0, 1e-6);
    // The side wall: its lower rows from the passing wall's near face, its
    // cap plate from the far face, across the passing wall; each to the far
    // face of the wall at its other end, which it runs through.
    for (const long row : {bottomRow, topRow}) {
        ASSERT_EQ(rows[1].at(row).size(), 1u) << row / 8.0;
        EXPECT_NEAR(rows[1].at(row)[0].first, 3.0001, 1e-6) << row / 8.0;
        EXPECT_NEAR(rows[1].at(row)[0].second, 123.0001, 1e-6) << row / 8.0;
    }
    ASSERT_EQ(rows[1].at(capRow).size(), 1u);
    EXPECT_NEAR(rows[1].at(capRow)[0].first, -3.0, 1e-6) << "the cap plate laps over the passing wall";
    EXPECT_NEAR(rows[1].at(capRow)[0].second, 123.0, 1e-6);
}

namespace {

// One framed 10 ft wall with a window, made alike each time: its wall line
// optionally an object of the document, its first upright member optionally
// with an outline of its own.
struct SymbolIdScene {
    SymbolIdScene(bool lineInDocument, bool ownOutline)
    {
        document.setGenInfo(std::make_unique<genPlanInfo>(&document));
        document.getGenInfo()->ensureWallFrameSpec();
        document.setFloorPlan(1, std::make_unique<plan>(&document));
        plan* floor = document.getFloorPlan(1);
        wall = new Wall();
        wall->initFromLine(pvector(Location2(0, 0), Location2(120, 0)), {}, {}, 3.5, floor, 8);
        wall->setDocument(document);
        if (lineInDocument) {
            Line line(wall->getRefLine());
            line.setDocument(document);
            wall->setReferenceLine(line);
        }
        setLevelWallHeights(*wall, 120.0, 96.0);
        auto* window = new nwindow(&document);
        window->setPositionAlong(60.0);
        window->setWidth(30.0);
        window->setBottomHeight(36 * 16);
        window->setTopHeight(72 * 16);
        wall->addOpening(window, Wall::kAddQuiet, false);
        detail = frameWallPart(*wall, *document.getGenInfo()->getWallFrameSpec());
        if (ownOutline && detail != nullptr) {
            for (frameBox* member : framingMembersOf(detail->getPicture())) {
                if (isVertical(*member)) {
                    member->setCustomOutline(polyLineS2());
                    // The outline joins the document with the member's parts.
                    member->setDocument(document);
                    break;
                }
            }
        }
    }
    ~SymbolIdScene() { deleteFloorCadDetails(document); }

    Document document;
    Wall* wall = nullptr;
    cadDetail* detail = nullptr;
};

} // namespace

// The plan symbols of a wall's framing leave the document's ids as a copy
// of each member placed and two copies of the wall line for its faces
// leave them: the cross boxes, and whatever takes an id after them, get the
// numbers plans have always been saved with. A wall line of the document
// takes an id with each copy; a member with an outline of its own copies it
// with an id of its own.
TEST(FramingSymbolIds, PlanSymbolsLeaveTheIdsThatCopiesOfEachMemberAndOfTwoWallLinesWould)
{
    for (const bool lineInDocument : {false, true}) {
        for (const bool ownOutline : {false, true}) {
            SCOPED_TRACE(std::string(lineInDocument ? "line in the document" : "line apart") +
                         (ownOutline ? ", an outline of its own" : ""));
            SymbolIdScene made(lineInDocument, ownOutline);
            SymbolIdScene copied(lineInDocument, ownOutline);
            ASSERT_NE(made.detail, nullptr);
            ASSERT_NE(copied.detail, nullptr);
            ASSERT_EQ(copied.wall->getRefLine().hasManager(), lineInDocument);
            refreshWallFramingSymbols(*made.wall);
            const std::vector<frameBox*> madeMembers = membersOf(made.detail);
            const std::vector<frameBox*> copiedMembers = membersOf(copied.detail);
            ASSERT_EQ(madeMembers.size(), copiedMembers.size());
            size_t symbols = 0;
            for (size_t i = 0; i < copiedMembers.size(); ++i) {
                frameBox& member = *copiedMembers[i];
                ASSERT_EQ(member.getID().value(), madeMembers[i]->getID().value());
                frameBox::WallPlacement record;
                if (member.getKind(frameBox::Kind::isWallFraming) && !member.getKind(frameBox::Kind::isBlocking) &&
                    member.getWallPlacement(record) == 1) {
                    const frameBox copy(member);
                    const std::unique_ptr<Line> side0 = copied.wall->makeOffsetLine(record.face0);
                    const std::unique_ptr<Line> side1 = copied.wall->makeOffsetLine(record.face1);
                }
                if (const CrossBox* symbol = madeMembers[i]->getCrossSection()) {
                    member.setCrossSection(std::make_unique<CrossBox>());
                    EXPECT_EQ(symbol->getID().value(), member.getCrossSection()->getID().value()) << i;
                    ++symbols;
                }
            }
            EXPECT_GE(symbols, 6u);
            EXPECT_EQ(made.document.getIDManager().newID().value(), copied.document.getIDManager().newID().value());
        }
    }
}

// Two windows whose rough openings overlap leave one hole in the panel, not
// two holes lying over each other: the second cut has to see the first hole.
TEST_F(FramingFloor, OverlappingRoughOpeningsLeaveOneHoleSpanningBoth)
{
    for (const double apart : {20.0, 28.0}) {
        Wall* wall = addWall({0, 0}, {120, 0});
        addOpening<nwindow>(*wall, 40.0, 30.0, 36 * 16, 72 * 16);
        addOpening<nwindow>(*wall, 40.0 + apart, 30.0, 36 * 16, 72 * 16);
        WallFramingInfo info;
        std::vector<FramingPanel> panels;
        prepareFramingPanels(info, buildFramingOutline(*wall, 0, info), panels);
        cutRoughOpenings(*wall, panels, info, spec());
        ASSERT_EQ(info.openings.size(), 2U) << apart;
        std::vector<const FramingLoop*> holes;
        for (const FramingPanel& panel : panels) {
            for (size_t i = 1; i < panel.loops.size(); ++i) {
                holes.push_back(&panel.loops[i]);
            }
        }
        ASSERT_EQ(holes.size(), 1U) << apart;
        // The hole reaches from the first rough opening's left side to the
        // second's right side.
        auto spanOf = [](const FramingLoop& loop) {
            std::pair<double, double> span{loop.front().a.x, loop.front().a.x};
            for (const FramingEdge& edge : loop) {
                span.first = std::min(span.first, edge.a.x);
                span.second = std::max(span.second, edge.a.x);
            }
            return span;
        };
        const auto hole = spanOf(*holes.front());
        const double T = framingTolerance();
        EXPECT_NEAR(hole.first, spanOf(roughOpeningOutline(info.openings[0], info)).first, T) << apart;
        EXPECT_NEAR(hole.second, spanOf(roughOpeningOutline(info.openings[1], info)).second, T) << apart;
    }
}

TEST_F(FramingFloor, AJambLessThanAStudFromATallerOpeningsHoleIsPulledToLeaveOneStudAndAllowance)
{
    // The door (jambs 14 and 46 in, side allowance 1 1/2) leaves a hole
    // whose right side, at 47 1/2, rises past the shorter window's header
    // height: a window jamb less than a stud beyond 47 1/2 + 1 1/2 + 1 1/2
    // (809 divisions, rounded up) is pulled there; one nearer or farther
    // stays. Jambs in divisions of 1/16 in.
    struct Case {
        double gap;
        int32_t leftJamb;
    };
    const std::vector<Case> cases = {{32.5, 808}, {32.75, 809}, {33.0, 809}, {34.0, 809}, {34.25, 836}};
    for (const Case& c : cases) {
        Wall* wall = addWall({0, 0}, {120, 0});
        addOpening<door>(*wall, 30.0, 32.0, 0, 80 * 16);
        addOpening<nwindow>(*wall, 30.0 + c.gap, 24.0, 36 * 16, 60 * 16);
        WallFramingInfo info;
        std::vector<FramingPanel> panels;
        prepareFramingPanels(info, buildFramingOutline(*wall, 0, info), panels);
        cutRoughOpenings(*wall, panels, info, spec());
        ASSERT_EQ(info.openings.size(), 2U) << c.gap;
        EXPECT_EQ(info.openings[0].rightJamb(), 736) << c.gap;
        EXPECT_EQ(info.openings[1].leftJamb(), c.leftJamb) << c.gap;
    }
}

// --- Mulled units -------------------------------------------------------------------------

namespace {

struct UnitMember {
    bool isDoor;
    double along;
    double width;
    double bottom;
    double top;
};

// A unit of the members given, set side by side or stacked, in the wall.
mullOpening* addUnit(Document& document, Wall& wall, const std::vector<UnitMember>& members, bool stacked)
{
    auto* unit = new mullOpening(&document);
    double left = 1e9;
    double right = -1e9;
    for (const UnitMember& m : members) {
        std::unique_ptr<opening> part;
        if (m.isDoor) {
            part = std::make_unique<door>(&document);
        } else {
            part = std::make_unique<nwindow>(&document);
        }
        part->setPositionAlong(m.along);
        part->setWidth(m.width);
        part->setBottomHeight(static_cast<int32_t>(m.bottom * 16));
        part->setTopHeight(static_cast<int32_t>(m.top * 16));
        left = std::min(left, m.along - m.width / 2.0);
        right = std::max(right, m.along + m.width / 2.0);
        unit->addPart(std::move(part));
    }
    unit->setPositionAlong((left + right) / 2.0);
    unit->setWidth(right - left);
    unit->setUnitFlags(mullOpening::kFlatHead | mullOpening::kFlatBottom | (stacked ? mullOpening::kStacked : 0u));
    unit->updateEdges();
    wall.addOpening(unit, Wall::kAddQuiet, false);
    return unit;
}


// A member's extent in the elevation: a stud's across its width and along
// its length, a plate's, header's or sill's along its length and across its
// width.
struct MemberBox {
    double x0, x1, y0, y1;
};

MemberBox boxOfMember(const frameBox& m)
{
    const Location2 a = m.getAxis().getStart();
    const Location2 b = m.getAxis().getEndPoint(ENDV);
    const double half = m.getWidth() / 2.0;
    if (isVertical(m)) {
        return {a.x - half, a.x + half, std::min(a.y, b.y), std::max(a.y, b.y)};
    }
    return {std::min(a.x, b.x), std::max(a.x, b.x), a.y - half, a.y + half};
}

// The members but rough sills (which lie on their opening's bottom) that
// reach into any of the holes, each given as a member box.
std::vector<const frameBox*> membersInHoles(const std::vector<frameBox*>& members, const std::vector<MemberBox>& holes)
{
    std::vector<const frameBox*> found;
    for (const frameBox* m : members) {
        if (has(*m, FramingRole::roughSill)) {
            continue;
        }
        const MemberBox box = boxOfMember(*m);
        for (const MemberBox& hole : holes) {
            if (std::min(box.x1, hole.x1) - std::max(box.x0, hole.x0) > 1e-6 &&
                std::min(box.y1, hole.y1) - std::max(box.y0, hole.y0) > 1e-6) {
                found.push_back(m);
                break;
            }
        }
    }
    return found;
}

} // namespace

// A door and a shorter, raised window side by side in a unit: the wall is
// framed round each as round an opening of its own, the window with its
// header and cripples over it and its sill and cripples under it, the door
// with its header over its own head, trimmed at the unit's two ends only
// and nothing through the door, the window or the mullion between them.
// Set to cut one hole the unit is one rough opening round its box.
TEST_F(FramingFloor, AMulledUnitIsFramedRoundEachOfItsOpeningsWithWallOverAndUnderTheShorterOne)
{
    struct Case {
        bool mirrored;
        bool oneHole;
    };
    for (const Case c : {Case{false, false}, Case{true, false}, Case{false, true}}) {
        SCOPED_TRACE(::testing::Message() << "mirrored " << c.mirrored << " one hole " << c.oneHole);
        deleteFloorCadDetails(document);
        spec().options = static_cast<uint16_t>(c.mirrored ? spec().options | wallFrameSpec::kMirrorElevation
                                                          : spec().options & ~wallFrameSpec::kMirrorElevation);
        Wall* wall = addWall({0, 0}, {120, 0});
        // The door from 15 to 45, the window from 47 to 83 along the wall.
        mullOpening* unit =
            addUnit(document, *wall, {{true, 30.0, 30.0, 0.0, 80.0}, {false, 65.0, 36.0, 36.0, 72.0}}, false);
        unit->setStateFlags(mullOpening::kOneHoleFlag, c.oneHole);
        const auto members = membersOf(frameWallPart(*wall, spec()));
        ASSERT_FALSE(members.empty());
        // The elevation's x of a place along the wall, and a stretch along
        // the wall as the elevation shows it.
        const auto at = [&c](double along) { return c.mirrored ? 120.0 - along : along; };
        const auto spans = [&at](const frameBox& m, double from, double to) {
            const MemberBox box = boxOfMember(m);
            return box.x0 <= std::min(at(from), at(to)) + 1e-9 && box.x1 >= std::max(at(from), at(to)) - 1e-9;
        };
        const auto within = [&at](const frameBox& m, double from, double to) {
            const double x = xOf(m);
            return x > std::min(at(from), at(to)) && x < std::max(at(from), at(to));
        };
        const auto headers = where(members, [](const frameBox& m) { return m.getKind(frameBox::Kind::isHeader); });
        const auto sills = where(members, [](const frameBox& m) { return has(m, FramingRole::roughSill); });
        const auto overWindow = where(members, [&](const frameBox& m) {
            return isVertical(m) && within(m, 47.0, 83.0) && boxOfMember(m).y0 > 72.0 && boxOfMember(m).y0 < 80.0;
        });
        const auto underWindow = where(members, [&](const frameBox& m) {
            return isVertical(m) && within(m, 47.0, 83.0) && boxOfMember(m).y1 < 36.0 + 1e-9;
        });
        if (c.oneHole) {
            // One opening from the floor to the door's head: nothing in it.
            for (const frameBox* header : headers) {
                EXPECT_GT(boxOfMember(*header).y0, 80.0 - 1e-9);
                EXPECT_TRUE(spans(*header, 15.0, 83.0));
            }
            EXPECT_TRUE(sills.empty());
            EXPECT_TRUE(overWindow.empty());
            EXPECT_TRUE(underWindow.empty());
            EXPECT_TRUE(membersInHoles(members, {{std::min(at(15), at(83)), std::max(at(15), at(83)), 1.5, 80.0}}).empty());
            continue;
        }
        // The window's header on its head, the door's on its own.
        const auto windowHeaders = where(headers, [](const frameBox& m) { return std::fabs(boxOfMember(m).y0 - 72.0) < 1e-9; });
        const auto doorHeaders = where(headers, [](const frameBox& m) { return std::fabs(boxOfMember(m).y0 - 80.0) < 1e-9; });
        ASSERT_FALSE(windowHeaders.empty());
        ASSERT_FALSE(doorHeaders.empty());
        EXPECT_EQ(windowHeaders.size() + doorHeaders.size(), headers.size());
        for (const frameBox* header : windowHeaders) {
            EXPECT_TRUE(spans(*header, 47.0, 83.0));
            EXPECT_FALSE(within(*header, 0.0, 45.0)) << "no further over the door than the mullion";
        }
        for (const frameBox* header : doorHeaders) {
            EXPECT_TRUE(spans(*header, 15.0, 45.0));
            EXPECT_FALSE(within(*header, 47.0, 120.0)) << "no further over the window than the mullion";
        }
        // Cripples over the window up to the plates, and under its sill.
        EXPECT_GE(overWindow.size(), 2u);
        for (const frameBox* cripple : overWindow) {
            EXPECT_TRUE(has(*cripple, FramingRole::cripple));
        }
        ASSERT_EQ(sills.size(), 1u);
        EXPECT_TRUE(spans(*sills[0], 47.0, 83.0));
        EXPECT_NEAR(boxOfMember(*sills[0]).y0, 36.0, 1e-9);
        EXPECT_GE(underWindow.size(), 2u);
        // Jacks at the unit's two ends only, under the heads beside them.
        const auto jacks = where(members, [](const frameBox& m) { return has(m, FramingRole::jackStud); });
        ASSERT_EQ(jacks.size(), 2u);
        for (const frameBox* jack : jacks) {
            const bool byDoor = within(*jack, 13.0, 15.0);
            EXPECT_TRUE(byDoor || within(*jack, 83.0, 85.0)) << xOf(*jack);
            EXPECT_NEAR(boxOfMember(*jack).y1, byDoor ? 80.0 : 72.0, 1e-9);
        }
        const auto box = [&at](double from, double to, double bottom, double top) {
            return MemberBox{std::min(at(from), at(to)), std::max(at(from), at(to)), bottom, top};
        };
        // The bottom plate runs on under the door.
        const auto through = membersInHoles(members, {box(15, 45, 1.5, 80), box(45, 47, 36, 72), box(47, 83, 36, 72)});
        EXPECT_TRUE(through.empty()) << through.size() << " members in a hole, the first at " << xOf(*through.front());
    }
}

// A stack of two windows: of one width it is one rough opening, trimmed
// from its sill to the upper window's head with one header over that; with
// a narrower window on top the lower is framed to its head and the wall
// beside the upper one stands on it, the header over the upper window alone
// and nothing through either window or the mullion between them.
TEST_F(FramingFloor, AStackedUnitIsOneOpeningOfOneWidthAndFramedBesideANarrowerUpperWindow)
{
    struct Case {
        double upperWidth;
        bool oneOpening;
    };
    for (const Case c : {Case{48.0, true}, Case{30.0, false}}) {
        SCOPED_TRACE(c.upperWidth);
        deleteFloorCadDetails(document);
        Wall* wall = addWall({0, 0}, {120, 0});
        // The lower window from 36 to 84 along the wall, 24 to 60 high; the
        // upper from 62 to 76.
        addUnit(document, *wall, {{false, 60.0, 48.0, 24.0, 60.0}, {false, 60.0, c.upperWidth, 62.0, 76.0}}, true);
        const auto members = membersOf(frameWallPart(*wall, spec()));
        ASSERT_FALSE(members.empty());
        const double upperLeft = 60.0 - c.upperWidth / 2.0;
        const double upperRight = 60.0 + c.upperWidth / 2.0;
        const auto headers = where(members, [](const frameBox& m) { return m.getKind(frameBox::Kind::isHeader); });
        ASSERT_FALSE(headers.empty());
        for (const frameBox* header : headers) {
            EXPECT_NEAR(boxOfMember(*header).y0, 76.0, 1e-9) << "over the upper window only";
            EXPECT_LE(boxOfMember(*header).x0, upperLeft);
            EXPECT_GE(boxOfMember(*header).x1, upperRight);
        }
        const auto sills = where(members, [](const frameBox& m) { return has(m, FramingRole::roughSill); });
        ASSERT_EQ(sills.size(), 1u);
        EXPECT_NEAR(boxOfMember(*sills[0]).y0, 24.0, 1e-9);
        EXPECT_NEAR(boxOfMember(*sills[0]).x0, 36.0, 1e-9);
        EXPECT_NEAR(boxOfMember(*sills[0]).x1, 84.0, 1e-9);
        const auto jacks = where(members, [](const frameBox& m) { return has(m, FramingRole::jackStud); });
        ASSERT_EQ(jacks.size(), 2u);
        for (const frameBox* jack : jacks) {
            EXPECT_TRUE(xOf(*jack) < 36.0 || xOf(*jack) > 84.0) << xOf(*jack);
            EXPECT_NEAR(boxOfMember(*jack).y1, c.oneOpening ? 76.0 : 61.0, 1e-9);
        }
        // Beside a narrower upper window the wall over the lower one.
        const auto beside = where(members, [&](const frameBox& m) {
            const double x = xOf(m);
            return isVertical(m) && ((x > 36.0 && x < upperLeft) || (x > upperRight && x < 84.0)) &&
                   std::fabs(boxOfMember(m).y0 - 61.0) < 1e-9;
        });
        EXPECT_EQ(beside.empty(), c.oneOpening) << beside.size();
        const auto through = membersInHoles(members, {{36.0, 84.0, 24.0, 60.0},
                                                      {upperLeft, upperRight, 60.0, 62.0},
                                                      {upperLeft, upperRight, 62.0, 76.0}});
        EXPECT_TRUE(through.empty()) << through.size() << " members in a hole, the first at " << xOf(*through.front());
    }
}

// A unit's outlines: one for each of a door and a shorter window, meeting
// at the middle of the mullion between them (the door's high end, the
// window's low end), each its own height. A unit flagged to leave no
// outline leaves none in its finished size, whatever its members say.
TEST_F(FramingFloor, AMulledUnitsOutlinesMeetAtItsMullionAndAUnitFlaggedSoLeavesNone)
{
    Wall* wall = addWall({0, 0}, {120, 0});
    mullOpening* unit = addUnit(document, *wall, {{true, 30.0, 30.0, 0.0, 80.0}, {false, 65.0, 36.0, 36.0, 72.0}}, false);
    struct Case {
        bool flagged;
        bool finished;
        size_t records;
    };
    for (const Case c : {Case{false, true, 2}, Case{true, false, 2}, Case{true, true, 0}}) {
        SCOPED_TRACE(::testing::Message() << "flagged " << c.flagged << " finished " << c.finished);
        unit->setStateFlags(0x20, c.flagged);
        std::vector<OpeningOutlineRecord> records;
        FramingOutlineOptions options;
        options.finishedSize = c.finished;
        EXPECT_EQ(unit->addFramingOutline(records, 0, 0.0, 0.0, 0, options, nullptr), c.records > 0 ? 0 : 1);
        ASSERT_EQ(records.size(), c.records);
        if (c.records == 0) {
            continue;
        }
        EXPECT_DOUBLE_EQ(records[0].leftEdge(), 15.0);
        EXPECT_DOUBLE_EQ(records[0].rightEdge(), 46.0);
        EXPECT_DOUBLE_EQ(records[1].leftEdge(), 46.0);
        EXPECT_DOUBLE_EQ(records[1].rightEdge(), 83.0);
        EXPECT_DOUBLE_EQ(records[0].headHeights[0], 80.0);
        EXPECT_DOUBLE_EQ(records[1].headHeights[0], 72.0);
        const uint16_t ends = OpeningOutlineRecord::kMeetsAtLowEnd | OpeningOutlineRecord::kMeetsAtHighEnd;
        EXPECT_EQ(records[0].flags & ends, OpeningOutlineRecord::kMeetsAtHighEnd);
        EXPECT_EQ(records[1].flags & ends, OpeningOutlineRecord::kMeetsAtLowEnd);
    }
}
