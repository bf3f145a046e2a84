#include "openings/DoorSideCommands.h"

#include <algorithm>

#include "edit/edit.h"
#include "openings/door.h"

std::vector<door*> selectedDoors(const edit& controller)
{
    std::vector<door*> doors;
    const auto add = [&doors](lobject* object) {
        auto* each = dynamic_cast<door*>(object);
        // Each door flips once, however often the selection names it.
        if (each != nullptr && std::find(doors.begin(), doors.end(), each) == doors.end()) {
            doors.push_back(each);
        }
    };
    for (lobject* object : controller.getSelection()) {
        add(object);
    }
    if (doors.empty()) {
        add(controller.getObject());
    }
    return doors;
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
