/*
 * Runs four one-shot edits on the selection: two flip doors, two set the gable mode of doors and
 * windows. Each command does its work in mouseUp, ignores the objects passed there and asks the
 * edit controller for its targets through selectedOf. The two flips differ only in the flag given
 * to door::flipSides, the two gable commands only in the mode given to setGablesOverSelection.
 */
#include "openings/DoorSideCommands.h"

#include <algorithm>

#include "document/Document.h"
#include "edit/edit.h"
#include "openings/door.h"

namespace {

// The selected objects of the kind in selection order, each once, or the
// edited object when it is of the kind and nothing else is selected.
template <class T>
std::vector<T*> selectedOf(const edit& controller)
{
    std::vector<T*> doors;
    const auto add = [&doors](lobject* object) {
        // The cast gives null for a null pointer as well as for another class, so one test drops
        // both.
        auto* each = dynamic_cast<T*>(object);
        // Each door flips once, however often the selection names it.
        if (each != nullptr && std::find(doors.begin(), doors.end(), each) == doors.end()) {
            doors.push_back(each);
        }
    };
    for (lobject* object : controller.getSelection()) {
        add(object);
    }
    // The filtered list is tested, not the selection: with only walls selected, the edited object
    // is still tried.
    if (doors.empty()) {
        add(controller.getObject());
    }
    return doors;
}

void setGablesOverSelection(edit& controller, int mode)
{
    for (opening* each : selectedOf<opening>(controller)) {
        each->setGableOverOpening(mode);
    }
    // Rooms are invalidated once, after the last marker has changed, even when no opening was
    // found.
    if (Document* document = controller.getDocPtr()) {
        document->invalidateRooms();
    }
}

} // namespace

std::vector<door*> selectedDoors(const edit& controller)
{
    return selectedOf<door>(controller);
}

ChangeDoorHingeSideCommand::ChangeDoorHingeSideCommand(edit& owner)
    : EditCommandBehavior(owner, kChangeDoorHingeSideCommand)
{
}

bool ChangeDoorHingeSideCommand::mouseUp(std::vector<lobject*>&, lobject*, lobject*)
{
    door::flipSides(false, selectedDoors(getEdit()));
    return true;
}

ChangeDoorSwingSideCommand::ChangeDoorSwingSideCommand(edit& owner)
    : EditCommandBehavior(owner, kChangeDoorSwingSideCommand)
{
}

bool ChangeDoorSwingSideCommand::mouseUp(std::vector<lobject*>&, lobject*, lobject*)
{
    door::flipSides(true, selectedDoors(getEdit()));
    return true;
}

MakeGableOverOpeningCommand::MakeGableOverOpeningCommand(edit& owner)
    : EditCommandBehavior(owner, kMakeGableOverOpeningCommand)
{
}

bool MakeGableOverOpeningCommand::mouseUp(std::vector<lobject*>&, lobject*, lobject*)
{
    setGablesOverSelection(getEdit(), 2);
    return true;
}

DeleteGableOverOpeningCommand::DeleteGableOverOpeningCommand(edit& owner)
    : EditCommandBehavior(owner, kDeleteGableOverOpeningCommand)
{
}

bool DeleteGableOverOpeningCommand::mouseUp(std::vector<lobject*>&, lobject*, lobject*)
{
    setGablesOverSelection(getEdit(), 1);
    return true;
}
