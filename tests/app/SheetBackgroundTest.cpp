// What a plan window draws under its plan, on the window's own buffer: the
// reference grid at each spacing it shows with (nothing when too fine, faded
// when fine, its colour when coarse), drawn so that drawing it again gives
// the pixels back and left out in print preview; the paper of the page setup
// with its shadow and the lines where its printed pages meet, as far apart as
// "Print Overlap" leaves them.
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <wx/settings.h>

#include "common/SheetFrames.h"
#include "PlanWindowSupport.h"
#include "app/FloorPlanWindow.h"
#include "app/FloorPlanWindowClass.h"
#include "images/SheetLayout.h"
#include "cad/Line.h"
#include "cad/picture.h"
#include "dialogs/DialogRunner.h"
#include "common/ReportWatch.h"
#include "common/StateGuards.h"
#include "document/genPlanInfo.h"
#include "draw/windContext.h"
#include "foundation/Units.h"
#include "foundation/devTrans.h"
#include "images/printerSetupInfo.h"
#include "images/sheetSetup.h"
#include "model/editGrid.h"
#include "shell/PrefMgr.h"
#include "shell/TovelView.h"
#include "shell/WindowShell.h"

using planwin_test::FrameGuard;
using planwin_test::makeDocumentWithSettings;
using planwin_test::bufferPixel;
using planwin_test::repaint;
using testing_support::HookGuard;
using testing_support::PreferencesGuard;
using testing_support::pumpEventsUntil;

namespace {

constexpr int64_t kSheetBackgroundWhite = 0xFFFFFF;

// A colour as the window's buffer answers its pixels.
int64_t pixelOf(const rgbColor& c)
{
    return host::makeDeviceColor(c.red, c.green, c.blue);
}

rgbColor systemColour(wxSystemColour which)
{
    const wxColour colour = wxSystemSettings::GetColour(which);
    return rgbColor(colour.Red(), colour.Green(), colour.Blue());
}

class SheetBackground : public ::testing::Test {
protected:
    SheetBackground()
    {
        getPrefMgr().setColor(kPrefBackgroundColor, rgbColor(255, 255, 255));
        mDocument = makeDocumentWithSettings();
        mWindow = createFloorPlanWindow(mDocument->getFloorPlan(1), mDocument, "Plan");
        // As a plan read from a file without paper: the window gave the new
        // plan the preferences' sheet, the tests lay out their own.
        mDocument->getFloorPlan(1)->getSheetSetup() = sheetSetup();
        mDocument->getFloorPlan(1)->getPicture().resetSheetFrame();
        pumpEventsUntil([] { return false; }, 150);
        // A zoom of the user's own ends the fitting of the plan to the
        // window's first sizes.
        mWindow->zoomByFactor(1.0, 0, 0);
        mWindow->getClientSize(mWidth, mHeight);
    }

    TovelView& view() { return *mWindow->getViewPtr(); }
    genPlanInfo& settings() { return *view().getGenInfo(); }

    // The plan origin at the window's top-left corner, the given number of
    // pixels to a plan unit.
    void showPixelsPerUnit(double pixels)
    {
        view().setTransform2D(devTrans(mWidth, mHeight, mWidth / pixels, mHeight / pixels));
    }

    // A line grid of one plan unit a step, in the colour.
    editGrid& lineGrid(const rgbColor& colour)
    {
        editGrid& grid = settings().getReferenceGrid();
        grid.mShown = true;
        grid.mStyle = false;
        grid.mSpacing = gLengthSubdivisions;
        grid.mColor = colour;
        return grid;
    }

    // The pixels of the buffer's top-left corner.
    std::vector<int64_t> corner(int size = 60)
    {
        std::vector<int64_t> pixels;
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                pixels.push_back(bufferPixel(*mWindow, x, y));
            }
        }
        return pixels;
    }

    PreferencesGuard mPreferences;
    UnitSystemGuard mUnits{false};
    testing_support::ReportWatch mWatch;
    FrameGuard mFrame;
    std::shared_ptr<Document> mDocument;
    FloorPlanWindow* mWindow = nullptr;
    int32_t mWidth = 0;
    int32_t mHeight = 0;
};

} // namespace

TEST(SheetBackgroundNumbers, AGridFadesBetweenThreeAndTenPixelsAStep)
{
    const rgbColor colour(40, 80, 120);
    struct Case {
        double pixels;
        bool drawn;
        rgbColor expected;
    };
    const std::vector<Case> cases = {
        {2.9, false, {}},
        {3.0, true, rgbColor(255, 255, 255)},
        // fade 0.65: c + (255 - c) x 0.65, truncated
        {6.5, true, rgbColor(179, 193, 207)},
        {10.0, true, colour},
        {40.0, true, colour},
    };
    for (const Case& c : cases) {
        const std::optional<rgbColor> got = referenceGridColor(colour, c.pixels);
        ASSERT_EQ(got.has_value(), c.drawn) << c.pixels << " px";
        if (got) {
            EXPECT_EQ(pixelOf(*got), pixelOf(c.expected)) << c.pixels << " px";
        }
    }
}

TEST(SheetBackgroundNumbers, PrintOverlapIsHeldBetweenNoneAndAFifth)
{
    const std::vector<std::pair<int32_t, double>> cases = {{-5, 1.0}, {0, 1.0}, {10, 0.9}, {20, 0.8}, {30, 0.8}};
    for (const auto& [overlap, share] : cases) {
        EXPECT_DOUBLE_EQ(pageShareForOverlap(overlap), share) << overlap << " %";
    }
}

TEST(SheetBackgroundNumbers, PaperInMillimetresIsMeasuredInInchesAndTurnsInLandscape)
{
    sheetSetup setup;
    setup.setPaperWidth(254.0);
    setup.setPaperHeight(127.0);
    setup.setPaperMetric(true);
    EXPECT_EQ(setup.getPaperWidthInches(), 10.0);
    EXPECT_EQ(setup.getPaperHeightInches(), 5.0);
    setup.setLandscape(true);
    EXPECT_EQ(setup.getPaperWidthInches(), 5.0);
    EXPECT_EQ(setup.getPaperHeightInches(), 10.0);
    // At a quarter inch to the foot the 10-inch sheet is 40 feet of plan.
    setup.setLandscape(false);
    const PictureBounds bounds{0.0, 0.0, 100.0, 50.0, 0.0};
    const SheetPlacement sheet = placeSheet(setup, bounds, 1.0, 1.0);
    EXPECT_DOUBLE_EQ(sheet.width, 480.0);
    EXPECT_DOUBLE_EQ(sheet.height, 240.0);
    EXPECT_DOUBLE_EQ(sheet.centre.x, 50.0);
    EXPECT_DOUBLE_EQ(sheet.centre.y, 25.0);
}

TEST(SheetBackgroundNumbers, PagesAreCountedToATenthBeforeTheyAreRoundedUp)
{
    EXPECT_EQ(tileCount(1.0, 8.5, 8.0, 8.5), 1);
    EXPECT_EQ(tileCount(1.0, 20.4, 10.0, 11.0), 2);
    EXPECT_EQ(tileCount(1.0, 20.6, 10.0, 11.0), 3);
    EXPECT_EQ(tileCount(1.0, 20.0, 10.0, 11.0), 2);
    EXPECT_EQ(tileCount(0.9, 20.0, 8.0, 8.5), 3);
}

TEST(SheetBackgroundNumbers, ADamagedSetUpDividesTheSheetIntoABoundedCount)
{
    // A printable area of a thousandth of an inch on a wide sheet, one beyond
    // what an int holds, and values that are no numbers at all.
    const double noNumber = std::numeric_limits<double>::quiet_NaN();
    const double endless = std::numeric_limits<double>::infinity();
    const struct {
        double share, total, printable, physical;
    } cases[] = {{1.0, 1.0e6, 0.001, 8.5},   {1.0, 1.0e7, 0.001, 8.5}, {1.0, 1.0e300, 1.0e-300, 8.5},
                 {1.0, noNumber, 8.0, 8.5}, {1.0, 20.0, noNumber, 8.5}, {1.0, endless, 8.0, 8.5}};
    for (const auto& c : cases) {
        const int32_t pages = tileCount(c.share, c.total, c.printable, c.physical);
        EXPECT_GE(pages, 1) << c.total << " on " << c.printable;
        EXPECT_LE(pages, 1000) << c.total << " on " << c.printable;
    }
    // The bound keeps the count of a sheet far beyond it, not one.
    EXPECT_EQ(tileCount(1.0, 1.0e6, 0.001, 8.5), 1000);
    EXPECT_EQ(tileCount(1.0, 900.0, 1.0, 8.5), 900);
}

TEST_F(SheetBackground, TheGridShowsByTheSpacingItHasOnTheScreen)
{
    const rgbColor colour(40, 80, 120);
    lineGrid(colour);
    struct Case {
        double pixels;
        // A pixel on a vertical line of the grid, one between its lines.
        int onX;
        int between;
        int64_t expected;
    };
    const std::vector<Case> cases = {
        {2.9, 3, 1, kSheetBackgroundWhite},
        // White drawn over white.
        {3.0, 3, 1, kSheetBackgroundWhite},
        {6.5, 13, 10, pixelOf(rgbColor(179, 193, 207))},
        {10.0, 20, 15, pixelOf(colour)},
        {25.0, 50, 40, pixelOf(colour)},
    };
    for (const Case& c : cases) {
        showPixelsPerUnit(c.pixels);
        repaint(*mWindow);
        EXPECT_EQ(bufferPixel(*mWindow, c.onX, 1), c.expected) << c.pixels << " px";
        EXPECT_EQ(bufferPixel(*mWindow, c.between, 1), kSheetBackgroundWhite) << c.pixels << " px";
        if (c.pixels < 3.0) {
            // Nothing at all of a grid too fine to show.
            for (const int64_t pixel : corner()) {
                ASSERT_EQ(pixel, kSheetBackgroundWhite) << c.pixels << " px";
            }
        }
    }
}

TEST_F(SheetBackground, DrawingTheGridTwiceGivesThePixelsBack)
{
    editGrid& grid = lineGrid(rgbColor(200, 30, 60));
    showPixelsPerUnit(7.0);
    grid.mShown = false;
    repaint(*mWindow);
    const std::vector<int64_t> without = corner();
    grid.mShown = true;
    {
        windContext context(&view(), mWindow->getBufferKey());
        const ContextRect all{0.0, 0.0, static_cast<double>(mWidth), static_cast<double>(mHeight)};
        mWindow->drawReferenceGrid(grid, view(), all, context);
        EXPECT_NE(corner(), without);
        mWindow->drawReferenceGrid(grid, view(), all, context);
    }
    EXPECT_EQ(corner(), without);
}

TEST_F(SheetBackground, TheGridsAreLeftOutInPrintPreviewAndTheSecondOnlyWhenShown)
{
    const rgbColor colour(0, 0, 255);
    lineGrid(colour);
    showPixelsPerUnit(10.0);
    view().setPrintPreview(true);
    repaint(*mWindow);
    EXPECT_EQ(bufferPixel(*mWindow, 20, 5), kSheetBackgroundWhite);
    view().setPrintPreview(false);
    repaint(*mWindow);
    EXPECT_EQ(bufferPixel(*mWindow, 20, 5), pixelOf(colour));

    // The snap grid, of two units a step, joins in only while it is shown.
    settings().getReferenceGrid().mShown = false;
    editGrid& snap = settings().getSnapGrid();
    snap.mSpacing = 2.0 * gLengthSubdivisions;
    snap.mStyle = false;
    snap.mColor = rgbColor(255, 0, 0);
    snap.mShown = false;
    repaint(*mWindow);
    EXPECT_EQ(bufferPixel(*mWindow, 40, 5), kSheetBackgroundWhite);
    snap.mShown = true;
    repaint(*mWindow);
    EXPECT_EQ(bufferPixel(*mWindow, 40, 5), pixelOf(rgbColor(255, 0, 0)));
    EXPECT_EQ(bufferPixel(*mWindow, 30, 5), kSheetBackgroundWhite);
}

TEST_F(SheetBackground, ThePaperShowsWithItsShadowAndThePagesMeetWherePrintOverlapLeavesThem)
{
    // 8 pixels to the inch of paper: the drawing scale is one to one.
    showPixelsPerUnit(8.0);
    // The picture's frame: pixels 40 to 200 across and 80 to 160 down.
    sheetSetup& setup = planwin_test::layOutWideSheet(*mDocument->getFloorPlan(1));

    const int64_t workspace = pixelOf(systemColour(wxSYS_COLOUR_APPWORKSPACE));
    const int64_t shadow = pixelOf(systemColour(wxSYS_COLOUR_3DDKSHADOW));
    const int64_t grey = pixelOf(rgbColor(192, 192, 192));
    struct Case {
        int32_t overlap;
        // The first line where two pages meet: 5 + 0.25 + share x 8 inches.
        int meetX;
    };
    for (const Case& c : std::vector<Case>{{10, 100}, {30, 93}, {-5, 106}}) {
        getPrefMgr().values().setInt(11, c.overlap);
        repaint(*mWindow);
        const std::string label = std::to_string(c.overlap) + " %";
        EXPECT_EQ(bufferPixel(*mWindow, 20, 120), workspace) << label;
        EXPECT_EQ(bufferPixel(*mWindow, 60, 120), kSheetBackgroundWhite) << label;
        // A quarter inch of shadow right of the paper and below it.
        EXPECT_EQ(bufferPixel(*mWindow, 201, 120), shadow) << label;
        EXPECT_EQ(bufferPixel(*mWindow, 120, 161), shadow) << label;
        EXPECT_EQ(bufferPixel(*mWindow, 120, 163), workspace) << label;
        EXPECT_EQ(bufferPixel(*mWindow, c.meetX, 120), grey) << label;
        EXPECT_EQ(bufferPixel(*mWindow, c.meetX - 2, 120), kSheetBackgroundWhite) << label;
        EXPECT_EQ(bufferPixel(*mWindow, c.meetX + 2, 120), kSheetBackgroundWhite) << label;
    }

    // Without the sheet shown there is no paper, only the background.
    setup.setShowsSheet(false);
    repaint(*mWindow);
    EXPECT_EQ(bufferPixel(*mWindow, 20, 120), kSheetBackgroundWhite);
    EXPECT_EQ(bufferPixel(*mWindow, 201, 120), kSheetBackgroundWhite);
    EXPECT_EQ(bufferPixel(*mWindow, 100, 120), kSheetBackgroundWhite);
    EXPECT_EQ(mWatch.added().size(), 0u);
}

TEST_F(SheetBackground, ThePageCommandsFitTheScaleCentreThePaperAndForgetThePrinter)
{
    plan& floor = *mDocument->getFloorPlan(1);
    sheetSetup& setup = floor.getSheetSetup();
    setup.setPaperWidth(10.0);
    setup.setPaperHeight(10.0);
    setup.setScale(drawingScale(0.25, "in", 1.0, "in"));
    const pictframe frame = testing_support::uprightSheetFrame(Location2(0.0, 0.0), 100.0, 100.0);
    floor.getPicture().copySheetFrameFrom(frame);
    // A square of 30 whose lower left corner is at (-7, 3).
    floor.addAnnotation(new Line(pvector(Location2(-7.0, 3.0), Location2(23.0, 33.0))));

    // Centring moves only the frame, over the middle of what the plan shows.
    int32_t changes = mDocument->getChangeCount();
    EXPECT_TRUE(mWindow->dispatchCommand(mdiWindow::kCentrePaperCommand));
    EXPECT_EQ(mDocument->getChangeCount(), changes + 1);
    EXPECT_DOUBLE_EQ(setup.getScale().getPaperLength(), 0.25);
    const DoubleRect centred = testing_support::sheetFrameRect(floor.getPicture().findSheetFrame());
    EXPECT_DOUBLE_EQ(centred.x1 - centred.x0, 100.0);
    EXPECT_DOUBLE_EQ(centred.x0 + 50.0, 8.0);
    EXPECT_DOUBLE_EQ(centred.y0 + 50.0, 18.0);

    // Scale to Fit: at a half inch to the inch the 30 fit the 10 inches.
    changes = mDocument->getChangeCount();
    EXPECT_TRUE(mWindow->dispatchCommand(mdiWindow::kScaleToFitCommand));
    EXPECT_EQ(mDocument->getChangeCount(), changes + 1);
    EXPECT_DOUBLE_EQ(setup.getScale().getPaperLength(), 0.5);
    EXPECT_DOUBLE_EQ(setup.getScale().getPlanLength(), 1.0);
    const DoubleRect fitted = testing_support::sheetFrameRect(floor.getPicture().findSheetFrame());
    EXPECT_DOUBLE_EQ(fitted.x1 - fitted.x0, 20.0);
    EXPECT_DOUBLE_EQ(fitted.x0 + 10.0, 8.0);

    // Clear Printer Info forgets the chosen printer.
    printerSetupInfo& printer = floor.getPrinterSetup();
    printer.setDeviceMode({1, 2, 3});
    printer.setDeviceNames({4, 5});
    changes = mDocument->getChangeCount();
    EXPECT_TRUE(mWindow->dispatchCommand(mdiWindow::kClearPrinterInfoCommand));
    EXPECT_FALSE(printer.hasPrinterInfo());
    EXPECT_EQ(mDocument->getChangeCount(), changes + 1);
}

TEST_F(SheetBackground, ASheetWithoutPaperAsksForThePageSetUpBeforeItIsFitted)
{
    plan& floor = *mDocument->getFloorPlan(1);
    sheetSetup& setup = floor.getSheetSetup();
    ASSERT_FALSE(setup.isGood());
    floor.addAnnotation(new Line(pvector(Location2(-7.0, 3.0), Location2(23.0, 33.0))));
    std::vector<int32_t> asked;
    HookGuard<DialogRunner> runner(setDialogRunner, [&](const DialogRequest& request) {
        asked.push_back(request.resourceId);
        return 0;
    });
    const int32_t changes = mDocument->getChangeCount();
    for (const int32_t command : {mdiWindow::kScaleToFitCommand, mdiWindow::kCentrePaperCommand,
                                  mdiWindow::kPageSetupCommand}) {
        EXPECT_TRUE(mWindow->dispatchCommand(command));
    }
    EXPECT_EQ(asked, (std::vector<int32_t>{15007, 15007, 15007}));
    // Cancelled each time: the sheet has no paper and nothing changed.
    EXPECT_FALSE(setup.isGood());
    EXPECT_EQ(mDocument->getChangeCount(), changes);
}

TEST_F(SheetBackground, TheShellRunsTheWindowsPageSetUpAtOnceAndTellsItWasCancelled)
{
    std::vector<int32_t> asked;
    HookGuard<DialogRunner> runner(setDialogRunner, [&](const DialogRequest& request) {
        asked.push_back(request.resourceId);
        return 0;
    });
    const int32_t changes = mDocument->getChangeCount();
    // What a double click on the sheet boundary asks of its window.
    EXPECT_FALSE(windowRunPageSetup(*mWindow));
    EXPECT_EQ(asked, (std::vector<int32_t>{15007}));
    EXPECT_EQ(mDocument->getChangeCount(), changes);
}

TEST_F(SheetBackground, ASheetWhosePaperCameFromAFileGetsItsFrameBeforeItIsFitted)
{
    plan& floor = *mDocument->getFloorPlan(1);
    sheetSetup& setup = floor.getSheetSetup();
    setup.setPaperWidth(10.0);
    setup.setPaperHeight(10.0);
    setup.setScale(drawingScale(0.25, "in", 1.0, "in"));
    // The paper is known, the frame on the plan is not (as after opening).
    const pictframe unsized = testing_support::uprightSheetFrame(Location2(0.0, 0.0), 0.0, 0.0);
    floor.getPicture().copySheetFrameFrom(unsized);
    floor.addAnnotation(new Line(pvector(Location2(-7.0, 3.0), Location2(23.0, 33.0))));
    EXPECT_TRUE(mWindow->dispatchCommand(mdiWindow::kScaleToFitCommand));
    // The 10 inches of paper are 40 at a quarter inch to the inch, which
    // holds the 30 of the plan; at a half inch they would be 20.
    EXPECT_DOUBLE_EQ(setup.getScale().getPaperLength(), 0.25);
    const DoubleRect fitted = testing_support::sheetFrameRect(floor.getPicture().findSheetFrame());
    EXPECT_DOUBLE_EQ(fitted.x1 - fitted.x0, 40.0);
    EXPECT_DOUBLE_EQ(fitted.x0 + 20.0, 8.0);
    EXPECT_DOUBLE_EQ(fitted.y0 + 20.0, 18.0);
    EXPECT_TRUE(mWatch.added().empty()) << "no report, internal or other";
}
