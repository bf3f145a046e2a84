#include "rooms/room.h"
#include "cabinets/cabinet.h"
#include "cad/Line.h"
#include "cad/polyLine.h"
#include "error/MessagingSystem.h"
#include "document/plan.h"
#include "foundation/Units.h"
#include "rooms/RoomWallSide.h"
#include "symbols/baseSymbol.h"
#include "wall/Wall.h"

namespace {

// Library symbols of cabinets (kinds below 100) with either of these flags
// let their right and left sides stand against walls too.
constexpr uint32_t kSymbolSidesAgainstWalls = 0x400 | 0x800;
constexpr int32_t kFirstNonCabinetSymbolKind = 100;

bool sidesMayStandAgainstWalls(const cabinet& cab)
{
    const baseSymbol* symbol = cab.getLibrarySymbol();
    return symbol == nullptr ||
           (symbol->getSymbolKind() < kFirstNonCabinetSymbolKind && (symbol->getSymbolFlags() & kSymbolSidesAgainstWalls) != 0);
}

} // namespace

room::room() = default;

room::~room()
{
    unlinkWallSides();
}

RoomWallSide& room::addWallSide(Wall* wall, int16_t side, WallVertex* start, WallVertex* end)
{
    mWallSides.push_back(std::make_unique<RoomWallSide>());
    RoomWallSide& link = *mWallSides.back();
    link.set(wall, side, start, end);
    link.roomPtr = this;
    return link;
}

bool room::linkWallSides()
{
    for (const auto& link : mWallSides) {
        if (link->wall != nullptr && !link->wall->linkRoomWallSide(*link)) {
            return false;
        }
    }
    return true;
}

void room::unlinkWallSides()
{
    for (const auto& link : mWallSides) {
        if (link->wall != nullptr) {
            link->wall->unlinkRoomWallSide(*link);
        }
    }
}

bool room::contains(const Location2& point) const
{
    bool inside = false;
    const size_t n = mOutline.size();
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        const Location2& a = mOutline[i];
        const Location2& b = mOutline[j];
        if ((a.y > point.y) != (b.y > point.y) && point.x < a.x + (point.y - a.y) * (b.x - a.x) / (b.y - a.y)) {
            inside = !inside;
        }
    }
    return inside;
}

room* room::findAt(plan& floor, const Location2& point)
{
    SparsePtrArray<room*>& rooms = floor.getRooms();
    for (int32_t i = 0; i < rooms.size(); ++i) {
        room* candidate = rooms.getAt(i);
        if (candidate != nullptr && candidate->contains(point)) {
            return candidate;
        }
    }
    return nullptr;
}

void room::attachCabinetsToWalls()
{
    constexpr int16_t kBack = 2;
    const double tolerance = gLengthSubdivisions == 16 ? 0.5 : 1.0;
    for (const auto& link : mWallSides) {
        Wall* wall = link->wall;
        if (wall == nullptr || wall->isInvisible() || wall->isBeam() || wall->isRailing() || wall->isCurved()) {
            continue;
        }
        const pvector line = link->getEdgeLine();
        for (cabinet* cab : mCabinets) {
            if (cab == nullptr ||
                (cab->getNearWall(0) != nullptr && cab->getNearWall(1) != nullptr && cab->getNearWall(kBack) != nullptr)) {
                continue;
            }
            double range[2] = {0.0, 0.0};
            const int16_t side = cab->fitToWallLine(line, tolerance, range);
            if (side >= 3 || cab->getNearWall(side) != nullptr || (side != kBack && !sidesMayStandAgainstWalls(*cab))) {
                continue;
            }
            const double half = (range[1] - range[0]) / 2.0;
            if (range[1] >= half && line.getLength() - range[0] >= half) {
                const int16_t facing = link->getOtherSide();
                cab->setNearWall(side, wall);
                cab->setFacingSide(facing, side);
                wall->registerCabinet(facing, cab);
            }
        }
    }
}

void room::computeOutline()
{
    if (!mOutline.empty()) {
        return;
    }
    std::vector<Location2> corners;
    auto add = [&corners](const Location2& point) {
        if (corners.empty() || !(corners.back() == point)) {
            corners.push_back(point);
        }
    };
    for (const auto& link : mWallSides) {
        const pvector line = link->getEdgeLine();
        if (line.getLength() > 0.0) {
            add(line.getStart());
            add(line.getEndPoint(ENDV));
        }
    }
    if (corners.size() > 1 && corners.front() == corners.back()) {
        corners.pop_back();
    }
    mOutline = std::move(corners);
}

void room::buildOutline(double height, std::vector<std::unique_ptr<polyLineS2>>& outlines, uint16_t) const
{
    if (mOutline.size() < 3) {
        return;
    }
    auto outline = std::make_unique<polyLineS2>();
    const size_t n = mOutline.size();
    for (size_t i = 0; i < n; ++i) {
        outline->appendEdge(new Line(pvector(mOutline[i], mOutline[(i + 1) % n])));
    }
    outline->setClosed(true);
    outline->recalculate();
    if (outline->getArea() < 0.0) {
        outline->reverse();
        outline->recalculate();
    }
    outline->setElevation(height);
    outlines.push_back(std::move(outline));
}

double getRoomFloorHeight(const room* r, const plan* floor, bool withBase)
{
    if (floor == nullptr) {
        reportInternalError(__FILE__, __LINE__, 314000857);
        return 0.0;
    }
    const double height = r != nullptr && r->hasFloorAndCeiling() ? r->getFloorHeight() : 0.0;
    return withBase ? height + floor->getFloorElevation() : height;
}

double getRoomCeilingHeight(const room* r, const plan* floor, int32_t mode)
{
    if (floor == nullptr) {
        reportInternalError(__FILE__, __LINE__, 314000857);
        return 0.0;
    }
    const double height = r != nullptr && r->hasFloorAndCeiling()
                              ? r->getCeilingHeight()
                              : floor->getCeilingElevation() - floor->getFloorElevation();
    return mode > 0 ? height + floor->getFloorElevation() : height;
}
