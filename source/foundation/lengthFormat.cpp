/*
 * Turns model lengths into display text and keeps the settings that govern this in a stored
 * record. The formatting path rounds the length to the display step, converts it to the main unit,
 * writes either one number or a whole part with a remainder in the small unit, and finishes by
 * grouping digits. Zeros are trimmed before a unit is attached, because the trimming works on the
 * ends of the text. Conversions go through the shared unit table; when the main unit cannot be
 * reached, the length is written in the model's own unit. Reading and writing of the record must
 * keep the same field order.
 */
#include "foundation/lengthFormat.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "shell/NumberSymbols.h"
#include "document/baseIOStream.h"
#include "foundation/GeometryMath.h"
#include "foundation/LengthFormatting.h"
#include "foundation/LengthParsing.h"
#include "foundation/Units.h"

namespace {

const std::string kLengthFormatFootMark = "'";
const std::string kLengthFormatInchMark = "\"";

bool isWhiteSpaceInLengthFormat(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

bool containsDigit(const std::string& text)
{
    return text.find_first_of("0123456789") != std::string::npos;
}

const std::string& decimalSeparator()
{
    return getNumberSymbols().decimalSeparator;
}

// An empty separator is found at position 0 of any string, so without the guard every text would
// count as decimal.
bool hasDecimalSeparator(const std::string& text)
{
    const std::string& separator = decimalSeparator();
    return !separator.empty() && text.find(separator) != std::string::npos;
}

// Text made only of blanks, zeros and decimal separators ("0", "0.000", " ").
bool onlyZeros(const std::string& text)
{
    // Empty text counts as zeros too. The separator may be longer than one byte, and an empty one
    // has to be skipped: it would match everywhere and advance i by nothing, so the loop would not
    // end.
    const std::string& separator = decimalSeparator();
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == ' ' || text[i] == '0') {
            ++i;
        } else if (!separator.empty() && text.compare(i, separator.size(), separator) == 0) {
            i += separator.size();
        } else {
            return false;
        }
    }
    return true;
}

// A negative exponent gives steps coarser than one unit: -1 yields 0.1 steps per unit, so 47
// becomes 4.7 steps, then 5, and reads 50.
double powerOfTen(int32_t exponent)
{
    return std::pow(10.0, static_cast<double>(exponent));
}

} // namespace

// Unit names and the group separator are copied from the shared tables at construction, while the
// decimal separator is looked up again at each use.
lengthFormat::lengthFormat()
    : mPrecision(6),
      mDenominator(128),
      mUnitName(getUnitConv().defaultUnitName(kUnitFoot)),
      mSmallUnitName(getUnitConv().defaultUnitName(kUnitInch)),
      mFractional(false),
      mFeetInches(false),
      mFractionsOnly(false),
      mFixedNotation(false),
      mLeadingZeros(true),
      mTrailingZeros(true),
      mShowUnit(true),
      mGroupDigits(false),
      mGroupSeparator(getNumberSymbols().thousandsSeparator),
      mReduceFractions(true),
      mShowDenominator(true),
      mExactDenominator(true),
      mDashSeparator(false)
{
}

// --- Stored form ---------------------------------------------------------------

void lengthFormat::read(baseIOStream& stream)
{
    const int32_t version = stream.getVersion();
    mPrecision = stream.readInt32();
    mDenominator = stream.readInt32();
    mUnitName = stream.readString();
    mSmallUnitName = stream.readString();
    mFractional = stream.readBool();
    mFeetInches = stream.readBool();
    mFractionsOnly = stream.readBool();
    // Later fields are gated by version. The blocks must stay in the order in which write emits
    // them, since the stream carries no field names to resynchronise on.
    if (version >= kVersionLengthFormatNotation) {
        mFixedNotation = stream.readBool();
        mLeadingZeros = stream.readBool();
        mTrailingZeros = stream.readBool();
        mShowUnit = stream.readBool();
    }
    if (version >= kVersionLengthFormatGrouping) {
        mGroupDigits = stream.readBool();
    }
    if (version >= kVersionLengthFormatGroupSeparator) {
        mGroupSeparator = stream.readString();
    }
    if (version >= kVersionLengthFormatDenominator) {
        mReduceFractions = stream.readBool();
        mShowDenominator = stream.readBool();
        // A stored record that reduces fractions while hiding the
        // denominator would show numerators of another denominator.
        setReduceFractions(mReduceFractions);
    }
    if (version >= kVersionLengthFormatBestDenominator) {
        mExactDenominator = stream.readBool();
    }
    if (version >= kVersionLengthFormatDash) {
        mDashSeparator = stream.readBool();
    }
}

// There is no version test here: this is the full layout, which read takes back whole when the
// stream's version passes each of its gates.
void lengthFormat::write(baseIOStream& stream) const
{
    stream.writeInt32(mPrecision);
    stream.writeInt32(mDenominator);
    stream.writeString(mUnitName);
    stream.writeString(mSmallUnitName);
    stream.writeBool(mFractional);
    stream.writeBool(mFeetInches);
    stream.writeBool(mFractionsOnly);
    stream.writeBool(mFixedNotation);
    stream.writeBool(mLeadingZeros);
    stream.writeBool(mTrailingZeros);
    stream.writeBool(mShowUnit);
    stream.writeBool(mGroupDigits);
    stream.writeString(mGroupSeparator);
    stream.writeBool(mReduceFractions);
    stream.writeBool(mShowDenominator);
    stream.writeBool(mExactDenominator);
    stream.writeBool(mDashSeparator);
}

// --- Settings --------------------------------------------------------------------

void lengthFormat::setReduceFractions(bool reduce)
{
    // Asking for reduction while the denominator is hidden leaves it off. Showing the denominator
    // later does not bring the request back, so set the denominator first.
    mReduceFractions = mShowDenominator && reduce;
}

void lengthFormat::setShowDenominator(bool show)
{
    mShowDenominator = show;
    if (!show) {
        mReduceFractions = false;
    }
}

// --- Rounding ----------------------------------------------------------------------

double lengthFormat::roundToResolution(double modelLength) const
{
    // Steps per display unit. With fractions and decimals both possible the finer grid wins:
    // denominator 128 and precision 2 give 128 steps, precision 6 gives 1000000.
    double steps = 0.0;
    if (mFractional) {
        steps = mFractionsOnly ? static_cast<double>(mDenominator)
                               : std::max(static_cast<double>(mDenominator), powerOfTen(mPrecision));
    } else {
        steps = powerOfTen(mPrecision);
    }
    // No step, or one too fine to count: nothing to round to.
    if (!(steps > 0.0) || !std::isfinite(steps)) {
        return modelLength;
    }

    unitConv& table = getUnitConv();
    const std::string modelUnit = table.modelLengthUnit();
    // Feet-and-inches output is rounded in the small unit, because that is where its last digit or
    // fraction stands.
    const std::string& displayUnit = mFeetInches ? mSmallUnitName : mUnitName;
    double converted = 0.0;
    if (!table.convert(modelUnit, displayUnit, modelLength, &converted)) {
        return modelLength;
    }
    const double scaled = converted * steps;
    // The negated comparison also catches NaN. Lengths with too many steps come back unrounded: at
    // precision 6, 3000 units would be 3000000000 steps, above INT_MAX.
    if (!(std::fabs(scaled) <= static_cast<double>(INT_MAX))) {
        return modelLength;
    }
    // With a step of 1/16, 3.3 becomes 52.8 steps, then 53, which is 3.3125.
    const double rounded = roundHalfAway(scaled) / steps;
    double result = modelLength;
    if (!table.convert(displayUnit, modelUnit, rounded, &result)) {
        return modelLength;
    }
    return result;
}

double lengthFormat::halfResolution() const
{
    double steps = 0.0;
    if (mFractional && mFractionsOnly) {
        // A denominator of zero or less counts as 1, which keeps the division below finite.
        steps = mDenominator > 0 ? static_cast<double>(mDenominator) : 1.0;
    } else {
        steps = powerOfTen(mPrecision);
    }
    // With sixteenths of an inch and feet as main unit, half a step is 0.03125 inch, or about
    // 0.0026 feet after conversion. If the conversion fails, the unconverted figure is returned.
    double half = 0.5 / steps;
    if (mFeetInches && !mSmallUnitName.empty()) {
        double converted = half;
        if (getUnitConv().convert(mSmallUnitName, mUnitName, half, &converted)) {
            half = converted;
        }
    }
    return half;
}

// --- Writing steps -------------------------------------------------------------------

void lengthFormat::writeFraction(std::string& stream, double value) const
{
    if (!mFractional) {
        stream += numberText(value, mPrecision, mFixedNotation);
        return;
    }
    std::string text = mExactDenominator ? fractionText(value, mDenominator, mReduceFractions)
                                         : bestFractionText(value, mDenominator, mReduceFractions);
    std::string rest;
    // The fraction is parsed back to see whether it really carries the value; if it does not,
    // decimals are written instead, unless fractions are compulsory. This must happen before the
    // denominator is dropped, as the numerator alone would read as another number.
    const double readBack = parseNumber(text, rest);
    if (!mFractionsOnly && !nearlyEqual(readBack, value, 1000.0)) {
        stream += numberText(value, mPrecision, mFixedNotation);
        return;
    }
    if (readBack > 0.0 && readBack < 1.0) {
        stream += "0 "; // "0 1/2": trimZeros drops the zero when leading zeros are off
    }
    if (!mShowDenominator) {
        dropDenominator(text);
    }
    stream += text;
}

void lengthFormat::dropDenominator(std::string& text) const
{
    // "3 5/8" becomes "3 5". A whole "3" gets a zero numerator, "3 0", so that the place of the
    // numerator stays visible, unless trailing zeros are off.
    const size_t slash = text.find('/');
    if (slash != std::string::npos) {
        text.erase(slash);
    } else if (mTrailingZeros) {
        text += " 0";
    }
}

void lengthFormat::trimZeros(std::string& stream) const
{
    // Blanks go along with the zeros, so "0 1/2" becomes "1/2" and "0.5" becomes ".5". A plain "0"
    // vanishes altogether, which callers must expect; a leading minus sign stops the trimming.
    if (!mLeadingZeros) {
        size_t first = 0;
        while (first < stream.size() && (isWhiteSpaceInLengthFormat(stream[first]) || stream[first] == '0')) {
            ++first;
        }
        stream.erase(0, first);
    }
    if (!mTrailingZeros) {
        stream = stripTrailingZeros(stream);
    }
}

void lengthFormat::appendUnit(std::string& stream, const std::string& name) const
{
    if (!mShowUnit) {
        return;
    }
    // Foot and inch marks sit directly against the number, as in 6", while other names get a
    // blank, as in "6 cm".
    if (name != kLengthFormatFootMark && name != kLengthFormatInchMark) {
        stream += ' ';
    }
    stream += name;
}

void lengthFormat::insertUnit(std::string& stream, const std::string& name) const
{
    if (!mShowUnit) {
        return;
    }
    // The last blank is the one before the numerator. Text with a decimal separator has no
    // numerator, so its unit goes to the end.
    const size_t blank = stream.rfind(' ');
    if (!hasDecimalSeparator(stream) && blank != std::string::npos) {
        // "3 8" with the inch mark becomes "3" + mark + " 8": the numerator
        // after the blank counts parts of an inch.
        std::string unit;
        appendUnit(unit, name);
        stream.insert(blank, unit);
        return;
    }
    appendUnit(stream, name);
}

std::string lengthFormat::groupDigits(const std::string& stream) const
{
    if (!mGroupDigits) {
        return stream;
    }
    const std::string& separator = decimalSeparator();
    // Finds the end of the leading number: a blank, a character of the main unit's name or one of
    // the decimal separator closes it. What follows, such as decimals or inches, is copied
    // ungrouped.
    size_t end = 0;
    while (end < stream.size()) {
        const char c = stream[end];
        if (c == ' ' || mUnitName.find(c) != std::string::npos ||
            (!separator.empty() && separator.find(c) != std::string::npos)) {
            break;
        }
        ++end;
    }
    const size_t start = (!stream.empty() && stream[0] == '-') ? 1 : 0;
    // Text with no leading digits, such as ".5", or with anything else in the run is returned
    // unchanged.
    if (end <= start || !std::all_of(stream.begin() + static_cast<std::ptrdiff_t>(start),
                                     stream.begin() + static_cast<std::ptrdiff_t>(end),
                                     [](char c) { return c >= '0' && c <= '9'; })) {
        return stream;
    }
    std::string result = stream.substr(0, start);
    for (size_t i = start; i < end; ++i) {
        // Counting from the end of the run, "1234567" gets separators before the 2 and the 5. The
        // test on start stops "123456" from beginning with one.
        if (i > start && (end - i) % 3 == 0) {
            result += mGroupSeparator;
        }
        result += stream[i];
    }
    result.append(stream, end, std::string::npos);
    return result;
}

void lengthFormat::writeFeetAndInches(double modelLength, double mainUnits, unitConv& table, std::string& out) const
{
    // The sign is kept apart and both parts are made positive, so that it is written once, on
    // whichever part comes first.
    const double sign = modelLength >= 0.0 ? 1.0 : -1.0;
    const double integral = std::trunc(mainUnits);
    double whole = std::fabs(integral);
    double remainder = std::fabs(mainUnits - integral);
    // Conversion can leave a value just under a whole unit even after rounding. At two decimals of
    // an inch half a step is about 0.0004 feet, so 5.9999 feet gives 6 and 0 here, not 5 feet 12
    // inches.
    if (halfResolution() > std::fabs(remainder - 1.0)) {
        whole += 1.0; // the remainder rounds up to a whole main unit
        remainder = 0.0;
    }
    double converted = remainder;
    // If the small unit cannot be reached, the remainder stays in main units, and the whole part
    // then goes without a unit of its own.
    const bool inSmallUnits = table.convert(mUnitName, mSmallUnitName, remainder, &converted);
    if (inSmallUnits) {
        remainder = converted;
    }

    if (whole != 0.0 || mLeadingZeros) {
        // Written exactly, with the sign also on a zero ("-0' 6").
        out += formatFixedString(whole * sign, 0, 0);
        if (inSmallUnits) {
            appendUnit(out, mUnitName);
        }
    } else {
        remainder *= sign; // the sign moves to the remainder
    }

    std::string part;
    writeFraction(part, remainder);
    // Leading zeros are trimmed only when no whole part precedes. After one the zero stays, as in
    // 3' 0 1/2".
    if (whole == 0.0 && !mLeadingZeros) {
        trimZeros(part);
    } else if (!mTrailingZeros) {
        part = onlyZeros(part) ? std::string() : stripTrailingZeros(part); // 12' 0" is written 12'
    }
    // An empty remainder takes no unit or separator. The output may still be empty here, and
    // format then supplies the zero.
    if (part.empty()) {
        return;
    }
    const std::string& unit = inSmallUnits ? mSmallUnitName : mUnitName;
    if (mShowDenominator) {
        appendUnit(part, unit);
    } else {
        insertUnit(part, unit);
    }
    if (!out.empty()) {
        out += mDashSeparator ? "-" : " ";
    }
    out += part;
}

std::string lengthFormat::format(double modelLength) const
{
    unitConv& table = getUnitConv();
    // Rounding comes before the split into units, so a carry reaches the whole part.
    const double rounded = roundToResolution(modelLength);
    const std::string modelUnit = table.modelLengthUnit();
    double mainUnits = 0.0;
    const bool converted = table.convert(modelUnit, mUnitName, rounded, &mainUnits);

    std::string stream;
    if (!converted) {
        // The main unit could not be reached, so the unrounded model length is shown with the
        // model's own unit name.
        stream += numberText(modelLength, mPrecision, false);
        trimZeros(stream);
        appendUnit(stream, modelUnit);
    } else if (mFeetInches) {
        // No trimming follows here: writeFeetAndInches does its own, knowing which zeros lead the
        // whole text and which follow a whole part.
        writeFeetAndInches(modelLength, mainUnits, table, stream);
    } else {
        writeFraction(stream, mainUnits);
        trimZeros(stream);
        if (mShowDenominator) {
            appendUnit(stream, mUnitName);
        } else {
            insertUnit(stream, mUnitName);
        }
    }

    std::string result = groupDigits(stream);
    // With the zero settings off, a zero length can lose its last digit; it is then shown as "0"
    // with the main unit.
    if (result.empty() || !containsDigit(result)) {
        result = "0";
        appendUnit(result, mUnitName);
    }
    return result;
}
