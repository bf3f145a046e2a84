// The pixel size a picture file claims in its header, read before decoding:
// real files of the six kinds give their size, and crafted headers claiming
// more pixels than a picture may hold are refused with a clear message,
// whether the file is opened, read from a plan or shown in a preview.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/image.h>
#include <wx/mstream.h>
#include <wx/quantize.h>

#include "common/TestSupport.h"
#include "document/baseIOStream.h"
#include "error/MessageRecord.h"
#include "error/MessagingSystem.h"
#include "images/PictureHeader.h"
#include "images/imageFiles.h"
#include "images/imageObj.h"

namespace {

// A reader of the program may have added its own kind's handler alone: the
// writer of the kind asked for is looked for itself.
void ensureWriter(wxBitmapType type)
{
    // FindHandler returns null when no handler of that type is in the toolkit's list, so the full
    // set is added only when the one asked for is absent.
    if (wxImage::FindHandler(type) == nullptr) {
        wxInitAllImageHandlers();
    }
    // BMP is looked up apart because wxInitAllImageHandlers adds the other formats and leaves BMP
    // to the toolkit's standard start-up, so a list that has lost it would stay without it.
    if (wxImage::FindHandler(wxBITMAP_TYPE_BMP) == nullptr) {
        wxImage::AddHandler(new wxBMPHandler);
    }
}

// Encodes the image in memory with the toolkit's own writer, so the header under test comes from a
// real encoder and not from the crafted ones below.
std::vector<uint8_t> encoded(const wxImage& image, wxBitmapType type)
{
    ensureWriter(type);
    wxMemoryOutputStream out;
    wxImage written = image;
    if (type == wxBITMAP_TYPE_GIF) {
        // The GIF writer needs a palette.
        wxPalette* palette = nullptr;
        wxImage quantized;
        // Quantize reduces the image to at most 236 colours and hands back a palette allocated
        // with new, which this function then owns.
        EXPECT_TRUE(wxQuantize::Quantize(image, quantized, &palette, 236, nullptr, wxQUANTIZE_FILL_DESTINATION_IMAGE));
        written = quantized;
        // The image keeps its own reference to the palette data, so the palette object can be
        // deleted straight after.
        written.SetPalette(*palette);
        delete palette;
    }
    EXPECT_TRUE(written.SaveFile(out, type)) << type;
    std::vector<uint8_t> bytes(static_cast<size_t>(out.GetLength()));
    out.CopyTo(bytes.data(), bytes.size());
    return bytes;
}

// Stores the low 16 bits of v at the offset, low byte first unless big is set, and grows the
// vector with zeros when it is too short: 0x1234 becomes 34 12, or 12 34 when big. Because of the
// growth, headers can be built by mixing fixed offsets with appends.
void put16(std::vector<uint8_t>& b, size_t at, uint32_t v, bool big = false)
{
    if (b.size() < at + 2) {
        b.resize(at + 2);
    }
    b[at + (big ? 1 : 0)] = static_cast<uint8_t>(v);
    b[at + (big ? 0 : 1)] = static_cast<uint8_t>(v >> 8);
}

void put32(std::vector<uint8_t>& b, size_t at, uint32_t v, bool big = false)
{
    // The two halves are placed in the same byte order as the bytes within them: 70000 is
    // 0x00011170 and is stored as 70 11 01 00, or 00 01 11 70 when big.
    put16(b, at + (big ? 2 : 0), v & 0xFFFF, big);
    put16(b, at + (big ? 0 : 2), v >> 16, big);
}

// Headers of each kind claiming the size, followed by a few bytes of data.
std::vector<uint8_t> bmpClaiming(uint32_t width, uint32_t height)
{
    std::vector<uint8_t> b(64, 0);
    b[0] = 'B';
    b[1] = 'M';
    put32(b, 2, 64);
    // The pixel data starts at 54, after the 14-byte file header and the 40-byte info header whose
    // length is written next. That leaves 10 bytes of data in the 64.
    put32(b, 10, 54);
    put32(b, 14, 40);
    put32(b, 18, width);
    put32(b, 22, height);
    put16(b, 26, 1);
    put16(b, 28, 24);
    return b;
}

std::vector<uint8_t> pngClaiming(uint32_t width, uint32_t height)
{
    std::vector<uint8_t> b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // This grows the eight signature bytes to 12, so the chunk name appended next lands at 12 and
    // the width at 16. Changing the order of these steps would shift the fields.
    put32(b, 8, 13, true);
    b.insert(b.end(), {'I', 'H', 'D', 'R'});
    put32(b, 16, width, true);
    put32(b, 20, height, true);
    // Five bytes finish the 13 of the chunk, and the last four stand where its checksum goes; none
    // is computed.
    b.insert(b.end(), {8, 2, 0, 0, 0, 0, 0, 0, 0});
    return b;
}

std::vector<uint8_t> pcxClaiming(uint32_t xmax, uint32_t ymax)
{
    std::vector<uint8_t> b(140, 0);
    b[0] = 0x0A;
    b[1] = 5;
    b[2] = 1;
    b[3] = 8;
    put16(b, 8, xmax);
    put16(b, 10, ymax);
    b[65] = 3;
    // For xmax 65535 the sum is 65536, of which put16 keeps the low 16 bits, 0. The claimed width
    // comes from the last column at offset 8 and not from this field.
    put16(b, 66, static_cast<uint32_t>(xmax + 1));
    return b;
}

// A small screen whose one frame claims the size.
std::vector<uint8_t> gifClaiming(uint32_t width, uint32_t height)
{
    std::vector<uint8_t> b = {'G', 'I', 'F', '8', '9', 'a'};
    // The screen stays 4 by 4 whatever is asked for, so a reader that took the size from here
    // instead of from the frame would report 4 by 4.
    put16(b, 6, 4);
    put16(b, 8, 4);
    b.insert(b.end(), {0x80, 0, 0, 0, 0, 0, 255, 255, 255});
    // A comment before the frame, to be stepped over.
    b.insert(b.end(), {0x21, 0xFE, 3, 'h', 'i', '!', 0});
    // The frame's offset is taken after the comment block, so the fields below stay right if that
    // block changes length.
    const size_t frame = b.size();
    b.push_back(0x2C);
    put16(b, frame + 1, 0);
    put16(b, frame + 3, 0);
    put16(b, frame + 5, width);
    put16(b, frame + 7, height);
    b.insert(b.end(), {0, 2, 2, 0x4C, 0x01, 0, 0x3B});
    return b;
}

std::vector<uint8_t> jpegClaiming(uint32_t width, uint32_t height)
{
    std::vector<uint8_t> b = {0xFF, 0xD8, 0xFF, 0xE0, 0, 16, 'J', 'F', 'I', 'F', 0, 1, 1, 0, 0, 1, 0, 1, 0, 0};
    b.insert(b.end(), {0xFF, 0xC0, 0, 11, 8});
    const size_t at = b.size();
    // A JPEG frame header holds the height before the width, both high byte first.
    put16(b, at, height, true);
    put16(b, at + 2, width, true);
    b.insert(b.end(), {1, 1, 0x11, 0, 0xFF, 0xD9});
    return b;
}

std::vector<uint8_t> tiffClaiming(uint32_t width, uint32_t height)
{
    std::vector<uint8_t> b = {'I', 'I', 42, 0};
    put32(b, 4, 8);
    // The directory at offset 8 has two entries of 12 bytes, each with tag, type, count and value:
    // width (tag 256) starts at 10 with its value at 18, height (tag 257) at 22 with its value at
    // 30.
    put16(b, 8, 2);
    put16(b, 10, 256);
    put16(b, 12, 4);
    put32(b, 14, 1);
    put32(b, 18, width);
    put16(b, 22, 257);
    put16(b, 24, 4);
    put32(b, 26, 1);
    put32(b, 30, height);
    put32(b, 34, 0);
    b.resize(64, 0);
    return b;
}

// One row per file kind, tying the program's type number to the toolkit's type and to the function
// that crafts a header. The huge sides are the arguments passed to that function; the claimed
// sides are what the reader must report.
struct Kind {
    const char* name;
    int32_t type;
    wxBitmapType written;
    std::vector<uint8_t> (*claiming)(uint32_t, uint32_t);
    uint32_t hugeWidth;
    uint32_t hugeHeight;
    uint64_t claimedWidth;
    uint64_t claimedHeight;
};

const std::vector<Kind>& kinds()
{
    // Each pair must fit its format's size fields and still exceed the pixel limit. GIF and JPEG
    // have 16-bit sides, and even 60000 by 60000 is 3.6 billion pixels.
    static const std::vector<Kind> all = {
        {"bmp", imageObj::kTypeBmp, wxBITMAP_TYPE_BMP, &bmpClaiming, 70000, 70000, 70000, 70000},
        {"png", imageObj::kTypePng, wxBITMAP_TYPE_PNG, &pngClaiming, 100000, 100000, 100000, 100000},
        // The PCX header holds the last column and row: 65536 by 65536.
        {"pcx", imageObj::kTypePcx, wxBITMAP_TYPE_PCX, &pcxClaiming, 65535, 65535, 65536, 65536},
        {"gif", imageObj::kTypeGif, wxBITMAP_TYPE_GIF, &gifClaiming, 60000, 60000, 60000, 60000},
        {"jpg", imageObj::kTypeJpeg, wxBITMAP_TYPE_JPEG, &jpegClaiming, 65000, 65000, 65000, 65000},
        {"tif", imageObj::kTypeTif, wxBITMAP_TYPE_TIFF, &tiffClaiming, 1u << 20, 1u << 20, 1u << 20, 1u << 20},
    };
    return all;
}

// Counts the messages with this code recorded after the mark, which the caller takes from
// recordCount before the action it checks.
size_t headerReportsOf(uint64_t since, int code)
{
    size_t n = 0;
    for (const MessageRecord& record : getMessagingSystem().historySince(since)) {
        n += record.code == code ? 1 : 0;
    }
    return n;
}

} // namespace

TEST(PictureHeader, RealFilesOfEachKindGiveTheirSize)
{
    // The sides differ, so a reader that swapped width and height would fail.
    wxImage picture(7, 3);
    picture.SetRGB(wxRect(0, 0, 7, 3), 200, 40, 10);
    picture.SetRGB(0, 0, 255, 255, 255);
    for (const Kind& kind : kinds()) {
        const std::vector<uint8_t> bytes = encoded(picture, kind.written);
        PictureHeaderSize size;
        ASSERT_TRUE(readPictureHeaderSize(bytes.data(), bytes.size(), kind.type, -1, size)) << kind.name;
        EXPECT_EQ(size.width, 7u) << kind.name;
        EXPECT_EQ(size.height, 3u) << kind.name;
        ASSERT_TRUE(readAnyPictureHeaderSize(bytes.data(), bytes.size(), -1, size)) << kind.name;
        EXPECT_EQ(size.width, 7u) << kind.name;
        EXPECT_EQ(size.height, 3u) << kind.name;
        EXPECT_FALSE(pictureTooLarge(size)) << kind.name;
        // Cut short, no size is claimed, and the bytes go to the decoder.
        EXPECT_FALSE(readPictureHeaderSize(bytes.data(), 5, kind.type, -1, size)) << kind.name;
    }
}

TEST(PictureHeader, TheLimitIsThePixelsWhoseFourByteBufferASignedSizeCounts)
{
    EXPECT_FALSE(pictureTooLarge(PictureHeaderSize{kMaxPicturePixels, 1}));
    EXPECT_TRUE(pictureTooLarge(PictureHeaderSize{kMaxPicturePixels + 1, 1}));
    // 23170 squared times four is 2,147,395,600 bytes, just under the signed 32-bit maximum of
    // 2,147,483,647; 23171 squared times four is 2,147,580,964, just over it.
    EXPECT_FALSE(pictureTooLarge(PictureHeaderSize{23170, 23170}));
    EXPECT_TRUE(pictureTooLarge(PictureHeaderSize{23171, 23171}));
    // Sides whose product wraps round in 64 bits are still too large.
    EXPECT_TRUE(pictureTooLarge(PictureHeaderSize{uint64_t(1) << 33, uint64_t(1) << 33}));
    // A side of zero makes no pixels however long the other is, so a check that divides by a side
    // has to handle zero first.
    EXPECT_FALSE(pictureTooLarge(PictureHeaderSize{0, uint64_t(1) << 40}));
}

TEST(PictureHeader, AHeaderClaimingTooManyPixelsIsRefusedBeforeDecoding)
{
    for (const Kind& kind : kinds()) {
        const std::vector<uint8_t> bytes = kind.claiming(kind.hugeWidth, kind.hugeHeight);
        PictureHeaderSize size;
        ASSERT_TRUE(readPictureHeaderSize(bytes.data(), bytes.size(), kind.type, -1, size)) << kind.name;
        EXPECT_EQ(size.width, kind.claimedWidth) << kind.name;
        EXPECT_EQ(size.height, kind.claimedHeight) << kind.name;

        // By its kind and found from its bytes alike.
        for (const int32_t type : {kind.type, imageObj::kTypeAny}) {
            // A new object for each load, so a refusal found below cannot be left over from the
            // load before.
            imageObj picture;
            EXPECT_FALSE(picture.loadFromBytes(bytes.data(), bytes.size(), type)) << kind.name;
            EXPECT_FALSE(picture.isOk()) << kind.name;
            uint64_t width = 0;
            uint64_t height = 0;
            // The load returns false for any failure; this call tells a refusal for size from the
            // rest and gives the claimed sides.
            EXPECT_TRUE(picture.refusedAsTooLarge(width, height)) << kind.name << " as " << type;
            EXPECT_EQ(width, kind.claimedWidth) << kind.name;
            EXPECT_EQ(height, kind.claimedHeight) << kind.name;
        }
    }
}

TEST(PictureHeader, AnOpenedFileTooLargeGivesItsOwnWarningOnceAndAPreviewDrawsNothing)
{
    const std::filesystem::path folder = testing_support::makeTempFolder("picture-header");
    const std::string path = (folder / "huge.bmp").string();
    const std::vector<uint8_t> bytes = bmpClaiming(70000, 70000);
    testing_support::writeFile(path, std::string(bytes.begin(), bytes.end()));

    // The mark is taken before the load, so messages from earlier tests in the same process are
    // not counted.
    const uint64_t before = getMessagingSystem().recordCount();
    imageObj picture;
    EXPECT_FALSE(picture.loadFromPath(path));
    EXPECT_TRUE(picture.getLoadFailed());
    EXPECT_EQ(headerReportsOf(before, imageObj::kPictureTooLargeMessage), 1u);
    EXPECT_EQ(headerReportsOf(before, imageObj::kUnreadablePictureMessage), 0u);
    const std::vector<MessageRecord> records = getMessagingSystem().historySince(before);
    ASSERT_EQ(records.size(), 1u);
    // The text is wrapped into lines.
    std::string text = records[0].text;
    // A line break may fall inside the phrase looked for, so breaks become spaces before the
    // search.
    std::replace(text.begin(), text.end(), '\n', ' ');
    EXPECT_NE(text.find(path + " claims 70000 by 70000 pixels"), std::string::npos) << text;

    // A quiet load says nothing; a good load afterwards clears the refusal.
    const uint64_t quietStart = getMessagingSystem().recordCount();
    const imageObj quiet(path, true);
    EXPECT_FALSE(quiet.isOk());
    EXPECT_EQ(getMessagingSystem().historySince(quietStart).size(), 0u);
    const std::vector<uint8_t> good = encoded(wxImage(2, 2), wxBITMAP_TYPE_BMP);
    // The same object that was refused above is loaded again, since a new one would not show that
    // the refusal is cleared.
    EXPECT_TRUE(picture.loadFromBytes(good.data(), good.size(), imageObj::kTypeAny));
    uint64_t width = 0;
    uint64_t height = 0;
    EXPECT_FALSE(picture.refusedAsTooLarge(width, height));

    // The loaders of previews and textures refuse it as well.
    EXPECT_EQ(loadImageFile(path, nullptr), nullptr);
}

TEST(PictureHeader, AStoredPictureClaimingTooManyPixelsIsRefusedAndTheRestReads)
{
    const std::vector<uint8_t> picture = pngClaiming(100000, 100000);
    memoryBufferIOStream out;
    // The fields go out in the order that read takes them in, ending with the byte count and the
    // bytes themselves.
    out.writeDouble(0.0);
    out.writeDouble(0.0);
    out.writeBool(false);
    out.writeInt32(75);
    out.writeInt32(imageObj::kTypePng);
    out.writeInt32(static_cast<int32_t>(picture.size()));
    out.writeBytes(picture.data(), picture.size());
    // A marker directly behind the picture, read back at the end.
    out.writeInt32(0x12345678);

    memoryBufferIOStream in(out.bytes());
    imageObj back;
    try {
        back.read(in);
        // Reached only if read returns without throwing.
        ADD_FAILURE() << "a picture of 100000 by 100000 pixels was read";
    } catch (const baseIOStream::exception& error) {
        EXPECT_EQ(error.getCode(), baseIOStream::kBadData);
        EXPECT_NE(std::string(error.what()).find("100000 by 100000"), std::string::npos) << error.what();
    }
    EXPECT_FALSE(back.isOk());
    // The marker comes back only if read had consumed all the picture's bytes before it threw,
    // which leaves the stream at the next item so that reading can go on.
    EXPECT_EQ(in.readInt32(), 0x12345678);
}
