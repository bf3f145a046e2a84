// The builder of a curved roof plane: from the plane's outline, baseline,
// pitch and layers and the curve's angle, the arc's radius and axis, the
// stations with their generators on the four layer surfaces, the planes of
// the flat strips between them and the plan pieces of the strips.
#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <numbers>

#include "cad/Line.h"
#include "cad/PolygonBoolean.h"
#include "cad/polyLine.h"
#include "cad/polyLineSplit.h"
#include "document/Document.h"
#include "error/MessagingSystem.h"
#include "foundation/Units.h"
#include "shape/ShapeTessellation.h"
#include "roof/Roof.h"
#include "roof/curveRoofEdge.h"
#include "roof/polygonChords.h"
#include "roof/rCurveData.h"

namespace {

constexpr double kCurveBuildDegrees = 180.0 / std::numbers::pi;
// Two angles closer than this are one.
constexpr double kCurveSameAngle = 1.1920929e-7;
// Neighbouring generators that span no strip.
constexpr long long kCurveCollinearGenerators = 314009116;
constexpr double kCurveLeastNormal = 0.001;
// The most outline crossings a generator line is searched for.
constexpr int32_t kCurveMostCrossings = 200;
// How far the strip bounds are lengthened past the outline.
constexpr double kCurveStripReach = 1000.0;
// An outline edge running along a trimming generator.
constexpr double kCurveAlongWeight = 0.7072;

// The signed plan distance of a point from a line, positive on its right.
double curveSideDistance(const Location2& p, const Location2& s, const Vector2& d)
{
    return (s.y - p.y) * d.dx - (s.x - p.x) * d.dy;
}

// The plane's outline with each edge that holds a cut curve on the layer
// following that curve from its first cut to its second: the outline the
// strips are clipped to, so that a plane joined to a neighbour ends where
// the two surfaces meet. Empty when no edge holds one.
std::vector<Location2> outlineAlongCurvedEdges(const Roof& plane, int32_t ctype)
{
    std::vector<Location2> points;
    bool curved = false;
    for (int32_t e = 0; e < plane.numEdges(); ++e) {
        const curveRoofEdge* curve = plane.getCurvedEdge(e, ctype);
        if (curve == nullptr || !curve->isComplete() || curve->getCutEdge(0) > curve->getCutEdge(1)) {
            points.push_back(plane.getLine(e).getEndPoint(STARTV));
            continue;
        }
        curved = true;
        points.push_back(curve->getCutPoint(0));
        for (int32_t j = curve->getCutEdge(0); j < curve->getCutEdge(1); ++j) {
            points.push_back(curve->getLine(j).getEndPoint(ENDV));
        }
        points.push_back(curve->getCutPoint(1));
    }
    if (!curved) {
        return {};
    }
    // Points that fall together (a cut at the corner) are one.
    std::vector<Location2> kept;
    for (const Location2& p : points) {
        if (kept.empty() || std::hypot(p.x - kept.back().x, p.y - kept.back().y) > 1.1920929e-7) {
            kept.push_back(p);
        }
    }
    while (kept.size() > 1 && std::hypot(kept.front().x - kept.back().x, kept.front().y - kept.back().y) <= 1.1920929e-7) {
        kept.pop_back();
    }
    return kept;
}

} // namespace

// The owner plane's values in the frame the builder works in: the baseline
// moved to the plane's nearest vertex, its height raised to match.
struct rCurveData::Frame {
    const Roof* plane = nullptr;
    Location2 start;   // the baseline's start, moved
    Vector2 direction; // the baseline's unit direction
    double length = 0.0;
    double height = 0.0;
    double pitch = 0.0; // degrees
    double skew = 0.0;  // degrees
    bool fromEnd = false;
    std::array<double, 3> range{}; // least, far end, greatest; least 0
    std::array<double, 4> layerOffsets{};

    explicit Frame(const Roof& owner, const rCurveData& curve)
        : plane(&owner), start(owner.getBaseline().getEndPoint(STARTV)),
          direction(owner.getBaseline().getDirection(STARTV)), length(owner.getBaseline().getLength()),
          height(owner.getBaseHeight()), pitch(owner.getPitchAngle()), skew(owner.getBaselineSlope()),
          fromEnd(owner.isSlopeFromEnd())
    {
        range = owner.getRunRange();
        if (curve.endsAtCurveBaseline()) {
            range[1] = owner.getBaseline().sideOf(curve.getCurveBaseline().getEndPoint(STARTV));
        }
        const double least = range[0];
        start.offsetBy(least * direction.dy, -least * direction.dx);
        height += least * std::tan(pitch / kCurveBuildDegrees);
        for (double& value : range) {
            value -= least;
        }
        for (int32_t k = 0; k < kLayers; ++k) {
            layerOffsets[size_t(k)] = owner.getLayerOffset(k, false);
        }
    }

    Location2 referencePoint() const
    {
        return fromEnd ? Location2(start.x + direction.dx * length, start.y + direction.dy * length) : start;
    }
    // The curve direction line from the reference point.
    pvector directionLine(const rCurveData& curve) const
    {
        const Vector2 vector = curve.followsBaseline() ? Vector2(direction.dx, direction.dy, length)
                                                       : curve.getDirectionLine().getVector();
        return {referencePoint(), vector};
    }
};

bool rCurveData::rebuild()
{
    if (mOwner == nullptr || mOwner->getDocumentOfPlane() == nullptr) {
        return false;
    }
    Frame frame(*mOwner, *this);
    const bool out = buildAll(frame);
    if (Document* document = mOwner->getDocumentOfPlane()) {
        document->invalidateRooms();
        document->invalidateFascia();
    }
    return out;
}

bool rCurveData::buildAll(Frame& frame)
{
    computeAxis(frame);
    mStations.clear();
    bool nearOut = false;
    bool farOut = false;
    buildStations(frame, 0.0, frame.range[2], nearOut, farOut);
    computeGenerators(frame);
    buildPolygons(4);
    if (nearOut) {
        trimAtEdgeGenerator(0);
    }
    if (farOut) {
        trimAtEdgeGenerator(1);
    }
    return nearOut || farOut;
}

void rCurveData::recomputeAxis()
{
    if (mOwner == nullptr) {
        return;
    }
    const Frame frame(*mOwner, *this);
    computeAxis(frame);
}

void rCurveData::computeAxis(const Frame& frame)
{
    double chord0 = frame.range[1];
    const Location2 ref = frame.referencePoint();
    const Location3 p0(ref, frame.height);
    Vector2 d = frame.direction;
    double length = frame.length;
    double pitch = frame.pitch;
    if (!mFollowBaseline) {
        d = mDirectionLine.getDirection(STARTV);
        length = mDirectionLine.getLength();
        const double along = d.dx * frame.direction.dx + d.dy * frame.direction.dy;
        if (along != 0.0) {
            pitch = std::atan(std::tan(frame.pitch / kCurveBuildDegrees) / along) * kCurveBuildDegrees;
        }
        const pvector across(ref, Vector2(d.dy, -d.dx, 1.0));
        bool parallel = false;
        const Location2 meet = across.intersect(mCurveBaseline.getPvector(), parallel, 0.0);
        if (!parallel) {
            chord0 = std::hypot(meet.x - ref.x, meet.y - ref.y);
        }
    }
    const Location3 turnAxis(d.dx * length, d.dy * length, 0.0);
    const Location3 towardCentre = Location3(0.0, 0.0, -1.0).rotateAbout(turnAxis, -(pitch + mCurveAngle) / kCurveBuildDegrees);
    const double chord = chord0 / std::cos(pitch / kCurveBuildDegrees);
    const double sine = std::sin(mCurveAngle / kCurveBuildDegrees);
    // A straight "arc" gets a very large radius rather than none.
    mRadius = sine == 0.0 ? chord * 100.0 : chord * 0.5 / sine;
    const Location3 centre = p0 + towardCentre.scaled(mRadius);
    double skew = frame.skew / kCurveBuildDegrees;
    if (frame.fromEnd) {
        skew = -skew;
    }
    const Location3 axis(frame.direction.dx * std::cos(skew), frame.direction.dy * std::cos(skew), std::sin(skew));
    mAxis = segment3(centre, axis);
}

void rCurveData::buildStations(const Frame& frame, double nearValue, double farValue, bool& nearOut, bool& farOut)
{
    const pvector line = frame.directionLine(*this);
    const Vector2 d = line.getDirection(STARTV);
    const Location3& centre = mAxis.getStart();
    const double l = curveSideDistance(Location2(centre.x, centre.y), line.getStart(), d);
    double m = (nearValue - l) / mRadius;
    double n = (farValue - l) / mRadius;
    nearOut = m < -1.0 || m > 1.0;
    farOut = n < -1.0 || n > 1.0;
    m = std::clamp(m, -1.0, 1.0);
    n = std::clamp(n, -1.0, 1.0);
    const double theta1 = std::asin(m);
    const double theta2 = std::asin(n);
    if (mStepDirty) {
        mStepAngle = arcStepAngle(std::fabs(mRadius));
    }
    const std::vector<double> angles = stationAngles(theta1, theta2, mStepAngle);
    const Location3 turnAxis(d.dx * line.getLength(), d.dy * line.getLength(), 0.0);
    const double nudge = 0.01 * gRoundUnitsPerInch;
    for (size_t i = 0; i < angles.size(); ++i) {
        const segment3 radial(centre, Location3(0.0, 0.0, mRadius).rotateAbout(turnAxis, angles[i]));
        const double x = i == 0 ? nudge : (i + 1 == angles.size() ? -nudge : 0.0);
        addStation(frame, radial, frame.layerOffsets, x);
    }
}

std::vector<double> rCurveData::stationAngles(double theta1, double theta2, double step)
{
    std::vector<double> angles;
    if (step > 0.0) {
        const double low = std::min(theta1, theta2);
        const double high = std::max(theta1, theta2);
        const double first = std::ceil(low / step);
        const double last = std::floor(high / step);
        for (double k = first; k <= last; k += 1.0) {
            angles.push_back(k * step);
        }
        if (theta2 < theta1) {
            std::reverse(angles.begin(), angles.end());
        }
    }
    if (angles.empty()) {
        return {theta1, theta2};
    }
    if (angles.front() != theta1) {
        if (std::fabs(angles.front() - theta1) < kCurveSameAngle) {
            angles.front() = theta1;
        } else {
            angles.insert(angles.begin(), theta1);
        }
    }
    if (angles.back() != theta2) {
        if (std::fabs(angles.back() - theta2) < kCurveSameAngle) {
            angles.back() = theta2;
        } else {
            angles.push_back(theta2);
        }
    }
    return angles;
}

void rCurveData::addStation(const Frame& frame, const segment3& radial, const std::array<double, 4>& layerOffsets,
                            double nudge)
{
    mStations.emplace_back();
    const int32_t n = int32_t(mStations.size()) - 1;
    const pvector line = frame.directionLine(*this);
    const Vector2 d = line.getDirection(STARTV);
    const double q = mCurveAngle < 0.0 ? 1.0 : -1.0;
    std::array<Location3, 4> points{};
    for (int32_t k = 0; k < kLayers; ++k) {
        Location3& p = points[size_t(k)];
        // Back from the radial's end by the layer's offset: a positive offset
        // lies farther from the centre for a curve bending down, nearer for
        // one bending up.
        const Location3 end = radial.getStart() + radial.getOffset();
        const double len = radial.getOffset().magnitude();
        const Location3 unit = len > 0.0 ? radial.getOffset().scaled(1.0 / len) : Location3(0.0, 0.0, 1.0);
        p = end.difference(unit.scaled(layerOffsets[size_t(k)] * q));
        setOffset(n, k, curveSideDistance(Location2(p.x, p.y), line.getStart(), d));
        setRise(n, k, p.z - frame.height);
    }
    // The extents are found on the plane's own line: the covering's point
    // of an eave station lies outside the outline, where no line meets it.
    Location2 start(points[1].x, points[1].y);
    if (nudge != 0.0) {
        start.offsetBy(nudge * d.dy, -nudge * d.dx);
    }
    // Where the line crosses the outline's edges, along the line (edges
    // meeting it at a corner count once each).
    std::vector<double> hits;
    for (const Line* edge : frame.plane->getEdges()) {
        const Location2 a = edge->getEndPoint(STARTV);
        const Location2 b = edge->getEndPoint(ENDV);
        const double sa = curveSideDistance(a, start, d);
        const double sb = curveSideDistance(b, start, d);
        if ((sa > 0.0 && sb > 0.0) || (sa < 0.0 && sb < 0.0) || sa == sb) {
            continue;
        }
        // A corner on the line belongs to the edge that starts there.
        if (sb == 0.0) {
            continue;
        }
        const double f = sa / (sa - sb);
        const Location2 at(a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f);
        hits.push_back((at.x - start.x) * d.dx + (at.y - start.y) * d.dy);
        if (hits.size() >= size_t(kCurveMostCrossings)) {
            break;
        }
    }
    std::array<double, 2> extent{0.0, 0.0};
    if (hits.size() >= 2) {
        std::sort(hits.begin(), hits.end());
        extent = {hits.front(), hits.back()};
    } else {
        // The outline's point nearest the line is one of its corners.
        double best = std::numeric_limits<double>::max();
        for (const Line* edge : frame.plane->getEdges()) {
            const Location2 corner = edge->getEndPoint(STARTV);
            const double across = std::fabs(curveSideDistance(corner, start, d));
            if (across < best) {
                best = across;
                const double along = (corner.x - start.x) * d.dx + (corner.y - start.y) * d.dy;
                extent = {along, along};
            }
        }
    }
    for (int32_t k = 0; k < kLayers; ++k) {
        setExtent(n, k, 0, extent[0]);
        setExtent(n, k, 1, extent[1]);
    }
}

Location3 rCurveData::generatorPoint(double offset, double rise, double distance) const
{
    if (mOwner == nullptr) {
        return {};
    }
    const Frame frame(*mOwner, *this);
    return generatorPointIn(frame, offset, rise, distance);
}

Location3 rCurveData::generatorPointIn(const Frame& frame, double offset, double rise, double t) const
{
    const pvector line = frame.directionLine(*this);
    const Location2 s = line.getStart();
    const Vector2 d = line.getDirection(STARTV);
    double g = std::tan(frame.skew / kCurveBuildDegrees);
    if (frame.fromEnd) {
        g = -g;
    }
    if (mFollowBaseline) {
        return {s.x + t * d.dx + offset * d.dy, s.y + t * d.dy - offset * d.dx, frame.height + rise + t * g};
    }
    const Vector2 u = frame.direction;
    const Vector2 dc = mCurveBaseline.getDirection(STARTV);
    const Location2 gc = mCurveBaseline.getEndPoint(frame.fromEnd ? ENDV : STARTV);
    const auto tanAngle = [](const Vector2& a, const Vector2& b) {
        const double dot = a.dx * b.dx + a.dy * b.dy;
        return dot == 0.0 ? 0.0 : (a.dx * b.dy - a.dy * b.dx) / dot;
    };
    const double t1 = -tanAngle(d, u);
    const double t2 = tanAngle(d, dc);
    const double across = (s.y - gc.y) * d.dx - (s.x - gc.x) * d.dy;
    const double k = across == 0.0 ? 0.0 : (-t1 - t2) / across;
    const double along = d.dx * u.dx + d.dy * u.dy;
    const double g2 = along == 0.0 ? g : g / along;
    const double a = offset + (k * offset + t1) * t;
    return {s.x + t * d.dx + a * d.dy, s.y + t * d.dy - a * d.dx, frame.height + rise + t * (g2 + k * rise)};
}

void rCurveData::computeGenerators(const Frame& frame)
{
    // Taken on every run: the unit system is the plan's being built.
    const double tolerance = 0.04 * gRoundUnitsPerInch;
    const double foot = double(gUnitsPerFoot);
    if (mStations.size() >= 2 && std::fabs(getOffset(0, 1) - getOffset(1, 1)) < tolerance) {
        mStations.erase(mStations.begin() + 1);
    }
    const int32_t count = getNumStations();
    for (int32_t i = 0; i < count; ++i) {
        for (int32_t k = 0; k < kLayers; ++k) {
            const double e0 = getExtent(i, k, 0);
            double e1 = getExtent(i, k, 1);
            if (e1 - e0 < gRoundUnitsPerInch) {
                e1 = e0 + foot;
            }
            const Location3 p1 = generatorPointIn(frame, getOffset(i, k), getRise(i, k), e0);
            const Location3 p2 = generatorPointIn(frame, getOffset(i, k), getRise(i, k), e1);
            setGenerator(i, k, segment3(p1, p2.difference(p1)));
        }
    }
    for (int32_t i = 1; i < count; ++i) {
        for (int32_t k = 0; k < kLayers; ++k) {
            const segment3& before = getGenerator(i - 1, k);
            const segment3& here = getGenerator(i, k);
            const Location3 cross = here.getStart().difference(before.getStart()).cross(before.getOffset());
            Location3 normal;
            if (cross.magnitude() < kCurveLeastNormal) {
                reportInternalError(__FILE_NAME__, __LINE__, kCurveCollinearGenerators);
            } else {
                normal = cross.normalized();
            }
            setNormal(i - 1, k, normal);
            setPlaneOffset(i - 1, k, normal.dot(before.getStart()));
        }
    }
}

void rCurveData::buildPolygons(int32_t kind)
{
    if (mOwner == nullptr || getNumSeg() == 0) {
        return;
    }
    if (kind == 1 || kind == 4) {
        clipLayer(1, *mOwner, true);
    }
    if (kind == 2 || kind == 4) {
        // The underside takes the plane's own outline: its soffit pieces are
        // not built here.
        clipLayer(2, *mOwner, true);
    }
}

void rCurveData::clipLayer(int32_t ctype, const polyLineS& polygon, bool clear)
{
    if (clear) {
        for (rCurveHolder& station : mStations) {
            station.mBounds[size_t(ctype)].mPolygons.clear();
        }
    }
    lobject* copied = polygon.clone();
    std::unique_ptr<polyLineS> copy(dynamic_cast<polyLineS*>(copied));
    if (!copy) {
        delete copied;
        return;
    }
    if (auto* plane = dynamic_cast<Roof*>(copy.get())) {
        plane->clearCurveData();
    }
    if (mOwner != nullptr && &polygon == mOwner) {
        const std::vector<Location2> outline = outlineAlongCurvedEdges(*mOwner, ctype);
        if (outline.size() >= 3) {
            copy = std::make_unique<polyLineS>();
            copy->setFromPoints(outline, false, true);
        }
    }
    for (int32_t s = 0; s < getNumSeg(); ++s) {
        clipStrip(s, ctype, *copy);
    }
}

void rCurveData::clipStrip(int32_t segment, int32_t ctype, polyLineS& polygon)
{
    const double foot = double(gUnitsPerFoot);
    const auto planOf = [](const segment3& g) {
        const Location3& s = g.getStart();
        const Location3& o = g.getOffset();
        return pvector(Location2(s.x, s.y), Location2(s.x + o.x, s.y + o.y));
    };
    pvector g0 = planOf(getGenerator(segment, ctype));
    pvector g1 = planOf(getGenerator(segment + 1, ctype));
    const bool first = segment == 0;
    const bool last = segment + 1 == getNumStations() - 1;
    if (first) {
        g0.offsetSideways(-foot);
    }
    if (last) {
        g1.offsetSideways(foot);
    }
    g0.extendBy(STARTV, kCurveStripReach);
    g0.extendBy(ENDV, kCurveStripReach);
    g1.extendBy(STARTV, kCurveStripReach);
    g1.extendBy(ENDV, kCurveStripReach);
    g1.reverse();
    polyLineS strip;
    strip.setFromPoints({g0.getEndPoint(STARTV), g0.getEndPoint(ENDV), g1.getEndPoint(STARTV), g1.getEndPoint(ENDV)},
                        false, true);
    const std::vector<Line*> edges = strip.getEdges();
    for (size_t i = 0; i < edges.size(); ++i) {
        // Seams between strips are marked; the outer bounds are not.
        const bool seam = (i == 0 && !first) || (i == 2 && !last);
        if (seam) {
            edges[i]->setFlags(uint8_t(edges[i]->getFlags() | kSeamEdge));
        }
    }
    std::vector<polyLine*> pieces;
    if (!mergePolyLines(&polygon, &strip, pieces, 1)) {
        return;
    }
    std::vector<std::unique_ptr<polyLineS>>& list = bound(segment, ctype).mPolygons;
    for (polyLine* piece : pieces) {
        if (auto* closed = dynamic_cast<polyLineS*>(piece)) {
            list.emplace_back(closed);
        } else {
            reportInternalError(__FILE_NAME__, __LINE__, 0);
            delete piece;
        }
    }
}

void rCurveData::trimAtEdgeGenerator(int end)
{
    if (mOwner == nullptr || mStations.empty()) {
        return;
    }
    // The outer generator's plan line, running so that the part beyond it
    // lies on its left.
    const segment3& g = getGenerator(end == 0 ? 0 : getNumStations() - 1, 1);
    const Location3& s = g.getStart();
    const Location3& o = g.getOffset();
    pvector line(Location2(s.x, s.y), Location2(s.x + o.x, s.y + o.y));
    if (end != 0) {
        line.reverse();
    }
    if (!(line.getLength() > 0.0)) {
        return;
    }
    std::unique_ptr<polyLineS> piece(cutPolygonAlongLine(*mOwner, line, nullptr, true, 0.0));
    if (!piece) {
        return;
    }
    // The plane keeps the part on the line's right.
    const Vector2 d = line.getDirection(STARTV);
    double side = 0.0;
    for (const Line* edge : piece->getEdges()) {
        side += curveSideDistance(edge->getEndPoint(STARTV), line.getStart(), d);
    }
    if (side > 0.0) {
        std::vector<Line*> kept = piece->takeAllEdges();
        std::vector<Line*> dropped = mOwner->takeAllEdges();
        for (Line* edge : kept) {
            if (mOwner->appendEdge(edge) < 0) {
                delete edge;
            }
        }
        for (Line* edge : dropped) {
            if (piece->appendEdge(edge) < 0) {
                delete edge;
            }
        }
    }
    piece.reset();
    // The outline starts again at an edge along the generator (its own
    // way), the first one that follows an edge running against it.
    const Vector2 along = end != 0 ? Vector2(-d.dx, -d.dy, 1.0) : d;
    const std::vector<Line*> edges = mOwner->getEdges();
    const auto weight = [&](const Line* edge) {
        const Vector2 e = edge->getDirection(STARTV);
        return (e.dx * along.dx + e.dy * along.dy) * edge->getLength() * line.getLength();
    };
    int32_t start = -1;
    for (size_t i = 0; i < edges.size() && start < 0; ++i) {
        const Line* before = edges[(i + edges.size() - 1) % edges.size()];
        if (weight(edges[i]) > kCurveAlongWeight && weight(before) < 0.0) {
            start = int32_t(i);
        }
    }
    for (size_t i = 0; i < edges.size() && start < 0; ++i) {
        if (weight(edges[i]) > kCurveAlongWeight) {
            start = int32_t(i);
        }
    }
    if (start > 0) {
        std::vector<Line*> all = mOwner->takeAllEdges();
        std::rotate(all.begin(), all.begin() + start, all.end());
        for (Line* edge : all) {
            if (mOwner->appendEdge(edge) < 0) {
                delete edge;
            }
        }
    }
    mOwner->setClosed(true);
    mOwner->recalculate();
}
