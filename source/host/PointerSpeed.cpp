#include "host/PointerSpeed.h"

namespace host {

namespace {

int gSpeed = 10;
bool gReadable = true;

} // namespace

int readPointerSpeed()
{
    return gReadable ? gSpeed : -1;
}

void writePointerSpeed(int speed)
{
    gSpeed = speed;
}

bool setPointerSpeedReadable(bool readable)
{
    const bool was = gReadable;
    gReadable = readable;
    return was;
}

} // namespace host
