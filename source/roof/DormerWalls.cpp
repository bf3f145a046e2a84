// The dormer's own walls: the sides, the invisible back and, standing free
// of a building wall, the front.
#include <array>
#include <memory>
#include <vector>

#include "document/plan.h"
#include "error/MessagingSystem.h"
#include "foundation/Units.h"
#include "roof/dormerBox.h"
#include "wall/Wall.h"
#include "wall/WallVertex.h"

namespace {

// An internal error: a wall other than the host stands where the front
// meets the host wall.
constexpr long long kOtherWallAtFront = 314002940;

// The distance is a true length only while dx and dy form a unit vector. A negative distance goes
// the other way, which is how buildWalls reaches the left corners.
Location2 dormerWallPoint(const Location2& p, const Vector2& v, double distance)
{
    return Location2(p.x + v.dx * distance, p.y + v.dy * distance);
}

Location2 middleOf(const Location2& a, const Location2& b)
{
    return Location2((a.x + b.x) / 2.0, (a.y + b.y) / 2.0);
}

// A new straight wall on the floor, joined to the walls it meets; null
// (conflict set) when the joins merged it away.
Wall* addDormerWallToPlan(plan& floor, const Location2& a, const Location2& b, double thickness, int16_t type,
                          bool& conflict)
{
    auto* made = new Wall;
    made->setReferenceLine(pvector(a, b));
    auto start = std::make_shared<WallVertex>(a);
    auto end = std::make_shared<WallVertex>(b);
    made->getVertices() = {start, end};
    start->addWall(made, false);
    end->addWall(made, false);
    made->moveToPlan(&floor, nullptr);
    made->setWallTypeIndex(type);
    made->setThickness(thickness);
    // The index is taken before the overlaps are resolved, because the wall may be gone
    // afterwards. From there on the pointer is only compared with what the slot holds and not
    // followed until the two match.
    const int32_t slot = made->getPlanIndex();
    made->resolveOverlaps();
    if (slot < 0 || floor.getWalls().getAt(slot) != made) {
        conflict = true;
        return nullptr;
    }
    return made;
}

// End 0 is the wall's first point and end 1 its second. A join found by either of the two lookups
// is enough, and a null neighbour counts as not joined.
bool joinsAt(const Wall& wall, int16_t end, const Wall* other)
{
    return other != nullptr && (wall.findJoinedWall(end, 1) == other || wall.findJoinedWall(end, 3) == other);
}

} // namespace

// Answers 0 when the walls stand and kWallInTheWay when they cannot. The outline is probed before
// any wall is made, so a refusal there leaves the plan's walls alone; a failure after that point
// takes the new walls out again.
int32_t dormerBox::buildWalls(Wall* hostWall)
{
    plan* floor = getFloorPlan();
    if (floor == nullptr) {
        return kWallInTheWay;
    }
    setSourceWall(hostWall);
    const double h = getDormerWallThickness() / 2.0;
    const double frontInset = hostWall != nullptr ? hostWall->getThickness() / 2.0 : h;
    const pvector& axis = getAxis();
    const Vector2& d = axis.getVector();
    // The axis direction turned to its right: d = (0, 1) gives n = (1, 0). So fr and br lie on the
    // right, and fl and bl on the left.
    const Vector2 n(d.dy, -d.dx, 1.0);
    // The corners lie on the walls' middle lines, half a thickness inside the dormer's width. A
    // width of 48 inches with 4-inch walls gives s = 22: the middle lines are 44 apart and the
    // outer faces 48.
    const double s = getWidth() / 2.0 - h;
    const Location2 frontMiddle = dormerWallPoint(axis.getStart(), d, frontInset);
    // The 2 inches are half the thickness of the back wall made below, so its outer face ends at
    // the end of the axis.
    const Location2 backMiddle = dormerWallPoint(axis.getStart(), d, axis.getLength() - 2.0 * gRoundUnitsPerInch);
    const Location2 fr = dormerWallPoint(frontMiddle, n, s);
    const Location2 fl = dormerWallPoint(frontMiddle, n, -s);
    const Location2 bl = dormerWallPoint(backMiddle, n, -s);
    const Location2 br = dormerWallPoint(backMiddle, n, s);

    // Nothing may stand on the outline but the host wall at the front.
    const std::array<Location2, 8> probes = {middleOf(br, fr), fr, middleOf(fr, fl), fl,
                                             middleOf(fl, bl), bl, middleOf(bl, br), br};
    const bool railsCount = (mRoofFlags & 0x30) == 0;
    plan::WallFilter filter;
    if (railsCount) {
        filter = plan::ExcludeInvisibleBeamRail();
    } else {
        filter = plan::ExcludeInvisibleBeam();
    }
    // The probe numbers carry meaning: 1 to 3 are the front's right corner, middle and left
    // corner, 0 and 4 the middles of the sides, and 5 to 7 the back. The tests below depend on
    // this order.
    for (size_t probe = 0; probe < probes.size(); ++probe) {
        Wall* found = floor->findNearestWall(probes[probe], filter, false);
        if (found == nullptr) {
            continue;
        }
        // With no host wall, a front point that lies past a wall's face in the axis direction is
        // clear of that wall, so the wall does not block the dormer.
        if (hostWall == nullptr && probe >= 1 && probe <= 3 && isBeyondWallFace(probes[probe], *found, d)) {
            continue;
        }
        if (probe == 1) {
            if (!found->getUnitDirection().isPerpendicularTo(d, 0.0001)) {
                return kWallInTheWay;
            }
            // The report does not end the search. The wall is not the host, so the test further
            // down refuses it.
            if (hostWall != nullptr && found != hostWall) {
                reportInternalErrorCode(__FILE_NAME__, __LINE__, kOtherWallAtFront);
            }
        }
        // An eyebrow dormer gets no side or back walls, so only what stands at its front can block
        // it.
        const bool counts = mRoofType != kEyebrow || (probe >= 1 && probe <= 3);
        if (counts && !(found == hostWall && probe <= 3)) {
            return kWallInTheWay;
        }
    }

    const double thickness = 2.0 * h;
    const int16_t type = getDormerWallType();
    bool conflict = false;
    Wall* front = nullptr;
    if (hostWall == nullptr) {
        front = addDormerWallToPlan(*floor, fr, fl, thickness, type, conflict);
    }
    if (mRoofType == kEyebrow) {
        if (front != nullptr) {
            setDormWall(front, static_cast<int32_t>(kFrontWall));
        }
        return 0;
    }
    // The walls run round the outline as br-fr, fr-fl, fl-bl and bl-br. The right side therefore
    // meets the front with its end 1 and the left side with its end 0, which the join test below
    // relies on.
    Wall* right = addDormerWallToPlan(*floor, br, fr, thickness, type, conflict);
    Wall* left = addDormerWallToPlan(*floor, fl, bl, thickness, type, conflict);
    const bool wallsTakeRooms = (mRoofFlags & 0x20) != 0;
    for (Wall* side : {right, left}) {
        if (side != nullptr && !wallsTakeRooms) {
            side->setNoRoomDefinition(true);
        }
    }
    Wall* back = addDormerWallToPlan(*floor, bl, br, 4.0 * gRoundUnitsPerInch, 0, conflict);
    if (back != nullptr) {
        back->setInvisible(true);
        back->setNoRoomDefinition(!wallsTakeRooms);
    }
    // The place in this array is the slot number, so the front must stay at kFrontWall. Walls are
    // entered into their slots even after a conflict, because the removal below finds them through
    // getWall. An empty front slot is expected when there is a host wall.
    const std::array<Wall*, 4> made = {right, front, left, back};
    for (size_t slot = 0; slot < made.size(); ++slot) {
        if (made[slot] != nullptr) {
            setDormWall(made[slot], static_cast<int32_t>(slot));
        } else if (slot != kFrontWall || hostWall == nullptr) {
            conflict = true;
        }
    }
    if (!conflict) {
        // The sides join the front (or the host wall) and the back.
        const Wall* frontOrHost = front != nullptr ? front : hostWall;
        // The back is visible only while the joins are looked up and is hidden again whatever they
        // show. Without a conflict so far, right, left and back are known to be non-null here.
        back->setInvisible(false);
        const bool joined = joinsAt(*right, 1, frontOrHost) && joinsAt(*left, 0, frontOrHost) &&
                            joinsAt(*right, 0, back) && joinsAt(*left, 1, back);
        back->setInvisible(true);
        conflict = !joined;
    }
    if (conflict) {
        for (size_t slot = 0; slot < kWallCount; ++slot) {
            if (Wall* wall = getWall(slot)) {
                // The dormer lets go of the wall before the plan deletes it, so no slot is left
                // pointing at a deleted wall.
                removeDormWall(wall);
                wall->deleteFromPlan();
            }
        }
        return kWallInTheWay;
    }
    return 0;
}
