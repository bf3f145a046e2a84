#pragma once
// One selected object of an edit controller.
#include "model/lobject.h"

class edit;

class editEntry : public lobject {
public:
    // An entry for an object of the controller's selection.
    editEntry(lobject* object, edit& controller);

    // The selected object; null when there is none.
    lobject* getEEObj() const { return mObject; }

private:
    // Not owned: the object belongs to its plan.
    lobject* mObject;
};
