#pragma once
// The files kept around a document's file: the backup folder with its
// backup copies and the auto-save copy, the folder older releases kept
// backups in, and the copies between them.
#include <functional>
#include <string>

// The document's backup folder: the archives folder of the user settings,
// then the file's title, "_" and the SHA-1 digest of the path without its
// extension, and a '/'. An older release's archive folder of the file
// becomes this folder when only that one exists. With create the folder is
// made when missing. "" when there is no user settings folder.
std::string makeBackupFolderName(const std::string& path, bool create);
// The backup folder of older releases: the path without its extension,
// "_archive" and a '/'.
std::string makeArchiveFileName(const std::string& path);
// Copies the file over target so that target is either its old self or a
// whole copy; a failed copy is reported (272030128). False also when from
// does not exist.
bool copyFileReplacing(const std::string& from, const std::string& to);
// Brings the companion files that older releases kept beside a document
// (per-floor files, their backups, old thumbnails) into the backup folder.
void migrateLegacyCompanions(const std::string& path, bool isLayout);

// Told the path of every document saved by the user, for the recent files.
// Installed by the application; answers the hook it replaced.
using RecentFileHook = std::function<void(const std::string& path)>;
RecentFileHook setRecentFileHook(RecentFileHook hook);
