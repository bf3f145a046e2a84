// The numbers behind what a window draws under a sheet: grid steps, colours
// and extents, and where the paper, its shadow and its pages lie on the plan.
#include "images/SheetLayout.h"

#include <algorithm>
#include <cmath>

#include "cad/BoxInterface.h"
#include "cad/picture.h"
#include "images/sheetSetup.h"
#include "model/editGrid.h"
#include "shell/PrefMgr.h"

namespace {

// "Print Overlap": the per cent of a page the next one repeats.
constexpr int kSheetLayoutPrintOverlapPref = 11;
constexpr double kSheetLayoutQuarterTurn = 1.5707963267948966;

} // namespace

// An override above the smallest spacing wins over the grid's own. A spacing of 12 in 4
// subdivisions gives a step of 3; the negated comparison also turns away a NaN spacing.
std::optional<double> referenceGridStep(const editGrid& grid, int32_t lengthSubdivisions)
{
    const double spacing = grid.mSpacingOverride > kSmallestGridSpacing ? grid.mSpacingOverride : grid.mSpacing;
    if (!(spacing > kSmallestGridSpacing) || lengthSubdivisions <= 0) {
        return std::nullopt;
    }
    return spacing / lengthSubdivisions;
}

// Below 3 pixels a step the grid is not drawn, and from 10 on it has its full colour. Between them
// each channel moves towards 255: at 3 pixels all are white, and at 8 the fade is 0.5, so a
// channel of 100 becomes 177.
std::optional<rgbColor> referenceGridColor(const rgbColor& colour, double pixelsPerStep)
{
    if (pixelsPerStep < 3.0) {
        return std::nullopt;
    }
    if (pixelsPerStep >= 10.0) {
        return colour;
    }
    const double fade = 1.0 - (pixelsPerStep - 3.0) / 10.0;
    const auto faded = [fade](uint8_t c) { return static_cast<uint8_t>(c + (255 - c) * fade); };
    return rgbColor(faded(colour.red), faded(colour.green), faded(colour.blue));
}

// The step must be above 0, since the remainder by 0 is NaN and would spoil every side.
GridExtent referenceGridExtent(const std::array<Location2, 4>& planCorners, double step)
{
    GridExtent extent{planCorners[0].x, planCorners[0].y, planCorners[0].x, planCorners[0].y};
    for (const Location2& p : planCorners) {
        extent.minX = std::min(extent.minX, p.x);
        extent.minY = std::min(extent.minY, p.y);
        extent.maxX = std::max(extent.maxX, p.x);
        extent.maxY = std::max(extent.maxY, p.y);
    }
    // Moves the lower sides outwards onto a multiple of the step. With a step of 10, a minimum of
    // 23 goes to 10 and one of -23 goes to -30, as fmod keeps the sign of its first argument.
    extent.minX -= std::fmod(extent.minX, step) + step;
    extent.maxX += std::fmod(extent.maxX, step) + step;
    extent.minY -= std::fmod(extent.minY, step) + step;
    extent.maxY += std::fmod(extent.maxY, step) + step;
    return extent;
}

double printOverlapShare()
{
    return pageShareForOverlap(getPrefMgr().getInt(kSheetLayoutPrintOverlapPref));
}

// Takes a point measured from the paper's top left corner, makes it relative to the middle and
// turns it by the sheet's angle. At angle 0 the point (0, 0) lands half a width left of the centre
// and half a height above it.
Location2 SheetPlacement::toPlan(double x, double y) const
{
    // The frame's y runs down the paper, the plan's y up.
    const double dx = x - width / 2.0;
    const double dy = height / 2.0 - y;
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    return Location2(centre.x + dx * c - dy * s, centre.y + dx * s + dy * c);
}

PictureBounds uprightBounds(const BoxInterface& frame)
{
    PictureBounds bounds;
    const pvector& axis = frame.getAxis();
    // The paper's angle is a quarter turn ahead of the axis: an axis angle of minus a quarter turn
    // gives an upright sheet with angle 0.
    bounds.angle = axis.getVector().getAngle() + kSheetLayoutQuarterTurn;
    // Turning the frame back by the paper's angle about the start of its
    // axis leaves it upright.
    const Location2 pivot = axis.getStart();
    const double c = std::cos(-bounds.angle);
    const double s = std::sin(-bounds.angle);
    bool first = true;
    for (const Location2& corner : frame.getCorners()) {
        const double dx = corner.x - pivot.x;
        const double dy = corner.y - pivot.y;
        const double x = pivot.x + dx * c - dy * s;
        const double y = pivot.y + dx * s + dy * c;
        // The first corner sets all four sides, so the initial values of bounds never take part in
        // the comparison.
        bounds.minX = first ? x : std::min(bounds.minX, x);
        bounds.maxX = first ? x : std::max(bounds.maxX, x);
        bounds.minY = first ? y : std::min(bounds.minY, y);
        bounds.maxY = first ? y : std::max(bounds.maxY, y);
        first = false;
    }
    return bounds;
}

SheetPlacement placeSheet(const sheetSetup& setup, const PictureBounds& bounds, double unitsPerInch, double share)
{
    SheetPlacement sheet;
    const double scale = setup.getDrawingScale();
    // Plan units covered by one inch of paper: at a scale of 1/48 with 1 unit per inch that is 48,
    // so 36 inches of paper span 1728 units. A scale of 0 or less gives a sheet of no size, for
    // which sheetFigures reports no pages.
    sheet.unitsPerPaperInch = scale > 0.0 ? unitsPerInch / scale : 0.0;
    sheet.width = setup.getPaperWidthInches() * sheet.unitsPerPaperInch;
    sheet.height = setup.getPaperHeightInches() * sheet.unitsPerPaperInch;
    sheet.angle = bounds.angle;
    // Centred on the bounds.
    sheet.centre = Location2((bounds.minX + bounds.maxX) / 2.0, (bounds.minY + bounds.maxY) / 2.0);
    const sheetSetup::InchRect& printable = setup.getPrintableArea();
    sheet.tileWidth = share * printable.width() * sheet.unitsPerPaperInch;
    // The height is made positive, so the rectangle's y may run either way.
    sheet.tileHeight = share * std::fabs(printable.height()) * sheet.unitsPerPaperInch;
    return sheet;
}

// The paper and its shadow are filled in every time, the page figures only when a tile has a size.
// The share must be the one given to placeSheet, because the tile sizes come from there and the
// page counts from here.
SheetFigures sheetFigures(const sheetSetup& setup, const SheetPlacement& sheet, double share)
{
    // A rectangle of the sheet's frame as plan points.
    const auto quad = [&sheet](double left, double top, double right, double bottom) {
        return SheetFigures::Quad{sheet.toPlan(left, top), sheet.toPlan(right, top), sheet.toPlan(right, bottom),
                                  sheet.toPlan(left, bottom)};
    };
    SheetFigures figures;
    figures.paper = quad(0.0, 0.0, sheet.width, sheet.height);
    // The shadow: a quarter inch of paper along the right and the bottom.
    const double shadow = 0.25 * sheet.unitsPerPaperInch;
    figures.shadowRight = quad(sheet.width, shadow, sheet.width + shadow, sheet.height + shadow);
    figures.shadowBottom = quad(shadow, sheet.height, sheet.width + shadow, sheet.height + shadow);
    if (!(sheet.tileWidth > 0.0) || !(sheet.tileHeight > 0.0)) {
        return figures;
    }
    figures.hasPages = true;
    const int32_t across = setup.getPagesAcross(share);
    const int32_t down = setup.getPagesDown(share);
    const sheetSetup::InchRect& printable = setup.getPrintableArea();
    const sheetSetup::InchRect& page = setup.getPhysicalPage();
    // The physical page is measured from the printable area, so its negated left and top place
    // that area on the paper: a left of -0.25 inch at 48 units per inch starts it 12 units in.
    const double left = -page.left * sheet.unitsPerPaperInch;
    const double top = -page.top * sheet.unitsPerPaperInch;
    // A single page prints the whole printable width, while several advance by the tile width,
    // which the share has already reduced.
    const double width = across == 1 ? printable.width() * sheet.unitsPerPaperInch : across * sheet.tileWidth;
    const double height = down == 1 ? std::fabs(printable.height()) * sheet.unitsPerPaperInch : down * sheet.tileHeight;
    // Only the borders between pages are listed: three pages across give two lines, one page gives
    // none.
    for (int32_t i = 1; i < across; ++i) {
        const double x = left + i * sheet.tileWidth;
        figures.pageDivisions.push_back({sheet.toPlan(x, top), sheet.toPlan(x, top + height)});
    }
    for (int32_t j = 1; j < down; ++j) {
        const double y = top + j * sheet.tileHeight;
        figures.pageDivisions.push_back({sheet.toPlan(left, y), sheet.toPlan(left + width, y)});
    }
    figures.printedArea = quad(left, top, left + width, top + height);
    return figures;
}
