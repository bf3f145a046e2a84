// Library import: library files merged into the import library or installed
// as core and manufacturer libraries, and zipped libraries unpacked. Nothing
// an archive says is trusted: entry names must be bare file names, the
// database entry may not grow past its stated size or the free space, and a
// damaged archive changes no library and no content package.
#include "library/LibraryImport.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <stdexcept>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

#include <wx/app.h>

#include "app/frameWindow.h"
#include "dialogs/FileChooser.h"
#include "dialogs/progressDlg.h"
#include "edit/WaitCursorManager.h"
#include "error/MessagingSystem.h"
#include "error/VixException.h"
#include "foundation/FileUtils.h"
#include "foundation/ZipPackage.h"
#include "library/LibraryDatabase.h"
#include "library/ui/ImportLibraryOptionsDlg.h"
#include "library/LibraryGenerator.h"
#include "library/LibrarySearch.h"
#include "library/LibraryView.h"
#include "library/libraryManager.h"
#include "shell/AppPaths.h"
#include "shell/StringTable.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kImportSource = "LibraryImport.cpp";

std::string& lastImportFolder()
{
    static std::string folder;
    return folder;
}

std::optional<int> askImportOptionsInWindow(const std::string& libraryName)
{
    if (wxTheApp == nullptr) {
        return import_library_options::rememberedChoice();
    }
    // OK keeps the choice for the next import of the run; Cancel stops this one.
    ImportLibraryOptionsDlg dialog(gFrameWindow, libraryName);
    if (dialog.doModal() <= 0) {
        return std::nullopt;
    }
    return import_library_options::rememberedChoice();
}

ImportOptionsAsker& importOptionsAsker()
{
    static ImportOptionsAsker asker;
    return asker;
}

std::optional<int> askImportOptions(const std::string& libraryName)
{
    return importOptionsAsker() ? importOptionsAsker()(libraryName) : askImportOptionsInWindow(libraryName);
}

// A refused library file: told once with what is wrong, nothing changed.
void refuse(const std::string& path, const std::string& why)
{
    reportLibraryDatabaseError("The library file " + path + " cannot be imported: " + why);
}

// A name of the file system that nobody else can take: created exclusively
// (mode 0600) from the pattern, whose "XXXXXX" before the suffix becomes
// letters and digits. Empty when it cannot be made.
std::string makeExclusiveFile(const std::string& prefix, const std::string& suffix, bool keepFile)
{
    std::string pattern = prefix + "XXXXXX" + suffix;
    const int descriptor = ::mkstemps(pattern.data(), static_cast<int>(suffix.size()));
    if (descriptor < 0) {
        return {};
    }
    ::close(descriptor);
    if (!keepFile) {
        ::unlink(pattern.c_str());
    }
    return pattern;
}

void removeQuietly(const std::string& path)
{
    std::error_code ec;
    fs::remove(path, ec);
    fs::remove(path + "-journal", ec);
}

// Whether an archive's entry name is a bare file name, as the zipped library
// format holds: no folder, no "..", no absolute path.
bool isBareFileName(const std::string& name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\\') == std::string::npos;
}

} // namespace

ImportOptionsAsker setImportOptionsAsker(ImportOptionsAsker asker)
{
    return std::exchange(importOptionsAsker(), std::move(asker));
}

const std::string& getLastImportFolder()
{
    return lastImportFolder();
}

std::vector<std::string> LibraryImporter::chooseImportFiles()
{
    std::vector<std::string> paths;
    const std::string folder = lastImportFolder().empty() ? getDatabaseLibrariesFolder() : lastImportFolder();
    if (!chooseFiles(gFrameWindow, paths, folder, -1, loadResourceString(2396), loadResourceString(2394))) {
        paths.clear();
    }
    return paths;
}

std::vector<std::string> LibraryImporter::chooseAndImport()
{
    return importFiles(chooseImportFiles());
}

std::vector<std::string> LibraryImporter::importFiles(const std::vector<std::string>& paths)
{
    std::vector<std::string> results;
    if (paths.empty()) {
        return results;
    }
    lastImportFolder() = fs::path(paths.front()).parent_path().string() + "/";
    if (!progress) {
        progress = std::shared_ptr<progressDlg>(createProgressDialog2(nullptr, 2396, 0));
    }
    progress->setMessage(loadResourceString(2396));
    ScopedWaitCursorDisable noWaitCursor;
    const int64_t count = static_cast<int64_t>(paths.size());
    for (int64_t i = 0; i < count; ++i) {
        const std::string& path = paths[static_cast<size_t>(i)];
        progress->setMessage(formatMessageText(loadResourceString(2892), {fs::path(path).filename().string()}));
        progress->setBothProgress(static_cast<int32_t>(((i + 1) * 100) / count), 0);
        const std::string extension = fs::path(path).extension().string();
        std::optional<std::string> result;
        if (extension == kZippedLibraryFileExtension) {
            result = importZippedLibrary(path);
        } else if (extension == kLibraryFileExtension) {
            result = importDatabase(path, {});
        }
        if (result) {
            results.push_back(*result);
        }
    }
    return results;
}

std::optional<std::string> LibraryImporter::importFile(const std::string& path)
{
    if (path.empty()) {
        return std::nullopt;
    }
    const std::vector<std::string> results = importFiles({path});
    if (results.empty()) {
        return std::nullopt;
    }
    return results.front();
}

std::optional<std::string> LibraryImporter::importDatabase(const std::string& path, const std::string& libraryName)
{
    ScopedLibraryOpen keepManagerAsItWas(path);
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) {
        // Opening would make a new database of the name.
        refuse(path, "the file does not exist");
        return std::nullopt;
    }
    LibraryDatabasePtr source;
    try {
        source = openLibraryDatabase(path);
    } catch (const std::exception&) {
        // What the database could not read was told as it was opened.
        refuse(path, "it is not a library database");
        return std::nullopt;
    }
    if (!source || !source->getConnection()) {
        return std::nullopt;
    }
    if (source->isNewerLayout()) {
        // Its newer layout was told when it was opened.
        return std::nullopt;
    }
    try {
        const std::string damage = findLibraryDamage(*source);
        if (!damage.empty()) {
            refuse(path, damage);
            return std::nullopt;
        }
    } catch (const std::exception& failure) {
        refuse(path, failure.what());
        return std::nullopt;
    }
    const int category = source->getCategoryId();
    if (category == CoreCategory || category == ManufacturerCategory) {
        return installLibrary(*source, libraryName);
    }
    LibraryDatabase* importLibrary = LibraryDatabaseManager::getInstance().openImportLibrary();
    if (importLibrary == nullptr) {
        return std::nullopt; // the damaged import library was reported
    }
    return mergeDatabase(*source, *importLibrary);
}

std::optional<std::string> LibraryImporter::installLibrary(LibraryDatabase& source, const std::string& libraryName)
{
    const int category = source.getCategoryId();
    const std::string sourcePath = source.getPath();
    const std::string name = libraryName.empty() ? fs::path(sourcePath).filename().string() : libraryName;
    const std::string target =
        (category == CoreCategory ? getCoreLibrariesFolder() : getManufacturerLibrariesFolder()) + name;
    if (target == sourcePath) {
        return target;
    }
    LibraryDatabaseManager& manager = LibraryDatabaseManager::getInstance();
    int choice = import_library_options::kAppend;
    const bool exists = fileExists(target);
    if (exists) {
        const std::optional<int> answer = askImportOptions(name);
        if (!answer) {
            return std::nullopt;
        }
        choice = *answer;
    }
    if (exists && choice == import_library_options::kAppend) {
        manager.makeWritable(target);
        LibraryDatabase* destination = manager.getDatabase(target);
        destination->setCategoryId(category);
        std::optional<std::string> result = mergeDatabase(source, *destination);
        destination->setLocked(true);
        return result;
    }
    // A replaced or new library is built beside its place and takes it only
    // once it is complete: a failed merge leaves the old library (or none)
    // as it was, never an empty locked one.
    if (!createDirectories(fs::path(target).parent_path().string())) {
        throw std::runtime_error("The folder of " + target + " could not be created");
    }
    const std::string building = makeExclusiveFile(target + ".", "", false);
    if (building.empty()) {
        throw std::runtime_error("The library " + target + " could not be written");
    }
    std::optional<std::string> result;
    try {
        LibraryDatabase fresh(building);
        fresh.getConnection()->set_synchronous_flag(2);
        fresh.setCategoryId(category);
        result = mergeDatabase(source, fresh);
        if (result) {
            fresh.setLocked(true);
        }
    } catch (...) {
        removeQuietly(building);
        throw;
    }
    if (!result) {
        removeQuietly(building);
        return std::nullopt;
    }
    manager.closeDatabase(target);
    if (isFileStepFaulted(FileStep::rename, target) || std::rename(building.c_str(), target.c_str()) != 0) {
        removeQuietly(building);
        reportLibraryDatabaseError("The library " + target + " could not be replaced");
        if (exists) {
            manager.getDatabase(target);
        }
        return std::nullopt;
    }
    manager.getDatabase(target);
    return target;
}

std::optional<std::string> LibraryImporter::mergeDatabase(LibraryDatabase& source, LibraryDatabase& destination)
{
    LibraryDatabaseTransaction writing(destination);
    LibraryDatabaseTransaction reading(source);
    try {
        std::unique_ptr<LibraryView> view = source.loadLibraryView(1);
        if (!view) {
            throw VixException(kImportSource, __LINE__, kVixNullPointer, "view.get()");
        }
        const int32_t total = view->getEntryCount();
        if (progress) {
            progress->setStatusText(loadResourceString(2895));
        }
        int32_t copied = 0;
        LibrarySearchIndexPause indexing(destination.getConnection());
        view->forEachItem([&](int64_t& id) {
            ++copied;
            if (progress) {
                progress->setSecondProgress(total > 0 ? (copied * 100) / total : 100);
            }
            id = LibraryDatabase::copyLibraryObject(source, id, destination).value_or(-1);
        });
        // Items whose element the source lacks were not copied: they leave.
        view->removeItems([](int64_t id) { return id < 0; });
        indexing.resume();
        importedCount += view->getEntryCount();
        destination.modifyLibraryView(*view, "");
        writing.commit();
        return destination.getPath();
    } catch (const std::exception& failure) {
        // Nothing was taken: the user is told why, not left to find the
        // items missing.
        writing.rollback();
        reportLibraryDatabaseError("The library " + destination.getPath() +
                                   " could not take the imported items: " + failure.what());
    } catch (...) {
        writing.rollback();
        reportLibraryDatabaseError("The library " + destination.getPath() + " could not take the imported items.");
    }
    return std::nullopt;
}

std::optional<std::string> LibraryImporter::importZippedLibrary(const std::string& path)
{
    const std::string title = fs::path(path).stem().string();
    const std::string databaseEntry = title + kLibraryFileExtension;
    const std::string package = getUserTexturesFolder() + title + ".zip";

    ZipPackageReader archive(path);
    if (!archive.isOk()) {
        refuse(path, "it is not a readable zip archive");
        return std::nullopt;
    }
    ZipPackageWriter content;
    if (!createDirectories(getUserTexturesFolder()) || !content.create(package)) {
        refuse(path, "the content package " + package + " cannot be written");
        return std::nullopt;
    }
    const std::string tempFolder = getSystemTempFolder();
    std::string database;
    struct RemoveTemporary {
        std::string& path;
        ~RemoveTemporary()
        {
            if (!path.empty()) {
                removeQuietly(path);
            }
        }
    } removeTemporary{database};

    bool used = false;
    int32_t gauge = 0;
    if (progress) {
        progress->setSecondProgress(0);
    }
    while (archive.next()) {
        const std::string name = archive.name();
        if (progress) {
            if (gauge > 99) {
                gauge = 0;
            }
            progress->setStatusText(formatMessageText(loadResourceString(2893), {name}));
            progress->setSecondProgress(++gauge);
        }
        if (archive.isFolder() || !isBareFileName(name)) {
            refuse(path, "its entry \"" + name + "\" is not a bare file name");
            return std::nullopt;
        }
        if (name != databaseEntry) {
            if (!content.copyEntry(archive)) {
                refuse(path, "the entry \"" + name + "\" could not be copied into " + package);
                return std::nullopt;
            }
            used = true;
            continue;
        }
        if (!database.empty()) {
            refuse(path, "it holds two library databases");
            return std::nullopt;
        }
        database = makeExclusiveFile(tempFolder + "temp", kLibraryFileExtension, true);
        if (database.empty()) {
            refuse(path, "no temporary file could be made in " + tempFolder);
            return std::nullopt;
        }
        std::error_code ec;
        const uint64_t room = fs::space(tempFolder, ec).available;
        const int64_t stated = archive.statedSize();
        if (ec || stated < 0 || static_cast<uint64_t>(stated) > room) {
            refuse(path, "the library database is larger than the free space");
            return std::nullopt;
        }
        const int descriptor = ::open(database.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
        uint64_t written = 0;
        bool stored = descriptor >= 0 && archive.extractTo(descriptor, static_cast<uint64_t>(stated), written);
        if (descriptor >= 0) {
            stored = syncDescriptor(descriptor, database) && stored;
            stored = closeDescriptor(descriptor, database) && stored;
        }
        if (!stored || written != static_cast<uint64_t>(stated)) {
            refuse(path, "its library database is damaged or larger than the archive states");
            return std::nullopt;
        }
    }
    if (!archive.endedCleanly()) {
        refuse(path, "the archive is damaged or cut short");
        return std::nullopt;
    }
    std::optional<std::string> result;
    if (!database.empty()) {
        result = importDatabase(database, databaseEntry);
    }
    if (!result || !used) {
        // The package as it was stays; a new one is not made.
        content.discard();
        return result;
    }
    if (!content.commit()) {
        reportLibraryDatabaseError("The content package " + package + " could not be written");
        return result;
    }
    if (LibraryDatabaseManager::isInSharedLibraryFolder(*result)) {
        const std::string shared = getReferencedFilesFolder() + fs::path(package).filename().string();
        if (moveZipArchive(package, shared)) {
            deleteFile(package);
        }
    }
    return result;
}

bool LibraryImporter::moveZipArchive(const std::string& source, const std::string& destination)
{
    if (!fileExists(source) || !createDirectories(fs::path(destination).parent_path().string())) {
        return false;
    }
    if (!fileExists(destination)) {
        return copyFileReplacingSafely(source, destination);
    }
    ZipPackageReader reader(source);
    ZipPackageWriter writer;
    if (!reader.isOk() || !writer.create(destination)) {
        return false;
    }
    int32_t gauge = 0;
    while (reader.next()) {
        if (progress) {
            if (gauge > 99) {
                gauge = 0;
            }
            progress->setStatusText(formatMessageText(loadResourceString(2894), {reader.name()}));
            progress->setSecondProgress(++gauge);
        }
        if (!writer.copyEntry(reader)) {
            return false;
        }
    }
    return reader.endedCleanly() && writer.commit();
}
