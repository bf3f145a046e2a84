#pragma once
// The one-shot commands that flip the selected doors: "Change Opening/Hinge
// Side" hangs each door's leaf on the other jamb of its doorway, "Change
// Swing Side" makes it open toward the other face of its wall.
#include <cstdint>
#include <vector>

#include "edit/EditCommandBehavior.h"

class door;

constexpr int32_t kChangeDoorHingeSideCommand = 581;
constexpr int32_t kChangeDoorSwingSideCommand = 582;

// The selected doors in selection order, or the edited object when it is a
// door and nothing else is selected.
std::vector<door*> selectedDoors(const edit& controller);

class ChangeDoorHingeSideCommand : public EditCommandBehavior {
public:
    explicit ChangeDoorHingeSideCommand(edit& owner);
    // A door whose hinges cannot move is reported once; always succeeds.
    bool mouseUp(std::vector<lobject*>& changed, lobject* source, lobject* copy) override;
};

class ChangeDoorSwingSideCommand : public EditCommandBehavior {
public:
    explicit ChangeDoorSwingSideCommand(edit& owner);
    // Always succeeds.
    bool mouseUp(std::vector<lobject*>& changed, lobject* source, lobject* copy) override;
};
