// The preview of a wall type, drawn on an off-screen device and read back by
// its pixels.
#include <memory>

#include <gtest/gtest.h>

#include "document/WallType.h"
#include "draw/windContext.h"
#include "foundation/devTrans.h"
#include "host/DrawDevice.h"

namespace {

constexpr uint32_t kPreviewWhite = 0x00FFFFFF;
constexpr uint32_t kPreviewBlack = 0x00000000;
constexpr uint32_t kPreviewRed = 0x00FF0000;

// Lines at 0, 2, 6 and 8 drawn in black, the main layer the middle one, the
// first layer filled solid red.
WallType threeLayerType()
{
    WallType type("Three Layers");
    type.clearLines();
    for (const double offset : {0.0, 2.0, 6.0, 8.0}) {
        WallTypeLayer line;
        line.wloOffset = offset;
        line.wloLineStyle = 0;
        line.wloLineWeight = 0;
        line.wloColor = byLayerColor(rgbColor(0, 0, 0));
        type.addLine(line);
    }
    fillStyle red;
    red.setPattern(1);
    red.setColor(byLayerColor(rgbColor(255, 0, 0)));
    type.getLine(0).wloFill = red;
    type.setMain(1);
    return type;
}

// The preview of the type on a grey 200 by 120 device.
std::shared_ptr<host::Bitmap> preview(const WallType& type)
{
    auto bitmap = std::make_shared<host::Bitmap>(200, 120);
    std::fill(bitmap->pixels.begin(), bitmap->pixels.end(), 0x00808080u);
    {
        windContext context(nullptr, std::make_shared<host::DCHolder>(std::make_unique<host::Device>(bitmap)));
        context.setTransform(devTrans());
        type.drawPreview(context, ContextRect{0.0, 0.0, 200.0, 120.0});
    }
    return bitmap;
}

uint32_t pixelAt(const host::Bitmap& bitmap, int x, int y)
{
    return bitmap.pixels[size_t(y) * size_t(bitmap.width) + size_t(x)] & 0x00FFFFFFu;
}

} // namespace

// Scaled to the height (100 pixels for 8 thick), exterior at the top: the
// lines at rows 14, 39, 89 and 114, inside a margin of a tenth of the width; the main layer's two
// lines reach 8 pixels further out; the filled layer's band is red.
TEST(WallTypePreview, LinesAndBandsAreScaledToTheHeightWithTheMainLayerReachingFurther)
{
    const auto bitmap = preview(threeLayerType());
    struct Case {
        int x, y;
        uint32_t colour;
        const char* what;
    };
    for (const Case& c : {Case{100, 14, kPreviewBlack, "exterior line"}, Case{21, 14, kPreviewBlack, "its start"},
                          Case{15, 14, kPreviewWhite, "past its margin"}, Case{15, 39, kPreviewBlack, "main line"},
                          Case{185, 89, kPreviewBlack, "other main line"}, Case{8, 39, kPreviewWhite, "past its reach"},
                          Case{100, 114, kPreviewBlack, "interior line"}, Case{100, 25, kPreviewRed, "filled layer"},
                          Case{100, 60, kPreviewWhite, "unfilled main layer"}, Case{2, 2, kPreviewWhite, "cleared"},
                          Case{15, 25, kPreviewWhite, "band margin"}}) {
        EXPECT_EQ(pixelAt(*bitmap, c.x, c.y), c.colour) << c.what << " at " << c.x << "," << c.y;
    }
}

// A type of no thickness only clears the preview.
TEST(WallTypePreview, ATypeWithoutThicknessOnlyClearsThePreview)
{
    WallType type = threeLayerType();
    for (int32_t i = 0; i < type.getLineCount(); ++i) {
        type.setOffset(i, 0.0);
    }
    const auto bitmap = preview(type);
    for (int y = 0; y < 120; y += 7) {
        for (int x = 0; x < 200; x += 7) {
            ASSERT_EQ(pixelAt(*bitmap, x, y), kPreviewWhite) << x << "," << y;
        }
    }
}
