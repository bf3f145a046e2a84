#include "foundation/WindUtilState.h"

#include "app/PrefMgr.h"

rgbColor WindUtilState::getBackgroundColor()
{
    PrefMgr& preferences = getPrefMgr();
    if (preferences.getObject(kPrefBackgroundColor) == nullptr) {
        preferences.applyDefault(kPrefBackgroundColor);
    }
    const rgbColor* colour = preferences.getObjectValue<rgbColor>(kPrefBackgroundColor);
    return colour != nullptr ? *colour : rgbColor(255, 255, 255);
}

WindUtilState::Values& WindUtilState::state()
{
    static Values values;
    return values;
}
