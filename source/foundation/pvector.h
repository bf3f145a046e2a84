#pragma once
// A positioned vector: a straight segment given by its start point and a
// Vector2. Its end is start + direction * length.
#include "foundation/Location2.h"
#include "foundation/Vector2.h"

class windContext;

class pvector {
public:
    constexpr pvector() = default;
    pvector(const Location2& start, const Vector2& vector) : mStart(start), mVector(vector) {}

    const Location2& getStart() const { return mStart; }
    const Vector2& getVector() const { return mVector; }
    Location2 getMidpoint() const;

    // Draws the small circle that marks the segment's midpoint.
    void drawMidpointCircle(windContext& context) const;

private:
    Location2 mStart;
    Vector2 mVector;
};
