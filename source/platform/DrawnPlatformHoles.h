#pragma once
// The platform holes a user draws (slab polylines of the hole kinds) cut the
// platforms they lie over when the platforms are made again.
#include <cstdint>

class Document;

// The kinds of slab polyline that cut platforms: a floor platform hole, a
// ceiling platform hole, a hole in a floor slab (or in the floor below it).
constexpr uint8_t kFloorPlatformHoleKind = 6;
constexpr uint8_t kCeilingPlatformHoleKind = 7;
constexpr uint8_t kSlabHoleKind = 10;

// On every floor, each drawn hole cuts the first platform it overlaps: the
// floor and lower ceiling platforms of the floor above, then the platforms
// of its own floor (slab holes only the floor platforms of their own
// floor). A hole that cuts nothing is reported (272009057). Answers the
// number of holes cut.
int32_t cutDrawnPlatformHoles(Document& document);
