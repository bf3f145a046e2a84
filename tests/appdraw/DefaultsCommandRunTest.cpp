// The real program in this process: Arrow Defaults chosen in a new plan
// window opens the arrow defaults dialog over the plan's default text; the
// dialog cancelled is no undo step, confirmed it is one, and either way the
// window is back in its mode afterwards.
#include <vector>

#include <gtest/gtest.h>

#include "appdraw/PlanWindowRun.h"
#include "common/StateGuards.h"
#include "dialogs/DialogRunner.h"
#include "document/genPlanInfo.h"

namespace {

using namespace appdraw;

constexpr int32_t kArrowDefaults = 20085;
constexpr int kTextKind = 27;

} // namespace

TEST(DefaultsCommandRun, ArrowDefaultsOpenOverTheDefaultTextAndOnlyAConfirmedDialogIsAnUndoStep)
{
    runOnNewPlanWindow([](const NewPlanWindow& open) {
        const auto& [window, info, view, document, floor, background] = open;
        choose(kCommandSelectObjects);
        pumpEventsUntil([&] { return info.getMode() == kCommandSelectObjects; }, 3000);

        std::vector<DialogRequest> shown;
        int32_t answer = 0;
        const testing_support::HookGuard<DialogRunner> runner{setDialogRunner, [&](const DialogRequest& request) {
                                                                  shown.push_back(request);
                                                                  return answer;
                                                              }};
        struct Case {
            int32_t answer;
            int32_t steps;
        };
        for (const Case& c : {Case{0, 0}, Case{1, 1}}) {
            shown.clear();
            answer = c.answer;
            const int32_t before = undoSteps(document);
            choose(kArrowDefaults);
            pumpEventsUntil([&] { return !shown.empty(); }, 2000);
            ASSERT_EQ(shown.size(), 1u) << "Arrow Defaults opened no dialog (answer " << c.answer << ")";
            EXPECT_EQ(shown.front().title, "Arrow Defaults");
            ASSERT_EQ(shown.front().objects.size(), 1u);
            EXPECT_EQ(shown.front().objects.front(), document.getGenInfo()->getDefaultObject(kTextKind));
            EXPECT_EQ(undoSteps(document), before + c.steps) << "answer " << c.answer;
            pumpEventsUntil([&] { return info.getMode() == kCommandSelectObjects; }, 2000);
            EXPECT_EQ(info.getMode(), kCommandSelectObjects) << "the window stayed in the defaults mode";
        }
    });
}
