#include <filesystem>

#include <wx/icon.h>
#include <wx/image.h>
#include <wx/imagpng.h>

#include "app/applicationManager.h"
#include "shell/AppPaths.h"

wxIcon applicationManager::loadIcon(const std::string& name)
{
    wxIcon icon;
    const std::string path = getProgramFolder() + "icons/" + name + ".png";
    std::error_code ignored;
    if (name.empty() || !std::filesystem::is_regular_file(path, ignored)) {
        return icon;
    }
    if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr) {
        wxImage::AddHandler(new wxPNGHandler);
    }
    wxImage image;
    if (!image.LoadFile(wxString::FromUTF8(path), wxBITMAP_TYPE_PNG)) {
        return icon;
    }
    // The pictures without alpha are drawn on the light grey of old dialogs.
    if (!image.HasAlpha()) {
        image.SetMaskColour(192, 192, 192);
    }
    icon.CopyFromBitmap(wxBitmap(image));
    return icon;
}
