#pragma once
// Preparing a pattern for one fill: the built-in kinds are generated into a
// blank pattern, file patterns are copied from the document's table.
#include <cstdint>
#include <optional>
#include <vector>

#include "draw/pattern.h"

class Document;

// An optional pattern, the working copy of one fill.
class patternHolder {
public:
    bool isHeld() const { return mPattern.has_value(); }
    pattern* get() { return mPattern ? &*mPattern : nullptr; }
    const pattern* get() const { return mPattern ? &*mPattern : nullptr; }
    // A copy into the holder (constructed when empty, assigned when full).
    void assign(const pattern& source);
    void release() { mPattern.reset(); }

private:
    std::optional<pattern> mPattern;
};

// The first fill kind of the document's file patterns.
constexpr int16_t kFirstFilePatternKind = 20;

// Sets the holder's pattern up for a fill of the polygon (points as
// (0, x, y): output points, and the points in which the pattern is laid
// out): kinds 2 to 19 are generated from the scales and the angle (degrees,
// rounded); kind 20 + n copies the document's file pattern n, which the
// caller then scales and rotates. Kinds below 2 are reported; the holder is
// left as it was when there is nothing to set up.
void setUpPattern(patternHolder& holder, const Document* document, int32_t vertexCount,
                  const std::vector<Location3>& outputPoints, int16_t kind, double scaleU, double scaleV,
                  double angleDegrees, const std::vector<Location3>& patternPoints);
