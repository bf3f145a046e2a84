// Property controls without a window: merging the values of several objects
// into one field, the "No Change" state, validation at focus loss and the
// display kinds. The field's text lives in a string; typing into it raises a
// change notice as an edit control does.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "common/ReportWatch.h"
#include "common/StateGuards.h"
#include "dialogwidgets/PropertyControl.h"
#include "foundation/AngleText.h"
#include "foundation/DisplayStyles.h"
#include "foundation/LengthFormatting.h"
#include "foundation/Units.h"
#include "shell/AppPaths.h"
#include "shell/NumberSymbols.h"

namespace {

using testing_support::NumberSymbolsGuard;
using testing_support::ReportWatch;

constexpr int kUnreadableEntry = 272032147;
constexpr double kPi = std::numbers::pi;

template <typename T>
class TextField : public PropertyControlBase<T> {
public:
    TextField(int kind, T minimum, T maximum) : PropertyControlBase<T>(kind, minimum, maximum) {}

    std::string getText() const override { return text; }
    void setText(const std::string& value) override
    {
        text = value;
        ++writes;
        if (!this->mUpdating) {
            this->readValue();
        }
    }
    int32_t getNorthAngle() const override { return north; }

    void attach() { this->setAttached(true); }
    // The user replaces the text; the change notice reads it.
    void type(const std::string& value) { setText(value); }
    // The focus leaves the field.
    void leave() { this->validate(); }

    std::string text;
    int writes = 0;
    int32_t north = 0;
};

// Keeps the display styles a test sets.
class DisplayStylesGuard {
public:
    DisplayStylesGuard(int16_t length, int16_t angle)
        : mLength(gLengthDisplayStyle), mAngle(gAngleDisplayStyle)
    {
        gLengthDisplayStyle = length;
        gAngleDisplayStyle = angle;
    }
    ~DisplayStylesGuard()
    {
        gLengthDisplayStyle = mLength;
        gAngleDisplayStyle = mAngle;
    }

private:
    int16_t mLength;
    int16_t mAngle;
};

// --- Merging ------------------------------------------------------------------------

struct MergeCase {
    std::vector<int> values;
    bool noChange;
    const char* text;
};

TEST(PropertyControlMerge, MergedValuesShowTheCommonValueOrNoChangeAttachedBeforeOrAfter)
{
    const std::vector<MergeCase> cases = {
        {{5, 5, 5}, false, "5"},
        {{5, 7, 5}, true, "No Change"},
        {{5, 7, 5, 9}, true, "No Change"},
        {{5, 5, 7}, true, "No Change"},
        {{-3}, false, "-3"},
    };
    for (const MergeCase& c : cases) {
        for (const bool attachFirst : {true, false}) {
            SCOPED_TRACE(std::string(c.text) + (attachFirst ? " attached first" : " attached after"));
            TextField<int> field(kPlain, INT_MIN, INT_MAX);
            if (attachFirst) {
                field.attach();
            }
            for (const int value : c.values) {
                field.mergeValue(value);
            }
            // Detached, the field holds the first value and the state.
            if (!attachFirst) {
                EXPECT_EQ(field.isNoChange(), c.noChange);
                EXPECT_EQ(field.getValue(), c.values.front());
                field.attach();
            }
            EXPECT_EQ(field.text, c.text);
            EXPECT_EQ(field.isNoChange(), c.noChange);
            EXPECT_EQ(field.getStoredValue(), c.values.front());
        }
    }
}

TEST(PropertyControlMerge, DoublesAndTextsCompareExactly)
{
    TextField<double> sum(kPlain, -1e9, 1e9);
    sum.mergeValue(0.1 + 0.2);
    sum.mergeValue(0.3);
    EXPECT_TRUE(sum.isNoChange());

    TextField<double> same(kPlain, -1e9, 1e9);
    same.mergeValue(0.3);
    same.mergeValue(0.3);
    EXPECT_FALSE(same.isNoChange());

    TextField<std::string> names(kPlain, {}, {});
    names.mergeValue("Wall");
    names.mergeValue("wall");
    EXPECT_TRUE(names.isNoChange());

    // Paths are the same file whatever the letter case, and are read whole.
    TextField<fileString> paths(kPlain, {}, {});
    paths.attach();
    paths.mergeValue(fileString("/plans/House.plan"));
    paths.mergeValue(fileString("/plans/house.PLAN"));
    EXPECT_FALSE(paths.isNoChange());
    EXPECT_EQ(paths.text, "/plans/House.plan");
    paths.type("  /other folder/a.plan");
    EXPECT_EQ(paths.getStoredValue().str(), "  /other folder/a.plan");
    paths.leave();
    EXPECT_EQ(paths.text, "  /other folder/a.plan");
}

TEST(PropertyControlMerge, SetValueKeepsTheStateAndResetForgetsIt)
{
    TextField<int> field(kPlain, INT_MIN, INT_MAX);
    field.mergeValue(5);
    field.mergeValue(7);
    field.setValue(9);
    EXPECT_TRUE(field.isNoChange());
    EXPECT_EQ(field.getStoredValue(), 9);

    field.reset();
    EXPECT_FALSE(field.hasValue());
    field.setValue(9);
    field.attach();
    EXPECT_FALSE(field.isNoChange());
    EXPECT_EQ(field.text, "9");
}

TEST(PropertyControlMerge, ColourSettingsCompareChannelsAndTheLayerFlag)
{
    const byLayerColor red(rgbColor(255, 0, 0));
    const byLayerColor redByLayer(rgbColor(255, 0, 0), true);
    struct Case {
        byLayerColor second;
        bool noChange;
    };
    for (const Case& c : {Case{red, false}, Case{redByLayer, true}, Case{byLayerColor(rgbColor(255, 0, 1)), true}}) {
        TextField<byLayerColor> colour(kPlain, {}, {});
        colour.attach();
        colour.mergeValue(red);
        colour.mergeValue(c.second);
        EXPECT_EQ(colour.isNoChange(), c.noChange);
        // The owner shows the colour: the field writes no text.
        EXPECT_EQ(colour.writes, 0);
        EXPECT_EQ(colour.getValue(), red);
        // A colour the user picks ends the state.
        colour.setValue(redByLayer);
        EXPECT_FALSE(colour.isNoChange());
        EXPECT_EQ(colour.getValue(), redByLayer);
    }
}

// --- The "No Change" text -------------------------------------------------------------

struct TypedCase {
    const char* typed;
    bool keepsNoChange;
    const char* textAfter;
};

TEST(PropertyControlNoChange, TypedTextsKeepTheStateOnlyWhereValuesDiffered)
{
    const std::vector<TypedCase> cases = {
        {"No Change", true, "No Change"},
        {" NO  Change", true, " NO  Change"},
        {"no change ", true, "no change "},
        {"n", true, "No Change"},
        {"N", true, "No Change"},
        {" n ", true, "No Change"},
        {"no", false, "no"},
        {"nn", false, "nn"},
        {"12", false, "12"},
        {"", false, ""},
    };
    for (const TypedCase& c : cases) {
        SCOPED_TRACE(c.typed);
        TextField<int> differing(kPlain, INT_MIN, INT_MAX);
        differing.attach();
        differing.mergeValue(5);
        differing.mergeValue(7);
        differing.type(c.typed);
        EXPECT_EQ(differing.isNoChange(), c.keepsNoChange);
        EXPECT_EQ(differing.text, c.textAfter);

        // The same texts are plain entries in a field that never differed.
        TextField<int> agreeing(kPlain, INT_MIN, INT_MAX);
        agreeing.attach();
        agreeing.mergeValue(5);
        agreeing.type(c.typed);
        EXPECT_FALSE(agreeing.isNoChange());
        EXPECT_EQ(agreeing.text, c.typed);
        EXPECT_EQ(agreeing.getValue(), std::atoi(c.typed));
    }
}

TEST(PropertyControlNoChange, LeavingTheFieldInTheStateChangesNothing)
{
    TextField<double> field(kLength, 0.0, 100.0);
    field.attach();
    field.mergeValue(500.0);
    field.mergeValue(7.0);
    ReportWatch watch;
    field.leave();
    EXPECT_EQ(field.text, "No Change");
    EXPECT_EQ(field.getStoredValue(), 500.0);
    EXPECT_EQ(watch.countCode(kUnreadableEntry), 0);
}

// --- Validation ------------------------------------------------------------------------

TEST(PropertyControlValidate, AnglesComeBackByWholeTurnsThenClamp)
{
    struct Case {
        double value;
        double expected;
    };
    const std::vector<Case> cases = {
        {7.0, 7.0 - 2.0 * kPi},
        {20.0, 20.0 - 2.0 * kPi - 2.0 * kPi - 2.0 * kPi},
        {1.0, 1.0},
        {-0.5, 0.0},
    };
    for (const int kind : {kAngle, kDirection}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.value);
            TextField<double> field(kind, 0.0, 2.0 * kPi);
            field.attach();
            field.setValue(c.value);
            field.leave();
            EXPECT_DOUBLE_EQ(field.getStoredValue(), c.expected);
        }
    }
    // Other kinds only clamp.
    TextField<double> plain(kPlain, 0.0, 2.0 * kPi);
    plain.attach();
    plain.setValue(7.0);
    plain.leave();
    EXPECT_EQ(plain.getStoredValue(), 2.0 * kPi);
}

TEST(PropertyControlValidate, ReadsClampToTheTypeAndLeavingRewritesTheText)
{
    TextField<short> wide(kPlain, SHRT_MIN, SHRT_MAX);
    wide.attach();
    wide.setValue(1);
    wide.type("40000");
    EXPECT_EQ(wide.getStoredValue(), 32767);
    wide.leave();
    EXPECT_EQ(wide.text, "32767");

    TextField<short> negative(kPlain, SHRT_MIN, SHRT_MAX);
    negative.attach();
    negative.type("-40000");
    EXPECT_EQ(negative.getStoredValue(), -32768);

    TextField<unsigned char> small(kCount, 0, 255);
    small.attach();
    small.type("300");
    EXPECT_EQ(small.getStoredValue(), 255);

    // A narrower range shows the merged value until the focus leaves.
    TextField<int> narrow(kPlain, 0, 10);
    narrow.attach();
    narrow.mergeValue(25);
    EXPECT_EQ(narrow.text, "25");
    narrow.leave();
    EXPECT_EQ(narrow.text, "10");
    EXPECT_EQ(narrow.getStoredValue(), 10);
}

TEST(PropertyControlValidate, AnUnreadableLengthIsReportedOnceAndKeepsTheValue)
{
    TextField<double> field(kLength, 0.0, 1000.0);
    field.attach();
    field.setValue(24.0);
    field.type("x12");
    EXPECT_TRUE(field.isInvalid());
    EXPECT_EQ(field.getStoredValue(), 24.0);

    ReportWatch watch;
    field.leave();
    field.leave();
    EXPECT_EQ(watch.countCode(kUnreadableEntry), 1);
    EXPECT_FALSE(field.isInvalid());

    // Unless the owner asked for silence.
    TextField<double> quiet(kLength, 0.0, 1000.0);
    quiet.setReportInvalid(false);
    quiet.attach();
    quiet.type("abc");
    quiet.leave();
    EXPECT_EQ(watch.countCode(kUnreadableEntry), 1);
}

TEST(PropertyControlValidate, ATypedValueOutsideTheRangeIsReportedWithTheRange)
{
    constexpr int kOutsideRange = 272032330;
    constexpr int kBelowMinimum = 272032331;
    struct Case {
        const char* typed;
        double maximum;
        double stored;
        int outside;
        int below;
    };
    const std::vector<Case> cases = {
        {"-50", 1200.0, 25.0, 1, 0},
        {"5000", 1200.0, 1200.0, 1, 0},
        {"300", 1200.0, 300.0, 0, 0},
        {"25", 1200.0, 25.0, 0, 0},
        {"-50", std::numeric_limits<double>::max(), 25.0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        TextField<double> field(kPlain, 25.0, c.maximum);
        field.attach();
        field.setValue(100.0);
        ReportWatch watch;
        field.type(c.typed);
        field.leave();
        EXPECT_EQ(field.getStoredValue(), c.stored);
        EXPECT_EQ(watch.countCode(kOutsideRange), c.outside);
        EXPECT_EQ(watch.countCode(kBelowMinimum), c.below);
        if (c.outside + c.below > 0) {
            // The message names what was typed and the range.
            EXPECT_EQ(watch.count(c.typed), 1);
            EXPECT_EQ(watch.count("25"), 1);
            EXPECT_EQ(watch.count("1200"), c.outside);
        }
        // Leaving again, with the text the field wrote itself, says nothing.
        field.leave();
        EXPECT_EQ(watch.countCode(kOutsideRange) + watch.countCode(kBelowMinimum), c.outside + c.below);
    }

    // A negative length below a thickness's range, in either unit system.
    for (const bool metric : {false, true}) {
        SCOPED_TRACE(metric ? "metric" : "imperial");
        UnitSystemGuard units(metric);
        TextField<double> thickness(kLength, 1.0, 48.0);
        thickness.attach();
        thickness.setValue(6.0);
        ReportWatch watch;
        thickness.type("-50");
        thickness.leave();
        EXPECT_EQ(thickness.getStoredValue(), 1.0);
        EXPECT_EQ(watch.countCode(kOutsideRange), 1);
    }

    // Integer fields name their range too; a value the program put into
    // the field comes into the range without a word.
    TextField<int> count(kPlain, 0, 10);
    count.attach();
    ReportWatch watch;
    count.mergeValue(25);
    count.leave();
    EXPECT_EQ(count.getStoredValue(), 10);
    EXPECT_EQ(watch.countCode(kOutsideRange), 0);
    count.type("-3");
    count.leave();
    EXPECT_EQ(count.getStoredValue(), 0);
    EXPECT_EQ(watch.countCode(kOutsideRange), 1);
    EXPECT_EQ(watch.count("0 to 10"), 1);
}

TEST(PropertyControlValidate, TheDefaultMarkerIsLeftAlone)
{
    TextField<int> field(kIntegerLength, 100, 200);
    field.attach();
    field.setValue(16, true);
    ASSERT_EQ(field.text, formatLengthString(16, false, true) + " (D)");
    ReportWatch watch;
    const int writes = field.writes;
    field.leave();
    EXPECT_EQ(field.writes, writes);
    EXPECT_EQ(field.text, formatLengthString(16, false, true) + " (D)");
    EXPECT_TRUE(watch.added().empty());
}

TEST(PropertyControlValidate, AKindTheTypeDoesNotShowIsAnInternalError)
{
    ReportWatch watch(true);
    TextField<int> field(kDimension, 0, 10);
    field.attach();
    field.setValue(5);
    EXPECT_EQ(field.text, "");
    EXPECT_EQ(watch.count("314002937"), 1);

    TextField<double> count(kCount, 0.0, 10.0);
    count.attach();
    count.text = "3";
    count.setValue(2.0);
    count.readValue();
    EXPECT_EQ(count.getStoredValue(), 2.0);
    EXPECT_EQ(watch.count("314002937"), 3);
}

// --- Display kinds ------------------------------------------------------------------------

struct ShownCase {
    int kind;
    int precision;
    double value;
    const char* text;
};

TEST(PropertyControlKinds, RealsShowInTheirKindWhateverTheNumberSymbols)
{
    const std::vector<ShownCase> cases = {
        {kPlain, 2, 3.14159, "3.14"},
        {kPlain, 2, 2.0, "2.0"},
        {kPlain, 6, 2.5, "2.5"},
        {kPlain, 2, -0.0, "0.0"},
        {kPlain, 2, 1e40, "1e+40"},
        {kFraction16, 6, 2.5, "2 1/2"},
        {kFraction16, 6, 0.0625, "1/16"},
        {kFraction16, 6, -0.375, "-3/8"},
        {kFraction16, 6, 1.99, "2"},
        {kFraction16, 6, 2.3, "2 3/10"},
        {kFraction16, 6, 2.33, "2 5/16"},
        {kFraction8, 6, 2.33, "2 3/8"},
        {kFraction8, 6, 7.0 / 3.0, "2 1/3"},
        {kFraction8, 6, 3.0, "3"},
        {kPercent, 6, 25.0, "25.0%"},
        {kPercent, 6, 12.125, "12.125%"},
    };
    const NumberSymbols own{"$", ".", ","};
    const NumberSymbols other{"\xE2\x82\xAC", ",", "."};
    for (const NumberSymbols& symbols : {own, other}) {
        NumberSymbolsGuard guard(symbols);
        for (const ShownCase& c : cases) {
            SCOPED_TRACE(std::string(c.text) + " with decimal " + symbols.decimalSeparator);
            TextField<double> field(c.kind, -1e300, 1e300);
            field.setPrecision(c.precision);
            field.attach();
            field.setValue(c.value);
            EXPECT_EQ(field.text, c.text);
        }
    }
}

TEST(PropertyControlKinds, TypedRealsAreReadByTheirKind)
{
    struct Case {
        int kind;
        const char* text;
        double value;
    };
    const std::vector<Case> cases = {
        {kPlain, " 2.75", 2.75}, {kPlain, "abc", 0.0},   {kPercent, "25%", 25.0},
        {kFraction16, "2 1/2", 2.5}, {kFraction64, "-3/8", -0.375}, {kFraction8, "7", 7.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TextField<double> field(c.kind, -1e9, 1e9);
        field.attach();
        field.type(c.text);
        EXPECT_DOUBLE_EQ(field.getStoredValue(), c.value);
    }
}

TEST(PropertyControlKinds, IntegersShowAndReadByTheirKind)
{
    TextField<int> percent(kPercent, 0, 100);
    percent.attach();
    percent.setValue(25);
    EXPECT_EQ(percent.text, "25%");
    percent.type("40%");
    EXPECT_EQ(percent.getStoredValue(), 40);

    TextField<long> count(kCount, 0, 1000);
    count.attach();
    count.type("  17 pieces");
    EXPECT_EQ(count.getStoredValue(), 17);
    count.setValue(-4);
    EXPECT_EQ(count.text, "-4");

    // Unsigned 16-bit fields read whole decimal numbers whatever their kind.
    TextField<unsigned short> word(kIntegerLength, 0, 65535);
    word.attach();
    word.setValue(40000);
    EXPECT_EQ(word.text, "40000");
    word.type("65535");
    EXPECT_EQ(word.getStoredValue(), 65535);
    word.type("x1");
    EXPECT_EQ(word.getStoredValue(), 0);

    // Integer lengths count steps of the current unit.
    TextField<short> length(kIntegerLength, SHRT_MIN, SHRT_MAX);
    length.attach();
    length.setValue(198);
    EXPECT_EQ(length.text, formatLengthString(198, false, true));
    length.type("-12 3/8");
    EXPECT_EQ(length.getStoredValue(), -198);
    length.type("D");
    EXPECT_EQ(length.getStoredValue(), 0);
}

TEST(PropertyControlKinds, AnglesShowTheStyleAndDirectionsNeverABearing)
{
    DisplayStylesGuard styles(kLengthStyleFeetInches, kAngleStyleBearing);
    TextField<double> angle(kAngle, 0.0, 2.0 * kPi);
    TextField<double> direction(kDirection, 0.0, 2.0 * kPi);
    for (TextField<double>* field : {&angle, &direction}) {
        field->north = 324000;
        field->attach();
        field->setValue(kPi / 4.0);
    }
    EXPECT_EQ(angle.text, formatAngleString(45.0, kAngleStyleBearing, 324000));
    EXPECT_EQ(direction.text, formatAngleString(45.0, kAngleStyleDegreesMinutesSeconds, 324000));
    EXPECT_NE(angle.text, direction.text);
    EXPECT_NE(angle.text.find_first_of("NS"), std::string::npos);

    // Each reads its own text back to the angle.
    for (TextField<double>* field : {&angle, &direction}) {
        field->type(field->text);
        EXPECT_NEAR(field->getStoredValue(), kPi / 4.0, 1e-9);
    }
}

TEST(PropertyControlKinds, SlopesShowTheRisePerRunAndKeepTheAngleWhenRetyped)
{
    for (const int16_t style : {kLengthStyleInches, kLengthStyleFeetInches, kLengthStyleDecimalInches}) {
        SCOPED_TRACE(style);
        DisplayStylesGuard styles(style, kAngleStyleDegreesMinutesSeconds);
        TextField<double> slope(kSlope, 0.0, kPi / 2.0);
        slope.attach();
        slope.setValue(kPi / 4.0);
        EXPECT_EQ(slope.text, formatLengthStyleString(12.0, style, true));
        slope.type(slope.text);
        EXPECT_EQ(slope.getStoredValue(), kPi / 4.0);
        slope.type(formatLengthStyleString(6.0, style, true));
        EXPECT_EQ(slope.getStoredValue(), std::atan(6.0 / 12.0));
    }
}

TEST(PropertyControlKinds, LengthsDimensionsAndMoneyReadTheirOwnText)
{
    // The unit names of dimension texts, as the program reads them at start.
    readUnitsFile(getProgramFolder() + "units.dat");
    const NumberSymbols own{"$", ".", ","};
    const NumberSymbols other{"\xE2\x82\xAC", ",", "."};
    for (const NumberSymbols& symbols : {own, other}) {
        NumberSymbolsGuard guard(symbols);
        for (const bool metric : {false, true}) {
            SCOPED_TRACE(std::string(metric ? "metric " : "imperial ") + symbols.decimalSeparator);
            UnitSystemGuard units(metric);
            struct Case {
                int kind;
                double value;
            };
            for (const Case c : {Case{kLength, 150.5}, Case{kDimension, 150.5}, Case{kCurrency, 1234567.89},
                                 Case{kCurrency, -12.5}, Case{kCurrency, 999.0}}) {
                TextField<double> field(c.kind, -1e9, 1e9);
                field.attach();
                field.setValue(c.value);
                const std::string shown = field.text;
                field.setValue(0.0);
                field.type(shown);
                EXPECT_FALSE(field.isInvalid()) << shown;
                EXPECT_NEAR(field.getStoredValue(), c.value, 1e-9) << shown;
            }
        }
    }
    NumberSymbolsGuard guard(own);
    TextField<double> money(kCurrency, -1e9, 1e9);
    money.attach();
    money.setValue(-1234567.891);
    EXPECT_EQ(money.text, "-$1,234,567.89");
}

} // namespace
