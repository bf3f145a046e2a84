// A dormer as a person meets it: a plan of four walls round a 32 by 24 ft
// house under its hip roof, with a Gable dormer standing on the front slope
// and a window in the dormer's front wall, written by the program's own
// writer after the roofs and the dormer were built in it. File > Open,
// Build > Roof > Build Roof... and Return, File > Save: the saved plan holds
// the dormer with its four walls (the back one invisible), its two roof
// planes and its footprint in the front plane, and the window in its new
// front wall; nothing of the dormer's old parts is left over. The plan
// shows the dormer's walls. Picked with a click and dragged by its move
// handle 24 in along the eave onto the end of a CAD line, the dormer is
// built again exactly there: saved, it and its walls, window and footprint
// moved by exactly 24 in along the eave and not up the slope. The Full Overview
// shows its front standing out of the roof.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cad/Line.h"
#include "cad/picture.h"
#include "document/Document.h"
#include "document/PlanFileCommands.h"
#include "document/plan.h"
#include "foundation/Location3.h"
#include "openings/nwindow.h"
#include "road/OverviewPicture.h"
#include "road/PlanSteps.h"
#include "road/RoadSession.h"
#include "road/RoofSteps.h"
#include "road/SavedPlans.h"
#include "road/ScreenChecks.h"
#include "road/ScreenMap.h"
#include "road/WallPlans.h"
#include "roof/Roof.h"
#include "roof/dormerBox.h"
#include "wall/Wall.h"

using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

constexpr double kDormerHouseLength = 384.0; // 32 ft
constexpr double kDormerHouseDepth = 288.0;  // 24 ft
// The dormer's front stands two feet in from the front wall, in the middle
// of the house's length; its walls are three feet high, so that at the
// roof's 6 in 12 it reaches six feet up the slope, and its ridge meets the
// roof two feet further up, short of the house's ridge.
constexpr double kDormerAtX = kDormerHouseLength / 2.0;
constexpr double kDormerAtY = 24.0;
constexpr double kDormerWallHeight = 36.0;
// 6 in 12, as the house's roof.
constexpr double kDormerPitch = 26.565051177077994;
constexpr double kDormerWidth = 48.0;
constexpr double kDormerWindowWidth = 24.0;
// How far the dormer is dragged along the eave, onto the mark's end.
constexpr double kDormerDragAlong = 24.0;

// What the saved plan holds of its roof and dormer.
struct SavedDormer {
    std::string why;
    int dormers = 0;
    int walls = 0;
    int dormerWalls = 0;  // walls whose dormer link is set
    int housePlanes = 0;  // outer roof planes of no dormer
    int dormerPlanes = 0; // outer roof planes whose dormer link is set
    double planeMinX = 1e30, planeMaxX = -1e30, planeMinY = 1e30, planeMaxY = -1e30;
    bool slotsFilled = false;
    bool backInvisible = false;
    bool wallsLinkBack = false;
    bool planesLinkBack = false;
    bool footprintInHost = false;
    int frontWindows = 0;
    int otherWindows = 0;
    // The dormer's wall centre lines, front first, then right, left, back,
    // and their thicknesses.
    std::vector<std::pair<Location2, Location2>> wallLines;
    std::vector<double> wallThicknesses;
    // The dormer's box and where the window of its front stands.
    pvector axis;
    double width = 0.0;
    Location2 windowAt;
    Location2 footprintStart;
    // The valley of the dormer's main plane: its edge running both along
    // and across the dormer.
    std::pair<Location2, Location2> valley;
};

SavedDormer readSavedDormer(const fs::path& path)
{
    SavedDormer saved;
    saved.why = road::visitSavedFirstFloor(path, [&saved](plan& floor) {
        auto& objects = floor.getPicture().getObjectList();
        const dormerBox* dormer = nullptr;
        for (int32_t i = 0; i < objects.size(); ++i) {
            if (const auto* d = dynamic_cast<const dormerBox*>(objects.getAt(i))) {
                ++saved.dormers;
                dormer = d;
            }
            const auto* plane = dynamic_cast<const Roof*>(objects.getAt(i));
            if (plane == nullptr || plane->isContained() || plane->isSoffit()) {
                continue;
            }
            if (plane->getParentDormer() != nullptr) {
                ++saved.dormerPlanes;
                continue;
            }
            ++saved.housePlanes;
            for (int32_t e = 0; e < plane->numEdges(); ++e) {
                const Location2 p = plane->getLine(e).getStart();
                saved.planeMinX = std::min(saved.planeMinX, p.x);
                saved.planeMaxX = std::max(saved.planeMaxX, p.x);
                saved.planeMinY = std::min(saved.planeMinY, p.y);
                saved.planeMaxY = std::max(saved.planeMaxY, p.y);
            }
        }
        for (int32_t i = 0; i < floor.getWalls().size(); ++i) {
            const Wall* wall = floor.getWalls().getAt(i);
            if (wall == nullptr) {
                continue;
            }
            ++saved.walls;
            saved.dormerWalls += wall->getDormer() != nullptr ? 1 : 0;
            const bool front = dormer != nullptr && wall == dormer->getWall(dormerBox::kFrontWall);
            for (const lobject* object : wall->getOpeningList()) {
                if (const auto* window = dynamic_cast<const nwindow*>(object)) {
                    ++(front ? saved.frontWindows : saved.otherWindows);
                    if (front) {
                        const pvector line = wall->getPVector();
                        const Vector2 d = line.getDirection(STARTV);
                        saved.windowAt = line.getStart() + Vector2(d.dx, d.dy, window->getPositionAlong());
                    }
                }
            }
        }
        if (dormer == nullptr) {
            return;
        }
        saved.axis = dormer->getAxis();
        saved.width = dormer->getWidth();
        saved.slotsFilled = true;
        saved.wallsLinkBack = true;
        for (const size_t slot : {dormerBox::kFrontWall, dormerBox::kRightWall, dormerBox::kLeftWall, dormerBox::kBackWall}) {
            const Wall* wall = dormer->getWall(slot);
            saved.slotsFilled = saved.slotsFilled && wall != nullptr;
            if (wall != nullptr) {
                saved.wallsLinkBack = saved.wallsLinkBack && wall->getDormer() == dormer;
                saved.wallLines.emplace_back(wall->getEndPoint(0), wall->getEndPoint(1));
                saved.wallThicknesses.push_back(wall->getThickness());
            }
        }
        const Wall* back = dormer->getWall(dormerBox::kBackWall);
        saved.backInvisible = back != nullptr && back->isInvisible();
        const Roof* main = dormer->getDormPlane(static_cast<int32_t>(dormerBox::kMainPlane));
        for (int32_t e = 0; main != nullptr && e < main->numEdges(); ++e) {
            const Vector2 d = main->getLine(e).getDirection(STARTV);
            if (std::fabs(d.dx) > 0.2 && std::fabs(d.dy) > 0.2) {
                saved.valley = {main->getLine(e).getStart(), main->getLine(e).getEndPoint(ENDV)};
            }
        }
        const Roof* mirror = dormer->getDormPlane(3);
        saved.planesLinkBack = main != nullptr && mirror != nullptr && main->getParentDormer() == dormer &&
                               mirror->getParentDormer() == dormer;
        const Roof* footprint = dormer->getDormPlane(0);
        if (footprint != nullptr && footprint->numEdges() > 0) {
            saved.footprintStart = footprint->getLine(0).getStart();
        }
        if (footprint != nullptr && footprint->isContained()) {
            const auto* host = dynamic_cast<const Roof*>(footprint->getContainer());
            saved.footprintInHost = host != nullptr && host->getParentDormer() == nullptr &&
                                    host->isInside(Location2(kDormerAtX, kDormerAtY + 12.0));
        }
    });
    return saved;
}

// The house with its roofs built, and on the front plane a Gable dormer with
// a window in the middle of its front wall; "" when written, else what
// failed.
std::string writeDormerHousePlan(const fs::path& path)
{
    std::shared_ptr<Document> document;
    newBlankDocument(document, false, true);
    if (document == nullptr || document->getFloorPlan(1) == nullptr) {
        return "no new plan";
    }
    road::addFourJoinedWalls(*document, 6.0, 1, kDormerHouseLength, kDormerHouseDepth);
    document->rebuildIfNeeded(nullptr);
    plan* floor = document->getFloorPlan(1);
    auto* dormer = new dormerBox();
    dormer->setWidth(kDormerWidth);
    dormer->setWallHeight(kDormerWallHeight);
    dormer->setPitch(kDormerPitch);
    dormer->setRoofType(dormerBox::kGable);
    dormer->setAxis(pvector(Location2(kDormerAtX, kDormerAtY), Vector2(0.0, 1.0, 60.0)));
    floor->getPicture().addObject(dormer, -1, 1);
    dormer->setDocument(*document);
    // The roofs built as Build Roof builds them; their end step builds the
    // dormer on the front plane.
    document->BuildRoofFloorsCeilings(Document::kRebuildRoofs | Document::kRebuildPlatforms, false);
    Wall* front = dormer->getWall(dormerBox::kFrontWall);
    if (!dormer->hasDormerParts() || front == nullptr) {
        return "the dormer was not built on the roof";
    }
    const Roof* host = dormer->getDormPlane(0) != nullptr ? dynamic_cast<const Roof*>(dormer->getDormPlane(0)->getContainer()) : nullptr;
    if (host == nullptr) {
        return "the dormer has no footprint in a roof plane";
    }
    // The window stands a few inches above the roof where the front meets
    // it, in the middle of the front.
    const Location2 middle = front->getPVector().getMidPoint();
    const double roofAt = host->getHeightAt(middle.x, middle.y, 1);
    auto* window = new nwindow(document.get());
    window->setPositionAlong(front->getLength() / 2.0);
    window->setWidth(kDormerWindowWidth);
    window->setBottomHeight((roofAt + 4.0) * 16.0);
    window->setTopHeight((roofAt + 30.0) * 16.0);
    if (front->addOpening(window, Wall::kAddQuiet, false) == 0) {
        return "the window did not go into the dormer's front";
    }
    front->update(Wall::kUpdateInPlan);
    // A short CAD line down the slope whose top end lies 24 in along the
    // eave from the dormer's handle: the mark the drag below aims at.
    floor->addObject(new Line(pvector(Location2(kDormerAtX + kDormerDragAlong, kDormerAtY),
                                      Location2(kDormerAtX + kDormerDragAlong, kDormerAtY - 12.0))));
    return document->saveToFile(path.string(), true) == 0 ? "" : "the plan was not written";
}


} // namespace

TEST(RoofPlanesRoad, ADormerOnTheFrontSlopeIsBuiltAgainWithTheRoofAndKeepsItsWindow)
{
    road::RoadSession session("road-dormer");
    ASSERT_TRUE(session.ready()) << session.failure();
    const fs::path folder = session.folder() / "plans";
    fs::create_directories(folder);
    const fs::path written = folder / "dormer-house.plan";
    ASSERT_EQ(writeDormerHousePlan(written), "");
    const SavedDormer before = readSavedDormer(written);
    ASSERT_EQ(before.why, "");
    ASSERT_EQ(before.dormers, 1);
    ASSERT_EQ(before.frontWindows, 1) << "the plan starts with the window in the dormer's front";
    ASSERT_EQ(before.housePlanes, 4) << "the plan starts with its hip roof";

    std::string frame;
    std::string failure;
    const auto opened = road::openPlanInSelectObjects(session, written, frame, failure);
    ASSERT_TRUE(opened.has_value()) << failure;

    // Build > Roof > Build Roof..., Return; then File > Save.
    const auto shown = road::buildRoofAndSave(session, frame, opened->width / 2, written, "dormer-plan.png", failure);
    ASSERT_TRUE(shown.has_value()) << failure;

    const SavedDormer saved = readSavedDormer(written);
    ASSERT_EQ(saved.why, "");
    ASSERT_EQ(saved.dormers, 1);
    EXPECT_EQ(saved.housePlanes, 4) << "the hip roof built again, once";
    EXPECT_EQ(saved.dormerPlanes, 2) << "the gable dormer's two planes, and no old ones left over";
    EXPECT_EQ(saved.walls, 8) << "the house's four walls and the dormer's four";
    EXPECT_EQ(saved.dormerWalls, 4);
    EXPECT_TRUE(saved.slotsFilled) << "the dormer lost a wall";
    EXPECT_TRUE(saved.backInvisible);
    EXPECT_TRUE(saved.wallsLinkBack);
    EXPECT_TRUE(saved.planesLinkBack) << "the dormer's planes do not name it";
    EXPECT_TRUE(saved.footprintInHost) << "no footprint cut into the front plane";
    EXPECT_EQ(saved.frontWindows, 1) << "the window is not in the dormer's new front wall";
    EXPECT_EQ(saved.otherWindows, 0);

    // The plan is drawn fitted to the window: its drawing's box is the roof's.
    const road::Box drawn = road::drawnBox(*shown);
    ASSERT_FALSE(drawn.empty());
    road::ScreenMap map;
    map.scale = (saved.planeMaxX - saved.planeMinX) / double(drawn.right - drawn.left + 1);
    const double down = (saved.planeMaxY - saved.planeMinY) / double(drawn.bottom - drawn.top + 1);
    ASSERT_NEAR(down, map.scale, 0.05 * map.scale) << "the plan's drawing is not the roof's box";
    map.originX = drawn.left - saved.planeMinX / map.scale;
    map.originY = drawn.top + saved.planeMaxY / map.scale;
    // Each of the dormer's visible walls is drawn along its centre line's
    // faces; its mirror across the ridge, on the bare back plane, is not.
    // The dormer stands where it stood: its walls on the lines of the walls
    // it had before.
    ASSERT_EQ(before.wallLines.size(), 4u);
    ASSERT_EQ(before.wallThicknesses.size(), 4u);
    EXPECT_EQ(saved.wallLines.size(), 4u);
    for (size_t i = 0; i < std::min<size_t>(4, saved.wallLines.size()); ++i) {
        EXPECT_LT(saved.wallLines[i].first.distanceTo(before.wallLines[i].first), 1e-6) << "dormer wall " << i;
        EXPECT_LT(saved.wallLines[i].second.distanceTo(before.wallLines[i].second), 1e-6) << "dormer wall " << i;
    }
    // Each of the dormer's visible walls is drawn along both its faces; the
    // same lines mirrored across the ridge, on the bare back plane, are not.
    const double mirrorY = kDormerHouseDepth;
    for (size_t i = 0; i < 3; ++i) {
        const auto& [a, b] = before.wallLines[i];
        const Vector2 n(-(b.y - a.y) / a.distanceTo(b), (b.x - a.x) / a.distanceTo(b), 1.0);
        for (const double side : {-0.5, 0.5}) {
            const double o = side * before.wallThicknesses[i];
            const Location2 fa(a.x + n.dx * o, a.y + n.dy * o);
            const Location2 fb(b.x + n.dx * o, b.y + n.dy * o);
            EXPECT_GT(road::drawnShareAlong(*shown, map, fa, fb), 0.8) << "a face of dormer wall " << i << " is not drawn";
            EXPECT_LT(road::drawnShareAlong(*shown, map, Location2(fa.x, mirrorY - fa.y), Location2(fb.x, mirrorY - fb.y)), 0.2)
                << "the back plane is drawn where no dormer stands";
        }
    }

    // A click on the dormer's back, where its box ends, a foot left of the
    // middle, picks the dormer; its move handle stands at the middle of its
    // front. That handle dragged 24 in along the eave (+x, by way of 60 in)
    // and released,
    // the dormer is built again there. Saved again: its walls and its
    // window moved by exactly the drag.
    {
        // Down the screen by the drawing's own vertical scale, so that the
        // press lands on the handle and the release on the grid point it
        // aims at.
        road::ScreenMap exact = map;
        exact.scale = down;
        exact.originY = drawn.top + saved.planeMaxY / down;
        const Location2 back = saved.axis.getEndPoint(ENDV);
        session.click(map.x(back.x - 12.0), exact.y(back.y));
        session.settle();
        const auto picked = session.screenshot();
        ASSERT_TRUE(picked.has_value());
        EXPECT_TRUE(picked->savePng(road::artifactFolder() / "dormer-picked.png"));
        // While the handle is held about 60 in along, the dormer's preview shows its roof
        // there: the eave of its main plane, a side's overhang beyond the
        // box, is drawn where no line was. (The pointer's cross runs through
        // the handle, on the ridge.) The dormer's walls stay drawn where they
        // stand until the release.
        const Location2 front = saved.axis.getStart();
        const Location2& eaveEnd = saved.valley.first.y < saved.valley.second.y ? saved.valley.first : saved.valley.second;
        ASSERT_GT(eaveEnd.x - front.x, saved.width / 2.0) << "the valley does not end on an eave beyond the box";
        ASSERT_GT(eaveEnd.y - front.y, 30.0);
        const auto bestEaveShare = [&](const road::Screenshot& shot) {
            double best = 0.0;
            for (double sx = 50.0; sx <= 64.0; sx += 0.5) {
                const Location2 a(eaveEnd.x + sx, front.y + 8.0);
                const Location2 b(eaveEnd.x + sx, eaveEnd.y - 8.0);
                best = std::max(best, road::drawnShareAlong(shot, exact, a, b));
            }
            return best;
        };
        EXPECT_LT(bestEaveShare(*picked), 0.3) << "a line stands where the preview will go";
        session.press(map.x(front.x), exact.y(front.y));
        session.moveHeld(map.x(front.x), exact.y(front.y), map.x(front.x + 60.0), exact.y(front.y), 12);
        session.settle();
        const auto held = session.screenshot();
        ASSERT_TRUE(held.has_value());
        EXPECT_TRUE(held->savePng(road::artifactFolder() / "dormer-held.png"));
        EXPECT_GT(bestEaveShare(*held), 0.8) << "no preview of the dormer's roof while it is dragged";
        EXPECT_GT(road::drawnShareAlong(*held, exact, saved.wallLines[1].first, saved.wallLines[1].second), 0.8)
            << "the dormer's wall left its place before the release";
        session.moveHeld(map.x(front.x + 60.0), exact.y(front.y), map.x(front.x + kDormerDragAlong), exact.y(front.y), 12);
        session.release();
        session.settle();
        road::answerMessages(session, 1000ms);
        session.keys({"Escape"});
        session.moveOffWindow();
        session.settle();
        const auto dragged = session.screenshot();
        ASSERT_TRUE(dragged.has_value());
        EXPECT_TRUE(dragged->savePng(road::artifactFolder() / "dormer-dragged.png"));
        ASSERT_TRUE(road::saveAgain(session, frame, written));
        road::answerMessages(session, 1000ms);
        const SavedDormer moved = readSavedDormer(written);
        ASSERT_EQ(moved.why, "");
        ASSERT_EQ(moved.dormers, 1);
        // The release, aimed at the mark's end, snaps onto it and onto none
        // of the dormer's own walls, roof planes or soffits (a corner of its
        // box, carried by the drag, passes right by them). The dormer went
        // exactly 24 in along the eave and not up the slope, and its walls,
        // window and footprint went exactly as far.
        const double dx = moved.axis.getStart().x - saved.axis.getStart().x;
        const double dy = moved.axis.getStart().y - saved.axis.getStart().y;
        EXPECT_NEAR(dx, kDormerDragAlong, 1e-6) << "the dormer did not go 24 in along the eave";
        EXPECT_NEAR(dy, 0.0, 1e-6) << "the dormer went up or down the slope";
        EXPECT_NEAR(moved.axis.getLength(), saved.axis.getLength(), 1e-6) << "its depth changed on the same slope";
        EXPECT_EQ(moved.width, saved.width);
        EXPECT_EQ(moved.walls, 8);
        EXPECT_EQ(moved.dormerWalls, 4);
        EXPECT_EQ(moved.dormerPlanes, 2) << "the dormer's old planes were left behind";
        EXPECT_TRUE(moved.slotsFilled);
        EXPECT_TRUE(moved.footprintInHost);
        EXPECT_LT(moved.footprintStart.distanceTo(Location2(saved.footprintStart.x + dx, saved.footprintStart.y + dy)), 1e-6)
            << "the footprint did not go with the dormer";
        EXPECT_EQ(moved.frontWindows, 1) << "the window did not go with the dormer's front";
        EXPECT_EQ(moved.otherWindows, 0);
        ASSERT_EQ(moved.wallLines.size(), 4u);
        for (size_t i = 0; i < 4; ++i) {
            const Location2 a(saved.wallLines[i].first.x + dx, saved.wallLines[i].first.y + dy);
            const Location2 b(saved.wallLines[i].second.x + dx, saved.wallLines[i].second.y + dy);
            EXPECT_LT(moved.wallLines[i].first.distanceTo(a), 1e-6) << "dormer wall " << i;
            EXPECT_LT(moved.wallLines[i].second.distanceTo(b), 1e-6) << "dormer wall " << i;
        }
        EXPECT_LT(moved.windowAt.distanceTo(Location2(saved.windowAt.x + dx, saved.windowAt.y + dy)), 1e-6)
            << "the window did not keep its place in the front";
    }

    // 3D > Create Camera View > Full Overview.
    std::string why;
    const auto inside = road::openFullOverview(session, frame, "dormer-house", "dormer-overview.png", why);
    ASSERT_TRUE(inside.has_value()) << why;
    // The dormer's front stands out of the roof: wall-coloured (warm) pixels
    // with roof (bluish) pixels both above and below them in their column.
    // The house's own walls have sky below them, its eaves' fascia walls.
    const road::Box house = road::nonSkyBox(*inside, road::skyBox(*inside));
    const auto warmth = [](uint32_t pixel) { return int(pixel >> 16 & 255) - int(pixel & 255); };
    int standing = 0;
    for (int x = house.left; x <= house.right; ++x) {
        int lastRoof = -1;
        std::vector<int> warmSinceRoof;
        for (int y = house.top; y <= house.bottom; ++y) {
            const uint32_t pixel = inside->at(x, y);
            if (road::isSky(pixel)) {
                warmSinceRoof.clear();
                lastRoof = -1;
            } else if (-warmth(pixel) > 10) {
                standing += lastRoof >= 0 ? int(warmSinceRoof.size()) : 0;
                warmSinceRoof.clear();
                lastRoof = y;
            } else if (warmth(pixel) > 10) {
                warmSinceRoof.push_back(y);
            }
        }
    }
    EXPECT_GT(standing, 400) << "no dormer front stands out of the roof in the overview";
    EXPECT_TRUE(session.programRunning());
}
