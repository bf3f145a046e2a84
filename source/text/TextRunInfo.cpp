/*
 * Reads the formatting of a character range in a rich edit document into a record of optional
 * attributes, and writes such a record back to a range. An attribute is present only where the
 * whole range agrees on it, and applying a record leaves alone whatever it lacks. Reading and
 * applying share one walk over the document, which splits runs at the ends of the range and hands
 * each piece to a visitor. Sizes pass through a TextSizeMap, inches in the record and twips in the
 * document. Records can also be merged, intersected, ordered and turned into a font description.
 */
#include "text/TextRunInfo.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <vector>

#include "foundation/VixUtil.h"
#include "host/RichEditControl.h"
#include "text/TextSizeMap.h"

namespace {

std::string lowerCaseFace(std::string text)
{
    for (char& c : text) {
        // The cast is needed because tolower is undefined for negative values, which a plain char
        // above 0x7F can have.
        c = char(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

// Keeps an attribute while every value agrees; absent once two differ.
template <class T>
void merge(std::optional<T>& into, const T& value, bool& first)
{
    // An absent value may mean not seen yet or already in conflict, and only the flag tells the
    // two apart. Bold values of true, false, true give true, absent, absent. The caller clears the
    // flag, after all attributes sharing it have been merged.
    if (first) {
        into = value;
    } else if (into && !(*into == value)) {
        into.reset();
    }
}

// Calls the visitor on the format of each character of the range and the
// paragraph each lies in (paragraph ends counting one character).
template <class Visit>
void forEachInRange(host::RichDocument& document, std::pair<int64_t, int64_t> range, Visit visit)
{
    // The range is half open and a negative end means the end of the document. Positions count
    // characters, not bytes: with paragraphs "ab" and "cd", the range 1 to 4 covers b, the first
    // paragraph's mark and c.
    const int64_t end = range.second < 0 ? INT64_MAX : range.second;
    int64_t position = 0;
    for (host::RichParagraph& paragraph : document.paragraphs) {
        // Runs are split where the range starts or ends, so that only its
        // characters change.
        std::vector<host::RichRun> runs;
        for (host::RichRun& run : paragraph.runs) {
            std::string inside;
            std::string before;
            std::string after;
            size_t i = 0;
            while (i < run.text.size()) {
                const auto c = static_cast<unsigned char>(run.text[i]);
                // The lead byte of a UTF-8 character gives its length: 0xC3 shifted right by 5 is
                // 6, so two bytes. A byte that cannot lead counts as a character of its own, so
                // the loop always advances.
                const size_t length = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
                const std::string piece = run.text.substr(i, length);
                if (position < range.first) {
                    before += piece;
                } else if (position < end) {
                    inside += piece;
                } else {
                    after += piece;
                }
                ++position;
                i += length;
            }
            // The up to three pieces go back in text order with the run's format, and only the
            // middle one is shown to the visitor. A run without text yields no piece and so
            // disappears.
            if (!before.empty()) {
                runs.push_back(host::RichRun{before, run.format});
            }
            if (!inside.empty()) {
                host::RichRun changed{inside, run.format};
                // The visitor may change the format, so it runs before the piece is stored.
                visit(&changed.format, paragraph.format);
                runs.push_back(changed);
            }
            if (!after.empty()) {
                runs.push_back(host::RichRun{after, run.format});
            }
        }
        paragraph.runs = std::move(runs);
        // A paragraph is visited once for each run piece in the range and again for its mark, so
        // visitors must cope with meeting the same paragraph format repeatedly.
        if (position >= range.first && position < end) {
            // The paragraph mark, or an empty paragraph's format.
            visit(paragraph.runs.empty() ? &paragraph.endFormat : nullptr, paragraph.format);
        }
        ++position;
    }
}

} // namespace

// The family sits in the high four bits, as in a Windows font description: "fswiss" is at index 2
// and gives 0x20. An unknown name gives 0, the same as "fnil".
uint8_t fontFamilyByte(const std::string& family)
{
    static const char* const kFamilies[] = {"fnil", "froman", "fswiss", "fmodern", "fscript", "fdecor"};
    for (uint8_t i = 0; i < 6; ++i) {
        if (family == kFamilies[i]) {
            return uint8_t(i << 4);
        }
    }
    return 0;
}

bool hasCompleteFont(const TextRunInfo& info)
{
    // Tests presence only; after getRangeInfo a missing attribute means that the characters differ
    // or that none were visited.
    return info.faceName && info.size && info.charSet && info.pitchAndFamily;
}

// Case is ignored for the comparison only; a face that is not replaced comes back as it was spelt.
std::string fallbackFontFace(const std::string& face)
{
    const std::string name = lowerCaseFace(face);
    if (name.empty() || name == "system" || name == "cordia new") {
        return "Arial";
    }
    return face;
}

int32_t lineSpacingKind(int32_t lineSpacing, bool multiple)
{
    // A negative spacing that is not a multiple is an exact height. A positive one that is not a
    // multiple counts as single.
    if (lineSpacing < 0 && !multiple) {
        return TextRunInfo::kExact;
    }
    if (!multiple || lineSpacing == 0) {
        return TextRunInfo::kSingle;
    }
    // In lines of 240ths: up to one line single, up to one and a half, more double.
    if (lineSpacing <= 240) {
        return TextRunInfo::kSingle;
    }
    // A multiple of 300 is one and a half and 361 is already double. The 360 and 480 that
    // applyToRange writes come back as the kinds they were written for.
    return lineSpacing <= 360 ? TextRunInfo::kOneAndAHalf : TextRunInfo::kDouble;
}

// Merges the formats of all characters and paragraphs in the range into one record. An empty
// range, such as 3 to 3, visits nothing and leaves every attribute absent.
TextRunInfo getRangeInfo(const host::RichEditControl& control, std::pair<int64_t, int64_t> range, TextSizeMap& sizes)
{
    // The walk rebuilds the runs of the document it is given, so it works on a copy and the
    // control's own runs stay unsplit.
    host::RichDocument copy = control.document();
    TextRunInfo info;
    // Characters and paragraphs need separate flags, since a visit to a paragraph mark may bring a
    // paragraph without a character format.
    bool firstCharacter = true;
    bool firstParagraph = true;
    const host::RichParaFormat* lastParagraph = nullptr;
    forEachInRange(copy, range, [&](host::RichCharFormat* f, const host::RichParaFormat& p) {
        if (f != nullptr) {
            merge(info.bold, f->bold, firstCharacter);
            merge(info.italic, f->italic, firstCharacter);
            merge(info.underline, f->underline, firstCharacter);
            merge(info.strikeout, f->strike, firstCharacter);
            const host::RichFont font = f->font >= 0 && size_t(f->font) < copy.fonts.size() ? copy.fonts[size_t(f->font)]
                                                                                            : host::RichFont{};
            merge(info.faceName, fallbackFontFace(font.face), firstCharacter);
            merge(info.charSet, uint8_t(font.charset), firstCharacter);
            merge(info.pitchAndFamily, fontFamilyByte(font.family), firstCharacter);
            rgbColor colour(0, 0, 0);
            // Index 0, an index outside the table and an empty entry all read as black.
            if (f->color > 0 && size_t(f->color) < copy.colors.size() && copy.colors[size_t(f->color)]) {
                const host::RichColor& c = *copy.colors[size_t(f->color)];
                colour = rgbColor(c.red, c.green, c.blue);
            }
            merge(info.color, colour, firstCharacter);
            merge(info.size, sizes.inchesForTwips(f->sizeTwips), firstCharacter);
            firstCharacter = false;
        }
        // The address identifies the paragraph, so its format is merged once however many pieces
        // it has. This relies on the paragraphs of the copy not moving during the walk.
        if (&p != lastParagraph) {
            lastParagraph = &p;
            merge(info.alignment, p.alignment, firstParagraph);
            const int32_t kind = lineSpacingKind(p.lineSpacing, p.lineMultiple);
            merge(info.lineSpacing, kind, firstParagraph);
            if (kind == TextRunInfo::kExact) {
                // Exact heights are stored negative, so -480 is converted as 480 twips.
                merge(info.exactLineSpacing, sizes.inchesForTwips(-p.lineSpacing), firstParagraph);
            }
            merge(info.numbering, p.numbering, firstParagraph);
            merge(info.numberingStart, uint16_t(p.numberingStart), firstParagraph);
            merge(info.inTable, p.inTable, firstParagraph);
            firstParagraph = false;
        }
    });
    return info;
}

void applyToRange(host::RichEditControl& control, std::pair<int64_t, int64_t> range, const TextRunInfo& info,
                  TextSizeMap& sizes)
{
    host::RichDocument& document = control.document();
    int32_t font = -1;
    // Windows font descriptions hold 31 characters of a face name and a closing NUL; a longer name
    // leaves the font unchanged.
    if (info.faceName && info.faceName->size() <= 31) {
        const std::string face = fallbackFontFace(*info.faceName);
        for (size_t i = 0; i < document.fonts.size(); ++i) {
            if (document.fonts[i].face == face) {
                font = int32_t(i);
            }
        }
        if (font < 0) {
            // The record's character set is used only for a font added here; a face already in the
            // table keeps its own entry.
            document.fonts.push_back(host::RichFont{face, "fswiss", info.charSet.value_or(0)});
            font = int32_t(document.fonts.size() - 1);
        }
    }
    int32_t colour = -1;
    if (info.color) {
        const host::RichColor wanted{info.color->red, info.color->green, info.color->blue};
        // The search starts at 1 because getRangeInfo reads index 0 as black, whatever the entry
        // holds.
        for (size_t i = 1; i < document.colors.size(); ++i) {
            if (document.colors[i] && *document.colors[i] == wanted) {
                colour = int32_t(i);
            }
        }
        if (colour < 0) {
            // An empty table first gets a blank entry, so that the new colour lands at index 1 and
            // not at 0.
            if (document.colors.empty()) {
                document.colors.push_back(std::nullopt);
            }
            document.colors.push_back(wanted);
            colour = int32_t(document.colors.size() - 1);
        }
    }
    const int32_t twips = info.size ? sizes.twipsForInches(*info.size) : 0;
    // Every assignment gives the same result when repeated, so visiting a paragraph several times
    // does no harm.
    forEachInRange(document, range, [&](host::RichCharFormat* f, host::RichParaFormat& p) {
        if (f != nullptr) {
            f->bold = info.bold.value_or(f->bold);
            f->italic = info.italic.value_or(f->italic);
            f->underline = info.underline.value_or(f->underline);
            f->strike = info.strikeout.value_or(f->strike);
            // An index of -1 means that no font was asked for or the name was too long.
            f->font = font >= 0 ? font : f->font;
            f->color = colour >= 0 ? colour : f->color;
            f->sizeTwips = info.size && twips > 0 ? twips : f->sizeTwips;
        }
        if (info.alignment) {
            p.alignment = std::clamp(*info.alignment, 0, 3);
        }
        if (info.lineSpacing) {
            switch (*info.lineSpacing) {
            case TextRunInfo::kOneAndAHalf:
                p.lineSpacing = 360;
                p.lineMultiple = true;
                break;
            case TextRunInfo::kDouble:
                p.lineSpacing = 480;
                p.lineMultiple = true;
                break;
            case TextRunInfo::kExact: {
                const int32_t t = info.exactLineSpacing ? sizes.twipsForInches(*info.exactLineSpacing) : 0;
                // Stored negative so that lineSpacingKind reads it back as exact. Without a
                // positive height it becomes 0, which reads as single.
                p.lineSpacing = t > 0 ? -t : 0;
                p.lineMultiple = false;
                break;
            }
            default:
                p.lineSpacing = 0;
                p.lineMultiple = false;
                break;
            }
        }
        // Values outside 0 to 2 are ignored, whereas the alignment above is clamped: 5 becomes 3.
        if (info.numbering && *info.numbering >= 0 && *info.numbering <= 2) {
            p.numbering = *info.numbering;
        }
        if (info.numberingStart) {
            p.numberingStart = *info.numberingStart;
        }
    });
}

namespace {

// The attributes a record compares and intersects by, in order.
template <class Each>
void eachCompared(const TextRunInfo& a, const TextRunInfo& b, Each each)
{
    // This order decides how records sort, the first difference winning. The numbering start is
    // left out, so records that differ only there count as equivalent. A new attribute also has to
    // be added to mergeFrom and intersectWith, which keep lists of their own.
    each(a.bold, b.bold);
    each(a.italic, b.italic);
    each(a.underline, b.underline);
    each(a.strikeout, b.strikeout);
    each(a.color, b.color);
    each(a.faceName, b.faceName);
    each(a.size, b.size);
    each(a.alignment, b.alignment);
    each(a.charSet, b.charSet);
    each(a.pitchAndFamily, b.pitchAndFamily);
    each(a.lineSpacing, b.lineSpacing);
    each(a.exactLineSpacing, b.exactLineSpacing);
    each(a.numbering, b.numbering);
    each(a.numberingStyle, b.numberingStyle);
    each(a.inTable, b.inTable);
}

uint32_t packedColor(const rgbColor& c)
{
    // Blue weighs most in the ordering: pure red packs to 255 and sorts before the faintest blue,
    // 65536.
    return uint32_t(c.red) + 256u * c.green + 65536u * c.blue;
}

template <class T>
int compareValues(const T& a, const T& b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

int compareValues(const rgbColor& a, const rgbColor& b)
{
    return compareValues(packedColor(a), packedColor(b));
}

template <class T>
int compareOptional(const std::optional<T>& a, const std::optional<T>& b)
{
    // An absent value sorts before any present one, so bold runs absent, false, true. Two absent
    // values are equal.
    if (a.has_value() != b.has_value()) {
        return a.has_value() ? 1 : -1;
    }
    return a ? compareValues(*a, *b) : 0;
}

} // namespace

// The other record's values win where it has them, and its absent ones change nothing here. The
// numbering start stays this record's own.
void TextRunInfo::mergeFrom(const TextRunInfo& other)
{
    const std::optional<uint16_t> start = numberingStart;
    auto take = [](auto& into, const auto& from) {
        if (from) {
            into = from;
        }
    };
    take(bold, other.bold);
    take(italic, other.italic);
    take(underline, other.underline);
    take(strikeout, other.strikeout);
    take(charSet, other.charSet);
    take(pitchAndFamily, other.pitchAndFamily);
    take(color, other.color);
    take(faceName, other.faceName);
    take(size, other.size);
    take(alignment, other.alignment);
    take(lineSpacing, other.lineSpacing);
    take(exactLineSpacing, other.exactLineSpacing);
    take(numbering, other.numbering);
    take(numberingStyle, other.numberingStyle);
    take(inTable, other.inTable);
    numberingStart = start;
}

// Drops each value the other record does not share exactly, including those it lacks. The
// numbering start is not touched.
void TextRunInfo::intersectWith(const TextRunInfo& other)
{
    auto keepEqual = [](auto& mine, const auto& theirs) {
        if (compareOptional(mine, theirs) != 0) {
            mine.reset();
        }
    };
    keepEqual(bold, other.bold);
    keepEqual(italic, other.italic);
    keepEqual(underline, other.underline);
    keepEqual(strikeout, other.strikeout);
    keepEqual(color, other.color);
    keepEqual(faceName, other.faceName);
    keepEqual(size, other.size);
    keepEqual(alignment, other.alignment);
    keepEqual(charSet, other.charSet);
    keepEqual(pitchAndFamily, other.pitchAndFamily);
    keepEqual(lineSpacing, other.lineSpacing);
    keepEqual(exactLineSpacing, other.exactLineSpacing);
    keepEqual(numbering, other.numbering);
    keepEqual(numberingStyle, other.numberingStyle);
    keepEqual(inTable, other.inTable);
}

bool TextRunInfo::operator<(const TextRunInfo& other) const
{
    int decided = 0;
    eachCompared(*this, other, [&decided](const auto& a, const auto& b) {
        // Once one attribute has decided, the later ones are passed over.
        if (decided == 0) {
            decided = compareOptional(a, b);
        }
    });
    return decided < 0;
}

host::LogFont TextRunInfo::toLogFont() const
{
    host::LogFont font;
    font.height = size ? toInt(*size) : 0;
    // Weight has three states: 700 for bold, 400 for normal, and 0 when unknown, which leaves the
    // choice to the font mapper.
    font.weight = bold ? (*bold ? 700 : 400) : 0;
    font.italic = italic.value_or(false) ? 1 : 0;
    font.underline = underline.value_or(false) ? 1 : 0;
    font.strikeOut = strikeout.value_or(false) ? 1 : 0;
    // Character set 1 is the Windows default character set, used when the record has none.
    font.charSet = charSet.value_or(1);
    font.pitchAndFamily = pitchAndFamily.value_or(0);
    // The face name is cut to the length the font description allows.
    font.faceName = faceName ? faceName->substr(0, host::LogFont::kMaxFace) : std::string();
    return font;
}
