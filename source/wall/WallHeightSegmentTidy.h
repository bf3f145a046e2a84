#pragma once
// Tidying a wall's height profile before roofs are built: sloped segments
// cut where they rise through a level top, and level segments of one kind,
// height and source joined.
#include <vector>

#include "wall/WallHeightSegment.h"

// Every sloped segment of a kind other than 0 and 2 that reaches a level
// kind-2 segment higher than itself at one end is cut where it meets that
// height: it keeps its slope up to there and the stretch beyond runs level
// at the kind-2 height (a new segment, kept when longer than 0.1 units).
// A sloped segment that the level one covers wholly (within a unit at both
// ends) without meeting its height goes; so do segments shorter than 0.1
// units. Deleted segments leave the list.
void clipSlopedHeightSegments(std::vector<WallHeightSegment>& segments);

// Level segments of one kind, overlapping layers, one height (within 0.1
// units) and one source whose stretches overlap or touch are joined: with
// the same layers into one (kinds 1 and 2 only where the wall permits),
// with different layers the one of a single layer (or else the other) is
// kept whole over both stretches and the other narrowed to one layer, the
// list then put back in order along the wall.
void mergeHeightSegments(std::vector<WallHeightSegment>& segments, bool mergeKind1, bool mergeKind2);
