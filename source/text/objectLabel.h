#pragma once
// The label record of an object that shows a label in the plan.

#include <cstdint>
#include <string>

class baseIOStream;

class objectLabel {
public:
    // The size of the label record of old plan files.
    static constexpr int kLegacyRecordSize = 64;

    objectLabel() = default;
    virtual ~objectLabel() = default;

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

    // The schedule's marker settings: style codes below 20 draw the number
    // in a marker, the flags' bit 3 marks it; the number's prefix and size.
    int16_t getStyle() const { return mStyle; }
    void setStyle(int16_t style) { mStyle = style; }
    int16_t getFlags() const { return mFlags; }
    void setFlags(int16_t flags) { mFlags = flags; }
    const std::string& getPrefix() const { return mPrefix; }
    void setPrefix(const std::string& prefix) { mPrefix = prefix; }
    double getSize() const { return mSize; }
    void setSize(double size) { mSize = size; }
    // The schedule number of the listed object of an id: the prefix and the
    // id plus one as at least two digits ("P05" for id 4).
    std::string getNumberText(int32_t id) const;

private:
    bool mChanged = false;
    std::string mText;
    int16_t mStyle = 30;
    int16_t mFlags = 0;
    std::string mPrefix;
    double mSize = 0.0;
};
