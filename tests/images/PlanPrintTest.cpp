// Printing a plan: the plan rectangle goes onto the printer's page at the
// drawing scale (split into overlapping tiles with alignment marks when it
// is larger than a sheet, centred when it is smaller) or fitted to a share of
// the sheet; the printout draws each page at the printer's own size.
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/paper.h>
#include <wx/print.h>

#include "cad/Line.h"
#include "cad/picture.h"
#include "common/PrintoutRun.h"
#include "common/ReportWatch.h"
#include "common/StateGuards.h"
#include "common/TestSupport.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "foundation/Units.h"
#include "foundation/devTrans.h"
#include "foundation/pvector.h"
#include "images/PlanPrint.h"
#include "images/printContext.h"
#include "images/printOptions.h"
#include "images/sheetSetup.h"
#include "shell/PrefMgr.h"
#include "shell/TovelView.h"

using testing_support::PreferencesGuard;
using testing_support::ReportWatch;
using testing_support::Printed;
using testing_support::runPrintout;

namespace {

constexpr int kPrintOverlapPref = 11;

// A letter sheet at 100 dots per inch: 8 by 10 inches printable, a quarter
// inch in from the left edge and half an inch from the top.
constexpr int32_t kPrintableWidth = 800;
constexpr int32_t kPrintableHeight = 1000;
const DoubleRect kLetter{-25.0, -50.0, 825.0, 1050.0};

printContext letterContext()
{
    printContext context;
    context.setDeviceGeometry(kPrintableWidth, kPrintableHeight, kLetter, 100, 100);
    return context;
}

// The device point of a plan point under the context's transform.
Location2 onPage(const printContext& context, double x, double y)
{
    return context.getTransform().planToDevice(Location2(x, y));
}

void expectNear(const Location2& a, double x, double y)
{
    EXPECT_NEAR(a.x, x, 1e-9);
    EXPECT_NEAR(a.y, y, 1e-9);
}

struct PlanFixture {
    Document document;
    plan* floor = nullptr;
    TovelView view;
    PlanFixture()
    {
        document.setGenInfo(std::make_unique<genPlanInfo>(&document));
        document.setFloorPlan(1, std::make_unique<plan>(&document));
        floor = document.getFloorPlan(1);
        floor->getSheetSetup().setPaperWidth(11.0);
        view.setDocument(&document);
        view.setBasePlanPtr(floor);
        // 200 by 100 pixels showing 100 by 50 plan inches.
        view.setTransform(devTrans(200.0, 100.0, 100.0, 50.0));
    }
};

bool isInk(const wxImage& image, int x, int y)
{
    return image.GetRed(x, y) < 128 && image.GetGreen(x, y) < 128 && image.GetBlue(x, y) < 128;
}

} // namespace

TEST(PlanPrint, TilesFollowThePrintedWidthAndTheOverlap)
{
    PreferencesGuard preferences;
    struct Case {
        int overlap;
        double printableWidths;
        int32_t across;
        double step;
    };
    for (const Case& c : {Case{0, 2.04, 2, 800.0}, Case{0, 2.06, 3, 800.0},
                          // 25 acts as 20: pages of 6.4 inches.
                          Case{25, 2.04, 3, 640.0}, Case{20, 1.55, 2, 640.0},
                          // Below 0 is none.
                          Case{-3, 2.04, 2, 800.0}}) {
        SCOPED_TRACE(testing::Message() << c.overlap << " " << c.printableWidths);
        getPrefMgr().setInt(kPrintOverlapPref, c.overlap);
        printContext context = letterContext();
        // Plan inches at full size: 8 of them are the printable width.
        context.printAtScale(DoubleRect{0.0, 0.0, c.printableWidths * 8.0, 5.0}, 1.0, 1.0, 0.0, false);
        EXPECT_EQ(context.getTilesAcross(), c.across);
        EXPECT_EQ(context.getTilesDown(), 1);
        EXPECT_DOUBLE_EQ(context.getTileStepX(), c.step);
        // The plan's top-left corner on the sheet's.
        expectNear(onPage(context, 0.0, 5.0), -25.0, -50.0);
        expectNear(onPage(context, 8.0, 0.0), 775.0, 450.0);
    }
    // Within a tenth of an inch of the sheet's width it is one page.
    getPrefMgr().setInt(kPrintOverlapPref, 0);
    printContext context = letterContext();
    context.printAtScale(DoubleRect{0.0, 0.0, 8.55, 5.0}, 1.0, 1.0, 0.0, false);
    EXPECT_EQ(context.getTilesAcross(), 1);
    // Wider than the sheet: not moved, though shorter.
    expectNear(onPage(context, 0.0, 5.0), -25.0, -50.0);
}

TEST(PlanPrint, AScaleInchesOrCentimetresAndASmallPrintoutIsCentred)
{
    PreferencesGuard preferences;
    struct Case {
        bool metric;
        double scale;
        bool mirror;
        // Where the rectangle's corners go.
        double left, top, right, bottom;
    };
    // 96 by 48 plan inches at a quarter inch to the foot: 2 by 1 inches,
    // centred on the 8.5 by 11 inch sheet. 254 by 127 centimetres at 1:100:
    // 1 by 0.5 inches.
    for (const Case& c : {Case{false, 1.0 / 48.0, false, 300.0, 450.0, 500.0, 550.0},
                          Case{true, 0.01, false, 350.0, 475.0, 450.0, 525.0},
                          Case{false, 1.0 / 48.0, true, 500.0, 450.0, 300.0, 550.0}}) {
        SCOPED_TRACE(testing::Message() << c.metric << " " << c.mirror);
        printContext context = letterContext();
        context.setMetric(c.metric);
        const DoubleRect rect = c.metric ? DoubleRect{0.0, 0.0, 254.0, 127.0} : DoubleRect{0.0, 0.0, 96.0, 48.0};
        context.printAtScale(rect, c.scale, c.scale, 0.0, c.mirror);
        EXPECT_EQ(context.getTilesAcross(), 1);
        EXPECT_EQ(context.getTilesDown(), 1);
        expectNear(onPage(context, rect.x0, rect.y1), c.left, c.top);
        expectNear(onPage(context, rect.x1, rect.y0), c.right, c.bottom);
    }
    // Stretched to twice the width: 4 inches.
    printContext stretched = letterContext();
    stretched.setStretch(2.0, 1.0);
    stretched.printAtScale(DoubleRect{0.0, 0.0, 96.0, 48.0}, 1.0 / 48.0, 1.0 / 48.0, 0.0, false);
    expectNear(onPage(stretched, 0.0, 48.0), 200.0, 450.0);
    expectNear(onPage(stretched, 96.0, 0.0), 600.0, 550.0);
}

TEST(PlanPrint, ThePrintersPageReadAgainKeepsTheSetUpOnIt)
{
    PreferencesGuard preferences;
    getPrefMgr().setInt(kPrintOverlapPref, 0);
    // 2 by 1 inches centred on the letter sheet, whichever way it is set up.
    const DoubleRect small{0.0, 0.0, 96.0, 48.0};
    struct Case {
        bool fit;
        int32_t dpi;
        double left, top, right, bottom;
    };
    for (const Case& c : {Case{false, 100, 300.0, 450.0, 500.0, 550.0}, Case{false, 200, 600.0, 900.0, 1000.0, 1100.0},
                          // Fitted at 100 %: across the sheet from its corner.
                          Case{true, 100, -25.0, -50.0, 825.0, 375.0}, Case{true, 200, -50.0, -100.0, 1650.0, 750.0}}) {
        SCOPED_TRACE(testing::Message() << c.fit << " " << c.dpi);
        printContext context = letterContext();
        if (c.fit) {
            context.printFitToPaper(small, 100.0, 0.0, false);
        } else {
            context.printAtScale(small, 1.0 / 48.0, 1.0 / 48.0, 0.0, false);
        }
        // The page read again, at the same or another resolution.
        const double k = c.dpi / 100.0;
        context.setDeviceGeometry(int32_t(kPrintableWidth * k), int32_t(kPrintableHeight * k),
                                  DoubleRect{kLetter.x0 * k, kLetter.y0 * k, kLetter.x1 * k, kLetter.y1 * k}, c.dpi,
                                  c.dpi);
        EXPECT_EQ(context.getTilesAcross(), 1);
        EXPECT_EQ(context.getTilesDown(), 1);
        expectNear(onPage(context, small.x0, small.y1), c.left, c.top);
        expectNear(onPage(context, small.x1, small.y0), c.right, c.bottom);
    }
}

TEST(PlanPrint, FitToPaperTakesItsShareOfTheSheetFromItsCorner)
{
    struct Case {
        double percent;
        double left, top, right, bottom;
    };
    // 100 by 50 plan units: the sheet's 8.5 inches hold them at 0.085 inch
    // a unit, 850 by 425 pixels from the sheet's corner; half of that is
    // inset by a quarter of the fitted size.
    for (const Case& c : {Case{100.0, -25.0, -50.0, 825.0, 375.0}, Case{50.0, 187.5, 56.25, 612.5, 268.75},
                          Case{95.0, -3.75, -39.375, 803.75, 364.375}}) {
        SCOPED_TRACE(c.percent);
        printContext context = letterContext();
        context.printFitToPaper(DoubleRect{0.0, 0.0, 100.0, 50.0}, c.percent, 0.0, false);
        EXPECT_EQ(context.getTilesAcross(), 1);
        EXPECT_EQ(context.getTilesDown(), 1);
        expectNear(onPage(context, 0.0, 50.0), c.left, c.top);
        expectNear(onPage(context, 100.0, 0.0), c.right, c.bottom);
    }
    // A quarter turn about the rectangle's centre, which stays where it was:
    // its 100 units run across the page, its 50 down.
    printContext upright = letterContext();
    upright.printFitToPaper(DoubleRect{0.0, 0.0, 50.0, 100.0}, 100.0, 0.0, false);
    printContext turned = letterContext();
    turned.printFitToPaper(DoubleRect{0.0, 0.0, 50.0, 100.0}, 100.0, 1.5707963267948966, false);
    const Location2 centre = onPage(upright, 25.0, 50.0);
    expectNear(onPage(turned, 25.0, 50.0), centre.x, centre.y);
    const Location2 a = onPage(turned, 0.0, 0.0);
    const Location2 b = onPage(turned, 50.0, 100.0);
    EXPECT_NEAR(std::fabs(a.x - b.x), 1100.0, 1e-6);
    EXPECT_NEAR(std::fabs(a.y - b.y), 550.0, 1e-6);
}

TEST(PlanPrint, CopiesOfEachTileColumnsFirstWithMarksOnlyTowardsNeighbours)
{
    PreferencesGuard preferences;
    getPrefMgr().setInt(kPrintOverlapPref, 0);
    PlanFixture f;
    printContext context = letterContext();
    // 12 by 15 plan inches at full size: 2 by 2 pages.
    context.printAtScale(DoubleRect{0.0, 0.0, 12.0, 15.0}, 1.0, 1.0, 0.0, false);
    context.takeView(f.view, f.floor->getPrintSettings());
    ASSERT_EQ(context.getTilesAcross(), 2);
    ASSERT_EQ(context.getTilesDown(), 2);
    EXPECT_EQ(context.getPageCount(3), 12);
    EXPECT_EQ(context.tileMarkFlags(0, 0), 4 | 8);
    EXPECT_EQ(context.tileMarkFlags(0, 1), 4 | 2);
    EXPECT_EQ(context.tileMarkFlags(1, 0), 1 | 8);
    EXPECT_EQ(context.tileMarkFlags(1, 1), 1 | 2);

    // The marks: a quarter inch (25 pixels) at the corners of the page's
    // middle, towards the neighbours only. Pages 0-2 are the first tile,
    // 3-5 the one below it, 6-8 the top of the second column.
    struct Mark {
        int page;
        int x, y;
        bool ink;
    };
    // A tile with a neighbour below has ticks along its foot at both
    // corners; one with a neighbour to its right ticks down its right side.
    for (const Mark& m : {Mark{0, 799, 0, true}, Mark{0, 799, 24, true}, Mark{0, 799, 25, false},
                          Mark{2, 775, 999, true}, Mark{2, 774, 999, false}, Mark{0, 0, 999, true},
                          Mark{0, 24, 999, true}, Mark{0, 25, 999, false}, Mark{0, 0, 0, false},
                          Mark{0, 10, 0, false}, Mark{0, 0, 10, false}, Mark{0, 0, 990, false},
                          Mark{3, 10, 0, true}, Mark{3, 799, 10, true}, Mark{3, 0, 10, false},
                          Mark{3, 10, 999, false}, Mark{6, 0, 10, true}, Mark{6, 790, 999, true},
                          Mark{6, 799, 10, false}, Mark{6, 790, 0, false}}) {
        SCOPED_TRACE(testing::Message() << m.page << " " << m.x << "," << m.y);
        const printContext::PagePicture page = context.drawPage(m.page, 3);
        ASSERT_EQ(page.width, kPrintableWidth);
        ASSERT_EQ(page.height, kPrintableHeight);
        EXPECT_EQ(page.pixels[static_cast<size_t>(m.y) * kPrintableWidth + m.x] == 0u, m.ink);
    }
    EXPECT_TRUE(context.drawPage(12, 3).pixels.empty());
}

TEST(PlanPrint, ThePrintoutDrawsThePlanAtItsScaleOnThePrintersPage)
{
    testing_support::ensureGui();
    UnitSystemGuard units(false);
    PlanFixture f;
    printContext probe;
    const DoubleRect shown = probe.getPageRect(f.view);
    const double middle = (shown.y0 + shown.y1) / 2.0;
    // 48 plan inches: one inch at a quarter inch to the foot.
    f.floor->getPicture().addObject(
        new Line(pvector(Location2(shown.x0 + 10.0, middle), Location2(shown.x0 + 58.0, middle))));
    printOptions options;
    options.printCurrentScreen = 1;
    options.scale = 1.0 / 48.0;

    struct Printer {
        int dpi;
        wxRect paper;
    };
    // At 100 dots per inch and at 400, drawn at 300 and scaled up.
    for (const Printer& p : {Printer{100, wxRect(-25, -50, 850, 1100)}, Printer{400, wxRect(-100, -200, 3400, 4400)}}) {
        SCOPED_TRACE(p.dpi);
        printContext context;
        printJob job;
        ASSERT_TRUE(job.begin(context, "Olvaro: house"));
        const std::unique_ptr<wxPrintout> printout = makePlanPrintout(context, f.view, options);
        const double k = p.dpi / 100.0;
        const Printed printed = runPrintout(*printout, static_cast<int>(800 * k), static_cast<int>(1000 * k), p.dpi,
                                            p.paper);
        EXPECT_EQ(printed.title, "Olvaro: house");
        ASSERT_EQ(printed.pages, 1);
        ASSERT_EQ(printed.images.size(), 1u);
        const wxImage& page = printed.images[0];
        // The 100 by 50 inches shown are 2.08 by 1.04 inches, centred on the
        // sheet: the line runs from 3.17 to 4.17 inches across the printable
        // area, 5 inches down.
        const int row = static_cast<int>(std::lround(500 * k));
        int inkRow = -1;
        for (int y = row - 2; y <= row + 2; ++y) {
            if (isInk(page, static_cast<int>(370 * k), y)) {
                inkRow = y;
            }
        }
        ASSERT_NE(inkRow, -1) << "the line crosses the middle of the page";
        int first = -1;
        int last = -1;
        for (int x = 0; x < page.GetWidth(); ++x) {
            if (isInk(page, x, inkRow)) {
                first = first < 0 ? x : first;
                last = x;
            }
        }
        EXPECT_NEAR(first, 316.7 * k, 1.5 * k);
        EXPECT_NEAR(last, 416.7 * k, 1.5 * k);
    }
}

TEST(PlanPrint, AFailedStartPrintsNothingAndTellsWhy)
{
    struct Case {
        int32_t status;
        int32_t message;
    };
    for (const Case& c : {Case{1, 0}, Case{0, 0}, Case{-4, 272012620}, Case{-5, 272012120}, Case{-1, 272012121}}) {
        printContext context = letterContext();
        context.setStatus(c.status);
        EXPECT_EQ(context.isOK(), c.status > 0);
        EXPECT_EQ(context.getErrorMessageCode(), c.message);
    }
    // A printer without a resolution cannot print.
    printContext blind;
    EXPECT_TRUE(blind.isOK()) << "not yet asked";
    blind.setDeviceGeometry(800, 1000, kLetter, 0, 0);
    EXPECT_FALSE(blind.isOK());
    printJob job;
    EXPECT_FALSE(job.begin(blind, "Olvaro: house"));
    EXPECT_TRUE(blind.getJobTitle().empty());
}

TEST(PlanPrint, PaperLargerThanTwelveByEighteenInchesIsRefusedWithAWarning)
{
    struct Case {
        double width, height;
        bool metric;
        bool fits;
        const char* size;
    };
    // Each side is rounded to whole inches; lying on its side counts alike.
    for (const Case& c : {Case{11.0, 17.0, false, true, ""}, Case{12.4, 18.4, false, true, ""},
                          Case{18.0, 12.0, false, true, ""}, Case{12.6, 18.0, false, false, "12 x 18"},
                          Case{24.0, 36.0, false, false, "12 x 18"}, Case{24.0, 36.0, true, false, "304.8 x 457.2"}}) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << (c.metric ? " metric" : ""));
        ReportWatch watch;
        EXPECT_EQ(checkPaperSize(-0.25, -0.5, c.width - 0.25, c.height - 0.5, c.metric), c.fits);
        const int code = c.metric ? 272012809 : 272012808;
        EXPECT_EQ(watch.countCode(code), c.fits ? 0 : 1);
        if (!c.fits) {
            EXPECT_EQ(watch.count(std::string("up to ") + c.size + (c.metric ? " mm" : " inches")), 1);
        }
        // A printer with such paper prints nothing.
        printContext context;
        context.setMetric(c.metric);
        context.setDeviceGeometry(static_cast<int32_t>(c.width * 100 - 50), static_cast<int32_t>(c.height * 100 - 100),
                                  DoubleRect{-25.0, -50.0, c.width * 100 - 25.0, c.height * 100 - 50.0}, 100, 100);
        EXPECT_EQ(context.isOK(), c.fits);
        printJob job;
        EXPECT_EQ(job.begin(context, "Olvaro: house"), c.fits);
    }
}

TEST(PlanPrint, LinesKeepTheirWeightOnPaper)
{
    testing_support::ensureGui();
    UnitSystemGuard units(false);
    struct Case {
        int16_t weight;
        int dpi;
    };
    for (const Case& c : {Case{1, 300}, Case{9, 300}, Case{9, 150}, Case{30, 300}}) {
        SCOPED_TRACE(testing::Message() << "weight " << c.weight << " at " << c.dpi);
        PlanFixture f;
        f.floor->getSheetSetup().setScale(drawingScale(0.25, "in", 1.0, "ft"));
        printContext probe;
        const DoubleRect shown = probe.getPageRect(f.view);
        const double middle = (shown.y0 + shown.y1) / 2.0;
        auto* line = new Line(pvector(Location2(shown.x0 + 10.0, middle), Location2(shown.x0 + 58.0, middle)));
        line->setLineWeight(c.weight);
        f.floor->getPicture().addObject(line);
        printOptions options;
        options.printCurrentScreen = 1;
        options.scale = 1.0 / 48.0;
        printContext context;
        printJob job;
        ASSERT_TRUE(job.begin(context, "Olvaro: house"));
        const std::unique_ptr<wxPrintout> printout = makePlanPrintout(context, f.view, options);
        const double k = c.dpi / 100.0;
        const Printed printed = runPrintout(*printout, static_cast<int>(800 * k), static_cast<int>(1000 * k), c.dpi,
                                            wxRect(static_cast<int>(-25 * k), static_cast<int>(-50 * k),
                                                   static_cast<int>(850 * k), static_cast<int>(1100 * k)));
        ASSERT_EQ(printed.images.size(), 1u);
        // The rows of ink down the middle of the line: a weight is a 300th
        // of an inch.
        const wxImage& page = printed.images[0];
        const int x = static_cast<int>(370 * k);
        int rows = 0;
        for (int y = 0; y < page.GetHeight(); ++y) {
            rows += isInk(page, x, y) ? 1 : 0;
        }
        EXPECT_NEAR(rows, std::max(1.0, c.weight * c.dpi / 300.0), 1.0);
    }
}

// The printer is given the sheet's paper: Letter chosen in Page Setup is a
// letter page, not the toolkit's A4; the ISO sheet a metric plan starts on
// lies on its side; a size the paper list does not know goes over in
// millimetres; a sheet without paper leaves the printer's paper alone.
TEST(PlanPrint, ThePrinterTakesTheSheetsPaperAndOrientation)
{
    testing_support::ensureGui();
    struct Case {
        const char* name;
        double width;
        double height;
        bool metric;
        bool landscape;
        wxPaperSize paper;
        wxPrintOrientation orientation;
        wxSize millimetres;
    };
    const Case cases[] = {
        {"Letter", 8.5, 11.0, false, false, wxPAPER_LETTER, wxPORTRAIT, wxSize()},
        {"A3 on its side", 297.0, 420.0, true, true, wxPAPER_A3, wxLANDSCAPE, wxSize()},
        {"A4", 210.0, 297.0, true, false, wxPAPER_A4, wxPORTRAIT, wxSize()},
        {"ARCH B on its side", 12.0, 18.0, false, true, wxPAPER_NONE, wxLANDSCAPE, wxSize(305, 457)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sheetSetup setup;
        setup.setPaperWidth(c.width);
        setup.setPaperHeight(c.height);
        setup.setPaperMetric(c.metric);
        setup.setLandscape(c.landscape);
        wxPrintData data;
        data.SetPaperId(wxPAPER_A5);
        takeSheetPaper(data, setup);
        EXPECT_EQ(data.GetPaperId(), c.paper);
        EXPECT_EQ(data.GetOrientation(), c.orientation);
        if (c.paper == wxPAPER_NONE) {
            EXPECT_EQ(data.GetPaperSize(), c.millimetres);
        }
    }
    wxPrintData untouched;
    untouched.SetPaperId(wxPAPER_A5);
    takeSheetPaper(untouched, sheetSetup());
    EXPECT_EQ(untouched.GetPaperId(), wxPAPER_A5);

    // The print dialog of a plan on A3 offers A3 on its side.
    PlanFixture f;
    f.floor->getSheetSetup() = makeDefaultSheetSetup(false, true);
    wxPaperSize offered = wxPAPER_NONE;
    wxPrintOrientation orientation = wxPORTRAIT;
    testing_support::HookGuard<PrintDialogRunner> dialog(setPrintDialogRunner, [&](wxPrintDialogData& data) {
        offered = data.GetPrintData().GetPaperId();
        orientation = data.GetPrintData().GetOrientation();
        return 0;
    });
    printOptions options;
    printPlanDlg printDialog(f.view, nullptr, options);
    EXPECT_EQ(printDialog.doModal(), 0);
    EXPECT_EQ(offered, wxPAPER_A3);
    EXPECT_EQ(orientation, wxLANDSCAPE);
}
