// A skylight through roofs built again and again: four walls drawn in a plan
// whose roofs rebuild themselves get a hip roof, which is saved; a skylight
// is put in a long side's plane of the saved plan; the plan with the
// skylight is opened (its roof is built anew on reading) and both short
// walls are made Full Gable Walls, each OK building the roof again. The
// plan saved at the end holds the skylight still, on the plane over it.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cad/Line.h"
#include "cad/picture.h"
#include "document/Document.h"
#include "document/plan.h"
#include "roof/Roof.h"
#include "road/PlanSteps.h"
#include "road/RoadSession.h"
#include "road/RoofPlans.h"
#include "road/RoofSteps.h"
#include "road/SavedPlans.h"
#include "wall/Wall.h"

using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

// The outer roof planes of the floor, soffits left out.
std::vector<Roof*> outerPlanes(plan& floor)
{
    std::vector<Roof*> found;
    SparsePtrArray<lobject*>& objects = floor.getPicture().getObjectList();
    for (int32_t i = 0; i < objects.size(); ++i) {
        auto* plane = dynamic_cast<Roof*>(objects.getAt(i));
        if (plane != nullptr && !plane->isContained() && !plane->isSoffit()) {
            found.push_back(plane);
        }
    }
    return found;
}

// Where the skylight goes: half-way between the walls' middle and their
// first long side, and the skylight's side, a tenth of the house's depth.
struct SkylightPlace {
    Location2 middle;
    double side = 0.0;
};

SkylightPlace placeFor(plan& floor)
{
    double minX = 1e30, maxX = -1e30, minY = 1e30, maxY = -1e30;
    for (int32_t i = 0; i < floor.getWalls().size(); ++i) {
        if (const Wall* wall = floor.getWalls().getAt(i)) {
            for (const Location2& p : {wall->getEndPoint(0), wall->getEndPoint(1)}) {
                minX = std::min(minX, p.x);
                maxX = std::max(maxX, p.x);
                minY = std::min(minY, p.y);
                maxY = std::max(maxY, p.y);
            }
        }
    }
    const double depth = std::min(maxX - minX, maxY - minY);
    const bool wide = maxX - minX >= maxY - minY;
    SkylightPlace place;
    place.middle = wide ? Location2((minX + maxX) / 2, minY + depth / 4) : Location2(minX + depth / 4, (minY + maxY) / 2);
    place.side = depth / 10;
    return place;
}

// The saved plan with a skylight in the plane over the place; "" when it
// was written, else why not.
std::string addSkylight(const fs::path& from, const fs::path& to, SkylightPlace& place)
{
    std::string failure = "no plane over the skylight's place";
    const std::string why = road::visitSavedPlan(from, [&](Document& document, plan& floor) {
        place = placeFor(floor);
        for (Roof* plane : outerPlanes(floor)) {
            if (!plane->isInside(place.middle)) {
                continue;
            }
            auto* hole = new Roof();
            const double h = place.side / 2;
            const Location2 m = place.middle;
            const Location2 corners[] = {{m.x - h, m.y - h}, {m.x - h, m.y + h}, {m.x + h, m.y + h}, {m.x + h, m.y - h}};
            for (int i = 0; i < 4; ++i) {
                hole->appendEdge(new Line(pvector(corners[i], corners[(i + 1) % 4])));
            }
            hole->setClosed(true);
            if (!plane->addContained(hole, true)) {
                delete hole;
                failure = "the plane took no hole";
                return;
            }
            hole->copyFrom(*plane);
            hole->setHoleKind(Roof::kRimPlumbSquare, true, false);
            floor.getPicture().addObject(hole, -1, 1);
            hole->setDocument(document);
            failure = document.saveToFile(to.string(), true) == 0 ? "" : "the plan with the skylight was not written";
            return;
        }
    });
    return why.empty() ? failure : why;
}

struct SavedSkylights {
    int planes = 0;
    // Every hole of every plane: whether it is a skylight, its area, and
    // whether its plane lies over the skylight's place.
    struct Hole {
        bool skylight = false;
        double area = 0.0;
        bool onItsPlane = false;
    };
    std::vector<Hole> holes;
};

SavedSkylights readSkylights(const fs::path& path, const SkylightPlace& place, std::string& why)
{
    SavedSkylights saved;
    why = road::visitSavedFirstFloor(path, [&](plan& floor) {
        for (Roof* plane : outerPlanes(floor)) {
            ++saved.planes;
            for (polyLineS* loop = plane->getNextLoop(); loop != nullptr; loop = loop->getNextLoop()) {
                const auto* hole = dynamic_cast<const Roof*>(loop);
                saved.holes.push_back({hole != nullptr && hole->isSkylight(), std::fabs(loop->getArea()),
                                       plane->isInside(place.middle)});
            }
        }
    });
    return saved;
}

bool isBlack(uint32_t p)
{
    return (p >> 16 & 255) < 70 && (p >> 8 & 255) < 70 && (p & 255) < 70;
}

// Along the row from the edge of the canvas inwards (step +1 from the left,
// -1 from the right): the middle between the first two black lines met, the
// faces of the wall there; -1 when there are not two.
int wallBetweenFaces(const road::Screenshot& shot, const road::Box& canvas, int y, int step)
{
    int x = step > 0 ? canvas.left + 2 : canvas.right - 20;
    const int stop = step > 0 ? canvas.right - 20 : canvas.left + 2;
    std::vector<int> faces;
    bool inLine = false;
    for (; (stop - x) * step >= 0 && faces.size() < 2; x += step) {
        const bool black = isBlack(shot.at(x, y));
        if (black && !inLine) {
            faces.push_back(x);
        }
        inLine = black;
    }
    return faces.size() == 2 ? (faces[0] + faces[1]) / 2 : -1;
}

} // namespace

TEST(SkylightRebuildRoad, ASkylightStaysOnItsPlaneWhenTheRoofIsBuiltAgainOnReadingAndAfterEachGable)
{
    road::RoadSession session("road-skylight-rebuild");
    ASSERT_TRUE(session.ready()) << session.failure();
    const fs::path start = session.folder() / "plans" / "skylight-start.plan";
    fs::create_directories(start.parent_path());
    ASSERT_TRUE(road::writeAutomaticRoofPlan(start));
    const auto shown = session.startAndActivate();
    ASSERT_TRUE(shown.has_value()) << "the main frame did not show";
    const std::string frame = *shown;
    ASSERT_TRUE(road::openPlan(session, frame, start)) << session.windowName(frame);
    session.settle();
    const auto empty = session.screenshot();
    ASSERT_TRUE(empty.has_value());
    const int cx = empty->width / 2;
    const int cy = empty->height / 2;
    const int hx = 200;
    const int hy = 120;
    road::drawWallRectangle(session, cx, cy, hx, hy);
    const fs::path hipped = session.folder() / "plans" / "skylight-hipped.plan";
    ASSERT_TRUE(road::saveAs(session, frame, hipped)) << session.windowName(frame);

    const fs::path withSkylight = session.folder() / "plans" / "skylight-added.plan";
    SkylightPlace place;
    ASSERT_EQ(addSkylight(hipped, withSkylight, place), "");
    ASSERT_GT(place.side, 1.0);
    ASSERT_TRUE(road::openPlan(session, frame, withSkylight)) << session.windowName(frame);
    session.settle();
    // Window > Fill Window, then Zoom Out: the whole house with room round it.
    road::menu(session, "w", "f");
    session.settle();
    road::menu(session, "w", "o");
    session.moveOffWindow();
    session.settle();
    const auto opened = session.screenshot();
    ASSERT_TRUE(opened.has_value());
    EXPECT_TRUE(opened->savePng(road::artifactFolder() / "skylight-opened.png"));
    // The opened plan shows the house at a scale of its own: each short wall
    // is found between its faces on the middle row, and the free click goes
    // below the house.
    const road::Box canvas = road::planCanvas(*opened);
    int bottomFace = -1;
    for (int y = canvas.bottom - 2; y > cy && bottomFace < 0; --y) {
        bottomFace = isBlack(opened->at(cx - 40, y)) ? y : -1;
    }
    ASSERT_GT(bottomFace, cy) << "no south wall below the middle";
    const int freeY = (bottomFace + canvas.bottom) / 2;
    const int left = wallBetweenFaces(*opened, canvas, cy, 1);
    const int right = wallBetweenFaces(*opened, canvas, cy, -1);
    ASSERT_GT(left, 0) << "no short wall on the left";
    ASSERT_GT(right, left) << "no short wall on the right";
    for (const int wallX : {left, right}) {
        SCOPED_TRACE(wallX);
        ASSERT_EQ(road::setFullGableWall(session, frame, wallX, cy, cx - 40, freeY), "");
    }
    session.moveOffWindow();
    session.settle();
    const auto gabled = session.screenshot();
    ASSERT_TRUE(gabled.has_value());
    EXPECT_TRUE(gabled->savePng(road::artifactFolder() / "skylight-gabled.png"));

    const fs::path saved = session.folder() / "plans" / "skylight-gabled.plan";
    ASSERT_TRUE(road::saveAs(session, frame, saved)) << session.windowName(frame);
    std::string why;
    const SavedSkylights house = readSkylights(saved, place, why);
    ASSERT_EQ(why, "");
    EXPECT_GE(house.planes, 2);
    ASSERT_EQ(house.holes.size(), 1u) << "the skylight is lost or doubled";
    EXPECT_TRUE(house.holes[0].skylight);
    EXPECT_NEAR(house.holes[0].area, place.side * place.side, 1e-6 * place.side * place.side);
    EXPECT_TRUE(house.holes[0].onItsPlane) << "the skylight is on a plane that does not lie over it";
}
