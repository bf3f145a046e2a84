/*
 * Collects lines and points in model space, each line stamped with the colour, weight and style in
 * force when it is added, so later state changes leave collected lines alone.
 */
#include "view3d/Draw3DContext.h"

#include <cmath>

#include "error/VixException.h"

void Render3DContext::drawLine3D(const Location3& p, const Location3& q)
{
    // A dashed line runs the way its dominant coordinate grows, so that its
    // pattern starts at the same end whichever way it is drawn.
    if (mStyle != 0) {
        const double dx = q.x - p.x;
        const double dy = q.y - p.y;
        const double dz = q.z - p.z;
        // On a tie between x and y the x difference decides. From (0,0,0) to (1,-5,2) the dominant
        // difference is -5, so the line is stored from q to p.
        const double dominant = std::fabs(dz) > std::fabs(dy) && std::fabs(dz) > std::fabs(dx) ? dz
                                : std::fabs(dy) > std::fabs(dx)                                ? dy
                                                                                               : dx;
        if (dominant < 0.0) {
            mLines.push_back({q, p, mColour, mWeight, mStyle});
            return;
        }
    }
    mLines.push_back({p, q, mColour, mWeight, mStyle});
}

int Render3DContext::setLogicOp(int code)
{
    const int previous = mLogicOp;
    // A code outside 1 to 16 changes nothing, yet the current code is still returned.
    if (code >= 1 && code <= 16) {
        mLogicOp = code;
    }
    return previous;
}

void Render3DContext::drawPoints3D(const std::vector<Location3>& points)
{
    mPoints.insert(mPoints.end(), points.begin(), points.end());
}

drawingContext& Render3DContext::getContext() const
{
    throw VixException("Render3DContext", __LINE__, kVixUnsupportedRenderOperation, "getContext");
}
