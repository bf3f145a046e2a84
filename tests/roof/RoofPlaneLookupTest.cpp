// Finding the roof plane at a plan point: by kind, upward and downward, the
// retries round a point on an edge, and the same answers from the index;
// the span of a line inside a plane, short of its free and shared edges.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "cad/picture.h"
#include "cad/Line.h"
#include "document/Document.h"
#include "document/plan.h"
#include "roof/Roof.h"
#include "roof/RoofFraming.h"
#include "roof/RoofPlanes.h"
#include "roof/roofEd.h"
#include "roof/roofParms.h"
#include "foundation/Units.h"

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

TEST_F(PlaneLookup, ASpanAlongALineStopsTheFasciaWidthInsideFreeEdgesAndEdgesOfOtherPlanes)
{
    UnitSystemGuard units(false);
    const double F = document.getRoofParms().getDefaultRoofPlane().getFramingSize(roof_framing::kGableFasciaSize, false);
    ASSERT_GT(F, 0.0);
    // Edge i of a rectangle plane: 0 bottom, 1 right, 2 top, 3 left.
    const auto freeEdges = [](Roof& plane, std::initializer_list<int32_t> edges) {
        for (int32_t i = 0; i < plane.numEdges(); ++i) {
            Roof::setRoofSurface(plane.getLine(i));
        }
        for (const int32_t i : edges) {
            dynamic_cast<roofEd*>(plane.getLine(i).getUtility())->setFlag(roofEd::kFree, 1);
        }
    };
    const pvector across(Location2(-50, 50), Location2(150, 50));
    double start = 0.0;
    double end = 0.0;

    // From eave to eave over free edges: the fascia width off both ends.
    Roof* plane = add(0, 0, 100, 100, 100.0, 30.0);
    freeEdges(*plane, {1, 3});
    EXPECT_TRUE(plane->getSpanAlong(across, document, start, end));
    EXPECT_DOUBLE_EQ(start, 50.0 + F);
    EXPECT_DOUBLE_EQ(end, 150.0 - F);
    // The line's way decides which end is the start.
    EXPECT_TRUE(plane->getSpanAlong(pvector(Location2(150, 50), Location2(-50, 50)), document, start, end));
    EXPECT_DOUBLE_EQ(start, 50.0 + F);
    EXPECT_DOUBLE_EQ(end, 150.0 - F);

    // Edges that are not free and meet no plane: the whole crossing.
    freeEdges(*plane, {});
    dynamic_cast<roofEd*>(plane->getLine(1).getUtility())->setFlag(roofEd::kFree, 0);
    dynamic_cast<roofEd*>(plane->getLine(3).getUtility())->setFlag(roofEd::kFree, 0);
    EXPECT_TRUE(plane->getSpanAlong(across, document, start, end));
    EXPECT_DOUBLE_EQ(start, 50.0);
    EXPECT_DOUBLE_EQ(end, 150.0);
    // A neighbour along the right edge pulls that end in alone.
    add(100, 0, 200, 100, 100.0, 30.0);
    EXPECT_TRUE(plane->getSpanAlong(across, document, start, end));
    EXPECT_DOUBLE_EQ(start, 50.0);
    EXPECT_DOUBLE_EQ(end, 150.0 - F);

    // Ceiling planes keep the whole crossing over free edges.
    Roof* ceiling = add(0, 200, 100, 300, 100.0, 0.0, Roof::kCeilingPlane);
    freeEdges(*ceiling, {1, 3});
    EXPECT_TRUE(ceiling->getSpanAlong(pvector(Location2(0, 250), Location2(10, 250)), document, start, end));
    EXPECT_DOUBLE_EQ(start, 0.0);
    EXPECT_DOUBLE_EQ(end, 100.0);

    // More than an inch must be left, and the line must cross the plane.
    struct Case {
        double width;
        bool usable;
    };
    for (const Case c : {Case{2.0 * F + 0.5, false}, Case{2.0 * F + 1.5, true}}) {
        Roof* narrow = add(1000, 0, 1000 + c.width, 100, 100.0, 30.0);
        freeEdges(*narrow, {1, 3});
        EXPECT_EQ(narrow->getSpanAlong(pvector(Location2(900, 50), Location2(1200, 50)), document, start, end),
                  c.usable)
            << c.width;
    }
    EXPECT_FALSE(plane->getSpanAlong(pvector(Location2(-50, 500), Location2(150, 500)), document, start, end));
    EXPECT_FALSE(plane->getSpanAlong(pvector(Location2(0, 50), Location2(0, 50)), document, start, end));
}
