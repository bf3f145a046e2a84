#pragma once
// A 3D drawing context that draws through a 2D drawing context: points are
// drawn by their plan position. The pattern lines of fills go through one.
#include <cstdint>

#include "view3d/Draw3DContext.h"

class Location3;
class drawingContext;
namespace host {
class Pen;
}

class GDI3DContext : public Draw3DContext {
public:
    explicit GDI3DContext(drawingContext& context) : mContext(context) {}
    // Ends a drawing still open.
    ~GDI3DContext() override;
    GDI3DContext(const GDI3DContext&) = delete;
    GDI3DContext& operator=(const GDI3DContext&) = delete;

    drawingContext& getContext() const override { return mContext; }
    // False: this context draws in the plane.
    bool drawsIn3D() const override { return false; }
    // Output lands on whole device units when the context has a device.
    bool roundsToDevice() const override;
    uint16_t getLineWeight() const override;
    void setLineWeight(uint16_t weight) override;
    void setLineStyle(uint16_t style) override;
    rgbColor getColor() const override;
    void setColor(const rgbColor& colour) override;
    bool isThickLines() const override;
    double getLineWeightScale() const override;
    // Not in single-colour drawing.
    bool acceptsColor() const override;
    // Saves the device's state and selects the pen; endDrawing puts the
    // state back and deletes the pen.
    void selectSolidPen(int16_t width, const rgbColor& colour) override;
    void endDrawing() override;
    void drawLine3D(const Location3& p, const Location3& q) override;
    void drawPoints3D(const std::vector<Location3>& points) override;
    uint16_t getLineStyle() const override;
    // Layer attributes are drawn unless the context draws in one colour.
    bool getOutputFlag() const override;
    // The drawing context itself.
    const LayerOwner* getTarget() const override;

private:
    drawingContext& mContext;
    host::Pen* mPen = nullptr;
    int mSavedState = 0;
};
