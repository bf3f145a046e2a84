#pragma once
// The message catalogue: user texts of the message codes, read from "ERROR.INT"
// in the program folder on the first lookup.
#include <istream>
#include <map>
#include <string>

class MessageCatalog {
public:
    MessageCatalog() = default;

    // Reads the entries of a catalogue file; a missing file gives no entries.
    void load(const std::string& path);
    void parse(std::istream& in);

    // The entry of the code, or the fall-back text (string 2031).
    std::string text(int code) const;
    bool contains(int code) const { return mTexts.count(code) != 0; }
    size_t size() const { return mTexts.size(); }

private:
    std::map<int, std::string> mTexts;
};

// The program folder followed by "ERROR.INT"; empty without a program folder.
std::string getMessageCatalogPath();

// The process's catalogue, loaded on the first call.
const MessageCatalog& getMessageCatalog();

// A copy of the code's text, or the fall-back text.
std::string getErrorMessageText(int code);
