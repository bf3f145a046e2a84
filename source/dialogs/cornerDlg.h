#pragma once
// The dialog of corner boards and quoins: a page in front of the shared
// material and layer pages with the width of the trim and, for quoins, the
// course height and how the blocks alternate. Fields where the edited
// corners differ show "No Change" and are left alone on OK.
#include <cstdint>
#include <string>
#include <vector>

#include "dialogs/attributesDlg.h"
#include "dialogwidgets/PropertyControl.h"
#include "dialogwidgets/RadioButtonSet.h"

class coreWindow;
class edit;
class wallCorner;

class cornerDlg : public attributesDlg {
public:
    static constexpr int16_t kTemplate = 1290;
    static constexpr int32_t kWidthItem = 100;
    static constexpr int32_t kHeightItem = 104;
    static constexpr int32_t kHeightLabel = 108;
    static constexpr int32_t kStaggeredItem = 121;
    static constexpr int32_t kUniformItem = 122;
    static constexpr int32_t kMirroredItem = 123;
    static constexpr int32_t kNoChangeItem = 124;
    static constexpr int kCornerPage = 0;

    // The corners among the controller's selection (or its one edited
    // object).
    cornerDlg(edit& controller, coreWindow* owner);
    ~cornerDlg() override;

    const std::vector<wallCorner*>& getCorners() const { return mCorners; }
    // Every edited corner is quoins.
    bool isQuoinMode() const { return mQuoins; }

    int getLeadingPageCount() const override { return 1; }
    std::string getPageTitle(int title) const override;
    int getPageTemplateId(int page) const override;
    int getPageHelpId(int page) const override;
    void buildPage(int page, wxWindow* pageWindow) override;
    void applyPage(int page) override;
    void cancelDialog(int page) override;
    void onEditKillFocus(int32_t itemId, wxWindow* control) override;

    PropertyControl<short> mWidth{kIntegerLength, 1, 32767};
    PropertyControl<short> mHeight{kIntegerLength, 1, 32767};
    RadioButtonSet mKind;

private:
    std::vector<wallCorner*> mCorners;
    wallCorner* mFirst = nullptr;
    int16_t mSavedMaterial = 0;
    edit& mController;
    // Caption, "General", "no change", quoin caption.
    std::vector<std::string> mTitles;
    bool mQuoins = false;
};
