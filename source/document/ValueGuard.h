#pragma once
// Guards that keep one property of an object and put it back when they end:
// printing and dialogs change a sheet's flags or a picture's frame for a
// while and must leave them as they found them, also when an exception
// passes.
#include <functional>
#include <type_traits>
#include <utility>

class basePlan;
class picture;
class sheetSetup;

class ValueGuard {
public:
    explicit ValueGuard(std::function<void()> restore) : mRestore(std::move(restore)) {}
    ValueGuard(ValueGuard&& other) noexcept : mRestore(std::exchange(other.mRestore, {})) {}
    ValueGuard(const ValueGuard&) = delete;
    ValueGuard& operator=(const ValueGuard&) = delete;
    ValueGuard& operator=(ValueGuard&&) = delete;
    ~ValueGuard()
    {
        if (mRestore) {
            mRestore();
        }
    }

private:
    std::function<void()> mRestore;
};

// Reads the property through the getter now; the guard calls the setter
// with that value when it ends. The object is held by reference.
template <class Object, class Getter, class Setter>
ValueGuard makeValueGuard(Object& object, Getter getter, Setter setter)
{
    auto kept = std::invoke(getter, object);
    return ValueGuard([&object, setter, kept]() { std::invoke(setter, object, kept); });
}

// The sheet frame of a picture: a copy of it (or its absence) is put back.
ValueGuard makePictureFrameGuard(picture& frameHolder);

// A boolean property of a sheet (a floor plan or another sheet).
template <class Sheet, class Getter, class Setter>
ValueGuard makePlanFlagGuard(Sheet& sheet, Getter getter, Setter setter)
{
    static_assert(std::is_base_of_v<basePlan, Sheet>, "a sheet's property");
    return makeValueGuard(sheet, getter, setter);
}

// A boolean property of a sheet setup.
template <class Getter, class Setter>
ValueGuard makeSheetSetupFlagGuard(sheetSetup& setup, Getter getter, Setter setter)
{
    return makeValueGuard(setup, getter, setter);
}
