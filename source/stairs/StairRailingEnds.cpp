// Stairs met by railings: the end of a stair's handrail where a railing
// wall's end stands at it (whether a stair passes through a door:
// StairEndDoorway.cpp).
#include "stairs/StairRailingEnds.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "cad/picture.h"
#include "document/Document.h"
#include "document/plan.h"
#include "foundation/Units.h"
#include "rooms/roomParam.h"
#include "stairs/stairSection.h"
#include "stairs/stepObj.h"
#include "wall/Wall.h"

namespace {

// In nominal inches: the least reach from a railing's end to a stair rail's
// end that meets it.
constexpr double kRailEndLeastReach = 5.0;

// The first or last point of a stair side's handrail, with the rail's plan
// direction there (leaving the rail for the first point, going on past it
// for the last).
struct StairRailTip {
    Location3 point;
    double dx = 0.0;
    double dy = 0.0;
    bool found = false;
};

StairRailTip stairRailTip(const stairSection& section, int side, bool top)
{
    StairRailTip tip;
    const int32_t treads = section.fields().numTreads;
    if (treads <= 0) {
        return tip;
    }
    stepObj* step = section.getStep(top ? treads - 1 : 0);
    if (step == nullptr) {
        return tip;
    }
    const std::vector<Location3> run = step->getRailPoints(nullptr, top ? treads - 1 : 0, side);
    if (run.size() < 2) {
        return tip;
    }
    const Location3& at = top ? run.back() : run.front();
    const Location3& inward = top ? run[run.size() - 2] : run[1];
    const double length = std::hypot(at.x - inward.x, at.y - inward.y);
    if (!(length > 0.0)) {
        return tip;
    }
    tip.point = at;
    tip.dx = (at.x - inward.x) / length;
    tip.dy = (at.y - inward.y) / length;
    tip.found = true;
    return tip;
}

bool sideHasRail(const stairSection& section, int side)
{
    const bool joined = (section.fields().linkFlags & (1u << (4 + side))) != 0;
    return section.hasOptionBit(stairSection::kFlagRailing0 + side) &&
           (!joined || (side == 0 && section.fields().numTreads > 1));
}

} // namespace

bool stairRailingEnd(const Wall& wall, int end, Location2& point, Location2& direction, double& height)
{
    point = {};
    direction = {1.0, 0.0};
    height = 0.0;
    auto* floor = dynamic_cast<plan*>(wall.getPlan());
    if (floor == nullptr || (end != 0 && end != 1)) {
        return false;
    }
    const Location2 at = wall.getEndPoint(int16_t(end));
    const double reach = std::max(wall.getThickness() / 2.0 * 1.4, kRailEndLeastReach * gRoundUnitsPerInch);
    const double floorLevel = floor->getRoomPar().getFloorElevation() * gFineIncrement;
    // The stairs of the wall's floor, either end of their rails, and those
    // of the floor below climbing to it, the tops of their rails.
    Document* document = floor->getDocument();
    const plan* below = document != nullptr ? document->getFloorPlan(floor->getFloorNumber() - 1) : nullptr;
    double nearest = reach;
    bool found = false;
    for (const plan* searched : {static_cast<const plan*>(floor), below}) {
        if (searched == nullptr) {
            continue;
        }
        auto objects = const_cast<plan*>(searched)->getPicture().getObjectList().objects();
        while (lobject* member = objects.next()) {
            const auto* section = dynamic_cast<const stairSection*>(member);
            if (section == nullptr || (searched != floor && section->fields().direction != 0)) {
                continue;
            }
            for (const int side : {0, 1}) {
                if (!sideHasRail(*section, side)) {
                    continue;
                }
                for (const bool top : {false, true}) {
                    if (searched != floor && !top) {
                        continue;
                    }
                    const StairRailTip tip = stairRailTip(*section, side, top);
                    if (!tip.found) {
                        continue;
                    }
                    const double distance = std::hypot(tip.point.x - at.x, tip.point.y - at.y);
                    if (distance > nearest) {
                        continue;
                    }
                    nearest = distance;
                    found = true;
                    point = Location2(tip.point.x, tip.point.y);
                    height = tip.point.z - floorLevel;
                    // Along the wall's line, as the railing's other end
                    // directions run.
                    const Vector2 line = wall.getDirection();
                    const double sense = tip.dx * line.dx + tip.dy * line.dy < 0.0 ? -1.0 : 1.0;
                    direction = Location2(sense * tip.dx, sense * tip.dy);
                }
            }
        }
    }
    return found;
}
