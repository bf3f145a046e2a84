#pragma once
// "Render Quality": the program-wide quality of rendered 3D views (three
// levels on a trackbar, each described below it) and whether the cross hair
// follows the cursor. The preferences change only on OK.
#include <cstdint>
#include <string>

#include "dialogs/modalDialog.h"

class TovelView;
class coreWindow;

class RenderQualityDialog : public modalDialog {
public:
    static constexpr int16_t kTemplate = 8500;
    static constexpr int32_t kTrackbarItem = 1055;
    static constexpr int32_t kDescriptionItem = 1054;
    static constexpr int32_t kSyncCrossHairItem = 608;
    // The preferences: the preview render record and the cross hair flag.
    static constexpr int kRenderPreviewPref = 74;
    static constexpr int kSyncCrossHairPref = 230;

    RenderQualityDialog(TovelView* view, coreWindow* owner);

    std::string getPageTitle(int page) const override;
    void initDialog(long param) override;
    void applyPage(int page) override;
    bool ownerlessOK() const override { return true; }

    // The description of a trackbar position; empty beyond the three.
    static std::string descriptionOf(int position);
    // Shows the description of the trackbar's position.
    void updateDescription();

protected:
    void buildPage(int page, wxWindow* pageWindow) override;
};

// Runs the dialog; true after OK.
bool runRenderQualityDialog(TovelView* view, coreWindow* owner);
