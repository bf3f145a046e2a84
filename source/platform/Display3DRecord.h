#pragma once
// The former name of the backdrop settings, for the sources that still use it.
#include "platform/BackdropSettings.h"

using Display3DRecord = BackdropSettings;
