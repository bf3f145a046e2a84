#include "app/MenuMgr.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <utility>

#include <wx/image.h>
#include <wx/menu.h>

#include "shell/AppPaths.h"
#include "app/MenuBarWrapper.h"
#include "app/MenuResources.h"
#include "shell/CommandIds.h"
#include "shell/PrefMgr.h"
#include "shell/StringTable.h"
#include "shell/ToolbarMgr.h"
#include "shell/TovelView.h"
#include "app/applicationManager.h"
#include "app/frameWindow.h"
#include "error/MessagingSystem.h"
#include "foundation/FileUtils.h"
#include "foundation/OsVersion.h"
#include "foundation/HotKeyCommandTable.h"
#include "foundation/StrUtils.h"
#include "text/KeywordInserter.h"

MenuMgr* gMenuMgr = nullptr;

namespace {

constexpr int32_t kBlankIcon = 100;
constexpr int32_t kFileMenuTitle = 8953;
// The text macros popup of the context menus.
constexpr size_t kTextMacrosPopup = 1;

// Each item of the text macros popup shows the keyword it inserts in
// parentheses after its name (the percent item the one sign it gives).
// GTK shows only real key combinations in a menu's accelerator column, so
// the keyword joins the item's text.
void showMacroKeywords(wxMenu& menu)
{
    const auto& table = KeywordInserter::getMacroTable();
    for (wxMenuItem* item : menu.GetMenuItems()) {
        if (wxMenu* sub = item->GetSubMenu()) {
            showMacroKeywords(*sub);
            continue;
        }
        const auto found = table.find(item->GetId());
        if (found == table.end() || found->second.mKeyword.empty()) {
            continue;
        }
        const std::string keyword = item->GetId() == KeywordInserter::kPercent ? "%" : found->second.mKeyword;
        item->SetItemLabel(item->GetItemLabel().BeforeFirst('\t') + " (" + wxString::FromUTF8(keyword) + ")");
    }
}

// A mode's toolbar button pressed or released checks or unchecks the mode's
// item in the frame's menu bar.
const bool gPressedStateShownInMenus = [] {
    ToolbarMgr::setPressedShower([](int32_t commandId) {
        if (gFrameWindow != nullptr) {
            gFrameWindow->syncMenuCheck(commandId);
        }
    });
    return true;
}();

HotKeyTextSource& hotKeySource()
{
    static HotKeyTextSource source;
    return source;
}

const char* resourceName(int kind)
{
    switch (kind) {
    case kMenuInit: return "TovelInitMenu";
    case kMenuMaterial: return "TovelMaterialMenu";
    case kMenuRaytrace: return "TovelRaytraceMenu";
    case kMenuToolbar: return "TovelToolbarMenu";
    case kMenuContext: return "VarorErivuraRaro";
    case kMenuMain: return "TovelMainMenu";
    default: return "";
    }
}

int clampedFileMenuCount()
{
    return std::clamp(getPrefMgr().getInt(kPrefFileMenuCount), 0, 100);
}

wxString toWx(const std::string& text)
{
    return wxString::FromUTF8(text);
}

// Whether the menu is the searched one or holds it below its items.
bool holdsMenu(wxMenu* menu, wxMenu* searched)
{
    if (menu == nullptr) {
        return false;
    }
    if (menu == searched) {
        return true;
    }
    for (wxMenuItem* item : menu->GetMenuItems()) {
        if (holdsMenu(item->GetSubMenu(), searched)) {
            return true;
        }
    }
    return false;
}

bool barHoldsMenu(wxMenuBar* bar, wxMenu* searched)
{
    if (bar == nullptr) {
        return false;
    }
    for (size_t i = 0; i < bar->GetMenuCount(); ++i) {
        if (holdsMenu(bar->GetMenu(i), searched)) {
            return true;
        }
    }
    return false;
}

// The text of the first item with the id, searched depth first.
const NativeMenuItem* findNativeItem(const NativeMenu& menu, int32_t id)
{
    for (const NativeMenuItem& item : menu.items) {
        if (item.popup) {
            if (const NativeMenuItem* found = findNativeItem(*item.popup, id)) {
                return found;
            }
        } else if (item.id == id && (item.state & kMenuStateSeparator) == 0) {
            return &item;
        }
    }
    return nullptr;
}

} // namespace

std::string getCommandMenuText(int32_t command)
{
    // The toolbar's list of commands first, then the main menu (commands of
    // the 3D menu that have no button).
    static const std::unique_ptr<NativeMenu> names = loadMenuResource(resourceName(kMenuToolbar));
    static const std::unique_ptr<NativeMenu> main = loadMenuResource(resourceName(kMenuMain));
    const NativeMenuItem* item = names ? findNativeItem(*names, command) : nullptr;
    if (item == nullptr && main) {
        item = findNativeItem(*main, command);
    }
    return item != nullptr ? item->text : std::string();
}

HotKeyTextSource setHotKeyTextSource(HotKeyTextSource source)
{
    return std::exchange(hotKeySource(), std::move(source));
}

std::string getCommandHotKeyText(int32_t command)
{
    if (hotKeySource()) {
        return hotKeySource()(command);
    }
    return gApp != nullptr ? gApp->getAcceleratorTables().getHotKeyText(command) : std::string();
}

std::string resolveRecentPath(const std::string& path)
{
    if (fileExists(path)) {
        return path;
    }
    const std::filesystem::path file(path);
    if (file.extension() == ".plan") {
        std::filesystem::path legacy = file;
        legacy.replace_extension(".pl1");
        if (fileExists(legacy.string())) {
            return legacy.string();
        }
    }
    return {};
}

void removeRedundantSeparators(wxMenu* menu)
{
    if (menu == nullptr) {
        return;
    }
    bool previousWasSeparator = true; // a leading separator counts as following one
    for (size_t i = 0; i < menu->GetMenuItemCount();) {
        wxMenuItem* item = menu->FindItemByPosition(i);
        if (item->IsSeparator() && previousWasSeparator) {
            menu->Destroy(item);
            continue;
        }
        previousWasSeparator = item->IsSeparator();
        ++i;
    }
    const size_t count = menu->GetMenuItemCount();
    if (count > 0 && menu->FindItemByPosition(count - 1)->IsSeparator()) {
        menu->Destroy(menu->FindItemByPosition(count - 1));
    }
}

MenuMgr::MenuMgr() = default;

MenuMgr::~MenuMgr()
{
    for (auto& [kind, record] : mMenus) {
        // A bar the frame still shows is the frame's to delete.
        if (record.bar != nullptr && (gFrameWindow == nullptr || gFrameWindow->GetMenuBar() != record.bar)) {
            delete record.bar;
        }
        record.bar = nullptr;
    }
    if (gMenuMgr == this) {
        gMenuMgr = nullptr;
    }
}

std::string MenuMgr::makeItemLabel(int32_t id, const std::string& label)
{
    std::string text = label.substr(0, label.find('\t'));
    const std::string hotKey = getCommandHotKeyText(id);
    if (!hotKey.empty()) {
        text += '\t';
        text += hotKey;
    }
    return text;
}

wxMenuBarWrapper* MenuMgr::getMenuBar(int kind)
{
    auto found = mMenus.find(kind);
    if (found == mMenus.end()) {
        MenuRecord record;
        record.native = loadMenuResource(resourceName(kind));
        found = mMenus.emplace(kind, std::move(record)).first;
    }
    MenuRecord& record = found->second;
    if (record.bar == nullptr) {
        std::vector<wxMenu*> menus;
        std::vector<wxString> titles;
        if (record.native) {
            for (size_t position = 0; position < record.native->getItemCount(); ++position) {
                titles.push_back(toWx(record.native->getItemText(position, 1024)));
                const NativeMenu* popup = record.native->getSubMenu(position);
                menus.push_back(popup != nullptr ? buildPopup(*popup) : new wxMenu(0L));
            }
        }
        if (kind == kMenuContext && menus.size() > kTextMacrosPopup) {
            showMacroKeywords(*menus[kTextMacrosPopup]);
        }
        record.bar = new wxMenuBarWrapper(menus.size(), menus.data(), titles.data());
    }
    return record.bar;
}

wxMenu* MenuMgr::getContextMenu(size_t index)
{
    wxMenuBar* bar = getMenuBar(kMenuContext);
    return index < bar->GetMenuCount() ? bar->GetMenu(index) : nullptr;
}

wxMenu* MenuMgr::buildPopup(const NativeMenu& native)
{
    auto* menu = new wxMenu(0L);
    for (size_t position = 0; position < native.getItemCount(); ++position) {
        const int32_t id = native.getItemId(position);
        const std::string text = native.getItemText(position);
        if (id == -1) {
            const NativeMenu* popup = native.getSubMenu(position);
            wxMenu* subMenu = popup != nullptr ? buildPopup(*popup) : new wxMenu(0L);
            appendItem(menu, wxID_ANY, text, {}, subMenu, kMenuItemNormal);
            continue;
        }
        const uint32_t state = native.getItemState(position);
        if ((state & kMenuStateSeparator) != 0) {
            menu->AppendSeparator();
            continue;
        }
        appendItem(menu, id, text, {}, nullptr,
                   (state & kMenuStateChecked) != 0 ? kMenuItemCheck : kMenuItemNormal);
        const size_t count = menu->GetMenuItemCount();
        if (count > 0) {
            menu->FindItemByPosition(count - 1)->Enable((state & kMenuStateGrayed) == 0);
        }
    }
    return menu;
}

bool MenuMgr::hasUsableIcon(int32_t id)
{
    return getCommandIcon(id).IsOk();
}

void MenuMgr::setItemIcons(wxMenuItem* item, int32_t iconId, bool check)
{
    // Icons only when the menus show them. A check item is drawn by the
    // toolkit as a check box that cannot carry a picture (setting one is
    // refused with a toolkit error), so it shows its check mark alone.
    if (!mShowIcons || check) {
        return;
    }
    if (hasUsableIcon(iconId)) {
        item->SetBitmap(wxBitmap(getCommandIcon(iconId)));
    }
}

void MenuMgr::appendItem(wxMenu* menu, int32_t id, const std::string& label, const std::string& help,
                         wxMenu* subMenu, int kind)
{
    if (kind == kMenuItemSeparator) {
        menu->AppendSeparator();
        return;
    }
    if (kind == kMenuItemCheck) {
        appendCheckItem(menu, id, label, help);
        return;
    }
    const wxString text = toWx(makeItemLabel(id, label));
    if (!mShowIcons) {
        if (subMenu != nullptr) {
            menu->Append(id, text, subMenu, toWx(help));
        } else {
            menu->Append(id, text, toWx(help));
        }
        return;
    }
    auto* item = new wxMenuItem(menu, id, text, toWx(help), wxITEM_NORMAL, subMenu);
    int32_t iconId = id;
    if (subMenu != nullptr) {
        iconId = 0;
        for (wxMenuItem* child : subMenu->GetMenuItems()) {
            if (!child->IsSeparator() && child->GetId() > 0 &&
                std::filesystem::exists(getProgramFolder() + "icons/btn" + std::to_string(child->GetId()) + "_24.png")) {
                iconId = child->GetId();
                break;
            }
        }
    }
    if (iconId > 0) {
        setItemIcons(item, iconId, false);
    }
    menu->Append(item);
}

void MenuMgr::appendCheckItem(wxMenu* menu, int32_t id, const std::string& label, const std::string& help)
{
    const wxString text = toWx(makeItemLabel(id, label));
    if (!mShowIcons) {
        menu->AppendCheckItem(id, text, toWx(help));
        return;
    }
    auto* item = new wxMenuItem(menu, id, text, toWx(help), wxITEM_CHECK);
    setItemIcons(item, id, true);
    menu->Append(item);
}

void MenuMgr::appendCommandItem(wxMenu* menu, int32_t id)
{
    appendItem(menu, id, getCommandMenuText(id), {}, nullptr, kMenuItemNormal);
}

void MenuMgr::appendCommandCheckItem(wxMenu* menu, int32_t id)
{
    appendCheckItem(menu, id, getCommandMenuText(id), {});
}

wxMenuItem* MenuMgr::findItem(wxMenuBar* bar, int32_t id) const
{
    if (bar != nullptr) {
        if (wxMenuItem* item = bar->FindItem(id)) {
            return item;
        }
    }
    if (gFrameWindow != nullptr && gFrameWindow->getWindowMenu() != nullptr) {
        return gFrameWindow->getWindowMenu()->FindItem(id);
    }
    return nullptr;
}

void MenuMgr::enableCommand(wxMenuBar* bar, int32_t id, bool enable)
{
    if (wxMenuItem* item = findItem(bar, id)) {
        item->Enable(enable);
    }
    ToolbarMgr::getInstance().enableCommand(id, enable);
}

void MenuMgr::checkCommand(wxMenuBar* bar, int32_t id, bool check)
{
    if (id < 0) {
        return;
    }
    wxMenuItem* item = findItem(bar, id);
    if (item != nullptr && item->IsCheckable()) {
        item->Check(check);
    }
    ToolbarMgr::getInstance().setButtonPressed(id, check);
}

void MenuMgr::disableObjectCommands(wxMenuBar* bar)
{
    for (int32_t id : {651, 652, 653, 445}) {
        enableCommand(bar, id, false);
    }
}

void MenuMgr::updateColorOffCheck(TovelView* view)
{
    if (view != nullptr && gFrameWindow != nullptr) {
        checkCommand(gFrameWindow->GetMenuBar(), 427, view->isColorOff());
    }
}

void MenuMgr::applyHotKeyLabels()
{
    std::vector<int32_t> commands;
    getHotKeyCommandTable().getCommandIds(commands);
    std::vector<int> kinds;
    for (const auto& [kind, record] : mMenus) {
        kinds.push_back(kind);
    }
    for (int kind : kinds) {
        wxMenuBar* bar = getMenuBar(kind);
        if (bar == nullptr) {
            return;
        }
        for (int32_t id : commands) {
            wxMenuItem* item = findItem(bar, id);
            if (item == nullptr) {
                continue;
            }
            const std::string current = item->GetItemLabel().utf8_string();
            const std::string wanted = makeItemLabel(id, current);
            if (wanted == current) {
                continue;
            }
            item->SetItemLabel(toWx(wanted));
            setItemIcons(item, id, item->IsCheckable());
        }
    }
}

void MenuMgr::addRecentFile(const std::string& path, bool rebuild)
{
    mRecentFilesDirty = true;
    const std::string resolved = resolveRecentPath(path);
    if (resolved.empty()) {
        return;
    }
    const size_t most = static_cast<size_t>(clampedFileMenuCount());
    mRecentList.erase(std::remove(mRecentList.begin(), mRecentList.end(), resolved), mRecentList.end());
    if (most != 0) {
        while (mRecentList.size() >= most) {
            mRecentList.pop_back();
        }
    } else {
        mRecentList.clear();
    }
    mRecentList.push_front(resolved);
    if (rebuild) {
        rebuildRecentFiles();
    }
}

void MenuMgr::refreshRecentFiles()
{
    mRecentFilesDirty = true;
    rebuildRecentFiles();
}

void MenuMgr::rebuildRecentFiles()
{
    if (gFrameWindow == nullptr) {
        return;
    }
    auto* bar = dynamic_cast<wxMenuBarWrapper*>(gFrameWindow->GetMenuBar());
    if (bar == nullptr) {
        return;
    }
    if (mRecentFilesDirty) {
        mRecentFilesShownIn.clear();
    } else if (mRecentFilesShownIn.count(bar) != 0 || mRecentFilesShownIn.empty()) {
        // This bar shows the list already, or nothing changed since start-up.
        return;
    }
    const wxString title = toWx(loadResourceString(kFileMenuTitle));
    wxMenu* fileMenu = nullptr;
    for (size_t i = 0; i < bar->GetMenuCount(); ++i) {
        if (bar->GetMenuLabel(i) == title) {
            fileMenu = bar->GetMenu(i);
            break;
        }
    }
    if (fileMenu == nullptr) {
        return;
    }
    for (size_t i = 0; i < fileMenu->GetMenuItemCount();) {
        wxMenuItem* item = fileMenu->FindItemByPosition(i);
        if (item->GetId() >= kFirstRecentFileId && item->GetId() <= kLastRecentFileId) {
            fileMenu->Destroy(item);
        } else {
            ++i;
        }
    }
    const size_t count = fileMenu->GetMenuItemCount();
    if (count == 0 || !fileMenu->FindItemByPosition(count - 1)->IsSeparator()) {
        fileMenu->AppendSeparator();
    }
    int32_t id = kFirstRecentFileId;
    for (const std::string& path : mRecentList) {
        if (id > kLastRecentFileId) {
            break;
        }
        appendItem(fileMenu, id, "&" + std::to_string(id - 23500) + " " + path, {}, nullptr, kMenuItemNormal);
        ++id;
    }
    mRecentFilesDirty = false;
    mRecentFilesShownIn.insert(bar);
}

void MenuMgr::loadRecentFiles()
{
    ErrorModeGuard quiet(kSemFailCriticalErrors);
    PrefMgr& prefs = getPrefMgr();
    for (int slot = clampedFileMenuCount() - 1; slot >= 0; --slot) {
        if (const char* path = prefs.getRecentFile(slot)) {
            addRecentFile(path, false);
        }
    }
}

void MenuMgr::storeRecentFiles()
{
    PrefMgr& prefs = getPrefMgr();
    for (int slot = 0; slot < PrefMgr::kRecentFileSlots; ++slot) {
        prefs.setRecentFile(slot, nullptr);
    }
    const size_t count = std::min(mRecentList.size(), static_cast<size_t>(clampedFileMenuCount()));
    for (size_t slot = 0; slot < count; ++slot) {
        prefs.setRecentFile(static_cast<int>(slot), internString(mRecentList[slot].c_str()));
    }
}

wxMenu* MenuMgr::findMenuByHandle(wxMenu* menu) const
{
    if (menu == nullptr) {
        return nullptr;
    }
    if (gFrameWindow != nullptr) {
        if (barHoldsMenu(gFrameWindow->GetMenuBar(), menu) || holdsMenu(gFrameWindow->getWindowMenu(), menu)) {
            return menu;
        }
    }
    const auto context = mMenus.find(kMenuContext);
    if (context != mMenus.end() && barHoldsMenu(context->second.bar, menu)) {
        return menu;
    }
    return nullptr;
}

int MenuMgr::onMenuChar(int character, wxMenu* menu, int highlighted, int& action) const
{
    action = kMenuCharIgnore;
    wxMenu* known = findMenuByHandle(menu);
    if (known == nullptr) {
        return -1;
    }
    const int typed = std::tolower(static_cast<unsigned char>(character));
    std::vector<int> matches;
    for (size_t position = 0; position < known->GetMenuItemCount(); ++position) {
        std::string label = known->FindItemByPosition(position)->GetItemLabel().utf8_string();
        std::transform(label.begin(), label.end(), label.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        const std::string::size_type amp = label.find('&');
        if (amp != std::string::npos && amp + 1 < label.size() &&
            static_cast<unsigned char>(label[amp + 1]) == typed) {
            matches.push_back(static_cast<int>(position));
        }
    }
    if (matches.empty()) {
        return -1;
    }
    if (matches.size() == 1) {
        action = kMenuCharExecute;
        return matches.front();
    }
    action = kMenuCharSelect;
    if (highlighted >= 0) {
        for (int match : matches) {
            if (match > highlighted) {
                return match;
            }
        }
    }
    return matches.front();
}

const wxImage& MenuMgr::getCommandIcon(int32_t id)
{
    if (id == 872) {
        id = kCommandSelectObjects;
    }
    const auto cached = mImages.find(id);
    if (cached != mImages.end() && cached->second->IsOk()) {
        return *cached->second;
    }
    if (cached != mImages.end() && id == kBlankIcon) {
        return *cached->second;
    }
    const std::string path = getProgramFolder() + "icons/btn" + std::to_string(id) + "_24.png";
    if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr) {
        wxImage::AddHandler(new wxPNGHandler);
    }
    auto image = std::make_unique<wxImage>();
    const bool loaded = std::filesystem::exists(path) && image->LoadFile(toWx(path), wxBITMAP_TYPE_PNG);
    if (loaded || id == kBlankIcon) {
        if (loaded) {
            image->SetMaskColour(192, 192, 192);
        }
        auto& slot = mImages[id];
        slot = std::move(image);
        return *slot;
    }
    const wxImage& blank = getCommandIcon(kBlankIcon);
    auto& slot = mImages[id];
    slot = std::make_unique<wxImage>(blank);
    return *slot;
}

wxImage MenuMgr::makeGreyedIcon(const wxImage& icon)
{
    if (!icon.IsOk()) {
        return wxImage();
    }
    wxImage grey = icon.Copy();
    unsigned char* data = grey.GetData();
    const size_t pixels = static_cast<size_t>(grey.GetWidth()) * static_cast<size_t>(grey.GetHeight());
    for (size_t i = 0; i < pixels; ++i) {
        unsigned char* pixel = data + i * 3;
        const double luma = 0.299 * pixel[0] + 0.587 * pixel[1] + 0.114 * pixel[2];
        const auto value = static_cast<unsigned char>(std::lround(std::min(255.0, luma)));
        const auto channel = static_cast<unsigned char>((value | 180) & 200);
        pixel[0] = pixel[1] = pixel[2] = channel;
    }
    if (icon.HasMask()) {
        grey.SetMaskColour(192, 192, 192);
    }
    return grey;
}
