#include "edit/EditProxySet.h"

#include <algorithm>

#include "document/basePlan.h"
#include "model/lobject.h"

namespace {

// Mode -1: the object's area is marked, drawn with the next paint.
constexpr int32_t kEditProxySetMarkArea = -1;

} // namespace

void EditProxySet::add(lobject* object)
{
    if (object != nullptr && std::find(mObjects.begin(), mObjects.end(), object) == mObjects.end()) {
        mObjects.push_back(object);
    }
}

void EditProxySet::commit(basePlan* fallback)
{
    // Taken first: registering may reach back into the behaviour.
    const std::vector<lobject*> objects = std::move(mObjects);
    mObjects.clear();
    for (lobject* object : objects) {
        basePlan* home = object->getBasePlanPtr() != nullptr ? object->getBasePlanPtr() : fallback;
        object->registerWithDocument(home, false);
        if (home != nullptr) {
            home->invalidateObject(object, kEditProxySetMarkArea, false);
        }
    }
}
