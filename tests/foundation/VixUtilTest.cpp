// Checked conversions, name helpers and the date-and-time stamp.
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <optional>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "shell/PrefMgr.h"
#include "common/StateGuards.h"
#include "error/MessagingSystem.h"
#include "foundation/VixUtil.h"

namespace {

// Every record that RangeReports::lines collects must contain this text.
constexpr const char* kOutOfRange = "314004325";

// The lines of the out-of-range reports made while it lives (internal errors shown).
class RangeReports {
public:
    RangeReports() : mGuard(kModeLogOnly), mBefore(getMessagingSystem().recordCount()) {}

    // Returns the recorded line numbers, oldest report first. Each record is also checked for its
    // file and text, so an unrelated report made during the conversion fails the test instead of
    // being counted as a range report.
    std::vector<int> lines() const
    {
        std::vector<int> result;
        for (const MessageRecord& record : getMessagingSystem().historySince(mBefore)) {
            EXPECT_EQ(record.file, "VixUtil");
            EXPECT_NE(record.text.find(kOutOfRange), std::string::npos) << record.text;
            result.push_back(record.line);
        }
        return result;
    }

private:
    MessageModeGuard mGuard;
    testing_support::InternalErrorsShown mShown;
    // Declared last, so the count is taken once both guards are in place; a record made while they
    // are set up is not among the lines.
    size_t mBefore;
};

std::vector<int> noReport() { return {}; }

template <class Result>
struct ConversionCase {
    double value;
    Result expected;
    std::vector<int> reportLines;
};

// Each case gets its own RangeReports, so a report is charged only to the value that caused it.
// The comparison uses ==, so a NaN result cannot be expressed as a case here.
template <class Result, class Convert>
void checkConversions(const std::vector<ConversionCase<Result>>& cases, Convert convert)
{
    for (const auto& c : cases) {
        RangeReports reports;
        EXPECT_EQ(convert(c.value), c.expected) << c.value;
        EXPECT_EQ(reports.lines(), c.reportLines) << c.value;
    }
}

} // namespace

TEST(CheckedConversion, ToIntRoundsHalfAwayAndClamps)
{
    // The result type is spelled out because it cannot be deduced from a braced list.
    checkConversions<int32_t>(
        {
            {2.5, 3, noReport()},
            {-2.5, -3, noReport()},
            {2.4999, 2, noReport()},
            {-0.4, 0, noReport()},
            // x + 0.5 would round this up to 1.
            {0.49999999999999994, 0, noReport()},
            {2147483647.0, 2147483647, noReport()},
            {-2147483648.0, INT32_MIN, noReport()},
            {3e9, 2147483647, {106}},
            {-3e9, INT32_MIN, {102}},
            {std::numeric_limits<double>::infinity(), 2147483647, {106}},
            {std::numeric_limits<double>::quiet_NaN(), 0, {99}},
        },
        toInt);
}

TEST(CheckedConversion, ToShortAndToUnsignedChar)
{
    checkConversions<int16_t>(
        {
            {40000, 32767, {149}},
            {-40000, -32768, {145}},
            {-1.5, -2, noReport()},
            {32767.0, 32767, noReport()},
        },
        toShort);
    // The upper limit applies to the value before rounding: 254.6 rounds to 255 silently, while
    // 255.4 is reported although it would round to 255 too.
    checkConversions<uint8_t>(
        {
            {-1, 0, {183}},
            {254.6, 255, noReport()},
            {255.4, 255, {187}},
            {0.5, 1, noReport()},
            {std::numeric_limits<double>::quiet_NaN(), 0, {99}},
        },
        toUnsignedChar);
}

TEST(CheckedConversion, ToFloatKeepsNormalMagnitudes)
{
    // For a floating type min() is the smallest positive normal value, not the most negative one.
    // Magnitudes below it are raised to it with their sign kept, but an exact zero stays zero and
    // makes no report.
    const float smallest = std::numeric_limits<float>::min();
    const float largest = std::numeric_limits<float>::max();
    checkConversions<float>(
        {
            {0.0, 0.0F, noReport()},
            {1.5, 1.5F, noReport()},
            {1e-50, smallest, {204}},
            {-1e-50, -smallest, {204}},
            {-1e40, -largest, {208}},
            {1e40, largest, {208}},
        },
        toFloat);
    RangeReports reports;
    // NaN compares unequal to itself, so this case needs isnan instead of a row in the table.
    EXPECT_TRUE(std::isnan(toFloat(std::numeric_limits<double>::quiet_NaN())));
    EXPECT_TRUE(reports.lines().empty());
}

TEST(CheckedConversion, SilentWhileInternalErrorsAreHidden)
{
    MessageModeGuard guard(kModeLogOnly);
    testing_support::FlagPreferenceGuard hidden(kPrefDisplayInternalErrors, false);
    const size_t before = getMessagingSystem().recordCount();
    // Hiding internal errors drops the record only; the result is still clamped.
    EXPECT_EQ(toInt(3e9), 2147483647);
    EXPECT_EQ(getMessagingSystem().recordCount(), before);
}

TEST(CaseConversion, LowerAllUpperOnlyAscii)
{
    EXPECT_EQ(toLowerCase("Floor 2 ABC"), "floor 2 abc");
    EXPECT_EQ(toUpperCase("Floor 2 abc"), "FLOOR 2 ABC");
    // The bytes C3 A9 are one accented letter in UTF-8 and must pass through untouched; only the t
    // between the two letters changes.
    EXPECT_EQ(toUpperCase("\xC3\xA9t\xC3\xA9"), "\xC3\xA9T\xC3\xA9");
}

TEST(TrailingNumber, SplitsOffTheDigits)
{
    struct Case {
        std::string text;
        int number;
        std::string rest;
    };
    // Without trailing digits the number is 1, and "Layer00" gives 1 as well, though its digits
    // are still cut off. Digits inside the text do not count, and a number too large for an int
    // stops at 2147483647.
    const Case cases[] = {
        {"Layer12", 12, "Layer"},
        {"Layer", 1, "Layer"},
        {"Layer00", 1, "Layer"},
        {"Layer007", 7, "Layer"},
        {"", 1, ""},
        {"42", 42, ""},
        {"a1b", 1, "a1b"},
        {"x99999999999", 2147483647, "x"},
    };
    for (const Case& c : cases) {
        // A copy, because splitTrailingNumber shortens its argument in place.
        std::string text = c.text;
        EXPECT_EQ(splitTrailingNumber(text), c.number) << c.text;
        EXPECT_EQ(text, c.rest) << c.text;
    }
}

TEST(NumberedName, CountsUpUntilFree)
{
    struct Case {
        std::string name;
        std::set<std::string> names;
        std::string expected;
    };
    // The set is expected to hold upper-case names: "Floor" clashes with "FLOOR" but not with
    // "Floor". A free name comes back as it is. For "Floor 3" the count tries 4, finds it taken
    // and settles on 5. The last row has to count past the largest 32-bit int.
    const Case cases[] = {
        {"Floor", {"FLOOR"}, "Floor2"},
        {"Floor 3", {"FLOOR 3", "FLOOR 4"}, "Floor 5"},
        {"New", {}, "New"},
        {"floor", {"FLOOR", "FLOOR2", "FLOOR3"}, "floor4"},
        {"Floor", {"Floor"}, "Floor"},
        {"x2147483647", {"X2147483647"}, "x2147483648"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(makeNumberedName(c.name, c.names), c.expected) << c.name;
    }
}

TEST(SplitString, KeepsInnerEmptyPieces)
{
    struct Case {
        std::string text;
        std::vector<std::string> pieces;
    };
    // A separator at the very end adds no empty piece, so "," gives one piece and not two, while
    // empty text gives none.
    const Case cases[] = {
        {"a,,b,", {"a", "", "b"}},
        {"a,b", {"a", "b"}},
        {"", {}},
        {",", {""}},
        {",x", {"", "x"}},
        {"abc", {"abc"}},
    };
    for (const Case& c : cases) {
        // Filled beforehand to show that earlier contents are replaced, not appended to.
        std::vector<std::string> out = {"left over"};
        splitString(c.text, ',', out);
        EXPECT_EQ(out, c.pieces) << '"' << c.text << '"';
    }
}

namespace {

// Pins the local time zone for its lifetime.
class TimeZone {
public:
    explicit TimeZone(const char* zone)
    {
        if (const char* old = std::getenv("TZ")) {
            // The text is copied because the setenv below may invalidate the pointer from getenv.
            mOld = old;
        }
        setenv("TZ", zone, 1);
        // Makes the C library read TZ again.
        tzset();
    }
    ~TimeZone()
    {
        if (mOld) {
            setenv("TZ", mOld->c_str(), 1);
        } else {
            // A variable that was not set is removed again, since an empty TZ is not the same as
            // none.
            unsetenv("TZ");
        }
        tzset();
    }

private:
    std::optional<std::string> mOld;
};

} // namespace

TEST(DateTimeStamp, MonthDayYearAndTwelveHourClock)
{
    struct Case {
        const char* zone;
        int64_t time;
        std::string expected;
    };
    // 1236434709 is 2009-03-07 14:05:09 UTC.
    const Case cases[] = {
        {"UTC0", 1236434709, "3/7/2009 2:05:09 PM"},
        {"EST5", 1236434709 + 5 * 3600, "3/7/2009 2:05:09 PM"},
        {"UTC0", 1236434709 - 14 * 3600 - 5 * 60 - 9, "3/7/2009 12:00:00 AM"},
        {"UTC0", 1236434709 - 2 * 3600 - 5 * 60 - 9, "3/7/2009 12:00:00 PM"},
        {"UTC0", 1262303999, "12/31/2009 11:59:59 PM"},
    };
    for (const Case& c : cases) {
        TimeZone zone(c.zone);
        EXPECT_EQ(formatDateTime(c.time), c.expected) << c.zone << ' ' << c.time;
    }
}

TEST(AddIfNew, AppendsOnlyNewPointersWithinCapacity)
{
    int a = 0;
    int b = 0;
    int c = 0;
    int* array[2] = {nullptr, nullptr};
    int16_t count = 0;
    EXPECT_FALSE(addIfNew(&a, array, count, 2));
    EXPECT_TRUE(addIfNew(&a, array, count, 2));
    // The type is given because nullptr offers nothing to deduce it from.
    EXPECT_TRUE(addIfNew<int>(nullptr, array, count, 2));
    EXPECT_FALSE(addIfNew(&b, array, count, 2));
    // True means that nothing was added: the pointer was present, null or, as here, the array was
    // full. It does not prove that the pointer is stored.
    EXPECT_TRUE(addIfNew(&c, array, count, 2));
    EXPECT_EQ(count, 2);
    EXPECT_EQ(array[0], &a);
    EXPECT_EQ(array[1], &b);
}
