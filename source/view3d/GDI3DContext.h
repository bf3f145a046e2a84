#pragma once
// A 3D drawing context that draws through a 2D drawing context: points are
// drawn by their plan position. The pattern lines of fills go through one.
#include <cstdint>

#include "foundation/rgbColor.h"

class Location3;
class drawingContext;

class GDI3DContext {
public:
    explicit GDI3DContext(drawingContext& context) : mContext(context) {}

    drawingContext& getContext() const { return mContext; }
    // False: this context draws in the plane.
    bool drawsIn3D() const { return false; }
    // Output lands on whole device units when the context has a device.
    bool roundsToDevice() const;
    uint16_t getLineWeight() const;
    void setLineWeight(uint16_t weight);
    void setLineStyle(uint16_t style);
    rgbColor getColor() const;
    void setColor(const rgbColor& colour);
    void drawLine3D(const Location3& p, const Location3& q);

private:
    drawingContext& mContext;
};
