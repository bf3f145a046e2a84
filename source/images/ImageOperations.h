#pragma once
// What dialogs do with a picture in the toolkit's image: read it from a
// file, make a colour of it transparent, cut a part out, and draw it.
#include <cstdint>
#include <string>

#include "foundation/rgbColor.h"

class wxDC;
class wxImage;
class wxPoint;
class wxRect;

// Reads the file, or the entry of an open archive, into the image; false
// (and the image emptied) when it cannot be read as a picture.
bool readImageFile(const std::string& path, wxImage& image);

// The image's mask colour becomes the colour, and every pixel whose red,
// green and blue differ from it by at most the tolerance in sum is masked
// (painted in the mask colour).
void makeColorTransparent(wxImage& image, const rgbColor& colour, int32_t tolerance);

// The pixels of the image's mask colour are painted in the colour; an image
// without mask is left.
void paintMaskPixels(wxImage& image, const rgbColor& colour);

// The part of the image inside the rectangle (clipped to the image).
wxImage cutImageRect(const wxImage& image, const wxRect& rect);

// Draws the image with its top left corner at the point, scaled; masked
// pixels are not drawn.
void drawImageScaled(wxDC& dc, const wxImage& image, const wxPoint& at, double scale);
