// The picture object: the size written in a file name, loading from a path
// (missing and undecodable files), alpha pictures and their mask, copies,
// and the picture as a member of an object stream, damaged and truncated
// records included.
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/debug.h>
#include <wx/image.h>

#include "common/TestSupport.h"
#include "document/FileVersions.h"
#include "document/baseIOStream.h"
#include "error/MessagingSystem.h"
#include "error/MessageRecord.h"
#include "foundation/Units.h"
#include "images/imageObj.h"

namespace {

std::filesystem::path pictureFolder()
{
    return testing_support::makeTempFolder("image-object");
}

// A picture of one colour per pixel, written as a file of the kind.
std::string writePicture(const wxImage& image, const std::string& name, wxBitmapType type)
{
    // The handler list belongs to the process, so once one case has registered the handlers the
    // later ones find them. Asking first keeps the registration from being repeated for each file.
    if (wxImage::FindHandler(type) == nullptr) {
        wxInitAllImageHandlers();
    }
    // Before the toolkit has started (the cases run in any order) the
    // bitmap writer is not there yet.
    if (wxImage::FindHandler(wxBITMAP_TYPE_BMP) == nullptr) {
        // The toolkit's handler list takes ownership of the pointer and deletes it itself, so
        // there is no matching delete here.
        wxImage::AddHandler(new wxBMPHandler);
    }
    const std::filesystem::path path = pictureFolder() / name;
    // An ASSERT needs a function that returns void, and this one returns a string. A failed save
    // is therefore recorded, and the path is still returned, so the caller's load then fails as
    // well.
    EXPECT_TRUE(image.SaveFile(wxString::FromUTF8(path.string().c_str()), type)) << name;
    return path.string();
}

// The first pixel takes the given colour and the second is fixed at 10, 20, 30. Tests further down
// count on that fixed pixel, such as the one that expects a blue of 30 at (1, 0) after reading
// back.
wxImage twoByOne(unsigned char red, unsigned char green, unsigned char blue)
{
    wxImage image(2, 1);
    image.SetRGB(0, 0, red, green, blue);
    image.SetRGB(1, 0, 10, 20, 30);
    return image;
}

// Counts the messages with one code that were recorded after a mark. The mark is a recordCount()
// taken before the action under test, so messages left by earlier cases don't count.
size_t reportsOf(uint64_t since, int code)
{
    size_t n = 0;
    for (const MessageRecord& record : getMessagingSystem().historySince(since)) {
        n += record.code == code ? 1 : 0;
    }
    return n;
}

// Runs the picture through its own write() into memory. The tests use the bytes in two ways: to
// check the layout at fixed offsets, and as the source for a read() into another picture.
std::vector<uint8_t> stored(const imageObj& picture)
{
    memoryBufferIOStream out;
    picture.write(out);
    return out.bytes();
}

// Where the encoded picture's bytes start in a stored picture: two doubles,
// a byte, quality, kind and the byte count.
constexpr size_t kEncodedStart = 8 + 8 + 1 + 4 + 4 + 4;

// Puts four bytes together with the lowest first, so 5A 00 00 00 gives 90. The top byte is widened
// to unsigned before the shift, because shifting a set high bit into the sign of an int is a trap.
// The caller must make sure that at + 3 is still inside the vector.
int32_t int32At(const std::vector<uint8_t>& bytes, size_t at)
{
    return static_cast<int32_t>(bytes[at] | (bytes[at + 1] << 8) | (bytes[at + 2] << 16) |
                                (static_cast<uint32_t>(bytes[at + 3]) << 24));
}

TEST(ImageObject, TheSizeInTheFileNameFollowsItsWrittenForms)
{
    // The picture is 100 by 50: a single side takes the other from its shape.
    const imageObj picture{wxImage(100, 50)};
    struct Case {
        const char* path;
        bool found;
        double width;
        double height;
    };
    // With the shape 100 by 50, "(12)" gives the height 12 x 50 / 100 = 6 and "(x8)" the width 8 x
    // 100 / 50 = 16. A side of 0 counts as not given, so "(0x8)" gives 16 as well. An underscore
    // serves as a decimal point, the last bracket pair of the file name wins, and a repeated
    // letter goes on adding digits: w12w3 is 123. Spaces inside the brackets, a third number or
    // brackets in a folder name give no size.
    const Case cases[] = {
        {"/p/brick (12x8).jpg", true, 12, 8},   {"/p/brick(12-8).jpg", true, 12, 8},
        {"/p/brick(w12h8).jpg", true, 12, 8},   {"/p/brick(h8w12).jpg", true, 12, 8},
        {"/p/brick(12X8).jpg", true, 12, 8},    {"/p/brick(12_5x8).jpg", true, 12.5, 8},
        {"/p/brick(12).jpg", true, 12, 6},      {"/p/brick(x8).jpg", true, 16, 8},
        {"/p/a(2x3)b(4x5).jpg", true, 4, 5},    {"/p/tile(w10.5h10.5).png", true, 10.5, 10.5},
        {"/p/brick(12x8)rest.png", true, 12, 8}, {"/p/brick (12 x 8).jpg", false, 0, 0},
        {"/p/brick.jpg", false, 0, 0},          {"/p/brick().jpg", false, 0, 0},
        {"/p/brick(12x8x9).jpg", false, 0, 0},  {"/p/brick(w12w3h2h4).jpg", true, 123, 24},
        {"/p/brick(0x8).jpg", true, 16, 8},     {"/p(1x2)/brick.jpg", false, 0, 0},
    };
    for (const Case& c : cases) {
        double width = -1;
        double height = -1;
        EXPECT_EQ(picture.parseSizeFromName(c.path, width, height), c.found) << c.path;
        // The 0, 0 in the refused rows is filler: what the outputs hold after a refusal is not
        // compared here.
        if (c.found) {
            EXPECT_DOUBLE_EQ(width, c.width) << c.path;
            EXPECT_DOUBLE_EQ(height, c.height) << c.path;
        }
    }
}

// Checks that the size from the name comes out as whole steps that depend on the unit system in
// force, and that the free function getImageFileSize agrees with the loaded picture.
TEST(ImageObject, ALoadedNameSizeIsGivenInTheDialogsLengthSteps)
{
    const std::string path = writePicture(wxImage(4, 2), "brick (12x8).png", wxBITMAP_TYPE_PNG);
    {
        // The unit system is set for the length of the block, so each expectation must stay inside
        // the braces of its guard.
        UnitSystemGuard imperial(false);
        const imageObj picture(path, false);
        ASSERT_TRUE(picture.isOk());
        EXPECT_TRUE(picture.getHasNameSize());
        // Imperial lengths come in 16 steps per unit: 12 x 16 = 192 and 8 x 16 = 128.
        EXPECT_EQ(picture.getNameWidthInUnits(), 192);
        EXPECT_EQ(picture.getNameHeightInUnits(), 128);
        int32_t width = 0;
        int32_t height = 0;
        ASSERT_TRUE(getImageFileSize(path, width, height));
        EXPECT_EQ(width, 192);
        EXPECT_EQ(height, 128);
    }
    {
        // 2.5 units per rounded inch, 10 steps per unit.
        UnitSystemGuard metric(true);
        const imageObj picture(path, false);
        // 12 x 2.5 x 10 = 300 and 8 x 2.5 x 10 = 200. The same file gives other numbers than under
        // the imperial guard, so a result must not be kept across a change of units.
        EXPECT_EQ(picture.getNameWidthInUnits(), 300);
        EXPECT_EQ(picture.getNameHeightInUnits(), 200);
    }
    const imageObj unsized(writePicture(wxImage(4, 2), "brick.png", wxBITMAP_TYPE_PNG), false);
    ASSERT_TRUE(unsized.isOk());
    EXPECT_FALSE(unsized.getHasNameSize());
    EXPECT_EQ(unsized.getNameWidthInUnits(), 0);
    // Starting at -1 shows whether a refused call writes to its outputs: the width must still be
    // -1 afterwards, not 0.
    int32_t width = -1;
    int32_t height = -1;
    EXPECT_FALSE(getImageFileSize((pictureFolder() / "brick.png").string(), width, height));
    EXPECT_EQ(width, -1);
}

// Tells three outcomes apart. A missing file returns false and keeps the old pixels, an
// undecodable one empties the picture, sets the failed flag and reports once, and a quiet picture
// is emptied without the flag or a message.
TEST(ImageObject, AMissingFileIsSilentAndAnUndecodableOneWarnsOnceUnlessQuiet)
{
    const std::filesystem::path folder = pictureFolder();
    // The text begins with the PNG signature and then breaks off, so the file looks like a PNG but
    // has no picture data to decode.
    testing_support::writeFile(folder / "broken.png", "\x89PNG\r\n\x1a\n truncated");
    const std::string broken = (folder / "broken.png").string();

    // A missing file leaves the picture as it was.
    imageObj picture{twoByOne(1, 2, 3)};
    // The mark is taken right before the calls, and taken again before each later step, so that
    // one step's messages are not counted in the next.
    uint64_t before = getMessagingSystem().recordCount();
    EXPECT_FALSE(picture.loadFromPath((folder / "missing.png").string()));
    EXPECT_FALSE(picture.loadIfExists((folder / "missing.png").string()));
    EXPECT_TRUE(picture.isOk());
    EXPECT_FALSE(picture.getLoadFailed());
    EXPECT_EQ(getMessagingSystem().historySince(before).size(), 0u);

    before = getMessagingSystem().recordCount();
    EXPECT_FALSE(picture.loadFromPath(broken));
    // Unlike the missing file, a failed decode drops the pixels the picture held before: a caller
    // that wants to keep them needs a copy.
    EXPECT_FALSE(picture.isOk());
    EXPECT_TRUE(picture.getLoadFailed());
    EXPECT_EQ(reportsOf(before, imageObj::kUnreadablePictureMessage), 1u);

    before = getMessagingSystem().recordCount();
    const imageObj quiet(broken, true);
    EXPECT_FALSE(quiet.isOk());
    // The failed flag stays off for a quiet picture, so a caller that loads quietly has to ask
    // isOk() to learn that nothing was loaded.
    EXPECT_FALSE(quiet.getLoadFailed());
    EXPECT_EQ(getMessagingSystem().historySince(before).size(), 0u);
}

TEST(ImageObject, TheEndingOfTheNameOrTheBytesChooseTheKind)
{
    struct Case {
        const char* name;
        wxBitmapType written;
        int32_t kind;
    };
    // The last row is a PNG under an ending that names no picture kind, so the kind has to come
    // from the bytes.
    const Case cases[] = {
        {"k.bmp", wxBITMAP_TYPE_BMP, imageObj::kTypeBmp},  {"k.png", wxBITMAP_TYPE_PNG, imageObj::kTypePng},
        {"k.jpg", wxBITMAP_TYPE_JPEG, imageObj::kTypeJpeg}, {"k.tif", wxBITMAP_TYPE_TIFF, imageObj::kTypeTif},
        {"k.pcx", wxBITMAP_TYPE_PCX, imageObj::kTypePcx},  {"png-named.dat", wxBITMAP_TYPE_PNG, imageObj::kTypePng},
    };
    for (const Case& c : cases) {
        const imageObj picture(writePicture(wxImage(3, 2), c.name, c.written), false);
        ASSERT_TRUE(picture.isOk()) << c.name;
        EXPECT_EQ(picture.getFileType(), c.kind) << c.name;
        EXPECT_EQ(picture.getWidth(), 3);
    }
    // Picture kinds the program does not read are refused, although the
    // toolkit could decode them.
    imageObj xpm;
    const uint64_t before = getMessagingSystem().recordCount();
    xpm.setQuiet(true);
    // Writing the file first also makes sure the toolkit's XPM handler is registered, so the
    // refusal comes from the picture object and not from a missing decoder.
    EXPECT_FALSE(xpm.loadFromPath(writePicture(wxImage(3, 2), "k.xpm", wxBITMAP_TYPE_XPM)));
    EXPECT_FALSE(xpm.isOk());
    EXPECT_EQ(getMessagingSystem().historySince(before).size(), 0u);
}

TEST(ImageObject, AnAlphaPictureKeepsItsAlphaPlaneAndMasksOnlyTheTransparentPixels)
{
    wxImage image = twoByOne(200, 100, 50);
    // Calling SetAlpha() without data allocates the channel but does not fill it, so both pixels
    // are set explicitly below.
    image.SetAlpha();
    image.SetAlpha(0, 0, 0);
    // Alpha 1 is the interesting value: it is almost transparent yet not 0. The toolkit's own
    // conversion from alpha to mask hides values under 128 by default and would hide this pixel
    // too.
    image.SetAlpha(1, 0, 1);
    const imageObj picture(writePicture(image, "alpha.png", wxBITMAP_TYPE_PNG), false);
    ASSERT_TRUE(picture.isOk());
    // After loading, transparency lives in two places: the plane from getAlpha() has the exact
    // values, and the toolkit image has a mask in place of its alpha channel.
    EXPECT_FALSE(picture.getWxImage().HasAlpha());
    ASSERT_TRUE(picture.getWxImage().HasMask());
    EXPECT_EQ(picture.getAlpha(), (std::vector<uint8_t>{0, 1}));
    EXPECT_TRUE(picture.hasCompleteAlpha());
    const wxImage& pixels = picture.getWxImage();
    // The pixel of alpha 1 stays visible: it is not of the mask colour.
    EXPECT_FALSE(pixels.GetRed(1, 0) == pixels.GetMaskRed() && pixels.GetGreen(1, 0) == pixels.GetMaskGreen() &&
                 pixels.GetBlue(1, 0) == pixels.GetMaskBlue());
    EXPECT_TRUE(pixels.GetRed(0, 0) == pixels.GetMaskRed() && pixels.GetGreen(0, 0) == pixels.GetMaskGreen() &&
                pixels.GetBlue(0, 0) == pixels.GetMaskBlue());

    // The plane is not stored: it reads back from the mask.
    memoryBufferIOStream stream(stored(picture));
    imageObj back;
    back.read(stream);
    ASSERT_TRUE(back.isOk());
    // The mask knows just hidden or visible, so the alpha of 1 comes back as 255. Partial
    // transparency does not survive a write and a read.
    EXPECT_EQ(back.getAlpha(), (std::vector<uint8_t>{0, 255}));
}

TEST(ImageObject, AGifsTransparentColourGivesACompletePlaneOfNoneAndFullAlpha)
{
    // Two pixels, red and blue, of a two-colour table whose second colour
    // is transparent.
    const std::vector<uint8_t> gif = {
        'G', 'I', 'F', '8', '9', 'a', 2, 0, 1, 0, 0x80, 0, 0,    // screen, a table of two colours
        0xFF, 0, 0, 0, 0, 0xFF,                                 // red, blue
        0x21, 0xF9, 4, 0x01, 0, 0, 1, 0,                        // colour 1 is transparent
        0x2C, 0, 0, 0, 0, 2, 0, 1, 0, 0,                        // the frame
        2, 2, 0x44, 0x0A, 0,                                    // clear, 0, 1, end
        0x3B};
    const std::filesystem::path path = pictureFolder() / "two.gif";
    testing_support::writeFile(path, std::string(gif.begin(), gif.end()));
    // Runs the same checks for a load from the file and from memory. The memory load passes
    // kTypeAny, so the kind must be recognised from the data, and getFileType() must then name it.
    for (const bool fromBytes : {false, true}) {
        imageObj picture;
        if (fromBytes) {
            ASSERT_TRUE(picture.loadFromBytes(gif.data(), gif.size(), imageObj::kTypeAny));
        } else {
            ASSERT_TRUE(picture.loadFromPath(path.string()));
        }
        EXPECT_EQ(picture.getFileType(), imageObj::kTypeGif);
        ASSERT_EQ(picture.getWidth(), 2);
        ASSERT_TRUE(picture.getWxImage().HasMask());
        ASSERT_TRUE(picture.hasCompleteAlpha());
        // The plane has one entry per pixel, 255 for the visible red one and 0 for the transparent
        // one, although the source has no alpha channel of its own.
        EXPECT_EQ(picture.getAlpha(), (std::vector<uint8_t>{255, 0})) << fromBytes;
        const wxImage& pixels = picture.getWxImage();
        EXPECT_EQ(pixels.GetRed(0, 0), 255);
        EXPECT_EQ(pixels.GetBlue(0, 0), 0);
        EXPECT_TRUE(pixels.GetRed(1, 0) == pixels.GetMaskRed() && pixels.GetGreen(1, 0) == pixels.GetMaskGreen() &&
                    pixels.GetBlue(1, 0) == pixels.GetMaskBlue());
        // Stored as PNG, it reads back with the same plane.
        memoryBufferIOStream stream(stored(picture));
        imageObj back;
        back.read(stream);
        EXPECT_EQ(back.getAlpha(), (std::vector<uint8_t>{255, 0}));
    }
}

TEST(ImageObject, APictureIsStoredAsPngOrJpegByTheKindItCameFrom)
{
    struct Case {
        int32_t kind;
        bool png;
    };
    // The kind of the source decides the stored encoding: BMP, GIF, PNG and PCX become PNG, while
    // JPEG, TIFF and an unknown kind become JPEG. Only the tag is changed here, the pixels are the
    // same in each row.
    const Case cases[] = {{imageObj::kTypeBmp, true},   {imageObj::kTypeGif, true},  {imageObj::kTypePng, true},
                          {imageObj::kTypePcx, true},   {imageObj::kTypeJpeg, false}, {imageObj::kTypeTif, false},
                          {imageObj::kTypeAny, false}};
    for (const Case& c : cases) {
        imageObj picture{twoByOne(255, 0, 0)};
        picture.setFileType(c.kind);
        picture.setJpegQuality(90);
        const std::vector<uint8_t> bytes = stored(picture);
        // Makes sure the header and at least four bytes of picture are there before the checks
        // below read at fixed offsets.
        ASSERT_GT(bytes.size(), kEncodedStart + 4);
        // Name size 0 by 0, none found, the quality, the kind, the count.
        EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 17), std::vector<uint8_t>(17, 0));
        // The quality is stored for the PNG kinds too, where it has no part in the encoding, so
        // the header has the same layout for either form.
        EXPECT_EQ(int32At(bytes, 17), 90);
        EXPECT_EQ(int32At(bytes, 21), c.kind);
        // The count covers the encoded bytes alone, without the 29 bytes of header, and the
        // picture is the last thing in the record.
        EXPECT_EQ(static_cast<size_t>(int32At(bytes, 25)), bytes.size() - kEncodedStart);
        if (c.png) {
            EXPECT_EQ(std::memcmp(bytes.data() + kEncodedStart, "\x89PNG", 4), 0) << c.kind;
        } else {
            // FF D8 is the marker that starts a JPEG stream.
            EXPECT_EQ(bytes[kEncodedStart], 0xFF) << c.kind;
            EXPECT_EQ(bytes[kEncodedStart + 1], 0xD8) << c.kind;
        }
    }
}

TEST(ImageObject, AStoredPictureReadsBackWithItsAttributesAndPixels)
{
    // The name gives the size 3 by 4 although the picture is 2 by 1, so a mix-up of the two sizes
    // would show in the checks below.
    const std::string path = writePicture(twoByOne(255, 255, 255), "white (3x4).bmp", wxBITMAP_TYPE_BMP);
    imageObj picture(path, false);
    ASSERT_TRUE(picture.isOk());
    picture.setJpegQuality(60);
    memoryBufferIOStream stream(stored(picture));
    imageObj back;
    back.read(stream);
    // The picture is one member among others in an object stream, so read() must use up exactly
    // what write() put there. A byte left over or taken too many would shift whatever follows.
    EXPECT_EQ(stream.remaining(), 0u);
    ASSERT_TRUE(back.isOk());
    EXPECT_DOUBLE_EQ(back.getNameWidth(), 3);
    EXPECT_DOUBLE_EQ(back.getNameHeight(), 4);
    EXPECT_TRUE(back.getHasNameSize());
    EXPECT_EQ(back.getJpegQuality(), 60);
    EXPECT_FALSE(back.isLossyType());
    EXPECT_EQ(back.getWidth(), 2);
    EXPECT_EQ(back.getHeight(), 1);
    // Stored losslessly: the pixels are exact.
    EXPECT_EQ(back.getWxImage().GetRed(0, 0), 255);
    EXPECT_EQ(back.getWxImage().GetBlue(1, 0), 30);

    // An empty picture stores no bytes and reads back empty.
    memoryBufferIOStream emptyStream(stored(imageObj()));
    // Starts with pixels on purpose: reading an empty record has to clear them, not leave the old
    // picture standing.
    imageObj empty{twoByOne(1, 2, 3)};
    empty.read(emptyStream);
    EXPECT_FALSE(empty.isOk());
    EXPECT_EQ(empty.getJpegQuality(), imageObj::kDefaultJpegQuality);
    EXPECT_EQ(empty.getFileType(), imageObj::kTypeAny);
}

// Each damaged record must raise an exception with the right code and leave no picture behind.
// Where the damage lies inside the encoded bytes, the stream must also stand at the next value
// afterwards.
TEST(ImageObject, DamagedAndTruncatedRecordsAreRefusedAndTheRestReads)
{
    const std::vector<uint8_t> good = stored(imageObj{twoByOne(9, 8, 7)});
    const auto withTail = [](std::vector<uint8_t> bytes) {
        // A value after the picture stands for the rest of the file.
        for (const uint8_t b : {0x78, 0x56, 0x34, 0x12}) {
            bytes.push_back(b);
        }
        return bytes;
    };
    const auto withCount = [&](int32_t count) {
        std::vector<uint8_t> bytes = good;
        // Offset 25 is where the count lies, after 8 + 8 + 1 + 4 + 4 bytes. The rest of the record
        // stays as it was.
        std::memcpy(bytes.data() + 25, &count, 4);
        return bytes;
    };
    // Header and count stay right and just the encoded bytes are replaced. The first one becomes
    // 29 x 7 = 203, or CB, which starts neither a PNG nor a JPEG.
    std::vector<uint8_t> garbled = good;
    for (size_t i = kEncodedStart; i < garbled.size(); ++i) {
        garbled[i] = static_cast<uint8_t>(i * 7);
    }
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        int code;
        bool restReads;
    };
    // The count is checked against the bytes that remain before anything is read by it. That is
    // why a picture cut by 5 bytes gives kBadData and not kReadPastEnd, and why a count of
    // INT32_MAX is refused as bad data. The cut at byte 20 falls inside the quality, which lies at
    // 17 to 20, so there the plain integer read runs past the end.
    const Case cases[] = {
        {"a negative count", withCount(-1), baseIOStream::kBadData, false},
        {"a count beyond the stream", withCount(static_cast<int32_t>(good.size())), baseIOStream::kBadData, false},
        {"a count of the largest size", withCount(INT32_MAX), baseIOStream::kBadData, false},
        {"bytes that are no picture", withTail(garbled), baseIOStream::kBadData, true},
        {"a record cut in its header", std::vector<uint8_t>(good.begin(), good.begin() + 20),
         baseIOStream::kReadPastEnd, false},
        {"a record cut in its picture", std::vector<uint8_t>(good.begin(), good.end() - 5), baseIOStream::kBadData,
         false},
    };
    for (const Case& c : cases) {
        memoryBufferIOStream stream(c.bytes);
        imageObj picture;
        try {
            picture.read(stream);
            ADD_FAILURE() << c.what << " was read";
        } catch (const baseIOStream::exception& error) {
            EXPECT_EQ(error.getCode(), c.code) << c.what;
        }
        EXPECT_FALSE(picture.isOk()) << c.what;
        // The garbled picture has a right count, so its bytes are taken off the stream before the
        // decoder refuses them, and the tail 78 56 34 12 reads as 0x12345678. After a wrong count
        // there is no known place to go on from.
        if (c.restReads) {
            EXPECT_EQ(stream.readInt32(), 0x12345678) << c.what;
        }
    }
}

TEST(ImageObject, AWriteThatDoesNotFitFailsLoudly)
{
    const imageObj picture{twoByOne(9, 8, 7)};
    const size_t needed = stored(picture).size();
    // One byte too few is the tightest case: everything before the last byte fits, and the write
    // must still throw instead of leaving a shortened record unnoticed.
    std::vector<uint8_t> buffer(needed - 1);
    buffIOStream stream(buffer.data(), static_cast<int32_t>(buffer.size()), kVersionNewest,
                        baseIOStream::kAccessWrite);
    try {
        picture.write(stream);
        ADD_FAILURE() << "the write did not fail";
    } catch (const baseIOStream::exception& error) {
        EXPECT_EQ(error.getCode(), baseIOStream::kWriteFailed);
    }
}

// Lives outside the test because the assert handler is a plain function pointer: a lambda that
// captured a local counter could not be converted to one.
int gToolkitComplaints = 0;

// An empty picture (a part cut outside a picture, a file that did not load)
// copies as an empty one; the toolkit's refusal to copy no pixels would
// stop the program at a question in a running program.
TEST(ImageObject, AnEmptyPictureCopiesWithoutAComplaintOfTheToolkit)
{
    gToolkitComplaints = 0;
    const wxAssertHandler_t previous = wxSetAssertHandler(
        [](const wxString&, int, const wxString&, const wxString&, const wxString&) { ++gToolkitComplaints; });
    const imageObj empty;
    const imageObj copy(empty);
    // The cut starts at (5, 5) in a picture of 2 by 1, so nothing overlaps and the result is
    // empty.
    const imageObj outside = imageObj{twoByOne(1, 2, 3)}.subImage(5, 5, 2, 2);
    // The earlier handler is put back before the checks, so that complaints raised later in the
    // process go where they went before.
    wxSetAssertHandler(previous);
    EXPECT_EQ(gToolkitComplaints, 0);
    EXPECT_FALSE(copy.isOk());
    EXPECT_FALSE(outside.isOk());
}

TEST(ImageObject, ACopyHasItsOwnPixelsAndTheSameAttributes)
{
    imageObj picture{twoByOne(1, 2, 3)};
    // Two entries for two pixels, which makes the plane complete. A copy has to carry it along
    // with the flags and the numbers set below.
    picture.getAlpha() = {7, 8};
    picture.setJpegQuality(33);
    picture.setFileType(imageObj::kTypeGif);
    picture.setKeepDib(true);
    picture.setQuiet(true);
    imageObj copy(picture);
    // A copy holds pixels of its own; an assignment shares them until one
    // side changes them.
    EXPECT_NE(copy.getWxImage().GetData(), picture.getWxImage().GetData());
    copy.getWxImage().SetRGB(0, 0, 99, 99, 99);
    EXPECT_EQ(picture.getWxImage().GetRed(0, 0), 1);
    EXPECT_EQ(copy.getAlpha(), (std::vector<uint8_t>{7, 8}));
    EXPECT_EQ(copy.getJpegQuality(), 33);
    EXPECT_EQ(copy.getFileType(), imageObj::kTypeGif);
    EXPECT_TRUE(copy.getKeepDib());
    EXPECT_TRUE(copy.isQuiet());

    imageObj assigned;
    assigned = copy;
    // After an assignment both sides point at the same pixel memory. SetRGB() separates them
    // first, but writing through the pointer from GetData() does not, and would change both
    // pictures.
    EXPECT_EQ(assigned.getWxImage().GetData(), copy.getWxImage().GetData());
    EXPECT_EQ(assigned.getWxImage().GetRed(0, 0), 99);
    EXPECT_EQ(assigned.getAlpha(), (std::vector<uint8_t>{7, 8}));
    EXPECT_EQ(assigned.getJpegQuality(), 33);
}

} // namespace

namespace {

// A 3 x 1 picture of mixed colours whose middle pixel has the mask colour.
imageObj maskedRow()
{
    wxImage image(3, 1);
    image.SetRGB(0, 0, 10, 200, 60);
    image.SetRGB(1, 0, 1, 2, 3);
    image.SetRGB(2, 0, 250, 128, 0);
    // Setting the colour also switches the mask on, so the middle pixel counts as hidden from here
    // on.
    image.SetMaskColour(1, 2, 3);
    return imageObj{image};
}

// Gives the channels row by row as red, green, blue. They are widened to int so that a failed
// comparison prints numbers and not characters.
std::vector<int> pixelBytes(const imageObj& picture)
{
    const unsigned char* data = picture.getWxImage().GetData();
    return std::vector<int>(data, data + 3 * picture.getWidth() * picture.getHeight());
}

TEST(ImagePixels, AdjustmentsChangeEveryPixelButTheMaskPixels)
{
    struct Case {
        const char* what;
        void (*adjust)(imageObj&);
        std::vector<int> expected;
    };
    // In "contrast 50" the channel 60 lies 68 below the centre of 128 and must end at 0, so the
    // factor has to be above about 1.87: a factor of 1.5 would give 26. In "brightness 50" the 10
    // becomes 137.5 and so 138, while 200 is held at 255. In "mirror" the mask pixel is the middle
    // one and so lands on itself.
    const Case cases[] = {
        {"contrast -100", [](imageObj& p) { p.adjustContrast(-100); }, {128, 128, 128, 1, 2, 3, 128, 128, 128}},
        // 0.587 x 200 + 0.299 x 10 + 0.114 x 60 = 127.23; 0.587 x 128 + 0.299 x 250 = 149.886.
        {"grey", [](imageObj& p) { p.toGrey(); }, {127, 127, 127, 1, 2, 3, 150, 150, 150}},
        // Half of full brightness is 127.5 added, rounded half up.
        {"brightness 50", [](imageObj& p) { p.adjustBrightness(50); }, {138, 255, 188, 1, 2, 3, 255, 255, 128}},
        {"brightness -100", [](imageObj& p) { p.adjustBrightness(-100); }, {0, 0, 0, 1, 2, 3, 0, 0, 0}},
        // 0.5 around 128: 64 + channel / 2.
        {"contrast -50", [](imageObj& p) { p.adjustContrast(-50); }, {69, 164, 94, 1, 2, 3, 189, 128, 64}},
        {"contrast 50", [](imageObj& p) { p.adjustContrast(50); }, {0, 255, 0, 1, 2, 3, 255, 128, 0}},
        {"dither", [](imageObj& p) { p.ditherBlackWhite(); }, {0, 0, 0, 1, 2, 3, 255, 255, 255}},
        {"mirror", [](imageObj& p) { p.mirror(); }, {250, 128, 0, 1, 2, 3, 10, 200, 60}},
    };
    for (const Case& c : cases) {
        // The adjustments work in place, so each row needs a fresh picture.
        imageObj picture = maskedRow();
        c.adjust(picture);
        EXPECT_EQ(pixelBytes(picture), c.expected) << c.what;
    }
}

TEST(ImagePixels, AMirrorTurnsACompleteAlphaPlaneAlongAndLeavesAStaleOne)
{
    imageObj picture = maskedRow();
    picture.getAlpha() = {1, 2, 3};
    picture.mirror();
    EXPECT_EQ(picture.getAlpha(), (std::vector<uint8_t>{3, 2, 1}));
    // Two entries for three pixels: the plane no longer belongs to the picture, and there is no
    // telling which pixel an entry is for, so it is left alone.
    picture.getAlpha() = {1, 2};
    picture.mirror();
    EXPECT_EQ(picture.getAlpha(), (std::vector<uint8_t>{1, 2}));
}

TEST(ImagePixels, DitheringAMidGreyPictureStartsWhiteAndSpreadsTheError)
{
    // With a single row, the share of the error passed to the right is the one that shows, which
    // makes the pattern easy to follow by hand.
    wxImage grey(4, 1);
    grey.SetRGB(wxRect(0, 0, 4, 1), 128, 128, 128);
    imageObj picture{grey};
    picture.ditherBlackWhite();
    // 128 is white; its error -127 x 7/16 makes the next one black, whose
    // error +128 x 7/16 carries the third back to white.
    EXPECT_EQ(pixelBytes(picture), (std::vector<int>{255, 255, 255, 0, 0, 0, 255, 255, 255, 0, 0, 0}));
}

} // namespace

namespace {

TEST(PixelBuffers, ADibRowIsBlueGreenRedPaddedToFourBytes)
{
    wxImage image(3, 2);
    image.SetRGB(0, 0, 1, 2, 3);
    image.SetRGB(1, 0, 4, 5, 6);
    image.SetRGB(2, 0, 7, 8, 9);
    image.SetRGB(wxRect(0, 1, 3, 1), 20, 30, 40);
    const imageObj picture{image};
    const std::vector<uint8_t> dib = picture.makeRgbBuffer(true);
    // Three pixels take 9 bytes, padded to 12, and two rows make 24.
    ASSERT_EQ(dib.size(), 24u);
    EXPECT_EQ(std::vector<uint8_t>(dib.begin(), dib.begin() + 12),
              (std::vector<uint8_t>{3, 2, 1, 6, 5, 4, 9, 8, 7, 0, 0, 0}));
    // Byte 12 is the blue of the second picture row. This form runs from the top row down, while
    // the texture form below starts at the bottom.
    EXPECT_EQ(dib[12], 40);
    // The texture form is red first, bottom row first, unpadded.
    const std::vector<uint8_t> rgb = picture.makeRgbBuffer(false);
    // 3 x 3 x 2 = 18 bytes without padding, so the top row begins at byte 9.
    ASSERT_EQ(rgb.size(), 18u);
    EXPECT_EQ(std::vector<uint8_t>(rgb.begin(), rgb.begin() + 3), (std::vector<uint8_t>{20, 30, 40}));
    EXPECT_EQ(std::vector<uint8_t>(rgb.begin() + 9, rgb.end()), (std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

TEST(PixelBuffers, PremultipliedPixelsKeepFullAlphaChannelsAndScaleTheOthers)
{
    wxImage image(3, 1);
    image.SetRGB(0, 0, 255, 255, 255);
    image.SetRGB(1, 0, 200, 100, 50);
    image.SetRGB(2, 0, 255, 0, 128);
    imageObj picture{image};
    picture.getAlpha() = {255, 128, 0};
    // The first argument chooses the form: false gives blue first with the channels multiplied by
    // alpha, true gives red first with the channels untouched. The second one asks for padding.
    const std::vector<uint8_t> bgra = picture.makeRgbaBuffer(false, false);
    // 200 x 128 / 255 = 100.4, 100 x 128 / 255 = 50.2, 50 x 128 / 255 = 25.1.
    EXPECT_EQ(bgra, (std::vector<uint8_t>{255, 255, 255, 255, 25, 50, 100, 128, 0, 0, 0, 0}));
    const std::vector<uint8_t> rgba = picture.makeRgbaBuffer(true, false);
    // The pixel of alpha 0 keeps its colour here, whereas the premultiplied form turned it into
    // four zeros.
    EXPECT_EQ(rgba, (std::vector<uint8_t>{255, 255, 255, 255, 200, 100, 50, 128, 255, 0, 128, 0}));
    // Without a plane or mask the premultiplied form is still blue first.
    wxImage opaque(1, 1);
    opaque.SetRGB(0, 0, 200, 100, 50);
    EXPECT_EQ(imageObj{opaque}.makeRgbaBuffer(false, false), (std::vector<uint8_t>{50, 100, 200, 255}));
}

TEST(PixelBuffers, TheAlphaComesFromThePlaneElseTheMaskElseIsOpaque)
{
    wxImage image(2, 1);
    image.SetRGB(0, 0, 0, 0, 255);
    image.SetRGB(1, 0, 255, 0, 0);
    imageObj plain{image};
    EXPECT_EQ(plain.makeRgbaBuffer(true, false), (std::vector<uint8_t>{0, 0, 255, 255, 255, 0, 0, 255}));
    image.SetMaskColour(0, 0, 255);
    imageObj masked{image};
    EXPECT_EQ(masked.makeRgbaBuffer(true, false), (std::vector<uint8_t>{0, 0, 255, 0, 255, 0, 0, 255}));
    // A stale plane counts as none: the mask decides.
    masked.getAlpha() = {9};
    EXPECT_EQ(masked.makeRgbaBuffer(true, false)[3], 0);
    // Now there is one entry per pixel, so the plane wins over the mask: the first pixel gets 9
    // although it has the mask colour.
    masked.getAlpha() = {9, 7};
    EXPECT_EQ(masked.makeRgbaBuffer(true, false), (std::vector<uint8_t>{0, 0, 255, 9, 255, 0, 0, 7}));
}

TEST(PixelBuffers, PaddedTexturesCentreThePictureAmongTransparentPixels)
{
    wxImage image(10, 5);
    image.SetRGB(wxRect(0, 0, 10, 5), 50, 60, 70);
    image.SetRGB(0, 4, 1, 2, 3); // bottom left
    const imageObj picture{image};
    const std::vector<uint8_t> buffer = picture.makeRgbaBuffer(true, true);
    // The sides go up to the next multiple of 8, from 10 by 5 to 16 by 8, with four bytes per
    // pixel.
    ASSERT_EQ(buffer.size(), 16u * 8u * 4u);
    size_t opaque = 0;
    for (size_t i = 0; i < 16 * 8; ++i) {
        opaque += buffer[4 * i + 3] == 255 ? 1 : 0;
    }
    // 10 x 5 = 50 pixels come from the picture. The other 78 are margin and must not be opaque.
    EXPECT_EQ(opaque, 50u);
    // The bottom row is buffer row 2, the left column buffer column 3.
    const size_t corner = (2 * 16 + 3) * 4;
    EXPECT_EQ(std::vector<uint8_t>(buffer.begin() + corner, buffer.begin() + corner + 4),
              (std::vector<uint8_t>{1, 2, 3, 255}));
    // The pixel just left of the corner and the one in the buffer row before it are margin. The
    // three spare columns on each side come from (16 - 10) / 2, and the three spare rows split
    // into two before the picture and one after it.
    EXPECT_EQ(buffer[corner - 4 + 3], 0);
    EXPECT_EQ(buffer[((1 * 16) + 3) * 4 + 3], 0);
    // Sides already multiples of 8 are never padded.
    EXPECT_EQ(imageObj{wxImage(8, 16)}.makeRgbaBuffer(true, true).size(), 8u * 16u * 4u);
}

} // namespace

namespace {

TEST(ImageMasks, TheAlphaPlaneFollowsTheMaskFreshOrPunchedIn)
{
    imageObj picture = maskedRow();
    // No plane: a fresh one from the mask.
    picture.applyMaskToAlpha(false);
    EXPECT_EQ(picture.getAlpha(), (std::vector<uint8_t>{255, 0, 255}));
    // A complete plane stands as it is.
    picture.getAlpha() = {7, 8, 9};
    picture.applyMaskToAlpha(false);
    EXPECT_EQ(picture.getAlpha(), (std::vector<uint8_t>{7, 8, 9}));
    // Punched in: the mask pixels become transparent, the rest keep theirs.
    picture.applyMaskToAlpha(true);
    EXPECT_EQ(picture.getAlpha(), (std::vector<uint8_t>{7, 0, 9}));
    // A stale plane is rebuilt.
    picture.getAlpha() = {7};
    picture.applyMaskToAlpha(false);
    EXPECT_EQ(picture.getAlpha(), (std::vector<uint8_t>{255, 0, 255}));
    // Without a mask nothing happens.
    imageObj plain{wxImage(2, 1)};
    plain.applyMaskToAlpha(false);
    EXPECT_TRUE(plain.getAlpha().empty());
}

// The distance is the sum of the three channel differences, and a pixel at exactly the tolerance
// still counts. Snapping also repaints the matching pixels in the key colour.
TEST(ImageMasks, AColourWithinTheToleranceBecomesTransparent)
{
    wxImage image(3, 1);
    image.SetRGB(0, 0, 100, 100, 100);
    image.SetRGB(1, 0, 110, 110, 110);
    image.SetRGB(2, 0, 111, 110, 110);
    struct Case {
        int tolerance;
        bool snap;
        std::vector<uint8_t> alpha;
        int secondRed;
    };
    // Without snapping, the second pixel is transparent in the plane but keeps its 110, so the
    // toolkit's mask, which needs the exact colour, does not cover it. With snapping, both agree.
    const Case cases[] = {
        {0, false, {0, 255, 255}, 110},
        // 30 off in sum is within 30; 31 is not.
        {30, false, {0, 0, 255}, 110},
        {30, true, {0, 0, 255}, 100},
    };
    for (const Case& c : cases) {
        // Snapping writes into the pixels, so each row works on a copy of its own and the source
        // image stays the same for the next.
        imageObj picture{image.Copy()};
        picture.maskFromColor(100, 100, 100, c.tolerance, c.snap);
        EXPECT_EQ(picture.getAlpha(), c.alpha) << c.tolerance;
        EXPECT_TRUE(picture.getWxImage().HasMask());
        EXPECT_EQ(picture.getWxImage().GetMaskRed(), 100);
        EXPECT_EQ(picture.getWxImage().GetRed(1, 0), c.secondRed) << c.tolerance << c.snap;
    }
}

} // namespace

namespace {

TEST(ImageGeometry, AQuarterTurnTurnsThePixelsAndTheAlphaPlaneAlike)
{
    // 4 x 2: the top row 0..3, the bottom row 4..7, as red values and alpha.
    wxImage image(4, 2);
    std::vector<uint8_t> alpha;
    for (int i = 0; i < 8; ++i) {
        // Red 10 x i and alpha 100 + i are different for each pixel, so a pixel in the wrong place
        // shows up, as does a plane turned another way than the colours.
        image.SetRGB(i % 4, i / 4, static_cast<unsigned char>(10 * i), 0, 0);
        alpha.push_back(static_cast<uint8_t>(100 + i));
    }
    imageObj picture{image};
    picture.getAlpha() = alpha;
    // The angle is in radians, and a positive one turns counter-clockwise. The sides change
    // places, and the new pixel (x, y) comes from the old (3 - y, x): the new (1, 0) is the old
    // (3, 1), which is number 7 and so red 70.
    picture.rotate(M_PI / 2.0, 2, 1, false);
    ASSERT_EQ(picture.getWidth(), 2);
    ASSERT_EQ(picture.getHeight(), 4);
    // Counter-clockwise: the top right pixel (3) comes to the top left.
    EXPECT_EQ(picture.getWxImage().GetRed(0, 0), 30);
    EXPECT_EQ(picture.getWxImage().GetRed(1, 0), 70);
    EXPECT_EQ(picture.getWxImage().GetRed(0, 3), 0);
    EXPECT_EQ(picture.getAlpha(), (std::vector<uint8_t>{103, 107, 102, 106, 101, 105, 100, 104}));
    // A half turn back and forth is exact; no turn changes nothing.
    picture.rotate(M_PI, 0, 0, false);
    picture.rotate(-M_PI, 0, 0, false);
    picture.rotate(0.0, 0, 0, false);
    EXPECT_EQ(picture.getWxImage().GetRed(0, 0), 30);
    EXPECT_EQ(picture.getAlpha().front(), 103);
}

TEST(ImageGeometry, AResizeCarriesACompletePlaneAndLeavesAStaleOne)
{
    imageObj picture{wxImage(4, 2)};
    // The same value everywhere makes the resized plane come out as 200 whichever way the values
    // between are worked out.
    picture.getAlpha() = std::vector<uint8_t>(8, 200);
    picture.resize(4, 2);
    EXPECT_EQ(picture.getAlpha().size(), 8u);
    picture.resize(8, 4);
    EXPECT_EQ(picture.getWidth(), 8);
    EXPECT_EQ(picture.getAlpha(), std::vector<uint8_t>(32, 200));
    // Two entries for 32 pixels is a stale plane. The pixels are still resized, and the plane
    // neither grows nor is dropped.
    picture.getAlpha() = {1, 2};
    picture.resize(2, 2);
    EXPECT_EQ(picture.getAlpha(), (std::vector<uint8_t>{1, 2}));
    EXPECT_EQ(picture.getWidth(), 2);
}

} // namespace

namespace {

TEST(ImageGeometry, FittingKeepsTheLargerScalesResolutionAndTheAspectOfBoth)
{
    struct Case {
        double scaleX;
        double scaleY;
        double angle;
        bool ok;
        int width;
        int height;
    };
    // The side with the larger scale keeps its pixels and the other shrinks by the ratio: scales 2
    // and 1 give 20 x 1 / 2 = 10 rows. A scale of 0 is refused, and so is 1 to 1000, where 40 /
    // 1000 = 0.04 rounds to 0. After a refusal the picture is still 40 by 20.
    const Case cases[] = {
        {2.0, 1.0, 0.0, true, 40, 10},  // across stretched: rows halved
        {1.0, 2.0, 0.0, true, 20, 20},  // down stretched: columns halved
        {3.0, 3.0, 0.0, true, 40, 20},  // uniform: untouched
        {1.0, 1.0, M_PI / 2.0, true, 20, 40},
        {0.0, 1.0, 0.0, false, 40, 20},
        {1.0, 1000.0, 0.0, false, 40, 20}, // a side that rounds to 0
    };
    for (const Case& c : cases) {
        imageObj picture{wxImage(40, 20)};
        EXPECT_EQ(picture.fitResizeRotate(Location2(100, 100), c.scaleX, c.scaleY, c.angle), c.ok) << c.scaleX;
        EXPECT_EQ(picture.getWidth(), c.width) << c.scaleX << " " << c.scaleY;
        EXPECT_EQ(picture.getHeight(), c.height) << c.scaleX << " " << c.scaleY;
    }
    imageObj picture{wxImage(40, 20)};
    // Starts as false, so the call has to report its success itself.
    bool ok = false;
    const Location2 corner = picture.resizeAndRotate(Location2(100, 50), 0.5, 1.0, 0.0, false, ok);
    EXPECT_TRUE(ok);
    // The location passed in is the centre, the one returned is a corner. The scales 0.5 and 1
    // make the picture 20 by 20, so half a side is 10, which gives 100 - 10 = 90 and 50 - 10 = 40.
    EXPECT_EQ(corner, Location2(90, 40));
}

} // namespace
