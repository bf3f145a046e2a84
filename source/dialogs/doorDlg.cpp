// The door dialog, its General, Casing and Frame & Lites pages, the door
// defaults dialogs and the opening of the dialog from a door.
#include "dialogs/doorDlg.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "dialogs/DialogItemKinds.h"
#include "dialogs/DialogUtilities.h"
#include "dialogs/windowDlg.h"
#include "document/Document.h"
#include "document/basePlan.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "draw/windContext.h"
#include "edit/edit.h"
#include "edit/editEntry.h"
#include "error/MessageKind.h"
#include "error/MessagingSystem.h"
#include "error/VixException.h"
#include "foundation/Units.h"
#include "openings/door.h"
#include "shell/StringTable.h"
#include "shell/TovelView.h"
#include "symbols/baseSymbol.h"
#include "symbols/dlgPartLib.h"
#include "wall/Wall.h"

// The side the whole dialog works on, 1 for exterior and 0 for interior. The Casing page, the
// caption and the preview all read it. It outlives the dialog, so the constructor may switch it to
// 0 for an interior door and the destructor then puts the 1 back.
uint8_t gCasingSide = 1;

namespace {

constexpr const char* kDoorDialogSource = "doorDlg";
// The title list of the dialog, the built-in leaf styles and the lite types.
constexpr int kDoorTitleList = 2016;
// The highest entry used is 13, the Hardware page's title, so fourteen entries are needed. Entries
// 0, 6 and 7 title the dialog, 1 to 3 the other pages, and 9 and 10 caption the preview.
constexpr int kDoorTitleCount = 14;
constexpr int kStyleList = 2060;
constexpr int kLiteTypeList = 2023;
// A default marker typed where no default is offered; a garage door and a
// sliding door on a door narrower than two feet.
constexpr int32_t kNoDoorDefaultMessage = 272015411;
constexpr int32_t kGarageTooNarrowMessage = 272028010;
constexpr int32_t kSlidingTooNarrowMessage = 272028011;
// Opening flags: the door is in a curved wall (every door of the selection
// must be for a pocket door's rule), the pocket's own reveal, and the two
// reveal options.
constexpr uint32_t kDoorInCurvedWall = 0x2000;
constexpr uint32_t kPocketRevealFlag = 0x10000;
constexpr uint32_t kRevealOptionA = 0x4000;
// The two reveal bits are tested and merged as a pair: onTypeChanged sets the first when neither
// is set, and the Casing page treats both together as one value.
constexpr uint32_t kRevealOptionB = 0x8000;
// The leaf styles: from the default door, slab, library, glass, panel,
// louvered.
constexpr int16_t kStyleSlab = 1;
constexpr int16_t kStyleLibrary = 2;
constexpr int16_t kStyleGlass = 10;
constexpr int16_t kStylePanel = 11;
constexpr int16_t kStyleLouvered = 12;
// The length limits of a width field, imperial and metric.
constexpr int32_t kImperialLengthLimit = 20736;
// Both limits fit in an int16_t, the type maxDoorWidthInWall returns, so its clamped span can be
// narrowed without wrapping.
constexpr int32_t kMetricLengthLimit = 20000;
// The notification of a choice whose selection changed, in the high half of
// the command word.
constexpr uint32_t kChoiceChanged = 1;
// Labels of the General page.
constexpr int32_t kStyleLabel = 74;
constexpr int32_t kTypeLabel = 75;
constexpr int32_t kWidthLabel = 71;
constexpr int32_t kHeightLabel = 72;
constexpr int32_t kThicknessLabel = 73;
constexpr int32_t kBottomLabel = 203;
// Labels and the group of the Frame & Lites page.
constexpr int32_t kFrameGroup = 406;
constexpr int32_t kFrameWidthLabel = 87;
constexpr int32_t kFrameBottomLabel = 88;
constexpr int32_t kLitesGroup = 129;
constexpr int32_t kLitesAcrossLabel = 125;
constexpr int32_t kLiteTypeLabel = 126;
constexpr int32_t kLitesVerticalLabel = 127;

// Rounds to the nearest whole step, halves away from zero. The field limits and the starting frame
// sizes are built with it.
int32_t doorInchSteps(double inches)
{
    return static_cast<int32_t>(std::lround(inches * gStepsPerInch));
}

// The width field and its limit hold whole subdivisions, while a door keeps its width as a double.
// Widths are compared after this conversion, so that a difference too small to show in the field
// does not count as a change.
int32_t toDoorUnits(double length)
{
    return static_cast<int32_t>(std::lround(length * gLengthSubdivisions));
}

double fromDoorUnits(int32_t fine)
{
    return static_cast<double>(fine) / gLengthSubdivisions;
}

// Height is worked out from the top and the bottom. Code that moves the bottom therefore has to
// move the top by the same amount, or the height changes with it.
int32_t doorHeightOf(const door& each)
{
    return each.getTopHeight() - each.getBottomHeight();
}

// The kind the type list shows: a hinged door, single or double, as hinged.
long shownKind(const door& each)
{
    const int16_t kind = each.getDoorKind();
    // Single and double hinged doors merge to one value here, so a selection holding both still
    // shows one type instead of "no change".
    return kind == door::kKindDoubleHinged ? door::kKindHinged : kind;
}

bool isHingedKind(int32_t kind)
{
    return kind == door::kKindHinged || kind == door::kKindDoubleHinged;
}

// A door made hinged again: single or double by its width, on its own jamb.
void makeHingedByWidth(door& each)
{
    // The width must already be set on the door when this runs, because single or double is
    // decided from it. The callers that change the width call setWidth first for that reason.
    each.setDoorKind(door::kKindDoorway);
    each.changeHingeSide(2, each.getSwingSide());
}

// These three styles have a rail width and a bottom rail. The test decides when the frame fields
// are usable, when starting sizes are given and which doors take the frame values on OK.
bool isFramedStyle(int16_t style)
{
    return style == kStyleGlass || style == kStylePanel || style == kStyleLouvered;
}

void rebuildDoorWall(door& each)
{
    if (Wall* wall = each.getWall()) {
        wall->update(Wall::kUpdateInPlan);
    }
}

// The wall's plan goes before the door's own pointer. The result may be null, and the caller tests
// it before it invalidates anything.
basePlan* doorPlanOf(const door& each)
{
    return each.getWall() != nullptr ? each.getWall()->getPlan() : each.getBasePlanPtr();
}

// The radio set of a page: which of the items is checked, -1 for none.
int32_t checkedOf(const dialogPanel& panel, std::initializer_list<int32_t> items)
{
    // The result is the position in the list as given, so the order of the caller's list sets the
    // meaning. A page that was not yet made also gives -1, the same as a page with none of the
    // buttons checked.
    modalDialog* dialog = panel.getOwner();
    if (dialog == nullptr || !panel.isInitialised()) {
        return -1;
    }
    int32_t index = 0;
    for (const int32_t item : items) {
        if (dialog->isButtonChecked(item, panel.getPage())) {
            return index;
        }
        ++index;
    }
    return -1;
}

} // namespace

// --- Helpers ------------------------------------------------------------------------

void collectEditedDoors(const edit& controller, std::vector<door*>& doors)
{
    // The controller's own object is used just when it has no entries. With entries, objects of
    // other kinds are skipped, so the result can be empty, while a null entry or object throws.
    doors.clear();
    if (!controller.getEntries().empty()) {
        for (const auto& entry : controller.getEntries()) {
            lobject* object = entry ? entry->getEEObj() : nullptr;
            if (object == nullptr) {
                VIX_THROW(kVixInvalidTaggedPointer, "object");
            }
            if (auto* each = dynamic_cast<door*>(object)) {
                doors.push_back(each);
            }
        }
        return;
    }
    if (auto* each = dynamic_cast<door*>(controller.getObject())) {
        doors.push_back(each);
    }
}

// Gives the widest width, in the subdivisions of the width field, that fits the free span around
// the door; start and end receive the span itself along the wall. Without a door or wall it
// reports an assertion and returns 0 with an empty span.
int16_t maxDoorWidthInWall(const door* theDoor, double& start, double& end)
{
    if (theDoor == nullptr || theDoor->getWall() == nullptr) {
        getMessagingSystem().assertionFailed(kDoorDialogSource, __LINE__, -1,
                                             "theDoor != NULL && theDoor->getOpeningWall() != NULL");
        start = end = 0.0;
        return 0;
    }
    findOpeningFreeSpan(*theDoor, start, end);
    // A span under six inches is replaced by the stretch the door covers now, so the limit does
    // not fall below the present width. A door at position 100 with width 30 gets the span 85 to
    // 115.
    if (end - start < 6.0 * gRoundUnitsPerInch) {
        start = theDoor->getPositionAlong() - theDoor->getWidth() / 2.0;
        end = theDoor->getPositionAlong() + theDoor->getWidth() / 2.0;
    }
    const int32_t limit = gUseMetric != 0 ? kMetricLengthLimit : kImperialLengthLimit;
    const long span = std::lround((end - start) * gLengthSubdivisions);
    // The clamp comes before the cast: a long free wall gives a span beyond the int16_t range,
    // which would otherwise wrap to a wrong or negative limit.
    return static_cast<int16_t>(std::clamp<long>(span, -32768, limit));
}

DoorPagePanel::DoorPagePanel(doorDlg& dialog) : dialogPanel(&dialog), mDialog(dialog) {}

// Looks at the text of the field, because the marker is typed text and not a number the control
// could return. A page that was not yet made has no such text and gives false.
bool DoorPagePanel::fieldHasDefaultMarker(int32_t item) const
{
    const modalDialog* dialog = getOwner();
    return dialog != nullptr && isInitialised() && hasDefaultMarker(dialog->getItemText(item, getPage()));
}

// Silent while the defaults themselves are edited.
void DoorPagePanel::reportNoDefault() const
{
    if (!mDialog.editingDefaults()) {
        getMessagingSystem().report(kDoorDialogSource, __LINE__, kInformation, kNoDoorDefaultMessage, nullptr, {});
    }
}

// --- The dialog ---------------------------------------------------------------------

doorDlg::doorDlg(edit& controller, coreWindow* owner, bool defaults)
    : attributesDlg(controller.getSelection(), false, &controller.getView(), owner, kPanelMask, -1, -1),
      mController(controller)
{
    collectEditedDoors(controller, mDoors);
    // With no door selected the dialog gets neither a working copy nor pages. doModal tests for
    // both and returns 0, so the window is not run in that state.
    if (mDoors.empty()) {
        getMessagingSystem().assertionFailed(kDoorDialogSource, __LINE__, -1, "!doors.empty()");
        return;
    }
    // The working copy: a copy of the first door in its wall, though not in
    // the wall's list.
    door* first = mDoors.front();
    mTheDoor.reset(static_cast<door*>(first->clone()));
    mTheDoor->setWall(first->getWall());
    // A first guess from the door's side: a side above 1 is an interior door, mode 2, otherwise
    // mode 1. editDoorDefaults sets the mode again from the index of the default it opened.
    if (defaults && controller.getEntries().size() <= 1) {
        defaultsMode = mTheDoor->getSide() > 1 ? 2 : 1;
    }
    loadStringList(kDoorTitleList, kDoorTitleCount, ',', mTitles);
    interior = mTheDoor->getSide() >= 2 || defaultsMode == 2;
    // The preview shows the leaf closed.
    mTheDoor->setDoorFlags(mTheDoor->getDoorFlags() | door::kFlagDrawnClosed);
    // An interior door starts on the interior side. forcedInterior records that the shared side
    // was changed here, so that the destructor knows to put it back.
    if (interior && gCasingSide == 1) {
        gCasingSide = 0;
        forcedInterior = true;
    }
    if (editingDefaults()) {
        setMaterialSelectMode(0);
    }
    // The pages come last because their constructors read the doors, the working copy and the
    // titles, all of which have to be in place by now. Each page merges the values of the selected
    // doors and later edits the working copy.
    mGeneral = std::make_shared<DoorGeneralPanel>(*this);
    mCasing = std::make_shared<DoorCasingPanel>(*this);
    mFrameLites = std::make_shared<DoorFrameLitesPanel>(*this);
    mHardware = std::make_shared<DoorHardwarePanel>(*this);
    insertPanels({mGeneral, mCasing, mFrameLites, mHardware});
}

doorDlg::~doorDlg()
{
    // After an OK this does nothing, since the parts are settled already. On other ways out it
    // cancels the choosers, and it has to run while the working copy they were made for still
    // exists.
    settleLibraryParts(false);
    if (mTheDoor) {
        // The copy was given its wall by pointer, without joining the wall's list, so the pointer
        // is taken back before the copy is destroyed.
        mTheDoor->setWall(nullptr);
    }
    // The exterior side comes back whatever side was chosen while the dialog was up, so an
    // interior door does not change the side the next dialog starts with.
    if (forcedInterior) {
        gCasingSide = 1;
    }
}

std::string doorDlg::titleAt(size_t index) const
{
    // An index past the loaded list gives an empty title instead of a read beyond its end, so a
    // short title list does no harm.
    return index < mTitles.size() ? mTitles[index] : std::string();
}

std::string doorDlg::getPageTitle(int title) const
{
    if (title == 0) {
        // Number 0 is the title of the dialog: entry 6 for the exterior default (mode 1), entry 7
        // for the interior default (mode 2) and entry 0 for placed doors. Other numbers are
        // answered by the base class.
        return titleAt(defaultsMode == 1 ? 6 : defaultsMode == 2 ? 7 : 0);
    }
    return attributesDlg::getPageTitle(title);
}

void doorDlg::applyPage(int page)
{
    // The library parts first: a new height then stretches the new leaf.
    settleLibraryParts(true);
    attributesDlg::applyPage(page);
    markDocumentChanged();
}

void doorDlg::cancelDialog(int page)
{
    // A cancel that arrives while one is already under way stops here, so the parts and the base
    // class are not cancelled twice.
    if (mClosing) {
        return;
    }
    mClosing = true;
    settleLibraryParts(false);
    attributesDlg::cancelDialog(page);
}

// Lets the user take part 1, the leaf, or a part from 2 up, the hardware, for the working copy.
// True means that a part was taken; the selected doors get it in settleLibraryParts. Part 0 and
// numbers beyond the table are refused.
bool doorDlg::chooseLibraryPart(int part)
{
    if (!mTheDoor || part < 1 || part >= kLibraryPartCount) {
        return false;
    }
    // The chooser is made on first use and kept in its slot, so later picks of the same part go on
    // with it and settleLibraryParts can find it at the end.
    std::unique_ptr<dlgPartLib>& chooser = mPartChoosers[part];
    if (!chooser) {
        // The pages' own style lists show the choice: the chooser fills no
        // box, its box id names none of the dialog's items.
        constexpr int32_t kNoChooserBox = 32000;
        // Library part numbers run two ahead of the hardware's own. The hinges, hardware part 4,
        // are library part 6, and 6 - 2 leads back to the button kFirstLibraryButton + 4.
        const int32_t button = part == 1 ? DoorGeneralPanel::kLibraryButton
                                         : DoorHardwarePanel::kFirstLibraryButton + part - 2;
        chooser = std::make_unique<dlgPartLib>(mTheDoor.get(), part, std::vector<lobject*>{mTheDoor.get()}, this,
                                               kNoChooserBox, button, !editingDefaults(),
                                               std::vector<std::string>{}, 0, true);
    }
    return chooser->chooseFromLibrary() == 2;
}

void doorDlg::settleLibraryParts(bool ok)
{
    // Settling happens once. applyPage settles with true, and the later call from the destructor,
    // with false, then finds the flag set and cannot cancel what was applied.
    if (mPartsSettled || !mTheDoor) {
        return;
    }
    mPartsSettled = true;
    for (int part = 1; part < kLibraryPartCount; ++part) {
        const std::unique_ptr<dlgPartLib>& chooser = mPartChoosers[part];
        if (!chooser) {
            continue;
        }
        // The style code that stands for "from the library" differs by part: the leaf has
        // kStyleLibrary, and each hardware part gets its own from the door class.
        const int32_t libraryStyle = part == 1 ? kStyleLibrary : door::libraryStyleOfHardware(part - 2);
        // A style picked after the library part leaves the library part out.
        if (ok && mTheDoor->getPartStyle(part) == libraryStyle) {
            for (door* each : mDoors) {
                chooser->applyTo(each);
            }
        } else {
            chooser->cancel();
        }
    }
}

// Has to be called before the dialog is run. Mode 2 turns the dialog to an interior door if the
// constructor did not, with the same change of the shared side; mode 1 leaves an interior dialog
// as it is.
void doorDlg::setDefaultsMode(int mode)
{
    defaultsMode = mode;
    if (mode == 2 && !interior) {
        interior = true;
        if (gCasingSide == 1) {
            gCasingSide = 0;
            forcedInterior = true;
        }
    }
}

void doorDlg::setCasingSide(int side)
{
    // Any value but 0 becomes 1, as the side is also used as an index by the Casing page. The
    // page's fields are switched before the preview is drawn, so both show the same side.
    gCasingSide = side != 0 ? 1 : 0;
    if (mCasing) {
        mCasing->showCasingSide();
    }
    updateDisplay();
}

// --- The preview ----------------------------------------------------------------------

void doorDlg::setCurrentPage(int page)
{
    // The base class changes the page first; the preview area is then made on the new page and
    // drawn, since it belongs to the page on show.
    attributesDlg::setCurrentPage(page);
    createDisplay(this, page);
    updateDisplay();
}

int doorDlg::onCommand(int32_t itemId, uint32_t value, wxWindow* control, int page)
{
    const int handled = attributesDlg::onCommand(itemId, value, control, page);
    // Every change reaches the working copy at once: the preview follows.
    updateDisplay();
    return handled;
}

void doorDlg::updateDisplay()
{
    // Before the dialog has a window there is no caption or preview to set. setCasingSide can be
    // called that early, so the test belongs here.
    if (getControl() == nullptr) {
        return;
    }
    // Entries 9 and 10: "View From Outside", "View From Inside".
    setCaption(titleAt(gCasingSide != 0 ? 9 : 10));
    setExterior(gCasingSide != 0);
    drawObjectPreview(getCurrentPage());
}

void doorDlg::drawObjectPreview(int)
{
    coreWindow* display = getDisplayWindow();
    door* working = mTheDoor.get();
    // The display, the working copy and the view are all needed to draw; without one of them the
    // preview is left as it is.
    if (display == nullptr || working == nullptr || getViewPtr() == nullptr) {
        return;
    }
    bool outside = gCasingSide != 0;
    // An interior door hinged on side 0 shows its other face.
    if (interior && working->getHingeSide() == 0) {
        outside = !outside;
    }
    windContext asked(getViewPtr());
    working->drawPreview(*display, asked, outside, false);
    refreshDisplay();
}

void doorDlg::onObjectPreviewSide(bool exterior)
{
    // The side switch of the preview takes the same path as the radio buttons of the Casing page,
    // so the buttons and fields there follow it.
    setCasingSide(exterior ? 1 : 0);
}

// Catches a default marker typed in a field that has no default behind it, before the base class
// handles the field. Such a field is filled again from the working copy and the method returns, so
// the working copy keeps its value.
void doorDlg::onEditKillFocus(int32_t itemId, wxWindow* control)
{
    door* working = mTheDoor.get();
    const int page = getCurrentPage();
    if (working != nullptr && mGeneral && mGeneral->isInitialised() && page == mGeneral->getPage()) {
        DoorGeneralPanel& general = *mGeneral;
        const bool length = itemId == DoorGeneralPanel::kWidthItem || itemId == DoorGeneralPanel::kHeightItem ||
                            itemId == DoorGeneralPanel::kThicknessItem || itemId == DoorGeneralPanel::kBottomItem;
        if (length && hasDefaultMarker(getItemText(itemId, page))) {
            // No default stands behind these: the field shows the door's
            // value again.
            if (itemId != DoorGeneralPanel::kBottomItem) {
                if (!editingDefaults()) {
                    getMessagingSystem().report(kDoorDialogSource, __LINE__, kInformation, kNoDoorDefaultMessage,
                                                nullptr, {});
                }
            }
            switch (itemId) {
            case DoorGeneralPanel::kWidthItem:
                // The width is stored as a double and needs converting; the height, thickness and
                // bottom are already whole numbers in the units of their fields.
                general.mWidth.setValue(toDoorUnits(working->getWidth()));
                break;
            case DoorGeneralPanel::kHeightItem:
                general.mHeight.setValue(doorHeightOf(*working));
                break;
            case DoorGeneralPanel::kThicknessItem:
                general.mThickness.setValue(working->getThickness());
                break;
            default:
                general.mBottom.setValue(working->getBottomHeight());
                break;
            }
            return;
        }
    }
    // The lite counts report the marker and the two frame fields are put back quietly. On the
    // Casing and Hardware pages the marker does have a meaning, so it goes on to the base class
    // and their own itemLostFocus handles it.
    if (working != nullptr && mFrameLites && mFrameLites->isInitialised() && page == mFrameLites->getPage()) {
        DoorFrameLitesPanel& frame = *mFrameLites;
        if (hasDefaultMarker(getItemText(itemId, page))) {
            switch (itemId) {
            case DoorFrameLitesPanel::kLitesAcrossItem:
            case DoorFrameLitesPanel::kLitesVerticalItem:
                if (!editingDefaults()) {
                    getMessagingSystem().report(kDoorDialogSource, __LINE__, kInformation, kNoDoorDefaultMessage,
                                                nullptr, {});
                }
                if (itemId == DoorFrameLitesPanel::kLitesAcrossItem) {
                    frame.mLitesAcross.setValue(DoorFrameLitesPanel::litesAcrossOf(working->getLites()));
                } else {
                    frame.mLitesVertical.setValue(DoorFrameLitesPanel::litesVerticalOf(working->getLites()));
                }
                return;
            case DoorFrameLitesPanel::kFrameWidthItem:
                frame.mFrameWidth.setValue(working->getRailWidth());
                return;
            case DoorFrameLitesPanel::kFrameBottomItem:
                frame.mFrameBottom.setValue(working->getBottomRail());
                return;
            default:
                break;
            }
        }
    }
    // The page handles the value first, and the preview is drawn from the working copy after that.
    attributesDlg::onEditKillFocus(itemId, control);
    updateDisplay();
}

int doorDlg::doModal()
{
    // Covers the constructor's early return for a selection without doors.
    if (mDoors.empty() || !mTheDoor) {
        return 0;
    }
    const int result = attributesDlg::doModal();
    // Without an OK the pages' apply methods have not rebuilt the walls, so the walls of the
    // selected doors are rebuilt here.
    if (result <= 0) {
        for (door* each : mDoors) {
            rebuildDoorWall(*each);
        }
    }
    return result;
}

// --- General page -------------------------------------------------------------------

DoorGeneralPanel::DoorGeneralPanel(doorDlg& dialog)
    : DoorPagePanel(dialog),
      mWidth(kIntegerLength, doorInchSteps(6.0), kImperialLengthLimit),
      mHeight(kIntegerLength, doorInchSteps(6.0), doorInchSteps(1296.0)),
      mThickness(kIntegerLength, doorInchSteps(1.0), doorInchSteps(4.0)),
      mBottom(kIntegerLength, -32768, 32767),
      mDrawClosed(kPlain, false, true)
{
    mTitle = dialog.titleAt(1);
    mWidthMaximum = gUseMetric != 0 ? kMetricLengthLimit : kImperialLengthLimit;
    mWidth.setMaximum(mWidthMaximum);
    // The values come from the selected doors and not from the working copy, whose closed flag the
    // dialog has forced on. Where the doors differ, the control ends up at "no change", and apply
    // then leaves that property of each door alone.
    for (const door* each : dialog.getDoors()) {
        mStyle.mergeValue(each->getDoorStyle());
        mType.mergeValue(shownKind(*each));
        mWidth.mergeValue(toDoorUnits(each->getWidth()));
        mHeight.mergeValue(doorHeightOf(*each));
        mThickness.mergeValue(each->getThickness());
        mBottom.mergeValue(each->getBottomHeight());
        mDrawClosed.mergeValue((each->getDoorFlags() & door::kFlagDrawnClosed) != 0);
    }
    // The three display radio buttons are not bound to mDrawClosed. This flag holds the mixed
    // state for them, and the page sets and reads the buttons itself.
    mDisplayMixed = mDrawClosed.isNoChange();
    // Remembers the entry on show, so that the list can go back to it when the library entry is
    // picked and no leaf is taken.
    mShownStyle = mStyle.isNoChange() ? kStyleShownMixed : mStyle.getValue();
}

std::vector<std::pair<std::string, long>> DoorGeneralPanel::styleEntries() const
{
    // The codes stand in the order of the names in the string list, not in numeric order: name 2
    // belongs to glass, code 10, and name 5 to the library, code 2. A new style has to be added to
    // both at the same place.
    static constexpr long kCodes[] = {door::kFromDefault, kStyleSlab,     kStyleGlass,
                                      kStylePanel,        kStyleLouvered, kStyleLibrary};
    const std::vector<std::string> names = loadCommaFields(kStyleList, static_cast<int>(std::size(kCodes)));
    std::vector<std::pair<std::string, long>> entries;
    // Starting at 1 leaves out "from the default" while a default is edited. A name list shorter
    // than the codes shortens the choice instead of being read past its end.
    for (size_t i = mDialog.editingDefaults() ? 1 : 0; i < std::size(kCodes) && i < names.size(); ++i) {
        entries.emplace_back(names[i], kCodes[i]);
    }
    return entries;
}

std::vector<std::pair<std::string, long>> DoorGeneralPanel::typeEntries() const
{
    // The names of the data file come in the order of these kinds.
    static constexpr long kKinds[] = {door::kKindDoorway, door::kKindHinged, door::kKindSliding,
                                      door::kKindPocket,  door::kKindBifold, door::kKindGarage};
    const std::vector<std::string>& names = door::getTypeNames();
    // A default door can be just the first two kinds, a doorway or a hinged door.
    const size_t count = mDialog.editingDefaults() ? 2 : std::size(kKinds);
    std::vector<std::pair<std::string, long>> entries;
    for (size_t i = 0; i < count && i < names.size(); ++i) {
        entries.emplace_back(names[i], kKinds[i]);
    }
    return entries;
}

void DoorGeneralPanel::buildPage(wxWindow* pageWindow)
{
    auto* column = new wxBoxSizer(wxVERTICAL);
    auto* choices = new wxFlexGridSizer(3, wxSize(6, 4));
    // The labels get ids of their own, because initPage disables them together with their fields.
    choices->Add(new wxStaticText(pageWindow, kStyleLabel, "Door Style"), 0, wxALIGN_CENTER_VERTICAL);
    choices->Add(new wxChoice(pageWindow, kStyleItem), 1, wxEXPAND);
    choices->Add(new wxButton(pageWindow, kLibraryButton, "Library..."));
    choices->Add(new wxStaticText(pageWindow, kTypeLabel, "Door Type"), 0, wxALIGN_CENTER_VERTICAL);
    choices->Add(new wxChoice(pageWindow, kTypeItem), 1, wxEXPAND);
    // Fills the third column of the type row, which has no button, so the grid keeps its rows in
    // step.
    choices->AddSpacer(0);
    column->Add(choices, 0, wxEXPAND | wxALL, 8);

    auto* grid = new wxFlexGridSizer(2, wxSize(6, 4));
    // Dialog units follow the font of the page, so the fields keep their proportion to the text in
    // them.
    const wxSize field = pageWindow->ConvertDialogToPixels(wxSize(60, 12));
    for (const auto& [label, labelId, id] : {std::tuple{"Width", kWidthLabel, kWidthItem},
                                             std::tuple{"Height", kHeightLabel, kHeightItem},
                                             std::tuple{"Thickness", kThicknessLabel, kThicknessItem},
                                             std::tuple{"Floor to Bottom", kBottomLabel, kBottomItem}}) {
        grid->Add(new wxStaticText(pageWindow, labelId, label), 0, wxALIGN_CENTER_VERTICAL);
        grid->Add(new wxTextCtrl(pageWindow, id, wxEmptyString, wxDefaultPosition, field));
    }
    column->Add(grid, 0, wxALL, 8);

    auto* display = new wxStaticBoxSizer(wxVERTICAL, pageWindow, "3D Display Options");
    display->GetStaticBox()->SetId(kDisplayGroup);
    // wxRB_GROUP opens the set here, and the two buttons after it join it, so checking one clears
    // the others.
    display->Add(new wxRadioButton(display->GetStaticBox(), kDrawClosedItem, "Draw Closed", wxDefaultPosition,
                                   wxDefaultSize, wxRB_GROUP));
    display->Add(new wxRadioButton(display->GetStaticBox(), kDrawOpenItem, "Draw Open"));
    display->Add(new wxRadioButton(display->GetStaticBox(), kDisplayMixedItem, "No Change"));
    column->Add(display, 0, wxEXPAND | wxLEFT | wxRIGHT, 8);

    auto* copyright = new wxBoxSizer(wxHORIZONTAL);
    copyright->Add(new wxStaticText(pageWindow, kCopyrightLabel, "Copyright:"), 0, wxRIGHT, 6);
    copyright->Add(new wxStaticText(pageWindow, kCopyrightText, wxEmptyString), 1);
    column->Add(copyright, 0, wxEXPAND | wxALL, 8);
    pageWindow->SetSizer(column);
}

int DoorGeneralPanel::initPage(int page)
{
    // Comes first: it keeps the page number that the item calls below pass on, and it marks the
    // page as made. Without that mark enable3DDisplayOptions would return at once.
    dialogPanel::initPage(page);
    modalDialog* dialog = getOwner();
    mStyle.attach(dialog, kStyleItem);
    mStyle.setItems(styleEntries());
    mType.attach(dialog, kTypeItem);
    mType.setItems(typeEntries());
    mWidth.attach(dialog, kWidthItem);
    mHeight.attach(dialog, kHeightItem);
    mThickness.attach(dialog, kThicknessItem);
    mBottom.attach(dialog, kBottomItem);
    const door* working = mDialog.getWorkingDoor();
    // A door in a railing does not have its height edited here, so the field and its label are
    // turned off.
    if (working != nullptr && working->getWall() != nullptr && working->getWall()->isRailing()) {
        setItemEnabled(kHeightItem, false);
        setItemEnabled(kHeightLabel, false);
    }
    // No library text is kept with the doors' symbols: no copyright shows.
    setItemVisible(kCopyrightLabel, false);
    setItemVisible(kCopyrightText, mDialog.getDoors().size() == 1);
    updateWidthLimit();
    // The buttons are set by hand from the merged value. "No Change" is checked, and shown at all,
    // just when the selected doors disagree.
    if (!mDisplayMixed) {
        dialog->setButtonChecked(mDrawClosed.getValue() ? kDrawClosedItem : kDrawOpenItem, true, page);
    } else {
        dialog->setButtonChecked(kDisplayMixedItem, true, page);
    }
    setItemVisible(kDisplayMixedItem, mDisplayMixed);
    enable3DDisplayOptions();
    // Comes last so that nothing above turns these items on again. The 3D display options are not
    // in the list and keep the state enable3DDisplayOptions gave them.
    if (mDialog.lockedByManufacturer) {
        for (const int32_t id : {kStyleItem, kTypeItem, kWidthItem, kHeightItem, kBottomItem, kThicknessItem,
                                 kLibraryButton, kStyleLabel, kTypeLabel, kWidthLabel, kHeightLabel, kBottomLabel,
                                 kThicknessLabel}) {
            setItemEnabled(id, false);
        }
    }
    return 1;
}

void DoorGeneralPanel::updateWidthLimit()
{
    // The working copy stands where the first door stands, though not in
    // its wall's list: the first door is the one its neighbours leave room
    // for.
    const door* first = mDialog.getDoors().empty() ? nullptr : mDialog.getDoors().front();
    // Without a door or a wall the limit stays at the full one set in the constructor.
    if (first == nullptr || first->getWall() == nullptr) {
        return;
    }
    double start = 0.0;
    double end = 0.0;
    mWidthMaximum = maxDoorWidthInWall(first, start, end);
    mWidth.setMaximum(mWidthMaximum);
}

void DoorGeneralPanel::enable3DDisplayOptions()
{
    if (!isInitialised()) {
        return;
    }
    const door* working = mDialog.getWorkingDoor();
    const int16_t kind = working != nullptr ? working->getDoorKind(true) : 0;
    // A doorway and a bifold door have no use for the closed or open choice, and with mixed types
    // it is off as well.
    const bool usable = !mType.isNoChange() && kind != door::kKindDoorway && kind != door::kKindBifold;
    for (const int32_t id : {kDisplayGroup, kDrawClosedItem, kDrawOpenItem, kDisplayMixedItem}) {
        setItemEnabled(id, usable);
    }
}

int32_t DoorGeneralPanel::readDisplay() const
{
    if (!isInitialised()) {
        // A page that was not opened has no buttons to read, so the merged value answers. apply
        // depends on this, as it also runs for such a page.
        return mDisplayMixed ? -1 : (mDrawClosed.getStoredValue() ? 1 : 0);
    }
    // The order of the list gives 0 for open and 1 for closed. "No Change" is left out of it on
    // purpose, so that choice comes back as -1.
    const int32_t checked = checkedOf(*this, {kDrawOpenItem, kDrawClosedItem});
    return checked;
}

int DoorGeneralPanel::onCommand(int32_t itemId, uint32_t command, wxWindow*)
{
    // The notification sits in the high half of the command word: 0x00010000 >> 16 is 1, a changed
    // choice. Other notifications of the same item are ignored.
    if (itemId == kTypeItem && (command >> 16) == kChoiceChanged) {
        onTypeChanged();
    } else if (itemId == kStyleItem && (command >> 16) == kChoiceChanged) {
        onStyleChanged();
    } else if (itemId == kLibraryButton && (command >> 16) == kNotifyClicked) {
        onLibraryLeaf();
    } else if (itemId == kDrawClosedItem || itemId == kDrawOpenItem || itemId == kDisplayMixedItem) {
        onDisplayClicked();
    }
    return 1;
}

void DoorGeneralPanel::itemLostFocus(int32_t itemId, wxWindow*)
{
    // The fields are taken over when the focus leaves them, not at each key, so a half-typed
    // number does not reach the working copy.
    switch (itemId) {
    case kWidthItem:
        onWidthChanged();
        break;
    case kHeightItem:
        onHeightChanged();
        break;
    case kThicknessItem:
        onThicknessChanged();
        break;
    case kBottomItem:
        onBottomChanged();
        break;
    default:
        break;
    }
}

void DoorGeneralPanel::onWidthChanged()
{
    door* working = mDialog.getWorkingDoor();
    if (working == nullptr || mDialog.getDoors().empty()) {
        return;
    }
    // A field left at "no change" stands for the first door's value, since the working copy began
    // as a copy of that door. The other handlers of this page fall back in the same way.
    const int32_t value = mWidth.isNoChange() ? toDoorUnits(mDialog.getDoors().front()->getWidth()) : mWidth.getValue();
    // An unchanged width stops here. Otherwise leaving the field would write the rounded width
    // over the exact one and work out the hinging again.
    if (value == toDoorUnits(working->getWidth())) {
        return;
    }
    working->setWidth(fromDoorUnits(value));
    // The new width may turn a single door into a double one or back, so the hinging is worked out
    // after setWidth.
    if (isHingedKind(working->getDoorKind(true))) {
        makeHingedByWidth(*working);
    }
    // The reach of the handles depends on the width and on whether the door is double, so the
    // limits follow both changes above.
    mDialog.getHardwarePanel().updateHardwareLimits();
    mDialog.getFrameLitesPanel().enableLites();
}

void DoorGeneralPanel::scaleSymbolToHeight(door& each, int32_t height)
{
    if (baseSymbol* symbol = each.getSymbolPtr()) {
        // The scale is the wanted height over the symbol's own. A leaf 80 high wanted at 84 gets
        // 84 / 80 = 1.05. A symbol with no height is skipped, which also keeps the division from a
        // zero.
        const double own = symbol->getDimension(2);
        if (own > 0.0) {
            symbol->setScale(2, height * gFineIncrement / own);
        }
    }
}

void DoorGeneralPanel::onHeightChanged()
{
    door* working = mDialog.getWorkingDoor();
    if (working == nullptr || mDialog.getDoors().empty()) {
        return;
    }
    const int32_t value = mHeight.isNoChange() ? doorHeightOf(*mDialog.getDoors().front()) : mHeight.getValue();
    if (value == doorHeightOf(*working)) {
        return;
    }
    // The library leaf is shared with the first door: it is stretched only
    // when OK reaches the doors.
    working->setTopHeight(working->getBottomHeight() + value);
    mDialog.getHardwarePanel().updateHardwareLimits();
}

void DoorGeneralPanel::onThicknessChanged()
{
    door* working = mDialog.getWorkingDoor();
    if (working == nullptr || mDialog.getDoors().empty()) {
        return;
    }
    const int32_t value = mThickness.isNoChange() ? mDialog.getDoors().front()->getThickness() : mThickness.getValue();
    if (value != working->getThickness()) {
        // Thickness is stored in one byte. Without the clamp a value of 300 would wrap to 44.
        working->setThickness(static_cast<uint8_t>(std::clamp(value, 0, 255)));
    }
}

void DoorGeneralPanel::onBottomChanged()
{
    door* working = mDialog.getWorkingDoor();
    if (working == nullptr || mDialog.getDoors().empty()) {
        return;
    }
    const int32_t value = mBottom.isNoChange() ? mDialog.getDoors().front()->getBottomHeight() : mBottom.getValue();
    if (value == working->getBottomHeight()) {
        return;
    }
    // The door keeps its height.
    const int32_t height = doorHeightOf(*working);
    // The height had to be read before this line, because it is the difference of the two values
    // changed here. From bottom 0 and top 1280, a new bottom of 32 gives a top of 1312.
    working->setBottomHeight(value);
    working->setTopHeight(value + height);
}

void DoorGeneralPanel::onDisplayClicked()
{
    door* working = mDialog.getWorkingDoor();
    const int32_t display = readDisplay();
    // Going back to "No Change" leaves the flag of the working copy, and so the preview, as it
    // was; apply then leaves each door's flag alone.
    mDisplayMixed = display < 0;
    if (working == nullptr || display < 0) {
        return;
    }
    const uint32_t flags = working->getDoorFlags();
    working->setDoorFlags(display == 1 ? (flags | door::kFlagDrawnClosed) : (flags & ~door::kFlagDrawnClosed));
}

void DoorGeneralPanel::onStyleChanged()
{
    door* working = mDialog.getWorkingDoor();
    if (working == nullptr || mDialog.getDoors().empty()) {
        return;
    }
    if (!mStyle.isNoChange() && mStyle.getValue() == kStyleLibrary) {
        // The "library" entry asks the library for the leaf, as Library...
        // does; until one is taken the list shows what it showed before.
        if (mShownStyle == kStyleShownMixed) {
            // The list is put back before the library is asked, so a cancelled choice needs no
            // further repair. onLibraryLeaf sets the library entry itself once a leaf is taken.
            mStyle.setNoChange();
        } else {
            mStyle.setValue(mShownStyle);
        }
        onLibraryLeaf();
        return;
    }
    const long chosen = mStyle.isNoChange() ? mDialog.getDoors().front()->getDoorStyle() : mStyle.getValue();
    if (chosen < 0) {
        return;
    }
    // Kept up to date with each accepted style, so that a later library choice that is given up
    // returns to this entry.
    mShownStyle = mStyle.isNoChange() ? kStyleShownMixed : chosen;
    working->setDoorStyle(static_cast<int16_t>(chosen));
    if (isFramedStyle(working->getDoorStyle())) {
        // A framed leaf starts from a frame of its own size.
        const bool garage = working->getDoorKind() == door::kKindGarage;
        // A frame size that is already there is kept; just a zero is filled. A garage door starts
        // with 4 inches for both, other doors with 6 inches at the sides and 12 at the bottom. The
        // side value is held to 255 because it is stored in one byte.
        if (working->getRailWidth() == 0) {
            working->setRailWidth(static_cast<uint8_t>(std::min(doorInchSteps(garage ? 4.0 : 6.0), 255)));
        }
        if (working->getBottomRail() == 0) {
            working->setBottomRail(static_cast<int16_t>(doorInchSteps(garage ? 4.0 : 12.0)));
        }
        DoorFrameLitesPanel& frame = mDialog.getFrameLitesPanel();
        // The fields of the Frame page exist only once that page was made; then they have to show
        // the sizes given here.
        if (frame.isInitialised()) {
            frame.mFrameWidth.setValue(working->getRailWidth());
            frame.mFrameBottom.setValue(working->getBottomRail());
        }
    }
    // The style decides which lite and frame fields can be used.
    mDialog.getFrameLitesPanel().enableLites();
    enable3DDisplayOptions();
}

void DoorGeneralPanel::onLibraryLeaf()
{
    door* working = mDialog.getWorkingDoor();
    // When no leaf is taken, neither the list nor the working copy has been touched.
    if (working == nullptr || !mDialog.chooseLibraryPart(1)) {
        return;
    }
    mStyle.setValue(kStyleLibrary);
    mShownStyle = kStyleLibrary;
    working->setDoorStyle(kStyleLibrary);
    if (working->getDoorKind() == door::kKindDoorway) {
        // A library leaf needs a door to hang in.
        mType.setValue(door::kKindHinged);
        // The list has to hold the hinged kind before this call, as onTypeChanged reads the new
        // kind from it. Going through that method brings the hinging and the other pages along.
        onTypeChanged();
    }
    mDialog.getFrameLitesPanel().enableLites();
    enable3DDisplayOptions();
}

void DoorGeneralPanel::onTypeChanged()
{
    door* working = mDialog.getWorkingDoor();
    if (working == nullptr || mDialog.getDoors().empty()) {
        return;
    }
    const long chosen = mType.isNoChange() ? shownKind(*mDialog.getDoors().front()) : mType.getValue();
    const int16_t previous = working->getDoorKind();
    const long previousShown = shownKind(*working);
    // The comparison uses the kinds as the list shows them, so "hinged" chosen for a double hinged
    // door changes nothing and keeps it double.
    if (chosen < 0 || chosen == previousShown) {
        return;
    }
    const double twoFeet = 2.0 * gUnitsPerFoot;
    // The check comes before any change to the working copy. A door of exactly two feet passes,
    // since just smaller widths are refused.
    if ((chosen == door::kKindGarage || chosen == door::kKindSliding) && working->getWidth() < twoFeet) {
        // Too narrow for the kind: the door stays what it was.
        getMessagingSystem().report(kDoorDialogSource, __LINE__, kInformation,
                                    chosen == door::kKindGarage ? kGarageTooNarrowMessage : kSlidingTooNarrowMessage,
                                    nullptr, {});
        working->setDoorKind(previous);
        if (mType.isNoChange()) {
            mType.setNoChange();
        } else {
            // The list already shows the refused kind, so the entry of the present kind is put
            // back.
            mType.setValue(previousShown);
        }
        return;
    }
    if (chosen == door::kKindHinged) {
        // Hinged is not stored as chosen: the width decides between the single and the double
        // kind.
        makeHingedByWidth(*working);
    } else {
        working->setDoorKind(static_cast<int32_t>(chosen));
    }
    if (chosen == door::kKindSliding) {
        // The single and double flags do not apply to a sliding door, so both are cleared.
        working->setDoorFlags(working->getDoorFlags() & ~(door::kFlagSingle | door::kFlagDouble));
    }
    if (chosen == door::kKindGarage) {
        // A garage door without sections starts with four, and one that has them keeps its number.
        // For the other kinds the count goes back to 0.
        if (working->getGarageSections() <= 0) {
            working->setGarageSections(4);
        }
    } else if (working->getGarageSections() > 0) {
        working->setGarageSections(0);
    }
    const bool allInCurvedWalls =
        std::all_of(mDialog.getDoors().begin(), mDialog.getDoors().end(),
                    [](const door* each) { return (each->getStateFlags() & kDoorInCurvedWall) != 0; });
    // One selected door in a straight wall is enough to skip this. An option that is already set
    // is kept; with neither set, the first is taken, and the Casing page's apply carries it to the
    // doors.
    if (chosen == door::kKindPocket && allInCurvedWalls) {
        working->setStateFlags(kPocketRevealFlag, true);
        if ((working->getStateFlags() & (kRevealOptionA | kRevealOptionB)) == 0) {
            working->setStateFlags(kRevealOptionA, true);
        }
    }
    // The kind decides whether there is a leaf at all, so the lites, the display choice and the
    // hardware are each enabled or disabled again.
    mDialog.getFrameLitesPanel().enableLites();
    enable3DDisplayOptions();
    mDialog.getHardwarePanel().enableHardwareControls();
}

void DoorGeneralPanel::apply()
{
    const door* working = mDialog.getWorkingDoor();
    if (working == nullptr) {
        return;
    }
    const std::vector<door*>& doors = mDialog.getDoors();
    // The swing angle the selected doors share, when they share one.
    const bool sharedAngle = std::all_of(doors.begin(), doors.end(), [&doors](const door* each) {
        // Compared with the first door before the loop below starts changing doors. When the
        // angles differ, the loop leaves each door its own.
        return each->getSwingAngle() == doors.front()->getSwingAngle();
    });
    const int32_t display = readDisplay();
    for (door* each : doors) {
        // A placed door has to stand in a wall, because the free span and the rebuilding below
        // work on it. A door without one ends the whole apply with an exception.
        if (each->getWall() == nullptr) {
            getMessagingSystem().assertionFailed(kDoorDialogSource, __LINE__, -1, "theWall != NULL");
            VIX_THROW(kVixNullPointer, "theWall");
        }
        if (!mStyle.isNoChange()) {
            each->setDoorStyle(working->getDoorStyle());
        }
        // The width goes before the type, so that a door made hinged further down is judged by its
        // new width. Doors that already have the width, to the subdivision, are not moved.
        if (!mWidth.isNoChange() && toDoorUnits(each->getWidth()) != mWidth.getValue()) {
            // Each door keeps inside its own wall's free span.
            if (!mDialog.editingDefaults()) {
                // Called with the new width while the door still has the old one, so that the door
                // is in place before it grows. A default door stands alone in its made wall and
                // does not need it.
                holdOpeningInsideSpan(*each, working->getWidth());
            }
            each->setWidth(working->getWidth());
            if (isHingedKind(each->getDoorKind(true))) {
                makeHingedByWidth(*each);
            }
        }
        if (!mType.isNoChange()) {
            if (isHingedKind(working->getDoorKind(true))) {
                if (sharedAngle) {
                    double angle = std::trunc(doors.front()->getSwingAngle());
                    if (angle < 0.0) {
                        angle = -angle;
                        each->setHingeSide(door::oppositeSideOf(each->getStoredHingeSide()));
                    }
                    each->setSwingAngle(angle);
                }
                makeHingedByWidth(*each);
            } else {
                // Kinds other than hinged are copied as they are, since the width has no say in
                // them.
                each->setDoorKind(working->getDoorKind());
                if (working->getDoorKind() == door::kKindGarage) {
                    each->setGarageSections(working->getGarageSections());
                }
            }
        }
        if (!mHeight.isNoChange()) {
            const int32_t height = doorHeightOf(*working);
            // Each door keeps its own bottom, so doors that start at different levels share the
            // height and not the top.
            each->setTopHeight(each->getBottomHeight() + height);
            // This is where a library leaf is stretched; onHeightChanged left it alone.
            scaleSymbolToHeight(*each, height);
        }
        if (!mBottom.isNoChange()) {
            // The height is read from the door after the step above, so a new height and a new
            // bottom work together. From 0 to 1280, a height of 1344 first gives top 1344, and a
            // bottom of 32 then gives top 1376.
            const int32_t height = doorHeightOf(*each);
            each->setBottomHeight(mBottom.getValue());
            each->setTopHeight(mBottom.getValue() + height);
        }
        if (!mThickness.isNoChange()) {
            each->setThickness(working->getThickness());
        }
        // -1 means "no change", and each door keeps its own closed flag.
        if (display >= 0) {
            const uint32_t flags = each->getDoorFlags();
            each->setDoorFlags(display == 1 ? (flags | door::kFlagDrawnClosed) : (flags & ~door::kFlagDrawnClosed));
        }
        // The wall is rebuilt before the door is invalidated, so the redrawing finds the wall with
        // the new opening.
        rebuildDoorWall(*each);
        if (basePlan* plan = doorPlanOf(*each)) {
            plan->invalidateObject(each, -1, true);
        }
    }
}

// --- Frame & Lites page -------------------------------------------------------------

DoorFrameLitesPanel::DoorFrameLitesPanel(doorDlg& dialog)
    : DoorPagePanel(dialog),
      mFrameWidth(kIntegerLength, 1, 255),
      mFrameBottom(kIntegerLength, 1, doorInchSteps(120.0)),
      mLitesAcross(kCount, 1, 8),
      mLitesVertical(kCount, 1, 8)
{
    mTitle = dialog.titleAt(3);
    for (const door* each : dialog.getDoors()) {
        mFrameWidth.mergeValue(each->getRailWidth());
        mFrameBottom.mergeValue(each->getBottomRail());
        // The two counts are merged apart although one word holds both, so doors that share the
        // count across but not the vertical one still show the count they share.
        mLitesAcross.mergeValue(litesAcrossOf(each->getLites()));
        mLitesVertical.mergeValue(litesVerticalOf(each->getLites()));
        mLiteType.mergeValue(each->getLitePattern());
    }
}

// Packs both counts into the lites word, each stored less one: across in bits 5 to 7, vertical in
// bits 2 to 4. Three across and two vertical give (2 << 5) | (1 << 2) = 68. Counts outside 1 to 8
// are clamped, so 0 is stored as 1 lite, and the remaining bits of the word are kept.
uint32_t DoorFrameLitesPanel::withLites(uint32_t lites, int32_t across, int32_t vertical)
{
    const auto stored = [](int32_t count) { return static_cast<uint32_t>(std::clamp(count, 1, 8) - 1); };
    lites &= ~((7u << 5) | (7u << 2));
    return lites | (stored(across) << 5) | (stored(vertical) << 2);
}

void DoorFrameLitesPanel::buildPage(wxWindow* pageWindow)
{
    auto* column = new wxBoxSizer(wxVERTICAL);
    const wxSize field = pageWindow->ConvertDialogToPixels(wxSize(50, 12));
    auto* frame = new wxStaticBoxSizer(wxVERTICAL, pageWindow, "Frame");
    // The group box gets an id so that enableLites can turn it off together with its fields.
    frame->GetStaticBox()->SetId(kFrameGroup);
    auto* frameGrid = new wxFlexGridSizer(2, wxSize(6, 4));
    frameGrid->Add(new wxStaticText(frame->GetStaticBox(), kFrameWidthLabel, "Width"), 0, wxALIGN_CENTER_VERTICAL);
    frameGrid->Add(new wxTextCtrl(frame->GetStaticBox(), kFrameWidthItem, wxEmptyString, wxDefaultPosition, field));
    frameGrid->Add(new wxStaticText(frame->GetStaticBox(), kFrameBottomLabel, "Bottom"), 0, wxALIGN_CENTER_VERTICAL);
    frameGrid->Add(new wxTextCtrl(frame->GetStaticBox(), kFrameBottomItem, wxEmptyString, wxDefaultPosition, field));
    frame->Add(frameGrid, 0, wxALL, 6);
    column->Add(frame, 0, wxEXPAND | wxALL, 8);

    auto* lites = new wxStaticBoxSizer(wxVERTICAL, pageWindow, "Lites");
    lites->GetStaticBox()->SetId(kLitesGroup);
    auto* litesGrid = new wxFlexGridSizer(2, wxSize(6, 4));
    litesGrid->Add(new wxStaticText(lites->GetStaticBox(), kLitesAcrossLabel, "Lites Across"), 0,
                   wxALIGN_CENTER_VERTICAL);
    litesGrid->Add(new wxTextCtrl(lites->GetStaticBox(), kLitesAcrossItem, wxEmptyString, wxDefaultPosition, field));
    litesGrid->Add(new wxStaticText(lites->GetStaticBox(), kLitesVerticalLabel, "Lites Vertical"), 0,
                   wxALIGN_CENTER_VERTICAL);
    litesGrid->Add(
        new wxTextCtrl(lites->GetStaticBox(), kLitesVerticalItem, wxEmptyString, wxDefaultPosition, field));
    litesGrid->Add(new wxStaticText(lites->GetStaticBox(), kLiteTypeLabel, "Type:"), 0, wxALIGN_CENTER_VERTICAL);
    litesGrid->Add(new wxChoice(lites->GetStaticBox(), kLiteTypeItem));
    lites->Add(litesGrid, 0, wxALL, 6);
    column->Add(lites, 0, wxEXPAND | wxLEFT | wxRIGHT, 8);
    pageWindow->SetSizer(column);
}

int DoorFrameLitesPanel::initPage(int page)
{
    dialogPanel::initPage(page);
    modalDialog* dialog = getOwner();
    mFrameWidth.attach(dialog, kFrameWidthItem);
    mFrameBottom.attach(dialog, kFrameBottomItem);
    mLitesAcross.attach(dialog, kLitesAcrossItem);
    mLitesVertical.attach(dialog, kLitesVerticalItem);
    mLiteType.attach(dialog, kLiteTypeItem);
    // The list is filled after attach, when the control knows its item.
    mLiteType.setItems(loadCommaFields(kLiteTypeList, 4));
    // Has to follow initPage of the base class, because enableLites does nothing on a page that is
    // not marked as made.
    enableLites();
    return 1;
}

void DoorFrameLitesPanel::enableLites()
{
    if (!isInitialised()) {
        return;
    }
    const door* working = mDialog.getWorkingDoor();
    const bool leaf = working != nullptr && working->getDoorKind() != door::kKindDoorway;
    // The lites need a glass leaf, while the frame fields below accept panel and louvered leaves
    // too. A panel door thus has its frame fields on and its lite fields off.
    const bool lites = leaf && working->getDoorStyle(true) == kStyleGlass && !mDialog.lockedByManufacturer;
    for (const int32_t id : {kLitesAcrossItem, kLitesVerticalItem, kLiteTypeItem, kLitesGroup, kLitesAcrossLabel,
                             kLitesVerticalLabel, kLiteTypeLabel}) {
        setItemEnabled(id, lites);
    }
    // leaf is false without a working copy, so the style is not asked of a null pointer here or in
    // the test above.
    const bool frame = leaf && isFramedStyle(working->getDoorStyle()) && !mDialog.lockedByManufacturer;
    for (const int32_t id : {kFrameWidthItem, kFrameBottomItem, kFrameGroup, kFrameWidthLabel, kFrameBottomLabel}) {
        setItemEnabled(id, frame);
    }
}

int DoorFrameLitesPanel::onCommand(int32_t itemId, uint32_t command, wxWindow*)
{
    door* working = mDialog.getWorkingDoor();
    // The choice of the lite type is the one command this page acts on; the text fields are taken
    // over in itemLostFocus.
    if (itemId != kLiteTypeItem || (command >> 16) != kChoiceChanged || working == nullptr ||
        mDialog.getDoors().empty()) {
        return 1;
    }
    const long chosen = mLiteType.isNoChange() ? mDialog.getDoors().front()->getLitePattern() : mLiteType.getValue();
    if (chosen >= 0 && chosen != working->getLitePattern()) {
        working->setLitePattern(static_cast<int32_t>(chosen));
    }
    return 1;
}

void DoorFrameLitesPanel::onLitesChanged(int32_t item)
{
    door* working = mDialog.getWorkingDoor();
    // The caller has checked that there is a working copy and at least one door, which this line
    // and the ones below rely on.
    const door& first = *mDialog.getDoors().front();
    const bool across = item == kLitesAcrossItem;
    PropertyControl<int>& field = across ? mLitesAcross : mLitesVertical;
    const int32_t count = field.isNoChange() ? (across ? litesAcrossOf(first.getLites()) : litesVerticalOf(first.getLites()))
                                             : field.getValue();
    const uint32_t lites = working->getLites();
    // One count is replaced and the other is read out of the same word and packed again. With 68,
    // three across and two vertical, a new count of 4 across gives (3 << 5) | 4 = 100.
    const uint32_t changed = across ? withLites(lites, count, litesVerticalOf(lites))
                                    : withLites(lites, litesAcrossOf(lites), count);
    if (changed != lites) {
        working->setLites(changed);
    }
}

void DoorFrameLitesPanel::itemLostFocus(int32_t itemId, wxWindow*)
{
    door* working = mDialog.getWorkingDoor();
    if (working == nullptr || mDialog.getDoors().empty()) {
        return;
    }
    const door& first = *mDialog.getDoors().front();
    if (itemId == kFrameWidthItem) {
        const int32_t value = mFrameWidth.isNoChange() ? first.getRailWidth() : mFrameWidth.getValue();
        // The rail width is kept in one byte and the bottom rail in an int16_t, so each value is
        // clamped to its own range before the cast.
        working->setRailWidth(static_cast<uint8_t>(std::clamp(value, 0, 255)));
    } else if (itemId == kFrameBottomItem) {
        const int32_t value = mFrameBottom.isNoChange() ? first.getBottomRail() : mFrameBottom.getValue();
        working->setBottomRail(static_cast<int16_t>(std::clamp(value, -32768, 32767)));
    } else if (itemId == kLitesAcrossItem || itemId == kLitesVerticalItem) {
        onLitesChanged(itemId);
    }
}

void DoorFrameLitesPanel::apply()
{
    const door* working = mDialog.getWorkingDoor();
    if (working == nullptr) {
        return;
    }
    for (door* each : mDialog.getDoors()) {
        // Asks the door's own style and not that of the working copy, so a slab among the selected
        // doors keeps its stored frame values.
        if (isFramedStyle(each->getDoorStyle())) {
            if (!mFrameWidth.isNoChange()) {
                each->setRailWidth(working->getRailWidth());
            }
            if (!mFrameBottom.isNoChange()) {
                each->setBottomRail(working->getBottomRail());
            }
        }
        if (each->getDoorStyle(true) == kStyleGlass && each->getDoorKind() != door::kKindDoorway) {
            const uint32_t lites = each->getLites();
            // A count at "no change" is taken from the door itself. When just the vertical count
            // was edited, doors with 2 and 4 across keep them and share the new vertical count.
            const int32_t across =
                mLitesAcross.isNoChange() ? litesAcrossOf(lites) : litesAcrossOf(working->getLites());
            const int32_t vertical =
                mLitesVertical.isNoChange() ? litesVerticalOf(lites) : litesVerticalOf(working->getLites());
            each->setLites(withLites(lites, across, vertical));
            if (!mLiteType.isNoChange()) {
                each->setLitePattern(working->getLitePattern());
            }
        }
    }
}

// --- Casing page --------------------------------------------------------------------

DoorCasingPanel::DoorCasingPanel(doorDlg& dialog)
    : DoorPagePanel(dialog),
      mCasing{PropertyControl<int>(kIntegerLength, 0, doorInchSteps(24.0)),
              PropertyControl<int>(kIntegerLength, 0, doorInchSteps(24.0))},
      mSuppress{PropertyControl<bool>(kPlain, false, true), PropertyControl<bool>(kPlain, false, true)}
{
    mTitle = dialog.titleAt(2);
    const door* working = dialog.getWorkingDoor();
    // The reference for casings that follow the default; it stays null without a working copy, and
    // the raw value is then merged.
    const door* fallback = working != nullptr ? &working->getDefaultDoor() : nullptr;
    for (const door* each : dialog.getDoors()) {
        for (int side = 0; side < 2; ++side) {
            const int16_t value = each->getTrimSize(side);
            // A casing that follows the default door shows the default's.
            if (value == door::kFromDefault && fallback != nullptr) {
                // The second argument marks the value as coming from the default, so the field can
                // show the default's width together with the marker.
                mCasing[side].mergeValue(fallback->getTrimSize(side), true);
            } else {
                mCasing[side].mergeValue(value);
            }
        }
        // Both reveal bits are merged as one value. One door with 0x4000 and another with 0x8000
        // give "no change", and apply then leaves the reveal of each door alone.
        mReveal.mergeValue(each->getStateFlags() & (kRevealOptionA | kRevealOptionB));
        mSuppress[0].mergeValue((each->getStateFlags() & kNoInteriorCasing) != 0);
        mSuppress[1].mergeValue((each->getStateFlags() & kNoExteriorCasing) != 0);
    }
}

void DoorCasingPanel::buildPage(wxWindow* pageWindow)
{
    auto* column = new wxBoxSizer(wxVERTICAL);
    auto* sides = new wxStaticBoxSizer(wxHORIZONTAL, pageWindow, "Casing Side");
    sides->GetStaticBox()->SetId(602);
    sides->Add(new wxRadioButton(sides->GetStaticBox(), kInteriorRadio, "Interior", wxDefaultPosition,
                                 wxDefaultSize, wxRB_GROUP),
               0, wxALL, 4);
    sides->Add(new wxRadioButton(sides->GetStaticBox(), kExteriorRadio, "Exterior"), 0, wxALL, 4);
    column->Add(sides, 0, wxEXPAND | wxALL, 8);
    auto* grid = new wxFlexGridSizer(3, wxSize(6, 4));
    const wxSize field = pageWindow->ConvertDialogToPixels(wxSize(50, 12));
    grid->Add(new wxStaticText(pageWindow, kCasingLabel, "Casing Width"), 0, wxALIGN_CENTER_VERTICAL);
    // Both sides have their own field and check box in the same grid, and showCasingSide shows one
    // pair at a time. The side a user cannot see keeps its value.
    grid->Add(new wxTextCtrl(pageWindow, kInteriorWidthItem, wxEmptyString, wxDefaultPosition, field));
    grid->Add(new wxTextCtrl(pageWindow, kExteriorWidthItem, wxEmptyString, wxDefaultPosition, field));
    // Keeps the check boxes in the columns under their fields, as the second row has no label.
    grid->AddSpacer(0);
    grid->Add(new wxCheckBox(pageWindow, kInteriorSuppressItem, "Suppress Casing"));
    grid->Add(new wxCheckBox(pageWindow, kExteriorSuppressItem, "Suppress Casing"));
    column->Add(grid, 0, wxALL, 8);
    pageWindow->SetSizer(column);
}

int DoorCasingPanel::initPage(int page)
{
    dialogPanel::initPage(page);
    modalDialog* dialog = getOwner();
    mCasing[0].attach(dialog, kInteriorWidthItem);
    mCasing[1].attach(dialog, kExteriorWidthItem);
    for (int side = 0; side < 2; ++side) {
        const bool fromDefault =
            std::all_of(mDialog.getDoors().begin(), mDialog.getDoors().end(),
                        [side](const door* each) { return each->getTrimSize(side) == door::kFromDefault; });
        // The marker is shown when all the selected doors follow the default on this side. The
        // value is set again after attach so that the field on the page takes the mark.
        if (fromDefault && !mCasing[side].isNoChange()) {
            mCasing[side].setValue(mCasing[side].getStoredValue(), true);
        }
    }
    mSuppress[0].attach(dialog, kInteriorSuppressItem);
    mSuppress[1].attach(dialog, kExteriorSuppressItem);
    // Shows the chosen side and sets which fields can be used, so it needs the fields and check
    // boxes bound first.
    showCasingSide();
    return 1;
}

void DoorCasingPanel::showCasingSide()
{
    // doorDlg::setCasingSide calls this whenever the side changes, also before the Casing page was
    // opened.
    if (!isInitialised()) {
        return;
    }
    const bool exterior = gCasingSide != 0;
    modalDialog* dialog = getOwner();
    dialog->setButtonChecked(exterior ? kExteriorRadio : kInteriorRadio, true, getPage());
    setItemVisible(kExteriorWidthItem, exterior);
    setItemVisible(kExteriorSuppressItem, exterior);
    setItemVisible(kInteriorWidthItem, !exterior);
    setItemVisible(kInteriorSuppressItem, !exterior);
    if (wxWindow* handle = dialog->getItemHandle(kInteriorWidthItem, getPage())) {
        // Hidden fields give up their place in the sizer, so the page is laid out again to bring
        // the shown pair into position.
        handle->GetParent()->Layout();
    }
    enableCasingWidth();
    mDialog.getGeneralPanel().updateWidthLimit();
}

void DoorCasingPanel::enableCasingWidth()
{
    const int side = gCasingSide != 0 ? 1 : 0;
    PropertyControl<bool>& suppress = mSuppress[side];
    // The width can be typed just when the casing is known to be drawn: a checked box and a mixed
    // one both turn it off.
    const bool usable = !suppress.isNoChange() && !suppress.getValue();
    setItemEnabled(side == 1 ? kExteriorWidthItem : kInteriorWidthItem, usable);
    setItemEnabled(kCasingLabel, usable);
}

int DoorCasingPanel::onCommand(int32_t itemId, uint32_t command, wxWindow*)
{
    door* working = mDialog.getWorkingDoor();
    if (working == nullptr || mDialog.getDoors().empty()) {
        return 1;
    }
    if (itemId == kInteriorRadio || itemId == kExteriorRadio) {
        // A click chooses the side; the focus passing over a button does not.
        if ((command >> 16) == kNotifyClicked) {
            // Goes through the dialog and not straight to the fields, because the caption and the
            // preview change with the side. The dialog calls showCasingSide in turn.
            mDialog.setCasingSide(itemId == kExteriorRadio ? 1 : 0);
        }
    } else if (itemId == kInteriorSuppressItem || itemId == kExteriorSuppressItem) {
        const int side = itemId == kExteriorSuppressItem ? 1 : 0;
        const uint32_t mask = side == 1 ? kNoExteriorCasing : kNoInteriorCasing;
        // A mixed check box stands for the first door's state, and the working copy is written
        // only when its bit differs.
        const bool on = mSuppress[side].isNoChange() ? (mDialog.getDoors().front()->getStateFlags() & mask) != 0
                                                     : mSuppress[side].getValue();
        if (on != ((working->getStateFlags() & mask) != 0)) {
            working->setStateFlags(mask, on);
        }
        // The check box decides whether the width field can be used, so the page is brought up to
        // date.
        showCasingSide();
    }
    return 1;
}

void DoorCasingPanel::itemLostFocus(int32_t itemId, wxWindow*)
{
    door* working = mDialog.getWorkingDoor();
    if (working == nullptr || mDialog.getDoors().empty() ||
        (itemId != kInteriorWidthItem && itemId != kExteriorWidthItem)) {
        return;
    }
    const int side = itemId == kExteriorWidthItem ? 1 : 0;
    PropertyControl<int>& field = mCasing[side];
    const door& fallback = working->getDefaultDoor();
    int16_t value = 0;
    // The marker is looked for first, as a field holding it has no number to read.
    if (fieldHasDefaultMarker(itemId)) {
        // The default marker: the casing follows the default door (in the
        // defaults themselves it takes the default's value).
        const int16_t shown = fallback.getTrimSize(side) == door::kFromDefault ? int16_t{0} : fallback.getTrimSize(side);
        // For placed doors the code "from default" is stored, not the number shown, so the casing
        // goes on following. While a default is edited the plain number is stored and the field is
        // not marked.
        value = mDialog.editingDefaults() ? shown : door::kFromDefault;
        field.setValue(shown, !mDialog.editingDefaults());
    } else {
        // The field delivers an int and the casing is an int16_t, so the value is clamped before
        // the cast.
        value = static_cast<int16_t>(field.isNoChange() ? mDialog.getDoors().front()->getTrimSize(side)
                                                        : std::clamp(field.getValue(), -32768, 32767));
    }
    if (value != working->getTrimSize(side)) {
        working->setTrimSize(side, value);
    }
}

void DoorCasingPanel::apply()
{
    const door* working = mDialog.getWorkingDoor();
    if (working == nullptr) {
        return;
    }
    for (door* each : mDialog.getDoors()) {
        for (int side = 0; side < 2; ++side) {
            if (!mCasing[side].isNoChange()) {
                // Copies the stored value, which may be the "from default" code. A casing that
                // follows the default therefore still follows it after OK.
                each->setTrimSize(side, working->getTrimSize(side));
            }
            const uint32_t mask = side == 1 ? kNoExteriorCasing : kNoInteriorCasing;
            if (!mSuppress[side].isNoChange()) {
                // The bit is set or cleared to match the working copy, so unchecking the box
                // brings the casing of each door back.
                each->setStateFlags(mask, (working->getStateFlags() & mask) != 0);
            }
        }
        // The reveal option (a pocket door in a curved wall may have taken
        // one on the General page), unless the doors had different ones.
        if (!mReveal.isNoChange()) {
            each->setStateFlags(kRevealOptionA, (working->getStateFlags() & kRevealOptionA) != 0);
            each->setStateFlags(kRevealOptionB, (working->getStateFlags() & kRevealOptionB) != 0);
        }
        // Casing and reveal are part of how the wall is drawn around the door, so the wall is
        // rebuilt after both sides are written.
        rebuildDoorWall(*each);
    }
}

// --- Hardware page ------------------------------------------------------------------

namespace {

constexpr int kUseDefaultText = 2903;
constexpr int kHardwareTitle = 13;
// The hardware's labels and group boxes.
constexpr int32_t kFirstHardwareLabel = 224;
// The ids from 224 to 235 run without a gap over the labels and the group boxes. buildPage uses
// the same numbers, and enableHardwareControls goes through them in one loop, so a new label has
// to fit into this range.
constexpr int32_t kLastHardwareLabel = 235;

} // namespace

DoorHardwarePanel::DoorHardwarePanel(doorDlg& dialog) : DoorPagePanel(dialog)
{
    mTitle = dialog.titleAt(kHardwareTitle);
    for (const door* each : dialog.getDoors()) {
        // Stays true just as long as no selected door has hardware chosen one by one; a single
        // door with the flag ends it.
        mSharedHardware = mSharedHardware && (each->getDoorFlags() & door::kFlagOwnExteriorHandle) == 0;
        for (int part = 0; part < door::dHandleCount; ++part) {
            mStyles[part].mergeValue(each->getHandleStyle(part));
        }
        for (int n = 0; n < door::dHandPosCount; ++n) {
            // A position that follows the default door shows the default's.
            const bool fromDefault = each->getHandlePos(n) == door::kFromDefault;
            // getHandlePos gives the stored value, which may be the "from default" code, and
            // getHandlePosition the position to show for it. The flag carries the difference to
            // the field.
            mPositions[n].mergeValue(each->getHandlePosition(n), fromDefault);
        }
    }
}

std::vector<std::pair<std::string, long>> DoorHardwarePanel::styleEntries(int part) const
{
    std::vector<std::pair<std::string, long>> entries;
    if (!mDialog.editingDefaults()) {
        entries.emplace_back(loadResourceString(kUseDefaultText), door::kFromDefault);
    }
    const std::vector<std::string>& names = door::getHandleStyleNames(door::hardwareNameTable(part));
    // Handles, parts 0 and 1, offer six styles, and locks and hinges three. The code of a style is
    // its index in the names, so a short name table leaves out the last ones.
    const int32_t count = part <= 1 ? 6 : 3;
    for (int32_t code = 0; code < count && size_t(code) < names.size(); ++code) {
        entries.emplace_back(names[size_t(code)], code);
    }
    return entries;
}

void DoorHardwarePanel::buildPage(wxWindow* pageWindow)
{
    auto* column = new wxBoxSizer(wxVERTICAL);
    const wxSize field = pageWindow->ConvertDialogToPixels(wxSize(50, 12));
    struct Group {
        int32_t box;
        const char* title;
        std::vector<std::tuple<int32_t, int32_t, const char*>> parts; // label, part, text
        std::vector<std::tuple<int32_t, int32_t, const char*>> positions; // label, index, text
    };
    // Each row joins a label id, a part or position number and its text. The part number is added
    // to the first style and button ids, and onCommand subtracts it again, so these numbers have
    // to match the order of the door's own hardware.
    const std::vector<Group> groups = {
        {224, "Handles", {{225, 0, "Interior Handle"}, {226, 1, "Exterior Handle"}},
         {{227, 0, "In from Door Edge"}, {228, 1, "Up from Bottom"}}},
        {229, "Locks", {{230, 2, "Interior Lock"}, {231, 3, "Exterior Lock"}}, {{232, 2, "Up from Bottom"}}},
        {233, "Hinges", {{234, 4, "Hinges"}}, {{235, 3, "In from Top/Bottom"}}},
    };
    for (const Group& group : groups) {
        auto* box = new wxStaticBoxSizer(wxVERTICAL, pageWindow, group.title);
        box->GetStaticBox()->SetId(group.box);
        auto* grid = new wxFlexGridSizer(3, wxSize(6, 3));
        for (const auto& [label, part, text] : group.parts) {
            grid->Add(new wxStaticText(box->GetStaticBox(), label, text), 0, wxALIGN_CENTER_VERTICAL);
            grid->Add(new wxChoice(box->GetStaticBox(), kFirstStyleItem + part));
            grid->Add(new wxButton(box->GetStaticBox(), kFirstLibraryButton + part, "Library..."));
        }
        for (const auto& [label, index, text] : group.positions) {
            grid->Add(new wxStaticText(box->GetStaticBox(), label, text), 0, wxALIGN_CENTER_VERTICAL);
            grid->Add(new wxTextCtrl(box->GetStaticBox(), kFirstPositionItem + index, wxEmptyString,
                                     wxDefaultPosition, field));
            // Position rows have no library button, and the spacer keeps the three columns in
            // step.
            grid->AddSpacer(0);
        }
        box->Add(grid, 0, wxALL, 4);
        column->Add(box, 0, wxEXPAND | wxALL, 4);
    }
    pageWindow->SetSizer(column);
}

int DoorHardwarePanel::initPage(int page)
{
    dialogPanel::initPage(page);
    modalDialog* dialog = getOwner();
    for (int part = 0; part < door::dHandleCount; ++part) {
        mStyles[part].attach(dialog, kFirstStyleItem + part);
        mStyles[part].setItems(styleEntries(part));
    }
    // Doors whose hardware was never chosen one by one: the exterior handle
    // follows the interior one.
    door* working = mDialog.getWorkingDoor();
    if (mSharedHardware && !mStyles[0].isNoChange() && working != nullptr) {
        mStyles[1].setValue(mStyles[0].getValue());
        // The working copy is changed along with the list, because apply copies the styles from
        // the working copy and not from the list.
        working->setHandleStyle(1, static_cast<int16_t>(mStyles[0].getValue()));
    }
    for (int part = 0; part < door::dHandleCount; ++part) {
        // Taken after the exterior handle was matched to the interior one, so that a library
        // choice given up there returns to the matched style.
        mShownStyles[part] = mStyles[part].isNoChange() ? kShownMixed : mStyles[part].getValue();
    }
    for (int n = 0; n < door::dHandPosCount; ++n) {
        mPositions[n].attach(dialog, kFirstPositionItem + n);
        // A position every door takes from the default door is marked so.
        const bool fromDefault =
            std::all_of(mDialog.getDoors().begin(), mDialog.getDoors().end(),
                        [n](const door* each) { return each->getHandlePos(n) == door::kFromDefault; });
        if (fromDefault && !mPositions[n].isNoChange()) {
            mPositions[n].setValue(mPositions[n].getStoredValue(), true);
        }
    }
    // The limits come from the working copy, so width or height changes made before this page was
    // opened are taken in here.
    updateHardwareLimits();
    enableHardwareControls();
    return 1;
}

void DoorHardwarePanel::updateHardwareLimits()
{
    const door* working = mDialog.getWorkingDoor();
    if (working == nullptr) {
        return;
    }
    int32_t across = static_cast<int32_t>(std::clamp<long>(std::lround(working->getWidth() / gFineIncrement), 0, 32767));
    // On a double door the handle sits on one of two leaves, so its distance from the edge is held
    // to half the width: 1152 becomes 576.
    if (working->isDouble()) {
        across /= 2;
    }
    mPositions[0].setMaximum(across);
    // The other three positions are measured up or down the leaf, so the door's height limits
    // them.
    for (int n = 1; n < door::dHandPosCount; ++n) {
        mPositions[n].setMaximum(std::min(doorHeightOf(*working), 32767));
    }
}

void DoorHardwarePanel::enableHardwareControls()
{
    if (!isInitialised()) {
        return;
    }
    const door* working = mDialog.getWorkingDoor();
    // A doorway has no leaf to carry hardware, so all the page's fields, buttons and labels go off
    // together.
    const bool leaf = working != nullptr && working->getDoorKind() != door::kKindDoorway;
    for (int part = 0; part < door::dHandleCount; ++part) {
        setItemEnabled(kFirstStyleItem + part, leaf);
        setItemEnabled(kFirstLibraryButton + part, leaf);
    }
    for (int n = 0; n < door::dHandPosCount; ++n) {
        setItemEnabled(kFirstPositionItem + n, leaf);
    }
    for (int32_t id = kFirstHardwareLabel; id <= kLastHardwareLabel; ++id) {
        setItemEnabled(id, leaf);
    }
}

int DoorHardwarePanel::onCommand(int32_t itemId, uint32_t command, wxWindow*)
{
    door* working = mDialog.getWorkingDoor();
    // Turns the item id into a part number. An id outside the range of the buttons gives a number
    // below 0 or too large, and the command is then tried as a style list.
    const int button = itemId - kFirstLibraryButton;
    if (working != nullptr && button >= 0 && button < door::dHandleCount) {
        if ((command >> 16) == kNotifyClicked) {
            takeLibraryPart(button);
        }
        return 1;
    }
    const int part = itemId - kFirstStyleItem;
    if (working == nullptr || mDialog.getDoors().empty() || part < 0 || part >= door::dHandleCount ||
        (command >> 16) != kChoiceChanged) {
        return 1;
    }
    if (!mStyles[part].isNoChange() && mStyles[part].getValue() == door::libraryStyleOfHardware(part)) {
        // The library's entry asks the library, as Library... does; until a
        // part is taken the list shows what it showed before.
        if (mShownStyles[part] == kShownMixed) {
            // The list goes back before the library is asked, and takeLibraryPart sets the
            // library's entry once a part is taken.
            mStyles[part].setNoChange();
        } else {
            mStyles[part].setValue(mShownStyles[part]);
        }
        takeLibraryPart(part);
        return 1;
    }
    const long chosen =
        mStyles[part].isNoChange() ? mDialog.getDoors().front()->getHandleStyle(part) : mStyles[part].getValue();
    mShownStyles[part] = mStyles[part].isNoChange() ? kShownMixed : chosen;
    if (chosen >= 0) {
        working->setHandleStyle(part, static_cast<int16_t>(chosen));
        // Marks the hardware as chosen one by one. When the dialog is opened for this door again,
        // its exterior handle then no longer copies the interior one.
        working->setDoorFlags(working->getDoorFlags() | door::kFlagOwnExteriorHandle);
    }
    return 1;
}

void DoorHardwarePanel::takeLibraryPart(int part)
{
    door* working = mDialog.getWorkingDoor();
    // Library part 1 is the leaf and the hardware starts at 2, hence the offset. If no part is
    // taken, the list and the working copy stay as they were.
    if (working == nullptr || !mDialog.chooseLibraryPart(part + 2)) {
        return;
    }
    const int16_t library = door::libraryStyleOfHardware(part);
    mStyles[part].setValue(library);
    mShownStyles[part] = library;
    working->setHandleStyle(part, library);
    working->setDoorFlags(working->getDoorFlags() | door::kFlagOwnExteriorHandle);
}

void DoorHardwarePanel::itemLostFocus(int32_t itemId, wxWindow*)
{
    door* working = mDialog.getWorkingDoor();
    // Ids that belong to no position field fall outside 0 to dHandPosCount and are left alone.
    const int n = itemId - kFirstPositionItem;
    if (working == nullptr || mDialog.getDoors().empty() || n < 0 || n >= door::dHandPosCount) {
        return;
    }
    PropertyControl<int>& field = mPositions[n];
    int16_t value = 0;
    if (fieldHasDefaultMarker(itemId)) {
        // The position follows the default door again.
        value = door::kFromDefault;
        // The field shows the default's position with the marker, while the working copy receives
        // the "from default" code.
        field.setValue(working->getDefaultDoor().getHandlePosition(n), true);
    } else {
        value = static_cast<int16_t>(field.isNoChange() ? mDialog.getDoors().front()->getHandlePos(n)
                                                        : std::clamp(field.getValue(), -32768, 32767));
    }
    if (value != working->getHandlePos(n)) {
        working->setHandlePosition(n, value);
    }
}

void DoorHardwarePanel::apply()
{
    const door* working = mDialog.getWorkingDoor();
    if (working == nullptr) {
        return;
    }
    for (door* each : mDialog.getDoors()) {
        for (int n = 0; n < door::dHandPosCount; ++n) {
            if (mPositions[n].isNoChange()) {
                continue;
            }
            // A position that follows the default takes the default's value
            // of the moment.
            const int16_t value = working->getHandlePos(n) == door::kFromDefault
                                      ? static_cast<int16_t>(working->getHandlePosition(n))
                                      : working->getHandlePos(n);
            // The door is left with a number even where the working copy holds the "from default"
            // code. This differs from the casing, whose apply copies the code itself.
            each->setHandlePosition(n, value);
        }
        for (int part = 0; part < door::dHandleCount; ++part) {
            if (!mStyles[part].isNoChange()) {
                each->setHandleStyle(part, static_cast<int16_t>(working->getHandleStyle(part)));
            }
        }
        // Set on each selected door whether or not a style was changed, so after an OK the doors
        // no longer count as sharing one handle style.
        each->setDoorFlags(each->getDoorFlags() | door::kFlagOwnExteriorHandle);
    }
}

// --- Opening the dialog -------------------------------------------------------------

bool openDoorDialog(edit& controller, coreWindow* owner)
{
    // The dialog lives just for this call. Its destructor settles the library parts and the casing
    // side once doModal has returned.
    doorDlg dialog(controller, owner, false);
    return dialog.doModal() > 0;
}

int32_t door::openDialog(edit& context)
{
    // While another dialog is up, a door does not open its own. The result 0 is the same as for a
    // dialog that was cancelled.
    if (gCurrentDialog != nullptr) {
        return 0;
    }
    return openDoorDialog(context, nullptr) ? 1 : 0;
}

// Runs the door dialog on one of the plan's default doors, index 2 being the interior one. A
// default is not placed in the plan, so it is hung in a made wall for the time of the dialog, then
// taken out, and the placed doors on its kind of wall are drawn again.
bool editDoorDefaults(TovelView* view, coreWindow* owner, int index)
{
    basePlan* sheet = view != nullptr ? view->getBasePlanPtr() : nullptr;
    plan* floor = sheet != nullptr ? sheet->getPlanPtr() : nullptr;
    Document* document = view != nullptr ? view->getDocument() : nullptr;
    genPlanInfo* info = document != nullptr ? document->getGenInfo() : nullptr;
    if (floor == nullptr || info == nullptr) {
        return false;
    }
    auto* defaults = dynamic_cast<door*>(info->getDefault(index));
    // An index that leads to something other than a door ends here as well, since the cast gives
    // null for it.
    if (defaults == nullptr) {
        VIX_THROW(kVixNullPointer, "tobj");
    }
    // A default cannot follow itself.
    if (defaults->getDoorStyle() == door::kFromDefault) {
        defaults->setDoorStyle(kStyleSlab);
    }
    // The default door stands in a wall of its own while the dialog is up,
    // so that the pages find it as any door in a wall. The wall knows the
    // plan but never joins its wall list or meets its walls.
    const double length = 1000.0 * gRoundUnitsPerInch;
    // At 1000 inches the wall leaves about 500 inches on either side of the door in its middle, so
    // neighbours or wall ends do not limit its width much.
    auto wall = std::make_unique<Wall>();
    wall->initFromLine(pvector(Location2(0, 0), Location2(length, 0)), {}, {}, 6.0 * gRoundUnitsPerInch, nullptr, 8);
    wall->setPlan(floor);
    // Hanging the door in the made wall changes its position and side. The side is put back
    // straight after, and the position once the dialog is done.
    const double savedAlong = defaults->getPositionAlong();
    const int16_t savedSide = defaults->getSide();
    defaults->setPositionAlong(length / 2.0);
    wall->addOpening(defaults, Wall::kAddQuiet, false);
    // The wall leaves the default on the side of its kind.
    defaults->setSide(savedSide);
    bool accepted = false;
    {
        edit* controller = new edit(*view);
        controller->setObject(defaults);
        {
            doorDlg dialog(*controller, owner, true);
            dialog.setDefaultsMode(index == 2 ? 2 : 1);
            accepted = dialog.doModal() > 0;
        }
        // The default door is taken from the controller before that is destroyed, because it
        // belongs to the plan's defaults.
        controller->setObject(nullptr);
        edit::destroy(controller);
    }
    // Whatever closed the dialog, the made wall lets the default door go.
    wall->unlinkOpening(defaults);
    // The made wall is destroyed when this function returns, so the default must hold no pointer
    // to it by then.
    defaults->setWall(nullptr);
    defaults->setPositionAlong(savedAlong);
    wall->setPlan(nullptr);
    // The doors that follow this default are drawn again from it.
    const bool interiorDefault = index == 2;
    // Runs after a cancel too, and over all floors of the document, since the defaults are shared
    // by the whole document.
    for (int32_t f = 0; f < document->getFloorCount(); ++f) {
        plan* each = document->getFloorPlan(f);
        if (each == nullptr) {
            continue;
        }
        for (int32_t i = 0; i < each->getWalls().size(); ++i) {
            Wall* holder = each->getWalls().getAt(i);
            if (holder == nullptr) {
                continue;
            }
            bool touched = false;
            // The loop goes over a copy of the list, so a change to the wall's openings during
            // invalidateObject cannot upset it.
            for (lobject* object : std::vector<lobject*>(holder->getOpeningList())) {
                const auto* placed = dynamic_cast<door*>(object);
                // The kind of wall decides, not whether the door really takes a value from the
                // default. Doors with values of their own are drawn again as well, which costs
                // time but changes nothing in them.
                if (placed != nullptr && placed->isOnInteriorWall() == interiorDefault) {
                    each->invalidateObject(object, -1, true);
                    touched = true;
                }
            }
            // The wall is updated once after its doors were gone through, however many of them
            // matched, and walls without a matching door are left alone.
            if (touched) {
                holder->update(Wall::kUpdateInPlan);
            }
        }
    }
    sheet->invalidateObject(nullptr, 2, true);
    return accepted;
}
