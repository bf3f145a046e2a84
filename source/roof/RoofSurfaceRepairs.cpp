// Single-surface repairs of the roof build: moving an edge within the
// surface's plane, the overhang run of an eave, and the small outline
// clean-ups the repair passes use.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "foundation/Units.h"
#include "roof/Roof.h"
#include "roof/roofSurf.h"

namespace {

constexpr double kRepairDegrees = std::numbers::pi / 180.0;
// Pitches above this are walls for the merge test.
constexpr double kMergeWallPitch = 89.0;
// Edges shorter than this many units do not move.
constexpr double kShortestMovedEdge = 0.1;
// A neighbour shorter than this may not be crossed by a move.
constexpr double kTinyNeighbour = 0.01;
// Directions whose cosine is beyond this are parallel.
constexpr double kRepairParallelCosine = 0.99;
// Tiny neighbours go when shorter than this and not nearly parallel to the
// edge beyond them (cosine below 0.9).
constexpr double kRemovedNeighbour = 0.001;
constexpr double kRemovedNeighbourCosine = 0.9;

// Where the line through p along d meets the line through q along e, both
// in one sloped plane: solved in plan, the height taken along the first
// line. False when they run parallel in plan.
bool repairMeet(const Location3& p, const Location3& d, const Location3& q, const Location3& e, Location3& at)
{
    const double det = d.x * e.y - d.y * e.x;
    const double scale = std::hypot(d.x, d.y) * std::hypot(e.x, e.y);
    if (scale <= 0.0 || std::fabs(det) < 1e-9 * scale) {
        return false;
    }
    const double t = ((q.x - p.x) * e.y - (q.y - p.y) * e.x) / det;
    at = Location3(p.x + d.x * t, p.y + d.y * t, p.z + d.z * t);
    return true;
}

} // namespace

bool roofSurf::endsAtKeptBreak() const
{
    return (mSurfFlags & kBreakSurface) != 0;
}

bool roofSurf::isSameKindForMerge(const roofSurf& other) const
{
    if (mSurfFlags != other.mSurfFlags) {
        return false;
    }
    const bool steep = mPitchAngle > kMergeWallPitch;
    const bool otherSteep = other.mPitchAngle > kMergeWallPitch;
    const bool low = mPitchAngle < kMergeWallPitch;
    const bool otherLow = other.mPitchAngle < kMergeWallPitch;
    return (steep && otherSteep) || (low && otherLow);
}

double roofSurf::getOverhangRun(double gableRun, double eaveRun, double& rise) const
{
    const double pitch = mPitchAngle * kRepairDegrees;
    const double s = std::sin(pitch);
    const double c = std::cos(pitch);
    if ((mSurfFlags & kUpperPitchVertical) != 0) {
        rise = std::tan(pitch) * gableRun;
    } else if ((mSurfFlags & kSharedPitchRun) != 0) {
        const double d = mRunFine > 0 ? mRunFine * gFineIncrement : eaveRun;
        rise = std::tan(pitch) * (mBaselineShift + d);
    }
    if (s <= 0.0) {
        return 0.0;
    }
    double run = rise / s;
    if (run > 4.0 * eaveRun && run > 96.0 * gRoundUnitsPerInch && c > 0.0) {
        run = eaveRun / c;
        rise = run * s;
    }
    return run;
}

double roofSurf::heightAt(double x, double y) const
{
    const pvector& line = getPvector();
    const Vector2& d = line.getVector();
    const Location2& o = line.getStart();
    return ((o.y - y) * d.dx - (o.x - x) * d.dy) * std::tan(mPitchAngle * kRepairDegrees) + mBaseHeight;
}

double roofSurf::moveEdge(int32_t a, double x)
{
    const double u = gRoundUnitsPerInch;
    if (mNumEdges < 3 || a < 0 || a >= mNumEdges) {
        return 0.0;
    }
    roofEdge& edgeA = mEdges[size_t(a)];
    const Location3 along = edgeA.mSegment.getOffset();
    const double lengthA = along.magnitude();
    if (lengthA < kShortestMovedEdge * u) {
        return 0.0;
    }
    const int32_t before = (a + mNumEdges - 1) % mNumEdges;
    const int32_t after = (a + 1) % mNumEdges;
    roofEdge& prev = mEdges[size_t(before)];
    roofEdge& next = mEdges[size_t(after)];
    const Location3 unitA = along.normalized();
    const Location3 side = mNormal.cross(along).normalized();
    double distance = std::fabs(x);
    const Location3 direction = x < 0.0 ? side.negated() : side;

    // A neighbour the move would shorten past its length, when it is tiny,
    // cannot be crossed; a saved segment stands for a neighbour that an
    // earlier move shrank.
    const auto shortens = [&](const roofEdge& n, bool isPrev) {
        const Location3& offset = n.mSegment.getOffset();
        const double length = offset.magnitude();
        if (std::fabs(offset.normalized().dot(unitA)) >= kRepairParallelCosine && n.mNeighbour != nullptr &&
            !n.mNeighbour->isVertical()) {
            return false;
        }
        Location3 reference = offset;
        if (length < u && n.mSavedSegment.getOffset().magnitude() > length) {
            reference = n.mSavedSegment.getOffset();
        }
        const double ratio = reference.magnitude() > 0.0 ? length / reference.magnitude() : 0.0;
        const double e = (isPrev ? -1.0 : 1.0) * direction.dot(reference.normalized()) * ratio;
        return length < kTinyNeighbour && e > 0.0;
    };
    if (shortens(prev, true) || shortens(next, false)) {
        return 0.0;
    }

    const Location3 startA = edgeA.mSegment.getStart();
    const Location3 moved(startA.x + direction.x * distance, startA.y + direction.y * distance,
                          startA.z + direction.z * distance);
    Location3 newStart;
    Location3 newEnd;
    if (!repairMeet(moved, along, prev.mSegment.getStart(), prev.mSegment.getOffset(), newStart) ||
        !repairMeet(moved, along, next.mSegment.getStart(), next.mSegment.getOffset(), newEnd)) {
        return 0.0;
    }
    // The moved edge keeps its direction; neighbours keep theirs (a
    // neighbour turned round was crossed).
    const Location3 newAlong = newEnd.difference(newStart);
    const Location3 prevAlong = newStart.difference(prev.mSegment.getStart());
    const Location3 nextAlong = next.mSegment.getEndPoint(ENDV).difference(newEnd);
    if (newAlong.dot(along) <= 0.0 || prevAlong.dot(prev.mSegment.getOffset()) < 0.0 ||
        nextAlong.dot(next.mSegment.getOffset()) < 0.0) {
        return 0.0;
    }
    if (mRoofPlane != nullptr) {
        mRoofPlane.reset();
    }
    edgeA.mSegment = segment3(newStart, newAlong);
    prev.mSegment = segment3(prev.mSegment.getStart(), prevAlong);
    next.mSegment = segment3(newEnd, nextAlong);
    return x < 0.0 ? -distance : distance;
}

void roofSurf::markGableSideEdges()
{
    if (mNumEdges <= 0) {
        return;
    }
    const Location3 first = mEdges[0].mSegment.getOffset();
    for (int32_t i = 0; i < mNumEdges; ++i) {
        const Location3& v = mEdges[size_t(i)].mSegment.getOffset();
        if (std::fabs(v.normalized().z) < kRepairParallelCosine && v.dot(first) < -1.0) {
            mEdges[size_t(i)].mKind = -5;
        }
    }
}

void roofSurf::removeEdgeRange(int32_t& a, int32_t& b, bool swap)
{
    if (swap) {
        std::swap(a, b);
    }
    if (mNumEdges <= 0 || a < 0 || b < 0 || a >= mNumEdges || b >= mNumEdges) {
        return;
    }
    std::vector<roofEdge> kept;
    int32_t newA = 0;
    int32_t newB = 0;
    for (int32_t i = 0; i < mNumEdges; ++i) {
        // Strictly between a and b, going forward from a.
        const int32_t fromA = (i - a + mNumEdges) % mNumEdges;
        const int32_t toB = (b - a + mNumEdges) % mNumEdges;
        if (fromA > 0 && fromA < toB) {
            continue;
        }
        if (i == a) {
            newA = int32_t(kept.size());
        }
        if (i == b) {
            newB = int32_t(kept.size());
        }
        kept.push_back(mEdges[size_t(i)]);
    }
    for (size_t i = 0; i < kept.size(); ++i) {
        mEdges[i] = kept[i];
    }
    mNumEdges = int32_t(kept.size());
    a = newA;
    b = newB;
    if (swap) {
        std::swap(a, b);
    }
}

bool roofSurf::removeTinyNeighbours(int32_t i, std::vector<int32_t>& removed)
{
    if (i < 0 || i >= mNumEdges || mEdges[size_t(i)].mSegment.getOffset().magnitude() < gUnitsPerFoot) {
        return false;
    }
    bool any = false;
    // The previous neighbour first, then the next (the index of i drops by
    // one when the previous one goes).
    for (int side = 0; side < 2 && mNumEdges > 3; ++side) {
        const int32_t e = side == 0 ? (i + mNumEdges - 1) % mNumEdges : (i + 1) % mNumEdges;
        const int32_t beyond = side == 0 ? (e + mNumEdges - 1) % mNumEdges : (e + 1) % mNumEdges;
        const Location3& v = mEdges[size_t(e)].mSegment.getOffset();
        if (v.magnitude() >= kRemovedNeighbour) {
            continue;
        }
        const double cosine = v.normalized().dot(mEdges[size_t(beyond)].mSegment.getOffset().normalized());
        if (std::fabs(cosine) >= kRemovedNeighbourCosine) {
            continue;
        }
        for (int32_t k = e; k + 1 < mNumEdges; ++k) {
            mEdges[size_t(k)] = mEdges[size_t(k + 1)];
        }
        --mNumEdges;
        removed.push_back(e);
        if (e < i) {
            --i;
        }
        any = true;
    }
    return any;
}
