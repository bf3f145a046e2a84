// The casing outline of an opening in its elevation: the sides, the head of
// its arch type or its shaped head, the bottom (or the head mirrored under
// it), drawn in to the unit's frame when asked.
#include "openings/CasingOutline.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "cad/PolyLineSolidBuilder.h"
#include "foundation/LineCrossing.h"
#include "foundation/Units.h"
#include "openings/mullOpening.h"
#include "openings/nwindow.h"
#include "openings/opening.h"

namespace opening3d {

namespace {

using Role = OutlineEdge::Role;

// The arch types of the standard heads.
constexpr int32_t kRoundTop = 1;
constexpr int32_t kBrokenArch = 2;
constexpr int32_t kGothicArch = 3;
constexpr int32_t kEllipticalArch = 4;
constexpr int32_t kFlatTopArch = 5;
constexpr int32_t kTudorArch = 6;
constexpr int32_t kDoubleArch = 7;
constexpr int32_t kTrifoilArch = 8;
constexpr int32_t kOctagonalArch = 9;
constexpr int32_t kDogearArch = 10;

// The arch height field's bit that makes the rise half the width.
constexpr uint16_t kHalfRoundRise = 0x8000;
// The opening flags of the half arches.
constexpr uint32_t kHalfFromLeft = 0x20000;
constexpr uint32_t kHalfFromRight = 0x40000;

OutlineEdge straightEdge(const Location2& from, const Location2& to, Role role = Role::Head)
{
    OutlineEdge edge;
    edge.from = from;
    edge.to = to;
    edge.role = role;
    return edge;
}

OutlineEdge arcEdge(const Location2& from, const Location2& to, const Location2& centre, bool clockwise = true)
{
    OutlineEdge edge = straightEdge(from, to);
    edge.arc = true;
    edge.centre = centre;
    edge.clockwise = clockwise;
    return edge;
}

double pointDistance(const Location2& a, const Location2& b)
{
    return std::hypot(b.x - a.x, b.y - a.y);
}

// Directions whose cross product is below this run parallel here.
constexpr double kParallelDeterminant = 1e-12;

Location2 mirroredX(const Location2& p)
{
    return Location2(-p.x, p.y);
}

// Where the perpendicular bisector of a-b crosses the line through p with
// direction (ux, uy); the midpoint when they run parallel.
Location2 bisectorCrossing(const Location2& a, const Location2& b, const Location2& p, double ux, double uy)
{
    const Location2 middle((a.x + b.x) / 2.0, (a.y + b.y) / 2.0);
    Location2 crossing = middle;
    crossLinesAlong(middle, Vector2(-(b.y - a.y), b.x - a.x), p, Vector2(ux, uy), kParallelDeterminant, crossing);
    return crossing;
}

// On the horizontal line y = level, and on the vertical line x = along.
Location2 bisectorOnLevel(const Location2& a, const Location2& b, double level)
{
    return bisectorCrossing(a, b, Location2(0.0, level), 1.0, 0.0);
}

Location2 bisectorOnVertical(const Location2& a, const Location2& b, double along)
{
    return bisectorCrossing(a, b, Location2(along, 0.0), 0.0, 1.0);
}

// The clockwise sweep of an arc edge, in radians.
double clockwiseSweep(const OutlineEdge& edge)
{
    const double a0 = std::atan2(edge.from.y - edge.centre.y, edge.from.x - edge.centre.x);
    const double a1 = std::atan2(edge.to.y - edge.centre.y, edge.to.x - edge.centre.x);
    double sweep = edge.clockwise ? a0 - a1 : a1 - a0;
    while (sweep <= 0.0) {
        sweep += 2.0 * std::numbers::pi;
    }
    while (sweep > 2.0 * std::numbers::pi) {
        sweep -= 2.0 * std::numbers::pi;
    }
    return sweep;
}

// Where a line from target touches the upper side of the circle of radius
// r about centre (the Tudor head's corner circle); none when the target is
// the centre.
Location2 tudorTouchPoint(const Location2& centre, double r, const Location2& target, const Location2& none)
{
    const double d = pointDistance(centre, target);
    if (!(d > 0.0)) {
        return none;
    }
    const double ux = (target.x - centre.x) / d;
    const double uy = (target.y - centre.y) / d;
    const double k = r * r / d;
    const double across = std::sqrt(std::max(0.0, r * r - k * k));
    return Location2(centre.x + k * ux - across * uy, centre.y + k * uy + across * ux);
}

// Half the base an arc of the head spans: half the width for a whole arch,
// the whole width for a half arch.
double arcBase(const CasingShape& shape)
{
    return shape.halfMode == 2 ? shape.width / 2.0 : shape.width;
}

// A Gothic arch lower than its base cannot stand pointed on its spring line:
// its arcs would bulge above the apex. The window's own rules turn such an
// arch into a broken arch; so does its head.
int32_t effectiveArchType(const CasingShape& shape)
{
    if (shape.archType == kGothicArch && shape.rise < arcBase(shape)) {
        return kBrokenArch;
    }
    return shape.archType;
}

// A double arch's arcs are at least as flat as the one arc through its
// spring point and apex whose centre lies under the apex; a tighter arc
// would rise above the apex before it reaches it (the window's own rules
// hold the radius there too).
double effectiveArchRadius(const CasingShape& shape)
{
    const double b = arcBase(shape);
    const double a = shape.rise;
    if (shape.archType != kDoubleArch || a <= 0.0) {
        return shape.archRadius;
    }
    return std::max(shape.archRadius, (b * b + a * a) / (2.0 * a));
}

// The head of a standard arch from the top of the left side to the top of
// the right side, without the straight edges that join a head spanning the
// whole width to the sides of a half arch.
std::vector<OutlineEdge> standardHead(const CasingShape& shape, double rise, int32_t mode)
{
    const double w = shape.width;
    const double h = shape.height;
    const double half = w / 2.0;
    const double spring = h - rise;
    const Location2 leftSpring(-half, spring);
    const Location2 rightSpring(half, spring);
    const Location2 leftTop(-half, mode == 1 ? h : spring);
    const Location2 rightTop(half, mode == 0 ? h : spring);
    const Location2 apex(mode == 0 ? half : mode == 1 ? -half : 0.0, h);
    std::vector<OutlineEdge> head;
    if (rise <= 0.0 || shape.archType == 0) {
        head.push_back(straightEdge(leftTop, rightTop));
        return head;
    }
    switch (effectiveArchType(shape)) {
    case kRoundTop:
    case kBrokenArch: {
        const double b = mode == 2 ? half : w;
        const double radius = (b * b + rise * rise) / (2.0 * rise);
        head.push_back(arcEdge(leftTop, rightTop, Location2(apex.x, h - radius)));
        break;
    }
    case kGothicArch:
        if (mode != 1) {
            head.push_back(arcEdge(leftSpring, apex, bisectorOnLevel(leftSpring, apex, spring)));
        }
        if (mode != 0) {
            head.push_back(arcEdge(apex, rightSpring, bisectorOnLevel(apex, rightSpring, spring)));
        }
        break;
    case kEllipticalArch: {
        const std::vector<Location2> points = makeEllipticalHeadPoints(w, rise, spring);
        for (size_t i = 1; i < points.size(); ++i) {
            head.push_back(straightEdge(points[i - 1], points[i]));
        }
        break;
    }
    case kFlatTopArch: {
        const Location2 leftCorner(-half + rise, h);
        const Location2 rightCorner(half - rise, h);
        if (mode != 1) {
            head.push_back(arcEdge(leftSpring, leftCorner, Location2(-half + rise, spring)));
        }
        head.push_back(straightEdge(mode == 1 ? apex : leftCorner, mode == 0 ? apex : rightCorner));
        if (mode != 0) {
            head.push_back(arcEdge(rightCorner, rightSpring, Location2(half - rise, spring)));
        }
        break;
    }
    case kTudorArch: {
        const double r = shape.archRadius;
        const Location2 centre(-half + r, spring);
        const Location2 target = mode == 2 ? Location2(0.0, h) : Location2(w, h);
        const Location2 touch = tudorTouchPoint(centre, r, target, leftSpring);
        if (mode != 1) {
            head.push_back(arcEdge(leftSpring, touch, centre));
            head.push_back(straightEdge(touch, apex));
        }
        if (mode != 0) {
            head.push_back(straightEdge(apex, mirroredX(touch)));
            head.push_back(arcEdge(mirroredX(touch), rightSpring, mirroredX(centre)));
        }
        break;
    }
    case kDoubleArch: {
        const double r = effectiveArchRadius(shape);
        const auto lowCentre = [r](const Location2& a, const Location2& b) {
            const double c = pointDistance(a, b);
            const double away = std::sqrt(std::max(0.0, r * r - c * c / 4.0));
            double nx = -(b.y - a.y) / c;
            double ny = (b.x - a.x) / c;
            if (ny > 0.0) {
                nx = -nx;
                ny = -ny;
            }
            return Location2((a.x + b.x) / 2.0 + nx * away, (a.y + b.y) / 2.0 + ny * away);
        };
        if (mode != 1) {
            head.push_back(arcEdge(leftSpring, apex, lowCentre(leftSpring, apex)));
        }
        if (mode != 0) {
            head.push_back(arcEdge(apex, rightSpring, lowCentre(apex, rightSpring)));
        }
        break;
    }
    case kTrifoilArch: {
        const Location2 top(0.0, h);
        const Location2 m1((leftSpring.x + top.x) / 2.0, (leftSpring.y + top.y) / 2.0);
        const Location2 m2 = mirroredX(m1);
        const bool flatLobe = half + 0.01 >= rise;
        const Location2 centre =
            flatLobe ? bisectorOnVertical(leftSpring, m1, m1.x) : bisectorOnLevel(leftSpring, m1, spring);
        const Location2 topCentre(centre.x + (m1.x - leftSpring.x), centre.y + (m1.y - leftSpring.y));
        head.push_back(arcEdge(leftSpring, m1, centre));
        if (flatLobe) {
            head.push_back(arcEdge(m1, m2, topCentre));
        } else {
            head.push_back(arcEdge(m1, top, topCentre));
            head.push_back(arcEdge(top, m2, mirroredX(topCentre)));
        }
        head.push_back(arcEdge(m2, rightSpring, mirroredX(centre)));
        break;
    }
    case kOctagonalArch:
    case kDogearArch: {
        const Location2 leftCorner(-half + rise, h);
        const Location2 rightCorner(half - rise, h);
        if (mode != 1) {
            head.push_back(straightEdge(leftSpring, leftCorner));
        }
        head.push_back(straightEdge(mode == 1 ? apex : leftCorner, mode == 0 ? apex : rightCorner));
        if (mode != 0) {
            head.push_back(straightEdge(rightCorner, rightSpring));
        }
        break;
    }
    default:
        break;
    }
    // The heads that always span the whole width meet the sides of a half
    // arch by a straight edge.
    if (!head.empty()) {
        if (pointDistance(head.front().from, leftTop) > 1e-9) {
            head.insert(head.begin(), straightEdge(leftTop, head.front().from));
        }
        if (pointDistance(head.back().to, rightTop) > 1e-9) {
            head.push_back(straightEdge(head.back().to, rightTop));
        }
    }
    return head;
}

// The head edges mirrored about y = mirror and in reverse order take the
// bottom's place; the sides end on them.
void reflectHeadToBottom(CasingOutline& outline, double mirror, double nominalInch)
{
    std::vector<OutlineEdge> clones;
    for (const OutlineEdge& edge : outline.edges) {
        if (edge.role != Role::Head) {
            continue;
        }
        OutlineEdge clone = edge;
        clone.from = Location2(edge.to.x, 2.0 * mirror - edge.to.y);
        clone.to = Location2(edge.from.x, 2.0 * mirror - edge.from.y);
        clone.centre = Location2(edge.centre.x, 2.0 * mirror - edge.centre.y);
        clone.role = Role::Bottom;
        clones.push_back(clone);
    }
    if (clones.empty()) {
        return;
    }
    std::vector<OutlineEdge> edges;
    for (const OutlineEdge& edge : outline.edges) {
        if (edge.role == Role::Bottom) {
            continue;
        }
        edges.push_back(edge);
    }
    // Left side from the end of the first clone up, right side down to the
    // start of the last one, then the clones from right to left.
    for (OutlineEdge& edge : edges) {
        if (edge.role == Role::Left) {
            edge.from = clones.front().to;
        } else if (edge.role == Role::Right) {
            edge.to = clones.back().from;
        }
    }
    edges.insert(edges.end(), clones.rbegin(), clones.rend());
    const auto left =
        std::find_if(edges.begin(), edges.end(), [](const OutlineEdge& e) { return e.role == Role::Left; });
    if (left != edges.end() && left->length() < 0.1 * nominalInch) {
        const Location2 start = left->from;
        const size_t at = static_cast<size_t>(left - edges.begin());
        edges.erase(left);
        if (!edges.empty()) {
            edges[at % edges.size()].from = start;
        }
    }
    outline.edges = std::move(edges);
}

// Removes the edges shorter than limit: the next straight edge starts where
// the removed one started (else the previous one ends where it ended).
void removeShortEdges(CasingOutline& outline, double limit)
{
    std::vector<OutlineEdge>& edges = outline.edges;
    for (size_t i = 0; i < edges.size() && edges.size() > 3;) {
        if (edges[i].length() >= limit) {
            ++i;
            continue;
        }
        const size_t next = (i + 1) % edges.size();
        const size_t previous = (i + edges.size() - 1) % edges.size();
        if (!edges[next].arc) {
            edges[next].from = edges[i].from;
        } else if (!edges[previous].arc) {
            edges[previous].to = edges[i].to;
        } else {
            ++i;
            continue;
        }
        edges.erase(edges.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

// The corners of a closed outline running clockwise whose edge i (corner i
// to corner i + 1) is moved inward, to its right, by distances[i]: where
// the moved lines of neighbouring edges cross (the moved start where they
// run parallel).
std::vector<Location2> movedCorners(const std::vector<Location2>& corners, const std::vector<double>& distances)
{
    const size_t n = corners.size();
    std::vector<Location2> starts(n);
    std::vector<std::array<double, 2>> directions(n);
    for (size_t i = 0; i < n; ++i) {
        const Location2& a = corners[i];
        const Location2& b = corners[(i + 1) % n];
        const double length = pointDistance(a, b);
        const double ux = length > 0.0 ? (b.x - a.x) / length : 0.0;
        const double uy = length > 0.0 ? (b.y - a.y) / length : 0.0;
        directions[i] = {ux, uy};
        starts[i] = Location2(a.x + uy * distances[i], a.y - ux * distances[i]);
    }
    std::vector<Location2> moved(n);
    for (size_t i = 0; i < n; ++i) {
        const size_t previous = (i + n - 1) % n;
        if (!crossLinesAlong(starts[previous], Vector2(directions[previous][0], directions[previous][1]), starts[i],
                             Vector2(directions[i][0], directions[i][1]), kParallelDeterminant, moved[i])) {
            moved[i] = starts[i];
        }
    }
    return moved;
}

// Every edge of a closed straight outline moved inward (to its right: the
// outline runs clockwise) by its own distance; the corners where the moved
// lines cross.
void insetStraightOutline(CasingOutline& outline, const std::vector<double>& distances)
{
    std::vector<OutlineEdge>& edges = outline.edges;
    const size_t n = edges.size();
    if (n < 3) {
        return;
    }
    std::vector<Location2> corners(n);
    for (size_t i = 0; i < n; ++i) {
        corners[i] = edges[i].from;
    }
    corners = movedCorners(corners, distances);
    for (size_t i = 0; i < n; ++i) {
        edges[i].from = corners[i];
        edges[i].to = corners[(i + 1) % n];
    }
}

void moveOutline(CasingOutline& outline, double dy)
{
    for (OutlineEdge& edge : outline.edges) {
        edge.from.y += dy;
        edge.to.y += dy;
        edge.centre.y += dy;
    }
}

// Step 7 of the outline: drawn in to the unit's frame; answers how far the
// outline is then moved down so that its inner bottom lies at y = 0.
double insetToFrame(CasingOutline& outline, const CasingShape& shape, bool standardFlatHead)
{
    if (!shape.insetToFrame) {
        return 0.0;
    }
    facetArcs(outline, 7.5);
    const double d = shape.insetSide;
    std::vector<double> distances(outline.edges.size(), d);
    double shift = d;
    if (!shape.reflected) {
        shift = shape.insetBottom;
        for (size_t i = 0; i < outline.edges.size(); ++i) {
            if (outline.edges[i].role == Role::Bottom) {
                distances[i] = shape.insetBottom;
            }
        }
        if (standardFlatHead && outline.edges.size() == 4 && outline.edges[2].role == Role::Head) {
            distances[2] = shape.insetTop;
        }
    }
    insetStraightOutline(outline, distances);
    return shift;
}

} // namespace

double OutlineEdge::length() const
{
    if (!arc) {
        return pointDistance(from, to);
    }
    return pointDistance(centre, from) * clockwiseSweep(*this);
}

int32_t CasingOutline::count(OutlineEdge::Role role) const
{
    return static_cast<int32_t>(
        std::count_if(edges.begin(), edges.end(), [role](const OutlineEdge& e) { return e.role == role; }));
}

std::vector<Location2> makeEllipticalHeadPoints(double width, double rise, double spring)
{
    const double g = width / 2.0;
    const double a = rise;
    std::vector<Location2> points{Location2(-g, 0.0)};
    if (g <= 0.0 || a <= 0.0) {
        return {Location2(-g, spring), Location2(g, spring)};
    }
    const auto xOn = [g, a](double y) { return -g * std::sqrt(std::max(0.0, 1.0 - (y / a) * (y / a))); };
    const auto yOn = [g, a](double x) { return a * std::sqrt(std::max(0.0, 1.0 - (x / g) * (x / g))); };
    bool vertical = true;
    bool refused = false;
    for (int guard = 0; guard < 1000; ++guard) {
        const Location2 last = points.back();
        if (vertical) {
            const double y = last.y + 0.1 * a;
            const double x = y < a ? xOn(y) : 0.0;
            if (y >= a || x - last.x > 0.1 * g) {
                vertical = false;
                if (refused) {
                    break;
                }
                refused = true;
                continue;
            }
            refused = false;
            points.emplace_back(x, y);
        } else {
            const double x = last.x + 0.1 * g;
            const double y = yOn(x);
            if (std::fabs(y - last.y) > 0.1 * a && !refused) {
                vertical = true;
                refused = true;
                continue;
            }
            refused = false;
            points.emplace_back(x, y);
            if (x > 0.0) {
                break;
            }
        }
    }
    // The top: the point that passed the middle goes; the last one before
    // it becomes the crown when it is near the middle, else a point a third
    // of the way there is added.
    if (points.size() > 1 && points.back().x > 0.0) {
        points.pop_back();
    }
    const Location2 last = points.back();
    bool crownAtMiddle = false;
    if (last.x > -0.02 * g) {
        points.back() = Location2(0.0, a);
        crownAtMiddle = true;
    } else {
        points.emplace_back(last.x / 3.0, yOn(last.x / 3.0));
    }
    const size_t mirrored = crownAtMiddle ? points.size() - 1 : points.size();
    for (size_t i = mirrored; i-- > 0;) {
        points.push_back(mirroredX(points[i]));
    }
    for (Location2& p : points) {
        p.y += spring;
    }
    return points;
}

void facetArcs(CasingOutline& outline, double stepDegrees)
{
    std::vector<OutlineEdge> edges;
    const double step = stepDegrees * std::numbers::pi / 180.0;
    for (const OutlineEdge& edge : outline.edges) {
        if (!edge.arc) {
            edges.push_back(edge);
            continue;
        }
        const double sweep = clockwiseSweep(edge);
        const double radius = pointDistance(edge.centre, edge.from);
        const double a0 = std::atan2(edge.from.y - edge.centre.y, edge.from.x - edge.centre.x);
        const int pieces = std::max(1, static_cast<int>(std::ceil(sweep / step - 1e-9)));
        Location2 from = edge.from;
        for (int i = 1; i <= pieces; ++i) {
            const double angle = a0 + (edge.clockwise ? -1.0 : 1.0) * sweep * i / pieces;
            const Location2 to = i == pieces ? edge.to
                                             : Location2(edge.centre.x + radius * std::cos(angle),
                                                         edge.centre.y + radius * std::sin(angle));
            edges.push_back(straightEdge(from, to, edge.role));
            from = to;
        }
    }
    outline.edges = std::move(edges);
}

std::vector<Location2> outlinePoints(const CasingOutline& outline)
{
    std::vector<Location2> points;
    points.reserve(outline.edges.size());
    for (const OutlineEdge& edge : outline.edges) {
        points.push_back(edge.to);
    }
    return points;
}

double clockwiseArea(const std::vector<Location2>& corners)
{
    return -doubledLoopArea(corners);
}

std::vector<Location2> insetCorners(const std::vector<Location2>& corners, const std::vector<double>& distances)
{
    const size_t n = corners.size();
    if (n < 3 || distances.size() != n) {
        return {};
    }
    for (size_t i = 0; i < n; ++i) {
        if (!(pointDistance(corners[i], corners[(i + 1) % n]) > 0.0)) {
            return {};
        }
    }
    const std::vector<Location2> inner = movedCorners(corners, distances);
    // Every moved edge keeps its direction, or the outline turned over.
    for (size_t i = 0; i < n; ++i) {
        const Location2& a = corners[i];
        const Location2& b = corners[(i + 1) % n];
        const Location2& p = inner[i];
        const Location2& q = inner[(i + 1) % n];
        if ((q.x - p.x) * (b.x - a.x) + (q.y - p.y) * (b.y - a.y) < -1e-9) {
            return {};
        }
    }
    if (clockwiseArea(inner) <= 0.0) {
        return {};
    }
    return inner;
}

std::vector<Location2> clipToRectangle(const std::vector<Location2>& corners, double x0, double x1, double y0,
                                       double y1)
{
    // One half plane after the other: keep the points on its inner side and
    // the crossings of the edges that pass its border.
    std::vector<Location2> points = corners;
    const auto clipBy = [&points](auto inside, auto crossing) {
        std::vector<Location2> kept;
        const size_t n = points.size();
        for (size_t i = 0; i < n; ++i) {
            const Location2& a = points[i];
            const Location2& b = points[(i + 1) % n];
            const bool aIn = inside(a);
            const bool bIn = inside(b);
            if (aIn) {
                kept.push_back(a);
            }
            if (aIn != bIn) {
                kept.push_back(crossing(a, b));
            }
        }
        points = std::move(kept);
    };
    const auto onX = [](double x) {
        return [x](const Location2& a, const Location2& b) {
            const double t = (x - a.x) / (b.x - a.x);
            return Location2(x, a.y + (b.y - a.y) * t);
        };
    };
    const auto onY = [](double y) {
        return [y](const Location2& a, const Location2& b) {
            const double t = (y - a.y) / (b.y - a.y);
            return Location2(a.x + (b.x - a.x) * t, y);
        };
    };
    clipBy([x0](const Location2& p) { return p.x >= x0; }, onX(x0));
    clipBy([x1](const Location2& p) { return p.x <= x1; }, onX(x1));
    clipBy([y0](const Location2& p) { return p.y >= y0; }, onY(y0));
    clipBy([y1](const Location2& p) { return p.y <= y1; }, onY(y1));
    // Points the cuts left on top of each other go.
    std::vector<Location2> clean;
    for (const Location2& p : points) {
        if (clean.empty() || pointDistance(clean.back(), p) > 1e-9) {
            clean.push_back(p);
        }
    }
    while (clean.size() > 1 && pointDistance(clean.front(), clean.back()) <= 1e-9) {
        clean.pop_back();
    }
    return clean.size() >= 3 ? clean : std::vector<Location2>{};
}

CasingOutline makeCasingOutline(const CasingShape& shape)
{
    CasingOutline outline;
    const double w = shape.width;
    const double h = shape.height;
    const double half = w / 2.0;
    const int32_t mode = shape.halfMode;
    const double rise = shape.archType == 0 ? 0.0 : shape.rise;
    const Location2 bottomRight(half, 0.0);
    const Location2 bottomLeft(-half, 0.0);

    if (shape.headPoints.size() > 1 || shape.sillSlope != 0.0) {
        // A shaped head: straight edges through its points.
        std::vector<Location2> head = shape.headPoints;
        if (head.size() < 2) {
            head = {Location2(-half, h), Location2(half, h)};
        }
        Location2 left = bottomLeft;
        Location2 right = bottomRight;
        if (shape.sillSlope > 0.0) {
            right.y += shape.sillSlope;
        } else {
            left.y -= shape.sillSlope;
        }
        outline.edges.push_back(straightEdge(right, left, Role::Bottom));
        outline.edges.push_back(straightEdge(left, head.front(), Role::Left));
        for (size_t i = 1; i < head.size(); ++i) {
            outline.edges.push_back(straightEdge(head[i - 1], head[i]));
        }
        outline.edges.push_back(straightEdge(head.back(), right, Role::Right));
        std::erase_if(outline.edges, [](const OutlineEdge& e) {
            return (e.role == Role::Left || e.role == Role::Right) && e.length() < 0.001;
        });
        const double shift = insetToFrame(outline, shape, false);
        if (std::fabs(shift) > 0.0001) {
            moveOutline(outline, -shift);
        }
        return outline;
    }

    const std::vector<OutlineEdge> head = standardHead(shape, rise, mode);
    const Location2 leftTop(-half, mode == 1 ? h : h - rise);
    const Location2 rightTop(half, mode == 0 ? h : h - rise);
    outline.edges.push_back(straightEdge(bottomRight, bottomLeft, Role::Bottom));
    outline.edges.push_back(straightEdge(bottomLeft, leftTop, Role::Left));
    outline.edges.insert(outline.edges.end(), head.begin(), head.end());
    outline.edges.push_back(straightEdge(rightTop, bottomRight, Role::Right));

    if (shape.reflected && shape.archType != 0) {
        reflectHeadToBottom(outline, h / 2.0, shape.nominalInch);
    }
    const bool flatHead = rise <= 0.0 || shape.archType == 0;
    const double shift = insetToFrame(outline, shape, flatHead);
    removeShortEdges(outline, 0.005);
    if (shape.archType != 0 && shape.archType != kEllipticalArch && !shape.keepArcs) {
        facetArcs(outline, 7.5);
        removeShortEdges(outline, 0.2 * shape.nominalInch);
    }
    if (std::fabs(shift) > 0.0001) {
        moveOutline(outline, -shift);
    }
    return outline;
}

namespace {

// The head points of the arched heads (types 1, 2, 3, 7, whole or half):
// the arc from the spring point to the apex, grown by the top extent, and
// the chord's sagitta give the points of the line that bounds it.
void arcHeadGeometry(ArchHeadGeometry& head, const CasingShape& shape, double n, double a, bool half, bool lintel)
{
    const double e = head.topExtent;
    double r = (n * n + a * a) / (2.0 * a);
    if (effectiveArchType(shape) == kGothicArch) {
        r = (n * n + a * a) / (2.0 * n);
    } else if (shape.archType == kDoubleArch) {
        r = effectiveArchRadius(shape);
    }
    // The arc from the spring point S to the apex T, its centre C below
    // the chord's middle on its perpendicular bisector.
    Location2 spring(-n, -a);
    Location2 apex(0.0, 0.0);
    const double chord = pointDistance(spring, apex);
    const double v = chord / 2.0;
    const double below = std::sqrt(std::max(0.0, r * r - v * v));
    double px = -(apex.y - spring.y) / chord;
    double py = (apex.x - spring.x) / chord;
    if (py > 0.0) {
        px = -px;
        py = -py;
    }
    const Location2 centre((spring.x + apex.x) / 2.0 + px * below, (spring.y + apex.y) / 2.0 + py * below);
    double radius = r;
    double halfChord = v;
    double lift = 0.0;
    double raise = 0.0;
    if (e > 0.01) {
        // The arc moved outward by the extent; the apex of a half arch also
        // moves on past its high side.
        const double ud = pointDistance(centre, apex);
        const double ux = (apex.x - centre.x) / ud;
        const double uy = (apex.y - centre.y) / ud;
        raise = e / uy;
        if (half) {
            apex.x += e;
            raise += std::fabs(ux / uy) * e;
        }
        const double wd = pointDistance(centre, spring);
        const double wx = (spring.x - centre.x) / wd;
        const double wy = (spring.y - centre.y) / wd;
        lift = e * std::tan(std::atan2(wy, -wx) / 2.0);
        apex.y += raise;
        spring.x -= e;
        spring.y += lift;
        radius = r + e;
        halfChord = pointDistance(spring, apex) / 2.0;
    }
    const double sagitta = radius - std::sqrt(std::max(0.0, radius * radius - halfChord * halfChord));
    const double length = pointDistance(spring, apex);
    const double dx = (apex.x - spring.x) / length;
    const double dy = (apex.y - spring.y) / length;
    const double inner = sagitta / dy - (half && e > 0.01 ? e : 0.0);
    head.xs[2] = inner;
    head.xs[1] = -inner;
    head.ys[1] = head.ys[2] = e > 0.01 ? raise : e;
    double outer = sagitta / dx + lift - a;
    double allowance = 0.0;
    if (lintel) {
        allowance = std::max(e - a - outer, 0.0) + 0.6 * std::fabs(e - head.sideExtent);
        outer += allowance;
    }
    head.ys[0] = head.ys[3] = std::max(e - a, outer);
    const double q = std::min(dx / dy, dy / dx);
    head.clearance = std::sqrt((halfChord - q * sagitta) * (halfChord - q * sagitta) + radius * radius) - radius +
                     allowance + shape.nominalInch / 2.0;
}

// A line through p in direction (dx, dy) moved by e to its left (outward,
// up, for the head lines that rise to the right); its height at x.
double movedLineAt(const Location2& p, double dx, double dy, double e, double x)
{
    const double length = std::hypot(dx, dy);
    const double ux = dx / length;
    const double uy = dy / length;
    const Location2 q(p.x - uy * e, p.y + ux * e);
    return q.y + (x - q.x) * uy / ux;
}

// The elliptical head: its shoulder line, the tangent at 45 degrees
// through (-N, -(2 - sqrt 2) A) and (-N / (1 + sqrt 2), 0), moved out by
// the top extent, cut by the level line at the top extent.
void ellipticalHeadGeometry(ArchHeadGeometry& head, double n, double a)
{
    const double e = head.topExtent;
    const Location2 low(-n, -0.585786437562892 * a);
    const Location2 high(-n / 2.414213562, 0.0);
    const double dx = high.x - low.x;
    const double dy = high.y - low.y;
    head.ys[0] = head.ys[3] = movedLineAt(low, dx, dy, e, head.xs[0]);
    // Where the moved line reaches the level of the extent.
    const double at0 = movedLineAt(low, dx, dy, e, 0.0);
    const double slope = dy / dx;
    head.xs[1] = (e - at0) / slope;
    head.xs[2] = -head.xs[1];
    head.ys[1] = head.ys[2] = e;
    head.clearance = (e + std::max(n, a)) * 0.0823922;
}

// The Tudor head: the line from the apex that touches the left corner
// circle, moved out by the top extent. Whole arches give three points;
// half arches two, high at the apex's side.
void tudorHeadGeometry(ArchHeadGeometry& head, const CasingShape& shape, double a)
{
    const double e = head.topExtent;
    const bool half = shape.halfMode != 2;
    const double n = half ? shape.width : shape.width / 2.0;
    const double r = shape.archRadius;
    const Location2 centre(r - n, -a);
    const Location2 apex(0.0, 0.0);
    // The touching point as the outline finds it.
    const Location2 touch = tudorTouchPoint(centre, r, apex, Location2(-n, -a));
    const bool level = touch.isClose(apex, 1000.0) || apex.x - touch.x <= 0.0;
    const auto lineAt = [&](double x) {
        return level ? e : movedLineAt(touch, apex.x - touch.x, apex.y - touch.y, e, x);
    };
    if (!half) {
        head.count = 3;
        head.ys[0] = lineAt(head.xs[0]);
        head.xs[1] = 0.0;
        head.ys[1] = lineAt(0.0);
        head.xs[2] = head.xs[3];
        head.ys[2] = head.ys[0];
        head.clearance = pointDistance(centre, Location2(head.xs[0], head.ys[0])) - r - e;
        return;
    }
    // The half arch is the left half of a whole one as wide again: the
    // line's heights at its outer end and just past its apex.
    const double h1 = lineAt(-shape.width - head.sideExtent);
    const double h2 = lineAt(head.sideExtent);
    head.count = 2;
    head.xs[0] = -shape.width / 2.0 - head.sideExtent;
    head.xs[1] = shape.width / 2.0 + head.sideExtent;
    head.ys[0] = shape.halfMode == 0 ? h1 : h2;
    head.ys[1] = shape.halfMode == 0 ? h2 : h1;
    head.clearance = pointDistance(centre, Location2(-shape.width - head.sideExtent, h1)) - r - e;
}

// The trifoil head, from its lobes' radius.
void trifoilHeadGeometry(ArchHeadGeometry& head, double n, double a)
{
    const double e = head.topExtent;
    const double h = std::sqrt(n * n + a * a) / 2.0;
    const double r = h * h / std::min(a, n);
    const double c = std::sqrt(std::max(0.0, r * r - h * h / 4.0));
    head.ys[0] = head.ys[3] = 2.0 * (r - c + e) * h / n - e * (a / n) - a;
    const double innerY = n < a ? 2.0 * r * e / a : e;
    head.xs[2] = 2.0 * h * (r - c + e) / a - innerY * (n / a);
    head.xs[1] = -head.xs[2];
    head.ys[1] = head.ys[2] = innerY;
    head.clearance = (r - c) * 1.1;
}

} // namespace

ArchHeadGeometry getArchHeadGeometry(const CasingShape& shape, double topExtent, double sideExtent, bool lintel)
{
    ArchHeadGeometry head;
    head.topExtent = topExtent;
    head.sideExtent = sideExtent;
    const int32_t mode = shape.halfMode;
    const double half = shape.width / 2.0;
    // The elliptical and trifoil heads always span the whole width.
    const bool whole = mode == 2 || shape.archType == kEllipticalArch || shape.archType == kTrifoilArch;
    const double n = whole ? half : shape.width;
    const double a = shape.archType == 0 ? 0.0 : shape.rise;
    const double e = topExtent;
    head.xs = {-n - sideExtent, 0.0, 0.0, n + sideExtent};
    head.ys = {e, e, e, e};
    head.count = 4;
    if (a < 0.01 * shape.nominalInch || shape.archType == 0) {
        head.xs = {-half - sideExtent, -half - sideExtent, half + sideExtent, half + sideExtent};
        return head;
    }
    switch (shape.archType) {
    case kRoundTop:
    case kBrokenArch:
    case kGothicArch:
    case kDoubleArch:
        arcHeadGeometry(head, shape, n, a, !whole, lintel);
        break;
    case kEllipticalArch:
        ellipticalHeadGeometry(head, n, a);
        return head;
    case kFlatTopArch: {
        const double f = (a + e) * 0.585786438;
        head.xs[1] = -(n + e - f);
        head.xs[2] = n + e - f;
        head.ys[0] = head.ys[3] = e - f;
        head.clearance = (a + e) * 0.0823922;
        break;
    }
    case kTudorArch:
        tudorHeadGeometry(head, shape, a);
        return head;
    case kTrifoilArch:
        trifoilHeadGeometry(head, n, a);
        return head;
    case kOctagonalArch:
    case kDogearArch:
        head.xs[1] = a - n - 0.414213562 * e;
        head.xs[2] = -head.xs[1];
        if (lintel) {
            head.ys[0] = head.ys[3] = e - a;
            head.clearance = 0.585786438 * e;
        } else {
            head.ys[0] = head.ys[3] = 0.414213562 * e - a;
            head.clearance = 0.0;
        }
        break;
    default:
        head.count = 0;
        return head;
    }
    // A half arch: the points of the whole arch of twice the width, moved
    // so that the apex stands over the high side.
    if (!whole) {
        const double back = half;
        if (mode == 1) {
            for (int i = 0; i < 3; ++i) {
                head.xs[size_t(i)] = head.xs[size_t(i) + 1] - back;
                head.ys[size_t(i)] = head.ys[size_t(i) + 1];
            }
            head.xs[0] = -back - e;
        } else {
            head.xs[0] += back;
            head.xs[1] += back;
            head.xs[2] = back + e;
        }
        head.count = 3;
    }
    return head;
}

namespace {

// The state flag of an opening recessed to its main layer.
constexpr uint32_t kRecessedToMain = 0x100;
// The framing flags of an opening joined to the one before and after it.
constexpr uint16_t kJoinedBefore = 0x1;
constexpr uint16_t kJoinedAfter = 0x2;
// How deep the walk over joined neighbours goes.
constexpr int32_t kDeepestNeighbour = 100;

double fineSize(int16_t value)
{
    return value == opening::kSizeFromDefault || value < 0 ? 0.0 : value * gFineIncrement;
}

// A window's frame reduction n (0 bottom, 1 sides, 2 top); other openings
// are their own frame.
double frameReduction(const opening& hole, int n)
{
    const auto* window = dynamic_cast<const nwindow*>(&hole);
    return window != nullptr ? fineSize(window->getResolvedFrameSize(n)) : 0.0;
}

bool hasArch(const opening& hole)
{
    return hole.getArchType() != 0 && hole.getArchHeight() != 0;
}

// The largest clearance of the arched heads of the opening, or of the
// members of a mulled unit without an arch of its own; -1 for none.
double largestHeadClearance(const opening& hole, int16_t side, int32_t level)
{
    double clearance = -1.0;
    if (const auto* unit = dynamic_cast<const mullOpening*>(&hole); unit != nullptr && !hasArch(hole)) {
        if (level > kDeepestNeighbour) {
            return clearance;
        }
        for (int32_t i = 0; i < unit->getNopens(); ++i) {
            if (const opening* member = unit->getPart(i)) {
                clearance = std::max(clearance, largestHeadClearance(*member, side, level + 1));
            }
        }
        return clearance;
    }
    if (hasArch(hole) && hole.getWidth() > 0.0) {
        clearance = std::max(clearance, getArchHeadGeometry(hole, side).clearance);
    }
    return clearance;
}

} // namespace

ArchHeadGeometry getArchHeadGeometry(const opening& hole, int16_t side)
{
    const CasingShape shape = casingShapeOf(hole, nullptr, side, 0);
    const double reveal = fineSize(hole.getSideSize(side, 2));
    double sideExtent = reveal;
    double topExtent = reveal;
    const bool lintel = hole.getLintelMode(side) != 0;
    if (side == 0 && (hole.getStateFlags() & kRecessedToMain) != 0) {
        if (hole.hasTrimOnFace(side)) {
            sideExtent = fineSize(hole.getSideSize(side, 0)) + reveal;
        }
        topExtent = lintel ? fineSize(hole.getSideSize(side, 1)) + reveal : sideExtent;
    }
    sideExtent -= frameReduction(hole, 1);
    topExtent -= frameReduction(hole, 2);
    return getArchHeadGeometry(shape, topExtent, sideExtent, lintel);
}

double getArchCasingClearance(const opening& hole, int16_t side, int32_t depth)
{
    if (depth > kDeepestNeighbour) {
        return 0.0;
    }
    double clearance = largestHeadClearance(hole, side, 0);
    const bool recessed = (hole.getStateFlags() & kRecessedToMain) != 0;
    if (hole.hasTrimOnFace(side) && (!recessed || side != 0)) {
        clearance -= fineSize(hole.getSideSize(side, 2)) + fineSize(hole.getSideSize(side, 0));
    }
    clearance += frameReduction(hole, 1);
    // A neighbour joined on this side shares the casing between them.
    const opening* neighbour = hole.getNeighbour(side == 0 ? 0 : 1);
    const uint16_t own = side == 0 ? kJoinedBefore : kJoinedAfter;
    const uint16_t theirs = side == 0 ? kJoinedAfter : kJoinedBefore;
    if (neighbour != nullptr && (hole.getFramingFlags() & own) != 0 && (neighbour->getFramingFlags() & theirs) != 0) {
        clearance = std::max(clearance, getArchCasingClearance(*neighbour, side, depth + 1));
    }
    return clearance;
}

namespace {

// The outside of a member or of a run of members, left to right as seen
// from the side: the top from the bottom-left corner up, over the head and
// down to the bottom-right corner; the bottom between the same corners.
struct MemberContour {
    std::vector<Location2> top;
    std::vector<Location2> bottom;
};

// Two points closer than this are one corner.
constexpr double kSameCorner = 0.0001;
// Units nest no deeper than this.
constexpr int32_t kDeepestUnit = 10;

void pushCorner(std::vector<Location2>& points, const Location2& p)
{
    if (points.empty() || pointDistance(points.back(), p) > kSameCorner) {
        points.push_back(p);
    }
}

// The corners of an open line that stand on the straight run between their
// neighbours are no corners: each run becomes one edge.
void dropStraightCorners(std::vector<Location2>& points)
{
    std::vector<Location2> kept;
    for (size_t i = 0; i < points.size(); ++i) {
        if (i > 0 && i + 1 < points.size()) {
            const Location2& a = kept.back();
            const Location2& p = points[i];
            const Location2& b = points[i + 1];
            const double cross = (p.x - a.x) * (b.y - p.y) - (p.y - a.y) * (b.x - p.x);
            const double dot = (p.x - a.x) * (b.x - p.x) + (p.y - a.y) * (b.y - p.y);
            if (std::fabs(cross) <= kSameCorner * (pointDistance(a, p) + pointDistance(p, b)) && dot >= 0.0) {
                continue;
            }
        }
        kept.push_back(points[i]);
    }
    points = std::move(kept);
}

// The contour of left followed, over the gap between them, by right.
MemberContour joinContours(const MemberContour& left, const MemberContour& right)
{
    MemberContour joined;
    std::vector<Location2> top = left.top;
    const double leftHead = top[top.size() - 2].y;
    const double rightHead = right.top[1].y;
    if (leftHead >= rightHead) {
        // Down the taller left side to the lower head, then over the gap.
        top.back().y = rightHead;
    } else {
        // Over the gap at the lower head, then up the taller right side.
        top.pop_back();
        top.emplace_back(right.top.front().x, leftHead);
    }
    for (size_t i = 1; i < right.top.size(); ++i) {
        top.push_back(right.top[i]);
    }
    for (const Location2& p : top) {
        pushCorner(joined.top, p);
    }

    std::vector<Location2> bottom = left.bottom;
    const double leftFoot = bottom.back().y;
    const double rightFoot = right.bottom.front().y;
    if (leftFoot <= rightFoot) {
        bottom.emplace_back(bottom.back().x, rightFoot);
    } else {
        bottom.emplace_back(right.bottom.front().x, leftFoot);
    }
    bottom.insert(bottom.end(), right.bottom.begin(), right.bottom.end());
    for (const Location2& p : bottom) {
        pushCorner(joined.bottom, p);
    }
    return joined;
}

// The contour of members stacked bottom to top: up the left sides, over
// the top member's head and down the right sides; a lower member's head is
// hidden by the member above it. Over the gap between two members the
// narrower one's side reaches to the wider one's head or bottom.
MemberContour stackContours(const std::vector<MemberContour>& stack)
{
    MemberContour joined;
    const MemberContour& lowest = stack.front();
    const MemberContour& highest = stack.back();
    std::vector<Location2> top{lowest.top.front()};
    for (size_t k = 0; k + 1 < stack.size(); ++k) {
        const std::vector<Location2>& lower = stack[k].top;
        const std::vector<Location2>& upper = stack[k + 1].top;
        const double lowerLeft = lower.front().x;
        const double lowerHead = lower[1].y;
        const double upperLeft = upper.front().x;
        const double upperFoot = upper.front().y;
        if (lowerLeft <= upperLeft) {
            top.emplace_back(lowerLeft, lowerHead);
            top.emplace_back(upperLeft, lowerHead);
        } else {
            top.emplace_back(lowerLeft, upperFoot);
        }
        top.emplace_back(upperLeft, upperFoot);
    }
    for (size_t i = 1; i + 1 < highest.top.size(); ++i) {
        top.push_back(highest.top[i]);
    }
    for (size_t k = stack.size() - 1; k > 0; --k) {
        const std::vector<Location2>& upper = stack[k].top;
        const std::vector<Location2>& lower = stack[k - 1].top;
        const double upperRight = upper.back().x;
        const double upperFoot = upper.back().y;
        const double lowerRight = lower.back().x;
        const double lowerHead = lower[lower.size() - 2].y;
        if (lowerRight >= upperRight) {
            top.emplace_back(upperRight, lowerHead);
            top.emplace_back(lowerRight, lowerHead);
        } else {
            top.emplace_back(upperRight, upperFoot);
            top.emplace_back(lowerRight, upperFoot);
        }
    }
    top.push_back(lowest.top.back());
    for (const Location2& p : top) {
        pushCorner(joined.top, p);
    }
    joined.bottom = lowest.bottom;
    return joined;
}

// The contour of an opening in the frame of the unit at the top of the
// walk: shifted along by dx and up by dy.
bool contourOf(const opening& hole, int16_t side, int32_t flags, double dx, double dy, int32_t level,
               MemberContour& out);

bool unitContour(const mullOpening& unit, int16_t side, int32_t flags, double dx, double dy, int32_t level,
                 MemberContour& out)
{
    if (level > kDeepestUnit || hasArch(unit) || unit.getNopens() < 1) {
        return false;
    }
    const double along = side == 0 ? -1.0 : 1.0;
    const double baseOfUnit = unit.getBottomHeight() * gFineIncrement;
    struct Placed {
        double x;
        MemberContour contour;
    };
    std::vector<Placed> placed;
    for (int32_t i = 0; i < unit.getNopens(); ++i) {
        const opening* member = unit.getPart(i);
        if (member == nullptr || member->getWidth() <= 0.0) {
            continue;
        }
        const double x = dx + along * (member->getPositionAlong() - unit.getPositionAlong());
        Placed each{x, {}};
        const double y = dy + member->getBottomHeight() * gFineIncrement - baseOfUnit;
        if (!contourOf(*member, side, flags, x, y, level + 1, each.contour)) {
            return false;
        }
        placed.push_back(std::move(each));
    }
    if (placed.empty()) {
        return false;
    }
    if (unit.isStacked()) {
        std::sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) {
            return a.contour.bottom.front().y < b.contour.bottom.front().y;
        });
        std::vector<MemberContour> stack;
        for (Placed& each : placed) {
            stack.push_back(std::move(each.contour));
        }
        out = stackContours(stack);
        return true;
    }
    std::sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) { return a.x < b.x; });
    out = placed.front().contour;
    for (size_t i = 1; i < placed.size(); ++i) {
        out = joinContours(out, placed[i].contour);
    }
    return true;
}

bool contourOf(const opening& hole, int16_t side, int32_t flags, double dx, double dy, int32_t level,
               MemberContour& out)
{
    if (const auto* inner = dynamic_cast<const mullOpening*>(&hole)) {
        if (unitContour(*inner, side, flags, dx, dy, level, out)) {
            return true;
        }
    }
    // A member's own outline; its inner bottom is where its frame starts.
    const CasingShape shape = casingShapeOf(hole, nullptr, side, flags);
    std::vector<Location2> points = outlinePoints(makeCasingOutline(shape));
    if (points.size() < 3) {
        return false;
    }
    out.top.clear();
    for (const Location2& p : points) {
        pushCorner(out.top, Location2(p.x + dx, p.y + dy + shape.insetBottom));
    }
    if (out.top.size() < 3) {
        return false;
    }
    out.bottom = {out.top.front(), out.top.back()};
    return true;
}

} // namespace

std::vector<Location2> unitCasingPath(const opening& hole, int16_t side, int32_t flags, size_t* headFrom,
                                      size_t* headTo)
{
    const auto* unit = dynamic_cast<const mullOpening*>(&hole);
    if (unit == nullptr) {
        return {};
    }
    MemberContour contour;
    const double ownInset = casingShapeOf(hole, nullptr, side, flags).insetBottom;
    if (!unitContour(*unit, side, flags, 0.0, -ownInset, 0, contour)) {
        return {};
    }
    dropStraightCorners(contour.top);
    dropStraightCorners(contour.bottom);
    // Round the outside: the top left to right, then the bottom back.
    std::vector<Location2> loop = contour.top;
    for (size_t i = contour.bottom.size() - 1; i-- > 1;) {
        pushCorner(loop, contour.bottom[i]);
    }
    // The lowest bottom edge closes the path: the leftmost one when the
    // lowest level is met more than once.
    double lowest = contour.bottom.front().y;
    for (const Location2& p : contour.bottom) {
        lowest = std::min(lowest, p.y);
    }
    size_t startAt = 0;
    for (size_t i = 0; i + 1 < contour.bottom.size(); ++i) {
        const Location2& a = contour.bottom[i];
        const Location2& b = contour.bottom[i + 1];
        if (std::fabs(a.y - lowest) < 0.01 && std::fabs(b.y - lowest) < 0.01 && b.x > a.x) {
            for (size_t k = 0; k < loop.size(); ++k) {
                if (pointDistance(loop[k], a) <= kSameCorner) {
                    startAt = k;
                    break;
                }
            }
            break;
        }
    }
    std::rotate(loop.begin(), loop.begin() + static_cast<std::ptrdiff_t>(startAt), loop.end());
    const size_t n = loop.size();
    if (headFrom != nullptr) {
        *headFrom = (1 + n - startAt) % n;
    }
    if (headTo != nullptr) {
        *headTo = (contour.top.size() - 2 + n - startAt) % n;
    }
    return loop;
}

CasingShape casingShapeOf(const opening& hole, const opening* mate, int16_t side, int32_t flags)
{
    CasingShape shape;
    shape.nominalInch = gRoundUnitsPerInch;
    shape.width = hole.getWidth();
    if (mate != nullptr && mate != &hole) {
        shape.width = std::fabs(hole.getPositionAlong() - mate->getPositionAlong()) +
                      (hole.getWidth() + mate->getWidth()) / 2.0;
    }
    shape.height = (hole.getTopHeight() - hole.getBottomHeight()) * gFineIncrement;
    shape.archType = hole.getArchType();
    const uint16_t archField = static_cast<uint16_t>(hole.getArchHeight());
    shape.rise = (archField & kHalfRoundRise) != 0 ? shape.width / 2.0 : archField * gFineIncrement;
    shape.archRadius = std::max<int16_t>(hole.getArchRadius(), 0) * gFineIncrement;
    const uint32_t state = hole.getStateFlags();
    int32_t mode = (state & kHalfFromLeft) != 0 ? 0 : (state & kHalfFromRight) != 0 ? 1 : 2;
    const int16_t code = hole.getFacingSide();
    const int16_t seenFrom = code > 1 ? int16_t(0) : code;
    if (mode != 2 && side != seenFrom) {
        mode = 1 - mode;
    }
    shape.halfMode = mode;
    shape.reflected = (state & opening::kArchReflected) != 0;
    shape.keepArcs = (flags & kOutlineKeepArcs) != 0;

    // A shaped head is stored from the left jamb as seen from side 0 of an
    // opening facing side 0 or none; the other way round it is mirrored.
    const std::vector<opening::HeadPoint>& stored = hole.getHeadPoints();
    const bool inOrder = (side == 1 && code == 1) || (side == 0 && code != 1);
    if (stored.size() > 1) {
        const size_t count = stored.size();
        for (size_t k = 0; k < count; ++k) {
            double x = -shape.width / 2.0 + stored[k].along * gFineIncrement;
            if (k == 0) {
                x = -shape.width / 2.0;
            } else if (k == count - 1) {
                x = shape.width / 2.0;
            }
            shape.headPoints.emplace_back(x, shape.height + stored[k].rise * gFineIncrement);
        }
        if (!inOrder) {
            std::reverse(shape.headPoints.begin(), shape.headPoints.end());
            for (Location2& p : shape.headPoints) {
                p.x = -p.x;
            }
        }
    }
    shape.sillSlope = hole.getSillSlope() * gFineIncrement * (inOrder ? 1.0 : -1.0);

    if ((flags & kOutlineInsetToFrame) != 0) {
        shape.insetToFrame = true;
        // A window's frame reductions give its inner size; other openings
        // are their own frame.
        if (const auto* window = dynamic_cast<const nwindow*>(&hole)) {
            const auto reduction = [window](int n) {
                const int16_t value = window->getResolvedFrameSize(n);
                return value == opening::kSizeFromDefault || value < 0 ? 0.0 : value * gFineIncrement;
            };
            shape.insetBottom = reduction(0);
            shape.insetSide = reduction(1);
            shape.insetTop = reduction(2);
        }
    }
    return shape;
}

std::unique_ptr<CasingOutline> makeCasingOutline(const opening& hole, const opening* mate, int16_t side,
                                                 int32_t flags)
{
    if (hole.getWidth() <= 0.0) {
        return nullptr;
    }
    return std::make_unique<CasingOutline>(makeCasingOutline(casingShapeOf(hole, mate, side, flags)));
}

} // namespace opening3d
