#pragma once
// A tree in a dialog: the template's tree control with a list of small icons
// loaded by name, items inserted from a prepared record, the record of the
// current item refreshed whenever the selection moves, and label editing that
// subclasses may refuse before it starts or accept once it ends.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <wx/treebase.h>

#include "dialogs/windowItem.h"

class wxEvtHandler;
class wxTreeCtrl;
class wxTreeEvent;

// What a tree item shows and carries.
struct TreeItemRecord {
    wxTreeItemId item;
    std::string text;
    int32_t image = -1;
    int32_t selectedImage = -1;
    int32_t param = 0;
    int32_t state = -1;
    bool hasChildren = false;
};

// Where the next item goes: below parent (none: at the top), after
// insertAfter (none: last among its siblings).
struct TreeInsertRecord {
    wxTreeItemId parent;
    wxTreeItemId insertAfter;
    TreeItemRecord item;
};

class treeViewItem : public windowItem {
public:
    // Each icon name is one image of the tree, in order, 16 x 16 pixels.
    treeViewItem(modalDialog* dialog, int32_t itemId, std::vector<std::string> iconNames);
    ~treeViewItem() override;

    // Inserts the prepared insert record; an invalid id when the tree has no
    // control or a second top item is asked of a tree with one root only.
    wxTreeItemId insertItem();
    void deleteAllItems();
    // The caret item; invalid when none.
    wxTreeItemId getSelectedItem() const;

    TreeInsertRecord& insertRecord() { return mInsert; }
    // The item the selection last moved to, as it was then.
    const TreeItemRecord& currentItem() const { return mCurrent; }
    // The text the last finished label edit ended with.
    const std::string& lastLabel() const { return mLastLabel; }

    // True stops a label edit before it starts.
    virtual bool refuseLabelEdit() { return false; }
    // True writes the edited text (lastLabel) to the edited item.
    virtual bool acceptLabelEdit() { return false; }

    void onCreate() override;
    void onDestroy() override;

protected:
    wxTreeCtrl* tree() const;
    // The word an item carries; 0 for an invalid item.
    int32_t itemParam(wxTreeItemId item) const;
    // The item whose label is being edited, while its edit begins or ends.
    wxTreeItemId editedItem() const { return mEdited; }
    // The selection moved; mCurrent already holds the new item.
    virtual void selectionMoved() {}

private:
    void onBeginLabelEdit(wxTreeEvent& event);
    void onEndLabelEdit(wxTreeEvent& event);
    void onSelectionChanged(wxTreeEvent& event);
    void detachNotices();

    std::vector<std::string> mIconNames;
    TreeInsertRecord mInsert;
    TreeItemRecord mCurrent;
    std::string mLastLabel;
    wxTreeItemId mEdited;
    // Hears the tree's notices ahead of the tree's own handlers.
    std::unique_ptr<wxEvtHandler> mNotices;
    wxTreeCtrl* mNoticesOn = nullptr;
};
