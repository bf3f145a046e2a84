#pragma once
// The preset kinds of layer sets (a copy of the current set with settings
// made for one purpose), and the record of their default names that a
// document keeps.
#include <array>
#include <string>

class baseIOStream;
class layerSet;

enum layerSetPresetKind : int {
    kAerialViewSet = 1,
    kCameraViewSet = 2,
    kCadDetailSet = 3,
    kPlanFootprintSet = 4,
    k3DFramingSet = 5,
    kReferenceDisplaySet = 6,
    kSectionViewSet = 7,
    kWallDetailSet = 8,
    kTrussDetailSet = 9,
    kPrintModelSet = 10,
    kAllOnSet = 11,
    kAllOffSet = 12,
};

constexpr int kFirstPresetKind = kAerialViewSet;
constexpr int kLastPresetKind = kAllOffSet;

// The string-table name of a preset kind; a kind outside 1..12 is a failed
// check and gives "".
std::string layerSetPresetName(int kind);

// Applies the kind's settings to a set. The flag selects the variant of the
// camera, reference and section kinds that follows the layers' own 3D or
// reference marks.
void applyLayerSetPreset(layerSet& set, int kind, bool flag);

// The default names of the preset kinds 1 to 10. Kinds 11 and 12 always go
// by their string-table names.
class layerSetDefaults {
public:
    static constexpr int kCount = 10;

    // The string-table names of the kinds, but an empty name for the CAD
    // detail kind.
    layerSetDefaults();
    // All names empty, for a record about to be read.
    static layerSetDefaults emptyForReading();

    // Kinds 1..12; "" (and a failed check) for others.
    std::string getName(int kind) const;
    // Kinds 1..10; others are a failed check and change nothing.
    void setName(int kind, const std::string& name);

    // The ten names as strings, in the stored order of their kinds.
    void read(baseIOStream& stream);
    void write(baseIOStream& stream) const;

private:
    // Whether the record holds the name of the kind (kinds 1..10).
    static bool keeps(int kind);

    struct Empty {};
    explicit layerSetDefaults(Empty) {}

    std::array<std::string, kCount> mNames;
};
