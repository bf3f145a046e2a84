#include "images/WindowImagePrint.h"

#include <algorithm>
#include <utility>

#include <wx/bitmap.h>
#include <wx/dc.h>
#include <wx/image.h>
#include <wx/print.h>

namespace {

class ImagePrintout : public wxPrintout {
public:
    ImagePrintout(const wxImage& image, const std::string& title)
        : wxPrintout(wxString::FromUTF8(title)), mImage(image)
    {
    }

    bool HasPage(int page) override { return page == 1; }

    void GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo) override
    {
        *minPage = *maxPage = *pageFrom = *pageTo = 1;
    }

    bool OnPrintPage(int page) override
    {
        wxDC* dc = GetDC();
        if (dc == nullptr || page != 1 || !mImage.IsOk() || mImage.GetWidth() <= 0 || mImage.GetHeight() <= 0) {
            return false;
        }
        int pageWidth = 0;
        int pageHeight = 0;
        GetPageSizePixels(&pageWidth, &pageHeight);
        int dpiX = 0;
        int dpiY = 0;
        GetPPIPrinter(&dpiX, &dpiY);
        const PrintedPlace place =
            placeOnPrinterPage(pageWidth, pageHeight, dpiX, dpiY, mImage.GetWidth(), mImage.GetHeight());
        const double scale = std::min(static_cast<double>(place.right - place.left) / mImage.GetWidth(),
                                      static_cast<double>(place.bottom - place.top) / mImage.GetHeight());
        const int width = std::max(1, static_cast<int>(mImage.GetWidth() * scale));
        const int height = std::max(1, static_cast<int>(mImage.GetHeight() * scale));
        dc->DrawBitmap(wxBitmap(mImage.Scale(width, height, wxIMAGE_QUALITY_NEAREST)), place.left, place.top);
        return true;
    }

private:
    wxImage mImage;
};

ImagePrinter& installedPrinter()
{
    static ImagePrinter printer;
    return printer;
}

} // namespace

ImagePrinter setImagePrinter(ImagePrinter printer)
{
    return std::exchange(installedPrinter(), std::move(printer));
}

wxImage imageFromPixels(int32_t width, int32_t height, const std::vector<uint32_t>& pixels)
{
    if (width <= 0 || height <= 0 || pixels.size() != static_cast<size_t>(width) * static_cast<size_t>(height)) {
        return wxImage();
    }
    wxImage image(width, height, false);
    unsigned char* out = image.GetData();
    for (const uint32_t pixel : pixels) {
        *out++ = static_cast<unsigned char>((pixel >> 16) & 0xFF);
        *out++ = static_cast<unsigned char>((pixel >> 8) & 0xFF);
        *out++ = static_cast<unsigned char>(pixel & 0xFF);
    }
    return image;
}

PrintedPlace placeOnPrinterPage(int pageWidth, int pageHeight, int dpiX, int dpiY, int width, int height)
{
    PrintedPlace place;
    place.right = pageWidth;
    place.bottom = pageHeight;
    if (dpiX > 0 && dpiY > 0 && width > 0 && height > 0) {
        // The full width, the height of the picture's proportions; no lower
        // than the page goes, or the picture's foot would be cut off.
        place.bottom = std::min(pageHeight, static_cast<int>(static_cast<double>(pageWidth) * height * dpiY /
                                                             (static_cast<double>(dpiX) * width)));
    }
    return place;
}

std::unique_ptr<wxPrintout> makeImagePrintout(const wxImage& image, const std::string& title)
{
    return std::make_unique<ImagePrintout>(image, title);
}

bool printImage(wxWindow* parent, const wxImage& image)
{
    if (!image.IsOk()) {
        return false;
    }
    if (installedPrinter()) {
        return installedPrinter()(image);
    }
    wxPrintDialogData data;
    wxPrinter printer(&data);
    const std::unique_ptr<wxPrintout> printout = makeImagePrintout(image);
    return printer.Print(parent, printout.get(), true);
}
