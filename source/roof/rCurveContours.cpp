// Where a curved roof plane reaches a height, and its height profile along
// a plan line: the plan lines walls and rooms under a barrel are cut along,
// and the tops of walls that run under it.
#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "cad/Line.h"
#include "cad/cirArc.h"
#include "cad/polyLine.h"
#include "error/MessagingSystem.h"
#include "foundation/Units.h"
#include "view3d/Face.h"
#include "roof/ProfileFace.h"
#include "roof/Roof.h"
#include "roof/rCurveData.h"

namespace {

// Crossings of the contour with a strip's outline searched this far (units).
constexpr double kContourReach = 10000.0;
// Pieces and ends closer than this (units) are one.
constexpr double kContourJoin = 0.01;
// Profile points closer than this (units) along the line are one.
constexpr double kProfileMerge = 0.1;

pvector planOfGenerator(const segment3& g)
{
    const Location3& s = g.getStart();
    const Location3& o = g.getOffset();
    return {Location2(s.x, s.y), Location2(s.x + o.x, s.y + o.y)};
}

double contourDistance(const Location2& a, const Location2& b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

} // namespace

rCurveData::SegmentContour rCurveData::getSegmentContour(int32_t segment, double z) const
{
    return getSegmentCrossing(segment, 1, Location3(0.0, 0.0, 1.0), z);
}

rCurveData::SegmentContour rCurveData::getSegmentCrossing(int32_t segment, int32_t ctype, const Location3& m,
                                                          double e) const
{
    SegmentContour contour;
    if (segment < 0) {
        getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "index >= 0 && ctype >= 0");
        return contour;
    }
    if (segment + 1 >= getNumStations()) {
        return contour;
    }
    const Location3& n = getNormal(segment, ctype);
    // The plan line a x + b y = c where the strip's plane n . X = d meets
    // the plane m . X = e, running (for a level plane) with the strip's
    // normal on its left.
    const double a = n.x * m.z - m.x * n.z;
    const double b = n.y * m.z - m.y * n.z;
    const double c = getPlaneOffset(segment, ctype) * m.z - e * n.z;
    const double h = std::hypot(a, b);
    if (!(h > 0.0)) {
        // Parallel planes meet everywhere or nowhere.
        return contour;
    }
    const Vector2 d(b / h, -a / h, 1.0);
    const Location2 foot(a * c / (h * h), b * c / (h * h));
    const double reach = kContourReach * gRoundUnitsPerInch;
    const Location2 from(foot.x - d.dx * reach, foot.y - d.dy * reach);
    contour.line = pvector(from, Vector2(d.dx, d.dy, 2.0 * reach));
    // The strip's plan quadrilateral: the first generator, across to the
    // second's end, the second back, and across to the first's start.
    const pvector g0 = planOfGenerator(getGenerator(segment, ctype));
    const pvector g1 = planOfGenerator(getGenerator(segment + 1, ctype));
    const Location2 corners[4] = {g0.getEndPoint(STARTV), g0.getEndPoint(ENDV), g1.getEndPoint(ENDV),
                                  g1.getEndPoint(STARTV)};
    struct Hit {
        double t;
        int side;
    };
    std::vector<Hit> hits;
    const auto across = [&](const Location2& p) { return (from.y - p.y) * d.dx - (from.x - p.x) * d.dy; };
    for (int side = 0; side < 4; ++side) {
        const Location2 a = corners[side];
        const Location2 b = corners[(side + 1) % 4];
        const double sa = across(a);
        const double sb = across(b);
        if ((sa > 0.0 && sb > 0.0) || (sa < 0.0 && sb < 0.0) || sa == sb || sb == 0.0) {
            continue;
        }
        const double f = sa / (sa - sb);
        const Location2 at(a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f);
        hits.push_back({(at.x - from.x) * d.dx + (at.y - from.y) * d.dy, side});
    }
    if (hits.size() != 2) {
        return contour;
    }
    std::sort(hits.begin(), hits.end(), [](const Hit& x, const Hit& y) { return x.t < y.t; });
    contour.line = pvector(contour.line.getPointAlong(hits[0].t, STARTV), contour.line.getPointAlong(hits[1].t, STARTV));
    contour.found = true;
    contour.onConnectingSide = {hits[0].side % 2 == 1, hits[1].side % 2 == 1};
    return contour;
}

std::vector<std::unique_ptr<polyLineS>> rCurveData::getContours(double z) const
{
    return getPlaneCrossings(1, Location3(0.0, 0.0, 1.0), z);
}

std::vector<std::unique_ptr<polyLineS>> rCurveData::getPlaneCrossings(int32_t ctype, const Location3& normal,
                                                                      double offset) const
{
    std::vector<std::unique_ptr<polyLineS>> result;
    const double join = kContourJoin * gRoundUnitsPerInch;
    std::vector<pvector> current;
    const auto close = [&]() {
        if (current.empty()) {
            return;
        }
        auto polyline = std::make_unique<polyLineS>();
        for (const pvector& piece : current) {
            polyline->appendEdge(new Line(piece));
        }
        polyline->setClosed(false);
        result.push_back(std::move(polyline));
        current.clear();
    };
    // Two pieces that touch are made to meet at their lines' crossing, or,
    // parallel, at the end already in the polyline.
    const auto meet = [](pvector& before, pvector& after) {
        bool parallel = false;
        const Location2 at = before.intersect(after, parallel, 0.0);
        const Location2 point = parallel ? before.getEndPoint(ENDV) : at;
        before = pvector(before.getStart(), point);
        after = pvector(point, after.getEndPoint(ENDV));
    };
    for (int32_t s = 0; s < getNumSeg(); ++s) {
        const SegmentContour contour = getSegmentCrossing(s, ctype, normal, offset);
        if (!contour.found || contour.line.getLength() <= join) {
            close();
            continue;
        }
        pvector piece = contour.line;
        if (current.empty()) {
            current.push_back(piece);
        } else if (contourDistance(piece.getStart(), current.back().getEndPoint(ENDV)) <= join) {
            meet(current.back(), piece);
            current.push_back(piece);
        } else if (contourDistance(piece.getEndPoint(ENDV), current.front().getStart()) <= join) {
            meet(piece, current.front());
            current.insert(current.begin(), piece);
        } else if (contourDistance(piece.getEndPoint(ENDV), current.back().getEndPoint(ENDV)) <= join ||
                   contourDistance(piece.getStart(), current.front().getStart()) <= join) {
            // A piece running the other way joins turned round.
            piece.reverse();
            if (contourDistance(piece.getStart(), current.back().getEndPoint(ENDV)) <= join) {
                meet(current.back(), piece);
                current.push_back(piece);
            } else {
                meet(piece, current.front());
                current.insert(current.begin(), piece);
            }
        } else {
            close();
            current.push_back(piece);
        }
    }
    close();
    return result;
}

void Roof::getHeightProfile(const pvector& line, double from, double to, int32_t ctype, double lift,
                            polyLine& target, bool reversed) const
{
    std::vector<double> at{from, to};
    const Vector2 d = line.getDirection(STARTV);
    if (mCurveData) {
        // Where the line crosses the generators' plan lines between the two
        // distances: the profile bends there.
        for (int32_t i = 0; i < mCurveData->getNumStations(); ++i) {
            const pvector g = planOfGenerator(mCurveData->getGenerator(i, ctype));
            bool parallel = false;
            const Location2 p = line.intersect(g, parallel, 0.0);
            if (parallel) {
                continue;
            }
            const double t = (p.x - line.getStart().x) * d.dx + (p.y - line.getStart().y) * d.dy;
            if (t > std::min(from, to) && t < std::max(from, to)) {
                at.push_back(t);
            }
        }
    }
    std::sort(at.begin(), at.end());
    const double merge = kProfileMerge * gRoundUnitsPerInch;
    std::vector<double> kept;
    for (const double t : at) {
        if (!kept.empty() && t - kept.back() < merge) {
            // Of two close distances the first of the list stays; elsewhere
            // the later one takes the earlier one's place.
            if (kept.size() > 1) {
                kept.back() = t;
            }
            continue;
        }
        kept.push_back(t);
    }
    std::vector<Location2> points;
    for (const double t : kept) {
        const Location2 p = line.getPointAlong(t, STARTV);
        points.emplace_back(t, getSurfaceHeightAt(p, ctype, -1) + lift);
    }
    if (reversed) {
        std::reverse(points.begin(), points.end());
    }
    target.setFromPoints(points, false, false);
}

int32_t Roof::findGeneratorCrossing(const Line& along, int32_t ctype, double from, double& next, bool& outer) const
{
    next = from;
    outer = true;
    if (!mCurveData || mCurveData->getNumStations() == 0) {
        return 0;
    }
    const rCurveData& curve = *mCurveData;
    const pvector line = along.getPvector();
    const auto* arc = dynamic_cast<const cirArc*>(&along);
    const double c = from + kContourJoin * gRoundUnitsPerInch;
    const Location2 probe = arc != nullptr ? arc->pointAtDistance2(c, STARTV) : line.getPointAlong(c, STARTV);
    const int32_t s = std::max(0, curve.findSegment(probe, ctype).segment);
    const Vector2 d = line.getDirection(STARTV);
    double nearest = std::numeric_limits<double>::max();
    int32_t station = -1;
    for (const int32_t i : {s, s + 1}) {
        if (i >= curve.getNumStations()) {
            continue;
        }
        const pvector generator = planOfGenerator(curve.getGenerator(i, ctype));
        double f = -1.0;
        if (arc != nullptr) {
            // The generator's line meets the arc's circle twice (a touch
            // does not count); of the two distances along the arc the
            // larger is taken when the step starts between them.
            const Vector2 g = generator.getDirection(STARTV);
            const Location2& o = arc->getCenter();
            const double r = arc->getRadius();
            const double t0 = (o.x - generator.getStart().x) * g.dx + (o.y - generator.getStart().y) * g.dy;
            const Location2 foot(generator.getStart().x + g.dx * t0, generator.getStart().y + g.dy * t0);
            const double across = std::hypot(foot.x - o.x, foot.y - o.y);
            if (!(across < r)) {
                continue;
            }
            const double half = std::sqrt(r * r - across * across);
            const double f1 = arc->distanceFromEnd(STARTV, Location2(foot.x - g.dx * half, foot.y - g.dy * half));
            const double f2 = arc->distanceFromEnd(STARTV, Location2(foot.x + g.dx * half, foot.y + g.dy * half));
            const double low = std::min(f1, f2);
            const double high = std::max(f1, f2);
            f = low < c && c < high ? high : low;
        } else {
            bool parallel = false;
            const Location2 p = line.intersect(generator, parallel, 0.0);
            if (parallel) {
                continue;
            }
            f = (p.x - line.getStart().x) * d.dx + (p.y - line.getStart().y) * d.dy;
        }
        if (f > c && f < nearest) {
            nearest = f;
            station = i;
        }
    }
    if (station >= 0 && nearest > next) {
        next = nearest;
        // The curved roof's outermost generator the way the line runs: the
        // first one towards the baseline's side, the last one away from it.
        const Vector2 level = getLevelLine().getDirection(STARTV);
        const bool towardBaseline = level.dx * d.dy - level.dy * d.dx >= 0.0;
        outer = towardBaseline ? station == 0 : station == curve.getNumStations() - 1;
    }
    return s;
}

namespace {

// The edge of the closed polyline nearest the point and the point's foot on
// it; -1 when none lies within the reach.
int32_t outlinePlaceOf(const polyLineS& region, const Location2& point, double reach, Location2& foot)
{
    int32_t best = -1;
    double nearest = reach;
    for (int32_t i = 0; i < region.numEdges(); ++i) {
        const pvector& segment = region.getLine(i).getPvector();
        const double t = std::clamp(segment.distanceAlong(STARTV, point), 0.0, segment.getLength());
        const Location2 at = segment.getPointAlong(t, STARTV);
        const double d = contourDistance(at, point);
        if (d <= nearest) {
            nearest = d;
            best = i;
            foot = at;
        }
    }
    return best;
}

} // namespace

bool Roof::getCurvedOutlines(double z, const polyLineS* region, std::vector<std::unique_ptr<polyLineS>>& outlines) const
{
    if (!mCurveData || region == nullptr) {
        getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "crv != NULL && usePoly != NULL");
        return false;
    }
    const double reach = kProfileMerge * gRoundUnitsPerInch;
    const size_t before = outlines.size();
    for (std::unique_ptr<polyLineS>& contour : mCurveData->getContours(z)) {
        contour->reverse();
        if (contour->numEdges() == 0) {
            continue;
        }
        Location2 firstFoot;
        Location2 lastFoot;
        Line& firstEdge = contour->getLine(0);
        Line& lastEdge = contour->getLine(contour->numEdges() - 1);
        const int32_t atFirst = outlinePlaceOf(*region, firstEdge.getEndPoint(STARTV), reach, firstFoot);
        const int32_t atLast = outlinePlaceOf(*region, lastEdge.getEndPoint(ENDV), reach, lastFoot);
        if (atFirst < 0 || atLast < 0) {
            continue;
        }
        firstEdge.setPvector(pvector(firstFoot, firstEdge.getEndPoint(ENDV)));
        lastEdge.setPvector(pvector(lastEdge.getEndPoint(STARTV), lastFoot));
        // The region's outline from the contour's last point forward round
        // to its first closes it.
        Location2 from = lastFoot;
        for (int32_t i = atLast, steps = 0; steps <= region->numEdges(); i = region->nextIndex(i), ++steps) {
            const bool closing = i == atFirst && (steps > 0 || region->getLine(i).getPvector().distanceAlong(STARTV, firstFoot) >=
                                                                   region->getLine(i).getPvector().distanceAlong(STARTV, lastFoot));
            const Location2 to = closing ? firstFoot : region->getLine(i).getEndPoint(ENDV);
            if (contourDistance(from, to) > 0.0) {
                lobject* copied = region->getLine(i).clone();
                if (auto* piece = dynamic_cast<Line*>(copied)) {
                    piece->setPvector(pvector(from, to));
                    if (contour->appendEdge(piece) < 0) {
                        delete piece;
                    }
                } else {
                    delete copied;
                }
            }
            from = to;
            if (closing) {
                break;
            }
        }
        contour->setClosed(true);
        contour->recalculate();
        outlines.push_back(std::move(contour));
    }
    if (outlines.size() > before) {
        return false;
    }
    const rCurveData::LevelCrossings crossings = mCurveData->findLevelCrossings(z, kReferenceSurface);
    return crossings.count == 0 && !crossings.above;
}

bool setFaceFromProfile(Face& face, const polyLine& profile, const pvector& line, bool reversed)
{
    const int32_t n = profile.numEdges();
    if (face.getVertexCount() != n) {
        getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1,
                                             "getVertexCount() == numeric_cast<size_t>(poly->numEdges())");
        return false;
    }
    const Vector2 d = line.getDirection(STARTV);
    std::vector<Location3>& vertices = face.getVertices();
    for (int32_t i = 0; i < n; ++i) {
        const int32_t k = reversed ? n - 1 - i : i;
        if (profile.isEdgeSlotEmpty(k)) {
            continue;
        }
        const Location2 e = profile.getLine(k).getStart();
        vertices[size_t(i)] = Location3(line.getStart().x + d.dx * e.x, line.getStart().y + d.dy * e.x, e.y);
    }
    return true;
}
