/*
 * Checks layered walls against the outside of the house in two separate ways.
 * Document::checkRoofWalls adds up, floor by floor, the layered walls whose side 0 has too little
 * exposure and has the first few of each plan reported. checkWallOrientation collects the walls
 * that turn side 0 to an exterior room, offers to flip them and has the rooms rebuilt. Both read
 * the wall sides held by the plan's rooms, so their answers are only as current as those rooms.
 * The caller's checkFlags carry the state of the second check from one call to the next.
 */
#include "roof/RoofWallChecks.h"

#include <algorithm>
#include <string>

#include "document/Document.h"
#include "document/WallType.h"
#include "document/plan.h"
#include "error/MessagingSystem.h"
#include "foundation/Units.h"
#include "rooms/RoomWallSide.h"
#include "rooms/room.h"
#include "wall/Wall.h"

namespace roof_checks {

namespace {

double unitScale()
{
    return gUseMetric != 0 ? 2.5 : 1.0;
}

// A wall of a wall type of more than two layers.
bool isLayeredWall(const Wall& wall, const Document& document)
{
    // An index of 0 or less counts as not layered and is never looked up in the document.
    const int32_t index = wall.getWallTypeIndex();
    return index > 0 && document.getWallType(index).getRealLayerCount() > 2;
}

} // namespace

int32_t countUnexposedLayeredWalls(plan& floorPlan, int32_t floorNumber, int32_t floorAsked)
{
    Document* document = floorPlan.getDocument();
    if (document == nullptr) {
        return 0;
    }
    const bool current = floorNumber == floorAsked || floorAsked == -1;
    const std::string floorText = current ? std::string() : std::to_string(floorNumber);
    // Room heights come as whole numbers, so the limit is brought to their scale: with a
    // gFineIncrement of 0.0625, 12 units become 192.
    const double lowRoom = kLowRoomHeight * unitScale() / gFineIncrement;
    int32_t problems = 0;
    SparsePtrArray<room*>& rooms = floorPlan.getRooms();
    for (int32_t i = 0; i < rooms.size(); ++i) {
        const room* r = rooms.getAt(i);
        if (r == nullptr) {
            continue;
        }
        int32_t code = current ? kUnexposedWall : kUnexposedWallOtherFloor;
        if (r->getRoomTypeGroup() != 0) {
            const int32_t height = getRoomCeilingHeight(r, &floorPlan, 1) - getRoomFloorHeight(r, &floorPlan, true);
            // On floor 0 a room of such a group is passed over whatever its height.
            if (height > lowRoom || floorNumber < 1) {
                continue;
            }
            code = current ? kUnexposedLowRoomWall : kUnexposedLowRoomWallOtherFloor;
        }
        for (const auto& side : r->getWallSides()) {
            if (side == nullptr || side->wall == nullptr || side->side != 0 || !isLayeredWall(*side->wall, *document)) {
                continue;
            }
            if (side->getOppositeOverlap() >= kLeastExposure * unitScale()) {
                continue;
            }
            // Later problems are still counted, so the result can be larger than the number of
            // reports.
            if (problems < kReportsPerPlan) {
                side->wall->reportAbout(code, floorText);
            }
            ++problems;
        }
    }
    return problems;
}

std::vector<Wall*> findWallsFacingInward(plan& floorPlan)
{
    std::vector<Wall*> found;
    Document* document = floorPlan.getDocument();
    if (document == nullptr) {
        return found;
    }
    SparsePtrArray<room*>& rooms = floorPlan.getRooms();
    for (int32_t i = 0; i < rooms.size(); ++i) {
        const room* outside = rooms.getAt(i);
        if (outside == nullptr || outside->getRoomType() != RoomType::kExterior) {
            continue;
        }
        for (const auto& side : outside->getWallSides()) {
            Wall* wall = side != nullptr ? side->wall : nullptr;
            if (wall == nullptr || side->side != 0 || !isLayeredWall(*wall, *document)) {
                continue;
            }
            double span[2] = {0.0, 0.0};
            if (side->getSpan(span) || span[1] - span[0] <= 0.5 * wall->getLength()) {
                continue;
            }
            // The outside on both sides: the wall stands free, and no side
            // of it is the inner one.
            for (const auto& other : outside->getWallSides()) {
                if (other != nullptr && other->wall == wall && other->side == 1) {
                    // This also drops the walls collected so far, and it happens before the
                    // symmetry test, so a free-standing wall of symmetric type empties the list
                    // too.
                    return {};
                }
            }
            // A wall can turn up through more than one side entry; listed twice, it would be
            // flipped twice and end up as it began.
            if (!wall->isWallTypeSymmetric() && std::find(found.begin(), found.end(), wall) == found.end()) {
                found.push_back(wall);
            }
        }
    }
    return found;
}

int32_t checkOuterWallSides(plan& floorPlan, bool ask, int16_t& checkFlags)
{
    const std::vector<Wall*> walls = findWallsFacingInward(floorPlan);
    if (walls.size() > 1 && ask) {
        const int answer = getMessagingSystem().ask(__FILE_NAME__, __LINE__, kWarning, kFlipWallsQuestion,
                                                    kButtonsOKCancel);
        if (answer == kAnswerOK) {
            for (Wall* wall : walls) {
                wall->flip();
                wall->update();
            }
            checkFlags = int16_t(checkFlags & ~kOuterWallCheckDue);
        } else {
            checkFlags = int16_t(checkFlags | kFlipDeclined);
        }
    }
    return int32_t(walls.size());
}

bool checkWallOrientation(plan& floorPlan, int16_t& checkFlags)
{
    // Only an OK clears the due bit. When fewer than two walls are found neither flag changes, and
    // the next call runs the check again.
    if ((checkFlags & kOuterWallCheckDue) == 0 || (checkFlags & kFlipDeclined) != 0) {
        return false;
    }
    // The count is also above zero when the user declined or when a single wall raised no
    // question, so the rooms are rebuilt then too.
    if (checkOuterWallSides(floorPlan, true, checkFlags) > 0) {
        floorPlan.rebuildRooms(1, Document::kCurrentFileVersion);
    }
    return true;
}

} // namespace roof_checks

int16_t Document::checkRoofWalls(int32_t floor)
{
    constexpr int32_t kEnough = 3;
    int32_t total = 0;
    if (floor >= 0) {
        if (plan* asked = getFloorPlan(floor)) {
            total += roof_checks::countUnexposedLayeredWalls(*asked, floor, floor);
        }
    }
    // The limit is tested between floors, not within one: 2 problems on the asked floor and 4 on
    // the next return 6, and the floors after that are not visited.
    for (int32_t f = 0; f < getFloorCount() && total < kEnough; ++f) {
        plan* other = getFloorPlan(f);
        if (f != floor && other != nullptr) {
            total += roof_checks::countUnexposedLayeredWalls(*other, f, floor);
        }
    }
    return static_cast<int16_t>(total);
}
