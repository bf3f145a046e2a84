#pragma once
// Floor and ceiling platforms and decks.
#include "cad/polyLine.h"
#include "model/PendingObject.h"

class platForm : public PendingObject<platForm, "platForm", 52, 52, polyLineS> {
};
