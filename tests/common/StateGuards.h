#pragma once
// Guards that keep the process-wide state a test changes from reaching the
// tests after it. Each puts back what it found when it ends, also when an
// assertion ends the test early or an exception leaves it.
//
// The program's own guards serve the rest: UnitSystemGuard (the unit system),
// MessageModeGuard (the message mode), ErrorModeGuard (the process error
// mode) and ScopedCLocale (one category of the C library's locale).
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "foundation/Units.h"
#include "shell/NumberSymbols.h"
#include "shell/AppPaths.h"
#include "shell/PrefMgr.h"
#include "edit/ToolRegistry.h"
#include "host/KeyState.h"
#include "host/PointerSpeed.h"
#include "host/WindowCursor.h"

namespace testing_support {

// Keeps every preference: the values, records, texts and streamed objects
// are put back when the guard ends.
class PreferencesGuard {
public:
    PreferencesGuard() : mState(getPrefMgr().captureState()) {}
    ~PreferencesGuard() { getPrefMgr().restoreState(*mState); }
    PreferencesGuard(const PreferencesGuard&) = delete;
    PreferencesGuard& operator=(const PreferencesGuard&) = delete;

private:
    std::shared_ptr<PrefState> mState;
};

// Makes folder the program's folder (and so its data folder) for its
// lifetime.
class ProgramFolderGuard {
public:
    explicit ProgramFolderGuard(const std::string& folder) : mSaved(getProgramFolder()) { setProgramFolder(folder); }
    ~ProgramFolderGuard() { setProgramFolder(mSaved); }
    ProgramFolderGuard(const ProgramFolderGuard&) = delete;
    ProgramFolderGuard& operator=(const ProgramFolderGuard&) = delete;

private:
    std::string mSaved;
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

// Keeps the pointer speed and whether it can be read, and sets the speed for
// its lifetime.
class PointerSpeedGuard {
public:
    explicit PointerSpeedGuard(int speed = 10)
        : mReadable(host::setPointerSpeedReadable(true)), mSpeed(host::readPointerSpeed())
    {
        host::writePointerSpeed(speed);
    }
    ~PointerSpeedGuard()
    {
        host::writePointerSpeed(mSpeed);
        host::setPointerSpeedReadable(mReadable);
    }
    PointerSpeedGuard(const PointerSpeedGuard&) = delete;
    PointerSpeedGuard& operator=(const PointerSpeedGuard&) = delete;

private:
    bool mReadable;
    int mSpeed;
};

// Keeps the tracked key state and the window cursor; every key starts up.
class KeyStateGuard {
public:
    KeyStateGuard() : mCursor(host::getWindowCursor())
    {
        for (int i = 0; i < static_cast<int>(host::Key::Count); ++i) {
            mDown.push_back(host::isKeyDown(static_cast<host::Key>(i)));
        }
        host::releaseAllKeys();
    }
    ~KeyStateGuard()
    {
        for (int i = 0; i < static_cast<int>(mDown.size()); ++i) {
            host::setKeyDown(static_cast<host::Key>(i), mDown[static_cast<size_t>(i)]);
        }
        host::setWindowCursor(mCursor);
    }
    KeyStateGuard(const KeyStateGuard&) = delete;
    KeyStateGuard& operator=(const KeyStateGuard&) = delete;

private:
    std::vector<bool> mDown;
    int mCursor;
};

// Keeps the tool registrations of the commands and puts them back.
class CommandRegistrationGuard {
public:
    explicit CommandRegistrationGuard(std::vector<int32_t> commands) : mCommands(std::move(commands))
    {
        for (const int32_t command : mCommands) {
            mSaved.push_back(getCommandRegistration(command));
        }
    }
    ~CommandRegistrationGuard()
    {
        for (size_t i = 0; i < mCommands.size(); ++i) {
            setCommandRegistration(mCommands[i], mSaved[i]);
        }
    }
    CommandRegistrationGuard(const CommandRegistrationGuard&) = delete;
    CommandRegistrationGuard& operator=(const CommandRegistrationGuard&) = delete;

private:
    std::vector<int32_t> mCommands;
    std::vector<CommandRegistration> mSaved;
};

// Points a variable of the environment elsewhere for its lifetime.
class EnvironmentGuard {
public:
    EnvironmentGuard(const char* name, const std::string& value) : mName(name)
    {
        const char* was = std::getenv(name);
        mHad = was != nullptr;
        if (mHad) {
            mWas = was;
        }
        setenv(name, value.c_str(), 1);
    }
    ~EnvironmentGuard()
    {
        if (mHad) {
            setenv(mName, mWas.c_str(), 1);
        } else {
            unsetenv(mName);
        }
    }
    EnvironmentGuard(const EnvironmentGuard&) = delete;
    EnvironmentGuard& operator=(const EnvironmentGuard&) = delete;

private:
    const char* mName;
    bool mHad = false;
    std::string mWas;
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

// Keeps the program-wide pick distance, which new plan defaults set to the
// value of their unit system.
class PickDistanceGuard {
public:
    PickDistanceGuard() = default;
    ~PickDistanceGuard() { gPickDistance = mSaved; }
    PickDistanceGuard(const PickDistanceGuard&) = delete;
    PickDistanceGuard& operator=(const PickDistanceGuard&) = delete;

private:
    double mSaved = gPickDistance;
};

} // namespace testing_support


