// The command surface of the library tree: the context menu of each kind of
// node, the label editor's small edit menu, the keys, and the commands they
// start.
#include <memory>
#include <utility>

#include <wx/dnd.h>
#include <wx/menu.h>
#include <wx/textctrl.h>

#include "app/MenuMgr.h"
#include "app/basePlanWindow.h"
#include "app/mdiWindow.h"
#include "cabinets/cabinet.h"
#include "error/VixException.h"
#include "foundation/ExpressionFailed.h"
#include "library/AddToLibraryBehavior.h"
#include "library/LibMgr.h"
#include "library/ui/LibraryPanel.h"
#include "model/lobject.h"
#include "openings/door.h"
#include "shell/StringTable.h"
#include "shell/TovelView.h"
#include "symbols/plantObject.h"

namespace {

constexpr const char* kMenuSource = "LibraryTreeMenus.cpp";

enum Command : int {
    kImport = 103,
    kAddSelected = 445,
    kNewFolder = 532,
    kDelete = 533,
    kRename = 535,
    kExpandAll = 560,
    kCollapseAll = 561,
    kRemoveLibrary = 583,
    kCopyToExport = 589,
    kExportLibrary = 679,
    kDeleteImportItems = 707,
    kDeleteExportItems = 708,
    kOpen = 20053,
    kNewMaterial = 20058,
    kNewImage = 20072,
    kNewPlantImage = 20112,
    kCut = 20194,
    kCopy = 20195,
    kPaste = 20196,
    kAddSelectedAs = 23487,
    kEditUndo = 5007,
    kEditCut = 5031,
    kEditCopy = 5032,
    kEditPaste = 5033,
    kEditSelectAll = 5037,
    kEditClear = 5038,
};
constexpr int32_t kTreeSelectObjectsMode = 359;

wxString menuText(int stringId)
{
    return wxString::FromUTF8(loadResourceString(stringId));
}

void appendEntry(wxMenu& menu, int id, int stringId)
{
    menu.Append(id, menuText(stringId));
}

void appendExpandEntries(wxMenu& menu)
{
    appendEntry(menu, kExpandAll, 8877);
    appendEntry(menu, kCollapseAll, 8876);
}

LibraryTreeControl::MenuPresenter& menuPresenter()
{
    static LibraryTreeControl::MenuPresenter presenter;
    return presenter;
}

} // namespace

LibraryTreeControl::MenuPresenter LibraryTreeControl::setMenuPresenter(MenuPresenter presenter)
{
    return std::exchange(menuPresenter(), std::move(presenter));
}

std::unique_ptr<wxMenu> LibraryTreeControl::createContextMenu(const wxTreeItemId& node)
{
    if (!node.IsOk()) {
        throwExpressionFailed("item.IsOk()", kMenuSource, __LINE__);
    }
    if (GetEditControl() != nullptr && mEditedNode == node) {
        return createEditMenu();
    }
    if (mPanelOwner == nullptr) {
        throw VixException(kMenuSource, __LINE__, kVixNullPointer, "mPanelOwner");
    }
    if (mPanelOwner->getBrowserMode() == LibraryPanel::kChooserMode) {
        return createBrowseMenu(node);
    }
    if (isItem(node)) {
        return isItemLocked(node) ? createLockedItemMenu(node) : createItemMenu(node);
    }
    if (isCategory(node)) {
        return createCategoryMenu(node);
    }
    return isItemLocked(node) ? createLockedFolderMenu(node) : createFolderMenu(node);
}

std::unique_ptr<wxMenu> LibraryTreeControl::createEditMenu()
{
    wxTextCtrl* editor = GetEditControl();
    auto menu = std::make_unique<wxMenu>();
    if (editor != nullptr && editor->CanUndo()) {
        appendEntry(*menu, kEditUndo, 10280);
        menu->AppendSeparator();
    }
    if (editor != nullptr && editor->CanCut()) {
        appendEntry(*menu, kEditCut, 10281);
    }
    if (editor != nullptr && editor->CanCopy()) {
        appendEntry(*menu, kEditCopy, 10282);
    }
    if (editor != nullptr && editor->CanPaste()) {
        appendEntry(*menu, kEditPaste, 10283);
    }
    appendEntry(*menu, kEditClear, 10284);
    menu->AppendSeparator();
    appendEntry(*menu, kEditSelectAll, 10285);
    return menu;
}

// The element an item's menu is for: the panel's current element, none
// when the panel has none (and the item then shows no menu).
std::shared_ptr<libObjectElement> LibraryTreeControl::getItemMenuElement(const wxTreeItemId& node) const
{
    if (!isItem(node)) {
        throwExpressionFailed("isItem(item)", kMenuSource, __LINE__);
    }
    return getPanelElement();
}

std::unique_ptr<wxMenu> LibraryTreeControl::createLockedItemMenu(const wxTreeItemId& node)
{
    const std::shared_ptr<libObjectElement> element = getItemMenuElement(node);
    if (!element) {
        return nullptr;
    }
    auto menu = std::make_unique<wxMenu>();
    appendEntry(*menu, kCopy, 10282);
    menu->AppendSeparator();
    appendEntry(*menu, kCopyToExport, 10252);
    menu->AppendSeparator();
    if (getPlantObject(element.get()) != nullptr) {
        appendEntry(*menu, kOpen, 10260);
    }
    return menu;
}

std::unique_ptr<wxMenu> LibraryTreeControl::createItemMenu(const wxTreeItemId& node)
{
    const std::shared_ptr<libObjectElement> element = getItemMenuElement(node);
    if (!element) {
        return nullptr;
    }
    auto menu = std::make_unique<wxMenu>();
    appendEntry(*menu, kCut, 10281);
    appendEntry(*menu, kCopy, 10282);
    menu->AppendSeparator();
    appendEntry(*menu, kDelete, 8390);
    appendEntry(*menu, kRename, 10250);
    appendEntry(*menu, kCopyToExport, 10252);
    menu->AppendSeparator();
    if (element->canOpenFromLibrary()) {
        appendEntry(*menu, kOpen, 10260);
    }
    return menu;
}

std::unique_ptr<wxMenu> LibraryTreeControl::createLockedFolderMenu(const wxTreeItemId& node)
{
    if (isItem(node)) {
        throwExpressionFailed("!isItem(item)", kMenuSource, __LINE__);
    }
    auto menu = std::make_unique<wxMenu>();
    appendEntry(*menu, kCopy, 10282);
    if (isLibraryRoot(node)) {
        menu->AppendSeparator();
        appendEntry(*menu, kRemoveLibrary, 10293);
    }
    if (ItemHasChildren(node)) {
        menu->AppendSeparator();
        appendExpandEntries(*menu);
        menu->AppendSeparator();
    }
    appendEntry(*menu, kCopyToExport, 10252);
    return menu;
}

std::unique_ptr<wxMenu> LibraryTreeControl::createCategoryMenu(const wxTreeItemId& node)
{
    if (isItem(node)) {
        throwExpressionFailed("!isItem(item)", kMenuSource, __LINE__);
    }
    auto menu = std::make_unique<wxMenu>();
    if (canPaste(node)) {
        appendEntry(*menu, kPaste, 10283);
    }
    if (canInsertInto(node)) {
        menu->AppendSeparator();
        appendNewMenu(*menu);
        appendAddMenu(*menu, node);
    }
    if (node == mExportCategory) {
        menu->AppendSeparator();
        appendEntry(*menu, kExportLibrary, 10264);
        appendEntry(*menu, kDeleteExportItems, 10265);
    } else if (node == mImportCategory) {
        menu->AppendSeparator();
        appendEntry(*menu, kImport, 10267);
        appendEntry(*menu, kExportLibrary, 10264);
        appendEntry(*menu, kDeleteImportItems, 10266);
    }
    if (ItemHasChildren(node)) {
        menu->AppendSeparator();
        appendExpandEntries(*menu);
    }
    return menu;
}

std::unique_ptr<wxMenu> LibraryTreeControl::createFolderMenu(const wxTreeItemId& node)
{
    if (isItem(node)) {
        throwExpressionFailed("!isItem(item)", kMenuSource, __LINE__);
    }
    auto menu = std::make_unique<wxMenu>();
    appendEntry(*menu, kCut, 10281);
    appendEntry(*menu, kCopy, 10282);
    if (canPaste(node)) {
        appendEntry(*menu, kPaste, 10283);
    }
    menu->AppendSeparator();
    appendNewMenu(*menu);
    appendAddMenu(*menu, node);
    appendEntry(*menu, kDelete, 8390);
    appendEntry(*menu, kRename, 10250);
    if (ItemHasChildren(node)) {
        menu->AppendSeparator();
        appendExpandEntries(*menu);
    }
    menu->AppendSeparator();
    appendEntry(*menu, kCopyToExport, 10252);
    return menu;
}

std::unique_ptr<wxMenu> LibraryTreeControl::createBrowseMenu(const wxTreeItemId& node)
{
    if (isItem(node) || !ItemHasChildren(node)) {
        return nullptr;
    }
    auto menu = std::make_unique<wxMenu>();
    appendExpandEntries(*menu);
    return menu;
}

void LibraryTreeControl::appendNewMenu(wxMenu& menu)
{
    auto* submenu = new wxMenu;
    appendEntry(*submenu, kNewFolder, 10270);
    submenu->AppendSeparator();
    appendEntry(*submenu, kNewMaterial, 10271);
    appendEntry(*submenu, kNewImage, 10272);
    appendEntry(*submenu, kNewPlantImage, 10262);
    menu.AppendSubMenu(submenu, menuText(6443));
}

void LibraryTreeControl::appendAddMenu(wxMenu& menu, const wxTreeItemId& node)
{
    if (!canAddSelectedObjects(node)) {
        return;
    }
    const std::pair<std::string, std::string> labels = getAddMenuLabels();
    auto* submenu = new wxMenu;
    submenu->Append(kAddSelected, wxString::FromUTF8(labels.first));
    if (canAddSelectedObjectsAs(node)) {
        submenu->Append(kAddSelectedAs, wxString::FromUTF8(labels.second));
    }
    menu.AppendSubMenu(submenu, menuText(2148));
}

std::pair<std::string, std::string> LibraryTreeControl::getAddMenuLabels()
{
    if (collectSelectedObjects().size() < 2) {
        return {loadResourceString(2149), loadResourceString(2151)};
    }
    return {loadResourceString(2150), loadResourceString(2152)};
}

bool LibraryTreeControl::canAddSelectedObjects(const wxTreeItemId& node) const
{
    if (isItem(node) || isItemLocked(node)) {
        return false;
    }
    const std::vector<lobject*> objects = collectSelectedObjects();
    if (objects.empty()) {
        return false;
    }
    for (const lobject* object : objects) {
        if (object != nullptr && !object->canAddToLibrary()) {
            return false;
        }
    }
    return true;
}

bool LibraryTreeControl::canAddSelectedObjectsAs(const wxTreeItemId& node) const
{
    if (!canAddSelectedObjects(node)) {
        return false;
    }
    const std::vector<lobject*> objects = collectSelectedObjects();
    if (objects.empty()) {
        throwExpressionFailed("objects.size() > 0", kMenuSource, __LINE__);
    }
    for (const lobject* object : objects) {
        if (object == nullptr) {
            return false;
        }
        const auto* asDoor = dynamic_cast<const door*>(object);
        const auto* asCabinet = dynamic_cast<const cabinet*>(object);
        const bool second = (asDoor != nullptr && asDoor->hasSecondLibraryKind()) ||
                            (asCabinet != nullptr && asCabinet->hasSecondLibraryKind());
        if (!second) {
            return false;
        }
    }
    return true;
}

bool LibraryTreeControl::canInsertInto(const wxTreeItemId& node) const
{
    // New content goes into writable libraries: a category takes it into its
    // own database when it has one (user, import, export).
    if (!node.IsOk() || isItem(node) || isItemLocked(node)) {
        return false;
    }
    const LibraryTreeData* data = getTreeData(node);
    return data != nullptr && data->isValid();
}

void LibraryTreeControl::switchToSelectMode()
{
    if (TovelView* front = getFrontView()) {
        if (auto* window = dynamic_cast<basePlanWindow*>(front->getMdiWindow())) {
            window->setEditMode(kTreeSelectObjectsMode, true);
            UnselectAll();
        }
    }
}

bool LibraryTreeControl::showContextMenuAt(const wxPoint& screenPoint)
{
    int flags = 0;
    const wxTreeItemId node = HitTest(ScreenToClient(screenPoint), flags);
    if (!node.IsOk() || (flags & (wxTREE_HITTEST_ONITEM | wxTREE_HITTEST_ONITEMRIGHT)) == 0) {
        return false;
    }
    if (GetSelection() != node) {
        SelectItem(node);
    }
    std::unique_ptr<wxMenu> menu = createContextMenu(node);
    if (!menu) {
        return false;
    }
    removeRedundantSeparators(menu.get());
    if (menuPresenter()) {
        menuPresenter()(*menu);
    } else {
        PopupMenu(menu.get(), ScreenToClient(screenPoint));
    }
    return true;
}

void LibraryTreeControl::onContextMenu(wxContextMenuEvent& event)
{
    wxPoint point = event.GetPosition();
    if (point == wxDefaultPosition) {
        point = wxGetMousePosition();
    }
    if (!showContextMenuAt(point)) {
        event.Skip();
    }
}

bool LibraryTreeControl::handleKey(int keyCode, int modifiers)
{
    const wxTreeItemId selection = GetSelection();
    const bool control = modifiers == wxMOD_CONTROL;
    switch (keyCode) {
    case WXK_SPACE:
        switchToSelectMode();
        return true;
    case WXK_DELETE:
        if (selection.IsOk()) {
            confirmAndDelete(selection);
        }
        return true;
    case WXK_F2:
        if (selection.IsOk()) {
            startRename(selection);
        }
        return true;
    case 'C':
    case 'X':
        if (!control) {
            return false;
        }
        setTransfer(selection, keyCode == 'C' ? wxDragCopy : wxDragMove);
        return true;
    case 'V':
        if (!control) {
            return false;
        }
        if (selection.IsOk()) {
            pasteInto(selection);
        }
        return true;
    default:
        return false;
    }
}

void LibraryTreeControl::onKeyDown(wxKeyEvent& event)
{
    handleKey(event.GetKeyCode(), event.GetModifiers());
    event.Skip();
}

void LibraryTreeControl::onMenuCommand(wxCommandEvent& event)
{
    const wxTreeItemId selection = GetSelection();
    switch (event.GetId()) {
    case kExpandAll:
    case kCollapseAll:
        if (!selection.IsOk()) {
            throwExpressionFailed("selectedItem.IsOk()", kMenuSource, __LINE__);
        }
        if (event.GetId() == kExpandAll) {
            ExpandAllChildren(selection);
        } else {
            CollapseAllChildren(selection);
        }
        return;
    case kRename:
        startRename(selection);
        return;
    case kDelete:
        confirmAndDelete(selection);
        return;
    case kNewFolder: {
        if (!selection.IsOk()) {
            throwExpressionFailed("selectedItem.IsOk()", kMenuSource, __LINE__);
        }
        const LibraryTreeData* data = getTreeData(selection);
        if (data == nullptr) {
            throwExpressionFailed("libraryTreeData", kMenuSource, __LINE__);
        }
        if (data->isValid()) {
            newFolder(*data, selection);
        }
        return;
    }
    case kNewMaterial:
        newMaterial();
        return;
    case kNewImage:
        newImage(false);
        return;
    case kNewPlantImage:
        newImage(true);
        return;
    case kAddSelected:
    case kAddSelectedAs:
        addSelectedObjects(event.GetId());
        return;
    case kRemoveLibrary:
        removeLibrary();
        return;
    case kOpen:
        openSelected();
        return;
    case kCut:
    case kCopy:
        setTransfer(selection, event.GetId() == kCopy ? wxDragCopy : wxDragMove);
        return;
    case kPaste:
        if (selection.IsOk()) {
            pasteInto(selection);
        }
        return;
    case kCopyToExport:
        copyToExport();
        return;
    case kExportLibrary: {
        const LibraryTreeData* data = selection.IsOk() ? getTreeData(selection) : nullptr;
        if (data == nullptr) {
            throwExpressionFailed("libraryTreeData", kMenuSource, __LINE__);
        }
        if (data->isValid()) {
            exportLibrary(data->getDatabasePath());
        }
        return;
    }
    case kImport:
        importLibraries();
        return;
    case kDeleteImportItems:
        emptyImportLibrary();
        return;
    case kDeleteExportItems:
        emptyExportLibrary();
        return;
    case kEditUndo:
    case kEditCut:
    case kEditCopy:
    case kEditPaste:
    case kEditClear:
    case kEditSelectAll: {
        wxTextCtrl* editor = GetEditControl();
        if (editor == nullptr) {
            throw VixException(kMenuSource, __LINE__, kVixNullPointer, "m_textCtrl");
        }
        switch (event.GetId()) {
        case kEditUndo: editor->Undo(); break;
        case kEditCut: editor->Cut(); break;
        case kEditCopy: editor->Copy(); break;
        case kEditPaste: editor->Paste(); break;
        case kEditClear: editor->Clear(); break;
        default: editor->SelectAll(); break;
        }
        return;
    }
    default:
        event.Skip();
        return;
    }
}
