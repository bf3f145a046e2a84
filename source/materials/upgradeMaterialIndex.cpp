#include "materials/upgradeMaterialIndex.h"

namespace {
constexpr uint16_t kDefaultMaterial = 0x8000;
} // namespace

void upgradeMaterialIndex(uint16_t& material, int32_t fileVersion)
{
    if (fileVersion < 144 && material >= 46 && material <= 199) {
        material = static_cast<uint16_t>(material + 19);
    } else if (fileVersion < 200 && material == 255) {
        material = kDefaultMaterial;
    }
}
