#include "images/WindowImagePrint.h"

#include <algorithm>
#include <utility>

#include <wx/bitmap.h>
#include <wx/dc.h>
#include <wx/image.h>
#include <wx/print.h>

#include "images/PlanPrint.h"
#include "images/printContext.h"
#include "images/printOptions.h"
#include "images/ui/printOptionsDlg.h"

namespace {

// The name of the job that prints a window's picture.
constexpr const char* kPrintImageJob = "Print Image";

class ImagePrintout : public wxPrintout {
public:
    ImagePrintout(const wxImage& image, const std::string& title, int copies)
        : wxPrintout(wxString::FromUTF8(title)), mImage(image), mCopies(std::max(1, copies))
    {
    }

    bool HasPage(int page) override { return page >= 1 && page <= mCopies; }

    void GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo) override
    {
        *minPage = *pageFrom = 1;
        *maxPage = *pageTo = mCopies;
    }

    bool OnPrintPage(int page) override
    {
        wxDC* dc = GetDC();
        if (dc == nullptr || !HasPage(page) || !mImage.IsOk() || mImage.GetWidth() <= 0 || mImage.GetHeight() <= 0) {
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
    int mCopies;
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

void getPrinterPageRect(PrintedPlace& rect, const PrinterPage* printer, int kind, int width, int height)
{
    if (printer == nullptr) {
        return;
    }
    if (kind == kPageRectScaled) {
        rect.right = width * rect.left;
        rect.bottom = height * rect.top;
        rect.left = 0;
        rect.top = 0;
        return;
    }
    rect = PrintedPlace{0, 0, printer->width, printer->height};
    if (kind == kPageRectFullWidth && printer->dpiX > 0 && printer->dpiY > 0 && width > 0 && height > 0) {
        rect.bottom = static_cast<int>(static_cast<double>(printer->width) * height * printer->dpiY /
                                       (static_cast<double>(printer->dpiX) * width));
    }
}

PrintedPlace placeOnPrinterPage(int pageWidth, int pageHeight, int dpiX, int dpiY, int width, int height)
{
    const PrinterPage printer{pageWidth, pageHeight, dpiX, dpiY};
    PrintedPlace place;
    getPrinterPageRect(place, &printer, kPageRectFullWidth, width, height);
    // No lower than the page goes, or the picture's foot would be cut off.
    place.bottom = std::min(place.bottom, pageHeight);
    return place;
}

std::unique_ptr<wxPrintout> makeImagePrintout(const wxImage& image, const std::string& title, int copies)
{
    return std::make_unique<ImagePrintout>(image, title, copies);
}

bool printImage(TovelView& view, wxWindow* parent, const wxImage& image)
{
    if (!image.IsOk()) {
        return false;
    }
    if (installedPrinter()) {
        return installedPrinter()(image);
    }
    printOptions options = makePrintOptions(view);
    options.copies = 1;
    printPlanDlg dialog(view, parent, options, printImageDlg::kTemplateId);
    if (dialog.doModal() <= 0) {
        return false;
    }
    printContext* context = dialog.getPrintContext();
    if (context == nullptr || !context->isOK() || !dialog.hasPrinter()) {
        return false;
    }
    printJob job;
    bool printed = false;
    if (job.begin(*context, kPrintImageJob) && context->isOK()) {
        printed = dialog.printPicture(image);
    }
    job.end();
    return printed;
}
