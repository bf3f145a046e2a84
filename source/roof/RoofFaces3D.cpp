// The roof sections of a floor in the clean-up of their floor's 3D model.
#include "view3d/plan3D.h"

void plan3D::addRoofFaces()
{
    // The roof sections' faces are cleaned up among themselves, apart from
    // the walls. Roof sections build no 3D faces yet, so the scope collects
    // none and the clean-up has nothing to do.
    const ScopedPlan3DFaceList scope(*this);
    cleanUpFaces(false, -1.0, nullptr, nullptr);
}
