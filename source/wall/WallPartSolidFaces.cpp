// The wall's 3D code asks its parts for their layers' faces through the
// layer pieces' pass.
#include "wall/WallPart.h"

void WallPart::refreshSolids()
{
    refreshLayerPieces();
}

void WallPart::addSolidFaces(plan3D& model)
{
    if (!needsSolid()) {
        return;
    }
    buildLayerSolids();
    buildLayerFaces(model);
}
