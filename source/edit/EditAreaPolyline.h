#pragma once
// The outline of an edit area.
#include "cad/polyLine.h"
#include "model/PendingObject.h"

class EditAreaPolyline : public PendingObject<EditAreaPolyline, "EditAreaPolyline", 291, 291, polyLineS2> {
};
