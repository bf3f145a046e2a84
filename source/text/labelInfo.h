#pragma once
// The label settings part of an object that can show a plan label: which
// text the label uses (mode 0, 1, or 2 for the object's own text), that text,
// and whether the label is hidden.
#include <cstdint>
#include <string>

class baseIOStream;

class labelInfo {
public:
    static constexpr size_t kMaxTextLength = 100;

    virtual ~labelInfo() = default;

    int32_t getMode() const { return mMode; }
    void setMode(int32_t mode) { mMode = mode; }
    const std::string& getText() const { return mText; }
    // Keeps at most the first 100 characters.
    void setText(const std::string& text);
    bool isLabelHidden() const { return !isShown(); }
    void setLabelHidden(bool hidden) { setShown(!hidden); }
    // Whether the label is shown; owners that keep the state elsewhere
    // answer it their own way.
    virtual bool isShown() const { return !mHidden; }
    virtual void setShown(bool shown) { mHidden = !shown; }

private:
    int32_t mMode = 0;
    std::string mText;
    bool mHidden = false;
};

// The label settings that objects store with their data: the source of the
// label text (an int16), the object's own text and a show flag, stored from
// version 674 on.
class genericLabelInfo : public labelInfo {
public:
    void readLabelInfo(baseIOStream& stream);
    void writeLabelInfo(baseIOStream& stream) const;
    bool sameLabelInfo(const genericLabelInfo& other) const
    {
        return getMode() == other.getMode() && getText() == other.getText() &&
               isLabelHidden() == other.isLabelHidden();
    }
};
