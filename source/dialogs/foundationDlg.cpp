/*
 * Edits a foundation's kind, wall thickness, wall height and wall type in a modal dialog.
 * initDialog copies the settings into members, the field and list handlers change those members,
 * and applyPage writes them back, so until then the settings keep their old values. Lengths are
 * held as 16-bit counts of length subdivisions. A chosen wall type dictates the thickness; index 0
 * means no type and a typed thickness. editFoundation is the entry point and hands the work to a
 * dialog runner when there is one.
 */
#include "dialogs/foundationDlg.h"

#include <algorithm>
#include <cmath>

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "app/frameWindow.h"
#include "dialogs/DialogItemKinds.h"
#include "dialogs/DialogRunner.h"
#include "dialogs/DialogUtilities.h"
#include "document/Document.h"
#include "document/WallType.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "foundation/Units.h"
#include "shell/StringTable.h"
#include "wall/foundation.h"

using namespace foundation_dialog;

namespace {

// "Build Foundation,Foundation,Options,Foundation Defaults".
constexpr int kFoundationTitles = 2081;

// The limits of the two length fields in model units (inches, or
// centimetres), by unit system.
struct FieldLimits {
    int32_t imperialLow;
    int32_t imperialHigh;
    int32_t metricLow;
    int32_t metricHigh;
};
// The metric limits are round figures, not conversions: 120 inches would be 304.8 cm, but the
// metric cap is 300.
constexpr FieldLimits kThicknessLimits{4, 120, 10, 300};
constexpr FieldLimits kHeightLimits{0, 1000, 0, 2500};

// The limits of a field in the current length unit.
std::pair<int32_t, int32_t> unitLimits(int32_t itemId)
{
    // Any id other than the thickness field gets the height limits. The products must fit 16 bits,
    // because readLengthField narrows the clamped value: a height of 1000 leaves room for at most
    // 32 subdivisions in imperial, 2500 for at most 13 in metric.
    const FieldLimits& limits = itemId == kWallThicknessField ? kThicknessLimits : kHeightLimits;
    const int32_t divisions = gLengthSubdivisions;
    if (gUseMetric != 0) {
        return {limits.metricLow * divisions, limits.metricHigh * divisions};
    }
    return {limits.imperialLow * divisions, limits.imperialHigh * divisions};
}

// Rounds to the nearest whole number, halves away from zero, and saturates instead of wrapping:
// 40000.0 gives 32767.
int16_t clampedShort(double value)
{
    return static_cast<int16_t>(std::clamp(std::lround(value), -32768L, 32767L));
}

} // namespace

// Keeps a reference to the settings, so they must outlive the dialog.
foundationDlg::foundationDlg(TovelView* view, coreWindow* owner, foundation& settings, int32_t mode)
    : modalDialog(view, owner, kFoundationDialogId, kDialogBox), mSettings(settings), mMode(mode)
{
}

std::string foundationDlg::getPageTitle(int page) const
{
    // Mode 0 takes the first title and any other mode the fourth; pages 1 and 2 use the entries
    // between them.
    if (page == 0) {
        return getStringListItem(kFoundationTitles, mMode == 0 ? 0 : 3, ',');
    }
    if (page == 1 || page == 2) {
        return getStringListItem(kFoundationTitles, static_cast<size_t>(page), ',');
    }
    return {};
}

void foundationDlg::buildPage(int, wxWindow* window)
{
    auto* column = new wxBoxSizer(wxVERTICAL);
    // wxRB_GROUP starts the radio group and the next button joins it, so the two must be created
    // one after the other.
    column->Add(new wxRadioButton(window, kMonolithicSlabButton, "Monolithic Slab", wxDefaultPosition,
                                  wxDefaultSize, wxRB_GROUP),
                0, wxLEFT | wxRIGHT | wxTOP, 8);
    column->Add(new wxRadioButton(window, kWallsWithFootingsButton, "Walls with Footings"), 0,
                wxLEFT | wxRIGHT | wxTOP, 8);
    auto* grid = new wxFlexGridSizer(2, 4, 6);
    const struct {
        int32_t labelId;
        const char* label;
        int32_t fieldId;
    } rows[] = {{kWallThicknessLabel, "Wall Thickness:", kWallThicknessField},
                {kWallHeightLabel, "Wall Height:", kWallHeightField}};
    for (const auto& row : rows) {
        grid->Add(new wxStaticText(window, row.labelId, row.label), 0, wxALIGN_CENTER_VERTICAL);
        grid->Add(new wxTextCtrl(window, row.fieldId, wxEmptyString, wxDefaultPosition, wxSize(120, -1)));
    }
    grid->Add(new wxStaticText(window, kWallTypeLabel, "Wall Type:"), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(new wxChoice(window, kWallTypeList, wxDefaultPosition, wxSize(160, -1)));
    column->Add(grid, 0, wxALL, 16);
    addButtonRow(window, column, {{IDOK, "OK"}, {IDCANCEL, "Cancel"}, {kDialogHelpButtonId, "Help"}});
    // Return takes the settings as OK does.
    if (auto* ok = dynamic_cast<wxButton*>(window->FindWindow(IDOK))) {
        ok->SetDefault();
    }
    window->SetSizer(column);
}

void foundationDlg::initDialog(long)
{
    mThickness = mSettings.getWallThickness();
    mHeight = mSettings.getWallHeight();
    mWallTypeIndex = mSettings.getWallTypeIndex();
    mFlags = mSettings.getFlags();

    // The wall types: none (the thickness typed), then the document's own.
    clearItemList(kWallTypeList);
    addItemText(kWallTypeList, "None");
    setItemData(kWallTypeList, 0, 0);
    if (Document* document = getDocPtr(); document != nullptr && document->getGenInfo() != nullptr) {
        const genPlanInfo& info = *document->getGenInfo();
        // Type 0 is skipped because index 0 stands for "None". Each entry carries its type index
        // as item data, so the choice does not depend on list position; a null type still gets an
        // entry, with an empty name.
        for (int32_t i = 1; i < info.getWallTypeCount(); ++i) {
            const WallType* type = info.getWallType(i);
            const int32_t entry = addItemString(kWallTypeList, type != nullptr ? type->getName() : std::string());
            setItemData(kWallTypeList, entry, i);
        }
    }
    selectItemData(kWallTypeList, mWallTypeIndex);

    setItemLength(kWallThicknessField, mThickness, false, false);
    setItemLength(kWallHeightField, mHeight, false, true);
    // Must come before refreshThickness, whose updateEnabling call reads the slab button.
    checkRadioButton(kWallsWithFootingsButton, kMonolithicSlabButton,
                     mSettings.getKind() == foundation::kSlab ? kMonolithicSlabButton : kWallsWithFootingsButton);
    // A wall type chosen earlier gives the thickness from the start.
    refreshThickness();
}

void foundationDlg::updateEnabling()
{
    const bool walls = !isButtonChecked(kMonolithicSlabButton);
    setItemEnabled(kWallHeightField, walls);
    setItemEnabled(kWallHeightLabel, walls);
    setItemEnabled(kWallTypeList, walls);
    setItemEnabled(kWallTypeLabel, walls);
    // The thickness can be typed only for walls without a wall type; otherwise the type supplies
    // it.
    setItemEnabled(kWallThicknessField, walls && mWallTypeIndex == 0);
    setItemEnabled(kWallThicknessLabel, walls && mWallTypeIndex == 0);
}

void foundationDlg::refreshThickness()
{
    Document* document = getDocPtr();
    if (mWallTypeIndex != 0 && document != nullptr && document->getGenInfo() != nullptr) {
        // The type's thickness is scaled to subdivisions: 8 units at 16 subdivisions give 128. The
        // field's limits are not applied here, and going back to "None" leaves this value in the
        // field.
        mThickness = clampedShort(document->getWallType(mWallTypeIndex).getThickness() * gLengthSubdivisions);
        setItemLength(kWallThicknessField, mThickness, false, false);
    }
    updateEnabling();
}

void foundationDlg::readLengthField(int32_t itemId, bool quiet)
{
    int16_t status = 1;
    const int32_t typed = getItemLength(itemId, quiet, &status);
    // Status 1 takes the typed value and status 0 counts as zero, which the clamp raises to the
    // low limit. Any other status keeps the previous value, and the field is then rewritten with
    // whatever is held.
    if (status == 1 || status == 0) {
        const auto [low, high] = unitLimits(itemId);
        valueOf(itemId) = static_cast<int16_t>(std::clamp(status == 0 ? 0 : typed, low, high));
    }
    setItemLength(itemId, valueOf(itemId), false, itemId == kWallHeightField);
}

void foundationDlg::onEditKillFocus(int32_t itemId, wxWindow* control)
{
    modalDialog::onEditKillFocus(itemId, control);
    if (itemId == kWallThicknessField || itemId == kWallHeightField) {
        readLengthField(itemId, false);
    }
}

int foundationDlg::onCommand(int32_t itemId, uint32_t value, wxWindow*, int)
{
    // The notification code sits in the upper 16 bits of the value.
    const auto code = static_cast<uint16_t>(value >> 16);
    if ((itemId == kWallsWithFootingsButton || itemId == kMonolithicSlabButton) && code == kNotifyClicked) {
        updateEnabling();
    } else if (itemId == kWallTypeList && code == kNotifySelectionChange) {
        // A negative item data becomes 0, the "None" choice.
        mWallTypeIndex = static_cast<int16_t>(std::max(getSelectedItemData(kWallTypeList), 0));
        refreshThickness();
    }
    return 1;
}

void foundationDlg::applyPage(int)
{
    // A field still being typed in counts as left: OK takes what it shows.
    for (const int32_t id : {kWallThicknessField, kWallHeightField}) {
        // Disabled fields are not read, so the members keep their values and a slab still stores
        // its wall thickness, height and type.
        if (isItemEnabled(id)) {
            readLengthField(id, true);
        }
    }
    refreshThickness();
    const int16_t kind = isButtonChecked(kWallsWithFootingsButton) ? foundation::kWallsWithFootings : foundation::kSlab;
    mSettings.setKind(kind);
    mSettings.setWallThickness(mThickness);
    mSettings.setWallHeight(mHeight);
    mSettings.setWallTypeIndex(mWallTypeIndex);
    // Starts from the flags read at opening, so the other bits survive.
    uint32_t flags = mFlags;
    if (kind != foundation::kWallsWithFootings) {
        // A monolithic slab stands on no stem walls.
        flags &= ~foundation::kStemWallSlab;
    }
    mSettings.setFlags(flags);
    markDocumentChanged();
    // Without a current plan of this class the cast gives null and the display option is left
    // alone.
    if (auto* floor = dynamic_cast<plan*>(getPlanPtr())) {
        floor->setDisplayOption(kDisplayOption, mDisplaySwitch);
    }
}

bool editFoundation(TovelView* view, foundation* settings, int32_t mode, coreWindow* owner)
{
    if (settings == nullptr) {
        return false;
    }
    // With a runner no foundationDlg is created; the request carries the settings pointer, and
    // IDOK alone counts as success.
    if (hasDialogRunner()) {
        DialogRequest request;
        request.resourceId = kFoundationDialogId;
        request.title = getStringListItem(kFoundationTitles, mode == 0 ? 0 : 3, ',');
        request.buttons = {"OK", "Cancel", "Help"};
        request.objects.push_back(settings);
        return runDialog(request, IDCANCEL) == IDOK;
    }
    foundationDlg dialog(view, owner != nullptr ? owner : gFrameWindow, *settings, mode);
    return dialog.doModal() > 0;
}
