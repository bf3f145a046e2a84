#pragma once
// The hot-key file "UserHotkeys.xml": the product that wrote it and the
// bindings of command ids to keystroke texts, validated against the
// program's own schema "UserHotkeys.xsd" of the hot-key folder.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

// The reader's own refusals ("XML version not supported", "no separate
// keystrokes", "bad # of plus signs").
class UserHotkeysIOException : public std::runtime_error {
public:
    explicit UserHotkeysIOException(const std::string& message) : std::runtime_error(message) {}
};

// One command element: the command id and its keystroke text.
struct UserHotkeyCommand {
    int32_t id = 0;
    std::string keyCodes;
    bool operator==(const UserHotkeyCommand&) const = default;
};

// The key code and modifier flags of a keystroke.
struct Keystroke {
    int keyCode = 0;
    int flags = 0;
    bool operator==(const Keystroke&) const = default;
};

// Reads the document at the path and answers its command elements in
// document order. A missing, unreadable, malformed or invalid document (the
// schema is always the one of the program's hot-key folder) throws the XML
// binding's parsing failure (xsd::cxx::tree::parsing<char>); a file refused
// by the version rule throws UserHotkeysIOException; a product version whose
// first two parts are no numbers throws boost::bad_lexical_cast.
std::vector<UserHotkeyCommand> readUserHotkeys(const std::string& path);

// The first keystroke of a keystroke text ("2+83;4+65" is Ctrl+S): throws
// UserHotkeysIOException for a text without exactly one '+' in its first
// keystroke, boost::bad_lexical_cast for a part that is no decimal integer.
Keystroke parseKeystroke(const std::string& keyCodes);

// Whether a product version text names major 11 with minor 4 or later;
// throws boost::bad_lexical_cast when its first two parts are no numbers.
bool needsFileVersionCheck(const std::string& productVersion);
