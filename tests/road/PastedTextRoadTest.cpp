// A text made with CAD > Text > Rich Text in a new plan, selected, copied
// with Edit > Copy and pasted with Edit > Paste > Paste and a click: the
// copy reads across the plan as the original does, its letters drawn in a
// box of the original's shape, and the saved plan holds two boxes of the
// same direction and size.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <sys/types.h>

#include <gtest/gtest.h>

#include "document/plan.h"
#include "road/PlanSteps.h"
#include "road/RoadPixels.h"
#include "road/RoadSession.h"
#include "road/SavedPlans.h"
#include "road/ScreenChecks.h"
#include "text/TextBox.h"
#include "text/textObj.h"

using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

constexpr const char* kRichTextDialog = "^Rich Text Specification$";

struct SavedTextBox {
    Vector2 direction;
    double width = 0.0;
    double length = 0.0;
    std::string words;
};

std::vector<SavedTextBox> readPastedBoxes(const fs::path& path, std::string& why)
{
    std::vector<SavedTextBox> boxes;
    why = road::visitSavedFirstFloor(path, [&boxes](plan& floor) {
        floor.forEachObject(
            [&boxes](lobject& object) {
                if (const auto* box = dynamic_cast<const TextBox*>(&object); box != nullptr) {
                    boxes.push_back({box->getAxis().getVector(), box->getWidth(), box->getLength(),
                                     box->getEmbeddedText().getSourceText().getRtf()});
                } else if (const auto* text = dynamic_cast<const textObj*>(&object); text != nullptr) {
                    boxes.push_back({text->getAxis().getVector(), text->getWidth(), text->getLength(),
                                     text->getText()});
                }
            },
            VisitReach::member);
    });
    return boxes;
}

// Types the words into the text's dialog and confirms it; false when the
// dialog stays open.
bool typeWordsAndConfirm(road::RoadSession& session, const std::string& dialog, const std::string& words)
{
    session.xdotool({"windowactivate", "--sync", dialog});
    session.settle(1000ms);
    const auto page = session.screenshot();
    if (!page) {
        return false;
    }
    session.typeText(words);
    session.settle(300ms);
    const auto ok = road::findText(*page, "OK", road::Rect{0, 0, page->width, page->height}, 0.1);
    if (!ok) {
        return false;
    }
    session.click(ok->x + ok->width / 2, ok->y + ok->height / 2);
    const auto end = std::chrono::steady_clock::now() + 10s;
    while (session.waitForWindow(kRichTextDialog, 200ms) && std::chrono::steady_clock::now() < end) {
    }
    return !session.waitForWindow(kRichTextDialog, 200ms).has_value();
}

// The text drawn above the row y is copied, pasted below it with a click at
// (px, py), and the copy compared with it on the screen and in the saved
// plan.
void pasteAndCompare(road::RoadSession& session, const std::string& frame, const road::Screenshot& empty, int y,
                     int px, int py, const std::string& name)
{
    const road::Box canvas = road::planCanvas(empty);
    const auto made = session.screenshot();
    ASSERT_TRUE(made.has_value());
    made->savePng(road::artifactFolder() / (name + "-made.png"));
    const road::Box upper{canvas.left, canvas.top, canvas.right, y};
    const road::Box original = road::changedBox(empty, *made, upper);
    ASSERT_FALSE(original.empty()) << "the text is not drawn";
    ASSERT_GT(original.right - original.left, 2 * (original.bottom - original.top))
        << "the text does not read across before it is copied";

    // Select Objects, a click on the words, Edit > Copy; a click on empty
    // space ends the selection.
    session.chooseMenu({"alt+e", "s", "Return"});
    session.click((original.left + original.right) / 2, (original.top + original.bottom) / 2);
    session.settle();
    session.chooseMenu({"alt+e", "c"});
    session.settle();
    session.waitPastDoubleClick();
    session.click(canvas.left + 20, canvas.bottom - 20);
    session.settle();

    // Edit > Paste > Paste and a click below the text.
    session.chooseMenu({"alt+e", "p", "p", "Right", "p"});
    session.settle();
    session.click(px, py);
    session.settle();
    session.keys({"Escape"});
    session.waitPastDoubleClick();
    session.click(canvas.left + 20, canvas.bottom - 20);
    session.moveOffWindow();
    session.settle(1500ms);
    const auto pasted = session.screenshot();
    ASSERT_TRUE(pasted.has_value());
    pasted->savePng(road::artifactFolder() / (name + "-pasted.png"));

    // The copy's letters, drawn about the click, take the original's shape.
    const road::Box lower{canvas.left, y + 20, canvas.right, canvas.bottom - 40};
    const road::Box copy = road::changedBox(*made, *pasted, lower);
    ASSERT_GT(copy.right, copy.left) << "no copy is drawn where the click was";
    const int originalWidth = original.right - original.left + 1;
    const int originalHeight = original.bottom - original.top + 1;
    const int copyWidth = copy.right - copy.left + 1;
    const int copyHeight = copy.bottom - copy.top + 1;
    EXPECT_GT(copyWidth, 2 * copyHeight) << "the pasted text does not read across";
    EXPECT_NEAR(copyWidth, originalWidth, 0.2 * originalWidth);
    EXPECT_NEAR(copyHeight, originalHeight, 0.3 * originalHeight + 4);

    // Saved, the two boxes point the same way and have the same size.
    const fs::path saved = session.folder() / (name + ".plan");
    ASSERT_TRUE(road::saveAs(session, frame, saved)) << session.windowName(frame);
    std::string why;
    const std::vector<SavedTextBox> boxes = readPastedBoxes(saved, why);
    ASSERT_EQ(why, "");
    ASSERT_EQ(boxes.size(), 2u);
    for (const SavedTextBox& box : boxes) {
        EXPECT_NE(box.words.find("Kitchen Garden"), std::string::npos) << box.words;
    }
    const double turn = std::atan2(boxes[1].direction.dy, boxes[1].direction.dx) -
                        std::atan2(boxes[0].direction.dy, boxes[0].direction.dx);
    EXPECT_NEAR(std::remainder(turn, 2.0 * 3.141592653589793), 0.0, 1e-6)
        << "the copy is turned from the original";
    EXPECT_NEAR(boxes[1].width, boxes[0].width, 1e-6);
    EXPECT_NEAR(boxes[1].length, boxes[0].length, 1e-6);
}

} // namespace

TEST(PastedTextRoad, APastedRichTextReadsAcrossAsTheCopiedOneAndIsSavedWithItsDirection)
{
    road::RoadSession session("road-pasted-text");
    ASSERT_TRUE(session.ready()) << session.failure();
    std::optional<road::Screenshot> empty;
    std::string failure;
    const auto frame = road::startWithNewPlan(session, empty, failure);
    ASSERT_TRUE(frame.has_value()) << failure;
    const int cx = empty->width / 2 - 150;
    const int cy = empty->height / 2 - 150;
    // CAD > Text > Rich Text, a click, the words typed into its dialog.
    const road::Rect statusBar{0, empty->height - 60, empty->width, empty->height};
    const auto prompted = road::chooseToolUntilPrompted(session, {"alt+c", "t", "t"},
                                                        "Click or draw to create new rich text", cx, cy, statusBar);
    ASSERT_TRUE(prompted.has_value());
    session.click(cx, cy);
    const auto dialog = session.waitForWindow(kRichTextDialog, 10s);
    ASSERT_TRUE(dialog.has_value()) << road::otherWindows(session);
    ASSERT_TRUE(typeWordsAndConfirm(session, *dialog, "Kitchen Garden")) << "OK left the dialog open";
    session.keys({"Escape"});
    session.moveOffWindow();
    session.settle(1500ms);
    pasteAndCompare(session, *frame, *empty, cy + 150, cx + 100, cy + 320, "pasted-rich-text");
    EXPECT_TRUE(session.programRunning());
}

TEST(PastedTextRoad, ATextPastedFromAnotherProgramThenCopiedAndPastedReadsAcrossAsItDoes)
{
    road::RoadSession session("road-pasted-plain-text");
    ASSERT_TRUE(session.ready()) << session.failure();
    std::optional<road::Screenshot> empty;
    std::string failure;
    const auto frame = road::startWithNewPlan(session, empty, failure);
    ASSERT_TRUE(frame.has_value()) << failure;
    // Words another program holds on the clipboard, pasted: a plain text in
    // the middle of the window.
    const fs::path words = session.folder() / "words.txt";
    {
        std::FILE* out = std::fopen(words.c_str(), "w");
        ASSERT_NE(out, nullptr);
        ASSERT_GT(std::fputs("Kitchen Garden", out), 0);
        ASSERT_EQ(std::fclose(out), 0);
    }
    pid_t holder =
        session.startClient({"xclip", "-quiet", "-selection", "clipboard", "-t", "UTF8_STRING", "-i", words.string()});
    ASSERT_GT(holder, 0) << "xclip did not start";
    session.settle(1000ms);
    session.chooseMenu({"alt+e", "p", "p", "Right", "p"});
    session.settle(1500ms);
    session.stopClient(holder);
    const road::Box canvas = road::planCanvas(*empty);
    session.keys({"Escape"});
    session.waitPastDoubleClick();
    session.click(canvas.left + 20, canvas.bottom - 20);
    session.moveOffWindow();
    session.settle(1000ms);
    const int middle = (canvas.top + canvas.bottom) / 2;
    const int centre = (canvas.left + canvas.right) / 2;
    pasteAndCompare(session, *frame, *empty, middle + 80, centre, middle + 250, "pasted-plain-text");
    EXPECT_TRUE(session.programRunning());
}
