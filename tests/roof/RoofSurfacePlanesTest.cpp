// The planes of roof surfaces, their side lines, the removal of surfaces too
// short to stay and the stretching of neighbour chains.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "common/ReportWatch.h"
#include "roof/roofSec.h"
#include "roof/roofSurf.h"

using testing_support::ReportWatch;

namespace {

// A closed section through the corners, every surface at the pitch and at
// height 0. Clockwise outlines rise inwards.
std::unique_ptr<roofSec> sectionOf(const std::vector<Location2>& corners, const std::vector<double>& pitches)
{
    auto section = std::make_unique<roofSec>();
    for (size_t i = 0; i < corners.size(); ++i) {
        auto* surface = new roofSurf(Line(pvector(corners[i], corners[(i + 1) % corners.size()])));
        surface->setPitchAngle(pitches[i % pitches.size()]);
        section->appendEdge(surface);
    }
    return section;
}

double planAngleDegrees(const Location3& v)
{
    return std::atan2(v.y, v.x) * 180.0 / std::numbers::pi;
}

} // namespace

TEST(RoofSurfacePlanes, ThePlaneRisesToTheRightOfTheBaselineAtThePitch)
{
    roofSurf flat(Line(pvector(Location2(3, 4), Location2(13, 4))));
    flat.setBaseHeight(97.5);
    flat.computePlane();
    EXPECT_EQ(flat.normal().x, 0.0);
    EXPECT_EQ(flat.normal().y, 0.0);
    EXPECT_EQ(flat.normal().z, 1.0);
    EXPECT_EQ(flat.getPlaneD(), 97.5);

    roofSurf sloped(Line(pvector(Location2(0, 0), Location2(0, 10))));
    sloped.setBaseHeight(96.0);
    sloped.setPitchAngle(30.0);
    sloped.computePlane();
    // Running along +y, the right is +x: one unit in rises tan 30.
    const Location3 inside(1.0, 5.0, 96.0 + std::tan(std::numbers::pi / 6.0));
    EXPECT_NEAR(sloped.normal().dot(inside), sloped.getPlaneD(), 1e-12);
    EXPECT_NEAR(sloped.normal().magnitude(), 1.0, 1e-15);
    const Location3 outside(-1.0, 5.0, 96.0 + std::tan(std::numbers::pi / 6.0));
    EXPECT_GT(std::fabs(sloped.normal().dot(outside) - sloped.getPlaneD()), 0.5);
}

TEST(RoofSurfacePlanes, SideLinesOfARectangleAreItsHips)
{
    // 30 x 20 ft, clockwise, all at 45 degrees.
    auto section = sectionOf({{0, 0}, {0, 240}, {360, 240}, {360, 0}}, {45.0});
    section->prepareSection();
    ASSERT_EQ(section->numEdges(), 4);
    for (int32_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        roofSurf* s = section->surface(i);
        const Location3 corner(s->getStart(), 0.0);
        const Location3 end(s->getEndPoint(ENDV), 0.0);
        // Through the corners, in both planes, downwards at the start and
        // upwards at the end, at 45 degrees to the baseline in plan.
        EXPECT_LT(s->getStartLine().distanceToLine(corner), 1e-9);
        EXPECT_LT(s->getEndLine().distanceToLine(end), 1e-9);
        EXPECT_LT(s->getStartLine().getOffset().z, 0.0);
        EXPECT_GT(s->getEndLine().getOffset().z, 0.0);
        const Location3 up = s->getStartLine().getOffset().negated();
        const double base = std::atan2(s->getDirection(STARTV).dy, s->getDirection(STARTV).dx) * 180.0 / std::numbers::pi;
        EXPECT_NEAR(std::remainder(planAngleDegrees(up) - base + 45.0, 360.0), 0.0, 1e-9);
        EXPECT_NEAR(s->getStartLine().getOffset().magnitude(), 3000.0, 1e-9);
        EXPECT_EQ(s->getSideFlags(0) & 1, 0);
    }
}

TEST(RoofSurfacePlanes, StartLinesBetweenSurfacesOfOneDirectionFollowTheirPitches)
{
    // The bottom edge split in two at x = 200; the second piece's start line
    // meets the first piece.
    for (const double second : {30.0, 30.02}) {
        SCOPED_TRACE(second);
        auto section = sectionOf({{0, 0}, {0, 240}, {360, 240}, {360, 0}, {200, 0}}, {30.0, 30.0, 30.0, 30.0, second});
        for (int32_t i = 0; i < section->numEdges(); ++i) {
            section->surface(i)->computePlane();
        }
        roofSurf* piece = section->surface(4);
        EXPECT_FALSE(piece->computeSideLines());
        const segment3& line = piece->getStartLine();
        EXPECT_NEAR(line.getEndPoint(ENDV).x, 200.0, 1e-9);
        EXPECT_NEAR(line.getEndPoint(ENDV).y, 0.0, 1e-9);
        EXPECT_NEAR(line.getEndPoint(ENDV).z, 0.0, 1e-9);
        if (second == 30.0) {
            // From 1500 out, straight in from the corner, lifted into the plane.
            EXPECT_NEAR(line.getStart().x, 200.0, 1e-9);
            EXPECT_NEAR(line.getStart().y, 1500.0, 1e-9);
            EXPECT_NEAR(line.getStart().z, 1500.0 * std::tan(std::numbers::pi / 6.0), 1e-6);
        } else {
            // In the plane perpendicular to the baseline, down the slope.
            EXPECT_NEAR(line.getOffset().x, 0.0, 1e-9);
            EXPECT_NEAR(line.getOffset().magnitude(), 3000.0, 1e-9);
            EXPECT_LT(line.getOffset().z, 0.0);
            EXPECT_NEAR(piece->normal().dot(line.getStart()), piece->getPlaneD(), 1e-9);
        }
    }
}

TEST(RoofSurfacePlanes, AShortSurfaceWhoseSideLinesCrossBehindItsStartIsRemoved)
{
    // A 0.05 chamfer at the corner (360, 0): its hips cross behind it. The
    // bottom edge before it is examined again and meets the right-hand side.
    auto section = sectionOf({{0, 0}, {0, 240}, {360, 240}, {360, 0.05 / std::sqrt(2.0)},
                              {360 - 0.05 / std::sqrt(2.0), 0}},
                             {45.0});
    ASSERT_EQ(section->numEdges(), 5);
    auto* chamfer = section->surface(3);
    for (int32_t i = 0; i < 5; ++i) {
        section->surface(i)->computePlane();
    }
    EXPECT_TRUE(chamfer->computeSideLines());
    section->prepareSection();
    ASSERT_EQ(section->numEdges(), 4);
    roofSurf* right = section->surface(2);
    // Its end line is now the hip with the bottom edge, at 45 degrees.
    const Location3 up = right->getEndLine().getOffset();
    EXPECT_NEAR(std::fabs(up.x), std::fabs(up.y), 1e-6);

    // Between two pieces of one plane it stays: its side lines run side by
    // side.
    auto straight = sectionOf({{0, 0}, {0, 240}, {360, 240}, {360, 0}, {200.05, 0}, {200, 0}}, {45.0});
    straight->prepareSection();
    EXPECT_EQ(straight->numEdges(), 6);
}

TEST(RoofSurfacePlanes, NeighbourChainsStretchAndComeBackWithoutLosingARecord)
{
    // A two-surface loop plans for four records; its three holes' surfaces
    // start six chains.
    auto section = sectionOf({{0, 0}, {0, 100}}, {30.0});
    std::vector<std::unique_ptr<roofSurf>> others;
    std::vector<roofSurf*> starts;
    for (int h = 0; h < 3; ++h) {
        auto* hole = sectionOf({{10.0 + 20 * h, 10}, {20.0 + 20 * h, 10}}, {30.0}).release();
        section->addContained(hole, true);
        for (int32_t i = 0; i < 2; ++i) {
            roofSurf* s = hole->surface(i);
            auto next = std::make_unique<roofSurf>(Line(pvector(s->getEndPoint(ENDV), Location2(90, 90))));
            segment3 endLine(Location3(1, 2, 3), Location3(0, 0, 1));
            next->setEndLine(endLine);
            s->linkNextNeighbour(next.get());
            starts.push_back(s);
            others.push_back(std::move(next));
        }
    }
    std::vector<pvector> before;
    for (roofSurf* s : starts) {
        before.push_back(s->getPvector());
    }
    ReportWatch watch(true);
    std::vector<roofSec::ChainRecord> snapshot = section->stretchNeighbourChains();
    EXPECT_EQ(watch.count("314000454"), 1);
    ASSERT_EQ(snapshot.size(), 7u);
    EXPECT_EQ(snapshot.back().surface, nullptr);
    for (size_t k = 0; k < starts.size(); ++k) {
        SCOPED_TRACE(k);
        const Location2 start = starts[k]->getStart();
        EXPECT_NEAR(starts[k]->getLength(), std::hypot(90 - start.x, 90 - start.y), 1e-9);
        EXPECT_EQ(starts[k]->getDirection(STARTV).dx, before[k].getDirection(STARTV).dx);
        EXPECT_EQ(starts[k]->getEndLine().getStart().y, 2.0);
    }
    roofSec::restoreNeighbourChains(snapshot);
    EXPECT_TRUE(snapshot.empty());
    for (size_t k = 0; k < starts.size(); ++k) {
        EXPECT_EQ(starts[k]->getLength(), before[k].getLength());
        EXPECT_EQ(starts[k]->getEndLine().getStart().y, 0.0);
    }
    for (roofSurf* s : starts) {
        s->linkNextNeighbour(nullptr);
    }
}
