#include "view3d/Draw3DContext.h"

#include "error/VixException.h"

void Render3DContext::drawLine3D(const Location3& p, const Location3& q)
{
    mLines.push_back({p, q, mColour, mWeight, mStyle});
}

void Render3DContext::drawPoints3D(const std::vector<Location3>& points)
{
    mPoints.insert(mPoints.end(), points.begin(), points.end());
}

drawingContext& Render3DContext::getContext() const
{
    throw VixException("Render3DContext", __LINE__, kVixUnsupportedRenderOperation, "getContext");
}
