// Where a railing ends and what stands there: the walls met at each end
// sorted by what they do to the railing, the two end records, and the
// balusters, newels and end posts of the railing's runs. Computed on demand
// and kept nowhere.
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <memory>

#include "cad/CadIntersection.h"
#include "cad/Line.h"
#include "document/basePlan.h"
#include "foundation/Units.h"
#include "openings/opening.h"
#include "openings/platOpen.h"
#include "stairs/stairSpec.h"
#include "wall/RailingEnd.h"
#include "wall/Wall.h"

namespace {

// Top heights closer than this are the same.
constexpr double kRailingTopEpsilon = 1.0 / 8388608.0;
// A wall met at less than about 45 degrees from square stops the railing at
// its face.
constexpr double kSteepStopCosine = 0.7072;
// Railing flags read here.
constexpr uint32_t kSolidRailing = 0x4;
constexpr uint32_t kPostToOverheadBeam = 0x10;
constexpr uint32_t kSteppedFence = 0x4000;
constexpr uint32_t kExactTops = 0x8000;
// Openings that make no break in a railing: hatch areas and platform
// openings.
constexpr int16_t kHatchOpening = 28;
constexpr int16_t kPlatformOpening = 54;

double unitModule()
{
    return gUnitsPerFoot;
}

double unitTolerance()
{
    return gRoundUnitsPerInch;
}

double railingDirectionDot(const Vector2& a, const Vector2& b)
{
    return a.dx * b.dx + a.dy * b.dy;
}

// The point at a distance from one end along the wall's reference line.
Location2 pointFromEnd(const Wall& wall, int16_t end, double distance)
{
    return wall.getPointAlong(end == 0 ? distance : wall.getLength() - distance);
}

// The signed distance of the point from the wall's reference line, positive
// toward the side its offsets grow.
double sideDistance(const Wall& wall, const Location2& point)
{
    const Location2 foot = wall.projectPoint(point);
    const Vector2 normal = wall.getRightNormalAt(foot);
    return (point.x - foot.x) * normal.dx + (point.y - foot.y) * normal.dy;
}

// Where the two walls' reference lines, each moved sideways by its offset
// (toward side 1), cross nearest the point: lines and arcs alike; false when
// they do not cross.
bool crossOffsetLines(const Wall& a, double offsetA, const Wall& b, double offsetB, const Location2& near,
                      Location2& crossing)
{
    const std::unique_ptr<Line> lineA = a.makeOffsetLine(offsetA);
    const std::unique_ptr<Line> lineB = b.makeOffsetLine(offsetB);
    std::array<Location2, 4> points{};
    const int16_t count = cadObjectIntersection(*lineA, *lineB, points.data(), int(points.size()));
    double nearest = std::numeric_limits<double>::max();
    for (int16_t i = 0; i < count; ++i) {
        const double distance = points[size_t(i)].distanceTo(near);
        if (distance < nearest) {
            nearest = distance;
            crossing = points[size_t(i)];
        }
    }
    return count > 0;
}

// Which end of the wall met lies at the vertex: 0 its start, 1 its end, 2
// neither.
void setMetEnd(const Wall& met, const WallVertex* vertex, RailingEnd& record)
{
    record.wallEnd = 2;
    if (met.getEndVertex(0) == vertex) {
        record.wallEnd = 0;
    } else if (met.getEndVertex(1) == vertex) {
        record.wallEnd = 1;
    }
}

// The middle of the railing's first and last layer lines at the end, as the
// junction cuts them; false when the railing has no layer lines. The line
// lists are a cache of the wall's shape, rebuilt on demand.
bool endBetweenClippedLayerLines(const Wall& railing, int16_t end, RailingEnd& record)
{
    auto& self = const_cast<Wall&>(railing);
    std::array<Location2, 2> first{}, last{};
    const int32_t lastBoundary = self.getPartBoundaryCount(1) - 1;
    if (self.getLayerEndPoints(first, 0, 1) != 0 || self.getLayerEndPoints(last, lastBoundary, 1) != 0) {
        return false;
    }
    record.point = Location2((first[size_t(end)].x + last[size_t(end)].x) / 2.0,
                             (first[size_t(end)].y + last[size_t(end)].y) / 2.0);
    return true;
}

bool isVisibleOpenRailing(const Wall& wall)
{
    return wall.isRailing() && !wall.isInvisible() && (wall.getRailingFlags() & kSolidRailing) == 0;
}

// A railing stopping against a wall's face where the face is met past the
// wall's end, and another wall turns the corner there, ends at its own end
// line when one of its corners stands out past the wall's surface layers.
void stopAtOwnEndPastCorner(const Wall& railing, const Wall& met, int16_t end, bool faceSide,
                            const Vector2& direction, RailingEnd& record)
{
    int16_t metEnd = 0;
    if (met.getNearestEndDistance(record.point, metEnd) <= 0.0) {
        return;
    }
    const WallVertex* corner = met.getEndVertex(metEnd);
    if (corner == nullptr || met.findOtherWallAtVertex(corner) == nullptr) {
        return;
    }
    // Out from the face, away from the way the railing runs into it.
    Vector2 out = record.endNormal;
    if (railingDirectionDot(out, direction) > 0.0) {
        out = Vector2(-out.dx, -out.dy, out.length);
    }
    // The railing's own end corners; the line lists are a cache of the
    // wall's shape, rebuilt on demand.
    auto& self = const_cast<Wall&>(railing);
    std::array<Location2, 2> first{}, last{};
    if (self.getLayerEndPoints(first, 0, 1) != 0 || self.getLayerEndPoints(last, 100, 1) != 0) {
        return;
    }
    const Location2 c0 = first[size_t(end)];
    const Location2 c100 = last[size_t(end)];
    const int16_t side = faceSide ? 1 : 0;
    const WallPart& part = met.getMainPart();
    const double layers =
        std::fabs(part.getOffsetFromType(side, 100) - part.getOffsetFromType(side, 0)) + 0.1 * unitTolerance();
    const auto outward = [&](const Location2& p) {
        return (p.x - record.point.x) * out.dx + (p.y - record.point.y) * out.dy;
    };
    if (outward(c0) > layers || outward(c100) > layers) {
        record.point = Location2((c0.x + c100.x) / 2.0, (c0.y + c100.y) / 2.0);
        const Vector2 across(c100.x - c0.x, c100.y - c0.y);
        record.endNormal = Vector2(across.dy, -across.dx, 1.0);
    }
}

} // namespace

double Wall::getRailingTopAt(const Location2& point) const
{
    // A railing along a stair opening follows the stair's rise; elsewhere
    // its top is its height. The stair is the plain platform opening that
    // holds the point, else the one whose nearer edge is closest; the
    // level openings a railing's layout lays along it climb nothing.
    const double along = getDistanceFromStart(point);
    const platOpen* stair = nullptr;
    double nearest = std::numeric_limits<double>::max();
    for (const lobject* placed : mOpenings) {
        const auto* candidate = dynamic_cast<const platOpen*>(placed);
        if (candidate == nullptr || candidate->hasAnyFlagByte() || candidate->getRise() == 0) {
            continue;
        }
        const double left = candidate->getPositionAlong() - candidate->getWidth() / 2.0;
        const double right = candidate->getPositionAlong() + candidate->getWidth() / 2.0;
        if (left < along && along < right) {
            stair = candidate;
            break;
        }
        const double gap = std::min(std::fabs(along - left), std::fabs(along - right));
        if (gap < nearest) {
            nearest = gap;
            stair = candidate;
        }
    }
    if (stair == nullptr || !(stair->getWidth() > 0.0)) {
        return getRailingHeightLength();
    }
    const double rise = (stair->getSide() == 1 ? 1.0 : -1.0) * stair->getRise();
    const double left = stair->getPositionAlong() - stair->getWidth() / 2.0;
    const double right = stair->getPositionAlong() + stair->getWidth() / 2.0;
    const double run = rise > 0.0 ? along - left : along - right;
    double floor = 0.0, ceiling = 0.0;
    if (!stair->getRoomHeightLimits(floor, ceiling)) {
        floor = 0.0;
    }
    const double base = floor + stair->getBottomHeight() * gFineIncrement;
    double top = base + run * (rise * gFineIncrement / stair->getWidth());
    if ((mRailingFlags & kSolidRailing) == 0) {
        top += getRailingHeightLength();
    }
    return top;
}

double Wall::getSurfaceHeightAt(const Location2& point, int32_t kind, bool& failed, int32_t side) const
{
    failed = false;
    if (isRailing() && kind == 1) {
        return getRailingTopAt(point);
    }
    return getHeightAt(point, kind, side, failed);
}

void Wall::classifyRailingEnd(int16_t end, std::vector<Wall*>& met, Wall*& stop, Wall*& higher, Wall*& level,
                              Wall*& lower) const
{
    stop = higher = level = lower = nullptr;
    if (!isRailing()) {
        return;
    }
    const double module = unitModule();
    const double tolerance = unitTolerance();
    const Location2 inward = pointFromEnd(*this, end, module);
    const double topInward = getRailingTopAt(inward);
    const WallVertex* vertex = getEndVertex(end);
    if (vertex == nullptr) {
        return;
    }
    const Location2 at = vertex->getLocation();
    double slack = tolerance;
    // Stepped fences sample the ground at the vertex and one newel spacing
    // in along each fence, so a fence climbing a slope does not count as
    // level with the one below it. A sample not taken stays 0.
    double terrainAtVertex = 0.0, terrainThis = 0.0, terrainOther = 0.0;
    int sampledRailings = 0;
    const auto groundAt = [this](const Location2& point) {
        return mPlan != nullptr ? mPlan->getTerrainElevation(point) : 0.0;
    };
    for (Wall* wall : vertex->getWalls()) {
        if (wall == nullptr) {
            continue;
        }
        if (wall == this) {
            if ((mRailingFlags & kSteppedFence) != 0) {
                terrainAtVertex = groundAt(at);
                terrainThis = groundAt(pointFromEnd(*this, end, mNewelSpacing * gFineIncrement));
                ++sampledRailings;
            }
            met.push_back(wall);
            continue;
        }
        if (isVisibleOpenRailing(*this) && isVisibleOpenRailing(*wall)) {
            // Railings whose height bands do not overlap ignore each other.
            const double mine = getRailingTopAt(at);
            const double theirs = wall->getRailingTopAt(at);
            if (mine < theirs - wall->getRailingHeightLength() || theirs < mine - getRailingHeightLength()) {
                continue;
            }
        }
        if (wall->isInvisible() || wall->isBeam()) {
            met.push_back(wall);
            continue;
        }
        if (!wall->isRailing()) {
            bool failed = false;
            if (wall->getSurfaceHeightAt(at, 1, failed, 2) + kRailingTopEpsilon >= getRailingTopAt(at)) {
                stop = wall;
                met.push_back(wall);
            }
            continue;
        }
        double compared = 0.0;
        if (wall->isEndVertex(vertex)) {
            compared = wall->getRailingTopAt(wall->getEndPoint(wall->getVertexEnd(vertex)));
            if (((wall->getRailingFlags() | mRailingFlags) & kExactTops) != 0) {
                slack = 0.0;
            }
            if ((wall->getRailingFlags() & kSteppedFence) != 0) {
                const int16_t theirEnd = wall->getVertexEnd(vertex);
                terrainOther = groundAt(pointFromEnd(*wall, theirEnd, wall->getNewelSpacing() * gFineIncrement));
                ++sampledRailings;
            }
        } else {
            const Vector2 along = wall->getTangentAt(at);
            const Location2 ahead(at.x + along.dx * module, at.y + along.dy * module);
            const Location2 behind(at.x - along.dx * module, at.y - along.dy * module);
            const double topAhead = wall->getRailingTopAt(ahead);
            const double topBehind = wall->getRailingTopAt(behind);
            // A railing that runs on past the vertex counts as higher
            // unless this one stands above it on both sides.
            compared = topInward < topAhead + tolerance || topInward < topBehind + tolerance ? topInward + module : topAhead;
        }
        if (topInward > compared + slack) {
            lower = wall;
        } else if (topInward < compared - slack) {
            higher = wall;
        } else {
            level = wall;
        }
        met.push_back(wall);
    }
    if (sampledRailings == 2 && level != nullptr) {
        if (terrainThis > terrainAtVertex && terrainThis > terrainOther && lower == nullptr) {
            lower = level;
            level = nullptr;
        } else if (terrainOther > terrainAtVertex && terrainThis < terrainOther && higher == nullptr) {
            higher = level;
            level = nullptr;
        }
    }
}

void Wall::computeRailingEnds(RailingEnd* ends) const
{
    if (ends == nullptr) {
        return;
    }
    const double module = unitModule();
    for (int16_t end = 0; end < 2; ++end) {
        RailingEnd& record = ends[end];
        std::vector<Wall*> met;
        Wall *stop = nullptr, *higher = nullptr, *level = nullptr, *lower = nullptr;
        classifyRailingEnd(end, met, stop, higher, level, lower);
        const WallVertex* vertex = getEndVertex(end);
        record.wall = nullptr;
        record.code = RailingEnd::kFreeEnd;
        record.flags = 0;
        bool stops = stop != nullptr || higher != nullptr;
        bool ownNewel = !stops && lower != nullptr && level == nullptr;
        stops = stops || ownNewel;
        bool openEnd = false;
        int position = 0;
        int myPosition = 0;
        Wall* best = nullptr;
        double bestCosine = 0.0;
        const Vector2 direction = getTangentAt(getEndPoint(end));
        const Location2 at = vertex != nullptr ? vertex->getLocation() : getEndPoint(end);
        for (Wall* wall : met) {
            if (wall == this) {
                myPosition = position++;
                continue;
            }
            if (wall->isInvisible() || wall->isBeam()) {
                // Only a vertex of exactly two walls leaves the railing open.
                if (vertex == nullptr || vertex->getWalls().size() != 2) {
                    continue;
                }
                openEnd = true;
                stops = true;
                const auto& vertices = wall->getVertices();
                if (!vertices.empty() && (vertices.front().get() == vertex || vertices.back().get() == vertex)) {
                    ownNewel = true;
                }
            }
            ++position;
            if (wall != level || stop != nullptr || higher != nullptr) {
                if (wall == lower && (level != nullptr || higher != nullptr)) {
                    continue;
                }
                const double cosine = railingDirectionDot(wall->getTangentAt(at), direction);
                if (best == nullptr || std::fabs(cosine) < std::fabs(bestCosine)) {
                    best = wall;
                    bestCosine = cosine;
                    record.wall = wall;
                } else if (wall != record.wall) {
                    continue;
                }
            } else {
                // The railing runs on into the level railing. Of one wall
                // type, it ends in the middle of its layer lines as the
                // junction cuts them; else where the two reference lines
                // meet, nearest its own end.
                if (getWallTypeIndex() == wall->getWallTypeIndex() && endBetweenClippedLayerLines(*this, end, record)) {
                    record.wall = wall;
                    setMetEnd(*wall, vertex, record);
                    continue;
                }
                Location2 crossings[4];
                const int16_t count = intersectReferenceLines(*wall, crossings, 4);
                record.point = getEndPoint(end);
                double nearest = std::numeric_limits<double>::max();
                for (int16_t i = 0; i < count; ++i) {
                    const double distance = crossings[i].distanceTo(getEndPoint(end));
                    if (distance < nearest) {
                        nearest = distance;
                        record.point = crossings[i];
                    }
                }
                record.wall = wall;
            }
            setMetEnd(*wall, vertex, record);
        }
        int16_t code = RailingEnd::kFreeEnd;
        if (stops || level == nullptr) {
            record.point = getEndPoint(end);
            if (best != nullptr && std::fabs(bestCosine) < kSteepStopCosine) {
                record.flags |= RailingEnd::kSteepStop;
                // The face of the wall met that looks toward the railing.
                bool faceSide = sideDistance(*best, pointFromEnd(*this, end, module)) > 0.0;
                if (ownNewel) {
                    faceSide = !faceSide;
                }
                const WallPart& part = best->getMainPart();
                const double face = part.getCentreOffset() + (faceSide ? 0.5 : -0.5) * part.getThickness();
                Location2 crossing;
                if (crossOffsetLines(*best, face, *this, 0.0, getEndPoint(end), crossing)) {
                    record.point = crossing;
                    const Vector2 normal = best->getRightNormalAt(crossing);
                    record.endNormal = Vector2(normal.dx * face, normal.dy * face);
                    stopAtOwnEndPastCorner(*this, *best, end, faceSide, direction, record);
                }
            }
        } else if (record.wall != nullptr) {
            const bool mine = (mRailingFlags & kPostToOverheadBeam) != 0;
            const bool theirs = (record.wall->getRailingFlags() & kPostToOverheadBeam) != 0;
            if (theirs && !mine) {
                code = RailingEnd::kNewelOfOther;
                record.flags |= RailingEnd::kBeamPostsDiffer;
            } else if (mine && !theirs) {
                code = RailingEnd::kSharedNewel;
                record.flags |= RailingEnd::kBeamPostsDiffer;
            } else {
                // The railing listed first at the vertex carries the newel.
                code = myPosition != 0 ? RailingEnd::kNewelOfOther : RailingEnd::kSharedNewel;
            }
        }
        if (ownNewel || openEnd) {
            record.code = RailingEnd::kFreeEnd;
        } else if (stops) {
            record.code = RailingEnd::kEndPost;
        } else {
            record.code = code;
        }
    }
}

void Wall::countRailingParts(int32_t& balusters, int32_t& newels, int32_t& endPosts) const
{
    balusters = newels = endPosts = 0;
    railingSpec spec;
    fillRailingSpec(spec);
    RailingEnd ends[2];
    computeRailingEnds(ends);
    const auto addRun = [&](double length, int16_t first, int16_t last) {
        balusters += spec.balusterCount(length);
        newels += spec.newelCount(length, first, last);
        endPosts += spec.endPostCount(length, first, last);
    };
    const double tolerance = unitTolerance();
    double previous = 0.0;
    int16_t first = ends[0].code;
    for (const lobject* placed : mOpenings) {
        const auto* hosted = dynamic_cast<const opening*>(placed);
        if (hosted == nullptr || hosted->which() == kHatchOpening || hosted->which() == kPlatformOpening) {
            continue;
        }
        const double start = hosted->getPositionAlong() - hosted->getWidth() / 2.0;
        // An opening right at an end post leaves no run before it.
        if (!(first == RailingEnd::kEndPost && start < tolerance)) {
            addRun(start - previous, first, RailingEnd::kOpeningEnd);
        }
        previous = hosted->getPositionAlong() + hosted->getWidth() / 2.0;
        first = RailingEnd::kOpeningEnd;
    }
    const int16_t last = ends[1].code;
    const double length = getLength() - previous;
    if (!(last == RailingEnd::kEndPost && length < tolerance)) {
        addRun(length, first, last);
    }
}
