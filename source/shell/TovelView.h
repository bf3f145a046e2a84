#pragma once
// A view onto a document, shown by one window. The program keeps at most
// kMaxViews of them in one table.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "foundation/Location3.h"
#include "foundation/Vector3.h"
#include "model/LayerOwner.h"

class Document;
class Surface;
class basePlan;
class basePlanWindow;
class devTrans;
class devTrans3;
class editGrid;
class genPlanInfo;
class mdiWindow;
class edit;
class lobject;
struct WindowRect;
struct DoubleRect;
class plan;
class viewScene;

class TovelView : public LayerOwner {
public:
    TovelView();
    ~TovelView() override;
    TovelView(const TovelView&) = delete;
    TovelView& operator=(const TovelView&) = delete;

    Document* getDocument() const { return mDocument; }
    void setDocument(Document* document) { mDocument = document; }
    // The shared holder of the document the view's window shows; the view
    // keeps the document open while it shows it.
    const std::shared_ptr<Document>& getDocumentHolder() const { return mDocumentHolder; }
    void setDocumentHolder(std::shared_ptr<Document> document);

    // Back to the state of a free entry of the table.
    void reset();
    // A window under construction has taken the entry (it is not yet valid).
    bool isTaken() const { return mTaken; }
    void setTaken(bool taken) { mTaken = taken; }
    // The child window that shows the view (plan windows also through
    // getWindow), or null.
    mdiWindow* getMdiWindow() const { return mMdiWindow; }
    void setMdiWindow(mdiWindow* window);

    // Open: the view has a window and a plan, or is flagged open.
    bool isOpen() const { return mOpen; }
    void setOpen(bool open) { mOpen = open; }

    // 1 and 2 are plan views.
    int getViewType() const { return mViewType; }
    // A plan or CAD-detail view (1 or 2) keeps its 3D transform matched to
    // its 2D one from then on.
    void setViewType(int type);

    virtual bool isVectorView() const { return false; }

    // The plan the view shows, or null.
    basePlan* getBasePlanPtr() const { return mPlan; }
    void setBasePlanPtr(basePlan* plan) { mPlan = plan; }

    // How far from an object, in plan units, a click still picks it: the
    // tolerance hit tests in this view use unless they are given their own.
    // It is the application's pick distance in pixels at the scale of the
    // view's 2D transform, unless a fixed tolerance was set (a view that is
    // not drawn through its 2D transform); 0 clears a fixed tolerance.
    double getPickTolerance() const;
    void setPickTolerance(double tolerance) { mPickTolerance = tolerance; }

    // The window that shows the view, or null; not owned.
    basePlanWindow* getWindow() const { return mWindow; }
    void setWindow(basePlanWindow* window) { mWindow = window; }
    // Whether the view's window is a 3D view.
    bool is3DView() const;
    // Asks the view's window, when it has one, to be drawn again.
    void refresh();

    // The 3D device transform: how model points map to the window's pixels.
    devTrans3& getDevTrans3() { return *mDevTrans3; }
    // The 2D plan-to-device transform of the view's window.
    const devTrans& getTransform() const { return *mTransform; }
    void setTransform(const devTrans& transform);
    // The view's window exists (or the view is flagged open).
    bool isWindowValid() const { return mWindow != nullptr || mOpen; }
    // Colour-off mode: the plan is drawn as printed without colour. A print
    // preview follows "Print in Color"; any other view the colour display
    // option of its plan, which the plan keeps with its document (a plan
    // without defaults to keep it in leaves it to the view).
    static constexpr int kColorOffOption = 15;
    bool isColorOff() const;
    // Sets the plan's colour display option; when it changed, the check mark
    // of the Color Off item follows.
    void setColorOff(bool on);
    // The view flag that a referenced plan is drawn without.
    bool getReferenceFlag() const { return mReferenceFlag; }
    void setReferenceFlag(bool on) { mReferenceFlag = on; }
    const devTrans3& getDevTrans3() const { return *mDevTrans3; }

    // The surface edits and snaps work on when no edit behaviour has its
    // own: the plan's horizontal plane.
    std::shared_ptr<const Surface> getDefaultSurface() const;

    // The grid points that meet no object round to, or null; not owned. A
    // grid set on the view wins; else, while a plan window shows the view,
    // the snap grid of its document's plan defaults, looked up at each call
    // so that defaults read or replaced later are followed.
    editGrid* getSnapGrid() const;
    void setSnapGrid(editGrid* grid) { mSnapGrid = grid; }

    // Layers show as the viewed document shows them; a view without a
    // document shows them by the static default main group.
    const layerGroup& getLayerGroupConst() const override;
    layerGroup& getLayerGroup() override;

    // The direction the view looks in: the offset of its camera, from the
    // eye towards the target (not normalised).
    Vector3 getViewDirection() const;
    // Places the view's camera so that it looks along the direction at the
    // origin.
    void setViewDirection(const Vector3& direction);
    // The plan defaults of the viewed document; null without them.
    genPlanInfo* getGenInfo() const;
    // The display options of the viewed sheet as four words, option n in bit
    // n mod 32 of word n / 32: a floor's come from the document's plan
    // defaults, a CAD plan keeps its own; all clear for anything else.
    std::array<uint32_t, 4> getDisplayOptions() const;
    // Set while object boxes are wanted without the drawing margin of their
    // lines.
    bool wantsBoxesWithoutMargin() const { return mBoxesWithoutMargin; }
    void setBoxesWithoutMargin(bool on) { mBoxesWithoutMargin = on; }

    // --- Table, identity and title ---------------------------------------------------
    // 0 when the view is valid, -1 otherwise.
    int getValidity() const { return isWindowValid() ? 0 : -1; }
    int32_t getWindowNumber() const { return mWindowNumber; }
    void setWindowNumber(int32_t number) { mWindowNumber = number; }
    // The number of this window among the windows whose title holds the text:
    // the smallest one no other valid view uses.
    int32_t assignWindowNumber(const std::string& title);
    // The kind word of the window title ("Floor Plan").
    std::string getViewKindName() const;
    // The document's title, ": ", the kind word and, for the second and later
    // windows of the same title, " - " and the window's number.
    std::string makeWindowTitle();
    void updateWindowTitle();
    void updateWindowNavigationItems() const;
    int32_t getLinkedView() const { return mLinkedView; }
    void setLinkedView(int32_t index) { mLinkedView = index; }
    int16_t getReferenceFloor() const { return mReferenceFloor; }
    void setReferenceFloor(int16_t floor) { mReferenceFloor = floor; }
    bool isShowingReference() const { return mShowReference; }
    void setShowReference(bool on) { mShowReference = on; }
    bool isPrintPreview() const { return mPrintPreview; }
    // The mode a new mode of the view's window replaced; -1 for none.
    int32_t getPreviousMode() const { return mPreviousMode; }
    void setPreviousMode(int32_t mode) { mPreviousMode = mode; }
    void setPrintPreview(bool on) { mPrintPreview = on; }
    // Plan views, CAD details and materials lists scroll with the arrow and
    // page keys.
    bool isKeyScrollable() const;
    bool isVectorWindow() const;

    // --- Edit state of the view's plan window -----------------------------------
    edit* getEdit() const;
    edit* getMoveEdit() const;
    int32_t getEditMode() const;

    // --- Transforms -----------------------------------------------------------------
    // Takes the 2D transform (a transform without a device size is reported
    // and still taken) and stores it with a plan view's document.
    void setTransform2D(const devTrans& transform);
    // (0, 0) to the device size rounded up.
    WindowRect getDeviceRect() const;
    void setDeviceSize(double width, double height);
    // Shows the device rectangle (limited to sensible sizes) in the window.
    void zoomToDeviceRect(const WindowRect& rect);
    // The same for a rectangle of fractional device units, so that a fit
    // does not depend on where the pixels of the scale before it fell.
    void zoomToDeviceArea(const DoubleRect& area);
    void rememberView();
    bool hasPreviousView() const { return mHasPreviousView; }
    // Back to the remembered mapping.
    void restorePreviousView();

    // --- Invalidation ---------------------------------------------------------------
    void invalidateWindow(bool markStale);
    void invalidateRect(const WindowRect* rect, bool markStale);
    // The object's area marked in every window that shows the view's plan
    // (mode -1: drawn at the windows' next paint); mode 2 also updates the
    // object and draws the areas at once. Nothing without a plan.
    void invalidateObject(lobject* object, int32_t mode);
    void addInvalidArea(double left, double top, double right, double bottom);
    void flushInvalidArea();
    void clearInvalidArea() { mHasInvalidArea = false; }
    bool hasInvalidArea() const { return mHasInvalidArea; }
    // Invalidates the device rectangle (the whole client area for null) in
    // the view's window with its draw cache marked stale; a plan view also
    // invalidates the same plan area in every other window of the document
    // that shows its plan.
    void invalidateInAllViews(const WindowRect* rect);
    // Whether the view shows the plan: its own plan, or for a 3D view also
    // the plan of one of the floors its scene is built from.
    bool isShownInPlan(const basePlan* plan) const;

    // --- Command availability -------------------------------------------------------
    // The window kind whose commands are available while the view is active;
    // with bit 0x8000 of the flags (no valid view) kind 11.
    int getCommandWindowKind(int flags) const;
    // The window kind of a 3D window.
    int getCommandWindowKind3D() const;

    // Points a view at another 2D transform for the length of a scope
    // (drawing through the view into another target); the view's 2D and 3D
    // transforms are put back when the scope ends.
    class selectConv {
    public:
        selectConv(TovelView* view, const devTrans& transform);
        ~selectConv();
        selectConv(const selectConv&) = delete;
        selectConv& operator=(const selectConv&) = delete;

    private:
        TovelView* mView;
        std::unique_ptr<devTrans> mSaved;
        std::unique_ptr<devTrans3> mSaved3;
    };

    // The pending area (left, top, right, bottom); meaningful while there is one.
    const double* getInvalidArea() const { return mInvalidArea; }

    // --- Auto-save --------------------------------------------------------------------
    static constexpr uint32_t kAutoSaveTimerId = 1000;
    static constexpr int kAutoSaveTickMs = 30000;
    void startAutoSaveTimer();
    void stopAutoSaveTimer();
    void onTimer(uint32_t id);
    // Writes the changed document to its auto-save copy; true when there was
    // nothing to write or the copy was written.
    bool autoSave();
    uint32_t getAutoSaveTicks() const { return mAutoSaveTicks; }
    int32_t getAutoSaveStamp() const { return mAutoSaveStamp; }

    // --- New objects ------------------------------------------------------------------
    // Whether objects may go on the layer: a hidden layer is offered to be
    // shown, a locked one refuses them.
    bool ensureLayerUsable(int32_t layerId);
    // Checks a new object's layer; a refused object is deleted.
    bool acceptNewObject(lobject* object);

    // --- Command state ----------------------------------------------------------------
    void updateCommandState(int flags);

    // --- What the document's view services need ------------------------------
    // A live view has a fully created window, or is flagged open.
    bool isLive() const;
    // The floor plan of the viewed sheet, or null.
    plan* getPlanPtr() const;
    // The scene of a 3D view, or null. Kept apart from the viewed sheet,
    // which may be a floor that has just gone; the frame deletes it when the
    // view closes.
    // An off-screen view draws into an image of its own, not a window:
    // 3D scenes neither refit nor scroll it.
    bool isOffScreen() const { return mOffScreen; }
    void setOffScreen(bool on) { mOffScreen = on; }
    viewScene* getViewScene() const { return mScene; }
    void setViewScene(viewScene* scene) { mScene = scene; }
    // Whether another open view of the table shows the same scene.
    bool isSharedScene() const;
    // The floor the view shows, and the floor it goes back to; -1 for none.
    int16_t getFloorNumber() const { return mFloorNumber; }
    void setFloorNumber(int16_t floor) { mFloorNumber = floor; }
    int16_t getPreviousFloor() const { return mPreviousFloor; }
    void setPreviousFloor(int16_t floor) { mPreviousFloor = floor; }
    // Shows another floor of the document: a plan view takes that floor's
    // plan, a 3D view's scene follows the floor; the window is drawn again.
    void showFloor(int16_t floor);

private:
    Document* mDocument = nullptr;
    int16_t mFloorNumber = -1;
    int16_t mPreviousFloor = -1;
    viewScene* mScene = nullptr;
    std::shared_ptr<Document> mDocumentHolder;
    bool mTaken = false;
    mdiWindow* mMdiWindow = nullptr;
    int32_t mWindowNumber = 0;
    int32_t mLinkedView = -1;
    bool mShowReference = false;
    int16_t mReferenceFloor = 0;
    double mInvalidArea[4] = {0.0, 0.0, 0.0, 0.0};
    bool mHasInvalidArea = false;
    bool mPrintPreview = false;
    bool mColorOff = false;
    bool mOffScreen = false;
    int32_t mPreviousMode = -1;
    // Wide enough that twice the longest interval never wraps.
    uint32_t mAutoSaveTicks = 0;
    int32_t mAutoSaveStamp = -1;
    std::unique_ptr<devTrans> mPreviousTransform;
    bool mHasPreviousView = false;
    bool mOpen = false;
    int mViewType = 0;
    basePlan* mPlan = nullptr;
    double mPickTolerance = 0.0;
    basePlanWindow* mWindow = nullptr;
    std::unique_ptr<devTrans3> mDevTrans3;
    std::unique_ptr<devTrans> mTransform;
    bool mReferenceFlag = false;
    editGrid* mSnapGrid = nullptr;
    bool mBoxesWithoutMargin = false;

    // The 2D views look straight down through a 3D transform that maps plan
    // points to the same pixels as the 2D one: the edits and snaps convert
    // the pointer through it while the plan is drawn through the 2D one.
    void matchDevTrans3ToPlan();
};

constexpr int kMaxViews = 10;




// The view in slot index (0 .. kMaxViews - 1), or null.
TovelView* getViewSlot(int index);
void setViewSlot(int index, TovelView* view);

// The view of the frontmost plan window, or null.
TovelView* getFrontView();
void setFrontView(TovelView* view);
