#pragma once
// Height keys: a small value telling whether the rooms on two wall sides
// belong to one region of equal floor or ceiling height, and the stretches
// of a room's wall side that rooms across the wall cover.
#include <cstdint>

class RoomWallSide;
class room;

// A room's ceiling height and floor height relative to its floor (integer
// units) as its parameters hold them: an unset ceiling is the floor's
// default, an unset floor 0.
int32_t roomCeilingUnits(const room& r);
int32_t roomFloorUnits(const room& r);

struct RoomHeightKey {
    // Codes that stand in the value.
    static constexpr int32_t kComparedFlagged = int32_t(0x80000002u);
    static constexpr int32_t kExteriorRoom = int32_t(0x80000003u);
    static constexpr int32_t kNoRoom = int32_t(0x80000004u);

    int32_t value = 0;
    int16_t structureA = 0;
    int16_t structureB = 0;
    int16_t floorStructureType = 0;
    int16_t materialNumber = 0;
    int16_t flags = 0;

    void clear() { *this = RoomHeightKey(); }
    // Values (a key flagged 0x2 compares as kComparedFlagged), structureA,
    // the floor structure type and the flags; structureB and the material
    // do not count.
    bool equals(const RoomHeightKey& other) const;
};

// Tracing flags of the key modes.
namespace RoomKeyFlags {
constexpr int32_t kFloorMode = 0x10;
constexpr int32_t kCeilingMode = 0x20;
constexpr int32_t kNoStructure = 0x40;
constexpr int32_t kAltFloor = 0x80;
constexpr int32_t kAnyKeyMode = 0x30;
} // namespace RoomKeyFlags

// One stretch of a link's span along its wall: the link across that covers
// it, or none for a gap; from and to are distances from the wall's start.
struct OppositeCoverEntry {
    RoomWallSide* link = nullptr;
    double from = 0.0;
    double to = 0.0;
};

// While one of these is alive, the height keys of ordinary rooms are found
// once and kept: for the super-room passes, during which the rooms' heights
// and the floors' marks do not change. Scopes nest; the outermost one keeps.
class RoomHeightKeyScope {
public:
    RoomHeightKeyScope();
    ~RoomHeightKeyScope();
    RoomHeightKeyScope(const RoomHeightKeyScope&) = delete;
    RoomHeightKeyScope& operator=(const RoomHeightKeyScope&) = delete;

private:
    bool mOwns = false;
};
// The room's height key (room::getHeightKey), kept while a scope is alive;
// extra is set to what that call sets it to from 0, flagBits takes its bits.
RoomHeightKey heightKeyOf(const room& r, int32_t flags, int16_t& extra, int32_t& flagBits);
