// A wall put into its floor takes up the vertices of the walls whose ends it
// ends on, so that walls drawn end to end share their corners.
#include "document/plan.h"
#include "wall/Wall.h"
#include "wall/WallVertex.h"

int Wall::shareEndVerticesOnFloor()
{
    plan* floor = getFloor();
    if (floor == nullptr || mVertices.size() < 2) {
        return 0;
    }
    const double tolerance = vertexMergeTolerance();
    int joined = 0;
    for (const int16_t end : {int16_t(0), int16_t(1)}) {
        const WallVertexPtr own = end == 0 ? mVertices.front() : mVertices.back();
        SparsePtrArray<Wall*>& walls = floor->getWalls();
        for (int32_t i = 0; i < walls.size(); ++i) {
            Wall* other = walls.getAt(i);
            if (other == nullptr || other == this || other->mVertices.size() < 2) {
                continue;
            }
            WallVertexPtr target;
            for (const WallVertexPtr& candidate : {other->mVertices.front(), other->mVertices.back()}) {
                if (candidate != own && candidate->getLocation().distanceTo(own->getLocation()) <= tolerance) {
                    target = candidate;
                    break;
                }
            }
            if (target && mergeVertex(target)) {
                ++joined;
                break;
            }
        }
    }
    return joined;
}
