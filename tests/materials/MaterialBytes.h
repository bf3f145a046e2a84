#pragma once
// The stored forms of a sample material, written field by field as each
// version stores them, for the tests of the material readers.
#include <string>
#include <vector>

#include "common/ByteBuilder.h"

namespace material_test {

using testing_support::LittleEndianBytes;

struct Bytes : LittleEndianBytes<Bytes> {
    // A colour as streams of the version hold it.
    Bytes& rgb(int version, int r, int g, int b)
    {
        u8(r).u8(g).u8(b);
        return version < 1028 ? u8(0xEE) : *this;
    }
    Bytes& size(int version, double value)
    {
        return version < 900 ? f32(static_cast<float>(value)) : f64(value);
    }
    // A text in a fixed run of bytes.
    Bytes& fixed(const std::string& text, size_t count)
    {
        std::string run = text;
        run.resize(count, '\0');
        data.insert(data.end(), run.begin(), run.end());
        return *this;
    }
};

// The values of the sample material that the stored forms carry.
constexpr int16_t kNumber = 7;
constexpr int16_t kFlags = 1;
constexpr int16_t kCategory = 3;
inline const std::string kName = "Oak Board";
inline const std::string kTexture = "tex/oak.jpg";
inline const std::string kSecond = "bump.png";

// The sample material stored as a stream of the version writes it, field by
// field in the stored order of that version (versions after 190).
// Up to version 520 the pattern flag announces pattern records after it.
inline std::vector<uint8_t> storedAt(int v, const std::string& name = kName, double textureWidth = 30.0,
                                     int32_t patternFlag = 0)
{
    Bytes b;
    if (v >= 1017) {
        // The library part: name, spare text, description, size format,
        // material list, keywords and styles.
        b.str("");
        if (v >= 1087 && v < 1212) {
            b.str("");
        }
        b.str("").i32(0).str("").str("").i32(0).i32(0).i32(0);
        if (v >= 1266) {
            b.i32(0);
        } else if (v >= 1042) {
            b.i32(0);
        }
    }
    if (v < 300) {
        b.zeros(4);
    }
    if (v >= 964) {
        b.str(name);
    } else if (v >= 300) {
        b.i16(static_cast<int>(name.size())).fixed(name, name.size() + 1);
    } else {
        b.fixed(name, 64);
    }
    b.i16(kNumber);
    if (v < 1275) {
        b.i16(-99);
    }
    b.i16(kFlags).i16(kCategory).rgb(v, 10, 20, 30).rgb(v, 40, 50, 60);
    if (v >= 1275) {
        b.u16(2);
    }
    b.u8(8).i16(96).i16(48).i16(12).i16(-4).u8(3).i16(45);
    if (v >= 1274) {
        b.str("Aux");
    } else {
        b.fixed("Aux", 6);
    }
    if (v > 302) {
        b.str(kTexture);
    } else {
        b.i32(1);
    }
    b.size(v, textureWidth).size(v, 40.0);
    if (v < 300) {
        b.zeros(4);
    }
    if (v > 520) {
        b.u8(0);
    } else {
        b.i32(patternFlag);
    }
    b.size(v, 2.5);
    b.u8(11).u8(12).u8(13).u8(14).u8(15).u8(16);
    if (v >= 228) {
        b.u8(25);
    }
    if (v >= 484) {
        b.str(kSecond).u8(1);
        if (v < 540) {
            b.zeros(2);
        }
        b.u8(3).u8(4).size(v, 1.5);
    }
    if (v >= 540) {
        b.u8(2);
    }
    if (v >= 620) {
        b.i16(90);
    }
    if (v >= 1080) {
        b.f64(1).f64(2).f64(3).f64(4);
    }
    if (v >= 1212) {
        b.u8(1).i32(77);
    }
    if (v >= 1311) {
        b.u8(1).i32(5).i32(6).i32(1).f64(1).f64(2).f64(3).f64(4).f64(5).f64(6);
    }
    return b.data;
}

// One record of a record file: its length (header included), its type and
// the payload.
inline void appendRecord(std::string& file, int16_t type, const std::vector<uint8_t>& payload)
{
    const auto length = static_cast<int16_t>(payload.size() + 4);
    file += static_cast<char>(length & 0xFF);
    file += static_cast<char>((length >> 8) & 0xFF);
    file += static_cast<char>(type & 0xFF);
    file += static_cast<char>((type >> 8) & 0xFF);
    file.append(payload.begin(), payload.end());
}

} // namespace material_test
