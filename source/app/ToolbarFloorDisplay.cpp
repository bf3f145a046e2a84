// The floor indicator of the tool bars.
#include <string>

#include "shell/ToolbarMgr.h"
#include "shell/TovelView.h"
#include "document/plan.h"

namespace {

// "Select the current floor and reference floor": its button shows the floor.
constexpr int32_t kFloorButtonCommand = 685;

} // namespace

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
    // The floor button shows the floor.
    setButtonLabel(kFloorButtonCommand, mFloorDisplay);
}
