// Library export: the destination chosen, the category stamp of the copy,
// the plain copy or the zipped library, and the question whether the export
// library is to be emptied afterwards.
#include "library/LibraryExport.h"

#include <exception>
#include <filesystem>
#include <memory>
#include <stdexcept>

#include "app/frameWindow.h"
#include "dialogs/FileChooser.h"
#include "dialogs/progressDlg.h"
#include "edit/WaitCursorManager.h"
#include "error/MessageKind.h"
#include "error/MessagingSystem.h"
#include "foundation/ContentFileIndex.h"
#include "foundation/FileUtils.h"
#include "foundation/ZipPackage.h"
#include "host/SystemMessageBox.h"
#include "library/LibraryDatabase.h"
#include "library/libraryManager.h"
#include "shell/AppPaths.h"
#include "shell/StringTable.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kExportSource = "LibraryExport.cpp";
// A package member read for an export is held in memory whole.
constexpr std::size_t kLargestPackageMember = std::size_t(1) << 30;

std::string& lastExportDestination()
{
    static std::string destination;
    return destination;
}

// The source database's category comes back whichever way the export ends.
class RestoreCategory {
public:
    RestoreCategory(LibraryDatabase& database) : mDatabase(database), mCategory(database.getCategoryId()) {}
    ~RestoreCategory()
    {
        try {
            mDatabase.setCategoryId(mCategory);
        } catch (...) {
            // Reported by the database itself; nothing more can be done here.
        }
    }
    RestoreCategory(const RestoreCategory&) = delete;
    RestoreCategory& operator=(const RestoreCategory&) = delete;

private:
    LibraryDatabase& mDatabase;
    int mCategory;
};

bool sameFile(const std::string& a, const std::string& b)
{
    std::error_code ec;
    if (fs::equivalent(a, b, ec)) {
        return true;
    }
    return fs::absolute(a, ec).lexically_normal() == fs::absolute(b, ec).lexically_normal();
}

// The destination may not be replaced: it is an open library database (the
// source itself, or another one this program works on), or a file that
// cannot be written.
bool isDestinationInUse(const std::string& destination, const std::string& sourcePath)
{
    if (sameFile(destination, sourcePath)) {
        return true;
    }
    if (LibraryDatabaseManager::exists()) {
        for (const std::string& open : LibraryDatabaseManager::getInstance().getOpenPaths()) {
            if (sameFile(destination, open)) {
                return true;
            }
        }
    }
    return fileExists(destination) && !isFileWritable(destination);
}

} // namespace

const std::string& LibraryExporter::getLastDestination()
{
    return lastExportDestination();
}

void LibraryExporter::chooseDestination()
{
    destination.clear();
    const std::string& last = lastExportDestination();
    const std::string folder =
        last.empty() ? getDatabaseLibrariesFolder() : fs::path(last).parent_path().string() + "/";
    std::string chosen;
    if (chooseFile(gFrameWindow, kChooseFileSave, chosen, folder, "", -1, loadResourceString(2395),
                   loadResourceString(2387))) {
        destination = chosen;
    }
}

bool LibraryExporter::exportLibrary(const std::string& sourcePath)
{
    chooseDestination();
    if (destination.empty()) {
        return false;
    }
    return exportToDestination(sourcePath);
}

bool LibraryExporter::exportToDestination(const std::string& sourcePath)
{
    if (destination.empty()) {
        return false;
    }
    ScopedWaitCursorDisable noWaitCursor;
    try {
        std::unique_ptr<progressDlg2> progress(createProgressDialog2(nullptr, 2395, 0));
        progress->setMessage(loadResourceString(2395));
        lastExportDestination() = destination;
        LibraryDatabase* source = LibraryDatabaseManager::getInstance().getDatabase(sourcePath);
        const std::string sourceFile = source->getPath();
        // An open database is never deleted or overwritten: the library
        // would be lost.
        if (isDestinationInUse(destination, sourceFile)) {
            getMessagingSystem().ask(kExportSource, __LINE__, kInformation, kLibraryDestinationInUseMessage,
                                     kButtonsOK, {fs::path(destination).filename().string()});
            return false;
        }
        {
            RestoreCategory restore(*source);
            source->setCategoryId(category);
            const bool zipped = fs::path(destination).extension() == kZippedLibraryFileExtension;
            std::vector<std::string> files;
            if (zipped) {
                files = source->collectExternalFiles(progress.get());
            }
            progress->setMessage(loadResourceString(2386));
            if (zipped) {
                const size_t count = files.size();
                for (size_t i = 0; i < count; ++i) {
                    files.push_back(fs::path(files[i]).replace_extension(".thm").string());
                }
                writeZippedLibrary(destination, sourceFile, files, progress.get());
            } else if (!copyFileReplacingSafely(sourceFile, destination)) {
                throw std::runtime_error("The library could not be copied to " + destination);
            }
        }
        if (sourceFile == LibraryDatabaseManager::getExportLibraryPath()) {
            askClearExport();
        } else {
            host::messageBox(loadResourceString(6826), loadResourceString(6825),
                             host::kMbOk | host::kMbIconInformation);
        }
        return true;
    } catch (const std::exception& failure) {
        getMessagingSystem().report(kExportSource, __LINE__, kError, kLibraryExportFailedMessage, nullptr,
                                    failure.what());
    }
    return false;
}

void LibraryExporter::askClearExport()
{
    clearExport = host::messageBox(loadResourceString(6824), loadResourceString(6825),
                                   host::kMbYesNo | host::kMbIconQuestion) == host::kIdYes;
}

bool addZipEntry(ZipPackageWriter& zip, const std::string& source, const std::string& entryName)
{
    if (!zip.isOk()) {
        return false;
    }
    bool opened = false;
    if (zip.addFile(source, entryName, opened) || opened) {
        return zip.isOk();
    }
    std::string package;
    std::string member;
    std::string bytes;
    if (splitPackageLocation(source, package, member) && readZipMember(package, member, bytes, kLargestPackageMember)) {
        return zip.addBytes(entryName, bytes);
    }
    return false;
}

void writeZippedLibrary(const std::string& zipPath, const std::string& databaseFile,
                        const std::vector<std::string>& files, progressDlg* progress)
{
    ZipPackageWriter zip;
    if (!zip.create(zipPath)) {
        throw std::runtime_error("The file " + zipPath + " could not be written");
    }
    if (progress != nullptr) {
        progress->setStatusText(fs::path(zipPath).filename().string());
    }
    if (!addZipEntry(zip, databaseFile, fs::path(zipPath).stem().string() + ".brolt")) {
        throw std::runtime_error("The library " + databaseFile + " could not be written into " + zipPath);
    }
    const int64_t count = static_cast<int64_t>(files.size());
    for (int64_t i = 0; i < count; ++i) {
        const std::string& file = files[static_cast<size_t>(i)];
        const std::string name = fs::path(file).filename().string();
        if (progress != nullptr) {
            const int32_t f = static_cast<int32_t>(((i + 1) * 50) / count);
            progress->setStatusText(name);
            progress->setBothProgress(50 + f, 2 * f);
        }
        // A file that cannot be read is left out; one that cannot be
        // written spoils the package.
        addZipEntry(zip, file, name);
        if (!zip.isOk()) {
            throw std::runtime_error("The file " + zipPath + " could not be written");
        }
    }
    if (!zip.commit()) {
        throw std::runtime_error("The file " + zipPath + " could not be written");
    }
}
