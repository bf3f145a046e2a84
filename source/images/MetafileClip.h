#pragma once
// The clip area a metafile sets up while it plays, kept as rectangles
// (left, top, right and bottom, the right and bottom edges outside) and
// combined the ways the clip records ask: intersected, joined, exclusive
// or, taken away, or replaced. The rectangles of a combination never
// overlap, so that their union is the area itself.
#include <cstdint>
#include <vector>

#include "foundation/TransformTypes.h"

using MetafileClipRects = std::vector<IntRect>;

// The ways of combining a new area with the current one.
constexpr int32_t kClipAnd = 1;
constexpr int32_t kClipOr = 2;
constexpr int32_t kClipXor = 3;
constexpr int32_t kClipDiff = 4;
constexpr int32_t kClipCopy = 5;

// The most rectangles an area may take; a combination that would need more
// is refused and the area left as it was.
constexpr size_t kMostClipRects = 4096;

// The rectangles of a list with the corners in order and no empty ones,
// the overlaps between them taken out.
MetafileClipRects normalisedClipRects(const std::vector<IntRect>& rects);
// current becomes the combination of current and other by the mode; false,
// current unchanged, for an unknown mode or a result of too many
// rectangles.
bool combineClipRects(MetafileClipRects& current, const MetafileClipRects& other, int32_t mode);
