#pragma once
// Revision clouds.
#include "model/PendingObject.h"

class RevisionCloud : public PendingObject<RevisionCloud, "RevisionCloud", 297> {
};
