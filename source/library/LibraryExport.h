#pragma once
// Writing a library database out for someone else: a plain copy of the file
// (.brolt), or a zipped library (.broltz) that carries the database with the
// picture files its objects use and their thumbnails.
#include <cstdint>
#include <string>
#include <vector>

class progressDlg;
class ZipPackageWriter;

constexpr int kLibraryDestinationInUseMessage = 272032280;
constexpr int kLibraryExportFailedMessage = 272032282;

class LibraryExporter {
public:
    // Asks for the destination and exports; true when the file was written.
    bool exportLibrary(const std::string& sourcePath);
    // The file chooser alone; the destination stays empty when cancelled.
    void chooseDestination();
    // The export to the destination already chosen.
    bool exportToDestination(const std::string& sourcePath);
    // The question after an export of the export library.
    void askClearExport();

    // Where the last export went (its folder is where the chooser starts).
    static const std::string& getLastDestination();

    std::string destination;
    int32_t category = 0;
    bool clearExport = false;
};

// Writes the zipped library: the database under the zip's title and
// ".brolt", then each listed file that can be read under its file name. An
// existing file at zipPath is replaced only once the new one is complete.
// Throws std::runtime_error when the package cannot be written whole.
void writeZippedLibrary(const std::string& zipPath, const std::string& databaseFile,
                        const std::vector<std::string>& files, progressDlg* progress);
// Adds one entry: the file's bytes, or those of a package member named
// "package#zip:member". False when the source cannot be read or the entry
// cannot be written (the writer then is no longer OK).
bool addZipEntry(ZipPackageWriter& zip, const std::string& source, const std::string& entryName);
