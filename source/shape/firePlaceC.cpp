/*
 * Ties a free-standing fireplace to the cabinet it is placed and resized as. The sizes live twice,
 * in mFirePlace as whole plan units and in the cabinet, whose width and heights are finer by
 * gLengthSubdivisions, so each resizing method updates both. Drawing, bounds and 3D faces take
 * their shape from mFirePlace and their place from the cabinet's depth line through getFrame.
 */
#include "shape/firePlaceC.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "document/Document.h"
#include "document/plan.h"
#include "draw/drawingContext.h"
#include "foundation/GenProp.h"
#include "foundation/Units.h"
#include "foundation/VixUtil.h"
#include "view3d/plan3D.h"

// The depth comes from a temporary firePlace because mFirePlace is not yet constructed while the
// base's arguments are evaluated. The sizes match its defaults: 48, 31 and 48.
firePlaceC::firePlaceC(const Location2& point, plan* floor)
    : TypedObject(point, 48 * gLengthSubdivisions, firePlace().getTotalDepth() * gLengthSubdivisions,
                    48 * gLengthSubdivisions, 0, floor)
{
}

firePlaceC* firePlaceC::createAt(TovelView* view, plan* floor, const Location2& point)
{
    if (floor == nullptr) {
        return nullptr;
    }
    auto made = std::make_unique<firePlaceC>(point, floor);
    double width = double(made->getWidth()) / gLengthSubdivisions;
    made->mFirePlace.setWidth(width);
    made->setWidth(toInt(gLengthSubdivisions * width));
    // A true answer means the placing failed: the object is detached before the unique_ptr
    // destroys it. On success release gives up that ownership, and the caller gets the placed
    // object.
    if (made->placeNewCabinet(view, kBase, false, 1, false)) {
        made->detach();
        made->detachFrom(made.get());
        return nullptr;
    }
    firePlaceC* placed = made.release();
    placed->setLabelAnchor();
    placed->detachFrom(placed);
    if (Document* document = floor->getDocument(); document != nullptr && !placed->hasManager()) {
        placed->setDocument(*document);
    }
    placed->update();
    return placed;
}

std::pair<double, double> firePlaceC::getDepthLimits() const
{
    return {mFirePlace.mNoFirebox != 0 ? 1.0 : 1.0 + mFirePlace.mFireboxDepth, 240.0};
}

void firePlaceC::resizeWidth(int32_t width)
{
    if (!canResize()) {
        return;
    }
    double w = double(width) / gLengthSubdivisions;
    // Goes first because it rewrites w to the width taken: a request for 18 makes both the
    // fireplace and the cabinet 24.
    mFirePlace.setWidth(w);
    cabinet::resizeWidth(toInt(gLengthSubdivisions * w));
}

void firePlaceC::resizeDepth(double depth)
{
    if (!canResize()) {
        return;
    }
    const double x = std::max(depth, double(mFirePlace.minimumDepth()));
    cabinet::resizeDepth(x);
    // The firebox keeps its depth and the masonry behind it takes the rest: with a firebox of 18,
    // a depth of 40 leaves 22.
    mFirePlace.mBackDepth = toShort(x - mFirePlace.mFireboxDepth);
}

void firePlaceC::setTopAndBottom(int32_t top, int32_t bottom)
{
    cabinet::setTopAndBottom(top, bottom);
    mFirePlace.mHeight = toShort(double(top - bottom) / gLengthSubdivisions);
    // Keeps the firebox at least 2 lower than the body: a body of 20 cuts 25 to 18. Raising the
    // body later does not restore it.
    mFirePlace.mFireboxHeight = std::min<int16_t>(mFirePlace.mFireboxHeight, int16_t(mFirePlace.mHeight - 2));
}

void firePlaceC::syncCabinet()
{
    setWidth(int32_t(mFirePlace.mWidth) * gLengthSubdivisions);
    setTopHeight(getBottomHeight() + int32_t(mFirePlace.mHeight) * gLengthSubdivisions);
    const pvector& line = getDepthLine();
    setDepthLine(pvector(line.getStart(), Vector2(line.getVector().dx, line.getVector().dy,
                                                  double(mFirePlace.getTotalDepth()))));
}

void firePlaceC::clearCabinetParts()
{
    // Countertop thickness and overhang, backsplash thickness, toe kick
    // height and depth, and the flat corner's width, by their property
    // numbers.
    GenProp none;
    none.setLong(0);
    for (const int32_t property : {8, 9, 13, 15, 16, 52}) {
        setGenericPropertyValue(property, none);
    }
}

void firePlaceC::convertUnits(bool toMetric)
{
    cabinet::convertUnits(toMetric);
    mFirePlace.convertUnits(toMetric);
    // Must come last: the fireplace's sizes have just been brought to whole units, and the cabinet
    // has to take over those rather than its own converted ones.
    syncCabinet();
}

FireplaceFrame firePlaceC::getFrame() const
{
    const pvector& line = getDepthLine();
    return FireplaceFrame{line.getStart(), Vector2(line.getVector().dx, line.getVector().dy, 1.0),
                          line.getVector().length};
}

void firePlaceC::drawObject(drawingContext& context)
{
    const LayerID layer = getEffectiveLayerId();
    if (!context.isLayerDisplayed(layer)) {
        return;
    }
    {
        // The inner block ends this layer selection before drawClearance selects its own layer.
        // When the object's layer is hidden, the early return skips the clearance too.
        const drawingContext::layerSelector select(context, layer);
        mFirePlace.drawOutline(context, getFrame());
    }
    if (showsClearance()) {
        mFirePlace.drawClearance(context, getFrame());
    }
}

bool firePlaceC::showsClearance() const
{
    const auto* floor = dynamic_cast<const plan*>(getBasePlanPtr());
    return floor != nullptr && (floor->getPlanFlags() & firePlace::kShowClearancesFlag) != 0;
}

void firePlaceC::addToBounds(TovelView* view, BoundingBox& box) const
{
    // The cabinet's box leaves out the hearth in front of it.
    cabinet::addToBounds(view, box);
    const double z0 = getFloorElevation() + getBottomHeight() * gFineIncrement;
    mFirePlace.addBounds(getFrame(), box, z0, showsClearance());
}

void firePlaceC::build3DFaces(plan3D& model)
{
    const ScopedPlan3DFaceBuild build(model);
    const double z0 = getFloorElevation() + getBottomHeight() * gFineIncrement;
    mFirePlace.build3D(model, getFrame(), z0, firePlace::kStandingFaceKind, getSequenceNumber(), this);
}
