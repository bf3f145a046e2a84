#pragma once
// The files the toolbars are built from: toolbar files (which toolbar holds
// which buttons in which window kind), the toolbar set list
// "custTBSet.dat", and the library-item buttons "libraryItems.tbdata". All
// three are read, never written.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "library/libraryManager.h"

// The layout table: 20 layout states x 80 rows x 71 cells, -1 when empty.
// Row [s][r] is the r-th toolbar of state s: cell 0 the state, cells 1 to 6
// its bar settings (bar state, row, offset, rows of buttons, visible flag,
// docking side), cells 7 to 70 up to 64 command ids.
class ToolbarLayoutTable {
public:
    static constexpr int kStates = 20;
    static constexpr int kRows = 80;
    static constexpr int kCells = 71;
    static constexpr int kFirstButtonCell = 7;
    static constexpr int kMaxButtons = 64;

    ToolbarLayoutTable();
    void reset();
    int32_t cell(int state, int row, int index) const;
    void setCell(int state, int row, int index, int32_t value);
    // The first row of the state whose cell 0 is -1; 0 when none is free.
    int firstFreeRow(int state) const;
    // Toolbar names read from the file, by (row, state).
    std::map<std::pair<int, int>, std::string>& names() { return mNames; }
    const std::map<std::pair<int, int>, std::string>& names() const { return mNames; }

private:
    std::vector<int32_t> mCells;
    std::map<std::pair<int, int>, std::string> mNames;
};

// The first line of a toolbar file that is not a ".dat" file.
extern const char* const kToolbarFileFirstLine;

// Reads a toolbar file's name lines and number lines: true when the file
// opened, its first line matched (unless it is a ".dat" file) and at least
// one number line was read.
bool readToolbarFile(const std::string& path, std::vector<std::string>& names,
                     std::vector<std::vector<int32_t>>& numberLines);

// Fills the table and its names from a toolbar file; false on failure (a bad
// header is reported with the path). isRegistered tells the commands the
// default Raytrace toolbar of old files may carry.
bool readLayout(const std::string& path, ToolbarLayoutTable& table,
                const std::function<bool(int32_t)>& isRegistered);

// The toolbar set list: one toolbar file per set, and the current set.
class toolbarSet {
public:
    static constexpr const char* kDefaultElement = "custom tools.toolbar";

    toolbarSet();
    // Reads the set list file: false (the list kept) when it cannot be opened.
    bool read();
    void setPath(const std::string& path) { mPath = path; }
    const std::string& getPath() const { return mPath; }
    // The current set; one outside the list reads as set 0.
    uint32_t getCurrent() const;
    void setCurrent(uint32_t setNum);
    const std::string& getElement(uint32_t elNum) const;
    void setElement(uint32_t elNum, const std::string& path);
    size_t size() const { return mElements.size(); }
    // The file-name stem of a set's file: the name of its set command.
    std::string getElementName(uint32_t elNum) const;
    // The picture of a set's button: the stem + ".bmp" in the toolbar folder.
    std::string getBitmapPath(uint32_t elNum) const;

private:
    std::vector<std::string> mElements;
    uint32_t mCurrent = 0;
    std::string mPath;
};

// One library-item button: the library object bound to it.
struct libraryItemButton {
    bool mAssigned = false;
    int32_t mCommandId = -1;
    LibraryItemData mItem;
    std::string mName;
    std::string mLegacyReference;

    libraryItemButton() = default;
    explicit libraryItemButton(int32_t commandId) : mCommandId(commandId) {}
    const std::string& getName() const { return mName; }
    // "Place " and the name when bound, else "Place Library Object".
    std::string getCommandText() const;
    void setAssigned(bool assigned);
    // The library element of the item; empty when the button is not bound
    // or the element cannot be loaded.
    std::shared_ptr<libObjectElement> loadElement() const;

    // The button's action: an unbound button opens its dialog; a bound one
    // makes its library object the active element and starts placing it.
    // False when nothing is placed (no object, or one that cannot be loaded).
    bool activate();
    // A reference written by older files (its parts separated by ":" or "/")
    // is looked up in the open libraries when the item is not valid; found,
    // it becomes the item and the reference is emptied, else both stay and
    // the next press tries again.
    void resolveLegacyReference();
    // An item whose library file is no longer at its path is pointed at the
    // open library of the same file name, when there is one.
    void relocateDatabase();
    // Runs the dialog that binds the button to a library object.
    void openDialog();
    // What runs that dialog (the application installs it); installing one
    // answers the one it replaced.
    using DialogRunner = std::function<void(libraryItemButton& button)>;
    static DialogRunner setDialogRunner(DialogRunner runner);
};

// Reads "libraryItems.tbdata": every record, in file order, later ones
// replacing earlier ones of the same id. A damaged file (a count or a text
// longer than what is left, a command id that is no library-item button) is
// reported with its path and changes nothing. A missing file answers true
// and changes nothing.
bool readLibraryItemButtons(const std::string& path, std::map<int32_t, libraryItemButton>& items);
// Writes every record to "libraryItems.tbdata" in the newest layout (the
// version, the count, the records) through a new file renamed over the old
// one: false, the old file whole, when any step fails (reported with the
// path).
bool writeLibraryItemButtons(const std::string& path, const std::map<int32_t, libraryItemButton>& items);
