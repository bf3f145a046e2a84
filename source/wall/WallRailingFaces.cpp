// A railing wall in 3D: its description for the railing builder, and the
// sections it is cut into at its openings, each with its ends, its height
// and its newels at the newel spacing.
#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "document/basePlan.h"
#include "foundation/Units.h"
#include "openings/opening.h"
#include "openings/platOpen.h"
#include "shape/moldingObject.h"
#include "document/SparsePtrArray.h"
#include "stairs/StairRailingEnds.h"
#include "view3d/RailingSections.h"
#include "wall/RailingEnd.h"
#include "cad/cirArc.h"
#include "wall/Wall.h"
#include "wall/WallOverlapResolver.h"
#include "wall/WallHeightSegment.h"

namespace wall_railing_faces {

// Opening type codes the runs look at.
constexpr int16_t kDoorType = 9;
constexpr int16_t kWindowType = 10;
constexpr int16_t kHatchType = 28;
constexpr int16_t kPlatformOpeningType = 54;
// Most platform openings a railing wall is cut at.
constexpr size_t kMaxPlatformOpenings = 24;
// The solid railing bit of the wall's railing options.
constexpr uint32_t kWallSolid = 1u << 2;
// Most terrain samples along a piece.
constexpr size_t kMaxTerrainSamples = 100;

int16_t railingShort(double value)
{
    return static_cast<int16_t>(std::clamp(std::lround(value), -32768L, 32767L));
}

double railingOpeningEdge(const opening& hole, int side)
{
    return hole.getPositionAlong() + (side == 0 ? -hole.getWidth() / 2.0 : hole.getWidth() / 2.0);
}

Location2 railingTurnedClockwise(const Vector2& v, double scale)
{
    return {v.dy * scale, -v.dx * scale};
}


// The most points a section's path along an arc is drawn with.
constexpr int32_t kMaxArcPathPoints = 48;

// A railing wall's length for its runs: along the arc of a curved wall.
double railingLength(const Wall& wall)
{
    return wall.getLength();
}

// The point of the wall's line at a distance from its start (along the arc
// of a curved wall).
Location2 railingPointAt(const Wall& wall, double distance)
{
    return wall.isCurved() ? wall.getArc().pointAtDistance2(distance, STARTV) : wall.getPointAlong(distance);
}

// The distance of a point of the wall's line from its start, as
// railingPointAt measures it.
double railingDistanceOf(const Wall& wall, const Location2& point)
{
    return wall.getDistanceAlong(point);
}

// A section's path from one distance along the wall to another: its two
// ends on a straight wall; on a curved wall points along the arc, one at
// least every arc step, at most kMaxArcPathPoints.
std::vector<Location2> railingPath(const Wall& wall, double from, double to)
{
    if (!wall.isCurved()) {
        return {wall.getPointAlong(from), wall.getPointAlong(to)};
    }
    const double radius = wall.getArcRadius();
    const double step = wall.getArcStep();
    int32_t pieces = 1;
    if (radius > 0.0 && step > 0.0) {
        pieces = int32_t(std::ceil(std::fabs(to - from) / radius / step - 1e-9));
    }
    pieces = std::clamp(pieces, 1, kMaxArcPathPoints - 1);
    std::vector<Location2> path;
    path.reserve(size_t(pieces) + 1);
    for (int32_t k = 0; k <= pieces; ++k) {
        path.push_back(railingPointAt(wall, from + (to - from) * k / pieces));
    }
    return path;
}

} // namespace wall_railing_faces

using namespace wall_railing_faces;

void Wall::makeRailingSpec(RailingSpec& spec) const
{
    spec.fromWall(*this);
}

void Wall::completeRailingSpec(RailingSpec& spec) const
{
    const double inch = gStepsPerInch;
    spec.type = getSymbolMode(1);
    spec.balusterStyle = getSymbolMode(0);
    if (spec.type == 1 || spec.type == 2) {
        spec.newelSides = std::max<int16_t>(spec.newelSides, 14);
    }
    if (mNewelSpacing > 0) {
        spec.newelSpacing = mNewelSpacing;
    }
    spec.newelHeight = railingShort(mNewelHeight > 0 ? mNewelHeight : getRailingHeight());
    if (mBalusterWidth > 0) {
        spec.balusterSize = mBalusterWidth;
    }
    // Balusters stand their own size plus four and a half inches apart
    // unless the wall says how far.
    spec.balusterSpacing = mBalusterSpacing > 0 ? mBalusterSpacing : railingShort(4.5 * inch + spec.balusterSize);
    spec.balusterSymbol = getSymbol(0);
    spec.newelSymbol = getSymbol(1);
    spec.panelSymbol = getSymbol(2);
    spec.materialIndex = getMaterialNumber(0);
    if (const auto* part = mMouldings ? dynamic_cast<const moldingObject*>(mMouldings->getAt(0)) : nullptr) {
        spec.topRailMoulding = part->getProfileSource();
        spec.mouldingMirrored = part->getSideFlag() != 0;
    }
}

int32_t Wall::railingSectionHeightFine(double along) const
{
    // The wall's top there: the height that posts to the ceiling and an
    // overhead beam reach.
    bool failed = false;
    const double height = getHeightAt(getPointAlong(along), WallHeightSegment::kTop, 0, failed);
    // In the document's fine units: sixteenths of an inch, or tenths of a
    // model unit in metric documents.
    return static_cast<int32_t>(std::lround(height * gLengthSubdivisions));
}

int16_t Wall::buildRailingFaces(plan3D* model, drawingContext* context)
{
    RailingSpec spec;
    makeRailingSpec(spec);
    const RailEntry& top = spec.rails[RailingSpec::kTopRail];
    const int16_t underside = spec.has(RailingSpec::kSolid) ? int16_t(top.height - top.depth) : int16_t(0);
    if (spec.has(RailingSpec::kPostsToCeiling) && !spec.has(RailingSpec::kSolid)) {
        spec.flags &= ~RailingSpec::kPostsToRail;
    }
    RailingEnd ends[2];
    getRailingEnds(ends);
    std::vector<const platOpen*> platforms;
    for (const lobject* object : mOpenings) {
        const auto* hole = dynamic_cast<const platOpen*>(object);
        if (hole != nullptr && !hole->hasAnyFlagByte() && platforms.size() < kMaxPlatformOpenings) {
            platforms.push_back(hole);
        }
    }
    const double length = railingLength(*this);
    const double unitScale = gRoundUnitsPerInch;
    const bool closing = platforms.empty() || length - railingOpeningEdge(*platforms.back(), 1) > 4.0 * unitScale;
    double s = 0.0;
    int16_t startCode = ends[0].code;
    for (size_t i = 0; i < platforms.size(); ++i) {
        const platOpen& hole = *platforms[i];
        double u = railingOpeningEdge(hole, 0);
        double w = railingOpeningEdge(hole, 1);
        // A first opening reaching over the railing's start (the layout
        // widens it past it) runs from the start with the start's own end:
        // no rail stands out beyond the railing.
        const bool fromStart = i == 0 && u <= s;
        if (fromStart) {
            u = s;
        }
        if (u - s > 4.0 * unitScale) {
            buildRailingRun(model, context, spec, ends, s, u, startCode, 6, railingSectionHeightFine((s + u) / 2.0));
        }
        if (i > 0 && railingOpeningEdge(*platforms[i - 1], 1) > u && platforms[i - 1]->getTopHeight() > hole.getTopHeight()) {
            u = railingOpeningEdge(*platforms[i - 1], 1);
        }
        if (i + 1 < platforms.size() && railingOpeningEdge(*platforms[i + 1], 0) < w &&
            platforms[i + 1]->getTopHeight() > hole.getTopHeight()) {
            w = railingOpeningEdge(*platforms[i + 1], 0);
        }
        double floor = 0.0;
        double ceiling = 0.0;
        int32_t across = railingSectionHeightFine((u + w) / 2.0);
        if (hole.getRoomHeightLimits(floor, ceiling)) {
            across = static_cast<int32_t>(std::lround((ceiling - floor) * gLengthSubdivisions));
        }
        if ((mRailingFlags & kWallSolid) != 0) {
            across += static_cast<int32_t>(std::lround(1.5 * gStepsPerInch)) - getRailingHeight();
        }
        const bool toEnd = i + 1 == platforms.size() && !closing;
        const double runEnd = toEnd ? length : w;
        if (runEnd - u > 0.1 && hole.getTopHeight() > hole.getBottomHeight()) {
            buildRailingRun(model, context, spec, ends, u, runEnd, fromStart ? startCode : int16_t(6),
                            toEnd ? ends[1].code : int16_t(6), across);
        }
        s = w;
        startCode = 6;
    }
    if (closing) {
        buildRailingRun(model, context, spec, ends, s, length, startCode, ends[1].code,
                        railingSectionHeightFine((s + length) / 2.0));
    }
    return underside;
}

void Wall::buildRailingRun(plan3D* model, drawingContext* context, const RailingSpec& spec, const RailingEnd* ends,
                           double start, double end, int16_t startCode, int16_t endCode, int32_t heightFine)
{
    const bool solidOption = (mRailingFlags & kWallSolid) != 0;
    double current = start;
    int16_t code = startCode;
    bool lastThroughStair = false;
    std::vector<const opening*> holes;
    for (const lobject* object : mOpenings) {
        const auto* hole = dynamic_cast<const opening*>(object);
        if (hole == nullptr) {
            continue;
        }
        const int16_t type = hole->which();
        if (type == kHatchType || type == kPlatformOpeningType || (solidOption && type == kWindowType)) {
            continue;
        }
        const double at = hole->getPositionAlong();
        if (at > start && at < end) {
            holes.push_back(hole);
        }
    }
    std::stable_sort(holes.begin(), holes.end(),
                     [](const opening* a, const opening* b) { return a->getPositionAlong() < b->getPositionAlong(); });
    for (const opening* hole : holes) {
        const double nearEdge = railingOpeningEdge(*hole, 0);
        const bool throughStair = hole->which() == kDoorType && isDoorWithStair(*hole);
        if (!(code == 5 && nearEdge - current < 1.0) && !throughStair) {
            buildRailingPiece(model, context, railingPointAt(*this, current), railingPointAt(*this, nearEdge), code, 6, spec, ends,
                              heightFine);
        }
        current = railingOpeningEdge(*hole, 1);
        code = 6;
        lastThroughStair = throughStair;
    }
    if (!(endCode == 5 && end - current < 1.0) && !lastThroughStair) {
        buildRailingPiece(model, context, railingPointAt(*this, current), railingPointAt(*this, end), code, endCode, spec, ends,
                          heightFine);
    }
}

void Wall::buildRailingPiece(plan3D* model, drawingContext* context, const Location2& start, const Location2& end,
                             int16_t startCode, int16_t endCode, const RailingSpec& spec, const RailingEnd* ends,
                             int32_t heightFine)
{
    const double unitScale = gRoundUnitsPerInch;
    const int16_t codes[2] = {startCode, endCode};
    const Vector2 line = getDirection();
    uint16_t meets = 0;
    uint16_t records = 0;
    Location2 directions[2];
    Location2 objects[2] = {start, end};
    for (int e = 0; e < 2; ++e) {
        const RailingEnd& record = ends[e];
        const int16_t code = codes[e];
        const uint16_t bit = e == 0 ? kRailingStartMeets : kRailingEndMeets;
        const Vector2 ownTangent = getEndTangent(int16_t(e));
        directions[e] = {ownTangent.dx, ownTangent.dy};
        if (code >= 1 && code <= 4 && record.wall != nullptr) {
            meets |= bit;
            const Wall& other = *record.wall;
            const double along = record.wallEnd == 0 ? unitScale : other.getLength() - unitScale;
            objects[e] = other.getPointAlong(along);
            const Vector2 otherTangent = other.getEndTangent(record.wallEnd == 0 ? 0 : 1);
            const Location2 a = railingTurnedClockwise(otherTangent, getThickness() / 2.0);
            const Location2 b = railingTurnedClockwise(ownTangent, other.getThickness() / 2.0);
            Location2 sum(a.x + b.x, a.y + b.y);
            const double length = std::hypot(sum.x, sum.y);
            sum = length > 0.01 ? Location2(sum.x / length, sum.y / length) : Location2(ownTangent.dx, ownTangent.dy);
            if (sum.x * line.dx + sum.y * line.dy < 0.0) {
                sum = {-sum.x, -sum.y};
            }
            directions[e] = sum;
        } else if (code == 5 && (record.flags & RailingEnd::kSteepStop) != 0 && record.endNormal.length > 0.0) {
            meets |= bit;
            directions[e] = {record.endNormal.dx, record.endNormal.dy};
        } else {
            Location2 stairPoint;
            Location2 stairDirection;
            double stairHeight = 0.0;
            if (stairRailingEnd(*this, e, stairPoint, stairDirection, stairHeight) &&
                stairHeight > 0.1 * unitScale) {
                meets |= bit;
                directions[e] = stairDirection;
            }
        }
        if ((record.flags & RailingEnd::kBeamPostsDiffer) != 0) {
            records |= e == 0 ? kRailingStartRecord : kRailingEndRecord;
        }
    }
    // The newels between the ends, at the newel spacing.
    const double startAt = railingDistanceOf(*this, start);
    const double endAt = railingDistanceOf(*this, end);
    double from = startAt;
    double to = endAt;
    const double halfRail = spec.railWidth / 2.0 * gFineIncrement;
    if (startCode == 0 || startCode == 6) {
        from += halfRail;
    }
    if (endCode == 0 || endCode == 6) {
        to -= halfRail;
    }
    const double spacing = spec.newelSpacing * gFineIncrement;
    const int32_t n = spacing > 0.0 && to > from ? static_cast<int32_t>(std::floor((to - from) / spacing)) : 0;
    const int32_t pieces = n > 0 ? n + 1 : 1;
    // A railing that follows or stands on the terrain reads the ground of
    // the plan's terrain under it; without a terrain it stands level.
    std::function<double(const Location2&)> ground;
    if ((spec.has(RailingSpec::kFollowsTerrain) || spec.has(RailingSpec::kOnTerrain)) && mPlan != nullptr) {
        bool found = false;
        mPlan->getTerrainElevation(start, &found);
        if (found) {
            const basePlan* floor = mPlan;
            ground = [floor](const Location2& p) { return floor->getTerrainElevation(p); };
        }
    }
    // The terrain under every division.
    std::vector<double> samples(std::min(size_t(pieces + 1), kMaxTerrainSamples), 0.0);
    if (ground) {
        for (size_t k = 0; k < samples.size(); ++k) {
            samples[k] = ground(railingPointAt(*this, startAt + (endAt - startAt) * double(k) / pieces));
        }
    }
    int16_t nextStart = startCode;
    Location2 nextDirection = directions[0];
    for (int32_t i = 0; i < pieces; ++i) {
        const double t0 = double(i) / pieces;
        const double t1 = double(i + 1) / pieces;
        // The wall's own line between the sub-piece's ends: along the arc
        // of a curved wall.
        RailingSection section;
        section.path = railingPath(*this, startAt + (endAt - startAt) * t0, startAt + (endAt - startAt) * t1);
        const Location2 a = section.path.front();
        const Location2 b = section.path.back();
        section.spec = &spec;
        section.terrain = ground;
        section.baseOffset = 0;
        section.topHeight = heightFine;
        section.wallFlag = 1;
        section.owner = this;
        section.objectNumber = getPlanIndex();
        section.codes[0] = nextStart;
        int16_t farCode = endCode;
        if (i + 1 < pieces) {
            farCode = 4;
            nextStart = 2;
            if (spec.has(RailingSpec::kOnTerrain)) {
                const size_t k = size_t(i);
                const bool falling = i < n - 2 && k + 2 < samples.size() && samples[k + 1] < samples[k] &&
                                     samples[k + 2] < samples[k];
                farCode = falling ? 2 : 4;
                nextStart = farCode == 2 ? 4 : 2;
            }
        }
        section.codes[1] = farCode;
        uint16_t flags = 0;
        if (i == 0) {
            flags |= meets & kRailingStartMeets;
            flags |= records & kRailingStartRecord;
        } else {
            flags |= kRailingStartMeets;
        }
        if (i + 1 == pieces) {
            flags |= meets & kRailingEndMeets;
            flags |= records & kRailingEndRecord;
        } else {
            flags |= kRailingEndMeets;
        }
        section.endFlags = flags;
        section.endDirections = {nextDirection, directions[1]};
        section.endObjects = {i == 0 ? objects[0] : a, i + 1 == pieces ? objects[1] : b};
        // An overhead beam running on past the far opening edge ends where
        // the wall's far join record says.
        if (i + 1 == pieces && endCode == 6 && spec.has(RailingSpec::kBeamToEnd)) {
            section.hasBeamFarPoint = true;
            section.beamFarPoint = ends[1].point;
        }
        // The next piece's start looks back along this one's line at its
        // end (its last stretch along an arc).
        const Location2 before = section.path[section.path.size() - 2];
        const double dx = b.x - before.x;
        const double dy = b.y - before.y;
        const double length = std::hypot(dx, dy);
        nextDirection = length > 0.0 ? Location2(-dx / length, -dy / length) : Location2(-1.0, 0.0);
        buildRailingSection(model, context, section);
    }
}
