// A design of an older release, one record file per floor, opened in the
// real program through File > Open: a first floor file without a floor is
// refused with a message and opens no window; the whole design opens as a
// plan window showing its lines; a floor whose records hold an outlet, a
// switch and a light fixture shows them without a message, and saved as a
// plan keeps them; a design of the oldest layout opens with its walls, the
// door and the bay window in one of them, its room's label and its
// dimension line, and the second floor's CAD detail on the first floor.
#include <algorithm>
#include <array>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cad/cadBlock.h"
#include "cad/cadDetail.h"
#include "common/CadBlockBytes.h"
#include "common/CadDetailBytes.h"
#include "common/LegacyFloorFiles.h"
#include "common/OldElectricalBytes.h"
#include "common/OldRoomRecordBytes.h"
#include "common/OldWallFloorFile.h"
#include "common/TestSupport.h"
#include "dimensions/dimenLine.h"
#include "document/Document.h"
#include "document/SparsePtrArray.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "electrical/Electrical.h"
#include "openings/bayWindow.h"
#include "openings/door.h"
#include "road/PlanSteps.h"
#include "road/RoadPixels.h"
#include "road/RoadSession.h"
#include "road/SavedPlans.h"
#include "rooms/room.h"
#include "text/textObj.h"
#include "wall/Wall.h"
#include "wall/WallVertex.h"

using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

// The plan window's canvas: below the menus and the tab, above the status
// bar, left of the vertical scroll bar.
road::Box canvasOf(const road::Screenshot& shot) { return {10, 100, shot.width - 20, shot.height - 60}; }

// File > Open Plan..., the path typed into the chooser's location field.
void openThroughTheMenu(road::RoadSession& session, const std::string& path)
{
    session.keys({"alt+f"});
    session.settle(1000ms);
    session.keys({"o"});
    const auto dialog = session.waitForWindow("^Open Plan File$", 15s);
    ASSERT_TRUE(dialog.has_value()) << "no file dialog";
    session.xdotool({"windowactivate", "--sync", *dialog});
    session.settle(1000ms);
    session.keys({"ctrl+l"});
    session.settle(500ms);
    session.typeText(path);
    session.settle(500ms);
    session.keys({"Return"});
}

// The program's message log; empty before it logs anything.
std::string messageLogOf(road::RoadSession& session)
{
    std::string logged;
    for (const auto& entry : fs::recursive_directory_iterator(session.folder())) {
        if (entry.path().filename() == "Message Log.txt") {
            logged = testing_support::readFile(entry.path());
        }
    }
    return logged;
}

// When a design did not open: the screen kept under the name, the windows
// shown and the program's message log.
std::string whatIsShown(road::RoadSession& session, const std::string& png)
{
    if (const auto seen = session.screenshotWithMenus()) {
        seen->savePng(road::artifactFolder() / png);
    }
    std::string names;
    for (const std::string& name : session.visibleWindowNames()) {
        names += "[" + name + "] ";
    }
    return "windows: " + names + "\n" + messageLogOf(session);
}

// The floor file of a design of 388 (a released version before the floor's
// picture followed its records): an empty floor, then its electrical
// records: an outlet, a switch and a light fixture 100 apart on the x axis,
// the switch's chain leading to the light.
std::vector<uint8_t> floorWithElectricalItems()
{
    constexpr int16_t version = 388;
    testing_support::ByteBuilder file;
    file.append(testing_support::legacyFloorRecord(version, testing_support::emptyLegacyFloorBody(version)));
    struct Item {
        int16_t kind;
        double x;
        bool chainStart;
    };
    int32_t number = 0;
    for (const Item item : {Item{1, -100.0, true}, Item{5, 0.0, true}, Item{10, 100.0, false}}) {
        testing_support::OldElectricalFields fields;
        fields.kind = item.kind;
        fields.x = item.x;
        fields.y = 0.0;
        fields.number = ++number;
        fields.chainStart = item.chainStart;
        fields.linkConverted = false;
        testing_support::addLegacyRecord(file, 21,
                                         testing_support::oldElectricalItem(version, 0, 0, 0, {}, fields).get());
    }
    return file.get();
}

} // namespace

TEST(LegacyPlanRoad, AnOldDesignOpensFromFileOpenAndADamagedOneIsRefused)
{
    road::RoadSession session("road-legacy");
    ASSERT_TRUE(session.ready()) << session.failure();
    const fs::path folder = session.folder() / "plans";
    fs::create_directories(folder);
    // A rectangle of four lines and its diagonal on the first floor, one line
    // on the second.
    const testing_support::LegacyDesign design{folder / "house"};
    design.writeFloor(1, {{-200.0, -150.0, 200.0, -150.0},
                          {200.0, -150.0, 200.0, 150.0},
                          {200.0, 150.0, -200.0, 150.0},
                          {-200.0, 150.0, -200.0, -150.0},
                          {-200.0, -150.0, 200.0, 150.0}});
    design.writeFloor(2, {{-200.0, 0.0, 200.0, 0.0}});
    // A first floor file whose first record holds no floor.
    const testing_support::LegacyDesign broken{folder / "broken"};
    testing_support::ByteBuilder other;
    testing_support::addLegacyRecord(other, 31, {1, 2, 3, 4});
    broken.writeBytes(1, other.get());
    const std::string brokenBytes = testing_support::readFile(broken.floorPath(1));

    ASSERT_TRUE(session.startProgram());
    const auto frame = session.waitForWindow("^Olvaro 9\\.0", 30s);
    ASSERT_TRUE(frame.has_value()) << "the main frame did not show";
    session.settle();
    session.xdotool({"windowactivate", "--sync", *frame});

    // The damaged design: the user is told, and no window opens.
    openThroughTheMenu(session, broken.floorPath(1).string());
    const auto told = session.waitForWindow("^Error$", 20s);
    if (!told.has_value()) {
        if (const auto seen = session.screenshotWithMenus()) {
            seen->savePng(road::artifactFolder() / "legacy-no-message.png");
        }
        std::string names;
        for (const std::string& name : session.visibleWindowNames()) {
            names += "[" + name + "] ";
        }
        FAIL() << "no message about the damaged file; windows: " << names;
    }
    session.settle(1000ms);
    const auto message = session.screenshotWithMenus();
    ASSERT_TRUE(message.has_value());
    EXPECT_TRUE(message->savePng(road::artifactFolder() / "legacy-refused.png"));
    session.xdotool({"windowactivate", "--sync", *told});
    session.keys({"Return"});
    session.settle();
    EXPECT_EQ(session.windowName(*frame), "Olvaro 9.0");
    for (const std::string& name : session.visibleWindowNames()) {
        EXPECT_NE(name, "Error") << "the message stayed";
    }
    EXPECT_EQ(testing_support::readFile(broken.floorPath(1)), brokenBytes);

    // A design whose floor holds nothing opens as a plan window named after
    // it; its empty canvas is kept and the window closed.
    const testing_support::LegacyDesign empty{folder / "empty"};
    empty.writeFloor(1, {});
    openThroughTheMenu(session, empty.floorPath(1).string());
    ASSERT_TRUE(session.waitForName(*frame, "Olvaro 9.0 - [empty: Floor Plan]", 20s)) << session.windowName(*frame);
    session.moveOffWindow();
    session.settle();
    // The window's name comes before its plan window is painted: a busy
    // machine shows the frame's bare background for a while, which is no
    // empty canvas to compare with.
    auto paperShown = [](const road::Screenshot& shot) {
        const road::Box canvas = canvasOf(shot);
        return shot.at((canvas.left + canvas.right) / 2, (canvas.top + canvas.bottom) / 2) == 0xFFFFFFu;
    };
    const auto blank = session.screenshotWhen(paperShown, std::chrono::milliseconds(15000));
    ASSERT_TRUE(blank.has_value()) << "the empty design's canvas was not painted";
    session.keys({"alt+f"});
    session.settle(1000ms);
    session.keys({"c"});
    ASSERT_TRUE(session.waitForName(*frame, "Olvaro 9.0", 10s)) << session.windowName(*frame);
    session.settle();

    // The design with lines: the same window, and its lines on the canvas.
    openThroughTheMenu(session, design.floorPath(1).string());
    if (!session.waitForName(*frame, "Olvaro 9.0 - [house: Floor Plan]", 20s)) {
        FAIL() << "the design did not open; " << whatIsShown(session, "legacy-not-opened.png");
    }
    session.moveOffWindow();
    session.settle();
    // The lines on the canvas (a busy machine paints late).
    auto linesShown = [&blank](const road::Screenshot& shot) {
        return road::differingPixels(*blank, shot, canvasOf(shot)) > 2000;
    };
    const auto shown = session.screenshotWhen(linesShown, std::chrono::milliseconds(15000));
    ASSERT_TRUE(shown.has_value());
    EXPECT_TRUE(blank->savePng(road::artifactFolder() / "legacy-empty.png"));
    EXPECT_TRUE(shown->savePng(road::artifactFolder() / "legacy-opened.png"));
    const road::Box canvas = canvasOf(*shown);
    const int changed = road::differingPixels(*blank, *shown, canvas);
    EXPECT_GT(changed, 2000) << "the lines of the old design are not drawn";
    // Lines, not a canvas painted over.
    EXPECT_LT(changed, (canvas.right - canvas.left) * (canvas.bottom - canvas.top) / 10);

    // The design whose floor holds electrical records: the three items are
    // drawn where the empty canvas was blank, and the plan saved from it
    // holds them at their places.
    session.keys({"alt+f"});
    session.settle(1000ms);
    session.keys({"c"});
    ASSERT_TRUE(session.waitForName(*frame, "Olvaro 9.0", 10s)) << session.windowName(*frame);
    session.settle();
    const testing_support::LegacyDesign wired{folder / "wired"};
    wired.writeBytes(1, floorWithElectricalItems());
    openThroughTheMenu(session, wired.floorPath(1).string());
    // Its floor file brings no room defaults: the floor takes a new floor's,
    // and the upper floor the opening adds copies them without a message.
    const std::vector<std::string> answered = road::answerMessages(session, 3000ms);
    EXPECT_TRUE(answered.empty()) << "the opening showed a message; " << whatIsShown(session, "legacy-electrical-told.png");
    EXPECT_EQ(messageLogOf(session).find("Assertion failed"), std::string::npos) << messageLogOf(session);
    if (!session.waitForName(*frame, "Olvaro 9.0 - [wired: Floor Plan]", 20s)) {
        FAIL() << "the design with electrical items did not open; "
               << whatIsShown(session, "legacy-electrical-not-opened.png");
    }
    session.moveOffWindow();
    session.settle();
    // The items draw in the electrical layer's red, which nothing else on
    // the floor shows.
    auto redPixels = [](const road::Screenshot& shot) {
        const road::Box canvas = canvasOf(shot);
        int red = 0;
        for (int y = canvas.top; y < canvas.bottom; ++y) {
            for (int x = canvas.left; x < canvas.right; ++x) {
                const uint32_t pixel = shot.at(x, y);
                red += ((pixel >> 16) & 0xFF) >= 180 && ((pixel >> 8) & 0xFF) <= 90 && (pixel & 0xFF) <= 90 ? 1 : 0;
            }
        }
        return red;
    };
    const auto items = session.screenshotWhen([&](const road::Screenshot& shot) { return redPixels(shot) > 150; },
                                              std::chrono::milliseconds(15000));
    if (const auto seen = session.screenshotWithMenus()) {
        EXPECT_TRUE(seen->savePng(road::artifactFolder() / "legacy-electrical.png"));
    }
    ASSERT_TRUE(items.has_value());
    EXPECT_GT(redPixels(*items), 150) << "the electrical items are not drawn";
    EXPECT_EQ(redPixels(*blank), 0);
    // Three small symbols, not a canvas painted over.
    const road::Box itemsCanvas = canvasOf(*items);
    EXPECT_LT(redPixels(*items), (itemsCanvas.right - itemsCanvas.left) * (itemsCanvas.bottom - itemsCanvas.top) / 100);

    const fs::path saved = folder / "wired-saved.plan";
    ASSERT_TRUE(road::saveAs(session, *frame, saved)) << session.windowName(*frame);
    std::vector<double> places;
    std::vector<int32_t> wiredTo;
    EXPECT_EQ(road::visitSavedFirstFloor(saved,
                                         [&](plan& floor) {
                                             for (const Electrical* item : floor.getElectricals()) {
                                                 places.push_back(item->getStoredPosition().x);
                                                 std::vector<Electrical*> others;
                                                 item->collectWiredItems(others);
                                                 wiredTo.push_back(int32_t(others.size()));
                                             }
                                         }),
              "");
    std::vector<double> sorted = places;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<double>{-100.0, 0.0, 100.0})) << "the saved plan lost the old items";
    EXPECT_EQ(std::count(wiredTo.begin(), wiredTo.end(), 1), 2) << "the switch and the light are not wired";

    // A design of the oldest layout, its floor four walls round a room, the
    // room's record with its label, and a dimension line over the top wall:
    // the walls, the label and the line are drawn, and the plan saved from
    // the window holds the walls joined at their corners, the room they
    // close with its type and name, and the line.
    session.keys({"alt+f"});
    session.settle(1000ms);
    session.keys({"c"});
    ASSERT_TRUE(session.waitForName(*frame, "Olvaro 9.0", 10s)) << session.windowName(*frame);
    session.settle();
    const std::array<Location2, 4> corners = {Location2(-200, -150), Location2(200, -150), Location2(200, 150),
                                              Location2(-200, 150)};
    const testing_support::LegacyDesign walled{folder / "walled"};
    // A door after the last wall stands in it, 60 in along it, and a bay
    // window after the door 200 in along it.
    constexpr int16_t kDoorRecord = 9;
    constexpr int16_t kBayRecord = 11;
    // A CAD block of the document, which keeps the number it was stored with.
    constexpr int16_t kCadBlockRecord = 97;
    // The room's label stands in its lower half, clear of the middle row
    // and of the door; the dimension line 30 in above the top wall.
    constexpr uint8_t kBedroom = 16;
    const Location2 labelAt(-60, 80);
    walled.writeBytes(
        1, old_wall_record::floorFileWithWalls(
               corners, old_wall_record::wallsRound(corners),
               {{kDoorRecord, old_wall_record::openingRecord<door>(60.0, 32.0)},
                {kBayRecord, old_wall_record::openingRecord<bayWindow>(200.0, 40.0)},
                {old_room_record::kRoomRecordType, old_room_record::roomRecord(kBedroom, labelAt, 0, true)},
                {old_room_record::kRoomTypeRecordType, old_room_record::roomTypeRecord(1500)},
                {old_room_record::kTextRecordType, old_room_record::textRecord("Den", labelAt)},
                {old_room_record::kDimensionRecordType,
                 old_room_record::dimensionRecord({-200, -180}, 1, 0, 400, {{0, 0, 0}, {400, 0, 1}})},
                {kCadBlockRecord, block_bytes::numberedBlockBytes(old_wall_record::kRecordFileVersion, "Porch", 3)}}));
    // An ordinary CAD detail stored with the second floor belongs to the
    // first, which it moves to, the user told.
    constexpr int16_t kCadDetailRecord = 79;
    walled.writeBytes(2, old_wall_record::floorFileWithWalls(
                             corners, old_wall_record::wallsRound(corners),
                             {{kCadDetailRecord, detail_bytes::detailRecord(0, cadDetail::kOrdinaryKind, "Stairs")}}));
    ASSERT_TRUE(road::openPlan(session, *frame, walled.floorPath(1))) << session.windowName(*frame);
    const std::vector<std::string> answeredWalls = road::answerMessages(session, 3000ms);
    EXPECT_EQ(std::count(answeredWalls.begin(), answeredWalls.end(), "Error"), 0) << "the walls were read as damage";
    session.moveOffWindow();
    session.settle();
    const auto walls = session.screenshotWhen(linesShown, std::chrono::milliseconds(15000));
    ASSERT_TRUE(walls.has_value()) << "the old design's walls are not drawn";
    EXPECT_TRUE(walls->savePng(road::artifactFolder() / "legacy-walls.png"));
    // Across the middle of the room a wall shows both its faces: four dark
    // runs, where the lines of a rectangle make two.
    const auto isDark = [](uint32_t pixel) {
        return ((pixel >> 16) & 0xFF) + ((pixel >> 8) & 0xFF) + (pixel & 0xFF) < 384;
    };
    // The dark runs along a row or a column, each as its first and last
    // place.
    const auto darkRuns = [&](int from, int to, const auto& at) {
        std::vector<std::pair<int, int>> runs;
        bool inDark = false;
        for (int i = from; i <= to; ++i) {
            const bool dark = isDark(at(i));
            if (dark && !inDark) {
                runs.emplace_back(i, i);
            } else if (dark) {
                runs.back().second = i;
            }
            inDark = dark;
        }
        return runs;
    };
    const road::Box area = canvasOf(*walls);
    const int middleRow = (area.top + area.bottom) / 2;
    const auto across = darkRuns(area.left, area.right, [&](int x) { return walls->at(x, middleRow); });
    ASSERT_EQ(across.size(), 4u) << "the two faces of the room's left and right walls";
    // The walls' outer faces, 3 in outside the corners, place the plan on
    // the screen.
    const double perInch = double(across.back().second - across.front().first) / 406.0;
    const auto screenX = [&](double x) { return int(across.front().first + (x + 203.0) * perInch); };
    // Down a column near the right wall: the walls' four faces and the
    // dimension line outside them, 27 in beyond the top wall's outer face.
    const int column = screenX(150.0);
    const auto down = darkRuns(area.top, area.bottom, [&](int y) { return walls->at(column, y); });
    ASSERT_EQ(down.size(), 5u) << "the dimension line beside the walls' four faces";
    // The line is the run standing apart: first or last, as the view turns
    // the plan's y axis.
    const bool lineLast = down[4].first - down[3].second > down[1].first - down[0].second;
    const int lineGap = lineLast ? down[4].first - down[3].first : down[1].first - down[0].first;
    EXPECT_NEAR(lineGap, 27.0 * perInch, 3.0) << "the dimension line 30 in beyond the top wall's line";
    // Plan y on the screen from the faces: the line beyond the top wall
    // stands at the screen's end where the plan's y is smallest.
    const int firstFace = lineLast ? down[0].first : down[1].first;
    const auto screenY = [&](double y) {
        return lineLast ? int(firstFace + (153.0 - y) * perInch) : int(firstFace + (y + 153.0) * perInch);
    };
    // The room's label, where nothing else is drawn (between the middle row
    // and the wall beyond the label, right of the door): its words and,
    // under them, the room's area that a room's label adds; a text of no
    // room would be one line.
    int labelPixels = 0;
    int labelLines = 0;
    bool inLine = false;
    const int fromY = std::min(screenY(20.0), screenY(140.0));
    const int toY = std::max(screenY(20.0), screenY(140.0));
    for (int y = fromY; y < toY; ++y) {
        int dark = 0;
        for (int x = screenX(-150.0); x < screenX(190.0); ++x) {
            dark += isDark(walls->at(x, y)) ? 1 : 0;
        }
        labelPixels += dark;
        labelLines += dark > 0 && !inLine ? 1 : 0;
        inLine = dark > 0;
    }
    EXPECT_GT(labelPixels, 20) << "the room's label is not drawn";
    EXPECT_EQ(labelLines, 2) << "the label's words and the room's area under them";
    EXPECT_LT(labelPixels, int(40.0 * 40.0 * perInch * perInch)) << "a small word, not a filled area";
    const fs::path savedWalls = folder / "walled-saved.plan";
    ASSERT_TRUE(road::saveAs(session, *frame, savedWalls)) << session.windowName(*frame);
    int wallCount = 0;
    int joined = 0;
    std::vector<double> doorsOfLastWall;
    std::vector<double> baysOfLastWall;
    int bayWindows = 0;
    int roomsInside = 0;
    std::vector<std::string> roomNames;
    std::vector<int32_t> roomTypes;
    std::vector<size_t> dimensionMarks;
    std::vector<std::string> blockNames;
    std::vector<std::string> firstFloorDetails;
    int upperFloorDetails = -1;
    const std::string why = road::visitSavedPlan(savedWalls, [&](Document& document, plan& floor) {
        for (int32_t i = 0; i < floor.getCadDetails().size(); ++i) {
            if (const cadDetail* detail = floor.getCadDetails().getAt(i)) {
                firstFloorDetails.push_back(detail->getTypeName());
            }
        }
        if (plan* upper = document.getFloorPlan(2)) {
            upperFloorDetails = 0;
            for (int32_t i = 0; i < upper->getCadDetails().size(); ++i) {
                upperFloorDetails += upper->getCadDetails().getAt(i) != nullptr ? 1 : 0;
            }
        }
        SparsePtrArray<cadBlock*>& blocks = document.getGenInfo()->getCadBlocks();
        for (int32_t i = 0; i < blocks.size(); ++i) {
            blockNames.push_back(blocks.getAt(i) != nullptr ? blocks.getAt(i)->getName() : "");
        }
        for (int32_t i = 0; i < floor.getWalls().size(); ++i) {
            const Wall* wall = floor.getWalls().getAt(i);
            if (wall == nullptr) {
                continue;
            }
            ++wallCount;
            for (const WallVertexPtr& vertex : wall->getVertices()) {
                joined += vertex->getWalls().size() == 2 ? 1 : 0;
            }
            for (const lobject* held : wall->getOpeningList()) {
                const auto* hinged = dynamic_cast<const door*>(held);
                if (hinged != nullptr && wall->getEndPoint(0) == corners[3]) {
                    doorsOfLastWall.push_back(hinged->getPositionAlong());
                }
                const auto* bay = dynamic_cast<const bayWindow*>(held);
                if (bay != nullptr && wall->getEndPoint(0) == corners[3]) {
                    baysOfLastWall.push_back(bay->getPositionAlong());
                    for (int element = 0; element < bayWindow::kElementCount; ++element) {
                        bayWindows += bay->getElement(element) != nullptr ? 1 : 0;
                    }
                }
            }
        }
        for (int32_t i = 0; i < floor.getRooms().size(); ++i) {
            const room* found = floor.getRooms().getAt(i);
            if (found != nullptr && found->getInteriorArea() > 0.0) {
                ++roomsInside;
                roomNames.push_back(found->getLabelText());
                roomTypes.push_back(found->getRoomType());
            }
        }
        for (const lobject* entry : floor.getDimensionList()) {
            if (const auto* line = dynamic_cast<const dimenLine*>(entry)) {
                dimensionMarks.push_back(line->getMarks().size());
            }
        }
    });
    ASSERT_EQ(why, "");
    EXPECT_EQ(wallCount, 4);
    EXPECT_EQ(joined, 8) << "each wall's two ends shared with its neighbours";
    EXPECT_EQ(roomsInside, 1);
    EXPECT_EQ(roomNames, std::vector<std::string>{"Den"}) << "the room's name from its label";
    EXPECT_EQ(roomTypes, std::vector<int32_t>{kBedroom});
    EXPECT_EQ(dimensionMarks, std::vector<size_t>{2}) << "the dimension line with its two marks";
    EXPECT_EQ(doorsOfLastWall, std::vector<double>{60.0}) << "the door in the wall read before it";
    EXPECT_EQ(baysOfLastWall, std::vector<double>{200.0}) << "the bay in the wall read before it";
    EXPECT_EQ(bayWindows, 3) << "the bay's three windows";
    EXPECT_EQ(blockNames, (std::vector<std::string>{"", "", "", "Porch"})) << "the block at its number";
    EXPECT_EQ(firstFloorDetails, std::vector<std::string>{"Stairs"}) << "the second floor's detail on the first";
    EXPECT_EQ(upperFloorDetails, 0) << "the second floor, without the detail";
}
