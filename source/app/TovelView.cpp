/*
 * Ties a window, a document and a plan or 3D scene together as one view, and keeps the views in a
 * fixed table of slots with one of them marked as the front view. Each view holds a 2D transform
 * and a 3D one; changes to the 2D transform pass through matchDevTrans3ToPlan so that, for view
 * types 1 and 2, both place the plan alike. Zooming, invalidation, titles, command state and
 * auto-save read the window, document, plan and scene pointers, any of which may be null, so the
 * window and document have to be set before most of them do anything. Loops over the table find
 * sibling views by slot, skipping empty and invalid ones. reset puts a view back in an unused
 * state and leaves its slot in place.
 */
#include "shell/TovelView.h"

#include "foundation/TransformTypes.h"
#include "foundation/devTrans.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <filesystem>
#include <map>
#include <optional>

#include <wx/menu.h>

#include "app/MdiNativeFrame.h"
#include "app/MenuMgr.h"
#include "shell/CommandIds.h"
#include "shell/PickSettings.h"
#include "shell/PrefMgr.h"
#include "app/basePlanWindow.h"
#include "app/frameWindow.h"
#include "app/mdiWindow.h"
#include "app/DialogState.h"
#include "document/Document.h"
#include "document/DocumentViews.h"
#include "document/basePlan.h"
#include "document/cadPlan.h"
#include "edit/EditInfo.h"
#include "edit/edit.h"
#include "materials/ui/matWindow.h"
#include "shell/ToolbarMgr.h"
#include "view3d/camera.h"
#include "error/MessageKind.h"
#include "foundation/CommandData.h"
#include "error/MessagingSystem.h"
#include "foundation/Units.h"
#include "foundation/WindUtilState.h"
#include "document/plan.h"
#include "document/genPlanInfo.h"
#include "model/editGrid.h"
#include "view3d/viewScene.h"
#include "foundation/devTrans3.h"
#include "model/layerGroup.h"
#include "model/layerSet.h"
#include "model/layerSpec.h"
#include "model/lobject.h"
#include "shape/Surface.h"

namespace {

constexpr const char* kTovelViewSource = "tovelview";
// The largest int32_t value. Real window numbers stay below kMaxViews, so this one cannot clash
// with them; assignWindowNumber takes any other value as a number already given.
constexpr int32_t kUnassignedNumber = 2147483647;

// Owns the storage of the views, while the slots are plain pointers that start at that storage.
// Pointing a slot elsewhere or at null destroys no view.
struct ViewTable {
    std::array<TovelView, kMaxViews> views;
    std::array<TovelView*, kMaxViews> slots{};
    TovelView* front = nullptr;
    ViewTable()
    {
        for (size_t i = 0; i < views.size(); ++i) {
            slots[i] = &views[i];
        }
    }
};

ViewTable& viewTable()
{
    // Built on the first call, so code that runs during static initialisation can use the table
    // whatever the order of the source files.
    static ViewTable table;
    return table;
}

} // namespace

// An index outside 0 to kMaxViews - 1 gives null, and so does a slot that was set to null; callers
// have to test the result in both cases.
TovelView* getViewSlot(int index)
{
    if (index < 0 || index >= kMaxViews) {
        return nullptr;
    }
    return viewTable().slots[static_cast<size_t>(index)];
}

// The table takes no ownership of the view, and an index out of range is ignored without a
// message.
void setViewSlot(int index, TovelView* view)
{
    if (index >= 0 && index < kMaxViews) {
        viewTable().slots[static_cast<size_t>(index)] = view;
    }
}

TovelView* getFrontView()
{
    return viewTable().front;
}

void setFrontView(TovelView* view)
{
    viewTable().front = view;
}

const layerGroup& TovelView::getLayerGroupConst() const
{
    if (mDocument) {
        return mDocument->getLayerGroupConst();
    }
    return staticDefaultMainGroup();
}

// Without a document the caller gets the fallback group, which does not belong to this view:
// changes made through it do not reach a document set later.
layerGroup& TovelView::getLayerGroup()
{
    if (mDocument) {
        return mDocument->getLayerGroup();
    }
    return staticDefaultMainGroup();
}

TovelView::TovelView()
    : mPreviousTransform(std::make_unique<devTrans>()), mDevTrans3(std::make_unique<devTrans3>()),
      mTransform(std::make_unique<devTrans>())
{
}

void TovelView::setDocumentHolder(std::shared_ptr<Document> document)
{
    // Compared before the move below, which empties the parameter. Setting the same document again
    // keeps the view's present zoom.
    const bool changed = document.get() != mDocument;
    mDocumentHolder = std::move(document);
    mDocument = mDocumentHolder.get();
    if (changed && mDocument != nullptr) {
        const devTrans& stored = mDocument->getDeviceTransform();
        // The document's transform is taken over only when it has a device size above one pixel in
        // some direction; otherwise the view keeps its own.
        if (stored.getXDev() > 1.0 || stored.getYDev() > 1.0) {
            *mTransform = stored;
            matchDevTrans3ToPlan();
        }
    }
}

void TovelView::setMdiWindow(mdiWindow* window)
{
    mMdiWindow = window;
    // Null when the window is no basePlanWindow, such as a materials list. Code that needs an edit
    // or a 3D window tests mWindow, code that needs just a window tests mMdiWindow.
    mWindow = dynamic_cast<basePlanWindow*>(window);
}

void TovelView::reset()
{
    // Comes first because stopping the timer needs mMdiWindow, which is cleared below.
    stopAutoSaveTimer();
    mDocumentHolder.reset();
    mDocument = nullptr;
    mTaken = false;
    mMdiWindow = nullptr;
    mWindow = nullptr;
    mOpen = false;
    mWindowNumber = 0;
    mLinkedView = -1;
    mShowReference = false;
    mReferenceFloor = 0;
    mHasInvalidArea = false;
    mPlan = nullptr;
    mViewType = 0;
    mPrintPreview = false;
    mColorOff = false;
    mPreviousMode = -1;
    mFloorNumber = -1;
    mPreviousFloor = -1;
    mScene = nullptr;
    mPickTolerance = 0.0;
    mReferenceFlag = false;
    mSnapGrid = nullptr;
    mBoxesWithoutMargin = false;
    *mDevTrans3 = devTrans3();
    *mTransform = devTrans();
    mAutoSaveTicks = 0;
    mAutoSaveStamp = -1;
    // The remembered transform itself is left as it was; with this flag off restorePreviousView
    // does not read it.
    mHasPreviousView = false;
    // A view that has been reset must not stay the front view, or callers of getFrontView would
    // work on one without window and document.
    if (getFrontView() == this) {
        setFrontView(nullptr);
    }
}

// --- Table, identity and title ---------------------------------------------------

int32_t TovelView::assignWindowNumber(const std::string& title)
{
    // A number once given is kept, so a window does not change its number when others open or
    // close.
    if (mWindowNumber != kUnassignedNumber) {
        return mWindowNumber;
    }
    std::array<bool, kMaxViews> used{};
    for (int i = 0; i < kMaxViews; ++i) {
        const TovelView* other = getViewSlot(i);
        if (other == nullptr || other == this || !other->isWindowValid() || other->mMdiWindow == nullptr) {
            continue;
        }
        const int32_t number = other->mWindowNumber;
        // Also skips views still holding kUnassignedNumber and keeps the index into used within
        // its bounds.
        if (number < 0 || number >= kMaxViews) {
            continue;
        }
        wxMDIChildFrame* frame = other->mMdiWindow->getNativeFrame();
        const std::string text = frame != nullptr ? frame->GetTitle().utf8_string() : std::string();
        // A search for part of the text, since the other title may already end in its own number:
        // "House: Floor Plan" is found in "House: Floor Plan - 2".
        if (text.find(title) != std::string::npos) {
            used[static_cast<size_t>(number)] = true;
        }
    }
    int32_t number = 0;
    // Takes the lowest free number: with 0 and 2 in use the result is 1, which a closed window may
    // have left. The bound keeps the index inside the array.
    while (number < kMaxViews - 1 && used[static_cast<size_t>(number)]) {
        ++number;
    }
    mWindowNumber = number;
    return number;
}

std::string TovelView::getViewKindName() const
{
    // The cases below pick words by position, so an entry cannot be removed or moved without
    // changing them.
    static const char* const kWords[] = {"Unknown",         "Floor Plan",     "Detail",        "Layout",
                                         "Materials",       "unused",         "Floor Camera",  "Full Camera",
                                         "Wall Elevation",  "Cross Section",  "Doll House View",
                                         "Full Overview",   "unused",         "Raytrace",      "Framing Overview"};
    switch (mViewType) {
    case 1:
        return kWords[1];
    case 2:
        return kWords[2];
    case 4:
        return kWords[4];
    case 8:
        return kWords[13];
    case 3:
    case 5: {
        // A 3D view is named by the kind of its scene.
        const int16_t kind = mScene != nullptr ? mScene->getViewType() : int16_t(0);
        // An overview with a camera says how that camera projects.
        const camera* sceneCamera = mScene != nullptr ? mScene->getCamera() : nullptr;
        // Ends in a space so that it can stand directly before the name: a scene of kind 2 with a
        // perspective camera gives "Perspective Doll House View". Without a camera it is empty and
        // the name stands alone.
        const std::string projection =
            sceneCamera == nullptr ? std::string()
                                   : std::string(sceneCamera->isPerspective() ? "Perspective" : "Orthographic") + " ";
        switch (kind) {
        case 2:
            return projection + kWords[10];
        case 3:
            return projection + kWords[11];
        case 4:
            return kWords[8];
        case 6:
            return kWords[9];
        case 8:
            return kWords[6];
        case 9:
            return kWords[7];
        default:
            return kWords[0];
        }
    }
    default:
        return kWords[0];
    }
}

// Needs a document, which is not tested here; updateWindowTitle tests it before the call.
std::string TovelView::makeWindowTitle()
{
    std::string title = mDocument->getTitle(false) + ": " + getViewKindName();
    // A 3D view names its camera; a camera without a name adds nothing, nor
    // does the name the program gives a camera at its first drawing (after
    // the title was made): the title stays as the window opened, also when
    // a save names every window's file again.
    const camera* sceneCamera = (mViewType == 3 || mViewType == 5) && mScene != nullptr ? mScene->getCamera() : nullptr;
    if (sceneCamera != nullptr && !sceneCamera->getName().empty() && !sceneCamera->hasDefaultName()) {
        title += " - " + sceneCamera->getName();
    }
    // Asked for only after the view kind and camera name are in the title, because numbers are
    // shared out among windows with the same text.
    const int32_t number = assignWindowNumber(title);
    // A 3D window is made before its scene has its camera, and the camera
    // says how an overview projects: the number is kept only for the title
    // the window has with it, so that a second overview of a plan is told
    // apart from the first.
    if ((mViewType == 3 || mViewType == 5) && (mScene == nullptr || mScene->getCamera() == nullptr)) {
        mWindowNumber = kUnassignedNumber;
    }
    // Numbers count from 0 but are shown from 1, and the first window shows none: number 1 adds "
    // - 2".
    if (number > 0) {
        title += " - " + std::to_string(number + 1);
    }
    return title;
}

void TovelView::updateWindowTitle()
{
    if (mMdiWindow == nullptr || mDocument == nullptr) {
        return;
    }
    if (auto* list = dynamic_cast<matWindow*>(mMdiWindow)) {
        // A materials list names the plan's file and its own list.
        list->setTitle();
    } else if (wxMDIChildFrame* frame = mMdiWindow->getNativeFrame()) {
        frame->SetTitle(wxString::FromUTF8(makeWindowTitle()));
    }
    // The frame shows the title of its active child, so it is told after the child's title has
    // changed.
    if (gFrameWindow != nullptr) {
        gFrameWindow->showActiveChildTitle();
    }
}

void TovelView::updateWindowNavigationItems() const
{
    // Moving between windows needs at least two of them, so the commands are enabled from a count
    // of two valid views.
    int inUse = 0;
    for (int i = 0; i < kMaxViews; ++i) {
        const TovelView* view = getViewSlot(i);
        inUse += view != nullptr && view->isWindowValid() ? 1 : 0;
    }
    // A handler set in the child frame services replaces the menu handling below; the menu bar is
    // then left alone.
    if (const auto& enable = getChildFrameServices().enableWindowNavigation) {
        enable(inUse > 1);
        return;
    }
    wxMenuBar* bar = gFrameWindow != nullptr ? gFrameWindow->GetMenuBar() : nullptr;
    if (bar == nullptr) {
        return;
    }
    for (const int id : {4004, 4006}) {
        // wxMenuBar::Enable expects the item to exist, and the present menu bar may lack it.
        if (bar->FindItem(id) != nullptr) {
            bar->Enable(id, inUse > 1);
        }
    }
}

bool TovelView::isKeyScrollable() const
{
    return mViewType == 1 || mViewType == 2 || mViewType == 4;
}

bool TovelView::isVectorWindow() const
{
    return mMdiWindow != nullptr && mMdiWindow->isVectorView();
}

edit* TovelView::getEdit() const
{
    EditInfo* info = mWindow != nullptr ? mWindow->getEditInfo() : nullptr;
    return info != nullptr ? info->getEdit() : nullptr;
}

edit* TovelView::getMoveEdit() const
{
    EditInfo* info = mWindow != nullptr ? mWindow->getEditInfo() : nullptr;
    return info != nullptr ? info->getMoveEdit() : nullptr;
}

// Gives -1 when there is no plan window or it has no edit info, so -1 has to be told apart from a
// real mode.
int32_t TovelView::getEditMode() const
{
    EditInfo* info = mWindow != nullptr ? mWindow->getEditInfo() : nullptr;
    return info != nullptr ? info->getMode() : -1;
}

// --- Transforms -------------------------------------------------------------------

void TovelView::setTransform2D(const devTrans& transform)
{
    if (transform.getXDev() == 0.0 || transform.getYDev() == 0.0) {
        getMessagingSystem().assertionFailed(kTovelViewSource, __LINE__, -1, "_conv2D.xDev != 0 && _conv2D.yDev != 0");
    }
    *mTransform = transform;
    matchDevTrans3ToPlan();
    // Only a view of type 1 writes its transform back to the document, where setDocumentHolder
    // finds it for the next view. A detail or 3D view leaves the stored one untouched.
    if (mViewType == 1 && mDocument != nullptr) {
        mDocument->getDeviceTransform() = transform;
    }
}

WindowRect TovelView::getDeviceRect() const
{
    // Rounded up so that a partly covered last pixel still belongs to the window: a width of 799.2
    // gives 800.
    return WindowRect{0, 0, static_cast<int32_t>(std::ceil(mTransform->getXDev())),
                      static_cast<int32_t>(std::ceil(mTransform->getYDev()))};
}

void TovelView::setDeviceSize(double width, double height)
{
    // Changed in a copy and handed to setTransform2D, so that a resize also updates the 3D
    // transform and the one stored in the document.
    devTrans copy = *mTransform;
    copy.setDeviceSize(width, height);
    setTransform2D(copy);
}

void TovelView::zoomToDeviceRect(const WindowRect& rect)
{
    zoomToDeviceArea(DoubleRect{double(rect.left), double(rect.top), double(rect.right), double(rect.bottom)});
}

void TovelView::zoomToDeviceArea(const DoubleRect& area)
{
    const double scale = mTransform->getDevScale();
    const double unit = gUseMetric != 0 ? 2.5 : 1.0;
    // The limits are given in plan measure and turned into device measure by the present scale, so
    // that they bound the plan area shown however far the view is already zoomed.
    const double maxSide = scale * 10000000.0 * unit;
    const double minSide = scale * 0.05 * unit;
    double left = area.x0;
    double top = area.y0;
    double right = area.x1;
    double bottom = area.y1;
    const double w = right - left;
    const double h = std::fabs(bottom - top);
    const double limitedW = std::max(std::min(w, maxSide), minSide);
    const double limitedH = std::max(std::min(h, maxSide), minSide);
    // The excess or shortage is split between both sides, which keeps the centre. A width of 10
    // with a least side of 20 gives dw = -10: left moves out by 5, right by 5.
    const double dw = w - limitedW;
    const double dh = h - limitedH;
    left += dw / 2.0;
    right -= dw / 2.0;
    top += dh / 2.0;
    bottom -= dh / 2.0;
    // A box without width cannot be fitted. It takes its width from the height: left and right
    // both 50 with a height of 40 become 30 and 70. With both sides zero it ends up 2 wide and 2
    // high.
    if (right - left == 0.0) {
        const double half = bottom - top != 0.0 ? std::fabs(bottom - top) / 2.0 : 1.0;
        left -= half;
        right += half;
    }
    if (bottom - top == 0.0) {
        const double half = right - left != 0.0 ? std::fabs(right - left) / 2.0 : 1.0;
        top -= half;
        bottom += half;
    }
    if (viewScene* scene = is3DView() ? mScene : nullptr) {
        // A 3D view zooms its scene's picture: the scene projects its faces
        // with the zoomed transform and every window showing it follows;
        // the scene's camera then stands where the zoomed view does.
        mDevTrans3->fitToBox(DoubleRect{left, top, right, bottom});
        scene->setConv3D(*mDevTrans3);
        if (scene->getCamera() != nullptr) {
            scene->storeCameraView(*mDevTrans3);
        }
        return;
    }
    mTransform->fitToBox(DoubleRect{left, top, right, bottom});
    // The transform is already fitted in place; this call is still needed to match the 3D
    // transform and, for type 1, to store the result in the document.
    setTransform2D(*mTransform);
}

// Keeps one step only: a second call replaces the view remembered by the first.
void TovelView::rememberView()
{
    *mPreviousTransform = *mTransform;
    mHasPreviousView = true;
    // A 3D view keeps its previous view in its scene.
    if (viewScene* scene = is3DView() ? mScene : nullptr) {
        scene->rememberView(*mDevTrans3);
    }
}

void TovelView::restorePreviousView()
{
    if (!mHasPreviousView) {
        return;
    }
    // The step is used up here, so a second call does nothing until rememberView has run again.
    mHasPreviousView = false;
    devTrans previous = *mPreviousTransform;
    // The window may have been resized since the view was remembered; the old view is shown at the
    // present size, not the old one.
    previous.setDeviceSize(mTransform->getXDev(), mTransform->getYDev());
    setTransform2D(previous);
    if (viewScene* scene = is3DView() ? mScene : nullptr) {
        devTrans3 previous3D = *mDevTrans3;
        // The scene fills previous3D only where it has a view to give back. On false the current
        // 3D transform stays.
        if (scene->restoreView(previous3D)) {
            previous3D.setDeviceSize(mDevTrans3->getXDev(), mDevTrans3->getYDev());
            *mDevTrans3 = previous3D;
            scene->setConv3D(previous3D);
            if (scene->getCamera() != nullptr) {
                scene->storeCameraView(*mDevTrans3);
            }
        }
    }
    // Done last, as the scroll bars have to follow the restored transforms.
    WindUtilState::updateScrollBars(*this);
}

// --- Invalidation -------------------------------------------------------------------

void TovelView::invalidateWindow(bool markStale)
{
    if (mMdiWindow == nullptr) {
        return;
    }
    // The mark is set before the repaint is requested, so the paint that follows finds it.
    if (markStale) {
        mMdiWindow->markCacheStale();
    }
    mMdiWindow->invalidate();
}

void TovelView::invalidateRect(const WindowRect* rect, bool markStale)
{
    if (mMdiWindow == nullptr) {
        return;
    }
    if (markStale) {
        mMdiWindow->markCacheStale();
    }
    // A null rectangle stands for the whole window.
    if (rect != nullptr) {
        mMdiWindow->invalidateRect(*rect);
    } else {
        mMdiWindow->invalidate();
    }
}

void TovelView::invalidateObject(lobject* object, int32_t mode)
{
    // Mode 2 both updates the object and draws its areas at once.
    constexpr int32_t kInvalidateAndUpdate = 2;
    if (mPlan != nullptr) {
        mPlan->invalidateObject(object, mode, mode == kInvalidateAndUpdate);
    }
}

void TovelView::addInvalidArea(double left, double top, double right, double bottom)
{
    // Grows one rectangle round all areas added so far: 10,10,20,20 joined with 15,5,30,18 gives
    // 10,5,30,20. Areas far apart therefore also include the space between them.
    if (mHasInvalidArea) {
        mInvalidArea[0] = std::min(mInvalidArea[0], left);
        mInvalidArea[1] = std::min(mInvalidArea[1], top);
        mInvalidArea[2] = std::max(mInvalidArea[2], right);
        mInvalidArea[3] = std::max(mInvalidArea[3], bottom);
    } else {
        mInvalidArea[0] = left;
        mInvalidArea[1] = top;
        mInvalidArea[2] = right;
        mInvalidArea[3] = bottom;
        mHasInvalidArea = true;
    }
}

void TovelView::flushInvalidArea()
{
    if (!mHasInvalidArea) {
        return;
    }
    // Cleared before the repaint is requested, so that the next area added starts a new rectangle
    // and does not grow this one.
    mHasInvalidArea = false;
    // Rounded outward so that no partly touched pixel is missed: 10.4 to 20.2 becomes 10 to 21.
    const WindowRect rect{static_cast<int32_t>(std::floor(mInvalidArea[0])),
                          static_cast<int32_t>(std::floor(mInvalidArea[1])),
                          static_cast<int32_t>(std::ceil(mInvalidArea[2])),
                          static_cast<int32_t>(std::ceil(mInvalidArea[3]))};
    invalidateRect(&rect, true);
}

namespace {

// The smallest rectangle of whole pixels that holds the two device points.
WindowRect enclosingRect(const Location2& a, const Location2& b)
{
    // A transform may swap the order of the corners, for instance where an axis runs the other
    // way, so the smaller and larger values are sorted out before rounding outward.
    return WindowRect{static_cast<int32_t>(std::floor(std::min(a.x, b.x))),
                      static_cast<int32_t>(std::floor(std::min(a.y, b.y))),
                      static_cast<int32_t>(std::ceil(std::max(a.x, b.x))),
                      static_cast<int32_t>(std::ceil(std::max(a.y, b.y)))};
}

} // namespace

void TovelView::invalidateInAllViews(const WindowRect* rect)
{
    invalidateRect(rect, true);
    // Only a view of type 1 with a document and a plan passes the change on; for others the work
    // ends with their own window.
    if (mViewType != 1 || mDocument == nullptr || mPlan == nullptr) {
        return;
    }
    // The plan area of the rectangle, shown wherever the other windows of the
    // document place it.
    Location2 planA;
    Location2 planB;
    if (rect != nullptr) {
        // The corners go through plan coordinates because each window has its own zoom: this
        // view's transform leads to the plan, the other view's leads from there to its pixels.
        planA = mTransform->deviceToPlan(Location2(rect->left, rect->top));
        planB = mTransform->deviceToPlan(Location2(rect->right, rect->bottom));
    }
    std::vector<TovelView*> views;
    collectPlanViews(mDocument, mPlan, views);
    for (TovelView* other : views) {
        if (other == this) {
            continue;
        }
        if (rect == nullptr) {
            other->invalidateRect(nullptr, true);
            continue;
        }
        const devTrans& transform = other->getTransform();
        const WindowRect there = enclosingRect(transform.planToDevice(planA), transform.planToDevice(planB));
        other->invalidateRect(&there, true);
    }
}

bool TovelView::isShownInPlan(const basePlan* shown) const
{
    if (!isWindowValid() || mPlan == nullptr) {
        return false;
    }
    if (mPlan == shown) {
        return true;
    }
    // Views of type 1 and 4 show no plan besides their own, which has just been compared.
    if (mViewType == 1 || mViewType == 4 || mScene == nullptr || mDocument == nullptr) {
        return false;
    }
    // A 3D view shows the plans of the floors its scene is built from.
    if (mScene->getFloorPlan() == shown) {
        return true;
    }
    for (const int16_t floor : mScene->getCollectedFloors()) {
        if (shown != nullptr && mDocument->getFloorPlan(floor) == shown) {
            return true;
        }
    }
    return false;
}

// --- Command availability -------------------------------------------------------------

int TovelView::getCommandWindowKind(int flags) const
{
    // This flag outranks the window: kind 11 is answered whatever the view shows.
    if ((flags & 0x8000) != 0) {
        return 11;
    }
    if (is3DView() || mViewType == 8) {
        return getCommandWindowKind3D();
    }
    switch (mViewType) {
    case 2:
        return 14;
    case 4:
        return 4;
    default:
        return 0;
    }
}

int TovelView::getCommandWindowKind3D() const
{
    if (mViewType == 8) {
        return 9;
    }
    if (mViewType == 4) {
        return 4;
    }
    if (!is3DView()) {
        return 0;
    }
    // A 3D window can exist before its scene does; it then counts as kind 1, like the scene kinds
    // not listed below.
    if (mScene == nullptr) {
        return 1;
    }
    switch (mScene->getViewType()) {
    case 2:
    case 3:
    case 7:
    case 8:
    case 9:
        return 3;
    default:
        return 1;
    }
}

// --- Scoped transform ---------------------------------------------------------------------

TovelView::selectConv::selectConv(TovelView* view, const devTrans& transform) : mView(view)
{
    if (mView == nullptr) {
        getMessagingSystem().assertionFailed(kTovelViewSource, __LINE__, -1, "view != NULL");
        return;
    }
    // Both transforms are saved, because setTransform may rebuild the 3D one from the 2D one.
    mSaved = std::make_unique<devTrans>(*mView->mTransform);
    mSaved3 = std::make_unique<devTrans3>(*mView->mDevTrans3);
    // setTransform, unlike setTransform2D, does not write to the document, so a temporary
    // transform leaves no trace there.
    mView->setTransform(transform);
}

// Puts the saved values straight back, without matching them again. The view has to outlive this
// object, and nested ones have to end in reverse order, as they do when they are local variables.
TovelView::selectConv::~selectConv()
{
    if (mView == nullptr) {
        return;
    }
    *mView->mTransform = *mSaved;
    *mView->mDevTrans3 = *mSaved3;
}

// --- Auto-save ----------------------------------------------------------------------

void TovelView::startAutoSaveTimer()
{
    if (!isWindowValid() || mPlan == nullptr || mPlan->getPlanPtr() == nullptr) {
        return;
    }
    // The stamp has two uses: -1 says that no timer runs, and 0 or more is the document's change
    // count at the last copy.
    mAutoSaveStamp = -1;
    mAutoSaveTicks = 0;
    auto* native = mMdiWindow != nullptr ? dynamic_cast<MdiNativeFrame*>(mMdiWindow->getNativeFrame()) : nullptr;
    if (native != nullptr && native->startTimer(static_cast<int>(kAutoSaveTimerId), kAutoSaveTickMs)) {
        // Starting from 0 means that a document with a change count of 0 is not copied.
        mAutoSaveStamp = 0;
    } else {
        getMessagingSystem().report(kTovelViewSource, __LINE__, kError, 272030010, nullptr, {});
    }
}

void TovelView::stopAutoSaveTimer()
{
    if (mAutoSaveStamp >= 0 && mMdiWindow != nullptr) {
        if (auto* native = dynamic_cast<MdiNativeFrame*>(mMdiWindow->getNativeFrame())) {
            native->stopTimer(static_cast<int>(kAutoSaveTimerId));
        }
    }
    mAutoSaveStamp = -1;
}

void TovelView::onTimer(uint32_t id)
{
    if (id != kAutoSaveTimerId || mAutoSaveStamp < 0) {
        return;
    }
    ++mAutoSaveTicks;
    const int32_t minutes = getPrefMgr().getInt(kPrefAutosave);
    // Two ticks count as one minute: a setting of 5 is due at the 10th tick. Zero or less turns
    // auto-save off, and testing that first keeps the cast to unsigned from seeing a negative
    // number.
    if (minutes <= 0 || mAutoSaveTicks < 2u * static_cast<uint32_t>(minutes)) {
        return;
    }
    // Puts the copy off while something is being moved. The tick count is kept, so the next tick
    // tries again.
    if (getMoveEdit() != nullptr) {
        return;
    }
    // After a failure the count stays past the limit, so the next tick tries again without waiting
    // a full interval.
    if (autoSave()) {
        mAutoSaveTicks = 0;
    }
}

// Answers true when a copy was written or none was needed, and false when it has to be tried
// again, which onTimer uses to decide whether a new interval starts.
bool TovelView::autoSave()
{
    if (gFrameWindow == nullptr || gCurrentDialogId != 0 || getMessagingSystem().isShowingMessage() ||
        mAutoSaveStamp < 0 || mDocument == nullptr) {
        return false;
    }
    const int32_t changes = mDocument->getChangeCount();
    // Nothing has changed since the last copy, so this counts as success and the interval starts
    // again.
    if (changes == mAutoSaveStamp) {
        return true;
    }
    // A plan saved since its last change has nothing the file lacks: a copy
    // now would only be offered later as something to recover.
    if (mDocument->getUnsavedChanges() <= 0 && !mDocument->getFileName().empty()) {
        mAutoSaveStamp = changes;
        return true;
    }
    // The copy is replaced only by a complete new one, and the stamp moves
    // only once it is written, so that a failed write is tried again. The
    // copy is no save of the document: it keeps its unsaved changes.
    if (!mDocument->writeAutoSaveCopy()) {
        return false;
    }
    mAutoSaveStamp = changes;
    return true;
}

// --- New objects ----------------------------------------------------------------------

bool TovelView::ensureLayerUsable(int32_t layerId)
{
    std::shared_ptr<layerSet> set = getLayerSet();
    std::shared_ptr<layerSpec> spec = set != nullptr ? set->getLayer(LayerID(layerId)) : nullptr;
    // A layer that cannot be found puts nothing in the way of the new object.
    if (spec == nullptr) {
        return true;
    }
    if (!spec->isDisplayed()) {
        const int answer = getMessagingSystem().ask(kTovelViewSource, __LINE__, kQuestion, 272032250, kButtonsYesNo,
                                                    MessageValues{MessageValue(spec->getName())});
        // Answering no does not refuse the layer: the object may go on a hidden one. Only a lock
        // makes the result false, so a layer both hidden and locked brings up both messages.
        if (answer == kAnswerYes) {
            spec->setDisplayed(true);
            if (mWindow != nullptr) {
                invalidateWindow(true);
            }
        }
    }
    if (spec->isLocked()) {
        getMessagingSystem().report(kTovelViewSource, __LINE__, kWarning, 272032252, nullptr, {});
        return false;
    }
    return true;
}

// Takes over the object only when refusing it: on false a non-null object has been deleted and the
// caller must drop its pointer. On true it still belongs to the caller. It must have been made
// with new and not yet be held by a plan.
bool TovelView::acceptNewObject(lobject* object)
{
    if (object == nullptr) {
        return false;
    }
    if (ensureLayerUsable(object->getEffectiveLayerId())) {
        return true;
    }
    if (mPlan != nullptr) {
        invalidateWindow(true);
    }
    delete object;
    return false;
}

// --- Command state ----------------------------------------------------------------------

void TovelView::updateCommandState(int flags)
{
    // Menu and toolbar updates below may lead back here; such an inner call returns at once and
    // leaves the work to the outer one.
    static int depth = 0;
    if (depth > 0) {
        return;
    }
    ++depth;
    // Lowers the depth on every way out, including the early return without a menu bar. Were the
    // depth left at 1, every later call would do nothing.
    struct Leave {
        ~Leave() { --depth; }
    } leave;
    wxMenuBar* bar = gFrameWindow != nullptr ? gFrameWindow->GetMenuBar() : nullptr;
    if (bar == nullptr) {
        return;
    }
    const int kind = getCommandWindowKind(flags);
    if ((flags & 0x8000) == 0) {
        // The commands of the window's kind become available, the others not;
        // the window's own state then refines its menus.
        ToolbarMgr::getInstance().setPadState(kind, false);
        CommandData::enableForWindowKind(kind);
        ToolbarMgr::getInstance().updateDropDownButtons();
    }
    if ((flags & 0x8000) == 0 && mMdiWindow != nullptr) {
        mMdiWindow->refreshMenus();
        mMdiWindow->updatePrintPreviewItem();
        // These settings follow refreshMenus so that they hold whatever it did to the same items.
        if (mViewType == 4 && bar->FindItem(kCommandDelete) != nullptr) {
            bar->Enable(kCommandDelete, false);
        }
        if (bar->FindItem(kCommandPaste) != nullptr) {
            bar->Enable(kCommandPaste, false);
        }
    }
    // The edit toolbar shows the commands of the plan window's active edit;
    // without one its buttons go.
    if (mWindow != nullptr && mWindow->isPlanWindow()) {
        EditInfo* info = mWindow->getEditInfo();
        if (edit* active = info != nullptr ? info->getActiveEdit() : nullptr) {
            active->updateToolbar();
        } else {
            ToolbarMgr::getInstance().clearEditToolbar();
        }
    }
    updateWindowNavigationItems();
}

void TovelView::setTransform(const devTrans& transform)
{
    *mTransform = transform;
    matchDevTrans3ToPlan();
}

void TovelView::setViewType(int type)
{
    // Set before the match, which depends on the type: a view that becomes type 1 or 2 gets its 3D
    // transform here.
    mViewType = type;
    matchDevTrans3ToPlan();
}

void TovelView::matchDevTrans3ToPlan()
{
    // Other view types keep the 3D transform set by their camera, which must not be overwritten
    // from the 2D one.
    if (mViewType != 1 && mViewType != 2) {
        return;
    }
    const double width = mTransform->getXDev();
    const double height = mTransform->getYDev();
    // Written as a negated comparison so that NaN is turned away together with zero and negative
    // sizes.
    if (!(width > 0.0) || !(height > 0.0)) {
        return;
    }
    // A parallel camera straight above the plan origin, then zoomed and
    // panned until it scales and places the plan as the 2D transform does.
    devTrans3 top(width, height);
    top.placeCamera(Location3(), 100.0, 0.0, 0.0);
    top.matchDevTrans(*mTransform);
    *mDevTrans3 = top;
}

// Defined here because the unique_ptr members need the complete devTrans and devTrans3 types to
// delete them.
TovelView::~TovelView() = default;

double TovelView::getPickTolerance() const
{
    // A tolerance set on the view goes before the one worked out from the pick settings.
    if (mPickTolerance > 0.0) {
        return mPickTolerance;
    }
    // Pixels over pixels per plan unit: a click picks as far from an object
    // on the screen at every zoom.
    const double scale = std::fabs(getTransform().getScaleX());
    // A scale of zero, NaN or infinity gives no usable tolerance, so 0.0 is returned in place of a
    // division by it.
    if (!(scale > 0.0) || !std::isfinite(scale)) {
        return 0.0;
    }
    // With a pick distance of 5 pixels, a scale of 10 gives 0.5 plan units and a scale of 2 gives
    // 2.5.
    return static_cast<double>(getPickSettings().mPickDistance) / scale;
}

bool TovelView::is3DView() const
{
    // Asks the window and not mViewType, so a view of a 3D type still answers false until its plan
    // window is set.
    return mWindow && mWindow->is3DView();
}

void TovelView::refresh()
{
    if (mWindow) {
        mWindow->refreshWindow();
    }
}

std::shared_ptr<const Surface> TovelView::getDefaultSurface() const
{
    return Surface::sharedDefault();
}

Vector3 TovelView::getViewDirection() const
{
    return Vector3::fromLocation3(mDevTrans3->getViewOffset());
}

void TovelView::setViewDirection(const Vector3& direction)
{
    CameraPlacement camera;
    Location3 offset;
    offset += direction;
    // The segment runs through the origin, from minus the direction to plus the direction: for
    // 0,0,-1 the eye is at 0,0,1 and the far end at 0,0,-1.
    Location3 eye;
    eye -= direction;
    camera.viewSegment = segment3(eye, offset);
    mDevTrans3->placeFromCamera(camera);
}

genPlanInfo* TovelView::getGenInfo() const
{
    return mDocument != nullptr ? mDocument->getGenInfo() : nullptr;
}

editGrid* TovelView::getSnapGrid() const
{
    // A grid set on the view goes first. Otherwise only plan windows have one, and the pointer
    // then leads into the document's plan info, so it must not be kept longer than that.
    if (mSnapGrid != nullptr) {
        return mSnapGrid;
    }
    if (mWindow == nullptr || !mWindow->isPlanWindow()) {
        return nullptr;
    }
    genPlanInfo* info = getGenInfo();
    return info != nullptr ? &info->getSnapGrid() : nullptr;
}

namespace {

// The plan's colour display option where the plan keeps display options:
// the defaults of a floor's document, or a CAD plan's own.
std::optional<bool> planColorOffOption(const basePlan* shown)
{
    if (const auto* floor = dynamic_cast<const plan*>(shown); floor != nullptr && floor->getGenInfo() != nullptr) {
        return floor->hasDisplayOption(TovelView::kColorOffOption);
    }
    if (const auto* sheet = dynamic_cast<const cadPlan*>(shown)) {
        return sheet->hasDisplayOption(TovelView::kColorOffOption);
    }
    // No value, as opposed to false, tells the callers to fall back on the view's own mColorOff.
    return std::nullopt;
}

} // namespace

bool TovelView::isColorOff() const
{
    // A print preview follows the printing preference and ignores the plan's option. The sense is
    // reversed: printing in colour set to 0 means colour off.
    if (mPrintPreview) {
        return getPrefMgr().values().getInt(kPrefPrintInColor) == 0;
    }
    return planColorOffOption(mPlan).value_or(mColorOff);
}

void TovelView::setColorOff(bool on)
{
    // Every paint of the active window confirms the option: only a change
    // reaches the menus.
    if (planColorOffOption(mPlan).value_or(mColorOff) == on) {
        return;
    }
    // The cases have to match those of planColorOffOption. If the option were written somewhere
    // else than it is read, the test above would see a change at every paint.
    if (auto* floor = dynamic_cast<plan*>(mPlan); floor != nullptr && floor->getGenInfo() != nullptr) {
        floor->setDisplayOption(kColorOffOption, on);
    } else if (auto* sheet = dynamic_cast<cadPlan*>(mPlan)) {
        sheet->setDisplayOption(kColorOffOption, on);
    } else {
        mColorOff = on;
    }
    if (gMenuMgr != nullptr) {
        gMenuMgr->updateColorOffCheck(this);
    }
}

std::array<uint32_t, 4> TovelView::getDisplayOptions() const
{
    std::array<uint32_t, 4> words{};
    if (const auto* floor = dynamic_cast<const plan*>(mPlan)) {
        if (floor->getGenInfo() != nullptr) {
            words = floor->getDisplayOptions();
        }
    } else if (const auto* sheet = dynamic_cast<const cadPlan*>(mPlan)) {
        for (int bit = 0; bit < 128; ++bit) {
            if (sheet->hasDisplayOption(bit)) {
                // Packs 128 options into four words of 32 bits: option 37 sets bit 5 of word 1.
                words[static_cast<size_t>(bit / 32)] |= uint32_t(1) << (bit % 32);
            }
        }
    } else if (const auto* scene = dynamic_cast<const viewScene*>(mPlan)) {
        words = scene->getDisplayOptions();
    }
    return words;
}

bool TovelView::isLive() const
{
    return (mWindow != nullptr && mWindow->isCreated()) || mOpen;
}

plan* TovelView::getPlanPtr() const
{
    return mPlan != nullptr ? mPlan->getPlanPtr() : nullptr;
}

// With a scene the view keeps its mPlan and the scene is moved to the floor; without one the
// floor's plan becomes the view's own. A missing document gives a null plan in both cases.
void TovelView::showFloor(int16_t floor)
{
    mFloorNumber = floor;
    plan* floorPlan = mDocument != nullptr ? mDocument->getFloorPlan(floor) : nullptr;
    if (viewScene* scene = mScene) {
        scene->setFloorNumber(floor);
        scene->setFloorPlan(floorPlan);
        // Called after the floor number and plan are set, so that the scene follows the new floor
        // and not the one before.
        scene->followFloor();
    } else {
        mPlan = floorPlan;
    }
    refresh();
}

bool TovelView::isSharedScene() const
{
    if (mScene == nullptr) {
        return false;
    }
    for (int i = 0; i < kMaxViews; ++i) {
        const TovelView* other = getViewSlot(i);
        // Compares the scene objects themselves: two views of the same plan with separate scenes
        // do not count as sharing.
        if (other != nullptr && other != this && other->isWindowValid() && other->getViewScene() == mScene) {
            return true;
        }
    }
    return false;
}
