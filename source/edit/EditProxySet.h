#pragma once
// The objects that follow a behaviour's edited objects without being
// selected. They are committed with the gesture: each is registered with
// its document and drawn again in the windows of its plan.
#include <vector>

class basePlan;
class lobject;

class EditProxySet {
public:
    bool hasEntries() const { return !mObjects.empty(); }
    const std::vector<lobject*>& getObjects() const { return mObjects; }
    // Each object once; null is left out.
    void add(lobject* object);
    void clear() { mObjects.clear(); }
    // Registers every object's change with its document, marks it for
    // drawing again in the windows of its plan (the fallback plan for an
    // object that lives in none), then empties the set.
    void commit(basePlan* fallback);

private:
    std::vector<lobject*> mObjects;
};
