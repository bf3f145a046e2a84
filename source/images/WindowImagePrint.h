#pragma once
// Printing a window's picture: the picture fills the printable width of one
// page, its height keeping the picture's proportions on the printer's
// pixels (which need not be square), and scaled down to fit the page.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class TovelView;
class wxDC;
class wxImage;
class wxPrintout;
class wxWindow;

// The picture of pixels (0x00RRGGBB, rows top-down) as a toolkit image.
wxImage imageFromPixels(int32_t width, int32_t height, const std::vector<uint32_t>& pixels);

// Where the picture of width by height pixels goes on a page of the given
// size in pixels, with the horizontal and vertical resolutions of the
// printer: left, top, right and bottom (never below the page's foot).
struct PrintedPlace {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};
PrintedPlace placeOnPrinterPage(int pageWidth, int pageHeight, int dpiX, int dpiY, int width, int height);

// A printer's printable page in pixels and its horizontal and vertical
// resolutions.
struct PrinterPage {
    int width = 0;
    int height = 0;
    int dpiX = 0;
    int dpiY = 0;
};
// The kinds of page rectangle a picture of width by height pixels is given.
// The full printable width, the height keeping the picture's proportions
// on the printer's pixels (truncated).
constexpr int kPageRectFullWidth = 1;
// The rectangle as it stands, its left and top taken as scales of the
// picture's width and height, from the page's corner.
constexpr int kPageRectScaled = 3;
// Any other kind: the whole printable page. Without a printer the rectangle
// is left as it is; a picture or resolution of no size gives the whole page
// for the first kind.
void getPrinterPageRect(PrintedPlace& rect, const PrinterPage* printer, int kind, int width, int height);

// The pages of one printout with the picture on each, one page per copy (at
// least one), titled "Print Image" unless named.
std::unique_ptr<wxPrintout> makeImagePrintout(const wxImage& image, const std::string& title = "Print Image",
                                              int copies = 1);

// The "Print Image" choices (the copies) and the system's print dialog over
// the parent, then one job named "Print Image" with a page for each copy;
// false when the user cancelled or the printing failed. A printer installed
// here prints in place of the dialogs and the system's printer (tests,
// scripted runs).
bool printImage(TovelView& view, wxWindow* parent, const wxImage& image);
using ImagePrinter = std::function<bool(const wxImage& image)>;
ImagePrinter setImagePrinter(ImagePrinter printer);
