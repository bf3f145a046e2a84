#include "shell/PickSettings.h"

PickSettings& getPickSettings()
{
    static PickSettings settings;
    return settings;
}
