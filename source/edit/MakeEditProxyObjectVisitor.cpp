#include "edit/MakeEditProxyObjectVisitor.h"

#include <memory>

#include "document/basePlan.h"
#include "document/plan.h"
#include "edit/edit.h"
#include "model/FindInfo.h"
#include "shell/TovelView.h"
#include "view3d/viewScene.h"
#include "wall/Wall.h"
#include "wall/WallPolyLine.h"

bool MakeEditProxyObjectVisitor::visit(const Wall& wall)
{
    const std::shared_ptr<FindInfoData> params = mEdit.getSurfaceParams();
    if (!params || params == FindInfoData::sharedDefault()) {
        // On the plan's own surface the wall is edited as itself.
        return true;
    }
    std::unique_ptr<WallPolyLine> proxy = WallPolyLine::makeForEdit(wall, mEdit);
    if (!proxy) {
        return true;
    }
    basePlan* plan = mEdit.getBasePlanPtr();
    if (const viewScene* scene = mEdit.getView().getViewScene()) {
        // In a 3D view the outline belongs to the floor plan the scene shows.
        plan = scene->getPlanPtr();
    }
    if (plan != nullptr) {
        proxy->initForPlan(plan, plan);
    }
    mEdit.setEditProxy(std::move(proxy));
    return true;
}

void makeEditProxy(edit& controller, const lobject& object)
{
    if (!controller.isSingleObjectEdit()) {
        return;
    }
    MakeEditProxyObjectVisitor visitor(controller);
    object.accept(visitor);
}
