#pragma once
// What tests of wall outlines look up: the edge of a kind and the wall's
// height segments of a kind.
#include <cstdint>
#include <vector>

#include "cad/Line.h"
#include "cad/polyLine.h"
#include "wall/Wall.h"
#include "wall/WallHeightSegment.h"
#include "wall/wPolyEdge.h"

namespace testing_support {

// The index of the outline's first edge carrying the edge flag; -1 for none.
inline int32_t edgeWithFlag(const polyLine& outline, uint16_t flag)
{
    for (int32_t i = 0; i < outline.numEdges(); ++i) {
        const auto* record = dynamic_cast<const wPolyEdge*>(outline.getLine(i).getUtility());
        if (record != nullptr && record->hasFlag(flag)) {
            return i;
        }
    }
    return -1;
}

// The wall's height segments of the kind, in the wall's order.
inline std::vector<WallHeightSegment> heightSegmentsOfKind(const Wall& wall, int32_t kind)
{
    std::vector<WallHeightSegment> found;
    for (const WallHeightSegment& segment : wall.getHeightSegments()) {
        if (segment.getKind() == kind) {
            found.push_back(segment);
        }
    }
    return found;
}

} // namespace testing_support
