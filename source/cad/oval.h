#pragma once
// CAD ovals: see ovalCircle.h.
#include "cad/ovalCircle.h"
