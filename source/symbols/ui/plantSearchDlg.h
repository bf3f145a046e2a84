#pragma once
// The Plant Chooser: the modeless library search whose options are the
// "Plant Information" page over a record of search criteria. The search
// lists the plants of every open library that match; picking one selects it
// in the library browser. While it lives, the library's search settings are
// its own; they are put back when it goes.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "dialogs/modalDialog.h"
#include "library/LibrarySearch.h"

class LibraryPanel;
class PlantAttributesPanel;
class plantObject;
class libSearchWindow;

class plantSearchDlg : public modalDialog {
public:
    static constexpr int kTitle = 8806;
    static constexpr int kFrameTemplate = 1314;
    static constexpr int32_t kSearchId = 10106;
    static constexpr uint32_t kAllCategories = 0x1FFFFFF;

    plantSearchDlg(coreWindow* parent, LibraryPanel* panel);
    ~plantSearchDlg() override;

    bool isPlantSearch() const { return true; }
    uint32_t getTypeMask() const { return kAllCategories; }
    plantObject& getCriteria();
    PlantAttributesPanel& getAttributesPage() { return *mPage; }

    // Opens over the frame, or alone when there is none.
    bool ownerlessOK() const override { return true; }
    std::string getPageTitle(int page) const override;
    int getPageTemplateId(int page) const override;
    void initDialog(long param) override;
    void applyPage(int page) override;
    void cancelDialog(int page) override;
    int onCommand(int32_t itemId, uint32_t value, wxWindow* control, int page) override;
    void onValueChanged(int32_t itemId, wxWindow* control) override;
    void onClicked(int32_t itemId, wxWindow* control) override;

    // The page's choices become the criteria and the matching plants are
    // listed in the results pane, by their common or scientific names.
    void runSearch();
    // The library gets back the search settings it had before; once.
    void restoreSearchSettings();
    const std::vector<PlantQueryRow>& getResults() const;
    // The results pane: picking a row there selects the plant in the bound
    // library panel (and shows its preview); "View Item" then opens it.
    libSearchWindow* getSearchWindow() const { return mSearchWindow; }
    // Picks go to the panel from then on (none: nowhere).
    void setLibraryPanel(LibraryPanel* panel);

protected:
    void buildPage(int page, wxWindow* pageWindow) override;

private:
    std::unique_ptr<plantObject> mCriteria;
    std::unique_ptr<PlantAttributesPanel> mPage;
    LibrarySearchCriteria mSavedSettings;
    bool mSettingsRestored = false;
    LibraryPanel* mPanel;
    libSearchWindow* mSearchWindow = nullptr;
};
