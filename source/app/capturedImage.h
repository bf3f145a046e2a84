#pragma once
// An image captured from a window's pixels.
#include <wx/image.h>

#include "images/imageObj.h"

class capturedImage : public imageObj {
public:
    explicit capturedImage(wxImage image) : mImage(std::move(image)) {}
    const wxImage& getImage() const { return mImage; }

private:
    wxImage mImage;
};
