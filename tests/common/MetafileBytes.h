#pragma once
// The bytes of a small metafile: its header record alone, with the frame
// and reference device that give the picture's size.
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

} // namespace testing_support
