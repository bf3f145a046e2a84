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
