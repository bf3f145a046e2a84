#pragma once
// The results pane at the right of the library search and of the Plant
// Chooser: it runs the search with its window's criteria, lists the finds
// by name, and tells the library panel bound to it which element the user
// picked. For plants it also offers common or scientific names and "View
// Item".
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <wx/window.h>

#include "library/LibrarySearch.h"

class plantObject;
class wxButton;
class wxListCtrl;
class wxListEvent;
class wxRadioButton;
class wxStaticText;

class libSearchWindow : public wxWindow {
public:
    static constexpr int kCountId = 10114;
    static constexpr int kCommonNameId = 10115;
    static constexpr int kScientificNameId = 10116;
    static constexpr int kViewItemId = 10117;
    static constexpr int kResultsId = 10110;

    // A pane of the owner window; its controls come with the first layout.
    libSearchWindow(wxWindow* owner, bool plantSearch, const wxPoint& position, const wxSize& size);

    // Makes the controls once, over the pane's size: the count at the top,
    // for plants the name choice under it and "View Item" at the bottom,
    // the list in between.
    void layout();
    // Checks the criteria (a filter with nothing chosen is told and nothing
    // is searched: false), keeps them as the library's last search with the
    // text in its plain form, searches with the text as typed and lists the
    // finds.
    bool doSearch(const LibrarySearchCriteria& criteria);
    // Lists the plants that match.
    void doPlantSearch(const plantObject& criteria);
    void setCount(size_t count);
    // Whether "View Item" may be offered; it is, once a plant is picked.
    void enableViewItem();
    void disableViewItem();
    bool isViewEnabled() const { return mViewEnabled; }

    // The rows as listed (by name), the count line, what the last run found.
    std::vector<std::string> getListedRows() const;
    std::string getCountText() const;
    const std::vector<ElementQueryRow>& getResults() const { return mSearchResults; }
    const std::vector<PlantQueryRow>& getPlantResults() const { return mPlantSearchResults; }
    // Selects the listed row, as a click on it does.
    void pickRow(int row);
    wxListCtrl* getList() const { return mList; }
    wxButton* getViewItemButton() const { return mViewItem; }
    bool isPlantSearch() const { return mPlantSearch; }
    // Whether plant lists show common names (else scientific ones), for
    // the rest of the run of the program.
    static bool showsCommonNames();

private:
    void clearList();
    void addRow(const std::string& text, long data, int image);
    void addSortedRows(const std::vector<std::string>& texts);
    std::vector<std::string> shownPlantNames(bool common) const;
    void onItemSelected(wxListEvent& event);
    void onItemDeselected(wxListEvent& event);
    void onNameChoice(wxCommandEvent& event);
    void onViewItem(wxCommandEvent& event);
    void postPick(int64_t id, const std::string& databasePath);

    bool mPlantSearch;
    bool mLaidOut = false;
    bool mViewEnabled = true;
    std::string mCountPrefix;
    wxStaticText* mCount = nullptr;
    wxRadioButton* mCommonName = nullptr;
    wxRadioButton* mScientificName = nullptr;
    wxButton* mViewItem = nullptr;
    wxListCtrl* mList = nullptr;
    std::vector<std::pair<std::string, std::string>> mPlantNames;
    std::vector<PlantQueryRow> mPlantSearchResults;
    std::vector<ElementQueryRow> mSearchResults;
};
