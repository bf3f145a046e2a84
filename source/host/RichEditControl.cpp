/*
 * Reads RTF into paragraphs of formatted runs, writes such a document back, edits its characters,
 * and measures and draws it with Pango and Cairo. RtfReader walks the text once and builds a
 * RichDocument; writeRtf() produces words that the same reader understands. RichEditControl holds
 * one document, and its editing methods split a paragraph into single characters with explode()
 * and join them again with implode(). getExtent() and renderTo() share a cached layout from
 * laidOut(), which is rebuilt when the document, sizes, page width or colour differ.
 */
#include "host/RichEditControl.h"

#include <algorithm>
#include <array>
#include <cairo.h>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <pango/pangocairo.h>

#include "host/FontFaces.h"
#include "host/FontGlyphs.h"

namespace host {

namespace {

// Windows-1252 bytes 0x80-0x9F; 0 marks the bytes without a character.
constexpr std::array<uint16_t, 32> kHigh1252{
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Only 0x80 to 0x9F need the table; other bytes equal their code points. Byte 0x80 gives 0x20AC,
// and byte 0x81, which has no character, gives 0xFFFD.
uint32_t codeOf1252(unsigned char byte)
{
    if (byte >= 0x80 && byte < 0xA0) {
        const uint16_t code = kHigh1252[byte - 0x80];
        return code != 0 ? code : 0xFFFD;
    }
    return byte;
}

// The Windows-1252 byte of a code point; -1 when it has none.
int byteOf1252(uint32_t code)
{
    // The codes 0x80 to 0x9F are control characters in Unicode and not what these bytes mean in
    // Windows-1252, so they fall through to the table and end as -1.
    if (code < 0x80 || (code >= 0xA0 && code <= 0xFF)) {
        return int(code);
    }
    for (size_t i = 0; i < kHigh1252.size(); ++i) {
        if (kHigh1252[i] != 0 && kHigh1252[i] == code) {
            // The index is the distance from 0x80: 0x2019 stands at index 18 and becomes byte
            // 0x92.
            return int(0x80 + i);
        }
    }
    return -1;
}

} // namespace

void appendCode(std::string& out, uint32_t code)
{
    // Surrogates and values beyond Unicode have no valid UTF-8 form and are replaced, so what is
    // appended is always well formed. As an example of the branches below, 0x20AC takes the third
    // and gives E2 82 AC.
    if (code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
        code = 0xFFFD;
    }
    if (code < 0x80) {
        out.push_back(char(code));
    } else if (code < 0x800) {
        out.push_back(char(0xC0 | (code >> 6)));
        out.push_back(char(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
        out.push_back(char(0xE0 | (code >> 12)));
        out.push_back(char(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(char(0x80 | (code & 0x3F)));
    } else {
        out.push_back(char(0xF0 | (code >> 18)));
        out.push_back(char(0x80 | ((code >> 12) & 0x3F)));
        out.push_back(char(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(char(0x80 | (code & 0x3F)));
    }
}

// The code points of UTF-8 text; a broken sequence gives U+FFFD per byte.
std::vector<uint32_t> decodeUtf8(const std::string& text)
{
    std::vector<uint32_t> codes;
    codes.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        // The leading bits tell the length: 0xE2 shifted by 4 is 14, so three bytes. A
        // continuation byte, or a byte that starts no sequence, gives 0.
        int length = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (length == 0 || i + size_t(length) > text.size()) {
            codes.push_back(0xFFFD);
            ++i;
            continue;
        }
        // Strips the length bits from the first byte: for three bytes the mask is 0x7F >> 3 =
        // 0x0F, so 0xE2 contributes 2.
        uint32_t code = length == 1 ? c : c & (0x7F >> length);
        bool good = true;
        for (int k = 1; k < length; ++k) {
            const auto d = static_cast<unsigned char>(text[i + size_t(k)]);
            if ((d & 0xC0) != 0x80) {
                good = false;
                break;
            }
            code = (code << 6) | (d & 0x3F);
        }
        if (!good) {
            codes.push_back(0xFFFD);
            // Steps over the first byte only, so a good character right behind a broken sequence
            // is still decoded.
            ++i;
            continue;
        }
        codes.push_back(code);
        i += size_t(length);
    }
    return codes;
}

namespace {

// --- Reading --------------------------------------------------------------

enum class Destination { Text, FontTable, FontEntry, ColorTable, Skip, Numbering };

// What an RTF group confines: read() saves a copy at each opening brace and restores it at the
// matching closing one. The paragraph format is not part of it, so paragraph settings made inside
// a group, such as those of \pn, outlast the group.
struct GroupState {
    Destination destination = Destination::Text;
    RichCharFormat format;
    int unicodeSkip = 1;
};

// Reads one text once: read() moves the finished document out of the reader. The reader keeps only
// a reference to the text, which must outlive it.
class RtfReader {
public:
    explicit RtfReader(const std::string& rtf) : mText(rtf) {}

    bool read(RichDocument& out, std::string& error);

private:
    bool fail(const std::string& message)
    {
        mError = message;
        return false;
    }
    bool controlWord(const std::string& word, bool hasValue, int64_t value);
    void addCode(uint32_t code);
    void addText(const std::string& utf8);
    void endParagraph();
    void finishFontEntry();

    const std::string& mText;
    size_t mAt = 0;
    // The states of the enclosing groups; mState is that of the innermost open one.
    std::vector<GroupState> mStack;
    GroupState mState;
    RichDocument mDocument;
    RichParaFormat mPara;
    RichParagraph mCurrent;
    // RTF font numbers to table indexes.
    std::map<int64_t, int32_t> mFontIds;
    // The font entry being collected, until its semicolon or closing brace hands it to
    // finishFontEntry().
    int64_t mEntryId = 0;
    RichFont mEntry;
    std::string mEntryName;
    RichColor mColor;
    // Tells an entry without components, which means no given colour, from one that is explicitly
    // black.
    bool mColorSet = false;
    int mSkipAfterUnicode = 0;
    uint32_t mHighSurrogate = 0;
    // Set by \* and consumed by the next control word.
    bool mIgnorableNext = false;
    std::string mError;
};

void RtfReader::addText(const std::string& utf8)
{
    // Text of an unchanged format extends the last run, so neighbouring runs differ in format
    // however many pieces the text came in.
    if (!mCurrent.runs.empty() && mCurrent.runs.back().format == mState.format) {
        mCurrent.runs.back().text += utf8;
    } else {
        mCurrent.runs.push_back(RichRun{utf8, mState.format});
    }
}

void RtfReader::addCode(uint32_t code)
{
    if (mSkipAfterUnicode > 0) {
        --mSkipAfterUnicode;
        return;
    }
    switch (mState.destination) {
    case Destination::Text: {
        std::string utf8;
        appendCode(utf8, code);
        addText(utf8);
        break;
    }
    case Destination::FontEntry:
    case Destination::FontTable:
        if (code == ';') {
            finishFontEntry();
        } else if (mEntryName.size() < 256) {
            // The length test stops a font name without a semicolon from growing with the rest of
            // the input.
            appendCode(mEntryName, code);
        }
        break;
    case Destination::ColorTable:
        if (code == ';') {
            if (int(mDocument.colors.size()) < kRtfMaxColors) {
                // Text refers to colours by position, so an empty entry must take a place as well:
                // in "{\colortbl ;\red255;}" the first semicolon stores no colour at index 0 and
                // the second stores red at index 1.
                mDocument.colors.push_back(mColorSet ? std::optional<RichColor>(mColor) : std::nullopt);
            }
            mColor = RichColor{};
            mColorSet = false;
        }
        break;
    default:
        break;
    }
}

void RtfReader::finishFontEntry()
{
    std::string face = mEntryName;
    while (!face.empty() && face.back() == ' ') {
        face.pop_back();
    }
    while (!face.empty() && face.front() == ' ') {
        face.erase(face.begin());
    }
    mEntry.face = face.empty() ? "Arial" : face;
    // The document numbers fonts by table position, not by RTF number: if \f5 is the first entry,
    // it becomes index 0 and mFontIds maps 5 to 0. The first definition of a number wins, and
    // fonts beyond kRtfMaxFonts are dropped without failing the read.
    if (int(mDocument.fonts.size()) < kRtfMaxFonts && mFontIds.find(mEntryId) == mFontIds.end()) {
        mFontIds[mEntryId] = int32_t(mDocument.fonts.size());
        mDocument.fonts.push_back(mEntry);
    }
    mEntry = RichFont{};
    mEntryName.clear();
}

void RtfReader::endParagraph()
{
    // Copied, not moved: in RTF a paragraph's settings carry over to the following paragraphs
    // until \pard resets them.
    mCurrent.format = mPara;
    if (!mPara.inTable) {
        // mPara keeps the cell edges of the last row even after \pard, so they are removed from
        // paragraphs outside a table.
        mCurrent.format.cellEdges.clear();
    }
    mCurrent.endFormat = mState.format;
    mDocument.paragraphs.push_back(std::move(mCurrent));
    mCurrent = RichParagraph{};
}

// Handles one control word; false (with the error set) on damaged input.
bool RtfReader::controlWord(const std::string& word, bool hasValue, int64_t value)
{
    const bool ignorable = mIgnorableNext;
    mIgnorableNext = false;
    // A word without a number means "on": \b gives 1 and \b0 gives 0.
    const int64_t on = hasValue ? value : 1;
    // Handled ahead of the test for skipped groups, because the raw bytes may contain braces and
    // backslashes that would upset the group count if they were parsed.
    if (word == "bin") {
        // Binary data of a skipped destination: its length must lie within
        // the text.
        if (!hasValue || value < 0 || uint64_t(value) > mText.size() - mAt) {
            return fail("A binary block of the rich text runs beyond its end.");
        }
        mAt += size_t(value);
        return true;
    }
    // Nothing in a skipped group has an effect; the closing brace restores the outer destination.
    if (mState.destination == Destination::Skip) {
        return true;
    }
    if (mSkipAfterUnicode > 0 && word != "u") {
        // A control word in the fallback of \u counts as one character.
        --mSkipAfterUnicode;
        return true;
    }
    if (word == "u") {
        if (!hasValue || value < -32768 || value > 65535) {
            return fail("A Unicode character of the rich text is out of range.");
        }
        // RTF writes the 16-bit unit as a signed number, so -10179 stands for 55357, which is
        // 0xD83D.
        uint32_t unit = uint32_t(value < 0 ? value + 65536 : value);
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            mHighSurrogate = unit;
        } else if (unit >= 0xDC00 && unit <= 0xDFFF && mHighSurrogate != 0) {
            // Joins the two halves: 0xD83D and 0xDE00 give 0x10000 + 0xF400 + 0x200 = 0x1F600.
            const uint32_t code = 0x10000 + ((mHighSurrogate - 0xD800) << 10) + (unit - 0xDC00);
            mHighSurrogate = 0;
            addCode(code);
        } else {
            mHighSurrogate = 0;
            addCode(unit);
        }
        // Set after addCode(), which would otherwise take the character itself for part of its
        // fallback and drop it.
        mSkipAfterUnicode = mState.unicodeSkip;
        return true;
    }
    if (word == "uc") {
        // Kept in the group state, so the closing brace brings back the outer count.
        mState.unicodeSkip = int(std::clamp<int64_t>(on, 0, 10));
        return true;
    }
    // Destinations.
    static const char* const kSkipped[] = {
        "stylesheet", "info",      "pict",      "object",     "header",     "footer",  "headerl", "headerr",
        "footerl",    "footerr",   "footnote",  "listtable",  "listoverridetable", "pntext", "pntxta", "pntxtb",
        "listtext",   "fldinst",   "themedata", "colorschememapping", "latentstyles", "datastore", "xmlnstbl",
        "rsidtbl",    "generator", "filetbl",   "revtbl",     "userprops",  "template", "comment", "annotation",
        "atnid",      "atnauthor", "bkmkstart", "bkmkend",    "shp",        "shppict", "nonshppict", "result"};
    // Skipping lasts until the group closes. The instruction of a field (fldinst) is on the list
    // while its result (fldrslt) is not, so the visible text of a field is kept.
    for (const char* skipped : kSkipped) {
        if (word == skipped) {
            mState.destination = Destination::Skip;
            return true;
        }
    }
    if (word == "fonttbl") {
        mState.destination = Destination::FontTable;
        return true;
    }
    if (word == "colortbl") {
        mState.destination = Destination::ColorTable;
        return true;
    }
    if (word == "pn") {
        mState.destination = Destination::Numbering;
        // A bullet is assumed until a more exact word inside the group says otherwise; numbering
        // that is already set is left alone.
        if (mPara.numbering == 0) {
            mPara.numbering = 1;
        }
        return true;
    }
    // These words change nothing themselves, but must be recognised before the test below, which
    // would skip their whole group after a \*.
    if (word == "field" || word == "fldrslt" || word == "rtf") {
        return true;
    }
    if (ignorable) {
        // An unknown destination marked ignorable is skipped whole.
        mState.destination = Destination::Skip;
        return true;
    }
    if (mState.destination == Destination::Numbering) {
        if (word == "pnlvlblt") {
            mPara.numbering = 1;
        } else if (word == "pnlvlbody" || word == "pndec") {
            mPara.numbering = 2;
        } else if (word == "pnstart") {
            mPara.numberingStart = int32_t(std::clamp<int64_t>(on, 0, 32767));
        }
        return true;
    }
    // Entries may stand in groups of their own or directly in the table, so both destinations are
    // handled alike. In a font table \f defines a number, while in text it selects one.
    if (mState.destination == Destination::FontTable || mState.destination == Destination::FontEntry) {
        if (word == "f") {
            mEntryId = on;
            mState.destination = Destination::FontEntry;
        } else if (word == "fcharset") {
            mEntry.charset = int32_t(std::clamp<int64_t>(on, 0, 255));
        } else if (word.size() > 1 && word[0] == 'f' &&
                   (word == "fnil" || word == "froman" || word == "fswiss" || word == "fmodern" ||
                    word == "fscript" || word == "fdecor" || word == "ftech" || word == "fbidi")) {
            mEntry.family = word;
        }
        return true;
    }
    if (mState.destination == Destination::ColorTable) {
        const uint8_t level = uint8_t(std::clamp<int64_t>(on, 0, 255));
        if (word == "red") {
            mColor.red = level;
            mColorSet = true;
        } else if (word == "green") {
            mColor.green = level;
            mColorSet = true;
        } else if (word == "blue") {
            mColor.blue = level;
            mColorSet = true;
        }
        return true;
    }
    RichCharFormat& f = mState.format;
    if (word == "par" || word == "sect") {
        endParagraph();
    } else if (word == "row") {
        // A table row is kept as one paragraph whose cells each end with a tab; writeEscaped()
        // turns those tabs back into \cell.
        endParagraph();
    } else if (word == "cell") {
        addText("\t");
    } else if (word == "line") {
        // A vertical tab marks a line break inside a paragraph throughout the document model;
        // getLineRanges() and the layout both look for it.
        addText("\v");
    } else if (word == "tab") {
        addText("\t");
    } else if (word == "emdash") {
        addCode(0x2014);
    } else if (word == "endash") {
        addCode(0x2013);
    } else if (word == "bullet") {
        addCode(0x2022);
    } else if (word == "lquote") {
        addCode(0x2018);
    } else if (word == "rquote") {
        addCode(0x2019);
    } else if (word == "ldblquote") {
        addCode(0x201C);
    } else if (word == "rdblquote") {
        addCode(0x201D);
    } else if (word == "plain") {
        f = RichCharFormat{};
    } else if (word == "b") {
        f.bold = on != 0;
    } else if (word == "i") {
        f.italic = on != 0;
    } else if (word == "ul") {
        f.underline = on != 0;
    } else if (word == "ulnone") {
        f.underline = false;
    } else if (word == "strike") {
        f.strike = on != 0;
    } else if (word == "f") {
        const auto found = mFontIds.find(on);
        // Numbers are looked up in the fonts read so far, so the font table has to precede the
        // text; an unknown number falls back to the first font.
        f.font = found != mFontIds.end() ? found->second : 0;
    } else if (word == "fs") {
        // RTF gives half points and the document holds twips, ten to the half point: \fs24 is 12
        // points, or 240 twips.
        f.sizeTwips = int32_t(std::clamp<int64_t>(on, 1, 3276)) * 10;
    } else if (word == "cf") {
        // An index outside the colour table becomes 0, which the layout draws in black.
        f.color = on >= 0 && on < int64_t(mDocument.colors.size()) ? int32_t(on) : 0;
    } else if (word == "pard") {
        // The cells belong to the table row, which \trowd starts.
        std::vector<int32_t> cells = std::move(mPara.cellEdges);
        mPara = RichParaFormat{};
        mPara.cellEdges = std::move(cells);
    } else if (word == "ql") {
        mPara.alignment = 0;
    } else if (word == "qc") {
        mPara.alignment = 1;
    } else if (word == "qr") {
        mPara.alignment = 2;
    } else if (word == "qj") {
        mPara.alignment = 3;
    } else if (word == "sb") {
        // Distances are limited to 31680 twips, which is 22 inches at 1440 twips per inch, so
        // later sums stay small.
        mPara.spaceBefore = int32_t(std::clamp<int64_t>(on, 0, 31680));
    } else if (word == "sa") {
        mPara.spaceAfter = int32_t(std::clamp<int64_t>(on, 0, 31680));
    } else if (word == "sl") {
        // The meaning depends on \slmult: with it the value counts in 240ths of a line, so 360 is
        // one and a half lines; without it a negative value is an exact distance in twips.
        mPara.lineSpacing = int32_t(std::clamp<int64_t>(on, -31680, 31680));
    } else if (word == "slmult") {
        mPara.lineMultiple = on != 0;
    } else if (word == "li") {
        mPara.leftIndent = int32_t(std::clamp<int64_t>(on, -31680, 31680));
    } else if (word == "ri") {
        mPara.rightIndent = int32_t(std::clamp<int64_t>(on, -31680, 31680));
    } else if (word == "fi") {
        mPara.firstIndent = int32_t(std::clamp<int64_t>(on, -31680, 31680));
    } else if (word == "intbl") {
        mPara.inTable = true;
    } else if (word == "trowd") {
        mPara.cellEdges.clear();
    } else if (word == "cellx") {
        // Unlike surplus fonts and colours, which are dropped, too many cells make the whole read
        // fail.
        if (int(mPara.cellEdges.size()) >= kRtfMaxTableCells) {
            return fail("A table row of the rich text has too many cells.");
        }
        mPara.cellEdges.push_back(int32_t(std::clamp<int64_t>(on, 0, 31680)));
    }
    // Words not known here are passed over, so RTF with other features still reads.
    return true;
}

// On failure the error is set and out is left untouched, because the document is moved into it
// only at the very end.
bool RtfReader::read(RichDocument& out, std::string& error)
{
    size_t start = 0;
    while (start < mText.size() && (mText[start] == ' ' || mText[start] == '\r' || mText[start] == '\n')) {
        ++start;
    }
    if (mText.compare(start, 5, "{\\rtf") != 0) {
        error = "The rich text is not RTF.";
        return false;
    }
    mAt = start;
    bool closed = false;
    // Ends with the brace that closes the first group; anything after it is ignored.
    while (mAt < mText.size() && !closed) {
        const char c = mText[mAt++];
        if (c == '{') {
            if (int(mStack.size()) >= kRtfMaxGroupDepth) {
                error = "The rich text nests its groups too deeply.";
                return false;
            }
            // The inner group starts with a copy of the outer state and so inherits its format and
            // destination.
            mStack.push_back(mState);
            // A group inside the font table holds one entry.
            if (mState.destination == Destination::FontTable) {
                mState.destination = Destination::FontEntry;
            }
        } else if (c == '}') {
            if (mStack.empty()) {
                error = "The rich text closes a group it never opened.";
                return false;
            }
            // Completes an entry that has a name but no semicolon. After a semicolon the name is
            // empty again, so no entry is added twice.
            if (mState.destination == Destination::FontEntry && !mEntryName.empty()) {
                finishFontEntry();
            }
            mState = mStack.back();
            mStack.pop_back();
            // Fallback text can't reach beyond its group, so an unused count must not swallow
            // characters that follow.
            mSkipAfterUnicode = 0;
            closed = mStack.empty();
        } else if (c == '\\') {
            // A backslash as the last byte leaves the groups open and ends in the error below the
            // loop.
            if (mAt >= mText.size()) {
                break;
            }
            const char d = mText[mAt];
            if (std::isalpha(static_cast<unsigned char>(d))) {
                std::string word;
                while (mAt < mText.size() && std::isalpha(static_cast<unsigned char>(mText[mAt])) && word.size() < 32) {
                    word.push_back(mText[mAt++]);
                }
                bool hasValue = false;
                bool negative = false;
                int64_t value = 0;
                if (mAt < mText.size() && mText[mAt] == '-') {
                    negative = true;
                    ++mAt;
                }
                int digits = 0;
                while (mAt < mText.size() && std::isdigit(static_cast<unsigned char>(mText[mAt]))) {
                    // Ten digits always fit int64_t, so the accumulation can't overflow.
                    if (++digits > 10) {
                        error = "A number in the rich text is too long.";
                        return false;
                    }
                    value = value * 10 + (mText[mAt++] - '0');
                    hasValue = true;
                }
                if (negative) {
                    value = -value;
                }
                // One blank after a control word belongs to the word; a second one would be text.
                if (mAt < mText.size() && mText[mAt] == ' ') {
                    ++mAt;
                }
                if (!controlWord(word, hasValue, value)) {
                    error = mError;
                    return false;
                }
                continue;
            }
            ++mAt;
            if (d == '\'') {
                // Both digits are tested first, so std::stoi() below can't throw. For example,
                // \'92 becomes byte 0x92 and then 0x2019.
                if (mAt + 2 > mText.size() || !std::isxdigit(static_cast<unsigned char>(mText[mAt])) ||
                    !std::isxdigit(static_cast<unsigned char>(mText[mAt + 1]))) {
                    error = "A character code of the rich text is cut off.";
                    return false;
                }
                const auto byte = static_cast<unsigned char>(std::stoi(mText.substr(mAt, 2), nullptr, 16));
                mAt += 2;
                if (mState.destination != Destination::Skip) {
                    addCode(codeOf1252(byte));
                }
            } else if (d == '*') {
                mIgnorableNext = true;
            } else if (d == '\r' || d == '\n') {
                // A backslash before a line end means the same as \par.
                if (mState.destination == Destination::Text) {
                    endParagraph();
                }
            } else if (mState.destination != Destination::Skip) {
                if (d == '~') {
                    addCode(0xA0);
                } else if (d == '-') {
                    addCode(0xAD);
                } else if (d == '_') {
                    addCode(0x2011);
                } else if (d == '\\' || d == '{' || d == '}') {
                    addCode(uint32_t(static_cast<unsigned char>(d)));
                }
            }
        } else if (c == '\r' || c == '\n') {
            // Line ends of the RTF source are not text.
        } else if (mState.destination != Destination::Skip) {
            // Plain bytes: UTF-8 when they form it, else Windows-1252.
            const auto byte = static_cast<unsigned char>(c);
            if (byte < 0x80) {
                addCode(byte);
            } else {
                addCode(codeOf1252(byte));
            }
        }
    }
    if (!closed) {
        error = "The rich text ends before its groups are closed.";
        return false;
    }
    // Text after the last \par still forms a paragraph, while a \par at the very end adds no empty
    // one.
    if (!mCurrent.runs.empty()) {
        endParagraph();
    }
    // From here on a document that was read has at least one paragraph, one font and one colour
    // entry, so index 0 is valid in each list.
    if (mDocument.paragraphs.empty()) {
        mCurrent.endFormat = mState.format;
        mDocument.paragraphs.push_back(std::move(mCurrent));
    }
    if (mDocument.fonts.empty()) {
        mDocument.fonts.push_back(RichFont{});
    }
    if (mDocument.colors.empty()) {
        mDocument.colors.push_back(std::nullopt);
    }
    out = std::move(mDocument);
    return true;
}

// --- Writing --------------------------------------------------------------

void writeEscaped(std::string& out, const std::string& text, bool inTable)
{
    for (uint32_t code : decodeUtf8(text)) {
        if (code == '\\' || code == '{' || code == '}') {
            out.push_back('\\');
            out.push_back(char(code));
        } else if (code == '\t') {
            // Within a table a tab is the end of a cell, the reverse of what controlWord() does
            // with \cell.
            out += inTable ? "\\cell " : "\\tab ";
        } else if (code == '\v') {
            out += "\\line ";
        } else if (code == '\r' || code == '\n') {
            out += "\\par\r\n";
        } else if (code < 0x80) {
            out.push_back(char(code));
        } else if (const int byte = byteOf1252(code); byte >= 0) {
            // Room for the four characters of an escape such as \'92 and the closing NUL.
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "\\'%02x", byte);
            out += buffer;
        } else {
            auto unit = [&out](uint32_t u) {
                out += "\\u" + std::to_string(int32_t(u > 32767 ? int32_t(u) - 65536 : int32_t(u))) + "?";
            };
            if (code >= 0x10000) {
                code -= 0x10000;
                unit(0xD800 + (code >> 10));
                unit(0xDC00 + (code & 0x3FF));
            } else {
                unit(code);
            }
        }
    }
}

// Writes only what differs, so from has to be the format in force at this place of the output.
void writeCharChange(std::string& out, const RichCharFormat& from, const RichCharFormat& to)
{
    const size_t before = out.size();
    if (from.bold != to.bold) {
        out += to.bold ? "\\b" : "\\b0";
    }
    if (from.italic != to.italic) {
        out += to.italic ? "\\i" : "\\i0";
    }
    if (from.underline != to.underline) {
        out += to.underline ? "\\ul" : "\\ulnone";
    }
    if (from.strike != to.strike) {
        out += to.strike ? "\\strike" : "\\strike0";
    }
    if (from.color != to.color) {
        out += "\\cf" + std::to_string(to.color);
    }
    if (from.font != to.font) {
        out += "\\f" + std::to_string(to.font);
    }
    if (from.sizeTwips != to.sizeTwips) {
        // Twips are rounded to half points: 240 gives \fs24 and 245 gives \fs25. The lower limit
        // keeps tiny sizes from becoming \fs0.
        out += "\\fs" + std::to_string(std::max(1, (to.sizeTwips + 5) / 10));
    }
    // The blank ends the last control word; without it, letters or digits of the text that follows
    // would be read as part of that word. The reader drops it again.
    if (out.size() != before) {
        out.push_back(' ');
    }
}

void writeParaFormat(std::string& out, const RichParaFormat& p)
{
    if (p.inTable) {
        out += "\\trowd";
        for (int32_t edge : p.cellEdges) {
            out += "\\cellx" + std::to_string(edge);
        }
    }
    // The words after \pard only need to state what differs from the defaults. The row definition
    // may stand before it, since the reader keeps the cell edges across \pard.
    out += "\\pard";
    if (p.inTable) {
        out += "\\intbl";
    }
    if (p.numbering == 1) {
        // The pntext group gives the bullet as text for programs that don't know \pn; this reader
        // skips it and takes the numbering from the \pn group.
        out += "{\\pntext\\'95\\tab}{\\*\\pn\\pnlvlblt\\pnindent0{\\pntxtb\\'95}}";
    } else if (p.numbering == 2) {
        out += "{\\*\\pn\\pnlvlbody\\pndec\\pnstart" + std::to_string(p.numberingStart) + "}";
    }
    static const char* const kAlign[] = {"", "\\qc", "\\qr", "\\qj"};
    if (p.alignment > 0 && p.alignment < 4) {
        out += kAlign[p.alignment];
    }
    auto value = [&out](const char* word, int32_t v) {
        // Zero is what \pard has just set, so it need not be written.
        if (v != 0) {
            out += word + std::to_string(v);
        }
    };
    value("\\li", p.leftIndent);
    value("\\ri", p.rightIndent);
    value("\\fi", p.firstIndent);
    value("\\sb", p.spaceBefore);
    value("\\sa", p.spaceAfter);
    if (p.lineSpacing != 0) {
        out += "\\sl" + std::to_string(p.lineSpacing) + (p.lineMultiple ? "\\slmult1" : "\\slmult0");
    }
}

std::string formatColor(const std::optional<RichColor>& colour)
{
    // A lone semicolon reads back as an entry without a colour.
    if (!colour) {
        return ";";
    }
    return "\\red" + std::to_string(colour->red) + "\\green" + std::to_string(colour->green) + "\\blue" +
           std::to_string(colour->blue) + ";";
}

} // namespace

bool readRtf(const std::string& rtf, RichDocument& document, std::string& error)
{
    RtfReader reader(rtf);
    return reader.read(document, error);
}

std::string writeRtf(const RichDocument& document)
{
    std::string out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033{\\fonttbl";
    // \deff0 in the header refers to font 0, so a document without fonts gets a default one.
    const std::vector<RichFont> fonts = document.fonts.empty() ? std::vector<RichFont>{RichFont{}} : document.fonts;
    for (size_t i = 0; i < fonts.size(); ++i) {
        // Fonts are numbered by position, which matches the indexes that the runs hold.
        out += "{\\f" + std::to_string(i) + "\\" + fonts[i].family + "\\fprq2\\fcharset" +
               std::to_string(fonts[i].charset) + " ";
        writeEscaped(out, fonts[i].face, false);
        out += ";}";
    }
    out += "}";
    // A single entry is left out: index 0 selects no table colour in the layout, and the reader
    // supplies an empty entry of its own.
    if (document.colors.size() > 1) {
        out += "{\\colortbl ";
        for (const auto& colour : document.colors) {
            out += formatColor(colour);
        }
        out += "}";
    }
    out += "\\viewkind4\\uc1";
    for (const RichParagraph& paragraph : document.paragraphs) {
        writeParaFormat(out, paragraph.format);
        // Matches the state after \plain, against which the first run is compared.
        RichCharFormat current;
        // Each paragraph starts from the plain format, so it reads alone.
        out += "\\plain ";
        for (const RichRun& run : paragraph.runs) {
            writeCharChange(out, current, run.format);
            current = run.format;
            writeEscaped(out, run.text, paragraph.format.inTable);
        }
        // The reader takes the format in force at \par or \row as the format of the paragraph
        // mark, so it has to be switched before that word is written.
        writeCharChange(out, current, paragraph.endFormat);
        out += paragraph.format.inTable ? "\\row\r\n" : "\\par\r\n";
    }
    out += "}";
    return out;
}

std::string plainTextOf(const RichDocument& document)
{
    std::string text;
    for (size_t i = 0; i < document.paragraphs.size(); ++i) {
        for (const RichRun& run : document.paragraphs[i].runs) {
            text += run.text;
        }
        // A carriage return stands between paragraphs, not after the last one: "ab" and "c" give
        // "ab\rc".
        if (i + 1 < document.paragraphs.size()) {
            text += "\r";
        }
    }
    return text;
}

// --- The control ------------------------------------------------------------

RichEditControl::RichEditControl()
{
    std::string ignored;
    // Reading the smallest RTF gives the empty control a paragraph, a font and a colour entry,
    // just like a document that was loaded.
    readRtf("{\\rtf1}", mDocument, ignored);
}

RichEditControl::~RichEditControl() = default;

// Reads into a separate document first, so a failed read leaves the present text as it was.
bool RichEditControl::setRtf(const std::string& rtf, std::string* error)
{
    RichDocument document;
    std::string message;
    if (!readRtf(rtf, document, message)) {
        if (error != nullptr) {
            *error = message;
        }
        return false;
    }
    mDocument = std::move(document);
    return true;
}

std::string RichEditControl::getRtf() const
{
    return writeRtf(mDocument);
}

int64_t RichEditControl::characterCount() const
{
    // Counts code points rather than bytes, plus one for the mark of the last paragraph.
    return int64_t(decodeUtf8(getPlainText()).size()) + 1;
}

namespace {

// A paragraph as single characters, each with its format.
struct Character {
    uint32_t code;
    RichCharFormat format;
};

// The index in the result is the character's position within the paragraph, whatever runs it came
// from. The paragraph mark is not included; its format stays in endFormat.
std::vector<Character> explode(const RichParagraph& paragraph)
{
    std::vector<Character> characters;
    for (const RichRun& run : paragraph.runs) {
        for (uint32_t code : decodeUtf8(run.text)) {
            characters.push_back(Character{code, run.format});
        }
    }
    return characters;
}

// The runs of the characters, neighbours of one format joined.
void implode(RichParagraph& paragraph, const std::vector<Character>& characters)
{
    // The characters hold copies of their formats, so the old runs can be dropped first. No
    // characters leave no runs.
    paragraph.runs.clear();
    for (const Character& c : characters) {
        if (paragraph.runs.empty() || !(paragraph.runs.back().format == c.format)) {
            paragraph.runs.push_back(RichRun{std::string(), c.format});
        }
        appendCode(paragraph.runs.back().text, c.code);
    }
}

} // namespace

// Gives each line as a start and the position behind its last character; empty lines are left out.
// Paragraphs "ab\vc" and "d" give {0, 2}, {3, 4} and {5, 6}: position 2 is the line break and
// position 4 the paragraph mark. Lines made by wrapping don't count.
std::vector<std::pair<int64_t, int64_t>> RichEditControl::getLineRanges() const
{
    std::vector<std::pair<int64_t, int64_t>> lines;
    int64_t position = 0;
    for (const RichParagraph& paragraph : mDocument.paragraphs) {
        int64_t start = position;
        for (const Character& c : explode(paragraph)) {
            if (c.code == '\v') {
                if (position > start) {
                    lines.emplace_back(start, position);
                }
                start = position + 1;
            }
            ++position;
        }
        if (position > start) {
            lines.emplace_back(start, position);
        }
        ++position; // the paragraph mark
    }
    return lines;
}

void RichEditControl::modifyEachCharacter(std::pair<int64_t, int64_t> range,
                                          const std::function<void(RichCharFormat&)>& modifier)
{
    int64_t position = 0;
    for (RichParagraph& paragraph : mDocument.paragraphs) {
        std::vector<Character> characters = explode(paragraph);
        const int64_t length = int64_t(characters.size());
        bool changed = false;
        // The extra round at i == length stands for the paragraph mark, which has a position and a
        // format of its own. Both ends of the range are included, so {1, 2} on a paragraph "ab"
        // changes the "b" and the mark.
        for (int64_t i = 0; i <= length; ++i, ++position) {
            if (position < range.first || position > range.second) {
                continue;
            }
            if (i < length) {
                modifier(characters[size_t(i)].format);
                changed = true;
            } else {
                modifier(paragraph.endFormat);
            }
        }
        // A change to the mark alone went straight into the paragraph and needs no rebuilding of
        // the runs.
        if (changed) {
            implode(paragraph, characters);
        }
    }
}

void RichEditControl::visitEachCharacter(const std::function<void(RichCharFormat&, std::optional<uint32_t>&)>& visitor)
{
    for (RichParagraph& paragraph : mDocument.paragraphs) {
        std::vector<Character> characters = explode(paragraph);
        for (Character& c : characters) {
            std::optional<uint32_t> code = c.code;
            visitor(c.format, code);
            // The visitor may put another character in place; an emptied value leaves the
            // character as it was, so nothing can be deleted this way. Paragraph marks are not
            // visited.
            if (code) {
                c.code = *code;
            }
        }
        implode(paragraph, characters);
    }
}

bool RichEditControl::replaceAll(const std::string& find, const std::string& replacement)
{
    const std::vector<uint32_t> wanted = decodeUtf8(find);
    const std::vector<uint32_t> with = decodeUtf8(replacement);
    // An empty search text would match everywhere without moving on, so it counts as not found.
    if (wanted.empty()) {
        return false;
    }
    bool found = false;
    for (RichParagraph& paragraph : mDocument.paragraphs) {
        const std::vector<Character> characters = explode(paragraph);
        std::vector<Character> out;
        out.reserve(characters.size());
        bool here = false;
        for (size_t i = 0; i < characters.size();) {
            // Only the codes are compared, so a match may cross runs of different formats, but it
            // can't cross from one paragraph into the next.
            const bool match = i + wanted.size() <= characters.size() &&
                               std::equal(wanted.begin(), wanted.end(), characters.begin() + std::ptrdiff_t(i),
                                          [](uint32_t a, const Character& b) { return a == b.code; });
            if (match) {
                for (uint32_t code : with) {
                    // The replacement takes the format of the first character it replaces; an
                    // empty replacement deletes the match.
                    out.push_back(Character{code, characters[i].format});
                }
                // Goes on behind the match, so matches don't overlap and replaced text isn't
                // searched again: "aa" in "aaa" matches once and the last "a" stays.
                i += wanted.size();
                here = true;
            } else {
                out.push_back(characters[i]);
                ++i;
            }
        }
        if (here) {
            implode(paragraph, out);
            found = true;
        }
    }
    return found;
}

std::pair<int32_t, int32_t> RichEditControl::nearestZoom(double factor)
{
    std::pair<int32_t, int32_t> best{0, 1};
    for (int32_t n = 1; n <= 64; ++n) {
        for (int32_t d = 1; d <= 64; ++d) {
            // Tries each fraction with both parts up to 64. Only a strictly better one replaces
            // the best, so the smallest terms win: 0.5 gives 1/2 and not 2/4. A factor of zero or
            // less stays at 0/1.
            if (std::fabs(double(n) / d - factor) < std::fabs(double(best.first) / best.second - factor)) {
                best = {n, d};
            }
        }
    }
    return best;
}

namespace rich_layout {

// One paragraph laid out: its layout, where it stands and how high it is.
struct LaidParagraph {
    // Holds one reference, which the destructor of Layout releases; copying the struct doesn't add
    // another.
    PangoLayout* layout = nullptr;
    double x = 0.0; // pixels
    double y = 0.0;
    double width = 0.0;
    double height = 0.0;
};

// The paragraphs of a document placed one below another, all worked out in the constructor and
// only read afterwards. It owns the Pango context and the layouts, hence no copying.
class Layout {
public:
    Layout(const RichEditControl& control, double ppi, double pageWidthInches, std::optional<uint32_t> colour);
    ~Layout()
    {
        for (LaidParagraph& p : mParagraphs) {
            g_object_unref(p.layout);
        }
        g_object_unref(mContext);
    }
    Layout(const Layout&) = delete;
    Layout& operator=(const Layout&) = delete;

    const std::vector<LaidParagraph>& paragraphs() const { return mParagraphs; }
    double left() const { return mLeft; }
    double right() const { return mRight; }
    double bottom() const { return mBottom; }

private:
    PangoLayout* layParagraph(const RichParagraph& paragraph, int number, double width);

    // Used only while the constructor lays out the paragraphs.
    const RichEditControl& mControl;
    double mPpi;
    std::optional<uint32_t> mColour;
    PangoContext* mContext = nullptr;
    std::vector<LaidParagraph> mParagraphs;
    double mLeft = 0.0;
    double mRight = 0.0;
    double mBottom = 0.0;
};

Layout::Layout(const RichEditControl& control, double ppi, double pageWidthInches, std::optional<uint32_t> colour)
    : mControl(control), mPpi(ppi), mColour(colour)
{
    mContext = pango_font_map_create_context(pango_cairo_font_map_get_default());
    // Font sizes are given in points and become pixels through this resolution: at 1440 ppi, 12
    // points are 240 pixels.
    pango_cairo_context_set_resolution(mContext, ppi);
    pango_cairo_context_set_font_options(mContext, plainFontOptions());
    const RichDocument& document = control.document();
    const double pixelsPerTwip = ppi / 1440.0;
    // Without a page width the text is as wide as its widest paragraph, and
    // alignment works within that width.
    double width = pageWidthInches > 0.0 ? pageWidthInches * ppi : -1.0;
    int number = 0;
    std::vector<int> numbers;
    for (const RichParagraph& paragraph : document.paragraphs) {
        if (paragraph.format.numbering == 2) {
            // Numbered paragraphs in a row count up from the start value of the first; any other
            // paragraph ends the list. With a start of 3 they read 3, 4, and after a plain
            // paragraph the next one begins at its own start value.
            number = number == 0 ? paragraph.format.numberingStart : number + 1;
        } else {
            number = 0;
        }
        numbers.push_back(number);
    }
    if (width < 0.0) {
        double widest = 0.0;
        for (size_t i = 0; i < document.paragraphs.size(); ++i) {
            // A trial layout without a width, so nothing wraps and its natural size can be
            // measured.
            PangoLayout* probe = layParagraph(document.paragraphs[i], numbers[i], -1.0);
            int w = 0;
            int h = 0;
            pango_layout_get_size(probe, &w, &h);
            const RichParaFormat& f = document.paragraphs[i].format;
            widest = std::max(widest, double(w) / PANGO_SCALE + (f.leftIndent + f.rightIndent) * pixelsPerTwip);
            g_object_unref(probe);
        }
        // Rounded up, so that the widest line still fits when it is laid out again with this
        // width.
        width = std::ceil(widest);
    }
    double y = 0.0;
    // Starting values for the minimum and maximum below: the first paragraph with text replaces
    // both.
    mLeft = width;
    mRight = 0.0;
    for (size_t i = 0; i < document.paragraphs.size(); ++i) {
        const RichParagraph& paragraph = document.paragraphs[i];
        const RichParaFormat& f = paragraph.format;
        const double indentLeft = f.leftIndent * pixelsPerTwip;
        // At least one pixel, because layParagraph() takes a width of zero or less to mean no
        // wrapping.
        const double inner = std::max(1.0, width - indentLeft - f.rightIndent * pixelsPerTwip);
        LaidParagraph laid;
        laid.layout = layParagraph(paragraph, numbers[i], inner);
        y += f.spaceBefore * pixelsPerTwip;
        laid.x = indentLeft;
        laid.y = y;
        PangoRectangle logical;
        pango_layout_get_pixel_extents(laid.layout, nullptr, &logical);
        laid.width = logical.width;
        laid.height = logical.height;
        // An empty paragraph takes up height but doesn't widen the extent.
        if (!paragraph.runs.empty()) {
            mLeft = std::min(mLeft, laid.x + logical.x);
            mRight = std::max(mRight, laid.x + logical.x + logical.width);
        }
        y += logical.height + f.spaceAfter * pixelsPerTwip;
        mParagraphs.push_back(laid);
    }
    // No paragraph had text, so the starting values are still there and the width is reported as
    // zero.
    if (mRight < mLeft) {
        mLeft = mRight = 0.0;
    }
    mLeft = std::max(0.0, mLeft);
    mBottom = y;
}

// The caller owns the returned layout. A width of zero or less lays the text out without wrapping.
PangoLayout* Layout::layParagraph(const RichParagraph& paragraph, int number, double width)
{
    const RichDocument& document = mControl.document();
    PangoLayout* layout = pango_layout_new(mContext);
    std::string text;
    if (paragraph.format.numbering == 1) {
        text = "\u2022 ";
    } else if (paragraph.format.numbering == 2) {
        text = std::to_string(number) + ". ";
    }
    PangoAttrList* attributes = pango_attr_list_new();
    auto sizeInPoints = [this](int32_t twips) {
        // An exact size, given in inches, takes precedence over the twips of the document;
        // otherwise 240 twips are 240 / 20 = 12 points.
        const auto exact = mControl.exactSizes().find(twips);
        return exact != mControl.exactSizes().end() ? exact->second * 72.0 : twips / 20.0;
    };
    auto faceOf = [&document](int32_t font) {
        const std::string face =
            font >= 0 && size_t(font) < document.fonts.size() ? document.fonts[size_t(font)].face : "Arial";
        return substituteFontFace(face);
    };
    // Attribute ranges are byte offsets into the UTF-8 text, which is why text.size() serves as
    // start and end. The list takes ownership of each inserted attribute.
    auto addFormat = [&](const RichCharFormat& f, guint start, guint end) {
        auto add = [&](PangoAttribute* a) {
            a->start_index = start;
            a->end_index = end;
            pango_attr_list_insert(attributes, a);
        };
        const std::string face = faceOf(f.font);
        add(pango_attr_family_new(face.c_str()));
        add(pango_attr_size_new(int(std::lround(sizeInPoints(f.sizeTwips) * PANGO_SCALE))));
        add(pango_attr_weight_new(f.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL));
        add(pango_attr_style_new(f.italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL));
        if (f.underline) {
            add(pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
        }
        if (f.strike) {
            add(pango_attr_strikethrough_new(TRUE));
        }
        uint32_t rgb = 0;
        // The override colour beats the document; otherwise an entry above 0 that has a colour is
        // used, and what remains is black.
        if (mColour) {
            rgb = *mColour;
        } else if (f.color > 0 && size_t(f.color) < document.colors.size() && document.colors[size_t(f.color)]) {
            const RichColor& c = *document.colors[size_t(f.color)];
            rgb = (uint32_t(c.red) << 16) | (uint32_t(c.green) << 8) | c.blue;
        }
        // Pango wants 16 bits per channel; multiplying by 257 maps 0 to 0 and 255 to 65535
        // exactly.
        add(pango_attr_foreground_new(guint16(((rgb >> 16) & 0xFF) * 257), guint16(((rgb >> 8) & 0xFF) * 257),
                                      guint16((rgb & 0xFF) * 257)));
    };
    const RichCharFormat first = paragraph.runs.empty() ? paragraph.endFormat : paragraph.runs.front().format;
    // The bullet or number in front takes the format of the paragraph's first text.
    addFormat(first, 0, guint(text.size()));
    for (const RichRun& run : paragraph.runs) {
        const guint start = guint(text.size());
        for (char c : run.text) {
            // Line breaks inside a paragraph; a cell end reads as a tab.
            text.push_back(c == '\v' ? '\n' : c);
        }
        addFormat(run.format, start, guint(text.size()));
    }
    // The paragraph's font sets the height of an empty paragraph.
    PangoFontDescription* base = pango_font_description_new();
    const std::string face = faceOf(paragraph.endFormat.font);
    pango_font_description_set_family(base, face.c_str());
    pango_font_description_set_size(base, int(std::lround(sizeInPoints(paragraph.endFormat.sizeTwips) * PANGO_SCALE)));
    pango_layout_set_font_description(layout, base);
    pango_font_description_free(base);
    const RichParaFormat& f = paragraph.format;
    if (f.lineSpacing != 0) {
        if (f.lineMultiple) {
            // 240 is a single line, so 360 gives a factor of 1.5.
            pango_layout_set_line_spacing(layout, float(std::abs(f.lineSpacing) / 240.0));
        } else if (f.lineSpacing < 0) {
            // Exactly this far from one baseline to the next.
            PangoAttribute* a = pango_attr_line_height_new_absolute(
                int(std::lround(-f.lineSpacing / 1440.0 * mPpi * PANGO_SCALE)));
            a->start_index = 0;
            // Reaches beyond any text, so the line height applies to the whole paragraph, the
            // bullet or number included.
            a->end_index = G_MAXUINT;
            pango_attr_list_insert(attributes, a);
        }
    }
    pango_layout_set_text(layout, text.c_str(), int(text.size()));
    pango_layout_set_attributes(layout, attributes);
    // The layout keeps its own reference, so ours can be given up.
    pango_attr_list_unref(attributes);
    if (f.inTable && !f.cellEdges.empty()) {
        // Each cell ends at its edge.
        PangoTabArray* tabs = pango_tab_array_new(int(f.cellEdges.size()), TRUE);
        for (size_t i = 0; i < f.cellEdges.size(); ++i) {
            // The tab array was made with positions in pixels, so PANGO_SCALE is not applied here
            // as it is for the widths and the indent.
            pango_tab_array_set_tab(tabs, int(i), PANGO_TAB_LEFT, int(std::lround(f.cellEdges[i] / 1440.0 * mPpi)));
        }
        pango_layout_set_tabs(layout, tabs);
        pango_tab_array_free(tabs);
    }
    // Applies to the first line; a negative value makes Pango indent the other lines instead,
    // which gives a hanging indent.
    pango_layout_set_indent(layout, int(std::lround(f.firstIndent / 1440.0 * mPpi * PANGO_SCALE)));
    if (width > 0.0) {
        pango_layout_set_width(layout, int(std::lround(width * PANGO_SCALE)));
        // Breaks between words where possible and inside a word that is wider than the line.
        pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    }
    // Justified text is aligned left and stretched by the call below.
    static const PangoAlignment kAlign[] = {PANGO_ALIGN_LEFT, PANGO_ALIGN_CENTER, PANGO_ALIGN_RIGHT,
                                            PANGO_ALIGN_LEFT};
    pango_layout_set_alignment(layout, kAlign[std::clamp(f.alignment, 0, 3)]);
    pango_layout_set_justify(layout, f.alignment == 3);
    return layout;
}

} // namespace rich_layout

namespace {

// Text is laid out at a fine resolution, so that the inches hardly depend
// on it, and drawn scaled to the device's.
constexpr double kLayoutPpi = 1440.0;

} // namespace

// A layout together with copies of everything it was made from, which laidOut() compares to see
// whether it still holds.
struct RichEditControl::LaidText {
    RichDocument document;
    std::map<int32_t, double> sizes;
    double pageWidthInches = 0.0;
    std::optional<uint32_t> colour;
    std::unique_ptr<rich_layout::Layout> layout;
};

const RichEditControl::LaidText& RichEditControl::laidOut(double pageWidthInches,
                                                          std::optional<uint32_t> colour) const
{
    // Compares by value, so changes to the document or the sizes need no explicit invalidation;
    // the next call notices them.
    if (mLaid != nullptr && mLaid->pageWidthInches == pageWidthInches && mLaid->colour == colour &&
        mLaid->sizes == mExactSizes && mLaid->document == mDocument) {
        return *mLaid;
    }
    auto laid = std::make_shared<LaidText>();
    laid->document = mDocument;
    laid->sizes = mExactSizes;
    laid->pageWidthInches = pageWidthInches;
    laid->colour = colour;
    laid->layout = std::make_unique<rich_layout::Layout>(*this, kLayoutPpi, pageWidthInches, colour);
    ++mLayoutCount;
    // Replaces the former layout, so a reference returned earlier must not be used after a call
    // with other inputs.
    mLaid = std::move(laid);
    return *mLaid;
}

RichExtent RichEditControl::getExtent(double pageWidthInches) const
{
    // Without text the extent is empty, although an empty paragraph would have the height of its
    // font.
    if (getPlainText().empty()) {
        return RichExtent{};
    }
    // The colour has no influence on the measures. The layout can be reused by a renderTo() of the
    // same page width without an override colour.
    const rich_layout::Layout& layout = *laidOut(pageWidthInches, std::nullopt).layout;
    return RichExtent{layout.left() / kLayoutPpi, 0.0, layout.right() / kLayoutPpi, layout.bottom() / kLayoutPpi};
}

void RichEditControl::renderTo(_cairo* cr, double pixelsPerInch, double pageWidthInches,
                               std::optional<uint32_t> overrideColor) const
{
    if (cr == nullptr || pixelsPerInch <= 0.0) {
        return;
    }
    const rich_layout::Layout& layout = *laidOut(pageWidthInches, overrideColor).layout;
    cairo_save(cr);
    // From the layout's pixels to the device's: at 96 pixels per inch the scale is 96 / 1440, or
    // 1/15. Saving and restoring the context keeps this from the caller's later drawing.
    const double scale = pixelsPerInch / kLayoutPpi;
    cairo_scale(cr, scale, scale);
    for (const rich_layout::LaidParagraph& paragraph : layout.paragraphs()) {
        // Positions are in layout pixels, as the scale is already in force.
        cairo_move_to(cr, paragraph.x, paragraph.y);
        pango_cairo_show_layout(cr, paragraph.layout);
    }
    cairo_restore(cr);
}

std::shared_ptr<RichEditControl> acquireHiddenControl()
{
    static std::array<std::shared_ptr<RichEditControl>, 10> pool;
    for (auto& entry : pool) {
        if (!entry) {
            entry = std::make_shared<RichEditControl>();
        }
        // A count of one means that only the pool still holds the control, so its last user has
        // let it go. A control returns to the pool simply by the release of its pointer.
        if (entry.use_count() == 1) {
            // Handed out as new: no sizes and no selection of the last user.
            entry->setExactSizes({});
            entry->setSelection({0, 0});
            return entry;
        }
    }
    // All pooled controls are in use: this one stays outside the pool and goes away with its last
    // user.
    return std::make_shared<RichEditControl>();
}

} // namespace host
