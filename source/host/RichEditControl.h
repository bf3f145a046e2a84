#pragma once
// The rich-edit control of this platform: a text of paragraphs and runs
// read from and written to the subset of RTF the program uses (font and
// colour tables, bold, italic, underline, strike-through, sizes, colours,
// alignment, indents, space before and after, exact and multiple line
// spacing, bullets and numbering, simple tables, \'hh and \uN), laid out
// and drawn with pango.
//
// RTF comes from plan files and the clipboard, so the reader trusts
// nothing: group depth, table sizes, font and colour counts, \bin lengths
// and \uN values are bounded; unknown destinations, pictures and embedded
// objects are skipped, a field shows its result text only; a damaged text
// is refused with a message and the control keeps what it held.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct _cairo;

namespace host {

struct RichColor {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    bool operator==(const RichColor&) const = default;
};

struct RichCharFormat {
    int32_t font = 0;        // index into the font table
    int32_t sizeTwips = 240; // whole twips, as RTF holds them (\fs is half points)
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    int32_t color = 0; // index into the colour table; 0 is the automatic colour
    bool operator==(const RichCharFormat&) const = default;
};

struct RichParaFormat {
    // 0 left, 1 centred, 2 right, 3 justified.
    int32_t alignment = 0;
    int32_t spaceBefore = 0; // twips
    int32_t spaceAfter = 0;
    // \sl: 0 single; positive at least, negative exactly that many twips;
    // with lineMultiple a multiple of single spacing in 240ths.
    int32_t lineSpacing = 0;
    bool lineMultiple = false;
    int32_t leftIndent = 0;
    int32_t rightIndent = 0;
    int32_t firstIndent = 0;
    // 0 none, 1 bullets, 2 decimal numbers from numberingStart.
    int32_t numbering = 0;
    int32_t numberingStart = 1;
    // A table row: its text holds one tab at the end of each cell.
    bool inTable = false;
    std::vector<int32_t> cellEdges; // right edge of each cell, twips
    bool operator==(const RichParaFormat&) const = default;
};

struct RichRun {
    std::string text; // UTF-8; a tab, U+000B for a line break
    RichCharFormat format;
    bool operator==(const RichRun&) const = default;
};

struct RichParagraph {
    RichParaFormat format;
    std::vector<RichRun> runs;
    RichCharFormat endFormat; // the format of the paragraph mark
    bool operator==(const RichParagraph&) const = default;
};

struct RichFont {
    std::string face = "Arial";
    std::string family = "fswiss";
    int32_t charset = 0;
    bool operator==(const RichFont&) const = default;
};

struct RichDocument {
    std::vector<RichFont> fonts;
    // Entry 0 is the automatic colour.
    std::vector<std::optional<RichColor>> colors;
    std::vector<RichParagraph> paragraphs;
    bool operator==(const RichDocument&) const = default;
};

// The bounds the reader holds outside input to.
constexpr int kRtfMaxGroupDepth = 100;
constexpr int kRtfMaxTableCells = 64;
constexpr int kRtfMaxFonts = 1024;
constexpr int kRtfMaxColors = 1024;

// The code points of UTF-8 text (U+FFFD for each byte of a broken
// sequence), and one code point appended as UTF-8.
std::vector<uint32_t> decodeUtf8(const std::string& text);
void appendCode(std::string& out, uint32_t code);

// Reads RTF into the document; false with a message (and the document
// untouched) when the text is not RTF or is damaged.
bool readRtf(const std::string& rtf, RichDocument& document, std::string& error);
std::string writeRtf(const RichDocument& document);
// The text of every paragraph, each but the last ended by "\r".
std::string plainTextOf(const RichDocument& document);

// A rectangle in inches.
struct RichExtent {
    double left = 0.0;
    double top = 0.0;
    double right = 0.0;
    double bottom = 0.0;
};

class RichEditControl {
public:
    RichEditControl();
    ~RichEditControl();
    RichEditControl(const RichEditControl&) = delete;
    RichEditControl& operator=(const RichEditControl&) = delete;

    // Replaces the text; false with a message when the RTF is damaged, the
    // text and sizes held before are kept then.
    bool setRtf(const std::string& rtf, std::string* error = nullptr);
    std::string getRtf() const;
    const RichDocument& document() const { return mDocument; }
    RichDocument& document() { return mDocument; }

    // The exact sizes, in inches, behind the whole twips the runs hold.
    void setExactSizes(std::map<int32_t, double> sizes) { mExactSizes = std::move(sizes); }
    const std::map<int32_t, double>& exactSizes() const { return mExactSizes; }

    std::string getPlainText() const { return plainTextOf(mDocument); }
    // Characters, each paragraph end counting one, as the selection counts.
    int64_t characterCount() const;

    // The selection, in characters; (0, -1) selects everything.
    std::pair<int64_t, int64_t> getSelection() const { return mSelection; }
    void setSelection(std::pair<int64_t, int64_t> selection) { mSelection = selection; }
    void selectAll() { mSelection = {0, -1}; }

    // The lines of the text as (start, end exclusive) in characters: each
    // paragraph, cut where it holds a line break, without its paragraph mark
    // or the break; empty lines are left out.
    std::vector<std::pair<int64_t, int64_t>> getLineRanges() const;

    // --- Changes stretch by stretch; the selection stays as it was. ---------
    // Each character from first to last (inclusive) in its own format; a
    // paragraph end changes the format of its mark.
    void modifyEachCharacter(std::pair<int64_t, int64_t> range, const std::function<void(RichCharFormat&)>& modifier);
    // Every character with its format; the visitor may change both, and a
    // character it clears stays as it was.
    void visitEachCharacter(const std::function<void(RichCharFormat&, std::optional<uint32_t>&)>& visitor);
    // Replaces every occurrence within a paragraph (in the format of its first
    // character); replaced text is not searched again. False when the text
    // does not occur.
    bool replaceAll(const std::string& find, const std::string& replacement);

    // The nearest ratio n / d (both 1..64) to the factor; a factor no
    // ratio comes nearer to than 0/1 keeps 0/1.
    static std::pair<int32_t, int32_t> nearestZoom(double factor);
    void setZoom(double factor) { mZoom = nearestZoom(factor); }
    std::pair<int32_t, int32_t> getZoom() const { return mZoom; }

    // The laid-out text: left, 0, right, height in inches, wrapped to the
    // width (0 or less: no wrapping); an empty text is all zeros.
    RichExtent getExtent(double pageWidthInches) const;
    // Draws the whole text with its top left corner at the user origin of
    // the cairo context, whose unit is one pixel of pixelsPerInch; wrapped
    // to the width (0 or less: no wrapping). With an override every run
    // takes that colour (0x00RRGGBB). The text is laid out at the fine
    // resolution it is measured at and drawn scaled, so it wraps where its
    // extent says.
    void renderTo(_cairo* cr, double pixelsPerInch, double pageWidthInches,
                  std::optional<uint32_t> overrideColor = std::nullopt) const;

    // How many times the text has been laid out; measuring and then drawing
    // the same text at the same width lays it out once.
    int64_t layoutCount() const { return mLayoutCount; }

private:
    struct LaidText;
    // The text laid out at the width (and in the colour), kept with what it
    // was laid out from, and laid out afresh when any of that differs.
    const LaidText& laidOut(double pageWidthInches, std::optional<uint32_t> colour) const;

    RichDocument mDocument;
    std::map<int32_t, double> mExactSizes;
    mutable std::shared_ptr<LaidText> mLaid;
    mutable int64_t mLayoutCount = 0;
    std::pair<int64_t, int64_t> mSelection{0, 0};
    std::pair<int32_t, int32_t> mZoom{1, 1};
};

// A hidden control nobody else holds, from a pool of ten; a fresh one,
// not pooled, when all ten are in use. Its exact sizes are cleared.
std::shared_ptr<RichEditControl> acquireHiddenControl();

} // namespace host
