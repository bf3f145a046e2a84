#include "document/legacyPlanInfo.h"

#include <cmath>

#include "cabinets/defCabData.h"
#include "document/baseIOStream.h"
#include "document/FileVersions.h"
#include "electrical/ElectricalDefaultInfo.h"
#include "error/MessagingSystem.h"
#include "foundation/Units.h"
#include "foundation/VixUtil.h"
#include "wall/foundation.h"

namespace {

constexpr std::array<rgbColor, legacyPlanInfo::kNumLegacyColors> kDefaultPalette{{
    {255, 249, 218}, {224, 174, 100}, {176, 124, 30},  {244, 188, 151}, {255, 255, 162}, {137, 193, 68},
    {238, 214, 168}, {193, 255, 224}, {0, 193, 224},   {255, 255, 255}, {181, 181, 181}, {199, 155, 112},
    {100, 100, 100}, {170, 90, 0},    {180, 180, 180}, {117, 137, 174}, {199, 139, 79},  {129, 136, 152},
    {255, 255, 255}, {129, 136, 152}, {117, 117, 130}, {255, 249, 218}, {255, 255, 255}, {255, 255, 255},
    {193, 144, 75},  {238, 214, 168}, {176, 124, 30},  {255, 249, 218}, {192, 192, 192}, {165, 221, 143},
    {218, 192, 192}, {192, 218, 192}, {187, 187, 149}, {220, 255, 220}, {210, 105, 0},   {192, 255, 255},
    {81, 224, 211},  {255, 205, 0},   {25, 187, 187},  {221, 168, 221},
}};

constexpr std::array<uint8_t, legacyPlanInfo::kNumLegacyDefaultColors> kDefaultColorIndexes{
    0, 1, 21, 2, 26, 3, 4, 0, 0, 5, 6, 25, 7, 8, 9, 10, 11, 12, 13, 24, 23, 24, 20, 17, 22, 0, 0, 0, 0, 0, 0, 0};

void readTable(baseIOStream& stream, uint8_t* table, size_t count)
{
    for (size_t i = 0; i < count; ++i) {
        table[i] = stream.readUInt8();
    }
}

} // namespace

legacyPlanInfo::legacyPlanInfo()
    : lpiPlanByte1(static_cast<uint8_t>(toShort(3.5 * gStepsPerInch))), lpiDefaultColors(kDefaultColorIndexes),
      lpiColors(kDefaultPalette), lpiServiceMap(std::make_unique<ElectricalDefaultInfo>()),
      lpiOldDouble(7.5 * gRoundUnitsPerInch),
      lpiArrowScrollDistance(static_cast<uint16_t>(toShort(12 * gRoundUnitsPerInch))),
      lpiDefaultLengthA(toShort(18 * gRoundUnitsPerInch)), lpiOldShort9(gStepsPerInch),
      lpiDefaultLengthB(toShort(24 * gRoundUnitsPerInch)),
      lpiDefaultLengthC(static_cast<uint16_t>(std::lrint(192 * gRoundUnitsPerInch))),
      lpiDefaultLengthD(toShort(38 * gRoundUnitsPerInch)), lpiDefaultLengthE(toShort(18 * gRoundUnitsPerInch)),
      lpiOldShort15(static_cast<int16_t>(2 * gStepsPerInch)), lpiOpeningSetting(toShort(2.0 * gStepsPerInch)),
      lpiPickDistance(5.5 * gRoundUnitsPerInch), lpiDimensionShort(static_cast<int16_t>(5 * gStepsPerInch)),
      lpiDimensionLength(toShort(5 * gRoundUnitsPerInch * gLengthSubdivisions))
{
    gPickDistance = lpiPickDistance;
}

legacyPlanInfo::~legacyPlanInfo() = default;

bool legacyPlanInfo::checkIndex(int index, int count, const char* condition, int line)
{
    if (index >= 0 && index < count) {
        return true;
    }
    getMessagingSystem().assertionFailed(__FILE_NAME__, line, -1, condition);
    return false;
}

void legacyPlanInfo::setLayer(int pos, uint8_t value)
{
    if (checkIndex(pos, kNumLegacyLayers, "layer >= 0 && layer < kNumLegacyLayers", __LINE__)) {
        lpiLayerTable1[static_cast<size_t>(pos)] = value;
    }
}

uint8_t legacyPlanInfo::getLayer(int pos) const
{
    const bool ok = checkIndex(pos, kNumLegacyLayers, "layer >= 0 && layer < kNumLegacyLayers", __LINE__);
    return lpiLayerTable1[ok ? static_cast<size_t>(pos) : 0];
}

uint8_t legacyPlanInfo::getLayer2(int pos) const
{
    const bool ok = checkIndex(pos, kNumLegacyLayers, "layer >= 0 && layer < kNumLegacyLayers", __LINE__);
    return lpiLayerTable2[ok ? static_cast<size_t>(pos) : 0];
}

uint8_t legacyPlanInfo::getLayer3(int pos) const
{
    const bool ok = checkIndex(pos, kNumLegacyLayers, "layer >= 0 && layer < kNumLegacyLayers", __LINE__);
    return lpiLayerTable3[ok ? static_cast<size_t>(pos) : 0];
}

uint8_t legacyPlanInfo::getDefaultColorIndex(int index) const
{
    const bool ok =
        checkIndex(index, kNumLegacyDefaultColors, "index >= 0 && index < kNumLegacyDefaultColors", __LINE__);
    return lpiDefaultColors[ok ? static_cast<size_t>(index) : 0];
}

rgbColor legacyPlanInfo::getColor(int index) const
{
    const bool ok = checkIndex(index, kNumLegacyColors, "index >= 0 && index < kNumLegacyColors", __LINE__);
    return lpiColors[ok ? static_cast<size_t>(index) : 0];
}

std::unique_ptr<ElectricalDefaultInfo> legacyPlanInfo::takeServiceMap()
{
    VIX_ASSERT(lpiServiceMap != nullptr);
    return std::move(lpiServiceMap);
}

void legacyPlanInfo::readLayerTable1(baseIOStream& stream)
{
    readTable(stream, lpiLayerTable1.data(), lpiLayerTable1.size());
}

void legacyPlanInfo::readLayerTable2(baseIOStream& stream)
{
    readTable(stream, lpiLayerTable2.data(), lpiLayerTable2.size());
}

void legacyPlanInfo::readLayerTable3(baseIOStream& stream)
{
    readTable(stream, lpiLayerTable3.data(), lpiLayerTable3.size());
}

void legacyPlanInfo::readDefaultColors(baseIOStream& stream)
{
    readTable(stream, lpiDefaultColors.data(), lpiDefaultColors.size());
}

void legacyPlanInfo::readColors(baseIOStream& stream)
{
    for (rgbColor& colour : lpiColors) {
        colour.red = stream.readUInt8();
        colour.green = stream.readUInt8();
        colour.blue = stream.readUInt8();
    }
}

void legacyPlanInfo::readServiceMap(baseIOStream& stream)
{
    if (stream.getVersion() < kVersionLegacyServiceMap) {
        return;
    }
    if (!lpiServiceMap) {
        lpiServiceMap = std::make_unique<ElectricalDefaultInfo>();
    }
    lpiServiceMap->read(stream);
}
