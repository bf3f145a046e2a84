// The unit system globals, the unit table and the "units.dat" reader.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "shell/AppPaths.h"
#include "common/TestSupport.h"
#include "error/MessagingSystem.h"
#include "foundation/Units.h"

namespace fs = std::filesystem;
using testing_support::makeTempFolder;
using testing_support::writeFile;

namespace {

// These 26 names are what a table holds when no units file is found. The totals 27, 28 and 30
// expected further down are this count plus the units a text adds, so a change to the built-in
// units must be carried into those numbers too.
const std::set<std::string> kBuiltInNames = {
    "cm", "cu cm", "cu ft", "cu in", "cu m", "0.01 cu m", "cu dm", "cu mm", "cu yd", "0.01 cu yd", "dm", "ft", "'",
    "in", "\"", "m", "mm", "sq cm", "sq dm", "sq ft", "sq in", "sq m", "0.01 sq m", "sq mm", "sq yd", "yd"};

// Collecting into a set sorts the names, so tables can be compared whatever order they iterate in.
std::set<std::string> namesOf(const unitConv& table)
{
    std::set<std::string> names;
    for (const auto& entry : table.units()) {
        names.insert(entry.first);
    }
    return names;
}

// A table read from a file with the given text.
void readFromText(unitConv& table, const std::string& text, const std::string& folderName)
{
    // The built-in units stay in the table beside those from the text, which is why callers count
    // from 26 upwards.
    const fs::path folder = makeTempFolder(folderName);
    writeFile(folder / "units.dat", text);
    readUnitsFile(folder / "units.dat", table);
}

// Every group of units with the same kind and factor has one preferred name.
void expectOnePreferredPerGroup(const unitConv& table)
{
    // Each unit is compared with the whole table, itself included, so a unit alone in its group
    // must be preferred. A unit with a NaN factor matches nothing, not even itself, and would
    // count 0 here; tables holding one can't be passed to this check.
    for (const auto& [name, unit] : table.units()) {
        int preferred = 0;
        for (const auto& entry : table.units()) {
            if (entry.second.sameGroup(unit) && entry.second.mPreferred) {
                ++preferred;
            }
        }
        EXPECT_EQ(preferred, 1) << "group of " << name;
    }
}

// The guard is a member, so it is set before the test body runs and undone when the fixture is
// destroyed, even if an ASSERT leaves the body early. Tests that switch the unit system without a
// guard of their own need this fixture, because the globals are shared by the whole process.
class UnitSystemTest : public testing::Test {
protected:
    // Every test starts in inches and leaves the unit system as it found it.
    UnitSystemGuard mUnits{false};
};

} // namespace

TEST(UnitTable, ConvertsBetweenUnitsOfOneKind)
{
    unitConv table;
    // Nothing is written into this folder, so the reader finds no file and leaves the table with
    // the built-in units.
    readUnitsFile(makeTempFolder("no-units-file") / "units.dat", table);

    struct Case {
        const char* from;
        const char* to;
        double value;
        double expected;
    };
    // The expected values follow from the factors to SI: 12 in is 12 x 0.0254 = 0.3048 m, which is
    // 1 ft, and 2 sq m divided by 0.0001 gives 20000 sq cm. Alias names such as \" must convert
    // like the names they stand beside.
    const Case cases[] = {
        {"in", "ft", 12.0, 1.0},   {"ft", "\"", 1.0, 12.0},  {"cm", "in", 2.54, 1.0},
        {"yd", "ft", 1.0, 3.0},    {"m", "mm", 1.5, 1500.0}, {"sq m", "sq cm", 2.0, 20000.0},
        {"cu m", "cu dm", 1.0, 1000.0},
    };
    for (const Case& c : cases) {
        // The start value differs from each expected result, so a conversion that answers true
        // without storing anything is noticed.
        double out = -1.0;
        ASSERT_TRUE(table.convert(c.from, c.to, c.value, &out)) << c.from << " -> " << c.to;
        EXPECT_DOUBLE_EQ(out, c.expected) << c.from << " -> " << c.to;
    }
}

TEST(UnitTable, RefusesUnknownNamesAndDifferentKinds)
{
    unitConv table;
    readUnitsFile(makeTempFolder("no-units-file") / "units.dat", table);

    // The first two pairs are known names of different kinds; the last two put the unknown name
    // once on each side, since both lookups have to be checked.
    const char* pairs[][2] = {{"in", "sq in"}, {"cu ft", "ft"}, {"in", "furlong"}, {"furlong", "in"}};
    for (const auto& pair : pairs) {
        double out = 7.0;
        EXPECT_FALSE(table.convert(pair[0], pair[1], 3.0, &out)) << pair[0] << " -> " << pair[1];
        // A refused conversion must leave the caller's value as it was, here still 7.0.
        EXPECT_EQ(out, 7.0);
    }
}

TEST(UnitTable, WithoutFileHoldsExactlyTheBuiltInUnits)
{
    unitConv table;
    readUnitsFile(makeTempFolder("no-units-file") / "units.dat", table);

    EXPECT_EQ(table.units().size(), 26u);
    EXPECT_EQ(namesOf(table), kBuiltInNames);
    for (const auto& [name, unit] : table.units()) {
        EXPECT_EQ(unit.mUnitFlag, 1) << name;
    }
    EXPECT_EQ(table.find("ft")->mKind, unitDefinition::kLength);
    EXPECT_EQ(table.find("sq yd")->mKind, unitDefinition::kArea);
    EXPECT_EQ(table.find("0.01 cu yd")->mKind, unitDefinition::kVolume);
    // The cubic foot is 0.3048 cubed, exactly 0.028316846592, and is compared without tolerance.
    EXPECT_EQ(table.find("cu ft")->mToSI, 0.028316846592);

    // The first name added to each group is its preferred one.
    EXPECT_TRUE(table.find("ft")->mPreferred);
    EXPECT_TRUE(table.find("in")->mPreferred);
    EXPECT_FALSE(table.find("'")->mPreferred);
    EXPECT_FALSE(table.find("\"")->mPreferred);
    // One square decimetre and 0.01 square metre have the same kind and the same factor 0.01, so
    // they share a group and one of them has to give way.
    EXPECT_TRUE(table.find("sq dm")->mPreferred);
    EXPECT_FALSE(table.find("0.01 sq m")->mPreferred);
    expectOnePreferredPerGroup(table);

    std::string preferred;
    ASSERT_TRUE(table.preferredName("\"", preferred));
    EXPECT_EQ(preferred, "in");
    // No mass unit is built in. Other tests rely on this: finding \"lb\" or \"kg\" in a table
    // shows that a file was read.
    EXPECT_EQ(table.find("lb"), nullptr);
}

TEST(UnitTable, PreferredFileUnitNamesItsGroup)
{
    unitConv table;
    // The first line gives the format. A unit line then holds three kind numbers, the name up to a
    // TAB, the factor, the unit flag and, in format 2, the preferred flag. Here that last flag is
    // 1, so \"inch\" takes the preference from the built-in \"in\", which has the same kind and
    // factor.
    readFromText(table, "2\n1 0 0 inch\t0.0254 0 1\n", "units-inch");

    EXPECT_EQ(table.units().size(), 27u);
    EXPECT_TRUE(table.find("inch")->mPreferred);
    EXPECT_FALSE(table.find("in")->mPreferred);
    EXPECT_FALSE(table.find("\"")->mPreferred);
    EXPECT_EQ(table.find("inch")->mUnitFlag, 0);
    // Default and model unit names are answered with the preferred name of the group, so a file
    // can rename them without changing the factor.
    EXPECT_EQ(table.defaultUnitName(kUnitInch), "inch");
    EXPECT_EQ(table.modelLengthUnit(), "inch");
    std::string preferred;
    ASSERT_TRUE(table.preferredName("in", preferred));
    EXPECT_EQ(preferred, "inch");
    expectOnePreferredPerGroup(table);
}

TEST(UnitTable, FormatOneLinesHaveNoPreferredColumn)
{
    unitConv table;
    // The first name of a group becomes preferred; the second one, unflagged, does not take over.
    readFromText(table, "1\n9 0 0 zz\t0.5 0\n9 0 0 aa\t0.5 1\n", "units-format1");

    ASSERT_NE(table.find("zz"), nullptr);
    ASSERT_NE(table.find("aa"), nullptr);
    EXPECT_TRUE(table.find("zz")->mPreferred);
    EXPECT_FALSE(table.find("aa")->mPreferred);
    // In format 1 the last column is still the unit flag. A 1 there must not be taken for a
    // preferred flag, or \"aa\" would have displaced \"zz\".
    EXPECT_EQ(table.find("aa")->mUnitFlag, 1);
    EXPECT_EQ(table.find("aa")->mKind, (unitDefinition::Kind{9, 0, 0}));
}

TEST(UnitTable, CrLfAndLfFilesReadTheSame)
{
    // The lines mix both values of each flag and include a name with a space, which is allowed
    // because a name runs up to the TAB.
    const std::string lines = "2\n4 0 0 lb\t0.45359237 1 1\n4 0 0 kg\t1 1 1\n1 0 0 inch\t0.0254 0 1\n"
                              "2 0 0 my area\t0.5 1 0\n";
    std::string crlf;
    for (char c : lines) {
        if (c == '\n') {
            // The carriage return goes in before the line feed is copied, which turns each \"\\n\"
            // into \"\\r\\n\" and leaves all else alike.
            crlf += '\r';
        }
        crlf += c;
    }
    unitConv fromLf;
    unitConv fromCrLf;
    readFromText(fromLf, lines, "units-lf");
    readFromText(fromCrLf, crlf, "units-crlf");

    // The 26 built-in units and the four from the text make 30. Without this check, two tables
    // that both stopped reading early would compare as equal.
    ASSERT_EQ(fromLf.units().size(), 30u);
    // This has to be an ASSERT: the loop below uses the result of find() without a null check,
    // which holds up only when both tables have the same names.
    ASSERT_EQ(namesOf(fromCrLf), namesOf(fromLf));
    for (const auto& [name, unit] : fromLf.units()) {
        const unitDefinition* other = fromCrLf.find(name);
        EXPECT_EQ(other->mKind, unit.mKind) << name;
        EXPECT_EQ(other->mToSI, unit.mToSI) << name;
        EXPECT_EQ(other->mUnitFlag, unit.mUnitFlag) << name;
        EXPECT_EQ(other->mPreferred, unit.mPreferred) << name;
    }
    // The preferred flag is the column right before the line end, so it is the one a carriage
    // return could spoil.
    EXPECT_TRUE(fromCrLf.find("inch")->mPreferred);
    EXPECT_EQ(fromCrLf.find("my area")->mToSI, 0.5);
}

TEST(UnitTable, SeparatorsAreAnyOneCharacter)
{
    unitConv table;
    // Commas, letters, a semicolon and a bar stand between the numbers, but the name is still
    // closed by a TAB.
    readFromText(table, "2\n4,0,0,lb\t0.45359237;1|1\n4x0x0xkg\t1 0 1 \n", "units-separators");

    ASSERT_NE(table.find("lb"), nullptr);
    EXPECT_EQ(table.find("lb")->mKind, (unitDefinition::Kind{4, 0, 0}));
    EXPECT_EQ(table.find("lb")->mToSI, 0.45359237);
    EXPECT_EQ(table.find("lb")->mUnitFlag, 1);
    // The space after the last flag is that line's line end; the line feed
    // after it is no unit and ends reading.
    ASSERT_NE(table.find("kg"), nullptr);
    EXPECT_EQ(table.find("kg")->mUnitFlag, 0);
    EXPECT_EQ(table.units().size(), 28u);
}

TEST(UnitTable, StartUpFillsTheProcessTable)
{
    // Without a table argument the reader fills the one table of the process, the one
    // getUnitConv() hands out.
    readUnitsFile(fs::path(getProgramFolder()) / "units.dat");
    EXPECT_EQ(&getUnitConv(), &getUnitConv());
    // \"kg\" is not built in, so finding it proves that the file itself was read.
    ASSERT_NE(getUnitConv().find("kg"), nullptr);
    ASSERT_NE(getUnitConv().find("in"), nullptr);
    EXPECT_EQ(getUnitConv().modelLengthUnit(), "in");
}

TEST(UnitTable, MalformedLineEndsReading)
{
    // The good line comes first and the other one last: the first must survive the bad line
    // between them, and the last must not be reached, because reading stops instead of skipping
    // ahead.
    const std::string good = "1 0 0 good\t0.5 1 1\n";
    const std::string after = "1 0 0 after\t0.25 1 1\n";
    struct Case {
        const char* what;
        std::string badLine;
    };
    // In the last case the following line starts with a 1. If the line feed were accepted as a
    // separator, that 1 would pass as the missing preferred flag and \"bad\" would be added. The
    // 255-character name is one above the limit; the longest allowed one has its own test.
    const Case cases[] = {
        {"text instead of a kind", "x 0 0 bad\t0.5 1 1\n"},
        {"empty line", "\n"},
        {"no TAB after the name", "1 0 0 bad 0.5 1 1\n"},
        {"empty name", "1 0 0 \t0.5 1 1\n"},
        {"name longer than 254 characters", "1 0 0 " + std::string(255, 'n') + "\t0.5 1 1\n"},
        {"factor that is no number", "1 0 0 bad\tabc 1 1\n"},
        {"unit flag other than 0 or 1", "1 0 0 bad\t0.5 2 1\n"},
        {"preferred flag other than 0 or 1", "1 0 0 bad\t0.5 1 x\n"},
        {"missing preferred column", "1 0 0 bad\t0.5 1\n"},
    };
    for (const Case& c : cases) {
        unitConv table;
        readFromText(table, "2\n" + good + c.badLine + after, "units-malformed");
        EXPECT_NE(table.find("good"), nullptr) << c.what;
        EXPECT_EQ(table.find("after"), nullptr) << c.what;
        // 26 built-in units plus \"good\" make 27. The total also catches a wrongly added unit
        // whose name is not \"bad\", such as the empty or the overlong one.
        EXPECT_EQ(table.units().size(), 27u) << c.what;
        EXPECT_EQ(table.find("bad"), nullptr) << c.what;
    }
}

TEST(UnitTable, NameOf254CharactersIsRead)
{
    unitConv table;
    // This is the upper limit itself, the counterpart to the 255 characters refused among the
    // malformed lines.
    const std::string name(254, 'n');
    readFromText(table, "2\n1 0 0 " + name + "\t0.5 1 1\n", "units-long-name");
    EXPECT_NE(table.find(name), nullptr);
}

TEST(UnitTable, LineWithoutLineEndIsNotAdded)
{
    unitConv table;
    // The last line is complete except for its line end, so that alone keeps it out; the line
    // before it stays in the table.
    readFromText(table, "2\n1 0 0 first\t0.5 1 1\n1 0 0 last\t0.25 1 1", "units-no-final-newline");
    EXPECT_NE(table.find("first"), nullptr);
    EXPECT_EQ(table.find("last"), nullptr);
    EXPECT_EQ(table.units().size(), 27u);
}

TEST(UnitTable, ZeroFactorIsReportedAndStored)
{
    MessageModeGuard guard(kModeLogOnly);
    // The history may already hold reports from earlier tests, so the count is taken relative to
    // this value.
    const size_t before = getMessagingSystem().recordCount();
    unitConv table;
    table.addUnit(1, 0, 0, "nothing", 0.0, 0, 0);

    ASSERT_EQ(getMessagingSystem().recordCount(), before + 1);
    const MessageRecord& record = getMessagingSystem().history().back();
    // The recorded file name, line number and condition text are compared literally, so they are
    // part of the behaviour to keep when unitConv is changed.
    EXPECT_EQ(record.file, "unitConv");
    EXPECT_EQ(record.line, 167);
    EXPECT_NE(record.text.find("toSI != 0.0"), std::string::npos);
    ASSERT_NE(table.find("nothing"), nullptr);

    // Converting from SI with a zero factor answers 0.0 instead of dividing, and files a second
    // report. The two checks after this one read that report, so the call must come before them.
    EXPECT_EQ(table.find("nothing")->fromSI(1.0), 0.0);
    EXPECT_EQ(getMessagingSystem().history().back().line, 50);
    EXPECT_NE(getMessagingSystem().history().back().text.find("mToSI != 0.0"), std::string::npos);
}

TEST(UnitTable, GroupsStayNamedThroughAnyOrderOfAdditionsAndRedefinitions)
{
    // A group is made of the units with equal kind and equal factor. Adding a name that exists
    // redefines it, and may thereby move it from one group to another.
    struct Step {
        const char* name;
        double toSI;
        int kind;
        uint8_t preferred;
        const char* preferredAfter; // the preferred name of the step's group afterwards
    };
    // The steps build on each other, so their order matters. For example, \"c\" takes the group
    // with factor 2.0 in the third step and leaves it in the fourth, where it becomes preferred at
    // 3.0 without a flag because it is alone there.
    const Step steps[] = {
        {"b", 2.0, 1, 0, "b"},
        {"a", 2.0, 1, 0, "b"},       // an older name of the group stays preferred
        {"c", 2.0, 1, 1, "c"},       // a preferred newcomer takes over
        {"c", 3.0, 1, 0, "c"},       // c moves to a group of its own
        {"x", 2.0, 2, 0, "x"},       // another kind with the same factor is another group
        {"b", 2.0, 1, 1, "b"},
        {"b", 5.0, 1, 0, "b"},       // the preferred name leaves; its old group is named again
        {"d", 3.0, 1, 1, "d"},
        {"c", 3.0, 1, 1, "c"},
    };
    unitConv table;
    for (const Step& step : steps) {
        table.addUnit(step.kind, 0, 0, step.name, step.toSI, 1, step.preferred);
        std::string preferred;
        ASSERT_TRUE(table.preferredName(step.name, preferred)) << step.name;
        EXPECT_EQ(preferred, step.preferredAfter) << step.name << " " << step.toSI;
        // The step itself names only the group the unit is in now. This check also covers the
        // group it has just left, which must not stay without a preferred name.
        expectOnePreferredPerGroup(table);
    }
    std::string preferred;
    ASSERT_TRUE(table.preferredName("a", preferred));
    EXPECT_EQ(preferred, "a") << "the group that b left is named by its first remaining name";
    // \"d\" took the group with factor 3.0, then \"c\" was added again with its flag set and took
    // it back.
    ASSERT_TRUE(table.preferredName("d", preferred));
    EXPECT_EQ(preferred, "c");
}

TEST(UnitTable, FactorThatIsNoNumberFormsNoGroup)
{
    unitConv table;
    // NaN is not equal to itself, so these two units don't match each other although their
    // definitions are the same.
    table.addUnit(1, 0, 0, "odd", std::nan(""), 1, 1);
    table.addUnit(1, 0, 0, "odder", std::nan(""), 1, 1);
    // The old definition of \"odd\" belongs to no group, so redefining it must cope with finding
    // no members to name. With the factor 2.0 it forms a normal group and is preferred there
    // despite the flag 0.
    table.addUnit(1, 0, 0, "odd", 2.0, 1, 0);
    std::string preferred;
    ASSERT_TRUE(table.preferredName("odd", preferred));
    EXPECT_EQ(preferred, "odd");
    EXPECT_FALSE(table.preferredName("odder", preferred)) << "no unit is of the same group as a NaN factor";
}

TEST(UnitTable, RedefiningAPreferredNameKeepsItsOldGroupNamed)
{
    unitConv table;
    readUnitsFile(makeTempFolder("no-units-file") / "units.dat", table);
    // \"ft\" moves from 0.3048 to 0.5. That leaves \"'\" alone in the old group, where it must
    // become preferred, while \"ft\" is the first length with factor 0.5 and so is preferred
    // without its flag.
    table.addUnit(1, 0, 0, "ft", 0.5, 1, 0);

    EXPECT_TRUE(table.find("'")->mPreferred);
    EXPECT_TRUE(table.find("ft")->mPreferred);
    expectOnePreferredPerGroup(table);
}

TEST(UnitTable, ListsUnitsOfAKindInNaturalOrder)
{
    unitConv table;
    for (const char* name : {"x10", "x2", "X3", "x02b", "x", "y1"}) {
        // The table grows by one with each call, so the factors run from 1.0 to 6.0. Each name
        // thus forms its own group and is preferred in it, until \"alias\" joins \"x10\" at 1.0.
        table.addUnit(7, 0, 0, name, 1.0 + static_cast<double>(table.units().size()), 0, 0);
    }
    table.addUnit(7, 0, 0, "alias", 1.0, 0, 0); // same group as "x10", which stays preferred
    table.addUnit(8, 0, 0, "other", 1.0, 0, 0);

    // The leftover entry shows that the list is replaced, not appended to.
    std::vector<std::string> names = {"stale"};
    ASSERT_TRUE(table.listUnitsLike("x10", names, false));
    // Numbers within names are compared by value, so 2 comes before 3 and 3 before 10, and upper
    // and lower case sort together. \"other\" is missing because its kind is different.
    EXPECT_EQ(names, (std::vector<std::string>{"alias", "x", "x2", "x02b", "X3", "x10", "y1"}));

    // With true as the last argument only preferred names are listed, which drops \"alias\".
    ASSERT_TRUE(table.listUnitsOfKind(*table.find("x"), names, true));
    EXPECT_EQ(names, (std::vector<std::string>{"x", "x2", "x02b", "X3", "x10", "y1"}));

    // An unknown name answers false and also empties the list, so no names from the call before
    // remain in it.
    EXPECT_FALSE(table.listUnitsLike("unknown", names, false));
    EXPECT_TRUE(names.empty());
}

TEST(UnitTable, DefaultUnitNamesFollowTheUnitSystem)
{
    unitConv table;
    readUnitsFile(makeTempFolder("no-units-file") / "units.dat", table);
    // The table has no mass units here, so these names are available without an entry in it.
    EXPECT_EQ(table.getUnitName(kUnitPound), "lb");
    EXPECT_EQ(table.getUnitName(kUnitKilogram), "kg");
    EXPECT_EQ(table.defaultUnitName(kUnitFoot), "ft");
    // Indexes outside the twelve stand for the inch.
    EXPECT_EQ(table.defaultUnitName(kUnitYard), "in");
    EXPECT_EQ(table.defaultUnitName(kUnitKilogram), "in");

    EXPECT_EQ(table.modelLengthUnit(), "in");
    EXPECT_EQ(table.modelAreaUnit(), "sq in");
    EXPECT_EQ(table.modelVolumeUnit(), "cu in");
    {
        // The table is not read again: the same object answers with other names as soon as the
        // global unit system changes.
        UnitSystemGuard metric(true);
        EXPECT_EQ(table.modelLengthUnit(), "cm");
        EXPECT_EQ(table.modelAreaUnit(), "sq cm");
        EXPECT_EQ(table.modelVolumeUnit(), "cu cm");
    }
    EXPECT_EQ(gUseMetric, 0);
}

// A factor as an exact decimal: numerator x 10^-scale. Every unit of the
// file is a whole multiple of a decimal definition (the inch is 2.54 cm,
// the pound 0.45359237 kg), so its factor is such a number.
struct ExactFactor {
    // The value is numerator / 10^scale, held in integers so that products stay exact. Numerators
    // must fit 64 bits; the largest one below is the cubic yard, 9144 cubed = 764554857984.
    int64_t numerator;
    int scale;

    ExactFactor times(int64_t whole) const { return {numerator * whole, scale}; }
    ExactFactor times(const ExactFactor& other) const
    {
        // Numerators multiply and scales add: inch times inch is 254 x 254 = 64516 with scale 8,
        // which is 0.00064516.
        return {numerator * other.numerator, scale + other.scale};
    }
    // Division by 16 is exact in decimals: x / 16 = x * 625 / 10^4.
    ExactFactor sixteenth() const { return {numerator * 625, scale + 4}; }
    // The double nearest to the exact value, as the decimal reader rounds it.
    double nearest() const
    {
        // The text for the inch is \"254e-4\". Parsing it rounds once, whereas dividing by a
        // computed power of ten could round again. The text has no decimal point, so the locale
        // doesn't matter.
        return std::strtod((std::to_string(numerator) + "e-" + std::to_string(scale)).c_str(), nullptr);
    }
};

// Each name of the shipped file with its definition.
std::map<std::string, ExactFactor> unitDefinitions()
{
    const ExactFactor metre{1, 0};
    const ExactFactor inch{254, 4};
    const ExactFactor foot = inch.times(12);
    const ExactFactor yard = foot.times(3);
    const ExactFactor kilogram{1, 0};
    const ExactFactor pound{45359237, 8};
    const ExactFactor milli{1, 3}, centi{1, 2}, deci{1, 1};
    // Both the shipped and the built-in table are checked against this map, so a unit added to
    // either needs an entry here. \"0.01 sq m\" and \"0.01 cu m\" use centi simply as the number
    // 0.01, not as a length.
    std::map<std::string, ExactFactor> all = {
        {"in", inch},
        {"\"", inch},
        {"ft", foot},
        {"'", foot},
        {"yd", yard},
        {"mi", yard.times(1760)},
        {"mm", milli},
        {"cm", centi},
        {"dm", deci},
        {"m", metre},
        {"km", metre.times(1000)},
        {"sq in", inch.times(inch)},
        {"sq ft", foot.times(foot)},
        {"sq yd", yard.times(yard)},
        {"acre", yard.times(yard).times(4840)},
        {"sq mm", milli.times(milli)},
        {"sq cm", centi.times(centi)},
        {"sq dm", deci.times(deci)},
        {"0.01 sq m", centi},
        {"sq m", metre},
        {"ha", metre.times(10000)},
        {"cu in", inch.times(inch).times(inch)},
        {"cu ft", foot.times(foot).times(foot)},
        {"cu yd", yard.times(yard).times(yard)},
        {"0.01 cu yd", yard.times(yard).times(yard).times(centi)},
        {"cu mm", milli.times(milli).times(milli)},
        {"cu cm", centi.times(centi).times(centi)},
        {"cu dm", deci.times(deci).times(deci)},
        {"l", deci.times(deci).times(deci)},
        {"0.01 cu m", centi},
        {"cu m", metre},
        {"oz", pound.sixteenth()},
        {"lb", pound},
        {"g", kilogram.times(milli)},
        {"kg", kilogram},
        {"t", kilogram.times(1000)},
    };
    return all;
}

TEST(UnitTable, EveryFactorOfTheShippedFileIsItsDefinitionToTheLastDigit)
{
    const fs::path path = fs::path(getProgramFolder()) / "units.dat";
    unitConv shipped;
    readUnitsFile(path, shipped);
    const std::map<std::string, ExactFactor> definitions = unitDefinitions();
    for (const auto& [name, unit] : shipped.units()) {
        const auto found = definitions.find(name);
        // The check has to end the test, because the next line dereferences the iterator.
        ASSERT_NE(found, definitions.end()) << "no definition to check \"" << name << "\" against";
        EXPECT_EQ(unit.mToSI, found->second.nearest()) << name;
    }
    // A factor computed by multiplying rounded doubles may miss the nearest
    // double; the file's factors are the exact decimals themselves.
    EXPECT_EQ(shipped.find("sq ft")->mToSI, 0.09290304);
    double squareFeet = 0.0;
    ASSERT_TRUE(shipped.convert("sq ft", "sq in", 1.0, &squareFeet));
    // Stored factors are compared exactly, but a conversion calculates with rounded doubles and so
    // gets a small tolerance.
    EXPECT_NEAR(squareFeet, 144.0, 1e-12);
    // \"acre\" is not a built-in name, so this fails if the file could not be read. The result is
    // 4840 square yards of 9 square feet each, 43560.
    ASSERT_TRUE(shipped.convert("acre", "sq ft", 1.0, &squareFeet));
    EXPECT_NEAR(squareFeet, 43560.0, 1e-9);
}

TEST(UnitTable, BuiltInFactorsAreTheirDefinitionsToTheLastDigit)
{
    unitConv builtIn;
    readUnitsFile(makeTempFolder("no-units-file-exact") / "units.dat", builtIn);
    const std::map<std::string, ExactFactor> definitions = unitDefinitions();
    // An empty table would pass the loop below without checking anything.
    ASSERT_FALSE(builtIn.units().empty());
    for (const auto& [name, unit] : builtIn.units()) {
        const auto found = definitions.find(name);
        ASSERT_NE(found, definitions.end()) << name;
        EXPECT_EQ(unit.mToSI, found->second.nearest()) << name;
    }
}

TEST(UnitTable, ShippedFileHoldsTheBuiltInUnits)
{
    const fs::path path = fs::path(getProgramFolder()) / "units.dat";
    const std::string text = testing_support::readFile(path);
    // One line feed belongs to the format line at the top, the others each end a unit line. The
    // count relies on the last unit line having its line end too.
    const size_t unitLines = static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) - 1;

    unitConv builtIn;
    readUnitsFile(makeTempFolder("no-units-file") / "units.dat", builtIn);
    unitConv shipped;
    readUnitsFile(path, shipped);

    // Every line was read, and the file defines every built-in unit itself.
    EXPECT_EQ(shipped.units().size(), unitLines);
    for (const auto& [name, unit] : builtIn.units()) {
        const unitDefinition* fromFile = shipped.find(name);
        ASSERT_NE(fromFile, nullptr) << name;
        EXPECT_EQ(fromFile->mKind, unit.mKind) << name;
        EXPECT_EQ(fromFile->mToSI, unit.mToSI) << name;
        EXPECT_EQ(fromFile->mPreferred, unit.mPreferred) << name;
    }
    ASSERT_NE(shipped.find("lb"), nullptr);
    ASSERT_NE(shipped.find("kg"), nullptr);
    double kilograms = 0.0;
    ASSERT_TRUE(shipped.convert("lb", "kg", 1.0, &kilograms));
    EXPECT_DOUBLE_EQ(kilograms, 0.45359237);
    expectOnePreferredPerGroup(shipped);
}

TEST_F(UnitSystemTest, SetMetricUnitsAnswersWhetherItChangedSomething)
{
    // The first answer is true because the fixture has already set inches, whatever ran before.
    EXPECT_TRUE(setMetricUnits(true));
    EXPECT_FALSE(setMetricUnits(true));
    EXPECT_TRUE(setMetricUnits(false));
    EXPECT_FALSE(setMetricUnits(false));
}

TEST_F(UnitSystemTest, GlobalsFollowTheUnitSystem)
{
    // The rows below are filled by position, so the members must keep this order.
    struct Column {
        int16_t useMetric, lengthSubdivisions;
        double fineIncrement, halfFineIncrement, roundUnitsPerInch, unitsPerInch;
        int16_t unitsPerFoot, stepsPerInch, areaFactor;
        double areaDivisor;
    };
    const Column imperial = {0, 16, 0.0625, 0.03125, 1.0, 1.0, 12, 16, 144, 466.56};
    const Column metric = {1, 10, 0.1, 0.05, 2.5, 2.54, 30, 25, 100, 10000.0};
    // The values are compared exactly, and the label tells which of the three calls failed.
    const auto expectColumn = [](const Column& c, const char* when) {
        EXPECT_EQ(gUseMetric, c.useMetric) << when;
        EXPECT_EQ(gLengthSubdivisions, c.lengthSubdivisions) << when;
        EXPECT_EQ(gFineIncrement, c.fineIncrement) << when;
        EXPECT_EQ(gHalfFineIncrement, c.halfFineIncrement) << when;
        EXPECT_EQ(gRoundUnitsPerInch, c.roundUnitsPerInch) << when;
        EXPECT_EQ(gUnitsPerInch, c.unitsPerInch) << when;
        EXPECT_EQ(gUnitsPerFoot, c.unitsPerFoot) << when;
        EXPECT_EQ(gStepsPerInch, c.stepsPerInch) << when;
        EXPECT_EQ(gAreaFactor, c.areaFactor) << when;
        EXPECT_EQ(gAreaDivisor, c.areaDivisor) << when;
    };
    expectColumn(imperial, "at first");
    setMetricUnits(true);
    expectColumn(metric, "after switching to metric");
    // Going back must reset all of these globals; one left at its metric value would show up in
    // the last comparison.
    setMetricUnits(false);
    expectColumn(imperial, "after switching back");
}

TEST_F(UnitSystemTest, GuardSwitchesBackOnEveryWayOut)
{
    {
        UnitSystemGuard guard(true);
        EXPECT_EQ(gUseMetric, 1);
        // restore() answers whether it changed the unit system, so a second call answers false and
        // the destructor then has nothing left to do.
        EXPECT_TRUE(guard.restore());
        EXPECT_EQ(gUseMetric, 0);
        EXPECT_FALSE(guard.restore());
    }
    EXPECT_EQ(gUseMetric, 0);

    try {
        UnitSystemGuard guard(true);
        EXPECT_EQ(gStepsPerInch, 25);
        // The exception leaves the block before any explicit restore(), so the guard's destructor
        // has to do the switching while the stack unwinds.
        throw std::runtime_error("reading failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(gUseMetric, 0);
    EXPECT_EQ(gStepsPerInch, 16);

    // From here on the surrounding state is metric, so that a guard asking for metric has nothing
    // to switch. The fixture's guard puts the system back after the test.
    setMetricUnits(true);
    {
        UnitSystemGuard guard(true);
        EXPECT_FALSE(guard.restore()); // the system was metric already
    }
    EXPECT_EQ(gUseMetric, 1);

    // A guard that had nothing to switch still switches back what was
    // switched while it lived, on every way out.
    {
        UnitSystemGuard guard(true);
        setMetricUnits(false);
        // The guard remembers the system it found, not whether it had to switch. Had it noted just
        // \"nothing changed\", the switch to inches made during its life would remain.
        EXPECT_TRUE(guard.restore());
        EXPECT_EQ(gUseMetric, 1);
    }
    try {
        UnitSystemGuard guard(true);
        setMetricUnits(false);
        throw std::runtime_error("reading failed");
    } catch (const std::runtime_error&) {
    }
    // This time the inches were set inside the block and the destructor must return to metric, the
    // reverse of the first exception case.
    EXPECT_EQ(gUseMetric, 1);
    EXPECT_EQ(gStepsPerInch, 25);
}
