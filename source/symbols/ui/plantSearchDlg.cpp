#include "symbols/ui/plantSearchDlg.h"

#include <wx/button.h>
#include <wx/listbox.h>
#include <wx/panel.h>
#include <wx/sizer.h>

#include "library/LibraryDatabase.h"
#include "library/ui/LibraryPanel.h"
#include "library/libraryManager.h"
#include "shell/StringTable.h"
#include "symbols/ui/PlantPanels.h"
#include "symbols/plantObject.h"

plantSearchDlg::plantSearchDlg(coreWindow* parent, LibraryPanel* panel)
    : modalDialog(nullptr, parent, PlantAttributesPanel::kTemplateId, kModelessDialog),
      mCriteria(std::make_unique<plantObject>()), mPanel(panel)
{
    // The search asks what this window's criteria say; the library's own
    // settings wait until it goes.
    libraryManager& manager = libraryManager::getInstance();
    mSavedSettings = manager.getSearchSettings();
    manager.setSearchSettings(LibrarySearchCriteria::fromTypeMask(kAllCategories, 1));
    mPage = std::make_unique<PlantAttributesPanel>(this, mCriteria.get());
}

plantSearchDlg::~plantSearchDlg()
{
    restoreSearchSettings();
    if (libraryManager::exists()) {
        libraryManager::getInstance().forgetPlantSearchDialog(this);
    }
}

void plantSearchDlg::restoreSearchSettings()
{
    if (!mSettingsRestored && libraryManager::exists()) {
        libraryManager::getInstance().setSearchSettings(mSavedSettings);
    }
    mSettingsRestored = true;
}

plantObject& plantSearchDlg::getCriteria()
{
    return *mCriteria;
}

std::string plantSearchDlg::getPageTitle(int page) const
{
    return page == 1 ? mPage->getTitle() : std::string();
}

int plantSearchDlg::getPageTemplateId(int page) const
{
    return page == 0 ? mPage->getTemplateId() : kFrameTemplate;
}

void plantSearchDlg::buildPage(int page, wxWindow* window)
{
    if (page != 0) {
        return;
    }
    auto* column = new wxBoxSizer(wxVERTICAL);
    auto* options = new wxPanel(window, wxID_ANY);
    mPage->buildPage(options);
    column->Add(options, 0, wxALL, 4);
    mList = new wxListBox(window, kResultsId, wxDefaultPosition, window->FromDIP(wxSize(320, 140)));
    column->Add(mList, 1, wxEXPAND | wxALL, 4);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    // Nothing to open until a result is picked.
    mViewItem = new wxButton(window, kViewItemId, wxString::FromUTF8(loadResourceString(kViewItemText)));
    mViewItem->Disable();
    buttons->Add(mViewItem, 0, wxALL, 4);
    buttons->AddStretchSpacer();
    buttons->Add(new wxButton(window, kSearchId, "Search"), 0, wxALL, 4);
    buttons->Add(new wxButton(window, IDCANCEL, "Close"), 0, wxALL, 4);
    column->Add(buttons, 0, wxEXPAND);
    window->SetSizer(column);
    if (mPanel != nullptr) {
        mPanel->setSearchWindow(this);
    }
}

void plantSearchDlg::initDialog(long)
{
    mPage->initPage(0);
    SetTitle(wxString::FromUTF8(loadResourceString(kTitle)));
}

void plantSearchDlg::applyPage(int page)
{
    if (page == 0) {
        mPage->controlsToData();
    }
}

void plantSearchDlg::cancelDialog(int)
{
    Hide();
    restoreSearchSettings();
}

int plantSearchDlg::onCommand(int32_t, uint32_t, wxWindow*, int)
{
    return 1;
}

void plantSearchDlg::onValueChanged(int32_t itemId, wxWindow* control)
{
    modalDialog::onValueChanged(itemId, control);
    if (itemId == kResultsId && mList != nullptr && mList->GetSelection() != wxNOT_FOUND) {
        pickResult(static_cast<size_t>(mList->GetSelection()));
        return;
    }
    mPage->itemChanged(itemId, control);
}

void plantSearchDlg::onClicked(int32_t itemId, wxWindow* control)
{
    modalDialog::onClicked(itemId, control);
    if (itemId == kSearchId) {
        runSearch();
        return;
    }
    if (itemId == kViewItemId) {
        viewItem();
        return;
    }
    mPage->itemClicked(itemId, control);
}

void plantSearchDlg::runSearch()
{
    mPage->controlsToData();
    mResults.clear();
    LibraryDatabaseManager::getInstance().plantSearch(*mCriteria, mResults);
    if (mViewItem != nullptr) {
        mViewItem->Disable();
    }
    if (mList == nullptr) {
        return;
    }
    mList->Clear();
    for (const PlantQueryRow& row : mResults) {
        std::string shown = row.commonName;
        if (!row.scientificName.empty()) {
            shown += " (" + row.scientificName + ")";
        }
        mList->Append(wxString::FromUTF8(shown));
    }
}

void plantSearchDlg::pickResult(size_t index)
{
    if (index >= mResults.size()) {
        return;
    }
    sendPickedLibraryItem(*GetEventHandler(), this, mResults[index].id, mResults[index].databasePath);
    if (mViewItem != nullptr) {
        mViewItem->Enable();
    }
}

void plantSearchDlg::setLibraryPanel(LibraryPanel* panel)
{
    mPanel = panel;
    if (mPanel != nullptr && mList != nullptr) {
        mPanel->setSearchWindow(this);
    }
}

void plantSearchDlg::viewItem()
{
    if (mViewItem == nullptr || !mViewItem->IsEnabled()) {
        return;
    }
    LibraryPanelEvent event(LibraryPanelEvent::ViewItem);
    event.SetEventObject(this);
    GetEventHandler()->ProcessEvent(event);
}
