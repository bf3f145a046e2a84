/*
 * Picks the wall met next round a corner from those sharing a vertex, and uses that pick to erase
 * short roof-sourced tops at wall ends. The erasing pass takes the floor's walls end by end, looks
 * for a short top there, asks for the neighbour toward side 0 and tests that neighbour's end the
 * same way. Tops are erased in place from the walls' own height lists, so an index found for one
 * end is used at once and searched for afresh at the next.
 */
#include "wall/WallNextAtEnd.h"

#include <cmath>
#include <vector>

#include "document/SparsePtrArray.h"
#include "document/plan.h"
#include "foundation/Units.h"
#include "foundation/Vector2.h"
#include "wall/Wall.h"
#include "wall/WallHeightSegment.h"
#include "wall/WallVertex.h"

namespace {

// The wall kinds a corner keeps apart.
bool sameWallKind(const Wall& a, const Wall& b)
{
    return a.isInvisible() == b.isInvisible() && a.isBeam() == b.isBeam() && a.isRailing() == b.isRailing();
}

bool isSpecialWall(const Wall& wall)
{
    return wall.isInvisible() || wall.isBeam() || wall.isRailing();
}

double tangentDot(const Vector2& a, const Vector2& b)
{
    return a.dx * b.dx + a.dy * b.dy;
}

} // namespace

Wall* findNextWallAtEnd(const Wall& wall, int16_t end, int16_t side, int16_t& foundEnd, int16_t& turn)
{
    turn = 1;
    foundEnd = 0;
    WallVertex* vertex = wall.getEndVertex(end == 0 ? 0 : 1);
    if (vertex == nullptr || vertex->getWalls().size() < 2) {
        return nullptr;
    }
    const pvector& line = wall.getReferenceLine();
    // Into this wall from the vertex, and this wall's forward direction there.
    const Vector2 into = line.getDirection(end == 0 ? STARTV : ENDV);
    const Vector2 forward = end == 0 ? into : Vector2(-into.dx, -into.dy, 1.0);
    // For a straight wall along +x, forward is (1, 0) at both ends, so side 0 gives the normal (0,
    // 1) and any other side (0, -1): a side means the same flank whichever end is asked.
    const Vector2 normal = side == 0 ? Vector2(-forward.dy, forward.dx, 1.0) : Vector2(forward.dy, -forward.dx, 1.0);

    // Stays -1 until a wall counts as toward the side, then is 0 while such walls run straight on
    // and 1 once one clearly leaves that way; turn is its negation.
    int16_t state = -1;
    double towardBest = -32767.0;
    double awayBest = 32766.0;
    Wall* found = nullptr;
    for (Wall* candidate : vertex->getWalls()) {
        if (candidate == nullptr || candidate == &wall) {
            continue;
        }
        // An ordinary wall is a candidate even for a special one; a special candidate must match
        // this wall in all three flags.
        if (isSpecialWall(*candidate) && !sameWallKind(*candidate, wall)) {
            continue;
        }
        const int16_t at = candidate->getVertexEnd(vertex);
        const int16_t candidateEnd = at < 0 ? 2 : at;
        const Vector2 t = candidate->getReferenceLine().getDirection(candidateEnd == 1 ? ENDV : STARTV);
        const double h = tangentDot(t, normal);
        const double a = tangentDot(t, into);
        const double tolerance = wall.isCurved() || candidate->isCurved() ? 0.001 : 0.0001;
        // A wall passing through the vertex counts as toward the side whatever the sign of h. A
        // larger a means a sharper fold back along this wall: leaving at 45 degrees gives about
        // 0.71 and beats a square corner's 0.
        if (h >= -tolerance || candidateEnd == 2) {
            state = h >= tolerance || state == 1 ? 1 : 0;
            if (a > towardBest) {
                towardBest = a;
                found = candidate;
                foundEnd = candidateEnd;
            }
        } else if (state == -1 && a < awayBest) {
            // Provisional: the first wall counted toward the side replaces this pick, because
            // towardBest starts below any dot product, so neither group depends on coming first in
            // the list.
            awayBest = a;
            found = candidate;
            foundEnd = candidateEnd;
        }
    }
    turn = int16_t(-state);
    return found;
}

namespace {

// A roof top at one end of a wall that stops within 1.5 times the wall's
// thickness of the end while the top beside it steps more than 6 in away:
// its index and the step (the neighbour's height less its own where they
// meet); index -1 for none.
struct ShortRoofTopEnd {
    int32_t index = -1;
    double step = 0.0;
};

ShortRoofTopEnd findShortRoofTopEnd(const Wall& wall, int16_t end)
{
    const std::vector<WallHeightSegment>& segments = wall.getHeightSegments();
    const double length = wall.getLength();
    // The top nearest the end.
    int32_t at = -1;
    for (int32_t i = 0; i < int32_t(segments.size()); ++i) {
        const WallHeightSegment& s = segments[size_t(i)];
        if (s.getKind() != WallHeightSegment::kTop) {
            continue;
        }
        if (at < 0 || (end == 0 ? s.getPosition(0) < segments[size_t(at)].getPosition(0)
                                : s.getPosition(1) > segments[size_t(at)].getPosition(1))) {
            at = i;
        }
    }
    ShortRoofTopEnd found;
    if (at < 0) {
        return found;
    }
    const WallHeightSegment& top = segments[size_t(at)];
    const double reach = 1.5 * wall.getThickness();
    // The top's inner edge is tested, so all of it must lie within reach: with thickness 6 the
    // reach is 9, and at the start a top from 0 to 8 passes while one from 0 to 10 does not.
    if (top.getSourceType() != WallHeightSegment::kSourceRoof ||
        !(end == 0 ? top.getPosition(1) < reach : top.getPosition(0) > length - reach)) {
        return found;
    }
    const double junction = top.getPosition(end == 0 ? 1 : 0);
    const double own = top.heightAt(junction);
    for (int32_t i = 0; i < int32_t(segments.size()); ++i) {
        const WallHeightSegment& s = segments[size_t(i)];
        if (i == at || s.getKind() != WallHeightSegment::kTop ||
            std::fabs(s.getPosition(end == 0 ? 0 : 1) - junction) > 0.01) {
            continue;
        }
        // Positive when the neighbouring top is higher; the caller compares this sign across the
        // corner.
        const double step = s.heightAt(junction) - own;
        if (std::fabs(step) > 6.0 * gRoundUnitsPerInch) {
            found.index = at;
            found.step = step;
            return found;
        }
    }
    return found;
}

} // namespace

int32_t dropShortRoofTopEnds(plan& floor)
{
    int32_t dropped = 0;
    SparsePtrArray<Wall*>& walls = floor.getWalls();
    for (int32_t w = 0; w < walls.size(); ++w) {
        Wall* wall = walls.getAt(w);
        if (wall == nullptr) {
            continue;
        }
        for (const int16_t end : {int16_t(0), int16_t(1)}) {
            const ShortRoofTopEnd mine = findShortRoofTopEnd(*wall, end);
            if (mine.index < 0) {
                continue;
            }
            int16_t otherEnd = 0;
            int16_t turn = 0;
            Wall* next = findNextWallAtEnd(*wall, end, 0, otherEnd, turn);
            // Also null when the only other walls at the vertex are special ones of another kind,
            // so such an end is treated as free.
            if (next == nullptr) {
                wall->getHeightSegments().erase(wall->getHeightSegments().begin() + mine.index);
                ++dropped;
                continue;
            }
            // With nothing toward the side the wall round the corner must
            // end with a short top stepping the same way: both go.
            if (turn != 1 || otherEnd > 1) {
                continue;
            }
            const ShortRoofTopEnd theirs = findShortRoofTopEnd(*next, otherEnd);
            if (theirs.index < 0 || (theirs.step > 0.0) != (mine.step > 0.0)) {
                continue;
            }
            // The next wall is never this one, so the two erasures change different lists and both
            // indices still hold.
            wall->getHeightSegments().erase(wall->getHeightSegments().begin() + mine.index);
            next->getHeightSegments().erase(next->getHeightSegments().begin() + theirs.index);
            dropped += 2;
        }
    }
    return dropped;
}
