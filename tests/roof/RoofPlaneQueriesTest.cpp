// The small questions asked of a roof plane: its eave and ridge edges, the
// height of a lower surface, the edge along a line and the lowest height
// over an outline.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "cad/Line.h"
#include "cad/polyLine.h"
#include "roof/Roof.h"
#include "roof/roofBaseline.h"

namespace {

// A plane over the corners, its first edge the baseline, at the pitch.
std::unique_ptr<Roof> queryPlane(const std::vector<Location2>& corners, double pitch, double base = 100.0)
{
    auto plane = std::make_unique<Roof>();
    for (size_t i = 0; i < corners.size(); ++i) {
        plane->appendEdge(new Line(pvector(corners[i], corners[(i + 1) % corners.size()])));
    }
    plane->setClosed(true);
    plane->recalculate();
    plane->getBaseline().setPvector(pvector(corners[0], corners[1]));
    plane->setElevation(base);
    plane->setPitchAngle(pitch);
    const double t = pitch * std::numbers::pi / 180.0;
    plane->setNormal({0.0, -std::sin(t), std::cos(t)});
    return plane;
}

} // namespace

TEST(RoofPlaneQueries, TheEaveIsNearestTheBaselineAndTheRidgeFarthest)
{
    std::unique_ptr<Roof> plane = queryPlane({{0, 0}, {100, 0}, {100, 50}, {0, 50}}, 30.0);
    EXPECT_EQ(plane->findEaveOrRidgeEdge(false), &plane->getLine(0));
    EXPECT_EQ(plane->findEaveOrRidgeEdge(true), &plane->getLine(2));
    // A triangle has no edge along its baseline but the baseline itself.
    std::unique_ptr<Roof> hip = queryPlane({{0, 0}, {100, 0}, {50, 50}}, 30.0);
    EXPECT_EQ(hip->findEaveOrRidgeEdge(true), &hip->getLine(0));
    Roof empty;
    EXPECT_EQ(empty.findEaveOrRidgeEdge(false), nullptr);
}

TEST(RoofPlaneQueries, ALowerSurfaceLiesTheThicknessBelowSquareToThePlane)
{
    const Location2 p(50, 20);
    std::unique_ptr<Roof> flat = queryPlane({{0, 0}, {100, 0}, {100, 50}, {0, 50}}, 0.0);
    EXPECT_DOUBLE_EQ(flat->getLowerSurfaceHeightAt(6.0, p), flat->getSurfaceHeightAt(p, 1, -1) - 6.0);
    std::unique_ptr<Roof> sloped = queryPlane({{0, 0}, {100, 0}, {100, 50}, {0, 50}}, 30.0);
    const double top = sloped->getSurfaceHeightAt(p, 1, -1);
    EXPECT_NEAR(sloped->getLowerSurfaceHeightAt(6.0, p), top - 6.0 / std::cos(std::numbers::pi / 6.0), 1e-12);
    // Measured along the normal first, the vertical drop is the thickness.
    sloped->setRoofFlags(0x800);
    EXPECT_NEAR(sloped->getLowerSurfaceHeightAt(6.0, p), top - 6.0, 1e-12);
}

TEST(RoofPlaneQueries, AnEdgeAlongALineCoversMostOfIt)
{
    std::unique_ptr<Roof> plane = queryPlane({{0, 0}, {100, 0}, {100, 50}, {0, 50}}, 30.0);
    struct Case {
        Location2 a;
        Location2 b;
        double distance;
        int edge;
    };
    for (const Case& c : {Case{{4, 0}, {104, 0}, 1.0, 0}, Case{{10, 0}, {110, 0}, 1.0, -1},
                          Case{{4, 1}, {104, 1}, 2.0, 0}, Case{{4, 1}, {104, 1}, 0.5, -1},
                          Case{{104, 50}, {4, 50}, 1.0, 2}, Case{{4, 0}, {104, 3}, 5.0, -1}}) {
        const Line line(pvector(c.a, c.b));
        const Line* found = Roof::findEdgeAlongLine(line, *plane, c.distance);
        EXPECT_EQ(found, c.edge < 0 ? nullptr : &plane->getLine(c.edge)) << c.a.x << "," << c.a.y << " " << c.distance;
    }
}

TEST(RoofPlaneQueries, TheLowestHeightOverAnOutlineIsAtTheCornerNearestTheEave)
{
    // The plane lies on the right of its baseline, the first edge, and rises
    // away from it.
    std::unique_ptr<Roof> plane = queryPlane({{100, 0}, {0, 0}, {0, 50}, {100, 50}}, 30.0);
    polyLineS outline;
    for (const auto& [a, b] : std::vector<std::pair<Location2, Location2>>{
             {{20, 10}, {40, 10}}, {{40, 10}, {40, 30}}, {{40, 30}, {20, 30}}, {{20, 30}, {20, 10}}}) {
        outline.appendEdge(new Line(pvector(a, b)));
    }
    Location2 at;
    const double h = plane->getLowestHeightOver(outline, at);
    EXPECT_NEAR(h, plane->getSurfaceHeightAt({20, 10}, 1, -1), 1e-12);
    EXPECT_NEAR(at.y, 10.0, 1e-12);
    EXPECT_LT(h, plane->getSurfaceHeightAt({20, 30}, 1, -1));
    // A plane rising the other way is lowest at the other side.
    std::unique_ptr<Roof> other = queryPlane({{0, 50}, {100, 50}, {100, 0}, {0, 0}}, 30.0);
    const double o = other->getLowestHeightOver(outline, at);
    EXPECT_NEAR(o, other->getSurfaceHeightAt({20, 30}, 1, -1), 1e-12);
    EXPECT_NEAR(at.y, 30.0, 1e-12);
}
