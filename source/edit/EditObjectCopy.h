#pragma once
// The copy of an object that an edit works on while the user drags: the copy
// itself and, for objects that need one, a second object edited with it.
#include <memory>

class lobject;

class EditObjectCopy {
public:
    EditObjectCopy() = default;
    explicit EditObjectCopy(std::shared_ptr<lobject> first, std::shared_ptr<lobject> second = {})
        : mFirst(std::move(first)), mSecond(std::move(second))
    {
    }

    const std::shared_ptr<lobject>& getFirst() const { return mFirst; }
    const std::shared_ptr<lobject>& getSecond() const { return mSecond; }

private:
    std::shared_ptr<lobject> mFirst;
    std::shared_ptr<lobject> mSecond;
};
