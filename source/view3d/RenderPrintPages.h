#pragma once
// The paper layout behind the vector view's lines, drawn with OpenGL in plan
// points (the projection holds the plan's 2D view transform): the paper of
// the plan's page set-up with its shadow and pages, and the reference grids.
#include <array>

#include "images/SheetLayout.h"

class Render3DContext;
class devTrans;
class editGrid;
class sheetSetup;

// A device rectangle: left, top, right and bottom, in pixels, y down.
using DeviceRectangle = std::array<double, 4>;

// The paper of the set-up centred on the bounds at their angle, at the
// set-up's drawing scale, with pages giving the share of their printable
// size: the paper and its shadow while the sheet is shown or printed, the
// grey lines where the pages meet while divisions are shown or printed, and
// the blue outline of what the printout covers.
void drawPageGridAround(Render3DContext& context, const sheetSetup& setup, const PictureBounds& bounds,
                        double share);
void drawPageGrid(Render3DContext& context, const sheetSetup& setup, const SheetPlacement& sheet, double share);

// A reference grid over the device rectangle: nothing while it is hidden, too
// fine (under 3 pixels a step) or without a spacing; faded towards white up
// to 10 pixels a step; lines or dots drawn with the NOT-XOR operation, which
// the context has again afterwards, as it has its line attributes.
void drawRenderedGrid(const editGrid& grid, const devTrans& transform, const DeviceRectangle& rectangle,
                      Render3DContext& context);
