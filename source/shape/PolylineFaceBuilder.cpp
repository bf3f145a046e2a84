#include "shape/PolylineFaceBuilder.h"

#include <Geom_Surface.hxx>

#include "cad/polyLine.h"
#include "shape/Surface.h"
#include "shape/SurfaceWireBuilder.h"

PolylineFaceBuilder::PolylineFaceBuilder(const polyLine* polyline, const Surface& surface)
    : mPolyline(polyline), mSurface(&surface)
{
    mBuilder.MakeFace(mFace, surface.getSurface(), 1e-7);
    for (const polyLine* loop = polyline; loop != nullptr; loop = loop->getNextLoop()) {
        mBuilder.Add(mFace, SurfaceWireBuilder(*loop, surface).getWire());
    }
}
