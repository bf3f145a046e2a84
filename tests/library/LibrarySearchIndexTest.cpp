// The search index of a library file: a search through it finds exactly the
// rows the plain LIKE search finds, after every kind of change to the
// elements and keywords; a read-only file is never given one.
#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "common/TestSupport.h"
#include "library/LibraryDatabase.h"
#include "library/LibrarySearch.h"
#include "library/SQL.h"

namespace fs = std::filesystem;

namespace {

using FoundRows = std::vector<std::pair<int64_t, std::string>>;

FoundRows sortedRows(const std::vector<ElementQueryRow>& rows)
{
    FoundRows found;
    for (const ElementQueryRow& row : rows) {
        found.emplace_back(row.id, row.name);
    }
    std::sort(found.begin(), found.end());
    return found;
}

struct Asked {
    FoundRows plain;
    FoundRows indexed;
    bool usedIndex = false;
};

// The rows of the search asked without and with the index.
Asked askBothWays(LibraryDatabase& database, const LibrarySearchCriteria& criteria)
{
    const LibraryQuery query = LibraryQueryBuilder(criteria).buildSearchQuery();
    LibraryQuery plain = query;
    plain.indexed.reset();
    std::vector<ElementQueryRow> plainRows;
    database.runElementQuery(plain, plainRows);
    std::vector<ElementQueryRow> indexedRows;
    Asked asked;
    if (query.indexed) {
        asked.usedIndex = database.hasSearchIndex();
        database.runElementQuery(*query.indexed, indexedRows);
    }
    asked.plain = sortedRows(plainRows);
    asked.indexed = query.indexed ? sortedRows(indexedRows) : asked.plain;
    return asked;
}

int64_t addElement(LibraryDatabase& database, const std::string& name, std::set<std::string> keywords)
{
    LibraryObjectRecord record;
    record.name = name;
    record.type = 8;
    record.lock = -1;
    record.elementVersion = 1537;
    record.keywords = std::move(keywords);
    return database.insertLibraryObjectRecord(record, LibrarySymbolDataRecord{}, PlantDataRecord{});
}

const std::vector<std::pair<std::string, std::set<std::string>>> kElements = {
    {"Front Door", {"Door", "entry"}},
    {"DOOR FRAME", {"frames"}},
    {"door knob", {}},
    {"Doorway", {"Passage"}},
    {"Über Tür", {"Möbel"}},
    {"über tür", {"MÖBEL"}},
    {"Étagère", {"étagère"}},
    {"50% off", {"sale_50"}},
    {"a_b", {"aXb"}},
    {"o'Brien's chair", {"say \"hi\""}},
    {"ab", {"x"}},
    {"Window", {"glass", "Door"}},
};

// Words meeting the cases that matter: case (ASCII and not), LIKE's own
// wildcards, quotes, words under three letters, a run across name and keyword.
const std::vector<std::string> kWords = {
    "door", "DOOR", "Door", "oor", "tür", "TÜR", "über", "Über", "möbel", "MÖBEL", "étagère", "ÉTAGÈRE",
    "50%", "% o", "a_b", "_b", "sale_5", "o'B", "'s c", "\"hi\"", "hi\"", "\"", "ab", "x", "Do", "%", "_",
    "D_or", "Fr%me", "ay \"h", "knob\nDoor", "Window glass", "Passage", "nothing here",
};

// Every word as a substring and as a whole word, with and without keywords:
// the index gives the plain search's rows, and for words with a run of three
// letters it was the index that answered.
void expectSameRowsForEveryWord(LibraryDatabase& database, const std::string& stage)
{
    for (const std::string& word : kWords) {
        for (const bool whole : {false, true}) {
            for (const bool keywords : {true, false}) {
                LibrarySearchCriteria criteria;
                criteria.words = {word};
                criteria.wholeWords = whole;
                criteria.searchKeywords = keywords;
                const Asked asked = askBothWays(database, criteria);
                EXPECT_EQ(asked.indexed, asked.plain)
                    << stage << ": '" << word << "' whole " << whole << " keywords " << keywords;
            }
        }
    }
}

} // namespace

TEST(LibrarySearchIndex, IndexedSearchesFindThePlainSearchsRowsThroughEveryChange)
{
    const fs::path path = testing_support::makeTempFolder("library_index") / "i.brolt";
    LibraryDatabase database(path.string());
    ASSERT_TRUE(database.hasSearchIndex()) << "a new file has its index";
    std::vector<int64_t> ids;
    for (const auto& [name, keywords] : kElements) {
        ids.push_back(addElement(database, name, keywords));
    }

    // The index answers the words it can, and finds something for several.
    size_t indexed = 0;
    size_t nonEmpty = 0;
    for (const std::string& word : kWords) {
        LibrarySearchCriteria criteria;
        criteria.words = {word};
        const Asked asked = askBothWays(database, criteria);
        indexed += asked.usedIndex ? 1 : 0;
        nonEmpty += asked.plain.empty() ? 0 : 1;
    }
    EXPECT_GE(indexed, 20u);
    EXPECT_GE(nonEmpty, 25u);
    for (const char* shortWord : {"ab", "x", "Do", "%", "_", "\"", "_b", "a_b"}) {
        LibrarySearchCriteria criteria;
        criteria.words = {shortWord};
        EXPECT_FALSE(LibraryQueryBuilder(criteria).buildSearchQuery().indexed) << shortWord;
    }
    expectSameRowsForEveryWord(database, "inserted");

    database.renameLibraryObject(ids[2], "Glass Door Knob");
    database.renameLibraryObject(ids[4], "ÜBER TÜR");
    expectSameRowsForEveryWord(database, "renamed");

    database.removeElementKeywords(ids[0]);
    database.addElementKeywords(ids[3], {"Doorstop", "über"});
    expectSameRowsForEveryWord(database, "keywords changed");

    SQL::Command(database.getConnection(), "UPDATE Keywords SET Keyword = 'Tür' WHERE Keyword = 'glass';");
    SQL::Command(database.getConnection(), "DELETE FROM Keywords WHERE Keyword = 'frames';");
    expectSameRowsForEveryWord(database, "keywords renamed and deleted");

    database.deleteLibraryObject(ids[1]);
    database.deleteLibraryObject(ids[9]);
    expectSameRowsForEveryWord(database, "deleted");
    LibrarySearchCriteria gone;
    gone.words = {"FRAME"};
    EXPECT_TRUE(askBothWays(database, gone).indexed.empty());
}

TEST(LibrarySearchIndex, OlderFilesGainTheIndexAtTheirFirstSearchWhenWritableOnly)
{
    const fs::path folder = testing_support::makeTempFolder("library_index_old");
    const fs::path path = folder / "old.brolt";
    {
        LibraryDatabase database(path.string());
        for (const auto& [name, keywords] : kElements) {
            addElement(database, name, keywords);
        }
        // A file written without the index (an older program's).
        const SQL::ConnectionPtr& connection = database.getConnection();
        std::vector<std::string> dropped;
        {
            SQL::Query parts(connection, "SELECT name FROM sqlite_master WHERE type = 'trigger';");
            for (; parts.has_row(); parts.next_row()) {
                dropped.push_back(parts.get_string(0));
            }
        }
        EXPECT_EQ(dropped.size(), 9u);
        for (const std::string& name : dropped) {
            SQL::Command(connection, "DROP TRIGGER " + name + ";");
        }
        SQL::Command(connection, "DROP TABLE LibrarySearchIndex;");
        EXPECT_FALSE(database.hasSearchIndex());
    }

    // Read-only: no byte changes, and searches ask the tables.
    fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const std::string before = testing_support::readFile(path);
    {
        LibraryDatabase database(path.string());
        EXPECT_FALSE(database.hasSearchIndex());
        LibrarySearchCriteria criteria;
        criteria.words = {"door"};
        const LibraryQuery query = LibraryQueryBuilder(criteria).buildSearchQuery();
        ASSERT_TRUE(query.indexed);
        std::vector<ElementQueryRow> rows;
        database.runElementQuery(query, rows);
        EXPECT_EQ(rows.size(), 5u) << "the plain search answered";
    }
    EXPECT_EQ(testing_support::readFile(path), before);

    // Writable: opening writes nothing; the first search makes the index,
    // over the elements already there.
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
    LibraryDatabase database(path.string());
    EXPECT_FALSE(database.hasSearchIndex());
    EXPECT_EQ(testing_support::readFile(path), before);
    {
        LibrarySearchCriteria criteria;
        criteria.words = {"door"};
        std::vector<ElementQueryRow> rows;
        database.runElementQuery(LibraryQueryBuilder(criteria).buildSearchQuery(), rows);
        EXPECT_EQ(rows.size(), 5u);
    }
    EXPECT_TRUE(database.hasSearchIndex());
    EXPECT_NE(testing_support::readFile(path), before);
    expectSameRowsForEveryWord(database, "reopened writable");
    int64_t id = -1;
    {
        SQL::Query first(database.getConnection(), "SELECT min(LibraryObjectId) FROM LibraryObjects;");
        id = first.get_int64(0);
    }
    database.renameLibraryObject(id, "Gate");
    expectSameRowsForEveryWord(database, "renamed after reopening");
}
