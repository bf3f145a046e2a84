// Fitting a wall part's framing outline to the junctions at its ends, before
// any member is laid out: the plates of each level of a junction reach as
// far along the wall as the junction records say (the wall that runs through
// a corner on to the other wall's far face, the one that butts against it
// back to its near face), so the outline's end edges and the steps of its
// top and bottom near a wall end are moved there, level by level.
#include <algorithm>
#include <cmath>
#include <vector>

#include "error/MessagingSystem.h"
#include "platform/platForm.h"
#include "wall/Wall.h"
#include "wall/WallFraming.h"
#include "wall/WallIntersections.h"
#include "wall/WallVertex.h"

namespace {

enum class FitOutlineSide { kNone, kTop, kBottom };

// Which edges belong to the top (from the start edge to the end edge) and
// which to the bottom (from the end edge back to the start edge).
std::vector<FitOutlineSide> fitOutlineSidesOf(const FramingLoop& loop)
{
    const size_t n = loop.size();
    std::vector<FitOutlineSide> sides(n, FitOutlineSide::kNone);
    size_t start = n;
    for (size_t i = 0; i < n; ++i) {
        if (loop[i].has(FramingEdge::kFirstStep)) {
            start = i;
            break;
        }
    }
    if (start == n) {
        return sides;
    }
    FitOutlineSide current = FitOutlineSide::kTop;
    for (size_t k = 1; k < n; ++k) {
        const size_t i = (start + k) % n;
        if (loop[i].has(FramingEdge::kSecondStep)) {
            current = FitOutlineSide::kBottom;
        } else if (loop[i].has(FramingEdge::kFirstStep)) {
            current = FitOutlineSide::kTop;
        } else {
            sides[i] = current;
        }
    }
    return sides;
}

bool isFitVertical(const FramingEdge& edge)
{
    return std::fabs(edge.dx()) <= 0.01;
}

// The lines through two edges meet unless they are parallel within 0.01.
bool fitLinesMeet(const FramingEdge& first, const FramingEdge& second, Location2& at)
{
    const double d1x = first.b.x - first.a.x;
    const double d1y = first.b.y - first.a.y;
    const double d2x = second.b.x - second.a.x;
    const double d2y = second.b.y - second.a.y;
    const double l1 = std::hypot(d1x, d1y);
    const double l2 = std::hypot(d2x, d2y);
    // A point edge has the direction of a vertical end edge.
    const double u1x = l1 > 0.0 ? d1x / l1 : 0.0;
    const double u1y = l1 > 0.0 ? d1y / l1 : 1.0;
    const double u2x = l2 > 0.0 ? d2x / l2 : 0.0;
    const double u2y = l2 > 0.0 ? d2y / l2 : 1.0;
    const double cross = u1x * u2y - u1y * u2x;
    if (std::fabs(cross) < 0.01) {
        return false;
    }
    const double t = ((second.a.x - first.a.x) * u2y - (second.a.y - first.a.y) * u2x) / cross;
    at = Location2(first.a.x + u1x * t, first.a.y + u1y * t);
    return true;
}

// Edges [first, last] of the loop meet their outer neighbours again where
// the lines cross. Where a neighbour runs parallel, it is led to the edge's
// end instead, so that the loop stays closed.
void rejoinFitRun(FramingLoop& loop, size_t first, size_t last)
{
    const size_t n = loop.size();
    if (n < 3) {
        return;
    }
    FramingEdge& before = loop[(first + n - 1) % n];
    FramingEdge& head = loop[first];
    Location2 at;
    if (fitLinesMeet(before, head, at)) {
        before.b = head.a = at;
    } else {
        before.b = head.a;
    }
    FramingEdge& tail = loop[last];
    FramingEdge& after = loop[(last + 1) % n];
    if (fitLinesMeet(tail, after, at)) {
        tail.b = after.a = at;
    } else {
        after.a = tail.b;
    }
}

// The join offset of a level: the mean of its two side reaches, moved
// 0.0001 away from zero (0 stays 0); 0 when the level has no join.
double fitJoinOffset(const WallIntersection& record, int level)
{
    if (level < 0 || level >= WallIntersection::kLevels || record.levelActive[static_cast<size_t>(level)] == 0) {
        return 0.0;
    }
    const auto& r = record.reach[static_cast<size_t>(level)];
    const double mean = (r[0] + r[1]) / 2.0;
    if (mean == 0.0) {
        return 0.0;
    }
    return mean < 0.0 ? mean - 0.0001 : mean + 0.0001;
}

// The offset from the wall's end (0 start, 1 end) as x along the wall.
double fitXFromEnd(const Wall& wall, int end, double offset)
{
    return end == 0 ? offset : wall.getLength() - offset;
}

// The wall's end vertex nearest the point within the radius; null for none.
const WallVertex* fitEndVertexNear(const Wall& wall, const Location2& point, double radius)
{
    const WallVertex* nearest = nullptr;
    double best = radius;
    for (int16_t end = 0; end < 2; ++end) {
        const WallVertex* vertex = wall.getEndVertex(end);
        if (vertex == nullptr) {
            continue;
        }
        const double d = vertex->getLocation().distanceTo(point);
        if (d <= best) {
            best = d;
            nearest = vertex;
        }
    }
    return nearest;
}

// The record of the wall in the junction of the vertex: the ring of the
// first wall that ends there, walked for the wall's own record with two
// platforms and a join on the level (the top level for a top step, level 0
// for a bottom step). Null when there is none.
const WallIntersection* fitStepRecord(const Wall& wall, const WallVertex& vertex, FloorWallIntersections& junctions,
                                      bool top, int& level)
{
    Wall* owner = nullptr;
    int16_t ownerEnd = -1;
    for (Wall* each : vertex.getWalls()) {
        const int16_t end = each != nullptr ? each->getVertexEnd(&vertex) : -1;
        if (end >= 0) {
            owner = each;
            ownerEnd = end;
            break;
        }
    }
    if (owner == nullptr || (owner->isInvisible() && !owner->isRailing())) {
        return nullptr;
    }
    WallIntersection* start = junctions.recordOf(*owner, ownerEnd);
    if (start == nullptr || !start->has(WallIntersection::kTaken)) {
        return nullptr;
    }
    const WallIntersection* record = start;
    do {
        const int count = record->platformCount();
        if (record->wall == &wall && count >= 2) {
            const int chosen = top ? std::min(count - 2, WallIntersection::kLevels - 1) : 0;
            if (record->levelActive[static_cast<size_t>(chosen)] != 0) {
                level = chosen;
                return record;
            }
        }
        record = record->next;
    } while (record != nullptr && record != start);
    return nullptr;
}

} // namespace

void slideEdgeSteps(const Wall& wall, FramingLoop& loop, FloorWallIntersections& junctions)
{
    const double core = wall.getLayerLineOffset(1, 0, 0) - wall.getLayerLineOffset(0, 0, 0);
    const double radius = std::max(1.2 * core, 5.0 * framingTolerance());
    const std::vector<FitOutlineSide> sides = fitOutlineSidesOf(loop);
    for (size_t i = 0; i < loop.size() && i < sides.size(); ++i) {
        FramingEdge& edge = loop[i];
        if (sides[i] == FitOutlineSide::kNone || !isFitVertical(edge)) {
            continue;
        }
        const WallVertex* vertex = fitEndVertexNear(wall, wall.getPointAlong(edge.a.x), radius);
        if (vertex == nullptr) {
            continue;
        }
        int level = 0;
        const WallIntersection* record =
            fitStepRecord(wall, *vertex, junctions, sides[i] == FitOutlineSide::kTop, level);
        if (record == nullptr) {
            continue;
        }
        const double t = fitJoinOffset(*record, level);
        const double along = wall.getDistanceAlong(vertex->getLocation());
        const double target = record->end == 0 ? along + t : along - t;
        edge.a.x = target;
        edge.b.x = target;
        rejoinFitRun(loop, i, i);
    }
}

void splitEndEdgesAtLevels(const Wall& wall, FramingLoop& loop, FloorWallIntersections& junctions)
{
    for (size_t i = 0; i < loop.size();) {
        const FramingEdge edge = loop[i];
        const int end = edge.has(FramingEdge::kFirstStep) ? 0 : edge.has(FramingEdge::kSecondStep) ? 1 : -1;
        if (end < 0 || !isFitVertical(edge)) {
            ++i;
            continue;
        }
        const WallIntersection* record = junctions.recordOf(wall, end);
        if (record == nullptr || record->flags == 0 || record->platforms[0] == nullptr ||
            (record->platforms[1] == nullptr && !record->has(WallIntersection::kAnyTop))) {
            ++i;
            continue;
        }
        const double low = std::min(edge.a.y, edge.b.y);
        const double high = std::max(edge.a.y, edge.b.y);
        // The levels the edge spans, by the middles between the platforms.
        int first = -1;
        int stop = 0;
        for (; stop < WallIntersection::kPlatformEntries && record->platforms[static_cast<size_t>(stop)] != nullptr;
             ++stop) {
            if (stop + 1 < WallIntersection::kPlatformEntries &&
                record->platforms[static_cast<size_t>(stop + 1)] != nullptr) {
                const double mid = (record->platforms[static_cast<size_t>(stop)]->getElevation() +
                                    record->platforms[static_cast<size_t>(stop + 1)]->getElevation()) /
                                   2.0;
                if (first < 0 && mid > low) {
                    first = stop;
                }
                if (mid > high) {
                    break;
                }
            }
        }
        const int last = stop - 1;
        if (first < 0 || first >= last) {
            // One level: the end moves to its join when nothing stands on it.
            if (record->has(WallIntersection::kAnyTop) && record->levelActive[0] != 0) {
                const double x = fitXFromEnd(wall, end, fitJoinOffset(*record, 0));
                loop[i].a.x = x;
                loop[i].b.x = x;
                rejoinFitRun(loop, i, i);
            }
            ++i;
            continue;
        }
        std::vector<FramingEdge> pieces;
        const FramingEdge* previous = nullptr;
        for (int k = 0; k < last - first; ++k) {
            const int level = end == 0 ? first + k : last - 1 - k;
            const double lower = record->getLevelBottom(level);
            const double upper = record->getLevelBottom(level + 1);
            const double x = fitXFromEnd(wall, end, fitJoinOffset(*record, level));
            FramingEdge piece = edge;
            piece.a = Location2(x, end == 0 ? lower : upper);
            piece.b = Location2(x, end == 0 ? upper : lower);
            const int16_t shift = record->levelAdjust[static_cast<size_t>(level)];
            if (shift != 0) {
                piece.endOffset = framingFromDivisions(shift);
                piece.flags = static_cast<uint16_t>((piece.flags & ~FramingEdge::kBaySideWall) |
                                                    (record->has(WallIntersection::kEqualReaches)
                                                         ? FramingEdge::kBaySideWall
                                                         : 0));
            }
            if (previous != nullptr && std::fabs(piece.a.x - previous->b.x) < 0.1) {
                pieces.back().b.y = piece.b.y;
            } else {
                if (previous != nullptr) {
                    FramingEdge link = edge;
                    link.a = previous->b;
                    link.b = piece.a;
                    pieces.push_back(link);
                }
                pieces.push_back(piece);
            }
            previous = &pieces.back();
        }
        if (pieces.empty()) {
            framingReports().emplace_back("firstLine != NULL");
            getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "firstLine != NULL");
            ++i;
            continue;
        }
        loop.erase(loop.begin() + static_cast<std::ptrdiff_t>(i));
        loop.insert(loop.begin() + static_cast<std::ptrdiff_t>(i), pieces.begin(), pieces.end());
        rejoinFitRun(loop, i, i + pieces.size() - 1);
        i += pieces.size();
    }
}

void fitFramingOutlineToJunctions(const Wall& wall, FramingLoop& loop, FloorWallIntersections& junctions)
{
    slideEdgeSteps(wall, loop, junctions);
    splitEndEdgesAtLevels(wall, loop, junctions);
}
