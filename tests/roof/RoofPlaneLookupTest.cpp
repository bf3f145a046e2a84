// Finding the roof plane at a plan point: by kind, upward and downward, the
// retries round a point on an edge, and the same answers from the index.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "cad/Line.h"
#include "document/Document.h"
#include "document/plan.h"
#include "roof/Roof.h"
#include "roof/RoofPlanes.h"

namespace {

struct PlaneLookup : ::testing::Test {
    PlaneLookup()
    {
        document.setFloorPlan(1, std::make_unique<plan>(&document));
        floor = document.getFloorPlan(1);
    }
    // A plane over the rectangle, its baseline the bottom edge (running in
    // +x, so the plane rises towards -y) or the left one.
    Roof* add(double x0, double y0, double x1, double y1, double elevation, double pitch, uint32_t flags = 0,
              bool leftBaseline = false)
    {
        auto roof = std::make_unique<Roof>();
        std::vector<Location2> corners = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
        if (leftBaseline) {
            corners = {{x0, y1}, {x0, y0}, {x1, y0}, {x1, y1}};
        }
        for (size_t i = 0; i < corners.size(); ++i) {
            roof->appendEdge(new Line(pvector(corners[i], corners[(i + 1) % corners.size()])));
        }
        roof->setClosed(true);
        roof->recalculate();
        roof->setElevation(elevation);
        roof->setPitchAngle(pitch);
        roof->setRoofFlags(flags);
        Roof* placed = roof.release();
        floor->getPicture().addObject(placed);
        placed->setDocument(document);
        return placed;
    }
    Document document;
    plan* floor = nullptr;
};

} // namespace

TEST_F(PlaneLookup, TheLowestPlaneAboveOrTheHighestWithTheDownwardBit)
{
    Roof* low = add(0, 0, 100, 100, 100.0, 0.0);
    Roof* high = add(0, 0, 100, 100, 150.0, 0.0);
    double h = 0.0;
    EXPECT_EQ(document.findRoofPlane({50, 50}, nullptr, Document::kRoofPlanes, h, nullptr, -10000.0), low);
    EXPECT_EQ(h, 100.0);
    EXPECT_EQ(document.findRoofPlane({50, 50}, nullptr, Document::kRoofPlanes | Document::kSearchDown, h, nullptr,
                                     -10000.0),
              high);
    EXPECT_EQ(h, 150.0);
    // A plane at or below the minimum height is passed over.
    EXPECT_EQ(document.findRoofPlane({50, 50}, nullptr, Document::kRoofPlanes, h, nullptr, 100.0), high);
    EXPECT_EQ(document.findRoofPlane({50, 50}, nullptr, Document::kRoofPlanes, h, nullptr, 150.0), nullptr);
    EXPECT_EQ(h, -1.0);
    // Outside every plane, nothing.
    EXPECT_EQ(document.findRoofPlane({150, 50}, nullptr, Document::kRoofPlanes, h, nullptr, -10000.0), nullptr);
    // An excluded plane is passed over; planes flagged out of lookups too.
    EXPECT_EQ(document.findRoofPlane({50, 50}, nullptr, Document::kRoofPlanes, h, low, -10000.0), high);
    low->setRoofFlags(0x1);
    EXPECT_EQ(document.findRoofPlane({50, 50}, nullptr, Document::kRoofPlanes, h, nullptr, -10000.0), high);
}

TEST_F(PlaneLookup, ATrussBasePlaneWinsOverACeilingPlaneAndKindsChooseThePlanes)
{
    Roof* truss = add(0, 0, 100, 100, 120.0, 0.0, Roof::kTrussBasePlane);
    Roof* ceiling = add(0, 0, 100, 100, 80.0, 0.0, Roof::kCeilingPlane);
    Roof* ordinary = add(0, 0, 100, 100, 200.0, 0.0);
    Roof* returned = add(0, 0, 100, 100, 90.0, 0.0, 0x8000000);
    double h = 0.0;
    const int32_t both = Document::kCeilingPlanes | Document::kTrussBasePlanes;
    EXPECT_EQ(document.findRoofPlane({50, 50}, nullptr, both, h, nullptr, -10000.0), truss);
    EXPECT_EQ(h, 120.0);
    // Even below the minimum a truss base plane takes the place of another.
    EXPECT_EQ(document.findRoofPlane({50, 50}, nullptr, both, h, nullptr, 130.0), truss);
    EXPECT_EQ(document.findRoofPlane({50, 50}, nullptr, Document::kCeilingPlanes, h, nullptr, -10000.0), ceiling);
    // Ordinary planes only: the return plane is passed over.
    EXPECT_EQ(document.findRoofPlane({50, 50}, nullptr, Document::kRoofPlanes, h, nullptr, -10000.0), ordinary);
    // Return planes only.
    EXPECT_EQ(document.findRoofPlane({50, 50}, nullptr, Document::kRoofPlanes | Document::kReturnPlanes, h, nullptr,
                                     -10000.0),
              returned);
    // A truss base plane whose level line runs along the asked direction is
    // passed over; across it, it is taken.
    const Vector2 along(1.0, 0.0, 1.0);
    const Vector2 across(0.0, 1.0, 1.0);
    EXPECT_EQ(document.findRoofPlane({50, 50}, &along, both, h, nullptr, -10000.0), ceiling);
    EXPECT_EQ(document.findRoofPlane({50, 50}, &across, both, h, nullptr, -10000.0), truss);
    // Excluding a ceiling-like plane looks for ceiling planes.
    EXPECT_EQ(document.findRoofPlane({50, 50}, nullptr, Document::kRoofPlanes, h, truss, -10000.0), ceiling);
}

TEST_F(PlaneLookup, APointOnAnEdgeIsFoundByTriesCirclingIt)
{
    // A sloped plane left of and above the corner point (0, 0): its
    // baseline runs up its left side at x = -100, so the height tells the
    // x of the point it was found at.
    add(-100, 0, 0, 100, 50.0, 45.0, 0, true);
    double h = 0.0;
    EXPECT_EQ(document.findRoofPlane({0, 0}, nullptr, Document::kRoofPlanes, h, nullptr, -10000.0), nullptr);
    Roof* found = Document::findRoofPlaneNear(&document, {0, 0}, nullptr, Document::kRoofPlanes, h, nullptr, -10000.0);
    ASSERT_NE(found, nullptr);
    // The fourth try, (-, +) at 0.006, is the first inside.
    EXPECT_NEAR(h, 50.0 + 100.0 - 0.006, 1e-9);
    EXPECT_EQ(Document::findRoofPlaneNear(nullptr, {0, 0}, nullptr, Document::kRoofPlanes, h, nullptr, -10000.0),
              nullptr);
}

TEST_F(PlaneLookup, TheIndexGivesTheAnswersOfTheFullScan)
{
    for (int i = 0; i < 6; ++i) {
        add(i * 30.0, 0, i * 30.0 + 50.0, 80.0, 100.0 + 7.0 * (i % 3), 10.0 * i, i == 4 ? Roof::kCeilingPlane : 0);
    }
    std::vector<std::pair<Roof*, double>> scanned;
    const std::vector<Location2> points = {{10, 10}, {40, 40}, {75, 20}, {130, 70}, {175, 5}, {400, 400}};
    for (const Location2& p : points) {
        double h = 0.0;
        Roof* plane = document.findRoofPlane(p, nullptr, Document::kRoofPlanes | Document::kCeilingPlanes, h, nullptr,
                                             -10000.0);
        scanned.emplace_back(plane, h);
    }
    RoofPlaneIndexScope scope(document);
    for (size_t k = 0; k < points.size(); ++k) {
        double h = 0.0;
        Roof* plane = document.findRoofPlane(points[k], nullptr, Document::kRoofPlanes | Document::kCeilingPlanes, h,
                                             nullptr, -10000.0);
        EXPECT_EQ(plane, scanned[k].first) << k;
        EXPECT_EQ(h, scanned[k].second) << k;
    }
    EXPECT_NE(scanned[0].first, nullptr);
}
