// The windows and doors of a dormer's front: kept while the dormer's parts
// are rebuilt, and put back into the new front wall fitted to it.
#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include "foundation/Units.h"
#include "openings/opening.h"
#include "roof/Roof.h"
#include "roof/dormerBox.h"
#include "document/plan.h"
#include "wall/Wall.h"

namespace {

// The host roof plane the dormer's footprint is cut into; null for none.
Roof* footprintHost(const dormerBox& dormer)
{
    Roof* footprint = dormer.getDormPlane(0);
    if (footprint == nullptr || !footprint->isContained()) {
        return nullptr;
    }
    return dynamic_cast<Roof*>(footprint->getContainer());
}

// An opening's gap to a stretch end: the distance from its side, casing
// included, to the end.
double gapToEnd(const opening& element, double end, bool atStart)
{
    // The gap turns negative when the opening or its casing passes the end. With width 30, casing
    // 3 and the end at 0, a position of 20 leaves 2 and a position of 15 gives -3.
    const double reach = element.getWidth() / 2.0 + element.getCasingWidthLength(5);
    return atStart ? (element.getPositionAlong() - end) - reach : (end - element.getPositionAlong()) - reach;
}

} // namespace

// Openings already held by the dormer come first, since they are in no wall while it is rebuilt.
// Otherwise the wall in front is searched. The pointers are borrowed: mHostOpenings or the wall
// stays the owner.
std::vector<opening*> dormerBox::collectFrontOpenings() const
{
    std::vector<opening*> found;
    if (!mHostOpenings.empty()) {
        for (const std::unique_ptr<opening>& kept : mHostOpenings) {
            found.push_back(kept.get());
        }
        return found;
    }
    std::array<double, 2> span{};
    Wall* wall = findHostWall(&span, false);
    Roof* host = footprintHost(*this);
    if (wall == nullptr || host == nullptr) {
        return found;
    }
    const bool ownFront = getWall(kFrontWall) != nullptr;
    const Location2 origin(mLastPlacement.x, mLastPlacement.y);
    const double roofHeight = host->getSurfaceHeightAt(origin, 1, -1);
    for (lobject* object : wall->getOpeningList()) {
        auto* element = dynamic_cast<opening*>(object);
        // The opening's middle decides, not its sides, and a middle exactly on an end of the span
        // is outside.
        if (element == nullptr || element->getPositionAlong() <= span[0] || element->getPositionAlong() >= span[1]) {
            continue;
        }
        if (!ownFront) {
            // Only an opening whose room reaches above the host roof where
            // the dormer stands is the dormer's.
            double floor = 0.0;
            double ceiling = 0.0;
            double bottom = 0.0;
            double top = 0.0;
            element->getRoomHeightLimits(floor, ceiling, bottom, top);
            // With the host roof at 120, a top of 96 is left to the house and a top of 130 belongs
            // to the dormer. Equal heights count as the dormer's.
            if (roofHeight > top) {
                continue;
            }
        }
        found.push_back(element);
    }
    return found;
}

// Without a source the target's own front openings are moved out of their wall into mHostOpenings.
// With a source they are cloned and the source keeps its own. The result is false, with the target
// unchanged, when the wall or the footprint is missing.
bool dormerBox::takeFrontOpenings(dormerBox& target, const dormerBox* source)
{
    const dormerBox& from = source != nullptr ? *source : target;
    std::array<double, 2> span{};
    Wall* wall = from.findHostWall(&span, false);
    if (wall == nullptr || from.getDormPlane(0) == nullptr) {
        return false;
    }
    // Positions are stored relative to the middle of the front, so they fit a front built
    // elsewhere. In a span from 100 to 160 an opening at 115 is kept as -15, and a new span from
    // 40 to 100 puts it at 55.
    const double middle = (span[0] + span[1]) / 2.0;
    const bool houseFront = from.getWall(kFrontWall) == nullptr;
    bool keepsWidth = false;
    for (opening* element : from.collectFrontOpenings()) {
        keepsWidth = keepsWidth || (element->getFlags2() & opening::kKeepsDormerWidth) != 0;
        if (source != nullptr) {
            // The clone stays owned here until the cast succeeds, so a clone of another type is
            // destroyed and not leaked.
            std::unique_ptr<lobject> copy(element->clone());
            if (auto* typed = dynamic_cast<opening*>(copy.get())) {
                copy.release();
                typed->setPositionAlong(element->getPositionAlong() - middle);
                target.mHostOpenings.emplace_back(typed);
            }
            continue;
        }
        // collectFrontOpenings also returns openings taken earlier, whose wall is null by now.
        // Storing one again would give it two owners.
        if (element->getWall() != wall) {
            continue; // already kept
        }
        element->update(0);
        wall->unlinkOpening(element);
        element->setWall(nullptr);
        element->setPositionAlong(element->getPositionAlong() - middle);
        // The wall has let go of the opening by now, so mHostOpenings becomes its sole owner.
        target.mHostOpenings.emplace_back(element);
        // Taken from a house wall, they can go back to it; the dormer's own
        // front goes with its parts.
        if (houseFront) {
            target.mKeptFromWall = SmartIDPtr<Wall>(wall);
            target.mKeptFromMiddle = middle;
        } else {
            target.mKeptFromWall.clear();
        }
    }
    target.mHostSpan = span[1] - span[0];
    // The bit is written on each successful call, so a mark from an earlier front does not linger
    // when none of the present openings carries it.
    target.setRoofFlags2(keepsWidth ? uint8_t(target.mRoofFlags2 | kKeptOpeningKeepsWidth)
                                    : uint8_t(target.mRoofFlags2 & ~kKeptOpeningKeepsWidth));
    return true;
}

// Puts the kept openings back into the house wall they were taken from, at their old positions. If
// that wall is no longer on the floor they stay in mHostOpenings.
void dormerBox::returnKeptOpenings()
{
    if (mHostOpenings.empty()) {
        mKeptFromWall.clear();
        return;
    }
    Wall* wall = mKeptFromWall.getObject().get();
    plan* floor = getFloorPlan();
    bool onFloor = false;
    if (wall != nullptr && floor != nullptr) {
        // The remembered wall may still exist without standing on this floor, so it must be found
        // in the floor's own wall list.
        for (int32_t i = 0; i < floor->getWalls().size() && !onFloor; ++i) {
            onFloor = floor->getWalls().getAt(i) == wall;
        }
    }
    if (!onFloor) {
        return;
    }
    for (std::unique_ptr<opening>& kept : mHostOpenings) {
        if (kept == nullptr) {
            continue;
        }
        opening* element = kept.release();
        element->setPositionAlong(mKeptFromMiddle + element->getPositionAlong());
        wall->addOpening(element, Wall::kAddQuiet, true);
        element->update(0);
    }
    // The entries are null after release. collectFrontOpenings takes a list with entries as
    // openings held, so it would hand out null pointers if the list were not emptied.
    mHostOpenings.clear();
    mKeptFromWall.clear();
}

// Hands the kept openings to the wall now in front and fits the outermost two to its ends. Without
// a wall they stay kept for a later call.
void dormerBox::fitOpenings()
{
    if (mHostOpenings.empty()) {
        return;
    }
    std::array<double, 2> span{};
    Wall* wall = findHostWall(&span, false);
    if (wall == nullptr) {
        return;
    }
    const double middle = (span[0] + span[1]) / 2.0;
    std::vector<opening*> placed;
    for (std::unique_ptr<opening>& kept : mHostOpenings) {
        if (kept == nullptr) {
            continue;
        }
        opening* element = kept.release();
        element->setPositionAlong(middle + element->getPositionAlong());
        wall->addOpening(element, Wall::kAddQuiet, true);
        placed.push_back(element);
    }
    mHostOpenings.clear();
    mKeptFromWall.clear();
    if (placed.empty()) {
        return;
    }
    // The first in the list is measured against the low end of the span and the last against the
    // high end, so the list must run along the wall. With a single opening both are the same
    // object.
    opening* first = placed.front();
    opening* last = placed.back();
    const bool balancing = (mRoofFlags2 & kKeptOpeningKeepsWidth) == 0;
    if (mRoofType != kEyebrow) {
        const double leftGap = gapToEnd(*first, span[0], true);
        const double rightGap = gapToEnd(*last, span[1], false);
        const bool alike = std::fabs(leftGap - rightGap) < 2.0 * gRoundUnitsPerInch &&
                           std::fabs(first->getWidth() - last->getWidth()) < 0.1 * gRoundUnitsPerInch;
        // Openings are stretched to the ends when the front is nearly symmetric and none asks to
        // keep its width. One that overlaps an end is cut back in any case.
        if ((balancing && alike) || leftGap < 0.0 || rightGap < 0.0) {
            // Changing the width by the gap and moving the middle by half of it holds the inner
            // side still. Ignoring casing, an opening 30 wide at 20 with gap 5 becomes 35 wide at
            // 17.5, so its inner side stays at 35.
            first->setWidth(first->getWidth() + leftGap);
            first->setPositionAlong(first->getPositionAlong() - leftGap / 2.0);
            last->setWidth(last->getWidth() + rightGap);
            last->setPositionAlong(last->getPositionAlong() + rightGap / 2.0);
            first->setFlags2Mask(opening::kKeepsDormerWidth, false);
            last->setFlags2Mask(opening::kKeepsDormerWidth, false);
            setRoofFlags2(uint8_t(mRoofFlags2 & ~kKeptOpeningKeepsWidth));
        }
    }
    // An opening too narrow to stand goes; its neighbour at the other end
    // of the front keeps its own width and stays.
    const double narrowest = 6.0 * gRoundUnitsPerInch;
    // Decided before the first opening is deleted, and false when both are the same, so a lone
    // opening is neither read nor deleted a second time.
    const bool dropLast = last != first && last->getWidth() < narrowest;
    if (first->getWidth() < narrowest) {
        first->deleteFromPlan();
    }
    if (dropLast) {
        last->deleteFromPlan();
    }
}
