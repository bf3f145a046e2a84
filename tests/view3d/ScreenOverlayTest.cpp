// Screen overlays without OpenGL: the CAD picture's transparency from a
// rendering on white and on black, when a CAD picture is made again, the
// backdrop picture's reuse and brightness.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <wx/image.h>

#include "common/TestSupport.h"
#include "view3d/ScreenOverlay.h"
#include "view3d/RenderSkyDome.h"
#include "view3d/TextureManager.h"

namespace {

// The fourth byte of both renderings is 0 in every case, even where the expected alpha is 255, so
// coverage has to come from how far the colours differ between the two backgrounds.
struct AlphaCase {
    const char* name;
    std::array<uint8_t, 4> onWhite;
    std::array<uint8_t, 4> onBlack;
    std::array<uint8_t, 4> expected;
};

// A CAD rendering of one colour over every pixel: blue, green, red bytes.
struct CadScene {
    // Counts calls of the render callback, not finished pictures: one picture takes two.
    int32_t renders = 0;
    int32_t collects = 0;
    CADScreenOverlay::Objects objects{1, false};
    std::array<uint8_t, 3> colour{1, 2, 3};
    // Bytes left off the end of the read-back; 4 drops exactly one pixel.
    size_t shortBy = 0;

    // The callback keeps a pointer to this object, so the CadScene must outlive it, and a later
    // change to objects shows in the next call.
    CADScreenOverlay::Collect collect()
    {
        return [this] {
            ++collects;
            return objects;
        };
    }
    // The size is captured by value, so a callback made before a resize would still deliver the
    // old size.
    CADScreenOverlay::Render render(int32_t width, int32_t height)
    {
        // The unnamed flag is ignored, so both passes give the same colour. Equal pixels on both
        // backgrounds mean full coverage, which is why the tests below expect alpha 255.
        return [this, width, height](bool, std::vector<uint8_t>& pixels) {
            ++renders;
            pixels.assign(static_cast<size_t>(width) * height * 4 - shortBy, 0);
            for (size_t i = 0; i + 3 < pixels.size(); i += 4) {
                pixels[i] = colour[0];
                pixels[i + 1] = colour[1];
                pixels[i + 2] = colour[2];
            }
            // Success is reported even when bytes were left off, so only the buffer's size can
            // reveal a short read-back.
            return true;
        };
    }
};

} // namespace

TEST(ScreenOverlays, TransparencyComesFromTheRenderingsOnWhiteAndOnBlack)
{
    // In the half covered case the first channel differs by 228 - 100 = 128, leaving alpha 255 -
    // 128 = 127. Dividing that out of the black rendering gives 100 * 255 / 127 = 200.8, expected
    // as 200.
    const std::vector<AlphaCase> cases = {
        {"untouched", {255, 255, 255, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}},
        {"covered", {10, 200, 30, 0}, {10, 200, 30, 0}, {10, 200, 30, 255}},
        {"covered in white", {255, 255, 255, 0}, {255, 255, 255, 0}, {255, 255, 255, 255}},
        // Half covered by (200, 100, 0): the colour divided back out of the
        // rendering on black.
        {"half covered", {228, 178, 128, 0}, {100, 50, 0, 0}, {200, 100, 0, 127}},
    };
    for (const AlphaCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Filled with 9 beforehand, so a byte the function fails to write shows up, even where 0
        // is expected.
        std::array<uint8_t, 4> out{9, 9, 9, 9};
        alphaFromWhiteAndBlack(c.onWhite.data(), c.onBlack.data(), out.data(), 1);
        EXPECT_EQ(out, c.expected);
    }
    // Many pixels at once, each its own.
    std::vector<uint8_t> white(4000, 255);
    std::vector<uint8_t> black(4000, 0);
    // Even pixels become 7 on both backgrounds and so count as covered; odd ones stay 255 against
    // 0 and so are fully transparent.
    for (size_t i = 0; i < 1000; i += 2) {
        // Only three bytes are filled: the fourth stays 255 on white and 0 on black, and that
        // difference must not affect the alpha.
        std::fill_n(white.begin() + 4 * i, 3, 7);
        std::fill_n(black.begin() + 4 * i, 3, 7);
    }
    std::vector<uint8_t> out(4000, 1);
    alphaFromWhiteAndBlack(white.data(), black.data(), out.data(), 1000);
    for (size_t i = 0; i < 1000; ++i) {
        ASSERT_EQ(out[4 * i + 3], i % 2 == 0 ? 255 : 0) << i;
        ASSERT_EQ(out[4 * i], i % 2 == 0 ? 7 : 0) << i;
    }
}

TEST(ScreenOverlays, HalfBrightnessHalvesTheColoursWithRoundingAndKeepsAlpha)
{
    ImageBuffer picture;
    picture.format = ImageBuffer::kRGBA;
    picture.width = 2;
    picture.height = 1;
    picture.pixels = {255, 1, 100, 77, 0, 254, 3, 200};
    // Halves round up: 255 gives 127.5 and becomes 128, 1 becomes 1, 3 becomes 2. The fourth
    // bytes, 77 and 200, stay as they are.
    scaleImageColours(picture, 0.5);
    EXPECT_EQ(picture.pixels, (std::vector<uint8_t>{128, 1, 50, 77, 0, 127, 2, 200}));
    scaleImageColours(picture, 1.0);
    EXPECT_EQ(picture.pixels, (std::vector<uint8_t>{128, 1, 50, 77, 0, 127, 2, 200}));
}

TEST(ScreenOverlays, ACadPictureIsMadeAgainOnlyWhenTheViewChanges)
{
    CadScene scene;
    CADScreenOverlay overlay;
    CadOverlayState state;
    state.width = 40;
    state.height = 30;
    // Builds the callbacks anew on each call, so the rendering follows the current state.width
    // after the window size change.
    const auto refresh = [&] { return overlay.refresh(state, scene.collect(), scene.render(state.width, state.height)); };
    EXPECT_TRUE(refresh());
    EXPECT_EQ(scene.renders, 2) << "on white, then on black";
    ASSERT_NE(overlay.getImage(), nullptr);
    EXPECT_EQ(overlay.getImage()->format, ImageBuffer::kBGRA);
    EXPECT_EQ(overlay.getImage()->width, 40);
    EXPECT_EQ(overlay.getImage()->pixels[3], 255);
    EXPECT_FALSE(refresh()) << "nothing changed";

    struct Change {
        const char* name;
        std::function<void()> apply;
    };
    // The changes pile up, since only editingContent is put back; each entry therefore differs
    // from the last refreshed state in one respect.
    const std::vector<Change> changes = {
        {"invalidated", [&] { overlay.invalidate(); }},
        {"camera moved", [&] { state.cameraTransform = makeTranslation3(Location3(1, 0, 0)); }},
        {"colour flag", [&] { state.colourFlag = !state.colourFlag; }},
        {"vector view", [&] { state.vectorView = !state.vectorView; }},
        {"window size", [&] { state.width = 48; }},
        {"content edited", [&] { state.editingContent = true; }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        change.apply();
        const int32_t before = scene.renders;
        EXPECT_TRUE(refresh());
        EXPECT_EQ(scene.renders, before + 2);
        // Ending the edit does not count as a change: the refresh that follows must render
        // nothing.
        state.editingContent = false;
        EXPECT_FALSE(refresh());
        EXPECT_EQ(scene.renders, before + 2);
    }
    EXPECT_EQ(overlay.getImage()->width, 48);

    // Every object hidden: no picture, and nothing collected again until
    // the view changes.
    scene.objects.allHidden = true;
    overlay.invalidate();
    const int32_t renders = scene.renders;
    // True means the overlay was brought up to date, not that a picture exists.
    EXPECT_TRUE(refresh());
    EXPECT_EQ(overlay.getImage(), nullptr);
    EXPECT_EQ(scene.renders, renders);
    const int32_t collects = scene.collects;
    EXPECT_FALSE(refresh());
    EXPECT_EQ(scene.collects, collects);
    EXPECT_TRUE(overlay.isValid());

    // A read-back of the wrong size leaves no picture and tries again.
    scene.objects.allHidden = false;
    scene.shortBy = 4;
    overlay.invalidate();
    // This also answers true, but the overlay stays invalid, so the refresh after shortBy is reset
    // renders again without a call to invalidate.
    EXPECT_TRUE(refresh());
    EXPECT_EQ(overlay.getImage(), nullptr);
    EXPECT_FALSE(overlay.isValid());
    scene.shortBy = 0;
    EXPECT_TRUE(refresh());
    EXPECT_NE(overlay.getImage(), nullptr);

    // Too small a viewport makes nothing.
    overlay.invalidate();
    // The overlay is invalid here, so the false answer comes from the width and not from an
    // unchanged view.
    state.width = 9;
    EXPECT_FALSE(refresh());
}

TEST(ScreenOverlays, OpenGLBelowOnePointTwoGetsRGBAWithRedAndBlueSwapped)
{
    CadScene scene;
    CADScreenOverlay overlay;
    CadOverlayState state;
    state.width = 12;
    state.height = 10;
    state.oldOpenGL = true;
    overlay.refresh(state, scene.collect(), scene.render(12, 10));
    ASSERT_NE(overlay.getImage(), nullptr);
    EXPECT_EQ(overlay.getImage()->format, ImageBuffer::kRGBA);
    const std::vector<uint8_t>& pixels = overlay.getImage()->pixels;
    EXPECT_EQ(std::vector<uint8_t>(pixels.begin(), pixels.begin() + 4), (std::vector<uint8_t>{3, 2, 1, 255}));
}

TEST(ScreenOverlays, TheSameBackdropSizeAndBrightnessReuseThePicture)
{
    const std::filesystem::path folder = testing_support::makeTempFolder("backdrop-overlay");
    const std::string path = (folder / "sky.png").string();
    // wxImage can write and read PNG only once the handler for it is registered.
    wxInitAllImageHandlers();
    wxImage sky(100, 60);
    sky.SetRGB(wxRect(0, 0, 100, 60), 255, 101, 2);
    ASSERT_TRUE(sky.SaveFile(path, wxBITMAP_TYPE_PNG));

    BackdropScreenOverlay overlay;
    // Sides that are no multiples of 8 are rounded up as the loader does.
    overlay.setImage(path, 250, 197, 1.0f, false);
    // Holding the pointer keeps the first picture alive, so a later one cannot reuse its address
    // and pass for the same.
    const std::shared_ptr<ImageBuffer> first = overlay.getImage();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->width, 256);
    EXPECT_EQ(first->height, 200);
    EXPECT_EQ(first->pixels[0], 255);
    overlay.setImage(path, 250, 197, 0.995f, false);
    EXPECT_EQ(overlay.getImage(), first) << "within 0.01 the picture stays";
    // 250 by 197 was rounded up to 256 by 200, so asking for the rounded size is the same request.
    overlay.setImage(path, 256, 200, 0.995f, false);
    EXPECT_EQ(overlay.getImage(), first);
    overlay.setImage(path, 256, 200, 0.5f, false);
    ASSERT_NE(overlay.getImage(), first);
    ASSERT_NE(overlay.getImage(), nullptr);
    EXPECT_EQ(overlay.getImage()->pixels[0], 128);
    // 101 * 0.5 = 50.5, rounded up to 51.
    EXPECT_EQ(overlay.getImage()->pixels[1], 51);
    EXPECT_TRUE(overlay.isDirty());
    const std::shared_ptr<ImageBuffer> halved = overlay.getImage();
    // 264 is already a multiple of 8, so rounding cannot bring it back to 256.
    overlay.setImage(path, 264, 200, 0.5f, false);
    EXPECT_NE(overlay.getImage(), halved) << "another size loads again";
    // A file that does not load leaves no picture.
    overlay.setImage((folder / "none.png").string(), 256, 200, 1.0f, false);
    EXPECT_EQ(overlay.getImage(), nullptr);
}

TEST(SkyDome, TheBandSpansHalfTheVerticalAngleCentredOnTheHorizon)
{
    struct Case {
        int32_t vertical;
        float start, end;
    };
    // The values fit whole-number division: for 90 the band is 45 high and starts at (180 - 45) /
    // 2 = 67, ending at 112; for 45 it is 22 high, from 79 to 101. An angle of 720 gives the same
    // full range as 360.
    for (const Case c : {Case{90, 67.0f, 112.0f}, Case{360, 0.0f, 180.0f}, Case{0, 90.0f, 90.0f},
                         Case{45, 79.0f, 101.0f}, Case{720, 0.0f, 180.0f}}) {
        const std::array<float, 2> band = skyBandPolarRange(c.vertical);
        EXPECT_EQ(band[0], c.start) << c.vertical;
        EXPECT_EQ(band[1], c.end) << c.vertical;
    }
}

TEST(SkyDome, TheTextureSideHalvesUntilTheDriverTakesIt)
{
    std::vector<int32_t> asked;
    EXPECT_EQ(largestSquareTextureSize([&](int32_t side) {
                  asked.push_back(side);
                  return true;
              }),
              2048);
    EXPECT_EQ(asked, (std::vector<int32_t>{2048})) << "no second query";
    asked.clear();
    EXPECT_EQ(largestSquareTextureSize([&](int32_t side) {
                  asked.push_back(side);
                  return side <= 512;
              }),
              512);
    EXPECT_EQ(asked, (std::vector<int32_t>{2048, 1024, 512}));
    asked.clear();
    // When every side is refused the answer is 0, which a caller must tell apart from a usable
    // size.
    EXPECT_EQ(largestSquareTextureSize([&](int32_t side) {
                  asked.push_back(side);
                  return false;
              }),
              0);
    EXPECT_EQ(asked.back(), 8) << "8 is the smallest side asked for";
}
