// Where each layer line of a wall part ends at a vertex it shares with other
// walls: outer faces meet outer faces and cores meet cores, a lower wall
// (invisible, railing, attic) stops on a higher wall's face, and a wall
// ending against the side of a through wall breaks that wall's lines.
#include <algorithm>
#include <cmath>

#include "cabinets/SideCodes.h"
#include "error/MessagingSystem.h"
#include "error/MessageKind.h"
#include "foundation/Units.h"
#include "document/WallType.h"
#include "shell/PrefMgr.h"
#include "wall/Wall.h"
#include "wall/WallJunction.h"
#include "wall/WallLayerCorners.h"

// The preference is read on each call. It switches how computeJunction finds the side on which a
// wall is met and how matchJunctionLines tests the corner angle, so both must see the same value
// within one junction.
bool showWallEnds()
{
    return getPrefMgr().getInt(kPrefShowWallEnds) != 0;
}

namespace {

// For unit vectors this is the sine of the angle from a to b: near zero when they are parallel,
// positive when b lies to the left of a with y pointing up.
double junctionCross(const Vector2& a, const Vector2& b)
{
    return a.dx * b.dy - a.dy * b.dx;
}

double junctionDot(const Vector2& a, const Vector2& b)
{
    return a.dx * b.dx + a.dy * b.dy;
}

// Callers do not rely on this to stop them: after reporting they return or clamp the line count
// themselves.
void reportJoinCheck(int line, const char* expression)
{
    getMessagingSystem().assertionFailed(kGenerateLineListSource, line, -1, expression);
}

// The distance along the wall of a point, measured from an end toward the
// other end.
double alongFromEndAtJunction(const Wall& wall, int16_t end, const Location2& point)
{
    const double fromStart = wall.getDistanceFromStart(point);
    return end == 1 ? wall.getLength() - fromStart : fromStart;
}

// The side of owall's reference line on which a segment lies: 0 or 1; 4 on
// the line; 5 across it. A curved wall's sides are those of its arc's
// circle, not of its chord: a wall ending against its hollow side may reach
// past the chord.
int16_t segmentSideOf(const Wall& owall, const Location2& a, const Location2& b)
{
    const double da = wallFaceOffsetOf(owall, a);
    const double db = wallFaceOffsetOf(owall, b);
    // Tested first, because a segment lying along the line would otherwise pass one of the side
    // tests below.
    if (std::abs(da) + std::abs(db) < 0.001) {
        return 4;
    }
    // The slack lets a segment that starts exactly on the line take the side of its other end:
    // offsets 0 and 3 give side 1, 0 and -3 give side 0, and -3 and 3 give 5.
    constexpr double kOnLine = 1e-9;
    if (da >= -kOnLine && db >= -kOnLine) {
        return 1;
    }
    if (da <= kOnLine && db <= kOnLine) {
        return 0;
    }
    return 5;
}

} // namespace

// --- Lines and levels -----------------------------------------------------------------

int32_t Wall::getPartLineCount(int kind) const
{
    // A part with type index 0 has no layers to count, just its two faces.
    const WallPart& part = getPart(kind);
    return part.getWallTypeIndex() == 0 ? 2 : int32_t(part.getWallType().getLineCount());
}

// The main line is the last line on side 0, and the line after it is the first on side 1. A
// negative type index means the layers run in reverse, so the split is mirrored: with six lines
// and main 1, sides hold two and four lines; reversed, main becomes 6 - 1 - 2 = 3 and they hold
// four and two.
int32_t Wall::getPartMainLine(int kind) const
{
    const WallPart& part = getPart(kind);
    if (part.getWallTypeIndex() == 0) {
        return 0;
    }
    const int32_t main = part.getWallType().getMain();
    return part.getWallTypeIndex() < 0 ? getPartLineCount(kind) - main - 2 : main;
}

std::pair<int16_t, int32_t> Wall::getLineLevel(int32_t line, int kind) const
{
    const int32_t n = getPartLineCount(kind);
    if (line < 0 || line >= n) {
        return {4, 0};
    }
    if (getPart(kind).getWallTypeIndex() == 0) {
        return {int16_t(line), 0};
    }
    const int32_t main = getPartMainLine(kind);
    return line <= main ? std::make_pair(int16_t(0), main - line) : std::make_pair(int16_t(1), line - main - 1);
}

int32_t Wall::getLineAtLevelOrOutermost(int16_t side, int32_t level, int kind) const
{
    if (side != 0 && side != 1) {
        return -1;
    }
    const int32_t line = getLineAtLevel(side, level, kind);
    if (line >= 0) {
        return line;
    }
    return side == 1 ? getPartLineCount(kind) - 1 : 0;
}

// --- Junctions ----------------------------------------------------------------------------

std::pair<int32_t, int32_t> matchJunctionLines(const Wall& wall, int16_t wallEnd, int32_t line, const Wall& owall,
                                               int16_t owallEnd, int16_t side, double cross, int kind)
{
    // Unless the corner rules below change it, the line goes to the side of owall on which this
    // wall was met, at its own level. That is also the result when either wall passes through the
    // vertex.
    auto [lineSide, level] = wall.getLineLevel(line, kind);
    int16_t chosen = side;
    if (wallEnd < 2 && owallEnd < 2) {
        // A corner: both walls end here.
        const bool wallEnds = showWallEnds();
        bool decisive = false;
        if (wallEnds) {
            // Here decisive means the walls are less than about 45 degrees from parallel; the tiny
            // subtraction keeps an exact 45 degree corner out despite rounding.
            decisive = std::abs(cross) < std::sin(Vector2::kPi / 4.0) - std::ldexp(1.0, -23);
        } else {
            const Location2 at = wall.getEndPoint(wallEnd);
            // Here decisive means the reverse: the walls must be at least about 17.5 degrees away
            // from parallel, since 0.3 is the sine of that angle.
            decisive = std::abs(junctionCross(wall.getRightNormalAt(at), owall.getRightNormalAt(at))) > 0.3;
        }
        const int rank = wall.getJoinPrecedence(owall);
        if (rank == 1 && decisive) {
            chosen = side;
        } else if (rank == 2 && decisive) {
            // This wall outranks the other, so its lines run through to the far face whatever
            // their own level.
            chosen = oppositeSide(side);
            level = WallPart::kOutermost;
        } else {
            // Neither wall gives way, so layers wrap around the corner. Where end 1 of one wall
            // meets end 0 of the other, both run the same way and side 0 continues as side 0;
            // where two starts or two ends meet, the directions oppose and the sides swap.
            chosen = wallEnd == owallEnd ? oppositeSide(lineSide) : lineSide;
            const int32_t main = wall.getPartMainLine(kind);
            // For the two core lines, plan order breaks the tie: the wall with the higher index
            // stops on the near side, the one with the lower index runs to the far side. Called
            // for the other wall, the comparison turns round, so the two cores do not both run
            // through.
            if (wallEnds && !decisive && (line == main || line == main + 1)) {
                chosen = owall.getPlanIndex() < wall.getPlanIndex() ? side : oppositeSide(side);
            }
        }
    }
    const int32_t j0 = owall.getLineAtLevelOrOutermost(chosen, level, kind);
    int32_t j1 = j0;
    if (line == 0 || line == wall.getPartLineCount(kind) - 1) {
        j1 = owall.getLineAtLevelOrOutermost(chosen, WallPart::kOutermost, kind);
    }
    return {j0, j1};
}

// Finds, for each line of wall, the point where it ends against owall. On a null argument result
// is left as it was. When the preference is off and owall does not use meetAt, result.side is read
// as the caller set it, which lookPastShortWall depends on.
void computeJunction(const Wall& wall, const WallVertex* meetAt, const Wall* owall, JunctionPoints& result,
                     bool withGaps, int kind, int16_t owallEnd)
{
    if (meetAt == nullptr) {
        reportJoinCheck(__LINE__, "meetAt != NULL");
        return;
    }
    if (owall == nullptr) {
        reportJoinCheck(__LINE__, "owall != NULL");
        return;
    }
    int32_t n = wall.getPartLineCount(kind);
    // The value 2 stands for a vertex that is not an end of the wall, which keeps the corner rules
    // of matchJunctionLines from applying. Tangents still need a real end, so the start is used
    // then.
    const int16_t m = wall.getVertexEnd(meetAt) < 0 ? int16_t(2) : wall.getVertexEnd(meetAt);
    const int16_t wallEnd = m == 1 ? int16_t(1) : int16_t(0);
    const Vector2 u = wall.getEndTangent(wallEnd);
    const Vector2 w = owall->getEndTangent(0);
    const double cross = junctionCross(w, u);

    // As with m, 2 means that owall has no end at this vertex, so it is treated as a through wall.
    int16_t a = 2;
    if (showWallEnds()) {
        result.side = cross > 0.0 ? 0 : 1;
        if (owall->isEndVertex(meetAt)) {
            a = owall->getVertexEnd(meetAt);
        }
    } else if (owall->usesVertex(meetAt)) {
        if (owall->isEndVertex(meetAt)) {
            a = owall->getVertexEnd(meetAt);
        }
        // The unit segment from the wall's end into the wall (an end's
        // tangent points into the wall).
        const Location2 endPoint = wall.getEndPoint(wallEnd);
        const double sense = wallEnd == 1 ? -1.0 : 1.0;
        const Vector2 inward = wall.getEndTangent(wallEnd);
        result.side = segmentSideOf(*owall, endPoint, Location2(endPoint.x + inward.dx, endPoint.y + inward.dy));
        // One unit along a curve's tangent may still lie on the line or cross it, so the side is
        // tried again with the whole chord, turned round at end 1 to point into the wall.
        if (a == 2 && result.side > 1 && wall.isCurved()) {
            const Vector2 chord = wall.getReferenceLine().getVector();
            result.side = segmentSideOf(*owall, endPoint,
                                        Location2(endPoint.x + chord.dx * sense, endPoint.y + chord.dy * sense));
        }
    }
    // A caller can force the corner rules by naming an end; other values, such as 4, keep the end
    // found above.
    if (owallEnd == 0 || owallEnd == 1) {
        a = owallEnd;
    }
    if (n > MAXWALLLINE) {
        reportJoinCheck(__LINE__, "lineCount <= MAXWALLLINE");
        n = MAXWALLLINE;
    }
    for (int32_t i = 0; i < n; ++i) {
        const auto [j0, j1] = matchJunctionLines(wall, m, i, *owall, a, result.side, cross, kind);
        bool fallback = false;
        Location2 point = layerLineMeetPoint(wall, i, *meetAt, *owall, j0, kind, fallback);
        if (j1 != j0) {
            const Location2 second = layerLineMeetPoint(wall, i, *meetAt, *owall, j1, kind, fallback);
            // Of the two candidates the one that leaves the line longer wins: points 3 and 5 units
            // in from the end give 3.
            if (alongFromEndAtJunction(wall, wallEnd, second) < alongFromEndAtJunction(wall, wallEnd, point)) {
                point = second;
            }
        }
        result.points[size_t(i)] = point;
    }
    // Passing false also ends the recursion, because lookPastShortWall calls back into this
    // function without gaps.
    if (!withGaps) {
        return;
    }
    if (a == 2) {
        findJunctionGaps(wall, *meetAt, *owall, result, wallEnd, kind);
    }
    lookPastShortWall(wall, *meetAt, *owall, result.points, kind);
}

// Roles are swapped here: the through wall's lines are cut by the ending wall's. Levels are
// visited from the core outward on the side where the wall ends; the other side stays whole.
void findJunctionGaps(const Wall& wall, const WallVertex& vertex, const Wall& throughWall, JunctionPoints& result,
                      int16_t wallEnd, int kind)
{
    const WallVertex* meetAt = &vertex;
    const Wall* owall = &throughWall;
    // Cleared before the side test, so a wall met on the line or across it reports no broken
    // levels rather than those of an earlier junction.
    result.levelUsed.fill(0);
    if (result.side != 0 && result.side != 1) {
        return;
    }
    for (int32_t k = 0;; ++k) {
        const int32_t h = owall->getLineAtLevel(result.side, k, kind);
        if (h < 0) {
            break;
        }
        // Checked before the writes below, which index arrays by level.
        if (k >= MAXWALLLEVEL) {
            // The arrays hold ten levels; the lines beyond run unbroken.
            reportJoinCheck(__LINE__, "level < MAXWALLLEVEL");
            break;
        }
        result.levelUsed[size_t(k)] = 1;
        const auto [first, second] = matchingLayerLines(*owall, h, wall, wallEnd, kind);
        bool fallback = false;
        result.gapStarts[size_t(k)] = layerLineMeetPoint(*owall, h, *meetAt, wall, first, kind, fallback);
        result.gapEnds[size_t(k)] = layerLineMeetPoint(*owall, h, *meetAt, wall, second, kind, fallback);
    }
}

namespace {

// The direction a wall runs at one of its ends: into the wall at its start,
// out of it at its end.
Vector2 runningTangent(const Wall& wall, int16_t end)
{
    const Vector2 t = wall.getEndTangent(end);
    return end == 1 ? Vector2(-t.dx, -t.dy, 1.0) : t;
}

// How far a wall beyond a short wall may be from the junction, in the larger
// half thickness of the two walls.
constexpr double kShortWallReach = 1.7;
constexpr double kNotAcross = 0.0001;

} // namespace

// Where owall is so short that another wall follows almost at once, the lines may have to end on
// that further wall. The junction is computed a second time against it, and its points replace the
// first ones on one side of this wall where they pass the tests at the end.
void lookPastShortWall(const Wall& wall, const WallVertex& meetAt, const Wall& owall,
                       std::array<Location2, MAXWALLLINE>& points, int kind)
{
    int32_t n = wall.getPartLineCount(kind);
    if (n > MAXWALLLINE) {
        reportJoinCheck(__LINE__, "lineCount <= MAXWALLLINE");
        n = MAXWALLLINE;
    }
    const int16_t m = wall.getVertexEnd(&meetAt) == 1 ? int16_t(1) : int16_t(0);
    // Walls 6 and 4 thick give p = 3, so the further wall must be within 1.7 * 3 = 5.1 units.
    const double p = std::max(wall.getPart(kind).getThickness(), owall.getPart(kind).getThickness()) / 2.0;
    const bool atOwallEnd = owall.isEndVertex(&meetAt);

    // The wall beyond the short one, and the ends of both found there.
    const Wall* beyond = nullptr;
    int16_t owallEnd = 0;
    int16_t beyondEnd = 0;
    const auto& vertices = owall.getVertices();
    // In a corner, the vertex next to owall's end with the same number as this wall's end is
    // tried. It must be shared by exactly two walls, and the other one must end there.
    if (atOwallEnd && vertices.size() >= 3) {
        const WallVertex* next = vertices[m == 1 ? vertices.size() - 2 : 1].get();
        int16_t end = 0;
        const double d = owall.getNearestEndDistance(next->getLocation(), end);
        // The distance has to come back as zero or negative: -4 passes a reach of 5.1, while -6
        // and 2 do not.
        if (0.0 <= -d && -d <= kShortWallReach * p && end == m && next->getWalls().size() == 2) {
            for (const Wall* other : next->getWalls()) {
                if (other != &owall && other != nullptr) {
                    const int16_t code = other->getVertexEnd(next);
                    if (code == 0 || code == 1) {
                        beyond = other;
                        beyondEnd = code;
                        owallEnd = end;
                    }
                }
            }
        }
    } else if (!atOwallEnd && owall.usesVertex(&meetAt)) {
        int16_t end = 0;
        const double d = owall.getNearestEndDistance(meetAt.getLocation(), end);
        const WallVertex* there = owall.getEndVertex(end);
        if (0.0 <= -d && -d <= kShortWallReach * p && there != nullptr) {
            std::array<Wall*, 2> walls{};
            std::array<int16_t, 2> ends{};
            owall.findNeighboursAt(there, walls, ends);
            // The same wall in both slots means a single neighbour at that end; two different ones
            // leave no clear wall to look at.
            if (walls[0] != nullptr && walls[0] != &owall && walls[0] == walls[1]) {
                beyond = walls[0];
                beyondEnd = ends[0];
                owallEnd = end;
            }
        }
    }
    // A wall that outranks the one beyond is not stopped by it, so its points stay.
    if (beyond == nullptr || wall.getJoinPrecedence(*beyond) == 2) {
        return;
    }

    // From the wall's end: o into the wall, d along the short wall, t along
    // the wall beyond.
    const Vector2 o = wall.getEndTangent(m);
    const Vector2 d = runningTangent(owall, owallEnd);
    const Vector2 t = runningTangent(*beyond, beyondEnd);
    const double x = junctionCross(o, d);
    const double y = junctionCross(o, t);
    // With either wall nearly parallel to this one, the crossing of their lines would be far away
    // or undefined. This also rules out zero for the sign tests that follow.
    if (std::fabs(x) < kNotAcross || std::fabs(y) < kNotAcross) {
        return;
    }
    if (!atOwallEnd && (x > 0.0) == (y > 0.0)) {
        return;
    }
    // Just one side of this wall can be affected; lines on the other side keep their first points.
    const int16_t adjusted = x <= y ? 1 : 0;
    const Vector2 sum(d.dx + t.dx, d.dy + t.dy, 1.0);
    const bool against = !atOwallEnd && junctionDot(o, sum) < 0.0;

    // The wall beyond is met on its side toward this wall's end: side 1 when
    // o's far end lies on the right of t (t reversed at the beyond wall's
    // end 1), as the walls' own sides count.
    JunctionPoints past;
    const Vector2 tSide = beyondEnd == 1 ? Vector2(-t.dx, -t.dy, 1.0) : t;
    // With tSide (1, 0) and o (0, -1) the cross product is -1, negated to 1, which gives side 1.
    // It is set before the call because the further wall need not use this vertex.
    past.side = -junctionCross(tSide, o) >= 0.0 ? 1 : 0;
    computeJunction(wall, &meetAt, beyond, past, false, kind, 4);
    // Keeps a crossing at a shallow angle from moving a line far away. Two walls thinner than a
    // foot allow two feet.
    const double reach = 2.0 * std::max({owall.getThickness(), wall.getThickness(), double(gUnitsPerFoot)});
    for (int32_t i = 0; i < n; ++i) {
        if (wall.getLineSide(i, kind) != adjusted) {
            continue;
        }
        const double a = alongFromEndAtJunction(wall, m, points[size_t(i)]);
        const double b = alongFromEndAtJunction(wall, m, past.points[size_t(i)]);
        // When the walls run against o, a point may only move toward the end, lengthening the
        // line; otherwise it may only move inward. With a = 10 and b = 6 the line moves to 6 in
        // the first case and stays at 10 in the second.
        if (std::fabs(a - b) <= reach && ((a > b && against) || (a < b && !against))) {
            points[size_t(i)] = past.points[size_t(i)];
        }
    }
}

// --- Ends of a part --------------------------------------------------------------------------

int32_t WallLineListBuilder::lineCount() const
{
    // Clamped to the array size, so that loops over the point arrays stay in bounds.
    return std::min<int32_t>(mWall.getPartLineCount(mKind), MAXWALLLINE);
}

int32_t WallLineListBuilder::mainLine() const
{
    return mWall.getPartMainLine(mKind);
}

// Each side of the wall has its own neighbour: slot 0 serves the lines up to the main line, slot 1
// the rest. The code first decides which neighbours count, then copies the points of their
// junctions. The first two returns leave both outputs untouched.
void WallLineListBuilder::findEndPoints(int16_t end, std::array<Location2, MAXWALLLINE>& points,
                                        std::array<Wall*, 2>& endWalls)
{
    if (mWall.getVertices().size() < size_t(end) + 1) {
        return;
    }
    const WallVertex* vertex = mWall.getEndVertex(end);
    if (vertex == nullptr || mWall.getPlan() == nullptr) {
        return;
    }
    endWalls = {nullptr, nullptr};
    std::array<Wall*, 2> walls{};
    std::array<int16_t, 2> ends{};
    mWall.findNeighboursAt(vertex, walls, ends);
    // Finding itself in the first slot means the wall has no neighbour here.
    if (walls[0] == &mWall) {
        buildFreeEnd(end, points);
        return;
    }
    bool computeSide[2] = {true, true};
    int16_t forced[2] = {4, 4};
    const bool sameWall = walls[0] == walls[1];
    // The special rules need two neighbours, or one wall passing through. A single wall that ends
    // here goes straight to the junctions below.
    if (!(ends[0] < 2 && sameWall) && walls[1] != &mWall) {
        const Location2 at = vertex->getLocation();
        const Vector2 t = mWall.getTangentAt(at);
        const Vector2 u0 = walls[0]->getTangentAt(at);
        const Vector2 u1 = walls[1]->getTangentAt(at);
        bool railingRuleApplied = false;
        if (std::abs(junctionCross(u0, u1)) < 0.0001 && mWall.isRailing() && walls[0]->isRailing() &&
            walls[1]->isRailing()) {
            const double mine = mWall.getRailingHeightLength();
            const double h0 = walls[0]->getRailingHeightLength();
            const double h1 = walls[1]->getRailingHeightLength();
            // Between two railings in one line, a railing as high as one of them and clearly
            // higher than the other joins its equal as at a corner. The lower one is dropped, and
            // the remaining junction then gives the points for both sides.
            if (mine == h0 && mine - h1 > gRoundUnitsPerInch) {
                computeSide[1] = false;
                forced[0] = ends[0];
                railingRuleApplied = true;
            } else if (mine == h1 && mine - h0 > gRoundUnitsPerInch) {
                computeSide[0] = false;
                forced[1] = ends[1];
                railingRuleApplied = true;
            }
        }
        if (!railingRuleApplied && !sameWall) {
            bool oneServesBoth = false;
            if (mWall.getJoinPrecedence(*walls[0]) == 1 && mWall.getJoinPrecedence(*walls[1]) == 1) {
                const double c0 = junctionCross(t, u0);
                const double c1 = junctionCross(t, u1);
                // Both neighbours lie to the same side of this wall's tangent, or nearly along it,
                // so one stops both sides: the one whose tangent has the larger dot product with
                // t.
                if ((c0 < 0.001 && c1 < 0.001) || (c0 > -0.001 && c1 > -0.001)) {
                    Wall* serving = junctionDot(t, u1) < junctionDot(t, u0) ? walls[0] : walls[1];
                    walls = {serving, serving};
                    oneServesBoth = true;
                }
            }
            if (!oneServesBoth && vertex->getWalls().size() == 3 && mWall.getJoinPrecedence(*walls[0]) == 2 &&
                mWall.getJoinPrecedence(*walls[1]) == 2) {
                // This wall outranks both others. One that merely continues it gives no crossing
                // to end on, so the other serves both sides.
                if (mWall.isParallelToWall(*walls[0], 0.0001)) {
                    walls[0] = walls[1];
                } else if (mWall.isParallelToWall(*walls[1], 0.0001)) {
                    walls[1] = walls[0];
                }
            }
        }
    }
    // True when the railing rule dropped a neighbour; the loop below then ignores the split
    // between sides.
    const bool oneSide = computeSide[0] != computeSide[1];
    const int32_t n = lineCount();
    const int32_t main = mainLine();
    for (int16_t s = 0; s < 2; ++s) {
        if (!computeSide[s]) {
            continue;
        }
        Wall* w = walls[size_t(s)];
        if (w == nullptr || w == &mWall) {
            continue;
        }
        // A neighbour that this wall outranks still gives end points, but is not recorded as a
        // wall that closes the end.
        const bool counts = mWall.getJoinPrecedence(*w) != 2;
        if (counts) {
            endWalls[size_t(s)] = w;
        }
        JunctionPoints junction;
        computeJunction(mWall, vertex, w, junction, false, mKind, forced[s]);
        for (int32_t i = 0; i < n; ++i) {
            const int16_t lineSide = i > main ? 1 : 0;
            if (!oneSide && lineSide != s) {
                continue;
            }
            points[size_t(i)] = junction.points[size_t(i)];
            const int16_t side = mWall.getLineSide(i, mKind);
            if ((side == 0 || side == 1) && counts) {
                endWalls[size_t(side)] = w;
            }
        }
    }
}

// Ends the lines square, along one normal through the end point. Where the other walls at the
// vertex are all outranked and cross at a fair angle, the end is first moved out to cover them.
void WallLineListBuilder::buildFreeEnd(int16_t end, std::array<Location2, MAXWALLLINE>& points)
{
    Location2 p = mWall.getEndPoint(end);
    const WallVertex* vertex = mWall.getEndVertex(end);
    if (mWall.getVertices().size() >= 2 && vertex != nullptr && !mWall.isAtticWall() &&
        mWall.getWallOption12() == 0 && mWall.getWallOption7() == 0 && !mWall.isRailing() &&
        (vertex->getWalls().size() == 2 || vertex->getWalls().size() == 3)) {
        double extension = 0.0;
        bool walkedAll = true;
        const Vector2 myNormal = mWall.getRightNormalAt(p);
        for (const Wall* other : vertex->getWalls()) {
            if (other == &mWall) {
                continue;
            }
            // Normals with a dot product above 0.8 are within about 37 degrees of parallel, too
            // flat for half a thickness to reach the other wall's face. One such wall cancels the
            // extension.
            if (mWall.getJoinPrecedence(*other) != 2 ||
                std::abs(junctionDot(myNormal, other->getRightNormalAt(p))) > 0.8) {
                walkedAll = false;
                break;
            }
            extension = other->getThickness() / 2.0;
        }
        if (walkedAll) {
            // Past the lower walls' faces, away from the wall.
            const Vector2 t = mWall.getEndTangent(end);
            // The end tangent points into the wall, so subtracting moves outward: an end at (100,
            // 0) with tangent (-1, 0) and a wall 4 thick moves to (102, 0).
            p = Location2(p.x - t.dx * extension, p.y - t.dy * extension);
        }
    }
    const Vector2 normal = mWall.getEndNormal(end, p);
    int32_t n = mWall.getPartLineCount(mKind);
    if (n > MAXWALLLINE) {
        reportJoinCheck(__LINE__, "lineCount <= MAXWALLLINE");
        n = MAXWALLLINE;
    }
    for (int32_t i = 0; i < n; ++i) {
        const double offset = mWall.getLayerBoundaryOffset(i, mKind);
        points[size_t(i)] = Location2(p.x + normal.dx * offset, p.y + normal.dy * offset);
    }
}

// Where railings of different heights end together, switches off the railing state of the tallest,
// so later joins no longer treat them as railings. The returned list is the record of which walls
// were changed.
std::vector<Wall*> WallLineListBuilder::markRailingEnds(int16_t end)
{
    const uint32_t endBit = end == 0 ? (1u << 30) : (1u << 31);
    // Cleared first, so that the early returns leave no mark from a previous run.
    mWall.setRailingFlags(mWall.getRailingFlags() & ~endBit);
    std::vector<Wall*> lowered;
    const WallVertex* vertex = mWall.getEndVertex(end);
    if (vertex == nullptr) {
        return lowered;
    }
    double tolerance = gRoundUnitsPerInch;
    std::vector<std::pair<Wall*, double>> railings;
    double lowest = 0.0;
    double highest = 0.0;
    for (Wall* other : vertex->getWalls()) {
        if (other->isInvisible()) {
            continue;
        }
        // A visible wall that is not a railing, or a railing that runs through the vertex, rules
        // out the whole comparison.
        if (!other->isRailing() || !other->isEndVertex(vertex)) {
            return lowered;
        }
        const double h = other->getRailingHeightLength();
        if (std::abs(h) < 1e-7 && other->getOpeningList().empty()) {
            // An emptied list makes the test after the loop return without changing a wall.
            railings.clear();
            break;
        }
        if (railings.empty()) {
            lowest = highest = h;
        }
        lowest = std::min(lowest, h);
        highest = std::max(highest, h);
        if ((other->getRailingFlags() & 0x4) != 0 && (other->getRailingFlags() & 0x8000) != 0) {
            // One railing with both flags makes the comparison exact for the whole vertex,
            // including those already visited.
            tolerance = 0.0;
        }
        railings.emplace_back(other, h);
    }
    if (railings.empty() || !(lowest + tolerance < highest)) {
        return lowered;
    }
    bool selfTallest = false;
    for (auto& [railing, h] : railings) {
        // With heights 42, 42 and 36 and a tolerance of 1, both at 42 are switched off and the one
        // at 36 stays a railing.
        if (h + tolerance >= highest) {
            lowered.push_back(railing);
            selfTallest = selfTallest || railing == &mWall;
            railing->setRailing(false);
        }
    }
    // The end is marked when this railing is lower than the tallest or is the tallest alone.
    // Sharing the greatest height with another leaves it unmarked.
    if ((!selfTallest || lowered.size() <= 1) && (mWall.getRailingFlags() & 0x4) != 0) {
        mWall.setRailingFlags(mWall.getRailingFlags() | endBit);
    }
    return lowered;
}
