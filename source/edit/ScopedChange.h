#pragma once
// A guard over a value reached through a getter and a setter: it keeps the
// value the getter gave at construction and sets it back when it ends, on
// every way out of the scope.
#include <functional>
#include <utility>

template <class T>
class ScopedChange {
public:
    ScopedChange(const std::function<T()>& getter, std::function<void(const T&)> setter)
    {
        T saved = getter();
        mRestore = [setter = std::move(setter), saved = std::move(saved)]() { setter(saved); };
    }
    ~ScopedChange()
    {
        if (mRestore) {
            std::function<void()> restore = std::move(mRestore);
            mRestore = nullptr;
            restore();
        }
    }
    ScopedChange(const ScopedChange&) = delete;
    ScopedChange& operator=(const ScopedChange&) = delete;

private:
    std::function<void()> mRestore;
};
