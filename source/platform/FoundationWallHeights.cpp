// Foundation walls in the platform rebuild: their bottoms go under the
// floor structure of the rooms beside them.
#include "platform/FoundationWallHeights.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "document/Document.h"
#include "document/plan.h"
#include "foundation/Units.h"
#include "rooms/RoomWallSide.h"
#include "rooms/room.h"
#include "rooms/roomParam.h"
#include "wall/Wall.h"
#include "wall/WallHeightSegment.h"
#include "wall/foundation.h"

namespace {

// The room flag of a monolithic slab.
constexpr uint32_t kMonolithicSlabRoom = 0x10;
// The structure kind of a room's floor platform (structure and subfloor).
constexpr int32_t kFloorPlatformStructure = 2;

// How near (in inches) an end of an existing bottom must lie to an end of a
// room's bottom to be moved onto it, and how many ends may move there.
constexpr double kBottomSnapInches = 6.01;
constexpr int kMovesPerEnd = 2;

// The room on a side of the wall at a distance from its start; none when no
// room is linked there.
const room* roomAt(const Wall& wall, int16_t side, double along)
{
    const RoomWallSide* link = wall.getRoomWallSideAt(side == 0 ? 1 : 0, along, false);
    return link != nullptr ? link->roomPtr : nullptr;
}

// The absolute bottom a room gives the foundation walls beside it: its own
// stem wall elevation, else its ceiling less the floor's stem wall height.
bool roomBottom(const room& r, const plan& floor, double stored, double& bottom)
{
    if (const roomParam* own = r.getRoomPar(); own != nullptr && own->getStemWallHeight() != roomParam::kUnset) {
        bottom = own->getStemWallHeight() * stored;
        return true;
    }
    const roomParam* defaults = floor.getRoomParam();
    if (defaults == nullptr || defaults->getStemWallHeight() == roomParam::kUnset) {
        return false;
    }
    bottom = r.getCeilingElevation() - defaults->getStemWallHeight() * stored;
    return true;
}

// Bottoms made by this rebuild: the platforms' bottoms, remade at every
// rebuild, and those the rooms give. A bottom stored with the wall drops
// no more, or it would sink a little further at every rebuild.
bool madeByRebuild(const WallHeightSegment& segment)
{
    return segment.getSourceType() == WallHeightSegment::kSourcePlatform;
}

} // namespace

void setBottomFromRooms(Wall& wall)
{
    plan* floor = wall.getFloor();
    if (floor == nullptr) {
        return;
    }
    const double stored = floor->getFineIncrement();
    const double snap = kBottomSnapInches * gRoundUnitsPerInch;
    std::vector<WallHeightSegment>& segments = wall.getHeightSegments();
    for (int16_t side = 0; side < 2; ++side) {
        for (const RoomWallSide* link = wall.getRoomSides(side); link != nullptr; link = link->next) {
            const room* r = link->roomPtr;
            if (r == nullptr) {
                continue;
            }
            const int32_t type = r->getRoomType();
            if (type == RoomType::kExterior || type == RoomType::kCeilingGroup || type == RoomType::kFloorGroup) {
                continue;
            }
            double span[2] = {0.0, 0.0};
            double bottom = 0.0;
            if (link->getSpan(span) || span[1] <= span[0] || !roomBottom(*r, *floor, stored, bottom)) {
                continue;
            }
            WallHeightSegment made(WallHeightSegment::kBase, bottom, bottom);
            made.setPosition(0, span[0]);
            made.setPosition(1, span[1]);
            made.setLayers(0, wall.getLastHeightLayer());
            // Made again at every rebuild, as the platforms' bottoms are.
            made.setSourceType(WallHeightSegment::kSourcePlatform);
            // Existing bottoms ending near an end of the new one end on it.
            int moves[2] = {0, 0};
            for (WallHeightSegment& other : segments) {
                if (other.getKind() != WallHeightSegment::kBase) {
                    continue;
                }
                for (int end = 0; end < 2; ++end) {
                    for (int at = 0; at < 2; ++at) {
                        if (moves[at] < kMovesPerEnd &&
                            std::fabs(other.getPosition(end) - made.getPosition(at)) < snap &&
                            other.getPosition(end) != made.getPosition(at)) {
                            other.moveEnd(end, made.getPosition(at));
                            ++moves[at];
                            break;
                        }
                    }
                }
            }
            wall.addHeightSegment(made);
        }
    }
    // Bottoms lying wholly off the wall go.
    const double length = wall.getLength();
    std::erase_if(segments, [length](const WallHeightSegment& segment) {
        return segment.getKind() == WallHeightSegment::kBase &&
               (segment.getPosition(1) < 0.1 || segment.getPosition(0) > length - 0.1);
    });
}

bool lowerWallBottom(Wall& wall)
{
    plan* floor = wall.getFloor();
    if (floor == nullptr || !wall.isFoundationWall() || !wall.isBottomHeightAuto()) {
        return false;
    }
    const double stored = floor->getFineIncrement();
    const foundation* settings = findDefaultFoundation(floor);
    const double slab = settings != nullptr ? settings->getSlabThickness() * stored : 0.0;
    const double length = wall.getLength();
    bool moved = false;
    for (WallHeightSegment& segment : wall.getHeightSegments()) {
        if (segment.getKind() != WallHeightSegment::kBase || !madeByRebuild(segment)) {
            continue;
        }
        double drop = slab;
        bool slabSide = false;
        bool outside = false;
        const double middle = (segment.getPosition(0) + segment.getPosition(1)) * 0.5;
        for (int16_t side = 0; side < 2; ++side) {
            const room* r = roomAt(wall, side, middle);
            if (r == nullptr) {
                const double low = std::max(segment.getPosition(0), 0.0);
                const double high = std::min(segment.getPosition(1), length);
                if (low < high) {
                    r = roomAt(wall, side, (low + high) * 0.5);
                }
            }
            if (r == nullptr) {
                continue;
            }
            if ((r->getRoomFlags() & kMonolithicSlabRoom) != 0) {
                slabSide = true;
            } else if (r->getRoomType() == RoomType::kExterior) {
                outside = true;
            } else {
                drop = std::max(drop, r->getStructureValue(floor, kFloorPlatformStructure) * stored);
            }
        }
        if (!(slabSide && outside)) {
            segment.shiftHeights(-drop);
            moved = true;
        }
    }
    setBottomFromRooms(wall);
    wall.invalidatePartSolids();
    return moved;
}

void lowerFoundationWalls(Document& document, int32_t floorIndex)
{
    plan* floor = document.getFloorPlan(floorIndex);
    if (floor == nullptr) {
        return;
    }
    SparsePtrArray<Wall*>& walls = floor->getWalls();
    for (int32_t i = 0; i < walls.size(); ++i) {
        if (Wall* wall = walls.getAt(i)) {
            lowerWallBottom(*wall);
        }
    }
}
