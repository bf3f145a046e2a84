// Moving and copying library content through the tree: cut, copy and paste
// over the system clipboard, drag and drop between nodes, "Copy to Export",
// and the tree's side of exporting, importing and emptying libraries.
#include <exception>
#include <memory>

#include <wx/dnd.h>

#include "app/frameWindow.h"
#include "dialogs/ElapsedTimeProgressDlg.h"
#include "edit/WaitCursorManager.h"
#include "error/MessageKind.h"
#include "error/MessagingSystem.h"
#include "foundation/ExpressionFailed.h"
#include "library/LibraryDatabase.h"
#include "library/LibraryExport.h"
#include "library/LibraryImport.h"
#include "library/ui/LibraryPanel.h"
#include "library/LibraryView.h"
#include "library/ui/LibraryViewDataObject.h"
#include "library/libraryManager.h"

namespace {

constexpr const char* kTransfersSource = "LibraryTreeTransfers.cpp";
constexpr int kImportedItemsMessage = 272032323;
constexpr int kNothingImportedMessage = 272032322;
constexpr int kEmptyLibraryQuestion = 272032289;

// The copy of one insertion, item by item: each object named by the view
// copied from the source database into the target's, the view given the new
// ids (-1 where the copy gave none). Copies share the progress window.
struct LibraryCopyProgress {
    LibraryCopyProgress(std::string source, std::string target, int32_t items)
        : sourcePath(std::move(source)), targetPath(std::move(target)), total(items > 0 ? items : 1),
          progress(createElapsedTimeProgressDialog(gFrameWindow, 10275, 0, 100.0, 3000))
    {
    }
    void operator()(int64_t& id)
    {
        LibraryDatabaseManager& manager = LibraryDatabaseManager::getInstance();
        LibraryDatabase* source = manager.getDatabase(sourcePath);
        LibraryDatabase* destination = manager.getDatabase(targetPath);
        id = LibraryDatabase::copyLibraryObject(*source, id, *destination).value_or(-1);
        ++count;
        if (count % 10 == 0) {
            progress->setProgress((count * 100) / total);
        }
    }

    std::string sourcePath;
    std::string targetPath;
    int32_t total;
    int32_t count = 0;
    std::shared_ptr<ElapsedTimeProgressDlg> progress;
};

// Puts the transfer state back when a drag or "Copy to Export" ends.
struct KeepTransfer {
    wxTreeItemId& item;
    int& mode;
    wxTreeItemId savedItem;
    int savedMode;
    KeepTransfer(wxTreeItemId& transferItem, int& transferMode)
        : item(transferItem), mode(transferMode), savedItem(transferItem), savedMode(transferMode)
    {
    }
    ~KeepTransfer()
    {
        item = savedItem;
        mode = savedMode;
    }
};

} // namespace

LibraryView LibraryTreeControl::buildLibraryViewForItem(const wxTreeItemId& node) const
{
    LibraryView view;
    const LibraryTreeData* data = node.IsOk() ? getTreeData(node) : nullptr;
    if (data == nullptr || !data->isValid()) {
        return view;
    }
    LibraryViewLevel top;
    buildViewNodes(node, top);
    view.setDatabase(data->getDatabasePath());
    setViewLevels(view, top);
    return view;
}

bool LibraryTreeControl::isAtOrBelow(const wxTreeItemId& node, const wxTreeItemId& ancestor) const
{
    if (!ancestor.IsOk()) {
        return false;
    }
    for (wxTreeItemId current = node; current.IsOk(); current = GetItemParent(current)) {
        if (current == ancestor) {
            return true;
        }
    }
    return false;
}

void LibraryTreeControl::setTransfer(const wxTreeItemId& node, int mode)
{
    mTransferItem = wxTreeItemId();
    mTransferMode = wxDragNone;
    if (!node.IsOk()) {
        return;
    }
    if (mode != wxDragCopy && mode != wxDragMove) {
        throwExpressionFailed("dragResult == wxDragCopy || dragResult == wxDragMove", kTransfersSource, __LINE__);
    }
    if (isCategory(node) || node == mRootItem) {
        return;
    }
    // Items and folders of locked libraries are copied, never moved.
    if (mode == wxDragMove && !isEditable(node)) {
        return;
    }
    if (buildLibraryViewForItem(node).toClipboard()) {
        mTransferItem = node;
        mTransferMode = mode;
    }
}

bool LibraryTreeControl::canPaste(const wxTreeItemId& node) const
{
    if (!canInsertInto(node)) {
        return false;
    }
    if (!mTransferItem.IsOk() || (mTransferMode != wxDragCopy && mTransferMode != wxDragMove)) {
        return false;
    }
    if (mTransferMode == wxDragMove && isAtOrBelow(node, mTransferItem)) {
        return false;
    }
    LibraryView view;
    return view.fromClipboard() && view.removeInvalidItems();
}

void LibraryTreeControl::pasteInto(const wxTreeItemId& node)
{
    if (!canPaste(node)) {
        return;
    }
    LibraryView view;
    if (!view.fromClipboard() || !view.removeInvalidItems()) {
        throwExpressionFailed("view.fromClipboard() && view.removeInvalidItems()", kTransfersSource, __LINE__);
    }
    insertLibraryView(view, node, nullptr);
}

void LibraryTreeControl::insertLibraryView(LibraryView& view, const wxTreeItemId& target,
                                           const LibraryTreeData* targetData)
{
    ScopedWaitCursorDisable noWaitCursor;
    if (!target.IsOk()) {
        throwExpressionFailed("target.IsOk()", kTransfersSource, __LINE__);
    }
    const LibraryTreeData* data = targetData != nullptr ? targetData : getTreeData(target);
    if (data == nullptr) {
        throwExpressionFailed("libraryTreeData", kTransfersSource, __LINE__);
    }
    if (!view.hasDatabase()) {
        return;
    }
    const std::string targetPath = data->getDatabasePath();
    LibraryDatabaseManager& manager = LibraryDatabaseManager::getInstance();
    LibraryDatabase* database = manager.getDatabase(targetPath);
    std::string sourcePath;
    bool failed = false;
    try {
        LibraryDatabaseTransaction transaction(*database);
        sourcePath = view.getDatabasePath();
        view.forEachItem(LibraryCopyProgress(sourcePath, targetPath, view.getEntryCount()));
        // An item whose element its library no longer holds was not copied.
        view.removeItems([](int64_t id) { return id < 0; });
        wxTreeItemId first;
        appendLibraryView(target, view, targetPath, first);
        SortChildren(target);
        database->storeLibraryView(1, buildLibraryView(targetPath));
        if (mTransferMode == wxDragMove && mTransferItem.IsOk()) {
            deleteNode(mTransferItem);
        }
        transaction.commit();
        if (first.IsOk()) {
            SelectItem(first);
        }
    } catch (const std::exception& failure) {
        failed = true;
        getMessagingSystem().report(kTransfersSource, __LINE__, kError, kLibraryErrorMessage, nullptr, {},
                                    {std::string(failure.what())});
    }
    if (failed) {
        // The nodes appended for the copies name ids that the rollback gave
        // back: the tree shows the libraries as they are stored again.
        reloadDatabase(targetPath);
        // A move may have taken its source away already.
        if (mTransferMode == wxDragMove && !sourcePath.empty() && sourcePath != targetPath &&
            manager.isOpen(sourcePath)) {
            reloadDatabase(sourcePath);
        }
    }
}

bool LibraryTreeControl::canDropOn(const wxTreeItemId& node) const
{
    if (mPanelOwner == nullptr || mPanelOwner->getBrowserMode() == LibraryPanel::kChooserMode) {
        return false;
    }
    if (isAtOrBelow(node, mTransferItem)) {
        return false;
    }
    return canInsertInto(node);
}

void LibraryTreeControl::onBeginDrag(wxTreeEvent& event)
{
    KeepTransfer keep(mTransferItem, mTransferMode);
    const wxTreeItemId node = event.GetItem();
    if (!node.IsOk()) {
        throwExpressionFailed("item.IsOk()", kTransfersSource, __LINE__);
    }
    mTransferItem = node;
    LibraryViewDataObject data(buildLibraryViewForItem(node));
    wxDropSource source(data, this);
    source.DoDragDrop(isItemLocked(node) ? wxDrag_CopyOnly : wxDrag_AllowMove);
}

void LibraryTreeControl::copyToExport()
{
    KeepTransfer keep(mTransferItem, mTransferMode);
    const wxTreeItemId selection = GetSelection();
    if (!selection.IsOk()) {
        throwExpressionFailed("selectedItem.IsOk()", kTransfersSource, __LINE__);
    }
    mTransferItem = selection;
    mTransferMode = wxDragCopy;
    LibraryView view = buildLibraryViewForItem(selection);
    insertLibraryView(view, mExportCategory, nullptr);
    SelectItem(selection);
}

void LibraryTreeControl::exportLibrary(const std::string& path)
{
    LibraryExporter exporter;
    if (!exporter.exportLibrary(path)) {
        return;
    }
    if (exporter.clearExport) {
        clearExportLibrary();
    }
    const std::string& destination = LibraryExporter::getLastDestination();
    if (LibraryDatabaseManager::isInSharedLibraryFolder(destination)) {
        reloadDatabase(destination);
    }
}

void LibraryTreeControl::importLibraries()
{
    LibraryImporter importer;
    const std::vector<std::string> paths = importer.chooseAndImport();
    for (const std::string& path : paths) {
        reloadDatabase(path);
    }
    if (paths.empty()) {
        return;
    }
    if (importer.importedCount != 0) {
        getMessagingSystem().ask(kTransfersSource, __LINE__, kInformation, kImportedItemsMessage, kButtonsOK,
                                 {static_cast<unsigned>(importer.importedCount)});
    } else {
        getMessagingSystem().ask(kTransfersSource, __LINE__, kInformation, kNothingImportedMessage, kButtonsOK);
    }
}

void LibraryTreeControl::clearExportLibrary()
{
    ScopedWaitCursorDisable noWaitCursor;
    LibraryDatabaseManager::getInstance().resetExportLibrary();
    reloadDatabase(LibraryDatabaseManager::getExportLibraryPath());
}

void LibraryTreeControl::emptyImportLibrary()
{
    if (getMessagingSystem().ask(kTransfersSource, __LINE__, kQuestion, kEmptyLibraryQuestion, kButtonsYesNo,
                                 {getLabel(mImportCategory)}) != kAnswerYes) {
        return;
    }
    ScopedWaitCursorDisable noWaitCursor;
    LibraryDatabaseManager::getInstance().resetImportLibrary();
    reloadDatabase(LibraryDatabaseManager::getImportLibraryPath());
}

void LibraryTreeControl::emptyExportLibrary()
{
    if (getMessagingSystem().ask(kTransfersSource, __LINE__, kQuestion, kEmptyLibraryQuestion, kButtonsYesNo,
                                 {getLabel(mExportCategory)}) != kAnswerYes) {
        return;
    }
    clearExportLibrary();
}
