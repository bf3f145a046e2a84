// A plain text edited in the real program: a plan holding one text is
// opened, the text is double-clicked and the text's dialog opens; the
// words are typed into the text field and a new character height into its
// field; OK draws the text taller on the plan. Saved, the plan holds the
// text of that size and those words, and opened again the program draws
// it the same.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "cad/picture.h"
#include "document/Document.h"
#include "document/plan.h"
#include "road/PlanSteps.h"
#include "road/RoadSession.h"
#include "road/SavedPlans.h"
#include "road/ScreenChecks.h"
#include "road/WallPlans.h"
#include "text/textObj.h"

using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

struct SavedText {
    std::string why;
    int texts = 0;
    std::string words;
    double size = 0.0;
};

SavedText readSavedText(const fs::path& path)
{
    SavedText saved;
    saved.why = road::visitSavedFirstFloor(path, [&saved](plan& floor) {
        SparsePtrArray<lobject*>& objects = floor.getPicture().getObjectList();
        for (int32_t i = 0; i < objects.size(); ++i) {
            if (const auto* text = dynamic_cast<const textObj*>(objects.getAt(i)); text != nullptr && text->which() == 25) {
                ++saved.texts;
                saved.words = text->getText();
                saved.size = text->getTextSize();
            }
        }
    });
    return saved;
}

// A new plan whose first floor holds one text, "Hall", 12 high, following
// its words in width and height.
bool writeTextPlan(const fs::path& path)
{
    std::shared_ptr<Document> document;
    newBlankDocument(document, false, true);
    plan* floor = document->getFloorPlan(1);
    if (floor == nullptr) {
        return false;
    }
    textObj* text = createTextObject("Hall", Location2(0.0, 0.0), 12.0, document.get());
    text->setFitFlags(textObj::kFitWidth | textObj::kFitHeight);
    text->fitToText();
    floor->getPicture().addObject(text);
    return document->saveToFile(path.string(), true) == 0;
}

// The box of the text's ink: the pixels of its colour (the text layer's
// blue), so that selection handles and marks, drawn grey, are left out.
road::Box textInk(const road::Screenshot& shot)
{
    const road::Box canvas = road::planCanvas(shot);
    road::Box ink{canvas.right, canvas.bottom, canvas.left, canvas.top};
    for (int y = canvas.top; y <= canvas.bottom; ++y) {
        for (int x = canvas.left; x <= canvas.right; ++x) {
            if (!shot.contains(x, y)) {
                continue;
            }
            const uint32_t pixel = shot.at(x, y);
            const int red = int((pixel >> 16) & 0xFF);
            const int blue = int(pixel & 0xFF);
            if (blue - red > 50) {
                ink.left = std::min(ink.left, x);
                ink.right = std::max(ink.right, x);
                ink.top = std::min(ink.top, y);
                ink.bottom = std::max(ink.bottom, y);
            }
        }
    }
    return ink;
}

int inkHeight(const road::Screenshot& shot)
{
    const road::Box box = textInk(shot);
    return box.bottom >= box.top ? box.bottom - box.top + 1 : 0;
}

} // namespace

TEST(TextEntryRoad, ATextTypedIntoItsDialogIsDrawnTallerAndSavedWhole)
{
    road::RoadSession session("road-textentry");
    ASSERT_TRUE(session.ready()) << session.failure();
    const fs::path folder = session.folder() / "plans";
    fs::create_directories(folder);
    const fs::path start = folder / "text.plan";
    ASSERT_TRUE(writeTextPlan(start));

    std::string frame;
    std::string failure;
    const auto fitted = road::openPlanInSelectObjects(session, start, frame, failure);
    ASSERT_TRUE(fitted.has_value()) << failure;
    // The new window fits the plan's one text to the window; zoomed out with
    // the wheel about the canvas's middle, the words at twice the height
    // still fit in it.
    const road::Box canvas = road::planCanvas(*fitted);
    session.wheel((canvas.left + canvas.right) / 2, (canvas.top + canvas.bottom) / 2, false, 12);
    session.moveOffWindow();
    session.settle();
    const auto opened = session.screenshot();
    ASSERT_TRUE(opened.has_value());
    opened->savePng(road::artifactFolder() / "text-entry-before.png");
    const road::Box before = textInk(*opened);
    ASSERT_GT(inkHeight(*opened), 2) << "the text is not drawn";

    // The text is double-clicked in the middle of its ink.
    const int x = (before.left + before.right) / 2;
    const int y = (before.top + before.bottom) / 2;
    const auto dialog = road::doubleClickFor(session, x, y, "^Text Specification$");
    ASSERT_TRUE(dialog.has_value()) << road::otherWindows(session);
    session.settle(800ms);
    // The text field has the focus: its words replaced; Shift+Tab goes to
    // the character height, whose value is replaced too; Return is OK.
    session.keys({"ctrl+a"});
    session.typeText("Kitchen");
    session.keys({"shift+Tab"});
    session.settle(300ms);
    session.keys({"ctrl+a"});
    session.typeText("24");
    session.settle(300ms);
    session.keys({"Return"});
    const auto end = std::chrono::steady_clock::now() + 10s;
    while (session.waitForWindow("^Text Specification$", 200ms) && std::chrono::steady_clock::now() < end) {
    }
    ASSERT_FALSE(session.waitForWindow("^Text Specification$", 200ms).has_value()) << "the dialog stayed open";
    // Escape leaves the text unselected, so only its words show.
    session.keys({"Escape"});
    session.moveOffWindow();
    session.settle(1500ms);
    const auto edited = session.screenshot();
    ASSERT_TRUE(edited.has_value());
    edited->savePng(road::artifactFolder() / "text-entry-after.png");
    const int taller = inkHeight(*edited);
    // Twice the height: the ink of the new words at least half as tall again.
    EXPECT_GT(taller, inkHeight(*opened) * 3 / 2) << inkHeight(*opened) << " then " << taller;

    const fs::path saved = folder / "kitchen.plan";
    ASSERT_TRUE(road::saveAs(session, frame, saved)) << session.windowName(frame);
    const SavedText text = readSavedText(saved);
    ASSERT_EQ(text.why, "");
    EXPECT_EQ(text.texts, 1);
    EXPECT_EQ(text.words, "Kitchen");
    EXPECT_EQ(text.size, 24.0);

    // Opened again by a new run of the program, the same text is drawn.
    session.stopProgram();
    const auto reopened = road::openPlanInSelectObjects(session, saved, frame, failure);
    ASSERT_TRUE(reopened.has_value()) << failure;
    reopened->savePng(road::artifactFolder() / "text-entry-reopened.png");
    // The reopened window shows the plan at a scale of its own: the words
    // keep the shape they had when they were typed.
    const road::Box was = textInk(*edited);
    const road::Box is = textInk(*reopened);
    ASSERT_GT(is.bottom - is.top, 2) << "the reopened text is not drawn";
    const double typed = double(was.right - was.left + 1) / double(was.bottom - was.top + 1);
    const double shown = double(is.right - is.left + 1) / double(is.bottom - is.top + 1);
    EXPECT_NEAR(shown, typed, 0.25 * typed) << typed << " then " << shown;
}
