#pragma once
// The menu manager: builds the program's menu bars and context menus from
// the menu resources on first use, decorates items with icons and hot-key
// texts, enables and checks commands in the menus and on their toolbar
// buttons at once, keeps the recent-file list of the File menu, and answers
// typed mnemonic letters.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

class Document;
class TovelView;
class wxImage;
class wxMenu;
class wxMenuBar;
class wxMenuBarWrapper;
class wxMenuItem;
struct NativeMenu;

// Menu kinds.
constexpr int kMenuInit = 3;
constexpr int kMenuMaterial = 4;
constexpr int kMenuRaytrace = 5;
constexpr int kMenuToolbar = 6;
constexpr int kMenuContext = 7;
constexpr int kMenuMain = 8;

// Item kinds of appendItem (the toolkit's values).
constexpr int kMenuItemSeparator = -1;
constexpr int kMenuItemNormal = 0;
constexpr int kMenuItemCheck = 1;

// The ids of the recent-file items.
constexpr int32_t kFirstRecentFileId = 23501;
constexpr int32_t kLastRecentFileId = 23600;

// What onMenuChar asks the menu to do.
constexpr int kMenuCharIgnore = 0;
constexpr int kMenuCharExecute = 2;
constexpr int kMenuCharSelect = 3;

class MenuMgr {
public:
    MenuMgr();
    ~MenuMgr();
    MenuMgr(const MenuMgr&) = delete;
    MenuMgr& operator=(const MenuMgr&) = delete;

    // Items with icons; set once from the preferences at start-up.
    bool getShowIcons() const { return mShowIcons; }
    void setShowIcons(bool show) { mShowIcons = show; }

    // The kind's menu bar, built on first use; a kind without a resource
    // gives a bar without menus.
    wxMenuBarWrapper* getMenuBar(int kind);
    // A popup of the context-menu bar (0 the plan menu, 1 the text macros).
    wxMenu* getContextMenu(size_t index);

    void appendItem(wxMenu* menu, int32_t id, const std::string& label, const std::string& help, wxMenu* subMenu,
                    int kind);
    void appendCheckItem(wxMenu* menu, int32_t id, const std::string& label, const std::string& help);
    void appendCommandItem(wxMenu* menu, int32_t id);
    void appendCommandCheckItem(wxMenu* menu, int32_t id);

    // The item in the bar, else in the frame's Window menu, else null.
    wxMenuItem* findItem(wxMenuBar* bar, int32_t id) const;
    // Set the item (when there is one) and always the command's button.
    void enableCommand(wxMenuBar* bar, int32_t id, bool enable);
    void checkCommand(wxMenuBar* bar, int32_t id, bool check);
    void disableObjectCommands(wxMenuBar* bar);
    void updateColorOffCheck(TovelView* view);

    // Relabels the items of every loaded bar whose command has a hot key.
    void applyHotKeyLabels();

    // The recent files, most recent first.
    const std::deque<std::string>& getRecentFiles() const { return mRecentList; }
    void addRecentFile(const std::string& path, bool rebuild);
    void rebuildRecentFiles();
    void refreshRecentFiles();
    bool isRecentFilesDirty() const { return mRecentFilesDirty; }
    // Exchange with the preference manager's slots.
    void loadRecentFiles();
    void storeRecentFiles();

    // The item a typed letter picks in a menu: the answer is the item's
    // position and action one of the kMenuChar values. highlighted is the
    // position of the highlighted item, -1 when none is.
    int onMenuChar(int character, wxMenu* menu, int highlighted, int& action) const;
    // The menu as the manager knows it (in the frame's bar, its Window menu
    // or the context menus), else null.
    wxMenu* findMenuByHandle(wxMenu* menu) const;

    // The icon of a command (the blank icon when it has none); cached.
    const wxImage& getCommandIcon(int32_t id);
    // The greyed form of an icon; an unusable icon gives an empty image.
    static wxImage makeGreyedIcon(const wxImage& icon);

    // The label an item gets: cut at its tab, and the command's hot-key text
    // after a tab when it has one.
    static std::string makeItemLabel(int32_t id, const std::string& label);

private:
    struct MenuRecord {
        std::unique_ptr<NativeMenu> native;
        wxMenuBarWrapper* bar = nullptr; // owned
    };

    wxMenu* buildPopup(const NativeMenu& native);
    void setItemIcons(wxMenuItem* item, int32_t iconId, bool check);
    bool hasUsableIcon(int32_t id);

    bool mShowIcons = false;
    std::map<int32_t, std::unique_ptr<wxImage>> mImages;
    std::deque<std::string> mRecentList;
    std::map<int, MenuRecord> mMenus;
    bool mRecentFilesDirty = false;
    // The bars whose File menu shows the list as it is now; each bar is
    // rebuilt once after a change, when it is next installed.
    std::set<const wxMenuBar*> mRecentFilesShownIn;
};

// The program's menu manager while it exists, else null.
extern MenuMgr* gMenuMgr;

// The path to open for a recent entry: the path when the file exists, a
// missing ".plan" file's ".pl1" file when that exists, else "".
std::string resolveRecentPath(const std::string& path);

// Removes leading separators, every separator after another, and a trailing one.
void removeRedundantSeparators(wxMenu* menu);

// The menu label of a command as the toolbar commands name it; "" for a
// command without one.
std::string getCommandMenuText(int32_t command);

// The hot-key text of a command as the menus show it. The application's
// accelerator tables answer unless a source is installed (installing one
// answers the one it replaced; an empty one goes back to the tables).
using HotKeyTextSource = std::function<std::string(int32_t)>;
HotKeyTextSource setHotKeyTextSource(HotKeyTextSource source);
std::string getCommandHotKeyText(int32_t command);
