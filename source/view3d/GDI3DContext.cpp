#include "view3d/GDI3DContext.h"

#include "draw/drawingContext.h"
#include "foundation/Location3.h"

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

void GDI3DContext::drawLine3D(const Location3& p, const Location3& q)
{
    mContext.drawLine(Location2(p.x, p.y), Location2(q.x, q.y));
}
