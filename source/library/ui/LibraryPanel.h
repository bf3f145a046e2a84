#pragma once
// The library browser's body: the tree of every open library, the thumbnails
// of the selected node and the preview of the selected element, in two
// splitters, and the event that carries a library item between them and
// their hosts (the docked browser, the chooser, the search window).
#include <cstdint>
#include <functional>
#include <utility>
#include <memory>
#include <string>
#include <vector>

#include <wx/event.h>
#include <wx/panel.h>
#include <wx/treectrl.h>
#include <wx/weakref.h>
#include <wx/window.h>

#include "dialogwidgets/wxThumbnailCtrl.h"
#include "library/LibrarySearch.h"
#include "library/libraryManager.h"

class wxSplitterWindow;
class wxSplitterEvent;
class libObjectElement;
class plantObject;
class LibraryPanel;
class LibraryView;
struct LibraryViewLevel;
class LibraryDatabase;
class ElapsedTimeProgressDlg;
class lobject;
class LibraryRender;
class genPlanInfo;
class plan;
class wxGLCanvas;
class wxMenu;
class wxContextMenuEvent;

// --- The browser's event ---------------------------------------------------------
class LibraryPanelEvent : public wxCommandEvent {
public:
    enum Kind : int { SelectItem = 1, ItemAdded = 2, SelectionChanged = 3, ViewItem = 4 };

    explicit LibraryPanelEvent(int kind = SelectItem);
    LibraryPanelEvent(const LibraryPanelEvent& other) = default;
    wxEvent* Clone() const override { return new LibraryPanelEvent(*this); }

    int getKind() const { return GetId(); }
    std::string databasePath;
    int64_t id = -1;
    LibrarySearchCriteria criteria;
};
wxDECLARE_EVENT(wxEVT_LIBRARY_PANEL, LibraryPanelEvent);

// --- Node data of the tree ---------------------------------------------------------
class LibraryTreeData : public wxTreeItemData {
public:
    virtual std::string getDatabasePath() const = 0;
    virtual bool isValid() const = 0;
};
class LibraryItemNodeData : public LibraryTreeData {
public:
    explicit LibraryItemNodeData(const LibraryItemData& item) : item(item) {}
    std::string getDatabasePath() const override { return item.databasePath; }
    bool isValid() const override { return item.isValid(); }
    LibraryItemData item;
};
class LibraryCategoryData : public LibraryTreeData {
public:
    LibraryCategoryData(std::string path, LibraryCategory category) : path(std::move(path)), category(category) {}
    std::string getDatabasePath() const override { return path; }
    bool isValid() const override;
    std::string path;
    LibraryCategory category;
};
class LibraryFolderData : public LibraryTreeData {
public:
    explicit LibraryFolderData(std::string path) : path(std::move(path)) {}
    std::string getDatabasePath() const override { return path; }
    bool isValid() const override;
    std::string path;
};

// --- Thumbnails ------------------------------------------------------------------
class LibraryThumbnailItem : public wxThumbnailItem {
public:
    explicit LibraryThumbnailItem(const LibraryItemData& item = LibraryItemData()) : mItem(item) {}
    bool draw(wxDC& dc, wxThumbnailCtrl* ctrl, const wxRect& rect, int state) override;
    bool drawBackground(wxDC& dc, wxThumbnailCtrl* ctrl, const wxRect& rect, const wxRect& pictureRect,
                        int state) override;
    bool load(wxThumbnailCtrl* ctrl, bool force) override;
    const LibraryItemData& getItem() const { return mItem; }
    const wxBitmap& getCachedBitmap() const { return mCachedBitmap; }
    void setCachedBitmap(const wxBitmap& bitmap) { mCachedBitmap = bitmap; }

private:
    LibraryItemData mItem;
    wxBitmap mCachedBitmap;
    wxDECLARE_DYNAMIC_CLASS(LibraryThumbnailItem);
};

namespace host {
class Bitmap;
}
// A drawn picture (0x00RRGGBB pixels, rows top-down) as a toolkit bitmap.
wxBitmap toWxBitmap(const host::Bitmap& picture);

// The 3D pictures of library objects for thumbnails. The first request
// makes a temporary OpenGL canvas of the thumbnail size in the parent; once
// the canvas is on the screen (its first paint) every waiting object of
// that size is rendered on it and handed to its callback, and the canvas
// goes again. An object that builds no 3D face gets no callback.
class ThumbnailRenderer {
public:
    using Done = std::function<void(const wxBitmap&)>;
    // Where the faces are built and their materials found when the
    // pictures are drawn; no plan defaults, no pictures.
    using Scene = std::function<std::pair<plan*, genPlanInfo*>()>;

    ThumbnailRenderer(wxWindow* parent, Scene scene);
    ~ThumbnailRenderer();
    ThumbnailRenderer(const ThumbnailRenderer&) = delete;
    ThumbnailRenderer& operator=(const ThumbnailRenderer&) = delete;

    void request(std::shared_ptr<lobject> object, const wxSize& size, Done done);
    size_t getPendingCount() const { return mPending.size(); }
    bool hasCanvas() const { return mCanvas != nullptr; }

private:
    struct Request {
        std::shared_ptr<lobject> object;
        wxSize size;
        Done done;
    };
    void makeCanvas();
    void dropCanvas();
    void onCanvasPaint(wxPaintEvent& event);

    wxWindow* mParent;
    Scene mScene;
    wxGLCanvas* mCanvas = nullptr;
    std::vector<Request> mPending;
};

class LibrarySelectionControl : public wxThumbnailCtrl {
public:
    static constexpr int kSpacing = 1;
    static constexpr int kMargin = 2;

    LibrarySelectionControl(wxWindow* parent, LibraryPanel* owner);
    void setItems(const std::vector<LibraryItemData>& items);
    const std::vector<LibraryItemData>& getItems() const { return mSelectedItems; }
    void refresh();
    bool canShowThumbnails() const;
    wxSize computeThumbnailSize() const;
    void rebuild();
    // With the render view of the preview on, the item's thumbnail is
    // replaced by the object's 3D picture once that is drawn.
    void requestRenderedThumbnail(const LibraryItemData& item, const std::shared_ptr<lobject>& object,
                                  const wxSize& size);
    const ThumbnailRenderer& getThumbnailRenderer() const { return *mThumbnailRenderer; }

private:
    void onSize(wxSizeEvent& event);
    void onMotion(wxMouseEvent& event);
    void onDoubleClick(wxThumbnailEvent& event);

    std::vector<LibraryItemData> mSelectedItems;
    wxSize mLastSize{0, 0};
    LibraryPanel* mPanelOwner = nullptr;
    std::unique_ptr<ThumbnailRenderer> mThumbnailRenderer;
};

// --- Preview ---------------------------------------------------------------------
// The selected element drawn large: with the render view of the preview
// (preference 212) an object that builds 3D faces is rendered on an OpenGL
// canvas over the pane, turned and zoomed by spin, tilt and zoom; any other
// element shows its 2D thumbnail.
class LibraryPreviewPanel : public wxWindow {
public:
    static constexpr double kMinimumZoom = 0.25;
    static constexpr double kMaximumZoom = 6.0;
    static constexpr double kZoomStep = 0.25;

    LibraryPreviewPanel(wxWindow* parent, LibraryPanel* owner);
    void resetView();
    void Refresh(bool eraseBackground = true, const wxRect* rect = nullptr) override;
    // One wheel step: up zooms in, anything else out.
    void wheelStep(int rotation);
    double getZoom() const { return mZoom; }
    double getSpin() const { return mSpin; }
    double getTilt() const { return mTilt; }
    bool hasCachedImage() const { return mCachedImage.IsOk(); }
    // The canvas shows the rendered picture of the current element.
    bool isShowingRender() const;
    // The cursor resource shown over the pane: the current element's, empty
    // for the standard arrow.
    const std::string& getShownCursor() const { return mShownCursor; }
    const std::shared_ptr<LibraryRender>& getLibraryRender() const { return mRender; }

private:
    friend class LibraryPanel;
    // Renders the current element's object on the canvas (made on first
    // use); false, with the canvas hidden, when it cannot be rendered.
    bool renderPicture();
    void hideCanvas();
    // The pane (and its canvas) show the current element's cursor.
    void updateCursor();
    void onCanvasPaint(wxPaintEvent& event);
    void onPaint(wxPaintEvent& event);
    void onLeftDown(wxMouseEvent& event);
    void onLeftUp(wxMouseEvent& event);
    void onWheel(wxMouseEvent& event);
    void onSize(wxSizeEvent& event);
    void onCaptureLost(wxMouseCaptureLostEvent& event);
    // Dragging with the left button turns an orbitable element's picture:
    // three quarters of a degree per pixel, from where the last drag left it.
    void onMotion(wxMouseEvent& event);
    void onEnter(wxMouseEvent& event);
    void onLeave(wxMouseEvent& event);

    LibraryPanel* mPanelOwner;
    wxBitmap mCachedImage;
    wxGLCanvas* mCanvas = nullptr;
    std::shared_ptr<LibraryRender> mRender;
    // The object the render's texture cache belongs to, and the last object
    // that built no 3D face.
    std::weak_ptr<lobject> mRenderedObject;
    std::weak_ptr<lobject> mUnrenderedObject;
    wxSize mLastSize;
    std::string mShownCursor;
    int mDragX = 0;
    int mDragY = 0;
    double mZoom = 1.0;
    double mSpin = 0.0;
    double mTilt = 0.0;
    double mSavedSpin = 0.0;
    double mSavedTilt = 0.0;
};

// --- Tree --------------------------------------------------------------------------
// The 16 by 16 picture of a node kind: the program's icon of the name, or,
// without one, a box of the colour (with a lock for locked kinds).
wxBitmap libraryNodePicture(const char* name, const wxColour& fill, bool locked);

class LibraryTreeControl : public wxTreeCtrl {
public:
    enum Image : int {
        kCategoryImage = 0,
        kLockedCategoryImage = 1,
        kFolderImage = 2,
        kLockedFolderImage = 4,
        kItemImage = 5,
        kLockedItemImage = 6,
    };

    LibraryTreeControl(wxWindow* parent, LibraryPanel* owner, LibrarySelectionControl* selectionControl,
                       const LibrarySearchCriteria& criteria);
    ~LibraryTreeControl() override;

    LibraryTreeData* getTreeData(const wxTreeItemId& node) const;
    LibraryItemNodeData* getItemData(const wxTreeItemId& node) const;
    LibraryFolderData* getFolderData(const wxTreeItemId& node) const;
    LibraryCategoryData* getCategoryData(const wxTreeItemId& node) const;
    bool isItem(const wxTreeItemId& node) const { return getItemData(node) != nullptr; }
    bool isCategory(const wxTreeItemId& node) const;
    bool isItemLocked(const wxTreeItemId& node) const;
    bool isLibraryRoot(const wxTreeItemId& node) const;
    wxTreeItemId findCategory(int category) const;
    const std::vector<wxTreeItemId>& getCategoryItems() const { return mCategoryItems; }
    wxTreeItemId getRootNode() const { return mRootItem; }

    wxTreeItemId addDatabase(const std::string& path);
    void reloadDatabase(const std::string& path);
    bool isLoaded(const std::string& path) const;
    void appendLibraryView(const wxTreeItemId& parent, const LibraryView& view, const std::string& path,
                           wxTreeItemId& first);
    std::unique_ptr<LibraryView> buildLibraryView(const std::string& path) const;

    std::vector<LibraryItemData> collectThumbnailItems(const wxTreeItemId& node);
    LibraryItemNodeData* getRepresentativeItem(const wxTreeItemId& node);
    void sendItemSelected(const LibraryItemData& data);
    // Selects the item node of the id and path, as a search result does.
    void selectObject(int64_t id, const std::string& path);
    // The node label as 8-bit text.
    std::string getLabel(const wxTreeItemId& node) const;

    // A thumbnail of the pane was picked: an item is reported, a folder opened.
    void onThumbnailSelected(wxThumbnailEvent& event);

    // --- Editing (LibraryTreeEditing.cpp) ------------------------------------------------
    // Selects the node, telling the panel even when it was selected already,
    // so that preview and thumbnails show what an edit stored.
    void selectAgain(const wxTreeItemId& node);
    // Opens the label editor on the node unless it is locked or a category.
    void startRename(const wxTreeItemId& node);
    // A new folder "Untitled" first under the parent, then sorted, stored in
    // the view and opened for its name.
    void newFolder(const LibraryTreeData& parentData, const wxTreeItemId& parent);
    // Stores the element in the selection's database, under the selection.
    void addNewElement(libObjectElement& element);
    // Stores the selected plan objects under the selection (445 or 23487).
    void addSelectedObjects(int32_t commandId);
    // Asks before deleting; false for locked nodes, categories and any answer
    // but Yes.
    bool confirmAndDelete(const wxTreeItemId& node);
    // Deletes the node with its subtree and their library objects.
    void deleteNode(const wxTreeItemId& node);
    void removeLibrary();
    void newMaterial();
    void newImage(bool plant);
    void openSelected();
    // Opens the selected item's object for editing by its kind: a material in
    // the material dialog, an image or plant image in its own dialog, a
    // molding in the molding dialog; the edited object is stored on OK.
    void editSelectedItem();
    void editMaterialItem(libObjectElement& element);
    void editImageItem(libObjectElement& element);
    // A molding item in the molding dialog; stored on OK.
    void editMoldingItem(libObjectElement& element);
    // The plant data of the panel's current element, shown read-only over
    // the frame window; nothing is stored.
    void showSelectedPlantData();
    // The plant an element carries: its object, or the symbol of a symbol
    // element, when that is a plant; else null.
    static plantObject* getPlantObject(const libObjectElement* element);
    plantObject* getSelectedPlant() const;
    // Whether node removals delete library objects (the docked browser).
    bool deletesFromDatabase() const { return mDeleteFromDatabase; }
    void setDeleteFromDatabase(bool on) { mDeleteFromDatabase = on; }
    // The bar position the last deletion reached (advanced by 5 per item,
    // modulo 100).
    int getDeleteProgress() const { return mDeleteProgress; }

    // The plan objects the "Add" commands store: the front plan window's
    // selection, unless a source is installed (tests, scripted runs).
    using SelectedObjectsSource = std::function<std::vector<lobject*>()>;
    static SelectedObjectsSource setSelectedObjectsSource(SelectedObjectsSource source);
    static std::vector<lobject*> collectSelectedObjects();

    // --- Menus and keys (LibraryTreeMenus.cpp) ----------------------------------------------
    std::unique_ptr<wxMenu> createContextMenu(const wxTreeItemId& node);
    std::unique_ptr<wxMenu> createEditMenu();
    std::unique_ptr<wxMenu> createLockedItemMenu(const wxTreeItemId& node);
    std::unique_ptr<wxMenu> createItemMenu(const wxTreeItemId& node);
    std::unique_ptr<wxMenu> createLockedFolderMenu(const wxTreeItemId& node);
    std::unique_ptr<wxMenu> createCategoryMenu(const wxTreeItemId& node);
    std::unique_ptr<wxMenu> createFolderMenu(const wxTreeItemId& node);
    std::unique_ptr<wxMenu> createBrowseMenu(const wxTreeItemId& node);
    void appendNewMenu(wxMenu& menu);
    void appendAddMenu(wxMenu& menu, const wxTreeItemId& node);
    bool canAddSelectedObjects(const wxTreeItemId& node) const;
    bool canAddSelectedObjectsAs(const wxTreeItemId& node) const;
    static std::pair<std::string, std::string> getAddMenuLabels();
    bool canInsertInto(const wxTreeItemId& node) const;

    // --- Transfers (LibraryTreeTransfers.cpp) ------------------------------------------------
    // The node as a library view of its database: the node itself (a folder
    // with everything below it, or one item) at the top level.
    LibraryView buildLibraryViewForItem(const wxTreeItemId& node) const;
    // Cut (wxDragMove) or copy (wxDragCopy) of the node to the clipboard.
    void setTransfer(const wxTreeItemId& node, int mode);
    bool canPaste(const wxTreeItemId& node) const;
    void pasteInto(const wxTreeItemId& node);
    // Copies every object the view names into the target's database under
    // new ids, shows the view under the target and stores the target's
    // view; a pending move then deletes the moved node. All in one
    // transaction: a failure is told and the target shown as stored.
    void insertLibraryView(LibraryView& view, const wxTreeItemId& target, const LibraryTreeData* targetData);
    bool canDropOn(const wxTreeItemId& node) const;
    void setDragResult(int result) { mTransferMode = result; }
    // The selection copied into the export library.
    void copyToExport();
    void exportLibrary(const std::string& path);
    void importLibraries();
    void clearExportLibrary();
    // Asks, then empties the import or export library.
    void emptyImportLibrary();
    void emptyExportLibrary();
    const wxTreeItemId& getTransferItem() const { return mTransferItem; }
    int getTransferMode() const { return mTransferMode; }
    wxTreeItemId getImportCategory() const { return mImportCategory; }
    wxTreeItemId getExportCategory() const { return mExportCategory; }
    void switchToSelectMode();
    // The context menu for a click at the screen point: true when a menu was
    // shown.
    bool showContextMenuAt(const wxPoint& screenPoint);
    // Shows a context menu (tests install their own presenter).
    using MenuPresenter = std::function<void(wxMenu& menu)>;
    static MenuPresenter setMenuPresenter(MenuPresenter presenter);
    // The key handling of the tree; true when the key started an action.
    bool handleKey(int keyCode, int modifiers);
    // The panel's current element (empty without an owner).
    std::shared_ptr<libObjectElement> getPanelElement() const;
    // The database and id of the selected item; null when its data is not
    // valid.
    LibraryDatabase* selectedItemDatabase(int64_t& id) const;

protected:
    int OnCompareItems(const wxTreeItemId& first, const wxTreeItemId& second) override;

private:
    // The edited object becomes the selected item's, is stored, and the
    // item is selected again; nothing when the item's data is not valid.
    void storeEditedItem(libObjectElement& element, const lobject& edited);
    // The chooser's kinds: items of other kinds are left out of the view.
    void applyTypeFilter(LibraryDatabase& database, LibraryView& view) const;
    void onSelectionChanged(wxTreeEvent& event);
    void onLeftDown(wxMouseEvent& event);
    void onSetFocus(wxFocusEvent& event);
    void onPanelEvent(LibraryPanelEvent& event);
    void makeImages();
    void onBeginLabelEdit(wxTreeEvent& event);
    void onEndLabelEdit(wxTreeEvent& event);
    void onDeleteItem(wxTreeEvent& event);
    void onContextMenu(wxContextMenuEvent& event);
    void onKeyDown(wxKeyEvent& event);
    void onMenuCommand(wxCommandEvent& event);
    void onObjectAdded(const LibraryPanelEvent& event);
    void storeView(const std::string& path);
    bool isEditable(const wxTreeItemId& node) const;
    // Appends the node (an item, or a folder with all below it) to the level.
    void buildViewNodes(const wxTreeItemId& node, LibraryViewLevel& level) const;
    bool isAtOrBelow(const wxTreeItemId& node, const wxTreeItemId& ancestor) const;
    void onBeginDrag(wxTreeEvent& event);
    std::shared_ptr<libObjectElement> getItemMenuElement(const wxTreeItemId& node) const;
    // The database of the node's valid data (its path in path), null for
    // data that is not valid.
    LibraryDatabase* getNodeDatabase(const wxTreeItemId& node, std::string& path) const;

    LibrarySelectionControl* mSelectionControl;
    std::vector<wxTreeItemId> mSelectedItems;
    wxTreeItemId mRootItem;
    wxTreeItemId mImportCategory;
    wxTreeItemId mExportCategory;
    std::vector<wxTreeItemId> mCategoryItems;
    bool mDeleteFromDatabase = false;
    ElapsedTimeProgressDlg* mProgressDialog = nullptr;
    int mDeleteProgress = 0;
    wxTreeItemId mEditedNode;
    LibraryPanel* mPanelOwner;
    LibrarySearchCriteria mSearchCriteria;
    std::vector<std::string> mLoadedDatabases;
    // The node last cut or copied, or being dragged, and its drag result
    // (wxDragNone, wxDragCopy, wxDragMove).
    wxTreeItemId mTransferItem;
    int mTransferMode = 1;
};

// --- Panel -------------------------------------------------------------------------
class LibraryPanel : public wxPanel {
public:
    static constexpr int kChooserMode = 0;
    static constexpr int kBrowserMode = 1;

    LibraryPanel(wxWindow* parent, int browserMode, const LibrarySearchCriteria& criteria);
    ~LibraryPanel() override;

    void applyLayout();
    void saveLayout();
    void refresh();
    void resetPreview();
    std::shared_ptr<libObjectElement> getCurrentElement() const { return mCurrentElement; }
    void clearCurrentElement() { mCurrentElement.reset(); }
    int getBrowserMode() const { return mBrowserMode; }
    bool isLayoutDone() const { return mLayoutDone; }
    void setSearchWindow(wxWindow* searchWindow);
    bool isSearchWindowShown() const;
    wxWindow* getSearchWindow() const { return mSearchWindow.get(); }

    LibraryTreeControl* getTreeControl() const { return mTreeControl; }
    LibrarySelectionControl* getSelectionControl() const { return mLibrarySelectionControl; }
    LibraryPreviewPanel* getPreviewPanel() const { return mLibraryPreviewPanel; }
    wxSplitterWindow* getMainSplitter() const { return mMainSplitter; }
    wxSplitterWindow* getPreviewSplitter() const { return mPreviewSplitter; }
    // The chooser's own layout record (browser mode keeps preference 13).
    std::vector<uint8_t>& layoutRecord();

private:
    void onItemSelected(LibraryPanelEvent& event);
    void onPanelEvent(LibraryPanelEvent& event);
    void onForwardedEvent(LibraryPanelEvent& event);
    void onSashChanged(wxSplitterEvent& event);
    void onSplitterIdle(wxIdleEvent& event);
    void onThumbnailSelected(wxThumbnailEvent& event);
    void onTreeSelection(wxTreeEvent& event);
    void onFocus(wxFocusEvent& event);

    wxSplitterWindow* mMainSplitter = nullptr;
    wxSplitterWindow* mPreviewSplitter = nullptr;
    wxPanel* mTreePane = nullptr;
    wxPanel* mPreviewPanel = nullptr;
    wxPanel* mSelectionPanel = nullptr;
    LibraryPreviewPanel* mLibraryPreviewPanel = nullptr;
    LibraryTreeControl* mTreeControl = nullptr;
    LibrarySelectionControl* mLibrarySelectionControl = nullptr;
    bool mLayoutDone = false;
    wxWeakRef<wxWindow> mSearchWindow;
    int mBrowserMode;
    std::shared_ptr<libObjectElement> mCurrentElement;
    std::vector<uint8_t> mOwnLayout;
};
