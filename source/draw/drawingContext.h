#pragma once
// The base of the 2D drawing targets, so far its part as a layer owner (a
// context shows objects through the layer group its builder gives it) and
// its pens: the modes that decide how objects select their pens, the pen
// object installed in it and the pens selected around single objects.
#include <cstdint>
#include <memory>
#include <vector>

#include "model/LayerOwner.h"
#include "model/PenChoice.h"

class Location2;
class devTrans;
class rgbColor;

class drawingContext : public LayerOwner {
public:
    drawingContext();
    explicit drawingContext(layerGroup* group);
    drawingContext(const drawingContext&) = delete;
    drawingContext& operator=(const drawingContext&) = delete;
    ~drawingContext() override;

    void setLayerGroup(layerGroup* group) { mLayerGroup = group; }

    // The builder's group; a context built without one takes the static
    // default main group on the first request and keeps it.
    const layerGroup& getLayerGroupConst() const override;
    layerGroup& getLayerGroup() override;

    // The plan-to-device transform the context draws through.
    const devTrans& getTransform() const { return *mTransform; }
    void setTransform(const devTrans& transform);

    // Keeps the context's transform for a scope and puts it back afterwards.
    class transformSelector {
    public:
        explicit transformSelector(drawingContext& context);
        ~transformSelector();
        transformSelector(const transformSelector&) = delete;
        transformSelector& operator=(const transformSelector&) = delete;

    private:
        drawingContext& mContext;
        std::unique_ptr<devTrans> mSaved;
    };

    // Draws a segment between two plan points with the current pen. The base
    // context has no drawing target; the device contexts draw.
    virtual void drawSegment(const Location2& from, const Location2& to);

    // --- Drawing operations of the device contexts ---------------------------
    // A styled straight line between two plan points; the base hands it to
    // drawSegment.
    virtual void drawLine(const Location2& p1, const Location2& p2);
    // A styled circular arc about the centre from start to end.
    virtual void drawArc(const Location2& centre, double radius, const Location2& start, const Location2& end,
                         bool clockwise);
    // Fills a plan polygon with a fill style (1 solid, 2 and up patterns);
    // nothing in the base.
    virtual void fillPolygon(const std::vector<Location2>& points, int16_t fillStyle, double spacing, double angle,
                             const rgbColor& colour, double offsetX, double offsetY, uint8_t flags);
    // A polygon filled and outlined in single colours (highlighting); nothing
    // in the base.
    virtual void fillPolygonSolid(const std::vector<Location2>& points, const rgbColor& penColour,
                                  const rgbColor& fillColour);
    // While true no fills are drawn.
    virtual bool suppressFills() const { return false; }
    // --- End of the device drawing operations ---------------------------------

    // Objects are drawn in one override colour without fills (edit feedback
    // and overlays).
    bool isSingleColorMode() const { return mSingleColorMode; }
    void setSingleColorMode(bool on) { mSingleColorMode = on; }

    // --- Pens ---------------------------------------------------------------
    // Objects are drawn with the pens of their layers alone.
    bool isLayerPenMode() const { return mLayerPenMode; }
    void setLayerPenMode(bool on) { mLayerPenMode = on; }
    // The context's special output mode: line weights are always drawn, and
    // objects select their pens for themselves.
    bool isSpecialOutputMode() const { return mSpecialOutputMode; }
    void setSpecialOutputMode(bool on) { mSpecialOutputMode = on; }
    // The context wants a pen selected for every object whose pen differs
    // from the one made last.
    bool takesPensPerCall() const { return mPensPerCall; }
    void setTakesPensPerCall(bool on) { mPensPerCall = on; }
    // The scale of line patterns.
    double getLineScale() const { return mLineScale; }
    void setLineScale(double scale) { mLineScale = scale; }
    // Whether the context draws line weights (a context told to show no
    // weights draws every line thin).
    bool showsLineWeights() const { return mShowsLineWeights; }
    void setShowsLineWeights(bool on) { mShowsLineWeights = on; }
    PenContextModes getPenModes() const { return {holdsPenObject(), mPensPerCall, mSpecialOutputMode}; }

    // Whether a pen object is installed in the context.
    bool holdsPenObject() const { return mHasPenObject; }
    // Makes a pen object from the values and installs it in place of the
    // previous one; answers whether the context shows line weights.
    virtual bool installPen(const PenValues& values);
    // Selects a pen for what is drawn until the matching restorePen.
    virtual void selectPen(const PenValues& values);
    virtual void restorePen();
    // Selects the pen of a layer's own weight, style and colour.
    void selectLayerPen(LayerID layer);
    // The pen drawing uses now: the pen selected last, else the installed pen
    // object; null for none.
    const PenValues* getCurrentPen() const;

    // Restores the pen selected around a scope.
    class PenSelector {
    public:
        PenSelector(drawingContext& context, const PenValues& values) : mContext(context)
        {
            mContext.selectPen(values);
        }
        // The pen of the layer alone.
        PenSelector(drawingContext& context, LayerID layer) : mContext(context) { mContext.selectLayerPen(layer); }
        ~PenSelector() { mContext.restorePen(); }
        PenSelector(const PenSelector&) = delete;
        PenSelector& operator=(const PenSelector&) = delete;

    private:
        drawingContext& mContext;
    };

private:
    mutable layerGroup* mLayerGroup = nullptr;
    std::unique_ptr<devTrans> mTransform;
    bool mSingleColorMode = false;
    bool mLayerPenMode = false;
    bool mSpecialOutputMode = false;
    bool mPensPerCall = false;
    bool mShowsLineWeights = true;
    double mLineScale = 1.0;
    bool mHasPenObject = false;
    PenValues mPenObject;
    std::vector<PenValues> mSelectedPens;
};
