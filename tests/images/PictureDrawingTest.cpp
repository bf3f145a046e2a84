// Pictures drawn onto a device, checked by their pixels: a picture mostly
// out of sight is cut to the part in sight, one out of sight is not drawn,
// turned pictures show their colours turned and leave their corners
// transparent, transparency blends over the device, and a context without
// colour shows pictures grey unless they keep their colour. A picture box
// turned a quarter shows its picture turned.
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/image.h>

#include "app/coreWindow.h"
#include "common/MetafileBytes.h"
#include "common/TestSupport.h"
#include "draw/DrawFixture.h"
#include "foundation/devTrans.h"
#include "error/MessagingSystem.h"
#include "foundation/TransformTypes.h"
#include "foundation/pvector.h"
#include "host/DrawDevice.h"
#include "images/bmpBox.h"
#include "images/imageObj.h"
#include "shell/PrefMgr.h"

using namespace draw_test;

namespace {

constexpr uint32_t kRedPixel = 0xFF0000u;
constexpr uint32_t kGreenPixel = 0x00FF00u;
constexpr uint32_t kBluePixel = 0x0000FFu;
constexpr uint32_t kYellowPixel = 0xFFFF00u;
constexpr uint32_t kWhitePixel = 0xFFFFFFu;

// A picture whose left half is red and right half blue, its last column
// green.
imageObj halvesWithGreenEdge(int width, int height)
{
    testing_support::ensureGui();
    wxImage image(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (x == width - 1) {
                image.SetRGB(x, y, 0, 255, 0);
            } else if (x < width / 2) {
                image.SetRGB(x, y, 255, 0, 0);
            } else {
                image.SetRGB(x, y, 0, 0, 255);
            }
        }
    }
    return imageObj(image);
}

// Red, green on the top row; blue, yellow below.
wxImage fourColours()
{
    testing_support::ensureGui();
    wxImage image(2, 2);
    image.SetRGB(0, 0, 255, 0, 0);
    image.SetRGB(1, 0, 0, 255, 0);
    image.SetRGB(0, 1, 0, 0, 255);
    image.SetRGB(1, 1, 255, 255, 0);
    return image;
}

int countOf(const Target& target, uint32_t pixel)
{
    int count = 0;
    for (int32_t y = 0; y < target.bitmap->height; ++y) {
        for (int32_t x = 0; x < target.bitmap->width; ++x) {
            count += target.at(x, y) == pixel ? 1 : 0;
        }
    }
    return count;
}

} // namespace

TEST(PictureDrawing, APictureMostlyOutOfSightIsCutToThePartInSightAndOneOutOfSightIsNotDrawn)
{
    struct Case {
        double centreX;
        double percent;
        PictureDrawPath path;
    };
    // A 100 x 100 picture at scale 1 in a 200 x 120 scene: ten columns in
    // sight are exactly a tenth of its bounds.
    for (const Case& c : {Case{-40.0, 10.0, PictureDrawPath::VisiblePart},
                          Case{-39.99, 10.01, PictureDrawPath::Whole},
                          Case{-45.0, 5.0, PictureDrawPath::VisiblePart},
                          Case{-50.0, 0.0, PictureDrawPath::None},
                          Case{100.0, 100.0, PictureDrawPath::Whole}}) {
        SCOPED_TRACE(c.centreX);
        const imageObj picture = halvesWithGreenEdge(100, 100);
        Scene scene(200, 120);
        const Location2 centre(c.centreX, 60.0);
        const ContextRect visible{0.0, 0.0, 200.0, 120.0};
        EXPECT_NEAR(picture.visiblePercent(visible, centre, 1.0, 1.0, 0.0), c.percent, 1e-9);
        EXPECT_EQ(picture.draw(scene.context, centre, 1.0, 1.0, 0.0), c.path);
        if (c.path == PictureDrawPath::None) {
            EXPECT_EQ(countOf(scene.target, kWhitePixel), 200 * 120) << "nothing drawn";
            continue;
        }
        // Its right-hand edge in sight: green last column, blue before it.
        const int right = int(std::lround(c.centreX + 50.0));
        EXPECT_EQ(scene.target.at(right - 1, 60), kGreenPixel);
        EXPECT_EQ(scene.target.at(right - 2, 60), kBluePixel);
        EXPECT_EQ(scene.target.at(right, 60), kWhitePixel);
        EXPECT_EQ(scene.target.at(right - 2, 10), kBluePixel) << "its top row";
        EXPECT_EQ(scene.target.at(right - 2, 9), kWhitePixel) << "above it";
        EXPECT_EQ(scene.target.at(right - 2, 109), kBluePixel) << "its bottom row";
        EXPECT_EQ(scene.target.at(right - 2, 110), kWhitePixel) << "below it";
    }
}

TEST(PictureDrawing, TheCutOutPartOfAZoomedPictureIsTheOneInSightAtItsScale)
{
    // 20 x 20 pixels at 8 device pixels each; ten device columns in sight
    // (6.25 %): picture columns 18 and 19, a quarter blue, the rest green.
    const imageObj picture = halvesWithGreenEdge(20, 20);
    Scene scene(200, 120);
    const Location2 centre(-70.0, 60.0);
    EXPECT_EQ(picture.draw(scene.context, centre, 8.0, 8.0, 0.0), PictureDrawPath::VisiblePart);
    for (int y : {0, 60, 119}) {
        EXPECT_EQ(scene.target.at(0, y), kBluePixel) << y;
        EXPECT_EQ(scene.target.at(1, y), kBluePixel) << y;
        EXPECT_EQ(scene.target.at(2, y), kGreenPixel) << y;
        EXPECT_EQ(scene.target.at(9, y), kGreenPixel) << y;
        EXPECT_EQ(scene.target.at(10, y), kWhitePixel) << y;
    }
    // Scaled along one axis more than the other: the larger scale gives the
    // resolution, the picture keeps its drawn size (8 across, 4 down).
    Scene flat(200, 120);
    EXPECT_EQ(picture.draw(flat.context, Location2(-70.0, 60.0), 8.0, 4.0, 0.0), PictureDrawPath::VisiblePart);
    EXPECT_EQ(flat.target.at(5, 60), kGreenPixel);
    EXPECT_EQ(flat.target.at(5, 20), kGreenPixel) << "40 rows above the centre is inside";
    EXPECT_EQ(flat.target.at(5, 19), kWhitePixel) << "the picture is 80 rows high";
    EXPECT_EQ(flat.target.at(5, 100), kWhitePixel) << "and ends 40 rows below the centre";
}

TEST(PictureDrawing, AQuarterTurnShowsTheFourColoursTurned)
{
    const imageObj picture{fourColours()};
    Scene scene(200, 120);
    // 80 x 80 device pixels about (100, 60), turned a quarter
    // counter-clockwise: the top row goes down the left side.
    EXPECT_EQ(picture.draw(scene.context, Location2(100.0, 60.0), 40.0, 40.0, M_PI / 2.0), PictureDrawPath::Whole);
    EXPECT_EQ(scene.target.at(80, 40), kGreenPixel);
    EXPECT_EQ(scene.target.at(120, 40), kYellowPixel);
    EXPECT_EQ(scene.target.at(80, 80), kRedPixel);
    EXPECT_EQ(scene.target.at(120, 80), kBluePixel);
    EXPECT_EQ(scene.target.at(59, 60), kWhitePixel);
    // Unturned, as the picture stands.
    Scene upright(200, 120);
    picture.draw(upright.context, Location2(100.0, 60.0), 40.0, 40.0, 0.0);
    EXPECT_EQ(upright.target.at(80, 40), kRedPixel);
    EXPECT_EQ(upright.target.at(120, 40), kGreenPixel);
    EXPECT_EQ(upright.target.at(80, 80), kBluePixel);
    EXPECT_EQ(upright.target.at(120, 80), kYellowPixel);
}

TEST(PictureDrawing, ATurnedPictureLeavesItsUncoveredCornersAndItsOwnMaskAlone)
{
    testing_support::ensureGui();
    wxImage square(40, 40);
    square.SetRGB(wxRect(0, 0, 40, 40), 255, 0, 0);
    const imageObj red(square);
    Scene scene(200, 120);
    const Location2 centre(100.0, 60.0);
    EXPECT_EQ(red.draw(scene.context, centre, 2.0, 2.0, M_PI / 6.0), PictureDrawPath::Whole);
    EXPECT_EQ(scene.target.at(100, 60), kRedPixel);
    // The bounds of the turned 80 x 80 square reach 54.6 from the centre;
    // their corners are not the picture's.
    EXPECT_EQ(scene.target.at(48, 9), kWhitePixel);
    EXPECT_EQ(scene.target.at(151, 111), kWhitePixel);
    EXPECT_EQ(scene.target.at(100, 16), kRedPixel) << "above the unturned square's top row (20)";
    EXPECT_FALSE(red.getWxImage().HasMask()) << "the picture itself keeps no mask";
}

TEST(PictureDrawing, TransparencyBlendsOverTheDeviceAndNoColourDrawsGrey)
{
    testing_support::ensureGui();
    wxImage image(2, 1);
    image.SetRGB(0, 0, 255, 0, 0);
    image.SetRGB(1, 0, 255, 0, 0);
    imageObj picture(image);
    picture.getAlpha() = {255, 128};
    Scene scene(200, 120);
    picture.drawScaled(scene.context, Location2(10.0, 10.0), 10.0, 10.0);
    EXPECT_EQ(scene.target.at(15, 15), kRedPixel);
    // Half red over white.
    EXPECT_EQ(scene.target.at(25, 15), rgb(255, 127, 127));
    EXPECT_EQ(scene.target.at(30, 15), kWhitePixel);
    // No size, nothing.
    Scene none(200, 120);
    none.context.setTransform(devTrans(200, 120, 200, 120));
    picture.drawScaled(none.context, Location2(10.0, 10.0), 0.0, 10.0);
    EXPECT_EQ(countOf(none.target, kWhitePixel), 200 * 120);

    PrefGuard guard(kPrefAlwaysDisplayImagesInColor);
    const imageObj opaque(image);
    for (const bool keepColour : {false, true}) {
        getPrefMgr().setFlag(kPrefAlwaysDisplayImagesInColor, keepColour);
        Scene grey(200, 120);
        grey.context.setColorOffView(true);
        opaque.draw(grey.context, Location2(100.0, 60.0), 10.0, 10.0, 0.0);
        const uint32_t pixel = grey.target.at(95, 60);
        if (keepColour) {
            EXPECT_EQ(pixel, kRedPixel);
        } else {
            EXPECT_EQ(pixel, rgb(76, 76, 76)) << std::hex << pixel;
        }
    }
}

// A picture box whose axis runs across the plan shows its picture turned a
// quarter from the box whose axis runs down it.
TEST(PictureDrawing, APictureBoxTurnedAQuarterShowsItsFourColoursTurned)
{
    testing_support::ensureGui();
    struct Case {
        Location2 start, end;
        uint32_t topLeft, topRight, bottomLeft, bottomRight;
    };
    for (const Case& c : {Case{Location2(100, 10), Location2(100, 110), kRedPixel, kGreenPixel, kBluePixel,
                               kYellowPixel},
                          Case{Location2(50, 60), Location2(150, 60), kGreenPixel, kYellowPixel, kRedPixel,
                               kBluePixel}}) {
        Scene scene(200, 120);
        const devTrans transform(200, 120, 200, 120);
        scene.view.setTransform(transform);
        scene.context.setTransform(transform);
        bmpBox box;
        box.setAxis(pvector(scene.context.deviceToPlan(c.start), scene.context.deviceToPlan(c.end)));
        box.setWidth(scene.context.toPlanLength(100));
        const imageObj picture{fourColours()};
        box.setImage(&picture);
        box.drawObject(scene.context);
        EXPECT_EQ(scene.target.at(75, 35), c.topLeft);
        EXPECT_EQ(scene.target.at(125, 35), c.topRight);
        EXPECT_EQ(scene.target.at(75, 85), c.bottomLeft);
        EXPECT_EQ(scene.target.at(125, 85), c.bottomRight);
    }
}

namespace {

// Red, white, blue and green in a row.
wxImage fourInARow()
{
    testing_support::ensureGui();
    wxImage image(4, 1);
    image.SetRGB(0, 0, 255, 0, 0);
    image.SetRGB(1, 0, 255, 255, 255);
    image.SetRGB(2, 0, 0, 0, 255);
    image.SetRGB(3, 0, 0, 255, 0);
    return image;
}

constexpr uint32_t kGreyPixel = 0x808080u;
constexpr uint32_t kBlackPixel = 0x000000u;

// The colour of each of the four 10-pixel cells of a row drawn at (0, 0).
std::vector<uint32_t> cells(const Target& target)
{
    return {target.at(5, 5), target.at(15, 5), target.at(25, 5), target.at(35, 5)};
}

// Top half red and bottom half blue.
imageObj redOverBlue(int width, int height)
{
    testing_support::ensureGui();
    wxImage image(width, height);
    image.SetRGB(wxRect(0, 0, width, height / 2), 255, 0, 0);
    image.SetRGB(wxRect(0, height / 2, width, height - height / 2), 0, 0, 255);
    return imageObj(image);
}

} // namespace

TEST(PictureDrawing, ABlackRasterOperationDrawsTheBlackSilhouetteLeavingWhiteOut)
{
    struct Case {
        const char* what;
        std::vector<uint8_t> alpha;
        std::vector<uint32_t> shown;
    };
    // Without an alpha plane white is left out and everything else is
    // black; with one, every pixel not wholly transparent is opaque (white
    // drawn white), a transparent one not drawn.
    const Case cases[] = {
        {"no alpha plane", {}, {kBlackPixel, kGreyPixel, kBlackPixel, kBlackPixel}},
        {"an alpha plane", {255, 255, 1, 0}, {kBlackPixel, kWhitePixel, kBlackPixel, kGreyPixel}},
    };
    for (const Case& c : cases) {
        imageObj picture{fourInARow()};
        picture.getAlpha() = c.alpha;
        Scene scene(200, 120, kGreyPixel);
        const host::RasterOp before = scene.context.setRasterOp(host::RasterOp::Black);
        picture.drawScaled(scene.context, Location2(0.0, 0.0), 10.0, 10.0);
        EXPECT_EQ(cells(scene.target), c.shown) << c.what;
        // Drawn through the turning and scaling path too.
        Scene drawn(200, 120, kGreyPixel);
        drawn.context.setRasterOp(host::RasterOp::Black);
        picture.draw(drawn.context, Location2(20.0, 5.0), 10.0, 10.0, 0.0);
        EXPECT_EQ(cells(drawn.target), c.shown) << c.what;
        // The picture itself is left as it was, and in colour it draws its colours.
        scene.context.setRasterOp(before);
        picture.drawScaled(scene.context, Location2(0.0, 0.0), 10.0, 10.0);
        EXPECT_EQ(scene.target.at(5, 5), kRedPixel) << c.what;
        EXPECT_EQ(scene.target.at(35, 5), c.alpha.empty() ? kGreenPixel : kGreyPixel) << c.what;
    }
}

TEST(PictureDrawing, APictureInARectangleFitsItTurnedOrStretchedLeavingTheLastRowAndColumn)
{
    // A 50 x 100 picture turned a quarter in a 101 x 51 rectangle: scale 1
    // (100 by 50 free), its top half on the left.
    {
        imageObj picture = redOverBlue(50, 100);
        Scene scene(200, 120);
        EXPECT_TRUE(drawImageInRect(scene.context, IntRect{0, 0, 101, 51}, picture, 90, false, 0, nullptr, 0, false));
        EXPECT_EQ(scene.target.at(1, 25), kRedPixel);
        EXPECT_EQ(scene.target.at(48, 1), kRedPixel);
        EXPECT_EQ(scene.target.at(52, 48), kBluePixel);
        EXPECT_EQ(scene.target.at(99, 25), kBluePixel);
        EXPECT_EQ(scene.target.at(100, 25), kWhitePixel) << "the last column is left free";
        EXPECT_EQ(scene.target.at(50, 50), kWhitePixel) << "the last row is left free";
    }
    // Unturned: kept in shape (scale 0.5, 25 wide about x 50) or stretched
    // over the rectangle.
    {
        imageObj kept = redOverBlue(50, 100);
        Scene scene(200, 120);
        EXPECT_TRUE(drawImageInRect(scene.context, IntRect{0, 0, 101, 51}, kept, 0, false, 0, nullptr, 0, false));
        EXPECT_EQ(scene.target.at(50, 10), kRedPixel);
        EXPECT_EQ(scene.target.at(50, 40), kBluePixel);
        EXPECT_EQ(scene.target.at(36, 10), kWhitePixel);
        EXPECT_EQ(scene.target.at(64, 40), kWhitePixel);
        imageObj stretched = redOverBlue(50, 100);
        Scene wide(200, 120);
        EXPECT_TRUE(drawImageInRect(wide.context, IntRect{0, 0, 101, 51}, stretched, 0, true, 0, nullptr, 0, false));
        EXPECT_EQ(wide.target.at(1, 1), kRedPixel);
        EXPECT_EQ(wide.target.at(98, 23), kRedPixel);
        EXPECT_EQ(wide.target.at(1, 48), kBluePixel);
        EXPECT_EQ(wide.target.at(99, 49), kBluePixel);
    }
    // A chosen colour left out, then mirrored: the red left half goes right.
    {
        imageObj halves = halvesWithGreenEdge(10, 10);
        const rgbColor blue(0, 0, 255);
        Scene scene(200, 120);
        EXPECT_TRUE(drawImageInRect(scene.context, IntRect{0, 0, 101, 101}, halves, 0, false, 5, &blue, 0, true));
        EXPECT_EQ(scene.target.at(75, 50), kRedPixel);
        EXPECT_EQ(scene.target.at(3, 50), kGreenPixel) << "the green edge mirrored to the left";
        EXPECT_EQ(scene.target.at(25, 50), kWhitePixel) << "the blue half left out";
    }
    imageObj empty;
    Scene scene(200, 120);
    EXPECT_FALSE(drawImageInRect(scene.context, IntRect{0, 0, 101, 51}, empty, 0, false, 0, nullptr, 0, false));
    EXPECT_TRUE(scene.target.painted().empty());
}

TEST(PictureDrawing, AFileInARectangleIsDrawnAsAPictureElseAsAMetafileElseNotAtAll)
{
    const std::filesystem::path folder = testing_support::makeTempFolder("picture-in-rect");
    const std::string png = (folder / "halves.png").string();
    if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr) {
        wxInitAllImageHandlers();
    }
    ASSERT_TRUE(redOverBlue(10, 10).getWxImage().SaveFile(wxString::FromUTF8(png), wxBITMAP_TYPE_PNG));
    Scene picture(200, 120);
    EXPECT_TRUE(drawImageFileInRect(picture.context, IntRect{0, 0, 101, 101}, png));
    EXPECT_EQ(picture.target.at(50, 20), kRedPixel);
    EXPECT_EQ(picture.target.at(50, 80), kBluePixel);

    // A 100 x 50 drawing whose right half is green.
    const std::vector<uint8_t> wmf = testing_support::WmfBytes(100, 50)
                                         .windowExt(100, 50)
                                         .nullPen()
                                         .solidBrush(0x0000FF00u)
                                         .select(0)
                                         .select(1)
                                         .rectangle(50, 0, 100, 50)
                                         .end();
    const std::string metafile = (folder / "half.wmf").string();
    testing_support::writeFile(metafile, std::string(wmf.begin(), wmf.end()));
    for (const bool direct : {false, true}) {
        Scene scene(200, 120);
        const IntRect rect{20, 10, 120, 60};
        EXPECT_TRUE(direct ? drawMetafileFileInRect(metafile, rect, scene.context)
                           : drawImageFileInRect(scene.context, rect, metafile));
        EXPECT_EQ(scene.target.at(100, 35), kGreenPixel) << direct;
        EXPECT_EQ(scene.target.at(40, 35), kWhitePixel) << direct;
        EXPECT_EQ(scene.target.at(100, 65), kWhitePixel) << direct;
    }

    // Neither: false, nothing drawn, no message.
    const std::string garbage = (folder / "garbage.png").string();
    testing_support::writeFile(garbage, "not a picture at all");
    const uint64_t before = getMessagingSystem().recordCount();
    for (const std::string& path : {garbage, (folder / "missing.png").string()}) {
        Scene scene(200, 120);
        EXPECT_FALSE(drawImageFileInRect(scene.context, IntRect{0, 0, 101, 101}, path)) << path;
        EXPECT_TRUE(scene.target.painted().empty()) << path;
    }
    EXPECT_EQ(getMessagingSystem().historySince(before).size(), 0u);
}

namespace {

// A window mixin over a toolkit panel of a fixed client size.
class FixedClientWindow : public coreWindow {
public:
    explicit FixedClientWindow(wxWindow* window) : mWindow(window) {}
    wxWindow* getWxWindow() const override { return mWindow; }

private:
    wxWindow* mWindow;
};

} // namespace

TEST(PictureDrawing, APictureFittedToAWindowIsStretchedOverItsClientArea)
{
    testing_support::ensureGui();
    wxFrame frame(nullptr, wxID_ANY, "fitted");
    auto* panel = new wxWindow(&frame, wxID_ANY, wxPoint(0, 0), wxSize(120, 80), wxBORDER_NONE);
    FixedClientWindow window(panel);
    ASSERT_EQ(window.getClientArea().right, 120);
    ASSERT_EQ(window.getClientArea().bottom, 80);
    // The four colours in quarters of a 60 x 20 picture: stretched by 2
    // across and 4 down.
    const imageObj picture{fourColours().Scale(60, 20, wxIMAGE_QUALITY_NEAREST)};

    // The client area's middle: the four colours over 120 x 80.
    Scene scene(200, 120);
    picture.drawFittedToWindow(scene.context, &window, nullptr);
    EXPECT_EQ(scene.target.at(2, 2), kRedPixel);
    EXPECT_EQ(scene.target.at(117, 2), kGreenPixel);
    EXPECT_EQ(scene.target.at(2, 77), kBluePixel);
    EXPECT_EQ(scene.target.at(117, 77), kYellowPixel);
    EXPECT_EQ(scene.target.at(122, 40), kWhitePixel);
    EXPECT_EQ(scene.target.at(60, 82), kWhitePixel);

    // Centred in a rectangle of 200 x 120: from (40, 20) to (160, 100).
    Scene placed(200, 120);
    const IntRect rect{0, 0, 200, 120};
    picture.drawFittedToWindow(placed.context, &window, &rect);
    EXPECT_EQ(placed.target.at(42, 22), kRedPixel);
    EXPECT_EQ(placed.target.at(157, 97), kYellowPixel);
    EXPECT_EQ(placed.target.at(38, 60), kWhitePixel);

    Scene none(200, 120);
    picture.drawFittedToWindow(none.context, nullptr, nullptr);
    imageObj().drawFittedToWindow(none.context, &window, nullptr);
    EXPECT_TRUE(none.target.painted().empty());
}
