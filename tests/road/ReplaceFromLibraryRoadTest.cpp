// A CAD block instance of a plan opened from a file, selected with a click
// and replaced through its context menu's "&Replace from Library...": the
// dialog's "Library..." opens the chooser, a CAD block of the user library
// is picked there and OK replaces the instance by one of the chosen block,
// drawn where the old one stood; the plan saved then holds the new instance
// alone, and after Edit > Undo the plan saved again holds the old one.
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
#include "road/FourWallRoom.h"
#include "road/PlanSteps.h"
#include "road/RoadPixels.h"
#include "road/RoadSession.h"
#include "road/SavedPlans.h"
#include "road/ScreenChecks.h"
#include "road/UserLibrary.h"
#include "road/WallPlans.h"

using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

// A block 36 wide and 24 deep of the name: with cross, the two lines from
// corner to corner of its box (they meet in its middle); else its four
// sides, which leave the middle empty.
cadBlock* makeReplaceBlock(Document* document, const std::string& name, bool cross)
{
    auto* block = new cadBlock(document);
    block->setAxis(pvector(Location2(0.0, 0.0), Vector2(0.0, 1.0, 24.0)));
    block->setWidth(36.0);
    block->setName(name);
    if (cross) {
        block->addContentObject(new Line(pvector(Location2(-18.0, 0.0), Location2(18.0, 24.0))));
        block->addContentObject(new Line(pvector(Location2(18.0, 0.0), Location2(-18.0, 24.0))));
    } else {
        block->addContentObject(new Line(pvector(Location2(-18.0, 0.0), Location2(18.0, 0.0))));
        block->addContentObject(new Line(pvector(Location2(18.0, 0.0), Location2(18.0, 24.0))));
        block->addContentObject(new Line(pvector(Location2(18.0, 24.0), Location2(-18.0, 24.0))));
        block->addContentObject(new Line(pvector(Location2(-18.0, 24.0), Location2(-18.0, 0.0))));
    }
    block->registerContents();
    return block;
}

// The room of four 6-inch walls round 240 by 160 inches of centre lines
// with an instance of the block "Cross" centred on (60, 80); whether the
// plan was written.
bool writeCrossBlockPlan(const fs::path& path)
{
    testing_support::PreferencesGuard preferences;
    UnitSystemGuard units(false);
    fs::create_directories(path.parent_path());
    Document document;
    document.setGenInfo(std::make_unique<genPlanInfo>(&document));
    document.setFloorPlan(1, std::make_unique<plan>(&document));
    road::addFourJoinedWalls(document, 6.0);
    cadBlock* block = makeReplaceBlock(&document, "Cross", true);
    if (!document.getGenInfo()->addCadBlock(block, false) || block->getPictureIndex() != 0) {
        return false;
    }
    document.getFloorPlan(1)->addObject(new cadBlockInst(&document, 0, Location2(60.0, 80.0)));
    return document.saveToFile(path.string(), true) == 0;
}

// The library element of the block "Frame" (its four sides), as Add to
// Library files a CAD block.
std::shared_ptr<libObjectElement> makeFrameBlockElement()
{
    testing_support::PreferencesGuard preferences;
    UnitSystemGuard units(false);
    Document document;
    document.setGenInfo(std::make_unique<genPlanInfo>(&document));
    document.setFloorPlan(1, std::make_unique<plan>(&document));
    cadBlock* block = makeReplaceBlock(&document, "Frame", false);
    if (!document.getGenInfo()->addCadBlock(block, false)) {
        return nullptr;
    }
    cadBlockInst instance(&document, block->getPictureIndex(), Location2(0.0, 0.0));
    std::shared_ptr<libObjectElement> element = libraryManager::makeLibraryElement(instance, 12);
    if (element) {
        element->setName("Frame");
    }
    return element;
}

// The screen once the pointer is off the plan.
std::optional<road::Screenshot> replaceSettledShot(road::RoadSession& session)
{
    session.moveOffWindow();
    session.settle();
    return session.screenshot();
}

// The names of the blocks the saved plan's instances draw, and where they
// stand.
struct SavedInstances {
    std::vector<std::string> names;
    std::vector<Location2> places;
};

std::string readSavedInstances(const fs::path& path, SavedInstances& found)
{
    return road::visitSavedPlan(path, [&](Document&, plan& floor) {
        for (lobject* object : floor.getAnnotationList()) {
            const auto* instance = dynamic_cast<const cadBlockInst*>(object);
            if (instance == nullptr) {
                continue;
            }
            const cadBlock* block = instance->getBlock();
            found.names.push_back(block != nullptr ? block->getName() : std::string("(none)"));
            found.places.push_back(instance->getPosition());
        }
    });
}

} // namespace

TEST(ReplaceFromLibraryRoad, ABlockInstanceIsReplacedByALibraryBlockFromItsContextMenuAndUndoBringsItBack)
{
    road::RoadSession session("road-replace-block");
    ASSERT_TRUE(session.ready()) << session.failure();
    const std::shared_ptr<libObjectElement> frameBlock = makeFrameBlockElement();
    ASSERT_NE(frameBlock, nullptr);
    std::string failure;
    ASSERT_TRUE(road::fillUserLibrary(session, {{frameBlock.get(), {"Blocks"}}}, failure).has_value()) << failure;
    const fs::path original = session.folder() / "plans" / "cross.plan";
    ASSERT_TRUE(writeCrossBlockPlan(original));

    std::string frame;
    const auto opened = road::openPlanInSelectObjects(session, original, frame, failure);
    ASSERT_TRUE(opened.has_value()) << failure;
    EXPECT_TRUE(opened->savePng(road::artifactFolder() / "replace-block-opened.png"));
    const auto room = road::fourWallRoomOn(*opened);
    ASSERT_TRUE(room.has_value()) << "no walls drawn";
    // The cross's lines meet in the instance's middle; the frame's sides
    // run along its box, which the cross touches only at its corners.
    const road::Point middle = room->screenOf(60, 80);
    const road::Point frontSide = room->screenOf(60, 68);
    ASSERT_GT(road::pixelsNear(*opened, middle, 3.0, 0x000000), 0) << "the instance is not drawn";
    ASSERT_EQ(road::pixelsNear(*opened, frontSide, 2.0, 0x000000), 0) << "something lies on the box's side";

    // A click on one of its lines selects it; its context menu offers
    // "Replace from Library...".
    const road::Point onLine = room->screenOf(51, 74);
    session.click(int(onLine.x), int(onLine.y));
    session.settle();
    session.waitPastDoubleClick();
    session.click(int(onLine.x), int(onLine.y), 3);
    std::optional<road::TextMatch> item;
    std::optional<road::Screenshot> menuShot;
    session.screenshotWhen([&](const road::Screenshot&) {
        menuShot = session.screenshotWithMenus();
        item = menuShot ? road::findText(*menuShot, "&Replace from Library...",
                                         {0, 0, menuShot->width, menuShot->height}, 0.1)
                        : std::nullopt;
        return item.has_value();
    });
    if (menuShot) {
        EXPECT_TRUE(menuShot->savePng(road::artifactFolder() / "replace-block-menu.png"));
    }
    ASSERT_TRUE(item.has_value()) << "the instance's context menu offers no Replace from Library";
    session.click(item->x + item->width / 2, item->y + item->height / 2);
    const auto replaceWindow = session.waitForWindow("^Replace From Library$", 10s);
    ASSERT_TRUE(replaceWindow.has_value()) << road::otherWindows(session);
    const auto dialog = road::dialogShowing(session, {"No Item Selected", "Library...", "Replace selected object"});
    ASSERT_TRUE(dialog.has_value()) << "the replace dialog does not show its choices";
    EXPECT_TRUE(dialog->savePng(road::artifactFolder() / "replace-block-dialog.png"));
    // The button, not the frame's Library menu above the plan.
    const std::optional<road::Rect> placed = road::searchWindowBox(session, *replaceWindow);
    ASSERT_TRUE(placed.has_value()) << "the replace dialog has no place on the screen";
    const auto libraryButton = road::findText(*dialog, "Library...", *placed, 0.1);
    ASSERT_TRUE(libraryButton.has_value()) << "no Library... button";
    session.click(libraryButton->x + libraryButton->width / 2, libraryButton->y + libraryButton->height / 2);
    const std::string picked = road::pickInLibraryChooser(session, "Frame");
    ASSERT_EQ(picked, "");
    const auto chosen = road::dialogShowing(session, {"Frame", "Library...", "Replace selected object"});
    ASSERT_TRUE(chosen.has_value()) << "the dialog does not name the chosen block";
    EXPECT_TRUE(chosen->savePng(road::artifactFolder() / "replace-block-chosen.png"));
    const road::Rect whole{0, 0, chosen->width, chosen->height};
    const auto ok = road::findText(*chosen, "OK", whole, 0.1);
    ASSERT_TRUE(ok.has_value()) << "no OK in the replace dialog";
    session.click(ok->x + ok->width / 2, ok->y + ok->height / 2);
    ASSERT_TRUE(road::waitWindowGone(session, "^Replace From Library$")) << "OK left the dialog open";
    EXPECT_TRUE(road::answerMessages(session, 1000ms).empty()) << "the replacement showed a message";

    // The frame stands where the cross stood: ink on its front side, none
    // in its middle.
    session.waitPastDoubleClick();
    session.click(int(room->outside().x), int(room->outside().y));
    const auto replaced = replaceSettledShot(session);
    ASSERT_TRUE(replaced.has_value());
    EXPECT_TRUE(replaced->savePng(road::artifactFolder() / "replace-block-replaced.png"));
    EXPECT_GT(road::pixelsNear(*replaced, frontSide, 2.0, 0x000000), 0) << "the frame is not drawn";
    EXPECT_EQ(road::pixelsNear(*replaced, middle, 3.0, 0x000000), 0) << "the cross is still drawn";

    const fs::path afterReplace = session.folder() / "plans" / "replaced.plan";
    ASSERT_TRUE(road::saveAs(session, frame, afterReplace)) << session.windowName(frame);
    SavedInstances replacedSaved;
    ASSERT_EQ(readSavedInstances(afterReplace, replacedSaved), "");
    EXPECT_EQ(replacedSaved.names, std::vector<std::string>{"Frame"});
    ASSERT_EQ(replacedSaved.places.size(), 1u);
    EXPECT_NEAR(replacedSaved.places[0].x, 60.0, 0.5);
    EXPECT_NEAR(replacedSaved.places[0].y, 80.0, 0.5);

    // Edit > Undo: the cross comes back in the frame's place.
    session.chooseMenu({"alt+e", "u"});
    const auto undone = replaceSettledShot(session);
    ASSERT_TRUE(undone.has_value());
    EXPECT_TRUE(undone->savePng(road::artifactFolder() / "replace-block-undone.png"));
    EXPECT_GT(road::pixelsNear(*undone, middle, 3.0, 0x000000), 0) << "Undo did not bring the cross back";
    EXPECT_EQ(road::pixelsNear(*undone, frontSide, 2.0, 0x000000), 0) << "the frame is still drawn";
    const fs::path afterUndo = session.folder() / "plans" / "undone.plan";
    ASSERT_TRUE(road::saveAs(session, frame, afterUndo)) << session.windowName(frame);
    SavedInstances undoneSaved;
    ASSERT_EQ(readSavedInstances(afterUndo, undoneSaved), "");
    EXPECT_EQ(undoneSaved.names, std::vector<std::string>{"Cross"});
    EXPECT_TRUE(session.programRunning());
}
