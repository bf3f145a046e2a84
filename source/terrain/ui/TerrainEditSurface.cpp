// The terrain under the pointer of a view's window as the surface an edit
// draws on: the pick goes through the window.
#include <memory>

#include "app/basePlanWindow.h"
#include "edit/MakeEditSurfaceVisitor.h"
#include "edit/edit.h"
#include "model/FindInfo.h"
#include "shell/TovelView.h"
#include "terrain/Terrain.h"

namespace TerrainSpace {

bool Terrain::useTerrainEditSurface(edit& controller)
{
    TovelView& view = controller.getView();
    basePlanWindow* window = view.getWindow();
    if (window == nullptr) {
        return false;
    }
    FindInfo query(view);
    query.mFilter = [](lobject* candidate) { return dynamic_cast<Terrain*>(candidate) != nullptr; };
    FindInfoResult picked(nullptr);
    if (!window->preparePickQuery(query, controller.getCurrentDevicePoint()) || !window->pickAtPoint(query, picked)) {
        return false;
    }
    const auto* ground = dynamic_cast<const Terrain*>(picked.mObject);
    const std::shared_ptr<const Surface> surface =
        ground != nullptr ? makeEditSurface(*ground, FindInfoData::sharedDefault()) : nullptr;
    if (surface == nullptr) {
        return false;
    }
    controller.setEditSurface(*surface);
    controller.setPlanPoint(controller.toPlanPoint(controller.getCurrentDevicePoint()));
    return true;
}

} // namespace TerrainSpace
