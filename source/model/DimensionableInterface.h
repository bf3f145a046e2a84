#pragma once
// The face through which dimension lines find what they measure on an
// object: its marks for a dimension line, the attach point of a mark kind and
// the distance of such a point from a dimension line.
#include <cstdint>
#include <vector>

#include "foundation/Location2.h"

class dimenLine;
struct dimenMark;

class DimensionableInterface {
public:
    virtual ~DimensionableInterface() = default;

    // The marks the object offers the dimension line.
    virtual void getDimensionMarks(const dimenLine& line, std::vector<dimenMark>& marks) = 0;
    // The point a mark of the kind attaches to.
    virtual Location2 getDimensionPoint(int16_t kind) const = 0;
    // The dimension line's side distance of that point.
    virtual double distanceToDimensionPoint(const dimenLine& line, int16_t kind) const;
    // Nothing to adjust by default.
    virtual void adjustDimensionKind(const dimenLine&, int16_t&) {}
};
