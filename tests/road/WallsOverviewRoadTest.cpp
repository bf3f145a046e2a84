// Walls seen in 3D as a person first sees them: four walls drawn with Build
// > Wall > Straight Wall round a rectangle, the plan saved, then 3D > Create
// Camera View > Full Overview. The 3D window shows the walls' shaded faces
// where the walls project and the sky round them, the whole house inside
// the window; a drag and an arrow key turn the view, Window > Fill Window
// shows the whole house again, a click on the scroll bar moves the picture,
// 3D > Rendering Techniques > Glass House shows the house as blue outlines
// with the sky through its faces until Standard brings the shaded picture
// back, and the plan saved afterwards holds the same walls. In the same overview a
// window is clicked into a wall and another wall selected and deleted; then
// 3D > Delete Surface takes a wall's surface out of the view until Edit > Undo,
// and the plan saved stays as it was. A plan holding a slab with a footing,
// a molding polyline and a 3D molding polyline opens, shows them in plan and
// in the overview, and saves them again alike.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "cad/ExtrusionPolyLine.h"
#include "cad/ExtrusionPolyLine3D.h"
#include "cad/Line.h"
#include "cad/Slab.h"
#include "cad/picture.h"
#include "document/plan.h"
#include "foundation/Units.h"
#include "materials/matDesc.h"
#include "platform/platForm.h"
#include "rooms/room.h"
#include "rooms/roomParam.h"
#include "road/FileDialogs.h"
#include "road/OverviewPicture.h"
#include "road/PlanSteps.h"
#include "road/RoadPixels.h"
#include "road/RoadSession.h"
#include "road/SavedPlans.h"
#include "road/ScreenChecks.h"
#include "road/WallPlans.h"
#include "shape/MoldingProfile.h"
#include "shape/moldingObject.h"
#include "wall/Wall.h"

using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

// The walls of a saved plan's first floor, in plan order.
std::vector<road::WallBody> savedWalls(const fs::path& path, std::string& why)
{
    std::vector<road::WallBody> walls;
    why = road::visitSavedFirstFloor(path, [&walls](plan& floor) {
        for (int32_t i = 0; i < floor.getWalls().size(); ++i) {
            if (const Wall* wall = floor.getWalls().getAt(i)) {
                bool failed = false;
                const Location2 middle = wall->getPointAlong(wall->getLength() / 2.0);
                walls.push_back({wall->getEndPoint(0), wall->getEndPoint(1), wall->getThickness(),
                                 wall->getHeightAt(middle, 2, 2, failed), wall->getHeightAt(middle, 1, 2, failed)});
            }
        }
    });
    return walls;
}

// The floor and ceiling platforms the room gets, as slabs of their thickness
// within the walls.
std::vector<road::WallBody> savedSlabs(const fs::path& path, std::string& why)
{
    std::vector<road::WallBody> slabs;
    why = road::visitSavedFirstFloor(path, [&slabs](plan& floor) { slabs = road::platformSlabBodies(floor); });
    return slabs;
}

// How many sampled points of the canvas differ in colour from its middle's
// first corner sample: 0 for a surface cleared to one colour.
int colouredSamples(const road::Screenshot& shot, const road::Box& canvas, std::set<uint32_t>& colours)
{
    const uint32_t background = shot.at(canvas.left + 5, canvas.top + 5);
    int others = 0;
    for (int y = canvas.top + 5; y <= canvas.bottom - 5; y += 5) {
        for (int x = canvas.left + 5; x <= canvas.right - 25; x += 5) {
            const uint32_t pixel = shot.at(x, y);
            colours.insert(pixel);
            others += pixel != background ? 1 : 0;
        }
    }
    return others;
}

// How many sampled points of the canvas differ between two pictures.
int changedSamples(const road::Screenshot& a, const road::Screenshot& b, const road::Box& canvas)
{
    int changed = 0;
    for (int y = canvas.top + 5; y <= canvas.bottom - 5; y += 5) {
        for (int x = canvas.left + 5; x <= canvas.right - 25; x += 5) {
            changed += a.at(x, y) != b.at(x, y) ? 1 : 0;
        }
    }
    return changed;
}

// A 16 by 16 checker picture of four 8 by 8 squares, red at the top left
// and bottom right, blue at the others, as a 24-bit BMP file; whether it
// was written.
bool writeCheckerBitmap(const fs::path& path)
{
    constexpr int kSide = 16;
    constexpr int kRowBytes = kSide * 3;
    constexpr int kHeaderBytes = 54;
    std::string bytes(kHeaderBytes, '\0');
    const auto put = [&bytes](size_t at, uint32_t value, int count) {
        for (int i = 0; i < count; ++i) {
            bytes[at + i] = static_cast<char>(value >> (8 * i) & 0xFF);
        }
    };
    bytes[0] = 'B';
    bytes[1] = 'M';
    put(2, kHeaderBytes + kRowBytes * kSide, 4);
    put(10, kHeaderBytes, 4);
    put(14, 40, 4);
    put(18, kSide, 4);
    put(22, kSide, 4);
    put(26, 1, 2);
    put(28, 24, 2);
    put(34, kRowBytes * kSide, 4);
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            const bool red = (x < 8) == (y < 8);
            // Blue, green, red.
            bytes += red ? std::string("\x00\x00\xff", 3) : std::string("\xff\x00\x00", 3);
        }
    }
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    return out.good();
}

// Which of the checker's two colours a pixel shows: 1 red, 2 blue, 0
// neither (a face's flat colour, an edge, the sky).
int checkerColour(uint32_t pixel)
{
    const int red = int(pixel >> 16 & 255);
    const int green = int(pixel >> 8 & 255);
    const int blue = int(pixel & 255);
    if (red > blue + 60 && red > green + 60) {
        return 1;
    }
    if (blue > red + 60 && blue > green + 60) {
        return 2;
    }
    return 0;
}

// The shortest shift within the box that maps the checker's colours onto
// themselves: the picture's repetition there. Shifts are looked for up to
// 100 pixels across and 60 down; a shift counts when nine in ten of the
// points it keeps inside the box show one of the two colours and the same
// one again after it. Nothing when no shift does.
struct Repeat {
    int dx = 0;
    int dy = 0;
};
std::optional<Repeat> checkerRepeat(const road::Screenshot& shot, const road::Box& box)
{
    std::optional<Repeat> shortest;
    for (int dy = 0; dy <= 60; ++dy) {
        for (int dx = -100; dx <= 100; ++dx) {
            if (std::abs(dx) + dy < 8 || (dy == 0 && dx < 0)) {
                continue;
            }
            if (shortest && dx * dx + dy * dy >= shortest->dx * shortest->dx + shortest->dy * shortest->dy) {
                continue;
            }
            int kept = 0;
            int same = 0;
            for (int y = box.top; y + dy <= box.bottom; y += 3) {
                for (int x = std::max(box.left, box.left - dx); x <= std::min(box.right, box.right - dx); x += 3) {
                    const int colour = checkerColour(shot.at(x, y));
                    ++kept;
                    same += colour != 0 && colour == checkerColour(shot.at(x + dx, y + dy)) ? 1 : 0;
                }
            }
            if (kept >= 200 && same * 10 >= kept * 9) {
                shortest = Repeat{dx, dy};
            }
        }
    }
    return shortest;
}

// How many points of the box show either of the checker's colours.
int checkerSamples(const road::Screenshot& shot, const road::Box& box)
{
    int count = 0;
    for (int y = box.top; y <= box.bottom; y += 3) {
        for (int x = box.left; x <= box.right; x += 3) {
            count += checkerColour(shot.at(x, y)) != 0 ? 1 : 0;
        }
    }
    return count;
}

// Build > Wall > Straight Wall, four drags round a rectangle about the
// middle of the empty plan.
void drawRectangleOfWalls(road::RoadSession& session, const road::Screenshot& empty)
{
    const int cx = empty.width / 2;
    const int cy = empty.height / 2;
    road::drawStraightWalls(session,
                            road::wallsRound({{cx - 200, cy - 120}, {cx + 200, cy - 120}, {cx + 200, cy + 120}, {cx - 200, cy + 120}}));
}

// Starts the program with a new plan, draws the rectangle of walls and
// saves the plan under the name in the session's plans folder: the frame's
// window and the saved file's path, or nullopt with the reason in failure.
std::optional<std::pair<std::string, fs::path>> startWithSavedWalls(road::RoadSession& session, const std::string& name,
                                                                     std::string& failure)
{
    std::optional<road::Screenshot> empty;
    const auto frame = road::startWithNewPlan(session, empty, failure);
    if (!frame) {
        return std::nullopt;
    }
    drawRectangleOfWalls(session, *empty);
    const fs::path folder = session.folder() / "plans";
    fs::create_directories(folder);
    const fs::path saved = folder / name;
    if (!road::saveAs(session, *frame, saved)) {
        failure = "Save As did not save: " + session.windowName(*frame);
        return std::nullopt;
    }
    return std::make_pair(*frame, saved);
}

// A point on the front face of a wall in the overview: in column x, a
// little above the lowest point of the house there (the walls' bottom edge
// nearest the camera); none when the column shows only sky.
std::optional<std::pair<int, int>> wallFacePoint(const road::Screenshot& shot, const road::Box& house, int x)
{
    for (int y = house.bottom; y >= house.top; --y) {
        if (!road::isSky(shot.at(x, y))) {
            return std::make_pair(x, y - (house.bottom - house.top) / 8);
        }
    }
    return std::nullopt;
}

// The column of the house's lowest point in the overview: the corner of the
// walls nearest the camera, where two walls' faces meet.
int nearestCornerColumn(const road::Screenshot& shot, const road::Box& house)
{
    int corner = house.left;
    for (int x = house.left, lowest = house.top; x <= house.right; ++x) {
        for (int y = house.bottom; y > lowest; --y) {
            if (!road::isSky(shot.at(x, y))) {
                lowest = y;
                corner = x;
                break;
            }
        }
    }
    return corner;
}

// Textures as a person meets them: a plan whose every material shows the
// checker picture every 24 inches, opened beside the one shown, in its own
// Full Overview. The walls and the room's floor show the checker repeating
// at one period; 3D > Toggle Textures turns them to their flat colour, and
// again back to the same picture.
void checkTexturesInAnotherPlansOverview(road::RoadSession& session, const std::string& frame, const road::Box& canvas)
{
    const fs::path texturedFolder = session.folder() / "textured";
    fs::create_directories(texturedFolder);
    const fs::path checker = texturedFolder / "checker.bmp";
    ASSERT_TRUE(writeCheckerBitmap(checker));
    const fs::path texturedPlan = texturedFolder / "textured.plan";
    ASSERT_TRUE(road::writeFourJoinedWallsInNewPlan(texturedPlan.string(), 6.0, [&checker](Document& document) {
        // Low walls round a room under no ceiling, so that the overview
        // looks down on its floor. Their tops are fixed, as a user fixes a
        // wall's height: automatic tops follow the rebuild.
        plan& floor = *document.getFloorPlan(1);
        for (int32_t i = 0; i < floor.getWalls().size(); ++i) {
            if (Wall* wall = floor.getWalls().getAt(i)) {
                testing_support::setWallHeights(*wall, 0.0, 40.0);
                wall->setTopHeightAuto(false);
                wall->update(Wall::kUpdateInPlan);
            }
        }
        floor.setRoomsDirty(1);
        floor.rebuildRooms(1, Document::kCurrentFileVersion);
        for (int32_t i = 0; i < floor.getRooms().size(); ++i) {
            if (room* inside = floor.getRooms().getAt(i)) {
                roomParam& settings = *inside->getRoomPar();
                settings.setFlags(settings.getFlags() | roomParam::kCeilingPresent);
            }
        }
        genPlanInfo& defaults = *document.getGenInfo();
        for (int16_t n = 0; n < defaults.getMaterialCount(); ++n) {
            matDesc* material = defaults.getMatDesc(n);
            if (material != nullptr && !material->isVacant()) {
                material->setColour(rgbColor(255, 255, 255));
                material->setTexture(checker.string(), false);
                material->setTextureSize(24.0, 24.0);
            }
        }
    }));
    ASSERT_TRUE(road::openPlan(session, frame, texturedPlan)) << session.windowName(frame);
    road::chooseCreateCameraView(session, "o");
    const std::string texturedOverview = "textured: Orthographic Full Overview";
    ASSERT_NE(session.waitForNameHolding(frame, texturedOverview, 15s).find(texturedOverview), std::string::npos)
        << session.windowName(frame);
    session.moveOffWindow();
    // The room's floor fills the middle of the house.
    const auto floorOf = [](const road::Screenshot& s) {
        const road::Box house = road::nonSkyBox(s, road::skyBox(s));
        const int cx = (house.left + house.right) / 2;
        const int cy = (house.top + house.bottom) / 2 + (house.bottom - house.top) / 32;
        const int dx = (house.right - house.left) / 12;
        const int dy = (house.bottom - house.top) / 20;
        return road::Box{cx - dx, cy - dy, cx + dx, cy + dy};
    };
    const auto textured = session.screenshotWhen([&](const road::Screenshot& s) {
        return road::tabShows(s, canvas, texturedOverview) && checkerRepeat(s, floorOf(s)).has_value();
    });
    ASSERT_TRUE(textured.has_value());
    EXPECT_TRUE(textured->savePng(road::artifactFolder() / "walls-overview-textured.png"));
    // The floor's two halves repeat alike: one period all across.
    const road::Box floor = floorOf(*textured);
    const int middle = (floor.left + floor.right) / 2;
    const auto left = checkerRepeat(*textured, road::Box{floor.left, floor.top, middle, floor.bottom});
    const auto right = checkerRepeat(*textured, road::Box{middle, floor.top, floor.right, floor.bottom});
    ASSERT_TRUE(left.has_value() && right.has_value()) << "the floor's checker does not repeat";
    EXPECT_LE(std::abs(left->dx - right->dx) + std::abs(left->dy - right->dy), 2)
        << "the floor repeats every (" << left->dx << ", " << left->dy << ") on the left, every (" << right->dx
        << ", " << right->dy << ") on the right";
    // Points on the faces of the two walls nearest the camera, either
    // side of their corner: the checker's two colours.
    const road::Box house = road::nonSkyBox(*textured, road::skyBox(*textured));
    const int corner = nearestCornerColumn(*textured, house);
    std::vector<std::pair<int, int>> wallPoints;
    for (int k = 1; k <= 12; ++k) {
        for (const int x : {corner - k * (corner - house.left) / 14, corner + k * (house.right - corner) / 14}) {
            if (const auto point = wallFacePoint(*textured, house, x)) {
                wallPoints.push_back(*point);
            }
        }
    }
    const auto wallColours = [&wallPoints](const road::Screenshot& s) {
        std::set<int> colours;
        int checkered = 0;
        for (const auto& [x, y] : wallPoints) {
            const int colour = checkerColour(s.at(x, y));
            colours.insert(colour);
            checkered += colour != 0 ? 1 : 0;
        }
        return std::make_pair(colours, checkered);
    };
    ASSERT_EQ(wallPoints.size(), 24u);
    const auto [texturedColours, texturedCount] = wallColours(*textured);
    EXPECT_TRUE(texturedColours.count(1) == 1 && texturedColours.count(2) == 1)
        << "the walls do not show the checker's two colours";
    EXPECT_GE(texturedCount, 20) << "the walls' faces do not show the checker";

    // 3D > Toggle Textures: the flat colours, no checker left; once more:
    // the textured picture again.
    const int checkered = checkerSamples(*textured, house);
    ASSERT_EQ(road::choose3DMenuPath(session, {"Toggle &Textures"}), "");
    session.moveOffWindow();
    const auto flat = session.screenshotWhen(
        [&](const road::Screenshot& s) { return checkerSamples(s, house) < checkered / 50; });
    ASSERT_TRUE(flat.has_value());
    EXPECT_TRUE(flat->savePng(road::artifactFolder() / "walls-overview-untextured.png"));
    EXPECT_LT(checkerSamples(*flat, house), checkered / 50) << "Toggle Textures left the checker";
    EXPECT_EQ(wallColours(*flat).second, 0) << "the walls kept their texture";
    EXPECT_FALSE(checkerRepeat(*flat, floor).has_value()) << "the floor kept its texture";
    const road::Box flatHouse = road::nonSkyBox(*flat, road::skyBox(*flat));
    EXPECT_TRUE(flatHouse.left == house.left && flatHouse.top == house.top && flatHouse.right == house.right &&
                flatHouse.bottom == house.bottom)
        << "the house moved";
    ASSERT_EQ(road::choose3DMenuPath(session, {"Toggle &Textures"}), "");
    session.moveOffWindow();
    const auto again = session.screenshotWhen(
        [&](const road::Screenshot& s) { return changedSamples(*textured, s, canvas) == 0; });
    ASSERT_TRUE(again.has_value());
    EXPECT_TRUE(again->savePng(road::artifactFolder() / "walls-overview-textured-again.png"));
    EXPECT_EQ(changedSamples(*textured, *again, canvas), 0) << "toggled twice, the picture is not the textured one";
}

// The house's pixels as the glass-house technique shows them, counted on
// every other row of its box: the blue of its outlines (seen bare or
// through the glass), the sky tinted by the glass faces in front of it (the
// sky's green still above its red: the faces let it through), and the rest
// (shaded faces, black edges, faces drawn opaque).
struct GlassHouseCounts {
    int outlines = 0;
    int throughGlass = 0;
    int other = 0;
};

GlassHouseCounts glassHouseCounts(const road::Screenshot& shot, const road::Box& house)
{
    GlassHouseCounts counts;
    for (int y = house.top; y <= house.bottom; y += 2) {
        for (int x = house.left; x <= house.right; ++x) {
            const uint32_t pixel = shot.at(x, y);
            const int r = int((pixel >> 16) & 0xFF), g = int((pixel >> 8) & 0xFF), b = int(pixel & 0xFF);
            if (road::isSky(pixel)) {
                continue;
            }
            if (b >= 200 && r <= 100 && g <= 100) {
                ++counts.outlines;
            } else if (b >= 240 && r >= 100 && r < 192 && g >= r - 4 && b - g >= 40) {
                // The sky seen through one translucent face or through
                // several stacked (slabs over the room's ceiling): blue
                // ahead of red and green, which stay close. Shaded faces
                // are warm: their blue is the smallest part.
                ++counts.throughGlass;
            } else {
                ++counts.other;
            }
        }
    }
    return counts;
}

} // namespace

// The overview looks at the house from the side the walls were drawn
// towards it from (a third of the way round, from below and right in the
// plan) and down at it under 30 degrees.
constexpr double kOverviewHeading = 120.0;
constexpr double kOverviewPitch = 30.0;

TEST(WallsOverviewRoad, FourDrawnWallsShowTheirShadedFacesInTheFullOverviewAndThePlanKeepsThem)
{
    road::RoadSession session("road-walls-overview");
    ASSERT_TRUE(session.ready()) << session.failure();
    std::string failure;
    const auto started = startWithSavedWalls(session, "walls.plan", failure);
    ASSERT_TRUE(started.has_value()) << failure;
    const auto frame = std::optional<std::string>(started->first);
    const fs::path saved = started->second;
    std::string why;
    const auto before = savedWalls(saved, why);
    ASSERT_EQ(why, "");
    ASSERT_EQ(before.size(), 4u) << "the wall tool did not draw four walls";
    const auto plan = session.screenshot();
    ASSERT_TRUE(plan.has_value());
    const road::Box canvas = road::planCanvas(*plan);
    ASSERT_FALSE(canvas.empty());

    // 3D > Create Camera View > Full Overview.
    road::chooseCreateCameraView(session, "o");
    const std::string overview = "walls: Orthographic Full Overview";
    ASSERT_NE(session.waitForNameHolding(*frame, overview, 15s).find(overview), std::string::npos)
        << session.windowName(*frame);
    session.moveOffWindow();
    session.settle();
    // The whole house in the window: sky along all its edges.
    const auto houseInside = [](const road::Screenshot& s) {
        const road::Box picture = road::skyBox(s);
        return road::liesInside(road::nonSkyBox(s, picture), picture, 3);
    };
    const auto shown = session.screenshotWhen(
        [&](const road::Screenshot& s) { return road::tabShows(s, canvas, overview) && houseInside(s); });
    const auto seen = shown.has_value() ? shown : session.screenshot();
    ASSERT_TRUE(seen.has_value());
    EXPECT_TRUE(seen->savePng(road::artifactFolder() / "walls-overview.png"));
    ASSERT_TRUE(shown.has_value() && houseInside(*shown)) << "the house does not lie inside the window";
    const road::Box picture = road::skyBox(*shown);
    const road::Box house = road::nonSkyBox(*shown, picture);
    // The walls' faces: a good part of the canvas is not the background,
    // in more than the background's and the edges' two colours.
    std::set<uint32_t> colours;
    const int coloured = colouredSamples(*shown, canvas, colours);
    const int samples = ((canvas.bottom - canvas.top - 10) / 5 + 1) * ((canvas.right - canvas.left - 30) / 5 + 1);
    EXPECT_GT(coloured, samples / 50) << "the overview shows no wall faces";
    EXPECT_GE(colours.size(), 3u) << "no shaded faces in the overview";
    // Fitted to the window: the house fills a good part of it one way.
    EXPECT_TRUE(road::fillsOneWay(house, picture)) << "the house is not fitted to the window";
    // The walls' faces where the walls project, seen from the overview's
    // side, and the sky round them.
    std::vector<road::WallBody> bodies = before;
    const std::vector<road::WallBody> slabs = savedSlabs(saved, why);
    ASSERT_EQ(why, "");
    EXPECT_EQ(slabs.size(), 2u) << "the room's floor and ceiling";
    // The walls stand from the room's floor up to its ceiling.
    if (slabs.size() == 2u) {
        const bool firstLower = slabs[0].bottom < slabs[1].bottom;
        const road::WallBody& floorSlab = firstLower ? slabs[0] : slabs[1];
        const road::WallBody& ceilingSlab = firstLower ? slabs[1] : slabs[0];
        for (const road::WallBody& wall : before) {
            EXPECT_NEAR(wall.top, ceilingSlab.bottom, 1e-9) << "a wall does not reach the ceiling";
            EXPECT_NEAR(wall.bottom, floorSlab.top, 1e-9) << "a wall does not stand on the floor";
        }
    }
    bodies.insert(bodies.end(), slabs.begin(), slabs.end());
    const road::OutlineComparison compared =
        road::compareWithOutline(*shown, picture, house, bodies, kOverviewHeading, kOverviewPitch, 4.0);
    EXPECT_GT(compared.insideSamples, samples / 10);
    EXPECT_GT(compared.outsideSamples, samples / 20);
    // The slabs stand in from the walls' outer faces by the walls'
    // thickness, so the hull of the bodies bridges a notch that wide above
    // the walls' tops and below their bottoms: only there may sky show.
    EXPECT_LE(compared.skyInside, compared.insideSamples / 50)
        << "sky where the walls project (" << compared.insideSamples << " samples inside)";
    EXPECT_EQ(compared.houseOutside, 0) << "the house where no wall projects";
    EXPECT_NEAR(compared.aspectRatio, 1.0, 0.03) << "the picture is not the walls' parallel projection";
    // The walls close at their corners: wherever the vertical edges of the
    // walls' corners project inside the house, a wall shows, not the sky.
    const road::FittedOutline fitted(house, bodies, kOverviewHeading, kOverviewPitch);
    const road::CornerEdgeSamples corners = road::skyAlongCornerEdges(*shown, fitted, before, 4.0);
    EXPECT_GT(corners.samples, 25) << "no corner edge inside the picture";
    EXPECT_EQ(corners.sky, 0) << "sky along the walls' corner edges (" << corners.samples << " samples)";


    // A drag across the window (the 3D window starts orbiting the camera
    // with the mouse) turns the view round the house: the picture changes.
    const int mx = (picture.left + picture.right) / 2;
    const int my = (picture.top + picture.bottom) / 2;
    session.drag(mx, my, mx + 120, my, 12);
    session.moveOffWindow();
    const auto dragged = session.screenshotWhen(
        [&](const road::Screenshot& s) { return changedSamples(*shown, s, canvas) > samples / 100; });
    ASSERT_TRUE(dragged.has_value());
    EXPECT_GT(changedSamples(*shown, *dragged, canvas), samples / 100) << "the drag did not turn the view";
    session.settle();
    const auto afterDrag = session.screenshot();
    ASSERT_TRUE(afterDrag.has_value());
    std::set<uint32_t> draggedColours;
    EXPECT_GT(colouredSamples(*afterDrag, canvas, draggedColours), samples / 50) << "the turned view lost the house";

    // An arrow key turns it again.
    session.keys({"Left"});
    const auto turned = session.screenshotWhen(
        [&](const road::Screenshot& s) { return changedSamples(*afterDrag, s, canvas) > samples / 100; });
    ASSERT_TRUE(turned.has_value());
    EXPECT_GT(changedSamples(*afterDrag, *turned, canvas), samples / 100) << "the arrow key did not turn the view";
    std::set<uint32_t> turnedColours;
    EXPECT_GT(colouredSamples(*turned, canvas, turnedColours), samples / 50) << "the turned view lost the house";

    // Window > Fill Window shows the whole house.
    session.chooseMenu({"alt+w", "f"});
    session.settle();
    const auto filled = session.screenshotWhen(road::showsWholeHouseFitted);
    const auto filledSeen = filled.has_value() ? filled : session.screenshot();
    ASSERT_TRUE(filledSeen.has_value());
    EXPECT_TRUE(filledSeen->savePng(road::artifactFolder() / "walls-overview-filled.png"));
    // (The last screenshot comes back either way.)
    EXPECT_TRUE(filled.has_value() && road::showsWholeHouseFitted(*filled))
        << "Fill Window did not show the whole house fitted to the window";

    // A click on the horizontal scroll bar, right of its thumb, scrolls the
    // view right: the picture moves left, unchanged.
    if (filled.has_value()) {
        const road::Box whole = road::skyBox(*filled);
        const road::Box fitted = road::nonSkyBox(*filled, whole);
        session.click(whole.left + (whole.right - whole.left) * 3 / 4, whole.bottom + 7);
        session.moveOffWindow();
        const auto movedLeft = [&](const road::Screenshot& s) {
            const road::Box house = road::nonSkyBox(s, road::skyBox(s));
            return !house.empty() && house.right < fitted.right - 100;
        };
        // The picture is compared once the thumb has come to rest (it moves
        // towards the click in steps).
        session.screenshotWhen(movedLeft);
        session.settle();
        const auto scrolled = session.screenshot();
        ASSERT_TRUE(scrolled.has_value());
        EXPECT_TRUE(scrolled->savePng(road::artifactFolder() / "walls-overview-scrolled.png"));
        ASSERT_TRUE(movedLeft(*scrolled)) << "the scroll bar did not move the picture";
        const int dx = fitted.right - road::nonSkyBox(*scrolled, road::skyBox(*scrolled)).right;
        int compared = 0;
        int same = 0;
        for (int y = whole.top + 5; y <= whole.bottom - 5; y += 5) {
            for (int x = whole.left + 5; x <= whole.right - dx - 5; x += 5) {
                ++compared;
                same += scrolled->at(x, y) == filled->at(x + dx, y) ? 1 : 0;
            }
        }
        EXPECT_GT(same, compared * 97 / 100) << "the picture changed as it moved by " << dx;
    }

    // 3D > Rendering Techniques > Glass House: the house stands as blue
    // outlines with the sky seen through its translucent faces, no shaded
    // face left; Standard brings the shaded picture back as it was.
    session.moveOffWindow();
    session.settle();
    const auto shaded = session.screenshot();
    ASSERT_TRUE(shaded.has_value());
    const road::Box shadedPicture = road::skyBox(*shaded);
    const road::Box shadedHouse = road::nonSkyBox(*shaded, shadedPicture);
    ASSERT_FALSE(shadedHouse.empty());
    const GlassHouseCounts standard = glassHouseCounts(*shaded, shadedHouse);
    EXPECT_EQ(standard.outlines, 0) << "blue in the standard picture";
    EXPECT_GT(standard.other, standard.throughGlass) << "the standard picture shows no shaded faces";
    session.chooseMenu({"alt+3", "q", "g"});
    session.moveOffWindow();
    const auto glass = session.screenshotWhen([&](const road::Screenshot& s) {
        const GlassHouseCounts counts = glassHouseCounts(s, shadedHouse);
        return counts.outlines > 100 && counts.throughGlass > counts.other;
    });
    const auto glassSeen = glass.has_value() ? glass : session.screenshot();
    ASSERT_TRUE(glassSeen.has_value());
    EXPECT_TRUE(glassSeen->savePng(road::artifactFolder() / "walls-overview-glass-house.png"));
    const GlassHouseCounts glassy = glassHouseCounts(*glassSeen, shadedHouse);
    EXPECT_GT(glassy.outlines, 100) << "no blue outlines in the glass house";
    EXPECT_GT(glassy.throughGlass, standard.throughGlass * 2 + 100) << "no sky seen through the glass faces";
    EXPECT_LT(glassy.other, standard.other / 4) << "shaded faces left in the glass house";
    // The walls stand in the glass: where the standard picture shows a face,
    // the glass house shows glass or an outline, not the bare sky.
    int facePixels = 0;
    int bareSky = 0;
    for (int y = shadedHouse.top; y <= shadedHouse.bottom; y += 2) {
        for (int x = shadedHouse.left; x <= shadedHouse.right; x += 2) {
            if (!road::isSky(shaded->at(x, y))) {
                ++facePixels;
                bareSky += road::isSky(glassSeen->at(x, y)) ? 1 : 0;
            }
        }
    }
    EXPECT_GT(facePixels, 100);
    EXPECT_LE(bareSky, facePixels / 50) << "bare sky where the walls stand (" << facePixels << " samples)";
    // Nothing but sky beyond the shaded house's box.
    const road::Box glassHouse = road::nonSkyBox(*glassSeen, shadedPicture);
    EXPECT_FALSE(glassHouse.empty());
    EXPECT_TRUE(glassHouse.left >= shadedHouse.left - 3 && glassHouse.right <= shadedHouse.right + 3 &&
                glassHouse.top >= shadedHouse.top - 3 && glassHouse.bottom <= shadedHouse.bottom + 3)
        << "the glass house reaches beyond the shaded one";
    session.chooseMenu({"alt+3", "q", "s"});
    session.moveOffWindow();
    const auto back = session.screenshotWhen(
        [&](const road::Screenshot& s) { return changedSamples(*shaded, s, canvas) <= samples / 200; });
    EXPECT_TRUE(back.has_value()) << "Standard did not bring the shaded picture back";

    // File > Save from the overview: the plan holds the same four walls.
    road::menu(session, "f", "s");
    session.settle();
    const auto after = savedWalls(saved, why);
    EXPECT_EQ(why, "");
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < after.size(); ++i) {
        EXPECT_LT(after[i].start.distanceTo(before[i].start), 1e-9) << i;
        EXPECT_LT(after[i].end.distanceTo(before[i].end), 1e-9) << i;
    }
    EXPECT_TRUE(session.programRunning());
}

namespace {

// How many points sampled in a 3D window's picture (the box of its sky) are
// not sky: the faces of the house where it stands; 0 when no sky shows.
int houseSamples(const road::Screenshot& shot)
{
    const road::Box picture = road::skyBox(shot);
    int house = 0;
    for (int y = picture.top + 2; y <= picture.bottom - 2; y += 5) {
        for (int x = picture.left + 2; x <= picture.right - 2; x += 5) {
            house += road::isSky(shot.at(x, y)) ? 0 : 1;
        }
    }
    return house;
}

} // namespace

// One wall drawn with the wall tool and seen in the Full Overview, which
// aims at the wall's centre: the middle of the picture is the wall, not the
// sky; 3D > Orbit Camera > Orbit Camera Left turns the view round it. A
// second Full Overview of the plan opened beside it shows the wall too; a
// wall drawn in the plan afterwards shows in both, each brought to the
// front by its tab; the second closed with File > Close and another opened,
// that one and the first show the walls as well.
TEST(WallsOverviewRoad, OneWallStandsInTheMiddleOfTheOverviewOrbitingLeftTurnsItAndEveryOverviewOfThePlanShowsIt)
{
    road::RoadSession session("road-one-wall-overview");
    ASSERT_TRUE(session.ready()) << session.failure();
    std::optional<road::Screenshot> empty;
    std::string failure;
    const auto frame = road::startWithNewPlan(session, empty, failure);
    ASSERT_TRUE(frame.has_value()) << failure;
    const int cx = empty->width / 2;
    const int cy = empty->height / 2;
    road::drawStraightWalls(session, {{cx - 200, cy, cx + 200, cy}});
    const auto plan = session.screenshot();
    ASSERT_TRUE(plan.has_value());
    const road::Box canvas = road::planCanvas(*plan);
    ASSERT_FALSE(canvas.empty());

    road::chooseCreateCameraView(session, "o");
    const std::string overview = "Orthographic Full Overview";
    ASSERT_NE(session.waitForNameHolding(*frame, overview, 15s).find(overview), std::string::npos)
        << session.windowName(*frame);
    session.moveOffWindow();
    session.settle();
    // The picture is drawn once the sky shows round the wall.
    const auto shown = session.screenshotWhen([&](const road::Screenshot& s) {
        const road::Box picture = road::skyBox(s);
        return road::tabShows(s, canvas, overview) && !picture.empty() &&
               !road::nonSkyBox(s, picture).empty();
    });
    const auto seen = shown.has_value() ? shown : session.screenshot();
    ASSERT_TRUE(seen.has_value());
    EXPECT_TRUE(seen->savePng(road::artifactFolder() / "one-wall-overview.png"));
    ASSERT_TRUE(shown.has_value()) << "the overview shows no wall before the sky";
    const road::Box picture = road::skyBox(*shown);
    const int mx = (picture.left + picture.right) / 2;
    const int my = (picture.top + picture.bottom) / 2;
    EXPECT_FALSE(road::isSky(shown->at(mx, my))) << "the middle of the picture is sky, not the wall";
    const road::Box wall = road::nonSkyBox(*shown, picture);
    EXPECT_TRUE(wall.left <= mx && mx <= wall.right && wall.top <= my && my <= wall.bottom);

    // 3D > Orbit Camera > Orbit Camera Left. The picture is compared once
    // the menu has closed (an open menu over the canvas changes it too).
    session.chooseMenu({"alt+3", "o", "l"});
    session.moveOffWindow();
    const int samples = ((canvas.bottom - canvas.top - 10) / 5 + 1) * ((canvas.right - canvas.left - 30) / 5 + 1);
    session.screenshotWhen([&](const road::Screenshot& s) { return changedSamples(*shown, s, canvas) > samples / 200; });
    session.settle();
    const auto turned = session.screenshot();
    ASSERT_TRUE(turned.has_value());
    EXPECT_TRUE(turned->savePng(road::artifactFolder() / "one-wall-orbited-left.png"));
    EXPECT_GT(changedSamples(*shown, *turned, canvas), samples / 200) << "Orbit Camera Left did not change the picture";
    std::set<uint32_t> colours;
    EXPECT_GT(colouredSamples(*turned, canvas, colours), 0) << "the turned view lost the wall";

    // Each overview of the plan has its own title: the second is numbered.
    const std::string planTitle = "Untitled 1: Floor Plan";
    const std::string first = "Untitled 1: Orthographic Full Overview";
    const std::string second = first + " - 2";
    // The window named in front, and its picture once the house's faces
    // show, kept as the artifact named (the last one taken either way).
    const auto inFront = [&](const std::string& title, const std::string& artifact) {
        EXPECT_TRUE(session.waitForName(*frame, "Olvaro 9.0 - [" + title + "]", 15s)) << session.windowName(*frame);
        session.moveOffWindow();
        session.settle();
        const auto shown = session.screenshotWhen([](const road::Screenshot& s) { return houseSamples(s) > 20; });
        if (shown.has_value()) {
            shown->savePng(road::artifactFolder() / artifact);
        }
        return shown;
    };
    const auto toPlan = [&] {
        EXPECT_TRUE(road::clickTab(session, planTitle));
        EXPECT_TRUE(session.waitForName(*frame, "Olvaro 9.0 - [" + planTitle + "]", 10s)) << session.windowName(*frame);
        session.settle();
    };
    const auto openOverview = [&](const std::string& title, const std::string& artifact) {
        toPlan();
        road::chooseCreateCameraView(session, "o");
        return inFront(title, artifact);
    };
    const auto showOverview = [&](const std::string& title, const std::string& artifact) {
        EXPECT_TRUE(road::clickTab(session, title)) << "no tab " << title;
        return inFront(title, artifact);
    };
    const auto two = openOverview(second, "one-wall-second-overview.png");
    ASSERT_TRUE(two.has_value());
    EXPECT_TRUE(road::tabShows(*two, canvas, second)) << "the second overview's tab is not numbered";
    EXPECT_GT(houseSamples(*two), 20) << "the second overview of the plan shows no wall";
    EXPECT_GT(changedSamples(*turned, *two, canvas), samples / 200) << "the second overview is the turned one";

    // An edit in the plan: a second wall behind the first.
    toPlan();
    road::drawStraightWalls(session, {{cx - 200, cy - 150, cx + 200, cy - 150}});
    const auto firstEdited = showOverview(first, "one-wall-first-overview-edited.png");
    ASSERT_TRUE(firstEdited.has_value());
    EXPECT_GT(houseSamples(*firstEdited), 20) << "the first overview shows no wall after the edit";
    EXPECT_GT(changedSamples(*turned, *firstEdited, canvas), samples / 200) << "the first overview lacks the new wall";
    const auto secondEdited = showOverview(second, "one-wall-second-overview-edited.png");
    ASSERT_TRUE(secondEdited.has_value());
    EXPECT_GT(houseSamples(*secondEdited), 20) << "the second overview shows no wall after the edit";
    EXPECT_GT(changedSamples(*two, *secondEdited, canvas), samples / 200) << "the second overview lacks the new wall";

    // File > Close of the second, then another overview from the plan: it
    // takes the number the second gave back.
    road::menu(session, "f", "c");
    session.settle();
    const auto third = openOverview(second, "one-wall-third-overview.png");
    ASSERT_TRUE(third.has_value());
    EXPECT_GT(houseSamples(*third), 20) << "an overview opened after another closed shows no wall";
    const auto firstAgain = showOverview(first, "one-wall-first-overview-again.png");
    ASSERT_TRUE(firstAgain.has_value());
    EXPECT_GT(houseSamples(*firstAgain), 20) << "the first overview lost its walls";
}

// The lighting commands as a person meets them in the same overview: 3D >
// Lighting > Toggle Sunlight changes the picture (and back again), and 3D >
// Final View with Shadows darkens parts of the picture that 3D > Final View
// shows lit: the walls' shadows.
TEST(WallsOverviewRoad, ToggleSunlightAndFinalViewWithShadowsChangeTheOverview)
{
    road::RoadSession session("road-walls-lighting");
    ASSERT_TRUE(session.ready()) << session.failure();
    std::optional<road::Screenshot> empty;
    std::string failure;
    const auto frame = road::startWithNewPlan(session, empty, failure);
    ASSERT_TRUE(frame.has_value()) << failure;
    drawRectangleOfWalls(session, *empty);
    const auto plan = session.screenshot();
    ASSERT_TRUE(plan.has_value());
    const road::Box canvas = road::planCanvas(*plan);
    ASSERT_FALSE(canvas.empty());
    road::chooseCreateCameraView(session, "o");
    const std::string overview = "Orthographic Full Overview";
    ASSERT_NE(session.waitForNameHolding(*frame, overview, 15s).find(overview), std::string::npos)
        << session.windowName(*frame);
    session.moveOffWindow();
    session.settle();
    const auto lit = session.screenshot();
    ASSERT_TRUE(lit.has_value());
    const int samples = ((canvas.bottom - canvas.top - 10) / 5 + 1) * ((canvas.right - canvas.left - 30) / 5 + 1);

    ASSERT_EQ(road::choose3DMenuPath(session, {"&Lighting", "Toggle &Sunlight"}), "");
    session.moveOffWindow();
    const auto dark = session.screenshotWhen(
        [&](const road::Screenshot& s) { return changedSamples(*lit, s, canvas) > samples / 100; });
    const auto darkSeen = dark.has_value() ? dark : session.screenshot();
    ASSERT_TRUE(darkSeen.has_value());
    EXPECT_TRUE(darkSeen->savePng(road::artifactFolder() / "walls-overview-no-sun.png"));
    EXPECT_GT(changedSamples(*lit, *darkSeen, canvas), samples / 100) << "Toggle Sunlight did not change the picture";
    ASSERT_EQ(road::choose3DMenuPath(session, {"&Lighting", "Toggle &Sunlight"}), "");
    session.moveOffWindow();
    session.settle();

    // Final View, then Final View with Shadows: only darker, in places.
    // A final view is drawn in passes under a message; the status bar
    // reads "Done:" once the frame is complete.
    const auto done = [](const road::Screenshot& s) {
        return road::findText(s, "Done:", road::Rect{0, s.height - 40, s.width / 2, s.height}).has_value();
    };
    ASSERT_EQ(road::choose3DMenuPath(session, {"&Final View"}), "");
    session.moveOffWindow();
    session.settle(3000ms);
    const auto final = session.screenshotWhen(done);
    ASSERT_TRUE(final.has_value());
    ASSERT_TRUE(done(*final)) << "the final view did not finish";
    EXPECT_TRUE(final->savePng(road::artifactFolder() / "walls-overview-final.png"));
    ASSERT_EQ(road::choose3DMenuPath(session, {"Final View with S&hadows"}), "");
    session.moveOffWindow();
    const auto darker = [&](const road::Screenshot& s) {
        int count = 0;
        for (int y = canvas.top + 5; y <= canvas.bottom - 5; y += 5) {
            for (int x = canvas.left + 5; x <= canvas.right - 25; x += 5) {
                const uint32_t a = final->at(x, y);
                const uint32_t b = s.at(x, y);
                const int before = int(a >> 16 & 255) + int(a >> 8 & 255) + int(a & 255);
                const int after = int(b >> 16 & 255) + int(b >> 8 & 255) + int(b & 255);
                count += after + 30 < before ? 1 : 0;
            }
        }
        return count;
    };
    session.settle(3000ms);
    const auto shadowed =
        session.screenshotWhen([&](const road::Screenshot& s) { return done(s) && darker(s) > 10; });
    const auto shadowedSeen = shadowed.has_value() ? shadowed : session.screenshot();
    ASSERT_TRUE(shadowedSeen.has_value());
    EXPECT_TRUE(shadowedSeen->savePng(road::artifactFolder() / "walls-overview-shadows.png"));
    EXPECT_TRUE(done(*shadowedSeen)) << "the final view with shadows did not finish";
    EXPECT_GT(darker(*shadowedSeen), 10) << "Final View with Shadows darkened nothing";
    EXPECT_LT(darker(*shadowedSeen), samples / 2) << "darkened everywhere, not only in the shadows";

    checkTexturesInAnotherPlansOverview(session, *frame, canvas);
    EXPECT_TRUE(session.programRunning());
}

namespace {

// The walls of a saved plan's first floor and the openings they hold.
struct WallsAndOpenings {
    std::string why;
    size_t walls = 0;
    size_t openings = 0;
};

WallsAndOpenings savedWallsAndOpenings(const fs::path& path)
{
    WallsAndOpenings saved;
    saved.why = road::visitSavedFirstFloor(path, [&saved](plan& floor) {
        for (int32_t i = 0; i < floor.getWalls().size(); ++i) {
            if (const Wall* wall = floor.getWalls().getAt(i)) {
                ++saved.walls;
                saved.openings += wall->getOpeningList().size();
            }
        }
    });
    return saved;
}

} // namespace

// Objects in the Full Overview as a person edits them: Build > Window >
// Window clicked on a wall's face puts a window into that wall; Edit >
// Select Objects and a click on another wall's face selects it, and Edit >
// Delete removes it from the plan saved afterwards. 3D > Delete Surface and
// a click on a wall's face take that surface out of the view only (with
// Ctrl, or on the sky, nothing goes); Edit > Undo brings it back.
TEST(OverviewEditRoad, AWindowClickedOnAWallFaceAndAWallSelectedAndDeletedInTheOverview)
{
    road::RoadSession session("road-walls-overview-edit");
    ASSERT_TRUE(session.ready()) << session.failure();
    std::string failure;
    const auto started = startWithSavedWalls(session, "edited.plan", failure);
    ASSERT_TRUE(started.has_value()) << failure;
    const auto frame = std::optional<std::string>(started->first);
    const fs::path saved = started->second;
    road::chooseCreateCameraView(session, "o");
    const std::string overview = "Orthographic Full Overview";
    ASSERT_NE(session.waitForNameHolding(*frame, overview, 15s).find(overview), std::string::npos)
        << session.windowName(*frame);
    session.moveOffWindow();
    const auto shown = session.screenshotWhen([](const road::Screenshot& s) {
        const road::Box picture = road::skyBox(s);
        return !picture.empty() && road::liesInside(road::nonSkyBox(s, picture), picture, 3);
    });
    ASSERT_TRUE(shown.has_value()) << "the overview does not show the house";
    const road::Box house = road::nonSkyBox(*shown, road::skyBox(*shown));
    // The nearest corner is the house's lowest point; a wall's face rises
    // on either side of it.
    const int corner = nearestCornerColumn(*shown, house);
    const int reach = (house.right - house.left) / 6;
    const auto left = wallFacePoint(*shown, house, std::max(house.left + 2, corner - reach));
    const auto right = wallFacePoint(*shown, house, std::min(house.right - 2, corner + reach));
    ASSERT_TRUE(left && right);

    // Build > Window > Window, a click on the left wall's face.
    session.chooseMenu({"alt+b", "n", "w"});
    session.click(left->first, left->second);
    session.settle();

    // Edit > Select Objects ("&Select Objects" before "&Snap Settings"), a
    // click on the right wall's face, then Edit > Delete ("&Delete" before
    // "&Default Settings..."), and File > Save.
    // On a loaded machine the menu can open after its keys were sent: the
    // walk is made again until the status bar shows the selection prompt.
    const road::Rect statusBar{0, shown->height - 60, shown->width, shown->height};
    road::chooseToolUntilPrompted(session, {"alt+e", "s", "Return"},
                                  "Click on any object to select it for moving, resizing, or deleting.",
                                  right->first, right->second, statusBar);
    session.click(right->first, right->second);
    session.settle();
    session.chooseMenu({"alt+e", "d", "Return"});
    road::menu(session, "f", "s");
    session.settle();
    const WallsAndOpenings after = savedWallsAndOpenings(saved);
    EXPECT_EQ(after.why, "");
    EXPECT_EQ(after.walls, 3u) << "the selected wall was not deleted";
    EXPECT_EQ(after.openings, 1u) << "no window in the clicked wall";

    // 3D > Delete Surface in the same overview. Two points of the left
    // wall's front side on either side of its window, each on a face of its
    // own. (Alt with a click, the tool's single-face choice, is the window
    // manager's move here; the unit tests cover it.)
    ASSERT_EQ(road::choose3DMenuPath(session, {"Delete Surface"}), "");
    const auto quiet = [&session] {
        session.moveOffWindow();
        session.settle();
        return session.screenshot();
    };
    const auto start = quiet();
    ASSERT_TRUE(start.has_value());
    const road::Box sky = road::skyBox(*start);
    const road::Box now = road::nonSkyBox(*start, sky);
    const auto near = wallFacePoint(*start, now, std::max(now.left + 2, corner - reach / 3));
    const auto far = wallFacePoint(*start, now, std::max(now.left + 2, corner - 5 * reach / 3));
    ASSERT_TRUE(near && far);
    const auto at = [](const road::Screenshot& shot, const std::pair<int, int>& point) {
        return shot.at(point.first, point.second);
    };
    const auto clickHolding = [&session](const std::string& key, const std::pair<int, int>& point) {
        if (!key.empty()) {
            session.xdotool({"keydown", key});
        }
        session.click(point.first, point.second);
        if (!key.empty()) {
            session.xdotool({"keyup", key});
        }
        session.settle();
    };
    const auto undo = [&session] {
        session.keys({"alt+e"});
        session.settle(1000ms);
        session.keys({"u"});
        session.settle();
    };
    // With Ctrl nothing goes; a click on the sky removes nothing.
    clickHolding("ctrl", *near);
    clickHolding("", {sky.left + 10, sky.top + 10});
    const auto untouched = quiet();
    ASSERT_TRUE(untouched.has_value());
    EXPECT_EQ(at(*untouched, *near), at(*start, *near)) << "a face went with Ctrl or a click on nothing";
    EXPECT_EQ(at(*untouched, *far), at(*start, *far)) << "a face went with Ctrl or a click on nothing";
    // A plain click takes the whole side in one step: where it was, the
    // background shows. One Undo brings it back.
    clickHolding("", *near);
    const auto sideGone = quiet();
    ASSERT_TRUE(sideGone.has_value());
    EXPECT_TRUE(sideGone->savePng(road::artifactFolder() / "delete-surface-side.png"));
    EXPECT_NE(at(*sideGone, *near), at(*start, *near)) << "the clicked side is still shown";
    EXPECT_NE(at(*sideGone, *far), at(*start, *far)) << "the rest of the side is still shown";
    // Nothing stands behind the wall's lower part but the sky.
    EXPECT_TRUE(road::isSky(at(*sideGone, *near)) && road::isSky(at(*sideGone, *far))) << "no background there";
    undo();
    const auto sideBack = quiet();
    ASSERT_TRUE(sideBack.has_value());
    EXPECT_EQ(at(*sideBack, *near), at(*start, *near)) << "Undo did not bring the side back";
    EXPECT_EQ(at(*sideBack, *far), at(*start, *far)) << "Undo did not bring the side back";
    // The plan saved now is the plan as it was.
    road::menu(session, "f", "s");
    session.settle();
    const WallsAndOpenings kept = savedWallsAndOpenings(saved);
    EXPECT_EQ(kept.why, "");
    EXPECT_EQ(kept.walls, 3u);
    EXPECT_EQ(kept.openings, 1u);
    EXPECT_TRUE(session.programRunning());
}

namespace {

// A plan made as File > New makes one, holding on its first floor a slab
// with a footing (240 by 160, 4 thick at 0, the footing 12 wide and 12
// deep) with a 40 by 40 hole, beside it an open molding polyline with one
// molding, and in front of that a 3D molding polyline of three segments
// with one molding shaped by a named profile; whether it was written.
bool writeSlabAndMoldingPlan(const fs::path& path)
{
    std::shared_ptr<Document> document;
    newBlankDocument(document, false, true);
    plan* floor = document->getFloorPlan(1);
    if (floor == nullptr) {
        return false;
    }
    auto* slab = new Slab;
    slab->setFromPoints({{0, 0}, {0, 160}, {240, 160}, {240, 0}}, false, true);
    slab->setPolyType(Slab::kFootingSlabKind);
    slab->setThickness(4.0);
    slab->setElevation(0.0);
    slab->setFootingSize(int32_t(std::lround(12.0 / gFineIncrement)), int32_t(std::lround(12.0 / gFineIncrement)));
    auto* hole = new Slab;
    hole->setFromPoints({{100, 60}, {100, 100}, {140, 100}, {140, 60}}, false, true);
    hole->setHole(true);
    if (!slab->addContained(hole, true)) {
        delete hole;
        delete slab;
        return false;
    }
    floor->getPicture().addObject(slab, -1, 0);
    slab->setDocument(*document);

    auto* molding = new ExtrusionPolyLine;
    molding->setFromPoints({{0, -60}, {240, -60}}, false, false);
    molding->setElevation(0.0);
    auto* profile = new moldingObject(nullptr);
    profile->setProjection(12.0);
    profile->setHeight(12.0);
    profile->setElevation(12.0);
    molding->addMolding(profile);
    molding->recalculate();
    floor->getPicture().addObject(molding, -1, 0);
    molding->setDocument(*document);

    auto* molding3D = new ExtrusionPolyLine3D;
    molding3D->setFromPoints({{0, -120, 0}, {80, -120, 0}, {80, -150, 0}, {240, -150, 0}});
    polyLine outline;
    const std::vector<Location2> corners{{0, 0}, {0, 16}, {8, 16}, {8, 0}};
    for (size_t i = 0; i < corners.size(); ++i) {
        outline.appendEdge(new Line(pvector(corners[i], corners[(i + 1) % corners.size()])));
    }
    outline.setClosed(true);
    outline.recalculate();
    auto* shape = new MoldingProfile(outline);
    shape->setProfileName("Square Cap");
    auto* capping = new moldingObject(nullptr);
    capping->setProfileSource(shape);
    capping->setProjection(8.0);
    capping->setHeight(16.0);
    capping->setElevation(2.0);
    capping->setElevationReference(1);
    molding3D->getMoldingPart().addMolding(capping);
    floor->getPicture().addObject(molding3D, -1, 0);
    molding3D->setDocument(*document);
    return document->saveToFile(path.string(), true) == 0;
}

// A molding's sizes and the name of its profile.
struct MoldingSizes {
    double projection = 0.0;
    double height = 0.0;
    double elevation = 0.0;
    std::string profile;
    bool operator==(const MoldingSizes& other) const
    {
        return projection == other.projection && height == other.height && elevation == other.elevation &&
               profile == other.profile;
    }
};

std::vector<MoldingSizes> moldingSizes(ExtrusionObject& moldings)
{
    std::vector<MoldingSizes> sizes;
    const SparsePtrArray<moldingObject*>& list = moldings.getMoldings();
    for (int32_t i = 0; i < list.size(); ++i) {
        if (const moldingObject* molding = list.getAt(i)) {
            sizes.push_back({molding->getProjection(), molding->getHeight(), molding->getElevation(),
                             molding->getProfileName()});
        }
    }
    return sizes;
}

struct SavedSlabsAndMoldings {
    std::vector<const Slab*> slabs;
    int slabCount = 0;
    int footingSlabs = 0;
    int holes = 0;
    int32_t footingWidth = 0;
    int32_t footingDepth = 0;
    double slabArea = 0.0;
    int moldingPolyLines = 0;
    int moldings = 0;
    int moldingEdges = 0;
    bool moldingOpen = false;
    std::vector<MoldingSizes> moldingSizes;
    int moldingPolyLines3D = 0;
    size_t segments3D = 0;
    std::vector<MoldingSizes> moldingSizes3D;
};

SavedSlabsAndMoldings savedSlabsAndMoldings(const fs::path& path, std::string& why)
{
    SavedSlabsAndMoldings found;
    why = road::visitSavedFirstFloor(path, [&found](plan& floor) {
        const SparsePtrArray<lobject*>& list = floor.getPicture().getObjectList();
        for (int32_t i = 0; i < list.size(); ++i) {
            lobject* object = list.getAt(i);
            if (auto* molding = dynamic_cast<ExtrusionPolyLine*>(object)) {
                ++found.moldingPolyLines;
                found.moldings = molding->countMoldings();
                found.moldingEdges = molding->numEdges();
                found.moldingOpen = !molding->isClosed();
                found.moldingSizes = moldingSizes(*molding);
            } else if (auto* molding3D = dynamic_cast<ExtrusionPolyLine3D*>(object)) {
                ++found.moldingPolyLines3D;
                found.segments3D = molding3D->getPath().segments.size();
                found.moldingSizes3D = moldingSizes(molding3D->getMoldingPart());
            } else if (auto* slab = dynamic_cast<Slab*>(object); slab != nullptr && !slab->isContained()) {
                ++found.slabCount;
                found.footingSlabs += slab->hasFooting() ? 1 : 0;
                found.footingWidth = slab->getFootingWidth();
                found.footingDepth = slab->getFootingDepth();
                found.slabArea = std::fabs(slab->getSignedArea());
                for (const polyLineS* loop = slab->getNextLoop(); loop != nullptr; loop = loop->getNextLoop()) {
                    found.holes += dynamic_cast<const Slab*>(loop) != nullptr ? 1 : 0;
                }
            }
        }
    });
    return found;
}

// The rows of the canvas that hold drawn pixels over more than an eighth of
// its width (a dashed line too), neighbouring rows counted once.
int longLineRows(const road::Screenshot& shot, const road::Box& canvas)
{
    const uint32_t background = shot.at(canvas.left + 5, canvas.top + 5);
    const int width = canvas.right - canvas.left - 30;
    int groups = 0;
    bool previous = false;
    for (int y = canvas.top + 2; y <= canvas.bottom - 2; ++y) {
        int drawn = 0;
        for (int x = canvas.left + 2; x <= canvas.right - 28; ++x) {
            drawn += shot.at(x, y) != background ? 1 : 0;
        }
        const bool line = drawn > width / 8;
        groups += line && !previous ? 1 : 0;
        previous = line;
    }
    return groups;
}

} // namespace

// A plan holding a slab with a footing and a hole, a molding polyline and a
// 3D molding polyline, opened with File > Open Plan: the plan shows the
// slab's outline with its footing's outline inside, the molding polyline
// and the 3D one; 3D > Create Camera View > Full Overview shows their
// faces; saved again and read back, the objects and their moldings are as
// they were.
TEST(WallsOverviewRoad, ASlabWithAFootingAndAMoldingPolylineOpenShowInTheOverviewAndSaveAlike)
{
    road::RoadSession session("road-slab-overview");
    ASSERT_TRUE(session.ready()) << session.failure();
    const fs::path folder = session.folder() / "plans";
    fs::create_directories(folder);
    const fs::path fixture = folder / "slab.plan";
    ASSERT_TRUE(writeSlabAndMoldingPlan(fixture));
    std::string why;
    const SavedSlabsAndMoldings written = savedSlabsAndMoldings(fixture, why);
    ASSERT_EQ(why, "");
    ASSERT_EQ(written.slabCount, 1);
    ASSERT_EQ(written.moldingPolyLines, 1);
    ASSERT_EQ(written.moldingSizes.size(), 1u);
    ASSERT_EQ(written.moldingPolyLines3D, 1);
    ASSERT_EQ(written.segments3D, 3u);
    ASSERT_EQ(written.moldingSizes3D.size(), 1u);
    ASSERT_EQ(written.moldingSizes3D[0].profile, "Square Cap");

    std::string frame;
    std::string failure;
    const auto planShot = road::openPlanInSelectObjects(session, fixture, frame, failure);
    if (!planShot.has_value()) {
        if (const auto screen = session.screenshotWithMenus()) {
            screen->savePng(road::artifactFolder() / "slab-not-opened.png");
        }
        std::string names;
        for (const std::string& name : session.visibleWindowNames()) {
            names += "[" + name + "] ";
        }
        FAIL() << failure << "; windows: " << names;
    }
    EXPECT_TRUE(planShot->savePng(road::artifactFolder() / "slab-plan.png"));
    const road::Box canvas = road::planCanvas(*planShot);
    ASSERT_FALSE(canvas.empty());
    // Across the plan: the slab's two long sides, its footing's two (dashed,
    // on the footings layer) inside them, the molding polyline and its
    // molding outline beside it, and the 3D molding polyline's long segment.
    EXPECT_EQ(longLineRows(*planShot, canvas), 7)
        << "the slab, its footing, the molding polyline or the 3D molding polyline is not drawn";

    road::chooseCreateCameraView(session, "o");
    const std::string overview = "slab: Orthographic Full Overview";
    ASSERT_NE(session.waitForNameHolding(frame, overview, 15s).find(overview), std::string::npos)
        << session.windowName(frame);
    session.moveOffWindow();
    session.settle();
    const auto shown = session.screenshotWhen([&](const road::Screenshot& s) {
        const road::Box picture = road::skyBox(s);
        return road::tabShows(s, canvas, overview) && !picture.empty() && !road::nonSkyBox(s, picture).empty();
    });
    const auto seen = shown.has_value() ? shown : session.screenshot();
    ASSERT_TRUE(seen.has_value());
    EXPECT_TRUE(seen->savePng(road::artifactFolder() / "slab-overview.png"));
    ASSERT_TRUE(shown.has_value()) << "the overview shows no faces of the slab";
    std::set<uint32_t> colours;
    const int samples = ((canvas.bottom - canvas.top - 10) / 5 + 1) * ((canvas.right - canvas.left - 30) / 5 + 1);
    EXPECT_GT(colouredSamples(*shown, canvas, colours), samples / 50) << "too little of the slab shows";
    // The status bar counts the faces drawn: 34 of the slab and the molding
    // polyline, and 14 of the 3D molding polyline (four sides along each of
    // its three segments and a cap at each end).
    const road::Rect statusBar{0, shown->height - 60, shown->width, shown->height};
    const auto counted = session.screenshotWhen(
        [&](const road::Screenshot& s) { return road::findText(s, "Done:  48 surfaces", statusBar).has_value(); });
    ASSERT_TRUE(counted.has_value());
    EXPECT_TRUE(road::findText(*counted, "Done:  48 surfaces", statusBar).has_value())
        << "the overview does not count the 3D molding polyline's faces";

    // File > Save As from the overview, then read back: the same objects.
    const fs::path again = folder / "slab-again.plan";
    road::menu(session, "f", "a");
    road::answerFileDialog(session, "^Save Plan File$", again.string(), false);
    for (int i = 0; i < 150 && !fs::exists(again); ++i) {
        std::this_thread::sleep_for(100ms);
    }
    session.settle();
    ASSERT_TRUE(fs::exists(again)) << "Save As wrote no file: " << session.windowName(frame);
    const SavedSlabsAndMoldings reread = savedSlabsAndMoldings(again, why);
    ASSERT_EQ(why, "");
    EXPECT_EQ(reread.slabCount, written.slabCount);
    EXPECT_EQ(reread.footingSlabs, 1);
    EXPECT_EQ(reread.holes, 1);
    EXPECT_EQ(reread.footingWidth, written.footingWidth);
    EXPECT_EQ(reread.footingDepth, written.footingDepth);
    EXPECT_NEAR(reread.slabArea, written.slabArea, 1e-6);
    EXPECT_EQ(reread.moldingPolyLines, 1);
    EXPECT_EQ(reread.moldings, written.moldings);
    EXPECT_EQ(reread.moldingEdges, written.moldingEdges);
    EXPECT_TRUE(reread.moldingOpen);
    EXPECT_EQ(reread.moldingSizes, written.moldingSizes) << "the molding polyline's molding changed";
    EXPECT_EQ(reread.moldingPolyLines3D, 1);
    EXPECT_EQ(reread.segments3D, written.segments3D);
    EXPECT_EQ(reread.moldingSizes3D, written.moldingSizes3D) << "the 3D molding polyline's molding changed";
    EXPECT_TRUE(session.programRunning());
}
