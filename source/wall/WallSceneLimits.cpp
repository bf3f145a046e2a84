// Which faces of walls and of their openings a view limited to chosen walls
// and rooms shows, and which faces make one surface of a wall.
#include <set>

#include "openings/opening.h"
#include "rooms/RoomWallSide.h"
#include "rooms/room.h"
#include "view3d/Face.h"
#include "view3d/SurfaceFaces.h"
#include "view3d/viewScene.h"
#include "wall/Wall.h"
#include "wall/WallVertex.h"

namespace {

// Faces this close to a wall's end count as lying at it.
constexpr double kShownAtWallEnd = 1e-6;

int32_t roomNumberBeside(const Wall& wall, int16_t side, double distance)
{
    const RoomWallSide* link = wall.findRoomWallSide(side, distance, true);
    return link != nullptr && link->roomPtr != nullptr ? link->roomPtr->getSequence() : -1;
}

} // namespace

bool Wall::isFaceShownIn(const Face& face, const viewScene& scene)
{
    if (!scene.isLimited() || scene.showsWall(getPlanIndex())) {
        return true;
    }
    // An end face of a wall met at a listed wall's corner.
    const double along = getDistanceAlong(Location2(face.getCentroid().x, face.getCentroid().y));
    const int16_t end = along <= kShownAtWallEnd ? 0 : along >= getLength() - kShownAtWallEnd ? 1 : -1;
    const WallVertex* vertex = end >= 0 ? getEndVertex(end) : nullptr;
    if (vertex == nullptr) {
        return false;
    }
    for (const Wall* other : vertex->getWalls()) {
        if (other != nullptr && other != this && scene.showsWall(other->getPlanIndex())) {
            return true;
        }
    }
    return false;
}

bool opening::isFaceShownIn(const Face&, const viewScene& scene)
{
    const Wall* wall = getWall();
    if (!scene.isLimited() || wall == nullptr) {
        return true;
    }
    if (!scene.showsWall(wall->getPlanIndex())) {
        return false;
    }
    // A door between two rooms the view leaves out is hidden with them.
    const int32_t first = roomNumberBeside(*wall, 0, getPositionAlong());
    const int32_t second = roomNumberBeside(*wall, 1, wall->getLength() - getPositionAlong());
    if (first >= 0 && second >= 0 && !scene.showsRoom(first) && !scene.showsRoom(second)) {
        return false;
    }
    return true;
}

void Wall::collectRelatedFaces(const Face& face, std::set<Face*>& related)
{
    addFacesOfSameSurface(*this, face, related);
}
