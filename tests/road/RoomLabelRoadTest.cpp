// A room's label edited in the real program: four walls dragged round a
// rectangle make a room; named "Hall" in its own dialog, it gets its label.
// The label is double-clicked: "Room Label Specification" opens, "Kitchen"
// is typed into the text and 24 into the character height; OK draws the
// label taller. Saved, the plan holds one room label of size 24 reading
// "Kitchen", and opened again by a new run, the same label is drawn.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "cad/picture.h"
#include "document/Document.h"
#include "document/plan.h"
#include "road/PlanSteps.h"
#include "road/RoadSession.h"
#include "road/RoomSteps.h"
#include "road/SavedPlans.h"
#include "road/ScreenChecks.h"
#include "rooms/room.h"
#include "text/textObj.h"

using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace room_label_road {

constexpr const char* kNamingSheet = "^Room Specification$";
constexpr const char* kLabelDialogName = "^Room Label Specification$";

struct SavedLabel {
    std::string why;
    int labels = 0;
    int texts = 0;
    int type = -1;
    std::string words;
    double size = 0.0;
    bool roomFindsIt = false;
    bool metric = false;
};

// The room labels (type-25 texts flagged as labels) of the saved plan's
// first floor, and whether the plan's one room finds its label again.
SavedLabel readSavedLabel(const fs::path& path)
{
    SavedLabel saved;
    saved.why = road::visitSavedFirstFloor(path, [&saved](plan& floor) {
        SparsePtrArray<lobject*>& objects = floor.getPicture().getObjectList();
        saved.metric = floor.getDocument() != nullptr && floor.getDocument()->isMetric();
        const textObj* found = nullptr;
        for (int32_t i = 0; i < objects.size(); ++i) {
            const auto* text = dynamic_cast<const textObj*>(objects.getAt(i));
            if (text == nullptr) {
                continue;
            }
            ++saved.texts;
            if (text->isRoomLabel()) {
                ++saved.labels;
                found = text;
                saved.type = text->which();
                saved.words = text->getText();
                saved.size = text->getTextSize();
            }
        }
        for (int32_t i = 0; i < floor.getRooms().size(); ++i) {
            room* r = floor.getRooms().getAt(i);
            if (r != nullptr && r->getRoomType() != RoomType::kExterior && found != nullptr) {
                saved.roomFindsIt = saved.roomFindsIt || r->getRoomText() == found;
            }
        }
    });
    return saved;
}

// The box of what is drawn.
struct Ink {
    road::Box box{0, 0, -1, -1};
    int height() const { return box.bottom >= box.top ? box.bottom - box.top + 1 : 0; }
    int width() const { return box.right >= box.left ? box.right - box.left + 1 : 0; }
};

// What is drawn on the room's floor inside the area: the box of the pixels
// not of the area's main colour (the room's floor or fill).
Ink inkOnTheFloor(const road::Screenshot& shot, const road::Box& area)
{
    std::map<uint32_t, int> colours;
    for (int y = area.top; y <= area.bottom; ++y) {
        for (int x = area.left; x <= area.right; ++x) {
            if (shot.contains(x, y)) {
                ++colours[shot.at(x, y) & 0xFFFFFF];
            }
        }
    }
    uint32_t floor = 0;
    int most = 0;
    for (const auto& [colour, count] : colours) {
        if (count > most) {
            most = count;
            floor = colour;
        }
    }
    Ink ink;
    ink.box = {area.right, area.bottom, area.left, area.top};
    for (int y = area.top; y <= area.bottom; ++y) {
        for (int x = area.left; x <= area.right; ++x) {
            if (shot.contains(x, y) && (shot.at(x, y) & 0xFFFFFF) != floor) {
                ink.box.left = std::min(ink.box.left, x);
                ink.box.right = std::max(ink.box.right, x);
                ink.box.top = std::min(ink.box.top, y);
                ink.box.bottom = std::max(ink.box.bottom, y);
            }
        }
    }
    return ink;
}

// What is drawn inside the room: the walls' box, a tenth of it left out on
// every side (the walls stand in the first few hundredths).
Ink inkInTheRoom(const road::Screenshot& shot)
{
    const road::Box walls = road::drawnBox(shot);
    const int dx = (walls.right - walls.left) / 10;
    const int dy = (walls.bottom - walls.top) / 10;
    return inkOnTheFloor(shot, {walls.left + dx, walls.top + dy, walls.right - dx, walls.bottom - dy});
}

} // namespace room_label_road

using namespace room_label_road;

TEST(RoomLabelRoad, ARoomsLabelTypedIntoItsDialogIsDrawnTallerAndSavedWhole)
{
    road::RoadSession session("road-room-label");
    ASSERT_TRUE(session.ready()) << session.failure();
    std::optional<road::Screenshot> empty;
    std::string failure;
    auto frame = road::startWithNewPlan(session, empty, failure);
    ASSERT_TRUE(frame.has_value()) << failure;
    const int cx = empty->width / 2;
    const int cy = empty->height / 2;
    const int halfWidth = 160;
    const int halfHeight = 120;
    road::drawStraightWalls(session, road::wallsRound({{cx - halfWidth, cy - halfHeight},
                                                       {cx + halfWidth, cy - halfHeight},
                                                       {cx + halfWidth, cy + halfHeight},
                                                       {cx - halfWidth, cy + halfHeight}}));
    // Edit > Select Objects, from the menu's end.
    for (const char* key : {"alt+e", "End", "Up", "Up", "Up", "Return"}) {
        session.keys({key});
        session.settle(1000ms);
    }
    session.moveOffWindow();
    session.settle();
    const auto walls = session.screenshot();
    ASSERT_TRUE(walls.has_value());
    walls->savePng(road::artifactFolder() / "room-label-walls.png");

    // The room is named in its own dialog: "Use Room Type" cleared, "Hall"
    // typed as its name. The click goes low in the room, away from where
    // its label will stand.
    auto sheet = road::doubleClickFor(session, cx, cy + halfHeight - 40, kNamingSheet);
    ASSERT_TRUE(sheet.has_value()) << "no room dialog: " << road::otherWindows(session);
    session.xdotool({"windowactivate", "--sync", *sheet});
    session.settle(1000ms);
    auto shown = road::dialogShowing(session, {"General", "Room Type", "Room Name"});
    ASSERT_TRUE(shown.has_value());
    ASSERT_TRUE(road::pickRoomListEntry(session, *shown, "Room Type", "Kitchen"));
    shown = road::dialogShowing(session, {"Kitchen", "Room Name"});
    ASSERT_TRUE(shown.has_value());
    ASSERT_TRUE(road::nameRoomByHand(session, *shown, "Hall"));
    ASSERT_TRUE(road::clickShownText(session, *shown, "OK"));
    ASSERT_TRUE(road::waitWindowGone(session, kNamingSheet)) << "OK did not close the room dialog";
    // A click where nothing stands leaves nothing selected.
    session.click(cx, cy - halfHeight - 120);
    session.settle(800ms);
    session.moveOffWindow();
    session.settle(1500ms);
    const auto named = session.screenshot();
    ASSERT_TRUE(named.has_value());
    named->savePng(road::artifactFolder() / "room-label-named.png");
    const Ink label = inkInTheRoom(*named);
    ASSERT_GT(label.height(), 2) << "the room's label is not drawn";
    // The plan's unit system, from the plan saved as it is now: the height
    // is typed in millimetres in a metric plan (24 units are 240 mm).
    const fs::path folder = session.folder() / "plans";
    fs::create_directories(folder);
    const fs::path named_plan = folder / "hall.plan";
    ASSERT_TRUE(road::saveAs(session, *frame, named_plan)) << session.windowName(*frame);
    const SavedLabel hall = readSavedLabel(named_plan);
    ASSERT_EQ(hall.why, "");
    ASSERT_EQ(hall.labels, 1);
    EXPECT_EQ(hall.words.substr(0, 4), "Hall") << hall.words;
    const double hallSize = hall.size;
    EXPECT_LT(hallSize, 24.0);

    // The label is double-clicked on its words, the top line of the ink (the
    // room's area stands under them).
    const auto dialog = road::doubleClickFor(session, (label.box.left + label.box.right) / 2,
                                             label.box.top + label.height() / 5, kLabelDialogName);
    if (!dialog.has_value()) {
        if (const auto other = session.screenshotWithMenus()) {
            other->savePng(road::artifactFolder() / "room-label-no-dialog.png");
        }
    }
    ASSERT_TRUE(dialog.has_value()) << "the double click opened no label dialog: " << road::otherWindows(session);
    session.xdotool({"windowactivate", "--sync", *dialog});
    session.settle(800ms);
    const auto opened = session.screenshotWithMenus();
    if (opened) {
        opened->savePng(road::artifactFolder() / "room-label-dialog.png");
    }
    // A label whose room carries its own name may be edited: the text field
    // has the focus and no message stands in the way.
    session.keys({"ctrl+a"});
    session.typeText("Kitchen");
    session.keys({"shift+Tab"});
    session.settle(300ms);
    session.keys({"ctrl+a"});
    session.typeText(hall.metric ? "240" : "24");
    session.settle(300ms);
    const auto typed = session.screenshotWithMenus();
    if (typed) {
        typed->savePng(road::artifactFolder() / "room-label-typed.png");
    }
    session.keys({"Return"});
    ASSERT_TRUE(road::waitWindowGone(session, kLabelDialogName)) << "the label dialog stayed open";
    // A click where nothing stands leaves nothing selected.
    session.click(cx, cy - halfHeight - 120);
    session.settle(800ms);
    session.moveOffWindow();
    session.settle(1500ms);
    const auto edited = session.screenshot();
    ASSERT_TRUE(edited.has_value());
    edited->savePng(road::artifactFolder() / "room-label-edited.png");
    const Ink taller = inkInTheRoom(*edited);
    // "Hall" then "Kitchen" at twice its height or more: both of capitals and
    // ascenders only, so the ink grows as the size does.
    EXPECT_GT(taller.height(), label.height() * 3 / 2) << label.height() << " then " << taller.height();
    EXPECT_GT(taller.width(), label.width()) << label.width() << " then " << taller.width();

    const fs::path saved = folder / "kitchen.plan";
    ASSERT_TRUE(road::saveAs(session, *frame, saved)) << session.windowName(*frame);
    const SavedLabel kept = readSavedLabel(saved);
    ASSERT_EQ(kept.why, "");
    EXPECT_EQ(kept.labels, 1);
    EXPECT_EQ(kept.texts, 1);
    EXPECT_EQ(kept.type, 25);
    EXPECT_EQ(kept.words, "Kitchen");
    EXPECT_EQ(kept.size, 24.0);
    EXPECT_TRUE(kept.roomFindsIt);

    // Opened again by a new run of the program, the label is drawn with the
    // shape it had (the window shows the plan at a scale of its own).
    session.stopProgram();
    std::string reopenedFrame;
    const auto reopened = road::openPlanInSelectObjects(session, saved, reopenedFrame, failure);
    ASSERT_TRUE(reopened.has_value()) << failure;
    reopened->savePng(road::artifactFolder() / "room-label-reopened.png");
    const Ink again = inkInTheRoom(*reopened);
    ASSERT_GT(again.height(), 2) << "the reopened label is not drawn";
    const double before = double(taller.width()) / double(taller.height());
    const double after = double(again.width()) / double(again.height());
    EXPECT_NEAR(after, before, 0.25 * before) << before << " then " << after;
}
