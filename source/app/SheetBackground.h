#pragma once
// What a plan window draws under a sheet's objects, in numbers: the colour of
// a reference grid at the spacing it shows with, the share of a printed page
// that the next page does not overlap, and where the paper of a sheet lies on
// its plan. The drawing itself is CadWindow's (SheetBackground.cpp).
#include <cstdint>
#include <optional>

#include "foundation/Location2.h"
#include "foundation/rgbColor.h"

class editGrid;
class sheetSetup;
struct pictureBox;

// Below this spacing (or step) a grid draws nothing.
inline constexpr double kSmallestGridSpacing = 1.1920929e-7;

// The step of a grid in plan units (its spacing, or the spacing override
// when that is set, over the length subdivisions); none for a grid too
// fine to draw.
std::optional<double> referenceGridStep(const editGrid& grid, int32_t lengthSubdivisions);

// The colour of a grid whose steps show the given number of pixels apart:
// none below 3 pixels; from 3 to 10 pixels faded towards white (white at 3),
// the colour itself from 10 on.
std::optional<rgbColor> referenceGridColor(const rgbColor& colour, double pixelsPerStep);

// Where a sheet's paper lies on its plan, in the sheet's own frame: x to the
// right and y down the paper from its top-left corner, in plan units, turned
// by the angle about the paper's centre.
struct SheetPlacement {
    Location2 centre;
    double width = 0.0;
    double height = 0.0;
    double angle = 0.0;
    // Plan units per inch of paper.
    double unitsPerPaperInch = 0.0;
    // One page's share of the printout, on the plan.
    double tileWidth = 0.0;
    double tileHeight = 0.0;
    // The plan point of a point of the sheet's frame.
    Location2 toPlan(double x, double y) const;
};

// The bounds of a picture's frame once it is turned upright, and the angle
// its paper lies at: the frame's orientation plus a quarter turn.
struct PictureBounds {
    double minX = 0.0;
    double minY = 0.0;
    double maxX = 0.0;
    double maxY = 0.0;
    double angle = 0.0;
};
PictureBounds uprightBounds(const pictureBox& box);

// The paper of the setup centred on the bounds, at the setup's drawing scale,
// in a document of unitsPerInch plan units an inch, with pages giving the
// share of their printable size.
SheetPlacement placeSheet(const sheetSetup& setup, const PictureBounds& bounds, double unitsPerInch, double share);
