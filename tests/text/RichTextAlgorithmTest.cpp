// Whole-text changes and questions on working copies of rich text: size
// ranges and scaling with the size map kept to the sizes in use, tables
// left alone, alignment, colour, the first of a set of characters, the
// format several texts share, and the write-back to a text being edited.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "host/RichEditControl.h"
#include "text/RichText.h"
#include "text/RichTextAlgorithm.h"
#include "text/FontMetrics.h"
#include "text/FontMetricsCache.h"
#include "text/TextRunInfo.h"
#include "text/fontObj.h"

namespace rich_text_algorithm_tests {
namespace {

// The header leaves the outer group open, so each text built on it must end with its own closing
// brace. Font 0 is Arial and font 1 Times New Roman; the colour table starts with an empty entry,
// which makes red colour 1.
const std::string kHeader = "{\\rtf1\\ansi{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\froman Times New Roman;}}"
                            "{\\colortbl;\\red200\\green0\\blue0;}";

// "Small" at 0.1 inch and "Big" at 0.3 inch, in a paragraph of exact line
// height 0.2 inch, the sizes kept exactly in the map.
RichText twoSizes()
{
    // RTF counts sizes in half points, so 14 is 140 twips and 43 is 430. Read from twips alone
    // those would be 0.0972 and 0.2986 inch; the map entries set below are what makes them exactly
    // 0.1 and 0.3.
    RichText text(kHeader + "\\pard\\sl-288\\f0\\fs14 Small \\fs43 Big\\par}");
    text.sizes().set(0.1, 140);
    text.sizes().set(0.3, 430);
    text.sizes().set(0.2, 288);
    return text;
}

// A failed read is reported but does not stop the test, and the document comes back as the reader
// left it. Callers therefore check the number of paragraphs before they index them.
host::RichDocument documentOf(const RichText& text)
{
    host::RichDocument document;
    std::string error;
    EXPECT_TRUE(host::readRtf(text.getRtf(), document, error)) << error;
    return document;
}

std::vector<double> runSizes(const RichText& text)
{
    // Sizes are looked up in the text's own map, so a run of 430 twips counts as 0.3 inch here and
    // not as 430 / 1440.
    TextSizeMap sizes = text.getSizes();
    std::vector<double> out;
    for (const auto& paragraph : documentOf(text).paragraphs) {
        for (const auto& run : paragraph.runs) {
            out.push_back(sizes.inchesForTwips(run.format.sizeTwips));
        }
    }
    return out;
}

// The file is read in binary mode to keep its bytes unchanged. A file that cannot be opened gives
// an empty string, not an error.
std::string fixture(const std::string& name)
{
    std::ifstream in(std::filesystem::path(OLVARO_TEST_SOURCE_DIR) / "text" / "data" / name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A text on screen, held as a document with a selection.
class FakeLiveEdit : public RichTextLiveEdit {
public:
    explicit FakeLiveEdit(RichText text) : mText(std::move(text)) {}
    RichText getRichText() override { return mText; }
    // The counter lets a test tell one write-back at the end from several along the way.
    void setRichText(const RichText& text) override
    {
        mText = text;
        ++loads;
    }
    std::pair<int64_t, int64_t> getSelection() const override { return mSelection; }
    void setSelection(std::pair<int64_t, int64_t> selection) override { mSelection = selection; }
    // The format is read afresh from the current text through a temporary control, so it reflects
    // whatever setRichText stored last.
    TextRunInfo getSelectionInfo() override
    {
        host::RichEditControl control;
        control.setRtf(mText.getRtf());
        return getRangeInfo(control, mSelection, mText.sizes());
    }
    // The format is recorded without touching the text, which lets a test examine exactly what the
    // algorithm asked for.
    void applyToSelection(const TextRunInfo& info) override { applied.push_back(info); }

    RichText mText;
    std::pair<int64_t, int64_t> mSelection{0, 0};
    std::vector<TextRunInfo> applied;
    int loads = 0;
};

} // namespace

TEST(RichTextAlgorithm, SizesAreScaledTowardsTheTargetAndTheMapKeepsOnlyTheSizesInUse)
{
    const RichText source = twoSizes();
    {
        RichTextAlgorithm algorithm(source);
        const auto range = algorithm.getSizeRange();
        EXPECT_DOUBLE_EQ(range.first, 0.1);
        EXPECT_DOUBLE_EQ(range.second, 0.3);
        EXPECT_EQ(algorithm.scaleFactorFor(0.2), 1.0) << "the mean is the target";
        EXPECT_EQ(algorithm.scaleFactorFor(0.23), 1.0) << "within a fifth of the target";
        // The factor is the target divided by the mean of the two sizes: 0.5 / 0.2 = 2.5 and 0.1 /
        // 0.2 = 0.5. The mean is not weighted by characters; six at 0.1 and three at 0.3 would
        // give a mean of 0.167 and a factor of 3.
        EXPECT_DOUBLE_EQ(algorithm.scaleFactorFor(0.5), 2.5);
        EXPECT_DOUBLE_EQ(algorithm.scaleFactorFor(0.1), 0.5);
    }
    RichTextAlgorithm algorithm(source);
    EXPECT_DOUBLE_EQ(algorithm.normalizeSizesTo(0.5), 2.5);
    const RichText result = algorithm.getResult();
    const std::vector<double> sizes = runSizes(result);
    ASSERT_EQ(sizes.size(), 2u);
    EXPECT_NEAR(sizes[0], 0.25, 1e-12);
    EXPECT_NEAR(sizes[1], 0.75, 1e-12);
    const host::RichDocument document = documentOf(result);
    ASSERT_EQ(document.paragraphs.size(), 1u);
    // The stored height of 288 twips times 2.5 is 720, and it keeps the negative sign that marks
    // an exact height.
    EXPECT_EQ(document.paragraphs[0].format.lineSpacing, -720) << "the exact line height is scaled too";
    // Only the two sizes and the line height in use are left in the map.
    std::vector<std::pair<int32_t, double>> entries(result.getSizes().entries().begin(),
                                                    result.getSizes().entries().end());
    ASSERT_EQ(entries.size(), 3u);
    // The keys are the new inches in twips, such as 0.25 * 1440 = 360. The old keys 140, 288 and
    // 430 must be gone, or the map would grow with each scaling.
    EXPECT_EQ(entries[0].first, 360);
    EXPECT_NEAR(entries[0].second, 0.25, 1e-12);
    EXPECT_EQ(entries[1].first, 720);
    EXPECT_NEAR(entries[1].second, 0.5, 1e-12);
    EXPECT_EQ(entries[2].first, 1080);
    EXPECT_NEAR(entries[2].second, 0.75, 1e-12);
}

TEST(RichTextAlgorithm, TablesAndTextsWithoutSizesAreNeverRescaled)
{
    RichText table(fixture("table.rtf"));
    RichTextAlgorithm withTable(table);
    EXPECT_TRUE(withTable.hasTable());
    // This guard gives the next check its meaning: a factor other than 1 is available, so a result
    // of 1.0 must come from the refusal to scale tables.
    ASSERT_NE(withTable.scaleFactorFor(5.0), 1.0) << "the fixture's sizes are far from 5 inches";
    EXPECT_EQ(withTable.normalizeSizesTo(5.0), 1.0);
    EXPECT_EQ(runSizes(withTable.getResult()), runSizes(table)) << "the table's sizes stay";

    RichTextAlgorithm plain(twoSizes());
    EXPECT_FALSE(plain.hasTable());

    RichTextAlgorithm empty(RichText(kHeader + "\\pard\\par}"));
    // Without a run there is no size, which the range reports as -1 at both ends. The factor then
    // falls back to 1 instead of dividing by a size that does not exist.
    EXPECT_EQ(empty.getSizeRange(), (std::pair<double, double>(-1.0, -1.0)));
    EXPECT_EQ(empty.scaleFactorFor(0.5), 1.0);
    EXPECT_EQ(empty.normalizeSizesTo(0.5), 1.0);
}

TEST(RichTextAlgorithm, AlignmentColourAndTheFirstOfASetOfCharacters)
{
    const RichText mixed(kHeader + "\\pard\\qc\\f0\\fs24 One\\par\\pard\\qr Two\\par}");
    struct Case {
        int32_t set;
        int32_t stored;
    };
    // Alignments 1 to 3 are stored as given; 4, -7 and 0 all end up as 0. After the change both
    // paragraphs agree, so the algorithm reports a single value.
    for (const Case& c : {Case{4, 0}, Case{1, 1}, Case{2, 2}, Case{3, 3}, Case{-7, 0}, Case{0, 0}}) {
        RichTextAlgorithm algorithm(mixed);
        algorithm.setAlignment(c.set);
        for (const auto& paragraph : documentOf(algorithm.getResult()).paragraphs) {
            EXPECT_EQ(paragraph.format.alignment, c.stored) << "set " << c.set;
        }
        EXPECT_EQ(algorithm.getAlignment(), std::optional<int32_t>(c.stored));
    }
    {
        // The paragraphs differ: the alignment at the selection.
        RichTextAlgorithm algorithm(mixed);
        EXPECT_EQ(algorithm.getAlignment(), std::optional<int32_t>(1));
        // "One" takes positions 0 to 2 and its paragraph end 3, so 5 to 6 lies in "Two". An end of
        // -1 reaches to the end of the text and so covers both alignments.
        algorithm.control().setSelection({5, 6});
        EXPECT_EQ(algorithm.getAlignment(), std::optional<int32_t>(2));
        algorithm.control().setSelection({0, -1});
        EXPECT_EQ(algorithm.getAlignment(), std::nullopt) << "a selection over both is mixed";
    }
    {
        RichTextAlgorithm algorithm(mixed);
        algorithm.setColour(rgbColor(10, 20, 30));
        const host::RichDocument document = documentOf(algorithm.getResult());
        for (const auto& paragraph : document.paragraphs) {
            for (const auto& run : paragraph.runs) {
                // Index 0 is the automatic colour, so a set colour must have a higher index. The
                // colour is then compared through the table, because its place there is up to the
                // algorithm.
                ASSERT_GT(run.format.color, 0);
                EXPECT_EQ(*document.colors[size_t(run.format.color)], (host::RichColor{10, 20, 30}));
            }
        }
    }
    RichTextAlgorithm elevation(RichText(kHeader + "\\pard\\f0\\fs24 Elevation 12\\par}"));
    // "Elevation" fills positions 0 to 8 and the space 9, so the first digit is found at 10 to 11.
    EXPECT_EQ(elevation.findFirstOf(u"-+0123456789"), (std::pair<int64_t, int64_t>(10, 11)));
    // The earliest place in the text wins, not the order within the set: "v" is named first, but
    // "E" stands at 0.
    EXPECT_EQ(elevation.findFirstOf(u"vE"), (std::pair<int64_t, int64_t>(0, 1)));
    EXPECT_EQ(elevation.findFirstOf(u"xyz"), (std::pair<int64_t, int64_t>(-1, -1)));
    // The text has 12 characters and the paragraph end counts as one more, which gives 13. The
    // control's selection is then that whole range as well.
    EXPECT_EQ(elevation.getFullRange(), (std::pair<int64_t, int64_t>(0, 13)));
    EXPECT_EQ(elevation.control().getSelection(), (std::pair<int64_t, int64_t>(0, 13)));
}

TEST(RichTextAlgorithm, TheFormatSeveralTextsShareAndAnOverlayOfIt)
{
    const RichText bold(kHeader + "\\pard\\f1\\fs24\\b Strong\\b0\\par}");
    const RichText plain(kHeader + "\\pard\\f1\\fs24 Quiet \\cf1 red\\par}");
    const TextRunInfo shared = commonFormatOf({bold, plain});
    EXPECT_FALSE(shared.bold.has_value()) << "bold in one, plain in the other";
    EXPECT_EQ(shared.faceName, std::optional<std::string>("Times New Roman"));
    EXPECT_FALSE(shared.color.has_value()) << "one run is red";
    ASSERT_TRUE(shared.size.has_value());
    EXPECT_NEAR(*shared.size, 240.0 / 1440.0, 1e-12);
    EXPECT_EQ(commonFormatOf({bold}).bold, std::optional<bool>(true));
    const TextRunInfo none = commonFormatOf({});
    EXPECT_FALSE(none.faceName.has_value());
    EXPECT_FALSE(commonFormatOf({RichText(kHeader + "\\pard\\par}")}).size.has_value())
        << "a text without characters shares nothing";

    // Overlaying changes only the attributes the record carries.
    TextRunInfo italic;
    italic.italic = true;
    RichTextAlgorithm algorithm(bold);
    // The record carries italic alone. The attributes it leaves unset must not overwrite anything,
    // so bold and font 1 have to survive.
    algorithm.overlayEachCharacter(italic);
    const host::RichDocument document = documentOf(algorithm.getResult());
    ASSERT_FALSE(document.paragraphs[0].runs.empty());
    for (const auto& run : document.paragraphs[0].runs) {
        EXPECT_TRUE(run.format.italic);
        EXPECT_TRUE(run.format.bold) << "bold stays";
        EXPECT_EQ(run.format.font, 1);
    }
}

TEST(RichTextAlgorithm, AnAlgorithmOverALiveEditWritesTheResultBackWithSelectionAndTypingFormat)
{
    FakeLiveEdit live(twoSizes());
    // "Small " fills positions 0 to 5, so this selects "Big", the run of 0.3 inch.
    live.setSelection({6, 9});
    double factor = 0.0;
    {
        // The inner block ends the life of the algorithm, and its destructor does the write-back.
        // The checks on the live text therefore have to stand after the block.
        RichTextAlgorithm algorithm(live);
        factor = algorithm.normalizeSizesTo(0.5);
        EXPECT_EQ(live.loads, 0) << "nothing reaches the live text while the algorithm runs";
    }
    EXPECT_DOUBLE_EQ(factor, 2.5);
    EXPECT_EQ(live.loads, 1);
    EXPECT_EQ(live.getSelection(), (std::pair<int64_t, int64_t>(6, 9)));
    const std::vector<double> sizes = runSizes(live.mText);
    ASSERT_EQ(sizes.size(), 2u);
    EXPECT_NEAR(sizes[1], 0.75, 1e-12);
    // The selection's format, scaled with the text, is applied again.
    ASSERT_EQ(live.applied.size(), 1u);
    ASSERT_TRUE(live.applied[0].size.has_value());
    EXPECT_NEAR(*live.applied[0].size, 0.75, 1e-12);
}

TEST(RichTextAlgorithm, SizesBecomeFontHeightsByEachRunsFaceExceptInTables)
{
    const RichText text(kHeader + "\\pard\\f0\\fs24 Sans \\f1\\b\\fs40 Serif\\par}");
    RichTextAlgorithm algorithm(text);
    algorithm.convertToFontHeight();
    const std::vector<double> sizes = runSizes(algorithm.getResult());
    ASSERT_EQ(sizes.size(), 2u);
    // The expected scales are looked up with the same face and weight as the runs, bold for the
    // serif one. The sizes are 240 twips, a sixth of an inch, and 400 twips.
    const double sans = findTextMetrics(fontObj("Arial", false, false, false, false, 0)).heightScale();
    const double serif = findTextMetrics(fontObj("Times New Roman", true, false, false, false, 0)).heightScale();
    ASSERT_NE(sans, 1.0) << "the face has a height scale of its own";
    EXPECT_NEAR(sizes[0], sans / 6.0, 1e-12);
    EXPECT_NEAR(sizes[1], serif * 400.0 / 1440.0, 1e-12);

    RichText table(fixture("table.rtf"));
    RichTextAlgorithm inTable(table);
    inTable.convertToFontHeight();
    EXPECT_EQ(runSizes(inTable.getResult()), runSizes(table));
}

TEST(RichTextAlgorithm, ARangeIsReplacedInTheFormatOfItsFirstCharacterAndTheSameTextChangesNothing)
{
    RichTextAlgorithm elevation(RichText(kHeader + "\\pard\\f0\\fs24 Elevation \\b 12\\b0\\par}"));
    // A replacement equal to the present text returns false, so a caller can tell that there is
    // nothing to save.
    EXPECT_FALSE(elevation.replaceRange({10, 12}, u"12")) << "already the text";
    EXPECT_TRUE(elevation.replaceRange({10, 12}, u"140"));
    host::RichDocument document = documentOf(elevation.getResult());
    ASSERT_EQ(document.paragraphs.size(), 1u);
    ASSERT_EQ(document.paragraphs[0].runs.size(), 2u);
    EXPECT_EQ(document.paragraphs[0].runs[1].text, "140");
    EXPECT_TRUE(document.paragraphs[0].runs[1].format.bold) << "the format of the replaced digits";
    // The selection is left empty behind the new text: start 10 plus 3 characters is 13.
    EXPECT_EQ(elevation.control().getSelection(), (std::pair<int64_t, int64_t>(13, 13)));

    // Across a paragraph end the paragraphs join; a typed end splits one.
    RichTextAlgorithm two(RichText(kHeader + "\\pard\\qc\\f0\\fs24 One\\par\\pard\\qr Two\\par}"));
    // Positions 2 to 5 are "e", the paragraph end at 3 and the "T" of "Two". With the end replaced
    // too, one paragraph is left.
    EXPECT_TRUE(two.replaceRange({2, 5}, u"X\u00e9"));
    document = documentOf(two.getResult());
    ASSERT_EQ(document.paragraphs.size(), 1u);
    EXPECT_EQ(document.paragraphs[0].runs[0].text, "OnX\u00e9wo");
    // An empty range inserts. The carriage return stands for a paragraph end, so "O" is split from
    // the rest at position 1.
    EXPECT_TRUE(two.replaceRange({1, 1}, u"\r"));
    document = documentOf(two.getResult());
    ASSERT_EQ(document.paragraphs.size(), 2u);
    EXPECT_EQ(document.paragraphs[0].runs[0].text, "O");
    EXPECT_EQ(document.paragraphs[1].runs[0].text, "nX\u00e9wo");
}

} // namespace rich_text_algorithm_tests
