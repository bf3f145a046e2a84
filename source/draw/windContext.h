#pragma once
// The drawing context that draws on a device: a plan window's client area, a
// device handed in by a paint handler, or (through its descendants) an
// off-screen bitmap, a dialog preview or the edit feedback layer.
#include <memory>
#include <string>
#include <vector>

#include "draw/drawingContext.h"

class Face;
class PenStack;
class TovelView;
class figureData;
class lineStyle;
struct dashSegment;

class windContext : public drawingContext {
public:
    // Copies the attributes of other and shares its device.
    explicit windContext(const drawingContext& other);
    windContext(const windContext& other) : windContext(static_cast<const drawingContext&>(other)) {}
    windContext& operator=(const windContext&) = delete;
    windContext(TovelView* view, host::DCHolderPtr holder);
    windContext(TovelView* view, const void* window);
    // With a view: over the view's window; without: no target.
    explicit windContext(TovelView* view);
    ~windContext() override;

    bool init() override;
    bool readDeviceResolution() override;
    bool isRectVisible(const ContextRect& rect) const override;
    void drawLine(const Location2& p1, const Location2& p2) override;
    void drawArc(const Location2& centre, double radius, const Location2& start, const Location2& end,
                 bool clockwise) override;
    void drawCircle(const circleRecord& circle) override;
    void drawText(textRecord& record) override;
    void drawBlockInstance(cadBlockInst& instance) override;
    void fillPolygon(const std::vector<Location2>& points, int16_t fillStyle, double spacing, double angle,
                     const rgbColor& colour, double offsetX, double offsetY, uint32_t flags) override;
    void drawFlatPolygon(const std::vector<Location2>& points) override;
    bool hasDevice() const override { return getHDC() != nullptr; }
    host::RasterOp setRasterOp(host::RasterOp op) override;
    host::RasterOp getRasterOp() const override;
    void setTransparentBackground(bool on) override;
    void setPrintInColor(bool on) override { mPrintInColor = on; }
    bool isPrintInColor() const override { return mPrintInColor; }
    void setColorOffIsGrayscale(bool on) override { mColorOffIsGrayscale = on; }
    bool isColorOffGrayscale() const override { return mColorOffIsGrayscale; }
    void setNormalisedDirection(bool on) override { mNormalisedDirection = on; }
    bool isNormalisedDirection() const override { return mNormalisedDirection; }
    void pushPen(uint16_t style, const rgbColor& colour, uint16_t weight, bool xorMode) override;
    void reselectPen() override;
    void popPen() override;
    host::Device* getHDC() const override;
    host::DCHolderPtr getDCHolder() const override { return mHolder; }

    // A segment between device points in the current line style.
    virtual void drawStyledSegment(const Location2& p1, const Location2& p2, bool noEndCap, bool noStartCap,
                                   bool textUpright);

    // --- Line styles ------------------------------------------------------
    // The style of an index in the drawn plan's list; throws without a view
    // or without plan defaults.
    const lineStyle& getPlanLineStyle(uint16_t index) const;
    // The index of the style lines are drawn in: the layer's in place of the
    // by-layer index.
    uint16_t getDrawnLineStyle() const;
    // Whether lines are drawn in a style that is not solid (plain lines
    // without plan defaults to take a style from).
    bool drawsStyledLines() const;
    // A dashed segment between device points: the pattern anchored to the
    // plan origin, solid caps at the ends that are not suppressed.
    void drawStyledStraight(const lineStyle& style, const Location2& p1, const Location2& p2, bool noEndCap,
                            bool noStartCap, bool textUpright);
    // A dashed arc between plan points, drawn as chords.
    void drawStyledArc(const Location2& centre, double radius, const Location2& start, const Location2& end,
                       bool counterClockwise);
    // The pattern offset at a line's device start that keeps the pattern
    // fixed to the plan.
    double patternPhase(const Location2& start, const Location2& direction, double patternLength) const;
    // The pattern's pieces along a path of a device length, as distances.
    void layDashes(const figureData& path, const Location2& start, const Location2& end, double length,
                   const lineStyle& style, std::vector<dashSegment>& out, bool isArc) const;
    void addEndCaps(const figureData& path, bool noEndCap, bool noStartCap, std::vector<dashSegment>& segments) const;
    // The device length of element index of a style.
    double getDeviceElementLength(const lineStyle& style, size_t index) const;
    double getDevicePatternLength(const lineStyle& style) const;
    // One repetition of a style across the middle of a device rectangle.
    void drawLineStylePreview(const lineStyle& style, int32_t left, int32_t top, int32_t right, int32_t bottom);

    // A device segment clipped to the visible rectangle; a segment whose ends
    // round to one pixel sets that pixel.
    void drawClippedLine(const Location2& p1, const Location2& p2);
    void drawStyledPair(const Location2& p1, const Location2& p2);
    // The device polygon of a projected 3D face (device x and y, rounded),
    // for hidden-surface views.
    static void drawFacePolygon(host::Device* device, const Face& face);
    void deleteDeviceContext();
    // Previews: no thick lines, 96 dots per inch, weight scale 1.
    void resetResolution();
    // A short label centred in a device box with the program's small font:
    // at most 20 characters, split at the first '@' into two lines above the
    // box bottom, each shortened until it fits; the box bottom moves up to
    // the first line's top.
    void drawBoxLabel(const std::string& text, host::DevRect& box);
    // The marker circle drawn around a plan point that a message is about.
    void drawMarkerCircle(const Location2& point);

    // --- Text -----------------------------------------------------------
    // Device text at a point, or at the current position when the device
    // aligns to it.
    bool drawTextAt(int32_t x, int32_t y, const std::string& text, int32_t width);
    // The spaced (and, with a width, justified) output; 0 when drawn.
    int textOut(host::Device& device, int32_t x, int32_t y, const std::string& text, int32_t width);
    // Text through a bitmap for NOT-XOR drawing.
    void xorTextOut(int32_t x, int32_t y, const std::string& text, int32_t width);
    // Text centred on the midpoint of a styled line segment (device units).
    void drawTextOnSegment(const Location2& direction, const Location2& midpoint, const std::string& text);

    PenStack& getPenStack() { return *mPenStack; }

protected:
    void attachWindow();
    void takeHolder(host::DCHolderPtr holder);

private:
    // The hatch lines of a pattern fill, inside the outline.
    void drawPatternLines(const std::vector<Location2>& points, int16_t fillStyle, double spacing, double angle,
                          double offsetX, double offsetY, uint32_t flags);

    host::DCHolderPtr mHolder;
    const void* mWindow = nullptr;
    std::unique_ptr<PenStack> mPenStack;
    bool mPrintInColor = true;
    bool mColorOffIsGrayscale = false;
    bool mNormalisedDirection = false;
};

// One or two label lines centred across the box above its bottom, each
// shortened until it fits the box's width; the box bottom moves up to the
// first line's top. The font and text settings are the caller's.
void drawLabelLinesAboveBottom(host::Device& device, host::DevRect& box, int32_t lineHeight, std::string first,
                               std::string second);

// The characters of a text as drawn and their advances in device units: a
// trailing carriage return is dropped (and the text not fitted); fitted to a
// width, break characters at both ends are trimmed and the surplus goes in
// equal parts to the breaks inside, or to the gaps when there are none.
struct TextAdvances {
    std::string text;
    std::vector<double> advances;
};
TextAdvances layoutTextAdvances(const host::FontMetricsRecord& record, double scale, const std::string& text,
                                int32_t width, char breakChar);

// Integer advances of fractional ones: each is rounded with the remainder of
// those before it carried along, so that the sum stays true.
std::vector<int32_t> toIntegerAdvances(const std::vector<double>& advances);

// An object's preview in a window of the program: a context over the
// window's pixels for the view of the context the preview is asked in, its
// client area filled with the button face colour when it is made.
class windowPreviewContext : public windContext {
public:
    windowPreviewContext(const drawingContext& asked, const void* window);
    // False for a window without pixels of its own: nothing can be drawn.
    bool hasClient() const { return mHasClient; }
    const IntRect& getClient() const { return mClient; }

private:
    bool mHasClient = false;
    IntRect mClient;
};

// Object previews inside dialogs: two special layers forced on for the
// preview and put back afterwards.
class dialogContext : public windContext {
public:
    dialogContext(TovelView* view, const void* control, bool printInColor, bool showSecondLayer);
    ~dialogContext() override;

private:
    bool mSavedFirst = false;
    bool mSavedSecond = false;
};
