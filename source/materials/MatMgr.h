#pragma once
// The material manager: the program-wide owner of the master list of priced
// materials, the shared reader of the materials data file (counted uses), the
// sub-category texts of the master file and the cache used while one list row
// is rebuilt. Opened at start-up and released at shutdown.
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "materials/matRecord.h"

class matIO;
class matList;
class pictIO;

// Two rows and a key, kept while one list row is rebuilt.
class matCache {
public:
    virtual ~matCache() = default;
    void clear();
    void set(const matRecord& first, const matRecord& second, int32_t key);
    int32_t getKey() const { return mKey; }
    const matRecord& getFirst() const { return mFirst; }
    const matRecord& getSecond() const { return mSecond; }

private:
    matRecord mFirst;
    matRecord mSecond;
    std::vector<matRecord> mList;
    int32_t mKey = -1;
};

// A sub-category of the master file: an interned name, a text of at most 63
// characters and a number.
struct matSubCategory {
    const char* name = nullptr;
    std::string text;
    int32_t number = 0;
};

class MatMgr {
public:
    static constexpr size_t kMaxSubCategoryText = 63;
    static constexpr int32_t kMasterLineLimit = 4196;

    static void initialize();
    static void shutdown();
    static bool isInitialized();

    // The shared data-file reader, counted: every open is paired with a
    // close; null when the file cannot be opened (the use still counts).
    static matIO* openDataFile();
    static void closeDataFile();
    static int16_t getDataFileUses();

    static matList* getMasterList();
    // A new master list read from the master material file; empty when the
    // file cannot be opened.
    static std::unique_ptr<matList> loadMasterMaterials();
    // The master file's path: preference "Master Path" (default
    // "mmaster.mat"), a relative name looked up in the data folders.
    static std::string findMasterMaterialFile();

    // Reads the sub-category lines (number, tab, name, tab, text) up to the
    // end of the file.
    static void addSubCategories(pictIO& input);
    static void addSubCategory(const std::string& line);
    static const matSubCategory* findSubCategory(int32_t number, const char* name);
    static const std::list<matSubCategory>& getSubCategories();
    static void clearSubCategories();

    static matCache& getCache();
    // The texts of the material windows taken from the string table.
    static const std::vector<std::string>& getMaterialTexts();
};

// The value buffer of the materials data reader, freed at shutdown.
void freeMaterialDataStrings();
bool hasMaterialDataStrings();
