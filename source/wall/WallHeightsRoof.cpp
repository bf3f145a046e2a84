// Wall tops that follow the roof planes over them.
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "cad/Line.h"
#include "cad/PolygonMerge.h"
#include "cad/PolylineCrossings.h"
#include "document/Document.h"
#include "document/SparsePtrArray.h"
#include "document/plan.h"
#include "document/genPlanInfo.h"
#include "foundation/Units.h"
#include "materials/wallRoomObject.h"
#include "platform/FloorPlatformBoxes.h"
#include "platform/platForm.h"
#include "roof/Roof.h"
#include "roof/RoofPlanes.h"
#include "rooms/RoomWallSide.h"
#include "rooms/room.h"
#include "wall/Wall.h"
#include "wall/WallHeightPass.h"

namespace {

// Whether the direction runs along (either way) the wall within tolerance.
bool runsAlongWall(const Wall& wall, double dx, double dy, double tolerance)
{
    const Location2 a = wall.getEndPoint(0);
    const Location2 b = wall.getEndPoint(1);
    const double wx = b.x - a.x;
    const double wy = b.y - a.y;
    const double lengths = std::hypot(wx, wy) * std::hypot(dx, dy);
    return lengths > 0.0 && std::fabs(wx * dy - wy * dx) / lengths <= tolerance;
}

// How far the other wall's line overlaps this wall's along it.
double overlapAlong(const Wall& wall, const Wall& other)
{
    const double a = wall.getDistanceAlong(other.getEndPoint(0));
    const double b = wall.getDistanceAlong(other.getEndPoint(1));
    return std::max(0.0, std::min(std::max(a, b), wall.getLength()) - std::max(std::min(a, b), 0.0));
}

// Distance of a point from the other wall's (straight) line.
double distanceFromWallLine(const Wall& other, const Location2& point)
{
    const Location2 a = other.getEndPoint(0);
    const Location2 b = other.getEndPoint(1);
    const double length = std::hypot(b.x - a.x, b.y - a.y);
    if (!(length > 0.0)) {
        return std::hypot(point.x - a.x, point.y - a.y);
    }
    return std::fabs((point.x - a.x) * (b.y - a.y) - (point.y - a.y) * (b.x - a.x)) / length;
}

// A wall of the floor above stands on this one.
bool carriesWallAbove(const Wall& wall, plan& above)
{
    const double inch = gRoundUnitsPerInch;
    std::vector<plan::WallCandidate> near;
    above.collectWallsNearPoint(wall.getPointAlong(wall.getLength() / 2.0), gUnitsPerFoot, near, false, false);
    for (const plan::WallCandidate& candidate : near) {
        const Wall* other = candidate.wall;
        if (other == nullptr || other->isCurved()) {
            continue;
        }
        const Location2 a = other->getEndPoint(0);
        const Location2 b = other->getEndPoint(1);
        if (runsAlongWall(wall, b.x - a.x, b.y - a.y, 0.0001) &&
            distanceFromWallLine(*other, wall.getEndPoint(0)) <= 3.0 * inch &&
            overlapAlong(wall, *other) > 0.3 * wall.getLength()) {
            return true;
        }
    }
    return false;
}

void raiseWallTopsToRoof(Document& document, Wall& wall, plan& above)
{
    std::vector<WallHeightSegment>& segments = wall.getHeightSegments();
    auto isCandidate = [](const WallHeightSegment& s) {
        return s.getKind() == WallHeightSegment::kTop && s.getSourceType() == WallHeightSegment::kSourcePlatform &&
               (s.getFlags() & WallHeightSegment::kCarriesFloorAbove) != 0 && s.getFirstLayer() > 0;
    };
    if (std::none_of(segments.begin(), segments.end(), isCandidate) || wall.isRailing() ||
        carriesWallAbove(wall, above)) {
        return;
    }
    const double inch = gRoundUnitsPerInch;
    const double length = wall.getLength();
    const double face = wall.getSurfaceOffset(1, 1);
    const Vector2 normal = wall.getRightNormal();
    auto onLine = [&](double along, double offset) {
        const Location2 p = wall.getPointAlong(along);
        return Location2(p.x + normal.dx * offset, p.y + normal.dy * offset);
    };
    const double margin = wall.getThickness() / 2.0 + 2.0 * inch;
    for (WallHeightSegment& s : segments) {
        if (!isCandidate(s) || !(length - margin > margin)) {
            continue;
        }
        const double from = std::clamp(s.getPosition(0), margin, length - margin);
        const double to = std::clamp(s.getPosition(1), margin, length - margin);
        double heightFrom = 0.0;
        double heightTo = 0.0;
        Roof* roof =
            document.findRoofPlane(onLine(from, face - inch), nullptr, Document::kRoofPlanes, heightFrom, nullptr, -10000.0);
        if (roof == nullptr || roof != document.findRoofPlane(onLine(to, face - inch), nullptr, Document::kRoofPlanes,
                                                              heightTo, nullptr, -10000.0)) {
            continue;
        }
        const Line* baseline = roof->getFirstLine();
        if (baseline == nullptr) {
            continue;
        }
        const Location2 a = baseline->getEndPoint(STARTV);
        const Location2 b = baseline->getEndPoint(ENDV);
        const double rise = heightFrom - s.getHeight(0);
        if (!runsAlongWall(wall, b.x - a.x, b.y - a.y, 0.0001) || !(rise > 0.0) || !(rise < 2.0 * gUnitsPerFoot)) {
            continue;
        }
        const double height = roof->getSurfaceHeightAt(onLine(s.getPosition(0), face), 2, -1);
        s.setHeight(0, height);
        s.setHeight(1, height);
        s.setFlags(static_cast<uint8_t>(s.getFlags() | WallHeightSegment::kRaisedToRoof));
    }
}

// Every wall of every floor that has a floor above, with its floor and the
// floor above.
template <class Visit>
void forEachWallUnderAFloor(Document& document, Visit&& visit)
{
    for (int32_t index = 0; index < document.getFloorCount(); ++index) {
        plan* floor = document.getFloorPlan(index);
        plan* above = floor != nullptr ? floor->getFloorAbove() : nullptr;
        if (above == nullptr) {
            continue;
        }
        SparsePtrArray<Wall*>& walls = floor->getWalls();
        for (int32_t w = 0; w < walls.size(); ++w) {
            if (Wall* wall = walls.getAt(w)) {
                visit(*wall, *floor, *above);
            }
        }
    }
}

// --- Step-ups under the floor above -------------------------------------------------

// At most this many hits of a face line with a platform outline are taken.
constexpr int32_t kMostStepUpHits = 128;

// The wall line moved sideways along the wall's right normal.
pvector wallLineAt(const Wall& wall, double offset)
{
    const pvector& line = wall.getReferenceLine();
    const Vector2 normal = wall.getRightNormal();
    return pvector(Location2(line.getStart().x + normal.dx * offset, line.getStart().y + normal.dy * offset),
                   line.getVector());
}

// The wall's line moved sideways along its right normal, as the step-ups
// read it: places along it are the wall's own places. A curved wall's line
// is its own arc moved by the offset, its places those round the wall's arc
// (an offset arc is longer or shorter than the wall's by the ratio of the
// radii); a straight wall's is its reference line moved, as wallLineAt.
struct StepUpLine {
    StepUpLine(const Wall& wall, double offset)
        : wall(wall), offset(offset), straight(wallLineAt(wall, offset)),
          arc(wall.isCurved() ? wall.makeOffsetLine(offset) : nullptr)
    {
    }
    bool isCurved() const { return arc != nullptr; }
    double getLength() const { return isCurved() ? wall.getLength() : straight.getLength(); }
    Location2 pointAt(double along) const
    {
        if (!isCurved()) {
            return straight.getPointAlong(along, STARTV);
        }
        Location2 p = wall.getPointAlong(along);
        const Vector2 n = wall.getRightNormalAt(p);
        p.offsetBy(n.dx * offset, n.dy * offset);
        return p;
    }
    double placeOf(const Location2& point) const
    {
        return isCurved() ? wall.getDistanceAlong(point) : straight.distanceAlong(STARTV, point);
    }
    // How far the point lies off the line.
    double gapTo(const Location2& point) const
    {
        return isCurved() ? std::fabs(point.distanceTo(wall.getArcCenter()) - arc->getRadius())
                          : std::fabs(Line(straight).sideOf(point));
    }
    // The platform's hits with the line, at the wall's places.
    int32_t hitsWith(const platForm& platform, std::vector<mergePoint>& hits, int32_t most, double tolerance) const
    {
        return intersectWallLineWithPolyLine(wall, offset, platform, hits, most, tolerance);
    }

    const Wall& wall;
    double offset;
    pvector straight;
    std::unique_ptr<Line> arc;
};

} // namespace

std::unique_ptr<Line> makeWallLineAt(const Wall& wall, double offset)
{
    if (!wall.isCurved()) {
        return std::make_unique<Line>(wallLineAt(wall, offset));
    }
    return wall.makeOffsetLine(offset);
}

double wallPlaceOnLine(const Wall& wall, const Line& line, double distance)
{
    if (!wall.isCurved()) {
        return distance;
    }
    const double lineLength = line.getLength();
    const double scale = lineLength > 0.0 ? wall.getLength() / lineLength : 1.0;
    return distance * scale;
}

int32_t intersectWallLineWithPolyLine(const Wall& wall, const Line& line, const polyLine& outline,
                                      std::vector<mergePoint>& hits, int32_t maximumCount, double tolerance)
{
    const int32_t count = intersectLineWithPolyLine(outline, line, hits, maximumCount, tolerance);
    for (mergePoint& hit : hits) {
        hit.position = wallPlaceOnLine(wall, line, hit.position);
        if (hit.plin[0] == &line) {
            hit.plin[0] = nullptr;
        }
    }
    return count;
}

int32_t intersectWallLineWithPolyLine(const Wall& wall, double offset, const polyLine& outline,
                                      std::vector<mergePoint>& hits, int32_t maximumCount, double tolerance)
{
    const std::unique_ptr<Line> line = makeWallLineAt(wall, offset);
    return intersectWallLineWithPolyLine(wall, *line, outline, hits, maximumCount, tolerance);
}

namespace {

// The offset of the line 1 in outside a side's face.
double outsideFace(const Wall& wall, int16_t side)
{
    const double inch = gRoundUnitsPerInch;
    return side == 0 ? wall.getSurfaceOffset(0, 1) - inch : wall.getSurfaceOffset(1, 1) + inch;
}

// What the surface of the wall's side at the distance shows of the room
// beside it, as its material number; -1 without a room.
int32_t sideRoomClass(const Wall& wall, double along, int16_t side)
{
    const RoomWallSide* link = wall.findRoomWallSide(side, along, false);
    const room* beside = link != nullptr ? link->roomPtr : nullptr;
    const plan* floor = wall.getFloor();
    const Document* document = floor != nullptr ? floor->getDocument() : nullptr;
    if (beside == nullptr || document == nullptr) {
        return -1;
    }
    wallRoomObject surface;
    surface.init(&wall, beside, wall.getWallTypeIndex(), side);
    return surface.getMaterialNumber(document->getGenInfo(), 0);
}

// A stretch [u, v] of a line of the given length, its ends that lie within an
// inch of the line's ends reaching 3 in past them.
void reachPastEnds(double& u, double& v, double length)
{
    const double inch = gRoundUnitsPerInch;
    if (u < inch) {
        u = -3.0 * inch;
    }
    if (v > length - inch) {
        v = length + 3.0 * inch;
    }
}

// The top of the wall's side steps up to the underside of the floor platform
// of the floor above over the stretch where the wall in line above stands on
// that platform, and that wall's bottom steps to the platform's top. At the
// position along the wall; answers true, with the position moved on to the
// end of what was handled, when the stretch needs no further samples.
bool addStepUpsAt(Wall& wall, plan& above, int16_t side, const platForm& platform, double& position)
{
    const double inch = gRoundUnitsPerInch;
    const double offset = outsideFace(wall, side);
    const StepUpLine line(wall, offset);
    const Location2 point = line.pointAt(position);
    if ((above.getFloorFlags() & 0x1) != 0 || wall.getLayerCount(1) < 3) {
        return false;
    }
    // The wall in line above runs along this one at the point: a curved
    // wall's tangent there (its chord may cross walls that stand far inside
    // its arc). A straight wall is never in line with a curved one.
    const pvector& own = wall.getReferenceLine();
    const pvector tangent = line.isCurved() ? pvector(point, wall.getTangentAt(point)) : own;
    Wall* upper = above.findNearestParallelWall(point, &tangent, 6.0 * inch, 0.0001, [](Wall*) { return true; });
    if (upper == nullptr || upper->isCurved() != wall.isCurved()) {
        return false;
    }
    bool sameWay = false;
    if (line.isCurved()) {
        sameWay = wall.getTangentAt(point).dot(upper->getTangentAt(point)) > 0.0;
    } else {
        const Vector2 a = own.getVector();
        const Vector2 b = upper->getReferenceLine().getVector();
        sameWay = a.dx * b.dx + a.dy * b.dy > 0.0;
    }
    const int16_t lastOwn = side == 0 ? 0 : wall.getLastHeightLayer();
    const int16_t upperSide = sameWay ? side : int16_t(1 - side);
    const int16_t lastUpper = upperSide == 0 ? 0 : upper->getLastHeightLayer();
    const double upperAlong = upper->getDistanceAlong(point);
    // The same room on both floors behind a face that runs on up: the wall
    // above carries the surface, nothing steps.
    const Location2 upperFace = line.isCurved() ? upper->getPointAlong(upperAlong)
                                                : upper->getReferenceLine().getPointAlong(upperAlong, STARTV);
    const Vector2 upperNormal = line.isCurved() ? upper->getRightNormalAt(upperFace) : upper->getRightNormal();
    const double faceOffset = upper->getSurfaceOffset(upperSide, 1);
    const Location2 face(upperFace.x + upperNormal.dx * faceOffset, upperFace.y + upperNormal.dy * faceOffset);
    const double faceGap = line.gapTo(face);
    if (sideRoomClass(wall, position, side) == sideRoomClass(*upper, upperAlong, upperSide) &&
        faceGap < 0.01 * inch) {
        position = line.placeOf(face);
        return true;
    }
    std::vector<mergePoint> hits;
    const int32_t count = line.hitsWith(platform, hits, kMostStepUpHits, wall.getThickness());
    const double length = line.getLength();
    const double upperFrom = std::min(line.placeOf(upper->getEndPoint(0)), line.placeOf(upper->getEndPoint(1)));
    const double upperTo = std::max(line.placeOf(upper->getEndPoint(0)), line.placeOf(upper->getEndPoint(1)));
    for (int32_t i = 0; i + 1 < count; i += 2) {
        double u = std::max(hits[size_t(i)].position, upperFrom);
        double v = std::min(hits[size_t(i) + 1].position, upperTo);
        reachPastEnds(u, v, length);
        if (!(u <= position && position <= v)) {
            continue;
        }
        const double under = platform.getUnderside();
        WallHeightSegment step;
        step.init(WallHeightSegment::kOverrideTop, under, lastOwn, u, v);
        step.setLayers(lastOwn, lastOwn);
        wall.addHeightSegment(step);
        if (upper->getLayerCount(1) <= 2) {
            continue;
        }
        // The same stretch along the wall above.
        const Location2 from = line.pointAt(std::max(u, 0.0));
        const Location2 to = line.pointAt(std::min(v, length));
        double uu = std::min(upper->getDistanceAlong(from), upper->getDistanceAlong(to));
        double vv = std::max(upper->getDistanceAlong(from), upper->getDistanceAlong(to));
        reachPastEnds(uu, vv, upper->getLength());
        bool failed = false;
        const double bottom = upper->getHeightAt(face, WallHeightSegment::kBase, upperSide, failed);
        if (failed || !(bottom <= under - inch)) {
            continue;
        }
        WallHeightSegment stand;
        stand.init(WallHeightSegment::kOverrideBottom, platform.getElevation(), lastUpper, uu, vv);
        stand.setLayers(lastUpper, lastUpper);
        upper->addHeightSegment(stand);
        position = std::max(position, v);
        return true;
    }
    return false;
}

// Samples both sides of the wall for a floor platform of the floor above
// whose underside stands higher than the wall's top there.
void findStepUps(Wall& wall, plan& floor, plan& above, const FloorPlatformBoxes* boxes)
{
    const double inch = gRoundUnitsPerInch;
    const double length = wall.getLength();
    if (!std::isfinite(length)) {
        return;
    }
    // One sample every three feet, at most a hundred thousand: a damaged
    // plan's wall of any length is sampled in a bounded time.
    constexpr double kMostSamples = 100000.0;
    const double wanted = std::clamp(length / gUnitsPerFoot / 3.0, 2.0, kMostSamples);
    const int32_t n = int32_t(wanted);
    const double step = length / double(n);
    if (!(step > 0.0)) {
        return;
    }
    for (int16_t side = 0; side < 2; ++side) {
        // Sampled round a curved wall's arc, at its own places.
        const StepUpLine line(wall, outsideFace(wall, side));
        for (double position = 3.0 * inch; position <= length - 3.0 * inch;) {
            const Location2 point = line.pointAt(position);
            const platForm* platform = findPlatformAt(&floor, point, 1, false, false, boxes);
            // The cheap tests first: a ceiling's room is found by a search
            // of its floor's walls, and only a floor platform needs its room.
            const auto standsOverTop = [&] {
                const room* source = platform->getSourceRoom();
                if (source != nullptr && source->getRoomType() == RoomType::kDeck) {
                    return false;
                }
                bool failed = true;
                const double top = wall.getHeightAt(point, WallHeightSegment::kTop, side, failed);
                return !failed && platform->getUnderside() > top + inch;
            };
            if (platform != nullptr && platform->getPlatKind() == platForm::kFloor &&
                !platform->hasPlatFlag(platForm::kExcludedFromList) && standsOverTop()) {
                double reached = position;
                if (addStepUpsAt(wall, above, side, *platform, reached)) {
                    // On past the step-up; a place the step cannot move
                    // (far out on a damaged plan's wall) goes a sample on.
                    const double next = reached + 3.0 * inch;
                    position = next > position ? next : position + step;
                    continue;
                }
            }
            position += step;
        }
    }
}

} // namespace

void addStepUpSegments(Document& document)
{
    if (document.getGenInfo() == nullptr) {
        return;
    }
    // The platforms over the walls of a floor, boxed once for its walls'
    // many lookups.
    std::unique_ptr<FloorPlatformBoxes> boxes;
    forEachWallUnderAFloor(document, [&boxes](Wall& wall, plan& floor, plan& above) {
        if (wall.isInvisible()) {
            return;
        }
        bool topCeilingsOnly = false;
        plan* over = platformListFor(&floor, 1, topCeilingsOnly);
        if (over != nullptr && (boxes == nullptr || !boxes->standsFor(*over))) {
            boxes = std::make_unique<FloorPlatformBoxes>(*over);
        }
        findStepUps(wall, floor, above, over != nullptr ? boxes.get() : nullptr);
    });
}

int32_t raiseTopsToParallelRoofs(Document& document, Wall* only)
{
    const RoofPlaneIndexScope roofIndex(document);
    forEachWallUnderAFloor(document, [&document, only](Wall& wall, plan&, plan& above) {
        if (!wall.isCurved() && (only == nullptr || &wall == only)) {
            raiseWallTopsToRoof(document, wall, above);
        }
    });
    return document.getFloorCount() - 1;
}
