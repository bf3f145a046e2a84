// The levels of the walls at a junction: the floor and ceiling platforms
// beside each wall end, the levels between them, which wall runs through
// each corner of a level and how far each wall's plates reach along it from
// the junction; and the links of stacked walls across floors.
#include <algorithm>
#include <cmath>
#include <limits>

#include "cad/Line.h"
#include "document/Document.h"
#include "document/plan.h"
#include "error/MessagingSystem.h"
#include "foundation/Vector2.h"
#include "foundation/pvector.h"
#include "platform/platForm.h"
#include "wall/Wall.h"
#include "wall/WallFraming.h"
#include "wall/WallIntersections.h"
#include "wall/wallFrameSpec.h"

namespace {

constexpr long long kPlatformNotListed = 314001138;

// Kinds 1 and 2 count as floors throughout this code, while kind 3 is the one looked for as a
// ceiling.
bool isFloorPlatform(const platForm& p)
{
    return p.getPlatKind() == 1 || p.getPlatKind() == 2;
}

bool isExcludedPlatform(const platForm& p)
{
    return (p.getPlatFlags() & platForm::kExcludedFromList) != 0;
}

// A wall in no plan answers -1, which findLevelBreak then compares with the platforms' floor
// numbers.
int floorOf(const WallIntersection& record)
{
    const plan* floor = record.wall->getFloor();
    return floor != nullptr ? floor->getFloorNumber() : -1;
}

double coreCentreOffset(const Wall& wall)
{
    return wall.getMainLayerCenterOffset(0);
}

double coreWidth(const Wall& wall)
{
    return wall.getLayerLineOffset(1, 0, 0) - wall.getLayerLineOffset(0, 0, 0);
}

// Distance along the wall from the record's end to the point.
double fromRecordEnd(const WallIntersection& record, const Location2& point)
{
    return record.wall->getDistanceFromEnd(static_cast<int16_t>(record.end), point);
}

// The point at a distance from the record's end along the wall, on the line
// offset by the amount.
Location2 recordPointFromEnd(const WallIntersection& record, double distance, double offset)
{
    const Wall& wall = *record.wall;
    // Distances are counted from the record's end, so end 1 counts backwards: 12 from the end of a
    // wall 100 long lies 88 along it.
    const double along = record.end == 0 ? distance : wall.getLength() - distance;
    Location2 p = wall.getPointAlong(along);
    const Vector2 u = wallDirectionAtPoint(wall, p);
    // The offset goes along the normal (dy, -dx) of the wall's direction. For a wall running along
    // (1, 0) an offset of 3 moves the point by (0, -3), and a negative offset goes to the other
    // side.
    p.offsetBy(u.dy * offset, -u.dx * offset);
    return p;
}

// The junction point: the end point of the first record that is not a
// through half.
Location2 junctionPointOf(const std::vector<WallIntersection*>& ring)
{
    for (const WallIntersection* r : ring) {
        if (!r->isThroughHalf()) {
            return r->wall->getEndPoint(static_cast<int16_t>(r->end));
        }
    }
    // The ring holds nothing but through halves, so the vertex the first one records gives the
    // point; an index outside the wall's vertices falls back to the wall's end. The ring must not
    // be empty.
    const WallIntersection* r = ring.front();
    const auto& vertices = r->wall->getVertices();
    if (r->vertexIndex >= 0 && static_cast<size_t>(r->vertexIndex) < vertices.size()) {
        return vertices[static_cast<size_t>(r->vertexIndex)]->getLocation();
    }
    return r->wall->getEndPoint(static_cast<int16_t>(r->end));
}

// Needs a list already in ascending order and keeps it so. Null and a platform already listed are
// ignored, and a platform level with others goes after them.
void insertByElevation(std::vector<platForm*>& list, platForm* p)
{
    if (p == nullptr || std::find(list.begin(), list.end(), p) != list.end()) {
        return;
    }
    auto at = std::upper_bound(list.begin(), list.end(), p, [](const platForm* a, const platForm* b) {
        return a->getElevation() < b->getElevation();
    });
    list.insert(at, p);
}

// The platforms beside the wall at two points: the floor search keeps the
// higher of two, the ceiling search the lower; a platform with an exclusion
// bit gives way to the other.
std::vector<platForm*> findPlatformsBeside(plan* floor, const Location2& a, const Location2& b, bool ceiling)
{
    // The two searches differ in mode, 1 for ceilings and 2 for floors. The result holds at most
    // one platform, whichever side it came from.
    const int mode = ceiling ? 1 : 2;
    platForm* first = findPlatformAt(floor, a, mode, false, false);
    platForm* second = findPlatformAt(floor, b, mode, true, false);
    if (first == nullptr || second == nullptr || first == second) {
        platForm* one = first != nullptr ? first : second;
        return one != nullptr ? std::vector<platForm*>{one} : std::vector<platForm*>{};
    }
    // With platforms at 0 and 8 the floor search answers 8, or 0 when the one at 8 is excluded.
    // The ceiling search answers 0, or 8 when the one at 0 is excluded.
    platForm* low = first->getElevation() <= second->getElevation() ? first : second;
    platForm* high = low == first ? second : first;
    if (ceiling && isExcludedPlatform(*low)) {
        return {high};
    }
    if (!ceiling && isExcludedPlatform(*high)) {
        return {low};
    }
    return {ceiling ? low : high};
}

// A null floor gives null, which lets findJunctionPlatforms pass a next floor that does not exist.
// Of platforms at equal height the first one found stays.
platForm* highestOfKind(plan* floor, bool floorKinds)
{
    if (floor == nullptr) {
        return nullptr;
    }
    platForm* best = nullptr;
    auto all = floor->getPlatforms().objects();
    while (platForm* p = all.next()) {
        const bool match = floorKinds ? isFloorPlatform(*p) : p->getPlatKind() == 3;
        if (match && (best == nullptr || p->getElevation() > best->getElevation())) {
            best = p;
        }
    }
    return best;
}

// The crossings of the platform's outline with a segment.
std::vector<Location2> outlineCrossings(const platForm& platform, const pvector& segment)
{
    std::vector<Location2> crossings;
    for (int32_t i = 0; i < platform.numEdges(); ++i) {
        if (platform.isEdgeSlotEmpty(i)) {
            continue;
        }
        const pvector edge = platform.getLine(i).getPvector();
        bool parallel = false;
        const Location2 c = segment.intersect(edge, parallel, 1e-9);
        // The lines are crossed as endless ones, so the crossing has to be checked against both
        // the segment and the edge. An edge parallel to the segment adds nothing.
        if (!parallel && segment.isWithinSpan(c) && edge.isWithinSpan(c)) {
            crossings.push_back(c);
        }
    }
    return crossings;
}

// How far the platform reaches along the wall from the junction on the
// record's two core faces; false when it gives no extent.
bool findRoomPlatformExtent(const WallIntersection& record, const platForm& platform, std::array<double, 2>& reach)
{
    // Casts three rays from the junction along the wall, on the core's centre and its two faces,
    // and takes the nearest outline crossing on each. On false the reach still holds these large
    // starting values and must not be used.
    reach = {32766.0, 32766.0};
    const Wall& wall = *record.wall;
    const Location2 endPoint = wall.getEndPoint(static_cast<int16_t>(record.end));
    const WallVertex* vertex = nullptr;
    // The junction's vertex is the one nearest the record's end, and it must be closer than six
    // framing tolerances, or no extent is given.
    double nearest = 6.0 * framingTolerance();
    for (const WallVertexPtr& v : wall.getVertices()) {
        const double d = v->getLocation().distanceTo(endPoint);
        if (d < nearest) {
            nearest = d;
            vertex = v.get();
        }
    }
    if (vertex == nullptr) {
        return false;
    }
    const Location2 origin = vertex->getLocation();
    const Vector2 out = recordLeavingDirection(record);
    // The rays start on the core's lines across the wall at the junction.
    const Vector2 u = wallDirectionAtVertex(wall, vertex);
    // The rays end ten framing modules from the junction, so an outline edge further off is not
    // counted as a crossing.
    const double reachLimit = 10.0 * framingModule();
    auto nearestCrossing = [&](double offset, int& count) {
        Location2 s = origin;
        s.offsetBy(u.dy * offset, -u.dx * offset);
        const pvector line(s, Vector2(out.dx, out.dy, reachLimit));
        const std::vector<Location2> crossings = outlineCrossings(platform, line);
        count = static_cast<int>(crossings.size());
        double best = 32766.0;
        double distance = 0.0;
        bool found = false;
        for (const Location2& c : crossings) {
            // The crossings of one ray lie on one line, so the sum of the two coordinate
            // differences puts them in the same order as their true distance.
            const double manhattan = std::fabs(c.x - s.x) + std::fabs(c.y - s.y);
            if (manhattan < best) {
                best = manhattan;
                distance = line.distanceAlong(STARTV, c);
                found = true;
            }
        }
        return std::pair<bool, double>(found, distance);
    };
    const double side0 = wall.getLayerLineOffset(0, 0, 0);
    int centreCount = 0;
    int ignored = 0;
    const auto [hasC, c] = nearestCrossing(coreCentreOffset(wall), centreCount);
    // The centre ray has to cross the outline at least twice within its length. It decides whether
    // there is an extent at all, while a face without a crossing is filled in below.
    if (!hasC || centreCount < 2) {
        return false;
    }
    const auto [has0, d0] = nearestCrossing(side0, ignored);
    const auto [has1, d1] = nearestCrossing(wall.getLayerLineOffset(1, 0, 0), ignored);
    // A face without a crossing takes the other face's distance mirrored about the centre: with
    // the centre at 10 and face 1 at 12, face 0 gets 2 * 10 - 12 = 8. With neither face crossed,
    // both take the centre's distance.
    if (!has0 && has1) {
        reach = {2 * c - d1, d1};
    } else if (!has0 && !has1) {
        reach = {c, c};
    } else if (has0 && !has1) {
        // Face 0 lies much further from the centre than face 1, as when its ray passes a corner of
        // the outline and meets another edge. With the centre at 10, face 1 at 11, face 0 at 30
        // and side0 at -3, the gap of 20 exceeds both 2 and 3, so face 0 becomes 9.
        reach = {d0, 2 * c - d0};
    } else if (std::fabs(c - d0) > 2 * std::fabs(d1 - c) && std::fabs(c - d0) > std::fabs(side0)) {
        reach = {2 * c - d1, d1};
    } else {
        reach = {d0, d1};
        // The same test for face 1, with face 0 as the one to mirror.
        if (std::fabs(d1 - c) > 2 * std::fabs(c - d0) && std::fabs(d1 - c) > std::fabs(side0)) {
            reach[1] = 2 * c - d0;
        }
    }
    return true;
}

// One such wall in a corner makes chooseThroughWall's examination stop. A railing takes part just
// when bit 0x4 of its railing flags is set.
bool takesNoPart(const Wall& wall)
{
    return wall.isInvisible() || wall.isBeam() || wall.getWallOption7() != 0 ||
           (wall.isRailing() && (wall.getRailingFlags() & 0x4) == 0);
}

// The crossing of two lines, taken when it lies within the extent of both
// walls (widened by the allowance).
bool crossingWithin(const pvector& a, const pvector& b, double allowance, Location2& at)
{
    bool parallel = false;
    // The point is written before the checks, so after a false answer it may hold a crossing that
    // lies outside the walls, or the result of parallel lines.
    at = a.intersect(b, parallel, 1e-9);
    if (parallel) {
        return false;
    }
    auto within = [&at, allowance](const pvector& line) {
        // With a length of 100 and an allowance of 0.5, positions from -0.5 to 100.5 along the
        // line are accepted.
        const double t = line.distanceAlong(STARTV, at);
        return t >= -allowance && t <= line.getLength() + allowance;
    };
    return within(a) && within(b);
}

bool nearJunction(const Location2& p, const Location2& junction)
{
    // The distance is the sum of the two coordinate differences, so the accepted area is a diamond
    // round the junction and not a circle.
    return std::fabs(p.x - junction.x) + std::fabs(p.y - junction.y) <= framingModule();
}

// Where the reference lines of two walls cross within the extent of both
// (widened by the allowance) and within a framing module of the junction.
// A curved wall's reference line is its arc: its chord may run along the
// other wall, or cross it away from the junction.
bool referenceLinesMeet(const Wall& a, const Wall& b, double allowance, const Location2& junction, Location2& at)
{
    if (!a.isCurved() && !b.isCurved()) {
        return crossingWithin(a.getReferenceLine(), b.getReferenceLine(), allowance, at) && nearJunction(at, junction);
    }
    auto within = [&at, allowance](const Wall& wall) {
        const double t = wall.getDistanceAlong(at);
        return t >= -allowance && t <= wall.getLength() + allowance;
    };
    // The order of the tests matters: wallCurvesCross has to write the crossing before the lambda
    // measures it along the two walls.
    return wallCurvesCross(a, 0.0, b, 0.0, junction, at) && within(a) && within(b) && nearJunction(at, junction);
}

pvector coreCentreLine(const WallIntersection& record)
{
    return recordLineAtOffset(record, coreCentreOffset(*record.wall));
}

bool inBand(double degrees)
{
    // The two bands are opposite each other, so a wall counts the same whichever way it was drawn:
    // 45 and 225 degrees are both inside. Of two walls at 0 and 90 degrees, the one at 90 is
    // inside.
    return (degrees > 5.0 && degrees < 95.0) || (degrees > 185.0 && degrees < 275.0);
}

// The direction in degrees in which a record's wall runs at the corner, in
// the wall's own sense: a curved wall's tangent there, since its chord may
// point anywhere within half its turn of it.
double cornerDirectionDegrees(const WallIntersection& r)
{
    if (!r.wall->isCurved()) {
        return r.wall->getAngleDegrees();
    }
    const Vector2 leaving = recordLeavingDirection(r);
    // The leaving direction points away from the junction. At end 1 that is against the wall's own
    // direction, so it is turned round to match what getAngleDegrees gives for a straight wall.
    const double sense = r.end == 1 ? -1.0 : 1.0;
    return std::atan2(sense * leaving.dy, sense * leaving.dx) * 180.0 / Vector2::kPi;
}

// The corner's order for the examination: records marked by the same-type
// check first, then those in the band of directions.
void sortCornerRecords(std::vector<WallIntersection*>& records, const wallFrameSpec& spec)
{
    // chooseThroughWall examines the records in this order and an equal candidate does not replace
    // an earlier one, so the order helps to decide which wall runs through.
    bool turn = spec.hasOption(wallFrameSpec::kTurnCornerDirections);
    for (const WallIntersection* r : records) {
        // The first wall with attached walls and a non-zero option 28 overrides the
        // specification's setting, and the turn then depends on whether that wall lies within 45
        // degrees of the y axis.
        if (r->wall->hasAttachedWalls() && r->wall->getWallOption28() != 0) {
            double folded = std::fmod(cornerDirectionDegrees(*r), 180.0);
            // fmod keeps the sign of its first argument, so -30 stays -30 and becomes 150 here.
            if (folded < 0.0) {
                folded += 180.0;
            }
            turn = folded > 45.0 && folded < 135.0;
            break;
        }
    }
    auto bandOf = [turn](const WallIntersection& r) {
        // Turning by 10 degrees exchanges the favoured direction: a wall at 0 becomes 10 and falls
        // in the band, while one at 90 becomes 100 and falls out of it.
        double degrees = cornerDirectionDegrees(r) + (turn ? 10.0 : 0.0);
        degrees = std::fmod(degrees, 360.0);
        if (degrees < 0.0) {
            degrees += 360.0;
        }
        // A wall with option byte 12 set is kept out of the band, so it does not move ahead of
        // other walls on account of its direction.
        return inBand(degrees) && r.wall->getWallOption12() == 0;
    };
    for (size_t j = 1; j < records.size(); ++j) {
        for (size_t k = 0; k < j; ++k) {
            WallIntersection* rj = records[j];
            WallIntersection* rk = records[k];
            const bool markedJ = rj->has(WallIntersection::kSameTypeThrough);
            const bool markedK = rk->has(WallIntersection::kSameTypeThrough);
            // A marked record changes places with whatever stands before it, even another marked
            // one, so the last marked record ends up first. Unmarked records move ahead just when
            // they are in the band and the earlier one is neither marked nor in it.
            if (markedJ || (!markedK && bandOf(*rj) && !bandOf(*rk))) {
                std::swap(records[j], records[k]);
            }
        }
    }
}

// Where R's side line at offsetR meets M's at offsetM: a curved wall's side
// line is its arc, the crossing the one nearest the meeting point, so that
// the reach ends on the other wall's face as the plates do; where an arc
// and the other line do not meet (a wall leaving nearly along the arc),
// the tangent lines at the junction.
bool sideLinesMeet(const WallIntersection& R, double offsetR, const WallIntersection& M, double offsetM,
                   const Location2& meeting, Location2& at)
{
    if (wallLinesCross(*R.wall, offsetR, *M.wall, offsetM, meeting, at)) {
        return true;
    }
    // Two straight walls have no other lines to try, since their side lines are straight already.
    if (!R.wall->isCurved() && !M.wall->isCurved()) {
        return false;
    }
    bool parallel = false;
    at = recordLineAtOffset(R, offsetR).intersect(recordLineAtOffset(M, offsetM), parallel, 0.01);
    return !parallel;
}

// The reach of R's plates at the meeting point with its neighbour M, on
// both sides of R's core.
void computeRecordReach(const Location2& meeting, WallIntersection& R, const WallIntersection& M, int sign,
                        const std::vector<Location2>& plateEnds, const wallFrameSpec& spec)
{
    const int lv = R.level;
    // Read before the loop because the loop itself marks the level active. Otherwise side 1 of a
    // level active for the first time would be compared with a reach that was never set.
    const bool wasActive = R.levelActive[static_cast<size_t>(lv)] != 0;
    for (int s = 0; s < 2; ++s) {
        // The face of M that side s of R ends on. When both walls have the same end at the
        // junction, they leave it in opposite senses of their sides, so the face numbers are
        // exchanged.
        int t = R.end == M.end ? 1 - s : s;
        if (!spec.plainCornerReaches && (M.isThroughHalf() || R.has(WallIntersection::kInCorner))) {
            // A point one framing module along R shows on which side of M the wall R lies. Both
            // sides of R then end on M's face towards R, or on the far face when sign is negative.
            const Location2 probe = recordPointFromEnd(R, framingModule(), 0.0);
            t = M.wall->getSignedDistance(probe) < 0.0 ? 0 : 1;
            if (sign < 0) {
                t = 1 - t;
            }
        }
        Location2 c;
        if (!sideLinesMeet(R, R.wall->getLayerLineOffset(static_cast<int16_t>(s), 0, 0), M,
                           M.wall->getLayerLineOffset(static_cast<int16_t>(t), 0, 0), meeting, c)) {
            // Where the side lines do not meet, this side keeps its earlier reach, and the level
            // is not made active on its account.
            continue;
        }
        const double reach = fromRecordEnd(R, c);
        double& slot = R.reach[static_cast<size_t>(lv)][static_cast<size_t>(s)];
        // On a level already active the reach can only grow, so a second call for the other
        // neighbour keeps the longer of the two.
        slot = wasActive ? std::max(slot, reach) : reach;
        R.levelActive[static_cast<size_t>(lv)] = 1;
    }
    if (!spec.plainCornerReaches) {
        for (const Location2& end : plateEnds) {
            const double along = fromRecordEnd(R, end);
            for (double& slot : R.reach[static_cast<size_t>(lv)]) {
                // A plate end of the through wall that lies further along R pushes both of R's
                // sides out to it, so R's level starts no nearer than that.
                slot = std::max(slot, along);
            }
        }
    }
}

// Runs after computeRecordReach has handled the first neighbour. With plain reaches the second
// neighbour is worked in here; otherwise the difference between R's two sides is turned into a
// level adjustment.
void applyReachAdjust(WallIntersection& R, const WallIntersection& N, const Location2& meeting,
                      const std::vector<Location2>& plateEnds, const wallFrameSpec& spec)
{
    const size_t lv = static_cast<size_t>(R.level);
    auto& r = R.reach[lv];
    if (spec.plainCornerReaches) {
        computeRecordReach(meeting, R, N, +1, plateEnds, spec);
        if (spec.equalSideReaches) {
            r[0] = r[1] = std::max(r[0], r[1]);
        }
        return;
    }
    if (r[0] != r[1]) {
        // Half the difference between the sides, in framing divisions: reaches of 5.5 and 3.5 with
        // 16 divisions give 2 * 16 / 2 = 16. The sign is reversed at end 1. It has to be taken
        // before the sides are made equal, as the difference is gone afterwards.
        int16_t adjust = static_cast<int16_t>(std::lround((r[0] - r[1]) * framingDivisions() / 2.0));
        R.levelAdjust[lv] = static_cast<int16_t>(R.end == 1 ? -adjust : adjust);
        if (spec.equalSideReaches) {
            r[0] = r[1] = std::max(r[0], r[1]);
            R.flags |= WallIntersection::kEqualReaches;
        }
    }
}

// Expects the order that chooseThroughWall leaves: by angle round the junction, with the through
// wall at index 0 when there is one. Records in the corner are handled first, then the remaining
// ones that end against their neighbours.
void computeCornerReaches(std::vector<WallIntersection*>& records, const Location2& junction, bool haveThrough,
                          const wallFrameSpec& spec)
{
    const size_t n = records.size();
    std::vector<Location2> plateEnds;
    WallIntersection* T = records.front();
    // The through wall's two plate ends, taken while its reach is still the one it came with,
    // since the loop below may lengthen it.
    if (haveThrough && !T->isThroughHalf() && T->levelActive[static_cast<size_t>(T->level)] != 0) {
        for (int s = 0; s < 2; ++s) {
            plateEnds.push_back(recordPointFromEnd(*T, T->reach[static_cast<size_t>(T->level)][static_cast<size_t>(s)],
                                             T->wall->getLayerLineOffset(static_cast<int16_t>(s), 0, 0)));
        }
    }
    auto isLinked = [](const WallIntersection* r) { return r->has(WallIntersection::kInCorner) || r->isThroughHalf(); };
    for (size_t i = 0; i < n; ++i) {
        WallIntersection* R = records[i];
        if (!R->has(WallIntersection::kInCorner) || R->isThroughHalf()) {
            continue;
        }
        // Looks back round the ring for the nearest record that is in the corner or a through
        // half. Adding n before subtracting keeps the index from going below zero: for i = 0 of 4
        // it starts at 3.
        size_t m = (i + n - 1) % n;
        while (m != i && !isLinked(records[m])) {
            m = (m + n - 1) % n;
        }
        // The search came back to its start, so R is the one linked record. No later record can be
        // in the corner either, and the loop can end.
        if (m == i) {
            break;
        }
        // The next linked record in the other direction. One is sure to be found, since the search
        // above found one, and with two linked records it is the same as m.
        size_t k = (i + 1) % n;
        while (k != i && !isLinked(records[k])) {
            k = (k + 1) % n;
        }
        const double allowance = 0.1 * framingTolerance();
        Location2 meeting;
        bool met = referenceLinesMeet(*R->wall, *records[m]->wall, allowance, junction, meeting);
        if (!met) {
            met = referenceLinesMeet(*R->wall, *records[k]->wall, allowance, junction, meeting);
        }
        // Without a crossing of the reference lines there is no meeting point to measure to, and R
        // keeps the reach it has.
        if (!met) {
            continue;
        }
        // The through wall, at index 0, gets a sign of -1 and so runs on to the far face of its
        // neighbour, while the others stop at the near face.
        computeRecordReach(meeting, *R, *records[m], haveThrough && i == 0 ? -1 : +1, {}, spec);
        applyReachAdjust(*R, *records[k], meeting, plateEnds, spec);
    }
    // The remaining records end against the corner, so their direct neighbours on either side are
    // used, linked or not. These calls pass the through wall's plate ends as well.
    for (size_t i = 0; i < n; ++i) {
        WallIntersection* R = records[i];
        if (R->has(WallIntersection::kInCorner) || R->isThroughHalf()) {
            continue;
        }
        WallIntersection* M = records[(i + n - 1) % n];
        WallIntersection* N = records[(i + 1) % n];
        auto allowanceFor = [](const WallIntersection& r) {
            // A through half may be met by a wall that stops at its side and not on its reference
            // line, so its allowance grows with the thickness of its main layer.
            return r.isThroughHalf() ? framingTolerance() * r.wall->getMainLayerThickness(0) : 0.1 * framingTolerance();
        };
        Location2 meeting;
        bool met = referenceLinesMeet(*R->wall, *M->wall, allowanceFor(*M), junction, meeting);
        if (!met) {
            met = referenceLinesMeet(*R->wall, *N->wall, allowanceFor(*N), junction, meeting);
        }
        if (met) {
            computeRecordReach(meeting, *R, *M, +1, plateEnds, spec);
            applyReachAdjust(*R, *N, meeting, plateEnds, spec);
        }
    }
}

} // namespace

// Marks the records that form the corner, picks the wall that runs through and puts it first. On
// false the records are left in order of angle, with no wall in the first place for a reason.
bool chooseThroughWall(std::vector<WallIntersection*>& records, const Location2& junction, const wallFrameSpec& spec)
{
    sortCornerRecords(records, spec);
    const size_t n = records.size();
    WallIntersection* firstHalf = nullptr;
    WallIntersection* lastHalf = nullptr;
    WallIntersection* best = nullptr;
    bool haveLine = false;
    Vector2 lineDirection;
    size_t linePosition = 0;
    Location2 lastMeeting(0, 0);
    bool haveLastMeeting = false;
    // The largest cosine between two directions that still counts as square. At 0.0001 the walls
    // must be square to within about 0.006 degrees.
    double h = 0.0001;
    // One pass over the records; false means that a wall takes no part or that a record meets
    // neither neighbour. The corner line and the best candidate are kept outside the lambda, so a
    // later pass goes on from what an earlier one found.
    auto examine = [&](int pass) {
        for (size_t i = 0; i < n; ++i) {
            WallIntersection* R = records[i];
            WallIntersection* N = records[(i + 1) % n];
            WallIntersection* P = records[(i + n - 1) % n];
            // The mark is cleared as each record is reached, so a pass decides it afresh and marks
            // left from another level do not stay on the records it visits.
            R->flags &= static_cast<uint16_t>(~WallIntersection::kInCorner);
            if (takesNoPart(*R->wall)) {
                return false;
            }
            // The halves are noted in the first pass alone; a later pass would meet the same half
            // again and put it in lastHalf.
            if (pass == 1 && R->isThroughHalf()) {
                (firstHalf == nullptr ? firstHalf : lastHalf) = R;
            }
            Location2 M;
            const double allowance = 0.1 * framingTolerance();
            // The core's centre lines are tried with the next record first, then the reference
            // lines with the previous one. One of the two crossings is enough.
            bool met = crossingWithin(coreCentreLine(*R), coreCentreLine(*N), allowance, M);
            if (!met) {
                met = referenceLinesMeet(*R->wall, *P->wall, allowance, junction, M);
            }
            if (!met) {
                return false;
            }
            lastMeeting = M;
            haveLastMeeting = true;
            const Vector2 d = recordLeavingDirection(*R);
            // Until a corner line is set, R is compared with the next record and has to be square
            // to it. After that it is compared with the line itself and may be square to it or run
            // along it, the latter within a sine of 0.01.
            if ((!haveLine && std::fabs(d.dot(recordLeavingDirection(*N))) < h) ||
                (haveLine && (std::fabs(d.dot(lineDirection)) < h || std::fabs(d.cross(lineDirection)) < 0.01))) {
                R->flags |= WallIntersection::kInCorner;
                // The first record found square gives the corner its line, and its position tells
                // the third pass how far it has to go.
                if (!haveLine) {
                    haveLine = true;
                    lineDirection = d;
                    linePosition = i;
                }
                const int lv = R->level;
                // A wall whose level already has a mean reach at or beyond the meeting point
                // cannot run through it: with the meeting at 0, a reach of 6 rules the wall out
                // and one of -2 lets it in.
                const bool candidate = R->levelActive[static_cast<size_t>(lv)] == 0 ||
                                       R->meanReach(lv) < fromRecordEnd(*R, M);
                if (candidate) {
                    bool replace = best == nullptr;
                    if (!replace) {
                        const bool outR = R->has(WallIntersection::kOutside);
                        const bool outB = best->has(WallIntersection::kOutside);
                        // A wall marked as outside comes before one that is not, and that alone
                        // decides. The other properties are compared just when both walls agree in
                        // this.
                        if (outR != outB) {
                            replace = outR;
                        } else if (best->wall->isRailing() && !R->wall->isRailing()) {
                            // One of these differences is enough, so a thinner wall with flag
                            // 0x800 still takes the place of a thicker one without it. When none
                            // applies, the earlier candidate stays.
                            replace = true;
                        } else if ((best->wall->getWallOption12() != 0 && R->wall->getWallOption12() == 0) ||
                                   R->wall->getThickness() > best->wall->getThickness() ||
                                   ((best->wall->getWallFlags() & 0x800) == 0 && (R->wall->getWallFlags() & 0x800) != 0) ||
                                   ((best->wall->getWallFlags() & 0x2) != 0 && (R->wall->getWallFlags() & 0x2) == 0)) {
                            replace = true;
                        }
                    }
                    if (replace) {
                        best = R;
                    }
                }
            }
            // The third pass ends once it reached the record before the one
            // that set the corner line.
            if (pass == 3 && haveLine && i + 1 >= linePosition) {
                return true;
            }
        }
        return true;
    };
    const bool whole = examine(1);
    if (whole && !haveLine) {
        // No neighbours were square, so slanted corners are allowed. Since the cosine of 45
        // degrees is about 0.7071, two walls may meet at 45 to 135 degrees, while with more walls
        // 0.2 allows about 11.5 degrees off square.
        h = n == 2 ? 0.7072 : 0.2;
        if (n == 3 && firstHalf != nullptr && haveLastMeeting) {
            int16_t nearEnd = 0;
            // For a through half 6 thick, a distance below -1.8 from its nearest end to the last
            // meeting point gives three walls the same wide limit as two.
            if (firstHalf->wall->getNearestEndDistance(lastMeeting, nearEnd) < -0.3 * firstHalf->wall->getThickness()) {
                h = 0.7072;
            }
        }
        // The second pass repeats the search with the wider limit, and the third follows if it got
        // through every record.
        if (examine(2)) {
            examine(3);
        }
    } else if (whole) {
        // Records before the one that set the corner line were compared with their neighbour
        // alone. This pass goes over them again with the line known.
        examine(3);
    }
    // The examination had its own order. computeCornerReaches takes neighbours in the list as
    // neighbours round the junction, so the order by angle has to be restored.
    std::stable_sort(records.begin(), records.end(),
                     [](const WallIntersection* a, const WallIntersection* b) { return a->angle < b->angle; });
    WallIntersection* through = nullptr;
    if (firstHalf != nullptr && lastHalf != nullptr) {
        through = lastHalf;
        const int lv = lastHalf->level;
        // Of two halves the last one runs through, unless its level is not active or its mean
        // reach stops short of the last meeting point; then the first half does.
        if (lastHalf->levelActive[static_cast<size_t>(lv)] == 0 ||
            lastHalf->meanReach(lv) < (haveLastMeeting ? fromRecordEnd(*lastHalf, lastMeeting) : 0.0)) {
            through = firstHalf;
        }
    } else if (firstHalf != nullptr) {
        // A wall passing through the junction runs through it also when
        // only one of its halves shares the level (the other lies beyond a
        // room's edge): a wall ending against its side cannot run through
        // it, or both would be framed over the same space.
        through = firstHalf;
    } else {
        through = best;
    }
    if (through == nullptr) {
        return false;
    }
    const auto at = std::find(records.begin(), records.end(), through);
    // Rotating, unlike swapping, keeps the neighbours round the junction: A, B, T, C with T
    // running through becomes T, C, A, B.
    std::rotate(records.begin(), at, records.end());
    return true;
}

// --- Record queries ------------------------------------------------------------------------

double WallIntersection::getLevelBottom(int i) const
{
    // An index out of range and an empty entry both answer 0, which can also be the elevation of a
    // real platform.
    if (i < 0 || i >= kPlatformEntries) {
        return 0.0;
    }
    const platForm* p = platforms[static_cast<size_t>(i)];
    if (p == nullptr) {
        return 0.0;
    }
    const platForm* below = i > 0 ? platforms[static_cast<size_t>(i - 1)] : nullptr;
    // A platform above the one before it bounds the level from above, so its underside counts: an
    // elevation of 109 with a thickness of 10 gives 99. Entry 0, or one no higher than the entry
    // before it, gives its own elevation.
    if (i == 3 || ((i == 1 || i == 2) && below != nullptr && p->getElevation() > below->getElevation())) {
        return p->getElevation() - framingFromDivisions(p->getThicknessSteps());
    }
    return p->getElevation();
}

// Finds the level that goes from a kind 2 platform up to a floor platform of another floor or a
// ceiling of this one. The answer is the index of the level's lower platform, or -1.
int WallIntersection::findLevelBreak() const
{
    const int floor = wall != nullptr ? floorOf(*this) : -1;
    for (int i = 0; i < kLevels; ++i) {
        const platForm* bottom = platforms[static_cast<size_t>(i)];
        const platForm* top = platforms[static_cast<size_t>(i + 1)];
        // The platforms are filled without gaps, so the first empty entry ends the search.
        if (bottom == nullptr || top == nullptr) {
            return -1;
        }
        if (bottom->getPlatKind() == 2 && ((isFloorPlatform(*top) && top->getFloorNo() != floor) ||
                                           (top->getPlatKind() == 3 && top->getFloorNo() == floor))) {
            return i;
        }
    }
    return -1;
}

double levelReach(const WallIntersection& record, int side, double* top)
{
    const int n = record.platformCount();
    if (top != nullptr) {
        *top = 0.0;
    }
    if (n < 2) {
        return 0.0;
    }
    // The topmost level of the record: with three platforms there are two levels, and the answer
    // is level 1. The upper bound keeps the index inside the reach array.
    const size_t level = static_cast<size_t>(std::min(n - 2, WallIntersection::kLevels - 1));
    if (top != nullptr) {
        const platForm* upper = record.platforms[level + 1];
        *top = upper->getElevation() - framingFromDivisions(upper->getThicknessSteps());
    }
    // Side 5 asks for the mean of both sides, side 1 for the second, and other values for the
    // first.
    if (side == 5) {
        return record.meanReach(static_cast<int>(level));
    }
    return record.reach[level][static_cast<size_t>(side == 1 ? 1 : 0)];
}

// --- The steps of a ring -------------------------------------------------------------------

void findJunctionPlatforms(std::vector<WallIntersection*>& ring, std::vector<platForm*>& platforms)
{
    // Gives each record its floor, then its ceiling, and gathers the platforms found into one list
    // for the ring. Then it adds the platform over the junction to the records that have no level
    // break yet. computeLevelReaches needs both results.
    if (ring.empty()) {
        return;
    }
    double R = 0.0;
    for (const WallIntersection* r : ring) {
        // The largest core offset plus core thickness in the ring. Points this far along and
        // beside a wall are clear of its core: centred cores of 4 and 6 give 6.
        R = std::max(R, std::fabs(coreCentreOffset(*r->wall)) + r->wall->getMainLayerThickness(0));
    }
    const Location2 junction = junctionPointOf(ring);
    plan* floor = ring.front()->wall->getFloor();
    for (WallIntersection* record : ring) {
        const Wall& wall = *record->wall;
        // A through half's end lies away from the junction, so the distance from that end to the
        // junction is added first.
        const double distance = (record->isThroughHalf() ? fromRecordEnd(*record, junction) : 0.0) + R;
        const Location2 P = recordPointFromEnd(*record, distance, coreCentreOffset(wall));
        const Vector2 t = wallDirectionAtPoint(wall, P);
        const Vector2 left(-t.dy, t.dx, 1.0);
        const Location2 a(P.x + left.dx * R, P.y + left.dy * R);
        const Location2 b(P.x - left.dx * R, P.y - left.dy * R);
        // Floors are looked for on both sides of the wall, as they may differ there, but the
        // ceiling just above the wall's centre. A record therefore gets at most two platforms
        // here, the floor first when one was found.
        std::vector<platForm*> found = findPlatformsBeside(floor, a, b, false);
        for (platForm* p : findPlatformsBeside(floor, P, P, true)) {
            found.push_back(p);
        }
        record->platforms = {};
        for (size_t i = 0; i < found.size() && i < record->platforms.size(); ++i) {
            record->platforms[i] = found[i];
            insertByElevation(platforms, found[i]);
        }
    }
    // The platform over the junction from the next floor, or this floor's
    // ceiling.
    const int floorNumber = floor != nullptr ? floor->getFloorNumber() : -1;
    platForm* U = nullptr;
    for (platForm* p : platforms) {
        // The loop stops at the first match, which in a list kept by elevation is the lowest one
        // that fits.
        if ((isFloorPlatform(*p) && p->getFloorNo() == floorNumber + 1) || (p->getPlatKind() == 3 && p->getFloorNo() == floorNumber)) {
            U = p;
            break;
        }
    }
    if (U == nullptr) {
        Document* document = floor != nullptr ? floor->getDocument() : nullptr;
        plan* next = document != nullptr && floorNumber + 1 < document->getFloorCount() ? document->getFloorPlan(floorNumber + 1) : nullptr;
        // None of the platforms found fits, so the highest floor platform of the next floor is
        // taken, or else this floor's highest ceiling. The top floor has no next plan and goes
        // straight to the ceiling.
        U = highestOfKind(next, true);
        if (U == nullptr) {
            U = highestOfKind(floor, false);
        }
        if (U == nullptr || platforms.size() >= 3) {
            return;
        }
        platforms.push_back(U);
    }
    for (WallIntersection* record : ring) {
        // A record with a level break already ends at the next floor or at its ceiling and needs
        // no further top.
        if (record->findLevelBreak() >= 0) {
            continue;
        }
        const int count = record->platformCount();
        if (count >= WallIntersection::kPlatformEntries) {
            continue;
        }
        record->platforms[static_cast<size_t>(count)] = U;
        // The flag tells computeLevelReaches that the top entry was added here, so that this
        // platform's outline is not used to measure the level's extent.
        record->flags |= WallIntersection::kNextFloorPlatform;
    }
}

// Needs the records and the list as findJunctionPlatforms leaves them. It notes each platform's
// place in the list, measures the levels from the platform outlines and then clears levels of
// paired records that do not fit together.
void computeLevelReaches(std::vector<WallIntersection*>& ring, std::vector<platForm*>& platforms)
{
    for (WallIntersection* record : ring) {
        for (size_t i = 0; i < record->platforms.size(); ++i) {
            platForm* p = record->platforms[i];
            if (p == nullptr) {
                record->platformIndex[i] = -1;
                continue;
            }
            const auto at = std::find(platforms.begin(), platforms.end(), p);
            // The records should hold nothing that is missing from the shared list. The error is
            // reported and the entry gets -1, so the work goes on.
            if (at == platforms.end()) {
                framingReports().push_back(std::to_string(kPlatformNotListed));
                reportInternalError("source/wall/CalculateWallIntersections", __LINE__, kPlatformNotListed);
                record->platformIndex[i] = -1;
            } else {
                record->platformIndex[i] = static_cast<int16_t>(at - platforms.begin());
            }
        }
        if (record->platforms[0] == nullptr) {
            record->platformIndex[1] = -2;
        }
        const int count = record->platformCount();
        const Wall& wall = *record->wall;
        const double core = wall.getMainLayerThickness(0);
        for (int i = 0; i < WallIntersection::kLevels; ++i) {
            record->reach[static_cast<size_t>(i)] = {WallIntersection::kNoReach, WallIntersection::kNoReach};
            record->levelActive[static_cast<size_t>(i)] = 0;
            // Level i needs platforms i and i + 1, so a record with three platforms has levels 0
            // and 1, and the rest stay without a reach.
            if (i + 1 >= count) {
                continue;
            }
            platForm* bottom = record->platforms[static_cast<size_t>(i)];
            platForm* top = record->platforms[static_cast<size_t>(i + 1)];
            std::vector<platForm*> candidates{bottom};
            // A top added from the next floor is left out, as its outline does not belong to the
            // rooms beside this wall.
            if (!(record->has(WallIntersection::kNextFloorPlatform) && i + 2 == count)) {
                candidates.push_back(top);
            }
            for (platForm* p : platforms) {
                // Platforms strictly between the two, found by other records of the ring, may also
                // bound the level along this wall.
                if (p->getElevation() > bottom->getElevation() && p->getElevation() < top->getElevation()) {
                    candidates.push_back(p);
                }
            }
            std::array<double, 2> best{-std::numeric_limits<double>::max(), -std::numeric_limits<double>::max()};
            bool counted = false;
            for (platForm* candidate : candidates) {
                if (isExcludedPlatform(*candidate)) {
                    continue;
                }
                std::array<double, 2> r{};
                if (!findRoomPlatformExtent(*record, *candidate, r)) {
                    continue;
                }
                const double mean = (r[0] + r[1]) / 2.0;
                // An extent must add something on one side, lie on average within five core
                // thicknesses of the junction and stay below half the wall's length. With a core
                // of 4, a mean of 25 is dropped since it exceeds 20.
                if ((r[0] > best[0] || r[1] > best[1]) && std::fabs(mean) < 5.0 * core && mean < wall.getLength() / 2.0) {
                    // The sides are widened separately, so the result may join side 0 of one
                    // platform with side 1 of another.
                    best = {std::max(best[0], r[0]), std::max(best[1], r[1])};
                    counted = true;
                }
            }
            if (counted) {
                record->reach[static_cast<size_t>(i)] = best;
                record->levelActive[static_cast<size_t>(i)] = 1;
            }
        }
    }
    // Parallel records of one ring share their levels.
    if (ring.empty()) {
        return;
    }
    const double w = coreWidth(*ring.back()->wall);
    for (size_t a = 0; a < ring.size(); ++a) {
        WallIntersection* A = ring[a];
        if (A->isThroughHalf()) {
            continue;
        }
        for (size_t b = a + 1; b < ring.size(); ++b) {
            WallIntersection* B = ring[b];
            const Vector2 ta = A->wall->getEndTangent(static_cast<int16_t>(A->end));
            const Vector2 tb = B->wall->getEndTangent(static_cast<int16_t>(B->end));
            if (!ta.isParallelTo(tb, 0.0001)) {
                continue;
            }
            for (int i = 0; i < WallIntersection::kLevels; ++i) {
                const bool both = A->levelActive[static_cast<size_t>(i)] != 0 && B->levelActive[static_cast<size_t>(i)] != 0;
                // A level stays just when both walls have it and they do not overlap by more than
                // the core's width: with a width of 4, reaches of -3 and -2 add up to -5 and the
                // level is cleared on both.
                if (!both || A->meanReach(i) + B->meanReach(i) < -w) {
                    A->clearLevel(i);
                    B->clearLevel(i);
                }
            }
            // A record is paired with the first parallel one after it and no further.
            break;
        }
    }
    std::vector<WallIntersection*> halves;
    for (WallIntersection* r : ring) {
        if (r->isThroughHalf() && r->findLevelBreak() >= 0) {
            halves.push_back(r);
        }
    }
    for (size_t a = 0; a < halves.size(); ++a) {
        for (size_t b = a + 1; b < halves.size(); ++b) {
            const int la = halves[a]->findLevelBreak();
            const int lb = halves[b]->findLevelBreak();
            // The two halves belong to a wall that passes the junction. A sum above the tolerance
            // means that their levels leave a gap there, so neither is kept.
            if (halves[a]->meanReach(la) + halves[b]->meanReach(lb) > framingTolerance()) {
                halves[a]->clearLevel(la);
                halves[b]->clearLevel(lb);
            }
        }
    }
}

// For each pair of a bottom elevation and a top height it gathers the records that have such a
// level, then lets chooseThroughWall and computeCornerReaches work on that group. One ring can so
// have a different through wall on each level.
void matchCornerLevels(std::vector<WallIntersection*>& ring, std::vector<platForm*>& platforms,
                       const wallFrameSpec& spec)
{
    if (ring.empty()) {
        return;
    }
    // Each platform's elevation and the top of the walls under it. A
    // placeholder level (a platform at 0 without thickness) stands in for
    // missing platforms so that every ring has a bottom and a top to match;
    // only these two values of a platform are matched here.
    struct Level {
        double elevation;
        double top;
    };
    auto levelOf = [](double elevation, int16_t thickness) {
        return Level{elevation, elevation - framingFromDivisions(thickness)};
    };
    auto topOf = [](const platForm& p) { return p.getElevation() - framingFromDivisions(p.getThicknessSteps()); };
    std::vector<Level> list;
    list.reserve(std::max<size_t>(platforms.size(), 2));
    for (const platForm* p : platforms) {
        list.push_back(levelOf(p->getElevation(), p->getThicknessSteps()));
    }
    if (list.empty()) {
        list.assign(2, levelOf(0.0, 0));
    } else if (list.size() == 1 && ring.size() == 2) {
        list.push_back(list.front());
    }
    const double tol = framingTolerance();
    std::vector<double> bottoms;
    for (const Level& p : list) {
        // Elevations closer than the tolerance count as one bottom. The comparison with the last
        // one kept relies on equal heights standing next to each other in the list.
        if (bottoms.empty() || std::fabs(p.elevation - bottoms.back()) >= tol) {
            bottoms.push_back(p.elevation);
        }
    }
    const Location2 junction = junctionPointOf(ring);
    for (size_t b = 0; b < bottoms.size(); ++b) {
        std::vector<double> tops;
        for (const Level& p : list) {
            const double top = p.top;
            // The tops come from platforms at or above the bottom, heights within the tolerance
            // counted once. For platforms at 0, 1 thick, and at 109, 10 thick, the bottom 0 gets
            // the tops -1 and 99, and a record between the two platforms matches 99.
            if (p.elevation >= bottoms[b] + (b + 1 < bottoms.size() ? 0.0 : -tol) &&
                std::none_of(tops.begin(), tops.end(), [top, tol](double t) { return std::fabs(t - top) < tol; })) {
                tops.push_back(top);
            }
        }
        for (const double top : tops) {
            std::vector<WallIntersection*> corner;
            for (WallIntersection* record : ring) {
                bool matched = false;
                for (int i = 0; i < WallIntersection::kLevels; ++i) {
                    const platForm* lower = record->platforms[static_cast<size_t>(i)];
                    const platForm* upper = record->platforms[static_cast<size_t>(i + 1)];
                    if (lower == nullptr) {
                        break;
                    }
                    const double lowerElevation = lower->getElevation();
                    if (std::fabs(lowerElevation - bottoms[b]) >= tol) {
                        continue;
                    }
                    // A record with a single platform has no top to compare, so it joins the group
                    // for whichever top is being handled.
                    if (upper == nullptr && i == 0) {
                        record->flags |= WallIntersection::kAnyTop;
                        record->level = i;
                        matched = true;
                    } else if (upper != nullptr && std::fabs(topOf(*upper) - top) < tol) {
                        // The level is stored in the record because chooseThroughWall and
                        // computeCornerReaches read it from there. It has to be set for each group
                        // before they run, as the next group may use another level of the same
                        // record.
                        record->level = i;
                        matched = true;
                    }
                }
                if (matched) {
                    corner.push_back(record);
                }
            }
            // A wall alone on its level has no neighbour to end on and keeps the reach measured
            // from the platforms.
            if (corner.size() < 2) {
                continue;
            }
            // The choice has to come first: it reorders the group and sets the corner marks that
            // computeCornerReaches goes by. The ring itself keeps its order, since the group is a
            // list of its own.
            const bool haveThrough = chooseThroughWall(corner, junction, spec);
            computeCornerReaches(corner, junction, haveThrough, spec);
        }
    }
}
