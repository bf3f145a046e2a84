#pragma once
// The label settings part of an object that can show a plan label: which
// text the label uses (0 the object's automatic label, 1 the text of its
// materials-list row, 2 the custom text), that text, and whether the label
// is shown. Owners keep the shown state their own way.
#include <cstdint>
#include <string>

class baseIOStream;

class labelInfo {
public:
    static constexpr size_t kMaxTextLength = 100;

    labelInfo() = default;
    labelInfo(const labelInfo&) = default;
    labelInfo& operator=(const labelInfo&) = default;
    virtual ~labelInfo() = default;

    int32_t getMode() const { return mMode; }
    void setMode(int32_t mode) { mMode = mode; }
    const std::string& getText() const { return mText; }
    // Keeps at most the first 100 characters.
    void setText(const std::string& text);
    bool isLabelHidden() const { return !isShown(); }
    void setLabelHidden(bool hidden) { setShown(!hidden); }
    virtual bool isShown() const = 0;
    virtual void setShown(bool shown) = 0;
    // Equal kinds, texts and shown states.
    bool operator==(const labelInfo& other) const
    {
        return mMode == other.mMode && mText == other.mText && isShown() == other.isShown();
    }

    // The kind (an int16) and the text, inside the owner's record; files
    // older than the label settings carry none and keep the defaults.
    void readSettings(baseIOStream& stream);
    void writeSettings(baseIOStream& stream) const;

private:
    int32_t mMode = 0;
    std::string mText;
};

// The label settings of cabinets, symbols, electrical objects and plants:
// the kind and text, then a shown byte.
class genericLabelInfo : public labelInfo {
public:
    bool isShown() const override { return mShown; }
    void setShown(bool shown) override { mShown = shown; }
    void readLabelInfo(baseIOStream& stream);
    void writeLabelInfo(baseIOStream& stream) const;
    bool sameLabelInfo(const genericLabelInfo& other) const { return *this == other; }

private:
    bool mShown = true;
};
