#pragma once
// The tree of the material page of object dialogs: the edited object as the
// root, its material parts below it, and its material children (sub-objects
// with materials of their own, such as the layers of a wall) with their
// parts. Parts come before children, each sorted without regard to case. The
// parts of library symbols can be renamed in place.
#include <cstdint>
#include <functional>
#include <vector>

#include "dialogwidgets/treeViewItem.h"

class lobject;

class materialTreeItem : public treeViewItem {
public:
    // The images of the root, a material child and a material part.
    enum : int32_t { kRootImage = 0, kChildImage = 1, kPartImage = 2 };

    materialTreeItem(modalDialog* dialog, int32_t itemId);

    // Builds the tree for the object anew; a null object is a failed check.
    void setObject(lobject* object);
    // The owner of the selected part and the part's index; null when nothing
    // or no part is selected.
    lobject* getSelectedPart(int32_t& part) const;
    // Told whenever the selection moves.
    void setSelectionListener(std::function<void()> listener) { mListener = std::move(listener); }

    bool refuseLabelEdit() override;
    bool acceptLabelEdit() override;

protected:
    void selectionMoved() override;

private:
    wxTreeItemId addItem(wxTreeItemId parent, const std::string& text, int32_t image, int32_t param, bool children);
    void addParts(wxTreeItemId parent, const lobject& owner);
    int32_t objectParam(lobject* object);
    // The object an object item carries; null for part items.
    lobject* objectOf(wxTreeItemId item) const;
    // The owner of a part item; null for other items.
    lobject* partOwner(wxTreeItemId item) const;

    // Object items carry -1 - their index here; part items their part index.
    std::vector<lobject*> mObjects;
    std::function<void()> mListener;
};
