// Passing a library item on in the real program's library browser: "Oak
// Floor" of the user library copied to the export library with "Copy to
// Export", the export library written as Gift.broltz (its first entry the
// database "Gift.brolt"), and that file imported again: the program tells
// that one item came and shows it under "Import".
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/ZipPackage.h"
#include "library/LibMgr.h"
#include "library/LibraryDatabase.h"
#include "library/LibraryView.h"
#include "materials/matDesc.h"
#include "road/FileDialogs.h"
#include "road/PlanSteps.h"
#include "road/RoadSession.h"
#include "road/ScreenChecks.h"
#include "road/UserLibrary.h"

using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

// Every place the text shows, top to bottom, in the docked browser (the
// right half) or, with menus and boxes drawn in, anywhere.
std::vector<road::TextMatch> transferLabels(road::RoadSession& session, const std::string& text, bool anywhere,
                                            double tolerance = 0.03)
{
    // An empty list stands both for a missing screenshot and for text that is nowhere, so callers
    // cannot tell the two apart.
    std::vector<road::TextMatch> found;
    const auto shot = anywhere ? session.screenshotWithMenus() : session.screenshot();
    if (!shot) {
        return found;
    }
    // Upper edge of the strip still to be searched. A match at y 100 with height 12 moves it to
    // 112, so a second label on the same row is passed over, and the loop ends because each match
    // pushes the edge down.
    int top = 0;
    while (top < shot->height) {
        // On a screen 1280 wide the docked browser is searched from x 640 to 1280, and the whole
        // screen from x 0.
        const auto match = road::findText(*shot, text, road::Rect{anywhere ? 0 : shot->width / 2, top, shot->width,
                                                                  shot->height},
                                          tolerance);
        if (!match) {
            break;
        }
        found.push_back(*match);
        top = match->y + match->height;
    }
    return found;
}

// Polls until the text shows in at least `count` places and gives the lowest of them. A caller
// that needs the topmost has to take the front of transferLabels itself.
std::optional<road::TextMatch> transferWaitFor(road::RoadSession& session, const std::string& text, bool anywhere,
                                               size_t count = 1, double tolerance = 0.03)
{
    std::optional<road::TextMatch> last;
    // The screenshot handed in is ignored: transferLabels takes its own, because menus and boxes
    // are drawn in only by screenshotWithMenus.
    session.screenshotWhen([&](const road::Screenshot&) {
        const std::vector<road::TextMatch> found = transferLabels(session, text, anywhere, tolerance);
        if (found.size() < count) {
            return false;
        }
        last = found.back();
        return true;
    });
    // Set only by a poll that found enough places, so it stays empty when the wait runs out.
    return last;
}

// The text in the rows just below a tree node, indented under it.
std::optional<road::TextMatch> transferWaitBelow(road::RoadSession& session, const std::string& text,
                                                 const road::TextMatch& node)
{
    std::optional<road::TextMatch> found;
    session.screenshotWhen([&](const road::Screenshot& shot) {
        // For a node at y 200 with height 12 the strip runs from 212 to 268, about four rows.
        // Starting at the node's own x leaves out text that stands further left.
        found = road::findText(shot, text, road::Rect{node.x, node.y + node.height, shot.width, node.y + 4 * node.height + 20});
        return found.has_value();
    });
    return found;
}

// Clicks the middle of the label, so a match at x 100 that is 60 wide is hit at 130; button 3
// opens the context menu.
void transferClick(road::RoadSession& session, const road::TextMatch& match, int button = 1)
{
    session.click(match.x + match.width / 2, match.y + match.height / 2, button);
}

// Keeps a picture for a failed step. It has to run before the ASSERT, which leaves the test at
// once, and a missing screenshot or folder error is passed over so that the ASSERT still gives the
// reason.
void transferKeepScreen(road::RoadSession& session, const std::string& name)
{
    if (const auto shot = session.screenshotWithMenus()) {
        std::error_code error;
        fs::create_directories(OLVARO_ROAD_ARTIFACTS, error);
        shot->savePng(fs::path(OLVARO_ROAD_ARTIFACTS) / name);
    }
}

} // namespace

TEST(LibraryTransferRoad, AnItemCopiedToExportIsExportedZippedAndImportedAgain)
{
    road::RoadSession session("road-library-transfer");
    ASSERT_TRUE(session.ready()) << session.failure();
    // A first run makes the fixed libraries; the user library then gets its
    // material.
    auto material = std::make_shared<matDesc>();
    // Material and element get the same name, the text looked for on the screen from here on.
    material->setName("Oak Floor");
    libObjectElement element(material, true);
    element.setName("Oak Floor");
    element.setKind(8);
    std::string failure;
    // The element is handed over by address and so must outlive this call; "Floors" is the tree
    // node it is later found under.
    const auto userLibrary = road::fillUserLibrary(session, {{&element, {"Floors"}}}, failure);
    ASSERT_TRUE(userLibrary.has_value()) << failure;

    std::optional<road::Screenshot> empty;
    const auto frame = road::startWithNewPlan(session, empty, failure);
    ASSERT_TRUE(frame.has_value()) << failure;
    road::menu(session, "l", "l");
    session.settle();
    const auto user = transferWaitFor(session, "User Libraries", false);
    if (!user) {
        transferKeepScreen(session, "library-transfer-browser.png");
    }
    ASSERT_TRUE(user.has_value()) << "no docked library browser";
    transferClick(session, *user);
    session.settle(500ms);
    // The click selects the row and the pause lets it settle, so that Right opens this node and
    // its children can be read.
    session.keys({"Right"});
    const auto floors = transferWaitFor(session, "Floors", false);
    ASSERT_TRUE(floors.has_value()) << "no \"Floors\" in the docked browser";
    transferClick(session, *floors);
    session.settle(500ms);
    session.keys({"Right"});
    auto oak = transferWaitFor(session, "Oak Floor", false);
    if (!oak) {
        transferKeepScreen(session, "library-transfer-floors.png");
    }
    ASSERT_TRUE(oak.has_value()) << "\"Oak Floor\" does not show under \"Floors\"";

    // Right-click "Oak Floor", "Copy to Export".
    transferClick(session, *oak);
    session.settle(500ms);
    transferClick(session, *oak, 3);
    const auto copyToExport = transferWaitFor(session, "Copy to Export", true);
    ASSERT_TRUE(copyToExport.has_value()) << "no context menu on the item";
    transferClick(session, *copyToExport);
    session.settle();
    // The topmost match is taken as the category, which transferWaitFor would not give; this reads
    // the screen once, hence the settle before it.
    std::vector<road::TextMatch> exports = transferLabels(session, "Export", false);
    ASSERT_FALSE(exports.empty()) << "no \"Export\" category";
    const road::TextMatch exportCategory = exports.front();
    // The original "Oak Floor" is still in the tree, so a search of the whole pane could match it
    // instead of the copy.
    const auto copied = transferWaitBelow(session, "Oak Floor", exportCategory);
    if (!copied) {
        transferKeepScreen(session, "library-transfer-copied.png");
    }
    ASSERT_TRUE(copied.has_value()) << "the copy does not show under \"Export\"";

    // Right-click "Export", "Export Library...", Gift.broltz, No to clearing.
    transferClick(session, exportCategory, 3);
    const auto exportEntry = transferWaitFor(session, "Export Library...", true);
    ASSERT_TRUE(exportEntry.has_value()) << "no \"Export Library...\" on the export category";
    transferClick(session, *exportEntry);
    const fs::path gift = session.folder() / "Gift.broltz";
    road::answerFileDialog(session, "^Export Library Data$", gift.string(), false);
    // The lowest match is used, so the same letters higher up in the question would not be
    // clicked. "No" and "OK" are searched with a tolerance of 0.1 instead of 0.03.
    const auto no = transferWaitFor(session, "No", true, 1, 0.1);
    if (!no) {
        transferKeepScreen(session, "library-transfer-question.png");
    }
    ASSERT_TRUE(no.has_value()) << "no question whether to clear the export library";
    transferClick(session, *no);
    session.settle();
    std::vector<std::string> entries;
    ASSERT_TRUE(listZipMembers(gift.string(), entries)) << "no zipped library written";
    // Must hold before front() is called, which is undefined on an empty vector.
    ASSERT_FALSE(entries.empty());
    EXPECT_EQ(entries.front(), "Gift.brolt");

    // Right-click "Import", "Import Library (.brolt, .broltz)...", Gift.broltz.
    const auto importCategory = transferWaitFor(session, "Import", false);
    ASSERT_TRUE(importCategory.has_value());
    transferClick(session, *importCategory, 3);
    const auto importEntry = transferWaitFor(session, "Import Library (.brolt, .broltz)...", true);
    ASSERT_TRUE(importEntry.has_value()) << "no import entry on the import category";
    transferClick(session, *importEntry);
    road::answerFileDialog(session, "^Import Library Data$", gift.string(), true);
    // The whole sentence has to match, number included, so a message with another count runs into
    // the timeout.
    const auto told = transferWaitFor(session, "1 items were imported into the library.", true);
    if (!told) {
        transferKeepScreen(session, "library-transfer-imported.png");
    }
    ASSERT_TRUE(told.has_value()) << "the import does not tell how many items came";
    const auto ok = transferWaitFor(session, "OK", true, 1, 0.1);
    ASSERT_TRUE(ok.has_value());
    transferClick(session, *ok);
    session.settle();
    // Reuses the place read before the import, which holds only while no row above "Import" is
    // added or removed.
    transferClick(session, *importCategory);
    session.settle(500ms);
    session.keys({"Right"});
    const auto imported = transferWaitBelow(session, "Oak Floor", *importCategory);
    if (!imported) {
        transferKeepScreen(session, "library-transfer-after.png");
    }
    // Not an ASSERT, so the program is still stopped below when the item is missing.
    EXPECT_TRUE(imported.has_value()) << "the imported item does not show under \"Import\"";
    session.stopProgram();
}
