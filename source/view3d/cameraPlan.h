#pragma once
// The camera symbol of plan views.
#include <array>
#include <cstdint>
#include <string>

#include "foundation/Location2.h"

class drawingContext;
class TovelView;

// The letter of a rendering technique 0 to 8; empty for any other.
std::string getTechniqueLetter(int32_t technique);
// The text height of camera texts in a view.
double getCameraLabelHeight(const TovelView* view);
class camera;

// The field of view a camera's window shows at the aspect ratio (width over
// height, radians): a window taller than wide widens it; 45 degrees without
// a camera; always within 1 to 179 degrees.
double getEffectiveFieldOfView(const camera* shown, double aspect);
// The sixteen symbol points of a camera at the position, of the size,
// turned to the direction angle and tilted (radians), in plan.
std::array<Location2, 16> projectSymbolPoints(const Location2& position, double size, double angle, double tilt);
// Draws the symbol's visible faces as filled quadrilaterals; answers how
// many it drew.
int drawCameraSymbol(drawingContext& context, const Location2& position, double size, double angle, double tilt);
void drawCameraQuad(drawingContext& context, const Location2& a, const Location2& b, const Location2& c,
                    const Location2& d);
