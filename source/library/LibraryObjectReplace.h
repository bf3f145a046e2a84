#pragma once
// Replacing a placed object by a library object: the categories that may
// replace an object, the test that a chosen element suits it, the handler
// that swaps the objects, and the one-shot command "Replace from Library".
#include <cstdint>
#include <memory>
#include <vector>

#include "edit/EditCommandBehavior.h"

class basePlan;
class lobject;
class libElement;
class TovelView;

constexpr int32_t kReplaceFromLibraryCommand = 20088;

namespace library_replace {

// The library categories (a type mask) that may replace the object; 0 with
// an internal error for an object no library item replaces.
uint32_t replaceMaskOf(const lobject& object);
// Whether an element of the category, holding the object, may replace an
// object of the mask.
bool isCompatible(uint32_t replaceMask, int32_t category, const lobject* elementObject);
// The mode of the last confirmed replace dialog of the program run: 0 the
// selected object, 1 identical objects in its room, 2 on its floor.
int32_t getRememberedMode();
void setRememberedMode(int32_t mode);

// The objects of the plan that are the same as the object (its own test),
// the object first: with mode 1 only those in its room, with mode 2 all.
std::vector<lobject*> collectIdentical(lobject& object, basePlan& plan, int32_t mode);

} // namespace library_replace

// Replaces the object (mode 0) or the objects identical to it (modes 1, 2) by
// new instances of the element, at once.
class LibraryObjectReplaceHandler {
public:
    LibraryObjectReplaceHandler(lobject* object, const libElement& element, TovelView& view, int32_t mode);

    // Replaces one object; an element that makes no instance leaves the old
    // object where it is.
    void replaceOne(lobject* object, const libElement& element, TovelView& view);
    void replaceIdentical(lobject* object, const libElement& element, TovelView& view);
    // Whether the last replaceOne put a new object in place of the old one.
    bool replaced() const { return mReplaced; }

private:
    int32_t mMode;
    bool mReplaced = false;
};

class ReplaceFromLibraryBehavior : public EditCommandBehavior {
public:
    explicit ReplaceFromLibraryBehavior(edit& owner);
    bool mouseUp(std::vector<lobject*>& changed, lobject* source, lobject* copy) override;
};
