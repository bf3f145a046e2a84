#include <algorithm>
#include <cctype>

#include "app/applicationManager.h"

#include <filesystem>
#include <string>

#include <wx/image.h>
#include <wx/log.h>
#include <wx/settings.h>

#include "shell/AppPaths.h"
#include "draw/ProgramResources.h"

std::unique_ptr<host::Bitmap> applicationManager::loadBitmapResource(const std::string& name)
{
    return loadProgramPicture(name);
}

namespace {

uint32_t packed(const wxColour& colour)
{
    return (uint32_t(colour.Red()) << 16) | (uint32_t(colour.Green()) << 8) | uint32_t(colour.Blue());
}

} // namespace

std::unique_ptr<host::Bitmap> applicationManager::loadBitmapResource(int32_t id)
{
    const std::string path = getProgramDataFolder() + "bitmaps/" + std::to_string(id) + ".png";
    std::error_code ignored;
    if (id <= 0 || !std::filesystem::is_regular_file(path, ignored)) {
        return nullptr;
    }
    if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr) {
        wxImage::AddHandler(new wxPNGHandler);
    }
    wxImage image;
    {
        wxLogNull quiet;
        if (!image.LoadFile(wxString::FromUTF8(path), wxBITMAP_TYPE_PNG) || !image.IsOk()) {
            return nullptr;
        }
    }
    // The greys of old pictures stand for the colours of 3D frames.
    const uint32_t shadow = packed(wxSystemSettings::GetColour(wxSYS_COLOUR_3DSHADOW));
    const uint32_t face = packed(wxSystemSettings::GetColour(wxSYS_COLOUR_3DFACE));
    const uint32_t light = packed(wxSystemSettings::GetColour(wxSYS_COLOUR_3DLIGHT));
    auto picture = std::make_unique<host::Bitmap>(image.GetWidth(), image.GetHeight());
    const unsigned char* rgb = image.GetData();
    for (size_t i = 0; i < picture->pixels.size(); ++i) {
        const uint32_t pixel = (uint32_t(rgb[3 * i]) << 16) | (uint32_t(rgb[3 * i + 1]) << 8) | uint32_t(rgb[3 * i + 2]);
        switch (pixel) {
        case 0x808080:
            picture->pixels[i] = shadow;
            break;
        case 0xC0C0C0:
            picture->pixels[i] = face;
            break;
        case 0xDFDFDF:
            picture->pixels[i] = light;
            break;
        default:
            picture->pixels[i] = pixel;
            break;
        }
    }
    return picture;
}
