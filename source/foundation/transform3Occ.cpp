// The conversion of transform3 to OpenCASCADE, kept apart so that only this
// file sees the OpenCASCADE headers.
#include <Standard_Failure.hxx>
#include <gp_Trsf.hxx>

#include "foundation/transform3.h"

bool transform3::toOcctTransform(gp_Trsf& trsf) const
{
    try {
        gp_Trsf converted;
        converted.SetValues(m[0][0], m[0][1], m[0][2], m[0][3], m[1][0], m[1][1], m[1][2], m[1][3], m[2][0], m[2][1],
                            m[2][2], m[2][3]);
        trsf = converted;
        return true;
    } catch (const Standard_Failure&) {
        return false;
    }
}
