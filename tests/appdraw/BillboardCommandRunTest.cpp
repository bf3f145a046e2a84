// The real program in this process: the new-image commands open the image's
// dialog; cancelled, nothing changes; confirmed, the image becomes the
// library browser's selection and the window switches to placing it.
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "appdraw/PlanWindowRun.h"
#include "common/StateGuards.h"
#include "dialogs/DialogRunner.h"
#include "images/BillBoard.h"
#include "library/LibMgr.h"
#include "library/libraryManager.h"
#include "symbols/plantImage.h"

namespace {

using namespace appdraw;

constexpr int32_t kNewNonRotatingBillboard = 20216;
constexpr int32_t kNewPlantImage = 20077;
constexpr int32_t kPlaceImage = 467;
constexpr int32_t kPlacePlantImage = 466;

std::shared_ptr<libObjectElement> currentElement()
{
    std::shared_ptr<libObjectElement> element;
    libraryManager::getInstance().getCurrentElement(element);
    return element;
}

} // namespace

TEST(BillboardCommandRun, ACancelledImageChangesNothingAndAConfirmedOneIsPlacedFromTheLibrary)
{
    runOnNewPlanWindow([](const NewPlanWindow& open) {
        const auto& [window, info, view, document, floor, background] = open;
        libraryManager::getInstance().setCurrentElement(nullptr);
        choose(kCommandSelectObjects);
        pumpEventsUntil([&] { return info.getMode() == kCommandSelectObjects; }, 3000);

        // What each dialog was shown on, read while it shows (the image goes
        // when the command ends).
        struct Shown {
            size_t objects = 0;
            bool billboard = false;
            bool nonRotating = false;
        };
        std::vector<Shown> shown;
        int32_t answer = 0;
        const testing_support::HookGuard<DialogRunner> runner{setDialogRunner, [&](const DialogRequest& request) {
                                                                  Shown seen;
                                                                  seen.objects = request.objects.size();
                                                                  auto* image = seen.objects == 1
                                                                                    ? dynamic_cast<BillBoard*>(request.objects.front())
                                                                                    : nullptr;
                                                                  seen.billboard = image != nullptr;
                                                                  seen.nonRotating = image != nullptr && image->isFixedOrientation();
                                                                  shown.push_back(seen);
                                                                  return answer;
                                                              }};
        // Cancelled: no library selection, the window stays selecting.
        const size_t objectsBefore = floor->getAnnotationList().size();
        choose(kNewNonRotatingBillboard);
        pumpEventsUntil([&] { return !shown.empty(); }, 2000);
        ASSERT_EQ(shown.size(), 1u) << "the command opened no dialog";
        EXPECT_EQ(shown.front().objects, 1u);
        EXPECT_TRUE(shown.front().billboard) << "the dialog is not the new billboard's";
        EXPECT_TRUE(shown.front().nonRotating);
        pumpEventsUntil([] { return false; }, 200);
        EXPECT_EQ(currentElement(), nullptr) << "a cancelled image became a library element";
        EXPECT_EQ(info.getMode(), kCommandSelectObjects);
        EXPECT_EQ(floor->getAnnotationList().size(), objectsBefore);

        // Confirmed: the image is the library's new selection and the window
        // places images.
        struct Case {
            int32_t command;
            int32_t placing;
            bool plant;
        };
        for (const Case& c : {Case{kNewNonRotatingBillboard, kPlaceImage, false}, Case{kNewPlantImage, kPlacePlantImage, true}}) {
            shown.clear();
            answer = 1;
            choose(kCommandSelectObjects);
            pumpEventsUntil([&] { return info.getMode() == kCommandSelectObjects; }, 3000);
            choose(c.command);
            pumpEventsUntil([&] { return info.getMode() == c.placing; }, 3000);
            EXPECT_EQ(info.getMode(), c.placing) << c.command;
            const std::shared_ptr<libObjectElement> element = currentElement();
            ASSERT_NE(element, nullptr) << c.command;
            EXPECT_TRUE(element->isNew());
            auto* image = dynamic_cast<BillBoard*>(element->getObject().get());
            ASSERT_NE(image, nullptr) << c.command;
            EXPECT_EQ(dynamic_cast<plantImage*>(image) != nullptr, c.plant) << c.command;
            if (!c.plant) {
                EXPECT_TRUE(image->isFixedOrientation());
                EXPECT_EQ(image->getSymbolStyle(), 9);
            }
            EXPECT_EQ(floor->getAnnotationList().size(), objectsBefore) << "the image went into the plan";
        }
        libraryManager::getInstance().setCurrentElement(nullptr);
    });
}
