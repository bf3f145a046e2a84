// The wall-height pass: each wall's raw segments from platforms and roofs
// are completed, trimmed and settled floor by floor; and the heights a wall
// gets when it is drawn.
#include "wall/WallHeightPass.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "cad/Line.h"
#include "cad/cirArc.h"
#include "document/Document.h"
#include "document/SparsePtrArray.h"
#include "document/plan.h"
#include "foundation/Units.h"
#include "materials/matDesc.h"
#include "platform/FloorPlatformBoxes.h"
#include "platform/FoundationWallHeights.h"
#include "platform/platForm.h"
#include "roof/Roof.h"
#include "rooms/RoomWallSide.h"
#include "rooms/room.h"
#include "roof/RoofPlanes.h"
#include "wall/MaterialCoreFlag.h"
#include "wall/Wall.h"
#include "wall/WallNextAtEnd.h"
#include "wall/WallStairOpenings.h"
#include "wall/WallVertex.h"
#include "wall/foundation.h"

namespace {

// Below this, a height read as a count of model units is unset.
constexpr double kPassUnsetHeight = 32766.0;

// Pending tops and emptied segments answer false, so a top emptied by one step of the pass is
// passed over by the steps after it.
bool isPassTopSegment(const WallHeightSegment& s)
{
    return s.getKind() == WallHeightSegment::kTop;
}

// The other wall joined at an end of the wall; null for none.
Wall* wallJoinedAt(const Wall& wall, int16_t end)
{
    WallVertex* vertex = wall.getEndVertex(end);
    if (vertex == nullptr) {
        return nullptr;
    }
    // With three or more walls at the vertex, the first other one in its list is taken. The caller
    // treats that wall as the neighbour at the joint.
    for (Wall* other : vertex->getWalls()) {
        if (other != nullptr && other != &wall) {
            return other;
        }
    }
    return nullptr;
}

// The point of the wall line at a place, moved to the face of a side.
Location2 pointOnFace(const Wall& wall, double along, int side)
{
    const Location2 on = wall.getPointAlong(along);
    const Vector2 normal = wall.getRightNormalAt(on);
    const double offset = wall.getSurfaceOffset(static_cast<int16_t>(side), 1);
    return Location2(on.x + normal.dx * offset, on.y + normal.dy * offset);
}

// Completes a pending segment into the held list where no segment of its
// target kind covers it (and no roof plane stands below it).
void completePendingSegment(Document& document, const Wall& wall, const WallHeightSegment& pending,
                            WallHeightSegmentList& held)
{
    const double inch = gRoundUnitsPerInch;
    const bool top = pending.getKind() == WallHeightSegment::kPendingTop;
    const int32_t target = top ? WallHeightSegment::kTop : WallHeightSegment::kBase;
    // The open list starts as the whole stretch of the pending segment, and each matching segment
    // of the wall is cut out of it. A pending 0 to 120 with a settled 30 to 60 leaves 0 to 30 and
    // 60 to 120 to be filled.
    std::vector<HeightSpan> open{{pending.getPosition(0), pending.getPosition(1)}};
    for (const WallHeightSegment& q : wall.getHeightSegments()) {
        // Segments are matched by kind and first layer, so a top on one side of the wall does not
        // close a gap on the other side.
        if (q.getKind() != target || q.getFirstLayer() != pending.getFirstLayer()) {
            continue;
        }
        const double middle = (q.getPosition(0) + q.getPosition(1)) / 2.0;
        if (top && q.getSourceType() != WallHeightSegment::kSourcePlatform) {
            // A roof or room top the pending line is nearer the other side's
            // top than is left alone.
            bool failed = false;
            const int opposite = q.getFirstLayer() == 0 ? 1 : 0;
            const double other = wall.getHeightAt(wall.getPointAlong(middle), WallHeightSegment::kTop, opposite, failed);
            // With the other side's top at 98, a pending line at 100 and this segment at 90, the
            // distances are 2 and 8. The segment is then skipped and cuts nothing out, so the
            // pending line is completed across it as well.
            if (std::fabs(pending.heightAt(middle) - other) < std::fabs(q.heightAt(middle) - other)) {
                continue;
            }
        }
        subtractSpan(open, q.getPosition(0), q.getPosition(1), 6.0 * inch);
        // A pending bottom that sits from one inch to two feet above a bottom from a platform's
        // edge is completed over the shared stretch too, although that stretch is already covered.
        // With the platform bottom at 0, a pending bottom at 10 inches qualifies and one at 30
        // inches does not. The kKeepPendingBottom flag turns this off.
        if (!top && q.getSourceType() == WallHeightSegment::kSourcePlatform &&
            (q.getFlags() & WallHeightSegment::kFromPlatformEdge) != 0 &&
            (pending.getFlags() & WallHeightSegment::kKeepPendingBottom) == 0 &&
            pending.getHeight(0) >= q.getHeight(0) + inch &&
            pending.getHeight(0) <= q.getHeight(0) + 2.0 * gUnitsPerFoot) {
            const double from = std::max(q.getPosition(0), pending.getPosition(0));
            const double to = std::min(q.getPosition(1), pending.getPosition(1));
            if (to - from > 6.0 * inch) {
                WallHeightSegment copy = pending;
                copy.setKind(WallHeightSegment::kBase);
                copy.moveEnd(0, from);
                copy.moveEnd(1, to);
                // Completed segments go to the held list and not to the wall. The caller is still
                // walking the wall's own list by index, and additions there would shift what it
                // has yet to visit.
                held.push_back(copy);
            }
        }
    }
    const int side = pending.getFirstLayer() > 0 ? 1 : 0;
    for (const HeightSpan& span : open) {
        // Leftover gaps under six inches are not filled, so no slivers are made beside the
        // segments that already cover the wall.
        if (span.end - span.start < 6.0 * inch) {
            continue;
        }
        double roofHeight = 0.0;
        // The roof is probed at the face of the segment's own side, because under a sloped plane
        // the roof height differs between the two faces of a thick wall.
        const Location2 probe = pointOnFace(wall, (span.start + span.end) / 2.0, side);
        if (findRoofPlaneAbove(document, probe, roofHeight, -10000.0, true) != nullptr &&
            pending.getHeight(0) > roofHeight) {
            continue;
        }
        // The copy keeps the layers, source and flags of the pending segment. Its kind and its two
        // ends are what change.
        WallHeightSegment copy = pending;
        copy.setKind(target);
        copy.moveEnd(0, span.start);
        copy.moveEnd(1, span.end);
        held.push_back(copy);
    }
}

// One wall through the pass; answers false when the wall was a redundant
// short wall and went (only when it may go).
bool passOneWall(Document& document, Wall& wall, bool mayDelete)
{
    // Segments put here skip the settling steps below and join the wall near the end of the pass.
    // They are the completed pending ones and those that overlap the segment before them.
    WallHeightSegmentList held;
    const double length = wall.getLength();
    const double near = 8.0 * gRoundUnitsPerInch;
    double lowestBottom = 32767.0;
    double railingMidTop = 32767.0;
    std::vector<WallHeightSegment>& segments = wall.getHeightSegments();
    // The index is signed because removeShortEndSegment steps it back when it erases. Erasing
    // entry 0 leaves -1, and the loop's increment brings it to 0 again, where the following
    // segment now stands. The test for i >= 0 also ends the loop if the 16-bit index wraps.
    for (int16_t i = 0; i >= 0 && static_cast<size_t>(i) < segments.size(); ++i) {
        if ((segments[i].getPosition(1) < near || length - segments[i].getPosition(0) < near) &&
            wall.removeShortEndSegment(i)) {
            continue;
        }
        // A copy is needed: the list entry may be emptied a few lines on, while the held list must
        // receive the segment with its kind as it was.
        const WallHeightSegment s = segments[i];
        if (s.getKind() == WallHeightSegment::kPendingTop || s.getKind() == WallHeightSegment::kPendingBottom) {
            completePendingSegment(document, wall, s, held);
        }
        const int32_t before = findNearestHeightSegment(segments, i, 0);
        // The settling steps compare segments that follow one another, so one that starts before
        // its predecessor ends is taken out of their way. With a predecessor ending at 50 and this
        // one starting at 40, this one is held and its entry emptied. A bottom held here does not
        // count toward the lowest bottom.
        if (before >= 0 && segments[static_cast<size_t>(before)].getPosition(1) > s.getPosition(0) + 0.01) {
            held.push_back(s);
            segments[i].setKind(WallHeightSegment::kEmpty);
            continue;
        }
        if (s.getKind() == WallHeightSegment::kBase) {
            // The lowest bottom is taken over both sides and both ends of every bottom that stays
            // in the list. If there is none it keeps 32767, which dropTopsBelowFloor reads as
            // unset.
            lowestBottom = std::min({lowestBottom, s.getHeight(0), s.getHeight(1)});
        } else if (wall.isRailing() && isPassTopSegment(s) && s.getPosition(0) < length / 2.0 &&
                   length / 2.0 < s.getPosition(1)) {
            railingMidTop = s.getHeight(0);
        }
    }
    // Spikes are looked for when at least one top stands above the lowest bottom. With no bottom
    // known the count is 0 and the step is skipped.
    if (wall.dropTopsBelowFloor(document, lowestBottom, railingMidTop) >= 1) {
        wall.removeTopSpikes();
    }
    resolveEndCrossings(segments, 0, length);
    resolveEndCrossings(segments, wall.getLastHeightLayer(), length);
    wall.joinSlopedSegmentsAtCrossing();
    // The order of the two tests matters. isRedundantShortWall adds tops to the walls at the joint
    // even when it answers false, so it must not run for a wall that has to be kept.
    if (mayDelete && wall.isRedundantShortWall()) {
        // The segments reference belongs to the deleted wall, so nothing may be read through it
        // from here on. The false answer tells the caller to leave its pointer alone.
        delete &wall;
        return false;
    }
    wall.mergeTopSegmentsAtCrossing();
    // Passing true limits the lowering to tops that came from platforms, so tops from other
    // sources keep their heights.
    wall.applyFoundationTopOffset(true);
    wall.removeEmptyHeightSegments();
    // The held segments go in once the emptied entries are gone, so the placeholders left where
    // overlapping segments were taken out do not stand beside them.
    for (const WallHeightSegment& s : held) {
        wall.addHeightSegment(s);
    }
    // Curved walls are flattened last, so the segments just added from the held list are evened
    // out together with the others.
    if (wall.isCurved()) {
        wall.flattenCurvedWallTops(document, 1);
        wall.flattenCurvedWallTops(document, 0);
    }
    return true;
}

// Two walls' lines run the same way (sign 1) or opposite ways (sign -1).
bool runsAlong(const Wall& a, const Wall& b, double sign)
{
    const Vector2 u = a.getUnitDirection();
    const Vector2 v = b.getUnitDirection();
    // For unit vectors the cross product is the sine of the angle between them, so 0.0001 allows
    // about 0.006 degrees. The sign of the dot product tells the direction: (1, 0) and (-1, 0)
    // give -1, which passes for sign -1 and fails for sign 1.
    return std::fabs(u.dx * v.dy - u.dy * v.dx) < 0.0001 && (u.dx * v.dx + u.dy * v.dy) * sign > 0.0;
}

// The other wall at a vertex that joins exactly two walls; null otherwise.
Wall* onlyOtherWallAt(const WallVertex* vertex, const Wall* wall)
{
    if (vertex == nullptr || vertex->getWalls().size() != 2) {
        return nullptr;
    }
    const std::vector<Wall*>& walls = vertex->getWalls();
    // The wall passed in is expected to be one of the two. If it is not, the first wall of the
    // vertex comes back.
    return walls[0] == wall ? walls[1] : walls[0];
}

// The index of the top on the side at a place along the wall; -1 for none.
int32_t endTopIndexAt(const Wall& wall, double along, int16_t side)
{
    bool failed = false;
    int code = 0;
    int32_t index = -1;
    // The index points into the wall's current segment list and goes stale as soon as segments are
    // added or erased.
    wall.getHeightAt(wall.getPointAlong(along), WallHeightSegment::kTop, side, failed, 0.0, code, index);
    return failed ? -1 : index;
}

// A top flat within a hundredth of an inch (and of a unit).
bool isFlatEndTop(const WallHeightSegment& s)
{
    return std::fabs(s.getHeight(0) - s.getHeight(1)) < std::min(0.01 * gRoundUnitsPerInch, 0.01);
}

// Empties the short tops of a side at a joined end that the corner hides:
// those reaching no farther from the end than two inches past the corner,
// while one top runs on from there to 42 inches (or the middle).
void trimEndTopsOfWall(Wall& wall)
{
    const double inch = gRoundUnitsPerInch;
    const double length = wall.getLength();
    const double thickness = wall.getThickness();
    std::vector<WallHeightSegment>& segments = wall.getHeightSegments();
    for (int16_t end = 0; end < 2; ++end) {
        const WallVertex* vertex = wall.getEndVertex(end);
        // At a free end no other wall covers the short tops, so they are left in place.
        if (vertex == nullptr || vertex->getWalls().size() < 2) {
            continue;
        }
        const Wall::EndCorners corners = wall.getEndCorners(end);
        // Distances from this end as positions along the wall.
        const auto place = [&](double fromEnd) { return end == 0 ? fromEnd : length - fromEnd; };
        for (int16_t side = 0; side < 2; ++side) {
            const double corner = corners.offsets[side];
            const double reach = std::min(42.0 * inch, length / 2.0);
            double beyond = corner + 2.0 * inch;
            const int32_t atReach = endTopIndexAt(wall, place(reach), side);
            // The same top must cover both the place just past the corner and the place farther
            // in, or nothing is trimmed on this side. In inches, for a wall 100 long with its
            // corner 4 in from end 1, the two places are 94 and 58.
            int32_t kept = atReach == endTopIndexAt(wall, place(beyond), side) ? atReach : -1;
            const Wall* joined = corners.joined[side];
            if (!corners.crossed && corner < 0.0 && joined != nullptr && joined->isEndVertex(vertex)) {
                // A wall running on in line at the same flat top: what lies
                // within half the thickness of the joint goes.
                const int16_t joinedEnd = joined->getVertexEnd(vertex);
                // Walls that meet at ends of the same number run in opposite directions, so side 0
                // of one lies along side 1 of the other. Where an end 1 meets an end 0 the sides
                // agree.
                const int16_t joinedSide = joinedEnd == end ? int16_t(1 - side) : side;
                const double mine = std::min(gUnitsPerFoot * 1.0, length / 2.0);
                const double theirs = std::min(gUnitsPerFoot * 1.0, joined->getLength() / 2.0);
                const int32_t a = endTopIndexAt(wall, place(mine), side);
                const int32_t b = endTopIndexAt(*joined, joinedEnd == 0 ? theirs : joined->getLength() - theirs,
                                                joinedSide);
                if (a >= 0 && b >= 0) {
                    const WallHeightSegment& ours = segments[size_t(a)];
                    const WallHeightSegment& other = joined->getHeightSegments()[size_t(b)];
                    if (isFlatEndTop(ours) && isFlatEndTop(other) &&
                        std::fabs(ours.getHeight(0) - other.getHeight(0)) < 0.01 * inch) {
                        beyond = std::max(beyond, thickness / 2.0);
                        // Here the top need not reach back to the place just past the corner. The
                        // one found farther in is enough, because the joined wall carries the same
                        // flat height on. If none was found there, the value is still -1 and the
                        // side is skipped.
                        kept = atReach;
                    }
                }
            }
            if (kept < 0) {
                continue;
            }
            // The tops before it toward the end, nearest first.
            const double limit = place(beyond);
            std::vector<size_t> hidden;
            int32_t at = kept;
            // The walk takes at most as many steps as there are segments, so it ends even if the
            // search keeps returning entries.
            for (size_t steps = 0; steps < segments.size(); ++steps) {
                at = findNearestHeightSegment(segments, at, end == 0 ? 0 : 1);
                if (at < 0) {
                    break;
                }
                const WallHeightSegment& s = segments[size_t(at)];
                // A top must lie wholly between the end and the limit to be hidden. One that
                // straddles the limit still shows past the corner and stays.
                if (end == 0 ? s.getPosition(1) < limit : s.getPosition(0) > limit) {
                    hidden.push_back(size_t(at));
                }
            }
            // The kinds change after the walk, because emptying a segment during it could alter
            // which one the search finds next. The indices stay good since nothing is erased
            // before the last line of the method.
            for (const size_t i : hidden) {
                segments[i].setKind(WallHeightSegment::kEmpty);
            }
        }
    }
    wall.removeEmptyHeightSegments();
}

} // namespace

// A null object means every floor. An object that belongs to no plan trims nothing, and any other
// object limits the work to the floor it is on. Run this once the walls' heights are settled, as
// it compares a wall's tops with those of the walls joined to it.
void trimWallEndTops(Document& document, const lobject* object)
{
    const basePlan* only = object != nullptr ? object->getBasePlanPtr() : nullptr;
    if (object != nullptr && only == nullptr) {
        return;
    }
    for (int32_t index = 0; index < document.getFloorCount(); ++index) {
        plan* floor = document.getFloorPlan(index);
        if (floor == nullptr || (only != nullptr && floor != only)) {
            continue;
        }
        SparsePtrArray<Wall*>& walls = floor->getWalls();
        for (int32_t w = 0; w < walls.size(); ++w) {
            if (Wall* wall = walls.getAt(w)) {
                trimEndTopsOfWall(*wall);
            }
        }
    }
}

// Settles all walls of all floors, or one wall when it is given. For one wall the pass ends after
// its own end tops; the trimming across floors and the dropping of short roof tops belong to the
// full run. A wall passed in may be deleted unless kWallHeightsKeepWall is set.
void computeWallHeights(Document& document, int32_t options, Wall* only)
{
    // The roof planes stay as they are while the walls settle; one wall asks
    // them too few times for a grid of every plane to pay.
    std::optional<RoofPlaneIndexScope> roofIndex;
    if (only == nullptr) {
        // The scope lives until the function returns, so it also covers the end trimming and the
        // roof-top step after the main loop.
        roofIndex.emplace(document);
    }
    const bool mayDelete = (options & kWallHeightsKeepWall) == 0;
    for (int32_t index = 0; index < document.getFloorCount(); ++index) {
        plan* floor = document.getFloorPlan(index);
        if (floor == nullptr || (only != nullptr && only->getFloor() != floor)) {
            continue;
        }
        // This test applies to a single wall too: with the attic option set, a wall on an ordinary
        // floor is left untouched.
        if ((options & kWallHeightsAtticOnly) != 0 && !floor->isAtticFloor()) {
            continue;
        }
        SparsePtrArray<Wall*>& walls = floor->getWalls();
        if (only != nullptr) {
            // One wall of its floor's list: its own end tops are trimmed,
            // the other walls' heights are left as they are.
            if ((walls.getAt(only->getPlanIndex()) == only || walls.contains(only)) &&
                passOneWall(document, *only, mayDelete)) {
                trimEndTopsOfWall(*only);
            }
            return;
        }
        for (int32_t w = 0; w < walls.size(); ++w) {
            Wall* wall = walls.getAt(w);
            // A solid railing beside stairs follows them once its heights
            // are known.
            if (wall != nullptr && passOneWall(document, *wall, mayDelete) && wall->isRailing()) {
                makeStairOpenings(*wall);
            }
        }
    }
    if (only != nullptr) {
        return;
    }
    // End tops are compared with those of joined walls, so this waits until the walls of every
    // floor have gone through the pass.
    trimWallEndTops(document, nullptr);
    // Short roof tops at wall ends stepping away from the rest go.
    for (int32_t index = 0; index < document.getFloorCount(); ++index) {
        plan* floor = document.getFloorPlan(index);
        if (floor != nullptr && ((options & kWallHeightsAtticOnly) == 0 || floor->isAtticFloor())) {
            dropShortRoofTopEnds(*floor);
        }
    }
}

// Works floor by floor in two rounds: the platform segments of each wall are filled and trimmed
// first, then walls without a top or bottom get defaults. With addDefaults false the second round
// is left out, and the flag is also handed on to the trimming.
void settleWallHeights(Document& document, bool addDefaults)
{
    for (int32_t index = 0; index < document.getFloorCount(); ++index) {
        plan* floor = document.getFloorPlan(index);
        if (floor == nullptr) {
            continue;
        }
        SparsePtrArray<Wall*>& walls = floor->getWalls();
        for (int32_t w = 0; w < walls.size(); ++w) {
            Wall* wall = walls.getAt(w);
            // A wall the platforms gave nothing keeps the heights it has (a
            // wall as drawn keeps its own, saved as they were drawn).
            if (wall == nullptr || std::none_of(wall->getHeightSegments().begin(), wall->getHeightSegments().end(),
                                                [](const WallHeightSegment& s) {
                                                    return s.getSourceType() == WallHeightSegment::kSourcePlatform;
                                                })) {
                continue;
            }
            // Gaps are filled before trimming, so the trimming also works on the stretches that
            // the filling adds.
            wall->fillHeightGapsFromPlatforms();
            wall->trimHeightSegmentsToWall(addDefaults);
        }
        if (!addDefaults) {
            continue;
        }
        // The defaults look at the walls joined at the ends, so they come
        // once every wall of the floor is trimmed. They are the rebuild's,
        // made again at every rebuild as the platforms' segments are, so
        // that the later steps of a rebuild find them as they find those.
        // Each wall looks up the platforms over and under its middle.
        bool topCeilingsOnly = false;
        plan* over = platformListFor(floor, 1, topCeilingsOnly);
        plan* under = platformListFor(floor, 2, topCeilingsOnly);
        // The lookup scopes last for this floor's turn and serve all its walls. If the lists over
        // and under are the same plan, one scope is opened for it and not two.
        std::optional<PlatformLookupScope> overLookup;
        std::optional<PlatformLookupScope> underLookup;
        if (over != nullptr) {
            overLookup.emplace(*over);
        }
        if (under != nullptr && under != over) {
            underLookup.emplace(*under);
        }
        for (int32_t w = 0; w < walls.size(); ++w) {
            Wall* wall = walls.getAt(w);
            if (wall == nullptr || wall->isAtticWall()) {
                continue;
            }
            std::vector<WallHeightSegment>& segments = wall->getHeightSegments();
            const auto lacks = [&segments](int32_t kind) {
                return std::none_of(segments.begin(), segments.end(),
                                    [kind](const WallHeightSegment& s) { return s.getKind() == kind; });
            };
            // What is missing must be noted before the defaults go in, since afterwards a default
            // top looks like one the wall already had.
            const bool lacksTop = lacks(WallHeightSegment::kTop);
            const bool lacksBottom = lacks(WallHeightSegment::kBase);
            wall->addDefaultTopAndBottom();
            for (WallHeightSegment& s : segments) {
                // If a wall had no top before, all its tops now are defaults and are marked as
                // coming from platforms. A wall with a roof top but no bottom gets the mark on its
                // new bottoms alone. The mark lets applyFoundationTopOffset lower such a top when
                // it is limited to rebuilt ones.
                if ((lacksTop && s.getKind() == WallHeightSegment::kTop) ||
                    (lacksBottom && s.getKind() == WallHeightSegment::kBase)) {
                    s.setSourceType(WallHeightSegment::kSourcePlatform);
                }
            }
        }
    }
}

// The order matters: the default top and bottom must exist before the foundation offset and the
// lowering can move them, and the footing is refreshed last, from the settled heights.
void Wall::setDefaultHeights()
{
    addDefaultTopAndBottom();
    applyFoundationTopOffset();
    lowerFoundationBottoms();
    applyFoundationHeights();
}

void Wall::lowerFoundationBottoms()
{
    lowerWallBottom(*this, true);
}

void Wall::applyFoundationHeights()
{
    refreshFooting();
}

namespace {

// A segment flag kept in memory only (outside the stored bits): a top
// already brought down by the foundation's drop.
constexpr uint8_t kLoweredByFoundation = 0x40;
// Stops the build if the stored bits ever come to include this one. The mark would then count
// among the stored flags, and a top could be taken as already lowered after its heights were made
// anew.
static_assert((kLoweredByFoundation & WallHeightSegment::kStoredFlags) == 0);

} // namespace

// Brings a foundation wall's tops down by the sill allowance and then marks the bottoms of walls
// standing on it. The marks are used by snapSegmentForLayer, which takes outer layers down by the
// same amount. Nothing happens if the plan has no default foundation or if either of the two
// foundation values tested first is zero or less.
void Wall::applyFoundationTopOffset(bool rebuiltTopsOnly)
{
    // Tops the user fixed stay where they are.
    const foundation* defaults = findDefaultFoundation(getPlan());
    if (defaults == nullptr || defaults->getSillAllowance() <= 0 || defaults->getReservedLength() <= 0 ||
        !takesTopFromPlatforms() || !isFoundationWall()) {
        return;
    }
    Wall* above = findWallAboveOrBelowAtMiddle(1, 0.0);
    const matDesc* own = getMainLayerMaterial(1);
    // The tops come down when this wall's main layer has the core flag and that of the wall above
    // does not. A missing material, or no wall above, does not block the drop.
    if (own != nullptr && !hasMaterialCoreFlag(*own)) {
        return;
    }
    if (above != nullptr) {
        const matDesc* theirs = above->getMainLayerMaterial(2);
        if (theirs != nullptr && hasMaterialCoreFlag(*theirs)) {
            return;
        }
    }
    const double drop = defaults->getSillAllowance() * gFineIncrement;
    bool lowered = false;
    double lastTop = 0.0;
    for (WallHeightSegment& s : mHeightSegments) {
        // A top comes down once: a pass run again without the platforms
        // being rebuilt (as after the roofs are) finds it marked.
        if (s.getKind() != WallHeightSegment::kTop ||
            (s.getFlags() & (WallHeightSegment::kFromPlatformEdge | kLoweredByFoundation)) != 0 ||
            (rebuiltTopsOnly && s.getSourceType() != WallHeightSegment::kSourcePlatform)) {
            continue;
        }
        // Remembers the height before the shift, because the walls above still have their bottoms
        // at that level. With several tops the last one lowered is what they are compared with.
        lastTop = s.getHeight(0);
        s.shiftHeights(-drop);
        s.setFlags(uint8_t(s.getFlags() | kLoweredByFoundation));
        lowered = true;
    }
    removeEmptyHeightSegments();
    plan* upper = above != nullptr ? above->getFloor() : nullptr;
    if (upper == nullptr || !lowered) {
        return;
    }
    // The walls standing on this one measure their bottoms from the
    // foundation where they sat on the top before it came down.
    const double inch = gRoundUnitsPerInch;
    const double length = getLength();
    Wall* previous = nullptr;
    // Three probes along the wall find the walls standing on it, at 20, 50 and 80 for a length of
    // 100. One standing wall often covers neighbouring probes, so a repeat of the one just handled
    // is skipped.
    for (const double fraction : {0.2, 0.5, 0.8}) {
        Wall* found[2] = {nullptr, nullptr};
        double distances[2] = {0.0, 0.0};
        double positions[2] = {0.0, 0.0};
        Wall* standing = upper->findWallsAtPoint(getPointAlong(fraction * length), found, distances, positions, 0.01,
                                                 false, true) > 0
                             ? found[0]
                             : nullptr;
        if (standing == nullptr || standing == previous) {
            previous = standing;
            continue;
        }
        previous = standing;
        const double a = standing->getDistanceAlong(getEndPoint(0));
        const double b = standing->getDistanceAlong(getEndPoint(1));
        // The standing wall may run the other way, which swaps its distances to this wall's ends,
        // so they are put in order before the overlap is measured.
        const double from = std::min(a, b);
        const double to = std::max(a, b);
        const bool twoLines = standing->getPartLineCount(1) == 2;
        for (WallHeightSegment& s : standing->getHeightSegments()) {
            const double span = s.getLength();
            // A bottom counts as resting on this wall if it starts within an inch of the old top.
            // It must also belong to a layer past the first, unless the standing wall has two
            // lines.
            if (s.getKind() != WallHeightSegment::kBase || std::fabs(s.getHeight(0) - lastTop) > inch || span < inch ||
                !(s.getFirstLayer() > 0 || twoLines)) {
                continue;
            }
            const double inside = std::min(s.getPosition(1), to) - std::max(s.getPosition(0), from);
            // More than 70 percent of the bottom must lie over this wall. A bottom from 0 to 100
            // over a foundation from 20 to 95 shares 75 and is marked; from 40 to 95 it shares 55
            // and is not.
            if (inside > 0.7 * span) {
                s.setFlags(uint8_t(s.getFlags() | WallHeightSegment::kFoundationRelative));
            }
        }
    }
}

// Erases the segment at the index if it is a short piece at a wall end that stands out from its
// neighbour, and answers whether it did. On removal the index is stepped back by one, so a loop
// that increments it goes on with the segment that moved into the place.
bool Wall::removeShortEndSegment(int16_t& index)
{
    if (index < 0 || static_cast<size_t>(index) >= mHeightSegments.size()) {
        return false;
    }
    const double inch = gRoundUnitsPerInch;
    const double reach = 8.0 * inch;
    const double length = getLength();
    const WallHeightSegment& s = mHeightSegments[static_cast<size_t>(index)];
    int16_t end = 0;
    double distance = 0.0;
    // The whole segment must lie within eight inches of an end. The distance kept is that of its
    // inner edge, so a piece from 0 to 5 gives 5.
    if (s.getPosition(1) < reach) {
        end = 0;
        distance = s.getPosition(1);
    } else if (length - s.getPosition(0) < reach) {
        end = 1;
        distance = length - s.getPosition(0);
    } else {
        return false;
    }
    // The neighbour is searched for toward the middle of the wall: onward from end 0, back from
    // end 1. Without one there is nothing to compare with and the piece stays.
    const int32_t n = findNearestHeightSegment(mHeightSegments, index, end == 0 ? 1 : 0);
    if (n < 0) {
        return false;
    }
    const WallHeightSegment& neighbour = mHeightSegments[static_cast<size_t>(n)];
    const double facing = neighbour.getHeight(end == 0 ? 0 : 1);
    // Both heights are read where the two pieces face each other, so slopes farther along do not
    // count. A top at 100 beside a neighbour at 94 gives a step of 6.
    const double step = s.getHeight(end == 0 ? 1 : 0) - facing;
    const bool top = s.getKind() == WallHeightSegment::kTop || s.getKind() == WallHeightSegment::kRoofHeight;
    // Here "up" means reaching outward: a top more than four inches higher than its neighbour, or
    // a bottom more than four inches lower. The second case, over 48 inches lower, applies to tops
    // alone.
    const bool up = (top && step > 4.0 * inch) || (!top && -step > 4.0 * inch);
    const bool down = top && -step > 48.0 * inch;
    if (!up && !down) {
        return false;
    }
    bool remove = false;
    if (Wall* joined = wallJoinedAt(*this, end)) {
        // The piece must end within the part of the corner the joined wall takes up. For a joined
        // wall 6 thick the limit is 3 / 0.708, about 4.24, so a piece reaching 5 from the end
        // stays.
        if (distance > joined->getThickness() / 2.0 / 0.708) {
            return false;
        }
        bool failed = false;
        int code = 0;
        int32_t at = -1;
        const double h = joined->getHeightAt(getEndPoint(end), s.getKind(), 2, failed, 0.0, code, at);
        const bool bothEqual = code == kHeightBothSides;
        const double d = h - facing;
        // Any one of these cases is enough. In the first two the joined wall stands near the
        // neighbour's level, so the piece is out of step with both. The next covers joined
        // railings of equal height on both sides, then comes a thin roof sliver beside a platform
        // segment, and last a narrow top that rises over 48 inches and well beyond any difference
        // between the two walls.
        remove = (up && std::fabs(d) < inch && bothEqual) || (down && std::fabs(d) < 4.0 * inch) ||
                 (joined->isRailing() && bothEqual) ||
                 (up && s.getSourceType() == WallHeightSegment::kSourceRoof &&
                  neighbour.getSourceType() == WallHeightSegment::kSourcePlatform && s.getLength() < 4.1 * inch) ||
                 (up && top && s.getLength() < 6.1 * inch && step > 48.0 * inch && step > std::fabs(d) + 6.0 * inch);
    } else {
        // At a free end there is no joined wall to compare with, so just a top far below its
        // neighbour goes.
        remove = down;
    }
    if (remove) {
        mHeightSegments.erase(mHeightSegments.begin() + index);
        --index;
    }
    return remove;
}

// Empties tops that lie below the wall's lowest bottom, and railing tops that stick through the
// roof away from the middle. The answer is the number of tops above the lowest bottom. The emptied
// entries stay in the list until removeEmptyHeightSegments runs.
int32_t Wall::dropTopsBelowFloor(Document& document, double lowestBottom, double railingMidTop)
{
    const double inch = gRoundUnitsPerInch;
    int32_t above = 0;
    for (WallHeightSegment& s : mHeightSegments) {
        if (!isPassTopSegment(s)) {
            continue;
        }
        const double g = std::max(s.getHeight(0), s.getHeight(1));
        // The higher end of the top is tested, with six inches of leeway. In inches with the
        // lowest bottom at 0, a top at -10 may be emptied, while one at -4 stays and is not
        // counted as above. With no bottom known, no top is emptied here.
        if (g < lowestBottom - 6.0 * inch && lowestBottom < kPassUnsetHeight) {
            // An attic beside the outer loop may stand a little lower.
            bool attic = false;
            bool outside = false;
            for (int16_t side = 0; side < 2; ++side) {
                // The stretch of side 1 is measured from the wall's end.
                const RoomWallSide* link = findRoomWallSide(side, getLength() / 2.0, false);
                const room* beside = link != nullptr ? link->roomPtr : nullptr;
                if (beside != nullptr) {
                    attic = attic || beside->getRoomType() == RoomType::kAttic;
                    outside = outside || beside->getRoomType() == RoomType::kExterior;
                }
            }
            // Where the wall has an attic on one side and the exterior on the other, the leeway
            // grows to 15 inches. A top beyond the leeway is emptied only if checkTopBottomOrder
            // also answers true.
            if (!(attic && outside && g >= lowestBottom - 15.0 * inch) && checkTopBottomOrder(0)) {
                s.setKind(WallHeightSegment::kEmpty);
                continue;
            }
        } else if (g > lowestBottom) {
            ++above;
        }
        // This applies to railings whose top at the middle is known. A top that starts higher than
        // that one and does not cover the middle is emptied when it also starts above the roof
        // plane over its own centre.
        if (isRailing() && railingMidTop < kPassUnsetHeight && railingMidTop < s.getHeight(0)) {
            const double middle = getLength() / 2.0;
            if (middle < s.getPosition(0) || middle > s.getPosition(1)) {
                double roofHeight = 0.0;
                const Location2 probe = getPointAlong((s.getPosition(0) + s.getPosition(1)) / 2.0);
                if (findRoofPlaneAbove(document, probe, roofHeight, -10000.0, true) != nullptr &&
                    s.getHeight(0) > roofHeight) {
                    s.setKind(WallHeightSegment::kEmpty);
                }
            }
        }
    }
    return above;
}

// Looks at three tops in a row on one side, in list order, and empties the middle one when it is a
// narrow spike. The two sides are tracked apart because their tops are mixed in one list.
void Wall::removeTopSpikes()
{
    const double inch = gRoundUnitsPerInch;
    // Per side: the segment before the last and the last one seen.
    int32_t prev[2] = {-1, -1};
    int32_t mid[2] = {-1, -1};
    for (size_t i = 0; i < mHeightSegments.size(); ++i) {
        WallHeightSegment& next = mHeightSegments[i];
        if (!isPassTopSegment(next)) {
            continue;
        }
        const int side = next.getFirstLayer() > 0 ? 1 : 0;
        if (prev[side] >= 0 && mid[side] >= 0) {
            WallHeightSegment& p = mHeightSegments[static_cast<size_t>(prev[side])];
            WallHeightSegment& m = mHeightSegments[static_cast<size_t>(mid[side])];
            if (m.getKind() != WallHeightSegment::kEmpty && m.getLength() < 4.0 * inch) {
                const int16_t platform = WallHeightSegment::kSourcePlatform;
                const int16_t roof = WallHeightSegment::kSourceRoof;
                // A platform spike between a platform top and a roof top need stand just an inch
                // above both. The platform neighbour then takes over its stretch: with the spike
                // from 50 to 52, a platform top ending at 50 is extended to 52, or one starting at
                // 52 is pulled back to 50.
                if (p.getSourceType() != next.getSourceType() && m.getSourceType() == platform &&
                    m.getHeight(0) > p.getHeight(1) + inch && m.getHeight(0) > next.getHeight(0) + inch) {
                    m.setKind(WallHeightSegment::kEmpty);
                    if (p.getSourceType() == platform) {
                        p.setPosition(1, next.getPosition(0));
                    } else {
                        next.setPosition(0, p.getPosition(1));
                    }
                } else if (p.getSourceType() == platform && next.getSourceType() == platform &&
                           m.getSourceType() == roof && m.getHeight(0) > p.getHeight(1) + 36.0 * inch &&
                           m.getHeight(0) > next.getHeight(0) + 36.0 * inch) {
                    // A roof spike between two platform tops has to be 36 inches higher than both.
                    // Its stretch is not handed to either neighbour.
                    m.setKind(WallHeightSegment::kEmpty);
                }
            }
        }
        prev[side] = mid[side];
        mid[side] = static_cast<int32_t>(i);
    }
}

// Makes two neighbouring roof segments meet at the point where their lines cross, which closes a
// small gap or overlap between them. Bottoms are treated this way when getWallOption12 is not
// zero.
void Wall::joinSlopedSegmentsAtCrossing()
{
    const double inch = gRoundUnitsPerInch;
    for (size_t i = 0; i < mHeightSegments.size(); ++i) {
        WallHeightSegment& first = mHeightSegments[i];
        const bool bottoms = first.getKind() == WallHeightSegment::kBase && getWallOption12() != 0;
        if (!isPassTopSegment(first) && !bottoms) {
            continue;
        }
        for (size_t j = i + 1; j < mHeightSegments.size(); ++j) {
            WallHeightSegment& second = mHeightSegments[j];
            // Skips to the first later segment of the same kind and layer that starts no more than
            // six inches past this one's end. The loop stops after that one, joined or not, so
            // each segment is tried against a single partner.
            if (second.getKind() != first.getKind() || second.getFirstLayer() != first.getFirstLayer() ||
                second.getPosition(0) > first.getPosition(1) + 6.0 * inch) {
                continue;
            }
            bool none = false;
            const double x = first.crossingPosition(second, none);
            const double gapMiddle = (first.getPosition(1) + second.getPosition(0)) / 2.0;
            const double riseA = first.getHeight(1) - first.getHeight(0);
            const double riseB = second.getHeight(1) - second.getHeight(0);
            const bool sloped = std::fabs(riseA) >= 0.001 && std::fabs(riseB) >= 0.001;
            auto roofOrRaised = [](const WallHeightSegment& s) {
                return s.getSourceType() == WallHeightSegment::kSourceRoof ||
                       (s.getFlags() & WallHeightSegment::kRaisedToRoof) != 0;
            };
            // Two sloped segments must rise the same way, so a ridge or valley is left as it is,
            // while one flat segment may join a sloped one. The crossing must also lie within a
            // foot of the middle of the gap: ends at 50 and 52 give 51, and a crossing at 55
            // inches moves both ends there.
            if (!none && x > first.getPosition(0) && x < second.getPosition(1) &&
                std::fabs(x - gapMiddle) < gUnitsPerFoot && (!sloped || (riseA > 0) == (riseB > 0)) &&
                roofOrRaised(first) && roofOrRaised(second)) {
                first.moveEnd(1, x);
                second.moveEnd(0, x);
            }
            break;
        }
    }
}

// Finds a short wall at the joint of a run that turns back on itself, and answers whether it may
// be removed. It also changes data: once the shape is recognized, the walls at the joint get tops
// at the lowest height found there, even if the answer is then false.
bool Wall::isRedundantShortWall()
{
    if (getWallOption12() == 0 || isHeightLocked()) {
        return false;
    }
    const double inch = gRoundUnitsPerInch;
    WallVertex* ends[2] = {getEndVertex(0), getEndVertex(1)};
    const bool shared0 = ends[0] != nullptr && ends[0]->getWalls().size() > 1;
    const bool shared1 = ends[1] != nullptr && ends[1]->getWalls().size() > 1;
    // Exactly one end must be joined to other walls. A wall free at both ends or joined at both is
    // kept.
    if (shared0 == shared1) {
        return false;
    }
    const int16_t end = shared0 ? 0 : 1;
    WallVertex* vertex = ends[end];
    // The lowest top at the shared end, and the wall that carries this one's
    // line on; any other wall there must turn away to this wall's side 0.
    double lowest = std::numeric_limits<double>::max();
    Wall* inLine = nullptr;
    for (Wall* other : vertex->getWalls()) {
        if (other == nullptr) {
            continue;
        }
        const int16_t otherEnd = other->getVertexEnd(vertex);
        // An attic wall at the joint, or a wall that passes through it without ending there, rules
        // the case out.
        if (other->isAtticWall() || otherEnd < 0) {
            return false;
        }
        const double length = other->getLength();
        // The top is read six inches in from the joint, or at the middle of a wall shorter than a
        // foot, to stay clear of what the corner does to the heights. This wall's own top counts
        // toward the lowest as well.
        const double back = std::min(length / 2.0, 6.0 * inch);
        bool failed = false;
        const double top = other->getHeightAt(other->getPointAlong(otherEnd == 0 ? back : length - back),
                                              WallHeightSegment::kTop, 0, failed);
        if (!failed) {
            lowest = std::min(lowest, top);
        }
        if (other == this) {
            continue;
        }
        if (runsAlong(*this, *other, 1.0) || runsAlong(*this, *other, -1.0)) {
            inLine = other;
        } else if (WallVertex* far = other->getEndVertex(otherEnd == 0 ? 1 : 0);
                   far != nullptr && getSignedDistance(far->getLocation()) >= 0.0) {
            return false;
        }
    }
    if (inLine == nullptr || lowest == std::numeric_limits<double>::max()) {
        return false;
    }
    // The run closes when the wall in line turns into a wall that turns
    // again into one of its length running back.
    Wall* turn = onlyOtherWallAt(inLine->getEndVertex(end), inLine);
    if (turn == nullptr) {
        return false;
    }
    const int32_t at = turn->getPointIndex(inLine->getEndVertex(end));
    // The walk along the turning wall's points continues in a fixed direction that depends on
    // which end is shared. If that leads off its first or last point, the run does not close and
    // the wall is kept.
    const int32_t nextIndex = end == 1 ? at + 1 : at - 1;
    if (at < 0 || nextIndex < 0 || static_cast<size_t>(nextIndex) >= turn->getVertices().size()) {
        return false;
    }
    Wall* back = onlyOtherWallAt(turn->getVertices()[static_cast<size_t>(nextIndex)].get(), turn);
    // The returning wall must run opposite to the one in line and match its length within a tenth
    // of an inch, so that the three form an even U.
    if (back == nullptr || !runsAlong(*back, *inLine, -1.0) ||
        std::fabs(back->getLength() - inLine->getLength()) > 0.1 * inch) {
        return false;
    }
    const std::vector<Wall*> atVertex = vertex->getWalls();
    const bool layered = getLayerCount(1) >= 3;
    for (Wall* other : atVertex) {
        const double length = other->getLength();
        // This wall gets the new top over its whole length with three inches to spare at both
        // ends. The others get it for eight inches from the joint and three past it: a wall 100
        // inches long that ends there gets 92 to 103.
        const double reach = other == this ? length + 3.0 * inch : 8.0 * inch;
        const bool atItsEnd = other->getVertexEnd(vertex) == 1;
        const double from = atItsEnd ? length - reach : -3.0 * inch;
        const double to = atItsEnd ? length + 3.0 * inch : reach;
        WallHeightSegment top;
        top.init(WallHeightSegment::kTop, lowest, 0, from, to);
        other->addHeightSegment(top);
        if (layered) {
            top.init(WallHeightSegment::kTop, lowest, other->getLastHeightLayer(), from, to);
            other->addHeightSegment(top);
        }
    }
    // The tops added above stay in either case. What is left to decide is whether the wall may go:
    // it must be a filler no longer than it is thick, with no bottom that comes from a roof.
    if (getLength() > getThickness() || !isFillerWall()) {
        return false;
    }
    for (const WallHeightSegment& s : mHeightSegments) {
        if (s.getKind() == WallHeightSegment::kBase && s.getSourceType() == WallHeightSegment::kSourceRoof) {
            return false;
        }
    }
    return true;
}

// Closes small steps between tops that already touch, by moving both ends to the crossing of their
// lines. Unlike joinSlopedSegmentsAtCrossing it asks nothing about the source, but the heights at
// the joint must be within two inches and both layer bounds must match.
void Wall::mergeTopSegmentsAtCrossing()
{
    const double inch = gRoundUnitsPerInch;
    for (size_t i = 0; i < mHeightSegments.size(); ++i) {
        WallHeightSegment& r = mHeightSegments[i];
        if (!isPassTopSegment(r)) {
            continue;
        }
        for (size_t j = i + 1; j < mHeightSegments.size(); ++j) {
            WallHeightSegment& p = mHeightSegments[j];
            if (!isPassTopSegment(p) || p.getFirstLayer() != r.getFirstLayer() || p.getLastLayer() != r.getLastLayer() ||
                std::fabs(p.getPosition(0) - r.getPosition(1)) > inch) {
                continue;
            }
            bool none = false;
            const double x = r.crossingPosition(p, none);
            if (std::fabs(r.getHeight(1) - p.getHeight(0)) < 2.0 * inch && p.getPosition(1) > r.getPosition(1) + inch &&
                !none && x >= r.getPosition(0) - 0.01 * inch && x <= p.getPosition(1) + 0.01 * inch) {
                double meeting = x;
                // A crossing within an inch of a segment's far end would leave a sliver, so that
                // segment is emptied and the other takes its whole stretch. With tops from 0 to 40
                // and 40 to 100 inches crossing at 0.5, the first goes and the second starts at 0.
                if (x < r.getPosition(0) + inch) {
                    meeting = r.getPosition(0);
                    r.setKind(WallHeightSegment::kEmpty);
                } else if (p.getPosition(1) < x + inch) {
                    meeting = p.getPosition(1);
                    p.setKind(WallHeightSegment::kEmpty);
                }
                r.moveEnd(1, meeting);
                p.moveEnd(0, meeting);
            }
            break;
        }
    }
}

// Levels the tops on one side of a curved wall when they differ so little that they are meant as
// one height. The lowest height found is used. Straight walls are left unchanged.
void Wall::flattenCurvedWallTops(Document& document, int16_t side)
{
    if (!isCurved()) {
        return;
    }
    const double inch = gRoundUnitsPerInch;
    const double length = getLength();
    double tolerance = 1.4 * inch;
    const Location2 middle = getPointAlong(length / 2.0);
    const Vector2 normal = getRightNormalAt(middle);
    const double offset = getLayerLineOffset(side, 100, 1);
    const Location2 face(middle.x + normal.dx * offset, middle.y + normal.dy * offset);
    double roofHeight = 0.0;
    if (Roof* roof = findRoofPlaneAbove(document, face, roofHeight, -10000.0, true)) {
        const double slope = roof->getSlopeAt(face, 2);
        if (slope > 0.0) {
            // The tolerance is scaled by the roof's slope value at the wall's face: 2 halves the
            // 1.4 inches to 0.7, while a value under 1 widens it.
            tolerance /= slope;
        }
    }
    auto onSide = [side](const WallHeightSegment& s) {
        return isPassTopSegment(s) && (side == 0 ? s.getFirstLayer() == 0 : s.getFirstLayer() > 0);
    };
    WallHeightSegment* previous = nullptr;
    int visited = 0;
    double low = 32766.0;
    double high = -32766.0;
    for (WallHeightSegment& s : mHeightSegments) {
        // Pieces within four inches of the wall's ends are kept out of the measuring, so a corner
        // sliver cannot decide the level or prevent the flattening.
        if (!onSide(s) || s.getPosition(1) < 4.0 * inch || s.getPosition(0) > length - 4.0 * inch) {
            continue;
        }
        ++visited;
        if (previous != nullptr) {
            if (std::fabs(s.getPosition(0) - previous->getPosition(1)) < 0.1 * inch &&
                std::fabs(s.getHeight(0) - previous->getHeight(1)) < inch) {
                // Two tops that touch with less than an inch between them are brought to the lower
                // height at the joint. This is done even if the side as a whole turns out too
                // uneven to flatten.
                const double lower = std::min(s.getHeight(0), previous->getHeight(1));
                s.setHeight(0, lower);
                previous->setHeight(1, lower);
            }
            for (const WallHeightSegment* t : {previous, &s}) {
                low = std::min({low, t->getHeight(0), t->getHeight(1)});
                high = std::max({high, t->getHeight(0), t->getHeight(1)});
            }
        }
        previous = &s;
    }
    // At least two tops must have been compared, since the low and high values are gathered from
    // pairs. Tops from 96 to 97 inches differ by 1, under 1.4, and are all set to 96.
    if (visited < 2 || !(high - low < tolerance)) {
        return;
    }
    // This round includes the end pieces that the measuring left out. An end that stands higher
    // than the tolerance allows keeps its height, and one below the low level is brought up to it.
    for (WallHeightSegment& s : mHeightSegments) {
        if (!onSide(s)) {
            continue;
        }
        for (int end = 0; end < 2; ++end) {
            if (s.getHeight(end) < low + tolerance + 0.01) {
                s.setHeight(end, low);
            }
        }
    }
}

// Returns the first or last segment of a kind that applies to a side, or null if there is none. A
// segment from layer 0 through a later layer applies to both sides, and a side other than 0 or 1
// accepts any. The pointer leads into the caller's array and lasts as long as that does.
const WallHeightSegment* findHeightSegment(const WallHeightSegment* segments, size_t count, int32_t kind, bool wantLast,
                                           int32_t side)
{
    const WallHeightSegment* found = nullptr;
    for (size_t i = 0; segments != nullptr && i < count; ++i) {
        const WallHeightSegment& s = segments[i];
        const bool applies = side == 0 ? s.getFirstLayer() <= 0 : side == 1 ? s.getLastLayer() != 0 : true;
        if (s.getKind() != kind || !applies) {
            continue;
        }
        found = &s;
        if (!wantLast) {
            break;
        }
    }
    return found;
}

// Adjusts one segment in place for the layer being drawn. The steps are tried in order and most of
// them return once they have set a height, so a platform level found early wins over the roof. A
// wall whose floor has no document is left as it is.
void snapSegmentForLayer(const Wall& wall, WallHeightSegment& segment, int32_t layer, int32_t mainLayer,
                         bool skipPlatformSnap)
{
    plan* floor = wall.getFloor();
    Document* document = floor != nullptr ? floor->getDocument() : nullptr;
    if (document == nullptr) {
        return;
    }
    const double inch = gRoundUnitsPerInch;
    const double foot = gUnitsPerFoot;
    const bool flat = std::fabs(segment.getHeight(0) - segment.getHeight(1)) < inch;
    const uint8_t flags = segment.getFlags();
    const double middle = (segment.getPosition(0) + segment.getPosition(1)) / 2.0;
    const Location2 at = wall.getPointAlong(middle);
    const auto setTo = [&segment](double height) {
        segment.setHeight(0, height);
        segment.setHeight(1, height);
    };
    // An outer layer of a wall measured from the foundation under it reaches
    // down by the foundation's drop, past the top the foundation came down
    // from; the main layer stands on that top.
    if (layer != mainLayer && (flags & WallHeightSegment::kFoundationRelative) != 0) {
        const foundation* defaults = findDefaultFoundation(floor);
        const double drop =
            defaults != nullptr && defaults->getSillAllowance() > 0 ? defaults->getSillAllowance() * gFineIncrement : 0.0;
        // The drop is worked out as in applyFoundationTopOffset, so the outer layer goes down by
        // the amount the foundation's top came down.
        segment.shiftHeights(-drop);
    }
    if (layer == mainLayer && (flags & WallHeightSegment::kFromPlatformEdge) != 0 && flat) {
        bool failed = false;
        const int side = segment.getFirstLayer() > 0 ? 1 : 0;
        // The main layer takes the height the wall itself reports at the segment's middle, on the
        // segment's own side. If that lookup fails, the later steps still get their turn.
        const double own = wall.getHeightAt(at, segment.getKind(), side, failed);
        if (!failed) {
            setTo(own);
            return;
        }
    }
    const bool raised = (flags & WallHeightSegment::kRaisedToRoof) != 0 && flat && segment.getFirstLayer() > 0;
    // The layers past the main one lie on side 1, those before it on side 0.
    const int16_t layerSide = mainLayer < layer ? 1 : 0;
    if (raised && layer != mainLayer) {
        fitBottomToRoofAlongWall(wall, segment, layerSide);
        return;
    }
    if (raised && segment.getKind() == WallHeightSegment::kTop && !skipPlatformSnap) {
        double roofHeight = 0.0;
        Roof* roof = findRoofPlaneAbove(*document, at, roofHeight, -10000.0, true);
        // This is how far above a platform the top may be and still settle on it: four inches
        // without a roof or under a nearly upright one, otherwise scaled by the slope. A main
        // layer of 5.5 inches and a slope value of 1.2 give 6.5 * 1.2 = 7.8 inches.
        double reach = 4.0 * inch;
        if (roof != nullptr && roof->getPitch() < 89.0 * 3.14159265358979323846 / 180.0) {
            reach = (wall.getMainLayerThickness(1) + inch) * roof->getSlopeAt(at, 2);
        }
        const Vector2 normal = wall.getRightNormal();
        const Location2 beside(at.x + normal.dx * 6.0 * inch, at.y + normal.dy * 6.0 * inch);
        // Answers 1 when the top was set to the platform, 2 when it stands more than four feet
        // above it, and 0 otherwise. A 2 sends the search to the floor above. A missing floor
        // gives 0, so the result of getFloorAbove needs no check of its own.
        const auto snapTo = [&](plan* on) {
            const platForm* platform = on != nullptr ? findPlatformAt(on, beside, 1, false, false) : nullptr;
            if (platform != nullptr && platform->hasPlatFlag(platForm::kNoFaces)) {
                const double above = segment.getHeight(0) - platform->getElevation();
                if (above >= 0.0 && above < reach) {
                    setTo(platform->getElevation());
                    return 1;
                }
            }
            return platform != nullptr && segment.getHeight(0) - platform->getElevation() > 4.0 * foot ? 2 : 0;
        };
        const int found = snapTo(floor);
        if (found == 1) {
            return;
        }
        if (found == 2 && snapTo(floor->getFloorAbove()) == 1) {
            return;
        }
    }
    if (layer != mainLayer) {
        fitBottomToRoofAlongWall(wall, segment, layerSide);
        return;
    }
    if (!flat || segment.getSourceType() != WallHeightSegment::kSourceRoof) {
        return;
    }
    // A roof's flat top or bottom settles onto the roof plane at the lower
    // of the main layer's two faces.
    const Vector2 normal = wall.getRightNormal();
    const auto onFace = [&](int16_t side) {
        const double offset = wall.getLayerLineOffset(side, 0, 1);
        return Location2(at.x + normal.dx * offset, at.y + normal.dy * offset);
    };
    double height = 0.0;
    Roof* roof = nullptr;
    if (segment.getKind() == WallHeightSegment::kTop) {
        roof = findRoofPlaneAbove(*document, at, height, -10000.0, true);
    } else if (segment.getKind() == WallHeightSegment::kBase && wall.hasRoofBottom()) {
        roof = Document::findRoofPlaneNear(document, at, nullptr, Document::kRoofPlanes, height, nullptr, -10000.0);
    }
    const Line* baseline = roof != nullptr ? roof->getFirstLine() : nullptr;
    if (baseline == nullptr) {
        return;
    }
    // The wall must run along the roof's first line. Across the slope the roof height changes
    // along the wall, and one flat height could not follow it.
    if (!wallRunsAlong(wall, *baseline, 0.02)) {
        return;
    }
    const double surface =
        std::min(roof->getSurfaceHeightAt(onFace(0), 2, -1), roof->getSurfaceHeightAt(onFace(1), 2, -1));
    // A surface a foot or more away is taken to be unrelated to this segment. With the faces at
    // 100 and 98 inches and the top at 103, the lower face is 5 away and the top goes to 98; a top
    // at 112 would stay.
    if (std::fabs(surface - segment.getHeight(0)) < foot) {
        setTo(surface);
    }
}

// A line whose ends coincide has no direction and answers false. Otherwise its unit direction goes
// to the wall's own parallel test with the given tolerance.
bool wallRunsAlong(const Wall& wall, const Line& line, double tolerance)
{
    const Location2 a = line.getEndPoint(STARTV);
    const Location2 b = line.getEndPoint(ENDV);
    const double run = std::hypot(b.x - a.x, b.y - a.y);
    return run > 0.0 && wall.isParallelTo(Vector2((b.x - a.x) / run, (b.y - a.y) / run), tolerance);
}

// The platform's further loops are treated as holes, so a point inside the outline but also inside
// one of them is not held.
bool platformHoldsPoint(const platForm& platform, const Location2& point)
{
    if (!platform.isInside(point)) {
        return false;
    }
    for (const polyLineS* hole = platform.getNextLoop(); hole != nullptr; hole = hole->getNextLoop()) {
        if (hole->isInside(point)) {
            return false;
        }
    }
    return true;
}

// Gives the edge's normal that points to the platform's inner side, found by testing a point a
// tenth of an inch off on both sides. Left is returned when it alone is inside; if both or neither
// are, the right normal is the answer. An edge whose ends coincide gives a zero vector.
Vector2 normalIntoPlatform(const platForm& platform, const Line& edge, const Location2& point)
{
    const Location2 a = edge.getEndPoint(0);
    const Location2 b = edge.getEndPoint(1);
    const double length = std::hypot(b.x - a.x, b.y - a.y);
    if (!(length > 0.0)) {
        return Vector2(0.0, 0.0);
    }
    // Across an arc edge its normal turns with it: the radius at the point.
    const Vector2 right = edge.isArc() ? edge.getRightNormal(point)
                                       : Vector2((b.y - a.y) / length, -(b.x - a.x) / length);
    const double step = 0.1 * gRoundUnitsPerInch;
    const bool onRight = platformHoldsPoint(platform, Location2(point.x + right.dx * step, point.y + right.dy * step));
    const bool onLeft = platformHoldsPoint(platform, Location2(point.x - right.dx * step, point.y - right.dy * step));
    return onLeft && !onRight ? Vector2(-right.dx, -right.dy) : right;
}

// Finds the nearest straight wall parallel to this one on the given side, within the distance and
// directly opposite the position. Side 1 means to the right, any other value to the left. Null
// comes back for a curved wall or when nothing fits.
Wall* findParallelWall(const Wall& wall, int16_t side, double distance, double position)
{
    plan* floor = wall.getFloor();
    if (floor == nullptr || wall.isCurved()) {
        return nullptr;
    }
    const Location2 at = wall.getPointAlong(position);
    const Vector2 right = wall.getRightNormal();
    Wall* best = nullptr;
    double bestOffset = 0.0;
    SparsePtrArray<Wall*>& list = floor->getWalls();
    for (int32_t i = 0; i < list.size(); ++i) {
        Wall* other = list.getAt(i);
        if (other == nullptr || other == &wall || other->isCurved() || !(other->getLength() > 0.0) ||
            !other->isParallelToWall(wall, 0.0001)) {
            continue;
        }
        // Where the other wall's line crosses this wall's normal at the
        // position: parallel lines, so the signed distance gives it.
        const double offset = -other->getSignedDistance(at) *
                              (other->getRightNormal().dx * right.dx + other->getRightNormal().dy * right.dy);
        // A wall on the same line has offset 0 and is refused for both sides.
        if ((side == 1 ? !(offset > 0.0) : !(offset < 0.0)) || std::fabs(offset) > distance) {
            continue;
        }
        const Location2 foot(at.x + right.dx * offset, at.y + right.dy * offset);
        const double along = other->getDistanceAlong(foot);
        // The foot of the normal must fall within the other wall's length. A parallel wall farther
        // down the line does not stand opposite this position.
        if (along < 0.0 || along > other->getLength()) {
            continue;
        }
        if (best == nullptr || std::fabs(offset) < std::fabs(bestOffset)) {
            best = other;
            bestOffset = offset;
        }
    }
    return best;
}

// Lifts the bottom of a wall that has no room links up to the platform found at its middle. The
// wall must have exactly one bottom; with several, a single level could not stand for them all. A
// bottom already higher is not moved down.
void raiseBottomToPlatform(Wall& wall)
{
    plan* floor = wall.getFloor();
    std::vector<WallHeightSegment>& segments = wall.getHeightSegments();
    if (floor == nullptr || wall.hasRoomLinks() ||
        std::count_if(segments.begin(), segments.end(),
                      [](const WallHeightSegment& s) { return s.getKind() == WallHeightSegment::kBase; }) != 1) {
        return;
    }
    const platForm* under = findPlatformAt(floor, wall.getPointAlong(wall.getLength() / 2.0), 2, false, false);
    for (WallHeightSegment& s : segments) {
        if (s.getKind() == WallHeightSegment::kBase && under != nullptr && under->getElevation() > s.getHeight(0)) {
            s.setHeight(0, under->getElevation());
            s.setHeight(1, under->getElevation());
        }
    }
}

// Moves flat segments that lie at one face of the platform to its other face. With the top at 0
// and the underside at -12, toUnderside takes a segment at 0 to -12. Given a shift of 1, a segment
// at -1 moves as well, since -1 + 1 matches the top.
void snapFlatSegmentsToPlatform(bool toUnderside, double shift, const platForm& platform,
                                std::vector<WallHeightSegment>& segments)
{
    const double inch = gRoundUnitsPerInch;
    const double top = platform.getElevation();
    const double under = platform.getUnderside();
    const double target = toUnderside ? under : top;
    const double match = toUnderside ? top : under;
    for (WallHeightSegment& s : segments) {
        // Pony splits are left out, and so are segments whose ends differ by an inch or more,
        // because both ends are set to one level here.
        if (s.getKind() == WallHeightSegment::kPonySplit || !(std::fabs(s.getHeight(0) - s.getHeight(1)) < inch)) {
            continue;
        }
        const double start = s.getHeight(0);
        if (std::fabs(start - match) < 0.1 * inch || std::fabs(start + shift - match) < 0.1 * inch) {
            s.setHeight(0, target);
            s.setHeight(1, target);
        }
    }
}


// Deals with a short low bottom at a wall's end where a platform edge meets it: its neighbour
// takes over the stretch, or it is raised to the platform's top. At most one segment changes per
// call, and empty segments are removed on every way out.
void fitEndSegmentToPlatform(Wall& wall, int16_t end, double thickness, const Line& edge, const platForm& platform)
{
    const double inch = gRoundUnitsPerInch;
    std::vector<WallHeightSegment>& segments = wall.getHeightSegments();
    // Only a floor's top moves a wall's bottom; a ceiling's underside would
    // be a top level and is left to the other steps.
    if (platform.getPlatKind() != platForm::kFloor) {
        wall.removeEmptyHeightSegments();
        return;
    }
    const double level = platform.getElevation();
    const int32_t kind = WallHeightSegment::kBase;
    // Where the edge's line crosses the wall's line, and the place a wall
    // thickness on along the edge.
    const Location2 a = edge.getEndPoint(0);
    const Location2 b = edge.getEndPoint(1);
    const double edgeLength = std::hypot(b.x - a.x, b.y - a.y);
    const double length = wall.getLength();
    const Location2 w0 = wall.getPointAlong(0.0);
    const Location2 w1 = wall.getPointAlong(length);
    // An edge of no length makes these quotients unusable, but the test below rejects that case
    // before they are used.
    const double ux = (b.x - a.x) / edgeLength, uy = (b.y - a.y) / edgeLength;
    const double vx = w1.x - w0.x, vy = w1.y - w0.y;
    // The cross product of the two directions. Near zero the edge and the wall are parallel and
    // have no single crossing; for an arc edge this does not matter, since the circle is used
    // instead.
    const double denominator = ux * vy - uy * vx;
    const auto* arc = dynamic_cast<const cirArc*>(&edge);
    if (!(edgeLength > 0.0) || !(length > 0.0) || wall.isCurved() ||
        (arc == nullptr && std::fabs(denominator) < 1e-12)) {
        wall.removeEmptyHeightSegments();
        return;
    }
    Location2 crossing;
    if (arc != nullptr) {
        // An arc edge's circle crosses the wall's line up to twice: the
        // crossing nearest the wall's end is the one at that end.
        const Location2& c = arc->getCenter();
        const double radius = arc->getRadius();
        const double fx = w0.x - c.x, fy = w0.y - c.y;
        const double vv = vx * vx + vy * vy;
        // Putting w0 + r v into the circle's equation gives vv r^2 + 2 half r + rest = 0, so the
        // roots are (-half ± root) / vv. A negative discriminant means the wall's line misses the
        // circle.
        const double half = fx * vx + fy * vy;
        const double rest = fx * fx + fy * fy - radius * radius;
        const double discriminant = half * half - vv * rest;
        if (!(discriminant >= 0.0)) {
            wall.removeEmptyHeightSegments();
            return;
        }
        const double root = std::sqrt(discriminant);
        const double r0 = (-half - root) / vv;
        const double r1 = (-half + root) / vv;
        // The value r is 0 at the wall's start and 1 at its end. With roots -2 and 0.1 and end 0,
        // the second is nearer and is taken.
        const double atEnd = end == 0 ? 0.0 : 1.0;
        const double r = std::fabs(r0 - atEnd) <= std::fabs(r1 - atEnd) ? r0 : r1;
        crossing = Location2(w0.x + r * vx, w0.y + r * vy);
    } else {
        // a + s u = w0 + r v
        const double r = (ux * (a.y - w0.y) - uy * (a.x - w0.x)) / denominator;
        crossing = Location2(w0.x + r * vx, w0.y + r * vy);
    }
    const double q1 = wall.getDistanceAlong(crossing);
    // The stretch of the wall the edge's wall covers: a core thickness on
    // from the edge into the platform. (Along the edge itself would leave a
    // wall joined square to it no stretch at all.)
    const Vector2 into = normalIntoPlatform(platform, edge, crossing);
    const double q2 = wall.getDistanceAlong(Location2(crossing.x + into.dx * thickness, crossing.y + into.dy * thickness));
    const double low = std::min(q1, q2);
    const double high = std::max(q1, q2);
    for (size_t i = 0; i < segments.size(); ++i) {
        WallHeightSegment& s = segments[i];
        const bool sloped = std::fabs(s.getHeight(1) - s.getHeight(0)) >= inch;
        // Takes bottoms, and sloped segments of other kinds, that start more than an inch below
        // the platform's top.
        if ((s.getKind() != kind && !sloped) || !(s.getHeight(0) < level - inch)) {
            continue;
        }
        const double from = std::max(0.0, s.getPosition(0));
        const double to = std::min(length, s.getPosition(1));
        const double middle = (from + to) / 2.0;
        // The piece must be shorter than the thickness plus an inch, and its middle must lie in
        // the covered stretch. With a thickness of 4 inches and the stretch from 0 to 4, a bottom
        // from 0 to 4.5 has its middle at 2.25 and qualifies.
        if (!(to - from < thickness + inch) || !(middle > low && middle < high)) {
            continue;
        }
        WallHeightSegment* neighbour = nullptr;
        if (end == 0) {
            // Searches away from the wall's end for the next segment of the same kind and layers.
            // This relies on the list running from the wall's start to its end.
            for (size_t j = i + 1; j < segments.size() && neighbour == nullptr; ++j) {
                if (segments[j].getKind() == s.getKind() && segments[j].getFirstLayer() == s.getFirstLayer() &&
                    segments[j].getLastLayer() == s.getLastLayer()) {
                    neighbour = &segments[j];
                }
            }
        } else {
            for (size_t j = i; j-- > 0 && neighbour == nullptr;) {
                if (segments[j].getKind() == s.getKind() && segments[j].getFirstLayer() == s.getFirstLayer() &&
                    segments[j].getLastLayer() == s.getLastLayer()) {
                    neighbour = &segments[j];
                }
            }
        }
        // The neighbour is preferred because it already has the right level for the rest of the
        // wall. Without one the piece itself is raised, so the end is not left without a bottom.
        if (neighbour != nullptr) {
            if (end == 0) {
                neighbour->setPosition(0, s.getPosition(0));
            } else {
                neighbour->setPosition(1, s.getPosition(1));
            }
            s.setKind(WallHeightSegment::kEmpty);
        } else {
            s.setHeight(0, level);
            s.setHeight(1, level);
        }
        break;
    }
    wall.removeEmptyHeightSegments();
}

// Runs the end fitting on the walls joined at both ends of this wall, using this wall's main layer
// thickness as the covered stretch. The wall itself is skipped, as are walls that pass through the
// vertex without ending there.
void fitJoinedWallEndsToPlatform(Wall& wall, const Line& edge, const platForm& platform)
{
    const double core = wall.getMainLayerThickness(1);
    for (int16_t end = 0; end < 2; ++end) {
        WallVertex* vertex = wall.getEndVertex(end);
        if (vertex == nullptr) {
            continue;
        }
        const std::vector<Wall*> joined = vertex->getWalls();
        for (Wall* other : joined) {
            const int16_t otherEnd = other != nullptr && other != &wall ? other->getVertexEnd(vertex) : -1;
            if (otherEnd >= 0) {
                fitEndSegmentToPlatform(*other, otherEnd, core, edge, platform);
            }
        }
    }
}

// Tells whether a part of the wall has at least an inch of height somewhere. Part 1 runs from the
// pony split to the top, part 2 from the bottom to the split, and any other value from bottom to
// top.
bool partHasHeight(const Wall& wall, int part)
{
    const double tolerance = gRoundUnitsPerInch;
    const int32_t bottomKind = part == 1 ? WallHeightSegment::kPonySplit : WallHeightSegment::kBase;
    const int32_t topKind = part == 2 ? WallHeightSegment::kPonySplit : WallHeightSegment::kTop;
    bool found = false;
    for (const WallHeightSegment& s : wall.getHeightSegments()) {
        const bool bottom = s.getKind() == bottomKind;
        if (!bottom && s.getKind() != topKind) {
            continue;
        }
        // A bottom that slopes by more than an inch is taken as proof of height without looking at
        // the top.
        if (bottom && std::fabs(s.getHeight(1) - s.getHeight(0)) > tolerance) {
            return true;
        }
        const int32_t side = s.getFirstLayer() > 0 ? 1 : 0;
        // Each segment is compared with the opposite bound at its middle and near both ends, so a
        // part that narrows to nothing at one place still counts if it is open at another.
        for (const double fraction : {0.5, 0.1, 0.9}) {
            const double along = s.getPosition(0) + fraction * (s.getPosition(1) - s.getPosition(0));
            bool failed = false;
            const double other =
                wall.getHeightAt(wall.getPointAlong(along), bottom ? topKind : bottomKind, side, failed);
            found = found || !failed;
            if (bottom ? other >= s.getHeight(0) + tolerance : s.heightAt(along) >= other + tolerance) {
                return true;
            }
        }
    }
    // With nothing to compare, because there are no such segments or every lookup failed, the part
    // is taken to have height. A false answer needs at least one successful lookup.
    return !found;
}
