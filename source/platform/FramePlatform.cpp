// Framing one platform: which platforms are framed, the settings of their
// framing, and the order in which joists, rims and openings are laid.
#include <algorithm>
#include <cmath>
#include <vector>

#include "cad/Line.h"
#include "cad/picture.h"
#include "document/Document.h"
#include "document/plan.h"
#include "foundation/Units.h"
#include "platform/DeckFraming.h"
#include "platform/FramingRoutines.h"
#include "platform/PlatformFraming.h"
#include "platform/PlatformSupports.h"
#include "platform/frameBox.h"
#include "platform/platEd.h"
#include "platform/platForm.h"
#include "roof/roofParms.h"
#include "rooms/room.h"
#include "wall/Wall.h"

namespace {

constexpr int16_t kUnsetSetting = 32766;
// Values of a floor's framing entry.
constexpr size_t kFloorLapWord = 0;
constexpr size_t kCeilingLapWord = 1;
constexpr size_t kCeilingWidthWord = 2;
constexpr size_t kCeilingSpacingWord = 4;
constexpr size_t kFloorWidthWord = 5;
constexpr size_t kFloorSpacingWord = 7;
constexpr size_t kCeilingTypeWord = 9;
constexpr size_t kFloorTypeWord = 10;
constexpr size_t kFramingFlagsWord = 11;
constexpr int16_t kEdgePullBackFlag = 8;
constexpr int16_t kPlainCeilingGridFlag = 4;
// Arc edges are measured at this many points along them.
constexpr int32_t kArcExtentSamples = 8;

double stationOf(const Location2& p, const Location2& origin, const Vector2& direction)
{
    return (p.x - origin.x) * direction.dx + (p.y - origin.y) * direction.dy;
}

// A length setting in sixteenths of an inch; one that is not positive (or
// unset) leaves the default. A spacing of 0 would never end a joist layout.
double lengthSetting(int16_t steps, double fallback)
{
    return steps > 0 && steps != kUnsetSetting ? steps * gFineIncrement : fallback;
}

struct platformExtent {
    double leastStation = 0.0;
    double greatestStation = 0.0;
    double leastAlong = 0.0;
    double greatestAlong = 0.0;
};

platformExtent measureExtent(const platForm& platform, const Location2& origin, const Vector2& direction,
                          const Vector2& across)
{
    platformExtent extent;
    bool first = true;
    const auto take = [&](const Location2& p) {
        const double s = stationOf(p, origin, across);
        const double a = stationOf(p, origin, direction);
        if (first) {
            extent = {s, s, a, a};
            first = false;
            return;
        }
        extent.leastStation = std::min(extent.leastStation, s);
        extent.greatestStation = std::max(extent.greatestStation, s);
        extent.leastAlong = std::min(extent.leastAlong, a);
        extent.greatestAlong = std::max(extent.greatestAlong, a);
    };
    for (const Line* edge : platform.getEdges()) {
        if (edge == nullptr) {
            continue;
        }
        take(edge->getPvector().getStart());
        take(edge->getPvector().getEndPoint(ENDV));
        if (edge->isArc()) {
            for (int32_t k = 1; k < kArcExtentSamples; ++k) {
                take(edge->pointAtDistance2(edge->getLength() * k / kArcExtentSamples, STARTV));
            }
        }
    }
    return extent;
}

room* roomOfPlatform(const platForm& platform, plan& floor)
{
    SparsePtrArray<room*>& rooms = floor.getRooms();
    const int32_t index = platform.getRoomNo();
    return index >= 0 && index < rooms.size() ? rooms.getAt(index) : nullptr;
}

bool isUsableOutline(const platForm& platform)
{
    const std::vector<Line*> edges = platform.getEdges();
    if (edges.size() < 2) {
        return false;
    }
    if (edges.size() > 2 || platform.isSpline()) {
        return true;
    }
    return std::any_of(edges.begin(), edges.end(), [](const Line* edge) { return edge != nullptr && edge->isArc(); });
}

} // namespace

int32_t platformTargetFloor(const platForm& platform)
{
    switch (platform.getPlatKind()) {
    case platForm::kCeilingBelow:
    case platForm::kFloor:
        return std::max(0, platform.getFloorNo() - 1);
    case platForm::kTopCeiling:
        return platform.getFloorNo();
    default:
        return 0;
    }
}

platformFramingParameters getPlatformFramingParameters(const platForm& platform, Document& document,
                                                       int32_t targetFloor)
{
    const double inch = gRoundUnitsPerInch;
    platformFramingParameters parameters;
    parameters.spacing = 16.0 * inch;
    parameters.width = 1.5 * inch;
    const bool floorKind = platform.getPlatKind() == platForm::kFloor;
    const roofParmsA::Values* words = document.getRoofParms().getFloorValues(targetFloor);
    if (words != nullptr) {
        const roofParmsA::Values& w = *words;
        parameters.spacing =
            lengthSetting(w[floorKind ? kFloorSpacingWord : kCeilingSpacingWord], parameters.spacing);
        parameters.width = lengthSetting(w[floorKind ? kFloorWidthWord : kCeilingWidthWord], parameters.width);
        const int16_t type = w[floorKind ? kFloorTypeWord : kCeilingTypeWord];
        parameters.memberType = type >= 0 && type != kUnsetSetting ? type : 0;
        const int16_t lap = w[floorKind ? kFloorLapWord : kCeilingLapWord];
        parameters.lapSteps = lap >= 0 && lap != kUnsetSetting ? int32_t(lap) * 16 : 48;
        const int16_t flags = w[kFramingFlagsWord];
        parameters.edgePullBack = floorKind && (flags & kEdgePullBackFlag) != 0;
        parameters.alignedStart = !floorKind && (flags & kPlainCeilingGridFlag) == 0;
    }
    if (floorKind && platform.getFloorType() != kUnsetSetting) {
        parameters.memberType = platform.getFloorType();
    }
    if (!floorKind && platform.hasPlatFlag(platForm::kCeilingFraming)) {
        parameters.edgePullBack = true;
    }
    return parameters;
}

void collectParallelBearingWalls(const platForm& platform, Document& document, const Vector2& direction,
                                 std::vector<bearingWallRecord>& out)
{
    const int32_t floorNumber =
        platform.getFloorNo() - (platform.getPlatKind() == platForm::kCeilingBelow ? 1 : 0);
    plan* floor = document.getFloorPlan(floorNumber);
    if (floor == nullptr) {
        return;
    }
    const double inch = gRoundUnitsPerInch;
    const double foot = double(gUnitsPerFoot);
    const Vector2 along(direction.dx, direction.dy, 1.0);
    const Vector2 across = layoutDirection(along);
    const Location2 origin(0.0, 0.0);
    SparsePtrArray<Wall*>& walls = floor->getWalls();
    for (const Line* edge : platform.getEdges()) {
        if (edge == nullptr || edge->isArc() || !edge->getDirection(STARTV).isParallelTo(along, 0.02)) {
            continue;
        }
        const pvector& segment = edge->getPvector();
        Wall* wall = nullptr;
        if (const platEd* record = platEd::of(*edge); record != nullptr && record->wallNo >= 0 &&
                                                       record->wallNo < walls.size()) {
            wall = walls.getAt(record->wallNo);
        }
        if (wall == nullptr) {
            const Location2 middle = segment.getMidPoint();
            wall = floor->findNearestParallelWall(middle, &segment, 8.0 * inch, 0.02, plan::WallFilter());
        }
        if (wall == nullptr || wall->isCurved()) {
            continue;
        }
        const pvector& line = wall->getPVector();
        if (!(segment.signedOverlapLength(line) > foot)) {
            continue;
        }
        pvector low = line;
        low.offsetSideways(wall->getLayerLineOffset(0, 0, 0));
        pvector high = line;
        high.offsetSideways(wall->getLayerLineOffset(1, 0, 0));
        double a = stationOf(low.getStart(), origin, across);
        double b = stationOf(high.getStart(), origin, across);
        // The overlap's ends along the joists.
        const double e0 = stationOf(segment.getStart(), origin, along);
        const double e1 = stationOf(segment.getEndPoint(ENDV), origin, along);
        const double w0 = stationOf(line.getStart(), origin, along);
        const double w1 = stationOf(line.getEndPoint(ENDV), origin, along);
        bearingWallRecord record;
        record.faceLow = std::min(a, b);
        record.faceHigh = std::max(a, b);
        record.alongStart = std::max(std::min(e0, e1), std::min(w0, w1));
        record.alongEnd = std::min(std::max(e0, e1), std::max(w0, w1));
        out.push_back(record);
    }
}

double alignedCeilingJoistStart(const platForm& platform, Document& document, double leastStation,
                                double greatestStation, double spacing, const Vector2& direction)
{
    using Kind = frameBox::Kind;
    const double fallback = leastStation + spacing;
    const double inch = gRoundUnitsPerInch;
    const Vector2 along(direction.dx, direction.dy, 1.0);
    const Vector2 across = layoutDirection(along);
    const Location2 origin = layoutStart(platform);
    const double middle = (leastStation + greatestStation) / 2.0;
    const Location2 base(origin.x + across.dx * middle, origin.y + across.dy * middle);
    // The probe points 12 in inside the outline along the mid-station line.
    std::vector<double> crossings;
    for (const Line* edge : platform.getEdges()) {
        if (edge == nullptr) {
            continue;
        }
        bool parallel = false;
        const pvector probe(base, Vector2(along.dx, along.dy, 1.0));
        const Location2 at = edge->getPvector().intersect(probe, parallel, 0.01);
        if (!parallel && edge->getPvector().isWithinSpan(at)) {
            crossings.push_back(stationOf(at, base, along));
        }
    }
    if (crossings.empty()) {
        return fallback;
    }
    std::sort(crossings.begin(), crossings.end());
    const double a = crossings.front() + 12.0 * inch;
    const double b = crossings.back() - 12.0 * inch;
    const Location2 probeA(base.x + along.dx * a, base.y + along.dy * a);
    const Location2 probeB(base.x + along.dx * b, base.y + along.dy * b);
    int32_t floorNumber = platform.getFloorNo() - (platform.getPlatKind() == platForm::kCeilingBelow ? 1 : 0);
    for (int32_t pass = 0; pass < 2; ++pass, --floorNumber) {
        plan* floor = document.getFloorPlan(floorNumber);
        if (floor == nullptr) {
            return fallback;
        }
        const frameBox* best = nullptr;
        double bestDistance = 0.0;
        const SparsePtrArray<lobject*>& list = floor->getPicture().getObjectList();
        for (int32_t i = 0; i < list.size(); ++i) {
            const auto* rafter = dynamic_cast<const frameBox*>(list.getAt(i));
            if (rafter == nullptr || !rafter->getKind(Kind::isRafter) || rafter->getKind(Kind::isCeiling) ||
                !rafter->getAxis().getVector().isParallelTo(along, 0.0001)) {
                continue;
            }
            const pvector& axis = rafter->getAxis();
            const auto inside = [&](const Location2& p) {
                const double t = axis.distanceAlong(STARTV, p);
                return t >= inch && t <= axis.getLength() - inch;
            };
            if (!inside(probeA) && !inside(probeB)) {
                continue;
            }
            const double d = std::fabs(Line(axis).sideOf(probeA));
            if (d <= spacing && (best == nullptr || d < bestDistance)) {
                best = rafter;
                bestDistance = d;
            }
        }
        if (best == nullptr) {
            continue;
        }
        const roofParmsA::Values* words = document.getRoofParms().getFloorValues(floorNumber);
        const double w = words != nullptr ? (*words)[kFloorWidthWord] * gFineIncrement : 1.5 * inch;
        const double r = best->getWidth() / 2.0;
        const double s = stationOf(best->getAxis().getStart(), origin, across) - (r + w);
        const double n = std::trunc((s - (2.0 * w + leastStation + r)) / spacing);
        return s - n * spacing;
    }
    return fallback;
}

int16_t framePlatform(platForm& platform, Document& document, bool deckMode)
{
    const int32_t kind = platform.getPlatKind();
    // 1. The platform's own plan.
    plan* ownPlan = document.getFloorPlan(platform.getFloorNo());
    if (ownPlan == nullptr) {
        return -1;
    }
    // 2. Platforms that are not built are not framed; nor are monolithic
    // slabs.
    if (platform.hasPlatFlag(platForm::kNoFaces | platForm::kNoFacesShared) ||
        (kind == platForm::kFloor && platform.hasPlatFlag(platForm::kMonolithicSlab))) {
        return -1;
    }
    // 3. Something to frame.
    if (!isUsableOutline(platform)) {
        return -1;
    }
    // 4. Garages and slabs stay unframed; decks go to the deck framing when
    // it has framed them.
    bool isDeck = false;
    if (kind == platForm::kFloor) {
        if (room* owner = roomOfPlatform(platform, *ownPlan)) {
            if (owner->getRoomTypeGroup() == 1) {
                return -1;
            }
            if (owner->getRoomType() == RoomType::kDeck && platform.classifyFloorBelow(*ownPlan) <= 1) {
                isDeck = true;
                if (!deckMode && owner->isDeckFramed()) {
                    return -1;
                }
                // Framed as an ordinary floor.
                isDeck = deckMode;
            }
            markDecksOnPlatform(*ownPlan, platform, false);
        }
    }
    // 5. Each mode frames its own platforms.
    if (isDeck != deckMode) {
        return -1;
    }
    // 6. The plan that receives the members.
    int32_t targetFloor = platformTargetFloor(platform);
    plan* target = document.getFloorPlan(targetFloor);
    if (target == nullptr) {
        if (!isDeck) {
            return -1;
        }
        target = ownPlan;
        targetFloor = platform.getFloorNo();
    }

    const platformFramingParameters parameters = getPlatformFramingParameters(platform, document, targetFloor);
    double spacing = parameters.spacing;
    if (const Line* line = findJoistDirectionLine(document, platform)) {
        spacing = lengthSetting(line->getJoistSpacing(), spacing);
    }

    std::vector<CADObject*> supports;
    collectPlatformSupports(platform, document, supports, kMaxSupportStations);

    const Vector2 computed = platform.computeJoistDirection(supports);
    if (!(platform.hasPlatFlag(platForm::kKeepJoistDirection) && platform.getAuxVector().length >= 0.1)) {
        const bool zero = computed.dx == 0.0 && computed.dy == 0.0;
        platform.setAuxVector(Vector2(computed.dx, computed.dy, zero ? 0.0 : 1.0));
    }
    const Vector2 stored = platform.getAuxVector();
    const Vector2 direction(stored.dx, stored.dy, 1.0);

    classifyRimEdges(platform, document, ownPlan, target);

    const Vector2 across = layoutDirection(direction);
    const Location2 origin = layoutStart(platform);
    std::vector<platformOpening> openings = collectPlatformOpenings(platform, direction, kMaxPlatformOpenings);

    joistRunSettings settings;
    settings.target = &target->getPicture();
    settings.direction = direction;
    settings.width = parameters.width;
    settings.openings = &openings;
    settings.supports = &supports;
    settings.memberType = parameters.memberType;
    settings.edgePullBack = parameters.edgePullBack;
    settings.deck = isDeck;
    settings.lapSteps = parameters.lapSteps;

    frameLoopRims(platform, platform, settings);
    for (platForm* hole = platform.nextHole(); hole != nullptr; hole = hole->nextHole()) {
        frameLoopRims(platform, *hole, settings);
    }
    for (int32_t i = 0; i < int32_t(openings.size()); ++i) {
        frameOpening(platform, settings, openings, i);
    }

    const platformExtent extent = measureExtent(platform, origin, direction, across);
    const double w = parameters.width;
    double first = 0.0;
    if (kind != platForm::kFloor && parameters.alignedStart) {
        first = alignedCeilingJoistStart(platform, document, extent.leastStation, extent.greatestStation, spacing,
                                         direction);
    } else {
        framingReference(target, 1, &origin);
        const Location2 reference = framingReference(target, 2, &origin);
        const double r = stationOf(reference, origin, across);
        first = r + std::trunc((extent.leastStation - r) / spacing) * spacing;
        if (parameters.lapSteps == 0) {
            first -= w / 2.0;
        }
    }
    if (w / 2.0 + extent.leastStation > first) {
        first += spacing;
    }

    std::vector<bearingWallRecord> bearingWalls;
    if (kind == platForm::kCeilingBelow || kind == platForm::kTopCeiling) {
        collectParallelBearingWalls(platform, document, direction, bearingWalls);
        settings.bearingWalls = &bearingWalls;
    }
    double s = first;
    {
        // Every joist of the grid looks for a member to join among those
        // near it only.
        MergeMemberIndex nearby(*settings.target, settings.direction, w);
        settings.mergeIndex = &nearby;
        for (; s < extent.greatestStation - w; s += spacing) {
            placeJoistRun(platform, settings, s, -1, nullptr);
        }
        settings.mergeIndex = nullptr;
    }
    settings.bearingWalls = nullptr;
    if (kind == platForm::kFloor) {
        joistRunExtent run;
        run.leastStation = extent.leastStation;
        run.greatestStation = s;
        run.leastAlong = extent.leastAlong;
        run.greatestAlong = extent.greatestAlong;
        frameFloorPlatformExtras(platform, settings, run);
    }
    frameArcRims(platform, settings);
    fitFramingToTrusses(document, 2);
    return int16_t(targetFloor);
}
