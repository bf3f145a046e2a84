// Length text: integer lengths, the fixed styles, money, fractions, and the
// configurable lengthFormat with its stored form.
#include <array>
#include <climits>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "LengthTestSupport.h"
#include "shell/NumberSymbols.h"
#include "document/baseIOStream.h"
#include "foundation/LengthFormatting.h"
#include "foundation/LengthParsing.h"
#include "foundation/Units.h"
#include "foundation/lengthFormat.h"

using length_test::LengthTest;

namespace {

// Runs formatSixteenths on an empty buffer and checks that the position it hands back equals the
// length of the text, so a caller can append at that position. With subdivisions left at 0 the
// units in force decide between inches and millimetres; 10 asks for millimetres whatever the units
// are.
std::string sixteenths(int length, bool feet, bool mark, int16_t subdivisions = 0)
{
    std::array<char, 64> buffer{};
    int16_t position = 0;
    formatSixteenths(length, buffer, position, feet, subdivisions, mark);
    EXPECT_EQ(std::strlen(buffer.data()), static_cast<size_t>(position));
    return buffer.data();
}

} // namespace

// --- Integer lengths -------------------------------------------------------------

TEST_F(LengthTest, IntegerLengthsInSixteenths)
{
    struct Case {
        int length;
        bool feet;
        bool mark;
        const char* expected;
    };
    // The length counts sixteenths of an inch, so 16 is one inch and 192 one foot: 200 is 192 + 8,
    // written 1'1/2. INT_MIN splits into 11184810 feet of 192 and a rest of 128, which is 8
    // inches; without feet it is 2147483648 / 16 = 134217728.
    const Case cases[] = {
        {0, false, false, "0"},
        {16, false, false, "1"},
        {24, false, false, "1 1/2"},
        {-8, false, false, "-1/2"},
        {-24, false, false, "-1 1/2"},
        {3, false, false, "3/16"},
        {12, false, false, "3/4"},
        {200, true, false, "1'1/2"},
        {192, true, false, "1'0"},
        {-200, true, false, "-1'1/2"},
        {100, true, false, "6 1/4"}, // under a foot: no feet part
        {0, true, true, "0'"},
        {24, true, true, "1 1/2\""},
        {24, false, true, "1 1/2\""},
        // The most negative length has no positive twin in an int.
        {INT_MIN, true, false, "-11184810'8"},
        {INT_MIN, false, false, "-134217728"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sixteenths(c.length, c.feet, c.mark), c.expected) << c.length << " feet " << c.feet;
    }
}

// In millimetres the integer is written whole, with no fraction. The feet flag has no effect
// there, as -25 with feet asked for still gives "-25 mm".
TEST_F(LengthTest, IntegerLengthsInMillimetres)
{
    EXPECT_EQ(sixteenths(1234, false, false, 10), "1234");
    EXPECT_EQ(sixteenths(-25, true, true, 10), "-25 mm");
    setMetricUnits(true);
    EXPECT_EQ(sixteenths(1234, true, true), "1234 mm");
    EXPECT_EQ(formatLengthString(25, false, true), "25 mm");
}

TEST_F(LengthTest, IntegerWritersStayInsideTheirBuffer)
{
    std::array<char, 12> storage;
    storage.fill('#');
    // The span shows the writer 5 of the 12 bytes. Four characters and the terminator fit, so the
    // text is cut to "-1'1" and the position stops at 4, not at the 8 the full text wants. The '#'
    // bytes behind the span reveal a write past its end.
    const std::span<char> buffer(storage.data(), 5);
    int16_t position = 0;
    formatSixteenths(-200, buffer, position, true, 0, true); // "-1'1/2\"" wants 8 characters
    EXPECT_STREQ(storage.data(), "-1'1");
    EXPECT_EQ(position, 4);
    for (size_t i = 5; i < storage.size(); ++i) {
        EXPECT_EQ(storage[i], '#') << "byte " << i;
    }

    // This position is an int32_t where formatSixteenths takes an int16_t, so the append has to
    // work with both widths. It starts behind the two characters already there, and "-42" moves it
    // from 2 to 5.
    int32_t wide = 2;
    std::array<char, 8> digits{};
    digits[0] = 'x';
    digits[1] = '=';
    appendDecimal(-42, digits, wide);
    EXPECT_STREQ(digits.data(), "x=-42");
    EXPECT_EQ(wide, 5);
}

TEST_F(LengthTest, FormatLengthInsertsOneBlankInMetricTexts)
{
    setMetricUnits(true);
    // One blank goes before the last three digits and no further grouping follows: 1234567 becomes
    // "1234 567", not "1 234 567". The sign does not count as a digit, so -123 stays without a
    // blank.
    const std::pair<int, const char*> cases[] = {
        {123, "123"}, {12345, "12 345"}, {1234567, "1234 567"}, {-1234, "-1 234"}, {-123, "-123"}, {1000, "1 000"},
    };
    for (const auto& [length, expected] : cases) {
        EXPECT_STREQ(formatLength(length), expected) << length;
    }
    // In inches the same call counts sixteenths and puts in no blank: 12345 is 771 * 16 + 9, hence
    // "771 9/16".
    setMetricUnits(false);
    EXPECT_STREQ(formatLength(12345), "771 9/16");
    EXPECT_EQ(formatLengthString(200, true, true), "1'1/2\"");
    // The smallest int is spelled as a subtraction because 2147483648 does not fit an int, so
    // negating that literal would give a wider type.
    EXPECT_EQ(intToString(-2147483647 - 1), "-2147483648");
}

TEST_F(LengthTest, FormatLengthKeepsFourResultsAlive)
{
    // formatLength returns pointers into storage it reuses in turn. Four results can be used
    // together, for instance in one message, but a pointer kept across four more calls shows
    // another length's text. Whoever needs the text longer must copy it.
    const char* texts[4];
    for (int i = 0; i < 4; ++i) {
        texts[i] = formatLength(16 * (i + 1));
    }
    EXPECT_STREQ(texts[0], "1");
    EXPECT_STREQ(texts[1], "2");
    EXPECT_STREQ(texts[2], "3");
    EXPECT_STREQ(texts[3], "4");
    EXPECT_STREQ(formatLength(80), "5");
    EXPECT_STREQ(texts[0], "5"); // the fifth call reuses the first buffer
}

// --- Fixed styles -------------------------------------------------------------------

TEST_F(LengthTest, FormatFixedTrimsZerosAndFallsBackToTheGeneralForm)
{
    struct Case {
        double value;
        int16_t decimals;
        int16_t minDecimals;
        const char* expected;
    };
    // Zeros are trimmed down to minDecimals and no further: 2.0 written with 6 decimals becomes
    // "2.0" when one must stay and "2.00" when two must. Values too long for the fixed form switch
    // to exponent form, where trimming must leave the exponent alone, or 1e+300 would turn into
    // 1e+3.
    const Case cases[] = {
        {2.5, 6, 1, "2.5"},
        {2.0, 6, 1, "2.0"},
        {2.0, 2, 2, "2.00"},
        {-0.125, 6, 0, "-0.125"},
        {1234.0, 0, 0, "1234"},
        {1e300, 6, 1, "1e+300"},
        // The zeros of an exponent are not trailing decimals.
        {1.5e40, 6, 1, "1.5e+40"},
        {-2.5e50, 6, 1, "-2.5e+50"},
        // The most decimals a caller can ask for: the fixed form is far longer
        // than 39 characters and is never written into a fixed buffer.
        {123.456, 32767, 1, "123.456"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(formatFixedString(c.value, c.decimals, c.minDecimals), c.expected) << c.value;
        // The old content shows that formatFixed replaces the string and does not append to it.
        std::string buffer = "old text";
        formatFixed(c.value, buffer, c.decimals, c.minDecimals);
        EXPECT_EQ(buffer, c.expected);
    }
}

TEST_F(LengthTest, LengthStyles)
{
    struct Case {
        bool metric;
        double length;
        int style;
        bool mark;
        const char* expected;
    };
    // Lengths are in inches for the first group and in centimetres for the metric one. 0.03125
    // inch is half a sixteenth and goes to the even 0, while 0.09375 is one and a half and goes to
    // 2, written 1/8. 3e9 inches would be 4.8e10 sixteenths, beyond an int. Style 9 is none of the
    // named styles: in inches it writes no number, though a minus sign still appears.
    const Case cases[] = {
        {false, 24.5, kLengthStyleInches, true, "24 1/2\""},
        {false, -1.5, kLengthStyleInches, false, "-1 1/2"},
        {false, 150.0, kLengthStyleFeetInches, true, "12'6\""},
        {false, 18.0, kLengthStyleDecimalFeet, true, "1.5'"},
        {false, 6.25, kLengthStyleDecimalInches, true, "6.25\""},
        {false, 50.0, kLengthStylePercent, true, "50.0%"},
        {false, -12.0, kLengthStylePercent, false, "-12.0"},
        // Too many sixteenths for an int: decimal inches or feet instead.
        {false, 3e9, kLengthStyleInches, true, "3000000000.0\""},
        {false, 3e9, kLengthStyleFeetInches, false, "250000000.0"},
        // Sixteenths round half to even.
        {false, 0.03125, kLengthStyleInches, false, "0"},
        {false, 0.09375, kLengthStyleInches, false, "1/8"},
        {false, 7.0, 9, true, ""},
        {false, -7.0, 9, true, "-"},

        {true, 150.0, kLengthStyleDecimalFeet, true, "1.5 m"},
        {true, 2.5, kLengthStyleDecimalInches, true, "25.0 mm"},
        {true, 2.54, kLengthStyleInches, true, "25 mm"},
        {true, 2.54, kLengthStyleFeetInches, false, "25"},
        // Millimetres round half to even.
        {true, 0.25, kLengthStyleInches, false, "2"},
        {true, 0.75, kLengthStyleInches, false, "8"},
        // Tiny lengths get more decimals.
        {true, 0.00005, kLengthStyleDecimalInches, false, "0.0005"},
        {true, -150.0, kLengthStyleDecimalFeet, false, "-1.5"},
        // Too many millimetres for an int, in any integer style.
        {true, 3e9, kLengthStyleInches, false, "30000000000.0"},
        {true, 3e9, 9, false, "30000000000.0"},
        {true, 50.0, kLengthStylePercent, true, "50.0%"},
    };
    for (const Case& c : cases) {
        // The table mixes both unit systems and the setting is shared by all formatting calls, so
        // it is set again for each case.
        setMetricUnits(c.metric);
        EXPECT_EQ(formatLengthStyleString(c.length, c.style, c.mark), c.expected)
            << c.length << " style " << c.style << " metric " << c.metric;
    }
}

// --- Money --------------------------------------------------------------------------

TEST_F(LengthTest, MoneyUsesTheUsersSymbols)
{
    struct Case {
        NumberSymbols symbols;
        double amount;
        bool symbol;
        bool group;
        const char* expected;
    };
    // The order is currency symbol, decimal separator, group separator. The euro set swaps the
    // last two against the dollar set, which catches code that has "." or "," built in.
    const NumberSymbols dollars{"$", ".", ","};
    const NumberSymbols euros{"€", ",", "."};
    const NumberSymbols narrowSpace{"CHF", ".", "\u202F"};
    const Case cases[] = {
        {dollars, -1234.5, true, true, "-$1,234.50"},
        {dollars, 1234567.891, true, true, "$1,234,567.89"},
        {dollars, 999.0, true, true, "$999.00"},
        {dollars, 123456.0, false, true, "123,456.00"},
        {dollars, 1234.5, true, false, "$1234.50"},
        {dollars, 0.0, false, false, "0.00"},
        // Symbols of several bytes are written whole.
        {euros, -1234.5, true, true, "-€1.234,50"},
        {narrowSpace, 1234567.0, true, true, "CHF1\u202F234\u202F567.00"},
    };
    for (const Case& c : cases) {
        // The symbols must be in place before both calls, since formatMoney writes with them and
        // parseMoney reads with them.
        setNumberSymbols(c.symbols);
        const std::string text = formatMoney(c.amount, c.symbol, c.group);
        EXPECT_EQ(text, c.expected) << c.amount;
        // The text holds whole cents, so the way back gives the rounded amount and not the
        // original one: 1234567.891 returns as 1234567.89.
        EXPECT_DOUBLE_EQ(parseMoney(text), std::round(c.amount * 100.0) / 100.0) << text;
    }
}

// --- Fractions ----------------------------------------------------------------------

TEST_F(LengthTest, FractionTexts)
{
    struct Case {
        double value;
        int denominator;
        bool reduce;
        const char* expected;
    };
    // A fraction that rounds up to a whole carries into the integer part: 0.999 is 15.98
    // sixteenths, so 16/16, written "1", and -1.999 becomes "-2" in the same way. Denominator 0
    // leaves no fraction to write, so 0.3 is cut to "0" without a division by zero.
    const Case cases[] = {
        {3.5, 16, true, "3 1/2"},
        {3.5, 16, false, "3 8/16"},
        {0.999, 16, true, "1"},
        {-0.5, 16, true, "-1/2"},
        {-2.25, 16, true, "-2 1/4"},
        {-1.999, 16, true, "-2"},
        {7.0, 16, true, "7"},
        {0.3, 0, true, "0"},
        {1234567.5, 2, true, "1234567 1/2"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fractionText(c.value, c.denominator, c.reduce), c.expected) << c.value;
    }
}

TEST_F(LengthTest, BestFractionTakesTheSmallestDenominatorThatFits)
{
    // A third is met exactly by denominator 3, long before 128 is reached. Without reduction the
    // largest denominator is used as it stands, which is why 0.5 comes out as 64/128 below.
    EXPECT_EQ(bestFractionText(2.0 + 1.0 / 3.0, 128, true), "2 1/3");
    EXPECT_EQ(bestFractionText(0.1, 128, true), "1/10");
    EXPECT_EQ(bestFractionText(3.140625, 128, true), "3 9/64");
    EXPECT_EQ(bestFractionText(0.5, 128, false), "64/128");
    EXPECT_EQ(bestFractionText(4.0, 128, true), "4");
    // Nothing below the largest denominator fits: the largest is used.
    EXPECT_EQ(bestFractionText(0.123, 100, true), "3/25");

    // A denominator read from a damaged file does not stall the search.
    const std::string text = bestFractionText(M_PI, INT_MAX, true);
    // The test does not fix which fraction comes out for such a denominator. It reads the text
    // back and asks for a value within 1e-9 of pi, so a bounded search must still be a close one.
    std::string rest;
    EXPECT_NEAR(parseNumber(text, rest), M_PI, 1e-9) << text;
}

TEST_F(LengthTest, RoundingAndDivisors)
{
    // Halves go away from zero on both sides, 2.5 to 3 and -2.5 to -3, unlike the length styles
    // above, which round halves to even.
    const std::pair<double, double> rounds[] = {{2.5, 3.0}, {-2.5, -3.0}, {2.4, 2.0}, {-2.4, -2.0}, {0.0, 0.0}};
    for (const auto& [value, expected] : rounds) {
        EXPECT_EQ(roundHalfAway(value), expected) << value;
    }
    struct Divisor {
        int a;
        int b;
        int expected;
    };
    // The result has no sign, whatever the signs of a and b. With one zero it is the other number,
    // and for 0, 0 it is 0, so a caller that divides by it must handle that case itself.
    const Divisor divisors[] = {{12, 18, 6}, {-12, 18, 6}, {12, -18, 6}, {0, 5, 5}, {7, 0, 7}, {0, 0, 0}, {17, 5, 1}};
    for (const Divisor& d : divisors) {
        EXPECT_EQ(greatestCommonDivisor(d.a, d.b), d.expected) << d.a << ", " << d.b;
    }
}

TEST_F(LengthTest, NumberTextOfStreams)
{
    // The last argument selects fixed notation, and the precision changes meaning with it: 3 gives
    // three significant digits without it (2.35) and three decimals with it (2.500). Precision 0
    // means the usual six digits in the general form but no decimals in the fixed one, and a
    // negative precision falls back to six.
    EXPECT_EQ(numberText(2.345678901, 0, false), "2.34568"); // six significant digits
    EXPECT_EQ(numberText(2.345678901, 0, true), "2");
    EXPECT_EQ(numberText(2.345678901, 3, false), "2.35");
    EXPECT_EQ(numberText(2.5, 3, true), "2.500");
    EXPECT_EQ(numberText(2.5, -2, true), "2.500000");
    EXPECT_EQ(numberText(1234567.0, 6, false), "1.23457e+06");
    // A precision from a damaged record is cut to what a double can show.
    EXPECT_EQ(numberText(0.5, INT_MAX, false), "0.5");
    setNumberSymbols(NumberSymbols{"$", "\u066B", ","});
    EXPECT_EQ(numberText(2.5, 2, true), "2\u066B50");
}

TEST_F(LengthTest, StrippingZeros)
{
    // Zeros are removed only behind a decimal separator; otherwise "100" would shrink to "1". The
    // separator goes too when nothing follows it, so ".000" ends up empty. Blanks at the end are
    // dropped as well.
    const std::pair<const char*, const char*> trailing[] = {
        {"100", "100"}, {"100.0", "100"}, {"12.50", "12.5"}, {"0.000", "0"}, {".000", ""}, {"3.25  ", "3.25"},
    };
    for (const auto& [text, expected] : trailing) {
        EXPECT_EQ(stripTrailingZeros(text), expected) << text;
    }
    // Blanks and zeros are skipped in any mixture, and a text of zeros alone becomes empty. Code
    // that needs a visible zero has to put one back, as lengthFormat does when it shows "0 in"
    // with leading zeros off.
    EXPECT_EQ(stripLeadingZeros(" 0 0.5"), ".5");
    EXPECT_EQ(stripLeadingZeros("000"), "");
    setNumberSymbols(NumberSymbols{"$", ",", "."});
    EXPECT_EQ(stripTrailingZeros("12,50"), "12,5");
    EXPECT_EQ(stripTrailingZeros("12.50"), "12.50"); // not a decimal text for this user
}

// --- lengthFormat ---------------------------------------------------------------------

namespace {

// The feet-and-inches settings that dimensions use.
lengthFormat feetAndInches()
{
    lengthFormat format;
    format.mUnitName = "'";
    format.mSmallUnitName = "\"";
    format.mFractional = true;
    format.mFractionsOnly = true;
    format.mDenominator = 16;
    format.mFeetInches = true;
    // With feet and inches these two flags decide about empty parts: leading zeros off drops zero
    // feet (6 inches is 6"), trailing zeros off drops zero inches (144 inches is 12').
    format.mLeadingZeros = false;
    format.mTrailingZeros = false;
    return format;
}

struct FormatCase {
    const char* name;
    std::function<void(lengthFormat&)> setUp;
    double length;
    const char* expected;
};

void expectFormats(const std::vector<FormatCase>& cases)
{
    for (const FormatCase& c : cases) {
        // Each case starts from a newly constructed format, so setUp has to name only what differs
        // from the defaults and nothing carries over from the case before.
        lengthFormat format;
        c.setUp(format);
        EXPECT_EQ(format.format(c.length), c.expected) << c.name << ": " << c.length;
    }
}

void inches(lengthFormat& format)
{
    format.mUnitName = "in";
    format.mSmallUnitName.clear();
}

} // namespace

TEST_F(LengthTest, LengthFormatDefaults)
{
    const lengthFormat format;
    EXPECT_EQ(format.mPrecision, 6);
    EXPECT_EQ(format.mDenominator, 128);
    EXPECT_EQ(format.mUnitName, "ft");
    EXPECT_EQ(format.mSmallUnitName, "in");
    EXPECT_FALSE(format.mFractional);
    EXPECT_TRUE(format.mLeadingZeros);
    EXPECT_TRUE(format.mTrailingZeros);
    EXPECT_TRUE(format.mShowUnit);
    EXPECT_EQ(format.mGroupSeparator, ",");
    EXPECT_TRUE(format.getReduceFractions());
    EXPECT_TRUE(format.getShowDenominator());
    EXPECT_TRUE(format.mExactDenominator);
    EXPECT_FALSE(format.mDashSeparator);
    // The unit name also sets the scale: the length is in inches, and "ft" divides 18 by 12. The
    // denominator of 128 plays no part while mFractional is off.
    EXPECT_EQ(format.format(18.0), "1.5 ft");
}

// A reduced numerator means nothing without its denominator: a half in sixteenths would show 1
// where the reader expects 8. Hiding the denominator therefore switches reduction off, and a
// request for reduction is ignored until the denominator shows again.
TEST_F(LengthTest, ReduceFractionsOnlyWhileTheDenominatorShows)
{
    lengthFormat format;
    format.setShowDenominator(false);
    EXPECT_FALSE(format.getReduceFractions());
    format.setReduceFractions(true);
    EXPECT_FALSE(format.getReduceFractions());
    format.setShowDenominator(true);
    format.setReduceFractions(true);
    EXPECT_TRUE(format.getReduceFractions());
}

TEST_F(LengthTest, FeetAndInches)
{
    const auto dimension = [](lengthFormat& f) { f = feetAndInches(); };
    const auto dashed = [](lengthFormat& f) {
        f = feetAndInches();
        f.mDashSeparator = true;
    };
    const auto withZeros = [](lengthFormat& f) {
        f = feetAndInches();
        f.mLeadingZeros = true;
        f.mTrailingZeros = true;
    };
    // Rounding comes before the split into feet and inches: 143.999 rounds to 144 and gives 12',
    // not 11' 12". The sign stands before the first part that is written, so it moves to the
    // inches when the feet are dropped. Zero keeps its feet part even with both zero flags off,
    // because the text would otherwise be empty.
    expectFormats({
        {"dimension", dimension, 150.0, "12' 6\""},
        {"dimension", dimension, 144.0, "12'"},
        {"dimension", dimension, 6.0, "6\""},
        {"dimension", dimension, 143.999, "12'"},
        {"dimension", dimension, 150.5, "12' 6 1/2\""},
        {"dimension", dimension, -150.0, "-12' 6\""},
        {"dimension", dimension, -6.0, "-6\""},
        {"dimension", dimension, 0.0, "0'"},
        {"dashed", dashed, 150.0, "12'-6\""},
        {"zeros", withZeros, 144.0, "12' 0\""},
        {"zeros", withZeros, 6.0, "0' 6\""},
        {"zeros", withZeros, -6.0, "-0' 6\""},
    });
}

TEST_F(LengthTest, DecimalsFractionsAndGrouping)
{
    const auto grouped = [](lengthFormat& f) {
        inches(f);
        f.mFixedNotation = true;
        f.mPrecision = 2;
        f.mShowUnit = false;
        f.mGroupDigits = true;
        f.mGroupSeparator = ",";
    };
    const auto groupedWhole = [&](lengthFormat& f) {
        grouped(f);
        f.mPrecision = 0;
    };
    const auto numerators = [](lengthFormat& f) {
        f.mUnitName = "\"";
        f.mSmallUnitName.clear();
        f.mFractional = true;
        f.mDenominator = 16;
        // Hiding the denominator also turns reduction off, so the half inch of 3.5 appears as 8,
        // its count of sixteenths.
        f.setShowDenominator(false);
    };
    const auto noLeadingZeros = [](lengthFormat& f) {
        inches(f);
        f.mLeadingZeros = false;
    };
    // A unit name that is not known falls back to inches in both number and label: 12.5 stays 12.5
    // and is marked "in".
    const auto unknownUnit = [](lengthFormat& f) { f.mUnitName = "parsec"; };
    const auto fractionsOnly = [](lengthFormat& f) {
        f.mUnitName = "\"";
        f.mFractional = true;
        f.mFractionsOnly = true;
        f.mDenominator = 4;
    };
    // Without mFractionsOnly a fraction is used just where it is exact: 2.75 is 11 quarters and
    // becomes 2 3/4, while 2.3 stays decimal. With the flag, as in the lambda above, 2.3 is 9.2
    // quarters, rounded to 9, so 2 1/4.
    const auto fractionsWhenExact = [](lengthFormat& f) {
        inches(f);
        f.mFractional = true;
        f.mDenominator = 4;
    };
    expectFormats({
        {"grouped", grouped, 1234567.5, "1,234,567.50"},
        {"grouped", groupedWhole, -1234567.0, "-1,234,567"},
        {"grouped", grouped, 999.0, "999.00"},
        {"numerators", numerators, 3.5, "3\" 8"},
        {"numerators", numerators, 3.0, "3\" 0"},
        {"no leading zeros", noLeadingZeros, 0.0, "0 in"},
        {"no leading zeros", noLeadingZeros, 0.5, ".5 in"},
        {"unknown unit", unknownUnit, 12.5, "12.5 in"},
        {"fractions only", fractionsOnly, 2.3, "2 1/4\""},
        {"fractions only", fractionsOnly, 0.25, "0 1/4\""},
        // Not representable in quarters: decimals instead of a wrong fraction.
        {"fractions when exact", fractionsWhenExact, 2.3, "2.3 in"},
        {"fractions when exact", fractionsWhenExact, 2.75, "2 3/4 in"},
        {"whole feet", [](lengthFormat& f) { f.mPrecision = 0; }, 30.0, "3 ft"},
    });
}

TEST_F(LengthTest, LengthFormatUsesTheUsersDecimalSeparator)
{
    setNumberSymbols(NumberSymbols{"€", ",", "."});
    lengthFormat format;
    inches(format);
    format.mFixedNotation = true;
    format.mPrecision = 2;
    format.mGroupDigits = true;
    // The group separator is a setting of the format, while the decimal separator comes from the
    // user's symbols. The two are set separately, so they have to be chosen to differ.
    format.mGroupSeparator = ".";
    EXPECT_EQ(format.format(1234567.5), "1.234.567,50 in");
    // Dropping trailing zeros has to look for the user's separator: "12,50" loses one zero, and
    // "12,00" loses the comma as well.
    format.mTrailingZeros = false;
    EXPECT_EQ(format.format(12.5), "12,5 in");
    EXPECT_EQ(format.format(12.0), "12 in");

    // A separator of several bytes.
    setNumberSymbols(NumberSymbols{"$", "\u066B", ","});
    format.mGroupDigits = false;
    EXPECT_EQ(format.format(12.5), "12\u066B5 in");
    std::string rest;
    EXPECT_DOUBLE_EQ(parseNumber("12\u066B5 in", rest), 12.5);
    EXPECT_EQ(rest, "in");
}

TEST_F(LengthTest, RoundToResolution)
{
    lengthFormat format;
    inches(format);
    // The precision sets the step in the format's own unit: 2 means 0.01 and -1 means 10, so 1234
    // goes to 1230. With fractions only, the step is one over the denominator: 1.3 is 10.4
    // eighths, rounded to 10, which is 1.25, and half a step is 0.0625.
    format.mPrecision = 2;
    EXPECT_DOUBLE_EQ(format.roundToResolution(1.23456), 1.23);
    EXPECT_DOUBLE_EQ(format.roundToResolution(-1.2351), -1.24);
    format.mPrecision = -1;
    EXPECT_DOUBLE_EQ(format.roundToResolution(1234.0), 1230.0);
    format.mFractional = true;
    format.mFractionsOnly = true;
    format.mDenominator = 8;
    EXPECT_DOUBLE_EQ(format.roundToResolution(1.3), 1.25);
    EXPECT_DOUBLE_EQ(format.halfResolution(), 0.0625);
    // No step to round to, or too many steps to count: unchanged.
    format.mDenominator = 0;
    EXPECT_DOUBLE_EQ(format.roundToResolution(1.3), 1.3);
    format.mDenominator = 8;
    EXPECT_DOUBLE_EQ(format.roundToResolution(1e12), 1e12);
    // "kg" names no length, so there is no step in inches to round to and the value comes back as
    // it was.
    format.mUnitName = "kg";
    EXPECT_DOUBLE_EQ(format.roundToResolution(1.3), 1.3);

    // Metric lengths are held in centimetres. 123.456 is 1.23456 m, rounds to 1.23 m and comes
    // back as 123 cm. Rounding reads the precision as decimals, but the general notation then
    // reads it as significant digits, so the text is shorter than the rounded value until fixed
    // notation is set.
    setMetricUnits(true);
    lengthFormat metres;
    metres.mUnitName = "m";
    metres.mPrecision = 2;
    EXPECT_DOUBLE_EQ(metres.roundToResolution(123.456), 123.0); // centimetres
    EXPECT_EQ(metres.format(123.456), "1.2 m"); // general notation: two significant digits
    metres.mFixedNotation = true;
    EXPECT_EQ(metres.format(123.456), "1.23 m");
}

TEST_F(LengthTest, DisplayAndWholeLengths)
{
    EXPECT_EQ(currentDisplayUnitName(), "in");
    EXPECT_EQ(formatDisplayLength(24.5), "24 1/2\"");
    EXPECT_EQ(formatDisplayLength(0.5), "1/2\"");
    EXPECT_EQ(formatDisplayLength(0.0), "0\"");
    // The display form is finer than the sixteenths used elsewhere: pi shows as 3 9/64, where
    // sixteenths would give 3 1/8.
    EXPECT_EQ(formatDisplayLength(M_PI), "3 9/64\"");
    EXPECT_EQ(formatWholeModelLength(150), "150\"");

    setMetricUnits(true);
    EXPECT_EQ(currentDisplayUnitName(), "mm");
    EXPECT_EQ(formatDisplayLength(12.34), "123 mm");
    EXPECT_EQ(formatDisplayLength(-0.26), "-3 mm");
    // A whole model length keeps its number and gets the name of the model's own unit, so it reads
    // in centimetres although display lengths are in millimetres.
    EXPECT_EQ(formatWholeModelLength(150), "150 cm");
}

// --- Stored form -----------------------------------------------------------------------

namespace {

// A record whose every field differs from the constructor defaults.
lengthFormat changedFormat()
{
    lengthFormat format;
    format.mPrecision = -3;
    format.mDenominator = 64;
    format.mUnitName = "m";
    format.mSmallUnitName = "cm";
    format.mFractional = true;
    format.mFeetInches = true;
    format.mFractionsOnly = true;
    format.mFixedNotation = true;
    format.mLeadingZeros = false;
    format.mTrailingZeros = false;
    format.mShowUnit = false;
    format.mGroupDigits = true;
    format.mGroupSeparator = "\u202F";
    // This one call changes two stored flags, since hiding the denominator also clears reduction.
    // Both then differ from their defaults of true, as the tests of older versions need.
    format.setShowDenominator(false);
    format.mExactDenominator = false;
    format.mDashSeparator = true;
    return format;
}

// The stored fields that a stream of the version holds, written from a record.
std::vector<uint8_t> storedFields(const lengthFormat& format, int32_t version)
{
    // The layout is spelled out here field by field and does not call lengthFormat::write, so that
    // a change of order or type in write or read shows up as a difference. A new stored field
    // needs its own version condition at the end, matching the one in read.
    memoryBufferIOStream stream;
    stream.writeInt32(format.mPrecision);
    stream.writeInt32(format.mDenominator);
    stream.writeString(format.mUnitName);
    stream.writeString(format.mSmallUnitName);
    stream.writeBool(format.mFractional);
    stream.writeBool(format.mFeetInches);
    stream.writeBool(format.mFractionsOnly);
    if (version >= 1450) {
        stream.writeBool(format.mFixedNotation);
        stream.writeBool(format.mLeadingZeros);
        stream.writeBool(format.mTrailingZeros);
        stream.writeBool(format.mShowUnit);
    }
    if (version >= 1452) {
        stream.writeBool(format.mGroupDigits);
    }
    if (version >= 1454) {
        stream.writeString(format.mGroupSeparator);
    }
    if (version >= 1459) {
        stream.writeBool(format.getReduceFractions());
        stream.writeBool(format.getShowDenominator());
    }
    if (version >= 1479) {
        stream.writeBool(format.mExactDenominator);
    }
    if (version >= 1535) {
        stream.writeBool(format.mDashSeparator);
    }
    return stream.bytes();
}

} // namespace

TEST_F(LengthTest, StoredFormRoundTrip)
{
    const lengthFormat original = changedFormat();
    memoryBufferIOStream out;
    original.write(out);
    // 4 + 4, "m" and "cm" (length, text, NUL), 3 flags, 4 flags, 1 flag, the
    // 3-byte separator, 2 + 1 + 1 flags.
    EXPECT_EQ(out.bytes().size(), 8u + 6u + 7u + 3u + 4u + 1u + 8u + 4u);
    // Equal bytes, not just an equal size, are needed: two flags that swapped places would keep
    // the size and still survive a round trip through matching read and write code.
    EXPECT_EQ(out.bytes(), storedFields(original, kVersionNewest));

    memoryBufferIOStream in(out.bytes());
    lengthFormat copy;
    copy.read(in);
    // Nothing may be left over, because whatever is stored after this record would otherwise be
    // read from the wrong place.
    EXPECT_EQ(in.remaining(), 0u);
    EXPECT_TRUE(copy == original);
    EXPECT_EQ(copy.format(150.0), original.format(150.0));
}

TEST_F(LengthTest, OlderVersionsKeepTheFieldsTheyLack)
{
    const lengthFormat stored = changedFormat();
    const lengthFormat initial; // what the owner held before reading
    // The list holds versions at which fields were added and, for most of them, the one just
    // before, so a condition that is off by one reads too much or too little and shows in the
    // remaining count.
    for (const int32_t version : {1400, 1449, 1450, 1452, 1453, 1454, 1459, 1478, 1479, 1534, 1535, 1537}) {
        memoryBufferIOStream in(storedFields(stored, version));
        // The version has to be set before the read, which uses it to decide which fields to
        // expect.
        in.setVersion(version);
        lengthFormat format = initial;
        format.read(in);
        EXPECT_EQ(in.remaining(), 0u) << version;

        EXPECT_EQ(format.mPrecision, stored.mPrecision);
        EXPECT_EQ(format.mUnitName, stored.mUnitName);
        EXPECT_EQ(format.mFractionsOnly, stored.mFractionsOnly);
        // The field is passed as a pointer to member, and auto lets one lambda serve both the
        // flags and the separator string. A field that the version holds must match the stored
        // record, and one it lacks must still have the value from before the read.
        const auto expectField = [&](bool present, auto field) {
            EXPECT_EQ(format.*field, (present ? stored : initial).*field) << "version " << version;
        };
        expectField(version >= 1450, &lengthFormat::mFixedNotation);
        expectField(version >= 1450, &lengthFormat::mLeadingZeros);
        expectField(version >= 1450, &lengthFormat::mTrailingZeros);
        expectField(version >= 1450, &lengthFormat::mShowUnit);
        expectField(version >= 1452, &lengthFormat::mGroupDigits);
        expectField(version >= 1454, &lengthFormat::mGroupSeparator);
        expectField(version >= 1479, &lengthFormat::mExactDenominator);
        expectField(version >= 1535, &lengthFormat::mDashSeparator);
        // These two flags are reached through getters, so they are compared by hand. The true
        // stands for the constructor default that a version before 1459 leaves in place.
        EXPECT_EQ(format.getShowDenominator(), version >= 1459 ? stored.getShowDenominator() : true) << version;
        EXPECT_EQ(format.getReduceFractions(), version >= 1459 ? stored.getReduceFractions() : true) << version;
    }
}

TEST_F(LengthTest, DamagedStoredForms)
{
    const std::vector<uint8_t> bytes = storedFields(changedFormat(), kVersionNewest);

    // Cut short anywhere: the stream reports reading past its end, or a text
    // longer than what is left.
    const std::pair<size_t, int> cuts[] = {
        {0, baseIOStream::kReadPastEnd},
        {7, baseIOStream::kReadPastEnd},
        {12, baseIOStream::kBadData},
        {bytes.size() - 1, baseIOStream::kReadPastEnd},
    };
    for (const auto& [length, code] : cuts) {
        // The cuts fall at chosen spots. 7 bytes end inside the second integer; 12 bytes end just
        // after the length of the unit name, which promises one character where none is left,
        // hence the other error code. The last cut lacks the final flag alone.
        memoryBufferIOStream in(std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length)));
        lengthFormat format;
        try {
            format.read(in);
            ADD_FAILURE() << "read " << length << " bytes without complaint";
        } catch (const baseIOStream::exception& e) {
            EXPECT_EQ(e.getCode(), code) << length;
        }
    }

    // A unit name longer than the stream is refused before anything is allocated.
    std::vector<uint8_t> huge = bytes;
    // The name's length follows the two 4-byte integers, so it occupies bytes 8 to 11, lowest byte
    // first. These values make it 0x7fffffff, the largest positive count, which a check for
    // negative lengths alone would let through.
    huge[8] = 0xff;
    huge[9] = 0xff;
    huge[10] = 0xff;
    huge[11] = 0x7f;
    memoryBufferIOStream in(huge);
    lengthFormat format;
    try {
        format.read(in);
        ADD_FAILURE() << "read a unit name of 2 GB";
    } catch (const baseIOStream::exception& e) {
        EXPECT_EQ(e.getCode(), baseIOStream::kBadData);
    }

    // Reduced fractions stored with a hidden denominator would show numerators
    // of the wrong denominator: the record keeps its rule.
    memoryBufferIOStream bad;
    lengthFormat written;
    written.setShowDenominator(false);
    written.write(bad);
    std::vector<uint8_t> flipped = bad.bytes();
    // The record ends in four flags of one byte each, so the reduce flag is the fourth byte from
    // the end. A field added to the stored form after them moves this offset.
    const size_t reduceByte = flipped.size() - 4; // reduce, show, exact, dash
    flipped.at(reduceByte) = 1;
    memoryBufferIOStream reread(flipped);
    lengthFormat result;
    result.read(reread);
    // The hidden denominator wins over the flipped byte: reading applies the same rule as the
    // setters, so a loaded record cannot hold a pair of flags that they would refuse.
    EXPECT_FALSE(result.getShowDenominator());
    EXPECT_FALSE(result.getReduceFractions());
}

// --- The process locale changes nothing ----------------------------------------------

TEST_F(LengthTest, TextsDoNotFollowTheProcessLocale)
{
    // The same texts are built twice, before and after the locale changes, so any formatter that
    // takes its decimal point from the C library shows up as a difference.
    const auto texts = [] {
        lengthFormat format;
        format.mFixedNotation = true;
        format.mPrecision = 3;
        std::vector<std::string> all = {
            formatFixedString(2.5, 6, 1),
            formatLengthStyleString(6.25, kLengthStyleDecimalInches, true),
            formatLengthStyleString(18.0, kLengthStyleDecimalFeet, true),
            formatMoney(-1234.5, true, true),
            format.format(18.0),
            numberText(0.125, 0, false),
        };
        return all;
    };
    const std::vector<std::string> plain = texts();
    EXPECT_EQ(plain[0], "2.5");
    EXPECT_EQ(plain[3], "-$1,234.50");
    EXPECT_EQ(plain[4], "1.500 ft");
    // The skip comes after the checks of the plain texts, so those still run on a machine without
    // the locale.
    if (!length_test::localeAvailable(length_test::kCommaLocale)) {
        GTEST_SKIP() << length_test::kCommaLocale << " is not installed: no process locale with a decimal comma";
    }
    ScopedCLocale scope(LC_NUMERIC, length_test::kCommaLocale);
    // Confirms that the comma locale is really in force; without this the comparison below could
    // pass while testing nothing.
    ASSERT_STREQ(std::localeconv()->decimal_point, ",");
    EXPECT_EQ(texts(), plain);
}
