#include "app/TovelView.h"

#include "foundation/devTrans.h"

#include <array>
#include <cstddef>

#include "app/basePlanWindow.h"
#include "document/Document.h"
#include "document/plan.h"
#include "view3d/viewScene.h"
#include "foundation/devTrans3.h"
#include "model/layerGroup.h"
#include "shape/Surface.h"

namespace {

struct ViewTable {
    std::array<TovelView*, kMaxViews> slots{};
    TovelView* front = nullptr;
};

ViewTable& viewTable()
{
    static ViewTable table;
    return table;
}

} // namespace

TovelView* getViewSlot(int index)
{
    if (index < 0 || index >= kMaxViews) {
        return nullptr;
    }
    return viewTable().slots[static_cast<size_t>(index)];
}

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

layerGroup& TovelView::getLayerGroup()
{
    if (mDocument) {
        return mDocument->getLayerGroup();
    }
    return staticDefaultMainGroup();
}

TovelView::TovelView() : mDevTrans3(std::make_unique<devTrans3>()), mTransform(std::make_unique<devTrans>()) {}

void TovelView::setTransform(const devTrans& transform)
{
    *mTransform = transform;
}

TovelView::~TovelView() = default;

bool TovelView::is3DView() const
{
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
    Location3 eye;
    eye -= direction;
    camera.viewSegment = segment3(eye, offset);
    mDevTrans3->placeFromCamera(camera);
}

genPlanInfo* TovelView::getGenInfo() const
{
    return mDocument != nullptr ? mDocument->getGenInfo() : nullptr;
}

bool TovelView::isLive() const
{
    return (mWindow != nullptr && mWindow->isCreated()) || mOpen;
}

plan* TovelView::getPlanPtr() const
{
    return mPlan != nullptr ? mPlan->getPlanPtr() : nullptr;
}

void TovelView::showFloor(int16_t floor)
{
    mFloorNumber = floor;
    plan* floorPlan = mDocument != nullptr ? mDocument->getFloorPlan(floor) : nullptr;
    if (viewScene* scene = mScene) {
        scene->setFloorNumber(floor);
        scene->setFloorPlan(floorPlan);
        scene->followFloor();
    } else {
        mPlan = floorPlan;
    }
    refresh();
}
