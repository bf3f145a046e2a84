/*
 * Splits one wall in two on a click and selects both halves. A placeholder wall stands as the
 * edit's object from construction until the release. The release deletes it, asks breakAt for a
 * split, which takes its candidates from wallsUnder, and selects the result. By destruction the
 * ownership flag must no longer cover the halves, or the base destructor would delete them with
 * the selection.
 */
#include "edit/CreateWallBreakBehavior.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

#include "document/plan.h"
#include "edit/CreateWallBehavior.h"
#include "edit/ToolRegistration.h"
#include "edit/edit.h"
#include "shell/TovelView.h"
#include "wall/Wall.h"

namespace {

const std::array kWallBreakRegistrations{
    ToolRegistration{kBreakWallCommand, kWallBreakBehaviorCode, kCrossHairCursor},
};

} // namespace

CreateWallBreakBehavior::CreateWallBreakBehavior(edit& owner) : CreationBehavior(owner, false)
{
    auto placeholder = std::make_unique<Wall>();
    placeholder->attachToPlan(owner.getView().getPlanPtr());
    placeholder->createEndVertices(false);
    // The edit takes the raw pointer; the base's ownership flag, true from the start, marks the
    // wall for deletion.
    owner.setObject(placeholder.release());
}

CreateWallBreakBehavior::~CreateWallBreakBehavior()
{
    discardObject();
}

void CreateWallBreakBehavior::discardObject()
{
    // False means the edit's object is no unlisted wall, for example a half selected after a
    // break. Clearing the flag keeps the base destructor from deleting it.
    if (!discardUnlistedWall(*this)) {
        setOwnsObject(false);
    }
}

bool CreateWallBreakBehavior::mouseDown(lobject* copy)
{
    if (isCreationSuppressed()) {
        return false;
    }
    CreationBehavior::mouseDown(copy);
    return true;
}

std::vector<Wall*> CreateWallBreakBehavior::wallsUnder(plan& floor, const Location2& point, double pick)
{
    struct Hit {
        double distance;
        int32_t slot;
        Wall* wall;
    };
    std::vector<Hit> hits;
    SparsePtrArray<Wall*>& walls = floor.getWalls();
    for (int32_t i = 0; i < walls.size(); ++i) {
        Wall* wall = walls.getAt(i);
        if (wall == nullptr || wall->getLength() <= 0.0) {
            continue;
        }
        const double d = std::fabs(wall->getSignedDistance(point));
        const double along = wall->getDistanceAlong(point);
        // With pick 2, a point 2.5 off the line hits a wall 6 thick (2.5 <= 3) but misses one 4
        // thick.
        if ((d <= pick || d <= wall->getThickness() / 2.0) && along >= 0.0 && along <= wall->getLength()) {
            hits.push_back(Hit{d, i, wall});
        }
    }
    // std::sort is not stable, so the slot decides ties and the order stays repeatable.
    std::sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
        return a.distance != b.distance ? a.distance < b.distance : a.slot < b.slot;
    });
    std::vector<Wall*> found;
    for (const Hit& hit : hits) {
        found.push_back(hit.wall);
    }
    return found;
}

std::vector<Wall*> CreateWallBreakBehavior::breakAt(plan& floor, const Location2& point, double pick)
{
    const double limit = 2.0 * floor.getPickDistance();
    for (Wall* wall : wallsUnder(floor, point, pick)) {
        const double fromStart = wall->getDistanceAlong(point);
        const double fromEnd = wall->getLength() - fromStart;
        // With a pick distance of 3 the limit is 6: on a wall 20 long, 5 from the start moves on
        // to the next wall and 6 splits. A wall shorter than 12 is never split.
        if (fromStart < limit || fromEnd < limit) {
            continue;
        }
        Wall* beyond = wall->splitAtPoint(wall->getPointAlong(fromStart));
        // A failed split ends the search; walls further away are not tried.
        if (beyond == nullptr) {
            return {};
        }
        wall->skipNextUpdate();
        beyond->skipNextUpdate();
        return {wall, beyond};
    }
    return {};
}

bool CreateWallBreakBehavior::mouseUp(std::vector<lobject*>& changed, lobject*, lobject*)
{
    mBrokeAWall = false;
    // The placeholder must go before selectObjects replaces the edit's object.
    discardObject();
    edit& controller = getEdit();
    TovelView& view = controller.getView();
    plan* floor = view.getPlanPtr();
    if (floor == nullptr || view.getWindow() == nullptr) {
        return true;
    }
    const Location2 point = controller.getPlanPoint();
    const std::vector<Wall*> halves = breakAt(*floor, point, controller.pickToleranceAt(point));
    // breakAt gives no walls or exactly two, so both indexes below exist. Without a break, the
    // changed list stays as it came.
    if (halves.empty()) {
        return true;
    }
    controller.selectObjects({halves[0], halves[1]});
    changed.assign(halves.begin(), halves.end());
    mBrokeAWall = true;
    return true;
}
