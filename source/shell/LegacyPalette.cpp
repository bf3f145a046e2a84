#include "shell/LegacyPalette.h"

#include <algorithm>

#include "error/MessagingSystem.h"

namespace {

constexpr int kBadPaletteIndexMessage = 272032114;

const rgbColor kPalette[kLegacyPaletteSize] = {
    {255, 255, 255}, {192, 192, 192}, {128, 128, 128}, {0, 0, 0},
    {255, 0, 0},     {128, 0, 0},     {255, 255, 0},   {128, 128, 0},
    {0, 255, 0},     {0, 128, 0},     {0, 255, 255},   {0, 128, 128},
    {0, 0, 255},     {0, 0, 128},     {255, 0, 255},   {128, 0, 128},
};

} // namespace

rgbColor legacyPaletteColor(int index, bool report)
{
    if (index < 0 || index >= kLegacyPaletteSize) {
        if (report) {
            getMessagingSystem().report("AppMgr", __LINE__, kError, kBadPaletteIndexMessage);
        }
        index = std::clamp(index, 0, kLegacyPaletteSize - 1);
    }
    return kPalette[index];
}
