// Raising a roof section level by level: the outline of each surface up to
// a height, the next height at which the section changes shape, and the
// sections of the next level made from the tops of the raised surfaces.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "foundation/Units.h"
#include "roof/roofSec.h"
#include "roof/roofSurf.h"

namespace {

// Heights above this mean that no event was found.
constexpr double kNoEvent = 200200.0;
// Two raises closer than this are one.
constexpr double kSameRaise = 0.005;
// An event this little (units) above a level still counts: two columns of a
// skyline that close a few thousandths apart each close at their own height.
constexpr double kLeastEventRise = 1e-6;
// A corner turns back into the section beyond this cross product.
constexpr double kReflexTurn = 0.00001;
// The plan tolerance (in units) by which a corner touches an edge.
constexpr double kTouchingCorner = 0.01;
// Rings of top edges holding less than this area (square units) are gone.
constexpr double kSmallestLevelArea = 0.01;
// A stop height less than this (units) above a level switches its surface to
// the upper pitch.
constexpr double kUpperPitchReach = 0.1;
// The run of an imperial upper pitch.
constexpr double kUpperPitchRun = 3072.0;
// Top edges shorter than this (units) are dropped from the next level.
constexpr double kShortestTopEdge = 0.01;

double levelCross(double ax, double ay, double bx, double by)
{
    return ax * by - ay * bx;
}

// Where the two side lines of a surface meet above its baseline, in its
// plane: false when they run apart.
bool levelSideLinesMeet(const roofSurf& s, Location3& apex)
{
    // A break of no length (where a gable meets an eave in line with it):
    // both side lines leave its one point, and the face between them widens
    // as it rises.
    if (s.getPvector().getLength() < kShortestTopEdge * gRoundUnitsPerInch) {
        return false;
    }
    const Location3 start(s.getStart(), s.getBaseHeight());
    const Location3 end(s.getEndPoint(ENDV), s.getBaseHeight());
    const Location3 upStart = s.getStartLine().getOffset().negated();
    const Location3& upEnd = s.getEndLine().getOffset();
    if (s.isVertical()) {
        // A gable: the side lines rise in its own plane, solved along the
        // baseline and up.
        const Vector2& d = s.getPvector().getVector();
        const double length = s.getPvector().getLength();
        const double sa = upStart.x * d.dx + upStart.y * d.dy;
        const double ea = upEnd.x * d.dx + upEnd.y * d.dy;
        const double det = -levelCross(sa, upStart.z, ea, upEnd.z);
        if (std::fabs(det) <= 1e-12 * upStart.magnitude() * upEnd.magnitude()) {
            return false;
        }
        const double a = (length * -upEnd.z) / det;
        const double b = (-upStart.z * length) / det;
        if (a < 0.0 || b < 0.0) {
            return false;
        }
        apex = start + upStart.scaled(a);
        return true;
    }
    const double det = -levelCross(upStart.x, upStart.y, upEnd.x, upEnd.y);
    if (std::fabs(det) <= 1e-12 * upStart.magnitude() * upEnd.magnitude()) {
        return false;
    }
    const double dx = end.x - start.x;
    const double dy = end.y - start.y;
    const double a = (dx * -upEnd.y + upEnd.x * dy) / det;
    const double b = (upStart.x * dy - upStart.y * dx) / det;
    if (a < 0.0 || b < 0.0) {
        return false;
    }
    apex = start + upStart.scaled(a);
    return true;
}

// The point of a side line (start, offset) at height h.
Location3 levelPointAtHeight(const Location3& from, const Location3& up, double h)
{
    return from + up.scaled((h - from.z) / up.z);
}

std::vector<roofSurf*> levelSurfaces(const roofSec& section)
{
    std::vector<roofSurf*> surfaces;
    for (int32_t i = 0; i < section.numEdges(); ++i) {
        if (!section.isEdgeSlotEmpty(i)) {
            if (auto* s = dynamic_cast<roofSurf*>(&section.getLine(i))) {
                surfaces.push_back(s);
            }
        }
    }
    return surfaces;
}

// Whether the plan point lies between the two side lines of a surface
// (on the side of each towards the other corner), or on one of them within
// the touching tolerance: two corners whose side lines meet there meet
// each other.
bool levelBetweenSideLines(const roofSurf& c, const Location3& q)
{
    const Location2 start = c.getStart();
    const Location2 end = c.getEndPoint(ENDV);
    const Location3 upStart = c.getStartLine().getOffset().negated();
    const Location3& upEnd = c.getEndLine().getOffset();
    const double tolerance = kTouchingCorner * gRoundUnitsPerInch;
    // The signed plan distance of q from the side line, positive towards
    // the other corner.
    const auto inside = [&q, tolerance](const Location2& from, const Location3& up, const Location2& other) {
        const double plan = std::hypot(up.x, up.y);
        const double towards = levelCross(up.x, up.y, other.x - from.x, other.y - from.y);
        const double side = levelCross(up.x, up.y, q.x - from.x, q.y - from.y);
        if (plan <= 0.0) {
            return true;
        }
        return (towards >= 0.0 ? side : -side) / plan >= -tolerance;
    };
    return inside(start, upStart, end) && inside(end, upEnd, start);
}

// One new surface of the next level along the plan points, from the surface
// below it at height m.
roofSurf* levelSurfaceAbove(const roofSurf& below, const Location2& a, const Location2& b, double m)
{
    auto* s = new roofSurf(Line(pvector(a, b)));
    s->setBaseHeight(m);
    s->setPitchAngle(below.getPitchAngle());
    s->setFloor(below.getFloor());
    s->setSurfFlags(below.getSurfFlags() & ~roofSurf::kContinuation);
    s->setStopHeightFine(below.getStopHeightFine());
    s->setUpperPitch(below.getUpperPitch());
    s->setWallIndex(below.getWallIndex());
    for (int32_t k = 0; k < 5; ++k) {
        s->setMaterial(k, below.getMaterial(k));
    }
    s->setStyle(below.getStyle());
    // The surface below names the head; the new one is not a continuation
    // record of a stored chain, so it owns nothing through the link.
    s->setChainHead(const_cast<roofSurf*>(&below));
    // A surface whose stop height this level reaches goes on at its upper
    // pitch (a metric document keeps it in minutes of arc, an imperial one
    // as rise over a run of 3072).
    const int32_t stop = below.getStopHeightFine();
    if (stop >= 0 && stop * gFineIncrement - m < kUpperPitchReach * gRoundUnitsPerInch) {
        uint32_t flags = s->getSurfFlags();
        const bool wall = below.isVertical() && (below.getSurfFlags() & roofSurf::kMovedOutAsGable) == 0;
        flags |= wall ? roofSurf::kUpperPitchVertical : roofSurf::kUpperPitchSloped;
        flags &= ~(roofSurf::kVertical | roofSurf::kCornerBreaks);
        s->setSurfFlags(flags);
        const double upper = below.getUpperPitch();
        s->setPitchAngle(gUseMetric != 0 ? upper / 60.0 : std::atan(upper / kUpperPitchRun) * 180.0 / std::numbers::pi);
        s->setUpperPitch(-1);
        s->setStopHeightFine(-1);
    }
    return s;
}

struct LevelPiece {
    Location2 a;
    Location2 b;
    const roofSurf* below = nullptr;
};

double levelRingArea(const std::vector<LevelPiece>& ring)
{
    // Positive clockwise (y up): the inside to the right of every edge.
    double twice = 0.0;
    for (const LevelPiece& p : ring) {
        twice += p.a.x * p.b.y - p.b.x * p.a.y;
    }
    return -0.5 * twice;
}

// Where two edges of a ring run back along each other (the two sides of an
// arm that closed), the overlap goes: the shorter edge goes, the longer one
// keeps what lies beyond it.
void levelRemoveSpikes(std::vector<LevelPiece>& ring)
{
    const double tolerance = kTouchingCorner * gRoundUnitsPerInch;
    bool changed = true;
    while (changed && ring.size() >= 2) {
        changed = false;
        for (size_t i = 0; i < ring.size() && ring.size() >= 2; ++i) {
            const size_t j = (i + 1) % ring.size();
            LevelPiece& p = ring[i];
            LevelPiece& q = ring[j];
            const double px = p.b.x - p.a.x;
            const double py = p.b.y - p.a.y;
            const double qx = q.b.x - q.a.x;
            const double qy = q.b.y - q.a.y;
            const double lp = std::hypot(px, py);
            const double lq = std::hypot(qx, qy);
            if (lp <= 0.0 || lq <= 0.0 || (px * qx + py * qy) >= 0.0 ||
                std::fabs(levelCross(px, py, qx, qy)) / (lp * lq) * std::min(lp, lq) > tolerance) {
                continue;
            }
            if (std::fabs(lp - lq) <= tolerance) {
                const size_t first = std::max(i, j);
                const size_t second = std::min(i, j);
                ring.erase(ring.begin() + std::ptrdiff_t(first));
                ring.erase(ring.begin() + std::ptrdiff_t(second));
            } else if (lp > lq) {
                p.b = q.b;
                ring.erase(ring.begin() + std::ptrdiff_t(j));
            } else {
                q.a = p.a;
                ring.erase(ring.begin() + std::ptrdiff_t(i));
            }
            changed = true;
            break;
        }
    }
}

// Splits a ring where one of its corners touches the inside of an edge not
// beside it, until no corner does.
void levelSplitTouchingRings(std::vector<LevelPiece> ring, std::vector<std::vector<LevelPiece>>& out, int depth)
{
    levelRemoveSpikes(ring);
    const size_t n = ring.size();
    const double tolerance = kTouchingCorner * gRoundUnitsPerInch;
    // Two parts joined only by an edge the ring runs along twice, once each
    // way (a ridge closed between them): each part is a ring of its own.
    const auto same = [tolerance](const Location2& p, const Location2& q) {
        return std::hypot(p.x - q.x, p.y - q.y) <= tolerance;
    };
    if (depth < 64 && n >= 4) {
        for (size_t i = 0; i < n; ++i) {
            for (size_t j = i + 2; j < n; ++j) {
                if ((j + 1) % n == i || !same(ring[i].a, ring[j].b) || !same(ring[i].b, ring[j].a)) {
                    continue;
                }
                std::vector<LevelPiece> first(ring.begin() + std::ptrdiff_t(i + 1), ring.begin() + std::ptrdiff_t(j));
                std::vector<LevelPiece> second(ring.begin() + std::ptrdiff_t(j + 1), ring.end());
                second.insert(second.end(), ring.begin(), ring.begin() + std::ptrdiff_t(i));
                levelSplitTouchingRings(std::move(first), out, depth + 1);
                levelSplitTouchingRings(std::move(second), out, depth + 1);
                return;
            }
        }
    }
    if (depth < 64 && n >= 4) {
        for (size_t j = 0; j < n; ++j) {
            const Location2& q = ring[j].a;
            for (size_t i = 0; i < n; ++i) {
                if (i == j || (i + 1) % n == j) {
                    continue;
                }
                const LevelPiece& e = ring[i];
                const double dx = e.b.x - e.a.x;
                const double dy = e.b.y - e.a.y;
                const double length = std::hypot(dx, dy);
                if (length <= 2.0 * tolerance) {
                    continue;
                }
                const double along = ((q.x - e.a.x) * dx + (q.y - e.a.y) * dy) / length;
                const double off = std::fabs(levelCross(dx, dy, q.x - e.a.x, q.y - e.a.y)) / length;
                if (off > tolerance || along <= tolerance || along >= length - tolerance) {
                    continue;
                }
                // Edge i runs from P through q to R; corner j starts at q.
                std::vector<LevelPiece> first{{q, e.b, e.below}};
                for (size_t k = (i + 1) % n; k != j; k = (k + 1) % n) {
                    first.push_back(ring[k]);
                }
                std::vector<LevelPiece> second;
                for (size_t k = j; k != i; k = (k + 1) % n) {
                    second.push_back(ring[k]);
                }
                second.push_back({e.a, q, e.below});
                levelSplitTouchingRings(std::move(first), out, depth + 1);
                levelSplitTouchingRings(std::move(second), out, depth + 1);
                return;
            }
        }
    }
    out.push_back(std::move(ring));
}

} // namespace

double roofSurf::planeHeightAt(const Location2& point) const
{
    if (std::fabs(mNormal.z) < 1e-12) {
        return mBaseHeight;
    }
    return (mPlaneD - mNormal.x * point.x - mNormal.y * point.y) / mNormal.z;
}

void roofSurf::buildOutline(double x, int32_t)
{
    mNumEdges = 0;
    const roofSurf* previous = adjacentSurface(0);
    const roofSurf* next = adjacentSurface(1);
    if (isVertical() || mPitchAngle <= 0.0 || previous == nullptr || next == nullptr) {
        return;
    }
    const Location3 start(getStart(), mBaseHeight);
    const Location3 end(getEndPoint(ENDV), mBaseHeight);
    const Location3 upStart = mStartLine.getOffset().negated();
    const Location3& upEnd = mEndLine.getOffset();
    if (upStart.z <= 0.0 || upEnd.z <= 0.0) {
        return;
    }
    Location3 apex;
    const bool meets = levelSideLinesMeet(*this, apex);
    const double top = x > 0.0 ? x : (meets ? apex.z : -1.0);
    if (top <= mBaseHeight) {
        return;
    }
    const int32_t previousIndex = previous->edgeIndexInSection();
    const int32_t nextIndex = next->edgeIndexInSection();
    std::vector<SurfaceOutlineNode> nodes;
    nodes.push_back({segment3(start, end.difference(start)), -1, nullptr, 1});
    if (meets && apex.z <= top) {
        nodes.push_back({segment3(end, apex.difference(end)), nextIndex, const_cast<roofSurf*>(next), 2});
        nodes.push_back({segment3(apex, start.difference(apex)), previousIndex, const_cast<roofSurf*>(previous), 0});
    } else {
        const Location3 endTop = levelPointAtHeight(end, upEnd, top);
        const Location3 startTop = levelPointAtHeight(start, upStart, top);
        nodes.push_back({segment3(end, endTop.difference(end)), nextIndex, const_cast<roofSurf*>(next), 2});
        nodes.push_back({segment3(endTop, startTop.difference(endTop)), -3, nullptr, 3});
        nodes.push_back({segment3(startTop, start.difference(startTop)), previousIndex, const_cast<roofSurf*>(previous), 0});
    }
    setEdgesFromNodes(nodes);
}

int32_t roofSec::raiseTo(double h)
{
    return raiseAbove(h, kSameRaise);
}

int32_t roofSec::raiseToEvent(double h)
{
    return raiseAbove(h, kLeastEventRise);
}

int32_t roofSec::raiseAbove(double h, double least)
{
    if (h > 0.0 && h - least < mHeight) {
        return 1;
    }
    mSecFlags = int16_t(mSecFlags | kRaised);
    bool allVertical = true;
    for (roofSurf* s : levelSurfaces(*this)) {
        allVertical = allVertical && s->isVertical();
        if (s->getPrevNeighbour() == nullptr) {
            s->buildOutline(h, 0);
        }
    }
    return allVertical ? 1 : 0;
}

double roofSec::nextEventHeight() const
{
    double r = kNoEvent;
    const double u = gRoundUnitsPerInch;
    const bool outer = firstLoop() == nullptr || firstLoop() == this;
    if (outer) {
        for (polyLineS* loop = getNextLoop(); loop != nullptr; loop = loop->getNextLoop()) {
            if (const auto* section = dynamic_cast<const roofSec*>(loop)) {
                if (section->mHeight > mLowestLoopHeight + 0.1 * u) {
                    r = std::min(r, section->mHeight);
                }
            }
        }
    }
    // Where two vertical surfaces turn back into the section, the corner
    // they share rises plumb until a sloped plane of a loop passes over it.
    const std::vector<roofSurf*> surfaces = levelSurfaces(*this);
    for (size_t i = 0; i < surfaces.size() && surfaces.size() >= 3; ++i) {
        const roofSurf& a = *surfaces[i];
        const roofSurf& b = *surfaces[(i + 1) % surfaces.size()];
        if (!a.isVertical() || !b.isVertical()) {
            continue;
        }
        const Vector2 da = a.getDirection(STARTV);
        const Vector2 db = b.getDirection(STARTV);
        if (levelCross(da.dx, da.dy, db.dx, db.dy) <= kReflexTurn) {
            continue;
        }
        const Location2 corner = a.getEndPoint(ENDV);
        for (const polyLineS* loop = firstLoop() != nullptr ? firstLoop() : this; loop != nullptr;
             loop = loop->getNextLoop()) {
            if (const auto* section = dynamic_cast<const roofSec*>(loop)) {
                section->lowerEventAtPoint(corner, mHeight, r);
            }
        }
    }
    if (outer) {
        for (polyLineS* loop = getNextLoop(); loop != nullptr; loop = loop->getNextLoop()) {
            if (const auto* section = dynamic_cast<const roofSec*>(loop)) {
                const double further = section->nextEventHeight();
                if (further >= 0.0) {
                    r = std::min(r, further);
                }
            }
        }
    }
    return r > kNoEvent - 1.0 ? -1.0 : r;
}

void roofSec::lowerEventAtPoint(const Location2& point, double lowest, double& r) const
{
    const double u = gRoundUnitsPerInch;
    for (const roofSurf* s : levelSurfaces(*this)) {
        if (s->isVertical()) {
            continue;
        }
        const double d = s->planeHeightAt(point);
        if (!(d > lowest + 0.1 * u && d < r)) {
            continue;
        }
        // Signed plan distances from the two side lines, positive on the
        // surface's side.
        const Location2 start = s->getStart();
        const Location2 end = s->getEndPoint(ENDV);
        const auto inside = [&point, u](const Location2& from, const Location3& up, const Location2& other) {
            const double plan = std::hypot(up.x, up.y);
            if (plan <= 0.0) {
                return true;
            }
            const double side = levelCross(up.x, up.y, other.x - from.x, other.y - from.y) >= 0.0 ? 1.0 : -1.0;
            return side * levelCross(up.x, up.y, point.x - from.x, point.y - from.y) / plan > -12.0 * u;
        };
        if (inside(start, s->getStartLine().getOffset().negated(), end) &&
            inside(end, s->getEndLine().getOffset(), start)) {
            r = d;
        }
    }
}

void roofSec::eventFromSideLines(double& r) const
{
    const double u = gRoundUnitsPerInch;
    double lowest = r < 0.0 ? kNoEvent : r;
    // An outer section's holes are raised with it: their surfaces close
    // and their corners run into the outline's planes (and the outline's
    // into theirs) as well.
    std::vector<std::vector<roofSurf*>> loops{levelSurfaces(*this)};
    if (!isContained()) {
        for (polyLineS* loop = getNextLoop(); loop != nullptr; loop = loop->getNextLoop()) {
            if (const auto* section = dynamic_cast<const roofSec*>(loop);
                section != nullptr && section->mHeight < mHeight + kSameRaise) {
                loops.push_back(levelSurfaces(*section));
            }
        }
    }
    std::vector<roofSurf*> all;
    for (const std::vector<roofSurf*>& loop : loops) {
        all.insert(all.end(), loop.begin(), loop.end());
    }
    const size_t n = std::min<size_t>(all.size(), 200);
    // Edge events: a surface's side lines meet.
    for (size_t i = 0; i < n; ++i) {
        const roofSurf& s = *all[i];
        Location3 apex;
        if (levelSideLinesMeet(s, apex) && apex.z >= s.getBaseHeight() + kLeastEventRise && apex.z < lowest) {
            lowest = apex.z;
        }
    }
    // Split events: a corner that turns back into the section rises along
    // its side line until it meets the plane of a surface across from it.
    size_t looked = 0;
    for (const std::vector<roofSurf*>& surfaces : loops) {
        for (size_t i = 0; i < surfaces.size() && looked < n && surfaces.size() >= (loops.size() > 1 ? 3u : 4u);
             ++i, ++looked) {
            const roofSurf& a = *surfaces[i];
            const roofSurf& b = *surfaces[(i + 1) % surfaces.size()];
            const Vector2 da = a.getDirection(STARTV);
            const Vector2 db = b.getDirection(STARTV);
            if (levelCross(da.dx, da.dy, db.dx, db.dy) <= kReflexTurn || a.isVertical()) {
                continue;
            }
            const Location3 corner(a.getEndPoint(ENDV), a.getBaseHeight());
            const Location3& up = a.getEndLine().getOffset();
            for (size_t k = 0; k < all.size(); ++k) {
                const roofSurf& c = *all[k];
                if (&c == &a || &c == &b || c.isVertical()) {
                    continue;
                }
                const Location3& normal = c.normal();
                const double along = normal.dot(up);
                if (std::fabs(along) < 1e-12) {
                    continue;
                }
                const double t = (c.getPlaneD() - normal.dot(corner)) / along;
                if (t <= 0.0) {
                    continue;
                }
                const Location3 q = corner + up.scaled(t);
                if (q.z < c.getBaseHeight() + kLeastEventRise || q.z >= lowest) {
                    continue;
                }
                // In front of the baseline and between its side lines.
                const Vector2 dc = c.getDirection(STARTV);
                const Location2 cs = c.getStart();
                if (levelCross(dc.dx, dc.dy, q.x - cs.x, q.y - cs.y) > 0.0 || !levelBetweenSideLines(c, q)) {
                    continue;
                }
                lowest = q.z;
            }
        }
    }
    // Stop heights.
    double stop = kNoEvent;
    for (polyLineS* loop = const_cast<roofSec*>(this); loop != nullptr; loop = loop->getNextLoop()) {
        if (const auto* section = dynamic_cast<const roofSec*>(loop)) {
            for (roofSurf* s : levelSurfaces(*section)) {
                const int32_t fine = s->getStopHeightFine();
                if (fine >= 0 && fine * gFineIncrement > s->getBaseHeight()) {
                    stop = std::min(stop, double(fine));
                }
            }
        }
    }
    r = lowest >= kNoEvent ? -1.0 : lowest;
    if (stop < kNoEvent && (r < 0.0 || r > stop * gFineIncrement + 0.09 * u)) {
        r = stop * gFineIncrement;
    }
}

std::vector<roofSec*> roofSec::makeNextLevel(double m) const
{
    std::vector<LevelPiece> ring;
    const double shortest = kShortestTopEdge * gRoundUnitsPerInch;
    for (roofSurf* s : levelSurfaces(*this)) {
        // A vertical surface (a gable) has no face of its own to give a top
        // edge, yet rises on with the level: its line at the new height
        // runs between the lines where its neighbours' planes meet it.
        if (s->isVertical() && s->getNumEdges() == 0 && s->adjacentSurface(0) != nullptr &&
            s->adjacentSurface(1) != nullptr) {
            const Location3 start(s->getStart(), s->getBaseHeight());
            const Location3 end(s->getEndPoint(ENDV), s->getBaseHeight());
            const Location3 upStart = s->getStartLine().getOffset().negated();
            const Location3& upEnd = s->getEndLine().getOffset();
            if (upStart.z > 0.0 && upEnd.z > 0.0 && m > s->getBaseHeight()) {
                const Location3 a = levelPointAtHeight(start, upStart, m);
                const Location3 b = levelPointAtHeight(end, upEnd, m);
                const Vector2 d = s->getDirection(STARTV);
                // Still running its own way: the neighbours have not met
                // across it.
                if ((b.x - a.x) * d.dx + (b.y - a.y) * d.dy >= shortest) {
                    ring.push_back({Location2(a.x, a.y), Location2(b.x, b.y), s});
                }
            }
            continue;
        }
        for (int32_t e = 0; e < s->getNumEdges(); ++e) {
            if (s->edgeKind(e) != -3) {
                continue;
            }
            const segment3& top = s->edgeSegment(e);
            const Location3 from = top.getEndPoint(ENDV);
            const Location3& to = top.getStart();
            if (std::hypot(to.x - from.x, to.y - from.y) >= kShortestTopEdge * gRoundUnitsPerInch) {
                ring.push_back({Location2(from.x, from.y), Location2(to.x, to.y), s});
            }
        }
    }
    std::vector<roofSec*> sections;
    if (ring.size() < 3) {
        return sections;
    }
    std::vector<std::vector<LevelPiece>> rings;
    levelSplitTouchingRings(std::move(ring), rings, 0);
    // A hole's rings run the other way round: the roof lies outside them.
    const double sense = isContained() ? -1.0 : 1.0;
    for (const std::vector<LevelPiece>& piece : rings) {
        if (piece.size() < 3 ||
            sense * levelRingArea(piece) < kSmallestLevelArea * gRoundUnitsPerInch * gRoundUnitsPerInch) {
            continue;
        }
        auto* section = new roofSec();
        section->setGroup(mGroup);
        section->setFloor(mFloor);
        section->setSecBits(mSecBits);
        section->setRefPoint(mRefPoint);
        for (const LevelPiece& p : piece) {
            section->appendEdge(levelSurfaceAbove(*p.below, p.a, p.b, m));
        }
        section->setClosed(true);
        section->setHeight(m);
        sections.push_back(section);
    }
    return sections;
}
