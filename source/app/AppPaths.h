#pragma once
// The program's folders. Every returned folder ends with a '/'.
#include <string>

// The folder of the program's own data files ("ERROR.INT", "units.dat" ...):
// empty until the application sets it at start-up.
std::string getProgramFolder();
void setProgramFolder(const std::string& folder);

// The data folder the program finds for itself: $OLVARO_DATA_DIR when set, the
// source tree's data/ folder when run from a build, the installed share folder
// otherwise.
std::string locateProgramDataFolder();


// The per-user data folder ($XDG_DATA_HOME/Olvaro/), created when missing; the
// message log lives there.
std::string getUserDataFolder();

// The per-user settings folder ($XDG_CONFIG_HOME/Olvaro/), created when
// missing; "Dialogs Suppressed.int" lives there.
std::string getUserSettingsFolder();

// Makes a path absolute against the program folder when it is relative, and
// gives it a trailing '/'.
std::string resolveFolderSetting(const std::string& folder);
