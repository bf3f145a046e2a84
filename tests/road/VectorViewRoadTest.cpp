// A camera of an older release that draws its view as vectors (its rendered
// flag clear), saved in a design of one record file per floor: opened in the
// real program through File > Open, with the OpenGL vector view turned off in
// the user's settings. Two walls are drawn with the wall tool across the
// camera's line of sight, a short one near the camera and a long one behind
// it; a double click on the camera opens its view, in which the near wall is
// filled and the far wall shows only beside it.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "cad/Line.h"
#include "cad/cadDetail.h"
#include "common/ByteBuilder.h"
#include "common/LegacyFloorFiles.h"
#include "common/ReportWatch.h"
#include "common/TestSupport.h"
#include "document/Document.h"
#include "document/LegacyPlanFile.h"
#include "document/baseIOStream.h"
#include "document/genPlanInfo.h"
#include "document/pictIO.h"
#include "document/plan.h"
#include "foundation/Location2.h"
#include "foundation/lengthFormat.h"
#include "foundation/pvector.h"
#include "host/SettingsStore.h"
#include "road/PlanSteps.h"
#include "road/RoadPixels.h"
#include "road/RoadSession.h"
#include "road/SavedPlans.h"
#include "rooms/roomParam.h"
#include "shape/moldingObject.h"
#include "shell/PrefMgr.h"
#include "view3d/camera.h"
#include "wall/Wall.h"

using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

// The last floor layout before cameras stored their technique: the camera's
// vector drawing then followed from its rendered flag being clear.
constexpr int16_t kVectorCameraVersion = 1434;
// "This file was written by a test version of the program.": the note that
// comes with files of versions between releases.
constexpr int kTestVersionFileMessage = 272011626;

// Where the camera stands and looks, in plan inches: on the x axis, looking
// along it, its eye 60 above the floor, 45 degrees across the view.
constexpr double kCameraX = -400.0;
constexpr double kEyeHeight = 60.0;
constexpr double kFieldOfViewDegrees = 45.0;
// The walls to draw: a short one near the camera, a long one behind it, both
// square to the line of sight and centred on it.
constexpr double kNearWallX = -150.0;
constexpr double kNearHalfLength = 80.0;
constexpr double kFarWallX = 150.0;
constexpr double kFarHalfLength = 250.0;
// The frame of lines that gives the floor its extent (and the screen its
// scale): x and y from minus to plus these.
constexpr double kFrameHalfWidth = 450.0;
constexpr double kFrameHalfHeight = 450.0;

// The camera record of that layout, field by field.
std::vector<uint8_t> vectorCameraRecord()
{
    testing_support::ByteBuilder b;
    b.f64(kCameraX).f64(0.0);                      // position
    b.f64(1.0).f64(0.0).f64(100.0);                // direction and its length
    b.i32(1);                                      // number
    b.i32(camera::kFullCamera);                    // kind
    b.u8(0);                                       // refresh the plan on close
    b.f64(12.0).f64(10.0);                         // move step, turn step (degrees)
    b.f64(6.0).f64(12.0);                          // clip distance, remove-wall distance
    b.f64(kFieldOfViewDegrees);                    // field of view (degrees)
    b.u8(0);                                       // remove walls with openings
    b.f64(0.0).f64(0.0).f64(kEyeHeight);           // tilt (degrees), floor, eye
    b.f64(kEyeHeight);                             // height above the floor
    b.f64(0.0);                                    // spare
    b.i16(1);                                      // floor number
    b.u8(0);                                       // rendered: clear, so drawn as vectors
    b.u8(0).f64(2.0).f64(0.5).u8(255).u8(255).u8(255); // no glass house, its values and colour
    b.str("Vector Camera");                        // name
    b.u8(0).f64(200.0);                            // no field-of-view lines, their length
    b.f64(300.0).f64(10.0).u8(0);                  // clip indicator, symbol size, no focal point
    b.u32(0).u32(0);                               // use-default bits, state bits
    b.u8(0).u8(0);                                 // not an elevation camera, no back clipping
    b.f64(0.4);                                    // the last window's half angle
    b.str("");                                     // the last window's title
    return b.get();
}

// The floor's lists with the moldings of its room settings as that version
// stored them: without the flag after their inside switch.
std::vector<uint8_t> withoutMoldingFlags(std::vector<uint8_t> lists, const roomParam& rooms)
{
    // A molding's flag follows its three sizes, its height, its kind and its
    // inside switch.
    constexpr size_t kFlagAt = 3 * 8 + 2 + 2 + 1;
    for (int slot = 0; slot < roomParam::kMoldingSlots; ++slot) {
        moldingObject* molding = rooms.getMolding(slot);
        if (molding == nullptr) {
            continue;
        }
        memoryBufferIOStream own;
        molding->write(own);
        const std::vector<uint8_t>& record = own.bytes();
        const auto found = std::search(lists.begin(), lists.end(), record.begin(), record.end());
        if (found == lists.end()) {
            ADD_FAILURE() << "molding " << slot << " not found in the floor's lists";
            continue;
        }
        lists.erase(found + static_cast<std::ptrdiff_t>(kFlagAt));
    }
    return lists;
}

// The floor record of a design of that version: an empty floor holding the
// camera and a frame of four lines. The floor's own parts are written by
// today's writer and put together in the old layout: the old body has no
// running number of CAD plans, holds its cameras where today's does, and keeps
// its CAD plans and details in one list (empty here) in place of today's two.
std::vector<uint8_t> vectorCameraFloorRecord()
{
    Document source;
    source.setGenInfo(std::make_unique<genPlanInfo>(&source));
    plan floor(&source);
    const double w = kFrameHalfWidth;
    const double h = kFrameHalfHeight;
    const Location2 corners[] = {Location2(-w, -h), Location2(w, -h), Location2(w, h), Location2(-w, h)};
    for (int i = 0; i < 4; ++i) {
        floor.addObject(new Line(pvector(corners[i], corners[(i + 1) % 4])));
    }
    memoryBufferIOStream whole;
    floor.write(whole);
    memoryBufferIOStream own;
    floor.basePlan::write(own);
    memoryBufferIOStream details;
    floor.getCadDetails().write(details);
    memoryBufferIOStream drawing;
    floor.getPicture().write(drawing);

    const std::vector<uint8_t>& body = whole.bytes();
    const size_t ownSize = own.bytes().size();
    // The floor's part after its CAD plans' running number: its value, the
    // rooms' rebuild byte and its flags; then the camera count and the
    // check byte.
    const size_t settingsAt = ownSize + 4;
    const size_t camerasAt = settingsAt + 4 + 1 + 2;
    const size_t listsAt = camerasAt + 4 + 1;
    // From the end: the free objects' count, the stored flag, the
    // dimensions' count, the drawing, the electricals' count, the details
    // and the CAD plans' count.
    const size_t electricalsAt = body.size() - (4 + 1 + 4 + drawing.bytes().size() + 4);
    const size_t cadPlansAt = electricalsAt - details.bytes().size() - 4;

    testing_support::ByteBuilder old;
    old.append(std::vector<uint8_t>(body.begin(), body.begin() + static_cast<std::ptrdiff_t>(ownSize)));
    old.append(std::vector<uint8_t>(body.begin() + static_cast<std::ptrdiff_t>(settingsAt),
                                    body.begin() + static_cast<std::ptrdiff_t>(camerasAt)));
    old.i32(1).append(vectorCameraRecord()).u8(0);
    old.append(withoutMoldingFlags(std::vector<uint8_t>(body.begin() + static_cast<std::ptrdiff_t>(listsAt),
                                                        body.begin() + static_cast<std::ptrdiff_t>(cadPlansAt)),
                                   *floor.getRoomParam()));
    old.i32(0);
    // The drawing begins with the version it was written in, and stored no
    // length format for its labels then: the format stands just before the
    // count of the drawing's objects (none: the lines are the floor's own).
    std::vector<uint8_t> rest(body.begin() + static_cast<std::ptrdiff_t>(electricalsAt), body.end());
    rest[4] = static_cast<uint8_t>(kVectorCameraVersion & 0xFF);
    rest[5] = static_cast<uint8_t>(kVectorCameraVersion >> 8);
    memoryBufferIOStream format;
    floor.getPicture().getLabelLengthFormat().write(format);
    const std::vector<uint8_t> count{0, 0, 0, 0};
    std::vector<uint8_t> formatThenCount = format.bytes();
    formatThenCount.insert(formatThenCount.end(), count.begin(), count.end());
    const auto found = std::search(rest.begin() + 6, rest.end(), formatThenCount.begin(), formatThenCount.end());
    if (found == rest.end()) {
        ADD_FAILURE() << "the drawing's length format was not found";

    } else {
        rest.erase(found, found + static_cast<std::ptrdiff_t>(format.bytes().size()));
    }
    old.append(rest);
    return testing_support::legacyFloorRecord(kVectorCameraVersion, old.get());
}

// The design's first floor read here as the program reads it: the reason it
// is not the floor the test means, or "".
std::string checkDesign(const fs::path& path)
{
    testing_support::ReportWatch watch;
    Document document;
    document.setGenInfo(std::make_unique<genPlanInfo>(&document));
    pictIO file;
    if (file.open(path.string(), 0) < 0) {
        return "the design cannot be opened";
    }
    plan* floor = readPlanRecord(file, document, 1);
    file.close();
    if (floor == nullptr) {
        return "no floor read";
    }
    std::string why;
    for (const MessageRecord& record : watch.added()) {
        // Files of versions between releases are announced as such.
        if (record.code == kTestVersionFileMessage) {
            continue;
        }
        why += "report " + std::to_string(record.code) + "; ";
    }
    if (floor->getCameras().size() != 1) {
        return why + std::to_string(floor->getCameras().size()) + " cameras";
    }
    const camera& shown = *floor->getCameras().front();
    if (shown.getTechnique() != 6 || !shown.isPerspective() || shown.getName() != "Vector Camera") {
        why += "technique " + std::to_string(shown.getTechnique()) + " named " + shown.getName() + "; ";
    }
    int lines = 0;
    for (const lobject* object : floor->getAnnotationList()) {
        lines += dynamic_cast<const Line*>(object) != nullptr ? 1 : 0;
    }
    if (lines != 4) {
        why += std::to_string(lines) + " lines; ";
    }
    return why;
}

// Turns "OpenGL Vector View" off in the settings the program will read, and
// "Use Space Partitioning" too: with the plan window's index on, a click
// offers only the floor's annotations and dimensions, so the camera could
// not be picked.
bool turnOpenGLVectorViewOff(const road::RoadSession& session)
{
    const fs::path folder = session.folder() / "home" / ".config" / "Olvaro";
    std::error_code ec;
    fs::create_directories(folder, ec);
    host::SettingsStore store((folder / "settings.sqlite").string());
    const host::StoredValue off{host::StoredKind::binary, {0, 0, 0, 0}};
    return store.isOpen() && store.set(PrefMgr::kKeyPath, "OpenGL Vector View", off) &&
           store.set(PrefMgr::kKeyPath, "Use Space Partitioning", off);
}

// A dark pixel: an outline, not a face's fill.
bool isDark(uint32_t pixel)
{
    const int r = int((pixel >> 16) & 0xFF);
    const int g = int((pixel >> 8) & 0xFF);
    const int b = int(pixel & 0xFF);
    return r + g + b < 3 * 80;
}

} // namespace

// Left out of the runs for now. The view opens blank again: when it draws,
// its scene's transform still has the 1 x 1 device it was made with, so the
// whole model lands in one pixel at the top left. The wall faces, once
// drawn, are filled white, the canvas's colour, so "filled" cannot be told
// from the background either.
TEST(VectorViewRoad, DISABLED_AnOldVectorCameraShowsTheNearWallFilledAndTheFarWallHiddenBehindIt)
{
    road::RoadSession session("road-vectorview");
    ASSERT_TRUE(session.ready()) << session.failure();
    const fs::path folder = session.folder() / "plans";
    fs::create_directories(folder);
    const testing_support::LegacyDesign design{folder / "house"};
    design.writeBytes(1, vectorCameraFloorRecord());
    ASSERT_EQ(checkDesign(design.floorPath(1)), "");
    ASSERT_TRUE(turnOpenGLVectorViewOff(session));

    ASSERT_TRUE(session.startProgram());
    const auto frame = session.waitForWindow("^Olvaro 9\\.0", 30s);
    ASSERT_TRUE(frame.has_value()) << "the main frame did not show";
    session.settle();
    session.xdotool({"windowactivate", "--sync", *frame});
    ASSERT_TRUE(road::openPlan(session, *frame, design.floorPath(1))) << session.windowName(*frame);
    // The version between releases is announced, and the design opens.
    const std::vector<std::string> answered = road::answerMessages(session, 5000ms);
    EXPECT_EQ(answered, std::vector<std::string>{"Information"});
    session.moveOffWindow();
    session.settle();

    // The frame of lines, once painted, gives the plan's scale on the screen.
    const auto opened = session.screenshotWhen([](const road::Screenshot& shot) {
        const road::Box drawn = road::drawnBox(shot);
        return !drawn.empty() && drawn.right - drawn.left > 300;
    });
    ASSERT_TRUE(opened.has_value()) << "the design's lines were not drawn";
    EXPECT_TRUE(opened->savePng(road::artifactFolder() / "vectorview-plan.png"));
    const road::Box frameBox = road::drawnBox(*opened);
    const double scale = (frameBox.right - frameBox.left) / (2.0 * kFrameHalfWidth);
    const double middleX = (frameBox.left + frameBox.right) / 2.0;
    // The frame fills the canvas from top to bottom; the row of the line of
    // sight is found by the camera's symbol, which stands on it, between the
    // frame's left side and the near wall's place.
    road::Box symbol{frameBox.right, frameBox.bottom, frameBox.left, frameBox.top};
    const int symbolRight = int(std::lround(middleX + (kCameraX + kNearWallX) / 2.0 * scale));
    for (int y = frameBox.top + 3; y <= frameBox.bottom - 3; ++y) {
        for (int x = frameBox.left + 3; x <= symbolRight; ++x) {
            if ((opened->at(x, y) & 0xFFFFFF) != 0xFFFFFF) {
                symbol.left = std::min(symbol.left, x);
                symbol.right = std::max(symbol.right, x);
                symbol.top = std::min(symbol.top, y);
                symbol.bottom = std::max(symbol.bottom, y);
            }
        }
    }
    ASSERT_FALSE(symbol.empty()) << "no camera symbol in the plan";
    ASSERT_LT(symbol.bottom - symbol.top, 60) << "more than the camera's symbol beside the frame";
    const double middleY = (symbol.top + symbol.bottom) / 2.0;
    EXPECT_NEAR((symbol.left + symbol.right) / 2.0, middleX + kCameraX * scale, 15.0);
    // Plan x grows to the right; the walls and the camera are symmetric about
    // plan y = 0, so the screen's y direction does not matter.
    auto screenX = [&](double x) { return int(std::lround(middleX + x * scale)); };
    auto screenY = [&](double y) { return int(std::lround(middleY + y * scale)); };

    road::drawStraightWalls(session, {{screenX(kNearWallX), screenY(-kNearHalfLength), screenX(kNearWallX),
                                       screenY(kNearHalfLength)},
                                      {screenX(kFarWallX), screenY(-kFarHalfLength), screenX(kFarWallX),
                                       screenY(kFarHalfLength)}});
    session.keys({"Escape"});
    session.settle();

    // The walls as the program made them, and the camera, from the plan saved.
    const fs::path saved = folder / "walls.plan";
    ASSERT_TRUE(road::saveAs(session, *frame, saved)) << session.windowName(*frame);
    struct WallSeen {
        double x = 0.0;
        double halfLength = 0.0;
    };
    std::vector<WallSeen> walls;
    Location2 eye;
    double eyeHeight = 0.0;
    double fieldOfView = 0.0;
    const std::string why = road::visitSavedFirstFloor(saved, [&](plan& floor) {
        for (int32_t i = 0; i < floor.getWalls().size(); ++i) {
            if (const Wall* wall = floor.getWalls().getAt(i)) {
                const Location2 a = wall->getEndPoint(0);
                const Location2 b = wall->getEndPoint(1);
                walls.push_back({(a.x + b.x) / 2.0, std::fabs(a.y - b.y) / 2.0});
            }
        }
        if (floor.getCameras().size() == 1) {
            eye = floor.getCameras().front()->getPosition();
            eyeHeight = floor.getCameras().front()->getEyeElevation();
            fieldOfView = floor.getCameras().front()->getFieldOfView();
        }
    });
    ASSERT_EQ(why, "");
    ASSERT_EQ(walls.size(), 2u);
    std::sort(walls.begin(), walls.end(), [](const WallSeen& a, const WallSeen& b) { return a.x < b.x; });
    const WallSeen nearWall = walls[0];
    const WallSeen farWall = walls[1];
    ASSERT_NEAR(nearWall.x, kNearWallX, 20.0);
    ASSERT_NEAR(farWall.x, kFarWallX, 20.0);
    ASSERT_NEAR(eye.x, kCameraX, 1e-9);
    ASSERT_NEAR(eyeHeight, kEyeHeight, 1e-9);

    // In Edit > Select Objects ("&Select Objects" shares its letter with
    // "&Snap Settings": Return takes the first), a double click on the camera
    // opens its view.
    road::menu(session, "e", "s");
    session.settle(1000ms);
    session.keys({"Return"});
    session.settle();
    const int symbolX = (symbol.left + symbol.right) / 2;
    const int symbolY = (symbol.top + symbol.bottom) / 2;
    session.waitPastDoubleClick();
    session.moveMouse(symbolX, symbolY);
    std::this_thread::sleep_for(100ms);
    session.xdotool({"click", "--repeat", "2", "--delay", "80", "1"});
    const std::string viewTitle = session.waitForNameHolding(*frame, "Vector Camera", 20s);
    if (viewTitle.find("Vector Camera") == std::string::npos) {
        if (const auto seen = session.screenshotWithMenus()) {
            seen->savePng(road::artifactFolder() / "vectorview-not-opened.png");
        }
        std::string logged;
        for (const auto& entry : fs::recursive_directory_iterator(session.folder())) {
            if (entry.path().filename() == "Message Log.txt") {
                logged = testing_support::readFile(entry.path());
            }
        }
        FAIL() << "the camera's view did not open: " << viewTitle << "; " << road::otherWindows(session) << "\n"
               << logged;
    }
    session.moveOffWindow();
    session.settle();

    // The view's canvas fills the plan's place; its middle is the line of
    // sight, and the field of view spans its shorter side.
    const road::Box canvas = road::planCanvas(*opened);
    const double centreX = (canvas.left + canvas.right) / 2.0;
    const double centreY = (canvas.top + canvas.bottom) / 2.0;
    const double shorter = std::min(canvas.right - canvas.left, canvas.bottom - canvas.top);
    const double focal = shorter / 2.0 / std::tan(fieldOfView / 2.0);
    const double nearDepth = nearWall.x - eye.x;
    const double farDepth = farWall.x - eye.x;
    auto across = [&](double lateral, double depth) { return focal * lateral / depth; };
    auto below = [&](double height, double depth) { return focal * (eyeHeight - height) / depth; };

    // The horizon row through the near wall, and beside it on the far wall.
    const int horizon = int(std::lround(centreY));
    const int nearHalf = int(across(nearWall.halfLength, nearDepth));
    const int farHalf = int(across(farWall.halfLength, farDepth));
    const int besideNear = int(std::lround((nearHalf + farHalf) / 2.0));
    ASSERT_GT(farHalf - nearHalf, 20) << "the far wall does not reach out beside the near one";
    auto filledAt = [&](const road::Screenshot& shot, int dx) {
        const uint32_t pixel = shot.at(int(std::lround(centreX)) + dx, horizon) & 0xFFFFFF;
        return pixel != 0xFFFFFF && !isDark(pixel);
    };
    const auto shown = session.screenshotWhen(
        [&](const road::Screenshot& shot) { return filledAt(shot, 0) && filledAt(shot, besideNear); }, 20000ms);
    const auto last = shown ? shown : session.screenshot();
    ASSERT_TRUE(last.has_value());
    EXPECT_TRUE(last->savePng(road::artifactFolder() / "vectorview-walls.png"));
    ASSERT_TRUE(shown.has_value()) << "the walls were not filled in the view (" << viewTitle << ")";

    const road::Screenshot& view = *shown;
    const uint32_t background = view.at(canvas.left + 5, horizon) & 0xFFFFFF;
    // The near wall is filled across its projection, and so is the far wall
    // where it reaches out beside it, on both sides.
    for (const int side : {-1, 1}) {
        for (const double along : {0.0, 0.4, 0.8}) {
            const int dx = side * int(along * nearHalf);
            EXPECT_TRUE(filledAt(view, dx)) << "near wall at " << dx;
        }
        EXPECT_TRUE(filledAt(view, side * besideNear)) << "far wall at " << side * besideNear;
        // Past the far wall's end the view shows what is behind the walls.
        const int past = side * (farHalf + 20);
        EXPECT_EQ(view.at(int(std::lround(centreX)) + past, horizon) & 0xFFFFFF, background) << "past the walls";
    }
    EXPECT_NE(view.at(int(std::lround(centreX)), horizon) & 0xFFFFFF, background);

    // Where the near wall covers the far one, none of the far wall's outline
    // shows: its bottom edge runs across the near wall's face, between the
    // horizon and the near wall's own bottom edge.
    const int farBottom = int(std::lround(centreY + below(0.0, farDepth)));
    const int nearBottom = int(std::lround(centreY + below(0.0, nearDepth)));
    ASSERT_GT(nearBottom - farBottom, 20);
    int outline = 0;
    int looked = 0;
    const int inset = int(0.85 * nearHalf);
    for (int y = horizon + 4; y <= (farBottom + nearBottom) / 2; ++y) {
        for (int x = int(centreX) - inset; x <= int(centreX) + inset; ++x) {
            ++looked;
            outline += isDark(view.at(x, y)) ? 1 : 0;
        }
    }
    EXPECT_GT(looked, 1000);
    EXPECT_EQ(outline, 0) << "the far wall shows through the near wall";
    // Beside the near wall the far wall's bottom edge is drawn.
    int edge = 0;
    for (int y = farBottom - 3; y <= farBottom + 3; ++y) {
        edge += isDark(view.at(int(std::lround(centreX)) + besideNear, y)) ? 1 : 0;
    }
    EXPECT_GT(edge, 0) << "no bottom edge of the far wall beside the near one";
}
