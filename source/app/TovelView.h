#pragma once
// A view onto a document, shown by one window. The program keeps at most
// kMaxViews of them in one table.
#include <memory>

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

    // Open: the view has a window and a plan, or is flagged open.
    bool isOpen() const { return mOpen; }
    void setOpen(bool open) { mOpen = open; }

    // 1 and 2 are plan views.
    int getViewType() const { return mViewType; }
    void setViewType(int type) { mViewType = type; }

    virtual bool isVectorView() const { return false; }

    // The plan the view shows, or null.
    basePlan* getBasePlanPtr() const { return mPlan; }
    void setBasePlanPtr(basePlan* plan) { mPlan = plan; }

    // How far from an object, in plan units, a click still picks it: the
    // tolerance hit tests in this view use unless they are given their own.
    double getPickTolerance() const { return mPickTolerance; }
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
    // Colour-off mode: the plan is drawn as printed without colour.
    bool isColorOff() const { return mColorOff; }
    void setColorOff(bool on) { mColorOff = on; }
    // The view flag that a referenced plan is drawn without.
    bool getReferenceFlag() const { return mReferenceFlag; }
    void setReferenceFlag(bool on) { mReferenceFlag = on; }
    const devTrans3& getDevTrans3() const { return *mDevTrans3; }

    // The surface edits and snaps work on when no edit behaviour has its
    // own: the plan's horizontal plane.
    std::shared_ptr<const Surface> getDefaultSurface() const;

    // The snap grid of the viewed plan's defaults, or null; not owned. Set
    // by whoever puts the view on a plan.
    editGrid* getSnapGrid() const { return mSnapGrid; }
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
    // Set while object boxes are wanted without the drawing margin of their
    // lines.
    bool wantsBoxesWithoutMargin() const { return mBoxesWithoutMargin; }
    void setBoxesWithoutMargin(bool on) { mBoxesWithoutMargin = on; }

    // --- What the document's view services need ------------------------------
    // A live view has a fully created window, or is flagged open.
    bool isLive() const;
    // The floor plan of the viewed sheet, or null.
    plan* getPlanPtr() const;
    // The scene of a 3D view, or null; not owned. Kept apart from the viewed
    // sheet, which may be a floor that has just gone.
    viewScene* getViewScene() const { return mScene; }
    void setViewScene(viewScene* scene) { mScene = scene; }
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
    bool mOpen = false;
    int mViewType = 0;
    basePlan* mPlan = nullptr;
    double mPickTolerance = 0.0;
    basePlanWindow* mWindow = nullptr;
    std::unique_ptr<devTrans3> mDevTrans3;
    std::unique_ptr<devTrans> mTransform;
    bool mColorOff = false;
    bool mReferenceFlag = false;
    editGrid* mSnapGrid = nullptr;
    bool mBoxesWithoutMargin = false;
};

constexpr int kMaxViews = 10;

// The view in slot index (0 .. kMaxViews - 1), or null.
TovelView* getViewSlot(int index);
void setViewSlot(int index, TovelView* view);

// The view of the frontmost plan window, or null.
TovelView* getFrontView();
void setFrontView(TovelView* view);
