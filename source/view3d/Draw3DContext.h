#pragma once
// The 3D drawing target of patterns and vector 3D output: lines and points
// in model space with a current colour, line style and line weight. One kind
// draws through a 2D drawing context (GDI3DContext); the rendered 3D views'
// kind draws with OpenGL (Render3DContext, view3d/Render3DContext.h).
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
