/*
 * Builds a small terrain on a real plan and asks it for heights, so that interpolator tests need
 * only place samples and breaks. A test puts its points and breaks on the floor, calls build() to
 * run the terrain's own rebuild, then reads heights through the master interpolator or looks into
 * the radial-basis one. A change of site or kernel has to come before build(), and a change of
 * site before the samples too, since it replaces the plan. The solver's linear system can also be
 * set up here independently, from the points in tree order, to check the stored weights against
 * it.
 */
#pragma once
// A plan with a square terrain site to build heights on, shared by the
// interpolator tests.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "common/StateGuards.h"
#include "common/TestSupport.h"
#include "dialogs/progressDlg.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "error/MessagingTestSupport.h"
#include "host/TickCount.h"
#include "terrain/Break.h"
#include "terrain/ElevationLine.h"
#include "terrain/ElevationPoint.h"
#include "terrain/Interpolator.h"
#include "terrain/LuMatrix.h"
#include "terrain/Terrain.h"
#include "terrain/TerrainElevationSource.h"
#include "terrain/TerrainSurface.h"
#include "terrain/TreeCursor.h"

namespace terrain_tests {

using TerrainSpace::Break;
using TerrainSpace::ElevationLine;
using TerrainSpace::ElevationPoint;
using TerrainSpace::MasterInterpolator;
using TerrainSpace::Terrain;
using TerrainSpace::TerrainPolygon;
using TerrainSpace::TerrainSurface;
using TerrainSpace::TerrainTriangle;
using TerrainSpace::V7Interpolator;

// Deterministic points in [lo, hi)².
struct PointMaker {
    // The fixed seed makes every new PointMaker repeat the same sequence, so a test sees the same
    // points on each run.
    uint64_t state = 12345;
    double next(double lo, double hi)
    {
        // A linear congruential step; the unsigned product wraps modulo 2^64, which the language
        // defines.
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        // Dropping 11 bits leaves 53, which a double holds exactly; divided by 2^53 they give a
        // fraction from 0 to just below 1.
        return lo + (hi - lo) * double(state >> 11) / double(1ull << 53);
    }
};

// Franke's test surface for scattered data: three bumps and a dip on the unit square. The second
// term is linear in y, not squared.
inline double franke(double x, double y)
{
    return 0.75 * std::exp(-((9 * x - 2) * (9 * x - 2) + (9 * y - 2) * (9 * y - 2)) / 4) +
           0.75 * std::exp(-((9 * x + 1) * (9 * x + 1)) / 49 - (9 * y + 1) / 10) +
           0.5 * std::exp(-((9 * x - 7) * (9 * x - 7) + (9 * y - 3) * (9 * y - 3)) / 4) -
           0.2 * std::exp(-(9 * x - 4) * (9 * x - 4) - (9 * y - 7) * (9 * y - 7));
}

struct HeightFloor : ::testing::Test {
    HeightFloor()
    {
        testing_support::ensureGui();
        document.setGenInfo(std::make_unique<genPlanInfo>(&document));
        document.setFloorPlan(1, std::make_unique<plan>(&document));
        floor = document.getFloorPlan(1);
        terrain.setFromPoints({{0, 0}, {100, 0}, {100, 100}, {0, 100}}, false, true);
        terrain.joinPlan(floor);
        // The triangle size decides (the rebuild derives the count from it).
        terrain.getProperties().triangleCountMode = TerrainSpace::TerrainProperties::kSizeDecides;
        terrain.getProperties().surfaceTriangleSize = 30.0;
    }
    // A fresh plan with a square site of the size: the small systems are
    // solved by SVD, whose cut of small singular values needs the kernel
    // terms and the plane's columns of one scale.
    void useSite(double size)
    {
        // Samples added before this stay with the former plan, so the site has to be chosen first
        // and floor fetched anew.
        document.setFloorPlan(1, std::make_unique<plan>(&document));
        floor = document.getFloorPlan(1);
        terrain.setFromPoints({{0, 0}, {size, 0}, {size, size}, {0, size}}, false, true);
        terrain.joinPlan(floor);
        // Keeps the ratio of the default site, 30 to 100; a site of size 1 gets triangles of 0.3.
        terrain.getProperties().surfaceTriangleSize = size * 0.3;
    }
    // Samples at the four corners 10 inside the site, at the heights.
    void addCornerPoints(double a, double b, double c, double d)
    {
        // The positions are fixed for the default site of 100; on a smaller one from useSite they
        // may fall outside.
        addPoint(10, 10, a);
        addPoint(90, 10, b);
        addPoint(10, 90, c);
        addPoint(90, 90, d);
    }
    void addPoint(double x, double y, double z)
    {
        auto* point = new ElevationPoint(&document, 0);
        point->setCentre(Location2(x, y));
        point->setElevation(z);
        floor->addObject(point);
    }
    Break* addBreak(std::vector<Location2> points, bool closed = false)
    {
        auto* brk = new Break;
        brk->setFromPoints(points, false, closed);
        brk->setClosed(closed);
        floor->addObject(brk);
        return brk;
    }
    // The ASSERT leaves only this method, not the test that called it, so a test goes on after a
    // failed build unless it checks for the failure.
    void build()
    {
        terrain.invalidateAll();
        ASSERT_TRUE(terrain.buildWith(&dialog));
    }
    double heightAt(double x, double y)
    {
        // The z passed in is far from the heights used here, so a result that merely echoed it
        // would stand out.
        Location3 point(x, y, -777.0);
        return terrain.getMasterInterpolator().getHeight(point, true);
    }
    // Franke's function sampled at count points of the unit square, built
    // with the kernel.
    void buildFranke(int count, int32_t kernel)
    {
        useSite(1.0);
        terrain.setKernel(kernel);
        PointMaker maker;
        for (int i = 0; i < count; ++i) {
            // Two statements fix the order of the draws; as arguments of one call, x and y could
            // be drawn in either order.
            const double x = maker.next(0, 1);
            const double y = maker.next(0, 1);
            addPoint(x, y, franke(x, y));
        }
        build();
    }
    V7Interpolator& radial() { return terrain.getMasterInterpolator().getRadialBasis(); }
    // Copies the points in the order the tree cursor visits them, which need not be the order they
    // were added in.
    std::vector<Location3> treeOrder(V7Interpolator& interpolator)
    {
        std::vector<Location3> points;
        TerrainSpace::TreeCursor<Location3> cursor{interpolator.getPointTree().getRootSlot()};
        for (Location3* p = cursor.first(); p != nullptr; p = cursor.next()) {
            points.push_back(*p);
        }
        return points;
    }
    // The system the interpolator solves, built here from its points.
    static TerrainSpace::SolverMatrix systemOf(const std::vector<Location3>& points, int32_t kernel,
                                               std::vector<double>& rhs)
    {
        // Rows and columns count from 1, so rhs has n + 4 slots with slot 0 unused. Three points
        // give a 6 by 6 system.
        const int32_t n = int32_t(points.size());
        TerrainSpace::SolverMatrix a(n + 3);
        rhs.assign(size_t(n) + 4, 0.0);
        for (int32_t i = 1; i <= n; ++i) {
            const Location3& p = points[size_t(i - 1)];
            for (int32_t j = 1; j <= n; ++j) {
                if (i != j) {
                    const Location3& q = points[size_t(j - 1)];
                    a[i][j] = V7Interpolator::kernel(kernel, std::hypot(q.x - p.x, q.y - p.y));
                }
            }
            // The plane's terms x, y and 1 border the kernel block on both sides. The last three
            // rows have a right side of 0, which makes the weights sum to zero, alone and when
            // multiplied by x or y.
            a[i][n + 1] = a[n + 1][i] = p.x;
            a[i][n + 2] = a[n + 2][i] = p.y;
            a[i][n + 3] = a[n + 3][i] = 1.0;
            rhs[size_t(i)] = p.z;
        }
        return a;
    }

    Document document;
    plan* floor = nullptr;
    Terrain terrain;
    progressDlg dialog{nullptr, -1, 0};
};

} // namespace terrain_tests
