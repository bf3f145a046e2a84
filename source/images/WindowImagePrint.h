#pragma once
// Printing a window's picture: the picture fills the printable width of one
// page, its height keeping the picture's proportions on the printer's
// pixels (which need not be square), and scaled down to fit the page.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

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

// One page with the picture on it, titled "Print Image" unless named.
std::unique_ptr<wxPrintout> makeImagePrintout(const wxImage& image, const std::string& title = "Print Image");

// The print dialog over the parent, then the page; false when the user
// cancelled or the printing failed. A printer installed here prints in
// place of the dialog and the system's printer (tests, scripted runs).
bool printImage(wxWindow* parent, const wxImage& image);
using ImagePrinter = std::function<bool(const wxImage& image)>;
ImagePrinter setImagePrinter(ImagePrinter printer);
