// The whole-house road of a new user in the real program, driven only with
// keys, menu letters and the mouse: a house of two rooms drawn with the wall
// tool, a door and two windows clicked into its walls, a second floor made
// from the first, a straight stair dragged up to it, the roof built over the
// top floor, a dimension across the house and a word of text, the house seen
// in 3D, its materials listed, saved, closed, opened and saved again. Each
// step is checked on the screen and in the file the program saved, against
// values worked out here from the program's defaults and the drawn geometry.
#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <numbers>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "cad/picture.h"
#include "common/TestSupport.h"
#include "dimensions/dimenLine.h"
#include "document/Document.h"
#include "document/ReadBackOptions.h"
#include "document/plan.h"
#include "openings/door.h"
#include "openings/nwindow.h"
#include "openings/opening.h"
#include "openings/platOpen.h"
#include "platform/platForm.h"
#include "road/ExportedList.h"
#include "road/OverviewPicture.h"
#include "road/PlanSteps.h"
#include "road/PrintSteps.h"
#include "road/ToolkitWarnings.h"
#include "road/RoadPixels.h"
#include "road/RoadSession.h"
#include "road/SavedPlans.h"
#include "road/ScreenMap.h"
#include "road/ScreenChecks.h"
#include "roof/Roof.h"
#include "roof/roofBaseline.h"
#include "stairs/stairSection.h"
#include "text/TextBox.h"
#include "text/textObj.h"
#include "wall/Wall.h"
#include "rooms/room.h"

using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

// The defaults of a new plan the road's checks are worked out from (inches).
constexpr double kDoorWidth = 36.0;         // a hinged door in an exterior wall
constexpr double kMetricDoorWidth = 90.0;   // the same in a metric plan (cm)
constexpr double kWindowWidth = 36.0;       // a window
constexpr double kMetricWindowWidth = 90.0; // a window of a metric plan (cm)
constexpr double kRoofSlope = 0.5;          // the roof's rise per run
constexpr double kLargestRiser = 9.0;       // a stair fitted between floors
// In nominal inches (an inch, or 2.5 cm in a metric plan): a tread's nosing
// and thickness, the casing round a door or window, the roof's overhang.
constexpr double kNosing = 1.0;
constexpr double kTreadThickness = 1.0;
// The casing width of a new plan's default window and doors.
constexpr double kCasingWidth = 3.5;
constexpr double kRoofOverhang = 18.0;
// A new plan shows 3.2 pixels to the inch; Window > Zoom Out halves it.
constexpr double kPixelsPerInch = 1.6;

// The risers of a straight flight of the walk length climbing the rise, as
// the stair fits itself between floors: the tread width chosen for the
// rise, each spacing of the walk line one tread, one more riser onto the
// floor above.
struct FittedStair {
    int risers = 0;
    double riserHeight = 0;
};

FittedStair fitStraightStair(double walkLength, double rise)
{
    const auto count = [walkLength](double tread) {
        return std::max(static_cast<int>(std::lround(walkLength / tread)), 1) + 1;
    };
    double tread = 10.5;
    int risers = count(tread);
    double riser = rise / risers;
    if (riser > 7.25 && tread > 10) {
        tread = 10;
        risers = count(tread);
        riser = rise / risers;
    }
    if (riser > 7.5 && tread > 9.5) {
        tread = 9.5;
        risers = count(tread);
        riser = rise / risers;
    }
    if (riser > 8 && tread > 9) {
        tread = 9;
        risers = count(tread);
    }
    riser = rise / risers;
    if (riser < 7 && tread < 12 && rise / count(12) <= 7) {
        tread = 12;
        risers = count(12);
        riser = rise / risers;
    }
    if (riser < 6 && tread < 13 && rise / count(13) <= 6) {
        risers = count(13);
    }
    FittedStair fitted;
    fitted.risers = risers;
    fitted.riserHeight = std::min(rise / risers, kLargestRiser);
    return fitted;
}

struct SavedOpening {
    int16_t kind = 0;
    int wall = -1;
    double along = 0;
    double width = 0;
    // From its bottom to its top.
    double height = 0;
};

struct SavedFloorWall {
    Location2 start;
    Location2 end;
    double thickness = 0;
    double length = 0;
    double top = 0;
};

struct SavedPlane {
    double pitch = 0;
    Location2 baseStart;
    Location2 baseEnd;
};

struct SavedStair {
    Location2 start;
    Location2 end;
    double width = 0;
    int16_t risers = 0;
    double riserHeight = 0;
};

// What the saved house holds, floor by floor.
struct SavedWholeHouse {
    std::string why;
    bool metric = false;
    int32_t floors = 0;
    std::vector<SavedFloorWall> walls;
    std::vector<SavedFloorWall> upperWalls;
    std::vector<SavedOpening> openings;
    std::vector<SavedStair> stairs;
    // Floor 2's floor platforms, as corner lists.
    std::vector<std::vector<Location2>> upperFloors;
    // The holes of floor 2's built floor platforms, and the kind of floor 2's
    // room over the middle of the first stair.
    int32_t upperFloorHoles = 0;
    int16_t roomTypeOverStair = -1;
    // The middles of floor 2's doors, and the doors themselves.
    std::vector<Location2> upperDoors;
    std::vector<SavedOpening> upperDoorways;
    std::vector<SavedPlane> planes;
    size_t rooms = 0;
    double firstFloor = 0;
    double secondFloor = 0;
    std::vector<double> dimensionLengths;
    std::vector<std::string> texts;
    // The formatted text of each rich text box of the first floor.
    std::vector<std::string> boxTexts;
    // The roof planes of each floor (soffits aside).
    std::map<int32_t, int> planesOnFloor;
    // The dimension lines' marks.
    std::vector<size_t> dimensionMarks;
};

std::vector<Location2> cornersOf(const platForm& platform)
{
    std::vector<Location2> corners;
    for (const Line* edge : platform.getEdges()) {
        corners.push_back(edge->getStart());
    }
    return corners;
}

void readWalls(plan& floor, std::vector<SavedFloorWall>& walls)
{
    for (int32_t i = 0; i < floor.getWalls().size(); ++i) {
        if (const Wall* wall = floor.getWalls().getAt(i)) {
            bool failed = false;
            const Location2 middle = wall->getPointAlong(wall->getLength() / 2.0);
            walls.push_back({wall->getEndPoint(0), wall->getEndPoint(1), wall->getThickness(), wall->getLength(),
                             wall->getHeightAt(middle, 1, 2, failed)});
        }
    }
}

SavedWholeHouse readWholeHouse(const fs::path& path)
{
    SavedWholeHouse house;
    house.why = road::visitSavedPlan(path, [&house](Document& document, plan& first) {
        house.metric = document.isMetric();
        house.floors = document.getFloorCount();
        house.firstFloor = first.getFloorElevation();
        readWalls(first, house.walls);
        for (int32_t i = 0; i < first.getWalls().size(); ++i) {
            const Wall* wall = first.getWalls().getAt(i);
            if (wall == nullptr) {
                continue;
            }
            // The gaps the floor platforms keep along a wall are no openings
            // the user placed.
            for (const lobject* object : wall->getOpeningList()) {
                const auto* placed = dynamic_cast<const opening*>(object);
                if (placed != nullptr && dynamic_cast<const platOpen*>(object) == nullptr) {
                    house.openings.push_back({object->which(), i, placed->getPositionAlong(), placed->getWidth(),
                                              (placed->getTopHeight() - placed->getBottomHeight()) * gFineIncrement});
                }
            }
        }
        for (int32_t i = 0; i < first.getRooms().size(); ++i) {
            const room* r = first.getRooms().getAt(i);
            // The plan's outside is a room of its own, of negative area.
            house.rooms += r != nullptr && r->isValid() && r->getSignedArea() > 0 ? 1 : 0;
        }
        SparsePtrArray<lobject*>& objects = first.getPicture().getObjectList();
        for (int32_t i = 0; i < objects.size(); ++i) {
            if (const auto* section = dynamic_cast<const stairSection*>(objects.getAt(i))) {
                house.stairs.push_back({section->getEndPoint(0), section->getEndPoint(1), section->getWidth(),
                                        section->fields().staircaseRisers, section->fields().riserHeight});
            } else if (const auto* text = dynamic_cast<const textObj*>(objects.getAt(i))) {
                house.texts.push_back(text->getText());
            } else if (const auto* box = dynamic_cast<const TextBox*>(objects.getAt(i))) {
                house.boxTexts.push_back(box->getEmbeddedText().getSourceText().getRtf());
            }
        }
        for (const lobject* object : first.getAnnotationList()) {
            if (const auto* box = dynamic_cast<const TextBox*>(object)) {
                house.boxTexts.push_back(box->getEmbeddedText().getSourceText().getRtf());
            }
        }
        for (lobject* object : first.getDimensionList()) {
            if (auto* line = dynamic_cast<dimenLine*>(object)) {
                house.dimensionLengths.push_back(line->getLength());
                house.dimensionMarks.push_back(line->getMarks().size());
            }
        }
        for (int32_t f = 0; f < document.getFloorCount(); ++f) {
            if (plan* each = document.getFloorPlan(f)) {
                SparsePtrArray<lobject*>& objects = each->getPicture().getObjectList();
                for (int32_t i = 0; i < objects.size(); ++i) {
                    const auto* plane = dynamic_cast<const Roof*>(objects.getAt(i));
                    house.planesOnFloor[f] += plane != nullptr && !plane->isSoffit() ? 1 : 0;
                }
            }
        }
        plan* second = document.getFloorPlan(2);
        if (second == nullptr) {
            return;
        }
        house.secondFloor = second->getFloorElevation();
        readWalls(*second, house.upperWalls);
        for (int32_t i = 0; i < second->getWalls().size(); ++i) {
            if (const Wall* wall = second->getWalls().getAt(i)) {
                for (const lobject* object : wall->getOpeningList()) {
                    if (const auto* placed = dynamic_cast<const door*>(object)) {
                        house.upperDoors.push_back(wall->getPointAlong(placed->getPositionAlong()));
                        house.upperDoorways.push_back(
                            {placed->which(), i, placed->getPositionAlong(), placed->getWidth(),
                             (placed->getTopHeight() - placed->getBottomHeight()) * gFineIncrement});
                    }
                }
            }
        }
        for (int32_t i = 0; i < second->getPlatforms().size(); ++i) {
            platForm* platform = second->getPlatforms().getAt(i);
            if (platform == nullptr || platform->getPlatKind() != platForm::kFloor || platform->numEdges() == 0) {
                continue;
            }
            house.upperFloors.push_back(cornersOf(*platform));
            if (!platform->hasPlatFlag(platForm::kNoFaces)) {
                house.upperFloorHoles += platform->countHoles();
            }
        }
        if (!house.stairs.empty()) {
            const SavedStair& stair = house.stairs.front();
            const Location2 middle((stair.start.x + stair.end.x) / 2, (stair.start.y + stair.end.y) / 2);
            if (const room* over = room::findAt(*second, middle)) {
                house.roomTypeOverStair = over->getRoomType();
            }
        }
        SparsePtrArray<lobject*>& upper = second->getPicture().getObjectList();
        for (int32_t i = 0; i < upper.size(); ++i) {
            auto* plane = dynamic_cast<Roof*>(upper.getAt(i));
            if (plane == nullptr || plane->isSoffit() || plane->isContained()) {
                continue;
            }
            SavedPlane saved;
            saved.pitch = plane->getPitchAngle();
            saved.baseStart = plane->getBaseline().getStart();
            saved.baseEnd = plane->getBaseline().getEndPoint(1);
            house.planes.push_back(saved);
        }
    });
    return house;
}

// The distance of a point along a wall from its start, and off its line.
double alongWall(const SavedFloorWall& wall, const Location2& p)
{
    const double dx = wall.end.x - wall.start.x, dy = wall.end.y - wall.start.y;
    return ((p.x - wall.start.x) * dx + (p.y - wall.start.y) * dy) / std::hypot(dx, dy);
}
double offWall(const Location2& a, const Location2& b, const Location2& p)
{
    const double dx = b.x - a.x, dy = b.y - a.y;
    return ((p.x - a.x) * dy - (p.y - a.y) * dx) / std::hypot(dx, dy);
}

// The lengths a size text of the materials list gives, in plan units:
// "900x2 100" or "1 050 x 296 x 25" in millimetres of a metric plan,
// "3'5 1/2\" x 11\"" in feet and inches of another. A part that holds no
// number answers nothing.
std::vector<double> sizeLengths(const std::string& text, bool metric)
{
    std::vector<double> lengths;
    std::string part;
    std::istringstream parts(text);
    while (std::getline(parts, part, 'x')) {
        if (metric) {
            std::string digits;
            for (const char c : part) {
                digits += (std::isdigit(static_cast<unsigned char>(c)) != 0 || c == '.') ? std::string(1, c) : "";
            }
            if (digits.empty()) {
                return {};
            }
            lengths.push_back(std::stod(digits) / 10.0);
            continue;
        }
        double inches = 0;
        const size_t feet = part.find('\'');
        if (feet != std::string::npos) {
            inches = 12.0 * std::stod(part.substr(0, feet));
            part = part.substr(feet + 1);
        }
        std::istringstream words(part);
        std::string word;
        bool any = feet != std::string::npos;
        while (words >> word) {
            word.erase(std::remove(word.begin(), word.end(), '"'), word.end());
            const size_t slash = word.find('/');
            if (word.empty() || std::isdigit(static_cast<unsigned char>(word.front())) == 0) {
                continue;
            }
            inches += slash == std::string::npos ? std::stod(word)
                                                 : std::stod(word.substr(0, slash)) / std::stod(word.substr(slash + 1));
            any = true;
        }
        if (!any) {
            return {};
        }
        lengths.push_back(inches);
    }
    return lengths;
}

// A row of the exported materials list.
struct ListedRow {
    std::string id;
    std::string floor;
    std::string size;
    std::string description;
    double count = 0;
    std::string unit;
};

std::vector<ListedRow> listedRows(const std::string& list)
{
    std::vector<ListedRow> rows;
    std::istringstream lines(list);
    std::string line;
    while (std::getline(lines, line)) {
        const std::vector<std::string> fields = road::tabFields(line);
        if (fields.size() < 7 || fields[0] == "\"ID\"") {
            continue;
        }
        ListedRow row{fields[0], fields[1], fields[2], fields[3], 0, fields[6]};
        try {
            row.count = std::stod(fields[4]);
        } catch (const std::exception&) {
            continue;
        }
        rows.push_back(row);
    }
    return rows;
}

// The category code of a row's ID ("T" of "T12").
std::string categoryOf(const ListedRow& row)
{
    size_t letters = 0;
    while (letters < row.id.size() && std::isalpha(static_cast<unsigned char>(row.id[letters])) != 0) {
        ++letters;
    }
    return row.id.substr(0, letters);
}

class WholeHouseRoad : public ::testing::Test {
protected:
    road::RoadSession session{"road-whole-house"};
    std::string frame;
    fs::path folder = session.folder() / "plans";

    road::Screenshot shot() { return road::screenshotOrFail(session); }

    // The screen with the pointer off the plan, once the program settled.
    road::Screenshot settledShot()
    {
        session.moveOffWindow();
        session.settle();
        return shot();
    }

    // File > Save As... under the name; the keys go to the frame again.
    void saveAs(const fs::path& path)
    {
        ASSERT_TRUE(road::saveAs(session, frame, path)) << session.windowName(frame);
        session.settle();
        session.xdotool({"windowactivate", "--sync", frame});
        session.settle(1000ms);
    }

    // No window came up that the user did not ask for.
    void expectOnlyTheProgramsWindows(const std::string& when)
    {
        for (const std::string& name : session.visibleWindowNames()) {
            EXPECT_EQ(name.rfind("Olvaro 9.0", 0), 0u) << "a window came up " << when << ": " << name;
            if (name.rfind("Olvaro 9.0", 0) != 0) {
                if (const auto seen = session.screenshotWithMenus()) {
                    seen->savePng(road::artifactFolder() / "whole-house-unasked-window.png");
                }
                session.keys({"Escape"});
                session.settle();
            }
        }
    }
};

} // namespace

TEST_F(WholeHouseRoad, ANewUserBuildsATwoFloorHouseWithItsRoofOpeningsStairDimensionAndTextAndGetsItBack)
{
    ASSERT_TRUE(session.ready()) << session.failure();
    fs::create_directories(folder);
    // The system's file printer writes into the program's working folder.
    const road::WorkingFolder working(session.folder());

    // 1. File > New Plan, Window > Zoom Out, and Build > Wall > Straight
    // Wall: four drags round a rectangle of about 36 by 28 feet along its
    // outside, a fifth dividing it three fifths of the way across.
    std::optional<road::Screenshot> empty;
    std::string failure;
    const auto started = road::startWithNewPlan(session, empty, failure);
    ASSERT_TRUE(started.has_value()) << failure;
    frame = *started;
    road::menu(session, "w", "o");
    session.settle();
    const int cx = empty->width / 2;
    const int cy = empty->height / 2;
    const int halfWidth = static_cast<int>(std::lround(36 * 12 * kPixelsPerInch / 2));
    const int halfHeight = static_cast<int>(std::lround(28 * 12 * kPixelsPerInch / 2));
    const int left = cx - halfWidth, right = cx + halfWidth, top = cy - halfHeight, bottom = cy + halfHeight;
    const int dividerScreenX = left + (right - left) * 3 / 5;
    std::vector<road::WallDrag> drags = road::wallsRound({{left, top}, {right, top}, {right, bottom}, {left, bottom}});
    drags.push_back({dividerScreenX, top, dividerScreenX, bottom});
    road::drawStraightWalls(session, drags);
    const road::Screenshot walled = settledShot();
    expectOnlyTheProgramsWindows("while the walls were drawn");

    const fs::path walledPlan = folder / "walled.plan";
    saveAs(walledPlan);
    const SavedWholeHouse drawn = readWholeHouse(walledPlan);
    ASSERT_EQ(drawn.why, "");
    // A new plan's units follow the program's preference: the checks hold
    // in either.
    const double inch = drawn.metric ? 2.54 : 1.0;
    const double foot = 12.0 * inch;
    ASSERT_EQ(drawn.walls.size(), 5u);
    EXPECT_EQ(drawn.rooms, 2u) << "the two rooms are found";
    double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
    for (const SavedFloorWall& wall : drawn.walls) {
        for (const Location2& p : {wall.start, wall.end}) {
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y);
            maxY = std::max(maxY, p.y);
        }
    }
    // The drags ran along the walls' outer faces, half a thickness beyond
    // their centre lines.
    const double t = drawn.walls.front().thickness;
    road::ScreenMap map;
    map.scale = (maxX - minX + t) / double(right - left);
    map.originX = left - (minX - t / 2) / map.scale;
    map.originY = top + (maxY + t / 2) / map.scale;
    EXPECT_NEAR(map.scale, inch / kPixelsPerInch, 0.02 * inch);
    const double outsideWidth = maxX - minX + t;
    const double outsideDepth = maxY - minY + t;
    EXPECT_NEAR(outsideWidth / foot, 36.0, 0.5);
    EXPECT_NEAR(outsideDepth / foot, 28.0, 0.5);
    double dividerX = 0;
    for (const SavedFloorWall& wall : drawn.walls) {
        if (std::fabs(wall.start.x - wall.end.x) < 1e-6 && wall.start.x > minX + 1 && wall.start.x < maxX - 1) {
            dividerX = wall.start.x;
        }
    }
    ASSERT_GT(dividerX, minX) << "no dividing wall was saved";
    // The walls by their places: front (bottom on the screen, least y),
    // back, left and right.
    const auto wallAt = [&](const std::vector<SavedFloorWall>& walls, bool upright, double at) -> int {
        for (size_t i = 0; i < walls.size(); ++i) {
            const SavedFloorWall& w = walls[i];
            const bool isUpright = std::fabs(w.start.x - w.end.x) < 1e-6;
            if (isUpright == upright && std::fabs((upright ? w.start.x : w.start.y) - at) < 1e-6) {
                return static_cast<int>(i);
            }
        }
        return -1;
    };
    const int frontWall = wallAt(drawn.walls, false, minY);
    const int backWall = wallAt(drawn.walls, false, maxY);
    const int rightWall = wallAt(drawn.walls, true, maxX);
    ASSERT_TRUE(frontWall >= 0 && backWall >= 0 && rightWall >= 0 && wallAt(drawn.walls, true, minX) >= 0);

    // 2. Build > Door > Hinged Door, a click on the middle of the front wall;
    // Build > Window > Window, a click on the right wall's middle and one on
    // the back wall over the left room.
    const Location2 doorClick((minX + maxX) / 2, minY);
    const Location2 rightWindowClick(maxX, (minY + maxY) / 2);
    const Location2 backWindowClick(minX + (dividerX - minX) / 2, maxY);
    session.chooseMenu({"alt+b", "d", "d", "Right", "d"});
    session.settle();
    session.click(map.x(doorClick.x), map.y(doorClick.y));
    session.settle();
    session.chooseMenu({"alt+b", "n", "w"});
    session.settle();
    for (const Location2& at : {rightWindowClick, backWindowClick}) {
        session.click(map.x(at.x), map.y(at.y));
        session.settle();
    }
    const road::Screenshot opened = settledShot();
    EXPECT_TRUE(opened.savePng(road::artifactFolder() / "whole-house-openings.png"));
    expectOnlyTheProgramsWindows("while the door and windows were placed");
    // The walls' outlines break at the openings: along the outer face of
    // each opened wall, across the opening's middle, nothing is drawn now.
    const int outlineReach = static_cast<int>(std::ceil(map.pixels(t))) + 4;
    {
        const int doorX = map.x(doorClick.x);
        // Across the middle of the wall, where nothing was drawn, the door's
        // two jambs a door's width apart.
        const int wallRow = map.y(minY);
        const double doorWidth = drawn.metric ? kMetricDoorWidth : kDoorWidth;
        const int halfDoor = static_cast<int>(std::lround(map.pixels(doorWidth / 2)));
        EXPECT_TRUE(road::drawnStretches(walled, wallRow, doorX - halfDoor - 6, doorX + halfDoor + 6).empty());
        const auto jambs = road::drawnStretches(opened, wallRow, doorX - halfDoor - 6, doorX + halfDoor + 6);
        ASSERT_EQ(jambs.size(), 2u) << "no jambs across the front wall";
        EXPECT_NEAR(jambs[1].first - jambs[0].first, 2 * halfDoor, 3);
        // The leaf and its swing arc: drawn pixels within a door's width of
        // the wall, where there were none.
        const int reach = 2 * halfDoor;
        const road::Box inside{doorX - reach, map.y(minY + t / 2) - reach, doorX + reach, map.y(minY + t / 2) - 3};
        const road::Box outside{doorX - reach, map.y(minY - t / 2) + 3, doorX + reach, map.y(minY - t / 2) + reach};
        EXPECT_GT(road::differingPixels(walled, opened, inside) + road::differingPixels(walled, opened, outside), reach)
            << "no swing arc beside the front wall";
        // Each window fills its gap in the wall with its sash: at this scale
        // the sash's outer line, an eighth of an inch inside the outer face,
        // lies on the face's row, so the window shows as new lines between
        // the faces where the plain wall had none.
        const int windowY = map.y(rightWindowClick.y);
        const int rightFace = map.x(maxX + t / 2);
        EXPECT_EQ(road::drawnRuns(walled, rightFace, windowY - 10, 0, 1, 21), 1);
        const road::Box rightGap{map.x(maxX - t / 2) + 1, windowY - 4, rightFace - 1, windowY + 4};
        EXPECT_GT(road::differingPixels(walled, opened, rightGap), 0) << "no sash in the right wall's window";
        const int backX = map.x(backWindowClick.x);
        const int backFace = map.y(maxY + t / 2);
        EXPECT_EQ(road::drawnRuns(walled, backX - 10, backFace, 1, 0, 21), 1);
        const road::Box backGap{backX - 4, backFace + 1, backX + 4, map.y(maxY - t / 2) - 1};
        EXPECT_GT(road::differingPixels(walled, opened, backGap), 0) << "no sash in the back wall's window";
    }
    // 3. Build > Floor > Build New Floor...: the new floor made from the
    // first (the default answer); the plan window shows floor 2, whose walls
    // stand over floor 1's and which has neither door nor swing.
    EXPECT_TRUE(road::buildNewFloorFromBelow(session)) << "Build New Floor asked nothing";
    const road::Screenshot secondFloor = settledShot();
    expectOnlyTheProgramsWindows("when the new floor was built");
    {
        const int doorX = map.x(doorClick.x);
        const road::Box swing{doorX - 40, map.y(minY + t / 2) - 50, doorX + 40, map.y(minY + t / 2) - 8};
        EXPECT_EQ(road::differingPixels(walled, secondFloor, swing), 0) << "the plan does not show floor 2";
        EXPECT_EQ(road::drawnRuns(secondFloor, map.x(maxX) - outlineReach, cy, 1, 0, 2 * outlineReach + 1), 2)
            << "floor 2 shows no right wall over floor 1's";
    }

    // 4. Tools > Reference Floors > Down One Floor, Build > Stairs >
    // Straight Stairs dragged up the larger (left) room along its left wall.
    session.chooseMenu({"alt+t", "r", "d"});
    session.settle();
    const double stairX = minX + t / 2 + 24.0 * inch;
    const double stairFrom = minY + t / 2 + 36.0 * inch;
    const double stairTo = stairFrom + 160.0 * inch;
    session.chooseMenu({"alt+b", "a", "s"});
    session.settle();
    session.press(map.x(stairX), map.y(stairFrom));
    session.moveHeld(map.x(stairX), map.y(stairFrom), map.x(stairX), map.y(stairTo), 12);
    session.release();
    session.settle();
    settledShot();
    expectOnlyTheProgramsWindows("when the stair was drawn");
    const fs::path stairPlan = folder / "stair.plan";
    saveAs(stairPlan);
    const SavedWholeHouse withStair = readWholeHouse(stairPlan);
    ASSERT_EQ(withStair.why, "");
    // The door and windows as saved.
    const SavedWholeHouse& withOpenings = withStair;
    {
        std::string listed;
        for (const SavedOpening& o : withOpenings.openings) {
            listed += " kind " + std::to_string(o.kind) + " wall " + std::to_string(o.wall) + " at " +
                      std::to_string(o.along) + " width " + std::to_string(o.width) + ";";
        }
        ASSERT_EQ(withOpenings.openings.size(), 3u) << "a door and two windows:" << listed;
    }
    {
        // Each opening its kind's width, centred where it was clicked (a
        // pixel's rounding), within its wall and clear of the corners and
        // the dividing wall's junction.
        struct Expected {
            int wall;
            Location2 click;
            double width;
            bool door;
        };
        const double windowWidth = withOpenings.metric ? kMetricWindowWidth : kWindowWidth;
        const Expected expected[] = {{frontWall, doorClick, withOpenings.metric ? kMetricDoorWidth : kDoorWidth, true},
                                     {rightWall, rightWindowClick, windowWidth, false},
                                     {backWall, backWindowClick, windowWidth, false}};
        for (const Expected& e : expected) {
            SCOPED_TRACE(e.door ? "the door" : "a window");
            const SavedOpening* found = nullptr;
            for (const SavedOpening& o : withOpenings.openings) {
                found = o.wall == e.wall ? &o : found;
            }
            ASSERT_NE(found, nullptr) << "no opening in the clicked wall";
            const bool isDoor = found->kind != 10;
            EXPECT_EQ(isDoor, e.door);
            EXPECT_NEAR(found->width, e.width, 0.01);
            const SavedFloorWall& wall = withOpenings.walls[size_t(e.wall)];
            EXPECT_NEAR(found->along, alongWall(wall, e.click), 1.5 * map.scale + 0.5);
            EXPECT_GE(found->along - found->width / 2, t / 2);
            EXPECT_LE(found->along + found->width / 2, wall.length - t / 2);
            if (e.wall == frontWall || e.wall == backWall) {
                const double junction = alongWall(wall, Location2(dividerX, wall.start.y));
                EXPECT_GE(std::fabs(found->along - junction), found->width / 2 + t / 2) << "over the T junction";
            }
        }
    }

    EXPECT_GE(withStair.floors, 3) << "floors 1 and 2 and the attic";
    EXPECT_GE(withStair.upperWalls.size(), 4u) << "floor 1's outer walls copied up";
    for (const SavedFloorWall& wall : withStair.walls) {
        if (std::fabs(wall.start.x - dividerX) < 1e-6 && std::fabs(wall.end.x - dividerX) < 1e-6) {
            continue;
        }
        bool above = false;
        for (const SavedFloorWall& upper : withStair.upperWalls) {
            above = above || (std::fabs(offWall(upper.start, upper.end, wall.start)) < 1e-6 &&
                              std::fabs(offWall(upper.start, upper.end, wall.end)) < 1e-6);
        }
        EXPECT_TRUE(above) << "no floor 2 wall over the wall from " << wall.start.x << "," << wall.start.y;
    }
    ASSERT_EQ(withStair.stairs.size(), 1u) << "the drag made no stair";
    {
        const SavedStair& stair = withStair.stairs.front();
        const double walk = stair.start.distanceTo(stair.end);
        EXPECT_NEAR(walk, stairTo - stairFrom, 4 * map.scale);
        const double rise = withStair.secondFloor - withStair.firstFloor;
        const FittedStair fitted = fitStraightStair(walk / inch, rise / inch);
        EXPECT_EQ(stair.risers, fitted.risers);
        EXPECT_NEAR(stair.riserHeight, fitted.riserHeight * inch, 1e-6);
        // Floor 2's floor stands over the flight, the floor the stair climbs to.
        const Location2 middle((stair.start.x + stair.end.x) / 2, (stair.start.y + stair.end.y) / 2);
        bool overStair = false;
        for (const auto& corners : withStair.upperFloors) {
            double x0 = 1e9, x1 = -1e9, y0 = 1e9, y1 = -1e9;
            for (const Location2& p : corners) {
                x0 = std::min(x0, p.x);
                x1 = std::max(x1, p.x);
                y0 = std::min(y0, p.y);
                y1 = std::max(y1, p.y);
            }
            overStair = overStair || (middle.x > x0 && middle.x < x1 && middle.y > y0 && middle.y < y1);
        }
        EXPECT_TRUE(overStair) << "no floor 2 floor over the stair";
        EXPECT_EQ(withStair.upperFloorHoles, 0) << "a drawn stair alone leaves the floor above whole";
    }

    // The stair selected, its context menu's Auto Stairwell: floor 2's floor
    // opens over it.
    {
        std::vector<std::string> told;
        ASSERT_EQ(road::chooseAutoStairwellAt(session, map.x(stairX) + 8, map.y((stairFrom + stairTo) / 2), told), "");
        EXPECT_TRUE(told.empty()) << "Auto Stairwell said: " << told.front();
        session.keys({"Escape"});
        session.settle();
        const fs::path stairwellPlan = folder / "stairwell.plan";
        saveAs(stairwellPlan);
        const SavedWholeHouse withStairwell = readWholeHouse(stairwellPlan);
        ASSERT_EQ(withStairwell.why, "");
        EXPECT_EQ(withStairwell.roomTypeOverStair, RoomType::kOpenBelow);
        EXPECT_EQ(withStairwell.upperFloorHoles, 1) << "floor 2's floor has no hole over the stair";
        // The stair's top leads out of the stairwell through a doorway in
        // its wall there, centred on the stair.
        ASSERT_EQ(withStairwell.upperDoors.size(), 1u);
        ASSERT_FALSE(withStairwell.stairs.empty());
        const SavedStair& stair = withStairwell.stairs.front();
        EXPECT_LT(withStairwell.upperDoors.front().distanceTo(stair.end), stair.width / 2.0)
            << withStairwell.upperDoors.front().x << ", " << withStairwell.upperDoors.front().y;
    }

    // 5. Tools > Reference Floors > Up One Floor, Build > Roof > Build
    // Roof..., OK with its defaults.
    session.chooseMenu({"alt+t", "r", "u"});
    session.settle();
    const road::Screenshot unroofed = settledShot();
    session.chooseMenu({"alt+b", "r", "b"});
    const auto roofDialog = session.waitForWindow("^Build Roof$", 15s);
    ASSERT_TRUE(roofDialog.has_value()) << "no Build Roof dialog; shown:" << road::otherWindows(session);
    session.settle(1500ms);
    session.keys({"Return"});
    ASSERT_TRUE(session.waitForName(*roofDialog, "", 20s)) << "Return left the Build Roof dialog open";
    session.settle();
    const std::vector<std::string> roofMessages = road::answerMessages(session, 1500ms);
    EXPECT_TRUE(roofMessages.empty()) << "Build Roof showed a message: " << roofMessages.front();
    const road::Screenshot roofed = settledShot();
    EXPECT_TRUE(roofed.savePng(road::artifactFolder() / "whole-house-roof-plan.png"));
    // The plan of the top floor shows the roof's lines: its hips run in
    // from the house's corners, where nothing was drawn inside the walls.
    {
        const int in = static_cast<int>(std::lround(map.pixels(t))) + 25;
        const road::Box corner{map.x(minX) + in, map.y(maxY) + in, map.x(minX) + 3 * in, map.y(maxY) + 3 * in};
        int drawnBefore = 0;
        for (int y = corner.top; y <= corner.bottom; ++y) {
            for (int x = corner.left; x <= corner.right; ++x) {
                drawnBefore += road::isDrawn(unroofed, x, y) ? 1 : 0;
            }
        }
        EXPECT_EQ(drawnBefore, 0) << "lines inside the house's corner before the roof";
        EXPECT_GT(road::differingPixels(unroofed, roofed, corner), in / 2) << "no hip line in from the house's corner";
    }
    const fs::path roofPlan = folder / "roofed.plan";
    saveAs(roofPlan);
    const SavedWholeHouse withRoof = readWholeHouse(roofPlan);
    ASSERT_EQ(withRoof.why, "");
    EXPECT_EQ(withRoof.planes.size(), 4u) << "a hip roof of a plane over each outer wall of the top floor";
    {
        const auto planesOn = [&withRoof](int32_t f) {
            const auto found = withRoof.planesOnFloor.find(f);
            return found != withRoof.planesOnFloor.end() ? found->second : 0;
        };
        EXPECT_EQ(planesOn(2), 4) << "the roof stands on the top floor";
        EXPECT_EQ(planesOn(1), 0) << "floor 1, under floor 2, holds a roof plane";
    }
    {
        const double pitch = std::atan(kRoofSlope) * 180.0 / std::numbers::pi;
        for (const SavedPlane& plane : withRoof.planes) {
            EXPECT_NEAR(plane.pitch, pitch, 1e-6);
            // Its baseline runs along a top-floor wall's outer face: half
            // the wall's thickness off its centre line, on the side away
            // from the middle of the house.
            const Location2 middle((minX + maxX) / 2, (minY + maxY) / 2);
            bool alongWall = false;
            for (const SavedFloorWall& wall : withRoof.upperWalls) {
                const double offStart = offWall(wall.start, wall.end, plane.baseStart);
                const double offEnd = offWall(wall.start, wall.end, plane.baseEnd);
                const double offMiddle = offWall(wall.start, wall.end, middle);
                alongWall = alongWall || (std::fabs(offStart - offEnd) < 0.01 &&
                                          std::fabs(std::fabs(offStart) - wall.thickness / 2) < 0.01 &&
                                          offStart * offMiddle < 0);
            }
            EXPECT_TRUE(alongWall) << "a plane's baseline on no top-floor wall's outer face: " << plane.baseStart.x
                                   << "," << plane.baseStart.y << " - " << plane.baseEnd.x << "," << plane.baseEnd.y;
        }
    }

    // 6. Back on floor 1, CAD > Dimension Lines > Manual Dimension dragged
    // from outside the left wall to outside the right wall, through both
    // rooms: its text the house's width between the walls it crosses. The
    // right wall moved out by its middle handle changes the number; Edit >
    // Undo moves it back.
    session.chooseMenu({"alt+t", "r", "d"});
    session.settle();
    const road::Screenshot firstAgain = settledShot();
    session.chooseMenu({"alt+c", "i", "d"});
    session.settle();
    const double dimensionY = minY + (maxY - minY) * 0.25;
    session.drag(map.x(minX - t) - 20, map.y(dimensionY), map.x(maxX + t) + 20, map.y(dimensionY), 12);
    const road::Screenshot dimensioned = settledShot();
    EXPECT_TRUE(dimensioned.savePng(road::artifactFolder() / "whole-house-dimension.png"));
    // The line runs along its row across the house.
    EXPECT_GT(road::differingPixels(firstAgain, dimensioned, map.x(minX) + 4, map.y(dimensionY) - 2, map.x(maxX) - 4,
                                    map.y(dimensionY) + 2),
              static_cast<int>(map.pixels(maxX - minX)) / 3)
        << "no dimension line across the house";
    // The right wall moved out by its middle handle takes the line's end
    // with it: saved, the line is longer by as much as the wall moved.
    // Edit > Undo puts the wall back.
    double movedBy = 0;
    double movedLength = 0;
    {
        road::chooseSelectObjects(session);
        session.settle();
        // The right wall picked away from its window, then dragged by the
        // handle its selection shows beside its middle.
        session.click(map.x(maxX), map.y(minY + (maxY - minY) * 0.75));
        session.settle();
        const int handleX = map.x(maxX + t / 2) + 4;
        const int handleY = map.y((minY + maxY) / 2);
        const int shift = static_cast<int>(std::lround(map.pixels(24.0 * inch)));
        session.waitPastDoubleClick();
        session.press(handleX, handleY);
        session.moveHeld(handleX, handleY, handleX + shift, handleY + 2);
        session.release();
        session.settle();
        session.waitPastDoubleClick();
        session.click(cx, map.y(minY) + 80);
        const road::Screenshot moved = settledShot();
        EXPECT_TRUE(moved.savePng(road::artifactFolder() / "whole-house-dimension-moved.png"));
        const fs::path movedPlan = folder / "moved.plan";
        saveAs(movedPlan);
        const SavedWholeHouse withMovedWall = readWholeHouse(movedPlan);
        ASSERT_EQ(withMovedWall.why, "");
        ASSERT_EQ(withMovedWall.dimensionLengths.size(), 1u) << "the drag left no dimension";
        ASSERT_GT(withMovedWall.walls.size(), size_t(rightWall));
        movedBy = withMovedWall.walls[size_t(rightWall)].start.x - maxX;
        movedLength = withMovedWall.dimensionLengths.front();
        EXPECT_NEAR(movedBy, 24.0 * inch, 4.0 * inch) << "the wall did not move";
        road::menu(session, "e", "u");
        settledShot();
    }
    // CAD > Text > Rich Text, a click in the right room opens the box's
    // dialog; the word typed on its Text page, OK, and Escape ends the tool.
    const std::string word = "Kitchen";
    session.chooseMenu({"alt+c", "t", "t"});
    session.settle();
    session.click(map.x(dividerX + 60 * inch), map.y(minY + (maxY - minY) * 0.7));
    const auto textDialog = session.waitForWindow("^Rich Text Specification$", 10s);
    ASSERT_TRUE(textDialog.has_value()) << "no rich text dialog; shown:" << road::otherWindows(session);
    session.xdotool({"windowactivate", "--sync", *textDialog});
    session.settle(1000ms);
    const road::Screenshot textPage = shot();
    session.typeText(word);
    session.settle(300ms);
    const auto ok = road::findText(textPage, "OK", road::Rect{0, 0, textPage.width, textPage.height}, 0.1);
    ASSERT_TRUE(ok.has_value()) << "the rich text dialog shows no OK";
    session.click(ok->x + ok->width / 2, ok->y + ok->height / 2);
    EXPECT_TRUE(session.waitForName(*textDialog, "", 10s)) << "OK left the rich text dialog open";
    session.settle();
    session.keys({"Escape"});
    const road::Screenshot worded = settledShot();
    EXPECT_TRUE(worded.savePng(road::artifactFolder() / "whole-house-text.png"));
    expectOnlyTheProgramsWindows("when the text was typed");
    // 10 (its first part). File > Save As house.plan.
    const fs::path housePlan = folder / "house.plan";
    saveAs(housePlan);
    const SavedWholeHouse labelled = readWholeHouse(housePlan);
    ASSERT_EQ(labelled.why, "");
    // The line spans the house between its outer walls, marked on the
    // walls it crossed.
    ASSERT_EQ(labelled.dimensionLengths.size(), 1u);
    const double across = labelled.dimensionLengths.front();
    EXPECT_GE(across, maxX - minX - 0.01);
    EXPECT_LE(across, outsideWidth + 0.01);
    EXPECT_EQ(labelled.dimensionMarks.front(), 3u) << "marks on the left, dividing and right walls";
    ASSERT_EQ(labelled.boxTexts.size(), 1u) << "the typed word made no rich text box";
    EXPECT_NE(labelled.boxTexts.front().find(word), std::string::npos) << labelled.boxTexts.front();
    EXPECT_NEAR(movedLength - across, movedBy, 1e-6) << "the line did not follow the moved wall";
    ASSERT_EQ(labelled.walls.size(), drawn.walls.size());
    for (size_t i = 0; i < drawn.walls.size(); ++i) {
        EXPECT_TRUE(labelled.walls[i].start == drawn.walls[i].start && labelled.walls[i].end == drawn.walls[i].end)
            << "Undo did not put wall " << i << " back";
    }

    // 7. 3D > Create Camera View > Full Overview, opened from floor 1: the
    // whole house with its roof.
    road::chooseCreateCameraView(session, "o");
    const std::string overviewName = session.waitForNameHolding(frame, "Full Overview", 20s);
    ASSERT_NE(overviewName.find("house: Orthographic Full Overview"), std::string::npos) << overviewName;
    session.moveOffWindow();
    const auto overview = session.screenshotWhen([](const road::Screenshot& s) {
        const road::Box picture = road::skyBox(s);
        return road::liesInside(road::nonSkyBox(s, picture), picture, 3);
    });
    ASSERT_TRUE(overview.has_value());
    EXPECT_TRUE(overview->savePng(road::artifactFolder() / "whole-house-3d.png"));
    expectOnlyTheProgramsWindows("when the overview opened");
    {
        const road::Box picture = road::skyBox(*overview);
        const road::Box house = road::nonSkyBox(*overview, picture);
        ASSERT_TRUE(road::liesInside(house, picture, 3)) << "the house runs off the window";
        // The roof's colour, bluer than the walls' warm faces, over a good
        // part of the house, and above the walls: its pixels lie higher in
        // the picture, on the whole, than the walls'.
        const auto blueness = [](uint32_t pixel) { return int(pixel & 255) - int(pixel >> 16 & 255); };
        int roofPixels = 0, wallPixels = 0, samples = 0;
        double roofRows = 0, wallRows = 0;
        for (int y = house.top; y <= house.bottom; y += 2) {
            for (int x = house.left; x <= house.right; x += 2) {
                const uint32_t pixel = overview->at(x, y);
                if (road::isSky(pixel)) {
                    continue;
                }
                ++samples;
                if (blueness(pixel) > 10) {
                    ++roofPixels;
                    roofRows += y;
                } else if (blueness(pixel) < 0) {
                    ++wallPixels;
                    wallRows += y;
                }
            }
        }
        EXPECT_GT(roofPixels, samples / 4) << "little of the roof's colour";
        EXPECT_GT(wallPixels, samples / 10) << "little of the walls' faces";
        if (roofPixels > 0 && wallPixels > 0) {
            EXPECT_LT(roofRows / roofPixels, wallRows / wallPixels) << "the roof does not stand above the walls";
        }
        // Nothing under the roof shows through it: no thin line of another
        // colour runs across the roof with the roof's colour just above and
        // just below it (the eaves' fascia has the walls under it, the hips
        // join two of the roof's own shades).
        const auto isRoof = [&](int x, int y) {
            const uint32_t pixel = overview->at(x, y);
            return !road::isSky(pixel) && blueness(pixel) > 10;
        };
        int throughRoof = 0;
        for (int y = house.top + 4; y <= house.bottom - 4; ++y) {
            for (int x = house.left; x <= house.right; ++x) {
                const uint32_t pixel = overview->at(x, y);
                if (road::isSky(pixel) || blueness(pixel) > 10) {
                    continue;
                }
                bool roofAbove = false, roofBelow = false;
                for (int d = 1; d <= 4; ++d) {
                    roofAbove = roofAbove || isRoof(x, y - d);
                    roofBelow = roofBelow || isRoof(x, y + d);
                }
                throughRoof += roofAbove && roofBelow ? 1 : 0;
            }
        }
        EXPECT_LT(throughRoof, 40) << "a line shows through the roof, " << throughRoof << " pixels";
    }
    road::menu(session, "f", "c");
    ASSERT_TRUE(session.waitForName(frame, "Olvaro 9.0 - [house: Floor Plan]", 10s)) << session.windowName(frame);
    session.settle();

    // 8. Tools > Materials List > Calculate From All Floors: rows for the
    // walls, the roof, the door, the two windows and the stair.
    session.chooseMenu({"alt+t", "m", "f"});
    const std::string listed = session.waitForNameHolding(frame, "Material List", 20s);
    ASSERT_NE(listed.find("Material List"), std::string::npos) << listed;
    session.settle();
    expectOnlyTheProgramsWindows("when the materials list opened");
    const fs::path exported = session.folder() / "whole-house.TXT";
    ASSERT_TRUE(road::exportMaterialsList(session, exported)) << "the list was not exported";
    session.settle();
    // The list's last rows, as the window shows them: Ctrl+End takes the
    // grid to its last cell.
    session.keys({"ctrl+End"});
    session.moveOffWindow();
    session.settle();
    const road::Screenshot listEnd = shot();
    EXPECT_TRUE(listEnd.savePng(road::artifactFolder() / "whole-house-materials-end.png"));
    {
        const std::string list = testing_support::readFile(exported);
        std::error_code ignored;
        fs::copy_file(exported, road::artifactFolder() / "whole-house-materials.TXT",
                      fs::copy_options::overwrite_existing, ignored);
        std::istringstream lines(list);
        std::string line;
        // The walls of each floor, one row each; the wall areas the door and
        // the two windows take, a row for each wall they stand in; the
        // roofing's area.
        std::set<std::string> wallFloors;
        int doorAreas = 0, windowAreas = 0, stairDoorways = 0;
        double roofing = 0;
        while (std::getline(lines, line)) {
            const std::vector<std::string> fields = road::tabFields(line);
            if (fields.size() < 5) {
                continue;
            }
            if (fields[2].find("high Wall") != std::string::npos) {
                wallFloors.insert(fields[1]);
            }
            doorAreas += fields[3].rfind("Door Area", 0) == 0 && fields[1] == "1" ? 1 : 0;
            stairDoorways += fields[3].rfind("Door Area", 0) == 0 && fields[1] == "2" ? 1 : 0;
            windowAreas += fields[3].rfind("Window Area", 0) == 0 ? 1 : 0;
            if (fields[3] == "Roofing") {
                roofing += std::stod(fields[4]);
            }
        }
        // The walls of both floors, and the attic's short walls under the
        // roof where the roof build made them.
        EXPECT_TRUE(wallFloors.count("1") == 1 && wallFloors.count("2") == 1) << list;
        wallFloors.erase("3");
        EXPECT_EQ(wallFloors, (std::set<std::string>{"1", "2"})) << list;
        EXPECT_EQ(doorAreas, 1) << list;
        // The stair's top leads out of the stairwell through a doorway that
        // Auto Stairwell fitted in its wall.
        EXPECT_EQ(stairDoorways, 1) << list;
        EXPECT_EQ(windowAreas, 2) << list;
        EXPECT_GT(roofing, 0.0) << list;

        // The rows of the door, the windows and the stair, each worked out
        // from the house as drawn and the program's defaults.
        const std::vector<ListedRow> rows = listedRows(list);
        const bool metric = labelled.metric;
        const double nominal = metric ? 2.5 : 1.0;
        // The list shows lengths in metres to the hundredth, rounded up, or
        // in whole feet, and areas in square metres or feet.
        const double perShown = metric ? 100.0 : 12.0;
        const double shownStep = metric ? 0.01 : 1.0;
        // A size is written to the millimetre, or to a fraction of an inch
        // no coarser than an eighth.
        const double sizeStep = metric ? 0.05 : 1.0 / 16.0 + 1e-9;
        const auto sizeIs = [&](const ListedRow& row, const std::vector<double>& expected) {
            const std::vector<double> lengths = sizeLengths(row.size, metric);
            if (lengths.size() != expected.size()) {
                return false;
            }
            for (size_t i = 0; i < lengths.size(); ++i) {
                if (std::fabs(lengths[i] - expected[i]) > sizeStep) {
                    return false;
                }
            }
            return true;
        };
        const auto rowsOf = [&](const std::string& category, const std::string& floor) {
            std::vector<ListedRow> found;
            for (const ListedRow& row : rows) {
                if (categoryOf(row) == category && row.floor == floor) {
                    found.push_back(row);
                }
            }
            return found;
        };
        const auto countOf = [&](const std::string& category, const std::string& floor, const std::string& what) {
            double count = 0;
            for (const ListedRow& row : rowsOf(category, floor)) {
                count += row.description == what ? row.count : 0;
            }
            return count;
        };
        ASSERT_EQ(labelled.openings.size(), 3u);
        const SavedOpening* entry = nullptr;
        std::vector<const SavedOpening*> windows;
        for (const SavedOpening& o : labelled.openings) {
            if (o.kind == 10) {
                windows.push_back(&o);
            } else {
                entry = &o;
            }
        }
        ASSERT_NE(entry, nullptr);
        ASSERT_EQ(windows.size(), 2u);
        const double doorWidth = metric ? kMetricDoorWidth : kDoorWidth;
        const double windowWidth = metric ? kMetricWindowWidth : kWindowWidth;
        {
            // The hinged door of floor 1: one, its width by its height.
            SCOPED_TRACE("the door's row");
            const std::vector<ListedRow> doors = rowsOf("D", "1");
            ASSERT_EQ(doors.size(), 1u) << list;
            EXPECT_EQ(doors.front().count, 1) << list;
            EXPECT_TRUE(sizeIs(doors.front(), {doorWidth, entry->height}))
                << doors.front().size << ", not " << doorWidth << " by " << entry->height;
            // The doorway Auto Stairwell fitted on floor 2.
            ASSERT_EQ(labelled.upperDoorways.size(), 1u);
            const SavedOpening& doorway = labelled.upperDoorways.front();
            const std::vector<ListedRow> upper = rowsOf("D", "2");
            ASSERT_EQ(upper.size(), 1u) << list;
            EXPECT_EQ(upper.front().count, 1) << list;
            EXPECT_TRUE(sizeIs(upper.front(), {doorway.width, doorway.height})) << upper.front().size;
        }
        {
            // The two windows, alike: one row of two.
            SCOPED_TRACE("the windows' row");
            const std::vector<ListedRow> units = rowsOf("W", "1");
            ASSERT_EQ(units.size(), 1u) << list;
            EXPECT_EQ(units.front().count, 2) << list;
            EXPECT_NEAR(windows[0]->height, windows[1]->height, 1e-9);
            EXPECT_TRUE(sizeIs(units.front(), {windowWidth, windows[0]->height}))
                << units.front().size << ", not " << windowWidth << " by " << windows[0]->height;
        }
        {
            // The casings round them, in metres or feet: outside, a window's
            // runs up its jambs and over its head (its sill takes the
            // bottom's place) with the mitres of its four corners, eight
            // casing widths; a door's up its jambs and over its head, with
            // four casing widths. Inside the same, and the door's brick
            // mould as long as its casing.
            SCOPED_TRACE("the casings");
            const double casing = kCasingWidth * nominal;
            const double windowCasing = windowWidth + 2 * windows[0]->height + 8 * casing;
            const double doorCasing = doorWidth + 2 * entry->height + 4 * casing;
            EXPECT_NEAR(countOf("EX", "1", "Window casing"), 2 * windowCasing / perShown, shownStep) << list;
            EXPECT_NEAR(countOf("EX", "1", "Door casing"), doorCasing / perShown, shownStep) << list;
            EXPECT_NEAR(countOf("EX", "1", "Door brick mould"), doorCasing / perShown, shownStep) << list;
            EXPECT_NEAR(countOf("T", "1", "Interior casing"), (2 * windowCasing + doorCasing) / perShown, shownStep)
                << list;
        }
        {
            // The stair's treads and risers, one of each below every riser
            // but the last, onto floor 2: each tread as long as the stair is
            // wide and a nosing past each open end, as deep as its run and
            // a nosing; each riser as long, and as high as the stair's
            // risers are; two stringers.
            SCOPED_TRACE("the stair's rows");
            ASSERT_EQ(labelled.stairs.size(), 1u);
            const SavedStair& stair = labelled.stairs.front();
            const double walk = stair.start.distanceTo(stair.end);
            const FittedStair fitted =
                fitStraightStair(walk / inch, (labelled.secondFloor - labelled.firstFloor) / inch);
            const int treads = fitted.risers - 1;
            const double nosing = kNosing * nominal;
            const double length = stair.width + 2 * nosing;
            const double riser = fitted.riserHeight * inch;
            std::optional<ListedRow> tread, rise, stringers;
            for (const ListedRow& row : rowsOf("T", "1")) {
                tread = row.description == "Stair tread" ? std::optional(row) : tread;
                rise = row.description == "Stair riser" ? std::optional(row) : rise;
                stringers = row.description == "Stair stringers" ? std::optional(row) : stringers;
            }
            ASSERT_TRUE(tread && rise && stringers) << list;
            EXPECT_EQ(tread->count, treads);
            EXPECT_TRUE(sizeIs(*tread, {length, walk / treads + nosing, kTreadThickness * nominal}))
                << tread->size << ", not " << length << " x " << walk / treads + nosing;
            EXPECT_EQ(rise->count, treads);
            EXPECT_TRUE(sizeIs(*rise, {length, riser})) << rise->size << ", not " << length << " x " << riser;
            EXPECT_EQ(stringers->count, 2);
            EXPECT_EQ(stringers->size, std::to_string(treads) + " treads");
        }
        {
            // On the screen, the rows of the windows, the doors and the stair
            // show their descriptions beside their sizes, as the list was
            // exported (the materials list draws its cells in its own font,
            // Arial, which the desktop has as Liberation Sans, at 12 pixels).
            SCOPED_TRACE("the rows on the screen");
            const std::string cellFont = "Liberation Sans 12px";
            const road::Rect grid{0, 100, listEnd.width, listEnd.height - 60};
            const auto shownBeside = [&](const std::string& size, const std::string& description) {
                const auto sized = road::findTextInFont(listEnd, size, cellFont, grid);
                if (!sized) {
                    return false;
                }
                const road::Rect band{sized->x + sized->width, sized->y - 3, listEnd.width,
                                      sized->y + sized->height + 3};
                return road::findTextInFont(listEnd, description, cellFont, band).has_value();
            };
            int checked = 0;
            for (const std::string category : {"W", "D", "T"}) {
                for (const std::string floor : {"1", "2"}) {
                    for (const ListedRow& row : rowsOf(category, floor)) {
                        const bool stairRow = row.description == "Stair riser" || row.description == "Stair stringers";
                        if (category != "T" || stairRow) {
                            EXPECT_TRUE(shownBeside(row.size, row.description))
                                << row.id << " " << row.size << " " << row.description << " is not shown";
                            ++checked;
                        }
                    }
                }
            }
            EXPECT_EQ(checked, 5) << "the windows, two doors, the risers and the stringers";
            // The treads' size runs past its cell; the row is shown by name.
            EXPECT_TRUE(road::findTextInFont(listEnd, "Stair tread", cellFont, grid).has_value());
        }
        {
            // The roofing: the hip roof over the house and its overhang all
            // round, sloped at the roof's pitch.
            SCOPED_TRACE("the roofing");
            const double overhang = kRoofOverhang * nominal;
            const double plan = (outsideWidth + 2 * overhang) * (outsideDepth + 2 * overhang);
            const double sloped = plan * std::sqrt(1 + kRoofSlope * kRoofSlope) / (perShown * perShown);
            EXPECT_NEAR(roofing, sloped, sloped * 0.01) << list;
        }
    }
    road::menu(session, "f", "c");
    ASSERT_TRUE(session.waitForName(frame, "Olvaro 9.0 - [house: Floor Plan]", 10s)) << session.windowName(frame);
    session.settle();

    // 9. File > Print > Print..., through the print choices and the system's
    // print dialog to its file printer: one page, whose picture holds the
    // plan's dark lines (the walls' outlines, the door's swing, the
    // dimension) in the proportions the plan window shows them.
    {
        const road::Screenshot planShown = settledShot();
        const road::Box canvas = road::planCanvas(planShown);
        road::Box dark{canvas.right, canvas.bottom, canvas.left, canvas.top};
        for (int y = canvas.top; y < canvas.bottom - 20; ++y) {
            for (int x = canvas.left; x < canvas.right - 30; ++x) {
                const uint32_t pixel = planShown.at(x, y);
                if ((pixel >> 16 & 255) < 128 && (pixel >> 8 & 255) < 128 && (pixel & 255) < 128) {
                    dark.left = std::min(dark.left, x);
                    dark.right = std::max(dark.right, x);
                    dark.top = std::min(dark.top, y);
                    dark.bottom = std::max(dark.bottom, y);
                }
            }
        }
        ASSERT_GT(dark.right - dark.left, 100) << "the plan shows no lines";
        const auto printDialog = road::printThroughChoices(session);
        ASSERT_TRUE(printDialog.has_value()) << "no print dialog after the print choices";
        const std::vector<fs::path> printed = road::printToFile(session, *printDialog);
        ASSERT_EQ(printed.size(), 1u) << "one printed file";
        session.settle(2000ms);
        const std::string pdf = road::readAll(printed[0]);
        fs::copy_file(printed[0], road::artifactFolder() / "whole-house-print.pdf",
                      fs::copy_options::overwrite_existing);
        EXPECT_EQ(pdf.rfind("%PDF", 0), 0u);
        EXPECT_EQ(road::occurrencesInPdf(pdf, "/Type /Page\n") + road::occurrencesInPdf(pdf, "/Type /Page "), 1u)
            << "one page";
        const road::PdfPicture picture = road::firstPicture(pdf);
        ASSERT_GT(picture.dark, 100) << "the page holds no drawing";
        const double shownWidth = dark.right - dark.left + 1;
        const double shownHeight = dark.bottom - dark.top + 1;
        const double printedShape = double(picture.right - picture.left + 1) / (picture.bottom - picture.top + 1);
        const double shownShape = shownWidth / shownHeight;
        // Within a pixel of the screen at either edge.
        EXPECT_NEAR(printedShape, shownShape, shownShape * (2.0 / shownWidth + 2.0 / shownHeight))
            << "printed " << picture.right - picture.left + 1 << " x " << picture.bottom - picture.top + 1
            << ", shown " << shownWidth << " x " << shownHeight;
        expectOnlyTheProgramsWindows("after printing");
    }

    // 10. File > Close, File > Open Plan... of house.plan: all of it comes
    // back, as the plan saved again shows.
    road::menu(session, "f", "c");
    ASSERT_TRUE(session.waitForName(frame, "Olvaro 9.0", 10s)) << session.windowName(frame);
    session.settle();
    ASSERT_TRUE(road::openPlan(session, frame, housePlan)) << session.windowName(frame);
    session.settle();
    expectOnlyTheProgramsWindows("when the house was opened");
    const fs::path againPlan = folder / "again.plan";
    saveAs(againPlan);
    {
        // Opened and saved unchanged, the house writes the bytes it was read
        // from (but for the new plan's display options, which the first
        // reading brings up to date).
        const std::string before = testing_support::withReadBackOptions(testing_support::readFile(housePlan));
        EXPECT_EQ(testing_support::firstDifference(before, testing_support::readFile(againPlan)), "");
    }
    const SavedWholeHouse saved = readWholeHouse(housePlan);
    const SavedWholeHouse reopened = readWholeHouse(againPlan);
    ASSERT_EQ(saved.why, "");
    ASSERT_EQ(reopened.why, "");
    EXPECT_EQ(reopened.walls.size(), saved.walls.size());
    EXPECT_EQ(reopened.upperWalls.size(), saved.upperWalls.size());
    EXPECT_EQ(reopened.rooms, saved.rooms);
    EXPECT_EQ(reopened.openings.size(), 3u);
    EXPECT_EQ(reopened.stairs.size(), 1u);
    EXPECT_EQ(reopened.floors, saved.floors);
    EXPECT_EQ(reopened.planes.size(), withRoof.planes.size());
    EXPECT_EQ(reopened.dimensionLengths, saved.dimensionLengths);
    EXPECT_EQ(reopened.texts, saved.texts);
    EXPECT_EQ(reopened.boxTexts, saved.boxTexts);
    // File > Exit asks nothing of a saved plan.
    const auto status = road::exitWithFileMenu(session, frame);
    ASSERT_TRUE(status.has_value()) << "the program did not end after File > Exit";
    EXPECT_EQ(*status, 0);
    // Nowhere on the road did the toolkit warn or fail a check.
    const std::vector<std::string> warned = road::toolkitWarnings(session);
    EXPECT_TRUE(warned.empty()) << warned.size() << " toolkit warnings on the road:" << road::joinedLines(warned);
}
