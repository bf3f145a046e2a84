#pragma once
// Helpers shared by the tests of the 2D and 3D device transforms.
#include <gtest/gtest.h>

#include "foundation/TransformTypes.h"
#include "foundation/genTrans.h"

namespace transformtest {

inline void expectRect(const DoubleRect& r, double x0, double y0, double x1, double y1, double tolerance = 1e-12)
{
    EXPECT_NEAR(r.x0, x0, tolerance);
    EXPECT_NEAR(r.y0, y0, tolerance);
    EXPECT_NEAR(r.x1, x1, tolerance);
    EXPECT_NEAR(r.y1, y1, tolerance);
}

// Sets the screen aspect that new device transforms take, for its lifetime.
class ScreenAspect {
public:
    explicit ScreenAspect(double aspect) : mWas(screenAspect) { screenAspect = aspect; }
    ~ScreenAspect() { screenAspect = mWas; }
    ScreenAspect(const ScreenAspect&) = delete;
    ScreenAspect& operator=(const ScreenAspect&) = delete;

private:
    double mWas;
};

} // namespace transformtest
