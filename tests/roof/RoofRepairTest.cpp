// The single-surface repairs of the roof build (edge moves within the
// plane, overhang runs, the merge test, outline clean-ups) and the repair
// passes over a master (eaves on top edges, the overhang pass and its limit).
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "document/Document.h"
#include "foundation/Units.h"
#include "roof/RoofRepairPasses.h"
#include "roof/roofMaster.h"
#include "roof/roofParms.h"
#include "roof/roofSec.h"
#include "roof/roofSurf.h"

namespace {

segment3 repairSeg(const Location3& from, const Location3& to)
{
    return segment3(from, to.difference(from));
}

// A surface along (x0, 0) to (x1, 0) at the pitch, rising towards -y, with
// the outline through the corners given (edge i from corner i to i + 1).
std::unique_ptr<roofSurf> repairSurface(double x0, double x1, double pitch, const std::vector<Location3>& corners)
{
    auto s = std::make_unique<roofSurf>(Line(pvector(Location2(x0, 0), Location2(x1, 0))));
    s->setPitchAngle(pitch);
    s->setBaseHeight(0.0);
    s->computePlane();
    s->allocateEdges(int32_t(corners.size()));
    s->setNumEdges(int32_t(corners.size()));
    for (size_t i = 0; i < corners.size(); ++i) {
        s->setEdgeSegment(int32_t(i), repairSeg(corners[i], corners[(i + 1) % corners.size()]));
        s->setEdgeKind(int32_t(i), int32_t(i));
    }
    s->setEdgeKind(0, -1);
    return s;
}

// A hip end at 45 degrees: the eave 0 to 100, hips up to a top edge at 20.
std::unique_ptr<roofSurf> repairTrapezoid()
{
    auto s = repairSurface(0, 100, 45.0, {{0, 0, 0}, {100, 0, 0}, {80, -20, 20}, {20, -20, 20}});
    s->setEdgeKind(2, -3);
    return s;
}

bool repairNear(const Location3& a, const Location3& b, double tolerance = 1e-9)
{
    return a.distanceTo(b) < tolerance;
}

} // namespace

TEST(RoofSurfaceRepair, AnEdgeMovesWithinItsPlaneAndItsNeighboursMeetItAgain)
{
    std::unique_ptr<roofSurf> s = repairTrapezoid();
    // Out (and down the slope) by 10: 10 cos 45 out in plan, as much down.
    const double h = 10.0 / std::sqrt(2.0);
    EXPECT_NEAR(s->moveEdge(0, 10.0), 10.0, 1e-9);
    EXPECT_TRUE(repairNear(s->edgeSegment(0).getStart(), {-h, h, -h}));
    EXPECT_TRUE(repairNear(s->edgeSegment(0).getEndPoint(ENDV), {100 + h, h, -h}));
    EXPECT_TRUE(repairNear(s->edgeSegment(1).getStart(), {100 + h, h, -h}));
    EXPECT_TRUE(repairNear(s->edgeSegment(3).getEndPoint(ENDV), {-h, h, -h}));
    EXPECT_TRUE(repairNear(s->edgeSegment(2).getStart(), {80, -20, 20}));
    // Every corner stays on the plane.
    for (int32_t e = 0; e < s->getNumEdges(); ++e) {
        const Location3& p = s->edgeSegment(e).getStart();
        EXPECT_NEAR(s->heightAt(p.x, p.y), p.z, 1e-9);
    }
    // Back in by 10 gives the outline it had.
    EXPECT_NEAR(s->moveEdge(0, -10.0), -10.0, 1e-9);
    EXPECT_TRUE(repairNear(s->edgeSegment(0).getStart(), {0, 0, 0}));
    EXPECT_TRUE(repairNear(s->edgeSegment(0).getEndPoint(ENDV), {100, 0, 0}));
}

TEST(RoofSurfaceRepair, MovesThatCannotBeMadeAnswerNothingAndLeaveTheOutline)
{
    struct Case {
        const char* name;
        std::vector<Location3> corners;
        double x;
        double moved;
    };
    const double t = 0.005 / std::sqrt(3.0);
    for (const Case& c : std::vector<Case>{
             {"an edge 0.09 long", {{0, 0, 0}, {0.09, 0, 0}, {0.045, -0.045, 0.045}}, 5.0, 0.0},
             {"an edge 0.1 long", {{0, 0, 0}, {0.1, 0, 0}, {0.05, -0.05, 0.05}}, 0.01, 0.01},
             // The next edge is 0.005 long: moving in would cross it.
             {"in past a neighbour 0.005 long",
              {{0, 0, 0}, {100, 0, 0}, {100 - t, -t, t}, {80, -20, 20}, {20, -20, 20}},
              -1.0,
              0.0},
             // Even a move that would only shorten it.
             {"in by 0.001 beside a neighbour 0.005 long",
              {{0, 0, 0}, {100, 0, 0}, {100 - t, -t, t}, {80, -20, 20}, {20, -20, 20}},
              -0.001,
              0.0},
             {"out from a neighbour 0.005 long",
              {{0, 0, 0}, {100, 0, 0}, {100 - t, -t, t}, {80, -20, 20}, {20, -20, 20}},
              1.0,
              1.0},
             // In past the ends of the hips: the edge would turn round.
             {"in past the top", {{0, 0, 0}, {100, 0, 0}, {80, -20, 20}, {20, -20, 20}}, -40.0, 0.0},
         }) {
        SCOPED_TRACE(c.name);
        const double x1 = c.corners[1].x;
        std::unique_ptr<roofSurf> s = repairSurface(0, x1, 45.0, c.corners);
        std::vector<segment3> before;
        for (int32_t e = 0; e < s->getNumEdges(); ++e) {
            before.push_back(s->edgeSegment(e));
        }
        EXPECT_NEAR(s->moveEdge(0, c.x), c.moved, 1e-9);
        if (c.moved == 0.0) {
            for (int32_t e = 0; e < s->getNumEdges(); ++e) {
                EXPECT_TRUE(repairNear(s->edgeSegment(e).getStart(), before[size_t(e)].getStart())) << e;
                EXPECT_TRUE(repairNear(s->edgeSegment(e).getOffset(), before[size_t(e)].getOffset())) << e;
            }
        }
    }
}

TEST(RoofSurfaceRepair, SurfacesMergeOnlyWithTheirOwnKind)
{
    struct Case {
        double pitch;
        double other;
        uint32_t otherFlags;
        bool same;
    };
    for (const Case& c : std::vector<Case>{
             {89.0, 95.0, 0, false},
             {88.0, 45.0, 0, true},
             {95.0, 90.0, 0, true},
             {89.0, 89.0, 0, false},
             {88.0, 45.0, roofSurf::kBreakSurface, false},
         }) {
        roofSurf a(Line(pvector(Location2(0, 0), Location2(10, 0))));
        roofSurf b(Line(pvector(Location2(0, 0), Location2(10, 0))));
        a.setPitchAngle(c.pitch);
        b.setPitchAngle(c.other);
        b.setSurfFlags(c.otherFlags);
        EXPECT_EQ(a.isSameKindForMerge(b), c.same) << c.pitch << " and " << c.other;
    }
    roofSurf kept(Line(pvector(Location2(0, 0), Location2(10, 0))));
    EXPECT_FALSE(kept.endsAtKeptBreak());
    kept.setSurfFlags(roofSurf::kBreakSurface);
    EXPECT_TRUE(kept.endsAtKeptBreak());
}

TEST(RoofSurfaceRepair, TheOverhangRunComesFromTheRiseItsFlagsChoose)
{
    struct Case {
        const char* name;
        double pitch;
        uint32_t flags;
        int32_t runFine;
        double shift;
        double rise;
        double run;
        double riseAfter;
    };
    const double r45 = std::sqrt(2.0);
    const double tan26 = 0.5;
    const double sin26 = 1.0 / std::sqrt(5.0);
    const double cos80 = std::cos(80.0 * std::numbers::pi / 180.0);
    const double sin80 = std::sin(80.0 * std::numbers::pi / 180.0);
    for (const Case& c : std::vector<Case>{
             // The gable run 24 at 45 degrees: 24 / sin 45.
             {"gable run", 45.0, 0x2000, -1, 0.0, 0.0, 24.0 * r45, 24.0},
             // The rise given is kept without flags.
             {"rise kept", std::atan(0.5) * 180.0 / std::numbers::pi, 0, -1, 0.0, 9.0, 9.0 / sin26, 9.0},
             // Shared run: the shift plus the run (10 in) at the pitch.
             {"shared run", std::atan(0.5) * 180.0 / std::numbers::pi, 0x100000, 160, 2.0, 0.0, 12.0 * tan26 / sin26,
              6.0},
             // Shared run without its own run: the eave run 18.
             {"shared, eave run", 45.0, 0x100000, -1, 0.0, 0.0, 18.0 * r45, 18.0},
             // 200 of gable run at 80 degrees is beyond 4 × 18 and 96: the
             // eave run over the cosine instead.
             {"too long", 80.0, 0x2000, -1, 0.0, 0.0, 18.0 / cos80, 18.0 / cos80 * sin80},
         }) {
        SCOPED_TRACE(c.name);
        roofSurf s(Line(pvector(Location2(0, 0), Location2(10, 0))));
        s.setPitchAngle(c.pitch);
        s.setSurfFlags(c.flags);
        s.setRunFine(c.runFine);
        s.setBaselineShift(c.shift);
        double rise = c.rise;
        const double gable = c.pitch == 80.0 ? 200.0 : 24.0;
        EXPECT_NEAR(s.getOverhangRun(gable, 18.0, rise), c.run, 1e-9);
        EXPECT_NEAR(rise, c.riseAfter, 1e-9);
    }
    roofSurf s(Line(pvector(Location2(0, 0), Location2(10, 0))));
    s.setPitchAngle(45.0);
    s.setSurfFlags(0x2000);
    double rise = 0.0;
    EXPECT_NEAR(s.getOverhangRun(24.0, 18.0, rise), 33.94, 0.005);
}

TEST(RoofSurfaceRepair, OutlineCleanUpsKeepTheRestInOrder)
{
    // Edges running against the first, not vertical, are gable sides.
    std::unique_ptr<roofSurf> s = repairSurface(
        0, 100, 45.0, {{0, 0, 0}, {100, 0, 0}, {100, -20, 20}, {50, -20, 20}, {49.5, -20, 50}, {0, -20, 50}});
    s->markGableSideEdges();
    EXPECT_EQ(s->edgeKind(0), -1);
    EXPECT_EQ(s->edgeKind(1), 1) << "square to the first";
    EXPECT_EQ(s->edgeKind(2), -5);
    EXPECT_EQ(s->edgeKind(3), 3) << "nearly vertical";
    EXPECT_EQ(s->edgeKind(4), -5);
    EXPECT_EQ(s->edgeKind(5), 5) << "square to the first";

    // The records strictly between 3 and 1, wrapping past the last: 4 and 0.
    std::unique_ptr<roofSurf> r =
        repairSurface(0, 100, 45.0, {{0, 0, 0}, {100, 0, 0}, {90, -10, 10}, {50, -20, 20}, {10, -10, 10}});
    int32_t a = 3;
    int32_t b = 1;
    r->removeEdgeRange(a, b, false);
    ASSERT_EQ(r->getNumEdges(), 3);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 0);
    EXPECT_EQ(r->edgeKind(0), 1);
    EXPECT_EQ(r->edgeKind(2), 3);
    // With swap, between 1 and 3.
    std::unique_ptr<roofSurf> q =
        repairSurface(0, 100, 45.0, {{0, 0, 0}, {100, 0, 0}, {90, -10, 10}, {50, -20, 20}, {10, -10, 10}});
    a = 3;
    b = 1;
    q->removeEdgeRange(a, b, true);
    ASSERT_EQ(q->getNumEdges(), 4);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(q->edgeKind(2), 3);

    // A zero-length neighbour of a long edge goes, one before a short edge
    // stays.
    std::unique_ptr<roofSurf> z =
        repairSurface(0, 100, 45.0, {{0, 0, 0}, {100, 0, 0}, {100, 0, 0}, {80, -20, 20}, {20, -20, 20}});
    std::vector<int32_t> removed;
    EXPECT_TRUE(z->removeTinyNeighbours(0, removed));
    ASSERT_EQ(removed, std::vector<int32_t>{1});
    EXPECT_EQ(z->getNumEdges(), 4);
    EXPECT_TRUE(repairNear(z->edgeSegment(1).getStart(), {100, 0, 0}));
    std::unique_ptr<roofSurf> shortEdge =
        repairSurface(0, 10, 45.0, {{0, 0, 0}, {10, 0, 0}, {10, 0, 0}, {5, -5, 5}});
    removed.clear();
    EXPECT_FALSE(shortEdge->removeTinyNeighbours(0, removed));
    EXPECT_EQ(shortEdge->getNumEdges(), 4);
}

namespace {

// A master holding one section whose surfaces are the ones given.
std::unique_ptr<roofMaster> repairMaster(std::vector<std::unique_ptr<roofSurf>> surfaces)
{
    auto master = std::make_unique<roofMaster>();
    auto* section = new roofSec();
    for (auto& s : surfaces) {
        section->appendEdge(s.release());
    }
    section->setClosed(true);
    master->insertSorted(section);
    return master;
}

} // namespace

TEST(RoofRepairPasses, AFreeEdgeOnTheTopEdgeOfASteeperSurfaceIsNoEaveAndStays)
{
    struct Case {
        double lowerPitch;
        int32_t kind;
    };
    for (const Case& c : std::vector<Case>{{30.0, -8}, {45.0, -1}}) {
        // r: a steep lower surface whose top edge (kind -3) at height 20 runs
        // the same way as q's free edge lying on it.
        std::unique_ptr<roofSurf> r = repairTrapezoid();
        r->setPitchAngle(c.lowerPitch);
        auto q = std::make_unique<roofSurf>(Line(pvector(Location2(20, -20), Location2(80, -20))));
        q->setPitchAngle(45.0);
        q->setBaseHeight(20.0);
        q->computePlane();
        q->allocateEdges(3);
        q->setNumEdges(3);
        q->setEdgeSegment(0, repairSeg({20, -20, 20}, {80, -20, 20}));
        q->setEdgeSegment(1, repairSeg({80, -20, 20}, {50, -50, 50}));
        q->setEdgeSegment(2, repairSeg({50, -50, 50}, {20, -20, 20}));
        q->setEdgeKind(0, -1);
        // The top edge runs against r's baseline: turned to run with q's.
        r->setEdgeSegment(2, repairSeg({20, -20, 20}, {80, -20, 20}));
        std::vector<std::unique_ptr<roofSurf>> list;
        list.push_back(std::move(r));
        roofSurf* upper = q.get();
        list.push_back(std::move(q));
        std::unique_ptr<roofMaster> master = repairMaster(std::move(list));
        master->markEavesOnTopEdges();
        EXPECT_EQ(upper->edgeKind(0), c.kind) << c.lowerPitch;
        if (c.kind == -8) {
            // Not an eave: the overhang pass leaves it.
            Document document;
            roofParms parms(&document);
            parms.setLength(1, 18 * 16);
            fixRoofOverhangs(*master, parms);
            EXPECT_TRUE(repairNear(upper->edgeSegment(0).getStart(), {20, -20, 20}));
        }
    }
}

TEST(RoofRepairPasses, EavesMoveOutByTheOverhangAndAtMost48ShortMovesAreTriedAgain)
{
    // A free eave 100 long moves out by the overhang run in one go: nothing
    // to try again.
    {
        std::vector<std::unique_ptr<roofSurf>> list;
        list.push_back(repairTrapezoid());
        roofSurf* s = list.front().get();
        std::unique_ptr<roofMaster> master = repairMaster(std::move(list));
        Document document;
        roofParms parms(&document);
        parms.setLength(1, 12 * 16);
        EXPECT_EQ(fixRoofOverhangs(*master, parms), 0u);
        // 12 out in plan, 12 down at 45 degrees.
        EXPECT_TRUE(repairNear(s->edgeSegment(0).getStart(), {-12, 12, -12}));
        EXPECT_TRUE(repairNear(s->edgeSegment(0).getEndPoint(ENDV), {112, 12, -12}));
    }
    // Eaves 0.05 long cannot move: each is recorded, up to 48.
    for (const auto& [count, recorded] : std::vector<std::pair<int, size_t>>{{47, 47}, {50, 48}}) {
        std::vector<std::unique_ptr<roofSurf>> list;
        for (int i = 0; i < count; ++i) {
            list.push_back(repairSurface(0, 0.05, 45.0, {{0, 0, 0}, {0.05, 0, 0}, {0.025, -0.025, 0.025}}));
        }
        std::unique_ptr<roofMaster> master = repairMaster(std::move(list));
        Document document;
        roofParms parms(&document);
        parms.setLength(1, 18 * 16);
        EXPECT_EQ(fixRoofOverhangs(*master, parms), recorded) << count;
    }
    // Without an overhang nothing moves.
    {
        std::vector<std::unique_ptr<roofSurf>> list;
        list.push_back(repairTrapezoid());
        roofSurf* s = list.front().get();
        std::unique_ptr<roofMaster> master = repairMaster(std::move(list));
        Document document;
        roofParms parms(&document);
        parms.setLength(1, 0);
        parms.setLength(5, 0);
        runRoofRepairPasses(*master, parms);
        EXPECT_TRUE(repairNear(s->edgeSegment(0).getStart(), {0, 0, 0}));
        EXPECT_EQ(s->edgeKind(0), -1);
        EXPECT_EQ(s->edgeKind(2), -3);
    }
}

TEST(RoofSurfaceRepair, AWallsPitchValueIsRiseInSixteenthsPerFootOrMinutesOfArc)
{
    EXPECT_NEAR(roofSurf::wallPitchDegrees(96, false), 26.565051, 1e-6);
    EXPECT_NEAR(roofSurf::wallPitchDegrees(192, false), 45.0, 1e-9);
    EXPECT_NEAR(roofSurf::wallPitchDegrees(1800, true), 30.0, 1e-9);
}

TEST(RoofSurfaceRepair, APitchAndRunSharedRoundTheLoopUpToItsGablesMarkTheSurface)
{
    struct Case {
        const char* name;
        int changed;
        uint32_t changedFlags;
        double pitch;
        int32_t run;
        uint32_t parmsFlags;
        bool shared;
    };
    // Surface 0 of a loop of six; the one changed is surface 3, across it.
    for (const Case& c : std::vector<Case>{
             {"all alike", 3, 0, 30.0, 100, 0, true},
             {"another pitch across", 3, 0, 35.0, 100, 0, false},
             {"another run across", 3, 0, 30.0, 120, 0, false},
             {"beyond gables both ways", 3, roofSurf::kVertical, 35.0, 100, 0, true},
             {"beyond a gable one way only", 2, 0, 35.0, 100, 0, false},
             {"runs never shared", 3, 0, 30.0, 100, 0x4000000, false},
         }) {
        roofSec section;
        const std::vector<Location2> corners{{0, 0}, {100, 0}, {200, 0}, {200, 100}, {100, 100}, {0, 100}};
        for (size_t i = 0; i < corners.size(); ++i) {
            auto* s = new roofSurf(Line(pvector(corners[i], corners[(i + 1) % corners.size()])));
            s->setPitchAngle(30.0);
            s->setRunFine(100);
            section.appendEdge(s);
        }
        section.setClosed(true);
        // Gables on both sides of surface 3 in the gable cases.
        if (c.changedFlags != 0) {
            section.surface(2)->setSurfFlags(c.changedFlags);
            section.surface(4)->setSurfFlags(c.changedFlags);
        }
        if (c.changed == 2) {
            section.surface(1)->setSurfFlags(roofSurf::kVertical);
        }
        section.surface(c.changed)->setPitchAngle(c.pitch);
        section.surface(c.changed)->setRunFine(c.run);
        Document document;
        roofParms parms(&document);
        parms.setFlagWord(c.parmsFlags);
        roofSurf& s = *section.surface(0);
        EXPECT_EQ(s.sharesPitchAroundLoop(parms), c.shared) << c.name;
        EXPECT_EQ((s.getSurfFlags() & roofSurf::kSharedPitchRun) != 0, c.shared) << c.name;
    }
}
