// Polygon connection: squares in any order, collinear halves merged or kept,
// gaps that never link, the same-owner preference, and cabinet outlines with
// back-to-back faces removed, also where many cabinets overlap.
#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <numeric>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "cabinets/cabinet.h"
#include "cad/Line.h"
#include "cad/polyLine.h"
#include "foundation/Connect.h"
#include "foundation/Units.h"
#include "rooms/roomLine.h"

namespace {

ConnectItem item(double x0, double y0, double x1, double y1, int32_t owner = -1, int16_t attribute = 0)
{
    return ConnectItem(pvector(Location2(x0, y0), Location2(x1, y1)), owner, attribute);
}

// The output slots of one call, owning what they hold.
struct Outlines {
    explicit Outlines(std::size_t capacity) : slots(capacity, nullptr) {}
    ~Outlines()
    {
        for (polyLineS2* poly : slots) {
            delete poly;
        }
    }
    Outlines(const Outlines&) = delete;
    Outlines& operator=(const Outlines&) = delete;
    std::span<polyLineS2*> span() { return slots; }
    std::vector<polyLineS2*> slots;
};

double absArea(polyLineS2& poly)
{
    return std::fabs(poly.getSignedArea());
}

// Each edge ends exactly where the next begins, all round.
void expectExactCorners(const polyLine& poly)
{
    const std::vector<Line*> edges = poly.getEdges();
    for (std::size_t k = 0; k < edges.size(); ++k) {
        const Location2 end = edges[k]->getEndPoint(ENDV);
        const Location2 next = edges[(k + 1) % edges.size()]->getEndPoint(STARTV);
        EXPECT_NEAR(end.x, next.x, 1e-9) << "edge " << k;
        EXPECT_NEAR(end.y, next.y, 1e-9) << "edge " << k;
    }
}

std::vector<ConnectItem> squareHalves()
{
    // A 10 x 10 square, each side in two collinear halves, counter-clockwise.
    return {item(0, 0, 5, 0),   item(5, 0, 10, 0),  item(10, 0, 10, 5), item(10, 5, 10, 10),
            item(10, 10, 5, 10), item(5, 10, 0, 10), item(0, 10, 0, 5),  item(0, 5, 0, 0)};
}

// A cabinet whose back middle is at (x, y), facing along (dx, dy).
std::unique_ptr<cabinet> makeCabinet(double x, double y, double dx, double dy, double depth, double widthInches,
                                     uint8_t kind, int32_t id)
{
    auto box = std::make_unique<cabinet>();
    box->setDepthLine(pvector(Location2(x, y), Vector2(dx, dy, depth)));
    box->setWidth(static_cast<int32_t>(std::lround(widthInches * gLengthSubdivisions)));
    box->setBottomHeight(84 * gLengthSubdivisions);
    box->setTopHeight(108 * gLengthSubdivisions);
    box->setKind(kind);
    box->setSequenceNumber(id);
    return box;
}

std::vector<lobject*> objectsOf(const std::vector<std::unique_ptr<cabinet>>& cabinets)
{
    std::vector<lobject*> objects;
    for (const auto& box : cabinets) {
        objects.push_back(box.get());
    }
    return objects;
}

} // namespace

TEST(ConnectSegments, SquareInAnyOrderIsOneLoopOfFourEdges)
{
    const std::array<ConnectItem, 4> sides{item(0, 0, 10, 0), item(10, 0, 10, 10), item(10, 10, 0, 10),
                                           item(0, 10, 0, 0)};
    std::array<int, 4> order{0, 1, 2, 3};
    do {
        std::vector<ConnectItem> items;
        for (int k : order) {
            items.push_back(sides[static_cast<std::size_t>(k)]);
        }
        Outlines out(4);
        ASSERT_EQ(connectSegments(items, out.span(), 0), 1);
        ASSERT_NE(out.slots[0], nullptr);
        EXPECT_EQ(out.slots[1], nullptr);
        polyLineS2& poly = *out.slots[0];
        EXPECT_TRUE(poly.isClosed());
        EXPECT_EQ(poly.numEdges(), 4);
        EXPECT_NEAR(absArea(poly), 100.0, 1e-9);
        expectExactCorners(poly);
    } while (std::next_permutation(order.begin(), order.end()));
}

TEST(ConnectSegments, CornersAreMadeExactAcrossSmallGaps)
{
    // Ends miss each other by up to 0.3 (within 0.5 U); the corners meet.
    std::vector<ConnectItem> items{item(0.2, 0, 10, 0), item(10, 0.3, 10, 9.9), item(10.1, 10, 0, 10),
                                   item(0, 10, 0, 0.25)};
    Outlines out(2);
    ASSERT_EQ(connectSegments(items, out.span(), 0), 1);
    EXPECT_EQ(out.slots[0]->numEdges(), 4);
    EXPECT_NEAR(absArea(*out.slots[0]), 100.0, 1e-9);
    expectExactCorners(*out.slots[0]);
}

TEST(ConnectSegments, CollinearHalvesMergeUnlessKeptApart)
{
    for (int rotation = 0; rotation < 8; ++rotation) {
        std::vector<ConnectItem> items = squareHalves();
        std::rotate(items.begin(), items.begin() + rotation, items.end());
        std::reverse(items.begin() + 2, items.end());
        {
            Outlines out(2);
            ASSERT_EQ(connectSegments(items, out.span(), 0), 1) << rotation;
            EXPECT_EQ(out.slots[0]->numEdges(), 4) << rotation;
            EXPECT_NEAR(absArea(*out.slots[0]), 100.0, 1e-9);
            expectExactCorners(*out.slots[0]);
        }
        {
            std::vector<ConnectItem> again = squareHalves();
            std::rotate(again.begin(), again.begin() + rotation, again.end());
            Outlines out(2);
            ASSERT_EQ(connectSegments(again, out.span(), kConnectKeepCollinear), 1) << rotation;
            EXPECT_EQ(out.slots[0]->numEdges(), 8) << rotation;
            EXPECT_NEAR(absArea(*out.slots[0]), 100.0, 1e-9);
        }
    }
}

TEST(ConnectSegments, GapAboveHalfAUnitNeverLinks)
{
    // One corner is open by 0.6: imperial U = 1 leaves the chain open.
    const std::vector<ConnectItem> sides{item(0, 0, 10, 0), item(10, 0, 10, 10), item(10, 10, 0, 10),
                                         item(0, 10, 0, 0.6)};
    {
        std::vector<ConnectItem> items = sides;
        Outlines out(2);
        EXPECT_EQ(connectSegments(items, out.span(), 0), 0);
        EXPECT_EQ(out.slots[0], nullptr);
    }
    {
        // In a metric document U = 2.5 and the same gap links.
        UnitSystemGuard metric(true);
        std::vector<ConnectItem> items = sides;
        Outlines out(2);
        EXPECT_EQ(connectSegments(items, out.span(), 0), 1);
    }
}

TEST(ConnectSegments, CapacityLimitsTheOutlines)
{
    std::vector<ConnectItem> items;
    for (int k = 0; k < 3; ++k) {
        const double x = 20.0 * k;
        for (const ConnectItem& side : {item(x, 0, x + 10, 0), item(x + 10, 0, x + 10, 10), item(x + 10, 10, x, 10),
                                        item(x, 10, x, 0)}) {
            items.push_back(side);
        }
    }
    Outlines out(2);
    EXPECT_EQ(connectSegments(items, out.span(), 0), 2);
    EXPECT_NE(out.slots[1], nullptr);
}

TEST(ConnectSegments, LinesCarryTheItemAttribute)
{
    std::vector<ConnectItem> items{item(0, 0, 10, 0, -1, 11), item(10, 0, 10, 10, -1, 12),
                                   item(10, 10, 0, 10, -1, 13), item(0, 10, 0, 0, -1, 14)};
    Outlines out(1);
    ASSERT_EQ(connectSegments(items, out.span(), 0), 1);
    std::set<int32_t> tags;
    for (Line* edge : out.slots[0]->getEdges()) {
        tags.insert(edge->getTag());
    }
    EXPECT_EQ(tags, (std::set<int32_t>{11, 12, 13, 14}));
}

TEST(ConnectSegments, SameOwnerWithinATenthOfAUnitBeatsANearerStart)
{
    // The bottom side (tag 1) ends at (10, 0). A decoy of another owner
    // starts 0.05 from there and leads nowhere; the right side starts 0.08
    // from there. Only when the right side has the bottom side's owner does
    // the bottom side link to it and end up in the loop.
    for (int sameOwner = 0; sameOwner < 2; ++sameOwner) {
        for (int decoyFirst = 0; decoyFirst < 2; ++decoyFirst) {
            const int32_t sideOwner = sameOwner != 0 ? 1 : 2;
            const ConnectItem decoy = item(10.05, 0, 30, -20, 3, 9);
            std::vector<ConnectItem> items{item(0, 0, 10, 0, 1, 1)};
            if (decoyFirst != 0) {
                items.push_back(decoy);
            }
            items.push_back(item(10, 0.08, 10, 10, sideOwner, 2));
            items.push_back(item(10, 10, 0, 10, sideOwner, 3));
            items.push_back(item(0, 10, 0, 0, sideOwner, 4));
            if (decoyFirst == 0) {
                items.push_back(decoy);
            }
            Outlines out(4);
            const int32_t count = connectSegments(items, out.span(), 0);
            bool bottomInALoop = false;
            for (int32_t k = 0; k < count; ++k) {
                for (Line* edge : out.slots[static_cast<std::size_t>(k)]->getEdges()) {
                    bottomInALoop = bottomInALoop || edge->getTag() == 1;
                    EXPECT_NE(edge->getTag(), 9);
                }
            }
            EXPECT_EQ(bottomInALoop, sameOwner != 0) << "same " << sameOwner << " decoy first " << decoyFirst;
        }
    }
}

TEST(ConnectSegments, RoomLineFlagMarksEveryLine)
{
    for (int32_t flags : {0, kConnectRoomLines}) {
        std::vector<ConnectItem> items{item(0, 0, 10, 0), item(10, 0, 10, 10), item(10, 10, 0, 10),
                                       item(0, 10, 0, 0)};
        Outlines out(1);
        ASSERT_EQ(connectSegments(items, out.span(), flags), 1);
        for (Line* edge : out.slots[0]->getEdges()) {
            const auto* record = dynamic_cast<const roomLine*>(edge->getUtility());
            if (flags == 0) {
                EXPECT_EQ(record, nullptr);
            } else {
                ASSERT_NE(record, nullptr);
                EXPECT_EQ(record->getFlags() & roomLine::kAroundBox, roomLine::kAroundBox);
            }
        }
    }
}

TEST(ConnectSegments, ParallelEndsOfALoopAreClosedWithALine)
{
    // The loop starts and ends on the bottom side, split with a step of 0.3
    // between the halves: the ends are parallel and too far apart to merge,
    // so a closing line is added; when close, the first line takes over the
    // last one, unless flag bit 0 keeps them apart.
    for (const double step : {0.3, 0.005}) {
        for (int32_t flags : {0, kConnectKeepCollinear}) {
            std::vector<ConnectItem> items{item(5, step, 10, step), item(10, 0, 10, 10), item(10, 10, 0, 10),
                                           item(0, 10, 0, 0), item(0, 0, 5, 0)};
            Outlines out(1);
            ASSERT_EQ(connectSegments(items, out.span(), flags), 1);
            const bool closingLine = step > 0.01 || flags != 0;
            EXPECT_EQ(out.slots[0]->numEdges(), closingLine ? 6 : 4) << step << " " << flags;
            expectExactCorners(*out.slots[0]);
        }
    }
}

TEST(ConnectSegments, TwoEdgeLoopsGiveNoOutline)
{
    std::vector<ConnectItem> items{item(0, 0, 10, 0), item(10, 0, 0, 0)};
    Outlines out(2);
    EXPECT_EQ(connectSegments(items, out.span(), 0), 0);
    EXPECT_EQ(out.slots[0], nullptr);
}

TEST(ConnectCabinetOutlines, SideBySideCabinetsGiveOneOutline)
{
    // A second cabinet beside the first, as deep (their faces touch all
    // along) or half as deep (half of the first one's side stays).
    struct Case {
        double secondDepth;
        int32_t edges;
        double area;
    };
    for (const Case& c : {Case{24, 4, 48.0 * 24.0}, Case{12, 6, 24.0 * 24.0 + 24.0 * 12.0}}) {
        std::vector<std::unique_ptr<cabinet>> cabinets;
        cabinets.push_back(makeCabinet(12, 0, 0, 1, 24, 24, 4, 1));
        cabinets.push_back(makeCabinet(36, 0, 0, 1, c.secondDepth, 24, 4, 2));
        const std::vector<lobject*> objects = objectsOf(cabinets);
        Outlines out(24);
        ASSERT_EQ(connectCabinetOutlines(objects, 90 * gLengthSubdivisions, 4, out.span(), 0), 1);
        EXPECT_EQ(out.slots[0]->numEdges(), c.edges);
        EXPECT_NEAR(absArea(*out.slots[0]), c.area, 1e-9);
        expectExactCorners(*out.slots[0]);
    }
}

// Two soffits turning a room's corner as partners: a 36-wide one along the
// back wall and a 24-wide one round the corner whose end stands just in
// front of the first one's front, on it or just into it. Their outlines run
// on to each other's back and front lines, so they close into one L
// whatever the gap.
TEST(ConnectCabinetOutlines, CornerPartnersCloseIntoOneOutlineAcrossAGap)
{
    for (const double gap : {0.5, 0.0, -0.5}) {
        std::vector<std::unique_ptr<cabinet>> cabinets;
        cabinets.push_back(makeCabinet(-42, 0, 0, 1, 12, 36, 4, 1));
        cabinets.push_back(makeCabinet(-60, 24 + gap, 1, 0, 12, 24, 4, 2));
        cabinets[0]->setSideNeighbour(0, cabinets[1].get());
        cabinets[1]->setSideNeighbour(1, cabinets[0].get());
        const std::vector<lobject*> objects = objectsOf(cabinets);
        Outlines out(24);
        ASSERT_EQ(connectCabinetOutlines(objects, 90 * gLengthSubdivisions, 4, out.span(), 0), 1) << gap;
        EXPECT_EQ(out.slots[0]->numEdges(), 6) << gap;
        EXPECT_NEAR(absArea(*out.slots[0]), 36.0 * 12.0 + 12.0 * (24.0 + gap), 1e-9) << gap;
        expectExactCorners(*out.slots[0]);
        cabinets[0]->setSideNeighbour(0, nullptr);
        cabinets[1]->setSideNeighbour(1, nullptr);
    }
}

TEST(ConnectCabinetOutlines, OnlyCabinetsOfTheKindAtTheHeightCount)
{
    std::vector<std::unique_ptr<cabinet>> cabinets;
    cabinets.push_back(makeCabinet(12, 0, 0, 1, 24, 24, 4, 1));
    cabinets.push_back(makeCabinet(100, 0, 0, 1, 24, 24, 0, 2)); // another kind
    cabinets.push_back(makeCabinet(200, 0, 0, 1, 24, 24, 4, 3));
    cabinets.back()->setBottomHeight(0);
    cabinets.back()->setTopHeight(36 * gLengthSubdivisions); // below the height
    const std::vector<lobject*> objects = objectsOf(cabinets);
    {
        Outlines out(24);
        ASSERT_EQ(connectCabinetOutlines(objects, 84 * gLengthSubdivisions, 4, out.span(), 0), 1);
        EXPECT_NEAR(absArea(*out.slots[0]), 24.0 * 24.0, 1e-9);
    }
    {
        // The bounds of the extent count; just above the top does not.
        Outlines out(24);
        EXPECT_EQ(connectCabinetOutlines(objects, 36 * gLengthSubdivisions, 4, out.span(), 0), 1);
        Outlines none(24);
        EXPECT_EQ(connectCabinetOutlines(objects, 36 * gLengthSubdivisions + 1, 4, none.span(), 0), 0);
    }
}

TEST(ConnectCabinetOutlines, ManyOverlappingCabinetsAreCutCompletely)
{
    // Thirty small cabinets stand back to back against one long cabinet,
    // with gaps between them: the long back is cut into 31 pieces, far more
    // new items than the outline count alone would make room for.
    constexpr int kSmall = 30;
    const double longWidth = kSmall * 30.0 + 6.0;
    std::vector<std::unique_ptr<cabinet>> cabinets;
    cabinets.push_back(makeCabinet(longWidth / 2.0, 0, 0, 1, 24, longWidth, 4, 0));
    for (int k = 0; k < kSmall; ++k) {
        const double centre = 6.0 + 12.0 + 30.0 * k;
        cabinets.push_back(makeCabinet(centre, 0, 0, -1, 12, 24, 4, k + 1));
    }
    const std::vector<lobject*> objects = objectsOf(cabinets);
    Outlines out(24);
    int32_t count = 0;
    EXPECT_NO_THROW(count = connectCabinetOutlines(objects, 90 * gLengthSubdivisions, 4, out.span(), 0));
    ASSERT_EQ(count, 1);
    // The long cabinet's front and sides, three sides of each small one and
    // the 31 pieces of the long back between and beside them.
    EXPECT_EQ(out.slots[0]->numEdges(), 3 + 3 * kSmall + (kSmall + 1));
    EXPECT_NEAR(absArea(*out.slots[0]), longWidth * 24.0 + kSmall * 24.0 * 12.0, 1e-6);
    expectExactCorners(*out.slots[0]);
}

TEST(ConnectCabinetOutlines, StaggeredRowsBackToBackGiveOneOutline)
{
    // Two rows of ten cabinets, back to back, the second row shifted by half
    // a cabinet: every back overlaps two backs of the other row.
    std::vector<std::unique_ptr<cabinet>> cabinets;
    for (int k = 0; k < 10; ++k) {
        cabinets.push_back(makeCabinet(12.0 + 24.0 * k, 0, 0, -1, 24, 24, 4, k));
        cabinets.push_back(makeCabinet(24.0 + 24.0 * k, 0, 0, 1, 24, 24, 4, 100 + k));
    }
    const std::vector<lobject*> objects = objectsOf(cabinets);
    Outlines out(24);
    int32_t count = 0;
    EXPECT_NO_THROW(count = connectCabinetOutlines(objects, 90 * gLengthSubdivisions, 4, out.span(), 0));
    ASSERT_EQ(count, 1);
    EXPECT_EQ(out.slots[0]->numEdges(), 8);
    EXPECT_NEAR(absArea(*out.slots[0]), 2.0 * 240.0 * 24.0, 1e-6);
    expectExactCorners(*out.slots[0]);
}
