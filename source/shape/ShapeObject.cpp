#include "shape/ShapeObject.h"

#include <cmath>

#include "draw/drawingContext.h"
#include "foundation/BoundingBox.h"

void Box3DObject::addToBounds(TovelView*, BoundingBox& box) const
{
    for (int i = 0; i < 8; ++i) {
        Location3 corner = mOrigin;
        if ((i & 1) != 0) {
            corner = corner + mXAxis;
        }
        if ((i & 2) != 0) {
            corner = corner + mYAxis;
        }
        if ((i & 4) != 0) {
            corner = corner + mZAxis;
        }
        box.extendPoint(corner);
    }
}

namespace {

// An edge is flat when it has no length or the line of sight runs along it
// (a plan is seen from straight above).
bool isFlatEdge(const Location3& edge)
{
    const double length = std::sqrt(edge.x * edge.x + edge.y * edge.y + edge.z * edge.z);
    return length == 0.0 || std::abs(edge.z) / length > 0.99;
}

} // namespace

void Box3DObject::drawObject(drawingContext& context)
{
    const bool x = isFlatEdge(mXAxis);
    const bool y = isFlatEdge(mYAxis);
    const bool z = isFlatEdge(mZAxis);
    const Location3 o = mOrigin;
    const Location3 ox = o + mXAxis;
    const Location3 oy = o + mYAxis;
    const Location3 oxy = ox + mYAxis;
    const Location3 oz = o + mZAxis;
    const Location3 oxz = ox + mZAxis;
    const Location3 oyz = oy + mZAxis;
    const Location3 oxyz = oxy + mZAxis;
    // The twelve edges, each with whether it is left out: the bottom, the
    // top, then the four upright edges. Edges that would lie on one another
    // on the screen are drawn once.
    const struct {
        const Location3& from;
        const Location3& to;
        bool skipped;
    } edges[] = {
        {o, ox, false},        {ox, oxy, x},          {oxy, oy, y},           {oy, o, false},
        {oz, oxz, z},          {oxz, oxyz, x || z},   {oxyz, oyz, y || z},    {oyz, oz, z},
        {o, oz, false},        {ox, oxz, x},          {oxy, oxyz, x || y},    {oy, oyz, y},
    };
    for (const auto& edge : edges) {
        if (!edge.skipped) {
            context.drawLine(Location2(edge.from.x, edge.from.y), Location2(edge.to.x, edge.to.y));
        }
    }
}

Location2 Box3DObject::getPosition() const
{
    return Location2(mOrigin.x + mXAxis.x / 2.0 + mYAxis.x / 2.0 + mZAxis.x / 2.0,
                     mOrigin.y + mXAxis.y / 2.0 + mYAxis.y / 2.0 + mZAxis.y / 2.0);
}

const pvector& Box3DObject::getBox() const
{
    mPlanBox = pvector(getPosition(), Vector2(mYAxis.x / 2.0, mYAxis.y / 2.0));
    return mPlanBox;
}

void Box3DObject::scale(const Location2& centre, double sx, double sy)
{
    mOrigin.x = centre.x + sx * (mOrigin.x - centre.x);
    mOrigin.y = centre.y + sy * (mOrigin.y - centre.y);
    for (Location3* axis : {&mXAxis, &mYAxis, &mZAxis}) {
        axis->x *= sx;
        axis->y *= sy;
    }
}
