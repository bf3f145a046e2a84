// The docked library browser with its tools, the docked library window that
// holds it, and the modeless library search window.
#include "library/ui/DockedLibraryPanel.h"

#include <algorithm>
#include <functional>
#include <set>
#include <utility>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/checklst.h>
#include <wx/dcmemory.h>
#include <wx/listbox.h>
#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>

#include "app/frameWindow.h"
#include "error/VixException.h"
#include "library/LibraryBrowserLayout.h"
#include "library/ui/LibraryViewDataObject.h"
#include "library/ui/libSearchWindow.h"
#include "library/LibMgr.h"
#include "library/LibraryDatabase.h"
#include "foundation/StrUtils.h"
#include "shell/PrefMgr.h"
#include "shell/StringTable.h"
#include "shell/UserQuestions.h"
#include "shell/TovelView.h"
#include "shell/flLayoutInfo.h"

namespace {

constexpr const char* kDockedSource = "DockedLibraryPanel.cpp";
constexpr int kToolSearch = DockedLibraryPanel::kToolSearch;
constexpr int kToolPlantSearch = DockedLibraryPanel::kToolPlantSearch;
constexpr int kToolDownload = DockedLibraryPanel::kToolDownload;
constexpr int kToolSelectionToggle = DockedLibraryPanel::kToolSelectionToggle;
constexpr int kToolPreviewToggle = DockedLibraryPanel::kToolPreviewToggle;
constexpr int kToolRenderToggle = DockedLibraryPanel::kToolRenderToggle;
constexpr int kLibraryWindowDockingPref = 139;
constexpr char kLibraryBarName[] = "Library Browser";

treeViewTabCtrl* gTreeViewTabCtrl = nullptr;

// A tool picture drawn in the program's colours: light grey behind (the
// toolbar mask colour) and a mark of its own per tool.
wxBitmap toolPicture(int tool)
{
    wxBitmap bitmap(16, 16);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(wxBrush(wxColour(192, 192, 192)));
    dc.Clear();
    dc.SetPen(*wxBLACK_PEN);
    switch (tool) {
    case kToolSearch:
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.DrawCircle(6, 6, 4);
        dc.DrawLine(9, 9, 14, 14);
        break;
    case kToolPlantSearch:
        dc.SetBrush(*wxGREEN_BRUSH);
        dc.DrawCircle(8, 6, 5);
        dc.DrawLine(8, 10, 8, 15);
        break;
    case kToolDownload:
        dc.DrawLine(8, 2, 8, 11);
        dc.DrawLine(4, 7, 8, 11);
        dc.DrawLine(12, 7, 8, 11);
        dc.DrawLine(2, 14, 14, 14);
        break;
    case kToolSelectionToggle:
        dc.SetBrush(*wxWHITE_BRUSH);
        dc.DrawRectangle(2, 2, 5, 5);
        dc.DrawRectangle(9, 2, 5, 5);
        dc.DrawRectangle(2, 9, 5, 5);
        dc.DrawRectangle(9, 9, 5, 5);
        break;
    case kToolRenderToggle:
        dc.SetBrush(*wxLIGHT_GREY_BRUSH);
        dc.DrawRectangle(2, 5, 8, 8);
        dc.DrawLine(2, 5, 6, 1);
        dc.DrawLine(10, 5, 14, 1);
        dc.DrawLine(6, 1, 14, 1);
        dc.DrawLine(14, 1, 14, 9);
        dc.DrawLine(10, 13, 14, 9);
        break;
    default:
        dc.SetBrush(*wxWHITE_BRUSH);
        dc.DrawRectangle(2, 2, 12, 12);
        break;
    }
    dc.SelectObject(wxNullBitmap);
    bitmap.SetMask(new wxMask(bitmap, wxColour(192, 192, 192)));
    return bitmap;
}

wxString resourceText(int id)
{
    return wxString::FromUTF8(loadResourceString(id));
}

} // namespace

// --- Docked browser ------------------------------------------------------------------

DockedLibraryPanel::DockedLibraryPanel(wxWindow* parent)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL)
{
    mLibraryPanel = new LibraryPanel(this, LibraryPanel::kBrowserMode, LibrarySearchCriteria());
    auto* toolSizer = new wxBoxSizer(wxHORIZONTAL);
    mToolBar = new wxToolBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTB_HORIZONTAL);
    mToolBar->SetToolBitmapSize(wxSize(16, 16));
    mToolBar->AddTool(kToolSearch, wxString(), toolPicture(kToolSearch), resourceText(10242));
    mToolBar->AddTool(kToolPlantSearch, wxString(), toolPicture(kToolPlantSearch), resourceText(10247));
    mToolBar->AddTool(kToolDownload, wxString(), toolPicture(kToolDownload), resourceText(10246));
    mToolBar->AddCheckTool(kToolSelectionToggle, wxString(), toolPicture(kToolSelectionToggle), wxNullBitmap,
                           resourceText(10244));
    mToolBar->AddCheckTool(kToolPreviewToggle, wxString(), toolPicture(kToolPreviewToggle), wxNullBitmap,
                           resourceText(10243));
    mToolBar->AddCheckTool(kToolRenderToggle, wxString(), toolPicture(kToolRenderToggle), wxNullBitmap,
                           resourceText(10249));
    mToolBar->ToggleTool(kToolSelectionToggle, !libraryManager::hasAttribute(library_browser::kSelectionPaneHidden));
    mToolBar->ToggleTool(kToolRenderToggle, getPrefMgr().getFlag(library_browser::kRenderPreviewPreference));
    mToolBar->ToggleTool(kToolPreviewToggle, !libraryManager::hasAttribute(library_browser::kPreviewPaneHidden));
    mToolBar->Realize();
    toolSizer->Add(mToolBar, 1, wxEXPAND | wxALL, 5);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(mLibraryPanel, 1, wxEXPAND | wxALL, 5);
    sizer->Add(toolSizer, 0, wxEXPAND | wxALL, 5);
    SetSizer(sizer);
    Layout();
    Bind(wxEVT_TOOL, &DockedLibraryPanel::onTool, this);
    Bind(wxEVT_LIBRARY_PANEL, &DockedLibraryPanel::onPanelEvent, this);
    Bind(wxEVT_CONTEXT_MENU, &DockedLibraryPanel::onContextMenu, this);
}

std::unique_ptr<wxMenu> DockedLibraryPanel::makeContextMenu() const
{
    auto menu = std::make_unique<wxMenu>();
    menu->AppendCheckItem(kToolSelectionToggle, resourceText(10244));
    menu->Check(kToolSelectionToggle, !libraryManager::hasAttribute(library_browser::kSelectionPaneHidden));
    menu->AppendCheckItem(kToolPreviewToggle, resourceText(10243));
    menu->Check(kToolPreviewToggle, !libraryManager::hasAttribute(library_browser::kPreviewPaneHidden));
    if (mLibraryPanel != nullptr) {
        if (const std::shared_ptr<libObjectElement> element = mLibraryPanel->getCurrentElement();
            element && element->isPreviewOrbitable()) {
            menu->AppendSeparator();
            menu->Append(kResetPreviewCommand, resourceText(10560));
        }
    }
    return menu;
}

void DockedLibraryPanel::onContextMenu(wxContextMenuEvent&)
{
    // Its choices come back as the tools' commands.
    const std::unique_ptr<wxMenu> menu = makeContextMenu();
    PopupMenu(menu.get());
}

void DockedLibraryPanel::togglePane(int32_t bit, int toolId, bool refresh)
{
    if (mLibraryPanel == nullptr) {
        throw VixException(kDockedSource, __LINE__, kVixNullPointer, "mLibraryPanel");
    }
    if (!libraryManager::hasAttribute(bit)) {
        mLibraryPanel->saveLayout();
        libraryManager::setAttribute(bit, true);
        mToolBar->ToggleTool(toolId, false);
    } else {
        libraryManager::clearAttribute(bit);
        mToolBar->ToggleTool(toolId, true);
    }
    mLibraryPanel->applyLayout();
    if (refresh) {
        mLibraryPanel->refresh();
    }
}

void DockedLibraryPanel::onTool(wxCommandEvent& event)
{
    switch (event.GetId()) {
    case kToolSearch:
        if (mLibraryPanel == nullptr) {
            throw VixException(kDockedSource, __LINE__, kVixNullPointer, "mLibraryPanel");
        }
        libraryManager::getInstance().openLibrarySearch(0x1FFFFFF, mLibraryPanel, false);
        break;
    case kToolPlantSearch:
        if (mLibraryPanel == nullptr) {
            throw VixException(kDockedSource, __LINE__, kVixNullPointer, "mLibraryPanel");
        }
        libraryManager::getInstance().openPlantSearch(mLibraryPanel);
        break;
    case kToolDownload:
        // The frame opens the catalog page in the user's web browser.
        if (gFrameWindow != nullptr) {
            wxQueueEvent(gFrameWindow, new wxCommandEvent(wxEVT_MENU, kToolDownload));
        }
        break;
    case kToolSelectionToggle: togglePane(library_browser::kSelectionPaneHidden, kToolSelectionToggle, true); break;
    case kToolPreviewToggle: togglePane(library_browser::kPreviewPaneHidden, kToolPreviewToggle, false); break;
    case kToolRenderToggle:
        // The preview shows objects rendered in 3D, or their plan picture.
        if (mLibraryPanel == nullptr) {
            throw VixException(kDockedSource, __LINE__, kVixNullPointer, "mLibraryPanel");
        }
        getPrefMgr().setFlag(library_browser::kRenderPreviewPreference,
                             !getPrefMgr().getFlag(library_browser::kRenderPreviewPreference));
        mToolBar->ToggleTool(kToolRenderToggle, getPrefMgr().getFlag(library_browser::kRenderPreviewPreference));
        mLibraryPanel->refresh();
        break;
    case DockedLibraryPanel::kResetPreviewCommand:
        if (mLibraryPanel == nullptr) {
            throw VixException(kDockedSource, __LINE__, kVixNullPointer, "mLibraryPanel");
        }
        mLibraryPanel->resetPreview();
        mLibraryPanel->refresh();
        break;
    default: event.Skip(); break;
    }
}

void DockedLibraryPanel::onPanelEvent(LibraryPanelEvent& event)
{
    if (mLibraryPanel == nullptr) {
        throw VixException(kDockedSource, __LINE__, kVixNullPointer, "mLibraryPanel");
    }
    if (event.GetEventObject() != nullptr && event.getKind() == LibraryPanelEvent::SelectionChanged) {
        // Came up from the panel: nothing more to do here.
        return;
    }
    if (event.getKind() == LibraryPanelEvent::SelectItem || event.getKind() == LibraryPanelEvent::ItemAdded) {
        mLibraryPanel->GetEventHandler()->ProcessEvent(event);
        if (event.getKind() == LibraryPanelEvent::ItemAdded) {
            libraryManager::getInstance().showLibraryBrowserFirstPage();
            SetFocus();
        }
    }
}

// --- Docked window -------------------------------------------------------------------

treeViewTabCtrl::treeViewTabCtrl(wxWindow* parent)
    : wxNotebook(parent, wxID_ANY, wxDefaultPosition, wxSize(250, 400)),
      dockWindow(kLibraryBarName, kLibraryWindowDockingPref)
{
    SetName(kLibraryBarName);
    mLibraryPanel = new DockedLibraryPanel(this);
    AddPage(mLibraryPanel, "Library");
    Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, &treeViewTabCtrl::onPageChanged, this);
    SetDropTarget(new TreeViewTabControlDropTarget(this));
}

TreeViewTabControlDropTarget::TreeViewTabControlDropTarget(treeViewTabCtrl* notebook)
    : wxDropTarget(new LibraryViewDataObject), mNotebook(notebook)
{
}

int TreeViewTabControlDropTarget::scrollStepAt(wxCoord x, wxCoord y) const
{
    if (mNotebook->GetSelection() != 0 || mNotebook->getLibraryPanel() == nullptr) {
        return 0;
    }
    DockedLibraryPanel* panel = mNotebook->getLibraryPanel();
    const LibraryTreeControl* tree = panel->getTreeControl();
    if (tree == nullptr || x < 0 || x > tree->GetClientSize().GetWidth()) {
        return 0;
    }
    if (y <= panel->GetPosition().y) {
        return -1;
    }
    return y > tree->GetClientSize().GetHeight() ? 1 : 0;
}

wxDragResult TreeViewTabControlDropTarget::OnDragOver(wxCoord x, wxCoord y, wxDragResult)
{
    if (const int step = scrollStepAt(x, y); step != 0) {
        mNotebook->getLibraryPanel()->getTreeControl()->ScrollLines(step);
    }
    return wxDragNone;
}

bool TreeViewTabControlDropTarget::OnDrop(wxCoord, wxCoord)
{
    return false;
}

wxDragResult TreeViewTabControlDropTarget::OnData(wxCoord, wxCoord, wxDragResult)
{
    return wxDragNone;
}

void treeViewTabCtrl::onPageChanged(wxBookCtrlEvent& event)
{
    if (event.GetSelection() != wxNOT_FOUND && event.GetEventObject() == this) {
        mSelectedPage = static_cast<size_t>(event.GetSelection());
    }
    event.Skip();
}

treeViewTabCtrl::~treeViewTabCtrl()
{
    if (gTreeViewTabCtrl == this) {
        gTreeViewTabCtrl = nullptr;
    }
}

treeViewTabCtrl* treeViewTabCtrl::getInstance(bool create)
{
    if (gTreeViewTabCtrl == nullptr && create && gFrameWindow != nullptr) {
        gTreeViewTabCtrl = new treeViewTabCtrl(gFrameWindow);
        gTreeViewTabCtrl->dock();
        // A pane stored as shown waits for a plan view to show beside.
        if (gTreeViewTabCtrl->isShown() && getFrontView() == nullptr) {
            gTreeViewTabCtrl->hideWindow();
        }
    }
    return gTreeViewTabCtrl;
}

void treeViewTabCtrl::destroyInstance()
{
    if (gTreeViewTabCtrl != nullptr) {
        treeViewTabCtrl* window = gTreeViewTabCtrl;
        gTreeViewTabCtrl = nullptr;
        window->undock();
        window->Destroy();
    }
}

void treeViewTabCtrl::getDefaultLayout(flLayoutInfo& layout) const
{
    layout = libraryBrowserDefaultLayout();
}

void treeViewTabCtrl::showPage(size_t page)
{
    libraryManager::setAttribute(libraryManager::kBrowserOpen, false);
    show();
    if (page < GetPageCount()) {
        SetSelection(page);
        mSelectedPage = page;
    }
}

void treeViewTabCtrl::hideWindow()
{
    libraryManager::setAttribute(libraryManager::kBrowserOpen, true);
    if (isShown()) {
        saveLayout();
    }
    hide();
}

// --- Search window -------------------------------------------------------------------

namespace {

// Where the last search window stood relative to its owner when it was
// closed; -1 while none was.
int32_t gSearchDialogOffsetX = -1;
int32_t gSearchDialogOffsetY = -1;

} // namespace

namespace {

// Whether the kept criteria were ever set up in this run of the program.
bool gSearchCriteriaInitialised = false;

constexpr int kFirstStyle = 10000;
constexpr int kLastStyle = 10010;
constexpr int kNoManufacturersText = 2147;
constexpr int kOptionsTitleText = 8796;
constexpr int kResultsWidth = 220;

// The kinds the mask allows, in the order the type list shows them.
std::vector<int32_t> allowedKindsInOrder(uint32_t allowed)
{
    std::vector<int32_t> kinds;
    for (const int32_t kind : libraryCategoryOrder) {
        if ((allowed & (1u << kind)) != 0) {
            kinds.push_back(kind);
        }
    }
    return kinds;
}

wxCheckListBox* makeFilterList(wxWindow* parent, int id, long style, wxSizer* column, int allId, int noneId)
{
    auto* list = new wxCheckListBox(parent, id, wxDefaultPosition, parent->FromDIP(wxSize(230, 84)), 0, nullptr,
                                    style);
    column->Add(list, 0, wxEXPAND | wxLEFT | wxRIGHT, 5);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(new wxButton(parent, allId, "Select All"), 0, wxALL, 3);
    buttons->Add(new wxButton(parent, noneId, "Clear All"), 0, wxALL, 3);
    column->Add(buttons, 0, wxALIGN_RIGHT);
    return list;
}

void checkAll(wxCheckListBox* list, bool checked)
{
    if (list == nullptr) {
        return;
    }
    for (unsigned i = 0; i < list->GetCount(); ++i) {
        list->Check(i, checked);
    }
}

void enableFilter(wxWindow& dialog, wxCheckListBox* list, int allId, int noneId, bool enabled)
{
    list->Enable(enabled);
    for (const int id : {allId, noneId}) {
        if (wxWindow* button = dialog.FindWindow(id)) {
            button->Enable(enabled);
        }
    }
}

// Fills a list with the names, each item remembering its id (the ids kept
// in the same order as the items stand).
void fillList(wxCheckListBox* list, const std::vector<std::pair<std::string, int32_t>>& items,
              const std::function<bool(int32_t)>& checked, std::vector<int32_t>& ids)
{
    list->Clear();
    ids.clear();
    for (const auto& [name, id] : items) {
        list->Append(wxString::FromUTF8(name));
    }
    // A sorted list places its items by their names: the ids follow them.
    ids.resize(list->GetCount(), -1);
    for (const auto& [name, id] : items) {
        const int at = list->FindString(wxString::FromUTF8(name), true);
        if (at != wxNOT_FOUND && ids[static_cast<size_t>(at)] == -1) {
            ids[static_cast<size_t>(at)] = id;
            list->Check(static_cast<unsigned>(at), checked(id));
        }
    }
}

} // namespace

libSearchDlg::libSearchDlg(wxWindow* parent, uint32_t typeMask, LibraryPanel* panel, int mode)
    : wxDialog(parent, kDialogId, "Library Search", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      mTypeMask(typeMask), mPanel(panel)
{
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    auto* options = new wxBoxSizer(wxVERTICAL);
    buildOptions(this, options);
    row->Add(options, 0, wxALL, 5);
    // The results stand 10 pixels right of the options, 220 wide and as tall
    // as they are; the buttons below both.
    const int optionsHeight = options->CalcMin().GetHeight();
    mSearchWindow = new libSearchWindow(this, false, wxDefaultPosition, FromDIP(wxSize(kResultsWidth, optionsHeight)));
    mSearchWindow->SetMinSize(mSearchWindow->GetSize());
    mSearchWindow->layout();
    row->Add(mSearchWindow, 0, wxLEFT | wxTOP, 7);
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(row, 1, wxEXPAND);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(new wxButton(this, wxID_OK, "Search"), 0, wxALL, 5);
    buttons->Add(new wxButton(this, wxID_CLOSE, "Close"), 0, wxALL, 5);
    column->Add(buttons, 0, wxALIGN_RIGHT);
    SetSizerAndFit(column);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { runSearch(); }, wxID_OK);
    // Escape presses Close: without it the toolkit would press the dialog's
    // affirmative button, or nothing.
    SetEscapeId(wxID_CLOSE);
    Bind(wxEVT_TEXT_ENTER, [this](wxCommandEvent&) { runSearch(); }, kTextId);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { closeWindow(); }, wxID_CLOSE);
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { closeWindow(); });
    Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { updateEnabling(); }, kFilterStyleId);
    Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { updateEnabling(); }, kFilterTypeId);
    Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { updateEnabling(); }, kFilterManufacturerId);
    const std::pair<int, std::pair<wxCheckListBox**, bool>> selections[] = {
        {kAllTypesId, {&mTypes, true}},          {kNoTypesId, {&mTypes, false}},
        {kAllStylesId, {&mStyles, true}},        {kNoStylesId, {&mStyles, false}},
        {kAllManufacturersId, {&mManufacturers, true}}, {kNoManufacturersId, {&mManufacturers, false}}};
    for (const auto& [id, target] : selections) {
        wxCheckListBox** list = target.first;
        const bool checked = target.second;
        Bind(wxEVT_BUTTON, [list, checked](wxCommandEvent&) { checkAll(*list, checked); }, id);
    }
    initCriteria(typeMask, mode);
    if (parent != nullptr && gSearchDialogOffsetX != -1 && gSearchDialogOffsetY != -1) {
        Move(parent->GetPosition() + wxPoint(gSearchDialogOffsetX, gSearchDialogOffsetY));
    }
    if (panel != nullptr) {
        panel->setSearchWindow(mSearchWindow);
    }
}

void libSearchDlg::buildOptions(wxWindow* parent, wxSizer* column)
{
    auto* title = new wxStaticText(parent, wxID_ANY, wxString::FromUTF8(loadResourceString(kOptionsTitleText)));
    column->Add(title, 0, wxALL, 5);
    auto* textBox = new wxStaticBoxSizer(wxVERTICAL, parent, "Search Text");
    mText = new wxTextCtrl(textBox->GetStaticBox(), kTextId, wxString(), wxDefaultPosition,
                           parent->FromDIP(wxSize(230, -1)), wxTE_PROCESS_ENTER);
    mKeyword = new wxCheckBox(textBox->GetStaticBox(), kKeywordId, "Match Keyword");
    mWholeWord = new wxCheckBox(textBox->GetStaticBox(), kWholeWordId, "Match Entire Word");
    mMatchFolders = new wxCheckBox(textBox->GetStaticBox(), kMatchFoldersId, "Match Folders");
    textBox->Add(mText, 0, wxEXPAND | wxALL, 3);
    textBox->Add(mKeyword, 0, wxALL, 3);
    textBox->Add(mWholeWord, 0, wxALL, 3);
    textBox->Add(mMatchFolders, 0, wxALL, 3);
    column->Add(textBox, 0, wxEXPAND | wxALL, 3);
    mFilterStyle = new wxCheckBox(parent, kFilterStyleId, "Filter by Style");
    column->Add(mFilterStyle, 0, wxLEFT | wxTOP, 5);
    mStyles = makeFilterList(parent, kStyleListId, wxLB_SORT, column, kAllStylesId, kNoStylesId);
    mFilterType = new wxCheckBox(parent, kFilterTypeId, "Filter by Type");
    column->Add(mFilterType, 0, wxLEFT | wxTOP, 5);
    mTypes = makeFilterList(parent, kTypeListId, 0, column, kAllTypesId, kNoTypesId);
    mFilterManufacturer = new wxCheckBox(parent, kFilterManufacturerId, "Filter by Manufacturer");
    column->Add(mFilterManufacturer, 0, wxLEFT | wxTOP, 5);
    mManufacturers = makeFilterList(parent, kManufacturerListId, wxLB_SORT, column, kAllManufacturersId,
                                    kNoManufacturersId);
}

void libSearchDlg::initCriteria(uint32_t mask, int mode)
{
    mTypeFilterForced = mode == 1;
    mAllowedTypes = mask & kOfferedKinds;
    const bool kept = gSearchCriteriaInitialised && libraryManager::exists();
    if (kept) {
        mCriteria = libraryManager::getInstance().getSearchSettings();
    } else {
        mCriteria = LibrarySearchCriteria{};
        mCriteria.searchKeywords = true;
        mCriteria.wholeWords = false;
        mCriteria.searchViews = false;
        mCriteria.filterStyles = false;
        mCriteria.filterTypes = mTypeFilterForced;
    }
    // The choice of kinds is never kept: every allowed kind, each time.
    mCriteria.types = allowedKindsInOrder(mAllowedTypes);
    if (!kept) {
        mCriteria.styles.clear();
        if (libraryManager::exists()) {
            libraryManager::getInstance().setSearchSettings(mCriteria);
            gSearchCriteriaInitialised = true;
        }
    }
    criteriaToControls();
}

void libSearchDlg::criteriaToControls()
{
    std::vector<std::string> kindNames;
    if (libraryManager::exists()) {
        libraryManager::getInstance().loadKindNames();
        kindNames = libraryManager::getInstance().getKindNames();
    }
    std::vector<std::pair<std::string, int32_t>> kinds;
    for (const int32_t kind : allowedKindsInOrder(mAllowedTypes)) {
        kinds.emplace_back(static_cast<size_t>(kind) < kindNames.size() ? kindNames[static_cast<size_t>(kind)]
                                                                         : std::to_string(kind),
                           kind);
    }
    const std::vector<int32_t>& chosenTypes = mCriteria.types;
    fillList(mTypes, kinds,
             [&](int32_t kind) { return std::find(chosenTypes.begin(), chosenTypes.end(), kind) != chosenTypes.end(); },
             mTypeIds);
    mTypesShown = static_cast<int>(kinds.size());

    mText->ChangeValue(wxString::FromUTF8(mCriteria.words.empty() ? std::string() : mCriteria.words.front()));
    mKeyword->SetValue(mCriteria.searchKeywords);
    mWholeWord->SetValue(mCriteria.wholeWords);
    mMatchFolders->SetValue(mCriteria.searchViews);
    mFilterStyle->SetValue(false);
    mFilterType->SetValue(mTypeFilterForced);
    mFilterType->Enable(!mTypeFilterForced);
    mFilterManufacturer->SetValue(false);

    std::vector<std::pair<std::string, int32_t>> styles;
    for (int32_t id = kFirstStyle; id <= kLastStyle; ++id) {
        styles.emplace_back(loadResourceString(id), id);
    }
    fillList(mStyles, styles, [&](int32_t id) { return mCriteria.styles.count(id) != 0; }, mStyleIds);

    std::vector<std::pair<std::string, int32_t>> makers;
    if (LibraryDatabaseManager::exists()) {
        for (const auto& [id, name] : LibraryDatabaseManager::getInstance().getManufacturers()) {
            makers.emplace_back(name, id);
        }
    }
    if (makers.empty()) {
        mManufacturers->Clear();
        mManufacturerIds.clear();
        mManufacturers->Append(wxString::FromUTF8(loadResourceString(kNoManufacturersText)));
        mManufacturerIds.push_back(-1);
        mFilterManufacturer->SetValue(false);
        mFilterManufacturer->Disable();
    } else {
        fillList(mManufacturers, makers, [&](int32_t id) { return mCriteria.manufacturers.count(id) != 0; },
                 mManufacturerIds);
        mFilterManufacturer->Enable();
    }
    updateEnabling();
}

void libSearchDlg::updateEnabling()
{
    bool types = mFilterType->GetValue();
    if (mTypeFilterForced && mTypesShown < 2) {
        types = false;
    }
    enableFilter(*this, mTypes, kAllTypesId, kNoTypesId, types);
    enableFilter(*this, mManufacturers, kAllManufacturersId, kNoManufacturersId, mFilterManufacturer->GetValue());
    enableFilter(*this, mStyles, kAllStylesId, kNoStylesId, mFilterStyle->GetValue());
}

void libSearchDlg::controlsToCriteria()
{
    LibrarySearchCriteria criteria = mCriteria;
    const std::string words = mText->GetValue().utf8_string();
    criteria.words = words.empty() ? std::vector<std::string>{} : std::vector<std::string>{words};
    criteria.searchKeywords = mKeyword->GetValue();
    criteria.wholeWords = mWholeWord->GetValue();
    criteria.searchViews = mMatchFolders->GetValue();
    criteria.filterStyles = mFilterStyle->GetValue();
    criteria.filterTypes = mFilterType->GetValue();
    criteria.filterManufacturers = mFilterManufacturer->GetValue();
    // The kinds in increasing number, whatever order the list shows them.
    criteria.types.clear();
    for (int32_t kind = 0; kind <= 24; ++kind) {
        if ((mAllowedTypes & (1u << kind)) == 0) {
            continue;
        }
        const auto at = std::find(mTypeIds.begin(), mTypeIds.end(), kind);
        if (at != mTypeIds.end() && mTypes->IsChecked(static_cast<unsigned>(at - mTypeIds.begin()))) {
            criteria.types.push_back(kind);
        }
    }
    const auto checkedIds = [](wxCheckListBox* list, const std::vector<int32_t>& ids) {
        std::set<int32_t> chosen;
        for (unsigned i = 0; i < list->GetCount() && i < ids.size(); ++i) {
            if (ids[i] >= 0 && list->IsChecked(i)) {
                chosen.insert(ids[i]);
            }
        }
        return chosen;
    };
    criteria.styles = checkedIds(mStyles, mStyleIds);
    criteria.manufacturers = checkedIds(mManufacturers, mManufacturerIds);
    mCriteria = criteria;
}

std::string libSearchDlg::getCountText() const
{
    return mSearchWindow->getCountText();
}

std::vector<std::string> libSearchDlg::getListedRows() const
{
    return mSearchWindow->getListedRows();
}

const std::vector<ElementQueryRow>& libSearchDlg::getResults() const
{
    return mSearchWindow->getResults();
}

void libSearchDlg::pickRow(int row)
{
    mSearchWindow->pickRow(row);
}

void libSearchDlg::savePosition()
{
    if (wxWindow* owner = GetParent()) {
        const wxPoint offset = GetPosition() - owner->GetPosition();
        gSearchDialogOffsetX = offset.x;
        gSearchDialogOffsetY = offset.y;
    }
}

void libSearchDlg::closeWindow()
{
    savePosition();
    Hide();
}

libSearchDlg::~libSearchDlg()
{
    if (libraryManager::exists()) {
        libraryManager::getInstance().forgetSearchDialog(this);
    }
}

void libSearchDlg::setFilter(uint32_t typeMask, LibraryPanel* panel, int mode)
{
    mTypeMask = typeMask;
    mPanel = panel;
    if (panel != nullptr) {
        panel->setSearchWindow(mSearchWindow);
    }
    initCriteria(typeMask, mode);
}

void libSearchDlg::runSearch()
{
    controlsToCriteria();
    if (mTypeFilterForced) {
        mCriteria.filterTypes = true;
    }
    if (mSearchWindow->doSearch(mCriteria)) {
        gSearchCriteriaInitialised = gSearchCriteriaInitialised || libraryManager::exists();
    }
}


