// The room dialog in the real program: four walls drawn round a rectangle
// make a room; in Edit > Select Objects a double click inside it opens
// "Room Specification" with its General page first. "Kitchen" chosen in
// "Room Type", "Use Room Type" cleared and "Galley" typed as the name, OK:
// the plan shows the new label and the saved plan holds type 11 and the name
// on the room and its label. Opened again, the type changed to "Deck" and
// Cancel: the saved plan is as before.
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cad/picture.h"
#include "document/plan.h"
#include "road/PlanSteps.h"
#include "road/RoadPixels.h"
#include "road/RoadSession.h"
#include "road/RoomSteps.h"
#include "road/SavedPlans.h"
#include "road/ScreenChecks.h"
#include "rooms/room.h"
#include "text/textObj.h"

using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

constexpr const char* kRoomSheetName = "^Room Specification$";

struct SavedNamedRoom {
    std::string why;
    int rooms = 0;
    int type = -1;
    std::string name;
    bool usesTypeName = true;
    std::string label;
};

// The one typed room of the saved plan's first floor (the loop round the
// outside, type 0, left out), and the texts of the floor.
SavedNamedRoom readSavedNamedRoom(const fs::path& path)
{
    SavedNamedRoom saved;
    saved.why = road::visitSavedFirstFloor(path, [&saved](plan& floor) {
        for (int32_t i = 0; i < floor.getRooms().size(); ++i) {
            room* r = floor.getRooms().getAt(i);
            if (r == nullptr || r->getRoomType() == RoomType::kExterior) {
                continue;
            }
            ++saved.rooms;
            saved.type = r->getRoomType();
            saved.name = r->getName();
            saved.usesTypeName = r->usesDefaultName();
        }
        // The room's label: the plan's one text that names a room.
        SparsePtrArray<lobject*>& objects = floor.getPicture().getObjectList();
        for (int32_t i = 0; i < objects.size(); ++i) {
            if (const auto* text = dynamic_cast<const textObj*>(objects.getAt(i)); text != nullptr) {
                saved.label += text->getText();
            }
        }
    });
    return saved;
}

void waitRoomDialogClosed(road::RoadSession& session)
{
    const auto end = std::chrono::steady_clock::now() + 10s;
    while (session.waitForWindow(kRoomSheetName, 200ms) && std::chrono::steady_clock::now() < end) {
    }
}

// Pixels that differ between two screens inside the box.
int roomPixelsChanged(const road::Screenshot& a, const road::Screenshot& b, const road::Box& box)
{
    int changed = 0;
    for (int y = box.top; y <= box.bottom; ++y) {
        for (int x = box.left; x <= box.right; ++x) {
            changed += a.contains(x, y) && b.contains(x, y) && a.at(x, y) != b.at(x, y) ? 1 : 0;
        }
    }
    return changed;
}

} // namespace

TEST(RoomDialogRoad, ADoubleClickedRoomTakesAChosenTypeAndATypedNameOnOkAndNothingOnCancel)
{
    road::RoadSession session("road-room-dialog");
    ASSERT_TRUE(session.ready()) << session.failure();
    std::optional<road::Screenshot> empty;
    std::string failure;
    const auto frame = road::startWithNewPlan(session, empty, failure);
    ASSERT_TRUE(frame.has_value()) << failure;
    const int cx = empty->width / 2;
    const int cy = empty->height / 2;
    const int halfWidth = 122;
    const int halfHeight = 91;
    road::drawStraightWalls(session, road::wallsRound({{cx - halfWidth, cy - halfHeight},
                                                       {cx + halfWidth, cy - halfHeight},
                                                       {cx + halfWidth, cy + halfHeight},
                                                       {cx - halfWidth, cy + halfHeight}}));
    const fs::path folder = session.folder() / "plans";
    fs::create_directories(folder);
    const fs::path drawn = folder / "drawn.plan";
    ASSERT_TRUE(road::saveAs(session, *frame, drawn)) << session.windowName(*frame);
    const SavedNamedRoom untyped = readSavedNamedRoom(drawn);
    ASSERT_EQ(untyped.why, "");
    ASSERT_EQ(untyped.rooms, 1);
    ASSERT_EQ(untyped.type, RoomType::kUnspecified);

    // Edit > Select Objects, reached from the menu's end (Default Settings...,
    // Edit Area, Snap Settings, Select Objects).
    for (const char* key : {"alt+e", "End", "Up", "Up", "Up", "Return"}) {
        session.keys({key});
        session.settle(1000ms);
    }
    session.moveOffWindow();
    session.settle();
    const auto before = session.screenshot();
    ASSERT_TRUE(before.has_value());
    // The room's middle, where its label stands, inside the inner faces.
    const road::Box middle{cx - halfWidth + 20, cy - 40, cx + halfWidth - 20, cy + 40};

    // OK: Kitchen, named Galley. The click goes beside the label, below the
    // room's middle.
    auto dialog = road::doubleClickFor(session, cx, cy + 50, kRoomSheetName);
    ASSERT_TRUE(dialog.has_value()) << "the double click opened no room dialog: " << road::otherWindows(session);
    session.xdotool({"windowactivate", "--sync", *dialog});
    session.settle(1000ms);
    auto shown = road::dialogShowing(session, {"General", "Structure", "Room Type", "Room Name"});
    ASSERT_TRUE(shown.has_value());
    EXPECT_TRUE(shown->savePng(road::artifactFolder() / "room-dialog-general.png"));
    ASSERT_TRUE(road::pickRoomListEntry(session, *shown, "Room Type", "Kitchen"));
    shown = road::dialogShowing(session, {"Kitchen", "Room Name"});
    ASSERT_TRUE(shown.has_value());
    EXPECT_TRUE(shown->savePng(road::artifactFolder() / "room-dialog-kitchen.png"));
    ASSERT_TRUE(road::nameRoomByHand(session, *shown, "Galley"));
    const auto typed = session.screenshotWithMenus();
    if (typed) {
        typed->savePng(road::artifactFolder() / "room-dialog-typed.png");
    }
    ASSERT_TRUE(road::clickShownText(session, *shown, "OK"));
    waitRoomDialogClosed(session);
    ASSERT_FALSE(session.waitForWindow(kRoomSheetName, 200ms).has_value()) << "OK did not close the dialog";
    session.moveOffWindow();
    session.keys({"Escape"});
    session.settle(1500ms);
    const auto named = session.screenshot();
    ASSERT_TRUE(named.has_value());
    EXPECT_TRUE(named->savePng(road::artifactFolder() / "room-dialog-named.png"));
    // The label in the room's middle reads otherwise.
    EXPECT_GT(roomPixelsChanged(*before, *named, middle), 20) << "the room's label did not change on the screen";

    const fs::path afterOk = folder / "galley.plan";
    ASSERT_TRUE(road::saveAs(session, *frame, afterOk));
    const SavedNamedRoom galley = readSavedNamedRoom(afterOk);
    ASSERT_EQ(galley.why, "");
    EXPECT_EQ(galley.rooms, 1);
    EXPECT_EQ(galley.type, 11);
    EXPECT_EQ(galley.name, "Galley");
    EXPECT_FALSE(galley.usesTypeName);
    EXPECT_EQ(galley.label.substr(0, 6), "Galley") << galley.label;

    // Cancel: "Deck" chosen, then Cancel.
    dialog = road::doubleClickFor(session, cx, cy + 50, kRoomSheetName);
    ASSERT_TRUE(dialog.has_value()) << "the second double click opened no room dialog";
    session.xdotool({"windowactivate", "--sync", *dialog});
    session.settle(1000ms);
    shown = road::dialogShowing(session, {"Room Type", "Kitchen", "Cancel"});
    ASSERT_TRUE(shown.has_value()) << "the dialog does not show the room's type";
    ASSERT_TRUE(road::pickRoomListEntry(session, *shown, "Room Type", "Deck"));
    shown = road::dialogShowing(session, {"Deck", "Cancel"});
    ASSERT_TRUE(shown.has_value()) << "the list does not show Deck";
    EXPECT_TRUE(shown->savePng(road::artifactFolder() / "room-dialog-deck.png"));
    ASSERT_TRUE(road::clickShownText(session, *shown, "Cancel"));
    waitRoomDialogClosed(session);
    ASSERT_FALSE(session.waitForWindow(kRoomSheetName, 200ms).has_value()) << "Cancel did not close the dialog";
    const fs::path afterCancel = folder / "cancelled.plan";
    ASSERT_TRUE(road::saveAs(session, *frame, afterCancel));
    const SavedNamedRoom kept = readSavedNamedRoom(afterCancel);
    ASSERT_EQ(kept.why, "");
    EXPECT_EQ(kept.rooms, 1);
    EXPECT_EQ(kept.type, 11);
    EXPECT_EQ(kept.name, "Galley");
    EXPECT_EQ(kept.label, galley.label);
    EXPECT_TRUE(session.programRunning());
}
