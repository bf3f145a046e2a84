/*
 * Builds lineStyle objects from the two-line text notation, with a Boost.Spirit Classic grammar
 * for the pattern line. Control runs from the file reader, which trims lines and picks the
 * section, to the step that pairs each header with the line after it, and on to makeLineStyle,
 * which parses one pair. The grammar's actions write into the style while it is still matching, so
 * a style counts only once the whole pattern has matched. A refused pair travels as
 * std::invalid_argument, which the pairing step turns into a message before it goes on.
 */
#include "draw/LineStyleNotation.h"

#include <cctype>
#include <charconv>
#include <fstream>
#include <stdexcept>

#include <boost/spirit/include/classic_core.hpp>

#include "error/MessagingSystem.h"
#include "shell/StringTable.h"

namespace {

namespace sp = boost::spirit::classic;

constexpr const char* kLineStyleNotationSource = "LineStyle";
constexpr int kNotALineStyleHeader = 8635;
constexpr int kNotLineStyleData = 8636;
constexpr int kUnparsableLineStyle = 8637;
constexpr int kBadDefinitionMessage = 272032175;
constexpr int kFileNotOpenedMessage = 272032178;

bool isBlank(char c)
{
    // std::isspace is undefined for negative values other than EOF, and a plain char above 127 may
    // be negative, hence the cast.
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

std::string trimmedInLineStyleNotation(const char* first, const char* last)
{
    while (first != last && isBlank(*first)) {
        ++first;
    }
    // Stops at the already advanced first, so text made only of blanks gives an empty string.
    while (last != first && isBlank(*(last - 1))) {
        --last;
    }
    return std::string(first, last);
}

std::string trimmedInLineStyleNotation(const std::string& text)
{
    return trimmedInLineStyleNotation(text.data(), text.data() + text.size());
}

[[noreturn]] void fail(int stringId, const std::string& line)
{
    // The finished message travels as the exception's text, and parseLineStyleLines passes it on
    // through what().
    throw std::invalid_argument(formatMessageText(loadResourceString(stringId), {line}));
}

// What the grammar's actions build: the style, and the one text element
// that every text item of the pattern starts from.
struct Building {
    lineStyle& style;
    // Not reset between items: after ["A",F,S=2] an item ["B",F,X=1] still has height 2, because
    // only its text, font and xOffset are set anew.
    lineStyleElement text;
};

// The value of a number the grammar matched, correctly rounded (the
// grammar's own conversion is not), whatever the locale.
double numberValue(const char* first, const char* last)
{
    // real_p accepts a leading plus but std::from_chars does not, so "+0.5" is converted as "0.5".
    if (first != last && *first == '+') {
        ++first;
    }
    // Stays 0.0 when from_chars cannot give a value, for example for a number too large for a
    // double.
    double value = 0.0;
    std::from_chars(first, last, value);
    return value;
}

struct AddLength {
    Building& b;
    void operator()(const char* first, const char* last) const
    {
        lineStyleElement element;
        element.length = numberValue(first, last);
        b.style.addElement(element);
    }
};

struct AddText {
    Building& b;
    void operator()(const char*, const char*) const { b.style.addElement(b.text); }
};

// The pointer to member lets one action fill either the text or the font. Blanks at both ends of
// the matched run are dropped.
struct SetString {
    Building& b;
    std::string lineStyleElement::*field;
    void operator()(const char* first, const char* last) const { b.text.*field = trimmedInLineStyleNotation(first, last); }
};

struct SetNumber {
    Building& b;
    double lineStyleElement::*field;
    void operator()(const char* first, const char* last) const { b.text.*field = numberValue(first, last); }
};

// The pattern grammar. Blanks are skipped before every literal, number and
// text run by the rules themselves (not by a skipper), so that blanks after
// the last item are left over and the pattern is refused.
struct LineStyleParser : sp::grammar<LineStyleParser> {
    explicit LineStyleParser(Building& building) : b(building) {}
    Building& b;

    // Spirit instantiates this for the scanner type in use. The rules refer to one another by
    // reference, so they have to be members that live as long as the definition.
    template <typename Scanner>
    struct definition {
        sp::rule<Scanner> pattern, item, textItem, quoted, fontName, parameter, number;

        explicit definition(const LineStyleParser& self)
        {
            Building& b = self.b;
            const auto ws = *sp::space_p;
            const auto lit = [&](char c) { return ws >> sp::ch_p(c); };
            number = ws >> sp::real_p;
            // The action sits on the run between the quotes, so the quotes are not stored; the run
            // may be empty.
            quoted = ws >> sp::ch_p('"') >>
                     (*(sp::print_p - sp::ch_p('"')))[SetString{b, &lineStyleElement::text}] >> sp::ch_p('"');
            fontName = ws >> (+(sp::print_p - sp::ch_p(',')))[SetString{b, &lineStyleElement::font}];
            // A bare real_p would hand its action a double. The sequence with eps_p, which matches
            // nothing, makes Spirit pass the matched characters instead, as numberValue needs
            // them. The leading ws stays outside the action, so the range starts at the number.
            parameter = (lit('S') >> lit('=') >> ws >> (sp::real_p >> sp::eps_p)[SetNumber{b, &lineStyleElement::height}]) |
                        (lit('R') >> lit('=') >> ws >> (sp::real_p >> sp::eps_p)[SetNumber{b, &lineStyleElement::rotation}]) |
                        (lit('X') >> lit('=') >> ws >> (sp::real_p >> sp::eps_p)[SetNumber{b, &lineStyleElement::xOffset}]) |
                        (lit('Y') >> lit('=') >> ws >> (sp::real_p >> sp::eps_p)[SetNumber{b, &lineStyleElement::yOffset}]);
            textItem = lit('[') >> quoted >> lit(',') >> fontName >> *(lit(',') >> parameter) >> lit(']');
            // AddText hangs on the complete bracket, so it runs after the text, font and
            // parameters of that item have been stored.
            item = (ws >> (sp::real_p >> sp::eps_p)[AddLength{b}]) | textItem[AddText{b}];
            // At least one item is required: "A" alone is refused, while "A,0.5,-0.25" adds two
            // elements, 0.5 and -0.25.
            pattern = lit('A') >> +(lit(',') >> item);
        }

        const sp::rule<Scanner>& start() const { return pattern; }
    };
};

void reportBadDefinition(const std::string& text)
{
    getMessagingSystem().report(kLineStyleNotationSource, __LINE__, kInformation, kBadDefinitionMessage, nullptr, {}, {text});
}

} // namespace

lineStyle makeLineStyle(const std::string& header, const std::string& pattern)
{
    // The test for empty comes first because front() on an empty string is undefined.
    if (header.empty() || header.front() != '*') {
        fail(kNotALineStyleHeader, header);
    }
    if (pattern.empty() || pattern.front() != 'A') {
        fail(kNotLineStyleData, pattern);
    }
    lineStyle style;
    const size_t comma = header.find(',');
    // Only the first comma divides: in "*DASH,Dashes" it stands at index 5, so the name is the 4
    // characters from index 1 and the description starts at index 6. Without a comma the rest of
    // the line is the name.
    style.setName(header.substr(1, comma == std::string::npos ? std::string::npos : comma - 1));
    style.setDescription(comma == std::string::npos ? std::string() : header.substr(comma + 1));
    Building building{style, lineStyleElement()};
    const LineStyleParser grammar(building);
    const char* first = pattern.data();
    const char* last = first + pattern.size();
    const sp::parse_info<const char*> result = sp::parse(first, last, *sp::space_p >> grammar);
    // A partial match also ends here: "A,1,x" matches up to "A,1" and stops, which leaves full
    // false.
    if (!result.full) {
        fail(kUnparsableLineStyle, pattern);
    }
    return style;
}

std::vector<lineStyle> parseLineStyleLines(const std::vector<std::string>& lines)
{
    // Comments go before the pairing, so one standing between a header and its pattern does not
    // part them.
    std::vector<std::string> kept;
    for (const std::string& line : lines) {
        if (!line.empty() && line.front() != ';') {
            kept.push_back(line);
        }
    }
    std::vector<lineStyle> styles;
    for (size_t i = 0; i < kept.size(); ++i) {
        if (kept[i].front() != '*') {
            continue;
        }
        // A header on the last line has no pattern: it is reported as one
        // whose data is missing.
        const std::string pattern = i + 1 < kept.size() ? kept[i + 1] : std::string();
        try {
            styles.push_back(makeLineStyle(kept[i], pattern));
        } catch (const std::invalid_argument& error) {
            reportBadDefinition(error.what());
        }
        // Steps over the pattern line, also when the definition was refused, so that line is not
        // looked at as a header.
        ++i;
    }
    return styles;
}

std::vector<lineStyle> readLineStyleFile(const std::string& path)
{
    std::ifstream file(path);
    if (!file) {
        getMessagingSystem().report(kLineStyleNotationSource, __LINE__, kWarning, kFileNotOpenedMessage, nullptr, {}, {path});
        return {};
    }
    std::vector<std::string> lines;
    bool inSection = false;
    std::string line;
    while (std::getline(file, line)) {
        // Trimming also removes the carriage return of CRLF files and trailing blanks, which the
        // grammar would refuse.
        const std::string text = trimmedInLineStyleNotation(line);
        if (text == "LINESTYLES") {
            // Drops what was gathered before the section. In a file without this line everything
            // gathered is parsed, and empty lines do not end the reading.
            lines.clear();
            inSection = true;
        } else if (!text.empty()) {
            lines.push_back(text);
        } else if (inSection) {
            break;
        }
    }
    return parseLineStyleLines(lines);
}
