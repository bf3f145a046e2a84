#pragma once
// The wall framing settings as older layouts stored them, built field by
// field for the readers' tests.
#include <cstdint>
#include <vector>

#include "common/ByteBuilder.h"
#include "wall/wallFrameSpec.h"

namespace wall_framing_test {

// The settings as a layout of the given version stores them (the values
// of `spec`, with its three opening values as the old gap fields).
inline std::vector<uint8_t> oldSettingsBytes(const wallFrameSpec& spec, int32_t version, uint32_t storedOptions)
{
    testing_support::ByteBuilder bytes;
    bytes.i16(spec.studThickness).i16(spec.studSpacing);
    for (const int16_t value : spec.trimmerWidthLimits) {
        bytes.i16(value);
    }
    for (const int16_t value : spec.headerWidthLimits) {
        bytes.i16(value);
    }
    for (const int16_t value : spec.headerDepths) {
        bytes.i16(value);
    }
    bytes.i16(spec.headerTableMinSpace).i16(spec.headerPlyThickness).i16(spec.headerPlyCount).i16(spec.memberType);
    bytes.i16(spec.topPlateCount).i16(spec.topPlateThickness);
    if (version >= 1471) {
        bytes.i16(spec.bottomPlateCount).i16(spec.bottomPlateThickness);
    }
    bytes.i16(spec.sillCount).i16(spec.sillThickness);
    if (version < 1486) {
        bytes.i16(spec.getOpeningValue(0)).fill(4, 0xEE);
        for (const int n : {1, 2}) {
            if (version >= 903) {
                bytes.i32(spec.getOpeningValue(n));
            } else {
                bytes.i16(spec.getOpeningValue(n));
            }
        }
    }
    bytes.u8(spec.plateEndsVertical).u8(spec.bayTrimmerLimit).i16(spec.fillerThickness);
    bytes.u8(spec.plainCornerReaches).u8(spec.equalSideReaches);
    if (version < 300) {
        bytes.fill(32, 0xEE);
    }
    for (int n = 0; n < wallFrameSpec::kLevelRecordCount; ++n) {
        for (const uint8_t b : spec.getLevelRecord(n)) {
            bytes.u8(b);
        }
        if (version < 300) {
            bytes.fill(8, 0xEE);
        }
    }
    if (version >= 181) {
        bytes.u32(storedOptions);
    }
    if (version >= 1462) {
        bytes.u8(spec.buildForFramedTypes);
    }
    return bytes.get();
}

} // namespace wall_framing_test
