#include "images/sheetSetup.h"

#include <algorithm>
#include <cmath>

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
