// Edit > Paste offered only for what a paste puts into a plan: with only a
// web page's markup on the clipboard (as another program leaves it) the
// Paste commands are greyed; with a picture or text on it they can be
// chosen, and Paste puts the text into the plan.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

#include <sys/types.h>

#include <gtest/gtest.h>

#include "road/PlanSteps.h"
#include "road/RoadPixels.h"
#include "road/RoadSession.h"
#include "road/ScreenChecks.h"

using namespace std::chrono_literals;

namespace {

int inkGrey(uint32_t pixel)
{
    return static_cast<int>(((pixel >> 16) & 0xFF) + ((pixel >> 8) & 0xFF) + (pixel & 0xFF)) / 3;
}

// Opens the Edit menu, points at its Paste item and answers whether the
// Paste Hold Position command of the menu that opens reads as enabled as
// Edit > Select Objects, then closes the menus; nullopt when they were not
// seen.
std::optional<bool> pasteItemsEnabled(road::RoadSession& session, const std::string& picture)
{
    session.keys({"alt+e"});
    session.settle(800ms);
    std::optional<bool> enabled;
    bool pointed = false;
    const auto end = std::chrono::steady_clock::now() + 10s;
    while (!enabled && std::chrono::steady_clock::now() < end) {
        const auto shot = session.screenshotWithMenus();
        if (!shot) {
            break;
        }
        shot->savePng(road::artifactFolder() / picture);
        const road::Rect whole{0, 30, shot->width, shot->height};
        const auto select = road::findText(*shot, "&Select Objects", whole);
        const auto paste = road::findText(*shot, "&Paste", road::Rect{0, 30, shot->width / 4, shot->height / 2});
        if (select && paste && !pointed) {
            session.moveMouse(paste->x + paste->width / 2, paste->y + paste->height / 2);
            pointed = true;
            session.settle(800ms);
            continue;
        }
        const auto hold = road::findText(*shot, "Paste &Hold Position", whole);
        if (select && hold) {
            enabled = inkGrey(hold->ink) <= inkGrey(select->ink) + 30;
            break;
        }
        session.settle(300ms);
    }
    session.keys({"Escape", "Escape", "Escape"});
    session.settle(500ms);
    return enabled;
}

} // namespace

TEST(PasteKindsRoad, PasteIsGreyedForMarkupOfferedForAPictureAndPastesText)
{
    road::RoadSession session("road-paste-kinds");
    ASSERT_TRUE(session.ready()) << session.failure();
    std::optional<road::Screenshot> empty;
    std::string failure;
    const std::optional<std::string> frame = road::startWithNewPlan(session, empty, failure);
    ASSERT_TRUE(frame.has_value()) << failure;
    ASSERT_TRUE(empty.has_value());

    // Only markup on the clipboard, held by another program: nothing a plan
    // takes.
    const std::filesystem::path markup = session.folder() / "page.html";
    {
        std::FILE* out = std::fopen(markup.c_str(), "w");
        ASSERT_NE(out, nullptr);
        ASSERT_GT(std::fputs("<p>Garden</p>", out), 0);
        ASSERT_EQ(std::fclose(out), 0);
    }
    pid_t holder = session.startClient({"xclip", "-quiet", "-selection", "clipboard", "-t", "text/html", "-i",
                                        markup.string()});
    ASSERT_GT(holder, 0) << "xclip did not start";
    session.settle(1000ms);
    const std::optional<bool> withMarkup = pasteItemsEnabled(session, "paste-kinds-markup.png");
    ASSERT_TRUE(withMarkup.has_value()) << "the Edit > Paste menu was not seen";
    EXPECT_FALSE(*withMarkup) << "Paste is offered for markup it cannot put into a plan";
    session.stopClient(holder);

    // A picture: it becomes a picture box, so Paste is offered.
    const std::filesystem::path picture = session.folder() / "picture.png";
    ASSERT_TRUE(empty->savePng(picture));
    holder = session.startClient({"xclip", "-quiet", "-selection", "clipboard", "-t", "image/png", "-i",
                                  picture.string()});
    ASSERT_GT(holder, 0) << "xclip did not start";
    session.settle(1000ms);
    const std::optional<bool> withPicture = pasteItemsEnabled(session, "paste-kinds-picture.png");
    ASSERT_TRUE(withPicture.has_value()) << "the Edit > Paste menu was not seen";
    EXPECT_TRUE(*withPicture) << "Paste is not offered for a picture";
    session.stopClient(holder);

    // Text on the clipboard: Paste is offered and puts it into the plan.
    const std::filesystem::path text = session.folder() / "text.txt";
    {
        std::FILE* out = std::fopen(text.c_str(), "w");
        ASSERT_NE(out, nullptr);
        ASSERT_GT(std::fputs("Garden Shed", out), 0);
        ASSERT_EQ(std::fclose(out), 0);
    }
    holder = session.startClient({"xclip", "-quiet", "-selection", "clipboard", "-t", "UTF8_STRING", "-i",
                                  text.string()});
    ASSERT_GT(holder, 0) << "xclip did not start";
    session.settle(1000ms);
    const std::optional<bool> withText = pasteItemsEnabled(session, "paste-kinds-text.png");
    ASSERT_TRUE(withText.has_value()) << "the Edit > Paste menu was not seen";
    EXPECT_TRUE(*withText) << "Paste is not offered for text";
    const auto before = session.screenshot();
    ASSERT_TRUE(before.has_value());
    session.chooseMenu({"alt+e", "p", "p", "Right", "p"});
    session.settle(1500ms);
    session.moveOffWindow();
    session.settle();
    const auto after = session.screenshot();
    ASSERT_TRUE(after.has_value());
    EXPECT_TRUE(after->savePng(road::artifactFolder() / "paste-kinds-pasted.png"));
    const road::Box canvas = road::planCanvas(*before);
    EXPECT_GT(road::differingPixels(*before, *after, canvas), 30) << "the pasted text is not drawn in the plan";
    // It reads across the plan, as a text placed by hand does: what is newly
    // drawn (its letters and its box's handles) is wider than tall.
    road::Box drawn{canvas.right + 1, canvas.bottom + 1, canvas.left - 1, canvas.top - 1};
    for (int y = canvas.top; y <= canvas.bottom; ++y) {
        for (int x = canvas.left; x <= canvas.right; ++x) {
            if (road::isDrawn(*after, x, y) && !road::isDrawn(*before, x, y)) {
                drawn = {std::min(drawn.left, x), std::min(drawn.top, y), std::max(drawn.right, x),
                         std::max(drawn.bottom, y)};
            }
        }
    }
    ASSERT_FALSE(drawn.empty());
    EXPECT_GT(drawn.right - drawn.left, 2 * (drawn.bottom - drawn.top)) << "the pasted text does not read across";
    session.stopClient(holder);
    EXPECT_TRUE(session.programRunning());
}
