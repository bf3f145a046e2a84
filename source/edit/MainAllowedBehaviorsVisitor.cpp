/*
 * Decides which edit behaviours the selected object offers, by switching numbered ids on and off
 * for its class. Each visit runs a shared rule method, most of which first run the rules of a more
 * general kind, and then corrects the result for its own class. The ids gather in one set per
 * visitor, so order matters: a later call can take back or restore what an earlier one settled.
 * Some visits send a related object, such as a wall's reference line or a road's centre line,
 * through this same visitor, which adds that object's rules to the same set.
 */
#include "edit/MainAllowedBehaviorsVisitor.h"

#include <memory>

#include "cabinets/CounterTop.h"
#include "cabinets/EditCabinetSymbolInst.h"
#include "cad/ExtrusionPolyLine.h"
#include "cad/PolyLineSolid.h"
#include "cad/Slab.h"
#include "edit/EditSurfaceData.h"
#include "images/bmpBox.h"
#include "shell/CommandIds.h"
#include "wall/WallPolyLine.h"
#include "shell/PrefMgr.h"
#include "shell/TovelView.h"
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
#include "cabinets/ArchitecturalBlock.h"
#include "cabinets/SymbolCabinet.h"
#include "cabinets/cabinet.h"
#include "dimensions/dimenLine.h"
#include "edit/edit.h"
#include "electrical/Electrical.h"
#include "images/BillBoard.h"
#include "images/pictframe.h"
#include "openings/door.h"
#include "openings/mullOpening.h"
#include "openings/opening.h"
#include "openings/pierO.h"
#include "platform/frameBox.h"
#include "roof/Roof.h"
#include "roof/dormerBox.h"
#include "shape/ShapeObject.h"
#include "shape/firePlaceC.h"
#include "shape/firePlaceO.h"
#include "stairs/AutoStairWellCommand.h"
#include "stairs/stairSection.h"
#include "symbols/SymbolObject.h"
#include "text/TextBox.h"
#include "text/callout.h"
#include "text/schedule.h"
#include "text/specCallout.h"
#include "text/textObj.h"
#include "view3d/camera.h"
#include "view3d/plight.h"
#include "wall/Wall.h"
#include "wall/wallCorner.h"
#include "dimensions/dimenArc.h"
#include "cad/cadDetail.h"
#include "document/plan.h"
#include "edit/EditAreaPolyline.h"
#include "model/CADObject.h"
#include "model/PathObjectPolyline.h"
#include "model/RegionObjectPolyline.h"
#include "model/lobject.h"
#include "rooms/room.h"
#include "rooms/roomBox.h"
#include "terrain/RoadPolyLine.h"
#include "terrain/Terrain.h"
#include "terrain/TerrainGardenFeature.h"

namespace {

// "Advanced Splines": splines made while it is on offer their edge drags.
constexpr int kMainAllowedBehaviorsVisitorPrefAdvancedSplines = 82;

} // namespace

MainAllowedBehaviorsVisitor::MainAllowedBehaviorsVisitor(edit& controller) : AllowedBehaviorVisitor(controller) {}

// --- Rules shared along the class tree ----------------------------------------------------

void MainAllowedBehaviorsVisitor::lobjectRules(lobject& object)
{
    // Ids tied to this flag suit one object only; the others depend on the object's own abilities
    // and stay on offer for a multiple selection.
    const bool single = !hasMultipleSelection();
    const bool copy = object.canCopy();
    const bool move = object.canMove();
    const bool rotate = object.canRotate();
    allow(123, single);
    allow(126, single);
    allow(128, copy);
    // An edit area selected alone offers 128 but not 129; in a multiple selection it can offer
    // both.
    allow(129, copy && !(single && dynamic_cast<EditAreaPolyline*>(&object) != nullptr));
    allow(130, object.canDelete());
    // Either ability is enough: an object that can turn but not move still gets 135, though not 1
    // or 58.
    allow(135, move || rotate);
    allow(1, move);
    allow(8, rotate);
    allow(58, move);
    allow(45, rotate);
    allow(46, rotate && getEdit().getSelectedEdgeLine() != nullptr);
    // "Add to Library" and "Add to Library As..." go together: the second
    // only lets the user pick the kind.
    allow(149, object.canAddToLibrary());
    allow(150, object.canAddToLibrary());
    allow(151, single && object.canReplaceFromLibrary());
    // Joining needs all of these at once: a movable object that asks for it, a base plan that
    // really is a plan, and a view that is neither 3D nor special.
    allow(152, move && object.needsJoinPlan() && dynamic_cast<plan*>(object.getBasePlanPtr()) != nullptr &&
                   !isIn3DView() && !isInSpecialView());
    allow(168, single && isDefaultOrFace45Surface() && (object.canChangeToArc() || object.canChangeToLine()));
}

// Must run after lobjectRules, because it takes back the 1 granted there. One movable object ends
// with 3 and 25 in place of 1; two selected objects keep 1 and gain 15, without 3 or 25.
void MainAllowedBehaviorsVisitor::cadAdditions(lobject& object)
{
    const bool single = !hasMultipleSelection();
    disallow(1, single);
    allow(15, !single);
    allow(3, single && object.canMove());
    allow(25, single);
}

void MainAllowedBehaviorsVisitor::cadObjectRules(CADObject& object)
{
    lobjectRules(object);
    cadAdditions(object);
    // An owned object offers 156 except when it is a solid seen in a 3D view; an owned flat object
    // keeps it there.
    allow(156, object.hasOwner() && !(isIn3DView() && object.isSolid()));
}

void MainAllowedBehaviorsVisitor::lineRules(Line& object)
{
    cadObjectRules(object);
    const bool single = !hasMultipleSelection();
    // A line swaps the 25 that cadAdditions gave it for 24. The 3 given to a single movable object
    // stays.
    disallow(25);
    allow(24, single);
    allow(157, single);
}

// Undoes the single-object part of cadAdditions: 3 and 25 go and 1 comes back if the object can
// move. Rules built on this one therefore start from a plain move, plus 28 and 17 for a single
// object.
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
    // With one edge 28 is withdrawn again, so a polyline needs at least two edges, or none, to
    // keep what boxRules gave it.
    disallow(28, object.numEdges() == 1);
    disallow(149);
    disallow(150);
    allow(30, single && flat);
    allow(29, single && flat);
    // Only an open outline has free ends, so a closed one is never given 24 here.
    allow(24, single && !object.isClosed() && flat);
    // A forced 157 skips the surfaceUsable test but still needs a single object and a suitable
    // surface.
    allow(157, (isForced(157) || surfaceUsable()) && single && flat);
}

void MainAllowedBehaviorsVisitor::polyLineS2Rules(polyLineS2& object)
{
    polyLineRules(object);
    // Splines lose the edge move (29) and the curve drag (30). The 28 is granted afresh, which
    // also restores it to a one-edge spline that polyLineRules had refused, and the next line
    // withdraws it while the preference is 0. The preference is read at each visit, so a change
    // shows the next time the rules run.
    if (object.isSpline()) {
        disallow(30);
        disallow(29);
        allow(28, !hasMultipleSelection());
        disallow(28, getPrefMgr().values().getInt(kMainAllowedBehaviorsVisitorPrefAdvancedSplines) == 0);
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
    // These two are what an arc has beyond a straight line: moving its edge and changing its
    // curve.
    allow(29, single);
    allow(30, single);
    return true;
}

bool MainAllowedBehaviorsVisitor::visit(dimenArc& object)
{
    // The cast picks the cirArc overload; without it the call would resolve to this same method
    // and never end. Of the arc's own drags only the edge move (29) is left for a single
    // dimension, since the loop drops the curve drag (30).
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
    // Calls lineRules directly, then strips the line's 24 and 157, leaving 20 as the extra for a
    // single object.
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
    // A circle is a box with one extra: the edge drag 29 that arcs also use. Ellipses and ovals do
    // not get it.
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
    // An area stands for what lies inside it: none of the edits that change
    // a polyline's own kind, outline or layer order reach it.
    for (const int32_t id : {17, 28, 123, 126, 152, 156, 157, 165, 166, 168, 169, 193}) {
        disallow(id);
    }
    // The allowed-angles question only when walls inside stand off the
    // plan's allowed angles.
    TovelView& view = getEdit().getView();
    // The tests run left to right, so the walls are analysed only for a single area in a view that
    // has a plan.
    allow(192, !hasMultipleSelection() && view.getPlanPtr() != nullptr && object.analyzeWallAngles(view));
    return true;
}

bool MainAllowedBehaviorsVisitor::visit(room& object)
{
    lobjectRules(object);
    disallow(135);
    // Clears the edit behaviours before adding 28, so this order must hold. Off the default
    // surface 28 is then offered whatever the number of selected objects.
    dropEditBehaviors();
    allow(28, !isDefaultSurface());
    return true;
}

// --- Building elements and annotations ----------------------------------------------------

void MainAllowedBehaviorsVisitor::calloutRules(CADObject& object)
{
    cadObjectRules(object);
    const bool single = !hasMultipleSelection();
    // A callout without a marker keeps no end drag.
    disallow(25);
    // Gives back the move that cadAdditions took from a single object, as long as the callout can
    // move.
    allow(1, object.canMove());
    allow(13, single);
}

void MainAllowedBehaviorsVisitor::textRules(CADObject& object)
{
    boxRules(object);
    allow(32, !hasMultipleSelection());
    // Has no condition, so 188 is offered for several selected texts as well, unlike 32.
    allow(188);
}

void MainAllowedBehaviorsVisitor::openingRules(opening& object)
{
    lobjectRules(object);
    const bool single = !hasMultipleSelection();
    const bool bay = object.isBayWindowComponent();
    const bool bow = object.isBowWindowComponent();
    // Parts of a bay or bow window lose the plan join and the library replacement that
    // lobjectRules may have given them.
    if (bay || bow) {
        disallow(152);
        disallow(151);
    }
    // A bay part gets 27 even when it is a mull member. Any other opening gets it only if it is
    // neither a mull member nor part of a bow: bay and mull member gives yes, mull member alone
    // gives no.
    allow(27, single && (bay || (!object.isMullMember() && !bow)));
    // The plan label is dragged by its own handle.
    allow(5, single && object.showsLabel() && !isIn3DView());
    allow(180, object.canMakeGable());
    allow(181, object.hasGable());
    // Comes last so that it overrides the move from lobjectRules. A bay part that is not a mull
    // member keeps its move.
    disallow(1, object.isMullMember() || bow);
}

void MainAllowedBehaviorsVisitor::cabinetRules(lobject& object)
{
    lobjectRules(object);
    const bool single = !hasMultipleSelection();
    const bool flat = isDefaultSurface();
    // Off the default surface a cabinet cannot be turned and loses 17, but 28 stays for a single
    // one that can be resized.
    disallow(8, !flat);
    allow(28, single && object.canResize());
    allow(17, single && object.canResize() && flat);
    allow(156, !isIn3DView() && object.hasOwner());
}

void MainAllowedBehaviorsVisitor::shapeRules(ShapeObject& object)
{
    // Plan views drag shapes on the plan whatever the surface test says.
    if (getEdit().getView().getViewType() == 1) {
        force(1);
    }
    cadObjectRules(object);
    const bool single = !hasMultipleSelection();
    const bool flat = isDefaultSurface();
    // Clears what cadAdditions offered before the lines below hand out the shape's own set. The 15
    // returns only for several shapes on the default surface.
    for (const int32_t id : {15, 3, 25}) {
        disallow(id);
    }
    allow(15, flat && !single);
    // A single shape gets exactly one of these two: 13 on the default surface, 14 on any other.
    // The box, round and sphere visits later replace the 14, so they have to run after this.
    allow(13, single && flat);
    allow(14, single && !flat);
    // Unconditional, so it restores the move that cadAdditions withdrew from a single shape and
    // does not ask canMove. The turn likewise changes from 8 and 10 to 9.
    allow(1);
    disallow(8);
    disallow(10);
    allow(9);
}

bool MainAllowedBehaviorsVisitor::visit(dimenLine& object)
{
    lobjectRules(object);
    cadAdditions(object);
    // A single dimension starts over with just these four added, among them moving (38) and
    // creating (39) extension lines. With several selected the general and CAD rules above stand
    // unchanged.
    if (!hasMultipleSelection()) {
        dropEditBehaviors();
        for (const int32_t id : {28, 9, 38, 39}) {
            allow(id);
        }
    }
    return true;
}

bool MainAllowedBehaviorsVisitor::visit(opening& object)
{
    openingRules(object);
    return true;
}

bool MainAllowedBehaviorsVisitor::visit(mullOpening& object)
{
    openingRules(object);
    // The unit as a whole takes neither resize id, even where openingRules has just granted 27.
    disallow(28);
    disallow(27);
    return true;
}

bool MainAllowedBehaviorsVisitor::visit(pierO& object)
{
    openingRules(object);
    disallow(126);
    return true;
}

bool MainAllowedBehaviorsVisitor::visit(firePlaceO& object)
{
    openingRules(object);
    // The depth drag needs one fireplace and a view that is not 3D.
    allow(48, !hasMultipleSelection() && !isIn3DView());
    return true;
}

bool MainAllowedBehaviorsVisitor::visit(door& object)
{
    openingRules(object);
    // Dragging the swing needs a single door outside 3D, while the hinge and swing side changes
    // below depend only on what the door itself permits.
    allow(47, !hasMultipleSelection() && !isIn3DView());
    allow(178, object.canChangeHingeSide());
    allow(179, object.canChangeSwingSide());
    return true;
}

bool MainAllowedBehaviorsVisitor::visit(Roof& object)
{
    polyLineRules(object);
    const bool hole = object.isSkylightHole();
    // A roof plane and a skylight hole part ways here: only the hole keeps 126, and only the plane
    // keeps 17.
    disallow(126, !hole);
    disallow(157);
    disallow(17, hole);
    allow(255, object.canStraightenSelectedEdge(getEdit()));
    return true;
}

bool MainAllowedBehaviorsVisitor::visit(camera& object)
{
    lobjectRules(object);
    const bool single = !hasMultipleSelection();
    // A fixed view loses both 126 and the turn. The end drag (21) depends on canDragEnd instead,
    // so it is decided apart from them.
    disallow(126, !single || object.isFixedView());
    disallow(8, object.isFixedView());
    allow(21, single && object.canDragEnd());
    allow(124, single);
    // A double click opens the camera's view.
    getEdit().setDoubleClickMode(kCommandOpenView);
    return true;
}

bool MainAllowedBehaviorsVisitor::visit(plight& object)
{
    lobjectRules(object);
    // A plan light opens the light dialog (it has no dialog of its own
    // besides), so its double click and Open Object stay.
    disallow(8, object.getLightKind() == 1);
    // The cut-off drag belongs to lights of kind 2; kind 1 is the one that cannot be turned.
    allow(43, !hasMultipleSelection() && object.getLightKind() == 2);
    return true;
}

bool MainAllowedBehaviorsVisitor::visit(BillBoard& object)
{
    lobjectRules(object);
    const bool single = !hasMultipleSelection();
    const bool flat = isDefaultSurface();
    // Shares the split between 13, 14 and 15 with shapeRules, but starts from lobjectRules, so
    // moving still depends on canMove and a turn by 8 stays possible on the default surface.
    allow(15, !single);
    allow(13, single && flat);
    allow(14, single && !flat);
    disallow(8, !flat);
    allow(156, !isIn3DView() && object.hasOwner());
    return true;
}

bool MainAllowedBehaviorsVisitor::visit(Electrical& object)
{
    lobjectRules(object);
    const bool flat = isDefaultSurface();
    disallow(8, !flat);
    // Off the default surface only a device with no attached wall gets 28.
    allow(28, !hasMultipleSelection() && !flat && object.getAttachedWall() == nullptr);
    return true;
}

bool MainAllowedBehaviorsVisitor::visit(wallCorner& object)
{
    lobjectRules(object);
    const bool flat = isDefaultSurface();
    disallow(8, !flat);
    allow(28, !hasMultipleSelection() && !flat);
    disallow(152);
    return true;
}

bool MainAllowedBehaviorsVisitor::visit(cabinet& object)
{
    cabinetRules(object);
    return true;
}

bool MainAllowedBehaviorsVisitor::visit(firePlaceC& object)
{
    cabinetRules(object);
    return true;
}

bool MainAllowedBehaviorsVisitor::visit(SymbolCabinet& object)
{
    cabinetRules(object);
    return true;
}

bool MainAllowedBehaviorsVisitor::visit(SymbolObject& object)
{
    cabinetRules(object);
    return true;
}

bool MainAllowedBehaviorsVisitor::visit(ArchitecturalBlock& object)
{
    cabinetRules(object);
    // Explode Architectural Block.
    allow(253);
    // Cancels the sizing that cabinetRules grants: the block cannot be resized on any surface.
    disallow(126);
    disallow(28);
    disallow(17);
    return true;
}

bool MainAllowedBehaviorsVisitor::visit(textObj& object)
{
    textRules(object);
    allow(251, object.hasHyperlink());
    return true;
}

bool MainAllowedBehaviorsVisitor::visit(schedule& object)
{
    // The cast leads to the textObj overload, hyperlink rule included; a plain call would come
    // back here without end.
    return visit(static_cast<textObj&>(object));
}

bool MainAllowedBehaviorsVisitor::visit(TextBox& object)
{
    // Starts from boxRules rather than textRules, so a text box gets 188 but not the 32 of other
    // text.
    boxRules(object);
    allow(188);
    return true;
}

bool MainAllowedBehaviorsVisitor::visit(pictframe& object)
{
    boxRules(object);
    // Both 1 and 58 follow canMove in lobjectRules, but only 58 is dropped here, so a movable
    // frame can still be moved by 1.
    for (const int32_t id : {156, 28, 17, 152, 58}) {
        disallow(id);
    }
    return true;
}

bool MainAllowedBehaviorsVisitor::visit(dormerBox& object)
{
    boxRules(object);
    for (const int32_t id : {17, 8, 10}) {
        disallow(id);
    }
    return true;
}

bool MainAllowedBehaviorsVisitor::visit(frameBox& object)
{
    boxRules(object);
    const bool single = !hasMultipleSelection();
    const bool flat = isDefaultSurface();
    disallow(17);
    // Returns the 25 that boxRules removed, for one box on the default surface.
    allow(25, single && flat);
    allow(157, single && !object.isRoofTruss());
    if (!flat) {
        disallow(8);
        disallow(10);
    }
    // Framing of a wall cannot be moved while the view's base plan is a CAD detail; in other views
    // it keeps what boxRules decided.
    disallow(1, object.isWallFraming() && dynamic_cast<cadDetail*>(getEdit().getView().getBasePlanPtr()) != nullptr);
    return true;
}

bool MainAllowedBehaviorsVisitor::visit(stairSection& object)
{
    polyLineRules(object);
    disallow(157);
    // While defaults are being edited the section keeps the plain polyline rules. Otherwise a
    // single section trades 1 for 7 and gains the width drag (31) and the stairwell command's own
    // behaviour.
    if (getEdit().getMode() != kCommandEditDefaults) {
        const bool single = !hasMultipleSelection();
        disallow(1, single);
        allow(7, single);
        allow(31, single);
        allow(AutoStairWellCommand::kBehaviorCode, single);
    }
    // Stricter than cadObjectRules, which withholds 156 in 3D views from solids only.
    disallow(156, isIn3DView());
    return true;
}

bool MainAllowedBehaviorsVisitor::visit(Wall& object)
{
    const bool single = !hasMultipleSelection();
    if (isDefaultSurface()) {
        // The wall offers what its reference line offers, less what only
        // lines do: a curved wall's line is an arc, whose curve handles
        // reshape the wall through its edit line.
        const std::unique_ptr<lobject> reference(object.getRefLine().clone());
        reference->accept(*this);
        disallow(15);
        disallow(157);
        // With the preference at 0, a single joined wall offers 4 in place of the 3 it took from
        // its line.
        if (single && object.isJoined() && getPrefMgr().values().getInt(kPrefPolyEdit) == 0) {
            disallow(3);
            allow(4);
        }
        // The copied line has already been asked whether it can change kind. This asks the wall
        // too, so 168 survives only if both agree.
        disallow(168, !(object.canChangeToArc() || object.canChangeToLine()));
    } else {
        // Picked on a face the wall offers what any object offers, less the
        // copies, moves and turns that the face does not carry.
        lobjectRules(object);
        for (const int32_t id : {128, 135, 1, 8, 45, 46, 152, 168}) {
            disallow(id);
        }
    }
    // From here on the rules hold on either surface, so they must follow both branches to override
    // what the line or lobjectRules allowed.
    disallow(129);
    disallow(156);
    allow(172);
    allow(173, object.canAlignWithWallAbove(getEdit()));
    allow(174, object.canAlignWithWallBelow(getEdit()));
    return true;
}

bool MainAllowedBehaviorsVisitor::visit(callout& object)
{
    calloutRules(object);
    // The arrow drag is the one thing a callout has beyond a specCallout.
    allow(33, !hasMultipleSelection());
    return true;
}

bool MainAllowedBehaviorsVisitor::visit(specCallout& object)
{
    calloutRules(object);
    return true;
}

bool MainAllowedBehaviorsVisitor::visit(ShapeObject& object)
{
    shapeRules(object);
    return true;
}

bool MainAllowedBehaviorsVisitor::visit(Box3DObject& object)
{
    shapeRules(object);
    // Away from the default surface a box is resized with 28 instead of the 14 it got from
    // shapeRules.
    if (!isDefaultSurface()) {
        disallow(14);
        allow(28);
    }
    return true;
}

void MainAllowedBehaviorsVisitor::roundShapeRules(ShapeObject& object)
{
    shapeRules(object);
    // On a side of the box around it the shape's width is dragged; on its
    // top or bottom its radius.
    if (isBoxSurface({0, 1, 2, 3})) {
        disallow(14);
        allow(28);
    } else if (isBoxSurface({4, 5})) {
        disallow(14);
        allow(29);
    }
}

bool MainAllowedBehaviorsVisitor::visit(CylinderObject& object)
{
    roundShapeRules(object);
    return true;
}

bool MainAllowedBehaviorsVisitor::visit(ConeObject& object)
{
    roundShapeRules(object);
    return true;
}

bool MainAllowedBehaviorsVisitor::visit(SphereObject& object)
{
    shapeRules(object);
    if (!isDefaultSurface()) {
        disallow(14);
        allow(29);
    }
    return true;
}

bool MainAllowedBehaviorsVisitor::editsOnEdgeFace() const
{
    // A null surface makes the cast yield null, so the answer is then false and the full slab
    // rules apply.
    return dynamic_cast<const PolylineEditSurfaceData*>(getEdit().getSurfaceParams().get()) != nullptr;
}

void MainAllowedBehaviorsVisitor::slabRules(polyLineS2& object)
{
    polyLineS2Rules(object);
    // On an edge face the turning, corner and outline edits go. The 28 is not in the list, so a
    // single slab of several edges can still use it there, subject to the spline rule.
    if (editsOnEdgeFace()) {
        for (const int32_t id : {8, 10, 25, 17, 30, 29, 24, 157}) {
            disallow(id);
        }
    }
}

bool MainAllowedBehaviorsVisitor::visit(bmpBox& object)
{
    boxRules(object);
    return true;
}

bool MainAllowedBehaviorsVisitor::visit(Slab& object)
{
    slabRules(object);
    return true;
}

bool MainAllowedBehaviorsVisitor::visit(CounterTop& object)
{
    slabRules(object);
    return true;
}

bool MainAllowedBehaviorsVisitor::visit(ExtrusionPolyLine& object)
{
    // An extrusion is edited as the polyline it sweeps, on any face.
    polyLineS2Rules(object);
    return true;
}

bool MainAllowedBehaviorsVisitor::visit(PolyLineSolid& object)
{
    // A solid turns about the surface it is edited on, not on the plan.
    slabRules(object);
    disallow(8);
    disallow(10);
    // Takes the place of 8 and 10 dropped above, but not on an edge face, where the solid cannot
    // be turned at all.
    allow(9, !editsOnEdgeFace());
    return true;
}

bool MainAllowedBehaviorsVisitor::visit(TerrainSpace::RoadPolyLine& object)
{
    polyLineS2Rules(object);
    if (!object.isEditedByOutline()) {
        // A road edited by its centre line offers what that line offers, and
        // its width.
        object.getCentreLine().accept(*this);
        allow(31, !hasMultipleSelection());
    }
    return true;
}

bool MainAllowedBehaviorsVisitor::visit(WallPolyLine& object)
{
    // The outline of a wall offers what its wall offers, less the moves and
    // turns that only the wall itself can make.
    polyLineS2Rules(object);
    // If the outline refers to nothing, or to something other than a wall, the cast gives null and
    // only the polyline rules count.
    if (auto* wall = dynamic_cast<Wall*>(object.getReferredObject())) {
        wall->accept(*this);
    }
    // Has to come after the wall's visit, which can grant 1 and 8 again through the reference
    // line.
    for (const int32_t id : {58, 156, 8, 10, 1, 17}) {
        disallow(id);
    }
    return true;
}

bool MainAllowedBehaviorsVisitor::visit(EditCabinetSymbolInst& object)
{
    // The cast selects the cadBlockInst overload, so the symbol has already lost 126 when 156 is
    // removed here.
    visit(static_cast<cadBlockInst&>(object));
    disallow(156);
    return true;
}
