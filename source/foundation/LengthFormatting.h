#pragma once
// Length and number text in the fixed display styles.
//
// Integer lengths count the smallest drafting step of the current unit system
// (sixteenths of an inch, or millimetres in a metric document); they are
// written into caller or static character buffers without allocating. Model
// lengths (inches or centimetres) are written in five fixed styles. The
// configurable formatter is lengthFormat (foundation/lengthFormat.h).
//
// Nothing here follows the process locale: numbers in the fixed styles always
// use "." as their decimal point, so that the length parser reads them back;
// texts meant for the user's eyes alone (money, lengthFormat numbers) use the
// user's number symbols (app/NumberSymbols.h).
#include <cstdint>
#include <span>
#include <string>

#include "foundation/lengthFormat.h"

// The styles of formatLengthStyle; parseLength reports the same numbers as
// the kind of text it read.
enum LengthStyle : int {
    kLengthStyleInches = 0,        // whole inches and sixteenths, or millimetres
    kLengthStyleFeetInches = 1,    // feet, inches and sixteenths, or millimetres
    kLengthStyleDecimalFeet = 2,   // decimal feet, or metres
    kLengthStyleDecimalInches = 3, // decimal inches, or millimetres with decimals
    kLengthStylePercent = 4        // a percentage
};

// --- Integer lengths ---------------------------------------------------------
//
// Each writer writes at position, advances position and keeps the buffer
// NUL-terminated. A write that would not fit is cut short at the end of the
// buffer; it never writes past it.

// The decimal digits of value, with a leading "-" when it is negative.
void appendDecimal(int value, std::span<char> buffer, int16_t& position);
void appendDecimal(int value, std::span<char> buffer, int32_t& position);

// An integer length: whole inches and a reduced fraction of sixteenths,
// optionally after whole feet ("1'1/2" for 200 with feet), or a count of
// millimetres. Subdivisions 0 stands for the current gLengthSubdivisions; the
// mark appends the inch mark (the foot mark for 0 with feet), or " mm".
void formatSixteenths(int length, std::span<char> buffer, int16_t& position, bool feet, int16_t subdivisions,
                      bool mark);

// An integer length in the current units without feet or marks, in one of
// four static buffers used in turn: the text stays valid for four more calls.
// Metric texts of more than three digits get a blank before the last three.
const char* formatLength(int length);

// The same texts as formatSixteenths, as strings.
std::string formatLengthString(int length, bool feet, bool mark);
std::string intToString(int value);

// --- Model lengths in fixed styles ---------------------------------------------

// value with the given number of decimals, trailing zeros removed down to
// minDecimals; the general form with six significant digits when the fixed
// form would be longer than 39 characters. The text replaces buffer's.
void formatFixed(double value, std::string& buffer, int16_t decimals, int16_t minDecimals);
std::string formatFixedString(double value, int16_t decimals, int16_t minDecimals);

// A model length in one of the styles above; the mark appends the unit mark
// or name. The text replaces buffer's.
void formatLengthStyle(int style, std::string& buffer, double length, bool mark);
std::string formatLengthStyleString(double length, int style, bool mark);

// The unit of formatDisplayLength: "mm" in a metric document, "in" otherwise
// (the preferred names of the unit table).
std::string currentDisplayUnitName();

// A model length in the display style of the whole program: whole
// millimetres, or inches with fractions down to 1/128.
std::string formatDisplayLength(double length);
// That display style as a length format, for the current unit system.
lengthFormat displayLengthFormat();

// An integer model length with no decimals and its unit: "cm" or the inch mark.
std::string formatWholeModelLength(int length);

// An amount with two decimals: a leading "-" when negative, then the user's
// currency symbol when asked for, and the user's thousands separator between
// groups of three digits when asked for; the user's decimal separator.
std::string formatMoney(double amount, bool currencySymbol, bool group);

// --- Fractions and rounding ----------------------------------------------------

// value as a whole number and a fraction of the denominator ("3 1/2", "-1/2");
// reduce divides the fraction by the greatest common divisor.
std::string fractionText(double value, int denominator, bool reduce);

// As fractionText, with the smallest denominator below maxDenominator that
// represents the value when reducing, else maxDenominator itself.
std::string bestFractionText(double value, int maxDenominator, bool reduce);

// floor(x + 0.5) for x >= 0, ceil(x - 0.5) otherwise.
double roundHalfAway(double x);

// Euclid's algorithm; the result is not negative.
int greatestCommonDivisor(int a, int b);

// --- Number text in the user's symbols ----------------------------------------

// value as a text stream writes it: fixed notation with precision decimals
// (6 when negative), or precision significant digits (6 when not positive);
// the decimal point is the user's decimal separator and digits are never
// grouped.
std::string numberText(double value, int precision, bool fixedNotation);

// Drops trailing zeros and white space after the user's decimal separator,
// and the separator itself when nothing follows it; text without the
// separator is returned unchanged.
std::string stripTrailingZeros(const std::string& text);

// Drops leading white space and "0" characters.
std::string stripLeadingZeros(const std::string& text);
