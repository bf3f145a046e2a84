#include "view3d/cameraLinks.h"

#include <algorithm>
#include <vector>

#include "document/Document.h"
#include "document/plan.h"
#include "shell/TovelView.h"
#include "view3d/camera.h"
#include "view3d/viewScene.h"

TovelView* findCameraView(const camera& shown)
{
    for (int slot = 0; slot < kMaxViews; ++slot) {
        TovelView* view = getViewSlot(slot);
        if (view == nullptr || !view->is3DView()) {
            continue;
        }
        const viewScene* scene = view->getViewScene();
        if (scene != nullptr && scene->getCamera() == &shown) {
            return view;
        }
    }
    return nullptr;
}

CameraPlanAndScene findCameraPlanAndScene(const camera& shown, const Document* document)
{
    CameraPlanAndScene found;
    if (document != nullptr) {
        for (int32_t floor = 0; floor < document->getFloorCount() && found.floor == nullptr; ++floor) {
            plan* floorPlan = document->getFloorPlan(floor);
            if (floorPlan == nullptr) {
                continue;
            }
            const std::vector<camera*>& listed = floorPlan->getCameras();
            if (std::find(listed.begin(), listed.end(), &shown) != listed.end()) {
                found.floor = floorPlan;
            }
        }
    }
    if (TovelView* view = findCameraView(shown)) {
        found.scene = view->getViewScene();
    }
    return found;
}

void camera::redrawInFloorPlans()
{
    Document* document = getDocument();
    if (document == nullptr) {
        return;
    }
    // Only the plan windows: a 3D window follows the camera by its own
    // refresh, which a held Shift key may put off.
    for (int slot = 0; slot < kMaxViews; ++slot) {
        TovelView* view = ::getViewSlot(slot);
        if (view == nullptr || !view->isLive() || view->getDocument() != document || view->is3DView()) {
            continue;
        }
        const devTrans& shown = view->getTransform();
        view->addInvalidArea(0.0, 0.0, shown.getXDev(), shown.getYDev());
    }
}
