#include "shape/BoxFrame.h"

pvector BoxFrame::getEdge(const BoxFrame& frame, HandleSide handle, int32_t index)
{
    double p = 1.0;
    double q = 1.0;
    switch (handle) {
    case HandleSide::Right:
    case HandleSide::Left:
        p = frame.y.magnitude();
        q = frame.z.magnitude();
        break;
    case HandleSide::Back:
    case HandleSide::Front:
        p = frame.x.magnitude();
        q = frame.z.magnitude();
        break;
    case HandleSide::Top:
    case HandleSide::Bottom:
        p = frame.x.magnitude();
        q = frame.y.magnitude();
        break;
    case HandleSide::None:
        break;
    }
    switch (index) {
    case 1:
        return pvector(Location2(0.0, q), Vector2(1.0, 0.0, p));
    case 2:
        return pvector(Location2(p, q), Vector2(0.0, -1.0, q));
    case 3:
        return pvector(Location2(p, 0.0), Vector2(-1.0, 0.0, p));
    default:
        return pvector(Location2(0.0, 0.0), Vector2(0.0, 1.0, q));
    }
}
