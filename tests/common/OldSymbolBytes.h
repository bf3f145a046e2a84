/*
 * Turns a handful of test-chosen values into the byte run a symbol reader takes at one version. A
 * test fills the struct, sets the version and calls bytes(), which appends the fields strictly in
 * stored order and lets the version decide which are present and how wide they are. The runs for
 * base parts are measured by running the real readers, so they follow those readers, while the
 * symbol's own fields are spelled out here and must be kept in step by hand.
 */
#pragma once
// The stored form of a library symbol at an older version, with empty base
// parts, laid out byte by byte for the readers' tests.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "common/ByteBuilder.h"
#include "document/FileVersions.h"
#include "foundation/Vector2.h"
#include "foundation/rgbColor.h"
#include "materials/materialListAPI.h"
#include "model/lobject.h"
#include "model/privilegedObject.h"
#include "symbols/ZeroBytes.h"

namespace testing_support {

// The stored form of a symbol at an older version, with empty base parts.
struct OldSymbol {
    // Has no default: left out of an initializer list it becomes 0, which selects the oldest
    // branches.
    int32_t version;
    uint32_t flags = 0;
    int16_t subtype = 0;
    int32_t kind = 0;
    int32_t elevation = 0;
    std::array<float, 3> dimensions{20.0f, 10.0f, 30.0f};
    std::array<uint8_t, 3> stretchCount{0, 0, 0};
    // Written only before kVersionSymbolMaterialParts; later versions get fixed values instead, so
    // setting it there changes nothing.
    std::array<int16_t, 8> oldMaterials{-5, -32767, -32768, 3, 0, 0, 0, 0};
    double lightLength = 0.0;
    // The attributes part as the version stores it; empty, the empty form.
    std::vector<uint8_t> attributes;

    std::vector<uint8_t> bytes() const
    {
        const int32_t v = version;
        testing_support::ByteBuilder b;
        if (v >= kVersionSymbolIdentity) {
            b.i32(-1);
        }
        b.zeros(zeroBytesReadAt(v, [](baseIOStream& in) {
            lobject plain;
            plain.read(in);
        }));
        // Bytes given here go in unchecked, so they must already be in the layout of the same
        // version.
        if (attributes.empty()) {
            b.zeros(zeroBytesReadAt(v, [](baseIOStream& in) { privilegedObject().readPrivileged(in); }));
        } else {
            b.append(attributes);
        }
        if (v >= kVersionSymbolListComponent) {
            b.zeros(zeroBytesReadAt(v, [](baseIOStream& in) { materialListComponentObj().read(in); }));
        }
        // Length first, then the characters with no terminator: 10, then the ten bytes of
        // "Sink!Evier".
        if (v < kVersionSymbolNameInAttributes) {
            const std::string name = "Sink!Evier";
            b.i32(int64_t(name.size()));
            for (char c : name) {
                b.u8(uint8_t(c));
            }
        }
        b.u32(flags).i16(subtype).i32(kind).i32(-1).i32(-1);
        // Before the wide values only 16 bits are stored, so a test's elevation must fit in them.
        if (v >= kVersionSymbolWideValues) {
            b.i32(elevation);
        } else {
            b.i16(elevation);
        }
        if (v >= kVersionSymbolLightLength) {
            b.f64(lightLength);
        }
        if (v >= kVersionSymbolColor) {
            b.zeros(zeroBytesReadAt(v, [](baseIOStream& in) { byLayerColor().read(in); }));
        } else {
            b.i16(255);
        }
        if (v >= kVersionSymbolLibraryFlag) {
            b.u8(0);
        }
        for (float d : dimensions) {
            b.f32(d);
        }
        b.f32(1.0f).f32(1.5f).f32(1.0f);
        // Eighteen values, all zero except 48 at index 6 and 16 at index 7; they take 72 bytes
        // when wide, 36 before.
        for (int i = 0; i < 18; ++i) {
            const int value = i == 6 ? 48 : i == 7 ? 16 : 0;
            if (v >= kVersionSymbolWideValues) {
                b.i32(value);
            } else {
                b.i16(value);
            }
        }
        for (uint8_t count : stretchCount) {
            b.u8(count);
        }
        if (v >= kVersionSymbolMaterialParts) {
            b.i32(2).i32(-12).i32(7);
            b.i32(1).str("Body");
        } else {
            for (int16_t number : oldMaterials) {
                b.i16(number);
            }
        }
        if (v >= kVersionSymbolPlanRotation) {
            b.f64(90.0);
        }
        if (v >= kVersionSymbolOldLibraryRef) {
            b.u8(0);
        }
        if (v >= kVersionSymbolBlockOffset) {
            b.zeros(zeroBytesReadAt(v, [](baseIOStream& in) { Vector2().read(in); }));
        }
        if (v >= kVersionSymbolInsertOffset) {
            b.u8(0).f64(0.0).f64(0.0).f64(0.0);
        }
        if (v >= kVersionSymbolManufacturer) {
            b.u8(0);
        }
        return b.data;
    }
};

} // namespace testing_support
