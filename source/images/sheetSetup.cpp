/*
 * Holds the arithmetic and the storage of a sheet's layout: scales become plain factors, paper
 * sizes become inches, and inches become page counts. Unit conversions ask the loaded unit table
 * first and fall back on a private built-in table. The stream format is positional, so each read
 * must take its values in the order the matching write puts them. Page counting runs from the
 * paper size and the page rectangles through tileCount, with the overlap entering as a share of
 * the printable length.
 */
#include "images/sheetSetup.h"
#include "document/FileVersions.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "cad/picture.h"
#include "document/baseIOStream.h"
#include "error/MessageKind.h"
#include "error/MessagingSystem.h"
#include "foundation/LengthFormatting.h"
#include "foundation/Units.h"
#include "images/PaperSizeTable.h"

namespace {

constexpr double kSheetSetupMillimetresPerInch = 25.4;
// The most pages a sheet is divided into along one side: a stored set-up with
// a printable area of next to nothing must not turn every paint into a
// billion page lines (nor overflow the count).
constexpr double kMostPagesAlongASide = 1000.0;
// Line-weight units per inch when the line-weight unit cannot be converted.
constexpr double kFallbackLineWeightsPerInch = 600.0;

sheetSetup::InchRect readRect(baseIOStream& stream)
{
    sheetSetup::InchRect rect;
    rect.left = stream.readDouble();
    rect.top = stream.readDouble();
    rect.right = stream.readDouble();
    rect.bottom = stream.readDouble();
    return rect;
}

void writeRect(baseIOStream& stream, const sheetSetup::InchRect& rect)
{
    stream.writeDouble(rect.left);
    stream.writeDouble(rect.top);
    stream.writeDouble(rect.right);
    stream.writeDouble(rect.bottom);
}

} // namespace

// The copy constructor, the assignment and read all go through this list, so a new stored field
// must be added here or it is lost on each of those paths. mPrinting is left out on purpose of its
// being a passing state: assigning to a set-up keeps the target's own flag.
void sheetSetup::copyValues(const sheetSetup& other)
{
    mPaperWidth = other.mPaperWidth;
    mPaperHeight = other.mPaperHeight;
    mPaperMetric = other.mPaperMetric;
    mPaperName = other.mPaperName;
    mLandscape = other.mLandscape;
    mPrinterLandscape = other.mPrinterLandscape;
    mShowSheet = other.mShowSheet;
    mShowPageDivisions = other.mShowPageDivisions;
    mPrintableArea = other.mPrintableArea;
    mPhysicalPage = other.mPhysicalPage;
    mDrawingScale = other.mDrawingScale;
    mLineWeights = other.mLineWeights;
}

namespace {

// The units the program knows without its units file.
const unitConv& builtInUnits()
{
    static unitConv units;
    // The static initialiser runs the fill once, on the first call; later calls only return the
    // table.
    static const bool filled = (units.addBuiltInUnits(), true);
    (void)filled;
    return units;
}

} // namespace

// The unit names come from the built-in table, so a scale can be made before the units file is
// loaded. gUseMetric is looked at only here, and a later change of it leaves existing scales
// alone.
drawingScale::drawingScale()
    : mPaperUnit(builtInUnits().getUnitName(kUnitInch)), mPlanUnit(builtInUnits().getUnitName(kUnitFoot))
{
    // A metric plan starts at the metric counterpart, a millimetre to 50.
    if (gUseMetric != 0) {
        mPaperLength = 1.0;
        mPlanLength = 50.0;
        mPaperUnit = builtInUnits().getUnitName(kUnitMillimetre);
        mPlanUnit = mPaperUnit;
    }
}

std::string drawingScale::format() const
{
    return bestFractionText(mPaperLength, 128, true) + " " + mPaperUnit + " = " + bestFractionText(mPlanLength, 128, true) +
           " " + mPlanUnit;
}

double drawingScale::getFactor() const
{
    double paper = mPaperLength;
    // Brings the paper length into the plan's unit. For 0.25 inch to 1 foot, 0.25 inch is 0.02083
    // foot, and divided by 1 that gives 1/48. If neither table can convert, the paper length stays
    // as it is.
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

void drawingScale::read(baseIOStream& stream)
{
    // Read into locals one by one, because C++ does not fix the order in which function arguments
    // are evaluated and the stream order must hold.
    const double paperLength = stream.readDouble();
    const double planLength = stream.readDouble();
    std::string paperUnit = stream.readString();
    std::string planUnit = stream.readString();
    *this = drawingScale(paperLength, paperUnit, planLength, planUnit);
}

void drawingScale::write(baseIOStream& stream) const
{
    stream.writeDouble(mPaperLength);
    stream.writeDouble(mPlanLength);
    stream.writeString(mPaperUnit);
    stream.writeString(mPlanUnit);
}

lineWeightScale::lineWeightScale() : mUnit(builtInUnits().getUnitName(kUnitMillimetre)) {}

double lineWeightScale::getPerInch() const
{
    // Written as a negation so that a NaN value takes the fallback as well.
    if (!(mValue > 0.0)) {
        return kFallbackLineWeightsPerInch;
    }
    const std::string& inch = builtInUnits().getUnitName(kUnitInch);
    // The length of one line-weight unit. With the default of 100 per millimetre it is 0.01 mm, or
    // about 0.0003937 inch, which makes 2540 units per inch.
    const double unitLength = 1.0 / mValue;
    double inches = mUnit == inch ? unitLength : 0.0;
    if (mUnit != inch && !getUnitConv().convert(mUnit, inch, unitLength, &inches) &&
        !builtInUnits().convert(mUnit, inch, unitLength, &inches)) {
        inches = 0.0;
    }
    return inches > 0.0 ? 1.0 / inches : kFallbackLineWeightsPerInch;
}

void lineWeightScale::read(baseIOStream& stream)
{
    // Held back until the unit has been read too, so a read that throws in between does not leave
    // a new value beside an old unit.
    const double value = stream.readDouble();
    mUnit = stream.readString();
    mValue = value;
}

void lineWeightScale::write(baseIOStream& stream) const
{
    stream.writeDouble(mValue);
    stream.writeString(mUnit);
}

baseIOStream& sheetSetup::read(baseIOStream& stream)
{
    const int32_t version = stream.getVersion();
    // Starting from a copy of this set-up gives the parts an older stream lacks their present
    // values when copyValues takes everything over.
    sheetSetup read(*this);
    read.mPhysicalPage = readRect(stream);
    read.mPrintableArea = readRect(stream);
    read.mPaperWidth = stream.readDouble();
    read.mPaperHeight = stream.readDouble();
    read.mPaperMetric = stream.readUInt8() != 0;
    read.mPaperName = stream.readString();
    read.mLandscape = stream.readUInt8() != 0;
    read.mPrinterLandscape = stream.readUInt8() != 0;
    read.mShowSheet = stream.readUInt8() != 0;
    read.mShowPageDivisions = stream.readUInt8() != 0;
    if (version >= kVersionSheetDrawingScale) {
        read.mDrawingScale.read(stream);
    }
    if (version >= kVersionSheetLineWeights) {
        read.mLineWeights.read(stream);
    }
    copyValues(read);
    return stream;
}

baseIOStream& sheetSetup::write(baseIOStream& stream)
{
    writeValues(stream);
    return stream;
}

void sheetSetup::writeValues(baseIOStream& stream) const
{
    writeRect(stream, mPhysicalPage);
    writeRect(stream, mPrintableArea);
    stream.writeDouble(mPaperWidth);
    stream.writeDouble(mPaperHeight);
    stream.writeUInt8(mPaperMetric ? 1 : 0);
    stream.writeString(mPaperName);
    // The same order as the four flag bytes in read; swapping two would still load, but with the
    // meanings exchanged.
    for (const bool flag : {mLandscape, mPrinterLandscape, mShowSheet, mShowPageDivisions}) {
        stream.writeUInt8(flag ? 1 : 0);
    }
    mDrawingScale.write(stream);
    mLineWeights.write(stream);
}

sheetSetup makeDefaultSheetSetup(bool layout, bool metric)
{
    sheetSetup setup;
    // The page runs from -0.125 to 35.875, 36 inches, and from -0.125 to 23.875, 24 inches. Around
    // the printable 35.75 by 23.75 this leaves an eighth of an inch on every side.
    setup.setPhysicalPage({-0.125, -0.125, 35.875, 23.875});
    setup.setPrintableArea({0.0, 0.0, 35.75, 23.75});
    const sheetSize paper = getDefaultSheetSize(metric);
    setup.setPaperWidth(paper.width);
    setup.setPaperHeight(paper.height);
    setup.setPaperMetric(paper.metric);
    setup.setPaperName(paper.name);
    setup.setLandscape(true);
    setup.setPrinterLandscape(true);
    setup.setShowsSheet(layout);
    setup.setShowsPageDivisions(true);
    const unitConv& units = builtInUnits();
    if (metric) {
        const std::string& metre = units.getUnitName(kUnitMetre);
        // One metre to 50 gives a factor of 0.02 on plans, and one to one gives 1 on layouts.
        setup.setScale(drawingScale(1.0, metre, layout ? 1.0 : 50.0, metre));
    } else if (layout) {
        const std::string& inch = units.getUnitName(kUnitInch);
        setup.setScale(drawingScale(1.0, inch, 1.0, inch));
    } else {
        setup.setScale(drawingScale(0.25, units.getUnitName(kUnitInch), 1.0, units.getUnitName(kUnitFoot)));
    }
    return setup;
}

void sheetSetup::setDrawingScale(double scale)
{
    const std::string& inch = builtInUnits().getUnitName(kUnitInch);
    // With the same unit on both sides getFactor needs no conversion and returns the scale itself.
    // A scale not above 0 becomes 1 in the constructor.
    mDrawingScale = drawingScale(scale, inch, 1.0, inch);
}

double sheetSetup::getPaperWidthInches() const
{
    // In landscape the stored height lies across: a metric paper of 210 by 297 is 297 / 25.4,
    // about 11.69 inches, wide.
    const double across = mLandscape ? mPaperHeight : mPaperWidth;
    return mPaperMetric ? across / kSheetSetupMillimetresPerInch : across;
}

double sheetSetup::getPaperHeightInches() const
{
    const double down = mLandscape ? mPaperWidth : mPaperHeight;
    return mPaperMetric ? down / kSheetSetupMillimetresPerInch : down;
}

int32_t sheetSetup::getPagesAcross(double share) const
{
    return tileCount(share, getPaperWidthInches(), mPrintableArea.width(), mPhysicalPage.width());
}

int32_t sheetSetup::getPagesDown(double share) const
{
    // A rectangle whose bottom value is below its top value has a negative height; the absolute
    // value makes both directions count alike.
    return tileCount(share, getPaperHeightInches(), std::fabs(mPrintableArea.height()),
                     std::fabs(mPhysicalPage.height()));
}

int32_t tileCount(double share, double total, double printable, double physical)
{
    if (std::fabs(physical - total) < 0.1) {
        return 1;
    }
    const double page = share * printable;
    // An empty or reversed printable area, or a NaN, counts as one page, and the division below
    // never sees a zero.
    if (!(page > 0.0)) {
        return 1;
    }
    // Rounding to tenths absorbs small excesses: 72 inches on 35.75 is 2.014, taken as 2.0, so two
    // pages and not three. With a share of 0.9 a page gives 32.175 inches, the quotient becomes
    // 2.2, and three pages are needed.
    const double tenths = std::round(total / page * 10.0) / 10.0;
    if (!(tenths > 1.0)) {
        return 1;
    }
    // The cap is applied before the cast, so the number always fits an int32_t.
    return static_cast<int32_t>(std::ceil(std::min(tenths, kMostPagesAlongASide)));
}

bool getMaxPaperSize(double& width, double& height)
{
    width = 12.0;
    height = 18.0;
    return true;
}

bool checkPaperSize(double left, double top, double right, double bottom, bool metric)
{
    double shortSide = 0.0;
    double longSide = 0.0;
    getMaxPaperSize(shortSide, longSide);
    const double width = std::fabs(right - left);
    const double height = std::fabs(top - bottom);
    // The limits turn with the page: 17 by 11 is held against 18 by 12 and fits. A square page is
    // held against 12 by 18, so 13 by 13 is refused.
    const double allowedWidth = width > height ? longSide : shortSide;
    const double allowedHeight = width > height ? shortSide : longSide;
    // Rounding lets 12.4 pass as 12, while 12.5 becomes 13 and fails.
    if (std::round(allowedWidth) >= std::round(width) && std::round(allowedHeight) >= std::round(height)) {
        return true;
    }
    // Only the message text depends on metric, giving 304.8 x 457.2; the sides compared above are
    // inches in both cases.
    const double factor = metric ? 25.4 : 1.0;
    std::ostringstream size;
    size << shortSide * factor << " x " << longSide * factor;
    getMessagingSystem().report(__FILE_NAME__, __LINE__, kWarning, metric ? 272012809 : 272012808, nullptr, {},
                                MessageValues{MessageValue(size.str())});
    getMessagingSystem().flushDeferredMessages();
    return false;
}

double pageShareForOverlap(int32_t overlapPercent)
{
    // An overlap of 5 gives 0.95; 50 is held to 20 and gives 0.8, and a negative one gives 1. The
    // share therefore never reaches 0.
    return (100 - std::clamp(overlapPercent, 0, 20)) * 0.01;
}
