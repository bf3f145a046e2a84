#pragma once
// The identifier of a layer: one signed 32-bit number.
//   -84 .. -1  predefined layers of the object types
//   -55        "Default": as an object's layer, the default layer of its type
//   0 .. 32    predefined drawing layers (0 is the default CAD layer)
//   33 and up  user layers
#include <cstdint>

class baseIOStream;

class LayerID {
public:
    constexpr LayerID() = default;
    constexpr LayerID(int32_t value) : mValue(value) {}

    constexpr operator int32_t() const { return mValue; }
    constexpr int32_t value() const { return mValue; }

    // The id of an object record: 1 byte (unsigned) in old files, 2 bytes
    // later, 4 bytes today; then the old numbers become today's ids.
    void read(baseIOStream& stream);
    // Always 4 bytes.
    void write(baseIOStream& stream) const;

    // Today's id of a layer number of the stream's version: plans of old
    // versions (not layouts) numbered their layers differently, and the
    // number 255 stood for the type's default layer.
    static LayerID convertLegacy(int32_t number, const baseIOStream& stream);
    // The renumbering of old plans alone: the number in today's terms for a
    // plan of the version (numbers the version did not move stay).
    static int32_t legacyLayerMap(int32_t number, int32_t version);
    // legacyLayerMap when the stream reads a plan, the number itself when it
    // reads a layout document.
    static int32_t mapLegacyNumber(int32_t number, const baseIOStream& stream);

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
