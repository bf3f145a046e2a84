#include "app/FrameDialogs.h"

#include <utility>

#include "shell/PrefMgr.h"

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
    PrefMgr& prefs = getPrefMgr();
    templatePath = prefs.getText(prefs.getFlag(kPrefMetric) ? 128 : 125);
    return true;
}

PlanStyleRunner setPlanStyleRunner(PlanStyleRunner runner)
{
    return std::exchange(planStyleRunner(), std::move(runner));
}
