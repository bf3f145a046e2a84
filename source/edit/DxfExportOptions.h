#pragma once
// The options of DXF and DWG export, kept between runs as a preference.
#include <cstdint>
#include <string>

class baseIOStream;

class DxfExportOptions {
public:
    // The highest format index the exporter knows; larger stored values are lowered to it.
    static constexpr int32_t kNewestFormat = 27;

    // Defaults; the unit is the default unit name of the imperial system.
    DxfExportOptions();

    void read(baseIOStream& stream);
    void write(baseIOStream& stream) const;

    bool operator==(const DxfExportOptions&) const = default;

    int32_t mEntityMode = 0;
    int32_t mFormat = kNewestFormat;
    uint8_t mExplodeBlocks = 0;
    std::string mUnitName;
    uint8_t mFlags[6] = {0, 0, 1, 1, 0, 1};
};
