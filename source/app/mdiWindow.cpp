#include "app/mdiWindow.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <exception>

#include <wx/app.h>
#include <wx/dcclient.h>
#include <wx/image.h>
#include <wx/menu.h>

#include "app/MdiNativeFrame.h"
#include "shell/statusBar.h"
#include "shell/CommandIds.h"
#include "shell/PrefMgr.h"
#include "shell/StatusText.h"
#include "shell/TovelView.h"
#include "shell/UpdateSuspension.h"
#include "app/basePlanWindow.h"
#include "app/frameWindow.h"
#include "document/Document.h"
#include "document/PlanFileCommands.h"
#include "document/basePlan.h"
#include "cad/picture.h"
#include "images/pictframe.h"
#include "dialogs/selectPaperDlg.h"
#include "draw/windContext.h"
#include "error/MessageKind.h"
#include "error/MessagingSystem.h"
#include "error/VixException.h"
#include "foundation/Units.h"
#include "foundation/WindUtilState.h"
#include "foundation/devTrans.h"
#include "foundation/devTrans3.h"
#include "library/libraryManager.h"
#include "library/ui/DockedLibraryPanel.h"
#include "host/DrawDevice.h"
#include "host/KeyState.h"

int16_t gMdiMessageDepth = 0;
bool gSwallowNextRelease = false;

namespace {

constexpr const char* kMdiWindowSource = "MdiWind";
constexpr int kViewTableFullMessage = 272012035;
constexpr int32_t kUnassignedWindowNumber = 2147483647;
// The update rectangle grows by this much when it becomes the drawing area.
constexpr double kPaintGrowth = 20.0;
// Scroll messages this soon after a wheel message are dropped.
constexpr uint64_t kWheelScrollGapMs = 100;
// "Use Bitmap Draw Cache".
constexpr int kUseBitmapDrawCachePref = 157;

std::vector<mdiWindow*>& childList()
{
    static std::vector<mdiWindow*> list;
    return list;
}

// Whether the active child was maximized when a child was last sized; a
// new window without an active child starts the same way.
bool gActiveChildMaximized = false;

uint64_t steadyMilliseconds()
{
    using namespace std::chrono;
    return static_cast<uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

MdiClock& clockSlot()
{
    static MdiClock clock = nullptr;
    return clock;
}

int buttonsDown()
{
    int count = 0;
    for (const host::Key key : {host::Key::LeftButton, host::Key::RightButton, host::Key::MiddleButton,
                                host::Key::ExtraButton1, host::Key::ExtraButton2}) {
        count += host::isKeyDown(key) ? 1 : 0;
    }
    return count;
}

bool isPressMessage(uint32_t message)
{
    return message == wm::kLButtonDown || message == wm::kLButtonDblClk || message == wm::kRButtonDown ||
           message == wm::kMButtonDown || message == wm::kXButtonDown;
}

bool isReleaseMessage(uint32_t message)
{
    return message == wm::kLButtonUp || message == wm::kRButtonUp || message == wm::kMButtonUp ||
           message == wm::kXButtonUp;
}

// Counts the nesting of the window procedure; shows the messages queued
// meanwhile when the outermost message is done.
class MessageDepth {
public:
    MessageDepth() { ++gMdiMessageDepth; }
    ~MessageDepth()
    {
        --gMdiMessageDepth;
        if (gMdiMessageDepth == 0) {
            getMessagingSystem().flushDeferredMessages();
        }
    }
    MessageDepth(const MessageDepth&) = delete;
    MessageDepth& operator=(const MessageDepth&) = delete;
};

template <class Work>
void reportingFailures(int line, Work&& work)
{
    try {
        work();
    } catch (const VixException& failure) {
        failure.report();
    } catch (...) {
        getMessagingSystem().assertionFailedMessage(kMdiWindowSource, line, kUnknownExceptionCode);
    }
}

bool isViewInUse(const TovelView* view)
{
    return view != nullptr && view->isWindowValid();
}

// A view knows plan windows as its window; a window of another kind (the
// materials list) is its own view's window once it has its frame.
bool hasWindowedView(const TovelView* view, const mdiWindow* window, bool hasFrame)
{
    return view != nullptr && (view->isWindowValid() || (view->getMdiWindow() == window && hasFrame));
}

} // namespace


MdiClock setMdiClock(MdiClock clock)
{
    const MdiClock previous = clockSlot();
    clockSlot() = clock;
    return previous;
}

ChildFrameServices& getChildFrameServices()
{
    static ChildFrameServices services;
    return services;
}

uint64_t mdiWindow::nowMilliseconds()
{
    return clockSlot() != nullptr ? clockSlot()() : steadyMilliseconds();
}

TovelView* takeFreeView()
{
    for (int i = 0; i < kMaxViews; ++i) {
        TovelView* view = getViewSlot(i);
        if (view != nullptr && !isViewInUse(view) && !view->isTaken()) {
            return view;
        }
    }
    return nullptr;
}

bool isViewTableFull()
{
    if (takeFreeView() != nullptr) {
        return false;
    }
    getMessagingSystem().report(kMdiWindowSource, __LINE__, kError, kViewTableFullMessage, nullptr, {});
    return true;
}

const std::vector<mdiWindow*>& getChildWindows()
{
    return childList();
}

namespace {

// The child being told that it is now the active one. The toolkit tells it
// while its tab is still switching, when it still names the old child as the
// active one; what the activation refreshes (menus, command states) must see
// the new one.
mdiWindow*& activatingChild()
{
    static mdiWindow* child = nullptr;
    return child;
}

} // namespace

mdiWindow* getActiveChildWindow()
{
    if (gFrameWindow == nullptr) {
        return nullptr;
    }
    if (mdiWindow* activating = activatingChild()) {
        return activating;
    }
    auto* native = dynamic_cast<MdiNativeFrame*>(gFrameWindow->GetActiveChild());
    return native != nullptr ? native->getOwner() : nullptr;
}

// --- Construction -------------------------------------------------------------

mdiWindow::mdiWindow() = default;

mdiWindow::mdiWindow(basePlan* plan, std::shared_ptr<Document> document, const devTrans* transform,
                     uint16_t windowFlags)
    : mWindowFlags(windowFlags), mView(takeFreeView()), mPlan(plan), mLive(true), mDocument(std::move(document))
{
    mLastButtonDown.clear();
    if (mView == nullptr) {
        mLive = false;
        return;
    }
    mView->setTaken(true);
    mView->setBasePlanPtr(plan);
    mView->setDocumentHolder(mDocument);
    if (transform != nullptr) {
        mView->setTransform(*transform);
    } else if (mView->getTransform().getScaleY() > 0.0) {
        // A document that was never shown has no mapping of its own yet: plan
        // y grows upwards on the screen, at one pixel a unit until the window
        // fits its plan.
        mView->setTransform(devTrans(1.0, 1.0, 1.0, 1.0));
    }
    mView->setMdiWindow(nullptr);
}

mdiWindow::~mdiWindow()
{
    auto& list = childList();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    host::removeWindowBuffer(getBufferKey());
    if (mLive) {
        releaseView();
    }
    if (mNative != nullptr) {
        mNative->detachOwner();
        mNative = nullptr;
    }
}

int mdiWindow::getViewIndex() const
{
    for (int i = 0; i < kMaxViews; ++i) {
        if (getViewSlot(i) == mView) {
            return i;
        }
    }
    return -1;
}

wxMDIChildFrame* mdiWindow::getNativeFrame() const
{
    return mNative;
}

wxWindow* mdiWindow::getCanvas() const
{
    return mNative != nullptr ? mNative->getCanvas() : nullptr;
}

void mdiWindow::getClientSize(int32_t& width, int32_t& height) const
{
    width = 0;
    height = 0;
    if (wxWindow* canvas = getCanvas()) {
        const wxSize size = canvas->GetClientSize();
        width = size.GetWidth();
        height = size.GetHeight();
    }
}

void mdiWindow::detachNative()
{
    mNative = nullptr;
    auto& list = childList();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

bool mdiWindow::create(int32_t kind, const std::string& title)
{
    if (gFrameWindow == nullptr || mView == nullptr) {
        return false;
    }
    devTrans copy = mView->getTransform();
    wxSize size = wxDefaultSize;
    if (mdiWindow* active = getActiveChildWindow(); active != nullptr && active->getNativeFrame() != nullptr) {
        wxMDIChildFrame* frame = active->getNativeFrame();
        mStartMaximized = frame->IsMaximized();
        if (!frame->IsMaximized() && !frame->IsIconized()) {
            size = frame->GetSize();
        }
    } else {
        mStartMaximized = gActiveChildMaximized;
    }
    // A maximized child fills the frame's client area (tabbed children are
    // always maximized): start at about its size, so that the plan's scroll
    // bars have their room from the first layout.
    if (size == wxDefaultSize) {
        if (wxWindow* client = gFrameWindow->GetClientWindow()) {
            size = client->GetClientSize();
        }
    }
    mNative = new MdiNativeFrame(this, gFrameWindow, wxString::FromUTF8(title), size, (mWindowFlags & 0x2) == 0);
    childList().push_back(this);
    if (mStartMaximized) {
        mNative->Maximize(true);
    }
    setNativeIcon(kind == k3DWindowKind                                 ? "IDI_TOVELX5"
                  : (kind >= 6007 && kind <= kMaterialsListWindowKind) ? "IDI_TOVELX4"
                                                                        : "IDI_TOVELX0",
                  false);
    int32_t width = 0;
    int32_t height = 0;
    getClientSize(width, height);
    if (width > 0 && height > 0) {
        copy.setDeviceSize(width, height);
    }
    mView->setTransform(copy);
    mNative->Show(true);
    mNative->getCanvas()->syncBufferSize();
    onCreate();
    // The bars start in the middle; the thumbs then show where the window
    // stands within the plan.
    if ((mWindowFlags & 0x2) == 0) {
        WindUtilState::updateScrollBars(*mView);
    }
    // A new child is the active one at once; the toolkit tells it so only
    // when the active page changes.
    if (mdiWindow* active = getActiveChildWindow(); active == this || active == nullptr) {
        onActivateEvent(true);
    }
    return true;
}

void mdiWindow::setNativeIcon(const std::string& iconName, bool big)
{
    // The program ships no icon resources of these names; the name is kept so
    // that the window's kind can be told from it.
    (void)big;
    if (mNative != nullptr) {
        mNative->SetName(wxString::FromUTF8(iconName));
    }
}

void mdiWindow::onCreate()
{
    if (mNative != nullptr) {
        const rgbColor background = WindUtilState::getBackgroundColor();
        mNative->getCanvas()->SetBackgroundColour(wxColour(background.red, background.green, background.blue));
    }
    if (mdiWindow* active = getActiveChildWindow(); active != nullptr && active != this && active->isLive()) {
        active->getViewPtr()->setLinkedView(getViewIndex());
        mView->setLinkedView(active->getViewIndex());
    }
    mView->setMdiWindow(this);
    mView->setBasePlanPtr(mPlan);
    mView->setReferenceFloor(-1);
    mView->setShowReference(false);
    mView->setViewType(0);
    mView->setWindowNumber(kUnassignedWindowNumber);
    if (mPlan != nullptr) {
        setMetricUnits(mPlan->isMetricDocument());
    }
    if (!isOpen()) {
        closeWindow();
    }
}

// --- Input ---------------------------------------------------------------------

mouseEvent mdiWindow::makeRecord(uint32_t wParam, int32_t lParam, int32_t button) const
{
    mouseEvent event = mouseEvent::fromMessage(wParam, lParam, button);
    if (wxWindow* canvas = getCanvas()) {
        const wxPoint screen = wxGetMousePosition();
        event.screenX = screen.x;
        event.screenY = screen.y;
        (void)canvas;
    }
    return event;
}

void mdiWindow::focusWindow()
{
    wxWindow* canvas = getCanvas();
    if (canvas != nullptr && wxWindow::FindFocus() != canvas) {
        canvas->SetFocus();
    }
}

int32_t mdiWindow::windowProc(uint32_t message, uint32_t wParam, int32_t lParam, bool* wantsDefault)
{
    const MessageDepth depth;
    int32_t result = 0;
    bool defaultProcessing = false;
    reportingFailures(__LINE__, [&] {
        if (isPressMessage(message)) {
            const int down = buttonsDown();
            if (down > 0 && down != 1) {
                return;
            }
            gSwallowNextRelease = false;
        } else if (isReleaseMessage(message)) {
            if (buttonsDown() > 0) {
                cancelDrag(false);
            } else if (gSwallowNextRelease) {
                gSwallowNextRelease = false;
                return;
            }
        }
        result = dispatchMessage(message, wParam, lParam, defaultProcessing);
    });
    if (wantsDefault != nullptr) {
        *wantsDefault = defaultProcessing;
    }
    return result;
}

int32_t mdiWindow::dispatchMessage(uint32_t message, uint32_t wParam, int32_t lParam, bool& wantsDefault)
{
    const auto defaultIf = [&wantsDefault](int32_t r) {
        wantsDefault = r != 0;
        return r;
    };
    switch (message) {
    case wm::kDestroy:
        return 0;
    case wm::kSetFocus:
        onSetFocus();
        wantsDefault = true;
        return 0;
    case wm::kEraseBackground:
        return defaultIf(static_cast<int16_t>(onEraseBackground()));
    case wm::kSetCursor:
        if ((lParam & 0xFFFF) == wm::kHitClient) {
            return 1;
        }
        wantsDefault = true;
        return 0;
    case wm::kWindowPosChanging:
    case wm::kSysKeyDown:
        wantsDefault = true;
        return 0;
    case wm::kNotify:
        return 0;
    case wm::kKeyDown:
        return defaultIf(onKeyDown(wParam, static_cast<uint32_t>(lParam)));
    case wm::kKeyUp:
        return defaultIf(onKeyUp(wParam, static_cast<uint32_t>(lParam)));
    case wm::kCommand: {
        const auto id = static_cast<int16_t>(wParam & 0xFFFF);
        int32_t r = static_cast<int16_t>(onCommand(id, wParam, lParam));
        if (r == 0 && hasCommandHandler(static_cast<uint16_t>(id))) {
            dispatchCommand(static_cast<uint16_t>(id));
            r = 1;
        }
        return r;
    }
    case wm::kSysCommand:
        return defaultIf(static_cast<int16_t>(onSysCommand(wParam, lParam)));
    case wm::kTimer:
        onTimer(wParam);
        return 0;
    case wm::kHScroll:
    case wm::kVScroll:
        if (nowMilliseconds() - mLastWheelTime > kWheelScrollGapMs) {
            onScroll(wParam & 0xFFFF, (wParam >> 16) & 0xFFFF, message);
        }
        return 0;
    case wm::kMenuChar:
        return 0x0000FFFF;
    case wm::kMouseMove:
        onMouseMove(makeRecord(wParam, lParam, kMouseNoButton));
        return 0;
    case wm::kLButtonDown:
        mDoubleClickPending = false;
        onButtonDown(makeRecord(wParam, lParam, kMouseLeft));
        focusWindow();
        return 0;
    case wm::kLButtonUp:
        if (mDoubleClickPending) {
            mDoubleClickPending = false;
            onDoubleClickRelease(makeRecord(wParam, lParam, kMouseLeft));
        } else {
            onButtonUp(makeRecord(wParam, lParam, kMouseLeft));
        }
        return 0;
    case wm::kLButtonDblClk:
        onLeftDoubleClick(makeRecord(wParam, lParam, kMouseLeft));
        return 0;
    case wm::kRButtonDown:
        onButtonDown(makeRecord(wParam, lParam, kMouseRight));
        focusWindow();
        return 0;
    case wm::kRButtonUp:
        onButtonUp(makeRecord(wParam, lParam, kMouseRight));
        return 0;
    case wm::kMButtonDown:
        onButtonDown(makeRecord(wParam, lParam, kMouseMiddle));
        focusWindow();
        return 0;
    case wm::kMButtonUp:
        onButtonUp(makeRecord(wParam, lParam, kMouseMiddle));
        return 0;
    case wm::kXButtonDown: {
        const uint32_t which = (wParam >> 16) & 0xFFFF;
        if (which == 1 || which == 2) {
            onButtonDown(makeRecord(wParam & 0xFFFF, lParam, which == 1 ? kMouseExtra1 : kMouseExtra2));
        }
        focusWindow();
        return 0;
    }
    case wm::kXButtonUp: {
        const uint32_t which = (wParam >> 16) & 0xFFFF;
        if (which == 1 || which == 2) {
            onButtonUp(makeRecord(wParam & 0xFFFF, lParam, which == 1 ? kMouseExtra1 : kMouseExtra2));
        }
        return 0;
    }
    case wm::kMouseWheel: {
        const int32_t r = onMouseWheel(static_cast<uint16_t>(wParam & 0xFFFF), static_cast<int16_t>(wParam >> 16),
                                       static_cast<int16_t>(lParam & 0xFFFF),
                                       static_cast<int16_t>((static_cast<uint32_t>(lParam) >> 16) & 0xFFFF))
                                ? 1
                                : 0;
        mLastWheelTime = nowMilliseconds();
        return defaultIf(r);
    }
    case wm::kEnterSizeMove:
        onEnterSizeMove();
        return 0;
    case wm::kExitSizeMove:
        onExitSizeMove();
        return 0;
    case wm::kMouseLeave:
        onMouseLeave();
        return 0;
    default:
        return defaultIf(onOtherMessage(message, wParam, lParam));
    }
}

bool mdiWindow::onButtonDown(const mouseEvent& event)
{
    mLastButtonDown = event;
    if (const auto& noteInput = getChildFrameServices().noteInput) {
        noteInput();
    }
    if (!mLive || mView == nullptr || !mView->isWindowValid()) {
        return false;
    }
    if (getActiveChildWindow() != this && mNative != nullptr) {
        activate();
    }
    mLastDownX = event.x;
    mLastDownY = event.y;
    switch (event.button) {
    case kMouseLeft:
        return onLeftButtonDown(event);
    case kMouseRight:
        return onRightButtonDown(event);
    case kMouseMiddle:
        return onMiddleButtonDown(event);
    case kMouseExtra1:
        return onX1ButtonDown(event);
    case kMouseExtra2:
        return onX2ButtonDown(event);
    default:
        return false;
    }
}

bool mdiWindow::onButtonUp(const mouseEvent& event)
{
    if (buttonsDown() > 0) {
        return true;
    }
    if (!mLive || mView == nullptr || !mView->isWindowValid()) {
        return false;
    }
    mLastUpX = event.x;
    mLastUpY = event.y;
    bool result = false;
    switch (event.button) {
    case kMouseLeft:
        result = onLeftButtonUp(event);
        break;
    case kMouseRight:
        result = onRightButtonUp(event);
        break;
    case kMouseMiddle:
        result = onMiddleButtonUp(event);
        break;
    case kMouseExtra1:
        result = onX1ButtonUp(event);
        break;
    case kMouseExtra2:
        result = onX2ButtonUp(event);
        break;
    default:
        break;
    }
    if (mView->getViewType() == 1) {
        getMessagingSystem().flushDeferredMessages();
    }
    return result;
}

bool mdiWindow::onMouseMove(const mouseEvent&)
{
    return gMdiMessageDepth < 2;
}

bool mdiWindow::onLeftDoubleClick(const mouseEvent&)
{
    mDoubleClickPending = true;
    return false;
}

bool mdiWindow::onDoubleClickRelease(const mouseEvent&)
{
    if (gMdiMessageDepth >= 2) {
        reportInternalError(kMdiWindowSource, __LINE__, 314001141);
    }
    return false;
}

bool mdiWindow::onMouseWheel(uint16_t, int16_t, int32_t, int32_t)
{
    return false;
}

int32_t mdiWindow::onKeyDown(uint32_t virtualKey, uint32_t)
{
    if (const auto& noteInput = getChildFrameServices().noteInput) {
        noteInput();
    }
    if (!mLive || mView == nullptr || !mView->isKeyScrollable()) {
        return 1;
    }
    uint32_t message = wm::kVScroll;
    uint32_t code = 0;
    switch (virtualKey) {
    case vk::kUp:
        code = wm::kLineUp;
        break;
    case vk::kDown:
        code = wm::kLineDown;
        break;
    case vk::kLeft:
        message = wm::kHScroll;
        code = wm::kLineUp;
        break;
    case vk::kRight:
        message = wm::kHScroll;
        code = wm::kLineDown;
        break;
    case vk::kPrior:
        code = wm::kPageUp;
        break;
    case vk::kNext:
        code = wm::kPageDown;
        break;
    default:
        return 1;
    }
    windowProc(message, code, 0);
    return 0;
}

void mdiWindow::onSizeEvent(int32_t width, int32_t height)
{
    mClientImageStale = true;
    onSize(width, height);
    if (mdiWindow* active = getActiveChildWindow(); active != nullptr && active->getNativeFrame() != nullptr) {
        gActiveChildMaximized = active->getNativeFrame()->IsMaximized();
    }
}

void mdiWindow::onActivateEvent(bool active)
{
    reportingFailures(__LINE__, [&] {
        if (gFrameWindow == nullptr) {
            throw VixException(kMdiWindowSource, __LINE__, kVixNullPointer, "gFrameWindow");
        }
        if (mLive && hasWindowedView(mView, this, mNative != nullptr)) {
            mdiWindow* const was = activatingChild();
            struct Restore {
                mdiWindow* was;
                ~Restore() { activatingChild() = was; }
            } restore{was};
            if (active) {
                activatingChild() = this;
            }
            onActivate(active);
        }
    });
}

void mdiWindow::onSetFocus()
{
    installAccelerators();
}

void mdiWindow::onEnterSizeMove()
{
    mInSizeMove = true;
}

void mdiWindow::onExitSizeMove()
{
    mInSizeMove = false;
    setMainStatusText(" ");
}

bool mdiWindow::getFrameBorder(int32_t& width, int32_t& height) const
{
    if (mNative == nullptr) {
        return false;
    }
    int32_t clientWidth = 0;
    int32_t clientHeight = 0;
    getClientSize(clientWidth, clientHeight);
    const wxSize outer = mNative->GetSize();
    width = outer.GetWidth() - clientWidth;
    height = outer.GetHeight() - clientHeight;
    return true;
}

int32_t mdiWindow::onSizing(uint32_t, const WindowRect& proposed)
{
    int32_t bw = 0;
    int32_t bh = 0;
    if (!mInSizeMove || !getFrameBorder(bw, bh) || bw <= 0 || bh <= 0) {
        return 0;
    }
    setMainStatusText(std::to_string(proposed.right - proposed.left - bw) + " x " +
                      std::to_string(proposed.bottom - proposed.top - bh));
    return 0;
}

void mdiWindow::activate()
{
    if (mNative == nullptr) {
        return;
    }
    wxWindow* client = gFrameWindow != nullptr ? gFrameWindow->GetClientWindow() : nullptr;
    if (client == nullptr) {
        mNative->Activate();
        return;
    }
    client->Freeze();
    try {
        mNative->Activate();
    } catch (...) {
        client->Thaw();
        throw;
    }
    client->Thaw();
    updateUnlessChildAwaitsLayout(*gFrameWindow);
}

void mdiWindow::onActivate(bool active)
{
    if (active) {
        setFrontView(mView);
        statusBar::showViewFloor(mView);
        focusWindow();
        // A library pane the program hid comes back with a plan view.
        if (dynamic_cast<basePlanWindow*>(this) != nullptr && libraryManager::exists() &&
            libraryManager::testAttributes(libraryManager::kBrowserOpen)) {
            libraryManager::setAttribute(libraryManager::kBrowserOpen, false);
            if (treeViewTabCtrl* pane = treeViewTabCtrl::getInstance(false)) {
                pane->restore();
            }
        }
    } else if (getFrontView() == mView && getActiveChildWindow() != this) {
        mdiWindow* other = getActiveChildWindow();
        setFrontView(other != nullptr ? other->getViewPtr() : nullptr);
        statusBar::showViewFloor(getFrontView());
    }
}

bool mdiWindow::updateMenus(wxMenuBar*)
{
    return true;
}

bool mdiWindow::refreshMenus()
{
    wxMenuBar* bar = gFrameWindow != nullptr ? gFrameWindow->GetMenuBar() : nullptr;
    if (bar == nullptr) {
        return true;
    }
    return updateMenus(bar);
}

void mdiWindow::refreshCommandState()
{
    if (!mLive || mView == nullptr) {
        return;
    }
    mView->updateCommandState(hasWindowedView(mView, this, mNative != nullptr) ? 0 : mView->getValidity());
    installAccelerators();
}

bool mdiWindow::usesDrawCache() const
{
    return getPrefMgr().getFlag(kUseBitmapDrawCachePref);
}

void mdiWindow::scrollBy(int32_t dx, int32_t dy)
{
    if (!mLive) {
        return;
    }
    shiftView(dx, dy);
    scrollPicture(dx, dy);
}

WindowRect clipRect(const WindowRect& rect, const WindowRect& bounds)
{
    return WindowRect{std::max(rect.left, bounds.left), std::max(rect.top, bounds.top),
                      std::min(rect.right, bounds.right), std::min(rect.bottom, bounds.bottom)};
}

WindowRect uniteRects(const WindowRect& a, const WindowRect& b)
{
    if (a.isEmpty()) {
        return b;
    }
    if (b.isEmpty()) {
        return a;
    }
    return WindowRect{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                      std::max(a.bottom, b.bottom)};
}

namespace {

// Moves the pixels of the picture by the offset; what leaves it is lost, what
// the move uncovers keeps its old pixels.
void movePixels(host::Bitmap& picture, int32_t dx, int32_t dy)
{
    const int32_t width = picture.width;
    const int32_t height = picture.height;
    const int32_t span = width - std::abs(dx);
    if (span <= 0 || std::abs(dy) >= height) {
        return;
    }
    const int32_t from = std::max(0, -dx);
    const int32_t to = std::max(0, dx);
    const auto moveRow = [&](int32_t y) {
        const int32_t source = y - dy;
        uint32_t* base = picture.pixels.data();
        std::memmove(base + static_cast<size_t>(y) * width + to, base + static_cast<size_t>(source) * width + from,
                     static_cast<size_t>(span) * sizeof(uint32_t));
    };
    // Rows are taken before they are overwritten: downwards from the bottom.
    if (dy > 0) {
        for (int32_t y = height - 1; y >= dy; --y) {
            moveRow(y);
        }
    } else {
        for (int32_t y = 0; y < height + dy; ++y) {
            moveRow(y);
        }
    }
}

} // namespace

void mdiWindow::scrollPicture(int32_t dx, int32_t dy)
{
    wxWindow* canvas = getCanvas();
    if (canvas == nullptr || (dx == 0 && dy == 0)) {
        return;
    }
    int32_t width = 0;
    int32_t height = 0;
    getClientSize(width, height);
    std::unique_ptr<host::Device> device = host::getWindowDevice(getBufferKey());
    host::Bitmap* picture = device != nullptr ? &device->target() : nullptr;
    const bool small = 2 * std::abs(dx) < width && 2 * std::abs(dy) < height;
    if (!small || picture == nullptr || picture->width != width || picture->height != height ||
        mInvalidationPending || mHasPendingRect || mPainting || isOverlayInPicture()) {
        invalidate();
        return;
    }
    movePixels(*picture, dx, dy);
    const WindowRect client{0, 0, width, height};
    // Strips still waiting from an earlier scroll move with the picture.
    for (WindowRect& strip : mScrolledStrips) {
        strip = clipRect(WindowRect{strip.left + dx, strip.top + dy, strip.right + dx, strip.bottom + dy}, client);
    }
    if (dx != 0) {
        mScrolledStrips.push_back(dx > 0 ? WindowRect{0, 0, dx, height} : WindowRect{width + dx, 0, width, height});
    }
    if (dy != 0) {
        mScrolledStrips.push_back(dy > 0 ? WindowRect{0, 0, width, dy} : WindowRect{0, height + dy, width, height});
    }
    std::erase_if(mScrolledStrips, [](const WindowRect& strip) { return strip.isEmpty(); });
    mClientImageStale = true;
    // The whole picture is shown again, but only the strips are painted.
    canvas->Refresh(false);
}

void mdiWindow::shiftView(int32_t dx, int32_t dy)
{
    if (!mLive || mView == nullptr) {
        return;
    }
    // A 3D view is drawn through its 3D transform, whose device is the
    // window's client area.
    const genTrans& transform = mView->is3DView() ? static_cast<const genTrans&>(mView->getDevTrans3())
                                                  : static_cast<const genTrans&>(mView->getTransform());
    const double w = transform.getXDev();
    const double h = transform.getYDev();
    mView->rememberView();
    mView->zoomToDeviceRect(WindowRect{-dx, -dy, static_cast<int32_t>(w) - dx, static_cast<int32_t>(h) - dy});
    mClientImageStale = true;
    setRedrawPending(true);
}

bool mdiWindow::canClose()
{
    if (!mLive) {
        return true;
    }
    if (const auto& closeView = getChildFrameServices().closeViewGuarded) {
        return closeView(*mView);
    }
    return true;
}

bool mdiWindow::releaseView()
{
    if (mView != nullptr) {
        mView->reset();
    }
    mLive = false;
    return true;
}

bool mdiWindow::closeWindow()
{
    if (mNative == nullptr) {
        return true;
    }
    return mNative->Close(false);
}

namespace {

// A child frame is a page of the main frame's tabs, not a window of its own:
// it is hidden as a plain window. Hiding it as a top-level window would first
// ask the toolkit to move a window it does not have.
void hideChildFrame(wxMDIChildFrame& frame)
{
    frame.wxWindow::Show(false);
}

} // namespace

bool mdiWindow::runClose()
{
    if (mClosing) {
        return false;
    }
    struct ClosingFlag {
        bool& flag;
        explicit ClosingFlag(bool& f) : flag(f) { flag = true; }
        ~ClosingFlag() { flag = false; }
    } closing(mClosing);
    if (!canClose()) {
        return false;
    }
    if (!mLive) {
        if (mNative != nullptr) {
            hideChildFrame(*mNative);
            wxTheApp->ScheduleForDestruction(mNative);
        }
        detachNative();
        return true;
    }
    suspendRedraws(false);
    struct Resume {
        ~Resume() { suspendRedraws(true); }
    } resume;
    if (TovelView* linked = getViewSlot(mView->getLinkedView()); linked != nullptr && linked != mView) {
        linked->setLinkedView(-1);
        mView->setLinkedView(-1);
    }
    mView->updateWindowNavigationItems();
    if (mNative != nullptr) {
        // The toolkit window goes once the event that closes it is done; it
        // takes this object with it.
        hideChildFrame(*mNative);
        wxTheApp->ScheduleForDestruction(mNative);
    }
    detachNative();
    TovelView* view = mView;
    releaseView();
    if (getFrontView() == view) {
        mdiWindow* other = getActiveChildWindow();
        setFrontView(other != nullptr && other != this ? other->getViewPtr() : nullptr);
    }
    if (gFrameWindow != nullptr) {
        gFrameWindow->refreshWindowMenu();
    }
    if (childList().empty()) {
        if (const auto& lastClosed = getChildFrameServices().onLastChildClosed) {
            lastClosed();
        }
    }
    return true;
}

// --- Commands -------------------------------------------------------------------

void mdiWindow::collectCommandTables(std::vector<const CommandTable*>& tables) const
{
    static const CommandTable table = {
        {115, [](mdiWindow& window, int32_t) { window.closeWindow(); }},
        {kCommandSave, [](mdiWindow& window, int32_t id) { savePlanCommand(window.getViewPtr(), id); }},
        {kCommandSaveAs, [](mdiWindow& window, int32_t id) { savePlanCommand(window.getViewPtr(), id); }},
        {kPageSetupCommand, [](mdiWindow& window, int32_t) { window.onPageSetup(); }},
        {kScaleToFitCommand, [](mdiWindow& window, int32_t) { window.onFitSheet(false); }},
        {kCentrePaperCommand, [](mdiWindow& window, int32_t) { window.onFitSheet(true); }},
        {kClearPrinterInfoCommand,
         [](mdiWindow& window, int32_t) {
             TovelView* view = window.getViewPtr();
             basePlan* sheet = view != nullptr ? view->getBasePlanPtr() : nullptr;
             printerSetupInfo* printer = sheet != nullptr ? sheet->findPrinterSetup() : nullptr;
             if (printer == nullptr) {
                 return;
             }
             printer->clearPrinterInfo();
             if (Document* document = view->getDocument()) {
                 document->countChange();
             }
         }},
        {20105,
         [](mdiWindow& window, int32_t) {
             TovelView* view = window.getViewPtr();
             if (view == nullptr) {
                 return;
             }
             if (basePlan* plan = view->getBasePlanPtr()) {
                 plan->invalidateBounds();
             }
             view->setPrintPreview(!view->isPrintPreview());
             window.updatePrintPreviewItem();
             window.invalidate();
         }},
    };
    tables.push_back(&table);
}

bool mdiWindow::onPageSetup()
{
    if (!runPageSetup(getViewPtr(), gFrameWindow)) {
        return false;
    }
    invalidate();
    return true;
}

void mdiWindow::onFitSheet(bool centreOnly)
{
    TovelView* view = getViewPtr();
    basePlan* sheet = view != nullptr ? view->getBasePlanPtr() : nullptr;
    if (sheet == nullptr) {
        return;
    }
    // A sheet without paper has no scale to fit yet: the page set-up first.
    const sheetSetup* setup = sheet->findSheetSetup();
    if (setup != nullptr && !setup->isGood() && !onPageSetup()) {
        return;
    }
    // A sheet read from a file has its paper but not yet its frame on the
    // plan: the frame takes the paper's size first.
    picture* frames = sheet->getSheetPicture();
    setup = sheet->findSheetSetup();
    if (frames != nullptr && setup != nullptr && setup->isGood() &&
        !(frames->findSheetFrame() != nullptr && frames->findSheetFrame()->coversSheet())) {
        sheet->fitPictureFrame(*setup);
    }
    if (centreOnly) {
        sheet->centreOnSheet(view);
    } else {
        sheet->fitScaleToSheet(view);
    }
    invalidate();
    if (Document* document = view->getDocument()) {
        document->countChange();
    }
}

bool mdiWindow::hasCommandHandler(int32_t id) const
{
    std::vector<const CommandTable*> tables;
    collectCommandTables(tables);
    return std::any_of(tables.begin(), tables.end(), [id](const CommandTable* t) { return t->count(id) != 0; });
}

bool mdiWindow::dispatchCommand(int32_t id)
{
    std::vector<const CommandTable*> tables;
    collectCommandTables(tables);
    for (const CommandTable* table : tables) {
        if (auto it = table->find(id); it != table->end()) {
            it->second(*this, id);
            return true;
        }
    }
    return false;
}

// --- Painting -----------------------------------------------------------------

void mdiWindow::invalidate()
{
    mClientImageStale = true;
    if (wxWindow* canvas = getCanvas()) {
        mInvalidationPending = true;
        mScrolledStrips.clear();
        canvas->Refresh(false);
    }
}

void mdiWindow::invalidateRect(const WindowRect& rect)
{
    mClientImageStale = true;
    if (wxWindow* canvas = getCanvas()) {
        // What the scroll moved may differ from the picture in the rectangle:
        // the next paint paints all it is asked for.
        mInvalidationPending = true;
        mScrolledStrips.clear();
        const wxRect area(rect.left, rect.top, rect.width(), rect.height());
        canvas->Refresh(false, &area);
    }
}

bool mdiWindow::isObscured() const
{
    if (gFrameWindow == nullptr || mNative == nullptr) {
        return false;
    }
    if (gFrameWindow->IsIconized()) {
        return true;
    }
    mdiWindow* active = getActiveChildWindow();
    return active != nullptr && active != this;
}

bool mdiWindow::hasCachedImage() const
{
    int32_t width = 0;
    int32_t height = 0;
    getClientSize(width, height);
    return !mClientImage.empty() && !mClientImageStale && width == mClientImageWidth &&
           height == mClientImageHeight;
}

void mdiWindow::cacheClientImage(double paintSeconds)
{
    if (!usesDrawCache()) {
        return;
    }
    if (!(0.5 * paintSeconds > mSnapshotSeconds)) {
        return;
    }
    const uint64_t start = nowMilliseconds();
    std::unique_ptr<host::Device> device = host::getWindowDevice(getBufferKey());
    if (device == nullptr) {
        return;
    }
    const host::Bitmap& bitmap = device->target();
    mClientImage = bitmap.pixels;
    mClientImageWidth = bitmap.width;
    mClientImageHeight = bitmap.height;
    mClientImageStale = false;
    mSnapshotSeconds = std::max(mSnapshotSeconds, static_cast<double>(nowMilliseconds() - start) / 1000.0);
}

void mdiWindow::drawCachedImage(windContext& context, const WindowRect& rect)
{
    host::Device* device = context.getHDC();
    if (device == nullptr || mClientImage.empty()) {
        return;
    }
    host::Bitmap& target = device->target();
    if (target.width != mClientImageWidth || target.height != mClientImageHeight) {
        return;
    }
    const int32_t left = std::max(0, rect.left);
    const int32_t right = std::min(target.width, rect.right);
    const int32_t top = std::max(0, rect.top);
    const int32_t bottom = std::min(target.height, rect.bottom);
    for (int32_t y = top; y < bottom; ++y) {
        const size_t row = static_cast<size_t>(y) * static_cast<size_t>(target.width);
        std::copy(mClientImage.begin() + static_cast<std::ptrdiff_t>(row + static_cast<size_t>(left)),
                  mClientImage.begin() + static_cast<std::ptrdiff_t>(row + static_cast<size_t>(right)),
                  target.pixels.begin() + static_cast<std::ptrdiff_t>(row + static_cast<size_t>(left)));
    }
}

WindowRect mdiWindow::differenceFromCachedImage(const WindowRect& rect) const
{
    WindowRect found{0, 0, 0, 0};
    std::unique_ptr<host::Device> device = host::getWindowDevice(getBufferKey());
    if (device == nullptr || mClientImage.empty()) {
        return found;
    }
    const host::Bitmap& buffer = device->target();
    if (buffer.width != mClientImageWidth || buffer.height != mClientImageHeight) {
        return found;
    }
    const int32_t left = std::max(0, rect.left);
    const int32_t right = std::min(buffer.width, rect.right);
    const int32_t top = std::max(0, rect.top);
    const int32_t bottom = std::min(buffer.height, rect.bottom);
    bool any = false;
    for (int32_t y = top; y < bottom && left < right; ++y) {
        const size_t row = static_cast<size_t>(y) * static_cast<size_t>(buffer.width);
        const uint32_t* cached = mClientImage.data() + row;
        const uint32_t* shown = buffer.pixels.data() + row;
        if (std::memcmp(cached + left, shown + left, static_cast<size_t>(right - left) * sizeof(uint32_t)) == 0) {
            continue;
        }
        int32_t first = left;
        while (first < right && cached[first] == shown[first]) {
            ++first;
        }
        if (first == right) {
            continue;
        }
        int32_t last = right - 1;
        while (last > first && cached[last] == shown[last]) {
            --last;
        }
        if (!any) {
            found = WindowRect{first, y, last + 1, y + 1};
            any = true;
        } else {
            found.left = std::min(found.left, first);
            found.right = std::max(found.right, last + 1);
            found.bottom = y + 1;
        }
    }
    return found;
}

void mdiWindow::flushPendingInvalidation()
{
    if (!mHasPendingRect || mPainting || getUpdateSuspensionCount() > 0) {
        return;
    }
    mHasPendingRect = false;
    invalidateRect(mPendingRect);
}

void mdiWindow::updatePrintPreviewItem()
{
    if (mView == nullptr || mView->getBasePlanPtr() == nullptr || gFrameWindow == nullptr) {
        return;
    }
    wxMenuBar* bar = gFrameWindow->GetMenuBar();
    if (bar == nullptr || bar->FindItem(20105) == nullptr) {
        return;
    }
    bar->Check(20105, mView->isPrintPreview());
    if (is3DView() && !isVectorView()) {
        bar->Enable(20105, false);
    }
}

void mdiWindow::paintRects(const std::vector<WindowRect>& updates)
{
    const auto addPending = [this, &updates] {
        for (const WindowRect& update : updates) {
            if (mHasPendingRect) {
                mPendingRect.left = std::min(mPendingRect.left, update.left);
                mPendingRect.top = std::min(mPendingRect.top, update.top);
                mPendingRect.right = std::max(mPendingRect.right, update.right);
                mPendingRect.bottom = std::max(mPendingRect.bottom, update.bottom);
            } else {
                mPendingRect = update;
            }
            mHasPendingRect = true;
        }
    };
    if (mPainting || isObscured()) {
        addPending();
        return;
    }
    struct PaintingFlag {
        bool& flag;
        bool was;
        explicit PaintingFlag(bool& f) : flag(f), was(f) { flag = true; }
        ~PaintingFlag() { flag = was; }
    };
    const bool usable = mLive && mView != nullptr && mView->isWindowValid();
    {
        PaintingFlag painting(mPainting);
        if (usable && getUpdateSuspensionCount() == 0) {
            reportingFailures(__LINE__, [this] { onBeforePaint(); });
        }
        if (usable) {
            if (getUpdateSuspensionCount() > 0) {
                addPending();
            } else {
                // After a scroll only the uncovered strips are painted; the
                // rest of the picture was moved.
                std::vector<WindowRect> parts;
                for (const WindowRect& update : updates) {
                    if (mScrolledStrips.empty()) {
                        parts.push_back(update);
                        continue;
                    }
                    for (const WindowRect& strip : mScrolledStrips) {
                        if (const WindowRect part = clipRect(strip, update); !part.isEmpty()) {
                            parts.push_back(part);
                        }
                    }
                }
                mScrolledStrips.clear();
                mInvalidationPending = false;
                for (const WindowRect& part : parts) {
                    windContext context(mView, getBufferKey());
                    context.setVisibleRect(ContextRect{part.left - kPaintGrowth, part.top - kPaintGrowth,
                                                       part.right + kPaintGrowth, part.bottom + kPaintGrowth});
                    bool drawn = false;
                    reportingFailures(__LINE__, [&] {
                        draw(context, part);
                        drawn = true;
                    });
                    // A print preview draws in the colours "Print in Color"
                    // asks for; that choice is not the plan's own option, which
                    // would otherwise be left changed once the preview ends.
                    if (drawn && getActiveChildWindow() == this && !context.isPrinting() &&
                        !context.isMetafileExport() && !mView->isPrintPreview()) {
                        mView->setColorOff(!context.isPrintInColor());
                    }
                }
            }
        }
    }
    if (mHasPendingRect && getUpdateSuspensionCount() == 0) {
        flushPendingInvalidation();
    }
    if (usable && getUpdateSuspensionCount() == 0) {
        reportingFailures(__LINE__, [this] { onAfterPaint(); });
    }
}
