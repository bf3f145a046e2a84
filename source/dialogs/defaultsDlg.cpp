/*
 * Fills a tree with the default dialogs that suit the document and opens the selected one by
 * sending its id as a command to the view's plan window. ShowModal() first runs buildTree(), which
 * fills the tree and mEntries side by side and then either restores the remembered state or cuts
 * the tree down to one id. mEntries ties each tree item to its dialog id, so an item and its
 * record have to be added and removed together. onDone() stores the expansion and selection in the
 * static map that the next dialog object reads.
 */
#include "dialogs/defaultsDlg.h"

#include <algorithm>

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/treectrl.h>

#include "app/basePlanWindow.h"
#include "document/Document.h"
#include "error/MessagingSystem.h"
#include "error/VixException.h"
#include "shell/TovelView.h"

namespace {

constexpr int kDefaultsDlgRequiredObjectMissing = 272000004;

// The entries every document shows: the dialog id and the label.
struct EntryRow {
    int32_t dlgId;
    const char* label;
};
constexpr EntryRow kCommonEntries[] = {{585, "Dimension"}, {20238, "Rich Text"}, {20085, "Arrow"}};
// The id 511 stands in both this list and the plan list under different labels. A document gets
// one of the two, so an id occurs once in a tree and can serve as the key of the remembered state.
constexpr EntryRow kLayoutEntries[] = {{511, "Layout"}};
constexpr EntryRow kPlanEntries[] = {{511, "Plan"},   {515, "Window"},         {513, "Walls"},
                                     {573, "General Materials"}, {579, "Door"}, {20021, "Render Quality"}};

} // namespace

// The map is a function-local static shared by all instances, so it outlives each dialog. It is
// handed out by mutable reference because onDone() rewrites it in place.
std::map<int32_t, std::pair<bool, bool>>& defaultsDlg::treeState()
{
    static std::map<int32_t, std::pair<bool, bool>> state;
    return state;
}

defaultsDlg::defaultsDlg(TovelView* view, wxWindow* parent, int32_t focusKey)
    : DialogBase(parent, kWindowId, "Default Settings", wxDefaultPosition, wxDefaultSize,
                 wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX, "dialogBox"),
      mView(view), mFocusKey(focusKey)
{
    auto* column = new wxBoxSizer(wxVERTICAL);
    // The root is hidden, so its children look like top-level entries; addEntry() still needs it
    // as their parent.
    mTreeCtrl = new wxTreeCtrl(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                               wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT | wxTR_HIDE_ROOT);
    mTreeCtrl->SetMinSize(wxSize(275, 325));
    column->Add(mTreeCtrl, 1, wxEXPAND | wxALL, 5);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    mEditButton = new wxButton(this, kEditButton, "Edit...");
    row->Add(mEditButton, 0, wxALL, 5);
    row->AddStretchSpacer(1);
    row->Add(new wxButton(this, kDoneButton, "Done"), 0, wxALL, 5);
    row->Add(new wxButton(this, kHelpButton, "Help"), 0, wxALL, 5);
    column->Add(row, 0, wxEXPAND | wxALL, 5);
    SetSizer(column);
    mEditButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { openSelected(); });
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { onDone(); }, kDoneButton);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { onHelp(); }, kHelpButton);
    // The raw mouse event is bound because onDoubleClick() needs the pointer position.
    mTreeCtrl->Bind(wxEVT_LEFT_DCLICK, &defaultsDlg::onDoubleClick, this);
    mTreeCtrl->Bind(wxEVT_TREE_SEL_CHANGED, [this](wxTreeEvent& event) {
        updateEditButton();
        event.Skip();
    });
}

// Throws instead of answering null, which is why the callers use the result unchecked.
wxTreeCtrl* defaultsDlg::getTree() const
{
    if (mTreeCtrl == nullptr) {
        VIX_THROW(kDefaultsDlgRequiredObjectMissing, "mTreeCtrl");
    }
    return mTreeCtrl;
}

void defaultsDlg::onEscape()
{
    Close();
}

int defaultsDlg::ShowModal()
{
    buildTree();
    return DialogBase::ShowModal();
}

// Does its work once: the flag is set first, so a call made before ShowModal() does not lead to a
// second set of entries. The root has to exist before addEntries(), and the button is updated last
// because it depends on the final selection.
void defaultsDlg::buildTree()
{
    if (mBuilt) {
        return;
    }
    mBuilt = true;
    getTree()->AddRoot("root");
    addEntries();
    if (mFocusKey < 0) {
        restoreState();
    } else {
        focusOnDialog(mFocusKey);
    }
    updateEditButton();
}

void defaultsDlg::addEntry(int32_t dlgId, const std::string& label)
{
    DefaultsTreeEntry entry;
    entry.dlgId = dlgId;
    entry.label = label;
    entry.theDlg = this;
    entry.parentItem = getTree()->GetRootItem();
    entry.item = getTree()->AppendItem(entry.parentItem, wxString::FromUTF8(label));
    mEntries.push_back(entry);
}

void defaultsDlg::addEntries()
{
    for (const EntryRow& row : kCommonEntries) {
        addEntry(row.dlgId, row.label);
    }
    const Document* document = mView != nullptr ? mView->getDocument() : nullptr;
    // A missing view or document takes the plan branch as well.
    if (document != nullptr && document->isLayout()) {
        for (const EntryRow& row : kLayoutEntries) {
            addEntry(row.dlgId, row.label);
        }
    } else {
        for (const EntryRow& row : kPlanEntries) {
            addEntry(row.dlgId, row.label);
        }
        // Sorting moves only the tree items, so a plan starts with Arrow, Dimension, Door while
        // mEntries keeps the order of insertion. Lookups go by item handle and never by position.
        // A layout's entries stay unsorted.
        getTree()->SortChildren(getTree()->GetRootItem());
    }
    Layout();
    Fit();
}

// The pointer leads into mEntries and holds only until an entry is added or erased; null means
// that the item has no record.
const DefaultsTreeEntry* defaultsDlg::findEntry(const wxTreeItemId& item) const
{
    const auto found =
        std::find_if(mEntries.begin(), mEntries.end(), [&](const DefaultsTreeEntry& entry) { return entry.item == item; });
    return found != mEntries.end() ? &*found : nullptr;
}

// Expands in a first pass and selects in a second, so that EnsureVisible() scrolls a tree whose
// branches are already open. Ids that are not in the map are left as they are, which covers the
// first opening, when the map is empty.
void defaultsDlg::restoreState()
{
    const auto& state = treeState();
    for (const DefaultsTreeEntry& entry : mEntries) {
        if (const auto found = state.find(entry.dlgId); found != state.end() && found->second.first) {
            getTree()->Expand(entry.item);
        }
    }
    for (const DefaultsTreeEntry& entry : mEntries) {
        if (const auto found = state.find(entry.dlgId); found != state.end() && found->second.second) {
            getTree()->SelectItem(entry.item);
            getTree()->EnsureVisible(entry.item);
        }
    }
}

// Searches depth first, with a cookie of its own at each level of recursion. In the flat tree that
// addEntries() builds, only the item itself gets compared.
bool defaultsDlg::subtreeHasDialog(const wxTreeItemId& item, int32_t key) const
{
    if (const DefaultsTreeEntry* entry = findEntry(item); entry != nullptr && entry->dlgId == key) {
        return true;
    }
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = getTree()->GetFirstChild(item, cookie); child.IsOk();
         child = getTree()->GetNextChild(item, cookie)) {
        if (subtreeHasDialog(child, key)) {
            return true;
        }
    }
    return false;
}

void defaultsDlg::focusOnDialog(int32_t key)
{
    // A key that no entry opens (the commands that name a group of
    // defaults) keeps the whole tree, as when no key is given.
    if (std::none_of(mEntries.begin(), mEntries.end(),
                     [key](const DefaultsTreeEntry& entry) { return entry.dlgId == key; })) {
        restoreState();
        return;
    }
    wxTreeCtrl* tree = getTree();
    // Items are collected first and deleted afterwards, because deleting a child during the walk
    // would upset the GetNextChild() iteration. For key 515 on a plan, eight of the nine entries
    // go and "Window" remains.
    std::vector<wxTreeItemId> doomed;
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = tree->GetFirstChild(tree->GetRootItem(), cookie); child.IsOk();
         child = tree->GetNextChild(tree->GetRootItem(), cookie)) {
        if (!subtreeHasDialog(child, key)) {
            doomed.push_back(child);
        }
    }
    for (const wxTreeItemId& item : doomed) {
        tree->Delete(item);
        // The record goes with its item; otherwise restoring or saving state would use the handle
        // of a deleted item.
        std::erase_if(mEntries, [&](const DefaultsTreeEntry& entry) { return entry.item == item; });
    }
    for (const DefaultsTreeEntry& entry : mEntries) {
        if (entry.dlgId == key) {
            tree->Expand(entry.item);
            tree->SelectItem(entry.item);
            tree->EnsureVisible(entry.item);
        }
    }
}

// Only a selected item without children can be edited; a branch merely groups others.
void defaultsDlg::updateEditButton()
{
    const wxTreeItemId selected = getTree()->GetSelection();
    mEditButton->Enable(selected.IsOk() && !getTree()->ItemHasChildren(selected));
}

void defaultsDlg::openSelected()
{
    const wxTreeItemId selected = getTree()->GetSelection();
    if (!selected.IsOk()) {
        return;
    }
    const DefaultsTreeEntry* entry = findEntry(selected);
    // An item without a record gets -1, which the test below turns away along with a branch or a
    // missing view.
    const int32_t dlgId = entry != nullptr ? entry->dlgId : -1;
    if (getTree()->ItemHasChildren(selected) || mView == nullptr || dlgId < 0) {
        return;
    }
    // Every plan window ends the edit it is running first.
    for (int slot = 0; slot < kMaxViews; ++slot) {
        TovelView* shown = getViewSlot(slot);
        basePlanWindow* window = shown != nullptr && shown->isWindowValid() ? shown->getWindow() : nullptr;
        if (window != nullptr && window->isPlanWindow()) {
            window->resetEdit();
        }
    }
    // The plan window opens the default dialog as its menu command does.
    if (basePlanWindow* window = mView->getWindow()) {
        // The ids in the tables fit in 16 bits (the largest is 20238), so the upper half of the
        // command value, where a notification code would stand, stays 0.
        window->windowProc(wm::kCommand, static_cast<uint32_t>(dlgId), 0);
    }
}

// Tests the pointer against the selected item's rectangle grown by 6 pixels on each side: an item
// at (20, 40) of 80 by 16 accepts clicks from (14, 34) over 92 by 28. Other double-clicks are
// skipped on to the tree's own handling.
void defaultsDlg::onDoubleClick(wxMouseEvent& event)
{
    wxRect place;
    const wxTreeItemId selected = getTree()->GetSelection();
    if (selected.IsOk() && getTree()->GetBoundingRect(selected, place, false) &&
        place.Inflate(kDoubleClickMargin).Contains(event.GetPosition())) {
        openSelected();
        return;
    }
    event.Skip();
}

void defaultsDlg::onDone()
{
    auto& state = treeState();
    // Starting from an empty map leaves just the ids of this tree's entries in it.
    state.clear();
    for (const DefaultsTreeEntry& entry : mEntries) {
        state[entry.dlgId] = {getTree()->IsExpanded(entry.item), getTree()->IsSelected(entry.item)};
    }
    if (mView != nullptr) {
        if (Document* document = mView->getDocument()) {
            document->takeUndoSnapshot();
        }
    }
    EndModal(0);
}

int runDefaultsDialog(TovelView* view, wxWindow* parent, int32_t focusKey)
{
    defaultsDlg dialog(view, parent, focusKey);
    return dialog.ShowModal();
}
