#pragma once
// The settings that floors of old files kept for themselves and that the
// document's per-plan defaults keep today. A floor read from such a body holds
// them here until they are moved into the defaults; the record is never
// written.
#include <array>
#include <bitset>
#include <cstdint>
#include <memory>

#include "document/subDocInfo.h"
#include "foundation/rgbColor.h"

class ElectricalDefaultInfo;
class baseIOStream;
class defCabData;
class foundation;

class legacyPlanInfo {
public:
    static constexpr int kNumLegacyLayers = 32;
    static constexpr int kNumLegacyDefaultColors = 32;
    static constexpr int kNumLegacyColors = 40;

    // The defaults in the unit system in force.
    legacyPlanInfo();
    ~legacyPlanInfo();
    legacyPlanInfo(const legacyPlanInfo&) = delete;
    legacyPlanInfo& operator=(const legacyPlanInfo&) = delete;

    // Entries of the three old layer tables; an index outside 0..31 is
    // reported, a getter then reads entry 0 and the setter writes nothing.
    void setLayer(int pos, uint8_t value);
    uint8_t getLayer(int pos) const;
    uint8_t getLayer2(int pos) const;
    uint8_t getLayer3(int pos) const;
    uint8_t getDefaultColorIndex(int index) const;
    rgbColor getColor(int index) const;
    // Hands the electrical defaults over (reported when there are none).
    std::unique_ptr<ElectricalDefaultInfo> takeServiceMap();

    // The old tables as old floor bodies store them.
    void readLayerTable1(baseIOStream& stream);
    void readLayerTable2(baseIOStream& stream);
    void readLayerTable3(baseIOStream& stream);
    void readDefaultColors(baseIOStream& stream);
    void readColors(baseIOStream& stream);
    void readServiceMap(baseIOStream& stream);

    uint8_t lpiPlanByte2 = 7;
    uint8_t lpiPlanByte1 = 0;
    std::array<uint8_t, kNumLegacyLayers> lpiLayerTable1{};
    std::array<uint8_t, kNumLegacyLayers> lpiLayerTable2{};
    std::array<uint8_t, kNumLegacyLayers> lpiLayerTable3{};
    int32_t lpiOldInt = 0;
    std::array<uint8_t, kNumLegacyDefaultColors> lpiDefaultColors{};
    std::array<rgbColor, kNumLegacyColors> lpiColors{};
    std::unique_ptr<ElectricalDefaultInfo> lpiServiceMap;
    std::unique_ptr<foundation> lpiFoundation;
    std::unique_ptr<defCabData> lpiCabinetDefaults;
    uint8_t lpiHasBillboards = 0;
    std::bitset<128> lpiFlags;
    int16_t lpiCreatorVersion = 0;
    int16_t lpiCreatorProduct = 0;
    int16_t lpiCountSetting = 1;
    double lpiOldDouble = 0.0;
    int16_t lpiAutoDimensionRoomArea = 10;
    uint16_t lpiArrowScrollDistance = 0;
    int16_t lpiDefaultLengthA = 0;
    int16_t lpiOldShort9 = 0;
    int16_t lpiDefaultLengthB = 0;
    uint16_t lpiDefaultLengthC = 0;
    int16_t lpiDefaultLengthD = 0;
    int16_t lpiDefaultLengthE = 0;
    int16_t lpiOldShort15 = 0;
    uint8_t lpiPlanByteSetting = 16;
    int16_t lpiOpeningSetting = 0;
    uint8_t lpiOpeningFlags = 0;
    subDocInfo lpiHeader;
    double lpiPickDistance = 0.0;
    uint8_t lpiDimensionByte = 0;
    int16_t lpiDimensionShort = 0;
    int16_t lpiDimensionLength = 0;
    byLayerColor lpiDimensionColor;
    int32_t lpiDefault28Short = 0;
    uint8_t lpiDefault28Byte = 0;

private:
    static bool checkIndex(int index, int count, const char* condition, int line);
};
