// Records of the oldest designs' floors, one record file per floor, in the
// layout of version 938: a room, its room type parameters, a text and a
// dimension line with its marks.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "common/ByteBuilder.h"
#include "common/EmptyPartBytes.h"
#include "common/OldWallFloorFile.h"
#include "document/baseIOStream.h"
#include "foundation/Location2.h"
#include "model/LayerID.h"
#include "rooms/room.h"
#include "rooms/roomParam.h"
#include "text/textObj.h"

namespace old_room_record {

constexpr int16_t kVersion = old_wall_record::kRecordFileVersion;
constexpr int16_t kRoomRecordType = 23;
constexpr int16_t kDimensionRecordType = 24;
constexpr int16_t kTextRecordType = 25;
constexpr int16_t kRoomTypeRecordType = 59;

// Writes the bytes over the record from the offset on.
inline void putAt(std::vector<uint8_t>& record, size_t at, const std::vector<uint8_t>& bytes)
{
    std::copy(bytes.begin(), bytes.end(), record.begin() + long(at));
}

// A room of the type whose label point is given, naming its slot (-1: none)
// and whether the text record after it is its label; the rest zeros.
inline std::vector<uint8_t> roomRecord(uint8_t type, const Location2& label, int32_t slot, bool takesLabel)
{
    std::vector<uint8_t> record =
        old_wall_record::zeroRecord(kVersion, [](baseIOStream& stream) { room().read(stream); });
    testing_support::ByteBuilder head;
    // Type, both areas, the label point, a value, the arc mark, the slot,
    // the roof group, then the word that tells whether a label follows.
    head.u8(type).f64(0.0).f64(0.0).f64(label.x).f64(label.y).i32(0).i16(0).i32(slot).i16(0).i32(takesLabel ? 1 : 0);
    putAt(record, 0, head.get());
    return record;
}

// Room type parameters with the ceiling height given (in steps), every
// other value zero.
inline std::vector<uint8_t> roomTypeRecord(int32_t ceiling)
{
    std::vector<uint8_t> record =
        old_wall_record::zeroRecord(kVersion, [](baseIOStream& stream) { roomParam(false).read(stream); });
    testing_support::ByteBuilder height;
    height.i32(ceiling);
    // After the flag word.
    putAt(record, 4, height.get());
    return record;
}

// A text of the words given, 10 high, at the point, read along the x axis:
// its start point, the length of its words, the size, the box's length, the
// direction code (1: the box of these files stands a quarter turned), then
// the words after the flag word.
inline std::vector<uint8_t> textRecord(const std::string& words, const Location2& at)
{
    std::vector<uint8_t> record =
        old_wall_record::zeroRecord(kVersion, [](baseIOStream& stream) { textObj(nullptr).read(stream); });
    testing_support::ByteBuilder head;
    head.f64(at.x).f64(at.y).i32(int32_t(words.size())).f64(10.0).f64(0.0).i16(1);
    putAt(record, 0, head.get());
    // Start point 16, length 4, size 8, box length 8, direction 2, two
    // callout values 3, layer, font 2, flags 4.
    const size_t wordsAt =
        16 + 4 + 8 + 8 + 2 + 3 +
        testing_support::emptyPartAt(kVersion, [](baseIOStream& s) { LayerID id; id.read(s); }).size() + 2 + 4;
    std::vector<uint8_t> text(words.begin(), words.end());
    text.push_back(0);
    record.insert(record.begin() + long(wordsAt), text.begin(), text.end());
    return record;
}

// One mark of an old dimension line: its place along the line, the kind
// and slot of the object it names and the sub-index (an opening's ordinal).
struct OldMark {
    double position = 0.0;
    int32_t ownerKind = 0;
    int32_t slot = 0;
    int32_t subIndex = -1;
};

// A dimension line from the start along the direction (a unit vector) over
// the length, with its marks.
inline std::vector<uint8_t> dimensionRecord(const Location2& start, double dx, double dy, double length,
                                            const std::vector<OldMark>& marks)
{
    testing_support::ByteBuilder b;
    b.f64(start.x).f64(start.y).f64(dx).f64(dy).f64(length);
    // Kind 1, a hand-drawn line; its layer.
    b.i16(1).append(testing_support::emptyPartAt(kVersion, [](baseIOStream& s) { LayerID id; id.read(s); }));
    b.i32(int32_t(marks.size()));
    for (const OldMark& mark : marks) {
        // Position, the old separate offset, distance, point kind, index
        // and flags, the object named, the text offset, the extension.
        b.f64(mark.position).i16(0).f64(12.0).i32(0).i32(0).u8(0);
        b.i32(mark.ownerKind).i32(mark.slot).i32(mark.subIndex);
        b.i16(0).i16(0);
        b.f64(0.0).f64(0.0).u8(1).f64(0.0).u8(0).u8(0);
    }
    // Flags, arrow style and size, the numbers 6 in high (in sixteenths;
    // the empty floor bodies of the tests give the plan's own height 0),
    // colour, the offset.
    b.u8(1).u8(255).i16(32766).i16(96).u8(0).u8(0).u8(0).f64(0.0);
    return b.get();
}

} // namespace old_room_record
