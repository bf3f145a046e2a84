#include "stairs/AutoStairWellCommand.h"

#include "edit/edit.h"
#include "error/VixException.h"
#include "stairs/stairRunIterator.h"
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
    stairRunIterator walk(section, 0);
    while (polyLineS* member = walk.next()) {
        if (auto* flight = dynamic_cast<stairSection*>(member)) {
            flight->fitEndDoorway(1, true, nullptr);
        }
    }
    return true;
}
