// What a building wall does for the dormers that stand in it.
#include <cmath>
#include <vector>

#include "cad/picture.h"
#include "document/plan.h"
#include "roof/dormerBox.h"
#include "wall/Wall.h"

namespace {

// The wall dormers of the floor whose side walls end on the wall, in the
// order of the floor's objects.
std::vector<dormerBox*> wallDormersStandingIn(const Wall& wall, plan& floor)
{
    std::vector<dormerBox*> found;
    const auto& objects = floor.getPicture().getObjectList();
    for (int32_t i = 0; i < objects.size(); ++i) {
        auto* dormer = dynamic_cast<dormerBox*>(objects.getAt(i));
        if (dormer != nullptr && dormer->getWall(dormerBox::kFrontWall) == nullptr &&
            dormer->findHostWall(nullptr, false) == &wall) {
            found.push_back(dormer);
        }
    }
    return found;
}

} // namespace

dormerBox* Wall::findDormerAtWallPosition(double x) const
{
    if (mDormer != nullptr) {
        auto* own = dynamic_cast<dormerBox*>(mDormer);
        return own != nullptr && own->getWall(dormerBox::kFrontWall) == this ? own : nullptr;
    }
    plan* floor = getFloor();
    if (floor == nullptr) {
        return nullptr;
    }
    dormerBox* best = nullptr;
    double bestDistance = 0.0;
    for (dormerBox* dormer : wallDormersStandingIn(*this, *floor)) {
        const double distance = std::fabs(x - getDistanceAlong(dormer->getPosition()));
        if (best == nullptr || distance < bestDistance) {
            best = dormer;
            bestDistance = distance;
        }
    }
    return best;
}

bool Wall::followHostWall(bool deleting)
{
    plan* floor = getFloor();
    if (mDormer != nullptr || floor == nullptr) {
        return false;
    }
    const std::vector<dormerBox*> dormers = wallDormersStandingIn(*this, *floor);
    for (dormerBox* dormer : dormers) {
        if (deleting) {
            dormer->deleteFromPlan();
            continue;
        }
        const Vector2 direction = dormer->getAxis().getVector();
        if (direction.isPerpendicularTo(getUnitDirection(), 0.0001)) {
            // The front goes back onto the face the dormer stands on: the
            // face away from which the dormer runs up the roof.
            const int16_t side = direction.isSameDirection(getRightNormal(), 0.0001) ? 0 : 1;
            const double shift = getSignedDistance(dormer->getPosition()) - getLayerLineOffset(side, 100, 1);
            const Vector2 left = getLeftNormal();
            dormer->move(Location3(left.dx * shift, left.dy * shift, 0.0));
        }
        // Its walls and roof are made again when the roofs are next built.
        dormer->update(0);
    }
    return !dormers.empty();
}
