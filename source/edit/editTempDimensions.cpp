// The dimension lines an edit shows while it runs, and the mouse button
// state that edits consult.
#include <algorithm>
#include <cmath>

#include "shell/TovelView.h"
#include "app/basePlanWindow.h"
#include "dimensions/dimenLine.h"
#include "document/basePlan.h"
#include "draw/drawingContext.h"
#include "edit/edit.h"
#include "host/KeyState.h"

void edit::addTempDimension(dimenLine* dimension)
{
    if (dimension == nullptr) {
        return;
    }
    if (!dimension->isTemporary()) {
        dimension->setShownByEdit(true);
    }
    mTempDimensions.push_back(dimension);
}

void edit::removeTempDimension(const dimenLine* dimension)
{
    if (dimension == nullptr) {
        return;
    }
    std::erase(mTempDimensions, dimension);
}

void edit::invalidateTempDimensions()
{
    // The plan's own dimensions are drawn again where they stand; the
    // temporary ones are only feedback.
    for (dimenLine* dimension : mTempDimensions) {
        if (dimension != nullptr && !dimension->isTemporary()) {
            mView->invalidateObject(dimension, 2);
        }
    }
}

void edit::clearTempDimensions()
{
    invalidateTempDimensions();
    std::vector<dimenLine*> list;
    list.swap(mTempDimensions);
    for (dimenLine* dimension : list) {
        if (dimension == nullptr) {
            continue;
        }
        if (dimension->isTemporary()) {
            delete dimension;
        } else {
            dimension->setShownByEdit(false);
        }
    }
}

void edit::removeTempDimensionsFromPlan()
{
    basePlan* plan = mView->getBasePlanPtr();
    if (plan == nullptr) {
        return;
    }
    for (dimenLine* dimension : mTempDimensions) {
        if (dimension != nullptr && dimension->isTemporary()) {
            plan->removeObject(dimension);
        }
    }
}

void edit::drawTempDimensions(drawingContext& context)
{
    for (dimenLine* dimension : mTempDimensions) {
        if (dimension == nullptr || !dimension->belongsToView(*mView)) {
            continue;
        }
        if (dimension->isTemporary() || context.isSingleColorMode()) {
            dimension->drawObject(context);
        }
    }
}

bool edit::isDimensionVisibleAlong(const Vector2& direction) const
{
    if ((direction.dx == 0.0 && direction.dy == 0.0) || mTempDimensions.empty()) {
        return false;
    }
    const double length = std::hypot(direction.dx, direction.dy);
    for (const dimenLine* dimension : mTempDimensions) {
        if (dimension == nullptr || !dimension->belongsToView(*mView)) {
            continue;
        }
        const pvector& segment = dimension->getBaseSegment();
        const double segmentLength = segment.getLength();
        if (segmentLength <= 0.0) {
            continue;
        }
        const Vector2& v = segment.getVector();
        const double cross = (v.dx * direction.dy - v.dy * direction.dx) / (segmentLength * length);
        if (std::fabs(cross) < 0.0001) {
            return true;
        }
    }
    return false;
}

namespace {

int mouseButtonsDown()
{
    using host::Key;
    int count = 0;
    for (const Key button : {Key::LeftButton, Key::RightButton, Key::MiddleButton, Key::ExtraButton1, Key::ExtraButton2}) {
        count += host::isKeyDown(button) ? 1 : 0;
    }
    return count;
}

} // namespace

bool anyMouseButtonDown()
{
    return mouseButtonsDown() > 0;
}

bool exactlyOneMouseButtonDown()
{
    return mouseButtonsDown() == 1;
}
