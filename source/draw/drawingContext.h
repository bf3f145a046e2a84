#pragma once
// The abstract 2D drawing target of the program: plan windows, off-screen
// bitmaps, dialog previews, printer pages and edit feedback all draw through
// one. The context keeps the drawing attributes (colour, line style, line
// weight, layer, font, fill and colour modes), the plan-to-device transform,
// the visible rectangle and the view it draws for; its descendants carry out
// the drawing operations on a device.
//
// Every change of an attribute or a device object is made by one of the
// scoped selectors declared here and undone when the selector ends.
#include <cfloat>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/Location2.h"
#include "foundation/rgbColor.h"
#include "host/DrawDevice.h"
#include "model/LayerOwner.h"
#include "model/PenChoice.h"

class SimpleTimer;
class TextBox;
class Surface;
class TovelView;
class basePlan;
class cadBlockInst;
class devTrans;
class fontClass;
class genPlanInfo;
class layerGroup;
class layerSpec;

// A rectangle of doubles: left, top, right, bottom.
struct ContextRect {
    double left = 0.0;
    double top = 0.0;
    double right = 0.0;
    double bottom = 0.0;
};

// A circle to draw: centre, radius (negative radii mirror the start
// direction), fill style, fill colour, spacing (in spacing units), angle and
// the pattern offsets.
struct circleRecord {
    Location2 centre;
    double radius = 0.0;
    int16_t fillStyle = 0;
    rgbColor fillColor;
    int16_t spacing = 0;
    int16_t angle = 0;
    Location2 offsetA;
    Location2 offsetB;
};

// Text at a plan point: size and width in plan units; alignment 0 left,
// 1 centre, 2 right, 3 fitted to the width.
struct textRecord {
    Location2 position;
    std::string text;
    double size = 0.0;
    double width = 0.0;
    int32_t alignment = 0;
    bool done = false;
};

// A colour as the drawing device takes it.
inline host::DeviceColor toDeviceColor(const rgbColor& c)
{
    return host::makeDeviceColor(c.red, c.green, c.blue);
}

// Reports a failed drawing check with its condition text and goes on.
void reportDrawingCheck(const char* file, int line, const char* condition);

class drawingContext : public LayerOwner {
public:
    static constexpr uint16_t kByLayer = 0xFFFF;

    class layerSelector;

    // A context over a layer group, without a view.
    explicit drawingContext(layerGroup* group = nullptr);
    // A context for a view (the static default view when null).
    explicit drawingContext(TovelView* view);
    // Copies every attribute of other; the copy starts with an empty layer
    // stack and no held layer selector.
    drawingContext(const drawingContext& other);
    drawingContext& operator=(const drawingContext&) = delete;
    ~drawingContext() override;

    // --- LayerOwner -----------------------------------------------------
    const layerGroup& getLayerGroupConst() const override;
    layerGroup& getLayerGroup() override;

    // --- Virtual operations ---------------------------------------------
    virtual bool init();
    virtual bool updateResolution();
    virtual bool readDeviceResolution();
    virtual bool isRectVisible(const ContextRect& rect) const;
    // A styled straight line between two plan points.
    virtual void drawLine(const Location2& p1, const Location2& p2) = 0;
    // A styled arc from start to end about centre.
    virtual void drawArc(const Location2& centre, double radius, const Location2& start, const Location2& end,
                         bool clockwise);
    virtual void drawCircle(const circleRecord& circle);
    virtual void drawFlatLine(const Location2& p1, const Location2& p2);
    virtual void drawText(textRecord& record) = 0;
    // A rich text box's text, laid out and drawn at the box's place on the
    // device; contexts without a device draw nothing.
    virtual void drawRichText(TextBox& box);
    void drawFlatText(const Location2& point, const std::string& text, double size, double width, int32_t mode);
    virtual host::FontDesc getFont() const { return mFont; }
    virtual void setFont(const host::FontDesc& font) { mFont = font; }
    virtual void drawBlockInstance(cadBlockInst& instance) = 0;
    // Fills a plan polygon: fill style 1 solid, 2 to 19 built-in patterns,
    // 20 + n the document's file pattern n.
    virtual void fillPolygon(const std::vector<Location2>& points, int16_t fillStyle, double spacing, double angle,
                             const rgbColor& colour, double offsetX, double offsetY, uint32_t flags);
    virtual void drawPolygon(const std::vector<Location2>& points);
    virtual void drawFlatPolygon(const std::vector<Location2>& points);
    virtual bool isRecording() const { return false; }
    virtual bool hasDevice() const = 0;
    virtual bool isThickLines() const { return mThickLines; }
    virtual bool isAerialView() const { return false; }
    virtual void setCurrentLayer(const layerSpec& spec, const std::string& name);
    virtual std::shared_ptr<const layerSpec> getCurrentLayerSpec() const;
    virtual void attributesChanged() {}
    virtual host::RasterOp setRasterOp(host::RasterOp op);
    virtual host::RasterOp getRasterOp() const;
    virtual void setTransparentBackground(bool on);
    virtual bool isTransparentBackground() const { return mTransparentBackground; }
    virtual void setLineStyle(uint16_t style);
    virtual void setLineWeight(uint16_t weight);
    virtual void setColor(const rgbColor& colour);
    virtual void setColorByLayer(bool on);
    virtual void setLineStyleByLayer(bool on);
    virtual void setLineWeightByLayer(bool on);
    virtual void setPenColor(const rgbColor& colour) { setColor(colour); }
    virtual rgbColor getPenColor() const { return getColor(); }
    virtual void setPrintInColor(bool) {}
    virtual bool isPrintInColor() const { return true; }
    virtual void setColorOffIsGrayscale(bool) {}
    virtual bool isColorOffGrayscale() const { return false; }
    virtual void setLayerName(const std::string& name);
    virtual const std::string& getLayerName() const { return mLayerName; }
    virtual void setNormalisedDirection(bool) {}
    virtual bool isNormalisedDirection() const { return false; }
    virtual bool isBuffered() const { return false; }
    virtual void pushPen(uint16_t style, const rgbColor& colour, uint16_t weight, bool xorMode);
    virtual void reselectPen() {}
    virtual void popPen() {}
    virtual host::Device* getHDC() const { return nullptr; }
    virtual host::DCHolderPtr getDCHolder() const { return std::make_shared<host::DCHolder>(); }
    virtual void setLayerGroup(layerGroup* group) { mLayerGroup = group; }
    virtual LayerID getCurrentLayer() const;
    virtual void setTransform(const devTrans& transform);
    virtual double getDashScale() const { return mPatternScale; }
    virtual double getGapScale() const { return getDashScale(); }
    virtual void setPatternFromStart(bool on) { mPatternFromStart = on; }
    virtual bool isPatternFromStart() const { return mPatternFromStart; }
    virtual std::shared_ptr<const Surface> getEditSurface() const;
    virtual void setEditSurface(const std::shared_ptr<const Surface>&) {}
    // Export contexts: when true, a layer selection resolves attributes
    // explicitly as for a referenced plan.
    virtual bool resolvesLayerAttributes() const { return false; }
    virtual void beginPath(bool /*closed*/) {}
    virtual void endPath() {}
    virtual bool isPathOpen() const { return false; }
    virtual void setPathOpen(bool) {}

    // --- Plain operations -------------------------------------------------
    // The styled segment of the plan objects (solid until line styles draw).
    void drawStyledLine(const Location2& from, const Location2& to) { drawLine(from, to); }

    TovelView* getViewPtr() const { return mView; }
    basePlan* getPlanPtr() const;
    // The per-plan defaults of the view's document; null without them.
    genPlanInfo* getGenInfo() const;
    Location2 planToDevice(const Location2& point) const;
    Location2 deviceToPlan(const Location2& point) const;
    double toDeviceLength(double length) const;
    double toPlanLength(double length) const;
    double toDeviceAngle(double angle) const;
    const devTrans& getTransform() const { return *mTransform; }

    uint16_t getLineStyle() const;
    uint16_t getLineWeight() const;
    rgbColor getColor() const;
    bool isColorByLayer() const { return mColorByLayer; }
    bool isLineStyleByLayer() const { return mStyleByLayer; }
    bool isLineWeightByLayer() const { return mWeightByLayer; }

    void setSingleColorMode(bool on);
    bool isSingleColorMode() const { return mSingleColorMode; }
    void setReferencedPlanMode(bool on) { mReferencedPlanMode = on; }
    bool isReferencedPlanMode() const { return mReferencedPlanMode; }
    void setSuppressFills(bool on) { mSuppressFills = on; }
    bool suppressFills() const { return mSuppressFills; }
    void setLocked(bool on) { mLocked = on; }
    bool isLocked() const { return mLocked; }
    // Selected objects drawn in the highlight colour.
    void setHighlightMode(bool on) { mHighlightMode = on; }
    bool isHighlightMode() const { return mHighlightMode; }

    LayerID pushLayer(LayerID layer);
    LayerID popLayer();
    size_t getLayerDepth() const { return mLayerStack.size(); }

    rgbColor getBackgroundColor() const;
    void setBackgroundColor(const rgbColor& colour) { mBackgroundColor = colour; }
    rgbColor resolvePenColor(const rgbColor& colour) const;
    double getFontAngle() const;
    int16_t getDevicePenWidth(uint16_t weight) const;
    void setThickLines(bool on);
    // A plain screen context: neither colour-off, printing, recording nor
    // exporting a metafile.
    bool isPlainScreen() const;

    void attachView(TovelView* view);
    void setVisibleRect(const ContextRect& rect) { mVisibleRect = rect; }
    const ContextRect& getVisibleRect() const { return mVisibleRect; }
    bool isCircleHidden(const Location2& centre, double radius, const ContextRect& rect) const;
    // Rounded device points; empty for fewer than two points.
    std::vector<host::DevPoint> toDevicePoints(const std::vector<Location2>& points) const;
    bool isFillStyleValid(int16_t style) const;
    double getPatternSpacing(double spacing, int16_t fillStyle, uint32_t flags) const;
    host::DevPoint getCurrentPosition() const;
    void setPixel(const Location2& point, const rgbColor& colour);
    void fillRectColor(const ContextRect& rect, const rgbColor& colour);
    // Points of an arc (centre, radius, start and end directions in degrees,
    // counter-clockwise); joined with drawLine when out is null. Answers the
    // number of points.
    int arcToPoints(const Location2& centre, double radius, double startDegrees, double endDegrees,
                    std::vector<Location2>* out);
    void fillPolygonSolid(const std::vector<Location2>& points, const rgbColor& penColour,
                          const rgbColor& fillColour);
    static rgbColor xorFeedbackColor(const rgbColor& colour);

    // --- Output flags -----------------------------------------------------
    bool isPrinting() const { return mPrinting; }
    void setPrinting(bool on) { mPrinting = on; }
    bool isColorOffView() const { return mColorOffView; }
    void setColorOffView(bool on) { mColorOffView = on; }
    bool isMetafileExport() const { return mMetafileExport; }
    void setMetafileExport(bool on) { mMetafileExport = on; }
    bool isPreview() const { return mPreview; }
    void setPreview(bool on) { mPreview = on; }
    double getWeightScale() const { return mWeightScale; }
    double getWeightResolution() const { return mWeightResolution; }
    double getDeviceResolutionX() const { return mDeviceResolutionX; }
    double getDeviceResolutionY() const { return mDeviceResolutionY; }
    bool isFlatDrawing() const { return mFlatDrawing; }
    bool usesView3DTransform() const { return mUseView3DTransform; }
    uint16_t getExportOptionA() const { return mExportOptionA; }
    uint16_t getExportOptionB() const { return mExportOptionB; }
    bool getDimensionSingleColor() const { return mDimensionSingleColor; }
    // Started when the context was made.
    const SimpleTimer& getTimer() const { return *mTimer; }

    // The text style of the text being drawn; null outside text drawing.
    fontClass* getTextStyle() const { return mTextStyle; }
    void setTextStyle(fontClass* style) { mTextStyle = style; }

    // --- The held layer selection -------------------------------------------
    void setHeldLayerSelector(layerSelector* selector);
    layerSelector* getHeldLayerSelector() const { return mHeldSelector.get(); }
    bool isLayerSelectCacheInScope() const { return mLayerSelectCacheInScope; }
    // Deletes the held selector unless a cache scope is open.
    void discardHeldSelectorOutsideCache();

    // --- The pen protocol of the plan objects --------------------------------
    // Objects draw with the attributes of their layers alone.
    bool isLayerPenMode() const { return mLayerPenMode; }
    void setLayerPenMode(bool on) { mLayerPenMode = on; }
    // The special output mode: weights always drawn, objects select their
    // pens themselves.
    bool isSpecialOutputMode() const { return mSpecialOutputMode; }
    void setSpecialOutputMode(bool on) { mSpecialOutputMode = on; }
    // The context wants a layer selection around each object whose pen
    // differs from the one installed last.
    bool takesPensPerCall() const { return mPensPerCall; }
    void setTakesPensPerCall(bool on) { mPensPerCall = on; }
    double getLineScale() const { return mPatternScale; }
    void setLineScale(double scale) { mPatternScale = scale; }
    bool showsLineWeights() const { return isThickLines(); }
    void setShowsLineWeights(bool on) { setThickLines(on); }
    PenContextModes getPenModes() const { return {holdsPenObject(), mPensPerCall, mSpecialOutputMode}; }
    // A pen object is the held layer selection of the object drawn last.
    bool holdsPenObject() const { return mHeldSelector != nullptr; }
    // Selects the values as the held layer selection, in place of the one
    // before; answers whether the context shows line weights.
    virtual bool installPen(const PenValues& values);
    // What drawing uses now: the layer, weight, style and colour of the layer
    // selection in force; none outside a selection.
    std::optional<PenValues> getCurrentPen() const;

    // A layer selection of pen values for a scope.
    class PenSelector;

    // --- Scopes -------------------------------------------------------------
    class GDISelector;
    class penSelector;
    class nullPenSelector;
    class brushSelector;
    class fontSelector;
    class clipRegionSelector;
    class clipRectSelector;
    class singleColorScope;
    class attributeLockScope;
    class layerSelectCacheScope;
    class referencedPlanScope;
    class transformSelector;
    class surfaceSelector;
    class flatDrawingScope;
    class pathScope;
    class pathOpenScope;

    void setFlatDrawing(bool on) { mFlatDrawing = on; }

protected:
    const layerSpec& currentSpec() const;
    genPlanInfo* getViewGenInfo() const;
    bool hasDisplayOption(int option) const;
    void recomputePatternScale();

    // Set by descendants: preview resets and the device resolution.
    void setWeightScale(double scale) { mWeightScale = scale; }
    void setDeviceResolution(double x, double y)
    {
        mDeviceResolutionX = x;
        mDeviceResolutionY = y;
    }
    void setLineWeightRaw(uint16_t weight) { mLineWeight = weight; }

private:
    friend class PenStack;

    mutable layerGroup* mLayerGroup = nullptr;
    std::deque<LayerID> mLayerStack;
    bool mSingleColorMode = false;
    bool mReferencedPlanMode = false;
    bool mSuppressFills = false;
    rgbColor mBackgroundColor{255, 255, 255};
    rgbColor mColor;
    uint16_t mLineWeight = 1;
    uint16_t mLineStyle = 0;
    std::string mLayerName;
    bool mPatternFromStart = false;
    bool mLocked = false;
    bool mTransparentBackground = false;
    bool mUseView3DTransform = true;
    std::unique_ptr<devTrans> mTransform;
    TovelView* mView = nullptr;
    std::unique_ptr<layerSelector> mHeldSelector;
    bool mLayerSelectCacheInScope = false;
    bool mPrinting = false;
    bool mThickLines = true;
    bool mPreview = true;
    bool mColorOffView = false;
    bool mMetafileExport = false;
    double mWeightScale = 1.0;
    double mPatternScale = 1.0;
    double mWeightResolution = 96.0;
    fontClass* mTextStyle = nullptr;
    host::FontDesc mFont;
    uint16_t mExportOptionA = 0;
    uint16_t mExportOptionB = 1;
    bool mDimensionSingleColor = true;
    bool mColorByLayer = false;
    bool mStyleByLayer = false;
    bool mWeightByLayer = false;
    bool mFlatDrawing = false;
    LayerID mCurrentLayerId = 0;
    std::unique_ptr<SimpleTimer> mTimer;
    double mDeviceResolutionX = 96.0;
    double mDeviceResolutionY = 96.0;
    ContextRect mVisibleRect{-DBL_MAX, DBL_MAX, DBL_MAX, -DBL_MAX};
    bool mHighlightMode = false;
    bool mLayerPenMode = false;
    bool mSpecialOutputMode = false;
    bool mPensPerCall = false;
};

// --- Selectors and scopes ---------------------------------------------------

// Selects a device object for its lifetime.
class drawingContext::GDISelector {
public:
    GDISelector(drawingContext& context, host::DeviceObject* object);
    virtual ~GDISelector();
    GDISelector(const GDISelector&) = delete;
    GDISelector& operator=(const GDISelector&) = delete;

private:
    drawingContext& mContext;
    host::DeviceObject* mPrevious = nullptr;
};

class drawingContext::penSelector {
public:
    penSelector(drawingContext& context, host::PenStyle style, int32_t width, const rgbColor& colour);
    virtual ~penSelector();
    penSelector(const penSelector&) = delete;
    penSelector& operator=(const penSelector&) = delete;

private:
    std::unique_ptr<GDISelector> mSelector;
    host::Pen* mPen = nullptr;
};

class drawingContext::nullPenSelector : public drawingContext::penSelector {
public:
    explicit nullPenSelector(drawingContext& context) : penSelector(context, host::PenStyle::Null, 0, rgbColor()) {}
};

class drawingContext::brushSelector {
public:
    brushSelector(drawingContext& context, const rgbColor& colour);
    virtual ~brushSelector();
    brushSelector(const brushSelector&) = delete;
    brushSelector& operator=(const brushSelector&) = delete;

private:
    std::unique_ptr<GDISelector> mSelector;
    host::Brush* mBrush = nullptr;
};

class drawingContext::fontSelector {
public:
    fontSelector(drawingContext& context, const host::FontDesc& font);
    virtual ~fontSelector();
    fontSelector(const fontSelector&) = delete;
    fontSelector& operator=(const fontSelector&) = delete;

private:
    std::unique_ptr<GDISelector> mSelector;
    drawingContext& mContext;
    host::Font* mFont = nullptr;
    host::FontDesc mSaved;
};

// A clip polygon (plan points) intersected with the device's clip.
class drawingContext::clipRegionSelector {
public:
    clipRegionSelector(drawingContext& context, const std::vector<Location2>& points);
    virtual ~clipRegionSelector();
    clipRegionSelector(const clipRegionSelector&) = delete;
    clipRegionSelector& operator=(const clipRegionSelector&) = delete;

protected:
    explicit clipRegionSelector(drawingContext& context);

    host::Region* mRegion = nullptr;
    int mSavedDC = 0;
    drawingContext* mContext;
    ContextRect mSavedVisible;
};

// A clip rectangle in device coordinates.
class drawingContext::clipRectSelector : public drawingContext::clipRegionSelector {
public:
    clipRectSelector(drawingContext& context, const ContextRect& rect);
};

// Resolves an object's layer, colour, line style and weight into the context
// and pushes the matching pen.
class drawingContext::layerSelector {
public:
    layerSelector(drawingContext& context, LayerID layer);
    layerSelector(drawingContext& context, LayerID layer, uint16_t weight, uint16_t style, const rgbColor& colour);
    layerSelector(drawingContext& context, LayerID layer, uint16_t weight, uint16_t style, const rgbColor& colour,
                  const std::string& layerName);
    layerSelector(drawingContext& context, LayerID layer, const rgbColor& colour);
    ~layerSelector();
    layerSelector(const layerSelector&) = delete;
    layerSelector& operator=(const layerSelector&) = delete;

    rgbColor getColor() const { return mContext.getColor(); }
    bool isUnchanged() const { return mUnchanged; }

private:
    void select(LayerID layer, uint16_t weight, uint16_t style, const rgbColor& colour, const std::string* name);

    drawingContext& mContext;
    bool mPenPushed = false;
    rgbColor mSavedColor;
    uint16_t mSavedWeight = 0;
    uint16_t mSavedStyle = 0;
    std::string mSavedName;
    bool mUnchanged = false;
};

class drawingContext::singleColorScope {
public:
    explicit singleColorScope(drawingContext& context, bool xorMode = true);
    ~singleColorScope();
    singleColorScope(const singleColorScope&) = delete;
    singleColorScope& operator=(const singleColorScope&) = delete;

private:
    drawingContext& mContext;
    bool mSaved;
};

class drawingContext::attributeLockScope {
public:
    explicit attributeLockScope(drawingContext& context);
    ~attributeLockScope();
    attributeLockScope(const attributeLockScope&) = delete;
    attributeLockScope& operator=(const attributeLockScope&) = delete;

private:
    bool mSaved;
    drawingContext& mContext;
};

class drawingContext::layerSelectCacheScope {
public:
    explicit layerSelectCacheScope(drawingContext& context);
    ~layerSelectCacheScope();
    layerSelectCacheScope(const layerSelectCacheScope&) = delete;
    layerSelectCacheScope& operator=(const layerSelectCacheScope&) = delete;

private:
    drawingContext& mContext;
    bool mSaved;
};

// The installed pen (the held selection) stays in place under it.
class drawingContext::PenSelector {
public:
    PenSelector(drawingContext& context, const PenValues& values);
    // The layer's own attributes.
    PenSelector(drawingContext& context, LayerID layer) : mCache(context), mSelector(context, layer) {}

private:
    layerSelectCacheScope mCache;
    layerSelector mSelector;
};

// Draws a referenced plan: layers of the reference layer set, explicit
// attributes, fills and raster operation by the document's options.
class drawingContext::referencedPlanScope {
public:
    referencedPlanScope(drawingContext& context, basePlan* plan);
    ~referencedPlanScope();
    referencedPlanScope(const referencedPlanScope&) = delete;
    referencedPlanScope& operator=(const referencedPlanScope&) = delete;

private:
    drawingContext& mContext;
    TovelView* mView;
    bool mActive = false;
    host::RasterOp mSavedRop = host::RasterOp::CopyPen;
    bool mSavedReferencedFlag = false;
    bool mSavedViewFlag = false;
    basePlan* mSavedPlan = nullptr;
    std::string mSavedSetName;
    layerGroup* mGroup = nullptr;
    bool mSavedSuppressFills = false;
};

class drawingContext::transformSelector {
public:
    explicit transformSelector(drawingContext& context);
    transformSelector(drawingContext& context, const devTrans& transform);
    ~transformSelector();
    transformSelector(const transformSelector&) = delete;
    transformSelector& operator=(const transformSelector&) = delete;

private:
    drawingContext& mContext;
    std::unique_ptr<devTrans> mSaved;
};

// Edits on another surface for a scope.
class drawingContext::surfaceSelector {
public:
    surfaceSelector(drawingContext& context, const std::shared_ptr<const Surface>& surface)
        : mContext(context), mSaved(context.getEditSurface())
    {
        mContext.setEditSurface(surface);
    }
    ~surfaceSelector() { mContext.setEditSurface(mSaved); }
    surfaceSelector(const surfaceSelector&) = delete;
    surfaceSelector& operator=(const surfaceSelector&) = delete;

private:
    drawingContext& mContext;
    std::shared_ptr<const Surface> mSaved;
};

class drawingContext::flatDrawingScope {
public:
    flatDrawingScope(drawingContext& context, bool flat);
    ~flatDrawingScope() { mContext.setFlatDrawing(mSaved); }
    flatDrawingScope(const flatDrawingScope&) = delete;
    flatDrawingScope& operator=(const flatDrawingScope&) = delete;

private:
    drawingContext& mContext;
    bool mSaved;
};

class drawingContext::pathScope {
public:
    pathScope(drawingContext& context, bool closed) : mContext(context) { mContext.beginPath(closed); }
    ~pathScope() { mContext.endPath(); }
    pathScope(const pathScope&) = delete;
    pathScope& operator=(const pathScope&) = delete;

private:
    drawingContext& mContext;
};

class drawingContext::pathOpenScope {
public:
    explicit pathOpenScope(drawingContext& context) : mContext(context), mSaved(context.isPathOpen()) {}
    ~pathOpenScope() { mContext.setPathOpen(mSaved); }
    pathOpenScope(const pathOpenScope&) = delete;
    pathOpenScope& operator=(const pathOpenScope&) = delete;

private:
    drawingContext& mContext;
    bool mSaved;
};
