// A CAD block made of two crossing lines drawn in a plan, filed in the user
// library as a CAD block, then found with Library > Library Search... in the
// real program: the browser's preview of it shows the two lines crossing,
// not the block's empty box.
#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cad/Line.h"
#include "cad/cadBlock.h"
#include "cad/cadBlockInst.h"
#include "common/StateGuards.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "library/libElement.h"
#include "library/libraryManager.h"
#include "road/LibrarySearchSteps.h"
#include "road/PlanSteps.h"
#include "road/RoadPixels.h"
#include "road/RoadSession.h"
#include "road/SavedPlans.h"
#include "road/ScreenChecks.h"
#include "road/UserLibrary.h"

using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

// Two lines drawn corner to corner of a box 120 wide and 80 deep, made into
// a block the way a selection of them is, and filed as the library's CAD
// block "Crossing".
std::shared_ptr<libObjectElement> makeCrossingElement()
{
    testing_support::PreferencesGuard preferences;
    UnitSystemGuard units(false);
    Document document;
    document.setGenInfo(std::make_unique<genPlanInfo>(&document));
    document.setFloorPlan(1, std::make_unique<plan>(&document));
    plan* floor = document.getFloorPlan(1);
    std::vector<lobject*> selection;
    for (const pvector& drawn : {pvector(Location2(100.0, 50.0), Location2(220.0, 130.0)),
                                 pvector(Location2(100.0, 130.0), Location2(220.0, 50.0))}) {
        auto* line = new Line(drawn);
        line->setDocument(document);
        floor->addObject(line);
        selection.push_back(line);
    }
    auto* block = new cadBlock(*floor, &document, selection);
    block->setName("Crossing");
    if (!document.getGenInfo()->addCadBlock(block, false) || !floor->getAnnotationList().empty()) {
        return nullptr;
    }
    cadBlockInst instance(&document, block->getPictureIndex(), Location2(0.0, 0.0));
    std::shared_ptr<libObjectElement> element = libraryManager::makeLibraryElement(instance, 12);
    if (element) {
        element->setName("Crossing");
    }
    return element;
}

} // namespace

TEST(CadBlockPreviewRoad, ABlockOfTwoDrawnLinesShowsThemCrossingInTheLibraryPreview)
{
    road::RoadSession session("road-cad-block-preview");
    ASSERT_TRUE(session.ready()) << session.failure();

    const std::shared_ptr<libObjectElement> crossing = makeCrossingElement();
    ASSERT_NE(crossing, nullptr) << "the two lines made no library block";
    std::string failure;
    const auto userLibrary = road::fillUserLibrary(session, {{crossing.get(), {"Blocks"}}}, failure);
    ASSERT_TRUE(userLibrary.has_value()) << failure;

    std::optional<road::Screenshot> empty;
    const auto frame = road::startWithNewPlan(session, empty, failure);
    ASSERT_TRUE(frame.has_value()) << failure;
    const auto docked = road::showDockedBrowser(session);
    ASSERT_TRUE(docked.has_value()) << "no docked library browser";
    const road::Box canvas = road::planCanvas(*docked);
    session.moveMouse((canvas.left + canvas.right) / 2, (canvas.top + canvas.bottom) / 2);
    session.settle();
    const auto search =
        road::searchAndPickFirst(session, "crossing", "Crossing", "cad-block-preview-search.png", failure);
    ASSERT_TRUE(search.has_value()) << failure;
    session.xdotool({"windowunmap", *search});
    session.moveOffWindow();
    session.settle();

    // The thumbnail pane under the browser's tree, in the docked browser
    // right of the plan window and its scroll bar (the last fifth of the
    // screen), above the preview pane with its caption.
    const auto shown = session.screenshot();
    ASSERT_TRUE(shown.has_value());
    shown->savePng(road::artifactFolder() / "cad-block-preview.png");
    const road::Rect picture{shown->width * 81 / 100, shown->height / 2, shown->width - 5, shown->height * 72 / 100};
    const auto dark = [&](int x, int y) {
        if (!shown->contains(x, y)) {
            return false;
        }
        const uint32_t c = shown->at(x, y);
        return ((c >> 16) & 0xFF) < 90 && ((c >> 8) & 0xFF) < 90 && (c & 0xFF) < 90;
    };
    road::Box ink{picture.right, picture.bottom, picture.left, picture.top};
    int count = 0;
    for (int y = picture.top; y <= picture.bottom; ++y) {
        for (int x = picture.left; x <= picture.right; ++x) {
            if (dark(x, y)) {
                ink.left = std::min(ink.left, x);
                ink.right = std::max(ink.right, x);
                ink.top = std::min(ink.top, y);
                ink.bottom = std::max(ink.bottom, y);
                ++count;
            }
        }
    }
    ASSERT_GT(count, 80) << "the preview shows nothing";
    const auto darkNear = [&](int x, int y) {
        for (int dy = -2; dy <= 2; ++dy) {
            for (int dx = -2; dx <= 2; ++dx) {
                if (dark(x + dx, y + dy)) {
                    return true;
                }
            }
        }
        return false;
    };
    const int cx = (ink.left + ink.right) / 2;
    const int cy = (ink.top + ink.bottom) / 2;
    const int w = ink.right - ink.left;
    const int h = ink.bottom - ink.top;
    // Wider than deep, as the lines were drawn; they cross in the middle and
    // run out to the corners. Where the block's box would show its edges, in
    // the middle of each side, there is nothing.
    EXPECT_GT(w, h) << "the picture is not the 120 by 80 drawing";
    EXPECT_TRUE(darkNear(cx, cy)) << "the lines do not cross in the middle";
    EXPECT_TRUE(darkNear(cx + w / 4, cy - h / 4) || darkNear(cx + w / 4, cy + h / 4)) << "no diagonal";
    EXPECT_TRUE(darkNear(cx - w / 4, cy - h / 4) || darkNear(cx - w / 4, cy + h / 4)) << "no diagonal";
    EXPECT_FALSE(darkNear(cx, ink.top + 1)) << "an edge across the top: the box, not the lines";
    EXPECT_FALSE(darkNear(cx, ink.bottom - 1)) << "an edge across the bottom: the box, not the lines";
    EXPECT_FALSE(darkNear(ink.left + 1, cy)) << "an edge down the left: the box, not the lines";
    EXPECT_TRUE(session.programRunning());
}
