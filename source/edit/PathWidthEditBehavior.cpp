/*
 * Only forwards the controller and behaviour id 31 to the generic edit.
 */
#include "edit/PathWidthEditBehavior.h"

PathWidthEditBehavior::PathWidthEditBehavior(edit* controller) : GenericEditBehavior(controller, kBehaviorId, false) {}
