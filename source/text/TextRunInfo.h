#pragma once
// The format of a stretch of rich text as optional attributes: an absent
// attribute is mixed over the stretch when read, and left alone when
// applied. Sizes pass between inches and the control's whole twips through
// a size map, so that a size the user chose comes back exactly.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "foundation/rgbColor.h"
#include "host/LogFont.h"

class TextSizeMap;
namespace host {
class RichEditControl;
}

struct TextRunInfo {
    // Line spacing kinds: single, one and a half, double, exact height.
    static constexpr int32_t kSingle = 0;
    static constexpr int32_t kOneAndAHalf = 1;
    static constexpr int32_t kDouble = 2;
    static constexpr int32_t kExact = 5;

    std::optional<bool> bold;
    std::optional<bool> italic;
    std::optional<bool> underline;
    std::optional<bool> strikeout;
    std::optional<uint8_t> charSet;
    std::optional<rgbColor> color;
    std::optional<std::string> faceName;
    std::optional<double> size; // inches
    std::optional<int32_t> alignment; // 0 left, 1 centre, 2 right, 3 justified
    std::optional<int32_t> lineSpacing;
    std::optional<double> exactLineSpacing; // inches
    std::optional<int32_t> numbering; // 0 none, 1 bullets, 2 numbers
    std::optional<uint16_t> numberingStart;
    std::optional<bool> inTable;
    std::optional<uint8_t> pitchAndFamily;
    std::optional<int32_t> numberingStyle;

    // Setting the exact line spacing makes the spacing exact.
    void setExactLineSpacing(double inches)
    {
        exactLineSpacing = inches;
        lineSpacing = kExact;
    }
    // Takes every attribute the other record sets (not its numbering start).
    void mergeFrom(const TextRunInfo& other);
    // Clears every attribute in which the two records differ (the numbering
    // start is not compared): the format several stretches share.
    void intersectWith(const TextRunInfo& other);
    // Attribute by attribute (bold, italic, underline, strikeout, colour,
    // face, size, alignment, character set, pitch and family, spacing kind,
    // spacing, numbering, numbering style, table): an unset one is less than
    // a set one; the numbering start takes no part.
    bool operator<(const TextRunInfo& other) const;
    bool differs(const TextRunInfo& other) const { return *this < other || other < *this; }
    // The font the record describes; unset parts are 0, the character set 1.
    host::LogFont toLogFont() const;
};

// The name the formatting record has in the text box code.
using RichTextFormat = TextRunInfo;

// The face a name stands for: an empty name, "System" and "Cordia New" (in
// any case) are drawn in Arial.
std::string fallbackFontFace(const std::string& face);
// The family bits of a font's pitch and family byte (0x00 to 0x50) for the
// family word of an RTF font table ("fnil", "froman", "fswiss", "fmodern",
// "fscript", "fdecor"); 0 for any other.
uint8_t fontFamilyByte(const std::string& family);
// Whether the record names a whole font: face, size, character set and pitch
// and family all present.
bool hasCompleteFont(const TextRunInfo& info);
// The line spacing kind of a paragraph's stored spacing (\sl, \slmult).
int32_t lineSpacingKind(int32_t lineSpacing, bool multiple);

// The format of the characters and paragraphs of the range (start, end
// exclusive; end -1: to the end).
TextRunInfo getRangeInfo(const host::RichEditControl& control, std::pair<int64_t, int64_t> range, TextSizeMap& sizes);
// Sets the present attributes on the characters and paragraphs of the
// range; the others stay as each character has them.
void applyToRange(host::RichEditControl& control, std::pair<int64_t, int64_t> range, const TextRunInfo& info,
                  TextSizeMap& sizes);
