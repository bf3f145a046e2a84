/*
 * Sends the plan-style question to an installed runner, or to the real dialog when none is set.
 */
#include "app/FrameDialogs.h"

#include <utility>

#include "dialogs/OpenPlanStyleDlg.h"

namespace {

PlanStyleRunner& planStyleRunner()
{
    static PlanStyleRunner runner;
    return runner;
}

} // namespace

bool runOpenPlanStyleDialog(const std::string& category, std::string& templatePath)
{
    if (planStyleRunner()) {
        return planStyleRunner()(category, templatePath);
    }
    return chooseNewPlanTemplate(nullptr, templatePath, category);
}

PlanStyleRunner setPlanStyleRunner(PlanStyleRunner runner)
{
    // The previous runner comes back so that the caller can restore it.
    return std::exchange(planStyleRunner(), std::move(runner));
}
