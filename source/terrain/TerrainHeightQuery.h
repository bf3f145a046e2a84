#pragma once
// The height of the ground under a point of the document's plans.
#include <cstdint>

class Document;
class Location2;

// The terrain's height at the point (mode 17: the ground under platforms
// and walls); false, with height at the default, when the document has no
// terrain or the mode is another.
bool terrainHeightAt(const Document& document, const Location2& point, int32_t mode, double& height,
                     double defaultHeight);
