#pragma once
// Samples of materials in dialogs: the material drawn as its texture picture
// when it has one, else in its colour; the absence of a material as the
// button face with a text.
#include <string>

class TovelView;
class matDesc;
class wxDC;
class wxImage;
class wxRect;

namespace host {
class Bitmap;
}

// Paints the material into the rectangle; without a material the button face
// with the text centred on it.
void drawMaterialSampleInto(wxDC& dc, const wxRect& rect, TovelView* view, const matDesc* material,
                            const std::string& noMaterialText);
