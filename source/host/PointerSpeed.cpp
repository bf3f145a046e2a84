/*
 * Holds the pointer speed in memory and forwards pointer moves to an installed function, doing
 * nothing while none is set.
 */
#include "host/PointerSpeed.h"

#include <utility>

namespace host {

namespace {

int gSpeed = 10;
bool gReadable = true;

PointerWarper& warper()
{
    // Built on first use, so a mover can be installed even during static initialisation.
    static PointerWarper current;
    return current;
}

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

void warpPointer(int x, int y)
{
    if (warper()) {
        warper()(x, y);
    }
}

PointerWarper setPointerWarper(PointerWarper next)
{
    return std::exchange(warper(), std::move(next));
}

} // namespace host
