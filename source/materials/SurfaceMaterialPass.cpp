#include "materials/SurfaceMaterialPass.h"

#include <memory>

#include "view3d/Face.h"
#include "view3d/plan3D.h"

void assignFaceMaterial(plan3D& model, Face& face)
{
    model.resolveFaceMaterial(face);
}

void applySurfaceMaterials(plan3D& model)
{
    for (const std::unique_ptr<Face>& face : model.getFaces()) {
        if (face != nullptr && face->mKind != 0) {
            assignFaceMaterial(model, *face);
        }
    }
    // Without a light (no view has given one yet) the faces keep their
    // shades: the first view's light shades them.
    if (model.isLightDirectionSet()) {
        model.computeShadeLevels();
    }
    model.setMaterialsApplied(true);
}
