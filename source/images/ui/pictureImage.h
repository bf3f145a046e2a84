#pragma once
// A picture loaded from a file (texture pictures of materials), optionally
// tinted with a colour.
#include <wx/image.h>

#include "images/imageObj.h"

class pictureImage : public imageObj {
public:
    explicit pictureImage(const wxImage& image) : imageObj(image) {}
    const wxImage& getImage() const { return getWxImage(); }
};
