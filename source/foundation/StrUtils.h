#pragma once
// Text helpers shared by the whole program.
//
// Text is UTF-8. Scans that look for a given character treat a multi-byte
// sequence as one character, so that a byte inside a sequence is never taken
// for a separator, a dot or a case-changeable letter.
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// ASCII letters in lower case; every other byte (UTF-8 included) as it is,
// whatever the process locale.
constexpr char toLowerAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}
std::string toLowerAscii(std::string text);

// Every backslash followed by 'n' becomes one line feed.
void unescapeNewlines(std::string& text);

// Breaks a text into lines of about width characters: at a line feed, at a
// space just past the width (within slack), at the last space before it, or,
// failing all, by inserting a line feed at the width.
void wordWrap(std::string& text, int width, int slack);
std::string wordWrapped(std::string text, int width, int slack);

// Where a structured resource string comes from: the text of an id, "" when
// the id has none.
using ResourceTextSource = std::string (*)(int id);

// Loads several fields from consecutive string-table entries into one buffer.
// Entries from id on are copied to buffer + used; each entry starts a new
// field, and an unprotected separator inside an entry ends the current field
// and starts the next one. A backslash is kept and protects the character
// after it; carriage returns and line feeds are dropped. When every field slot
// is taken, the rest of the entry is dropped (an internal error unless
// allowMore). On return, id is the entry after the last one read, used the
// bytes now taken (each entry's text and its NUL) and fields[i] point into
// the buffer; slots not reached are left as they were.
// Nothing is written at or beyond buffer + bufferSize. 0 on success, 1 when
// the buffer ran short (fewer than 20 bytes left).
int loadResourceStringFields(int& id, int fieldCount, char** fields, char* buffer, int& used, int bufferSize,
                             char separator, bool allowMore);
// The same, with the entries taken from another source.
int loadResourceStringFields(ResourceTextSource source, int& id, int fieldCount, char** fields, char* buffer,
                             int& used, int bufferSize, char separator, bool allowMore);

// The floor character of legacy plan-file extensions: '0'-'9' for floors 0-9,
// 'A'-'U' for 10-30 (lower case reads back as well). floorCharValue gives -1
// for any other character and floorChar gives '0' for any other number.
int floorCharValue(char c);
char floorChar(int value);

// Byte index of the first (last) occurrence of c, -1 when absent or for a null
// string. Bytes inside multi-byte characters are not matched.
int findChar(const char* text, char c);
int findLastChar(const char* text, char c);

// 'a'-'z' to upper case; other values unchanged.
char toUpperAscii(char c);

// Title case in place: leading spaces dropped, runs of spaces made one, the
// letter at the start of a word (after a space, '-' or '/') upper case and
// every other ASCII letter lower case. Returns the new length.
int titleCase(char* text);
std::string titleCased(std::string text);

// 0 when either string is empty. Otherwise -1, 0 or 1: byte by byte as
// unsigned values, or with ASCII letters compared without case.
int compareStrings(std::string_view a, std::string_view b, bool ignoreCase);

// The bytes of a list of NUL-terminated strings ending with an empty string,
// the final NULs included; "" for a null list.
std::string multiStringToString(const char* list);
// A filter list for file dialogs: every ',' becomes a NUL and a NUL is appended.
std::string filterToMultiString(std::string filter);

// A short length text for status lines: imperial lengths (16 subdivisions)
// rounded to a whole number, others times 0.01 with two decimals and the
// user's decimal separator. The text stays valid until the next call.
const char* formatLengthShort(double length);

// Splits a path into its drive ("C:"), folder (with its trailing separator),
// name (without extension) and extension (with its dot). Either '\' or '/'
// separates folders; a drive is a ':' before the first separator, and an
// extension is a dot in the last component. Each output may be null; those
// given are emptied first.
void splitPath(const char* path, std::string* drive, std::string* folder, std::string* name,
               std::string* extension);

// Leading whitespace dropped, runs of whitespace cut to their first
// character, one trailing whitespace character removed; ASCII letters lower
// case when asked. Bytes of 0x80 and above are copied and are never whitespace.
std::string collapseWhitespace(const std::string& text, bool lowerCase);

// A copy in which every character that occurs in chars is written twice.
std::string doubleChars(const std::string& text, const std::string& chars);
// A copy without the characters that occur in chars.
std::string removeChars(const std::string& text, const std::string& chars);
// The distinct bytes of a string.
std::set<char> charSetOf(const std::string& text);

// Byte strings to 16-bit strings: each byte is sign-extended (0x80 becomes
// 0xFF80), and narrow keeps the low 8 bits, so a widened string narrows back
// unchanged.
std::u16string widen(const std::string& text);
std::string narrow(const std::u16string& text);

// Leaves the name when it is not in the set; otherwise takes the first of
// name_1, name_2, ... that is not.
void makeUniqueName(std::string& name, const std::set<std::string>& names);

// A pointer to a process-wide copy of the text: equal texts give the same
// pointer, valid until the program ends. Null gives null. GUI thread only.
const char* internString(const char* text);

// Orders names as people read them: runs of digits by their value ("item2"
// before "item10"), other runs by their lower-case text. A name that is a
// prefix of another in this sense comes first, and names that are still
// equivalent are ordered by their bytes, so that the order is total and any
// sort with it gives the same result.
class NaturalOrderLess {
public:
    NaturalOrderLess();
    bool operator()(const std::string& a, const std::string& b) const;

    struct Pattern;

private:
    std::shared_ptr<const Pattern> mPattern;
};

// Fills a printf-style pattern taken from a data file. Only "%s" (a text
// argument), "%d" (an integer argument) and "%%" are accepted, and the
// conversions must match the arguments in number and kind; any other
// pattern is given back as it stands, so that a damaged data file can never
// make the program read arguments it was not given.
using FormatArgument = std::variant<std::string, long long>;
std::string formatChecked(const std::string& pattern, const std::vector<FormatArgument>& arguments);
