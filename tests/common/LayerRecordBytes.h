#pragma once
// The stored forms of layer specs and the records of layer sets that old
// files hold, built by hand field by field, for the tests of their readers.
#include <cstdint>
#include <string>

#include "common/ByteBuilder.h"

namespace layer_bytes {

// LayerPersistenceBytes of a stream, little-endian, built by hand.
struct LayerPersistenceBytes : testing_support::LittleEndianBytes<LayerPersistenceBytes> {
    // A 32-byte field: the text, a zero byte, then filler.
    LayerPersistenceBytes& fixed(const std::string& text)
    {
        const size_t start = data.size();
        for (const char c : text) {
            u8(static_cast<unsigned char>(c));
        }
        u8(0);
        while (data.size() - start < 32) {
            u8('x');
        }
        return *this;
    }
    LayerPersistenceBytes& rgb(int r, int g, int b)
    {
        return u8(r).u8(g).u8(b);
    }
    LayerPersistenceBytes& add(const LayerPersistenceBytes& other) { return append(other); }
};

// The record of a spec at versions 400 to 899: one-byte weight and style.
inline LayerPersistenceBytes specRecord400(int flags, int weight, int style, const std::string& name, int r, int g,
                                           int b)
{
    LayerPersistenceBytes bytes;
    bytes.u8(flags).u8(0).u8(0).u8(0);
    bytes.u8(weight).u8(style);
    bytes.u8(0).u16(0);
    bytes.str(name);
    bytes.rgb(r, g, b).u8(0);
    return bytes;
}

// Record 77 of version 400: a set of the name with thirty negative layers,
// then the layers -1 to -30 and 0 to 199, each shown in weight 1 and black
// but layer -6, whose red is cabinetRed.
inline LayerPersistenceBytes setRecord400(const std::string& name, int cabinetRed)
{
    LayerPersistenceBytes set;
    set.str(name).u16(30).u16(0);
    for (int32_t id = -1; id >= -30; --id) {
        set.add(specRecord400(0x01, 1, 0, "", id == -6 ? cabinetRed : 0, 0, 0));
    }
    for (int32_t id = 0; id < 200; ++id) {
        set.add(specRecord400(0x01, 1, 0, "", 0, 0, 0));
    }
    return set;
}

// Record 231 of version 400: twenty layers from 33, each spec (weight 2,
// shown but layer 40) followed by its name, "" but layer 40's.
inline LayerPersistenceBytes namedLayersRecord400(const std::string& layer40Name)
{
    LayerPersistenceBytes named;
    named.u16(33);
    for (int32_t id = 33; id < 53; ++id) {
        named.add(specRecord400(id == 40 ? 0x00 : 0x01, 2, 0, "ignored", 0, 0, 0)).str(id == 40 ? layer40Name : "");
    }
    return named;
}

// Record 231 of version 400 from 200: the thirty negative layers, shown in
// weight 1 and black but layer -6, whose red is cabinetRed.
inline LayerPersistenceBytes negativeLayersRecord400(int cabinetRed)
{
    LayerPersistenceBytes negative;
    negative.u16(200);
    for (int32_t id = -1; id >= -30; --id) {
        negative.add(specRecord400(0x01, 1, 0, "", id == -6 ? cabinetRed : 0, 0, 0));
    }
    return negative;
}

// Record 232: the name of the current set.
inline LayerPersistenceBytes activeSetRecord(const std::string& name)
{
    LayerPersistenceBytes active;
    active.str(name);
    return active;
}

} // namespace layer_bytes
