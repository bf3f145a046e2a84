/*
 * Converts between the two locations through the surface on each call: a point that stores both
 * still has the requested one computed from the other, never handed back.
 */
#include "foundation/PointOnSurface.h"

#include "foundation/ExpressionFailed.h"

Location3 PointOnSurface::get3DLocation() const
{
    CHECK_NOT_NULL(mSurface);
    CHECK_NOT_NULL(mParametric);
    return mSurface->evaluate(*mParametric);
}

Location2 PointOnSurface::getParametricLocation() const
{
    CHECK_NOT_NULL(mSurface);
    CHECK_NOT_NULL(m3DLoc);
    return mSurface->parametersOf(*m3DLoc);
}

const std::shared_ptr<const ParametricSurface>& PointOnSurface::getSurface() const
{
    CHECK_NOT_NULL(mSurface);
    return mSurface;
}
