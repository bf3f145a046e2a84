// The texture manager's records and picture conversion without OpenGL:
// default records, records kept across rebuilds and dropped when unused,
// billboards sharing one texture, missing files reported once per rebuild,
// and pictures turned into OpenGL's buffers (sizes in steps of 8,
// transparency, grey, rows bottom-up).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include <wx/image.h>

#include "common/ReportWatch.h"
#include "document/genPlanInfo.h"
#include "images/BillBoard.h"
#include "images/ui/pictureImage.h"
#include "materials/matDesc.h"
#include "view3d/Face.h"
#include "view3d/TextureManager.h"

namespace {

TextureRecord recordFor(const std::string& path)
{
    TextureRecord record;
    record.path = path;
    return record;
}

// The picture's pixel (x, y), y counted from the top.
struct PictureFill {
    int width;
    int height;
    std::function<rgbColor(int, int)> colour;
};

pictureImage makePicture(const PictureFill& fill)
{
    wxImage image(fill.width, fill.height);
    for (int y = 0; y < fill.height; ++y) {
        for (int x = 0; x < fill.width; ++x) {
            const rgbColor c = fill.colour(x, y);
            image.SetRGB(x, y, c.red, c.green, c.blue);
        }
    }
    return pictureImage(image);
}

// The buffer's pixel in buffer order (row 0 is the bottom).
rgbColor bufferColour(const ImageBuffer& buffer, int x, int row)
{
    const size_t i = (static_cast<size_t>(row) * buffer.width + x) * buffer.bytesPerPixel();
    return rgbColor(buffer.pixels[i], buffer.pixels[i + 1], buffer.pixels[i + 2]);
}

BillboardTextureKey keyOf(const std::string& path)
{
    BillboardTextureKey key;
    key.path = path;
    return key;
}

int bufferAlpha(const ImageBuffer& buffer, int x, int row)
{
    return buffer.pixels[(static_cast<size_t>(row) * buffer.width + x) * 4 + 3];
}

} // namespace

TEST(TextureManagerRecords, UnknownAndNegativeNumbersGiveTheDefaultRecord)
{
    TextureManager manager;
    TextureRecord loaded = recordFor("/pictures/brick.png");
    loaded.state = TextureRecord::kLoaded;
    loaded.glName = 7;
    manager.addById(4, loaded);
    for (const int32_t number : {-1, -4, 5, 9999}) {
        SCOPED_TRACE(number);
        const TextureRecord& found = manager.findById(number);
        EXPECT_EQ(found.state, TextureRecord::kPending);
        EXPECT_EQ(found.glName, 0u);
        EXPECT_TRUE(found.path.empty());
    }
    EXPECT_EQ(manager.findById(4).glName, 7u);
    // A caller's change of the default record does not stick to it.
    manager.findById(-1).glName = 3;
    EXPECT_EQ(manager.findById(-1).glName, 0u);
}

TEST(TextureManagerRecords, ASecondAddKeepsTheFirstRecordLoadedAndMarksItInUse)
{
    TextureManager manager;
    TextureRecord first = recordFor("/pictures/brick.png");
    first.state = TextureRecord::kLoaded;
    first.glName = 11;
    manager.addById(3, first);
    manager.clearInUseMarks();
    EXPECT_EQ(manager.findById(3).inUse, 0);
    manager.addById(3, recordFor("/pictures/stone.png"));
    const TextureRecord& kept = manager.findById(3);
    EXPECT_EQ(kept.path, "/pictures/brick.png");
    EXPECT_EQ(kept.state, TextureRecord::kLoaded);
    EXPECT_EQ(kept.glName, 11u);
    EXPECT_EQ(kept.inUse, 1);
    // Material numbers are signed 16-bit values widened with their sign.
    manager.addById(static_cast<int16_t>(-3), recordFor("/pictures/none.png"));
    EXPECT_EQ(manager.getMaterialRecords().count(-3), 1u);
    EXPECT_TRUE(manager.findById(-3).path.empty());
}

TEST(TextureManagerRecords, ARebuildDropsTheRecordsItNoLongerUsesAndMakesThemAnew)
{
    TextureManager manager;
    manager.addById(1, recordFor("/a.png"));
    manager.addById(2, recordFor("/b.png"));
    manager.addBillboard(keyOf("/tree.png"), recordFor("/tree.png"));
    // The next scene uses material 2 only.
    manager.clearInUseMarks();
    manager.addById(2, recordFor("/b.png"));
    manager.purgeUnused();
    EXPECT_EQ(manager.getMaterialRecords().size(), 1u);
    EXPECT_EQ(manager.getMaterialRecords().count(2), 1u);
    EXPECT_TRUE(manager.getBillboardRecords().empty());
    // Used again later: a new pending record.
    manager.clearInUseMarks();
    manager.addById(1, recordFor("/a.png"));
    manager.addById(2, recordFor("/b.png"));
    manager.purgeUnused();
    EXPECT_EQ(manager.findById(1).state, TextureRecord::kPending);
    EXPECT_EQ(manager.findById(1).path, "/a.png");
}

TEST(TextureManagerRecords, BillboardsThatDifferOnlyInCaseOrKeyColourFlagShareOneRecord)
{
    BillBoard first(nullptr);
    first.setImagePath("/Plants/Oak.PNG");
    first.setTransparencyColor(rgbColor(0, 255, 0));
    first.setTransparencyTolerance(20);
    first.setUsesCustomTransparency(true);
    BillBoard second(nullptr);
    second.setImagePath("/plants/oak.png");
    second.setTransparencyColor(rgbColor(0, 255, 0));
    second.setTransparencyTolerance(20);
    second.setUsesCustomTransparency(false);

    const BillboardTextureKey a = BillboardTextureKey::of(first);
    const BillboardTextureKey b = BillboardTextureKey::of(second);
    EXPECT_EQ(billboardTextureHash(a), billboardTextureHash(b));
    EXPECT_FALSE(billboardTextureLess(a, b));
    EXPECT_FALSE(billboardTextureLess(b, a));

    TextureManager manager;
    TextureRecord firstRecord = recordFor(first.getImagePath());
    firstRecord.useKeyColour = 1;
    manager.addBillboard(a, firstRecord);
    TextureRecord secondRecord = recordFor(second.getImagePath());
    secondRecord.useKeyColour = 0;
    manager.addBillboard(b, secondRecord);
    ASSERT_EQ(manager.getBillboardRecords().size(), 1u);
    EXPECT_EQ(manager.findByBillboard(b).useKeyColour, 1);
    EXPECT_EQ(manager.findByBillboard(b).path, "/Plants/Oak.PNG");

    // Another tolerance, key colour, mirror flag or path is another texture.
    const auto differs = [&](auto change) {
        BillboardTextureKey other = a;
        change(other);
        return billboardTextureLess(a, other) || billboardTextureLess(other, a);
    };
    EXPECT_TRUE(differs([](BillboardTextureKey& k) { k.keyTolerance = 21; }));
    EXPECT_TRUE(differs([](BillboardTextureKey& k) { k.keyColour.blue = 1; }));
    EXPECT_TRUE(differs([](BillboardTextureKey& k) { k.mirror = 1; }));
    EXPECT_TRUE(differs([](BillboardTextureKey& k) { k.path = "/plants/elm.png"; }));
    EXPECT_NE(billboardTextureHash(a), billboardTextureHash(keyOf("/plants/elm.png")));
    EXPECT_TRUE(manager.findByBillboard(keyOf("/plants/elm.png")).path.empty());
}

TEST(TextureManagerRecords, TheNameHashIsOneAtATimeOverSignedBytes)
{
    // Worked out by hand from the one-at-a-time steps; the unsigned reading
    // of the high byte would give 0x7d4b7a55 and 0x78372f86.
    EXPECT_EQ(billboardTextureHash(keyOf("abc")), 0xed131f5bu);
    EXPECT_EQ(billboardTextureHash(keyOf("\xe9")), 0x409848ffu) << "a byte of 128 or more counts as negative";
    EXPECT_EQ(billboardTextureHash(keyOf("a\xe9" "b")), 0xf4184700u);
}

TEST(TextureManagerRecords, AMissingTextureIsReportedOncePerRebuildAndAgainAfterTheNext)
{
    genPlanInfo defaults(nullptr);
    const std::string missing = "/nowhere/olvaro-missing-texture.jpg";
    auto brick = std::make_shared<matDesc>();
    brick->setTexture(missing, false);
    auto stone = std::make_shared<matDesc>();
    stone->setTexture(missing, false);
    Face brickFace(3);
    brickFace.mMaterialIndex = defaults.addMatDesc(brick);
    Face stoneFace(3);
    stoneFace.mMaterialIndex = defaults.addMatDesc(stone);
    Face picture(3);
    picture.mKind = 90;
    auto tree = std::make_shared<matDesc>();
    tree->setTexture("/nowhere/olvaro-missing-tree.png", false);
    picture.mMaterialIndex = defaults.addMatDesc(tree);

    TextureManager manager;
    testing_support::ReportWatch watch;
    EXPECT_EQ(manager.checkMaterialTexture(brickFace, &defaults), brick.get());
    EXPECT_EQ(manager.checkMaterialTexture(brickFace, &defaults), brick.get());
    EXPECT_EQ(manager.checkMaterialTexture(stoneFace, &defaults), stone.get());
    EXPECT_EQ(manager.checkMaterialTexture(picture, &defaults), tree.get());
    EXPECT_EQ(watch.countCode(TextureManager::kMissingTextureMessage), 1);
    EXPECT_EQ(watch.countCode(TextureManager::kMissingPictureMessage), 1);
    EXPECT_TRUE(manager.isMissing(brick.get()));
    EXPECT_TRUE(manager.isMissing(stone.get()));
    // The next rebuild looks and reports again.
    manager.clearInUseMarks();
    manager.clearExaminedMaterials();
    manager.clearReportedPaths();
    EXPECT_FALSE(manager.isMissing(brick.get()));
    manager.checkMaterialTexture(stoneFace, &defaults);
    EXPECT_EQ(watch.countCode(TextureManager::kMissingTextureMessage), 2);
    for (const MessageRecord& record : watch.added()) {
        if (record.code == TextureManager::kMissingTextureMessage) {
            EXPECT_EQ(record.kind, kWarning);
            EXPECT_NE(record.text.find(missing), std::string::npos);
        }
    }
    // A face without a material has nothing to look for.
    Face bare(3);
    EXPECT_EQ(manager.checkMaterialTexture(bare, &defaults), nullptr);
}

TEST(TextureConversion, SidesGoUpToMultiplesOfEightRescaledOrCentredInATransparentBorder)
{
    // Red along the top row, blue in the bottom-left corner, black elsewhere.
    const PictureFill fill{101, 61, [](int x, int y) {
                               if (y == 0) {
                                   return rgbColor(255, 0, 0);
                               }
                               return x == 0 && y == 60 ? rgbColor(0, 0, 255) : rgbColor(0, 0, 0);
                           }};
    const pictureImage picture = makePicture(fill);
    const std::shared_ptr<ImageBuffer> scaled = makeImageBuffer(&picture, "", false, false, 0, 0, nullptr);
    ASSERT_NE(scaled, nullptr);
    EXPECT_EQ(scaled->format, ImageBuffer::kRGB);
    EXPECT_EQ(scaled->width, 104);
    EXPECT_EQ(scaled->height, 64);
    ASSERT_EQ(scaled->pixels.size(), 104u * 64u * 3u);
    // Rows bottom-up: the picture's top row is the buffer's last.
    EXPECT_EQ(bufferColour(*scaled, 50, 63), rgbColor(255, 0, 0));
    EXPECT_EQ(bufferColour(*scaled, 0, 0), rgbColor(0, 0, 255));

    // A billboard keeps its size inside a transparent border: one column
    // left and two right, one row on top and two at the bottom; black is
    // transparent.
    const std::shared_ptr<ImageBuffer> framed = makeImageBuffer(&picture, "", true, false, 0, 0, nullptr);
    ASSERT_NE(framed, nullptr);
    EXPECT_EQ(framed->format, ImageBuffer::kRGBA);
    EXPECT_EQ(framed->width, 104);
    EXPECT_EQ(framed->height, 64);
    ASSERT_EQ(framed->pixels.size(), 104u * 64u * 4u);
    EXPECT_EQ(bufferColour(*framed, 1, 2), rgbColor(0, 0, 255));
    EXPECT_EQ(bufferAlpha(*framed, 1, 2), 255);
    EXPECT_EQ(bufferColour(*framed, 1, 62), rgbColor(255, 0, 0));
    EXPECT_EQ(bufferAlpha(*framed, 101, 62), 255);
    EXPECT_EQ(bufferAlpha(*framed, 102, 62), 0);
    EXPECT_EQ(bufferAlpha(*framed, 0, 62), 0);
    EXPECT_EQ(bufferAlpha(*framed, 1, 63), 0);
    EXPECT_EQ(bufferAlpha(*framed, 1, 1), 0);
    EXPECT_EQ(bufferAlpha(*framed, 2, 2), 0) << "black inside the picture is transparent";

    // A requested size is used, the missing side taken from the picture.
    const std::shared_ptr<ImageBuffer> requested = makeImageBuffer(&picture, "", false, false, 30, 0, nullptr);
    ASSERT_NE(requested, nullptr);
    EXPECT_EQ(requested->width, 32);
    EXPECT_EQ(requested->height, 64);
    // No picture, no buffer.
    EXPECT_EQ(makeImageBuffer(nullptr, "", false, false, 0, 0, nullptr), nullptr);
    EXPECT_EQ(loadImageBuffer("/nowhere/olvaro-missing.png", false, false, 0, 0, nullptr), nullptr);
}

TEST(TextureConversion, TheKeyColourWithinItsToleranceBecomesTransparentAndGreyIsTheLuminance)
{
    // Columns: the key colour, 4 away, 5 away, 6 away; 8 by 8 pixels.
    const rgbColor colours[4] = {{100, 100, 100}, {102, 99, 101}, {105, 100, 100}, {100, 94, 100}};
    const PictureFill fill{8, 8, [&](int x, int) { return colours[x < 4 ? x : 3]; }};
    const pictureImage picture = makePicture(fill);
    ImageConversion conversion;
    conversion.useKeyColour = true;
    conversion.keyColour = rgbColor(100, 100, 100);
    conversion.keyTolerance = 5;
    const std::shared_ptr<ImageBuffer> keyed = makeImageBuffer(&picture, "", false, false, 0, 0, &conversion);
    ASSERT_NE(keyed, nullptr);
    ASSERT_EQ(keyed->format, ImageBuffer::kRGBA);
    const int expected[4] = {0, 0, 0, 255};
    for (int x = 0; x < 4; ++x) {
        EXPECT_EQ(bufferAlpha(*keyed, x, 3), expected[x]) << "column " << x;
        EXPECT_EQ(bufferColour(*keyed, x, 3), colours[x]) << "colours are kept";
    }

    // Grey: 0.299 R + 0.587 G + 0.114 B rounded; (10, 20, 250) gives 43.23.
    const pictureImage tinted = makePicture({8, 8, [](int x, int) {
                                                 return x == 0 ? rgbColor(10, 20, 250) : rgbColor(201, 0, 0);
                                             }});
    const std::shared_ptr<ImageBuffer> grey = makeImageBuffer(&tinted, "", false, true, 0, 0, nullptr);
    ASSERT_NE(grey, nullptr);
    EXPECT_EQ(bufferColour(*grey, 0, 0), rgbColor(43, 43, 43));
    // 0.299 × 201 = 60.099.
    EXPECT_EQ(bufferColour(*grey, 1, 0), rgbColor(60, 60, 60));

    // Mirrored: the first column comes last.
    ImageConversion mirrored;
    mirrored.mirror = true;
    const std::shared_ptr<ImageBuffer> flipped = makeImageBuffer(&tinted, "", false, false, 0, 0, &mirrored);
    ASSERT_NE(flipped, nullptr);
    EXPECT_EQ(bufferColour(*flipped, 7, 0), rgbColor(10, 20, 250));
    EXPECT_EQ(bufferColour(*flipped, 0, 0), rgbColor(201, 0, 0));
}
