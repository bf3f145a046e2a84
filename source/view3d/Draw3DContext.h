#pragma once
// The 3D drawing target of patterns and vector 3D output: lines and points
// in model space with a current colour, line style and line weight. One kind
// draws through a 2D drawing context (GDI3DContext); the 3D views' kind draws
// in 3D (Render3DContext).
#include <cstdint>
#include <vector>

#include "foundation/Location3.h"
#include "foundation/rgbColor.h"

class drawingContext;
class LayerOwner;

class Draw3DContext {
public:
    virtual ~Draw3DContext() = default;

    // Whether output is rounded to whole device units.
    virtual bool roundsToDevice() const = 0;
    // Whether lines and points go out in 3D rather than through a 2D context.
    virtual bool drawsIn3D() const = 0;
    virtual uint16_t getLineWeight() const = 0;
    virtual void setLineWeight(uint16_t weight) = 0;
    virtual void setLineStyle(uint16_t style) = 0;
    virtual rgbColor getColor() const = 0;
    virtual void setColor(const rgbColor& colour) = 0;
    // Whether line weights are drawn, and the device width of one weight unit.
    virtual bool isThickLines() const = 0;
    virtual double getLineWeightScale() const = 0;
    // Whether the colour may be changed by what is drawn.
    virtual bool acceptsColor() const = 0;
    // A solid pen for what follows, until endDrawing.
    virtual void selectSolidPen(int16_t width, const rgbColor& colour) = 0;
    // The drawing begun with selectSolidPen is over.
    virtual void endDrawing() = 0;
    virtual void drawLine3D(const Location3& p, const Location3& q) = 0;
    virtual void drawPoints3D(const std::vector<Location3>& points) = 0;
    // The 2D context under this one; contexts that draw in 3D have none and
    // throw.
    virtual drawingContext& getContext() const = 0;

    // --- What face drawing asks of a context ------------------------------------------
    virtual uint16_t getLineStyle() const = 0;
    // Whether the output takes the attributes of the objects' layers.
    virtual bool getOutputFlag() const = 0;
    // The layers that attributes are looked up in; null for none.
    virtual const LayerOwner* getTarget() const = 0;
};

// The 3D context of the 3D views. Those views do not draw vector output on
// this platform yet, so it keeps what it is given, in order, for the view
// that owns it to hand on.
class Render3DContext : public Draw3DContext {
public:
    struct Line {
        Location3 start;
        Location3 end;
        rgbColor colour;
        uint16_t weight = 0;
        uint16_t style = 0;
    };
    struct Pen {
        int16_t width = 0;
        rgbColor colour;
    };

    bool roundsToDevice() const override { return false; }
    bool drawsIn3D() const override { return true; }
    uint16_t getLineWeight() const override { return mWeight; }
    void setLineWeight(uint16_t weight) override { mWeight = weight; }
    void setLineStyle(uint16_t style) override { mStyle = style; }
    uint16_t getLineStyle() const override { return mStyle; }
    bool getOutputFlag() const override { return true; }
    // The layers of the window's view.
    const LayerOwner* getTarget() const override { return mLayers; }
    void setTarget(const LayerOwner* layers) { mLayers = layers; }
    // The raster-operation code of the logic operation (13, copy, when
    // none is on); setting one answers the previous code. Codes outside 1
    // to 16 change nothing.
    int setLogicOp(int code);
    int getLogicOp() const { return mLogicOp; }
    rgbColor getColor() const override { return mColour; }
    void setColor(const rgbColor& colour) override { mColour = colour; }
    bool isThickLines() const override { return mThickLines; }
    void setThickLines(bool on) { mThickLines = on; }
    double getLineWeightScale() const override { return mWeightScale; }
    void setLineWeightScale(double scale) { mWeightScale = scale; }
    bool acceptsColor() const override { return mAcceptsColor; }
    void setAcceptsColor(bool on) { mAcceptsColor = on; }
    void selectSolidPen(int16_t width, const rgbColor& colour) override { mPens.push_back({width, colour}); }
    void endDrawing() override { ++mEndCount; }
    void drawLine3D(const Location3& p, const Location3& q) override;
    void drawPoints3D(const std::vector<Location3>& points) override;
    // Throws: there is no 2D context under a 3D view's drawing.
    drawingContext& getContext() const override;

    const std::vector<Line>& getLines() const { return mLines; }
    const std::vector<Location3>& getPoints() const { return mPoints; }
    const std::vector<Pen>& getPens() const { return mPens; }
    int getEndCount() const { return mEndCount; }

private:
    uint16_t mWeight = 1;
    uint16_t mStyle = 0;
    rgbColor mColour;
    bool mThickLines = false;
    double mWeightScale = 1.0;
    bool mAcceptsColor = true;
    std::vector<Line> mLines;
    std::vector<Location3> mPoints;
    std::vector<Pen> mPens;
    int mEndCount = 0;
    const LayerOwner* mLayers = nullptr;
    int mLogicOp = 13;
};
