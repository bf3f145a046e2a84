/*
 * An entry keeps the object's pointer and nothing of the controller.
 */
#include "edit/editEntry.h"

editEntry::editEntry(lobject* object, edit&) : mObject(object) {}
