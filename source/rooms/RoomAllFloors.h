#pragma once
// The steps of the all-floor room rebuild that groups rooms of equal floor
// or ceiling height into super rooms, open for the tests of each step.
#include <cstddef>
#include <cstdint>
#include <vector>

class RoomWallSide;
class basePlan;
class plan;
class room;

namespace SuperRooms {
// The tracing flags of a mode: 0x20 by ceiling (200), 0x10 by floor (201),
// 0x60 by ceiling without structure (202).
int16_t groupingFlags(int16_t mode);
// The ceiling height that marks attic rooms during a mode-202 pass.
int32_t atticCeilingMarker();
// Attic rooms (type 28) of the floor, for the pass (restore 0) and back.
void adjustAtticRooms(plan& floor, int16_t mode, int16_t restore);
// From index on, the first link of the room that is not paired with a link
// of the same room on the other side of the same wall; true when none is
// left.
bool nextUnpairedWallSide(const room& r, size_t& index);
// Which links of the room are paired so, in the room's order; the same
// search over that answer.
std::vector<uint8_t> pairedWallSides(const room& r);
bool nextUnpairedWallSide(const room& r, const std::vector<uint8_t>& paired, size_t& index);
// The links on the same wall side whose point spans overlap the link's
// strictly: of ordinary rooms for a super-room link, of ceiling super rooms
// otherwise. At most capacity (a fuller list is reported); a link equal to
// the last one taken is not taken again.
int16_t collectOverlappingSides(const RoomWallSide& link, RoomWallSide* entries[], int16_t capacity);
// Marks the rooms of the floor that the super rooms of the type listed from
// position on cover, and gives those super rooms their largest and attic
// neighbours; position becomes the list's size. A room whose sequence lies
// outside the table is reported and not marked.
void markSuperRoomCover(int32_t& position, int16_t covered[], int32_t rmSize, int16_t type, plan& floor,
                        RoomWallSide* entries[], int16_t capacity);
// Lets go of what the passes kept of a floor's super rooms to pass it again
// unchanged: when the floor goes.
void forgetFloorPasses(const basePlan& floor);
} // namespace SuperRooms
