// The click stair: a click on the low side of a wall between two levels of
// a floor places a straight flight climbing to the level beyond the wall,
// a click on the high side one going down to it; with no other level
// beside it the flight climbs from the room to the floor above, along the
// wall when the room is too narrow for it square to the wall. A room open
// below stands on the floor below: the flight goes down to it.
#include <algorithm>
#include <cmath>
#include <limits>

#include "cad/Line.h"
#include "cad/picture.h"
#include "document/Document.h"
#include "document/plan.h"
#include "error/MessagingSystem.h"
#include "foundation/Units.h"
#include "openings/door.h"
#include "openings/opening.h"
#include "rooms/room.h"
#include "stairs/stairSection.h"
#include "wall/Wall.h"

namespace {

constexpr const char* kClickStairSource = "StairClickStair";
constexpr int kNoLevelFound = 272017020;
// Nominal inches: a tread of 11 for each riser of 6.5, a band 39 wide; the
// wall looked for within 6 feet, the room beyond a foot past it, a level
// beyond counting as higher above 7 inches.
constexpr double kClickTread = 11.0;
constexpr double kClickRiser = 6.5;
constexpr double kClickWidth = 39.0;
constexpr double kDoorWallReach = 72.0;
constexpr double kBeyondWall = 12.0;
constexpr double kHigherLevel = 7.0;
constexpr double kFloorStructure = 12.0;

// The foot of the point on the wall's face on the point's side, and the
// unit vector from the point towards the wall; false when the foot lies
// beyond the wall's ends.
bool footOnFace(const Wall& wall, const Location2& point, Location2& foot, Vector2& towards)
{
    const pvector& line = wall.getReferenceLine();
    const double length = line.getLength();
    if (!(length > 0.0) || wall.isCurved()) {
        return false;
    }
    const double along = wall.getDistanceAlong(point);
    if (along < 0.0 || along > length) {
        return false;
    }
    const double across = wall.getSignedDistance(point);
    if (across == 0.0) {
        return false;
    }
    const int16_t side = across > 0.0 ? 1 : 0;
    const double face = wall.getSurfaceOffset(side, 0);
    if ((across > 0.0) != (face >= 0.0) || std::fabs(across) <= std::fabs(face)) {
        // The point lies in the wall's body.
        return false;
    }
    const Location2 onLine = line.projectPoint(point);
    const double offPoint = std::fabs(across);
    const Vector2 normal((point.x - onLine.x) / offPoint, (point.y - onLine.y) / offPoint);
    foot = Location2(onLine.x + normal.dx * std::fabs(face), onLine.y + normal.dy * std::fabs(face));
    towards = Vector2(-normal.dx, -normal.dy);
    return true;
}

// The nearest wall of the floor within reach of the point, outside its body.
Wall* nearestWall(plan& floor, const Location2& point, Location2& foot, Vector2& towards)
{
    Wall* best = nullptr;
    double bestDistance = kDoorWallReach * gRoundUnitsPerInch;
    SparsePtrArray<Wall*>& walls = floor.getWalls();
    for (int32_t i = 0; i < walls.size(); ++i) {
        Wall* wall = walls.getAt(i);
        Location2 at;
        Vector2 to;
        if (wall == nullptr || wall->isInvisible() || (wall->getStateFlags() & Wall::kHiddenFromQueries) != 0 ||
            !footOnFace(*wall, point, at, to)) {
            continue;
        }
        const double distance = point.distanceTo(at);
        if (distance <= bestDistance) {
            best = wall;
            bestDistance = distance;
            foot = at;
            towards = to;
        }
    }
    return best;
}

// The room at the point; the plan's outside (the room of type 0 that the
// walls' outer sides bound) is no room to stand a stair in or climb to.
const room* clickStairRoomAt(plan& floor, const Location2& point)
{
    const room* found = room::findAt(floor, point);
    return found != nullptr && found->getRoomType() != RoomType::kExterior ? found : nullptr;
}


// The nearest wall within reach of the point, the point outside its body,
// whose room a foot beyond stands more than 7 nominal inches higher (or
// lower) than the height, holding a door at the point's foot or being
// invisible or a railing.
bool findLevelBeyondWall(plan& floor, const Location2& point, double height, bool higher,
                         stairSection::DoorWall& found)
{
    const double u = gRoundUnitsPerInch;
    double bestDistance = std::numeric_limits<double>::infinity();
    bool any = false;
    SparsePtrArray<Wall*>& walls = floor.getWalls();
    for (int32_t i = 0; i < walls.size(); ++i) {
        Wall* wall = walls.getAt(i);
        Location2 foot;
        Vector2 towards;
        if (wall == nullptr || (wall->getStateFlags() & Wall::kHiddenFromQueries) != 0 ||
            !footOnFace(*wall, point, foot, towards)) {
            continue;
        }
        const double distance = point.distanceTo(foot);
        if (distance > kDoorWallReach * u || distance >= bestDistance) {
            continue;
        }
        // The room beyond: a foot past the wall's far face.
        const double through = wall->getThickness() + kBeyondWall * u;
        const Location2 probe(foot.x + towards.dx * through, foot.y + towards.dy * through);
        const room* beyond = clickStairRoomAt(floor, probe);
        if (beyond == nullptr || !(higher ? beyond->getFloorHeight() > height + kHigherLevel * u
                                          : beyond->getFloorHeight() < height - kHigherLevel * u)) {
            continue;
        }
        // A door at the foot, or a wall one sees or walks through.
        opening* doorway = nullptr;
        const double along = wall->getDistanceAlong(foot);
        for (lobject* object : wall->getOpeningList()) {
            auto* held = dynamic_cast<door*>(object);
            if (held != nullptr && std::fabs(held->getPositionAlong() - along) <= held->getWidth() / 2.0) {
                doorway = held;
                break;
            }
        }
        if (doorway == nullptr && !wall->isInvisible() && !wall->isRailing()) {
            continue;
        }
        bestDistance = distance;
        found = stairSection::DoorWall{wall, foot, doorway, towards, beyond->getFloorHeight(), beyond};
        any = true;
    }
    return any;
}

// A flight of the length climbing along the wall from the foot on its
// face (run points away from the wall), its side on the face: the first
// way along the wall whose band stays inside the room and passes no door of
// the wall. False when neither way fits.
bool turnAlongWall(const room& within, const Wall& wall, const Location2& foot, const Vector2& run, double width,
                   double length, Location2& start, Location2& end)
{
    const pvector& line = wall.getReferenceLine();
    const double wallLength = line.getLength();
    if (!(wallLength > 0.0)) {
        return false;
    }
    const Vector2 along(line.getVector().dx / wallLength, line.getVector().dy / wallLength);
    const double half = width / 2.0;
    // The band's corners are tested a nominal inch in from its sides.
    const double inset = gRoundUnitsPerInch;
    const Location2 centre(foot.x + run.dx * half, foot.y + run.dy * half);
    const double from = wall.getDistanceAlong(foot);
    for (const double sign : {1.0, -1.0}) {
        const Location2 far(centre.x + along.dx * sign * length, centre.y + along.dy * sign * length);
        bool inside = true;
        for (const double t : {inset, length - inset}) {
            for (const double side : {-(half - inset), half - inset}) {
                const Location2 corner(centre.x + along.dx * sign * t + run.dx * side,
                                       centre.y + along.dy * sign * t + run.dy * side);
                inside = inside && within.contains(corner);
            }
        }
        if (!inside) {
            continue;
        }
        const double lowEnd = std::min(from, from + sign * length);
        const double highEnd = std::max(from, from + sign * length);
        bool blocked = false;
        for (lobject* object : wall.getOpeningList()) {
            const auto* held = dynamic_cast<const door*>(object);
            if (held != nullptr && held->getPositionAlong() + held->getWidth() / 2.0 > lowEnd &&
                held->getPositionAlong() - held->getWidth() / 2.0 < highEnd) {
                blocked = true;
            }
        }
        if (!blocked) {
            start = centre;
            end = far;
            return true;
        }
    }
    return false;
}

// A new flight of one straight edge from its bottom to its top.
stairSection* newClickFlight(const Location2& bottom, const Location2& top, double width)
{
    auto* section = new stairSection();
    section->deleteAllEdges();
    Line* edge = Line::withLineBox();
    edge->setPvector(pvector(bottom, top));
    section->appendEdge(edge);
    section->setWidth(width);
    return section;
}

} // namespace

bool stairSection::findDoorWall(plan& floor, const Location2& point, double height, DoorWall& found)
{
    return findLevelBeyondWall(floor, point, height, true, found);
}

bool stairSection::findDoorWallDown(plan& floor, const Location2& point, double height, DoorWall& found)
{
    return findLevelBeyondWall(floor, point, height, false, found);
}

stairSection* stairSection::createClickStair(plan& floor, const Location2& point)
{
    const double u = gRoundUnitsPerInch;
    const room* clicked = clickStairRoomAt(floor, point);
    if (clicked == nullptr) {
        return nullptr;
    }
    const double clickedLevel = clicked->getFloorHeight();
    if (clicked->getRoomType() == RoomType::kOpenBelow) {
        return createClickStairDown(floor, *clicked, point);
    }
    DoorWall wallFound;
    bool sameFloor = findDoorWall(floor, point, clickedLevel, wallFound);
    // On a room's high side the flight goes down to the level beyond the
    // wall: it stands in the low room, its top at the wall's far face.
    const bool down = !sameFloor && findDoorWallDown(floor, point, clickedLevel, wallFound);
    sameFloor = sameFloor || down;
    // The room the flight stands in.
    const room* low = down ? wallFound.beyond : clicked;
    double rise = 0.0;
    Wall* wall = nullptr;
    Location2 foot;
    Vector2 run;
    if (sameFloor) {
        wall = wallFound.wall;
        if (down) {
            // Down from the clicked level, away from the wall into the room
            // beyond.
            rise = clickedLevel - wallFound.beyondLevel;
            const double through = wall->getThickness();
            foot = Location2(wallFound.foot.x + wallFound.towards.dx * through,
                             wallFound.foot.y + wallFound.towards.dy * through);
            run = Vector2(-wallFound.towards.dx, -wallFound.towards.dy);
        } else {
            // Up from the low side to the level beyond the wall, the top at
            // the wall's face.
            rise = wallFound.beyondLevel - clickedLevel;
            foot = wallFound.foot;
            run = wallFound.towards;
        }
        // No second stair at the door: on the flight's side of the wall.
        const Vector2 flightSide = down ? wallFound.towards : Vector2(-wallFound.towards.dx, -wallFound.towards.dy);
        if (wallFound.doorway != nullptr && hasNearbyStair(floor, *wallFound.doorway, *wall, point, flightSide)) {
            return nullptr;
        }
    } else {
        // No other level beside the room: the floor above, reached from
        // the room's floor through its ceiling and the floor's structure.
        Document* document = floor.getDocument();
        if (document == nullptr || document->getFloorPlan(floor.getFloorNumber() + 1) == nullptr) {
            getMessagingSystem().report(kClickStairSource, __LINE__, kWarning, kNoLevelFound, nullptr, "");
            return nullptr;
        }
        rise = clicked->getCeilingHeight() - clickedLevel + kFloorStructure * u;
        Vector2 towards;
        wall = nearestWall(floor, point, foot, towards);
        if (wall != nullptr) {
            // The bottom at the wall's face, climbing away from it.
            run = Vector2(-towards.dx, -towards.dy);
        } else {
            foot = point;
            run = Vector2(1.0, 0.0);
        }
    }
    if (!(rise > 0.0) || isStairNear(floor, point) || (down && isStairNear(floor, foot))) {
        return nullptr;
    }
    // The band across the run: centred on the foot, fitted between the
    // wall's openings (the doorway at the top may take it whole).
    double width = kClickWidth * u;
    Location2 centre = foot;
    if (wall != nullptr && !(sameFloor && wallFound.doorway != nullptr)) {
        double position = wall->getDistanceAlong(foot);
        const double before = position;
        if (!fitToWallSpan(*wall, position, width)) {
            return nullptr;
        }
        const pvector& line = wall->getReferenceLine();
        const double length = line.getLength();
        const double shift = position - before;
        centre = Location2(foot.x + line.getVector().dx / length * shift, foot.y + line.getVector().dy / length * shift);
    }
    const int32_t risers = std::max<int32_t>(2, int32_t(std::lround(rise / (kClickRiser * u))));
    const double length = risers * kClickTread * u;
    // The flight's bottom and top: beside another level the top is at the
    // wall; up to the floor above the bottom is.
    Location2 start;
    Location2 end;
    if (sameFloor) {
        end = centre;
        start = Location2(centre.x - run.dx * length, centre.y - run.dy * length);
    } else {
        start = centre;
        end = Location2(centre.x + run.dx * length, centre.y + run.dy * length);
    }
    // The end away from the wall must stay in the room. Up to the floor
    // above, a flight too long for the room square to the wall is turned
    // to run along it, its side on the wall's face.
    if (!low->contains(sameFloor ? start : end)) {
        if (sameFloor || wall == nullptr ||
            !turnAlongWall(*low, *wall, foot, run, kClickWidth * u, length, start, end)) {
            return nullptr;
        }
        width = kClickWidth * u;
    }

    stairSection* section = newClickFlight(start, end, width);
    // Seen from the clicked room: up, or down on its high side.
    section->fields().direction = down ? 1 : 0;
    if (sameFloor) {
        // A few steps between two levels: no winders and no railings.
        section->setOptionBit(kFlagWinders, false);
        section->setOptionBit(kFlagRailing0, false);
        section->setOptionBit(kFlagRailing0 + 1, false);
    }
    section->placeInPlan(floor);
    section->placeRailingEnds(section->fitEndDoorway(1, true, sameFloor ? wall : nullptr));
    return section;
}

stairSection* stairSection::createClickStairDown(plan& floor, const room& open, const Location2& point)
{
    const double u = gRoundUnitsPerInch;
    // A room open below has the floor below for its floor: the flight goes
    // down to it from the nearest wall, its top at the wall's face.
    Document* document = floor.getDocument();
    const plan* below = document != nullptr && floor.getFloorNumber() > 0
                            ? document->getFloorPlan(floor.getFloorNumber() - 1)
                            : nullptr;
    if (below == nullptr) {
        getMessagingSystem().report(kClickStairSource, __LINE__, kWarning, kNoLevelFound, nullptr, "");
        return nullptr;
    }
    const double drop = floor.getFloorElevation() - below->getFloorElevation();
    Location2 foot;
    Vector2 towards;
    Wall* wall = nearestWall(floor, point, foot, towards);
    if (!(drop > 0.0) || wall == nullptr || isStairNear(floor, point)) {
        return nullptr;
    }
    double width = kClickWidth * u;
    double position = wall->getDistanceAlong(foot);
    const double before = position;
    if (!fitToWallSpan(*wall, position, width)) {
        return nullptr;
    }
    const pvector& line = wall->getReferenceLine();
    const double shift = position - before;
    const Location2 top(foot.x + line.getVector().dx / line.getLength() * shift,
                        foot.y + line.getVector().dy / line.getLength() * shift);
    const int32_t risers = std::max<int32_t>(2, int32_t(std::lround(drop / (kClickRiser * u))));
    const double length = risers * kClickTread * u;
    const Location2 bottom(top.x - towards.dx * length, top.y - towards.dy * length);
    if (!open.contains(bottom)) {
        return nullptr;
    }
    stairSection* section = newClickFlight(bottom, top, width);
    section->fields().direction = 1;
    section->placeInPlan(floor);
    section->placeRailingEnds(section->fitEndDoorway(1, true, wall));
    return section;
}
