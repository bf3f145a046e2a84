// Faces built flat and bent onto an arc: the chords of the 7.5 degree grid
// and of a row of equal units, faces cut at the chord boundaries and placed
// on their chords, the openings lent to a straight copy of their wall, and
// the missing inputs.
#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include <gtest/gtest.h>

#include "cad/cirArc.h"
#include "common/ReportWatch.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "foundation/Units.h"
#include "openings/nwindow.h"
#include "view3d/Face.h"
#include "view3d/MapToCurved.h"
#include "view3d/plan3D.h"
#include "wall/Wall.h"

namespace {

constexpr double kPi = std::numbers::pi;

// A flat face from x0 to x1 along the arc, y0 to y1 across it, upright.
Face* addFlatFace(plan3D& model, double x0, double x1, double y0 = 0.0, double y1 = 0.0)
{
    const Location3 corners[4] = {{x0, y0, 0}, {x0, y1, 8}, {x1, y1, 8}, {x1, y0, 0}};
    return model.addPolygonFace(corners, nullptr, 4, false, 3, 51, 0, nullptr, false);
}

std::vector<Face*> mappedFaces(plan3D& model)
{
    std::vector<Face*> faces;
    for (const std::unique_ptr<Face>& face : model.getFaces()) {
        if (face != nullptr) {
            faces.push_back(face.get());
        }
    }
    return faces;
}

// The angle (degrees, 0 to 360) of a point seen from the origin.
double angleAt(const Location3& p)
{
    double a = std::atan2(p.y, p.x) * 180.0 / kPi;
    return a < 0.0 ? a + 360.0 : a;
}

} // namespace

TEST(MapToCurved, FacesAlongAnArcAreCutAtTheGridAndPlacedOnTheirChords)
{
    // A quarter circle of radius 100 from 0 to 90 degrees, counter-clockwise:
    // twelve chords of 7.5 degrees.
    const cirArc quarter(Location2(0, 0), 100.0, 0.0, kPi / 2.0, false);
    const double chord = 7.5 * kPi / 180.0 * 100.0;
    {
        plan3D model(nullptr, nullptr);
        MapToCurved mapping;
        mapping.beginAlongArc(&model, &quarter);
        ASSERT_TRUE(mapping.isActive());
        EXPECT_EQ(model.getCurvedMapping(), &mapping);
        addFlatFace(model, 2.0, 6.0);
        mapping.finish(&model);
        EXPECT_EQ(mapping.getChordCount(), 12);
        EXPECT_FALSE(mapping.isActive());
        EXPECT_EQ(model.getCurvedMapping(), nullptr);
        const std::vector<Face*> faces = mappedFaces(model);
        ASSERT_EQ(faces.size(), 1u) << "a face inside one chord is placed whole";
        // On chord 0, the chord at 3.75 degrees at the apothem's distance,
        // spread over it in proportion to the arc length.
        const double apothem = 100.0 * std::cos(3.75 * kPi / 180.0);
        const Location2 radial(std::cos(3.75 * kPi / 180.0), std::sin(3.75 * kPi / 180.0));
        const Location2 along(-radial.y, radial.x);
        double low = 1e9;
        double high = -1e9;
        for (const Location3& v : faces[0]->getVertices()) {
            EXPECT_NEAR(v.x * radial.x + v.y * radial.y, apothem, 1e-9);
            EXPECT_GT(angleAt(v), 0.0);
            EXPECT_LT(angleAt(v), 7.5);
            low = std::min(low, v.x * along.x + v.y * along.y);
            high = std::max(high, v.x * along.x + v.y * along.y);
        }
        EXPECT_NEAR(high - low, 4.0 * (100.0 * std::sin(3.75 * kPi / 180.0)) / (chord / 2.0), 1e-9);
        // Faces from 2 to 6 along the arc, from its chord's middle (6.54)
        // back: the face ends a little short of the chord's middle.
        EXPECT_LT(high, 0.0);
    }
    {
        plan3D model(nullptr, nullptr);
        MapToCurved mapping;
        mapping.beginAlongArc(&model, &quarter);
        addFlatFace(model, 0.0, quarter.getLength());
        mapping.finish(&model);
        const std::vector<Face*> faces = mappedFaces(model);
        ASSERT_EQ(faces.size(), 12u) << "one piece per chord";
        for (size_t k = 0; k < faces.size(); ++k) {
            // Reverse order of collection: the last piece comes first in the
            // build list, but the model keeps them in the order cut.
            const double low = 7.5 * double(k);
            for (const Location3& v : faces[k]->getVertices()) {
                EXPECT_GE(angleAt(v), low - 1e-6) << k;
                EXPECT_LE(angleAt(v), low + 7.5 + 1e-6) << k;
            }
        }
        EXPECT_EQ(model.getBuildList().empty(), false);
    }
}

TEST(MapToCurved, AlongTheArcMeansTheArcsOwnWayRoundEitherWay)
{
    struct Case {
        const char* what;
        cirArc arc;
        double firstChordMiddle;
    };
    const Case cases[] = {
        {"counter-clockwise", cirArc(Location2(0, 0), 100.0, 0.0, kPi / 2.0, false), 3.75},
        {"clockwise", cirArc(Location2(0, 0), 100.0, kPi / 2.0, 0.0, true), 86.25},
    };
    for (const Case& c : cases) {
        plan3D model(nullptr, nullptr);
        MapToCurved mapping;
        mapping.beginAlongArc(&model, &c.arc);
        addFlatFace(model, 1.0, 12.0);
        mapping.finish(&model);
        const std::vector<Face*> faces = mappedFaces(model);
        ASSERT_EQ(faces.size(), 1u) << c.what;
        // The vertices at x = 1 and x = 12: the first lies nearer the arc's
        // start, both within the first chord.
        const std::vector<Location3>& v = faces[0]->getVertices();
        const double startAngle = angleAt(v[0]);
        const double endAngle = angleAt(v[3]);
        const double arcStart = c.firstChordMiddle < 45.0 ? 0.0 : 90.0;
        EXPECT_LT(std::fabs(startAngle - arcStart), std::fabs(endAngle - arcStart)) << c.what;
        EXPECT_NEAR((startAngle + endAngle) / 2.0, c.firstChordMiddle, 0.05) << c.what;
        // Across: y = 0 on the chord, at the apothem.
        const Location2 radial(std::cos(c.firstChordMiddle * kPi / 180.0), std::sin(c.firstChordMiddle * kPi / 180.0));
        EXPECT_NEAR(v[0].x * radial.x + v[0].y * radial.y, 100.0 * std::cos(3.75 * kPi / 180.0), 1e-9) << c.what;
    }
}

TEST(MapToCurved, ARangeWithinOneSectorOfTheGridGivesOneOrTwoChords)
{
    // Short arcs of radius 100, either way round: inside the sector from 0
    // to 7.5 degrees, across the grid line at 7.5 degrees, exactly on a
    // sector.
    struct Case {
        double from;
        double to;
        bool clockwise;
        int32_t chords;
    };
    for (const Case c : {Case{1.0, 6.0, false, 1}, Case{5.0, 10.0, false, 2}, Case{7.5, 15.0, false, 1},
                         Case{6.0, 1.0, true, 1}, Case{10.0, 5.0, true, 2}}) {
        const cirArc shortArc(Location2(0, 0), 100.0, c.from * kPi / 180.0, c.to * kPi / 180.0, c.clockwise);
        plan3D model(nullptr, nullptr);
        MapToCurved mapping;
        mapping.beginAlongArc(&model, &shortArc);
        addFlatFace(model, 0.0, shortArc.getLength());
        mapping.finish(&model);
        EXPECT_EQ(mapping.getChordCount(), c.chords) << c.from << " to " << c.to;
        const std::vector<Face*> faces = mappedFaces(model);
        ASSERT_EQ(faces.size(), size_t(c.chords)) << c.from << " to " << c.to;
        // Every piece lies on a chord of the grid: between the grid lines
        // around it, at the apothem of a 7.5 degree chord.
        for (const Face* face : faces) {
            double low = 360.0;
            double high = 0.0;
            for (const Location3& v : face->getVertices()) {
                low = std::min(low, angleAt(v));
                high = std::max(high, angleAt(v));
            }
            const double sector = std::floor((low + high) / 2.0 / 7.5);
            EXPECT_GE(low, sector * 7.5 - 1e-6) << c.from;
            EXPECT_LE(high, sector * 7.5 + 7.5 + 1e-6) << c.from;
            const double middle = (sector * 7.5 + 3.75) * kPi / 180.0;
            for (const Location3& v : face->getVertices()) {
                EXPECT_NEAR(v.x * std::cos(middle) + v.y * std::sin(middle), 100.0 * std::cos(3.75 * kPi / 180.0),
                            1e-9)
                    << c.from;
            }
        }
    }
}

TEST(MapToCurved, ARangeOfMoreThanFortyEightChordsIsMappedWithFortyEight)
{
    // Nearly a whole turn starting off the grid: 49 pieces of the grid.
    const cirArc turn(Location2(0, 0), 50.0, 3.0 * kPi / 180.0, (3.0 + 359.0) * kPi / 180.0, false);
    plan3D model(nullptr, nullptr);
    MapToCurved mapping;
    mapping.beginAlongArc(&model, &turn);
    addFlatFace(model, 0.0, turn.getLength());
    mapping.finish(&model);
    EXPECT_EQ(mapping.getChordCount(), 48);
    const std::vector<Face*> faces = mappedFaces(model);
    EXPECT_EQ(faces.size(), 48u) << "what lies beyond the last boundary stays on the last chord";
}

TEST(MapToCurved, MissingInputsAreReportedAndLeaveTheMappingInactive)
{
    plan3D model(nullptr, nullptr);
    {
        const testing_support::ReportWatch watch(true);
        MapToCurved mapping;
        mapping.beginForOpenings(&model, nullptr, {}, 0);
        EXPECT_FALSE(mapping.isActive());
        EXPECT_EQ(watch.count("open != NULL"), 1);
    }
    {
        const testing_support::ReportWatch watch(true);
        MapToCurved mapping;
        mapping.beginAlongArc(&model, nullptr);
        EXPECT_FALSE(mapping.isActive());
        EXPECT_EQ(watch.count("alongArc != NULL"), 1);
    }
    {
        const testing_support::ReportWatch watch(true);
        const cirArc quarter(Location2(0, 0), 100.0, 0.0, kPi / 2.0, false);
        MapToCurved mapping;
        mapping.beginAlongArc(nullptr, &quarter);
        EXPECT_EQ(watch.count("p3D != NULL"), 1);
    }
    {
        // No face to place: reported by the bending and the unit placement.
        const testing_support::ReportWatch watch(true);
        const cirArc quarter(Location2(0, 0), 100.0, 0.0, kPi / 2.0, false);
        MapToCurved mapping;
        mapping.beginAlongArc(&model, &quarter);
        mapping.finish(&model);
        mapping.mapBent(nullptr, 0);
        mapping.mapUnits(nullptr, 0);
        EXPECT_EQ(watch.count("surf != NULL"), 2);
    }
}

namespace {

struct CurvedWallOpenings : ::testing::Test {
    CurvedWallOpenings()
    {
        document.setGenInfo(std::make_unique<genPlanInfo>(&document));
        document.setFloorPlan(1, std::make_unique<plan>(&document));
        floor = document.getFloorPlan(1);
        // Half a circle of radius 120 (about 377 long).
        wall = std::make_unique<Wall>();
        wall->initFromLine(pvector(Location2(120, 0), Location2(-120, 0)), {}, {}, 6.0, floor, 0);
        wall->setReferenceLine(cirArc(Location2(0, 0), 120.0, 0.0, kPi, false));
    }
    std::vector<opening*> addWindows(const std::vector<double>& places, const std::vector<double>& widths)
    {
        std::vector<opening*> windows;
        for (size_t i = 0; i < places.size(); ++i) {
            auto* window = new nwindow(&document);
            window->setWidth(widths[i]);
            window->setPositionAlong(places[i]);
            wall->addOpening(window, Wall::kAddQuiet, false);
            windows.push_back(window);
        }
        return windows;
    }

    Document document;
    plan* floor = nullptr;
    std::unique_ptr<Wall> wall;
};

} // namespace

TEST_F(CurvedWallOpenings, EqualUnitsGetAChordEachAndUnequalSpacingBends)
{
    ASSERT_TRUE(wall->isCurved());
    struct Case {
        std::vector<double> places;
        bool units;
    };
    for (const Case& c : {Case{{100.0, 130.0, 160.0}, true}, Case{{100.0, 130.0, 170.0}, false}}) {
        const std::vector<opening*> windows = addWindows(c.places, {24.0, 24.0, 24.0});
        plan3D model(floor, document.getGenInfo());
        {
            MapToCurved mapping;
            mapping.beginForOpenings(&model, windows[0], windows, int16_t(windows.size()));
            ASSERT_TRUE(mapping.isActive());
            EXPECT_EQ(mapping.isUnitMode(), c.units);
            EXPECT_EQ(mapping.isBendMode(), !c.units);
            ASSERT_NE(mapping.getTempWall(), nullptr);
            EXPECT_EQ(mapping.getTempWall()->getOpeningList().size(), 3u) << "lent to the straight copy";
            EXPECT_TRUE(wall->getOpeningList().empty());
            EXPECT_FALSE(mapping.getTempWall()->isCurved());
            if (c.units) {
                EXPECT_DOUBLE_EQ(mapping.getUnitSpacing(), 30.0);
                EXPECT_DOUBLE_EQ(mapping.getStart(), 85.0);
                EXPECT_DOUBLE_EQ(mapping.getEnd(), 175.0);
            }
            // One face per unit, each inside its unit.
            for (const double place : c.places) {
                addFlatFace(model, place - 10.0, place + 10.0);
            }
            mapping.finish(&model);
            if (c.units) {
                EXPECT_EQ(mapping.getChordCount(), 3);
                EXPECT_EQ(mappedFaces(model).size(), 3u) << "each unit placed whole on its chord";
            }
            EXPECT_EQ(mapping.getTempWall(), nullptr) << "the straight copy is gone";
            EXPECT_EQ(wall->getOpeningList().size(), 3u) << "the openings are back in the curved wall";
            for (const opening* window : windows) {
                EXPECT_EQ(window->getWall(), wall.get());
            }
        }
        for (opening* window : windows) {
            std::erase(wall->getOpeningList(), window);
            delete window;
        }
    }
}

// Whole units laid side by side meet on the radial joints between their
// chords, on the wall's inner and outer faces alike: the corners where two
// units adjoin land (all but) on one another, though each unit keeps its
// own length along its chord.
TEST_F(CurvedWallOpenings, TheEndsOfNeighbouringUnitsMeetOnTheRadialJointBetweenThem)
{
    const std::vector<opening*> windows = addWindows({100.0, 130.0, 160.0}, {24.0, 24.0, 24.0});
    plan3D model(floor, document.getGenInfo());
    {
        MapToCurved mapping;
        mapping.beginForOpenings(&model, windows[0], windows, int16_t(windows.size()));
        ASSERT_TRUE(mapping.isUnitMode());
        // Each unit's whole length (30, from 85 to 175), on both faces of
        // the 6-thick wall.
        std::vector<std::array<Face*, 2>> units;
        for (const double place : {100.0, 130.0, 160.0}) {
            units.push_back({addFlatFace(model, place - 15.0, place + 15.0, 3.0, 3.0),
                             addFlatFace(model, place - 15.0, place + 15.0, -3.0, -3.0)});
        }
        mapping.finish(&model);
        const std::vector<Face*> mapped = mappedFaces(model);
        ASSERT_EQ(mapped.size(), 6u) << "each unit placed whole";
        for (const auto& unit : units) {
            for (Face* face : unit) {
                ASSERT_NE(std::find(mapped.begin(), mapped.end(), face), mapped.end());
            }
        }
        for (size_t k = 0; k + 1 < units.size(); ++k) {
            for (size_t side = 0; side < 2; ++side) {
                // Corner 3 ends a unit (x1 at the floor), corner 0 starts the
                // next (x0 at the floor); 2 and 1 the same at the top.
                for (const auto& [end, start] : {std::pair{3, 0}, std::pair{2, 1}}) {
                    const Location3& a = units[k][side]->getVertices()[size_t(end)];
                    const Location3& b = units[k + 1][side]->getVertices()[size_t(start)];
                    EXPECT_LT(a.distanceTo(b), 0.1) << "joint " << k << (side == 0 ? " y 3" : " y -3");
                    // Both on the joint's radius through the arc's centre.
                    const double turn = a.x * b.y - a.y * b.x;
                    EXPECT_LT(std::fabs(turn) / (std::hypot(a.x, a.y) * std::hypot(b.x, b.y)), 1e-3);
                }
            }
        }
    }
    for (opening* window : windows) {
        std::erase(wall->getOpeningList(), window);
        delete window;
    }
}

TEST_F(CurvedWallOpenings, ASingleOpeningIsProjectedOntoTheChordsFromTheMiddleOfItsRange)
{
    const std::vector<opening*> windows = addWindows({150.0}, {30.0});
    plan3D model(floor, document.getGenInfo());
    {
        MapToCurved mapping;
        mapping.beginForOpenings(&model, windows[0], {}, 0);
        ASSERT_TRUE(mapping.isActive());
        EXPECT_FALSE(mapping.isBendMode());
        EXPECT_FALSE(mapping.isUnitMode());
        // The range reaches past the opening by at least three units each way
        // (the arc is longer than its chord).
        EXPECT_LE(mapping.getStart(), 150.0 - 15.0 - 3.0);
        EXPECT_GE(mapping.getEnd(), 150.0 + 15.0 + 3.0);
        EXPECT_NEAR(mapping.getStart() + mapping.getEnd(), 300.0, 1e-9);
        // A face across the middle of the range: its ends land next to the
        // arc's points at their lengths, every point on a chord.
        addFlatFace(model, 140.0, 160.0);
        mapping.finish(&model);
        const std::vector<Face*> faces = mappedFaces(model);
        ASSERT_GE(faces.size(), 2u) << "cut at the chord boundaries it spans";
        for (const double along : {140.0, 160.0}) {
            const Location2 onArc(120.0 * std::cos(along / 120.0), 120.0 * std::sin(along / 120.0));
            double nearest = 1e9;
            for (const Face* face : faces) {
                for (const Location3& v : face->getVertices()) {
                    EXPECT_NEAR(std::hypot(v.x, v.y), 120.0, 1.5) << "on a chord of the arc";
                    nearest = std::min(nearest, std::hypot(v.x - onArc.x, v.y - onArc.y));
                }
            }
            EXPECT_LT(nearest, 1.0) << along;
        }
    }
    EXPECT_EQ(wall->getOpeningList().size(), 1u);
    std::erase(wall->getOpeningList(), windows[0]);
    delete windows[0];
}

TEST_F(CurvedWallOpenings, AWallWhoseOuterFaceMeetsItsCentreIsReportedAndGrowsTheRangeByThreeUnits)
{
    // Radius 3 with a wall 6 thick: the outer face's radius is 0, so the
    // projection has no arc term and the range grows by three units less
    // its half length on each side.
    UnitSystemGuard imperial(false);
    wall->setReferenceLine(cirArc(Location2(0, 0), 3.0, 0.0, kPi, false));
    const std::vector<opening*> windows = addWindows({4.0}, {2.0});
    plan3D model(floor, document.getGenInfo());
    {
        const testing_support::ReportWatch watch(true);
        MapToCurved mapping;
        mapping.beginForOpenings(&model, windows[0], {}, 0);
        EXPECT_EQ(watch.count("rad != 0.0"), 1);
        ASSERT_TRUE(mapping.isActive()) << "the mapping still goes on";
        EXPECT_DOUBLE_EQ(mapping.getStart(), 4.0 - 3.0);
        EXPECT_DOUBLE_EQ(mapping.getEnd(), 4.0 + 3.0);
        mapping.finish(&model);
    }
    EXPECT_EQ(wall->getOpeningList().size(), 1u);
    std::erase(wall->getOpeningList(), windows[0]);
    delete windows[0];
}

TEST_F(CurvedWallOpenings, AnOpeningOfAStraightWallLeavesTheMappingInactive)
{
    Wall straight;
    straight.initFromLine(pvector(Location2(0, 0), Location2(100, 0)), {}, {}, 6.0, floor, 0);
    auto* window = new nwindow(&document);
    window->setWidth(24.0);
    window->setPositionAlong(50.0);
    straight.addOpening(window, Wall::kAddQuiet, false);
    plan3D model(floor, document.getGenInfo());
    MapToCurved mapping;
    mapping.beginForOpenings(&model, window, {}, 0);
    EXPECT_FALSE(mapping.isActive());
    EXPECT_EQ(straight.getOpeningList().size(), 1u);
}
