// The rich-edit control (RTF subset reader and writer, layout), the text box
// object and its record, and drawing boxes through the renderer.
#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/ByteBuilder.h"
#include "document/Document.h"
#include "document/baseIOStream.h"
#include "draw/DrawFixture.h"
#include "error/MessagingSystem.h"
#include "foundation/transform.h"
#include "foundation/devTrans.h"
#include "host/RichEditControl.h"
#include "text/CreateRichTextBehavior.h"
#include "text/KeywordInserter.h"
#include "text/RichTextTraversal.h"
#include "text/TextRunInfo.h"
#include "text/TextSizeMap.h"
#include "text/RichTextRenderer.h"
#include "text/TextBox.h"
#include "InkBounds.h"

using namespace draw_test;
using testing_support::ByteBuilder;
using text_test::InkBox;
using text_test::inkOf;

namespace {

// A file that cannot be opened gives an empty string, so a caller should check for that before
// reading it as RTF.
std::string fixture(const std::string& name)
{
    std::ifstream in(std::filesystem::path(OLVARO_TEST_SOURCE_DIR) / "text" / "data" / name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The check does not end the test: after a failed read the caller still gets a document, and it
// may have no paragraphs or runs to index.
host::RichDocument readOrFail(const std::string& rtf)
{
    host::RichDocument document;
    std::string error;
    EXPECT_TRUE(host::readRtf(rtf, document, error)) << error;
    return document;
}

// The runs of every paragraph, with their formats, as one comparable text.
std::string describe(const host::RichDocument& document)
{
    // Each paragraph becomes one line. The brackets hold alignment, space before and after, line
    // spacing (with "m" for a multiple), numbering kind and start, and the number of cell edges;
    // every run follows with face, twips, style letters and colour. Fonts and colours are written
    // out by value, so two documents that number their tables differently still compare equal.
    std::string out;
    for (const auto& p : document.paragraphs) {
        const auto& f = p.format;
        out += "[a" + std::to_string(f.alignment) + " sb" + std::to_string(f.spaceBefore) + " sa" +
               std::to_string(f.spaceAfter) + " sl" + std::to_string(f.lineSpacing) + (f.lineMultiple ? "m" : "") +
               " n" + std::to_string(f.numbering) + "/" + std::to_string(f.numberingStart) +
               (f.inTable ? " table" : "") + " cells" + std::to_string(f.cellEdges.size()) + "]";
        for (const auto& run : p.runs) {
            const auto& c = run.format;
            const auto& face = document.fonts.at(size_t(c.font)).face;
            std::string colour = "auto";
            // Index 0 and an empty table slot both mean the automatic colour, so they are
            // described alike as "auto".
            if (c.color > 0 && document.colors.at(size_t(c.color))) {
                const auto& rgb = *document.colors[size_t(c.color)];
                colour = std::to_string(rgb.red) + "," + std::to_string(rgb.green) + "," + std::to_string(rgb.blue);
            }
            out += "<" + face + " " + std::to_string(c.sizeTwips) + (c.bold ? " b" : "") + (c.italic ? " i" : "") +
                   (c.underline ? " u" : "") + " " + colour + ">" + run.text;
        }
        out += "\n";
    }
    return out;
}

} // namespace

TEST(RtfReader, FixturesKeepTheirFormatsWrittenAndReadBack)
{
    struct Case {
        const char* file;
        const char* plain;
        const char* formats;
    };
    // The last two cases have no format text and compare their characters only. In the plain text
    // a carriage return separates paragraphs and a tab ends each table cell.
    const Case cases[] = {
        {"bold.rtf", "Plain bold and italic Times",
         "[a0 sb0 sa0 sl0 n0/1 cells0]<Arial 240>Plain <Arial 240 b auto>bold<Arial 240> and <Arial 240 i "
         "auto>italic<Arial 240> <Times New Roman 240 auto>Times\n"},
        {"sizes.rtf", "small large\rexact",
         "[a0 sb0 sa0 sl0 n0/1 cells0]<Arial 120 auto>small <Arial 480 auto>large\n"
         "[a1 sb120 sa240 sl-360 n0/1 cells0]<Arial 480 auto>exact\n"},
        {"colours.rtf", "red blue auto",
         "[a0 sb0 sa0 sl0 n0/1 cells0]<Arial 240 255,0,0>red <Arial 240 0,0,255>blue<Arial 240 auto> auto\n"},
        {"numbering.rtf", "first\rsecond\rdot",
         "[a0 sb0 sa0 sl0 n2/3 cells0]<Arial 240 auto>first\n[a0 sb0 sa0 sl0 n2/3 cells0]<Arial 240 auto>second\n"
         "[a0 sb0 sa0 sl0 n1/1 cells0]<Arial 240 auto>dot\n"},
        {"table.rtf", "one\ttwo\t\rafter",
         "[a0 sb0 sa0 sl0 n0/1 table cells2]<Arial 240 auto>one\ttwo\t\n[a0 sb0 sa0 sl0 n0/1 cells0]<Arial 240 "
         "auto>after\n"},
        {"unicode.rtf", "caf\u00e9\u20ac \u2014\U0001F600", nullptr},
        {"nested.rtf", "abcdefghlink", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string rtf = fixture(c.file);
        ASSERT_FALSE(rtf.empty());
        const host::RichDocument first = readOrFail(rtf);
        EXPECT_EQ(host::plainTextOf(first), c.plain);
        if (c.formats != nullptr) {
            // Sizes and colours named, defaults spelled out: "auto" is the
            // automatic colour.
            std::string expected = c.formats;
            std::string got = describe(first);
            // Runs in the automatic colour print it only after a colour
            // change; compare without the default marker.
            auto strip = [](std::string s) {
                // The marker is removed from both sides, so "<Arial 240 b auto>" and "<Arial 240
                // b>" count as the same. A run with a real colour keeps its numbers, and a wrong
                // colour is still found.
                for (size_t at; (at = s.find(" auto>")) != std::string::npos;) {
                    s.replace(at, 6, ">");
                }
                return s;
            };
            EXPECT_EQ(strip(got), strip(expected));
        }
        // The written form may differ from the fixture, so it is judged by its meaning: read back,
        // it must describe the same document. Writing that document again must then give identical
        // text, or files would change with each save.
        const std::string written = host::writeRtf(first);
        const host::RichDocument second = readOrFail(written);
        EXPECT_EQ(describe(second), describe(first)) << written;
        EXPECT_EQ(host::writeRtf(second), written);
    }
    // Nested groups give back each level's format when they close.
    const host::RichDocument nested = readOrFail(fixture("nested.rtf"));
    std::string bold;
    std::string italic;
    std::string underlined;
    for (const auto& run : nested.paragraphs.front().runs) {
        bold += run.format.bold ? run.text : "";
        italic += run.format.italic ? run.text : "";
        underlined += run.format.underline ? run.text : "";
    }
    // The three sets lie inside one another: "d" has all three formats, "c" and "e" lose
    // underline, "b" and "f" keep only bold. A reader that did not restore the outer format at a
    // closing brace would carry letters such as "g" into these strings.
    EXPECT_EQ(bold, "bcdef");
    EXPECT_EQ(italic, "cde");
    EXPECT_EQ(underlined, "d");
}

TEST(RtfReader, DamagedTextIsRefusedWithAMessageAndTheControlKeepsItsText)
{
    const std::string good = fixture("bold.rtf");
    // The outer group counts as a level too. With the full number of inner groups the text is one
    // level too deep, while the text further down has one inner group fewer and is just accepted.
    std::string deep = "{\\rtf1";
    for (int i = 0; i < host::kRtfMaxGroupDepth; ++i) {
        deep += "{";
    }
    deep += "x";
    for (int i = 0; i < host::kRtfMaxGroupDepth; ++i) {
        deep += "}";
    }
    deep += "}";
    std::string cells = "{\\rtf1\\trowd";
    // The loop includes its limit, so the row defines one cell more than is allowed.
    for (int i = 0; i <= host::kRtfMaxTableCells; ++i) {
        cells += "\\cellx" + std::to_string(100 * (i + 1));
    }
    cells += "\\pard\\intbl a\\cell\\row}";
    // Each entry pairs a damaged text with a piece of the message it must produce, so that a
    // refusal for another reason does not pass. The damage includes binary blocks longer than the
    // text or of negative length, and a number too large for 32 bits.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {good.substr(0, good.size() / 2), "ends before its groups are closed"},
        {deep, "nests its groups too deeply"},
        {"{\\rtf1{\\pict\\bin999 abc}}", "binary block"},
        {"{\\rtf1{\\pict\\bin-1 abc}}", "binary block"},
        {"{\\rtf1 \\u70000?}", "Unicode character"},
        {"{\\rtf1 \\u-40000?}", "Unicode character"},
        {"{\\rtf1 \\'4}", "character code"},
        {"{\\rtf1 \\fs12345678901 x}", "number"},
        {"plain words", "not RTF"},
        {"", "not RTF"},
        {cells, "too many cells"},
    };
    host::RichEditControl control;
    ASSERT_TRUE(control.setRtf(good));
    // The comparison uses what the control writes itself, not the fixture, since its output need
    // not match the text it read. Had a failed read replaced even part of the document, this would
    // change.
    const std::string before = control.getRtf();
    for (const auto& [rtf, message] : cases) {
        std::string error;
        EXPECT_FALSE(control.setRtf(rtf, &error)) << rtf;
        EXPECT_NE(error.find(message), std::string::npos) << rtf << " -> " << error;
        EXPECT_EQ(control.getRtf(), before);
    }
    // Just within the bounds it reads.
    std::string deepest = "{\\rtf1";
    for (int i = 1; i < host::kRtfMaxGroupDepth; ++i) {
        deepest += "{";
    }
    deepest += "x";
    for (int i = 1; i < host::kRtfMaxGroupDepth; ++i) {
        deepest += "}";
    }
    EXPECT_TRUE(control.setRtf(deepest + "}"));
    EXPECT_EQ(control.getPlainText(), "x");
    // The three raw bytes after the space are an opening brace, a closing brace and a backslash.
    // They must be skipped by count: read as RTF they would open or close groups, and "after"
    // would be lost or misplaced.
    EXPECT_TRUE(control.setRtf("{\\rtf1{\\pict\\bin3 {}\\}after}"));
    EXPECT_EQ(control.getPlainText(), "after");
}

TEST(RtfWriter, SpecialCharactersAndTextOutsideTheCodePageSurviveARoundTrip)
{
    // The default text has one paragraph without characters. Its size of 120 twips, 6 points, is
    // held by the format of the paragraph end, and the run added below takes that format so that
    // its font index is valid.
    host::RichDocument document = readOrFail(TextBox::kDefaultRtf);
    ASSERT_EQ(document.paragraphs.size(), 1u);
    EXPECT_EQ(host::plainTextOf(document), "");
    EXPECT_EQ(document.paragraphs.front().endFormat.sizeTwips, 120);
    // The characters cover separate paths of the writer: the three that RTF itself uses, a tab,
    // two from the code page, one outside it, and one beyond 16 bits, which RTF can only express
    // as a pair of numbers.
    const std::string words = "a\\b{c}d\te\u00e9\u20ac\u0416\U0001F600";
    document.paragraphs.front().runs.push_back(host::RichRun{words, document.paragraphs.front().endFormat});
    const std::string rtf = host::writeRtf(document);
    // The cast matters because plain char may be signed; a byte from 0x80 up would then be
    // negative and pass the comparison.
    EXPECT_TRUE(std::all_of(rtf.begin(), rtf.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        << "the RTF holds 7-bit characters only: " << rtf;
    EXPECT_EQ(host::plainTextOf(readOrFail(rtf)), words);
}

TEST(RichEditControl, ZoomMeasureAndPool)
{
    // The zoom is given as numerator and denominator. Zero still has a denominator of 1, so the
    // pair can always be divided.
    EXPECT_EQ(host::RichEditControl::nearestZoom(1.0), std::make_pair(1, 1));
    EXPECT_EQ(host::RichEditControl::nearestZoom(0.5), std::make_pair(1, 2));
    EXPECT_EQ(host::RichEditControl::nearestZoom(0.0), std::make_pair(0, 1));
    EXPECT_EQ(host::RichEditControl::nearestZoom(2.0 / 3.0), std::make_pair(2, 3));

    host::RichEditControl control;
    ASSERT_TRUE(control.setRtf(TextBox::kDefaultRtf));
    // A negative width means that lines are not wrapped. A text without characters measures zero
    // in height too, although its paragraph end has a size.
    const host::RichExtent empty = control.getExtent(-1.0);
    EXPECT_EQ(empty.left, 0.0);
    EXPECT_EQ(empty.top, 0.0);
    EXPECT_EQ(empty.right, 0.0);
    EXPECT_EQ(empty.bottom, 0.0);

    ASSERT_TRUE(control.setRtf("{\\rtf1{\\fonttbl{\\f0\\fswiss Arial;}}\\pard\\fs36 Hello Hello\\par}"));
    const host::RichExtent plain = control.getExtent(-1.0);
    EXPECT_GT(plain.right, 0.5);
    // One line of 18 points is about a quarter of an inch high.
    EXPECT_NEAR(plain.bottom, 0.25 * 1.15, 0.06);
    ASSERT_TRUE(control.setRtf("{\\rtf1{\\fonttbl{\\f0\\fswiss Arial;}}\\pard\\b\\fs36 Hello Hello\\par}"));
    EXPECT_GT(control.getExtent(-1.0).right, plain.right);
    // Wrapped to less than its width the text takes two lines.
    const host::RichExtent wrapped = control.getExtent(plain.right * 0.7);
    EXPECT_LT(wrapped.right, plain.right);
    EXPECT_NEAR(wrapped.bottom, 2.0 * plain.bottom, 0.02);
    // An exact line height of a quarter inch.
    ASSERT_TRUE(control.setRtf("{\\rtf1\\pard\\sl-360\\slmult0 a\\line b\\line c\\par}"));
    // The two line breaks make three lines, and an exact height of 360 twips is 0.25 inch: 3 *
    // 0.25 = 0.75, whatever the size of the letters.
    EXPECT_NEAR(control.getExtent(-1.0).bottom, 0.75, 0.01);
    // An exact size behind the twips draws the text at that size.
    ASSERT_TRUE(control.setRtf("{\\rtf1\\pard\\fs12 Wide words\\par}"));
    const double atSix = control.getExtent(-1.0).right;
    // The key is the size in twips that the text carries, 120 for 6 points, and the value is the
    // size to draw in inches. Twelve points in place of six makes the line about twice as wide.
    control.setExactSizes({{120, 12.0 / 72.0}});
    EXPECT_NEAR(control.getExtent(-1.0).right / atSix, 2.0, 0.15);

    // All twelve are held at the same time, so none may be handed out twice. The pointers in the
    // vector are what keeps them taken.
    std::vector<std::shared_ptr<host::RichEditControl>> held;
    for (int i = 0; i < 12; ++i) {
        held.push_back(host::acquireHiddenControl());
    }
    for (size_t i = 0; i < held.size(); ++i) {
        for (size_t j = i + 1; j < held.size(); ++j) {
            EXPECT_NE(held[i].get(), held[j].get());
        }
    }
    // Handed back, a pooled control is handed out again, its sizes cleared.
    // (It keeps its text, which the next user replaces.) The first one taken
    // is a pooled one whatever other tests still hold.
    host::RichEditControl* again = held[0].get();
    again->setExactSizes({{120, 1.0}});
    ASSERT_TRUE(again->setRtf("{\\rtf1 kept}"));
    // Letting go of the pointer is what hands the control back. The plain pointer kept above
    // serves to recognise it and owns nothing.
    held[0].reset();
    auto next = host::acquireHiddenControl();
    EXPECT_EQ(next.get(), again);
    // A user of a pooled control must load a text before measuring, since the last one is still in
    // it. The sizes are cleared because old entries would silently change the size of another text
    // with the same twips.
    EXPECT_EQ(next->getPlainText(), "kept");
    EXPECT_TRUE(next->exactSizes().empty());
}

// Measured and then drawn, a text is laid out once, and drawn where its
// extent says at any resolution; any change to what it is laid out from
// lays it out afresh.
TEST(RichEditControl, AMeasuredTextIsDrawnFromItsOneLayoutWithinItsExtent)
{
    host::RichEditControl control;
    ASSERT_TRUE(control.setRtf("{\\rtf1{\\fonttbl{\\f0\\fswiss Arial;}}\\pard\\fs36 Hello wide words to wrap\\par}"));
    // Layouts are counted from here, so those made while the text was loaded do not matter.
    const int64_t start = control.layoutCount();
    const host::RichExtent extent = control.getExtent(1.0);
    EXPECT_EQ(control.layoutCount(), start + 1);
    ASSERT_GT(extent.bottom, 0.5) << "the words take several lines";

    for (const double ppi : {96.0, 200.0}) {
        const int side = int(std::ceil(2.0 * ppi));
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, side, side);
        cairo_t* cr = cairo_create(surface);
        // The width is the 1.0 inch used for measuring. Another width would need a new layout, and
        // the drawing could then break its lines differently from the measured extent.
        control.renderTo(cr, ppi, 1.0);
        // Cairo may hold back drawing, so the surface has to be flushed before its pixels are read
        // directly.
        cairo_surface_flush(surface);
        const unsigned char* data = cairo_image_surface_get_data(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        int right = -1;
        int bottom = -1;
        for (int y = 0; y < side; ++y) {
            for (int x = 0; x < side; ++x) {
                // A pixel has 4 bytes, and the one at offset 3 is its alpha on a little-endian
                // machine. Rows are stepped by the stride, which may be larger than 4 * side.
                if (data[y * stride + x * 4 + 3] != 0) {
                    right = std::max(right, x);
                    bottom = std::max(bottom, y);
                }
            }
        }
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
        EXPECT_EQ(control.layoutCount(), start + 1) << "drawn at " << ppi << " ppi";
        EXPECT_LE(right, int(std::ceil(extent.right * ppi)) + 1) << ppi;
        EXPECT_LE(bottom, int(std::ceil(extent.bottom * ppi)) + 1) << ppi;
        // The last line is drawn: ink reaches into the extent's last fifth.
        EXPECT_GT(bottom, int(0.8 * extent.bottom * ppi)) << ppi;
    }

    // Changed through its document, its sizes or its width, or drawn in
    // another colour, the text is laid out again, once for each.
    control.document().paragraphs.front().runs.front().format.bold = true;
    const host::RichExtent bold = control.getExtent(1.0);
    EXPECT_EQ(control.layoutCount(), start + 2);
    EXPECT_GE(bold.bottom, extent.bottom);
    // The text is 360 twips, 0.25 inch, and this entry draws it at 0.5, so the wrapped text must
    // become higher.
    control.setExactSizes({{360, 0.5}});
    EXPECT_GT(control.getExtent(1.0).bottom, bold.bottom);
    EXPECT_EQ(control.layoutCount(), start + 3);
    control.getExtent(2.0);
    EXPECT_EQ(control.layoutCount(), start + 4);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 8, 8);
    cairo_t* cr = cairo_create(surface);
    control.renderTo(cr, 96.0, 2.0, 0xFF0000u);
    // The second drawing has the same width and colour, so the two calls add one layout together.
    // The tiny surface is enough because only the count is checked.
    control.renderTo(cr, 96.0, 2.0, 0xFF0000u);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    EXPECT_EQ(control.layoutCount(), start + 5);
}

TEST(TextBoxObject, NewBoxesScalingResizingAndEquivalence)
{
    {
        // A box without a document gets the sizes of a plan: 48 by 48 with margins of 1. At 1/72
        // text inch per logical inch, one point of text covers one inch of the plan.
        TextBox box(nullptr);
        EXPECT_EQ(box.getWidth(), 48.0);
        EXPECT_EQ(box.getLength(), 48.0);
        EXPECT_EQ(box.getMargin(0), 1.0);
        EXPECT_EQ(box.getMargin(3), 1.0);
        EXPECT_DOUBLE_EQ(box.getEmbeddedText().getSourceTextInchPerLogicalInch(), 1.0 / 72.0);
        EXPECT_EQ(box.getAxis().getVector().dy, -1.0);
        EXPECT_TRUE(box.isAutoWidth() && box.isAutoHeight() && box.isLayerColorText() && box.isCadStyleFontSizing());
        EXPECT_FALSE(box.isBorderDisplayed());
        EXPECT_TRUE(box.isEmpty());
        EXPECT_EQ(box.getTypeNameStringId(), 6129);
        EXPECT_EQ(box.which(), 296);
    }
    {
        Document layout;
        layout.setLayout(true);
        // The returned pointer is owned by the test. The box is declared after the document, so it
        // is destroyed first.
        std::unique_ptr<TextBox> box(createDefaultTextBox(&layout));
        EXPECT_EQ(box->getWidth(), 2.0);
        EXPECT_EQ(box->getLength(), 2.0);
        EXPECT_EQ(box->getMargin(2), 1.0 / 16.0);
        EXPECT_DOUBLE_EQ(box->getEmbeddedText().getSourceTextInchPerLogicalInch(), 2.0 / 3.0);
    }
    TextBox box(nullptr);
    // Doubling the box halves the text inches per logical inch, from 1/72 to 1/144, which makes
    // the text twice as large on the plan. The margins grow from 1 to 2 with it.
    box.scale(Location2(0.0, 0.0), 2.0, 2.0);
    EXPECT_DOUBLE_EQ(box.getEmbeddedText().getSourceTextInchPerLogicalInch(), 1.0 / 144.0);
    EXPECT_EQ(box.getMargin(1), 2.0);
    // A factor of 0 must be ignored. Applied, it would reduce the margins to 0 and divide the text
    // scale by 0.
    box.scale(Location2(0.0, 0.0), 0.0, 0.0);
    EXPECT_DOUBLE_EQ(box.getEmbeddedText().getSourceTextInchPerLogicalInch(), 1.0 / 144.0);
    EXPECT_EQ(box.getMargin(1), 2.0);

    TextBox sized(nullptr);
    // Resizing one side by hand ends the automatic size in that direction only: side 1 sets the
    // width and side 3 the length.
    sized.resizeSide(1, 30.0);
    EXPECT_FALSE(sized.isAutoWidth());
    EXPECT_TRUE(sized.isAutoHeight());
    TextBox tall(nullptr);
    tall.resizeSide(3, 30.0);
    EXPECT_TRUE(tall.isAutoWidth());
    EXPECT_FALSE(tall.isAutoHeight());

    TextBox other(nullptr);
    // The other box was scaled above and has margins of 2 and a scale of 1/144, yet it still
    // counts as equivalent to a new one. The border flag does make a difference.
    EXPECT_TRUE(other.isEquivalentTo(box));
    other.setBorderDisplayed(true);
    EXPECT_FALSE(other.isEquivalentTo(box));

    TextBox aligned(nullptr);
    aligned.setSourceText(RichTextRenderer::withPlainText(RichText(TextBox::kDefaultRtf), "one\ntwo"));
    const std::string rtf = aligned.getEmbeddedText().getSourceText().getRtf();
    // Alignment 4 is not one a box accepts, and the text must come back without a changed
    // character. The newline given above has become a paragraph end, which plain text shows as a
    // carriage return.
    aligned.setAlignment(4);
    EXPECT_EQ(aligned.getEmbeddedText().getSourceText().getRtf(), rtf);
    aligned.setAlignment(2);
    EXPECT_EQ(aligned.getAlignment(), 2);
    EXPECT_EQ(RichTextRenderer::instance().plainText(aligned.getEmbeddedText().getSourceText()), "one\rtwo");
}

TEST(TextBoxObject, AutoSizeFollowsTheTextAndKeepsTheAlignedEdge)
{
    struct Case {
        int alignment;
        // Which point of the top edge stays: 0 left, 1 middle, 2 right.
        int anchor;
    };
    // Justified text, alignment 3, keeps the middle of its edge as centred text does. In the
    // placing tool's test below it goes with left-aligned text instead.
    for (const Case c : {Case{0, 0}, Case{1, 1}, Case{2, 2}, Case{3, 1}}) {
        SCOPED_TRACE(c.alignment);
        TextBox box(nullptr);
        box.setAxis(pvector(Location2(100.0, 200.0), Vector2(0.0, -1.0, 48.0)));
        box.setSourceText(RichTextRenderer::withPlainText(RichText(TextBox::kDefaultRtf), "Kitchen"));
        box.setAlignment(c.alignment);
        // The point is found by walking from the text corner along the across direction by
        // nothing, half or all of the width, so it stays right for a box that is turned.
        auto edgePoint = [&box](int which) {
            const TextBox::TextRect r = box.getTextRect();
            const double along = which == 0 ? 0.0 : which == 1 ? r.width / 2.0 : r.width;
            return Location2(r.corner.x + r.across.dx * along, r.corner.y + r.across.dy * along);
        };
        // Both values have to be taken before fitToText, which changes the width and moves the
        // axis to make up for it.
        const Location2 before = edgePoint(c.anchor);
        const double top = box.getTextRect().corner.y;
        box.fitToText();
        EXPECT_LT(box.getWidth(), 48.0);
        EXPECT_GT(box.getWidth(), 2.0);
        EXPECT_LT(box.getLength(), 20.0);
        const Location2 after = edgePoint(c.anchor);
        EXPECT_NEAR(after.x, before.x, 1e-9);
        EXPECT_NEAR(after.y, before.y, 1e-9);
        EXPECT_NEAR(box.getTextRect().corner.y, top, 1e-9);
    }
    // An empty box keeps its size.
    TextBox empty(nullptr);
    empty.fitToText();
    EXPECT_EQ(empty.getWidth(), 48.0);
    EXPECT_EQ(empty.getLength(), 48.0);
    // Margins wider than the box give the whole box to the text.
    TextBox narrow(nullptr);
    // The two side margins of 1 need 2.0, more than the width of 1.5, so they are dropped in that
    // direction. The other direction keeps them: 48 - 2 = 46.
    narrow.setWidth(1.5);
    EXPECT_EQ(narrow.getTextRect().width, 1.5);
    EXPECT_EQ(narrow.getTextRect().height, 46.0);
}

TEST(TextBoxObject, TheToolPutsTheClickAtTheEndOfTheTopEdgeTheAlignmentNames)
{
    // The axis runs through the middle of the box, 20 wide. To put the left end of the top edge on
    // the click the axis starts 10 to the right of it, for the right end 10 to the left, and for
    // the middle on the click itself.
    const std::pair<int, double> cases[] = {{0, 10.0}, {3, 10.0}, {1, 0.0}, {2, -10.0}};
    for (const auto& [alignment, shift] : cases) {
        TextBox box(nullptr);
        box.setSourceText(RichTextRenderer::withPlainText(RichText(TextBox::kDefaultRtf), "x"));
        box.setAlignment(alignment);
        box.setWidth(20.0);
        placeTextBoxAtAnchor(box, Location2(50.0, 60.0));
        EXPECT_NEAR(box.getAxis().getStart().x, 50.0 + shift, 1e-12) << alignment;
        EXPECT_NEAR(box.getAxis().getStart().y, 60.0, 1e-12) << alignment;
    }
}

namespace {

std::vector<uint8_t> writtenBox(TextBox& box)
{
    std::vector<uint8_t> bytes;
    Dyn_BuffIOStream out(bytes, 1537, 0);
    box.write(out);
    return bytes;
}

// The text part of a record as a version lays it out.
ByteBuilder boxTextPart(int32_t version, const std::string& rtf, uint32_t flags, double scale)
{
    // The part grows with the version. From 1487 on it has a size map, here one entry that gives
    // 140 twips as 0.1 inch, and from 1500 on four margins. A reader that misses either step would
    // leave bytes over or take a margin for something else.
    ByteBuilder b;
    b.str(rtf);
    if (version >= 1487) {
        b.i32(1).i32(140).f64(0.1);
    }
    b.u32(flags).f64(scale);
    if (version >= 1500) {
        b.f64(0.5).f64(0.25).f64(2.0).f64(3.0);
    }
    return b;
}

} // namespace

TEST(TextBoxRecord, LayoutsOfEachVersionAndDamage)
{
    TextBox box(nullptr);
    box.setSourceText(RichTextRenderer::withPlainText(RichText(TextBox::kDefaultRtf), "Kitchen"));
    // The value sets many bits beside the border flag. They must survive writing and reading, so
    // no bit may be masked off on the way.
    box.setFlags(0xFFFFFF81u | TextBox::kDisplayBorder);
    box.setMargin(2, 5.0);
    std::vector<uint8_t> bytes = writtenBox(box);
    {
        Dyn_BuffIOStream in(bytes, 1537, 0);
        TextBox back;
        back.read(in);
        EXPECT_EQ(in.remaining(), 0u);
        EXPECT_EQ(back.getFlags(), box.getFlags());
        EXPECT_EQ(back.getMargin(2), 5.0);
        EXPECT_EQ(back.getEmbeddedText().getSourceText(), box.getEmbeddedText().getSourceText());
        EXPECT_DOUBLE_EQ(back.getEmbeddedText().getSourceTextInchPerLogicalInch(), 1.0 / 72.0);
        // Equal bytes on the second writing show that nothing in the record is lost, including
        // fields this test does not compare by name.
        EXPECT_EQ(writtenBox(back), bytes);
    }
    const std::string rtf = "{\\rtf1 Kitchen}";
    struct Case {
        int32_t version;
        double scale;
        size_t sizes;
        double margin;
    };
    // Each version sits beside a change of layout. At 1486 there is no size map and the stored
    // scale is divided by 1440, so 2.0 reads as 2.0 / 1440. At 1499 the map is there and the scale
    // is taken as it stands, but the margins keep their default of 1.0 until 1500 stores them.
    for (const Case c : {Case{1486, 2.0 / 1440.0, 0, 1.0}, Case{1499, 2.0, 1, 1.0}, Case{1500, 2.0, 1, 0.5}}) {
        SCOPED_TRACE(c.version);
        std::vector<uint8_t> part = boxTextPart(c.version, rtf, 0x12345678u, 2.0).get();
        Dyn_BuffIOStream in(part, c.version, 0);
        TextBox back;
        back.readTextPart(in);
        EXPECT_EQ(in.remaining(), 0u);
        EXPECT_EQ(back.getEmbeddedText().getSourceText().getRtf(), rtf);
        EXPECT_EQ(back.getEmbeddedText().getSourceText().getSizes().size(), c.sizes);
        EXPECT_DOUBLE_EQ(back.getEmbeddedText().getSourceTextInchPerLogicalInch(), c.scale);
        EXPECT_EQ(back.getMargin(0), c.margin);
        EXPECT_EQ(back.getFlags(), 0x12345678u);
    }
    // An empty text: length 0 and one zero byte.
    {
        TextBox blank;
        std::vector<uint8_t> out;
        Dyn_BuffIOStream stream(out, 1537, 0);
        blank.getEmbeddedText().getSourceText().write(stream);
        // The nine bytes are four for the length, the zero byte after the text, and four for a
        // size map without entries.
        EXPECT_EQ(out, (std::vector<uint8_t>{0, 0, 0, 0, 0, 0, 0, 0, 0}));
    }
    // A length beyond the bytes left is refused and the box is unchanged.
    {
        std::vector<uint8_t> part = boxTextPart(1537, rtf, 0, 2.0).get();
        // The two lowest bytes of the length become 0x7FFF, or 32767, far more than the part
        // holds. The read must throw before it stores anything, so both text and margin still have
        // their defaults.
        part[0] = 0xFF;
        part[1] = 0x7F;
        Dyn_BuffIOStream in(part, 1537, 0);
        TextBox back(nullptr);
        EXPECT_ANY_THROW(back.readTextPart(in));
        EXPECT_EQ(back.getEmbeddedText().getSourceText().getRtf(), TextBox::kDefaultRtf);
        EXPECT_EQ(back.getMargin(0), 1.0);
    }
    // Damaged formatting is reported; the characters stay as plain text.
    {
        // Remembering the count first leaves messages from earlier tests out of the search below.
        const uint64_t start = getMessagingSystem().recordCount();
        std::vector<uint8_t> part = boxTextPart(1537, "{\\rtf1 Kit{chen", 0, 2.0).get();
        Dyn_BuffIOStream in(part, 1537, 0);
        TextBox back;
        back.readTextPart(in);
        // The stored RTF must no longer contain the damaged string as it stood, because its brace
        // would break the next read too. The characters are kept as text, and so the plain text
        // still shows them.
        EXPECT_EQ(back.getEmbeddedText().getSourceText().getRtf().find("{\\rtf1 Kit{chen"), std::string::npos);
        EXPECT_NE(RichTextRenderer::instance().plainText(back.getEmbeddedText().getSourceText()).find("Kit{chen"),
                  std::string::npos);
        size_t told = 0;
        for (const MessageRecord& record : getMessagingSystem().historySince(start)) {
            told += record.code == TextBox::kDamagedRichText ? 1 : 0;
        }
        // One damaged text gives exactly one message of this code, so the user is not told twice
        // about the same box.
        EXPECT_EQ(told, 1u);
    }
}

namespace {

// A box of "Hello" in 0.25-inch bold (18 points) whose text starts at the
// point, a point of text an inch of the plan at one pixel an inch.
std::unique_ptr<TextBox> helloBox(const Location2& start, double degrees)
{
    auto box = std::make_unique<TextBox>(nullptr);
    box->setSourceText(RichText("{\\rtf1{\\fonttbl{\\f0\\fswiss Arial;}}\\pard\\b\\fs36 Hello\\par}"));
    // With automatic sizing left on, the box could shrink to its text and would no longer be the
    // 80 by 30 that the drawing checks count on.
    box->setAutoWidth(false);
    box->setAutoHeight(false);
    box->setWidth(80.0);
    box->setAxis(pvector(start, Vector2(0.0, -1.0, 30.0)));
    for (int i = 0; i < 4; ++i) {
        box->setMargin(i, 0.0);
    }
    if (degrees != 0.0) {
        const Location2 centre = box->getAxis().getMidPoint();
        ::transform turn;
        // The transform turns about the origin, so the centre is moved there first and back
        // afterwards. In another order the box would swing away from its place.
        turn.applyOperation(::transform::kTranslate, -centre.x, -centre.y);
        turn.applyOperation(::transform::kRotate, std::cos(degrees * M_PI / 180.0), std::sin(degrees * M_PI / 180.0));
        turn.applyOperation(::transform::kTranslate, centre.x, centre.y);
        box->transform(turn);
    }
    return box;
}

// Plan y up, device y down, as plan windows show plans.
devTrans planView(double width, double height, bool mirrored = false)
{
    devTrans t;
    // The scaling comes before the shift, so a plan y becomes height - y: in a view of 300 the
    // plan point (100, 200) is drawn at (100, 100). Mirrored, x becomes width - x and the same
    // point is drawn at (200, 100).
    t.scaleBy(mirrored ? -1.0 : 1.0, -1.0);
    t.translate(mirrored ? width : 0.0, height);
    return t;
}

// The subclass gives tests a way to set the resolution, which is otherwise not a public call of
// the context.
struct ResolutionContext : windContext {
    using windContext::windContext;
    void setResolution(double x, double y) { setDeviceResolution(x, y); }
};

} // namespace

TEST(RichTextDrawing, TextIsDrawnAtItsPlaceTurnedWithTheBoxAndNotWithoutPixels)
{
    // Angles very close to half a turn, from either side, are drawn at one fixed value just below
    // it. An angle 0.004 short of pi is replaced, while 179.5 degrees, about 0.0087 short, is left
    // as it is.
    EXPECT_EQ(RichTextRenderer::drawingAngle(M_PI), 3.1399926535897933);
    EXPECT_EQ(RichTextRenderer::drawingAngle(-M_PI), 3.1399926535897933);
    EXPECT_EQ(RichTextRenderer::drawingAngle(M_PI - 0.004), 3.1399926535897933);
    EXPECT_EQ(RichTextRenderer::drawingAngle(179.5 * M_PI / 180.0), 179.5 * M_PI / 180.0);
    EXPECT_EQ(RichTextRenderer::drawingAngle(0.5), 0.5);

    Scene scene(300, 300);
    scene.context.setTransform(planView(300, 300));
    const Location2 start(150.0, 150.0);
    auto box = helloBox(start, 0.0);
    box->drawObject(scene.context);
    // The inked area of the upright text is the measure for the turned and the mirrored drawing
    // below.
    const InkBox upright = inkOf(scene.target);
    ASSERT_GT(upright.count, 30u);
    // Inside the box: the text starts at the top left corner and reads to
    // the right, about a quarter inch (18 pixels) of bold capitals high.
    const Location2 corner = scene.context.planToDevice(box->getTextRect().corner);
    EXPECT_GE(upright.x0, int(corner.x) - 1);
    EXPECT_LE(upright.x0, int(corner.x) + 4);
    EXPECT_GE(upright.y0, int(corner.y) - 1);
    EXPECT_LE(upright.y1 - upright.y0, 20);
    EXPECT_GE(upright.y1 - upright.y0, 10);
    EXPECT_GT(upright.x1 - upright.x0, 30);

    // Half a turn: the text hangs above and reads back to the left of the
    // box's turned corner.
    Scene turned(300, 300);
    turned.context.setTransform(planView(300, 300));
    auto back = helloBox(start, 180.0);
    back->drawObject(turned.context);
    const InkBox down = inkOf(turned.target);
    ASSERT_GT(down.count, 30u);
    const Location2 turnedCorner = turned.context.planToDevice(back->getTextRect().corner);
    // After half a turn the text corner is at the lower right on the screen, so the ink must end
    // there and spread to the left and upwards.
    EXPECT_LE(down.x1, int(turnedCorner.x) + 1);
    EXPECT_LE(down.y1, int(turnedCorner.y) + 1);
    // Turned letters fall differently on the pixels, so the amount of ink is compared with a
    // tolerance of a quarter and not exactly.
    EXPECT_NEAR(double(down.count), double(upright.count), double(upright.count) * 0.25);

    // A mirroring view reads the text from the other top corner, not
    // mirrored: the same ink, shifted.
    Scene mirrored(300, 300);
    mirrored.context.setTransform(planView(300, 300, true));
    auto seen = helloBox(start, 0.0);
    seen->drawObject(mirrored.context);
    const InkBox flipped = inkOf(mirrored.target);
    EXPECT_NEAR(double(flipped.count), double(upright.count), double(upright.count) * 0.1);
    // In this view the text corner is shown at the right end of the top edge. Starting there as
    // usual would run the text out of the box, so it must begin at the other end.
    const Location2 right = mirrored.context.planToDevice(seen->getTextRect().corner);
    // The text ends at the mirrored corner, reading left to right.
    EXPECT_LE(flipped.x1, int(right.x) + 1);
    // The box is 80 pixels wide, and one more is allowed for rounding. The unchanged top row shows
    // that the text was shifted sideways only.
    EXPECT_GE(flipped.x0, int(right.x) - 81);
    EXPECT_EQ(flipped.y0, upright.y0);

    // No pixels per inch, or an empty text: nothing.
    Target blank(300, 300);
    ResolutionContext none(&scene.view, blank.holder);
    // The context is set up like that of a scene, with layers and transform, so the missing ink
    // can only come from the resolution.
    none.setLayerGroup(&scene.layers.mGroup);
    none.setTransform(planView(300, 300));
    // A resolution of zero in one direction is enough to stop the drawing. The box is the one that
    // left ink above.
    none.setResolution(0.0, 96.0);
    box->drawObject(none);
    EXPECT_TRUE(blank.painted().empty());
    Scene emptyScene(300, 300);
    emptyScene.context.setTransform(planView(300, 300));
    TextBox empty(nullptr);
    empty.setAxis(pvector(start, Vector2(0.0, -1.0, 30.0)));
    empty.drawObject(emptyScene.context);
    EXPECT_TRUE(emptyScene.target.painted().empty());
}

TEST(RichTextTraversal, ReplaceAllModifyEachCharacterAndTheSelectionKept)
{
    host::RichEditControl control;
    ASSERT_TRUE(control.setRtf("{\\rtf1\\pard abab\\par}"));
    control.setSelection({1, 2});
    // Each match is replaced once and the search goes on behind the new text. Searching the
    // inserted "abab" again would never end.
    EXPECT_TRUE(control.replaceAll("ab", "abab"));
    EXPECT_EQ(control.getPlainText(), "abababab");
    EXPECT_EQ(control.getSelection(), std::make_pair(int64_t(1), int64_t(2)));
    ASSERT_TRUE(control.setRtf("{\\rtf1\\pard a{\\b bc}\\par}"));
    EXPECT_FALSE(control.replaceAll("x", "y"));
    EXPECT_EQ(control.getPlainText(), "abc");
    // A match across two formats takes the format of its first character.
    EXPECT_TRUE(control.replaceAll("ab", "XY"));
    // "ab" began in the plain run and ended in the bold one, so "XY" is plain throughout. The "c"
    // behind the match keeps its own bold run.
    ASSERT_EQ(control.document().paragraphs.front().runs.size(), 2u);
    EXPECT_EQ(control.document().paragraphs.front().runs[0].text, "XY");
    EXPECT_FALSE(control.document().paragraphs.front().runs[0].format.bold);
    EXPECT_TRUE(control.document().paragraphs.front().runs[1].format.bold);

    // Positions 3, 4 and 5 across a paragraph end: "abc" + end (3), "de"
    // (4, 5), "f" stays.
    ASSERT_TRUE(control.setRtf("{\\rtf1\\pard abc\\par def\\par}"));
    control.setSelection({0, 1});
    int calls = 0;
    // The second number is itself included here: 3 to 5 are three positions and three calls. A
    // selection such as {1, 2} differs, since its end lies behind the last character.
    control.modifyEachCharacter({3, 5}, [&calls](host::RichCharFormat& format) {
        format.bold = true;
        ++calls;
    });
    EXPECT_EQ(calls, 3);
    const auto& paragraphs = control.document().paragraphs;
    EXPECT_TRUE(paragraphs[0].endFormat.bold);
    EXPECT_FALSE(paragraphs[0].runs.front().format.bold);
    // Only "de" was changed, so the run "def" has to be split before "f". The paragraph mark has
    // no run, and its change shows in the end format of the first paragraph.
    ASSERT_EQ(paragraphs[1].runs.size(), 2u);
    EXPECT_EQ(paragraphs[1].runs[0].text, "de");
    EXPECT_TRUE(paragraphs[1].runs[0].format.bold);
    EXPECT_FALSE(paragraphs[1].runs[1].format.bold);
    EXPECT_EQ(control.getSelection(), std::make_pair(int64_t(0), int64_t(1)));

    // A visitor that upper-cases letters changes only those; a cleared
    // character stays.
    ASSERT_TRUE(control.setRtf("{\\rtf1\\pard a1{\\i b}\\par}"));
    // The visitor gets the format and the character together. Resetting the character means
    // leaving it alone, not deleting it, so the "1" is still there afterwards. Lower-case letters
    // are 32 above their capitals.
    control.visitEachCharacter([](host::RichCharFormat&, std::optional<uint32_t>& code) {
        if (*code == '1') {
            code.reset();
        } else if (*code >= 'a' && *code <= 'z') {
            *code -= 32;
        }
    });
    EXPECT_EQ(control.getPlainText(), "A1B");
    EXPECT_TRUE(control.document().paragraphs.front().runs.back().format.italic);
}

// Format changes take the coarsest stretch whose format is whole enough:
// one font throughout is one step, lines of one font each go line by line,
// a line of mixed fonts character by character (each keeping its face);
// the user's selection is kept by every one of them.
TEST(RichTextTraversal, ChangesTakeTheCoarsestStretchOfOneFontAndKeepTheSelection)
{
    host::RichEditControl control;
    TextSizeMap sizes;
    int calls = 0;
    // The modifier counts how often it is run, which tells into how many stretches a function cut
    // the text. The counter is shared by reference, so it has to be set back to 0 before each
    // count.
    const RunInfoModifier bolden = [&calls](TextRunInfo& info) {
        info.bold = true;
        ++calls;
    };
    const auto kept = std::make_pair(int64_t(1), int64_t(2));
    const auto boldCharacters = [&control]() {
        int bold = 0;
        for (const host::RichParagraph& paragraph : control.document().paragraphs) {
            for (const host::RichRun& run : paragraph.runs) {
                // Characters are counted after decoding, not as bytes. Paragraph marks are in no
                // run and so are never counted, even when they are bold.
                bold += run.format.bold ? int(host::decodeUtf8(run.text).size()) : 0;
            }
        }
        return bold;
    };

    // The lines: paragraphs cut at line breaks, empty ones left out.
    ASSERT_TRUE(control.setRtf("{\\rtf1\\pard one\\line two\\par\\par three\\par}"));
    using Range = std::pair<int64_t, int64_t>;
    // "one" takes 0 to 3 with its end excluded, and the line break stands at 3. "two" follows at 4
    // to 7, its mark at 7, the mark of the empty paragraph at 8, and "three" starts at 9.
    EXPECT_EQ(control.getLineRanges(), (std::vector<Range>{{0, 3}, {4, 7}, {9, 14}}));
    control.setSelection(kept);
    calls = 0;
    modifyEachLine(control, sizes, bolden);
    EXPECT_EQ(calls, 3);
    // 3 + 3 + 5 letters are bold.
    EXPECT_EQ(boldCharacters(), 11);
    EXPECT_EQ(control.getSelection(), kept);

    struct Case {
        const char* rtf;
        int calls;
        int bold;
    };
    // The six calls of the last case are the letters a, b, c and d and the paragraph mark, one
    // each, and then the line "big" in one step. Seven letters are bold, as the mark is not
    // counted.
    const std::vector<Case> cases = {
        // One font and one size: the whole text in one step.
        {"{\\rtf1{\\fonttbl{\\f0\\fswiss Arial;}}\\pard\\fs20 small\\par small\\par}", 1, 10},
        // One font in two sizes, a size to a line: line by line.
        {"{\\rtf1{\\fonttbl{\\f0\\fswiss Arial;}}\\pard\\fs20 small\\par\\fs40 big\\par}", 2, 8},
        // A line of two fonts: its four characters and its mark one by one.
        {"{\\rtf1{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\froman Times New Roman;}}\\pard\\fs20 ab{\\f1 cd}\\par\\fs40 "
         "big\\par}",
         6, 7},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(control.setRtf(c.rtf)) << c.rtf;
        control.setSelection(kept);
        calls = 0;
        modifyUniformFont(control, sizes, bolden);
        EXPECT_EQ(calls, c.calls) << c.rtf;
        EXPECT_EQ(boldCharacters(), c.bold) << c.rtf;
        EXPECT_EQ(control.getSelection(), kept) << c.rtf;
    }
    // Each character of the mixed line kept its face.
    std::string faces;
    // The control still holds the last case, so this must stay directly after the loop. The
    // letters are ASCII, which is why bytes can be counted as characters.
    for (const host::RichRun& run : control.document().paragraphs.front().runs) {
        for (size_t i = 0; i < run.text.size(); ++i) {
            faces += control.document().fonts[size_t(run.format.font)].face.substr(0, 1);
        }
    }
    EXPECT_EQ(faces, "AATT");

    // Positions 3, 4 and 5, one at a time.
    ASSERT_TRUE(control.setRtf("{\\rtf1\\pard abc\\par def\\par}"));
    control.setSelection(kept);
    calls = 0;
    modifyEachCharacter(control, {3, 5}, sizes, bolden);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(boldCharacters(), 2) << "the first paragraph's mark, d and e";
    EXPECT_EQ(control.getSelection(), kept);

    // The whole text at once; the selection's format on all of it; an empty
    // control calls nothing.
    calls = 0;
    // The text is mixed at this point, with bold only on some characters, and is still changed by
    // a single call, unlike with modifyUniformFont.
    modifyWhole(control, sizes, bolden);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(boldCharacters(), 6);
    EXPECT_EQ(control.getSelection(), kept);
    control.setSelection({0, 1});
    // The format is taken from the first character alone, but the result goes to the whole text,
    // so the letters outside the selection lose their bold too.
    modifyAll(control, sizes, [](TextRunInfo& info) { info.bold = false; });
    EXPECT_EQ(boldCharacters(), 0);
    // A selection whose format the modifier leaves as it was is not written.
    control.setSelection({0, 2});
    control.document().paragraphs.front().runs.front().format.italic = true;
    // Unsetting an attribute means no statement about it, which is not the same as turning it off.
    // The italic set directly on the run must therefore stay.
    modifySelection(control, sizes, [](TextRunInfo& info) { info.italic.reset(); });
    EXPECT_TRUE(control.document().paragraphs.front().runs.front().format.italic);
    ASSERT_TRUE(control.setRtf("{\\rtf1}"));
    calls = 0;
    modifyWhole(control, sizes, bolden);
    EXPECT_EQ(calls, 0);

    // An empty modifier throws when it is to be run; the selection is kept.
    ASSERT_TRUE(control.setRtf("{\\rtf1\\pard one\\par}"));
    control.setSelection(kept);
    // The selection is moved from line to line during the work, so it has to be put back on the
    // way out of an exception as well.
    EXPECT_THROW(modifyEachLine(control, sizes, RunInfoModifier()), std::bad_function_call);
    EXPECT_EQ(control.getSelection(), kept);
}

TEST(RichTextMacros, TheDisplayCopyHoldsTheExpandedTextAndTheSourceStaysAsWritten)
{
    // Without a document the inserter has nothing to fill a file macro with, so the results below
    // do not depend on a file name.
    const KeywordInserter inserter(nullptr, nullptr, Location2(0.0, 0.0));
    host::RichEditControl control;
    ASSERT_TRUE(control.setRtf("{\\rtf1\\pard plain \\'b1 text\\par}"));
    // False means that there was nothing to expand, and the caller can keep the text it has. The
    // character written as a code page escape must not be disturbed by the search for macros.
    EXPECT_FALSE(inserter.expandInRichEdit(control));
    EXPECT_EQ(control.getPlainText(), "plain \u00b1 text");
    ASSERT_TRUE(control.setRtf("{\\rtf1\\pard 50%% \\'b1{\\b %file}!\\par}"));
    EXPECT_TRUE(inserter.expandInRichEdit(control));
    // "%%" is one percent sign, a file macro without a document is empty,
    // and the character keeps its place.
    EXPECT_EQ(control.getPlainText(), "50% \u00b1!");

    TextBox box(nullptr);
    box.setSourceText(RichTextRenderer::withPlainText(RichText(TextBox::kDefaultRtf), "100%% sure"));
    const RichText source = box.getEmbeddedText().getSourceText();
    // The call returns a reference to the display copy held by the embedded text. The source is
    // compared after the call, since expanding in place would save "100% sure" and lose the macro.
    const RichText& display = box.getEmbeddedText().prepare(&inserter);
    EXPECT_EQ(RichTextRenderer::instance().plainText(display), "100% sure");
    EXPECT_EQ(box.getEmbeddedText().getSourceText(), source);
    // A text with macros has to be prepared again for each use, because their values may have
    // changed in between.
    EXPECT_TRUE(box.getEmbeddedText().needsPrepare());
    // Without macros the copy is made once and kept.
    TextBox still(nullptr);
    still.setSourceText(RichTextRenderer::withPlainText(RichText(TextBox::kDefaultRtf), "no macros"));
    const RichText* first = &still.getEmbeddedText().prepare(&inserter);
    EXPECT_FALSE(still.getEmbeddedText().needsPrepare());
    // The same address shows that the copy is reused instead of a second object being made.
    EXPECT_EQ(&still.getEmbeddedText().prepare(&inserter), first);
}

TEST(RichTextFormats, SpacingKindsExactHeightsMixedWeightsAndFaceFallbacks)
{
    // Multiples of single spacing, in 240ths: 1.25 lines reads one and a
    // half, 2.25 double.
    EXPECT_EQ(lineSpacingKind(300, true), TextRunInfo::kOneAndAHalf);
    EXPECT_EQ(lineSpacingKind(540, true), TextRunInfo::kDouble);
    // The second argument tells a multiple from a height. With it set, 240 is one line, 300 is
    // 1.25 lines and 540 is 2.25; without it, a negative value is an exact height in twips and 0
    // is single spacing.
    EXPECT_EQ(lineSpacingKind(240, true), TextRunInfo::kSingle);
    EXPECT_EQ(lineSpacingKind(0, false), TextRunInfo::kSingle);
    EXPECT_EQ(lineSpacingKind(-360, false), TextRunInfo::kExact);
    // The names are matched without regard to case, and a missing name falls back too.
    for (const char* face : {"SYSTEM", "system", "Cordia New", "CORDIA NEW", ""}) {
        EXPECT_EQ(fallbackFontFace(face), "Arial") << face;
    }
    EXPECT_EQ(fallbackFontFace("Times New Roman"), "Times New Roman");

    host::RichEditControl control;
    TextSizeMap sizes;
    ASSERT_TRUE(control.setRtf("{\\rtf1{\\fonttbl{\\f0\\fswiss System;}}\\pard a{\\b b}c\\par}"));
    // The bold "b" between two plain letters leaves bold unset, while italic, equal throughout, is
    // a definite false. The face is already the replacement, although the font table still says
    // System.
    TextRunInfo all = getRangeInfo(control, {0, -1}, sizes);
    EXPECT_FALSE(all.bold.has_value());
    EXPECT_EQ(all.italic, false);
    EXPECT_EQ(all.faceName, std::string("Arial"));
    // Applying a mixed format changes what is present and keeps each weight.
    all.italic = true;
    // The unset bold is skipped, so the three runs stay apart and differ in weight. Writing it as
    // false would have made the "b" plain.
    applyToRange(control, {0, -1}, all, sizes);
    const auto& runs = control.document().paragraphs.front().runs;
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_FALSE(runs[0].format.bold);
    EXPECT_TRUE(runs[1].format.bold);
    EXPECT_TRUE(runs[0].format.italic && runs[1].format.italic && runs[2].format.italic);

    // An exact line height of a quarter inch: 360 twips, read back exact.
    TextRunInfo exact;
    exact.lineSpacing = TextRunInfo::kExact;
    exact.exactLineSpacing = 0.25;
    applyToRange(control, {0, -1}, exact, sizes);
    // 0.25 * 1440 = 360, stored negative because that is how RTF marks an exact height.
    EXPECT_EQ(control.document().paragraphs.front().format.lineSpacing, -360);
    const TextRunInfo back = getRangeInfo(control, {0, -1}, sizes);
    EXPECT_EQ(back.lineSpacing, TextRunInfo::kExact);
    EXPECT_EQ(back.exactLineSpacing, 0.25);
    // A size of the user's survives the whole twips of the text.
    TextRunInfo sized;
    sized.size = 0.1251;
    // 0.1251 inch is 180.144 twips and the text can only hold 180, which would read back as 0.125.
    // The exact value is kept in the size map, so the same map must be passed when reading.
    applyToRange(control, {1, 2}, sized, sizes);
    EXPECT_EQ(getRangeInfo(control, {1, 2}, sizes).size, 0.1251);
    EXPECT_FALSE(getRangeInfo(control, {0, 3}, sizes).size.has_value());
    // The first letter was outside the range and still has the 12 points, 240 twips, that text
    // without a size gets. Together with the changed letter it makes the size of 0 to 3 mixed.
    EXPECT_EQ(getRangeInfo(control, {0, 1}, sizes).size, 240.0 / 1440.0);
    EXPECT_EQ(control.getPlainText(), "abc");
}

TEST(RichTextDrawing, ASelectedBoxShowsItsOutlineAndSingleColourDrawsNoText)
{
    auto drawn = [](bool selected, bool singleColour, bool border) {
        Scene scene(300, 300);
        scene.context.setTransform(planView(300, 300));
        auto box = helloBox(Location2(150.0, 150.0), 0.0);
        box->setBorderDisplayed(border);
        // The selector has to stay alive while the box is drawn, since it is what sets the layer
        // and colour for the context.
        drawingContext::layerSelector layer(scene.context, 0, 1, 0, rgbColor(0, 0, 0));
        scene.context.setSingleColorMode(singleColour);
        if (selected) {
            box->drawSelected(scene.context, int16_t(-1));
        } else {
            box->drawObject(scene.context);
        }
        // A selected box shows an outline, but its own border setting must be the same after
        // drawing as before.
        EXPECT_EQ(box->isBorderDisplayed(), border);
        // Pixels on the box's left edge (the outline), and inside it (the text).
        const Location2 corner = scene.context.planToDevice(box->getTextRect().corner);
        int edge = 0;
        int inside = 0;
        for (const auto& [x, y] : scene.target.painted()) {
            // The outline is looked for on the left edge more than 20 pixels below the corner,
            // beneath the single line of about 18 pixels, so letters are not taken for it. The
            // text is counted in the top 25 rows, clear of the side edges of the 80 pixel box.
            if (std::abs(x - int(std::lround(corner.x))) <= 1 && y > corner.y + 20) {
                ++edge;
            } else if (x > corner.x + 2 && x < corner.x + 78 && y > corner.y && y < corner.y + 25) {
                ++inside;
            }
        }
        return std::make_pair(edge, inside);
    };
    const auto plain = drawn(false, false, false);
    EXPECT_EQ(plain.first, 0);
    EXPECT_GT(plain.second, 30);
    const auto selected = drawn(true, false, false);
    EXPECT_GT(selected.first, 3);
    EXPECT_GT(selected.second, 30);
    // The border is switched on here, so an outline is expected while the letters must be left
    // out.
    const auto feedback = drawn(false, true, true);
    EXPECT_GT(feedback.first, 3);
    EXPECT_EQ(feedback.second, 0);
}

TEST(RichTextFormats, MergingIntersectingOrderingAndTheFontOfARecord)
{
    RichTextFormat base;
    base.bold = true;
    base.color = rgbColor(10, 20, 30);
    base.faceName = std::string("Arial");
    base.numberingStart = 3;
    RichTextFormat merged = base;
    // An empty format states nothing, so merging it in must change nothing.
    merged.mergeFrom(RichTextFormat{});
    EXPECT_FALSE(merged.differs(base));
    RichTextFormat other = base;
    other.color = rgbColor(10, 20, 31);
    other.italic = false;
    other.numberingStart = 9;
    merged.mergeFrom(other);
    // Italic is false, but it is set, and so it is taken over. The numbering start is not: it
    // stays 3 although the other format says 9.
    EXPECT_EQ(merged.italic, false);
    EXPECT_EQ(merged.numberingStart, uint16_t(3));

    RichTextFormat common = base;
    RichTextFormat recoloured = base;
    recoloured.color = rgbColor(1, 2, 3);
    // What the two formats disagree on becomes unset, and what they share is kept.
    common.intersectWith(recoloured);
    EXPECT_FALSE(common.color.has_value());
    EXPECT_EQ(common.bold, true);
    EXPECT_EQ(common.faceName, std::string("Arial"));

    RichTextFormat start = base;
    start.numberingStart = 7;
    // Neither is less than the other, so the ordering treats formats that differ only in their
    // numbering start as equal. This agrees with differs(); otherwise a sorted container could
    // hold two formats that the rest of the code takes for one.
    EXPECT_FALSE(start < base);
    EXPECT_FALSE(base < start);
    EXPECT_FALSE(start.differs(base));
    EXPECT_FALSE(base < base);
    // Unset is less than set; colours by their packed value (blue weighs most).
    RichTextFormat unset;
    EXPECT_TRUE(unset < base);
    RichTextFormat red = base;
    red.color = rgbColor(255, 0, 0);
    RichTextFormat blue = base;
    blue.color = rgbColor(0, 0, 1);
    // Red 255 packs to 255, while blue 1 packs to 1 * 65536, so the faint blue is the larger.
    EXPECT_TRUE(red < blue);

    const host::LogFont none = RichTextFormat{}.toLogFont();
    EXPECT_EQ(none.height, 0);
    EXPECT_EQ(none.charSet, 1);
    // Weight 0 says that none was asked for. A bold that is set to false gives 400 instead, as the
    // next font shows.
    EXPECT_EQ(none.weight, 0);
    RichTextFormat longFace;
    longFace.faceName = std::string(40, 'F');
    longFace.size = 11.5;
    longFace.bold = false;
    const host::LogFont font = longFace.toLogFont();
    // A face name has room for 32 characters with its end mark, so 31 of the 40 are kept. The
    // height of 11.5 is rounded to 12.
    EXPECT_EQ(font.faceName.size(), 31u);
    EXPECT_EQ(font.height, 12);
    EXPECT_EQ(font.weight, 400);
    RichTextFormat spaced;
    spaced.setExactLineSpacing(0.25);
    // Setting the height also sets the kind of spacing, so a caller cannot leave a height behind
    // that the kind ignores.
    EXPECT_EQ(spaced.lineSpacing, TextRunInfo::kExact);
}
