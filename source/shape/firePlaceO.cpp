#include "shape/firePlaceO.h"

#include <algorithm>
#include <cmath>

#include "draw/drawingContext.h"
#include "error/MessagingSystem.h"
#include "foundation/Units.h"
#include "foundation/VixUtil.h"
#include "wall/Wall.h"
#include "wall/WallHeightSegment.h"

namespace {

// The narrowest fireplace a wall takes.
constexpr double kNarrowestInWall = 24.0;
// The tallest opening a new fireplace makes, in plan length units.
constexpr int32_t kTallestNewOpening = 48;

// The wall side a fireplace's side code stands for: 0 and 1, 2 and 3
// trade places.
int16_t wallSideOf(int16_t side)
{
    switch (side) {
    case 0:
        return 1;
    case 1:
        return 0;
    case 2:
        return 3;
    case 3:
        return 2;
    default:
        return side;
    }
}

} // namespace

void firePlaceO::placeInWall(Wall* wall, double position, double requestedWidth, int16_t side)
{
    placeAlongWall(wall, position, requestedWidth, side, requestedWidth);
    mFirePlace.mSide = side;
    double width = requestedWidth;
    if (requestedWidth >= mFirePlace.mWidth) {
        width = mFirePlace.mWidth;
    } else if (requestedWidth < kNarrowestInWall) {
        setWidth(0.0);
        mFirePlace.mWidth = 0;
        return;
    }
    setWidth(width);
    syncFromOpening();
    setTopHeight(std::min<int32_t>(gLengthSubdivisions * mFirePlace.mWidth, gLengthSubdivisions * kTallestNewOpening));
}

void firePlaceO::syncFromOpening()
{
    double width = getWidth();
    mFirePlace.setWidth(width);
    setWidth(width);
    setProjection(getDepth());
}

void firePlaceO::setProjection(double projection)
{
    const Wall* wall = getWall();
    if (wall == nullptr) {
        if (getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "getOpeningWall() != NULL")) {
            ::host::breakIntoDebugger();
        }
        return;
    }
    double beyond = double(mFirePlace.getTotalDepth()) - wall->getThickness();
    if (wall->isRetainingWall()) {
        beyond += 4.0;
    }
    setDepth(std::min(beyond, std::max(projection, 0.0)));
}

void firePlaceO::syncOpening()
{
    setWidth(mFirePlace.mWidth);
    // A fireplace raised off the floor keeps its height: the opening's top
    // rises with its bottom.
    setTopHeight(getBottomHeight() + gLengthSubdivisions * mFirePlace.mHeight);
}

void firePlaceO::scale(const Location2&, double sx, double)
{
    changeWidth(mFirePlace.mWidth * sx);
    mFirePlace.mWidth = toShort(getWidth());
    const double depth = std::max(mFirePlace.getTotalDepth() * sx, double(mFirePlace.minimumDepth()));
    mFirePlace.mBackDepth = toShort(depth - mFirePlace.mFireboxDepth);
    if (getWall() != nullptr) {
        // The fireplace stands out of the wall no further than its depth.
        setProjection(getDepth());
    }
}

int32_t firePlaceO::offsetEdge(int32_t edge, double distance, edit* context)
{
    const bool jamb = edge == kStartJambHandle || edge == kEndJambHandle;
    const double oldWidth = getWidth();
    const double oldPosition = getPositionAlong();
    const int32_t changed = opening::offsetEdge(edge, distance, context);
    if (changed != 0 && edge == kTopEdgeHandle) {
        mFirePlace.mHeight = toShort(double(getTopHeight() - getBottomHeight()) / gLengthSubdivisions);
        mFirePlace.mFireboxHeight = std::min<int16_t>(mFirePlace.mFireboxHeight, int16_t(mFirePlace.mHeight - 2));
    }
    if (changed == 0 || !jamb) {
        return changed;
    }
    // The fireplace takes the jambs' width by its own rule; the jamb that
    // was not dragged stays where it is.
    const double dragged = getWidth();
    const double draggedPosition = getPositionAlong();
    const double kept = edge == kStartJambHandle ? getPositionAlong() + dragged / 2.0 : getPositionAlong() - dragged / 2.0;
    firePlace taken = mFirePlace;
    double width = dragged;
    taken.setWidth(width);
    const bool refused = !(width > 0.0);
    if (!refused) {
        mFirePlace = taken;
        changeWidth(width);
        setPositionAlong(edge == kStartJambHandle ? kept - getWidth() / 2.0 : kept + getWidth() / 2.0);
        setProjection(getDepth());
    } else {
        // Too narrow for any fireplace: the opening goes back as it was.
        changeWidth(oldWidth);
        setPositionAlong(oldPosition);
    }
    if (getWidth() != dragged || getPositionAlong() != draggedPosition) {
        // The wall's hole follows the jambs taken.
        if (Wall* wall = getWall(); wall != nullptr) {
            const auto& listed = wall->getOpeningList();
            if (std::find(listed.begin(), listed.end(), this) != listed.end()) {
                wall->update(Wall::kUpdateInPlan);
            }
        }
    }
    return refused ? 0 : changed;
}

int32_t firePlaceO::findRoom(basePlan* plan) const
{
    if (getWall() == nullptr) {
        // Out of its wall the fireplace has no place, so no room either.
        return -1;
    }
    const FireplaceFrame frame = getFrame();
    const double reach = mFirePlace.getTotalDepth();
    return findRoomAt(Location2(frame.origin.x + frame.direction.dx * reach, frame.origin.y + frame.direction.dy * reach),
                      plan);
}

FireplaceFrame firePlaceO::getFrame() const
{
    const Wall* wall = getWall();
    if (wall == nullptr) {
        return FireplaceFrame{Location2(0.0, 0.0), Vector2(0.0, 0.0, 0.0), 0.0};
    }
    // The back stands on the surface of the wall's far side ...
    double across = wall->getSurfaceOffset(wallSideOf(mFirePlace.mSide), 0);
    if (wall->isCurved()) {
        // ... which, on a curved wall, bows away from the straight back by
        // the arc's rise over the fireplace's width.
        const double h = getWidth() / 2.0;
        const double r = wall->getArcRadius();
        if (r > 0.0 && h / r < 1.0) {
            const double rise = r * (1.0 - std::sqrt(1.0 - (h / r) * (h / r)));
            across += wall->getArcDirection() == 1 ? -rise : rise;
        }
    }
    // ... and out of it by the projection.
    const bool roomOnSideZero = mFirePlace.mSide == 0;
    across += roomOnSideZero ? getDepth() : -getDepth();
    const Location2 onLine = wall->getPointAlong(getPositionAlong());
    const Vector2 normal = wall->getRightNormalAt(onLine);
    const Location2 origin(onLine.x + normal.dx * across, onLine.y + normal.dy * across);
    // It faces back across the wall, into the room.
    const Vector2 facing = roomOnSideZero ? Vector2(-normal.dx, -normal.dy, 1.0) : Vector2(normal.dx, normal.dy, 1.0);
    return FireplaceFrame{origin, facing, 1.0};
}

void firePlaceO::drawObject(drawingContext& context)
{
    Wall* wall = getWall();
    if (wall == nullptr || wall->isNoDraw()) {
        return;
    }
    const LayerID layer = getEffectiveLayerId();
    if (context.isLayerDisplayed(layer)) {
        const drawingContext::layerSelector select(context, layer);
        mFirePlace.drawOutline(context, getFrame());
    }
    if (wall->isRetainingWall()) {
        mFirePlace.drawWallClearance(context, getFrame(), getDepth(), wall->getThickness());
    }
}

void firePlaceO::buildKindFaces(plan3D& model)
{
    Wall* wall = getWall();
    if (wall == nullptr) {
        return;
    }
    bool failed = false;
    const double base = wall->getHeightAt(wall->getPointAlong(getPositionAlong()), WallHeightSegment::kBase, 2, failed);
    const double z0 = base + getBottomHeight() * gFineIncrement;
    mFirePlace.build3D(model, getFrame(), z0, firePlace::kInWallFaceKind, wall->getPlanIndex(), this);
}
