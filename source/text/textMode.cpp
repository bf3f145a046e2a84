#include "text/textMode.h"

namespace {

int32_t gTextMode = 0;

} // namespace

int32_t getTextMode()
{
    return gTextMode;
}

void setTextMode(int32_t value)
{
    gTextMode = value;
}
