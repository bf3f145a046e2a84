#pragma once
// The Edit Area tool: a band dragged over a floor plan window becomes an
// edit area, which the window then edits like any polyline; moving, turning,
// copying or deleting it does the same to what lies inside it.
#include <cstdint>

#include "edit/CreateBoxBehavior.h"
#include "edit/EditCommandBehavior.h"

class CreateEditAreaBehavior : public DeviceBandBehavior {
public:
    explicit CreateEditAreaBehavior(edit& owner);

    // Makes the area over the band and hands the window an edit of it; false
    // outside floor plan views.
    bool mouseUp(std::vector<lobject*>& changed, lobject* source, lobject* copy) override;
    int32_t getCursorId() const override;
};

// "Allowed Angles" on a selected edit area whose walls stand off the plan's
// allowed angles: asks whether to turn the area (and so its walls) onto the
// 7.5-degree step or to add the walls' directions to the plan's allowed
// angles, and does it.
class EditAreaAllowedAnglesCommand : public EditCommandBehavior {
public:
    static constexpr int32_t kCommandId = 276;
    explicit EditAreaAllowedAnglesCommand(edit& owner);
    // True when the area was turned: its edit then ends like a turn.
    bool mouseUp(std::vector<lobject*>& changed, lobject* source, lobject* copy) override;
};
