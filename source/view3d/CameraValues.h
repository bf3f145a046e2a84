#pragma once
// What an object needs to know of the camera of an elevation or section
// view: the view's kind, where the camera stands, which way it looks and how
// far it sees when it clips.
#include <cstdint>

#include "foundation/Location3.h"

struct CameraValues {
    // Elevation, wall elevation and cross-section views look horizontally.
    static constexpr int32_t kFirstElevationKind = 4;
    static constexpr int32_t kLastElevationKind = 6;

    int32_t viewKind = 0;
    Location3 position;
    Location3 direction{0.0, 1.0, 0.0};
    bool clips = false;
    double clipDistance = 0.0;

    bool isElevationKind() const { return viewKind >= kFirstElevationKind && viewKind <= kLastElevationKind; }
};
