// The edge records of room outlines, and a room's links taken together where
// they run along the same wall.
#include <cstdlib>
#include <memory>
#include <vector>

#include "error/VixException.h"
#include "rooms/RoomWallSide.h"
#include "rooms/room.h"
#include "rooms/roomLine.h"
#include "wall/Wall.h"

namespace {

// Stored wall flag: links on both faces of the wall may be joined.
constexpr uint32_t kJoinFacesWallFlag = 0x1000;

} // namespace

Line* roomLine::getLine() const
{
    Line* line = getOwnerLine();
    if (line == nullptr) {
        throw VixException(__FILE_NAME__, __LINE__, 272000004, "m_linePtr");
    }
    return line;
}

void room::mergeWallSidesOnSameWall(bool onlyFlaggedWalls)
{
    // A link taken out of the room leaves its wall's list too.
    auto drop = [this](size_t index) {
        RoomWallSide& link = *mWallSides[index];
        if (link.wall != nullptr) {
            link.wall->unlinkRoomWallSide(link);
        }
        mWallSides.erase(mWallSides.begin() + std::ptrdiff_t(index));
    };
    for (bool merged = true; merged && mWallSides.size() > 1;) {
        merged = false;
        const size_t n = mWallSides.size();
        for (size_t p = 0; p < n && !merged; ++p) {
            const size_t s = (p + n - 1) % n;
            RoomWallSide& before = *mWallSides[s];
            RoomWallSide& current = *mWallSides[p];
            Wall* wall = before.wall;
            if (wall == nullptr || wall != current.wall) {
                continue;
            }
            merged = true;
            if (before.side == current.side) {
                before.endVertex = current.endVertex;
                drop(p);
            } else if (onlyFlaggedWalls && (wall->getWallFlags() & kJoinFacesWallFlag) == 0) {
                merged = false;
            } else if (before.startVertex == current.endVertex) {
                // A wall end poking into the room: both faces go.
                drop(std::max(s, p));
                drop(std::min(s, p));
            } else {
                const int32_t k = wall->getPointIndex(before.startVertex) - wall->getPointIndex(current.endVertex);
                if ((before.side == 0 && k < 0) || (before.side == 1 && k > 0)) {
                    before.endVertex = current.endVertex;
                    drop(p);
                } else {
                    current.startVertex = before.startVertex;
                    drop(s);
                }
            }
        }
    }
}
