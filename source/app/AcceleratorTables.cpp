/*
 * Keeps keyboard shortcuts in named tables, finds which commands a key already triggers, and turns
 * the shortcuts into wxWidgets accelerator tables and readable texts. Entries hold key codes in a
 * stored numbering that differs from the toolkit's: toolkitKeyCode converts them on the way to a
 * wxAcceleratorTable or to makeHotKeyText, while searches compare the stored codes. Tables and
 * texts are filled together, and the texts are filed under a command's alias, so an alias has to
 * be set before the entries it affects are added.
 */
#include "app/AcceleratorTables.h"

#include <cctype>
#include <set>

#include <wx/accel.h>
#include <wx/defs.h>

#include "shell/StringTable.h"
#include "app/UserHotkeysIO.h"
#include "error/MessagingSystem.h"

namespace {

// The key names of the keys that have no character of their own.
struct KeyName {
    // A toolkit code (WXK_ value); a stored code has to pass through toolkitKeyCode before it is
    // looked up here.
    int code;
    const char* name;
};

// Searched from the top, so the first entry with a code gives its name. Function keys are absent
// because virtualKeyName builds their names.
const KeyName kKeyNames[] = {
    {WXK_BACK, "Backspace"},       {WXK_DELETE, "Delete"},       {WXK_START, "Start"},
    {WXK_LBUTTON, "Left Button"},  {WXK_RBUTTON, "Right Button"}, {WXK_CANCEL, "Break"},
    {WXK_MBUTTON, "Middle Button"}, {WXK_CLEAR, "Num 5"},        {WXK_SHIFT, "Shift"},
    {WXK_ALT, "Alt"},              {WXK_CONTROL, "Ctrl"},        {WXK_MENU, "Menu"},
    {WXK_PAUSE, "Pause"},          {WXK_CAPITAL, "Caps Lock"},   {WXK_END, "End"},
    {WXK_HOME, "Home"},            {WXK_LEFT, "Left"},           {WXK_UP, "Up"},
    {WXK_RIGHT, "Right"},          {WXK_DOWN, "Down"},           {WXK_SELECT, "Select"},
    {WXK_PRINT, "Print"},          {WXK_EXECUTE, "Execute"},     {WXK_SNAPSHOT, "Prnt Scrn"},
    {WXK_INSERT, "Insert"},        {WXK_HELP, "Help"},           {WXK_NUMPAD0, "Num 0"},
    {WXK_NUMPAD1, "Num 1"},        {WXK_NUMPAD2, "Num 2"},       {WXK_NUMPAD3, "Num 3"},
    {WXK_NUMPAD4, "Num 4"},        {WXK_NUMPAD5, "Num 5"},       {WXK_NUMPAD6, "Num 6"},
    {WXK_NUMPAD7, "Num 7"},        {WXK_NUMPAD8, "Num 8"},       {WXK_NUMPAD9, "Num 9"},
    {WXK_MULTIPLY, "Num *"},       {WXK_ADD, "Num +"},           {WXK_SEPARATOR, "Separator"},
    {WXK_SUBTRACT, "Num -"},       {WXK_DECIMAL, "Num Del"},     {WXK_DIVIDE, "Num /"},
    {WXK_NUMLOCK, "Num Lock"},     {WXK_SCROLL, "Scroll Lock"},  {WXK_PAGEUP, "Page Up"},
    {WXK_PAGEDOWN, "Page Down"},   {WXK_NUMPAD_ENTER, "Num Enter"}, {WXK_NUMPAD_MULTIPLY, "Num *"},
    {WXK_NUMPAD_ADD, "Num +"},     {WXK_NUMPAD_SUBTRACT, "Num -"}, {WXK_NUMPAD_DECIMAL, "Num Del"},
    {WXK_NUMPAD_DIVIDE, "Num /"},  {WXK_WINDOWS_LEFT, "Left Windows"}, {WXK_WINDOWS_RIGHT, "Right Windows"},
    {WXK_WINDOWS_MENU, "Application"},
};

// The name of a key that is no character: the function keys by number, the
// others from the table; null for a key that is a character.
const char* virtualKeyName(int code, std::string& buffer)
{
    if (code >= WXK_F1 && code <= WXK_F24) {
        // The result points into the caller's buffer and holds only while that buffer lives
        // unchanged. WXK_F1 + 4 gives 4 + 1, hence "F5".
        buffer = "F" + std::to_string(code - WXK_F1 + 1);
        return buffer.c_str();
    }
    for (const KeyName& key : kKeyNames) {
        if (key.code == code) {
            return key.name;
        }
    }
    return nullptr;
}

// Codes from WXK_START up stand for keys without a character. Delete is 127, below that range, so
// it needs its own test.
bool isVirtualKey(int code)
{
    return code == WXK_DELETE || code >= WXK_START;
}

// The system's name of a virtual key; null where it has none.
const char* systemKeyName(int systemCode, bool extended, std::string& buffer)
{
    if (extended && systemCode == WXK_RETURN) {
        return virtualKeyName(WXK_NUMPAD_ENTER, buffer);
    }
    return virtualKeyName(systemCode, buffer);
}

} // namespace

int keyToSystemKey(int keyCode, bool& isVirtual, bool& extended)
{
    // Keypad Enter becomes plain Return plus the extended flag, the pair systemKeyName turns back
    // into "Num Enter". isVirtual is set by hand because WXK_RETURN is 13, which isVirtualKey
    // would take for a character.
    if (keyCode == WXK_NUMPAD_ENTER) {
        isVirtual = true;
        extended = true;
        return WXK_RETURN;
    }
    isVirtual = isVirtualKey(keyCode);
    switch (keyCode) {
    case WXK_DELETE:
    case WXK_END:
    case WXK_HOME:
    case WXK_LEFT:
    case WXK_UP:
    case WXK_RIGHT:
    case WXK_DOWN:
    case WXK_INSERT:
    case WXK_PAGEUP:
    case WXK_PAGEDOWN:
    case WXK_NUMPAD_SUBTRACT:
        extended = true;
        break;
    default:
        extended = false;
        break;
    }
    return keyCode;
}

// Expects a toolkit code. The parts are joined in the fixed order Ctrl, Shift, Alt, key with
// nothing put between them, so any separator has to come with the resource strings.
std::string makeHotKeyText(int keyCode, int flags)
{
    std::string text;
    if ((flags & kAccelCtrl) != 0) {
        text += loadResourceString(8972);
    }
    if ((flags & kAccelShift) != 0) {
        text += loadResourceString(8973);
    }
    if ((flags & kAccelAlt) != 0) {
        text += loadResourceString(8974);
    }
    bool isVirtual = false;
    bool extended = false;
    const int systemCode = keyToSystemKey(keyCode, isVirtual, extended);
    if (isVirtual) {
        // A key the system cannot name leaves the modifiers alone.
        std::string buffer;
        if (const char* name = systemKeyName(systemCode, extended, buffer)) {
            text += name;
        }
        return text;
    }
    switch (systemCode) {
    case 9: text += loadResourceString(8976); break;
    case 10:
    case 13: text += loadResourceString(6940); break;
    case 27: text += loadResourceString(6941); break;
    case 32: text += loadResourceString(8975); break;
    // The cast keeps the argument in the range toupper accepts. 'z' and 'Z' both show as "Z".
    default: text += static_cast<char>(std::toupper(static_cast<unsigned char>(systemCode))); break;
    }
    return text;
}

std::vector<std::string> getAcceleratorTableNames(int32_t command)
{
    return UserHotkeysIO::contextsOfCommand(command);
}

// Convert a code exactly once: the two numberings overlap, so a result can be a stored code too.
// WXK_END is 312, for example, and a second pass would make it WXK_PAGEUP.
int toolkitKeyCode(int storedCode)
{
    // The stored numbering's Page Up and Page Down before End, and its two
    // pairs of keypad page keys.
    constexpr int kStoredPageUp = 312;
    constexpr int kStoredPageDown = 313;
    constexpr int kStoredEnd = 314;
    constexpr int kStoredKeypadPrior = 382;
    constexpr int kStoredKeypadPageUp = 383;
    constexpr int kStoredKeypadNext = 384;
    constexpr int kStoredKeypadPageDown = 385;
    constexpr int kStoredLast = 399;
    if (storedCode == kStoredPageUp) {
        return WXK_PAGEUP;
    }
    if (storedCode == kStoredPageDown) {
        return WXK_PAGEDOWN;
    }
    if (storedCode == kStoredKeypadPrior || storedCode == kStoredKeypadPageUp) {
        return WXK_NUMPAD_PAGEUP;
    }
    if (storedCode == kStoredKeypadNext || storedCode == kStoredKeypadPageDown) {
        return WXK_NUMPAD_PAGEDOWN;
    }
    // With the two page keys taken out, the rest of this run keeps its order and shifts by one
    // constant: 314 becomes WXK_END, 315 becomes WXK_HOME.
    if (storedCode >= kStoredEnd && storedCode < kStoredKeypadPrior) {
        return storedCode - (kStoredEnd - WXK_END);
    }
    // The same shift after the keypad page keys: 386 becomes WXK_NUMPAD_END and 399 lands 13 codes
    // above it.
    if (storedCode > kStoredKeypadPageDown && storedCode <= kStoredLast) {
        return storedCode - (kStoredKeypadPageDown + 1 - WXK_NUMPAD_END);
    }
    // Codes below 312, characters among them, and codes above 399 are the same in both numberings.
    return storedCode;
}

// Stores an unmodified letter in upper case, so 'z' (122) becomes 'Z' (90); getToolkitEntries
// relies on this when it adds the lower-case twin. With any modifier the code stays as given. The
// range test comes before isalpha so that larger key codes are not cut down to a letter.
AcceleratorEntry makeAcceleratorEntry(int flags, int keyCode, int32_t command)
{
    int stored = keyCode;
    if (flags == 0 && keyCode <= 126 && keyCode >= 0 && std::isalpha(static_cast<unsigned char>(keyCode))) {
        stored = std::toupper(static_cast<unsigned char>(keyCode));
    }
    return {flags, stored, command};
}

// Maps each command to a position in mEntries. With several entries for one command the last wins:
// commands 10, 20, 10 give 10 at position 2 and 20 at 1. Entries added later are not indexed until
// this runs again.
void AcceleratorTable::buildIndex()
{
    mIndex.clear();
    for (size_t position = 0; position < mEntries.size(); ++position) {
        mIndex[mEntries[position].command] = position;
    }
}

std::vector<AcceleratorEntry> AcceleratorTable::getToolkitEntries() const
{
    std::vector<AcceleratorEntry> entries = mEntries;
    // Walks mEntries while appending to the copy, so growth cannot invalidate the loop. An
    // unmodified 'Z' gains a 'z' entry for the same command, so both cases trigger it.
    for (const AcceleratorEntry& entry : mEntries) {
        if (entry.flags == 0 && entry.keyCode >= 'A' && entry.keyCode <= 'Z') {
            entries.push_back({0, entry.keyCode - 'A' + 'a', entry.command});
        }
    }
    for (AcceleratorEntry& entry : entries) {
        entry.keyCode = toolkitKeyCode(entry.keyCode);
    }
    return entries;
}

wxAcceleratorTable AcceleratorTable::toWxTable() const
{
    const std::vector<AcceleratorEntry> entries = getToolkitEntries();
    if (entries.empty()) {
        return wxNullAcceleratorTable;
    }
    std::vector<wxAcceleratorEntry> wxEntries;
    wxEntries.reserve(entries.size());
    for (const AcceleratorEntry& entry : entries) {
        // The flags go to wxWidgets unchanged, so the kAccel values have to match its wxACCEL
        // ones.
        wxEntries.emplace_back(entry.flags, entry.keyCode, entry.command);
    }
    return wxAcceleratorTable(static_cast<int>(wxEntries.size()), wxEntries.data());
}

void AcceleratorTables::addTable(const std::string& name, std::vector<AcceleratorEntry> entries)
{
    if (aTables.count(name) != 0) {
        getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "aTables.find(name) == aTables.end()");
    }
    for (const AcceleratorEntry& entry : entries) {
        // A command has one text, so the last entry filed under its alias decides it.
        mHotKeyTexts[aliasOf(entry.command)] = makeHotKeyText(toolkitKeyCode(entry.keyCode), entry.flags);
    }
    aTables[name] = AcceleratorTable(std::move(entries));
}

void AcceleratorTables::addEntry(const std::string& tableName, int32_t command, int keyCode, int flags)
{
    // Creates the table if the name is new, and does not check whether the key is already taken;
    // callers ask findCommandsForKey first.
    aTables[tableName].getEntries().push_back(makeAcceleratorEntry(flags, keyCode, command));
    mHotKeyTexts[aliasOf(command)] = makeHotKeyText(toolkitKeyCode(keyCode), flags);
}

int AcceleratorTables::addEntryToCommandTables(int32_t command, int keyCode, int flags)
{
    const std::vector<std::string> names = getAcceleratorTableNames(command);
    for (const std::string& name : names) {
        addEntry(name, command, keyCode, flags);
    }
    // Zero means the command belongs to no table and nothing was added.
    return static_cast<int>(names.size());
}

std::set<int32_t> AcceleratorTables::findCommandsForKey(int32_t command, int keyCode, int flags) const
{
    return findCommandsForKey(getAcceleratorTableNames(command), keyCode, flags);
}

// keyCode is compared in stored form, so an unmodified letter has to be passed in upper case.
// Commands sharing an alias count once in the result.
std::set<int32_t> AcceleratorTables::findCommandsForKey(const std::vector<std::string>& tableNames, int keyCode,
                                                        int flags) const
{
    std::set<int32_t> found;
    for (const std::string& name : tableNames) {
        const auto table = aTables.find(name);
        if (table == aTables.end()) {
            return found;
        }
        for (const AcceleratorEntry& entry : table->second.getEntries()) {
            if (entry.keyCode == keyCode && entry.flags == flags) {
                found.insert(aliasOf(entry.command));
            }
        }
    }
    return found;
}

void AcceleratorTables::setCommandAlias(int32_t command, int32_t shownAs)
{
    mCommandAliases[command] = shownAs;
}

// Follows one step only: with 1 shown as 2 and 2 shown as 3, command 1 gives 2.
int32_t AcceleratorTables::aliasOf(int32_t command) const
{
    const auto alias = mCommandAliases.find(command);
    return alias == mCommandAliases.end() ? command : alias->second;
}

void AcceleratorTables::addEditBehaviorKeys()
{
    const struct {
        int keyCode;
        int flags;
    } keys[] = {{90, kAccelAlt}, {47, kAccelAlt}, {90, 0}, {47, 0}, {88, 0}, {46, 0}, {67, 0}, {44, 0}, {70, 0}};
    for (const auto& key : keys) {
        // A key already bound in the command's tables keeps its binding, so other shortcuts have
        // to be in place before this runs. Each key is tested separately, and a key this command
        // already holds is not added twice.
        if (findCommandsForKey(kEditBehaviorCommand, key.keyCode, key.flags).empty()) {
            addEntryToCommandTables(kEditBehaviorCommand, key.keyCode, key.flags);
        }
    }
}

// Returns an indexed copy, or an empty table for an unknown name; changes to the copy do not reach
// the stored table.
AcceleratorTable AcceleratorTables::getTable(const std::string& name) const
{
    const auto table = aTables.find(name);
    if (table == aTables.end()) {
        return {};
    }
    AcceleratorTable copy = table->second;
    copy.buildIndex();
    return copy;
}

std::string AcceleratorTables::getHotKeyText(int32_t command) const
{
    // Looks up the id as given, without aliasOf, so an aliased command's text is found under the
    // id it is shown as.
    const auto text = mHotKeyTexts.find(command);
    return text == mHotKeyTexts.end() ? std::string() : text->second;
}
