// The free space along a wall for its openings.
#include "wall/WallOpeningRange.h"

#include <algorithm>
#include <cmath>

#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "foundation/Units.h"
#include "openings/door.h"
#include "openings/opening.h"
#include "rooms/RoomWallSide.h"
#include "rooms/room.h"
#include "wall/Wall.h"
#include "wall/WallVertex.h"

namespace {

// Object type numbers of what a wall holds.
constexpr int32_t kRangeDoorType = 9;
constexpr int32_t kRangeWindowType = 10;
constexpr int32_t kRangeFireplaceType = 13;
constexpr int32_t kRangePierType = 14;
constexpr int32_t kRangeHatchType = 28;
constexpr int32_t kRangePlatformOpeningType = 54;
constexpr int32_t kRangeMulledUnitType = 55;
// Commands that stand for an opening not yet made.
constexpr int32_t kHingedDoorCommand = 335;
constexpr int32_t kLastDoorCommand = 339;
constexpr int32_t kDoorwayCommand = 20051;
constexpr int32_t kWindowCommand = 341;
constexpr int32_t kFireplaceCommand = 457;
// The plan option that turns the trim allowances off.
constexpr int kNoTrimAllowanceOption = 55;
// Rooms beside which a door keeps no trim: type groups 3 and 9, and rooms
// of no type smaller than 48 in squared.
constexpr int16_t kNoDoorTrimGroupA = 3;
constexpr int16_t kNoDoorTrimGroupB = 9;
constexpr double kSmallRoomSideInches = 48.0;
// Trim sizes: the side trim at 0 (1 for a room of group 0), the trim added
// to it at 4 (5).
constexpr int32_t kSideTrim = 0;
constexpr int32_t kExtraTrim = 4;
// How far inside its span (inches) a neighbour may end before it stops
// narrowing the range.
constexpr double kSpanSlackInches = 1.0;
constexpr double kNoSpan = 32766.0;

int32_t objectTypeOf(const lobject& object)
{
    return object.which();
}

// The type of the opening the command stands for, in the type tests.
int32_t commandType(int32_t command)
{
    if (command == kFireplaceCommand) {
        return kRangeFireplaceType;
    }
    return command == kHingedDoorCommand ? kRangeDoorType : 0;
}

// The type whose default trims an opening not yet made takes.
int32_t commandTrimType(int32_t command)
{
    if ((command >= kHingedDoorCommand && command <= kLastDoorCommand) || command == kDoorwayCommand) {
        return kRangeDoorType;
    }
    return command == kWindowCommand ? kRangeWindowType : 0;
}

// Which side of the wall (0 left, 1 right) the other wall's line lies on
// wholly, measured from the line through the vertex along this wall; -1
// when it lies on both or on the line.
int16_t wholeSideOf(const Wall& wall, const Wall& other, const Location2& through)
{
    const Vector2 along = wall.getDirection();
    int16_t side = -1;
    for (int16_t end = 0; end < 2; ++end) {
        const Location2 p = other.getReferenceLine().getEndPoint(end == 0 ? STARTV : ENDV);
        const double cross = along.dx * (p.y - through.y) - along.dy * (p.x - through.x);
        if (std::fabs(cross) < 1e-6) {
            continue;
        }
        const int16_t here = cross > 0.0 ? 0 : 1;
        if (side >= 0 && side != here) {
            return -1;
        }
        side = here;
    }
    return side;
}

const room* roomOnSide(const Wall& wall, int16_t side, double x)
{
    const RoomWallSide* link = wall.getRoomWallSideAt(side == 0 ? 1 : 0, x, false);
    return link != nullptr ? link->roomPtr : nullptr;
}

// A pocket door; a single leaf slides into the wall on its hinge side up to
// this width (less a unit), wider ones split into both sides.
constexpr double kWidestSinglePocketFeet = 4.0;
bool isPocketDoor(const door& leaf)
{
    return leaf.getDoorKind(true) == door::kKindPocket;
}

bool overlapsVertically(int32_t bottomA, int32_t topA, int32_t bottomB, int32_t topB)
{
    return bottomA < topB && bottomB < topA;
}

} // namespace

double openingTrimSize(int32_t openingType, int32_t index)
{
    const bool trimmed = openingType == kRangeDoorType || openingType == kRangeWindowType || openingType == kRangeMulledUnitType;
    return trimmed && index >= 0 && index <= 3 ? 3.0 * gRoundUnitsPerInch : 0.0;
}

NeighbourVertices findNeighbourVertices(const Wall& wall, const opening* placed, double x, bool useInterior)
{
    NeighbourVertices found;
    const std::vector<WallVertexPtr>& vertices = wall.getVertices();
    found.distances[1] = wall.getLength();
    if (vertices.empty()) {
        return found;
    }
    found.walls[0] = wall.getOtherWallAt(vertices.front().get());
    found.walls[1] = wall.getOtherWallAt(vertices.back().get());
    if (!useInterior) {
        return found;
    }
    const double width = placed != nullptr ? placed->getWidth() : 0.0;
    const double reach = x + std::max(0.0, width / 2.0 - 6.0 * gRoundUnitsPerInch);
    for (size_t i = 1; i + 1 < vertices.size(); ++i) {
        const WallVertex* vertex = vertices[i].get();
        const Wall* met = wall.getOtherWallAt(vertex);
        if (met == nullptr) {
            continue;
        }
        const double d = wall.getDistanceAlong(vertex->getLocation());
        if (d <= reach) {
            found.distances[0] = d;
            found.walls[0] = met;
        } else {
            found.distances[1] = d;
            found.walls[1] = met;
            break;
        }
    }
    return found;
}

opening* getOpeningRange(const Wall& wall, const opening* placed, double x, double& min, double& max, int32_t command,
                         const std::vector<const lobject*>* exclusions, int32_t top, int32_t bottom, bool noPairing,
                         bool skipOpenings)
{
    (void)noPairing;
    const int32_t type = placed != nullptr ? objectTypeOf(*placed) : commandType(command);
    const double length = wall.getLength();
    min = 0.0;
    max = length;
    if (type == kRangeHatchType || x < -0.01 || x > length + 0.01) {
        return nullptr;
    }
    const NeighbourVertices near = findNeighbourVertices(wall, placed, x, type != kRangePierType);
    double ends[2];
    for (int i = 0; i < 2; ++i) {
        ends[i] = (near.walls[i] != nullptr ? near.walls[i]->getThickness() : wall.getThickness()) / 2.0;
    }
    // The trims: an opening's own, or the default door's or window's for
    // the command.
    const int32_t trimType = placed != nullptr ? type : commandTrimType(command);
    const auto trimSize = [placed, trimType](int32_t index) {
        return placed != nullptr ? placed->getSizeLength(index) : openingTrimSize(trimType, index);
    };
    const double trim = trimSize(kExtraTrim) + trimSize(kSideTrim);
    double sides[2] = {trim, trim};
    const plan* floor = wall.getFloor();
    if (type == kRangeDoorType || type == kRangeWindowType) {
        const std::vector<WallVertexPtr>& vertices = wall.getVertices();
        for (int i = 0; i < 2; ++i) {
            if (near.walls[i] == nullptr || vertices.empty()) {
                continue;
            }
            const Location2 through = wall.getPointAlong(near.distances[i]);
            const int16_t s = wholeSideOf(wall, *near.walls[i], through);
            const room* r = s >= 0 ? roomOnSide(wall, s, x) : nullptr;
            if (r == nullptr) {
                continue;
            }
            // Openings keep no trim options yet: their trims show on both
            // sides.
            const int16_t group = r->getRoomTypeGroup();
            const double smallArea = std::pow(kSmallRoomSideInches * gRoundUnitsPerInch, 2.0);
            const bool noDoorTrim = type == kRangeDoorType && (group == kNoDoorTrimGroupA || group == kNoDoorTrimGroupB ||
                                                         (r->getRoomType() == RoomType::kUnspecified &&
                                                          std::fabs(r->getSignedArea()) < smallArea));
            if (noDoorTrim) {
                sides[i] = 0.0;
            } else {
                const int32_t e = group == 0 ? 1 : 0;
                sides[i] = trimSize(kExtraTrim + e) + trimSize(e);
            }
        }
    }
    const Document* document = floor != nullptr ? floor->getDocument() : nullptr;
    const bool trimsOff = document != nullptr && document->hasDisplayOption(kNoTrimAllowanceOption);
    if (trimsOff || wall.isRailing() || wall.isAtticWall()) {
        sides[0] = sides[1] = 0.0;
    }
    for (int i = 0; i < 2; ++i) {
        sides[i] = type == kRangePierType && placed != nullptr ? -placed->getWidth() / 2.0 : sides[i] + ends[i];
    }
    min = near.distances[0] + sides[0];
    max = near.distances[1] - sides[1];
    if (skipOpenings) {
        return nullptr;
    }
    return limitByOpenings(wall, placed, x, min, max, command, exclusions, top, bottom);
}

opening* limitByOpenings(const Wall& wall, const opening* placed, double x, double& min, double& max, int32_t command,
                         const std::vector<const lobject*>* exclusions, int32_t top, int32_t bottom)
{
    const double inch = gRoundUnitsPerInch;
    double spanStart = kNoSpan;
    double spanEnd = -kNoSpan;
    if (placed != nullptr) {
        spanStart = placed->getPositionAlong() - placed->getWidth() / 2.0;
        spanEnd = placed->getPositionAlong() + placed->getWidth() / 2.0;
    }
    const int32_t type = placed != nullptr ? objectTypeOf(*placed) : commandType(command);
    const plan* floor = wall.getFloor();
    const genPlanInfo* info = floor != nullptr ? floor->getGenInfo() : nullptr;
    const double clearance =
        info != nullptr && floor != nullptr ? info->getOpeningClearance() * floor->getFineIncrement() : 0.0;
    opening* nearest = nullptr;
    double nearestDistance = 0.0;
    for (lobject* object : wall.getOpeningList()) {
        auto* other = dynamic_cast<opening*>(object);
        if (other == nullptr || other == placed) {
            continue;
        }
        const int32_t otherType = objectTypeOf(*other);
        if (otherType == kRangeHatchType || otherType == kRangePlatformOpeningType) {
            continue;
        }
        // Piers are weighed only against piers.
        if ((type == kRangePierType) != (otherType == kRangePierType)) {
            continue;
        }
        const double centre = other->getPositionAlong();
        if (placed == nullptr) {
            // Openings keep no floor marker yet: with no height given every
            // opening counts.
            if (top != kOpeningRangeAnyHeight &&
                !overlapsVertically(bottom, top, other->getBottomHeight(), other->getTopHeight())) {
                continue;
            }
        } else if (!overlapsVertically(placed->getBottomHeight(), placed->getTopHeight(), other->getBottomHeight(),
                                       other->getTopHeight()) ||
                   (centre >= spanStart && centre <= spanEnd)) {
            continue;
        }
        if (exclusions != nullptr && std::find(exclusions->begin(), exclusions->end(), object) != exclusions->end()) {
            continue;
        }
        const bool fireplaces = type == kRangeFireplaceType && otherType == kRangeFireplaceType;
        double half = other->getWidth() / 2.0 + (fireplaces ? 0.0 : clearance);
        double at = other->getPositionAlong();
        if (const auto* leaf = dynamic_cast<const door*>(other); leaf != nullptr && isPocketDoor(*leaf)) {
            // The pocket beside the opening takes wall as well: a single
            // leaf's on its hinge side, a double leaf's halves on both.
            half = other->getWidth() + clearance;
            if (other->getWidth() <= kWidestSinglePocketFeet * double(gUnitsPerFoot) - 1.0) {
                at += (leaf->getHingeSide() == 1 ? 0.5 : -0.5) * other->getWidth();
            }
        }
        if (nearest == nullptr || std::fabs(at - x) < nearestDistance) {
            nearest = other;
            nearestDistance = std::fabs(at - x);
        }
        if (at < x) {
            const double limit = at + half;
            if (limit > min && (command != 0 || limit <= spanStart + kSpanSlackInches * inch)) {
                min = limit;
            }
        } else {
            const double limit = at - half;
            if (limit < max && (command != 0 || limit >= spanEnd - kSpanSlackInches * inch)) {
                max = limit;
            }
        }
    }
    return nearest;
}

opening* moveOutOfOpenings(const Wall& wall, double x, double& newX, double& depth)
{
    newX = x;
    depth = 0.0;
    std::vector<opening*> ordered;
    for (lobject* object : wall.getOpeningList()) {
        if (auto* placed = dynamic_cast<opening*>(object)) {
            ordered.push_back(placed);
        }
    }
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const opening* a, const opening* b) { return a->getPositionAlong() < b->getPositionAlong(); });
    for (opening* placed : ordered) {
        const double at = placed->getPositionAlong();
        const double start = at - placed->getWidth() / 2.0;
        const double end = at + placed->getWidth() / 2.0;
        if (start > x) {
            return nullptr;
        }
        if (end < x) {
            continue;
        }
        const int32_t type = objectTypeOf(*placed);
        if (type == kRangeDoorType || type == kRangeFireplaceType) {
            if (x < at) {
                newX = start - 0.01;
            } else if (x > at) {
                newX = end + 0.01;
            }
            return placed;
        }
        if (type == kRangePierType || type == kRangeHatchType || type == kRangePlatformOpeningType) {
            continue;
        }
        return placed;
    }
    return nullptr;
}
