// The window dialog, its General and Arch pages, the Window
// Defaults dialog and the opening of the dialog from a window.
#include "dialogs/windowDlg.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>
#include <utility>

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "dialogs/DialogUtilities.h"
#include "dialogs/WindowPages.h"
#include "draw/windContext.h"
#include "document/Document.h"
#include "document/basePlan.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "edit/edit.h"
#include "edit/editEntry.h"
#include "error/MessageKind.h"
#include "error/MessagingSystem.h"
#include "error/VixException.h"
#include "foundation/Units.h"
#include "model/privilegedObject.h"
#include "openings/mullOpening.h"
#include "openings/nwindow.h"
#include "openings/opening.h"
#include "shell/StringTable.h"
#include "shell/TovelView.h"
#include "symbols/baseSymbol.h"
#include "wall/Wall.h"

// The side the previews are drawn from: 1 for outside, 0 for inside. It is one value for the whole
// program, so a new dialog starts on the side the last one showed. Within this code setViewSide
// changes it, because the outline on the shape page has to be flipped along with it.
uint8_t gWindowViewFromOutside = 1;

namespace {

constexpr const char* kWindowDialogSource = "WindDlg";
constexpr const char* kGeneralPanelSource = "WindowGeneralPanel";
constexpr const char* kArchPanelSource = "WindowArchPanel";
// The title list of the dialog, the type and arch lists, the page titles.
constexpr int kTitleList = 2020;
// The code below uses titles up to index 22, so the list must stay longer than that; titleAt gives
// an empty string for an index past the end.
constexpr int kTitleCount = 24;
// The title list's preview captions.
constexpr size_t kOutsideCaption = 11;
constexpr size_t kInsideCaption = 12;
constexpr int kWindowGeneralTitle = 2064;
constexpr int kWindowArchTitle = 2061;
constexpr int kTypeList = 2065;
constexpr int kArchList = 2521;
constexpr int kDefaultEntry = 2833;
// A default marker typed where no default is offered, and the arch option
// refused beside a lintel option.
constexpr int32_t kNoDefaultHereMessage = 272015411;
constexpr int32_t kArchOptionWithLintelMessage = 272015429;
// The object type number of mulled units.
constexpr int16_t kMulledUnitType = 55;
// Opening flags: a member of a mull group; in a curved wall.
constexpr uint32_t kCurvedWallFlag = 0x2000;
// The program's least window size in fine units (six inches as the program
// starts, before the unit system is chosen: 96 millimetres in metric).
constexpr int32_t kLeastWindowSize = 96;
// The length of the wall the default window stands in while its dialog is
// up.
constexpr double kDefaultsWallLength = 1000.0;
// The notification of a choice whose selection changed, in the high half of
// the command word.
constexpr uint32_t kWindowChoiceChanged = 1;

// Window type codes.
constexpr uint8_t kSingleCasement = 10;
constexpr uint8_t kVent = 31;

int32_t windowNominalInches(double inches)
{
    return static_cast<int32_t>(std::lround(inches * gStepsPerInch));
}

// Rounds a model length to the nearest whole fine unit. The result is not limited to 16 bits,
// unlike that of toFineShort.
int32_t toFineUnits(double length)
{
    return static_cast<int32_t>(std::lround(length * gLengthSubdivisions));
}

// Limits the result to the 16-bit range before narrowing it. A length of 40000 fine units gives
// 32767; a plain cast would wrap it to a negative number.
int16_t toFineShort(double length)
{
    return static_cast<int16_t>(std::clamp<long>(std::lround(length * gLengthSubdivisions), -32768, 32767));
}

// Going to fine units and back loses any fraction of a step, so the pages compare lengths as whole
// fine units and not as model lengths.
double fromFine(int32_t fine)
{
    return fine * gFineIncrement;
}

// The library symbol a window is drawn by takes the window's width: at
// least half its own, and stretched across to it.
void fitSymbolWidth(opening& window)
{
    baseSymbol* symbol = window.getSymbolPtr();
    if (symbol == nullptr) {
        return;
    }
    const double own = symbol->getDimension(0);
    // A symbol without a width of its own cannot be stretched; the scale below would divide by
    // zero.
    if (own <= 0.0) {
        return;
    }
    // With a symbol 40 wide, a window 15 wide is first widened to 20 and the scale becomes 20 / 40
    // = 0.5. A window 60 wide keeps its width and the scale becomes 1.5. The scale is taken after
    // the widening, so the window's width must be final before this function is called.
    if (window.getWidth() < own / 2.0) {
        window.changeWidth(own / 2.0);
    }
    symbol->setScale(0, window.getWidth() / own);
}

bool isMulledUnitObject(const opening& window)
{
    return window.which() == kMulledUnitType;
}

// Whether a protected manufacturer owns the window or the library symbol
// it is drawn by.
bool isManufacturerLocked(const opening& window)
{
    const baseSymbol* symbol = window.getSymbolPtr();
    return window.getManufacturerFlag() || (symbol != nullptr && symbol->getManufacturerFlag());
}

// Whether a window stands in the bay or bow window its wall belongs to.
bool isInBayOrBow(const opening& window)
{
    return window.isBayWindowComponent() || window.isBowWindowComponent();
}

// The plan of a window: its wall's.
basePlan* windowPlanOf(const opening& window)
{
    // A window in no wall falls back on its own plan pointer. Both callers test the result for
    // null.
    return window.getWall() != nullptr ? window.getWall()->getPlan() : window.getBasePlanPtr();
}

// The wall of a window brought up to date after its window changed.
void rebuildWall(opening& window)
{
    // An opening without a wall is left alone. The dialog also passes the outermost mulled units
    // here, not just the edited windows.
    if (Wall* wall = window.getWall()) {
        wall->update(Wall::kUpdateInPlan);
    }
}

} // namespace

// --- Helpers shared by the pages ----------------------------------------------------

bool findOpeningFreeSpan(const opening& window, double& start, double& end)
{
    const Wall* wall = window.getWall();
    // Without a wall, start and end keep what the caller put in them, so the result has to be
    // tested before they are used.
    if (wall == nullptr) {
        return false;
    }
    wall->findFreeSpan(&window, window.getPositionAlong(), start, end, 0, nullptr, Wall::kNoBandTop,
                       Wall::kNoBandBottom, false, false);
    return true;
}

// Slides a window along its wall until an opening of the given width, centred on its position,
// lies in the free span. The width is the one about to be set, so the call has to come before
// changeWidth. For a span from 0 to 100, a position of 10 and a width of 30, the left edge is at
// -5, so the window moves by 5 to position 15.
void holdOpeningInsideSpan(opening& window, double width)
{
    double left = 0.0;
    double right = 0.0;
    if (!findOpeningFreeSpan(window, left, right)) {
        return;
    }
    const double at = window.getPositionAlong();
    // At most one end is corrected in a call, the left one first, so the window ends up inside the
    // span only when the width fits it.
    if (const double d = left - (at - width / 2.0); d > 0.0) {
        window.moveAlongWall(at + d);
    } else if (const double e = (at + width / 2.0) - right; e > 0.0) {
        window.moveAlongWall(at - e);
    }
}


// Gathers the windows an edit works on, in entry order, or its single object when it has no
// entries. The dialog and each page call it separately and rely on getting the same list. The
// order counts: the first window is the one that gets cloned, and its values stand in for fields
// on which the windows differ.
void collectEditedWindows(const edit& controller, std::vector<opening*>& windows)
{
    windows.clear();
    auto take = [&windows](lobject* object) {
        // The static cast relies on both tested classes deriving from opening. Objects of other
        // classes are passed over without a message, so the list can end up empty.
        if (dynamic_cast<nwindow*>(object) != nullptr || dynamic_cast<mullOpening*>(object) != nullptr) {
            windows.push_back(static_cast<opening*>(object));
        }
    };
    if (!controller.getEntries().empty()) {
        for (const auto& entry : controller.getEntries()) {
            lobject* object = entry ? entry->getEEObj() : nullptr;
            if (object == nullptr) {
                // An entry that is null or has no object throws, whereas an object of another
                // class is merely skipped.
                VIX_THROW(kVixInvalidTaggedPointer, "object");
            }
            take(object);
        }
        return;
    }
    if (lobject* object = controller.getObject()) {
        take(object);
    }
}

// The type that the sash, movable size and arch rules go by, or 0 for an opening that is not an
// nwindow. The type list works with getOwnWindowType instead, where 0 is the list's default entry.
uint8_t getEffectiveWindowType(const opening& window)
{
    const auto* plain = dynamic_cast<const nwindow*>(&window);
    return plain != nullptr ? plain->getWindowType() : 0;
}

// Fits arch values to a window of the given size and returns 1 if constrainArch reports a change,
// otherwise 0. The last four arguments are read and written. Sizes below 0 count as 0. A type
// above 10 is replaced by 0, which means no arch, and that replacement alone does not make the
// result 1.
int16_t fitWindowArch(int32_t width, int32_t height, uint8_t& type, uint32_t& flags, int16_t& archHeight,
                      int16_t& second)
{
    constexpr uint8_t kLastArchType = 10;
    if (type > kLastArchType) {
        type = 0;
    }
    // The arch rules belong to the window model, which works in model units.
    double rise = fromFine(archHeight);
    double radius = fromFine(second);
    const int32_t changed =
        opening::constrainArch(fromFine(std::max(width, 0)), fromFine(std::max(height, 0)), type, flags, rise, radius);
    // Both lengths are written back whatever the result, rounded to fine units and held to 16
    // bits. The second length never comes back negative.
    archHeight = toFineShort(rise);
    second = std::max<int16_t>(toFineShort(radius), 0);
    return changed != 0 ? int16_t{1} : int16_t{0};
}

// Answers which choices the fitted arch allows: bit 1 stands for the arch option, bit 2 for the
// two span flags. Other bits are masked off, and a window without an arch is allowed neither.
int16_t allowedWindowArchOptions(int32_t width, int32_t height, uint8_t type, uint32_t flags, int16_t archHeight)
{
    if (type == 0) {
        return 0;
    }
    return static_cast<int16_t>(
        opening::getArchOptions(fromFine(width), fromFine(height), type, flags, fromFine(archHeight)) & 0x3);
}

WindowPagePanel::WindowPagePanel(windowDlg& dialog, edit& controller)
    : dialogPanel(&dialog), mDialog(dialog), mController(controller)
{
    // Filled here, before the body of a page's own constructor runs, so that the page can merge
    // the windows' values there. The pointers are not owned.
    collectEditedWindows(controller, mWindows);
}

// --- The dialog ---------------------------------------------------------------------

namespace {

// Runs while the base class is being initialised, when the dialog's own mWindows does not exist
// yet, so it collects the windows for itself. One locked window in the selection gives the whole
// dialog the locked mask.
int32_t panelMaskFor(const edit& controller)
{
    std::vector<opening*> windows;
    collectEditedWindows(controller, windows);
    const bool locked = std::any_of(windows.begin(), windows.end(),
                                    [](const opening* window) { return isManufacturerLocked(*window); });
    return locked ? windowDlg::kLockedPanelMask : windowDlg::kPanelMask;
}

} // namespace

// Merges the state of the edited windows into flags, makes the pages, clones the first window as
// the working copy and hands the sheet the pages that have a template. The pages change the copy
// while the dialog is up, and their apply methods carry the result to the edited windows. The
// flags come first because a page's template can depend on them, as that of the arch page does.
windowDlg::windowDlg(edit& controller, coreWindow* owner, bool defaultsMode)
    : attributesDlg(controller.getSelection(), false, &controller.getView(), owner, panelMaskFor(controller), -1, -1),
      mController(controller)
{
    collectEditedWindows(controller, mWindows);
    // Leaving here means no pages and no working copy. doModal tests for this and returns 0
    // without showing anything.
    if (mWindows.empty()) {
        getMessagingSystem().assertionFailed(kWindowDialogSource, __LINE__, -1, "!windows.empty()");
        return;
    }
    // These merge one yes or no per window. A merge over windows that differ reports isNoChange,
    // which is a third state beside true and false.
    PropertyControl<bool> mulled{kPlain, false, true};
    PropertyControl<bool> symbol{kPlain, false, true};
    PropertyControl<bool> headFree{kPlain, false, true};
    for (const opening* window : mWindows) {
        mulled.mergeValue(isMulledUnitObject(*window));
        headFree.mergeValue(window->isHeadFree() == 1);
        symbol.mergeValue(window->getSymbolPtr() != nullptr);
        mMullMember.mergeValue((window->getStateFlags() & opening::kMulledMemberFlag) != 0);
        // A single locked window is enough to lock the dialog, whereas a single window in a
        // straight wall is enough to clear allInCurvedWall.
        lockedByManufacturer = lockedByManufacturer || isManufacturerLocked(*window);
        allInCurvedWall = allInCurvedWall && (window->getStateFlags() & kCurvedWallFlag) != 0;
    }
    // Windows that differ mean that at least one has the property, so a mixed merge counts as
    // true. One library symbol among three plain windows sets hasLibrarySymbol.
    const auto some = [](PropertyControl<bool>& merged) { return merged.isNoChange() || merged.getValue(); };
    hasLibrarySymbol = some(symbol);
    isMulledUnit = some(mulled);
    // A mulled unit anywhere in the selection wins over membership, so inMullGroup and
    // isMulledUnit are never both set.
    inMullGroup = some(mMullMember) && !isMulledUnit;
    // A member with another member standing on its head takes no arch.
    mullMemberBlocksArch = inMullGroup && (headFree.isNoChange() || !headFree.getValue());
    // No entries means that the edit works on one object, as collectEditedWindows reads it.
    // Defaults mode is taken up only in that case, and not for a window that is part of a bay or
    // bow.
    const bool single = controller.getEntries().empty();
    symbolKeepsCasing = false;
    editingDefaults = defaultsMode && single && !isInBayOrBow(*mWindows.front());

    // The pages in the order they are made; the sheet shows those that have
    // a template, in sheet order.
    auto general = std::make_shared<WindowGeneralPanel>(*this, controller);
    auto arch = std::make_shared<WindowArchPanel>(*this, controller);
    // Plain pointers to two of the pages, used where members of their own classes are called. They
    // do not own the pages and last as long as the shared pointers in mPanels.
    mGeneral = general.get();
    mArch = arch.get();
    // Each slot must hold exactly the class that the matching accessor below casts to, since those
    // casts are not checked. A new page needs its constant, its slot and its accessor changed
    // together.
    mPanels.resize(kWindowPageCount);
    mPanels[kGeneral] = general;
    mPanels[kArch] = arch;
    mPanels[kOptions] = std::make_shared<WindowOptionsPanel>(*this, controller);
    mPanels[kSash] = std::make_shared<WindowSashPanel>(*this, controller);
    mPanels[kLites] = std::make_shared<WindowLitesPanel>(*this, controller);
    mPanels[kShape] = std::make_shared<WindowShapePanel>(*this, controller);
    mPanels[kTreatment] = std::make_shared<WindowTreatmentPanel>(*this, controller);
    mPanels[kCasing] = std::make_shared<WindowCasingPanel>(*this, controller);
    mPanels[kLintelSill] = std::make_shared<WindowLintelSillPanel>(*this, controller);
    mTitles.clear();
    loadStringList(kTitleList, kTitleCount, ',', mTitles);

    const basePlan* home = windowPlanOf(*mWindows.front());
    if (home == nullptr) {
        getMessagingSystem().assertionFailed(kWindowDialogSource, __LINE__, -1, "pln != NULL");
    } else {
        // If the plan's default object is missing or is no opening, the cast gives null. That is
        // reported and the construction goes on, so mDefaultWindow can be null later.
        mDefaultWindow = dynamic_cast<const opening*>(home->getDefaultWindow());
        if (mDefaultWindow == nullptr) {
            getMessagingSystem().assertionFailed(kWindowDialogSource, __LINE__, -1, "defaultWindow != NULL");
        }
    }
    // The working copy: a copy of the first window in its wall, though not
    // in the wall's list.
    opening* first = mWindows.front();
    // mTheWindow owns the clone. The library symbol the clone points to is still the first
    // window's, so a page must not scale the symbol through the copy while the dialog is up.
    mTheWindow.reset(static_cast<opening*>(first->clone()));
    mTheWindow->setWall(first->getWall());
    // The outline model stands from the start, shown or not.
    getShapePanel().applyShapeTo(*mTheWindow);
    // Nothing was changed by the user yet: no page re-applies at OK for it.
    archChanged = false;
    shapeNeedsApply = false;
    if (editingDefaults) {
        setMaterialSelectMode(0);
    }
    // A page whose template is 0 is left out of the sheet but stays in mPanels. The other pages
    // and applyPage can therefore still call it, and sheet page numbers need not match the slot
    // constants.
    std::vector<PanelPtr> shown;
    for (const auto& panel : mPanels) {
        if (panel->getTemplateId() != 0) {
            shown.push_back(panel);
        }
    }
    insertPanels(shown);
}

windowDlg::~windowDlg()
{
    // The working copy never joined its wall's list.
    if (mTheWindow) {
        // The copy lets go of the wall before it is destroyed, as the wall has no entry for it.
        mTheWindow->setWall(nullptr);
    }
}

// This accessor and those that follow index mPanels directly and cast without a check. They hold
// only for a dialog whose constructor found at least one window; otherwise mPanels has no slots.
WindowLitesPanel& windowDlg::getLitesPanel() const
{
    return static_cast<WindowLitesPanel&>(*mPanels[kLites]);
}

WindowSashPanel& windowDlg::getSashPanel() const
{
    return static_cast<WindowSashPanel&>(*mPanels[kSash]);
}

WindowOptionsPanel& windowDlg::getOptionsPanel() const
{
    return static_cast<WindowOptionsPanel&>(*mPanels[kOptions]);
}

WindowShapePanel& windowDlg::getShapePanel() const
{
    return static_cast<WindowShapePanel&>(*mPanels[kShape]);
}

WindowTreatmentPanel& windowDlg::getTreatmentPanel() const
{
    return static_cast<WindowTreatmentPanel&>(*mPanels[kTreatment]);
}

WindowCasingPanel& windowDlg::getCasingPanel() const
{
    return static_cast<WindowCasingPanel&>(*mPanels[kCasing]);
}

WindowLintelSillPanel& windowDlg::getLintelSillPanel() const
{
    return static_cast<WindowLintelSillPanel&>(*mPanels[kLintelSill]);
}

void windowDlg::setViewSide(bool outside)
{
    const uint8_t side = outside ? 1 : 0;
    // The outline is flipped only when the side really changes. Asking for the side already shown
    // must not mirror it again, while the refreshes below are done every time.
    if (side != gWindowViewFromOutside) {
        gWindowViewFromOutside = side;
        getShapePanel().flip();
    }
    getCasingPanel().refreshSide();
    getLintelSillPanel().refreshSide();
    updatePreview(getCurrentPage());
}

// --- The preview ----------------------------------------------------------------------

std::string windowDlg::getPreviewCaption() const
{
    return titleAt(gWindowViewFromOutside != 0 ? kOutsideCaption : kInsideCaption);
}

bool windowDlg::isTreatmentPage(int page) const
{
    // Compares sheet page numbers, not the slot constant. A page that was never initialised does
    // not match.
    const WindowPagePanel* treatments = getPanel(kTreatment);
    return treatments != nullptr && treatments->isInitialised() && page >= 0 && treatments->getPage() == page;
}

void windowDlg::setCurrentPage(int page)
{
    attributesDlg::setCurrentPage(page);
    // The display has to exist before the update, because drawObjectPreview returns at once when
    // there is no display window.
    createDisplay(this, page);
    updatePreview(page);
}

void windowDlg::updatePreview(int page)
{
    setCaption(getPreviewCaption());
    setExterior(gWindowViewFromOutside != 0);
    drawObjectPreview(page);
}

void windowDlg::drawObjectPreview(int page)
{
    coreWindow* display = getDisplayWindow();
    if (display == nullptr || !mTheWindow) {
        return;
    }
    const bool outside = gWindowViewFromOutside != 0;
    // No shutters show from inside; the working copy keeps its own.
    nwindow* working = getWorkingNWindow();
    // Remembered before drawing, because the view from inside clears both shutter bits on the copy
    // itself.
    const uint32_t treatments = working != nullptr ? working->getTreatmentFlags() : 0;
    if (working != nullptr && !outside) {
        working->setTreatmentFlags(treatments & ~(nwindow::kShutterAtStart | nwindow::kShutterAtEnd));
    }
    windContext asked(getViewPtr());
    mTheWindow->drawPreview(*display, asked, outside, isTreatmentPage(page));
    // Puts the shutters back after the drawing. An early return added between the two changes
    // would leave the copy without them.
    if (working != nullptr) {
        working->setTreatmentFlags(treatments);
    }
    refreshDisplay();
}

void windowDlg::onObjectPreviewSide(bool exterior)
{
    setViewSide(exterior);
}

void windowDlg::onValueChanged(int32_t itemId, wxWindow* control)
{
    // The base class handles the change first, so that the preview is drawn from the copy as it is
    // afterwards.
    attributesDlg::onValueChanged(itemId, control);
    updatePreview(getCurrentPage());
}

void windowDlg::onClicked(int32_t itemId, wxWindow* control)
{
    attributesDlg::onClicked(itemId, control);
    updatePreview(getCurrentPage());
}

// Null when there is no copy and also when the copy is not an nwindow. The callers here test it
// before using window types or flags.
nwindow* windowDlg::getWorkingNWindow() const
{
    return dynamic_cast<nwindow*>(mTheWindow.get());
}

// True as soon as one edited window is a member of a mull group, so a mixed selection follows the
// members' rule: a new height keeps the bottom and moves the top. Unlike inMullGroup, this does
// not leave out mulled units.
bool windowDlg::mullMemberOrMixed()
{
    return mMullMember.isNoChange() || mMullMember.getValue();
}

std::string windowDlg::titleAt(size_t index) const
{
    return index < mTitles.size() ? mTitles[index] : std::string();
}

std::string windowDlg::getPageTitle(int title) const
{
    // Title 0 depends on what is being edited. Defaults mode is tested first, then a mulled unit
    // at the front of the selection, and a plain window is what remains.
    if (title == 0) {
        if (editingDefaults) {
            return titleAt(8);
        }
        if (!mWindows.empty() && isMulledUnitObject(*mWindows.front())) {
            return titleAt(22);
        }
        return titleAt(0);
    }
    return attributesDlg::getPageTitle(title);
}

void windowDlg::applyPage(int page)
{
    // A negative page is reported, but the pending work of the other pages below is still done.
    if (page < 0) {
        reportInternalError(kWindowDialogSource, __LINE__, 314007967);
    } else {
        attributesDlg::applyPage(page);
    }
    // A page that changed the working copy for another page has that page
    // applied too, once, even when it was never opened.
    if (archChanged && mArch != nullptr) {
        // The arch page clears archChanged itself in apply, which is why there is no reset here as
        // there is for the two flags below.
        mArch->apply();
    }
    if (shapeNeedsApply) {
        if (WindowPagePanel* shape = getPanel(kShape)) {
            shape->apply();
        }
        shapeNeedsApply = false;
    }
    if (lintelSillNeedsApply) {
        if (WindowPagePanel* lintel = getPanel(kLintelSill)) {
            lintel->apply();
        }
        lintelSillNeedsApply = false;
    }
}

void windowDlg::onEditKillFocus(int32_t itemId, wxWindow* control)
{
    // A length field of the General page does not accept a default marker: refuseDefaultMarker
    // puts the working value back and the handling ends here. On any page, the current panel may
    // then take the marker through takeDefaultMarker. Whatever neither step handles goes on to the
    // base class.
    const bool length = itemId == WindowGeneralPanel::kWidthItem || itemId == WindowGeneralPanel::kHeightItem ||
                        itemId == WindowGeneralPanel::kTopItem || itemId == WindowGeneralPanel::kMovableItem;
    if (length && mGeneral != nullptr && mGeneral->isInitialised() && getCurrentPage() == mGeneral->getPage() &&
        mGeneral->refuseDefaultMarker(itemId)) {
        return;
    }
    for (const auto& panel : mPanels) {
        // The page must be initialised and current as well, because the item number is looked up
        // on the current page. The first panel that takes the marker ends the search.
        if (panel && panel->isInitialised() && panel->getPage() == getCurrentPage() &&
            hasDefaultMarker(getItemText(itemId, getCurrentPage())) && panel->takeDefaultMarker(itemId)) {
            updatePreview(getCurrentPage());
            return;
        }
    }
    attributesDlg::onEditKillFocus(itemId, control);
    updatePreview(getCurrentPage());
}

int windowDlg::doModal()
{
    if (mWindows.empty() || !mTheWindow) {
        return 0;
    }
    const int result = attributesDlg::doModal();
    // Only a positive result counts as accepted. The work that follows needs the final sizes and
    // positions, so it waits until the base dialog has finished.
    if (result > 0) {
        // A side that now meets another opening has no room for a shutter.
        for (opening* window : mWindows) {
            if (auto* plain = dynamic_cast<nwindow*>(window)) {
                plain->updateNeighbourJoins();
            }
        }
        // Each mulled unit holding an edited window is brought up to date
        // once, however many of them there are.
        std::vector<opening*> units;
        for (opening* window : mWindows) {
            opening* root = window->getParentO();
            // Climbs to the outermost unit, since units can stand inside units. The last test
            // stops at an object that is its own parent, where the loop would otherwise never end.
            while (root != nullptr && root->getParentO() != nullptr && root->getParentO() != root) {
                root = root->getParentO();
            }
            // A window without a parent adds nothing here. Two members of the same unit add it
            // once.
            if (root != nullptr && std::find(units.begin(), units.end(), root) == units.end()) {
                units.push_back(root);
            }
        }
        for (opening* unit : units) {
            rebuildWall(*unit);
        }
        markDocumentChanged();
    } else {
        // Any other result also brings the windows' walls up to date, but the document is not
        // marked as changed.
        for (opening* window : mWindows) {
            rebuildWall(*window);
        }
    }
    return result;
}

// --- General page -------------------------------------------------------------------

WindowGeneralPanel::WindowGeneralPanel(windowDlg& dialog, edit& controller)
    : WindowPagePanel(dialog, controller),
      mWidth(kIntegerLength, kLeastWindowSize, windowNominalInches(288.0)),
      mHeight(kIntegerLength, kLeastWindowSize, windowNominalInches(288.0)),
      mTop(kIntegerLength, 0, windowNominalInches(576.0)),
      mMovable(kIntegerLength, 0, static_cast<short>(windowNominalInches(225.0)))
{
    // Starts at the same limit that mWidth was given above. initPage may lower both to the free
    // stretch of the wall, so they have to be changed together.
    mWidthMaximum = windowNominalInches(288.0);
    // A box is found later by its item number less kFirstOptionItem, so the boxes must be made in
    // item order and without gaps.
    for (int32_t item = kFirstOptionItem; item <= kLastOptionItem; ++item) {
        mOptions.push_back(std::make_unique<PropertyControl<bool>>(kPlain, false, true));
    }
    // A field on which the windows differ reports isNoChange. The handlers then use the first
    // window's value for the working copy, and apply leaves each window's own value in place.
    for (const opening* window : mWindows) {
        const auto* plain = dynamic_cast<const nwindow*>(window);
        mType.mergeValue(plain != nullptr ? plain->getOwnWindowType() : 0);
        // The width is a model length and has to be converted, whereas top and bottom heights are
        // whole fine units already.
        mWidth.mergeValue(toFineUnits(window->getWidth()));
        mHeight.mergeValue(window->getTopHeight() - window->getBottomHeight());
        mTop.mergeValue(window->getTopHeight());
        mMovable.mergeValue(plain != nullptr ? plain->getMovableSashSize() : short{0});
        const uint32_t flags = plain != nullptr ? plain->getWindowFlags() : 0;
        for (int32_t item = kFirstOptionItem; item <= kLastOptionItem; ++item) {
            mOptions[size_t(item - kFirstOptionItem)]->mergeValue((flags & optionBit(item)) != 0);
        }
    }
    if (!mWindows.empty()) {
        // The first window's width as the dialog opened. It stands in for a width field on which
        // the windows differ, and apply compares against it to find out whether the width was
        // changed.
        mFirstWidth = toFineUnits(mWindows.front()->getWidth());
    }
    bool first = true;
    for (opening* window : mWindows) {
        // A window drawn by a library symbol shows the symbol's notice and not its own. An empty
        // text is compared like any other, so one window with a notice and one without count as
        // mixed, and initPage then hides the line.
        lobject* source = window->getSymbolPtr() != nullptr ? static_cast<lobject*>(window->getSymbolPtr()) : window;
        const privilegedObject* item = source->getPrivilegedObject();
        const std::string text = item != nullptr ? item->getCopyright() : std::string();
        if (first) {
            mCopyright = text;
            first = false;
        } else if (text != mCopyright) {
            mCopyrightMixed = true;
        }
    }
}

const std::string& WindowGeneralPanel::getTitle() const
{
    // Loaded once and kept while the program runs.
    static const std::string title = loadResourceString(kWindowGeneralTitle);
    return title;
}

// Gives the window flag behind each sash box. The bits do not rise with the item numbers, as 268
// has 0x8000 and 269 has 0x2000, so they must be looked up and not calculated. Other items give 0,
// which changes no flag.
uint32_t WindowGeneralPanel::optionBit(int32_t item)
{
    switch (item) {
    case 266:
        return 0x1000;
    case 267:
        return 0x4000;
    case 268:
        return 0x8000;
    case 269:
        return 0x2000;
    case 270:
        return 0x10000;
    case 271:
        return 0x20000;
    default:
        return 0;
    }
}

// The two boxes of a sash are an even number and the odd one after it: 266 gives 267, and 267
// gives 266 again. Turning one of a pair on turns its partner off.
int32_t WindowGeneralPanel::partnerOf(int32_t item)
{
    return item % 2 == 0 ? item + 1 : item - 1;
}

std::vector<std::pair<std::string, long>> WindowGeneralPanel::typeEntries() const
{
    // Codes and names are paired by position, so a type has to be added or moved in both lists
    // together. If fewer names are loaded than there are codes, the list ends early.
    static constexpr long kCodes[] = {4, 6, 7, 10, 11, 12, 16, 17, 18, 22, 23, 24, 28, 29, 30, 3, 31};
    std::vector<std::string> names;
    loadStringList(kTypeList, static_cast<int>(std::size(kCodes)), ',', names);
    std::vector<std::pair<std::string, long>> entries;
    // The default entry has code 0. It is left out when the default window itself is edited, which
    // has no default to follow.
    if (!mDialog.editingDefaults) {
        entries.emplace_back(loadResourceString(kDefaultEntry), 0);
    }
    const opening* working = mDialog.getWorkingWindow();
    const bool symbol = working != nullptr && working->getSymbolPtr() != nullptr;
    for (size_t i = 0; i < std::size(kCodes) && i < names.size(); ++i) {
        // This type is offered only when the working copy is drawn by a library symbol. Skipping
        // it does not shift the pairs, since name and code are both read at i.
        if (kCodes[i] == kVent && !symbol) {
            continue;
        }
        entries.emplace_back(names[i], kCodes[i]);
    }
    return entries;
}

// Makes the controls under the item numbers that initPage attaches to. The labels have numbers of
// their own because the rules below disable, hide or rename them along with their fields.
void WindowGeneralPanel::buildPage(wxWindow* pageWindow)
{
    auto* column = new wxBoxSizer(wxVERTICAL);
    auto* typeRow = new wxBoxSizer(wxHORIZONTAL);
    typeRow->Add(new wxStaticText(pageWindow, kTypeLabel, "Window Type"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
    typeRow->Add(new wxChoice(pageWindow, kTypeItem), 1);
    column->Add(typeRow, 0, wxEXPAND | wxALL, 8);

    auto* box = new wxStaticBoxSizer(wxVERTICAL, pageWindow, "Size and Position");
    auto* grid = new wxFlexGridSizer(2, wxSize(6, 4));
    const wxSize field = pageWindow->ConvertDialogToPixels(wxSize(60, 12));
    for (const auto& [label, labelId, id] : {std::tuple{"Width", kWidthLabel, kWidthItem},
                                             std::tuple{"Height", kHeightLabel, kHeightItem},
                                             std::tuple{"Floor to Top", kTopLabel, kTopItem},
                                             std::tuple{"Movable Size", kMovableLabel, kMovableItem}}) {
        grid->Add(new wxStaticText(pageWindow, labelId, label), 0, wxALIGN_CENTER_VERTICAL);
        grid->Add(new wxTextCtrl(pageWindow, id, wxEmptyString, wxDefaultPosition, field));
    }
    box->Add(grid, 0, wxALL, 10);
    column->Add(box, 0, wxEXPAND | wxLEFT | wxRIGHT, 8);

    // The sash grid: which side of each sash opens.
    auto* sashes = new wxFlexGridSizer(4, wxSize(8, 4));
    // The cells are added row by row, four to a row, a caption and then one cell for each sash.
    // Items 266, 268 and 270 are therefore the left side of sashes 1, 2 and 3, and 267, 269 and
    // 271 the right side, which gives the pairs of partnerOf.
    sashes->Add(new wxStaticText(pageWindow, kGridFirst, "Opens"));
    sashes->Add(new wxStaticText(pageWindow, kGridFirst + 1, "1"));
    sashes->Add(new wxStaticText(pageWindow, kGridFirst + 2, "2"));
    sashes->Add(new wxStaticText(pageWindow, kGridFirst + 5, "3"));
    sashes->Add(new wxStaticText(pageWindow, kSideLabelA, "Left"));
    sashes->Add(new wxCheckBox(pageWindow, 266, wxEmptyString));
    sashes->Add(new wxCheckBox(pageWindow, 268, wxEmptyString));
    sashes->Add(new wxCheckBox(pageWindow, 270, wxEmptyString));
    sashes->Add(new wxStaticText(pageWindow, kSideLabelB, "Right"));
    sashes->Add(new wxCheckBox(pageWindow, 267, wxEmptyString));
    sashes->Add(new wxCheckBox(pageWindow, 269, wxEmptyString));
    sashes->Add(new wxCheckBox(pageWindow, 271, wxEmptyString));
    column->Add(sashes, 0, wxALL, 8);
    auto* copyright = new wxBoxSizer(wxHORIZONTAL);
    copyright->Add(new wxStaticText(pageWindow, kCopyrightLabel, "Copyright:"), 0, wxRIGHT, 6);
    copyright->Add(new wxStaticText(pageWindow, kCopyrightText, wxEmptyString), 1);
    column->Add(copyright, 0, wxEXPAND | wxALL, 8);
    pageWindow->SetSizer(column);
}

int WindowGeneralPanel::initPage(int page)
{
    dialogPanel::initPage(page);
    modalDialog* dialog = getOwner();
    mType.attach(dialog, kTypeItem);
    mType.setItems(typeEntries());
    mWidth.attach(dialog, kWidthItem);
    mHeight.attach(dialog, kHeightItem);
    mTop.attach(dialog, kTopItem);
    mMovable.attach(dialog, kMovableItem);
    for (int32_t item = kFirstOptionItem; item <= kLastOptionItem; ++item) {
        mOptions[size_t(item - kFirstOptionItem)]->attach(dialog, item);
    }
    const bool copyrightShown = !mCopyrightMixed && !mCopyright.empty();
    if (copyrightShown) {
        dialog->setItemText(kCopyrightText, mCopyright.c_str(), page);
    }
    setItemVisible(kCopyrightLabel, copyrightShown);
    setItemVisible(kCopyrightText, copyrightShown);
    // applyMovableRule sets the movable field again at the end and on each change of type, so it
    // has to repeat this condition.
    if (mDialog.hasLibrarySymbol || mDialog.isMulledUnit) {
        for (const int32_t id : {kTypeItem, kTypeLabel, kMovableItem, kMovableLabel}) {
            setItemEnabled(id, false);
        }
    }
    if (mDialog.isMulledUnit) {
        setItemEnabled(kHeightItem, false);
        setItemEnabled(kHeightLabel, false);
    }
    if (mDialog.isMulledUnit || mDialog.inMullGroup) {
        setItemEnabled(kWidthItem, false);
        setItemEnabled(kWidthLabel, false);
    }
    // A member of a mull group can still change its height. onHeightChanged then keeps its bottom
    // and moves its top, and the top field just follows.
    if (mDialog.inMullGroup) {
        setItemEnabled(kTopItem, false);
        setItemEnabled(kTopLabel, false);
    }
    // The widest the window may become: the free stretch of its wall. The
    // first window stands for the working copy, so that it does not bound
    // its own stretch.
    opening* working = mDialog.getWorkingWindow();
    if (!mDialog.editingDefaults && working != nullptr && !mWindows.empty()) {
        double start = 0.0;
        double end = 0.0;
        if (findOpeningFreeSpan(*mWindows.front(), start, end)) {
            // A stretch of less than six inches is not used as a limit. The working copy's present
            // extent takes its place, so a copy 20 wide at position 50 gives 40 to 60.
            if (end - start < 6.0 * gRoundUnitsPerInch) {
                start = working->getPositionAlong() - working->getWidth() / 2.0;
                end = working->getPositionAlong() + working->getWidth() / 2.0;
            }
            const int32_t span = toFineUnits(end - start);
            if (span < mWidthMaximum) {
                // The limit is only ever lowered, and not below the least window size. A span of
                // 80 gives a maximum of 96, so the maximum cannot fall below the minimum.
                mWidthMaximum = std::max(span, kLeastWindowSize);
                mWidth.setMaximum(mWidthMaximum);
            }
        }
    }
    applySashGrid();
    applyMovableRule();
    applyLockRule();
    return 1;
}

void WindowGeneralPanel::applySashGrid()
{
    nwindow* working = mDialog.getWorkingNWindow();
    const uint8_t type = working != nullptr ? getEffectiveWindowType(*working) : 0;
    const bool awningOrHopper = type == 22 || type == 23 || type == 24 || type == 28 || type == 29 || type == 30;
    // 0x30000 joins the bits of items 270 and 271, the pair that tells on which side a single
    // casement opens.
    if (type == kSingleCasement && working != nullptr && (working->getWindowFlags() & 0x30000) == 0) {
        mOptions[size_t(271 - kFirstOptionItem)]->setValue(true);
    }
    // Of the check boxes, only 266, 268 and 270 stay visible for these types. The row captions
    // change with them, from titles 17 and 18 to 15 and 16.
    for (const int32_t id : {261, 262, 267, 269, 271}) {
        setItemVisible(id, !awningOrHopper);
    }
    setItemString(kSideLabelA, mDialog.titleAt(awningOrHopper ? 15 : 17));
    setItemString(kSideLabelB, mDialog.titleAt(awningOrHopper ? 16 : 18));
    std::vector<int32_t> enabled;
    // Each list names the captions as well as the boxes that a type uses. Type 10 uses only the
    // boxes 270 and 271. A type without a case leaves the list empty, and the whole grid is then
    // disabled.
    switch (type) {
    case 10:
        enabled = {260, 261, 262, 265, 270, 271};
        break;
    case 11:
        enabled = {260, 261, 262, 263, 264, 266, 267, 268, 269};
        break;
    case 12:
    case 24:
    case 30:
        for (int32_t id = 260; id <= 271; ++id) {
            enabled.push_back(id);
        }
        break;
    case 23:
    case 29:
        enabled = {260, 261, 262, 263, 264, 266, 267, 268};
        break;
    default:
        break;
    }
    for (int32_t id = 260; id <= 271; ++id) {
        // Every item is set one way or the other, so nothing that the previous type enabled is
        // left over. The manufacturer's lock wins over the list.
        const bool on = !mDialog.lockedByManufacturer && std::find(enabled.begin(), enabled.end(), id) != enabled.end();
        setItemEnabled(id, on);
    }
}

void WindowGeneralPanel::setItemString(int32_t itemId, const std::string& text)
{
    if (modalDialog* dialog = getOwner()) {
        dialog->setItemString(itemId, text, getPage());
    }
}

// The types listed as fixed have no movable size to enter. An opening that is not an nwindow
// counts as type 0, which is not in the list, so mulled units and library symbols are tested
// separately.
void WindowGeneralPanel::applyMovableRule()
{
    const nwindow* working = mDialog.getWorkingNWindow();
    const uint8_t type = working != nullptr ? getEffectiveWindowType(*working) : 0;
    const bool fixed = type == 3 || type == 4 || type == 10 || type == 11 || type == 22 || type == 28 || type == 31;
    setItemEnabled(kMovableItem, !fixed && !mDialog.hasLibrarySymbol && !mDialog.isMulledUnit);
    setItemEnabled(kMovableLabel, !fixed && !mDialog.hasLibrarySymbol && !mDialog.isMulledUnit);
}

// This rule only disables. It must follow applySashGrid and applyMovableRule each time those run,
// because applyMovableRule takes no account of the lock and could enable the movable size again.
void WindowGeneralPanel::applyLockRule()
{
    if (!mDialog.lockedByManufacturer) {
        return;
    }
    for (const int32_t id : {101, 105, 104, 107, 180, 182, 184, 106, 110, 181, 183, 185}) {
        setItemEnabled(id, false);
    }
    for (int32_t id = 260; id <= 271; ++id) {
        setItemEnabled(id, false);
    }
}

// For types 23, 24, 29 and 30 the bit 0x2000 follows the bit 0x8000, so both are on or both are
// off. Flags of 0x9000 become 0xB000, and 0x3000 becomes 0x1000. The two bits belong to items 268
// and 269, which otherwise exclude each other, so this has to run after onOptionClicked has stored
// its flags.
void WindowGeneralPanel::applyAwningRule()
{
    nwindow* working = mDialog.getWorkingNWindow();
    if (working == nullptr) {
        return;
    }
    const uint8_t type = getEffectiveWindowType(*working);
    if (type == 23 || type == 24 || type == 29 || type == 30) {
        const bool on = (working->getWindowFlags() & 0x8000) != 0;
        const uint32_t flags = working->getWindowFlags();
        working->setWindowFlags(on ? (flags | 0xA000) : (flags & ~uint32_t{0xA000}));
    }
}

int WindowGeneralPanel::onCommand(int32_t itemId, uint32_t command, wxWindow*)
{
    // The notification code is in the high 16 bits. Other notifications from the type list, such
    // as opening it, change nothing.
    if (itemId == kTypeItem && (command >> 16) == kWindowChoiceChanged) {
        onTypeChanged();
    } else if (itemId >= kFirstOptionItem && itemId <= kLastOptionItem) {
        onOptionClicked(itemId);
    }
    return 1;
}

void WindowGeneralPanel::itemLostFocus(int32_t itemId, wxWindow*)
{
    switch (itemId) {
    case kWidthItem:
        onWidthChanged();
        break;
    case kHeightItem:
        onHeightChanged();
        break;
    case kTopItem:
        onTopChanged();
        break;
    case kMovableItem:
        // The handlers of the other three fields make this test themselves.
        if (!refuseDefaultMarker(kMovableItem)) {
            if (nwindow* working = mDialog.getWorkingNWindow()) {
                const short value = mMovable.isNoChange() ? mMovable.getStoredValue() : mMovable.getValue();
                working->setMovableSashSize(value);
            }
        }
        break;
    default:
        break;
    }
}

// Writes the copy's value into one length field. A caller that wants a mixed field to stay mixed
// has to test isNoChange first, as showHeights does.
void WindowGeneralPanel::showWorkingValue(int32_t item)
{
    const opening* working = mDialog.getWorkingWindow();
    if (working == nullptr) {
        return;
    }
    if (item == kWidthItem) {
        mWidth.setValue(toFineUnits(working->getWidth()));
    } else if (item == kHeightItem) {
        mHeight.setValue(working->getTopHeight() - working->getBottomHeight());
    } else if (item == kTopItem) {
        mTop.setValue(working->getTopHeight());
    } else if (item == kMovableItem) {
        const auto* plain = dynamic_cast<const nwindow*>(working);
        mMovable.setValue(plain != nullptr ? plain->getMovableSashSize() : short{0});
    }
}

// Brings the height and top fields in line with the copy after something other than these fields
// changed it. Mixed fields stay mixed, and a field that already agrees is not rewritten.
void WindowGeneralPanel::showHeights()
{
    const opening* working = mDialog.getWorkingWindow();
    if (working == nullptr || !isInitialised()) {
        return;
    }
    if (!mHeight.isNoChange() && mHeight.getValue() != working->getTopHeight() - working->getBottomHeight()) {
        showWorkingValue(kHeightItem);
    }
    if (!mTop.isNoChange() && mTop.getValue() != working->getTopHeight()) {
        showWorkingValue(kTopItem);
    }
}

// True means that the field held a default marker and now shows the copy's value again, so the
// caller must stop there. In defaults mode the value is put back as well, but without the message.
bool WindowGeneralPanel::refuseDefaultMarker(int32_t item)
{
    modalDialog* dialog = getOwner();
    if (dialog == nullptr || !hasDefaultMarker(dialog->getItemText(item, getPage()))) {
        return false;
    }
    if (!mDialog.editingDefaults) {
        getMessagingSystem().report(kGeneralPanelSource, __LINE__, kInformation, kNoDefaultHereMessage, nullptr, {});
    }
    showWorkingValue(item);
    return true;
}

void WindowGeneralPanel::onTypeChanged()
{
    nwindow* working = mDialog.getWorkingNWindow();
    if (working == nullptr) {
        return;
    }
    const long chosen = mType.isNoChange() ? mType.getStoredValue() : mType.getValue();
    // Compares with the window's own type and not the effective one. Choosing a type by name is a
    // change even if the default gave the same type before.
    if (chosen < 0 || chosen == working->getOwnWindowType()) {
        return;
    }
    working->setWindowType(static_cast<uint8_t>(chosen));
    // These steps read the type from the copy, so it has to be set before them. The lock rule
    // follows the rules that can enable items. The arch comes last: sliding types take none, and
    // for some others it is held to half the height.
    applySashGrid();
    applyAwningRule();
    applyMovableRule();
    applyLockRule();
    mDialog.getArchPanel().recompute();
}

void WindowGeneralPanel::onWidthChanged()
{
    opening* working = mDialog.getWorkingWindow();
    if (working == nullptr || refuseDefaultMarker(kWidthItem)) {
        return;
    }
    // A width that differs between the windows stands for the first window's width, so leaving the
    // field mixed takes the copy back to it.
    const int32_t value = mWidth.isNoChange() ? mFirstWidth : mWidth.getValue();
    // Compared in fine units, so that just passing through the field does not replace the exact
    // model width by its rounded value.
    if (value == toFineUnits(working->getWidth())) {
        return;
    }
    working->changeWidth(fromFine(value));
    // A window drawn by a library symbol is never narrower than half the
    // symbol; the symbol itself is stretched to the width at OK (it is the
    // first window's own, which must not change before).
    if (const baseSymbol* symbol = working->getSymbolPtr()) {
        const double least = symbol->getHalfDimension(0);
        if (working->getWidth() < least) {
            working->changeWidth(least);
        }
    }
    // Read back from the copy, because the width may have been raised to half that of the symbol.
    // A mixed field is left alone.
    if (!mWidth.isNoChange()) {
        mWidth.setValue(toFineUnits(working->getWidth()));
    }
    // Shutters that follow the window take half its new width.
    WindowTreatmentPanel& treatments = mDialog.getTreatmentPanel();
    // A mixed check box does not count as following; the box must be definitely on.
    if (treatments.isInitialised() && !treatments.mByWindow.isNoChange() && treatments.mByWindow.getValue()) {
        treatments.applyAutomaticWidth();
    }
    mDialog.getShapePanel().refitShoulders(false);
    // Tells applyPage that the refitted outline still has to be carried to the edited windows.
    mDialog.shapeNeedsApply = true;
    mDialog.getArchPanel().recompute();
}

void WindowGeneralPanel::onHeightChanged()
{
    opening* working = mDialog.getWorkingWindow();
    if (working == nullptr || refuseDefaultMarker(kHeightItem)) {
        return;
    }
    const int32_t height = mHeight.isNoChange() && !mWindows.empty()
                               ? mWindows.front()->getTopHeight() - mWindows.front()->getBottomHeight()
                               : mHeight.getValue();
    // A mull-group member keeps its bottom; any other window its top.
    if (mDialog.mullMemberOrMixed()) {
        working->setTopHeight(working->getBottomHeight() + height);
        if (!mTop.isNoChange()) {
            mTop.setValue(working->getTopHeight());
        }
    } else {
        working->setBottomHeight(working->getTopHeight() - height);
    }
    mDialog.getShapePanel().heightChanged(height);
    mDialog.shapeNeedsApply = true;
    mDialog.getArchPanel().recompute();
}

void WindowGeneralPanel::onTopChanged()
{
    opening* working = mDialog.getWorkingWindow();
    if (working == nullptr || refuseDefaultMarker(kTopItem)) {
        return;
    }
    const int32_t top = mTop.isNoChange() && !mWindows.empty() ? mWindows.front()->getTopHeight() : mTop.getValue();
    // Without this test an unchanged top would still rewrite both heights.
    if (top == working->getTopHeight()) {
        return;
    }
    // Taken before the top moves, so that the window shifts as a whole. A window from 100 to 500
    // given a top of 600 then reaches from 200 to 600.
    const int32_t height = working->getTopHeight() - working->getBottomHeight();
    working->setTopHeight(top);
    working->setBottomHeight(top - height);
}

void WindowGeneralPanel::onOptionClicked(int32_t item)
{
    nwindow* working = mDialog.getWorkingNWindow();
    if (working == nullptr) {
        return;
    }
    PropertyControl<bool>& box = *mOptions[size_t(item - kFirstOptionItem)];
    PropertyControl<bool>& partner = *mOptions[size_t(partnerOf(item) - kFirstOptionItem)];
    // A box in the mixed state stands for the first window's own flag, which is put back into the
    // copy.
    const bool firstHas = !mWindows.empty() && dynamic_cast<const nwindow*>(mWindows.front()) != nullptr &&
                          (static_cast<const nwindow*>(mWindows.front())->getWindowFlags() & optionBit(item)) != 0;
    const bool on = box.isNoChange() ? firstHas : box.getValue();
    uint32_t flags = working->getWindowFlags();
    flags = on ? (flags | optionBit(item)) : (flags & ~optionBit(item));
    // Both the box and the flag of the partner are cleared, or the copy would say that the sash
    // opens on both sides. With 0x4000 set, turning item 266 on leaves 0x1000.
    if (on) {
        partner.setValue(false);
        flags &= ~optionBit(partnerOf(item));
    } else if ((item == 270 || item == 271) && getEffectiveWindowType(*working) == kSingleCasement) {
        // A single casement always opens on one side.
        partner.setValue(true);
        flags |= optionBit(partnerOf(item));
    }
    working->setWindowFlags(flags);
    applyAwningRule();
}

// Carries the copy's values and the definite fields to each edited window. A field that is still
// mixed changes nothing, so each window keeps its own value there.
void WindowGeneralPanel::apply()
{
    const opening* working = mDialog.getWorkingWindow();
    if (working == nullptr) {
        return;
    }
    const auto* workingPlain = dynamic_cast<const nwindow*>(working);
    // Only a width that was really changed lets the windows slide along their walls. One that is
    // merely the same for all of them leaves their positions alone.
    const bool widthChanged = !mWidth.isNoChange() && toFineUnits(working->getWidth()) != mFirstWidth;
    for (opening* window : mWindows) {
        auto* plain = dynamic_cast<nwindow*>(window);
        if (!mType.isNoChange() && plain != nullptr && mType.getValue() >= 0) {
            plain->setWindowType(static_cast<uint8_t>(mType.getValue()));
        }
        if (!mWidth.isNoChange()) {
            // Each window keeps inside its own wall's free span.
            if (!mDialog.editingDefaults && widthChanged) {
                holdOpeningInsideSpan(*window, working->getWidth());
            }
            window->changeWidth(working->getWidth());
            // The symbol may be scaled now that the change is accepted. This follows changeWidth
            // because the scale comes from the window's new width, and it may widen the window
            // once more.
            fitSymbolWidth(*window);
        }
        if (!mHeight.isNoChange()) {
            const int32_t height = mHeight.getValue();
            // The same rule as in onHeightChanged, measured from each window's own bottom or top.
            if (mDialog.mullMemberOrMixed()) {
                window->setTopHeight(window->getBottomHeight() + height);
            } else {
                window->setBottomHeight(window->getTopHeight() - height);
            }
        }
        // Comes after the height step, so the height kept here is the new one. A window from 100
        // to 500 with height 300 and top 600 first becomes 200 to 500 and then 300 to 600.
        if (!mTop.isNoChange()) {
            const int32_t height = window->getTopHeight() - window->getBottomHeight();
            window->setTopHeight(mTop.getValue());
            window->setBottomHeight(mTop.getValue() - height);
        }
        if (plain != nullptr && !mMovable.isNoChange()) {
            plain->setMovableSashSize(mMovable.getValue());
        }
        // The bits are taken from the copy and not from the boxes, so what applyAwningRule
        // adjusted there comes along. A mixed box leaves the window's own bit in place.
        if (plain != nullptr && workingPlain != nullptr) {
            uint32_t flags = plain->getWindowFlags();
            for (int32_t item = kFirstOptionItem; item <= kLastOptionItem; ++item) {
                if (mOptions[size_t(item - kFirstOptionItem)]->isNoChange()) {
                    continue;
                }
                const uint32_t bit = optionBit(item);
                flags = (workingPlain->getWindowFlags() & bit) != 0 ? (flags | bit) : (flags & ~bit);
            }
            plain->setWindowFlags(flags);
        }
        // Done for each window, since the edited windows can stand in different walls and plans.
        rebuildWall(*window);
        if (basePlan* plan = windowPlanOf(*window)) {
            plan->invalidateObject(window, -1, true);
        }
    }
}

// --- Arch page ----------------------------------------------------------------------

WindowArchPanel::WindowArchPanel(windowDlg& dialog, edit& controller)
    : WindowPagePanel(dialog, controller),
      mArchHeight(kIntegerLength, 0, static_cast<short>(windowNominalInches(144.0))),
      mSecond(kIntegerLength, -32768, 32767),
      mOption(kPlain, false, true),
      mSpan(kPlain, 0, 2)
{
    for (const opening* window : mWindows) {
        mType.mergeValue(window->getArchType());
        mArchHeight.mergeValue(window->getArchHeight());
        mSecond.mergeValue(window->getArchRadius());
        mOption.mergeValue((window->getStateFlags() & kArchOptionFlag) != 0);
        mSpan.mergeValue(spanOf(window->getStateFlags()));
    }
    // Kept apart from mSpan because the span has no attached control: readSpan asks the radio
    // buttons themselves.
    mSpanMixed = mSpan.isNoChange();
}

// Gives 0, and so no page, for library symbols and for members with another member on their head.
// Changes on the other pages can still call recompute and apply.
int WindowArchPanel::getTemplateId() const
{
    return mDialog.hasLibrarySymbol || mDialog.mullMemberBlocksArch ? 0 : kTemplate;
}

const std::string& WindowArchPanel::getTitle() const
{
    static const std::string title = loadResourceString(kWindowArchTitle);
    return title;
}

// Turns the two span flags into one number. With neither flag set the answer is 2, and the first
// flag wins if both are set.
int32_t WindowArchPanel::spanOf(uint32_t flags)
{
    return (flags & kSpan0Flag) != 0 ? 0 : (flags & kSpan1Flag) != 0 ? 1 : 2;
}

// Clears both flags first, so that they are never set together. A span of 2 leaves both clear,
// which is how spanOf reads it back.
uint32_t WindowArchPanel::withSpan(uint32_t flags, int32_t span)
{
    flags &= ~(kSpan0Flag | kSpan1Flag);
    if (span == 0) {
        flags |= kSpan0Flag;
    } else if (span == 1) {
        flags |= kSpan1Flag;
    }
    return flags;
}

void WindowArchPanel::buildPage(wxWindow* pageWindow)
{
    auto* column = new wxBoxSizer(wxVERTICAL);
    auto* grid = new wxFlexGridSizer(2, wxSize(6, 4));
    const wxSize field = pageWindow->ConvertDialogToPixels(wxSize(60, 12));
    grid->Add(new wxStaticText(pageWindow, 506, "Arch Type"), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(new wxChoice(pageWindow, kTypeItem));
    grid->Add(new wxStaticText(pageWindow, 507, "Arch Height"), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(new wxTextCtrl(pageWindow, kHeightItem, wxEmptyString, wxDefaultPosition, field));
    grid->Add(new wxStaticText(pageWindow, 508, "Second Length"), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(new wxTextCtrl(pageWindow, kSecondItem, wxEmptyString, wxDefaultPosition, field));
    column->Add(grid, 0, wxALL, 8);
    column->Add(new wxCheckBox(pageWindow, kOptionItem, "Arch Option"), 0, wxLEFT | wxRIGHT, 8);
    column->Add(new wxStaticText(pageWindow, 511, "Span"), 0, wxLEFT | wxRIGHT | wxTOP, 8);
    // The group style starts a new radio group, and the three buttons after it join in, so at most
    // one of the four is checked.
    column->Add(new wxRadioButton(pageWindow, kSpan0Item, "Full Width", wxDefaultPosition, wxDefaultSize, wxRB_GROUP),
                0, wxLEFT | wxRIGHT, 8);
    column->Add(new wxRadioButton(pageWindow, kSpan1Item, "Inside Casing"), 0, wxLEFT | wxRIGHT, 8);
    column->Add(new wxRadioButton(pageWindow, kSpan2Item, "Inside Frame"), 0, wxLEFT | wxRIGHT, 8);
    column->Add(new wxRadioButton(pageWindow, kSpanMixedItem, "No Change"), 0, wxLEFT | wxRIGHT, 8);
    column->Add(new wxStaticText(pageWindow, 512, wxEmptyString), 0, wxALL, 8);
    pageWindow->SetSizer(column);
}

int WindowArchPanel::initPage(int page)
{
    dialogPanel::initPage(page);
    modalDialog* dialog = getOwner();
    mType.attach(dialog, kTypeItem);
    mType.setItems(loadCommaFields(kArchList, 11));
    mArchHeight.attach(dialog, kHeightItem);
    mSecond.attach(dialog, kSecondItem);
    mOption.attach(dialog, kOptionItem);
    if (!mSpanMixed) {
        dialog->setButtonChecked(kSpanMixedItem, false, page);
    }
    dialog->setItemVisible(kSpanMixedItem, mSpanMixed, page);
    // Fills and enables the items from the copy, which the General page may have changed before
    // this page was first opened. It also sets archChanged, so opening the page is enough for
    // applyPage to apply it.
    recompute();
    if (mDialog.lockedByManufacturer) {
        for (const int32_t id : {500, 501, 502, 503, 506, 507, 508, 504, 505, 509, 510}) {
            setItemEnabled(id, false);
        }
    }
    return 1;
}

// Answers 0, 1 or 2, or -1 when the windows should keep their own spans. Before the page is
// initialised there are no buttons to ask, and the merged value answers instead.
int32_t WindowArchPanel::readSpan()
{
    modalDialog* dialog = getOwner();
    if (dialog == nullptr || !isInitialised()) {
        return mSpanMixed ? -1 : mSpan.getStoredValue();
    }
    if (dialog->isButtonChecked(kSpan0Item, getPage())) {
        return 0;
    }
    if (dialog->isButtonChecked(kSpan1Item, getPage())) {
        return 1;
    }
    if (dialog->isButtonChecked(kSpan2Item, getPage())) {
        return 2;
    }
    return -1;
}

// Fits the copy's arch to its present size and type, stores the result in the copy and then shows
// it. The General page calls this even if the arch page was never opened, so each use of a control
// is guarded by isInitialised.
void WindowArchPanel::recompute()
{
    mDialog.archChanged = true;
    opening* working = mDialog.getWorkingWindow();
    if (working == nullptr) {
        return;
    }
    const int32_t width = toFineShort(working->getWidth());
    int32_t height = working->getTopHeight() - working->getBottomHeight();
    uint8_t type = working->getArchType();
    int16_t archHeight = working->getArchHeight();
    int16_t second = working->getArchRadius();
    uint32_t flags = working->getStateFlags();
    const uint8_t windowType = getEffectiveWindowType(*working);
    mUsable = true;
    if (windowType == 6 || windowType == 7 || windowType == 23 || windowType == 29) {
        // Hung windows and double awnings keep their arch within the upper
        // half of the window.
        height /= 2;
        // A window 600 high leaves 300 for the arch, so an arch of 400 comes down to 300 even
        // before the general fit.
        archHeight = static_cast<int16_t>(std::min<int32_t>(archHeight, height));
    } else if (windowType == 16 || windowType == 17 || windowType == 18) {
        // A sliding window takes no arch.
        type = 0;
        // Makes enableItems disable the page's items until a type that can take an arch is chosen.
        mUsable = false;
    }
    fitWindowArch(width, height, type, flags, archHeight, second);
    working->setArchType(type);
    working->setArchHeight(archHeight);
    working->setArchRadius(second);
    // Asked after the fit, since the fitted type, flags and height decide what is allowed.
    const int16_t allowed = allowedWindowArchOptions(width, height, type, flags, archHeight);
    mAllowed = allowed;
    if (isInitialised()) {
        // Here and below a mixed field is not written. A definite value would make apply give the
        // copy's arch to all the edited windows.
        if (!mType.isNoChange()) {
            mType.setValue(type);
        }
        if (!mArchHeight.isNoChange()) {
            mArchHeight.setValue(archHeight);
        }
        if (!mSecond.isNoChange()) {
            mSecond.setValue(second);
        }
    }
    // When the option is no longer allowed, its flag is cleared in the copy as well. A later size
    // that would allow it does not bring it back by itself.
    const bool option = (flags & kArchOptionFlag) != 0 && (allowed & 1) != 0;
    if (isInitialised() && !mOption.isNoChange()) {
        mOption.setValue(option);
    }
    working->setStateFlags(kArchOptionFlag, option);
    if (option) {
        // An arched top takes no sill.
        mDialog.getLintelSillPanel().setBothSills(false);
    }
    // Falls back to 2, with neither flag set, when the fitted arch does not allow the span choice.
    int32_t span = 2;
    if ((flags & kSpan0Flag) != 0 && (allowed & 2) != 0) {
        span = 0;
    } else if ((flags & kSpan1Flag) != 0 && (allowed & 2) != 0) {
        span = 1;
    }
    working->setStateFlags(kSpan0Flag, span == 0);
    working->setStateFlags(kSpan1Flag, span == 1);
    if (isInitialised() && !mSpanMixed) {
        modalDialog* dialog = getOwner();
        dialog->setButtonChecked(span == 0 ? kSpan0Item : span == 1 ? kSpan1Item : kSpan2Item, true, getPage());
    }
    if (isInitialised()) {
        enableItems();
    }
}

// Uses mUsable and mAllowed as the last recompute left them, so it has to run after that.
void WindowArchPanel::enableItems()
{
    const opening* working = mDialog.getWorkingWindow();
    const uint8_t type = working != nullptr ? working->getArchType() : 0;
    const int16_t allowed = mAllowed;
    const bool usable = mUsable && !mDialog.lockedByManufacturer;
    for (const int32_t id : {500, 506, 511, 512}) {
        setItemEnabled(id, usable);
    }
    // These numbers are arch types and not window types: 6 and 7 are arches with a second length
    // here, but window types held to half their height in recompute. Arch types 0, 1 and 9 take no
    // height.
    const bool height = usable && type != 0 && type != 1 && type != 9;
    setItemEnabled(kHeightItem, height);
    setItemEnabled(507, height);
    const bool second = usable && (type == 6 || type == 7);
    setItemEnabled(kSecondItem, second);
    setItemEnabled(508, second);
    setItemEnabled(kOptionItem, usable && type != 0 && (allowed & 1) != 0);
    for (const int32_t id : {kSpan0Item, kSpan1Item, kSpan2Item, kSpanMixedItem}) {
        setItemEnabled(id, usable && type != 0 && (allowed & 2) != 0);
    }
}

int WindowArchPanel::onCommand(int32_t itemId, uint32_t command, wxWindow*)
{
    opening* working = mDialog.getWorkingWindow();
    if (working == nullptr || mWindows.empty()) {
        return 1;
    }
    const opening& first = *mWindows.front();
    if (itemId == kTypeItem && (command >> 16) == kWindowChoiceChanged) {
        // While the windows differ, the copy takes the first window's arch type.
        const long chosen = mType.isNoChange() ? first.getArchType() : mType.getValue();
        if (chosen >= 0 && chosen != working->getArchType()) {
            working->setArchType(static_cast<uint8_t>(chosen));
            recompute();
        }
    } else if (itemId == kOptionItem) {
        const bool checked = !mOption.isNoChange() && mOption.getValue();
        // The arch option and a lintel option exclude each other. The box is cleared before the
        // message appears, and the copy keeps the state it had.
        if (checked && (working->getStateFlags() & kLintelOptionFlags) != 0) {
            mOption.setValue(false);
            getMessagingSystem().report(kArchPanelSource, __LINE__, kInformation, kArchOptionWithLintelMessage,
                                        nullptr, {});
            return 1;
        }
        const bool on = mOption.isNoChange() ? (first.getStateFlags() & kArchOptionFlag) != 0 : checked;
        if (on != ((working->getStateFlags() & kArchOptionFlag) != 0)) {
            working->setStateFlags(kArchOptionFlag, on);
            recompute();
        }
    } else if (itemId == kSpan0Item || itemId == kSpan1Item || itemId == kSpan2Item || itemId == kSpanMixedItem) {
        int32_t span = readSpan();
        // Choosing the no-change button gives the copy the first window's span for the preview.
        // Remembering the mixed state keeps recompute from checking one of the other buttons.
        mSpanMixed = span < 0;
        if (span < 0) {
            span = spanOf(first.getStateFlags());
        }
        if (span != spanOf(working->getStateFlags())) {
            working->setStateFlags(kSpan0Flag, span == 0);
            working->setStateFlags(kSpan1Flag, span == 1);
            recompute();
        }
    }
    return 1;
}

void WindowArchPanel::itemLostFocus(int32_t itemId, wxWindow*)
{
    opening* working = mDialog.getWorkingWindow();
    if (working == nullptr || mWindows.empty()) {
        return;
    }
    if (itemId == kHeightItem) {
        // The typed height goes into the copy as it stands; recompute then cuts it to what the
        // window can take and shows the result in the field.
        const int16_t value = mArchHeight.isNoChange() ? mWindows.front()->getArchHeight() : mArchHeight.getValue();
        if (value != working->getArchHeight()) {
            working->setArchHeight(value);
            recompute();
        }
    } else if (itemId == kSecondItem) {
        const int16_t value = mSecond.isNoChange() ? mWindows.front()->getArchRadius() : mSecond.getValue();
        if (value != working->getArchRadius()) {
            working->setArchRadius(value);
            recompute();
        }
    }
}

void WindowArchPanel::apply()
{
    mDialog.archChanged = false;
    const opening* working = mDialog.getWorkingWindow();
    if (working == nullptr) {
        return;
    }
    // Fields never shown keep the working copy's values, which the other
    // pages' changes re-fitted.
    const bool shown = isInitialised();
    // A span of -1 leaves the span flags of each window as they are.
    const int32_t span = shown ? readSpan() : (mSpanMixed ? -1 : spanOf(working->getStateFlags()));
    for (opening* window : mWindows) {
        if (!shown || !mType.isNoChange()) {
            window->setArchType(working->getArchType());
        }
        if (!shown || !mArchHeight.isNoChange()) {
            window->setArchHeight(working->getArchHeight());
        }
        if (!shown || !mSecond.isNoChange()) {
            window->setArchRadius(working->getArchRadius());
        }
        if (!shown || !mOption.isNoChange()) {
            window->setStateFlags(kArchOptionFlag, (working->getStateFlags() & kArchOptionFlag) != 0);
        }
        if (span >= 0) {
            window->setStateFlags(kSpan0Flag, span == 0);
            window->setStateFlags(kSpan1Flag, span == 1);
        }
        // Each window's own arch fitted to its own size.
        uint8_t type = window->getArchType();
        int16_t archHeight = window->getArchHeight();
        int16_t second = window->getArchRadius();
        uint32_t flags = window->getStateFlags();
        const int16_t width = toFineShort(window->getWidth());
        const int32_t height = window->getTopHeight() - window->getBottomHeight();
        // The limit is the part of the height that the arch may use, and the full height is kept
        // beside it. For a hung window 600 high the limit is 300.
        int32_t limit = height;
        const uint8_t windowType = getEffectiveWindowType(*window);
        if (windowType == 6 || windowType == 7 || windowType == 23 || windowType == 29) {
            limit = height / 2;
        } else if (windowType == 16 || windowType == 17 || windowType == 18) {
            type = 0;
        }
        // If the fit changed anything, the size is set again from the values read before it, using
        // the full height and not the halved limit.
        if (fitWindowArch(width, limit, type, flags, archHeight, second) != 0) {
            window->setWidth(fromFine(width));
            window->setBottomHeight(window->getTopHeight() - height);
        }
        window->setArchType(type);
        window->setArchHeight(archHeight);
        window->setArchRadius(second);
    }
}

// --- Opening the dialog -------------------------------------------------------------

bool openWindowDialog(edit& controller, coreWindow* owner)
{
    windowDlg dialog(controller, owner, false);
    return dialog.doModal() > 0;
}

int32_t nwindow::openDialog(edit& context)
{
    // Returns 0 both when another dialog is up and when this one is not accepted, so a caller
    // cannot tell the two apart.
    if (gCurrentDialog != nullptr) {
        return 0;
    }
    return openWindowDialog(context, nullptr) ? 1 : 0;
}

// Edits the document's default window in a made wall and, when accepted, refreshes the windows in
// the walls of every floor. Without a plan or a default window it returns false and opens nothing.
// The default window belongs to the document, so its wall and position are put back whatever the
// result.
bool openWindowDefaultsDialog(TovelView* view, coreWindow* owner)
{
    basePlan* sheet = view != nullptr ? view->getBasePlanPtr() : nullptr;
    plan* floor = sheet != nullptr ? sheet->getPlanPtr() : nullptr;
    Document* document = view != nullptr ? view->getDocument() : nullptr;
    auto* defaults = document != nullptr && document->getGenInfo() != nullptr
                         ? dynamic_cast<nwindow*>(document->getGenInfo()->getDefaultObject(3))
                         : nullptr;
    if (floor == nullptr || defaults == nullptr) {
        return false;
    }
    // The default window stands in a wall of its own while the dialog is up,
    // so that the pages find it as any window in a wall. The wall knows the
    // plan but never joins its wall list or meets its walls.
    auto wall = std::make_unique<Wall>();
    wall->initFromLine(pvector(Location2(0, 0), Location2(kDefaultsWallLength, 0)), {}, {}, 6.0 * gRoundUnitsPerInch,
                       nullptr, 8);
    wall->setPlan(floor);
    const double savedAlong = defaults->getPositionAlong();
    // The middle of the made wall: position 500 of 1000, with the same length on both sides.
    defaults->setPositionAlong(kDefaultsWallLength / 2.0);
    wall->addOpening(defaults, Wall::kAddQuiet, false);
    bool accepted = false;
    edit* controller = new edit(*view);
    controller->setObject(defaults);
    {
        // The inner block ends the dialog before the wall is taken apart, because its destructor
        // still has to detach a working copy that points to this wall.
        windowDlg dialog(*controller, owner, true);
        accepted = dialog.doModal() > 0;
    }
    controller->setObject(nullptr);
    // Whatever closed the dialog, the made wall lets the default window go.
    wall->unlinkOpening(defaults);
    // The wall drops the window from its list first, and only then does the window forget the
    // wall. Its old position goes back last, when it stands in no wall.
    defaults->setWall(nullptr);
    defaults->setPositionAlong(savedAlong);
    // The wall is destroyed on return and lets go of the plan before that, as it was never in the
    // plan's wall list.
    wall->setPlan(nullptr);
    if (accepted) {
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
                // Loops over a copy of the list, so that a change to the wall's openings during a
                // refresh does not disturb the loop.
                for (lobject* object : std::vector<lobject*>(holder->getOpeningList())) {
                    if (auto* window = dynamic_cast<nwindow*>(object)) {
                        // Invalidated before and after the refresh, since the old and the new
                        // window can cover different areas.
                        each->invalidateObject(object, -1, true);
                        window->refreshFromDefaults();
                        each->invalidateObject(object, -1, true);
                    }
                }
                // Once for each wall, after its windows have all been refreshed.
                holder->update(Wall::kUpdateInPlan);
            }
        }
        sheet->invalidateObject(nullptr, 2, true);
    }
    // The edit ends last: the undo snapshot it asks for then holds the
    // default window back in no wall and the windows that follow it.
    edit::destroy(controller);
    return accepted;
}
