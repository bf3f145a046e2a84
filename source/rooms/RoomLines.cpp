// The edge records of room outlines, and a room's links taken together where
// they run along the same wall.
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include "cad/Line.h"
#include "cad/PolygonMergeWalk.h"
#include "cad/polyLine.h"
#include "error/VixException.h"
#include "rooms/RoomOutline.h"
#include "rooms/RoomWallSide.h"
#include "rooms/room.h"
#include "rooms/roomLine.h"
#include "wall/Wall.h"

namespace {

// Stored wall flag: links on both faces of the wall may be joined.
constexpr uint32_t kJoinFacesWallFlag = 0x1000;

} // namespace

// Callers may use the result without a null check: a record with no owner line raises an exception
// here instead of handing back null.
Line* roomLine::getLine() const
{
    Line* line = getOwnerLine();
    if (line == nullptr) {
        throw VixException(__FILE_NAME__, __LINE__, 272000004, "m_linePtr");
    }
    return line;
}

// Works in two passes: first each edge of each loop gets its room record, then polylines with
// negative signed area move into an outline with positive area that contains them. Polylines of
// zero area are neither hole nor outline and stay as they are.
void attachRoomLines(std::vector<std::unique_ptr<polyLineS>>& polylines)
{
    for (const std::unique_ptr<polyLineS>& polyline : polylines) {
        for (polyLineS* loop = polyline.get(); loop != nullptr; loop = loop->getNextLoop()) {
            for (int32_t i = 0; i < loop->numEdges(); ++i) {
                Line& edge = loop->getLine(i);
                if (edge.getUtilityType() != utility::kRoomLine) {
                    edge.getOrCreateRoomLine();
                }
            }
        }
    }
    for (std::unique_ptr<polyLineS>& hole : polylines) {
        if (hole == nullptr || !(hole->getSignedArea() < 0.0)) {
            continue;
        }
        for (const std::unique_ptr<polyLineS>& outline : polylines) {
            if (outline == nullptr || !(outline->getSignedArea() > 0.0) || !containsPolyLine(*outline, *hole, true)) {
                continue;
            }
            polyLineS* taken = hole.get();
            // Ownership passes only when addContained answers true. Releasing earlier would leak a
            // refused hole, and not releasing would leave two owners. A refused hole stays in the
            // list as a polyline of its own.
            if (outline->addContained(taken, true)) {
                hole.release();
                taken->setHole(true);
            }
            // The hole pointer may be empty from here on, and the containment test above
            // dereferences it, so the search has to end.
            break;
        }
    }
    polylines.erase(std::remove(polylines.begin(), polylines.end(), nullptr), polylines.end());
}

void room::mergeWallSidesOnSameWall(bool onlyFlaggedWalls)
{
    // A link taken out of the room leaves its wall's list too.
    auto drop = [this](size_t index) {
        RoomWallSide& link = *mWallSides[index];
        if (link.wall != nullptr) {
            link.wall->unlinkRoomWallSide(link);
        }
        // Erasing destroys the link, so it must already be out of the wall's list.
        mWallSides.erase(mWallSides.begin() + std::ptrdiff_t(index));
    };
    // Each pass joins at most one pair and then starts over, since a drop shifts the indexes and
    // ends the references. It ends because each joined pair removes at least one link.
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
                // Leaving this true would restart the scan on the same unchanged pair without end;
                // false lets it go on to the next pair.
                merged = false;
            } else if (before.startVertex == current.endVertex) {
                // A wall end poking into the room: both faces go.
                drop(std::max(s, p));
                // The higher index goes first so that the lower one still holds: with five links,
                // s = 4 and p = 0 drop 4, then 0.
                drop(std::min(s, p));
            } else {
                // The link whose face agrees with the joined run survives: side 0 with rising
                // point indexes, side 1 with falling ones. On side 0, a start at index 1 and an
                // end at index 3 give k = -2, so the earlier link is kept and stretched.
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
