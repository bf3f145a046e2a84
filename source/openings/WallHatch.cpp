// Hatch-only openings in their wall: made in the stretch the other hatches
// leave free, drawn as a fill of the wall's layers between their ends, kept
// clear of the hatches beside them, and their fill offered as generic
// properties.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "document/Document.h"
#include "draw/drawingContext.h"
#include "error/MessagingSystem.h"
#include "foundation/BoundingBox.h"
#include "foundation/GenProp.h"
#include "foundation/Units.h"
#include "model/FindInfo.h"
#include "model/layerSpec.h"
#include "openings/platOpen.h"
#include "openings/whatch.h"
#include "wall/Wall.h"

namespace {

// The names of the four fill properties.
constexpr int32_t kHatchPropertyStrings = 8952;
constexpr int32_t kHatchPropertyCount = 4;
// A stretch no longer than this leaves a new hatch without width.
constexpr double kNarrowestNewHatchFeet = 0.501;

} // namespace

// Starts from a free stretch as long as the wall, lets findHatchNeighbours narrow it round the
// requested position, then fills what is left. Without a wall both ends stay 0, so the narrow
// branch below is taken.
whatch::whatch(Document* document, Wall* wall, double position)
{
    (void)document;
    placeAlongWall(wall, position, 0.0, 0, 0.0);
    double start = 0.0;
    double end = wall != nullptr ? wall->getLength() : 0.0;
    if (wall != nullptr) {
        wall->findHatchNeighbours(nullptr, position, kNewHatchGap, start, end);
    }
    for (int n = 0; n < kTrimSizeCount; ++n) {
        setTrimSize(n, 0);
    }
    mFill.setPattern(kNewHatchFill);
    const double width = end - start;
    // A free stretch from 4 to 10 feet gives a hatch 6 feet wide centred at 7 feet. One of half a
    // foot fails the test, and the hatch gets the least width changeWidth allows without being
    // recentred.
    if (width > kNarrowestNewHatchFeet * gUnitsPerFoot) {
        changeWidth(width);
        moveAlongWall((start + end) / 2.0);
    } else {
        changeWidth(0.0);
    }
}

// Holds the width at two fine increments or more, so a zero or negative difference of ends still
// leaves a hatch of positive width.
void whatch::changeWidth(double width)
{
    setWidth(std::max(width, 2.0 * gFineIncrement));
}

void whatch::drawObject(drawingContext& context)
{
    Wall* wall = getWall();
    if (wall == nullptr || wall->isNoDraw()) {
        return;
    }
    LayerID layer = 0;
    getLayerId(layer);
    // A layer of -55 is replaced by the type's layer before the display test, and the layer
    // settled here also supplies the by-layer colour below.
    if (layer == LayerID(-55)) {
        getTypeLayerId(layer);
    }
    if (!context.isLayerDisplayed(layer)) {
        return;
    }
    // The by-layer colour is resolved in a copy, so mFill stays by-layer and follows later changes
    // of the layer's colour.
    fillStyle fill = mFill;
    if (fill.getStoredColor().isByLayer()) {
        const auto spec = context.getLayerSpecConst(layer);
        if (spec != nullptr) {
            fill.setColor(byLayerColor(spec->getColor(), false));
        }
    }
    const double start = getPositionAlong() - getWidth() / 2.0;
    wall->drawFillBetween(context, start, start + getWidth(), fill);
}

void whatch::addToBounds(TovelView* view, BoundingBox& box) const
{
    const Wall* wall = getWall();
    // A hatch has no extent in height: a box of every axis takes nothing.
    if (wall == nullptr || box.kind == BoundingBox::kAllAxes) {
        return;
    }
    // The four corners worked out below follow one straight direction, so a curved wall adds its
    // own bounds instead.
    if (wall->isCurved()) {
        wall->addToBounds(view, box);
        return;
    }
    const double thickness = wall->getThickness();
    // The box reaches one wall thickness past each end: a hatch 48 wide in a wall 6 thick extends
    // 30 each way along the wall and 3 each way across it.
    const double half = getWidth() / 2.0 + thickness;
    const Vector2 along = wall->getDirection();
    const Location2 centre = wall->getPointAlong(getPositionAlong());
    const Vector2 across = wall->getRightNormalAt(centre);
    for (const double a : {-half, half}) {
        for (const double c : {-thickness / 2.0, thickness / 2.0}) {
            box.extendXY(Location2(centre.x + along.dx * a + across.dx * c, centre.y + along.dy * a + across.dy * c));
        }
    }
}

// Gives way to whatever other opening covers the point's distance along the wall, another hatch
// included, by returning with the result untouched; platOpen objects do not block it. The
// comparison is strict, so a point exactly on another opening's edge can still hit this hatch.
void whatch::findHit(FindInfo& info, FindInfoResult& result)
{
    const Wall* wall = getWall();
    if (wall == nullptr) {
        return;
    }
    const double along = wall->getDistanceFromStart(info.mPoint);
    for (const lobject* object : wall->getOpeningList()) {
        const auto* other = dynamic_cast<const opening*>(object);
        if (other == nullptr || other == this || dynamic_cast<const platOpen*>(other) != nullptr) {
            continue;
        }
        const double half = other->getWidth() / 2.0;
        if (along > other->getPositionAlong() - half && along < other->getPositionAlong() + half) {
            return;
        }
    }
    opening::findHit(info, result);
}

int32_t whatch::offsetEdge(int32_t edge, double distance, edit* context)
{
    const int32_t changed = opening::offsetEdge(edge, distance, context);
    // A copy being dragged stands in no wall's list: only the hatch itself,
    // once the drag is done, takes its neighbours in.
    const Wall* wall = getWall();
    if (changed != 0 && wall != nullptr &&
        std::ranges::find(wall->getOpeningList(), static_cast<lobject*>(this)) != wall->getOpeningList().end()) {
        // The merge can delete neighbouring hatches, so pointers to them must not be used after
        // this call. Its answer is dropped: the caller learns only what the base class changed.
        mergeWithNeighbours();
    }
    return changed;
}

// Takes in at most one hatch on each side, and only when this one reaches past the limit there;
// merely touching it is not enough. True means a neighbour was absorbed, not that the ends were
// trimmed to the wall.
bool whatch::mergeWithNeighbours()
{
    Wall* wall = getWall();
    if (wall == nullptr) {
        return false;
    }
    double limitStart = 0.0;
    double limitEnd = wall->getLength();
    const auto [previous, next] = wall->findHatchNeighbours(this, getPositionAlong(), 0.0, limitStart, limitEnd);
    double start = getPositionAlong() - getWidth() / 2.0;
    double end = getPositionAlong() + getWidth() / 2.0;
    bool absorbed = false;
    std::vector<whatch*> gone;
    if (start < limitStart) {
        if (previous != nullptr) {
            // With a start limit of 15, a hatch from 10 to 30 and a previous one from 0 to 15
            // become one from 0 to 30, centred at 15.
            start = previous->getPositionAlong() - previous->getWidth() / 2.0;
            gone.push_back(previous);
            absorbed = true;
        } else {
            start = 0.0;
        }
    }
    if (end > limitEnd) {
        if (next != nullptr) {
            end = next->getPositionAlong() + next->getWidth() / 2.0;
            gone.push_back(next);
            absorbed = true;
        } else {
            end = wall->getLength();
        }
    }
    start = std::max(start, 0.0);
    end = std::min(end, wall->getLength());
    changeWidth(end - start);
    moveAlongWall((start + end) / 2.0);
    // Out of the wall and the plan, and deleted.
    for (whatch* neighbour : gone) {
        neighbour->deleteFromPlan();
    }
    return absorbed;
}

GenPropList* whatch::getGenericPropertyList(edit& controller)
{
    return buildGenPropList(&controller, kHatchPropertyStrings, kHatchPropertyCount, nullptr);
}

// The index cases must match those of setGenericPropertyValue and number kHatchPropertyCount. An
// unknown index is reported and leaves the value freshly reset.
void whatch::getGenericPropertyValue(int32_t index, GenProp& value) const
{
    value = GenProp();
    switch (index) {
    case 0:
        value.setLong(mFill.getPattern());
        break;
    case 1:
        value.setLong(mFill.getSpacing());
        break;
    case 2:
        value.setLong(mFill.getAngle());
        break;
    case 3:
        value.setColor(mFill.getColor(rgbColor(255, 255, 255)));
        break;
    default:
        getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "false");
        break;
    }
}

// Changes one property in a copy of the fill and hands the whole fill back at the end, so the
// other properties keep their values; an unknown index returns before anything is stored.
void whatch::setGenericPropertyValue(int32_t index, const GenProp& value)
{
    fillStyle fill = getFill();
    // A value that is not a long counts as 0; the colour case reads the value itself and ignores
    // this number.
    const auto number = static_cast<int16_t>(value.getType() == gpLONG ? value.getLong() : 0);
    switch (index) {
    case 0:
        fill.setPattern(number);
        break;
    case 1:
        fill.setSpacing(number);
        break;
    case 2:
        fill.setAngle(number);
        break;
    case 3:
        fill.setColor(byLayerColor(value.getColor(), false));
        fill.setFlags(uint8_t(fill.getFlags() & ~fillStyle::kBackgroundColor));
        break;
    default:
        getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "false");
        return;
    }
    getFillInterface()->setFill(fill);
}
