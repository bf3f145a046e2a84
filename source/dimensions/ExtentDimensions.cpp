#include "dimensions/ExtentDimensions.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "dimensions/dimenLine.h"
#include "document/basePlan.h"
#include "document/plan.h"
#include "error/MessagingSystem.h"
#include "foundation/Units.h"
#include "foundation/devTrans.h"
#include "foundation/pvector.h"
#include "shell/TovelView.h"
#include "wall/Wall.h"

namespace {

constexpr double kExtentParallelTolerance = 0.0001;
// A wall counts for a side while the anchor lies along it, or this far past
// its ends (in rounded inches).
constexpr double kAlongWallReach = 12.0;
// The first distances to beat.
constexpr double kNoWallYet = 32766.0;

struct SideSearch {
    const Wall* negative = nullptr;
    const Wall* positive = nullptr;
    const Wall* through = nullptr;
};

SideSearch searchSides(plan& floor, const Location2& p, const Vector2& u, const lobject* skip, bool takeUnlocated,
                       bool& passedOver)
{
    SideSearch found;
    double best[2] = {kNoWallYet, kNoWallYet};
    const SparsePtrArray<Wall*>& walls = floor.getWalls();
    for (int32_t i = 0; i < walls.size(); ++i) {
        const Wall* wall = walls.getAt(i);
        if (wall == nullptr || wall == skip || wall->isCurved() || !wall->isParallelTo(u, kExtentParallelTolerance)) {
            continue;
        }
        if (wall->isNoLocate() && !takeUnlocated) {
            passedOver = true;
            continue;
        }
        const pvector& line = wall->getPVector();
        const Location2 w = line.getStart();
        const double t = (p.y - w.y) * u.dx - (p.x - w.x) * u.dy;
        if (std::fabs(t) <= kExtentParallelTolerance) {
            found.through = wall;
            continue;
        }
        const double at = line.distanceAlong(STARTV, p);
        const double reach = kAlongWallReach * gRoundUnitsPerInch;
        if (at < -reach || at > line.getLength() + reach) {
            continue;
        }
        const int side = t > 0.0 ? 1 : 0;
        if (std::fabs(t) < best[side]) {
            best[side] = std::fabs(t);
            (side == 1 ? found.positive : found.negative) = wall;
        }
    }
    if (found.through != nullptr) {
        if (found.negative == nullptr) {
            found.negative = found.through;
        } else if (found.positive == nullptr) {
            found.positive = found.through;
        }
    }
    return found;
}

// Where the line through p along n meets the wall's reference line.
Location2 meetWall(const Wall& wall, const Location2& p, const Vector2& n)
{
    const pvector& line = wall.getPVector();
    const Vector2& d = line.getVector();
    const Location2 w = line.getStart();
    const double denominator = n.dx * d.dy - n.dy * d.dx;
    if (std::fabs(denominator) < 1e-12) {
        return p;
    }
    const double s = ((w.x - p.x) * d.dy - (w.y - p.y) * d.dx) / denominator;
    return Location2(p.x + n.dx * s, p.y + n.dy * s);
}

} // namespace

namespace ExtentDimensions {

void findBoundingWalls(const Location2& anchor, const Vector2& direction, TovelView& view, const lobject* skip,
                       Location2& negative, Location2& positive)
{
    negative = anchor;
    positive = anchor;
    auto* floor = dynamic_cast<plan*>(view.getBasePlanPtr());
    if (floor == nullptr) {
        getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "pPtr != NULL");
        return;
    }
    const Vector2 u(direction.dx, direction.dy, 1.0);
    const Vector2 n(-u.dy, u.dx, 1.0);
    bool passedOver = false;
    SideSearch found = searchSides(*floor, anchor, u, skip, false, passedOver);
    if (found.negative == nullptr && found.positive == nullptr && passedOver) {
        found = searchSides(*floor, anchor, u, skip, true, passedOver);
    }
    if (found.negative != nullptr) {
        negative = meetWall(*found.negative, anchor, n);
    }
    if (found.positive != nullptr) {
        positive = meetWall(*found.positive, anchor, n);
    }
}

int32_t reduceToObjectMarks(dimenLine& line, const lobject& object)
{
    std::vector<dimenMark>& marks = line.getMarks();
    std::stable_sort(marks.begin(), marks.end(), dimenMarkLess);
    int32_t first = -1;
    int32_t last = -1;
    for (size_t i = 0; i < marks.size(); ++i) {
        const lobject* marked = marks[i].object != nullptr ? marks[i].object : marks[i].getAttachedObject();
        if (marked == &object) {
            first = first < 0 ? static_cast<int32_t>(i) : first;
            last = static_cast<int32_t>(i);
        }
    }
    if (first < 0) {
        return -1;
    }
    // The object's range and the nearest mark beyond it on either side.
    const int32_t from = std::max(0, first - 1);
    const int32_t to = std::min(static_cast<int32_t>(marks.size()) - 1, last + 1);
    std::vector<dimenMark> kept(marks.begin() + from, marks.begin() + to + 1);
    marks = std::move(kept);
    // The index is taken on the reduced marks.
    return first - from;
}

bool createExtentDimension(TovelView& view, const Location2& anchor, const Vector2& direction, lobject& object,
                           std::vector<dimenLine*>& lines, double offset)
{
    basePlan* owner = view.getBasePlanPtr();
    if (owner == nullptr) {
        getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "_view.getBasePlanPtr()");
        return false;
    }
    Location2 q0;
    Location2 q1;
    findBoundingWalls(anchor, direction, view, &object, q0, q1);
    // Well past both walls, so their points are found.
    const Vector2 n(-direction.dy, direction.dx, 1.0);
    const double reach = 10.0 * (object.getBox().getLength() + offset);
    q0 = Location2(q0.x - n.dx * reach, q0.y - n.dy * reach);
    q1 = Location2(q1.x + n.dx * reach, q1.y + n.dy * reach);
    auto line = std::make_unique<dimenLine>(owner->getDocument(), nullptr);
    line->setPlan(owner);
    line->setLengthPlan(owner);
    line->setDimensionKind(dimenLine::kDimenTransientA);
    line->setBaseSegment(pvector(q0, q1));
    line->setMargin(offset);
    line->collectPoints(view);
    const double pixelsPerUnit = std::fabs(view.getTransform().getScaleX());
    if (!line->marksFromPoints(view, pixelsPerUnit > 0.0 ? pixelsPerUnit : 1.0)) {
        return false;
    }
    line->setDimensionKind(dimenLine::kDimenTransientA);
    if (line->getMarks().size() < 2) {
        return false;
    }
    const int32_t k = reduceToObjectMarks(*line, object);
    if (k < 0 || line->getMarks().size() < 2) {
        return false;
    }
    std::vector<dimenMark>& marks = line->getMarks();
    for (size_t i = 0; i < marks.size(); ++i) {
        const lobject* marked = marks[i].object != nullptr ? marks[i].object : marks[i].getAttachedObject();
        const bool own = static_cast<int32_t>(i) == k || (static_cast<int32_t>(i) == k + 1 && marked == &object);
        marks[i].mScratchFlag = own ? 1 : 0;
    }
    line->normalizeMarks();
    // The edit that lists the line owns and draws it; the plan never holds
    // it, so no way out of the edit can leave it behind.
    lines.push_back(line.release());
    return true;
}

} // namespace ExtentDimensions
