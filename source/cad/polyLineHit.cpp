// How a polyline answers the pointer: the hit distance is that of its
// nearest edge, a filled closed polyline is also hit from inside its area,
// and a pick rectangle hits it where it meets an edge or lies in the fill.
#include <algorithm>
#include <cfloat>
#include <cmath>

#include "cad/picture.h"
#include "cad/polyLine.h"
#include "cad/polyLineSegments.h"
#include "foundation/BoundingBox.h"
#include "model/FindInfo.h"

namespace {

// The bit of a picture's flag byte under which polylines with arcs skip the
// bounds pre-test.
constexpr uint8_t kPictureArcBoundsFlag = 0x10;

bool isExcluded(const FindInfo& info, const lobject* object)
{
    return info.mExclude != nullptr &&
           std::find(info.mExclude->begin(), info.mExclude->end(), object) != info.mExclude->end();
}

} // namespace

bool polyLine::rejectByBounds(FindInfo& info, FindInfoResult& result)
{
    // Asked first: most searches do not ask for the pre-test, and the arc
    // check walks every edge.
    if (info.mView == nullptr || !info.mBoundsPreTest) {
        return false;
    }
    if (hasArcs(*this)) {
        const picture* owner = getPicture();
        if (info.mMode == 5 || (owner != nullptr && (owner->getFlagByte() & kPictureArcBoundsFlag) != 0)) {
            return false;
        }
    }
    return BoxInterface::rejectByBounds(info, result);
}

void polyLine::findHit(FindInfo& info, FindInfoResult& result)
{
    if (rejectByBounds(info, result)) {
        return;
    }
    result.mSubObject = nullptr;
    result.mDistance = DBL_MAX;
    for (Line* edge : getEdges()) {
        if (isExcluded(info, edge)) {
            continue;
        }
        FindInfoResult edgeResult(edge);
        edge->findHit(info, edgeResult);
        // Strictly nearer: of edges at one distance the first in chain order
        // keeps the hit.
        if (std::fabs(result.mDistance) > std::fabs(edgeResult.mDistance)) {
            result.mDistance = edgeResult.mDistance;
            result.mPart = edgeResult.mPart;
            result.mSubObject = edge;
        }
    }
    refineHit(info, result);
}

void polyLine::refineHit(FindInfo& info, FindInfoResult& result)
{
    // An open polyline draws no fill, so its inside is no hit.
    if ((info.mMode == 2 || info.mMode == 5) && isClosed() && isFilled() && isInsideRegion(info.mPoint)) {
        result.mDistance = std::min(info.getToleranceBelow(2), std::fabs(result.mDistance));
    }
}

bool polyLine::hitTest(TovelView& view, const BoundingBox& pickBox, int16_t kind)
{
    if (!lobject::hitTest(view, pickBox, kind)) {
        return false;
    }
    // Enclosure and position picks need nothing beyond the bounds.
    if (kind == 1 || kind == 2) {
        return true;
    }
    for (Line* edge : getEdges()) {
        if (edge->hitTest(view, pickBox, kind)) {
            return true;
        }
    }
    // The holes of an outer polyline are drawn with it and picked with it.
    const auto* outer = dynamic_cast<const polyLineS*>(this);
    if (outer != nullptr && !outer->isContained()) {
        for (polyLineS* loop = outer->getNextLoop(); loop != nullptr; loop = loop->getNextLoop()) {
            for (Line* edge : loop->getEdges()) {
                if (edge->hitTest(view, pickBox, kind)) {
                    return true;
                }
            }
        }
    }
    if (!isFilledClosed()) {
        return false;
    }
    // A rectangle in the filled area away from every edge: a corner inside
    // the area (not in a hole) decides.
    const Location2 corners[4] = {{pickBox.minX, pickBox.maxY},
                                  {pickBox.maxX, pickBox.maxY},
                                  {pickBox.maxX, pickBox.minY},
                                  {pickBox.minX, pickBox.minY}};
    for (const Location2& corner : corners) {
        if (isInsideRegion(corner)) {
            return true;
        }
    }
    return false;
}

bool polyLine::canJoinWith(const lobject& other) const
{
    if (isClosed()) {
        return false;
    }
    const auto* line = dynamic_cast<const Line*>(&other);
    return !(which() == 36 && line != nullptr && line->getOwnerPolyLine() == this && (getFlags() & kHasArrows) != 0);
}
