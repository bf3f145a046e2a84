// The wall pieces around openings in the clean-up of their floor's 3D model.
#include "view3d/plan3D.h"

void plan3D::addWallPieceFaces()
{
    // Walls build no separate pieces around their openings yet: the pieces'
    // faces join the floor's clean-up here once they do.
}
