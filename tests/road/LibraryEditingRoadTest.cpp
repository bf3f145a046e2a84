// Editing the import library in the real program's library browser: a
// right-click on "Import", New > Material... and the material dialog's OK add
// an item; its "Open..." opens the material dialog; F2 renames it on
// screen; Ctrl+C on it and Ctrl+V on "Import" show a second one; after
// File > Exit the import library holds both, and after a new start the
// browser shows them again; Delete asks and Yes removes each; after
// File > Exit the import library holds no element and its view no item.
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "library/LibraryDatabase.h"
#include "library/LibraryView.h"
#include "road/PlanSteps.h"
#include "road/RoadSession.h"
#include "road/ScreenChecks.h"

using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

// The label in the right half of the screen (the docked browser), or, with
// the pop-up windows drawn in, anywhere on it.
std::optional<road::TextMatch> waitForLabel(road::RoadSession& session, const std::string& text, bool withMenus,
                                            double tolerance = 0.03)
{
    std::optional<road::TextMatch> found;
    session.screenshotWhen([&](const road::Screenshot& plain) {
        std::optional<road::Screenshot> shot;
        if (withMenus) {
            shot = session.screenshotWithMenus();
        }
        const road::Screenshot& seen = shot ? *shot : plain;
        found = road::findText(seen, text, road::Rect{withMenus ? 0 : seen.width / 2, 0, seen.width, seen.height},
                               tolerance);
        return found.has_value();
    });
    return found;
}

// What the screen showed when a step failed, kept beside the other road
// tests' pictures.
void keepScreen(road::RoadSession& session, const std::string& name)
{
    if (const auto shot = session.screenshotWithMenus()) {
        std::error_code error;
        fs::create_directories(OLVARO_ROAD_ARTIFACTS, error);
        shot->savePng(fs::path(OLVARO_ROAD_ARTIFACTS) / name);
    }
}

// The label in the docked browser above or below the one already seen.
std::optional<road::TextMatch> waitForOtherLabel(road::RoadSession& session, const std::string& text,
                                                 const road::TextMatch& seen)
{
    std::optional<road::TextMatch> found;
    session.screenshotWhen([&](const road::Screenshot& shot) {
        found = road::findText(shot, text, road::Rect{shot.width / 2, seen.y + seen.height, shot.width, shot.height});
        if (!found) {
            found = road::findText(shot, text, road::Rect{shot.width / 2, 0, shot.width, seen.y});
        }
        return found.has_value();
    });
    return found;
}

void clickOn(road::RoadSession& session, const road::TextMatch& match, int button = 1)
{
    session.click(match.x + match.width / 2, match.y + match.height / 2, button);
}

} // namespace

TEST(LibraryEditingRoad, AMaterialMadeInTheImportLibraryIsRenamedAndDeleted)
{
    road::RoadSession session("road-library-editing");
    ASSERT_TRUE(session.ready()) << session.failure();
    std::optional<road::Screenshot> empty;
    std::string failure;
    const auto frame = road::startWithNewPlan(session, empty, failure);
    ASSERT_TRUE(frame.has_value()) << failure;
    road::menu(session, "l", "l");
    session.settle();
    const auto import = waitForLabel(session, "Import", false);
    ASSERT_TRUE(import.has_value()) << "no docked library browser";

    // Right-click "Import", New, Material...
    clickOn(session, *import, 3);
    const auto newEntry = waitForLabel(session, "New", true);
    ASSERT_TRUE(newEntry.has_value()) << "no context menu on \"Import\"";
    // The pointer on "New" and the arrow key open its submenu.
    session.moveMouse(newEntry->x + newEntry->width / 2, newEntry->y + newEntry->height / 2);
    session.settle(500ms);
    session.keys({"Right"});
    const auto material = waitForLabel(session, "Material...", true);
    if (!material) {
        keepScreen(session, "library-editing-menu.png");
    }
    ASSERT_TRUE(material.has_value()) << "no \"New\" submenu";
    clickOn(session, *material);
    const auto dialog = session.waitForWindow("^Define Material$", 10s);
    ASSERT_TRUE(dialog.has_value()) << "no material dialog";
    session.xdotool({"windowactivate", "--sync", *dialog});
    session.settle(1000ms);
    // The name field: typed into once it has the focus.
    bool named = false;
    for (int tabs = 0; tabs < 4 && !named; ++tabs) {
        session.typeText("Walnut");
        session.settle(500ms);
        const auto shot = session.screenshotWithMenus();
        named = shot && road::findText(*shot, "Walnut", road::Rect{0, 0, shot->width, shot->height}).has_value();
        if (!named) {
            session.keys({"ctrl+z", "Tab"});
        }
    }
    ASSERT_TRUE(named) << "the material's name could not be typed";
    const auto ok = waitForLabel(session, "OK", true, 0.1);
    ASSERT_TRUE(ok.has_value()) << "no OK button in the material dialog";
    clickOn(session, *ok);
    session.settle();
    const auto walnut = waitForLabel(session, "Walnut", false);
    if (!walnut) {
        keepScreen(session, "library-editing-added.png");
    }
    ASSERT_TRUE(walnut.has_value()) << "the new material is not shown under \"Import\"";
    EXPECT_GT(walnut->y, import->y);
    EXPECT_GT(walnut->x, import->x) << "inside the category";

    // Right-click the item, "Open...": the material dialog opens on it; Escape
    // closes it and leaves the item as it was.
    clickOn(session, *walnut, 3);
    const auto itemMenu = waitForLabel(session, "Copy to Export", true);
    if (!itemMenu) {
        keepScreen(session, "library-editing-item-menu.png");
    }
    ASSERT_TRUE(itemMenu.has_value()) << "no menu on the item";
    // "Open..." is its last entry, chosen by its underlined letter.
    session.keys({"o"});
    const auto opened = session.waitForWindow("^Define Material$", 10s);
    ASSERT_TRUE(opened.has_value()) << "Open... shows no material dialog";
    session.xdotool({"windowactivate", "--sync", *opened});
    session.settle(1000ms);
    session.keys({"Escape"});
    session.settle();
    ASSERT_FALSE(session.waitForWindow("^Define Material$", 2s).has_value()) << "Cancel does not close the dialog";

    // F2, "Oak Floor", Return.
    clickOn(session, *walnut);
    session.settle(500ms);
    session.keys({"F2"});
    session.settle(500ms);
    session.keys({"ctrl+a"});
    session.typeText("Oak Floor");
    session.keys({"Return"});
    session.settle();
    // Read off the highlight: the category is selected instead.
    clickOn(session, *import);
    session.settle(500ms);
    const auto oak = waitForLabel(session, "Oak Floor", false);
    if (!oak) {
        keepScreen(session, "library-editing-renamed.png");
    }
    ASSERT_TRUE(oak.has_value()) << "the rename does not show";

    // Ctrl+C on the item, Ctrl+V on "Import": a copy is shown beside it.
    clickOn(session, *oak);
    session.settle(500ms);
    session.keys({"ctrl+c"});
    session.settle(500ms);
    clickOn(session, *import);
    session.settle(500ms);
    session.keys({"ctrl+v"});
    session.settle();
    // The copy is selected: read it off with the category selected again.
    clickOn(session, *import);
    session.settle(500ms);
    const auto copy = waitForOtherLabel(session, "Oak Floor", *oak);
    if (!copy) {
        keepScreen(session, "library-editing-pasted.png");
    }
    ASSERT_TRUE(copy.has_value()) << "Ctrl+C and Ctrl+V show no copy of the item";
    EXPECT_EQ(copy->x, oak->x) << "the copy is in the same category";

    // File > Exit and a new start: the renamed material is in the import
    // library and the browser shows it again under "Import".
    const auto firstStatus = road::exitWithFileMenu(session, *frame);
    ASSERT_TRUE(firstStatus.has_value()) << "the program did not end after File > Exit";
    EXPECT_EQ(*firstStatus, 0);
    {
        const auto kept = road::findFileBelow(session.folder() / "home", "Import.brolt");
        ASSERT_TRUE(kept.has_value());
        LibraryDatabase database(kept->string());
        std::vector<std::string> names;
        for (const auto& [id, name] : database.getElementNames()) {
            names.push_back(name);
        }
        EXPECT_EQ(names, (std::vector<std::string>{"Oak Floor", "Oak Floor"}))
            << "the import library keeps the renamed material and its pasted copy";
    }
    const auto again = road::startWithNewPlan(session, empty, failure);
    ASSERT_TRUE(again.has_value()) << failure;
    road::menu(session, "l", "l");
    session.settle();
    const auto importAgain = waitForLabel(session, "Import", false);
    ASSERT_TRUE(importAgain.has_value()) << "no docked library browser after the new start";
    auto shownAgain = waitForLabel(session, "Oak Floor", false);
    if (!shownAgain) {
        // The category opens on a double click.
        session.xdotool({"mousemove", std::to_string(importAgain->x + importAgain->width / 2),
                         std::to_string(importAgain->y + importAgain->height / 2), "click", "--repeat", "2", "1"});
        session.settle();
        shownAgain = waitForLabel(session, "Oak Floor", false);
    }
    if (!shownAgain) {
        keepScreen(session, "library-editing-restarted.png");
    }
    ASSERT_TRUE(shownAgain.has_value()) << "the material is not shown after a new start";
    const std::string& frameAgain = *again;

    // Delete asks; Yes removes it; then the same for the copy.
    const std::string question = "Do you want to delete Oak Floor from the library?";
    const auto deleteShown = [&](const road::TextMatch& shown, const std::string& picture) {
        clickOn(session, shown);
        session.settle(500ms);
        session.keys({"Delete"});
        std::optional<road::TextMatch> yes;
        session.screenshotWhen([&](const road::Screenshot&) {
            const auto shot = session.screenshotWithMenus();
            if (!shot) {
                return false;
            }
            const auto asked = road::findText(*shot, question, road::Rect{0, 0, shot->width, shot->height});
            if (!asked) {
                return false;
            }
            yes = road::findText(*shot, "Yes", road::Rect{asked->x - 100, asked->y + asked->height,
                                                          asked->x + asked->width + 100, asked->y + 150}, 0.1);
            return yes.has_value();
        });
        if (!yes) {
            keepScreen(session, picture);
        }
        ASSERT_TRUE(yes.has_value()) << "no question before the deletion";
        clickOn(session, *yes);
        session.settle();
    };
    deleteShown(*shownAgain, "library-editing-question.png");
    if (HasFatalFailure()) {
        return;
    }
    // Once the deleted one has gone, the copy alone is left.
    std::optional<road::TextMatch> copyAgain;
    session.screenshotWhen([&](const road::Screenshot& shot) {
        copyAgain = road::findText(shot, "Oak Floor", road::Rect{shot.width / 2, 0, shot.width, shot.height});
        return copyAgain.has_value() &&
               !road::findText(shot, "Oak Floor",
                               road::Rect{shot.width / 2, copyAgain->y + copyAgain->height, shot.width, shot.height});
    });
    if (!copyAgain) {
        keepScreen(session, "library-editing-first-deleted.png");
    }
    ASSERT_TRUE(copyAgain.has_value()) << "the pasted copy is not shown after the new start";
    deleteShown(*copyAgain, "library-editing-second-question.png");
    if (HasFatalFailure()) {
        return;
    }
    const auto after = session.screenshotWhen([&](const road::Screenshot& shot) {
        return !road::findText(shot, "Oak Floor", road::Rect{shot.width / 2, 0, shot.width, shot.height});
    });
    ASSERT_TRUE(after.has_value());
    EXPECT_FALSE(road::findText(*after, "Oak Floor", road::Rect{after->width / 2, 0, after->width, after->height}))
        << "the item is still shown";

    const auto status = road::exitWithFileMenu(session, frameAgain);
    ASSERT_TRUE(status.has_value()) << "the program did not end after File > Exit";
    EXPECT_EQ(*status, 0);
    const auto library = road::findFileBelow(session.folder() / "home", "Import.brolt");
    ASSERT_TRUE(library.has_value());
    LibraryDatabase database(library->string());
    EXPECT_EQ(database.getElementCount(), 0);
    const auto view = database.loadLibraryView(1);
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->getItemIds().empty());
}
