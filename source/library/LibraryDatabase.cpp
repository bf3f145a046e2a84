#include "library/LibraryDatabase.h"

#include <filesystem>
#include <set>
#include <system_error>

#include <unistd.h>

#include <sqlite3.h>

#include "document/FileVersions.h"
#include "document/baseIOStream.h"
#include "error/MessagingSystem.h"
#include "error/VixException.h"
#include "library/LibMgr.h"
#include "library/LibrarySearch.h"
#include "library/LibraryView.h"
#include "library/libSymbolElement.h"
#include "library/libraryManager.h"
#include "cad/cadBlock.h"
#include "images/PlotLineArray.h"
#include "symbols/SymbolSet.h"
#include "symbols/sym3DDxf.h"
#include "view3d/plight.h"
#include "model/TaggedObjectStream.h"
#include "model/lobject.h"
#include "symbols/plantObject.h"

namespace {

constexpr const char* kLibraryDatabaseSource = "LibraryDatabase.cpp";

// A handle without connection (a failed open or creation) refuses every
// use; an element without object cannot be stored.
template <class Pointer>
void requireConnection(const Pointer& pointer, const char* expression, int line)
{
    // The caller passes its own line number, so that the error names the place of use and not this
    // template.
    if (!pointer) {
        throw VixException(kLibraryDatabaseSource, line, kVixNullPointer, expression);
    }
}

void reportLibraryText(int line, const std::string& text)
{
    getMessagingSystem().report(kLibraryDatabaseSource, line, kError, kLibraryErrorMessage, nullptr, {},
                                {MessageValue(text)});
}

// The insert statements below give their values by position, without column names. Their order
// must stay that of these CREATE texts, and also that of the ADD COLUMN steps in runUpgradeSteps,
// which append columns at the end of an older table.
const char* const kCreateLibraryObjects =
    "CREATE TABLE LibraryObjects (LibraryObjectId INTEGER PRIMARY KEY, Name TEXT, Type INTEGER, Lock INTEGER, "
    "CopyrightId INTEGER, Metric INTEGER, Data BLOB, ElementVersion INTEGER, SymbolData BLOB DEFAULT NULL, "
    "LibSymDataId INTEGER DEFAULT NULL, PlantDataId INTEGER DEFAULT NULL, ProductFilterId INTEGER DEFAULT NULL);";
// NOCASE together with UNIQUE makes "Oak" and "oak" one keyword. SQLite's NOCASE folds ASCII
// letters alone, so names that differ in the case of an accented letter stay two rows.
const char* const kCreateKeywords =
    "CREATE TABLE Keywords (KeywordId INTEGER PRIMARY KEY, Keyword TEXT NOT NULL COLLATE NOCASE UNIQUE);";
// The link tables declare no foreign keys. The engine removes no link when its element or keyword
// goes, so the delete methods clear the links themselves.
const char* const kCreateKeywordLinks = "CREATE TABLE Keywords4LibraryObjects (LibraryObjectId INTEGER, KeywordId INTEGER);";
const char* const kCreateCopyrights =
    "CREATE TABLE Copyrights (CopyrightId INTEGER PRIMARY KEY, Copyright TEXT NOT NULL COLLATE NOCASE UNIQUE);";
const char* const kCreateSymbolData =
    "CREATE TABLE LibrarySymbolData (LibSymDataId INTEGER PRIMARY KEY, symDxf BLOB DEFAULT NULL, symBlock BLOB "
    "DEFAULT NULL, twoDRep BLOB DEFAULT NULL, drawInfo BLOB DEFAULT NULL, lightData BLOB DEFAULT NULL);";
const char* const kCreatePlantData =
    "CREATE TABLE PlantData (PlantDataId INTEGER PRIMARY KEY, flowerColor INTEGER DEFAULT 0, leafColor INTEGER "
    "DEFAULT 0, bloomTime INTEGER DEFAULT 0, sunNeeds INTEGER DEFAULT 0, waterNeeds INTEGER DEFAULT 0, soilNeeds "
    "INTEGER DEFAULT 0, plantType INTEGER DEFAULT 0, plantSubType INTEGER DEFAULT 0, plantSpecial INTEGER DEFAULT "
    "0, matureHeight FLOAT DEFAULT 0.0, heightRangeMin INTEGER DEFAULT 0, heightRangeMax INTEGER DEFAULT 6, "
    "zoneMin INTEGER DEFAULT 1, zoneMax INTEGER DEFAULT 15, matureAge INTEGER DEFAULT 0, startAge INTEGER DEFAULT "
    "0, scientificNameId INTEGER DEFAULT NULL, commonNameId INTEGER DEFAULT NULL, varietyNameId INTEGER DEFAULT "
    "NULL);";
const char* const kCreateProductFilter = "CREATE TABLE ProductFilter (FilterId INTEGER PRIMARY KEY, Filter TEXT NOT NULL UNIQUE);";
// Style has no UNIQUE constraint; the lookup in addElementStyles is what keeps one row for each
// style number.
const char* const kCreateStyles = "CREATE TABLE Styles (StyleId INTEGER PRIMARY KEY, Style INTEGER);";
const char* const kCreateStyleLinks = "CREATE TABLE Styles4LibraryObjects (LibraryObjectId INTEGER, StyleId INTEGER);";
const char* const kCreateLibraryViews = "CREATE TABLE LibraryViews (LibraryViewId INTEGER PRIMARY KEY, LibraryView TEXT);";
// The readers take the first row and the updates have no WHERE clause, so the table is meant to
// hold a single row, the one that createGlobalDataTable inserts.
const char* const kCreateGlobalData =
    "CREATE TABLE GlobalData (GlobalId INTEGER PRIMARY KEY, CategoryId INTEGER DEFAULT 0, Lock INTEGER DEFAULT 0, "
    "convertedQvbs INTEGER DEFAULT 0);";
// The inner join leaves out elements that have no plant row, while the outer joins keep plants
// whose name ids are NULL. Keywords is joined three times because each name column points at its
// own keyword row. loadPlantDataRecord reads the names through the aliases commonName,
// scientificName and varietyName.
const char* const kPlantDataViewSelect =
    "SELECT LibraryObjectId, Name, flowerColor, leafColor, bloomTime, sunNeeds, waterNeeds, soilNeeds, plantType, "
    "plantSubType, plantSpecial, matureHeight, heightRangeMin, heightRangeMax, zoneMin, zoneMax, matureAge, "
    "startAge, c.Keyword commonName, s.Keyword scientificName, v.Keyword varietyName FROM LibraryObjects l JOIN "
    "PlantData p ON l.PlantDataId = p.PlantDataId LEFT OUTER JOIN Keywords c ON c.KeywordId = p.commonNameId LEFT "
    "OUTER JOIN Keywords s ON s.KeywordId = p.scientificNameId LEFT OUTER JOIN Keywords v ON v.KeywordId = "
    "p.varietyNameId";
// Twenty values: the id, nine attribute codes, the mature height, six range and age numbers and
// three name ids. insertPlantDataRecord and rebuildPlantData both bind them in this order.
const char* const kInsertPlantData =
    "INSERT INTO PlantData VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?);";
const char* const kInsertLibraryObject = "INSERT INTO LibraryObjects VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?);";
const char* const kInsertSymbolData = "INSERT INTO LibrarySymbolData VALUES(?, ?, ?, ?, ?, ?);";

// Indexes over the link tables and the plant names, so that the work of one
// element does not grow with the size of its library. They change nothing a
// reader of the tables sees.
void createLinkIndexes(const SQL::ConnectionPtr& connection)
{
    // IF NOT EXISTS lets both table creation and the upgrade run these. The tables must be there
    // already, since SQLite refuses an index on a table that does not exist.
    const char* const statements[] = {
        "CREATE INDEX IF NOT EXISTS KeywordLinksByObject ON Keywords4LibraryObjects (LibraryObjectId);",
        "CREATE INDEX IF NOT EXISTS KeywordLinksByKeyword ON Keywords4LibraryObjects (KeywordId);",
        "CREATE INDEX IF NOT EXISTS StyleLinksByObject ON Styles4LibraryObjects (LibraryObjectId);",
        "CREATE INDEX IF NOT EXISTS StyleLinksByStyle ON Styles4LibraryObjects (StyleId);",
        "CREATE INDEX IF NOT EXISTS PlantsByScientificName ON PlantData (scientificNameId);",
        "CREATE INDEX IF NOT EXISTS PlantsByCommonName ON PlantData (commonNameId);",
        "CREATE INDEX IF NOT EXISTS PlantsByVarietyName ON PlantData (varietyNameId);",
    };
    for (const char* statement : statements) {
        SQL::Command(connection, statement);
    }
}

void createTableIfMissing(const SQL::ConnectionPtr& connection, const char* name, const char* ddl)
{
    // The check makes the step repeatable: a file can keep its old version number although some
    // tables were already added, and it then goes through the same steps again.
    if (!connection->table_exists(name)) {
        SQL::Command(connection, ddl);
    }
}

void addColumnIfMissing(const SQL::ConnectionPtr& connection, const char* table, const char* column,
                        const char* ddl)
{
    // A column that an earlier, interrupted upgrade (or another writer) added
    // already is kept: adding it again would fail for ever.
    if (!connection->column_exists(table, column)) {
        SQL::Command(connection, ddl);
    }
}

void createLibraryViewsTable(const SQL::ConnectionPtr& connection)
{
    // An existing table is left alone even when it holds no row, so the starting view is written
    // just once, together with the table.
    if (connection->table_exists("LibraryViews")) {
        return;
    }
    SQL::Command(connection, kCreateLibraryViews);
    SQL::Prep_Statement insert(connection, "INSERT INTO LibraryViews VALUES(?, ?);");
    // The text is quoted and then also bound, so the stored value carries the quoting itself;
    // loadLibraryViewText takes it off through unquoteStoredText.
    insert % SQL::null % SQL::query_string_quote(makeNewLibraryViewText());
    insert.execute();
}

void createGlobalDataTable(const SQL::ConnectionPtr& connection)
{
    if (connection->table_exists("GlobalData")) {
        return;
    }
    SQL::Command(connection, kCreateGlobalData);
    SQL::Command(connection, "INSERT INTO GlobalData VALUES(NULL, 0, 0, 0);");
}

std::string idText(int64_t id)
{
    return std::to_string(id);
}

// A packed attribute text of '0' and '1' (its first 54 characters, the last
// of them bit 0); any other character is refused.
uint64_t decodePackedAttributes(const std::string& text)
{
    // Characters after the 54th are neither used nor checked. The first character ends up as the
    // highest bit: "101" gives 5, and an empty text gives 0.
    const std::string bits = text.substr(0, 54);
    uint64_t value = 0;
    for (const char c : bits) {
        if (c != '0' && c != '1') {
            // This is no SQL::Exception, so runUpgradeSteps takes it in its handler for
            // std::exception, reports it and keeps the old plant table.
            throw std::invalid_argument("the packed plant attributes \"" + text + "\" hold a character other than 0 and 1");
        }
        value = (value << 1) | static_cast<uint64_t>(c - '0');
    }
    return value;
}

SQL::Value optionalId(const std::optional<int64_t>& id)
{
    return id ? SQL::Value(*id) : SQL::Value(SQL::null);
}

std::optional<int64_t> optionalColumn(const SQL::Query& query, int column)
{
    // NULL stays distinct from an id of 0, so that optionalId can write it back as NULL.
    if (query.is_null(column)) {
        return std::nullopt;
    }
    return query.get_int64(column);
}

// The bytes of an object's own data (no tag), empty without an object.
SQL::Blob writePlainObject(lobject* object)
{
    // Without a tag the reader must know the type beforehand: loadSymbolParts makes a sym3DDxf, a
    // cadBlock or a PlotLineArray according to the column. Bytes from writeTaggedObject are
    // instead read with readObject, which finds the type itself.
    SQL::Blob bytes;
    if (object != nullptr) {
        Dyn_BuffIOStream stream(bytes, kVersionNewest, baseIOStream::kAccessWrite);
        object->write(stream);
    }
    return bytes;
}

SQL::Blob writeSymbolSet(const SymbolSet* set)
{
    SQL::Blob bytes;
    if (set != nullptr) {
        Dyn_BuffIOStream stream(bytes, kVersionNewest, baseIOStream::kAccessWrite);
        set->write(stream);
    }
    return bytes;
}

// A stream over stored bytes of an element, at the element's version.
class StoredBytesStream : public Dyn_BuffIOStream {
public:
    StoredBytesStream(SQL::Blob& bytes, int version) : Dyn_BuffIOStream(bytes, version, baseIOStream::kAccessRead)
    {
        setLibraryStream(true);
        keepWindowedTransfers();
    }
};

SQL::Blob writeTaggedObject(lobject& object)
{
    SQL::Blob bytes;
    Dyn_BuffIOStream stream(bytes, kVersionNewest, baseIOStream::kAccessWrite);
    object.writeObject(stream, true);
    return bytes;
}

} // namespace

// ---------------------------------------------------------------------------

LibraryDatabasePtr openLibraryDatabase(const std::string& path)
{
    return std::make_shared<LibraryDatabase>(path);
}

// The object ends up connected to the file, connected to an in-memory database when the file's
// version is higher than kLibrarySchemaCurrent, or without connection after a failed table
// creation. A file that cannot be opened, or whose version cannot be read, makes the constructor
// throw.
LibraryDatabase::LibraryDatabase(const std::string& path) : mPath(path)
{
    std::error_code ec;
    // Asked before the connection is made, because opening may create the file. The answer decides
    // later whether a failure deletes it: a file that was there before is kept.
    const bool fileWasNew = !std::filesystem::exists(path, ec);
    try {
        mDatabase = SQL::Connection::createConnection(path);
    } catch (const SQL::Exception& failure) {
        reportLibraryText(__LINE__, "Error Opening Library File: " + path + "\n" + failure.what());
        if (fileWasNew) {
            std::filesystem::remove(path, ec);
        }
    }
    // A failed open was reported above and ends here with the null-pointer error.
    requireConnection(mDatabase, "mDatabase", __LINE__);

    bool create = fileWasNew;
    try {
        if (!fileWasNew && mDatabase->get_user_version() > kLibrarySchemaCurrent) {
            // The newer file is neither read nor changed through this object from here on. The
            // memory database takes its place, and the create flag sends it through the table
            // creation below.
            mDatabase = SQL::Connection::createMemoryConnection();
            mNewerLayout = true;
            getMessagingSystem().ask(kLibraryDatabaseSource, __LINE__, kWarning, kLibraryNewerFileMessage, kButtonsOK,
                                     {MessageValue(path)});
            create = true;
        }
    } catch (const SQL::Exception& failure) {
        reportLibraryText(__LINE__, "Error Opening Library File: " + path + "\n" + failure.what());
        mDatabase.reset();
        requireConnection(mDatabase, "mDatabase", __LINE__);
    }
    // An existing file keeps its layout on opening. The upgrade waits for upgradeIfOlder or
    // upgradeLibrarySchema, so opening alone does not alter an old library.
    if (!create) {
        return;
    }
    std::string text = "Error Creating Library Tables For File: " + path;
    try {
        // Every table of a new file, or none: a failure leaves no half-made
        // file behind.
        SQL::Transaction transaction(mDatabase);
        createTables();
        createLibrarySearchIndex(mDatabase);
        // The version mark belongs to the same transaction as the tables, so neither is kept
        // without the other.
        mDatabase->set_user_version(kLibrarySchemaCurrent);
        transaction.commit();
    } catch (const SQL::Exception& failure) {
        text += "/n";
        text += failure.what();
        reportCreateFailure(text, fileWasNew);
    } catch (...) {
        reportCreateFailure(text, fileWasNew);
    }
}

LibraryDatabase::~LibraryDatabase() = default;

void reportLibraryDatabaseError(const std::string& text)
{
    reportLibraryText(__LINE__, text);
}

void LibraryDatabase::reportCreateFailure(const std::string& text, bool fileWasNew)
{
    // The connection is given up first, then the file if this object made it. The constructor
    // still returns normally afterwards, and the next getConnection throws.
    reportLibraryText(__LINE__, text);
    mDatabase.reset();
    if (fileWasNew) {
        std::filesystem::remove(mPath);
    }
}

// Throws the null-pointer error for a handle without connection, which spares the callers a test
// of their own.
const SQL::ConnectionPtr& LibraryDatabase::getConnection() const
{
    requireConnection(mDatabase, "mDatabase.get()", __LINE__);
    return mDatabase;
}

bool LibraryDatabase::isWritable() const
{
    std::error_code ec;
    if (!std::filesystem::is_regular_file(mPath, ec)) {
        return false;
    }
    // The mode bits are tested apart from access(), which succeeds for a superuser even on a file
    // without write permission. A library marked read-only thus stays read-only for that user too.
    const auto writeBits = std::filesystem::perms::owner_write | std::filesystem::perms::group_write |
                           std::filesystem::perms::others_write;
    const auto status = std::filesystem::status(mPath, ec);
    if (ec || (status.permissions() & writeBits) == std::filesystem::perms::none) {
        return false;
    }
    return ::access(mPath.c_str(), W_OK) == 0;
}

// Existing tables are skipped, so the call can be repeated. When the path is not a writable file
// it does nothing and raises no error.
void LibraryDatabase::createTables()
{
    const SQL::ConnectionPtr& connection = getConnection();
    if (!isWritable()) {
        return;
    }
    createTableIfMissing(connection, "LibraryObjects", kCreateLibraryObjects);
    createTableIfMissing(connection, "Keywords", kCreateKeywords);
    createTableIfMissing(connection, "Keywords4LibraryObjects", kCreateKeywordLinks);
    createTableIfMissing(connection, "Copyrights", kCreateCopyrights);
    createTableIfMissing(connection, "LibrarySymbolData", kCreateSymbolData);
    createTableIfMissing(connection, "PlantData", kCreatePlantData);
    createTableIfMissing(connection, "ProductFilter", kCreateProductFilter);
    createTableIfMissing(connection, "Styles", kCreateStyles);
    createTableIfMissing(connection, "Styles4LibraryObjects", kCreateStyleLinks);
    createLibraryViewsTable(connection);
    SQL::View(connection).createView("PlantDataView", kPlantDataViewSelect);
    createGlobalDataTable(connection);
    createLinkIndexes(connection);
}

void LibraryDatabase::upgradeIfOlder()
{
    if (getConnection()->get_user_version() < kLibrarySchemaCurrent) {
        upgradeLibrarySchema();
    }
}

// Returns normally whether or not the upgrade took place: a file that is not writable is left
// alone, and an SQL failure is reported here. A caller that depends on the new layout has to ask
// for the version again, as setLocked does.
void LibraryDatabase::upgradeLibrarySchema()
{
    const SQL::ConnectionPtr& connection = getConnection();
    if (!isWritable()) {
        return;
    }
    try {
        // One transaction for the whole upgrade: a step that fails leaves the
        // file exactly as it was, and the next attempt starts again.
        SQL::Transaction transaction(connection);
        // Read inside the transaction, so that the version fits the tables the steps are about to
        // change.
        const long version = connection->get_user_version();
        runUpgradeSteps(version);
        transaction.commit();
    } catch (const SQL::Exception& failure) {
        reportLibraryText(__LINE__, std::string("Error Updating Library Schema: ") + failure.what());
    }
}

// Brings a file of version v up to date. v remains the starting version throughout, so each test
// asks what the old file lacked and not what an earlier step has just added. The order matters:
// the name columns come before the rebuild that copies them, the rebuild before the view over its
// result, and the version mark at the end.
void LibraryDatabase::runUpgradeSteps(long v)
{
    const SQL::ConnectionPtr& connection = mDatabase;
    // 1. Columns of LibraryObjects.
    if (v < kLibrarySchemaElementVersion) {
        // Columns are appended in the order in which the CREATE text lists them, on which the
        // positional insert relies. Rows already in the table get -1 and not NULL, so
        // getElementVersion answers -1 for them.
        addColumnIfMissing(connection, "LibraryObjects", "ElementVersion",
                           "ALTER TABLE LibraryObjects ADD COLUMN ElementVersion INTEGER DEFAULT -1");
    }
    if (v < kLibrarySchemaSymbolData) {
        addColumnIfMissing(connection, "LibraryObjects", "SymbolData",
                           "ALTER TABLE LibraryObjects ADD COLUMN SymbolData BLOB DEFAULT NULL");
    }
    if (v < kLibrarySchemaSymbolTable) {
        addColumnIfMissing(connection, "LibraryObjects", "LibSymDataId",
                           "ALTER TABLE LibraryObjects ADD COLUMN LibSymDataId INTEGER DEFAULT NULL");
    }
    if (v < kLibrarySchemaPlantData) {
        addColumnIfMissing(connection, "LibraryObjects", "PlantDataId",
                           "ALTER TABLE LibraryObjects ADD COLUMN PlantDataId INTEGER DEFAULT NULL");
    }
    if (v <= kLibrarySchemaPlantData) {
        addColumnIfMissing(connection, "LibraryObjects", "ProductFilterId",
                           "ALTER TABLE LibraryObjects ADD COLUMN ProductFilterId INTEGER DEFAULT NULL");
    }
    // 2. Symbol parts.
    if (v < kLibrarySchemaSymbolTable) {
        createTableIfMissing(connection, "LibrarySymbolData", kCreateSymbolData);
    }
    // 3. Plant data.
    bool plantDataCurrent = true;
    if (v < kLibrarySchemaPlantData) {
        createTableIfMissing(connection, "PlantData", kCreatePlantData);
    } else {
        if (v < kLibrarySchemaPlantNames) {
            // The names end in ID here and in Id elsewhere; SQLite compares column names without
            // regard to case. These three columns must exist before rebuildPlantData runs, because
            // it reads columns 9 to 11 of the old table by position.
            addColumnIfMissing(connection, "PlantData", "scientificNameID",
                               "ALTER TABLE PlantData ADD COLUMN scientificNameID INTEGER DEFAULT NULL");
            addColumnIfMissing(connection, "PlantData", "commonNameID",
                               "ALTER TABLE PlantData ADD COLUMN commonNameID INTEGER DEFAULT NULL");
            addColumnIfMissing(connection, "PlantData", "varietyNameID",
                               "ALTER TABLE PlantData ADD COLUMN varietyNameID INTEGER DEFAULT NULL");
        }
        if (v <= kLibrarySchemaPlantNames) {
            // The rebuild has a transaction of its own inside that of the upgrade. A failed
            // conversion can then be undone alone, while the columns and tables added by the other
            // steps are kept.
            LibraryDatabaseTransaction rebuild(*this);
            try {
                rebuildPlantData();
                rebuild.commit();
            } catch (const SQL::Exception& failure) {
                reportLibraryText(__LINE__, std::string("Error Updating PlantData Table Schema: ") + failure.what());
                rebuild.rollback();
                if (!connection->in_transaction()) {
                    // The engine ended the whole upgrade: nothing more may run.
                    throw;
                }
                // The remaining steps still run and are committed, but the plant view, the indexes
                // and the version mark are left out. The next attempt goes through the steps
                // again, and the IfMissing helpers skip what is already there.
                plantDataCurrent = false;
            } catch (const std::exception& failure) {
                // Stored data that cannot be converted is reported like an
                // engine failure: the user learns why the file stays old.
                reportLibraryText(__LINE__, std::string("Error Updating PlantData Table Schema: ") + failure.what());
                rebuild.rollback();
                plantDataCurrent = false;
            }
        }
    }
    // 4.-6. Product filters, styles, views.
    if (v < kLibrarySchemaProductFilter) {
        createTableIfMissing(connection, "ProductFilter", kCreateProductFilter);
    }
    if (v < kLibrarySchemaStyles) {
        createTableIfMissing(connection, "Styles", kCreateStyles);
        createTableIfMissing(connection, "Styles4LibraryObjects", kCreateStyleLinks);
    }
    if (v < kLibrarySchemaViews) {
        createLibraryViewsTable(connection);
    }
    // 7. The plant view, over plant data of the current layout only.
    if (v <= kLibrarySchemaPlantNames && plantDataCurrent) {
        // A table that kept its packed attributes has no columns such as flowerColor, which this
        // view names. It is therefore made only over a new table or after a successful rebuild.
        SQL::Command(connection, "DROP VIEW IF EXISTS PlantDataView");
        SQL::View(connection).createView("PlantDataView", kPlantDataViewSelect);
    }
    // 8. The settings row.
    if (v < kLibrarySchemaGlobalData) {
        createGlobalDataTable(connection);
    } else if (v == kLibrarySchemaGlobalData) {
        addColumnIfMissing(connection, "GlobalData", "Lock", "ALTER TABLE GlobalData ADD COLUMN Lock INTEGER DEFAULT 0");
        // A file of this version has no lock in GlobalData, so the first element's Lock speaks for
        // the whole library. The count keeps an empty library from being asked for a row; it comes
        // out unlocked.
        bool locked = false;
        if (getElementCount() >= 1) {
            SQL::Query lock(connection, "SELECT Lock FROM LibraryObjects;");
            locked = !lock.is_null(0) && lock.get_int64(0) != 0;
        }
        SQL::Command(connection, std::string("UPDATE GlobalData SET Lock = ") + (locked ? "1" : "0") + ";");
    }
    if (v == kLibrarySchemaGlobalData || v == kLibrarySchemaGlobalLock) {
        // At the earlier of the two versions Lock was added just above, so this column again comes
        // last, as in the CREATE text.
        addColumnIfMissing(connection, "GlobalData", "convertedQvbs",
                           "ALTER TABLE GlobalData ADD COLUMN convertedQvbs INTEGER DEFAULT 0");
    }
    // 9. A file whose plant data could not be converted keeps its version,
    // so that the next open tries again: at version 15 no plant could be
    // stored into the old table.
    if (plantDataCurrent) {
        // The indexes belong on the final PlantData table. Made before the rebuild, the ones on
        // plant names would have gone with the old table.
        createLinkIndexes(connection);
        connection->set_user_version(kLibrarySchemaCurrent);
    }
}

void LibraryDatabase::rebuildPlantData()
{
    const SQL::ConnectionPtr& connection = mDatabase;
    // The plant view is made again over the new table (step 7); a view left
    // over the old layout would stop the rename.
    SQL::Command(connection, "DROP VIEW IF EXISTS PlantDataView");
    // Rename, create, copy and drop: the old table keeps nine attributes packed in one text, and
    // the new one has a column for each. Changing the table in place could add columns but not
    // unpack the values.
    SQL::Command(connection, "ALTER TABLE PlantData RENAME TO PlantDataOld");
    SQL::Command(connection, kCreatePlantData);
    SQL::Prep_Statement insert(connection, kInsertPlantData);
    SQL::Query old(connection, "SELECT * FROM PlantDataOld");
    for (; old.has_row(); old.next_row()) {
        // The row keeps its id, because LibraryObjects.PlantDataId points at it.
        insert % old.get_int64(0);
        const uint64_t packed = old.is_null(1) ? 0 : decodePackedAttributes(old.get_string(1));
        // plantObject serves as the decoder here: it takes the packed bits and gives out each code
        // through its getter. A NULL text counts as 0.
        plantObject codes;
        codes.setPackedAttributes(packed);
        insert % codes.getFlowerColor() % codes.getLeafColor() % codes.getBloomTime() % codes.getSunNeeds() %
            codes.getWaterNeeds() % codes.getSoilNeeds() % codes.getPlantType() % codes.getPlantSubType() %
            codes.getPlantSpecial();
        // Old column 2 is the mature height, 3 to 8 are the ranges and ages, 9 to 11 the name ids.
        // Together with the id and the nine codes that makes 1 + 9 + 1 + 6 + 3 = 20 values, as
        // kInsertPlantData expects.
        insert % old.get_double(2);
        for (int column = 3; column <= 8; ++column) {
            insert % old.get_int(column);
        }
        for (int column = 9; column <= 11; ++column) {
            insert % optionalId(optionalColumn(old, column));
        }
        insert.execute();
    }
    SQL::Command(connection, "DROP TABLE PlantDataOld");
}

// --- Settings row -----------------------------------------------------------

bool LibraryDatabase::deriveLockFromElements()
{
    // Meant for files from before the lock in GlobalData; at a later version, or in an empty
    // library, the answer is false.
    const SQL::ConnectionPtr& connection = getConnection();
    if (connection->get_user_version() >= kLibrarySchemaGlobalLock || getElementCount() < 1) {
        return false;
    }
    SQL::Query lock(connection, "SELECT Lock FROM LibraryObjects;");
    return !lock.is_null(0) && lock.get_int64(0) != 0;
}

// Asking for the lock does not upgrade the file: an older one is judged by its first element. A
// failure is reported and counts as not locked.
bool LibraryDatabase::isLocked()
{
    try {
        const SQL::ConnectionPtr& connection = getConnection();
        if (connection->get_user_version() < kLibrarySchemaGlobalLock) {
            return deriveLockFromElements();
        }
        SQL::Query lock(connection, "SELECT Lock FROM GlobalData;");
        return lock.get_bool(0);
    } catch (const std::exception& failure) {
        reportLibraryText(__LINE__, failure.what());
        return false;
    }
}

void LibraryDatabase::setLocked(bool locked)
{
    try {
        const SQL::ConnectionPtr& connection = getConnection();
        if (connection->get_user_version() < kLibrarySchemaGlobalLock) {
            upgradeIfOlder();
            // The upgrade can leave the file old, for example when it is not writable. GlobalData
            // may then lack its Lock column, so the request is dropped.
            if (connection->get_user_version() < kLibrarySchemaGlobalLock) {
                return;
            }
        }
        SQL::Command(connection, std::string("UPDATE GlobalData SET Lock = ") + (locked ? "1" : "0") + ";");
    } catch (const std::exception& failure) {
        reportLibraryText(__LINE__, failure.what());
    }
}

int LibraryDatabase::getCategoryId()
{
    try {
        const SQL::ConnectionPtr& connection = getConnection();
        // GlobalData came with this version, and without the upgrade the query below would name a
        // table that is not there. A file that cannot be upgraded therefore ends in the handler,
        // which reports the failure and passes it on.
        if (connection->get_user_version() < kLibrarySchemaGlobalData) {
            upgradeLibrarySchema();
        }
        SQL::Query category(connection, "SELECT CategoryId FROM GlobalData");
        return category.get_int(0);
    } catch (const std::exception& failure) {
        reportLibraryText(__LINE__, failure.what());
        throw;
    }
}

// Unlike getCategoryId, which has no value to answer after a failure, this reports the failure and
// returns.
void LibraryDatabase::setCategoryId(int category)
{
    try {
        const SQL::ConnectionPtr& connection = getConnection();
        if (connection->get_user_version() < kLibrarySchemaGlobalData) {
            upgradeLibrarySchema();
        }
        SQL::Command(connection, "UPDATE GlobalData SET CategoryId = " + std::to_string(category));
    } catch (const std::exception& failure) {
        reportLibraryText(__LINE__, failure.what());
    }
}

// --- Storing ----------------------------------------------------------------

int64_t LibraryDatabase::storeLibraryObject(const libObjectElement& element)
{
    // The object row is written first, since each later step needs its id for a link or for the
    // UPDATE that fills in a reference. No transaction is opened here: rows written before a
    // failure stay unless the caller holds a LibraryDatabaseTransaction around the call.
    try {
        upgradeIfOlder();
        const int64_t id = insertLibraryObject(element);
        addElementKeywords(id, element.getKeywordSet());
        setElementCopyright(id, element.getCopyright());
        insertElementSymbolData(id, element);
        if (element.getObject() != nullptr) {
            insertElementPlantData(id, *element.getObject());
        }
        setElementProductFilter(id, element.getProductSetText());
        if (element.hasLibraryData()) {
            addElementStyles(id, element.getStyles());
        }
        return id;
    } catch (const std::exception& failure) {
        const std::string what = failure.what();
        // An error without text would give an empty message, so the element's name is shown
        // instead.
        if (!what.empty()) {
            reportLibraryText(__LINE__, what);
        } else {
            getMessagingSystem().report(kLibraryDatabaseSource, __LINE__, kError, kLibraryStoreFailedMessage, nullptr,
                                        {}, {MessageValue(element.getName(true))});
        }
        throw;
    }
}

int64_t LibraryDatabase::insertLibraryObject(const libObjectElement& element)
{
    const SQL::ConnectionPtr& connection = getConnection();
    SQL::Prep_Statement insert(connection, kInsertLibraryObject);
    // An element without object is refused here, before the next line dereferences the pointer.
    requireConnection(element.getObject(), "element.getObject()", __LINE__);
    const SQL::Blob data = writeTaggedObject(*element.getObject());
    const SQL::Blob symbols = writeSymbolSet(element.getSymbolData());
    insert % SQL::null % element.getName(true) % static_cast<int>(element.getKind()) %
        static_cast<int>(element.getManufacturerId()) % SQL::null % (element.isMetric() ? 1 : 0) % data %
        static_cast<int>(kVersionNewest) % symbols % SQL::null % SQL::null % SQL::null;
    insert.execute();
    return connection->get_last_insert_rowid();
}

int64_t LibraryDatabase::getOrAddText(const char* select, const char* insert, const std::string& text)
{
    const SQL::ConnectionPtr& connection = getConnection();
    // The text is bound as a parameter, so quotes in it need no escaping. When no row matches, the
    // column reads as NULL and the text is added.
    SQL::Query found(connection, select, {SQL::Value(text)});
    if (!found.is_null(0)) {
        return found.get_int64(0);
    }
    SQL::Command(connection, insert, {SQL::Value(SQL::null), SQL::Value(text)});
    // Has to be read right after the insert, because a further insert on this connection replaces
    // it.
    return connection->get_last_insert_rowid();
}

int64_t LibraryDatabase::getOrAddKeyword(const std::string& text)
{
    // The column compares without regard to case: the spelling stored first stays.
    return getOrAddText("SELECT KeywordId FROM Keywords WHERE Keyword = ?;", "INSERT INTO Keywords VALUES(?,?);", text);
}

std::optional<int64_t> LibraryDatabase::getOrAddCopyright(const std::string& text)
{
    // Empty text gets no row of its own, and the element's reference stays NULL.
    if (text.empty()) {
        return std::nullopt;
    }
    return getOrAddText("SELECT CopyrightId FROM Copyrights WHERE Copyright = ?;",
                        "INSERT INTO Copyrights VALUES(?,?);", text);
}

std::optional<int64_t> LibraryDatabase::getOrAddProductFilter(const std::string& text)
{
    if (text.empty()) {
        return std::nullopt;
    }
    return getOrAddText("SELECT FilterId FROM ProductFilter WHERE Filter = ?;", "INSERT INTO ProductFilter VALUES(?,?);",
                        text);
}

void LibraryDatabase::setElementCopyright(int64_t id, const std::string& text)
{
    // Empty text leaves the element's present reference as it is and does not clear it.
    if (const auto copyright = getOrAddCopyright(text)) {
        SQL::Command(getConnection(), "UPDATE LibraryObjects SET CopyrightId = " + idText(*copyright) +
                                          " WHERE LibraryObjectId = " + idText(id));
    }
}

void LibraryDatabase::setElementProductFilter(int64_t id, const std::string& text)
{
    if (const auto filter = getOrAddProductFilter(text)) {
        SQL::Command(getConnection(), "UPDATE LibraryObjects SET ProductFilterId = " + idText(*filter) +
                                          " WHERE LibraryObjectId = " + idText(id));
    }
}

void LibraryDatabase::addElementKeywords(int64_t id, const std::set<std::string>& keywords)
{
    const SQL::ConnectionPtr& connection = getConnection();
    for (const std::string& keyword : keywords) {
        // Spellings that differ in case alone are two entries of the set but one keyword: "Oak"
        // and "oak" give two links to the same row, and getElementKeywords answers one name.
        const int64_t keywordId = getOrAddKeyword(keyword);
        SQL::Command(connection, "INSERT INTO Keywords4LibraryObjects VALUES(?,?);",
                     {SQL::Value(id), SQL::Value(keywordId)});
    }
}

void LibraryDatabase::addElementStyles(int64_t id, const std::set<int>& styles)
{
    const SQL::ConnectionPtr& connection = getConnection();
    for (const int style : styles) {
        SQL::Query found(connection, "SELECT StyleId FROM Styles WHERE Style = " + std::to_string(style));
        found.execute();
        int64_t styleId = 0;
        if (!found.has_row()) {
            SQL::Command(connection, "INSERT INTO Styles VALUES(?,?);",
                         {SQL::Value(SQL::null), SQL::Value(static_cast<int64_t>(style))});
            styleId = connection->get_last_insert_rowid();
        } else {
            styleId = found.get_int64(0);
        }
        SQL::Command(connection, "INSERT INTO Styles4LibraryObjects VALUES(?,?);",
                     {SQL::Value(id), SQL::Value(styleId)});
    }
}

// With the flags cleared, the next removal searches the whole table again. That is needed when a
// transaction ends, and when something other than a removed link can have left a keyword or style
// unused.
void LibraryDatabase::forgetUnusedSweeps()
{
    mKeywordsSwept = false;
    mStylesSwept = false;
}

namespace {

// Whether the connection is inside a transaction, where what it removed
// stays removed until the transaction ends.
bool inTransaction(const SQL::ConnectionPtr& connection)
{
    // SQLite turns autocommit off, which reads as 0, for as long as a transaction is open.
    return sqlite3_get_autocommit(connection->handle()) == 0;
}

} // namespace

void LibraryDatabase::removeElementKeywords(int64_t id)
{
    const SQL::ConnectionPtr& connection = getConnection();
    SQL::Command(connection, "DELETE FROM Keywords4LibraryObjects WHERE LibraryObjectId = ?", {SQL::Value(id)});
    // The removal of unused keywords reads every keyword: once it ran in
    // this transaction, only removed links can leave a keyword unused again.
    if (mKeywordsSwept && sqlite3_changes(connection->handle()) == 0) {
        // Copying many elements within one transaction calls this for each new id. The first call
        // sweeps; the next ones find no link to delete and stop here, so the cost does not grow
        // with the number of keywords.
        return;
    }
    // NOT IN over a list holding NULL never holds, so the plant name columns
    // are read without their NULLs.
    SQL::Command(connection,
                 "DELETE FROM Keywords WHERE KeywordId NOT IN (SELECT DISTINCT KeywordId FROM "
                 "Keywords4LibraryObjects WHERE KeywordId IS NOT NULL) AND KeywordId NOT IN (SELECT DISTINCT "
                 "scientificNameId FROM PlantData WHERE scientificNameId IS NOT NULL) AND KeywordId NOT IN (SELECT "
                 "DISTINCT commonNameId FROM PlantData WHERE commonNameId IS NOT NULL) AND KeywordId NOT IN (SELECT "
                 "DISTINCT varietyNameId FROM PlantData WHERE varietyNameId IS NOT NULL)");
    // Outside a transaction the flag stays false and each call sweeps, since the tables may change
    // between two calls.
    mKeywordsSwept = inTransaction(connection);
}

void LibraryDatabase::removeElementStyles(int64_t id)
{
    const SQL::ConnectionPtr& connection = getConnection();
    SQL::Command(connection, "DELETE FROM Styles4LibraryObjects WHERE LibraryObjectId = ?", {SQL::Value(id)});
    // The same scheme as for keywords, but styles are in use through links alone, so no plant rows
    // have to be considered.
    if (mStylesSwept && sqlite3_changes(connection->handle()) == 0) {
        return;
    }
    SQL::Command(connection, "DELETE FROM Styles WHERE StyleId NOT IN (SELECT DISTINCT StyleId FROM "
                             "Styles4LibraryObjects WHERE StyleId IS NOT NULL)");
    mStylesSwept = inTransaction(connection);
}

void LibraryDatabase::insertElementPlantData(int64_t id, const lobject& object)
{
    // An object that is no plant gets no plant row, and the element's PlantDataId is not touched.
    const auto* plant = dynamic_cast<const plantObject*>(&object);
    if (plant == nullptr) {
        return;
    }
    PlantDataRecord record;
    record.present = true;
    record.flowerColor = plant->getFlowerColor();
    record.leafColor = plant->getLeafColor();
    record.bloomTime = plant->getBloomTime();
    record.sunNeeds = plant->getSunNeeds();
    record.waterNeeds = plant->getWaterNeeds();
    record.soilNeeds = plant->getSoilNeeds();
    record.plantType = plant->getPlantType();
    record.plantSubType = plant->getPlantSubType();
    record.plantSpecial = plant->getPlantSpecial();
    record.matureHeight = plant->getMatureHeight();
    record.heightRangeMin = plant->getHeightRangeMin();
    record.heightRangeMax = plant->getHeightRangeMax();
    record.zoneMin = plant->getZoneMin();
    record.zoneMax = plant->getZoneMax();
    record.matureAge = plant->getMatureAge();
    record.startAge = plant->getStartAge();
    record.scientificName = plant->getScientificName();
    record.commonName = plant->getCommonName();
    record.varietyName = plant->getVarietyName();
    // The plant row has to exist before the element can name it, because SQLite assigns its id
    // during the insert.
    const int64_t plantId = insertPlantDataRecord(record);
    SQL::Command(getConnection(),
                 "UPDATE LibraryObjects SET PlantDataId = " + idText(plantId) + " WHERE LibraryObjectId = " + idText(id));
}

void LibraryDatabase::insertElementSymbolData(int64_t id, const libObjectElement& element)
{
    // The element's class decides, not its object. For other elements LibSymDataId is not set, and
    // a NULL there makes loadLibraryElement build a plain libObjectElement.
    const auto* symbol = dynamic_cast<const libSymbolElement*>(&element);
    if (symbol == nullptr) {
        return;
    }
    LibrarySymbolDataRecord record;
    record.present = true;
    // The casts are needed because writePlainObject takes a non-const object while the getters are
    // used through a const element. A part that is null gives no bytes.
    record.symDxf = writePlainObject(const_cast<sym3DDxf*>(symbol->getMesh()));
    record.symBlock = writePlainObject(const_cast<cadBlock*>(symbol->getBlock()));
    record.twoDRep = writePlainObject(const_cast<PlotLineArray*>(symbol->getPlotLines()));
    {
        Dyn_BuffIOStream stream(record.drawInfo, kVersionNewest, baseIOStream::kAccessWrite);
        symbol->getDrawInfo().write(stream);
    }
    if (!symbol->getLightSources().empty()) {
        Dyn_BuffIOStream stream(record.lightData, kVersionNewest, baseIOStream::kAccessWrite);
        // The layout is a 32-bit count, then for each light a presence byte, followed by the
        // tagged object when the byte is 1. Three lights with a null in the middle give 3, 1,
        // object, 0, 1, object. The null entries keep the positions of the others, and
        // loadSymbolParts reads in the same order.
        stream.writeInt32(static_cast<int32_t>(symbol->getLightSources().size()));
        for (const auto& light : symbol->getLightSources()) {
            stream.writeUInt8(light != nullptr ? 1 : 0);
            if (light != nullptr) {
                light->writeObject(stream, true);
            }
        }
    }
    const int64_t symbolId = insertLibrarySymbolDataRecord(record);
    SQL::Command(getConnection(), "UPDATE LibraryObjects SET LibSymDataId = " + idText(symbolId) +
                                      " WHERE LibraryObjectId = " + idText(id));
}

void LibraryDatabase::deleteElementSymbolData(int64_t id)
{
    // The symbol row is found through the element's own row, so this must run before that row is
    // deleted.
    if (const auto symbolId = getLibSymDataId(id)) {
        SQL::Command(getConnection(), "DELETE FROM LibrarySymbolData WHERE LibSymDataId = ?", {SQL::Value(*symbolId)});
    }
}

void LibraryDatabase::deleteElementPlantData(int64_t id)
{
    // A keyword can be in use as a plant name without having a link. Deleting the plant row may
    // free it, which the count of removed links does not show, so the flags are reset.
    forgetUnusedSweeps();
    if (const auto plantId = getPlantDataId(id)) {
        SQL::Command(getConnection(), "DELETE FROM PlantData WHERE PlantDataId = ?", {SQL::Value(*plantId)});
    }
}

void LibraryDatabase::updateElementObject(int64_t id, lobject& object)
{
    // The bytes are written at the newest version, and the row's ElementVersion has to say the
    // same. This method leaves that to its caller; updateLibraryObject uses setElementVersion for
    // it.
    const SQL::Blob data = writeTaggedObject(object);
    SQL::Prep_Statement update(getConnection(), "UPDATE LibraryObjects SET Data = ? WHERE LibraryObjectId = " + idText(id));
    update % data;
    update.execute();
}

void LibraryDatabase::setElementVersion(int64_t id, int version)
{
    SQL::Command(getConnection(), "UPDATE LibraryObjects SET ElementVersion = " + std::to_string(version) +
                                      " WHERE LibraryObjectId = " + idText(id));
}

void LibraryDatabase::renameLibraryObject(int64_t id, const std::string& name)
{
    SQL::Command(getConnection(), "UPDATE LibraryObjects SET Name = ? WHERE LibraryObjectId = ?",
                 {SQL::Value(name), SQL::Value(id)});
}

void LibraryDatabase::updateLibraryObject(int64_t id, const libObjectElement& element)
{
    LibraryDatabaseTransaction transaction(*this);
    try {
        setElementVersion(id, kVersionNewest);
        requireConnection(element.getObject(), "element.getObject()", __LINE__);
        updateElementObject(id, *element.getObject());
        SQL::Prep_Statement symbols(getConnection(),
                                    "UPDATE LibraryObjects SET SymbolData = ? WHERE LibraryObjectId = " + idText(id));
        symbols % writeSymbolSet(element.getSymbolData());
        symbols.execute();
        // The new plant row is made before the old one goes, so that it never
        // takes the old row's id; an element that is no plant any more names
        // no plant row.
        const std::optional<int64_t> oldPlant = getPlantDataId(id);
        SQL::Command(getConnection(), "UPDATE LibraryObjects SET PlantDataId = NULL WHERE LibraryObjectId = " + idText(id));
        insertElementPlantData(id, *element.getObject());
        if (oldPlant) {
            forgetUnusedSweeps();
            SQL::Command(getConnection(), "DELETE FROM PlantData WHERE PlantDataId = ?", {SQL::Value(*oldPlant)});
        }
        // As with the plant row, the new symbol row comes first.
        const std::optional<int64_t> oldSymbol = getLibSymDataId(id);
        // When the element is no symbol element any more, the insert below does nothing and the
        // reference stays NULL.
        SQL::Command(getConnection(), "UPDATE LibraryObjects SET LibSymDataId = NULL WHERE LibraryObjectId = " + idText(id));
        insertElementSymbolData(id, element);
        if (oldSymbol) {
            SQL::Command(getConnection(), "DELETE FROM LibrarySymbolData WHERE LibSymDataId = ?", {SQL::Value(*oldSymbol)});
        }
        renameLibraryObject(id, element.getName(true));
        transaction.commit();
    } catch (const SQL::Exception& failure) {
        reportLibraryText(__LINE__, std::string("Error Updating Edit Object Data: ") + failure.what());
        transaction.rollback();
    } catch (...) {
        transaction.rollback();
    }
}

void LibraryDatabase::deleteLibraryObject(int64_t id)
{
    LibraryDatabaseTransaction transaction(*this);
    try {
        const SQL::ConnectionPtr& connection = getConnection();
        // Only the keywords and styles this element used can lose their last
        // user here: they alone are checked, whatever the library's size.
        std::vector<int64_t> keywords;
        {
            // Collected before anything is deleted, because the links and the plant row are what
            // lead to these keywords. UNION drops duplicates, so a keyword that is also one of the
            // plant's names comes once.
            SQL::Query used(connection,
                            "SELECT KeywordId FROM Keywords4LibraryObjects WHERE LibraryObjectId = ? UNION SELECT "
                            "scientificNameId FROM PlantData WHERE PlantDataId IN (SELECT PlantDataId FROM "
                            "LibraryObjects WHERE LibraryObjectId = ?) UNION SELECT commonNameId FROM PlantData WHERE "
                            "PlantDataId IN (SELECT PlantDataId FROM LibraryObjects WHERE LibraryObjectId = ?) UNION "
                            "SELECT varietyNameId FROM PlantData WHERE PlantDataId IN (SELECT PlantDataId FROM "
                            "LibraryObjects WHERE LibraryObjectId = ?);",
                            {SQL::Value(id), SQL::Value(id), SQL::Value(id), SQL::Value(id)});
            for (; used.has_row(); used.next_row()) {
                // Names the plant does not have come back as NULL and are passed over.
                if (!used.is_null(0)) {
                    keywords.push_back(used.get_int64(0));
                }
            }
        }
        std::vector<int64_t> styles;
        {
            SQL::Query used(connection, "SELECT StyleId FROM Styles4LibraryObjects WHERE LibraryObjectId = ?;",
                            {SQL::Value(id)});
            for (; used.has_row(); used.next_row()) {
                styles.push_back(used.get_int64(0));
            }
        }
        // Both calls find their row through the element's LibraryObjects row, which is why that
        // row is deleted last.
        deleteElementSymbolData(id);
        deleteElementPlantData(id);
        SQL::Command(connection, "DELETE FROM Styles4LibraryObjects WHERE LibraryObjectId = ?", {SQL::Value(id)});
        SQL::Prep_Statement purgeStyle(connection, "DELETE FROM Styles WHERE StyleId = ? AND NOT EXISTS (SELECT 1 FROM "
                                                   "Styles4LibraryObjects WHERE StyleId = ?);");
        for (const int64_t style : styles) {
            // The element's own links are gone by now, so a link that is still found belongs to
            // another element and keeps the style.
            purgeStyle % style % style;
            purgeStyle.execute();
        }
        // The purge runs after the plant row went, so that plant names no
        // other plant and no link uses go too.
        SQL::Command(connection, "DELETE FROM Keywords4LibraryObjects WHERE LibraryObjectId = ?", {SQL::Value(id)});
        SQL::Prep_Statement purgeKeyword(
            connection, "DELETE FROM Keywords WHERE KeywordId = ? AND NOT EXISTS (SELECT 1 FROM Keywords4LibraryObjects "
                        "WHERE KeywordId = ?) AND NOT EXISTS (SELECT 1 FROM PlantData WHERE scientificNameId = ? OR "
                        "commonNameId = ? OR varietyNameId = ?);");
        for (const int64_t keyword : keywords) {
            // One value for each of the five placeholders. Keyword 7 linked to elements 3 and 9
            // survives the deletion of 3, because the link of 9 still exists.
            purgeKeyword % keyword % keyword % keyword % keyword % keyword;
            purgeKeyword.execute();
        }
        SQL::Command(getConnection(), "DELETE FROM LibraryObjects WHERE LibraryObjectId = ?", {SQL::Value(id)});
        transaction.commit();
    } catch (const std::exception& failure) {
        // Rolled back before the report, so that the transaction is not kept open while the
        // message is shown.
        transaction.rollback();
        const std::string what = failure.what();
        reportLibraryText(__LINE__, what.empty() ? "std::exception thrown while deleting an element from the library."
                                                 : what);
        throw;
    } catch (...) {
        transaction.rollback();
        throw;
    }
}

// --- Loading ----------------------------------------------------------------

std::string LibraryDatabase::getElementName(int64_t id)
{
    try {
        SQL::Query query(getConnection(), "SELECT Name FROM LibraryObjects WHERE LibraryObjectId = " + idText(id) + ";");
        return query.get_string(0);
    } catch (const std::exception& failure) {
        reportLibraryText(__LINE__, failure.what());
        throw;
    }
}

std::optional<int> LibraryDatabase::getElementType(int64_t id)
{
    SQL::Query query(getConnection(), "SELECT Type FROM LibraryObjects WHERE LibraryObjectId = " + idText(id) + ";");
    // A NULL type, or an id without a row, becomes nullopt; loadLibraryElement turns that into
    // kind -1.
    if (query.is_null(0)) {
        return std::nullopt;
    }
    return query.get_int(0);
}

int LibraryDatabase::getElementVersion(int64_t id)
{
    SQL::Query query(getConnection(),
                     "SELECT ElementVersion FROM LibraryObjects WHERE LibraryObjectId = " + idText(id) + ";");
    // NULL, or an id without a row, counts as the newest version. This differs from the -1 that
    // the upgrade gives to rows of old files, which is returned as it stands.
    return query.is_null(0) ? kVersionNewest : query.get_int(0);
}

bool LibraryDatabase::getElementMetric(int64_t id)
{
    SQL::Query query(getConnection(), "SELECT Metric FROM LibraryObjects WHERE LibraryObjectId = " + idText(id));
    return query.get_bool(0);
}

int LibraryDatabase::getElementManufacturer(int64_t id)
{
    SQL::Query query(getConnection(), "SELECT Lock FROM LibraryObjects WHERE LibraryObjectId = " + idText(id));
    // Lock holds the manufacturer id that insertLibraryObject put there. NULL is answered as -1,
    // the value for no manufacturer.
    return query.is_null(0) ? -1 : query.get_int(0);
}

std::optional<int64_t> LibraryDatabase::getLibSymDataId(int64_t id)
{
    SQL::Query query(getConnection(),
                     "SELECT LibSymDataId FROM LibraryObjects WHERE LibraryObjectId = " + idText(id) + ";");
    return optionalColumn(query, 0);
}

std::optional<int64_t> LibraryDatabase::getPlantDataId(int64_t id)
{
    SQL::Query query(getConnection(),
                     "SELECT PlantDataId FROM LibraryObjects WHERE LibraryObjectId = " + idText(id) + ";");
    return optionalColumn(query, 0);
}

std::string LibraryDatabase::getElementCopyright(int64_t id)
{
    SQL::Query query(getConnection(), "SELECT Copyright FROM Copyrights WHERE CopyrightId IN (SELECT CopyrightId "
                                      "FROM LibraryObjects WHERE LibraryObjectId = " +
                                          idText(id) + ");");
    return query.get_string(0);
}

std::string LibraryDatabase::getElementProductFilter(int64_t id)
{
    SQL::Query query(getConnection(), "SELECT Filter FROM ProductFilter WHERE FilterID IN (SELECT ProductFilterId "
                                      "FROM LibraryObjects WHERE LibraryObjectId = " +
                                          idText(id) + ");");
    return query.get_string(0);
}

std::set<std::string> LibraryDatabase::getElementKeywords(int64_t id)
{
    try {
        SQL::Query query(getConnection(),
                         "SELECT Keyword FROM LibraryObjects objs JOIN Keywords4LibraryObjects keys4objs ON "
                         "keys4objs.LibraryObjectId = objs.LibraryObjectId JOIN Keywords keys ON keys4objs.KeywordId "
                         "= keys.KeywordId WHERE objs.LibraryObjectId = " +
                             idText(id) + ";");
        std::set<std::string> keywords;
        // Reading past the last row gives NULL, which ends the loop. The Keyword column is
        // declared NOT NULL, so a stored row cannot end it early.
        for (; !query.is_null(0); query.next_row()) {
            keywords.insert(query.get_string(0));
        }
        return keywords;
    } catch (const std::exception& failure) {
        reportLibraryText(__LINE__, failure.what());
        throw;
    }
}

std::set<int> LibraryDatabase::getElementStyles(int64_t id)
{
    try {
        SQL::Query query(getConnection(),
                         "SELECT Style FROM LibraryObjects objs JOIN Styles4LibraryObjects styles4objs ON "
                         "styles4objs.LibraryObjectId = objs.LibraryObjectId JOIN Styles sty ON styles4objs.StyleId = "
                         "sty.StyleId WHERE objs.LibraryObjectId = " +
                             idText(id) + ";");
        std::set<int> styles;
        // The set merges repeated links, so a style number is answered once however often the
        // element is linked to it.
        for (; !query.is_null(0); query.next_row()) {
            styles.insert(query.get_int(0));
        }
        return styles;
    } catch (const std::exception& failure) {
        reportLibraryText(__LINE__, failure.what());
        throw;
    }
}

std::vector<int64_t> LibraryDatabase::getElementIds()
{
    SQL::Query query(getConnection(), "SELECT LibraryObjectId FROM LibraryObjects");
    std::vector<int64_t> ids;
    // The ids are a primary key and so never NULL; the test can only mean the end of the rows.
    for (; !query.is_null(0); query.next_row()) {
        ids.push_back(query.get_int64(0));
    }
    return ids;
}

std::map<int64_t, std::string> LibraryDatabase::getElementNames()
{
    try {
        SQL::Query query(getConnection(), "SELECT libraryObjectId, Name FROM LibraryObjects");
        std::map<int64_t, std::string> names;
        for (; !query.is_null(0); query.next_row()) {
            names[query.get_int64(0)] = query.get_string(1);
        }
        return names;
    } catch (const std::exception& failure) {
        reportLibraryText(__LINE__, failure.what());
        throw;
    }
}

int LibraryDatabase::getElementCount()
{
    try {
        SQL::Query query(getConnection(), "SELECT COUNT(DISTINCT LibraryObjectId) FROM LibraryObjects");
        return query.get_int(0);
    } catch (const std::exception& failure) {
        reportLibraryText(__LINE__, failure.what());
        throw;
    }
}

void LibraryDatabase::getManufacturerIds(std::set<int>& ids)
{
    SQL::Query query(getConnection(), "SELECT DISTINCT Lock FROM LibraryObjects");
    // Tests has_row and not is_null, so that a row whose Lock is NULL does not end the loop. The
    // ids join those already in the caller's set, and -1 is among them when an element was stored
    // without manufacturer.
    for (; query.has_row(); query.next_row()) {
        ids.insert(query.get_int(0));
    }
}

// Answers null for an id without a row, for NULL data and for bytes that do not yield an object,
// so a damaged element reaches the caller as a result and not as an exception. The version must be
// the one stored with the element, because the stream reads its layout by it.
std::unique_ptr<lobject> LibraryDatabase::loadElementObject(int64_t id, int version)
{
    SQL::Query query(getConnection(), "SELECT Data FROM LibraryObjects WHERE LibraryObjectId = " + idText(id) + ";");
    if (query.is_null(0)) {
        return nullptr;
    }
    SQL::Blob bytes;
    query.get_blob(0, bytes);
    Dyn_BuffIOStream stream(bytes, version, baseIOStream::kAccessRead);
    stream.setLibraryStream(true);
    lobject* object = nullptr;
    try {
        object = readObject(stream, true);
    } catch (const baseIOStream::exception&) {
        // A damaged or short BLOB: the element cannot be made.
        return nullptr;
    } catch (const std::bad_alloc&) {
        return nullptr;
    } catch (const VixException& failure) {
        // A header that names no known object; the user's cancel goes on.
        if (failure.getCode() == 272000003) {
            throw;
        }
        return nullptr;
    }
    if (object == nullptr || isNullObject(object)) {
        return nullptr;
    }
    // readObject gives a raw pointer; from here on the caller owns the object.
    return std::unique_ptr<lobject>(object);
}

// A null answer comes with a number set in libraryManager: 0 when the element's version is higher
// than kVersionNewest, 2 when its data could not be read. SQL and other standard exceptions are
// reported and passed on instead.
std::shared_ptr<libObjectElement> LibraryDatabase::loadLibraryElement(int64_t id)
{
    libraryManager& manager = libraryManager::getInstance();
    try {
        // A reading transaction: every value comes from one state of the file.
        LibraryDatabaseTransaction transaction(*this);
        // Cleared first, so that a number found after the call belongs to this element.
        manager.clearDatabaseError();
        const int version = getElementVersion(id);
        // Tested before any BLOB is read, since the layout of a later version is not known here.
        if (version > kVersionNewest) {
            manager.setDatabaseError(0);
            return nullptr;
        }
        std::unique_ptr<lobject> object = loadElementObject(id, version);
        if (object == nullptr) {
            manager.setDatabaseError(2);
            return nullptr;
        }
        // The element is built over this same pointer, so the manufacturer and the library mark
        // set through shared further down reach the element's object.
        std::shared_ptr<lobject> shared(object.release());
        std::shared_ptr<libObjectElement> element;
        // A symbol row decides on the class of the element, the counterpart of
        // insertElementSymbolData, which writes such a row for a libSymbolElement alone.
        if (const auto symbolId = getLibSymDataId(id)) {
            auto symbol = std::make_shared<libSymbolElement>(shared);
            if (!loadSymbolParts(*symbol, *symbolId, version)) {
                manager.setDatabaseError(2);
                return nullptr;
            }
            // The element's symbol shows the parts stored with it.
            symbol->bindSymbol();
            element = symbol;
        } else {
            element = std::make_shared<libObjectElement>(shared, false);
        }
        element->setName(getElementName(id));
        element->setKind(getElementType(id).value_or(-1));
        element->setKeywords(getElementKeywords(id));
        element->setCopyright(getElementCopyright(id));
        element->setMetric(getElementMetric(id));
        // An object stored without manufacturer stays without one, so that
        // it writes the bytes it was stored as.
        const int manufacturer = getElementManufacturer(id);
        if (manufacturer != -1) {
            shared->setManufacturerRef(manufacturer);
        }
        SQL::Query symbols(getConnection(),
                           "SELECT SymbolData FROM LibraryObjects WHERE LibraryObjectId = " + idText(id) + ";");
        // This set comes from the element's own row, where writeSymbolSet put it, and is separate
        // from the parts in LibrarySymbolData. A plain element can have one too.
        if (!symbols.is_null(0)) {
            SQL::Blob bytes;
            symbols.get_blob(0, bytes);
            StoredBytesStream stream(bytes, version);
            auto set = std::make_unique<SymbolSet>();
            try {
                set->read(stream);
            } catch (const baseIOStream::exception&) {
                manager.setDatabaseError(2);
                return nullptr;
            }
            element->setSymbolData(std::move(set));
        }
        shared->setLibrarySymbol(true);
        return element;
    } catch (const std::exception& failure) {
        reportLibraryText(__LINE__, failure.what());
        throw;
    }
}

bool LibraryDatabase::loadSymbolParts(libSymbolElement& element, int64_t symbolId, int version)
{
    SQL::Query row(getConnection(), "SELECT symDxf, symBlock, twoDRep, drawInfo, lightData FROM LibrarySymbolData "
                                    "WHERE libSymDataId = " +
                                        idText(symbolId) + ";");
    try {
        SQL::Blob bytes;
        // Reads the column's part into a new value when the column is not
        // NULL and hands it to the element.
        const auto readPart = [&](int column, auto make, auto take) {
            if (row.is_null(column)) {
                return;
            }
            // One buffer serves all parts in turn, so a part has to be read to its end before the
            // next call replaces the bytes.
            row.get_blob(column, bytes);
            StoredBytesStream stream(bytes, version);
            auto part = make();
            part->read(stream);
            take(std::move(part));
        };
        readPart(0, [] { return std::make_unique<sym3DDxf>(); }, [&](auto part) { element.setMesh(std::move(part)); });
        readPart(1, [] { return std::make_unique<cadBlock>(nullptr); },
                 [&](auto part) { element.setBlock(std::move(part)); });
        readPart(2, [] { return std::make_unique<PlotLineArray>(); },
                 [&](auto part) { element.setPlotLines(std::move(part)); });
        readPart(3, [] { return std::make_unique<libSymbolDrawInfo>(); },
                 [&](auto part) { element.applyDrawInfo(*part); });
        std::vector<std::unique_ptr<plight>> lights;
        if (!row.is_null(4)) {
            row.get_blob(4, bytes);
            StoredBytesStream stream(bytes, version);
            const int32_t count = stream.readInt32();
            // A presence byte at least per entry: a count beyond the bytes is damage.
            if (count < 0 || static_cast<uint64_t>(count) > stream.remaining()) {
                throw baseIOStream::exception(baseIOStream::kBadData, "light count beyond the stored data");
            }
            for (int32_t i = 0; i < count; ++i) {
                if (stream.readUInt8() == 0) {
                    // Null entries are kept, so that each light has the index it had when it was
                    // stored.
                    lights.push_back(nullptr);
                    continue;
                }
                lobject* object = readObject(stream, true);
                if (object == nullptr || isNullObject(object)) {
                    lights.push_back(nullptr);
                } else if (auto* light = dynamic_cast<plight*>(object)) {
                    lights.emplace_back(light);
                } else {
                    getMessagingSystem().assertionFailed(kLibraryDatabaseSource, __LINE__, -1, "tobj != NULL");
                    // An object of another type is reported and deleted here, since nothing else
                    // owns it. The null entry in its place keeps the positions of the lights that
                    // follow.
                    delete object;
                    lights.push_back(nullptr);
                }
            }
        }
        element.setLightSources(std::move(lights));
        return true;
    } catch (const baseIOStream::exception&) {
        // Parts read before the damage are already set in the element, so after a false answer it
        // must not be used; loadLibraryElement drops it.
        return false;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

// Reads the stored values without building any object. The BLOBs are taken together with their
// elementVersion, so a copy keeps the exact bytes and they are still read at the version they were
// written at.
LibraryObjectRecord LibraryDatabase::loadLibraryObjectRecord(int64_t id)
{
    LibraryObjectRecord record;
    SQL::Query query(getConnection(), "SELECT Name, Type, Lock, Metric, Data, ElementVersion, SymbolData FROM "
                                      "LibraryObjects WHERE LibraryObjectId = " +
                                          idText(id) + ";");
    // A NULL name leaves the record's name empty.
    if (!query.is_null(0)) {
        record.name = query.get_string(0);
    }
    record.type = query.get_int(1);
    record.lock = query.get_int(2);
    record.metric = query.get_int(3);
    query.get_blob(4, record.data);
    record.elementVersion = query.get_int(5);
    query.get_blob(6, record.symbolData);
    record.keywords = getElementKeywords(id);
    record.styles = getElementStyles(id);
    record.productFilter = getElementProductFilter(id);
    record.copyright = getElementCopyright(id);
    return record;
}

LibrarySymbolDataRecord LibraryDatabase::loadLibrarySymbolDataRecord(int64_t id)
{
    LibrarySymbolDataRecord record;
    const auto symbolId = getLibSymDataId(id);
    // Presence follows the reference in the element's row. If the symbol row itself does not
    // exist, the record counts as present with empty parts.
    record.present = symbolId.has_value();
    if (!symbolId) {
        return record;
    }
    SQL::Query query(getConnection(), "SELECT * FROM LibrarySymbolData WHERE LibSymDataId = " + idText(*symbolId) + ";");
    if (query.has_row()) {
        // Column 0 is the row's id, which has no meaning in another database, so reading starts at
        // 1.
        query.get_blob(1, record.symDxf);
        query.get_blob(2, record.symBlock);
        query.get_blob(3, record.twoDRep);
        query.get_blob(4, record.drawInfo);
        query.get_blob(5, record.lightData);
    }
    return record;
}

PlantDataRecord LibraryDatabase::loadPlantDataRecord(int64_t id)
{
    PlantDataRecord record;
    record.present = getPlantDataId(id).has_value();
    if (!record.present) {
        return record;
    }
    // The view gives the plant's names as text and not as keyword ids, because ids differ from one
    // database to the next. insertPlantDataRecord looks the text up again in the database it
    // writes to.
    SQL::Query query(getConnection(),
                     "SELECT flowerColor, leafColor, bloomTime, sunNeeds, waterNeeds, soilNeeds, plantType, "
                     "plantSubType, plantSpecial, matureHeight, heightRangeMin, heightRangeMax, zoneMin, zoneMax, "
                     "matureAge, startAge, commonName, scientificName, varietyName FROM PlantDataView WHERE "
                     "LibraryObjectId = " +
                         idText(id) + ";");
    if (!query.has_row()) {
        return record;
    }
    // The pointers stand in the order of the SELECT list: columns 0 to 8 are the codes, 9 is the
    // height, 10 to 15 are the ranges and ages, 16 to 18 the names. A change to that list has to
    // be followed in these tables and in the column numbers.
    int* const codes[] = {&record.flowerColor, &record.leafColor,  &record.bloomTime,
                          &record.sunNeeds,    &record.waterNeeds, &record.soilNeeds,
                          &record.plantType,   &record.plantSubType, &record.plantSpecial};
    for (int column = 0; column < 9; ++column) {
        *codes[column] = query.get_int(column);
    }
    record.matureHeight = query.get_double(9);
    int* const ranges[] = {&record.heightRangeMin, &record.heightRangeMax, &record.zoneMin,
                           &record.zoneMax,        &record.matureAge,      &record.startAge};
    for (int column = 10; column < 16; ++column) {
        *ranges[column - 10] = query.get_int(column);
    }
    record.commonName = query.get_string(16);
    record.scientificName = query.get_string(17);
    record.varietyName = query.get_string(18);
    return record;
}

int64_t LibraryDatabase::insertLibrarySymbolDataRecord(const LibrarySymbolDataRecord& record)
{
    const SQL::ConnectionPtr& connection = getConnection();
    SQL::Prep_Statement insert(connection, kInsertSymbolData);
    insert % SQL::null % record.symDxf % record.symBlock % record.twoDRep % record.drawInfo % record.lightData;
    insert.execute();
    return connection->get_last_insert_rowid();
}

int64_t LibraryDatabase::insertPlantDataRecord(const PlantDataRecord& record)
{
    const SQL::ConnectionPtr& connection = getConnection();
    const auto nameId = [this](const std::string& name) {
        // An empty name is stored as NULL, so no blank keyword is made and the outer joins of the
        // plant view still find the plant.
        return name.empty() ? SQL::Value(SQL::null) : SQL::Value(getOrAddKeyword(name));
    };
    // The names first: their lookups run before the insert is prepared.
    const SQL::Value scientific = nameId(record.scientificName);
    const SQL::Value common = nameId(record.commonName);
    const SQL::Value variety = nameId(record.varietyName);
    SQL::Prep_Statement insert(connection, kInsertPlantData);
    insert % SQL::null % record.flowerColor % record.leafColor % record.bloomTime % record.sunNeeds %
        record.waterNeeds % record.soilNeeds % record.plantType % record.plantSubType % record.plantSpecial %
        record.matureHeight % record.heightRangeMin % record.heightRangeMax % record.zoneMin % record.zoneMax %
        record.matureAge % record.startAge % scientific % common % variety;
    insert.execute();
    // This is the id of the plant row and not of a keyword, because the names, which may need
    // inserts of their own, were settled earlier.
    return connection->get_last_insert_rowid();
}

int64_t LibraryDatabase::insertLibraryObjectRecord(const LibraryObjectRecord& record,
                                                   const LibrarySymbolDataRecord& symbol, const PlantDataRecord& plant)
{
    // The rows that the object row refers to are made first, so it can be inserted complete,
    // without the later UPDATEs of storeLibraryObject. No upgrade is made here: the table must
    // already have its current 12 columns, or the positional insert fails.
    const SQL::ConnectionPtr& connection = getConnection();
    std::optional<int64_t> symbolId;
    std::optional<int64_t> plantId;
    if (symbol.present) {
        symbolId = insertLibrarySymbolDataRecord(symbol);
    }
    if (plant.present) {
        plantId = insertPlantDataRecord(plant);
    }
    const std::optional<int64_t> filterId = getOrAddProductFilter(record.productFilter);
    const std::optional<int64_t> copyrightId = getOrAddCopyright(record.copyright);
    SQL::Prep_Statement insert(connection, kInsertLibraryObject);
    insert % SQL::null % record.name % record.type % record.lock % optionalId(copyrightId) % record.metric %
        record.data % record.elementVersion % record.symbolData % optionalId(symbolId) % optionalId(plantId) %
        optionalId(filterId);
    insert.execute();
    const int64_t id = connection->get_last_insert_rowid();
    // SQLite can give a new row the id of a deleted one, and links left under that id would become
    // this element's. The plant row is already in place at this point, so the sweep does not take
    // its names.
    removeElementKeywords(id);
    addElementKeywords(id, record.keywords);
    removeElementStyles(id);
    addElementStyles(id, record.styles);
    return id;
}

std::optional<int64_t> LibraryDatabase::copyLibraryObject(LibraryDatabase& source, int64_t id, LibraryDatabase& target)
{
    // A view may name an element its database no longer holds: there is
    // nothing to copy, and no blank element is made in its place.
    if (!SQL::Query(source.getConnection(), "SELECT 1 FROM LibraryObjects WHERE LibraryObjectId = " + idText(id) + ";")
             .has_row()) {
        return std::nullopt;
    }
    const LibraryObjectRecord record = source.loadLibraryObjectRecord(id);
    const LibrarySymbolDataRecord symbol = source.loadLibrarySymbolDataRecord(id);
    const PlantDataRecord plant = source.loadPlantDataRecord(id);
    return target.insertLibraryObjectRecord(record, symbol, plant);
}

std::string LibraryDatabase::loadLibraryViewText(int64_t viewId)
{
    SQL::Query query(getConnection(),
                     "SELECT LibraryView FROM LibraryViews WHERE LibraryViewId = " + idText(viewId) + ";");
    // An id without a view gives an empty text, as does a stored text without angle brackets.
    return query.is_null(0) ? std::string() : unquoteStoredText(query.get_string(0));
}

// ---------------------------------------------------------------------------

LibraryDatabaseTransaction::LibraryDatabaseTransaction(LibraryDatabase& database)
    : mTransaction(std::make_unique<SQL::Transaction>(database.getConnection())), mDatabase(database)
{
}

LibraryDatabaseTransaction::~LibraryDatabaseTransaction()
{
    // The SQL transaction itself ends after this body, when the member is destroyed. The flags
    // must not outlive it, since what counts as unused can change from then on.
    mDatabase.forgetUnusedSweeps();
    if (!mCommitted) {
        // The views cached while it ran may hold what is given back.
        mDatabase.dropViewCache();
    }
}

void LibraryDatabaseTransaction::commit()
{
    if (mTransaction) {
        mTransaction->commit();
        // Set after the commit has returned; if it throws, the destructor still drops the cached
        // views.
        mCommitted = true;
    }
    mDatabase.forgetUnusedSweeps();
}

void LibraryDatabaseTransaction::rollback()
{
    if (mTransaction) {
        mTransaction->rollback();
    }
    // What the rollback gave back may be unused again.
    mDatabase.forgetUnusedSweeps();
    mDatabase.dropViewCache();
}

std::string unquoteStoredText(const std::string& stored)
{
    // Cutting from the first opening to the last closing angle bracket takes off the quotes around
    // the stored text. Without both brackets, or with the last closing one before the first
    // opening one, the answer is empty.
    const size_t first = stored.find('<');
    const size_t last = stored.rfind('>');
    if (first == std::string::npos || last == std::string::npos || last < first) {
        return {};
    }
    const std::string inner = stored.substr(first, last - first + 1);
    std::string text;
    text.reserve(inner.size());
    for (size_t i = 0; i < inner.size(); ++i) {
        text += inner[i];
        // A doubled quote becomes a single one, as in it''s, which turns into it's; three in a row
        // give two. A quote standing alone is kept, so text that was stored without doubling comes
        // through as well.
        if (inner[i] == '\'' && i + 1 < inner.size() && inner[i + 1] == '\'') {
            ++i;
        }
    }
    return text;
}
