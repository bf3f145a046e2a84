#pragma once
// An optional value kept in a heap block of its own: a record that seldom
// carries a large member holds only a pointer, so the records it is part of
// stay small and more of them share the caches. Copies copy the value (as
// std::optional does); a moved-from holder is empty.
#include <memory>
#include <utility>

template <typename T>
class HeapOptional {
public:
    HeapOptional() = default;
    HeapOptional(const HeapOptional& other) : mValue(other.mValue ? std::make_unique<T>(*other.mValue) : nullptr) {}
    HeapOptional(HeapOptional&& other) noexcept = default;
    HeapOptional& operator=(const HeapOptional& other)
    {
        if (this == &other) {
            return *this;
        }
        if (!other.mValue) {
            mValue.reset();
        } else if (mValue) {
            *mValue = *other.mValue;
        } else {
            mValue = std::make_unique<T>(*other.mValue);
        }
        return *this;
    }
    HeapOptional& operator=(HeapOptional&& other) noexcept = default;
    ~HeapOptional() = default;

    bool has_value() const { return mValue != nullptr; }
    explicit operator bool() const { return mValue != nullptr; }
    T& operator*() { return *mValue; }
    const T& operator*() const { return *mValue; }
    T* operator->() { return mValue.get(); }
    const T* operator->() const { return mValue.get(); }

    // Replaces any value with one made of the arguments.
    template <typename... Args>
    T& emplace(Args&&... args)
    {
        mValue = std::make_unique<T>(std::forward<Args>(args)...);
        return *mValue;
    }
    void reset() { mValue.reset(); }

private:
    std::unique_ptr<T> mValue;
};
