#include "dialogs/CopyrightDisplay.h"

#include <algorithm>
#include <cctype>

#include "dialogs/modalDialog.h"

namespace {

bool startsWebAddress(const std::string& word)
{
    // The lowered copy serves the comparison only; the caller keeps the address in its own letter
    // case.
    std::string lower(word);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return lower.rfind("http://", 0) == 0 || lower.rfind("https://", 0) == 0 || lower.rfind("www.", 0) == 0;
}

bool isSpaceChar(char c)
{
    // std::isspace is undefined for a negative value, which a char above 127 can be, hence the
    // cast.
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

// Single spaces between the words, none at the ends, and no separator left
// dangling at the end ("Acme -", "Acme,").
std::string tidiedCopyright(const std::string& text)
{
    std::string out;
    for (const char c : text) {
        if (isSpaceChar(c)) {
            if (!out.empty() && out.back() != ' ') {
                out += ' ';
            }
        } else {
            out += c;
        }
    }
    while (!out.empty() && (out.back() == ' ' || out.back() == '-' || out.back() == ',' || out.back() == ';' ||
                            out.back() == ':' || out.back() == '|')) {
        out.pop_back();
    }
    return out;
}

} // namespace

CopyrightLines splitCopyrightText(const std::string& text)
{
    CopyrightLines lines;
    size_t start = 0;
    while (start < text.size()) {
        while (start < text.size() && isSpaceChar(text[start])) {
            ++start;
        }
        size_t end = start;
        while (end < text.size() && !isSpaceChar(text[end])) {
            ++end;
        }
        std::string word = text.substr(start, end - start);
        // An address in brackets leaves with its brackets.
        const size_t opening = word.find_first_not_of("(<[");
        // For a word made only of brackets opening is npos, and substr would throw on it.
        if (!word.empty() && opening != std::string::npos && startsWebAddress(word.substr(opening))) {
            std::string address = word.substr(opening);
            while (!address.empty() && std::string(".,;:)>]").find(address.back()) != std::string::npos) {
                address.pop_back();
            }
            lines.web = address;
            // The cut runs from start to end, so the brackets and closing punctuation go with the
            // address. "Acme - " before an address that ends the text becomes "Acme - " plus a
            // space, which is tidied to "Acme".
            lines.copyright = tidiedCopyright(text.substr(0, start) + " " + text.substr(end));
            return lines;
        }
        start = end;
    }
    lines.copyright = tidiedCopyright(text);
    return lines;
}

CopyrightDisplay::CopyrightDisplay(modalDialog& dialog, int page, int32_t copyrightLabel, int32_t webLabel,
                                   int32_t copyrightText, int32_t webText, const std::string& text)
    : mLines(splitCopyrightText(text))
{
    dialog.setItemString(copyrightText, mLines.copyright, page);
    dialog.setItemString(webText, mLines.web, page);
    dialog.setItemVisible(copyrightLabel, !mLines.copyright.empty(), page);
    dialog.setItemVisible(copyrightText, !mLines.copyright.empty(), page);
    dialog.setItemVisible(webLabel, !mLines.web.empty(), page);
    dialog.setItemVisible(webText, !mLines.web.empty(), page);
}
