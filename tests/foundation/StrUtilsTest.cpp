#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <random>
#include <set>
#include <vector>

#include "shell/NumberSymbols.h"
#include "shell/PrefMgr.h"
#include "common/ReportWatch.h"
#include "common/StateGuards.h"
#include "error/MessagingSystem.h"
#include "foundation/StrUtils.h"
#include "foundation/Units.h"

TEST(WordWrap, EveryLineFitsItsWidthAndNoTextIsLost)
{
    std::mt19937 random(12);
    const char letters[] = {'a', 'b', ' ', '\n'};
    for (int round = 0; round < 300; ++round) {
        std::string text;
        const int length = int(random() % 40);
        for (int i = 0; i < length; ++i) {
            text += letters[random() % 4];
        }
        for (int width = 1; width <= 6; ++width) {
            const int slack = round % 3;
            const std::string wrapped = wordWrapped(text, width, slack);
            std::string withoutBreaks = wrapped;
            std::string original = text;
            // Breaks only replace spaces or insert line feeds.
            const auto drop = [](std::string& t) {
                t.erase(std::remove_if(t.begin(), t.end(), [](char c) { return c == ' ' || c == '\n'; }), t.end());
            };
            drop(withoutBreaks);
            drop(original);
            EXPECT_EQ(withoutBreaks, original) << '"' << text << "\" width " << width;
            size_t start = 0;
            for (size_t end = wrapped.find('\n'); ; end = wrapped.find('\n', start)) {
                const size_t stop = end == std::string::npos ? wrapped.size() : end;
                EXPECT_LE(stop - start, size_t(width + slack)) << '"' << text << "\" width " << width;
                if (end == std::string::npos) {
                    break;
                }
                start = end + 1;
            }
        }
    }
}

TEST(WordWrap, BreaksAtSpacesOrInsertsLineFeeds)
{
    struct Case {
        std::string text;
        int width;
        int slack;
        std::string expected;
    };
    const Case cases[] = {
        {"aaaa bbbb cccc", 6, 0, "aaaa\nbbbb\ncccc"},
        {"abcdefghij", 4, 0, "abcd\nefgh\nij"},
        // Every line is as long as the first, not one character shorter.
        {"aaaaaaaaaa", 3, 0, "aaa\naaa\naaa\na"},
        {"aaaaaaaaaa", 3, 1, "aaa\naaa\naaaa"},
        // Width 1 ends, one character a line.
        {"abc", 1, 0, "a\nb\nc"},
        {"abc", 1, 1, "a\nbc"},
        {"a b c", 1, 0, "a\nb\nc"},
        {"ab\ncd", 1, 0, "a\nb\nc\nd"},
        {"  ab", 1, 0, " \na\nb"},
        // A second line breaks at its own width, at spaces as the first does.
        {"one two three four", 5, 0, "one\ntwo\nthree\nfour"},
        {"xxxxxxx yyyyy zz", 5, 0, "xxxxx\nxx\nyyyyy\nzz"},
        {"short", 80, 1, "short"},
        {"", 10, 1, ""},
        {"one\ntwo three", 5, 0, "one\ntwo\nthree"},
        // A space right after the width (within the slack) takes the break.
        {"abcde fgh", 5, 1, "abcde\nfgh"},
        // An existing line feed within the slack ends the line there.
        {"abcdef\nxy", 5, 1, "abcdef\nxy"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(wordWrapped(c.text, c.width, c.slack), c.expected) << '"' << c.text << '"';
    }
}

// --- The other text helpers ------------------------------------------------

namespace {

} // namespace

TEST(LowerAscii, OnlyAsciiLettersChange)
{
    struct Case {
        std::string text;
        std::string expected;
    };
    const Case cases[] = {
        {"", ""},
        {"Plan.PLAN", "plan.plan"},
        {"@AZ[`az{", "@az[`az{"},
        {"\xC3\x84rger \xC3\x96L", "\xC3\x84rger \xC3\x96l"}, // UTF-8 bytes stay as they are
        {std::string("N\0UL", 4), std::string("n\0ul", 4)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(toLowerAscii(c.text), c.expected) << c.text;
    }
    for (int byte = 0; byte < 256; ++byte) {
        const char c = static_cast<char>(byte);
        const char expected = byte >= 'A' && byte <= 'Z' ? static_cast<char>(byte + 32) : c;
        EXPECT_EQ(toLowerAscii(c), expected) << byte;
    }
    static_assert(toLowerAscii('Q') == 'q', "usable at compile time");
}

TEST(NaturalOrder, OrdersNamesAsTheyRead)
{
    struct Case {
        std::string a;
        std::string b;
        bool less;
    };
    const Case cases[] = {
        {"item2", "item10", true},
        {"item10", "item2", false},
        {"Item 2", "item 3", true},
        {"item 3", "Item 2", false},
        {"abc", "abc1", true},
        {"abc1", "abc", false},
        {"x9y", "x10a", true},
        {"layer 007", "layer 8", true},
        {"", "a", true},
        {"a", "", false},
        {"same", "same", false},
        // Digits come before letters, as their characters do.
        {"1", "a", true},
        // Multi-byte characters belong to the text runs.
        {"\xC3\xA9tage 2", "\xC3\xA9tage 10", true},
    };
    const NaturalOrderLess less;
    for (const Case& c : cases) {
        EXPECT_EQ(less(c.a, c.b), c.less) << '"' << c.a << "\" < \"" << c.b << '"';
    }
}

TEST(NaturalOrder, EquivalentNamesStillHaveOneOrder)
{
    // Equal up to case or leading zeros: exactly one of the two comes first.
    const std::pair<std::string, std::string> pairs[] = {
        {"item01", "item1"}, {"Abc", "abc"}, {"Wall 10", "wall 010"}, {"0", "00"}};
    const NaturalOrderLess less;
    for (const auto& [a, b] : pairs) {
        EXPECT_NE(less(a, b), less(b, a)) << a << " / " << b;
    }
}

TEST(NaturalOrder, IsAStrictTotalOrder)
{
    const std::vector<std::string> names = {
        "",      "a",      "A",        "abc",     "abc1",  "Abc1",   "abc01",  "abc2",  "abc10", "abc 2",
        "1",     "01",     "001",      "2",       "10",    "item",   "Item2",  "item2", "item02", "item10",
        "item1a", "item1b", "item1A",  "x-1",     "x 1",   "x1y2",   "x1y10",  "x01y2", "9",     "a9b",
        "\xC3\xA9", "\xC3\xA9" "1", "z",  "Z10",   "_1",   " 1",     "1 ",     "1a",    "1.5",   "1.10"};
    const NaturalOrderLess less;
    for (const std::string& a : names) {
        EXPECT_FALSE(less(a, a)) << a;
        for (const std::string& b : names) {
            if (a != b) {
                EXPECT_NE(less(a, b), less(b, a)) << a << " / " << b;
            }
            for (const std::string& c : names) {
                if (less(a, b) && less(b, c)) {
                    EXPECT_TRUE(less(a, c)) << a << " < " << b << " < " << c;
                }
            }
        }
    }

    // Any shuffle sorts into the same list.
    std::vector<std::string> many;
    for (int copy = 0; copy < 3; ++copy) {
        many.insert(many.end(), names.begin(), names.end());
    }
    std::vector<std::string> first;
    for (unsigned seed = 1; seed <= 20; ++seed) {
        std::vector<std::string> shuffled = many;
        std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(seed));
        std::sort(shuffled.begin(), shuffled.end(), less);
        ASSERT_TRUE(std::is_sorted(shuffled.begin(), shuffled.end(), less));
        if (first.empty()) {
            first = shuffled;
        } else {
            EXPECT_EQ(shuffled, first) << "seed " << seed;
        }
    }
    // The reading order: numbers by value, prefixes first.
    const auto at = [&](const std::string& name) {
        return std::find(first.begin(), first.end(), name) - first.begin();
    };
    EXPECT_LT(at("abc"), at("abc1"));
    EXPECT_LT(at("abc2"), at("abc10"));
    EXPECT_LT(at("item2"), at("item10"));
    EXPECT_LT(at("x1y2"), at("x1y10"));
}

namespace {

std::string testEntry(int id)
{
    static const std::map<int, std::string> entries = {
        {100, "one|two|three"},
        {101, "four"},
        {102, "fi\r\nve|six"},
        {103, "a\\|b|c"},
        {104, "\xC3\xA9|\xE2\x82\xAC"},
        {105, "x|y|z|w"},
        {106, std::string(100, 'q')},
    };
    const auto found = entries.find(id);
    return found == entries.end() ? std::string() : found->second;
}

struct FieldLoad {
    int result = -1;
    int id = 0;
    int used = 0;
    std::vector<std::string> fields;
};

// Loads count fields from firstId into a buffer of bufferSize bytes that sits
// in a larger block, and checks that nothing beyond it was touched.
FieldLoad loadFields(int firstId, int count, int bufferSize, bool allowMore, int used = 0)
{
    std::vector<char> block(static_cast<size_t>(bufferSize) + 64, '#');
    std::vector<char*> pointers(static_cast<size_t>(count), nullptr);
    FieldLoad load;
    load.id = firstId;
    load.used = used;
    load.result = loadResourceStringFields(testEntry, load.id, count, pointers.data(), block.data(), load.used,
                                           bufferSize, '|', allowMore);
    for (size_t i = static_cast<size_t>(bufferSize); i < block.size(); ++i) {
        EXPECT_EQ(block[i], '#') << "written past the buffer at " << i;
    }
    for (char* field : pointers) {
        if (field != nullptr) {
            load.fields.emplace_back(field);
        }
    }
    return load;
}

} // namespace

TEST(ResourceStringFields, SplitsEntriesIntoFields)
{
    struct Case {
        int firstId;
        int count;
        bool allowMore;
        std::vector<std::string> fields;
        int nextId;
        int used;
    };
    const Case cases[] = {
        // Each entry starts a field; separators start more.
        {100, 4, false, {"one", "two", "three", "four"}, 102, 19},
        // Line ends are dropped.
        {102, 2, false, {"five", "six"}, 103, 9},
        // A backslash stays and protects the separator after it.
        {103, 2, false, {"a\\|b", "c"}, 104, 7},
        // Multi-byte characters are copied whole.
        {104, 2, false, {"\xC3\xA9", "\xE2\x82\xAC"}, 105, 7},
        // When the slots are full, the rest of the entry is dropped.
        {105, 2, true, {"x", "y"}, 106, 4},
        // An id without a text gives an empty field.
        {99, 2, true, {"", "one"}, 101, 5},
    };
    for (const Case& c : cases) {
        testing_support::ReportWatch watch(true);
        const FieldLoad load = loadFields(c.firstId, c.count, 200, c.allowMore);
        EXPECT_EQ(load.result, 0) << c.firstId;
        EXPECT_EQ(load.fields, c.fields) << c.firstId;
        EXPECT_EQ(load.id, c.nextId) << c.firstId;
        EXPECT_EQ(load.used, c.used) << c.firstId;
        EXPECT_EQ(watch.added().size(), 0u) << c.firstId;
    }
}

TEST(ResourceStringFields, ReportsExtraFieldsUnlessAllowed)
{
    testing_support::ReportWatch watch(true);
    const FieldLoad load = loadFields(105, 2, 200, false);
    EXPECT_EQ(load.result, 0);
    EXPECT_EQ(load.fields, (std::vector<std::string>{"x", "y"}));
    EXPECT_EQ(watch.count("314000698"), 1);
}

TEST(ResourceStringFields, NeverWritesPastTheBuffer)
{
    {
        // The long entry does not fit: cut, reported, result 1.
        testing_support::ReportWatch watch(true);
        const FieldLoad load = loadFields(106, 1, 40, false);
        EXPECT_EQ(load.result, 1);
        EXPECT_EQ(watch.count("314005511"), 1);
    }
    {
        // It fits, but leaves fewer than 20 bytes for what follows.
        testing_support::ReportWatch watch(true);
        const FieldLoad load = loadFields(106, 1, 110, false);
        EXPECT_EQ(load.result, 1);
        EXPECT_EQ(watch.count("314005511"), 1);
    }
    {
        // A used length at the end of the buffer is a failed check.
        testing_support::ReportWatch watch(true);
        const FieldLoad load = loadFields(100, 1, 50, false, 50);
        EXPECT_EQ(load.result, 1);
        EXPECT_EQ(watch.count("ioff < limit"), 1);
        EXPECT_EQ(watch.count("314005511"), 1);
        EXPECT_EQ(load.used, 50);
    }
    {
        // Just enough room left: no report.
        testing_support::ReportWatch watch(true);
        const FieldLoad load = loadFields(101, 1, 25, false);
        EXPECT_EQ(load.result, 0);
        EXPECT_EQ(load.fields, (std::vector<std::string>{"four"}));
        EXPECT_EQ(watch.added().size(), 0u);
    }
    {
        // One byte less is an overflow.
        testing_support::ReportWatch watch(true);
        EXPECT_EQ(loadFields(101, 1, 24, false).result, 1);
        EXPECT_EQ(watch.count("314005511"), 1);
    }
}

TEST(ResourceStringFields, ReadsTheStringTable)
{
    // The default unit names are one comma-separated entry.
    int id = 10100;
    int used = 0;
    char buffer[400];
    std::array<char*, 3> fields{};
    const int result = loadResourceStringFields(id, 3, fields.data(), buffer, used, sizeof buffer, ',', true);
    EXPECT_EQ(result, 0);
    EXPECT_STREQ(fields[0], "in");
    EXPECT_STREQ(fields[1], "mm");
    EXPECT_STREQ(fields[2], "cm");
    EXPECT_EQ(id, 10101);
}

TEST(FloorChar, EveryWrittenCharacterReadsBack)
{
    for (int floor = 0; floor <= 30; ++floor) {
        const char c = floorChar(floor);
        EXPECT_EQ(floorCharValue(c), floor) << floor;
        EXPECT_EQ(floorCharValue(static_cast<char>(std::tolower(static_cast<unsigned char>(c)))), floor) << floor;
    }
    EXPECT_EQ(floorChar(11), 'B');
    EXPECT_EQ(floorCharValue('B'), 11);
    EXPECT_EQ(floorChar(30), 'U');
    for (const int value : {-1, 31, 100}) {
        EXPECT_EQ(floorChar(value), '0') << value;
    }
    for (const char c : {'V', 'v', 'Z', '/', ':', ' '}) {
        EXPECT_EQ(floorCharValue(c), -1) << c;
    }
}

TEST(FindChar, FirstAndLastSingleByteCharacter)
{
    struct Case {
        const char* text;
        char c;
        int first;
        int last;
    };
    const Case cases[] = {
        {"a.b.c", '.', 1, 3},
        {"abc", '.', -1, -1},
        {"", 'a', -1, -1},
        {nullptr, 'a', -1, -1},
        // A byte inside a multi-byte character is not a match; a stray one is.
        {"\xC3\xA9", '\xA9', -1, -1},
        {"\xA9x\xA9", '\xA9', 0, 2},
        {"\xC3\xA9.", '.', 2, 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(findChar(c.text, c.c), c.first) << (c.text ? c.text : "(null)");
        EXPECT_EQ(findLastChar(c.text, c.c), c.last) << (c.text ? c.text : "(null)");
    }
}

TEST(TitleCase, CapitalisesWordsAndCollapsesSpaces)
{
    const std::pair<std::string, std::string> cases[] = {
        {"  hello   big-world", "Hello Big-World"},
        {"LIVING ROOM", "Living Room"},
        {"a/b c-d", "A/B C-D"},
        {"2nd floor", "2nd Floor"},
        {"", ""},
        {"   ", ""},
        {"x  ", "X "},
        // Multi-byte characters stay as they are and belong to their word.
        {"\xC3\xA9tage UN", "\xC3\xA9tage Un"},
        {"caf\xC3\xA9 noir", "Caf\xC3\xA9 Noir"},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(titleCased(text), expected) << '"' << text << '"';
        std::vector<char> buffer(text.begin(), text.end());
        buffer.push_back('\0');
        EXPECT_EQ(titleCase(buffer.data()), static_cast<int>(expected.size()));
        EXPECT_STREQ(buffer.data(), expected.c_str());
    }
}

TEST(CompareStrings, EmptyStringsCompareEqual)
{
    struct Case {
        std::string a;
        std::string b;
        bool ignoreCase;
        int result;
    };
    const Case cases[] = {
        {"", "x", false, 0},  {"x", "", true, 0},      {"abc", "abd", false, -1}, {"abd", "abc", false, 1},
        {"ABC", "abc", false, -1}, {"ABC", "abc", true, 0}, {"ab", "abc", true, -1}, {"b", "A", true, 1},
        // Bytes compare as unsigned values.
        {"\xC3", "a", false, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(compareStrings(c.a, c.b, c.ignoreCase), c.result) << c.a << " / " << c.b;
    }
}

TEST(MultiString, ListsAndFilters)
{
    const char list[] = "a\0bc\0\0";
    EXPECT_EQ(multiStringToString(list), std::string("a\0bc\0\0", 6));
    EXPECT_EQ(multiStringToString(""), std::string(1, '\0'));
    EXPECT_EQ(multiStringToString(nullptr), "");
    EXPECT_EQ(filterToMultiString("Plans,*.pln,All,*.*"), std::string("Plans\0*.pln\0All\0*.*\0", 20));
}

TEST(SplitPath, DriveFolderNameAndExtension)
{
    struct Case {
        const char* path;
        std::string drive;
        std::string folder;
        std::string name;
        std::string extension;
    };
    const Case cases[] = {
        {"C:\\plans\\house.pln", "C:", "\\plans\\", "house", ".pln"},
        {"/home/me/plans/house.v2.pln", "", "/home/me/plans/", "house.v2", ".pln"},
        {"house", "", "", "house", ""},
        {".profile", "", "", "", ".profile"},
        {"C:file.txt", "C:", "", "file", ".txt"},
        {"", "", "", "", ""},
        {nullptr, "", "", "", ""},
        // A dot in a folder name is not the file's extension.
        {"C:\\my.plans\\house", "C:", "\\my.plans\\", "house", ""},
        // A colon after the first separator is part of a name.
        {"/tmp/a:b.txt", "", "/tmp/", "a:b", ".txt"},
    };
    for (const Case& c : cases) {
        std::string drive = "old";
        std::string folder = "old";
        std::string name = "old";
        std::string extension = "old";
        splitPath(c.path, &drive, &folder, &name, &extension);
        const std::string label = c.path ? c.path : "(null)";
        EXPECT_EQ(drive, c.drive) << label;
        EXPECT_EQ(folder, c.folder) << label;
        EXPECT_EQ(name, c.name) << label;
        EXPECT_EQ(extension, c.extension) << label;
    }
    std::string name;
    splitPath("C:\\a\\b.c", nullptr, nullptr, &name, nullptr);
    EXPECT_EQ(name, "b");
}

TEST(CollapseWhitespace, RunsBecomeOneCharacter)
{
    struct Case {
        std::string text;
        bool lower;
        std::string expected;
    };
    const Case cases[] = {
        {"  Big   Room  ", false, "Big Room"},
        {"  Big   Room  ", true, "big room"},
        {"a\t\t b", false, "a\tb"},
        {"a \n", false, "a"},
        {"", true, ""},
        {"\xC3\x89T\xC3\x89", true, "\xC3\x89t\xC3\x89"},
        // A byte of 0x80 or above ends the leading whitespace.
        {" \xA0 x", false, "\xA0 x"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(collapseWhitespace(c.text, c.lower), c.expected) << '"' << c.text << '"';
    }
}

TEST(CharacterSets, DoubleRemoveAndCollect)
{
    EXPECT_EQ(doubleChars("50% of 100%", "%"), "50%% of 100%%");
    EXPECT_EQ(doubleChars("a&b", "&%"), "a&&b");
    EXPECT_EQ(doubleChars("\xC3\xA9t\xC3\xA9", "\xC3\xA9"), "\xC3\xA9\xC3\xA9t\xC3\xA9\xC3\xA9");
    // Only whole characters match: "\xA9" alone is not the end of "é".
    EXPECT_EQ(doubleChars("\xC3\xA9", "\xA9"), "\xC3\xA9");
    EXPECT_EQ(removeChars("a-b_c-d", "-_"), "abcd");
    EXPECT_EQ(removeChars("caf\xC3\xA9!", "\xC3\xA9!"), "caf");
    EXPECT_EQ(removeChars("abc", ""), "abc");
    EXPECT_EQ(charSetOf("banana"), (std::set<char>{'a', 'b', 'n'}));
    EXPECT_TRUE(charSetOf("").empty());
}

TEST(WidenNarrow, SignExtendsAndRoundTrips)
{
    const std::string text = "A\x7F\x80\xC3\xA9\xFF";
    const std::u16string wide = widen(text);
    const std::u16string expected = {u'A', 0x007F, 0xFF80, 0xFFC3, 0xFFA9, 0xFFFF};
    EXPECT_EQ(wide, expected);
    EXPECT_EQ(narrow(wide), text);
    EXPECT_EQ(narrow(u"\u0141x"), "\x41x");
}

TEST(UnescapeNewlines, BackslashNBecomesALineFeed)
{
    const std::pair<std::string, std::string> cases[] = {
        {"one\\ntwo", "one\ntwo"}, {"\\n\\n", "\n\n"}, {"a\\b", "a\\b"}, {"end\\", "end\\"}, {"\\\\n", "\\\n"}};
    for (auto [text, expected] : cases) {
        unescapeNewlines(text);
        EXPECT_EQ(text, expected);
    }
}

TEST(MakeUniqueName, AppendsTheFirstFreeNumber)
{
    struct Case {
        std::string name;
        std::set<std::string> names;
        std::string expected;
    };
    const Case cases[] = {
        {"Wall", {"Wall", "Wall_1"}, "Wall_2"},
        {"Wall", {"Door"}, "Wall"},
        {"Wall", {"Wall", "Wall_2"}, "Wall_1"},
        {"", {""}, "_1"},
    };
    for (const Case& c : cases) {
        std::string name = c.name;
        makeUniqueName(name, c.names);
        EXPECT_EQ(name, c.expected) << c.name;
    }
}

TEST(InternString, EqualTextsShareOnePointer)
{
    char first[] = "intern test text";
    char second[] = "intern test text";
    const char* a = internString(first);
    const char* b = internString(second);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, first);
    EXPECT_STREQ(a, "intern test text");
    // The copy outlives the caller's buffer.
    std::strcpy(first, "changed");
    EXPECT_STREQ(a, "intern test text");
    EXPECT_NE(internString("another text"), a);
    EXPECT_EQ(internString(nullptr), nullptr);
}

TEST(FormatLengthShort, WholeInchesOrHundredthsOfMetricUnits)
{
    {
        UnitSystemGuard imperial(false);
        EXPECT_STREQ(formatLengthShort(12.6), "13");
        EXPECT_STREQ(formatLengthShort(-2.5), "-3");
        EXPECT_STREQ(formatLengthShort(0.0), "0");
    }
    UnitSystemGuard metric(true);
    EXPECT_STREQ(formatLengthShort(150.0), "1.50");
    EXPECT_STREQ(formatLengthShort(-7.0), "-0.07");
    NumberSymbols comma = getNumberSymbols();
    comma.decimalSeparator = ",";
    testing_support::NumberSymbolsGuard symbols(comma);
    EXPECT_STREQ(formatLengthShort(150.0), "1,50");
}
