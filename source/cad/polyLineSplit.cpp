#include "cad/polyLineSplit.h"

#include <cmath>
#include <memory>
#include <optional>

#include "cad/polyLine.h"

namespace {

constexpr double kCrossTolerance = 0.0001; // the turn that counts as a corner
constexpr double kPointTolerance = 1e-9;

// A corner of a working loop and the edge that leaves it: the polygon's edge
// it comes from and whether it was made by a cut.
struct Corner {
    Location2 p;
    const Line* source = nullptr;
    bool seam = false;
};
using Loop = std::vector<Corner>;

double cross(double ax, double ay, double bx, double by)
{
    return ax * by - ay * bx;
}

Vector2 directionOf(const Location2& a, const Location2& b)
{
    return Vector2(a, b);
}

double signedArea(const Loop& loop)
{
    double sum = 0.0;
    for (size_t i = 0; i < loop.size(); ++i) {
        const Location2& p0 = loop[i].p;
        const Location2& p1 = loop[(i + 1) % loop.size()].p;
        sum += (p1.y + p0.y) / 2.0 * (p1.x - p0.x);
    }
    return sum;
}

// The point where segments a0-a1 and b0-b1 cross inside both (not at ends).
std::optional<Location2> properCrossing(const Location2& a0, const Location2& a1, const Location2& b0,
                                        const Location2& b1)
{
    const double rx = a1.x - a0.x;
    const double ry = a1.y - a0.y;
    const double sx = b1.x - b0.x;
    const double sy = b1.y - b0.y;
    const double denominator = cross(rx, ry, sx, sy);
    if (std::fabs(denominator) < 1e-15) {
        return std::nullopt;
    }
    const double t = cross(b0.x - a0.x, b0.y - a0.y, sx, sy) / denominator;
    const double u = cross(b0.x - a0.x, b0.y - a0.y, rx, ry) / denominator;
    const double eps = 1e-9;
    if (t <= eps || t >= 1.0 - eps || u <= eps || u >= 1.0 - eps) {
        return std::nullopt;
    }
    return Location2(a0.x + t * rx, a0.y + t * ry);
}

// Drops corners that repeat the one before them.
void dropRepeats(Loop& loop)
{
    Loop kept;
    for (const Corner& c : loop) {
        if (!kept.empty() && kept.back().p.distanceTo(c.p) < kPointTolerance) {
            kept.back().source = c.source;
            kept.back().seam = c.seam;
            continue;
        }
        kept.push_back(c);
    }
    while (kept.size() > 1 && kept.back().p.distanceTo(kept.front().p) < kPointTolerance) {
        kept.pop_back();
    }
    loop = std::move(kept);
}

// Cuts a loop at its self-crossings into loops that do not cross themselves.
void splitAtCrossings(Loop loop, std::vector<Loop>& out)
{
    dropRepeats(loop);
    const size_t n = loop.size();
    if (n < 3) {
        return;
    }
    for (size_t i = 0; i < n; ++i) {
        for (size_t j = i + 2; j < n; ++j) {
            if (i == 0 && j == n - 1) {
                continue; // neighbours across the closing corner
            }
            const auto x = properCrossing(loop[i].p, loop[(i + 1) % n].p, loop[j].p, loop[(j + 1) % n].p);
            if (!x) {
                continue;
            }
            // First loop: x, corners i+1 .. j, back to x.
            Loop first;
            first.push_back({*x, loop[i].source, loop[i].seam});
            for (size_t k = i + 1; k <= j; ++k) {
                first.push_back(loop[k]);
            }
            // Second loop: x, corners j+1 .. i (wrapping), back to x.
            Loop second;
            second.push_back({*x, loop[j].source, loop[j].seam});
            for (size_t k = j + 1; k < n; ++k) {
                second.push_back(loop[k]);
            }
            for (size_t k = 0; k <= i; ++k) {
                second.push_back(loop[k]);
            }
            splitAtCrossings(std::move(first), out);
            splitAtCrossings(std::move(second), out);
            return;
        }
    }
    out.push_back(std::move(loop));
}

// The turn at corner k (left turns positive).
double turnAt(const Loop& loop, size_t k)
{
    const size_t n = loop.size();
    const Vector2 before = directionOf(loop[(k + n - 1) % n].p, loop[k].p);
    const Vector2 after = directionOf(loop[k].p, loop[(k + 1) % n].p);
    return cross(before.dx, before.dy, after.dx, after.dy);
}

bool insideLoop(const Loop& loop, const Location2& p)
{
    bool inside = false;
    for (size_t i = 0; i < loop.size(); ++i) {
        const Location2& a = loop[i].p;
        const Location2& b = loop[(i + 1) % loop.size()].p;
        if ((a.x <= p.x) == (b.x <= p.x)) {
            continue;
        }
        if (a.y + (p.x - a.x) * (b.y - a.y) / (b.x - a.x) > p.y) {
            inside = !inside;
        }
    }
    return inside;
}

// Whether the segment from corner a to corner b runs inside the loop.
bool diagonalInside(const Loop& loop, size_t a, size_t b)
{
    const Location2& p = loop[a].p;
    const Location2& q = loop[b].p;
    for (size_t i = 0; i < loop.size(); ++i) {
        if (properCrossing(p, q, loop[i].p, loop[(i + 1) % loop.size()].p)) {
            return false;
        }
        // A corner lying on the diagonal blocks it too.
        if (i != a && i != b) {
            const Vector2 d = directionOf(p, q);
            const double along = (loop[i].p.x - p.x) * d.dx + (loop[i].p.y - p.y) * d.dy;
            const double across = cross(d.dx, d.dy, loop[i].p.x - p.x, loop[i].p.y - p.y);
            if (std::fabs(across) < kPointTolerance && along > 0.0 && along < d.length) {
                return false;
            }
        }
    }
    for (double f : {0.01, 0.5, 0.99}) {
        const Location2 probe(p.x + (q.x - p.x) * f, p.y + (q.y - p.y) * f);
        if (!insideLoop(loop, probe)) {
            return false;
        }
    }
    return true;
}

// Cuts a simple loop (region to the right of its edges) along diagonals from
// its reflex corners until none is left.
void cutReflexCorners(Loop loop, std::vector<Loop>& out, int depth)
{
    const size_t n = loop.size();
    if (n < 3) {
        return;
    }
    if (depth < 1000) {
        for (size_t k = 0; k < n; ++k) {
            if (turnAt(loop, k) <= kCrossTolerance) {
                continue;
            }
            const Vector2 before = directionOf(loop[(k + n - 1) % n].p, loop[k].p);
            const Vector2 after = directionOf(loop[k].p, loop[(k + 1) % n].p);
            std::optional<size_t> chosen;
            bool chosenResolves = false;
            double best = 0.0;
            for (size_t m = 0; m < n; ++m) {
                if (m == k || m == (k + 1) % n || m == (k + n - 1) % n || !diagonalInside(loop, k, m)) {
                    continue;
                }
                const Vector2 u = directionOf(loop[k].p, loop[m].p);
                // A cut that leaves no reflex angle at the corner is preferred.
                const bool resolves = cross(before.dx, before.dy, u.dx, u.dy) < kCrossTolerance &&
                                      cross(after.dx, after.dy, u.dx, u.dy) < kCrossTolerance;
                const double distance = u.length;
                if (!chosen || (resolves && !chosenResolves) || (resolves == chosenResolves && distance < best)) {
                    chosen = m;
                    chosenResolves = resolves;
                    best = distance;
                }
            }
            if (!chosen) {
                continue;
            }
            const size_t m = *chosen;
            const Line* seamSource = loop[k].source;
            Loop first; // k .. m, then the seam back to k
            for (size_t i = k; i != m; i = (i + 1) % n) {
                first.push_back(loop[i]);
            }
            first.push_back({loop[m].p, seamSource, true});
            Loop second; // m .. k, then the seam back to m
            for (size_t i = m; i != k; i = (i + 1) % n) {
                second.push_back(loop[i]);
            }
            second.push_back({loop[k].p, seamSource, true});
            cutReflexCorners(std::move(first), out, depth + 1);
            cutReflexCorners(std::move(second), out, depth + 1);
            return;
        }
    }
    out.push_back(std::move(loop));
}

polyLineS* makePiece(const polyLineS& polygon, const Loop& loop)
{
    polyLine* empty = polygon.cloneEmpty();
    auto* piece = dynamic_cast<polyLineS*>(empty);
    if (piece == nullptr) {
        delete empty;
        piece = new polyLineS;
    }
    for (size_t i = 0; i < loop.size(); ++i) {
        const Corner& c = loop[i];
        Line* edge = c.source != nullptr ? static_cast<Line*>(c.source->clone()) : nullptr;
        if (edge == nullptr) {
            edge = new Line;
        }
        edge->setListIndex(-1);
        edge->setPvector(pvector(c.p, loop[(i + 1) % loop.size()].p));
        const uint8_t flags = edge->getFlags();
        edge->setFlags(c.seam ? uint8_t(flags | kSeamEdge) : flags);
        piece->appendEdge(edge);
    }
    piece->setClosed(true);
    piece->recalculate();
    return piece;
}

} // namespace

std::vector<polyLineS*> splitIntoSimplePieces(polyLineS& polygon)
{
    if (!polygon.isClosed() || polygon.numEdges() == 0) {
        return {};
    }
    if (polygon.getNextLoop() != nullptr || polygon.isContained()) {
        return {&polygon};
    }
    Loop outline;
    for (Line* edge : polygon.getEdges()) {
        outline.push_back({edge->getStart(), edge, false});
    }
    std::vector<Loop> simple;
    splitAtCrossings(outline, simple);
    std::vector<Loop> pieces;
    for (Loop& loop : simple) {
        if (signedArea(loop) < 0.0) {
            // Turn the loop round: the region lies to the right of its edges.
            Loop turned;
            const size_t n = loop.size();
            for (size_t i = 0; i < n; ++i) {
                const Corner& from = loop[(n - i) % n];
                const Corner& edgeOwner = loop[(2 * n - i - 1) % n];
                turned.push_back({from.p, edgeOwner.source, edgeOwner.seam});
            }
            loop = std::move(turned);
        }
        cutReflexCorners(std::move(loop), pieces, 0);
    }
    if (pieces.size() == 1 && simple.size() == 1 && pieces.front().size() == outline.size()) {
        return {&polygon};
    }
    std::vector<polyLineS*> result;
    for (const Loop& loop : pieces) {
        if (loop.size() >= 3) {
            result.push_back(makePiece(polygon, loop));
        }
    }
    return result;
}

namespace {

// Cuts a loop that passes through one point twice (a pinch, where two parts
// of the outline touch) into the loops on either side of that point.
void splitAtPinches(Loop loop, std::vector<Loop>& out)
{
    const size_t n = loop.size();
    for (size_t i = 0; i < n; ++i) {
        for (size_t j = i + 2; j < n; ++j) {
            if ((i == 0 && j == n - 1) || loop[i].p.distanceTo(loop[j].p) >= kPointTolerance) {
                continue;
            }
            const Loop first(loop.begin() + std::ptrdiff_t(i), loop.begin() + std::ptrdiff_t(j));
            Loop second(loop.begin() + std::ptrdiff_t(j), loop.end());
            second.insert(second.end(), loop.begin(), loop.begin() + std::ptrdiff_t(i));
            splitAtPinches(first, out);
            splitAtPinches(std::move(second), out);
            return;
        }
    }
    if (n >= 3) {
        out.push_back(std::move(loop));
    }
}

} // namespace

std::vector<polyLineS*> splitAtAllCrossings(polyLineS& polygon)
{
    if (!polygon.isClosed() || polygon.numEdges() == 0) {
        return {};
    }
    Loop outline;
    for (Line* edge : polygon.getEdges()) {
        outline.push_back({edge->getStart(), edge, false});
    }
    std::vector<Loop> crossed;
    splitAtCrossings(outline, crossed);
    std::vector<Loop> loops;
    for (Loop& loop : crossed) {
        splitAtPinches(std::move(loop), loops);
    }
    if (loops.size() == 1 && loops.front().size() == outline.size()) {
        return {&polygon};
    }
    std::vector<polyLineS*> result;
    for (const Loop& loop : loops) {
        result.push_back(makePiece(polygon, loop));
    }
    return result;
}
