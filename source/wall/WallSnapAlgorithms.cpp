/*
 * Two snaps share one shape: apply accepts only a wall that lies in a plan and hands it to snap,
 * which goes through the query's candidates and passes over those that disallow its kind or do not
 * come from another wall. The offset snap puts the candidate's point on the matching line of a
 * coaxial wall and keeps the nearest hit. The angle-intersection snap first builds lines along and
 * across the wall, then lets the query's extension lines meet them and keeps the highest-ranked
 * crossing. When either returns false, the result is left as it was passed in.
 */
#include "wall/WallSnapAlgorithms.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "cad/Line.h"
#include "document/WallType.h"
#include "edit/SnapQuery.h"
#include "edit/snappingExtension.h"
#include "foundation/Vector2.h"
#include "foundation/pvector.h"
#include "model/SnapObject.h"
#include "model/SnapProjectionAlgorithm.h"
#include "wall/Wall.h"
#include "wall/WallPart.h"

namespace {

// Direction tolerance of the end lines (cross product of unit vectors).
constexpr double kEndLineParallelTolerance = 0.0001;
// Layer steps that reach a part's outer surfaces.
constexpr int32_t kOutermostLayerSteps = 100;
// The main part's code for layer line offsets.
constexpr int kMainPartCode = 1;

// A wall snapped to must lie in a plan.
Wall* wallInPlan(SnapObject& object)
{
    auto* wall = dynamic_cast<Wall*>(&object);
    return wall != nullptr && wall->getBasePlanPtr() != nullptr ? wall : nullptr;
}

// The snap object a result names for the wall (none while walls offer no
// snap interface of their own).
SnapObject* snapObjectOf(Wall& wall)
{
    return dynamic_cast<SnapObject*>(&wall);
}

// A line lengthened at both ends.
std::unique_ptr<Line> lengthened(std::unique_ptr<Line> line, double amount)
{
    // The segment is a copy, so the line changes only once setPvector writes it back.
    pvector segment = line->getPvector();
    segment.extendBy(STARTV, amount);
    segment.extendBy(ENDV, amount);
    line->setPvector(segment);
    return line;
}

// Raises the query's snap distance for one candidate and restores it.
class RaisedTolerance {
public:
    // The query is shared and is changed through a const reference, so its object must not itself
    // be defined const, and whatever reads it during this object's lifetime sees the raised
    // distance.
    RaisedTolerance(const SnapQuery& query, double tolerance)
        : mQuery(const_cast<SnapQuery&>(query)), mSaved(query.mTolerance)
    {
        // The distance is never lowered: a saved 8 with a wall thickness of 6 stays 8, while a
        // saved 2 becomes 6.
        mQuery.mTolerance = std::max(mSaved, tolerance);
    }
    ~RaisedTolerance() { mQuery.mTolerance = mSaved; }
    RaisedTolerance(const RaisedTolerance&) = delete;
    RaisedTolerance& operator=(const RaisedTolerance&) = delete;

private:
    SnapQuery& mQuery;
    double mSaved;
};

} // namespace

Wall* wallOfSnapCandidate(const SnapCandidate& candidate)
{
    return candidate.mObject != nullptr ? dynamic_cast<Wall*>(candidate.mObject) : nullptr;
}

// --- The offset snap -----------------------------------------------------------------------

std::unique_ptr<SnapAlgorithm> WallOffsetSnapAlgorithm::clone() const
{
    return std::make_unique<WallOffsetSnapAlgorithm>(*this);
}

bool WallOffsetSnapAlgorithm::apply(const SnapQuery& query, SnapSettings& result, SnapObject& object) const
{
    Wall* wall = wallInPlan(object);
    return wall != nullptr && snap(query, result, *wall);
}

bool WallOffsetSnapAlgorithm::snap(const SnapQuery& query, SnapSettings& result, Wall& wall) const
{
    // Callers may come here directly with a wall, without the plan check in apply.
    if (wall.getBasePlanPtr() == nullptr) {
        return false;
    }
    const SnapProjectionAlgorithm& projection = query.getProjection();
    const int partCode = wall.getCurrentPart();
    const WallPart& part = wall.getPart(partCode);
    double best = std::numeric_limits<double>::max();
    bool found = false;
    for (const SnapCandidate& candidate : query.mCandidates) {
        if (!candidate.allows(kSnapWallOffset)) {
            continue;
        }
        Wall* dragged = wallOfSnapCandidate(candidate);
        // A dragged wall would otherwise match its own line.
        if (dragged == nullptr || dragged == &wall) {
            continue;
        }
        bool sameSense = false;
        if (!wall.isCoaxialWith(*dragged, sameSense)) {
            continue;
        }
        // The line of this wall that matches the candidate's line: walls
        // running the other way have their surfaces the other way round.
        const int kind = sameSense ? candidate.mCode : Wall::oppositeReferenceKind(candidate.mCode);
        const std::unique_ptr<Line> line(part.makeReferenceLine(kind));
        if (!line) {
            continue;
        }
        // The reach is at least the thicker of the two walls in the part shown: with a query
        // tolerance of 2 and thicknesses of 6 and 4 it is 6.
        const double tolerance = std::max({query.mTolerance, part.getThickness(), dragged->getPart(partCode).getThickness()});
        Location3 target;
        SnapExtensionList extensions;
        if (!line->snapPoint(target, projection, tolerance, kSnapNearest, candidate.mPoint, extensions)) {
            continue;
        }
        const double distance = projection.deviceDistance(candidate.mPoint, target);
        // On equal distances the earlier candidate stays: of 3, 3 and 2 the first is taken, the
        // second passed over and the third replaces it.
        if (found && !(distance < best)) {
            continue;
        }
        // Clears what an earlier, farther candidate left before the new hit is filled in.
        result.init();
        result.mPoint = target;
        result.mKind = kSnapWallOffset;
        result.mCandidate = candidate;
        result.setObject(snapObjectOf(wall));
        best = distance;
        found = true;
    }
    return found;
}

// --- The angle-intersection snap -------------------------------------------------------------

std::unique_ptr<SnapAlgorithm> WallSnapOnAngleIntersectionAlgorithm::clone() const
{
    return std::make_unique<WallSnapOnAngleIntersectionAlgorithm>(*this);
}

bool WallSnapOnAngleIntersectionAlgorithm::apply(const SnapQuery& query, SnapSettings& result,
                                                 SnapObject& object) const
{
    Wall* wall = wallInPlan(object);
    return wall != nullptr && snap(query, result, *wall);
}

bool WallSnapOnAngleIntersectionAlgorithm::snap(const SnapQuery& query, SnapSettings& result, Wall& wall) const
{
    // A wall without length has no direction to test the guides against.
    if (wall.getBasePlanPtr() == nullptr || wall.getLength() <= 0.0) {
        return false;
    }
    const int partCode = wall.getCurrentPart();
    const WallPart& part = wall.getPart(partCode);
    const double thickness = part.getThickness();
    const int kind = wall.getReferenceKind();

    // The lines along the wall: its line of the plan's reference kind and,
    // for a type alike on both sides, the opposite line.
    std::vector<std::unique_ptr<Line>> along;
    // Lengthening by the thickness lets a guide that passes just beyond the wall's end still cross
    // the line.
    along.push_back(lengthened(std::unique_ptr<Line>(part.makeReferenceLine(kind)), thickness));
    if (kind != 0 && wall.getMainPart().getWallType().isSymmetric()) {
        along.push_back(
            lengthened(std::unique_ptr<Line>(part.makeReferenceLine(Wall::oppositeReferenceKind(kind))), thickness));
    }
    // The lines across the wall at its start and its end, from the second
    // surface to the first.
    const double inner = wall.getLayerLineOffset(1, kOutermostLayerSteps, kMainPartCode);
    const double outer = wall.getLayerLineOffset(0, kOutermostLayerSteps, kMainPartCode);
    std::array<std::unique_ptr<Line>, 2> across;
    for (const int16_t end : {int16_t(0), int16_t(1)}) {
        const Location2 at = wall.getEndPoint(end);
        const Vector2 right = wall.getRightNormalAt(at);
        // Both offsets run along the right normal. With the end at (0, 0), normal (0, -1), inner 3
        // and outer -3, the line goes from (0, -3) to (0, 3); a thickness of 6 then lengthens it
        // to run from (0, -9) to (0, 9).
        const Location2 from(at.x + right.dx * inner, at.y + right.dy * inner);
        const Location2 to(at.x + right.dx * outer, at.y + right.dy * outer);
        across[size_t(end)] = lengthened(std::make_unique<Line>(pvector(from, to)), thickness);
    }
    const Vector2 direction = wall.getDirection();

    // These pointers are borrowed: the query's lists must keep their extensions alive until the
    // loops below end. Either list may be null, and so may single entries.
    std::vector<snappingExtension*> extensions;
    for (const SnapExtensionList* list : {query.mAcquired, query.mTracking}) {
        if (list == nullptr) {
            continue;
        }
        for (const auto& extension : *list) {
            if (extension) {
                extensions.push_back(extension.get());
            }
        }
    }

    bool found = false;
    // The first offer is taken without ranking, since the result holds nothing from this wall yet;
    // later ones must rank above it.
    const auto take = [&](SnapSettings& offered) {
        offered.mKind = kSnapWallAngleIntersection;
        if (found && !offered.ranksAbove(result, query)) {
            return;
        }
        result = offered;
        result.setObject(snapObjectOf(wall));
        found = true;
    };
    for (const SnapCandidate& candidate : query.mCandidates) {
        if (!candidate.allows(kSnapWallAngleIntersection)) {
            continue;
        }
        Wall* dragged = wallOfSnapCandidate(candidate);
        if (dragged == nullptr || dragged == &wall) {
            continue;
        }
        // Lasts for this candidate only, ranking included, so a thick dragged wall does not widen
        // the reach of the next one.
        const RaisedTolerance raised(query, std::max(thickness, dragged->getPart(partCode).getThickness()));
        for (snappingExtension* extension : extensions) {
            for (const auto& line : along) {
                SnapSettings offered;
                if (extension->intersectWithObject(query, candidate, *line, offered)) {
                    take(offered);
                }
            }
            for (const auto& line : across) {
                SnapSettings offered;
                if (!extension->intersectWithObject(query, candidate, *line, offered)) {
                    continue;
                }
                // Only a guide running along the wall meets an end line.
                const Location2 base = extension->getAnchor2D();
                const Vector2 guide(offered.mPoint.x - base.x, offered.mPoint.y - base.y);
                // A crossing on the anchor itself gives no direction and is refused. For a wall
                // along (1, 0) and an anchor at (0, 0), a crossing at (10, 0) passes, while (10,
                // 5) gives a cross product of about 0.45 and fails.
                if (guide.length > 0.0 && guide.isParallelTo(direction, kEndLineParallelTolerance)) {
                    take(offered);
                }
            }
        }
    }
    return found;
}
