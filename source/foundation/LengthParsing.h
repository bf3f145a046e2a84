#pragma once
// Lengths and numbers typed by the user, read back into model lengths (inches
// or centimetres, after the current unit system) or plain numbers.
//
// Two families: character-level readers that know the foot and inch marks and
// the metric unit letters, working on a NUL-terminated text through a cursor
// that they move past what they read; and token readers that take numbers
// (sign, the user's decimal separator, exponent, numerator "/" denominator)
// and unit names of the unit table from a string, handing back the rest.
// Nothing here follows the process locale.
#include <cstdint>
#include <string>

// --- Character level --------------------------------------------------------------
//
// Blanks are the space character; white space is any of " \t\n\v\f\r".

// Skips blanks and reads decimal digits; 0 when there are none. The cursor
// stops at the first non-digit. Values beyond the integer range saturate.
int parseUnsigned(const char*& cursor);

// A decimal number with an optional "-": the whole part, then the digits after
// the first "." (a blank among them still moves the place: "1.2 5" is 1.205).
double parseDecimal(const char* text);

// Whole inches: a number, or a number of feet followed by the foot mark ("'",
// "F" or "f") and a number of inches. A numerator (a number followed by "/")
// is left for the caller. -1 with the error flag set when the text does not
// start with a digit; 0 for an empty text.
int parseFeetInches(const char*& cursor, bool& error);
int parseFeetInchesText(const char* text);

// An integer length in sixteenths: whole inches (or feet and inches) and a
// fraction in halves, quarters, eighths or sixteenths, or decimals of an inch.
// -1 for any other denominator. Subdivisions 0 stands for the current
// gLengthSubdivisions; with anything but 16 the result is whole inches read
// by parseFeetInches and the cursor does not move.
int parseSixteenths(const char*& cursor, bool& error, int16_t subdivisions);

// Modes of parseLength.
enum ParseLengthMode : int16_t {
    kParseLengthDefault = 0,
    kParseLengthNoBlanks = 1,      // remove every blank before reading
    kParseLengthCentimetres = 2,   // metric: a number without unit letters is centimetres
    kParseLengthCentimetres3 = 3,  // the same
    kParseLengthFeetOrMetres = 4   // a decimal number without marks is feet, or metres
};

// A model length in the notations the fixed styles write. kind receives the
// style of what was read (see LengthStyle); error is set to 1 when part of the
// text could not be read. Never throws: the best value is returned. Either
// pointer may be null; a null text gives 0.
double parseLength(const char* text, uint8_t* kind, int16_t* error, int16_t mode);
double parseLengthString(const std::string& text, uint8_t* kind, int16_t* error, int16_t mode);

// A length as dialogs read it, in integer steps of the current unit
// (sixteenths of an inch, or millimetres): imperial feet, inches, fractions
// and decimal inches, metric a decimal count. Only blanks and the unit's mark
// (the inch mark, or "mm") may follow. -1 for a text that is no length; the
// caller takes a sign off first.
int parseLengthValue(const char* text);

// Removes every occurrence of a character.
void removeChar(std::string& text, char c);

// An amount of money: the user's currency symbol and thousands separators are
// dropped and the user's decimal separator is read as the decimal point.
double parseMoney(const std::string& text);

// --- Token level --------------------------------------------------------------------
//
// Each reader takes the input and writes the token and the rest of the input;
// on failure the token is empty and the rest is the whole input unless said.

bool takeDigits(const std::string& text, std::string& token, std::string& rest);
bool takeSign(const std::string& text, std::string& token, std::string& rest);
// Optional sign and digits. A sign without digits gives false, but the token
// is the sign and the rest follows it.
bool scanSignedInteger(const std::string& text, std::string& token, std::string& rest);
// The user's decimal separator and at least one digit.
bool scanDecimalPart(const std::string& text, std::string& token, std::string& rest);
bool scanDecimal(const std::string& text, std::string& token, std::string& rest);
bool scanExponent(const std::string& text, std::string& token, std::string& rest);
bool scanReal(const std::string& text, std::string& token, std::string& rest);
// Leading white space; the token is what was removed.
bool trimLeft(const std::string& text, std::string& token, std::string& rest);
bool takeSlash(const std::string& text, std::string& token, std::string& rest);
// The characters before the next number.
bool scanUnitName(const std::string& text, std::string& name, std::string& rest);
// scanUnitName with white space trimmed from both ends of the name.
bool takeUnitName(const std::string& text, std::string& name, std::string& rest);

// A number with an optional fraction ("12", "-1.5e3", "3/4", "1 1/2"); rest is
// what follows the last token read.
double parseNumber(const std::string& text, std::string& rest);

// value in the unit named at the front of text (or the display unit when none
// is named) converted to the model unit. False, out unchanged, for an unknown
// unit or one of another kind.
bool convertToModelUnit(double value, const std::string& text, double* out, std::string& rest);

// A length with units, of one or two parts ("3 m 20 cm", "5 ft 3 in"). True
// only when every unit converted.
bool parseLengthWithUnits(const std::string& text, double* out, std::string& rest);
