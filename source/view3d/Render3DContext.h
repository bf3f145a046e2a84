#pragma once
// The 3D drawing context of the rendered 3D views: lines, points and filled
// polygons drawn with OpenGL in the context current at the time, with line
// widths from line weights, line stipples from line styles and logic
// operations of raster-operation codes (R2_BLACK = 1 to R2_WHITE = 16).
// Widths, point sizes and stipples go to the GL state only when a change made
// them stale, not per line. Model points go to OpenGL as (x, z, -y).
#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/Location2.h"
#include "view3d/Draw3DContext.h"

class LineRenderStrategy;
class lineStyle;
class lineStyleList;

struct LineStipple {
    bool enabled = false;
    int32_t factor = 1;
    uint16_t pattern = 0xFFFF;
};

// The stipple of the style: off for style 0 or a plain style; otherwise 16
// cells over the pattern's scaled length, a cell's bit set when drawn dashes
// cover at least half of it, and the repeat factor the length over 16,
// rounded half away from zero.
LineStipple computeLineStipple(const lineStyle* style, int32_t styleIndex, double styleScale, double weightScale);

// The GL logic operation of a raster-operation code; 0 outside 1 to 16.
uint32_t glLogicOpForRasterCode(int code);
// The raster-operation code of a GL logic operation; 13 (copy) for others.
int rasterCodeForGlLogicOp(uint32_t operation);

class Render3DContext : public Draw3DContext {
public:
    // Reads "Thick Lines" and the minimum display line weight, computes the
    // scales and applies the (black) line colour: the GL context must be
    // current.
    Render3DContext();
    Render3DContext(const Render3DContext&) = delete;
    Render3DContext& operator=(const Render3DContext&) = delete;
    // Draws what a line strategy still holds.
    ~Render3DContext() override;

    bool roundsToDevice() const override { return false; }
    bool drawsIn3D() const override { return true; }
    uint16_t getLineWeight() const override { return mWeight; }
    // A different weight makes the line width and the point size stale.
    void setLineWeight(uint16_t weight) override;
    // A different style makes the stipple stale.
    void setLineStyle(uint16_t style) override;
    uint16_t getLineStyle() const override { return mStyle; }
    bool getOutputFlag() const override { return true; }
    // The layers of the window's view.
    const LayerOwner* getTarget() const override { return mLayers; }
    void setTarget(const LayerOwner* layers) { mLayers = layers; }
    // The line styles that style indices name (the document's); without
    // them every line is solid.
    void setLineStyles(const lineStyleList* styles);
    rgbColor getColor() const override { return mColour; }
    // A different colour becomes the GL colour.
    void setColor(const rgbColor& colour) override;
    rgbColor getFillColor() const { return mFillColour; }
    void setFillColor(const rgbColor& colour) { mFillColour = colour; }
    bool isThickLines() const override { return mThickLines; }
    // Stores the flag and recomputes the scales: the weight scale is 1 with
    // thick lines off.
    void setThickLines(bool on);
    double getLineWeightScale() const override { return mWeightScale; }
    // The device width of one weight unit with thick lines on.
    void setLineWeightScale(double scale);
    double getLineStyleScale() const { return mStyleScale; }
    // A weight in device units: the weight over the weight scale.
    void setLineWeightInUnits(double weight);
    // Every line one weight unit wide whatever its weight (the vector view's
    // display option).
    void setUnitWeights(bool on);
    // The width lines are drawn with: max(1, weight x weight scale, the
    // minimum display weight) with thick lines, else 1.
    double displayLineWidth() const;
    bool acceptsColor() const override { return mAcceptsColor; }
    void setAcceptsColor(bool on) { mAcceptsColor = on; }
    // Pens are 2D drawing: nothing here.
    void selectSolidPen(int16_t, const rgbColor&) override {}
    void endDrawing() override {}
    // Nothing while drawing is suppressed. A line with a style runs the way
    // its dominant coordinate grows (z before y before x), so that its
    // pattern starts at the same end whichever way it is given.
    void drawLine3D(const Location3& p, const Location3& q) override;
    void drawPoints3D(const std::vector<Location3>& points) override;
    // Throws: there is no 2D context under a rendered view's drawing.
    drawingContext& getContext() const override;

    // Drawing in the plane of the current matrices (device-like 2D points).
    void drawLine2D(const Location2& p, const Location2& q);
    // The polygon in the fill colour, then (unless suppressed) its outline
    // in the line colour.
    void fillPolygon2D(const std::vector<Location2>& points);
    void clearToColor(const rgbColor& colour);
    void drawPixel(const Location2& at, const rgbColor& colour);
    // Turns what follows by the angle (radians) about the point.
    void rotateAbout(const Location2& centre, double angle);

    bool isDrawingSuppressed() const { return mSuppressed; }
    void setDrawingSuppressed(bool on) { mSuppressed = on; }

    // Answers the previous code. 13 (copy) switches the logic operation
    // off; another code from 1 to 16 switches it on with its operation;
    // codes outside change nothing.
    int setLogicOp(int code);
    // 13 while the logic operation is off, else the code of the GL's.
    int getLogicOp() const;

    // --- Line styles of the rendered techniques ---
    // Lines go through the strategy from now on (the context owns it and
    // flushes it at its end); null draws them directly again.
    void setLineStrategy(std::unique_ptr<LineRenderStrategy> strategy);
    LineRenderStrategy* getLineStrategy() const { return mStrategy.get(); }
    // The line-drawing style: edges in the style's one colour.
    void setLineDrawingStyle(bool on) { mLineDrawingStyle = on; }
    bool drawsInColor() const { return !mLineDrawingStyle; }

private:
    void applyLineState();
    void emitLine2D(Location2 p, Location2 q);

    std::unique_ptr<LineRenderStrategy> mStrategy;
    bool mLineDrawingStyle = false;

    const lineStyleList* mStyles = nullptr;
    const LayerOwner* mLayers = nullptr;
    rgbColor mColour;
    rgbColor mFillColour;
    bool mThickLines = false;
    double mStyleScale = 96.0;
    double mWeightScale = 1.0;
    double mThickWeightScale = 1.0;
    int32_t mMinimumWeight = 0;
    uint16_t mWeight = 0;
    uint16_t mStyle = 0;
    bool mSuppressed = false;
    bool mWidthValid = false;
    bool mStippleValid = false;
    bool mPointSizeValid = false;
    bool mUnitWeights = false;
    bool mAcceptsColor = true;
};

// Saves a context's line style, weight and colour and sets new ones; the
// weight is given in device units (divided by the context's weight scale).
class LineAttributeScope {
public:
    LineAttributeScope(Draw3DContext& context, uint16_t style, double weightInUnits, const rgbColor& colour);
    ~LineAttributeScope();
    LineAttributeScope(const LineAttributeScope&) = delete;
    LineAttributeScope& operator=(const LineAttributeScope&) = delete;

private:
    Draw3DContext& mContext;
    uint16_t mStyle;
    uint16_t mWeight;
    rgbColor mColour;
};

// Saves and sets the fill colour of a render context.
class FillColorScope {
public:
    FillColorScope(Render3DContext& context, const rgbColor& colour);
    ~FillColorScope();
    FillColorScope(const FillColorScope&) = delete;
    FillColorScope& operator=(const FillColorScope&) = delete;

private:
    Render3DContext& mContext;
    rgbColor mColour;
};

// Saves and sets whether a render context's drawing is suppressed.
class DrawingSuppressionScope {
public:
    DrawingSuppressionScope(Render3DContext& context, bool suppressed);
    ~DrawingSuppressionScope();
    DrawingSuppressionScope(const DrawingSuppressionScope&) = delete;
    DrawingSuppressionScope& operator=(const DrawingSuppressionScope&) = delete;

private:
    Render3DContext& mContext;
    bool mSuppressed;
};

// Pushes the projection and the modelview matrix (modelview left current)
// and pops both at its end.
class GLMatrixScope {
public:
    GLMatrixScope();
    ~GLMatrixScope();
    GLMatrixScope(const GLMatrixScope&) = delete;
    GLMatrixScope& operator=(const GLMatrixScope&) = delete;
};
