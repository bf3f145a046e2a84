#pragma once
// The bytes of small metafiles: an enhanced metafile of its header record
// alone, with the frame and reference device that give the picture's size,
// and placeable Windows metafiles written record by record.
#include <cstdint>
#include <vector>

namespace testing_support {

// A metafile whose picture is width by height pixels of a reference device
// of 4 pixels per millimetre (frame in hundredths of a millimetre).
inline std::vector<uint8_t> metafileHeader(int32_t width, int32_t height)
{
    std::vector<uint8_t> bytes(108, 0);
    const auto put = [&](size_t offset, int32_t value) {
        for (int i = 0; i < 4; ++i) {
            bytes[offset + i] = uint8_t(uint32_t(value) >> (8 * i));
        }
    };
    put(0, 1);                      // header record
    put(4, int32_t(bytes.size()));  // its size
    put(16, width);                 // bounds, right
    put(20, height);                // bounds, bottom
    put(32, width * 25);            // frame, right: width / 4 mm
    put(36, height * 25);           // frame, bottom
    put(40, 0x464D4520);            // " EMF"
    put(44, 0x10000);               // version
    put(48, int32_t(bytes.size())); // whole size
    put(52, 1);                     // one record
    put(72, 4000);                  // reference device: 4000 by 4000 pixels
    put(76, 4000);
    put(80, 1000);                  // of 1000 by 1000 millimetres
    put(84, 1000);
    return bytes;
}

// The 40-byte header of a device-independent bitmap: its size, planes,
// depth, compression and the colours of its table.
inline std::vector<uint8_t> bitmapInfoHeader(int32_t width, int32_t height, uint16_t depth, uint32_t compression,
                                             uint32_t colours)
{
    std::vector<uint8_t> h(40, 0);
    const auto put = [&](size_t offset, uint32_t value) {
        for (int i = 0; i < 4; ++i) {
            h[offset + i] = uint8_t(value >> (8 * i));
        }
    };
    put(0, 40);
    put(4, uint32_t(width));
    put(8, uint32_t(height));
    h[12] = 1;
    h[14] = uint8_t(depth);
    put(16, compression);
    put(32, colours);
    return h;
}

// The bytes of a placeable Windows metafile, record by record.
class WmfBytes {
public:
    WmfBytes(int16_t right, int16_t bottom, uint32_t key = 0x9AC6CDD7u)
    {
        u32(key);
        u16(0);
        for (const int16_t v : {int16_t(0), int16_t(0), right, bottom}) {
            u16(uint16_t(v));
        }
        u16(1440);
        u32(0);
        u16(0);
        // The standard header: 9 words.
        for (const uint16_t v : {uint16_t(1), uint16_t(9), uint16_t(0x0300)}) {
            u16(v);
        }
        u32(0);
        u16(0);
        u32(0);
        u16(0);
    }
    WmfBytes& record(uint16_t function, const std::vector<uint16_t>& params)
    {
        u32(uint32_t(3 + params.size()));
        u16(function);
        for (const uint16_t v : params) {
            u16(v);
        }
        return *this;
    }
    // Y before X, as the records keep them.
    WmfBytes& windowExt(int16_t x, int16_t y) { return record(0x020C, {uint16_t(y), uint16_t(x)}); }
    WmfBytes& rectangle(int16_t left, int16_t top, int16_t right, int16_t bottom)
    {
        return record(0x041B, {uint16_t(bottom), uint16_t(right), uint16_t(top), uint16_t(left)});
    }
    WmfBytes& solidBrush(uint32_t colorref)
    {
        return record(0x02FC, {0, uint16_t(colorref & 0xFFFF), uint16_t(colorref >> 16), 0});
    }
    WmfBytes& nullPen() { return record(0x02FA, {5, 0, 0, 0, 0}); }
    WmfBytes& select(uint16_t slot) { return record(0x012D, {slot}); }
    WmfBytes& remove(uint16_t slot) { return record(0x01F0, {slot}); }
    std::vector<uint8_t> end()
    {
        record(0x0000, {});
        return mBytes;
    }

private:
    void u16(uint16_t v)
    {
        mBytes.push_back(uint8_t(v));
        mBytes.push_back(uint8_t(v >> 8));
    }
    void u32(uint32_t v)
    {
        u16(uint16_t(v));
        u16(uint16_t(v >> 16));
    }
    std::vector<uint8_t> mBytes;
};

} // namespace testing_support
