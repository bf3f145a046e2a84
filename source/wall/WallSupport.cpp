// Small operations on walls for the wall dialog, the rooms and the framing:
// updates that reach the joined walls, what follows a thickness change, and
// whether a wall faces a room of type group 0.
#include <set>

#include "cabinets/cabinet.h"
#include "document/basePlan.h"
#include "foundation/Location3.h"
#include "rooms/RoomWallSide.h"
#include "rooms/room.h"
#include "rooms/roomParam.h"
#include "wall/Wall.h"
#include "wall/WallVertex.h"

namespace {

// A room parameter flag that counts as group 0 for the framing and rows.
constexpr uint32_t kRoomFlagGroupZero = 0x4;

} // namespace

void Wall::updateWithJoinedWalls()
{
    update();
    std::set<Wall*> done{this};
    for (const int16_t end : {int16_t(0), int16_t(1)}) {
        // The end's vertex and its list are read again for each wall: an
        // update may join or part walls there, or merge the vertex into
        // another one and let it go. The vertex is held while the wall
        // updates, so that its list can still be read afterwards.
        for (size_t i = 0;; ++i) {
            if (getVertices().empty()) {
                break;
            }
            const WallVertexPtr vertex = end == 0 ? getVertices().front() : getVertices().back();
            if (vertex == nullptr || i >= vertex->getWalls().size()) {
                break;
            }
            Wall* other = vertex->getWalls()[i];
            if (other != nullptr && done.insert(other).second) {
                other->update();
            }
        }
    }
}

void Wall::applyThicknessChange(basePlan* context, double oldThickness)
{
    if (context != nullptr && context->getDocument() != nullptr) {
        context->updateDimensionsFor(*this);
    }
    const double change = (getThickness() - oldThickness) / 2.0;
    const Vector2 left = getLeftNormal();
    const Vector2 right = getRightNormal();
    for (const int16_t side : {int16_t(0), int16_t(1)}) {
        const Vector2& away = side == 0 ? left : right;
        // A copy: a moved cabinet may file itself again.
        const std::vector<cabinet*> standing = getSideCabinets(side);
        for (cabinet* unit : standing) {
            unit->move(Location3(away.dx * change, away.dy * change, 0.0));
        }
    }
}

bool Wall::noRoomOfGroupZero() const
{
    if (isAtticWall()) {
        return false;
    }
    for (const int16_t side : {int16_t(0), int16_t(1)}) {
        for (const RoomWallSide* link = getRoomSides(side); link != nullptr; link = link->next) {
            const room* beside = link->roomPtr;
            if (beside == nullptr) {
                continue;
            }
            if (beside->getRoomTypeGroup() == 0) {
                return false;
            }
            if (const roomParam* par = beside->getRoomPar(); par != nullptr && (par->getFlags() & kRoomFlagGroupZero) != 0) {
                return false;
            }
        }
    }
    return true;
}
