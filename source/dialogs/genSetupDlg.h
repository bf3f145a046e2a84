#pragma once
// The "Plan Defaults" dialog: how far the arrow keys scroll a plan, whether
// the reference grid shows, and the snap grid's unit and use, all kept in
// the document's plan defaults; and whether fixtures and furniture may be
// resized and casings ignored when resizing, options of the plan's views.
#include <cstdint>
#include <string>

#include "dialogs/modalDialog.h"

class genPlanInfo;

class genSetupDlg : public modalDialog {
public:
    static constexpr int16_t kTemplate = 1231;
    static constexpr int32_t kResizeFixtures = 102;
    static constexpr int32_t kIgnoreCasings = 103;
    static constexpr int32_t kScrollLabel = 302;
    static constexpr int32_t kScrollDistance = 112;
    static constexpr int32_t kShowGrid = 144;
    static constexpr int32_t kUseSnap = 141;
    static constexpr int32_t kSnapLabel = 151;
    static constexpr int32_t kSnapUnit = 119;
    // The view display options of 102 and 103.
    static constexpr int kResizeFixturesOption = 54;
    static constexpr int kIgnoreCasingsOption = 55;
    // The frame's "Display Reference Grid" item.
    static constexpr int32_t kReferenceGridCommand = 20108;

    genSetupDlg(TovelView* view, coreWindow* owner);

    std::string getPageTitle(int page) const override;
    void initDialog(long param) override;
    int onCommand(int32_t itemId, uint32_t value, wxWindow* control, int page) override;
    void applyPage(int page) override;

    // An arrow-key scroll distance in fine units (sixteenths of an inch, or
    // millimetres in metric) kept between 1 and 240 inches (25 and 6000 mm)
    // and rounded to a whole inch (centimetre).
    static int16_t fitScrollDistance(int32_t fineUnits, bool metric);
    // A snap unit read from its field: no length, or none above 0, gives
    // one inch (one centimetre); it stays at most 32767 fine units.
    static int16_t fitSnapUnit(int32_t fineUnits, bool readable, bool metric);

protected:
    void buildPage(int page, wxWindow* pageWindow) override;

private:
    void enableSnapItems(bool on);
    void refitScrollDistance();

    genPlanInfo* mInfo = nullptr;
    int16_t mScrollDistance = 0;
    int16_t mSnapUnit = 0;
    bool mUseSnap = false;
    bool mShowGrid = false;
};

// Runs the dialog for the view; the view is drawn again however it ends.
// True after OK. With a dialog runner installed the runner answers.
bool runPlanDefaultsDialog(TovelView* view, coreWindow* owner);
