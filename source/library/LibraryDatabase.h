#pragma once
// One library database file (.brolt, an SQLite database): its tables, its
// upgrade from older layouts, the database-wide settings row, and the
// storing, loading and copying of library elements.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "library/SQL.h"

class lobject;
class libObjectElement;
class libSymbolElement;
class LibraryView;
class BuildProgress;
struct LibraryQuery;
struct ElementQueryRow;
struct PlantQueryRow;

// Schema versions of library database files (SQLite's user version).
constexpr long kLibrarySchemaElementVersion = 2;  // elements store the stream version of their data
constexpr long kLibrarySchemaSymbolData = 3;      // elements store their symbol set
constexpr long kLibrarySchemaSymbolTable = 4;     // symbol elements keep their parts in LibrarySymbolData
constexpr long kLibrarySchemaPlantData = 5;       // plants keep their data in PlantData
constexpr long kLibrarySchemaProductFilter = 6;   // elements name a product filter
constexpr long kLibrarySchemaStyles = 7;          // elements carry style numbers
constexpr long kLibrarySchemaViews = 8;           // the database keeps its library views
constexpr long kLibrarySchemaPlantNames = 10;     // plants name their scientific, common and variety names
constexpr long kLibrarySchemaPlantColumns = 11;   // plant attributes are columns instead of one packed text
constexpr long kLibrarySchemaGlobalData = 12;     // the database keeps its settings row
constexpr long kLibrarySchemaGlobalLock = 13;     // the settings row holds the database's lock
constexpr long kLibrarySchemaConvertedQvbs = 14;  // the settings row holds the converted-legacy mark
constexpr long kLibrarySchemaCurrent = 15;        // the layout this program writes

// The extensions of library database files and zipped libraries.
constexpr const char* kLibraryFileExtension = ".brolt";
constexpr const char* kZippedLibraryFileExtension = ".broltz";

// Message codes of the library databases.
constexpr int kLibraryErrorMessage = 272032175;
constexpr int kLibraryNewerFileMessage = 272003921;
constexpr int kLibraryStoreFailedMessage = 272032325;

// Rows copied from one database into another without decoding their bytes.
struct LibraryObjectRecord {
    std::string name;
    int type = 0;
    int lock = 0;
    int metric = 0;
    SQL::Blob data;
    int elementVersion = 0;
    SQL::Blob symbolData;
    std::set<std::string> keywords;
    std::set<int> styles;
    std::string productFilter;
    std::string copyright;
};

struct LibrarySymbolDataRecord {
    bool present = false;
    SQL::Blob symDxf;
    SQL::Blob symBlock;
    SQL::Blob twoDRep;
    SQL::Blob drawInfo;
    SQL::Blob lightData;
};

struct PlantDataRecord {
    bool present = false;
    int flowerColor = 0;
    int leafColor = 0;
    int bloomTime = 0;
    int sunNeeds = 0;
    int waterNeeds = 0;
    int soilNeeds = 0;
    int plantType = 0;
    int plantSubType = 0;
    int plantSpecial = 0;
    double matureHeight = 0.0;
    int heightRangeMin = 0;
    int heightRangeMax = 0;
    int zoneMin = 0;
    int zoneMax = 0;
    int matureAge = 0;
    int startAge = 0;
    std::string scientificName;
    std::string commonName;
    std::string varietyName;
};

class LibraryDatabase {
public:
    // Opens the file, creating it with every table when it does not exist.
    // A file of a newer layout is left untouched: the handle then works on an
    // empty database in memory. Throws VixException when the file cannot be
    // opened at all (no database, unreadable); a failed creation is reported
    // and leaves a handle without connection.
    explicit LibraryDatabase(const std::string& path);
    ~LibraryDatabase();
    LibraryDatabase(const LibraryDatabase&) = delete;
    LibraryDatabase& operator=(const LibraryDatabase&) = delete;

    const SQL::ConnectionPtr& getConnection() const;
    std::string getPath() const { return mPath; }
    bool isWritable() const;
    // The file is of a newer layout than this program writes: the handle
    // works on an empty database in memory and never reaches the file.
    bool isNewerLayout() const { return mNewerLayout; }

    void createTables();
    void upgradeIfOlder();
    void upgradeLibrarySchema();

    bool isLocked();
    bool deriveLockFromElements();
    void setLocked(bool locked);
    int getCategoryId();
    void setCategoryId(int category);

    // --- Storing ------------------------------------------------------------
    int64_t storeLibraryObject(const libObjectElement& element);
    int64_t insertLibraryObject(const libObjectElement& element);
    void updateLibraryObject(int64_t id, const libObjectElement& element);
    void deleteLibraryObject(int64_t id);
    void renameLibraryObject(int64_t id, const std::string& name);

    int64_t getOrAddKeyword(const std::string& text);
    std::optional<int64_t> getOrAddCopyright(const std::string& text);
    std::optional<int64_t> getOrAddProductFilter(const std::string& text);
    void setElementCopyright(int64_t id, const std::string& text);
    void setElementProductFilter(int64_t id, const std::string& text);
    void addElementKeywords(int64_t id, const std::set<std::string>& keywords);
    void addElementStyles(int64_t id, const std::set<int>& styles);
    void removeElementKeywords(int64_t id);
    void removeElementStyles(int64_t id);
    void insertElementPlantData(int64_t id, const lobject& object);
    // Symbol elements only: their mesh, block, plot lines, plot data and lights.
    void insertElementSymbolData(int64_t id, const libObjectElement& element);
    void deleteElementSymbolData(int64_t id);
    void deleteElementPlantData(int64_t id);
    void updateElementObject(int64_t id, lobject& object);
    void setElementVersion(int64_t id, int version);

    // --- Loading ------------------------------------------------------------
    std::string getElementName(int64_t id);
    std::optional<int> getElementType(int64_t id);
    int getElementVersion(int64_t id);
    bool getElementMetric(int64_t id);
    int getElementManufacturer(int64_t id);
    std::optional<int64_t> getLibSymDataId(int64_t id);
    std::optional<int64_t> getPlantDataId(int64_t id);
    std::string getElementCopyright(int64_t id);
    std::string getElementProductFilter(int64_t id);
    std::set<std::string> getElementKeywords(int64_t id);
    std::set<int> getElementStyles(int64_t id);
    std::vector<int64_t> getElementIds();
    std::map<int64_t, std::string> getElementNames();
    int getElementCount();
    void getManufacturerIds(std::set<int>& ids);

    // The element's object read at the version, or null.
    std::unique_ptr<lobject> loadElementObject(int64_t id, int version);
    // A new element built from its rows, or null (the load problem then says
    // why: libraryManager::getDatabaseError).
    std::shared_ptr<libObjectElement> loadLibraryElement(int64_t id);

    LibraryObjectRecord loadLibraryObjectRecord(int64_t id);
    LibrarySymbolDataRecord loadLibrarySymbolDataRecord(int64_t id);
    PlantDataRecord loadPlantDataRecord(int64_t id);
    int64_t insertLibraryObjectRecord(const LibraryObjectRecord& record, const LibrarySymbolDataRecord& symbol,
                                      const PlantDataRecord& plant);
    int64_t insertLibrarySymbolDataRecord(const LibrarySymbolDataRecord& record);
    int64_t insertPlantDataRecord(const PlantDataRecord& record);
    // The element's rows copied into the target unchanged; none when the
    // source holds no element of that id.
    static std::optional<int64_t> copyLibraryObject(LibraryDatabase& source, int64_t id, LibraryDatabase& target);

    // --- Library views ------------------------------------------------------
    // The stored XML text of a view, unquoted; empty when there is none.
    std::string loadLibraryViewText(int64_t viewId);

private:
    void reportCreateFailure(const std::string& text, bool fileWasNew);
    void runUpgradeSteps(long version);
    void rebuildPlantData();
    // The id of the row holding the text (the fixed lookup and insert name
    // the table), adding the row when there is none.
    int64_t getOrAddText(const char* select, const char* insert, const std::string& text);
    // False when a stored part cannot be read.
    bool loadSymbolParts(libSymbolElement& element, int64_t symbolId, int version);

    SQL::ConnectionPtr mDatabase;
    std::string mPath;
    bool mNewerLayout = false;

public:
    // --- Library views and queries -------------------------------------------
    // A copy of the stored view (cached after the first read), or null.
    std::unique_ptr<LibraryView> loadLibraryView(int64_t viewId);
    // Writes the view over an existing row only; a null view or a missing row
    // drops the cached copy and writes nothing.
    void storeLibraryView(int64_t viewId, std::unique_ptr<LibraryView> view);
    // Appends the top-level entries of the view under the folder path of
    // view 1 and stores it.
    void modifyLibraryView(const LibraryView& change, const std::string& folderPath);
    // No element and a view 1 without entries.
    bool isEmpty();
    // Run the query with its bound values, appending one row per result; a
    // failure is reported and keeps the rows found so far.
    void runElementQuery(const LibraryQuery& query, std::vector<ElementQueryRow>& rows);
    void runPlantQuery(const LibraryQuery& query, std::vector<PlantQueryRow>& rows);
    // The picture files the elements' materials use, where they are now:
    // sorted, each once. With a progress window, its bars run to 50 and 100.
    std::vector<std::string> collectExternalFiles(BuildProgress* progress);

    // Forgets the cached views (a rolled-back transaction may have changed
    // them); the next load reads the file.
    void dropViewCache();
    // Forgets that the unused keywords and styles were removed in the open
    // transaction: a transaction ended, or rows that keep them were deleted.
    void forgetUnusedSweeps();

private:
    std::map<int64_t, std::unique_ptr<LibraryView>> mViewCache;
    // Set once the open transaction has removed every keyword (style) that
    // nothing uses; until rows that use them go, there is none left to remove.
    bool mKeywordsSwept = false;
    bool mStylesSwept = false;

public:
    // --- Search index --------------------------------------------------------
    // Whether the file holds its search index whole.
    bool hasSearchIndex();
    // Makes the index of a writable file that lacks it (older files, or
    // files written without it; runElementQuery asks for it); a read-only
    // file is never written, its searches ask the tables themselves.
    void makeSearchIndexIfMissing();

private:
    // A search through the index failed on damage to it: a writable file's
    // index is made anew; a file that cannot be mended is searched through
    // its tables from then on. Either way the user is told once.
    void mendDamagedSearchIndex();
    // At the first search of an open file through its index: whether the
    // index holds the file's elements, no more and no fewer (rows lost or
    // kept for elements gone, by a writer that passed its triggers by, find
    // nothing wrong when searched). An index that does not is damage:
    // mended or passed by as above. Answers whether the index may be used.
    bool searchIndexMatchesElements();

    // The answer of hasSearchIndex for the schema version it was found at.
    int64_t mSearchIndexSchema = -1;
    bool mSearchIndexPresent = false;
    bool mSearchIndexUnusable = false;
    // Set once the index was compared with the elements, or made here.
    bool mSearchIndexCompared = false;

    // Whether the file holds no element, asked inside a read transaction
    // that has read the file: the answer is kept with the file's data
    // version and asked anew once any connection changed the file.
    bool holdsNoElement();
    std::optional<uint32_t> mElementsSeenAt;
    bool mHoldsNoElement = false;
};

using LibraryDatabasePtr = std::shared_ptr<LibraryDatabase>;

// Reports a library database problem (272032175 with the text).
void reportLibraryDatabaseError(const std::string& text);

// What makes an opened file unusable as a library: a damaged page, or a
// table its layout must have. Empty when it is sound. Only reads.
std::string findLibraryDamage(LibraryDatabase& database);

// Opens a library database (see LibraryDatabase's constructor).
LibraryDatabasePtr openLibraryDatabase(const std::string& path);

// A scoped transaction on a database's connection: rolled back when it ends
// without commit.
class LibraryDatabaseTransaction {
public:
    explicit LibraryDatabaseTransaction(LibraryDatabase& database);
    ~LibraryDatabaseTransaction();
    LibraryDatabaseTransaction(const LibraryDatabaseTransaction&) = delete;
    LibraryDatabaseTransaction& operator=(const LibraryDatabaseTransaction&) = delete;

    void commit();
    void rollback();

private:
    std::unique_ptr<SQL::Transaction> mTransaction;
    LibraryDatabase& mDatabase;
    bool mCommitted = false;
};

// The text between the first '<' and the last '>' with each doubled single
// quote made one again: the XML of a stored library view.
std::string unquoteStoredText(const std::string& stored);
