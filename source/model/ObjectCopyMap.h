#pragma once
// Objects copied together (a selection copied or pasted as one) and their
// copies, so that a copy can find the copies of the objects it belongs to.
#include <map>

class lobject;

class ObjectCopyMap {
public:
    void add(const lobject* source, lobject* copy) { mCopies[source] = copy; }
    // The copy of the source; null when it was not copied.
    lobject* find(const lobject* source) const
    {
        const auto found = mCopies.find(source);
        return found == mCopies.end() ? nullptr : found->second;
    }
    bool empty() const { return mCopies.empty(); }

private:
    std::map<const lobject*, lobject*> mCopies;
};
