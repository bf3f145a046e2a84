// The dormer's walls and roof planes: linking them both ways, finding them
// again, and the host wall the dormer's front stands in.
#include <algorithm>
#include <cmath>

#include "cad/picture.h"
#include "document/basePlan.h"
#include "document/plan.h"
#include "error/MessagingSystem.h"
#include "foundation/Units.h"
#include "openings/opening.h"
#include "roof/Roof.h"
#include "roof/dormerBox.h"
#include "rooms/room.h"
#include "wall/Wall.h"

namespace {

constexpr const char* kDormerPartsSource = "dormerBox";

// Only reports. The caller decides whether to go on.
void reportDormerCheck(const char* condition, int line)
{
    getMessagingSystem().assertionFailed(kDormerPartsSource, line, -1, condition);
}

// The box placement as a segment from the origin up the roof.
pvector placementAxis(const dormerBox::Placement& at)
{
    return pvector(Location2(at.x, at.y), Vector2(at.dx, at.dy, at.length));
}

} // namespace

// The box's own plan comes first, then the owner of the picture it lies in. Null means there is
// neither, or the owner is not a floor plan.
plan* dormerBox::getFloorPlan() const
{
    basePlan* floor = getBasePlanPtr();
    if (floor == nullptr && getPicture() != nullptr) {
        floor = getPicture()->getOwner();
    }
    return dynamic_cast<plan*>(floor);
}

// Stores the wall in its slot and links it back to this dormer. A null wall or a slot out of range
// is refused with false.
bool dormerBox::setDormWall(Wall* wall, int32_t wallNo)
{
    if (wall == nullptr || wallNo < 0 || wallNo >= static_cast<int32_t>(kWallCount)) {
        reportDormerCheck("cwall != NULL", __LINE__);
        return false;
    }
    // A wall that already has a dormer, or a slot in use, is reported but does not stop the call.
    // linkWall then takes the wall over from its former dormer.
    if (wall->getDormer() != nullptr || getWall(static_cast<size_t>(wallNo)) != nullptr) {
        reportDormerCheck("cwall->getParentDormer() == NULL && dormWall[wallNo] == NULL", __LINE__);
    }
    linkWall(wall);
    mDormWall[static_cast<size_t>(wallNo)] = SmartIDPtr<Wall>(wall);
    return true;
}

void dormerBox::linkWall(Wall* wall)
{
    // The dormer it belonged to no longer answers for it.
    auto* previous = dynamic_cast<dormerBox*>(wall->getDormer());
    if (previous != nullptr && previous != this) {
        previous->forgetPart(wall);
    }
    wall->setDormer(this);
    // Linking the same wall twice must not list it twice.
    if (std::find(mLinkedWalls.begin(), mLinkedWalls.end(), wall) == mLinkedWalls.end()) {
        mLinkedWalls.push_back(wall);
    }
}

// Serves both plane tables, so mLinkedPlanes holds planes of either one. As with walls, a former
// dormer drops the plane from its list first.
void dormerBox::linkPlane(Roof* plane)
{
    auto* previous = dynamic_cast<dormerBox*>(plane->getParentDormer());
    if (previous != nullptr && previous != this) {
        previous->forgetPart(plane);
    }
    plane->setParentDormer(this);
    if (std::find(mLinkedPlanes.begin(), mLinkedPlanes.end(), plane) == mLinkedPlanes.end()) {
        mLinkedPlanes.push_back(plane);
    }
}

// Takes the part out of the link lists only; the slots and the part's own pointer to its dormer
// are the caller's to clear. Both lists are searched because the part may be a wall or a plane,
// and an unknown part changes nothing.
void dormerBox::forgetPart(const lobject* part)
{
    mLinkedWalls.erase(std::remove(mLinkedWalls.begin(), mLinkedWalls.end(), part), mLinkedWalls.end());
    mLinkedPlanes.erase(std::remove(mLinkedPlanes.begin(), mLinkedPlanes.end(), part), mLinkedPlanes.end());
}

int32_t dormerBox::findDormWall(const Wall* wall) const
{
    // Null has to be refused before the search, because an empty slot is null as well and would
    // match.
    if (wall == nullptr) {
        reportDormerCheck("cwall != NULL", __LINE__);
        return -1;
    }
    for (size_t i = 0; i < kWallCount; ++i) {
        if (getWall(i) == wall) {
            return static_cast<int32_t>(i);
        }
    }
    return -1;
}

// Unlinks the wall without deleting it. The result is true on every path, so it does not tell
// whether the wall was found.
bool dormerBox::removeDormWall(Wall* wall)
{
    if (wall == nullptr) {
        reportDormerCheck("cwall != NULL", __LINE__);
        return true;
    }
    const int32_t wallNo = findDormWall(wall);
    if (wallNo < 0) {
        reportDormerCheck("wallNo >= 0", __LINE__);
    }
    // The list to clean is that of the dormer the wall points to, which need not be this one. This
    // runs before setDormer(nullptr), which erases that pointer.
    if (auto* owner = dynamic_cast<dormerBox*>(wall->getDormer())) {
        owner->forgetPart(wall);
    }
    wall->setDormer(nullptr);
    if (wallNo >= 0) {
        mDormWall[static_cast<size_t>(wallNo)] = SmartIDPtr<Wall>();
    }
    return true;
}

// Plane counterpart of setDormWall for the first table. Slot 0 is the footprint that
// makeDormerFootprint stores.
bool dormerBox::setDormPlane(Roof* plane, int32_t roofNo)
{
    if (plane == nullptr || roofNo < 0 || roofNo >= static_cast<int32_t>(kPlaneCount)) {
        reportDormerCheck("rPlane != NULL", __LINE__);
        return false;
    }
    if (plane->getParentDormer() != nullptr || getDormPlane(static_cast<size_t>(roofNo)) != nullptr) {
        reportDormerCheck("rPlane->getParentDormer() == NULL && dormPlane[roofNo] == NULL", __LINE__);
    }
    linkPlane(plane);
    mDormPlane[static_cast<size_t>(roofNo)] = SmartIDPtr<Roof>(plane);
    return true;
}

// Fills the second table, whose slot numbers are separate from the first: slot 1 here and slot 1
// there are different planes.
bool dormerBox::setDormPlaneE(Roof* plane, int32_t roofNo)
{
    if (plane == nullptr || roofNo < 0 || roofNo >= static_cast<int32_t>(kPlaneCount)) {
        reportDormerCheck("rPlane != NULL", __LINE__);
        return false;
    }
    if (plane->getParentDormer() != nullptr || getDormPlaneE(static_cast<size_t>(roofNo)) != nullptr) {
        reportDormerCheck("rPlane->getParentDormer() == NULL && dormPlaneE[roofNo] == NULL", __LINE__);
    }
    linkPlane(plane);
    mDormPlaneE[static_cast<size_t>(roofNo)] = SmartIDPtr<Roof>(plane);
    return true;
}

int32_t dormerBox::findDormPlane(const Roof* plane) const
{
    // Null would match the first empty slot, so it is turned away here.
    if (plane == nullptr) {
        reportDormerCheck("rPlane != NULL", __LINE__);
        return -1;
    }
    for (size_t i = 0; i < kPlaneCount; ++i) {
        if (getDormPlane(i) == plane) {
            return static_cast<int32_t>(i);
        }
    }
    return -1;
}

int32_t dormerBox::findDormPlaneE(const Roof* plane) const
{
    if (plane == nullptr) {
        reportDormerCheck("rPlane != NULL", __LINE__);
        return -1;
    }
    for (size_t i = 0; i < kPlaneCount; ++i) {
        if (getDormPlaneE(i) == plane) {
            return static_cast<int32_t>(i);
        }
    }
    return -1;
}

// Looks through both tables, so the caller need not know which one holds the plane. A plane in
// neither keeps its link, unlike a wall in removeDormWall, which is unlinked even without a slot.
// The plane itself is not deleted.
bool dormerBox::removeDormPlane(Roof* plane)
{
    if (plane == nullptr) {
        reportDormerCheck("rPlane != NULL", __LINE__);
        return true;
    }
    for (auto* planes : {&mDormPlane, &mDormPlaneE}) {
        for (SmartIDPtr<Roof>& slot : *planes) {
            if (slot.getObject().get() == plane) {
                // The owner is read from the plane before its pointer to the dormer is cleared.
                if (auto* owner = dynamic_cast<dormerBox*>(plane->getParentDormer())) {
                    owner->forgetPart(plane);
                }
                plane->setParentDormer(nullptr);
                slot = SmartIDPtr<Roof>();
                return true;
            }
        }
    }
    return true;
}

// One wall is enough to count as built. Planes alone count only for an eyebrow, and then both the
// footprint and plane 1 must be there.
bool dormerBox::hasDormerParts() const
{
    for (size_t i = 0; i < kWallCount; ++i) {
        if (getWall(i) != nullptr) {
            return true;
        }
    }
    return mRoofType == kEyebrow && getDormPlane(0) != nullptr && getDormPlane(1) != nullptr;
}

// Appends the front openings, then the walls, then the planes, without clearing the list. The
// openings may belong to a house wall, so not every entry hangs on one of the dormer's own walls.
void dormerBox::collectParts(std::vector<lobject*>& parts) const
{
    for (opening* element : collectFrontOpenings()) {
        parts.push_back(element);
    }
    for (size_t i = 0; i < kWallCount; ++i) {
        if (Wall* wall = getWall(i)) {
            parts.push_back(wall);
        }
    }
    // The index runs through both plane tables, hence twice kPlaneCount.
    for (size_t i = 0; i < 2 * kPlaneCount; ++i) {
        if (Roof* plane = getPlane(i)) {
            parts.push_back(plane);
        }
    }
}

// Adds to collectParts whatever hangs on the parts: openings in the walls, soffits of the planes
// and the dormer's own lines. An opening in the dormer's own front wall comes up twice, once from
// collectFrontOpenings and once from the wall's list.
void dormerBox::collectBuiltParts(std::vector<const lobject*>& parts) const
{
    std::vector<lobject*> own;
    collectParts(own);
    for (const lobject* part : own) {
        parts.push_back(part);
        if (const auto* wall = dynamic_cast<const Wall*>(part)) {
            for (const lobject* element : wall->getOpeningList()) {
                if (element != nullptr) {
                    parts.push_back(element);
                }
            }
        } else if (const auto* plane = dynamic_cast<const Roof*>(part)) {
            // The fascia step gives the dormer's planes soffits of their
            // own; they go and come back with the planes.
            for (int32_t slot = 0; slot < Roof::kSoffitSlots; ++slot) {
                if (const Roof* soffit = plane->getSoffit(slot)) {
                    parts.push_back(soffit);
                }
            }
        }
    }
    for (const auto& line : mOwnedLines) {
        parts.push_back(line.get());
    }
}

// Returns the wall the front stands in: the dormer's own front wall if it has one, otherwise the
// house wall that both side walls join. With positions given it also measures the stretch between
// the side walls along that wall. Null means no such wall was found.
Wall* dormerBox::findHostWall(std::array<double, 2>* positions, bool useLastPlacement) const
{
    plan* floor = getFloorPlan();
    if (floor == nullptr) {
        return nullptr;
    }
    const pvector axis = placementAxis(useLastPlacement ? mLastPlacement : currentPlacement());
    const Vector2& direction = axis.getVector();
    Wall* front = getWall(kFrontWall);

    if (mRoofType == kEyebrow) {
        Wall* host = front;
        if (host == nullptr) {
            // The front side: across the dormer through its origin.
            const pvector across(axis.getStart(), Vector2(direction.dy, -direction.dx, getWidth()));
            host = floor->findNearestWallToSegment(axis.getStart(), &across, 3.0 * gRoundUnitsPerInch, 0.001,
                                                   [](Wall*) { return true; });
        }
        if (host != nullptr && positions != nullptr) {
            // The stretch is half the width to each side of the origin. With the origin at (0, 0),
            // direction +y and width 40, the points are (20, 0) and (-20, 0). Entry 0 is the right
            // one and entry 1 the left one.
            const Location2 origin = axis.getStart();
            const double half = getWidth() / 2.0;
            const Location2 right(origin.x + direction.dy * half, origin.y - direction.dx * half);
            const Location2 left(origin.x - direction.dy * half, origin.y + direction.dx * half);
            (*positions)[0] = host->getDistanceAlong(right);
            (*positions)[1] = host->getDistanceAlong(left);
        }
        return host;
    }

    // Of each side wall: its end at the dormer's front, and its side that
    // faces into the dormer (side 0 of the right wall and side 1 of the
    // left one when they run up the roof).
    Wall* sides[2] = {getWall(kRightWall), getWall(kLeftWall)};
    int16_t frontEnds[2] = {0, 0};
    int16_t innerSides[2] = {0, 1};
    // A dormer with its own front wall needs no side walls unless the stretch is asked for.
    if (front == nullptr || positions != nullptr) {
        if (sides[0] == nullptr || sides[1] == nullptr) {
            return nullptr;
        }
        for (int16_t k = 0; k < 2; ++k) {
            // A side wall running up the roof has its start at the front; one running down has its
            // end there, and its two sides change places. A left wall running down therefore gets
            // end 1 and side 0.
            const bool along = sides[k]->getReferenceLine().getVector().isSameDirection(direction, 0.0001);
            frontEnds[k] = along ? int16_t(0) : int16_t(1);
            innerSides[k] = along ? k : int16_t(1 - k);
        }
    }
    Wall* result = front;
    if (front == nullptr) {
        Wall* host = sides[0]->findJoinedWall(frontEnds[0], 0);
        // Both side walls must meet the same wall at the front, and that wall must not be part of
        // a dormer.
        if (host == nullptr || host != sides[1]->findJoinedWall(frontEnds[1], 0) || host->getDormer() != nullptr) {
            // The walls may have followed a move of the dormer's own
            // parts: where it stood when last built still tells.
            return useLastPlacement ? nullptr : findHostWall(positions, true);
        }
        result = host;
    }
    if (positions != nullptr) {
        const pvector& hostLine = result->getReferenceLine();
        for (int16_t k = 0; k < 2; ++k) {
            const pvector& sideLine = sides[k]->getReferenceLine();
            bool parallel = false;
            Location2 meet = sideLine.intersect(hostLine, parallel, 0.01);
            if (parallel) {
                reportDormerCheck("!ierr", __LINE__);
            }
            const Vector2 right = sides[k]->getRightNormal();
            // The lines cross on the side wall's reference line. Moving the point by the surface
            // offset brings it to the wall's inner face, so the stretch is the clear width.
            const double offset = sides[k]->getSurfaceOffset(innerSides[k], 1);
            meet = Location2(meet.x + right.dx * offset, meet.y + right.dy * offset);
            (*positions)[static_cast<size_t>(k)] = result->getDistanceAlong(meet);
        }
        // The house wall may run either way. Callers test against entry 0 as the low end and
        // subtract it from entry 1 for the width, so the order must be rising.
        if ((*positions)[0] > (*positions)[1]) {
            std::swap((*positions)[0], (*positions)[1]);
        }
    }
    return result;
}

// Takes all walls and planes off the plan but keeps what the next build needs. The saving comes
// first because materials, openings and the room behind are read from parts that are gone
// afterwards.
void dormerBox::removeParts()
{
    // What outlives the parts: their materials and the front's openings.
    captureDormerMaterials();
    // No source means the openings are moved, not cloned. Left in the dormer's own front wall they
    // would go with it.
    takeFrontOpenings(*this, nullptr);
    // Whether a room lies behind the dormer, for the next build's height.
    if (getWall(kRightWall) != nullptr && getWall(kLeftWall) != nullptr) {
        // Renewed only while both side walls stand. With one missing, the earlier answer remains.
        mRoomBehind = 0;
        if (plan* floor = getFloorPlan()) {
            if (room* behind = floor->findRoomAt(getAxis().getEndPoint(ENDV), -1, nullptr)) {
                mRoomBehind = 1;
                mRoomCeiling = behind->getCeilingElevation();
            }
        }
    }
    for (size_t i = 0; i < kWallCount; ++i) {
        if (Wall* wall = getWall(i)) {
            // Unlinked before the deletion, so neither a slot nor a link list still names the wall
            // when it goes.
            removeDormWall(wall);
            wall->deleteFromPlan();
        }
    }
    // This loop also takes the footprint, which is plane 0 of the first table.
    for (size_t slot = 0; slot < 2 * kPlaneCount; ++slot) {
        if (Roof* plane = getPlane(slot)) {
            removeDormPlane(plane);
            plane->deleteFromPlan();
        }
    }
}

void dormerBox::deleteFromPlan()
{
    // The footprint's host closes over the place once the footprint is gone
    // (the plane's own deletion updates the plane that contains it).
    removeParts();
    // Comes last, because removeParts still needs the box's plan, placement and slots.
    BoxInterface::deleteFromPlan();
}
