#pragma once
// The "Dimension Defaults" dialog of a plan: where numbers stand, whether
// imperial numbers show sixteenths, where interior walls are measured, and
// the default number height.
#include <array>
#include <cstdint>

#include "dialogs/modalDialog.h"

class DimensionDefaults;
class TovelView;
class coreWindow;

class DimenDefaultsConsumerDlg : public modalDialog {
public:
    static constexpr int16_t kTemplate = 1154;
    static constexpr int32_t kNumbersAboveItem = 300;
    static constexpr int32_t kSixteenthsItem = 301;
    static constexpr int32_t kInteriorLabelItem = 302;
    static constexpr int32_t kCenterItem = 303;
    static constexpr int32_t kSurfaceItem = 304;
    static constexpr int32_t kHeightLabelItem = 305;
    static constexpr int32_t kHeightItem = 306;

    // Edits the copy of the defaults (owned by the caller).
    DimenDefaultsConsumerDlg(DimensionDefaults& defaults, TovelView* view, coreWindow* owner);

    std::string getPageTitle(int page) const override { return page == 0 ? "Dimension Defaults" : " "; }
    bool ownerlessOK() const override { return true; }
    void initDialog(long param) override;
    void applyPage(int page) override;
    // Runs the dialog; accepted, the copy becomes the plan's defaults, the
    // document is changed and the view drawn again.
    int doModal() override;

protected:
    void buildPage(int page, wxWindow* pageWindow) override;

private:
    DimensionDefaults& mDefaults;
    std::array<uint32_t, 4> mDisplayOptions{};
};

// Runs the dialog over a copy of the view's plan's dimension defaults; true
// when it was accepted. No dialog without a view and plan (a failed check),
// nor for a 3D view's scene.
bool runDimensionDefaultsDialog(TovelView* view, coreWindow* owner);
