#pragma once
// What a window draws under a sheet's objects, in numbers: the colour of a
// reference grid at the spacing it shows with and the plan area its lines
// cover, the share of a printed page that the next page does not overlap,
// and where the paper of a sheet, its shadow and its pages lie on its plan.
// The plan windows draw them through their device (app/SheetBackground.cpp),
// the rendered vector view with OpenGL (view3d/RenderPrintPages.cpp).
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

#include "foundation/Location2.h"
#include "foundation/rgbColor.h"
#include "model/editGrid.h"
class sheetSetup;
class BoxInterface;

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

// The step (in plan units) and the colour a grid is drawn with where
// toDevice maps plan points to device points; none for a hidden grid, a grid
// without a spacing or one whose steps lie under 3 pixels apart.
struct GridLook {
    double step = 0.0;
    rgbColor colour;
};
template <class ToDevice>
std::optional<GridLook> referenceGridLook(const editGrid& grid, int32_t lengthSubdivisions, ToDevice toDevice)
{
    if (!grid.mShown) {
        return std::nullopt;
    }
    const std::optional<double> step = referenceGridStep(grid, lengthSubdivisions);
    if (!step) {
        return std::nullopt;
    }
    const Location2 origin = toDevice(Location2(0.0, 0.0));
    const Location2 next = toDevice(Location2(0.0, *step));
    const std::optional<rgbColor> colour =
        referenceGridColor(grid.mColor, std::hypot(next.x - origin.x, next.y - origin.y));
    if (!colour) {
        return std::nullopt;
    }
    return GridLook{*step, *colour};
}

// The plan area a grid's lines cover: the bounds of the four plan corners
// of what is drawn, each widened to the step and one step more, so that the
// lines run on past the edges.
struct GridExtent {
    double minX = 0.0;
    double minY = 0.0;
    double maxX = 0.0;
    double maxY = 0.0;
};
GridExtent referenceGridExtent(const std::array<Location2, 4>& planCorners, double step);

// The share of a page that the next page does not overlap, from the user's
// "Print Overlap" preference.
double printOverlapShare();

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

// The bounds of a sheet frame once it is turned upright about the start of
// its axis, and the angle its paper lies at: the direction of the axis plus
// a quarter turn (an axis down the plan leaves the paper upright).
struct PictureBounds {
    double minX = 0.0;
    double minY = 0.0;
    double maxX = 0.0;
    double maxY = 0.0;
    double angle = 0.0;
};
PictureBounds uprightBounds(const BoxInterface& frame);

// The paper of the setup centred on the bounds, at the setup's drawing scale,
// in a document of unitsPerInch plan units an inch, with pages giving the
// share of their printable size.
SheetPlacement placeSheet(const sheetSetup& setup, const PictureBounds& bounds, double unitsPerInch, double share);

// What a sheet shows on its plan, as plan points: the paper, the two strips
// of its shadow along the right and the lower edge, the lines where its
// pages meet and the outline of what the printout covers. The pages are
// there only when both page steps are positive.
struct SheetFigures {
    using Quad = std::array<Location2, 4>;
    Quad paper;
    Quad shadowRight;
    Quad shadowBottom;
    bool hasPages = false;
    std::vector<std::array<Location2, 2>> pageDivisions;
    Quad printedArea;
};
SheetFigures sheetFigures(const sheetSetup& setup, const SheetPlacement& sheet, double share);
