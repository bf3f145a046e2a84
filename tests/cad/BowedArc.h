#pragma once
// An arc from a to b through the point a tenth of the chord off its middle,
// to the left of a -> b (outwards on a clockwise ring).
#include "cad/cirArc.h"
#include "foundation/Location2.h"
#include "foundation/pvector.h"

namespace cadTest {

inline cirArc* bowedArc(const Location2& a, const Location2& b)
{
    const Location2 m((a.x + b.x) / 2.0 - (b.y - a.y) * 0.1, (a.y + b.y) / 2.0 + (b.x - a.x) * 0.1);
    const double d = 2.0 * (a.x * (m.y - b.y) + m.x * (b.y - a.y) + b.x * (a.y - m.y));
    const double a2 = a.x * a.x + a.y * a.y;
    const double m2 = m.x * m.x + m.y * m.y;
    const double b2 = b.x * b.x + b.y * b.y;
    const Location2 centre((a2 * (m.y - b.y) + m2 * (b.y - a.y) + b2 * (a.y - m.y)) / d,
                           (a2 * (b.x - m.x) + m2 * (a.x - b.x) + b2 * (m.x - a.x)) / d);
    auto* arc = new cirArc;
    arc->setFromChord(pvector(a, b), centre, 0);
    return arc;
}

} // namespace cadTest
