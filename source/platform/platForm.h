#pragma once
// Floor and ceiling platforms and decks.
#include "model/PendingObject.h"

class platForm : public PendingObject<platForm, "platForm", 52> {
};
