// The mouse wheel of a rendered 3D view.
#include "app/mdiWindow.h"
#include "shell/PrefMgr.h"
#include "shell/TovelView.h"
#include "view3d/ui/Render3DWindow.h"
#include "view3d/viewScene.h"

namespace {

constexpr int kZoomByFieldOfView = 211;
constexpr uint32_t kWiderFieldOfView = 383;
constexpr uint32_t kNarrowerFieldOfView = 384;

} // namespace

bool Render3DWindow::onMouseWheel(uint16_t keyFlags, int16_t delta, int32_t screenX, int32_t screenY)
{
    TovelView* view = getViewPtr();
    const viewScene* scene = view != nullptr ? view->getViewScene() : nullptr;
    if (scene == nullptr || !scene->hasPerspectiveCamera() || !getPrefMgr().getFlag(kZoomByFieldOfView)) {
        return Base3DWindow::onMouseWheel(keyFlags, delta, screenX, screenY);
    }
    stopSpin();
    if (delta < 0) {
        windowProc(wm::kCommand, kWiderFieldOfView, 0);
    } else if (delta > 0) {
        windowProc(wm::kCommand, kNarrowerFieldOfView, 0);
    }
    return true;
}
