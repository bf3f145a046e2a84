#pragma once
// The settings of a regular polygon, a polygon-shaped room or a
// polygon-shaped deck: how its size is given, the size and the number of
// sides, and for a deck whether its railings show.
#include <cstdint>

#include "dialogs/modalDialog.h"
#include "dialogwidgets/PropertyControl.h"

class PolygonInfo;
class TovelView;
class coreWindow;

constexpr int16_t kPolygonInfoDialogId = 1250;

// Items of the dialog.
namespace polygon_dialog {
constexpr int32_t kRadiusField = 1140;
constexpr int32_t kRadiusLabel = 1141;
constexpr int32_t kSideLengthLabel = 1142;
constexpr int32_t kSideLengthField = 1143;
constexpr int32_t kSideCountField = 1145;
constexpr int32_t kSideLengthButton = 1146;
constexpr int32_t kRadiusToVertexButton = 1147;
constexpr int32_t kRadiusToSideButton = 1148;
constexpr int32_t kIncludeRailingBox = 1150;
constexpr int32_t kDefineByGroup = 1154;
} // namespace polygon_dialog

// Edits the settings in place on OK only; the settings are not owned.
class PolygonInfoDialog : public modalDialog {
public:
    PolygonInfoDialog(TovelView* view, coreWindow* owner, PolygonInfo& info);

    void buildPage(int page, wxWindow* pageWindow) override;
    void initDialog(long param) override;
    bool validateDialog(int page) override;
    void applyPage(int page) override;
    void onClicked(int32_t itemId, wxWindow* control) override;
    std::string getPageTitle(int page) const override;
    bool ownerlessOK() const override { return true; }

private:
    // The size field of the selected radio enabled, the other disabled.
    void enableFields();

    PolygonInfo& mInfo;
    PropertyControl<long> mSideCountField;
    PropertyControl<double> mSideLengthField;
    PropertyControl<double> mRadiusField;
};

// Runs the dialog on the settings; true after OK.
bool runPolygonInfoDialog(TovelView* view, coreWindow* owner, PolygonInfo& info);
