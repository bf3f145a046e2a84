#pragma once
// Fonts of text objects and the font table of a document.
#include <cstdint>
#include <string>

#include "document/SparsePtrArray.h"
#include "model/Visitor.h"
#include "model/lobject.h"

class genPlanInfo;
class pictIO;

namespace host {
struct FontDesc;
}

// A text font: its face, its style flags and its character set. Its identity
// (equality and order) is the face and the five style flags; the character
// set takes no part in it.
class fontObj : public lobject {
public:
    static constexpr const char* kClassName = "fontObj";
    static constexpr int16_t kType = 218;

    // Style flags. With kFontLegacySize a text size is the font's size in
    // the old sense (the face's cell-to-ascent ratio scales it); without it
    // the size is the height of the capital letters.
    static constexpr uint8_t kFontBold = 0x01;
    static constexpr uint8_t kFontItalic = 0x02;
    static constexpr uint8_t kFontUnderline = 0x04;
    static constexpr uint8_t kFontStrikeout = 0x08;
    static constexpr uint8_t kFontLegacySize = 0x10;
    // The flags that carry a meaning.
    static constexpr uint8_t kFontStyleMask = 0x1F;

    // "Arial", legacy size, character set 1.
    fontObj() = default;
    // The four flags from their lowest bit; legacy size always set.
    fontObj(const std::string& face, bool bold, bool italic, bool underline, bool strikeout, uint8_t charSet);
    // The face, flags and character set of a host font description (bold
    // from weight 700).
    explicit fontObj(const host::FontDesc& desc);
    fontObj(const fontObj& other);
    ~fontObj() override = default;
    // Takes the face and the five style flags; the character set stays.
    fontObj& operator=(const fontObj& other);

    bool operator==(const fontObj& other) const;
    bool operator!=(const fontObj& other) const { return !(*this == other); }
    // Face (byte order), then bold, italic, legacy size, underline and
    // strikeout, clear before set.
    bool operator<(const fontObj& other) const;

    VISITABLE_AS(fontObj, lobject)
    int16_t which() const override { return kType; }
    int16_t getRecordType() const override { return kType; }
    lobject* clone() const override { return new fontObj(*this); }

    const std::string& getFaceName() const { return mFaceName; }
    void setFaceName(const std::string& face) { mFaceName = face; }
    uint8_t getStyle() const { return mStyle; }
    void setStyle(uint8_t style) { mStyle = style; }
    bool hasStyle(uint8_t flag) const { return (mStyle & flag) != 0; }
    void setStyleFlag(uint8_t flag, bool on) { mStyle = uint8_t(on ? (mStyle | flag) : (mStyle & ~flag)); }
    bool isBold() const { return hasStyle(kFontBold); }
    bool isItalic() const { return hasStyle(kFontItalic); }
    uint8_t getCharSet() const { return mCharSet; }
    void setCharSet(uint8_t charSet) { mCharSet = charSet; }
    // The weight the bold flag stands for (700 or 400); a weight above 599
    // sets it.
    int32_t getWeight() const { return isBold() ? 700 : 400; }
    void setWeight(int32_t weight) { setStyleFlag(kFontBold, weight > 599); }

    // The host font description of the face at an em height in pixels:
    // weight 700 when bold, else the face's own; italic, underline and
    // strikeout from the flags; character set 1; non-antialiased.
    host::FontDesc makeFontDesc(int32_t pixelHeight) const;

    // Every file version; the writer writes the newest layout: the face as
    // a stream string, the five style flags (bits 5-7 as 0), the character
    // set.
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) override;

    // The font that stands for every font number a table cannot resolve.
    static const fontObj& getDefault();

private:
    std::string mFaceName = "Arial";
    uint8_t mStyle = kFontLegacySize;
    uint8_t mCharSet = 1;
};

// The table of fonts by number that files older than the one in which text
// objects carry their own font refer to. It is built while reading old
// files only and is never written.
class fontTable : public lobject {
public:
    static constexpr const char* kClassName = "fontTable";
    static constexpr int16_t kType = 266;

    fontTable() = default;
    fontTable(const fontTable&) = delete;
    fontTable& operator=(const fontTable&) = delete;
    // Destroys every font it holds.
    ~fontTable() override;

    VISITABLE_AS(fontTable, lobject)
    int16_t which() const override { return kType; }
    int16_t getRecordType() const override { return kType; }

    // Whether a number names a font of the table.
    bool isValidIndex(int16_t number) const;
    // The font of a number; the default font for any number the table cannot
    // resolve, never null.
    const fontObj& fontAt(int16_t number) const;
    // Adds a font (owned from now on) at the next number.
    void addFont(fontObj* font);
    int32_t getNextNumber() const { return mNextNumber; }

    // Reads the base part and the font array; the next number becomes the
    // count of fonts read. Writing is an internal error and writes nothing.
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) override;

private:
    void clearFonts();

    SparsePtrArray<lobject*> mFonts;
    int32_t mNextNumber = 0;
};

// A font record of an old record file: read into a new font that joins the
// table of the plan information at its next number (the table is made on
// first need). Null, reported as an internal error, without plan
// information; null when the record is damaged (the record reader reports
// it).
fontObj* readLegacyFontRecord(pictIO& file, genPlanInfo* info);
