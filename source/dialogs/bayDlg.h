#pragma once
// The dialog of a bay, box or bow window: a page of its roof and dimension
// options in front of the shared layer page. The options live in the
// window's option word; the page reads them when it opens and writes them
// back on OK.
#include <cstdint>
#include <string>

#include "dialogs/attributesDlg.h"

class BumpOutWindow;
class bayWindow;
class bowWindow;
class coreWindow;
class edit;

class bayDlg : public attributesDlg {
public:
    static constexpr int kTemplate = 902;
    static constexpr int kBayPage = 0;
    static constexpr int32_t kExtendRoofItem = 101;
    static constexpr int32_t kRectangularRoofItem = 102;
    static constexpr int32_t kNoDimensionItem = 104;
    static constexpr int32_t kExistingRoofItem = 112;

    // Option bits of the window the page edits.
    static constexpr uint32_t kExtendRoof = 0x01;
    static constexpr uint32_t kRectangularRoof = 0x02;
    static constexpr uint32_t kExistingRoof = 0x04;
    // The depth and the radius dimensions are suppressed together.
    static constexpr uint32_t kNoDimensions = 0x10 | 0x20;

    // The controller's edited object is the window; the other selected
    // objects only take part in the shared layer page.
    bayDlg(edit& controller, coreWindow* owner);
    ~bayDlg() override;

    BumpOutWindow* getWindow() const { return mWindow; }
    bayWindow* getBay() const { return mBay; }
    bowWindow* getBow() const { return mBow; }

    int getLeadingPageCount() const override { return 1; }
    std::string getPageTitle(int title) const override;
    int getPageTemplateId(int page) const override;
    void buildPage(int page, wxWindow* pageWindow) override;
    void applyPage(int page) override;
    void cancelDialog(int page) override;
    int onCommand(int32_t itemId, uint32_t value, wxWindow* control, int page) override;

private:
    BumpOutWindow* mWindow = nullptr;
    bayWindow* mBay = nullptr;
    bowWindow* mBow = nullptr;
};

// Runs the dialog of the controller's bay or bow window; true after OK.
bool openBayDialog(edit& controller, coreWindow* owner);
