// The doorway where a stair's end stops in a wall: the wall is opened as
// wide as the stair's band, so that the stair leads through it.
#include <algorithm>
#include <cmath>
#include <memory>

#include "cad/picture.h"
#include "document/Document.h"
#include "document/plan.h"
#include "foundation/Units.h"
#include "foundation/Vector3.h"
#include "openings/door.h"
#include "openings/opening.h"
#include "platform/platForm.h"
#include "stairs/StairRailingEnds.h"
#include "stairs/stairRunIterator.h"
#include "stairs/stairSection.h"
#include "wall/RailTransition.h"
#include "wall/Wall.h"

namespace {

// Nominal inches beyond the end where the floor is looked for and where the
// wall is looked for, how far that floor may stand off the stair's end, and
// how far the doorway may reach past the band.
constexpr double kDoorwayFloorProbe = 12.1;
constexpr double kDoorwayWallProbe = 2.0;
constexpr double kDoorwayFloorTolerance = 12.0;
constexpr double kDoorwayBandReach = 2.0;
// How far off the wall's faces the end may lie and still stop in it.
constexpr double kEndOnWallTolerance = 0.05;
// The placing command whose door a stair's doorway is.
constexpr int32_t kStairDoorwayCommand = 335;
// In nominal inches: how near a wall's thickness is to the handrail's
// width for the wall to be a railing the rail runs into, and how near a
// rail's end must come to a door's jamb.
constexpr double kRailJambMatch = 0.01;
constexpr double kRailJambReach = 5.0;

plan* doorwayFloorOf(const stairSection& section)
{
    return dynamic_cast<plan*>(section.getPicture() != nullptr ? section.getPicture()->getOwner() : nullptr);
}

// A wall a doorway may be fitted in: drawn, and the plan's own (not a side
// of a bay or bow window or of a dormer).
bool isDoorwayWall(const Wall& wall)
{
    return !wall.isInvisible() && wall.getOwner() == nullptr && wall.getDormer() == nullptr && wall.getLength() > 0.0;
}

// Whether the point lies in the wall's body, within the tolerance of its
// faces and ends.
bool wallBodyHolds(const Wall& wall, const Location2& point, double tolerance)
{
    const double across = wall.getSignedDistance(point);
    const double o0 = std::min(wall.getSurfaceOffset(0, 0), wall.getSurfaceOffset(1, 0));
    const double o1 = std::max(wall.getSurfaceOffset(0, 0), wall.getSurfaceOffset(1, 0));
    const double along = wall.getDistanceAlong(point);
    return across >= o0 - tolerance && across <= o1 + tolerance && along >= -tolerance &&
           along <= wall.getLength() + tolerance;
}

// The wall of the floor between the two points: the first, in the floor's
// order, whose line the segment crosses within its span or whose body holds
// the nearer point.
Wall* wallBetween(plan& floor, const Location2& near, const Location2& far)
{
    SparsePtrArray<Wall*>& walls = floor.getWalls();
    for (int32_t i = 0; i < walls.size(); ++i) {
        Wall* wall = walls.getAt(i);
        if (wall == nullptr || !isDoorwayWall(*wall)) {
            continue;
        }
        if (wallBodyHolds(*wall, near, 0.0)) {
            return wall;
        }
        const double s0 = wall->getSignedDistance(near);
        const double s1 = wall->getSignedDistance(far);
        if ((s0 < 0.0) == (s1 < 0.0) || s0 == s1) {
            continue;
        }
        const double t = s0 / (s0 - s1);
        const Location2 crossing(near.x + (far.x - near.x) * t, near.y + (far.y - near.y) * t);
        const double along = wall->getDistanceAlong(crossing);
        if (along >= 0.0 && along <= wall->getLength()) {
            return wall;
        }
    }
    return nullptr;
}

// Openings a doorway is never taken from: piers, hatches and the gaps
// platforms keep along a wall.
constexpr int16_t kDoorwayPierType = 14;
constexpr int16_t kDoorwayHatchType = 28;
constexpr int16_t kDoorwayPlatformGapType = 54;

// The opening of the wall whose width along it holds the distance, or null.
opening* openingAtDistance(const Wall& wall, double distance)
{
    for (lobject* object : wall.getOpeningList()) {
        auto* held = dynamic_cast<opening*>(object);
        if (held == nullptr || held->which() == kDoorwayPierType || held->which() == kDoorwayHatchType ||
            held->which() == kDoorwayPlatformGapType) {
            continue;
        }
        if (std::fabs(held->getPositionAlong() - distance) <= held->getWidth() / 2.0) {
            return held;
        }
    }
    return nullptr;
}

} // namespace

opening* stairSection::fitEndDoorway(int end, bool resize, Wall* given)
{
    plan* own = doorwayFloorOf(*this);
    if (own == nullptr || (end != 0 && end != 1) || getJunctionIndex(end) >= 0 || !(getRunLength() > 0.0)) {
        return nullptr;
    }
    const double unit = gRoundUnitsPerInch;
    const bool top = end == 1;
    const bool down = mFields.direction == 1;
    plan* tried[2] = {own, nullptr};
    if (top && own->getDocument() != nullptr) {
        tried[1] = own->getDocument()->getFloorPlan(own->getFloorNumber() + (down ? -1 : 1));
    }

    const double length = getRunLength();
    const Location2 endPoint = getEntryPoint(top);
    // Beyond the end: onward past the top, back before the bottom.
    Vector2 out = getDirectionAt(top ? std::max(length - 1e-9, 0.0) : 0.0);
    if (!top) {
        out = Vector2(-out.dx, -out.dy, 1.0);
    }
    auto beyond = [&](double inches) {
        return Location2(endPoint.x + out.dx * inches * unit, endPoint.y + out.dy * inches * unit);
    };
    const Location2 floorProbe = beyond(kDoorwayFloorProbe);
    const Location2 wallProbe = beyond(kDoorwayWallProbe);

    for (plan* floor : tried) {
        if (floor == nullptr) {
            continue;
        }
        int32_t status = 1;
        const double floorAt = getPlatformElevationAt(*floor, floorProbe, 2, false, false, status);
        if (status != 0) {
            continue;
        }
        const double tolerance = kDoorwayFloorTolerance * unit;
        if (top && std::fabs(floorAt - getTopElevation() * gFineIncrement) > tolerance) {
            continue;
        }
        if (!top && down && std::fabs(floorAt - getBottomElevation() * gFineIncrement) > tolerance) {
            continue;
        }
        Wall* wall = given != nullptr && given->getPlan() == floor ? given : wallBetween(*floor, wallProbe, floorProbe);
        if (wall == nullptr || !isDoorwayWall(*wall) || !wallBodyHolds(*wall, endPoint, kEndOnWallTolerance)) {
            continue;
        }

        // The band along the wall: its corners at the end, narrowed by the
        // handrail unless a rail runs on past the end.
        const pvector across = getEntryLine(top);
        const double a0 = wall->getDistanceAlong(across.getStart());
        const double a1 = wall->getDistanceAlong(across.getEndPoint(ENDV));
        const double bandStart = std::min(a0, a1);
        const double bandEnd = std::max(a0, a1);
        double spanStart = bandStart;
        double spanEnd = bandEnd;
        const bool railsRunOn = hasOptionBit(35) || hasOptionBit(36) || hasOptionBit(37) || hasOptionBit(38);
        if (!top || !railsRunOn) {
            const double half = getHandrailWidth() / 2.0;
            spanStart += half;
            spanEnd -= half;
        }
        const double reach = kDoorwayBandReach * unit;
        spanStart = std::clamp(spanStart, bandStart - reach, bandEnd + reach);
        spanEnd = std::clamp(spanEnd, bandStart - reach, bandEnd + reach);
        spanStart = std::max(spanStart, 0.0);
        spanEnd = std::min(spanEnd, wall->getLength());
        if (!(spanEnd > spanStart)) {
            continue;
        }
        const double centre = (spanStart + spanEnd) / 2.0;
        const double width = spanEnd - spanStart;

        const double endAlong = wall->getDistanceAlong(endPoint);
        const double halfBand = getWidth() / 2.0;
        opening* doorway = openingAtDistance(*wall, endAlong);
        if (doorway == nullptr) {
            doorway = openingAtDistance(*wall, endAlong - halfBand);
        }
        if (doorway == nullptr) {
            doorway = openingAtDistance(*wall, endAlong + halfBand);
        }
        if (doorway != nullptr && given == nullptr && doorway->getWall() != nullptr) {
            wall = doorway->getWall();
        }
        if (doorway == nullptr) {
            const int16_t side = wall->getExteriorSide(centre, kStairDoorwayCommand);
            auto made = std::make_unique<door>(floor->getDocument(), centre, width, side, wall, kStairDoorwayCommand,
                                               nullptr, true);
            made->setWidth(width);
            made->moveAlongWall(centre);
            doorway = made.release();
            wall->addOpening(doorway, 0, true);
            wall->update(Wall::kUpdateInPlan);
        } else if (resize) {
            doorway->moveAlongWall(centre);
            doorway->setWidth(width);
            wall->update(Wall::kUpdateInPlan);
        }
        return doorway;
    }
    return nullptr;
}

int32_t stairSection::fitStaircaseDoorways()
{
    int32_t fitted = 0;
    stairRunIterator walk(this, 0);
    while (polyLineS* member = walk.next()) {
        if (auto* flight = dynamic_cast<stairSection*>(member)) {
            opening* doorway = flight->fitEndDoorway(1, true, nullptr);
            flight->placeRailingEnds(doorway);
            fitted += doorway != nullptr ? 1 : 0;
        }
    }
    return fitted;
}

bool isDoorWithStair(const lobject& object)
{
    const auto* doorway = dynamic_cast<const opening*>(&object);
    const Wall* wall = doorway != nullptr ? doorway->getWall() : nullptr;
    auto* floor = wall != nullptr ? dynamic_cast<plan*>(wall->getPlan()) : nullptr;
    if (floor == nullptr) {
        return false;
    }
    const double from = doorway->getPositionAlong() - doorway->getWidth() / 2.0;
    const double to = doorway->getPositionAlong() + doorway->getWidth() / 2.0;
    const auto endsInDoor = [&](const stairSection& section, int end) {
        const Location2 point = section.getEntryPoint(end == 1);
        const double along = wall->getDistanceAlong(point);
        return section.getRunLength() > 0.0 && wallBodyHolds(*wall, point, kEndOnWallTolerance) && along >= from &&
               along <= to;
    };
    // The door's own floor: either end; the floor below: the tops of stairs
    // climbing; the floor above: the tops of stairs falling.
    Document* document = floor->getDocument();
    const int16_t number = floor->getFloorNumber();
    struct Tried {
        plan* floor;
        int direction; // the stairs' direction there; -1 any
    };
    const Tried tried[] = {
        {floor, -1},
        {document != nullptr ? document->getFloorPlan(number - 1) : nullptr, 0},
        {document != nullptr ? document->getFloorPlan(number + 1) : nullptr, 1},
    };
    for (const Tried& t : tried) {
        if (t.floor == nullptr) {
            continue;
        }
        auto objects = t.floor->getPicture().getObjectList().objects();
        while (lobject* member = objects.next()) {
            const auto* section = dynamic_cast<const stairSection*>(member);
            if (section == nullptr || (t.direction >= 0 && section->fields().direction != t.direction)) {
                continue;
            }
            if (endsInDoor(*section, 1) || (t.direction < 0 && endsInDoor(*section, 0))) {
                return true;
            }
        }
    }
    return false;
}

void stairSection::placeRailingEnds(opening* door)
{
    // The end the door stands at: its wall holds the end's point, within the
    // door's width.
    const Wall* wall = door != nullptr ? door->getWall() : nullptr;
    int atEnd = -1;
    if (wall != nullptr && getRunLength() > 0.0) {
        const double from = door->getPositionAlong() - door->getWidth() / 2.0;
        const double to = door->getPositionAlong() + door->getWidth() / 2.0;
        for (const int end : {1, 0}) {
            const Location2 point = getEntryPoint(end == 1);
            const double along = wall->getDistanceAlong(point);
            if (wallBodyHolds(*wall, point, kEndOnWallTolerance) && along >= from - kDoorwayBandReach &&
                along <= to + kDoorwayBandReach) {
                atEnd = end;
                break;
            }
        }
    }
    const double unit = gRoundUnitsPerInch;
    const bool railingWall =
        wall != nullptr && std::fabs(wall->getThickness() - getHandrailWidth()) < kRailJambMatch * unit;
    bool changed = false;
    for (const int end : {0, 1}) {
        for (const int side : {0, 1}) {
            const int slot = RailTransition::tableIndex(int16_t(end), int16_t(side));
            RailTransition* held = getRailTransitions().get(slot);
            Location3 tip;
            Location2 away;
            bool placed = false;
            if (end == atEnd && railingWall && stairHandrailEnd(*this, side, end == 1, tip, away)) {
                // The nearer jamb, on the wall's line.
                const double from = door->getPositionAlong() - door->getWidth() / 2.0;
                const double to = door->getPositionAlong() + door->getWidth() / 2.0;
                const Location2 a = wall->getPointAlong(from);
                const Location2 b = wall->getPointAlong(to);
                const double da = std::hypot(a.x - tip.x, a.y - tip.y);
                const double db = std::hypot(b.x - tip.x, b.y - tip.y);
                const Location2 jamb = da <= db ? a : b;
                if (std::min(da, db) <= kRailJambReach * unit) {
                    // Running with the rail: from the jamb to the rail at the
                    // foot, from the rail to the jamb at the top.
                    const Location3 level(jamb.x, jamb.y, tip.z);
                    const Location3 points[] = {end == 1 ? tip : level, end == 1 ? level : tip};
                    auto* piece = new RailTransition(this, int16_t(end), int16_t(side), points, 2);
                    piece->setFlags(uint16_t(RailTransition::kStairOwn | RailTransition::kDoorEnd));
                    piece->setDirection(Vector3::fromLocation3(Location3(away.x, away.y, 0.0)));
                    placed = true;
                    changed = true;
                }
            }
            if (!placed && held != nullptr && (held->getFlags() & RailTransition::kDoorEnd) != 0) {
                getRailTransitions().hold(slot, nullptr);
                changed = true;
            }
        }
    }
    // The handrails in 3D follow their new ends.
    if (changed) {
        setFacesValid(false);
    }
}
