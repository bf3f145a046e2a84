// A box dragged over part of a plan window becomes a picture: the plan's
// objects inside the box drawn at the size the user asks for, copied to the
// clipboard with the window's pixels beside it, or written to a file.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "EditTestSupport.h"
#include "cad/Line.h"
#include "common/ReportWatch.h"
#include "common/StateGuards.h"
#include "common/SvgPicture.h"
#include "common/TestSupport.h"
#include "dialogs/FileChooser.h"
#include "edit/ClipboardPicture.h"
#include "edit/CopyImageAreaCreationBehavior.h"
#include "edit/EditBehaviorFactory.h"
#include "edit/PlanRegionPicture.h"
#include "edit/edit2DBox.h"
#include "foundation/pvector.h"
#include "host/DrawDevice.h"
#include "shell/PrefMgr.h"

namespace {

using testing_support::embeddedSvgImage;

// Draws boxes of a plan window as pictures, directly through renderPlanRegionPicture and through
// the copy and export tools, and checks size, ink and where the result goes. The fixture puts one
// horizontal line in the plan and answers for the size dialog and the clipboard with hooks. The
// hooks read the fixture's fields when they are called, so a test sets width, resolution, cancel
// or refusal first, then renders or drags, and afterwards reads what the hooks recorded. The frame
// and pixel arithmetic of metafileGeometry is also checked by itself, without a plan. Ink means a
// pixel that differs from the white below.
constexpr uint32_t kWhitePaper = 0x00FFFFFF;
// The report code the copy tests count: none while the clipboard accepts, one when it refuses.
constexpr int kPictureNotMade = 272029329;
// Scale of the fixture's transform. The narrow box case uses it as well, to turn 12 plan units
// into 24 pixels.
constexpr double kPixelsPerUnit = 2.0;

// Most boxes in the tests run from device (50, 100) to (250, 200). Such a box is half as high as
// it is wide, so the ratio asked for is 0.5, and it holds the line from its column 50 to its right
// edge. Moving the line or changing the scale shifts the expected rows and columns of the tests
// below.
class AreaPicture : public edittest::ModeFixture {
protected:
    AreaPicture()
    {
        // Type 1 counts as a plan view for the rendering; a view of type 3 gets no picture, as a
        // later test shows.
        mView.setViewType(1);
        // Two pixels a plan unit, y up, the plan origin at the window's
        // bottom left.
        mTransform.scaleBy(kPixelsPerUnit, -kPixelsPerUnit);
        mTransform.translate(0.0, 300.0);
        mView.setTransform(mTransform);
        // A horizontal line across the window at device y = 150, from x = 100
        // to x = 300.
        mLineStart = mTransform.deviceToPlan(Location2(100, 150));
        // In plan units the ends are (50, 75) and (150, 75): x is 100 / 2 and 300 / 2, y is (300 -
        // 150) / 2 for both.
        mLineEnd = mTransform.deviceToPlan(Location2(300, 150));
        auto* line = new Line(pvector(mLineStart, mLineEnd));
        line->initForPlan(&mPlan, &mPlan);
        mPlan.addObject(line);
    }

    // The size hook: 2 inches at 100 dots per inch unless a test changes them.
    bool answerSize(double heightRatio, PictureSize& size)
    {
        // Recorded ahead of the cancel check, so a cancelled request still counts as asked. An
        // empty mRatios therefore means that the size was never requested.
        mRatios.push_back(heightRatio);
        if (mCancelSize) {
            return false;
        }
        size.widthInches = mWidthInches;
        size.dotsPerInch = mDotsPerInch;
        return true;
    }

    // The rows of the picture that show ink, top first.
    static std::vector<int32_t> inkedRows(const PlanRegionPicture& picture)
    {
        // A row is entered once, at its first inked pixel, so the result rises without duplicates.
        // A blank picture gives an empty list, which is why callers check for that before they use
        // front() or back().
        std::vector<int32_t> rows;
        for (int32_t y = 0; y < picture.getHeight(); ++y) {
            for (int32_t x = 0; x < picture.getWidth(); ++x) {
                if (picture.pixelAt(x, y) != kWhitePaper) {
                    rows.push_back(y);
                    break;
                }
            }
        }
        return rows;
    }
    static int32_t inkedColumnCount(const PlanRegionPicture& picture)
    {
        // Goes down one column at a time and stops at the first ink, so a stroke several rows
        // thick still counts once per column. The count is then the length of the horizontal line
        // in pixels.
        int32_t count = 0;
        for (int32_t x = 0; x < picture.getWidth(); ++x) {
            for (int32_t y = 0; y < picture.getHeight(); ++y) {
                if (picture.pixelAt(x, y) != kWhitePaper) {
                    ++count;
                    break;
                }
            }
        }
        return count;
    }

    // Presses, moves in three steps and releases. The product is taken before the division, so the
    // third move lands exactly on the end: from 50 to 250 the steps are 116, 183 and 250. The ends
    // may come in either order, since negative differences work the same way.
    void dragBox(int x0, int y0, int x1, int y1)
    {
        // A failed ASSERT leaves this helper but not the test that called it, which then goes on
        // without a drag.
        ASSERT_TRUE(pressAt(x0, y0));
        for (int i = 1; i <= 3; ++i) {
            move(x0 + (x1 - x0) * i / 3, y0 + (y1 - y0) * i / 3);
        }
        // The result of the release is dropped here. The test that needs it calls mouseUp on the
        // behaviour itself.
        releaseAt(x1, y1);
    }

    devTrans mTransform;
    Location2 mLineStart;
    Location2 mLineEnd;
    // One height-to-width ratio for each time the size was asked for, in order.
    std::vector<double> mRatios;
    bool mCancelSize = false;
    int32_t mDotsPerInch = 100;
    double mWidthInches = 2.0;
    // Declared after the fields that answerSize uses, so they exist before the hook is installed
    // and are destroyed after its guard.
    testing_support::HookGuard<PictureSizeHook> mSizeHook{
        setPictureSizeHook, [this](TovelView*, double ratio, PictureSize& size) { return answerSize(ratio, size); }};
    // The pictures the clipboard accepted, oldest first.
    std::vector<ClipboardPicture> mClipboard;
    bool mClipboardRefuses = false;
    testing_support::HookGuard<ClipboardPictureHook> mClipboardHook{
        setClipboardPictureHook, [this](const ClipboardPicture& picture) {
            // A refused picture is not recorded, so mClipboard stays empty although the hook was
            // called.
            if (mClipboardRefuses) {
                return false;
            }
            mClipboard.push_back(picture);
            return true;
        }};
};

} // namespace

TEST_F(AreaPicture, TheBoxedAreaIsDrawnAtTheAskedSizeWithItsLinesWhereTheWindowShowsThem)
{
    // Starts as true so that the check below shows the rendering itself clearing it.
    bool cancelled = true;
    // A box 200 x 100 pixels around the left half of the line: the picture is
    // 200 x 100 (2 inches at 100 dpi), the line at the box's middle row.
    const std::unique_ptr<PlanRegionPicture> picture =
        renderPlanRegionPicture(&mPlan, 50, 100, 250, 200, &mView, cancelled);
    ASSERT_NE(picture, nullptr);
    EXPECT_FALSE(cancelled);
    ASSERT_EQ(mRatios.size(), 1u);
    EXPECT_EQ(mRatios.front(), 0.5);
    EXPECT_EQ(picture->getWidth(), 200);
    EXPECT_EQ(picture->getHeight(), 100);
    const std::vector<int32_t> rows = inkedRows(*picture);
    ASSERT_FALSE(rows.empty()) << "the line is not in the picture";
    // The line at device y = 150 lies 150 - 100 = 50 rows below the top of the box. One row either
    // way is allowed for the stroke.
    EXPECT_GE(rows.front(), 49);
    EXPECT_LE(rows.back(), 51);
    // The line starts 50 pixels into the box and runs past its right edge.
    const int32_t columns = inkedColumnCount(*picture);
    // Of the box's 200 columns the line covers those from 50 on, about 150.
    EXPECT_GE(columns, 148);
    EXPECT_LE(columns, 151);
    EXPECT_EQ(picture->pixelAt(10, 50), kWhitePaper);
    // The row comes from the scan and not from a fixed 50, because the stroke may start a row
    // beside it.
    EXPECT_NE(picture->pixelAt(150, rows.front()), kWhitePaper);

    // Twice the resolution doubles the picture and where the line lies in it.
    mDotsPerInch = 200;
    const std::unique_ptr<PlanRegionPicture> finer = renderPlanRegionPicture(&mPlan, 50, 100, 250, 200, &mView, cancelled);
    ASSERT_NE(finer, nullptr);
    EXPECT_EQ(finer->getWidth(), 400);
    EXPECT_EQ(finer->getHeight(), 200);
    const std::vector<int32_t> finerRows = inkedRows(*finer);
    ASSERT_FALSE(finerRows.empty());
    // Row 50 at 100 dots per inch becomes row 100 at 200, and the allowance doubles with it.
    EXPECT_GE(finerRows.front(), 98);
    EXPECT_LE(finerRows.back(), 102);
}

TEST_F(AreaPicture, AnAreaWithoutTheLineIsBlankAndTheSvgHoldsThePicture)
{
    // This box begins at device y = 200, 50 pixels below the line.
    bool cancelled = false;
    const std::unique_ptr<PlanRegionPicture> picture =
        renderPlanRegionPicture(&mPlan, 50, 200, 250, 300, &mView, cancelled);
    ASSERT_NE(picture, nullptr);
    EXPECT_TRUE(inkedRows(*picture).empty());
    const std::string svg = picture->toSvg();
    EXPECT_NE(svg.find("<svg"), std::string::npos);
    // The document is as wide as the picture's frame: 2 inches, 144 points.
    EXPECT_NE(svg.find("width=\"144"), std::string::npos) << svg.substr(0, 300);
    EXPECT_NE(svg.find("<image"), std::string::npos);
}

// Frame extents are inches times 2540, logical extents inches times the dots per inch, each
// rounded up. Six inches give 15240, and 1800 at 300 dots per inch, while the viewport follows the
// reference of 96 and stays at 576. For 0.001 inch the frame is 2.54, so 3, and the 0.096 of a dot
// becomes 1, which keeps tiny pictures from having a zero extent.
TEST(MetafileGeometry, TheFrameIsInHundredthsOfAMillimetreAndEveryExtentIsRoundedUp)
{
    struct Case {
        double width, height;
        int32_t dpi, reference;
        MetafileGeometry expected;
    };
    const Case cases[] = {
        {6.0, 3.0, 96, 96, {15240, 7620, 576, 288, 576, 288}},
        {6.0, 3.0, 300, 96, {15240, 7620, 1800, 900, 576, 288}},
        // The viewport takes 25.4 in single precision, a hair below 25.4.
        {1.0, 0.5, 100, 100, {2540, 1270, 100, 50, 100, 50}},
        {0.001, 0.001, 96, 0, {3, 3, 1, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        const MetafileGeometry g = metafileGeometry(c.width, c.height, c.dpi, c.reference);
        EXPECT_EQ(g.frameWidth, c.expected.frameWidth) << c.width;
        EXPECT_EQ(g.frameHeight, c.expected.frameHeight) << c.width;
        EXPECT_EQ(g.logicalWidth, c.expected.logicalWidth) << c.width;
        EXPECT_EQ(g.logicalHeight, c.expected.logicalHeight) << c.width;
        EXPECT_EQ(g.viewportWidth, c.expected.viewportWidth) << c.width;
        EXPECT_EQ(g.viewportHeight, c.expected.viewportHeight) << c.width;
    }
}

// The height is never given: it follows from the box, 3 inches for a width of 6 at the ratio 0.5.
TEST_F(AreaPicture, SixInchesAt96DotsPerInchOfAHalfHighBoxAre576By288InAFrameOf15240)
{
    mWidthInches = 6.0;
    mDotsPerInch = 96;
    bool cancelled = true;
    const std::unique_ptr<PlanRegionPicture> picture = renderPlanRegionPicture(&mPlan, 50, 100, 250, 200, &mView, cancelled);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->getWidth(), 576);
    EXPECT_EQ(picture->getHeight(), 288);
    const MetafileGeometry& geometry = picture->getGeometry();
    EXPECT_EQ(geometry.frameWidth, 15240);
    EXPECT_EQ(geometry.frameHeight, 7620);
    EXPECT_EQ(geometry.logicalWidth, 576);
    EXPECT_EQ(geometry.logicalHeight, 288);
    EXPECT_EQ(geometry.viewportWidth, 576);
    EXPECT_EQ(geometry.viewportHeight, 288);
    const std::string svg = picture->toSvg();
    // At 72 points an inch the width is 432 and the height 216. The search text leaves out the
    // closing quote, so a unit or decimals may follow the number.
    EXPECT_NE(svg.find("width=\"432"), std::string::npos) << "six inches are 432 points";
    EXPECT_NE(svg.find("height=\"216"), std::string::npos);
}

TEST_F(AreaPicture, NarrowOrFlatBoxesAndOtherViewsGiveNoPictureAndOnlyACancelSaysCancelled)
{
    // Both flags are switched on first, so that a rendering that turned them off and did not put
    // them back would show at the end, after refused and successful calls alike.
    getPrefMgr().setFlag(kPrefDoubleBuffer2D, true);
    getPrefMgr().setFlag(kPrefDoubleBuffer3D, true);
    struct Case {
        int32_t left, top, right, bottom;
        int viewType;
        bool cancel;
        bool asked;
        bool cancelled;
    };
    const double narrowest = 12.0 * kPixelsPerUnit;
    // 12 units are 24 pixels here, so the box is 23 pixels or 11.5 units wide, the first whole
    // pixel width under the limit.
    const int32_t tooNarrow = static_cast<int32_t>(std::floor(narrowest)) - 1;
    const Case cases[] = {
        {50, 100, 50 + tooNarrow, 200, 1, false, false, false}, // under 12 plan units wide
        {50, 100, 250, 100, 1, false, false, false},            // no height
        {50, 100, 250, 200, 3, false, false, false},            // not a plan view
        {50, 100, 250, 200, 1, true, true, true},               // the size dialog cancelled
    };
    for (const Case& c : cases) {
        mRatios.clear();
        mCancelSize = c.cancel;
        mView.setViewType(c.viewType);
        // Set to the opposite of what is expected, so a call that leaves the flag untouched fails
        // the check.
        bool cancelled = !c.cancelled;
        EXPECT_EQ(renderPlanRegionPicture(&mPlan, c.left, c.top, c.right, c.bottom, &mView, cancelled), nullptr)
            << c.right << " " << c.viewType;
        EXPECT_EQ(cancelled, c.cancelled) << c.right << " " << c.viewType;
        // The first three boxes must be turned down before the user is asked for a size.
        EXPECT_EQ(!mRatios.empty(), c.asked) << c.right << " " << c.viewType;
    }
    mView.setViewType(1);
    mCancelSize = false;
    bool cancelled = true;
    // A size far beyond any screen or page is refused, not allocated.
    mDotsPerInch = 32767;
    EXPECT_EQ(renderPlanRegionPicture(&mPlan, 50, 100, 250, 200, &mView, cancelled), nullptr);
    EXPECT_FALSE(cancelled);
    mDotsPerInch = 100;
    // The same box at 100 dots per inch works again, so it was the size that was refused.
    EXPECT_NE(renderPlanRegionPicture(&mPlan, 50, 100, 250, 200, &mView, cancelled), nullptr);
    // The buffered drawing is back as it was.
    EXPECT_TRUE(getPrefMgr().getFlag(kPrefDoubleBuffer2D));
    EXPECT_TRUE(getPrefMgr().getFlag(kPrefDoubleBuffer3D));
}

TEST_F(AreaPicture, ACopiedBoxPutsBothFormatsOnTheClipboardTheSameWhicheverWayItIsDragged)
{
    // The window shows a mark at (120, 130), which its pixels carry along.
    mEditWindow.mPlanWindow = true;
    host::setWindowBuffer(mEditWindow.getBufferKey(), 400, 300);
    {
        // The inner block releases the device before the tools run.
        std::unique_ptr<host::Device> device = host::getWindowDevice(mEditWindow.getBufferKey());
        ASSERT_NE(device, nullptr);
        std::fill(device->target().pixels.begin(), device->target().pixels.end(), kWhitePaper);
        // Pixels lie row by row, 400 to a row, so (120, 130) is at index 130 * 400 + 120.
        device->target().pixels[130 * 400 + 120] = 0x00FF0000;
    }
    const testing_support::ReportWatch watch;
    const int32_t changes = mDocument.getChangeCount();
    enterMode(kCopyPictureCommand);
    // Dragged from the bottom right to the top left first, then the usual way; both must give the
    // same box.
    dragBox(250, 200, 50, 100);
    enterMode(kCopyPictureCommand);
    dragBox(50, 100, 250, 200);
    host::removeWindowBuffer(mEditWindow.getBufferKey());

    ASSERT_EQ(mClipboard.size(), 2u);
    for (const ClipboardPicture& copied : mClipboard) {
        EXPECT_NE(copied.svg.find("<svg"), std::string::npos);
        ASSERT_TRUE(copied.hasBitmap());
        EXPECT_EQ(copied.bitmapWidth, 200);
        EXPECT_EQ(copied.bitmapHeight, 100);
        // Relative to the box's corner (50, 100) the mark is at (70, 30), in rows of 200 pixels.
        // The count after it shows that the other 19999 pixels stayed white.
        EXPECT_EQ(copied.bitmapPixels[30 * 200 + 70], 0x00FF0000u);
        EXPECT_EQ(std::count(copied.bitmapPixels.begin(), copied.bitmapPixels.end(), kWhitePaper), 200 * 100 - 1);
    }
    EXPECT_FALSE(embeddedSvgImage(mClipboard[0].svg).empty());
    // The embedded images are compared, not the whole SVG texts.
    EXPECT_EQ(embeddedSvgImage(mClipboard[0].svg), embeddedSvgImage(mClipboard[1].svg));
    EXPECT_EQ(mRatios, (std::vector<double>{0.5, 0.5}));
    EXPECT_EQ(mDocument.getChangeCount(), changes) << "a picture changes nothing in the document";
    EXPECT_EQ(watch.countCode(kPictureNotMade), 0);
}

TEST_F(AreaPicture, WithoutAPlanWindowOnlyThePictureGoesAndAClickOrARefusingClipboardCopiesNothing)
{
    enterMode(kCopyPictureCommand);
    dragBox(50, 100, 250, 200);
    ASSERT_EQ(mClipboard.size(), 1u);
    EXPECT_FALSE(mClipboard.front().hasBitmap());
    EXPECT_NE(mClipboard.front().svg.find("<svg"), std::string::npos);

    // A click, or a drag within the click tolerance, makes no picture.
    mClipboard.clear();
    mRatios.clear();
    // With dx = 0 the pointer stays where it was pressed; with dx = 1 it ends one pixel off on
    // both axes.
    for (const int dx : {0, 1}) {
        enterMode(kCopyPictureCommand);
        dragBox(100, 100, 100 + dx, 100 + dx);
    }
    EXPECT_TRUE(mClipboard.empty());
    EXPECT_TRUE(mRatios.empty());

    // A clipboard that refuses: the user is told, the release fails.
    mClipboardRefuses = true;
    const testing_support::ReportWatch watch;
    // Driven without the window, so that the result of mouseUp can be checked.
    auto* controller = new edit(mView);
    controller->setMode(kCopyPictureCommand);
    auto owned = EditBehaviorFactory::create(95, *controller);
    auto* behavior = dynamic_cast<CopyImageAreaCreationBehavior*>(owned.get());
    ASSERT_NE(behavior, nullptr);
    edit2DBox band;
    band.corner1 = Location2(50, 100);
    band.corner2 = Location2(250, 200);
    std::vector<lobject*> changed;
    EXPECT_FALSE(behavior->mouseUp(changed, &band, &band));
    EXPECT_EQ(watch.countCode(kPictureNotMade), 1);
    EXPECT_TRUE(mClipboard.empty());
    // The behaviour was created on a reference to the controller, so it goes first.
    owned.reset();
    edit::destroy(controller);
}

TEST_F(AreaPicture, TheExportWritesThePictureToTheChosenFileAndACancelledChooserWritesNothing)
{
    const std::filesystem::path folder = testing_support::makeTempFolder("area-picture");
    const std::filesystem::path target = folder / "area.svg";
    std::vector<FileChoice> choices;
    // While this is empty the hook returns false, as a cancelled chooser does. It is declared
    // before the guard, because the hook refers to it.
    std::optional<std::string> answer;
    const testing_support::HookGuard<FileChooserHook> chooser{
        setFileChooserHook, [&](const FileChoice& choice, std::string& path) {
            // Recorded before the answer is looked at, so a cancelled chooser is counted too.
            choices.push_back(choice);
            if (!answer) {
                return false;
            }
            path = *answer;
            return true;
        }};

    enterMode(kExportPictureCommand);
    dragBox(50, 100, 250, 200);
    ASSERT_EQ(choices.size(), 1u);
    EXPECT_EQ(choices.front().mode, kChooseFileSave);
    EXPECT_EQ(choices.front().title, "Export Windows Metafile");
    EXPECT_NE(choices.front().filter.find("*.svg"), std::string::npos);
    EXPECT_TRUE(std::filesystem::is_empty(folder)) << "a cancelled chooser wrote something";

    answer = target.string();
    enterMode(kExportPictureCommand);
    // Dragged backwards, yet compared below with a picture rendered from the corners in the usual
    // order.
    dragBox(250, 200, 50, 100);
    ASSERT_EQ(choices.size(), 2u);
    ASSERT_TRUE(std::filesystem::exists(target));
    std::ifstream in(target, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("<svg"), std::string::npos);
    bool cancelled = false;
    EXPECT_FALSE(embeddedSvgImage(text.str()).empty());
    EXPECT_EQ(embeddedSvgImage(text.str()),
              embeddedSvgImage(renderPlanRegionPicture(&mPlan, 50, 100, 250, 200, &mView, cancelled)->toSvg()));
    EXPECT_TRUE(mClipboard.empty()) << "the export goes to the file only";
    std::filesystem::remove_all(folder);
}
