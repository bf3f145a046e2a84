// A rich text box made in the real program: CAD > Text > Rich Text, a click
// in a new plan opens the box's dialog on its "Text" page; "Kitchen" typed
// and OK draw the word where the click was. Saved, the plan holds one rich
// text box whose formatted text holds the word; opened again by a new run
// the word is drawn the same; Edit > Undo takes the box away again. The
// plan's default rich text opens from Edit > Default Settings under its own
// title.
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "cad/Line.h"
#include "cad/picture.h"
#include "document/plan.h"
#include "road/PlanSteps.h"
#include "road/RoadPixels.h"
#include "road/RoadSession.h"
#include "road/SavedPlans.h"
#include "road/ScreenChecks.h"
#include "text/TextBox.h"
#include "host/RichEditControl.h"

#include <wx/image.h>

using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

// The words the status bar shows once the rich text tool is active; chooseToolUntilPrompted looks
// for them, so a change of the prompt in the program has to be made here too.
constexpr const char* kRichTextPrompt = "Click or draw to create new rich text";
// The pattern is anchored at both ends, so it stands for the whole window title. The default
// settings test also uses it to show that its dialog does not bear this title.
constexpr const char* kDialogTitle = "^Rich Text Specification$";

// What readSavedBoxes brings back. Look at why first: it is empty when the plan could be read, and
// otherwise the other fields prove nothing. rtf and start come from the last box visited, so they
// describe "the" box only when boxes is 1.
struct SavedBoxes {
    std::string why;
    int boxes = 0;
    std::string rtf;
    Location2 start;
};

SavedBoxes readSavedBoxes(const fs::path& path)
{
    SavedBoxes saved;
    // The values are copied out while the visit lasts, so the result holds no pointer to an object
    // of the plan that was read.
    saved.why = road::visitSavedFirstFloor(path, [&saved](plan& floor) {
        auto take = [&saved](const lobject* object) {
            // dynamic_cast of a null pointer gives null, so a null entry in either list is passed
            // over just like an object of another type.
            if (const auto* box = dynamic_cast<const TextBox*>(object); box != nullptr) {
                ++saved.boxes;
                saved.rtf = box->getEmbeddedText().getSourceText().getRtf();
                saved.start = box->getAxis().getStart();
            }
        };
        // A box may sit in the picture's object list or among the floor's annotations, so both are
        // walked with the same lambda. An object standing in both would count twice.
        SparsePtrArray<lobject*>& objects = floor.getPicture().getObjectList();
        for (int32_t i = 0; i < objects.size(); ++i) {
            take(objects.getAt(i));
        }
        for (const lobject* object : floor.getAnnotationList()) {
            take(object);
        }
    });
    return saved;
}

// Where the word is drawn: right of and below the click.
road::Box wordArea(int x, int y)
{
    // Ten pixels of slack to the left and above allow for a glyph edge just before the click. For
    // a click at (490, 412) the area runs from (480, 402) to (890, 612).
    return road::Box{x - 10, y - 10, x + 400, y + 200};
}

// Where a button image of the program shows on the screen: the first place
// whose dark pixels are exactly the image's opaque ones.
std::optional<std::pair<int, int>> findButtonImage(const road::Screenshot& shot, const std::string& name,
                                                   const road::Rect& area)
{
    // Image handlers are registered for the whole process, so the PNG handler is added only if no
    // earlier call did so. wxImage takes ownership of it, hence no delete.
    if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr) {
        wxImage::AddHandler(new wxPNGHandler);
    }
    wxImage image;
    // The picture is read from the data folder beside the tests' source folder, so the test needs
    // the source tree at run time.
    const fs::path path = fs::path(OLVARO_TEST_SOURCE_DIR).parent_path() / "data" / "resources" / "buttons" / name;
    // An image without an alpha channel is refused like one that does not load: the comparison
    // below rests on alpha alone and never looks at the image's colours.
    if (!image.LoadFile(path.string(), wxBITMAP_TYPE_PNG) || !image.HasAlpha()) {
        return std::nullopt;
    }
    // All three channels must lie below 110. Grey 0x606060 (96 each) counts as dark, 0x808080 (128
    // each) does not, and neither does pure red, whose first channel is 255.
    auto dark = [](uint32_t pixel) {
        return ((pixel >> 16) & 0xFF) < 110 && ((pixel >> 8) & 0xFF) < 110 && (pixel & 0xFF) < 110;
    };
    const int w = image.GetWidth();
    const int h = image.GetHeight();
    // Rows are searched from the top and each row from the left, so the topmost match wins. The
    // limits are cut to the screenshot, so that shot.at is never asked for a pixel outside it,
    // even when the area reaches further.
    for (int y = std::max(0, area.top); y + h < std::min(shot.height, area.bottom); ++y) {
        for (int x = std::max(0, area.left); x + w < std::min(shot.width, area.right); ++x) {
            bool same = true;
            for (int j = 0; j < h && same; ++j) {
                for (int i = 0; i < w && same; ++i) {
                    // The test works both ways: an opaque pixel must be dark on the screen and a
                    // transparent one must not be. A plain black patch therefore does not match an
                    // icon with transparent parts. The first mismatch ends both inner loops.
                    same = (image.GetAlpha(i, j) > 128) == dark(shot.at(x + i, y + j));
                }
            }
            if (same) {
                // The middle of the match is given, ready to be clicked: a 16 by 16 image found at
                // (100, 40) gives (108, 48).
                return std::pair<int, int>(x + w / 2, y + h / 2);
            }
        }
    }
    return std::nullopt;
}

// The runs of the saved text that hold the word, and whether each is bold.
std::vector<bool> boldOfRunsWith(const std::string& rtf, const std::string& word)
{
    host::RichDocument document;
    std::string error;
    std::vector<bool> out;
    // Text that cannot be parsed gives an empty list, which differs from the one-entry list the
    // caller expects, so the test fails there and prints the text.
    if (!host::readRtf(rtf, document, error)) {
        return out;
    }
    for (const auto& paragraph : document.paragraphs) {
        for (const auto& run : paragraph.runs) {
            // Every run with something other than spaces adds an entry, even one without the word;
            // the entry is true only if the run is bold and holds the whole word. A bold "Hello"
            // in one run gives {true}, but bold "Hel" and "lo" in two runs give {false, false},
            // and a further plain run adds a false.
            if (run.text.find_first_not_of(' ') != std::string::npos) {
                out.push_back(run.format.bold && run.text.find(word) != std::string::npos);
            }
        }
    }
    return out;
}

// Types the words into the shown dialog, presses its OK and ends the tool:
// the screen then, or nothing when the dialog stayed open.
std::optional<road::Screenshot> typeAndConfirm(road::RoadSession& session, const std::string& dialog,
                                               const std::string& words)
{
    // Typed keys go to the window that has the focus, so the dialog is made active first; --sync
    // makes xdotool wait until it is.
    session.xdotool({"windowactivate", "--sync", dialog});
    session.settle(1000ms);
    session.typeText(words);
    session.settle(300ms);
    const auto typed = session.screenshot();
    if (!typed) {
        return std::nullopt;
    }
    const road::Rect all{0, 0, typed->width, typed->height};
    // OK is looked up in a shot of the dialog as it stands now, so the click needs no fixed
    // position and follows the dialog wherever it opened.
    const auto ok = road::findText(*typed, "OK", all, 0.1);
    if (!ok) {
        return std::nullopt;
    }
    session.click(ok->x + ok->width / 2, ok->y + ok->height / 2);
    const auto end = std::chrono::steady_clock::now() + 10s;
    // The loop body is empty because the waiting happens in the condition: each call looks for the
    // dialog for up to 200 ms. The loop ends when the dialog is gone or ten seconds have passed.
    while (session.waitForWindow(kDialogTitle, 200ms) && std::chrono::steady_clock::now() < end) {
    }
    // The loop may have ended for either reason, so the dialog is looked for once more; if it is
    // still there, the caller gets no screenshot.
    if (session.waitForWindow(kDialogTitle, 200ms)) {
        return std::nullopt;
    }
    // Escape is sent only after the dialog has closed, so that it ends the drawing tool and does
    // not go to the dialog. Moving the pointer away then keeps it out of the shot that is compared
    // with the empty plan.
    session.keys({"Escape"});
    session.moveOffWindow();
    session.settle(1500ms);
    return session.screenshot();
}

} // namespace

// Changed pixels show only that something was drawn at the click; that the word is bold is proved
// from the runs of the saved text. The word has to be selected before the button is pressed,
// because it is already typed by then.
TEST(RichTextRoad, AWordTypedSelectedAndMadeBoldFromTheToolbarIsDrawnAndSavedBold)
{
    road::RoadSession session("road-richtext-bold");
    ASSERT_TRUE(session.ready()) << session.failure();
    std::optional<road::Screenshot> empty;
    std::string failure;
    const auto frame = road::startWithNewPlan(session, empty, failure);
    ASSERT_TRUE(frame.has_value()) << failure;
    const fs::path folder = session.folder() / "plans";
    fs::create_directories(folder);
    // The click lies left of and above the screen's middle to leave room for wordArea, which
    // reaches 400 pixels right and 200 down. On a 1280 by 1024 screen it is at (490, 412).
    const int cx = empty->width / 2 - 150;
    const int cy = empty->height / 2 - 100;

    // The lowest 60 rows of the screen. Looking for the prompt only there keeps the same words
    // elsewhere on the screen from passing for it.
    const road::Rect statusBar{0, empty->height - 60, empty->width, empty->height};
    // The keys walk the menus: alt+c opens CAD, the first t Text and the second t Rich Text.
    // Clicking before the prompt shows could reach whatever tool was active before.
    ASSERT_TRUE(road::chooseToolUntilPrompted(session, {"alt+c", "t", "t"}, kRichTextPrompt, cx, cy, statusBar));
    session.click(cx, cy);
    const auto dialog = session.waitForWindow(kDialogTitle, 10s);
    ASSERT_TRUE(dialog.has_value()) << road::otherWindows(session);
    session.xdotool({"windowactivate", "--sync", *dialog});
    session.settle(1000ms);
    session.typeText("Hello");
    session.settle(300ms);
    // After typing, the caret stands behind the word, so shift+Home selects back to the start of
    // the line, which is the whole word.
    session.keys({"shift+Home"});
    session.settle(300ms);
    const auto typed = session.screenshot();
    ASSERT_TRUE(typed.has_value());
    typed->savePng(road::artifactFolder() / "rich-text-bold-selected.png");
    const road::Rect all{0, 0, typed->width, typed->height};
    // The button carries a picture and no caption that findText could read, so it is found by its
    // image.
    const auto bold = findButtonImage(*typed, "text_bold.png", all);
    ASSERT_TRUE(bold.has_value()) << "the toolbar shows no Bold button";
    session.click(bold->first, bold->second);
    session.settle(800ms);
    // This shot serves only as a picture for whoever looks into a failure; if it cannot be taken,
    // the test goes on.
    if (const auto pressed = session.screenshot()) {
        pressed->savePng(road::artifactFolder() / "rich-text-bold-pressed.png");
    }
    // OK is located in the shot taken before Bold was pressed, which holds as long as the dialog
    // does not move or change its layout in between.
    const auto ok = road::findText(*typed, "OK", all, 0.1);
    ASSERT_TRUE(ok.has_value());
    session.click(ok->x + ok->width / 2, ok->y + ok->height / 2);
    const auto end = std::chrono::steady_clock::now() + 10s;
    while (session.waitForWindow(kDialogTitle, 200ms) && std::chrono::steady_clock::now() < end) {
    }
    ASSERT_FALSE(session.waitForWindow(kDialogTitle, 200ms).has_value()) << "OK left the dialog open";
    session.keys({"Escape"});
    session.moveOffWindow();
    session.settle(1500ms);
    const auto placed = session.screenshot();
    ASSERT_TRUE(placed.has_value());
    placed->savePng(road::artifactFolder() / "rich-text-bold-placed.png");
    const road::Box area = wordArea(cx, cy);
    EXPECT_GT(road::differingPixels(*empty, *placed, area.left, area.top, area.right, area.bottom), 20)
        << "the word is not drawn at the click";

    const fs::path saved = folder / "hello.plan";
    ASSERT_TRUE(road::saveAs(session, *frame, saved)) << session.windowName(*frame);
    const SavedBoxes boxes = readSavedBoxes(saved);
    ASSERT_EQ(boxes.why, "");
    EXPECT_EQ(boxes.boxes, 1);
    // Comparing the whole list asks for more than one bold run: "Hello" must be the only run with
    // visible text, and undivided.
    EXPECT_EQ(boldOfRunsWith(boxes.rtf, "Hello"), std::vector<bool>{true}) << boxes.rtf;
}

// The order matters: the plan is saved while the box is in it, and only then is the box undone.
// The file thus still holds the word when the second run of the program opens it.
TEST(RichTextRoad, AWordTypedIntoANewRichTextBoxIsDrawnAtTheClickSavedAndReadBack)
{
    road::RoadSession session("road-richtext");
    ASSERT_TRUE(session.ready()) << session.failure();
    std::optional<road::Screenshot> empty;
    std::string failure;
    const auto frame = road::startWithNewPlan(session, empty, failure);
    ASSERT_TRUE(frame.has_value()) << failure;
    const fs::path folder = session.folder() / "plans";
    fs::create_directories(folder);
    const int cx = empty->width / 2 - 150;
    const int cy = empty->height / 2 - 100;

    const road::Rect statusBar{0, empty->height - 60, empty->width, empty->height};
    const auto prompted =
        road::chooseToolUntilPrompted(session, {"alt+c", "t", "t"}, kRichTextPrompt, cx, cy, statusBar);
    ASSERT_TRUE(prompted.has_value());
    ASSERT_TRUE(road::findText(*prompted, kRichTextPrompt, statusBar).has_value())
        << "the status bar does not show the tool's prompt";
    session.click(cx, cy);
    const auto dialog = session.waitForWindow(kDialogTitle, 10s);
    ASSERT_TRUE(dialog.has_value()) << road::otherWindows(session);
    session.xdotool({"windowactivate", "--sync", *dialog});
    session.settle(1000ms);
    // Taken before the typing; it proves that the Text page shows and later also gives the place
    // of the OK button.
    const auto page = session.screenshot();
    ASSERT_TRUE(page.has_value());
    const road::Rect all{0, 0, page->width, page->height};
    ASSERT_TRUE(road::findText(*page, "Text", all, 0.1).has_value()) << "the dialog shows no Text page";
    // The text field has the focus.
    session.typeText("Kitchen");
    session.settle(300ms);
    if (const auto typed = session.screenshot()) {
        typed->savePng(road::artifactFolder() / "rich-text-typed.png");
    }
    const auto ok = road::findText(*page, "OK", all, 0.1);
    ASSERT_TRUE(ok.has_value());
    session.click(ok->x + ok->width / 2, ok->y + ok->height / 2);
    const auto end = std::chrono::steady_clock::now() + 10s;
    while (session.waitForWindow(kDialogTitle, 200ms) && std::chrono::steady_clock::now() < end) {
    }
    ASSERT_FALSE(session.waitForWindow(kDialogTitle, 200ms).has_value()) << "OK left the dialog open";
    // Escape ends the tool; the word stays.
    session.keys({"Escape"});
    session.moveOffWindow();
    session.settle(1500ms);
    const auto placed = session.screenshot();
    ASSERT_TRUE(placed.has_value());
    placed->savePng(road::artifactFolder() / "rich-text-placed.png");
    const road::Box area = wordArea(cx, cy);
    // The number of changed pixels becomes the yardstick for the later steps, so they need no
    // fixed counts for a font. With an ink of 900, fewer than 225 may differ after Undo, and more
    // than 300 must be drawn after reopening.
    const int ink = road::differingPixels(*empty, *placed, area.left, area.top, area.right, area.bottom);
    EXPECT_GT(ink, 20) << "the word is not drawn at the click";
    // Nothing is drawn far from the click.
    const road::Box word = road::changedBox(*empty, *placed, area);
    EXPECT_GE(word.left, cx - 10);
    EXPECT_GE(word.top, cy - 10);

    const fs::path saved = folder / "kitchen.plan";
    ASSERT_TRUE(road::saveAs(session, *frame, saved)) << session.windowName(*frame);
    const SavedBoxes boxes = readSavedBoxes(saved);
    ASSERT_EQ(boxes.why, "");
    EXPECT_EQ(boxes.boxes, 1);
    EXPECT_NE(boxes.rtf.find("Kitchen"), std::string::npos) << boxes.rtf;

    // Edit > Undo takes the box away.
    session.keys({"alt+e"});
    session.settle(1000ms);
    session.keys({"u"});
    session.moveOffWindow();
    session.settle(1500ms);
    const auto undone = session.screenshot();
    ASSERT_TRUE(undone.has_value());
    undone->savePng(road::artifactFolder() / "rich-text-undone.png");
    EXPECT_LT(road::differingPixels(*empty, *undone, area.left, area.top, area.right, area.bottom), ink / 4)
        << "the box is still drawn after Undo";

    // Opened again by a new run of the program, the word is drawn again.
    session.stopProgram();
    std::string reopenedFrame;
    const auto reopened = road::openPlanInSelectObjects(session, saved, reopenedFrame, failure);
    ASSERT_TRUE(reopened.has_value()) << failure;
    reopened->savePng(road::artifactFolder() / "rich-text-reopened.png");
    int drawn = 0;
    const road::Box canvas = road::planCanvas(*reopened);
    for (int y = canvas.top; y <= canvas.bottom; ++y) {
        for (int x = canvas.left; x <= canvas.right; ++x) {
            // A pixel counts only if it is drawn now and was not drawn at the same place in the
            // empty plan, so lines that both shots share add nothing. Both ends of the canvas box
            // are included.
            drawn += road::isDrawn(*reopened, x, y) && !road::isDrawn(*empty, x, y) ? 1 : 0;
        }
    }
    EXPECT_GT(drawn, ink / 3) << "the reopened word is not drawn";
    // The reopened window fits the plan to its own scale: the word keeps
    // its shape.
    const road::Box shown = road::changedBox(*empty, *reopened, canvas);
    // With nothing new on the canvas, or just one column of pixels, the comparison of shapes below
    // would mean nothing, so the test stops here.
    ASSERT_GT(shown.right, shown.left);
    // Width over height does not depend on the scale. A word of 120 by 30 pixels gives 4.0;
    // reopened at 300 by 78 it gives about 3.85, well within the allowed quarter (1.0). The + 1 is
    // there because the box's edges are themselves part of it.
    const double typed = double(word.right - word.left + 1) / double(word.bottom - word.top + 1);
    const double again = double(shown.right - shown.left + 1) / double(shown.bottom - shown.top + 1);
    EXPECT_NEAR(again, typed, 0.25 * typed) << typed << " then " << again;
}

TEST(RichTextRoad, ABoxDraggedOutOpensTheDialogAndTheTextStartsWhereTheDragBegan)
{
    road::RoadSession session("road-richtext-drag");
    ASSERT_TRUE(session.ready()) << session.failure();
    std::optional<road::Screenshot> empty;
    std::string failure;
    const auto frame = road::startWithNewPlan(session, empty, failure);
    ASSERT_TRUE(frame.has_value()) << failure;
    const int cx = empty->width / 2 - 150;
    const int cy = empty->height / 2 - 100;
    const road::Rect statusBar{0, empty->height - 60, empty->width, empty->height};
    ASSERT_TRUE(road::chooseToolUntilPrompted(session, {"alt+c", "t", "t"}, kRichTextPrompt, cx, cy, statusBar));
    // Press and release lie 250 pixels apart across and 160 down, far enough for the checks below
    // to tell which of the two the text starts from.
    session.drag(cx, cy, cx + 250, cy + 160);
    const auto dialog = session.waitForWindow(kDialogTitle, 10s);
    ASSERT_TRUE(dialog.has_value()) << road::otherWindows(session);
    const auto placed = typeAndConfirm(session, *dialog, "Porch");
    ASSERT_TRUE(placed.has_value()) << "OK left the dialog open";
    placed->savePng(road::artifactFolder() / "rich-text-dragged.png");
    const road::Box area = wordArea(cx, cy);
    EXPECT_GT(road::differingPixels(*empty, *placed, area.left, area.top, area.right, area.bottom), 20)
        << "the word is not drawn where the drag began";
    const road::Box word = road::changedBox(*empty, *placed, area);
    EXPECT_GE(word.left, cx - 10);
    // The release was at cx + 250, so a word starting there would miss this limit by 210 pixels.
    EXPECT_LE(word.left, cx + 40) << "the text starts at the press, not at the release";
    EXPECT_GE(word.top, cy - 10);
}

namespace {

// What readSavedArrow brings back; as with SavedBoxes, why must be empty before the rest means
// anything. rtf is that of the last box, while gap is measured from the first, so both speak of
// the same box only when boxes is 1.
struct SavedArrow {
    std::string why;
    int boxes = 0;
    int arrows = 0;
    std::string rtf;
    // The huge start value stands until both a box and an arrow are found, so a plan lacking
    // either one fails the check for a tiny gap instead of passing with zero.
    double gap = 1e300;
};

// The saved boxes, the arrow lines, and how far the first arrow starts from
// the middle of the first box's right side.
SavedArrow readSavedArrow(const fs::path& path)
{
    SavedArrow saved;
    saved.why = road::visitSavedFirstFloor(path, [&saved](plan& floor) {
        // The pointers are used only during the visit, which is why the gap is worked out inside
        // the lambda and handed out as a number.
        std::vector<const lobject*> all;
        SparsePtrArray<lobject*>& objects = floor.getPicture().getObjectList();
        for (int32_t i = 0; i < objects.size(); ++i) {
            all.push_back(objects.getAt(i));
        }
        for (const lobject* object : floor.getAnnotationList()) {
            all.push_back(object);
        }
        const TextBox* box = nullptr;
        const Line* arrow = nullptr;
        for (const lobject* object : all) {
            if (const auto* b = dynamic_cast<const TextBox*>(object)) {
                ++saved.boxes;
                // The first box is kept and later ones are merely counted; the arrow is treated
                // the same way below. A line without an arrow is left out altogether.
                box = box != nullptr ? box : b;
                saved.rtf = b->getEmbeddedText().getSourceText().getRtf();
            } else if (const auto* line = dynamic_cast<const Line*>(object); line != nullptr && line->isLineArrow()) {
                ++saved.arrows;
                arrow = arrow != nullptr ? arrow : line;
            }
        }
        if (box != nullptr && arrow != nullptr) {
            const Vector2& d = box->getAxis().getVector();
            const Location2 middle = box->getPosition();
            // The axis direction is turned a quarter turn counter-clockwise and followed for half
            // the width. For a box centred on (100, 50), 40 wide, with its axis pointing along (0,
            // -1), this gives (120, 50). The sum holds for a turned box too, provided dx and dy
            // form a unit vector.
            const Location2 right(middle.x - d.dy * box->getWidth() / 2.0, middle.y + d.dx * box->getWidth() / 2.0);
            saved.gap = arrow->getEndPoint(STARTV).distanceTo(right);
        }
    });
    return saved;
}

} // namespace

TEST(RichTextRoad, TextWithArrowPlacesABoxAndOneArrowFromItsRightSide)
{
    road::RoadSession session("road-richtext-arrow");
    ASSERT_TRUE(session.ready()) << session.failure();
    std::optional<road::Screenshot> empty;
    std::string failure;
    const auto frame = road::startWithNewPlan(session, empty, failure);
    ASSERT_TRUE(frame.has_value()) << failure;
    const fs::path folder = session.folder() / "plans";
    fs::create_directories(folder);
    const int cx = empty->width / 2 - 150;
    const int cy = empty->height / 2 - 100;
    // CAD > Text > Text with Arrow, then a click.
    std::optional<std::string> dialog;
    // No prompt is checked on this path, so the menu keys and the click are tried up to three
    // times. Each try starts with Escape to drop a menu or tool left from the one before, and the
    // loop ends as soon as a dialog appears, so no second click falls into the plan.
    for (int attempt = 0; attempt < 3 && !dialog; ++attempt) {
        session.keys({"Escape"});
        session.keys({"alt+c"});
        session.settle(600ms);
        session.keys({"t"});
        session.settle(400ms);
        session.keys({"w"});
        session.settle(800ms);
        session.click(cx, cy);
        dialog = session.waitForWindow(kDialogTitle, 8s);
    }
    ASSERT_TRUE(dialog.has_value()) << road::otherWindows(session);
    const auto placed = typeAndConfirm(session, *dialog, "Note");
    ASSERT_TRUE(placed.has_value()) << "OK left the dialog open";
    placed->savePng(road::artifactFolder() / "rich-text-arrow.png");
    const road::Box area = wordArea(cx, cy);
    EXPECT_GT(road::differingPixels(*empty, *placed, area.left, area.top, area.right, area.bottom), 20)
        << "the word is not drawn at the click";

    const fs::path saved = folder / "note.plan";
    ASSERT_TRUE(road::saveAs(session, *frame, saved)) << session.windowName(*frame);
    const SavedArrow arrow = readSavedArrow(saved);
    ASSERT_EQ(arrow.why, "");
    EXPECT_EQ(arrow.boxes, 1);
    EXPECT_NE(arrow.rtf.find("Note"), std::string::npos) << arrow.rtf;
    EXPECT_EQ(arrow.arrows, 1) << "one arrow line with the box";
    // The distance is in plan units, taken from the saved coordinates and not from pixels, hence
    // the tight limit.
    EXPECT_LT(arrow.gap, 1e-6) << "the arrow starts at the middle of the box's right side";
}

TEST(RichTextRoad, TheRichTextEntryOfDefaultSettingsOpensTheDialogAsRichTextDefaults)
{
    road::RoadSession session("road-richtext-defaults");
    ASSERT_TRUE(session.ready()) << session.failure();
    std::optional<road::Screenshot> empty;
    std::string failure;
    const auto frame = road::startWithNewPlan(session, empty, failure);
    ASSERT_TRUE(frame.has_value()) << failure;

    // Edit > Default Settings... is the menu's last item.
    const auto settings = road::openDefaultSettings(session);
    ASSERT_TRUE(settings.has_value()) << road::otherWindows(session);
    auto tree = road::dialogShowing(session, {"Done", "Edit...", "Rich Text"});
    ASSERT_TRUE(tree.has_value());
    const auto entry = road::findMarkedLabel(*tree, "Rich Text", {0, 0, tree->width, tree->height}, 0.1);
    ASSERT_TRUE(entry.has_value()) << "no Rich Text entry";
    session.click(entry->x + entry->width / 2, entry->y + entry->height / 2);
    session.settle(500ms);
    // Selecting the entry may change what the dialog shows, so Edit... is looked up in a fresh
    // shot.
    tree = road::dialogShowing(session, {"Edit..."});
    ASSERT_TRUE(tree.has_value());
    ASSERT_TRUE(road::clickShownText(session, *tree, "Edit..."));

    const auto dialog = session.waitForWindow("^Rich Text Defaults$", 10s);
    ASSERT_TRUE(dialog.has_value()) << "no Rich Text Defaults: " << road::otherWindows(session);
    // The wait above proves that a window with the defaults title exists; this one proves that
    // none with the title of a plan's box is open beside it.
    EXPECT_FALSE(session.waitForWindow(kDialogTitle, 200ms).has_value())
        << "the defaults are titled as a box of the plan";
    session.xdotool({"windowactivate", "--sync", *dialog});
    session.settle(1000ms);
    const auto shown = road::dialogShowing(session, {"Text", "OK", "Cancel"});
    ASSERT_TRUE(shown.has_value()) << "the dialog's items are not shown";
    EXPECT_TRUE(shown->savePng(road::artifactFolder() / "rich-text-defaults.png"));
    // The box's other settings stay off the screen: the dialog offers the
    // text alone, and no control the user could press to no effect.
    const road::Rect whole{0, 0, shown->width, shown->height};
    // Labels that are absent prove something only if the dialog was really on the screen; the same
    // shot has just been seen to hold Text, OK and Cancel.
    for (const char* hidden : {"Display Border", "Display Fill", "Auto Height", "Add an Arrow"}) {
        EXPECT_FALSE(road::findMarkedLabel(*shown, hidden, whole, 0.1).has_value()) << hidden << " shows";
    }
    // Cancel closes the dialog without confirming anything, as the test is only about what it
    // shows.
    ASSERT_TRUE(road::clickShownText(session, *shown, "Cancel"));
    const auto end = std::chrono::steady_clock::now() + 10s;
    while (session.waitForWindow("^Rich Text Defaults$", 200ms) && std::chrono::steady_clock::now() < end) {
    }
    ASSERT_FALSE(session.waitForWindow("^Rich Text Defaults$", 200ms).has_value()) << "Cancel left the dialog open";
    // With the inner dialog gone, the settings window is made active again, and Done is then
    // looked up in a new shot.
    session.xdotool({"windowactivate", "--sync", *settings});
    session.settle(1000ms);
    const auto closing = road::dialogShowing(session, {"Done"});
    ASSERT_TRUE(closing.has_value());
    ASSERT_TRUE(road::clickShownText(session, *closing, "Done"));
}

// "Text with Arrow" (CAD > Text) clicked into a new plan opens the rich text
// dialog; "Pantry" typed and OK place the box with its arrow. Saved, the plan
// holds the box and an arrow line whose start is tied to the box; read back,
// moving the box carries the arrow's start along while its tip stays. The box
// alone, selected, copied and pasted lower down, comes with an arrow of its
// own: the saved plan then holds two boxes, each with its arrow tied to it.
TEST(RichTextRoad, ATextWithArrowKeepsItsArrowTiedToTheBoxInTheSavedPlan)
{
    road::RoadSession session("road-richtext-arrow");
    ASSERT_TRUE(session.ready()) << session.failure();
    std::optional<road::Screenshot> empty;
    std::string failure;
    const auto frame = road::startWithNewPlan(session, empty, failure);
    ASSERT_TRUE(frame.has_value()) << failure;
    const fs::path folder = session.folder() / "plans";
    fs::create_directories(folder);
    const int cx = empty->width / 2 - 150;
    const int cy = empty->height / 2 - 100;

    session.chooseMenu({"alt+c", "t", "w"});
    session.settle();
    session.moveMouse(cx, cy);
    session.settle();
    session.click(cx, cy);
    const auto dialog = session.waitForWindow(kDialogTitle, 10s);
    ASSERT_TRUE(dialog.has_value()) << road::otherWindows(session);
    const auto placed = typeAndConfirm(session, *dialog, "Pantry");
    ASSERT_TRUE(placed.has_value()) << "OK left the dialog open";
    placed->savePng(road::artifactFolder() / "rich-text-arrow-placed.png");
    // The whole screen is compared here, because the arrow starts at the box's right side and may
    // run out of the word's area.
    EXPECT_GT(road::differingPixels(*empty, *placed, 0, 0, empty->width, empty->height), 20)
        << "nothing was drawn";

    // Select Objects, a click on the word (the box, not its arrow), Edit >
    // Copy; a click on empty space ends the selection; Edit > Paste > Paste
    // and a click lower down puts the copy there.
    const road::Box canvas = road::planCanvas(*empty);
    session.keys({"Escape"});
    session.chooseMenu({"alt+e", "s", "Return"});
    // The word starts at the click that placed the box.
    session.click(cx + 30, cy + 16);
    session.settle();
    if (const auto selected = session.screenshot()) {
        selected->savePng(road::artifactFolder() / "rich-text-arrow-selected.png");
    }
    session.chooseMenu({"alt+e", "c"});
    session.settle();
    // Without this pause the next click could be joined with the one before into a double click,
    // which would do something else.
    session.waitPastDoubleClick();
    // A point 30 pixels in from the canvas's lower left corner, away from the box and from where
    // the copy will go.
    session.click(canvas.left + 30, canvas.bottom - 30);
    session.settle();
    session.chooseMenu({"alt+e", "p", "p", "Right", "p"});
    session.click(cx, cy + 220);
    session.settle();
    session.waitPastDoubleClick();
    session.click(canvas.left + 30, canvas.bottom - 30);
    session.settle();
    // The pointer away from where the copy goes.
    session.moveMouse(canvas.right - 30, canvas.top + 30);
    session.settle();
    const auto pasted = session.screenshot();
    ASSERT_TRUE(pasted.has_value());
    pasted->savePng(road::artifactFolder() / "rich-text-arrow-pasted.png");
    // The area begins 120 pixels below the first click and takes in the paste at cy + 220. Its
    // margins of 60 pixels leave out the points 30 pixels from the edges that were clicked or
    // where the pointer rests. Comparing with placed instead of empty counts only what came since
    // the first box.
    const road::Box lower{canvas.left + 60, cy + 120, canvas.right - 60, canvas.bottom - 60};
    EXPECT_GT(road::differingPixels(*placed, *pasted, lower), 20) << "no copy shows below the box";

    const fs::path saved = folder / "pantry.plan";
    ASSERT_TRUE(road::saveAs(session, *frame, saved)) << session.windowName(*frame);
    int boxes = 0;
    int arrows = 0;
    int tied = 0;
    int followed = 0;
    // The visit hands over the plan as read back from the file, so what is moved below are the
    // loaded objects, and a tie between box and arrow must have come through the saving.
    const std::string why = road::visitSavedFirstFloor(saved, [&](plan& floor) {
        std::vector<TextBox*> found;
        std::vector<Line*> lines;
        auto take = [&](lobject* object) {
            if (auto* box = dynamic_cast<TextBox*>(object)) {
                found.push_back(box);
            } else if (auto* line = dynamic_cast<Line*>(object); line != nullptr && line->hasArrows()) {
                lines.push_back(line);
            }
        };
        SparsePtrArray<lobject*>& objects = floor.getPicture().getObjectList();
        for (int32_t i = 0; i < objects.size(); ++i) {
            take(objects.getAt(i));
        }
        for (lobject* object : floor.getAnnotationList()) {
            take(object);
        }
        boxes = int(found.size());
        arrows = int(lines.size());
        // Each box has its own arrow: moved, it carries that arrow's start
        // along, and the tips of every arrow stay.
        for (TextBox* box : found) {
            Line* own = nullptr;
            for (Line* line : lines) {
                // One is added for each matching pair, so a count of two alone could also mean two
                // arrows on one box. The check of followed rules that out: moving that box would
                // shift both arrows, and the other box would have none, leaving followed at 0.
                if (line->getStartAttachment().refersTo(*box)) {
                    ++tied;
                    own = line;
                }
            }
            if (own == nullptr) {
                continue;
            }
            // The ends are noted anew for each box, because moving the box before it has already
            // shifted an arrow.
            std::vector<std::pair<Location2, Location2>> ends;
            for (Line* line : lines) {
                ends.emplace_back(line->getEndPoint(STARTV), line->getEndPoint(ENDV));
            }
            // Vector2 takes a direction and a length: (0, 1) and 40 raise y by 40 and leave x
            // alone. The arrows are read only after the registering call that follows, so the
            // check covers the two calls together.
            box->moveBy(Vector2(0.0, 1.0, 40.0));
            box->registerWithDocument(&floor, false);
            bool onlyOwn = true;
            for (size_t i = 0; i < lines.size(); ++i) {
                // Only the box's own arrow may change, and only at its start: a start at (100, 50)
                // must now be at (100, 90). Its tip and both ends of every other arrow must be
                // where they were, to within 1e-6.
                const Location2 start = lines[i] == own ? Location2(ends[i].first.x, ends[i].first.y + 40.0)
                                                        : ends[i].first;
                onlyOwn = onlyOwn && lines[i]->getEndPoint(STARTV).distanceTo(start) < 1e-6 &&
                          lines[i]->getEndPoint(ENDV).distanceTo(ends[i].second) < 1e-6;
            }
            followed += onlyOwn ? 1 : 0;
        }
    });
    ASSERT_EQ(why, "");
    EXPECT_EQ(boxes, 2) << "the box and its copy";
    EXPECT_EQ(arrows, 2) << "an arrow for each box";
    EXPECT_EQ(tied, 2) << "each arrow starts at a box of its own";
    // A box without a tied arrow was skipped above and adds nothing, so two means that each of the
    // two boxes moved its own arrow and no other.
    EXPECT_EQ(followed, 2) << "a box of the saved plan does not move its own arrow alone";
}
