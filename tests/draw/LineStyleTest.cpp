// Line styles: the style object and its stored form, the notation, line
// style files and the plan's style list.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/ReportWatch.h"
#include "common/TestSupport.h"
#include "document/FileVersions.h"
#include "document/baseIOStream.h"
#include "draw/LineStyleNotation.h"
#include "draw/figureData.h"
#include "draw/lineStyle.h"
#include "draw/lineStyleList.h"
#include "shell/AppPaths.h"
#include "shell/StringTable.h"

using testing_support::ReportWatch;

namespace {

// Codes passed to countCode(). Failures of the notation are also looked up by their message text,
// which notationText() builds.
constexpr int kBadDefinition = 272032175;
constexpr int kFileNotOpened = 272032178;
constexpr int kLegacyFileMissing = 272001045;

// Builds a new style on every call, through the notation parser, so a test can rename or change
// one and compare it with another fresh one.
lineStyle dash()
{
    return makeLineStyle(lineStyleList::kDashHeader, lineStyleList::kDashPattern);
}

// Writes the style to a stream in memory and returns the bytes, which the stream tests then read
// back, cut short or patch.
std::vector<uint8_t> bytesOfInLineStyle(lineStyle style)
{
    memoryBufferIOStream stream;
    style.write(stream);
    return stream.bytes();
}

// The text a notation error carries, or "" when the definition parses.
std::string errorOf(const std::string& header, const std::string& pattern)
{
    try {
        makeLineStyle(header, pattern);
    } catch (const std::invalid_argument& error) {
        // Only std::invalid_argument is turned into text. Another exception type passes through
        // and fails the calling test.
        return error.what();
    }
    return "";
}

std::string notationText(int id, const std::string& line)
{
    // The expected message is put together from the string resource with the offending line filled
    // in, so the tests follow the resource's wording instead of repeating it.
    return formatMessageText(loadResourceString(id), {line});
}

std::vector<std::string> namesOf(const lineStyleList& list)
{
    std::vector<std::string> names;
    for (size_t i = 0; i < list.size(); ++i) {
        names.push_back(list.getLineStyle(int32_t(i)).getName());
    }
    return names;
}

} // namespace

TEST(LineStyleObject, DefaultStyleEqualityAndQueries)
{
    // A style without elements counts as solid and has pattern length 0, with "unused" standing in
    // for both texts.
    const lineStyle empty;
    EXPECT_EQ(empty.getElementCount(), 0u);
    EXPECT_EQ(empty.getName(), "unused");
    EXPECT_EQ(empty.getDescription(), "unused");
    EXPECT_TRUE(empty.isSolid());
    EXPECT_EQ(empty.getPatternLength(), 0.0);
    EXPECT_EQ(empty.which(), 293);

    lineStyle renamed = dash();
    renamed.setName("OTHER");
    renamed.setDescription("Another name");
    EXPECT_TRUE(renamed == dash()) << "names take no part";
    // Unlike the names, the solid flag takes part in equality: the elements are the same here and
    // the styles still differ.
    lineStyle solidFlag = dash();
    solidFlag.setSolid(true);
    EXPECT_FALSE(solidFlag == dash());
    lineStyle longer = dash();
    lineStyleElement dot;
    // A dot has length 0 and adds nothing to the pattern length, but it is an element, so the
    // styles are no longer equal.
    dot.length = 0.0;
    longer.addElement(dot);
    EXPECT_FALSE(longer == dash());

    const lineStyle centre = lineStyleList::makeCenterline();
    // Gaps are stored as negative lengths and counted by their size: 0.75 + 0.0625 + 0.125 +
    // 0.0625 gives 1.0, not 0.75.
    EXPECT_DOUBLE_EQ(centre.getPatternLength(), 0.75 + 0.0625 + 0.125 + 0.0625);
    // The first factor applies to all elements, the second to dashes, the third to gaps, and a
    // gap's result is positive. With 2, 3 and 5, element 1 gives 0.0625 * 2 * 5 = 0.625 and
    // element 2 gives 0.125 * 2 * 3 = 0.75.
    EXPECT_EQ(centre.getScaledElementLength(2.0, 3.0, 5.0, 1), 0.0625 * 2.0 * 5.0) << "a gap takes the gap factor";
    EXPECT_EQ(centre.getScaledElementLength(2.0, 3.0, 5.0, 2), 0.125 * 2.0 * 3.0);
    EXPECT_EQ(centre.getScaledElementLength(2.0, 3.0, 5.0, 4), 0.75 * 2.0 * 3.0) << "past the end: element 0";
    EXPECT_FALSE(centre.hasTextFigureElements());
    EXPECT_EQ(centre.getMaxTextHeight(), 0.0);

    const lineStyle gas = makeLineStyle("*GAS,Gas", "A,0.5,[\"GAS\",STANDARD,S=0.1],-0.25,[\"X\",ROMANS,S=0.3,X=1]");
    EXPECT_TRUE(gas.hasTextFigureElements());
    // The larger of the two text heights, 0.1 and 0.3. The fonts below come in the order of the
    // text items, each paired with its own height.
    EXPECT_EQ(gas.getMaxTextHeight(), 0.3);
    const std::vector<std::pair<std::string, double>> fonts{{"STANDARD", 0.1}, {"ROMANS", 0.3}};
    EXPECT_EQ(gas.getTextFonts(), fonts);
}

// The text takes half its length from the gap on either side, so the total stays the same: with
// gaps of 0.3 and 0.5 and a text of 0.2, the gaps become 0.2 and 0.4, and all three still add up
// to 0.8. A gap smaller than that half, such as 0.05 against 0.1, stops the whole adjustment, as
// does a dash next to the text. A gap that shrinks to exactly 0 is removed.
TEST(LineStyleObject, FitTextIntoGaps)
{
    struct Case {
        const char* name;
        std::vector<double> lengths; // the text item is element 1 unless marked NaN
        double textLength;
        std::vector<double> expected;
    };
    const Case cases[] = {
        {"gaps used up exactly both go", {-0.1, 0, -0.1}, 0.2, {0.2}},
        {"a text of length 0 leaves the gaps", {-0.1, 0, -0.1}, 0.0, {-0.1, 0.0, -0.1}},
        {"a smaller text shortens both gaps", {-0.3, 0, -0.5}, 0.2, {-0.2, 0.2, -0.4}},
        {"a text longer than a gap changes nothing", {-0.05, 0, -0.5}, 0.2, {-0.05, 0.2, -0.5}},
        {"a dash beside the text changes nothing", {0.3, 0, -0.5}, 0.2, {0.3, 0.2, -0.5}},
    };
    for (const Case& c : cases) {
        lineStyle style;
        for (size_t i = 0; i < c.lengths.size(); ++i) {
            lineStyleElement element;
            element.length = c.lengths[i];
            if (i == 1) {
                element.text = "T";
                // The text's own length replaces whatever the row holds in second place.
                element.length = c.textLength;
            }
            style.addElement(element);
        }
        style.fitTextIntoGaps();
        std::vector<double> lengths;
        for (const lineStyleElement& element : style.getElements()) {
            lengths.push_back(element.length);
        }
        // The count can shrink, from three elements to one in the first row, and the loop below
        // indexes both vectors, so a mismatch must end the test here.
        ASSERT_EQ(lengths.size(), c.expected.size()) << c.name;
        for (size_t i = 0; i < lengths.size(); ++i) {
            EXPECT_NEAR(lengths[i], c.expected[i], 1e-12) << c.name << " element " << i;
        }
    }
}

TEST(LineStyleObject, PathsAlongLinesAndArcs)
{
    const figureData straight({1, 1}, {4, 5}, {}, {}, Vector2(), Vector2(), 0.0, true, true);
    // From (1, 1) to (4, 5) is 3 across and 4 up, so the length is 5, and the point at length 5 is
    // the end itself.
    EXPECT_EQ(straight.getLength(), 5.0);
    EXPECT_EQ(straight.pointAt(5.0), Location2(4, 5));
    EXPECT_EQ(straight.lengthToDegrees(3.0), 0.0);
    EXPECT_FALSE(straight.isFlagClear());

    const double r = 10.0;
    // The point on the circle of radius r around the origin at an angle in degrees.
    const auto at = [&](double degrees) {
        const double a = degrees * M_PI / 180.0;
        return Location2(r * std::cos(a), r * std::sin(a));
    };
    const Location2 centre(0, 0);
    // Both arcs run from 350 to 10 degrees and differ only in the direction flag. Counterclockwise
    // passes 0 and covers 20 degrees, about 3.49 long; clockwise covers the other 340, about
    // 59.34.
    const figureDataArc ccw(at(350), at(10), centre, {}, Vector2(centre, at(350)), Vector2(centre, at(10)), r, true,
                            true);
    const figureDataArc cw(at(350), at(10), centre, {}, Vector2(centre, at(350)), Vector2(centre, at(10)), r, false,
                           true);
    EXPECT_NEAR(ccw.getLength(), 2 * M_PI * r * 20 / 360, 1e-9);
    EXPECT_NEAR(cw.getLength(), 2 * M_PI * r * 340 / 360, 1e-9);
    EXPECT_NEAR(ccw.pointAt(0.0).x, at(350).x, 1e-12);
    EXPECT_NEAR(ccw.pointAt(0.0).y, at(350).y, 1e-12);
    // Twenty degrees on from 350 is 370, which is 10 again, so this must hit the arc's end. It
    // also checks that the angle may run past the full turn.
    const Location2 quarterOn = ccw.pointAt(ccw.degreesToLength(20));
    EXPECT_NEAR(quarterOn.x, at(10).x, 1e-9);
    EXPECT_NEAR(quarterOn.y, at(10).y, 1e-9);
    const figureDataArc same(at(30), at(30), centre, {}, Vector2(centre, at(30)), Vector2(centre, at(30)), r, true,
                             true);
    EXPECT_EQ(same.getLength(), 0.0) << "equal ends are no full circle";
}

TEST(LineStyleStream, WrittenAndReadBackTheSame)
{
    // All four text parameters are given and not zero, so a field that was dropped or swapped in
    // the stream would show.
    lineStyle gas = makeLineStyle("*GAS,Gas ---GAS---", "A,0.5,[\"GAS\",STANDARD,S=0.1,R=2,X=-0.1,Y=-0.05],-0.25");
    const std::vector<uint8_t> bytes = bytesOfInLineStyle(gas);
    // Count, three elements of 8 + (4+n+1) * 2 + 32 bytes, two strings, flag.
    const size_t expected = 4 + (8 + 5 + 5 + 32) + (8 + (4 + 3 + 1) + (4 + 8 + 1) + 32) + (8 + 5 + 5 + 32) +
                            (4 + 3 + 1) + (4 + 13 + 1) + 1;
    // Worked out, that is 4 for the count, 50 for each of the two plain elements, 61 for the text
    // element, 8 and 18 for the name and description and 1 for the flag: 192 bytes.
    EXPECT_EQ(bytes.size(), expected) << "a string of n characters takes 4 + n + 1 bytes";
    memoryBufferIOStream in(bytes);
    lineStyle back;
    back.read(in);
    EXPECT_TRUE(back == gas);
    // Name and description need their own checks, because equality ignores them.
    EXPECT_EQ(back.getName(), "GAS");
    EXPECT_EQ(back.getDescription(), "Gas ---GAS---");
    EXPECT_EQ(back.getElements(), gas.getElements());
    // The reader must use up exactly what the writer produced; otherwise whatever follows a style
    // in the same stream would be read from the wrong place.
    EXPECT_EQ(in.remaining(), 0u);
}

TEST(LineStyleStream, DamagedAndTruncatedRecordsAreRefused)
{
    const lineStyle gas = makeLineStyle("*GAS,Gas", "A,0.5,[\"GAS\",STANDARD,S=0.1],-0.25");
    const std::vector<uint8_t> whole = bytesOfInLineStyle(gas);
    // The record is cut at every length from 0 up to one byte short; the full length is left out
    // because it reads correctly.
    for (size_t cut = 0; cut < whole.size(); ++cut) {
        memoryBufferIOStream in(std::vector<uint8_t>(whole.begin(), whole.begin() + long(cut)));
        // Starts as a style that differs from the stored one, so that a read which fails halfway
        // but has already changed something is noticed.
        lineStyle kept = dash();
        EXPECT_THROW(kept.read(in), baseIOStream::exception) << "cut at " << cut;
        EXPECT_TRUE(kept == dash()) << "a failed read leaves the style as it was, cut at " << cut;
    }
    struct Case {
        const char* name;
        size_t at;
        int32_t value;
    };
    const Case cases[] = {
        {"an element count beyond the stream", 0, 0x10000000},
        {"a negative element count", 0, -1},
        {"a text length beyond the stream", 4 + 8, 0x7FFFFFF0},
    };
    // Offset 0 is the element count. Offset 4 + 8 skips that count and the first eight bytes of
    // element 0 and lands on the length of its text.
    for (const Case& c : cases) {
        std::vector<uint8_t> damaged = whole;
        for (int k = 0; k < 4; ++k) {
            // Low byte first: 0x10000000 is stored as 00 00 00 10, and -1 as four bytes of FF.
            damaged[c.at + size_t(k)] = uint8_t(uint32_t(c.value) >> (8 * k));
        }
        memoryBufferIOStream in(damaged);
        lineStyle style;
        EXPECT_THROW(style.read(in), baseIOStream::exception) << c.name;
    }

    // A list whose count or style is damaged stays as it was.
    lineStyleList list;
    list.loadLineStyles(kVersionNewest);
    memoryBufferIOStream written;
    list.write(written);
    const std::vector<uint8_t> listBytes = written.bytes();
    for (size_t cut = 0; cut < listBytes.size(); cut += 7) {
        memoryBufferIOStream in(std::vector<uint8_t>(listBytes.begin(), listBytes.begin() + long(cut)));
        lineStyleList target;
        target.loadLineStyles(kVersionNewest);
        // The fourth style sets this list apart from the stored one with its three, so a list that
        // was emptied or partly replaced by the failed read would not have size 4.
        target.addLineStyle(gas);
        EXPECT_THROW(target.read(in), baseIOStream::exception) << "cut at " << cut;
        EXPECT_EQ(target.size(), 4u) << "cut at " << cut;
    }
    std::vector<uint8_t> huge = listBytes;
    // In a four-byte count stored low byte first, byte 3 is the highest, so 0x40 there asks for
    // more than a billion styles.
    huge[3] = 0x40;
    memoryBufferIOStream in(huge);
    lineStyleList target;
    EXPECT_THROW(target.read(in), baseIOStream::exception);
}

TEST(LineStyleStream, NumbersThatAreNoNumbersAreReadAsZero)
{
    // A damaged style's numbers that are not finite are taken as 0, as the
    // notation takes a number it cannot hold; tiny, zero and negative
    // lengths are lengths the notation writes, and stay.
    const double nan = std::nan("");
    const double inf = std::numeric_limits<double>::infinity();
    lineStyle damaged;
    // The three lengths that are not finite must come back as 0, while 1e-300, 0 and -1e-300 must
    // come back exactly, without being rounded away or losing their sign.
    for (const double length : {nan, inf, -inf, 1e-300, 0.0, -1e-300}) {
        lineStyleElement element;
        element.length = length;
        element.height = nan;
        element.xOffset = inf;
        element.yOffset = -inf;
        element.rotation = nan;
        damaged.addElement(element);
    }
    memoryBufferIOStream in(bytesOfInLineStyle(damaged));
    lineStyle read;
    read.read(in);
    ASSERT_EQ(read.getElementCount(), 6u);
    const double expected[] = {0.0, 0.0, 0.0, 1e-300, 0.0, -1e-300};
    for (size_t i = 0; i < 6; ++i) {
        const lineStyleElement& element = read.getElement(i);
        EXPECT_EQ(element.length, expected[i]) << i;
        EXPECT_EQ(element.height, 0.0) << i;
        EXPECT_EQ(element.xOffset, 0.0) << i;
        EXPECT_EQ(element.yOffset, 0.0) << i;
        EXPECT_EQ(element.rotation, 0.0) << i;
    }
    // The two tiny lengths are added by size, 1e-300 + 1e-300. A NaN left in an element would turn
    // the sum into NaN and fail this too.
    EXPECT_EQ(read.getPatternLength(), 2e-300);
}

TEST(LineStyleNotation, DefinitionsParseOrFailWithTheirText)
{
    struct Case {
        const char* header;
        const char* pattern;
        int failure; // 0: parses
    };
    // Blanks and tabs are accepted around commas but not after the last number. A font name runs
    // on to the next comma, so a text item needs at least one parameter after it, and the
    // parameter letters must be capitals.
    const Case cases[] = {
        {"*SOLID,Solid", "A,0.100, 0.000", 0},
        {"*HALF,Half", "A,.5,-.25", 0},
        {"*E,Exponent", "A,+1e-1,-2.5E+0,3.", 0},
        {"*SPACED,Spaced", "A , 0.5 ,\t-0.25", 0},
        {"*T,Text", "A,0.5,[ \"GAS\" , STANDARD ,S=0.1],-0.25", 0},
        {"*GAP,No comma", "A,0.5 0.25", 8637},
        {"*LONE,Lone", "A", 8637},
        {"*TRAIL,Trailing blank", "A,0.5,-0.25 ", 8637},
        {"*NOPARAM,Font swallows the bracket", "A,0.5,[\"GAS\",STANDARD],-0.25", 8637},
        {"*LOWER,Lower case", "A,0.5,[\"GAS\",STANDARD,s=0.1]", 8637},
        {"*B,Begins with B", "B,0.5,-0.25", 8636},
        {"*EMPTY,Empty pattern", "", 8636},
        {"NOSTAR,No asterisk", "A,0.5,-0.25", 8635},
        {"", "A,0.5,-0.25", 8635},
    };
    for (const Case& c : cases) {
        const std::string error = errorOf(c.header, c.pattern);
        if (c.failure == 0) {
            EXPECT_EQ(error, "") << c.pattern;
        } else {
            // 8635 concerns the header and quotes it; 8636 and 8637 concern the pattern and quote
            // that.
            const std::string line = c.failure == 8635 ? c.header : c.pattern;
            EXPECT_EQ(error, notationText(c.failure, line)) << c.header << " " << c.pattern;
            // An empty line is found in any string, so for the empty header and the empty pattern
            // only the comparison above tells something.
            EXPECT_NE(error.find(line), std::string::npos);
        }
    }

    const lineStyle solid = makeLineStyle("*SOLID,Solid, (1x) __", "A,0.100, 0.000");
    ASSERT_EQ(solid.getElementCount(), 2u);
    EXPECT_EQ(solid.getElement(0).length, 0.1);
    EXPECT_EQ(solid.getElement(1).length, 0.0);
    EXPECT_FALSE(solid.isSolid()) << "a dot clears solid";
    EXPECT_EQ(solid.getName(), "SOLID");
    // The name ends at the first comma; later commas belong to the description.
    EXPECT_EQ(solid.getDescription(), "Solid, (1x) __");
    const lineStyle half = makeLineStyle("*HALF", "A,.5,-.25");
    EXPECT_EQ(half.getDescription(), "") << "a header without a comma has no description";
    EXPECT_EQ(half.getName(), "HALF");
    EXPECT_EQ(half.getElement(0).length, 0.5);
    EXPECT_EQ(half.getElement(1).length, -0.25);
    // A single dash without gap, dot or text keeps the style solid.
    EXPECT_TRUE(makeLineStyle("*ONE,One dash", "A,0.5").isSolid());
}

TEST(LineStyleNotation, TextItemsAndTheirCarriedParameters)
{
    const lineStyle gas = makeLineStyle("*GAS,Gas", "A,0.5,[\"GAS\",STANDARD,S=0.1,R=0.0,X=-0.1,Y=-0.05],-0.25");
    // A text item is an element of its own between dash and gap, with length 0 at this stage.
    ASSERT_EQ(gas.getElementCount(), 3u);
    const lineStyleElement& text = gas.getElement(1);
    EXPECT_EQ(text.text, "GAS");
    EXPECT_EQ(text.font, "STANDARD");
    EXPECT_EQ(text.height, 0.1);
    EXPECT_EQ(text.rotation, 0.0);
    EXPECT_EQ(text.xOffset, -0.1);
    EXPECT_EQ(text.yOffset, -0.05);
    EXPECT_EQ(text.length, 0.0);
    EXPECT_FALSE(gas.isSolid());

    // The second text item names no S and so keeps the 2 of the first, while its X=1 is its own.
    const lineStyle two = makeLineStyle("*TWO,Two", "A,0.5,[\"A\",F1,S=2],-0.2,[\"B\",F2,X=1],-0.2");
    ASSERT_EQ(two.getElementCount(), 5u);
    EXPECT_EQ(two.getElement(3).text, "B");
    EXPECT_EQ(two.getElement(3).font, "F2");
    EXPECT_EQ(two.getElement(3).height, 2.0) << "the first item's height carries over";
    EXPECT_EQ(two.getElement(3).xOffset, 1.0);
    const lineStyle spaced = makeLineStyle("*SP,Spaced", "A,[\"  two words  \",  MY FONT  ,S=1]");
    // Blanks are trimmed at the ends of the text, even inside the quotes, and of the font name;
    // those between words stay.
    EXPECT_EQ(spaced.getElement(0).text, "two words");
    EXPECT_EQ(spaced.getElement(0).font, "MY FONT");
}

TEST(LineStyleFiles, SectionsCommentsAndBadDefinitions)
{
    const std::filesystem::path folder = testing_support::makeTempFolder("linestyles");
    const std::filesystem::path path = folder / "styles.dat";
    testing_support::writeFile(path, "*IGNORED,Before the marker\n"
                                     "A,1,-1\n"
                                     "  LINESTYLES  \n"
                                     "*DASH,Dash\n"
                                     "  A,0.150,-0.075   \n"
                                     "*COMMENTED,Comment between\n"
                                     "; a comment line\n"
                                     "A,0.2,-0.1\n"
                                     "*BROKEN,Broken\n"
                                     "A,0.2 0.1\n"
                                     "*HALF\n"
                                     "A,.5,-.25\n"
                                     "*LAST,Header on the last line\n"
                                     "\n"
                                     "*AFTER,After the empty line\n"
                                     "A,1,-1\n");
    ReportWatch watch;
    // The DASH pattern has blanks on both sides, which the notation itself refuses at the end of a
    // line, so the reader must trim lines before parsing. It must also skip the comment line to
    // find the pattern of COMMENTED.
    const std::vector<lineStyle> styles = readLineStyleFile(path.string());
    std::vector<std::string> names;
    for (const lineStyle& style : styles) {
        names.push_back(style.getName());
    }
    // After the marker, the styles end at the first empty line, so AFTER is missing although it is
    // well formed. BROKEN is dropped without stopping the styles behind it.
    EXPECT_EQ(names, (std::vector<std::string>{"DASH", "COMMENTED", "HALF"}));
    EXPECT_EQ(watch.countCode(kBadDefinition), 2) << "the broken pattern and the header without a pattern";
    EXPECT_EQ(watch.count(notationText(8637, "A,0.2 0.1")), 1);
    // LAST is followed by the empty line, which is taken as its pattern and quoted as "" in the
    // report.
    EXPECT_EQ(watch.count("The line \"\" does not appear"), 1);

    // Without the marker the whole file is read.
    testing_support::writeFile(path, "*ONE,One\nA,1,-1\n\n*TWO,Two\nA,2,-1\n");
    // The empty line between the two styles does not end the reading here, because there is no
    // marker.
    EXPECT_EQ(readLineStyleFile(path.string()).size(), 2u);

    // A second watch, started after the reports above. Its single entry shows that a watch counts
    // from its own start.
    ReportWatch missing;
    EXPECT_TRUE(readLineStyleFile((folder / "none.dat").string()).empty());
    EXPECT_EQ(missing.countCode(kFileNotOpened), 1);
    EXPECT_EQ(missing.added().size(), 1u);
}

TEST(LineStyleList, BuiltInStylesLookupAndAdding)
{
    lineStyleList list;
    ReportWatch watch;
    list.loadLineStyles(kVersionNewest);
    EXPECT_TRUE(watch.added().empty());
    EXPECT_EQ(namesOf(list), (std::vector<std::string>{"SOLID", "DASH", "CENTERLINE"}));
    // Equality ignores names, so a throwaway header is enough to compare the patterns.
    EXPECT_TRUE(list.getLineStyle(0) == makeLineStyle("*S", "A,0.100, 0.000"));
    EXPECT_TRUE(list.getLineStyle(1) == makeLineStyle("*D", "A,0.150,-0.075"));
    EXPECT_TRUE(list.getLineStyle(2) == makeLineStyle("*C", "A,0.75,-0.0625,0.125,-0.0625"));
    // An index outside the list, below or above, yields style 0 instead of failing.
    EXPECT_EQ(list.getLineStyle(-1).getName(), "SOLID");
    EXPECT_EQ(list.getLineStyle(3).getName(), "SOLID");
    // Only the low 16 bits count: 0x10001 becomes 1.
    EXPECT_EQ(list.getLineStyle(0x10001).getName(), "DASH") << "indices are 16-bit";

    lineStyle renamed = dash();
    renamed.setName("OTHER");
    // The pattern is already there as DASH, so adding returns its index 1 and the list keeps three
    // styles; the new name is not taken in.
    EXPECT_EQ(list.addLineStyle(renamed), 1);
    EXPECT_EQ(list.size(), 3u);
    EXPECT_FALSE(list.findLineStyle(makeLineStyle("*X", "A,1,-1")).has_value());
    // A new pattern goes to the end, so its index is the former size, 3.
    EXPECT_EQ(list.addLineStyle(makeLineStyle("*X", "A,1,-1")), 3);
    EXPECT_EQ(list.findLineStyle(makeLineStyle("*Y", "A,1,-1")), std::optional<uint16_t>(3));

    memoryBufferIOStream out;
    list.write(out);
    memoryBufferIOStream in(out.bytes());
    lineStyleList back;
    back.read(in);
    EXPECT_EQ(namesOf(back), namesOf(list));
    memoryBufferIOStream again;
    back.write(again);
    // Writing the list that was read must give the same bytes, which covers elements and
    // descriptions as well as the names compared above.
    EXPECT_EQ(again.bytes(), out.bytes());
}

TEST(LineStyleList, OlderPlansTakeTheLegacyFile)
{
    const std::filesystem::path folder = testing_support::makeTempFolder("legacystyles");
    // From here on the lists look for the legacy file in this empty temporary folder.
    const testing_support::ProgramFolderGuard programFolder(folder.string() + "/");
    {
        ReportWatch watch;
        lineStyleList list;
        // 1328 is the last version that reads the legacy file. Its absence is reported once and
        // the built-in styles are used.
        list.loadLineStyles(1328);
        EXPECT_EQ(watch.countCode(kLegacyFileMissing), 1);
        EXPECT_EQ(namesOf(list), (std::vector<std::string>{"SOLID", "DASH", "CENTERLINE"}));
        ReportWatch newer;
        lineStyleList current;
        current.loadLineStyles(1329);
        EXPECT_TRUE(newer.added().empty()) << "from 1329 on the file is not read";
    }
    const std::filesystem::path legacy = folder / lineStyleList::kLegacyFileName;
    testing_support::writeFile(legacy, "LINESTYLES\n*A,a\nA,1,-1\n*B,b\nA,2,-1\n*C,c\nA,3,-1\n*D,d\nA,4,-1\n");
    lineStyleList four;
    four.loadLineStyles(1328);
    // With four styles in the file no built-in style is added.
    EXPECT_EQ(namesOf(four), (std::vector<std::string>{"A", "B", "C", "D"}));
    // Two styles, one of them the dash under another name.
    testing_support::writeFile(legacy, "*A,a\nA,1,-1\n*MYDASH,dash\nA,0.150,-0.075\n");
    lineStyleList two;
    two.loadLineStyles(1000);
    // The two styles of the file come first and the built-in ones fill up behind them. DASH is
    // left out because MYDASH already has its pattern, so file names win over built-in ones.
    EXPECT_EQ(namesOf(two), (std::vector<std::string>{"A", "MYDASH", "SOLID", "CENTERLINE"}));
}
