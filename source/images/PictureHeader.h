#pragma once
// The pixel size a picture file claims in its header, read before any
// decoder sees the bytes, so that a damaged or hostile file cannot make the
// program reserve more memory than a picture may take.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The largest picture: its four-byte-a-pixel drawing buffer must still be
// counted in a signed 32-bit size.
constexpr uint64_t kMaxPicturePixels = 0x7FFFFFFFull / 4;

struct PictureHeaderSize {
    uint64_t width = 0;
    uint64_t height = 0;
};

// The size in the header of bytes of the kind (the toolkit's bitmap type
// numbers: 1 BMP, 11 TIF, 13 GIF, 15 PNG, 17 JPEG, 21 PCX); for a GIF the
// largest frame and the screen, for a TIF the page of the index (the first
// when below 0). False when the header is too short or not of the kind: the
// decoder then refuses the bytes on its own.
bool readPictureHeaderSize(const uint8_t* bytes, size_t count, int32_t type, int index, PictureHeaderSize& size);

// The same for bytes of unknown kind: the first of the six kinds whose
// header the bytes hold.
bool readAnyPictureHeaderSize(const uint8_t* bytes, size_t count, int index, PictureHeaderSize& size);

// Whether a picture of the size holds more than kMaxPicturePixels pixels
// (a side of 0 is not too large: the decoder refuses it on its own).
bool pictureTooLarge(const PictureHeaderSize& size);

// The whole of a picture file; false when it cannot be opened or a read
// fails.
bool readPictureFileBytes(const std::string& path, std::vector<uint8_t>& bytes);
