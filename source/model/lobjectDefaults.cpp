// The operations of plan objects that do real work by default: registration
// and update after an edit, deletion, moving to another floor or host,
// copying into a plan, bounds and hit tests, previews, materials, schedule
// columns, library symbols and the delete confirmation.
#include <algorithm>
#include <cmath>
#include <set>
#include <typeinfo>

#include "shell/TovelView.h"
#include "dimensions/DimensionBookkeeping.h"
#include "cad/cadBlock.h"
#include "cad/cadDetail.h"
#include "shell/UserQuestions.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "draw/drawingContext.h"
#include "draw/windContext.h"
#include "edit/AxisHandles.h"
#include "edit/edit.h"
#include "edit/editEntry.h"
#include "error/MessageKind.h"
#include "error/MessagingSystem.h"
#include "error/VixException.h"
#include "foundation/BoundingBox.h"
#include "foundation/Location2.h"
#include "foundation/Location3.h"
#include "foundation/TransformTypes.h"
#include "foundation/TwoThreeTrans.h"
#include "foundation/Units.h"
#include "foundation/Vector2.h"
#include "foundation/Vector3.h"
#include "foundation/devTrans.h"
#include "foundation/pvector.h"
#include "foundation/transform.h"
#include "materials/MaterialImageCollector.h"
#include "materials/MaterialObject.h"
#include "materials/matDesc.h"
#include "materials/matRecord.h"
#include "model/Object3DBounds.h"
#include "model/layerSet.h"
#include "model/layerSpec.h"
#include "model/lobject.h"
#include "model/managedObject.h"
#include "model/privilegedObject.h"
#include "cabinets/ArchitecturalBlockComponent.h"
#include "shape/ManufacturerTable.h"
#include "symbols/SymbolStore.h"
#include "symbols/baseSymbol.h"
#include "symbols/sym3DDxf.h"
#include "library/libSymbolElement.h"
#include "text/fontObj.h"
#include "text/ScheduleRef.h"
#include "text/objectLabel.h"
#include "text/schedule.h"
#include "view3d/viewScene.h"
#include "shape/OrientedBox3.h"

namespace {

// "The %1% cannot be placed on the %2%. It has been returned to its
// original floor."
constexpr int kCannotPlaceOnFloor = 272001013;
// "A required object is missing (%1%)."
constexpr int kLobjectDefaultsRequiredObjectMissing = 272000004;
// Traces: material part counts differ; a room asked for without a plan.
constexpr long long kMaterialCountsDiffer = 314004717;
constexpr long long kRoomWithoutPlan = 314007785;
// The delete confirmation: display option and message.
constexpr int kConfirmDeleteOption = 52;
constexpr int kConfirmDeleteMessage = 3006;
// The options of the shared object dialog for selected plan objects.
// The square plan extent a preview shows before it is fitted to the object.
constexpr double kPreviewExtentMetric = 25.0;
constexpr double kPreviewExtentImperial = 10.0;

// Schedule column codes.
constexpr int32_t kColumnNumber = 0;
constexpr int32_t kColumnNumber2 = 1;
constexpr int32_t kLobjectDefaultsColumnDescription = 9;
constexpr int32_t kColumnValue16 = 12;
constexpr int32_t kColumnValue18 = 13;
constexpr int32_t kColumnValue17 = 14;
constexpr int32_t kColumnFirstSize = 15;
constexpr int32_t kColumnThirdSize = 17;
constexpr int32_t kColumnLabel = 26;

// Materials-list value kinds shown by schedules.
constexpr int32_t kListValueDescription = 5;

// The view direction component beyond which a view looks along an axis.
double axisThreshold()
{
    // About 0.577. The squares of a unit vector's three components add up to 1, so they cannot all
    // be smaller than a third: at least one component reaches this size in any direction.
    static const double threshold = 1.0 / std::sqrt(3.0);
    return threshold;
}

bool containsXY(const BoundingBox& box, double x, double y)
{
    // The edges count as inside, so a point exactly on the border of the box is contained.
    return x >= box.minX && x <= box.maxX && y >= box.minY && y <= box.maxY;
}

void failedCheckInLobjectDefaults(const char* file, int line, const char* expression)
{
    getMessagingSystem().assertionFailed(file, line, -1, expression);
}

// The object's own plan as a floor plan, or null.
plan* floorPlanOfInLobjectDefaults(const lobject& object)
{
    return dynamic_cast<plan*>(object.getBasePlanPtr());
}

// Takes an object out of a plan: the object's own detach, and, for objects
// whose detach does not know the plan's lists, out of the list that holds it,
// so that no two plans ever own the object.
void leavePlan(lobject& object, basePlan& from)
{
    object.detach();
    if (from.holdsObject(&object)) {
        from.removeObject(&object);
    }
}

// Runs the operation on each pair of material children that both objects
// have.
template <class Operation>
void forSharedMaterialChildren(lobject& object, const lobject& other, Operation operation)
{
    // Only the indexes both objects have are paired: with 3 and 5 children the operation runs for
    // 0 to 2 at most, and a null on either side skips that pair.
    const int32_t children = std::min(object.numMaterialChildren(), other.numMaterialChildren());
    for (int32_t i = 0; i < children; ++i) {
        lobject* child = object.getMaterialChild(i);
        const lobject* otherChild = other.getMaterialChild(i);
        if (child != nullptr && otherChild != nullptr) {
            operation(*child, *otherChild);
        }
    }
}

} // namespace

// --- Registration and update ----------------------------------------------------

void lobject::registerWithDocument(basePlan* plan, bool skip)
{
    if (skip) {
        return;
    }
    // Only an object whose identity is managed by a Document can have its references followed. For
    // others this step is passed over and the update below still runs.
    const auto* identity = dynamic_cast<const ManagedObject*>(this);
    if (identity != nullptr && identity->hasManager()) {
        if (auto* document = dynamic_cast<Document*>(&identity->getManager())) {
            // The holders of relative references to this object follow it.
            document->updateRelativeReferences(*this);
        }
    }
    update(2);
    if (isOwnedPart()) {
        if (lobject* owner = getOwner()) {
            // The owner registers in turn, with skip off, so an edit of a part climbs the chain of
            // owners until it reaches an object that is not an owned part or has no owner.
            owner->registerWithDocument(plan, false);
        }
    }
}

// Marks what is derived from the object as out of date: its faces, those of its dependents, and
// the cached material rows. Objects that skip face updates leave their dependents alone too, but
// their rows and label record are still handled.
void lobject::update()
{
    if (!skipsFaceUpdate()) {
        setFacesValid(false);
        std::vector<lobject*> dependents;
        // Dependents only have their faces invalidated. Their own update is not run, so the change
        // does not spread from here to the dependents of dependents.
        collectDependents(dependents);
        for (lobject* dependent : dependents) {
            if (dependent != nullptr) {
                dependent->setFacesValid(false);
            }
        }
    }
    // The rows an object keeps are recounted when next asked for.
    if (materialListComponentObj* held = component()) {
        held->setCachedRows(false);
    }
    // The question has to come first, because the default getLabelRecord ends in an assertion.
    if (hasLabelRecord()) {
        getLabelRecord().setChanged(false);
    }
}

// Works in one direction only: invalidating passes down to the members, while marking faces valid
// concerns this object alone and leaves each member to be marked for itself.
void lobject::setFacesValid(bool valid)
{
    // Stale faces leave the object (the floor's model deletes them at its
    // next build) and the model drops what its views cached of them.
    if (!valid) {
        clearFaces();
        invalidatePlanCache();
    }
    storeFacesValid(valid);
    if (valid) {
        return;
    }
    std::vector<lobject*> members;
    collectMembers(members);
    for (lobject* member : members) {
        // A member list that includes the object itself would otherwise make this call itself
        // without end.
        if (member != nullptr && member != this) {
            member->setFacesValid(false);
        }
    }
}

// --- Deletion and moving -------------------------------------------------------------

void lobject::deleteFromPlan()
{
    // Done while the object is still in its plan. The marks and dimensions below also need the
    // plan, so leavePlan comes after them and the destruction last.
    update();
    if (basePlan* own = getBasePlanPtr()) {
        removeMarksOfObject(*own, *this);
        own->updateDimensionsFor(*this);
        leavePlan(*this, *own);
    } else {
        detach();
    }
    // The object must have been created with new, and the caller may not use its pointer after
    // this call.
    delete this;
}

// Takes the object off its floor, prepares it for the new one and only then tests whether it fits
// there. If it does not, the steps are run the other way round and the user is told. False
// therefore means the object is on its old floor, or was not moved at all because a plan or the
// document was missing.
bool lobject::moveToFloor(int16_t floor)
{
    plan* source = floorPlanOfInLobjectDefaults(*this);
    if (source == nullptr || source->getDocument() == nullptr) {
        return false;
    }
    Document& document = *source->getDocument();
    plan* target = document.getFloorPlan(floor);
    if (target == nullptr) {
        return false;
    }
    // Owner and position are read before leavePlan, since detaching may change what the object
    // reports about them.
    lobject* owner = getOwner();
    const Location2 position = getPosition();
    leavePlan(*this, *source);
    initForPlan(target, source);

    // An object without a host needs no place in one; a hosted object must
    // find a host on the new floor.
    const bool placeable = (owner == nullptr && !isWallHosted()) || canPlaceAt(target, position);
    if (placeable) {
        target->addObject(this);
        target->refresh();
        // With an owner the change on the old side is announced through that owner. Without one
        // the old floor is refreshed directly.
        if (owner != nullptr) {
            owner->update(0);
        } else {
            source->refresh();
        }
        return true;
    }

    // Back to the floor it came from.
    leavePlan(*this, *target);
    initForPlan(source, target);
    canPlaceAt(source, position);
    source->addObject(this);
    source->refresh();
    target->refresh();
    std::string floorName;
    document.getFloorName(floorName, floor, true);
    getMessagingSystem().report(__FILE_NAME__, __LINE__, kInformation, kCannotPlaceOnFloor, nullptr, {},
                                MessageValues{getTypeName(), floorName});
    return false;
}

// Ties the object to another plan without adding it to that plan's objects; callers such as
// moveToFloor do that themselves. The plan may be null, in which case the layer stays as it is.
void lobject::initForPlan(basePlan* plan, basePlan* sourcePlan)
{
    moveToPlan(plan, sourcePlan);
    if (needsJoinPlan()) {
        attachToPlan(plan);
    }
    if (plan != nullptr && plan->getDocument() != nullptr && plan->getDocument()->isLayout()) {
        // On a layout the layer the object had is replaced, so this must follow any step that
        // still needs the former layer, as copyLayerToPlan does in copyToPlan.
        setLayerNumber(gDefaultLayoutLayer);
    }
}

// --- Hosts and rooms ---------------------------------------------------------------------

bool lobject::canPlaceAt(basePlan* plan, const Location2& point) const
{
    return isWallHosted() && fitsInHost(plan, point);
}

// Gives a wall-hosted object a new host and, if the plan changes, a new plan. What comes back
// depends on the path: the result of addObject when the object enters another plan, otherwise the
// owner it ends up with, which can be null. Objects that are not wall-hosted are left untouched
// and give null.
lobject* lobject::rehost(lobject* host, basePlan* plan, basePlan* sourcePlan, const Location2& point)
{
    if (!isWallHosted()) {
        return nullptr;
    }
    if (plan == nullptr && needsJoinPlan()) {
        plan = floorPlanOfInLobjectDefaults(*this);
    }
    // With neither host nor plan changing there is nothing to do, and the object is not added to
    // its plan a second time.
    if (host == getOwner() && plan == sourcePlan) {
        return getOwner();
    }
    setHost(host);
    // The host passed in has precedence. The source plan is searched at the point only if the
    // object has no owner after that host was set, for instance because a null host was given.
    if (getOwner() == nullptr && sourcePlan != nullptr) {
        if (lobject* found = sourcePlan->findHost(*this, point)) {
            setHost(found);
        }
    }
    if (plan != nullptr && plan != sourcePlan) {
        return plan->addObject(this);
    }
    return getOwner();
}

int32_t lobject::findRoomAt(const Location2& point, basePlan* plan) const
{
    // Only objects that need a join plan fall back on their own floor plan. For the others a null
    // plan is traced as an internal error and answered with -1.
    if (plan == nullptr && needsJoinPlan()) {
        plan = floorPlanOfInLobjectDefaults(*this);
    }
    if (plan == nullptr) {
        reportInternalError(__FILE_NAME__, __LINE__, kRoomWithoutPlan);
        return -1;
    }
    return plan->findRoomAt(point);
}

int32_t lobject::findRoom(basePlan* plan) const
{
    return findRoomAt(getInsertPoint(), plan);
}

// --- Equality and display -------------------------------------------------------------------

bool lobject::isSameAs(const lobject* other) const
{
    if (other == this) {
        return true;
    }
    if (other == nullptr || which() != other->which()) {
        return false;
    }
    // Beyond the kind, only the effective layer is compared: two objects of one kind on the same
    // layer are equal here, even if their sizes or positions differ.
    return getEffectiveLayerId() == other->getEffectiveLayerId();
}

bool lobject::isDisplayed(const drawingContext& context) const
{
    // The order matters: an object that is always displayed is shown even if it also answers yes
    // to neverDisplayed, and the layer is asked only when neither applies.
    if (alwaysDisplayed()) {
        return true;
    }
    if (neverDisplayed()) {
        return false;
    }
    return context.isLayerDisplayed(getEffectiveLayerId());
}

bool lobject::includeInMaterialsList(const basePlan* plan) const
{
    if (plan == nullptr) {
        plan = getBasePlanPtr();
    }
    // Without any plan there is no layer to ask, and the object is counted in.
    if (plan == nullptr) {
        return true;
    }
    return plan->getLayerSpecConst(getEffectiveLayerId())->hasMaterials();
}

bool lobject::matches(const lobject& other) const
{
    // The exact class is compared as well as the kind code, so two classes that share a code do
    // not match. acceptsMatch is therefore reached only with an object of this very class.
    return which() == other.which() && typeid(*this) == typeid(other) && acceptsMatch(other);
}

bool lobject::canAttachTo(const lobject& other) const
{
    return isManagedObject() && canConnectTo(other) && !isManagedAndLoose();
}

bool lobject::canJoinBoth(const lobject& other) const
{
    // Different plans rule out a join only when both objects need a join plan. After that both
    // sides must agree, so the answer does not depend on which object is asked first.
    if (needsJoinPlan() && other.needsJoinPlan() && getBasePlanPtr() != other.getBasePlanPtr()) {
        return false;
    }
    return canJoinWith(other) && other.canJoinWith(*this);
}

bool lobject::hasLinkedOwner() const
{
    const ArchitecturalBlockComponent* link = getGeometryObject()->getOwnerLink2();
    return link != nullptr && link->getOwner() != nullptr;
}

double lobject::smallDefaultDistance()
{
    return gLengthSubdivisions == 16 ? 2.5 : 6.0;
}

// --- Bounds ------------------------------------------------------------------------------------

void lobject::growBounds(TovelView* view, BoundingBox& box) const
{
    // The object is measured in a box of its own, set up with the kind and flags of the caller's
    // box, so addToBounds does not see what the caller has gathered so far.
    BoundingBox own(box.kind, box.flag1, box.flag2);
    addToBounds(view, own);
    box.extendBox(own);
}

// Extends the box by the object's bounds, mapped through defTrans if there is one. All boxes
// gathered into one result must use the same transform, or their coordinates do not belong
// together.
void lobject::addBoundsIn(TovelView& view, BoundingBox& box, const TwoThreeTrans& transforms)
{
    // A missing transform counts as flat. Drafting objects are measured flat even under a
    // transform that is not 2D.
    const bool flat = transforms.defTrans == nullptr || transforms.defTrans->is2D() || isDraftingObject();
    BoundingBox own(flat ? 1 : BoundingBox::kAllAxes);
    addToBounds(&view, own);
    // An object with nothing to measure leaves the caller's box exactly as it was.
    if (!own.isValid()) {
        return;
    }
    box.extendBox(transforms.defTrans != nullptr ? mapBox(own, *transforms.defTrans) : own);
}

void lobject::addBoundsWithMargin(TovelView& view, BoundingBox& box, const TwoThreeTrans& transforms)
{
    addBoundsIn(view, box, transforms);
    if (view.wantsBoxesWithoutMargin() || !box.isValid()) {
        return;
    }
    // The margin is in the coordinates of the mapped box and widens the whole of it, including
    // what earlier calls put there. getDeviceRect and drawPreview pass a fresh box, so they get
    // one margin. Heights are not widened.
    const double margin = getBoundsMargin(view);
    box.minX -= margin;
    box.minY -= margin;
    box.maxX += margin;
    box.maxY += margin;
}

IntRect lobject::getDeviceRect(TovelView& view, const TwoThreeTrans& transforms)
{
    BoundingBox box(1);
    addBoundsWithMargin(view, box, transforms);
    // An object without bounds gives an empty rectangle, so the limits of an unset box are not
    // rounded to integers.
    if (!box.isValid()) {
        return {};
    }
    // Rounds to the nearest pixel, with halves going away from zero: 10.4 becomes 10, 10.5 becomes
    // 11 and -10.5 becomes -11.
    return {static_cast<int32_t>(std::lround(box.minX)), static_cast<int32_t>(std::lround(box.minY)),
            static_cast<int32_t>(std::lround(box.maxX)), static_cast<int32_t>(std::lround(box.maxY))};
}

double lobject::getBoundsMargin(TovelView& view) const
{
    // A view with plan defaults is a precondition. It reaches the callers of addBoundsWithMargin
    // as well, unless the view wants boxes without margin or the box is not valid.
    if (view.getGenInfo() == nullptr) {
        VIX_THROW(kLobjectDefaultsRequiredObjectMissing, "view.getGenInfo()");
    }
    // The half printed width of the line weight and the extent of the line
    // style come with the line-style table of the plan defaults; until an
    // object's lines have them, its lines add no margin.
    return 0.0;
}

// Appends the corners of the object's box to the result without clearing it: four for an object in
// a detail, eight for any other. The centre is written only on request and otherwise keeps its
// former value.
void lobject::get3DBoundsIn(TovelView& view, Object3DBounds& result, bool withCentre) const
{
    BoundingBox box;
    addToBounds(&view, box);
    const Location3 centre((box.minX + box.maxX) / 2.0, (box.minY + box.maxY) / 2.0, (box.minZ + box.maxZ) / 2.0);
    const double xs[2] = {box.minX, box.maxX};
    const double ys[2] = {box.minY, box.maxY};
    const double zs[2] = {box.minZ, box.maxZ};

    // Objects of a detail lie in the detail's plane: their 2D corners are
    // placed in the model through the detail's placement.
    if (const auto* detail = dynamic_cast<const cadDetail*>(getBasePlanPtr())) {
        const transform3& placement = detail->getPlacement();
        if (withCentre) {
            result.centre = placement.transformPoint(centre);
        }
        for (const double x : xs) {
            for (const double y : ys) {
                // The corners are taken at height 0 of the detail's plane, so the z limits of the
                // box add no further points.
                result.points.push_back(placement.transformPoint(Location3(x, y, 0.0)));
            }
        }
        return;
    }
    if (withCentre) {
        result.centre = centre;
    }
    for (const double x : xs) {
        for (const double y : ys) {
            for (const double z : zs) {
                result.points.emplace_back(x, y, z);
            }
        }
    }
}

// The kind chooses how strict the pick is. Take an object box from 0 to 4 in x and 0 to 2 in y,
// with its position at (2, 1), and a pick box from 1 to 6 and -1 to 3. Kind 1 wants the whole
// object inside and fails, because x = 0 lies left of 1. Kind 2 looks at the position alone and
// succeeds. Other kinds only ask for an overlap.
bool lobject::hitTest(TovelView& view, const BoundingBox& pickBox, int16_t kind)
{
    BoundingBox box;
    addToBounds(&view, box);
    switch (kind) {
    case 1:
        // Both boxes are parallel to the axes, so four contained corners mean that the whole
        // object box is contained.
        return containsXY(pickBox, box.minX, box.minY) && containsXY(pickBox, box.minX, box.maxY) &&
               containsXY(pickBox, box.maxX, box.minY) && containsXY(pickBox, box.maxX, box.maxY);
    case 2: {
        const Location2 position = getPosition();
        return containsXY(pickBox, position.x, position.y);
    }
    default:
        return box.overlapsXY(pickBox);
    }
}

// --- Drawing -------------------------------------------------------------------------------------

void lobject::drawSelected(drawingContext& context, int16_t handle)
{
    if (!isAxisHandle(handle)) {
        draw(context);
        return;
    }
    const Location2 position = getPosition();
    OrientedBox3 frame;
    frame.origin = Location3(position, 0.0);
    // The frame gets the object's position at height 0 before getAxes sees it. Origin and axes are
    // read only after that call, so whatever it writes to the frame is what is drawn.
    getAxes(frame);
    const Location3& origin = frame.origin;
    const Location3 axes[3] = {frame.x, frame.y, frame.z};
    const int highlighted = axisOfHandle(handle);
    for (int i = 0; i < 3; ++i) {
        PenValues pen;
        pen.layer = getEffectiveLayerId();
        // The axis that belongs to the handle is drawn with weight 3, the other two with weight 1.
        pen.weight = i == highlighted ? 3 : 1;
        drawingContext::PenSelector selector(context, pen);
        // Only x and y of an axis are used, so an axis that points straight up shrinks to a point.
        context.drawStyledLine(Location2(origin.x, origin.y),
                            Location2(origin.x + axes[i].x, origin.y + axes[i].y));
    }
}

void lobject::drawSelected(drawingContext& context, edit&)
{
    drawSelected(context, kNoAxisHandle);
}

// Picks the axis a view looks along. The handle is set to kNoAxisHandle first, so it is defined on
// every return, and the result is true exactly when an axis was found. Objects that are not
// building objects get none.
bool lobject::getAxisHandle(int16_t& handle, const TovelView& view) const
{
    handle = kNoAxisHandle;
    if (!isBuildingObject()) {
        return false;
    }
    const Vector3 direction = view.getViewDirection().unitVector();
    const double threshold = axisThreshold();
    // x is tested before y. A direction of (1, 1, 0) becomes about (0.707, 0.707, 0), where both
    // pass the threshold, and the handle is the one for plus x. Looking straight down, (0, 0, -1),
    // passes no test and gives no handle.
    if (direction.dx > threshold) {
        handle = kAxisHandlePlusX;
    } else if (direction.dx < -threshold) {
        handle = kAxisHandleMinusX;
    } else if (direction.dy > threshold) {
        handle = kAxisHandlePlusY;
    } else if (direction.dy < -threshold) {
        handle = kAxisHandleMinusY;
    }
    return handle != kNoAxisHandle;
}

// Draws the object scaled to fill the rectangle. The mapping begins with a square plan extent, 25
// metric or 10 imperial, and keeps it when there is no front view or the object has no valid
// bounds.
void lobject::drawPreview(drawingContext& context, const IntRect& rectangle)
{
    const double width = rectangle.right - rectangle.left;
    const double height = rectangle.bottom - rectangle.top;
    const double extent = gUseMetric ? kPreviewExtentMetric : kPreviewExtentImperial;
    devTrans mapping(width, height, extent, extent);
    if (TovelView* front = getFrontView()) {
        BoundingBox bounds(1);
        // The bounds are measured through the same mapping that is then fitted to them, so they
        // are already in the coordinates of the drawing area when fitToBox receives them.
        addBoundsWithMargin(*front, bounds, TwoThreeTrans(&mapping, &mapping, nullptr));
        if (bounds.isValid()) {
            mapping.fitToBox(DoubleRect{bounds.minX, bounds.minY, bounds.maxX, bounds.maxY});
        }
    }
    // Follows the fitting, because the mapping was made from width and height alone and knows
    // nothing of where the rectangle lies in the window.
    mapping.translate(rectangle.left, rectangle.top);

    drawingContext::transformSelector keepTransform(context);
    context.setTransform(mapping);
    // The preview shows the object whatever the context hides.
    std::set<LayerID> layers;
    addToLayerList(layers);
    std::vector<LayerID> hidden;
    for (const LayerID layer : layers) {
        if (!context.isLayerDisplayed(layer)) {
            // Only layers that were off are noted. With layers 2 and 5 and only 5 hidden, 5 is
            // switched on for the drawing and off again afterwards, while 2 is not touched.
            hidden.push_back(layer);
            context.setLayerDisplayed(layer, true);
        }
    }
    drawObject(context);
    for (const LayerID layer : hidden) {
        context.setLayerDisplayed(layer, false);
    }
}

void lobject::drawSymbol(coreWindow& window, drawingContext& context, bool)
{
    // The preview keeps a margin of the button face round it.
    constexpr int32_t kPreviewInset = 5;
    windowPreviewContext preview(context, &window);
    if (!preview.hasClient()) {
        return;
    }
    const IntRect& client = preview.getClient();
    const IntRect inside{client.left + kPreviewInset, client.top + kPreviewInset, client.right - kPreviewInset,
                         client.bottom - kPreviewInset};
    // The inset takes 10 from each dimension. A client area 40 wide from 0 leaves 5 to 35; one
    // that is 10 wide leaves 5 to 5 and nothing is drawn.
    if (inside.right <= inside.left || inside.bottom <= inside.top) {
        return;
    }
    // Nothing of the object reaches the margin.
    const drawingContext::clipRectSelector clip(
        preview, ContextRect{double(inside.left), double(inside.top), double(inside.right), double(inside.bottom)});
    drawPreview(preview, inside);
}

// --- Copies -------------------------------------------------------------------------------------------

lobject* lobject::copyToPlan(basePlan* plan, const Location2& offset, bool move) const
{
    lobject* copy = cloneForPlan(plan);
    if (copy == nullptr) {
        return nullptr;
    }
    // The plan may refuse the copy, or take it in place of what it holds,
    // which can be this object: nothing of this object is used afterwards.
    basePlan* own = getBasePlanPtr();
    if (!copy->canPlaceIn(plan)) {
        delete copy;
        return nullptr;
    }
    if (move) {
        const Location2 insertPoint = copy->getInsertPoint();
        // With move set, offset is the point where the insert point should land, not a distance.
        // An insert point at (3, 4) and an offset of (10, 10) give a move by (7, 6). The height
        // does not change.
        copy->move(Location3(offset.x - insertPoint.x, offset.y - insertPoint.y, 0.0));
    }
    // Comes before initForPlan, which may give the copy the layout layer: here the copy still
    // names the layer it brought along, and the target needs an entry for that one.
    copyLayerToPlan(own, plan, copy->getEffectiveLayerId());
    copy->initForPlan(plan, own);
    return copy;
}

void lobject::copyLayerToPlan(basePlan* sourcePlan, basePlan* targetPlan, LayerID layer)
{
    if (targetPlan == nullptr) {
        return;
    }
    const std::shared_ptr<layerSet> targetSet = targetPlan->getLayerSet();
    // An entry the target already has is kept as it is, even if the source plan defines the same
    // layer differently.
    if (targetSet->contains(layer)) {
        return;
    }
    if (sourcePlan != nullptr) {
        targetSet->addCopy(layer, *sourcePlan->getLayerSpecConst(layer));
    } else {
        // Without a source plan the definition comes from the static default layer set.
        targetSet->addCopy(layer, *layerSet::staticDefault().getLayerConst(layer));
    }
}

lobject* lobject::copyIntoView(TovelView& view, const Location2& offset, bool objectIsMetric)
{
    basePlan* target = view.getBasePlanPtr();
    if (const auto* scene = dynamic_cast<const viewScene*>(target)) {
        // A 3D scene is not the destination itself. The copy goes to the floor plan the scene
        // belongs to, and if there is none nothing is copied.
        target = scene->getFloorPlan();
    }
    if (target == nullptr || !canCopyInto(view)) {
        return nullptr;
    }
    lobject* copy = copyToPlan(target, offset, true);
    if (copy == nullptr) {
        return nullptr;
    }
    // Both steps work on the finished copy, which has its place and its plan by now. The false
    // leaves the second size index alone.
    copy->adaptToUnits(objectIsMetric, false);
    copy->afterCopyInto(*target);
    return copy;
}

// Changes the size index only when the object and the current units disagree: an imperial object
// under metric units gets 1, a metric object under imperial units gets 0. If they agree, the index
// stays at -1 and both sizes are kept.
void lobject::adaptToUnits(bool objectIsMetric, bool both)
{
    int16_t index = -1;
    if (gUseMetric != 0 && !objectIsMetric) {
        index = 1;
    } else if (gUseMetric == 0 && objectIsMetric) {
        index = 0;
    }
    if (index < 0) {
        return;
    }
    setSizeIndex(index);
    if (both) {
        setSecondSizeIndex(index);
    }
}

// The angle is in radians, as std::cos and std::sin expect. Inside the class the plain name
// transform means the member function, so the type has to be written with the leading colons.
void lobject::rotateAboutPosition(double angle)
{
    if (angle == 0.0) {
        return;
    }
    ::transform rotation;
    rotation.setRotationAbout(getPosition(), std::cos(angle), std::sin(angle));
    transform(rotation);
}

// --- Dialogs -----------------------------------------------------------------------------------------------

std::vector<lobject*> lobject::getDialogSelection(const edit& context)
{
    std::vector<lobject*> selected;
    for (const auto& entry : context.getEntries()) {
        if (entry != nullptr && entry->getEEObj() != nullptr) {
            selected.push_back(entry->getEEObj());
        }
    }
    if (selected.empty()) {
        selected.push_back(this);
    }
    return selected;
}

const DeleteCheck& lobject::getDeleteCheck() const
{
    // True stops the deletion: the plan asks for a confirmation and the user
    // did not press OK.
    static const DeleteCheck check = [](TovelView& view) {
        const auto* floor = dynamic_cast<const plan*>(view.getBasePlanPtr());
        // No question is asked when the view shows something other than a floor plan or the option
        // is off. False then lets the deletion go ahead.
        if (floor == nullptr || !floor->hasDisplayOption(kConfirmDeleteOption)) {
            return false;
        }
        return askStringMessage(kConfirmDeleteMessage) != 1;
    };
    // The check captures nothing and is a single static, so objects can share it and the reference
    // stays valid after the call.
    return check;
}

// --- Materials ---------------------------------------------------------------------------------------------

void lobject::setMaterialNumbers(const std::vector<int16_t>& numbers)
{
    const int32_t count = numMaterialParts();
    // The sizes are compared before the first number is set, so a list of the wrong length changes
    // nothing at all.
    if (static_cast<int32_t>(numbers.size()) != count) {
        failedCheckInLobjectDefaults(__FILE_NAME__, __LINE__, "sz == numMaterials");
        return;
    }
    for (int32_t i = 0; i < count; ++i) {
        setMaterialNumber(i, numbers[static_cast<size_t>(i)]);
    }
}

void lobject::getMaterialNumbers(const genPlanInfo*, std::vector<int16_t>& numbers) const
{
    for (int32_t i = 0; i < numMaterialParts(); ++i) {
        // The numbers are appended, so a caller who wants only this object's must pass an empty
        // list. The order is that of the parts, as setMaterialNumbers expects it.
        numbers.push_back(getMaterialNumber(i));
    }
}

// Takes over materials part by part, then does the same for the children. Objects with different
// part counts are left unchanged, children included.
void lobject::copyMaterialsFrom(const genPlanInfo* defaults, const lobject& other)
{
    const int32_t count = numMaterialParts();
    if (count != other.numMaterialParts()) {
        reportInternalError(__FILE_NAME__, __LINE__, kMaterialCountsDiffer);
        return;
    }
    for (int32_t i = 0; i < count; ++i) {
        const int16_t material = other.getMaterialNumber(i);
        // A part marked kMaterialsDiffer has no single material to hand on, so this object keeps
        // its own. Copying 4, differ, 9 over 1, 2, 3 gives 4, 2, 9. In the same way an empty part
        // name does not replace an existing one.
        if (material != kMaterialsDiffer) {
            setMaterialNumber(i, material);
        }
        const std::string name = other.getMaterialPartName(i);
        if (!name.empty()) {
            setMaterialPartName(i, name);
        }
    }
    forSharedMaterialChildren(*this, other, [defaults](lobject& child, const lobject& otherChild) {
        child.copyMaterialsFrom(defaults, otherChild);
    });
}

// Reduces this object to what it has in common with the other. Running it over several objects in
// turn leaves a number only where all of them agree, and copyMaterialsFrom can then apply the
// result without touching the other parts.
void lobject::mergeMaterialsWith(const genPlanInfo* defaults, const lobject& other)
{
    const int32_t count = numMaterialParts();
    if (count != other.numMaterialParts()) {
        reportInternalError(__FILE_NAME__, __LINE__, kMaterialCountsDiffer);
        return;
    }
    for (int32_t i = 0; i < count; ++i) {
        const int16_t material = getMaterialNumber(i);
        // Merging 4, 9 into 4, 7 leaves 4, differ. A part that is already marked stays marked
        // whatever later objects hold, so the order of merging does not matter.
        if (material != kMaterialsDiffer && material != other.getMaterialNumber(i)) {
            setMaterialNumber(i, kMaterialsDiffer);
        }
    }
    forSharedMaterialChildren(*this, other, [defaults](lobject& child, const lobject& otherChild) {
        child.mergeMaterialsWith(defaults, otherChild);
    });
}

bool lobject::hasSameMaterialItems(const lobject& other) const
{
    std::vector<std::string> items;
    std::vector<std::string> otherItems;
    addMaterialListItems(items);
    other.addMaterialListItems(otherItems);
    // The lists are compared element by element, so the same items in another order count as
    // different.
    if (items != otherItems || numMaterialChildren() != other.numMaterialChildren()) {
        return false;
    }
    for (int32_t i = 0; i < numMaterialChildren(); ++i) {
        const lobject* child = getMaterialChild(i);
        const lobject* otherChild = other.getMaterialChild(i);
        // Children are paired by index. One missing on a single side makes the objects different;
        // missing on both sides is no difference.
        if ((child == nullptr) != (otherChild == nullptr)) {
            return false;
        }
        if (child == nullptr) {
            continue;
        }
        std::vector<std::string> childItems;
        std::vector<std::string> otherChildItems;
        child->addMaterialListItems(childItems);
        otherChild->addMaterialListItems(otherChildItems);
        if (childItems != otherChildItems) {
            return false;
        }
    }
    return true;
}

void lobject::collectMaterialImages(MaterialImageCollector& collector, int32_t extra) const
{
    // The object's own images do not depend on a plan, so they are collected before the tests
    // below can end the function.
    if (const auto* own = dynamic_cast<const MaterialObject*>(this)) {
        own->collectImages(collector, extra);
    }
    const basePlan* own = getBasePlanPtr();
    if (own == nullptr) {
        return;
    }
    const genPlanInfo* defaults = own->getDocument() != nullptr ? own->getDocument()->getGenInfo() : nullptr;
    if (defaults == nullptr) {
        failedCheckInLobjectDefaults(__FILE_NAME__, __LINE__, "genInfo != NULL");
        return;
    }
    // The set makes each material contribute once, however many parts use it. An id the defaults
    // do not know is passed over.
    std::set<int16_t> ids;
    collectMaterialIdsDeep(ids);
    for (const int16_t id : ids) {
        if (const matDesc* material = defaults->getMatDesc(id)) {
            material->collectMaterialImages(collector, extra);
        }
    }
}

void lobject::getMaterialImageFiles(std::vector<std::string>& files) const
{
    MaterialImageCollector collector;
    collectMaterialImages(collector, 0);
    for (const std::string& file : collector.getFiles()) {
        if (!file.empty()) {
            files.push_back(file);
        }
    }
}

// Lets callers use the result without a null test. The empty reference is static and shared, so it
// stays valid after the call.
const ManufacturerRef& lobject::getManufacturerRefOrDefault() const
{
    static const ManufacturerRef none;
    const ManufacturerRef* reference = getManufacturerRef();
    return reference != nullptr ? *reference : none;
}

// --- Schedules -----------------------------------------------------------------------------------------------

std::string lobject::getScheduleColumnText(const schedule& table, int32_t column) const
{
    // The column is a position in this schedule. What it shows is decided by the code the schedule
    // assigns to that position, so the same column number can mean different things in two
    // schedules.
    const int32_t code = table.getColumnCode(column);
    switch (code) {
    case kColumnNumber:
        return "!!1 ";
    case kColumnNumber2:
        return "!!2 ";
    case kLobjectDefaultsColumnDescription:
        return getMaterialListValue(kListValueDescription);
    case kColumnValue16:
        return getMaterialListValue(16);
    case kColumnValue18:
        return getMaterialListValue(18);
    case kColumnValue17:
        return getMaterialListValue(17);
    case kColumnLabel:
        return getLabel();
    default:
        break;
    }
    if (code >= kColumnFirstSize && code <= kColumnThirdSize) {
        // The first, second or third size, with the inch mark on imperial
        // plans.
        const sizeFormat format(code - kColumnFirstSize + 1, 0, std::string(),
                                gUseMetric != 0 ? std::string() : std::string("\""));
        // Codes 15, 16 and 17 become the size numbers 1, 2 and 3.
        return format.makeText(this);
    }
    // Codes above the built-in ones stand for custom columns, which are looked up by name in the
    // material list. A column that is not found, like an unknown built-in code, shows empty text.
    if (code > schedule::kLastBuiltInColumnCode) {
        matRecord record;
        if (findMaterialListRecord(table.getCustomColumnName(code), record)) {
            return record.descriptionText();
        }
    }
    return {};
}

// --- Library symbols -------------------------------------------------------------------------------------------

namespace {

void releaseSymbolStoreIdentity(lobject& object)
{
    // Objects that are not managed, or have no manager at the moment, have nothing to release and
    // are left alone.
    if (auto* identity = dynamic_cast<ManagedObject*>(&object); identity != nullptr && identity->hasManager()) {
        identity->releaseIdentity();
    }
}

// The block a symbol shows: its private copy, else its block source's, else
// entry blockId of its document's block list.
const lobject* symbolBlockToOffer(const baseSymbol& symbol)
{
    if (const lobject* own = symbol.getCadBlock()) {
        return own;
    }
    if (const libSymbolElement* source = symbol.getBlockSource()) {
        // Once there is a block source its answer is final, even if null. The document's list is
        // asked only for symbols without a source.
        return source->getBlock();
    }
    Document* document = symbol.getDocument();
    genPlanInfo* info = document != nullptr ? document->getGenInfo() : nullptr;
    const int32_t id = symbol.getBlockIndex();
    // The index must lie from 0 to one below the list's size. A negative index, one past the end
    // or a symbol without document defaults gives no block.
    if (info == nullptr || id < 0 || id >= info->getCadBlocks().size()) {
        return nullptr;
    }
    return info->getCadBlocks().getAt(id);
}

const lobject* symbolGeometryToOffer(const baseSymbol& symbol)
{
    if (const lobject* own = symbol.getGeometry3D()) {
        return own;
    }
    return symbol.getMesh(false);
}

} // namespace

// Moves a symbol's block and geometry into a store as clones, so the originals stay with their
// present owners, and leaves the symbol holding the two store indexes. A part the symbol lacks, or
// that gives no clone, gets index -1.
void offerSymbolParts(baseSymbol& symbol, SymbolStore& store, bool librarySymbol)
{
    // A copy the store does not keep is deleted here.
    const auto offerCopy = [&](const lobject* original, bool isBlock) {
        lobject* copy = original != nullptr ? original->clone() : nullptr;
        if (copy == nullptr) {
            return int32_t(-1);
        }
        if (isBlock) {
            releaseSymbolStoreIdentity(*copy);
        }
        bool kept = false;
        // The store reports through kept whether it has taken over the copy. The index it returns
        // is used in either case, so it is read before the copy may be deleted.
        const int32_t index = isBlock ? store.offerBlock(copy, kept) : store.offerGeometry(copy, kept);
        if (!kept) {
            delete copy;
        }
        return index;
    };
    const int32_t blockIndex = offerCopy(symbolBlockToOffer(symbol), true);
    const int32_t geometryIndex = offerCopy(symbolGeometryToOffer(symbol), false);
    symbol.setStoreIndices(blockIndex, geometryIndex);
    symbol.setLibrarySymbol(librarySymbol);
    // Comes last because the block lookup above may ask the symbol for its document.
    releaseSymbolStoreIdentity(symbol);
}

void lobject::markUsedBlocks(std::vector<int16_t>&, int16_t) const {}

void lobject::makeBlocksFromSymbols(SymbolStore& store, bool librarySymbol)
{
    // Each symbol is changed in place by offerSymbolParts, and positions without a symbol are
    // skipped.
    for (int32_t i = 0; i < numSymbols(); ++i) {
        if (baseSymbol* symbol = getSymbol(i)) {
            offerSymbolParts(*symbol, store, librarySymbol);
        }
    }
}

// --- Messages about objects ------------------------------------------------------------------------------------------

void lobject::reportAbout(int32_t code, const std::string& extra) const
{
    MessageValues values;
    // An empty extra is left out altogether, so the message receives either one value or none.
    if (!extra.empty()) {
        values.emplace_back(extra);
    }
    getMessagingSystem().report(__FILE_NAME__, __LINE__, kWarning, code, &getBox(), {}, values);
}

void lobject::reportAboutPair(drawingContext*, const lobject& object, const lobject& other, int32_t code)
{
    MessagingSystem& messages = getMessagingSystem();
    // In any other mode the pair is not reported at all, neither as a marker nor as text.
    if (messages.currentMode() != kModeDialog) {
        return;
    }
    // The messaging system draws the marker in the views while the dialog
    // shows, and draws it again afterwards to take it away.
    const pvector marker(object.getPosition(), other.getPosition());
    messages.report(__FILE_NAME__, __LINE__, kWarning, code, &marker);
}

// --- Shared defaults -----------------------------------------------------------------------------------------------------

const pvector& lobject::getBox() const
{
    // Objects without a box of their own share this one. It is static because a reference to it is
    // returned.
    static const pvector empty;
    return empty;
}

// To be called only for objects whose hasLabelRecord says yes and which supply their own record.
// The reference returned here is one static shared by all callers, so a change made through it
// would show up for each of them.
ScheduleRef& lobject::getLabelRecord()
{
    static ScheduleRef defaultReference;
    VIX_ASSERT(false);
    return defaultReference;
}

const fontObj& lobject::getTextAttributes() const
{
    // One default font serves all objects that do not bring their own, and the returned reference
    // remains valid after the call.
    static const fontObj defaultFont;
    return defaultFont;
}
