#include "dialogs/newWorkingPlanDlg.h"

#include <string>

#include "dialogs/DialogRunner.h"

int32_t newWorkingPlanDlg(TovelView*, int32_t floor, bool& takeRoof)
{
    DialogRequest request;
    request.resourceId = kNewFloorDialogId;
    request.title = "New Floor";
    request.text = std::to_string(floor);
    request.buttons = {"OK", "Cancel"};
    // The dialog's controls are not built on this platform yet: without a
    // runner it counts as cancelled.
    const int32_t answer = runDialog(request, 0);
    takeRoof = (answer & kNewFloorTakeRoof) != 0;
    const int32_t choice = answer & ~kNewFloorTakeRoof;
    return choice == kNewFloorFromBelow || choice == kNewFloorBlank ? choice : 0;
}
