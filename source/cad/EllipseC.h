#pragma once
// CAD ellipses: see ovalCircle.h.
#include "cad/ovalCircle.h"
