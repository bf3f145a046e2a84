#pragma once
// The dialog that edits one camera: its own settings beside the plan
// defaults they may follow, where it stands and looks, its name and
// rendering technique, and buttons that save the camera or open its view.
//
// Each setting with a "Default" box is a row: the value control, the box and
// the value the plan's default camera gives (taken when the dialog is made).
// Checking the box shows that value greyed; typing a value clears the box.
// OK writes every row back through the camera's setters and sets or clears
// the row's use-default bit by its box.
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "dialogs/modalDialog.h"
#include "dialogwidgets/PropertyControl.h"

class TovelView;
class camera;
class coreWindow;
class edit;
class wxWindow;

class cameraDialog;

// A numeric setting with its "Default" box.
struct cameraValueBinding {
    cameraDialog* dialog = nullptr;
    std::unique_ptr<PropertyControl<double>> value;
    double defaultValue = 0.0;
    // The text the value control showed last: a different text is typed.
    std::string lastShown;
    int32_t labelId = 0;
    int32_t valueId = 0;
    int32_t boxId = 0;
    uint32_t bit = 0;
};

// A yes/no setting with its "Default" box.
struct cameraFlagBinding {
    cameraDialog* dialog = nullptr;
    bool defaultValue = false;
    bool lastShown = false;
    int32_t valueId = 0;
    int32_t boxId = 0;
    uint32_t bit = 0;
};

class cameraDialog : public modalDialog {
public:
    static constexpr int16_t kTemplate = 970;
    static constexpr int16_t kElevationTemplate = 1712;

    static constexpr int32_t kMoveDistanceItem = 100;
    static constexpr int32_t kRotateAngleItem = 101;
    static constexpr int32_t kHeightItem = 102;
    static constexpr int32_t kFieldOfViewItem = 103;
    static constexpr int32_t kTiltItem = 104;
    static constexpr int32_t kDirectionItem = 105;
    static constexpr int32_t kClipItem = 106;
    static constexpr int32_t kRemoveWallItem = 107;
    static constexpr int32_t kShowFocalPointItem = 108;
    static constexpr int32_t kShowFovIndicatorsItem = 109;
    static constexpr int32_t kFovIndicatorLengthItem = 110;
    static constexpr int32_t kClipIndicatorLengthItem = 111;
    static constexpr int32_t kUnlessOpeningItem = 112;
    static constexpr int32_t kSaveCameraItem = 113;
    static constexpr int32_t kOpenViewItem = 114;
    static constexpr int32_t kNameItem = 115;
    static constexpr int32_t kPositionXItem = 116;
    static constexpr int32_t kPositionYItem = 117;
    static constexpr int32_t kSymbolSizeItem = 118;
    static constexpr int32_t kDirectionLabel = 300;
    static constexpr int32_t kClipLabel = 309;
    static constexpr int32_t kTechniqueItem = 314;
    // The "Default" box of a value item.
    // The "Default" box of a value or check-box item, 0 for none.
    static int32_t defaultBoxOf(int32_t item);

    // The controller may be null (nothing to refresh, no view to open).
    cameraDialog(TovelView* view, coreWindow* owner, camera& edited, edit* controller);
    ~cameraDialog() override;

    std::string getPageTitle(int page) const override;
    void initDialog(long param) override;
    void applyPage(int page) override;
    void onValueChanged(int32_t itemId, wxWindow* control) override;
    void onClicked(int32_t itemId, wxWindow* control) override;
    // Every length and angle, and the name, written again (after a change of
    // the display units).
    void redisplayValues();

    camera& getCamera() const { return mCamera; }
    bool isElevation() const { return mElevation; }
    // The value the row's "Default" box puts in, as shown.
    double getDefaultValue(int32_t valueItem) const;
    PropertyControl<double>* getValueControl(int32_t valueItem) const;
    // Whether "Open View" ended the dialog with a controller to open it.
    bool openViewAsked() const { return mOpenViewAsked; }

protected:
    void buildPage(int page, wxWindow* pageWindow) override;

private:
    void bindControls();
    void dataToControls();
    // The row of the value item, null for none.
    cameraValueBinding* findValueRow(int32_t item);
    cameraFlagBinding* findFlagRow(int32_t item);
    // Item 112 shows the inverse of the setting.
    bool flagShown(const cameraFlagBinding& row) const;
    void setRowEnabled(int32_t valueItem, int32_t boxItem, int32_t labelItem, bool enabled);
    void onSaveCamera();
    void onOpenView();
    void applyValueRow(cameraValueBinding& row);
    void applyFlagRow(cameraFlagBinding& row);
    bool hasItem(int32_t item) const { return getItemHandle(item) != nullptr; }

    camera& mCamera;
    edit* mController = nullptr;
    bool mElevation = false;
    // Loading writes the controls: their changes are no typing.
    bool mLoading = false;
    bool mOpenViewAsked = false;
    std::vector<cameraValueBinding> mValues;
    std::vector<cameraFlagBinding> mFlags;
    PropertyControl<double> mDirection{kDirection, std::numeric_limits<double>::lowest(), std::numeric_limits<double>::max()};
    PropertyControl<double> mPositionX{kLength, std::numeric_limits<double>::lowest(), std::numeric_limits<double>::max()};
    PropertyControl<double> mPositionY{kLength, std::numeric_limits<double>::lowest(), std::numeric_limits<double>::max()};
    PropertyControl<std::string> mName{kPlain, std::string(), std::string()};
    PropertyControlComboBox mTechnique;
};

// Runs the camera's dialog modally over the owner window; true after OK.
// With a dialog runner installed the runner answers in the dialog's place.
bool runCameraDialog(TovelView* view, coreWindow* owner, camera& edited, edit* controller);
