// What lies on the other side of a wall along the stretch where a room
// touches it: the rooms facing that stretch, and the gaps where none does.
#include <algorithm>

#include "error/MessagingSystem.h"
#include "rooms/RoomWallSide.h"
#include "rooms/room.h"
#include "wall/Wall.h"

namespace {

constexpr double kFacingSpanTolerance = 0.01;
constexpr long long kNoRoomForFacingSpan = 314010034;

bool isSpecialFacingRoomType(int16_t type)
{
    return type == 200 || type == 201;
}

int16_t facingRoomTypeOf(const RoomWallSide& link)
{
    return link.roomPtr != nullptr ? link.roomPtr->getRoomType() : 0;
}

// Whether a link of the other side counts for a room of the given type.
bool facesRoomOfType(const RoomWallSide& link, int16_t ownType)
{
    const int16_t type = facingRoomTypeOf(link);
    if (type == 0) {
        return true;
    }
    return isSpecialFacingRoomType(ownType) ? type == ownType : !isSpecialFacingRoomType(type);
}

} // namespace

int32_t RoomWallSide::getFacingSpans(FacingSpan spans[], int32_t capacity) const
{
    if (wall == nullptr || spans == nullptr || capacity <= 0 || (side != 0 && side != 1)) {
        return 0;
    }
    // Every distance is measured along this side.
    const int16_t own = side;
    const double a = wall->getVertexPosition(startVertex, own);
    const double b = wall->getVertexPosition(endVertex, own);
    const int16_t ownType = facingRoomTypeOf(*this);

    // The links of the other side run against this side's direction, so
    // their stretches come from b down to a: the spans are written from the
    // back of the array towards its front.
    int32_t slot = capacity;
    bool full = false;
    auto put = [&](RoomWallSide* facing, double from, double to) {
        if (slot == 0) {
            reportInternalError(__FILE_NAME__, __LINE__, kNoRoomForFacingSpan);
            full = true;
            return;
        }
        spans[--slot] = FacingSpan{facing, from, to};
    };

    double cursor = b;
    for (RoomWallSide* link = wall->getRoomSides(getOtherSide()); link != nullptr && !full; link = link->next) {
        if (!facesRoomOfType(*link, ownType)) {
            continue;
        }
        double u = wall->getVertexPosition(link->startVertex, own);
        double v = wall->getVertexPosition(link->endVertex, own);
        if (u <= a + kFacingSpanTolerance) {
            break;
        }
        if (v >= b - kFacingSpanTolerance) {
            continue;
        }
        u = std::min(u, b);
        v = std::max(v, a);
        if (u < cursor - kFacingSpanTolerance) {
            put(nullptr, u, cursor);
            if (full) {
                break;
            }
        }
        put(link, v, u);
        cursor = v;
    }
    if (!full && a < cursor - kFacingSpanTolerance) {
        put(nullptr, a, cursor);
    }
    const int32_t count = capacity - slot;
    std::copy(spans + slot, spans + capacity, spans);
    return count;
}
