// The cameras of the open 3D views, drawn into the floor they look at.
#include <vector>

#include "document/plan.h"
#include "shell/TovelView.h"
#include "view3d/camera.h"
#include "view3d/viewScene.h"

namespace {

// Scenes of these kinds look at one floor; 3, 6 and 9 at the whole building.
bool looksAtOneFloor(int16_t kind)
{
    return kind == 2 || kind == 4 || kind == 7 || kind == 8;
}

bool looksAtBuilding(int16_t kind)
{
    return kind == 3 || kind == 6 || kind == 9;
}

} // namespace

void plan::drawViewCameras(drawingContext& context) const
{
    std::vector<const viewScene*> drawn;
    for (int i = 0; i < kMaxViews; ++i) {
        const TovelView* view = getViewSlot(i);
        if (view == nullptr || !view->isLive() || view->getDocument() != mDocument || !view->is3DView()) {
            continue;
        }
        const viewScene* scene = view->getViewScene();
        if (scene == nullptr) {
            continue;
        }
        const int16_t kind = scene->getViewType();
        const bool counted = looksAtBuilding(kind) || (looksAtOneFloor(kind) && scene->getFloorNumber() == mFloorNumber);
        if (!counted) {
            continue;
        }
        bool seen = false;
        for (const viewScene* earlier : drawn) {
            seen = seen || earlier == scene;
        }
        if (seen) {
            continue;
        }
        drawn.push_back(scene);
        if (camera* sceneCamera = scene->getCamera()) {
            sceneCamera->drawObject(context);
        }
    }
}
