/*
 * Sweeps a flat profile along a path of 3D points and adds the resulting faces to a plan3D model.
 * computeEdges() first makes one lengthwise edge for each path segment and profile point, by
 * explicit cut planes, by a frame at each path point or by a frame carried along the path. The
 * edges lie in one array, reached through edgeRings[segment][profile point]. emitPolygonFaces()
 * then trims and repairs these edges in place and spans sides and caps between their end points,
 * so the edges have to be computed before faces are emitted. build() runs both steps; a symbol
 * takes a path of its own without edges.
 */
#include "shape/Extrusion.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "error/MessagingSystem.h"
#include "view3d/CapFaces.h"
#include "view3d/Face.h"
#include "view3d/plan3D.h"

namespace {

// Failed checks of the engine go to the messaging system with their
// condition text; the engine goes on.
void extrusionCheck(bool holds, int line, const char* condition)
{
    // The check does not stop anything, so callers that cannot go on with a failed condition test
    // it again themselves.
    if (!holds && getMessagingSystem().assertionFailed("Extrusion", line, -1, condition)) {
        ::host::breakIntoDebugger();
    }
}

// A Vector3 keeps direction and length apart; their product is the full vector, so direction (0,
// 0, 1) with length 2 gives (0, 0, 2).
Location3 scaledVectorOf(const Vector3& v) { return {v.dx * v.length, v.dy * v.length, v.dz * v.length}; }

Vector3 toVector3(const Location3& p)
{
    Vector3 v = Vector3::fromLocation3(p);
    return v;
}

// Closest approach of two lines (point and direction): the point of the
// first line nearest the second; parallel is set for parallel lines.
Location3 extrusionClosestApproach(const Location3& p1, const Location3& d1, const Location3& p2,
                                   const Location3& d2, bool& parallel)
{
    const Location3 w = p1.difference(p2);
    const double a = d1.dot(d1);
    const double b = d1.dot(d2);
    const double c = d2.dot(d2);
    const double d = d1.dot(w);
    const double e = d2.dot(w);
    const double denominator = a * c - b * b;
    // For unit directions the denominator is the squared sine of the angle between the lines, so
    // they count as parallel below a sine of about 0.000001. Written as a negated comparison, the
    // test also takes a NaN as parallel and so avoids the division.
    parallel = !(std::fabs(denominator) > 1e-12 * std::max(1.0, a * c));
    if (parallel) {
        return p1;
    }
    const double s = (b * e - c * d) / denominator;
    const double t = (a * e - b * d) / denominator;
    const Location3 q1 = p1 + d1.scaled(s);
    const Location3 q2 = p2 + d2.scaled(t);
    // The result is halfway between the closest points of the two lines. For lines that meet this
    // is their crossing; for skew lines it lies on neither.
    return (q1 + q2).scaled(0.5);
}

// The edge from one point to another; a zero edge keeps a direction.
pvector3 edgeBetween(const Location3& from, const Location3& to, const Location3& fallbackDirection)
{
    // Two equal points give no direction, but the repair of collapsed edges still needs one. The
    // fallback is therefore stored with length zero, where unitDirectionOfEdge() can read it.
    if (from.difference(to).isZero()) {
        Vector3 v = toVector3(fallbackDirection);
        v.normalize();
        v.length = 0.0;
        return pvector3(from, v);
    }
    return pvector3(from, to);
}

// The length may be negative: the end then lies behind the start, seen along the stored direction.
// Tests for collapsed edges rely on the sign, comparisons of size take the absolute value.
double signedLength(const pvector3& edge) { return edge.getVector().length; }

Location3 unitDirectionOfEdge(const pvector3& edge)
{
    const Vector3& v = edge.getVector();
    Location3 d{v.dx, v.dy, v.dz};
    if (!v.isNormalized()) {
        d = d.normalized();
    }
    // A negative length turns the direction round, so the result points from the start to the end.
    // A zero length leaves the stored direction as it is.
    return v.length < 0.0 ? d.negated() : d;
}

} // namespace

// The plane is given by a point and its normal, held as the start and the vector of an edge. The
// distance along the line is signed, so the result can lie behind the line's start: a plane at
// height 10 and a line rising from height 4 give 6, a line rising from height 12 gives -2. A line
// within about 0.006 degrees of the plane's own direction gives back its start.
Location3 intersectWithPlane(const pvector3& plane, const pvector3& line)
{
    Vector3 normal = plane.getVector();
    extrusionCheck(normal.isNormalized() || std::fabs(normal.length) < 0.0000001, __LINE__,
                   "getNormalized() || pv3.vGetlength() < .0000001");
    const Location3 n = Location3{normal.dx, normal.dy, normal.dz}.normalized();
    const Location3 d = unitDirectionOfEdge(line);
    const double cosine = n.dot(d);
    if (std::fabs(cosine) < 0.0001) {
        return line.getStart();
    }
    const double t = n.dot(plane.getStart().difference(line.getStart())) / cosine;
    return line.getStart() + d.scaled(t);
}

// The front entries serve the start of the path and the back entries its end, so both lists have
// to hold at least one vector when faces are emitted. Two entries do not switch on the frames for
// each point, since that takes a path of three or more points.
Extrusion::Extrusion()
{
    outVectors.assign(2, Vector3());
    Vector3 up;
    up.dz = 1.0;
    up.length = 1.0;
    up.normalized = 1;
    upVectors.assign(2, up);
}

Extrusion::~Extrusion() = default;

// The coordinates are kept by pointer, so the array has to stay alive and unchanged until the last
// build. Both counts are numbers of coordinates, not of points: a closed rectangle of five points
// has 10.
void Extrusion::setProfile(const double* coordinates, int32_t sides, int32_t total, bool reverseBox)
{
    profile = coordinates;
    sideCount = sides;
    lnum2 = total;
    makeBoxProfile(reverseBox);
}

// Finds the profile's bounding rectangle. Up to five points (10 coordinates) no box is made, and
// build() then does a single pass.
void Extrusion::makeBoxProfile(bool reverse)
{
    boxProfile.clear();
    if (lnum2 <= 10 || profile == nullptr) {
        return;
    }
    double minX = std::numeric_limits<double>::max();
    double minY = minX;
    double maxX = -minX;
    double maxY = -minX;
    for (int32_t i = 0; i + 1 < lnum2; i += 2) {
        minX = std::min(minX, profile[i]);
        maxX = std::max(maxX, profile[i]);
        minY = std::min(minY, profile[i + 1]);
        maxY = std::max(maxY, profile[i + 1]);
    }
    // Five points clockwise from the upper left, the first repeated to close the ring. Reversing
    // exchanges the second and fourth corners, which makes the ring run anticlockwise from the
    // same starting point.
    boxProfile = {minX, maxY, maxX, maxY, maxX, minY, minX, minY, minX, maxY};
    if (reverse) {
        std::swap(boxProfile[2], boxProfile[6]);
        std::swap(boxProfile[3], boxProfile[7]);
    }
}

// computeEdges() and emitPolygonFaces() both ask this, so edges made from point frames are also
// the ones whose sides are split into triangles. Explicit frames take precedence over both kinds
// of point frame.
bool Extrusion::hasPerPointFrames() const
{
    if (explicitFrames) {
        return false;
    }
    if (perPointFrames) {
        return true;
    }
    return pathCount >= 3 &&
           (upVectors.size() == size_t(pathCount) || outVectors.size() == size_t(pathCount));
}

// A profile with a box is built twice into the same model, first as its bounding box and then as
// itself. The pass flags are stamped on the faces and tell the two sets apart. Without a model the
// edges are still computed, and those of the real profile remain at the end.
void Extrusion::build(plan3D* model)
{
    if (symbol == nullptr && !boxProfile.empty()) {
        const double* savedProfile = profile;
        const int32_t savedSides = sideCount;
        const int32_t savedTotal = lnum2;
        profile = boxProfile.data();
        sideCount = 10;
        lnum2 = 10;
        passFlags = static_cast<uint8_t>(passFlags | kBoxPass);
        computeEdges();
        if (model != nullptr) {
            emitPolygonFaces(*model);
        }
        passFlags = static_cast<uint8_t>((passFlags & ~kBoxPass) | kProfilePass);
        profile = savedProfile;
        sideCount = savedSides;
        lnum2 = savedTotal;
        // The box and the profile differ in points per ring, so the edges and their row pointers
        // have to be made again for the second pass.
        computeEdges();
        if (model != nullptr) {
            emitPolygonFaces(*model);
        }
        passFlags = static_cast<uint8_t>(passFlags & ~kProfilePass);
        return;
    }
    if (symbol == nullptr) {
        computeEdges();
    }
    if (model == nullptr) {
        return;
    }
    if (symbol != nullptr) {
        emitSymbolFaces(model);
    } else {
        emitPolygonFaces(*model);
    }
}

// Emits faces from the edges as they stand, without computing them. Changes made to the edges
// after computeEdges(), such as those of offsetHorizontalRuns(), therefore reach the model this
// way, while build() would overwrite them.
void Extrusion::buildFaces(plan3D* model)
{
    if (model == nullptr) {
        return;
    }
    if (symbol != nullptr) {
        emitSymbolFaces(model);
    } else {
        emitPolygonFaces(*model);
    }
}

// Gives the sweep a return at both ends by adding a short segment square to the path before the
// first point and after the last. Without lead points it turns both caps on and does a plain
// build.
void Extrusion::buildWithLeadPoints(plan3D* model, bool rightSide)
{
    if (!leadPoints) {
        startCap = true;
        endCap = true;
        build(model);
        return;
    }
    extrusionCheck(l3 != nullptr, __LINE__, "l3 != NULL");
    if (l3 == nullptr || pathCount < 2) {
        build(model);
        return;
    }
    Location3* realFirst = l3;
    const int32_t realCount = pathCount;
    // The extra points are written into the path array itself, so it needs a writable slot before
    // its first point and one after its last. Both slots get their old contents back at the end.
    Location3* before = realFirst - 1;
    Location3* after = realFirst + realCount;
    const Location3 savedBefore = *before;
    const Location3 savedAfter = *after;
    const Vector3 savedFirstOut = outVectors.front();
    const Vector3 savedLastOut = outVectors.back();

    // In plan the perpendicular lies to the left of the direction of travel: direction (1, 0)
    // gives (0, 1), and (0, -1) for the right side. Heights are ignored, so a lead segment is
    // level even on a sloping path.
    auto horizontalPerpendicular = [rightSide](const Location3& from, const Location3& to) {
        const Location3 horizontal = Location3{to.x - from.x, to.y - from.y, 0.0}.normalized();
        Location3 perpendicular{-horizontal.y, horizontal.x, 0.0};
        return rightSide ? perpendicular.negated() : perpendicular;
    };
    const Location3 firstDirection = realFirst[1].difference(realFirst[0]);
    const Location3 lastDirection = realFirst[realCount - 1].difference(realFirst[realCount - 2]);
    *before = realFirst[0] + horizontalPerpendicular(realFirst[0], realFirst[1]);
    *after = realFirst[realCount - 1] + horizontalPerpendicular(realFirst[realCount - 2], realFirst[realCount - 1]);
    // On the lead segments the profile's out direction runs along the path, backwards at the start
    // and forwards at the end. With a carried frame and a level path, a profile point 3 out then
    // makes a return 3 long before it turns the corner.
    Vector3 firstOut = toVector3(firstDirection.normalized().negated());
    firstOut.normalize();
    Vector3 lastOut = toVector3(lastDirection.normalized());
    lastOut.normalize();
    outVectors.front() = firstOut;
    outVectors.back() = lastOut;

    l3 = before;
    pathCount = realCount + 2;
    build(model);
    // The path and vectors go back to what the caller set, but the edges remain those of the
    // longer path, with two more segments than pathCount now implies.
    l3 = realFirst;
    pathCount = realCount;
    *before = savedBefore;
    *after = savedAfter;
    outVectors.front() = savedFirstOut;
    outVectors.back() = savedLastOut;
}

void Extrusion::computeEdges()
{
    edges.clear();
    edgeRings.clear();
    if (pathCount < 2) {
        return;
    }
    if (lnum2 < sideCount) {
        reportInternalError("Extrusion", __LINE__, kErrorCountsMismatch);
    }
    const int32_t ring = pointsPerRing();
    if (ring <= 0 || profile == nullptr) {
        return;
    }
    // One block holds all edges, row after row. Four path points and a ring of five give 3 x 5 =
    // 15 edges, and the row of the last segment starts at index 10.
    edges.assign(size_t(pathCount - 1) * size_t(ring), pvector3());
    if (edges.empty()) {
        return;
    }
    // The rows point into the block, so edges must not grow or be reallocated while they are in
    // use.
    edgeRings.resize(size_t(pathCount - 1));
    for (int32_t i = 0; i < pathCount - 1; ++i) {
        edgeRings[size_t(i)] = &edges[size_t(i) * size_t(ring)];
    }
    if (explicitFrames) {
        computeEdgesExplicitFrames();
    } else if (hasPerPointFrames()) {
        computeEdgesPerPointFrames();
    } else {
        computeEdgesTransportedFrame();
    }
}

// Each segment has its own pair of axes and each path point its own cut plane. A profile point is
// placed with the segment's axes, and the line through it along the segment is cut by the planes
// at both ends. That needs one pair of axes for each segment and one plane more; with other counts
// the edges keep their default values.
void Extrusion::computeEdgesExplicitFrames()
{
    const size_t segments = size_t(pathCount - 1);
    if (segmentXAxes.size() != segments || segmentYAxes.size() != segments || cutPlanes.size() != size_t(pathCount) ||
        lnum2 < 2 || l3 == nullptr) {
        return;
    }
    const int32_t ring = pointsPerRing();
    for (size_t i = 0; i < segments; ++i) {
        const Location3 direction = l3[i + 1].difference(l3[i]);
        for (int32_t k = 0; k < ring; ++k) {
            const double x = profile[2 * k];
            const double y = profile[2 * k + 1];
            const Location3 offset = segmentXAxes[i].scaled(x) + segmentYAxes[i].scaled(y);
            const segment3 line(l3[i] + offset, direction);
            bool parallel = false;
            const Location3 from = intersectLineWithPlane(cutPlanes[i], line, parallel);
            const Location3 to = intersectLineWithPlane(cutPlanes[i + 1], line, parallel);
            edgeRings[i][k] = edgeBetween(from, to, direction);
        }
    }
}

// Places the profile at each path point with that point's out and up vectors and joins the
// matching points of neighbouring frames. The end frame of one segment becomes the start frame of
// the next, so their edges meet without gaps.
void Extrusion::computeEdgesPerPointFrames()
{
    const bool upSpecified = upVectors.size() == size_t(pathCount);
    const bool outSpecified = outVectors.size() == size_t(pathCount);
    extrusionCheck(upSpecified || outSpecified, __LINE__, "upSpecified || outSpecified");
    extrusionCheck(l3 != nullptr, __LINE__, "l3 != NULL");
    if (l3 == nullptr || upVectors.empty() || outVectors.empty()) {
        return;
    }
    const int32_t ring = pointsPerRing();
    // Gives the frame the 1/cos lengths that keep the profile's true size
    // measured square to the segment; false for a degenerate frame.
    auto scaleFrame = [](Location3& out, Location3& up, const Location3& d, bool startFrame) {
        // The cosine is that between the given vector and the one truly square to the segment. At
        // a right-angled corner the mitre stands at 45 degrees, so out grows to 1 / 0.7071 =
        // 1.414: a profile point 10 out sits 14.14 along the mitre and is still 10 from the
        // segment's line. A negative cosine also turns the vector round.
        const double g = out.cross(d).normalized().dot(up.normalized());
        if (startFrame && std::fabs(g) < 1e-7) {
            return false;
        }
        double v = g;
        if (!startFrame && v == 0.0) {
            reportInternalError("Extrusion", __LINE__, kErrorZeroFrameCosine);
            v = 1.0;
        }
        up = up.normalized().scaled(1.0 / v);
        double c = d.cross(up).normalized().dot(out.normalized());
        if (startFrame && std::fabs(c) < 1e-7) {
            return false;
        }
        if (!startFrame && c == 0.0) {
            reportInternalError("Extrusion", __LINE__, kErrorZeroFrameCosine);
            c = 1.0;
        }
        out = out.normalized().scaled(1.0 / c);
        return true;
    };

    Location3 outStart;
    Location3 upStart;
    for (int32_t i = 1; i < pathCount; ++i) {
        const Location3 d = l3[i].difference(l3[i - 1]).normalized();
        if (i == 1) {
            outStart = scaledVectorOf(outVectors.front());
            // If the first frame is degenerate, nothing is placed and the edges keep their default
            // values. Later frames are not rejected; a cosine of exactly zero is reported and
            // replaced by 1.
            upStart = scaledVectorOf(upVectors.front());
            if (!scaleFrame(outStart, upStart, d, true)) {
                return;
            }
        }
        Location3 outEnd;
        Location3 upEnd;
        if (i == pathCount - 1) {
            // The last point has no following segment, so its vectors are used as given instead of
            // being brought into a mitre plane.
            outEnd = scaledVectorOf(outVectors.back());
            upEnd = scaledVectorOf(upVectors.back());
        } else {
            const Location3 next = l3[i + 1].difference(l3[i]).normalized();
            // The sum of two unit directions halves the angle between them, and the plane square
            // to it is the mitre. Both frame vectors are rebuilt with cross products to lie in
            // that plane; the given up or out vector just fixes how the frame is turned about the
            // sum.
            const Location3 mitre = d + next;
            if (upSpecified) {
                outEnd = mitre.cross(scaledVectorOf(upVectors[size_t(i)]));
                upEnd = outEnd.cross(mitre);
            } else {
                const Location3 givenOut =
                    outSpecified ? scaledVectorOf(outVectors[size_t(i)]) : scaledVectorOf(outVectors.back());
                upEnd = givenOut.cross(mitre);
                outEnd = mitre.cross(upEnd);
            }
        }
        scaleFrame(outEnd, upEnd, d, false);
        for (int32_t k = 0; k < ring; ++k) {
            const double x = profile[2 * k];
            const double y = profile[2 * k + 1];
            double ys = y;
            double ye = y;
            // Offsets raise or lower the profile separately at each path point but never below the
            // minimum height: height 2 with offset -5 and minimum 0 gives 0. A list with fewer
            // entries than the path has points is ignored.
            if (heightOffsets != nullptr && heightOffsets->size() >= size_t(pathCount)) {
                ys = std::max(y + (*heightOffsets)[size_t(i - 1)], minimumHeight);
                ye = std::max(y + (*heightOffsets)[size_t(i)], minimumHeight);
            }
            const Location3 from = l3[i - 1] + outStart.scaled(x) + upStart.scaled(ys);
            const Location3 to = l3[i] + outEnd.scaled(x) + upEnd.scaled(ye);
            pvector3 edge = edgeBetween(from, to, d);
            if (to.difference(l3[i - 1]).dot(d) < from.difference(l3[i - 1]).dot(d)) {
                edge.flip();
            }
            edgeRings[size_t(i - 1)][k] = edge;
        }
        outStart = outEnd;
        upStart = upEnd;
    }
}

// Carries one frame along the path, turning it at each bend, and slides the profile points along
// each segment to the plane that ends it. The first and last vectors also define the end planes,
// so a sweep can be cut obliquely there while its profile keeps its true size square to the path.
void Extrusion::computeEdgesTransportedFrame()
{
    const int32_t ring = pointsPerRing();
    if (outVectors.empty() || upVectors.empty()) {
        return;
    }
    const Location3 firstOut = scaledVectorOf(outVectors.front());
    const Location3 firstUp = scaledVectorOf(upVectors.front());
    const Location3 lastOut = scaledVectorOf(outVectors.back());
    const Location3 lastUp = scaledVectorOf(upVectors.back());
    Location3 out;
    Location3 up;
    Location3 previousDirection;
    for (int32_t f = 1; f < pathCount; ++f) {
        extrusionCheck(l3 != nullptr, __LINE__, "l3 != NULL");
        if (l3 == nullptr) {
            return;
        }
        const Location3 d = l3[f].difference(l3[f - 1]).normalized();
        if (f == 1) {
            out = firstOut.rejectFrom(d).normalized();
            up = firstUp.rejectFrom(d).normalized();
        } else {
            const Location3 axis = previousDirection.cross(d);
            const double sine = axis.magnitude();
            // Below a sine of 0.01, about 0.6 degrees, the frame is not turned; the projection
            // after this block takes up so small a bend.
            if (sine > 0.01) {
                double angle = sine >= 1.0 ? M_PI / 2.0 : std::asin(std::min(sine, 1.0));
                // The arc sine cannot tell a sharp bend from a gentle one. A turn of 120 degrees
                // has sine 0.866 and gives 60; the negative dot product shows that it is 180 - 60
                // = 120.
                if (previousDirection.dot(d) < 0.0) {
                    angle = M_PI - angle;
                }
                out = out.rotateAbout(axis, angle);
                up = up.rotateAbout(axis, angle);
            }
            // Making the vectors square to the segment again keeps rounding from building up over
            // many segments.
            out = out.rejectFrom(d).normalized();
            up = up.rejectFrom(d).normalized();
        }
        // Every edge of the segment runs along d: the planes are met with one
        // cosine each (the same test as intersectWithPlane).
        Location3 endPoint;
        Location3 endNormal;
        if (f == pathCount - 1) {
            // With lead points the outermost path point just gives the lead its direction. The cut
            // goes through the real end point next to it, as it does at the start.
            endPoint = leadPoints && pathCount >= 2 ? l3[pathCount - 2] : l3[pathCount - 1];
            endNormal = lastOut.cross(lastUp).normalized();
        } else {
            const Location3 next = l3[f + 1].difference(l3[f]).normalized();
            endPoint = l3[f];
            endNormal = (d + next).normalized();
        }
        const double endCosine = endNormal.dot(d);
        const bool endParallel = std::fabs(endCosine) < 0.0001;
        Location3 startPoint;
        Location3 startNormal;
        double startCosine = 0.0;
        if (f == 1) {
            startPoint = leadPoints ? l3[1] : l3[0];
            startNormal = firstOut.cross(firstUp).normalized();
            startCosine = startNormal.dot(d);
        }
        // Later segments leave this cosine at zero, which does no harm: their starts come from the
        // previous row and not from a plane.
        const bool startParallel = std::fabs(startCosine) < 0.0001;
        Vector3 direction;
        direction.dx = d.x;
        direction.dy = d.y;
        direction.dz = d.z;
        direction.normalized = 1;
        pvector3* row = edgeRings[size_t(f - 1)];
        const pvector3* previousRow = f >= 2 ? edgeRings[size_t(f - 2)] : nullptr;
        for (int32_t k = 0; k < ring; ++k) {
            const double x = profile[2 * k];
            const double y = profile[2 * k + 1];
            // The start on the start plane (first segment) or where the
            // previous segment's edge ended; the end where the line along d
            // meets the end plane, its signed distance the edge's length (a
            // negative one marks an end behind the start).
            Location3 from;
            if (f == 1) {
                const Location3 start = l3[f - 1] + out.scaled(x) + up.scaled(y);
                from = startParallel ? start
                                     : start + d.scaled(startNormal.dot(startPoint.difference(start)) / startCosine);
            } else {
                from = previousRow[k].getEndPoint(ENDV);
            }
            // With a segment 10 long and a right-angled turn to the left, a profile point 2 to the
            // left gets length 8 and one 2 to the right 12. A point 12 to the left gets -2: its
            // edge has run past the corner and is left for repairCollapsedEdges().
            direction.length = endParallel ? 0.0 : endNormal.dot(endPoint.difference(from)) / endCosine;
            row[k] = pvector3(from, direction);
        }
        previousDirection = d;
    }
}

// Handles edges with no or negative length, which arise where a segment is too short for the
// profile at its bends. Each profile point is followed along the whole path by itself.
void Extrusion::repairCollapsedEdges()
{
    const int32_t segments = pathCount - 1;
    const int32_t ring = pointsPerRing();
    if (segments < 1 || ring < 1 || edges.size() < size_t(segments) * size_t(ring)) {
        return;
    }
    // The sweep counts as closed when the first profile point ends within 1 unit of where it
    // began, whatever closedPath says.
    const bool open =
        edgeRings[size_t(segments - 1)][0].getEndPoint(ENDV).distanceTo(edgeRings[0][0].getEndPoint(STARTV)) > 1.0;
    if (open) {
        // In an open sweep the outer ends are fixed. A collapsed first edge is replaced by a tiny
        // one from its start, a collapsed last edge by a tiny one up to its end, so that the
        // outline at either end stays in place.
        for (int32_t u = 0; u < ring; ++u) {
            pvector3& first = edgeRings[0][u];
            if (signedLength(first) < 0.0001) {
                const Location3 start = first.getStart();
                const Location3 d = unitDirectionOfEdge(first);
                first = edgeBetween(start, start + d.scaled(0.0001), d);
            }
            pvector3& last = edgeRings[size_t(segments - 1)][u];
            if (signedLength(last) < 0.0001) {
                const Location3 end = last.getEndPoint(ENDV);
                const Location3 d = unitDirectionOfEdge(last);
                last = edgeBetween(end.difference(d.scaled(0.0001)), end, d);
            }
        }
    }
    for (int32_t u = 0; u < ring; ++u) {
        repairCollapsedPoint(u, !open);
    }
}

// Looks for the sound edges on both sides of a collapsed one, makes them meet and shrinks what
// lies between to a point. The number of edges stays the same, so rows and rings still match, and
// emitPolygonFaces() later drops the sides that have become too thin.
void Extrusion::repairCollapsedPoint(int32_t u, bool closedSweep)
{
    const int32_t segments = pathCount - 1;
    auto edgeAt = [&](int32_t s) -> pvector3& { return edgeRings[size_t(s)][u]; };
    auto collapsed = [&](int32_t s) { return signedLength(edgeAt(s)) < 0.0001; };
    // The second remainder is for negative steps: with four segments, -1 % 4 is -1 in C++, and
    // adding 4 gives segment 3.
    auto wrap = [&](int32_t s) { return ((s % segments) + segments) % segments; };
    for (int32_t s = 0; s < segments; ++s) {
        if (!collapsed(s)) {
            continue;
        }
        // The nearest sound neighbour in a direction (-1 back, +1 forward);
        // -1 past an end of an open sweep, -2 when the search comes round.
        auto step = [&](int32_t from, int32_t direction) {
            for (int32_t n = 1; n < segments; ++n) {
                const int32_t candidate = from + direction * n;
                if (!closedSweep && (candidate < 0 || candidate >= segments)) {
                    return -1;
                }
                const int32_t w = wrap(candidate);
                if (w == s) {
                    return -2;
                }
                if (!collapsed(w)) {
                    return w;
                }
            }
            return -2;
        };
        auto stepBack = [&](int32_t from) { return step(from, -1); };
        auto stepForward = [&](int32_t from) { return step(from, 1); };
        int32_t previous = stepBack(s);
        int32_t next = stepForward(s);
        // Without a sound neighbour to lean on, the rest of this profile line is left as it is.
        if (previous == -2 || next == -2 || (previous < 0 && next < 0)) {
            return;
        }
        if (!closedSweep && next == -1) {
            // A collapsed end of an open sweep: the previous sound edge runs
            // on to where the collapsed one ends.
            pvector3& p = edgeAt(previous);
            p = edgeBetween(p.getStart(), edgeAt(s).getEndPoint(ENDV), unitDirectionOfEdge(p));
            // The collapsed edges shrink to their own end points and take the sound edge's
            // direction. If several follow one another up to the end, each later pass draws the
            // sound edge on to the next end point.
            for (int32_t k = previous + 1; k < segments; ++k) {
                const Location3 at = edgeAt(k).getEndPoint(ENDV);
                edgeAt(k) = edgeBetween(at, at, unitDirectionOfEdge(p));
            }
            continue;
        }
        // The same at the start of an open sweep: the next sound edge is drawn back, and the edges
        // before it shrink to their starts.
        if (!closedSweep && previous == -1) {
            pvector3& n = edgeAt(next);
            n = edgeBetween(edgeAt(s).getStart(), n.getEndPoint(ENDV), unitDirectionOfEdge(n));
            for (int32_t k = 0; k < next; ++k) {
                const Location3 at = edgeAt(k).getStart();
                edgeAt(k) = edgeBetween(at, at, unitDirectionOfEdge(n));
            }
            continue;
        }
        Location3 joint;
        bool parallel = false;
        // A joint is usable if it lies ahead of the start of the edge before and short of the end
        // of the edge after; otherwise that edge would collapse in turn, so the search moves on to
        // the next sound one. The loop is bounded by the number of segments.
        for (int32_t guard = 0; guard < segments; ++guard) {
            pvector3& p = edgeAt(previous);
            pvector3& n = edgeAt(next);
            joint = extrusionClosestApproach(p.getStart(), unitDirectionOfEdge(p), n.getStart(), unitDirectionOfEdge(n),
                                             parallel);
            bool widenBack = false;
            bool widenForward = false;
            if (parallel) {
                // Parallel neighbours have no crossing. The shorter one is passed over for a
                // farther edge, or both are if their lengths differ by less than 0.1.
                const double lp = std::fabs(signedLength(p));
                const double ln = std::fabs(signedLength(n));
                if (std::fabs(lp - ln) < 0.1) {
                    widenBack = widenForward = true;
                } else if (lp < ln) {
                    widenBack = true;
                } else {
                    widenForward = true;
                }
            } else {
                widenBack = joint.difference(p.getStart()).dot(unitDirectionOfEdge(p)) < 0.0001;
                widenForward = n.getEndPoint(ENDV).difference(joint).dot(unitDirectionOfEdge(n)) < 0.0001;
            }
            bool widened = false;
            if (widenBack) {
                const int32_t further = stepBack(previous);
                if (further >= 0 && further != next) {
                    previous = further;
                    widened = true;
                }
            }
            if (widenForward) {
                const int32_t further = stepForward(next);
                if (further >= 0 && further != previous) {
                    next = further;
                    widened = true;
                }
            }
            if (!widened) {
                break;
            }
        }
        // If the last pair tried is still parallel, there is no joint and the collapsed edge keeps
        // its place.
        if (parallel) {
            continue;
        }
        pvector3& p = edgeAt(previous);
        pvector3& n = edgeAt(next);
        const Location3 pd = unitDirectionOfEdge(p);
        const Location3 nd = unitDirectionOfEdge(n);
        p = edgeBetween(p.getStart(), joint, pd);
        n = edgeBetween(joint, n.getEndPoint(ENDV), nd);
        // The walk wraps round, so in a closed sweep the edges between the neighbours may run
        // across the end of the path to its beginning.
        for (int32_t k = wrap(previous + 1); k != next; k = wrap(k + 1)) {
            edgeAt(k) = edgeBetween(joint, joint, pd);
        }
    }
}

// Lengthens the edges at one end of the sweep (0 the start, otherwise the end) until they reach an
// outline drawn in a plane of its own. The caps at that end are switched off, and an inactive trim
// changes nothing.
void Extrusion::trimToEndOutline(int which)
{
    EndTrim& trim = endTrims[size_t(which)];
    if (!trim.active) {
        return;
    }
    (which == 0 ? startCap : endCap) = false;
    (which == 0 ? startMitredCap : endMitredCap) = false;
    const int32_t segments = pathCount - 1;
    const int32_t ring = pointsPerRing();
    if (segments < 1 || edgeRings.size() < size_t(segments)) {
        return;
    }
    pvector3* rowEdges = edgeRings[size_t(which == 0 ? 0 : segments - 1)];
    for (int32_t k = 0; k < ring; ++k) {
        pvector3& edge = rowEdges[k];
        const Location3 point = edge.getEndPoint(which == 0 ? STARTV : ENDV);
        // The ray has to leave the sweep, so at the start it runs against the edge.
        Location3 direction = unitDirectionOfEdge(edge);
        if (which == 0) {
            direction = direction.negated();
        }
        const Location3 relative = point.difference(trim.origin);
        const Location2 p{relative.dot(trim.xAxis), relative.dot(trim.yAxis)};
        const Location2 dir{direction.dot(trim.xAxis), direction.dot(trim.yAxis)};
        // The length of the projected direction says how far the ray moves in the outline's plane
        // for each unit along the edge. It is zero for an edge square to that plane, which cannot
        // reach the outline and is skipped.
        const double t = std::hypot(dir.x, dir.y);
        if (t == 0.0) {
            continue;
        }
        const Location2 ray{dir.x / t, dir.y / t};
        double best = 0.0;
        for (const std::vector<Location2>& outline : trim.outlines) {
            const size_t n = outline.size();
            for (size_t i = 0; i < n && n >= 2; ++i) {
                const Location2& a = outline[i];
                const Location2& b = outline[(i + 1) % n];
                const double ex = b.x - a.x;
                const double ey = b.y - a.y;
                const double edgeLength = std::hypot(ex, ey);
                if (edgeLength == 0.0) {
                    continue;
                }
                // This is the sine of the angle between the ray and the outline side; nearly
                // parallel sides are skipped because their crossing would be far off and unstable.
                const double cross = ray.x * (ey / edgeLength) - ray.y * (ex / edgeLength);
                if (std::fabs(cross) < 0.01) {
                    continue;
                }
                // p + s ray = a + r (b - a)
                const double wx = a.x - p.x;
                const double wy = a.y - p.y;
                const double denominator = ray.x * ey - ray.y * ex;
                const double s = (wx * ey - wy * ex) / denominator;
                const double r = (wx * ray.y - wy * ray.x) / denominator;
                // The crossing is accepted up to 0.01 beyond either end of the side, so that a ray
                // through a corner is not lost between two sides.
                const double along = r * edgeLength;
                if (along < -0.01 || along > edgeLength + 0.01) {
                    continue;
                }
                // The farthest crossing wins. Since the search starts from zero, crossings behind
                // the end point do not count and an edge is never shortened.
                best = std::max(best, s);
            }
        }
        if (best > 0.0) {
            // The distance in the outline's plane is turned back into one along the edge: with an
            // edge at 60 degrees to the plane the projected length is 0.5, and a distance of 3
            // becomes 6.
            edge.extendBy(which == 0 ? STARTV : ENDV, best / t);
        }
    }
}

void Extrusion::addCapFace(plan3D& model, const std::vector<Location3>& ring, bool reversed)
{
    // A closed ring repeats its first point at the end, and the polygon must not. The box
    // profile's five points give a cap of four corners.
    const int32_t count = pointsPerRing() - 1;
    if (count < 3 || ring.size() < size_t(count)) {
        return;
    }
    Face* face =
        model.addPolygonFace(ring.data(), nullptr, count, reversed, faceId, faceType, faceSubtype, faceOwner, false);
    if (face != nullptr) {
        stampFace(*face);
        // A concave profile's outline is no proper face: cut into simple
        // pieces, each stamped as the cap was.
        splitCapFace(model, *face);
    }
}

void Extrusion::stampFace(Face& face) const
{
    face.mSweepAttribute = faceAttribute;
    face.mMaterialIndex = faceMaterial;
    face.mOpenProfile = (passFlags & kOpenProfile) != 0;
    face.mBoxPass = (passFlags & kBoxPass) != 0;
    face.mProfilePass = (passFlags & kProfilePass) != 0;
}

// Trimming comes before the repair because it changes the lengths by which collapsed edges are
// recognised. After both, one side is made for each pair of neighbouring profile points in each
// segment, with caps at the outer ends.
void Extrusion::emitPolygonFaces(plan3D& model)
{
    trimToEndOutline(0);
    trimToEndOutline(1);
    repairCollapsedEdges();
    const int32_t segments = pathCount - 1;
    const int32_t ring = pointsPerRing();
    if (segments < 1 || ring < 1 || edgeRings.size() < size_t(segments)) {
        return;
    }
    const bool textures = alignTextures;
    ScopedPlan3DFaceBuild scope(model, true);
    const bool perPoint = hasPerPointFrames();
    std::vector<Location3> startRing(static_cast<size_t>(ring));
    std::vector<Location3> endRing(static_cast<size_t>(ring));
    // These normals belong to the planes spanned by the end vectors. Their sign does not matter,
    // as they are compared by absolute value below.
    const Location3 firstNormal = scaledVectorOf(upVectors.front()).cross(scaledVectorOf(outVectors.front())).normalized();
    const Location3 lastNormal = scaledVectorOf(upVectors.back()).cross(scaledVectorOf(outVectors.back())).normalized();
    const int32_t sidePoints = sideCount / 2;

    for (int32_t s = 0; s < segments; ++s) {
        pvector3* row = edgeRings[size_t(s)];
        // Normally a segment starts where the previous one ended, and the swap at the foot of the
        // loop has already put that ring here. With explicit frames neighbouring segments may have
        // different axes, so their starts are read afresh.
        if (s == 0 || explicitFrames) {
            for (int32_t k = 0; k < ring; ++k) {
                startRing[size_t(k)] = row[k].getEndPoint(STARTV);
            }
        }
        for (int32_t k = 0; k < ring; ++k) {
            endRing[size_t(k)] = row[k].getEndPoint(ENDV);
        }
        const bool first = s == 0;
        const bool last = s == segments - 1;
        // The cross edge at an outer end is hidden where the sweep closes on itself or joins
        // another, as there is no visible break there.
        const uint8_t startEdge = first && (closedPath || startJoined) ? 0 : 1;
        const uint8_t endEdge = last && (closedPath || endJoined) ? 0 : 1;
        // The start cap is turned the opposite way from the end cap, so that the two look away
        // from each other.
        if (first && (startCap || startMitredCap)) {
            addCapFace(model, startRing, !flipFaces);
        }
        // The longest edge of the segment steers its texture frames.
        int32_t longest = 0;
        if (textures) {
            for (int32_t k = 1; k < ring; ++k) {
                if (std::fabs(signedLength(row[k])) > std::fabs(signedLength(row[longest]))) {
                    longest = k;
                }
            }
        }
        for (int32_t i = 1; i < sidePoints && i < ring; ++i) {
            // Flag k belongs to the edge from corner k to the next one: across the start, along
            // point i, across the end, and back along point i - 1.
            const Location3 q[4] = {startRing[size_t(i - 1)], startRing[size_t(i)], endRing[size_t(i)],
                                    endRing[size_t(i - 1)]};
            const uint8_t pathEdgeAt = hideLastSeam && i == sidePoints - 1 ? 0 : 1;
            const uint8_t pathEdgeBefore = hideLastSeam && i - 1 == sidePoints - 1 ? 0 : 1;
            const uint8_t flags[4] = {startEdge, pathEdgeAt, endEdge, pathEdgeBefore};
            Location3 kept[4];
            uint8_t keptFlags[4];
            int keptEdge[4];
            int count = 0;
            for (int k = 0; k < 4; ++k) {
                // A corner is dropped when the edge leaving it is no longer than 0.001. A side
                // with one collapsed edge becomes a triangle, and one with two gives no face. The
                // kept index remembers which original edge each remaining one was.
                if (q[k].distanceTo(q[(k + 1) % 4]) > 0.001) {
                    kept[count] = q[k];
                    keptFlags[count] = flags[k];
                    keptEdge[count] = k;
                    ++count;
                }
            }
            Face* made[2] = {nullptr, nullptr};
            // Which edge of each made face is the start-ring and the end-ring edge.
            int startEdgeOf[2] = {-1, -1};
            int endEdgeOf[2] = {-1, -1};
            // Frames that differ from point to point can twist a side so that its four corners are
            // not in one plane. Two triangles are always flat; the diagonal they share is flagged
            // as not drawn.
            if (perPoint && count == 4) {
                const Location3 a[3] = {q[0], q[1], q[2]};
                const uint8_t fa[3] = {flags[0], flags[1], 0};
                const Location3 b[3] = {q[2], q[3], q[0]};
                const uint8_t fb[3] = {flags[2], flags[3], 0};
                made[0] = model.addPolygonFace(a, fa, 3, flipFaces, faceId, faceType, faceSubtype, faceOwner, false);
                made[1] = model.addPolygonFace(b, fb, 3, flipFaces, faceId, faceType, faceSubtype, faceOwner, false);
                startEdgeOf[0] = 0;
                endEdgeOf[1] = 0;
            } else if (count >= 3) {
                made[0] = model.addPolygonFace(kept, keptFlags, count, flipFaces, faceId, faceType, faceSubtype,
                                               faceOwner, false);
                for (int k = 0; k < count; ++k) {
                    if (keptEdge[k] == 0) {
                        startEdgeOf[0] = k;
                    }
                    if (keptEdge[k] == 2) {
                        endEdgeOf[0] = k;
                    }
                }
            }
            // 0.707 is the sine of 45 degrees, so edges rising or falling more steeply than that
            // count as vertical.
            const bool steep = std::fabs(unitDirectionOfEdge(row[i]).z) > 0.707;
            for (int m = 0; m < 2; ++m) {
                Face* face = made[m];
                if (face == nullptr) {
                    continue;
                }
                stampFace(*face);
                face->mVerticalSweep = steep;
                // The corner count is needed to renumber edges on a reversed face: with four
                // corners, edges 0 and 2 change places while 1 and 3 stay.
                const int32_t n = face->getVertexCount();
                // The face's edge index of an edge of the polygon handed in
                // (a reversed face numbers its edges the other way).
                auto madeEdge = [&](int e) { return !flipFaces || e == n - 1 ? e : n - 2 - e; };
                // Draws an end edge even where a join or a closed path has hidden it, provided the
                // side leans. A side square to the end plane gives a product of 0 and keeps its
                // flag; the limit is reached at a lean of about 10 degrees.
                if (markEndFaces) {
                    const Location3 normal{face->getNormal().dx, face->getNormal().dy, face->getNormal().dz};
                    if (first && startEdgeOf[m] >= 0 && std::fabs(normal.dot(firstNormal)) >= 0.1732) {
                        face->setEdgeDrawn(madeEdge(startEdgeOf[m]), true);
                    }
                    if (last && endEdgeOf[m] >= 0 && std::fabs(normal.dot(lastNormal)) >= 0.1732) {
                        face->setEdgeDrawn(madeEdge(endEdgeOf[m]), true);
                    }
                }
                if (textures) {
                    face->mTextureAligned = true;
                    face->mTextureLineStart = row[longest].getStart();
                    face->mTextureLineDirection = unitDirectionOfEdge(row[longest]);
                }
            }
        }
        if (last && (endCap || endMitredCap)) {
            addCapFace(model, endRing, flipFaces);
        }
        // The end ring becomes the next start ring, and the old start ring is reused as a buffer.
        std::swap(startRing, endRing);
    }
}

// Moves a level run of a frame-like sweep up or down and refits the upright edges on either side.
// It changes the computed edges, so it belongs after computeEdges() and before buildFaces(). The
// run is recognised by the first profile point's edges.
void Extrusion::offsetHorizontalRuns(double raise, double lower)
{
    const int32_t segments = pathCount - 1;
    const int32_t ring = pointsPerRing();
    if (segments < 1 || edgeRings.size() < size_t(segments) || profile == nullptr) {
        return;
    }
    auto zOf = [&](int32_t s) { return std::fabs(unitDirectionOfEdge(edgeRings[size_t(s)][0]).z); };
    auto lengthOf = [&](int32_t s) { return std::fabs(signedLength(edgeRings[size_t(s)][0])); };
    auto shift = [&](int32_t horizontal, int32_t before, int32_t after, double dz) {
        for (int32_t k = 0; k < ring; ++k) {
            // Profile points at height zero lie on the path's own line and stay there; the others
            // move, so the profile is stretched or squeezed instead of shifted as a whole.
            if (std::fabs(profile[2 * k + 1]) <= 0.001) {
                continue;
            }
            pvector3& run = edgeRings[size_t(horizontal)][k];
            const Location3 d = unitDirectionOfEdge(run);
            const Location3 start = run.getStart() + Location3{0.0, 0.0, dz};
            const Location3 end = run.getEndPoint(ENDV) + Location3{0.0, 0.0, dz};
            run = edgeBetween(start, end, d);
            // The uprights must be refitted to the moved run, or the rings of neighbouring
            // segments would no longer meet.
            pvector3& rising = edgeRings[size_t(before)][k];
            rising = edgeBetween(rising.getStart(), start, unitDirectionOfEdge(rising));
            pvector3& falling = edgeRings[size_t(after)][k];
            falling = edgeBetween(end, falling.getEndPoint(ENDV), unitDirectionOfEdge(falling));
        }
    };
    if (raise != 0.0 && segments >= 3) {
        const int32_t last = segments - 1;
        // The uprights on both sides have to be longer than the shift, as a larger one would turn
        // them over.
        if (zOf(last) < 0.01 && zOf(0) > 0.99 && zOf(last - 1) > 0.99 && raise < lengthOf(0) &&
            raise < lengthOf(last - 1)) {
            // The last run closes the loop: its start follows the second-to-last
            // edge, its end leads into the first.
            shift(last, last - 1, 0, raise);
        }
    }
    // Five path points give four segments, of which the second is the run to be lowered, between
    // the uprights 0 and 2. With uprights 100 long and a shift of 20, the run moves down by 20; a
    // shift of 100 or more is ignored.
    if (lower != 0.0 && pathCount == 5) {
        if (zOf(1) < 0.01 && zOf(0) > 0.99 && zOf(2) > 0.99 && lengthOf(0) > lower && lengthOf(2) > lower) {
            shift(1, 0, 2, -lower);
        }
    }
}
