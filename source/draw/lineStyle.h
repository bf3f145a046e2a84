#pragma once
// Line styles: named dash patterns of dashes, dots, gaps and text items that
// the drawing contexts lay along lines and arcs.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "model/lobject.h"

// One item of a dash pattern.
struct lineStyleElement {
    // Positive: a dash of that length; zero: a dot; negative: a gap.
    double length = 0.0;
    // Non-empty for a text item, written into the line in place of a dash.
    std::string text;
    std::string font;
    double height = 1.0;
    double xOffset = 0.0;
    double yOffset = 0.0;
    double rotation = 0.0;

    bool isText() const { return !text.empty(); }
    // Drawn with the pen down: dashes, dots and text items.
    bool isDash() const { return isText() || length >= 0.0; }
    bool operator==(const lineStyleElement& other) const = default;
};

class lineStyle : public lobject {
public:
    lineStyle() = default;
    lineStyle(const lineStyle& other);
    lineStyle& operator=(const lineStyle& other);
    ~lineStyle() override;

    bool accept(BaseVisitor& visitor) const override;
    bool accept(BaseVisitor& visitor) override;
    // Stored form (the same in every version): an int32 element count, each
    // element (length, text, font, height, x and y offset, rotation), the
    // name, the description and the solid byte.
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) override;
    // One repetition of the pattern across the rectangle's middle.
    void drawPreview(drawingContext& context, const IntRect& rectangle) override;
    lobject* clone() const override { return new lineStyle(*this); }
    int16_t which() const override { return 293; }
    int16_t getRecordType() const override { return 293; }

    // Equal patterns and solid flags; names and descriptions are not compared.
    bool operator==(const lineStyle& other) const;

    const std::vector<lineStyleElement>& getElements() const { return mElements; }
    std::vector<lineStyleElement>& elements() { return mElements; }
    size_t getElementCount() const { return mElements.size(); }
    const lineStyleElement& getElement(size_t i) const { return mElements[i]; }
    // Appends an element; a dot, a gap or a text item clears the solid flag.
    void addElement(const lineStyleElement& element);

    const std::string& getName() const { return mName; }
    void setName(const std::string& name) { mName = name; }
    const std::string& getDescription() const { return mDescription; }
    void setDescription(const std::string& text) { mDescription = text; }
    // Drawn as a plain line.
    bool isSolid() const { return mSolid; }
    void setSolid(bool on) { mSolid = on; }

    // The sum of the absolute element lengths.
    double getPatternLength() const;
    // The absolute length of element index (element 0 past the end) times
    // scale and the dash factor (dashes, dots, texts) or the gap factor.
    double getScaledElementLength(double scale, double dashFactor, double gapFactor, size_t index) const;
    double getMaxTextHeight() const;
    // The room that the texts of the style need beside a line.
    double getTextMargin(double a, double b) const;
    // Whether a figure element writes a text into the line.
    static bool figureElementHasText(const lineStyleElement& element);
    // Whether any figure element does; the plan view measures the style's
    // texts only then.
    bool hasTextFigureElements() const;
    std::vector<std::pair<std::string, double>> getTextFonts() const;
    // Takes half of each text item's length from the gap before it and half
    // from the gap after it, dropping gaps that become empty.
    void fitTextIntoGaps();

    // The style a default dash segment refers to.
    static const lineStyle& getDefaultStyle();

private:
    std::vector<lineStyleElement> mElements;
    std::string mName = "unused";
    std::string mDescription = "unused";
    bool mSolid = true;
};
