// Lengths and numbers read back from text: the character-level readers with
// foot and inch marks and metric letters, and the token readers with units.
#include <climits>
#include <clocale>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "LengthTestSupport.h"
#include "shell/NumberSymbols.h"
#include "foundation/LengthFormatting.h"
#include "foundation/LengthParsing.h"
#include "foundation/Units.h"
#include "foundation/lengthFormat.h"

using length_test::LengthTest;

namespace {

// One row of a table: the text and mode go in, and the value, kind and error must come out. The
// value is checked even when the error is 1, because a failed read still returns a number, such as
// 3.0 for "3 1/3".
struct LengthCase {
    const char* text;
    int16_t mode;
    double value;
    uint8_t kind;
    int16_t error;
};

// Reads the rows under whatever unit system is set at the time of the call, so a metric test has
// to switch before calling. The checks do not stop the test, so one bad row does not hide the
// next.
void expectLengths(const std::vector<LengthCase>& cases)
{
    for (const LengthCase& c : cases) {
        // Both outputs start at 99, an error no row expects, so a reader that leaves the error
        // unwritten fails the row.
        uint8_t kind = 99;
        int16_t error = 99;
        const double value = parseLength(c.text, &kind, &error, c.mode);
        EXPECT_DOUBLE_EQ(value, c.value) << '"' << c.text << "\" mode " << c.mode;
        EXPECT_EQ(kind, c.kind) << '"' << c.text << '"';
        EXPECT_EQ(error, c.error) << '"' << c.text << '"';
    }
}

} // namespace

// --- parseLength ------------------------------------------------------------------------

TEST_F(LengthTest, ParseLengthImperial)
{
    // A foot counts twelve: "12'6" is 12 * 12 + 6 = 150 and "5f6" is 66. The kind follows the way
    // the text is written, so 1.5' is decimal feet while 12' is feet and inches. Blank text is
    // zero without an error. Mode 4 turns 1.5 into 18 inches but leaves the whole number 12 at 12.
    // The overlong feet stop at 2147483647, and the 6 inches add nothing to that.
    expectLengths({
        {"12'6", 0, 150.0, kLengthStyleFeetInches, 0},
        {"12 3/8", 0, 12.375, kLengthStyleInches, 0},
        {"1.5'", 0, 18.0, kLengthStyleDecimalFeet, 0},
        {"6.25", 0, 6.25, kLengthStyleDecimalInches, 0},
        {"2' 3.5", 0, 27.5, kLengthStyleFeetInches, 0},
        {"-3/8", 0, -0.375, kLengthStyleInches, 0},
        {"12'", 0, 144.0, kLengthStyleFeetInches, 0},
        {"12' 0", 0, 144.0, kLengthStyleFeetInches, 0},
        {"12' 6 3/8\"", 0, 150.375, kLengthStyleFeetInches, 0},
        {"5f6", 0, 66.0, kLengthStyleFeetInches, 0},
        {"12\"", 0, 12.0, kLengthStyleInches, 0},
        {"12 in", 0, 12.0, kLengthStyleInches, 0},
        {".5", 0, 0.5, kLengthStyleDecimalInches, 0},
        {"-1 1/2", 0, -1.5, kLengthStyleInches, 0},
        {"50%", 0, 50.0, kLengthStylePercent, 0},
        {"", 0, 0.0, kLengthStyleInches, 0},
        {"   ", 0, 0.0, kLengthStyleInches, 0},
        {"abc", 0, -1.0, kLengthStyleInches, 1},
        // A third is no fraction of sixteenths.
        {"3 1/3", 0, 3.0, kLengthStyleInches, 1},
        // Mode 4: a decimal number without marks is feet.
        {"1.5", 4, 18.0, kLengthStyleDecimalFeet, 0},
        {"12", 4, 12.0, kLengthStyleFeetInches, 0},
        // Mode 1 removes the blanks first.
        {"1 2 ' 6", 1, 150.0, kLengthStyleFeetInches, 0},
        // Digits beyond the integer range saturate instead of wrapping.
        {"99999999999999999999'6", 0, 2147483647.0, kLengthStyleFeetInches, 0},
    });

    // Starting from 7 shows that null text still writes both outputs, as zero.
    uint8_t kind = 7;
    int16_t error = 7;
    EXPECT_EQ(parseLength(nullptr, &kind, &error, 0), 0.0);
    EXPECT_EQ(kind, 0);
    EXPECT_EQ(error, 0);
    // Both outputs may be null when the caller wants just the value.
    EXPECT_DOUBLE_EQ(parseLength("12'6", nullptr, nullptr, 0), 150.0);
    EXPECT_DOUBLE_EQ(parseLengthString(std::string("6 3/8"), nullptr, nullptr, 0), 6.375);
}

TEST_F(LengthTest, ParseLengthMetric)
{
    // The fixture starts imperial, so the switch has to come before the rows. Results are
    // centimetres: a bare 25 in mode 0 is read as millimetres and gives 2.5, while modes 2 and 3
    // take a bare 2 as centimetres and mode 4 takes 1.5 as metres. "1'2" is 12 + 2 = 14
    // millimetres, so 1.4. Even the -1 of unreadable text is scaled, to -0.1.
    setMetricUnits(true);
    expectLengths({
        {"25", 0, 2.5, kLengthStyleInches, 0},
        {"25 cm", 0, 25.0, kLengthStyleInches, 0},
        {"25 CM", 0, 25.0, kLengthStyleInches, 0},
        {"1.5 m", 0, 150.0, kLengthStyleDecimalFeet, 0},
        {"3 mm", 0, 0.3, kLengthStyleInches, 0},
        {"-25", 0, -2.5, kLengthStyleInches, 0},
        {"12.5", 0, 1.25, kLengthStyleInches, 0},
        // The foot mark still counts twelve.
        {"1'2", 0, 1.4, kLengthStyleInches, 0},
        {"2", 2, 2.0, kLengthStyleInches, 0},
        {"2", 3, 2.0, kLengthStyleInches, 0},
        {"1.5", 4, 150.0, kLengthStyleDecimalFeet, 0},
        {"abc", 0, -0.1, kLengthStyleInches, 1},
    });
}

TEST_F(LengthTest, ParseSixteenths)
{
    // Expected values are sixteenths of an inch: "12' 6 3/8" is (144 + 6) * 16 + 6 = 2406. A
    // second number without a slash counts as sixteenths, so "6 3" is 96 + 3 = 99. "1/3" gives -1
    // although its three characters are consumed, while "-5" gives -16 and leaves the cursor at
    // the start.
    struct Case {
        const char* text;
        int expected;
        int consumed; // characters the cursor moved past
    };
    const Case cases[] = {
        {"12' 6 3/8", 2406, 9},
        {"6 3/8", 102, 5},
        {"3/8", 6, 3},
        {"1/3", -1, 3},
        {"3/16", 3, 4},
        {"1/2", 8, 3},
        {"-5", -16, 0},
        {".5", 8, 2},
        {"6.25", 100, 4},
        {"6 3", 99, 3},
        {"$12", 192, 3},
    };
    for (const Case& c : cases) {
        // The reader moves this pointer itself, so each row needs a fresh copy to measure the
        // distance from the start of its text.
        const char* cursor = c.text;
        bool error = false;
        EXPECT_EQ(parseSixteenths(cursor, error, 16), c.expected) << '"' << c.text << '"';
        EXPECT_EQ(cursor - c.text, c.consumed) << '"' << c.text << '"';
    }

    // Other subdivisions read whole units and leave the cursor alone.
    const char* text = "12 3/8";
    const char* cursor = text;
    // Starts true so that the check below proves the call clears it.
    bool error = true;
    EXPECT_EQ(parseSixteenths(cursor, error, 10), 12);
    EXPECT_EQ(cursor, text);
    EXPECT_FALSE(error);
    setMetricUnits(true);
    // The cursor still stands at the start of the text, as checked above, so this call reads the
    // same 12.
    EXPECT_EQ(parseSixteenths(cursor, error, 0), 12);
}

TEST_F(LengthTest, ParseFeetInchesAndUnsigned)
{
    struct Case {
        const char* text;
        int expected;
        bool error;
        int consumed;
    };
    // After a foot mark the dash separates and is no sign: "5'-6" is 60 + 6 = 66. A leading minus
    // is an error. "3/4" is not: it gives 0 and leaves the whole fraction unread. Blanks on both
    // sides of "  7 " are consumed.
    const Case cases[] = {
        {"5'-6", 66, false, 4},
        {"5' 6/8", 60, false, 3}, // the 6 is a numerator, left for the caller
        {"3/4", 0, false, 0},
        {"  7 ", 7, false, 4},
        {"", 0, false, 0},
        {"abc", -1, true, 0},
        {"-5", -1, true, 0},
    };
    for (const Case& c : cases) {
        const char* cursor = c.text;
        // Starts as the opposite of the expected flag, so a call that does not write it fails in
        // either direction.
        bool error = !c.error;
        EXPECT_EQ(parseFeetInches(cursor, error), c.expected) << '"' << c.text << '"';
        EXPECT_EQ(error, c.error) << '"' << c.text << '"';
        EXPECT_EQ(cursor - c.text, c.consumed) << '"' << c.text << '"';
    }
    EXPECT_EQ(parseFeetInchesText("2'3"), 27);
    EXPECT_EQ(parseFeetInchesText(nullptr), 0);

    // Leading blanks are skipped and the leading zero does not mean octal, which would give 34.
    // The cursor stops at the first character that is no digit.
    const char* digits = "  042x";
    EXPECT_EQ(parseUnsigned(digits), 42);
    EXPECT_STREQ(digits, "x");
    const char* none = "x";
    EXPECT_EQ(parseUnsigned(none), 0);
    // More digits than an int can hold give the largest int instead of a wrapped value.
    const char* huge = "123456789012345";
    EXPECT_EQ(parseUnsigned(huge), INT_MAX);
}

TEST_F(LengthTest, ParseDecimal)
{
    // A blank among the decimals holds a place like a zero, so "1.2 5" is 1.205, not 1.25. Blanks
    // around the sign are skipped. There is no error output, so empty and unreadable text both
    // come back as 0.
    const std::pair<const char*, double> cases[] = {
        {"1.2 5", 1.205}, {"-3.75", -3.75}, {" - 2.5", -2.5}, {".5", 0.5},  {"12", 12.0},
        {"12'6.5", 12.5}, {"", 0.0},        {"abc", 0.0},     {"0.1", 0.1}, {"7.x", 7.0},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_DOUBLE_EQ(parseDecimal(text), expected) << '"' << text << '"';
    }
    EXPECT_EQ(parseDecimal(nullptr), 0.0);
}

TEST_F(LengthTest, ParseMoney)
{
    EXPECT_DOUBLE_EQ(parseMoney("$1,234.50"), 1234.5);
    EXPECT_DOUBLE_EQ(parseMoney("-$12"), -12.0);
    // The symbols are given as currency, decimal separator, grouping separator. Here the dot
    // groups and the comma starts the decimals, the reverse of the fixture's symbols.
    setNumberSymbols(NumberSymbols{"€", ",", "."});
    EXPECT_DOUBLE_EQ(parseMoney("1.234,50 €"), 1234.5);
    // The no-break space takes two bytes in UTF-8, so the grouping separator has to be matched as
    // a string and not as one char.
    setNumberSymbols(NumberSymbols{"kr", ",", "\u00A0"});
    EXPECT_DOUBLE_EQ(parseMoney("kr 1\u00A0234\u00A0567,25"), 1234567.25);

    std::string text = "a-b-c";
    removeChar(text, '-');
    EXPECT_EQ(text, "abc");
}

// --- Token readers ------------------------------------------------------------------------

TEST_F(LengthTest, TokenScanners)
{
    using Scanner = bool (*)(const std::string&, std::string&, std::string&);
    // The scanners share one signature, so one table can drive them: each splits the text into the
    // token it took and the rest, and returns whether it found what it looks for.
    struct Case {
        const char* name;
        Scanner scan;
        const char* text;
        bool found;
        const char* token;
        const char* rest;
    };
    // A failed scan normally gives an empty token and the whole text as rest, but "-x" has already
    // given up its sign. An "e" counts as an exponent only with digits after it, so "2.5em" stops
    // at 2.5, and "E7" comes back in lower case. scanUnitName keeps the blank after "m", whereas
    // takeUnitName drops the blanks on both sides.
    const Case cases[] = {
        {"digits", takeDigits, "123abc", true, "123", "abc"},
        {"digits", takeDigits, "abc", false, "", "abc"},
        {"sign", takeSign, "+5", true, "+", "5"},
        {"integer", scanSignedInteger, "-42 m", true, "-42", " m"},
        {"integer", scanSignedInteger, "-x", false, "-", "x"},
        {"decimal part", scanDecimalPart, ".25x", true, ".25", "x"},
        {"decimal part", scanDecimalPart, ".x", false, "", ".x"},
        {"decimal", scanDecimal, "-.5", true, "-.5", ""},
        {"decimal", scanDecimal, "3.25 in", true, "3.25", " in"},
        {"decimal", scanDecimal, "in", false, "", "in"},
        {"exponent", scanExponent, "e-3 m", true, "e-3", " m"},
        {"exponent", scanExponent, "E7", true, "e7", ""},
        {"exponent", scanExponent, "em", false, "", "em"},
        {"real", scanReal, "2.5e2x", true, "2.5e2", "x"},
        {"real", scanReal, "2.5em", true, "2.5", "em"},
        {"trim", trimLeft, " \t x", true, " \t ", "x"},
        {"trim", trimLeft, "x", false, "", "x"},
        {"slash", takeSlash, "/4", true, "/", "4"},
        {"unit", scanUnitName, "m 20 cm", true, "m ", "20 cm"},
        {"unit", scanUnitName, "sq ft", true, "sq ft", ""},
        {"unit", scanUnitName, "5 ft", false, "", "5 ft"},
        {"unit", takeUnitName, "  ft  3 in", true, "ft", "3 in"},
    };
    for (const Case& c : cases) {
        // Both outputs start filled, so a scanner must overwrite them even when it finds nothing.
        std::string token = "junk";
        std::string rest = "junk";
        EXPECT_EQ(c.scan(c.text, token, rest), c.found) << c.name << " \"" << c.text << '"';
        EXPECT_EQ(token, c.token) << c.name << " \"" << c.text << '"';
        EXPECT_EQ(rest, c.rest) << c.name << " \"" << c.text << '"';
    }
}

TEST_F(LengthTest, ParseNumber)
{
    struct Case {
        const char* text;
        double value;
        const char* rest;
    };
    // The sign covers the fraction too: "-1 1/2" is -1.5, not -0.5. In "12 5" the 5 is consumed
    // but not added, and a zero denominator gives 0 instead of a division. Text without a number
    // comes back whole in the rest. The blank is gone after a plain number but stays after a
    // fraction.
    const Case cases[] = {
        {"12 ft", 12.0, "ft"},
        {"3/4 m", 0.75, " m"},
        {"1 1/2 in", 1.5, " in"},
        {"12 5", 12.0, ""},
        {"-1 1/2", -1.5, ""},
        {"-1/2", -0.5, ""},
        {"2.5e2x", 250.0, "x"},
        {"1.5/3", 0.5, ""},
        {"3/0", 0.0, ""},
        {"abc", 0.0, "abc"},
        {"12", 12.0, ""},
    };
    for (const Case& c : cases) {
        std::string rest;
        EXPECT_DOUBLE_EQ(parseNumber(c.text, rest), c.value) << '"' << c.text << '"';
        EXPECT_EQ(rest, c.rest) << '"' << c.text << '"';
    }

    // The user's decimal separator.
    setNumberSymbols(NumberSymbols{"€", ",", "."});
    std::string rest;
    EXPECT_DOUBLE_EQ(parseNumber("12,5 m", rest), 12.5);
    EXPECT_EQ(rest, "m");
    // The numerator follows the same separator: 1.5 / 3 = 0.5.
    EXPECT_DOUBLE_EQ(parseNumber("1,5/3", rest), 0.5);
}

TEST_F(LengthTest, LengthsWithUnits)
{
    struct Case {
        bool metric;
        const char* text;
        bool ok;
        double value;
    };
    // Values are centimetres when metric and inches otherwise. The minus covers all parts: "-5 ft
    // 3 in" is -(60 + 3) = -63. A failed read still reports what it gathered, with the number
    // before the refused unit added unconverted: "2 ft 3 lb" is 24 + 3 = 27.
    const Case cases[] = {
        {true, "3 m 20 cm", true, 320.0},
        {true, "25 mm", true, 2.5},
        {true, "12", true, 1.2}, // millimetres, the display unit
        {true, "1.5 m", true, 150.0},
        {false, "5 ft 3 in", true, 63.0},
        {false, "-5 ft 3 in", true, -63.0},
        {false, "1 1/2 ft", true, 18.0},
        {false, "12", true, 12.0},
        {false, "2 yd", true, 72.0},
        {false, "3 parsecs", false, 3.0},
        {false, "2 ft 3 lb", false, 27.0},
        {false, "2 sq ft", false, 2.0},
    };
    for (const Case& c : cases) {
        // The rows mix both systems, so the switch is made for each row before parsing.
        setMetricUnits(c.metric);
        double value = -99.0;
        std::string rest = "junk";
        EXPECT_EQ(parseLengthWithUnits(c.text, &value, rest), c.ok) << '"' << c.text << '"';
        EXPECT_NEAR(value, c.value, 1e-9) << '"' << c.text << '"';
    }

    setMetricUnits(false);
    double value = -99.0;
    std::string rest;
    // A unit that is no length leaves the value as it was, unlike the failing rows above, which
    // store a number.
    EXPECT_FALSE(convertToModelUnit(4.0, "kg", &value, rest));
    EXPECT_EQ(value, -99.0);
    // The name ends where the next number starts, which lets a caller go on with "3" as the next
    // part.
    EXPECT_TRUE(convertToModelUnit(2.0, " ft 3", &value, rest));
    EXPECT_DOUBLE_EQ(value, 24.0);
    EXPECT_EQ(rest, "3");
    // Every character before the next number belongs to the name.
    EXPECT_FALSE(convertToModelUnit(2.0, " ft rest", &value, rest));
}

// --- Formatted texts read back ------------------------------------------------------------

TEST_F(LengthTest, FixedStylesReadBack)
{
    struct Case {
        double length;
        int style;
    };
    // Each length can be written exactly in its style, for example 18 inches as 1.5 feet or -27.5
    // as minus 2 feet 3 1/2 inches, so no rounding in the text blurs the comparison.
    const Case cases[] = {
        {24.5, kLengthStyleInches},        {150.375, kLengthStyleFeetInches}, {-0.375, kLengthStyleInches},
        {18.0, kLengthStyleDecimalFeet},   {6.2, kLengthStyleDecimalInches},  {-27.5, kLengthStyleFeetInches},
    };
    for (const Case& c : cases) {
        const std::string text = formatLengthStyleString(c.length, c.style, true);
        uint8_t kind = 99;
        int16_t error = 99;
        EXPECT_NEAR(parseLengthString(text, &kind, &error, 0), c.length, 1e-9) << text;
        // The text alone has to carry the style, since the reader is not told which one wrote it.
        EXPECT_EQ(kind, c.style) << text;
        EXPECT_EQ(error, 0) << text;
    }
}

TEST_F(LengthTest, ParsingDoesNotFollowTheProcessLocale)
{
    // Runs four readers on fixed texts, so the same calls can be made before and after the locale
    // change.
    const auto values = [] {
        std::string rest;
        return std::vector<double>{
            parseLength("6.25", nullptr, nullptr, 0),
            parseDecimal("1.2 5"),
            parseMoney("$1,234.50"),
            parseNumber("2.5e2", rest),
        };
    };
    // The baseline has to be taken before the locale changes; the next two checks make sure it is
    // right and not merely repeatable.
    const std::vector<double> plain = values();
    EXPECT_DOUBLE_EQ(plain[0], 6.25);
    EXPECT_DOUBLE_EQ(plain[3], 250.0);
    if (!length_test::localeAvailable(length_test::kCommaLocale)) {
        GTEST_SKIP() << length_test::kCommaLocale << " is not installed: no process locale with a decimal comma";
    }
    ScopedCLocale scope(LC_NUMERIC, length_test::kCommaLocale);
    // Without this proof that the comma is in force, the comparison below could pass with nothing
    // changed.
    ASSERT_STREQ(std::localeconv()->decimal_point, ",");
    // Compares exactly, with no tolerance: a reader that followed the locale would stop at the dot
    // and read 6.25 as 6.
    EXPECT_EQ(values(), plain);
}
