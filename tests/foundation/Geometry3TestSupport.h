#pragma once
// Helpers shared by the 3D geometry tests.
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "document/baseIOStream.h"
#include "foundation/Location3.h"
#include "foundation/Vector3.h"

namespace geometry3test {

inline void expectPoint(const Location3& p, double x, double y, double z, double tolerance = 1e-12)
{
    EXPECT_NEAR(p.x, x, tolerance);
    EXPECT_NEAR(p.y, y, tolerance);
    EXPECT_NEAR(p.z, z, tolerance);
}
inline void expectPoint(const Location3& p, const Location3& expected, double tolerance = 1e-12)
{
    expectPoint(p, expected.x, expected.y, expected.z, tolerance);
}

// The unnormalised vector from the origin to (x, y, z).
inline Vector3 rawVector(double x, double y, double z) { return Vector3(Location3(), Location3(x, y, z)); }

// The bytes a value writes in the newest form.
template <class T>
std::vector<uint8_t> bytesWritten(const T& value)
{
    memoryBufferIOStream out;
    value.write(out);
    return out.bytes();
}

} // namespace geometry3test
