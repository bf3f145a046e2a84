#include "dialogs/cameraDialog.h"

#include <cmath>
#include <numbers>
#include <utility>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "dialogs/DialogRunner.h"
#include "dialogs/DialogUtilities.h"
#include "document/basePlan.h"
#include "edit/edit.h"
#include "error/MessageKind.h"
#include "error/MessagingSystem.h"
#include "shell/StringTable.h"
#include "shell/TovelView.h"
#include "view3d/ui/RenderTechniquesDlg.h"
#include "view3d/camera.h"
#include "view3d/cameraLinks.h"

namespace {

constexpr const char* kCameraDialogSource = "cameraDialog";
constexpr int kTitleSuffixText = 8929;  // the word after the kind in the title
constexpr int kBackClipText = 2027;       // "Back clip after"
constexpr int32_t kNotListedWarning = 272004239;
constexpr long long kUnshownCameraError = 314003623;
constexpr long long kNoSceneToSaveError = 314003624;
constexpr int32_t kOpenViewCommand = 289;
constexpr double kCameraDialogDegree = std::numbers::pi / 180.0;
constexpr double kCameraDialogLargest = std::numeric_limits<double>::max();
constexpr double kCameraDialogLowest = std::numeric_limits<double>::lowest();

// One numeric row of the dialog: its items, how it shows its value, and
// the camera's use-default bit.
struct CameraValueRow {
    int32_t valueId;
    int32_t boxId;
    int32_t labelId;
    const char* label;
    int kind;
    double minimum;
    double maximum;
    uint32_t bit;
};

// Rows 100 to 104 are the ordinary camera's template; the others are only
// in the elevation camera's.
const CameraValueRow kCameraValueRows[] = {
    {100, 200, 304, "Incremental Move Distance", kLength, 0.0, kCameraDialogLargest, camera::kDefaultMoveDistance},
    {101, 201, 305, "Incremental Rotate Angle", kAngle, 0.0, kCameraDialogLargest, camera::kDefaultRotateAngle},
    {102, 202, 306, "Height Above Floor", kLength, 0.0, kCameraDialogLargest, camera::kDefaultHeight},
    {103, 203, 307, "Field of View (FOV)", kAngle, 10.0 * kCameraDialogDegree, 170.0 * kCameraDialogDegree,
     camera::kDefaultFieldOfView},
    {104, 204, 308, "Tilt Angle", kPlain, -89.0, 89.0, camera::kDefaultTilt},
    // The clip distance is taken as its size: a negative entry is no error.
    {106, 205, 309, "Clip Distance", kLength, kCameraDialogLowest, kCameraDialogLargest, camera::kDefaultClipDistance},
    {107, 206, 310, "Remove Wall Within", kLength, 0.0, kCameraDialogLargest, camera::kDefaultRemoveWallDistance},
    {110, 209, 311, "FOV Indicator Length", kLength, 0.0, kCameraDialogLargest, camera::kDefaultFovIndicatorLength},
    {111, 210, 312, "Clip Indicator Length", kLength, 0.0, kCameraDialogLargest, camera::kDefaultClipIndicatorLength},
    {118, 212, 313, "Symbol Size", kLength, 0.0, kCameraDialogLargest, camera::kDefaultSymbolSize},
};

struct CameraFlagRow {
    int32_t valueId;
    int32_t boxId;
    const char* label;
    uint32_t bit;
};

const CameraFlagRow kCameraFlagRows[] = {
    {108, 207, "Show Focal Point", camera::kDefaultShowFocalPoint},
    {109, 208, "Show FOV Indicators", camera::kDefaultShowFovIndicators},
    {112, 211, "Unless Opening", camera::kDefaultRemoveWallsWithOpenings},
};

// The effective value of a numeric row, as the dialog shows it.
double shownCameraValue(const camera& source, int32_t item)
{
    switch (item) {
    case 100:
        return source.getMoveDistance();
    case 101:
        return source.getRotateAngle();
    case 102:
        return source.getHeightAboveFloor();
    case 103:
        return source.getFieldOfView();
    case 104:
        // Shown positive when the camera looks up.
        return -source.getTilt() / kCameraDialogDegree;
    case 106:
        return source.isElevationCamera() ? source.getFarDistance() : source.getNearDistance();
    case 107:
        return source.getRemoveWallDistance();
    case 110:
        return source.getFovIndicatorLength();
    case 111:
        return source.getClipIndicatorLength();
    case 118:
        return source.getSymbolSize();
    default:
        return 0.0;
    }
}

bool shownCameraFlag(const camera& source, int32_t item)
{
    switch (item) {
    case 108:
        return source.getShowFocalPoint();
    case 109:
        return source.getShowFovIndicators();
    case 112:
        return source.getRemoveWallsWithOpenings();
    default:
        return false;
    }
}

bool inElevationTemplateOnly(int32_t item)
{
    return item > 104;
}

} // namespace

int32_t cameraDialog::defaultBoxOf(int32_t item)
{
    for (const CameraValueRow& row : kCameraValueRows) {
        if (row.valueId == item) {
            return row.boxId;
        }
    }
    for (const CameraFlagRow& row : kCameraFlagRows) {
        if (row.valueId == item) {
            return row.boxId;
        }
    }
    return 0;
}

cameraDialog::cameraDialog(TovelView* view, coreWindow* owner, camera& edited, edit* controller)
    : modalDialog(view, owner, edited.isElevationCamera() ? kElevationTemplate : kTemplate, kDialogBox),
      mCamera(edited), mController(controller), mElevation(edited.isElevationCamera())
{
    // The values a checked "Default" box shows: what a camera that follows
    // every plan default gets.
    camera follower(edited.getDocument());
    follower.setUseDefault(0xFFFFFFFFu);
    for (const CameraValueRow& entry : kCameraValueRows) {
        if (!mElevation && inElevationTemplateOnly(entry.valueId)) {
            continue;
        }
        cameraValueBinding row;
        row.dialog = this;
        row.value = std::make_unique<PropertyControl<double>>(entry.kind, entry.minimum, entry.maximum);
        row.defaultValue = entry.valueId == kClipItem ? follower.getNearDistance() : shownCameraValue(follower, entry.valueId);
        row.labelId = entry.labelId;
        row.valueId = entry.valueId;
        row.boxId = entry.boxId;
        row.bit = entry.bit;
        mValues.push_back(std::move(row));
    }
    if (mElevation) {
        for (const CameraFlagRow& entry : kCameraFlagRows) {
            cameraFlagBinding row;
            row.dialog = this;
            row.defaultValue = shownCameraFlag(follower, entry.valueId);
            row.valueId = entry.valueId;
            row.boxId = entry.boxId;
            row.bit = entry.bit;
            mFlags.push_back(row);
        }
    }
}

cameraDialog::~cameraDialog() = default;

std::string cameraDialog::getPageTitle(int) const
{
    return loadResourceString(mCamera.getTypeNameStringId()) + " " + loadResourceString(kTitleSuffixText);
}

void cameraDialog::buildPage(int, wxWindow* window)
{
    auto* column = new wxBoxSizer(wxVERTICAL);
    auto* grid = new wxFlexGridSizer(3, wxSize(8, 4));
    const wxSize field = window->ConvertDialogToPixels(wxSize(60, 12));
    for (const CameraValueRow& entry : kCameraValueRows) {
        if (!mElevation && inElevationTemplateOnly(entry.valueId)) {
            continue;
        }
        grid->Add(new wxStaticText(window, entry.labelId, entry.label), 0, wxALIGN_CENTER_VERTICAL);
        grid->Add(new wxTextCtrl(window, entry.valueId, wxEmptyString, wxDefaultPosition, field));
        grid->Add(new wxCheckBox(window, entry.boxId, "Default"), 0, wxALIGN_CENTER_VERTICAL);
    }
    if (mElevation) {
        for (const CameraFlagRow& entry : kCameraFlagRows) {
            grid->Add(new wxCheckBox(window, entry.valueId, entry.label), 0, wxALIGN_CENTER_VERTICAL);
            grid->AddSpacer(0);
            grid->Add(new wxCheckBox(window, entry.boxId, "Default"), 0, wxALIGN_CENTER_VERTICAL);
        }
        const std::pair<int32_t, const char*> plainFields[] = {
            {kDirectionItem, "Direction"}, {kPositionXItem, "X"}, {kPositionYItem, "Y"}, {kNameItem, "Name"}};
        for (const auto& [id, label] : plainFields) {
            grid->Add(new wxStaticText(window, id == kDirectionItem ? kDirectionLabel : wxID_STATIC, label), 0,
                      wxALIGN_CENTER_VERTICAL);
            grid->Add(new wxTextCtrl(window, id, wxEmptyString, wxDefaultPosition, field));
            grid->AddSpacer(0);
        }
        grid->Add(new wxStaticText(window, wxID_STATIC, "Technique"), 0, wxALIGN_CENTER_VERTICAL);
        grid->Add(new wxChoice(window, kTechniqueItem));
        grid->AddSpacer(0);
    }
    column->Add(grid, 0, wxALL, 8);
    if (mElevation) {
        auto* buttons = new wxBoxSizer(wxHORIZONTAL);
        buttons->Add(new wxButton(window, kSaveCameraItem, "Save Camera"), 0, wxRIGHT, 8);
        buttons->Add(new wxButton(window, kOpenViewItem, "Open View"));
        column->Add(buttons, 0, wxLEFT | wxRIGHT, 8);
    }
    addButtonRow(window, column, {{IDOK, "OK"}, {IDCANCEL, "Cancel"}, {kDialogHelpButtonId, "Help"}});
    window->SetSizer(column);
}

void cameraDialog::initDialog(long)
{
    bindControls();
    dataToControls();
}

void cameraDialog::bindControls()
{
    for (cameraValueBinding& row : mValues) {
        if (hasItem(row.valueId)) {
            row.value->attach(this, row.valueId);
        }
    }
    if (hasItem(kDirectionItem)) {
        mDirection.attach(this, kDirectionItem);
    }
    if (hasItem(kPositionXItem)) {
        mPositionX.attach(this, kPositionXItem);
        mPositionY.attach(this, kPositionYItem);
    }
    if (hasItem(kNameItem)) {
        mName.attach(this, kNameItem);
    }
    if (hasItem(kTechniqueItem)) {
        mTechnique.attach(this, kTechniqueItem);
    }
}

cameraValueBinding* cameraDialog::findValueRow(int32_t item)
{
    for (cameraValueBinding& row : mValues) {
        if (row.valueId == item || row.boxId == item) {
            return &row;
        }
    }
    return nullptr;
}

cameraFlagBinding* cameraDialog::findFlagRow(int32_t item)
{
    for (cameraFlagBinding& row : mFlags) {
        if (row.valueId == item || row.boxId == item) {
            return &row;
        }
    }
    return nullptr;
}

double cameraDialog::getDefaultValue(int32_t valueItem) const
{
    for (const cameraValueBinding& row : mValues) {
        if (row.valueId == valueItem) {
            return row.defaultValue;
        }
    }
    return 0.0;
}

PropertyControl<double>* cameraDialog::getValueControl(int32_t valueItem) const
{
    for (const cameraValueBinding& row : mValues) {
        if (row.valueId == valueItem) {
            return row.value.get();
        }
    }
    return nullptr;
}

bool cameraDialog::flagShown(const cameraFlagBinding& row) const
{
    const bool checked = isItemChecked(row.valueId);
    return row.valueId == kUnlessOpeningItem ? !checked : checked;
}

void cameraDialog::setRowEnabled(int32_t valueItem, int32_t boxItem, int32_t labelItem, bool enabled)
{
    for (const int32_t item : {valueItem, boxItem, labelItem}) {
        if (item != 0 && hasItem(item)) {
            setItemEnabled(item, enabled);
        }
    }
}

void cameraDialog::dataToControls()
{
    mLoading = true;
    if (hasItem(kDirectionItem)) {
        const Vector2& direction = mCamera.getDirection();
        mDirection.setValue(std::atan2(direction.dy, direction.dx));
    }
    if (hasItem(kPositionXItem)) {
        mPositionX.setValue(mCamera.getPosition().x);
        mPositionY.setValue(mCamera.getPosition().y);
    }
    for (cameraValueBinding& row : mValues) {
        if (!hasItem(row.valueId)) {
            continue;
        }
        // An elevation camera's back clip distance never follows the plan.
        const bool followsDefault = row.valueId == kClipItem && mElevation ? false : mCamera.usesDefault(row.bit);
        row.value->setValue(shownCameraValue(mCamera, row.valueId));
        row.lastShown = getItemText(row.valueId);
        setItemValue(row.boxId, followsDefault);
        setItemEnabled(row.valueId, !followsDefault);
    }
    if (mElevation && hasItem(defaultBoxOf(kClipItem))) {
        setItemEnabled(defaultBoxOf(kClipItem), false);
    }
    for (cameraFlagBinding& row : mFlags) {
        if (!hasItem(row.valueId)) {
            continue;
        }
        const bool on = shownCameraFlag(mCamera, row.valueId);
        setItemValue(row.valueId, row.valueId == kUnlessOpeningItem ? !on : on);
        row.lastShown = on;
        const bool followsDefault = mCamera.usesDefault(row.bit);
        setItemValue(row.boxId, followsDefault);
        setItemEnabled(row.valueId, !followsDefault);
    }
    if (hasItem(kNameItem)) {
        mName.setValue(mCamera.getNameRef());
    }
    if (hasItem(kTechniqueItem)) {
        addTechniqueChoices(*this, kTechniqueItem);
        mTechnique.setValue(mCamera.getTechnique() == 1 ? 1 : 0);
    }

    // The indicator rows that mean nothing for this camera.
    if (mCamera.isPerspective()) {
        setRowEnabled(kClipIndicatorLengthItem, 210, 312, false);
    } else {
        setRowEnabled(kShowFovIndicatorsItem, 208, 0, false);
    }
    if (!mCamera.hasFocalPoint()) {
        setRowEnabled(kShowFocalPointItem, 207, 0, false);
    }

    // The buttons that save the camera and open its view.
    const bool saved = (mCamera.getStateBits() & camera::kSavedCamera) != 0;
    bool openView = mController != nullptr;
    if (mController != nullptr && !saved) {
        const CameraPlanAndScene found = findCameraPlanAndScene(mCamera, getDocPtr());
        if (mElevation || found.scene != nullptr) {
            openView = false;
        } else {
            // A camera no view shows and no plan lists is not expected here;
            // its view can be opened all the same.
            if (found.floor == nullptr) {
                getMessagingSystem().report(kCameraDialogSource, __LINE__, kWarning, kNotListedWarning);
            }
            reportInternalError(kCameraDialogSource, __LINE__, kUnshownCameraError);
        }
    }
    if (hasItem(kOpenViewItem)) {
        setItemVisible(kOpenViewItem, openView);
    }
    if (saved && hasItem(kSaveCameraItem)) {
        hideItem(kSaveCameraItem);
    }

    if (mElevation) {
        if (hasItem(kClipLabel)) {
            setItemString(kClipLabel, loadResourceString(kBackClipText));
        }
        if (mCamera.getViewIndex() < 0) {
            setRowEnabled(kClipItem, 0, kClipLabel, false);
        }
        setRowEnabled(kDirectionItem, 0, kDirectionLabel, false);
        for (const int32_t item : {kMoveDistanceItem, kRotateAngleItem, kHeightItem, kFieldOfViewItem, kTiltItem,
                                   kRemoveWallItem, kFovIndicatorLengthItem}) {
            const cameraValueBinding* row = findValueRow(item);
            setRowEnabled(item, defaultBoxOf(item), row != nullptr ? row->labelId : 0, false);
        }
    }
    mLoading = false;
}

void cameraDialog::onValueChanged(int32_t itemId, wxWindow* control)
{
    modalDialog::onValueChanged(itemId, control);
    if (mLoading) {
        return;
    }
    cameraValueBinding* row = findValueRow(itemId);
    if (row == nullptr || row->valueId != itemId) {
        return;
    }
    // What the user typed no longer follows the plan.
    const std::string text = getItemText(itemId);
    if (text != row->lastShown) {
        row->lastShown = text;
        setItemValue(row->boxId, false);
    }
}

void cameraDialog::onClicked(int32_t itemId, wxWindow* control)
{
    modalDialog::onClicked(itemId, control);
    if (mLoading) {
        return;
    }
    if (itemId == kSaveCameraItem) {
        onSaveCamera();
        return;
    }
    if (itemId == kOpenViewItem) {
        onOpenView();
        return;
    }
    if (cameraValueBinding* row = findValueRow(itemId); row != nullptr && row->boxId == itemId) {
        if (isItemChecked(itemId)) {
            mLoading = true;
            row->value->setValue(row->defaultValue);
            row->lastShown = getItemText(row->valueId);
            mLoading = false;
            setItemEnabled(row->valueId, false);
        } else {
            setItemEnabled(row->valueId, true);
        }
        return;
    }
    if (cameraFlagBinding* row = findFlagRow(itemId)) {
        if (row->valueId == itemId) {
            const bool shown = flagShown(*row);
            if (shown != row->lastShown) {
                row->lastShown = shown;
                setItemValue(row->boxId, false);
            }
        } else if (isItemChecked(itemId)) {
            setItemValue(row->valueId, row->valueId == kUnlessOpeningItem ? !row->defaultValue : row->defaultValue);
            row->lastShown = row->defaultValue;
            setItemEnabled(row->valueId, false);
        } else {
            setItemEnabled(row->valueId, true);
        }
    }
}

void cameraDialog::applyValueRow(cameraValueBinding& row)
{
    if (!hasItem(row.valueId) || row.value->isNoChange()) {
        return;
    }
    const bool followsDefault = isItemChecked(row.boxId);
    const double value = row.value->getValue();
    // A row that follows the plan keeps the camera's own value underneath.
    if (!followsDefault || (row.valueId == kClipItem && mElevation)) {
        switch (row.valueId) {
        case kMoveDistanceItem:
            mCamera.setMoveDistance(value);
            break;
        case kRotateAngleItem:
            mCamera.setRotateAngle(value);
            break;
        case kHeightItem:
            mCamera.setHeightAboveFloor(value);
            break;
        case kFieldOfViewItem:
            mCamera.setFieldOfView(value);
            break;
        case kTiltItem:
            // Positive looks up; an elevation camera never tilts.
            if (!mElevation) {
                mCamera.setTilt(-(value * kCameraDialogDegree));
            }
            break;
        case kClipItem:
            if (mElevation) {
                mCamera.setFocalDistance(std::fabs(value));
            } else {
                mCamera.setClipDistance(std::fabs(value));
            }
            break;
        case kRemoveWallItem:
            mCamera.setRemoveWallDistance(value);
            break;
        case kFovIndicatorLengthItem:
            mCamera.setFovIndicatorLength(value);
            break;
        case kClipIndicatorLengthItem:
            mCamera.setClipIndicatorLength(value);
            break;
        case kSymbolSizeItem:
            mCamera.setSymbolSize(value);
            break;
        default:
            break;
        }
    }
    if (row.valueId == kTiltItem && mElevation) {
        return;
    }
    if (!(row.valueId == kClipItem && mElevation)) {
        mCamera.setUsesDefault(row.bit, followsDefault);
    }
    if (row.valueId == kHeightItem) {
        mCamera.setEyeElevation(mCamera.getHeightAboveFloor() + mCamera.getFloorElevation());
    }
}

void cameraDialog::applyFlagRow(cameraFlagBinding& row)
{
    if (!hasItem(row.valueId)) {
        return;
    }
    const bool followsDefault = isItemChecked(row.boxId);
    if (!followsDefault) {
        const bool on = flagShown(row);
        switch (row.valueId) {
        case kShowFocalPointItem:
            mCamera.setShowFocalPoint(on);
            break;
        case kShowFovIndicatorsItem:
            mCamera.setShowFovIndicators(on);
            break;
        case kUnlessOpeningItem:
            mCamera.setRemoveWallsWithOpenings(on);
            break;
        default:
            break;
        }
    }
    mCamera.setUsesDefault(row.bit, followsDefault);
}

void cameraDialog::applyPage(int)
{
    basePlan* shownPlan = getPlanPtr();
    if (shownPlan != nullptr) {
        shownPlan->invalidateObject(&mCamera, 2, true);
    }
    if (hasItem(kDirectionItem) && !mDirection.isNoChange()) {
        const double angle = mDirection.getValue();
        Vector2 direction = mCamera.getDirection();
        direction.dx = std::cos(angle);
        direction.dy = std::sin(angle);
        mCamera.setDirection(direction);
    }
    if (hasItem(kNameItem) && !mName.isNoChange()) {
        mCamera.setName(mName.getValue());
    }
    if (hasItem(kPositionXItem) && (!mPositionX.isNoChange() || !mPositionY.isNoChange())) {
        Location2 position = mCamera.getPosition();
        if (!mPositionX.isNoChange()) {
            position.x = mPositionX.getValue();
        }
        if (!mPositionY.isNoChange()) {
            position.y = mPositionY.getValue();
        }
        mCamera.setPosition(position);
    }
    for (cameraValueBinding& row : mValues) {
        applyValueRow(row);
    }
    for (cameraFlagBinding& row : mFlags) {
        applyFlagRow(row);
    }
    if (hasItem(kTechniqueItem) && !mTechnique.isNoChange()) {
        mCamera.setTechnique(static_cast<int32_t>(mTechnique.getValue()));
        // An open view of the camera draws the technique from now on.
        showCameraTechniqueInViews(mCamera);
    }
    if (mController != nullptr) {
        mController->reset();
        mController->refreshHandles();
    }
    if (shownPlan != nullptr) {
        shownPlan->invalidateObject(&mCamera, 2, true);
    }
    // The 3D view follows the camera.
    mCamera.setRefreshFlags(camera::kRefreshView | camera::kRefreshScene);
}

void cameraDialog::redisplayValues()
{
    mLoading = true;
    for (cameraValueBinding& row : mValues) {
        if (row.value->isAttached()) {
            row.value->redisplay();
            row.lastShown = getItemText(row.valueId);
        }
    }
    for (PropertyControl<double>* field : {&mDirection, &mPositionX, &mPositionY}) {
        if (field->isAttached()) {
            field->redisplay();
        }
    }
    if (mName.isAttached()) {
        mName.redisplay();
    }
    mLoading = false;
}

void cameraDialog::onSaveCamera()
{
    const CameraPlanAndScene found = findCameraPlanAndScene(mCamera, getDocPtr());
    if (found.scene == nullptr) {
        reportInternalError(kCameraDialogSource, __LINE__, kNoSceneToSaveError);
        return;
    }
    camera::saveView(&mCamera, found.scene);
    acceptDialog(1);
}

void cameraDialog::onOpenView()
{
    // The controller opens the view once the dialog is gone.
    mOpenViewAsked = mController != nullptr;
    acceptDialog(1);
}

bool runCameraDialog(TovelView* view, coreWindow* owner, camera& edited, edit* controller)
{
    if (hasDialogRunner()) {
        DialogRequest request;
        request.resourceId = edited.isElevationCamera() ? cameraDialog::kElevationTemplate : cameraDialog::kTemplate;
        request.title = loadResourceString(edited.getTypeNameStringId()) + " " + loadResourceString(kTitleSuffixText);
        request.buttons = {"OK", "Cancel", "Help"};
        request.objects = {&edited};
        return runDialog(request, 0) == IDOK;
    }
    bool openView = false;
    bool accepted = false;
    {
        cameraDialog dialog(view, owner, edited, controller);
        accepted = dialog.doModal() > 0;
        openView = dialog.openViewAsked();
    }
    if (openView && controller != nullptr) {
        controller->doCommand(kOpenViewCommand);
    }
    return accepted;
}

int32_t camera::openDialog(edit& context)
{
    return runCameraDialog(&context.getView(), nullptr, *this, &context) ? 1 : 0;
}
