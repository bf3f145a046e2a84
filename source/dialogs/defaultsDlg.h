#pragma once
// The "Default Settings" dialog: a tree of the plan's default dialogs, each
// opened from its entry with "Edit..." or a double-click. Which entries were
// expanded and selected is remembered between openings; opened for one
// dialog id it keeps only the branches that lead there.
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <wx/treebase.h>

#include "dialogs/DialogBase.h"

class TovelView;
class defaultsDlg;
class wxButton;
class wxMouseEvent;
class wxTreeCtrl;
class wxTreeEvent;

struct DefaultsTreeEntry {
    int32_t dlgId = -1;
    std::string label;
    defaultsDlg* theDlg = nullptr;
    wxTreeItemId item;
    wxTreeItemId parentItem;
};

class defaultsDlg : public DialogBase {
public:
    static constexpr int kWindowId = 1709;
    static constexpr int kEditButton = 1710;
    static constexpr int kDoneButton = 1711;
    static constexpr int kHelpButton = 1712;
    // The enlargement of an item's rectangle in which a double-click opens it.
    static constexpr int kDoubleClickMargin = 6;

    defaultsDlg(TovelView* view, wxWindow* parent, int32_t focusKey);

    // The tree, built before the dialog first shows.
    void buildTree();
    wxTreeCtrl* getTree() const;
    const std::vector<DefaultsTreeEntry>& getEntries() const { return mEntries; }
    const DefaultsTreeEntry* findEntry(const wxTreeItemId& item) const;
    wxButton* getEditButton() const { return mEditButton; }
    // Opens the default dialog of the selected entry through the view's
    // plan window.
    void openSelected();
    // Remembers the tree's state and ends the dialog.
    void onDone();
    void updateEditButton();

    int ShowModal() override;
    // Escape closes the dialog as its close box does: the dialog has no
    // Cancel button for the toolkit to press.
    void onEscape() override;

    // What Done remembered of each dialog id: expanded, selected.
    static std::map<int32_t, std::pair<bool, bool>>& treeState();

private:
    void addEntry(int32_t dlgId, const std::string& label);
    void addEntries();
    void restoreState();
    void focusOnDialog(int32_t key);
    bool subtreeHasDialog(const wxTreeItemId& item, int32_t key) const;
    void onDoubleClick(wxMouseEvent& event);

    TovelView* mView;
    std::vector<DefaultsTreeEntry> mEntries;
    int32_t mFocusKey;
    wxTreeCtrl* mTreeCtrl = nullptr;
    wxButton* mEditButton = nullptr;
    bool mBuilt = false;
};

// Runs the dialog for the view over the parent, focused on the dialog id
// (negative: as last left); answers the modal result.
int runDefaultsDialog(TovelView* view, wxWindow* parent, int32_t focusKey);
