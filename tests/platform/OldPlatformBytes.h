#pragma once
// The platform's own part of its stored form as older versions laid it out,
// built field by field in reading order.
#include <cstdint>
#include <vector>

#include "common/ByteBuilder.h"
#include "foundation/Location2.h"
#include "foundation/Vector2.h"

namespace platform_bytes {

// The platform's own part in the layout of a version, in reading order.
struct OldMembers {
    double elevation = 97.5;
    int16_t thickness = 150;
    Location2 interior{12.0, 30.0};
    int16_t floorNo = 1;
    uint8_t kind = 3;
    uint32_t flags = 0x80;
    int32_t roomNo = -1;
    int32_t roomNo2 = -1;
    int32_t linked = 4;
    Vector2 aux{0.0, 1.0, 5.0};
    int16_t material = 21;
    int16_t floorType = 7;
    int16_t extra = 8;
    uint8_t tag = 5;

    std::vector<uint8_t> bytes(int32_t v) const
    {
        testing_support::ByteBuilder b;
        v >= 900 ? b.f64(elevation) : b.f32(float(elevation));
        b.i16(thickness);
        if (v < 300) {
            b.zeros(4);
        }
        b.f64(interior.x).f64(interior.y);
        b.i16(floorNo).u8(kind);
        v >= 1088 ? b.u32(flags) : b.u8(int(flags & 0xFF));
        v >= 900 ? b.i32(roomNo).i32(roomNo2) : b.i16(roomNo).i16(roomNo2);
        b.i32(linked);
        if (v >= 168) {
            if (v < 300) {
                b.zeros(4);
            }
            b.f64(aux.dx).f64(aux.dy).f64(aux.length);
            if (v < 916) {
                b.zeros(2);
            }
        }
        if (v >= 415) {
            b.i16(material).i16(floorType).i16(extra);
        }
        if (v >= 926) {
            b.u8(tag);
        }
        return b.data;
    }
};

} // namespace platform_bytes
