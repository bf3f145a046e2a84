#pragma once
// The identifier of a layer: one signed 32-bit number.
//   -84 .. -1  predefined layers of the object types
//   -55        "Default": as an object's layer, the default layer of its type
//   0 .. 32    predefined drawing layers (0 is the default CAD layer)
//   33 and up  user layers
#include <cstdint>

class LayerID {
public:
    constexpr LayerID() = default;
    constexpr LayerID(int32_t value) : mValue(value) {}

    constexpr operator int32_t() const { return mValue; }
    constexpr int32_t value() const { return mValue; }

private:
    int32_t mValue = 0;
};

// The layer id that stands for the default layer of an object's type.
constexpr int32_t kTypeDefaultLayer = -55;
// The range of the predefined layers every layer set holds.
constexpr int32_t kLowestPredefinedLayer = -84;
constexpr int32_t kHighestPredefinedLayer = 32;
constexpr int32_t kNumNegativeLayers = -kLowestPredefinedLayer;
constexpr int32_t kNumDrawingLayers = kHighestPredefinedLayer + 1;
// The first id of the user layers.
constexpr int32_t kFirstUserLayer = 33;
// The default CAD layer, and the answer for an id a set lacks.
constexpr int32_t kDefaultCadLayer = 0;
