#include "images/imageFiles.h"
#include "images/imageObj.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <system_error>
#include <vector>

#include <wx/filename.h>
#include <wx/image.h>
#include <wx/imagjpeg.h>
#include <wx/log.h>
#include <wx/mstream.h>

#include "foundation/FileUtils.h"
#include "foundation/TransformTypes.h"
#include "foundation/rgbColor.h"
#include "host/DrawDevice.h"
#include "images/ImageOperations.h"
#include "images/ImagePathLookup.h"
#include "images/PictureHeader.h"
#include "images/WindowImagePrint.h"
#include "images/ui/pictureImage.h"
#include "shell/fileString.h"
#include "foundation/Units.h"

namespace {

void ensureImageHandlers()
{
    // Every kind is looked for: a picture opened earlier may have added its
    // own handler alone, so one kind present says nothing of the others.
    for (const wxBitmapType type :
         {wxBITMAP_TYPE_PNG, wxBITMAP_TYPE_JPEG, wxBITMAP_TYPE_TIFF, wxBITMAP_TYPE_GIF, wxBITMAP_TYPE_PCX}) {
        if (wxImage::FindHandler(type) == nullptr) {
            wxInitAllImageHandlers();
            break;
        }
    }
    // The bitmap reader is added when the toolkit starts, not by the call
    // above: a reader working before the toolkit has started needs it too.
    if (wxImage::FindHandler(wxBITMAP_TYPE_BMP) == nullptr) {
        wxImage::AddHandler(new wxBMPHandler);
    }
}

bool isFile(const std::string& path)
{
    std::error_code error;
    return !path.empty() && std::filesystem::is_regular_file(path, error);
}

} // namespace

bool readImageFile(const std::string& path, wxImage& image)
{
    image.Destroy();
    // A picture is a file or an entry of an archive.
    std::vector<uint8_t> packed;
    const bool inArchive = !isFile(path) && fileString(path).readArchiveEntry(packed);
    if (!inArchive && (!isFile(path) || !readPictureFileBytes(path, packed))) {
        return false;
    }
    // A header claiming more pixels than a picture may hold never reaches a
    // decoder, which would reserve them first.
    PictureHeaderSize claimed;
    if (readAnyPictureHeaderSize(packed.data(), packed.size(), -1, claimed) && pictureTooLarge(claimed)) {
        return false;
    }
    ensureImageHandlers();
    // A damaged picture is not worth a message box: the caller shows what
    // it shows without it.
    wxLogNull quiet;
    wxMemoryInputStream stream(packed.data(), packed.size());
    if (!image.LoadFile(stream) || !image.IsOk()) {
        image.Destroy();
        return false;
    }
    return true;
}

std::shared_ptr<imageObj> loadImageFile(const std::string& path, const rgbColor* tint)
{
    wxImage image;
    if (!readImageFile(path, image)) {
        return nullptr;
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

bool getImagePhysicalSize(const std::string& path, int32_t& width, int32_t& height)
{
    wxImage image;
    if (!readImageFile(path, image)) {
        return false;
    }
    const int resolutionX = image.GetOptionInt(wxIMAGE_OPTION_RESOLUTIONX);
    const int resolutionY = image.GetOptionInt(wxIMAGE_OPTION_RESOLUTIONY);
    const int unit = image.GetOptionInt(wxIMAGE_OPTION_RESOLUTIONUNIT);
    if (resolutionX <= 0 || resolutionY <= 0 ||
        (unit != wxIMAGE_RESOLUTION_INCHES && unit != wxIMAGE_RESOLUTION_CM)) {
        return false;
    }
    // Pixels per inch or per centimetre, to plan lengths, to length steps.
    const double planPerResolutionUnit = unit == wxIMAGE_RESOLUTION_INCHES ? gUnitsPerInch : gUnitsPerInch / 2.54;
    const auto steps = [&](int pixels, int resolution) {
        return static_cast<int32_t>(std::lround(pixels * planPerResolutionUnit / resolution * gLengthSubdivisions));
    };
    width = steps(image.GetWidth(), resolutionX);
    height = steps(image.GetHeight(), resolutionY);
    return true;
}

bool savePixelsAsImageFile(int32_t width, int32_t height, const std::vector<uint32_t>& pixels,
                           const std::string& path)
{
    const wxImage image = imageFromPixels(width, height, pixels);
    if (!image.IsOk()) {
        return false;
    }
    ensureImageHandlers();
    const wxString name = wxString::FromUTF8(path);
    const wxString extension = wxFileName(name).GetExt().Lower();
    if (extension.empty() || wxImage::FindHandler(extension, wxBITMAP_TYPE_ANY) == nullptr) {
        return false;
    }
    wxLogNull quiet;
    return image.SaveFile(name);
}

bool saveImageAsJpeg(const imageObj& image, const std::string& path)
{
    // Encoded in memory and stored whole, every step checked.
    std::vector<uint8_t> bytes;
    return encodeImageAsJpeg(image, bytes) && replaceFileAtomically(path, std::string(bytes.begin(), bytes.end()));
}

bool encodeImageAsJpeg(const imageObj& image, std::vector<uint8_t>& bytes)
{
    if (!image.isOk()) {
        return false;
    }
    ensureImageHandlers();
    if (wxImage::FindHandler(wxBITMAP_TYPE_JPEG) == nullptr) {
        wxImage::AddHandler(new wxJPEGHandler);
    }
    wxLogNull quiet;
    wxMemoryOutputStream out;
    if (!image.getWxImage().SaveFile(out, wxBITMAP_TYPE_JPEG) || !out.IsOk()) {
        return false;
    }
    const size_t size = static_cast<size_t>(out.GetSize());
    bytes.resize(size);
    return size > 0 && out.CopyTo(bytes.data(), size) == size;
}

std::string locateTextureFile(const std::string& path)
{
    // Textures are located while plans and previews are drawn: never a
    // question in the middle of a paint.
    return resolveImagePath(path, false);
}

int imageWidth(const imageObj* image)
{
    return image != nullptr ? image->getWidth() : 0;
}

int imageHeight(const imageObj* image)
{
    return image != nullptr ? image->getHeight() : 0;
}

namespace {

// Draws the picture scaled into the rectangle and turned about its centre;
// pixels the test leaves out are not drawn.
template <typename LeftOut>
void drawPicturePixels(host::Device& device, const wxImage& source, const IntRect& rectangle, double degrees,
                       LeftOut leftOut)
{
    const int width = rectangle.right - rectangle.left;
    const int height = rectangle.bottom - rectangle.top;
    if (width <= 0 || height <= 0) {
        return;
    }
    // Each pixel of the rectangle, turned back about the rectangle's centre,
    // takes the picture pixel under it; pixels that turn outside the picture
    // are left as they are.
    const double radians = degrees * M_PI / 180.0;
    const double c = std::cos(radians);
    const double sn = std::sin(radians);
    const double halfWidth = width / 2.0;
    const double halfHeight = height / 2.0;
    const unsigned char* pixels = source.GetData();
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const double dx = x + 0.5 - halfWidth;
            const double dy = y + 0.5 - halfHeight;
            const double u = degrees == 0.0 ? dx : dx * c - dy * sn;
            const double v = degrees == 0.0 ? dy : dx * sn + dy * c;
            const double fx = (u + halfWidth) / width;
            const double fy = (v + halfHeight) / height;
            if (fx < 0.0 || fx >= 1.0 || fy < 0.0 || fy >= 1.0) {
                continue;
            }
            const int sx = std::min(source.GetWidth() - 1, static_cast<int>(fx * source.GetWidth()));
            const int sy = std::min(source.GetHeight() - 1, static_cast<int>(fy * source.GetHeight()));
            const size_t at = static_cast<size_t>(sy) * source.GetWidth() + sx;
            const unsigned char* p = pixels + 3 * at;
            if (leftOut(at, p)) {
                continue;
            }
            device.setPixel(rectangle.left + x, rectangle.top + y, host::makeDeviceColor(p[0], p[1], p[2]));
        }
    }
}

} // namespace

void drawImageInto(host::Device& device, const imageObj& image, const IntRect& rectangle, double degrees)
{
    const auto* picture = dynamic_cast<const pictureImage*>(&image);
    if (picture == nullptr || !picture->getImage().IsOk()) {
        return;
    }
    drawPicturePixels(device, picture->getImage(), rectangle, degrees, [](size_t, const unsigned char*) {
        return false;
    });
}

namespace {

// Calls draw with the test of the pixels the transparency leaves out: the
// chosen colour within its tolerance, else the picture's alpha, its mask
// colour, or the most frequent colour of its top row.
template <typename Draw>
void withLeftOutPixels(const wxImage& image, const PictureTransparency& transparency, Draw draw)
{
    if (transparency.opaque) {
        draw([](size_t, const unsigned char*) { return false; });
    } else if (transparency.custom) {
        const rgbColor& key = transparency.colour;
        draw([&](size_t, const unsigned char* p) {
            const int d = std::abs(p[0] - key.red) + std::abs(p[1] - key.green) + std::abs(p[2] - key.blue);
            return d <= transparency.tolerance;
        });
    } else if (image.HasAlpha()) {
        const unsigned char* alpha = image.GetAlpha();
        draw([&](size_t at, const unsigned char*) { return alpha[at] < 128; });
    } else {
        uint32_t masked = 0;
        if (image.HasMask()) {
            masked = uint32_t(image.GetMaskRed()) | uint32_t(image.GetMaskGreen()) << 8 |
                     uint32_t(image.GetMaskBlue()) << 16;
        } else {
            masked = mostFrequentTopRowColour(image);
        }
        draw([&](size_t, const unsigned char* p) {
            return (uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16) == masked;
        });
    }
}

} // namespace

bool drawImageFileFitted(host::Device& device, const std::string& path, const IntRect& rectangle,
                         const PictureTransparency& transparency, bool mirrored)
{
    wxImage image;
    if (!readImageFile(path, image) || image.GetWidth() <= 0 || image.GetHeight() <= 0) {
        return false;
    }
    if (mirrored) {
        image = image.Mirror(true);
    }
    // As large as fits in the rectangle less its last row and column, and
    // centred there.
    const double fitWidth = rectangle.right - rectangle.left - 1;
    const double fitHeight = rectangle.bottom - rectangle.top - 1;
    const double scale = std::min(fitWidth / image.GetWidth(), fitHeight / image.GetHeight());
    if (!(scale > 0.0)) {
        return true;
    }
    const double drawnWidth = image.GetWidth() * scale;
    const double drawnHeight = image.GetHeight() * scale;
    const double left = rectangle.left + (fitWidth - drawnWidth) / 2.0;
    const double top = rectangle.top + (fitHeight - drawnHeight) / 2.0;
    const IntRect drawn{static_cast<int32_t>(std::lround(left)), static_cast<int32_t>(std::lround(top)),
                        static_cast<int32_t>(std::lround(left + drawnWidth)),
                        static_cast<int32_t>(std::lround(top + drawnHeight))};
    withLeftOutPixels(image, transparency,
                      [&](const auto& leftOut) { drawPicturePixels(device, image, drawn, 0.0, leftOut); });
    return true;
}

void drawImageOnQuad(host::Device& device, const imageObj& picture, const std::array<Location2, 4>& corners,
                     const PictureTransparency& transparency)
{
    // Any picture, loaded from a file or made in the program.
    if (!picture.isOk() || picture.getWxImage().GetWidth() <= 0 || picture.getWxImage().GetHeight() <= 0) {
        return;
    }
    const wxImage& image = picture.getWxImage();
    // The projective map of the unit square (u right, v down the picture)
    // onto the corners: x = (a u + b v + c) / w, y = (d u + e v + f) / w,
    // w = g u + h v + 1. A parallelogram gives g = h = 0.
    const Location2& p0 = corners[0];
    const Location2& p1 = corners[1];
    const Location2& p2 = corners[2];
    const Location2& p3 = corners[3];
    const double dx1 = p1.x - p2.x;
    const double dy1 = p1.y - p2.y;
    const double dx2 = p3.x - p2.x;
    const double dy2 = p3.y - p2.y;
    const double dx3 = p0.x - p1.x + p2.x - p3.x;
    const double dy3 = p0.y - p1.y + p2.y - p3.y;
    const double det = dx1 * dy2 - dx2 * dy1;
    if (!std::isfinite(det) || std::fabs(det) < 1e-9) {
        return;
    }
    const double g = (dx3 * dy2 - dx2 * dy3) / det;
    const double h = (dx1 * dy3 - dx3 * dy1) / det;
    const double m[3][3] = {{p1.x - p0.x + g * p1.x, p3.x - p0.x + h * p3.x, p0.x},
                            {p1.y - p0.y + g * p1.y, p3.y - p0.y + h * p3.y, p0.y},
                            {g, h, 1.0}};
    // Its inverse up to a factor (the adjugate): device point to (u, v).
    const double inv[3][3] = {{m[1][1] * m[2][2] - m[1][2] * m[2][1], m[0][2] * m[2][1] - m[0][1] * m[2][2],
                               m[0][1] * m[1][2] - m[0][2] * m[1][1]},
                              {m[1][2] * m[2][0] - m[1][0] * m[2][2], m[0][0] * m[2][2] - m[0][2] * m[2][0],
                               m[0][2] * m[1][0] - m[0][0] * m[1][2]},
                              {m[1][0] * m[2][1] - m[1][1] * m[2][0], m[0][1] * m[2][0] - m[0][0] * m[2][1],
                               m[0][0] * m[1][1] - m[0][1] * m[1][0]}};
    // Only the pixels of the quad's bounds that the device can show.
    double minX = p0.x;
    double maxX = p0.x;
    double minY = p0.y;
    double maxY = p0.y;
    for (const Location2& p : corners) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    host::DevRect shown{};
    device.getClipBox(shown);
    const int32_t left = static_cast<int32_t>(std::max<double>(shown.left, std::floor(minX)));
    const int32_t top = static_cast<int32_t>(std::max<double>(shown.top, std::floor(minY)));
    const int32_t right = static_cast<int32_t>(std::min<double>(shown.right, std::ceil(maxX) + 1.0));
    const int32_t bottom = static_cast<int32_t>(std::min<double>(shown.bottom, std::ceil(maxY) + 1.0));
    const int width = image.GetWidth();
    const int height = image.GetHeight();
    const unsigned char* pixels = image.GetData();
    withLeftOutPixels(image, transparency, [&](const auto& leftOut) {
        for (int32_t y = top; y < bottom; ++y) {
            for (int32_t x = left; x < right; ++x) {
                const double cx = x + 0.5;
                const double cy = y + 0.5;
                const double w = inv[2][0] * cx + inv[2][1] * cy + inv[2][2];
                if (w == 0.0) {
                    continue;
                }
                const double u = (inv[0][0] * cx + inv[0][1] * cy + inv[0][2]) / w;
                const double v = (inv[1][0] * cx + inv[1][1] * cy + inv[1][2]) / w;
                if (!(u >= 0.0 && u < 1.0 && v >= 0.0 && v < 1.0)) {
                    continue;
                }
                const int sx = std::min(width - 1, static_cast<int>(u * width));
                const int sy = std::min(height - 1, static_cast<int>(v * height));
                const size_t at = static_cast<size_t>(sy) * width + sx;
                const unsigned char* p = pixels + 3 * at;
                if (!leftOut(at, p)) {
                    device.setPixel(x, y, host::makeDeviceColor(p[0], p[1], p[2]));
                }
            }
        }
    });
}
