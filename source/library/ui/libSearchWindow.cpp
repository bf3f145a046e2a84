#include "library/ui/libSearchWindow.h"

#include <algorithm>

#include <wx/button.h>
#include <wx/imaglist.h>
#include <wx/listctrl.h>
#include <wx/radiobut.h>
#include <wx/settings.h>
#include <wx/stattext.h>

#include "foundation/ExpressionFailed.h"
#include "foundation/StrUtils.h"
#include "library/libraryManager.h"
#include "library/ui/LibraryPanel.h"
#include "shell/StringTable.h"
#include "shell/UserQuestions.h"

namespace {

constexpr int kCountPrefixText = 2410;
constexpr int kCommonNameChoiceText = 2411;
constexpr int kScientificNameChoiceText = 2412;
constexpr int kViewItemText = 2413;
constexpr int kNoMatchesText = 2094;
constexpr int kNoTypesChosenText = 3199;
constexpr int kNoStylesChosenText = 3193;
// The list's picture of a found element.
constexpr int kFoundImage = 1;

// Whether plant lists show common names; scientific names first.
bool gShowCommonNames = false;

} // namespace

libSearchWindow::libSearchWindow(wxWindow* owner, bool plantSearch, const wxPoint& position, const wxSize& size)
    : wxWindow(owner, wxID_ANY, position, size), mPlantSearch(plantSearch),
      mCountPrefix(loadResourceString(kCountPrefixText))
{
}

bool libSearchWindow::showsCommonNames()
{
    return gShowCommonNames;
}

void libSearchWindow::layout()
{
    if (mLaidOut) {
        return;
    }
    mLaidOut = true;
    const int width = GetClientSize().GetWidth();
    int height = GetClientSize().GetHeight();
    int y = 0;
    mCount = new wxStaticText(this, kCountId, wxString::FromUTF8(mCountPrefix + "0"), wxPoint(0, y),
                              wxSize(width, 15));
    y += 20;
    height -= 20;
    if (mPlantSearch) {
        mCommonName = new wxRadioButton(this, kCommonNameId, wxString::FromUTF8(loadResourceString(kCommonNameChoiceText)),
                                        wxPoint(0, y), wxSize(width / 2, 15), wxRB_GROUP);
        mScientificName =
            new wxRadioButton(this, kScientificNameId, wxString::FromUTF8(loadResourceString(kScientificNameChoiceText)),
                              wxPoint(width / 2, y), wxSize(width / 2, 15));
        // The toolkit's round marks need more than the 15 pixels the row was
        // laid out for: squeezed, each draws wrong and the toolkit warns. Side
        // by side where both fit at their own size, else one under the other,
        // never reaching past the window.
        const wxSize commonBest = mCommonName->GetBestSize();
        const wxSize scientificBest = mScientificName->GetBestSize();
        const int choiceHeight = std::max({15, commonBest.GetHeight(), scientificBest.GetHeight()});
        int choiceRows = 1;
        if (commonBest.GetWidth() + scientificBest.GetWidth() <= width) {
            const int commonWidth = std::clamp(width / 2, commonBest.GetWidth(), width - scientificBest.GetWidth());
            mCommonName->SetSize(0, y, commonWidth, choiceHeight);
            mScientificName->SetSize(commonWidth, y, width - commonWidth, choiceHeight);
        } else {
            mCommonName->SetSize(0, y, width, choiceHeight);
            mScientificName->SetSize(0, y + choiceHeight + 2, width, choiceHeight);
            choiceRows = 2;
        }
        const int choiceStep = choiceRows == 1 ? std::max(20, choiceHeight + 5) : 2 * choiceHeight + 7;
        mCommonName->SetValue(gShowCommonNames);
        mScientificName->SetValue(!gShowCommonNames);
        y += choiceStep;
        height -= choiceStep;
        mViewItem = new wxButton(this, kViewItemId, wxString::FromUTF8(loadResourceString(kViewItemText)),
                                 wxPoint(0, y + height - 20), wxSize(60, 20));
        mViewItem->Disable();
        height -= 25;
        mCommonName->Bind(wxEVT_RADIOBUTTON, &libSearchWindow::onNameChoice, this);
        mScientificName->Bind(wxEVT_RADIOBUTTON, &libSearchWindow::onNameChoice, this);
        mViewItem->Bind(wxEVT_BUTTON, &libSearchWindow::onViewItem, this);
    }
    mList = new wxListCtrl(this, kResultsId, wxPoint(0, y), wxSize(width, std::max(height, 20)),
                           wxLC_REPORT | wxLC_NO_HEADER | wxLC_SINGLE_SEL);
    const int frame = std::max(wxSystemSettings::GetMetric(wxSYS_FRAMESIZE_X, this), 0);
    const int scrollBar = std::max(wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, this), 0);
    mList->InsertColumn(0, wxString(), wxLIST_FORMAT_LEFT, std::max(width - frame - scrollBar, 20));
    auto* images = new wxImageList(16, 16, true, 4);
    images->Add(libraryNodePicture("IDI_LIBBROW3", wxColour(200, 200, 200), false));
    images->Add(libraryNodePicture("IDI_LIBBROW4", wxColour(120, 200, 120), false));
    images->Add(libraryNodePicture("IDI_LIBBROW2", wxColour(240, 200, 80), false));
    images->Add(libraryNodePicture("IDI_LIBBROW5", wxColour(240, 200, 80), true));
    mList->AssignImageList(images, wxIMAGE_LIST_SMALL);
    mList->Bind(wxEVT_LIST_ITEM_SELECTED, &libSearchWindow::onItemSelected, this);
    mList->Bind(wxEVT_LIST_ITEM_DESELECTED, &libSearchWindow::onItemDeselected, this);
    // A double click or Return on a row does no more than the pick.
    mList->Bind(wxEVT_LIST_ITEM_ACTIVATED, [](wxListEvent&) {});
    // The results offer no context menu.
    mList->Bind(wxEVT_CONTEXT_MENU, [](wxContextMenuEvent&) {});
    mList->Bind(wxEVT_LIST_ITEM_RIGHT_CLICK, [](wxListEvent&) {});
}

void libSearchWindow::setCount(size_t count)
{
    if (mCount != nullptr) {
        mCount->SetLabel(wxString::FromUTF8(mCountPrefix + std::to_string(count)));
    }
}

std::string libSearchWindow::getCountText() const
{
    return mCount != nullptr ? mCount->GetLabel().utf8_string() : std::string();
}

void libSearchWindow::enableViewItem()
{
    mViewEnabled = true;
    if (mViewItem != nullptr && mList != nullptr && mList->GetSelectedItemCount() > 0) {
        mViewItem->Enable();
    }
}

void libSearchWindow::disableViewItem()
{
    mViewEnabled = false;
    if (mViewItem != nullptr) {
        mViewItem->Disable();
    }
}

void libSearchWindow::clearList()
{
    layout();
    mList->DeleteAllItems();
}

void libSearchWindow::addRow(const std::string& text, long data, int image)
{
    const long at = mList->InsertItem(mList->GetItemCount(), wxString::FromUTF8(text), image);
    mList->SetItemData(at, data);
}

void libSearchWindow::addSortedRows(const std::vector<std::string>& texts)
{
    // Rows stand in the order of their texts; each keeps the number of what
    // it shows.
    std::vector<size_t> order(texts.size());
    for (size_t i = 0; i < order.size(); ++i) {
        order[i] = i;
    }
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return wxString::FromUTF8(texts[a]).CmpNoCase(wxString::FromUTF8(texts[b])) < 0;
    });
    for (const size_t i : order) {
        addRow(texts[i], static_cast<long>(i), kFoundImage);
    }
}

bool libSearchWindow::doSearch(const LibrarySearchCriteria& criteria)
{
    if (criteria.filterTypes && criteria.types.empty()) {
        showUserWarning(loadResourceString(kNoTypesChosenText), "Library Search");
        return false;
    }
    if (criteria.filterStyles && criteria.styles.empty()) {
        showUserWarning(loadResourceString(kNoStylesChosenText), "Library Search");
        return false;
    }
    mPlantNames.clear();
    clearList();
    mSearchResults.clear();
    const std::string text = criteria.words.empty() ? std::string() : criteria.words.front();
    if (libraryManager::exists()) {
        // The next search window offers the text in its plain form.
        LibrarySearchCriteria kept = criteria;
        kept.words = {collapseWhitespace(text, true)};
        libraryManager::getInstance().setSearchSettings(kept);
    }
    if (!text.empty()) {
        LibrarySearchCriteria asked = criteria;
        asked.words = {text};
        LibraryDatabaseManager::getInstance().search(asked, mSearchResults);
    }
    mList->Freeze();
    std::vector<std::string> names;
    for (const ElementQueryRow& row : mSearchResults) {
        names.push_back(row.name);
    }
    addSortedRows(names);
    if (mSearchResults.empty()) {
        addRow(loadResourceString(kNoMatchesText), -1, -1);
    }
    mList->Thaw();
    setCount(mSearchResults.size());
    if (mViewItem != nullptr) {
        mViewItem->Disable();
    }
    return true;
}

void libSearchWindow::doPlantSearch(const plantObject& criteria)
{
    mPlantNames.clear();
    clearList();
    mPlantSearchResults.clear();
    LibraryDatabaseManager::getInstance().plantSearch(criteria, mPlantSearchResults);
    mList->Freeze();
    for (const PlantQueryRow& row : mPlantSearchResults) {
        mPlantNames.emplace_back(row.commonName, row.scientificName);
    }
    addSortedRows(shownPlantNames(gShowCommonNames));
    if (mPlantSearchResults.empty()) {
        addRow(loadResourceString(kNoMatchesText), -1, -1);
    }
    mList->Thaw();
    setCount(mPlantSearchResults.size());
    if (mViewItem != nullptr) {
        mViewItem->Disable();
    }
}

std::vector<std::string> libSearchWindow::getListedRows() const
{
    std::vector<std::string> rows;
    if (mList != nullptr) {
        for (long i = 0; i < mList->GetItemCount(); ++i) {
            rows.push_back(mList->GetItemText(i).utf8_string());
        }
    }
    return rows;
}

void libSearchWindow::pickRow(int row)
{
    if (mList == nullptr || row < 0 || row >= mList->GetItemCount()) {
        return;
    }
    mList->SetItemState(row, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                        wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
}

void libSearchWindow::postPick(int64_t id, const std::string& databasePath)
{
    auto* event = new LibraryPanelEvent(LibraryPanelEvent::SelectItem);
    event->id = id;
    event->databasePath = databasePath;
    event->SetEventObject(this);
    QueueEvent(event);
}

void libSearchWindow::onItemSelected(wxListEvent& event)
{
    const long index = static_cast<long>(mList->GetItemData(event.GetIndex()));
    if (mPlantSearch) {
        if (mPlantSearchResults.empty() || index < 0) {
            return;
        }
        if (static_cast<size_t>(index) >= mPlantSearchResults.size()) {
            throwExpressionFailed("index >= 0 && index < mPlantSearchResults.size()", __FILE_NAME__, __LINE__);
        }
        const PlantQueryRow& row = mPlantSearchResults[static_cast<size_t>(index)];
        postPick(row.id, row.databasePath);
        if (mViewEnabled && mViewItem != nullptr) {
            mViewItem->Enable();
        }
        return;
    }
    if (mSearchResults.empty() || index < 0) {
        return;
    }
    if (static_cast<size_t>(index) >= mSearchResults.size()) {
        throwExpressionFailed("index >= 0 && index < mSearchResults.size()", __FILE_NAME__, __LINE__);
    }
    const ElementQueryRow& row = mSearchResults[static_cast<size_t>(index)];
    postPick(row.id, row.databasePath);
}

void libSearchWindow::onItemDeselected(wxListEvent&)
{
    if (mViewItem != nullptr) {
        mViewItem->Disable();
    }
}

void libSearchWindow::onNameChoice(wxCommandEvent&)
{
    if (mCommonName == nullptr || mScientificName == nullptr) {
        return;
    }
    const bool common = mCommonName->GetValue();
    if (common != gShowCommonNames) {
        const long selected = mList->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
        const long kept = selected >= 0 ? static_cast<long>(mList->GetItemData(selected)) : -2;
        mList->DeleteAllItems();
        addSortedRows(shownPlantNames(common));
        if (kept >= 0) {
            const long at = mList->FindItem(-1, static_cast<wxUIntPtr>(kept));
            if (at >= 0) {
                mList->SetItemState(at, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                                    wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
                mList->EnsureVisible(at);
            }
        }
        gShowCommonNames = common;
    }
    if (mViewItem != nullptr) {
        mViewItem->Disable();
    }
}

std::vector<std::string> libSearchWindow::shownPlantNames(bool common) const
{
    std::vector<std::string> names;
    for (const auto& [commonName, scientificName] : mPlantNames) {
        names.push_back(common ? commonName : scientificName);
    }
    return names;
}

void libSearchWindow::onViewItem(wxCommandEvent&)
{
    // Only a picked plant can be opened.
    if (mViewItem == nullptr || !mViewItem->IsEnabled()) {
        return;
    }
    auto* event = new LibraryPanelEvent(LibraryPanelEvent::ViewItem);
    event->SetEventObject(this);
    QueueEvent(event);
}
