#pragma once
// The objects of a plan of one type, in plan order.
#include <vector>

#include "document/plan.h"

namespace terrain_tests {

template <class T>
std::vector<T*> objectsOfType(plan& floor)
{
    std::vector<T*> found;
    for (lobject* object : floor.getAnnotationList()) {
        if (auto* one = dynamic_cast<T*>(object)) {
            found.push_back(one);
        }
    }
    return found;
}

} // namespace terrain_tests
