// The ceiling check before roofs are built (see RoofCeilingCheck.h).
#include "roof/RoofCeilingCheck.h"

#include <algorithm>
#include <cmath>

#include "document/Document.h"
#include "document/plan.h"
#include "foundation/Units.h"
#include "rooms/RoomWallSide.h"
#include "rooms/room.h"
#include "rooms/roomParam.h"
#include "wall/Wall.h"

namespace {

constexpr int32_t kCeilingRoomType = 200;
constexpr int32_t kUntypedRoom = 0;
constexpr size_t kCeilingSlots = 10;
// Limits the facing sides counted per wall link. Sides without overlap don't use it up, but
// overlapping sides with no room behind them do.
constexpr int32_t kMostFacingSides = 30;
// Shared wall shorter than this (model units, not scaled) decides nothing.
constexpr double kLeastSharedWall = 1.0;

// A room without parameters has no flag to read and counts as not keeping its ceiling.
bool ceilingKeptByRoom(const room& r)
{
    return r.getRoomPar() != nullptr && (r.getRoomPar()->getFlags() & roomParam::kSuppressRoof) != 0;
}

} // namespace

// The height argument is written only on success, so a caller must look at the result first.
// Example: (2400, 3), (2700, 5), (2400, 4) gives the slots 2400 with 7 and 2700 with 5, and 2400
// is picked.
bool pickSharedCeiling(const std::vector<std::pair<double, double>>& shared, double& height)
{
    std::vector<std::pair<double, double>> slots;
    for (const auto& [h, length] : shared) {
        const double level = h;
        // Heights are matched exactly, without a tolerance, so two nearly equal ceilings fill two
        // slots and split their shared length.
        auto slot = std::find_if(slots.begin(), slots.end(), [level](const auto& s) { return s.first == level; });
        if (slot != slots.end()) {
            slot->second += length;
        } else if (slots.size() < kCeilingSlots) {
            slots.emplace_back(h, length);
        }
    }
    const std::pair<double, double>* best = nullptr;
    for (const auto& slot : slots) {
        // The pointer goes into the slot list, which no longer grows at this point and so keeps
        // its elements in place.
        if (best == nullptr || slot.second > best->second) {
            best = &slot;
        }
    }
    if (best == nullptr || best->second < kLeastSharedWall) {
        return false;
    }
    height = best->first;
    return true;
}

int32_t matchCeilingToNeighbours(room& r)
{
    const double own = r.getCeilingHeight();
    if (r.getRoomType() != kCeilingRoomType || ceilingKeptByRoom(r) || r.getSignedArea() < 0.0) {
        return kCeilingCheckNone;
    }
    std::vector<std::pair<double, double>> shared;
    for (const auto& link : r.getWallSides()) {
        double span[2] = {0.0, 0.0};
        // A true result from getSpan means there is no span to use, here and for the sides across
        // the wall below.
        if (link->wall == nullptr || link->getSpan(span)) {
            continue;
        }
        int32_t facing = 0;
        for (RoomWallSide* across = link->wall->getRoomSides(link->getOtherSide());
             across != nullptr && facing < kMostFacingSides; across = across->next) {
            double other[2] = {0.0, 0.0};
            if (across->getSpan(other)) {
                continue;
            }
            // The common stretch runs from the later start to the earlier end: spans 0 to 10 and 4
            // to 15 share 10 - 4 = 6. Spans that merely touch give 0 and are passed over.
            const double overlap = std::min(span[1], other[1]) - std::max(span[0], other[0]);
            if (overlap <= 0.0) {
                continue;
            }
            ++facing;
            const room* neighbour = across->roomPtr;
            if (neighbour == nullptr) {
                continue;
            }
            if (neighbour->getRoomType() == kUntypedRoom) {
                return kCeilingCheckNone;
            }
            const double height = neighbour->getCeilingHeight();
            // One neighbour at the same height or lower ends the check for the whole room, even if
            // earlier walls had already gathered shared length. No ceiling has been touched by
            // then.
            if (ceilingKeptByRoom(*neighbour) || !(own < height)) {
                return kCeilingCheckNone;
            }
            shared.emplace_back(height, overlap);
        }
    }
    double picked = 0.0;
    if (!pickSharedCeiling(shared, picked)) {
        return kCeilingCheckKept;
    }
    plan* floorPlan = r.getFloorPlanPtr();
    if (floorPlan == nullptr) {
        return kCeilingCheckKept;
    }
    // Room parameters hold the ceiling as a whole number of length subdivisions, so the picked
    // height is scaled and rounded before it is stored.
    const int32_t units = int32_t(std::lround(picked * gLengthSubdivisions));
    SparsePtrArray<room*>& rooms = floorPlan->getRooms();
    for (int32_t i = 0; i < rooms.size(); ++i) {
        room* inside = rooms.getAt(i);
        if (inside == nullptr || inside->getRoomPar() == nullptr) {
            continue;
        }
        const Location2& label = inside->getLabelPoint();
        // The label must lie in the checked room and also in its own room. The checked room gets
        // no special treatment: it is raised when the plan's list holds it and its own label
        // passes this test.
        if (!r.containsPoint(label, nullptr, 1, 0) || !inside->containsPoint(label, nullptr, 1, 0)) {
            continue;
        }
        // The old height is saved on the first raise alone. The check may run again after a raise,
        // and saving then would overwrite the original with a raised value.
        if (!inside->isCeilingRaised()) {
            inside->setSavedCeilingHeight(inside->getRoomPar()->getCeilingHeight());
            inside->setCeilingRaised(true);
        }
        inside->getRoomPar()->setCeilingHeight(units);
    }
    return kCeilingCheckRaised;
}

int32_t matchRoomCeilings(Document& document)
{
    int32_t status = kCeilingCheckNone;
    SparsePtrArray<room*>& rooms = document.getSuperRoomList();
    for (int32_t i = 0; i < rooms.size(); ++i) {
        room* r = rooms.getAt(i);
        if (r == nullptr) {
            continue;
        }
        const int32_t own = matchCeilingToNeighbours(*r);
        if (r->getSignedArea() > 0.0 && own > 0) {
            // The status values are ordered by strength, so the maximum is the overall result:
            // rooms giving 0, 1, 2 and 1 return 2.
            status = std::max(status, own);
        }
    }
    return status;
}

// Undoes the raises on all floors after the build. The flag marks which saved heights are valid,
// so a second call changes nothing.
void restoreRaisedCeilings(Document& document)
{
    for (int32_t f = 0; f < document.getFloorCount(); ++f) {
        plan* floorPlan = document.getFloorPlan(f);
        if (floorPlan == nullptr) {
            continue;
        }
        SparsePtrArray<room*>& rooms = floorPlan->getRooms();
        for (int32_t i = 0; i < rooms.size(); ++i) {
            room* r = rooms.getAt(i);
            if (r != nullptr && r->isCeilingRaised()) {
                if (r->getRoomPar() != nullptr) {
                    r->getRoomPar()->setCeilingHeight(r->getSavedCeilingHeight());
                }
                // Cleared even when the room has no parameters to write to, so that a later raise
                // saves a fresh height.
                r->setCeilingRaised(false);
            }
        }
    }
}
