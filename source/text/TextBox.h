#pragma once
// Rich text boxes.
#include "model/CADObject.h"
#include "model/PendingObject.h"

class TextBox : public PendingObject<TextBox, "TextBox", 296, 296, CADObject> {
};
