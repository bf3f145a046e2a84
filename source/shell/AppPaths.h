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

// The private temporary folder of this user (mode 0700, owned by the user),
// created when missing.
std::string getSystemTempFolder();

// The user's documents folder, without a trailing '/'; empty when unknown.
std::string getDocumentsFolder();
// The program's data folder below the documents folder:
// documents + "/" + the application name + " Data" + "/".
std::string getDocumentsDataFolder();
// The data folder shared by the program's users: here the per-user data folder.
std::string getCommonDataFolder();
// The program's own data folder (the installed data files).
std::string getProgramDataFolder();

// A folder preference's text as a folder: empty stays empty, a relative text
// is taken below the program folder, and the result ends in '/'.
std::string resolvePrefFolderText(const std::string& text);
// The folder of a folder preference (number -1 gives "").
std::string getPrefFolder(int number);

// The folders named by preferences.
std::string getTempFolder();
std::string getUndoFolder();
std::string getLibraryFolder();
std::string getCoreLibraryFolder();
std::string getPatternFolder();
std::string getBackdropFolder();
std::string getTextureFolder();
std::string getImageFolder();
// The user settings folder of the preferences, created when missing.
std::string getUserSettingsDataFolder();

// Folders below that user settings folder.
std::string getUserTexturesFolder();
std::string getUserBackdropsFolder();
std::string getUserImagesFolder();
std::string getUserTemplatesFolder();
std::string getUserToolbarsFolder();
std::string getUserHotkeysFolder();
std::string getUserLibrariesFolder();
std::string getDatabaseLibrariesFolder();
std::string getArchivesFolder();

// Folders below the common data folder.
std::string getCoreLibrariesFolder();
std::string getManufacturerLibrariesFolder();
std::string getReferencedFilesFolder();

// The installed templates, toolbars and hot keys below the program data folder.
std::string getTemplatesFolder();
std::string getToolbarsFolder();
// The core libraries the program was installed with (or, run from a build,
// those the build wrote).
std::string getInstalledCoreLibrariesFolder();
std::string getHotkeysFolder();

// Warns (272003804) when the path starts with the temporary folder, in any
// letter case. Always false.
bool warnIfInTempFolder(const std::string& path);
// Whether the archives folder occurs in the path without its extension.
bool isInArchivesFolder(const std::string& path);

// Brings a user's copy of an installed folder up to date without touching
// the user's own work: files missing from the copy are added, and a copied
// file the user never changed is replaced by a newer installed one (the copy
// keeps a record of what it was copied from). Files the user changed or
// added are left alone.
void refreshCopiedFiles(const std::string& userCopy, const std::string& installed);

// The start-up check of the folders: repairs the temporary and undo folders,
// puts invalid library, backdrop, texture and image folders back to their
// defaults, and creates the user's own folders.
void checkPaths();
