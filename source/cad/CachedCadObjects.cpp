/*
 * Five owning slots, shared by the free functions below, hold CAD objects until they are replaced
 * or released.
 */
#include "cad/CachedCadObjects.h"

#include <array>
#include <memory>

#include "model/CADObject.h"

namespace {
std::array<std::unique_ptr<CADObject>, 5>& slots()
{
    static std::array<std::unique_ptr<CADObject>, 5> cache;
    return cache;
}
} // namespace

void cacheCadObject(int slot, CADObject* object)
{
    if (slot >= 0 && slot < 5) {
        // Deletes the slot's previous occupant; null just empties it. For a slot such as 5,
        // ownership stays with the caller.
        slots()[static_cast<size_t>(slot)].reset(object);
    }
}

bool hasCachedCadObjects()
{
    for (const auto& object : slots()) {
        if (object) {
            return true;
        }
    }
    return false;
}

void releaseCachedCadObjects()
{
    for (auto& object : slots()) {
        object.reset();
    }
}
