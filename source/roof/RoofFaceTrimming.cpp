// Faces of the roof build that run on under another face of their roof are
// cut back to what shows.
#include "roof/RoofFaceTrimming.h"

#include <algorithm>
#include <array>
#include <utility>
#include <cmath>
#include <cstddef>
#include <memory>
#include <numeric>
#include <vector>

#include "cad/PolygonBoolean.h"
#include "cad/polyLine.h"
#include "foundation/Location2.h"
#include "foundation/Location3.h"
#include "foundation/Units.h"
#include "roof/RoofFaceJoining.h"
#include "roof/roofEdge.h"
#include "roof/roofSurf.h"

namespace {

// Points closer than this (units) are one point; heights closer than this
// are one height.
constexpr double kTrimPoint = 0.01;
// Edges that share less than this (units) of their length do not join
// their faces.
constexpr double kTrimShared = 1.0;
// Directions closer than this (1 - |cosine|) run along one line.
constexpr double kTrimAlong = 1e-9;
// Overlaps and pieces smaller than this (square units) count as none.
constexpr double kTrimLeastArea = 4.0;
// Height differences that change by less than this over a unit of plan
// run are planes parallel to each other.
constexpr double kTrimParallel = 1e-9;

std::vector<Location2> trimPlanCorners(const roofSurf& face)
{
    std::vector<Location2> corners;
    for (int32_t i = 0; i < face.getNumEdges(); ++i) {
        const Location3& p = face.edgeSegment(i).getStart();
        corners.emplace_back(p.x, p.y);
    }
    return corners;
}

// Whether every corner of the face lies on the plane its line and pitch
// give: only then may its outline be cut and lifted back onto it.
bool trimOnItsPlane(const roofSurf& face)
{
    for (int32_t i = 0; i < face.getNumEdges(); ++i) {
        const Location3& p = face.edgeSegment(i).getStart();
        if (std::fabs(face.heightAt(p.x, p.y) - p.z) > kTrimPoint * gRoundUnitsPerInch) {
            return false;
        }
    }
    return true;
}

// A face of the roof as it was built: the face (for its plane), its
// outline then, its plan corners and their box (least x, least y, most x,
// most y).
struct TrimBuilt {
    const roofSurf* face = nullptr;
    std::vector<roofEdge> edges;
    std::vector<Location2> corners;
    std::array<double, 4> box{};
};

std::array<double, 4> trimBoxOf(const std::vector<Location2>& corners)
{
    std::array<double, 4> b{1e300, 1e300, -1e300, -1e300};
    for (const Location2& p : corners) {
        b = {std::min(b[0], p.x), std::min(b[1], p.y), std::max(b[2], p.x), std::max(b[3], p.y)};
    }
    return b;
}

// Whether the boxes come within the reach of each other (a negative reach:
// overlap by more than it).
bool trimBoxesMeet(const std::array<double, 4>& a, const std::array<double, 4>& b, double reach)
{
    return a[0] <= b[2] + reach && b[0] <= a[2] + reach && a[1] <= b[3] + reach && b[1] <= a[3] + reach;
}

TrimBuilt trimBuiltOf(const roofSurf& face)
{
    TrimBuilt b{&face, {}, trimPlanCorners(face), {}};
    for (int32_t i = 0; i < face.getNumEdges(); ++i) {
        b.edges.push_back(*face.edge(i));
    }
    b.box = trimBoxOf(b.corners);
    return b;
}

// Whether the two edges lie along one line and share more than a little of
// their length: their faces meet there (edges of faces outlined the same way
// round run against each other there).
bool trimEdgesShared(const segment3& a, const segment3& b)
{
    const double la = a.getOffset().magnitude();
    const double lb = b.getOffset().magnitude();
    if (la <= kTrimShared * gRoundUnitsPerInch || lb <= kTrimShared * gRoundUnitsPerInch ||
        std::fabs(a.getOffset().dot(b.getOffset())) < (1.0 - kTrimAlong) * la * lb) {
        return false;
    }
    const double reach = kTrimPoint * gRoundUnitsPerInch;
    if (a.distanceToLine(b.getStart()) > reach || a.distanceToLine(b.getEndPoint(ENDV)) > reach) {
        return false;
    }
    const Location3 unit = a.getOffset().normalized();
    const double t0 = b.getStart().difference(a.getStart()).dot(unit);
    const double t1 = b.getEndPoint(ENDV).difference(a.getStart()).dot(unit);
    return std::min(la, std::max(t0, t1)) - std::max(0.0, std::min(t0, t1)) > kTrimShared * gRoundUnitsPerInch;
}

bool trimFacesMeet(const TrimBuilt& one, const TrimBuilt& other)
{
    if (!trimBoxesMeet(one.box, other.box, kTrimPoint * gRoundUnitsPerInch)) {
        return false;
    }
    for (const roofEdge& a : one.edges) {
        for (const roofEdge& b : other.edges) {
            if (trimEdgesShared(a.mSegment, b.mSegment)) {
                return true;
            }
        }
    }
    return false;
}

// The roof each face belongs to: faces joined through shared edges, as an
// index of one face of the roof.
std::vector<size_t> trimRoofsOf(const std::vector<TrimBuilt>& faces)
{
    std::vector<size_t> roof(faces.size());
    std::iota(roof.begin(), roof.end(), size_t(0));
    const auto top = [&roof](size_t i) {
        while (roof[i] != i) {
            i = roof[i] = roof[roof[i]];
        }
        return i;
    };
    for (size_t i = 0; i < faces.size(); ++i) {
        for (size_t j = i + 1; j < faces.size(); ++j) {
            if (top(i) != top(j) && trimFacesMeet(faces[i], faces[j])) {
                roof[top(j)] = top(i);
            }
        }
    }
    for (size_t i = 0; i < faces.size(); ++i) {
        roof[i] = top(i);
    }
    return roof;
}

// Whether the point lies inside the outline, farther than the point
// tolerance from its edges.
bool trimWellInside(const std::vector<Location2>& outline, const Location2& p)
{
    const double reach = kTrimPoint * gRoundUnitsPerInch;
    bool inside = false;
    for (size_t i = 0; i < outline.size(); ++i) {
        const Location2& a = outline[i];
        const Location2& b = outline[(i + 1) % outline.size()];
        const double dx = b.x - a.x;
        const double dy = b.y - a.y;
        // Only an edge whose box the point is near can come within reach.
        if (p.x >= std::min(a.x, b.x) - reach && p.x <= std::max(a.x, b.x) + reach &&
            p.y >= std::min(a.y, b.y) - reach && p.y <= std::max(a.y, b.y) + reach) {
            const double length2 = dx * dx + dy * dy;
            const double t =
                length2 > 0.0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / length2, 0.0, 1.0) : 0.0;
            const double ex = a.x + t * dx - p.x;
            const double ey = a.y + t * dy - p.y;
            if (ex * ex + ey * ey <= reach * reach) {
                return false;
            }
        }
        if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) * dx / dy) {
            inside = !inside;
        }
    }
    return inside;
}

// Whether the outlines may have area in common: a corner, an edge's middle
// or a point just inside an edge of one well inside the other, or edges
// crossing away from their ends. Faces that only meet along edges or at
// corners answer false, and are spared the polygon engine.
bool trimMayOverlap(const std::vector<Location2>& one, const std::vector<Location2>& other)
{
    const double step = 10.0 * kTrimPoint * gRoundUnitsPerInch;
    for (const auto& [a, b] : {std::pair{&one, &other}, std::pair{&other, &one}}) {
        const std::array<double, 4> box = trimBoxOf(*b);
        const auto near = [&box](const Location2& p) {
            return p.x > box[0] && p.x < box[2] && p.y > box[1] && p.y < box[3];
        };
        // The inside of a lies to the right of its edges when it runs
        // clockwise, to the left otherwise.
        double twice = 0.0;
        for (size_t i = 0; i < a->size(); ++i) {
            const Location2& p = (*a)[i];
            const Location2& q = (*a)[(i + 1) % a->size()];
            twice += q.x * p.y - p.x * q.y;
        }
        const double right = twice > 0.0 ? 1.0 : -1.0;
        for (size_t i = 0; i < a->size(); ++i) {
            const Location2& p = (*a)[i];
            const Location2& q = (*a)[(i + 1) % a->size()];
            const double length = p.distanceTo(q);
            const Location2 middle((p.x + q.x) / 2.0, (p.y + q.y) / 2.0);
            if ((near(p) && trimWellInside(*b, p)) || (near(middle) && trimWellInside(*b, middle))) {
                return true;
            }
            if (length > 2.0 * step) {
                const Location2 in(middle.x + right * (q.y - p.y) / length * step,
                                   middle.y - right * (q.x - p.x) / length * step);
                if (near(in) && trimWellInside(*b, in)) {
                    return true;
                }
            }
        }
    }
    const double reach = kTrimPoint;
    const std::array<double, 4> otherBox = trimBoxOf(other);
    for (size_t i = 0; i < one.size(); ++i) {
        const Location2& p = one[i];
        const Location2& q = one[(i + 1) % one.size()];
        if (std::max(p.x, q.x) < otherBox[0] || std::min(p.x, q.x) > otherBox[2] || std::max(p.y, q.y) < otherBox[1] ||
            std::min(p.y, q.y) > otherBox[3]) {
            continue;
        }
        for (size_t j = 0; j < other.size(); ++j) {
            const Location2& r = other[j];
            const Location2& t = other[(j + 1) % other.size()];
            const double d = (q.x - p.x) * (t.y - r.y) - (q.y - p.y) * (t.x - r.x);
            if (std::fabs(d) < kTrimParallel) {
                continue;
            }
            const double u = ((r.x - p.x) * (t.y - r.y) - (r.y - p.y) * (t.x - r.x)) / d;
            const double v = ((r.x - p.x) * (q.y - p.y) - (r.y - p.y) * (q.x - p.x)) / d;
            if (u > reach && u < 1.0 - reach && v > reach && v < 1.0 - reach) {
                return true;
            }
        }
    }
    return false;
}

std::shared_ptr<polyLineS> trimOutline(std::vector<Location2> corners)
{
    auto outline = std::make_shared<polyLineS>();
    outline->setFromPoints(corners, false, true);
    outline->recalculate();
    if (outline->getArea() < 0.0) {
        std::reverse(corners.begin(), corners.end());
        outline->setFromPoints(corners, false, true);
        outline->recalculate();
    }
    return outline;
}

// How far the upper face's plane lies over the lower's at a plan point: a
// linear function a x + b y + c.
struct TrimRise {
    double a = 0.0;
    double b = 0.0;
    double c = 0.0;
    double at(const Location2& p) const { return a * p.x + b * p.y + c; }
};

TrimRise trimRiseOf(const roofSurf& upper, const roofSurf& lower)
{
    const auto rise = [&](double x, double y) { return upper.heightAt(x, y) - lower.heightAt(x, y); };
    TrimRise r;
    r.c = rise(0.0, 0.0);
    r.a = rise(1.0, 0.0) - r.c;
    r.b = rise(0.0, 1.0) - r.c;
    return r;
}

// Where the upper face's plane lies over the lower's, as a quadrilateral
// reaching far past both faces.
std::shared_ptr<polyLineS> trimWhereAbove(const TrimRise& rise, const std::vector<Location2>& both)
{
    double minX = both.front().x;
    double maxX = minX;
    double minY = both.front().y;
    double maxY = minY;
    for (const Location2& p : both) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    const double reach = 4.0 * (maxX - minX + maxY - minY) + 1000.0 * gRoundUnitsPerInch;
    const double size = std::hypot(rise.a, rise.b);
    // The line where the planes meet, and the way the upper one rises
    // away from the lower.
    const Location2 up(rise.a / size, rise.b / size);
    const Location2 along(-up.y, up.x);
    const Location2 centre((minX + maxX) / 2.0, (minY + maxY) / 2.0);
    const double off = rise.at(centre) / size;
    const Location2 on(centre.x - up.x * off, centre.y - up.y * off);
    return trimOutline({{on.x - along.x * reach, on.y - along.y * reach},
                        {on.x + along.x * reach, on.y + along.y * reach},
                        {on.x + along.x * reach + up.x * reach, on.y + along.y * reach + up.y * reach},
                        {on.x - along.x * reach + up.x * reach, on.y - along.y * reach + up.y * reach}});
}

double trimAreaOf(const PolyLineSPtrList& pieces)
{
    double area = 0.0;
    for (const std::shared_ptr<polyLineS>& piece : pieces) {
        if (piece != nullptr) {
            area += std::fabs(piece->getArea());
        }
    }
    return area;
}

// Whether the plan segment from p to q lies along the edge's plan line,
// within its length.
bool trimAlongEdge(const segment3& edge, const Location2& p, const Location2& q)
{
    const Location2 s(edge.getStart().x, edge.getStart().y);
    const double dx = edge.getOffset().x;
    const double dy = edge.getOffset().y;
    const double length = std::hypot(dx, dy);
    if (length <= kTrimPoint * gRoundUnitsPerInch) {
        return false;
    }
    const double reach = kTrimPoint * gRoundUnitsPerInch;
    for (const Location2& point : {p, q}) {
        const double across = ((point.x - s.x) * dy - (point.y - s.y) * dx) / length;
        const double at = ((point.x - s.x) * dx + (point.y - s.y) * dy) / length;
        if (std::fabs(across) > reach || at < -reach || at > length + reach) {
            return false;
        }
    }
    return true;
}

// A face over the one being cut and how far its plane lies over it.
struct TrimUpper {
    const TrimBuilt* built = nullptr;
    TrimRise rise;
};

// The face's new outline from the cut's corners: each edge along one of
// the face's edges keeps that edge's values; one along the line where its
// plane meets an upper face's is joined to that face (taking its edge's
// values there, when it has one); any other is free (under the edge of an
// upper face).
void trimSetOutline(roofSurf& lower, const std::vector<TrimUpper>& uppers, std::vector<Location2> corners,
                    bool clockwise)
{
    if (clockwise != (lower.vectorArea().z > 0.0)) {
        std::reverse(corners.begin(), corners.end());
    }
    const double level = kTrimPoint * gRoundUnitsPerInch;
    std::vector<roofEdge> ring;
    size_t first = 0;
    for (size_t k = 0; k < corners.size(); ++k) {
        const Location2& p = corners[k];
        const Location2& q = corners[(k + 1) % corners.size()];
        const Location3 a(p.x, p.y, lower.heightAt(p.x, p.y));
        const Location3 b(q.x, q.y, lower.heightAt(q.x, q.y));
        roofEdge record;
        record.mKind = -1;
        bool found = false;
        bool own = false;
        for (int32_t i = 0; i < lower.getNumEdges() && !found; ++i) {
            if (trimAlongEdge(lower.edgeSegment(i), p, q)) {
                record = *lower.edge(i);
                found = true;
                own = true;
                if (i == 0) {
                    first = ring.size();
                }
            }
        }
        for (size_t u = 0; u < uppers.size() && !found; ++u) {
            if (std::fabs(uppers[u].rise.at(p)) >= level || std::fabs(uppers[u].rise.at(q)) >= level) {
                continue;
            }
            record.mKind = 0;
            for (const roofEdge& edge : uppers[u].built->edges) {
                if (edge.mKind >= 0 && trimAlongEdge(edge.mSegment, p, q)) {
                    record = edge;
                    break;
                }
            }
            found = true;
        }
        if (!own) {
            record.mNeighbour = nullptr;
            record.mEaveMatched = 0;
            record.mCornerCollapsed = 0;
        }
        record.mSegment = segment3(a, b.difference(a));
        record.mSavedSegment = record.mSegment;
        ring.push_back(record);
    }
    // The outline starts where the face's did (its eave).
    std::rotate(ring.begin(), ring.begin() + std::ptrdiff_t(first), ring.end());
    lower.allocateEdges(int32_t(ring.size()));
    lower.setNumEdges(int32_t(ring.size()));
    for (size_t k = 0; k < ring.size(); ++k) {
        lower.setEdge(int32_t(k), ring[k]);
    }
    joinInLineEdges({&lower});
}

// What of the upper face lies over the lower one, added to over; the upper
// face kept when there is some.
void trimCollectOver(const roofSurf& lower, const std::vector<Location2>& low, const TrimBuilt& upper,
                     const std::shared_ptr<polyLineS>& lowOutline, PolyLineSPtrList& over, std::vector<TrimUpper>& uppers)
{
    const std::vector<Location2>& high = upper.corners;
    const TrimRise rise = trimRiseOf(*upper.face, lower);
    // Over the outlines' corners (and so over all of them) the upper plane
    // must rise above the lower somewhere, and the outlines must overlap.
    const double level = kTrimPoint * gRoundUnitsPerInch;
    const auto above = [&rise, level](const Location2& p) { return rise.at(p) > level; };
    if ((std::none_of(low.begin(), low.end(), above) && std::none_of(high.begin(), high.end(), above)) ||
        !trimMayOverlap(low, high)) {
        return;
    }
    PolyLineSPtrList inputs{trimOutline(high), lowOutline};
    if (std::hypot(rise.a, rise.b) >= kTrimParallel) {
        std::vector<Location2> both = low;
        both.insert(both.end(), high.begin(), high.end());
        inputs.push_back(trimWhereAbove(rise, both));
    }
    PolyLineSPtrList part;
    if (!intersectPolyLines(inputs, part) || trimAreaOf(part) < kTrimLeastArea * gRoundUnitsPerInch * gRoundUnitsPerInch) {
        return;
    }
    over.insert(over.end(), part.begin(), part.end());
    uppers.push_back({&upper, rise});
}

// Cuts from the lower face what of it lies under the other faces; whether
// it changed.
bool trimUnder(roofSurf& lower, const std::vector<const TrimBuilt*>& others)
{
    const std::vector<Location2> low = trimPlanCorners(lower);
    const std::shared_ptr<polyLineS> lowOutline = trimOutline(low);
    PolyLineSPtrList over;
    std::vector<TrimUpper> uppers;
    for (const TrimBuilt* upper : others) {
        trimCollectOver(lower, low, *upper, lowOutline, over, uppers);
    }
    if (over.empty()) {
        return false;
    }
    PolyLineSPtrList left;
    if (!subtractPolyLines(lowOutline, over, left)) {
        return false;
    }
    const double least = kTrimLeastArea * gRoundUnitsPerInch * gRoundUnitsPerInch;
    std::vector<const polyLineS*> pieces;
    for (const std::shared_ptr<polyLineS>& piece : left) {
        if (piece != nullptr && std::fabs(piece->getArea()) >= least) {
            pieces.push_back(piece.get());
        }
    }
    if (pieces.empty()) {
        // Nothing of it shows.
        lower.setNumEdges(0);
        return true;
    }
    if (pieces.size() > 1 || pieces.front()->getNextLoop() != nullptr) {
        return false;
    }
    std::vector<Location2> corners;
    for (int32_t i = 0; i < pieces.front()->numEdges(); ++i) {
        if (pieces.front()->isEdgeSlotEmpty(i)) {
            continue;
        }
        const Location2 p = pieces.front()->getLine(i).getStart();
        if (corners.empty() || corners.back().distanceTo(p) > kTrimPoint * gRoundUnitsPerInch) {
            corners.push_back(p);
        }
    }
    while (corners.size() > 1 && corners.front().distanceTo(corners.back()) <= kTrimPoint * gRoundUnitsPerInch) {
        corners.pop_back();
    }
    if (corners.size() < 3) {
        return false;
    }
    trimSetOutline(lower, uppers, std::move(corners), pieces.front()->getArea() > 0.0);
    return true;
}

} // namespace

int32_t trimFacesUnderTheirRoof(const std::vector<roofSurf*>& faces)
{
    std::vector<roofSurf*> sloped;
    for (roofSurf* face : faces) {
        if (face != nullptr && face->getNumEdges() >= 3 && !face->isVertical() && trimOnItsPlane(*face)) {
            sloped.push_back(face);
        }
    }
    // Every face is cut against the faces of its roof as they were built,
    // so that what one loses cannot uncover another.
    std::vector<TrimBuilt> built;
    built.reserve(sloped.size());
    for (const roofSurf* face : sloped) {
        built.push_back(trimBuiltOf(*face));
    }
    const std::vector<size_t> roof = trimRoofsOf(built);
    int32_t cut = 0;
    for (size_t i = 0; i < sloped.size(); ++i) {
        std::vector<const TrimBuilt*> others;
        for (size_t j = 0; j < sloped.size(); ++j) {
            if (i != j && roof[i] == roof[j] && trimBoxesMeet(built[i].box, built[j].box, -kTrimPoint * gRoundUnitsPerInch) &&
                !roofFacesInOnePlane(*sloped[i], *sloped[j])) {
                others.push_back(&built[j]);
            }
        }
        if (!others.empty() && trimUnder(*sloped[i], others)) {
            ++cut;
        }
    }
    return cut;
}
