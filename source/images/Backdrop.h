#pragma once
// Backdrops.
#include "model/PendingObject.h"

class Backdrop : public PendingObject<Backdrop, "Backdrop", 72> {
};
