#pragma once
// What the material page of object dialogs asks of an object's material parts
// beyond their numbers and names: a default material the object carries
// itself, whether its parts are locked, whether it hides the "Use Default"
// choice, and how it labels its material children. Objects that answer
// differently from the common answers offer this interface; the free
// functions give the common answers for every other object.
#include <cstdint>
#include <string>
#include <vector>

class lobject;
class matDesc;

class MaterialPartOptions {
public:
    virtual ~MaterialPartOptions() = default;

    // A default material carried by the object itself; null for none.
    virtual const matDesc* getOwnDefaultMaterial(int32_t /*part*/) const { return nullptr; }
    virtual bool isMaterialLocked() const { return false; }
    virtual bool isPartMaterialLocked(int32_t /*part*/) const { return isMaterialLocked(); }
    // True keeps "Use Default" out of the library chooser.
    virtual bool hidesUseDefaultMaterial() const = 0;
    // Completes the label of a material child (its type name), for example
    // with the child's number.
    virtual void completeChildLabel(int32_t /*child*/, std::string& /*label*/) const {}
    // Whether the object is a library symbol, whose parts may be renamed.
    virtual bool isLibrarySymbol() const { return false; }
};

const matDesc* getOwnDefaultMaterial(const lobject& object, int32_t part);
bool isMaterialLocked(const lobject& object);
bool isPartMaterialLocked(const lobject& object, int32_t part);
bool hidesUseDefaultMaterial(const lobject& object);
bool isLibrarySymbol(const lobject& object);
// The names of the object's material parts, one per part (empty names too).
std::vector<std::string> getMaterialPartNames(const lobject& object);
// The label of material child i: the child's type name as its owner completes it.
std::string getMaterialChildLabel(const lobject& owner, int32_t child);
// Equal lists of part names, the same number of material children, and the
// children pair by pair of the same layout (a missing child matches only a
// missing child), at every depth.
bool sameMaterialLayout(const lobject& object, const lobject& other);
