// How an opening answers the pointer in plan: a click between its jambs
// finds the opening rather than the wall it stands in, and its two jambs
// are the edges its edge handles drag.
#include <array>
#include <cmath>
#include <algorithm>
#include <limits>
#include <optional>

#include "foundation/Units.h"
#include "model/FindInfo.h"
#include "model/layerSet.h"
#include "model/layerSpec.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "openings/nwindow.h"
#include "openings/opening.h"
#include "wall/Wall.h"

namespace {

// The parts of an opening a pick answers.
constexpr int16_t kPickedHalfTowardJamb0 = 0;
constexpr int16_t kPickedHalfTowardJamb1 = 1;
constexpr int16_t kPickedMiddle = 2;
constexpr int16_t kPickedOutside = 3;
// A pick nearer the label than this many nominal inches finds the opening.
constexpr double kOpeningLabelPickReach = 5.0;

} // namespace

bool opening::isPickOnWall(const FindInfo& info) const
{
    const Wall* wall = getWall();
    if (wall == nullptr) {
        return false;
    }
    FindInfoResult onWall(nullptr);
    if (!wall->getPickDistance(info.mPoint, onWall)) {
        return false;
    }
    return std::fabs(onWall.mDistance) <= info.mTolerance;
}

void opening::findHit(FindInfo& info, FindInfoResult& result)
{
    const Wall* wall = getWall();
    if (wall == nullptr) {
        return;
    }
    // The label answers for the opening wherever it was dragged to, unless
    // the pick's layers hide it.
    const LayerID labelLayer = getLabelLayer();
    const bool labelFiltered =
        info.mLayerSet != nullptr &&
        !info.mLayerSet->displays(labelLayer, info.mLayerSet->getLayerConst(labelLayer)->isDisplayed());
    if (const std::optional<double> label = labelPickDistance(info.mPoint, labelFiltered);
        label && *label < kOpeningLabelPickReach * gRoundUnitsPerInch && *label < std::fabs(result.mDistance)) {
        result.mDistance = *label;
        result.mPart = kPickedOutside;
    }
    // A small length beyond each jamb still picks the opening.
    const double along = wall->getDistanceFromStart(info.mPoint) - getPositionAlong();
    const double slack = gRoundUnitsPerInch;
    double distance = std::fabs(along) - getWidth() / 2.0 - slack;
    if (!isPickOnWall(info)) {
        return;
    }
    // Between the jambs the opening is an exact hit, which the wall's
    // inside (the smallest positive distance) never beats.
    distance = std::max(distance, 0.0);
    if (std::fabs(distance) < std::fabs(result.mDistance)) {
        result.mDistance = distance;
    }
    if (distance > 0.0) {
        result.mPart = kPickedOutside;
    } else if (std::fabs(along) <= getWidth() / 4.0) {
        result.mPart = kPickedMiddle;
    } else {
        result.mPart = along >= 0.0 ? kPickedHalfTowardJamb1 : kPickedHalfTowardJamb0;
    }
}

bool nwindow::isOnOtherWindowLayer() const
{
    const Wall* wall = getWall();
    const plan* floor = wall != nullptr ? wall->getFloor() : nullptr;
    if (floor == nullptr) {
        return false;
    }
    const genPlanInfo* settings = floor->getGenInfo();
    const uint8_t current = settings != nullptr ? settings->getWindowLayer() : uint8_t{0};
    return getKindValue() != current;
}

void nwindow::findHit(FindInfo& info, FindInfoResult& result)
{
    const Wall* wall = getWall();
    if (wall == nullptr || wall->getFloor() == nullptr) {
        return;
    }
    const double before = result.mDistance;
    opening::findHit(info, result);
    if (result.mDistance != before && isOnOtherWindowLayer()) {
        // A window of another window layer is never an exact hit.
        const double least = std::numeric_limits<double>::min();
        result.mDistance = std::copysign(std::max(std::fabs(result.mDistance), least), result.mDistance);
    }
}

int32_t opening::numEdges() const
{
    return getWall() != nullptr ? 2 : 0;
}

pvector opening::getEdgeBox(int32_t edge) const
{
    std::array<Location2, 4> corners;
    if ((edge != kStartJambHandle && edge != kEndJambHandle) || !getPlanCorners(corners)) {
        return pvector();
    }
    // Across the wall at the jamb, from face 0 to face 1; turned round when
    // its left side would point into the opening.
    const Location2 from = edge == kStartJambHandle ? corners[0] : corners[1];
    const Location2 to = edge == kStartJambHandle ? corners[3] : corners[2];
    const Location2 other = edge == kStartJambHandle ? corners[1] : corners[0];
    const double acrossX = to.x - from.x;
    const double acrossY = to.y - from.y;
    const double inwardX = other.x - from.x;
    const double inwardY = other.y - from.y;
    // Left of the direction (dx, dy) is (-dy, dx).
    const double leftDotInward = -acrossY * inwardX + acrossX * inwardY;
    return leftDotInward > 0.0 ? pvector(to, from) : pvector(from, to);
}
