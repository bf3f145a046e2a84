#include "shape/ShapeObject.h"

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
