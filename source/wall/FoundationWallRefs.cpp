#include "wall/FoundationWallRefs.h"

// Foundations keep no wall references of their own yet: there is nothing to
// gather or hand back.
void collectFoundationWallRefs(plan&) {}

void restoreFoundationWallRefs(plan&) {}
