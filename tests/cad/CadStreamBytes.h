#pragma once
// Stored forms of CAD objects built by hand: little-endian bytes and the CAD
// part of a record as files of each version hold it.
#include <cstdint>
#include <cstring>
#include <vector>

namespace cad_test {

class Bytes {
public:
    Bytes& u8(int value)
    {
        mData.push_back(uint8_t(value));
        return *this;
    }
    Bytes& i16(int value) { return u8(value & 0xFF).u8((value >> 8) & 0xFF); }
    Bytes& i32(int64_t value)
    {
        const auto bits = uint32_t(value);
        for (int i = 0; i < 4; ++i) {
            u8(int((bits >> (8 * i)) & 0xFF));
        }
        return *this;
    }
    Bytes& f32(float value)
    {
        uint32_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        return i32(bits);
    }
    Bytes& f64(double value)
    {
        uint64_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        for (int i = 0; i < 8; ++i) {
            u8(int((bits >> (8 * i)) & 0xFF));
        }
        return *this;
    }
    Bytes& zeros(size_t count)
    {
        mData.insert(mData.end(), count, 0);
        return *this;
    }
    Bytes& append(const std::vector<uint8_t>& more)
    {
        mData.insert(mData.end(), more.begin(), more.end());
        return *this;
    }
    // A segment: start x, y, direction x, y and length, padded as files of
    // the version hold it.
    Bytes& segment(int32_t version, double x, double y, double dx, double dy, double length)
    {
        if (version < 300) {
            zeros(4);
        }
        f64(x).f64(y);
        if (version < 300) {
            zeros(4);
        }
        f64(dx).f64(dy).f64(length);
        if (version < 916) {
            zeros(2);
        }
        return *this;
    }
    const std::vector<uint8_t>& get() const { return mData; }

private:
    std::vector<uint8_t> mData;
};

// What the CAD part of a test record carries.
struct CadPart {
    // The stored first flag byte (files from 950 on) or the legacy attribute
    // byte (older files).
    int flagsA = 0;
    // The stored second flag byte (files from 945 on).
    int flagsB = 0;
    // The legacy flag word of files before 945.
    uint32_t legacyWord = 0;
    int32_t layer = 0;
    // Files before 1413 hold the geometry in front; these bytes are it.
    std::vector<uint8_t> leadingGeometry;
};

// The CAD part of a record of the version, without edge or arrow record
// (files before 1028 say "no edge record" in their two fields).
inline std::vector<uint8_t> cadPart(int32_t version, const CadPart& part)
{
    Bytes bytes;
    if (version < 300) {
        bytes.zeros(4);
    }
    if (version < 1413) {
        bytes.append(part.leadingGeometry);
    }
    if (version >= 1229) {
        bytes.i32(-1);
    }
    if (version >= 439) {
        bytes.i32(-1);
    } else {
        bytes.i16(-1);
    }
    if (version < 332) {
        bytes.u8(0);
    }
    if (version >= 900) {
        bytes.i16(-1);
    } else {
        bytes.u8(255);
    }
    if (version >= 1028) {
        bytes.u8(0).u8(0).u8(0);
    } else if (version >= 332) {
        bytes.u8(0x01).u8(0).u8(0).u8(0).u8(0);
    }
    if (version < 945) {
        if (version >= 314) {
            bytes.i32(part.legacyWord);
        } else {
            bytes.i16(int(part.legacyWord & 0xFFFF));
        }
    }
    if (version >= 313) {
        if (version >= 900) {
            bytes.i16(-1);
        } else {
            bytes.u8(0);
        }
    }
    if (version >= 965) {
        bytes.i32(part.layer);
    } else if (version >= 900) {
        bytes.i16(part.layer);
    } else {
        bytes.u8(part.layer);
    }
    if (version >= 1031) {
        bytes.i16(1);
    }
    bytes.u8(part.flagsA);
    if (version >= 945) {
        bytes.u8(part.flagsB);
    }
    if (version >= 1364) {
        bytes.u8(0);
    }
    if (version < 300) {
        bytes.zeros(4);
    }
    if (version < 913) {
        bytes.zeros(1);
    }
    if (version < 1028) {
        bytes.u8(0).i32(0);
    }
    return bytes.get();
}

} // namespace cad_test
