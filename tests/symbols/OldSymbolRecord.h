#pragma once
// Library symbols as the oldest files stored them, built field by field for
// the readers of symbols and of the objects that hold them.
#include <cstdint>
#include <string>
#include <vector>

#include "common/ByteBuilder.h"

namespace old_symbol_record {

using testing_support::ByteBuilder;

// A symbol of the old layout: the fixture part, and for other records the
// stretch, option, colour and material part.
struct OldRecord {
    int32_t version = 250;
    bool fixture = true;
    std::string symbolName = "SINK1";
    uint8_t kind = 0;
    uint8_t subtype = 0;
    int16_t elevation = 0;
    float height = 30.0f;
    // The option word that becomes the symbol's flags.
    int16_t options = 0x10;

    std::vector<uint8_t> bytes() const
    {
        ByteBuilder b;
        // Before 300 every object began with 4 bytes of its own.
        if (version < 300) {
            b.zeros(4);
        }
        b.i16(3).zeros(10);
        std::string name8 = symbolName;
        name8.resize(8, '\0');
        for (char c : name8) {
            b.u8(uint8_t(c));
        }
        b.zeros(4).i16(options);
        b.f32(24.0f).f32(20.0f).f32(height);
        b.u8(subtype);
        std::string name21 = "Kitchen Sink";
        name21.resize(21, '\0');
        for (char c : name21) {
            b.u8(uint8_t(c));
        }
        b.zeros(4).f32(1.0f).f32(1.0f).f32(1.0f);
        if (version >= 200) {
            b.i16(elevation).zeros(2);
        } else {
            b.u8(255).u8(255).u8(255).u8(255);
        }
        for (char c : std::string("KITCHEN\0", 8)) {
            b.u8(uint8_t(c));
        }
        b.u8(kind);
        if (!fixture) {
            for (int i = 0; i < 18; ++i) {
                b.i16(i == 0 ? 32 : 0);
            }
            b.u8(1).u8(0).u8(0).zeros(32).i16(0x0002).u8(4);
            if (version >= 200) {
                for (int i = 0; i < 8; ++i) {
                    b.i16(int16_t(i + 1));
                }
                b.u8(0);
            } else {
                b.u8(3).u8(4).u8(5).u8(6).u8(7).zeros(12);
            }
        }
        return b.data;
    }
};

} // namespace old_symbol_record
