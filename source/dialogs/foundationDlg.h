#pragma once
// The "Foundation Defaults" dialog: how the foundation under the first floor
// is built (a monolithic slab, or walls with footings of a thickness and a
// height). It edits the document's foundation settings in place.
#include <cstdint>

#include "dialogs/FloorDialogs.h"
#include "dialogs/modalDialog.h"

// Items of the dialog.
namespace foundation_dialog {
constexpr int32_t kWallThicknessField = 101;
constexpr int32_t kWallHeightField = 102;
constexpr int32_t kWallsWithFootingsButton = 121;
constexpr int32_t kMonolithicSlabButton = 123;
constexpr int32_t kWallTypeList = 131;
constexpr int32_t kWallHeightLabel = 158;
constexpr int32_t kWallTypeLabel = 159;
constexpr int32_t kWallThicknessLabel = 160;
// The plan setting the dialog sets from its (never shown) display switch.
constexpr int kDisplayOption = 46;
} // namespace foundation_dialog

class foundationDlg : public modalDialog {
public:
    // Mode 0 opens the dialog to build a foundation, any other mode for the
    // defaults. The settings are not owned.
    foundationDlg(TovelView* view, coreWindow* owner, foundation& settings, int32_t mode);

    std::string getPageTitle(int page) const override;
    void buildPage(int page, wxWindow* pageWindow) override;
    void initDialog(long param) override;
    int onCommand(int32_t itemId, uint32_t value, wxWindow* control, int page) override;
    void onEditKillFocus(int32_t itemId, wxWindow* control) override;
    void applyPage(int page) override;
    bool ownerlessOK() const override { return true; }

private:
    // The thickness and height fields follow the kind, and the thickness a
    // wall type when one is chosen.
    void updateEnabling();
    // With a wall type the thickness is the type's total thickness.
    void refreshThickness();
    // Reads a length field into its value, within the field's limits; an
    // entry that is no length (or asks for the default) keeps the value. The
    // field then shows the value.
    void readLengthField(int32_t itemId, bool quiet);
    int16_t& valueOf(int32_t itemId) { return itemId == foundation_dialog::kWallThicknessField ? mThickness : mHeight; }

    foundation& mSettings;
    int32_t mMode;
    int16_t mThickness = 0;
    int16_t mHeight = 0;
    int16_t mWallTypeIndex = 0;
    uint32_t mFlags = 0;
    // The plan setting the dialog writes on OK; no control shows it.
    bool mDisplaySwitch = false;
};
