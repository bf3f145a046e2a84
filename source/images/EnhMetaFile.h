#pragma once
// Vector pictures: an enhanced metafile kept as its raw records, checked
// record by record before it is taken, read from files (placeable Windows
// metafiles are converted to enhanced ones), stored in object streams and
// played onto a drawing device by a bounded interpreter of the common
// drawing records (lines, polylines, polygons, rectangles, ellipses, arcs,
// pies, chords, texts in their fonts and colours, stretched bitmaps and
// block transfers, filled, painted, framed and inverted regions, clip
// regions and clip rectangles within the clip the drawing already has,
// saved drawing states, pens, brushes, window and viewport mapping); other
// records are passed over by their size.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/Location2.h"

class baseIOStream;
class drawingContext;
class imageObj;
namespace host {
class Device;
}

class EnhMetaFile {
public:
    EnhMetaFile();
    // A copy takes the records only, not the turned picture made of them.
    EnhMetaFile(const EnhMetaFile& other);
    EnhMetaFile& operator=(const EnhMetaFile& other);
    virtual ~EnhMetaFile();

    // Takes the records when they are a sound metafile: a header record
    // first, every record's size a multiple of 4 of at least 8 bytes within
    // the bytes, and an end record. False, with the metafile left as it
    // was, otherwise.
    bool assign(std::vector<uint8_t> bytes);
    bool isOk() const { return !mBytes.empty(); }
    const std::vector<uint8_t>& getBytes() const { return mBytes; }

    // The picture's frame from the header, in hundredths of a millimetre;
    // 0 by 0 without a metafile.
    int32_t getFrameWidth() const;
    int32_t getFrameHeight() const;
    // The picture's size in pixels of the device it was made for.
    int32_t getWidth() const;
    int32_t getHeight() const;

    // A 32-bit byte count and the raw records. A count of 0 leaves the
    // metafile as it was; a count beyond the stream or records that are no
    // sound metafile throw the stream's bad-data error (the metafile then
    // empty, the stream past the bytes when they could be read).
    void read(baseIOStream& stream);
    void write(baseIOStream& stream) const;

    // Plays the records into the rectangle of the device (its top-left
    // corner and size in device pixels). Nothing for a metafile of no size.
    void playInto(host::Device& device, const Location2& topLeft, const Location2& size) const;

    // Draws the metafile turned, in device pixels: the unit direction of
    // its width, its centre and its size (width, height). The metafile is
    // rendered to a picture once per size and direction (the longer side at
    // most 1536 pixels, 4096 with highResolution), turned and kept; later
    // drawings of the same size and direction only draw that picture scaled.
    void drawRotated(drawingContext& context, const Location2& direction, const Location2& centre,
                     const Location2& size, bool highResolution);
    // How many times the turned picture was made (for the tests of its reuse).
    int32_t getRenderCount() const { return mRenderCount; }

private:
    void clearRendering();

    std::vector<uint8_t> mBytes;
    std::unique_ptr<imageObj> mRendering;
    Location2 mRenderedDirection;
    Location2 mRenderedSize;
    int32_t mRenderCount = 0;
};

// The reference device the converted metafiles are made for: 96 pixels to
// the inch.
constexpr int32_t kMetafileDevicePixels = 3780;
constexpr int32_t kMetafileDeviceMillimetres = 1000;

// The picture's size in pixels of the device it was made for, from the
// header of enhanced metafile records; false (0 by 0) when they start with
// no sound header.
bool metafileSizeFromHeader(const std::vector<uint8_t>& bytes, int32_t& width, int32_t& height);

// A metafile file: ".wmf" (in any letter case) as a placeable Windows
// metafile, anything else as an enhanced metafile; null when it cannot be
// read or is not sound.
std::unique_ptr<EnhMetaFile> loadMetafile(const std::string& path);
std::unique_ptr<EnhMetaFile> loadEnhMetaFile(const std::string& path);
std::unique_ptr<EnhMetaFile> loadPlaceableWmf(const std::string& path);
// The bytes of a placeable Windows metafile converted to an enhanced one
// whose frame is the drawing's extents scaled up to use the whole 16-bit
// range (right 1000, bottom 500: 130000 by 65000); null for 22 bytes or
// fewer, extents of 0 or records that run past the bytes.
std::unique_ptr<EnhMetaFile> convertPlaceableWmf(const std::vector<uint8_t>& bytes);
