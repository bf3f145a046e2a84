/*
 * Finds which stretches of a wall lie inside a polygon, hands out the shared objects that build
 * walls or decks as regular polygons, and adds a floor on top of a document. For the stretches,
 * polygonCrossings gives sorted distances from the wall's start, and trimWallStretches then edits
 * that same vector in place, reading it as alternating entries and exits. The polygon objects are
 * held in two process-wide pointers that start out null and must be set before runWallPolygonInfo
 * can do anything.
 */
#include "document/FloorUtilities.h"

#include <algorithm>
#include <cmath>

#include "shell/TovelView.h"
#include "shell/UserQuestions.h"
#include "cad/polyLine.h"
#include "document/Document.h"
#include "document/plan.h"
#include "error/MessagingSystem.h"
#include "foundation/Units.h"
#include "foundation/pvector.h"
#include "wall/Wall.h"

int polygonCrossings(const pvector& line, const polyLine& polygon, std::vector<double>& positions, int maxCrossings)
{
    positions.clear();
    const double length = line.getLength();
    if (length <= 0.0) {
        return 0;
    }
    constexpr double kTolerance = 1e-9;
    for (int32_t i = 0; i < polygon.numEdges(); ++i) {
        if (polygon.isEdgeSlotEmpty(i)) {
            continue;
        }
        const pvector& edge = polygon.getLine(i).getBox();
        bool parallel = false;
        const Location2 crossing = line.intersect(edge, parallel, kTolerance);
        if (parallel) {
            continue;
        }
        const double along = line.distanceAlong(STARTV, crossing);
        // An edge without length gets -1, which the range test below rejects. That test is needed
        // because a crossing may lie beyond the end of either segment.
        const double alongEdge = edge.getLength() > 0.0 ? edge.distanceAlong(STARTV, crossing) : -1.0;
        if (along < -kTolerance || along > length + kTolerance || alongEdge < -kTolerance ||
            alongEdge > edge.getLength() + kTolerance) {
            continue;
        }
        // A crossing at a corner can be found on both edges that meet there and is then stored
        // twice; trimWallStretches removes such a pair because its distance is about zero.
        positions.push_back(std::clamp(along, 0.0, length));
    }
    std::sort(positions.begin(), positions.end());
    // Cutting after the sort keeps the crossings nearest the line's start. maxCrossings must not
    // be negative, as it is converted to an unsigned size.
    if (static_cast<int>(positions.size()) > maxCrossings) {
        positions.resize(static_cast<size_t>(maxCrossings));
    }
    return static_cast<int>(positions.size());
}

bool trimWallStretches(std::vector<double>& positions, double wallLength, bool& startTrimmed)
{
    if (positions.empty()) {
        return false;
    }
    const double lengthCount = gUnitsPerFoot;
    // Half the wall is the limit for walls shorter than two feet: on a one-foot wall only
    // distances under six inches are removed.
    const double gap = std::min(lengthCount, wallLength / 2.0);
    if (positions.front() < lengthCount) {
        positions.front() = 0.0;
    }
    if (positions.back() > wallLength - lengthCount) {
        positions.back() = wallLength;
    }
    double inside = 0.0;
    size_t n = 0;
    size_t i = 1;
    while (i < positions.size()) {
        // Here i is always n + 1. On a 20-foot wall, crossings at 0.5, 8, 8.4 and 15 feet first
        // become 0, 8, 8.4 and 15; the 0.4 between 8 and 8.4 is under a foot, so both go and 0 and
        // 15 remain.
        const double d = positions[n + 1] - positions[n];
        if (d < gap) {
            positions.erase(positions.begin() + static_cast<std::ptrdiff_t>(n),
                            positions.begin() + static_cast<std::ptrdiff_t>(n + 2));
            // Removing a pair makes new neighbours of the positions around it, so the loop steps
            // back to measure the distance between them.
            if (n > 0) {
                --n;
                --i;
            }
        } else {
            // An even index is taken as an entry into the polygon, so the distance that follows it
            // lies inside; after an odd index it lies outside.
            if (n % 2 == 0) {
                inside += d;
            }
            ++n;
            ++i;
        }
    }
    if (inside < gRoundUnitsPerInch) {
        return false;
    }
    // startTrimmed tells the caller how to read what is left: when true, the first remaining
    // position ends a stretch that began at the wall's start. A wall wholly inside leaves no
    // positions, yet the answer is true.
    if (!positions.empty() && positions.front() < 0.1) {
        positions.erase(positions.begin());
        startTrimmed = true;
    } else {
        startTrimmed = false;
    }
    if (!positions.empty() && positions.back() > wallLength - 0.1) {
        positions.pop_back();
    }
    return true;
}

bool findWallStretchesInPolygon(const Wall& wall, const polyLine& polygon, std::vector<double>& positions,
                                bool& startTrimmed)
{
    if (polygonCrossings(wall.getReferenceLine(), polygon, positions) == 0) {
        return false;
    }
    return trimWallStretches(positions, wall.getLength(), startTrimmed);
}

PolygonInfo*& wallPolygonInfo()
{
    // The accessor returns a reference to this pointer, so callers set the object by assigning to
    // the result.
    static PolygonInfo* info = nullptr;
    return info;
}

PolygonInfo*& deckPolygonInfo()
{
    static PolygonInfo* info = nullptr;
    return info;
}

PolygonInfo* getWallPolygonInfo(bool decks)
{
    PolygonInfo* info = decks ? deckPolygonInfo() : wallPolygonInfo();
    if (info == nullptr) {
        getMessagingSystem().assertionFailed("Plan", 6226, -1, "wallPolygonInfo != NULL");
    }
    return info;
}

void plan::runWallPolygonInfo(TovelView* view, const Location2& point, bool decks)
{
    PolygonInfo* info = getWallPolygonInfo(decks);
    if (info == nullptr) {
        return;
    }
    info->setCentre(point);
    info->buildWalls(*this, view);
}

void plan::resolveWallOverlaps()
{
    auto walls = mWalls.objects();
    while (Wall* wall = walls.next()) {
        wall->resolveOverlaps();
    }
}

plan* addTopFloor(Document& document, TovelView* view)
{
    // The search starts at floor 1 and stops at the first empty slot or at the attic. With floors
    // 0 to 2 and the attic at 3, the slot is 3 and the attic later moves to 4.
    int32_t slot = 1;
    while (slot < document.getFloorCount()) {
        const plan* floor = document.getFloorPlan(slot);
        if (floor == nullptr || floor->isAtticFloor()) {
            break;
        }
        ++slot;
    }
    // From a window the user is asked how the floor is made: derived from
    // the floor below (its outer walls copied up) or blank; a cancelled
    // question adds nothing. A floor added without a window is blank.
    int32_t answer = kNewFloorBlank;
    if (view != nullptr && slot > 0 && document.getFloorPlan(slot - 1) != nullptr) {
        bool takeRoof = false;
        answer = askHowNewFloorIsMade(view, slot, slot - 1, takeRoof, false);
        if (answer != kNewFloorFromBelow && answer != kNewFloorBlank) {
            return nullptr;
        }
    }
    // The attic moves only after the question is answered, so a cancelled question leaves the
    // document as it was. The move must come before the new floor is made, because that floor
    // takes the attic's slot.
    if (const plan* attic = document.getFloorPlan(slot); attic != nullptr && attic->isAtticFloor()) {
        document.moveFloor(view, slot, slot + 1);
    }
    plan* created = answer == kNewFloorFromBelow ? document.buildFloorFrom(slot - 1, slot) : document.createFloor(slot);
    if (created == nullptr) {
        return nullptr;
    }
    // The new floor stands on the floors below from the start: what is
    // drawn up to it at once (a stair) finds its floor where it will be.
    document.updateFloorElevations();
    document.updateFloorFlags();
    // The walls copied up from the floor below stand from the new floor's
    // floor to its ceiling, as walls drawn on it do; without heights they
    // have no faces in 3D. The new floor's elevation is known only now.
    SparsePtrArray<Wall*>& walls = created->getWalls();
    for (int32_t i = 0; i < walls.size(); ++i) {
        // Slots of the wall array may be empty, and walls that already have height segments keep
        // them.
        if (Wall* wall = walls.getAt(i); wall != nullptr && wall->getHeightSegments().empty()) {
            wall->setDefaultHeights();
        }
    }
    document.countChange();
    if (view != nullptr) {
        document.showFloorInView(slot, view->getFloorNumber(), view, true);
    }
    return created;
}
