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

} // namespace

bool stairHandrailEnd(const stairSection& section, int side, bool top, Location3& point, Location2& direction)
{
    const bool joined = (section.fields().linkFlags & (1u << (4 + side))) != 0;
    const int32_t treads = section.fields().numTreads;
    if (!section.hasOptionBit(stairSection::kFlagRailing0 + side) || (joined && !(side == 0 && treads > 1)) ||
        treads <= 0) {
        return false;
    }
    stepObj* step = section.getStep(top ? treads - 1 : 0);
    if (step == nullptr) {
        return false;
    }
    const std::vector<Location3> run = step->getRailPoints(nullptr, top ? treads - 1 : 0, side);
    if (run.size() < 2) {
        return false;
    }
    const Location3& at = top ? run.back() : run.front();
    const Location3& inward = top ? run[run.size() - 2] : run[1];
    const double length = std::hypot(at.x - inward.x, at.y - inward.y);
    if (!(length > 0.0)) {
        return false;
    }
    point = at;
    direction = Location2((at.x - inward.x) / length, (at.y - inward.y) / length);
    return true;
}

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
                for (const bool top : {false, true}) {
                    Location3 tip;
                    Location2 away;
                    if ((searched != floor && !top) || !stairHandrailEnd(*section, side, top, tip, away)) {
                        continue;
                    }
                    const double distance = std::hypot(tip.x - at.x, tip.y - at.y);
                    if (distance > nearest) {
                        continue;
                    }
                    nearest = distance;
                    found = true;
                    point = Location2(tip.x, tip.y);
                    height = tip.z - floorLevel;
                    // Along the wall's line, as the railing's other end
                    // directions run.
                    const Vector2 line = wall.getDirection();
                    const double sense = away.x * line.dx + away.y * line.dy < 0.0 ? -1.0 : 1.0;
                    direction = Location2(sense * away.x, sense * away.y);
                }
            }
        }
    }
    return found;
}
