#pragma once
// The sky dome of a spherical panoramic backdrop: the picture laid on a band
// of a large sphere round the eye.
#include <array>
#include <cstdint>
#include <functional>

// The sphere's radius, and its slices round and stacks up the band.
constexpr float kSkyDomeRadius = 1000.0f;
constexpr int32_t kSkyDomeSlices = 50;
constexpr int32_t kSkyDomeStacks = 25;
constexpr int32_t kLargestSkyTexture = 2048;

// The largest square texture side from 2048 down, halving while the driver
// does not accept it; 0 when it accepts none of 8 or more.
int32_t largestSquareTextureSize(const std::function<bool(int32_t)>& accepts);
// The band's angles from the zenith (degrees) for a vertical angle: half of
// it, centred on the horizon, each end within 0..180.
std::array<float, 2> skyBandPolarRange(int32_t verticalAngle);
// The band as textured quads round the centre (OpenGL axes); angles in whole
// degrees. Culling, lighting and the depth test go off.
void drawSkyBand(const std::array<float, 3>& centre, float radius, int32_t slices, int32_t stacks,
                 int32_t horizontalAngle, int32_t verticalAngle);
