/*
 * Hands out the one recorder, built on the first call.
 */
#include "view3d/AviMovie.h"

AviMovie& AviMovie::getInstance()
{
    static AviMovie recorder;
    return recorder;
}
