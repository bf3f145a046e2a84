#pragma once
// Guards for tests of the preferences and the program's folders: whatever a
// test changes of the preferences, the pick settings, the unit system, the
// settings store, the virtual screen and the message boxes is put back.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shell/PickSettings.h"
#include "shell/PrefMgr.h"
#include "common/StateGuards.h"
#include "common/TestSupport.h"
#include "foundation/Units.h"
#include "host/SettingsStore.h"
#include "host/SystemMessageBox.h"
#include "host/VirtualScreen.h"

namespace testing_support {

// Keeps the preferences, the pick settings and the unit system, and gives the
// test a settings store of its own.
class SettingsGuard {
public:
    SettingsGuard()
        : mPick(getPickSettings()), mUnits(gUseMetric != 0), mStorePath(host::getSettingsStorePath())
    {
        host::setSettingsStorePath((makeTempFolder("settings") / "settings.sqlite").string());
    }
    ~SettingsGuard()
    {
        host::setSettingsStorePath(mStorePath == host::defaultSettingsStorePath() ? std::string() : mStorePath);
        getPickSettings() = mPick;
    }
    SettingsGuard(const SettingsGuard&) = delete;
    SettingsGuard& operator=(const SettingsGuard&) = delete;

private:
    PreferencesGuard mPreferences;
    PickSettings mPick;
    UnitSystemGuard mUnits;
    std::string mStorePath;
};

class VirtualScreenGuard {
public:
    explicit VirtualScreenGuard(host::ScreenRect screen) : mWas(host::setVirtualScreenOverride(screen)) {}
    ~VirtualScreenGuard() { host::setVirtualScreenOverride(mWas); }
    VirtualScreenGuard(const VirtualScreenGuard&) = delete;
    VirtualScreenGuard& operator=(const VirtualScreenGuard&) = delete;

private:
    std::optional<host::ScreenRect> mWas;
};

// Answers every message box with its default button and keeps the requests.
class MessageBoxRecorder {
public:
    MessageBoxRecorder()
        : mWas(host::setMessageBoxAnswerer([this](const host::MessageBoxRequest& request) {
              mBoxes.push_back(request);
              return host::defaultAnswer(request.style);
          }))
    {
    }
    ~MessageBoxRecorder() { host::setMessageBoxAnswerer(mWas); }
    MessageBoxRecorder(const MessageBoxRecorder&) = delete;
    MessageBoxRecorder& operator=(const MessageBoxRecorder&) = delete;

    const std::vector<host::MessageBoxRequest>& boxes() const { return mBoxes; }

private:
    std::vector<host::MessageBoxRequest> mBoxes;
    host::MessageBoxAnswerer mWas;
};

} // namespace testing_support
