#pragma once
// Groups of plan objects that behave as one object.
#include "model/PendingObject.h"

class Group : public PendingObject<Group, "Group", 258> {
};
