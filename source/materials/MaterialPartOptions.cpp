/*
 * Answers the material page's questions about any object. Each function casts to the optional
 * interface and asks it, or gives a common answer when the object lacks it. Part names and child
 * labels start from what the object itself supplies, and the layout comparison builds on those
 * names.
 */
#include "materials/MaterialPartOptions.h"

#include "model/lobject.h"
#include "symbols/baseSymbol.h"
#include "wall/Wall.h"

namespace {

const MaterialPartOptions* optionsOf(const lobject& object)
{
    // The interface is unrelated to lobject, so the cast succeeds only for objects that derive
    // from both, and callers must expect null.
    return dynamic_cast<const MaterialPartOptions*>(&object);
}

} // namespace

const matDesc* getOwnDefaultMaterial(const lobject& object, int32_t part)
{
    const MaterialPartOptions* options = optionsOf(object);
    return options != nullptr ? options->getOwnDefaultMaterial(part) : nullptr;
}

bool isMaterialLocked(const lobject& object)
{
    // Without a material index record of its own an object is never locked.
    const MaterialPartOptions* options = optionsOf(object);
    return options != nullptr && options->isMaterialLocked();
}

bool isPartMaterialLocked(const lobject& object, int32_t part)
{
    const MaterialPartOptions* options = optionsOf(object);
    return options != nullptr ? options->isPartMaterialLocked(part) : isMaterialLocked(object);
}

bool hidesUseDefaultMaterial(const lobject& object)
{
    // An object whose material comes with its symbol has no default to offer.
    const MaterialPartOptions* options = optionsOf(object);
    return options != nullptr ? options->hidesUseDefaultMaterial() : object.hasSymbol();
}

bool isLibrarySymbol(const lobject& object)
{
    // This test comes first, so a baseSymbol counts as a library symbol whatever its interface
    // answers.
    if (dynamic_cast<const baseSymbol*>(&object) != nullptr) {
        return true;
    }
    const MaterialPartOptions* options = optionsOf(object);
    return options != nullptr && options->isLibrarySymbol();
}

std::vector<std::string> getMaterialPartNames(const lobject& object)
{
    std::vector<std::string> names;
    object.addMaterialListItems(names);
    return names;
}

std::string getMaterialChildLabel(const lobject& owner, int32_t child)
{
    const lobject* object = owner.getMaterialChild(child);
    // A missing child starts with an empty label, which the steps below may still fill. An owner
    // that offers the interface and is a wall goes through both, the wall last.
    std::string label = object != nullptr ? object->getTypeName() : std::string();
    if (const MaterialPartOptions* options = optionsOf(owner)) {
        options->completeChildLabel(child, label);
    }
    // A wall names its railing symbols by the part they stand for and
    // numbers its coverings.
    if (const auto* wall = dynamic_cast<const Wall*>(&owner)) {
        wall->getPartLabel(label, child);
    }
    return label;
}

bool sameMaterialLayout(const lobject& object, const lobject& other)
{
    // Names are compared in order, so the same names in another sequence differ. Equal child
    // counts let one index serve both objects below.
    if (getMaterialPartNames(object) != getMaterialPartNames(other) ||
        object.numMaterialChildren() != other.numMaterialChildren()) {
        return false;
    }
    for (int32_t i = 0; i < object.numMaterialChildren(); ++i) {
        const lobject* child = object.getMaterialChild(i);
        const lobject* otherChild = other.getMaterialChild(i);
        // True when exactly one of the two is missing. Past this test, otherChild is present
        // whenever child is, which the recursive call relies on.
        if ((child == nullptr) != (otherChild == nullptr)) {
            return false;
        }
        if (child != nullptr && !sameMaterialLayout(*child, *otherChild)) {
            return false;
        }
    }
    return true;
}
