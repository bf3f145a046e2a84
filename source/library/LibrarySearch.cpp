#include "library/LibrarySearch.h"

#include <algorithm>
#include <set>

#include "foundation/TextEncoding.h"
#include "library/LibraryDatabase.h"
#include "library/LibraryView.h"
#include "symbols/plantObject.h"

const int32_t libraryCategoryOrder[25] = {20, 19, 10, 5, 6, 12, 7, 4, 2, 16, 0, 17, 1, 18, 14, 9, 23, 8, 15, 11, 21, 22, 13, 3, 24};

int32_t primaryLibraryCategory(uint32_t mask)
{
    for (const int32_t category : libraryCategoryOrder) {
        if ((mask & (1u << category)) != 0) {
            return category;
        }
    }
    return 255;
}

namespace {

constexpr uint32_t kAllLibraryKinds = 0x1FFFFFF;

// The column compared with the text: one LIKE for a partial match, four for a
// whole word (alone, inside, at the end, at the start). The text goes into the
// values only; its LIKE wildcards keep their meaning.
// The placeholder may be written "+?": the engine then never plans the
// statement by the value bound to it, so a statement kept compiled (as the
// questions to the search index are) is not compiled anew for each new word.
std::string matchText(const std::string& column, const std::string& text, bool wholeWords,
                      std::vector<SQL::Value>& values, const char* placeholder = "?")
{
    const std::string like = column + " LIKE " + placeholder;
    if (!wholeWords) {
        values.emplace_back("%" + text + "%");
        return like;
    }
    values.emplace_back(text);
    values.emplace_back("% " + text + " %");
    values.emplace_back("% " + text);
    values.emplace_back(text + " %");
    return "(" + like + " OR " + like + " OR " + like + " OR " + like + ")";
}

// The placeholder of the questions to the search index.
constexpr const char* kIndexPlaceholder = "+?";

// The search index finds every text holding each run of three or more
// characters between the pattern's wildcards, case folded; a text the LIKE
// pattern matches holds them all. Empty when no run is long enough.
std::string indexMatchText(const std::string& text)
{
    std::string match;
    std::string run;
    size_t characters = 0;
    auto endRun = [&] {
        if (characters >= 3) {
            std::string quoted = "\"";
            for (const char ch : run) {
                quoted += ch;
                if (ch == '"') {
                    quoted += '"';
                }
            }
            quoted += '"';
            match += (match.empty() ? "" : " AND ") + quoted;
        }
        run.clear();
        characters = 0;
    };
    for (const char ch : text) {
        if (ch == '%' || ch == '_') {
            endRun();
            continue;
        }
        run += ch;
        if ((static_cast<unsigned char>(ch) & 0xC0) != 0x80) {
            ++characters;
        }
    }
    endRun();
    return match;
}

// The index question asking for the runs of both parts ("a" AND "b").
std::string bothIndexMatches(const std::string& first, const std::string& second)
{
    if (first.empty() || second.empty()) {
        return first.empty() ? second : first;
    }
    return first + " AND " + second;
}

// The index rows whose body holds the runs of the bound match (its value
// first), kept when they meet the condition on their name, keywords, lines
// and words. The condition names those columns as +name, +lines: the full-text
// table would take a LIKE on a plain column of its own as a question to its
// index, and those columns are not indexed.
std::string indexCandidates(const std::string& condition)
{
    return "SELECT rowid, name FROM LibrarySearchIndex WHERE LibrarySearchIndex MATCH ? AND (" + condition + ")";
}

// Whether the text may be compared with the lines or words of an index row
// at once: a text without LIKE's wildcards and line ends cannot match across
// a line end into the next entry; " w " lies within " k " exactly when w is k
// or k starts with "w ", ends with " w" or holds " w " (the whole word); and
// w lies within " k " exactly when k holds it, unless w starts or ends with
// a blank (a match anywhere inside).
bool fitsIndexLines(const std::string& text, bool wholeWords)
{
    if (text.empty() || text.find_first_of("%_\n") != std::string::npos) {
        return false;
    }
    return wholeWords || (text.front() != ' ' && text.back() != ' ');
}

// The one comparison of a fitting text with the column's lines.
std::string indexLinesMatch(const char* column, const std::string& text, bool wholeWords,
                            std::vector<SQL::Value>& values)
{
    values.emplace_back(wholeWords ? "% " + text + " %" : "%" + text + "%");
    return std::string("+") + column + " LIKE +?";
}

// The condition on an index row that one of its keywords matches the text as
// the tables' search matches it: keyword by keyword, or through the keyword
// lines at once where the text fits them and the row has them.
std::string indexKeywordMatch(const std::string& text, bool wholeWords, std::vector<SQL::Value>& values)
{
    const std::string eachKeyword =
        "EXISTS (SELECT 1 FROM json_each(+keywords) WHERE " +
        matchText("value", text, wholeWords, values, kIndexPlaceholder) + ")";
    if (!fitsIndexLines(text, wholeWords)) {
        return eachKeyword;
    }
    return "(CASE WHEN +lines IS NULL THEN " + eachKeyword + " ELSE " +
           indexLinesMatch("lines", text, wholeWords, values) + " END)";
}

// The same for the name or one of the keywords, through the row's words at
// once where it can.
std::string indexNameOrKeywordMatch(const std::string& text, bool wholeWords, std::vector<SQL::Value>& values)
{
    std::string each = matchText("+name", text, wholeWords, values, kIndexPlaceholder);
    each += " OR EXISTS (SELECT 1 FROM json_each(+keywords) WHERE " +
            matchText("value", text, wholeWords, values, kIndexPlaceholder) + ")";
    if (!fitsIndexLines(text, wholeWords)) {
        return each;
    }
    return "(CASE WHEN +words IS NULL THEN " + each + " ELSE " + indexLinesMatch("words", text, wholeWords, values) +
           " END)";
}

template <typename Numbers>
std::string numberList(const Numbers& numbers, const char* separator)
{
    std::string text;
    for (const auto number : numbers) {
        if (!text.empty()) {
            text += separator;
        }
        text += std::to_string(number);
    }
    return text;
}

void appendQuery(LibraryQuery& compound, LibraryQuery part)
{
    if (part.empty()) {
        return;
    }
    if (!compound.empty()) {
        compound.text += " INTERSECT ";
    }
    compound.text += part.text;
    for (SQL::Value& value : part.values) {
        compound.values.push_back(std::move(value));
    }
}

void addCondition(std::string& where, const std::string& condition)
{
    if (!where.empty()) {
        where += " AND ";
    }
    where += condition;
}

} // namespace

LibrarySearchCriteria LibrarySearchCriteria::fromTypeMask(uint32_t mask, int mode)
{
    LibrarySearchCriteria criteria;
    criteria.filterTypes = mode == 1 && mask != kAllLibraryKinds;
    if (criteria.filterTypes) {
        for (const int32_t kind : libraryCategoryOrder) {
            if ((mask & (1u << kind)) != 0) {
                criteria.types.push_back(kind);
            }
        }
    }
    return criteria;
}

LibraryQuery LibraryQueryBuilder::buildSearchQuery() const
{
    if (mCriteria == nullptr) {
        return {};
    }
    const LibrarySearchCriteria& c = *mCriteria;
    LibraryQuery text;
    LibraryQuery indexedText;
    if (!c.words.empty()) {
        const std::string& word = c.words.front();
        if (c.searchKeywords) {
            text.text = "SELECT DISTINCT l.LibraryObjectId, l.Name FROM LibraryObjects l JOIN Keywords4LibraryObjects kl "
                        "ON l.LibraryObjectId = kl.LibraryObjectId JOIN Keywords k ON k.KeywordId = kl.KeywordId WHERE " +
                        matchText("k.Keyword", word, c.wholeWords, text.values) + " UNION ";
        }
        text.text += "SELECT DISTINCT LibraryObjectId, Name FROM LibraryObjects WHERE " +
                     matchText("Name", word, c.wholeWords, text.values);

        // The index holds a copy of each name and keyword list: the same
        // patterns are asked of those copies, for the candidates only.
        const std::string match = indexMatchText(word);
        if (!match.empty()) {
            indexedText.values.emplace_back(match);
            indexedText.text = indexCandidates(
                c.searchKeywords ? indexNameOrKeywordMatch(word, c.wholeWords, indexedText.values)
                                 : matchText("+name", word, c.wholeWords, indexedText.values, kIndexPlaceholder));
        }
    }
    std::vector<LibraryQuery> filters;
    if (c.filterTypes && !c.types.empty()) {
        filters.push_back({"SELECT DISTINCT LibraryObjectId, Name FROM LibraryObjects WHERE Type IN (" +
                               numberList(c.types, ", ") + ")",
                           {}, nullptr});
    }
    if (c.filterStyles && !c.styles.empty()) {
        filters.push_back({"SELECT DISTINCT l.LibraryObjectId, l.Name FROM LibraryObjects l JOIN Styles4LibraryObjects "
                           "sk ON l.LibraryObjectId = sk.LibraryObjectId JOIN Styles s ON s.StyleId = sk.StyleId "
                           "WHERE s.Style IN (" +
                               numberList(c.styles, ",") + ")",
                           {}, nullptr});
    }
    if (c.filterManufacturers && !c.manufacturers.empty()) {
        filters.push_back({"SELECT DISTINCT LibraryObjectId, Name FROM LibraryObjects WHERE Lock IN (" +
                               numberList(c.manufacturers, ",") + ")",
                           {}, nullptr});
    }
    auto compoundOf = [&filters](LibraryQuery first) {
        LibraryQuery compound;
        appendQuery(compound, std::move(first));
        for (const LibraryQuery& filter : filters) {
            appendQuery(compound, filter);
        }
        return compound;
    };
    LibraryQuery compound = compoundOf(std::move(text));
    if (!indexedText.empty()) {
        compound.indexed = std::make_shared<LibraryQuery>(compoundOf(std::move(indexedText)));
    }
    return compound;
}

LibraryQuery LibraryQueryBuilder::buildPlantQuery() const
{
    LibraryQuery compound;
    if (mPlant == nullptr) {
        return compound;
    }
    const plantObject& p = *mPlant;
    LibraryQuery names;
    std::string nameWhere;
    const std::pair<const char*, std::string> nameColumns[] = {
        {"commonName", p.getCommonName()}, {"scientificName", p.getScientificName()}, {"varietyName", p.getVarietyName()}};
    for (const auto& [column, text] : nameColumns) {
        if (!text.empty()) {
            addCondition(nameWhere, matchText(column, text, false, names.values));
        }
    }
    if (!nameWhere.empty()) {
        names.text = "SELECT DISTINCT LibraryObjectId, commonName, scientificName FROM PlantDataView WHERE " + nameWhere;
        appendQuery(compound, std::move(names));
    }

    LibraryQuery attributes;
    std::string where;
    using MaskGetter = int32_t (plantObject::*)() const;
    const std::pair<const char*, MaskGetter> masks[] = {
        {"flowerColor", &plantObject::getFlowerColor},   {"leafColor", &plantObject::getLeafColor},
        {"bloomTime", &plantObject::getBloomTime},       {"sunNeeds", &plantObject::getSunNeeds},
        {"waterNeeds", &plantObject::getWaterNeeds},     {"soilNeeds", &plantObject::getSoilNeeds},
        {"plantType", &plantObject::getPlantType},       {"plantSubType", &plantObject::getPlantSubType},
        {"plantSpecial", &plantObject::getPlantSpecial},
    };
    // The values are bound, never written into the statement's text.
    for (const auto& [column, getter] : masks) {
        const uint32_t mask = static_cast<uint32_t>((p.*getter)());
        if (mask != 0) {
            addCondition(where, std::string(column) + " & ?");
            attributes.values.emplace_back(static_cast<int64_t>(mask));
        }
    }
    // A plant is found when its zones overlap the chosen ones: a plant of
    // zones 1 to 9 grows in zones 5 to 7 as well.
    const int32_t zoneMin = p.getZoneMin();
    const int32_t zoneMax = p.getZoneMax();
    if (zoneMax >= zoneMin) {
        addCondition(where, "(zoneMin <= ? AND zoneMax >= ?)");
        attributes.values.emplace_back(static_cast<int64_t>(zoneMax));
        attributes.values.emplace_back(static_cast<int64_t>(zoneMin));
    }
    addCondition(where, "(heightRangeMin >= ? AND heightRangeMax <= ?)");
    attributes.values.emplace_back(static_cast<int64_t>(p.getHeightRangeMin()));
    attributes.values.emplace_back(static_cast<int64_t>(p.getHeightRangeMax()));
    if (p.getMatureHeight() != 0.0) {
        // Bound as the double itself: a height written as decimal text would
        // lose digits and no longer equal the stored value.
        addCondition(where, "matureHeight = ?");
        attributes.values.emplace_back(p.getMatureHeight());
    }
    attributes.text = "SELECT DISTINCT LibraryObjectId, commonName, scientificName FROM PlantDataView WHERE " + where;
    appendQuery(compound, std::move(attributes));
    return compound;
}

LibraryQuery LibraryQueryBuilder::buildKeywordPathQuery() const
{
    LibraryQuery query;
    if (mCriteria == nullptr || mCriteria->words.empty()) {
        return query;
    }
    const LibrarySearchCriteria& c = *mCriteria;
    const std::string& name = c.words.back();
    std::vector<std::string> keywords(c.words.begin(), c.words.end() - 1);
    std::sort(keywords.begin(), keywords.end());
    keywords.erase(std::unique(keywords.begin(), keywords.end()), keywords.end());
    if (keywords.empty()) {
        return query;
    }
    // An object qualifies when every keyword of the path matches one of its
    // keywords: one set of matching objects per path keyword, intersected.
    std::string subquery;
    std::vector<SQL::Value> values;
    for (const std::string& keyword : keywords) {
        if (!subquery.empty()) {
            subquery += " INTERSECT ";
        }
        subquery += "SELECT kl.LibraryObjectId FROM Keywords4LibraryObjects kl JOIN Keywords k ON k.KeywordId = "
                    "kl.KeywordId WHERE " +
                    matchText("k.Keyword", keyword, c.wholeWords, values);
    }
    query.text = "SELECT LibraryObjectId, Name FROM LibraryObjects WHERE " +
                 matchText("Name", name, c.wholeWords, query.values) + " AND LibraryObjectId IN (" + subquery + ")";
    for (SQL::Value& value : values) {
        query.values.push_back(std::move(value));
    }
    const std::string type = c.filterTypes && !c.types.empty() ? std::to_string(c.types.front()) : std::string();
    if (!type.empty()) {
        query.text += " AND Type = " + type;
    }

    // Through the index: the rows holding the runs of the name and of every
    // keyword, whose name matches and each of whose path keywords matches one
    // of the row's keywords. Both give their rows in the order of the ids.
    std::string match = indexMatchText(name);
    for (const std::string& keyword : keywords) {
        match = bothIndexMatches(match, indexMatchText(keyword));
    }
    if (!match.empty()) {
        auto indexed = std::make_shared<LibraryQuery>();
        indexed->values.emplace_back(match);
        std::string condition = matchText("+name", name, c.wholeWords, indexed->values, kIndexPlaceholder);
        for (const std::string& keyword : keywords) {
            condition += " AND " + indexKeywordMatch(keyword, c.wholeWords, indexed->values);
        }
        if (!type.empty()) {
            condition += " AND +rowid IN (SELECT LibraryObjectId FROM LibraryObjects WHERE Type = " + type + ")";
        }
        indexed->text = indexCandidates(condition) + " ORDER BY rowid";
        query.indexed = std::move(indexed);
    }
    return query;
}

std::vector<std::string> splitKeywordPath(const std::string& path)
{
    std::vector<std::string> words(1);
    for (const char ch : path) {
        if (ch == ':' || ch == '/') {
            words.emplace_back();
        } else {
            words.back() += ch;
        }
    }
    return words;
}

// --- Folders of a stored view --------------------------------------------------------

namespace {

// Lower-cased byte by byte as the "C" locale does: ASCII letters only.
std::string foldAsciiCase(std::string text)
{
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return text;
}

bool folderNameMatches(const std::string& folderName, const std::vector<std::string>& words, bool wholeWords)
{
    const std::string name = foldAsciiCase(folderName);
    return std::any_of(words.begin(), words.end(), [&name, wholeWords](const std::string& word) {
        return wholeWords ? name == word : name.find(word) != std::string::npos;
    });
}

void collectLevelItems(const LibraryViewLevel& level, std::vector<int64_t>& ids)
{
    ids.insert(ids.end(), level.items.begin(), level.items.end());
    for (const LibraryViewLevel& folder : level.folders) {
        collectLevelItems(folder, ids);
    }
}

// The items of the matching folders below the level: a matching folder's
// items go after what the level collected so far, the items found deeper
// inside a folder that does not match go in front of it.
std::vector<int64_t> collectMatchingFolders(const LibraryViewLevel& level, const std::vector<std::string>& words,
                                            bool wholeWords)
{
    std::vector<int64_t> ids;
    for (const LibraryViewLevel& folder : level.folders) {
        if (folderNameMatches(folder.name, words, wholeWords)) {
            collectLevelItems(folder, ids);
        } else {
            std::vector<int64_t> deeper = collectMatchingFolders(folder, words, wholeWords);
            ids.insert(ids.begin(), deeper.begin(), deeper.end());
        }
    }
    return ids;
}

} // namespace

void LibraryView::searchFolders(const LibrarySearchCriteria& criteria, std::vector<ElementQueryRow>& rows,
                                LibraryDatabase& database) const
{
    if (!criteria.searchViews) {
        return;
    }
    std::vector<std::string> words;
    for (const std::string& word : criteria.words) {
        if (!word.empty()) {
            words.push_back(convertToUtf8(foldAsciiCase(word)));
        }
    }
    if (words.empty()) {
        return;
    }
    const std::vector<int64_t> ids = collectMatchingFolders(getViewLevels(*this), words, criteria.wholeWords);
    const std::string& path = database.getPath();
    std::set<int64_t> listed;
    for (const ElementQueryRow& row : rows) {
        if (row.databasePath == path) {
            listed.insert(row.id);
        }
    }
    for (const int64_t id : ids) {
        if (!listed.insert(id).second) {
            continue;
        }
        SQL::Query element(database.getConnection(), "SELECT Name, Type, Lock FROM LibraryObjects WHERE "
                                                     "LibraryObjectId = " +
                                                         std::to_string(id) + ";");
        if (!element.has_row()) {
            continue;
        }
        if (criteria.filterTypes && !criteria.types.empty() &&
            (element.is_null(1) ||
             std::find(criteria.types.begin(), criteria.types.end(), element.get_int(1)) == criteria.types.end())) {
            continue;
        }
        if (criteria.filterManufacturers && !criteria.manufacturers.empty() &&
            (element.is_null(2) || criteria.manufacturers.count(element.get_int(2)) == 0)) {
            continue;
        }
        if (criteria.filterStyles && !criteria.styles.empty()) {
            const std::set<int> styles = database.getElementStyles(id);
            if (std::none_of(styles.begin(), styles.end(),
                             [&criteria](int style) { return criteria.styles.count(style) != 0; })) {
                continue;
            }
        }
        rows.push_back({element.get_string(0), path, id});
    }
}
