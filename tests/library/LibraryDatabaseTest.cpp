// Library database files: the SQL layer, creating, opening and upgrading a
// file of every older layout, hostile files, and elements stored, loaded,
// updated, deleted and copied.
#include <filesystem>
#include <fstream>
#include <algorithm>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "common/ReportWatch.h"
#include "common/TestSupport.h"
#include "document/baseIOStream.h"
#include "error/VixException.h"
#include "library/LibMgr.h"
#include "library/LibraryDatabase.h"
#include "library/LibraryImport.h"
#include "library/LibrarySearch.h"
#include "library/LibraryView.h"
#include "library/SQL.h"
#include "library/libraryManager.h"
#include "materials/matDesc.h"
#include "model/TaggedObjectStream.h"
#include "symbols/plantImage.h"

using testing_support::ReportWatch;
namespace fs = std::filesystem;

namespace {

// Prefixes the name with "library_", so "v9" gives a folder named from "library_v9". Each test in
// this suite passes a name of its own; two tests sharing one would work on the same folder and
// could find each other's files.
fs::path freshFolder(const std::string& name)
{
    return testing_support::makeTempFolder("library_" + name);
}

// Reports of a text: the messaging system may break long lines.
int countText(const ReportWatch& watch, const std::string& text)
{
    // Counts records that hold the text, not occurrences: a record with the text in it twice still
    // adds 1.
    int n = 0;
    for (const MessageRecord& record : watch.added()) {
        // Works on a copy, as line breaks are turned into spaces before the search. A searched
        // text should therefore be written with spaces where the messaging system may break it;
        // one with a '\n' of its own would match nothing.
        std::string flat = record.text;
        for (char& c : flat) {
            c = c == '\n' ? ' ' : c;
        }
        n += flat.find(text) != std::string::npos ? 1 : 0;
    }
    return n;
}

// Whole content of the file as one string. Tests take it before and after an action and compare
// the two, so the connections that worked on the file should be closed first if their own changes
// are to be counted in.
std::string fileBytes(const fs::path& path)
{
    return testing_support::readFile(path);
}

// Opens the file through the SQL layer without a LibraryDatabase, so no tables are made and no
// version is checked. Tests use it to build odd files and to play another program that locks or
// writes the same file. Called as a temporary, as in rawConnection(path)->set_user_version(16),
// the connection is given up at the end of the statement.
SQL::ConnectionPtr rawConnection(const fs::path& path)
{
    return SQL::Connection::createConnection(path.string());
}

int64_t countRows(const SQL::ConnectionPtr& connection, const std::string& table)
{
    // The table name is pasted into the text because SQLite placeholders stand for values, not for
    // names; callers here pass fixed names. A Query already stands on its first row when built,
    // and COUNT(*) gives one row even for an empty table, so column 0 can be read at once.
    SQL::Query query(connection, "SELECT COUNT(*) FROM " + table + ";");
    return query.get_int64(0);
}

// The library's own tables or views; the search index's tables beside them
// are left out.
std::vector<std::string> tableNames(const SQL::ConnectionPtr& connection, const std::string& type)
{
    // Sorted by name, so callers can compare with a fixed list whatever order the tables were
    // created in. The type is bound as a value: "table" or "view".
    SQL::Query query(connection,
                     "SELECT name FROM sqlite_master WHERE type = ? AND name NOT LIKE 'LibrarySearchIndex%' ORDER BY name;",
                     {SQL::Value(type)});
    std::vector<std::string> names;
    for (; query.has_row(); query.next_row()) {
        names.push_back(query.get_string(0));
    }
    return names;
}

// A material wrapped in a library element, ready to store. The name is set on both objects, while
// keywords and styles are set on the material alone; the storing tests find them again as rows
// linked to the element.
std::shared_ptr<libObjectElement> materialElement(const std::string& name, const std::set<std::string>& keywords = {},
                                                  const std::set<int32_t>& styles = {})
{
    auto material = std::make_shared<matDesc>();
    material->setName(name);
    material->setKeywords(keywords);
    material->setStyleIds(styles);
    auto element = std::make_shared<libObjectElement>(material, true);
    element->setName(name);
    // The same number the hand-written rows in this suite carry as Type for a plain element;
    // MaterialRoundTripsWithItsValues reads it back as 8.
    element->setKind(8);
    return element;
}

// A plant picture wrapped in a library element. Storing it makes a PlantData row beside the
// element's own row, and its common and scientific names end up as rows of Keywords.
std::shared_ptr<libObjectElement> plantElement(const std::string& name, const std::string& commonName)
{
    auto plant = std::make_shared<plantImage>(nullptr);
    plant->setCommonName(commonName);
    plant->setScientificName("Quercus robur");
    // Binary 101 is 4 + 1 = 5. After a store and a copy, CopiesMergeKeywordsAndKeepBytes reads
    // this value back as flowerColor 5.
    plant->setPackedAttributes(0b101);
    plant->setMatureHeight(240.0);
    // A plant picture carries its library data itself, keywords included.
    plant->setKeywords({"Tree"});
    auto element = std::make_shared<libObjectElement>(plant, true);
    element->setName(name);
    element->setKind(21);
    element->setKeywords({"Tree"});
    return element;
}

// Seven columns, none of which is ElementVersion, SymbolData, LibSymDataId, PlantDataId or
// ProductFilterId; the version 1 upgrade test checks that those five are added. Inserts without a
// column list rely on this order.
const char* const kOldLibraryObjects =
    "CREATE TABLE LibraryObjects (LibraryObjectId INTEGER PRIMARY KEY, Name TEXT, Type INTEGER, Lock INTEGER, "
    "CopyrightId INTEGER, Metric INTEGER, Data BLOB);";

// A file of version 1: elements with their keywords and copyrights only.
void writeVersion1File(const fs::path& path, int elements)
{
    auto connection = rawConnection(path);
    SQL::Command(connection, kOldLibraryObjects);
    SQL::Command(connection, "CREATE TABLE Keywords (KeywordId INTEGER PRIMARY KEY, Keyword TEXT NOT NULL COLLATE NOCASE UNIQUE);");
    SQL::Command(connection, "CREATE TABLE Keywords4LibraryObjects (LibraryObjectId INTEGER, KeywordId INTEGER);");
    SQL::Command(connection, "CREATE TABLE Copyrights (CopyrightId INTEGER PRIMARY KEY, Copyright TEXT NOT NULL COLLATE NOCASE UNIQUE);");
    for (int i = 0; i < elements; ++i) {
        // NULL for the id lets SQLite number the rows itself, so two elements get 1 and 2. The
        // three bytes of Data are a filler: the tests that use this file look at versions, columns
        // and tables and do not load the object.
        SQL::Command(connection, "INSERT INTO LibraryObjects VALUES(NULL, ?, 8, -1, NULL, 0, ?);",
                     {SQL::Value("old " + std::to_string(i)), SQL::Value(SQL::Blob{1, 2, 3})});
    }
    // The number in the file's header is what marks the layout. Without it the file would still
    // say 0, which is what a new SQLite file has, and the upgrade test would not start from
    // version 1.
    connection->set_user_version(1);
}

// A current file taken back to an older layout of plant data: version 9
// keeps packed attributes without names, version 10 packed attributes with
// names.
void writeOldPlantFile(const fs::path& path, long version)
{
    { LibraryDatabase created(path.string()); }
    // The LibraryDatabase above is closed by its braces before this connection opens, so the file
    // is complete and no second handle stands in the way of the schema changes.
    auto connection = rawConnection(path);
    // GlobalData goes as well as the plant table and its view, since these older layouts are to
    // lack it. The upgrade has to make it again, which is why the version 9 test then reads
    // category 0.
    SQL::Command(connection, "DROP VIEW PlantDataView;");
    SQL::Command(connection, "DROP TABLE PlantData;");
    SQL::Command(connection, "DROP TABLE GlobalData;");
    if (version < 10) {
        SQL::Command(connection, "CREATE TABLE PlantData (PlantDataId INTEGER PRIMARY KEY, Packed TEXT, matureHeight FLOAT, "
                                 "a INTEGER, b INTEGER, c INTEGER, d INTEGER, e INTEGER, f INTEGER);");
        // The packed text is read as a binary number: '101' becomes 5. The second row has NULL
        // there, which the upgrade must turn into 0. The values 1, 7, 3, 9, 24, 6 must come
        // through unchanged.
        SQL::Command(connection, "INSERT INTO PlantData VALUES(1, '101', 120.5, 1, 7, 3, 9, 24, 6);");
        SQL::Command(connection, "INSERT INTO PlantData VALUES(2, NULL, 0.0, 0, 6, 1, 15, 0, 0);");
    } else {
        SQL::Command(connection, "CREATE TABLE PlantData (PlantDataId INTEGER PRIMARY KEY, Packed TEXT, matureHeight FLOAT, "
                                 "a INTEGER, b INTEGER, c INTEGER, d INTEGER, e INTEGER, f INTEGER, "
                                 "scientificNameID INTEGER, commonNameID INTEGER, varietyNameID INTEGER);");
        // The ids are given by hand because the plant row below refers to them: scientific name 1,
        // common name 2, and NULL for no variety. The upgraded record must read "Quercus", "Oak"
        // and an empty text.
        SQL::Command(connection, "INSERT INTO Keywords VALUES(1, 'Quercus');");
        SQL::Command(connection, "INSERT INTO Keywords VALUES(2, 'Oak');");
        SQL::Command(connection, "INSERT INTO PlantData VALUES(1, '11', 120.5, 1, 7, 3, 9, 24, 6, 1, 2, NULL);");
        // A view under the right name but with one useless column. If the upgrade merely checked
        // that a view exists, this one would stay and plant data could not be read through it.
        SQL::View(connection).createView("PlantDataView", "SELECT 1 AS stale");
    }
    // The element is tied to the plant through PlantDataId 1, which is the row the upgrade tests
    // load. Its two bytes of Data are a filler, as those tests do not load the object itself.
    SQL::Command(connection, "INSERT INTO LibraryObjects (Name, Type, Lock, Metric, Data, ElementVersion, PlantDataId) "
                             "VALUES('plant', 21, -1, 0, x'0102', 1537, 1);");
    // Set last, after the tables have their old shape. The file was created at the current
    // version, so without this line nothing would count as older and no upgrade would run.
    connection->set_user_version(version);
}

// A current file taken back to version 12: the settings row without Lock.
void writeVersion12File(const fs::path& path, const std::vector<int>& locks)
{
    { LibraryDatabase created(path.string()); }
    auto connection = rawConnection(path);
    SQL::Command(connection, "DROP TABLE GlobalData;");
    SQL::Command(connection, "CREATE TABLE GlobalData (GlobalId INTEGER PRIMARY KEY, CategoryId INTEGER DEFAULT 0);");
    // Category 3 differs from the column's default of 0, so the upgrade test can tell a value
    // carried over from one made anew.
    SQL::Command(connection, "INSERT INTO GlobalData VALUES(NULL, 3);");
    // Ids follow the order of the list, so locks[0] becomes the lock of the first element, the one
    // the upgrade is expected to take over. An empty list leaves a library without elements.
    for (const int lock : locks) {
        SQL::Command(connection, "INSERT INTO LibraryObjects (Name, Type, Lock, Metric, Data, ElementVersion) "
                                 "VALUES('e', 8, ?, 0, x'01', 1537);",
                     {SQL::Value(static_cast<int64_t>(lock))});
    }
    connection->set_user_version(12);
}

} // namespace

// --- SQL layer -----------------------------------------------------------------

TEST(LibrarySql, BoundTextsAreStoredAsTheyAre)
{
    auto connection = SQL::Connection::createMemoryConnection();
    SQL::Command(connection, "CREATE TABLE T (a TEXT, b BLOB);");
    // Pasted into a statement, this would close the literal and drop the table. Bound as a value
    // it has to come back letter by letter, and the table has to be there still.
    const std::string hostile = "x'); DROP TABLE T;--";
    SQL::Prep_Statement insert(connection, "INSERT INTO T VALUES(?, ?);");
    SQL::Blob empty;
    // An empty vector without storage may have a null data pointer, which SQLite would bind as
    // NULL by itself. With room reserved the pointer is real, so the NULL expected below has to
    // come from the size being 0.
    empty.reserve(16);
    // Values fill the placeholders from left to right: the text goes to the first, the empty
    // buffer to the second.
    insert % hostile % empty;
    insert.execute();
    SQL::Query query(connection, "SELECT a, b FROM T WHERE a = ?;", {SQL::Value(hostile)});
    EXPECT_EQ(query.get_string(0), hostile);
    EXPECT_TRUE(query.is_null(1)) << "an empty buffer is bound as NULL";
    EXPECT_TRUE(connection->table_exists("T"));
    EXPECT_EQ(SQL::query_string_quote("it's"), "'it''s'");
}

TEST(LibrarySql, NestedTransactionsAreSavepoints)
{
    auto connection = SQL::Connection::createMemoryConnection();
    SQL::Command(connection, "CREATE TABLE T (a INTEGER);");
    {
        // Row 1 belongs to the outer transaction, row 2 to an inner one rolled back, row 3 to an
        // inner one committed. What is left after the outer commit is 1 and 3.
        SQL::Transaction outer(connection);
        SQL::Command(connection, "INSERT INTO T VALUES(1);");
        {
            SQL::Transaction inner(connection);
            SQL::Command(connection, "INSERT INTO T VALUES(2);");
            // Goes back just to the start of the inner transaction. Row 1, written before it, must
            // stay, and the outer transaction must still be usable for the next inner one.
            inner.rollback();
        }
        {
            SQL::Transaction inner(connection);
            SQL::Command(connection, "INSERT INTO T VALUES(3);");
            // Hands row 3 to the outer transaction and does not make it final: had the outer one
            // been dropped instead of committed, row 3 would be gone with it.
            inner.commit();
        }
        outer.commit();
    }
    {
        // Neither committed nor rolled back by hand: the end of the scope has to undo row 4, or
        // the result would be "1,3,4".
        SQL::Transaction dropped(connection);
        SQL::Command(connection, "INSERT INTO T VALUES(4);");
    }
    SQL::Query query(connection, "SELECT group_concat(a) FROM T;");
    EXPECT_EQ(query.get_string(0), "1,3");
}

TEST(LibrarySql, FailuresOfWritesCommitsAndCloseAreThrown)
{
    const fs::path path = freshFolder("sqlfail") / "t.brolt";
    auto writer = rawConnection(path);
    // With no waiting time a lock conflict comes back at once as an error; otherwise the refused
    // commit below would first wait for the reader.
    writer->set_busy_timeout(0);
    SQL::Command(writer, "CREATE TABLE T (a INTEGER);");

    // A reader holding its lock: the writer cannot commit.
    auto reader = rawConnection(path);
    // Held by a pointer so that reset() can end it later at a chosen point. The query that follows
    // makes the transaction read, which is what takes SQLite's shared lock; the lock lasts until
    // the transaction ends, although the query itself is gone at its closing brace.
    auto readLock = std::make_unique<SQL::Transaction>(reader);
    { SQL::Query hold(reader, "SELECT COUNT(*) FROM T;"); }
    {
        SQL::Transaction transaction(writer);
        SQL::Command(writer, "INSERT INTO T VALUES(1);");
        // The insert before it succeeds, because in SQLite a writer may prepare its changes beside
        // a reader. The commit has to have the file to itself, and there the reader's lock gets in
        // the way.
        EXPECT_THROW(transaction.commit(), SQL::Exception);
        EXPECT_TRUE(transaction.isOpen()) << "a refused commit leaves the transaction open";
    }
    // Ends the reader's transaction and lets go of its lock. The refused transaction has been
    // undone at the brace above, so the count is 0.
    readLock.reset();
    EXPECT_EQ(countRows(writer, "T"), 0) << "the refused commit stored nothing";

    // A full file: the write is refused.
    SQL::Command(writer, "PRAGMA max_page_count = 2;");
    SQL::Prep_Statement insert(writer, "INSERT INTO T VALUES(?);");
    SQL::Transaction batch(writer);
    // Two pages are the schema page and one page for the rows of T. The first inserts still fit
    // into that second page; the one that needs a third page throws. The loop is long enough to
    // get there whatever the exact number of rows per page.
    EXPECT_THROW(
        {
            for (int i = 0; i < 10000; ++i) {
                insert % i;
                insert.execute();
            }
        },
        SQL::Exception);

    // A connection with a statement still open cannot close.
    auto query = std::make_unique<SQL::Query>(reader, "SELECT a FROM T;");
    // SQLite refuses to close a connection while a statement on it is not finalized. The layer has
    // to pass this on, and the connection must stay usable, since the close is tried again.
    EXPECT_THROW(reader->close(), SQL::Exception);
    // Destroying the query finalizes its statement, which is the step that lets the second close
    // succeed.
    query.reset();
    EXPECT_NO_THROW(reader->close());
    EXPECT_THROW(SQL::Query(reader, "SELECT 1;"), SQL::Exception) << "a closed connection refuses statements";
}

TEST(LibrarySql, KeptStatementsAnswerEveryTimeAndHoldNoLockNorTheConnection)
{
    const fs::path path = freshFolder("sqlkept") / "k.brolt";
    auto connection = rawConnection(path);
    SQL::Command(connection, "CREATE TABLE T (a INTEGER, b TEXT);");
    SQL::Command(connection, "INSERT INTO T VALUES(1, 'one'), (2, 'two'), (3, 'three');");
    const std::string byKey = "SELECT b FROM T WHERE a = ?;";
    // Looks up one key with a kept statement and lets go of it on return, so each call may take up
    // the statement of the call before. A key without a row gives "none", so a missing row cannot
    // be mistaken for a stored text.
    auto valueOf = [&](int64_t key) {
        SQL::Query kept(connection, byKey, {SQL::Value(key)}, SQL::Query::Kept{});
        return kept.has_row() ? kept.get_string(0) : std::string("none");
    };
    EXPECT_EQ(valueOf(1), "one");
    EXPECT_EQ(valueOf(2), "two") << "new values for the kept statement";
    {
        // The same text twice at once: each its own statement.
        SQL::Query outer(connection, byKey, {SQL::Value(int64_t{3})}, SQL::Query::Kept{});
        // While outer stands on the row of key 3, the same text is asked for key 1. If both shared
        // one statement, the new value would move outer off its row, and it could no longer answer
        // "three".
        EXPECT_EQ(valueOf(1), "one");
        EXPECT_EQ(outer.get_string(0), "three");
    }
    // Two values for one placeholder. The refusal may come after a value has been bound, so the
    // next lookup checks that the kept statement is fit for use again.
    EXPECT_THROW(SQL::Query(connection, byKey, {SQL::Value(int64_t{1}), SQL::Value(int64_t{2})}, SQL::Query::Kept{}),
                 SQL::Exception);
    EXPECT_EQ(valueOf(3), "three") << "a refused use leaves no values behind";
    // A statement prepared before this was compiled against the old schema. SQLite has to compile
    // it again, and the kept statement must give the new content, not an error or the old text.
    SQL::Command(connection, "ALTER TABLE T ADD COLUMN c INTEGER;");
    SQL::Command(connection, "UPDATE T SET b = 'uno' WHERE a = 1;");
    EXPECT_EQ(valueOf(1), "uno") << "after a change of the schema";
    // Twenty further texts are kept one after another, each with its own sum: for i = 19 and a = 2
    // the answer is 21. After them the first text must still answer, whether its statement is kept
    // or has to be prepared again.
    for (int i = 0; i < 20; ++i) {
        SQL::Query other(connection, "SELECT " + std::to_string(i) + " + a FROM T WHERE a = ?;",
                         {SQL::Value(int64_t{2})}, SQL::Query::Kept{});
        EXPECT_EQ(other.get_int(0), i + 2);
    }
    EXPECT_EQ(valueOf(2), "two");

    // Left after its first row, a kept query holds no lock: another
    // connection writes at once.
    { SQL::Query first(connection, "SELECT a FROM T ORDER BY a;", {}, SQL::Query::Kept{}); }
    auto writer = rawConnection(path);
    // With no waiting time, a lock left by the kept query would show at once as a refused commit.
    writer->set_busy_timeout(0);
    {
        SQL::Transaction transaction(writer);
        // Three values, because the ALTER TABLE above added a third column.
        SQL::Command(writer, "INSERT INTO T VALUES(4, 'four', NULL);");
        EXPECT_NO_THROW(transaction.commit());
    }
    EXPECT_EQ(valueOf(4), "four");
    // Kept statements do not keep the connection from closing.
    EXPECT_NO_THROW(connection->close());
    // A kept statement must not outlive the close: asking for the same text again has to fail, not
    // answer from a statement of the closed connection.
    EXPECT_THROW(valueOf(1), SQL::Exception);
}

TEST(LibrarySql, ReadTransactionsHoldOneViewOfTheFileAndEndWithoutALock)
{
    const fs::path path = freshFolder("sqlread") / "r.brolt";
    auto connection = rawConnection(path);
    SQL::Command(connection, "CREATE TABLE T (a INTEGER);");
    SQL::Command(connection, "INSERT INTO T VALUES(1);");
    auto writer = rawConnection(path);
    writer->set_busy_timeout(0);
    // If the commit throws, the transaction is still open and is undone as the exception leaves
    // the lambda. The writer is then free again, which the later writeOne(3) depends on.
    auto writeOne = [&writer](int value) {
        SQL::Transaction transaction(writer);
        SQL::Command(writer, "INSERT INTO T VALUES(" + std::to_string(value) + ");");
        transaction.commit();
    };

    uint32_t version = 0;
    {
        SQL::ReadTransaction reading(connection);
        EXPECT_TRUE(connection->in_transaction());
        // The refused second transaction must leave the first one untouched; the count and the
        // commit below still run inside it.
        EXPECT_THROW(SQL::ReadTransaction{connection}, SQL::Exception) << "one at a time";
        EXPECT_EQ(countRows(connection, "T"), 1);
        // Taken after the first count, when the transaction has already read the file. It is
        // compared twice: inside the transaction, where it must not move, and after the other
        // connection's commit, where it must differ.
        version = connection->data_version();
        // The file stays as the first question read it until the end: no
        // writer commits meanwhile.
        EXPECT_THROW(writeOne(2), SQL::Exception);
        EXPECT_EQ(countRows(connection, "T"), 1);
        EXPECT_EQ(connection->data_version(), version);
        reading.commit();
    }
    EXPECT_FALSE(connection->in_transaction());
    EXPECT_NO_THROW(writeOne(3)) << "no lock is left";

    // The data version moves with every change, whoever made it, and only then.
    auto versionNow = [&connection] {
        // Reads the version within a transaction of its own, after a count that makes the
        // connection look at the file. Without that read the number might belong to an earlier
        // state.
        SQL::ReadTransaction reading(connection);
        countRows(connection, "T");
        const uint32_t now = connection->data_version();
        reading.commit();
        return now;
    };
    const uint32_t afterWriter = versionNow();
    EXPECT_NE(afterWriter, version) << "another connection's commit";
    EXPECT_EQ(versionNow(), afterWriter) << "nothing changed";
    SQL::Command(connection, "INSERT INTO T VALUES(4);");
    const uint32_t afterOwn = versionNow();
    EXPECT_NE(afterOwn, afterWriter) << "this connection's own commit";

    // Ended without commit, or refused at commit (a reader holds the file),
    // whatever was written in it is rolled back.
    {
        SQL::ReadTransaction dropped(connection);
        SQL::Command(connection, "INSERT INTO T VALUES(5);");
    }
    EXPECT_FALSE(connection->in_transaction());
    {
        // A second connection reads and keeps its lock, so the commit below is refused. The locals
        // end in reverse order: the refused transaction is rolled back first, then the holder's
        // ends.
        auto holder = rawConnection(path);
        SQL::ReadTransaction holding(holder);
        // Rows 1, 3 and 4. Row 2 was refused at commit, and row 5 was undone with its dropped
        // transaction.
        EXPECT_EQ(countRows(holder, "T"), 3);
        connection->set_busy_timeout(0);
        SQL::ReadTransaction refused(connection);
        SQL::Command(connection, "INSERT INTO T VALUES(6);");
        EXPECT_THROW(refused.commit(), SQL::Exception);
        EXPECT_TRUE(connection->in_transaction()) << "left open until it ends";
    }
    EXPECT_FALSE(connection->in_transaction());
    EXPECT_EQ(countRows(connection, "T"), 3);
    // A rolled back write must not move the version; anyone who compares versions to decide
    // whether to read again would otherwise do so for nothing.
    EXPECT_EQ(versionNow(), afterOwn) << "nothing was committed";
}

TEST(LibrarySql, PlaceholderCountsAreChecked)
{
    auto connection = SQL::Connection::createMemoryConnection();
    SQL::Command(connection, "CREATE TABLE T (a INTEGER, b INTEGER);");
    SQL::Prep_Statement insert(connection, "INSERT INTO T VALUES(?, ?);");
    insert % 1;
    // One value for two placeholders. SQLite itself would store NULL for the missing one without a
    // word, so the check has to come from the layer.
    EXPECT_THROW(insert.execute(), SQL::Exception);
    // The 1 is still bound after the refused execute: 2 fills the second placeholder and 3 is one
    // too many.
    EXPECT_THROW(insert % 2 % 3, SQL::Exception);
}

// --- Creating and opening ---------------------------------------------------

TEST(LibraryDatabaseFile, NewFileHoldsEveryTableAndReopeningChangesNothing)
{
    const fs::path path = freshFolder("new") / "lib.brolt";
    {
        LibraryDatabase database(path.string());
        const auto& connection = database.getConnection();
        // 15 is the current layout. The tests of newer and bare files build on this number, so a
        // new layout means changing them, together with the list of tables below.
        EXPECT_EQ(connection->get_user_version(), 15);
        EXPECT_EQ(tableNames(connection, "table"),
                  (std::vector<std::string>{"Copyrights", "GlobalData", "Keywords", "Keywords4LibraryObjects",
                                            "LibraryObjects", "LibrarySymbolData", "LibraryViews", "PlantData",
                                            "ProductFilter", "Styles", "Styles4LibraryObjects"}));
        EXPECT_EQ(tableNames(connection, "view"), std::vector<std::string>{"PlantDataView"});
        // Read by position: the id 1, then three settings that start at 0. The row must be the
        // single one, as the settings belong to the whole file.
        SQL::Query global(connection, "SELECT * FROM GlobalData;");
        EXPECT_EQ(global.get_int(0), 1);
        EXPECT_EQ(global.get_int(1), 0);
        EXPECT_EQ(global.get_int(2), 0);
        EXPECT_EQ(global.get_int(3), 0);
        EXPECT_FALSE(global.next_row());
        SQL::Query views(connection, "SELECT LibraryViewId, LibraryView FROM LibraryViews;");
        EXPECT_EQ(views.get_int(0), 1);
        EXPECT_EQ(views.get_string(1).front(), '\'') << "views are stored in quoted form";
        // The stored form is quoted, but the loaded text has to be plain XML: fromXml gets it
        // without any unquoting here.
        LibraryView view;
        view.fromXml(database.loadLibraryViewText(1));
        EXPECT_EQ(view.getEntryCount(), 0);
    }
    // Read after the database above has been closed, so that its last writes are in the bytes
    // compared at the end.
    const std::string bytes = fileBytes(path);
    {
        LibraryDatabase again(path.string());
        EXPECT_EQ(again.getElementCount(), 0);
        EXPECT_EQ(again.getCategoryId(), 0);
        EXPECT_FALSE(again.isLocked());
    }
    EXPECT_EQ(fileBytes(path), bytes) << "opening and reading an existing file writes nothing";
}

TEST(LibraryDatabaseFile, FailedCreationRemovesTheNewFileButNeverAnExistingOne)
{
    const fs::path folder = freshFolder("createfail");
    const fs::path path = folder / "lib.brolt";
    // The journal cannot be made, so no table can be written.
    fs::create_directory(folder / "lib.brolt-journal");
    // The constructor reports the failure and does not throw; the object is left without a
    // connection, which shows as an exception from getConnection().
    ReportWatch watch;
    LibraryDatabase database(path.string());
    EXPECT_FALSE(fs::exists(path)) << "the file the open created is removed";
    ASSERT_EQ(watch.countCode(kLibraryErrorMessage), 1);
    EXPECT_EQ(countText(watch, "Error Creating Library Tables For File: " + path.string()), 1)
        << (watch.added().empty() ? std::string() : watch.added().front().text);
    EXPECT_THROW(database.getConnection(), VixException);

    // An existing (empty) file is opened, never created over nor removed.
    testing_support::writeFile(path, "");
    // The journal's directory is still in the way, but nothing has to be written here. An empty
    // file counts as an SQLite database of version 0, and opening must not give it tables by
    // itself.
    LibraryDatabase existing(path.string());
    EXPECT_TRUE(fs::exists(path));
    EXPECT_EQ(existing.getConnection()->get_user_version(), 0);
}

TEST(LibraryDatabaseFile, HostileFilesAreRefusedAndLeftUnchanged)
{
    const fs::path folder = freshFolder("hostile");
    {
        const fs::path path = folder / "text.brolt";
        // 5000 letters have no SQLite header, so SQLite does not take the file for a database.
        // Here the constructor itself throws, unlike after a failed creation.
        testing_support::writeFile(path, std::string(5000, 'x'));
        const std::string before = fileBytes(path);
        ReportWatch watch;
        EXPECT_THROW(LibraryDatabase database(path.string()), VixException);
        EXPECT_EQ(countText(watch, "Error Opening Library File: " + path.string()), 1);
        EXPECT_EQ(fileBytes(path), before);
    }
    {
        // A file with elements, cut in half.
        const fs::path path = folder / "cut.brolt";
        {
            LibraryDatabase database(path.string());
            for (int i = 0; i < 200; ++i) {
                database.storeLibraryObject(*materialElement("m" + std::to_string(i), {"k" + std::to_string(i)}));
            }
        }
        // The database above is closed, so the bytes are complete before the cut. The first page,
        // with the header and the schema, survives; what is missing are later pages.
        std::string bytes = fileBytes(path);
        bytes.resize(bytes.size() / 2);
        testing_support::writeFile(path, bytes);
        ReportWatch watch;
        // The open may still succeed, as the start of the file is whole. The loop therefore reads
        // keywords and object of every listed element, and a refusal at any of these points
        // counts.
        bool refused = false;
        try {
            LibraryDatabase database(path.string());
            for (const int64_t id : database.getElementIds()) {
                database.getElementKeywords(id);
                database.loadLibraryElement(id);
            }
        } catch (const std::exception&) {
            refused = true;
        }
        EXPECT_TRUE(refused) << "a truncated file is refused";
        EXPECT_GE(watch.countCode(kLibraryErrorMessage), 1) << "with a message";
        EXPECT_EQ(fileBytes(path), bytes) << "and nothing is written to it";
    }
    {
        // A database of the current version without the tables.
        const fs::path path = folder / "bare.brolt";
        // The version says the layout is current, so there is nothing to upgrade and the missing
        // tables go unnoticed at the open. They show at the first question, and each of the two
        // calls below has to throw and to report.
        rawConnection(path)->set_user_version(15);
        const std::string before = fileBytes(path);
        ReportWatch watch;
        LibraryDatabase database(path.string());
        EXPECT_THROW(database.getElementCount(), SQL::Exception);
        EXPECT_THROW(database.loadLibraryElement(1), SQL::Exception);
        EXPECT_GE(countText(watch, "no such table"), 2);
        EXPECT_EQ(fileBytes(path), before);
    }
}

TEST(LibraryDatabaseFile, OpeningWaitsForAnotherWritersCommit)
{
    const fs::path path = freshFolder("busy") / "lib.brolt";
    { LibraryDatabase created(path.string()); }
    // Another writer holds the whole file while it commits, briefly.
    auto other = rawConnection(path);
    // An exclusive lock keeps readers out too, so the open below cannot even read the version
    // until the commit.
    SQL::Command(other, "BEGIN EXCLUSIVE;");
    SQL::Command(other, "UPDATE GlobalData SET CategoryId = 3;");
    // Until the join, the connection belongs to this thread alone. The 300 milliseconds have to
    // stay well below the time a LibraryDatabase waits for a lock, or the open would be refused.
    std::thread committer([&other] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        SQL::Command(other, "COMMIT;");
    });
    ReportWatch watch;
    std::unique_ptr<LibraryDatabase> database;
    EXPECT_NO_THROW(database = std::make_unique<LibraryDatabase>(path.string()));
    // Joined before the ASSERT: that macro returns from the test on failure, and destroying a
    // thread that can still be joined ends the whole program.
    committer.join();
    ASSERT_NE(database, nullptr);
    EXPECT_EQ(database->getCategoryId(), 3);
    EXPECT_EQ(watch.countCode(kLibraryErrorMessage), 0);
}

TEST(LibraryDatabaseFile, NewerFileIsLeftAloneBehindAnEmptyDatabase)
{
    const fs::path path = freshFolder("newer") / "lib.brolt";
    { LibraryDatabase created(path.string()); }
    // One above the current version. The temporary connection is closed at the end of the
    // statement, before the bytes are taken.
    rawConnection(path)->set_user_version(16);
    const std::string before = fileBytes(path);
    ReportWatch watch;
    LibraryDatabase database(path.string());
    EXPECT_EQ(watch.countCode(kLibraryNewerFileMessage), 1);
    // 15 while the file says 16: the connection does not lead to the file but to an empty database
    // of the current layout, so later writes cannot reach the newer file.
    EXPECT_EQ(database.getConnection()->get_user_version(), 15);
    EXPECT_EQ(database.getElementCount(), 0);
    EXPECT_EQ(fileBytes(path), before);
}

// --- Upgrades ---------------------------------------------------------------

TEST(LibraryDatabaseUpgrade, Version1GainsEveryColumnAndTable)
{
    const fs::path path = freshFolder("v1") / "lib.brolt";
    writeVersion1File(path, 2);
    LibraryDatabase database(path.string());
    EXPECT_EQ(database.getConnection()->get_user_version(), 1) << "opening alone upgrades nothing";
    database.upgradeIfOlder();
    const auto& connection = database.getConnection();
    EXPECT_EQ(connection->get_user_version(), 15);
    EXPECT_EQ(tableNames(connection, "table").size(), 11u);
    EXPECT_EQ(tableNames(connection, "view"), std::vector<std::string>{"PlantDataView"});
    for (const char* column : {"ElementVersion", "SymbolData", "LibSymDataId", "PlantDataId", "ProductFilterId"}) {
        EXPECT_TRUE(connection->column_exists("LibraryObjects", column)) << column;
    }
    for (const int64_t id : database.getElementIds()) {
        // The old layout had no version for its elements; -1 stands in every upgraded row, and not
        // the 1537 that a NULL would be read as.
        EXPECT_EQ(database.getElementVersion(id), -1);
    }
    EXPECT_EQ(countRows(connection, "LibraryViews"), 1);
    EXPECT_EQ(countRows(connection, "GlobalData"), 1);
}

TEST(LibraryDatabaseUpgrade, Version9PlantDataIsRebuiltFromPackedAttributes)
{
    const fs::path path = freshFolder("v9") / "lib.brolt";
    writeOldPlantFile(path, 9);
    LibraryDatabase database(path.string());
    EXPECT_EQ(database.getConnection()->get_user_version(), 9);
    // The file has no GlobalData table yet, so the getter has to run the upgrade before it can
    // answer. The 0 is the start value of the newly made row.
    EXPECT_EQ(database.getCategoryId(), 0) << "reading the category upgrades first";
    const auto& connection = database.getConnection();
    EXPECT_EQ(connection->get_user_version(), 15);
    // Positions in the new table: 0 the id, 1 flowerColor, 2 to 9 the other values taken from the
    // packed text, 10 the height, 11 to 16 the six old columns, 17 to 19 the name ids. '101' fits
    // wholly into the first attribute, so the next eight are 0.
    SQL::Query rows(connection, "SELECT * FROM PlantData ORDER BY PlantDataId;");
    EXPECT_EQ(rows.get_int(1), 5) << "flowerColor of \"101\"";
    for (int column = 2; column <= 9; ++column) {
        EXPECT_EQ(rows.get_int(column), 0) << column;
    }
    EXPECT_EQ(rows.get_double(10), 120.5);
    EXPECT_EQ(rows.get_int(11), 1);
    EXPECT_EQ(rows.get_int(16), 6);
    // Version 9 kept no plant names, so there is nothing to refer to and the ids must be NULL, not
    // 0.
    EXPECT_TRUE(rows.is_null(17) && rows.is_null(18) && rows.is_null(19));
    ASSERT_TRUE(rows.next_row());
    for (int column = 1; column <= 9; ++column) {
        EXPECT_EQ(rows.get_int(column), 0) << "a NULL packed text gives 0, column " << column;
    }
    // The rebuild sets the old table aside under this name. Left behind, it would keep the old
    // rows in the file and be in the way of another rebuild.
    EXPECT_FALSE(connection->table_exists("PlantDataOld"));
    const PlantDataRecord plant = database.loadPlantDataRecord(database.getElementIds().front());
    EXPECT_TRUE(plant.present);
    EXPECT_EQ(plant.flowerColor, 5);
}

TEST(LibraryDatabaseUpgrade, Version10KeepsPlantNamesAndRemakesTheView)
{
    const fs::path path = freshFolder("v10") / "lib.brolt";
    writeOldPlantFile(path, 10);
    LibraryDatabase database(path.string());
    database.upgradeIfOlder();
    EXPECT_EQ(database.getConnection()->get_user_version(), 15);
    const PlantDataRecord plant = database.loadPlantDataRecord(database.getElementIds().front());
    ASSERT_TRUE(plant.present) << "the view was made again over the new table";
    EXPECT_EQ(plant.scientificName, "Quercus");
    EXPECT_EQ(plant.commonName, "Oak");
    EXPECT_EQ(plant.varietyName, "");
    // The packed text '11' is 2 + 1 = 3.
    EXPECT_EQ(plant.flowerColor, 3);
}

TEST(LibraryDatabaseUpgrade, Version12TakesTheLockOfItsFirstElement)
{
    struct Case {
        std::vector<int> locks;
        int expected;
    };
    // -1 means locked and 0 not locked. The first two cases hold the same locks in opposite order,
    // so a result taken from the last element, or from any locked one, would fail one of them.
    // Without elements the library is not locked.
    const Case cases[] = {{{0, -1}, 0}, {{-1, 0}, 1}, {{}, 0}};
    int n = 0;
    for (const Case& c : cases) {
        const fs::path path = freshFolder("v12_" + std::to_string(n++)) / "lib.brolt";
        writeVersion12File(path, c.locks);
        LibraryDatabase database(path.string());
        EXPECT_EQ(database.isLocked(), c.expected == 1) << "below 13 the lock comes from the elements";
        database.upgradeIfOlder();
        SQL::Query global(database.getConnection(), "SELECT CategoryId, Lock, convertedQvbs FROM GlobalData;");
        // Category 3 is the value written into the old row, so the settings row was carried over
        // and not replaced by a fresh one.
        EXPECT_EQ(global.get_int(0), 3);
        EXPECT_EQ(global.get_int(1), c.expected);
        EXPECT_EQ(global.get_int(2), 0);
        EXPECT_EQ(database.getConnection()->get_user_version(), 15);
    }
}

TEST(LibraryDatabaseUpgrade, FailingUpgradeLeavesTheFileAsItWasAndIsRetried)
{
    const fs::path path = freshFolder("v9fail") / "lib.brolt";
    writeOldPlantFile(path, 9);
    // Enough rows to make the rebuilt PlantData table need several new pages. Together with the
    // two written before there are 302, the number expected at the end.
    for (int i = 0; i < 300; ++i) {
        SQL::Command(rawConnection(path), "INSERT INTO PlantData VALUES(NULL, '1', 1.0, 0, 6, 1, 15, 0, 0);");
    }
    const std::string before = fileBytes(path);
    {
        LibraryDatabase database(path.string());
        const auto& connection = database.getConnection();
        // The limit below belongs to this connection and is not stored in the file. The second
        // LibraryDatabase is therefore free to grow the file, and its upgrade goes through.
        SQL::Query pages(connection, "PRAGMA page_count;");
        // The file may grow by one page: the rebuild needs more.
        SQL::Command(connection, "PRAGMA max_page_count = " + std::to_string(pages.get_int(0) + 1) + ";");
        ReportWatch watch;
        database.upgradeIfOlder();
        // The failure is reported, not thrown, so a library that cannot be upgraded can still be
        // used at its old version.
        EXPECT_GE(watch.countCode(kLibraryErrorMessage), 1);
        EXPECT_EQ(connection->get_user_version(), 9);
    }
    // Compared once the database is closed. This upgrade has to be undone as a whole, including
    // steps that had succeeded before the file was full.
    EXPECT_EQ(fileBytes(path), before) << "the failed upgrade changed nothing";
    LibraryDatabase again(path.string());
    again.upgradeIfOlder();
    EXPECT_EQ(again.getConnection()->get_user_version(), 15);
    EXPECT_EQ(countRows(again.getConnection(), "PlantData"), 302);
}

TEST(LibraryDatabaseUpgrade, BadPackedTextKeepsTheVersionForTheNextTry)
{
    const fs::path path = freshFolder("v9bad") / "lib.brolt";
    writeOldPlantFile(path, 9);
    // The '2' is no binary digit, so the packed text cannot be turned into a number.
    SQL::Command(rawConnection(path), "UPDATE PlantData SET Packed = '1021' WHERE PlantDataId = 1;");
    LibraryDatabase database(path.string());
    ReportWatch watch;
    database.upgradeIfOlder();
    EXPECT_EQ(countText(watch, "Error Updating PlantData Table Schema: "), 1);
    const auto& connection = database.getConnection();
    // Unlike a full file, bad data stops just the plant step: the other steps stay done, but the
    // version may not move to 15, or the plant rows would never be tried again.
    EXPECT_EQ(connection->get_user_version(), 9) << "the next open tries again";
    EXPECT_EQ(countRows(connection, "PlantData"), 2) << "the old plant rows are kept";
    EXPECT_TRUE(connection->table_exists("Styles")) << "the other steps are done";
    // Mended data upgrades on the next try, though columns already exist.
    SQL::Command(connection, "UPDATE PlantData SET Packed = '1' WHERE PlantDataId = 1;");
    // The second run meets columns and tables the first one added. Each step has to check for
    // them, as adding an existing column is an error in SQLite.
    database.upgradeIfOlder();
    EXPECT_EQ(connection->get_user_version(), 15) << (watch.added().empty() ? std::string() : watch.added().back().text);
}

TEST(LibraryDatabaseUpgrade, ReadOnlyFileIsNotUpgraded)
{
    const fs::path path = freshFolder("v3ro") / "lib.brolt";
    writeVersion1File(path, 1);
    {
        auto connection = rawConnection(path);
        SQL::Command(connection, "ALTER TABLE LibraryObjects ADD COLUMN ElementVersion INTEGER DEFAULT -1");
        connection->set_user_version(3);
    }
    // Done after the last raw connection is closed; from here the file can be opened for reading
    // alone.
    fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const std::string before = fileBytes(path);
    {
        LibraryDatabase database(path.string());
        EXPECT_FALSE(database.isWritable());
        // Has to do nothing and to report nothing fatal: the version stays 3 and the file keeps
        // lacking the newer tables.
        database.upgradeIfOlder();
        EXPECT_EQ(database.getConnection()->get_user_version(), 3);
        ReportWatch watch;
        // Writing a setting reports its failure, while storing an element below throws it to the
        // caller. The missing table is named because the upgrade that would have made it did not
        // run.
        database.setCategoryId(2);
        EXPECT_EQ(countText(watch, "no such table: GlobalData"), 1);
        database.setLocked(true);
        EXPECT_THROW(database.storeLibraryObject(*materialElement("m")), SQL::Exception);
    }
    EXPECT_EQ(fileBytes(path), before);
    // Gives the owner's write permission back, since some platforms refuse to delete a read-only
    // file.
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
}

// --- Storing ----------------------------------------------------------------

TEST(LibraryElementStore, KeywordsAreSharedWithoutRegardToCase)
{
    LibraryDatabase database((freshFolder("keywords") / "lib.brolt").string());
    const int64_t first = database.storeLibraryObject(*materialElement("a", {"Oak"}));
    const int64_t second = database.storeLibraryObject(*materialElement("b", {"oak", "Tree"}));
    const auto& connection = database.getConnection();
    SQL::Query keywords(connection, "SELECT group_concat(Keyword) FROM (SELECT Keyword FROM Keywords ORDER BY Keyword);");
    // The first spelling wins: "oak" of the second element finds the row "Oak" and uses it. Two
    // keyword rows remain, with 1 + 2 = 3 links.
    EXPECT_EQ(keywords.get_string(0), "Oak,Tree");
    EXPECT_EQ(countRows(connection, "Keywords4LibraryObjects"), 3);
    EXPECT_EQ(database.getElementKeywords(first), (std::set<std::string>{"Oak"}));
    EXPECT_EQ(database.getElementKeywords(second), (std::set<std::string>{"Oak", "Tree"}));
    // An element without a filter reads as 128 zeros, not as an empty text.
    EXPECT_EQ(database.getElementProductFilter(first), std::string(128, '0'));
}

TEST(LibraryElementStore, HostileTextsRoundTripAndLeaveEveryTable)
{
    const std::string name = "x'); DROP TABLE Keywords;--";
    const std::string keyword = "O'Brien\"; DELETE FROM LibraryObjects;--";
    const std::string copyright = "(c) 'Quoted' \"Both\" -- x'00'";
    const fs::path folder = freshFolder("hostile_text");
    LibraryDatabase database((folder / "a.brolt").string());
    auto element = materialElement(name, {keyword});
    element->setCopyright(copyright);
    const int64_t id = database.storeLibraryObject(*element);
    // The rename takes the text through a different statement than the store does, and the copy
    // below through further ones.
    database.renameLibraryObject(id, name + "2");
    EXPECT_EQ(database.getElementName(id), name + "2");
    EXPECT_EQ(database.getElementKeywords(id), std::set<std::string>{keyword});
    EXPECT_EQ(database.getElementCopyright(id), copyright);
    LibraryDatabase target((folder / "b.brolt").string());
    const auto copied = LibraryDatabase::copyLibraryObject(database, id, target);
    ASSERT_TRUE(copied);
    EXPECT_EQ(target.getElementName(*copied), name + "2");
    EXPECT_EQ(target.getElementKeywords(*copied), std::set<std::string>{keyword});
    EXPECT_EQ(target.getElementCopyright(*copied), copyright);
    // A filter text as another writer may have stored it.
    LibraryObjectRecord record = database.loadLibraryObjectRecord(id);
    // Changed in the loaded record, since the record is inserted into the other library as it is.
    // The text is not 128 digits long and must still come back unchanged.
    record.productFilter = "'); DROP TABLE ProductFilter;--";
    const int64_t filtered = target.insertLibraryObjectRecord(record, {}, {});
    EXPECT_EQ(target.getElementProductFilter(filtered), record.productFilter);
    EXPECT_EQ(tableNames(database.getConnection(), "table").size(), 11u);
    EXPECT_EQ(tableNames(target.getConnection(), "table").size(), 11u);
}

TEST(LibraryElementStore, EmptyCopyrightStaysNull)
{
    LibraryDatabase database((freshFolder("copyright") / "lib.brolt").string());
    const int64_t id = database.storeLibraryObject(*materialElement("a"));
    SQL::Query row(database.getConnection(), "SELECT CopyrightId FROM LibraryObjects WHERE LibraryObjectId = ?;",
                   {SQL::Value(id)});
    EXPECT_TRUE(row.is_null(0));
    EXPECT_EQ(countRows(database.getConnection(), "Copyrights"), 0);
}

TEST(LibraryElementStore, DeletingPurgesWhatOnlyItUsed)
{
    LibraryDatabase database((freshFolder("delete") / "lib.brolt").string());
    const auto& connection = database.getConnection();
    // "Solo" is linked to this element alone and "Shared" also to b; likewise style 10001 is its
    // own and 10002 is shared. Deleting it shows both what must go and what must stay.
    const int64_t a = database.storeLibraryObject(*materialElement("a", {"Solo", "Shared"}, {10001, 10002}));
    const int64_t b = database.storeLibraryObject(*materialElement("b", {"Shared"}, {10002}));
    // A plant named by a keyword that no link uses.
    const int64_t plant = database.storeLibraryObject(*plantElement("p", "Solo"));
    EXPECT_EQ(countRows(connection, "Styles"), 2);

    database.deleteLibraryObject(a);
    EXPECT_EQ(database.getElementIds(), (std::vector<int64_t>{b, plant}));
    SQL::Query solo(connection, "SELECT COUNT(*) FROM Keywords WHERE Keyword = 'Solo';");
    // The link is gone, but the plant's PlantData row refers to the same keyword as its common
    // name. Removing it would leave that row pointing at nothing.
    EXPECT_EQ(solo.get_int(0), 1) << "a plant still names it";
    SQL::Query styles(connection, "SELECT Style FROM Styles;");
    EXPECT_EQ(styles.get_int(0), 10002) << "the shared style stays, the other goes";
    EXPECT_FALSE(styles.next_row());

    database.deleteLibraryObject(plant);
    EXPECT_EQ(countRows(connection, "PlantData"), 0);
    SQL::Query left(connection, "SELECT group_concat(Keyword) FROM (SELECT Keyword FROM Keywords ORDER BY Keyword);");
    // With the plant go "Solo" and "Quercus robur", its names, and "Tree", its linked keyword.
    // "Shared" is still used by b.
    EXPECT_EQ(left.get_string(0), "Shared") << "plant names and the plant's keywords used by no one go";
    EXPECT_EQ(countRows(connection, "Keywords4LibraryObjects"), 1);
    // Nothing is left that a purge of the whole library would remove.
    database.removeElementKeywords(-1);
    // Purges over the whole library find nothing more, so the deletes above left no rest behind.
    database.removeElementStyles(-1);
    EXPECT_EQ(countRows(connection, "Keywords"), 1);
    EXPECT_EQ(countRows(connection, "Styles"), 1);
}

TEST(LibraryElementStore, UpdateMakesNewPlantDataAndKeepsKeywords)
{
    LibraryDatabase database((freshFolder("update") / "lib.brolt").string());
    auto element = plantElement("p", "Oak");
    const int64_t id = database.storeLibraryObject(*element);
    const auto before = database.getPlantDataId(id);
    element->setName("renamed");
    database.updateLibraryObject(id, *element);
    const auto after = database.getPlantDataId(id);
    ASSERT_TRUE(before && after);
    // A different id with a single row left means the old row was replaced, not written over. The
    // optional ids are checked for a value first, since they are dereferenced here.
    EXPECT_NE(*before, *after);
    EXPECT_EQ(countRows(database.getConnection(), "PlantData"), 1);
    EXPECT_EQ(database.getElementName(id), "renamed");
    EXPECT_EQ(database.getElementKeywords(id), std::set<std::string>{"Tree"});
}

TEST(LibraryElementStore, FailingUpdateLeavesTheElementAsItWas)
{
    const fs::path path = freshFolder("updatefail") / "lib.brolt";
    LibraryDatabase database(path.string());
    const int64_t id = database.storeLibraryObject(*materialElement("a", {"Oak"}));
    const LibraryObjectRecord before = database.loadLibraryObjectRecord(id);
    // Another connection reads in a transaction: no write can be committed.
    auto reader = rawConnection(path);
    {
        // The reader's transaction and its query last to the end of this block, so the lock is
        // held while the update runs.
        SQL::Transaction hold(reader);
        SQL::Query read(reader, "SELECT COUNT(*) FROM LibraryObjects;");
        database.getConnection()->set_busy_timeout(0);
        auto changed = materialElement("changed", {"Elm"});
        ReportWatch watch;
        // An update reports its failure and returns, where a store throws. The caller learns of it
        // through the one message alone.
        EXPECT_NO_THROW(database.updateLibraryObject(id, *changed));
        EXPECT_EQ(countText(watch, "Error Updating Edit Object Data: "), 1);
        EXPECT_EQ(watch.added().size(), 1u);
    }
    // Loaded after the reader has let go. Name, bytes, keywords and version must all be the old
    // ones, as a half done update could have changed the keywords but not the row.
    const LibraryObjectRecord after = database.loadLibraryObjectRecord(id);
    EXPECT_EQ(after.name, before.name);
    EXPECT_EQ(after.data, before.data);
    EXPECT_EQ(after.keywords, before.keywords);
    EXPECT_EQ(after.elementVersion, before.elementVersion);
}

TEST(LibraryElementStore, FullFileRefusesTheStoreWithAMessage)
{
    const fs::path path = freshFolder("full") / "lib.brolt";
    LibraryDatabase database(path.string());
    const auto& connection = database.getConnection();
    SQL::Query pages(connection, "PRAGMA page_count;");
    // The limit is the present number of pages, so the file cannot grow at all. Long names use up
    // the free room in the existing pages until a store is refused.
    SQL::Command(connection, "PRAGMA max_page_count = " + std::to_string(pages.get_int(0)) + ";");
    ReportWatch watch;
    bool refused = false;
    try {
        // Surrounds all the stores. The exception leaves the block without a commit, so the
        // earlier stores that had succeeded are undone too and the count is 0.
        LibraryDatabaseTransaction transaction(database);
        for (int i = 0; i < 500; ++i) {
            database.storeLibraryObject(*materialElement(std::string(200, 'n'), {"k" + std::to_string(i)}));
        }
        transaction.commit();
    } catch (const SQL::Exception&) {
        refused = true;
    }
    EXPECT_TRUE(refused);
    // One message: the first refused store ends the loop, and the rollback adds no report of its
    // own.
    EXPECT_EQ(watch.countCode(kLibraryErrorMessage), 1);
    EXPECT_EQ(database.getElementCount(), 0) << "the caller's transaction rolled everything back";
}

// --- Loading and copying ----------------------------------------------------

TEST(LibraryElementLoad, MaterialRoundTripsWithItsValues)
{
    LibraryDatabase database((freshFolder("load") / "lib.brolt").string());
    auto element = materialElement("Oak boards", {"Wood"});
    element->setCopyright("Maker");
    element->setMetric(true);
    const int64_t id = database.storeLibraryObject(*element);
    const auto loaded = database.loadLibraryElement(id);
    ASSERT_NE(loaded, nullptr);
    EXPECT_FALSE(libraryManager::getInstance().getDatabaseError());
    EXPECT_EQ(loaded->getName(), "Oak boards");
    EXPECT_EQ(loaded->getKind(), 8);
    EXPECT_EQ(loaded->getKeywords(), std::set<std::string>{"Wood"});
    EXPECT_EQ(loaded->getCopyright(), "Maker");
    EXPECT_TRUE(loaded->isMetric());
    ASSERT_NE(dynamic_cast<matDesc*>(loaded->getObject().get()), nullptr);
    const LibraryObjectRecord record = database.loadLibraryObjectRecord(id);
    // Writes the loaded material into a fresh buffer and compares it with the stored bytes, which
    // covers every value in the object and not just the ones with a getter checked above.
    SQL::Blob again;
    Dyn_BuffIOStream stream(again, kVersionNewest, baseIOStream::kAccessWrite);
    loaded->getObject()->writeObject(stream, true);
    // Has to stop the test on a mismatch, as the loop indexes both buffers with the same range.
    ASSERT_EQ(again.size(), record.data.size());
    for (size_t i = 0; i < again.size(); ++i) {
        ASSERT_EQ(again[i], record.data[i]) << "the loaded material writes the bytes it was stored as, at " << i;
    }
}

TEST(LibraryElementLoad, RowsThatCannotBeLoadedSayWhy)
{
    LibraryDatabase database((freshFolder("problems") / "lib.brolt").string());
    const auto& connection = database.getConnection();
    const int64_t id = database.storeLibraryObject(*materialElement("a"));
    libraryManager& manager = libraryManager::getInstance();

    // One above 1537, the version a row without one is read as. An element too new is passed over
    // with a null result, yet this is no database error, so the code stays 0.
    SQL::Command(connection, "UPDATE LibraryObjects SET ElementVersion = 1538;");
    EXPECT_EQ(database.loadLibraryElement(id), nullptr);
    EXPECT_EQ(manager.getDatabaseError(), 0);

    // NULLs, as another writer may leave them, need to be read as usable values: version 1537,
    // manufacturer -1, lock 0. The element still loads.
    SQL::Command(connection, "UPDATE LibraryObjects SET ElementVersion = NULL, Lock = NULL;");
    EXPECT_EQ(database.getElementVersion(id), 1537);
    EXPECT_NE(database.loadLibraryElement(id), nullptr);
    EXPECT_EQ(database.getElementManufacturer(id), -1);
    EXPECT_EQ(database.loadLibraryObjectRecord(id).lock, 0);

    SQL::Command(connection, "UPDATE LibraryObjects SET Data = NULL;");
    EXPECT_EQ(database.loadLibraryElement(id), nullptr);
    // Code 2 is what sets an unreadable object apart from one that is too new, where the code is 0
    // with the same null result.
    EXPECT_EQ(manager.getDatabaseError(), 2);

    // A huge BLOB of nothing readable.
    SQL::Prep_Statement huge(connection, "UPDATE LibraryObjects SET Data = ?;");
    // 32 shifted left by 20 is 33,554,432 bytes, each 0xFF. Sizes read from such data are absurd
    // and must lead to a refusal, not to an attempt to use them.
    huge % SQL::Blob(32u << 20, 0xFF);
    huge.execute();
    EXPECT_EQ(database.loadLibraryElement(id), nullptr);
    EXPECT_EQ(manager.getDatabaseError(), 2);
    EXPECT_EQ(database.getElementIds(), std::vector<int64_t>{id}) << "nothing is removed";
}

TEST(LibraryElementLoad, DamagedObjectBytesNeverLoadWrongly)
{
    LibraryDatabase database((freshFolder("fuzz") / "lib.brolt").string());
    const auto& connection = database.getConnection();
    const int64_t id = database.storeLibraryObject(*materialElement("fuzzed", {"k"}));
    const SQL::Blob good = database.loadLibraryObjectRecord(id).data;
    // A fixed seed gives the same damage in each run, so a failing round can be repeated.
    std::mt19937 random(88);
    ReportWatch quiet;
    for (int round = 0; round < 120; ++round) {
        SQL::Blob bytes = good;
        // Rounds 0, 3, 6 and so on, 40 of the 120, cut the bytes short. The remainder lies between
        // 0 and size - 1, so at least one byte is lost and the buffer may even be empty.
        if (round % 3 == 0) {
            bytes.resize(random() % bytes.size());
        } else {
            for (int flips = 0; flips < 4; ++flips) {
                // Flips a single bit. Two of the four flips may hit the same bit and cancel out,
                // and some damage changes just a value; that is why a loaded element is not
                // counted as a failure below.
                bytes[random() % bytes.size()] ^= static_cast<unsigned char>(1u << (random() % 8));
            }
        }
        SQL::Prep_Statement update(connection, "UPDATE LibraryObjects SET Data = ?;");
        update % bytes;
        update.execute();
        // Three outcomes are accepted: an element, null with error code 2, or an exception. What
        // the test guards against is a crash and a null without its reason.
        try {
            const auto element = database.loadLibraryElement(id);
            if (element == nullptr) {
                EXPECT_EQ(libraryManager::getInstance().getDatabaseError(), 2);
            }
        } catch (const std::exception&) {
            // A refused header is reported and passed on; never a crash.
        }
    }
    EXPECT_EQ(database.getElementName(id), "fuzzed");
}

TEST(LibraryElementCopy, CopiesMergeKeywordsAndKeepBytes)
{
    const fs::path folder = freshFolder("copy");
    LibraryDatabase source((folder / "a.brolt").string());
    LibraryDatabase target((folder / "b.brolt").string());
    const int64_t id = source.storeLibraryObject(*materialElement("two", {"Oak", "Tree"}, {10003}));
    // Stored first, so "oak" is already in the target when "Oak" arrives. The copy adds just
    // "Tree": two keywords, and 1 + 2 = 3 links.
    target.storeLibraryObject(*materialElement("one", {"oak"}));
    // Gives the source a version that a newly stored element would not have, so the copy can be
    // seen to take over the row's version and not to write the object anew.
    SQL::Command(source.getConnection(), "UPDATE LibraryObjects SET ElementVersion = -1;");
    const LibraryObjectRecord original = source.loadLibraryObjectRecord(id);

    const auto copied = LibraryDatabase::copyLibraryObject(source, id, target);
    ASSERT_TRUE(copied);
    const auto& connection = target.getConnection();
    EXPECT_EQ(countRows(connection, "Keywords"), 2) << "one keyword added";
    EXPECT_EQ(countRows(connection, "Keywords4LibraryObjects"), 3) << "two links added";
    const LibraryObjectRecord record = target.loadLibraryObjectRecord(*copied);
    EXPECT_EQ(record.elementVersion, -1);
    EXPECT_EQ(record.data, original.data);
    EXPECT_EQ(record.styles, std::set<int>{10003});
    // Spelled "oak", as in the target, although the source had "Oak": the copy is linked to the
    // keyword row it found.
    EXPECT_EQ(target.getElementKeywords(*copied), (std::set<std::string>{"Tree", "oak"}));

    // A plant travels with its data and names.
    const int64_t plant = source.storeLibraryObject(*plantElement("p", "Common oak"));
    const auto plantCopy = LibraryDatabase::copyLibraryObject(source, plant, target);
    const PlantDataRecord data = target.loadPlantDataRecord(*plantCopy);
    EXPECT_TRUE(data.present);
    EXPECT_EQ(data.flowerColor, 5);
    EXPECT_EQ(data.commonName, "Common oak");
    EXPECT_EQ(data.scientificName, "Quercus robur");
    EXPECT_EQ(data.matureHeight, 240.0);
}

// Every row a copy can touch, and the search index, as text.
std::vector<std::string> copyTargetRows(const SQL::ConnectionPtr& connection)
{
    // quote() turns NULL into the text NULL; joined as it is, a NULL would make the whole row
    // NULL. It also tells the number 1 from the text '1'. The link tables are sorted by the joined
    // text itself, so the result does not depend on the order of insertion.
    const char* const queries[] = {
        "SELECT quote(KeywordId) || ',' || quote(Keyword) FROM Keywords ORDER BY KeywordId;",
        "SELECT quote(LibraryObjectId) || ',' || quote(KeywordId) FROM Keywords4LibraryObjects ORDER BY 1;",
        "SELECT quote(StyleId) || ',' || quote(Style) FROM Styles ORDER BY StyleId;",
        "SELECT quote(LibraryObjectId) || ',' || quote(StyleId) FROM Styles4LibraryObjects ORDER BY 1;",
        "SELECT quote(PlantDataId) || ',' || quote(commonNameId) || ',' || quote(scientificNameId) FROM PlantData "
        "ORDER BY PlantDataId;",
        "SELECT quote(LibraryObjectId) || ',' || quote(Name) || ',' || quote(PlantDataId) FROM LibraryObjects ORDER BY "
        "LibraryObjectId;",
        "SELECT quote(rowid) || ',' || quote(body) || ',' || quote(name) || ',' || quote(keywords) FROM "
        "LibrarySearchIndex ORDER BY rowid;",
    };
    std::vector<std::string> rows;
    for (const char* query : queries) {
        for (SQL::Query row(connection, query); row.has_row(); row.next_row()) {
            rows.push_back(row.get_string(0));
        }
        // A mark after each query, also when it gave no rows, keeps the tables apart, so a row
        // missing from one cannot be made up for by a row of the next.
        rows.push_back("--");
    }
    return rows;
}

TEST(LibraryElementCopy, CopiesInOneTransactionLeaveTheRowsOfCopiesMadeOneByOne)
{
    // The same copies and changes, each on its own and all in one
    // transaction (with a nested one given back): keywords and styles that
    // nothing uses, one left by another writer and one a changed plant left,
    // go either way.
    const fs::path folder = freshFolder("copysweep");
    LibraryDatabase source((folder / "source.brolt").string());
    std::vector<int64_t> ids;
    ids.push_back(source.storeLibraryObject(*materialElement("one", {"Oak", "Tree"}, {10003})));
    ids.push_back(source.storeLibraryObject(*plantElement("p", "Common oak")));
    ids.push_back(source.storeLibraryObject(*materialElement("two", {"oak", "Elm"}, {10004})));
    ids.push_back(source.storeLibraryObject(*materialElement("three", {"Ash"}, {10003})));

    std::vector<std::vector<std::string>> outcomes;
    for (const bool inOne : {false, true}) {
        LibraryDatabase target((folder / (inOne ? "one.brolt" : "each.brolt")).string());
        const int64_t plant = target.storeLibraryObject(*plantElement("q", "English oak"));
        // Nothing links to this keyword or to the style below, so copying has to sweep them away
        // in either pass.
        SQL::Command(target.getConnection(), "INSERT INTO Keywords VALUES(NULL, 'Stray');");
        SQL::Command(target.getConnection(), "INSERT INTO Styles VALUES(NULL, 10009);");
        // Left empty in the first pass, where each step commits on its own. In the second pass it
        // opens before the first copy and lasts until its commit, ahead of the snapshot.
        std::optional<LibraryDatabaseTransaction> whole;
        if (inOne) {
            whole.emplace(target);
        }
        ASSERT_TRUE(LibraryDatabase::copyLibraryObject(source, ids[0], target));
        // The plant's old common name is used by nothing now.
        target.updateLibraryObject(plant, *plantElement("q", "Pedunculate oak"));
        ASSERT_TRUE(LibraryDatabase::copyLibraryObject(source, ids[1], target));
        {
            // A transaction of its own in the first pass and a savepoint inside the whole one in
            // the second. Either way "two" and its new keyword "Elm" have to vanish, and the next
            // copy must get the same ids, since the snapshots contain them.
            LibraryDatabaseTransaction nested(target);
            ASSERT_TRUE(LibraryDatabase::copyLibraryObject(source, ids[2], target));
            nested.rollback();
        }
        ASSERT_TRUE(LibraryDatabase::copyLibraryObject(source, ids[3], target));
        if (whole) {
            whole->commit();
        }
        outcomes.push_back(copyTargetRows(target.getConnection()));
    }
    EXPECT_EQ(outcomes[1], outcomes[0]);
    const std::vector<std::string>& rows = outcomes[0];
    // Equal outcomes could both be wrong, so this checks that the stray keyword, the stray style
    // and the plant's old name are really gone.
    EXPECT_EQ(std::count_if(rows.begin(), rows.end(),
                            [](const std::string& row) {
                                return row.find("'Stray'") != std::string::npos ||
                                       row.find("'English oak'") != std::string::npos ||
                                       row.find("10009") != std::string::npos;
                            }),
              0);
    // Keyword rows have the form id,'word'. "Ash" came with the last copy and "Elm" was rolled
    // back, so exactly one of the two is found.
    EXPECT_EQ(std::count_if(rows.begin(), rows.end(),
                            [](const std::string& row) { return row.ends_with(",'Ash'") || row.ends_with(",'Elm'"); }),
              1)
        << "the copies' keywords are there, the one given back not";
}

TEST(LibraryElementCopy, AnImportLeavesTheRowsAndTheSearchIndexOfCopiesMadeOneByOne)
{
    // The import stores its copies with the index's triggers paused; the
    // rows it leaves, index rows included, are those of copies made with the
    // triggers on, also where the index and the links were damaged.
    const fs::path folder = freshFolder("importindex");
    LibraryDatabase source((folder / "source.brolt").string());
    {
        // The import follows the library's view, so the elements have to be entered in it: two in
        // the folder "Woods" and one at the top.
        auto view = source.loadLibraryView(1);
        view->addItem(source.storeLibraryObject(*materialElement("one", {"Oak", "Tree"}, {10003})), {"Woods"});
        view->addItem(source.storeLibraryObject(*plantElement("p", "Common oak")), {});
        view->addItem(source.storeLibraryObject(*materialElement("two", {"Birch"})), {"Woods"});
        source.storeLibraryView(1, std::move(view));
    }
    std::vector<std::vector<std::string>> outcomes;
    for (const bool imported : {false, true}) {
        LibraryDatabase target((folder / (imported ? "imported.brolt" : "copied.brolt")).string());
        const int64_t kept = target.storeLibraryObject(*materialElement("kept", {"tree"}));
        const auto& connection = target.getConnection();
        // A row of an element that is gone, with the id the first copy takes,
        // and links of the kept element and of a missing one to the keyword
        // id the copies add next.
        SQL::Command(connection, "INSERT INTO LibrarySearchIndex(rowid, body, name, keywords) VALUES(" +
                                     std::to_string(kept + 1) + ", 'stale', 'stale', '[]');");
        // The subquery gives the id the next new keyword will get: "tree" has 1, so the links
        // point to 2. When the copies add a keyword there, the kept element suddenly owns it, and
        // its index row has to follow.
        for (const int64_t linked : {kept, int64_t(999)}) {
            SQL::Command(connection, "INSERT INTO Keywords4LibraryObjects VALUES(" + std::to_string(linked) +
                                         ", (SELECT max(KeywordId) + 1 FROM Keywords));");
        }
        if (imported) {
            LibraryImporter importer;
            ASSERT_TRUE(importer.mergeDatabase(source, target));
        } else {
            // The same work done by hand with the triggers on. Each item's id in the view is
            // replaced through the reference by the id of its copy, or -1 without one, and then
            // the view is merged into the target's.
            LibraryDatabaseTransaction writing(target);
            auto view = source.loadLibraryView(1);
            view->forEachItem([&](int64_t& id) { id = LibraryDatabase::copyLibraryObject(source, id, target).value_or(-1); });
            target.modifyLibraryView(*view, "");
            writing.commit();
        }
        EXPECT_TRUE(hasLibrarySearchIndex(connection)) << "the triggers are back";
        // They keep the index current afterwards.
        target.renameLibraryObject(target.storeLibraryObject(*materialElement("later", {"Oak", "Later"})), "renamed");
        outcomes.push_back(copyTargetRows(connection));
        // The view's entries (its head names the file).
        const std::string viewText = target.loadLibraryViewText(1);
        // The two targets have different file names, so the text is compared from the end of the
        // <Database> element on.
        outcomes.back().push_back(viewText.substr(viewText.find("/>", viewText.find("<Database"))));
    }
    // Has to stop the test when the counts differ, as the loop indexes both lists. Comparing row
    // by row then names the place of a difference.
    ASSERT_EQ(outcomes[1].size(), outcomes[0].size());
    for (size_t row = 0; row < outcomes[0].size(); ++row) {
        EXPECT_EQ(outcomes[1][row], outcomes[0][row]) << row;
    }
    // Looks for a piece of text in the rows of the import, the second outcome. The checks below
    // guard against two snapshots that agree but are both damaged.
    const auto holds = [&](const std::string& text) {
        return std::any_of(outcomes[1].begin(), outcomes[1].end(),
                           [&](const std::string& row) { return row.find(text) != std::string::npos; });
    };
    EXPECT_FALSE(holds("'stale'"));
    EXPECT_TRUE(holds("'Birch'"));
    EXPECT_TRUE(holds("'renamed'"));
    EXPECT_TRUE(holds("'kept\ntree\n")) << "the kept element's row has the keyword its link names now";
}

TEST(LibraryElementCopy, AViewItemWhoseElementIsMissingIsNeitherCopiedNorKept)
{
    // A library whose view names elements it does not hold (999 at the top,
    // 998 in a folder), beside two it holds.
    const fs::path folder = freshFolder("importmissing");
    LibraryDatabase source((folder / "source.brolt").string());
    {
        auto view = source.loadLibraryView(1);
        view->addItem(source.storeLibraryObject(*materialElement("one", {"Oak"})), {});
        view->addItem(999, {});
        view->addItem(998, {"Woods"});
        view->addItem(source.storeLibraryObject(*materialElement("two", {"Elm"})), {"Woods"});
        source.storeLibraryView(1, std::move(view));
    }
    LibraryDatabase target((folder / "target.brolt").string());
    // A missing element gives an empty result, not the id of a new row; the count below confirms
    // that none was made.
    EXPECT_FALSE(LibraryDatabase::copyLibraryObject(source, 999, target));
    EXPECT_EQ(target.getElementCount(), 0) << "no blank element for a missing one";

    LibraryImporter importer;
    ASSERT_TRUE(importer.mergeDatabase(source, target));
    std::vector<std::string> names;
    for (const auto& [id, name] : target.getElementNames()) {
        names.push_back(name);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"one", "two"}));
    const auto view = target.loadLibraryView(1);
    ASSERT_NE(view, nullptr);
    // The view as nested levels. The sizes are asserted before the first item or folder is used,
    // since a dropped item would leave nothing to index.
    const LibraryViewLevel top = getViewLevels(*view);
    const std::vector<int64_t> held = target.getElementIds();
    ASSERT_EQ(top.items.size(), 1u);
    EXPECT_EQ(target.getElementName(top.items[0]), "one");
    ASSERT_EQ(top.folders.size(), 1u);
    EXPECT_EQ(top.folders[0].name, "Woods");
    ASSERT_EQ(top.folders[0].items.size(), 1u);
    EXPECT_EQ(target.getElementName(top.folders[0].items[0]), "two");
    // Ids from the source mean nothing in the target, so each id left in the merged view must
    // belong to an element the target holds; 999 and 998 must be gone.
    for (const int64_t id : view->getItemIds()) {
        EXPECT_NE(std::find(held.begin(), held.end(), id), held.end()) << "the merged view names only copies: " << id;
    }
}

TEST(LibraryElementCopy, AFailedImportLeavesTheIndexAndItsTriggers)
{
    const fs::path folder = freshFolder("importfail");
    LibraryDatabase source((folder / "source.brolt").string());
    {
        auto view = source.loadLibraryView(1);
        view->addItem(source.storeLibraryObject(*materialElement("one", {"Oak"})), {});
        view->addItem(source.storeLibraryObject(*materialElement("two", {"Elm"})), {});
        source.storeLibraryView(1, std::move(view));
    }
    LibraryDatabase target((folder / "target.brolt").string());
    target.storeLibraryObject(*materialElement("kept", {"Tree"}));
    // The second copy is refused, as by a full disk.
    SQL::Command(target.getConnection(), "CREATE TRIGGER Refuse BEFORE INSERT ON LibraryObjects WHEN new.Name = 'two' "
                                         "BEGIN SELECT RAISE(ABORT, 'full'); END;");
    // Taken with the trigger in place and the kept element stored. The first copy succeeds before
    // the second is refused, so an equal snapshot afterwards proves that a finished copy was
    // undone as well.
    const std::vector<std::string> before = copyTargetRows(target.getConnection());
    LibraryImporter importer;
    ReportWatch watch;
    EXPECT_FALSE(importer.mergeDatabase(source, target));
    EXPECT_EQ(countText(watch, "could not take the imported items"), 1) << "the failure was not told";
    // The trigger's own text has to reach the user beside the general message, as the reason would
    // otherwise be lost.
    EXPECT_EQ(countText(watch, "full"), 1) << "the cause was not told";
    EXPECT_EQ(copyTargetRows(target.getConnection()), before);
    // The import pauses the index's triggers, so a failure must bring them back; without them
    // later changes would no longer reach the search index.
    EXPECT_TRUE(hasLibrarySearchIndex(target.getConnection()));
}

TEST(LibraryElementCopy, EmptyDatabaseHasNoIds)
{
    LibraryDatabase database((freshFolder("empty") / "lib.brolt").string());
    EXPECT_TRUE(database.getElementIds().empty());
    EXPECT_TRUE(database.getElementNames().empty());
    // Handed in to be filled; with no elements it has to stay empty and not gain a -1, the value
    // read for an element without a manufacturer.
    std::set<int> manufacturers;
    database.getManufacturerIds(manufacturers);
    EXPECT_TRUE(manufacturers.empty());
}
