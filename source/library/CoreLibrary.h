#pragma once
// The core library shipped with the program: one library database of the
// objects the program itself makes (doors and doorways, windows of each
// type, fixtures and furnishings inside and outside, electrical items,
// cabinets of each kind and a fireplace, plants by their kinds, materials by
// the surfaces they are for),
// written with the program's own library generator when the program is built
// and found by the library browser under the core libraries.
#include <string>
#include <vector>

// The file name of the core library in the core library folder.
constexpr const char* kCoreLibraryFileName = "Olvaro Core Library.brolt";
// The library's top folder, the name the browser shows for it.
constexpr const char* kCoreLibraryTitle = "Olvaro Core Library";

// One item of the core library: its name, its folder below the top folder,
// and the library kind it is stored as.
struct CoreLibraryEntry {
    std::string name;
    std::string folder;
    int kind = 0;
};

// What the core library holds, in the order it is written.
std::vector<CoreLibraryEntry> coreLibraryContents();

// Writes the core library into the folder (made when missing) as a new file
// that replaces an older one only once it is complete. Empty on success,
// else what failed.
std::string writeCoreLibrary(const std::string& folder);
