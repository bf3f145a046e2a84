#pragma once
// A view onto a document, shown by one window. The program keeps at most
// kMaxViews of them in one table.
#include "foundation/Location3.h"
#include "foundation/Vector3.h"
#include "model/LayerOwner.h"

class Document;
class basePlan;
class genPlanInfo;

class TovelView : public LayerOwner {
public:
    TovelView() = default;
    ~TovelView() override = default;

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

    // Layers show as the viewed document shows them; a view without a
    // document shows them by the static default main group.
    const layerGroup& getLayerGroupConst() const override;
    layerGroup& getLayerGroup() override;

    // The direction the view looks in (the eye's view of the scene in 3D
    // views; straight down in plan views), kept by the view's window.
    const Vector3& getViewDirection() const { return mViewDirection; }
    void setViewDirection(const Vector3& direction) { mViewDirection = direction; }
    // The plan defaults of the viewed document; null without them.
    genPlanInfo* getGenInfo() const;
    // Set while object boxes are wanted without the drawing margin of their
    // lines.
    bool wantsBoxesWithoutMargin() const { return mBoxesWithoutMargin; }
    void setBoxesWithoutMargin(bool on) { mBoxesWithoutMargin = on; }

private:
    Document* mDocument = nullptr;
    bool mOpen = false;
    int mViewType = 0;
    basePlan* mPlan = nullptr;
    double mPickTolerance = 0.0;
    Vector3 mViewDirection = Vector3::fromLocation3(Location3(0.0, 0.0, -1.0));
    bool mBoxesWithoutMargin = false;
};

constexpr int kMaxViews = 10;

// The view in slot index (0 .. kMaxViews - 1), or null.
TovelView* getViewSlot(int index);
void setViewSlot(int index, TovelView* view);

// The view of the frontmost plan window, or null.
TovelView* getFrontView();
void setFrontView(TovelView* view);
