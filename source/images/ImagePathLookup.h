#pragma once
// Where a picture that a plan, a material or a library object names is now.
// Stored paths go stale: plans move between computers, the program's picture
// folders were named otherwise in older installations, a texture may have
// been converted to another format. Before a referenced picture is loaded
// its path passes through resolveImagePath, which answers a path that exists
// whenever one can be found.
#include <string>
#include <utility>

// The path itself when it exists; else a remembered earlier answer; else,
// unless the file stays missing from an earlier search, the same file in the
// program folder's old picture folders, in the picture folders of the
// preferences and of the user, under another picture extension, or where the
// program's search for missing files finds it (asking the user only when
// allowAsk is set). A file found nowhere is remembered as skipped and its
// path answered unchanged, as is every path asked for while another is
// being resolved.
std::string resolveImagePath(const std::string& path, bool allowAsk);
// Forgets the remembered answers, so that every path is looked up again: for
// a new run of lookups against other picture folders.
void forgetFoundImagePaths();

// The part of the path after one of the picture folders ("Images\",
// "Textures\", "Backdrop\", "Backdrops\" or a picture folder's own path, any
// letter case) below the folder the preferences or the user keep for it;
// true, with the path replaced, when such a file exists.
bool searchDataFolders(std::string& path);

// The first of ".jpg", ".png", ".thm", ".bmp", ".gif", ".tif", ".pcx" after
// the folder and title that names an existing file.
std::pair<bool, std::string> findWithOtherExtension(const std::string& folderAndStem);

// The thumbnail beside a picture (the same folder and title, ending ".thm"),
// taken only when it is a regular file; empty when there is none.
std::string findThumbnailBeside(const std::string& path);
