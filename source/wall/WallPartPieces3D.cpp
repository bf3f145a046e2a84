// The wall 3D pass over the layer pieces of one wall part.
#include "wall/Wall.h"
#include "wall/WallPart.h"

void WallPart::resetLayerPieces()
{
    invalidateSolids();
}

void WallPart::refreshLayerPieces()
{
    syncLayerPieces();
    bool lostValid = false;
    for (WallLayerPiece& piece : mLayerPieces) {
        const bool wasValid = piece.isSolidValid();
        piece.refreshOutline();
        // Only a change from valid to invalid counts, so pieces that were already stale before the
        // refresh do not make the wall update again.
        lostValid = lostValid || (wasValid && !piece.isSolidValid());
    }
    // Asked once after the loop, however many pieces were lost, so the update does not run while
    // mLayerPieces is being walked.
    if (lostValid && mOwner != nullptr) {
        mOwner->update();
    }
}

void WallPart::buildLayerFaces(plan3D& scene)
{
    if (!needsSolid()) {
        return;
    }
    syncLayerPieces();
    for (WallLayerPiece& piece : mLayerPieces) {
        piece.buildFaces(scene);
    }
}
