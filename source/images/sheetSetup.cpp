#include "images/sheetSetup.h"

#include <algorithm>
#include <cmath>

#include "cad/picture.h"
#include "foundation/Units.h"

namespace {

constexpr double kMillimetresPerInch = 25.4;

} // namespace

void sheetSetup::copyValues(const sheetSetup& other)
{
    mPaperWidth = other.mPaperWidth;
    mPaperHeight = other.mPaperHeight;
    mPaperMetric = other.mPaperMetric;
    mLandscape = other.mLandscape;
    mShowSheet = other.mShowSheet;
    mShowPageDivisions = other.mShowPageDivisions;
    mPrintableArea = other.mPrintableArea;
    mPhysicalPage = other.mPhysicalPage;
    mDrawingScale = other.mDrawingScale;
}

namespace {

// The units the program knows without its units file.
const unitConv& builtInUnits()
{
    static unitConv units;
    static const bool filled = (units.addBuiltInUnits(), true);
    (void)filled;
    return units;
}

} // namespace

drawingScale::drawingScale()
    : mPaperUnit(builtInUnits().getUnitName(kUnitInch)), mPlanUnit(builtInUnits().getUnitName(kUnitFoot))
{
}

double drawingScale::getFactor() const
{
    double paper = mPaperLength;
    if (mPaperUnit != mPlanUnit) {
        double converted = 0.0;
        if (getUnitConv().convert(mPaperUnit, mPlanUnit, mPaperLength, &converted) ||
            builtInUnits().convert(mPaperUnit, mPlanUnit, mPaperLength, &converted)) {
            paper = converted;
        }
    }
    const double factor = paper / mPlanLength;
    return factor > 0.0 ? factor : 1.0;
}

void sheetSetup::setDrawingScale(double scale)
{
    const std::string& inch = builtInUnits().getUnitName(kUnitInch);
    mDrawingScale = drawingScale(scale, inch, 1.0, inch);
}

pictureBox sheetSetup::computeFrame(const pictureBox& current) const
{
    pictureBox frame = current;
    const double factor = getDrawingScale();
    frame.width = getPaperWidthInches() * gUnitsPerInch / factor;
    frame.height = getPaperHeightInches() * gUnitsPerInch / factor;
    return frame;
}

double sheetSetup::getPaperWidthInches() const
{
    const double across = mLandscape ? mPaperHeight : mPaperWidth;
    return mPaperMetric ? across / kMillimetresPerInch : across;
}

double sheetSetup::getPaperHeightInches() const
{
    const double down = mLandscape ? mPaperWidth : mPaperHeight;
    return mPaperMetric ? down / kMillimetresPerInch : down;
}

int32_t sheetSetup::getPagesAcross(double share) const
{
    return tileCount(share, getPaperWidthInches(), mPrintableArea.width(), mPhysicalPage.width());
}

int32_t sheetSetup::getPagesDown(double share) const
{
    return tileCount(share, getPaperHeightInches(), std::fabs(mPrintableArea.height()),
                     std::fabs(mPhysicalPage.height()));
}

int32_t tileCount(double share, double total, double printable, double physical)
{
    if (std::fabs(physical - total) < 0.1) {
        return 1;
    }
    const double page = share * printable;
    if (!(page > 0.0)) {
        return 1;
    }
    const double tenths = std::round(total / page * 10.0) / 10.0;
    return std::max<int32_t>(1, static_cast<int32_t>(std::ceil(tenths)));
}
