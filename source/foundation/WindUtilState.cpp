#include "foundation/WindUtilState.h"

#include "shell/PrefMgr.h"

rgbColor WindUtilState::getBackgroundColor()
{
    return getPrefMgr().getColor(kPrefBackgroundColor);
}

WindUtilState::Values& WindUtilState::state()
{
    static Values values;
    return values;
}
