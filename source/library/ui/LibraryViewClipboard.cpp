// Library views on the system clipboard and in drag and drop, and the check
// that a view taken from outside still names elements of its database.
#include <exception>
#include <filesystem>
#include <functional>
#include <set>

#include <wx/clipbrd.h>
#include <wx/log.h>

#include "foundation/ExpressionFailed.h"
#include "library/LibraryDatabase.h"
#include "library/ui/LibraryPanel.h"
#include "library/LibraryView.h"
#include "library/ui/LibraryViewDataObject.h"
#include "library/libraryManager.h"

namespace fs = std::filesystem;

LibraryViewDataObject::LibraryViewDataObject() : wxCustomDataObject(wxDataFormat(kLibraryViewClipboardFormat)) {}

LibraryViewDataObject::LibraryViewDataObject(const std::string& xml) : LibraryViewDataObject()
{
    // The text travels as text data does: with its terminating zero byte.
    SetData(xml.size() + 1, xml.c_str());
}

LibraryViewDataObject::LibraryViewDataObject(const LibraryView& view) : LibraryViewDataObject(view.toXml()) {}

std::string LibraryViewDataObject::getText() const
{
    const size_t size = GetSize();
    if (size == 0 || GetData() == nullptr) {
        return {};
    }
    std::string text(static_cast<const char*>(GetData()), size);
    // Data from elsewhere may come with or without its terminating zero.
    while (!text.empty() && text.back() == '\0') {
        text.pop_back();
    }
    return text;
}

bool LibraryViewDataObject::getView(LibraryView& view) const
{
    if (GetSize() > kLargestLibraryViewText) {
        return false;
    }
    const std::string text = getText();
    if (text.empty()) {
        return false;
    }
    try {
        view.fromXml(text);
        return true;
    } catch (...) {
        // Text of another program, or a damaged one: no view.
        return false;
    }
}

bool LibraryView::toClipboard() const
{
    const std::string xml = toXml();
    if (xml.empty()) {
        throwExpressionFailed("!xml.empty()", "LibraryView", __LINE__);
    }
    wxLogNull quiet;
    if (wxTheClipboard == nullptr || !wxTheClipboard->Open()) {
        return false;
    }
    const bool set = wxTheClipboard->SetData(new LibraryViewDataObject(xml));
    wxTheClipboard->Close();
    return set;
}

bool LibraryView::fromClipboard()
{
    wxLogNull quiet;
    if (wxTheClipboard == nullptr || !wxTheClipboard->Open()) {
        return false;
    }
    const wxDataFormat format(kLibraryViewClipboardFormat);
    bool read = false;
    if (wxTheClipboard->IsSupported(format)) {
        LibraryViewDataObject data;
        read = wxTheClipboard->GetData(data) && data.getView(*this);
    }
    wxTheClipboard->Close();
    return read;
}

bool LibraryView::removeInvalidItems()
{
    if (!hasDatabase()) {
        return false;
    }
    const std::string path = getDatabasePath();
    // The path comes from outside: only an existing library file is
    // opened, never made.
    std::error_code ec;
    if (!fs::is_regular_file(path, ec) || fs::path(path).extension() != kLibraryFileExtension) {
        return false;
    }
    try {
        ScopedLibraryOpen keepManagerAsItWas(path);
        LibraryDatabase* database = LibraryDatabaseManager::getInstance().getDatabase(path);
        const std::vector<int64_t> known = database->getElementIds();
        const std::set<int64_t> ids(known.begin(), known.end());
        visitItemIds([&ids](int64_t& id) {
            if (ids.count(id) == 0) {
                id = -1;
            }
        });
        removeItem(-1);
        return getItemCount() > 0;
    } catch (const std::exception&) {
        return false;
    }
}

LibraryViewDropTarget::LibraryViewDropTarget(LibraryTreeControl* tree, LibraryViewDataObject* data)
    : wxDropTarget(data), mTree(tree), mData(data)
{
}

void LibraryViewDropTarget::removeHighlight()
{
    if (mHighlighted.IsOk()) {
        mTree->SetItemDropHighlight(mHighlighted, false);
        mHighlighted = wxTreeItemId();
    }
}

wxDragResult LibraryViewDropTarget::OnDragOver(wxCoord x, wxCoord y, wxDragResult suggested)
{
    removeHighlight();
    if (const int step = scrollStepAt(*mTree, x, y); step != 0) {
        mTree->ScrollLines(step);
    }
    int flags = 0;
    const wxTreeItemId node = mTree->HitTest(wxPoint(x, y), flags);
    if (node.IsOk() && mTree->canDropOn(node)) {
        mTree->SetItemDropHighlight(node, true);
        mHighlighted = node;
        return suggested;
    }
    return wxDragNone;
}

int LibraryViewDropTarget::scrollStepAt(const LibraryTreeControl& tree, wxCoord x, wxCoord y)
{
    int flags = 0;
    tree.HitTest(wxPoint(x, y), flags);
    if ((flags & (wxTREE_HITTEST_TOLEFT | wxTREE_HITTEST_TORIGHT)) != 0) {
        return 0;
    }
    if ((flags & wxTREE_HITTEST_ABOVE) != 0) {
        return -1;
    }
    return (flags & wxTREE_HITTEST_BELOW) != 0 ? 1 : 0;
}

void LibraryViewDropTarget::OnLeave()
{
    removeHighlight();
}

bool LibraryViewDropTarget::OnDrop(wxCoord x, wxCoord y)
{
    int flags = 0;
    const wxTreeItemId node = mTree->HitTest(wxPoint(x, y), flags);
    return node.IsOk() && mTree->canDropOn(node);
}

wxDragResult LibraryViewDropTarget::OnData(wxCoord x, wxCoord y, wxDragResult suggested)
{
    removeHighlight();
    if (!GetData()) {
        return wxDragNone;
    }
    int flags = 0;
    return dropOn(mTree->HitTest(wxPoint(x, y), flags), suggested);
}

wxDragResult LibraryViewDropTarget::dropOn(const wxTreeItemId& node, wxDragResult result)
{
    if (!node.IsOk() || !mTree->canDropOn(node)) {
        return wxDragNone;
    }
    LibraryView view;
    if (!mData->getView(view) || !view.removeInvalidItems()) {
        return wxDragNone;
    }
    mTree->setDragResult(result);
    mTree->insertLibraryView(view, node, nullptr);
    return result;
}
