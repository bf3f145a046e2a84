/*
 * Passes pen, colour, weight and line calls on to a 2D drawing context held by reference, which
 * must outlive this object, and drops z from the points it draws. If that context has a device,
 * selectSolidPen saves the device's state and owns a new pen until endDrawing, which the
 * destructor also calls.
 */
#include "view3d/GDI3DContext.h"

#include "draw/drawingContext.h"
#include "foundation/Location3.h"

GDI3DContext::~GDI3DContext()
{
    endDrawing();
}

bool GDI3DContext::roundsToDevice() const
{
    return mContext.getHDC() != nullptr;
}

uint16_t GDI3DContext::getLineWeight() const
{
    return mContext.getLineWeight();
}

void GDI3DContext::setLineWeight(uint16_t weight)
{
    mContext.setLineWeight(weight);
}

void GDI3DContext::setLineStyle(uint16_t style)
{
    mContext.setLineStyle(style);
}

rgbColor GDI3DContext::getColor() const
{
    return mContext.getColor();
}

void GDI3DContext::setColor(const rgbColor& colour)
{
    mContext.setColor(colour);
}

bool GDI3DContext::isThickLines() const
{
    return mContext.isThickLines();
}

double GDI3DContext::getLineWeightScale() const
{
    return mContext.getWeightScale();
}

bool GDI3DContext::acceptsColor() const
{
    return !mContext.isSingleColorMode();
}

void GDI3DContext::selectSolidPen(int16_t width, const rgbColor& colour)
{
    host::Device* device = mContext.getHDC();
    if (device == nullptr) {
        return;
    }
    // Closes a drawing still open first; otherwise its pen and saved state would be overwritten
    // and lost.
    endDrawing();
    mSavedState = device->save();
    mPen = host::createPen(host::PenStyle::Solid, width, toDeviceColor(colour));
    device->select(mPen);
}

void GDI3DContext::endDrawing()
{
    host::Device* device = mContext.getHDC();
    if (device != nullptr && mSavedState != 0) {
        // Restoring first takes the pen out of the device before it is deleted below.
        device->restore(mSavedState);
    }
    // Cleared so that a second call does nothing.
    mSavedState = 0;
    if (mPen != nullptr) {
        host::deleteObject(mPen);
        mPen = nullptr;
    }
}

void GDI3DContext::drawLine3D(const Location3& p, const Location3& q)
{
    mContext.drawLine(Location2(p.x, p.y), Location2(q.x, q.y));
}

void GDI3DContext::drawPoints3D(const std::vector<Location3>& points)
{
    for (const Location3& p : points) {
        // A point is a line of no length.
        mContext.drawLine(Location2(p.x, p.y), Location2(p.x, p.y));
    }
}

uint16_t GDI3DContext::getLineStyle() const
{
    return mContext.getLineStyle();
}

bool GDI3DContext::getOutputFlag() const
{
    return !mContext.isSingleColorMode();
}

const LayerOwner* GDI3DContext::getTarget() const
{
    return &mContext;
}
