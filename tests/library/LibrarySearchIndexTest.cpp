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

#include <sys/wait.h>
#include <unistd.h>

#include "common/ReportWatch.h"
#include "common/TestSupport.h"
#include "library/LibraryDatabase.h"
#include "library/LibrarySearch.h"
#include "library/SQL.h"

namespace fs = std::filesystem;

namespace {

using FoundRows = std::vector<std::pair<int64_t, std::string>>;

// Both answers to one query, kept side by side. usedIndex says that the query carried an indexed
// form and that the file had an index after the run; it does not show which of the two gave the
// rows, so the tests on damaged files compare the rows themselves.
struct Asked {
    FoundRows plain;
    FoundRows indexed;
    bool usedIndex = false;
};

// The rows of a query asked of the tables alone and as the library answers
// it (through its index when it has one), sorted or in the order given.
Asked askQueryBothWays(LibraryDatabase& database, const LibraryQuery& query, bool sorted)
{
    LibraryQuery plain = query;
    // Without its indexed form the copy can be answered from the tables alone, which makes it the
    // yardstick for the second run.
    plain.indexed.reset();
    std::vector<ElementQueryRow> plainRows;
    database.runElementQuery(plain, plainRows);
    std::vector<ElementQueryRow> rows;
    Asked asked;
    database.runElementQuery(query, rows);
    // (A file that lacks its index gains it at the search, where it may.)
    asked.usedIndex = query.indexed && database.hasSearchIndex();
    // Both answers go through the same reduction to id and name, so a difference between them
    // comes from the search and not from the comparison.
    auto found = [sorted](const std::vector<ElementQueryRow>& answer) {
        FoundRows found;
        for (const ElementQueryRow& row : answer) {
            found.emplace_back(row.id, row.name);
        }
        if (sorted) {
            // Pairs sort by id first and by name second. Word searches are compared as sets of
            // rows in this way; path lookups pass sorted as false, because there the order is part
            // of what is tested.
            std::sort(found.begin(), found.end());
        }
        return found;
    };
    asked.plain = found(plainRows);
    asked.indexed = found(rows);
    return asked;
}

Asked askBothWays(LibraryDatabase& database, const LibrarySearchCriteria& criteria)
{
    return askQueryBothWays(database, LibraryQueryBuilder(criteria).buildSearchQuery(), true);
}

// Stores one element and gives back the id the database chose, which callers need for renaming and
// deleting. The type must stay 8, as the path checks ask for kind 1 << 8 and expect it to match
// these elements.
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

// The order and the texts are both relied on. The first test reaches elements by position, such as
// ids[2] for "door knob" and ids[9] for "o'Brien's chair", and several tests expect exactly seven
// elements to match "door". Add new elements at the end, and adjust those counts if their name or
// a keyword contains "door".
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
    {"Line Door", {"two\nlines", "Door"}},
    {"Bench", {"Garden Door Bench", "teak"}},
    {"Two\nLine Name", {"plain", " spaced "}},
    {"Sign", {"X TÜRE", "türe"}},
};

// Words meeting the cases that matter: case (ASCII and not), LIKE's own
// wildcards, quotes, words under three letters, a run across name and keyword.
const std::vector<std::string> kWords = {
    "door", "DOOR", "Door", "oor", "tür", "TÜR", "über", "Über", "möbel", "MÖBEL", "étagère", "ÉTAGÈRE",
    "50%", "% o", "a_b", "_b", "sale_5", "o'B", "'s c", "\"hi\"", "hi\"", "\"", "ab", "x", "Do", "%", "_",
    "D_or", "Fr%me", "ay \"h", "knob\nDoor", "Window glass", "Passage", "nothing here",
    "two", "o\nl", "two\nlines", "lines", "Door Bench", "Garden Door", "door b", "Bench", "teak",
    " door", "door ", " Door Bench", "Bench ", "Line Name", "o\nLine", " spaced", "spaced ", " spaced ", "lain",
    " türe", "türe ",
};

// Keyword paths meeting the same cases, and paths whose keywords match
// several of an element's keywords or one keyword twice.
const std::vector<std::string> kPaths = {
    "Door:Front Door", "door:DOOR:front", "Door:entry:Front", "Door:Doors:Front", "entry/door/Fr", "Möbel:Über",
    "MÖBEL:über", "möbel:tür", "sale_50:off", "sale%:5", "say \"hi\":chair", "\"hi\":'s",
    "a::b", ":Door", "Door:", "glass:Door:Win", "gla:Win", "two\nlines:Line", "o\nl:Door", "lines:Door:Line",
    "Garden Door Bench:Bench", "Door Bench:teak:Ben", "Door:Bench", "Door:Passage:Doorway", "x:ab", "zzz:Door",
};

// Every path, partial and whole word, without a kind and with the stored
// kind (8) or another one: the index gives the plain lookup's rows in the
// same order. Answers how many paths the index answered and found rows.
std::pair<size_t, size_t> expectSameRowsForEveryPath(LibraryDatabase& database, const std::string& stage)
{
    // Both counts are of queries, not of distinct paths: 26 paths, each asked partial and whole
    // and with three kinds, make 156 queries. The caller's lower bounds of 100 and 30 are to be
    // read against that number.
    size_t indexed = 0;
    size_t found = 0;
    for (const std::string& path : kPaths) {
        for (const bool whole : {false, true}) {
            // The kinds are bit masks: 1 << 8 has the bit of the stored type 8, 1 << 5 that of a
            // type no element here has. Zero stands for criteria without a kind, which are built
            // by the default constructor instead of from a mask.
            for (const int kinds : {0, 1 << 8, 1 << 5}) {
                LibrarySearchCriteria criteria =
                    kinds == 0 ? LibrarySearchCriteria() : LibrarySearchCriteria::fromTypeMask(kinds, 1);
                criteria.words = splitKeywordPath(path);
                criteria.wholeWords = whole;
                // In the order given: the lookup takes the first row.
                const Asked asked =
                    askQueryBothWays(database, LibraryQueryBuilder(criteria).buildKeywordPathQuery(), false);
                EXPECT_EQ(asked.indexed, asked.plain)
                    << stage << ": '" << path << "' whole " << whole << " kinds " << kinds;
                indexed += asked.usedIndex ? 1 : 0;
                // Counting the plain answers that are not empty guards against a comparison that
                // holds merely because both sides found nothing.
                found += asked.plain.empty() ? 0 : 1;
            }
        }
    }
    return {indexed, found};
}

// Every word as a substring and as a whole word, with and without keywords:
// the index gives the plain search's rows, and for words with a run of three
// letters it was the index that answered.
void expectSameRowsForEveryWord(LibraryDatabase& database, const std::string& stage)
{
    // The 55 words, each asked in four ways, make 220 searches for one stage. Just the rows are
    // compared here; how often the index was in use is counted in the first test, since a stage
    // may be run on any file.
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
    // The paths are checked with the words, so a stage needs one call. The counts are dropped
    // here; a caller that wants them calls the path check itself.
    expectSameRowsForEveryPath(database, stage);
}

} // namespace

TEST(LibrarySearchIndex, IndexedSearchesFindThePlainSearchsRowsThroughEveryChange)
{
    const fs::path path = testing_support::makeTempFolder("library_index") / "i.brolt";
    LibraryDatabase database(path.string());
    ASSERT_TRUE(database.hasSearchIndex()) << "a new file has its index";
    // Filled in the order of kElements, so that ids[n] belongs to kElements[n] in the changes
    // further down.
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
    // Equal rows alone would prove little: were the index never used, both answers would come from
    // the tables and agree anyway. These lower bounds make sure that the index took part and that
    // many words found something.
    EXPECT_GE(indexed, 20u);
    EXPECT_GE(nonEmpty, 25u);
    // None of these words has three letters in a row, so the builder must leave the indexed form
    // out. "a_b" is the case to watch: it is three characters long, but the "_" parts it into two
    // runs of one letter.
    for (const char* shortWord : {"ab", "x", "Do", "%", "_", "\"", "_b", "a_b"}) {
        LibrarySearchCriteria criteria;
        criteria.words = {shortWord};
        EXPECT_FALSE(LibraryQueryBuilder(criteria).buildSearchQuery().indexed) << shortWord;
    }
    expectSameRowsForEveryWord(database, "inserted");
    // Asked a second time for the sake of the counts, which the word check does not pass on.
    const auto [pathsIndexed, pathsFound] = expectSameRowsForEveryPath(database, "inserted");
    EXPECT_GE(pathsIndexed, 100u);
    EXPECT_GE(pathsFound, 30u);
    {
        LibrarySearchCriteria shortPath;
        // The parts are "x" and "ab", of one and two letters. Each part has to be judged by
        // itself, for the path as a whole is long enough.
        shortPath.words = splitKeywordPath("x:ab");
        EXPECT_FALSE(LibraryQueryBuilder(shortPath).buildKeywordPathQuery().indexed) << "no run of three";
    }

    // "door knob" gains a word it did not have, while "Über Tür" changes in case alone, and in
    // letters outside ASCII. The second rename must leave the same searches matching as before.
    database.renameLibraryObject(ids[2], "Glass Door Knob");
    database.renameLibraryObject(ids[4], "ÜBER TÜR");
    expectSameRowsForEveryWord(database, "renamed");

    // "Front Door" loses its keywords but still matches "door" by its name; "Doorway" gains
    // keywords that match both an ASCII and a non-ASCII word. The names stay untouched, so the
    // index has to follow the keywords by themselves.
    database.removeElementKeywords(ids[0]);
    database.addElementKeywords(ids[3], {"Doorstop", "über"});
    expectSameRowsForEveryWord(database, "keywords changed");

    // These statements go straight to the connection and pass by the methods of LibraryDatabase,
    // so it is the triggers in the file that must carry the change into the index. "glass" belongs
    // to "Window" and "frames" to "DOOR FRAME".
    SQL::Command(database.getConnection(), "UPDATE Keywords SET Keyword = 'Tür' WHERE Keyword = 'glass';");
    SQL::Command(database.getConnection(), "DELETE FROM Keywords WHERE Keyword = 'frames';");
    expectSameRowsForEveryWord(database, "keywords renamed and deleted");

    // This removes "DOOR FRAME" and "o'Brien's chair", the latter with quotes in both its name and
    // its keyword.
    database.deleteLibraryObject(ids[1]);
    database.deleteLibraryObject(ids[9]);
    expectSameRowsForEveryWord(database, "deleted");
    // No other element has "frame" in its name or keywords, so a hit now could only come from a
    // row left behind in the index.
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
        // The names are gathered first and the query is closed by its block before the first DROP,
        // because dropping a trigger changes the very table this query reads.
        std::vector<std::string> dropped;
        {
            SQL::Query parts(connection, "SELECT name FROM sqlite_master WHERE type = 'trigger';");
            for (; parts.has_row(); parts.next_row()) {
                dropped.push_back(parts.get_string(0));
            }
        }
        // The exact number is checked so that a trigger added to or taken from the program's set
        // is noticed here.
        EXPECT_EQ(dropped.size(), 9u);
        for (const std::string& name : dropped) {
            SQL::Command(connection, "DROP TRIGGER " + name + ";");
        }
        // The triggers had to go along with the table. One left behind would still try to write to
        // the missing table and make the next change to an element fail.
        SQL::Command(connection, "DROP TABLE LibrarySearchIndex;");
        EXPECT_FALSE(database.hasSearchIndex());
    }

    // Read-only: no byte changes, and searches ask the tables.
    fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    // Read after the block above has closed its connection, so these are the settled bytes of the
    // file. Both later comparisons, for the read-only and the writable opening, rest on them.
    const std::string before = testing_support::readFile(path);
    {
        LibraryDatabase database(path.string());
        EXPECT_FALSE(database.hasSearchIndex());
        LibrarySearchCriteria criteria;
        criteria.words = {"door"};
        const LibraryQuery query = LibraryQueryBuilder(criteria).buildSearchQuery();
        // The builder knows the criteria and not the file, so the query carries its indexed form
        // even for a file without an index. Choosing the tables is left to runElementQuery, and
        // this assertion makes sure that this choice is what gets tested.
        ASSERT_TRUE(query.indexed);
        std::vector<ElementQueryRow> rows;
        database.runElementQuery(query, rows);
        // The seven are "Front Door", "DOOR FRAME", "door knob", "Doorway" and "Line Door" by
        // their names, and "Window" and "Bench" by the keywords "Door" and "Garden Door Bench".
        EXPECT_EQ(rows.size(), 7u) << "the plain search answered";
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
        EXPECT_EQ(rows.size(), 7u);
    }
    EXPECT_TRUE(database.hasSearchIndex());
    // The counterpart of the comparison before the search: the bytes differ now, so the index was
    // written into the file and not merely kept in memory.
    EXPECT_NE(testing_support::readFile(path), before);
    expectSameRowsForEveryWord(database, "reopened writable");
    // The ids were not kept when the file was filled, so one is taken from the table. Renaming
    // that element shows that the triggers made along with the late index work too.
    int64_t id = -1;
    {
        SQL::Query first(database.getConnection(), "SELECT min(LibraryObjectId) FROM LibraryObjects;");
        id = first.get_int64(0);
    }
    database.renameLibraryObject(id, "Gate");
    expectSameRowsForEveryWord(database, "renamed after reopening");
}

namespace {

// A library file of the elements, closed.
fs::path libraryOfElements(const fs::path& folder, const std::string& name)
{
    // The database is closed when the function returns, so callers can copy the file or change it
    // through a connection of their own.
    const fs::path path = folder / name;
    LibraryDatabase database(path.string());
    for (const auto& [elementName, keywords] : kElements) {
        addElement(database, elementName, keywords);
    }
    return path;
}

// Counts through a bare connection, so that no code of LibraryDatabase has a part in the result.
int64_t elementCount(const fs::path& path)
{
    auto connection = SQL::Connection::createConnection(path.string());
    SQL::Query count(connection, "SELECT count(*) FROM LibraryObjects;");
    return count.get_int64(0);
}

// The search for "door" as the library answers it, beside the plain answer.
Asked askForDoor(LibraryDatabase& database)
{
    LibrarySearchCriteria criteria;
    criteria.words = {"door"};
    return askBothWays(database, criteria);
}

// The texts reported since the watch began, as one line each (the records
// break long texts into lines).
std::vector<std::string> reportedTexts(const testing_support::ReportWatch& watch)
{
    std::vector<std::string> texts;
    for (const MessageRecord& record : watch.added()) {
        std::string text = record.text;
        // A sentence broken over two lines would not be found by a search for its text, so line
        // breaks become spaces before the parts are looked for.
        std::replace(text.begin(), text.end(), '\n', ' ');
        texts.push_back(text);
    }
    return texts;
}

// The parts must all stand in the same report; parts spread over two reports do not count. Callers
// give the file name as a part of its own, which leaves open how the message sets it off from the
// words around it.
bool anyReportHolds(const testing_support::ReportWatch& watch, const std::vector<std::string>& parts)
{
    for (const std::string& text : reportedTexts(watch)) {
        if (std::all_of(parts.begin(), parts.end(),
                        [&text](const std::string& part) { return text.find(part) != std::string::npos; })) {
            return true;
        }
    }
    return false;
}

// The engine's own check of the full-text index against its rows.
void expectSoundIndex(LibraryDatabase& database)
{
    // FTS5 takes a command as an insert into a column named like the table itself, and stores no
    // row for it. If the check fails, the engine answers with an error, which arrives here as an
    // exception.
    EXPECT_NO_THROW(SQL::Command(database.getConnection(),
                                 "INSERT INTO LibrarySearchIndex(LibrarySearchIndex) VALUES('integrity-check');"));
}

} // namespace

TEST(LibrarySearchIndex, ADamagedIndexIsMadeAnewOrPassedByAndTheUserIsToldOnce)
{
    const fs::path folder = testing_support::makeTempFolder("library_index_damaged");
    const fs::path path = libraryOfElements(folder, "damaged.brolt");
    {
        // The index's stored segments gone: every search through it fails.
        auto connection = SQL::Connection::createConnection(path.string());
        // The delete touches the index's own storage and leaves the elements and keywords whole,
        // so the plain search still finds its seven rows and the index can be made anew from them.
        SQL::Command(connection, "DELETE FROM LibrarySearchIndex_data WHERE id > 10;");
    }
    // The copy has to be made now, while the file is damaged and closed: the second half of the
    // test mends the original. Both halves so start from the same damage.
    const fs::path readOnly = folder / "read-only.brolt";
    fs::copy_file(path, readOnly);
    fs::permissions(readOnly, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const std::string readOnlyBytes = testing_support::readFile(readOnly);
    {
        LibraryDatabase database(readOnly.string());
        testing_support::ReportWatch watch;
        // The first search meets the damage and reports it; the second must give the right rows
        // again without another report.
        for (int search = 0; search < 2; ++search) {
            const Asked asked = askForDoor(database);
            EXPECT_EQ(asked.plain.size(), 7u);
            EXPECT_EQ(asked.indexed, asked.plain) << "search " << search;
        }
        // Both messages, for a damaged index passed by and for one made anew, share this code. The
        // count shows that one was reported, and the text below tells which.
        EXPECT_EQ(watch.countCode(272032175), 1) << "told once";
        EXPECT_TRUE(anyReportHolds(watch, {"The search index of", readOnly.filename().string(),
                                           "is damaged; searches read the library's items instead."}));
    }
    EXPECT_EQ(testing_support::readFile(readOnly), readOnlyBytes) << "a read-only file is never written";

    {
        LibraryDatabase database(path.string());
        testing_support::ReportWatch watch;
        const Asked asked = askForDoor(database);
        EXPECT_EQ(asked.plain.size(), 7u);
        EXPECT_EQ(asked.indexed, asked.plain);
        EXPECT_EQ(watch.countCode(272032175), 1);
        EXPECT_TRUE(anyReportHolds(watch, {"The search index of", path.filename().string(),
                                           "was damaged and has been made anew from the library's items."}));
        ASSERT_TRUE(database.hasSearchIndex());
        expectSoundIndex(database);
        // The mended index is kept by later changes, and no more is said.
        database.renameLibraryObject(addElement(database, "Barn", {"outdoor"}), "Barn Door");
        // The new element matched "door" by its keyword "outdoor" even before the rename and
        // matches by its name as well now, yet it counts once: 7 + 1 = 8.
        EXPECT_EQ(askForDoor(database).indexed.size(), 8u);
        expectSameRowsForEveryWord(database, "mended");
        EXPECT_EQ(watch.countCode(272032175), 1);
    }
    // The 16 elements and "Barn" make 17. Mending rebuilds the index and must not cost an element.
    EXPECT_EQ(elementCount(path), static_cast<int64_t>(kElements.size()) + 1) << "nothing lost";
}

TEST(LibrarySearchIndex, AnIndexThatLostRowsOrKeepsRowsOfElementsGoneIsFoundAtTheFirstSearch)
{
    // Written past the index's triggers: its layout stays as this program
    // makes it and no search through it fails, it just answers wrongly.
    const std::string lostFrontDoor =
        "DELETE FROM LibrarySearchIndex WHERE rowid = (SELECT LibraryObjectId FROM LibraryObjects WHERE Name = 'Front "
        "Door');";
    // With this trigger in place, deleting an element takes its index row along. It has to be
    // dropped first for the row to stay behind, so it stands before knobGone in the cases.
    const std::string triggerOff = "DROP TRIGGER LibrarySearchObjectDelete;";
    const std::string knobGone = "DELETE FROM LibraryObjects WHERE Name = 'door knob';";
    // The field doors is the number of rows the tables hold for "door" after the change, which is
    // the right answer whatever the index says.
    struct Case {
        const char* what;
        std::vector<std::string> change;
        size_t doors;
    };
    // A row lost from the index leaves the element in its table, so seven doors remain; deleting
    // "door knob" itself leaves six. In the last case 15 elements face 15 index rows, 16 less
    // "Front Door", so comparing the two counts would find nothing wrong.
    const Case cases[] = {
        {"a row lost", {lostFrontDoor}, 7},
        {"a row kept for an element gone", {triggerOff, knobGone}, 6},
        {"as many rows lost as kept", {lostFrontDoor, triggerOff, knobGone}, 6},
    };
    const fs::path folder = testing_support::makeTempFolder("library_index_rows");
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path path = libraryOfElements(folder, "rows" + std::to_string(n++) + ".brolt");
        {
            auto connection = SQL::Connection::createConnection(path.string());
            SQL::Query trigger(connection,
                               "SELECT sql FROM sqlite_master WHERE name = 'LibrarySearchObjectDelete';");
            // Kept word for word before the change. The layout is compared with what the program
            // makes, so a trigger put back with another text would be found out as a foreign
            // layout, and the wrong rows would go untested.
            const std::string deleteTrigger = trigger.get_string(0);
            for (const std::string& statement : c.change) {
                SQL::Command(connection, statement);
            }
            // The trigger put back as it was.
            SQL::Command(connection, "DROP TRIGGER IF EXISTS LibrarySearchObjectDelete;");
            // SQLite keeps the statement without its closing semicolon, so one is added.
            SQL::Command(connection, deleteTrigger + ";");
            // The two checks part here: table and triggers look as they should, while the rows do
            // not fit the elements. The first check alone would let the index be used.
            ASSERT_TRUE(hasLibrarySearchIndex(connection));
            EXPECT_FALSE(searchIndexHoldsEveryElement(connection));
        }
        const fs::path readOnly = path.string() + ".ro.brolt";
        fs::copy_file(path, readOnly);
        fs::permissions(readOnly, fs::perms::owner_read);
        const std::string bytes = testing_support::readFile(readOnly);
        {
            LibraryDatabase database(readOnly.string());
            testing_support::ReportWatch watch;
            for (int search = 0; search < 2; ++search) {
                const Asked asked = askForDoor(database);
                EXPECT_EQ(asked.plain.size(), c.doors);
                EXPECT_EQ(asked.indexed, asked.plain) << "search " << search;
            }
            EXPECT_EQ(watch.countCode(272032175), 1) << "told once";
            EXPECT_TRUE(anyReportHolds(watch, {"The search index of", readOnly.filename().string(),
                                               "is damaged; searches read the library's items instead."}));
        }
        EXPECT_EQ(testing_support::readFile(readOnly), bytes) << "a read-only file is never written";

        LibraryDatabase database(path.string());
        testing_support::ReportWatch watch;
        for (int search = 0; search < 2; ++search) {
            const Asked asked = askForDoor(database);
            EXPECT_EQ(asked.plain.size(), c.doors);
            EXPECT_EQ(asked.indexed, asked.plain) << "search " << search;
            // Holds for both searches: the first makes the index anew and the second finds it in
            // place.
            EXPECT_TRUE(asked.usedIndex);
        }
        EXPECT_EQ(watch.countCode(272032175), 1) << "told once";
        EXPECT_TRUE(anyReportHolds(watch, {"The search index of", path.filename().string(),
                                           "was damaged and has been made anew from the library's items."}));
        // The same check was false on this file before the search, so the rebuilding is what made
        // it true.
        EXPECT_TRUE(searchIndexHoldsEveryElement(database.getConnection()));
        expectSoundIndex(database);
    }
}

TEST(LibrarySearchIndex, AnIndexNotAsThisProgramMakesItIsNotUsedAndIsMadeAnewWhereWritable)
{
    struct Case {
        const char* what;
        std::vector<std::string> change;
    };
    // The second case keeps the trigger's name and changes just its body, so a check by name would
    // pass it. The first fills the older table with rows, so that it is not told apart by being
    // empty.
    const Case cases[] = {
        {"an earlier layout of the table",
         {"DROP TABLE LibrarySearchIndex;",
          "CREATE VIRTUAL TABLE LibrarySearchIndex USING fts5(body, name UNINDEXED, keywords UNINDEXED, tokenize = "
          "'trigram');",
          "INSERT INTO LibrarySearchIndex(rowid, body, name, keywords) SELECT LibraryObjectId, Name, Name, '[]' FROM "
          "LibraryObjects;"}},
        {"a trigger of another body",
         {"DROP TRIGGER LibrarySearchObjectDelete;",
          "CREATE TRIGGER LibrarySearchObjectDelete AFTER DELETE ON LibraryObjects BEGIN SELECT 1; END;"}},
        {"a trigger gone", {"DROP TRIGGER LibrarySearchKeywordUpdate;"}},
    };
    const fs::path folder = testing_support::makeTempFolder("library_index_layout");
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path path = libraryOfElements(folder, "layout" + std::to_string(n++) + ".brolt");
        {
            auto connection = SQL::Connection::createConnection(path.string());
            for (const std::string& statement : c.change) {
                SQL::Command(connection, statement);
            }
            EXPECT_FALSE(hasLibrarySearchIndex(connection));
        }
        const fs::path readOnly = path.string() + ".ro.brolt";
        fs::copy_file(path, readOnly);
        fs::permissions(readOnly, fs::perms::owner_read);
        const std::string bytes = testing_support::readFile(readOnly);
        {
            LibraryDatabase database(readOnly.string());
            const Asked asked = askForDoor(database);
            // Unlike an index with damaged rows, one of another layout does not count as an index
            // at all, so hasSearchIndex stays false on a file that cannot be given a new one.
            EXPECT_FALSE(asked.usedIndex);
            EXPECT_EQ(asked.indexed, asked.plain);
            EXPECT_EQ(asked.plain.size(), 7u);
        }
        EXPECT_EQ(testing_support::readFile(readOnly), bytes);

        LibraryDatabase database(path.string());
        testing_support::ReportWatch watch;
        const Asked asked = askForDoor(database);
        EXPECT_TRUE(asked.usedIndex) << "made anew at the first search";
        EXPECT_EQ(asked.indexed, asked.plain);
        expectSoundIndex(database);
        // The plain answer is sorted by id and holds the seven doors, so its first row is a match
        // and deleting it leaves six. In the second case the file's delete trigger did nothing to
        // the index before it was made anew.
        database.deleteLibraryObject(asked.plain.front().first);
        EXPECT_EQ(askForDoor(database).indexed.size(), 6u);
        // Replacing another layout is silent, whereas a damaged index is reported.
        EXPECT_EQ(watch.countCode(272032175), 0) << "nothing to tell";
    }
}

namespace {

// The names the library's search for "door" finds, as the program asks it
// (through the index, once the library was searched before).
std::vector<std::string> doorsFound(LibraryDatabase& database)
{
    // No plain search is run beside this one, as askBothWays would do: the test that uses it is
    // about what a search sees of changes since the last, and a second query in between could blur
    // that.
    LibrarySearchCriteria criteria;
    criteria.words = {"door"};
    const LibraryQuery query = LibraryQueryBuilder(criteria).buildSearchQuery();
    std::vector<ElementQueryRow> rows;
    database.runElementQuery(query, rows);
    std::vector<std::string> names;
    for (const ElementQueryRow& row : rows) {
        names.push_back(row.name);
    }
    // Sorted by name, so the expected lists are written in alphabetical order and do not depend on
    // ids.
    std::sort(names.begin(), names.end());
    return names;
}

// Whether another connection may write the file at once: no lock is left.
bool fileTakesAWriterAtOnce(const fs::path& path)
{
    auto writer = SQL::Connection::createConnection(path.string());
    // Without a wait, a lock held by someone else fails the attempt at once instead of being sat
    // out.
    writer->set_busy_timeout(0);
    try {
        // An exclusive transaction asks for its lock here; a plain BEGIN would put that off to the
        // first statement and could succeed beside a lock. The COMMIT that follows gives it back,
        // so the check leaves none itself.
        SQL::Command(writer, "BEGIN EXCLUSIVE;");
        SQL::Command(writer, "COMMIT;");
        return true;
    } catch (const SQL::Exception&) {
        return false;
    }
}

// Stores the element in the file from a process of its own (its own
// connection, its own locks); true when the child stored it.
bool storeFromAnotherProcess(const fs::path& path, const std::string& name)
{
    // The child inherits copies of the parent's open connections and must not use them, so it
    // opens its own. It ends through _exit, which skips the cleanup and the remaining tests that
    // belong to the parent.
    const pid_t child = ::fork();
    if (child == 0) {
        ::alarm(10);
        // Failure is assumed until the element is stored. An exception leaves the 1 in place, and
        // a child stopped by the alarm does not exit normally, so the parent gets false in both
        // cases.
        int code = 1;
        try {
            LibraryDatabase other(path.string());
            addElement(other, name, {});
            code = 0;
        } catch (...) {
        }
        ::_exit(code);
    }
    int status = 0;
    // The test for child > 0 has to come first: a failed fork gives -1, and waitpid would take
    // that as a wait for any child.
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace

TEST(LibrarySearchIndex, SearchesSeeEveryChangeSinceTheLastWhoeverMadeIt)
{
    // A library without elements is not asked again until its file changes:
    // each change, by this connection, another or another process, committed
    // or still open in this connection, is seen by the next search, and a
    // write another connection has not committed is not.
    const fs::path path = testing_support::makeTempFolder("library_index_changes") / "changes.brolt";
    // Two connections to the same file stay open through the whole test, so a change by one meets
    // whatever the other remembers from its last search.
    LibraryDatabase database(path.string());
    LibraryDatabase other(path.string());
    using Names = std::vector<std::string>;
    EXPECT_EQ(doorsFound(database), Names{});
    // The second search of the unchanged empty library is the one that may be answered from
    // memory, which is the state the changes below have to break.
    EXPECT_EQ(doorsFound(database), Names{}) << "asked again, unchanged";
    EXPECT_TRUE(fileTakesAWriterAtOnce(path));

    const int64_t front = addElement(other, "Front Door", {"entry"});
    EXPECT_EQ(doorsFound(database), Names{"Front Door"}) << "stored by another connection";
    other.deleteLibraryObject(front);
    EXPECT_EQ(doorsFound(database), Names{}) << "deleted by another connection";
    // Searched once more while empty, so that the next change, by this connection itself, again
    // meets a remembered empty answer.
    EXPECT_EQ(doorsFound(database), Names{});

    const int64_t barn = addElement(database, "Barn Door", {});
    EXPECT_EQ(doorsFound(database), Names{"Barn Door"}) << "stored by this connection";
    database.deleteLibraryObject(barn);
    EXPECT_EQ(doorsFound(database), Names{}) << "deleted by this connection";

    ASSERT_TRUE(storeFromAnotherProcess(path, "Garden Door"));
    EXPECT_EQ(doorsFound(database), Names{"Garden Door"}) << "stored by another process";

    {
        // This transaction is never committed and is rolled back at the end of its block. A search
        // inside sees the new element, and the next one after the block must have forgotten it.
        LibraryDatabaseTransaction open(database);
        addElement(database, "Cellar Door", {});
        // The parentheses are needed because the macro would take the comma between the two names
        // as one between its own arguments.
        EXPECT_EQ(doorsFound(database), (Names{"Cellar Door", "Garden Door"})) << "in this connection's transaction";
    }
    EXPECT_EQ(doorsFound(database), Names{"Garden Door"}) << "rolled back";

    {
        LibraryDatabaseTransaction writing(other);
        addElement(other, "Shed Door", {});
        EXPECT_EQ(doorsFound(database), Names{"Garden Door"}) << "not committed by the other connection";
        // Without this call the end of the block would roll "Shed Door" back, as it did with
        // "Cellar Door" above.
        writing.commit();
    }
    EXPECT_EQ(doorsFound(database), (Names{"Garden Door", "Shed Door"})) << "committed";
    // Empties the table by a bare statement and not through deleteLibraryObject, so the search has
    // to notice the change from the file.
    SQL::Command(other.getConnection(), "DELETE FROM LibraryObjects;");
    EXPECT_EQ(doorsFound(database), Names{}) << "emptied by another connection";
    EXPECT_TRUE(fileTakesAWriterAtOnce(path)) << "a search leaves no lock";
}
