#include "error/MessageCatalog.h"

#include <fstream>

#include "shell/AppPaths.h"
#include "shell/StringTable.h"

namespace {

constexpr int kFallbackTextId = 2031;

bool isCatalogueSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

std::string trimmedInMessageCatalog(const std::string& text)
{
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && isCatalogueSpace(text[begin])) {
        ++begin;
    }
    while (end > begin && isCatalogueSpace(text[end - 1])) {
        --end;
    }
    return text.substr(begin, end - begin);
}

// Every backslash followed by the letter n becomes a line break.
std::string unescapedNewlines(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            out += '\n';
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

} // namespace

void MessageCatalog::load(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (in) {
        parse(in);
    }
}

void MessageCatalog::parse(std::istream& in)
{
    while (in.good() && in.peek() != std::char_traits<char>::eof()) {
        if (in.peek() != '-') {
            break;
        }
        in.get();
        int code = 0;
        if (!(in >> code)) {
            break;
        }
        std::string text;
        while (in.peek() != '-' && in.good() && in.peek() != std::char_traits<char>::eof()) {
            if (!text.empty()) {
                text += ' ';
            }
            std::string line;
            std::getline(in, line);
            // Files written on Windows end their lines with a carriage return.
            if (!line.empty() && line.back() == '\r') {
                line.pop_back();
            }
            text += line;
        }
        mTexts.emplace(code, trimmedInMessageCatalog(unescapedNewlines(text)));
    }
}

std::string MessageCatalog::text(int code) const
{
    const auto found = mTexts.find(code);
    if (found != mTexts.end()) {
        return found->second;
    }
    return loadResourceString(kFallbackTextId);
}

std::string getMessageCatalogPath()
{
    const std::string folder = getProgramFolder();
    if (folder.empty()) {
        return {};
    }
    return folder + "ERROR.INT";
}

const MessageCatalog& getMessageCatalog()
{
    static const MessageCatalog catalog = [] {
        MessageCatalog loaded;
        const std::string path = getMessageCatalogPath();
        if (!path.empty()) {
            loaded.load(path);
        }
        return loaded;
    }();
    return catalog;
}

std::string getErrorMessageText(int code)
{
    return getMessageCatalog().text(code);
}
