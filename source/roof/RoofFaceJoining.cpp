// Faces of the roof build that lie in one plane and meet along an edge
// become one roof plane.
#include "roof/RoofFaceJoining.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <optional>
#include <vector>

#include "foundation/Location3.h"
#include "foundation/Units.h"
#include "roof/roofEdge.h"
#include "roof/roofSurf.h"

namespace {

// Unit normals closer than this (1 - cosine) and plane offsets closer than
// this (units) are one plane.
constexpr double kOnePlaneNormal = 1e-9;
constexpr double kOnePlaneOffset = 0.01;
// Corners of two faces closer than this (units) are one corner.
constexpr double kJoinCorner = 0.01;
// Edges whose directions differ by less than this (sine) run in line.
constexpr double kJoinRunsOn = 1e-9;
// The materials a face carries.
constexpr int32_t kJoinMaterials = 5;

bool joinSameCorner(const Location3& a, const Location3& b)
{
    return a.distanceTo(b) < kJoinCorner * gRoundUnitsPerInch;
}

// An edge of no length (a break the build left) joins nothing.
bool joinHasLength(const roofEdge& edge)
{
    return !joinSameCorner(edge.mSegment.getStart(), edge.mSegment.getEndPoint(ENDV));
}

// Whether the edge runs back along the other: each one's start is the
// other's end.
bool joinReversed(const roofEdge& one, const roofEdge& other)
{
    return joinSameCorner(one.mSegment.getStart(), other.mSegment.getEndPoint(ENDV)) &&
           joinSameCorner(one.mSegment.getEndPoint(ENDV), other.mSegment.getStart());
}

// Whether the faces may become one plane besides lying in one: everything
// the plane takes from its face but the outline is the same.
bool joinAlike(const roofSurf& one, const roofSurf& other)
{
    if (one.isVertical() || other.isVertical() || one.getFloor() != other.getFloor() ||
        one.getSurfFlags() != other.getSurfFlags() || one.getStyle() != other.getStyle() ||
        one.getSkylightFrameHeight() != other.getSkylightFrameHeight() ||
        one.getSkylightFrameWidth() != other.getSkylightFrameWidth()) {
        return false;
    }
    for (int32_t i = 0; i < kJoinMaterials; ++i) {
        if (one.getMaterial(i) != other.getMaterial(i)) {
            return false;
        }
    }
    return true;
}

// Whether the plan boxes of the faces' outlines meet (within the corner
// tolerance): faces apart share no edge.
bool joinBoxesMeet(const roofSurf& one, const roofSurf& other)
{
    const auto box = [](const roofSurf& face) {
        std::array<double, 4> b{1e300, 1e300, -1e300, -1e300};
        for (int32_t i = 0; i < face.getNumEdges(); ++i) {
            const Location3& p = face.edgeSegment(i).getStart();
            b = {std::min(b[0], p.x), std::min(b[1], p.y), std::max(b[2], p.x), std::max(b[3], p.y)};
        }
        return b;
    };
    const std::array<double, 4> a = box(one);
    const std::array<double, 4> b = box(other);
    const double reach = kJoinCorner * gRoundUnitsPerInch;
    return a[0] <= b[2] + reach && b[0] <= a[2] + reach && a[1] <= b[3] + reach && b[1] <= a[3] + reach;
}

// An edge of a joined outline and the face it came from.
struct JoinEdge {
    roofEdge record;
    bool fromOther = false;
    int32_t index = 0;
};

// The edge runs on in line with the one before it.
bool joinInLine(const roofEdge& before, const roofEdge& after)
{
    const Location3& u = before.mSegment.getOffset();
    const Location3& v = after.mSegment.getOffset();
    const double lengths = u.magnitude() * v.magnitude();
    return lengths > 0.0 && u.dot(v) > 0.0 && u.cross(v).magnitude() < kJoinRunsOn * lengths;
}

// One edge from an edge and the one running on in line after it: the values
// of the given record, the start of the first and the end of the second.
roofEdge joinRunOn(const roofEdge& values, const roofEdge& before, const roofEdge& after)
{
    roofEdge merged = values;
    const Location3 start = before.mSegment.getStart();
    const Location3 end = after.mSegment.getEndPoint(ENDV);
    merged.mSegment = segment3(start, end.difference(start));
    const Location3 savedStart = before.mSavedSegment.getStart();
    merged.mSavedSegment = segment3(savedStart, after.mSavedSegment.getEndPoint(ENDV).difference(savedStart));
    merged.mStartCut = before.mStartCut;
    merged.mEndCut = after.mEndCut;
    return merged;
}

// The outline of the two faces joined across the edges they share, or none
// when they share no edge or the join would not be one plain outline.
std::optional<std::vector<roofEdge>> joinedOutline(const roofSurf& one, const roofSurf& other)
{
    const int32_t n = one.getNumEdges();
    const int32_t m = other.getNumEdges();
    int32_t at = -1;
    int32_t across = -1;
    for (int32_t i = 0; i < n && at < 0; ++i) {
        for (int32_t j = 0; j < m && joinHasLength(*one.edge(i)); ++j) {
            if (joinReversed(*one.edge(i), *other.edge(j))) {
                at = i;
                across = j;
                break;
            }
        }
    }
    if (at < 0) {
        return std::nullopt;
    }
    // Round the first face from the shared edge's end back to its start,
    // then round the other from there back to the shared edge's end.
    std::vector<JoinEdge> ring;
    for (int32_t k = 1; k < n; ++k) {
        ring.push_back({*one.edge((at + k) % n), false, (at + k) % n});
    }
    for (int32_t k = 1; k < m; ++k) {
        ring.push_back({*other.edge((across + k) % m), true, (across + k) % m});
    }
    // Where the faces share more edges in a row, the ring runs out and
    // back along them: those pairs go.
    for (bool folded = true; folded && ring.size() >= 2;) {
        folded = false;
        for (size_t k = 0; k < ring.size() && ring.size() >= 2; ++k) {
            const size_t next = (k + 1) % ring.size();
            if (joinReversed(ring[k].record, ring[next].record)) {
                const size_t first = std::min(k, next);
                const size_t second = std::max(k, next);
                ring.erase(ring.begin() + std::ptrdiff_t(second));
                ring.erase(ring.begin() + std::ptrdiff_t(first));
                folded = true;
                break;
            }
        }
    }
    if (ring.size() < 3) {
        return std::nullopt;
    }
    // An edge still running back along another, or a corner passed twice:
    // the faces meet along separate stretches or at a corner, and the join
    // would hold a hole or pinch.
    std::vector<const roofEdge*> withLength;
    for (const JoinEdge& edge : ring) {
        if (joinHasLength(edge.record)) {
            withLength.push_back(&edge.record);
        }
    }
    for (size_t k = 0; k < withLength.size(); ++k) {
        for (size_t l = k + 1; l < withLength.size(); ++l) {
            if (joinReversed(*withLength[k], *withLength[l]) ||
                joinSameCorner(withLength[k]->mSegment.getStart(), withLength[l]->mSegment.getStart())) {
                return std::nullopt;
            }
        }
    }
    // An edge of one face running on in line with the other's, of the same
    // kind, is one edge.
    for (size_t k = 0; k < ring.size() && ring.size() > 3;) {
        const size_t next = (k + 1) % ring.size();
        JoinEdge& before = ring[k];
        const JoinEdge& after = ring[next];
        if (before.fromOther == after.fromOther || before.record.mKind != after.record.mKind ||
            !joinInLine(before.record, after.record)) {
            ++k;
            continue;
        }
        // The first face's edge gives the values, the two their ends.
        JoinEdge merged = before.fromOther ? after : before;
        merged.record = joinRunOn(merged.record, before.record, after.record);
        before = merged;
        ring.erase(ring.begin() + std::ptrdiff_t(next));
        if (next < k) {
            --k;
        }
    }
    // The outline starts where the first face's did (its eave).
    const auto first = std::find_if(ring.begin(), ring.end(),
                                    [](const JoinEdge& edge) { return !edge.fromOther && edge.index == 0; });
    if (first != ring.end()) {
        std::rotate(ring.begin(), first, ring.end());
    }
    std::vector<roofEdge> joined;
    joined.reserve(ring.size());
    for (const JoinEdge& edge : ring) {
        joined.push_back(edge.record);
    }
    return joined;
}

} // namespace

bool roofFacesInOnePlane(const roofSurf& one, const roofSurf& other)
{
    const double magnitudes = one.normal().magnitude() * other.normal().magnitude();
    if (magnitudes <= 0.0) {
        return false;
    }
    const Location3 a = one.normal().normalized();
    const Location3 b = other.normal().normalized();
    return a.dot(b) >= 1.0 - kOnePlaneNormal &&
           std::fabs(one.getPlaneD() / one.normal().magnitude() - other.getPlaneD() / other.normal().magnitude()) <=
               kOnePlaneOffset;
}

int32_t joinFacesInOnePlane(const std::vector<roofSurf*>& faces)
{
    int32_t joins = 0;
    // A face that took another may now meet a third: round again until
    // nothing joins.
    for (bool joined = true; joined;) {
        joined = false;
        for (roofSurf* one : faces) {
            if (one == nullptr || one->getNumEdges() < 3) {
                continue;
            }
            for (roofSurf* other : faces) {
                if (other == one || other == nullptr || other->getNumEdges() < 3 || !joinAlike(*one, *other) ||
                    !roofFacesInOnePlane(*one, *other) || !joinBoxesMeet(*one, *other)) {
                    continue;
                }
                const std::optional<std::vector<roofEdge>> outline = joinedOutline(*one, *other);
                if (!outline) {
                    continue;
                }
                one->allocateEdges(int32_t(outline->size()));
                one->setNumEdges(int32_t(outline->size()));
                for (size_t k = 0; k < outline->size(); ++k) {
                    one->setEdge(int32_t(k), (*outline)[k]);
                }
                other->setNumEdges(0);
                ++joins;
                joined = true;
            }
        }
    }
    return joins;
}

int32_t joinInLineEdges(const std::vector<roofSurf*>& faces)
{
    int32_t joins = 0;
    for (roofSurf* face : faces) {
        if (face == nullptr || face->getNumEdges() <= 3) {
            continue;
        }
        std::vector<roofEdge> ring;
        for (int32_t i = 0; i < face->getNumEdges(); ++i) {
            ring.push_back(*face->edge(i));
        }
        const int32_t before = int32_t(ring.size());
        for (size_t k = 0; k < ring.size() && ring.size() > 3;) {
            const size_t next = (k + 1) % ring.size();
            const roofEdge& a = ring[k];
            const roofEdge& b = ring[next];
            // Edges joined to a neighbouring face are of one kind whichever
            // edge of it they name.
            const bool sameKind = a.mKind == b.mKind || (a.mKind >= 0 && b.mKind >= 0);
            if (!sameKind || !joinInLine(a, b)) {
                ++k;
                continue;
            }
            ring[k] = joinRunOn(a, a, b);
            ring.erase(ring.begin() + std::ptrdiff_t(next));
            if (next < k) {
                // The last edge took the first: the outline starts where the
                // first edge did.
                std::rotate(ring.begin(), ring.end() - 1, ring.end());
                --k;
            }
        }
        if (int32_t(ring.size()) == before) {
            continue;
        }
        face->allocateEdges(int32_t(ring.size()));
        face->setNumEdges(int32_t(ring.size()));
        for (size_t k = 0; k < ring.size(); ++k) {
            face->setEdge(int32_t(k), ring[k]);
        }
        joins += before - int32_t(ring.size());
    }
    return joins;
}
