#include "library/LibraryConvertQvb.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <filesystem>
#include <set>

#include "app/frameWindow.h"
#include "dialogs/FileChooser.h"
#include "dialogs/progressDlg.h"
#include "document/pictIO.h"
#include "error/MessagingSystem.h"
#include "error/VixException.h"
#include "library/LibMgr.h"
#include "library/ui/LibraryConvertQvbDialog.h"
#include "library/LibraryDatabase.h"
#include "library/LibraryView.h"
#include "library/libModule.h"
#include "library/libSymbolElement.h"
#include "library/libraryManager.h"
#include "shape/moldingObject.h"
#include "shell/AppPaths.h"
#include "shell/StringTable.h"
#include "shell/TovelView.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kConvertSource = "LibraryConvertQvb.cpp";
constexpr int16_t kFolderRecord = 106;
constexpr int16_t kSymbolFolderRecord = 107;
constexpr int16_t kObjectElementRecord = 257;
constexpr int16_t kSymbolElementRecord = 100;
constexpr int16_t kBlockElementRecord = 103;
constexpr int16_t kMoldingProfileRecord = 104;
constexpr int16_t kVersionRecord = 259;
constexpr int32_t kWholeModule = 2147483647;

bool isConvertibleKind(int32_t kind)
{
    return (kind >= 0 && kind <= 19) || (kind >= 21 && kind <= 23);
}

std::string legacyLowerCase(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

bool isLegacyFile(const std::string& path)
{
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

bool isLegacyFolder(const std::string& path)
{
    std::error_code ec;
    return fs::is_directory(path, ec);
}

std::string legacyFileTitle(const std::string& path)
{
    return fs::path(path).stem().string();
}

int16_t legacyRecordType(const uint8_t* record)
{
    return static_cast<int16_t>(record[2] | (record[3] << 8));
}

// A folder's entries in name order, so that a conversion never depends on
// the order the file system lists them in.
std::vector<fs::path> sortedEntries(const std::string& folder)
{
    std::vector<fs::path> entries;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        entries.push_back(it->path());
    }
    std::sort(entries.begin(), entries.end());
    return entries;
}

} // namespace

std::string& LibraryConvert_qvb_to_db::rememberedFolder()
{
    static std::string folder;
    return folder;
}

LibraryConvert_qvb_to_db::LibraryConvert_qvb_to_db()
{
    if (rememberedFolder().empty()) {
        rememberedFolder() = getUserDataFolder() + loadResourceString(10208) + "/";
    }
}

LibraryConvert_qvb_to_db::~LibraryConvert_qvb_to_db() = default;

bool LibraryConvert_qvb_to_db::prepare()
{
    if (quiet || automatic) {
        collectFromFolder(rememberedFolder());
        return true;
    }
    return selectSources();
}

void LibraryConvert_qvb_to_db::generate()
{
    if (folderMode && separateDatabases) {
        convertToSeparateDatabases();
    } else {
        convertIntoTarget();
    }
}

void LibraryConvert_qvb_to_db::finish()
{
    progress.reset();
}

std::string LibraryConvert_qvb_to_db::getName() const
{
    switch (category) {
    case 0: return loadResourceString(2232);
    case 1: return loadResourceString(2233);
    case 2: return loadResourceString(2234);
    case 3: return loadResourceString(2235);
    case 4: return loadResourceString(2236);
    default: return {};
    }
}

bool LibraryConvert_qvb_to_db::selectSources()
{
    files.clear();
    if (folderMode) {
        LibraryConvertQvbDialog dialog(getFrontView(), gFrameWindow, rememberedFolder());
        if (dialog.doModal() <= 0) {
            return false;
        }
        rememberedFolder() = dialog.getPath();
        category = LibraryConvertQvbDialog::staticCategory();
        separateDatabases = LibraryConvertQvbDialog::staticSeparateDatabases();
        collectFromFolder(rememberedFolder());
        return true;
    }
    std::vector<std::string> chosen;
    if (!chooseFiles(gFrameWindow, chosen, rememberedFolder(), -1, loadResourceString(2917),
                     loadResourceString(2399))) {
        return false;
    }
    selected = chosen;
    if (!selected.empty()) {
        rememberedFolder() = fs::path(selected.front()).parent_path().string() + "/";
    }
    return true;
}

std::string LibraryConvert_qvb_to_db::getExtension(const std::string& path)
{
    const size_t dot = path.rfind('.');
    return dot == std::string::npos ? std::string() : path.substr(dot);
}

void LibraryConvert_qvb_to_db::collectFromFolder(const std::string& path)
{
    if (isLegacyFile(path)) {
        if (getExtension(path).find("qvb") != std::string::npos) {
            selected.push_back(path);
        }
        return;
    }
    if (!isLegacyFolder(path)) {
        return;
    }
    for (const fs::path& entry : sortedEntries(path)) {
        const std::string text = entry.string();
        if ((isLegacyFile(text) && getExtension(text).find("qvb") != std::string::npos) || isLegacyFolder(text)) {
            selected.push_back(text);
        }
    }
}

bool LibraryConvert_qvb_to_db::containsLegacyFiles(const std::string& path) const
{
    if (isLegacyFile(path)) {
        return getExtension(path).find("qvb") != std::string::npos;
    }
    if (!isLegacyFolder(path)) {
        return false;
    }
    std::error_code ec;
    for (fs::recursive_directory_iterator it(path, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->is_regular_file(ec) && getExtension(it->path().string()).find("qvb") != std::string::npos) {
            return true;
        }
    }
    return false;
}

std::string LibraryConvert_qvb_to_db::makeUniquePath(const std::string& path)
{
    const fs::path original(path);
    const std::string extension = original.extension().string();
    fs::path candidate = original;
    int counter = 0;
    std::error_code ec;
    while (fs::exists(candidate, ec)) {
        candidate = candidate.parent_path() / (candidate.stem().string() + "_" + std::to_string(counter++) + extension);
    }
    return candidate.string();
}

void LibraryConvert_qvb_to_db::convertIntoTarget()
{
    if (selected.empty()) {
        return;
    }
    if (!quiet && !progress) {
        progress.reset(createProgressDialog(gFrameWindow, 8396, 0));
    }
    if (progress) {
        progress->setRange(static_cast<int32_t>(selected.size()));
    }
    LibraryDatabase* target = openTarget();
    if (target == nullptr) {
        throw VixException(kConvertSource, __LINE__, kVixNullPointer, "database");
    }
    for (const std::string& path : selected) {
        if (progress) {
            progress->setStatus(legacyFileTitle(path), true);
        }
        convertPath(*target, path, isLegacyFolder(path) ? legacyFileTitle(path) : std::string());
    }
}

void LibraryConvert_qvb_to_db::convertToSeparateDatabases()
{
    if (!isLegacyFolder(rememberedFolder())) {
        return;
    }
    // Each direct entry that holds a legacy file somewhere becomes one
    // database, converted once.
    std::vector<std::string> paths;
    for (const fs::path& entry : sortedEntries(rememberedFolder())) {
        if (containsLegacyFiles(entry.string())) {
            paths.push_back(entry.string());
        }
    }
    if (paths.empty()) {
        return;
    }
    if (!quiet) {
        progress.reset(createProgressDialog(gFrameWindow, 8396, 0));
        progress->setRange(static_cast<int32_t>(paths.size()));
    }
    const std::string folder = LibraryDatabaseManager::getFolderForCategory(category);
    for (const std::string& path : paths) {
        const std::string databasePath = makeUniquePath(folder + legacyFileTitle(path) + kLibraryFileExtension);
        LibraryDatabase* database = LibraryDatabaseManager::getInstance().getDatabase(databasePath);
        database->setCategoryId(category);
        if (progress) {
            progress->setStatus(legacyFileTitle(path), true);
        }
        convertPath(*database, path, isLegacyFolder(path) ? legacyFileTitle(path) : std::string());
        if (libraryManager::exists()) {
            libraryManager::getInstance().reloadDatabaseInBrowser(databasePath);
        }
    }
}

void LibraryConvert_qvb_to_db::convertPath(LibraryDatabase& database, const std::string& path,
                                           const std::string& prefix)
{
    files.clear();
    std::vector<std::string> folderNames;
    if (!prefix.empty()) {
        folderNames.push_back(prefix);
    }
    collectLegacyFiles(path, folderNames);
    if (files.empty()) {
        return;
    }
    LibraryView view;
    for (const auto& [file, names] : files) {
        if (progress) {
            progress->checkCancel();
        }
        readLegacyQvbLibrary(file, names, view, database);
    }
    database.modifyLibraryView(view, "");
}

void LibraryConvert_qvb_to_db::collectLegacyFiles(const std::string& path, std::vector<std::string>& folderNames)
{
    if (isLegacyFile(path)) {
        if (legacyLowerCase(getExtension(path)).find("qvb") != std::string::npos) {
            files[path] = folderNames;
        }
        return;
    }
    if (!isLegacyFolder(path)) {
        return;
    }
    for (const fs::path& entry : sortedEntries(path)) {
        const std::string text = entry.string();
        if (isLegacyFolder(text)) {
            folderNames.push_back(entry.filename().string());
            collectLegacyFiles(text, folderNames);
            folderNames.pop_back();
        } else if (legacyLowerCase(getExtension(text)).find("qvb") != std::string::npos) {
            files[text] = folderNames;
        }
    }
}

void LibraryConvert_qvb_to_db::readLegacyQvbLibrary(const std::string& file, std::vector<std::string> folderNames,
                                                    LibraryView& view, LibraryDatabase& database)
{
    if (legacyLowerCase(getExtension(file)) != ".qvb") {
        return;
    }
    pictIO records;
    if (records.open(file, 0) < 0) {
        return;
    }
    try {
        if (readModuleStart(records)) {
            folderNames.push_back(legacyFileTitle(file));
            readLegacyElements(records, kWholeModule, folderNames, view, database);
        }
    } catch (const VixException& failure) {
        records.close();
        if (failure.getCode() == kVixCancelled) {
            throw;
        }
        return;
    } catch (...) {
        // A damaged module is skipped; the conversion goes on.
        records.close();
        return;
    }
    records.close();
}

bool LibraryConvert_qvb_to_db::readModuleStart(pictIO& file)
{
    int16_t length = 0;
    const uint8_t* first = file.readRecord(length, false);
    if (first == nullptr) {
        return false;
    }
    const int16_t type = legacyRecordType(first);
    if (type != kVersionRecord && type != libModuleHeader::kOldTypeCode && type != libModuleHeader::kTypeCode) {
        return false;
    }
    file.pushBackRecord();
    libModuleHeader header;
    if (!readLegacyModuleHeader(file, header)) {
        return false;
    }
    moduleKind = header.mKind;
    return true;
}

void LibraryConvert_qvb_to_db::readLegacyElements(pictIO& file, int32_t count, std::vector<std::string>& folderNames,
                                                  LibraryView& view, LibraryDatabase& database)
{
    for (int32_t done = 0; done < count; ++done) {
        int16_t length = 0;
        const uint8_t* record = file.readRecord(length, false);
        if (record == nullptr) {
            return;
        }
        const int16_t type = legacyRecordType(record);
        if (type == kFolderRecord || type == kSymbolFolderRecord) {
            std::string name;
            int32_t children = 0;
            if (type == kFolderRecord) {
                libFolder folder;
                if (!file.readObject(folder)) {
                    throw pictIO::kBadRecord;
                }
                name = folder.getName(true);
                children = folder.getChildCount();
            } else {
                libSymbolFolder folder;
                if (!file.readObject(folder)) {
                    throw pictIO::kBadRecord;
                }
                name = folder.getName(true);
                children = folder.getChildCount();
            }
            folderNames.push_back(name);
            readLegacyElements(file, children, folderNames, view, database);
            folderNames.pop_back();
            continue;
        }
        std::shared_ptr<libObjectElement> element;
        switch (type) {
        case kSymbolElementRecord: {
            auto symbol = std::make_shared<libSymbolElement>(nullptr);
            if (!file.readObject(*symbol)) {
                throw pictIO::kBadRecord;
            }
            symbol->setKind(moduleKind);
            element = symbol;
            break;
        }
        case kBlockElementRecord: element = readLegacyCadBlockElement(file); break;
        case kMoldingProfileRecord: element = readLegacyMoldingProfile(file); break;
        case kObjectElementRecord:
            element = std::make_shared<libObjectElement>(nullptr, false);
            if (!file.readObject(*element)) {
                throw pictIO::kBadRecord;
            }
            break;
        default:
            // Not an element: the module's elements end here.
            file.pushBackRecord();
            return;
        }
        element->setProductSet(libElement::ProductSet());
        std::set<std::string> keywords = element->getKeywordSet();
        keywords.insert(folderNames.begin(), folderNames.end());
        element->addKeywords(keywords);
        fixConvertedKind(*element);
        const int64_t id = database.storeLibraryObject(*element);
        view.addItemAtPath(id, folderNames);
    }
}

void LibraryConvert_qvb_to_db::fixConvertedKind(libObjectElement& element) const
{
    if (isConvertibleKind(element.getKind())) {
        return;
    }
    if (isConvertibleKind(moduleKind)) {
        element.setKind(moduleKind);
        return;
    }
    if (element.getObject() != nullptr && element.getObject()->which() == moldingObject::kType) {
        element.setKind(11);
    }
}

void runLegacyLibraryConversion()
{
    try {
        LibraryConvert_qvb_to_db converter;
        converter.run(LibraryDatabaseManager::getImportLibraryPath());
    } catch (const std::exception& failure) {
        reportLibraryDatabaseError(failure.what());
    }
}
