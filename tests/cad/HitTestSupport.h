#pragma once
// Measuring one object's hit distance at a point, for the hit tests.
#include <cstdint>

#include "foundation/Location2.h"
#include "model/FindInfo.h"
#include "model/lobject.h"

namespace cad_test {

inline FindInfoResult measureHit(lobject& object, const Location2& point, double tolerance, int32_t mode = 0)
{
    FindInfo info(tolerance);
    info.mMode = mode;
    info.mPoint = point;
    FindInfoResult result(&object);
    object.findHit(info, result);
    return result;
}

} // namespace cad_test
