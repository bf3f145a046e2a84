#pragma once
// A wizard whose page order is not fixed: its pages are listed in routes,
// pages of a route can be switched on and off while the user works, and Next
// and Back skip the pages that are off. The first page greets the user and
// the last one completes the task, both under a title made from the wizard's
// title in a bold title font.
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "dialogs/modalDialog.h"
#include "dialogs/wizardRoutes.h"

class wxDC;
class wxFont;
class wxImage;
class wxSize;
class wxSizer;
class wxWindow;

class wizardDlg : public modalDialog {
public:
    // The item of the first and the last page that shows the title.
    static constexpr int32_t kTitleItemId = 1000;
    // The item of the first and the last page that shows the side picture.
    static constexpr int32_t kSidePictureItemId = 1001;

    wizardDlg(TovelView* view, coreWindow* owner, int16_t firstTemplateId, int32_t kind = kWizard);
    ~wizardDlg() override;

    // The routes belong to the derived wizard; null moves page by page.
    void setRoutes(wizardRoutes* routes) { mRoutes = routes; }
    wizardRoutes* getRoutes() const { return mRoutes; }

    int doModal() override;

    // Runs before every Next, Back and page count.
    virtual void prepare() {}
    // Where Back and Next lead from a page: 0 the wizard's own move, -1 stay,
    // else the template id of the page to show.
    virtual int onBack(int page);
    virtual int onNext(int page);
    virtual bool canFinish(int /*page*/) { return true; }
    // The number of the program's picture at the side of the first and the
    // last page; 0 for none.
    virtual int16_t getBitmapId() const { return 0; }
    // Draws the side picture into its item: as wide as the item, from its
    // top-left corner, keeping the picture's proportion.
    virtual void drawBitmap(wxDC& dc, const wxSize& item, int page);
    virtual bool isFirstOrLastPage(int page) const { return isFirstPage(page) || isLastPage(page); }
    virtual bool isFirstPage(int page) const { return page == 0; }
    virtual bool isLastPage(int page) const { return page == getPageCount() - 1; }

    // The number of steps of the current route, 1 without routes.
    int getPageCount() const override;
    int getPageTemplateId(int page) const override;
    int wizardNeighbour(int page, bool forward) override;
    int onWizardMove(int page, bool forward) override;
    bool onWizardFinish(int page) override { return canFinish(page); }
    void initPage(int page) override;

    // The page layouts the wizards share: the side picture and the title item
    // over the texts of the first and the last page; the bold title and the
    // subtitle over an inner page, added to its column.
    static void buildExteriorPage(wxWindow* page, const std::vector<std::string>& texts);
    static void addPageHeading(wxWindow* page, wxSizer* column, const std::string& title, const std::string& subtitle);

    // The font of the titles of the first and the last page, made when the
    // wizard runs.
    const wxFont* getTitleFont() const { return mTitleFont.get(); }

private:
    wizardRoutes* mRoutes = nullptr;
    std::unique_ptr<wxFont> mTitleFont;
    // The side picture items that paint their picture.
    std::set<const wxWindow*> mPainted;
    // The side picture, read from its file at the first paint; null when
    // there is none.
    std::unique_ptr<wxImage> mSidePicture;
    bool mSidePictureRead = false;
};
