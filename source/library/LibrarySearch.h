#pragma once
// Library searches: the settings of a search, the SQL built from them (texts
// from the user only ever as bound values), and the rows a search finds.
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "library/SQL.h"

class plantObject;

// The display order of the library kinds.
extern const int32_t libraryCategoryOrder[25];
// The first category of the display order whose bit the mask holds; 255
// when it holds none.
int32_t primaryLibraryCategory(uint32_t mask);

struct LibrarySearchCriteria {
    // The search text: a search uses the first entry, a keyword path all.
    std::vector<std::string> words;
    std::vector<int32_t> types;
    std::set<int32_t> styles;
    std::set<int32_t> manufacturers;
    bool wholeWords = false;
    bool searchKeywords = true;
    bool searchViews = false;
    bool filterStyles = false;
    bool filterTypes = false;
    bool filterManufacturers = false;

    // Mode 1 filters by the kinds of the mask unless it holds all of them.
    static LibrarySearchCriteria fromTypeMask(uint32_t mask, int mode);

    bool operator==(const LibrarySearchCriteria&) const = default;
};

// A statement text with the values of its placeholders, in order; empty
// when there is nothing to ask.
struct LibraryQuery {
    std::string text;
    std::vector<SQL::Value> values;
    // The same question asked through a library's search index (same rows),
    // when the search text holds a run of three characters without wildcards.
    std::shared_ptr<const LibraryQuery> indexed;
    bool empty() const { return text.empty(); }
};

struct ElementQueryRow {
    std::string name;
    std::string databasePath;
    int64_t id = -1;
};

struct PlantQueryRow {
    std::string commonName;
    std::string scientificName;
    std::string databasePath;
    int64_t id = -1;
};

class LibraryQueryBuilder {
public:
    explicit LibraryQueryBuilder(const LibrarySearchCriteria& criteria) : mCriteria(&criteria) {}
    explicit LibraryQueryBuilder(const plantObject& plant) : mPlant(&plant) {}

    LibraryQuery buildSearchQuery() const;
    LibraryQuery buildPlantQuery() const;
    LibraryQuery buildKeywordPathQuery() const;

private:
    const LibrarySearchCriteria* mCriteria = nullptr;
    const plantObject* mPlant = nullptr;
};

// The words of a keyword path: the text split at every ':' and '/', empty
// words kept.
std::vector<std::string> splitKeywordPath(const std::string& path);

// The search index of a library file (see LibrarySearchIndex.cpp): whether
// the file holds it whole, and making it anew (in the caller's transaction).
bool hasLibrarySearchIndex(const SQL::ConnectionPtr& connection);
void createLibrarySearchIndex(const SQL::ConnectionPtr& connection);
// Whether the index holds a row for every element of the library and none
// for an element gone: the rows of both counted and their ids summed (one
// pass over each; the index's own words are not read).
bool searchIndexHoldsEveryElement(const SQL::ConnectionPtr& connection);
// Whether a failed search through the index failed on damage to the index
// (or to the file beneath it).
bool isSearchIndexDamage(const SQL::Exception& failure);

// Storing many elements in one transaction: the index's triggers would
// rewrite an element's row once for the element and once for each of its
// keywords. While the pause lives (inside the caller's transaction) they are
// off; resume brings them back and makes current the rows they would have
// touched: those of the elements added meanwhile and of the elements linked
// to keywords added meanwhile. A file without the index is left alone. An
// end without resume brings the triggers back alone (the caller's rollback
// gives back everything anyway).
class LibrarySearchIndexPause {
public:
    explicit LibrarySearchIndexPause(const SQL::ConnectionPtr& connection);
    ~LibrarySearchIndexPause();
    LibrarySearchIndexPause(const LibrarySearchIndexPause&) = delete;
    LibrarySearchIndexPause& operator=(const LibrarySearchIndexPause&) = delete;

    void resume();

private:
    SQL::ConnectionPtr mConnection;
    bool mPaused = false;
    int64_t mLastObjectId = 0;
    int64_t mLastKeywordId = 0;
};
