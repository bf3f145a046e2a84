#pragma once
// The docked library browser: the library panel in browser mode over its
// tools, page 0 of the docked library window; and the modeless library
// search window that selects what it finds in a bound panel.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <wx/dialog.h>
#include <wx/notebook.h>
#include <wx/panel.h>

#include "app/coreWindow.h"
#include "app/dockWindow.h"
#include "library/ui/LibraryPanel.h"

class wxMenu;
class wxToolBar;
class wxTextCtrl;
class wxCheckBox;
class wxListBox;
class wxStaticText;
class wxCheckListBox;
class libSearchWindow;
class wxSizer;

class DockedLibraryPanel : public wxPanel, public coreWindow {
public:
    static constexpr int kToolSearch = 469;
    static constexpr int kToolPlantSearch = 20134;
    static constexpr int kToolDownload = 23450;
    static constexpr int kToolSelectionToggle = 554;
    static constexpr int kToolPreviewToggle = 551;
    static constexpr int kToolRenderToggle = 758;
    static constexpr int kResetPreviewCommand = 20247;

    explicit DockedLibraryPanel(wxWindow* parent);
    LibraryTreeControl* getTreeControl() const { return mLibraryPanel ? mLibraryPanel->getTreeControl() : nullptr; }
    LibraryPanel* getLibraryPanel() const { return mLibraryPanel; }
    wxToolBar* getToolBar() const { return mToolBar; }
    // The panel's menu: the two pane toggles, checked while their pane shows.
    std::unique_ptr<wxMenu> makeContextMenu() const;

private:
    void onTool(wxCommandEvent& event);
    void onContextMenu(wxContextMenuEvent& event);
    void onPanelEvent(LibraryPanelEvent& event);
    void togglePane(int32_t bit, int toolId, bool refresh);

    wxToolBar* mToolBar = nullptr;
    LibraryPanel* mLibraryPanel = nullptr;
};

// The docked library window: a notebook in the frame's docking layout whose
// first page is the docked browser. One per process, made on first use.
class treeViewTabCtrl : public wxNotebook, public dockWindow {
public:
    static treeViewTabCtrl* getInstance(bool create);
    static void destroyInstance();
    ~treeViewTabCtrl() override;

    DockedLibraryPanel* getLibraryPanel() const { return mLibraryPanel; }
    // Shows the window on the page; it no longer waits to come back.
    void showPage(size_t page);
    void showLastPage() { showPage(GetPageCount() == 0 ? 0 : GetPageCount() - 1); }
    // Shows the window on the page last selected.
    void restore() { showPage(mSelectedPage); }
    size_t getSelectedPage() const { return mSelectedPage; }
    // Hides the window, keeping its layout; the library browser flags mark
    // it to come back with the next plan view made active.
    void hideWindow();
    void getDefaultLayout(flLayoutInfo& layout) const override;

private:
    explicit treeViewTabCtrl(wxWindow* parent);
    void onPageChanged(wxBookCtrlEvent& event);

    DockedLibraryPanel* mLibraryPanel = nullptr;
    size_t mSelectedPage = 0;
};

// The modeless library search. On the left its options: the words, whether
// keywords, whole words and folder names match, and three filters (styles,
// kinds of element, manufacturers), each a checked list with Select All and
// Clear All; on the right the results. "Search" keeps the window open and
// lists what matches; picking a row selects it in the bound panel.
class libSearchDlg : public wxDialog {
public:
    static constexpr int kDialogId = 8805;
    static constexpr int kTextId = 10102;
    static constexpr int kWholeWordId = 10104;
    static constexpr int kKeywordId = 10108;
    static constexpr int kMatchFoldersId = 242;
    static constexpr int kFilterStyleId = 225;
    static constexpr int kFilterTypeId = 226;
    static constexpr int kFilterManufacturerId = 227;
    static constexpr int kStyleListId = 10118;
    static constexpr int kTypeListId = 10101;
    static constexpr int kManufacturerListId = 10103;
    static constexpr int kAllStylesId = 10111;
    static constexpr int kNoStylesId = 10112;
    static constexpr int kAllTypesId = 10107;
    static constexpr int kNoTypesId = 10106;
    static constexpr int kAllManufacturersId = 10109;
    static constexpr int kNoManufacturersId = 10110;
    // The kinds the search never offers: cabinet doors and modules,
    // mouldings, CAD blocks, terrain, hardware and line styles.
    static constexpr uint32_t kOfferedKinds = 0xff7f879f;

    // Mode 1 is a chooser's search, restricted to the kinds of its mask: the
    // kind filter is on and cannot be switched off.
    libSearchDlg(wxWindow* parent, uint32_t typeMask, LibraryPanel* panel, int mode = 0);
    ~libSearchDlg() override;
    // Takes the mask and mode as a new window would, and the panel.
    void setFilter(uint32_t typeMask, LibraryPanel* panel, int mode = 0);
    bool isPlantSearch() const { return false; }
    uint32_t getTypeMask() const { return mTypeMask; }
    uint32_t getAllowedTypes() const { return mAllowedTypes; }
    // The choices as the options show them.
    const LibrarySearchCriteria& getCriteria() const { return mCriteria; }
    // Reads the options and, unless a filter is on with nothing chosen in
    // it (which is told), lists what matches by name in the results pane.
    void runSearch();
    libSearchWindow& getSearchWindow() const { return *mSearchWindow; }
    const std::vector<ElementQueryRow>& getResults() const;
    // Selects the row the pane lists, as a click does; the no-match line
    // sends nothing.
    void pickRow(int row);
    // The rows as listed (by name) and the count line above them.
    std::vector<std::string> getListedRows() const;
    std::string getCountText() const;
    // Keeps where the window stands relative to its owner, for the next
    // search window, and hides it.
    void closeWindow();

private:
    void buildOptions(wxWindow* parent, wxSizer* column);
    void initCriteria(uint32_t mask, int mode);
    void criteriaToControls();
    void controlsToCriteria();
    void updateEnabling();
    void savePosition();

    uint32_t mTypeMask;
    uint32_t mAllowedTypes = 0;
    bool mTypeFilterForced = false;
    int mTypesShown = 0;
    LibrarySearchCriteria mCriteria;
    wxWeakRef<LibraryPanel> mPanel;
    wxTextCtrl* mText = nullptr;
    wxCheckBox* mKeyword = nullptr;
    wxCheckBox* mWholeWord = nullptr;
    wxCheckBox* mMatchFolders = nullptr;
    wxCheckBox* mFilterStyle = nullptr;
    wxCheckBox* mFilterType = nullptr;
    wxCheckBox* mFilterManufacturer = nullptr;
    wxCheckListBox* mStyles = nullptr;
    wxCheckListBox* mTypes = nullptr;
    wxCheckListBox* mManufacturers = nullptr;
    std::vector<int32_t> mStyleIds;
    std::vector<int32_t> mTypeIds;
    std::vector<int32_t> mManufacturerIds;
    libSearchWindow* mSearchWindow = nullptr;
};
