// A library-item button of the shipped Plan toolbar in the real program:
// unbound, it opens its dialog; a library object picked there and a picture
// file loaded, OK places the object where the plan is clicked and stores the
// picture beside the toolbars; after the program is started again the
// button still places the same object, without the dialog.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "library/libSymbolElement.h"
#include "road/FileDialogs.h"
#include "road/PlanSteps.h"
#include "road/RoadSession.h"
#include "road/ScreenChecks.h"
#include "road/UserLibrary.h"
#include "symbols/sprinklerObject.h"

using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

// The Plan toolbar's row on a 1280 x 1024 screen (the second docked row).
constexpr int kItemButtonRowTop = 84;
constexpr int kItemButtonRowBottom = 100;
constexpr int kItemButtonRowY = 92;

// A 20 x 20 picture file in BMP form, all of one colour.
void writeBmp(const fs::path& path, uint8_t red, uint8_t green, uint8_t blue)
{
    constexpr int kSide = 20;
    constexpr uint32_t kRow = kSide * 3;
    constexpr uint32_t kData = kRow * kSide;
    std::vector<uint8_t> bytes;
    const auto u16 = [&](uint32_t v) {
        bytes.push_back(uint8_t(v));
        bytes.push_back(uint8_t(v >> 8));
    };
    const auto u32 = [&](uint32_t v) {
        u16(v & 0xFFFF);
        u16(v >> 16);
    };
    bytes.push_back('B');
    bytes.push_back('M');
    u32(54 + kData);
    u32(0);
    u32(54);
    u32(40);
    u32(kSide);
    u32(kSide);
    u16(1);
    u16(24);
    u32(0);
    u32(kData);
    u32(2835);
    u32(2835);
    u32(0);
    u32(0);
    for (uint32_t i = 0; i < uint32_t(kSide * kSide); ++i) {
        bytes.push_back(blue);
        bytes.push_back(green);
        bytes.push_back(red);
    }
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

bool strong(uint32_t p)
{
    const int r = int(p >> 16 & 0xFF), g = int(p >> 8 & 0xFF), b = int(p & 0xFF);
    return std::max({r, g, b}) - std::min({r, g, b}) > 40;
}

// The middle of the last button of the Plan toolbar: its pictures are the
// rightmost coloured pixels of the row; -1 when the row shows none.
int lastPlanButtonX(const road::Screenshot& shot)
{
    int right = -1;
    for (int y = kItemButtonRowTop; y <= kItemButtonRowBottom; ++y) {
        for (int x = 0; x < shot.width; ++x) {
            if (shot.contains(x, y) && strong(shot.at(x, y))) {
                right = std::max(right, x);
            }
        }
    }
    return right < 0 ? -1 : right - 9;
}

// Clicks the text where the screen shows it; false when it shows nowhere.
bool clickShownText(road::RoadSession& session, const std::string& text)
{
    const auto shot = session.screenshotWithMenus();
    if (!shot.has_value()) {
        return false;
    }
    const road::Rect whole{0, 0, shot->width, shot->height};
    auto found = road::findText(*shot, text, whole, 0.1);
    if (!found) {
        found = road::findMarkedLabel(*shot, text, whole, 0.1);
    }
    if (!found) {
        return false;
    }
    session.click(found->x + found->width / 2, found->y + found->height / 2);
    session.settle();
    return true;
}

bool showsText(road::RoadSession& session, const std::string& text)
{
    const auto shot = session.screenshotWithMenus();
    if (!shot.has_value()) {
        return false;
    }
    const road::Rect whole{0, 0, shot->width, shot->height};
    return road::findText(*shot, text, whole, 0.1).has_value() ||
           road::findMarkedLabel(*shot, text, whole, 0.1).has_value();
}

// The text drawn light on the selection's dark colour, as the selected
// entry of a list shows it.
bool showsSelectedText(road::RoadSession& session, const std::string& text)
{
    auto shot = session.screenshotWithMenus();
    if (!shot.has_value()) {
        return false;
    }
    for (uint32_t& p : shot->pixels) {
        p = ~p & 0xFFFFFFu;
    }
    const road::Rect whole{0, 0, shot->width, shot->height};
    return road::findText(*shot, text, whole, 0.15).has_value() ||
           road::findMarkedLabel(*shot, text, whole, 0.15).has_value();
}

// A click in the middle of the plan and the box of what it drew (the
// sprinkler's watered circle); empty when nothing came.
road::Box placeInPlan(road::RoadSession& session)
{
    const auto before = session.screenshot();
    if (!before.has_value()) {
        return {};
    }
    const road::Box canvas = road::planCanvas(*before);
    session.click((canvas.left + canvas.right) / 2 - 80, (canvas.top + canvas.bottom) / 2);
    session.settle();
    session.moveOffWindow();
    const auto placed = session.screenshotWhen([&](const road::Screenshot& now) {
        const road::Box drawn = road::drawnBox(now);
        return !drawn.empty() && drawn.bottom - drawn.top > 150;
    });
    return placed.has_value() ? road::drawnBox(*placed) : road::Box{};
}

} // namespace

TEST(LibraryItemButtonRoad, AButtonBoundInItsDialogPlacesItsObjectAndStaysBoundAfterARestart)
{
    road::RoadSession session("road-library-item-button");
    ASSERT_TRUE(session.ready()) << session.failure();
    session.useShippedToolbars();
    libSymbolElement rotor(std::make_shared<sprinklerObject>(nullptr));
    rotor.setName("Rotor");
    rotor.setKind(22);
    std::string failure;
    ASSERT_TRUE(road::fillUserLibrary(session, {{&rotor, {"Sprinklers"}}}, failure).has_value()) << failure;
    const fs::path picture = session.folder() / "green.bmp";
    writeBmp(picture, 0, 160, 0);

    std::optional<road::Screenshot> empty;
    const auto frame = road::startWithNewPlan(session, empty, failure);
    ASSERT_TRUE(frame.has_value()) << failure;
    const int buttonX = lastPlanButtonX(*empty);
    ASSERT_GT(buttonX, 300) << "no Plan toolbar";

    // The unbound button opens its dialog, which offers only "Default".
    session.click(buttonX, kItemButtonRowY);
    const auto dialog = session.waitForWindow("^Library Item Button$", 10s);
    ASSERT_TRUE(dialog.has_value()) << "the unbound button opened no dialog: " << road::otherWindows(session);
    session.settle();
    EXPECT_FALSE(showsText(session, "Previously Selected") || showsSelectedText(session, "Previously Selected"));

    // The object from the library chooser, the picture from a file.
    ASSERT_TRUE(clickShownText(session, "Library Object...")) << "no Library Object... button";
    ASSERT_EQ(road::pickInLibraryChooser(session, "Rotor"), "");
    session.settle();
    EXPECT_TRUE(showsText(session, "Rotor")) << "the picked object's name is not shown";
    // The focus is on the button now, so the list's entries show without
    // the focus frame: "Default" is still the one selected, the object's
    // plan preview offered beside it.
    EXPECT_TRUE(showsSelectedText(session, "Default")) << "\"Default\" is not the selected picture";
    EXPECT_TRUE(showsText(session, "Automatic 1")) << "no plan preview of the object";
    ASSERT_TRUE(clickShownText(session, "Picture File...")) << "no Picture File... button";
    road::answerFileDialog(session, "^Select Image File$", picture.string(), true);
    for (int wait = 0; wait < 20 && session.waitForWindow("^Select Image File$", 100ms).has_value(); ++wait) {
        session.settle(300ms);
    }
    session.settle();
    EXPECT_TRUE(showsSelectedText(session, "green")) << "the loaded picture is not offered selected";
    ASSERT_TRUE(clickShownText(session, "OK")) << "no OK button";
    ASSERT_TRUE(session.waitForWindow("^Library Item Button$", 1s) == std::nullopt) << "OK left the dialog open";
    session.moveOffWindow();
    session.settle();

    // The mode places the object: its watered circle round the click.
    const road::Box first = placeInPlan(session);
    EXPECT_GT(first.bottom - first.top, 150) << "the bound object was not placed";
    EXPECT_TRUE(fs::exists(session.userToolbarsFolder() / "cust_0.bmp")) << "the picture was not stored";

    const fs::path saved = session.folder() / "plans" / "placed.plan";
    ASSERT_TRUE(road::saveAs(session, *frame, saved)) << session.windowName(*frame);
    ASSERT_TRUE(road::exitWithFileMenu(session, *frame).has_value()) << "the program did not end";

    // Started again: the button names its object and places it at once.
    const auto again = road::startWithNewPlan(session, empty, failure);
    ASSERT_TRUE(again.has_value()) << failure;
    session.moveMouse(buttonX, kItemButtonRowY + 2);
    session.moveMouse(buttonX + 1, kItemButtonRowY);
    bool tipShown = false;
    for (int look = 0; look < 8 && !tipShown; ++look) {
        session.settle(600ms);
        tipShown = showsSelectedText(session, "Place Rotor") || showsText(session, "Place Rotor");
    }
    EXPECT_TRUE(tipShown) << "the button's tip does not name its object";
    // The button shows the picture chosen for it.
    const auto shown = session.screenshot();
    ASSERT_TRUE(shown.has_value());
    const uint32_t middle = shown->at(buttonX, kItemButtonRowY);
    EXPECT_LT(int(middle >> 16 & 0xFF), 40) << std::hex << middle;
    EXPECT_NEAR(int(middle >> 8 & 0xFF), 160, 30) << std::hex << middle;
    EXPECT_LT(int(middle & 0xFF), 40) << std::hex << middle;
    session.click(buttonX, kItemButtonRowY);
    session.settle();
    EXPECT_TRUE(session.waitForWindow("^Library Item Button$", 2s) == std::nullopt)
        << "the bound button asked for its object again";
    session.moveOffWindow();
    const road::Box second = placeInPlan(session);
    EXPECT_GT(second.bottom - second.top, 150) << "after the restart the button placed nothing";
    session.stopProgram();
}
