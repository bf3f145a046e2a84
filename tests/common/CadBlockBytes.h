#pragma once
// The stored form of CAD blocks as older versions laid it out, built field by
// field. The library part and the box part are the bytes their own readers
// take from zeros at that version (those parts are tested with their own
// classes); the library part starts with the name where the version has it.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cad/cadBlock.h"
#include "common/PlacedBytes.h"
#include "document/baseIOStream.h"
#include "foundation/Vector2.h"

namespace block_bytes {

struct OldBlock {
    int32_t version;
    std::string name = "Porch";
    Vector2 offset{0.6, 0.8, 3.0};
    bool imperial = false;
    std::optional<int32_t> manufacturer = 12;
    uint32_t identity = 40;
};

// How many bytes a reader takes from zeros at the version.
inline size_t zeroPartSize(int32_t version, const std::function<void(baseIOStream&)>& read)
{
    memoryBufferIOStream in(std::vector<uint8_t>(4096, 0));
    in.setVersion(version);
    read(in);
    return static_cast<size_t>(in.tell());
}

inline void writeZeros(baseIOStream& out, size_t count)
{
    const std::vector<uint8_t> zeros(count, 0);
    out.writeBytes(zeros.data(), zeros.size());
}

inline std::vector<uint8_t> oldBlockBytes(const OldBlock& old)
{
    const int32_t v = old.version;
    memoryBufferIOStream out(v, baseIOStream::kAccessWrite, 0);
    if (v >= 400) {
        out.writeInt16(static_cast<int16_t>(v));
    }
    size_t library = zeroPartSize(v, [](baseIOStream& in) { cadBlock().readPrivileged(in); });
    if (v >= 399) {
        out.writeString(old.name);
        library -= 5;
    }
    writeZeros(out, library);
    if (v >= 1062 && v <= 1228) {
        out.writeUInt32(old.identity);
    }
    writeZeros(out, zeroPartSize(v, [](baseIOStream& in) { cadBlock().BoxInterface::read(in); }));
    if (v < 300) {
        out.writeInt16(static_cast<int16_t>(v));
        writeZeros(out, 28);
    }
    if (v <= 534) {
        if (v <= 386) {
            std::string field = old.name;
            field.resize(32, '\0');
            out.writeBytes(field.data(), field.size());
        } else {
            out.writeString(old.name);
        }
    }
    if (v < 300) {
        out.writeInt32(0);
    }
    old.offset.write(out);
    if (v < 916) {
        out.writeInt16(0);
    }
    if (v >= 210 && v < 300) {
        writeZeros(out, 14);
    }
    if (v >= 375) {
        out.writeUInt8(old.imperial ? 1 : 0);
    }
    if (v >= 485) {
        for (int list = 0; list < 3; ++list) {
            out.writeInt32(0);
        }
    }
    if (v >= 1222) {
        out.writeUInt8(old.manufacturer ? 1 : 0);
        if (old.manufacturer) {
            out.writeInt32(*old.manufacturer);
        }
    }
    return out.bytes();
}

// The block of the version and name whose box part gives it the number
// (its place in a document's block list): the number's place is found by
// reading the block as a record file's reader does.
inline std::vector<uint8_t> numberedBlockBytes(int32_t version, const std::string& name, int32_t number)
{
    OldBlock old{version};
    old.name = name;
    const std::vector<uint8_t> plain = oldBlockBytes(old);
    return testing_support::placedWhereRead(plain, {uint8_t(number)}, plain.size() - 1, [&](const auto& tried) {
        return testing_support::readsAs<cadBlock>(tried, version, [&](const cadBlock& probe, const baseIOStream&) {
            return probe.getPictureIndex() == number && probe.getName() == name;
        });
    });
}

} // namespace block_bytes
