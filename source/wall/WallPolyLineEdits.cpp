// Editing a wall through the elevation outline of one of its parts.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <string>
#include <vector>

#include "cad/Line.h"
#include "document/WallType.h"
#include "document/plan.h"
#include "error/MessageKind.h"
#include "error/MessagingSystem.h"
#include "foundation/Units.h"
#include "wall/Wall.h"
#include "wall/WallEditLine.h"
#include "wall/WallHeightSegment.h"
#include "wall/WallLayerOutline.h"
#include "wall/WallLayerPiece.h"
#include "wall/WallPart.h"
#include "wall/WallPolyLine.h"
#include "wall/wPolyEdge.h"

namespace {

// The stacked-wall warnings: the top or the bottom of the wall changed.
constexpr int kStackedTopChanged = 272003801;
constexpr int kStackedBottomChanged = 272003800;
// Edges along the wall shorter than this make no height segment; slopes
// below this are levelled.
constexpr double kShortestSegment = 0.1;
constexpr double kFlatSlope = 0.01;
// The top switch (automatic top heights off) and the bottom switch.
constexpr uint32_t kManualTopFlag = 0x100;
constexpr uint32_t kManualBottomFlag = 0x200;
// Height kinds that applyToWall compares a part's top and bottom kinds with, to decide which
// automatic switch an edit turns off. A part whose kinds are none of these still has its segments
// replaced, but no switch changes.
constexpr int32_t kTopKind = 1;
constexpr int32_t kBaseKind = 2;
constexpr int32_t kFootingBottomKind = 16;

// The warning is given once in a run.
int gStackedWallWarnings = 0;

// One unit of tolerance in model units.
double outlineUnitTolerance()
{
    return gRoundUnitsPerInch;
}

bool isStartEdge(const ElevationEdge& edge)
{
    return (edge.flags & wPolyEdge::kStartEnd) != 0;
}

bool isEndEdge(const ElevationEdge& edge)
{
    return (edge.flags & wPolyEdge::kEndEnd) != 0;
}

// The comparison is strict, so a level edge, or one of no length such as normalize inserts, points
// neither down nor up.
bool pointsDown(const ElevationEdge& edge)
{
    return edge.b.y < edge.a.y;
}

bool pointsUp(const ElevationEdge& edge)
{
    return edge.b.y > edge.a.y;
}

// A segment of the kind from x0 to x1 (ascending) at heights y0 and y1,
// levelled when it is nearly flat.
WallHeightSegment makeSegment(int32_t kind, double x0, double y0, double x1, double y1, int16_t lastLayer)
{
    // The division needs x1 to differ from x0; applyToWall skips edges shorter than
    // kShortestSegment before it calls this. A rise of 0.05 over a run of 10 is a slope of 0.005,
    // so both ends take the mean height.
    if (std::fabs((y1 - y0) / (x1 - x0)) < kFlatSlope) {
        const double mean = (y0 + y1) / 2.0;
        y0 = mean;
        y1 = mean;
    }
    WallHeightSegment segment(kind, y0, y1);
    segment.setPosition(0, x0);
    segment.setPosition(1, x1);
    segment.setLayers(0, lastLayer);
    return segment;
}

} // namespace

Wall* WallPolyLine::getWall() const
{
    // Null also when the referred object is something other than a wall, so callers need only this
    // one test.
    return dynamic_cast<Wall*>(getReferredObject());
}

void WallPolyLine::clearEditedFlags()
{
    mStartEdgeEdited = false;
    mEndEdgeEdited = false;
    mTopEdited = false;
    mBottomEdited = false;
}

std::unique_ptr<WallPolyLine> WallPolyLine::makeForPart(Wall& wall, int32_t partCode, int16_t side)
{
    WallPart& part = wall.getPart(partCode);
    // The pieces are brought up to date before they are counted, because the count picks the layer
    // below.
    part.syncLayerPieces();
    const int32_t count = int32_t(part.getLayerPieces().size());
    auto outline = std::make_unique<WallPolyLine>();
    outline->setReferredObject(&wall);
    // A wall without a lower part of its own type has no upper part either.
    outline->setPartCode(partCode == 1 && !wall.isPonyWall() ? 0 : partCode);
    // Without layer pieces the outline still carries its wall and part code but has no edges, and
    // normalize refuses such an outline.
    if (count == 0) {
        return outline;
    }
    // With three pieces, side 1 takes piece 2 and any other side takes piece 0.
    WallLayerPiece& piece = part.getLayerPiece(side == 1 ? count - 1 : 0);
    ElevationLoop loop;
    int chosenSide = 0;
    LayerOutlineBuilder(piece).buildOutline(loop, 0.0, wall.getLength(), chosenSide, false);
    setPolyLineFromLoop(*outline, loop);
    return outline;
}

namespace {

// The edge record of edge index; null for none or an empty slot.
const wPolyEdge* edgeRecordAt(const polyLine& outline, int32_t index)
{
    // The range is tested before the slot, so a caller may pass any index, including -1.
    if (index < 0 || index >= outline.numEdges() || outline.isEdgeSlotEmpty(index)) {
        return nullptr;
    }
    return dynamic_cast<const wPolyEdge*>(outline.getLine(index).getUtility());
}

} // namespace

void WallPolyLine::noteEdgeKinds(int32_t index)
{
    const wPolyEdge* record = edgeRecordAt(*this, index);
    if (record == nullptr) {
        return;
    }
    // The flags only accumulate here. Several edges moved in one edit add up until
    // clearEditedFlags resets them.
    mStartEdgeEdited = mStartEdgeEdited || record->hasFlag(wPolyEdge::kStartEnd);
    mEndEdgeEdited = mEndEdgeEdited || record->hasFlag(wPolyEdge::kEndEnd);
    mTopEdited = mTopEdited || record->hasFlag(wPolyEdge::kTopEdge);
    mBottomEdited = mBottomEdited || record->hasFlag(wPolyEdge::kBottomEdge);
}

// Counts a start edge as top and an end edge as bottom, and leaves the two end flags alone.
// applyToWall therefore takes its height path for such a change instead of moving an end of the
// wall.
void WallPolyLine::noteEdgeKind(int32_t index)
{
    const wPolyEdge* record = edgeRecordAt(*this, index);
    if (record == nullptr) {
        return;
    }
    mTopEdited = mTopEdited || record->hasFlag(wPolyEdge::kTopEdge) || record->hasFlag(wPolyEdge::kStartEnd);
    mBottomEdited = mBottomEdited || record->hasFlag(wPolyEdge::kBottomEdge) || record->hasFlag(wPolyEdge::kEndEnd);
}

bool WallPolyLine::normalize()
{
    if (numEdges() == 0 || isEdgeSlotEmpty(0)) {
        getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "cline != NULL");
        return false;
    }
    ElevationLoop loop = loopOfPolyLine(*this);
    // The sign of the area tells which way round the loop runs, and with it whether the far end of
    // the wall lies at the greatest or the least x.
    const bool positive = loopArea(loop) > 0.0;
    // A start edge of no length where the outline starts.
    if (!isStartEdge(loop.front())) {
        // Both ends sit on the old first point, so the loop stays closed and its shape does not
        // change.
        ElevationEdge start;
        start.a = loop.front().a;
        start.b = loop.front().a;
        start.flags = wPolyEdge::kStartEnd;
        loop.insert(loop.begin(), start);
    }
    // The edge that starts furthest along the wall (the last of equals).
    size_t extreme = 0;
    double extremeX = positive ? -32766.0 : 32766.0;
    bool hasEnd = false;
    for (size_t i = 0; i < loop.size(); ++i) {
        const double x = loop[i].a.x;
        if (positive ? x >= extremeX : x <= extremeX) {
            extremeX = x;
            extreme = i;
        }
        hasEnd = hasEnd || isEndEdge(loop[i]);
    }
    if (!hasEnd) {
        ElevationEdge end;
        end.a = loop[extreme].a;
        end.b = loop[extreme].a;
        end.flags = wPolyEdge::kEndEnd;
        // The end edge goes in before the edge that starts there, so that edge becomes the first
        // of the bottom. For a rectangle with edges starting at x 0, 0, 120 and 120 and no end
        // edge, the last one is chosen: the end edge lands at the lower far corner, after the
        // unmarked upright edge.
        loop.insert(loop.begin() + std::ptrdiff_t(extreme), end);
    }
    // No edge may run back along the wall: such an edge becomes vertical at
    // its start, and its neighbours follow.
    double sense = positive ? 1.0 : -1.0;
    // The walk begins after the start edge. Up to the end edge x must not run back toward the
    // start; the end edge flips the sense, and from there x must not run forward again.
    for (size_t i = 1; i < loop.size(); ++i) {
        ElevationEdge& edge = loop[i];
        if (isEndEdge(edge)) {
            sense = -sense;
            continue;
        }
        if (isStartEdge(edge)) {
            continue;
        }
        const double dx = edge.b.x - edge.a.x;
        // A top edge from x 50 to x 40 has dx -10 against sense 1, so it becomes upright at x 50.
        // The next edge then starts at x 50 and is tested with that new start.
        if (dx * sense < 0.0) {
            edge.b = Location2(edge.a.x, edge.b.y);
            // The index wraps, so when the last edge is straightened the first edge follows it and
            // the loop stays closed.
            loop[(i + 1) % loop.size()].a = edge.b;
        }
    }
    setPolyLineFromLoop(*this, loop);
    return true;
}

bool WallPolyLine::applyToWall()
{
    Wall* wall = getWall();
    if (wall == nullptr) {
        return true;
    }
    // Moved ends take precedence over heights: when either end flag is set, the wall's height
    // segments are left as they are, even if the top or bottom was touched too.
    if (mStartEdgeEdited || mEndEdgeEdited) {
        const ElevationLoop loop = loopOfPolyLine(*this);
        for (const ElevationEdge& edge : loop) {
            if ((mStartEdgeEdited && isStartEdge(edge)) || (mEndEdgeEdited && isEndEdge(edge))) {
                const int16_t end = mStartEdgeEdited ? 0 : 1;
                WallEditLine line = wall->getEditLine(false);
                if (wall->isCurved()) {
                    // The end goes round the wall's circle to the place
                    // abreast of the edge: the other end and the circle
                    // stay where they were.
                    line.moveEndRound(end, wall->getPointAlong(edge.a.x));
                    wall->takeEditEnds(line);
                } else {
                    // The edge's x counts along the wall, while the point is wanted along the edit
                    // line. With x 130 and a line whose along value is 10, the point lies 120 from
                    // the line's start.
                    const Location2 point =
                        line.getLine().getPvector().getPointAlong(edge.a.x - line.getAlong(), STARTV);
                    wall->setEditEnds(end, point);
                }
                wall->invalidatePartSolids();
                // One matching edge is enough; going on would apply a second move on top of the
                // first.
                break;
            }
        }
        return true;
    }
    const double length = wall->getLength();
    // Area over length is the outline's mean height: 240 over a length of 120 gives 2. An outline
    // flatter than one unit of tolerance is left unapplied and still answers true, so no message
    // follows. The length test comes first to keep the division valid.
    if (length <= 0.0 || std::fabs(getArea()) / length < outlineUnitTolerance() - 2.220446e-12 ||
        !(mTopEdited || mBottomEdited)) {
        return true;
    }
    if (!normalize()) {
        return false;
    }
    // The loop is read again because normalize may have added edges and moved points.
    const ElevationLoop loop = loopOfPolyLine(*this);
    if (loop.empty() || !isStartEdge(loop.front())) {
        return false;
    }
    WallPart& part = wall->getPart(mPartCode);
    const int32_t topKind = part.getHeightKinds(true);
    const int32_t bottomKind = part.getHeightKinds(false);
    // Lines bound layers, so four lines make three layers and the last has index 2. The clamp
    // keeps the index at 0 for a type with fewer than two lines.
    const int16_t lastLayer = int16_t(std::max(0, wall->getMainPart().getWallType().getLineCount() - 2));

    // The top: from the start edge to the end edge, along the wall.
    std::vector<WallHeightSegment> tops;
    size_t i = 1;
    double reached = 0.0;
    for (; i < loop.size() && !isEndEdge(loop[i]); ++i) {
        const ElevationEdge& edge = loop[i];
        // No segment begins before the previous one ended. With 60 reached, an edge from 50 to 90
        // yields a segment from 60 to 90.
        const double x0 = std::max(edge.a.x, reached);
        double x1 = edge.b.x;
        // A skipped edge does not advance the reached place, so the next edge is still measured
        // from the last segment made. Once less than kShortestSegment of the wall remains, the
        // other top edges are skipped as well.
        if (std::fabs(x1 - x0) < kShortestSegment || length - reached < kShortestSegment) {
            continue;
        }
        x1 = std::min(x1, length);
        tops.push_back(makeSegment(topKind, x0, edge.a.y, x1, edge.b.y, lastLayer));
        reached = x1;
    }
    std::vector<int32_t> replaced;
    bool topSwitchOff = false;
    bool bottomSwitchOff = false;
    bool footingSwitchOff = false;
    const bool startDown = pointsDown(loop.front());
    const bool endUp = i < loop.size() && pointsUp(loop[i]);
    // The new top replaces the old one in two cases: the top was edited and the start edge does
    // not fall, or the top was not edited and the start edge falls. In every other case, and
    // whenever the end edge rises, the wall keeps its old top segments.
    if (endUp || startDown == mTopEdited) {
        tops.clear();
    } else {
        replaced.push_back(topKind);
        if (topKind == kTopKind) {
            topSwitchOff = !startDown;
        } else if (topKind == kBaseKind) {
            bottomSwitchOff = true;
        }
    }

    // The bottom: from the end edge back to the start edge.
    std::vector<WallHeightSegment> bottoms;
    double bound = DBL_MAX;
    // The index first steps past the end edge. If the top walk found no end edge it is already at
    // the loop's size, and this loop does not run.
    for (++i; i < loop.size() && !isStartEdge(loop[i]); ++i) {
        const ElevationEdge& edge = loop[i];
        const double high = std::min(edge.a.x, bound);
        const double low = edge.b.x;
        if (std::fabs(high - low) < kShortestSegment) {
            continue;
        }
        // The bottom runs backwards, so the ends are swapped to give ascending positions. An edge
        // from (120, 0) to (0, 6) becomes a segment of height 6 at 0 and height 0 at 120.
        bottoms.push_back(makeSegment(bottomKind, low, edge.b.y, high, edge.a.y, lastLayer));
        bound = low;
    }
    if (mBottomEdited) {
        replaced.push_back(bottomKind);
        if (bottomKind == kBaseKind) {
            bottomSwitchOff = true;
        } else if (bottomKind == kFootingBottomKind) {
            footingSwitchOff = true;
        }
    } else {
        bottoms.clear();
    }

    std::vector<WallHeightSegment> segments = tops;
    segments.insert(segments.end(), bottoms.begin(), bottoms.end());
    for (const WallHeightSegment& kept : wall->getHeightSegments()) {
        // Segments of kinds that were not replaced are carried over, which keeps the heights of
        // the wall's other parts.
        if (std::find(replaced.begin(), replaced.end(), kept.getKind()) == replaced.end()) {
            segments.push_back(kept);
        }
    }
    // The sort is stable, so segments starting at the same place keep their order: new tops, new
    // bottoms, then the kept ones.
    std::stable_sort(segments.begin(), segments.end(), [](const WallHeightSegment& a, const WallHeightSegment& b) {
        return a.getPosition(0) < b.getPosition(0);
    });
    wall->getHeightSegments() = std::move(segments);

    uint32_t flags = wall->getWallFlags();
    if (topSwitchOff) {
        flags |= kManualTopFlag;
    }
    if (bottomSwitchOff) {
        flags |= kManualBottomFlag;
    }
    // With this option set the two switches go off together, even when only one of them was
    // touched.
    if ((topSwitchOff || bottomSwitchOff) && wall->getWallOption12() != 0) {
        flags |= kManualTopFlag | kManualBottomFlag;
    }
    wall->setWallFlags(flags);
    if (footingSwitchOff) {
        wall->setAutoFootingBottom(false);
    }
    // The footing follows edited bottoms unless its own bottom was edited
    // too (then it is no longer automatic and keeps the edit).
    if (bottomSwitchOff) {
        wall->refreshFooting();
    }
    wall->invalidatePartSolids();
    return true;
}

int32_t WallPolyLine::update(int32_t flags)
{
    const int32_t answer = polyLineS2::update(flags);
    if (mMapped) {
        // In the view's coordinates the points are no places on the wall.
        return answer;
    }
    if (!applyToWall()) {
        getMessagingSystem().report(__FILE_NAME__, __LINE__, kWarning, kNotAppliedMessage);
    }
    // The flags are cleared even when the outline could not be applied, so a later update does not
    // try the same change again.
    clearEditedFlags();
    return answer;
}

int32_t WallPolyLine::offsetEdge(int32_t index, double distance, edit* context)
{
    // The kinds must be noted before the end of this method, where warnStackedWall reads them.
    noteEdgeKinds(index);
    if (index >= 0 && index < numEdges() && !isEdgeSlotEmpty(index)) {
        const Line& moved = getLine(index);
        const Location2 a = moved.getEndPoint(STARTV);
        const Location2 b = moved.getEndPoint(ENDV);
        const double length = std::hypot(b.x - a.x, b.y - a.y);
        if (length > 0.0) {
            // The left normal of the edge.
            const double nx = -(b.y - a.y) / length;
            const double ny = (b.x - a.x) / length;
            for (const int32_t neighbour : {prevIndex(index), nextIndex(index)}) {
                if (neighbour == index || isEdgeSlotEmpty(neighbour)) {
                    continue;
                }
                const Line& line = getLine(neighbour);
                const auto* record = dynamic_cast<const wPolyEdge*>(line.getUtility());
                if (record == nullptr || !(record->hasFlag(wPolyEdge::kStartEnd) || record->hasFlag(wPolyEdge::kEndEnd))) {
                    continue;
                }
                // The neighbour's far end stays; the shared end moves.
                const bool before = neighbour == prevIndex(index);
                const Location2 shared = before ? line.getEndPoint(ENDV) : line.getEndPoint(STARTV);
                const Location2 far = before ? line.getEndPoint(STARTV) : line.getEndPoint(ENDV);
                const double full = std::hypot(shared.x - far.x, shared.y - far.y);
                if (full <= 0.0) {
                    continue;
                }
                const double ux = (shared.x - far.x) / full;
                const double uy = (shared.y - far.y) / full;
                // The neighbour's length after the move, measured along its present direction from
                // the end that stays.
                const double left = (shared.x + nx * distance - far.x) * ux + (shared.y + ny * distance - far.y) * uy;
                // With a tolerance of 1, a neighbour 10 long and a move of 9.5 that shortens it
                // leave 0.5; the distance is scaled by 9 / 9.5 to 9, which leaves 1. A neighbour
                // that grows is not limited. The second neighbour is tested with the distance the
                // first one already reduced.
                if (left < outlineUnitTolerance() && full > left) {
                    distance *= (full - outlineUnitTolerance()) / (full - left);
                }
            }
        }
    }
    const int32_t answer = polyLineS2::offsetEdge(index, distance, context);
    warnStackedWall();
    return answer;
}

void WallPolyLine::deleteFromPlan()
{
    if (Wall* wall = getWall()) {
        // The reference is dropped before the wall is deleted, so the outline does not keep a
        // pointer to it. Without a wall nothing happens.
        mReferredObject = nullptr;
        mReferredID.clear();
        wall->deleteFromPlan();
    }
}

void WallPolyLine::warnStackedWall()
{
    if (gStackedWallWarnings > 0) {
        return;
    }
    // The top of a lower part and the bottom of an upper part meet inside the same wall, so
    // changing them does not concern a stacked wall.
    const bool top = mTopEdited && mPartCode != 2;
    const bool bottom = mBottomEdited && mPartCode != 1;
    const Wall* wall = getWall();
    if (wall == nullptr || !(top || bottom)) {
        return;
    }
    // When both top and bottom changed, only the top's neighbour is looked up.
    const Wall* stacked = wall->findWallAboveOrBelowAtMiddle(top ? 2 : 1, 0.0);
    if (stacked == nullptr) {
        return;
    }
    const plan* floor = wall->getFloor();
    const std::string number = std::to_string(floor != nullptr ? floor->getFloorNumber() : 0);
    // Counted only once a stacked wall was found, so edits to walls without one do not use up the
    // warning.
    ++gStackedWallWarnings;
    getMessagingSystem().report(__FILE_NAME__, __LINE__, kWarning, top ? kStackedTopChanged : kStackedBottomChanged,
                                nullptr, {}, {MessageValue(number)});
}

void WallPolyLine::resetStackedWallWarning()
{
    gStackedWallWarnings = 0;
}
