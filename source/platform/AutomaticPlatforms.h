#pragma once
// Platforms that the document-wide rebuild makes on its own.
#include <cstdint>

class plan;

// Makes the automatic platforms of a floor; answers how many it made.
int32_t makeAutomaticPlatforms(plan& floorPlan);
