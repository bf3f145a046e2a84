#pragma once
// CAD circles: see ovalCircle.h.
#include "cad/ovalCircle.h"
