/*
 * Runs the dialog that edits the build settings of the controller's buildObject. The Build page
 * fills its controls from the object's roof parameters, pulls entries into range as the focus
 * leaves them, and stores them when the page is applied. What storing reports as changed is kept
 * as build flags, which the caller fetches through the dialog once it has closed. The Roof Styles
 * page changes no settings; its buttons lead to help topics.
 */
#include "roof/ui/BuildRoofDialog.h"

#include <cmath>
#include <numbers>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dialog.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "dialogs/modalDialog.h"
#include "dialogwidgets/CommandButton.h"
#include "document/Document.h"
#include "edit/edit.h"
#include "error/MessagingSystem.h"
#include "foundation/AngleText.h"
#include "foundation/DisplayStyles.h"
#include "foundation/Units.h"
#include "roof/buildObject.h"
#include "shell/CommandIds.h"
#include "shell/StringTable.h"
#include "shell/TovelView.h"

using namespace build_roof;

namespace {

constexpr const char* kBuildRoofDialogFile = "source/roof/builddlg";
constexpr const char* kPanelFile = "source/roof/BuildRoofBuildPanel";

constexpr int32_t kBuildRoofTitle = 2133;
constexpr int32_t kBuildPageTitle = 2134;
constexpr int32_t kStylesPageTitle = 8801;
constexpr int32_t kDegreesLabel = 8051;
constexpr int32_t kPerThousandLabel = 8080;
constexpr int32_t kInTwelveLabel = 8086;
// The plan display option that shows roof pitches as angles.
constexpr int kRoofPitchesAsAngles = 34;
// Divided by or multiplied with, this serves both directions between the stored pitch and the
// angle shown.
constexpr double kRoofDegreesPerRadian = 180.0 / std::numbers::pi;

bool buildRoofMetric()
{
    return gUseMetric != 0;
}

// One row per style button. Both buildPage and initPage of the styles page walk the same table, so
// each button made is found again by its id.
struct StyleButton {
    int32_t id;
    const char* text;
    const char* image;
    int32_t helpContext;
};

// The ids skip 1052, so an id can't be worked out from the position of its row.
constexpr StyleButton kStyleButtons[] = {
    {1045, "Hip Roof", "roofHipIcon", 5989},         {1046, "Gable Roof", "roofGableIcon", 5990},
    {1047, "Shed Roof", "roofShedIcon", 5991},       {1048, "Saltbox Roof", "roofSaltboxIcon", 5992},
    {1049, "Gambrel Roof", "roofGambrelIcon", 5993}, {1050, "Gullwing Roof", "roofGullwingIcon", 5994},
    {1051, "Half-Hip Roof", "roofHalfHipIcon", 5995}, {1053, "Mansard Roof", "roofMansardIcon", 5996},
    {1054, "Dormer Roof", "roofDormerIcon", 5997},
};

// Gives null, after reporting it, when the controller edits something other than a buildObject;
// the Build page then does nothing in its later steps.
buildObject* editedBuildObject(edit& controller)
{
    auto* edited = dynamic_cast<buildObject*>(controller.getObject());
    if (edited == nullptr) {
        getMessagingSystem().assertionFailed(kBuildRoofDialogFile, __LINE__, -1, "buildObj != NULL");
    }
    return edited;
}

// Adds a label and then its box, which together fill one row of a two-column grid. The box size is
// in dialog units, so it follows the font of the page.
wxTextCtrl* addBox(wxWindow* page, wxFlexGridSizer* grid, int32_t labelId, const wxString& label, int32_t boxId)
{
    grid->Add(new wxStaticText(page, labelId, label), 0, wxALIGN_CENTER_VERTICAL);
    auto* box = new wxTextCtrl(page, boxId, wxEmptyString, wxDefaultPosition, page->ConvertDialogToPixels(wxSize(43, 12)));
    grid->Add(box, 0);
    return box;
}

} // namespace

// --- The Build page ---------------------------------------------------------------------

BuildRoofBuildPanel::BuildRoofBuildPanel(attributesDlg* owner, buildObject* edited)
    : dialogPanel(owner), mObject(edited), mTitle(loadResourceString(kBuildPageTitle))
{
    if (mObject == nullptr) {
        getMessagingSystem().assertionFailed(kPanelFile, __LINE__, -1, "buildObj != NULL");
    }
}

// The boxes start empty here; initPage puts in the values once the controls exist.
void BuildRoofBuildPanel::buildPage(wxWindow* page)
{
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(new wxCheckBox(page, kAutoRebuildBox, "Auto Rebuild Roofs"), 0, wxLEFT | wxRIGHT | wxTOP, 8);
    column->Add(new wxCheckBox(page, kIgnoreTopFloorBox, "Ignore Top Floor"), 0, wxLEFT | wxRIGHT | wxTOP, 8);

    auto* pitchBox = new wxStaticBoxSizer(wxVERTICAL, page);
    auto* pitchGrid = new wxFlexGridSizer(2, wxSize(12, 6));
    // This label has an id of its own because initPage replaces its text with the unit in use.
    addBox(pitchBox->GetStaticBox(), pitchGrid, kPitchLabel, "Pitch", kPitchBox);
    addBox(pitchBox->GetStaticBox(), pitchGrid, wxID_ANY, "Minimum Alcove Size", kAlcoveBox);
    pitchBox->Add(pitchGrid, 0, wxALL, 6);
    column->Add(pitchBox, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 8);

    auto* overhangBox = new wxStaticBoxSizer(wxVERTICAL, page, "Roof Overhang");
    auto* overhangGrid = new wxFlexGridSizer(2, wxSize(12, 6));
    addBox(overhangBox->GetStaticBox(), overhangGrid, wxID_ANY, "Normal", kNormalOverhangBox);
    addBox(overhangBox->GetStaticBox(), overhangGrid, wxID_ANY, "Gable", kGableOverhangBox);
    overhangBox->Add(overhangGrid, 0, wxALL, 6);
    column->Add(overhangBox, 0, wxEXPAND | wxALL, 8);
    page->SetSizer(column);
}

// The stored pitch is the tangent of the slope, so a pitch of 1.0 shows as 45 degrees in angle
// mode. Otherwise the box holds a length, the rise that riseOfPitch gives for the plan's units.
void BuildRoofBuildPanel::showPitch()
{
    modalDialog* owner = getOwner();
    const double pitch = mObject->getParms().getPitch();
    if (mDegreesMode) {
        owner->setItemString(kPitchBox, formatAngleString(std::atan(pitch) * kRoofDegreesPerRadian, mAngleStyle, 0),
                             getPage());
    } else {
        owner->setItemLength(kPitchBox, riseOfPitch(pitch, buildRoofMetric()), false, false, getPage());
    }
}

int BuildRoofBuildPanel::initPage(int page)
{
    dialogPanel::initPage(page);
    modalDialog* owner = getOwner();
    if (owner == nullptr || mObject == nullptr) {
        return page;
    }
    TovelView* view = getView();
    if (view == nullptr) {
        getMessagingSystem().assertionFailed(kPanelFile, __LINE__, -1, "getViewPtr() != NULL");
    }
    // Without a view the page falls back to showing the pitch as a rise.
    mDegreesMode = false;
    if (view != nullptr) {
        const std::array<uint32_t, 4> options = view->getDisplayOptions();
        // The options are bits spread over 32-bit words: option 34 is bit 2 of word 1, from 34 /
        // 32 = 1 and 34 % 32 = 2.
        mDegreesMode = ((options[kRoofPitchesAsAngles / 32] >> (kRoofPitchesAsAngles % 32)) & 1u) != 0;
    }
    // A display style outside 0 to 2 is replaced by 1.
    mAngleStyle = gAngleDisplayStyle >= 0 && gAngleDisplayStyle <= 2 ? gAngleDisplayStyle : 1;

    const roofParms& parms = mObject->getParms();
    // Must come after the mode and angle style are set, since showPitch formats by them.
    showPitch();
    owner->setItemString(kPitchLabel,
                         loadResourceString(mDegreesMode      ? kDegreesLabel
                                            : buildRoofMetric() ? kPerThousandLabel
                                                               : kInTwelveLabel),
                         page);
    // The id of a length's box is kPitchBox plus the length's index, so the ids must keep that
    // spacing. Indexes without a control on this page are passed over.
    for (int32_t index = 1; index <= 8; ++index) {
        const int32_t box = kPitchBox + index;
        if (owner->getItemHandle(box, page) != nullptr) {
            owner->setItemLength(box, parms.getLength(index), false, false, page);
        }
    }
    const uint32_t flags = parms.getFlagWord();
    owner->setItemValue(kIgnoreTopFloorBox, (flags & kIgnoreTopFloorBit) != 0, page);
    if (const Document* document = getDocument()) {
        owner->setItemString(kIgnoreTopFloorBox, ignoreTopFloorText(*document), page);
    }
    owner->setItemValue(kAutoRebuildBox, (flags & kAutoRebuildBit) != 0, page);

    // The focus goes to OK once the sheet shows, so that Return builds.
    if (auto* window = dynamic_cast<wxWindow*>(owner)) {
        window->CallAfter([window] {
            if (wxWindow* ok = window->FindWindow(wxID_OK)) {
                ok->SetFocus();
            }
        });
    }
    return page;
}

// The reverse of showPitch: 45 degrees typed gives a pitch of 1.0. An entry that can't be read
// yields the stored pitch, so applying the page doesn't change it. The typed value is clamped
// again here, so the result doesn't depend on itemLostFocus having run.
double BuildRoofBuildPanel::readPitch()
{
    modalDialog* owner = getOwner();
    const double stored = mObject->getParms().getPitch();
    if (mDegreesMode) {
        int16_t error = 0;
        const double typed = parseAngleString(owner->getItemText(kPitchBox, getPage()), nullptr, &error, 0);
        return error != 0 ? stored : std::tan(clampDegrees(typed) / kRoofDegreesPerRadian);
    }
    // A status still at 1 after the call means the entry was read. Passing true keeps a bad entry
    // from being reported here, as itemLostFocus does on the way to Cancel.
    int16_t status = 1;
    const int32_t typed = owner->getItemLength(kPitchBox, true, &status, getPage());
    if (status != 1) {
        return stored;
    }
    return pitchOfRise(clampLength(kPitchBox, typed, buildRoofMetric()).value, buildRoofMetric());
}

// The item id names the box to read and also chooses the limits; the index names the stored length
// that stands in when the entry can't be read.
int16_t BuildRoofBuildPanel::readLength(int32_t itemId, int32_t index)
{
    int16_t status = 1;
    const int32_t typed = getOwner()->getItemLength(itemId, true, &status, getPage());
    if (status != 1) {
        return mObject->getParms().getLength(index);
    }
    // The cast relies on the limits in clampLength lying within int16.
    return static_cast<int16_t>(clampLength(itemId, typed, buildRoofMetric()).value);
}

// Corrects only what the box shows; the object gets the value in apply.
void BuildRoofBuildPanel::itemLostFocus(int32_t itemId, wxWindow*)
{
    modalDialog* owner = getOwner();
    if (owner == nullptr || mObject == nullptr) {
        return;
    }
    if (itemId == kPitchBox && mDegreesMode) {
        int16_t error = 0;
        const double typed = parseAngleString(owner->getItemText(kPitchBox, getPage()), nullptr, &error, 0);
        if (error != 0) {
            return;
        }
        const double held = clampDegrees(typed);
        // The text is rewritten only when clamping moved the angle by more than the slack, so a
        // tiny difference leaves the user's own text in place.
        if (std::abs(held - typed) > kPitchDegreesSlack) {
            owner->setItemString(kPitchBox, formatAngleString(held, mAngleStyle, 0), getPage());
        }
        return;
    }
    if (itemId != kPitchBox && itemId != kNormalOverhangBox && itemId != kAlcoveBox && itemId != kGableOverhangBox) {
        return;
    }
    // An entry that is no length is reported, unless the user is on the way
    // to Cancel.
    const wxWindow* focus = wxWindow::FindFocus();
    const bool cancelling = focus != nullptr && focus->GetId() == wxID_CANCEL;
    int16_t status = 1;
    const int32_t typed = owner->getItemLength(itemId, cancelling, &status, getPage());
    if (status != 1) {
        return;
    }
    const Clamped held = clampLength(itemId, typed, buildRoofMetric());
    if (held.value == typed) {
        return;
    }
    // A correction without a message is made silently.
    if (held.message != 0) {
        getMessagingSystem().report(kPanelFile, __LINE__, kWarning, held.message);
    }
    // The focus returns to the corrected box, so the user sees the value that replaced the entry.
    owner->setItemFocus(itemId, getPage());
    owner->setItemLength(itemId, held.value, false, false, getPage());
}

// The flag word changes at the click, not in apply. BuildRoofBehavior runs the dialog on a working
// copy, so cancelling still drops the change.
void BuildRoofBuildPanel::itemClicked(int32_t itemId, wxWindow*)
{
    modalDialog* owner = getOwner();
    if (itemId != kAutoRebuildBox || owner == nullptr || mObject == nullptr) {
        return;
    }
    roofParms& parms = mObject->getParms();
    const AutoRebuildClick click = clickAutoRebuild(parms.getFlagWord(), owner->isItemChecked(kAutoRebuildBox, getPage()));
    parms.setFlagWord(click.flags);
    // clickAutoRebuild may decide on another state than the one clicked, so the box is set to its
    // answer.
    owner->setItemValue(kAutoRebuildBox, click.checked, getPage());
    if (click.message != 0) {
        getMessagingSystem().report(kPanelFile, __LINE__, kWarning, click.message);
    }
}

void BuildRoofBuildPanel::apply()
{
    modalDialog* owner = getOwner();
    if (owner == nullptr || mObject == nullptr) {
        return;
    }
    Document* document = getDocument();
    if (document == nullptr) {
        getMessagingSystem().assertionFailed(kPanelFile, __LINE__, -1, "getDocPtr() != NULL");
    }
    // Every control is read before storePage changes the parameters, because readPitch and
    // readLength fall back on the stored values.
    PageValues values;
    values.pitch = readPitch();
    // The indexes 1, 2 and 5 must match the ones initPage used to fill these boxes.
    values.normalOverhang = readLength(kNormalOverhangBox, 1);
    values.alcove = readLength(kAlcoveBox, 2);
    values.gableOverhang = readLength(kGableOverhangBox, 5);
    values.ignoreTopFloor = owner->isItemChecked(kIgnoreTopFloorBox, getPage());
    // The parameters are stored even when there is no document; only the invalidation below needs
    // one.
    mBuildFlags = storePage(mObject->getParms(), values);
    if (document != nullptr) {
        if (mBuildFlags != 0) {
            document->invalidateFascia();
        }
        // Views are also redrawn when the fascia was already invalid, even if this page changed
        // nothing.
        if (mBuildFlags != 0 || document->fasciaInvalid()) {
            document->invalidateViews();
        }
    }
}

// --- The Roof Styles page -----------------------------------------------------------------

RoofStylesPanel::RoofStylesPanel(attributesDlg* owner) : dialogPanel(owner), mTitle(loadResourceString(kStylesPageTitle))
{
}

RoofStylesPanel::~RoofStylesPanel() = default;

// Makes plain buttons only; initPage later ties each one to its help command and image.
void RoofStylesPanel::buildPage(wxWindow* page)
{
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(new wxStaticText(page, wxID_ANY,
                                 "For additional information about creating automatic roofs, click on a roof style below:"),
                0, wxALL, 8);
    auto* grid = new wxGridSizer(3, wxSize(6, 6));
    const wxSize size = page->ConvertDialogToPixels(wxSize(88, 78));
    for (const StyleButton& button : kStyleButtons) {
        grid->Add(new wxButton(page, button.id, button.text, wxDefaultPosition, size), 0);
    }
    column->Add(grid, 0, wxALL, 8);
    page->SetSizer(column);
}

int RoofStylesPanel::initPage(int page)
{
    dialogPanel::initPage(page);
    modalDialog* owner = getOwner();
    // Buttons already taken over are not wrapped a second time when the page is initialised again.
    if (owner == nullptr || !mButtons.empty()) {
        return page;
    }
    // The buttons are found on the current page while they are taken over.
    const int16_t current = owner->getCurrentPage();
    // The qualified call runs modalDialog's own version and bypasses an override in a derived
    // dialog. The former page is put back after the loop.
    owner->modalDialog::setCurrentPage(page);
    for (const StyleButton& button : kStyleButtons) {
        auto made = std::make_shared<CommandButton>(owner, button.id, kCommandContextHelp, button.image);
        // The argument tells the help command which topic to open.
        made->setArgument(button.helpContext);
        made->setLayout(1);
        mButtons.push_back(std::move(made));
    }
    owner->modalDialog::setCurrentPage(current);
    return page;
}

// --- The dialog ---------------------------------------------------------------------------

BuildRoofDialog::BuildRoofDialog(edit& controller)
    : attributesDlg(controller.getSelection(), false, &controller.getView(), nullptr, kHasMaterialPanel, -1, -1),
      mObject(editedBuildObject(controller))
{
    setTitle(loadResourceString(kBuildRoofTitle));
    // The Build page takes the object as a raw pointer, so the object must outlive the dialog;
    // BuildRoofBehavior sees to that by declaring its working copy first.
    mBuildPanel = std::make_shared<BuildRoofBuildPanel>(this, mObject);
    addPanel(mBuildPanel);
    mStylesPanel = std::make_shared<RoofStylesPanel>(this);
    appendPanel(mStylesPanel);
}

// The pages go before the sheet that holds them.
BuildRoofDialog::~BuildRoofDialog()
{
    mStylesPanel.reset();
    mBuildPanel.reset();
}

// Looks the page up by type in the panel list. If several matched, the last would be returned;
// with none the result is null, which the caller must allow for.
BuildRoofBuildPanel* BuildRoofDialog::getBuildPanel() const
{
    BuildRoofBuildPanel* found = nullptr;
    for (const PanelPtr& panel : getPanels()) {
        if (auto* build = dynamic_cast<BuildRoofBuildPanel*>(panel.get())) {
            found = build;
        }
    }
    return found;
}
