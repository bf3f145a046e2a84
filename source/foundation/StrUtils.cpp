/*
 * Edits, splits, compares and formats byte strings that may hold UTF-8. Scans that must not split
 * a character step by charLength, so a separator or a searched character matches as a one-byte
 * character alone; the whitespace and case helpers go byte by byte, which works because ASCII
 * bytes never occur inside a multi-byte sequence. The resource loader pulls consecutive entries
 * from a text source into the caller's buffer and cuts them into fields there. The natural
 * ordering compares names token by token, using one shared regular expression. The formatted
 * length and the interned strings live in function-local statics, so their pointers outlast the
 * call.
 */
#include "foundation/StrUtils.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <locale>
#include <set>

#include <boost/regex.hpp>

#include "shell/StringTable.h"
#include "error/MessagingSystem.h"
#include "foundation/LengthFormatting.h"
#include "foundation/Units.h"
#include "foundation/VixUtil.h"

namespace {

constexpr const char* kStrUtilsSource = "StrUtils";
constexpr int kTraceTooManyFields = 314000698;
constexpr int kTraceBufferShort = 314005511;
// A field buffer with less room than this is taken as overflowing.
constexpr int kMinimumRoom = 20;

// The bytes of the character at text[i]: a well-formed UTF-8 multi-byte
// sequence is one character, any other byte one of its own.
size_t charLength(std::string_view text, size_t i)
{
    const auto lead = static_cast<unsigned char>(text[i]);
    // Bytes 0x80 to 0xBF only continue a sequence, 0xC0 and 0xC1 could only begin overlong forms,
    // and nothing valid starts at 0xF5 or above, so all of these count as one byte. The pair 0xC3
    // 0xA9 gives 2, but 0xC3 followed by 'a' gives 1.
    const size_t n = lead < 0xC2 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : lead < 0xF5 ? 4 : 1;
    // A sequence cut off by the end of the text counts byte by byte, which also keeps the loop
    // below inside the text. The result is at least 1, so callers that add it to their index
    // always move on.
    if (n == 1 || i + n > text.size()) {
        return 1;
    }
    for (size_t k = 1; k < n; ++k) {
        if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) {
            return 1;
        }
    }
    return n;
}

// Null becomes an empty view, so the searches and splitPath treat it as a text without characters.
std::string_view viewOf(const char* text)
{
    return text == nullptr ? std::string_view{} : std::string_view(text, std::strlen(text));
}

bool isAsciiLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isSpaceByte(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    // The test for ASCII comes first because isspace follows the C locale, where a high byte could
    // count as a space and a multi-byte character would be torn apart.
    return byte < 0x80 && std::isspace(byte) != 0;
}

// Whether the character at text[at] (length len) occurs as a character of chars.
bool containsChar(std::string_view chars, std::string_view text, size_t at, size_t len)
{
    const std::string_view wanted = text.substr(at, len);
    // Steps through chars by whole characters, so a byte that merely occurs inside a multi-byte
    // character of chars is no match.
    for (size_t i = 0; i < chars.size(); i += charLength(chars, i)) {
        if (chars.substr(i, charLength(chars, i)) == wanted) {
            return true;
        }
    }
    return false;
}

// An id without an entry gives an empty text, which the field loader stores as one empty field
// before going on to the next id.
std::string stringTableText(int id)
{
    return hasResourceString(id) ? loadResourceString(id) : std::string();
}

} // namespace

void unescapeNewlines(std::string& text)
{
    // The write position never passes the read position, so the text can shrink in place. The four
    // characters a, backslash, n, b become three; a backslash before anything else, or at the very
    // end, stays.
    size_t w = 0;
    for (size_t r = 0; r < text.size(); ++r) {
        if (text[r] == '\\' && r + 1 < text.size() && text[r + 1] == 'n') {
            text[w++] = '\n';
            ++r;
        } else {
            text[w++] = text[r];
        }
    }
    text.resize(w);
}

void wordWrap(std::string& text, int width, int slack)
{
    if (width <= 0) {
        return;
    }
    // This sentinel gives the last line a line feed to be found by; it stays the last character
    // through all the breaks and is taken off again at the end. With slack 0, "hello world" at
    // width 5 becomes "hello" and "world", while width 4 gives "hell", "o", "worl" and "d".
    text += '\n';
    const size_t w = static_cast<size_t>(width);
    const size_t sl = static_cast<size_t>(slack < 0 ? 0 : slack);
    // Every line is measured from its own first character: s is 0, then the
    // character after the line feed that ended the line before it. A line
    // holds at most width characters, or width + slack when it can end at a
    // line feed or a space within the slack. Each break
    // lies after s, so every line keeps at least one character and the loop
    // ends at any width.
    size_t s = 0;
    for (;;) {
        const size_t next = text.find('\n', s);
        if (next == std::string::npos) {
            break;
        }
        if (next - s <= w) {
            s = next + 1;
            continue;
        }
        const size_t L = s + w;
        const size_t M = s + w + sl;
        size_t breakAt = std::string::npos;
        // The line has no feed before L, or it would have passed the width test. Ending at a feed
        // within the slack keeps a slightly long line whole: seven characters at width 5 and slack
        // 2 stay on one line.
        const size_t feed = text.find('\n', L);
        if (feed != std::string::npos && feed <= M) {
            breakAt = feed;
        } else {
            const size_t space = text.find(' ', L);
            if (space != std::string::npos && space <= M) {
                text[space] = '\n';
                breakAt = space;
            } else {
                const size_t before = text.rfind(' ', L);
                // The backward search can run past s into lines already ended, and a space at s
                // itself would leave an empty line, so only a hit after s counts.
                if (before != std::string::npos && before > s) {
                    text[before] = '\n';
                    breakAt = before;
                } else {
                    text.insert(L, 1, '\n');
                    breakAt = L;
                }
            }
        }
        s = breakAt + 1;
    }
    text.pop_back();
}

std::string wordWrapped(std::string text, int width, int slack)
{
    wordWrap(text, width, slack);
    return text;
}

int loadResourceStringFields(int& id, int fieldCount, char** fields, char* buffer, int& used, int bufferSize,
                             char separator, bool allowMore)
{
    return loadResourceStringFields(stringTableText, id, fieldCount, fields, buffer, used, bufferSize, separator,
                                    allowMore);
}

// Reads entries id, id + 1 and so on until fieldCount fields are filled; returns 0, or 1 when the
// buffer runs short. The fields point into buffer, so they last only as long as it does. With ';'
// as separator and three fields wanted, the entries "A;B" and "C" give A, B and C, move id by 2
// and used by 6, the NULs included.
int loadResourceStringFields(ResourceTextSource source, int& id, int fieldCount, char** fields, char* buffer,
                             int& used, int bufferSize, char separator, bool allowMore)
{
    // Reporting the assertion does not end the call: each input that fails here is refused by the
    // next check as well.
    if (used < 0 || used >= bufferSize || buffer == nullptr) {
        if (getMessagingSystem().assertionFailed(kStrUtilsSource, __LINE__, -1, "ioff < limit")) {
            host::breakIntoDebugger();
        }
    }
    if (buffer == nullptr || used < 0 || bufferSize - used < kMinimumRoom) {
        reportInternalError(kStrUtilsSource, __LINE__, kTraceBufferShort);
        return 1;
    }
    // Without a place for the pointers no entry is read, and id and used stay as they are.
    if (fields == nullptr) {
        fieldCount = 0;
    }
    int next = 0;
    while (next < fieldCount && used < bufferSize) {
        char* const start = buffer + used;
        fields[next++] = start;

        // Copy the entry, leaving room for its NUL; a cut never splits a character.
        const std::string text = source(id);
        const size_t room = static_cast<size_t>(bufferSize - used - 1);
        size_t n = text.size();
        if (n > room) {
            n = 0;
            for (size_t len = 0; n < text.size() && n + (len = charLength(text, n)) <= room;) {
                n += len;
            }
        }
        std::memcpy(start, text.data(), n);
        start[n] = '\0';
        // An entry that had to be cut leaves at most three bytes, so it always ends here. On this
        // return id and used still stand at the refused entry, and its field points to the copied
        // text, not yet split.
        if (bufferSize - used - static_cast<int>(n) - 1 < kMinimumRoom) {
            reportInternalError(kStrUtilsSource, __LINE__, kTraceBufferShort);
            return 1;
        }

        // Split it into fields in place.
        const std::string_view entry(start, n);
        size_t w = 0;
        bool protect = false;
        for (size_t r = 0; r < n;) {
            const size_t len = charLength(entry, r);
            const char c = start[r];
            // Line ends are dropped without touching protect, so a backslash still protects a
            // separator that follows after a line break.
            if (len == 1 && (c == '\r' || c == '\n')) {
                ++r;
                continue;
            }
            if (len == 1 && c == separator && !protect) {
                // With all fields filled, the rest of the entry is dropped and id still moves past
                // it. allowMore only silences the report; the result is 0 either way.
                if (next >= fieldCount) {
                    if (!allowMore) {
                        reportInternalError(kStrUtilsSource, __LINE__, kTraceTooManyFields);
                    }
                    break;
                }
                start[w++] = '\0';
                fields[next++] = start + w;
                ++r;
                continue;
            }
            // A backslash protects the character after it and stays in the field itself. With ';'
            // as separator, a\;b remains one field, whereas in a\\;b the second backslash is the
            // protected one and the text splits.
            protect = len == 1 && c == '\\' && !protect;
            // Dropped line ends leave w behind r, and the two ranges may then overlap, which
            // memmove allows and memcpy does not.
            std::memmove(start + w, start + r, len);
            w += len;
            r += len;
        }
        start[w] = '\0';
        // Counts the bytes kept, not those copied, so the next entry starts right after this one's
        // NUL and reuses the room of dropped line ends.
        used += static_cast<int>(w) + 1;
        ++id;
    }
    if (bufferSize > 1000 && bufferSize - used < kMinimumRoom) {
        reportInternalError(kStrUtilsSource, __LINE__, kTraceBufferShort);
        return 1;
    }
    return 0;
}

// Digits give 0 to 9 and letters of either case 10 to 30, so 'B' and 'b' are both 11 and 'U' is
// 30. Anything else gives -1.
int floorCharValue(char c)
{
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'U') {
        return c - 'A' + 10;
    }
    if (c >= 'a' && c <= 'u') {
        return c - 'a' + 10;
    }
    return -1;
}

// The inverse of floorCharValue, always in upper case: 'b' goes to 11 and comes back as 'B'. A
// value outside 0 to 30 gives '0', so the result alone does not tell it from a real 0.
char floorChar(int value)
{
    if (value >= 0 && value <= 9) {
        return static_cast<char>('0' + value);
    }
    if (value >= 10 && value <= 30) {
        return static_cast<char>('A' + value - 10);
    }
    return '0';
}

// The result is a byte offset, not a count of characters, and -1 stands for not found or a null
// text. The terminating NUL is not part of the search.
int findChar(const char* text, char c)
{
    const std::string_view view = viewOf(text);
    for (size_t i = 0; i < view.size();) {
        const size_t len = charLength(view, i);
        if (len == 1 && view[i] == c) {
            return static_cast<int>(i);
        }
        i += len;
    }
    return -1;
}

int findLastChar(const char* text, char c)
{
    const std::string_view view = viewOf(text);
    // The scan runs forward and remembers the latest hit, because character boundaries are worked
    // out from the start of the text.
    int found = -1;
    for (size_t i = 0; i < view.size();) {
        const size_t len = charLength(view, i);
        if (len == 1 && view[i] == c) {
            found = static_cast<int>(i);
        }
        i += len;
    }
    return found;
}

char toUpperAscii(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// Works in place and returns the new length, 0 for null. Leading spaces go, and each later run of
// spaces shrinks to one, including a run at the end. For example "  main  st-EAST" becomes "Main
// St-East".
int titleCase(char* text)
{
    if (text == nullptr) {
        return 0;
    }
    const size_t n = std::strlen(text);
    const std::string_view view(text, n);
    size_t r = 0;
    while (r < n && text[r] == ' ') {
        ++r;
    }
    size_t w = 0;
    bool wordStart = true;
    bool afterSpace = false;
    while (r < n) {
        const size_t len = charLength(view, r);
        if (len > 1) {
            // Writing stays behind reading, so the bytes ahead are still the original ones.
            std::memmove(text + w, text + r, len);
            w += len;
            r += len;
            // A multi-byte character is copied unchanged but still counts as the start of its
            // word, so an ASCII letter after it is lowered.
            wordStart = false;
            afterSpace = false;
            continue;
        }
        char c = text[r++];
        if (c == ' ') {
            if (!afterSpace) {
                text[w++] = ' ';
            }
            afterSpace = true;
            wordStart = true;
            continue;
        }
        afterSpace = false;
        if (isAsciiLetter(c)) {
            c = wordStart ? toUpperAscii(c) : toLowerAscii(c);
        }
        text[w++] = c;
        // Besides a space only a hyphen or a slash starts a new word. After a digit or an
        // apostrophe letters are lowered: "2ND" gives "2nd" and "O'NEIL" gives "O'neil".
        wordStart = c == '-' || c == '/';
    }
    text[w] = '\0';
    return static_cast<int>(w);
}

std::string titleCased(std::string text)
{
    // titleCase stops at the first NUL, and the resize cuts off whatever lies behind the new end.
    text.resize(static_cast<size_t>(titleCase(text.data())));
    return text;
}

int compareStrings(std::string_view a, std::string_view b, bool ignoreCase)
{
    // An empty text on either side compares equal to everything, so 0 does not prove that the
    // texts are the same, and the result is no sorting order for lists that may hold empty texts.
    if (a.empty() || b.empty()) {
        return 0;
    }
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        // Comparing as unsigned puts bytes from 0x80 up after ASCII, whether or not char is signed
        // on the platform.
        auto x = static_cast<unsigned char>(ignoreCase ? toLowerAscii(a[i]) : a[i]);
        auto y = static_cast<unsigned char>(ignoreCase ? toLowerAscii(b[i]) : b[i]);
        if (x != y) {
            return x < y ? -1 : 1;
        }
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// The list holds NUL-terminated entries and ends with an empty one. The result keeps every NUL:
// the entries A and B give five bytes, A, NUL, B, NUL, NUL. Null gives an empty string, an empty
// list a single NUL.
std::string multiStringToString(const char* list)
{
    if (list == nullptr) {
        return {};
    }
    const char* p = list;
    while (*p != '\0') {
        p += std::strlen(p) + 1;
    }
    return std::string(list, static_cast<size_t>(p - list) + 1);
}

std::string filterToMultiString(std::string filter)
{
    std::replace(filter.begin(), filter.end(), ',', '\0');
    // This NUL ends the last entry, and the terminator that c_str() supplies then serves as the
    // closing empty entry. Two commas in a row make an empty entry, at which a reader of the list
    // stops.
    filter.push_back('\0');
    return filter;
}

const char* formatLengthShort(double length)
{
    // The returned pointer refers to this one string, so the next call overwrites the text; copy
    // it to keep two results.
    static std::string text;
    text = gLengthSubdivisions == 16 ? std::to_string(toInt(length)) : numberText(length * 0.01, 2, true);
    return text.c_str();
}

// The four parts joined together give the path again: "C:\a.b\file.txt" splits into "C:", "\a.b\",
// "file" and ".txt". A null output is skipped. The outputs are cleared before the path is read, so
// path must not point into one of them.
void splitPath(const char* path, std::string* drive, std::string* folder, std::string* name,
               std::string* extension)
{
    for (std::string* out : {drive, folder, name, extension}) {
        if (out != nullptr) {
            out->clear();
        }
    }
    const std::string_view view = viewOf(path);
    if (view.empty()) {
        return;
    }
    constexpr size_t npos = std::string_view::npos;
    size_t colon = npos;
    size_t firstSeparator = npos;
    size_t lastSeparator = npos;
    size_t lastDot = npos;
    for (size_t i = 0; i < view.size();) {
        const size_t len = charLength(view, i);
        if (len == 1) {
            const char c = view[i];
            if (c == ':' && colon == npos) {
                colon = i;
            } else if (c == '\\' || c == '/') {
                if (firstSeparator == npos) {
                    firstSeparator = i;
                }
                lastSeparator = i;
            } else if (c == '.') {
                // The last dot wins, so "a.tar.gz" has the extension ".gz", and ".profile" is all
                // extension with an empty name.
                lastDot = i;
            }
        }
        i += len;
    }
    // A colon further on belongs to a file or folder name, not to a drive.
    const size_t driveEnd = (colon != npos && (firstSeparator == npos || colon < firstSeparator)) ? colon + 1 : 0;
    // Without a separator the folder is empty and the name starts right after the drive:
    // "C:file.txt" gives "C:" and "file".
    const size_t folderEnd = lastSeparator != npos ? lastSeparator + 1 : driveEnd;
    // A dot in a folder name is no extension of the file.
    const size_t dot = (lastDot != npos && lastDot >= folderEnd) ? lastDot : view.size();
    if (drive != nullptr) {
        drive->assign(view.substr(0, driveEnd));
    }
    if (folder != nullptr) {
        folder->assign(view.substr(driveEnd, folderEnd - driveEnd));
    }
    if (name != nullptr) {
        name->assign(view.substr(folderEnd, dot - folderEnd));
    }
    if (extension != nullptr) {
        extension->assign(view.substr(dot));
    }
}

// Each run of whitespace shrinks to its first character, which is kept as it is: a tab followed by
// spaces stays a tab. Runs at either end disappear.
std::string collapseWhitespace(const std::string& text, bool lowerCase)
{
    size_t r = 0;
    while (r < text.size() && isSpaceByte(text[r])) {
        ++r;
    }
    std::string result;
    result.reserve(text.size() - r);
    bool afterSpace = false;
    for (; r < text.size(); ++r) {
        const char c = text[r];
        const bool space = isSpaceByte(c);
        if (space && afterSpace) {
            continue;
        }
        afterSpace = space;
        result.push_back(lowerCase ? toLowerAscii(c) : c);
    }
    // Runs are already down to one character, so removing a single one is enough.
    if (!result.empty() && isSpaceByte(result.back())) {
        result.pop_back();
    }
    return result;
}

namespace {

// A copy in which each character that occurs in chars is written copies times
// and every other character once.
std::string repeatMatchingChars(const std::string& text, const std::string& chars, int copies)
{
    std::string result;
    result.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const size_t len = charLength(text, i);
        // With copies at 0 a matching character vanishes, with 2 it is doubled: doubleChars on
        // "50%" with "%" gives "50%%".
        const int n = containsChar(chars, text, i, len) ? copies : 1;
        for (int k = 0; k < n; ++k) {
            result.append(text, i, len);
        }
        i += len;
    }
    return result;
}

} // namespace

std::string doubleChars(const std::string& text, const std::string& chars)
{
    return repeatMatchingChars(text, chars, 2);
}

std::string removeChars(const std::string& text, const std::string& chars)
{
    return repeatMatchingChars(text, chars, 0);
}

// Collects bytes, so a multi-byte character enters the set as its separate bytes.
std::set<char> charSetOf(const std::string& text)
{
    return std::set<char>(text.begin(), text.end());
}

std::u16string widen(const std::string& text)
{
    std::u16string result;
    result.reserve(text.size());
    for (const char c : text) {
        // Each byte is sign-extended, not decoded: 0xE9 becomes 0xFFE9. narrow keeps the low byte,
        // so it restores a text that went through here exactly.
        result.push_back(static_cast<char16_t>(static_cast<int16_t>(static_cast<signed char>(c))));
    }
    return result;
}

std::string narrow(const std::u16string& text)
{
    std::string result;
    result.reserve(text.size());
    for (const char16_t unit : text) {
        result.push_back(static_cast<char>(static_cast<unsigned char>(unit & 0xFF)));
    }
    return result;
}

// A free name stays as it is; with "Wall" and "Wall_1" taken, "Wall" becomes "Wall_2". The new
// name is not added to names, so the caller must insert it before asking for another.
void makeUniqueName(std::string& name, const std::set<std::string>& names)
{
    if (names.count(name) == 0) {
        return;
    }
    // The set is finite, so a free number turns up at most names.size() + 1 tries on.
    for (size_t number = 1;; ++number) {
        std::string candidate = name + "_" + std::to_string(number);
        if (names.count(candidate) == 0) {
            name = std::move(candidate);
            return;
        }
    }
}

const char* internString(const char* text)
{
    if (text == nullptr) {
        return nullptr;
    }
    // Equal texts get the same pointer. Set nodes do not move when others are inserted and no
    // entry is erased here, so the pointers stay valid until the static is destroyed at exit.
    static std::set<std::string, std::less<>> table;
    return table.emplace(text).first->c_str();
}

// The token pattern: a run of digits or a run of anything else.
struct NaturalOrderLess::Pattern {
    boost::regex expression{"(\\d+)|([^\\d]+)", boost::regex::perl};
};

namespace {

std::shared_ptr<const NaturalOrderLess::Pattern> sharedPattern()
{
    // The expression is compiled on the first call, and every default-constructed comparator
    // shares it.
    static const auto pattern = std::make_shared<const NaturalOrderLess::Pattern>();
    return pattern;
}

// Compares two tokens: digit runs by their value (the shorter left-padded with
// '0'), anything else by the lower-case text, character by character.
int compareTokens(const boost::ssub_match& a, bool aDigits, const boost::ssub_match& b, bool bDigits,
                  const std::ctype<char>& ctype)
{
    // Both alternatives of the pattern need at least one character, so a token is never empty and
    // its first character can be dereferenced.
    const std::string_view x(&*a.first, static_cast<size_t>(a.length()));
    const std::string_view y(&*b.first, static_cast<size_t>(b.length()));
    if (aDigits && bDigits) {
        // Padding compares numbers of any length without converting them, so nothing overflows: 7
        // against 12 is compared as 07 against 12, and 01 equals 1.
        const size_t n = std::max(x.size(), y.size());
        const size_t padX = n - x.size();
        const size_t padY = n - y.size();
        for (size_t i = 0; i < n; ++i) {
            const char cx = i < padX ? '0' : x[i - padX];
            const char cy = i < padY ? '0' : y[i - padY];
            if (cx != cy) {
                return cx < cy ? -1 : 1;
            }
        }
        return 0;
    }
    const size_t n = std::min(x.size(), y.size());
    for (size_t i = 0; i < n; ++i) {
        const auto cx = static_cast<unsigned char>(ctype.tolower(x[i]));
        const auto cy = static_cast<unsigned char>(ctype.tolower(y[i]));
        if (cx != cy) {
            return cx < cy ? -1 : 1;
        }
    }
    return x.size() == y.size() ? 0 : (x.size() < y.size() ? -1 : 1);
}

} // namespace

NaturalOrderLess::NaturalOrderLess() : mPattern(sharedPattern()) {}

bool NaturalOrderLess::operator()(const std::string& a, const std::string& b) const
{
    // Lower-casing follows the global locale, so a container ordered by this comparator relies on
    // that locale staying the same while it holds names.
    const std::ctype<char>& ctype = std::use_facet<std::ctype<char>>(std::locale());
    const boost::regex& expression = mPattern->expression;
    boost::sregex_iterator ia(a.begin(), a.end(), expression);
    boost::sregex_iterator ib(b.begin(), b.end(), expression);
    const boost::sregex_iterator end;
    for (; ia != end && ib != end; ++ia, ++ib) {
        // Submatch 0 is the whole token, and submatch 1 matched only for digits. "Item 2" and
        // "Item 10" tie on "Item " and are decided by 02 against 10.
        const int c = compareTokens((*ia)[0], (*ia)[1].matched, (*ib)[0], (*ib)[1].matched, ctype);
        if (c != 0) {
            return c < 0;
        }
    }
    if (ia != end || ib != end) {
        // The name with fewer tokens is a prefix of the other and comes first.
        return ia == end;
    }
    // Equivalent names ("Item 01" and "item 1") keep a fixed order.
    return a < b;
}

std::string toLowerAscii(std::string text)
{
    for (char& c : text) {
        c = toLowerAscii(c);
    }
    return text;
}

// Knows only %s for a string, %d for a long long, and %%. "%d of %s" with 3 and "x" gives "3 of
// x". Any mismatch in kind or number returns the pattern unchanged, never a half-filled text.
std::string formatChecked(const std::string& pattern, const std::vector<FormatArgument>& arguments)
{
    std::string out;
    size_t next = 0;
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != '%') {
            out += pattern[i];
            continue;
        }
        if (i + 1 >= pattern.size()) {
            return pattern;
        }
        const char conversion = pattern[++i];
        if (conversion == '%') {
            out += '%';
            continue;
        }
        if (next >= arguments.size()) {
            return pattern;
        }
        const FormatArgument& argument = arguments[next++];
        if (conversion == 's' && std::holds_alternative<std::string>(argument)) {
            // The argument is appended without being scanned, so a percent sign inside it is plain
            // text.
            out += std::get<std::string>(argument);
        } else if (conversion == 'd' && std::holds_alternative<long long>(argument)) {
            out += std::to_string(std::get<long long>(argument));
        } else {
            return pattern;
        }
    }
    // Arguments left over count as a mismatch too.
    return next == arguments.size() ? out : pattern;
}
