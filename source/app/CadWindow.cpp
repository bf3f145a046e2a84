/*
 * Runs a 2D plan window on top of basePlanWindow: it fits and zooms the plan, turns wheel, key,
 * mouse and scroll input into view changes or edit commands, and paints the plan with the edit
 * feedback over it. Painting goes from draw to draw2D, which reuses a cached picture when there is
 * one and otherwise draws through a buffer and may cache the result. mFitPending ties opening,
 * sizing and navigation together: onCreate sets it, onSize fits the plan again while it is set,
 * and a button press, zoom or scroll clears it. Commands arrive by id through the table built in
 * collectCommandTables.
 */
#include "app/CadWindow.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <unordered_set>

#include <wx/mdi.h>
#include <wx/menu.h>
#include <wx/window.h>

#include "shell/CommandIds.h"
#include "shell/PrefMgr.h"
#include "images/sheetSetup.h"
#include "app/MdiNativeFrame.h"
#include "app/MenuMgr.h"
#include "shell/StatusText.h"
#include "shell/TovelView.h"
#include "app/frameWindow.h"
#include "document/Document.h"
#include "document/PlanObjects.h"
#include "document/basePlan.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "draw/doubleBufferContext.h"
#include "draw/windContext.h"
#include "app/EditingOverlayWindow.h"
#include "edit/EditInfo.h"
#include "edit/edit.h"
#include "model/managedObject.h"
#include "error/MessageKind.h"
#include "error/MessagingSystem.h"
#include "error/VixException.h"
#include "foundation/Units.h"
#include "foundation/WindUtilState.h"
#include "foundation/devTrans.h"
#include "foundation/devTrans3.h"
#include "model/FindInfo.h"
#include "model/SpacePartitionManager.h"
#include "model/layerSet.h"
#include "model/editGrid.h"
#include "model/lobject.h"

namespace {

constexpr const char* kCadWindowSource = "CadWindow";

// While a plan window fits its plan on opening and while its first size
// settles, the document keeps the view it was read with: only a zoom or
// scroll of the user changes what a save stores, so a plan opened and saved
// unchanged keeps its bytes.
class CadWindowStoredView {
public:
    // A null view gives a null document and a default transform, and the destructor then has
    // nothing to put back.
    explicit CadWindowStoredView(TovelView* view)
        : mDocument(view != nullptr ? view->getDocument() : nullptr),
          mStored(mDocument != nullptr ? mDocument->getDeviceTransform() : devTrans())
    {
    }
    // Puts the transform back when the scope ends, on an exception as well. The object must
    // therefore outlive every view change it is meant to cover.
    ~CadWindowStoredView()
    {
        if (mDocument != nullptr) {
            mDocument->setDeviceTransform(mStored);
        }
    }
    // A copy would write the stored transform back a second time, over whatever was set after the
    // first one ended.
    CadWindowStoredView(const CadWindowStoredView&) = delete;
    CadWindowStoredView& operator=(const CadWindowStoredView&) = delete;

private:
    // Declared before mStored because members are initialised in declaration order and the
    // initialiser of mStored reads this pointer.
    Document* mDocument;
    devTrans mStored;
};
// What which() must return for the plan given to onCreate, which reports an internal error and
// stops its setup for other kinds.
constexpr int32_t kPlanType = 30;
// "Cross Hair On", "Cad Restricted", "Drop Down Toolbars".
constexpr int kCrossHairOnPref = 93;
constexpr int kDropDownToolbarsPref = 186;
// The smallest factor a single wheel message may zoom by.
constexpr double kSmallestWheelFactor = 0.1;

// Round half away from zero.
int32_t roundToInt(double value)
{
    return static_cast<int32_t>(std::lround(value));
}

} // namespace

CadWindow::CadWindow(basePlan* plan, std::shared_ptr<Document> document, const devTrans* transform,
                     uint16_t windowFlags)
    : basePlanWindow(plan, std::move(document), transform, windowFlags)
{
}

CadWindow::~CadWindow() = default;

// Except for 20222, these ids are also bound to onModeCommand in collectCommandTables, so a new
// wall mode started that way needs an entry in both places.
bool CadWindow::isWallDrawingMode(int32_t mode)
{
    switch (mode) {
    case 360:
    case 361:
    case 362:
    case 363:
    case 365:
    case 769:
    case 795:
    case 20012:
    case 20013:
    case 20038:
    case 20039:
    case 20080:
    case 20081:
    case 20222:
        return true;
    default:
        return false;
    }
}

void CadWindow::hitTest(FindInfo& info)
{
    TovelView* view = getViewPtr();
    basePlan* sheet = view != nullptr ? view->getBasePlanPtr() : nullptr;
    if (sheet == nullptr) {
        return;
    }
    // info takes a raw pointer, so this local shared pointer is what holds the layer set for the
    // length of the search.
    std::shared_ptr<layerSet> layers = view->getLayerSet();
    info.mLayerSet = layers.get();
    // Through the plan's index when there is one: of the annotations and
    // dimensions it holds, only those near the point are measured. The
    // floor's own objects (walls, cabinets, cameras...) are not in it and are
    // searched as without it, first, so that the pick is the same.
    if (const std::shared_ptr<SpacePartitionManager> index = getSpatialIndex(sheet)) {
        sheet->findOutsideNotes(info);
        // Holds addresses for a quick membership test. The set lives only for this call and owns
        // none of the objects.
        std::unordered_set<const lobject*> near;
        index->visitNear(info.mPoint, info.mTolerance, [&near](lobject& object) { near.insert(&object); });
        // An object outside the document's identity table (a dimension line
        // drawn on the plan) cannot be in the index and is always measured.
        sheet->findInNotesAmong(info, [&near](const lobject& object) {
            // The cast gives null for an object that is not a ManagedObject. Such an object passes
            // the filter, as does a managed one without a manager, because its absence from the
            // near set proves nothing about its distance.
            const auto* managed = dynamic_cast<const ManagedObject*>(&object);
            return near.count(&object) != 0 || managed == nullptr || !managed->hasManager();
        });
        return;
    }
    // Without an index a single search over the whole sheet does the work of both steps above.
    sheet->findObjects(info);
}

void CadWindow::refreshWindow()
{
    invalidate();
}

void CadWindow::refreshFeedback()
{
    // Only the overlay is drawn again over the unchanged plan; the plan
    // window shows the parts where its picture changed.
    if (EditingOverlayWindow* overlay = ensureOverlay()) {
        overlay->markNeedsRedraw();
        overlay->drawOverlay();
    } else if (wxWindow* canvas = getCanvas()) {
        // Without an overlay the whole canvas is repainted; false leaves out erasing the
        // background, which would show as flicker.
        canvas->Refresh(false);
    }
}

// --- Creation and life ---------------------------------------------------------

void CadWindow::closeNow()
{
    if (wxMDIChildFrame* native = getNativeFrame()) {
        // true forces the close: wxWidgets then does not let the close handler veto it.
        native->Close(true);
    }
}

void CadWindow::showViewFacts()
{
    if (TovelView* view = getViewPtr()) {
        view->updateWindowTitle();
    }
    refreshCommandState();
}

void CadWindow::onCreate()
{
    basePlanWindow::onCreate();
    TovelView* view = getViewPtr();
    basePlan* sheet = view != nullptr ? view->getBasePlanPtr() : nullptr;
    if (sheet == nullptr) {
        return;
    }
    // A plan of another kind leaves the window created by the base class but without view type,
    // floors, icon or fit, since nothing below this check runs.
    if (sheet->which() != kPlanType) {
        reportInternalError(kCadWindowSource, __LINE__, 314009998);
        return;
    }
    // Set before the title and the first paint, because draw paints only types 1 and 2 and
    // getWindowName also chooses by the type.
    view->setViewType(1);
    if (Document* document = view->getDocument()) {
        int16_t reference = view->getReferenceFloor();
        // Floor 2 is preferred as the reference, then floor 0. With neither in the document, the
        // view keeps the reference floor it already had.
        if (document->getFloorPlan(2) != nullptr) {
            reference = 2;
        } else if (document->getFloorPlan(0) != nullptr) {
            reference = 0;
        }
        // The floor commands, the status bar and the floor's CAD plan all
        // start from the floor the view works on: the floor of its plan.
        document->setViewFloors(sheet->getFloorNumber(), reference, view);
    }
    view->startAutoSaveTimer();
    setNativeIcon("IDI_TOVELX0", false);
    view->updateWindowTitle();
    initPageSetup();
    {
        // The braces end the guard right after the fit, so the document gets its transform back
        // before any later step of the window's life.
        const CadWindowStoredView stored(view);
        fitPlanToWindow(false);
    }
    // Set after the first fit, together with the size it was made for. onSize compares against
    // that size and fits again only when the client area really differs.
    mFitPending = true;
    getClientSize(mFitWidth, mFitHeight);
}

void CadWindow::initPageSetup()
{
    TovelView* view = getViewPtr();
    basePlan* sheet = view != nullptr ? view->getBasePlanPtr() : nullptr;
    if (sheet == nullptr) {
        getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "bplan != NULL");
        return;
    }
    sheetSetup* setup = sheet->findSheetSetup();
    // A setup that is already good is left alone, so page settings that came with the plan are not
    // replaced by the defaults.
    if (setup == nullptr || setup->isGood()) {
        return;
    }
    const int preference = sheet->isLayoutDocument() ? kPrefLayoutSheetSetup : kPrefPlanSheetSetup;
    // The preference may hold no object. The built-in default then steps in, chosen by layout or
    // plan and by the metric setting.
    const sheetSetupPreference* defaults = getPrefMgr().getObjectValue<sheetSetupPreference>(preference);
    *setup = defaults != nullptr ? defaults->value
                                 : makeDefaultSheetSetup(preference == kPrefLayoutSheetSetup, gUseMetric != 0);
    // The picture frame was laid out for the old setup, so it is fitted to the new one and the
    // window is drawn again.
    if (sheet->getSheetPicture() != nullptr) {
        sheet->fitPictureFrame(*setup);
        invalidate();
    }
}

void CadWindow::onSize(int32_t width, int32_t height)
{
    // Sizes below 2 pixels leave before the scroll bars and the overlay are touched too, so the
    // last usable layout survives until a real size comes.
    if (width < 2 || height < 2) {
        return;
    }
    TovelView* view = getViewPtr();
    // A 3D window skips this block, since its 2D transform does not drive the picture, but still
    // gets the scroll bar and overlay steps below.
    if (isLive() && view != nullptr && view->isWindowValid() && !is3DView()) {
        // Filled only while the opening fit is pending. It then restores the document's transform
        // at the end of this block, after both the resize and the new fit. Once the user has
        // navigated it stays empty and nothing is put back.
        std::optional<CadWindowStoredView> stored;
        if (mFitPending) {
            stored.emplace(view);
        }
        // A copy is changed and handed back through setTransform2D, which keeps the old scale at
        // hand for the comparison below.
        devTrans copy = view->getTransform();
        const double scale = copy.getDevScale();
        copy.setDeviceSize(width, height);
        view->setTransform2D(copy);
        // An unchanged scale needs no full repaint here; a changed one moves everything already on
        // the screen.
        if (copy.getDevScale() != scale) {
            refreshWindow();
        }
        // The size is recorded before fitting, so a repeated message with the same size, or one
        // arriving during the fit, does not fit again.
        if (mFitPending && (width != mFitWidth || height != mFitHeight)) {
            mFitWidth = width;
            mFitHeight = height;
            // true makes the fit skip its own invalidation and immediate update; the refresh on
            // the next step marks the window for painting instead.
            fitPlanToWindow(true);
            refreshWindow();
        }
    }
    // onIdle sees this flag and updates the scroll bars, so a run of size messages while dragging
    // a border costs one update.
    setRedrawPending(true);
    if (EditingOverlayWindow* overlay = getPlanWindowOverlay()) {
        overlay->reposition(false);
        refreshFeedback();
    }
}

bool CadWindow::canClose()
{
    // The edit is ended before the base class is asked, so it is gone even when the base class
    // then keeps the window open.
    if (mEditInfo != nullptr && mEditInfo->getEdit() != nullptr) {
        resetEdit();
    }
    return basePlanWindow::canClose();
}

void CadWindow::onTimer(uint32_t id)
{
    basePlanWindow::onTimer(id);
    if (isLive() && getViewPtr() != nullptr) {
        getViewPtr()->onTimer(id);
    }
}

void CadWindow::onActivate(bool active)
{
    basePlanWindow::onActivate(active);
    if (active) {
        // The service can be unset, hence the test. The menu bar is chosen before refreshMenus so
        // that the refresh works on the new one.
        if (const auto& setMenuBar = getChildFrameServices().setMenuBarKind) {
            setMenuBar(8);
        }
        refreshMenus();
    }
}

std::string CadWindow::getWindowName() const
{
    const TovelView* view = getViewPtr();
    if (view == nullptr || !view->isWindowValid()) {
        return "Plan";
    }
    switch (view->getViewType()) {
    case 2:
        return "CAD Detail";
    // The empty name makes installAccelerators report an internal error and leave the current
    // accelerators in place.
    case 4:
        return {};
    default:
        return "Plan";
    }
}

void CadWindow::installAccelerators()
{
    const std::string name = getWindowName();
    if (name.empty()) {
        reportInternalError(kCadWindowSource, __LINE__, 314008013);
        return;
    }
    if (const auto& install = getChildFrameServices().installAccelerators) {
        install(name);
    }
}

int32_t CadWindow::onOtherMessage(uint32_t message, uint32_t wParam, int32_t)
{
    if (message == wm::kMenuSelect) {
        // The low word is read as signed, so ids from 0x8000 up turn negative and fall under the
        // limit of 20 as well. For example 0xF120 becomes -3808 and then 0, while 474 passes
        // unchanged.
        int32_t id = static_cast<int16_t>(wParam & 0xFFFF);
        if (id < 20) {
            id = 0;
        }
        showStatusText(id);
    }
    return 1;
}

bool CadWindow::updateMenus(wxMenuBar* menuBar)
{
    basePlanWindow::updateMenus(menuBar);
    if (menuBar == nullptr) {
        return false;
    }
    // Looks the item up on each call and passes over ids the current menu bar lacks. The
    // IsCheckable test is needed because wxWidgets allows Check only on checkable items.
    const auto check = [menuBar](int id, bool on) {
        if (wxMenuItem* item = menuBar->FindItem(id); item != nullptr && item->IsCheckable()) {
            item->Check(on);
        }
    };
    TovelView* view = getViewPtr();
    if (gMenuMgr != nullptr) {
        gMenuMgr->rebuildRecentFiles();
        gMenuMgr->updateColorOffCheck(view);
    }
    updateFloorCommandStates(menuBar);
    // Reference grid and CAD restriction are brought up to date for views of type 1 only; in other
    // views their items keep the state they had.
    if (view != nullptr && view->getViewType() == 1) {
        if (genPlanInfo* settings = view->getGenInfo()) {
            check(20108, settings->getReferenceGrid().mShown);
        }
        check(507, getPrefMgr().getFlag(kPrefCadRestricted));
    }
    check(474, getPrefMgr().getInt(kCrossHairOnPref) != 0);
    // The two items show one preference from both sides, so exactly one of them is meant to be
    // checked.
    check(501, getPrefMgr().getFlag(kDropDownToolbarsPref));
    check(502, !getPrefMgr().getFlag(kDropDownToolbarsPref));
    return false;
}

void CadWindow::onIdle()
{
    // The flag stays set while the window is not live, so the scroll bars are still brought up to
    // date once it is.
    if (isRedrawPending() && isLive()) {
        if (TovelView* view = getViewPtr()) {
            WindUtilState::updateScrollBars(*view);
        }
        setRedrawPending(false);
    }
    processSpatialIndexes();
}

// --- Input ------------------------------------------------------------------------

double CadWindow::wheelZoomFactor(int16_t delta)
{
    // One wheel notch is 120. The result scales the visible extent, so below 1 zooms in and above
    // 1 zooms out: -120 gives 1.1 and 240 gives 0.8.
    const double notches = std::fabs(static_cast<double>(delta)) / 120.0;
    if (delta < 0) {
        return 1.0 + 0.1 * notches;
    }
    if (delta > 0) {
        // Ten notches in one message would give 1.0 - 1.0 = 0 and an empty zoom rectangle, and
        // more would turn it inside out. The lower limit of 0.1 keeps the factor positive.
        return std::max(kSmallestWheelFactor, 1.0 - 0.1 * notches);
    }
    return 1.0;
}

bool CadWindow::onMouseWheel(uint16_t, int16_t delta, int32_t screenX, int32_t screenY)
{
    if (delta == 0) {
        return true;
    }
    // Wheel positions come in screen coordinates, while the zoom below is worked out in client
    // coordinates.
    wxPoint client(screenX, screenY);
    if (wxWindow* canvas = getCanvas()) {
        client = canvas->ScreenToClient(client);
    }
    int32_t width = 0;
    int32_t height = 0;
    getClientSize(width, height);
    // Distance of the pointer from the middle of the client area, because zoomByFactor zooms about
    // the middle and only the shift can hold another point still.
    const double fx = client.x - width / 2.0;
    const double fy = client.y - height / 2.0;
    const double factor = wheelZoomFactor(delta);
    // The shift keeps the plan point under the pointer in place. With a width of 800, the pointer
    // at x = 600 and a factor of 0.9, fx is 200 and the shift 20. The rectangle then runs from 60
    // to 780, and 600 lies three quarters across it, just as it does across the window.
    zoomByFactor(factor, roundToInt(fx - fx * factor), roundToInt(fy - fy * factor));
    return true;
}

int32_t CadWindow::onKeyUp(uint32_t virtualKey, uint32_t keyData)
{
    const int32_t result = basePlanWindow::onKeyUp(virtualKey, keyData);
    // The flag is cleared before the repaint, so later releases of Shift cost nothing until it is
    // set again.
    if (virtualKey == vk::kShift && mShiftPending) {
        mShiftPending = false;
        refreshWindow();
    }
    // The context-menu key opens the menu at the client area's corner.
    if (virtualKey == vk::kApps && isLive()) {
        showEditContextMenu(0, 0);
    }
    return result;
}

bool CadWindow::onDoubleClickRelease(const mouseEvent& event)
{
    basePlanWindow::onDoubleClickRelease(event);
    if (!isLive() || mEditInfo == nullptr) {
        return false;
    }
    // With nothing being edited, a full click is replayed first so that the object under the
    // pointer can become the edit that the double click acts on.
    if (mEditInfo->getEdit() == nullptr) {
        onButtonDown(event);
        onButtonUp(event);
    }
    // Read only now, because the replayed click may have made the edit. If it selected nothing,
    // the double click ends here.
    edit* current = mEditInfo->getEdit();
    if (current == nullptr) {
        return false;
    }
    // Mouse capture is given up before the command runs, since a dialog opened while the edit
    // holds the capture would not get the mouse.
    current->releaseCapture();
    if (current->notifyDoubleClick()) {
        // A behaviour took the double click as part of its work (a break
        // that is to come apart): the point of the double click is the one
        // it waits for, so it acts there at once and no dialog opens.
        onButtonDown(event);
        onButtonUp(event);
    } else {
        onEditCommand(current->getDoubleClickMode());
    }
    // The edit is asked for again because the click or command above may have ended it; current
    // must not be used from here on.
    if (mEditInfo->getEdit() == nullptr && gMenuMgr != nullptr && gFrameWindow != nullptr) {
        gMenuMgr->disableObjectCommands(gFrameWindow->GetMenuBar());
    }
    return true;
}

bool CadWindow::onButtonDown(const mouseEvent& event)
{
    // A click means work on the plan has begun, so a later size change must no longer move it
    // under the user.
    mFitPending = false;
    return basePlanWindow::onButtonDown(event);
}

void CadWindow::scrollBy(int32_t dx, int32_t dy)
{
    // A scroll takes the view over from the fit made at opening: a later
    // size change (the scroll bars coming or going) must not fit it again.
    mFitPending = false;
    basePlanWindow::scrollBy(dx, dy);
}

bool CadWindow::onMiddleButtonDownExtra(const mouseEvent& event)
{
    if (mEditInfo == nullptr || mEditInfo->getMode() == 23456) {
        return false;
    }
    edit* current = mEditInfo->getEdit();
    // An unlocked edit gets the click first. If one of its behaviours takes the point, the mode
    // stays as it is; otherwise the window switches to mode 20043.
    if (current != nullptr && (current->getFlags() & kEditFlagLock) == 0 &&
        current->offerPointToBehaviors(event.x, event.y)) {
        return false;
    }
    setEditMode(20043, false);
    return false;
}

void CadWindow::onScroll(uint32_t code, uint32_t position, uint32_t message)
{
    TovelView* view = getViewPtr();
    if (!isLive() || view == nullptr || !view->isWindowValid()) {
        return;
    }
    // The arrow keys and the bars' arrows step by the plan's own scroll
    // distance in floor plans and CAD details; elsewhere by the default step.
    double step = 0.0;
    const basePlan* sheet = view->getBasePlanPtr();
    // A view without a plan counts as a floor view here; a layout document does not and keeps the
    // default step, which a step of 0 stands for.
    const bool floorView = view->getViewType() == 1 && (sheet == nullptr || !sheet->isLayoutDocument());
    if (floorView || view->getViewType() == 2) {
        if (const genPlanInfo* settings = view->getGenInfo()) {
            // Turns the distance from plan units into device units: a distance of 24 at a scale of
            // 0.5 scrolls by 12.
            step = view->getTransform().getDevScale() * settings->getArrowScrollDistance();
        }
    }
    // Cleared before the scroll, because scroll bars that appear or vanish during it can change
    // the client size, and onSize would then fit the plan again and undo the scroll.
    mFitPending = false;
    const int32_t distance =
        WindUtilState::scrollView(*this, message, code, static_cast<int32_t>(position), step);
    // The cached picture shows the old position, so it is marked stale before the feedback and the
    // paint below.
    markCacheStale();
    refreshFeedback();
    // A scroll by less than half the window paints only the strip it
    // uncovers, at once; a longer one the whole window.
    const genTrans& transform = is3DView() ? static_cast<const genTrans&>(view->getDevTrans3())
                                           : static_cast<const genTrans&>(view->getTransform());
    // Horizontal scrolls are measured against the device width, other messages against the height.
    const double extent = message == wm::kHScroll ? transform.getXDev() : transform.getYDev();
    wxWindow* canvas = getCanvas();
    // At a width of 800 a scroll by 399 updates just the uncovered strip, while one by 400
    // repaints the whole window. Other messages and a window without a canvas also take the full
    // repaint.
    if ((message == wm::kHScroll || message == wm::kVScroll) && 2.0 * std::abs(distance) < extent &&
        canvas != nullptr) {
        canvas->Update();
    } else {
        refreshWindow();
    }
}

// --- Painting -----------------------------------------------------------------------

void CadWindow::onBeforePaint()
{
    basePlanWindow::onBeforePaint();
    TovelView* view = getViewPtr();
    Document* document = view != nullptr ? view->getDocument() : nullptr;
    if (document == nullptr) {
        return;
    }
    // Painting never counts as a change of the document.
    const int32_t changes = document->getChangeCount();
    (void)changes;
}

void CadWindow::onAfterPaint()
{
    basePlanWindow::onAfterPaint();
    // What changed the plan may have changed the edits too (a delete, an
    // undo, a command): the overlay draws them again, and only where its
    // picture then differs is the window painted once more.
    if (EditingOverlayWindow* overlay = getPlanWindowOverlay()) {
        overlay->markNeedsRedraw();
    }
    // Follows the marking above, so the overlay is drawn from the edits as they are after this
    // paint.
    drawOverlay();
    // The undo snapshot a change asked for waits until the change is shown.
    TovelView* view = getViewPtr();
    if (Document* document = view != nullptr ? view->getDocument() : nullptr;
        document != nullptr && document->isSnapshotDeferred()) {
        document->takeDeferredSnapshot();
    }
}

void CadWindow::draw(windContext& context, const WindowRect& update)
{
    TovelView* view = getViewPtr();
    // A minimised window has no visible client area, so neither the picture nor the cache is
    // touched.
    if (getNativeFrame() != nullptr && getNativeFrame()->IsIconized()) {
        return;
    }
    if (view == nullptr || !view->isWindowValid() || view->getBasePlanPtr() == nullptr) {
        return;
    }
    // Lives until draw returns, also when an exception ends the drawing, so the drawing code below
    // runs under the plan's own units.
    UnitSystemGuard units(view->getBasePlanPtr()->isMetricDocument());
    try {
        if (view->getViewType() == 1 || view->getViewType() == 2) {
            draw2D(context, update);
        }
    } catch (const VixException& failure) {
        // Failures are reported and end here, so that a drawing error does not escape into the
        // paint handling and the window stays usable.
        failure.report();
    } catch (...) {
        getMessagingSystem().assertionFailedMessage(kCadWindowSource, __LINE__, kUnknownExceptionCode);
    }
}

void CadWindow::draw2D(windContext& context, const WindowRect& update)
{
    TovelView* view = getViewPtr();
    // Printing and metafile export keep the colour setting their caller chose; the view's colour
    // switch applies to the screen only.
    if (!context.isPrinting() && !context.isMetafileExport()) {
        context.setPrintInColor(!view->isColorOff());
    }
    if (update.isEmpty()) {
        return;
    }
    // The cached picture holds the plan alone, so the edit feedback must be painted over it each
    // time.
    if (hasCachedImage()) {
        drawCachedImage(context, update);
        drawEditFeedback(context, update);
        return;
    }
    const auto start = std::chrono::steady_clock::now();
    {
        // The buffer reaches the window when it ends, before the snapshot.
        const host::DevRect rect{update.left, update.top, update.right, update.bottom};
        doubleBufferContext buffer(context, rect, kPrefDoubleBuffer2D, false);
        drawBackground(buffer, ContextRect{static_cast<double>(update.left), static_cast<double>(update.top),
                                           static_cast<double>(update.right), static_cast<double>(update.bottom)});
        drawSheetObjects(*view->getBasePlanPtr(), buffer,
                         DoubleRect{static_cast<double>(update.left), static_cast<double>(update.top),
                                    static_cast<double>(update.right), static_cast<double>(update.bottom)});
    }
    // Taken after the buffer's block has ended, so the time passed to the cache includes bringing
    // the buffer to the window.
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Outside a partial update the buffer may still hold what the overlay
    // showed over it, which must not become part of the snapshot.
    int32_t width = 0;
    int32_t height = 0;
    getClientSize(width, height);
    // In a client area of 800 by 600, an update of 0, 0, 800, 600 is whole and may be cached. One
    // that ends at 400 is partial and is cached only if the overlay is not in the picture.
    const bool whole = update.left <= 0 && update.top <= 0 && update.right >= width && update.bottom >= height;
    if (whole || !isOverlayInPicture()) {
        cacheClientImage(seconds);
    }
    drawEditFeedback(context, update);
}

void CadWindow::drawEditFeedback(windContext& context, const WindowRect& update)
{
    // Over the plan just painted (never into the draw cache): what the edit
    // overlay shows there.
    if (EditingOverlayWindow* overlay = ensureOverlay()) {
        overlay->paintInto(context, update);
    }
}

// --- View geometry ----------------------------------------------------------------------

void CadWindow::fillWindow()
{
    // Remembered before the fit replaces it; afterwards only the fitted view would be left to
    // remember.
    if (TovelView* view = getViewPtr()) {
        view->rememberView();
    }
    fitPlanToWindow(false);
}

void CadWindow::fitPlanToWindow(bool keepEdit)
{
    TovelView* view = getViewPtr();
    basePlan* sheet = view != nullptr ? view->getBasePlanPtr() : nullptr;
    if (sheet == nullptr) {
        return;
    }
    // The plan is refreshed before it is measured, so that the fit works from its current
    // contents.
    sheet->refresh();
    int32_t width = 0;
    int32_t height = 0;
    getClientSize(width, height);
    devTrans copy = view->getTransform();
    // A window that has no size yet keeps the device size in the transform, as a zero width or
    // height leaves nothing to fit to.
    if (width > 0 && height > 0) {
        copy.setDeviceSize(width, height);
    }
    // The size must reach the view before fitSheetToView, which works on the view and not on this
    // copy.
    view->setTransform2D(copy);
    fitSheetToView(*sheet, *view);
    WindUtilState::updateScrollBars(*view);
    // onSize passes true and asks for its own repaint; opening and Fill Window pass false and have
    // the window updated here.
    if (!keepEdit) {
        view->invalidateWindow(true);
        if (wxWindow* canvas = getCanvas()) {
            updateUnlessChildAwaitsLayout(*canvas);
        }
    }
}

bool CadWindow::zoomByFactor(double factor, int32_t dx, int32_t dy)
{
    TovelView* view = getViewPtr();
    if (!isLive() || view == nullptr) {
        return false;
    }
    const devTrans& transform = view->getTransform();
    // Both sizes are copied out before the zoom, since transform refers to the view's own
    // transform, which the zoom replaces.
    const double w = transform.getXDev();
    const double h = transform.getYDev();
    // Half of the growth goes to each side, which keeps the middle in place when there is no
    // shift. At 800 by 600 a factor of 2 gives a rectangle from -400, -300 to 1200, 900, and 0.5
    // gives 200, 150 to 600, 450.
    const double growX = (w * factor - w) / 2.0;
    const double growY = (h * factor - h) / 2.0;
    const WindowRect rect{roundToInt(dx - growX), roundToInt(dy - growY), roundToInt(dx + w + growX),
                          roundToInt(dy + h + growY)};
    mFitPending = false;
    // Must come before zoomToDeviceRect, so that the view remembered is the one from before the
    // zoom.
    view->rememberView();
    view->zoomToDeviceRect(rect);
    setRedrawPending(true);
    view->invalidateWindow(true);
    return true;
}

// --- Deleting -----------------------------------------------------------------------------

void CadWindow::deleteSelection()
{
    if (mEditInfo == nullptr) {
        return;
    }
    edit* current = mEditInfo->getEdit();
    if (current == nullptr) {
        return;
    }
    // Other plan windows of the document drop their selections first.
    TovelView* view = getViewPtr();
    // Another window may have the same objects under edit, and its selection would outlive them if
    // it were not reset. Windows of other documents keep theirs.
    for (int i = 0; i < kMaxViews; ++i) {
        TovelView* other = getViewSlot(i);
        if (other != nullptr && other != view && other->getDocument() == view->getDocument() &&
            other->getWindow() != nullptr && other->isWindowValid()) {
            other->getWindow()->resetEdit();
        }
    }
    // An edit with neither an object nor entries has nothing to delete, so it is ended without
    // running the command or taking a snapshot.
    if (current->getObject() == nullptr && current->getEntries().empty()) {
        resetEdit();
        return;
    }
    current->offerPointToBehaviors(-1000, -1000);
    current->doCommand(kCommandDelete);
    // The delete may itself have ended the edit, so it is asked for again and only one that is
    // still there is retired.
    if (edit* left = mEditInfo->getEdit()) {
        retireEdit(left, true, true);
    }
    refreshAfterChange();
    snapshotAndRestore();
}

// --- Commands ----------------------------------------------------------------------------

void CadWindow::collectCommandTables(std::vector<const CommandTable*>& tables) const
{
    // Built once on the first call and shared by the windows of this class. The handlers therefore
    // take the window as an argument and capture none, and the pointer pushed below stays valid
    // for the life of the program.
    static const CommandTable table = [] {
        CommandTable t;
        const auto cad = [](mdiWindow& w) -> CadWindow& { return static_cast<CadWindow&>(w); };
        t[kCommandResetEdit] = [](mdiWindow& w, int32_t) { static_cast<CadWindow&>(w).resetEdit(); };
        t[116] = [](mdiWindow&, int32_t) { reportInternalError(kCadWindowSource, __LINE__, 314008777); };
        t[kCommandSelectObjects] = [](mdiWindow& w, int32_t id) {
            auto& window = static_cast<CadWindow&>(w);
            // The current edit is ended before the select mode starts, so the old selection is not
            // carried into it.
            window.resetEdit();
            window.onModeCommand(id);
        };
        // The factor scales the visible extent: 2.0 shows twice as much of the plan and 590 with
        // 0.5 half as much, both about the middle.
        t[403] = [](mdiWindow& w, int32_t) { static_cast<CadWindow&>(w).zoomByFactor(2.0, 0, 0); };
        t[590] = [](mdiWindow& w, int32_t) { static_cast<CadWindow&>(w).zoomByFactor(0.5, 0, 0); };
        t[404] = [](mdiWindow& w, int32_t) { static_cast<CadWindow&>(w).fillWindow(); };
        t[402] = [](mdiWindow& w, int32_t) { static_cast<CadWindow&>(w).onUndoZoom(); };
        t[507] = [](mdiWindow& w, int32_t) {
            getPrefMgr().setFlag(kPrefCadRestricted, !getPrefMgr().getFlag(kPrefCadRestricted));
            // The check mark of this item is set in updateMenus, so the menus are refreshed for
            // the change to show.
            w.refreshMenus();
        };
        t[474] = [](mdiWindow& w, int32_t) { static_cast<CadWindow&>(w).onToggleCrossHair(); };
        t[20108] = [](mdiWindow& w, int32_t) { static_cast<CadWindow&>(w).toggleReferenceGrid(); };
        t[20136] = [](mdiWindow& w, int32_t) { static_cast<CadWindow&>(w).onFitBuilding(); };
        t[395] = [](mdiWindow& w, int32_t) { static_cast<CadWindow&>(w).onOverview(); };
        t[240] = [](mdiWindow& w, int32_t) { static_cast<CadWindow&>(w).onChangeFloor(-1); };
        t[241] = [](mdiWindow& w, int32_t) { static_cast<CadWindow&>(w).onChangeFloor(1); };
        t[680] = [](mdiWindow& w, int32_t) { static_cast<CadWindow&>(w).onAddFloor(); };
        t[683] = [](mdiWindow& w, int32_t) { static_cast<CadWindow&>(w).onAddFoundation(); };
        t[kPolygonDeckCommand] = [](mdiWindow& w, int32_t) { static_cast<CadWindow&>(w).onPolygonShapedDeck(); };
        t[682] = [](mdiWindow& w, int32_t) { static_cast<CadWindow&>(w).onDeleteFloor(false); };
        t[684] = [](mdiWindow& w, int32_t) { static_cast<CadWindow&>(w).onDeleteFloor(true); };
        t[685] = [](mdiWindow& w, int32_t) { static_cast<CadWindow&>(w).onSelectFloors(); };
        const auto mode = [](mdiWindow& w, int32_t id) { static_cast<CadWindow&>(w).onModeCommand(id); };
        // One handler serves the whole list because it is given the command id and passes it on as
        // the mode. An id may be bound once only: a later assignment in this function replaces an
        // earlier one.
        for (const int32_t id :
             {834,   835,   843,   841,   827,   20027, 861,   20006, 20007, 20210, 20211, 20201, 20008, 20009, 20010,
              20202, 20001, 20002, 20003, 20004, 20005, 360,   362,   365,   361,   363,   20080, 20081, 20012, 20013,
              20038, 20039, 769,   795,   341,   342,   343,   344,   340,   546,   503,   544,   545,   543,   550,
              459,   20124, 20128, 424,   20092, 401,   299,   20220, 20237, 107,   837,   367,   563,   646,
              kCommandBaseCabinet, kCommandWallCabinet, kCommandFullHeightCabinet}) {
            t[id] = mode;
        }
        // These ids go straight to setEditMode and do not pass through onModeCommand.
        for (const int32_t id : {844, 20203, 848, 20204, 20206, 20207, 20208, 20209, 20205}) {
            t[id] = [](mdiWindow& w, int32_t command) { static_cast<CadWindow&>(w).setEditMode(command, true); };
        }
        for (const int32_t id : {838, 20238, 20153, 20085, 648, 426}) {
            t[id] = [](mdiWindow& w, int32_t command) { static_cast<CadWindow&>(w).onCommandEdit(command); };
        }
        for (const int32_t id : {249, 20011, 23445, 276, 289, 652, 23446, 20121, 773, 774, 775, 776, 663, 664, 20018,
                                 651}) {
            t[id] = [](mdiWindow& w, int32_t command) { static_cast<CadWindow&>(w).onEditCommand(command); };
        }
        t[kCommandAccurateMove] = [](mdiWindow& w, int32_t) {
            auto& window = static_cast<CadWindow&>(w);
            // Without an active edit the command does nothing.
            if (EditInfo* info = window.getEditInfo(); info != nullptr && info->getActiveEdit() != nullptr) {
                info->getActiveEdit()->setPrecision(10);
            }
        };
        (void)cad;
        return t;
    }();
    // The window's own table goes in before those of the base class, so the list runs from the
    // derived class to the base.
    tables.push_back(&table);
    basePlanWindow::collectCommandTables(tables);
}
