// Electrical items in 3D: the symbol's mesh at the item's elevation, and
// switches and outlets side by side on a wall built as one gang.
#include <algorithm>
#include <cmath>
#include <vector>

#include "cabinets/cabinet.h"
#include "document/plan.h"
#include "electrical/Electrical.h"
#include "foundation/Units.h"
#include "foundation/VixUtil.h"
#include "foundation/transform3.h"
#include "rooms/RoomWallSide.h"
#include "rooms/room.h"
#include "symbols/SymbolFaceSettings.h"
#include "symbols/baseSymbol.h"
#include "view3d/plan3D.h"
#include "wall/Wall.h"

namespace {

// Symbol flags of heights.
constexpr uint32_t kMeasuredFromRoomFloor = 0x10;
constexpr uint32_t kFromFloorOffset = 0x4;
constexpr uint32_t kOnCounter = 0x2;
constexpr uint32_t kHangsUnderWallCabinet = 0x2000000;
constexpr uint32_t kGangable = 0x20 | 0x40;
// The face kind of electrical items.
constexpr int32_t kElectricalFaceKind = 25;
// The most members gathered from a wall at a time.
constexpr size_t kGangBatch = 32;
// The least height scale a symbol is built with.
constexpr double kLeastHeightScale = 0.5;

// The floor elevation under a point: the room's there, else the plan's.
double floorElevationAt(const plan& floor, const Location2& point)
{
    const int32_t index = floor.findRoomAt(point);
    const room* r = index >= 0 ? const_cast<plan&>(floor).getRooms().getAt(index) : nullptr;
    return getRoomFloorHeight(r, &floor, true) * gFineIncrement;
}

} // namespace

room* Electrical::getFacedRoom() const
{
    const Wall* wall = getAttachedWall();
    if (wall == nullptr) {
        return nullptr;
    }
    // The room links of a wall count their sides as its items do, side 1
    // measured from the wall's end.
    double d = mWallSide == 1 ? wall->getLength() - mPosition.x : mPosition.x;
    d = std::max(0.01, std::min(d, wall->getLength() - 0.01));
    const RoomWallSide* link = wall->findRoomWallSide(mWallSide == 1 ? 1 : 0, d, false);
    return link != nullptr ? link->roomPtr : nullptr;
}

double Electrical::getCenterElevation(int16_t& mountCode) const
{
    const baseSymbol* symbol = getSymbol();
    const auto* floor = dynamic_cast<const plan*>(mPlan);
    const double own = mHeight * gFineIncrement;
    if (symbol == nullptr || floor == nullptr) {
        return 2.0 * gUnitsPerFoot;
    }
    const uint32_t flags = symbol->getSymbolFlags();
    if ((flags & kMeasuredFromRoomFloor) != 0) {
        mountCode = 0;
        if (getAttachedWall() != nullptr) {
            return getRoomFloorHeight(getFacedRoom(), floor, true) * gFineIncrement + own;
        }
        return own + floorElevationAt(*floor, getLocation());
    }
    auto& cabinets = const_cast<plan&>(*floor);
    double distances[2] = {0.0, 0.0};
    if ((flags & (kFromFloorOffset | kOnCounter)) != 0) {
        mountCode = 2;
        // On a counter: up from the top of the cabinet under the item.
        if ((flags & kOnCounter) != 0) {
            if (const cabinet* under = findCabinetAt(cabinets, getLocation(), distances)) {
                return under->getFloorElevation() + under->getTopHeight() * gFineIncrement + own;
            }
        }
        return floorElevationAt(*floor, getLocation()) + own;
    }
    if ((flags & kHangsUnderWallCabinet) != 0) {
        // Down from the bottom of the cabinet it hangs under (not from a
        // full-height one).
        if (const cabinet* over = findCabinetAt(cabinets, getLocation(), distances);
            over != nullptr && over->getKind() != cabinet::kFullHeight) {
            mountCode = 1;
            return over->getFloorElevation() + over->getBottomHeight() * gFineIncrement - own;
        }
    }
    mountCode = 1;
    const int32_t index = floor->findRoomAt(getLocation());
    const room* r = index >= 0 ? const_cast<plan*>(floor)->getRooms().getAt(index) : nullptr;
    return getRoomCeilingHeight(r, floor, 1) * gFineIncrement - own;
}

void Electrical::build3DFaces(plan3D& model)
{
    Wall* wall = getAttachedWall();
    if (wall != nullptr && (getSymbolFlags() & kGangable) != 0) {
        buildWallGangs(model, *wall, this);
        return;
    }
    buildFaces(model);
}

void Electrical::buildFaces(plan3D& model)
{
    baseSymbol* symbol = getSymbol();
    if (symbol == nullptr) {
        return;
    }
    ensureHeight();
    int16_t mountCode = 0;
    const double z = getCenterElevation(mountCode);
    mElevation = z;
    // Measured up from the floor, a wall item stands in front of the
    // cabinets on its side at its height.
    const PlacementFrame frame = getPlacementFrame(mountCode == 0 ? mHeight : 0);
    const Vector2& f = frame.facing;
    Location2 at = frame.centre;
    if (getAttachedWall() != nullptr) {
        // Just in front of the wall's surface.
        const double out = 0.1 * gRoundUnitsPerInch;
        at = Location2(frame.anchor.x + f.dx * out, frame.anchor.y + f.dy * out);
    }
    // Library symbols face down the plan (3π/2): turned from there to F.
    constexpr double d0x = 0.0;
    constexpr double d0y = -1.0;
    const double c = d0x * f.dx + d0y * f.dy;
    const double s = d0x * f.dy - d0y * f.dx;
    transform3 placement;
    placement.setMatrix({c, -s, 0.0, at.x, s, c, 0.0, at.y, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 0.0, 1.0});
    if (symbol->getScale(2) < kLeastHeightScale) {
        symbol->setScale(2, kLeastHeightScale);
    }
    SymbolFaceSettings settings;
    settings.words = {symbol->getSubtype(), -1, 0, 0, 0, 0, 0, 0};
    symbol->buildMeshFaces(&model, mNumber, kElectricalFaceKind, placement, z,
                           (symbol->getSymbolFlags() & baseSymbol::kMirrored) != 0, &settings, symbol->getMesh(true),
                           false, true, nullptr);
}

std::vector<double> Electrical::gangSlots(const std::vector<GangMember>& members)
{
    std::vector<double> slots(members.size(), 0.0);
    const double reach = 9.0 * gRoundUnitsPerInch;
    size_t first = 0;
    while (first < members.size()) {
        const GangMember& lead = members[first];
        size_t end = first + 1;
        double sum = lead.along;
        while (end < members.size()) {
            const GangMember& next = members[end];
            if (next.along - members[end - 1].along > reach || next.height != lead.height || next.width != lead.width ||
                next.tall != lead.tall || lead.tall < lead.width) {
                break;
            }
            sum += next.along;
            ++end;
        }
        const auto n = static_cast<double>(end - first);
        double slot = sum / n - (n - 1.0) * gRoundUnitsPerInch;
        for (size_t i = first; i < end; ++i) {
            slots[i] = slot;
            slot += 2.0 * gRoundUnitsPerInch;
        }
        first = end;
    }
    return slots;
}

void Electrical::buildWallGangs(plan3D& model, Wall& wall, Electrical* only)
{
    const std::vector<lobject*> mounted = wall.getMountedObjects();
    size_t next = 0;
    while (next < mounted.size()) {
        std::vector<GangMember> members;
        for (; next < mounted.size() && members.size() < kGangBatch; ++next) {
            auto* item = dynamic_cast<Electrical*>(mounted[next]);
            const baseSymbol* symbol = item != nullptr ? item->getSymbol() : nullptr;
            if (symbol == nullptr || (symbol->getSymbolFlags() & kGangable) == 0) {
                continue;
            }
            members.push_back({item, item->mPosition.x, item->mHeight, symbol->getDimensionSteps(0),
                               symbol->getDimensionSteps(2)});
        }
        // Ties keep the wall's order.
        std::stable_sort(members.begin(), members.end(),
                         [](const GangMember& a, const GangMember& b) { return a.along < b.along; });
        const std::vector<double> slots = gangSlots(members);
        for (size_t i = 0; i < members.size(); ++i) {
            Electrical& member = *members[i].item;
            if (only != nullptr && &member != only) {
                continue;
            }
            const double kept = member.mPosition.x;
            member.mPosition.x = slots[i];
            member.buildFaces(model);
            member.mPosition.x = kept;
        }
    }
}
