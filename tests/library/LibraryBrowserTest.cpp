// The library browser: thumbnail sizes, the panel's layouts and stored sashes,
// the tree labels' text, thumbnails by their pixels, and the tree of every
// open library on a home the test makes (under Xvfb).
#include <algorithm>
#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/splitter.h>
#include <wx/checkbox.h>
#include <wx/checklst.h>
#include <wx/choice.h>
#include <wx/listbox.h>
#include <wx/listctrl.h>
#include <wx/radiobut.h>
#include <wx/timer.h>
#include <wx/toolbar.h>

#include "common/ReportWatch.h"
#include "common/PanelSymbol.h"
#include "symbols/openSymbol.h"
#include "library/LibraryTreeHome.h"
#include "library/FrontFloor.h"
#include "common/StateGuards.h"
#include "common/RenderCanvas.h"
#include "common/TestSupport.h"
#include <wx/uiaction.h>
#include "draw/windContext.h"
#include "foundation/devTrans.h"
#include "host/DrawDevice.h"
#include "error/VixException.h"
#include "library/ui/DockedLibraryPanel.h"
#include "library/ui/FloatingLibraryWindow.h"
#include "app/HelpManager.h"
#include "app/coreWindowDeprecated.h"
#include "common/WhenShown.h"
#include "library/LibMgr.h"
#include "library/LibraryBrowserLayout.h"
#include "library/LibraryDatabase.h"
#include "library/ui/LibraryPanel.h"
#include "library/ui/LibraryViewDataObject.h"
#include "library/LibraryView.h"
#include "library/SQL.h"
#include "library/libElement.h"
#include "library/libSymbolElement.h"
#include "cabinets/ArchitecturalBlock.h"
#include "cabinets/cabinet.h"
#include "cad/Line.h"
#include "cad/cadBlock.h"
#include "cad/polyLine.h"
#include "openings/door.h"
#include "symbols/sym3DDxf.h"
#include "view3d/ui/LibraryRender.h"
#include "wall/Wall.h"
#include "terrain/Break.h"
#include "symbols/SymbolObject.h"
#include "view3d/plan3D.h"
#include "view3d/Face.h"
#include <wx/glcanvas.h>
#include <wx/image.h>
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "foundation/Units.h"
#include "images/PlotLineArray.h"
#include "shell/TovelView.h"
#include "shell/UserQuestions.h"
#include "symbols/baseSymbol.h"
#include "library/libraryManager.h"
#include "materials/ui/defaultMaterialsDlg.h"
#include "materials/matDesc.h"
#include "materials/ui/materialEditDialog.h"
#include "shell/AppPaths.h"
#include "shell/PrefMgr.h"
#include "app/FrameTestSupport.h"
#include "symbols/ui/PlantPanels.h"
#include "symbols/plantImage.h"
#include "symbols/ui/plantSearchDlg.h"
#include "library/ui/libSearchWindow.h"

namespace fs = std::filesystem;
using namespace library_browser;

namespace {

// --- Sizes, layouts, text ---------------------------------------------------------

TEST(LibraryBrowserRules, ThumbnailSizesFitEveryItemInThePane)
{
    // A cell is the pane divided among the items less 5 pixels each way. Six items in 300 x 300
    // lie two across and three down in cells of 150 x 100, which leaves 145 x 95. The strip cases
    // take no 5 pixels off and are square: 500 x 120 gives 120 x 120, or 500 x 500 when only
    // kSideBySideLayout comes with the strip flag. The same 5 pixels explain the last rows, where
    // a 4 x 4 cell has nothing left and a 6 x 6 one keeps a single pixel.
    struct Case {
        int count, width, height, attributes;
        ThumbnailSize expected;
    };
    const Case cases[] = {
        {1, 300, 100, 0, {295, 95}},
        {6, 300, 300, 0, {145, 95}},
        // r = 4: one item a row at most; c = round(sqrt(2) / 2) = 1, cells 100 x 200.
        {2, 100, 400, 0, {95, 195}},
        {3, 500, 120, kStripThumbnails | kStackedLayout, {120, 120}},
        {3, 500, 120, kStripThumbnails | kSideBySideLayout, {500, 500}},
        {3, 500, 120, kStripThumbnails, {120, 120}},
        // Five in a wide pane stay in one row; the sixth starts the grid.
        {5, 500, 100, 0, {95, 95}},
        // Cells of 4 x 4 pixels hold no picture (the pane asks for none).
        {100, 40, 40, 0, {0, 0}},
        {1, 5, 5, 0, {0, 0}},
        {1, 6, 6, 0, {1, 1}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(computeThumbnailSize(c.count, c.width, c.height, c.attributes, 1, 2), c.expected)
            << c.count << " in " << c.width << " x " << c.height;
    }
    // A count or a width of zero is refused with a runtime_error, which sets it apart from a pane
    // that is merely too small and answers 0 x 0. A caller therefore has to sort out the empty
    // cases before it asks for a size.
    EXPECT_THROW(computeThumbnailSize(0, 100, 100, 0, 1, 2), std::runtime_error);
    EXPECT_THROW(computeThumbnailSize(1, 0, 100, 0, 1, 2), std::runtime_error);
}

// The layout is chosen from two attribute bits, and kStackedLayout wins when both are set, as the
// last case shows. From the layout follow the direction of the two splits and the place in the
// stored record where each sash position is kept.
TEST(LibraryBrowserRules, LayoutsKeepTheirSashesInTheirOwnFields)
{
    // The last two members are byte offsets into the stored layout record. The tree-beside and
    // side-by-side layouts share offset 32 for the main sash but differ in the preview sash, 16
    // against 8, so moving the preview sash in one leaves the other's position alone. The stacked
    // layout uses 36 and 12. A changed offset would make stored sashes read back as zeros or as
    // another sash's position.
    struct Case {
        int attributes;
        PanelLayout layout;
        SplitOrientation main, preview;
        size_t mainField, previewField;
    };
    const Case cases[] = {
        {0, PanelLayout::TreeBeside, Vertical, Horizontal, 32, 16},
        {kStackedLayout, PanelLayout::Stacked, Horizontal, Horizontal, 36, 12},
        {kSideBySideLayout, PanelLayout::SideBySide, Vertical, Vertical, 32, 8},
        {kStackedLayout | kSideBySideLayout, PanelLayout::Stacked, Horizontal, Horizontal, 36, 12},
    };
    for (const Case& c : cases) {
        const PanelLayout layout = layoutOfAttributes(c.attributes);
        EXPECT_EQ(layout, c.layout) << c.attributes;
        EXPECT_EQ(mainSplitRule(layout).orientation, c.main) << c.attributes;
        EXPECT_EQ(previewSplitRule(layout).orientation, c.preview) << c.attributes;
        EXPECT_EQ(mainSplitRule(layout).sashField, c.mainField) << c.attributes;
        EXPECT_EQ(previewSplitRule(layout).sashField, c.previewField) << c.attributes;
    }
    // A field is four bytes, low byte first. Writing at offset 36 into a record of 4 bytes makes
    // it grow to 36 + 4 = 40 bytes, and -2 is stored as FE FF FF FF, which is why bytes 36 and 39
    // are looked at separately. The filler value 0xD7 shows that growing the record does not
    // rewrite what it already held.
    std::vector<uint8_t> record(4, 0xD7);
    writeLayoutField(record, 36, -2);
    ASSERT_EQ(record.size(), 40u);
    EXPECT_EQ(record[0], 0xD7) << "words the panel does not own stay";
    EXPECT_EQ(readLayoutField(record, 36), -2);
    EXPECT_EQ(record[36], 0xFE);
    EXPECT_EQ(record[39], 0xFF);
    // Two bytes cannot hold a four-byte field even at offset 0. Reading answers 0 then and does
    // not touch bytes past the end, so a record that is empty or was cut short behaves like one
    // with its sashes unset.
    EXPECT_EQ(readLayoutField({1, 2}, 0), 0) << "a short record reads 0";
}

TEST(LibraryBrowserRules, LibraryTextKeepsLatinLettersOnly)
{
    // Decoding turns two-byte UTF-8 into one Latin-1 byte: C3 A9 becomes E9. What has no place in
    // a single byte is dropped without a substitute character, so decoded text may be shorter than
    // its source and cannot be used to rebuild it.
    EXPECT_EQ(decodeLibraryText("\xC3\xA9"), "\xE9");
    // The literal is split before the b because a hex escape takes in every hex digit that
    // follows. Written in one piece, \xACb would be read as a single escape and not as the byte AC
    // followed by a letter.
    EXPECT_EQ(decodeLibraryText("a\xE2\x82\xAC" "b"), "ab") << "a three-byte letter vanishes";
    EXPECT_EQ(decodeLibraryText("x\xC3"), "x") << "a cut sequence vanishes";
    EXPECT_EQ(encodeLibraryText("\xE9"), "\xC3\xA9");
    // Encoding leaves bytes alone that already form UTF-8 of Latin letters, so running it twice
    // over a name does not garble it: E9 becomes C3 A9, and C3 A9 stays C3 A9. The round trip
    // below works for the same reason, as the accented letter fits into one byte in between.
    EXPECT_EQ(encodeLibraryText("\xC3\xA9"), "\xC3\xA9") << "UTF-8 of Latin letters stays";
    EXPECT_EQ(encodeLibraryText(decodeLibraryText("Caf\xC3\xA9 Oak")), "Caf\xC3\xA9 Oak");
}

// --- Thumbnails by their pixels ---------------------------------------------------

constexpr uint32_t kWhite = 0x00FFFFFF;

// A white bitmap with a drawing context on it, for tests that judge a picture by its pixels. The
// bitmap is shared with the device inside the context, so its pixels can be read straight from
// here once something was drawn. The view may be null, which does for folders and labels; the plan
// drawings below hand in a view.
struct Canvas {
    std::shared_ptr<host::Bitmap> bitmap;
    std::unique_ptr<windContext> context;

    Canvas(int width, int height, TovelView* view = nullptr) : bitmap(std::make_shared<host::Bitmap>(width, height))
    {
        // White is the value that drawnBox takes for untouched, so the bitmap has to be filled
        // before the context draws on it. Anything painted in exactly this white stays invisible
        // to the tests.
        std::fill(bitmap->pixels.begin(), bitmap->pixels.end(), kWhite);
        auto holder = std::make_shared<host::DCHolder>(std::make_unique<host::Device>(bitmap));
        context = std::make_unique<windContext>(view, holder);
        // With a devTrans as it is built by default, the cell rectangles that tests pass to
        // drawThumbnail come out at the same pixel positions in the bitmap. The expected boxes,
        // such as 20 to 80 for a folder, rest on that.
        context->setTransform(devTrans());
    }
    // The box of pixels that are no longer white (left, top, right, bottom
    // exclusive); all zero when none changed.
    IntRect drawnBox(int top = 0, int bottom = -1) const
    {
        // The box starts inside out, left and top at the far edge and right and bottom at 0, so
        // that the first differing pixel sets all four sides through min and max. A single drawn
        // pixel at (3, 4) gives left 3, top 4, right 4 and bottom 5. The top and bottom arguments
        // limit the rows looked at, and a negative bottom stands for the whole height.
        IntRect box{bitmap->width, bitmap->height, 0, 0};
        if (bottom < 0) {
            bottom = bitmap->height;
        }
        for (int y = top; y < bottom; ++y) {
            for (int x = 0; x < bitmap->width; ++x) {
                if (bitmap->pixels[size_t(y) * size_t(bitmap->width) + size_t(x)] != kWhite) {
                    box.left = std::min(box.left, x);
                    box.top = std::min(box.top, y);
                    box.right = std::max(box.right, x + 1);
                    box.bottom = std::max(box.bottom, y + 1);
                }
            }
        }
        // A drawn pixel makes right at least 1, so right equal to 0 can only mean that nothing was
        // found. The half-built box is then replaced by an empty one, and tests all over this
        // group use right == 0 as their sign for an untouched canvas.
        return box.right == 0 ? IntRect{} : box;
    }
};

class LibraryThumbnails : public testing::Test {
protected:
    // Tests of this fixture set kAttributesPreference and do not put the old value back
    // themselves, so the guard is a member and spans the whole test.
    testing_support::PreferencesGuard mPrefs;
};

// The picture is a square with the cell's shorter side, centred along the longer one. In 100 x 60
// the side is 60 and the left edge (100 - 60) / 2 = 20; in 30 x 90 the side is 30 and the top edge
// (90 - 30) / 2 = 30. Checking both shapes covers centring in either direction.
TEST_F(LibraryThumbnails, FolderFillsTheLargestCentredSquare)
{
    libFolder folder;
    Canvas canvas(100, 60);
    library_thumbnails::drawThumbnail(folder, *canvas.context, IntRect{0, 0, 100, 60}, false, 0);
    const IntRect box = canvas.drawnBox();
    EXPECT_EQ(box.left, 20);
    EXPECT_EQ(box.right, 80);
    EXPECT_EQ(box.top, 0);
    EXPECT_EQ(box.bottom, 60);

    Canvas tall(30, 90);
    library_thumbnails::drawThumbnail(folder, *tall.context, IntRect{0, 0, 30, 90}, false, 0);
    EXPECT_EQ(tall.drawnBox().top, 30);
    EXPECT_EQ(tall.drawnBox().bottom, 60);
}

// A label appears when three things hold: the caller asks for it, the kShowItemLabels bit is set,
// and the cell is at least 45 pixels high. The cells of 44 and 45 pixels sit on either side of
// that limit. At 44 the square fills the height and starts at (100 - 44) / 2 = 28.
TEST_F(LibraryThumbnails, LabelsNeedFortyFivePixelsAndTheSwitch)
{
    libFolder folder;
    folder.setName("Floors");
    getPrefMgr().setInt(kAttributesPreference, kShowItemLabels);
    {
        Canvas low(100, 44);
        library_thumbnails::drawThumbnail(folder, *low.context, IntRect{0, 0, 100, 44}, true, 0);
        EXPECT_EQ(low.drawnBox().left, 28) << "no label: the whole cell holds the picture";
        EXPECT_EQ(low.drawnBox().bottom, 44);
    }
    {
        Canvas high(100, 45);
        library_thumbnails::drawThumbnail(folder, *high.context, IntRect{0, 0, 100, 45}, true, 0);
        // Only the upper 20 rows are measured, because the name at the bottom would widen the box
        // and hide how large the picture is. Without a label a 45 pixel square would start at 27,
        // so a left edge beyond 28 shows that the square has shrunk.
        const IntRect picture = high.drawnBox(0, 20);
        EXPECT_GT(picture.left, 28) << "the label takes the bottom, the picture is smaller";
        // drawLabel takes labelTop as input and output: it goes in as the bottom of the cell and
        // comes back as the first row of the label. Left unchanged it means that no label was
        // drawn, which the switched-off case below relies on. The label goes onto a second canvas
        // so that no picture mixes with its pixels.
        int labelTop = 45;
        Canvas probe(100, 45);
        library_thumbnails::drawLabel(folder, *probe.context, 0, 0, 100, 45, labelTop);
        EXPECT_LT(labelTop, 45);
        EXPECT_GT(labelTop, 20);
        EXPECT_NE(probe.drawnBox(labelTop, 45).right, 0) << "the name is drawn under the label top";
        EXPECT_EQ(probe.drawnBox(0, labelTop).right, 0) << "nothing above it";
    }
    getPrefMgr().setInt(kAttributesPreference, 0);
    {
        Canvas off(100, 80);
        int labelTop = 80;
        library_thumbnails::drawLabel(folder, *off.context, 0, 0, 100, 80, labelTop);
        EXPECT_EQ(labelTop, 80) << "labels switched off";
        EXPECT_EQ(off.drawnBox().right, 0);
    }
}

// generateBitmap makes its own bitmap, fills it with kThumbnailBackground and draws the element on
// top. A width or a height of zero gives null and not an empty bitmap, so a caller must check the
// result before it reads pixels.
TEST_F(LibraryThumbnails, GeneratedBitmapsAreGreyBehindTheirElement)
{
    libElement item(true, 8);
    EXPECT_EQ(library_thumbnails::generateBitmap(item, 0, 32), nullptr);
    EXPECT_EQ(library_thumbnails::generateBitmap(item, 32, 0), nullptr);
    const auto plain = library_thumbnails::generateBitmap(item, 20, 10);
    ASSERT_NE(plain, nullptr);
    EXPECT_TRUE(std::all_of(plain->pixels.begin(), plain->pixels.end(),
                            [](uint32_t p) { return p == library_thumbnails::kThumbnailBackground; }))
        << "an item without an object draws nothing";
    libFolder folder;
    // In 40 x 20 the folder's square is 20 wide and starts at column 10, so the very first pixel
    // lies beside it and still has the background colour. The count that follows then proves that
    // the square itself was drawn.
    const auto drawn = library_thumbnails::generateBitmap(folder, 40, 20);
    ASSERT_NE(drawn, nullptr);
    EXPECT_EQ(drawn->pixels[0], library_thumbnails::kThumbnailBackground) << "left of the square";
    EXPECT_NE(std::count(drawn->pixels.begin(), drawn->pixels.end(), library_thumbnails::kThumbnailBackground),
              long(drawn->pixels.size()));
}

// A symbol element of kind 0 whose plot lines are the given segments (x0,
// y0, x1, y1 each) with the plot divisor given.
std::unique_ptr<libSymbolElement> symbolWithLines(const std::vector<std::array<double, 4>>& segments,
                                                  int16_t divisor)
{
    auto element = std::make_unique<libSymbolElement>(nullptr);
    element->setKind(0);
    auto lines = std::make_unique<PlotLineArray>();
    for (const auto& s : segments) {
        PlotSegment segment;
        segment.start = Location3(s[0], s[1], 0.0);
        segment.end = Location3(s[2], s[3], 0.0);
        lines->append(segment);
    }
    // The element takes over the line array here. The divisor travels separately, in the draw
    // info, and applies when the lines are drawn, so the same array can stand for a drawing of a
    // different size.
    element->setPlotLines(std::move(lines));
    libSymbolDrawInfo info;
    info.plotDivisor = divisor;
    element->applyDrawInfo(info);
    return element;
}

// The four sides run end to end from the origin and close there again, so the bounds of the
// drawing are exactly width by height. The fitting sums in the tests depend on this.
std::vector<std::array<double, 4>> rectangleLines(double width, double height)
{
    return {{0, 0, width, 0}, {width, 0, width, height}, {width, height, 0, height}, {0, height, 0, 0}};
}

// The cell loses 5 pixels on each side, so 110 x 60 leaves 100 x 50. A drawing of 200 x 100 fits
// at half size and covers columns 5 to 105 and rows 5 to 55, which makes the exclusive ends 106
// and 56. With divisor 16 the lines are 3200 x 1600 long and have to give the very same box, since
// they are divided before they are fitted.
TEST_F(LibraryThumbnails, SymbolPlanDrawingsFillTheirCellCentredWithinFivePixels)
{
    TovelView view;
    // A 200 x 100 drawing in a 110 x 60 cell is drawn at half size, 5 pixels
    // in from every side; the divisor shrinks the lines before they fit.
    for (const int16_t divisor : {int16_t(1), int16_t(16)}) {
        SCOPED_TRACE(divisor);
        const auto element = symbolWithLines(rectangleLines(200.0 * divisor, 100.0 * divisor), divisor);
        Canvas canvas(110, 60, &view);
        testing_support::ReportWatch watch(true);
        library_thumbnails::drawThumbnail(*element, *canvas.context, IntRect{0, 0, 110, 60}, false, 0);
        const IntRect box = canvas.drawnBox();
        EXPECT_EQ(box.left, 5);
        EXPECT_EQ(box.top, 5);
        EXPECT_EQ(box.right, 106) << "the last column drawn is 105";
        EXPECT_EQ(box.bottom, 56);
        EXPECT_EQ(watch.added().size(), 0u);
    }
    // Placed lower in a taller cell the drawing stays centred.
    {
        // The cell now starts at row 20 and ends at row 80, so it is as high as before but offset.
        // The expected rows are the earlier 5 and 56 moved down by 20, which would fail if the
        // fitting measured from the canvas and not from the cell.
        const auto element = symbolWithLines(rectangleLines(200.0, 100.0), 1);
        Canvas canvas(110, 100, &view);
        library_thumbnails::drawThumbnail(*element, *canvas.context, IntRect{0, 20, 110, 80}, false, 0);
        EXPECT_EQ(canvas.drawnBox().top, 25);
        EXPECT_EQ(canvas.drawnBox().bottom, 76);
    }
}

// Two ways a plan drawing is not shown in the ordinary manner, and then the fit with a label below
// it. A drawing without height still appears, but a report goes out with it; a draw mode of 0x101
// leaves the canvas untouched.
TEST_F(LibraryThumbnails, SymbolThumbnailsThatCannotBeFittedAreReported)
{
    TovelView view;
    {
        // A flat drawing is fitted as if 100 wide and 150 high: a third of
        // its size, its top 5 pixels down, starting 17 left of the centre.
        const auto flat = symbolWithLines({{0, 0, 200, 0}}, 1);
        Canvas canvas(110, 60, &view);
        testing_support::ReportWatch watch(true);
        // The free area is 100 x 50, and for an assumed size of 100 x 150 the scale is the smaller
        // of 100 / 100 and 50 / 150, a third. The line of 200 becomes about 67 pixels long and
        // starts about 17 left of the middle at 55, which gives columns 38 to 105. The report is
        // expected exactly once for one drawing.
        library_thumbnails::drawThumbnail(*flat, *canvas.context, IntRect{0, 0, 110, 60}, false, 0);
        EXPECT_EQ(watch.count("314004700"), 1);
        const IntRect box = canvas.drawnBox();
        EXPECT_EQ(box.top, 5);
        EXPECT_EQ(box.left, 38);
        EXPECT_EQ(box.right, 105);
    }
    const auto element = symbolWithLines(rectangleLines(200.0, 100.0), 1);
    {
        Canvas canvas(110, 60, &view);
        library_thumbnails::drawThumbnail(*element, *canvas.context, IntRect{0, 0, 110, 60}, false, 0x101);
        EXPECT_EQ(canvas.drawnBox().right, 0) << "the object's own preview is asked for, not the plan";
    }
    {
        // With labels on, the drawing fits into the cell above the label.
        getPrefMgr().setInt(kAttributesPreference, kShowItemLabels);
        element->setName("Sofa");
        Canvas canvas(110, 80, &view);
        library_thumbnails::drawThumbnail(*element, *canvas.context, IntRect{0, 0, 110, 80}, true, 0);
        int labelTop = 80;
        Canvas probe(110, 80);
        // The label is drawn a second time on a canvas of its own just to learn labelTop, because
        // drawThumbnail does not hand it back. Both calls use the same cell and the same name, so
        // the height found here is valid for the picture as well.
        library_thumbnails::drawLabel(*element, *probe.context, 0, 0, 110, 80, labelTop);
        ASSERT_LT(labelTop, 80);
        // Half size (200 x 100 into 100 wide), centred above the label.
        const IntRect box = canvas.drawnBox(0, labelTop);
        // The width limits the scale here: 200 into 100 is a half, so the drawing is 50 high and
        // reaches 25 rows above and below labelTop / 2. The lower end is 26 because the last row
        // drawn counts and the box's bottom is exclusive. This holds while at least 60 rows remain
        // above the label.
        EXPECT_EQ(box.top, labelTop / 2 - 25);
        EXPECT_EQ(box.bottom, labelTop / 2 + 26);
        EXPECT_EQ(box.left, 5);
        EXPECT_NE(canvas.drawnBox(labelTop, 80).right, 0) << "the name";
    }
}

TEST_F(LibraryThumbnails, ASymbolWithoutALineDrawingShowsItsLabelAloneWithoutAnError)
{
    // Items without a shape (sized boxes with no mesh) keep no line drawing.
    TovelView view;
    // Elements of these kinds are built without any object, so there is neither a shape nor a plan
    // drawing to show. That is treated as an ordinary state: no report is made, and the name is
    // the only thing that may appear. The second block turns the labels off and expects a cell
    // without a single changed pixel.
    for (const int32_t kind : {0, 5, 6}) {
        SCOPED_TRACE(kind);
        libSymbolElement bare(nullptr);
        bare.setKind(kind);
        bare.setName("Kitchen Sink");
        {
            getPrefMgr().setInt(kAttributesPreference, kShowItemLabels);
            Canvas canvas(110, 80, &view);
            testing_support::ReportWatch watch(true);
            library_thumbnails::drawThumbnail(bare, *canvas.context, IntRect{0, 0, 110, 80}, true, 0);
            EXPECT_TRUE(watch.added().empty()) << "drawing the cell reported an error";
            int labelTop = 80;
            Canvas probe(110, 80);
            library_thumbnails::drawLabel(bare, *probe.context, 0, 0, 110, 80, labelTop);
            ASSERT_LT(labelTop, 80);
            EXPECT_NE(canvas.drawnBox(labelTop, 80).right, 0) << "the name under the cell";
            EXPECT_EQ(canvas.drawnBox(0, labelTop).right, 0) << "nothing above it";
        }
        {
            getPrefMgr().setInt(kAttributesPreference, 0);
            Canvas canvas(110, 60, &view);
            testing_support::ReportWatch watch(true);
            library_thumbnails::drawThumbnail(bare, *canvas.context, IntRect{0, 0, 110, 60}, false, 0);
            EXPECT_TRUE(watch.added().empty()) << "drawing the cell reported an error";
            EXPECT_EQ(canvas.drawnBox().right, 0) << "labels off: the cell stays empty";
        }
    }
}

constexpr int32_t kWindowKind = 3;

// A symbol as a user library holds it, read back from its file as the
// browser reads it: a red panel 36 wide, 4 deep and 48 high (inches) whose
// mesh the element keeps, by default a window. The element was stored as
// given, without a line drawing of its own.
std::shared_ptr<libSymbolElement> storedRedPanelWindow(int32_t kind = kWindowKind, uint32_t flags = 0)
{
    // The element is stored to a database and loaded again so that the tests get what a library
    // file gives back and not the object built in memory. The result is null when the load yields
    // no symbol element; the callers assert on that before they use it.
    auto panel = std::make_shared<openSymbol>(nullptr);
    testing_support::shapeAsPanel(*panel, 36.0, 4.0, 48.0, MaterialObject::kUseDefault, nullptr);
    panel->setSymbolKind(kind);
    panel->setSymbolFlags(flags);
    testing_support::colourPanel(*panel, "Panel Red", rgbColor(255, 0, 0));
    libSymbolElement element(panel);
    element.setName("Red Panel Window");
    element.setKind(kind);
    element.setMetric(false);
    // The mesh and the symbol's data have to be taken over into the element before it is stored,
    // since the tests afterwards look for the mesh on the loaded element. The name, kind and unit
    // flag are set first.
    element.syncWithSymbol();
    const std::string path = testing::TempDir() + "red-panel-window.brolt";
    // A file left by an earlier run would already hold rows, so it is removed before the database
    // is opened. The database lives in an inner block and is closed at its end, which comes before
    // the file is removed for good; the loaded element is used after both are gone.
    std::filesystem::remove(path);
    std::shared_ptr<libSymbolElement> loaded;
    {
        LibraryDatabase database(path);
        const int64_t id = database.storeLibraryObject(element);
        loaded = std::dynamic_pointer_cast<libSymbolElement>(database.loadLibraryElement(id));
    }
    std::filesystem::remove(path);
    if (loaded != nullptr) {
        // The kind is set once more on the loaded element, so the caller gets the kind it asked
        // for whatever the load has put there.
        loaded->setKind(kind);
    }
    return loaded;
}

// The element has a mesh but no plot lines, and its thumbnail is made from the mesh as seen from
// the front. The two assertions at the start pin down that state; if plot lines were kept with the
// element, the test would be looking at another way of drawing.
TEST_F(LibraryThumbnails, AWindowSymbolKeptWithoutALineDrawingShowsItsPanelFromTheFront)
{
    UnitSystemGuard imperial(false);
    library_test::FrontFloor front;
    const std::shared_ptr<libSymbolElement> window = storedRedPanelWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(window->getPlotLines(), nullptr) << "the element was stored without a line drawing";
    ASSERT_NE(window->getMesh(), nullptr);
    constexpr int kCell = 120;
    Canvas canvas(kCell, kCell, &front.view);
    testing_support::ReportWatch watch(true);
    library_thumbnails::drawThumbnail(*window, *canvas.context, IntRect{0, 0, kCell, kCell}, false, 0);
    EXPECT_TRUE(watch.added().empty());
    // The panel's front, 36 by 48, fitted 5 pixels in from the cell's top
    // and bottom and centred across it.
    const IntRect box = canvas.drawnBox();
    // The free height is 120 - 10 = 110 and the width follows from the panel's shape: 110 * 36 /
    // 48 is about 83. For a centred box left and right add up to the width of the cell, so their
    // sum is compared with 120. The tolerances of 2 and 3 pixels leave room for rounding and for
    // the width of the lines.
    const int wide = box.right - box.left;
    const int high = box.bottom - box.top;
    EXPECT_NEAR(high, kCell - 10, 2) << wide << " x " << high;
    EXPECT_NEAR(double(wide) / std::max(high, 1), 36.0 / 48.0, 0.05) << wide << " x " << high;
    EXPECT_NEAR(box.left + box.right, kCell, 3);
    // Its outline: the four edges, not a filled box.
    int inked = 0;
    for (const uint32_t pixel : canvas.bitmap->pixels) {
        inked += pixel != kWhite ? 1 : 0;
    }
    // The bounds tell an outline from a filled area. For a box of 83 x 110 the four edges have
    // about 378 pixels less their corners, and the whole area over 9000, so between 378 and about
    // 3040 changed pixels fit an outline with a few inner lines but not a solid panel.
    EXPECT_GT(inked, 2 * (wide + high) - 8);
    EXPECT_LT(inked, wide * high / 3);
    // The element keeps no drawing of its own for it: it is drawn anew.
    EXPECT_EQ(window->getPlotLines(), nullptr);
}

// A plain red material added to the defaults; its number.
int16_t addRedMaterial(genPlanInfo& defaults)
{
    // The number returned is the one that later goes into setMaterialNumber and
    // setDefaultMaterialNumber. It belongs to these defaults, so the material has to be added to
    // the document whose floor the test draws on.
    auto material = std::make_shared<matDesc>();
    material->setName("Preview red");
    material->setColour(rgbColor(255, 0, 0));
    return defaults.addMatDesc(material);
}

using library_test::FrontFloor;

// The library element of a block of the floor: two base cabinets side by
// side and a polyline in front of them.
std::shared_ptr<libSymbolElement> blockElementOn(FrontFloor& front, bool outline, bool single, bool terrain = false)
{
    auto* block = new ArchitecturalBlock;
    // Widths and depths are given with 16 steps to the unit that positions use, so 24 * 16 is the
    // same 24 that lies between the insert points 100 and 124. The two cabinets therefore touch
    // without overlapping. The depth line starts at the same point as its cabinet and points along
    // +y.
    for (const double x : {100.0, 124.0}) {
        auto* member = new cabinet(Location2(x, 150), 24 * 16, 24 * 16, 36 * 16, 0, nullptr);
        member->setKind(cabinet::kBase);
        member->setDepthLine(pvector(Location2(x, 150), Vector2(0, 1, 24)));
        block->addMember(member);
    }
    auto* line = new polyLineS2;
    line->setFromPoints({{100, 180}, {150, 180}, {150, 190}}, false, false);
    block->addComponent(line);
    if (terrain) {
        // A break line of the ground, in a block nested in this one.
        auto* ground = new ArchitecturalBlock;
        auto* fold = new TerrainSpace::Break;
        fold->setFromPoints({{100, 200}, {150, 200}}, false, false);
        ground->addComponent(fold);
        block->addMember(ground);
    }
    // The order counts here. Members, components and both flags are complete before the block is
    // set up on the floor with initForPlan and brought up to date, and the library element is made
    // last, from the finished block. Kind 19 is the kind of a block. The cast gives null for
    // another sort of element, which the callers check.
    block->setShowsOwnOutline(outline);
    block->setActsAsSingleObject(single);
    front.floor->createRoomParams();
    block->initForPlan(front.floor, front.floor);
    block->update();
    return std::dynamic_pointer_cast<libSymbolElement>(libraryManager::makeLibraryElement(*block, 19));
}

// What a block shows depends on two flags: with its own outline both the box and the members
// appear, without it the members alone. A block that acts as a single object and hides its box
// draws nothing at all. The picture is made from a copy, so the stored block must hold its two
// members and its one component afterwards.
TEST_F(LibraryThumbnails, ABlockShowsACopyOfItselfWithItsMembersFittedIntoTheCell)
{
    FrontFloor front;
    struct Case {
        const char* what;
        bool outline;
        bool single;
        bool drawn;
    } const cases[] = {
        {"box and members", true, false, true},
        {"members alone", false, false, true},
        {"one object without its box", false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto element = blockElementOn(front, c.outline, c.single);
        ASSERT_NE(element, nullptr);
        auto* stored = dynamic_cast<ArchitecturalBlock*>(element->getObject().get());
        ASSERT_NE(stored, nullptr);
        Canvas canvas(120, 100, &front.view);
        testing_support::ReportWatch watch(true);
        // The cell starts at column 10 and is 100 x 100, so it does not cover the whole canvas. A
        // fit that took the canvas for the cell would reach beyond the left and right limits
        // checked below.
        library_thumbnails::drawThumbnail(*element, *canvas.context, IntRect{10, 0, 110, 100}, false, 0);
        EXPECT_EQ(watch.added().size(), 0u) << "a block needs no plot lines";
        const IntRect box = canvas.drawnBox();
        if (!c.drawn) {
            EXPECT_EQ(box.right, 0);
            continue;
        }
        ASSERT_NE(box.right, 0);
        // The cabinets' labels may reach a few pixels past the fitted bounds.
        EXPECT_GE(box.left, 10 - 5);
        EXPECT_LE(box.right, 110 + 5);
        EXPECT_GE(std::max(box.right - box.left, box.bottom - box.top), 80) << "fitted to the cell";
        EXPECT_EQ(stored->getMembers().size(), 2u) << "the stored block keeps its members";
        EXPECT_EQ(stored->getComponents().size(), 1u);
    }
    // The members alone show in the same place as with the box: the polyline
    // runs across the whole picture below the cabinets.
    const auto withBox = blockElementOn(front, true, false);
    const auto membersOnly = blockElementOn(front, false, false);
    Canvas a(120, 100, &front.view);
    Canvas b(120, 100, &front.view);
    library_thumbnails::drawThumbnail(*withBox, *a.context, IntRect{10, 0, 110, 100}, false, 0);
    library_thumbnails::drawThumbnail(*membersOnly, *b.context, IntRect{10, 0, 110, 100}, false, 0);
    // Both blocks are built alike except for the outline flag, so a difference in the pixels can
    // only come from the box. The whole bitmaps are compared because the box may share its outer
    // edges with the cabinets and leave the bounds as they are.
    EXPECT_NE(a.bitmap->pixels, b.bitmap->pixels) << "the box is drawn only when the block shows it";
}

// A kind-2 symbol of a document whose plan block is a line along the block's
// axis: from (0, 0) to (0, 10) in a box 10 wide and 10 long along +y.
std::shared_ptr<libSymbolElement> electricalElement(Document& document, double planRotation, bool withBlock)
{
    // The rotation sits on the symbol and the drawing on the element, and the thumbnail combines
    // the two. The block's axis has the same length as the line and the width is 10, which gives a
    // square box with the line running along its middle. With withBlock false the element has
    // nothing to draw.
    auto symbol = std::make_shared<baseSymbol>(&document);
    symbol->setPlanRotation(planRotation);
    auto element = std::make_shared<libSymbolElement>(symbol);
    element->setKind(2);
    if (withBlock) {
        auto block = std::make_unique<cadBlock>();
        block->setAxis(pvector(Location2(0.0, 0.0), Vector2(0.0, 1.0, 10.0)));
        block->setWidth(10.0);
        block->addContentObject(new Line(pvector(Location2(0.0, 0.0), Location2(0.0, 10.0))));
        element->setBlock(std::move(block));
    }
    return element;
}

// The symbol's rotation has 180 added, so the three cases come to 360, 90 and 0 degrees. The first
// two are expected upright and the last one lying across, which means that 360 and 0 are not
// interchangeable here; reducing the angle to less than a full turn would change the first case.
TEST_F(LibraryThumbnails, AnElectricalItemShowsItsPlanBlockTurnedBelowAFifthOfItsCell)
{
    FrontFloor front;
    // Turned half round (180 + 180) the block stays as it is: its line runs
    // down the cell; turned by 0 degrees in all it lies across.
    struct Case {
        const char* what;
        double rotation;
        bool upright;
    } const cases[] = {
        {"not turned", 180.0, true},
        {"turned a quarter", -90.0, true},
        {"lying across", -180.0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto element = electricalElement(front.document, c.rotation, true);
        Canvas canvas(100, 100, &front.view);
        testing_support::ReportWatch watch(true);
        library_thumbnails::drawThumbnail(*element, *canvas.context, IntRect{0, 0, 100, 100}, false, 0);
        EXPECT_EQ(watch.added().size(), 0u) << "no plot lines are asked for";
        const IntRect box = canvas.drawnBox();
        ASSERT_NE(box.right, 0);
        // A fifth of the width stays free on the left and on the right, and a
        // fifth of the height at the top (a pixel of the pen's ends aside).
        EXPECT_GE(box.left, 19);
        EXPECT_LE(box.right, 81);
        EXPECT_GE(box.top, 19);
        const int wide = box.right - box.left;
        const int high = box.bottom - box.top;
        // Fitted to the cell: the line spans most of the free part.
        if (c.upright) {
            // The line is a pixel or so wide and far longer, so a ratio above four tells upright
            // from lying without depending on the thickness of the pen. At least 50 pixels of
            // length shows that it was enlarged to the free area, as the line itself is just 10
            // long.
            EXPECT_GT(high, 4 * wide);
            EXPECT_GE(high, 50);
        } else {
            EXPECT_GT(wide, 4 * high);
            EXPECT_GE(wide, 50);
        }
    }
    {
        // Without its block, or in a view without a plan, nothing shows.
        const auto bare = electricalElement(front.document, 180.0, false);
        Canvas canvas(100, 100, &front.view);
        library_thumbnails::drawThumbnail(*bare, *canvas.context, IntRect{0, 0, 100, 100}, false, 0);
        EXPECT_EQ(canvas.drawnBox().right, 0);
        // A view that was never given a plan draws nothing, though the element here does have its
        // block. Together with the element without a block it shows that both are needed, and that
        // the lack of either one is passed over silently.
        TovelView planless;
        const auto element = electricalElement(front.document, 180.0, true);
        Canvas off(100, 100, &planless);
        library_thumbnails::drawThumbnail(*element, *off.context, IntRect{0, 0, 100, 100}, false, 0);
        EXPECT_EQ(off.drawnBox().right, 0);
    }
}

// --- Previews by their pixels ---------------------------------------------------------

constexpr int kPreviewWidth = 120;
constexpr int kPreviewHeight = 100;

// The front floor and a renderer on a canvas on the screen.
class LibraryPreviews : public testing::Test {
protected:
    // The renderer draws on a real canvas, so a frame has to be on the screen before it is made.
    // The assertion ends SetUp when that fails, and mRender then stays empty.
    void SetUp() override
    {
        ASSERT_TRUE(testing_support::openRenderCanvas("Preview", kPreviewWidth, kPreviewHeight, mFrame, mCanvas));
        mRender = std::make_unique<LibraryRender>(mCanvas);
    }
    void TearDown() override
    {
        // The renderer was built on the canvas and has to go before the frame that holds the
        // canvas is closed.
        mRender.reset();
        testing_support::closeRenderCanvas(mFrame);
    }
    // The picture of the element, or an empty image when nothing was drawn.
    wxImage preview(libElement& element, double orbit = 0.0, double tilt = 0.0, double zoom = 1.0,
                    int height = kPreviewHeight)
    {
        // drawWindowPreview answers false when there is nothing to render, and the picture last
        // held by the renderer is then left unread. Tests see this as an image for which IsOk is
        // false. The angles are in radians and a zoom of 1 is the plain view.
        if (!element.drawWindowPreview(*mRender, front.view, kPreviewWidth, height, orbit, tilt, zoom)) {
            return wxImage();
        }
        return mRender->getBitmap().ConvertToImage();
    }
    static int drawnPixels(const wxImage& image)
    {
        int drawn = 0;
        for (int y = 0; y < image.GetHeight(); ++y) {
            for (int x = 0; x < image.GetWidth(); ++x) {
                drawn += image.GetRed(x, y) != 255 || image.GetGreen(x, y) != 255 || image.GetBlue(x, y) != 255;
            }
        }
        return drawn;
    }
    static bool isRed(const wxImage& image, int x, int y)
    {
        const int r = image.GetRed(x, y);
        // The margin of 40 over green and blue allows for shading, which darkens the colour: (120,
        // 70, 60) counts as red, while a pale (250, 230, 230) does not. The lower limit of 60
        // keeps out pixels too dark to have a clear colour.
        return r > 60 && r > image.GetGreen(x, y) + 40 && r > image.GetBlue(x, y) + 40;
    }
    static int redPixels(const wxImage& image)
    {
        int red = 0;
        for (int y = 0; y < image.GetHeight(); ++y) {
            for (int x = 0; x < image.GetWidth(); ++x) {
                red += isRed(image, x, y) ? 1 : 0;
            }
        }
        return red;
    }
    int16_t addRed() { return addRedMaterial(*front.document.getGenInfo()); }
    static bool samePixels(const wxImage& a, const wxImage& b)
    {
        // The image data has three bytes a pixel, hence the factor of 3. An image that is not ok
        // is equal to nothing, not even to another one that failed, and the sizes are compared
        // first so that the data is not read past its end.
        return a.IsOk() && b.IsOk() && a.GetWidth() == b.GetWidth() && a.GetHeight() == b.GetHeight() &&
               std::equal(a.GetData(), a.GetData() + 3 * a.GetWidth() * a.GetHeight(), b.GetData());
    }

    // Members are destroyed from the bottom up, so the renderer goes first, then the floor with
    // its document, and the preferences guard last. What the floor's destruction still reads from
    // the preferences is therefore there.
    testing_support::PreferencesGuard mPrefs;
    FrontFloor front;
    wxFrame* mFrame = nullptr;
    wxGLCanvas* mCanvas = nullptr;
    std::unique_ptr<LibraryRender> mRender;
};

// Slots of the floor's wall list that hold a wall.
int listedWalls(plan& floor)
{
    int listed = 0;
    for (int32_t i = 0; i < floor.getWalls().size(); ++i) {
        // Slots of the list can be empty, so its size alone would not tell whether a wall was
        // taken out again. Counting the filled ones does.
        listed += floor.getWalls().getAt(i) != nullptr ? 1 : 0;
    }
    return listed;
}

TEST_F(LibraryPreviews, ACabinetKeptAsABlockShowsInItsRenderedThumbnailInTheDefaultCabinetsMaterials)
{
    // A base cabinet of the tool's size, its parts left to the defaults,
    // kept as a block as the core library keeps its cabinets: the library's
    // copy belongs to no plan.
    const int16_t red = addRed();
    auto* defaults = dynamic_cast<cabinet*>(front.floor->getDefaultCabinet(cabinet::kBase));
    ASSERT_NE(defaults, nullptr);
    // The red is put on the floor's default cabinet and not on the module, whose own parts are
    // left as they were built. A red picture can then only come from looking up the default
    // cabinet while drawing.
    for (int32_t part = 0; part < cabinet::cabNumberOfMaterials; ++part) {
        defaults->setMaterialNumber(part, red);
    }
    const cabinet sizes(cabinet::kBase, front.document.getGenInfo());
    cabinet module(Location2(0, 0), sizes.getWidth(), 24 * 16, sizes.getTopHeight(), sizes.getBottomHeight(),
                   front.floor);
    module.setKind(cabinet::kBase);
    module.update();
    const auto element = libraryManager::makeLibraryElement(module, 19);
    ASSERT_NE(element, nullptr);
    // The stored copy has no plan from which it could find defaults, and so the floor and the
    // document's defaults are passed to renderObjectPicture as arguments. If the copy kept a plan,
    // the test would not show that this lookup works.
    ASSERT_EQ(element->getObject()->getBasePlanPtr(), nullptr);
    ASSERT_TRUE(library_thumbnails::renderObjectPicture(*mRender, *element->getObject(), front.floor,
                                                        front.document.getGenInfo(), kPreviewWidth, kPreviewHeight,
                                                        library_thumbnails::PictureView{}));
    const wxImage picture = mRender->getBitmap().ConvertToImage();
    // The pane has 120 * 100 = 12000 pixels, so a tenth is 1200. The amount shows that the cabinet
    // is large in the picture, and the middle pixel that it is centred; a small or shifted cabinet
    // would fail one of the two.
    EXPECT_GT(redPixels(picture), kPreviewWidth * kPreviewHeight / 10) << "the cabinet in the default cabinet's material";
    EXPECT_TRUE(isRed(picture, kPreviewWidth / 2, kPreviewHeight / 2));
}

TEST_F(LibraryPreviews, APlacedPreviewIsDrawnFromATemporaryCopyAndLeavesThePlanAndTheElementAlone)
{
    // The cabinet stands at (30, 40) so that a preview which moved the element's own object to the
    // origin would be noticed. All its parts get the red material, which makes the side facing the
    // viewer recognisable whichever part it is.
    cabinet module(Location2(30, 40), 24 * 16, 24 * 16, 36 * 16, 0, front.floor);
    const int16_t red = addRed();
    for (int32_t part = 0; part < cabinet::cabNumberOfMaterials; ++part) {
        module.setMaterialNumber(part, red);
    }
    libSymbolElement cabinetItem(nullptr, &module, true, 6);
    const auto* kept = dynamic_cast<const cabinet*>(cabinetItem.getObject().get());
    ASSERT_NE(kept, nullptr);
    // The insert point and the number of cabinets on the floor are noted before the first preview.
    // Comparing them later shows that drawing leaves no trace either in the element or in the
    // plan.
    const Location2 keptAt = kept->getInsertPoint();
    const int cabinetsBefore = front.floor->getCabinets().size();

    const wxImage still = preview(cabinetItem);
    ASSERT_TRUE(still.IsOk());
    const int drawn = drawnPixels(still);
    EXPECT_GT(drawn, kPreviewWidth * kPreviewHeight / 10) << "the cabinet fills a good part of the pane";
    EXPECT_TRUE(isRed(still, kPreviewWidth / 2, kPreviewHeight / 2)) << "seen at the centre, in its material";
    EXPECT_TRUE(cabinetItem.isPreviewOrbitable());
    EXPECT_EQ(kept->getInsertPoint(), keptAt) << "the copy moves to the origin, not the element's cabinet";
    EXPECT_EQ(front.floor->getCabinets().size(), cabinetsBefore) << "the copy never enters the floor's list";

    // A full orbit is no orbit; a quarter one shows another side.
    EXPECT_TRUE(samePixels(preview(cabinetItem, 2.0 * Vector2::kPi), still));
    EXPECT_FALSE(samePixels(preview(cabinetItem, Vector2::kPi / 2.0), still));
    // The tilt counts in whole degrees: 0.999 adds nothing, -10.5 as -10.
    constexpr double kDegree = Vector2::kPi / 180.0;
    // The tilt is cut to whole degrees towards zero. So 0.999 degrees count as 0, and -10.5 gives
    // the same picture as -10, where rounding down would give -11. The last comparison makes sure
    // that the ten degrees do have a visible effect.
    EXPECT_TRUE(samePixels(preview(cabinetItem, 0.0, 0.999 * kDegree), still));
    const wxImage lowered = preview(cabinetItem, 0.0, -10.5 * kDegree);
    EXPECT_TRUE(samePixels(lowered, preview(cabinetItem, 0.0, -10.0 * kDegree)));
    EXPECT_FALSE(samePixels(lowered, still));
    // Zooming in brings the camera closer: the cabinet fills more of the pane.
    EXPECT_GT(drawnPixels(preview(cabinetItem, 0.0, 0.0, 2.0)), drawn);

    // A window 9 pixels high, and kinds that place nothing, draw nothing.
    EXPECT_FALSE(preview(cabinetItem, 0.0, 0.0, 1.0, 9).IsOk());
    EXPECT_TRUE(preview(cabinetItem, 0.0, 0.0, 1.0, 10).IsOk());
    // The same cabinet is wrapped in an element of kind 8. The object could be drawn, yet nothing
    // appears, so it is the kind that decides whether an object is placed for the preview.
    libSymbolElement material(nullptr, &module, true, 8);
    EXPECT_FALSE(preview(material).IsOk());
}

// A cabinet that leaves its materials to the default shows in the default
// base cabinet's: red there, though no plan default is red.
TEST_F(LibraryPreviews, ACabinetLeftToTheDefaultsShowsTheDefaultCabinetsMaterials)
{
    const int16_t red = addRed();
    auto* defaults = dynamic_cast<cabinet*>(front.floor->getDefaultCabinet(cabinet::kBase));
    ASSERT_NE(defaults, nullptr);
    cabinet module(Location2(30, 40), 24 * 16, 24 * 16, 36 * 16, 0, front.floor);
    for (int32_t part = 0; part < cabinet::cabNumberOfMaterials; ++part) {
        // The value 0x8000 as a material number leaves the part to the defaults. It does not fit
        // into a positive int16_t, hence the cast.
        module.setMaterialNumber(part, static_cast<int16_t>(0x8000));
    }
    libSymbolElement cabinetItem(nullptr, &module, true, 6);
    const wxImage plain = preview(cabinetItem);
    ASSERT_TRUE(plain.IsOk());
    // The first picture is taken while the default cabinet still has its own materials and must
    // not be red. Without it the red seen later could have come from somewhere else. The same
    // element is drawn again after the change, so the material is looked up when drawing and is
    // not kept from the first time.
    ASSERT_FALSE(isRed(plain, kPreviewWidth / 2, kPreviewHeight / 2)) << "no plan default is red";
    for (int32_t part = 0; part < cabinet::cabNumberOfMaterials; ++part) {
        defaults->setMaterialNumber(part, red);
    }
    const wxImage picture = preview(cabinetItem);
    ASSERT_TRUE(picture.IsOk());
    EXPECT_TRUE(isRed(picture, kPreviewWidth / 2, kPreviewHeight / 2)) << "the default cabinet's material";
}

TEST_F(LibraryPreviews, CabinetFrontsAndBuiltInsArePreviewedInACarcassOtherSymbolsAlone)
{
    // The carcass leaves its materials to the plan's defaults: all red here.
    const int16_t red = addRed();
    // The numbers 0 to 42 are set one by one, so whichever default the parts of the carcass use,
    // it is the red one. The test can then recognise the carcass by its colour without knowing
    // which part takes which default.
    for (int kind = 0; kind < 43; ++kind) {
        front.document.getGenInfo()->setDefaultMaterialNumber(kind, red);
    }
    // The symbol is local to the lambda and the element is used after it is gone, so the element
    // cannot depend on it. The symbol's own kind is 5 for fronts and 0 for the rest, while the
    // kind asked for goes on the element. The size of 15 x 0.75 x 30 is that of a thin front.
    auto symbolElement = [](int32_t kind, uint32_t flags) {
        baseSymbol symbol(nullptr);
        symbol.setName("Front");
        symbol.setSymbolKind(kind == 5 ? 5 : 0);
        symbol.setSymbolFlags(flags);
        symbol.setDimension(0, 15.0);
        symbol.setDimension(1, 0.75);
        symbol.setDimension(2, 30.0);
        const std::shared_ptr<libSymbolElement> element = libSymbolElement::createFromObject(symbol);
        element->setKind(kind);
        return element;
    };
    const int cabinetsBefore = front.floor->getCabinets().size();
    // What puts a symbol into a carcass is either kind 5, with or without flag 0x100, or one of
    // the flags 0x800 and 0x400 on kind 0. The plain fixture shares kind 0 but has no flag and
    // serves as the counterexample.
    struct Case {
        const char* name;
        int32_t kind;
        uint32_t flags;
        bool carcass;
    } const cases[] = {
        {"door", 5, 0, true},
        {"drawer", 5, 0x100, true},
        {"built-in appliance", 0, 0x800, true},
        {"countertop fixture", 0, 0x400, true},
        {"plain fixture", 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto element = symbolElement(c.kind, c.flags);
        const baseSymbol* kept = element->getSymbol();
        ASSERT_NE(kept, nullptr);
        const wxImage picture = preview(*element);
        if (!c.carcass) {
            // The symbol alone, which has no body of its own to show.
            EXPECT_FALSE(picture.IsOk() && isRed(picture, kPreviewWidth / 2, kPreviewHeight / 2));
            continue;
        }
        ASSERT_TRUE(picture.IsOk()) << "a carcass is drawn";
        EXPECT_GT(drawnPixels(picture), kPreviewWidth * kPreviewHeight / 10) << "it fills a good part of the pane";
        EXPECT_TRUE(isRed(picture, kPreviewWidth / 2, kPreviewHeight / 2)) << "in the plan's default materials";
        EXPECT_TRUE(element->isPreviewOrbitable());
        EXPECT_EQ(element->getSymbol(), kept) << "the carcass takes a copy";
        EXPECT_EQ(front.floor->getCabinets().size(), cabinetsBefore) << "the carcass never enters the floor's list";
    }
}

TEST_F(LibraryPreviews, ABlockIsPreviewedAsACopyAndKeepsItsMembers)
{
    const auto block = blockElementOn(front, true, false);
    auto* stored = dynamic_cast<ArchitecturalBlock*>(block->getObject().get());
    ASSERT_NE(stored, nullptr);
    // The block shows in 3D as its member cabinets.
    const int16_t red = addRed();
    // The members are painted on the block inside the element, and the preview works on a copy
    // made afterwards, so the colour has to arrive through the copy. The insert point and the
    // counts of members and components are compared after drawing, because handing the members
    // over to the copy would leave the stored block empty.
    for (cabinet* member : stored->getMembers()) {
        for (int32_t part = 0; part < cabinet::cabNumberOfMaterials; ++part) {
            member->setMaterialNumber(part, red);
        }
    }
    const Location2 storedAt = stored->getInsertPoint();
    const wxImage picture = preview(*block);
    ASSERT_TRUE(picture.IsOk());
    EXPECT_TRUE(isRed(picture, kPreviewWidth / 2, kPreviewHeight / 2));
    EXPECT_EQ(stored->getInsertPoint(), storedAt);
    EXPECT_EQ(stored->getMembers().size(), 2u);
    EXPECT_EQ(stored->getComponents().size(), 1u);
}

// The break lies in a block nested inside the other, so containsTerrain has to search below the
// first level. Its answer changes three things together: the preview is not rendered, the picture
// cannot be turned, and the cursor name is empty. The plain block is checked beside it as the
// ordinary case.
TEST_F(LibraryPreviews, ABlockHoldingTerrainIsDrawnFlatUnderTheArrow)
{
    const auto plain = blockElementOn(front, true, false);
    const auto ground = blockElementOn(front, true, false, true);
    const auto* stored = dynamic_cast<const ArchitecturalBlock*>(ground->getObject().get());
    ASSERT_NE(stored, nullptr);
    ASSERT_TRUE(stored->containsTerrain()) << "the break of the nested block is kept with the element";
    EXPECT_FALSE(dynamic_cast<const ArchitecturalBlock&>(*plain->getObject()).containsTerrain());

    EXPECT_TRUE(preview(*plain).IsOk());
    EXPECT_TRUE(plain->isPreviewOrbitable());
    EXPECT_EQ(plain->getCursor(), "CURRORBIT");
    EXPECT_FALSE(preview(*ground).IsOk()) << "not rendered: the pane draws it flat";
    EXPECT_FALSE(ground->isPreviewOrbitable());
    EXPECT_EQ(ground->getCursor(), "") << "the arrow";
}

// A window symbol read from a library shows its panel: the preview's copy
// of the symbol takes the mesh the element keeps, and leaves it the
// element's.
TEST_F(LibraryPreviews, AWindowSymbolReadFromALibraryShowsThePanelItsElementKeeps)
{
    const std::shared_ptr<libSymbolElement> window = storedRedPanelWindow();
    ASSERT_NE(window, nullptr);
    // The address of the mesh is kept, not its contents. The copy drawn in the preview uses this
    // mesh for a while, and an equal address afterwards shows that the element was neither emptied
    // nor given a new one. The link from the symbol back to the element must also still lead to
    // this very element.
    const sym3DDxf* kept = window->getMesh();
    ASSERT_NE(kept, nullptr);
    const wxImage picture = preview(*window);
    ASSERT_TRUE(picture.IsOk()) << "nothing previewed";
    EXPECT_GT(redPixels(picture), kPreviewWidth * kPreviewHeight / 8) << "the red panel fills a good part of the pane";
    EXPECT_TRUE(isRed(picture, kPreviewWidth / 2, kPreviewHeight / 2));
    EXPECT_EQ(window->getMesh(), kept) << "the element keeps its own mesh";
    EXPECT_EQ(window->getSymbol()->getLibraryElement(), window.get());
    EXPECT_EQ(front.floor->getCabinets().size(), 0) << "the preview's object never enters the floor";
}

// An opening can be drawn only in a wall, so the preview builds one for the time of the drawing.
// The test looks for what could remain: a wall in the floor's list, or a link from the element's
// opening to a wall. The two pictures themselves are not judged.
TEST_F(LibraryPreviews, AnOpeningIsPreviewedInATemporaryWallThatLeavesThePlan)
{
    auto* doorway = new door(&front.document);
    doorway->setWidth(36.0);
    doorway->setBottomHeight(0);
    doorway->setTopHeight(80 * 16);
    libSymbolElement doorItem(nullptr, doorway, true, 4);
    // The door is deleted as soon as the element exists, and the element's opening is used right
    // to the end of the test. The element therefore works with an object of its own.
    delete doorway;
    const auto* kept = dynamic_cast<const opening*>(doorItem.getObject().get());
    ASSERT_NE(kept, nullptr);
    ASSERT_EQ(listedWalls(*front.floor), 0);
    testing_support::ReportWatch watch(true);
    preview(doorItem);
    preview(doorItem, Vector2::kPi / 3.0);
    EXPECT_EQ(listedWalls(*front.floor), 0) << "the preview's wall is gone from the floor";
    EXPECT_EQ(kept->getWall(), nullptr) << "the element's opening stays out of every wall";
    EXPECT_EQ(watch.count("314007875"), 0);

    // An element of the doorway kind without an opening is reported.
    libSymbolElement empty(nullptr, nullptr, true, 4);
    // An element of kind 4 with no object gives no picture and makes the report 314007875 once.
    // The count before this was 0, so the report belongs to the missing opening and not to the two
    // previews above.
    EXPECT_FALSE(preview(empty).IsOk());
    EXPECT_EQ(watch.count("314007875"), 1);
}


// A symbol needs a height of 10 pixels before it draws a preview, and 9 is too little. Other
// elements need only a height above zero. This is the rule behind the previews of 9 and 10 pixels
// height tested with the cabinet.
TEST(LibrarySymbolSizes, ASymbolsPreviewNeedsTenPixelsOfHeight)
{
    libSymbolElement symbol(nullptr);
    libObjectElement material(nullptr, false);
    EXPECT_FALSE(symbol.drawsPreviewAt(9));
    EXPECT_TRUE(symbol.drawsPreviewAt(10));
    EXPECT_TRUE(material.drawsPreviewAt(9)) << "other pictures draw at any height";
    EXPECT_FALSE(material.drawsPreviewAt(0));
}

TEST(LibrarySymbolSizes, FoldersTakeTheLargestSizeAndSmallestScaleOfTheirSymbols)
{
    // Sizes are in whole steps and the height results from top less bottom, so (384, 576, 64) is
    // 384 wide and 512 high. getSize answers in units, which is why the expectations below are
    // multiplied by gFineIncrement.
    auto makeCabinet = [](int32_t width, int32_t top, int32_t bottom) {
        auto box = std::make_shared<cabinet>(cabinet::kBase, nullptr);
        box->setWidth(width);
        box->setTopHeight(top);
        box->setBottomHeight(bottom);
        return box;
    };
    const double step = gFineIncrement;
    struct Case {
        int32_t kind;
        double width;
        double height;
    };
    // A cabinet of 384 x (576 - 64) steps for each kind: kinds 6, 19 and the
    // others measure it, 8 to 13, 20 and those above 22 have no size.
    for (const Case& c : {Case{6, 384, 512}, Case{19, 384, 512}, Case{0, 384, 512}, Case{21, 384, 512},
                          Case{8, 0, 0}, Case{13, 0, 0}, Case{20, 0, 0}, Case{23, 0, 0}, Case{3, 0, 0}}) {
        SCOPED_TRACE(c.kind);
        libSymbolElement element(makeCabinet(384, 576, 64));
        // The object is the same cabinet each time and only the kind changes, so the kind alone
        // decides whether it is measured. Kind 3, a window, comes out at zero as well when its
        // object is a cabinet.
        element.setKind(c.kind);
        const auto [width, height] = element.getSize();
        EXPECT_DOUBLE_EQ(width, c.width * step);
        EXPECT_DOUBLE_EQ(height, c.height * step);
    }

    // A symbol folder keeps the largest width, the largest height and the smallest plot scale of
    // its children, each on its own. From 576 x 320 at 0.5 and 384 x 576 at 2.0 it makes 576 x 576
    // at 0.5, a size that neither child has. The plain folder among the children has no size and
    // changes nothing.
    libSymbolFolder folder;
    auto wide = std::make_unique<libSymbolElement>(makeCabinet(576, 320, 0));
    wide->setKind(6);
    libSymbolDrawInfo wideInfo;
    wideInfo.plotScale = 0.5f;
    wide->applyDrawInfo(wideInfo);
    auto tall = std::make_unique<libSymbolElement>(makeCabinet(384, 576, 0));
    tall->setKind(6);
    libSymbolDrawInfo tallInfo;
    tallInfo.plotScale = 2.0f;
    tall->applyDrawInfo(tallInfo);
    libFolder other;

    // The children belong to this test, as locals or in unique_ptrs, and they are taken out with
    // removeChild before they are destroyed. Adding also fills the child's own draw info, as the
    // check of the cabinet's height shows.
    folder.addChild(tall.get(), false);
    EXPECT_DOUBLE_EQ(folder.getDrawInfo().width, 384 * step) << "an added child counts at once";
    EXPECT_DOUBLE_EQ(tall->getDrawInfo().height, 576 * step);
    folder.addChild(wide.get(), false);
    folder.addChild(&other, false);
    EXPECT_DOUBLE_EQ(folder.getDrawInfo().width, 576 * step);
    EXPECT_DOUBLE_EQ(folder.getDrawInfo().height, 576 * step);
    EXPECT_FLOAT_EQ(folder.getDrawInfo().plotScale, 0.5f);

    // A folder below reports its own statistics upwards.
    libSymbolFolder top;
    top.addChild(&folder, false);
    EXPECT_DOUBLE_EQ(top.getDrawInfo().width, 576 * step);
    top.removeChild(&folder);

    // Maximum and minimum cannot be undone from their values alone, so taking a child out has to
    // work them out anew from those that remain. With the wide cabinet gone the width falls back
    // to 384 and the scale to 2.0. With none left the sizes are 0 and the scale is 1e9, so large
    // that an ordinary scale will be smaller.
    folder.removeChild(wide.get());
    EXPECT_DOUBLE_EQ(folder.getDrawInfo().width, 384 * step);
    EXPECT_FLOAT_EQ(folder.getDrawInfo().plotScale, 2.0f);
    folder.removeChild(tall.get());
    folder.removeChild(&other);
    EXPECT_EQ(folder.getDrawInfo().width, 0.0);
    EXPECT_FLOAT_EQ(folder.getDrawInfo().plotScale, 1e9f) << "an empty folder";
}

// --- The tree on a home of its own (under Xvfb) ------------------------------------

using library_test::fillLibraryFile;
using library_test::libraryMaterial;

class LibraryTree : public library_test::LibraryTreeHome {
protected:
    // The docked browser's render of the user library's item in the
    // folder, at the pane's size; an empty image when it shows none.
    // The docked browser in a frame of its own, laid out.
    DockedLibraryPanel& openDockedBrowser()
    {
        mFrame = new wxFrame(nullptr, wxID_ANY, "docked browser", wxDefaultPosition, wxSize(600, 500));
        auto* docked = new DockedLibraryPanel(mFrame);
        mFrame->Show();
        LibraryPanel& panel = *docked->getLibraryPanel();
        // The frame must be shown first, because the layout is finished while events are handled.
        // Waiting ends as soon as the panel says so, or after 3000 milliseconds.
        testing_support::pumpEventsUntil([&] { return panel.isLayoutDone(); }, 3000);
        return *docked;
    }
    wxImage dockedPreviewOf(const std::string& folder, const std::string& item)
    {
        // The render preference is set before the browser is made, so the pane starts with
        // rendered pictures. From there the path is that of a user: find the folder and the item
        // in the tree, select it, wait for the panel to load the element, then let the pane paint.
        // Failures are added and an empty image returned, because an assertion cannot leave a
        // function that answers a value.
        getPrefMgr().setFlag(kRenderPreviewPreference, true);
        LibraryPanel& panel = *openDockedBrowser().getLibraryPanel();
        LibraryTreeControl& tree = *panel.getTreeControl();
        LibraryPreviewPanel& preview = *panel.getPreviewPanel();
        const wxTreeItemId node = childNamed(tree, childNamed(tree, tree.findCategory(UserCategory), folder), item);
        if (!node.IsOk()) {
            ADD_FAILURE() << item << " is not in the tree";
            return wxImage();
        }
        tree.SelectItem(node);
        if (!testing_support::pumpEventsUntil(
                [&] { return panel.getCurrentElement() != nullptr && panel.getCurrentElement()->getName() == item; },
                2000)) {
            ADD_FAILURE() << item << " is not selected";
            return wxImage();
        }
        // Refresh marks the pane and Update paints it at once. The wait after it covers a render
        // that comes later, and it asks for both the render mode and a cached image, as either
        // alone could be true before the picture is there.
        preview.Refresh();
        preview.Update();
        if (!testing_support::pumpEventsUntil([&] { return preview.isShowingRender() && preview.hasCachedImage(); },
                                              3000) ||
            preview.getLibraryRender() == nullptr) {
            ADD_FAILURE() << "the pane shows no render";
            return wxImage();
        }
        EXPECT_TRUE(panel.getCurrentElement()->isPreviewOrbitable());
        const wxImage shown = preview.getLibraryRender()->getBitmap().ConvertToImage();
        EXPECT_EQ(shown.GetWidth(), preview.GetClientSize().x);
        return shown;
    }
};

TEST_F(LibraryTree, ANewHomeShowsTheFiveCategoriesInOrder)
{
    LibraryPanel& panel = makePanel();
    LibraryTreeControl& tree = *panel.getTreeControl();
    EXPECT_EQ(tree.getLabel(tree.getRootNode()), "Root");
    // The categories keep a fixed order of their own and are not sorted by name as folders and
    // items are. They are there even when no library holds anything, and each one starts without
    // children.
    EXPECT_EQ(childLabels(tree, tree.getRootNode()),
              (std::vector<std::string>{"Tovel Wendmark Libraries", "Manufacturer Libraries", "User Libraries",
                                        "Import", "Export"}));
    for (const wxTreeItemId& category : tree.getCategoryItems()) {
        EXPECT_TRUE(tree.isCategory(category));
        EXPECT_FALSE(tree.isItemLocked(category)) << "categories never count as locked";
        EXPECT_EQ(tree.GetChildrenCount(category), 0u);
    }
    EXPECT_EQ(tree.GetItemImage(tree.getCategoryItems()[0]), LibraryTreeControl::kLockedCategoryImage);
    EXPECT_EQ(tree.GetItemImage(tree.getCategoryItems()[2]), LibraryTreeControl::kCategoryImage);
    // Adding a database that is already in the tree gives back an invalid item. A caller has to
    // check the result with IsOk before using it as a node.
    EXPECT_FALSE(tree.addDatabase(LibraryDatabaseManager::getUserLibraryPath()).IsOk())
        << "a database is added once";
    // Tree beside: tree left, thumbnails above preview, sashes at 0.
    EXPECT_EQ(panel.getMainSplitter()->GetSplitMode(), wxSPLIT_VERTICAL);
    EXPECT_EQ(panel.getPreviewSplitter()->GetSplitMode(), wxSPLIT_HORIZONTAL);
    // A stored position of 0 does not mean a sash at the edge: the splitter then stands in the
    // middle. The 8 pixels of play allow for the width of the sash itself.
    EXPECT_NEAR(panel.getMainSplitter()->GetSashPosition(), panel.getMainSplitter()->GetClientSize().x / 2, 8);
}

TEST_F(LibraryTree, ManufacturerLibrariesShareTheirNodeSortedFoldersFirst)
{
    const fs::path folder = getManufacturerLibrariesFolder();
    // Items of two files appear side by side under the manufacturer node, with folders before
    // items and case ignored in both groups. "brick" is stored at the top and "Brick" inside
    // "walls", so each appears at its own place. The accented name is stored as UTF-8 and shown as
    // one Latin-1 byte, which is why the expected label ends in E9.
    fillLibraryFile(folder / "A.brolt", ManufacturerCategory,
                    {{"zinc", {}}, {"Brick", {"walls"}}, {"Beam", {"attic"}}, {"brick", {}}});
    fillLibraryFile(folder / "B.brolt", ManufacturerCategory, {{"Apple", {}}, {"oak", {"Floors"}}, {"Caf\xC3\xA9", {}}});
    LibraryPanel& panel = makePanel();
    LibraryTreeControl& tree = *panel.getTreeControl();
    const wxTreeItemId manufacturers = tree.findCategory(ManufacturerCategory);
    ASSERT_TRUE(manufacturers.IsOk());
    // Without regard to case: "attic" before "Floors", "brick" before "Caf\xE9".
    EXPECT_EQ(childLabels(tree, manufacturers),
              (std::vector<std::string>{"attic", "Floors", "walls", "Apple", "brick", "Caf\xE9", "zinc"}));
    const wxTreeItemId floors = childNamed(tree, manufacturers, "Floors");
    EXPECT_EQ(tree.GetItemImage(floors), LibraryTreeControl::kFolderImage);
    EXPECT_TRUE(tree.isLibraryRoot(floors));
    const wxTreeItemId oak = childNamed(tree, floors, "oak");
    ASSERT_TRUE(oak.IsOk());
    EXPECT_EQ(tree.GetItemImage(oak), LibraryTreeControl::kItemImage);
    EXPECT_FALSE(tree.isItemLocked(oak));
}

TEST_F(LibraryTree, ReadOnlyLibrariesShowLockedPictures)
{
    const fs::path path = fs::path(getManufacturerLibrariesFolder()) / "Locked.brolt";
    fillLibraryFile(path, ManufacturerCategory, {{"Slate", {"Roofs"}}});
    // The write permission is taken away before the panel opens the library, since the tree shows
    // the locked pictures for a library it cannot write. It is given back at the end of the test
    // so that the file can be handled normally again.
    fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    LibraryPanel& panel = makePanel();
    LibraryTreeControl& tree = *panel.getTreeControl();
    const wxTreeItemId roofs = childNamed(tree, tree.findCategory(ManufacturerCategory), "Roofs");
    ASSERT_TRUE(roofs.IsOk());
    EXPECT_EQ(tree.GetItemImage(roofs), LibraryTreeControl::kLockedFolderImage);
    const wxTreeItemId slate = childNamed(tree, roofs, "Slate");
    EXPECT_EQ(tree.GetItemImage(slate), LibraryTreeControl::kLockedItemImage);
    EXPECT_TRUE(tree.isItemLocked(slate));
    EXPECT_TRUE(tree.isItemLocked(roofs));
    fs::permissions(path, fs::perms::owner_write, fs::perm_options::add);
}

TEST_F(LibraryTree, SelectionsReachThePanelAndTheThumbnails)
{
    fillLibraryFile(LibraryDatabaseManager::getUserLibraryPath(), UserCategory,
                {{"Oak Floor", {"Floors"}}, {"Ash Floor", {"Floors"}}, {"Tile", {"Floors", "Empty first"}}});
    // A folder whose first child is an empty folder has no representative.
    {
        // This writes a folder "Outer" with no items of its own and two sub-folders: "A empty",
        // and "B full" with one id borrowed from the first folder. The levels are read out of the
        // view, changed and put back, and the view is then stored under the same id 1. The block
        // closes the database before the panel is made.
        LibraryDatabase database(LibraryDatabaseManager::getUserLibraryPath());
        auto view = database.loadLibraryView(1);
        LibraryViewLevel top = getViewLevels(*view);
        LibraryViewLevel outer{"Outer", {}, {LibraryViewLevel{"A empty", {}, {}}, LibraryViewLevel{"B full", {top.folders[0].items[0]}, {}}}};
        top.folders.push_back(outer);
        setViewLevels(*view, top);
        database.storeLibraryView(1, std::move(view));
    }
    LibraryPanel& panel = makePanel();
    LibraryTreeControl& tree = *panel.getTreeControl();
    int selections = 0;
    std::vector<int64_t> ids;
    // Selections are counted on the panel, where the tree's choices arrive as one kind of event.
    // Skip passes the event on to the handlers that would have had it without the test, so
    // counting does not change what the browser does.
    panel.Bind(wxEVT_LIBRARY_PANEL, [&](LibraryPanelEvent& event) {
        if (event.getKind() == LibraryPanelEvent::SelectionChanged) {
            ++selections;
            ids.push_back(event.id);
        }
        event.Skip();
    });
    const wxTreeItemId user = tree.findCategory(UserCategory);
    const wxTreeItemId floors = childNamed(tree, user, "Floors");
    ASSERT_TRUE(floors.IsOk());
    tree.SelectItem(floors);
    // A condition that is false throughout makes this run the event loop for the full 100
    // milliseconds. That form is used where the test wants to see that nothing more happens, or
    // has no single state to wait for.
    testing_support::pumpEventsUntil([] { return false; }, 100);
    // This is a reference to the control's own list, read before the next selection replaces the
    // contents. A folder with contents gives one thumbnail: the picture comes from its first item,
    // and the name is the folder's.
    const std::vector<LibraryItemData>& shown = panel.getSelectionControl()->getItems();
    ASSERT_EQ(shown.size(), 3u) << "the folder's children: a sub-folder and two items";
    EXPECT_EQ(shown[0].name, "Empty first") << "a folder is shown by its first item, under its own name";
    EXPECT_EQ(shown[1].name, "Ash Floor");
    EXPECT_EQ(selections, 0) << "a folder selects no element";

    const wxTreeItemId oak = childNamed(tree, floors, "Oak Floor");
    tree.SelectItem(oak);
    testing_support::pumpEventsUntil([] { return false; }, 100);
    EXPECT_EQ(selections, 1) << "an item sends one selection";
    ASSERT_EQ(panel.getSelectionControl()->getItems().size(), 1u);
    ASSERT_NE(panel.getCurrentElement(), nullptr);
    EXPECT_EQ(panel.getCurrentElement()->getName(), "Oak Floor");
    std::shared_ptr<libObjectElement> active;
    libraryManager::getInstance().getCurrentElement(active);
    ASSERT_NE(active, nullptr) << "the browser's selection is the element placing commands use";
    EXPECT_EQ(active->getName(), "Oak Floor");

    // A click on the selected item reports it again.
    tree.EnsureVisible(oak);
    // A wxTreeCtrl gives the rectangle of an item only when it is visible, so the item is scrolled
    // into view first. The click goes 2 pixels in from the left and halfway down, inside the text.
    // Selecting the item again would send nothing by itself, so the second report has to come from
    // the click handler.
    wxRect box;
    ASSERT_TRUE(tree.GetBoundingRect(oak, box, true));
    wxMouseEvent click(wxEVT_LEFT_DOWN);
    click.SetPosition(box.GetPosition() + wxPoint(2, box.height / 2));
    click.SetEventObject(&tree);
    tree.GetEventHandler()->ProcessEvent(click);
    EXPECT_EQ(selections, 2);

    tree.SelectItem(user);
    testing_support::pumpEventsUntil([] { return false; }, 100);
    EXPECT_TRUE(panel.getSelectionControl()->getItems().empty()) << "a category clears the thumbnails";
    EXPECT_EQ(panel.getCurrentElement(), nullptr);

    const wxTreeItemId outerNode = childNamed(tree, user, "Outer");
    tree.SelectItem(outerNode);
    testing_support::pumpEventsUntil([] { return false; }, 100);
    ASSERT_EQ(panel.getSelectionControl()->getItems().size(), 1u) << "the empty folder has no thumbnail";
    EXPECT_EQ(panel.getSelectionControl()->getItems()[0].name, "B full");

    // A search result selects its item later, once.
    selections = 0;
    LibraryPanelEvent select(LibraryPanelEvent::SelectItem);
    // The category is selected first, so that the search result leads to a real change. The event
    // names the item by its id and the path of its database, since ids of different libraries may
    // be equal. The tree selects it only after the event handler has returned, which the count of
    // 0 right after the call confirms.
    tree.SelectItem(user);
    testing_support::pumpEventsUntil([] { return false; }, 50);
    select.id = ids.front();
    select.databasePath = LibraryDatabaseManager::getUserLibraryPath();
    panel.GetEventHandler()->ProcessEvent(select);
    EXPECT_EQ(selections, 0) << "not at once";
    testing_support::pumpEventsUntil([&] { return selections > 0; }, 2000);
    EXPECT_EQ(selections, 1);
    EXPECT_EQ(tree.getLabel(tree.GetSelection()), "Oak Floor");
}

TEST_F(LibraryTree, NodesGoingAwayDeleteNoLibraryObject)
{
    const std::string user = LibraryDatabaseManager::getUserLibraryPath();
    fillLibraryFile(user, UserCategory, {{"Oak Floor", {"Floors"}}, {"Tile", {}}});
    // The rows are counted through a database object opened anew for each call, so the number is
    // what the file holds and not something the tree remembers.
    const auto countRows = [&] {
        LibraryDatabase database(user);
        return database.getElementCount();
    };
    LibraryPanel& panel = makePanel();
    // A reload removes the tree's nodes and builds them again, and removing a node must not be
    // taken for the user deleting an item. The view built from the nodes afterwards has to hold
    // the same two ids and the folder, because this is the form in which the tree would be stored.
    panel.getTreeControl()->reloadDatabase(user);
    EXPECT_EQ(childLabels(*panel.getTreeControl(), panel.getTreeControl()->findCategory(UserCategory)),
              (std::vector<std::string>{"Floors", "Tile"}))
        << "a reload shows the database again";
    EXPECT_EQ(countRows(), 2);
    const std::unique_ptr<LibraryView> rebuilt = panel.getTreeControl()->buildLibraryView(user);
    EXPECT_EQ(rebuilt->getItemIds().size(), 2u);
    EXPECT_EQ(getViewLevels(*rebuilt).folders.at(0).name, "Floors");
    // wxWidgets deletes a frame later, from its event loop, so the events are pumped before the
    // rows are counted again. The pointer is cleared at once, as the frame must not be destroyed a
    // second time.
    mFrame->Destroy();
    mFrame = nullptr;
    testing_support::pumpEventsUntil([] { return false; }, 100);
    EXPECT_EQ(countRows(), 2) << "destroying the tree deletes nothing";
}

TEST_F(LibraryTree, PanelStoresTheSashesOfItsLayoutOnlyAfterItsFirstIdle)
{
    std::vector<uint8_t>& record = getPrefMgr().getRecord(kLayoutPreference);
    record.assign(kLayoutBytes, 0);
    mFrame = new wxFrame(nullptr, wxID_ANY, "library panel", wxDefaultPosition, wxSize(600, 400));
    mPanel = new LibraryPanel(mFrame, LibraryPanel::kBrowserMode, LibrarySearchCriteria());
    // Until the panel has had its first idle event its sashes stand at provisional places. Storing
    // them then would overwrite what the user had, so neither saveLayout nor a sash event may
    // count yet. The record is cleared again before the second event, so that the check concerns
    // the event alone.
    mPanel->saveLayout();
    wxSplitterEvent early(wxEVT_SPLITTER_SASH_POS_CHANGED, mPanel->getMainSplitter());
    mPanel->getMainSplitter()->SetSashPosition(77);
    mPanel->GetEventHandler()->ProcessEvent(early);
    EXPECT_FALSE(mPanel->isLayoutDone());
    record.assign(kLayoutBytes, 0);
    mPanel->GetEventHandler()->ProcessEvent(early);
    EXPECT_EQ(readLayoutField(record, kMainSashVertical), 0) << "a sash move before the first idle is not stored";
    mFrame->Show();
    ASSERT_TRUE(testing_support::pumpEventsUntil([this] { return mPanel->isLayoutDone(); }, 3000));

    struct Case {
        int attributes;
        size_t mainField, previewField;
    };
    for (const Case& c : {Case{kStackedLayout, kMainSashHorizontal, kPreviewSashStacked},
                          Case{0, kMainSashVertical, kPreviewSashTreeBeside},
                          Case{kSideBySideLayout, kMainSashVertical, kPreviewSashSideBySide}}) {
        // The record is cleared before every layout and both sashes are set to known values, 120
        // and 60. Exactly two of the five fields may then differ from zero. Counting the others
        // finds a value that was written into the field of another layout.
        record.assign(kLayoutBytes, 0);
        getPrefMgr().setInt(kAttributesPreference, c.attributes);
        mPanel->applyLayout();
        mPanel->getMainSplitter()->SetSashPosition(120);
        mPanel->getPreviewSplitter()->SetSashPosition(60);
        mPanel->saveLayout();
        EXPECT_EQ(readLayoutField(record, c.mainField), 120) << c.attributes;
        EXPECT_EQ(readLayoutField(record, c.previewField), 60) << c.attributes;
        int others = 0;
        for (size_t field : {kPreviewSashSideBySide, kPreviewSashStacked, kPreviewSashTreeBeside, kMainSashVertical,
                             kMainSashHorizontal}) {
            if (field != c.mainField && field != c.previewField) {
                others += readLayoutField(record, field) != 0;
            }
        }
        EXPECT_EQ(others, 0) << c.attributes;
    }
    // With both panes hidden the main splitter is not split and shows the tree alone. It has no
    // sash position worth keeping then, and saveLayout leaves the record as it is, so the
    // positions of an earlier layout would survive.
    getPrefMgr().setInt(kAttributesPreference, kSelectionPaneHidden | kPreviewPaneHidden);
    mPanel->applyLayout();
    EXPECT_FALSE(mPanel->getMainSplitter()->IsSplit()) << "both panes hidden leave the tree";
    EXPECT_TRUE(mPanel->getTreeControl()->IsShown());
    record.assign(kLayoutBytes, 0);
    mPanel->saveLayout();
    EXPECT_EQ(std::count(record.begin(), record.end(), 0), long(kLayoutBytes)) << "nothing split, nothing stored";
}

TEST_F(LibraryTree, PreviewZoomStaysWithinItsLimits)
{
    LibraryPanel& panel = makePanel();
    LibraryPreviewPanel& preview = *panel.getPreviewPanel();
    // Twenty steps up are more than enough to reach the upper limit of 6, and one further step
    // shows that the value stays there. After the reset to 1 five steps down end at 0.25, the
    // lower limit. The wheel value of 120 is that of one notch.
    for (int i = 0; i < 20; ++i) {
        preview.wheelStep(120);
    }
    EXPECT_DOUBLE_EQ(preview.getZoom(), 6.0);
    preview.wheelStep(120);
    EXPECT_DOUBLE_EQ(preview.getZoom(), 6.0);
    panel.resetPreview();
    EXPECT_DOUBLE_EQ(preview.getZoom(), 1.0);
    for (int i = 0; i < 5; ++i) {
        preview.wheelStep(-120);
    }
    EXPECT_DOUBLE_EQ(preview.getZoom(), 0.25);
}

TEST_F(LibraryTree, CellsTooSmallForAPictureHoldNoThumbnail)
{
    const std::string user = LibraryDatabaseManager::getUserLibraryPath();
    std::vector<std::pair<std::string, std::vector<std::string>>> entries;
    for (int i = 0; i < 100; ++i) {
        entries.push_back({"Tile " + std::to_string(i), {}});
    }
    fillLibraryFile(user, UserCategory, entries);
    std::vector<LibraryItemData> items;
    for (const auto& [id, name] : LibraryDatabase(user).getElementNames()) {
        items.push_back(LibraryItemData{id, user, name});
    }
    ASSERT_EQ(items.size(), 100u);
    mFrame = new wxFrame(nullptr, wxID_ANY, "thumbnails", wxDefaultPosition, wxSize(400, 400));
    // A frame stretches its only child over its whole client area. With a panel in between it is
    // the panel that gets stretched, and the thumbnail pane keeps the small client sizes that the
    // cases give it.
    auto* holder = new wxPanel(mFrame);
    auto* pane = new LibrarySelectionControl(holder, nullptr);
    mFrame->Show();
    struct Case {
        size_t items;
        wxSize client;
        int shown;
        wxSize picture;
    };
    // 100 in 40 x 40: cells of 4 x 4, less than the 5 pixels of margin and
    // spacing; 6 x 6 leaves one pixel.
    for (const Case& c : {Case{100, {40, 40}, 0, {}}, Case{100, {300, 300}, 100, {25, 25}},
                          Case{1, {5, 5}, 0, {}}, Case{1, {6, 6}, 1, {1, 1}}}) {
        SCOPED_TRACE(testing::Message() << c.items << " in " << c.client.x << " x " << c.client.y);
        pane->SetClientSize(c.client);
        testing_support::pumpEventsUntil([&] { return pane->GetClientSize() == c.client; }, 1000);
        ASSERT_EQ(pane->GetClientSize(), c.client);
        pane->setItems(std::vector<LibraryItemData>(items.begin(), items.begin() + long(c.items)));
        EXPECT_EQ(pane->getCount(), c.shown);
        if (c.shown > 0) {
            EXPECT_EQ(pane->getPictureSize(), c.picture);
        }
    }
}

} // namespace

namespace {

// --- The chooser and the manager's browser operations -----------------------------

// Runs the chooser as the program does (doModal) and, once it is up, the
// test's steps in it; a chooser the steps leave open is cancelled. Answers
// what doModal answered.
int runChooserWith(FloatingLibraryWindow& chooser, const std::function<void(FloatingLibraryWindow&)>& steps)
{
    // The flag tells whether the steps ran at all. Expectations inside the steps would otherwise
    // pass unnoticed if the chooser had not come up.
    bool ran = false;
    testing_support::WhenShown<FloatingLibraryWindow> shown([&](FloatingLibraryWindow& window) {
        ran = true;
        steps(window);
        // Ending the chooser is put off until the events that the steps have started are handled.
        // By then a click on OK or Cancel may already have ended it, so it is closed only if it is
        // still modal, and the answer of that click is kept. Without this a chooser left open
        // would hold the test in doModal.
        window.CallAfter([&window] {
            if (window.IsModal()) {
                window.EndModal(0);
            }
        });
    });
    const int result = chooser.doModal();
    EXPECT_TRUE(ran) << "the chooser came up";
    return result;
}

TEST_F(LibraryTree, ChoosersShowTheKindsOfTheirMaskAndKeepTheBrowsersPanes)
{
    {
        // The rows go in through the manager's own database object, the one the panel will read.
        // Both elements are stored within one transaction and filed in the view under the same
        // folder; the view itself is stored after the commit.
        LibraryDatabase& database =
            *LibraryDatabaseManager::getInstance().getDatabase(LibraryDatabaseManager::getUserLibraryPath());
        auto view = database.loadLibraryView(1);
        LibraryDatabaseTransaction transaction(database);
        view->addItem(database.storeLibraryObject(*libraryMaterial("Oak Floor")), {"Floors"});
        auto notMaterial = libraryMaterial("Lamp");
        notMaterial->setKind(2);
        view->addItem(database.storeLibraryObject(*notMaterial), {"Floors"});
        transaction.commit();
        database.storeLibraryView(1, std::move(view));
    }
    getPrefMgr().setInt(kAttributesPreference, kSelectionPaneHidden | kStackedLayout | kShowItemLabels);
    mFrame = new wxFrame(nullptr, wxID_ANY, "owner");
    const auto floorsOf = [&](LibraryPanel& panel) {
        LibraryTreeControl& tree = *panel.getTreeControl();
        return childLabels(tree, childNamed(tree, tree.findCategory(UserCategory), "Floors"));
    };
    coreWindowDeprecated owner(mFrame);
    {
        // The type of the third argument matters: a uint32_t is a mask of kinds, an int32_t is a
        // mode, as in the blocks further down. The casts keep a plain number from being taken for
        // the other one. The chooser lives in a block of its own because the browser's panes are
        // checked once it has been destroyed.
        FloatingLibraryWindow all(nullptr, &owner, uint32_t(0x1FFFFFF), LibraryItemData());
        runChooserWith(all, [&](FloatingLibraryWindow& shown) {
            EXPECT_EQ(floorsOf(*shown.getLibraryPanel()), (std::vector<std::string>{"Lamp", "Oak Floor"}))
                << "all kinds: no filter";
            EXPECT_EQ(getPrefMgr().getInt(kAttributesPreference), kShowItemLabels)
                << "the chooser opens with every pane, the tree beside them";
            EXPECT_EQ(shown.getDefaultMaterialBox(), nullptr);
        });
    }
    EXPECT_EQ(getPrefMgr().getInt(kAttributesPreference), kSelectionPaneHidden | kStackedLayout | kShowItemLabels)
        << "the browser's panes come back when the chooser goes";
    {
        FloatingLibraryWindow materials(nullptr, &owner, int32_t(1), LibraryItemData());
        runChooserWith(materials, [&](FloatingLibraryWindow& shown) {
            EXPECT_TRUE(shown.isForMaterialSelection());
            EXPECT_EQ(floorsOf(*shown.getLibraryPanel()), (std::vector<std::string>{"Oak Floor"}))
                << "a 0x100 chooser shows only materials";
            ASSERT_NE(shown.getDefaultMaterialBox(), nullptr) << "mode 1 offers the default material";
            EXPECT_EQ(shown.getToolBar()->FindById(FloatingLibraryWindow::kDefaultMaterialTool), nullptr)
                << "but not the default-material tool";
            // The box as the user clicks it: it flips by itself, the chooser
            // sets it to what the click means.
            wxCheckBox& box = *shown.getDefaultMaterialBox();
            // SetValue changes a checkbox without sending an event, so the event is made and
            // delivered by hand after it. Code 0x8000 without a material stands for the default; a
            // material picked from the library has code 0x8003 and brings the material with it.
            box.SetValue(true);
            wxCommandEvent clicked(wxEVT_CHECKBOX, FloatingLibraryWindow::kDefaultMaterialBoxId);
            clicked.SetEventObject(&box);
            clicked.SetInt(1);
            box.GetEventHandler()->ProcessEvent(clicked);
            EXPECT_TRUE(box.GetValue());
            EXPECT_EQ(shown.getMaterialState().code, 0x8000);
            EXPECT_EQ(shown.getMaterialState().material, nullptr);
            // An element is put in as the browser's choice before anything is selected in the
            // chooser. Finding the same one afterwards shows that the two selections are kept
            // apart. It is taken out again at the end, because the manager outlives this chooser.
            auto browsers = libraryMaterial("Chosen in the browser");
            libraryManager::getInstance().setCurrentElement(browsers);
            LibraryTreeControl& tree = *shown.getLibraryPanel()->getTreeControl();
            tree.SelectItem(childNamed(tree, childNamed(tree, tree.findCategory(UserCategory), "Floors"), "Oak Floor"));
            testing_support::pumpEventsUntil([] { return false; }, 100);
            EXPECT_FALSE(box.GetValue()) << "a selection unchecks the box";
            EXPECT_EQ(shown.getMaterialState().code, 0x8003);
            ASSERT_NE(shown.getMaterialState().material, nullptr);
            EXPECT_EQ(shown.getMaterialState().material->getName(), "Oak Floor");
            std::shared_ptr<libObjectElement> active;
            libraryManager::getInstance().getCurrentElement(active);
            EXPECT_EQ(active, browsers) << "a chooser's selection is not the browser's active element";
            libraryManager::getInstance().setCurrentElement({});
        });
    }
    {
        FloatingLibraryWindow withDefaults(nullptr, &owner, int32_t(2), LibraryItemData());
        runChooserWith(withDefaults, [](FloatingLibraryWindow& shown) {
            EXPECT_NE(shown.getToolBar()->FindById(FloatingLibraryWindow::kDefaultMaterialTool), nullptr);
        });
    }
    FloatingLibraryWindow none(nullptr, &owner, int32_t(0), LibraryItemData());
    runChooserWith(none, [](FloatingLibraryWindow& shown) { EXPECT_EQ(shown.getDefaultMaterialBox(), nullptr); });
}

// Picks the kind's entry in the "Material Defaults" dialog once it runs
// (from a timer of the dialog's own modal loop) and ends it with the button.
void pickDefaultKindWhenShown(wxTimer& timer, const std::string& entry, int button, bool& picked)
{
    // The handler runs later, from the dialog's modal loop, so the entry and the button are copied
    // into it while the timer and the flag are captured by reference. The caller has to keep these
    // two alive until the dialog is closed. The flag stays false when the entry is not in the
    // list.
    timer.Bind(wxEVT_TIMER, [&timer, entry, button, &picked](wxTimerEvent&) {
        for (wxWindow* window : wxTopLevelWindows) {
            auto* dialog = dynamic_cast<defaultMaterialsDlg*>(window);
            if (dialog == nullptr || !dialog->IsShown()) {
                continue;
            }
            // The timer is stopped before the dialog is touched, so that a further tick cannot
            // come in while the events below are handled.
            timer.Stop();
            auto* list = dynamic_cast<wxListBox*>(dialog->getItemHandle(defaultMaterialsDlg::kKindList));
            const int index = list != nullptr ? list->FindString(wxString::FromUTF8(entry)) : wxNOT_FOUND;
            if (index != wxNOT_FOUND) {
                list->SetSelection(index);
                wxCommandEvent changed(wxEVT_LISTBOX, defaultMaterialsDlg::kKindList);
                changed.SetEventObject(list);
                changed.SetInt(index);
                list->GetEventHandler()->ProcessEvent(changed);
                picked = true;
            }
            wxWindow* const pressedButton = dialog->FindWindow(button);
            if (pressedButton == nullptr) {
                ADD_FAILURE() << "no button " << button;
                // If the button is missing nobody would close the dialog, and the test would hang
                // in its modal loop. It is therefore ended here with the failure already noted.
                dialog->EndModal(0);
                return;
            }
            wxCommandEvent pressed(wxEVT_BUTTON, button);
            pressed.SetEventObject(pressedButton);
            pressedButton->GetEventHandler()->ProcessEvent(pressed);
            return;
        }
    });
    // The timer ticks every 30 milliseconds and looks anew for the dialog, because it is started
    // before the dialog exists.
    timer.Start(30);
}

TEST_F(LibraryTree, SelectDefaultMaterialTakesThePlansMaterialOfTheKindNamed)
{
    FrontFloor front;
    genPlanInfo& info = *front.document.getGenInfo();
    auto brick = std::make_shared<matDesc>();
    brick->setName("Brick");
    auto glass = std::make_shared<matDesc>();
    glass->setName("Green Glass");
    const int16_t brickNumber = info.addMatDesc(brick);
    const int16_t glassNumber = info.addMatDesc(glass);
    ASSERT_GE(brickNumber, 0);
    ASSERT_GE(glassNumber, 0);
    // Three kinds of default are prepared: 0 and 41 have a material, 31 has none. They stand for
    // the entries used below, and each case reads its expected code from the number of the kind.
    info.setDefaultMaterialNumber(0, brickNumber);
    info.setDefaultMaterialNumber(41, glassNumber);
    info.setDefaultMaterialNumber(31, int16_t(0x8000));
    mFrame = new wxFrame(nullptr, wxID_ANY, "owner");
    mFrame->Show();
    coreWindowDeprecated owner(mFrame);
    FloatingLibraryWindow dialog(nullptr, &owner, int32_t(2), LibraryItemData());
    runChooserWith(dialog, [&](FloatingLibraryWindow& chooser) {
        ASSERT_NE(chooser.getDefaultMaterialBox(), nullptr);
        struct Case {
            const char* entry;
            int button;
            bool changes;
            uint16_t code;
            const char* material; // null: none
        };
        // The dialog's OK and Cancel are its items 1 and 2.
        const Case cases[] = {
            {"Accent Upholstery", 1, true, uint16_t(-41), "Green Glass"},
            {"Air Gap", 1, true, uint16_t(-31), nullptr},
            {"Walls (Interior)/Soffits", 1, true, 0x8002, "Brick"},
            {"Accent Upholstery", 2, false, 0x8002, "Brick"},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.entry) + (c.changes ? " OK" : " Cancel"));
            chooser.getDefaultMaterialBox()->SetValue(false);
            wxTimer timer;
            bool picked = false;
            pickDefaultKindWhenShown(timer, c.entry, c.button, picked);
            // The tool as the user presses it.
            wxCommandEvent tool(wxEVT_TOOL, FloatingLibraryWindow::kDefaultMaterialTool);
            tool.SetEventObject(chooser.getToolBar());
            // This call returns only when the dialog has been closed, since the dialog runs its
            // own event loop inside. The timer was started before it for that reason, and it is
            // stopped again after it, before the timer and the flag go out of scope.
            chooser.getToolBar()->GetEventHandler()->ProcessEvent(tool);
            timer.Stop();
            EXPECT_TRUE(picked) << "the dialog ran and listed the kind";
            EXPECT_EQ(chooser.getDefaultMaterialBox()->GetValue(), c.changes) << "OK switches the default on";
            EXPECT_EQ(chooser.getMaterialState().code, c.code);
            const std::shared_ptr<matDesc>& material = chooser.getMaterialState().material;
            if (c.material == nullptr) {
                EXPECT_EQ(material, nullptr);
            } else {
                ASSERT_NE(material, nullptr);
                EXPECT_EQ(material->getName(), c.material);
            }
        }
    });
}

TEST_F(LibraryTree, TheChooserOpensOnItsStartItemAndOKHandsBackWhatTheUserPicked)
{
    const std::string user = LibraryDatabaseManager::getUserLibraryPath();
    fillLibraryFile(user, UserCategory, {{"Oak Floor", {"Floors"}}, {"Ash Floor", {"Floors"}}});
    int64_t ash = -1;
    for (const auto& [id, name] : LibraryDatabase(user).getElementNames()) {
        // The loop keeps the id whose name matches and leaves it at -1 otherwise, which the
        // assertion below would catch. The id is needed because a chooser is started from an item
        // by id and database path; the name in LibraryItemData is left empty.
        ash = name == "Ash Floor" ? id : ash;
    }
    ASSERT_GE(ash, 0);
    mFrame = new wxFrame(nullptr, wxID_ANY, "chooser owner", wxDefaultPosition, wxSize(300, 200));
    mFrame->Show();
    libraryManager& manager = libraryManager::getInstance();
    const auto placing = libraryMaterial("Placed from the browser");
    // An element is set as the one being placed, and the chooser must not replace it by anything
    // picked in it. It is cleared at the end of the test because the manager is shared.
    manager.setActiveElement(placing);
    const auto selectedLabel = [](LibraryTreeControl& tree) {
        return tree.GetSelection().IsOk() ? tree.getLabel(tree.GetSelection()) : std::string();
    };
    coreWindowDeprecated owner(mFrame);
    {
        FloatingLibraryWindow chooser(nullptr, &owner, uint32_t(0x1FFFFFF), LibraryItemData{ash, user, ""});
        const int answer = runChooserWith(chooser, [&](FloatingLibraryWindow& shown) {
            LibraryPanel& panel = *shown.getLibraryPanel();
            LibraryTreeControl& tree = *panel.getTreeControl();
            // The start item is selected through events and not while the chooser is being built,
            // so the element has to be awaited before the selection can be compared.
            testing_support::pumpEventsUntil([&] { return panel.getCurrentElement() != nullptr; }, 2000);
            EXPECT_EQ(selectedLabel(tree), "Ash Floor") << "the chooser opens on the item it was started from";
            const wxTreeItemId floors = childNamed(tree, tree.findCategory(UserCategory), "Floors");
            tree.SelectItem(childNamed(tree, floors, "Oak Floor"));
            testing_support::pumpEventsUntil([] { return false; }, 100);
            // Selecting an item does not yet decide anything. The chosen element is taken over
            // when OK is pressed, and it can be read from the chooser after doModal has returned.
            EXPECT_EQ(shown.getChosenElement(), nullptr) << "nothing is taken before OK";
            testing_support::clickControl(shown, wxID_OK);
        });
        EXPECT_EQ(answer, 1) << "OK ends the chooser with OK";
        ASSERT_NE(chooser.getChosenElement(), nullptr) << "OK hands back the item picked";
        EXPECT_EQ(chooser.getChosenElement()->getName(), "Oak Floor");
        EXPECT_EQ(manager.getActiveElement(), placing) << "what the browser places stays";
    }
    {
        // An item picked, then its folder: OK takes no item.
        FloatingLibraryWindow chooser(nullptr, &owner, uint32_t(0x1FFFFFF), LibraryItemData());
        const int answer = runChooserWith(chooser, [&](FloatingLibraryWindow& shown) {
            LibraryTreeControl& tree = *shown.getLibraryPanel()->getTreeControl();
            const wxTreeItemId floors = childNamed(tree, tree.findCategory(UserCategory), "Floors");
            tree.SelectItem(childNamed(tree, floors, "Ash Floor"));
            testing_support::pumpEventsUntil([] { return false; }, 100);
            // The folder is selected after an item had been picked. OK still answers 1, but no
            // element is handed back, so a caller must check getChosenElement for null even when
            // the answer was OK.
            tree.SelectItem(floors);
            testing_support::pumpEventsUntil([] { return false; }, 100);
            testing_support::clickControl(shown, wxID_OK);
        });
        EXPECT_EQ(answer, 1);
        EXPECT_EQ(chooser.getChosenElement(), nullptr) << "a folder selected hands back no earlier pick";
    }
    {
        // The focus leaving OK or Cancel (the user clicks the tree) is no
        // press of them; Cancel hands back nothing.
        FloatingLibraryWindow chooser(nullptr, &owner, uint32_t(0x1FFFFFF), LibraryItemData{ash, user, ""});
        const int answer = runChooserWith(chooser, [&](FloatingLibraryWindow& shown) {
            LibraryPanel& panel = *shown.getLibraryPanel();
            testing_support::pumpEventsUntil([&] { return panel.getCurrentElement() != nullptr; }, 2000);
            for (const int id : {wxID_OK, wxID_CANCEL, wxID_HELP}) {
                wxWindow* const button = shown.FindWindow(id);
                ASSERT_NE(button, nullptr);
                // The event says that a button has lost the focus, which happens when the user
                // clicks elsewhere. A handler that took it for a press would end the chooser here,
                // so the test looks whether it is still modal before it presses Cancel for real.
                wxFocusEvent lost(wxEVT_KILL_FOCUS, id);
                lost.SetEventObject(button);
                button->GetEventHandler()->ProcessEvent(lost);
            }
            testing_support::pumpEventsUntil([] { return false; }, 100);
            EXPECT_TRUE(shown.IsModal()) << "the chooser stays up when its buttons lose the focus";
            testing_support::clickControl(shown, wxID_CANCEL);
        });
        EXPECT_EQ(answer, 0);
        EXPECT_EQ(chooser.getChosenElement(), nullptr);
    }
    manager.setActiveElement(nullptr);
}

TEST_F(LibraryTree, TheChoosersControlsFollowTheEdgesTheyAreAnchoredToAndHelpAsksForItsPage)
{
    mFrame = new wxFrame(nullptr, wxID_ANY, "chooser owner", wxDefaultPosition, wxSize(300, 200));
    mFrame->Show();
    coreWindowDeprecated owner(mFrame);
    std::vector<HelpManager::Request> help;
    // The handler writes into the local list of requests, so the earlier one is kept and put back
    // before that list goes out of scope.
    const HelpManager::RequestHandler previous =
        HelpManager::setRequestHandler([&](const HelpManager::Request& request) { help.push_back(request); });
    {
        // A chooser moved away from the screen's corner: the next one opens
        // where it was left.
        FloatingLibraryWindow moved(nullptr, &owner, int32_t(1), LibraryItemData());
        runChooserWith(moved, [&](FloatingLibraryWindow& shown) {
            // The window system moves the window in its own time, so the test waits for the new
            // position before closing the chooser. The position is remembered from where the
            // window stands when it goes, and the next chooser is expected at the same point.
            shown.Move(200, 150);
            testing_support::pumpEventsUntil([&] { return shown.GetPosition() == wxPoint(200, 150); }, 2000);
            testing_support::clickControl(shown, wxID_CANCEL);
        });
    }
    FloatingLibraryWindow chooser(nullptr, &owner, int32_t(1), LibraryItemData());
    runChooserWith(chooser, [&](FloatingLibraryWindow& shown) {
        ASSERT_NE(shown.getDefaultMaterialBox(), nullptr);
        testing_support::pumpEventsUntil([] { return false; }, 100);
        EXPECT_EQ(shown.GetPosition(), wxPoint(200, 150)) << "where the last chooser was left";
        // Laid out inside the window wherever it stands: the buttons in the
        // bottom right corner.
        const wxSize client = shown.GetClientSize();
        for (const int id : {wxID_OK, wxID_CANCEL, wxID_HELP}) {
            const wxRect button = shown.FindWindow(id)->GetRect();
            EXPECT_GE(button.x, 0) << id;
            EXPECT_LE(button.GetRight(), client.x) << id;
            EXPECT_GT(button.GetBottom(), client.y - 50) << id;
            EXPECT_LE(button.GetBottom(), client.y) << id;
        }
        struct Anchored {
            // The four numbers are factors for the change of the window's size. For a window that
            // grows by 120 x 80, OK with 1, 1, 0, 0 moves by 120 and 80 and keeps its size, while
            // the panel with 0, 0, 1, 1 stays in place and grows by the same amounts.
            const char* name;
            wxWindow* window;
            int moveX, moveY, growX, growY; // 1: by the window's change
            wxRect before;
        };
        // OK has to stay the fourth entry, because the wait below uses items[3] to see when the
        // controls have been moved.
        std::vector<Anchored> items = {
            {"tool bar", shown.getToolBar(), 1, 0, 0, 0, {}},
            {"library panel", shown.getLibraryPanel(), 0, 0, 1, 1, {}},
            {"default material box", shown.getDefaultMaterialBox(), 0, 1, 0, 0, {}},
            {"OK", shown.FindWindow(wxID_OK), 1, 1, 0, 0, {}},
            {"Cancel", shown.FindWindow(wxID_CANCEL), 1, 1, 0, 0, {}},
            {"Help", shown.FindWindow(wxID_HELP), 1, 1, 0, 0, {}},
        };
        for (Anchored& item : items) {
            ASSERT_NE(item.window, nullptr) << item.name;
            item.before = item.window->GetRect();
        }
        const wxSize before = shown.GetSize();
        shown.SetSize(before.x + 120, before.y + 80);
        wxWindow* const ok = items[3].window;
        testing_support::pumpEventsUntil([&] { return shown.GetSize() != before && ok->GetRect() != items[3].before; },
                                         3000);
        testing_support::pumpEventsUntil([] { return false; }, 100);
        // The change is measured and not assumed to be 120 x 80, as the window system may allow
        // less. It must be above zero in both directions, otherwise a control that does not follow
        // would pass as one that does.
        const wxSize change = shown.GetSize() - before;
        ASSERT_GT(change.x, 0);
        ASSERT_GT(change.y, 0);
        for (const Anchored& item : items) {
            SCOPED_TRACE(item.name);
            const wxRect after = item.window->GetRect();
            EXPECT_EQ(after.x, item.before.x + item.moveX * change.x);
            EXPECT_EQ(after.y, item.before.y + item.moveY * change.y);
            EXPECT_EQ(after.width, item.before.width + item.growX * change.x);
            EXPECT_EQ(after.height, item.before.height + item.growY * change.y);
        }
        testing_support::clickControl(shown, wxID_HELP);
        testing_support::pumpEventsUntil([&] { return !help.empty(); }, 2000);
        ASSERT_EQ(help.size(), 1u) << "Help asks the help manager once";
        EXPECT_EQ(help[0].command, kCommandContextHelp);
        EXPECT_EQ(help[0].context, FloatingLibraryWindow::kTemplateId) << "the chooser's own help page";
        EXPECT_TRUE(shown.IsModal()) << "Help leaves the chooser up";
    });
    HelpManager::setRequestHandler(previous);
}

TEST_F(LibraryTree, AddNewMaterialInTheChooserStoresItWithoutTheDockedBrowserAndSelectsIt)
{
    mFrame = new wxFrame(nullptr, wxID_ANY, "chooser owner", wxDefaultPosition, wxSize(300, 200));
    mFrame->Show();
    ASSERT_EQ(libraryManager::getInstance().getDockedLibraryPanel(), nullptr);
    coreWindowDeprecated owner(mFrame);
    FloatingLibraryWindow dialog(nullptr, &owner, int32_t(1), LibraryItemData());
    runChooserWith(dialog, [&](FloatingLibraryWindow& shown) {
        FloatingLibraryWindow* const chooser = &shown;
        LibraryTreeControl& tree = *chooser->getLibraryPanel()->getTreeControl();
        ASSERT_NE(chooser->getToolBar()->FindById(FloatingLibraryWindow::kCreateMaterialTool), nullptr);
        // The helper has to be in place before the tool is pressed, because the edit dialog is
        // modal and the call returns only after it has been answered. It lives just for this one
        // press, so the next press can bring another answer. Items 1 and 2 of the dialog are OK
        // and Cancel.
        const auto press = [&](std::function<void(materialEditDialog&)> answer) {
            testing_support::WhenShown<materialEditDialog> edit(answer);
            wxCommandEvent event(wxEVT_TOOL, FloatingLibraryWindow::kCreateMaterialTool);
            event.SetEventObject(chooser->getToolBar());
            chooser->GetEventHandler()->ProcessEvent(event);
        };
        press([](materialEditDialog& edit) { testing_support::clickControl(edit, 2); });
        EXPECT_EQ(LibraryDatabase(LibraryDatabaseManager::getImportLibraryPath()).getElementCount(), 0)
            << "Cancel stores nothing";
        press([](materialEditDialog& edit) {
            edit.setItemString(materialEditDialog::kNameEdit, "Walnut");
            testing_support::clickControl(edit, 1);
        });
        testing_support::pumpEventsUntil(
            [&] { return tree.GetSelection().IsOk() && tree.getLabel(tree.GetSelection()) == "Walnut"; }, 2000);
        ASSERT_TRUE(tree.GetSelection().IsOk());
        EXPECT_EQ(tree.getLabel(tree.GetSelection()), "Walnut") << "the chooser shows and selects it";
        // The tree selects the new row first and the chooser takes its material over afterwards.
        // The two are therefore awaited one after the other.
        testing_support::pumpEventsUntil([&] { return chooser->getMaterialState().material != nullptr; }, 2000);
        ASSERT_NE(chooser->getMaterialState().material, nullptr) << "the material follows the selection";
        EXPECT_EQ(chooser->getMaterialState().material->getName(), "Walnut");
        EXPECT_EQ(chooser->getMaterialState().code, 0x8003);
    });

    // Kept in the import library, filed in its view: a new run finds it.
    LibraryDatabaseManager::terminate();
    LibraryDatabase import(LibraryDatabaseManager::getImportLibraryPath());
    const auto names = import.getElementNames();
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(names.begin()->second, "Walnut");
    const std::unique_ptr<LibraryView> view = import.loadLibraryView(1);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(getViewLevels(*view).items, std::vector<int64_t>{names.begin()->first});
    libraryManager::getInstance().setCurrentElement({});
}

TEST(LibraryChooserMaterial, DefaultMaterialsTakeTheirNegatedNumber)
{
    FloatingLibraryDialog::MaterialState state;
    // The state is a 16-bit code with a material beside it. 0x8003 is the start value and also the
    // code of a library selection, 0x8000 the plain default without a material, 0x8002 a default
    // of kind number 0. Other defaults carry their negated number, so 5 becomes uint16_t(-5), and
    // just the low 16 bits of the number count.
    EXPECT_EQ(state.code, 0x8003);
    state.takeDefaultMaterial(5, std::make_shared<matDesc>());
    EXPECT_EQ(state.code, uint16_t(-5));
    state.takeDefaultMaterial(0x30000, std::make_shared<matDesc>());
    EXPECT_EQ(state.code, 0x8002) << "low 16 bits 0";
    ASSERT_NE(state.material, nullptr);
    state.useDefaultMaterial(true, nullptr);
    EXPECT_EQ(state.code, 0x8000);
    EXPECT_EQ(state.material, nullptr);
    // The element here holds a folder, not a material. The selection still sets its code, but the
    // material stays null, so a code of 0x8003 does not promise a material.
    auto lamp = std::make_shared<libObjectElement>(std::make_shared<libFolder>(), true);
    state.takeLibrarySelection(lamp);
    EXPECT_EQ(state.code, 0x8003);
    EXPECT_EQ(state.material, nullptr) << "an element that holds no material";
}

TEST_F(LibraryTree, AddingWithoutTheDockedBrowserLeavesTheImportLibraryEmpty)
{
    libraryManager& manager = libraryManager::getInstance();
    ASSERT_EQ(manager.getDockedLibraryPanel(), nullptr);
    auto element = libraryMaterial("Walnut");
    // Adding needs the docked browser's tree, and without it the call ends in an exception after
    // the transaction was begun. The count read through a separate database shows that the
    // element's row was taken back.
    EXPECT_THROW(manager.addToUserLibrary(*element), VixException);
    LibraryDatabase import(LibraryDatabaseManager::getImportLibraryPath());
    EXPECT_EQ(import.getElementCount(), 0) << "the transaction ends without commit";
    EXPECT_FALSE(manager.isLibraryBrowserShown());
    EXPECT_EQ(manager.getLibraryTree(), nullptr);
}

// The names of the elements the view files under its top folder of that name.
std::vector<std::string> namesInTopFolder(LibraryDatabase& database, const std::string& folder)
{
    // The names come in the order in which the view files them, which is the order of adding and
    // not that of the alphabet. Folders further down are not searched, and a library without a
    // view gives an empty list.
    std::vector<std::string> names;
    const std::unique_ptr<LibraryView> view = database.loadLibraryView(1);
    if (!view) {
        return names;
    }
    for (const LibraryViewLevel& level : getViewLevels(*view).folders) {
        if (level.name == folder) {
            for (const int64_t id : level.items) {
                names.push_back(database.getElementName(id));
            }
        }
    }
    return names;
}

TEST_F(LibraryTree, WhatTheUserMakesIsInTheImportLibraryAfterARestart)
{
    LibMgr& folders = LibMgr::getInstance();
    // The colour is set as well as the name, so that the test can later see that the whole
    // material was kept and not just its row. Asking for a folder that does not exist answers an
    // empty list.
    auto colour = libraryMaterial("Custom Color (R:255 G:128 B:0)");
    dynamic_cast<matDesc&>(*colour->getObject()).setColour(rgbColor(255, 128, 0));
    EXPECT_TRUE(folders.addToUserFolder(colour, "-My Materials"));
    EXPECT_TRUE(folders.addToUserFolder(libraryMaterial("New BackDrop"), "-My Backdrops"));
    EXPECT_TRUE(folders.addToUserFolder(libraryMaterial("Custom Color (R:1 G:2 B:3)"), "-My Materials"));
    EXPECT_TRUE(folders.getUserFolder("-Nobody's").empty());

    // A new run: the databases are closed and opened again from their files.
    LibraryDatabaseManager::terminate();
    {
        // The file is read here without the manager, and the block closes it before the manager
        // opens it again. The names are expected in the order of adding.
        LibraryDatabase import(LibraryDatabaseManager::getImportLibraryPath());
        EXPECT_EQ(import.getElementCount(), 3);
        EXPECT_EQ(namesInTopFolder(import, "-My Materials"),
                  (std::vector<std::string>{"Custom Color (R:255 G:128 B:0)", "Custom Color (R:1 G:2 B:3)"}));
        EXPECT_EQ(namesInTopFolder(import, "-My Backdrops"), (std::vector<std::string>{"New BackDrop"}));
        const std::unique_ptr<LibraryView> view = import.loadLibraryView(1);
        ASSERT_NE(view, nullptr);
        EXPECT_TRUE(getViewLevels(*view).items.empty()) << "nothing lands at the top level";
    }
    // Closing the databases a second time makes getUserFolder read from the file, so the colour
    // compared below has been through storing and loading.
    LibraryDatabaseManager::terminate();
    const auto materials = folders.getUserFolder("-My Materials");
    ASSERT_EQ(materials.size(), 2u);
    EXPECT_EQ(materials[0]->getName(), "Custom Color (R:255 G:128 B:0)");
    const auto* material = dynamic_cast<const matDesc*>(materials[0]->getObject().get());
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(material->getColour(), rgbColor(255, 128, 0));

    // The browser shows the stored folder with its items under Import.
    LibraryPanel& panel = makePanel();
    LibraryTreeControl& tree = *panel.getTreeControl();
    const wxTreeItemId myMaterials = childNamed(tree, tree.findCategory(ImportCategory), "-My Materials");
    ASSERT_TRUE(myMaterials.IsOk());
    // The tree sorts by name, so "R:1" now comes before "R:255" although it was added later. The
    // view read above had them the other way round.
    EXPECT_EQ(childLabels(tree, myMaterials),
              (std::vector<std::string>{"Custom Color (R:1 G:2 B:3)", "Custom Color (R:255 G:128 B:0)"}));
}

TEST_F(LibraryTree, TheDockedBrowserShowsWhatIsStoredAndGoesWithoutLosingARow)
{
    testing_support::OpenFrame frame;
    ASSERT_NE(frame.get(), nullptr);
    // The frame starts from the default settings: the libraries stay in this
    // test's home.
    getPrefMgr().setText(kPrefUserSettingsFolder, (mRoot / "settings").string() + "/");
    getPrefMgr().setText(kPrefLibraryPath, (mRoot / "referenced").string() + "/");
    getPrefMgr().setInt(library_browser::kAttributesPreference, 0);
    // The manager opens its databases by the paths in the preferences. They were changed just now,
    // so those opened earlier are closed here and the next use takes the new folders.
    LibraryDatabaseManager::terminate();
    libraryManager& manager = libraryManager::getInstance();
    manager.showLibraryBrowser();
    ASSERT_TRUE(manager.isLibraryBrowserShown());
    LibraryTreeControl* tree = manager.getLibraryTree();
    ASSERT_NE(tree, nullptr);
    const wxTreeItemId import = tree->findCategory(ImportCategory);
    EXPECT_FALSE(childNamed(*tree, import, "-My Materials").IsOk());

    // What the program makes for the user shows in the docked tree at once,
    // under its folder; an object added to the library shows there too.
    ASSERT_TRUE(LibMgr::getInstance().addToUserFolder(libraryMaterial("Sea Green"), "-My Materials"));
    ASSERT_TRUE(LibMgr::getInstance().addToUserFolder(libraryMaterial("Coral"), "-My Materials"));
    // The node is looked up again from the category down, because adding makes the tree read the
    // library anew and replaces its nodes. An item id taken before the additions must not be used
    // after them.
    const wxTreeItemId myMaterials = childNamed(*tree, tree->findCategory(ImportCategory), "-My Materials");
    ASSERT_TRUE(myMaterials.IsOk()) << "the tree read the import library again";
    EXPECT_EQ(childLabels(*tree, myMaterials), (std::vector<std::string>{"Coral", "Sea Green"}));
    matDesc slate;
    slate.setName("Slate");
    manager.addObjectToLibrary(&slate, 8);
    EXPECT_TRUE(childNamed(*tree, tree->findCategory(ImportCategory), "Slate").IsOk()) << "added at the top";
    matDesc rock;
    rock.setName("Rock");
    matDesc sand;
    sand.setName("Sand");
    // A group needs at least two objects and the terrain kind 13. Both refusals answer false and
    // store nothing, so the count stays at the three rows made so far: Sea Green, Coral and Slate.
    // The accepted group adds one row for its two objects, which makes four.
    EXPECT_FALSE(manager.addGroupToLibrary({&rock}, 13)) << "one object is no group";
    EXPECT_FALSE(manager.addGroupToLibrary({&rock, &sand}, 8)) << "only terrain goes in as a group";
    EXPECT_EQ(LibraryDatabaseManager::getInstance().getDatabase(LibraryDatabaseManager::getImportLibraryPath())
                  ->getElementCount(),
              3);
    manager.addObjectsToLibrary({&rock, &sand}, 13);

    LibraryDatabase* database = LibraryDatabaseManager::getInstance().getDatabase(LibraryDatabaseManager::getImportLibraryPath());
    ASSERT_NE(database, nullptr);
    const auto rows = database->getElementNames();
    EXPECT_EQ(rows.size(), 4u) << "the two terrain objects went in as one group";
    // The docked window goes (its tree's nodes with it): every row stays.
    treeViewTabCtrl::destroyInstance();
    testing_support::pumpEventsUntil([] { return false; }, 100);
    EXPECT_EQ(manager.getLibraryTree(), nullptr);
    LibraryDatabaseManager::terminate();
    LibraryDatabase again(LibraryDatabaseManager::getImportLibraryPath());
    EXPECT_EQ(again.getElementNames(), rows);
    std::vector<std::string> kept = namesInTopFolder(again, "-My Materials");
    // The view holds the names in the order of adding, Sea Green before Coral. They are sorted
    // here because the test asks what was kept and not in which order.
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, (std::vector<std::string>{"Coral", "Sea Green"})) << "still filed under their folder";
}

TEST_F(LibraryTree, TheLibraryPaneHidesComesBackOnItsLastPageAndMarksOnlyItsOwnFlag)
{
    testing_support::OpenFrame frame;
    ASSERT_NE(frame.get(), nullptr);
    getPrefMgr().setText(kPrefUserSettingsFolder, (mRoot / "settings").string() + "/");
    getPrefMgr().setText(kPrefLibraryPath, (mRoot / "referenced").string() + "/");
    // These bits belong to other settings that share the number with the pane's own flag. Hiding
    // sets 0x8000 and gives 0x18005; showing takes it off and gives 0x10005 again. A write that
    // replaced the whole number would lose them.
    const int32_t otherBits = 0x10005;
    getPrefMgr().setInt(library_browser::kAttributesPreference, otherBits);
    LibraryDatabaseManager::terminate();
    libraryManager::getInstance();
    ASSERT_EQ(getFrontView(), nullptr);

    // The argument allows the pane to be made if there is none. The second call gives back the
    // same one, so there is a single pane with a single page for the browser.
    treeViewTabCtrl* pane = treeViewTabCtrl::getInstance(true);
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(treeViewTabCtrl::getInstance(true), pane);
    EXPECT_EQ(pane->GetPageCount(), 1u);
    EXPECT_NE(pane->getLibraryPanel(), nullptr);
    // Without a plan window the pane waits hidden for one.
    EXPECT_FALSE(pane->isShown());

    pane->showPage(0);
    EXPECT_TRUE(pane->isShown());
    EXPECT_EQ(getPrefMgr().getInt(library_browser::kAttributesPreference), otherBits);
    pane->hideWindow();
    EXPECT_FALSE(pane->isShown());
    EXPECT_EQ(getPrefMgr().getInt(library_browser::kAttributesPreference), otherBits | 0x8000);
    pane->showPage(0);
    EXPECT_EQ(getPrefMgr().getInt(library_browser::kAttributesPreference), otherBits);

    // The page the user picks is the one a restore shows.
    // Dragging over the tab strip scrolls the browser's tree up; the pane
    // itself takes no drop.
    auto* paneTarget = dynamic_cast<TreeViewTabControlDropTarget*>(pane->GetDropTarget());
    ASSERT_NE(paneTarget, nullptr);
    LibraryTreeControl* paneTree = pane->getLibraryPanel()->getTreeControl();
    ASSERT_NE(paneTree, nullptr);
    // The scroll steps are worked out from the sizes of the pane and the tree, which are not
    // settled until events were handled. A tree without a real width would make the positions
    // below meaningless.
    testing_support::pumpEventsUntil([paneTree] { return paneTree->GetClientSize().GetWidth() > 20; }, 2000);
    ASSERT_GT(paneTree->GetClientSize().GetWidth(), 20);
    const int pageTop = pane->getLibraryPanel()->GetPosition().y;
    // The result is a direction: -1 above or at the top of the page, 0 just inside the tree, 1
    // below its end. A position left of the pane gives 0, whatever its height. The drop target
    // uses dragging over the pane just for scrolling, so it answers wxDragNone and refuses the
    // drop.
    EXPECT_EQ(paneTarget->scrollStepAt(10, pageTop), -1);
    EXPECT_EQ(paneTarget->scrollStepAt(10, 0), -1);
    EXPECT_EQ(paneTarget->scrollStepAt(10, pageTop + 5), 0);
    EXPECT_EQ(paneTarget->scrollStepAt(-1, 0), 0);
    EXPECT_EQ(paneTarget->scrollStepAt(10, 5000), 1);
    EXPECT_EQ(paneTarget->OnDragOver(10, 0, wxDragMove), wxDragNone);
    EXPECT_FALSE(paneTarget->OnDrop(10, pageTop + 5));
    EXPECT_EQ(paneTarget->OnData(10, pageTop + 5, wxDragCopy), wxDragNone);

    pane->AddPage(new wxPanel(pane), "Second");
    pane->SetSelection(1);
    testing_support::pumpEventsUntil([pane] { return pane->getSelectedPage() == 1; }, 1000);
    EXPECT_EQ(pane->getSelectedPage(), 1u);
    EXPECT_EQ(paneTarget->scrollStepAt(10, 0), 0) << "another page shows";
    pane->hideWindow();
    // ChangeSelection turns the page without sending an event, unlike SetSelection above. The pane
    // therefore still remembers the second page as the user's choice, and restore has to bring
    // that one back and not the page that happens to be set.
    pane->ChangeSelection(0); // no page-changed event: the remembered page stays
    pane->restore();
    EXPECT_TRUE(pane->isShown());
    EXPECT_EQ(pane->GetSelection(), 1);
    EXPECT_EQ(getPrefMgr().getInt(library_browser::kAttributesPreference), otherBits);
    treeViewTabCtrl::destroyInstance();
    testing_support::pumpEventsUntil([] { return false; }, 50);
}

TEST_F(LibraryTree, AUserElementThatCannotBeStoredIsReportedAndLeavesNothing)
{
    // Each failure is made by the import library itself refusing a write.
    struct Case {
        const char* what;
        const char* trigger;
    };
    // The two triggers make the storing fail at different points. The first refuses the element's
    // row itself. The second lets that row in and refuses the change to the view, so the row
    // already written has to be undone along with it. In both cases the library must be empty
    // afterwards.
    for (const Case& c :
         {Case{"the element's row", "CREATE TRIGGER refuse BEFORE INSERT ON LibraryObjects "
                                    "BEGIN SELECT RAISE(ABORT, 'the disk is full'); END"},
          Case{"the view's row", "CREATE TRIGGER refuse BEFORE UPDATE ON LibraryViews "
                                 "BEGIN SELECT RAISE(ABORT, 'the disk is full'); END"}}) {
        SCOPED_TRACE(c.what);
        // Each case starts from a new file, because the trigger of the case before is kept in the
        // old one. The databases have to be closed before the file can be removed and replaced.
        LibraryDatabaseManager::terminate();
        fs::remove(LibraryDatabaseManager::getImportLibraryPath());
        fs::create_directories(fs::path(LibraryDatabaseManager::getImportLibraryPath()).parent_path());
        {
            LibraryDatabase import(LibraryDatabaseManager::getImportLibraryPath());
            // A trigger is part of the database file. It is still in force when this connection
            // has been closed and the manager opens the library by itself.
            SQL::Command(import.getConnection(), c.trigger);
        }
        testing_support::ReportWatch watch;
        EXPECT_FALSE(LibMgr::getInstance().addToUserFolder(libraryMaterial("Lost"), "-My Materials"));
        EXPECT_EQ(watch.countCode(272032175), 1);
        EXPECT_EQ(watch.count("the disk is full"), 1);
        LibraryDatabaseManager::terminate();
        LibraryDatabase import(LibraryDatabaseManager::getImportLibraryPath());
        EXPECT_EQ(import.getElementCount(), 0) << "nothing half stored";
        EXPECT_TRUE(namesInTopFolder(import, "-My Materials").empty());
    }

    // No import library can be opened where a folder takes its name.
    LibraryDatabaseManager::terminate();
    fs::remove(LibraryDatabaseManager::getImportLibraryPath());
    // A folder with the library's name makes opening the file fail. The report is expected at
    // least once here, not exactly once, and asking for the user's folder answers an empty list.
    // The folder is empty and can be removed like a file at the end.
    fs::create_directories(LibraryDatabaseManager::getImportLibraryPath());
    testing_support::ReportWatch watch;
    EXPECT_FALSE(LibMgr::getInstance().addToUserFolder(libraryMaterial("Lost"), "-My Materials"));
    EXPECT_GE(watch.countCode(272032175), 1);
    EXPECT_TRUE(LibMgr::getInstance().getUserFolder("-My Materials").empty());
    LibraryDatabaseManager::terminate();
    fs::remove(LibraryDatabaseManager::getImportLibraryPath());
}

TEST_F(LibraryTree, SearchesOpenWithoutTheKindsNobodySearches)
{
    LibraryPanel& panel = makePanel();
    libraryManager& manager = libraryManager::getInstance();
    // The search leaves out the bits 0x1100000, that is bits 20 and 24, so 0x1FFFFFF becomes
    // 0xEFFFFF. The answer is true when a window was made. With one already showing it is false,
    // yet the window has taken over the new mask, so false is no failure here.
    EXPECT_TRUE(manager.openLibrarySearch(0x1FFFFFF, &panel, false));
    ASSERT_NE(manager.getSearchDialog(), nullptr);
    EXPECT_EQ(manager.getSearchDialog()->getTypeMask(), 0xEFFFFFu);
    libSearchDlg* first = manager.getSearchDialog();
    EXPECT_FALSE(manager.openLibrarySearch(0x100, &panel, false)) << "a shown search takes the new mask";
    EXPECT_EQ(manager.getSearchDialog(), first);
    EXPECT_EQ(first->getTypeMask(), 0x100u);
    EXPECT_TRUE(panel.isSearchWindowShown());
    manager.closeSearchDialog();
    EXPECT_EQ(manager.getSearchDialog(), nullptr);
    testing_support::pumpEventsUntil([] { return false; }, 50);
}

TEST_F(LibraryTree, EscapeClosesTheSearchWindowWithoutSearching)
{
    LibraryPanel& panel = makePanel();
    libraryManager::getInstance();
    auto* search = new libSearchDlg(mFrame, 0xEFFFFF, &panel);
    search->Show();
    search->Raise();
    auto* text = dynamic_cast<wxTextCtrl*>(search->FindWindow(libSearchDlg::kTextId));
    ASSERT_NE(text, nullptr);
    text->SetFocus();
    // The simulated key goes to the window that has the focus, as a real one would. Without
    // waiting for the text field to get it, Escape could land elsewhere and the test would say
    // nothing about the search window.
    testing_support::pumpEventsUntil([&] { return wxWindow::FindFocus() == text; }, 2000);
    wxUIActionSimulator user;
    user.Char(WXK_ESCAPE);
    EXPECT_TRUE(testing_support::pumpEventsUntil([&] { return !search->IsShown(); }, 2000))
        << "Escape left the search window open";
    EXPECT_TRUE(search->getListedRows().empty()) << "Escape ran a search";
    search->Destroy();
    testing_support::pumpEventsUntil([] { return false; }, 50);
}

TEST_F(LibraryTree, TheSearchWindowListsByNameCountsKeepsItsTextAndReopensWhereItClosed)
{
    {
        LibraryDatabase& database =
            *LibraryDatabaseManager::getInstance().getDatabase(LibraryDatabaseManager::getUserLibraryPath());
        auto view = database.loadLibraryView(1);
        // The three names are stored in an order that differs from the alphabet. The first oak
        // stored is the wall and the first one listed is the bench, and picking the first row
        // depends on this difference.
        for (const char* name : {"Oak Wall", "Pine Door", "Oak Bench"}) {
            view->addItem(database.storeLibraryObject(*libraryMaterial(name)), {"Wood"});
        }
        database.storeLibraryView(1, std::move(view));
    }
    LibraryPanel& panel = makePanel();
    libraryManager::getInstance();
    mFrame->Move(40, 30);
    auto* search = new libSearchDlg(mFrame, 0xEFFFFF, &panel);
    search->Show();
    auto* text = dynamic_cast<wxTextCtrl*>(search->FindWindow(libSearchDlg::kTextId));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(search->getCountText(), "Number Of Items: 0");

    text->ChangeValue("zzz");
    search->runSearch();
    // The message about no matches is a row of the list like a result, but it does not count as an
    // item and has no element behind it. Picking it must therefore do nothing, which the panel's
    // empty selection confirms.
    EXPECT_EQ(search->getListedRows(), std::vector<std::string>{"Search complete with no matches"});
    EXPECT_EQ(search->getCountText(), "Number Of Items: 0");
    search->pickRow(0);
    testing_support::pumpEventsUntil([] { return false; }, 100);
    EXPECT_EQ(panel.getCurrentElement(), nullptr) << "the no-match line picks nothing";

    // The text is searched as typed and kept in its plain form.
    text->ChangeValue("  Pine \t DOOR ");
    // The text is kept in lower case, with the blanks at its ends removed and those between the
    // words reduced to one. "  Pine \t DOOR " becomes "pine door", held as one entry and not as
    // two.
    search->runSearch();
    EXPECT_EQ(libraryManager::getInstance().getSearchSettings().words, std::vector<std::string>{"pine door"});
    text->ChangeValue("OAK");
    auto* wholeWord = dynamic_cast<wxCheckBox*>(search->FindWindow(libSearchDlg::kWholeWordId));
    ASSERT_NE(wholeWord, nullptr);
    wholeWord->SetValue(true);
    search->runSearch();
    EXPECT_EQ(search->getListedRows(), (std::vector<std::string>{"Oak Bench", "Oak Wall"}));
    EXPECT_EQ(search->getCountText(), "Number Of Items: 2");
    EXPECT_EQ(libraryManager::getInstance().getSearchSettings().words, std::vector<std::string>{"oak"});
    search->pickRow(0);
    EXPECT_TRUE(testing_support::pumpEventsUntil(
        [&] { return panel.getCurrentElement() != nullptr && panel.getCurrentElement()->getName() == "Oak Bench"; },
        2000))
        << "the row picks its own result, not the one found first";

    // The position is kept as a distance from the owner, 57 and 61 pixels, so a new search window
    // opens beside its frame even after the frame was moved. The wait is needed because the move
    // is carried out by the window system.
    search->Move(mFrame->GetPosition() + wxPoint(57, 61));
    testing_support::pumpEventsUntil([&] { return search->GetPosition() == mFrame->GetPosition() + wxPoint(57, 61); },
                                     1000);
    search->closeWindow();
    EXPECT_FALSE(search->IsShown());
    search->Destroy();
    auto* again = new libSearchDlg(mFrame, 0xEFFFFF, &panel);
    EXPECT_EQ(again->GetPosition() - mFrame->GetPosition(), wxPoint(57, 61));
    auto* againText = dynamic_cast<wxTextCtrl*>(again->FindWindow(libSearchDlg::kTextId));
    ASSERT_NE(againText, nullptr);
    EXPECT_EQ(againText->GetValue().utf8_string(), "oak") << "the kept text comes back";
    auto* againWhole = dynamic_cast<wxCheckBox*>(again->FindWindow(libSearchDlg::kWholeWordId));
    ASSERT_NE(againWhole, nullptr);
    EXPECT_TRUE(againWhole->GetValue()) << "and so does the choice of whole words";
    again->Destroy();
    testing_support::pumpEventsUntil([] { return false; }, 50);
}

namespace {

std::vector<std::string> listItems(const wxCheckListBox& list, bool checkedOnly)
{
    // With checkedOnly the result is what the user has ticked, otherwise all that is offered. Both
    // keep the order of the list, so the two results can be compared with each other.
    std::vector<std::string> items;
    for (unsigned i = 0; i < list.GetCount(); ++i) {
        if (!checkedOnly || list.IsChecked(i)) {
            items.push_back(list.GetString(i).utf8_string());
        }
    }
    return items;
}

template <class Control>
Control& controlOf(wxWindow& window, int id)
{
    // A missing control, or one of another class, throws. The test then fails with the id in its
    // message, and callers get a reference that they need not check.
    auto* control = dynamic_cast<Control*>(window.FindWindow(id));
    if (control == nullptr) {
        throw std::runtime_error("no control " + std::to_string(id));
    }
    return *control;
}

} // namespace

TEST_F(LibraryTree, TheSearchOptionsOfferTheSearchableKindsAndForceTheFilterOfAChooser)
{
    LibraryPanel& panel = makePanel();
    libraryManager& manager = libraryManager::getInstance();
    manager.openLibrarySearch(0x1FFFFFF, &panel, false);
    libSearchDlg* search = manager.getSearchDialog();
    ASSERT_NE(search, nullptr);
    auto& types = controlOf<wxCheckListBox>(*search, libSearchDlg::kTypeListId);
    // The list goes by the name of the kind and not by its number, and it holds just the kinds
    // that can be searched for. All are ticked from the start, so switching the filter on does not
    // narrow the search until the user takes a tick away.
    const std::vector<std::string> offered = {
        "Architectural Blocks", "Backdrops", "Doors", "Doorways", "Electrical", "Fixtures (Exterior)",
        "Fixtures (Interior)", "Furnishings (Exterior)", "Furnishings (Interior)", "Geometric Shapes", "Images",
        "Materials", "Millwork", "Plants", "Sprinklers", "Windows"};
    EXPECT_EQ(listItems(types, false), offered);
    EXPECT_EQ(listItems(types, true), offered) << "every kind starts checked";
    auto& byType = controlOf<wxCheckBox>(*search, libSearchDlg::kFilterTypeId);
    EXPECT_FALSE(byType.GetValue());
    EXPECT_TRUE(byType.IsEnabled());
    EXPECT_FALSE(types.IsEnabled()) << "the kinds wait for their filter";
    byType.SetValue(true);
    // Setting the value sends no event, so the click is completed by hand. It is the event that
    // makes the window enable the list of kinds.
    wxCommandEvent toggled(wxEVT_CHECKBOX, libSearchDlg::kFilterTypeId);
    toggled.SetEventObject(&byType);
    byType.GetEventHandler()->ProcessEvent(toggled);
    EXPECT_TRUE(types.IsEnabled());
    EXPECT_EQ(controlOf<wxCheckListBox>(*search, libSearchDlg::kStyleListId).GetCount(), 11u);

    auto& makers = controlOf<wxCheckListBox>(*search, libSearchDlg::kManufacturerListId);
    // With no manufacturers in the libraries the list shows a line of text in place of names. The
    // filter for them cannot be switched on then, so that the line is not searched for as if it
    // were a name.
    EXPECT_EQ(listItems(makers, false), std::vector<std::string>{"No Manufacturers Found"});
    EXPECT_FALSE(controlOf<wxCheckBox>(*search, libSearchDlg::kFilterManufacturerId).IsEnabled());

    // A chooser of windows alone: its filter is on for good, and one kind
    // leaves nothing to choose.
    manager.openLibrarySearch(1u << 3, &panel, false, 1);
    ASSERT_EQ(manager.getSearchDialog(), search) << "the shown search is reused";
    // The mask has the single bit 3, the kind of windows. The window is the same as before and
    // refills its lists in place, so the references taken above still lead to the live controls.
    EXPECT_EQ(listItems(types, false), std::vector<std::string>{"Windows"});
    EXPECT_TRUE(byType.GetValue());
    EXPECT_FALSE(byType.IsEnabled());
    EXPECT_FALSE(types.IsEnabled());
    manager.closeSearchDialog();
    testing_support::pumpEventsUntil([] { return false; }, 50);
}

TEST_F(LibraryTree, TheSearchFindsOnlyTheCheckedKindsAndRefusesAnEmptyFilter)
{
    {
        LibraryDatabase& database =
            *LibraryDatabaseManager::getInstance().getDatabase(LibraryDatabaseManager::getUserLibraryPath());
        auto view = database.loadLibraryView(1);
        view->addItem(database.storeLibraryObject(*libraryMaterial("Oak Wall")), {"Wood"});
        database.storeLibraryView(1, std::move(view));
    }
    // The list is static so that the warning hook can reach it without capturing anything. It
    // outlives the test, and it is cleared here in case the test runs again in the same process.
    static std::vector<std::string> warnings;
    warnings.clear();
    UserQuestionHooks hooks;
    hooks.showWarning = [](const std::string& text, const char*) { warnings.push_back(text); };
    const UserQuestionHooks previous = setUserQuestionHooks(hooks);

    LibraryPanel& panel = makePanel();
    libraryManager::getInstance();
    auto* search = new libSearchDlg(mFrame, 0xEFFFFF, &panel);
    controlOf<wxTextCtrl>(*search, libSearchDlg::kTextId).ChangeValue("oak");
    auto& byType = controlOf<wxCheckBox>(*search, libSearchDlg::kFilterTypeId);
    auto& types = controlOf<wxCheckListBox>(*search, libSearchDlg::kTypeListId);
    const int materials = types.FindString("Materials");
    const int doors = types.FindString("Doors");
    ASSERT_NE(materials, wxNOT_FOUND);
    ASSERT_NE(doors, wxNOT_FOUND);

    search->runSearch();
    EXPECT_EQ(search->getListedRows(), std::vector<std::string>{"Oak Wall"}) << "no filter: every kind";

    byType.SetValue(true);
    for (unsigned i = 0; i < types.GetCount(); ++i) {
        // Doors alone are ticked while the stored element is a material, so the text matches and
        // the kind does not. Adding materials to the ticks then finds it. The kinds in the
        // criteria are sorted by number: 7 for doors, then 8 for materials.
        types.Check(i, static_cast<int>(i) == doors);
    }
    search->runSearch();
    EXPECT_EQ(search->getListedRows(), std::vector<std::string>{"Search complete with no matches"});
    EXPECT_EQ(search->getCriteria().types, std::vector<int32_t>{7});
    types.Check(static_cast<unsigned>(materials), true);
    search->runSearch();
    EXPECT_EQ(search->getListedRows(), std::vector<std::string>{"Oak Wall"});
    EXPECT_EQ(search->getCriteria().types, (std::vector<int32_t>{7, 8})) << "kinds go by number";
    EXPECT_TRUE(warnings.empty());

    // Clear All leaves the filter with nothing: the search says so and
    // keeps what it listed.
    wxCommandEvent clear(wxEVT_BUTTON, libSearchDlg::kNoTypesId);
    search->GetEventHandler()->ProcessEvent(clear);
    EXPECT_TRUE(listItems(types, true).empty());
    search->runSearch();
    // A filter that is on with nothing ticked is answered with a warning, and no search takes
    // place. The list keeps the result of the search before, which tells this apart from a search
    // that found nothing. The filter by style follows the same rule with a text of its own.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0], "You must select one or more object types when filtering by type.");
    EXPECT_EQ(search->getListedRows(), std::vector<std::string>{"Oak Wall"});

    byType.SetValue(false);
    controlOf<wxCheckBox>(*search, libSearchDlg::kFilterStyleId).SetValue(true);
    search->runSearch();
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_EQ(warnings[1], "You must select one or more object styles when filtering by style.");

    // The earlier hooks are put back before the test ends, as they are shared by the whole
    // program.
    setUserQuestionHooks(previous);
    search->Destroy();
    testing_support::pumpEventsUntil([] { return false; }, 50);
}

TEST_F(LibraryTree, TheDockedBrowsersToolsOpenTheSearchesBoundToItsPanelAndItsMenuTogglesThePanes)
{
    mFrame = new wxFrame(nullptr, wxID_ANY, "docked browser", wxDefaultPosition, wxSize(500, 500));
    auto* docked = new DockedLibraryPanel(mFrame);
    mFrame->Show();
    LibraryPanel* panel = docked->getLibraryPanel();
    ASSERT_NE(panel, nullptr);
    testing_support::pumpEventsUntil([&] { return panel->isLayoutDone(); }, 3000);

    wxToolBar& tools = *docked->getToolBar();
    std::vector<int> ids;
    std::vector<std::string> helps;
    for (size_t i = 0; i < tools.GetToolsCount(); ++i) {
        const wxToolBarToolBase* tool = tools.GetToolByPos(static_cast<int>(i));
        ids.push_back(tool->GetId());
        helps.push_back(tool->GetShortHelp().utf8_string());
    }
    // The order in which the tools were added is checked along with their ids, since the position
    // decides where the user finds them. The help texts follow the same order, and the menu below
    // uses two of them as its entries.
    EXPECT_EQ(ids, (std::vector<int>{469, 20134, 23450, 554, 551, 758}));
    EXPECT_EQ(helps, (std::vector<std::string>{"Library Search", "Plant Chooser", "Download Library Catalogs",
                                               "Show/Hide Selection Panel", "Show/Hide Preview Panel",
                                               "Toggle Preview Display"}));

    libraryManager& manager = libraryManager::getInstance();
    const auto press = [&](int id) {
        wxCommandEvent event(wxEVT_TOOL, id);
        event.SetEventObject(&tools);
        docked->GetEventHandler()->ProcessEvent(event);
    };
    // The render toggle follows and flips preference 212.
    const bool rendered = getPrefMgr().getFlag(library_browser::kRenderPreviewPreference);
    EXPECT_EQ(tools.GetToolState(DockedLibraryPanel::kToolRenderToggle), rendered);
    press(DockedLibraryPanel::kToolRenderToggle);
    EXPECT_EQ(getPrefMgr().getFlag(library_browser::kRenderPreviewPreference), !rendered);
    EXPECT_EQ(tools.GetToolState(DockedLibraryPanel::kToolRenderToggle), !rendered);
    press(DockedLibraryPanel::kToolRenderToggle);
    EXPECT_EQ(getPrefMgr().getFlag(library_browser::kRenderPreviewPreference), rendered);

    press(DockedLibraryPanel::kToolPlantSearch);
    plantSearchDlg* chooser = manager.getPlantSearchDialog();
    ASSERT_NE(chooser, nullptr);
    EXPECT_TRUE(chooser->IsShown());
    // The panel holds a link to the search whose results it takes. It changes from the plant
    // chooser to the library search together with the windows, because opening one kind of search
    // closes the other.
    EXPECT_EQ(panel->getSearchWindow(), chooser->getSearchWindow()) << "picks go to the docked browser";
    press(DockedLibraryPanel::kToolPlantSearch);
    EXPECT_EQ(manager.getPlantSearchDialog(), chooser) << "a shown chooser is kept";
    press(DockedLibraryPanel::kToolSearch);
    EXPECT_EQ(manager.getPlantSearchDialog(), nullptr) << "the library search replaces it";
    ASSERT_NE(manager.getSearchDialog(), nullptr);
    EXPECT_EQ(panel->getSearchWindow(), &manager.getSearchDialog()->getSearchWindow());
    manager.closeSearchDialog();

    // The menu: both toggles, checked while their panes show; choosing
    // one hides its pane.
    const auto checks = [&] {
        // The menu is built anew for every call, so its check marks show the state at that moment.
        // An entry has the same id as the tool, and choosing it must change the preference, the
        // tool's look and the mark in the next menu alike.
        const std::unique_ptr<wxMenu> menu = docked->makeContextMenu();
        std::vector<std::string> entries;
        for (const wxMenuItem* item : menu->GetMenuItems()) {
            entries.push_back(item->GetItemLabelText().utf8_string() + (item->IsChecked() ? " [x]" : " [ ]"));
        }
        return entries;
    };
    EXPECT_EQ(checks(), (std::vector<std::string>{"Show/Hide Selection Panel [x]", "Show/Hide Preview Panel [x]"}));
    wxCommandEvent chosen(wxEVT_MENU, DockedLibraryPanel::kToolSelectionToggle);
    docked->GetEventHandler()->ProcessEvent(chosen);
    EXPECT_TRUE(libraryManager::hasAttribute(library_browser::kSelectionPaneHidden));
    EXPECT_FALSE(tools.GetToolState(DockedLibraryPanel::kToolSelectionToggle));
    EXPECT_EQ(checks(), (std::vector<std::string>{"Show/Hide Selection Panel [ ]", "Show/Hide Preview Panel [x]"}));
    testing_support::pumpEventsUntil([] { return false; }, 50);
}

TEST_F(LibraryTree, DraggingInThePreviewTurnsASymbolAndNothingElse)
{
    const std::string path = LibraryDatabaseManager::getUserLibraryPath();
    fillLibraryFile(path, UserCategory, {{"Oak Floor", {"Floors"}}});
    {
        LibraryDatabase database(path);
        baseSymbol sink(nullptr);
        sink.setName("Sink");
        const std::shared_ptr<libSymbolElement> element = libSymbolElement::createFromObject(sink);
        element->setName("Sink");
        element->setKind(0);
        auto view = database.loadLibraryView(1);
        ASSERT_NE(view, nullptr);
        view->addItem(database.storeLibraryObject(*element), {"Fixtures"});
        database.storeLibraryView(1, std::move(view));
    }
    DockedLibraryPanel* docked = &openDockedBrowser();
    LibraryPanel& panel = *docked->getLibraryPanel();
    LibraryTreeControl& tree = *panel.getTreeControl();
    LibraryPreviewPanel& preview = *panel.getPreviewPanel();
    // The three events make up one drag: the button goes down, the mouse moves with the button
    // held, the button comes up. m_leftDown is set on the first two, since a move without it does
    // not count as dragging. The events go directly to the pane, so the real mouse pointer plays
    // no part.
    const auto drag = [&](int fromX, int fromY, int toX, int toY) {
        wxMouseEvent down(wxEVT_LEFT_DOWN);
        down.m_x = fromX;
        down.m_y = fromY;
        down.m_leftDown = true;
        preview.GetEventHandler()->ProcessEvent(down);
        wxMouseEvent move(wxEVT_MOTION);
        move.m_x = toX;
        move.m_y = toY;
        move.m_leftDown = true;
        preview.GetEventHandler()->ProcessEvent(move);
        wxMouseEvent up(wxEVT_LEFT_UP);
        up.m_x = toX;
        up.m_y = toY;
        preview.GetEventHandler()->ProcessEvent(up);
    };
    // A pixel turns the picture by pi / 240, which is 0.75 degrees. Moving 30 to the right gives a
    // spin of -30 k, or -22.5 degrees, and 20 downwards a tilt of 20 k, or 15 degrees.
    constexpr double k = 3.14159265358979323846 / 240.0;
    struct Case {
        const char* folder;
        const char* item;
        bool turns;
    } const cases[] = {{"Fixtures", "Sink", true}, {"Floors", "Oak Floor", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        const wxTreeItemId node = childNamed(tree, childNamed(tree, tree.findCategory(UserCategory), c.folder), c.item);
        ASSERT_TRUE(node.IsOk());
        tree.SelectItem(node);
        testing_support::pumpEventsUntil(
            [&] { return panel.getCurrentElement() != nullptr && panel.getCurrentElement()->getName() == c.item; },
            2000);
        ASSERT_NE(panel.getCurrentElement(), nullptr);
        ASSERT_EQ(panel.getCurrentElement()->getName(), c.item);
        EXPECT_EQ(panel.getCurrentElement()->isPreviewOrbitable(), c.turns);
        preview.Refresh();
        preview.Update();
        EXPECT_EQ(preview.getShownCursor(), c.turns ? "CURRORBIT" : "") << "the orbit cursor over a picture that turns";
        drag(10, 10, 40, 30);
        EXPECT_NEAR(preview.getSpin(), c.turns ? -30 * k : 0.0, 1e-12);
        EXPECT_NEAR(preview.getTilt(), c.turns ? 20 * k : 0.0, 1e-12);
        // A second drag goes on from where the first left the picture.
        drag(50, 50, 45, 50);
        EXPECT_NEAR(preview.getSpin(), c.turns ? -25 * k : 0.0, 1e-12);
        const std::unique_ptr<wxMenu> menu = docked->makeContextMenu();
        EXPECT_EQ(menu->FindItem(DockedLibraryPanel::kResetPreviewCommand) != nullptr, c.turns)
            << "Reset Preview only for a picture that turns";
        wxMouseEvent moved(wxEVT_MOTION);
        moved.m_x = 90;
        moved.m_y = 90;
        preview.GetEventHandler()->ProcessEvent(moved);
        EXPECT_NEAR(preview.getSpin(), c.turns ? -25 * k : 0.0, 1e-12) << "no button, no turn";
        panel.resetPreview();
        EXPECT_EQ(preview.getSpin(), 0.0);
        EXPECT_EQ(preview.getTilt(), 0.0);
    }
}

TEST_F(LibraryTree, TheDockedPreviewRendersACabinetModuleInItsMaterial)
{
    FrontFloor front;
    const int16_t redIndex = addRedMaterial(*front.document.getGenInfo());
    cabinet module(Location2(30, 40), 24 * 16, 24 * 16, 36 * 16, 0, front.floor);
    for (int32_t part = 0; part < cabinet::cabNumberOfMaterials; ++part) {
        module.setMaterialNumber(part, redIndex);
    }
    const std::string path = LibraryDatabaseManager::getUserLibraryPath();
    fillLibraryFile(path, UserCategory, {{"Oak Floor", {"Floors"}}});
    {
        LibraryDatabase database(path);
        // The element is made from the cabinet with kind 6 and stored beside a floor material. The
        // block closes the database before the browser is opened, so the browser reads the
        // finished library. The red number refers to the material of this document, and the colour
        // has to survive being stored and loaded.
        libSymbolElement element(nullptr, &module, true, 6);
        element.setName("Base");
        auto view = database.loadLibraryView(1);
        ASSERT_NE(view, nullptr);
        view->addItem(database.storeLibraryObject(element), {"Cabinets"});
        database.storeLibraryView(1, std::move(view));
    }
    const wxImage shown = dockedPreviewOf("Cabinets", "Base");
    ASSERT_TRUE(shown.IsOk());
    const int x = shown.GetWidth() / 2;
    const int y = shown.GetHeight() / 2;
    const int r = shown.GetRed(x, y);
    // The middle pixel must be redder than green and blue by more than 40. This is the same margin
    // as in the tests without a browser, so shading does not matter here either.
    EXPECT_GT(r, shown.GetGreen(x, y) + 40) << "the red cabinet at the middle of the pane";
    EXPECT_GT(r, shown.GetBlue(x, y) + 40);
}

TEST_F(LibraryTree, TheDockedPreviewShowsACabinetDoorInACarcass)
{
    FrontFloor front;
    const int16_t redIndex = addRedMaterial(*front.document.getGenInfo());
    // The carcass takes its materials from the plan's defaults, and these are all made red so that
    // it can be told from the background. The door is kind 5 on both the symbol and the element,
    // which is what calls for a carcass.
    for (int kind = 0; kind < 43; ++kind) {
        front.document.getGenInfo()->setDefaultMaterialNumber(kind, redIndex);
    }
    const std::string path = LibraryDatabaseManager::getUserLibraryPath();
    fillLibraryFile(path, UserCategory, {{"Oak Floor", {"Floors"}}});
    {
        LibraryDatabase database(path);
        baseSymbol door(nullptr);
        door.setName("Shaker Door");
        door.setSymbolKind(5);
        door.setDimension(0, 15.0);
        door.setDimension(1, 0.75);
        door.setDimension(2, 30.0);
        const std::shared_ptr<libSymbolElement> element = libSymbolElement::createFromObject(door);
        element->setName("Shaker Door");
        element->setKind(5);
        auto view = database.loadLibraryView(1);
        ASSERT_NE(view, nullptr);
        view->addItem(database.storeLibraryObject(*element), {"Doors"});
        database.storeLibraryView(1, std::move(view));
    }
    const wxImage shown = dockedPreviewOf("Doors", "Shaker Door");
    ASSERT_TRUE(shown.IsOk());
    // The carcass round the door stands at the middle of the pane, in the
    // plan's default materials; the door alone would be a thin slab.
    const auto reddish = [&](int x, int y) {
        return shown.GetRed(x, y) > shown.GetGreen(x, y) + 40 && shown.GetRed(x, y) > shown.GetBlue(x, y) + 40;
    };
    int red = 0;
    for (int y = 0; y < shown.GetHeight(); ++y) {
        for (int x = 0; x < shown.GetWidth(); ++x) {
            red += reddish(x, y) ? 1 : 0;
        }
    }
    // A tenth of the pane's area is asked for, worked out from the size of the picture because the
    // pane's size depends on the frame. The middle is checked as well, so that a large red area
    // off to one side would not do.
    EXPECT_GT(red, shown.GetWidth() * shown.GetHeight() / 10) << "a carcass fills a good part of the pane";
    EXPECT_TRUE(reddish(shown.GetWidth() / 2, shown.GetHeight() / 2)) << "the carcass at the middle of the pane";
}

TEST_F(LibraryTree, ShutdownLetsGoOfTheSearchWindowAndTheActiveElementAndMakesNoManager)
{
    LibraryPanel& panel = makePanel();
    libraryManager& manager = libraryManager::getInstance();
    ASSERT_TRUE(manager.openLibrarySearch(0x1FFFFFF, &panel, false));
    // The weak reference turns null by itself when the window is destroyed. It can be asked after
    // the window has gone, which a plain pointer could not.
    wxWeakRef<wxWindow> search(manager.getSearchDialog());
    manager.loadKindNames();
    auto element = std::make_shared<libObjectElement>(std::make_shared<matDesc>(), true);
    manager.setActiveElement(element);
    libraryManager::shutdown();
    EXPECT_TRUE(libraryManager::exists()) << "the manager itself ends later";
    EXPECT_EQ(manager.getSearchDialog(), nullptr);
    EXPECT_EQ(manager.getActiveElement(), nullptr);
    // A use count of 1 means that just the local variable still holds the element. A share kept by
    // the manager would make it live on beyond shutdown.
    EXPECT_EQ(element.use_count(), 1) << "the manager's share is gone";
    testing_support::pumpEventsUntil([&] { return !search; }, 2000);
    EXPECT_FALSE(search) << "the search window is gone";
    // Shutdown empties the kind names too. Loading them a second time on the same manager has to
    // give the full 27, so a manager that has been shut down can still be used until terminate.
    manager.loadKindNames();
    ASSERT_EQ(manager.getKindNames().size(), 27u) << "kind names are loaded again";

    libraryManager::terminate();
    // With the manager gone, shutdown has nothing to let go of. It must not fetch the manager in
    // the way that creates it, or the program would end with a new one.
    libraryManager::shutdown();
    EXPECT_FALSE(libraryManager::exists()) << "shutdown makes no manager";
}

} // namespace

namespace {

std::shared_ptr<libObjectElement> zonedPlant(const std::string& name, int32_t zoneMin, int32_t zoneMax)
{
    // The common and the scientific name differ by the word in front, so a test can tell from a
    // listed row which of the two is shown. Kind 21 goes on the element.
    auto plant = std::make_shared<plantImage>(nullptr);
    plant->setCommonName(name);
    plant->setScientificName("Acer " + name);
    plant->setZoneRange(zoneMin, zoneMax);
    auto element = std::make_shared<libObjectElement>(plant, true);
    element->setName(name);
    element->setKind(21);
    return element;
}


} // namespace

TEST_F(LibraryTree, ThePlantChooserOpensOnceSearchesByZoneAndGivesBackTheSearchSettings)
{
    libraryManager& manager = libraryManager::getInstance();
    LibraryDatabaseManager& databases = LibraryDatabaseManager::getInstance();
    LibraryDatabase* user = databases.getDatabase(databases.getUserLibraryPath());
    ASSERT_NE(user, nullptr);
    // The plants are stored without being filed in a view, so the search finds its results among
    // the rows and does not need the tree's folders.
    user->storeLibraryObject(*zonedPlant("Low", 3, 5));
    user->storeLibraryObject(*zonedPlant("Cold", 8, 10));
    user->storeLibraryObject(*zonedPlant("Wide", 1, 9));

    // These settings are different from what the chooser starts with. They have to be put aside
    // while the chooser is open and must return, both the words and the switch, when it closes.
    LibrarySearchCriteria before;
    before.words = {"oak"};
    before.wholeWords = true;
    manager.setSearchSettings(before);

    manager.openPlantChooser(nullptr);
    plantSearchDlg* chooser = manager.getPlantSearchDialog();
    ASSERT_NE(chooser, nullptr);
    EXPECT_TRUE(chooser->IsShown());
    EXPECT_EQ(chooser->GetTitle().utf8_string(), "Plant Chooser");
    EXPECT_TRUE(manager.getSearchSettings().words.empty()) << "the chooser's own settings while it lives";
    manager.openPlantChooser(nullptr);
    EXPECT_EQ(manager.getPlantSearchDialog(), chooser) << "a shown chooser is kept";

    // Zones 5 to 7: entries 4 and 6 of the lists "1" to "15".
    ASSERT_TRUE(testing_support::chooseEntry(*chooser, PlantAttributesPanel::kZoneFrom, 4));
    // The entry's position is one less than its zone, so 4 and 6 mean zones 5 to 7. A plant
    // matches when its range overlaps this one: Low (3 to 5) touches it at 5, Wide (1 to 9) covers
    // it, and Cold (8 to 10) begins too late.
    ASSERT_TRUE(testing_support::chooseEntry(*chooser, PlantAttributesPanel::kZoneTo, 6));
    testing_support::clickControl(*chooser, plantSearchDlg::kSearchId);
    ASSERT_NE(chooser->getSearchWindow(), nullptr);
    // Which names are shown is a choice that lasts beyond a single window, so it may already have
    // been changed before this test. The first list is therefore compared with the rows that fit
    // the current choice.
    const bool common = libSearchWindow::showsCommonNames();
    EXPECT_EQ(chooser->getSearchWindow()->getListedRows(),
              common ? (std::vector<std::string>{"Low", "Wide"}) : (std::vector<std::string>{"Acer Low", "Acer Wide"}));

    // The names shown switch with the same plant kept selected; the choice
    // lasts for the next chooser.
    libSearchWindow& results = *chooser->getSearchWindow();
    auto* commonName = dynamic_cast<wxRadioButton*>(results.FindWindow(libSearchWindow::kCommonNameId));
    auto* scientificName = dynamic_cast<wxRadioButton*>(results.FindWindow(libSearchWindow::kScientificNameId));
    ASSERT_NE(commonName, nullptr);
    ASSERT_NE(scientificName, nullptr);
    // The buttons are compared with the size wxWidgets itself finds best for them, so the check
    // holds for other fonts and themes.
    for (wxRadioButton* choice : {commonName, scientificName}) {
        EXPECT_GE(choice->GetSize().GetHeight(), choice->GetBestSize().GetHeight())
            << "a name choice is squeezed below the height its mark needs";
        EXPECT_GE(choice->GetSize().GetWidth(), choice->GetBestSize().GetWidth())
            << "a name choice is squeezed below the width its mark and text need";
    }
    EXPECT_EQ(commonName->GetValue(), common);
    const auto choose = [&](wxRadioButton* button) {
        // Setting the button from code sends no event, so the choice is delivered by hand, as with
        // the checkboxes.
        button->SetValue(true);
        wxCommandEvent chosen(wxEVT_RADIOBUTTON, button->GetId());
        chosen.SetEventObject(button);
        button->GetEventHandler()->ProcessEvent(chosen);
    };
    choose(scientificName);
    ASSERT_EQ(results.getListedRows(), (std::vector<std::string>{"Acer Low", "Acer Wide"}));
    // The second row is picked while the scientific names are shown. When the names change, the
    // rows are filled anew, and the selection has to be found again by the plant and not by its
    // text, since "Acer Wide" has become "Wide".
    results.pickRow(1);
    choose(commonName);
    EXPECT_EQ(results.getListedRows(), (std::vector<std::string>{"Low", "Wide"}));
    wxListCtrl& list = *results.getList();
    const long selected = list.GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
    ASSERT_GE(selected, 0);
    EXPECT_EQ(list.GetItemText(selected).utf8_string(), "Wide") << "the same plant stays selected";
    EXPECT_FALSE(results.getViewItemButton()->IsEnabled());
    EXPECT_TRUE(libSearchWindow::showsCommonNames());
    EXPECT_EQ(chooser->getCriteria().getZoneMin(), 5);
    EXPECT_EQ(chooser->getCriteria().getZoneMax(), 7);

    // Close.
    testing_support::clickControl(*chooser, IDCANCEL);
    // The closed chooser is hidden, and the search settings are back at this point, before another
    // one is opened. The next call must not show the hidden window again but make a new one, which
    // starts with the common names chosen last.
    EXPECT_FALSE(chooser->IsShown());
    EXPECT_EQ(manager.getSearchSettings().words, before.words);
    EXPECT_TRUE(manager.getSearchSettings().wholeWords);

    // Opened again, a closed chooser makes way for a new one.
    manager.openPlantChooser(nullptr);
    ASSERT_NE(manager.getPlantSearchDialog(), nullptr);
    EXPECT_TRUE(manager.getPlantSearchDialog()->IsShown());
    ASSERT_NE(manager.getPlantSearchDialog()->getSearchWindow(), nullptr);
    auto* againCommon = dynamic_cast<wxRadioButton*>(
        manager.getPlantSearchDialog()->getSearchWindow()->FindWindow(libSearchWindow::kCommonNameId));
    ASSERT_NE(againCommon, nullptr);
    EXPECT_TRUE(againCommon->GetValue()) << "the new chooser shows the names last chosen";
    manager.closeSearchDialog();
    EXPECT_EQ(manager.getPlantSearchDialog(), nullptr);
    EXPECT_EQ(manager.getSearchSettings().words, before.words);
    testing_support::pumpEventsUntil([] { return false; }, 50);
}
