#pragma once
// The one-shot commands that flip the selected doors: "Change Opening/Hinge
// Side" hangs each door's leaf on the other jamb of its doorway, "Change
// Swing Side" makes it open toward the other face of its wall; and those
// that make or delete the gable marker over the selected doors and windows,
// which the next roof build reads.
#include <cstdint>
#include <vector>

#include "edit/EditCommandBehavior.h"

class door;

constexpr int32_t kChangeDoorHingeSideCommand = 581;
constexpr int32_t kChangeDoorSwingSideCommand = 582;
constexpr int32_t kMakeGableOverOpeningCommand = 664;
constexpr int32_t kDeleteGableOverOpeningCommand = 20018;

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

// Each selected opening's gable marker is made afresh (a marker already
// there deleted first); the rooms are found again at the next rebuild.
class MakeGableOverOpeningCommand : public EditCommandBehavior {
public:
    explicit MakeGableOverOpeningCommand(edit& owner);
    bool mouseUp(std::vector<lobject*>& changed, lobject* source, lobject* copy) override;
};

// Each selected opening's gable marker is deleted.
class DeleteGableOverOpeningCommand : public EditCommandBehavior {
public:
    explicit DeleteGableOverOpeningCommand(edit& owner);
    bool mouseUp(std::vector<lobject*>& changed, lobject* source, lobject* copy) override;
};
