#pragma once
// Patterns shown outside plan drawing: the fill swatch of a dialog item, the
// material swatch (colour, pattern and pattern colour), the checkerboard
// behind transparent colours, and a face's material pattern in a 3D view.
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/TransformTypes.h"

class Document;
class Location3;
class Draw3DContext;
class Face;
class FaceContext;
class drawingContext;
class genPlanInfo;
class imageObj;
class matDesc;
class rgbColor;
class transform3;
struct patternPlotLine;
namespace host {
class Device;
}

// The corners of a swatch's rectangle (left, top) (right - 1, top)
// (right - 1, bottom - 1) (left, bottom - 1), each as (0, x, -y).
std::vector<Location3> swatchOutline(const IntRect& rect);

// Previews fill kind on the item's rectangle of the dialog's context: kind 1
// solid in the colour, other kinds white with the pattern lines in the
// colour at the pattern size scale (fine units times the fine unit, at
// least 2) turned by the angle. File-pattern kinds need the document and its
// plan defaults and throw without them.
void paintPatternSwatch(drawingContext& dialogContext, const IntRect& itemRect, const Document* document,
                        int32_t kind, const rgbColor& colour, double scale, double angleDegrees);

// Previews a material on the rectangle: its colour with its pattern in the
// pattern colour; without a material the button face with " No Material"
// in a black frame.
void paintMaterialSwatch(drawingContext& context, const IntRect& rect, const matDesc* material);

// A picture swatch: the button face, the picture stretched over the
// rectangle or without one the text centred, and a black frame.
void paintPictureSwatch(host::Device& device, const IntRect& rect, const imageObj* picture, const std::string& text);
// The swatch of a material's texture, as large as fits keeping its shape
// and turned by the texture's angle; "No Texture" without a material or a
// texture that loads.
void drawMaterialSwatch(drawingContext& context, const IntRect& rect, matDesc* material);
// The swatch of a picture file; "No Picture" for an empty path or a file
// that does not load.
void drawPictureSwatch(host::Device& device, const IntRect& rect, const std::string& path);

// Fills the rectangle with the checkerboard picture, tiled from the device
// origin.
void fillCheckerboard(drawingContext& context, const IntRect& rect);

// Draws the face's material pattern into the 3D context (the material
// looked up in the plan defaults), or with collect gathers its pieces into
// plotLinesOut. transform maps model points to the output; lineWeightMode 1
// draws in the material's pattern line weight when line weights show.
void drawFaceMaterialPattern(Draw3DContext& context3D, Face* face, const genPlanInfo* defaults,
                             const FaceContext* faceContext, std::vector<patternPlotLine>* plotLinesOut, bool collect,
                             const transform3& transform, int lineWeightMode);
