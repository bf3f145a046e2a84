#pragma once
// The base of every child window of the main frame: its place in the table of
// views, the translation of the window's native input into calls of its own
// virtual operations, painting with a draw cache, and the window-level
// commands. The native window (a toolkit child frame with a plan canvas) is
// made by create and owns this object from then on; it stays out of this
// header so that plan code can include it cheaply.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "shell/WindowRect.h"
#include "edit/mouseEvent.h"

class Document;
class TovelView;
class basePlan;
class devTrans;
class windContext;
class wxMDIChildFrame;
class wxMenuBar;
class wxWindow;

// Native message numbers the window procedure dispatches on.
namespace wm {
constexpr uint32_t kDestroy = 0x0002;
constexpr uint32_t kSetFocus = 0x0007;
constexpr uint32_t kEraseBackground = 0x0014;
constexpr uint32_t kSetCursor = 0x0020;
constexpr uint32_t kNotify = 0x004E;
constexpr uint32_t kKeyDown = 0x0100;
constexpr uint32_t kKeyUp = 0x0101;
constexpr uint32_t kSysKeyDown = 0x0104;
constexpr uint32_t kCommand = 0x0111;
constexpr uint32_t kSysCommand = 0x0112;
constexpr uint32_t kTimer = 0x0113;
constexpr uint32_t kHScroll = 0x0114;
constexpr uint32_t kVScroll = 0x0115;
constexpr uint32_t kMenuSelect = 0x011F;
constexpr uint32_t kMenuChar = 0x0120;
constexpr uint32_t kMouseMove = 0x0200;
constexpr uint32_t kLButtonDown = 0x0201;
constexpr uint32_t kLButtonUp = 0x0202;
constexpr uint32_t kLButtonDblClk = 0x0203;
constexpr uint32_t kRButtonDown = 0x0204;
constexpr uint32_t kRButtonUp = 0x0205;
constexpr uint32_t kRButtonDblClk = 0x0206;
constexpr uint32_t kMButtonDown = 0x0207;
constexpr uint32_t kMButtonUp = 0x0208;
constexpr uint32_t kMButtonDblClk = 0x0209;
constexpr uint32_t kMouseWheel = 0x020A;
constexpr uint32_t kXButtonDown = 0x020B;
constexpr uint32_t kXButtonUp = 0x020C;
constexpr uint32_t kXButtonDblClk = 0x020D;
constexpr uint32_t kSizing = 0x0214;
constexpr uint32_t kEnterSizeMove = 0x0231;
constexpr uint32_t kExitSizeMove = 0x0232;
constexpr uint32_t kMouseLeave = 0x02A3;
constexpr uint32_t kWindowPosChanging = 0x0046;

// Scroll codes of the scroll messages.
constexpr uint32_t kLineUp = 0;
constexpr uint32_t kLineDown = 1;
constexpr uint32_t kPageUp = 2;
constexpr uint32_t kPageDown = 3;
constexpr uint32_t kThumbPosition = 4;
constexpr uint32_t kThumbTrack = 5;

// Hit-test code of the client area.
constexpr int32_t kHitClient = 1;
} // namespace wm

// Virtual key codes the windows handle.
namespace vk {
constexpr uint32_t kShift = 16;
constexpr uint32_t kEscape = 27;
constexpr uint32_t kPrior = 33;
constexpr uint32_t kNext = 34;
constexpr uint32_t kLeft = 37;
constexpr uint32_t kUp = 38;
constexpr uint32_t kRight = 39;
constexpr uint32_t kDown = 40;
constexpr uint32_t kDelete = 46;
constexpr uint32_t kS = 83;
constexpr uint32_t kApps = 93;
} // namespace vk

// Window kinds given to create.
constexpr int32_t kPlanWindowKind = 6001;
constexpr int32_t k3DWindowKind = 6005;
constexpr int32_t kMaterialsListWindowKind = 6009;

// The rectangle cut to the bounds; empty ones stay empty.
WindowRect clipRect(const WindowRect& rect, const WindowRect& bounds);
// The box around both; an empty one adds nothing.
WindowRect uniteRects(const WindowRect& a, const WindowRect& b);

class MdiNativeFrame;

// Nesting depth of the child window procedure across all child windows.
extern int16_t gMdiMessageDepth;
// The next release that arrives with no button down is swallowed.
extern bool gSwallowNextRelease;

class mdiWindow {
public:
    // A window for the plan of the document: takes the first free view of the
    // view table and puts the plan, document and transform (when given) on
    // it. Callers test isViewTableFull first.
    mdiWindow(basePlan* plan, std::shared_ptr<Document> document, const devTrans* transform, uint16_t windowFlags);
    virtual ~mdiWindow();
    mdiWindow(const mdiWindow&) = delete;
    mdiWindow& operator=(const mdiWindow&) = delete;

    // --- Virtual operations -----------------------------------------------------
    virtual void activate();
    virtual void initPageSetup() {}
    // Makes the native window of the kind with the title.
    virtual bool create(int32_t kind, const std::string& title);
    // Enables and checks the window's menu items; true when it left them alone.
    virtual bool updateMenus(wxMenuBar* menuBar);
    virtual void onDocumentChanged() {}
    virtual bool is3DView() const { return false; }
    virtual bool isVectorView() const { return false; }
    virtual bool isRenderedView() const { return false; }
    virtual bool blocksScreenSaver() const { return false; }
    virtual bool isSpecialView() const { return false; }
    // Preference 157 "Use Bitmap Draw Cache".
    virtual bool usesDrawCache() const;
    virtual void setRedrawPending(bool) {}
    // Scrolls the content by the pixel offset (positive moves it right and
    // down): the view's transform follows, and the window shows its picture
    // moved and paints again only the strips the move uncovered.
    virtual void scrollBy(int32_t dx, int32_t dy);
    virtual void refreshScene() {}
    virtual void invalidateScene() {}
    virtual void onFrameSize() {}
    virtual void onFrameMove() {}
    virtual void onFrameMinimize() {}
    virtual void onCreate();
    virtual void onSize(int32_t, int32_t) {}
    virtual void onEnterSizeMove();
    virtual void onExitSizeMove();
    // Shows the client size of the proposed window rectangle while sizing.
    virtual int32_t onSizing(uint32_t edge, const WindowRect& proposed);
    virtual bool canClose();
    virtual void onSetFocus();
    virtual bool onLeftDoubleClick(const mouseEvent& event);
    virtual bool onDoubleClickRelease(const mouseEvent& event);
    virtual bool onButtonDown(const mouseEvent& event);
    virtual bool onLeftButtonDown(const mouseEvent&) { return false; }
    virtual bool onRightButtonDown(const mouseEvent&) { return false; }
    virtual bool onMiddleButtonDown(const mouseEvent&) { return false; }
    virtual bool onX1ButtonDown(const mouseEvent&) { return false; }
    virtual bool onX2ButtonDown(const mouseEvent&) { return false; }
    virtual bool onButtonUp(const mouseEvent& event);
    virtual bool onLeftButtonUp(const mouseEvent&) { return false; }
    virtual bool onRightButtonUp(const mouseEvent&) { return false; }
    virtual bool onMiddleButtonUp(const mouseEvent&) { return false; }
    virtual bool onX1ButtonUp(const mouseEvent&) { return false; }
    virtual bool onX2ButtonUp(const mouseEvent&) { return false; }
    virtual bool onMouseMove(const mouseEvent& event);
    virtual void onMouseLeave() {}
    virtual bool onMouseWheel(uint16_t keyFlags, int16_t delta, int32_t screenX, int32_t screenY);
    // 0 for a handled key, 1 for default processing.
    virtual int32_t onKeyDown(uint32_t virtualKey, uint32_t keyData);
    virtual int32_t onKeyUp(uint32_t, uint32_t) { return 1; }
    virtual void onBeforePaint() {}
    virtual void onAfterPaint() {}
    virtual void draw(windContext&, const WindowRect&) {}
    virtual void onScroll(uint32_t, uint32_t, uint32_t) {}
    virtual void onTimer(uint32_t) {}
    virtual void onActivate(bool active);
    virtual int32_t onSysCommand(uint32_t, int32_t) { return 1; }
    virtual void installAccelerators() {}
    // 0 when not handled.
    virtual int32_t onCommand(int16_t, uint32_t, int32_t) { return 0; }
    virtual int32_t onOtherMessage(uint32_t, uint32_t, int32_t) { return 1; }
    virtual int32_t onEraseBackground() { return 1; }
    virtual bool isOpen() { return true; }
    virtual bool releaseView();
    virtual void cancelDrag(bool) {}
    // Idle time of the native window.
    virtual void onIdle() {}

    // The native window's size, move and activation events.
    void onSizeEvent(int32_t width, int32_t height);
    void onActivateEvent(bool active);

    // --- The window procedure ----------------------------------------------------
    // One native message: the button filter, the dispatch to the operations
    // above and the report of what they threw. wantsDefault tells the native
    // window to go on with its own handling of the message.
    int32_t windowProc(uint32_t message, uint32_t wParam, int32_t lParam, bool* wantsDefault = nullptr);

    // A menu command through the window's own command tables, most derived
    // first; false when no table lists the id.
    bool dispatchCommand(int32_t id);
    bool hasCommandHandler(int32_t id) const;

    // --- Non-virtual operations --------------------------------------------------
    void setNativeIcon(const std::string& iconName, bool big);
    bool isLive() const { return mLive; }
    TovelView* getViewPtr() const { return mView; }
    int getViewIndex() const;
    const mouseEvent& getLastButtonDown() const { return mLastButtonDown; }
    void shiftView(int32_t dx, int32_t dy);
    bool refreshMenus();
    void refreshCommandState();
    uint16_t getWindowFlags() const { return mWindowFlags; }
    basePlan* getPlan() const { return mPlan; }
    const std::shared_ptr<Document>& getDocumentHolder() const { return mDocument; }

    // --- Painting and the draw cache ---------------------------------------------
    void markCacheStale() { mClientImageStale = true; }
    bool isCacheStale() const { return mClientImageStale; }
    bool hasCachedImage() const;
    // Captures the client area when the window uses the draw cache and the
    // paint took long enough to be worth keeping.
    void cacheClientImage(double paintSeconds);
    void drawCachedImage(windContext& context, const WindowRect& rect);
    // The smallest rectangle within rect that holds every pixel where the
    // window's buffer differs from the draw cache; empty where they agree or
    // when there is no cache of the buffer's size.
    WindowRect differenceFromCachedImage(const WindowRect& rect) const;
    bool isObscured() const;
    void flushPendingInvalidation();
    void updatePrintPreviewItem();
    // Paints the rectangle of the client area (the paint handler's work).
    void paintRect(const WindowRect& update) { paintRects({update}); }
    // Paints the rectangles of the client area, as one paint.
    void paintRects(const std::vector<WindowRect>& updates);
    // Whether the window's pixels hold more than its own picture (what an
    // overlay shows over it), which a scroll cannot move with the picture.
    virtual bool isOverlayInPicture() const { return false; }
    bool isPainting() const { return mPainting; }
    bool hasPendingRect() const { return mHasPendingRect; }
    const WindowRect& getPendingRect() const { return mPendingRect; }
    // The page commands: the page set-up dialog (true after OK), and fitting
    // the drawing scale to the sheet and centring it (or only centring the
    // paper on the plan), each with the page set-up first when the sheet has
    // no paper yet.
    static constexpr int32_t kPageSetupCommand = 20054;
    static constexpr int32_t kScaleToFitCommand = 20069;
    static constexpr int32_t kCentrePaperCommand = 20070;
    static constexpr int32_t kClearPrinterInfoCommand = 20118;
    bool onPageSetup();
    void onFitSheet(bool centreOnly);

    // Marks the whole client area (or a part of it) to be painted again.
    void invalidate();
    void invalidateRect(const WindowRect& rect);
    // Moves the window's picture by the offset and marks only the strips it
    // uncovers to be painted; a move of half the window or more, or one
    // while other parts wait for a paint, marks the whole window.
    void scrollPicture(int32_t dx, int32_t dy);
    // The strips a scroll left to be painted; empty when the next paint
    // paints all it is asked for.
    const std::vector<WindowRect>& getScrolledStrips() const { return mScrolledStrips; }

    // --- The native window -------------------------------------------------------
    wxMDIChildFrame* getNativeFrame() const;
    // The canvas that receives the plan's input and shows its pixels.
    wxWindow* getCanvas() const;
    // The key the window's pixel buffer is registered under.
    const void* getBufferKey() const { return this; }
    // The client size; (0, 0) without a native window.
    void getClientSize(int32_t& width, int32_t& height) const;
    // Asks the native window to close (not forced); false when it refused.
    bool closeWindow();
    // The native window is gone: the object lives only until it is deleted.
    void detachNative();
    bool isStartMaximized() const { return mStartMaximized; }
    bool isInSizeMove() const { return mInSizeMove; }
    bool isDoubleClickPending() const { return mDoubleClickPending; }
    uint64_t getLastWheelTime() const { return mLastWheelTime; }
    // The clock the window procedure reads for the wheel-to-scroll rule.
    static uint64_t nowMilliseconds();

    // The close handler's work: true when the window was destroyed.
    bool runClose();

protected:
    // A window without a view and without a native window: not live. For
    // windows that only stand in for a plan window.
    mdiWindow();

    // A menu-command handler of a command table.
    using CommandHandler = void (*)(mdiWindow& window, int32_t id);
    using CommandTable = std::map<int32_t, CommandHandler>;
    // The command tables of the class and its bases, most derived first.
    virtual void collectCommandTables(std::vector<const CommandTable*>& tables) const;

    void setClientImageStale(bool stale) { mClientImageStale = stale; }
    // The width and height the window's frame adds to its client area.
    virtual bool getFrameBorder(int32_t& width, int32_t& height) const;

private:
    int32_t dispatchMessage(uint32_t message, uint32_t wParam, int32_t lParam, bool& wantsDefault);
    mouseEvent makeRecord(uint32_t wParam, int32_t lParam, int32_t button) const;
    void focusWindow();

    uint16_t mWindowFlags = 0;
    bool mInSizeMove = false;
    bool mPainting = false;
    TovelView* mView = nullptr;
    basePlan* mPlan = nullptr;
    WindowRect mPendingRect;
    bool mHasPendingRect = false;
    bool mStartMaximized = false;
    bool mLive = false;
    std::vector<uint32_t> mClientImage;
    int32_t mClientImageWidth = 0;
    int32_t mClientImageHeight = 0;
    bool mClientImageStale = true;
    double mSnapshotSeconds = 0.0;
    bool mDoubleClickPending = false;
    int32_t mLastUpX = 0;
    int32_t mLastUpY = 0;
    int32_t mLastDownX = 0;
    int32_t mLastDownY = 0;
    uint64_t mLastWheelTime = 0;
    mouseEvent mLastButtonDown;
    std::shared_ptr<Document> mDocument;
    MdiNativeFrame* mNative = nullptr;
    bool mClosing = false;
    // An invalidation waits for its paint.
    bool mInvalidationPending = false;
    // After a scroll the picture outside these strips is the moved one: the
    // next paint paints only the strips.
    std::vector<WindowRect> mScrolledStrips;

    friend class MdiNativeFrame;
};

// The first view of the table that is not in use, or null.
TovelView* takeFreeView();
// Reports 272012035 and answers true when all views are in use.
bool isViewTableFull();

// The child windows that have native windows, in the order they were made.
const std::vector<mdiWindow*>& getChildWindows();
// The frame's active child window, or null.
mdiWindow* getActiveChildWindow();


// What the child windows ask of the main frame. The frame fills in what it
// handles itself; what it leaves empty gets the windows' own plain answer.
struct ChildFrameServices {
    // Whether the view may close (asks to save a changed document when its
    // last view closes).
    std::function<bool(TovelView& view)> closeViewGuarded;
    // The last child window has closed: the start-up menus come back.
    std::function<void()> onLastChildClosed;
    // A child window became active and wants its menu bar of the kind.
    std::function<void(int menuKind)> setMenuBarKind;
    // Installs the accelerator table of the window name on the frame.
    std::function<void(const std::string& windowName)> installAccelerators;
    // The user pressed a button or a key in a child window.
    std::function<void()> noteInput;
    // Enables the next and previous window items.
    std::function<void(bool enable)> enableWindowNavigation;
    // Commands the frame handles itself, before any child window.
    std::function<bool(int id)> isFrameCommand;
};
ChildFrameServices& getChildFrameServices();

// Replaces the clock of the window procedure (an empty function restores the
// steady clock) and answers the previous one; for tests.
using MdiClock = uint64_t (*)();
MdiClock setMdiClock(MdiClock clock);
