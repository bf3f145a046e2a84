#include "foundation/LengthFormatting.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <string_view>
#include <system_error>

#include "shell/NumberSymbols.h"
#include "foundation/GeometryMath.h"
#include "foundation/Units.h"
#include "foundation/lengthFormat.h"

namespace {

constexpr char kFootMark = '\'';
constexpr char kInchMark = '"';
constexpr int kSixteenthsPerFoot = 192;

// Longest fixed text that formatFixed keeps before it turns to the general form.
constexpr size_t kMaxFixedLength = 39;

// Precision beyond which a double has no more digits to show: its longest
// exact decimal expansion has fewer than 1100 digits after the point. Larger
// precisions (they can come from stored length formats) are cut to it.
constexpr int kMaxPrecision = 1100;

// --- Bounded writes into character buffers -----------------------------------

template <typename Position>
void putText(std::span<char> buffer, Position& position, std::string_view text)
{
    if (buffer.empty()) {
        return;
    }
    size_t at = position < 0 ? 0 : static_cast<size_t>(position);
    if (at >= buffer.size()) {
        buffer.back() = '\0';
        return;
    }
    for (const char c : text) {
        if (at + 1 >= buffer.size()) {
            break;
        }
        buffer[at++] = c;
    }
    buffer[at] = '\0';
    position = static_cast<Position>(at);
}

template <typename Position>
void putDecimal(int value, std::span<char> buffer, Position& position)
{
    std::array<char, 16> digits{};
    const auto result = std::to_chars(digits.data(), digits.data() + digits.size(), value);
    putText(buffer, position, std::string_view(digits.data(), static_cast<size_t>(result.ptr - digits.data())));
}

// --- Number text --------------------------------------------------------------

// A double as printf writes it in the "C" locale with %.<precision>f, %.<precision>g.
std::string printfText(double value, std::chars_format format, int precision)
{
    std::string text(static_cast<size_t>(precision) + 340, '\0');
    const auto result = std::to_chars(text.data(), text.data() + text.size(), value, format, precision);
    if (result.ec != std::errc{}) {
        return {};
    }
    text.resize(static_cast<size_t>(result.ptr - text.data()));
    return text;
}

// The text of a whole number, every digit written (a negative zero keeps its sign).
std::string wholeText(double value)
{
    return printfText(value, std::chars_format::fixed, 0);
}

// value rounded to the nearest integer, ties to even, whatever the rounding mode.
double roundHalfEven(double value)
{
    const double lower = std::floor(value);
    const double difference = value - lower;
    if (difference < 0.5) {
        return lower;
    }
    if (difference > 0.5) {
        return lower + 1.0;
    }
    return std::fmod(lower, 2.0) == 0.0 ? lower : lower + 1.0;
}

bool fitsInt32(double value)
{
    return value >= -2147483648.0 && value <= 2147483647.0;
}

void appendFixed(std::string& out, double value, int16_t decimals, int16_t minDecimals)
{
    std::string text = printfText(value, std::chars_format::fixed, std::max<int>(decimals, 0));
    if (text.size() > kMaxFixedLength) {
        text = printfText(value, std::chars_format::general, 6);
    }
    // The zeros of an exponent ("1.5e+40") are digits of the value, not
    // trailing decimals.
    const size_t point = text.find('.');
    if (point != std::string::npos && text.find_first_of("eE") == std::string::npos) {
        while (!text.empty() && text.back() == '0' &&
               static_cast<int>(text.size() - point - 1) > static_cast<int>(minDecimals)) {
            text.pop_back();
        }
    }
    out += text;
}

const std::string& defaultName(int index)
{
    return getUnitConv().defaultUnitName(index);
}

} // namespace

// --- Integer lengths ---------------------------------------------------------

void appendDecimal(int value, std::span<char> buffer, int16_t& position)
{
    putDecimal(value, buffer, position);
}

void appendDecimal(int value, std::span<char> buffer, int32_t& position)
{
    putDecimal(value, buffer, position);
}

void formatSixteenths(int length, std::span<char> buffer, int16_t& position, bool feet, int16_t subdivisions,
                      bool mark)
{
    const int units = subdivisions == 0 ? gLengthSubdivisions : subdivisions;
    if (units != 16) {
        appendDecimal(length, buffer, position);
        if (mark) {
            putText(buffer, position, " ");
            putText(buffer, position, defaultName(kUnitMillimetre));
        }
        return;
    }

    // Wide enough for the magnitude of the most negative length.
    const int64_t magnitude = std::llabs(static_cast<int64_t>(length));
    int64_t rest = length;
    if (feet && magnitude >= kSixteenthsPerFoot) {
        const int64_t wholeFeet = rest / kSixteenthsPerFoot;
        appendDecimal(static_cast<int>(wholeFeet), buffer, position);
        putText(buffer, position, std::string_view(&kFootMark, 1));
        rest = std::llabs(rest - wholeFeet * kSixteenthsPerFoot);
    }

    const int16_t start = position;
    const int64_t whole = rest / 16;
    int64_t fraction = magnitude % 16;
    if (whole != 0 || fraction == 0) {
        appendDecimal(static_cast<int>(whole), buffer, position);
    } else if (rest < 0) {
        fraction = -fraction; // the sign of "-1/2" stands on the numerator
    }
    if (fraction != 0) {
        if (position != start) {
            putText(buffer, position, " ");
        }
        int denominator = 16;
        while (fraction % 2 == 0) {
            fraction /= 2;
            denominator /= 2;
        }
        appendDecimal(static_cast<int>(fraction), buffer, position);
        putText(buffer, position, "/");
        appendDecimal(denominator, buffer, position);
    }
    if (mark) {
        const char unitMark = (magnitude == 0 && feet) ? kFootMark : kInchMark;
        putText(buffer, position, std::string_view(&unitMark, 1));
    }
}

const char* formatLength(int length)
{
    constexpr size_t kBufferSize = 64;
    static std::array<std::array<char, kBufferSize>, 4> buffers{};
    static size_t next = 0;

    next = (next + 1) % buffers.size();
    std::array<char, kBufferSize>& buffer = buffers[next];
    buffer[0] = '\0';
    int16_t position = 0;
    formatSixteenths(length, buffer, position, false, 0, false);

    if (gUseMetric != 0) {
        const size_t size = static_cast<size_t>(position);
        const size_t digits = buffer[0] == '-' ? size - 1 : size;
        if (digits > 3 && size + 1 < kBufferSize) {
            // One blank before the last three digits: "12345" becomes "12 345".
            std::copy_backward(buffer.begin() + static_cast<std::ptrdiff_t>(size - 3),
                               buffer.begin() + static_cast<std::ptrdiff_t>(size) + 1,
                               buffer.begin() + static_cast<std::ptrdiff_t>(size) + 2);
            buffer[size - 3] = ' ';
        }
    }
    return buffer.data();
}

std::string formatLengthString(int length, bool feet, bool mark)
{
    std::array<char, 64> buffer{};
    int16_t position = 0;
    formatSixteenths(length, buffer, position, feet, 0, mark);
    return std::string(buffer.data(), static_cast<size_t>(position));
}

std::string intToString(int value)
{
    std::array<char, 16> buffer{};
    int16_t position = 0;
    appendDecimal(value, buffer, position);
    return std::string(buffer.data(), static_cast<size_t>(position));
}

// --- Model lengths in fixed styles ---------------------------------------------

void formatFixed(double value, std::string& buffer, int16_t decimals, int16_t minDecimals)
{
    buffer.clear();
    appendFixed(buffer, value, decimals, minDecimals);
}

std::string formatFixedString(double value, int16_t decimals, int16_t minDecimals)
{
    std::string text;
    appendFixed(text, value, decimals, minDecimals);
    return text;
}

void formatLengthStyle(int style, std::string& buffer, double length, bool mark)
{
    buffer.clear();
    if (length < 0.0) {
        buffer += '-';
        length = -length;
    }
    const bool metric = gUseMetric != 0;
    const double steps = length * (metric ? 10.0 : 16.0);
    if ((style == kLengthStyleInches || style == kLengthStyleFeetInches) && !fitsInt32(steps)) {
        style = style == kLengthStyleFeetInches ? kLengthStyleDecimalFeet : kLengthStyleDecimalInches;
    }

    if (style == kLengthStylePercent) {
        appendFixed(buffer, length, 6, 1);
        if (mark) {
            buffer += '%';
        }
        return;
    }

    if (!metric) {
        switch (style) {
        case kLengthStyleInches:
        case kLengthStyleFeetInches: {
            std::array<char, 64> text{};
            int16_t position = 0;
            formatSixteenths(static_cast<int>(roundHalfEven(steps)), text, position,
                             style == kLengthStyleFeetInches, 0, mark);
            buffer.append(text.data(), static_cast<size_t>(position));
            break;
        }
        case kLengthStyleDecimalFeet:
            appendFixed(buffer, length / 12.0, 6, 1);
            if (mark) {
                buffer += kFootMark;
            }
            break;
        case kLengthStyleDecimalInches:
            appendFixed(buffer, length, 6, 1);
            if (mark) {
                buffer += kInchMark;
            }
            break;
        default: break;
        }
        return;
    }

    const double magnitude = std::fabs(length);
    const int16_t decimals = magnitude < 1e-9 ? 6 : (magnitude < 1e-5 ? 8 : (magnitude < 1e-4 ? 7 : 6));
    // A count of millimetres that does not fit an integer is written with decimals.
    if (style != kLengthStyleDecimalFeet && !fitsInt32(steps)) {
        style = kLengthStyleDecimalInches;
    }
    switch (style) {
    case kLengthStyleDecimalFeet:
        appendFixed(buffer, length / 100.0, static_cast<int16_t>(decimals + 2), 1);
        if (mark) {
            buffer += ' ';
            buffer += defaultName(kUnitMetre);
        }
        break;
    case kLengthStyleDecimalInches:
        appendFixed(buffer, length * 10.0, static_cast<int16_t>(decimals - 1), 1);
        if (mark) {
            buffer += ' ';
            buffer += defaultName(kUnitMillimetre);
        }
        break;
    default:
        buffer += intToString(static_cast<int>(roundHalfEven(steps)));
        if (mark) {
            buffer += ' ';
            buffer += defaultName(kUnitMillimetre);
        }
        break;
    }
}

std::string formatLengthStyleString(double length, int style, bool mark)
{
    std::string text;
    formatLengthStyle(style, text, length, mark);
    return text;
}

std::string currentDisplayUnitName()
{
    return defaultName(gUseMetric != 0 ? kUnitMillimetre : kUnitInch);
}

lengthFormat displayLengthFormat()
{
    lengthFormat display;
    display.mFixedNotation = false;
    display.mShowUnit = true;
    display.mTrailingZeros = false;
    display.mGroupDigits = false;
    display.setShowDenominator(true);
    display.setReduceFractions(true);
    display.mExactDenominator = false;
    display.mDashSeparator = false;
    display.mSmallUnitName.clear();
    display.mFeetInches = false;
    if (gUseMetric != 0) {
        display.mFixedNotation = true;
        display.mUnitName = defaultName(kUnitMillimetre);
        display.mDenominator = 10;
        display.mFractional = false;
        display.mLeadingZeros = true;
        display.mPrecision = 0;
    } else {
        display.mUnitName = std::string(1, kInchMark);
        display.mDenominator = 128;
        display.mFractional = true;
        display.mFractionsOnly = true;
        display.mLeadingZeros = false;
        display.mPrecision = 6;
    }
    return display;
}

std::string formatDisplayLength(double length)
{
    return displayLengthFormat().format(length);
}

std::string formatWholeModelLength(int length)
{
    lengthFormat whole;
    whole.mPrecision = 0;
    whole.mUnitName = gUseMetric != 0 ? defaultName(kUnitCentimetre) : std::string(1, kInchMark);
    whole.mSmallUnitName.clear();
    return whole.format(length);
}

std::string formatMoney(double amount, bool currencySymbol, bool group)
{
    const NumberSymbols& symbols = getNumberSymbols();
    std::string prefix;
    if (amount < 0.0) {
        prefix = "-";
        amount = -amount;
    }
    if (currencySymbol) {
        prefix += symbols.currencySymbol;
    }
    const std::string number = formatFixedString(amount, 2, 2);
    const size_t point = std::min(number.find('.'), number.size());
    const bool plainDigits =
        point > 0 && std::all_of(number.begin(), number.begin() + static_cast<std::ptrdiff_t>(point),
                                 [](char c) { return c >= '0' && c <= '9'; });
    if (!plainDigits) {
        return prefix + number; // "inf", "nan" or an exponent form
    }
    std::string text;
    for (size_t i = 0; i < point; ++i) {
        if (group && i > 0 && (point - i) % 3 == 0) {
            text += symbols.thousandsSeparator;
        }
        text += number[i];
    }
    if (point < number.size()) {
        text += symbols.decimalSeparator;
        text.append(number, point + 1, std::string::npos);
    }
    return prefix + text;
}

// --- Fractions and rounding ----------------------------------------------------

std::string fractionText(double value, int denominator, bool reduce)
{
    if (!std::isfinite(value)) {
        return printfText(value, std::chars_format::general, 6);
    }
    const double sign = value >= 0.0 ? 1.0 : -1.0;
    const double integral = std::trunc(value);
    const double whole = std::fabs(integral);
    int numerator = static_cast<int>(roundHalfAway(std::fabs(value - integral) * denominator));
    if (numerator != 0 && denominator != 0) {
        if (reduce) {
            const int divisor = greatestCommonDivisor(numerator, denominator);
            numerator /= divisor;
            denominator /= divisor;
        }
        if (numerator == denominator) {
            return wholeText((whole + 1.0) * sign);
        }
        const std::string over = "/" + intToString(denominator);
        if (whole == 0.0) {
            return intToString(numerator * static_cast<int>(sign)) + over; // "-1/2"
        }
        return wholeText(whole * sign) + " " + intToString(numerator) + over;
    }
    return wholeText(whole * sign);
}

std::string bestFractionText(double value, int maxDenominator, bool reduce)
{
    // A denominator of a stored format can be anything: the search stops
    // after this many candidates, far beyond any fraction a drawing shows.
    constexpr int kMaxSearchedDenominator = 65536;
    int best = maxDenominator;
    if (reduce && std::isfinite(value)) {
        const double fraction = value - std::trunc(value);
        const int last = std::min(maxDenominator, kMaxSearchedDenominator + 1);
        for (int candidate = 2; candidate < last; ++candidate) {
            if (nearlyEqual(roundHalfAway(candidate * fraction) / candidate, fraction, 10000.0)) {
                best = candidate;
                break;
            }
        }
    }
    return fractionText(value, best, reduce);
}

double roundHalfAway(double x)
{
    return x >= 0.0 ? std::floor(x + 0.5) : std::ceil(x - 0.5);
}

int greatestCommonDivisor(int a, int b)
{
    int64_t x = std::llabs(static_cast<int64_t>(a));
    int64_t y = std::llabs(static_cast<int64_t>(b));
    while (y != 0) {
        const int64_t r = x % y;
        x = y;
        y = r;
    }
    return static_cast<int>(std::min<int64_t>(x, INT_MAX));
}

// --- Number text in the user's symbols ----------------------------------------

std::string numberText(double value, int precision, bool fixedNotation)
{
    int digits = precision;
    if (fixedNotation ? digits < 0 : digits <= 0) {
        digits = 6;
    }
    digits = std::min(digits, kMaxPrecision);
    std::string text =
        printfText(value, fixedNotation ? std::chars_format::fixed : std::chars_format::general, digits);
    const size_t point = text.find('.');
    if (point != std::string::npos) {
        text.replace(point, 1, getNumberSymbols().decimalSeparator);
    }
    return text;
}

std::string stripTrailingZeros(const std::string& text)
{
    const std::string& separator = getNumberSymbols().decimalSeparator;
    if (separator.empty() || text.find(separator) == std::string::npos) {
        return text;
    }
    size_t end = text.size();
    while (end > 0) {
        const char c = text[end - 1];
        if (c != '0' && c != ' ' && c != '\t' && c != '\n' && c != '\r' && c != '\v' && c != '\f') {
            break;
        }
        --end;
    }
    if (end >= separator.size() && text.compare(end - separator.size(), separator.size(), separator) == 0) {
        end -= separator.size();
    }
    return text.substr(0, end);
}

std::string stripLeadingZeros(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t\n\r\v\f0");
    return first == std::string::npos ? std::string() : text.substr(first);
}
