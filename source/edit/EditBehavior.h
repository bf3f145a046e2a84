#pragma once
// An interactive behaviour of an edit controller: one way of editing (moving
// a handle, drawing a line ...). The controller offers it a press through
// tryHandles; when it takes the press it runs begin at the press, update at
// every move and end at the release, which commits the change. Subclasses
// supply the three mouse steps and their handles.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "edit/EditObjectCopy.h"
#include "edit/SnapQuery.h"
#include "edit/editHandle.h"
#include "foundation/Location2.h"
#include "foundation/Location3.h"
#include "foundation/Vector2.h"

class SnapEngine;
class DocumentHold;
class EditProxySet;
class MoveBumpHelper;
class Surface;
class TovelView;
class dimenLine;
class drawingContext;
class edit;
class lobject;

// Bits of the behaviour's key state.
constexpr uint8_t kKeyStateControl = 0x01;
constexpr uint8_t kKeyStateAlt = 0x02;
constexpr uint8_t kKeyStateZ = 0x04;
constexpr uint8_t kKeyStateAltZ = 0x08;
constexpr uint8_t kKeyStateX = 0x10;
constexpr uint8_t kKeyStateC = 0x20;
constexpr uint8_t kKeyStateSpeedLowered = 0x40;
constexpr uint8_t kKeyStateF = 0x80;

class EditBehavior {
public:
    // The owner may be given later: the controller sets itself when it
    // takes the behaviour on its stack.
    explicit EditBehavior(edit* owner = nullptr);
    virtual ~EditBehavior();
    EditBehavior(const EditBehavior&) = delete;
    EditBehavior& operator=(const EditBehavior&) = delete;

    edit* getEditPtr() const { return mEdit; }
    // The owning controller; raises the null-pointer error without one.
    edit& getEdit() const;
    void setEdit(edit* owner) { mEdit = owner; }

    // --- The gesture ----------------------------------------------------------------
    // The handle test of a press at the device point: true when the
    // behaviour takes the press.
    virtual bool tryHandles(int x, int y);
    // Shows the behaviour's own cursor when it has one.
    virtual void updateCursor();
    virtual void setMouseButton(int index) { mMouseButton = index; }
    int getMouseButton() const { return mMouseButton; }

    // A behaviour with a selected handle owns the gesture; behaviours without
    // handles (creation, commands) answer true.
    virtual bool hasSelectedHandle() const { return mSelectedHandle != -1; }
    // Whether the behaviour's work ended with the gesture.
    virtual bool isFinished() const { return true; }
    virtual void selectHandle(int index) { mSelectedHandle = index; }
    int getSelectedHandle() const { return mSelectedHandle; }
    // Tells the selected objects that the behaviour starts on them.
    virtual void notifyEditStart() {}
    // A double click in the window; true when the behaviour takes it as
    // part of its own work.
    virtual bool onDoubleClick() { return false; }
    // Every pointer move the controller sees.
    virtual void trackPointer(const Location2&) {}
    // True: the controller recomputes its temporary dimensions after each
    // update step.
    virtual bool updatesDimensions() const { return true; }
    // True: the feedback shows the extent dimensions of the segment the
    // edited copy is reshaped at.
    virtual bool showsExtentDimensions() const { return true; }
    // A command behaviour answers whether it handled its own command issued
    // again.
    virtual bool secondStep() { return false; }
    // The command a one-shot command behaviour runs; 0 for the others.
    virtual int32_t getOwnCommandId() const { return 0; }
    // True for the command that switches back to the main edit mode: an
    // edit holding it returns the window to its default mode.
    virtual bool isMainEditModeCommand() const { return false; }
    // Adds the command ids the behaviour offers in the context menu and on
    // the edit toolbar.
    virtual void getCommandIds(std::vector<int32_t>&) const {}
    // Whether the behaviour runs the command (the controller offers it to
    // each behaviour in turn).
    virtual bool handlesCommand(int32_t) { return false; }
    // Hides or shows every handle.
    void setHandlesHidden(bool hidden);

    virtual Location2 getStartPoint() const { return mStartPoint; }
    virtual void setStartPoint(const Location2& point);
    virtual void setCurrentPoint(const Location2& point) { mCurrentPoint = point; }
    const Location2& getCurrentPointRef() const { return mCurrentPoint; }
    // The controller's pointer position in plan coordinates.
    virtual Location2 getCurrentPoint() const;
    // The object a gesture edits: the controller's single edited object.
    virtual lobject* getEditObject2() const;
    // The shape a gesture drags in that object's place: on a surface the
    // controller's proxy of it (a wall's outline on its face), else the
    // object itself.
    lobject* getDraggedShape() const;
    // Behaviours that take a press anywhere and show their own cursor.
    virtual bool hasCustomCursor() const { return false; }
    virtual int32_t getCursorId() const { return 0; }
    // Samples the keys into the key state.
    virtual void updateKeyState();
    virtual bool allowsMouseSlowdown() const { return true; }
    virtual bool changesDocument() const { return true; }
    // When true, update makes a fresh feedback copy before every step.
    virtual bool rebuildsFeedbackEachUpdate() const { return false; }
    // Called when the controller takes the behaviour on its stack.
    virtual void onPushed() {}

    // Draws the gesture's feedback: the feedback copies within the drawing
    // budget, the edited copy and the temporary dimensions.
    virtual void drawFeedback(drawingContext& context);
    // Aborts and lets the window snap the pointer again; the snap's answer.
    virtual bool start();
    // The live state of the Ctrl key.
    virtual bool isControlDown() const;
    // Whether a snap candidate may be taken during this behaviour.
    virtual bool acceptsSnapTarget(const SnapCandidate& candidate);
    virtual void prepareSnapCandidate(SnapCandidate&) {}
    // 0: the shape of the handle description is kept.
    virtual int32_t getHandleShape(bool) const { return 0; }
    // The selected handle's point: its ray's origin moved along the ray.
    virtual Location2 getHandlePoint() const;
    // The selected handle, or a shared all-zero handle without one.
    virtual const editHandle& getSelectedHandleRay() const;
    // Copies the point, snapped by the window when it can.
    virtual void snapPoint(const Location2& in, Location2& out) const;
    // Distance and angle from the start point, and the current point, on
    // the status bar.
    virtual void updateStatusBar();
    virtual bool isPasteBehavior() const { return false; }
    // The plan length of the bump distance at the pointer.
    virtual double getBumpDistance() const;
    // From the start point to the current point.
    virtual Vector2 getDisplacement() const;
    virtual void onClickPoint(const Location2&) {}
    // With true the pressed point becomes the start point before the handle
    // test (over pickable objects too with the second).
    virtual bool usesClickPoint() const { return false; }
    virtual bool usesClickPointOverObjects() const { return false; }
    // False in the copy mode.
    virtual bool isNotCopyMode() const;
    virtual void redrawSelection();
    virtual bool rebuildsBoundingBox() const { return true; }
    // False: the document is held during the commit.
    virtual bool keepsDocumentLive() const { return false; }
    // Whether the selection's command buttons are refreshed while the
    // behaviour is on top.
    virtual bool updatesEditToolbar() const { return false; }

    // Whether the pressed point can become the start point (see
    // usesClickPoint); the controller also asks it whether feedback shows
    // at the pointer.
    bool isClickPointUsable() const;
    // The plan objects the behaviour works on (filled by subclasses).
    std::vector<lobject*>& getEditedObjects() { return mEditedObjects; }
    void setEditObjectRecord(const EditObjectCopy& record) { mEditObject = record; }
    // The edited copy made from the object, empty for none.
    void setEditObject(lobject* object);
    bool hasEditCopy() const { return static_cast<bool>(mEditObject.getFirst()); }
    // With a multiple selection, copies of the selected objects for the
    // feedback, as many as the budget allows.
    void makeFeedbackCopies();
    void addFeedbackCopy(const EditObjectCopy& record);
    void clearFeedbackCopies() { mFeedbackCopies.clear(); }
    // Drops the copies after the first count.
    void truncateFeedbackCopies(size_t count)
    {
        if (count < mFeedbackCopies.size()) {
            mFeedbackCopies.resize(count);
        }
    }
    const std::vector<EditObjectCopy>& getFeedbackCopies() const { return mFeedbackCopies; }
    // 0 until a drawing first overran the budget.
    uint32_t getFeedbackLimit() const { return mFeedbackLimit; }
    // Whether a creation behaviour refuses the press (Alt, the right button,
    // or the left one in the select state).
    bool isCreationSuppressed() const;
    void hideHandles() { setHandlesHidden(true); }
    void showHandles() { setHandlesHidden(false); }

    // Fills the handle list.
    virtual void buildHandles() = 0;
    // The three steps of a gesture on the edited copy: whether it may start,
    // whether the step is accepted, whether the change was committed.
    virtual bool mouseDown(lobject* copy) = 0;
    virtual bool mouseDrag(lobject* copy) = 0;
    virtual bool mouseUp(std::vector<lobject*>& changed, lobject* source, lobject* copy) = 0;
    // Whether the drag and release steps run while the pointer is still
    // within the click tolerance of the press.
    virtual bool actsOnClick() const = 0;

    // The gesture protocol the controller drives. Each catches every
    // exception: it is reported, the behaviour is aborted and the answer is
    // false.
    bool begin();
    bool update();
    bool end();
    // Back to idle from any state: no handle, no copy, the saved speed.
    void abort();
    void finish();
    void rebuildHandles();
    // Makes the copy a gesture changes.
    void prepare();

    // Draws every handle with a solid pen of width 2 in the handle pen colour
    // and a brush of the handle fill colour.
    void drawHandles(drawingContext& context) const;
    const std::vector<editHandle>& getHandles() const { return mHandles; }
    std::vector<editHandle>& handles() { return mHandles; }
    const EditObjectCopy& getEditObjectRecord() const { return mEditObject; }
    bool inPotentiallyReentrantRoutine() const { return mInPotentiallyReentrantRoutine; }

    uint8_t getKeyState() const { return mKeyState; }
    bool isShiftOrControl() const { return mShiftDown || (mKeyState & kKeyStateControl) != 0; }
    // The pointer speed read when the behaviour was made; -1 when unreadable.
    int getSavedMouseSpeed() const { return mSavedMouseSpeed; }

    // --- Snapping -----------------------------------------------------------------
    // True when the behaviour places its points itself: the window builds no
    // snap algorithms for it.
    virtual bool snapsItself() const { return false; }
    // Adds its own algorithms to the window's list, or reorders it.
    virtual void adjustSnapAlgorithms(SnapAlgorithmList& algorithms);
    // Snap marks for the drag, handed to the window's snap pass: rays
    // through the point at the angle (degrees) and its opposite, and along
    // the drawing angles. Only in plan windows, and only with "Cad
    // Restricted" on unless forced.
    void markSnapRay(const Location2& point, double angleDegrees, bool force) const;
    // The angle guides of the snap pass through the point: a snap origin.
    void markSnapOrigin(const Location2& point, bool force) const { markSnapRay(point, 0.0, force); }
    // The window's snap pass when the edit runs in a plan window; null
    // elsewhere.
    SnapEngine* planWindowSnapEngine() const;
    // Adjusts a query after the window set it up.
    virtual void configureSnapQuery(SnapQuery& query);
    // Adds the positions to snap besides the cursor (the corners of a
    // dragged object, say).
    virtual void collectSnapCandidates(SnapQuery& query);
    // Its own snap for the query; false when the window computes the snap.
    virtual bool provideSnap(const SnapQuery& query, SnapSettings& result);
    // The object being edited: the bounding box of a list when it exists,
    // else the edited object; null for none.
    virtual lobject* getEditObject() const;
    // Whether a snap may land on the object.
    virtual bool acceptsSnapTarget(const lobject*) const { return true; }
    // The surface the behaviour edits on, or null for the view's default one.
    virtual std::shared_ptr<const Surface> getEditSurface() const { return mEditSurface; }
    void setEditSurface(std::shared_ptr<const Surface> surface) { mEditSurface = std::move(surface); }
    // The model point under a device point on the edit surface: along the
    // view ray through it; nothing when the ray misses the surface.
    virtual std::optional<Location3> projectMousePoint(TovelView& view, const Location2& devicePoint,
                                                       const std::shared_ptr<const Surface>& surface) const;

    // Pushes neighbours aside while the behaviour drags (one per behaviour).
    MoveBumpHelper& getBumpHelper() { return *mBumpHelper; }
    // The objects that follow the edited ones and are committed with them.
    EditProxySet& getProxySet() { return *mProxySet; }

    // Every selected object, and every dimension of the edit that is not
    // a temporary one, is marked for drawing again in the windows of its
    // plan.
    void invalidateSelectionInPlans();
    // Whether the selection was marked around a commit that still runs.
    bool isSelectionInvalidated() const { return mInvalidated; }
    // Before a commit: the document is held and the selection is marked
    // where it stands (nothing for a behaviour that changes no document,
    // under a lock or while the edit refreshes).
    void holdDocument();

private:
    // Runs a gesture step under the re-entry flag; an exception is reported
    // with the caller's line and aborts the behaviour.
    bool guarded(bool (EditBehavior::*step)(), int line);
    bool runBegin();
    bool runUpdate();
    bool runEnd();
    void adjustMouseSpeed();
    void lowerMouseSpeed();
    void restoreMouseSpeed() const;
    // After a commit the selection is marked where it stands and the whole
    // plan is drawn again in every window that shows it; without a commit
    // the document's plan windows draw again when the selection was marked.
    void releaseAfterCommit();
    // A committed edit on a surface ends at the stand-in the object was
    // edited through: it hands the object what is left of the edit,
    // registers it, and is made again from what the object became.
    void registerEditProxy();
    void releaseDocument();

    std::vector<editHandle> mHandles;
    int mSelectedHandle = -1;
    edit* mEdit = nullptr;
    EditObjectCopy mEditObject;
    int mMouseButton = 0;
    Location2 mStartPoint;
    Location2 mCurrentPoint;
    uint8_t mKeyState = 0;
    bool mShiftDown = false;
    int mSavedMouseSpeed = -1;
    bool mInPotentiallyReentrantRoutine = false;
    std::shared_ptr<const Surface> mEditSurface;
    std::vector<lobject*> mEditedObjects;
    std::vector<EditObjectCopy> mFeedbackCopies;
    // Copies of the edit's dimensions tied to the edited copy, so that they
    // follow it while it is dragged.
    std::vector<std::unique_ptr<dimenLine>> mTemporaryDimensions;
    void collectTemporaryDimensions();
    uint32_t mFeedbackLimit = 0;
    std::unique_ptr<MoveBumpHelper> mBumpHelper;
    std::unique_ptr<EditProxySet> mProxySet;
    // Keeps the document from drawing while a commit runs.
    std::unique_ptr<DocumentHold> mDocumentHold;
    bool mInvalidated = false;
};

// The device point's view ray met with the surface, as a model point.
std::optional<Location3> projectDevicePoint(TovelView& view, const Location2& devicePoint, const Surface& surface);
