// The floor indicator of the tool bars.
#include <string>

#include "shell/ToolbarMgr.h"
#include "shell/TovelView.h"
#include "document/plan.h"

void ToolbarMgr::updateFloorDisplay()
{
    mFloorDisplay.clear();
    const TovelView* view = getFrontView();
    const basePlan* sheet = view != nullptr ? view->getBasePlanPtr() : nullptr;
    const plan* floorPlan = sheet != nullptr ? sheet->getPlanPtr() : nullptr;
    if (floorPlan == nullptr) {
        return;
    }
    mFloorDisplay = floorPlan->isAtticFloor() ? "A" : std::to_string(floorPlan->getFloorNumber());
}
