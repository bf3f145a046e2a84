#pragma once
// The stored bytes of an old pattern (before version 300): its pattern record
// and the family data its following records carry, for the tests of the
// readers that take patterns from old record files.
#include <cstdint>
#include <cstring>
#include <vector>

#include "document/baseIOStream.h"
#include "foundation/transform3.h"

namespace testing_support {

inline void putFloat(std::vector<uint8_t>& out, float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, 4);
    for (int i = 0; i < 4; ++i) {
        out.push_back(uint8_t(bits >> (8 * i)));
    }
}

// The family data of a pre-300 pattern of one family, as its records hold it.
inline std::vector<uint8_t> legacyFamily()
{
    std::vector<uint8_t> out;
    for (float v : {0.5f, 3.0f, 2.0f, 1.0f, 4.0f, 0.25f, 0.5f, 0.125f}) {
        putFloat(out, v);
    }
    out.push_back(2);
    out.push_back(0);
    out.resize(out.size() + 6, 0);
    for (int k = 0; k < 10; ++k) {
        const double value = k / 10.0;
        uint64_t bits;
        std::memcpy(&bits, &value, 8);
        for (int i = 0; i < 8; ++i) {
            out.push_back(uint8_t(bits >> (8 * i)));
        }
    }
    out.push_back(1);
    out.push_back(0);
    return out;
}

// A pre-300 pattern record: the object's padding and its fields, one family.
inline std::vector<uint8_t> legacyPatternRecord()
{
    memoryBufferIOStream out(299, baseIOStream::kAccessReadWrite, 0);
    out.writeInt32(0);  // object padding
    out.writeInt16(1);  // dash spacing on axes
    out.writeInt16(0);  // current family
    out.writeInt16(0);  // retired value
    out.writeInt16(-1); // dash state
    out.writeInt16(0);  // flip
    out.writeInt16(1);  // families
    out.writeFloat(0);  // mapped
    out.skip(0);
    std::vector<uint8_t> bytes = out.bytes();
    bytes.resize(bytes.size() + 40, 0);
    memoryBufferIOStream rest(299, baseIOStream::kAccessReadWrite, 0);
    rest.writeInt16(1);
    rest.writeInt16(2);
    for (int i = 0; i < 4; ++i) {
        rest.writeFloat(0);
    }
    rest.writeInt32(0);
    transform3 identity;
    identity.write(rest);
    identity.write(rest);
    rest.writeInt16(0);
    rest.writeInt32(0);
    rest.writeInt32(0);
    rest.writeInt32(0);
    rest.writeInt32(0);
    rest.writeInt16(4);
    rest.writeInt32(0);
    bytes.insert(bytes.end(), rest.bytes().begin(), rest.bytes().end());
    return bytes;
}

} // namespace testing_support
