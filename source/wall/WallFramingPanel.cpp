// Filling one framing panel: plates along its top and bottom edges, end
// studs, regular studs on the layout grid, then the framing of its openings.
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "cad/picture.h"
#include "error/MessagingSystem.h"
#include "foundation/pvector.h"
#include "platform/frameBox.h"
#include "wall/Wall.h"
#include "wall/WallFraming.h"
#include "wall/WallLayerOutline.h"
#include "wall/wallFrameSpec.h"

namespace {

constexpr double kRadToMinutes = 180.0 / 3.141592653589793 * 60.0;
// Panels with more edges than this (holes for a few openings) have their
// edges indexed by x while they are filled.
constexpr size_t kIndexedZoneEdges = 32;


int16_t minutesOf(double radians)
{
    return static_cast<int16_t>(std::lround(radians * kRadToMinutes));
}

// The signed angle from u to v.
double signedAngle(double ux, double uy, double vx, double vy)
{
    return std::atan2(ux * vy - uy * vx, ux * vx + uy * vy);
}

bool isVerticalEdge(const FramingEdge& edge)
{
    return std::fabs(edge.dx()) <= 0.1;
}

bool isSteepEdge(const FramingEdge& edge)
{
    const double dx = edge.dx();
    return dx == 0.0 || std::fabs(edge.dy() / dx) >= 3.0;
}

bool isPlateEdge(const FramingEdge& edge)
{
    return !isVerticalEdge(edge) && !isSteepEdge(edge);
}

// Where the lines through p0-p1 and q0-q1 meet; false when parallel.
bool crossFramingLines(const Location2& p0, const Location2& p1, const Location2& q0, const Location2& q1, Location2& at)
{
    return crossOutlineEdgeLines(ElevationEdge{p0, p1}, ElevationEdge{q0, q1}, at);
}

// Each edge met again with its neighbours after some moved.
void reconnectLoop(FramingLoop& loop)
{
    const size_t n = loop.size();
    std::vector<Location2> corners(n);
    for (size_t i = 0; i < n; ++i) {
        const FramingEdge& before = loop[(i + n - 1) % n];
        const FramingEdge& edge = loop[i];
        Location2 at;
        corners[i] = crossFramingLines(before.a, before.b, edge.a, edge.b, at) ? at : edge.a;
    }
    for (size_t i = 0; i < n; ++i) {
        loop[i].a = corners[i];
        loop[(i + n - 1) % n].b = corners[i];
    }
}

using Crossing = FramingCrossing;

// Where the vertical line at x crosses the zone's edges, from the bottom up
// (at most 100).
void crossingsAt(const FramingPanel& zone, double x, const FramingZoneIndex& index, std::vector<Crossing>& found,
                 std::vector<const FramingEdge*>& near)
{
    found.clear();
    auto meet = [&found, x](const FramingEdge& edge) {
        const double lo = std::min(edge.a.x, edge.b.x);
        const double hi = std::max(edge.a.x, edge.b.x);
        if (x < lo || x >= hi || hi - lo < 1e-9) {
            return;
        }
        const double t = (x - edge.a.x) / (edge.b.x - edge.a.x);
        found.push_back({edge.a.y + t * (edge.b.y - edge.a.y), &edge});
    };
    if (index.covers(zone) && std::isfinite(x)) {
        index.edgesNear(x, near);
        for (const FramingEdge* edge : near) {
            meet(*edge);
        }
    } else {
        for (const FramingLoop& loop : zone.loops) {
            for (const FramingEdge& edge : loop) {
                meet(edge);
            }
        }
    }
    std::sort(found.begin(), found.end(), [](const Crossing& a, const Crossing& b) { return a.y < b.y; });
    if (found.size() > 100) {
        found.resize(100);
    }
}

bool isVerticalMember(const frameBox& member)
{
    return std::fabs(member.getAxis().getDirection(STARTV).dx) < 0.0001;
}

double memberX(const frameBox& member)
{
    return member.getAxis().getStart().x;
}

void collectOverlappingStuds(double x, double width, WallFramingInfo& info, const FramingRoleFlags& flags,
                             std::vector<frameBox*>& found)
{
    found.clear();
    const double reach = (width + info.widestVertical) / 2.0;
    // The members indexed near x, by their x.
    for (const FramingStudIndex::Entry& entry : info.verticalMembers.entriesWithin(x - reach, x + reach)) {
        frameBox* member = entry.member;
        if (member->isFinished() || !isVerticalMember(*member)) {
            continue;
        }
        if (std::fabs(memberX(*member) - x) >= (width + member->getWidth()) / 2.0 - 0.01) {
            continue;
        }
        const FramingRoleFlags other = framingRolesOf(*member);
        if ((flags.has(FramingRole::onSecondFace) && other.has(FramingRole::onFirstFace)) ||
            (flags.has(FramingRole::onFirstFace) && other.has(FramingRole::onSecondFace))) {
            continue;
        }
        found.push_back(member);
        if (found.size() == 12) {
            break;
        }
    }
    // In the order they were made, as the picture holds them.
    std::sort(found.begin(), found.end(), [](const frameBox* a, const frameBox* b) {
        return a->getPictureIndex() < b->getPictureIndex();
    });
}

bool isFaceMember(const FramingRoleFlags& flags)
{
    return flags.has(FramingRole::onFirstFace) || flags.has(FramingRole::onSecondFace);
}

// A plain stud and a face member at the same place become two face members
// side by side across the wall, the plain one as deep as the face member.
bool pairFaceMembers(pvector& axis, frameBox& existing, FramingRoleFlags& flags, double& width, double& depth,
                     WallFramingInfo& info)
{
    FramingRoleFlags other = framingRolesOf(existing);
    if (isFaceMember(flags) == isFaceMember(other)) {
        return false;
    }
    if (std::fabs(memberX(existing) - axis.getStart().x) >= (width + existing.getWidth()) / 2.0) {
        return false;
    }
    if (isFaceMember(flags)) {
        const bool first = flags.has(FramingRole::onFirstFace);
        pvector moved = existing.getAxis();
        moved.setEnds(Location2(axis.getStart().x, moved.getStart().y),
                      Location2(axis.getStart().x, moved.getEndPoint(ENDV).y));
        info.unindexVertical(&existing);
        existing.setAxis(moved);
        existing.setWidth(width);
        info.indexVertical(&existing);
        existing.setDepth(depth);
        other.set(FramingRole::onFirstFace, !first).set(FramingRole::onSecondFace, first);
        existing.setWallRoles(other.bytes);
    } else {
        const bool first = other.has(FramingRole::onFirstFace);
        axis.setEnds(Location2(memberX(existing), axis.getStart().y), Location2(memberX(existing), axis.getEndPoint(ENDV).y));
        width = existing.getWidth();
        // As deep as its partner: a face member stands its depth off its
        // face, and one made as deep as the core (depth 0) would have none.
        depth = existing.getDepth();
        flags.set(FramingRole::onFirstFace, !first).set(FramingRole::onSecondFace, first);
    }
    return true;
}

// A member a junction stud would overlap moves beside it, away from the
// nearer end of the panel, when it has no further to go than half its
// width; both end studs must be known.
bool shiftBesideNewMember(double x, double width, const frameBox* leftEnd, const frameBox* rightEnd,
                          frameBox& member, WallFramingInfo& info)
{
    if (leftEnd == nullptr || rightEnd == nullptr) {
        return false;
    }
    const double apart = (width + member.getWidth()) / 2.0;
    const bool nearerRight = std::fabs(x - memberX(*rightEnd)) < std::fabs(x - memberX(*leftEnd));
    const double target = nearerRight ? x - apart : x + apart;
    if (std::fabs(target - memberX(member)) > member.getWidth() / 2.0) {
        return false;
    }
    pvector moved = member.getAxis();
    moved.setEnds(Location2(target, moved.getStart().y), Location2(target, moved.getEndPoint(ENDV).y));
    info.unindexVertical(&member);
    member.setAxis(moved);
    info.indexVertical(&member);
    return true;
}

// The cut angle of a member end on an edge: from the direction into the
// member at that end to the edge's normal toward the member.
int16_t endCutOn(const FramingEdge& edge, double intoX, double intoY)
{
    const double nx = edge.dy();
    const double ny = -edge.dx();
    // Most ends meet their edge square: no turn between the directions is
    // a cut of 0, as the angle's minutes give it.
    if (intoX * ny - intoY * nx == 0.0 && intoX * nx + intoY * ny > 0.0) {
        return 0;
    }
    return minutesOf(signedAngle(intoX, intoY, nx, ny));
}

} // namespace

void FramingZoneIndex::clear()
{
    zone = nullptr;
    edges.clear();
    places.clear();
    rising.clear();
    falling.clear();
    // A panel with holes for many openings has thousands of buckets: they
    // are kept, emptied, rather than freed and allocated again.
    for (std::vector<uint32_t>& bucket : buckets) {
        bucket.clear();
        spareBuckets.push_back(std::move(bucket));
    }
    buckets.clear();
    moved.clear();
}

void FramingZoneIndex::build(const FramingPanel& panel)
{
    clear();
    zone = &panel;
    double lo = std::numeric_limits<double>::max();
    double hi = -lo;
    for (uint32_t l = 0; l < panel.loops.size(); ++l) {
        const FramingLoop& loop = panel.loops[l];
        for (uint32_t k = 0; k < loop.size(); ++k) {
            const FramingEdge& edge = loop[k];
            edges.push_back(&edge);
            places.emplace_back(l, k);
            lo = std::min({lo, edge.a.x, edge.b.x});
            hi = std::max({hi, edge.a.x, edge.b.x});
            const double up = edge.dy();
            if (up > 0.95) {
                rising.push_back(static_cast<uint32_t>(edges.size() - 1));
            } else if (up < -0.95) {
                falling.push_back(static_cast<uint32_t>(edges.size() - 1));
            }
        }
    }
    auto byStart = [this](uint32_t p, uint32_t q) { return edges[p]->a.x < edges[q]->a.x || (edges[p]->a.x == edges[q]->a.x && p < q); };
    std::sort(rising.begin(), rising.end(), byStart);
    std::sort(falling.begin(), falling.end(), byStart);
    size_t count = std::clamp<size_t>(edges.size(), 1, 4096);
    if (!std::isfinite(lo) || !std::isfinite(hi) || !(hi > lo)) {
        count = 1;
    }
    minX = std::isfinite(lo) ? lo : 0.0;
    bucketWidth = count > 1 ? (hi - lo) / static_cast<double>(count) : 1.0;
    buckets.reserve(count);
    while (buckets.size() < count) {
        if (spareBuckets.empty()) {
            buckets.emplace_back();
        } else {
            buckets.push_back(std::move(spareBuckets.back()));
            spareBuckets.pop_back();
        }
    }
    auto bucketOf = [this, count](double x) {
        const double at = std::floor((x - minX) / bucketWidth);
        return at <= 0.0 ? size_t{0} : at >= static_cast<double>(count - 1) ? count - 1 : static_cast<size_t>(at);
    };
    for (uint32_t i = 0; i < edges.size(); ++i) {
        const FramingEdge& edge = *edges[i];
        const double a = std::min(edge.a.x, edge.b.x);
        const double b = std::max(edge.a.x, edge.b.x);
        if (!std::isfinite(a) || !std::isfinite(b)) {
            moved.push_back(i);
            continue;
        }
        // An edge without extent along x is never crossed.
        if (b - a < 1e-9) {
            continue;
        }
        for (size_t k = bucketOf(a), last = bucketOf(b); k <= last; ++k) {
            buckets[k].push_back(i);
        }
    }
}

void FramingZoneIndex::markMoved(const FramingEdge* edge)
{
    for (uint32_t i = 0; i < edges.size(); ++i) {
        if (edges[i] == edge) {
            if (std::find(moved.begin(), moved.end(), i) == moved.end()) {
                moved.push_back(i);
                std::sort(moved.begin(), moved.end());
            }
            return;
        }
    }
}

void FramingZoneIndex::markRestored(const FramingEdge* edge)
{
    std::erase_if(moved, [this, edge](uint32_t i) { return edges[i] == edge && std::isfinite(edge->a.x) && std::isfinite(edge->b.x); });
}

void FramingZoneIndex::edgesAcross(double x0, double x1, std::vector<uint32_t>& out) const
{
    out.clear();
    const size_t count = buckets.size();
    if (count == 0) {
        return;
    }
    auto bucketOf = [this, count](double x) {
        const double at = std::floor((x - minX) / bucketWidth);
        return at <= 0.0 ? size_t{0} : at >= static_cast<double>(count - 1) ? count - 1 : static_cast<size_t>(at);
    };
    for (size_t k = bucketOf(std::min(x0, x1)), last = bucketOf(std::max(x0, x1)); k <= last; ++k) {
        out.insert(out.end(), buckets[k].begin(), buckets[k].end());
    }
    out.insert(out.end(), moved.begin(), moved.end());
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
}

void FramingZoneIndex::edgesNear(double x, std::vector<const FramingEdge*>& out) const
{
    out.clear();
    const size_t count = buckets.size();
    if (count == 0) {
        return;
    }
    const double at = std::floor((x - minX) / bucketWidth);
    const size_t k = at <= 0.0 ? 0 : at >= static_cast<double>(count - 1) ? count - 1 : static_cast<size_t>(at);
    const std::vector<uint32_t>& listed = buckets[k];
    // The bucket's edges and the moved ones, merged in loop order.
    size_t i = 0;
    size_t j = 0;
    while (i < listed.size() || j < moved.size()) {
        uint32_t next = 0;
        if (j == moved.size() || (i < listed.size() && listed[i] < moved[j])) {
            next = listed[i++];
        } else if (i < listed.size() && listed[i] == moved[j]) {
            next = listed[i++];
            ++j;
        } else {
            next = moved[j++];
        }
        out.push_back(edges[next]);
    }
}

frameBox* placeVerticalMember(const FramingPanel& zone, WallFramingInfo& info, const wallFrameSpec& spec, double x,
                              double yLow, double yHigh, double width, picture& where, FramingRoleFlags flags,
                              double rotation, int32_t depth, int mode, bool clip)
{
    // The crossings and the members in the way, in the context's lists kept
    // between calls; nothing called below lays a member through here again.
    std::vector<Crossing>& crossings = info.studCrossings;
    crossingsAt(zone, x, info.zoneEdges, crossings, info.edgesNearStud);
    if (crossings.size() < 2) {
        return nullptr;
    }
    frameBox* leftEnd = nullptr;
    frameBox* rightEnd = nullptr;
    if (mode == kJunctionMember) {
        for (frameBox* member : framingMembersOf(where)) {
            if (!member->hasWallRole(static_cast<size_t>(FramingRole::endStud)) ||
                std::fabs(member->getAxis().getDirection(STARTV).dx) > 0.001) {
                continue;
            }
            if (leftEnd == nullptr || memberX(*member) < memberX(*leftEnd)) {
                leftEnd = member;
            }
            if (rightEnd == nullptr || memberX(*member) > memberX(*rightEnd)) {
                rightEnd = member;
            }
        }
    }
    std::vector<frameBox*>& collected = info.studsInTheWay;
    collectOverlappingStuds(x, width, info, flags, collected);
    const double T = framingTolerance();
    const bool useWallTypeMaterial = spec.hasOption(wallFrameSpec::kWallTypeMaterial);
    frameBox* made = nullptr;
    for (size_t i = 0; i + 1 < crossings.size(); i += 2) {
        double y0 = crossings[i].y;
        double y1 = crossings[i + 1].y;
        if (y0 > yHigh || y1 < yLow) {
            continue;
        }
        if (clip) {
            y0 = std::max(y0, yLow);
            y1 = std::min(y1, yHigh);
        }
        pvector axis(Location2(x, y0), Location2(x, y1));
        FramingRoleFlags memberFlags = flags;
        double memberWidth = width;
        double memberDepth = depth / double(framingDivisions());
        bool conflict = false;
        bool paired = false;
        frameBox* conflicting = nullptr;
        int conflicts = 0;
        for (auto it = collected.begin(); it != collected.end();) {
            frameBox* m = *it;
            const double mLow = std::min(m->getAxis().getStart().y, m->getAxis().getEndPoint(ENDV).y);
            const double mHigh = std::max(m->getAxis().getStart().y, m->getAxis().getEndPoint(ENDV).y);
            if (std::min(mHigh, y1) - std::max(mLow, y0) <= T) {
                ++it;
                continue;
            }
            if (mode == kOpeningMember) {
                if (m->hasWallRole(static_cast<size_t>(FramingRole::endStud))) {
                    const double lateral = (width + m->getWidth()) / 2.0 - std::fabs(memberX(*m) - x);
                    if (width <= 20.0 * lateral) {
                        conflict = true;
                        mode = kPlainMember;
                    }
                    ++it;
                    continue;
                }
                if (collected.size() == 1 && pairFaceMembers(axis, *m, memberFlags, memberWidth, memberDepth, info)) {
                    paired = true;
                    ++it;
                    continue;
                }
                deleteFramingMember(m, where, info);
                it = collected.erase(it);
                continue;
            }
            if (mode == kJunctionMember && (m == leftEnd || m == rightEnd)) {
                ++it;
                continue;
            }
            conflict = true;
            conflicting = m;
            ++conflicts;
            ++it;
        }
        if (conflict && !paired) {
            if (mode == kJunctionMember && conflicts == 1 &&
                shiftBesideNewMember(x, width, leftEnd, rightEnd, *conflicting, info)) {
                conflict = false;
            } else if (axis.getLength() > T && collected.size() == 1 &&
                pairFaceMembers(axis, *collected.front(), memberFlags, memberWidth, memberDepth, info)) {
                conflict = false;
            } else if (mode != kOpeningMember) {
                continue;
            }
        }
        if (axis.getLength() <= T) {
            continue;
        }
        if (crossings.size() >= 3) {
            memberFlags.set(FramingRole::cripple);
        }
        made = makeWallFramingMember(axis, memberWidth, where, memberFlags, useWallTypeMaterial, info);
        made->setDepth(memberDepth);
        made->setRotation(rotation);
        const FramingEdge* lowEdge = crossings[i].edge;
        const FramingEdge* highEdge = crossings[i + 1].edge;
        if (!clip || y0 == crossings[i].y) {
            made->setEndCutAngle(0, endCutOn(*lowEdge, 0.0, 1.0));
        }
        if (!clip || y1 == crossings[i + 1].y) {
            made->setEndCutAngle(1, endCutOn(*highEdge, 0.0, -1.0));
        }
    }
    return made;
}

namespace {

// Lays the plates of every plate edge of the panel's outline and moves the
// work copy's edges in by them.
void layPlates(const FramingPanel& panel, FramingPanel& zone, picture& where, const wallFrameSpec& spec,
               WallFramingInfo& info, const FramingRoleFlags& base)
{
    const double tt = framingFromDivisions(spec.topPlateThickness);
    const double tb = framingFromDivisions(spec.bottomPlateThickness);
    const bool useWallTypeMaterial = spec.hasOption(wallFrameSpec::kWallTypeMaterial);
    bool noBottomPlates = false;
    if (info.hostWall != nullptr && info.hostWall->isAtticWall()) {
        const Wall* below = info.hostWall->findWallAboveOrBelowAtMiddle(2, 0.0);
        noBottomPlates = below != nullptr && !below->isRailing() && !below->isInvisible();
    }
    const FramingLoop& own = panel.loops.front();
    FramingLoop& work = zone.loops.front();
    const size_t n = own.size();
    std::vector<int> counts(n, 0);
    std::vector<double> thickness(n, 0.0);
    for (size_t i = 0; i < n; ++i) {
        const FramingEdge& e = own[i];
        if (!isPlateEdge(e) ||
            (e.has(FramingEdge::kRoughCut) && !e.has(FramingEdge::kPlatformCutPlain) && !e.has(FramingEdge::kSill))) {
            continue;
        }
        int c = 0;
        double t = 0.0;
        if (e.dx() > 0.0) {
            c = spec.topPlateCount;
            t = tt;
            if (e.has(FramingEdge::kSill)) {
                c = e.has(FramingEdge::kPlatformCutOption) ? 1 : 0;
            }
        } else {
            c = noBottomPlates ? 0 : spec.bottomPlateCount;
            t = tb;
        }
        if (c <= 0) {
            continue;
        }
        counts[i] = c;
        thickness[i] = t;
        const double nx = e.dy() * c * t;
        const double ny = -e.dx() * c * t;
        work[i].a = Location2(work[i].a.x + nx, work[i].a.y + ny);
        work[i].b = Location2(work[i].b.x + nx, work[i].b.y + ny);
    }
    reconnectLoop(work);
    for (size_t i = 0; i < n; ++i) {
        const int c = counts[i];
        if (c <= 0) {
            continue;
        }
        const FramingEdge& e = own[i];
        const double t = thickness[i];
        const double nx = e.dy();
        const double ny = -e.dx();
        // The cut lines at the plate's two ends: mitred from the panel's
        // corner to the work copy's, or plumb.
        Location2 cut0a = e.a;
        Location2 cut0b = work[i].a;
        Location2 cut1a = e.b;
        Location2 cut1b = work[i].b;
        if (spec.plateEndsVertical || (std::fabs(cut0a.x - cut0b.x) < 1e-9 && std::fabs(cut0a.y - cut0b.y) < 1e-9)) {
            cut0b = Location2(e.a.x, e.a.y + 1.0);
        }
        if (spec.plateEndsVertical || (std::fabs(cut1a.x - cut1b.x) < 1e-9 && std::fabs(cut1a.y - cut1b.y) < 1e-9)) {
            cut1b = Location2(e.b.x, e.b.y + 1.0);
        }
        const FramingEdge& before = own[(i + n - 1) % n];
        const FramingEdge& after = own[(i + 1) % n];
        const double s = ny > 0.0 ? -1.0 : 1.0;
        for (int k = 0; k < c; ++k) {
            const double off = (k + 0.5) * t;
            const Location2 p0(e.a.x + nx * off, e.a.y + ny * off);
            const Location2 p1(e.b.x + nx * off, e.b.y + ny * off);
            Location2 start;
            Location2 end;
            if (!crossFramingLines(p0, p1, cut0a, cut0b, start) || !crossFramingLines(p0, p1, cut1a, cut1b, end)) {
                continue;
            }
            if (before.has(FramingEdge::kBaySideWall)) {
                start = Location2(start.x - e.dx() * std::fabs(before.endOffset), start.y - e.dy() * std::fabs(before.endOffset));
            }
            if (after.has(FramingEdge::kBaySideWall)) {
                end = Location2(end.x + e.dx() * std::fabs(after.endOffset), end.y + e.dy() * std::fabs(after.endOffset));
            }
            FramingRoleFlags flags = base;
            flags.set(FramingRole::plate);
            if (k == 0 && c >= 2) {
                flags.set(FramingRole::outerPlate);
            }
            frameBox* plate = makeWallFramingMember(pvector(start, end), t, where, flags, useWallTypeMaterial, info);
            const Vector2 d = plate->getAxis().getDirection(STARTV);
            for (int end01 = 0; end01 < 2; ++end01) {
                const Location2& ca = end01 == 0 ? cut0a : cut1a;
                const Location2& cb = end01 == 0 ? cut0b : cut1b;
                // The cut line's normal, turned to face the member.
                double cx = -(cb.y - ca.y);
                double cy = cb.x - ca.x;
                const double intoX = end01 == 0 ? d.dx : -d.dx;
                const double intoY = end01 == 0 ? d.dy : -d.dy;
                if (cx * intoX + cy * intoY < 0.0) {
                    cx = -cx;
                    cy = -cy;
                }
                plate->setEndCutAngle(int16_t(end01), minutesOf(signedAngle(intoX, intoY, cx, cy)));
                const double o = end01 == 0 ? before.endOffset : after.endOffset;
                if (o != 0.0) {
                    plate->setWallEndShift(int16_t(end01),
                                           static_cast<int16_t>(std::lround(o * framingDivisions() * info.direction * s)));
                }
            }
        }
    }
}

} // namespace

namespace {

// What became of a plate cut back to what lies beyond a stretch of a
// parallel line.
enum class PlateCut { untouched, cut, tooShort };

// Cuts the plate back to the part of its axis outside the stretch [from, to]
// of the line through o with unit direction d, the longer piece when both
// ends stick out; a plate that would keep less than a tolerance is left for
// the caller to delete.
PlateCut cutPlateBackOutside(frameBox& plate, const Location2& o, const Vector2& d, double from, double to, double T)
{
    const pvector later = plate.getAxis();
    const Location2 p0 = later.getStart();
    const Location2 p1 = later.getEndPoint(ENDV);
    // The plate's ends along the line; what lies beyond the stretch stays.
    const double t0 = (p0.x - o.x) * d.dx + (p0.y - o.y) * d.dy;
    const double t1 = (p1.x - o.x) * d.dx + (p1.y - o.y) * d.dy;
    const double lo = std::min(t0, t1);
    const double hi = std::max(t0, t1);
    if (hi <= from || lo >= to) {
        return PlateCut::untouched;
    }
    const double before = std::max(0.0, std::min(hi, from) - lo);
    const double after = std::max(0.0, hi - std::max(lo, to));
    if (std::max(before, after) < T) {
        return PlateCut::tooShort;
    }
    // The piece kept, in the plate's own direction.
    const double keepFrom = before >= after ? lo : to;
    const double keepTo = before >= after ? from : hi;
    const bool forward = t1 >= t0;
    auto pointAt = [&](double t) {
        const double ahead = t - t0;
        const double length = std::hypot(p1.x - p0.x, p1.y - p0.y);
        const double f = length > 0.0 ? (forward ? ahead : -ahead) / length : 0.0;
        return Location2(p0.x + (p1.x - p0.x) * f, p0.y + (p1.y - p0.y) * f);
    };
    plate.setAxis(forward ? pvector(pointAt(keepFrom), pointAt(keepTo)) : pvector(pointAt(keepTo), pointAt(keepFrom)));
    return PlateCut::cut;
}

// The plates not yet finished, in the picture's order, in the context's
// kept list (which the members are gathered in first and then thinned).
std::vector<frameBox*>& unfinishedPlatesOf(picture& where, WallFramingInfo& info)
{
    std::vector<frameBox*>& plates = info.panelPlates;
    framingMembersOf(where, plates);
    std::erase_if(plates, [](const frameBox* member) {
        return member->isFinished() || !framingRolesOf(*member).has(FramingRole::plate);
    });
    return plates;
}

// The two trims over the plates given (the picture's unfinished ones, in
// its order); the first takes those it deletes out of the list, which then
// holds what a new look at the picture would find.
void trimPlatesAtPanelEdgesAmong(const FramingPanel& panel, std::vector<frameBox*>& plates, picture& where,
                                 WallFramingInfo& info);
void trimOverlappingPlatesAmong(const std::vector<frameBox*>& plates, picture& where, WallFramingInfo& info);

} // namespace

void trimPlatesAtPanelEdges(const FramingPanel& panel, picture& where, WallFramingInfo& info)
{
    trimPlatesAtPanelEdgesAmong(panel, unfinishedPlatesOf(where, info), where, info);
}

void trimOverlappingPlates(picture& where, WallFramingInfo& info)
{
    trimOverlappingPlatesAmong(unfinishedPlatesOf(where, info), where, info);
}

namespace {

void trimPlatesAtPanelEdgesAmong(const FramingPanel& panel, std::vector<frameBox*>& plates, picture& where,
                                 WallFramingInfo& info)
{
    const double T = framingTolerance();
    std::vector<frameBox*> gone;
    for (frameBox* plate : plates) {
        const double w = plate->getWidth();
        bool deleted = false;
        for (const FramingLoop& loop : panel.loops) {
            for (const FramingEdge& edge : loop) {
                if (deleted) {
                    break;
                }
                if (!isPlateEdge(edge) || (edge.has(FramingEdge::kRoughCut) && !edge.has(FramingEdge::kPlatformCutPlain))) {
                    continue;
                }
                const Vector2 d = plate->getAxis().getDirection(STARTV);
                const Vector2 e(edge.dx(), edge.dy());
                if (std::fabs(d.dx * e.dy - d.dy * e.dx) > 0.0001) {
                    continue;
                }
                // The plate's axis measured from the edge's line into the
                // panel: a plate near the line with more than a tolerance of
                // its width beyond it runs out of the panel there.
                const Location2 p = plate->getAxis().getStart();
                const double into = (p.x - edge.a.x) * e.dy - (p.y - edge.a.y) * e.dx;
                if (std::fabs(into) >= 2.0 * w || into >= w / 2.0 - T) {
                    continue;
                }
                if (cutPlateBackOutside(*plate, edge.a, e, 0.0, edge.length(), T) == PlateCut::tooShort) {
                    deleted = true;
                }
            }
        }
        if (deleted) {
            gone.push_back(plate);
        }
    }
    for (frameBox* plate : gone) {
        deleteFramingMember(plate, where, info);
    }
    if (!gone.empty()) {
        std::erase_if(plates, [&gone](const frameBox* plate) {
            return std::find(gone.begin(), gone.end(), plate) != gone.end();
        });
    }
}

void trimOverlappingPlatesAmong(const std::vector<frameBox*>& plates, picture& where, WallFramingInfo& info)
{
    const double T = framingTolerance();
    std::vector<bool> gone(plates.size(), false);
    for (size_t j = 1; j < plates.size(); ++j) {
        for (size_t i = 0; i < j && !gone[j]; ++i) {
            if (gone[i]) {
                continue;
            }
            const pvector& earlier = plates[i]->getAxis();
            const Vector2 d = earlier.getDirection(STARTV);
            const Vector2 e = plates[j]->getAxis().getDirection(STARTV);
            if (std::fabs(d.dx * e.dy - d.dy * e.dx) > 0.0001) {
                continue;
            }
            const Location2 o = earlier.getStart();
            const Location2 p0 = plates[j]->getAxis().getStart();
            const double apart = std::fabs((p0.x - o.x) * d.dy - (p0.y - o.y) * d.dx);
            if (apart >= 0.9 * plates[i]->getWidth()) {
                continue;
            }
            if (cutPlateBackOutside(*plates[j], o, d, 0.0, earlier.getLength(), T) == PlateCut::tooShort) {
                gone[j] = true;
            }
        }
    }
    for (size_t j = 0; j < plates.size(); ++j) {
        if (gone[j]) {
            deleteFramingMember(plates[j], where, info);
        }
    }
}

// The three steps after a panel's openings, each over the members of the
// picture; they move and turn members but neither add nor delete any, so
// the panel walks the picture for its members once for all three.
void snapStudsToRaisedHeadersAmong(const std::vector<frameBox*>& members)
{
    const double T = framingTolerance();
    for (frameBox* header : members) {
        if (!header->getKind(frameBox::Kind::isHeader) || !header->isRaisedHeader()) {
            continue;
        }
        const Location2 h0 = header->getAxis().getStart();
        const Location2 h1 = header->getAxis().getEndPoint(ENDV);
        if (std::fabs(header->getAxis().getDirection(STARTV).dy) > 0.1) {
            continue;
        }
        header->setRaisedHeader(false);
        // The header's upper face, and how far below it a member's foot
        // may lie to be taken up to it.
        const double hy = h0.y + header->getWidth() / 2.0;
        const double reach = 16.0 * T - header->getWidth();
        const double left = std::min(h0.x, h1.x);
        const double right = std::max(h0.x, h1.x);
        for (frameBox* member : members) {
            if (member == header || std::fabs(member->getAxis().getDirection(STARTV).dx) > 0.1) {
                continue;
            }
            Location2 a = member->getAxis().getStart();
            Location2 b = member->getAxis().getEndPoint(ENDV);
            Location2& foot = b.y < a.y ? b : a;
            // Only members standing over the header: a foot beside it rests
            // on something else.
            if (foot.y > hy || hy - foot.y >= reach || foot.x < left || foot.x > right) {
                continue;
            }
            foot.y = hy;
            member->setAxis(pvector(a, b));
        }
    }
}

// Says whether it turned any (their widths change).
bool rotateSteelFaceMembersAmong(const std::vector<frameBox*>& members)
{
    constexpr double kHalfTurn = 3.14159265358979323846;
    bool turned = false;
    for (frameBox* member : members) {
        const int16_t type = member->getMemberType();
        if (!member->isWallFraming() || (type != frameBox::kCChannel && type != frameBox::kUChannel)) {
            continue;
        }
        const FramingRoleFlags roles = framingRolesOf(*member);
        const bool first = roles.has(FramingRole::onFirstFace);
        if (!first && !roles.has(FramingRole::onSecondFace)) {
            continue;
        }
        const double width = member->getWidth();
        const double depth = member->getDepth();
        member->setWidth(depth);
        member->setDepth(width);
        const double offset = width / 2.0 - depth / 2.0 - 0.054;
        member->setFaceOffset(first ? -offset : offset);
        member->setRotation(member->getRotation() + (first ? -kHalfTurn / 2.0 : kHalfTurn / 2.0));
        member->setWallRole(static_cast<size_t>(FramingRole::onFirstFace), false);
        member->setWallRole(static_cast<size_t>(FramingRole::onSecondFace), false);
        member->setTurnedSteel(true);
        turned = true;
    }
    return turned;
}

void turnLastChannelStudAmong(const std::vector<frameBox*>& members)
{
    constexpr double kHalfTurn = 3.14159265358979323846;
    // Upright: the direction's x no more than the float epsilon.
    const double upright = std::ldexp(1.0, -23);
    frameBox* last = nullptr;
    for (frameBox* member : members) {
        if (member->getMemberType() != frameBox::kCChannel || member->getRotation() != 0.0 ||
            std::fabs(member->getAxis().getDirection(STARTV).dx) > upright) {
            continue;
        }
        if (last == nullptr || member->getAxis().getStart().x >= last->getAxis().getStart().x) {
            last = member;
        }
    }
    if (last != nullptr) {
        last->setRotation(kHalfTurn);
    }
}

} // namespace

void snapStudsToRaisedHeaders(picture& where)
{
    snapStudsToRaisedHeadersAmong(framingMembersOf(where));
}

void rotateSteelFaceMembers(picture& where)
{
    rotateSteelFaceMembersAmong(framingMembersOf(where));
}

void turnLastChannelStud(picture& where)
{
    turnLastChannelStudAmong(framingMembersOf(where));
}

bool frameFramingPanel(FramingPanel& panel, picture& where, const wallFrameSpec& spec, WallFramingInfo& info,
                       bool isLastPanel)
{
    if (panel.loops.empty() || panel.loops.front().size() < 3) {
        return false;
    }
    if (info.fwall == nullptr) {
        framingReports().emplace_back("fwall != NULL");
        getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "fwall != NULL");
        return false;
    }
    FramingRoleFlags base;
    base.set(FramingRole::mirrored, info.direction < 0.0);
    base.set(FramingRole::curved, info.fwall->isCurved());
    if (info.hostWall == nullptr) {
        return false;
    }
    const double T = framingTolerance();
    const double tt = framingFromDivisions(spec.topPlateThickness);
    const double shortest = std::max<int>(spec.topPlateCount, 1) * tt - 0.1;
    for (FramingLoop& loop : panel.loops) {
        removeRedundantFramingEdges(loop, T);
        // Edges too short to carry a plate go; their neighbours meet.
        for (size_t i = 0; i < loop.size() && loop.size() > 3;) {
            if (loop[i].length() < shortest) {
                loop.erase(loop.begin() + static_cast<std::ptrdiff_t>(i));
                reconnectLoop(loop);
                i = 0;
            } else {
                ++i;
            }
        }
        if (loop.size() < 3) {
            return false;
        }
    }
    // The work copy, in the context's kept panel so that its lists keep
    // their room from one panel to the next.
    FramingPanel& zone = info.panelZone;
    zone = panel;
    layPlates(panel, zone, where, spec, info, base);
    // Both trims over one gathering of the plates.
    std::vector<frameBox*>& plates = unfinishedPlatesOf(where, info);
    trimPlatesAtPanelEdgesAmong(panel, plates, where, info);
    trimOverlappingPlatesAmong(plates, where, info);
    // The studs of the panel look up the edges they cross in an index of the
    // work copy, forgotten with it; a panel of a few edges is walked.
    size_t zoneEdgeCount = 0;
    for (const FramingLoop& loop : zone.loops) {
        zoneEdgeCount += loop.size();
    }
    if (zoneEdgeCount > kIndexedZoneEdges) {
        info.zoneEdges.build(zone);
    }
    struct ForgetZoneEdges {
        FramingZoneIndex& index;
        ~ForgetZoneEdges() { index.clear(); }
    } forgetZoneEdges{info.zoneEdges};
    base.set(FramingRole::curved, false);

    const double w = framingFromDivisions(spec.studThickness);
    const double hw = w / 2.0;
    double minX = std::numeric_limits<double>::max();
    double maxX = -minX;
    for (const FramingEdge& edge : zone.loops.front()) {
        minX = std::min(minX, edge.a.x);
        maxX = std::max(maxX, edge.a.x);
    }
    double A = framingFromDivisions(spec.studSpacing);
    if (!(A > 0.0)) {
        framingReports().emplace_back("incr > 0");
        getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "incr > 0");
        A = 1.0;
    }
    const double x0 = info.detailX(info.layoutOrigin);
    double s0 = x0 - A * std::trunc((x0 - minX) / A);
    if (s0 < minX + hw) {
        s0 += A;
    }

    // End studs at the ends of the outline's sloped and level edges.
    double lowerLimit = -std::numeric_limits<double>::max();
    double upperLimit = std::numeric_limits<double>::max();
    const FramingLoop& ends = spec.plateEndsVertical ? panel.loops.front() : zone.loops.front();
    const double halfCore = info.hostWall->getMainLayerThickness(1) / 2.0;
    const size_t n = ends.size();
    for (size_t i = 0; i < n; ++i) {
        const FramingEdge& edge = ends[i];
        if (isVerticalEdge(edge)) {
            continue;
        }
        for (int end = 0; end < 2; ++end) {
            const FramingEdge& neighbour = end == 0 ? ends[(i + n - 1) % n] : ends[(i + 1) % n];
            double M = hw;
            double L = 3.0 * hw;
            double a = 0.0;
            if (!neighbour.has(FramingEdge::kBaySideWall)) {
                a = std::atan2(-neighbour.endOffset, halfCore);
                const double c = std::cos(std::fabs(a));
                M = c > 0.2 ? hw / c : hw;
                L = hw + std::sin(std::fabs(a)) * halfCore + c * hw + M;
            }
            const Location2 at = end == 0 ? edge.a : edge.b;
            double x = 0.0;
            if (end == 0) {
                x = at.x + M;
                if (std::fabs(at.x - minX) < T) {
                    lowerLimit = minX + L;
                }
            } else {
                x = at.x - M;
                if (std::fabs(at.x - maxX) < T) {
                    upperLimit = maxX - L;
                }
            }
            placeVerticalMember(zone, info, spec, x, at.y - framingModule(), at.y, w, where,
                                base.with(FramingRole::endStud), a, 0, kPlainMember, false);
        }
    }
    // Regular studs on the grid; those inside an end zone land on its limit,
    // where the end stud turns them away.
    for (double s = s0; s <= maxX - hw + 1e-9; s += A) {
        const double x = std::min(std::max(s, lowerLimit), upperLimit);
        placeVerticalMember(zone, info, spec, x, -std::numeric_limits<double>::max(), std::numeric_limits<double>::max(),
                            w, where, base, 0.0, 0, kPlainMember, false);
    }
    if (info.junctions != nullptr) {
        frameWallJunctions(*info.junctions, zone, spec, w, where, info);
    }
    // The openings this panel borders (or all that are left, from the last
    // panel): the marks its edges carry, gathered once.
    std::vector<int32_t>& bordered = info.borderedOpenings;
    bordered.clear();
    for (const FramingLoop& loop : panel.loops) {
        for (const FramingEdge& edge : loop) {
            bordered.push_back(edge.openingMark);
        }
    }
    std::sort(bordered.begin(), bordered.end());
    for (OpeningFramingRecord& record : info.openings) {
        const uint16_t both = OpeningOutlineRecord::kLeftFramed | OpeningOutlineRecord::kRightFramed;
        if ((record.flags() & both) == both) {
            continue;
        }
        const bool borders = isLastPanel || std::binary_search(bordered.begin(), bordered.end(), record.index + 1);
        if (borders) {
            record.flags() |= frameOpening(where, record, zone, spec, info);
        }
    }
    std::vector<frameBox*>& members = info.panelMembers;
    framingMembersOf(where, members);
    snapStudsToRaisedHeadersAmong(members);
    if (rotateSteelFaceMembersAmong(members)) {
        // Turned header plies are as wide as they were deep.
        info.headerSillSpans.markStale();
    }
    turnLastChannelStudAmong(members);
    for (FramingLoop& loop : panel.loops) {
        for (FramingEdge& edge : loop) {
            edge.openingMark = 0;
        }
    }
    return true;
}
