#pragma once
// Library views on the clipboard and in drag and drop: the view's XML text
// in the program's own format, and the drop target of a library tree.
#include <string>

#include <wx/dataobj.h>
#include <wx/dnd.h>
#include <wx/treebase.h>

class LibraryTreeControl;
class LibraryView;

inline constexpr const char* kLibraryViewClipboardFormat = "Tovel Wendmark Library View";
// The longest view text taken from the clipboard or a drop.
inline constexpr size_t kLargestLibraryViewText = size_t(16) << 20;

class LibraryViewDataObject : public wxCustomDataObject {
public:
    LibraryViewDataObject();
    explicit LibraryViewDataObject(const std::string& xml);
    explicit LibraryViewDataObject(const LibraryView& view);

    std::string getText() const;
    // The view the data holds; false (the view unchanged) when the text is
    // too long or no valid view.
    bool getView(LibraryView& view) const;
};

class LibraryViewDropTarget : public wxDropTarget {
public:
    // Takes the data object over.
    LibraryViewDropTarget(LibraryTreeControl* tree, LibraryViewDataObject* data);

    wxDragResult OnDragOver(wxCoord x, wxCoord y, wxDragResult suggested) override;
    wxDragResult OnData(wxCoord x, wxCoord y, wxDragResult suggested) override;
    // Whether the tree takes a drop at the point.
    bool OnDrop(wxCoord x, wxCoord y) override;
    void OnLeave() override;
    // The drop of the data's view onto the node: refused (wxDragNone) where
    // the tree takes no drop, else inserted with the result.
    wxDragResult dropOn(const wxTreeItemId& node, wxDragResult result);
    // The node shown as the drop's place, if any.
    wxTreeItemId getHighlighted() const { return mHighlighted; }
    // The lines a drag at the point scrolls the tree: -1 above its client
    // area, 1 below, 0 inside and beside it (left or right of it).
    static int scrollStepAt(const LibraryTreeControl& tree, wxCoord x, wxCoord y);

private:
    void removeHighlight();

    LibraryTreeControl* mTree;
    LibraryViewDataObject* mData;
    wxTreeItemId mHighlighted;
};

class treeViewTabCtrl;

// The library pane's own drop target: a drag over its tab strip or below
// the tree scrolls the browser's tree, and nothing is dropped on the pane.
class TreeViewTabControlDropTarget : public wxDropTarget {
public:
    explicit TreeViewTabControlDropTarget(treeViewTabCtrl* notebook);

    wxDragResult OnDragOver(wxCoord x, wxCoord y, wxDragResult suggested) override;
    bool OnDrop(wxCoord x, wxCoord y) override;
    wxDragResult OnData(wxCoord x, wxCoord y, wxDragResult suggested) override;
    // The lines a drag at the point (in the pane) scrolls the browser's
    // tree: -1 at or above the browser page's top, 1 below the tree, 0
    // elsewhere, beside the tree, or while another page shows.
    int scrollStepAt(wxCoord x, wxCoord y) const;

private:
    treeViewTabCtrl* mNotebook;
};
