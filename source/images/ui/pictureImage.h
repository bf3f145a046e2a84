#pragma once
// A picture loaded from a file (texture pictures of materials), optionally
// tinted with a colour.
#include <memory>
#include <string>

#include <wx/image.h>

#include "images/imageObj.h"

class rgbColor;

class pictureImage : public imageObj {
public:
    explicit pictureImage(wxImage image) : mImage(std::move(image)) {}
    const wxImage& getImage() const { return mImage; }

private:
    wxImage mImage;
};
