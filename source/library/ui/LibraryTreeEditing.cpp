// Editing the libraries in their tree: renaming, new folders and new library
// objects, storing selected plan objects, deleting items and folders with
// their library objects, removing an installed library and opening an item's
// specification dialog. Every write goes to the node's own database, and the
// stored arrangement (view 1) follows the tree after each structural change.
#include <filesystem>
#include <memory>
#include <utility>

#include <wx/textctrl.h>

#include "app/basePlanWindow.h"
#include "app/frameWindow.h"
#include "app/mdiWindow.h"
#include "dialogs/ElapsedTimeProgressDlg.h"
#include "draw/windContext.h"
#include "edit/EditInfo.h"
#include "edit/WaitCursorManager.h"
#include "edit/edit.h"
#include "error/MessagingSystem.h"
#include "error/VixException.h"
#include "foundation/ExpressionFailed.h"
#include "host/DrawDevice.h"
#include "images/BillBoard.h"
#include "library/AddToLibraryBehavior.h"
#include "library/LibMgr.h"
#include "library/LibraryBrowserLayout.h"
#include "library/LibraryDatabase.h"
#include "library/ui/LibraryPanel.h"
#include "library/LibraryView.h"
#include "materials/matDesc.h"
#include "materials/ui/materialEditDialog.h"
#include "shape/ui/MoldingObjectDlg.h"
#include "shape/moldingObject.h"
#include "shell/StringTable.h"
#include "shell/TovelView.h"
#include "shell/fileString.h"
#include "symbols/ui/PlantPanels.h"
#include "symbols/plantImage.h"

namespace {

// Passed with __LINE__ to each error and message raised here, so a report names the place that
// raised it.
constexpr const char* kEditingSource = "LibraryTreeEditing.cpp";
constexpr int kUntitledFolderString = 8028;
constexpr int kDeleteQuestion = 272032288;
constexpr int kMissingImage = 272001022;
constexpr int16_t kDeleteTitleString = 10294;
constexpr int kDeletingString = 10295;
constexpr int32_t kSelectObjectsMode = 359;
// The edit mode that deleteNode sets in the front plan window once a deletion is committed.
constexpr int32_t kMaterialsKind = 8;
// Kind numbers are stored with an element through setKind before it is added. newImage picks
// between this one and the plant kind by its flag.
constexpr int32_t kImagesKind = 9;
constexpr int32_t kPlantsKind = 21;

// Turns eight-bit library text into a label. ISO 8859-1 maps each byte to exactly one character,
// so byte 0xE9 becomes "é" and no byte sequence can fail to convert, as it could under UTF-8.
wxString labelOf(const std::string& eightBit)
{
    return wxString(eightBit.c_str(), wxConvISO8859_1, eightBit.size());
}

// Throws for an invalid tree node. The caller hands in its own __LINE__, because one taken inside
// this function would point here for every failure.
void requireNode(const wxTreeItemId& node, const char* expression, int line)
{
    if (!node.IsOk()) {
        throwExpressionFailed(expression, kEditingSource, line);
    }
}

// The replaceable source behind collectSelectedObjects. As a function-local static it is built on
// first use, so it does not depend on the start-up order of other globals, and it starts out
// empty.
LibraryTreeControl::SelectedObjectsSource& selectedObjectsSource()
{
    static LibraryTreeControl::SelectedObjectsSource source;
    return source;
}

// The edit controller of the front plan window, null without one.
edit* frontEdit()
{
    // Each step can come up empty: no front view, a front window that is not a plan window (the
    // cast gives null), or no edit info. Any of these leads to a null result instead of a failure.
    TovelView* view = getFrontView();
    auto* window = view != nullptr ? dynamic_cast<basePlanWindow*>(view->getMdiWindow()) : nullptr;
    EditInfo* info = window != nullptr ? window->getEditInfo() : nullptr;
    return info != nullptr ? info->getActiveEdit() : nullptr;
}

} // namespace

// Installs another supplier of selected objects and returns the previous one, so that a caller can
// put it back afterwards. Setting an empty source returns collectSelectedObjects to the front
// plan.
LibraryTreeControl::SelectedObjectsSource LibraryTreeControl::setSelectedObjectsSource(SelectedObjectsSource source)
{
    return std::exchange(selectedObjectsSource(), std::move(source));
}

// An installed source takes full precedence and the plan is then not consulted. Without a source
// and without a front plan the result is an empty vector.
std::vector<lobject*> LibraryTreeControl::collectSelectedObjects()
{
    if (selectedObjectsSource()) {
        return selectedObjectsSource()();
    }
    std::vector<lobject*> objects;
    if (edit* controller = frontEdit()) {
        controller->collectSelectedObjects(objects);
    }
    return objects;
}

// The common gate for renaming and deleting: the root, the category nodes and locked nodes are
// refused. IsOk comes first so that the later tests are only made on a valid node.
bool LibraryTreeControl::isEditable(const wxTreeItemId& node) const
{
    return node.IsOk() && node != mRootItem && !isCategory(node) && !isItemLocked(node);
}

// A node without tree data is a programming error and throws, while a node whose data is invalid
// gives null. In that case path is left untouched, so callers must test the result before using
// path.
LibraryDatabase* LibraryTreeControl::getNodeDatabase(const wxTreeItemId& node, std::string& path) const
{
    const LibraryTreeData* data = getTreeData(node);
    if (data == nullptr) {
        throwExpressionFailed("libraryTreeData", kEditingSource, __LINE__);
    }
    if (!data->isValid()) {
        return nullptr;
    }
    path = data->getDatabasePath();
    return LibraryDatabaseManager::getInstance().getDatabase(path);
}

// Rebuilds the whole arrangement from the tree as it stands at the moment of the call. It must
// therefore run after the nodes were inserted, renamed or deleted; called earlier, it would store
// the old structure.
void LibraryTreeControl::storeView(const std::string& path)
{
    LibraryDatabase* database = LibraryDatabaseManager::getInstance().getDatabase(path);
    if (database == nullptr) {
        return;
    }
    database->storeLibraryView(1, buildLibraryView(path));
}

std::shared_ptr<libObjectElement> LibraryTreeControl::getPanelElement() const
{
    return mPanelOwner != nullptr ? mPanelOwner->getCurrentElement() : nullptr;
}

// --- Rename ---------------------------------------------------------------------------

void LibraryTreeControl::startRename(const wxTreeItemId& node)
{
    requireNode(node, "item.IsOk()", __LINE__);
    if (isEditable(node)) {
        EditLabel(node);
    }
}

// Editing can also be started from the control itself, without startRename, so the same test is
// made again here and a veto keeps the editor from opening. The node is remembered until
// onEndLabelEdit clears it.
void LibraryTreeControl::onBeginLabelEdit(wxTreeEvent& event)
{
    const wxTreeItemId node = event.GetItem();
    requireNode(node, "item.IsOk()", __LINE__);
    if (!isEditable(node)) {
        event.Veto();
        return;
    }
    mEditedNode = node;
}

void LibraryTreeControl::onEndLabelEdit(wxTreeEvent& event)
{
    event.Skip();
    // Cleared before the cancel test, so that an abandoned edit does not leave a remembered node
    // behind either.
    mEditedNode = wxTreeItemId();
    if (event.IsEditCancelled()) {
        return;
    }
    const wxTreeItemId node = event.GetItem();
    requireNode(node, "item.IsOk()", __LINE__);
    // The label is taken as typed (the toolkit sets the same text again once
    // the edit is accepted; a veto would keep its editor open).
    const wxCharBuffer bytes = event.GetLabel().mb_str(wxConvISO8859_1);
    const std::string text(bytes.data() == nullptr ? "" : bytes.data());
    // While this event runs the control still holds the old label. The new text is set first so
    // that the sort on the next line places the node by its new name.
    SetItemText(node, labelOf(text));
    SortChildren(GetItemParent(node));
    // An item's name belongs to its library object, so the object is loaded, renamed and written
    // back under the same id. A folder has no object of its own; its new name reaches the database
    // through the stored view.
    if (const LibraryItemNodeData* item = getItemData(node)) {
        if (item->isValid()) {
            LibraryDatabase* database = LibraryDatabaseManager::getInstance().getDatabase(item->item.databasePath);
            if (std::shared_ptr<libObjectElement> element =
                    database != nullptr ? database->loadLibraryElement(item->item.id) : nullptr) {
                element->setName(text);
                database->updateLibraryObject(item->item.id, *element);
            }
        }
    } else if (const LibraryFolderData* folder = getFolderData(node)) {
        if (folder->isValid()) {
            storeView(folder->path);
        }
    } else {
        throwExpressionFailed("libraryFolderData", kEditingSource, __LINE__);
    }
    selectAgain(node);
}

// Makes the panel show a node afresh after its stored data changed. Selecting a different node
// raises the selection event by itself; for the current one the event has to be sent by hand.
void LibraryTreeControl::selectAgain(const wxTreeItemId& node)
{
    if (GetSelection() != node) {
        SelectItem(node);
        return;
    }
    // The toolkit stays silent for the node already selected: the panel
    // hears of it all the same and shows the node as it is now stored.
    wxTreeEvent changed(wxEVT_TREE_SEL_CHANGED, this, node);
    GetEventHandler()->ProcessEvent(changed);
}

// --- New folders and new elements ---------------------------------------------------

void LibraryTreeControl::newFolder(const LibraryTreeData& parentData, const wxTreeItemId& parent)
{
    const std::string path = parentData.getDatabasePath();
    const wxTreeItemId node =
        InsertItem(parent, 0, labelOf(loadResourceString(kUntitledFolderString)), kFolderImage, -1, new LibraryFolderData(path));
    SortChildren(parent);
    requireNode(node, "newItem.IsOk()", __LINE__);
    storeView(path);
    EnsureVisible(node);
    SelectItem(node);
    EditLabel(node);
}

// Stores an element and adds its node below the selected node, which also decides the database.
// The selection must be valid; nothing is added when its data is invalid or its database is not
// available.
void LibraryTreeControl::addNewElement(libObjectElement& element)
{
    const wxTreeItemId selection = GetSelection();
    requireNode(selection, "selectedItem.IsOk()", __LINE__);
    std::string path;
    LibraryDatabase* database = getNodeDatabase(selection, path);
    if (database == nullptr) {
        return;
    }
    // The object and the changed arrangement are written in one transaction, and commit comes only
    // after both. Otherwise the database could hold an object that its view does not list.
    LibraryDatabaseTransaction transaction(*database);
    LibraryItemData item;
    // The object is stored before the node is made, because the node's data needs the id that the
    // database assigns.
    item.id = database->storeLibraryObject(element);
    item.databasePath = path;
    const std::string label = library_browser::decodeLibraryText(element.getName());
    const wxTreeItemId node = AppendItem(selection, labelOf(label), kItemImage, -1, new LibraryItemNodeData(item));
    requireNode(node, "newItem.IsOk()", __LINE__);
    SortChildren(selection);
    storeView(path);
    transaction.commit();
    EnsureVisible(node);
    // The parent stays selected rather than the new node. addSelectedObjects relies on this: it
    // calls here once per object, and each call takes the current selection as the parent. With
    // three objects all three land side by side in the same folder.
    selectAgain(selection);
}

void LibraryTreeControl::newMaterial()
{
    auto material = std::make_shared<matDesc>();
    coreWindow* frame = gFrameWindow;
    materialEditDialog dialog(getFrontView(), frame, material, 40, 40);
    // A result of zero or less means the dialog was left without accepting, and nothing is stored.
    if (dialog.doModal() <= 0) {
        return;
    }
    // The dialog may hand back a material object other than the one it was given. That one is used
    // when present, with the initial material as the fallback.
    std::shared_ptr<matDesc> edited = dialog.getMaterial() ? dialog.getMaterial() : material;
    libObjectElement element(edited, true);
    element.setName(edited->getName());
    element.setKind(kMaterialsKind);
    addNewElement(element);
}

// Used as a case label in editSelectedItem, so it must differ from the type numbers of the other
// classes handled there.
constexpr int16_t kBillBoardType = 66;

// Serves both pictures and plant pictures: plantImage is handled through its BillBoard base, and
// the flag only selects the class created and the kind stored. Without a front view the dialog
// cannot be opened and the command does nothing.
void LibraryTreeControl::newImage(bool plant)
{
    TovelView* view = getFrontView();
    if (view == nullptr) {
        return;
    }
    std::shared_ptr<BillBoard> image = plant ? std::make_shared<plantImage>(nullptr) : std::make_shared<BillBoard>(nullptr);
    if (openDialogOutsidePlan(*view, *image) != 1) {
        return;
    }
    const fileString file(image->getImagePath());
    // The dialog can be accepted with a path to a file that does not exist. The user is then
    // warned with that path, and no element is created, since the element takes its name from the
    // file's title.
    if (!file.exists()) {
        getMessagingSystem().report(kEditingSource, __LINE__, kWarning, kMissingImage, nullptr, {},
                                    {image->getImagePath()});
        return;
    }
    libObjectElement element(image, true);
    element.setName(file.getFileTitle());
    element.setKind(plant ? kPlantsKind : kImagesKind);
    addNewElement(element);
}

void LibraryTreeControl::addSelectedObjects(int32_t commandId)
{
    const wxTreeItemId selection = GetSelection();
    // New nodes are appended below the selection, so it has to be a folder or category that
    // accepts writing. An item cannot serve as a parent here.
    if (!(selection.IsOk() && !isItem(selection) && !isItemLocked(selection))) {
        throwExpressionFailed("selectedItem.IsOk() && !isItem(selectedItem) && !isItemLocked(selectedItem)",
                              kEditingSource, __LINE__);
    }
    const std::vector<lobject*> objects = collectSelectedObjects();
    // Declared outside the loop so that one list is handed to chooseCategory for the whole run and
    // carries over from one object to the next.
    std::vector<int32_t> chosen;
    libraryManager& manager = libraryManager::getInstance();
    manager.loadKindNames();
    for (const lobject* object : objects) {
        if (object == nullptr) {
            throw VixException(kEditingSource, __LINE__, kVixNullPointer, "*iter");
        }
        const std::optional<int32_t> kind = AddToLibraryBehavior::chooseCategory(*object, commandId, chosen);
        // No category for this object means only that it is skipped; the remaining objects are
        // still offered.
        if (!kind) {
            continue;
        }
        std::shared_ptr<libObjectElement> element = libraryManager::makeLibraryElement(*object, *kind);
        if (!element) {
            throw VixException(kEditingSource, __LINE__, kVixNullPointer, "element");
        }
        element->setName(libraryManager::makeElementName(element.get()));
        element->refreshCopyright();
        // Each call commits its own transaction. If the third of five objects throws, the first
        // two are already stored and stay in the library.
        addNewElement(*element);
    }
}

// --- An element stored elsewhere ------------------------------------------------------

void LibraryTreeControl::onObjectAdded(const LibraryPanelEvent& event)
{
    LibraryDatabase* database = LibraryDatabaseManager::getInstance().getDatabase(event.databasePath);
    if (database == nullptr) {
        return;
    }
    const wxTreeItemId category = findCategory(database->getCategoryId());
    requireNode(category, "category.IsOk()", __LINE__);
    LibraryItemData item;
    item.id = event.id;
    item.databasePath = database->getPath();
    const wxTreeItemId node = AppendItem(category, labelOf(database->getElementName(event.id)), kItemImage, -1,
                                         new LibraryItemNodeData(item));
    SortChildren(category);
    if (mPanelOwner == nullptr) {
        throw VixException(kEditingSource, __LINE__, kVixNullPointer, "mPanelOwner");
    }
    // Only a tree in browser mode writes the arrangement back; in other modes the new node is
    // shown without touching the stored view.
    if (mPanelOwner->getBrowserMode() == LibraryPanel::kBrowserMode) {
        storeView(item.databasePath);
    }
    requireNode(node, "newItem.IsOk()", __LINE__);
    EnsureVisible(node);
    SelectItem(node);
}

// --- Delete ---------------------------------------------------------------------------

bool LibraryTreeControl::confirmAndDelete(const wxTreeItemId& node)
{
    requireNode(node, "item.IsOk()", __LINE__);
    if (!isEditable(node)) {
        return false;
    }
    const int answer = getMessagingSystem().ask(kEditingSource, __LINE__, kQuestion, kDeleteQuestion, kButtonsYesNo,
                                                {getLabel(node)});
    if (answer != kAnswerYes) {
        return false;
    }
    deleteNode(node);
    return true;
}

void LibraryTreeControl::deleteNode(const wxTreeItemId& node)
{
    // With the flag off, onDeleteItem leaves the database alone. Deleting here would then take the
    // node from the tree but keep its object, so nothing is deleted at all.
    if (!mDeleteFromDatabase) {
        return;
    }
    requireNode(node, "item.IsOk()", __LINE__);
    if (!isEditable(node)) {
        return;
    }
    // Path is fetched as a copy before the deletion, because the node's data goes away with the
    // node and storeView still needs it afterwards.
    std::string path;
    LibraryDatabase* database = getNodeDatabase(node, path);
    if (database == nullptr) {
        return;
    }
    const ScopedWaitCursorDisable noWaitCursor(WaitCursorManager::getInstance());
    // Closes the progress window however the function is left, by exception too. It holds a
    // reference to the member pointer, so that the member itself becomes null and onDeleteItem no
    // longer tries to move a bar that is gone.
    struct ProgressWindow {
        ElapsedTimeProgressDlg*& window;
        ~ProgressWindow()
        {
            delete window;
            window = nullptr;
        }
    } progress{mProgressDialog};
    delete mProgressDialog;
    mProgressDialog = new ElapsedTimeProgressDlg(gFrameWindow, kDeleteTitleString, 0, 100.0, 1000);
    mProgressDialog->setMessage(loadResourceString(kDeletingString));
    mDeleteProgress = 0;
    LibraryDatabaseTransaction transaction(*database);
    // The control raises its delete events during this call, and onDeleteItem removes the library
    // objects in answer to them. The progress window and the transaction must therefore exist
    // beforehand, and the view can be stored only afterwards, when the nodes have left the tree.
    Delete(node);
    storeView(path);
    transaction.commit();
    if (TovelView* front = getFrontView()) {
        if (auto* window = dynamic_cast<basePlanWindow*>(front->getMdiWindow())) {
            window->setEditMode(kSelectObjectsMode, true);
        }
    }
}

// Runs for nodes that leave the tree for any reason, not only on the user's delete command. The
// flag tells the cases apart: when it is off, nodes disappear while their stored objects remain.
void LibraryTreeControl::onDeleteItem(wxTreeEvent& event)
{
    // A pending transfer never names a node that is gone.
    if (event.GetItem() == mTransferItem) {
        mTransferItem = wxTreeItemId();
    }
    if (!mDeleteFromDatabase) {
        return;
    }
    const wxTreeItemId node = event.GetItem();
    requireNode(node, "deletedItem.IsOk()", __LINE__);
    const auto* item = dynamic_cast<LibraryItemNodeData*>(GetItemData(node));
    // Folders have no library object to delete and also do not move the progress bar.
    if (item == nullptr) {
        return;
    }
    if (mProgressDialog != nullptr) {
        // The bar's own updates are throttled: the position is kept here so
        // that every item moves it on.
        mDeleteProgress = (mDeleteProgress + 5) % 100;
        mProgressDialog->setValue(mDeleteProgress);
    }
    // During deleteNode these removals fall inside the transaction it opened, so they are
    // committed together with the new view.
    if (item->isValid()) {
        if (LibraryDatabase* database = LibraryDatabaseManager::getInstance().getDatabase(item->item.databasePath)) {
            database->deleteLibraryObject(item->item.id);
        }
    }
}

// Works on the selected library folder. The order matters: confirmAndDelete refuses locked nodes,
// so the library is first made writable, and the command ends if the file still cannot be written.
void LibraryTreeControl::removeLibrary()
{
    const wxTreeItemId selection = GetSelection();
    requireNode(selection, "selectedItem.IsOk()", __LINE__);
    const LibraryFolderData* folder = getFolderData(selection);
    if (folder == nullptr) {
        throwExpressionFailed("libraryFolderData", kEditingSource, __LINE__);
    }
    if (!folder->isValid()) {
        return;
    }
    // Copied out because the folder data belongs to the node and is gone once the node is deleted,
    // while removeIfEmpty needs the path after that.
    const std::string path = folder->path;
    LibraryDatabaseManager& manager = LibraryDatabaseManager::getInstance();
    manager.makeWritable(path);
    if (!fileString(path).isWritable()) {
        return;
    }
    // The node shows the plain folder picture while the question is open. If the deletion is
    // declined, the node still exists and gets its locked picture back.
    SetItemImage(selection, kFolderImage);
    if (!confirmAndDelete(selection)) {
        SetItemImage(selection, kLockedFolderImage);
    }
    manager.removeIfEmpty(path);
}

// --- Open -----------------------------------------------------------------------------

plantObject* LibraryTreeControl::getPlantObject(const libObjectElement* element)
{
    // A symbol element's object is its symbol, so one cast serves both.
    return element != nullptr ? dynamic_cast<plantObject*>(element->getObject().get()) : nullptr;
}

// The shared element is released on return, so the plant is usable only as long as another holder
// keeps that element. Code that needs it longer holds the element itself, as showSelectedPlantData
// does.
plantObject* LibraryTreeControl::getSelectedPlant() const
{
    return getPlantObject(getPanelElement().get());
}

void LibraryTreeControl::showSelectedPlantData()
{
    // The element is held for as long as the viewer shows its plant.
    const std::shared_ptr<libObjectElement> element = getPanelElement();
    plantObject* plant = getPlantObject(element.get());
    if (plant == nullptr) {
        return;
    }
    // The preview draws for the front plan, as the library's pictures do.
    windContext context(getFrontView(), host::DCHolderPtr());
    showPlantData(plant, &context, gFrameWindow);
}

void LibraryTreeControl::openSelected()
{
    // The search window is disabled while an item is being edited. Its pointer is kept so that the
    // same window is enabled again, even if the panel's state has changed in the meantime.
    wxWindow* search = nullptr;
    if (mPanelOwner != nullptr && mPanelOwner->isSearchWindowShown()) {
        search = mPanelOwner->getSearchWindow();
    }
    if (search != nullptr) {
        search->Disable();
    }
    // The exception is caught here so that control reaches the lines that enable the search window
    // again.
    try {
        editSelectedItem();
    } catch (const std::exception&) {
        // The command ends; what failed has reported itself.
    }
    if (search != nullptr) {
        search->Enable();
    }
}

void LibraryTreeControl::editSelectedItem()
{
    const wxTreeItemId selection = GetSelection();
    requireNode(selection, "selectedItem.IsOk()", __LINE__);
    if (!isItem(selection)) {
        return;
    }
    std::shared_ptr<libObjectElement> element = getPanelElement();
    // Tested before any editor is chosen, so a locked item never gets to the code that writes.
    // Locked items that are not plants do nothing.
    if (isItemLocked(selection)) {
        // A locked item is only looked at: a plant shows its data.
        showSelectedPlantData();
        return;
    }
    if (!element || !element->getObject()) {
        return;
    }
    // Both picture types share one editor because that editor works through the BillBoard base.
    // Types not listed have no dialog here and are ignored.
    switch (element->getObjectType()) {
    case matDesc::kType: editMaterialItem(*element); break;
    case kBillBoardType:
    case plantImage::kType: editImageItem(*element); break;
    case moldingObject::kType: editMoldingItem(*element); break;
    default: break;
    }
}

// Gives the database and id of the selected item. The id is set only when the item's data is
// valid, so callers must check for null before using it.
LibraryDatabase* LibraryTreeControl::selectedItemDatabase(int64_t& id) const
{
    const LibraryItemNodeData* item = getItemData(GetSelection());
    if (item == nullptr) {
        throwExpressionFailed("libraryItemData", kEditingSource, __LINE__);
    }
    if (!item->isValid()) {
        return nullptr;
    }
    id = item->item.id;
    return LibraryDatabaseManager::getInstance().getDatabase(item->item.databasePath);
}

void LibraryTreeControl::editMaterialItem(libObjectElement& element)
{
    // The dialog works on a copy, so cancelling leaves the element's material as it was. The cast
    // needs no check, because editSelectedItem has already matched the object's type number.
    auto copy = std::make_shared<matDesc>(*std::static_pointer_cast<matDesc>(element.getObject()));
    materialEditDialog dialog(getFrontView(), gFrameWindow, copy, 40, 40);
    if (dialog.doModal() <= 0) {
        return;
    }
    int64_t id = 0;
    LibraryDatabase* database = selectedItemDatabase(id);
    if (database == nullptr) {
        return;
    }
    std::shared_ptr<matDesc> edited = dialog.getMaterial() ? dialog.getMaterial() : copy;
    element.setObject(edited.get());
    element.setName(edited->getName());
    database->updateLibraryObject(id, element);
    const wxTreeItemId selection = GetSelection();
    // The label is read back from the database after the update, so the tree shows the name as
    // stored.
    SetItemText(selection, labelOf(database->getElementName(id)));
    selectAgain(selection);
}

void LibraryTreeControl::editImageItem(libObjectElement& element)
{
    TovelView* view = getFrontView();
    auto* image = dynamic_cast<BillBoard*>(element.getObject().get());
    if (view == nullptr || image == nullptr) {
        return;
    }
    // The element's own image is edited; it is stored only on OK.
    if (openDialogOutsidePlan(*view, *image) != 1) {
        return;
    }
    storeEditedItem(element, *image);
}

void LibraryTreeControl::editMoldingItem(libObjectElement& element)
{
    TovelView* view = getFrontView();
    auto* molding = dynamic_cast<moldingObject*>(element.getObject().get());
    if (view == nullptr || molding == nullptr) {
        return;
    }
    // A molding of an object with a symbol is edited with that object.
    if (molding->getOwnerSymbol() != nullptr) {
        return;
    }
    // The dialog edits a copy: the element keeps its molding until OK.
    moldingObject edited(*molding);
    MoldingObjectDlg dialog({&edited}, view, gFrameWindow);
    if (dialog.doModal() <= 0) {
        return;
    }
    storeEditedItem(element, edited);
}

// The shared last step for pictures and moldings: puts the edited object into the element and
// writes it under the existing id, so the item keeps its place in the tree. The name is left
// alone, unlike for materials, and so the label needs no change.
void LibraryTreeControl::storeEditedItem(libObjectElement& element, const lobject& edited)
{
    int64_t id = 0;
    LibraryDatabase* database = selectedItemDatabase(id);
    if (database == nullptr) {
        return;
    }
    element.setObject(&edited);
    database->updateLibraryObject(id, element);
    selectAgain(GetSelection());
}
