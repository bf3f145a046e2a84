#pragma once
// Rich text boxes.
#include "model/PendingObject.h"

class TextBox : public PendingObject<TextBox, "TextBox", 296> {
};
