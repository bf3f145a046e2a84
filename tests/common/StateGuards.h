#pragma once
// Guards that keep the process-wide state a test changes from reaching the
// tests after it. Each puts back what it found when it ends, also when an
// assertion ends the test early or an exception leaves it.
//
// The program's own guards serve the rest: UnitSystemGuard (the unit system),
// MessageModeGuard (the message mode), ErrorModeGuard (the process error
// mode) and ScopedCLocale (one category of the C library's locale).
#include <cstdint>
#include <type_traits>
#include <utility>
#include <vector>

#include "app/NumberSymbols.h"
#include "app/PrefMgr.h"

namespace testing_support {

// Keeps every preference: the stored bytes of the whole table are put back
// when the guard ends.
class PreferencesGuard {
public:
    PreferencesGuard()
    {
        prefValueTable& values = getPrefMgr().values();
        mSaved.reserve(static_cast<size_t>(values.size()));
        for (int i = 0; i < values.size(); ++i) {
            mSaved.push_back(values.buffer(i));
        }
    }
    ~PreferencesGuard()
    {
        prefValueTable& values = getPrefMgr().values();
        for (int i = 0; i < values.size() && i < static_cast<int>(mSaved.size()); ++i) {
            values.buffer(i) = mSaved[static_cast<size_t>(i)];
        }
    }
    PreferencesGuard(const PreferencesGuard&) = delete;
    PreferencesGuard& operator=(const PreferencesGuard&) = delete;

private:
    std::vector<std::vector<uint8_t>> mSaved;
};

// Keeps one preference: its stored bytes are put back when the guard ends.
class PreferenceGuard {
public:
    explicit PreferenceGuard(int number) : mNumber(number), mSaved(getPrefMgr().values().buffer(number)) {}
    ~PreferenceGuard() { getPrefMgr().values().buffer(mNumber) = mSaved; }
    PreferenceGuard(const PreferenceGuard&) = delete;
    PreferenceGuard& operator=(const PreferenceGuard&) = delete;

private:
    int mNumber;
    std::vector<uint8_t> mSaved;
};

// Sets a flag preference for its lifetime.
class FlagPreferenceGuard : private PreferenceGuard {
public:
    FlagPreferenceGuard(int number, bool on) : PreferenceGuard(number) { getPrefMgr().setFlag(number, on); }
};

// Sets a 32-bit preference for its lifetime.
class IntPreferenceGuard : private PreferenceGuard {
public:
    IntPreferenceGuard(int number, int32_t value) : PreferenceGuard(number)
    {
        getPrefMgr().values().setInt(number, value);
    }
};

// Shows internal errors for its lifetime.
class InternalErrorsShown : private FlagPreferenceGuard {
public:
    InternalErrorsShown() : FlagPreferenceGuard(kPrefDisplayInternalErrors, true) {}
};

// Sets the number symbols for its lifetime.
class NumberSymbolsGuard {
public:
    explicit NumberSymbolsGuard(const NumberSymbols& symbols) : mSaved(getNumberSymbols())
    {
        setNumberSymbols(symbols);
    }
    ~NumberSymbolsGuard() { setNumberSymbols(mSaved); }
    NumberSymbolsGuard(const NumberSymbolsGuard&) = delete;
    NumberSymbolsGuard& operator=(const NumberSymbolsGuard&) = delete;

private:
    NumberSymbols mSaved;
};

// Installs a hook through a setter that answers the hook it replaced, and
// installs that one again when the guard ends. An empty hook takes the
// installed one out for the guard's lifetime:
//     HookGuard runner(setDialogRunner, [](const DialogRequest&) { return 1; });
//     HookGuard noBox(host::setMessageBoxAnswerer, {});
template <typename Hook>
class HookGuard {
public:
    using Setter = Hook (*)(Hook);

    HookGuard(Setter set, std::type_identity_t<Hook> hook) : mSet(set), mPrevious(set(std::move(hook))) {}
    ~HookGuard() { mSet(std::move(mPrevious)); }
    HookGuard(const HookGuard&) = delete;
    HookGuard& operator=(const HookGuard&) = delete;

    // The hook that was installed before the guard.
    const Hook& previous() const { return mPrevious; }

private:
    Setter mSet;
    Hook mPrevious;
};

// Keeps a process-wide variable: its value is put back when the guard ends.
template <typename T>
class VariableGuard {
public:
    explicit VariableGuard(T& variable) : mVariable(variable), mSaved(variable) {}
    ~VariableGuard() { mVariable = mSaved; }
    VariableGuard(const VariableGuard&) = delete;
    VariableGuard& operator=(const VariableGuard&) = delete;

private:
    T& mVariable;
    T mSaved;
};

} // namespace testing_support
