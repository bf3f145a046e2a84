// Printing a window's picture: it takes the printable width of the page,
// its height in the picture's proportions on the printer's pixels, and is
// scaled down to fit a page too short for it.
#include <cstdint>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/print.h>

#include "common/TestSupport.h"
#include "images/WindowImagePrint.h"

namespace {

constexpr uint32_t kRed = 0xFF0000;
constexpr uint32_t kBlue = 0x0000FF;

// A picture whose left half is red and right half blue.
wxImage halves(int width, int height)
{
    std::vector<uint32_t> pixels;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            pixels.push_back(x < width / 2 ? kRed : kBlue);
        }
    }
    return imageFromPixels(width, height, pixels);
}

uint32_t pixelAt(const wxImage& image, int x, int y)
{
    return (uint32_t(image.GetRed(x, y)) << 16) | (uint32_t(image.GetGreen(x, y)) << 8) | image.GetBlue(x, y);
}

// The page the printout draws, on white paper of the size and resolution.
wxImage printedPage(const wxImage& picture, int width, int height, int dpiX, int dpiY)
{
    wxBitmap paper(width, height, 24);
    {
        wxMemoryDC dc(paper);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        const std::unique_ptr<wxPrintout> printout = makeImagePrintout(picture);
        printout->SetDC(&dc);
        printout->SetPageSizePixels(width, height);
        printout->SetPPIPrinter(dpiX, dpiY);
        EXPECT_TRUE(printout->HasPage(1));
        EXPECT_FALSE(printout->HasPage(2));
        EXPECT_TRUE(printout->OnPrintPage(1));
        dc.SelectObject(wxNullBitmap);
    }
    return paper.ConvertToImage();
}

} // namespace

TEST(ImagePrintout, ThePictureTakesThePageWidthInItsProportions)
{
    struct Case {
        int pageWidth, pageHeight, dpiX, dpiY, width, height;
        PrintedPlace place;
    };
    for (const Case& c : {Case{4800, 6000, 600, 600, 200, 100, {0, 0, 4800, 2400}},
                          // Pixels twice as tall as wide: half as many rows.
                          Case{4800, 6000, 600, 300, 200, 100, {0, 0, 4800, 1200}},
                          // A tall picture ends at the foot of the page.
                          Case{1000, 300, 300, 300, 100, 100, {0, 0, 1000, 300}},
                          Case{1000, 1400, 0, 0, 200, 100, {0, 0, 1000, 1400}}}) {
        const PrintedPlace place = placeOnPrinterPage(c.pageWidth, c.pageHeight, c.dpiX, c.dpiY, c.width, c.height);
        EXPECT_EQ(place.left, c.place.left);
        EXPECT_EQ(place.top, c.place.top);
        EXPECT_EQ(place.right, c.place.right);
        EXPECT_EQ(place.bottom, c.place.bottom);
    }
}

TEST(ImagePrintout, OnePageShowsThePictureScaledAtTheTopLeft)
{
    testing_support::ensureGui();
    // Wide enough: the picture doubles to 400 by 200.
    const wxImage page = printedPage(halves(200, 100), 400, 600, 300, 300);
    EXPECT_EQ(pixelAt(page, 10, 10), kRed);
    EXPECT_EQ(pixelAt(page, 190, 190), kRed);
    EXPECT_EQ(pixelAt(page, 210, 10), kBlue);
    EXPECT_EQ(pixelAt(page, 390, 190), kBlue);
    EXPECT_EQ(pixelAt(page, 200, 210), 0xFFFFFFu);
    // A page too short: the height decides, 200 rows for a picture 100 high.
    const wxImage shortPage = printedPage(halves(100, 100), 400, 200, 300, 300);
    EXPECT_EQ(pixelAt(shortPage, 10, 190), kRed);
    EXPECT_EQ(pixelAt(shortPage, 190, 10), kBlue);
    EXPECT_EQ(pixelAt(shortPage, 210, 10), 0xFFFFFFu);
}

TEST(ImagePrintout, NoPictureDrawsNothing)
{
    testing_support::ensureGui();
    EXPECT_FALSE(imageFromPixels(2, 2, {1, 2, 3}).IsOk());
    const std::unique_ptr<wxPrintout> printout = makeImagePrintout(wxImage());
    wxBitmap paper(10, 10, 24);
    wxMemoryDC dc(paper);
    printout->SetDC(&dc);
    printout->SetPageSizePixels(10, 10);
    EXPECT_FALSE(printout->OnPrintPage(1));
}

TEST(ImagePrintout, EachKindOfPageRectangle)
{
    const PrinterPage printer{4800, 6000, 600, 600};
    const PrinterPage tallPixels{4800, 6000, 600, 300};
    const PrinterPage noResolution{4800, 6000, 0, 600};
    struct Case {
        const PrinterPage* printer;
        int kind;
        int width, height;
        PrintedPlace before;
        PrintedPlace after;
    };
    for (const Case& c : {
             // The full width, the height of the picture's proportions.
             Case{&printer, kPageRectFullWidth, 200, 100, {}, {0, 0, 4800, 2400}},
             Case{&tallPixels, kPageRectFullWidth, 200, 100, {}, {0, 0, 4800, 1200}},
             // Not held to the page: the printout scales into the page.
             Case{&printer, kPageRectFullWidth, 100, 200, {}, {0, 0, 4800, 9600}},
             // Truncated, not rounded: 4800 x 7 / 3 = 11200, 4800 x 2 / 3 = 3200.
             Case{&printer, kPageRectFullWidth, 3, 7, {}, {0, 0, 4800, 11200}},
             Case{&printer, kPageRectFullWidth, 3, 2, {}, {0, 0, 4800, 3200}},
             Case{&tallPixels, kPageRectFullWidth, 7, 1, {}, {0, 0, 4800, 342}},
             // No picture or no resolution: the whole page.
             Case{&printer, kPageRectFullWidth, 0, 100, {}, {0, 0, 4800, 6000}},
             Case{&noResolution, kPageRectFullWidth, 200, 100, {}, {0, 0, 4800, 6000}},
             // Left and top scale the picture's sides, from the corner.
             Case{&printer, kPageRectScaled, 200, 100, {2, 3, 50, 60}, {0, 0, 400, 300}},
             // Any other kind: the whole page, whatever the rectangle was.
             Case{&printer, 2, 200, 100, {7, 8, 9, 10}, {0, 0, 4800, 6000}},
             Case{&printer, 0, 200, 100, {}, {0, 0, 4800, 6000}},
             // No printer: the rectangle as it was.
             Case{nullptr, kPageRectFullWidth, 200, 100, {1, 2, 3, 4}, {1, 2, 3, 4}},
         }) {
        PrintedPlace rect = c.before;
        getPrinterPageRect(rect, c.printer, c.kind, c.width, c.height);
        EXPECT_EQ(rect.left, c.after.left) << c.kind << " " << c.width << "x" << c.height;
        EXPECT_EQ(rect.top, c.after.top) << c.kind << " " << c.width << "x" << c.height;
        EXPECT_EQ(rect.right, c.after.right) << c.kind << " " << c.width << "x" << c.height;
        EXPECT_EQ(rect.bottom, c.after.bottom) << c.kind << " " << c.width << "x" << c.height;
    }
}

// Copies are pages of the one printout, each holding the whole picture.
TEST(ImagePrintout, EveryCopyIsAPageOfItsOwnWithThePicture)
{
    testing_support::ensureGui();
    const wxImage picture = halves(200, 100);
    const std::unique_ptr<wxPrintout> printout = makeImagePrintout(picture, "Print Image", 3);
    EXPECT_EQ(printout->GetTitle().utf8_string(), "Print Image");
    int minPage = 0;
    int maxPage = 0;
    int from = 0;
    int to = 0;
    printout->GetPageInfo(&minPage, &maxPage, &from, &to);
    EXPECT_EQ(minPage, 1);
    EXPECT_EQ(maxPage, 3);
    EXPECT_EQ(from, 1);
    EXPECT_EQ(to, 3);
    EXPECT_FALSE(printout->HasPage(0));
    EXPECT_TRUE(printout->HasPage(3));
    EXPECT_FALSE(printout->HasPage(4));
    for (int page = 1; page <= 4; ++page) {
        wxBitmap paper(400, 600, 24);
        bool printed = false;
        {
            wxMemoryDC dc(paper);
            dc.SetBackground(*wxWHITE_BRUSH);
            dc.Clear();
            printout->SetDC(&dc);
            printout->SetPageSizePixels(400, 600);
            printout->SetPPIPrinter(300, 300);
            printed = printout->OnPrintPage(page);
            dc.SelectObject(wxNullBitmap);
        }
        const wxImage sheet = paper.ConvertToImage();
        EXPECT_EQ(printed, page <= 3) << page;
        EXPECT_EQ(pixelAt(sheet, 10, 10), page <= 3 ? kRed : 0xFFFFFFu) << page;
        EXPECT_EQ(pixelAt(sheet, 390, 190), page <= 3 ? kBlue : 0xFFFFFFu) << page;
    }
    // No copies asked for still prints one.
    const std::unique_ptr<wxPrintout> single = makeImagePrintout(picture, "Print Image", 0);
    EXPECT_TRUE(single->HasPage(1));
    EXPECT_FALSE(single->HasPage(2));
}
