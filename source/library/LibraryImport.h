#pragma once
// Bringing library files into this installation: a database stamped as a
// core or manufacturer library is installed in its folder and locked, any
// other has its items merged into the import library; a zipped library also
// leaves its picture files in a content package.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class LibraryDatabase;
class progressDlg;

class LibraryImporter {
public:
    // The open-file chooser; empty when cancelled.
    std::vector<std::string> chooseImportFiles();
    std::vector<std::string> chooseAndImport();
    // The paths of the databases that received data, one per file imported.
    std::vector<std::string> importFiles(const std::vector<std::string>& paths);
    std::optional<std::string> importFile(const std::string& path);
    std::optional<std::string> importDatabase(const std::string& path, const std::string& libraryName);
    std::optional<std::string> installLibrary(LibraryDatabase& source, const std::string& libraryName);
    // All items of the source's view 1 copied into the destination in one
    // transaction, and the view appended to the destination's view 1; the
    // destination's path, or nothing (and the destination unchanged).
    std::optional<std::string> mergeDatabase(LibraryDatabase& source, LibraryDatabase& destination);
    std::optional<std::string> importZippedLibrary(const std::string& path);
    bool moveZipArchive(const std::string& source, const std::string& destination);

    // Made by the import run when the caller gives none.
    std::shared_ptr<progressDlg> progress;
    int32_t importedCount = 0;
};

// The question of the import options for a library of the same name:
// import_library_options::kAppend or kReplace, nothing for Cancel. A test
// or scripted run installs its own answer.
using ImportOptionsAsker = std::function<std::optional<int>(const std::string& libraryName)>;
ImportOptionsAsker setImportOptionsAsker(ImportOptionsAsker asker);

// The folder of the last import (where the next chooser starts).
const std::string& getLastImportFolder();
