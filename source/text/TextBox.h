#pragma once
// Rich text boxes: formatted text inside a box of the plan. The box's axis
// starts at the middle of the top edge and runs down the text (its length is
// the height, its width the horizontal extent); the reading direction is the
// axis direction turned by +90 degrees. Four margins keep the text off the
// edges; flags say whether the box follows its text, shows its border,
// stays level in rotated views and takes its layer's colour.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>

#include "cad/BoxInterface.h"
#include "foundation/rgbColor.h"
#include "text/RichText.h"

class Document;
class KeywordInserter;
class Line;
class devTrans;

// The text of a box: the rich text as written, and how many inches of it
// make one inch of the plan.
class EmbeddedText {
public:
    EmbeddedText() = default;
    EmbeddedText(const EmbeddedText& other);
    EmbeddedText& operator=(const EmbeddedText& other);

    const RichText& getSourceText() const { return mSourceText; }
    void setSourceText(const RichText& text);
    double getSourceTextInchPerLogicalInch() const { return mSourceTextInchPerLogicalInch; }
    // Never 0: a scale of 0 is refused and the old one kept.
    void setSourceTextInchPerLogicalInch(double scale);
    double getLayoutScale() const { return mLayoutScale; }
    // The display copy prepared for drawing; null until prepared.
    const RichText* getDisplayText() const { return mDisplayText.get(); }
    // Makes the display copy from the source text once per change: the
    // text with its macros expanded (one pass, the source left as written).
    // A text whose macros were expanded is prepared again every time, so
    // that times and dates stay current. A colour override gives the whole
    // display copy that colour; a change of it prepares the copy again.
    // CAD-style sizing turns each run's size into its font's full height.
    const RichText& prepare(const KeywordInserter* inserter,
                            const std::optional<rgbColor>& colourOverride = std::nullopt, bool cadSizing = false);
    const std::optional<rgbColor>& getColorOverride() const { return mColorOverride; }
    bool needsPrepare() const { return mNeedsPrepare; }
    // Drops the display copy: the next drawing prepares it anew.
    void invalidate();

private:
    RichText mSourceText;
    double mSourceTextInchPerLogicalInch = 1.0 / 12.0;
    std::unique_ptr<RichText> mDisplayText;
    double mLayoutScale = 1.0;
    std::optional<rgbColor> mColorOverride;
    bool mNeedsPrepare = false;
};

class TextBox : public BoxInterface {
public:
    static constexpr const char* kClassName = "TextBox";
    static constexpr int16_t kType = 296;
    static constexpr int32_t kTypeName = 6129;
    static constexpr int32_t kHelpId = 6286;
    static constexpr int32_t kTypeLayer = -4;
    // Told when a box read from a file holds damaged formatting.
    static constexpr int32_t kDamagedRichText = 272032360;

    static constexpr uint32_t kDisplayBorder = 0x02;
    static constexpr uint32_t kAutoHeight = 0x04;
    static constexpr uint32_t kCadStyleFontSizing = 0x08;
    static constexpr uint32_t kStayLevel = 0x10;
    static constexpr uint32_t kAutoWidth = 0x20;
    static constexpr uint32_t kLayerColorText = 0x40;

    // The text of a new box: one empty paragraph in black Arial at 6 points.
    static const char* const kDefaultRtf;

    // The box the file reader fills: 48 inches square, one-inch margins,
    // a white fill not shown, auto size, CAD-style sizing and layer colour.
    TextBox();
    // A new box of the document: the default text, direction -90 degrees,
    // one point of text an inch of the plan.
    explicit TextBox(Document* document);
    TextBox(const TextBox& other);
    ~TextBox() override;

    VISITABLE_AS(TextBox, BoxInterface)
    int16_t which() const override { return kType; }
    int16_t getRecordType() const override { return kType; }
    lobject* clone() const override { return new TextBox(*this); }
    // The dialog's edited copy: box, text, flags, margins and the arrow
    // request.
    void copyFrom(const TextBox& other);

    // --- Text and flags --------------------------------------------------
    const EmbeddedText& getEmbeddedText() const { return mEmbeddedText; }
    EmbeddedText& getEmbeddedText() { return mEmbeddedText; }
    void setSourceText(const RichText& text) { mEmbeddedText.setSourceText(text); }
    uint32_t getFlags() const { return mFlags; }
    void setFlags(uint32_t flags) { mFlags = flags; }
    bool isBorderDisplayed() const { return (mFlags & kDisplayBorder) != 0; }
    void setBorderDisplayed(bool on) { setFlag(kDisplayBorder, on); }
    bool isAutoHeight() const { return (mFlags & kAutoHeight) != 0; }
    void setAutoHeight(bool on) { setFlag(kAutoHeight, on); }
    bool isAutoWidth() const { return (mFlags & kAutoWidth) != 0; }
    void setAutoWidth(bool on) { setFlag(kAutoWidth, on); }
    bool isCadStyleFontSizing() const { return (mFlags & kCadStyleFontSizing) != 0; }
    void setCadStyleFontSizing(bool on);
    bool staysLevel() const { return (mFlags & kStayLevel) != 0; }
    void setStaysLevel(bool on) { setFlag(kStayLevel, on); }
    bool isLayerColorText() const { return (mFlags & kLayerColorText) != 0; }
    void setLayerColorText(bool on) { setFlag(kLayerColorText, on); }
    bool getAddArrow() const { return mAddArrow; }
    void setAddArrow(bool on) { mAddArrow = on; }
    // 0 left, 1 right, 2 top, 3 bottom.
    double getMargin(int index) const;
    int setMargin(int index, double value);
    bool isFillDisplayed() const { return getFill().getPattern() == 1; }
    void setFillDisplayed(bool on);
    // Whether the text has no characters.
    bool isEmpty() const;
    // 0 left, 1 centred, 2 right, 3 justified: the alignment every paragraph
    // shares, 0 when they differ.
    int32_t getAlignment() const;
    // Aligns every paragraph; 4 changes nothing.
    void setAlignment(int32_t alignment);
    // Whether both texts use one size throughout, and the same size for
    // their boxes' text scales.
    bool hasSameUniformTextSize(const TextBox& other) const;

    // --- Layout ----------------------------------------------------------
    // Corner, reading direction (unit) and down direction (unit) of the
    // text rectangle, with its width and height: the box less its margins,
    // or the whole box when the margins do not fit.
    struct TextRect {
        Location2 corner;
        Vector2 across;
        Vector2 down;
        double width = 0.0;
        double height = 0.0;
    };
    TextRect getTextRect() const;
    // The text's width and height in plan units, unwrapped (width of 0 or
    // less) or wrapped to the width in plan units.
    std::pair<double, double> measureText(double wrapWidth) const;
    // The box follows its text in width and height by its auto flags (both
    // when forced), keeping the point of the top edge its alignment names.
    void fitToText(bool forced = false);
    // The colour the text is drawn in on the context, when not its own: the
    // box's layer colour under "Layer Color Text" where the context keeps
    // colours, the context's colour where it draws in one colour.
    std::optional<rgbColor> getColorOverride(const drawingContext& context) const;
    // A paste into the view: the box level at the origin, then, on a
    // context, 85 % of the visible area and centred on it.
    void fitToView(const drawingContext* context);
    // The text from its first sign or digit to its end becomes the length in
    // the current units; a text without one stays.
    void replaceFirstNumber(double length);

    // Keeps the box level in a rotated view for as long as it lives: the box
    // is turned against the view's rotation about its middle, and back at
    // the end. Nothing for boxes that turn with the plan.
    class UprightScope {
    public:
        UprightScope(TextBox& box, const devTrans& view);
        ~UprightScope();
        UprightScope(const UprightScope&) = delete;
        UprightScope& operator=(const UprightScope&) = delete;
        double angle() const { return mAngle; }

    private:
        TextBox& mBox;
        double mAngle = 0.0;
    };

    // --- Object ----------------------------------------------------------
    void drawObject(drawingContext& context) override;
    // A selected box always shows its outline; its Display Border flag
    // stays as it was.
    void drawSelected(drawingContext& context, int16_t handle) override;
    using BoxInterface::drawSelected;
    void scale(const Location2& centre, double sx, double sy) override;
    void resizeSide(int side, double size) override;
    void update() override;
    // The box's edge moves level in a rotated view when the box keeps level;
    // then the box follows its text.
    int32_t offsetEdge(int32_t edge, double distance, edit* context = nullptr) override;
    // Grows the box outward on every side; a box grown or shrunk by hand no
    // longer sizes itself to its text.
    void offsetOutline(double distance) override;
    // Back group 1, front group 13, else 12, as plain texts.
    int getDrawOrderGroup() const override;
    // Points for dimensions only where the view shows the box and its
    // display options ask for text box points (option 79).
    void addDimensionPoints(dimenLine& line, TovelView& view) override;
    // Follows the text, makes the requested arrow once, prepares the text
    // and registers as every object does; nothing when skipped.
    void registerWithDocument(basePlan* plan, bool skip) override;
    // The box's own snaps first; then kinds 0 and 7 at the corners of the
    // text's rectangle from the top-left corner, kind 17 on its right or
    // bottom edge, whichever line is nearer (the bottom on a tie).
    bool getSnapGeometry(int32_t kind, const Location2& point, double tolerance, SnapExtensionList& extensions,
                         Location2& result) const override;
    // A box that keeps level is snapped to level in the query's view.
    bool trySnap(const SnapQuery& query, SnapSettings& result) override;
    int32_t getTypeNameStringId() const override { return kTypeName; }
    void getTypeLayerId(LayerID& id) const override;
    bool isFilled() const override { return true; }
    bool isEquivalentTo(const lobject& other) const;
    // Layouts get small boxes with small margins; plans keep the large ones.
    void applyDocumentDefaults(const Document& document);
    int32_t openDialog(edit& context) override;

    // Box part, rich text, flags, text scale and margins.
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) override;
    // What follows the box part: read whole before anything changes, so a
    // cut or damaged record leaves the box as it was.
    void readTextPart(baseIOStream& stream);

private:
    void setFlag(uint32_t flag, bool on) { mFlags = on ? (mFlags | flag) : (mFlags & ~flag); }
    // The point of the top edge of the text that stays put when the box
    // follows its text.
    Location2 getAnchorPoint() const;

    EmbeddedText mEmbeddedText;
    std::array<double, 4> mMargins{};
    uint32_t mFlags = 0;
    bool mAddArrow = false;
};

// A new box made for the document with its defaults applied.
TextBox* createDefaultTextBox(Document* document);

// An arrow line for a text or text box: from the middle of its right side
// along the reading direction for the length (backwards when negative), on
// the text's layer and in its line attributes, with the plan's arrowheads;
// its start stays tied to the text. Added to the plan; null when the text
// has no box.
Line* createArrowLine(BoxInterface& text, basePlan& plan, double length);
