// The planes of roof surfaces, the side lines where neighbouring planes of a
// loop meet, the removal of surfaces too short to stay, and the stretching of
// neighbour chains while a section is raised.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "error/MessagingSystem.h"
#include "foundation/Units.h"
#include "foundation/Vector2.h"
#include "roof/roofSec.h"
#include "roof/roofSurf.h"

namespace {

// Side lines and plane meeting lines are this many plan units long.
constexpr double kSideLineLength = 3000.0;
// The far point of a side line between two surfaces of one plane.
constexpr double kFlatCornerReach = 1500.0;
// Unit normals closer than this are one plane.
constexpr double kParallelNormals = 0.99999;
// Pitches further apart than this (degrees) are different.
constexpr double kPitchTolerance = 0.01;
// A meeting line whose plan part is no longer than this is vertical.
constexpr double kVerticalLine = 0.001;
// A side line turning back against the baseline by more than this cosine.
constexpr double kTurnedBack = -0.86;
// Surfaces beside a wedge are parallel to it within this.
constexpr double kWedgeParallel = 0.0001;
constexpr double kWedgeDistance = 0.01;

segment3 reversedSideLine(const segment3& s)
{
    return s.getReversed();
}

Location2 surfaceUnitDirection(const Line& line)
{
    const Vector2 d = line.getDirection(STARTV);
    return {d.dx, d.dy};
}

// The unit vector up the slope of the surface, in its plane, perpendicular
// to the baseline.
Location3 upSlope(const roofSurf& s)
{
    const Location2 d = surfaceUnitDirection(s);
    const double theta = s.getPitchAngle() * std::numbers::pi / 180.0;
    return {d.y * std::cos(theta), -d.x * std::cos(theta), std::sin(theta)};
}

// A side line at a corner the surface shares with a neighbour in its plane:
// down the slope to the corner (start) or up from it (end) when the pitches
// differ or the surface is vertical; else from (to) the point far out
// between the two baselines, lifted into the plane.
segment3 flatCornerLine(const roofSurf& s, const roofSurf& other, const Location3& corner, bool atStart)
{
    if (std::fabs(s.getPitchAngle() - other.getPitchAngle()) > kPitchTolerance || s.isVertical()) {
        const Location3 up = upSlope(s).scaled(kSideLineLength);
        return atStart ? segment3(corner + up, up.negated()) : segment3(corner, up);
    }
    const Location2 d = surfaceUnitDirection(s);
    const Location2 e = surfaceUnitDirection(other);
    Location2 out(d.y + e.y, -d.x - e.x);
    const double length = std::hypot(out.x, out.y);
    out = length > 0.0 ? Location2(out.x / length, out.y / length) : Location2(d.y, -d.x);
    const double reach = kFlatCornerReach * gRoundUnitsPerInch;
    const Location3& n = s.normal();
    Location3 far(corner.x + out.x * reach, corner.y + out.y * reach, corner.z);
    if (n.z != 0.0) {
        far.z = (s.getPlaneD() - n.x * far.x - n.y * far.y) / n.z;
    }
    return atStart ? segment3(far, corner.difference(far)) : segment3(corner, far.difference(corner));
}

double planLength(const Location3& v)
{
    return std::hypot(v.x, v.y);
}

} // namespace

void roofSurf::computePlane()
{
    const Location2 d = surfaceUnitDirection(*this);
    const double theta = mPitchAngle * std::numbers::pi / 180.0;
    mNormal = Location3(-d.y * std::sin(theta), d.x * std::sin(theta), std::cos(theta));
    mPlaneD = mNormal.dot(Location3(getStart(), mBaseHeight));
}

segment3 roofSurf::planeIntersection(const roofSurf& other) const
{
    segment3 line = intersectPlanes(mNormal, mPlaneD, other.mNormal, other.mPlaneD);
    const Location3& offset = line.getOffset();
    const double plan = planLength(offset);
    bool reverse = false;
    if (plan > kVerticalLine) {
        const Location2 d = surfaceUnitDirection(*this);
        const Location2 e = surfaceUnitDirection(other);
        Location2 r(0.0, 1.0);
        double w = 0.0;
        if (other.isVertical()) {
            r = e;
            w = 1.0;
        } else {
            const Location2 diff(e.x - d.x, e.y - d.y);
            w = std::hypot(diff.x, diff.y);
            if (w > 0.0) {
                r = Location2(diff.x / w, diff.y / w);
            }
        }
        reverse = w * (r.x * offset.x / plan + r.y * offset.y / plan) < 0.0;
    } else {
        const Location2 start = getStart();
        const Location2 end = getEndPoint(ENDV);
        const Location3& p = line.getStart();
        const double toStart = std::fabs(p.x - start.x) + std::fabs(p.y - start.y);
        const double toEnd = std::fabs(p.x - end.x) + std::fabs(p.y - end.y);
        // Upward when the line stands nearer the end, downward nearer the
        // start.
        reverse = toStart >= toEnd ? offset.z < 0.0 : offset.z > 0.0;
    }
    if (reverse) {
        line = reversedSideLine(line);
    }
    const double length = line.getOffset().magnitude();
    if (length > 0.0) {
        line = segment3(line.getStart(), line.getOffset().scaled(kSideLineLength * gRoundUnitsPerInch / length));
    }
    return line;
}

bool roofSurf::computeSideLines()
{
    const roofSurf* previous = adjacentSurface(0);
    const roofSurf* next = adjacentSurface(1);
    if (previous == nullptr || next == nullptr) {
        return false;
    }
    const Location3 startCorner(getStart(), mBaseHeight);
    const Location3 endCorner(getEndPoint(ENDV), mBaseHeight);
    const Location3 n = mNormal.normalized();
    if (n.dot(previous->mNormal.normalized()) > kParallelNormals) {
        mStartLine = flatCornerLine(*this, *previous, startCorner, true);
    } else {
        mStartLine = planeIntersection(*previous);
        if (mStartLine.getOffset().z > 0.0) {
            mStartLine = segment3(mStartLine.getStart(), mStartLine.getOffset().negated());
        }
    }
    if (n.dot(next->mNormal.normalized()) > kParallelNormals) {
        mEndLine = flatCornerLine(*this, *next, endCorner, false);
    } else {
        mEndLine = planeIntersection(*next);
        if (mEndLine.getOffset().z < 0.0) {
            mEndLine = segment3(mEndLine.getStart(), mEndLine.getOffset().negated());
        }
    }

    const double u = gRoundUnitsPerInch;
    const Location2 d = surfaceUnitDirection(*this);
    bool degenerate = false;
    // The end of a slot (its neighbours run back along each other) stays:
    // without it they would meet each other along a level line, which
    // bounds neither of them.
    const Location2 dp = surfaceUnitDirection(*previous);
    const Location2 dn = surfaceUnitDirection(*next);
    const bool slotEnd = dp.x * dn.x + dp.y * dn.y < -1.0 + kWedgeParallel;
    if (getLength() < 0.1 * u && !slotEnd) {
        const Location3& s = mStartLine.getOffset();
        const Location3& e = mEndLine.getOffset();
        const Location2 start = getStart();
        const Location2 g(start.x - s.x, start.y - s.y);
        const Location2 f(start.x + e.x, start.y + e.y);
        degenerate = (f.x - g.x) * d.x + (f.y - g.y) * d.y < 0.0;
    }
    const auto sideFlag = [&](const segment3& side, bool atStart) -> int16_t {
        const Location3& o = side.getOffset();
        const double plan = planLength(o);
        if (plan <= 0.1 * u || isVertical()) {
            return 0;
        }
        const Location2 p(o.x / plan, o.y / plan);
        const double cross = p.x * d.y - p.y * d.x;
        const bool outward = atStart ? cross < 0.0 : cross > 0.0;
        return p.x * d.x + p.y * d.y < kTurnedBack && outward ? 1 : 0;
    };
    mSideFlags[0] = int16_t((mSideFlags[0] & ~1) | sideFlag(mStartLine, true));
    mSideFlags[1] = int16_t((mSideFlags[1] & ~1) | sideFlag(mEndLine, false));
    return degenerate;
}

bool roofSurf::surfaceCloses() const
{
    const roofSurf* previous = adjacentSurface(0);
    const roofSurf* next = adjacentSurface(1);
    if (previous == nullptr || next == nullptr || previous->mNextNeighbour != next || next->mPrevNeighbour != previous) {
        return false;
    }
    const Location2 d = surfaceUnitDirection(*this);
    const auto parallel = [&d](const roofSurf& s) {
        const Location2 e = surfaceUnitDirection(s);
        return std::fabs(d.x * e.y - d.y * e.x) < kWedgeParallel;
    };
    if (!parallel(*previous) || !parallel(*next)) {
        return false;
    }
    const Location2 start = getStart();
    const Location2 p = previous->getStart();
    return std::fabs((p.x - start.x) * d.y - (p.y - start.y) * d.x) < kWedgeDistance;
}

// --- Sections ----------------------------------------------------------------------------

void roofSec::prepareSection()
{
    for (polyLineS* loop = this; loop != nullptr; loop = loop->getNextLoop()) {
        auto* section = dynamic_cast<roofSec*>(loop);
        if (section == nullptr) {
            break;
        }
        for (int32_t i = 0; i < section->numEdges(); ++i) {
            if (auto* surface = dynamic_cast<roofSurf*>(&section->getLine(i))) {
                surface->computePlane();
            }
        }
        section->removeDegenerateSurfaces(section->numEdges());
    }
}

void roofSec::removeDegenerateSurfaces(int32_t count)
{
    int32_t i = 0;
    while (i < count && i < numEdges()) {
        auto* surface = dynamic_cast<roofSurf*>(&getLine(i));
        if (surface == nullptr || isEdgeSlotEmpty(i) || !surface->computeSideLines()) {
            ++i;
            continue;
        }
        // Its neighbours' side lines change: the one before it is looked at
        // again.
        delete surface;
        --count;
        i = i > 0 ? i - 1 : 0;
    }
}

std::vector<roofSec::ChainRecord> roofSec::stretchNeighbourChains()
{
    std::vector<ChainRecord> snapshot;
    const size_t planned = 2 * size_t(std::max(numEdges(), 0));
    snapshot.reserve(planned);
    bool told = false;
    for (polyLineS* loop = getFirstLoop(); loop != nullptr; loop = loop->getNextLoop()) {
        for (int32_t i = 0; i < loop->numEdges(); ++i) {
            auto* surface = loop->isEdgeSlotEmpty(i) ? nullptr : dynamic_cast<roofSurf*>(&loop->getLine(i));
            if (surface == nullptr || surface->getNextNeighbour() == nullptr || surface->getPrevNeighbour() != nullptr) {
                continue;
            }
            // The snapshot grows beyond its planned size rather than lose a
            // record; reaching it is worth a trace.
            if (!told && planned > 0 && snapshot.size() + 1 >= planned - 1) {
                reportInternalErrorCode(__FILE_NAME__, __LINE__, 314000454);
                told = true;
            }
            snapshot.push_back({i, surface, surface->getPvector(), surface->getEndLine()});
            // The last of the chain; a damaged chain that comes round again
            // ends where it started.
            roofSurf* last = surface;
            std::vector<const roofSurf*> seen{surface};
            for (roofSurf* s = surface->getNextNeighbour(); s != nullptr; s = s->getNextNeighbour()) {
                if (std::find(seen.begin(), seen.end(), s) != seen.end()) {
                    break;
                }
                seen.push_back(s);
                last = s;
            }
            const Location2 start = surface->getStart();
            const Location2 end = last->getEndPoint(ENDV);
            surface->setLength(std::hypot(end.x - start.x, end.y - start.y));
            surface->setEndLine(last->getEndLine());
        }
    }
    snapshot.push_back({});
    return snapshot;
}

void roofSec::restoreNeighbourChains(std::vector<ChainRecord>& snapshot)
{
    for (const ChainRecord& record : snapshot) {
        if (record.surface != nullptr) {
            record.surface->setPvector(record.line);
            record.surface->setEndLine(record.endLine);
        }
    }
    snapshot.clear();
}
