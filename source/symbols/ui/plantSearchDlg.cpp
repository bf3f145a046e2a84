#include "symbols/ui/plantSearchDlg.h"

#include <algorithm>

#include <wx/button.h>
#include <wx/panel.h>
#include <wx/sizer.h>

#include "library/LibraryDatabase.h"
#include "library/ui/LibraryPanel.h"
#include "library/ui/libSearchWindow.h"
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
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    auto* options = new wxPanel(window, wxID_ANY);
    mPage->buildPage(options);
    row->Add(options, 0, wxALL, 4);
    // The results stand 10 pixels right of the options, 220 wide and as
    // tall as they are.
    const int height = std::max(options->GetBestSize().GetHeight(), window->FromDIP(200));
    mSearchWindow = new libSearchWindow(window, true, wxDefaultPosition, wxSize(window->FromDIP(220), height));
    mSearchWindow->SetMinSize(mSearchWindow->GetSize());
    mSearchWindow->layout();
    row->Add(mSearchWindow, 0, wxLEFT | wxTOP, 6);
    column->Add(row, 1, wxEXPAND);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer();
    buttons->Add(new wxButton(window, kSearchId, "Search"), 0, wxALL, 4);
    buttons->Add(new wxButton(window, IDCANCEL, "Close"), 0, wxALL, 4);
    column->Add(buttons, 0, wxEXPAND);
    window->SetSizer(column);
    if (mPanel != nullptr) {
        mPanel->setSearchWindow(mSearchWindow);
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
    mPage->itemChanged(itemId, control);
}

void plantSearchDlg::onClicked(int32_t itemId, wxWindow* control)
{
    modalDialog::onClicked(itemId, control);
    if (itemId == kSearchId) {
        runSearch();
        return;
    }
    mPage->itemClicked(itemId, control);
}

void plantSearchDlg::runSearch()
{
    mPage->controlsToData();
    if (mSearchWindow != nullptr) {
        mSearchWindow->doPlantSearch(*mCriteria);
    }
}

const std::vector<PlantQueryRow>& plantSearchDlg::getResults() const
{
    static const std::vector<PlantQueryRow> kNone;
    return mSearchWindow != nullptr ? mSearchWindow->getPlantResults() : kNone;
}

void plantSearchDlg::setLibraryPanel(LibraryPanel* panel)
{
    mPanel = panel;
    if (mPanel != nullptr && mSearchWindow != nullptr) {
        mPanel->setSearchWindow(mSearchWindow);
    }
}
