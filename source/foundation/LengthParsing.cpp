/*
 * Turns length, number and money text into values, on two levels. The character-level readers move
 * a cursor through NUL-terminated text and build on each other: parseLength and parseLengthValue
 * use parseSixteenths, which uses parseFeetInches, which uses parseUnsigned. The token-level
 * functions split a string into a token and the rest; parseLengthWithUnits chains them through
 * parseNumber and convertToModelUnit into the unit table. Lengths on the character level take "."
 * as decimal point, while tokens and money follow the user's number symbols. Results also depend
 * on the globals gUseMetric, gLengthSubdivisions and gFineIncrement, read at call time.
 */
#include "foundation/LengthParsing.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>
#include <string_view>
#include <system_error>

#include "shell/NumberSymbols.h"
#include "foundation/LengthFormatting.h"
#include "foundation/StrUtils.h"
#include "foundation/Units.h"

namespace {

constexpr char kLengthParsingFootMark = '\'';
constexpr char kLengthParsingInchMark = '"';

// Compares with the ASCII range instead of calling isdigit, so neither the locale nor a negative
// char value matters.
bool isDigitInLengthParsing(char c)
{
    return c >= '0' && c <= '9';
}

bool isWhiteSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

bool isFootMark(char c)
{
    return c == kLengthParsingFootMark || c == 'F' || c == 'f';
}

// Skips the space character only, unlike isWhiteSpace: a tab stops the cursor. The terminating NUL
// also stops it.
void skipBlanksInLengthParsing(const char*& cursor)
{
    while (*cursor == ' ') {
        ++cursor;
    }
}

// Callers compute in 64 bits and narrow here, so that INT_MAX feet times 12 saturates instead of
// overflowing an int.
int clampToInt(int64_t value)
{
    return static_cast<int>(std::clamp<int64_t>(value, INT_MIN, INT_MAX));
}

// Plain decimal text ("-12.5e3", "0.205") as a double, without any locale.
double readPlainNumber(std::string_view text)
{
    // std::from_chars accepts a leading "-" but no "+", so "+5" would otherwise be read as 0.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    double value = 0.0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec == std::errc::result_out_of_range) {
        // from_chars leaves the value alone when it overflows or underflows.
        const bool negative = !text.empty() && text.front() == '-';
        // The sign of the exponent tells the two range errors apart: "1e-999" becomes 0, "1e999"
        // becomes HUGE_VAL.
        const size_t exponent = text.find_first_of("eE");
        const bool tiny = exponent != std::string_view::npos && exponent + 1 < text.size() &&
                          text[exponent + 1] == '-';
        const double magnitude = tiny ? 0.0 : HUGE_VAL;
        return negative ? -magnitude : magnitude;
    }
    // Text that does not start with a number gives 0. Characters after the number are ignored,
    // since the end pointer in result is not looked at.
    return result.ec == std::errc{} ? value : 0.0;
}

// A number token written with the user's decimal separator.
double readToken(const std::string& token)
{
    std::string plain = token;
    const std::string& separator = getNumberSymbols().decimalSeparator;
    if (!separator.empty()) {
        // Replacing the first separator is enough, because the scanners put at most one into a
        // number token.
        const size_t at = plain.find(separator);
        if (at != std::string::npos) {
            plain.replace(at, separator.size(), ".");
        }
    }
    return readPlainNumber(plain);
}

void removeAll(std::string& text, const std::string& part)
{
    // find matches an empty part at the same place each time and erase removes nothing, so the
    // loop below would not end.
    if (part.empty()) {
        return;
    }
    size_t at = 0;
    // The search resumes at the place of the erased part, where the following text has moved, so
    // adjacent occurrences are all found.
    while ((at = text.find(part, at)) != std::string::npos) {
        text.erase(at, part.size());
    }
}

// The digits after a ".", each blank moving the place on by one, as text
// after "0.": "2 5" gives "205". The cursor stops at the first other
// character. Digits only when blanks are not allowed.
std::string readDecimals(const char*& cursor, bool blanksMovePlace)
{
    std::string digits;
    while (isDigitInLengthParsing(*cursor) || (blanksMovePlace && *cursor == ' ')) {
        digits += *cursor == ' ' ? '0' : *cursor;
        ++cursor;
    }
    return digits;
}

// The digits stay text until here because leading zeros carry the place value: "05" must give
// 0.05, not 0.5.
double decimalsValue(const std::string& digits)
{
    return digits.empty() ? 0.0 : readPlainNumber("0." + digits);
}

// A successful token read: the token and the rest.
bool split(const std::string& text, size_t length, std::string& token, std::string& rest)
{
    token = text.substr(0, length);
    rest = text.substr(length);
    return true;
}

bool failInLengthParsing(const std::string& text, std::string& token, std::string& rest)
{
    token.clear();
    rest = text;
    return false;
}

// The number of characters from position on that the predicate accepts.
size_t runLength(const std::string& text, size_t position, bool (*accepts)(char))
{
    size_t end = position;
    while (end < text.size() && accepts(text[end])) {
        ++end;
    }
    return end - position;
}

// The longest run of accepted characters at the front, as a token.
bool takeRun(const std::string& text, bool (*accepts)(char), std::string& token, std::string& rest)
{
    const size_t length = runLength(text, 0, accepts);
    // An empty run counts as failure, so success means at least one character was consumed.
    return length > 0 ? split(text, length, token, rest) : failInLengthParsing(text, token, rest);
}

// When both scans fail, the outputs come from scanSignedInteger: "-abc" leaves "-" in token and
// "abc" in rest. Callers therefore use them only after a true result.
bool scanNumberToken(const std::string& text, std::string& token, std::string& rest)
{
    return scanReal(text, token, rest) || scanSignedInteger(text, token, rest);
}

} // namespace

// --- Character level --------------------------------------------------------------

int parseUnsigned(const char*& cursor)
{
    skipBlanksInLengthParsing(cursor);
    int64_t value = 0;
    while (isDigitInLengthParsing(*cursor)) {
        // Saturating at each step keeps value * 10 + 9 far inside 64 bits however many digits
        // follow. The cursor still passes all of them: "99999999999" is consumed whole and gives
        // INT_MAX.
        value = std::min<int64_t>(value * 10 + (*cursor - '0'), INT_MAX);
        ++cursor;
    }
    // Without digits the result is 0, the same as for "0"; a caller that must tell them apart
    // checks the character first, as parseFeetInches does.
    return static_cast<int>(value);
}

double parseDecimal(const char* text)
{
    if (text == nullptr) {
        return 0.0;
    }
    const char* cursor = text;
    skipBlanksInLengthParsing(cursor);
    bool negative = false;
    if (*cursor == '-') {
        negative = true;
        ++cursor;
        skipBlanksInLengthParsing(cursor);
    }
    const char* point = std::strchr(cursor, '.');
    std::string number;
    // When the text begins with the point, as ".25" does, there are no whole digits to collect.
    if (point != cursor) {
        const char* digits = cursor;
        skipBlanksInLengthParsing(digits);
        while (isDigitInLengthParsing(*digits)) {
            number += *digits++;
        }
    }
    // Supplies the whole part for ".25", which becomes "0.25", and makes empty text read as 0.
    if (number.empty()) {
        number = "0";
    }
    if (point != nullptr) {
        const char* decimals = point + 1;
        // Blanks count as zeros here: "2. 5" gives 2.05, while the blank in "2.5 " only adds a
        // trailing zero.
        const std::string fraction = readDecimals(decimals, true);
        if (!fraction.empty()) {
            number += "." + fraction;
        }
    }
    const double value = readPlainNumber(number);
    return negative ? -value : value;
}

// Reads feet and whole inches as a count of inches and leaves the cursor at the first unread
// character, so that a caller can go on with a fraction. "5'3" gives 63; "7 1/2" gives 7 with the
// cursor at "1/2"; "5' 1/2" gives 60, also with the cursor at "1/2". Empty text is 0 without
// error; any other text not starting with a digit sets error and returns -1.
int parseFeetInches(const char*& cursor, bool& error)
{
    error = false;
    skipBlanksInLengthParsing(cursor);
    if (!isDigitInLengthParsing(*cursor)) {
        if (*cursor == '\0') {
            return 0;
        }
        error = true;
        return -1;
    }
    const char* start = cursor;
    const int64_t a = parseUnsigned(cursor);
    skipBlanksInLengthParsing(cursor);
    if (isFootMark(*cursor)) {
        ++cursor;
        // Allows separators between feet and inches, so "5'-3" and "5' 3" both give 63.
        while (isWhiteSpace(*cursor) || *cursor == '-') {
            ++cursor;
        }
        const char* inchesStart = cursor;
        const int64_t b = parseUnsigned(cursor);
        skipBlanksInLengthParsing(cursor);
        if (*cursor == '/') {
            cursor = inchesStart; // the inches were the numerator of a fraction
            return clampToInt(a * 12);
        }
        return clampToInt(a * 12 + b);
    }
    if (*cursor == '/') {
        cursor = start; // a numerator, not whole inches
        return 0;
    }
    return static_cast<int>(a);
}

// Drops the error flag, so unreadable text shows only as -1, while null and empty text give 0.
int parseFeetInchesText(const char* text)
{
    if (text == nullptr) {
        return 0;
    }
    const char* cursor = text;
    bool error = false;
    return parseFeetInches(cursor, error);
}

int parseSixteenths(const char*& cursor, bool& error, int16_t subdivisions)
{
    const int units = subdivisions == 0 ? gLengthSubdivisions : subdivisions;
    if (units != 16) {
        // With subdivisions other than 16 the plain count from parseFeetInches is the result. It
        // is read on a copy, so the caller's cursor does not move; only the code below advances
        // it.
        const char* copy = cursor;
        return parseFeetInches(copy, error);
    }
    // Passes over leading characters that cannot belong to a number, stopping at the end of the
    // text at the latest.
    while (*cursor != '\0' && !isDigitInLengthParsing(*cursor) && !isWhiteSpace(*cursor) && *cursor != '-' && *cursor != '.') {
        ++cursor;
    }
    int64_t whole = static_cast<int64_t>(parseFeetInches(cursor, error)) * 16;
    int64_t fraction = 0;
    if (*cursor == '.') {
        if (whole < 0) {
            whole = 0;
        }
        ++cursor;
        // Decimals are rounded to the nearest sixteenth and may carry into the next inch: "3.5"
        // gives 48 + 8 = 56, "3.97" gives 48 + 16 = 64.
        fraction = std::llround(decimalsValue(readDecimals(cursor, false)) * 16.0);
    } else {
        fraction = parseUnsigned(cursor);
        // A number with no slash after it already counts sixteenths, so "3 5" gives 48 + 5 = 53.
        // The character after the number is consumed whether or not it is a slash.
        if (fraction > 0 && *cursor != '\0') {
            const char next = *cursor++;
            if (next == '/') {
                // Scales the numerator to sixteenths: "3 1/2" gives 48 + 1 * 8 = 56. Any other
                // denominator, 0 included, returns -1 without setting error, so callers must test
                // the value as well as the flag.
                switch (parseUnsigned(cursor)) {
                case 2: fraction *= 8; break;
                case 4: fraction *= 4; break;
                case 8: fraction *= 2; break;
                case 16: break;
                default: return -1;
                }
            }
        }
    }
    return clampToInt(whole + fraction);
}

// Accepts a text only when all of it is one length, and returns sixteenths or millimetres: 7 1/2
// with an inch mark gives 112 + 8 = 120. No sign is accepted, which leaves -1 free to mean
// failure.
int parseLengthValue(const char* text)
{
    if (text == nullptr) {
        return -1;
    }
    const char* cursor = text;
    skipBlanksInLengthParsing(cursor);
    if (!isDigitInLengthParsing(*cursor) && *cursor != '.') {
        return -1;
    }
    int value = 0;
    if (gUseMetric != 0) {
        const char* end = cursor;
        while (isDigitInLengthParsing(*end) || *end == '.') {
            ++end;
        }
        const std::string number(cursor, end);
        // parseDecimal reports no errors, so malformed numbers such as "1.2.3" or a lone "." have
        // to be rejected before it is called.
        if (std::count(number.begin(), number.end(), '.') > 1 || number == ".") {
            return -1;
        }
        value = static_cast<int>(std::lround(parseDecimal(number.c_str())));
        cursor = end;
        skipBlanksInLengthParsing(cursor);
        // The second character is read only if the first is "m", so the test does not look beyond
        // the terminating NUL.
        if (cursor[0] == 'm' && cursor[1] == 'm') {
            cursor += 2;
        }
    } else {
        bool error = false;
        value = parseSixteenths(cursor, error, 16);
        if (error || value < 0) {
            return -1;
        }
        skipBlanksInLengthParsing(cursor);
        if (*cursor == '"') {
            ++cursor;
        }
    }
    skipBlanksInLengthParsing(cursor);
    return *cursor == '\0' ? value : -1;
}

// Returns a model length, with the kind of text in *kind and 1 or 0 in *error; both pointers may
// be null. The value is returned even when error is set, so a caller that cares must pass error.
double parseLength(const char* text, uint8_t* kind, int16_t* error, int16_t mode)
{
    uint8_t kindValue = kLengthStyleInches;
    bool failed = false;
    // Each return goes through this lambda, which captures by reference and so reports kindValue
    // and failed as they stand at that moment. Null text reports inches and no error.
    const auto finish = [&](double value) {
        if (kind != nullptr) {
            *kind = kindValue;
        }
        if (error != nullptr) {
            *error = failed ? 1 : 0;
        }
        return value;
    };
    if (text == nullptr) {
        return finish(0.0);
    }

    std::string copy = text;
    if (mode == kParseLengthNoBlanks) {
        removeChar(copy, ' ');
    }
    // The cursor points into copy, so copy must not be changed from here on.
    const char* cursor = copy.c_str();
    skipBlanksInLengthParsing(cursor);
    double sign = 1.0;
    if (*cursor == '-') {
        sign = -1.0;
        ++cursor;
    }

    double value = 0.0;
    if (gUseMetric != 0) {
        const std::string lower = toLowerAscii(std::string(cursor));
        // In a metric document mode doubles as the default unit: 0 and 1 mean millimetres, 2
        // centimetres, 4 metres. A unit written in the text overrides it.
        int unit = mode;
        // The order matters: a search for "m" alone would also match "mm" and "cm".
        if (lower.find("mm") != std::string::npos) {
            unit = 0;
        } else if (lower.find("cm") != std::string::npos) {
            unit = 2;
        } else if (lower.find('m') != std::string::npos) {
            unit = 4;
        }
        if (std::strchr(cursor, '.') == nullptr) {
            bool wrong = false;
            value = parseSixteenths(cursor, wrong, 0);
            failed = failed || wrong;
        } else {
            value = parseDecimal(cursor);
        }
        if (unit == 4) {
            value *= 100.0; // metres
            kindValue = kLengthStyleDecimalFeet;
        } else if (unit == 0 || unit == 1) {
            value *= gFineIncrement; // millimetres
        }
    } else {
        bool feet = false;
        int decimalPlace = 0; // 1: a "." before any foot mark, 2: after one
        // Looks ahead without moving the cursor, because the place of the point relative to the
        // foot mark decides what the decimals belong to: feet in "2.5'", inches in "2'3.5". The
        // first character of another sort ends the scan.
        for (const char* scan = cursor; *scan != '\0'; ++scan) {
            const char c = *scan;
            if (isDigitInLengthParsing(c) || c == ' ' || c == ',') {
                continue;
            }
            if (isFootMark(c)) {
                feet = true;
            } else if (c == '.') {
                decimalPlace = feet ? 2 : 1;
            } else {
                break;
            }
        }

        if (decimalPlace == 1 && (feet || mode == kParseLengthFeetOrMetres)) {
            // Decimal feet become inches: "2.5'" gives 2.5 * 12 = 30.
            value = parseDecimal(cursor) * 12.0;
            kindValue = kLengthStyleDecimalFeet;
        } else {
            // A text such as ".5" has no whole inches, and parseFeetInches would report its point
            // as an error.
            if (!(decimalPlace != 0 && *cursor == '.')) {
                bool wrong = false;
                value = parseFeetInches(cursor, wrong);
                failed = failed || wrong;
            }
            if (decimalPlace != 0) {
                // parseFeetInches has stopped at the point, so only the decimals are added:
                // "2'3.5" gives 27 + 0.5 = 27.5.
                value += parseDecimal(cursor);
                kindValue = kLengthStyleDecimalInches;
            } else {
                const char c = *cursor;
                // An inch mark or name right after the whole inches means that no fraction
                // follows. The test of c against NUL keeps cursor[1] inside the string.
                const bool inchMark = c == kLengthParsingInchMark || c == ';' || c == 'I' || c == 'i' ||
                                      (c != '\0' && (cursor[1] == 'N' || cursor[1] == 'n'));
                if (c != '\0' && !inchMark) {
                    // The fraction is read on a copy: a "%" after the number
                    // must still be seen at the cursor.
                    const char* fractionCursor = cursor;
                    bool wrong = false;
                    const int sixteenths = parseSixteenths(fractionCursor, wrong, 16);
                    // A negative count means an unreadable fraction, such as "1/3". For "50%"
                    // parseSixteenths skips the mark, meets the end and returns 0, so value stays
                    // 50.
                    if (sixteenths >= 0) {
                        value += sixteenths * gFineIncrement;
                    } else {
                        failed = true;
                    }
                }
                kindValue = kLengthStyleInches;
            }
            // Comes after the inch kinds are set in order to override them: "2'3.5" is reported as
            // feet and inches, not as decimal inches.
            if (feet || mode == kParseLengthFeetOrMetres) {
                kindValue = kLengthStyleFeetInches;
            }
        }
    }

    skipBlanksInLengthParsing(cursor);
    // Changes the kind only; the value is not divided by 100, so the caller has to interpret it by
    // the kind.
    if (*cursor == '%') {
        kindValue = kLengthStylePercent;
    }
    return finish(value * sign);
}

double parseLengthString(const std::string& text, uint8_t* kind, int16_t* error, int16_t mode)
{
    return parseLength(text.c_str(), kind, error, mode);
}

void removeChar(std::string& text, char c)
{
    text.erase(std::remove(text.begin(), text.end(), c), text.end());
}

double parseMoney(const std::string& text)
{
    const NumberSymbols& symbols = getNumberSymbols();
    std::string plain = text;
    // The currency symbol goes first, since it may itself contain a separator character and would
    // no longer match once that was removed.
    removeAll(plain, symbols.currencySymbol);
    // Thousands separators must go before the decimal separator becomes ".": with "." for
    // thousands and "," for decimals, "1.234,50" turns into "1234,50" and then "1234.50". When
    // both are the same text it is kept, as the decimal separator.
    if (symbols.thousandsSeparator != symbols.decimalSeparator) {
        removeAll(plain, symbols.thousandsSeparator);
    }
    if (!symbols.decimalSeparator.empty() && symbols.decimalSeparator != ".") {
        const size_t at = plain.find(symbols.decimalSeparator);
        if (at != std::string::npos) {
            plain.replace(at, symbols.decimalSeparator.size(), ".");
        }
    }
    return parseDecimal(plain.c_str());
}

// --- Token level --------------------------------------------------------------------

bool takeDigits(const std::string& text, std::string& token, std::string& rest)
{
    return takeRun(text, isDigitInLengthParsing, token, rest);
}

bool takeSign(const std::string& text, std::string& token, std::string& rest)
{
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
        return split(text, 1, token, rest);
    }
    return failInLengthParsing(text, token, rest);
}

// Unlike the scanners that hand back the whole text on failure, this one leaves the sign in token
// and the text after it in rest. scanDecimal relies on that to read "-.5", whose sign has no
// digits behind it.
bool scanSignedInteger(const std::string& text, std::string& token, std::string& rest)
{
    std::string sign;
    std::string afterSign;
    takeSign(text, sign, afterSign);
    std::string digits;
    if (takeDigits(afterSign, digits, rest)) {
        token = sign + digits;
        return true;
    }
    token = sign;
    rest = afterSign;
    return false;
}

bool scanDecimalPart(const std::string& text, std::string& token, std::string& rest)
{
    const std::string& separator = getNumberSymbols().decimalSeparator;
    if (separator.empty() || text.compare(0, separator.size(), separator) != 0) {
        return failInLengthParsing(text, token, rest);
    }
    const size_t length = separator.size() + runLength(text, separator.size(), isDigitInLengthParsing);
    // A separator without digits is not a decimal part, so "5." yields the number "5" and leaves
    // "." in the rest.
    if (length == separator.size()) {
        return failInLengthParsing(text, token, rest);
    }
    return split(text, length, token, rest);
}

bool scanDecimal(const std::string& text, std::string& token, std::string& rest)
{
    std::string integer;
    std::string afterInteger;
    const bool hasInteger = scanSignedInteger(text, integer, afterInteger);
    std::string decimals;
    std::string afterDecimals;
    const bool hasDecimals = scanDecimalPart(afterInteger, decimals, afterDecimals);
    // Either part alone is enough: "5", ".5" and "-.5" are all numbers. With neither, the text is
    // handed back whole, including a sign that scanSignedInteger had split off.
    if (!hasInteger && !hasDecimals) {
        return failInLengthParsing(text, token, rest);
    }
    token = integer + decimals;
    rest = afterDecimals;
    return true;
}

bool scanExponent(const std::string& text, std::string& token, std::string& rest)
{
    if (text.empty() || (text[0] != 'e' && text[0] != 'E')) {
        return failInLengthParsing(text, token, rest);
    }
    std::string integer;
    std::string afterInteger;
    // An "e" without digits behind it stays in the rest, so it can begin a unit name: "2em" is the
    // number 2 followed by "em".
    if (!scanSignedInteger(text.substr(1), integer, afterInteger)) {
        return failInLengthParsing(text, token, rest);
    }
    token = "e" + integer;
    rest = afterInteger;
    return true;
}

bool scanReal(const std::string& text, std::string& token, std::string& rest)
{
    if (!scanDecimal(text, token, rest)) {
        return false;
    }
    std::string exponent;
    std::string afterExponent;
    if (scanExponent(rest, exponent, afterExponent)) {
        token += exponent;
        rest = afterExponent;
    }
    return true;
}

// Returns false when there is no leading white space, but rest then equals text, so parseNumber
// can use rest without checking the result.
bool trimLeft(const std::string& text, std::string& token, std::string& rest)
{
    return takeRun(text, isWhiteSpace, token, rest);
}

bool takeSlash(const std::string& text, std::string& token, std::string& rest)
{
    return !text.empty() && text[0] == '/' ? split(text, 1, token, rest) : failInLengthParsing(text, token, rest);
}

// Collects characters until a number could start: "ft 3 in" gives the name "ft " and the rest "3
// in". A sign followed by digits starts a number, while a lone "-" becomes part of the name. The
// result is false when text is empty or begins with a number.
bool scanUnitName(const std::string& text, std::string& name, std::string& rest)
{
    name.clear();
    rest = text;
    std::string token;
    std::string after;
    while (!rest.empty() && !scanNumberToken(rest, token, after)) {
        name += rest[0];
        rest.erase(0, 1);
    }
    return !name.empty();
}

bool takeUnitName(const std::string& text, std::string& name, std::string& rest)
{
    if (!scanUnitName(text, name, rest)) {
        return false;
    }
    // A name of white space alone names no unit the table knows.
    const size_t first = name.find_first_not_of(" \t\n\r\v\f");
    if (first == std::string::npos) {
        name.clear();
        return true;
    }
    const size_t last = name.find_last_not_of(" \t\n\r\v\f");
    name = name.substr(first, last - first + 1);
    return true;
}

// Reads a whole number, a fraction or both, and leaves in rest what follows, usually a unit name.
// For "1 1/2" the whole part is 1 and the fraction 0.5. For "3/4" no white space follows the 3, so
// reading starts again from the beginning and takes 3 as the numerator. Text without a number
// gives 0 and is left whole in rest.
double parseNumber(const std::string& text, std::string& rest)
{
    std::string token;
    std::string after;
    std::string space;
    std::string afterSpace;

    // A whole part followed by white space ("1 1/2").
    const bool hasWhole = scanNumberToken(text, token, after);
    const double wholeValue = hasWhole ? readToken(token) : 0.0;
    std::string from = text;
    rest = text;
    if (hasWhole && trimLeft(after, space, afterSpace)) {
        from = afterSpace;
        rest = afterSpace;
    }
    const bool wholeRead = hasWhole && from != text;

    // A fraction.
    double fraction = 0.0;
    bool complete = false;
    std::string numerator;
    std::string denominator;
    if (scanNumberToken(from, numerator, after)) {
        rest = after;
        trimLeft(after, space, afterSpace);
        std::string slash;
        if (takeSlash(afterSpace, slash, after)) {
            rest = after;
            trimLeft(after, space, afterSpace);
            if (scanNumberToken(afterSpace, denominator, after)) {
                rest = after;
                complete = true;
                const double d = readToken(denominator);
                // A zero denominator makes the fraction 0 instead of dividing, so "1 3/0" gives 1.
                fraction = d == 0.0 ? 0.0 : readToken(numerator) / d;
            }
        }
    }

    double whole = 0.0;
    // The first number counts as whole if white space separated it from what follows, or if no
    // complete fraction was found, as in "5mm". In "3/4" neither holds, because the 3 was the
    // numerator.
    if (wholeRead || (!complete && hasWhole)) {
        whole = wholeValue;
    }
    // The fraction extends the whole part away from zero: "-1 1/2" gives -1 - 0.5 = -1.5.
    return whole >= 0.0 ? whole + fraction : whole - fraction;
}

// Converts value from the unit named at the front of text. If no name is there, because text is
// empty or starts with a number, the current display unit applies. value is a copy, so out may
// point to the caller's own variable.
bool convertToModelUnit(double value, const std::string& text, double* out, std::string& rest)
{
    unitConv& table = getUnitConv();
    const std::string modelUnit = table.modelLengthUnit();
    std::string name;
    if (!takeUnitName(text, name, rest)) {
        rest = text;
        name = currentDisplayUnitName();
    }
    return table.convert(name, modelUnit, value, out);
}

// Reads one or two numbers with units and adds them in the model unit; in an inch document "5 ft 3
// in" is 60 + 3 = 63 when the table knows both names. Anything after the second pair stays in rest
// for the caller to judge. *out is written even when the result is false.
bool parseLengthWithUnits(const std::string& text, double* out, std::string& rest)
{
    std::string afterNumber;
    double first = parseNumber(text, afterNumber);
    bool ok = convertToModelUnit(first, afterNumber, &first, rest);
    if (rest.find_first_not_of(" \t\n\r\v\f") != std::string::npos) {
        const std::string remaining = rest;
        double second = parseNumber(remaining, afterNumber);
        // The conversion stands before "&& ok" so that it runs, and updates rest, even when the
        // first one failed.
        ok = convertToModelUnit(second, afterNumber, &second, rest) && ok;
        // The sign of the first part covers both: "-5 ft 3 in" is -60 - 3 = -63.
        first = first < 0.0 ? first - second : first + second;
    }
    *out = first;
    return ok;
}
