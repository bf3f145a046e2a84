// A door or window without a wall (copied alone) finds a wall again where it
// is pasted: the wall nearest the point takes it in the free stretch there,
// facing outside as a new opening would.
#include "document/Document.h"
#include "document/plan.h"
#include "openings/opening.h"
#include "roof/RoofEdgeOpenings.h"
#include "wall/Wall.h"

namespace {

// The placing command whose free stretch and outside side a copied opening
// takes: a library window's, which any opening may stand in for.
constexpr int32_t kFittingLikeLibraryWindow = 522;

} // namespace

void opening::move(const Location3& offset)
{
    if (getWall() == nullptr) {
        setPosition(Location2(getPosition().x + offset.x, getPosition().y + offset.y));
    }
}

bool opening::attachAt(basePlan& floor, const Location2& point)
{
    if (getWall() != nullptr) {
        return true;
    }
    plan* floorPlan = floor.getPlanPtr();
    if (floorPlan == nullptr || floorPlan != &floor || floor.getDocument() == nullptr ||
        floor.getDocument()->getGenInfo() == nullptr) {
        return false;
    }
    Wall* wall = floorPlan->findNearestWall(point, plan::WallFilter(), true);
    if (wall == nullptr || wall->getOwner() != nullptr) {
        return false;
    }
    double position = wall->getDistanceAlong(point);
    double spanStart = 0.0;
    double spanEnd = wall->getLength();
    wall->findFreeSpan(nullptr, position, spanStart, spanEnd, kFittingLikeLibraryWindow, nullptr, Wall::kNoBandTop,
                       Wall::kNoBandBottom, false, false);
    // The opening keeps its width: a stretch too narrow for it refuses it.
    const double width = getWidth();
    if (spanEnd - spanStart < width) {
        return false;
    }
    if (position - width / 2.0 < spanStart) {
        position = spanStart + width / 2.0;
    } else if (position + width / 2.0 > spanEnd) {
        position = spanEnd - width / 2.0;
    }
    attachToPlan(floorPlan);
    setWall(wall);
    moveAlongWall(position);
    if (const int16_t side = wall->getExteriorSide(position, kFittingLikeLibraryWindow); side != Wall::kSideUndecided) {
        setExteriorSide(side);
    }
    wall->addOpening(this, 0, true);
    tellRoofEdgeOfNewOpening(*this);
    wall->update(Wall::kUpdateInPlan);
    return true;
}
