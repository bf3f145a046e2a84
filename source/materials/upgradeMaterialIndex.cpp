#include "materials/upgradeMaterialIndex.h"

#include "document/FileVersions.h"
#include "foundation/Clr2Matl.h"

namespace {
constexpr uint16_t kDefaultMaterial = 0x8000;
} // namespace

void upgradeMaterialIndex(uint16_t& material, int32_t fileVersion)
{
    if (fileVersion < kVersionMaterialIndexesMoved && material >= 46 && material <= 199) {
        material = static_cast<uint16_t>(material + 19);
    } else if (fileVersion < kVersionMaterialIndexDefault && material == 255) {
        material = kDefaultMaterial;
    }
}

void upgradeLegacyMaterialByte(uint8_t material, uint8_t colour, int32_t fileVersion, int16_t* field)
{
    if (material == 255 && colour != 255) {
        getClr2Matl().convertColor(colour, field);
        return;
    }
    auto value = static_cast<uint16_t>(material);
    upgradeMaterialIndex(value, fileVersion);
    *field = static_cast<int16_t>(value);
}
