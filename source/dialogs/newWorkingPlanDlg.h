#pragma once
// The new-floor dialog: whether a new floor is built from the floor below it
// or made blank, and whether the roof goes along.
#include <cstdint>

class TovelView;

constexpr int32_t kNewFloorDialogId = 1111;
// Its answers; the roof option is added to the first.
constexpr int32_t kNewFloorFromBelow = 1;
constexpr int32_t kNewFloorBlank = 2;
constexpr int32_t kNewFloorTakeRoof = 0x100;

// Asks for the new floor of the number; 0 when cancelled, else
// kNewFloorFromBelow or kNewFloorBlank, and takeRoof tells the roof option.
int32_t newWorkingPlanDlg(TovelView* view, int32_t floor, bool& takeRoof);
