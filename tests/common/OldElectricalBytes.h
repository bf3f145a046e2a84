#pragma once
// Electrical items and lights as older versions stored them, laid out byte
// by byte for the readers' tests.
#include <cstdint>
#include <optional>
#include <vector>

#include "common/ByteBuilder.h"
#include "document/FileVersions.h"
#include "document/baseIOStream.h"
#include "materials/materialListAPI.h"
#include "view3d/plight.h"

namespace testing_support {

// An empty materials-list component as version v stores it: without its row
// vector before that came, nothing before components were stored. Files
// before 900 laid out its extra rows otherwise: there the empty form is the
// run of zeros its reader takes.
inline std::vector<uint8_t> oldElectricalComponentAt(int32_t v)
{
    if (v < kVersionElectricalListComponent) {
        return {};
    }
    if (v < kVersionElectricalWide) {
        memoryBufferIOStream zeros(std::vector<uint8_t>(256, 0));
        zeros.setVersion(v);
        materialListComponentObj().read(zeros);
        return std::vector<uint8_t>(size_t(256 - zeros.remaining()), 0);
    }
    memoryBufferIOStream stream;
    materialListComponentObj().write(stream);
    std::vector<uint8_t> bytes = stream.bytes();
    if (v < kVersionMatComponentRows) {
        bytes.resize(bytes.size() - 4);
    }
    return bytes;
}

// The values of an old item record that tests choose.
struct OldElectricalFields {
    int16_t side = 1;
    double x = 30.0;
    double y = 2.0;
    // The type code before 347, the kind of a record with the kind flag.
    int16_t legacyType = 100;
    int16_t kind = 2;
    int32_t number = 4;
    // Whether the item opens a chain; unset, a record before 1021 stores no
    // link and a later one opens a chain.
    std::optional<bool> chainStart;
    // Whether the item's link was already made a wire.
    bool linkConverted = true;
    // The item's own lights (from 489), each as the version stores it.
    std::vector<std::vector<uint8_t>> lights;
};

// A whole record of version v (up to 1318, where walls are still numbers):
// by default side 1 at (30, 2), the height, the wall number, no link, angle
// code -2 or the angle 0.5, number 4, no lights, no symbol and the legacy
// type 100 with kind 2, the default layer, arc and schedule.
inline ByteBuilder oldElectricalItem(int32_t v, int16_t height, int32_t wallNumber, int32_t lightNumber = 0,
                                     const std::vector<uint8_t>& symbol = {}, const OldElectricalFields& fields = {})
{
    ByteBuilder b;
    if (v < kVersionObjectUnpadded) {
        b.zeros(4);
    }
    b.append(oldElectricalComponentAt(v));
    if (v >= kVersionElectricalIdentity) {
        b.i32(-1);
    }
    if (v < kVersionElectricalTypeMoved) {
        b.i16(fields.legacyType).i16(0);
    }
    b.i16(fields.side);
    if (v >= kVersionElectricalWide) {
        b.f64(fields.x).f64(fields.y);
    } else {
        b.f32(float(fields.x)).f32(float(fields.y));
    }
    if (v >= kVersionElectricalHeightWide) {
        b.i32(height);
    } else {
        b.i16(height);
    }
    b.i32(wallNumber);
    if (v >= kVersionElectricalChainByte) {
        b.u8(fields.chainStart.value_or(true) ? 1 : 0);
    } else {
        b.i32(fields.chainStart.value_or(false) ? 1 : 0);
    }
    if (v < kVersionElectricalLightList) {
        b.u8(0);
    }
    b.u8(fields.linkConverted ? 1 : 0);
    if (v >= kVersionElectricalAngleDouble) {
        b.f64(0.5);
    } else {
        b.i16(-2);
    }
    if (v >= kVersionElectricalWide) {
        b.i32(fields.number);
    } else {
        b.i16(fields.number);
    }
    if (v >= kVersionElectricalLights && v < kVersionElectricalLightList) {
        b.i32(lightNumber);
    } else if (v >= kVersionElectricalLightList) {
        b.i32(int64_t(fields.lights.size()));
        for (const std::vector<uint8_t>& light : fields.lights) {
            b.append(light);
        }
    }
    if (v >= kVersionElectricalSymbol && !symbol.empty()) {
        b.u8(1).append(symbol);
    } else if (v >= kVersionElectricalSymbol) {
        b.u8(0);
        if (v >= kVersionElectricalKindFlag) {
            b.u8(1).i16(fields.kind);
        } else if (v >= kVersionElectricalStoredType) {
            b.i16(fields.legacyType);
        }
    }
    if (v >= kVersionElectricalAutoSwitch) {
        b.u8(0);
    }
    if (v >= kVersionElectricalLayer) {
        if (v >= kVersionLayerIdFourBytes) {
            b.i32(-55);
        } else if (v >= kVersionLayerIdTwoBytes) {
            b.i16(-55);
        } else {
            b.i32(255);
        }
    }
    if (v >= kVersionElectricalArc) {
        b.f32(0.5f).f32(24.0f).f32(0.0f).i16(1);
    }
    if (v >= kVersionElectricalScheduleRef) {
        b.i32(-1);
        if (v < kVersionElectricalScheduleBare) {
            b.str("");
        }
    } else if (v >= kVersionElectricalScheduleNamed) {
        b.i16(-1).str("");
    }
    if (v >= kVersionElectricalLabelOffset) {
        b.f64(0.0).f64(0.0);
    }
    return b;
}

// A spot light as a file of 900 to 955 stores it: at (10, 20), 44 high,
// the colour still has its fourth byte and no layer follows.
inline std::vector<uint8_t> oldSpotLight(uint8_t flags)
{
    ByteBuilder b;
    b.f64(10.0).f64(20.0).f64(1.0).f64(0.0).f64(1.0);
    b.u8(plight::kSpotLight).u8(flags).i16(-1).f64(44.0);
    b.f32(25.0f);
    for (const float value : {7.5f, 90.0f, 60.0f, 0.6f, 0.0001f, 0.00001f}) {
        b.f32(value);
    }
    b.u8(200).u8(100).u8(50).u8(0);
    b.i32(3).f32(1.5f).f64(1.0).f64(2.0).f64(3.0);
    b.f64(1.0).f64(0.0).f64(1.0);
    return b.get();
}

} // namespace testing_support
