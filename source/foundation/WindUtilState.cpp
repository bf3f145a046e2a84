#include "foundation/WindUtilState.h"

#include "app/PrefMgr.h"

rgbColor WindUtilState::getBackgroundColor()
{
    const uint32_t value = uint32_t(getPrefMgr().values().getInt(kPrefBackgroundColor));
    return rgbColor(uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16));
}

WindUtilState::Values& WindUtilState::state()
{
    static Values values;
    return values;
}
