#include "edit/MainAllowedBehaviorsVisitor.h"

#include "app/PrefMgr.h"
#include "cad/BoxInterface.h"
#include "cad/EllipseC.h"
#include "cad/Line.h"
#include "cad/RevisionCloud.h"
#include "cad/cadBlockInst.h"
#include "cad/circle.h"
#include "cad/cirArc.h"
#include "cad/footPrint.h"
#include "cad/northPoint.h"
#include "cad/oval.h"
#include "cad/polyLine.h"
#include "cad/sunShadow.h"
#include "dimensions/dimenArc.h"
#include "document/plan.h"
#include "edit/EditAreaPolyline.h"
#include "model/CADObject.h"
#include "model/PathObjectPolyline.h"
#include "model/RegionObjectPolyline.h"
#include "model/lobject.h"
#include "rooms/room.h"
#include "rooms/roomBox.h"
#include "terrain/Terrain.h"
#include "terrain/TerrainGardenFeature.h"

namespace {

// "Advanced Splines": splines made while it is on offer their edge drags.
constexpr int kPrefAdvancedSplines = 82;

} // namespace

MainAllowedBehaviorsVisitor::MainAllowedBehaviorsVisitor(edit& controller) : AllowedBehaviorVisitor(controller) {}

// --- Rules shared along the class tree ----------------------------------------------------

void MainAllowedBehaviorsVisitor::lobjectRules(lobject& object)
{
    const bool single = !hasMultipleSelection();
    const bool copy = object.canCopy();
    const bool move = object.canMove();
    const bool rotate = object.canRotate();
    allow(123, single);
    allow(126, single);
    allow(128, copy);
    allow(129, copy && !(single && dynamic_cast<EditAreaPolyline*>(&object) != nullptr));
    allow(130, object.canDelete());
    allow(135, move || rotate);
    allow(1, move);
    allow(8, rotate);
    allow(58, move);
    allow(45, rotate);
    // The rotation about a selected edge needs an edge line of the edit,
    // which only picks on edges give it.
    allow(149, object.canAddToLibrary());
    allow(151, single && object.canReplaceFromLibrary());
    allow(152, move && object.needsJoinPlan() && dynamic_cast<plan*>(object.getBasePlanPtr()) != nullptr &&
                   !isIn3DView() && !isInSpecialView());
    allow(168, single && isDefaultOrFace45Surface() && (object.canChangeToArc() || object.canChangeToLine()));
}

void MainAllowedBehaviorsVisitor::cadObjectRules(CADObject& object)
{
    lobjectRules(object);
    const bool single = !hasMultipleSelection();
    disallow(1, single);
    allow(15, !single);
    allow(3, single && object.canMove());
    allow(25, single);
    allow(156, object.hasOwner() && !(isIn3DView() && object.isSolid()));
}

void MainAllowedBehaviorsVisitor::lineRules(Line& object)
{
    cadObjectRules(object);
    const bool single = !hasMultipleSelection();
    disallow(25);
    allow(24, single);
    allow(157, single);
}

void MainAllowedBehaviorsVisitor::boxRules(CADObject& object)
{
    cadObjectRules(object);
    const bool single = !hasMultipleSelection();
    disallow(3);
    disallow(25);
    allow(1, object.canMove());
    allow(28, single);
    allow(17, single);
}

void MainAllowedBehaviorsVisitor::polyLineRules(polyLine& object)
{
    boxRules(object);
    const bool single = !hasMultipleSelection();
    const bool flat = isDefaultOrFace45Surface();
    disallow(28, object.numEdges() == 1);
    disallow(149);
    allow(30, single && flat);
    allow(29, single && flat);
    allow(24, single && !object.isClosed() && flat);
    allow(157, (isForced(157) || surfaceUsable()) && single && flat);
}

void MainAllowedBehaviorsVisitor::polyLineS2Rules(polyLineS2& object)
{
    polyLineRules(object);
    if (object.isSpline()) {
        disallow(30);
        disallow(29);
        allow(28, !hasMultipleSelection());
        disallow(28, getPrefMgr().values().getInt(kPrefAdvancedSplines) == 0);
    }
}

// --- Visits -------------------------------------------------------------------------------

bool MainAllowedBehaviorsVisitor::visit(lobject& object)
{
    lobjectRules(object);
    return true;
}

bool MainAllowedBehaviorsVisitor::visit(CADObject& object)
{
    cadObjectRules(object);
    return true;
}

bool MainAllowedBehaviorsVisitor::visit(Line& object)
{
    lineRules(object);
    return true;
}

bool MainAllowedBehaviorsVisitor::visit(cirArc& object)
{
    lineRules(object);
    const bool single = !hasMultipleSelection();
    allow(29, single);
    allow(30, single);
    return true;
}

bool MainAllowedBehaviorsVisitor::visit(dimenArc& object)
{
    visit(static_cast<cirArc&>(object));
    const bool single = !hasMultipleSelection();
    disallow(1, single);
    disallow(8, single);
    disallow(10, single);
    for (const int32_t id : {3, 25, 24, 157, 30, 152}) {
        disallow(id);
    }
    return true;
}

bool MainAllowedBehaviorsVisitor::visit(sunShadow& object)
{
    lineRules(object);
    disallow(157);
    disallow(24);
    disallow(25);
    allow(20, !hasMultipleSelection());
    return true;
}

bool MainAllowedBehaviorsVisitor::visit(northPoint& object)
{
    lineRules(object);
    disallow(157);
    return true;
}

bool MainAllowedBehaviorsVisitor::visit(BoxInterface& object)
{
    boxRules(object);
    return true;
}

// Circles, ellipses and ovals are edited like boxes.
bool MainAllowedBehaviorsVisitor::visit(circle& object)
{
    boxRules(object);
    allow(29, !hasMultipleSelection());
    return true;
}

bool MainAllowedBehaviorsVisitor::visit(EllipseC& object)
{
    boxRules(object);
    return true;
}

bool MainAllowedBehaviorsVisitor::visit(oval& object)
{
    boxRules(object);
    return true;
}

bool MainAllowedBehaviorsVisitor::visit(cadBlockInst& object)
{
    boxRules(object);
    disallow(126);
    return true;
}

bool MainAllowedBehaviorsVisitor::visit(roomBox& object)
{
    boxRules(object);
    disallow(126);
    return true;
}

bool MainAllowedBehaviorsVisitor::visit(polyLine& object)
{
    polyLineRules(object);
    return true;
}

bool MainAllowedBehaviorsVisitor::visit(footPrint& object)
{
    polyLineRules(object);
    disallow(157);
    disallow(152);
    return true;
}

bool MainAllowedBehaviorsVisitor::visit(RevisionCloud& object)
{
    polyLineRules(object);
    return true;
}

bool MainAllowedBehaviorsVisitor::visit(polyLineS2& object)
{
    polyLineS2Rules(object);
    return true;
}

bool MainAllowedBehaviorsVisitor::visit(TerrainSpace::Terrain& object)
{
    polyLineS2Rules(object);
    return true;
}

bool MainAllowedBehaviorsVisitor::visit(TerrainGardenFeature& object)
{
    polyLineS2Rules(object);
    return true;
}

bool MainAllowedBehaviorsVisitor::visit(RegionObjectPolyline& object)
{
    polyLineS2Rules(object);
    return true;
}

bool MainAllowedBehaviorsVisitor::visit(PathObjectPolyline& object)
{
    polyLineS2Rules(object);
    return true;
}

bool MainAllowedBehaviorsVisitor::visit(EditAreaPolyline& object)
{
    polyLineS2Rules(object);
    for (const int32_t id : {126, 156, 123, 168, 157, 28, 17, 152}) {
        disallow(id);
    }
    return true;
}

bool MainAllowedBehaviorsVisitor::visit(room& object)
{
    lobjectRules(object);
    disallow(135);
    dropEditBehaviors();
    allow(28, !isDefaultOrFace45Surface());
    return true;
}
