#include "stairs/AutoStairWellCommand.h"

#include "edit/edit.h"
#include "error/VixException.h"
#include "stairs/stairSection.h"

AutoStairWellCommand::AutoStairWellCommand(edit& owner) : EditCommandBehavior(owner, kAutoStairWellCommand) {}

bool AutoStairWellCommand::mouseUp(std::vector<lobject*>&, lobject*, lobject*)
{
    auto* section = dynamic_cast<stairSection*>(getEdit().getObject());
    if (section == nullptr) {
        VIX_THROW(kVixNullPointer, "stairSection");
    }
    auto* last = dynamic_cast<stairSection*>(section->findRunEnd(1, 1));
    (last != nullptr ? last : section)->makeAutoStairwell(true);
    // Every section's end that stops in a wall gets a doorway as wide as
    // the stair.
    section->fitStaircaseDoorways();
    return true;
}
