#include "stairs/StairFaces3D.h"

#include "view3d/plan3D.h"

// Stairs keep nothing that a build must bring up to date yet.
void prepareStairs(plan&) {}

void plan3D::addStairFaces()
{
    // The stairs and landings clean up their faces among themselves, with
    // their creases marked. They build no 3D faces yet, so the build
    // collects none.
    const ScopedPlan3DFaceBuild build(*this, true);
}
