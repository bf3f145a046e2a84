// The roof edge over doors and windows with a gable over them: how the edge
// is split and marked, the small gable roof over the opening, and a gable
// that cannot carry its slope on down.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "cad/Line.h"
#include "common/ReportWatch.h"
#include "common/StateGuards.h"
#include "openings/OpeningWallFixture.h"
#include "openings/nwindow.h"
#include "roof/RoofOpeningGables.h"
#include "roof/roofMaster.h"
#include "roof/roofSec.h"
#include "roof/roofSurf.h"
#include "wall/Wall.h"

namespace {

using testing_support::ReportWatch;

const double kOpeningGablePitch = std::atan(0.5) * 180.0 / std::numbers::pi;

// A 200 × 100 section at height 96, its last edge the eave from (200, 0)
// to (0, 0) (the roof rising to +y); its other edges are gables. Where it
// stands does not matter to the split.
roofSec* openingGableHouse()
{
    auto* s = new roofSec();
    s->setFloor(1);
    s->setGroup(3);
    const Location2 corners[] = {{0, 0}, {0, 100}, {200, 100}, {200, 0}};
    for (size_t i = 0; i < 4; ++i) {
        auto* e = new roofSurf(Line(pvector(corners[i], corners[(i + 1) % 4])));
        e->setBaseHeight(96.0);
        e->setFloor(1);
        e->setPitchAngle(i == 3 ? kOpeningGablePitch : 90.0);
        e->setSurfFlags(i == 3 ? 0u : roofSurf::kVertical | roofSurf::kCornerBreaks);
        s->appendEdge(e);
    }
    s->setClosed(true);
    s->setHeight(96.0);
    return s;
}

OpeningGableRange openingStretch(double from, double to, uint32_t options)
{
    OpeningGableRange range;
    range.from = from;
    range.to = to;
    range.options = options;
    return range;
}

} // namespace

// The eave is cut at the stretches' ends and what lies over an opening is
// marked: a full gable's edges rise but for the middle one, which carries
// the slope on down (with an even count, a zero-length connector before the
// middle edge does); a plain gable's keep their slope; along a vertical
// edge only the mark is set.
TEST(RoofOpeningGables, TheEdgeOverAnOpeningIsSplitAndMarked)
{
    struct Piece {
        double fromX;
        double toX;
        uint32_t flags;
        bool vertical;
    };
    struct Case {
        const char* what;
        int32_t kind;
        std::vector<OpeningGableRange> ranges;
        std::vector<Piece> pieces;
    };
    constexpr uint32_t kOver = roofSurf::kOverOpening;
    constexpr uint32_t kRise = 0x103;
    constexpr uint32_t kDown = roofSurf::kExtendSlopeDown;
    constexpr uint32_t kConnector = roofSurf::kBreakSurface;
    const Case cases[] = {
        {"plain", 1, {openingStretch(80, 120, 0)}, {{200, 120, 0, false}, {120, 80, kOver, false}, {80, 0, 0, false}}},
        {"full, one edge", 1, {openingStretch(80, 120, kOpeningFullGable)},
         {{200, 120, 0, false}, {120, 80, kOver | kDown, false}, {80, 0, 0, false}}},
        // A second stretch inside the first cuts it in two.
        {"full, two edges", 1, {openingStretch(40, 120, kOpeningFullGable), openingStretch(80, 120, kOpeningFullGable)},
         {{200, 160, 0, false},
          {160, 120, kOver | kRise, true},
          {120, 120, kOver | kConnector | kDown, false},
          {120, 80, kOver | kRise | kDown, true},
          {80, 0, 0, false}}},
        {"to the end", 1, {openingStretch(150, 200, 0)}, {{200, 50, 0, false}, {50, 0, kOver, false}}},
        {"vertical", 2, {openingStretch(80, 120, kOpeningFullGable)},
         {{200, 120, 0, false}, {120, 80, kOver, false}, {80, 0, 0, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<roofSec> s(openingGableHouse());
        roofSurf* eave = s->surface(3);
        std::vector<roofSec*> gables;
        roofSurf* after = applyOpeningGables(*eave, c.kind, kOpeningGablePitch, c.ranges, gables);
        EXPECT_TRUE(gables.empty());
        ASSERT_EQ(s->numEdges(), int32_t(3 + c.pieces.size()));
        EXPECT_EQ(s->surface(s->numEdges() - 1), eave);
        for (size_t i = 0; i < c.pieces.size(); ++i) {
            const roofSurf* e = s->surface(int32_t(3 + i));
            EXPECT_NEAR(e->getPvector().getStart().x, c.pieces[i].fromX, 1e-9) << i;
            EXPECT_NEAR(e->getPvector().getEndPoint(ENDV).x, c.pieces[i].toX, 1e-9) << i;
            EXPECT_NEAR(e->getPvector().getStart().y, 0.0, 1e-9) << i;
            EXPECT_EQ(e->getSurfFlags(), c.pieces[i].flags) << i;
            EXPECT_EQ(e->getPitchAngle(), c.pieces[i].vertical ? 90.0 : kOpeningGablePitch) << i;
            EXPECT_NEAR(e->getBaseHeight(), 96.0, 1e-9) << i;
            // A connector keeps the eave's direction.
            EXPECT_NEAR(e->getPvector().getVector().dx, -1.0, 1e-9) << i;
        }
        // The answer is the edge after the last stretch; none when the
        // stretch ends the edge.
        EXPECT_EQ(after, c.ranges.back().to < 200.0 ? eave : nullptr);
    }
    // No ranges, or an edge of no section: nothing changes.
    std::unique_ptr<roofSec> s(openingGableHouse());
    std::vector<roofSec*> gables;
    EXPECT_EQ(applyOpeningGables(*s->surface(3), 1, kOpeningGablePitch, {}, gables), s->surface(3));
    EXPECT_EQ(s->numEdges(), 4);
    roofSurf loose(Line(pvector(Location2(200, 0), Location2(0, 0))));
    EXPECT_EQ(applyOpeningGables(loose, 1, kOpeningGablePitch, {openingStretch(80, 120, 0)}, gables), &loose);
    EXPECT_NEAR(loose.getPvector().getLength(), 200.0, 1e-9);
}

// The small gable roof over a window: lowered by the room's ceiling's
// height above the window's top, its sides at the pitch, its front a gable
// and its last side (along the wall) vertical; in a "Full Gable Wall" it is
// a roof group of its own.
TEST(RoofOpeningGables, TheGableOverAWindowIsASectionLoweredToTheWindowsTop)
{
    UnitSystemGuard units(false);
    // The wall's face on its side 1 is y = -3; the section's eave lies
    // along it.
    opening3d_test::WallFixture house;
    Wall* wall = house.wall;
    nwindow window(house.document.get());
    window.setTopHeight(72 * 16);
    house.place(window, 100.0, 30.0);
    double low = 0.0;
    double ceiling = 0.0;
    double bottom = 0.0;
    double top = 0.0;
    window.getRoomHeightLimits(low, ceiling, bottom, top);
    ASSERT_GT(ceiling - top, 1.0);

    for (const bool fullGableWall : {false, true}) {
        SCOPED_TRACE(fullGableWall);
        wall->setWallFlags(fullGableWall ? wall->getWallFlags() | 0x2 : wall->getWallFlags() & ~0x2u);
        std::unique_ptr<roofSec> s(openingGableHouse());
        OpeningGableRange range = openingStretch(60, 140, 0);
        range.hole = &window;
        range.gable = {{140, 0}, {140, -40}, {60, -40}, {60, 0}};
        std::vector<roofSec*> gables;
        applyOpeningGables(*s->surface(3), 1, kOpeningGablePitch, {range}, gables);
        ASSERT_EQ(gables.size(), 1u);
        std::unique_ptr<roofSec> gable(gables[0]);
        const double height = 96.0 - (ceiling - top);
        EXPECT_NEAR(gable->getHeight(), height, 1e-9);
        EXPECT_EQ(gable->getHeightFine(), std::lround(height / gFineIncrement));
        EXPECT_EQ(gable->getFloor(), 1);
        EXPECT_EQ(gable->getGroup(), fullGableWall ? 101 : 3);
        EXPECT_TRUE(gable->isClosed());
        ASSERT_EQ(gable->numEdges(), 4);
        for (int32_t i = 0; i < 4; ++i) {
            const roofSurf* e = gable->surface(i);
            EXPECT_NEAR(e->getBaseHeight(), height, 1e-9) << i;
            EXPECT_EQ(e->getFloor(), 1) << i;
            EXPECT_NEAR(e->getPvector().getStart().x, range.gable[size_t(i)].x, 1e-9) << i;
            EXPECT_NEAR(e->getPvector().getStart().y, range.gable[size_t(i)].y, 1e-9) << i;
        }
        // Sides slope; the front is a bearing gable, the side along the
        // wall a plain vertical edge.
        EXPECT_EQ(gable->surface(0)->getSurfFlags(), 0u);
        EXPECT_EQ(gable->surface(2)->getSurfFlags(), 0u);
        EXPECT_EQ(gable->surface(0)->getPitchAngle(), kOpeningGablePitch);
        EXPECT_EQ(gable->surface(1)->getSurfFlags(), uint32_t(roofSurf::kVertical | roofSurf::kCornerBreaks));
        EXPECT_EQ(gable->surface(3)->getSurfFlags(), uint32_t(roofSurf::kVertical));
        EXPECT_EQ(gable->surface(3)->getPitchAngle(), 90.0);
        // The roof rises inside it: its area counts positive, as a
        // section's does.
        EXPECT_GT(gable->getArea() * s->getArea(), 0.0);
    }
}

// A full gable over a window in a flat wall has no bump in front of it to
// carry its slope on down: the first pass reports so, once for each edge
// that asks, and the roof keeps its outline. With two edges over the
// opening the zero-length connector between them is the one that asks.
TEST(RoofOpeningGables, AFullGableInAFlatWallIsReportedAndTheOutlineKept)
{
    struct Case {
        const char* what;
        std::vector<OpeningGableRange> ranges;
        int32_t edges;
        std::vector<int32_t> codes;
    };
    const Case cases[] = {
        {"one edge", {openingStretch(80, 120, kOpeningFullGable)}, 6, {272009051}},
        // The inner stretch's middle edge is one of the outer's gables.
        {"two edges",
         {openingStretch(40, 120, kOpeningFullGable), openingStretch(80, 120, kOpeningFullGable)},
         8,
         {272009051, 272009050}},
    };
    for (const Case& c : cases) {
        for (const bool firstPass : {true, false}) {
            SCOPED_TRACE(testing::Message() << c.what << " " << firstPass);
            roofMaster master;
            roofSec* s = openingGableHouse();
            master.insertSorted(s);
            std::vector<roofSec*> gables;
            applyOpeningGables(*s->surface(3), 1, kOpeningGablePitch, c.ranges, gables);
            ASSERT_EQ(s->numEdges(), c.edges);
            const ReportWatch reports;
            EXPECT_EQ(s->extendSlopesDownward(firstPass), 0);
            for (const int32_t code : c.codes) {
                EXPECT_EQ(reports.countCode(code), firstPass ? 1 : 0) << code;
            }
            EXPECT_EQ(reports.added().size(), firstPass ? c.codes.size() : 0u);
            EXPECT_EQ(s->numEdges(), c.edges);
            EXPECT_EQ(master.presentSections().size(), 1u);
        }
    }
}
