#include "wall/Wall.h"

Wall::~Wall()
{
    for (lobject* object : mMounted) {
        delete object;
    }
}
