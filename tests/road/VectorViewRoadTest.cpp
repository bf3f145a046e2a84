// A camera of an older release that draws its view as vectors (its rendered
// flag clear), saved in a design of one record file per floor: opened in the
// real program through File > Open, with the OpenGL vector view turned off in
// the user's settings. Two walls are drawn with the wall tool across the
// camera's line of sight, a short one near the camera and a long one behind
// it; a double click on the camera opens its view, in which the walls'
// outlines stand where the camera projects them and the near wall hides the
// part of the far wall behind it.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "cad/Line.h"
#include "cad/cadDetail.h"
#include "cad/picture.h"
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
#include "foundation/Location3.h"
#include "foundation/devTrans3.h"
#include "foundation/lengthFormat.h"
#include "foundation/pvector.h"
#include "foundation/segment3.h"
#include "road/PlanSteps.h"
#include "road/RoadPixels.h"
#include "road/RoadSession.h"
#include "road/SavedPlans.h"
#include "road/StoredSettings.h"
#include "rooms/roomParam.h"
#include "shape/moldingObject.h"
#include "view3d/Face.h"
#include "view3d/camera.h"
#include "view3d/plan3D.h"
#include "view3d/viewScene.h"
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

// A dark pixel: an outline, not a face's fill.
bool isDark(uint32_t pixel)
{
    const int r = int((pixel >> 16) & 0xFF);
    const int g = int((pixel >> 8) & 0xFF);
    const int b = int(pixel & 0xFF);
    return r + g + b < 3 * 80;
}

bool isWhite(const road::Screenshot& shot, int x, int y)
{
    return x >= 0 && y >= 0 && x < shot.width && y < shot.height && (shot.at(x, y) & 0xFFFFFF) == 0xFFFFFF;
}

// A dark pixel within the distance of the point, across (dx) or down (dy).
bool darkNear(const road::Screenshot& shot, double x, double y, int dx, int dy)
{
    const int cx = int(std::lround(x));
    const int cy = int(std::lround(y));
    for (int i = -2; i <= 2; ++i) {
        const int px = cx + i * dx;
        const int py = cy + i * dy;
        if (px >= 0 && py >= 0 && px < shot.width && py < shot.height && isDark(shot.at(px, py))) {
            return true;
        }
    }
    return false;
}

// The 3D view's canvas: the white area round the middle of the screen's
// left margin, out to the tabs above, the status bar below and the scroll
// bar on the right (the walls' outlines stay clear of that margin).
road::Box viewCanvas(const road::Screenshot& shot)
{
    const road::Box guess = road::planCanvas(shot);
    const int x = guess.left;
    const int middle = (guess.top + guess.bottom) / 2;
    road::Box canvas{x, middle, x, middle};
    if (!isWhite(shot, x, middle)) {
        return road::Box{};
    }
    while (isWhite(shot, x, canvas.top - 1)) {
        --canvas.top;
    }
    while (isWhite(shot, x, canvas.bottom + 1)) {
        ++canvas.bottom;
    }
    const int row = canvas.top + 1;
    while (isWhite(shot, canvas.left - 1, row)) {
        --canvas.left;
    }
    while (isWhite(shot, canvas.right + 1, row)) {
        ++canvas.right;
    }
    return canvas;
}

// A wall as the program's 3D model builds it: the corners of its faces,
// and where it stands along the line of sight.
struct WallModel {
    double x = 0.0;
    std::vector<Location3> corners;
};

// The camera as the saved plan holds it.
struct CameraSeen {
    Location3 eye;
    Location2 direction;
    double fieldOfView = 0.0;
    double nearDistance = 0.0;
};

// Where the camera shows plan points in a canvas of the size: its eye, its
// direction, its field of view and near plane, through the program's own
// projection.
devTrans3 cameraProjection(const CameraSeen& seen, const road::Box& canvas)
{
    devTrans3 projection(canvas.right - canvas.left + 1, canvas.bottom - canvas.top + 1);
    CameraPlacement placement;
    placement.viewSegment = segment3(seen.eye, Location3(seen.direction.x, seen.direction.y, 0.0));
    placement.perspective = true;
    placement.fieldOfView = seen.fieldOfView;
    placement.nearDist = seen.nearDistance;
    placement.headingDegrees = std::atan2(seen.direction.y, seen.direction.x) * 180.0 / 3.14159265358979323846;
    projection.placeFromCamera(placement);
    return projection;
}

// The outline of a wall on the screen: the box round its faces' corners.
// The camera looks level along the line of sight and the walls stand
// square to it between the eye's sides and below and above it, so the box
// is the outline of the face the wall turns to the camera: its left and
// right edges stand upright, its base and top run across.
struct FaceOnScreen {
    double left = 0.0;
    double right = 0.0;
    double baseRow = 0.0;
    double topRow = 0.0;
};

FaceOnScreen onScreen(const devTrans3& projection, const road::Box& canvas, const WallModel& wall)
{
    FaceOnScreen face{std::numeric_limits<double>::max(), -std::numeric_limits<double>::max(),
                      -std::numeric_limits<double>::max(), std::numeric_limits<double>::max()};
    for (const Location3& corner : wall.corners) {
        const Location3 p = projection.planToDevice3(corner);
        face.left = std::min(face.left, canvas.left + p.x);
        face.right = std::max(face.right, canvas.left + p.x);
        face.baseRow = std::max(face.baseRow, canvas.top + p.y);
        face.topRow = std::min(face.topRow, canvas.top + p.y);
    }
    return face;
}

} // namespace

TEST(VectorViewRoad, AnOldVectorCameraShowsTheNearWallInFrontAndHidesTheFarWallBehindIt)
{
    road::RoadSession session("road-vectorview");
    ASSERT_TRUE(session.ready()) << session.failure();
    const fs::path folder = session.folder() / "plans";
    fs::create_directories(folder);
    const testing_support::LegacyDesign design{folder / "house"};
    design.writeBytes(1, vectorCameraFloorRecord());
    ASSERT_EQ(checkDesign(design.floorPath(1)), "");
    // "OpenGL Vector View" off in the settings the program will read.
    ASSERT_TRUE(road::storeFlagSetting(session, "OpenGL Vector View", false));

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
    std::vector<WallModel> walls;
    CameraSeen seen;
    int cameras = 0;
    const std::string why = road::visitSavedPlan(saved, [&](Document& document, plan& floor) {
        // The floor's model, built as a 3D view of it builds it.
        document.BuildRoofFloorsCeilings(document.getRebuildFlags(), true);
        viewScene scene(&document, &floor, 2, false, false);
        scene.buildShownModels();
        plan3D* model = scene.getPlan3D(scene.getFloorNumber());
        for (int32_t i = 0; model != nullptr && i < floor.getWalls().size(); ++i) {
            const Wall* wall = floor.getWalls().getAt(i);
            WallModel seenWall;
            seenWall.x = (wall->getEndPoint(0).x + wall->getEndPoint(1).x) / 2.0;
            for (const auto& face : model->getFaces()) {
                if (face != nullptr && face->getOwnerObject() == wall) {
                    seenWall.corners.insert(seenWall.corners.end(), face->getVertices().begin(),
                                            face->getVertices().end());
                }
            }
            if (!seenWall.corners.empty()) {
                walls.push_back(seenWall);
            }
        }
        cameras = int(floor.getCameras().size());
        if (cameras == 1) {
            const camera& shot = *floor.getCameras().front();
            seen.eye = Location3(shot.getPosition().x, shot.getPosition().y, shot.getEyeElevation());
            seen.direction = Location2(shot.getStandPosition().direction.dx, shot.getStandPosition().direction.dy);
            seen.fieldOfView = shot.getFieldOfView();
            seen.nearDistance = shot.getNearDistance();
        }
    });
    ASSERT_EQ(why, "");
    ASSERT_EQ(walls.size(), 2u);
    ASSERT_EQ(cameras, 1);
    std::sort(walls.begin(), walls.end(), [](const WallModel& a, const WallModel& b) { return a.x < b.x; });
    const WallModel nearWall = walls[0];
    const WallModel farWall = walls[1];
    ASSERT_NEAR(nearWall.x, kNearWallX, 20.0);
    ASSERT_NEAR(farWall.x, kFarWallX, 20.0);
    ASSERT_NEAR(seen.eye.x, kCameraX, 1e-9);
    ASSERT_NEAR(seen.eye.z, kEyeHeight, 1e-9);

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

    // The walls as the camera projects them onto the view's canvas. The far
    // wall reaches out beside the near one on both sides, its base and top
    // rows cross the near wall's face, and both lie inside the canvas.
    auto layoutFaults = [&](const road::Box& canvas) {
        if (canvas.empty() || canvas.right - canvas.left < 400 || canvas.bottom - canvas.top < 300) {
            return std::string("no canvas; ");
        }
        const devTrans3 projection = cameraProjection(seen, canvas);
        const FaceOnScreen nearFace = onScreen(projection, canvas, nearWall);
        const FaceOnScreen farFace = onScreen(projection, canvas, farWall);
        std::string why;
        if (!(farFace.left < nearFace.left - 20.0 && farFace.right > nearFace.right + 20.0)) {
            why += "the far wall does not reach out beside the near one; ";
        }
        if (!(farFace.topRow > nearFace.topRow + 20.0 && farFace.baseRow < nearFace.baseRow - 20.0 &&
              farFace.baseRow > farFace.topRow + 20.0)) {
            why += "the far wall's base and top do not run behind the near wall; ";
        }
        if (!(nearFace.topRow > canvas.top + 5.0 && nearFace.baseRow < canvas.bottom - 5.0 &&
              farFace.left > canvas.left + 25.0 && farFace.right < canvas.right - 25.0)) {
            why += "the walls reach out of the view; ";
        }
        return why;
    };
    // What the view's picture shows wrong, "" for nothing.
    auto pictureFaults = [&](const road::Screenshot& shot) {
        const road::Box canvas = viewCanvas(shot);
        if (const std::string why = layoutFaults(canvas); !why.empty()) {
            return why;
        }
        const devTrans3 projection = cameraProjection(seen, canvas);
        const FaceOnScreen nearFace = onScreen(projection, canvas, nearWall);
        const FaceOnScreen farFace = onScreen(projection, canvas, farWall);
        std::string why;
        // Both walls' upright edges stand where the camera shows them, from
        // their base to their top.
        auto upright = [&](const FaceOnScreen& face, double x, const char* which) {
            int missing = 0;
            for (int step = 1; step < 10; ++step) {
                const double row = face.topRow + (face.baseRow - face.topRow) * step / 10.0;
                missing += darkNear(shot, x, row, 1, 0) ? 0 : 1;
            }
            if (missing != 0) {
                why += std::string(which) + " is missing at " + std::to_string(missing) + " of 9 rows; ";
            }
        };
        upright(nearFace, nearFace.left, "the near wall's left edge");
        upright(nearFace, nearFace.right, "the near wall's right edge");
        upright(farFace, farFace.left, "the far wall's left edge");
        upright(farFace, farFace.right, "the far wall's right edge");
        // Beside the near wall the far wall's base and top are drawn.
        int across = 0;
        for (const auto& [from, to] : {std::pair{farFace.left, nearFace.left}, {nearFace.right, farFace.right}}) {
            for (int step = 1; step < 5; ++step) {
                const double x = from + (to - from) * step / 5.0;
                across += darkNear(shot, x, farFace.baseRow, 0, 1) ? 0 : 1;
                across += darkNear(shot, x, farFace.topRow, 0, 1) ? 0 : 1;
            }
        }
        if (across != 0) {
            why += "the far wall's base and top beside the near wall are missing at " + std::to_string(across) +
                   " of 16 points; ";
        }
        // Past the far wall's ends nothing is drawn.
        const int horizon = int(std::lround((farFace.baseRow + farFace.topRow) / 2.0));
        if (!isWhite(shot, int(farFace.left) - 20, horizon) || !isWhite(shot, int(farFace.right) + 20, horizon)) {
            why += "something is drawn past the far wall's ends; ";
        }
        // Inside the near wall's face none of the far wall's outline shows,
        // though the far wall's base and top run behind it.
        int outline = 0;
        for (int y = int(nearFace.topRow) + 4; y <= int(nearFace.baseRow) - 4; ++y) {
            for (int x = int(nearFace.left) + 4; x <= int(nearFace.right) - 4; ++x) {
                outline += isDark(shot.at(x, y)) ? 1 : 0;
            }
        }
        if (outline != 0) {
            why += "the far wall shows through the near wall at " + std::to_string(outline) + " pixels; ";
        }
        return why;
    };
    const auto shown =
        session.screenshotWhen([&](const road::Screenshot& shot) { return pictureFaults(shot).empty(); }, 20000ms);
    const auto last = shown ? shown : session.screenshot();
    ASSERT_TRUE(last.has_value());
    EXPECT_TRUE(last->savePng(road::artifactFolder() / "vectorview-walls.png"));
    ASSERT_EQ(layoutFaults(viewCanvas(*last)), "") << viewTitle;
    EXPECT_EQ(pictureFaults(*last), "") << viewTitle;
}
