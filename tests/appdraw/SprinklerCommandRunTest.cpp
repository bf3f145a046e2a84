// The real program in this process: Terrain > Sprinkler > Sprinkler Head
// lets the user choose a head from the library, and a click then places it
// with its watered circle drawn round the click; Sprinkler Line draws a pipe
// by a drag; saved and read back, the plan holds the head in its symbol
// object and the line.
#include <cmath>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "appdraw/PlanWindowRun.h"
#include "common/StateGuards.h"
#include "document/ObjectTraversal.h"
#include "model/fillStyle.h"
#include "foundation/devTrans.h"
#include "library/FloatingLibraryDialog.h"
#include "library/LibMgr.h"
#include "library/libraryManager.h"
#include "symbols/SymbolObject.h"
#include "symbols/sprinklerObject.h"

namespace {

using namespace appdraw;

constexpr int32_t kSprinklerHead = 20129;
constexpr int32_t kSprinklerLine = 20124;
constexpr uint32_t kSprinklersOnly = 0x400000;

struct SprinklersFound {
    std::vector<SymbolObject*> heads;
    std::vector<SprinklerLine*> lines;
};

SprinklersFound sprinklersOf(plan& floor)
{
    SprinklersFound found;
    floor.forEachObject(
        [&](lobject& object) {
            if (auto* placed = dynamic_cast<SymbolObject*>(&object);
                placed != nullptr && dynamic_cast<sprinklerObject*>(placed->getLinkedSymbol()) != nullptr) {
                found.heads.push_back(placed);
            }
            if (auto* line = dynamic_cast<SprinklerLine*>(&object)) {
                found.lines.push_back(line);
            }
        },
        VisitReach::plain);
    return found;
}

// The pixels that changed from one picture to the next within the ring
// between the two radii about the point.
int changedInRing(const std::vector<int64_t>& before, const std::vector<int64_t>& after, const Location2& at,
                  double inner, double outer)
{
    int count = 0;
    for (int y = 0; y < kBufferHeight; ++y) {
        for (int x = 0; x < kBufferWidth; ++x) {
            const double d = std::hypot(x - at.x, y - at.y);
            const size_t i = static_cast<size_t>(y) * kBufferWidth + static_cast<size_t>(x);
            if (d >= inner && d <= outer && before[i] != after[i]) {
                ++count;
            }
        }
    }
    return count;
}

} // namespace

TEST(SprinklerCommandRun, AChosenHeadIsPlacedByAClickWithItsSprayAndALineByADrag)
{
    runOnNewPlanWindow([](const NewPlanWindow& open) {
        const auto& [window, info, view, document, floor, background] = open;
        const devTrans transform = view.getTransform();
        const Location2 click(200, 200);
        const Location2 planClick = transform.deviceToPlan(click);
        // A head whose spray reaches 60 pixels from its centre.
        const double radius = std::hypot(transform.deviceToPlan(Location2(260, 200)).x - planClick.x,
                                         transform.deviceToPlan(Location2(260, 200)).y - planClick.y);
        auto head = std::make_shared<sprinklerObject>(nullptr);
        head->setSprayRadius(radius);
        head->setDimension(0, radius / 10.0);
        head->setDimension(1, radius / 10.0);
        fillStyle solid;
        solid.setPattern(1);
        solid.setColor(byLayerColor(rgbColor(0, 0, 255)));
        head->setFill(solid);

        int asked = 0;
        uint32_t askedMask = 0;
        const testing_support::HookGuard<FloatingLibraryDialog::ChooserAnswerer> chooser(
            FloatingLibraryDialog::setChooserAnswerer, [&](uint32_t mask, const LibraryItemData&) {
                ++asked;
                askedMask = mask;
                return std::make_shared<libObjectElement>(head, false);
            });
        libraryManager::getInstance().setCurrentElement(nullptr);
        choose(kSprinklerHead);
        pumpEventsUntil([&] { return info.getMode() == kSprinklerHead; }, 3000);
        ASSERT_EQ(asked, 1) << "the command did not ask the library for a head";
        EXPECT_EQ(askedMask, kSprinklersOnly) << "the chooser offers the sprinklers";
        ASSERT_EQ(info.getMode(), kSprinklerHead);

        const std::vector<int64_t> empty = bufferPixels(*window);
        appdraw::click(*window, static_cast<int>(click.x), static_cast<int>(click.y));
        pumpEventsUntil([&] { return !sprinklersOf(*floor).heads.empty(); }, 3000);
        ASSERT_EQ(sprinklersOf(*floor).heads.size(), 1u) << "the click placed no head";
        EXPECT_EQ(asked, 1) << "placing asked for a head again";
        EXPECT_EQ(info.getMode(), kSprinklerHead) << "the tool goes on placing heads";
        const std::vector<int64_t> placed = bufferPixels(*window);
        ASSERT_EQ(placed.size(), empty.size());
        // The watered circle is drawn round the click, filled, and not
        // beyond its radius.
        EXPECT_GT(changedInRing(empty, placed, click, 20.0, 55.0), 3000) << "no spray round the click";
        EXPECT_LT(changedInRing(empty, placed, click, 66.0, 120.0), 50) << "the spray reaches past its radius";

        // The library's own placing of the head it holds (the browser's
        // double click) posts the command: no second choice.
        choose(kCommandSelectObjects);
        pumpEventsUntil([&] { return info.getMode() == kCommandSelectObjects; }, 3000);
        window->postCommand(kSprinklerHead);
        pumpEventsUntil([&] { return info.getMode() == kSprinklerHead; }, 3000);
        EXPECT_EQ(info.getMode(), kSprinklerHead);
        EXPECT_EQ(asked, 1) << "the library's placing asked for a head";

        // A sprinkler line drawn by a drag.
        choose(kSprinklerLine);
        pumpEventsUntil([&] { return info.getMode() == kSprinklerLine; }, 3000);
        drag(*window, 40, 330, 360, 330);
        pumpEventsUntil([&] { return !sprinklersOf(*floor).lines.empty(); }, 3000);
        ASSERT_EQ(sprinklersOf(*floor).lines.size(), 1u) << "the drag drew no sprinkler line";
        const std::vector<int64_t> piped = bufferPixels(*window);
        EXPECT_GT(inkAround(piped, background, Location2(200, 330), 3), 0) << "the line is not drawn";

        // Saved and read back: one head in its symbol object, one line.
        const std::unique_ptr<Document> reread = savedAndReadBack(document, "sprinkler-run");
        ASSERT_NE(reread, nullptr) << "the plan was not saved and read back";
        plan* readFloor = reread->getFloorPlan(floor->getFloorNumber());
        ASSERT_NE(readFloor, nullptr);
        const SprinklersFound kept = sprinklersOf(*readFloor);
        ASSERT_EQ(kept.heads.size(), 1u);
        ASSERT_EQ(kept.lines.size(), 1u);
        EXPECT_EQ(kept.lines.front()->which(), 277);
        const auto* keptHead = dynamic_cast<sprinklerObject*>(kept.heads.front()->getLinkedSymbol());
        EXPECT_NEAR(keptHead->getSprayRadius(), radius, 1e-9);
        // Where the click put it: the head's place lies within its own size
        // of the click.
        const Location2 keptAt = kept.heads.front()->getDepthLine().getStart();
        EXPECT_LE(std::hypot(keptAt.x - planClick.x, keptAt.y - planClick.y), radius / 10.0 + 0.5);
        libraryManager::getInstance().setCurrentElement(nullptr);
    });
}
