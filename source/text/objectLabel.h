#pragma once
// The schedule label of an object: how an object listed in a schedule shows
// its schedule number (a prefix, a marker shape or text kind, a size, option
// flags and a placement offset), and the label record of old plan files.
#include <cstdint>
#include <string>

#include "model/Visitor.h"
#include "model/lobject.h"

class baseIOStream;

class BoundingBox;
class Location2;
class TovelView;

class objectLabel : public lobject {
public:
    static constexpr const char* kClassName = "objectLabel";
    static constexpr int16_t kType = 235;
    // The size of the label record of old plan files.
    static constexpr int kLegacyRecordSize = 64;
    // Styles up to this one are marker shapes; those above are text kinds.
    static constexpr int16_t kLastMarkerStyle = 20;
    // Flag bits: the owner adds texts of its own kind, shows the number
    // text, adds its materials-list text; bit 3 turns the marker's text.
    static constexpr int16_t kOwnTexts = 0x01;
    static constexpr int16_t kNumberText = 0x02;
    static constexpr int16_t kListText = 0x04;
    static constexpr int16_t kTextOrientation = 0x08;

    objectLabel() = default;
    objectLabel(const objectLabel&) = default;
    objectLabel& operator=(const objectLabel&) = default;
    ~objectLabel() override = default;

    VISITABLE_AS(objectLabel, lobject)
    int16_t which() const override { return kType; }
    int16_t getRecordType() const override { return kType; }
    lobject* clone() const override { return new objectLabel(*this); }

    // Set when the label's text or place must be worked out again; the
    // object's update clears it.
    bool isChanged() const { return mChanged; }
    void setChanged(bool changed) { mChanged = changed; }
    // The label's text.
    const std::string& getText() const { return mText; }
    void setText(const std::string& text) { mText = text; }
    // The label record of old plan files: 64 bytes holding the text, ended
    // by a zero byte when it is shorter.
    void readLegacy(baseIOStream& stream);

    // Marker shape (0 circle, 11 square, 12 triangle, 13 hexagon, 15
    // octagon, 17 pentagon) or text kind (30, 31, 32).
    int16_t getStyle() const { return mStyle; }
    void setStyle(int16_t style) { mStyle = style; }
    int16_t getFlags() const { return mFlags; }
    void setFlags(int16_t flags) { mFlags = flags; }
    const std::string& getPrefix() const { return mPrefix; }
    void setPrefix(const std::string& prefix) { mPrefix = prefix; }
    // The label's text size, inches.
    double getSize() const { return mSize; }
    void setSize(double size) { mSize = size; }
    // The text kind used where a marker-style label is shown as text.
    uint8_t getTextKind() const { return mTextKind; }
    void setTextKind(uint8_t kind) { mTextKind = kind; }
    // The placement offset, sixteenths of an inch.
    int16_t getOffset() const { return mOffset; }
    void setOffset(int16_t offset) { mOffset = offset; }
    // The schedule number of the listed object of an index: the prefix and
    // the index plus one as at least two digits ("P05" for index 4).
    std::string getNumberText(int32_t index) const;
    // For a marker style, grows the box by the marker the number of an
    // index (none below 0) would be drawn in at a position, in a view that
    // shows a plan (sized by the plan's callout defaults). Answers the
    // style.
    int16_t addMarkerBounds(int32_t index, const Location2& position, TovelView* view, BoundingBox& box) const;

    // Every file version; the writer writes the newest layout: the object
    // part, the prefix, the text kind, the style, the size, the flags and
    // the offset.
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) override;

private:
    bool mChanged = false;
    std::string mText;
    std::string mPrefix;
    int16_t mStyle = 30;
    double mSize = 4.0;
    uint8_t mTextKind = 0;
    int16_t mFlags = 0;
    int16_t mOffset = -192;
};
