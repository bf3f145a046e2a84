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
    void OnLeave() override;
    // The drop of the data's view onto the node: refused (wxDragNone) where
    // the tree takes no drop, else inserted with the result.
    wxDragResult dropOn(const wxTreeItemId& node, wxDragResult result);

private:
    void removeHighlight();

    LibraryTreeControl* mTree;
    LibraryViewDataObject* mData;
    wxTreeItemId mHighlighted;
};
