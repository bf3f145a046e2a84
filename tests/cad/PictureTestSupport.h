#pragma once
// Putting free objects into a picture and counting them, as the plan
// tests of lines and polylines do.
#include <cstdint>

#include "cad/picture.h"

namespace poly_test {

// Puts a free object into a picture as a plan does.
template <class T>
T* placed(picture& objects, T* object)
{
    objects.addObject(object, -1, 0);
    object->setOwner(&objects, false);
    return object;
}

inline int countObjects(const picture& objects)
{
    int n = 0;
    const auto& list = objects.getObjectList();
    for (int32_t i = 0; i < list.size(); ++i) {
        n += list.getAt(i) != nullptr ? 1 : 0;
    }
    return n;
}

} // namespace poly_test
