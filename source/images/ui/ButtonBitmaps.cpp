#include "images/ui/ButtonBitmaps.h"

#include <filesystem>

#include <wx/image.h>
#include <wx/log.h>

#include "shell/AppPaths.h"

wxBitmap loadButtonBitmap(const std::string& name)
{
    const std::filesystem::path path = std::filesystem::path(getProgramFolder()) / "buttons" / name;
    std::error_code error;
    if (name.find('/') != std::string::npos || !std::filesystem::is_regular_file(path, error)) {
        return wxBitmap();
    }
    wxLogNull quiet;
    wxImage image;
    if (!image.LoadFile(wxString::FromUTF8(path.string()), wxBITMAP_TYPE_PNG)) {
        return wxBitmap();
    }
    return wxBitmap(image);
}
