#include "materials/MatMgr.h"

#include <charconv>
#include <memory>
#include <string>
#include <vector>

#include "error/MessagingSystem.h"
#include "foundation/StrUtils.h"
#include "materials/matIO.h"
#include "materials/matList.h"
#include "shell/AppPaths.h"
#include "shell/PrefMgr.h"
#include "shell/StringTable.h"
#include "shell/fileString.h"

namespace {

constexpr const char* kDefaultMasterFile = "mmaster.mat";
constexpr int kMaterialTextsFirstString = 2086;
// The preference naming the data folder a relative master file is looked
// up in first.
constexpr int kPrefDataFolder = 146;

struct ManagerState {
    bool initialized = false;
    std::unique_ptr<matList> master;
    int16_t dataFileUses = 0;
    matCache cache;
    std::list<matSubCategory> subCategories;
    std::unique_ptr<matIO> dataFile;
    std::vector<std::string> materialTexts;
};

ManagerState& stateInMatMgr()
{
    static ManagerState manager;
    return manager;
}

// A folder with one separator at its end; empty stays empty.
std::string withSeparatorInMatMgr(std::string folder)
{
    if (!folder.empty() && folder.back() != '/') {
        folder += '/';
    }
    return folder;
}

} // namespace

void matCache::clear()
{
    mList.clear();
    mKey = -1;
    mFirst = matRecord();
    mSecond = matRecord();
}

void matCache::set(const matRecord& first, const matRecord& second, int32_t key)
{
    mKey = key;
    mFirst = first;
    mSecond = second;
}

void MatMgr::initialize()
{
    ManagerState& manager = stateInMatMgr();
    if (!manager.initialized) {
        manager.initialized = true;
        openDataFile();
        // The texts of the first two strings split at commas, then the third
        // whole.
        manager.materialTexts.clear();
        for (int id = kMaterialTextsFirstString; id < kMaterialTextsFirstString + 3; ++id) {
            if (!hasResourceString(id)) {
                continue;
            }
            const std::string text = loadResourceString(id);
            if (id == kMaterialTextsFirstString + 2) {
                manager.materialTexts.push_back(text);
                continue;
            }
            size_t start = 0;
            for (size_t comma; (comma = text.find(',', start)) != std::string::npos; start = comma + 1) {
                manager.materialTexts.push_back(text.substr(start, comma - start));
            }
            manager.materialTexts.push_back(text.substr(start));
        }
    }
    if (!manager.master) {
        manager.master = loadMasterMaterials();
    }
}

void MatMgr::shutdown()
{
    ManagerState& manager = stateInMatMgr();
    if (manager.initialized) {
        closeDataFile();
    }
    manager.master.reset();
    manager.initialized = false;
}

bool MatMgr::isInitialized()
{
    return stateInMatMgr().initialized;
}

matIO* MatMgr::openDataFile()
{
    ManagerState& manager = stateInMatMgr();
    if (!manager.dataFile) {
        auto reader = std::make_unique<matIO>();
        if (reader->open() >= 0) {
            manager.dataFile = std::move(reader);
        }
        manager.dataFileUses = 0;
    }
    ++manager.dataFileUses;
    return manager.dataFile.get();
}

void MatMgr::closeDataFile()
{
    ManagerState& manager = stateInMatMgr();
    if (manager.dataFileUses <= 1) {
        manager.dataFile.reset();
        manager.dataFileUses = 0;
        // What was read from the file is read again from the next one.
        forgetSurfaceSizeFormats();
        return;
    }
    --manager.dataFileUses;
}

int16_t MatMgr::getDataFileUses()
{
    return stateInMatMgr().dataFileUses;
}

matList* MatMgr::getMasterList()
{
    ManagerState& manager = stateInMatMgr();
    if (!manager.master) {
        manager.master = loadMasterMaterials();
    }
    return manager.master.get();
}

std::string MatMgr::findMasterMaterialFile()
{
    std::string name = getPrefMgr().getText(kPrefMasterPath);
    if (name.empty()) {
        name = kDefaultMasterFile;
    }
    const fileString file(name);
    const bool absolute = name.front() == '/' || name.rfind("\\\\", 0) == 0 || name.rfind("//", 0) == 0 ||
                          (name.size() > 1 && name[1] == ':');
    // A relative name may name a folder below the data folders: that part is
    // kept in each folder searched.
    std::vector<std::string> folders;
    if (absolute) {
        folders.push_back(file.getFolder());
    } else {
        for (const std::string& folder : {getPrefFolder(kPrefDataFolder), getProgramDataFolder()}) {
            if (!folder.empty()) {
                folders.push_back(withSeparatorInMatMgr(folder) + file.getFolder());
            }
        }
    }
    if (folders.empty()) {
        return name;
    }
    return FallBackFileString(std::move(folders), file).findFile();
}

std::unique_ptr<matList> MatMgr::loadMasterMaterials()
{
    auto list = std::make_unique<matList>(matColumnSet::ofPreference(matColumnSet::kPrefMasterColumns), nullptr, true);
    pictIO input;
    if (input.open(findMasterMaterialFile(), 0) >= 0) {
        list->readMasterList(input);
        input.close();
    }
    return list;
}

void MatMgr::addSubCategories(pictIO& input)
{
    std::vector<char> buffer(kMasterLineLimit + 1);
    while (input.readLine(buffer.data(), static_cast<int32_t>(buffer.size())) != nullptr) {
        addSubCategory(buffer.data());
    }
}

void MatMgr::addSubCategory(const std::string& line)
{
    const size_t firstTab = line.find('\t');
    if (firstTab == std::string::npos) {
        return;
    }
    const size_t secondTab = line.find('\t', firstTab + 1);
    if (secondTab == std::string::npos) {
        return;
    }
    matSubCategory entry;
    const char* begin = line.c_str();
    while (*begin == ' ') {
        ++begin;
    }
    std::from_chars(begin, line.c_str() + firstTab, entry.number);
    entry.name = internString(line.substr(firstTab + 1, secondTab - firstTab - 1).c_str());
    const size_t thirdTab = line.find('\t', secondTab + 1);
    entry.text = line.substr(secondTab + 1, thirdTab == std::string::npos ? std::string::npos : thirdTab - secondTab - 1);
    if (entry.text.size() > kMaxSubCategoryText) {
        entry.text.resize(kMaxSubCategoryText);
    }
    stateInMatMgr().subCategories.push_back(std::move(entry));
}

const matSubCategory* MatMgr::findSubCategory(int32_t number, const char* name)
{
    for (const matSubCategory& entry : stateInMatMgr().subCategories) {
        if (static_cast<int16_t>(entry.number) == static_cast<int16_t>(number) && entry.name == name) {
            return &entry;
        }
    }
    return nullptr;
}

const std::list<matSubCategory>& MatMgr::getSubCategories()
{
    return stateInMatMgr().subCategories;
}

void MatMgr::clearSubCategories()
{
    stateInMatMgr().subCategories.clear();
}

matCache& MatMgr::getCache()
{
    return stateInMatMgr().cache;
}

const std::vector<std::string>& MatMgr::getMaterialTexts()
{
    return stateInMatMgr().materialTexts;
}
