#pragma once
// Polyline records of older file versions, built by hand.
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "CadStreamBytes.h"
#include "common/TestSupport.h"

namespace poly_bytes {

using cad_test::Bytes;

// A unit segment from (x0, y0) to (x1, y1) in the stored form of the version.
inline Bytes& segmentTo(Bytes& bytes, int32_t version, double x0, double y0, double x1, double y1)
{
    const double dx = x1 - x0;
    const double dy = y1 - y0;
    const double length = std::sqrt(dx * dx + dy * dy);
    return bytes.segment(version, x0, y0, length > 0 ? dx / length : 0, length > 0 ? dy / length : 1, length);
}

// The CAD part of the version with its list index, the geometry in front
// for files before 1413.
inline std::vector<uint8_t> cadPartWithIndex(int32_t version, int32_t listIndex, const std::vector<uint8_t>& geometry,
                                             int layer = 0)
{
    cad_test::CadPart part;
    part.layer = layer;
    part.leadingGeometry = geometry;
    std::vector<uint8_t> bytes = cad_test::cadPart(version, part);
    // The list index follows the padding, the leading geometry and, from
    // 1229 on, the identity.
    size_t at = (version < 300 ? 4 : 0) + (version < 1413 ? geometry.size() : 0) + (version >= 1229 ? 4 : 0);
    const int width = version >= 439 ? 4 : 2;
    for (int i = 0; i < width; ++i) {
        bytes[at + size_t(i)] = uint8_t((uint32_t(listIndex) >> (8 * i)) & 0xFF);
    }
    return bytes;
}

// A line record (without type code) of the version.
inline std::vector<uint8_t> lineRecord(int32_t version, double x0, double y0, double x1, double y1,
                                       int32_t listIndex = -1, int32_t polyWord = 1)
{
    Bytes geometry;
    segmentTo(geometry, version, x0, y0, x1, y1);
    Bytes bytes;
    bytes.append(cadPartWithIndex(version, listIndex, geometry.get()));
    if (version >= 1413) {
        bytes.append(geometry.get());
    }
    if (version < 404) {
        bytes.i32(polyWord);
    }
    if (version < 1228) {
        bytes.zeros(2);
    }
    if (version < 1028) {
        bytes.u8(0);
    }
    if (version >= 155) {
        bytes.i16(0).i16(0);
    }
    if (version >= 945) {
        bytes.u8(0);
    }
    if (version >= 1286) {
        bytes.u8(0);
    }
    return bytes.get();
}

// The axis and width of a box record.
struct BoxAxis {
    double x = 0.0;
    double y = 0.0;
    double dx = 0.0;
    double dy = 1.0;
    double length = 1.0;
    double width = 1.0;
};

// The box part of a polyline record of the version (the whole record of a
// plain box); boxWord is the legacy flag word of files before 926.
inline std::vector<uint8_t> boxPart(int32_t version, uint16_t boxWord, int layer = 0, const BoxAxis& box = {})
{
    Bytes axis;
    axis.segment(version, box.x, box.y, box.dx, box.dy, box.length);
    Bytes bytes;
    bytes.append(cadPartWithIndex(version, -1, axis.get(), layer));
    if (version >= 1413) {
        bytes.append(axis.get());
    }
    bytes.f64(box.width);
    if (version >= 900) {
        bytes.f64(0);
    } else {
        bytes.f32(0);
    }
    if (version >= 926) {
        bytes.u8(0x10);
    }
    const auto colour = [&] {
        if (version >= 332) {
            bytes.u8(0).u8(0).u8(0).u8(0);
            if (version < 1028) {
                bytes.u8(0);
            }
        } else {
            bytes.u8(0);
        }
    };
    if (version < 929) {
        bytes.i16(0).i16(0);
        if (version < 926) {
            bytes.i16(boxWord);
        }
        if (version >= 900) {
            bytes.i16(0);
        } else {
            bytes.u8(0);
        }
        colour();
        if (version >= 926) {
            bytes.u8(0);
        }
    } else {
        bytes.i16(0).i16(0).i16(0);
        colour();
        bytes.u8(0);
        if (version >= 1103) {
            bytes.i16(1);
        }
    }
    return bytes.get();
}

struct PolyFields {
    float widthA = -1.0f;
    float widthB = -1.0f;
    int32_t extra = 0;
    double area = 0.0;
    int flags = 0;
    int16_t legacyCount = 0;
    uint16_t boxWord = 0;
    int layer = 0;
};

// The polyline record up to its edge count (which files from 404 on hold
// next).
inline Bytes polyRecordHead(int32_t version, const PolyFields& f)
{
    Bytes bytes;
    bytes.append(boxPart(version, f.boxWord, f.layer));
    if (version < 404) {
        if (version < 300) {
            bytes.zeros(6);
        }
        bytes.i16(f.legacyCount).i16(0);
        if (version < 300) {
            bytes.zeros(6);
        }
    }
    bytes.f32(f.widthA).f32(f.widthB);
    if (version >= 900) {
        bytes.i32(f.extra);
    } else {
        bytes.i16(f.extra);
    }
    if (version < 412) {
        bytes.zeros(6);
    }
    if (version >= 1239) {
        bytes.f64(f.area);
    }
    if (version >= 926) {
        bytes.u8(f.flags);
    }
    return bytes;
}

// The record of a polyLineS2 without edges and holes up to its own part,
// closed or open as the flags say.
inline Bytes heightsHead(int32_t version, int flags = 0x01)
{
    Bytes bytes = polyRecordHead(version, {.flags = flags, .boxWord = 0x0000});
    bytes.i32(0);
    if (version < 1239) {
        bytes.zeros(version < 900 ? 4 : 8);
    }
    if (version >= 926) {
        bytes.u8(0);
    }
    bytes.u8(0);
    if (version >= 1040) {
        bytes.i32(0);
    }
    return bytes;
}

// The record of a polyLineS2 of the polyline kind without edges, at
// elevation 5, files 900 and later.
inline Bytes moldingPolyLineBody(int32_t version, int32_t first, uint8_t kind = 19)
{
    Bytes bytes = heightsHead(version, 0x00);
    if (version >= 900) {
        bytes.f64(0).u8(0).i16(0).i32(first).i32(0).i32(0).i16(0x8000).u8(kind).i32(0).f64(5.0).u8(0).u8(0);
    } else {
        bytes.i16(0).i16(0).i16(int16_t(first)).i16(0).i16(0).i16(0).i16(0).i16(0).i16(0x8000).u8(kind).i32(0);
    }
    return bytes;
}

// The bytes of a record file: each record a 16-bit length (header
// included), a 16-bit type and its bytes.
inline std::string recordBytes(const std::vector<std::pair<int16_t, std::vector<uint8_t>>>& records)
{
    std::string bytes;
    for (const auto& [type, payload] : records) {
        const int length = int(payload.size()) + 4;
        bytes += char(length & 0xFF);
        bytes += char((length >> 8) & 0xFF);
        bytes += char(type & 0xFF);
        bytes += char((type >> 8) & 0xFF);
        bytes.append(payload.begin(), payload.end());
    }
    return bytes;
}

// A file of records in a new temporary folder.
inline std::filesystem::path recordFile(const std::string& name,
                                        const std::vector<std::pair<int16_t, std::vector<uint8_t>>>& records)
{
    const auto path = testing_support::makeTempFolder("polyline-records") / name;
    testing_support::writeFile(path, recordBytes(records));
    return path;
}

// The picture record of a version from 420 to 542, with its north angle.
inline std::vector<uint8_t> pictureRecord(int16_t version, int32_t north)
{
    Bytes bytes;
    bytes.i16(version);
    bytes.append(poly_bytes::boxPart(version, 0));
    bytes.i16(0);      // the slot count
    bytes.i16(-1);     // the reserved word
    bytes.i32(0);      // the sheet frame's slot, from 1
    bytes.i32(north);  // the north angle
    bytes.i16(10);     // the label height
    bytes.i16(0);      // the flags
    bytes.zeros(2);    // the trailer
    return bytes.get();
}

} // namespace poly_bytes
