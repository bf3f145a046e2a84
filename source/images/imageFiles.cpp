#include "images/imageFiles.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include <wx/image.h>
#include <wx/log.h>

#include "foundation/TransformTypes.h"
#include "foundation/rgbColor.h"
#include "host/DrawDevice.h"
#include "images/pictureImage.h"

namespace {

void ensureImageHandlers()
{
    if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr) {
        wxInitAllImageHandlers();
    }
}

bool isFile(const std::string& path)
{
    std::error_code error;
    return !path.empty() && std::filesystem::is_regular_file(path, error);
}

} // namespace

std::shared_ptr<imageObj> loadImageFile(const std::string& path, const rgbColor* tint)
{
    if (!isFile(path)) {
        return nullptr;
    }
    ensureImageHandlers();
    wxImage image;
    {
        // A damaged picture is not worth a message box: the caller shows the
        // material without it.
        wxLogNull quiet;
        if (!image.LoadFile(wxString::FromUTF8(path.c_str())) || !image.IsOk()) {
            return nullptr;
        }
    }
    if (tint != nullptr) {
        unsigned char* pixels = image.GetData();
        const size_t count = static_cast<size_t>(image.GetWidth()) * static_cast<size_t>(image.GetHeight());
        for (size_t i = 0; i < count; ++i) {
            pixels[3 * i] = static_cast<unsigned char>(pixels[3 * i] * tint->red / 255);
            pixels[3 * i + 1] = static_cast<unsigned char>(pixels[3 * i + 1] * tint->green / 255);
            pixels[3 * i + 2] = static_cast<unsigned char>(pixels[3 * i + 2] * tint->blue / 255);
        }
    }
    return std::make_shared<pictureImage>(std::move(image));
}

std::string locateTextureFile(const std::string& path)
{
    if (path.empty() || isFile(path)) {
        return path;
    }
    std::string slashed = path;
    std::replace(slashed.begin(), slashed.end(), '\\', '/');
    return isFile(slashed) ? slashed : path;
}

int imageWidth(const imageObj* image)
{
    const auto* picture = dynamic_cast<const pictureImage*>(image);
    return picture != nullptr ? picture->getImage().GetWidth() : 0;
}

int imageHeight(const imageObj* image)
{
    const auto* picture = dynamic_cast<const pictureImage*>(image);
    return picture != nullptr ? picture->getImage().GetHeight() : 0;
}

void drawImageInto(host::Device& device, const imageObj& image, const IntRect& rectangle)
{
    const auto* picture = dynamic_cast<const pictureImage*>(&image);
    if (picture == nullptr || !picture->getImage().IsOk()) {
        return;
    }
    const wxImage& source = picture->getImage();
    const int width = rectangle.right - rectangle.left;
    const int height = rectangle.bottom - rectangle.top;
    if (width <= 0 || height <= 0) {
        return;
    }
    const unsigned char* pixels = source.GetData();
    for (int y = 0; y < height; ++y) {
        const int sy = std::min(source.GetHeight() - 1, static_cast<int>((y + 0.5) * source.GetHeight() / height));
        for (int x = 0; x < width; ++x) {
            const int sx = std::min(source.GetWidth() - 1, static_cast<int>((x + 0.5) * source.GetWidth() / width));
            const unsigned char* p = pixels + 3 * (static_cast<size_t>(sy) * source.GetWidth() + sx);
            device.setPixel(rectangle.left + x, rectangle.top + y, host::makeDeviceColor(p[0], p[1], p[2]));
        }
    }
}
