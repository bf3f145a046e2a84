// A camera placed as a person places it: 3D > Create Camera View > Camera,
// then a drag in the plan from where the camera stands toward where it
// looks, opens one 3D window of the camera's view beside the plan. There the
// Up arrow and 3D > Move Camera > Move Camera Forward each walk the camera
// one step along its line, and the plan's camera symbol follows; a saved
// camera is written with the plan where it stands; among walls each step
// changes the camera's picture.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "common/AviReading.h"
#include "road/FileDialogs.h"
#include "road/PlanSteps.h"
#include "road/RoadPixels.h"
#include "road/RoadSession.h"
#include "road/SavedPlans.h"
#include "road/ScreenChecks.h"
#include "view3d/camera.h"

using namespace std::chrono_literals;

namespace {

struct Centre {
    double x = 0.0;
    double y = 0.0;
    int count = 0;
};

// The middle of the pixels inside the box that differ between the two
// screenshots: where what was drawn since the first one stands.
Centre drawnCentre(const road::Screenshot& empty, const road::Screenshot& shown, const road::Box& box)
{
    Centre centre;
    for (int y = std::max(box.top, 0); y <= std::min(box.bottom, shown.height - 1); ++y) {
        for (int x = std::max(box.left, 0); x <= std::min(box.right, shown.width - 1); ++x) {
            if (empty.at(x, y) != shown.at(x, y)) {
                centre.x += x;
                centre.y += y;
                ++centre.count;
            }
        }
    }
    if (centre.count > 0) {
        centre.x /= centre.count;
        centre.y /= centre.count;
    }
    return centre;
}

// Opens the 3D menu and goes through the items by their shown texts: a
// submenu opens under the pointer, the last item is clicked. The reason
// when an item is not found, else "".
std::string chooseCameraMenuPath(road::RoadSession& session, const std::vector<std::string>& items)
{
    return road::choose3DMenuPath(session, items);
}

// File > New, then 3D > Create Camera View > Camera and the drag across
// the plan's middle, until "Untitled 1: Full Camera" opens: the frame, the
// drag and the plan's canvas, or the reason it failed.
struct CameraViewStart {
    std::string failure;
    std::string frame;
    road::RoadSession::DrawnLine drag;
    road::Box canvas;
};
CameraViewStart openCameraView(road::RoadSession& session)
{
    using namespace std::chrono_literals;
    CameraViewStart started;
    const auto frame = session.startAndActivate();
    if (!frame.has_value()) {
        started.failure = "the main frame did not show";
        return started;
    }
    started.frame = *frame;
    if (!road::newPlan(session)) {
        started.failure = "no Create New Plan dialog answered";
        return started;
    }
    if (session.waitForNameHolding(*frame, "Untitled 1: Floor Plan", 15s).find("Untitled 1: Floor Plan") ==
        std::string::npos) {
        started.failure = "no new plan";
        return started;
    }
    session.settle();
    road::chooseCreateCameraView(session, "c");
    const auto dragged = session.dragAcrossMiddle();
    if (!dragged.has_value()) {
        started.failure = "no drag";
        return started;
    }
    started.drag = *dragged;
    started.canvas = road::planCanvas(dragged->before);
    if (started.canvas.empty()) {
        started.failure = "no plan canvas";
        return started;
    }
    const std::string name = session.waitForNameHolding(*frame, "Full Camera", 15s);
    if (name.find("Untitled 1: Full Camera") == std::string::npos) {
        started.failure = "no camera view: " + name;
    }
    return started;
}

} // namespace

TEST(CameraRoad, DraggingACameraOpensItsViewBesideThePlan)
{
    road::RoadSession session("road-camera");
    ASSERT_TRUE(session.ready()) << session.failure();
    // 3D > Create Camera View > Camera, then the drag.
    const CameraViewStart started = openCameraView(session);
    ASSERT_EQ(started.failure, "");
    const std::optional<std::string> frame = started.frame;
    const std::optional<road::RoadSession::DrawnLine> dragged = started.drag;
    const road::Box canvas = started.canvas;
    session.settle();
    const auto shown = session.screenshotWhen(
        [&](const road::Screenshot& s) { return road::tabShows(s, canvas, "Untitled 1: Full Camera"); });
    ASSERT_TRUE(shown.has_value()) << "no tab of the camera's view";
    EXPECT_TRUE(shown->savePng(session.folder() / "camera.png"));
    EXPECT_TRUE(road::tabShows(*shown, canvas, "Untitled 1: Floor Plan"));

    // The drag went from (fromX, fromY) 200 right and 60 down.
    const int fromX = dragged->before.width / 2 - 100;
    const int fromY = dragged->before.height / 2;
    const double along = std::hypot(200.0, 60.0);
    const double ux = 200.0 / along;
    const double uy = 60.0 / along;
    // The symbol is sought around where it stood before, then around the
    // middle of what was found there: the box moves with the drawing, so
    // its middle moves as the camera does.
    Centre last{double(fromX), double(fromY), 0};
    const auto seek = [&](const road::Screenshot& plan) {
        Centre found = last;
        for (const int reach : {70, 40, 40}) {
            const int x = int(std::lround(found.x));
            const int y = int(std::lround(found.y));
            const Centre next = drawnCentre(dragged->before, plan, road::Box{x - reach, y - reach, x + reach, y + reach});
            if (next.count == 0) {
                return next;
            }
            found = next;
        }
        last = found;
        return found;
    };

    // The plan's symbol where the camera stands now.
    const auto symbolCentre = [&](const char* picture) -> std::optional<Centre> {
        if (!road::clickTab(session, "Untitled 1: Floor Plan") ||
            !session.waitForName(*frame, "Olvaro 9.0 - [Untitled 1: Floor Plan]", 10s)) {
            return std::nullopt;
        }
        session.moveOffWindow();
        session.settle();
        const auto plan = session.screenshot();
        if (!plan.has_value()) {
            return std::nullopt;
        }
        plan->savePng(road::artifactFolder() / (std::string("camera-road-") + picture));
        return seek(*plan);
    };
    const auto backToCamera = [&] {
        ASSERT_TRUE(road::clickTab(session, "Untitled 1: Full Camera"));
        EXPECT_TRUE(session.waitForName(*frame, "Olvaro 9.0 - [Untitled 1: Full Camera]", 10s))
            << session.windowName(*frame);
        session.settle();
    };

    const auto start = symbolCentre("plan-start.png");
    ASSERT_TRUE(start.has_value()) << "no plan tab";
    ASSERT_GT(start->count, 20) << "no camera symbol at the drag's start";
    EXPECT_LT(std::hypot(start->x - fromX, start->y - fromY), 40.0) << start->x << ", " << start->y;

    // The Up arrow in the camera's view (the arrow keys move the camera
    // forward by default).
    backToCamera();
    session.moveMouse((canvas.left + canvas.right) / 2, (canvas.top + canvas.bottom) / 2);
    session.settle();
    session.keys({"Up"});
    session.settle();
    const auto afterUp = symbolCentre("plan-after-up.png");
    ASSERT_TRUE(afterUp.has_value());

    // 3D > Move Camera > Move Camera Forward.
    backToCamera();
    ASSERT_EQ(chooseCameraMenuPath(session, {"Move &Camera", "Move Camera &Forward"}), "");
    const auto afterMenu = symbolCentre("plan-after-forward.png");
    ASSERT_TRUE(afterMenu.has_value());

    // Each step moved the symbol forward along the camera's line by the
    // same distance.
    const auto step = [&](const Centre& from, const Centre& to) {
        const double dx = to.x - from.x;
        const double dy = to.y - from.y;
        return std::pair{dx * ux + dy * uy, std::fabs(-dx * uy + dy * ux)};
    };
    const auto [firstAlong, firstAcross] = step(*start, *afterUp);
    const auto [secondAlong, secondAcross] = step(*afterUp, *afterMenu);
    EXPECT_GT(firstAlong, 5.0) << "the Up arrow did not walk the camera";
    EXPECT_GT(secondAlong, 5.0) << "Move Camera Forward did not walk the camera";
    EXPECT_LT(firstAcross, 2.0);
    EXPECT_LT(secondAcross, 2.0);
    EXPECT_NEAR(firstAlong, secondAlong, 3.0);

    // 3D > Edit Active Camera in the camera's view opens its dialog, named
    // by the camera's kind; Escape closes it and leaves the view in front.
    backToCamera();
    session.chooseMenu({"alt+3", "e"});
    ASSERT_TRUE(session.waitForWindow("Full Camera Specification", 10s).has_value()) << "no camera dialog";
    session.keys({"Escape"});
    session.settle();
    for (const std::string& window : session.visibleWindowNames()) {
        EXPECT_EQ(window.find("Camera Specification"), std::string::npos) << "Escape left the dialog open";
    }
    EXPECT_NE(session.windowName(*frame).find("Full Camera]"), std::string::npos) << session.windowName(*frame);
}

// Save Active Camera keeps the camera with the plan: the plan saved before
// and after one Move Camera Forward holds the camera, one step further along
// its line the second time.
TEST(CameraRoad, ASavedCameraIsWrittenWithThePlanWhereItStands)
{
    road::RoadSession session("road-camera-save");
    ASSERT_TRUE(session.ready()) << session.failure();
    const CameraViewStart started = openCameraView(session);
    ASSERT_EQ(started.failure, "");
    const std::optional<std::string> frame = started.frame;
    const road::Box canvas = started.canvas;
    session.settle();

    // 3D > Save Active Camera in the camera's view, then File > Save As from
    // the plan.
    ASSERT_EQ(chooseCameraMenuPath(session, {"&Save Active Camera"}), "");
    ASSERT_TRUE(road::clickTab(session, "Untitled 1: Floor Plan"));
    ASSERT_TRUE(session.waitForName(*frame, "Olvaro 9.0 - [Untitled 1: Floor Plan]", 10s));
    session.settle();
    const std::filesystem::path before = session.folder() / "plans" / "before.plan";
    ASSERT_TRUE(road::saveAs(session, *frame, before)) << session.windowName(*frame);
    session.settle();

    // One Move Camera Forward, then the plan saved again.
    // (Once the plan is saved, the camera window's tab names the plan's file;
    // the name the program gave the camera stays out of it.)
    ASSERT_TRUE(road::clickTab(session, "before: Full Camera"));
    ASSERT_NE(session.waitForNameHolding(*frame, "before: Full Camera]", 10s)
                  .find("before: Full Camera]"),
              std::string::npos)
        << session.windowName(*frame);
    session.moveMouse((canvas.left + canvas.right) / 2, (canvas.top + canvas.bottom) / 2);
    session.settle();
    ASSERT_EQ(chooseCameraMenuPath(session, {"Move &Camera", "Move Camera &Forward"}), "");
    ASSERT_TRUE(road::clickTab(session, "before: Floor Plan"));
    ASSERT_TRUE(session.waitForName(*frame, "Olvaro 9.0 - [before: Floor Plan]", 10s));
    session.settle();
    const std::filesystem::path after = session.folder() / "plans" / "after.plan";
    ASSERT_TRUE(road::saveAs(session, *frame, after)) << session.windowName(*frame);

    struct Stand {
        int count = 0;
        double x = 0.0;
        double y = 0.0;
        double dx = 0.0;
        double dy = 0.0;
        double step = 0.0;
        uint32_t useDefault = 0;
    };
    const auto standOf = [](const std::filesystem::path& path, Stand& stand) {
        return road::visitSavedFirstFloor(path, [&stand](plan& floor) {
            stand.count = int(floor.getCameras().size());
            if (stand.count > 0) {
                const camera& kept = *floor.getCameras().front();
                stand.x = kept.getPosition().x;
                stand.y = kept.getPosition().y;
                stand.dx = kept.getDirection().dx;
                stand.dy = kept.getDirection().dy;
                stand.step = kept.getMoveDistance();
                stand.useDefault = kept.getUseDefault();
            }
        });
    };
    Stand first;
    Stand second;
    ASSERT_EQ(standOf(before, first), "");
    ASSERT_EQ(standOf(after, second), "");
    ASSERT_EQ(first.count, 1) << "the saved camera was not written with the plan";
    ASSERT_EQ(second.count, 1);
    const double alongX = second.x - first.x;
    const double alongY = second.y - first.y;
    // One step: the move distance the camera takes from the plan's default
    // camera.
    ASSERT_GT(first.step, 0.0);
    EXPECT_NEAR(alongX * first.dx + alongY * first.dy, first.step, 1e-6)
        << "one step along its direction; use-default flags " << first.useDefault;
    EXPECT_NEAR(-alongX * first.dy + alongY * first.dx, 0.0, 1e-6);
}

namespace {

// How many sampled points of the box differ between two pictures.
int cameraPictureChanges(const road::Screenshot& a, const road::Screenshot& b, const road::Box& box)
{
    int changed = 0;
    for (int y = box.top + 5; y <= box.bottom - 5; y += 5) {
        for (int x = box.left + 5; x <= box.right - 25; x += 5) {
            changed += a.at(x, y) != b.at(x, y) ? 1 : 0;
        }
    }
    return changed;
}

} // namespace

// With walls drawn round the camera first, each walking step, the Up arrow
// and 3D > Move Camera > Move Camera Forward, changes what the camera's
// view shows.
TEST(CameraRoad, EachStepAmongWallsChangesTheCamerasPicture)
{
    road::RoadSession session("road-camera-walls");
    ASSERT_TRUE(session.ready()) << session.failure();
    std::optional<road::Screenshot> empty;
    std::string failure;
    const auto frame = road::startWithNewPlan(session, empty, failure);
    ASSERT_TRUE(frame.has_value()) << failure;
    const int cx = empty->width / 2;
    const int cy = empty->height / 2;
    // Build > Wall > Straight Wall, four drags round a rectangle about the
    // middle, where the camera will stand.
    road::drawStraightWalls(session,
                            road::wallsRound({{cx - 300, cy - 200}, {cx + 300, cy - 200}, {cx + 300, cy + 200}, {cx - 300, cy + 200}}));
    road::chooseCreateCameraView(session, "c");
    const auto dragged = session.dragAcrossMiddle();
    ASSERT_TRUE(dragged.has_value());
    const road::Box canvas = road::planCanvas(dragged->before);
    ASSERT_FALSE(canvas.empty());
    const std::string name = session.waitForNameHolding(*frame, "Full Camera", 15s);
    ASSERT_NE(name.find("Untitled 1: Full Camera"), std::string::npos) << name;
    session.moveMouse((canvas.left + canvas.right) / 2, (canvas.top + canvas.bottom) / 2);
    session.settle();
    const auto first = session.screenshot();
    ASSERT_TRUE(first.has_value());
    first->savePng(road::artifactFolder() / "camera-walls-start.png");
    // The walls stand in the picture: more colours than the sky's.
    std::set<uint32_t> colours;
    for (int y = canvas.top + 5; y <= canvas.bottom - 5; y += 9) {
        for (int x = canvas.left + 5; x <= canvas.right - 25; x += 9) {
            colours.insert(first->at(x, y));
        }
    }
    ASSERT_GE(colours.size(), 3u) << "the camera's view shows no walls";
    const int samples = ((canvas.bottom - canvas.top - 10) / 5 + 1) * ((canvas.right - canvas.left - 30) / 5 + 1);
    // The picture once two screenshots a moment apart agree on the canvas:
    // a step is looked for only after the window has finished drawing.
    const auto stablePicture = [&]() -> std::optional<road::Screenshot> {
        std::optional<road::Screenshot> last = session.screenshot();
        for (int i = 0; i < 20 && last.has_value(); ++i) {
            session.settle(500ms);
            auto next = session.screenshot();
            if (next.has_value() && cameraPictureChanges(*last, *next, canvas) == 0) {
                return next;
            }
            last = std::move(next);
        }
        return std::nullopt;
    };
    // Whether the picture changed from the one given, waiting a while for it.
    const auto changedFrom = [&](const road::Screenshot& from) {
        const auto changed = [&](const road::Screenshot& s) { return cameraPictureChanges(from, s, canvas) > samples / 100; };
        const auto shot = session.screenshotWhen(changed);
        return shot.has_value() && changed(*shot);
    };

    const auto before = stablePicture();
    ASSERT_TRUE(before.has_value()) << "the camera's picture never settled";
    session.keys({"Up"});
    before->savePng(road::artifactFolder() / "camera-walls-before-up.png");
    ASSERT_TRUE(changedFrom(*before)) << "the Up arrow did not change the camera's picture";
    const auto settledUp = stablePicture();
    ASSERT_TRUE(settledUp.has_value());
    settledUp->savePng(road::artifactFolder() / "camera-walls-up.png");

    ASSERT_EQ(chooseCameraMenuPath(session, {"Move &Camera", "Move Camera &Forward"}), "");
    session.moveOffWindow();
    const bool afterMenu = changedFrom(*settledUp);
    if (const auto shot = session.screenshot()) {
        shot->savePng(road::artifactFolder() / "camera-walls-forward.png");
    }
    EXPECT_TRUE(afterMenu) << "Move Camera Forward did not change the camera's picture";
}

namespace {

// The dark pixels in the check-mark column left of a menu item's text; -1
// when the item is not shown.
int checkMarkInk(const road::Screenshot& shot, const std::string& label)
{
    const auto item = road::findText(shot, label, road::Rect{0, 0, shot.width, shot.height});
    if (!item.has_value()) {
        return -1;
    }
    int ink = 0;
    for (int y = item->y - 2; y < item->y + item->height + 2; ++y) {
        for (int x = std::max(item->x - 28, 0); x < item->x - 2; ++x) {
            if (!shot.contains(x, y)) {
                continue;
            }
            const uint32_t p = shot.at(x, y);
            const int grey = (int((p >> 16) & 0xFF) * 299 + int((p >> 8) & 0xFF) * 587 + int(p & 0xFF) * 114) / 1000;
            ink += grey < 128 ? 1 : 0;
        }
    }
    return ink;
}

// The 3D menu opened, and the submenu of the item when one is given; the
// screen with the menus, or nothing.
std::optional<road::Screenshot> showCameraMenu(road::RoadSession& session, const std::string& submenu)
{
    using namespace std::chrono_literals;
    session.keys({"alt+3"});
    session.settle();
    auto menus = session.screenshotWithMenus();
    if (!menus.has_value() || submenu.empty()) {
        return menus;
    }
    const auto found = road::findText(*menus, submenu, road::Rect{0, 0, menus->width, menus->height});
    if (!found.has_value()) {
        return std::nullopt;
    }
    session.moveMouse(found->x + found->width / 2, found->y + found->height / 2);
    session.settle(1000ms);
    return session.screenshotWithMenus();
}

void closeMenus(road::RoadSession& session)
{
    session.keys({"Escape"});
    session.keys({"Escape"});
    session.keys({"Escape"});
    session.settle();
}

} // namespace

TEST(CameraRoad, TheTechniqueItemsAndToggleTexturesCarryTheirCheckMarks)
{
    road::RoadSession session("road-camera-technique");
    ASSERT_TRUE(session.ready()) << session.failure();
    const CameraViewStart started = openCameraView(session);
    ASSERT_EQ(started.failure, "");
    session.settle();
    const std::string techniques = "Rendering Techni&ques";
    for (const auto& [chosen, other] : {std::pair<std::string, std::string>{"&Glass House", "&Standard"},
                                        {"&Standard", "&Glass House"}}) {
        SCOPED_TRACE(chosen);
        ASSERT_EQ(chooseCameraMenuPath(session, {techniques, chosen}), "");
        session.settle();
        const auto shown = showCameraMenu(session, techniques);
        ASSERT_TRUE(shown.has_value()) << "no technique submenu";
        shown->savePng(road::artifactFolder() / "camera-road-techniques.png");
        const int chosenInk = checkMarkInk(*shown, chosen);
        const int otherInk = checkMarkInk(*shown, other);
        closeMenus(session);
        ASSERT_GE(chosenInk, 0);
        ASSERT_GE(otherInk, 0);
        EXPECT_GT(chosenInk, otherInk + 5) << chosen << " carries no check mark";
    }
    // Toggle Textures flips its mark.
    const auto before = showCameraMenu(session, "");
    ASSERT_TRUE(before.has_value());
    const int inkBefore = checkMarkInk(*before, "Toggle &Textures");
    closeMenus(session);
    ASSERT_EQ(chooseCameraMenuPath(session, {"Toggle &Textures"}), "");
    session.settle();
    const auto after = showCameraMenu(session, "");
    ASSERT_TRUE(after.has_value());
    const int inkAfter = checkMarkInk(*after, "Toggle &Textures");
    closeMenus(session);
    ASSERT_GE(inkBefore, 0);
    ASSERT_GE(inkAfter, 0);
    EXPECT_GT(std::abs(inkAfter - inkBefore), 5) << "the mark did not flip";
}

namespace {

// The darkest pixels of the two walk-through items of 3D > Walkthroughs as
// the open menu shows them (an item that cannot be chosen is drawn grey):
// Record Walkthrough, then Stop Recording; the menu is closed again.
std::optional<std::pair<uint32_t, uint32_t>> walkthroughItemInks(road::RoadSession& session)
{
    using namespace std::chrono_literals;
    session.keys({"alt+3"});
    session.settle();
    auto menus = session.screenshotWithMenus();
    const auto submenu = menus.has_value() ? road::findText(*menus, "&Walkthroughs", road::Rect{0, 0, menus->width, menus->height})
                                           : std::nullopt;
    if (!submenu.has_value()) {
        session.keys({"Escape"});
        return std::nullopt;
    }
    session.moveMouse(submenu->x + submenu->width / 2, submenu->y + submenu->height / 2);
    session.settle(1000ms);
    menus = session.screenshotWithMenus();
    std::optional<std::pair<uint32_t, uint32_t>> inks;
    if (menus.has_value()) {
        const road::Rect all{0, 0, menus->width, menus->height};
        const auto record = road::findText(*menus, "&Record Walkthrough...", all);
        const auto stop = road::findText(*menus, "&Stop Recording", all);
        if (record.has_value() && stop.has_value()) {
            inks = std::pair{record->ink, stop->ink};
        } else {
            menus->savePng(road::artifactFolder() / "walkthrough-menu.png");
        }
    }
    session.keys({"Escape"});
    session.keys({"Escape"});
    session.settle();
    return inks;
}

int brightness(uint32_t colour)
{
    return int((colour >> 16) & 0xFF) + int((colour >> 8) & 0xFF) + int(colour & 0xFF);
}

} // namespace

// A walk-through recorded as a person records one: 3D > Walkthroughs >
// Record Walkthrough..., a movie name without its ending, the options, three
// steps of the camera and 3D > Walkthroughs > Stop Recording make a movie of
// one video stream with a frame for every repaint, all of one size. A new
// size of the window while it records ends the movie, and the menu offers
// Record Walkthrough again and Stop Recording no longer.
TEST(CameraRoad, AWalkthroughIsRecordedUntilStoppedOrUntilTheWindowChangesSize)
{
    road::RoadSession session("road-camera-movie");
    ASSERT_TRUE(session.ready()) << session.failure();
    const CameraViewStart started = openCameraView(session);
    ASSERT_EQ(started.failure, "");
    const std::string frame = started.frame;
    const road::Box canvas = started.canvas;
    session.settle();
    const std::filesystem::path movies = session.folder() / "movies";
    std::filesystem::create_directories(movies);

    const auto startRecording = [&](const std::string& name) {
        ASSERT_EQ(chooseCameraMenuPath(session, {"&Walkthroughs", "&Record Walkthrough..."}), "");
        road::answerFileDialog(session, "Select Movie File", (movies / name).string(), false);
        const auto options = session.waitForWindow("Walkthrough Options", 15s);
        ASSERT_TRUE(options.has_value()) << "no options dialog";
        session.xdotool({"windowactivate", "--sync", *options});
        session.settle(500ms);
        // The frame rate field has the focus, the compression follows.
        session.keys({"ctrl+a"});
        session.typeText("15");
        session.keys({"Tab", "ctrl+a"});
        session.typeText("75");
        session.keys({"Return"});
        session.settle();
        ASSERT_TRUE(session.waitForName(frame, "Olvaro 9.0 - [Untitled 1: Full Camera]", 10s))
            << session.windowName(frame);
    };

    startRecording("walk");
    session.moveMouse((canvas.left + canvas.right) / 2, (canvas.top + canvas.bottom) / 2);
    for (int i = 0; i < 3; ++i) {
        session.keys({"Up"});
        session.settle();
    }
    const auto recordingInks = walkthroughItemInks(session);
    ASSERT_TRUE(recordingInks.has_value()) << "no walk-through items";
    EXPECT_GT(brightness(recordingInks->first), brightness(recordingInks->second) + 60)
        << "while recording only Stop Recording can be chosen";
    ASSERT_EQ(chooseCameraMenuPath(session, {"&Walkthroughs", "&Stop Recording"}), "");

    const testing_support::AviMovieRead movie = testing_support::readAviMovie((movies / "walk.avi").string());
    ASSERT_EQ(movie.failure, "");
    EXPECT_EQ(movie.streamCount, 1u);
    EXPECT_EQ(testing_support::fourCCText(movie.streamType), "vids");
    EXPECT_EQ(movie.rate, 15u);
    EXPECT_EQ(movie.quality, 2500u);
    EXPECT_GE(movie.frames.size(), 3u) << "a frame for each step of the camera";
    EXPECT_GT(movie.width, 100);
    for (const testing_support::AviFrame& each : movie.frames) {
        EXPECT_EQ(each.size, movie.imageSize) << "every frame of the first frame's size";
    }

    // A second movie, ended by a new size of the window.
    startRecording("resized");
    session.keys({"Up"});
    session.settle();
    // The frame shows maximized: a double click on its title bar gives it
    // its own size, which then changes.
    session.moveMouse(640, 12);
    session.xdotool({"click", "--repeat", "2", "--delay", "80", "1"});
    session.settle();
    ASSERT_EQ(session.xdotool({"windowsize", frame, "900", "640"}).status, 0);
    session.settle();
    session.keys({"Up"});
    session.settle();
    const testing_support::AviMovieRead resized = testing_support::readAviMovie((movies / "resized.avi").string());
    ASSERT_EQ(resized.failure, "") << "the new size completed the movie";
    EXPECT_GE(resized.frames.size(), 1u);
    for (const testing_support::AviFrame& each : resized.frames) {
        EXPECT_EQ(each.size, resized.imageSize);
    }
    const auto endedInks = walkthroughItemInks(session);
    ASSERT_TRUE(endedInks.has_value()) << "no walk-through items";
    EXPECT_LT(brightness(endedInks->first) + 60, brightness(endedInks->second))
        << "Record Walkthrough can be chosen again, Stop Recording no longer";
}

// In a plan that holds a line besides a camera and a wall (so that the plan
// window's index of annotations is in use), Edit > Select Objects and a click
// on the camera symbol select the camera: its handles show round the symbol.
// A click on the wall selects the wall, and a double click on the camera
// then brings its view to the front.
TEST(CameraRoad, InSelectObjectsAClickPicksTheCameraOrTheWallBesideALineAndADoubleClickShowsItsView)
{
    road::RoadSession session("road-camera-pick");
    ASSERT_TRUE(session.ready()) << session.failure();
    const CameraViewStart started = openCameraView(session);
    ASSERT_EQ(started.failure, "");
    const std::string frame = started.frame;
    const road::RoadSession::DrawnLine dragged = started.drag;
    session.settle();
    ASSERT_TRUE(road::clickTab(session, "Untitled 1: Floor Plan"));
    ASSERT_TRUE(session.waitForName(frame, "Olvaro 9.0 - [Untitled 1: Floor Plan]", 10s))
        << session.windowName(frame);
    session.settle();

    // CAD > Text > Text Line with Arrow, a line well above the camera.
    const int cx = dragged.before.width / 2;
    const int cy = dragged.before.height / 2;
    session.chooseMenu({"alt+c", "t", "a"});
    session.drag(cx - 160, cy - 200, cx + 20, cy - 200);
    session.settle();
    // Build > Wall > Straight Wall, a wall well below it.
    road::drawStraightWalls(session, {{cx - 160, cy + 200, cx + 40, cy + 200}});

    road::chooseSelectObjects(session);
    session.moveOffWindow();
    session.settle();
    const auto unselected = session.screenshot();
    ASSERT_TRUE(unselected.has_value());
    unselected->savePng(road::artifactFolder() / "camera-pick-unselected.png");

    // The symbol: what was drawn near the drag's start since the plan was
    // empty; the line lies far above that box.
    const int fromX = cx - 100;
    const road::Box nearStart{fromX - 70, cy - 70, fromX + 70, cy + 70};
    const Centre symbol = drawnCentre(dragged.before, *unselected, nearStart);
    ASSERT_GT(symbol.count, 20) << "no camera symbol at the drag's start";
    const int symbolX = int(std::lround(symbol.x));
    const int symbolY = int(std::lround(symbol.y));

    session.click(symbolX, symbolY);
    session.settle();
    session.moveOffWindow();
    session.settle();
    const auto selected = session.screenshot();
    ASSERT_TRUE(selected.has_value());
    selected->savePng(road::artifactFolder() / "camera-pick-selected.png");
    EXPECT_GT(road::differingPixels(*unselected, *selected, nearStart), 20)
        << "the click on the camera showed no handles";

    // A click on the wall selects it: it is drawn selected.
    const road::Box nearWall{cx - 200, cy + 150, cx + 80, cy + 250};
    const Centre wall = drawnCentre(dragged.before, *unselected, nearWall);
    ASSERT_GT(wall.count, 20) << "no wall drawn below the camera";
    session.waitPastDoubleClick();
    session.click(int(std::lround(wall.x)), int(std::lround(wall.y)));
    session.settle();
    session.moveOffWindow();
    session.settle();
    const auto wallSelected = session.screenshot();
    ASSERT_TRUE(wallSelected.has_value());
    wallSelected->savePng(road::artifactFolder() / "camera-pick-wall-selected.png");
    EXPECT_GT(road::differingPixels(*unselected, *wallSelected, nearWall), 20)
        << "the clicked wall is not shown selected";

    // A double click on the symbol, from the plan, shows the camera's view.
    session.waitPastDoubleClick();
    session.moveMouse(symbolX, symbolY);
    std::this_thread::sleep_for(100ms);
    session.xdotool({"click", "--repeat", "2", "--delay", "80", "1"});
    const std::string title = session.waitForNameHolding(frame, "Full Camera", 15s);
    EXPECT_NE(title.find("Untitled 1: Full Camera"), std::string::npos) << title;
}
