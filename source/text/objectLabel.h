#pragma once
// The label record of an object that shows a label in the plan.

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

private:
    bool mChanged = false;
    std::string mText;
};
