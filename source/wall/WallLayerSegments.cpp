// The segments that draw a wall part's layer lines in plan: each line runs
// from its junction point at the start to that at the end, broken where
// another wall ends against its side and where openings cut the wall, and
// the wall's ends are closed by end lines.
#include <algorithm>
#include <cmath>

#include "error/MessageKind.h"
#include "error/MessagingSystem.h"
#include "foundation/Units.h"
#include "model/managedObject.h"
#include "openings/opening.h"
#include "wall/Wall.h"
#include "wall/WallJunction.h"
#include "wall/WallSegmentOpenings.h"

namespace {

// The id kept for an object a segment stops against (none for objects
// without an identity).
simpleID segmentObjectId(const lobject* object)
{
    // dynamic_cast of a null pointer gives null, so a segment end with no wall and an object that
    // is not a ManagedObject both come out as simpleID::none().
    const auto* managed = dynamic_cast<const ManagedObject*>(object);
    return managed != nullptr ? managed->getID() : simpleID::none();
}

// The wall whose overlap with another was reported last, so that a pair is
// reported once. It is only compared, never followed, and a wall forgets it
// as it goes (forgetOverlapReported), so a later wall, of this plan or of the
// next one opened, is never taken for it.
const Wall*& lastOverlapReported()
{
    // The pointer is handed out by reference, so callers both read and overwrite the one
    // remembered wall through this function. It is shared by the whole program, not kept per plan.
    static const Wall* remembered = nullptr;
    return remembered;
}

// Openings that never cut the lines: piers, hatch-only openings, platform
// openings.
bool openingCutsLines(const lobject& placed)
{
    const int16_t type = placed.which();
    return type != 14 && type != 28 && type != 54;
}

} // namespace

void forgetOverlapReported(const Wall* wall)
{
    if (lastOverlapReported() == wall) {
        lastOverlapReported() = nullptr;
    }
}

// The order of the tests decides. A railing meeting a wall with a nonzero option 12 gives true
// even if one of them is an attic wall; after that an attic wall gives false. What remains is true
// only when exactly one wall is apart: a furred wall against one without a room definition gives
// false, because both are apart. Swapping a and b does not change the answer.
bool wallsNotExpectedToJoin(const Wall& a, const Wall& b)
{
    if ((a.isRailing() && b.getWallOption12() != 0) || (b.isRailing() && a.getWallOption12() != 0)) {
        return true;
    }
    if (a.isAtticWall() || b.isAtticWall()) {
        return false;
    }
    const bool aApart = a.hasNoRoomDefinition() || a.isFurred();
    const bool bApart = b.hasNoRoomDefinition() || b.isFurred();
    return aApart != bApart;
}

// Builds the lines of one part on demand and returns at once while they are still valid. Kind 2
// falls back to the main part when the lower part has no wall type.
void Wall::generateLayerLines(int kind)
{
    WallPart& part = kind == 3 ? mFootingPart : (kind == 2 && mLowerPart.getWallTypeIndex() != 0 ? mLowerPart : mMainPart);
    if (part.areLinesValid()) {
        return;
    }
    // After the fallback from kind 2 the builder must get the main part's own code, not 2, because
    // it looks up lines and offsets by this number.
    const int partKind = kind == 3 ? 3 : (&part == &mLowerPart ? 2 : part.getPartCode());
    WallLineListBuilder(*this, part, partKind).build();
}

// Only the flags are cleared. The old records stay in the lists until the next build resets them,
// so callers should go through generateLayerLines before reading.
void Wall::invalidateLayerLines()
{
    mMainPart.setLinesValid(false);
    mLowerPart.setLinesValid(false);
    mFootingPart.setLinesValid(false);
}

// Both ends are settled first, then the wall is walked from start to end, each gap closing the
// running segment of a line and opening the next. Without a plan it returns with the lines still
// not valid, so a later request tries again.
void WallLineListBuilder::build()
{
    if (mWall.getPlan() == nullptr) {
        return;
    }
    if (mKind == 3) {
        mPart.setCentreOffset(mWall.getFootingCenterOffset());
    }
    mPart.resetLineLists();
    // Without a wall type the part still has its two surface lines.
    if (mPart.getLineLists().size() < size_t(lineCount())) {
        mPart.getLineLists().resize(size_t(lineCount()));
    }
    std::array<Location2, MAXWALLLINE> startPoints{};
    std::array<Location2, MAXWALLLINE> endPoints{};
    std::array<Wall*, 2> endWalls{};
    // The walls at the start go straight into mStartWalls, which then moves along with the walk.
    // Those at the far end wait in endWalls until the closing segments are added.
    buildEnd(0, mStartWalls, startPoints);
    buildEnd(1, endWalls, endPoints);
    // From here mRunning holds, for each line, the point where its next segment begins.
    mRunning = startPoints;
    mStartOpenings = {nullptr, nullptr};

    size_t cursor = 0;
    const auto& vertices = mWall.getVertices();
    // Only the vertices between the two ends are visited, since buildEnd has handled the ends.
    // With four vertices these are 1 and 2. Writing v + 1 < size keeps an empty list from wrapping
    // round, as size - 1 would.
    for (size_t v = 1; v + 1 < vertices.size(); ++v) {
        const WallVertex* vertex = vertices[v].get();
        // Openings before the vertex are cut before its walls, so that segments are appended in
        // order along the wall. The cursor carries over, so no opening is taken twice.
        cutOpenings(cursor, vertex);
        for (Wall* attached : vertex->getWalls()) {
            if (attached == &mWall) {
                continue;
            }
            JunctionPoints junction;
            computeJunction(*attached, vertex, &mWall, junction, true, mKind, 4);
            if (junction.side == 4) {
                if (!wallsNotExpectedToJoin(mWall, *attached)) {
                    Wall* shorter = mWall.getLength() > attached->getLength() ? attached : &mWall;
                    const Wall*& remembered = lastOverlapReported();
                    // The same pair can turn up when the other wall's lines are built, so the
                    // remembered wall is compared with both.
                    const bool known = remembered != nullptr && (remembered == &mWall || remembered == attached);
                    if (!known) {
                        getMessagingSystem().report(kGenerateLineListSource, __LINE__, kWarning, kWallOnWallLineMessage,
                                                    &shorter->getReferenceLine());
                        remembered = &mWall;
                    }
                }
                continue;
            }
            if (junction.side != 0 && junction.side != 1) {
                continue;
            }
            const int16_t side = junction.side;
            for (int32_t k = 0; k < MAXWALLLEVEL; ++k) {
                if (junction.levelUsed[size_t(k)] == 0) {
                    continue;
                }
                const int32_t line = mWall.getLineAtLevel(side, k, mKind);
                if (line < 0) {
                    continue;
                }
                if (line >= MAXWALLLINE) {
                    getMessagingSystem().report(kGenerateLineListSource, __LINE__, kError, kGapLineOutOfRange);
                    continue;
                }
                // The gap is taken level by level, because the attached wall may interrupt the
                // layer lines at different places, and each line keeps its own running point.
                const Location2& gapStart = junction.gapStarts[size_t(k)];
                const Location2& gapEnd = junction.gapEnds[size_t(k)];
                if (addSegment(side, line, mRunning[size_t(line)], mStartWalls[size_t(side)],
                               mStartOpenings[size_t(side)], gapStart, attached)) {
                    mRunning[size_t(line)] = gapEnd;
                } else {
                    auto& list = mPart.getLineLists()[size_t(line)];
                    if (!list.empty()) {
                        WallLineRecord& last = list.back();
                        if (mWall.getDistanceFromStart(last.points[size_t(side)]) <
                            mWall.getDistanceFromStart(gapStart)) {
                            last.points[size_t(side)] = gapStart;
                        }
                    }
                    // The running point may only move forward here. With a gap from 10 to 15
                    // already made and another from 12 to 14, the line goes on from 15, not from
                    // 14.
                    if (mWall.getDistanceFromStart(gapEnd) > mWall.getDistanceFromStart(mRunning[size_t(line)])) {
                        mRunning[size_t(line)] = gapEnd;
                    }
                }
            }
            // Only the side the wall ends against changes its start objects; the other side's
            // lines run past this wall and keep theirs.
            mStartOpenings[size_t(side)] = nullptr;
            mStartWalls[size_t(side)] = attached;
        }
    }
    // Cuts the openings between the last inner vertex and the wall's end, or all those before the
    // end when there is no inner vertex.
    if (!vertices.empty()) {
        cutOpenings(cursor, vertices.back().get());
    }
    for (int32_t level = 0; level < MAXWALLLINE; ++level) {
        for (int16_t s = 0; s < 2; ++s) {
            const int32_t line = mWall.getLineAtLevel(s, level, mKind);
            if (line >= 0 && line < MAXWALLLINE) {
                // Closes each line with the piece from its last gap to the end. Where a wall's gap
                // already reaches the end point, addSegment refuses it and nothing is added.
                addSegment(s, line, mRunning[size_t(line)], mStartWalls[size_t(s)], mStartOpenings[size_t(s)],
                           endPoints[size_t(line)], endWalls[size_t(s)]);
            }
        }
    }
    mPart.markLastLines();
    if (mKind == 3) {
        mWall.adjustFootingLines();
    }
    mPart.setLinesValid(true);
}

// The two sides are stored in opposite directions: on side 1 the earlier point is in slot 0, on
// side 0 in slot 1. A side 0 segment from 10 to 40 has points[0] at 40 and points[1] at 10, with
// the opening at 40 in objects[2] and the one at 10 in objects[3]. Code that reads the records
// must keep to this.
bool WallLineListBuilder::addSegment(int16_t side, int32_t line, const Location2& from, Wall* fromWall,
                                     lobject* fromOpening, const Location2& to, Wall* toWall, lobject* toOpening)
{
    if (line < 0 || line >= MAXWALLLINE) {
        return false;
    }
    // A piece without length is refused, which tells build() that the gap overlaps an earlier one.
    // The test is waived for a piece that starts at an opening.
    if (!(mWall.getDistanceFromStart(to) > mWall.getDistanceFromStart(from)) && fromOpening == nullptr) {
        return false;
    }
    const size_t later = side == 1 ? 1 : 0;
    const size_t earlier = 1 - later;
    WallLineRecord segment;
    segment.lineIndex = line;
    segment.points[earlier] = from;
    segment.points[later] = to;
    segment.objects[earlier] = segmentObjectId(fromWall);
    segment.objects[later] = segmentObjectId(toWall);
    segment.objects[2 + earlier] = segmentOpeningId(mWall, fromOpening);
    segment.objects[2 + later] = segmentOpeningId(mWall, toOpening);
    auto& lists = mPart.getLineLists();
    if (size_t(line) < lists.size()) {
        lists[size_t(line)].push_back(segment);
    }
    return true;
}

void WallLineListBuilder::buildEnd(int16_t end, std::array<Wall*, 2>& endWalls,
                                   std::array<Location2, MAXWALLLINE>& points)
{
    std::array<Location2, MAXWALLLINE> working = points;
    // The walls returned get their railing flag set again near the bottom, after the junctions and
    // end lines are done. A return added in between would skip that.
    const std::vector<Wall*> lowered = markRailingEnds(end);
    endWalls = {nullptr, nullptr};
    // Lines start square at the end until a junction decides otherwise.
    buildFreeEnd(end, working);
    findEndPoints(end, working, endWalls);
    const bool wallEnds = showWallEnds();
    if (endWalls[0] != nullptr) {
        if (wallEnds) {
            addEndCap(working, end, true);
        } else {
            addStepLines(end, false);
        }
    } else if (mWall.getOwner() != nullptr) {
        if (wallEnds) {
            addEndCap(working, end, true);
        }
    } else {
        addEndCap(working, end, false);
        // A part whose core is its whole thickness has one end line, not the
        // same line twice (drawn twice, a raster-mode line would vanish).
        if (mainLine() != 0 || mainLine() + 1 != lineCount() - 1) {
            addEndCap(working, end, true);
        }
    }
    for (Wall* railing : lowered) {
        railing->setRailing(true);
    }
    points = working;
}

void WallLineListBuilder::addEndCap(const std::array<Location2, MAXWALLLINE>& points, int16_t end, bool core)
{
    const int32_t n = lineCount();
    const int32_t from = core ? mainLine() : 0;
    const int32_t to = core ? mainLine() + 1 : n - 1;
    if (from < 0 || to >= n || to >= int32_t(points.size()) || from == to) {
        return;
    }
    WallLineRecord cap;
    cap.lineIndex = from;
    cap.points[0] = points[size_t(from)];
    cap.points[1] = points[size_t(to)];
    // The caps of the two ends run across the wall in opposite directions.
    if (end == 1) {
        std::swap(cap.points[0], cap.points[1]);
    }
    mPart.getJoinLists()[size_t(end == 1 ? 1 : 0)].push_back(cap);
}

void WallLineListBuilder::addStepLines(int16_t end, bool core)
{
    const Location2 endPoint = mWall.getEndPoint(end);
    const WallVertex* vertex = mWall.getEndVertex(end);
    const int16_t myEnd = end == 1 ? 1 : 0;
    for (int16_t i = 0; i < 2; ++i) {
        int16_t otherEnd = 4;
        Wall* other = mWall.getNeighbourOnSide(end, i, otherEnd);
        // Only a neighbour that continues the wall (nearly in line) can
        // leave a step between the faces; at a corner the faces meet.
        const bool turns =
            other != nullptr && std::abs(mWall.getEndTangent(end).dx * other->getEndTangent(otherEnd).dy -
                                         mWall.getEndTangent(end).dy * other->getEndTangent(otherEnd).dx) > 0.3;
        if (other == nullptr || otherEnd >= 2 || vertex == nullptr || turns) {
            continue;
        }
        if (mWall.isCurved() && other->isCurved() && curvedJoinNeedsRadialEnd(mWall, end, i, *other, mKind, core)) {
            continue;
        }
        const int32_t level = core ? 0 : WallPart::kOutermost;
        const Vector2 n = mWall.getRightNormalAt(endPoint);
        const double myOffset = mWall.getPart(mKind).getOffsetFromType(i, level);
        const Location2 p(endPoint.x + n.dx * myOffset, endPoint.y + n.dy * myOffset);
        // Two walls that meet with the same end run in opposite directions, so side 0 of one
        // continues as side 1 of the other. Where an end meets a start, the sides keep their
        // numbers.
        const int16_t otherSide = otherEnd == myEnd ? int16_t(1 - i) : i;
        const Location2 q0 = other->getEndPoint(otherEnd);
        const Vector2 on = other->getRightNormalAt(q0);
        const double otherOffset = other->getPart(mKind).getOffsetFromType(otherSide, level);
        const Location2 q(q0.x + on.dx * otherOffset, q0.y + on.dy * otherOffset);
        const double sign = i == 0 ? -1.0 : 1.0;
        // The sign makes outward positive on both sides, so a step is drawn only where this wall's
        // face stands out beyond the neighbour's. On side 1, faces at 5 and 3 give 2 and a line;
        // seen from the neighbour the result is -2 and none, so the step is not drawn twice.
        if ((mWall.getSignedDistance(p) - mWall.getSignedDistance(q)) * sign > 0.02 * gRoundUnitsPerInch) {
            WallLineRecord step;
            step.lineIndex = core ? mainLine() : 0;
            const size_t pSlot = end == i ? 0 : 1;
            step.points[pSlot] = p;
            step.points[1 - pSlot] = q;
            mPart.getJoinLists()[size_t(myEnd)].push_back(step);
        }
    }
}

// Cuts the lines at the openings centred before the vertex, starting where the last call stopped.
// It relies on the opening list being in order along the wall, since it stops at the first opening
// at or past the vertex. An opening is assigned by its centre and cut at full width, even if it
// reaches past the vertex.
void WallLineListBuilder::cutOpenings(size_t& cursor, const WallVertex* vertex)
{
    if (vertex == nullptr) {
        return;
    }
    const double limit = mWall.getDistanceFromStart(vertex->getLocation());
    const auto& placed = mWall.getOpeningList();
    std::vector<const opening*> collected;
    while (cursor < placed.size()) {
        const auto* candidate = dynamic_cast<const opening*>(placed[cursor]);
        if (candidate != nullptr && !(candidate->getPositionAlong() < limit)) {
            break;
        }
        ++cursor;
        if (candidate != nullptr && openingCutsLines(*candidate)) {
            collected.push_back(candidate);
        }
    }
    const int32_t n = lineCount();
    double previousEnd = -1e300;
    for (size_t g = 0; g < collected.size();) {
        const opening* first = collected[g];
        double start = first->getPositionAlong() - first->getWidth() / 2.0;
        double end = first->getPositionAlong() + first->getWidth() / 2.0;
        size_t next = g + 1;
        // Openings that touch or overlap make one gap: 10 to 14 and 14 to 18 become 10 to 18, with
        // no empty segment between them.
        while (next < collected.size() &&
               collected[next]->getPositionAlong() - collected[next]->getWidth() / 2.0 <= end) {
            const opening* joined = collected[next];
            start = std::min(start, joined->getPositionAlong() - joined->getWidth() / 2.0);
            end = std::max(end, joined->getPositionAlong() + joined->getWidth() / 2.0);
            ++next;
        }
        // A wide opening joined later can pull the group's start back over the previous gap. With
        // openings 6 to 10, 12 to 14 and 8 to 32, the second group starts at 12 but is widened to
        // 8, behind the previous end at 10, so no segment is laid between the gaps.
        const bool previousReaches = !(previousEnd < start);
        auto* firstObject = const_cast<opening*>(first);
        for (int32_t j = 0; j < n && j < MAXWALLLINE; ++j) {
            const int16_t side = mWall.getLineSide(j, mKind);
            if (side != 0 && side != 1) {
                break;
            }
            const double offset = mWall.getLayerBoundaryOffset(j, mKind);
            const Location2 gapStart = mWall.getOpeningLinePoint(mWall.getPointAlong(start), offset, 0.0, 0, 0.0);
            const Location2 gapEnd = mWall.getOpeningLinePoint(mWall.getPointAlong(end), offset, 0.0, 0, 0.0);
            if (!previousReaches) {
                addSegment(side, j, mRunning[size_t(j)], mStartWalls[size_t(side)], mStartOpenings[size_t(side)],
                           gapStart, nullptr, firstObject);
            }
            mRunning[size_t(j)] = gapEnd;
        }
        previousEnd = end;
        // An opening cuts through both sides, so the next segments on either side start at it and
        // no longer at a wall. The first opening of a joined group stands for the whole group.
        mStartWalls = {nullptr, nullptr};
        mStartOpenings = {firstObject, firstObject};
        g = next;
    }
}
