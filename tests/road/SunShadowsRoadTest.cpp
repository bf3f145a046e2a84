// Sun shadows as a person asks for them: a plan written by the program's own
// writer holds four walls and a sun angle for a June afternoon in Detroit,
// with no shadows yet. After File > Open, CAD > Sun Shadows casts them: the
// plan shows them beyond the walls on the side away from the sun and not
// inside the house, and the plan saved afterwards holds them as closed
// polylines tagged with the sun's identity, reaching as far from the walls
// as the walls' top over the tangent of the sun's altitude. Edit > Undo
// takes them back. Under a roof plane the shadows reach as far as the
// roof's covering is high.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cad/picture.h"
#include "cad/polyLine.h"
#include "cad/sunShadow.h"
#include "document/Document.h"
#include "document/plan.h"
#include "road/FourWallRoom.h"
#include "road/PlanSteps.h"
#include "road/RoadPixels.h"
#include "road/RoadSession.h"
#include "road/SavedPlans.h"
#include "road/WallPlans.h"
#include "roof/Roof.h"
#include "rooms/room.h"
#include "wall/Wall.h"

using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

// A sun angle in the middle of the house for 42.3 N 83 W (GMT - 5:00) on
// 21 June at 16:00 under daylight saving: the sun stands in the south-west,
// some 55 degrees high.
void addAfternoonSun(Document& document)
{
    plan* floor = document.getFloorPlan(1);
    auto* sun = new sunShadow();
    floor->getPicture().addObject(sun, -1, 0);
    sun->setOwner(&floor->getPicture(), false);
    sun->initForPlan(floor, floor);
    sun->setDocument(document);
    sun->setPvector(pvector(Location2(100, 60), Vector2(1, 0, 40)));
    SunData data = sun->getSun();
    data.mLatitude = 42.3;
    data.mNorth = 1;
    data.mLongitude = 83.0;
    data.mEast = 0;
    data.mTimeZone = 6;
    data.mMonth = 5;
    data.mDay = 20;
    data.mYear = 2026;
    data.mHour = 16;
    data.mMinute = 0;
    data.mDaylightSaving = 1;
    sun->setSun(data);
    sun->update();
}

// The same sun over the walls under a level roof plane at their top, 12
// over them all round.
void addRoofedAfternoonSun(Document& document)
{
    addAfternoonSun(document);
    plan* floor = document.getFloorPlan(1);
    double top = 0.0;
    for (int32_t i = 0; i < floor->getWalls().size(); ++i) {
        if (const Wall* wall = floor->getWalls().getAt(i)) {
            bool failed = false;
            top = std::max(top, wall->getHeightAt(wall->getPointAlong(wall->getLength() / 2.0), 1, 2, failed));
        }
    }
    auto* plane = new Roof();
    plane->setFromPoints({{252, -12}, {-12, -12}, {-12, 172}, {252, 172}}, false, true);
    plane->getBaseline().setFromPoints(Location2(252, -12), Location2(-12, -12));
    plane->setPitchAngle(0.0);
    plane->setBaseHeight(top);
    plane->recompute();
    floor->getPicture().addObject(plane);
    plane->setDocument(document);
}

struct SavedSun {
    std::string why;
    int suns = 0;
    uint32_t id = 0;
    double altitude = 0.0;
    Vector2 along;
    double ceiling = 0.0;
    // The shadows of the sun: count, their points, and the tags of every
    // polyline that holds the shadow usage.
    int shadows = 0;
    int foreign = 0;
    std::vector<Location2> points;
    // The roof plane's corners at the height of its covering.
    std::vector<Location3> roof;
};

SavedSun readSavedSun(const fs::path& path)
{
    SavedSun saved;
    saved.why = road::visitSavedFirstFloor(path, [&saved](plan& floor) {
        SparsePtrArray<lobject*>& objects = floor.getPicture().getObjectList();
        for (int32_t i = 0; i < objects.size(); ++i) {
            if (auto* sun = dynamic_cast<sunShadow*>(objects.getAt(i))) {
                ++saved.suns;
                saved.id = sun->getID().value();
                saved.altitude = sun->getSun().mAltitude;
                saved.along = sun->getPvector().getVector();
            }
        }
        for (int32_t i = 0; i < objects.size(); ++i) {
            auto* outline = dynamic_cast<polyLineS2*>(objects.getAt(i));
            if (outline == nullptr || outline->getPolyType() != sunShadow::kShadowUsage) {
                continue;
            }
            if (uint32_t(outline->getTypeValue(1)) != saved.id || !outline->isClosed()) {
                ++saved.foreign;
                continue;
            }
            ++saved.shadows;
            outline->getVertices(saved.points);
        }
        for (int32_t i = 0; i < objects.size(); ++i) {
            auto* plane = dynamic_cast<Roof*>(objects.getAt(i));
            if (plane == nullptr || plane->isContained() || plane->isSoffit()) {
                continue;
            }
            std::vector<Location2> corners;
            plane->getVertices(corners);
            for (const Location2& corner : corners) {
                saved.roof.emplace_back(corner.x, corner.y, plane->getHeightAt(corner.x, corner.y, Roof::kTopOfCovering));
            }
        }
        if (floor.getRooms().size() > 0 && floor.getRooms().getAt(0) != nullptr) {
            saved.ceiling = floor.getRooms().getAt(0)->getCeilingElevation();
        }
    });
    return saved;
}

} // namespace

TEST(SunShadowsRoad, CadSunShadowsCastsTheWallsShadowsAwayFromTheSunAndTheSavedPlanKeepsThem)
{
    road::RoadSession session("road-sun-shadows");
    ASSERT_TRUE(session.ready()) << session.failure();
    const fs::path folder = session.folder() / "plans";
    fs::create_directories(folder);
    const fs::path start = folder / "sun.plan";
    ASSERT_TRUE(road::writeFourJoinedWallsInNewPlan(start.string(), 6.0, addAfternoonSun));
    const SavedSun before = readSavedSun(start);
    ASSERT_EQ(before.why, "");
    ASSERT_EQ(before.suns, 1);
    ASSERT_EQ(before.shadows, 0) << "the written plan has shadows already";
    ASSERT_GT(before.altitude, 45.0);
    ASSERT_LT(before.altitude, 65.0);

    std::string frame;
    std::string failure;
    const auto shown = road::openPlanInSelectObjects(session, start, frame, failure);
    ASSERT_TRUE(shown.has_value()) << failure;
    const auto room = road::fourWallRoomOn(*shown);
    ASSERT_TRUE(room.has_value()) << "the walls are not drawn";

    // CAD > Sun Shadows.
    session.chooseMenu({"alt+c", "s"});
    session.settle();
    session.moveOffWindow();
    session.settle();
    const auto cast = session.screenshot();
    ASSERT_TRUE(cast.has_value());
    EXPECT_TRUE(cast->savePng(road::artifactFolder() / "sun-shadows.png"));

    const fs::path saved = folder / "shadows.plan";
    ASSERT_TRUE(road::saveAs(session, frame, saved)) << session.windowName(frame);
    const SavedSun after = readSavedSun(saved);
    ASSERT_EQ(after.why, "");
    EXPECT_EQ(after.suns, 1);
    EXPECT_NE(after.id, 0u);
    EXPECT_EQ(after.foreign, 0) << "a shadow is open or tagged for another object";
    ASSERT_GE(after.shadows, 1) << "no shadows were saved";

    // The shadows lie off the house, on the side the sun line points to,
    // reaching the walls' top (5 over the ceiling) over the altitude's
    // tangent beyond the farthest outer corner.
    const Vector2 d = after.along;
    ASSERT_GT(d.length, 0.0);
    const Location2 corners[] = {{-3, -3}, {243, -3}, {243, 163}, {-3, 163}};
    double houseReach = -1e9;
    for (const Location2& corner : corners) {
        houseReach = std::max(houseReach, corner.x * d.dx + corner.y * d.dy);
    }
    double shadowReach = -1e9;
    double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
    for (const Location2& p : after.points) {
        EXPECT_FALSE(p.x > -2.9 && p.x < 242.9 && p.y > -2.9 && p.y < 162.9) << p.x << ", " << p.y;
        shadowReach = std::max(shadowReach, p.x * d.dx + p.y * d.dy);
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    ASSERT_GT(after.ceiling, 0.0);
    const double expected = (after.ceiling + 5.0) / std::tan(after.altitude * 3.141592653589793 / 180.0);
    EXPECT_NEAR(shadowReach - houseReach, expected, 0.5);

    // On the screen: the shadows' hatching appears where they lie, and
    // nothing changes inside the house.
    const road::Point lowLeft = room->screenOf(minX, minY);
    const road::Point highRight = room->screenOf(maxX, maxY);
    const int changed = road::differingPixels(*shown, *cast, int(lowLeft.x), int(highRight.y), int(highRight.x),
                                              int(lowLeft.y));
    EXPECT_GT(changed, 200) << "the shadows are not drawn where they lie";
    const road::Box inside = room->inside();
    EXPECT_EQ(road::differingPixels(*shown, *cast, inside.left, inside.top, inside.right, inside.bottom), 0)
        << "the command drew inside the house";

    // Edit > Undo takes the shadows back.
    session.chooseMenu({"alt+e", "u"});
    session.settle();
    session.moveOffWindow();
    session.settle();
    const auto undone = session.screenshot();
    ASSERT_TRUE(undone.has_value());
    EXPECT_EQ(road::differingPixels(*shown, *undone, int(lowLeft.x), int(highRight.y), int(highRight.x),
                                    int(lowLeft.y)),
              0)
        << "the shadows are still shown after Edit > Undo";
    EXPECT_TRUE(session.programRunning());
}

TEST(SunShadowsRoad, UnderARoofTheShadowsReachAsFarAsTheRoofIsHigh)
{
    road::RoadSession session("road-sun-roof-shadows");
    ASSERT_TRUE(session.ready()) << session.failure();
    const fs::path folder = session.folder() / "plans";
    fs::create_directories(folder);
    const fs::path start = folder / "roofed.plan";
    ASSERT_TRUE(road::writeFourJoinedWallsInNewPlan(start.string(), 6.0, addRoofedAfternoonSun));
    const SavedSun before = readSavedSun(start);
    ASSERT_EQ(before.why, "");
    ASSERT_EQ(before.shadows, 0);
    ASSERT_EQ(before.roof.size(), 4u) << "the plan holds no roof plane";

    std::string frame;
    std::string failure;
    ASSERT_TRUE(road::openPlanInSelectObjects(session, start, frame, failure).has_value()) << failure;
    session.chooseMenu({"alt+c", "s"});
    session.settle();
    const fs::path saved = folder / "roofed-shadows.plan";
    ASSERT_TRUE(road::saveAs(session, frame, saved)) << session.windowName(frame);
    const SavedSun after = readSavedSun(saved);
    ASSERT_EQ(after.why, "");
    ASSERT_GE(after.shadows, 1) << "no shadows were saved";
    ASSERT_EQ(after.roof.size(), 4u);
    // The roof's far edge lands its height over the altitude's tangent
    // beyond it: farther than the walls' top would reach.
    const Vector2 d = after.along;
    double roofReach = -1e9;
    double roofTop = 0.0;
    for (const Location3& corner : after.roof) {
        roofReach = std::max(roofReach, corner.x * d.dx + corner.y * d.dy);
        roofTop = std::max(roofTop, corner.z);
    }
    double shadowReach = -1e9;
    for (const Location2& p : after.points) {
        shadowReach = std::max(shadowReach, p.x * d.dx + p.y * d.dy);
    }
    const double tangent = std::tan(after.altitude * 3.141592653589793 / 180.0);
    ASSERT_GT(roofTop, 0.0);
    EXPECT_NEAR(shadowReach - roofReach, roofTop / tangent, 0.5);
    EXPECT_GT(shadowReach, std::max(243.0 * d.dx, -3.0 * d.dx) + std::max(163.0 * d.dy, -3.0 * d.dy) +
                               (after.ceiling + 5.0) / tangent + 1.0)
        << "the shadows reach no farther than the walls'";
    EXPECT_TRUE(session.programRunning());
}
