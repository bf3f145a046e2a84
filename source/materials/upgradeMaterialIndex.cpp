#include "materials/upgradeMaterialIndex.h"

#include "document/FileVersions.h"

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
