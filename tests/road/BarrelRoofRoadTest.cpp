// A barrel roof as a person meets it: a plan saved by the program's own
// writer holds four walls under a roof plane that carries curve data. After
// File > Open, 3D > Create Camera View > Full Overview shows the roof's
// crown: over the middle of the house the roof rises above the straight
// line between its eaves, where a flat roof would leave sky.
#include <chrono>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cad/Line.h"
#include "cad/picture.h"
#include "document/Document.h"
#include "document/plan.h"
#include "road/OverviewPicture.h"
#include "road/PlanSteps.h"
#include "road/RoadSession.h"
#include "road/RoofSteps.h"
#include "road/SavedPlans.h"
#include "road/ScreenMap.h"
#include "road/WallPlans.h"
#include "roof/Roof.h"
#include "roof/RoofPlaneFixture.h"
#include "roof/curveRoofEdge.h"
#include "roof/curveRoofJoins.h"
#include "roof/rCurveData.h"
#include "wall/Wall.h"

using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

constexpr double kBarrelHeading = 120.0;
constexpr double kBarrelPitch = 30.0;
// The roof's outline: the walls' rectangle (240 by 160 centre lines) and
// an overhang of 12 all round; its eaves along x, the arc across y.
constexpr double kBarrelOverhang = 12.0;
constexpr double kBarrelCurveAngle = 30.0;

struct SavedBarrel {
    std::vector<road::WallBody> bodies;
    // The roof's covering under the crown, at the middle of its length, and
    // over the two eaves there.
    Location3 crown;
    Location3 nearEave;
    Location3 farEave;
    int32_t stations = 0;
};

SavedBarrel readSavedBarrel(const fs::path& path, std::string& why)
{
    SavedBarrel saved;
    why = road::visitSavedFirstFloor(path, [&saved](plan& floor) {
        for (int32_t i = 0; i < floor.getWalls().size(); ++i) {
            if (const Wall* wall = floor.getWalls().getAt(i)) {
                bool failed = false;
                const Location2 middle = wall->getPointAlong(wall->getLength() / 2.0);
                saved.bodies.push_back({wall->getEndPoint(0), wall->getEndPoint(1), wall->getThickness(),
                                        wall->getHeightAt(middle, 2, 2, failed), wall->getHeightAt(middle, 1, 2, failed)});
            }
        }
        SparsePtrArray<lobject*>& objects = floor.getPicture().getObjectList();
        for (int32_t i = 0; i < objects.size(); ++i) {
            auto* plane = dynamic_cast<Roof*>(objects.getAt(i));
            if (plane == nullptr || plane->isSoffit() || plane->getCurveData() == nullptr) {
                continue;
            }
            const rCurveData& curve = *plane->getCurveData();
            saved.stations = curve.getNumStations();
            // Every generator's ends on the covering, as specks of the hull.
            for (int32_t s = 0; s < curve.getNumStations(); ++s) {
                const segment3& g = curve.getGenerator(s, Roof::kTopOfCovering);
                for (const Location3& p : {g.getStart(), g.getStart() + g.getOffset()}) {
                    saved.bodies.push_back({Location2(p.x, p.y), Location2(p.x + 0.01, p.y), 0.01, p.z, p.z});
                }
            }
            const double x = 120.0;
            const double crownY = 80.0;
            saved.crown = Location3(x, crownY, plane->getSurfaceHeightAt(Location2(x, crownY), Roof::kTopOfCovering, -1));
            const double nearY = -kBarrelOverhang + 0.5;
            const double farY = 160.0 + kBarrelOverhang - 0.5;
            saved.nearEave = Location3(x, nearY, plane->getSurfaceHeightAt(Location2(x, nearY), Roof::kTopOfCovering, -1));
            saved.farEave = Location3(x, farY, plane->getSurfaceHeightAt(Location2(x, farY), Roof::kTopOfCovering, -1));
        }
    });
    return saved;
}

// Adds the barrel roof plane over the walls at their top and builds it.
void addBarrelRoof(Document& document)
{
    plan* floor = document.getFloorPlan(1);
    double top = 0.0;
    for (int32_t i = 0; i < floor->getWalls().size(); ++i) {
        if (const Wall* wall = floor->getWalls().getAt(i)) {
            bool failed = false;
            top = std::max(top, wall->getHeightAt(wall->getPointAlong(wall->getLength() / 2.0), 1, 2, failed));
        }
    }
    const double o = kBarrelOverhang;
    auto* plane = new Roof();
    // The baseline runs back along the near eave, so that the plane lies on
    // its right, over the house.
    plane->setFromPoints({{240 + o, -o}, {-o, -o}, {-o, 160 + o}, {240 + o, 160 + o}}, false, true);
    plane->getBaseline().setFromPoints(Location2(240 + o, -o), Location2(-o, -o));
    plane->setPitchAngle(0.0);
    plane->setBaseHeight(top);
    plane->recompute();
    floor->getPicture().addObject(plane);
    plane->setDocument(document);
    plane->makeCurveData(kBarrelCurveAngle);
    plane->getCurveData()->rebuild();
}

// A level barrel plane on the outline at 96, its baseline from the first
// point to the second.
Roof* addBarrelOnOutline(Document& document, const std::vector<Location2>& corners)
{
    Roof* plane = roof_test::levelPlaneOnOutline(corners, 96.0).release();
    document.getFloorPlan(1)->getPicture().addObject(plane);
    plane->setDocument(document);
    plane->makeCurveData(kBarrelCurveAngle);
    plane->getCurveData()->rebuild();
    return plane;
}

// A main barrel south of the house, its arc across y, and a smaller wing
// barrel at right angles running into its south side, moved down by the
// shift and joined where the two meet when asked; the main barrel's south
// eave is split where the wing meets it.
void addBarrels(Document& document, double shift, bool join)
{
    const auto moved = [shift](std::vector<Location2> corners) {
        for (Location2& p : corners) {
            p.y += shift;
        }
        return corners;
    };
    Roof* main = addBarrelOnOutline(document, moved({{0, 0}, {240, 0}, {240, -120}, {160, -120}, {80, -120}, {0, -120}}));
    Roof* wing = addBarrelOnOutline(document, moved({{80, -200}, {80, -120}, {160, -120}, {160, -200}}));
    int32_t edge = 3;
    int32_t other = 1;
    if (join) {
        joinCurvedRoofs(*main, edge, *wing, other, false);
    }
}

void addJoinedBarrels(Document& document) { addBarrels(document, 0.0, true); }

// Far enough south of the house that the roofs built over it keep off them.
constexpr double kBarrelsApart = -100.0;

void addUnjoinedBarrelsApart(Document& document) { addBarrels(document, kBarrelsApart, false); }

struct SavedJoin {
    int32_t mainEdges = 0;
    bool mainCurve = false;
    bool wingCurve = false;
    // The join line's reach up the main barrel's slope, and the wing's
    // strips' reach.
    double curveReach = -1e9;
    double stripReach = -1e9;
    // The box of the walls' faces and the planes' outlines, as the plan is
    // drawn.
    double minX = 1e9;
    double maxX = -1e9;
    double minY = 1e9;
    double maxY = -1e9;
    void take(const Location2& p)
    {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
};

// The barrels of addBarrels moved down by the shift; the box takes every
// roof plane.
SavedJoin readSavedJoin(const std::filesystem::path& path, std::string& why, double shift = 0.0)
{
    SavedJoin saved;
    why = road::visitSavedFirstFloor(path, [&saved, shift](plan& floor) {
        for (int32_t i = 0; i < floor.getWalls().size(); ++i) {
            if (const Wall* wall = floor.getWalls().getAt(i)) {
                const double half = wall->getThickness() / 2.0;
                for (const int end : {0, 1}) {
                    const Location2 p = wall->getEndPoint(end);
                    saved.take(Location2(p.x - half, p.y - half));
                    saved.take(Location2(p.x + half, p.y + half));
                }
            }
        }
        SparsePtrArray<lobject*>& objects = floor.getPicture().getObjectList();
        for (int32_t i = 0; i < objects.size(); ++i) {
            auto* plane = dynamic_cast<Roof*>(objects.getAt(i));
            if (plane == nullptr || plane->isSoffit()) {
                continue;
            }
            for (const Line* side : plane->getEdges()) {
                saved.take(side->getEndPoint(STARTV));
            }
            if (plane->getCurveData() == nullptr) {
                continue;
            }
            const bool isMain = plane->getBaseline().getEndPoint(STARTV).y > -1.0 + shift;
            if (isMain) {
                // The shared eave, from the wing's east corner to its west.
                saved.mainEdges = plane->numEdges();
                for (int32_t e = 0; e < plane->numEdges(); ++e) {
                    const pvector& side = plane->getLine(e).getPvector();
                    if (side.getStart().distanceTo(Location2(160, -120 + shift)) < 0.01 &&
                        side.getEndPoint(ENDV).distanceTo(Location2(80, -120 + shift)) < 0.01) {
                        saved.mainCurve = plane->getCurvedEdge(e, Roof::kReferenceSurface) != nullptr;
                    }
                }
                continue;
            }
            const curveRoofEdge* curve = plane->getCurvedEdge(1, Roof::kReferenceSurface);
            saved.wingCurve = curve != nullptr;
            if (curve != nullptr) {
                for (const Line* piece : curve->getEdges()) {
                    saved.curveReach = std::max(saved.curveReach, piece->getEndPoint(STARTV).y);
                }
            }
            const rCurveData& data = *plane->getCurveData();
            for (int32_t s = 0; s < data.getNumSeg(); ++s) {
                for (const auto& polygon : data.getPolygons(s, Roof::kReferenceSurface)) {
                    for (const Line* side : polygon->getEdges()) {
                        saved.stripReach = std::max(saved.stripReach, side->getEndPoint(STARTV).y);
                    }
                }
            }
        }
    });
    return saved;
}

bool inked(const road::Screenshot& shot, int x, int y)
{
    return shot.contains(x, y) && (shot.at(x, y) & 0xFFFFFF) != 0xFFFFFF;
}

// Of the rows within 8 of the guess, the one with the most ink between the
// columns.
int inkiestRowNear(const road::Screenshot& shot, int guess, int fromX, int toX)
{
    int best = guess;
    int most = -1;
    for (int y = guess - 8; y <= guess + 8; ++y) {
        int ink = 0;
        for (int x = fromX; x <= toX; ++x) {
            ink += inked(shot, x, y) ? 1 : 0;
        }
        if (ink > most) {
            most = ink;
            best = y;
        }
    }
    return best;
}

// The share of the columns with ink on the row or a row beside it.
double inkShareAlongRow(const road::Screenshot& shot, int row, int fromX, int toX)
{
    int drawn = 0;
    for (int x = fromX; x <= toX; ++x) {
        drawn += inked(shot, x, row - 1) || inked(shot, x, row) || inked(shot, x, row + 1) ? 1 : 0;
    }
    return toX >= fromX ? double(drawn) / (toX - fromX + 1) : 0.0;
}

// The inked pixels of the box round the point, of the half sizes. Plane
// outlines are dashed: a box wider than a gap between dashes.
int inkAround(const road::Screenshot& shot, int x, int y, int halfWidth, int halfHeight)
{
    int ink = 0;
    for (int row = y - halfHeight; row <= y + halfHeight; ++row) {
        for (int column = x - halfWidth; column <= x + halfWidth; ++column) {
            ink += inked(shot, column, row) ? 1 : 0;
        }
    }
    return ink;
}

// Window > Fill Window's picture of the plan and the map of the saved box
// onto its drawing; "" or what is wrong with them.
std::string fittedPlan(road::RoadSession& session, const std::string& artifact, const SavedJoin& box,
                       std::optional<road::Screenshot>& shot, road::ScreenMap& map)
{
    session.moveOffWindow();
    shot = road::fillWindowShot(session, artifact);
    if (!shot.has_value()) {
        return "no picture of the plan";
    }
    const road::Box drawn = road::drawnBox(*shot);
    if (drawn.empty()) {
        return "nothing is drawn";
    }
    double down = 0.0;
    map = road::mapOntoDrawnBox(drawn, box.minX, box.maxX, box.minY, box.maxY, down);
    if (std::fabs(down - map.scale) > 0.05 * map.scale) {
        return "the plan's drawing is not the walls' and roofs' box";
    }
    return "";
}

} // namespace

// Two barrels joined at right angles keep their join through File > Open
// and File > Save As: the saved plan holds the curve on both planes' shared
// edges, and the wing's strips run up to it.
TEST(BarrelRoofRoad, TwoJoinedBarrelsKeepTheirJoinThroughOpenAndSave)
{
    road::RoadSession session("road-barrel-join");
    ASSERT_TRUE(session.ready()) << session.failure();
    const fs::path start = session.folder() / "plans" / "barrels.plan";
    fs::create_directories(start.parent_path());
    ASSERT_TRUE(road::writeFourJoinedWallsInNewPlan(start.string(), 6.0, addJoinedBarrels));
    std::string why;
    const SavedJoin written = readSavedJoin(start, why);
    ASSERT_EQ(why, "");
    ASSERT_TRUE(written.mainCurve) << written.mainEdges;
    ASSERT_TRUE(written.wingCurve);

    const auto shown = session.startAndActivate();
    ASSERT_TRUE(shown.has_value()) << "the main frame did not show";
    const std::string frame = *shown;
    ASSERT_TRUE(road::openPlan(session, frame, start)) << session.windowName(frame);
    session.settle();
    // In plan, fitted to the window, the shared eave is drawn along the
    // curve where the barrels meet: ink at the curve's highest point over
    // the wing's crown, none on the straight line between its ends.
    std::optional<road::Screenshot> fitted;
    road::ScreenMap map;
    ASSERT_EQ(fittedPlan(session, "barrels-joined-plan.png", written, fitted, map), "");
    EXPECT_LT(road::drawnShareAlong(*fitted, map, Location2(100, -120), Location2(140, -120)), 0.2)
        << "the shared eave is drawn straight";
    EXPECT_GT(inkAround(*fitted, map.x(120.0), map.y(written.curveReach), 8, 3), 0)
        << "no line along the curve over the wing's crown";
    const fs::path again = session.folder() / "plans" / "barrels-again.plan";
    ASSERT_TRUE(road::saveAs(session, frame, again)) << session.windowName(frame);
    session.settle();

    const SavedJoin saved = readSavedJoin(again, why);
    ASSERT_EQ(why, "");
    EXPECT_EQ(saved.mainEdges, 6);
    EXPECT_TRUE(saved.mainCurve) << "the main barrel lost the curve of its shared edge";
    ASSERT_TRUE(saved.wingCurve) << "the wing lost the curve of its shared edge";
    EXPECT_GT(saved.curveReach, -120.0 + 10.0);
    EXPECT_NEAR(saved.stripReach, saved.curveReach, 1e-6) << "the wing's strips stop short of the join";
}

// Two barrels south of the house, at right angles and sharing an eave but
// never joined: Build > Roof > Build Roof... joins them along the curve
// where they meet, as the plan then shows and File > Save As keeps.
TEST(BarrelRoofRoad, BuildRoofJoinsTwoBarrelsSharingAnEaveAlongTheCurveWhereTheyMeet)
{
    road::RoadSession session("road-barrel-build-join");
    ASSERT_TRUE(session.ready()) << session.failure();
    const fs::path start = session.folder() / "plans" / "barrels-apart.plan";
    fs::create_directories(start.parent_path());
    ASSERT_TRUE(road::writeFourJoinedWallsInNewPlan(start.string(), 6.0, addUnjoinedBarrelsApart));
    std::string why;
    const SavedJoin written = readSavedJoin(start, why, kBarrelsApart);
    ASSERT_EQ(why, "");
    ASSERT_GT(written.mainEdges, 0);
    ASSERT_FALSE(written.mainCurve);
    ASSERT_FALSE(written.wingCurve);

    const auto shown = session.startAndActivate();
    ASSERT_TRUE(shown.has_value()) << "the main frame did not show";
    const std::string frame = *shown;
    ASSERT_TRUE(road::openPlan(session, frame, start)) << session.windowName(frame);
    session.settle();
    ASSERT_EQ(road::buildRoofWithReturn(session, frame, 400), "");
    const fs::path built = session.folder() / "plans" / "barrels-built.plan";
    ASSERT_TRUE(road::saveAs(session, frame, built)) << session.windowName(frame);
    session.settle();

    const SavedJoin saved = readSavedJoin(built, why, kBarrelsApart);
    ASSERT_EQ(why, "");
    EXPECT_TRUE(saved.mainCurve) << "Build Roof left the main barrel's shared eave straight";
    ASSERT_TRUE(saved.wingCurve) << "Build Roof left the wing's shared eave straight";
    EXPECT_GT(saved.curveReach, kBarrelsApart - 120.0 + 10.0);
    EXPECT_NEAR(saved.stripReach, saved.curveReach, 1e-6) << "the wing's strips stop short of the join";

    // In plan, fitted to the window, the shared eave follows the curve: ink
    // round its highest point, little on the straight line between its ends.
    // The roofs built over the house widen the drawing past the planes'
    // outlines a little, so the eave's row is found where the main
    // barrel's south eave is drawn west of the wing.
    std::optional<road::Screenshot> fitted;
    road::ScreenMap map;
    ASSERT_EQ(fittedPlan(session, "barrels-built-plan.png", saved, fitted, map), "");
    const double eave = kBarrelsApart - 120.0;
    const int row = inkiestRowNear(*fitted, map.y(eave), map.x(10.0), map.x(70.0));
    EXPECT_LT(inkShareAlongRow(*fitted, row, map.x(100.0), map.x(140.0)), 0.2) << "the shared eave is drawn straight";
    const int crownRow = row - int(std::lround(map.pixels(saved.curveReach - eave)));
    EXPECT_GT(inkAround(*fitted, map.x(120.0), crownRow, 8, 3), 0) << "no line along the curve over the wing's crown";
}

TEST(BarrelRoofRoad, ASavedBarrelRoofShowsItsCrownAboveTheLineBetweenItsEavesInTheOverview)
{
    road::RoadSession session("road-barrel-roof");
    ASSERT_TRUE(session.ready()) << session.failure();
    const fs::path start = session.folder() / "plans" / "barrel.plan";
    fs::create_directories(start.parent_path());
    ASSERT_TRUE(road::writeFourJoinedWallsInNewPlan(start.string(), 6.0, addBarrelRoof));
    std::string why;
    const SavedBarrel saved = readSavedBarrel(start, why);
    ASSERT_EQ(why, "");
    ASSERT_GE(saved.stations, 3) << "the plan holds no barrel";
    ASSERT_GT(saved.crown.z, saved.nearEave.z + 10.0);

    const auto shown = session.startAndActivate();
    ASSERT_TRUE(shown.has_value()) << "the main frame did not show";
    const std::string frame = *shown;
    ASSERT_TRUE(road::openPlan(session, frame, start)) << session.windowName(frame);
    session.settle();

    road::chooseCreateCameraView(session, "o");
    const std::string overview = "barrel: Orthographic Full Overview";
    ASSERT_NE(session.waitForNameHolding(frame, overview, 15s).find(overview), std::string::npos)
        << session.windowName(frame);
    session.moveOffWindow();
    session.settle();
    const auto houseInside = [](const road::Screenshot& s) {
        const road::Box picture = road::skyBox(s);
        return road::liesInside(road::nonSkyBox(s, picture), picture, 3);
    };
    const auto inside = session.screenshotWhen([&](const road::Screenshot& s) { return houseInside(s); });
    const auto seen = inside.has_value() ? inside : session.screenshot();
    ASSERT_TRUE(seen.has_value());
    EXPECT_TRUE(seen->savePng(road::artifactFolder() / "barrel-roof-overview.png"));
    ASSERT_TRUE(inside.has_value()) << "the house does not lie inside the window";

    // The picture fitted to the walls and the barrel's generators.
    const road::Box picture = road::skyBox(*inside);
    const road::Box shownHouse = road::nonSkyBox(*inside, picture);
    const road::FittedOutline fitted(shownHouse, saved.bodies, kBarrelHeading, kBarrelPitch);
    ASSERT_TRUE(fitted.valid());
    // The screen points of the house's corners and of the barrel's
    // generators, and of the same roof laid flat at its eaves' height.
    std::vector<std::pair<int, int>> barrel;
    std::vector<std::pair<int, int>> flat;
    for (const road::WallBody& body : saved.bodies) {
        for (const double z : {body.bottom, body.top}) {
            int px = 0, py = 0;
            double depth = 0.0;
            fitted.place(body.start.x, body.start.y, z, px, py, depth);
            barrel.emplace_back(px, py);
            const bool roofSpeck = body.thickness < 0.1;
            fitted.place(body.start.x, body.start.y, roofSpeck ? saved.nearEave.z : z, px, py, depth);
            flat.emplace_back(px, py);
        }
    }
    // The top of the points' hull at a column: the highest of the lines
    // between two points on either side of it.
    const auto hullTop = [](const std::vector<std::pair<int, int>>& points, int column) {
        double best = 1e9;
        for (const auto& [ax, ay] : points) {
            for (const auto& [bx, by] : points) {
                if (ax <= column && bx >= column) {
                    const double y = bx == ax ? std::min(ay, by) : ay + double(by - ay) * (column - ax) / double(bx - ax);
                    best = std::min(best, y);
                }
            }
        }
        return best;
    };
    // The first non-sky pixel from the top of a column.
    const auto silhouetteAt = [&](int column) {
        for (int y = picture.top; y <= picture.bottom; ++y) {
            if (!road::isSky(inside->at(column, y))) {
                return y;
            }
        }
        return -1;
    };
    // At the gable end whose edge a flat roof would show as its top: the
    // columns of that end's two eave corners, and the straight line between
    // them at the middle column.
    struct End {
        int middle = 0;
        double line = 0.0;
        double flatTop = 0.0;
        double barrelTop = 0.0;
    };
    std::vector<End> ends;
    for (const double x : {-kBarrelOverhang, 240.0 + kBarrelOverhang}) {
        int nx = 0, ny = 0, fx = 0, fy = 0;
        double depth = 0.0;
        fitted.place(x, -kBarrelOverhang, saved.nearEave.z, nx, ny, depth);
        fitted.place(x, 160.0 + kBarrelOverhang, saved.farEave.z, fx, fy, depth);
        if (std::abs(fx - nx) < 40) {
            continue;
        }
        End end;
        end.middle = (nx + fx) / 2;
        end.line = ny + double(fy - ny) * double(end.middle - nx) / double(fx - nx);
        end.flatTop = hullTop(flat, end.middle);
        end.barrelTop = hullTop(barrel, end.middle);
        if (std::fabs(end.flatTop - end.line) < 2.0) {
            ends.push_back(end);
        }
    }
    ASSERT_EQ(ends.size(), 1u) << "no gable end shows its edge as the top";
    const End& gable = ends.front();
    ASSERT_LT(gable.barrelTop, gable.line - 10.0);
    const int atMiddle = silhouetteAt(gable.middle);
    ASSERT_GE(atMiddle, 0) << "nothing shows at the middle column " << gable.middle;
    // The roof rises above the line between its eaves, as the barrel does.
    EXPECT_LT(double(atMiddle), gable.line - 8.0) << "the roof's top is no higher than the line between its eaves";
    EXPECT_NEAR(double(atMiddle), gable.barrelTop, 4.0) << "the silhouette does not follow the barrel";
    const int middle = gable.middle;
    // Just under the silhouette the roof itself shows, not sky.
    int roof = 0;
    for (int y = atMiddle + 1; y < atMiddle + 6; ++y) {
        roof += road::isSky(inside->at(middle, y)) ? 0 : 1;
    }
    EXPECT_EQ(roof, 5);
}
