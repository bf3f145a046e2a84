#pragma once
// Settings written where the program of a road session reads them at its
// start: the settings store in the session's home.
#include <filesystem>
#include <string>
#include <system_error>

#include "host/SettingsStore.h"
#include "road/RoadSession.h"
#include "shell/PrefMgr.h"

namespace road {

// A flag preference (by its stored name, "OpenGL Vector View") set on or
// off for the next start; false when the store could not take it.
inline bool storeFlagSetting(const RoadSession& session, const std::string& name, bool on)
{
    const std::filesystem::path folder = session.folder() / "home" / ".config" / "Olvaro";
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    host::SettingsStore store((folder / "settings.sqlite").string());
    const host::StoredValue value{host::StoredKind::binary, {uint8_t(on ? 1 : 0), 0, 0, 0}};
    return store.isOpen() && store.set(PrefMgr::kKeyPath, name, value);
}

} // namespace road
