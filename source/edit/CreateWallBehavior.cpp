/*
 * Turns a press, drag and release in a plan window into a new wall on the floor. The behaviour
 * keeps the unplaced wall in its edit and leaves the geometry to a straight or arc strategy, begun
 * on the press, updated while dragging and committed on the release. A wall that is refused never
 * enters the floor's list and goes with the behaviour. The straight strategy corrects its line in
 * a fixed order: line up with the corner it started from, pull back ends that overshoot a crossed
 * wall, then snap to nearby wall ends, each step reading the ends the previous one left.
 */
#include "edit/CreateWallBehavior.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <optional>

#include "cad/CadIntersection.h"
#include "cad/Line.h"
#include "cad/cirArc.h"
#include "document/PlanObjects.h"
#include "document/basePlan.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "edit/ToolRegistration.h"
#include "edit/WallDragSnapOrder.h"
#include "edit/SnapQuery.h"
#include "edit/edit.h"
#include "edit/editHandle.h"
#include "error/MessageKind.h"
#include "error/MessagingSystem.h"
#include "error/VixException.h"
#include "foundation/Vector2.h"
#include "foundation/Units.h"
#include "foundation/WindUtilState.h"
#include "foundation/pvector.h"
#include "model/SnapAlgorithm.h"
#include "model/SnapEngine.h"
#include "model/SnapObject.h"
#include "shell/PrefMgr.h"
#include "shell/TovelView.h"
#include "wall/FloorWallIndex.h"
#include "wall/Wall.h"
#include "wall/WallPart.h"
#include "wall/WallVertex.h"
#include "wall/foundation.h"

namespace {

constexpr int32_t kWallCursor = kCrossHairCursor;

// The thirteen wall drawing commands.
const std::array kWallToolRegistrations{
    ToolRegistration{360, kCreateWallBehaviorCode, kWallCursor},   ToolRegistration{365, kCreateWallBehaviorCode, kWallCursor},
    ToolRegistration{20012, kCreateWallBehaviorCode, kWallCursor}, ToolRegistration{20038, kCreateWallBehaviorCode, kWallCursor},
    ToolRegistration{769, kCreateWallBehaviorCode, kWallCursor},   ToolRegistration{20080, kCreateWallBehaviorCode, kWallCursor},
    ToolRegistration{363, kCreateWallBehaviorCode, kWallCursor},   ToolRegistration{362, kCreateWallBehaviorCode, kWallCursor},
    ToolRegistration{361, kCreateWallBehaviorCode, kWallCursor},   ToolRegistration{20013, kCreateWallBehaviorCode, kWallCursor},
    ToolRegistration{20039, kCreateWallBehaviorCode, kWallCursor}, ToolRegistration{795, kCreateWallBehaviorCode, kWallCursor},
    ToolRegistration{20081, kCreateWallBehaviorCode, kWallCursor},
};

// The default walls that railing, fence and deck commands copy.
constexpr int kDefaultRailingKind = 4;
constexpr int kDefaultFenceKind = 15;
constexpr int kDefaultDeckRailingKind = 23;

// The message of a wall drawn on the attic floor.
constexpr int kAtticWallWarning = 272004460;

// Lengths and positions closer than this count as equal.
constexpr double kWallToolEpsilon = 1.1920928955078125e-07; // 2^-23
// A turn sharper than 5 degrees (its sine).
constexpr double kSinFiveDegrees = 0.08715574274765817;
// The most crossings of two reference lines looked at.
constexpr int kMostCrossings = 10;

// Any id absent from the straight list counts as curved, unknown ones included.
bool isCurvedWallCommand(int32_t command)
{
    return !isStraightWallCommand(command);
}

// Throws when the plan has no default wall of that kind, so callers can use the result unchecked.
// The caller gets a copy and can change it without touching the plan's default.
std::unique_ptr<Wall> copyOfDefaultWall(const basePlan& sheet, int kind)
{
    auto* prototype = dynamic_cast<Wall*>(sheet.getDefaultObject(kind));
    if (prototype == nullptr) {
        VIX_THROW(kVixNullPointer, "obj");
    }
    return std::make_unique<Wall>(*prototype);
}

// Where a point lies along a line from one of its ends.
double alongFromEnd(const pvector& line, int16_t fixedEnd, const Location2& point)
{
    return fixedEnd == 0 ? line.distanceAlong(STARTV, point) : line.distanceAlong(ENDV, point);
}

Wall* asWall(lobject* object)
{
    return dynamic_cast<Wall*>(object);
}

} // namespace

// Decides both the first reference line of a new wall and the strategy that shapes it. A straight
// command left out of this list would get an empty arc and the arc strategy.
bool isStraightWallCommand(int32_t command)
{
    switch (command) {
    case 360:
    case 363:
    case 365:
    case 769:
    case 20012:
    case 20038:
    case 20080:
    case 20222:
        return true;
    default:
        return false;
    }
}

// --- The behaviour ------------------------------------------------------------------------

CreateWallBehavior::CreateWallBehavior(edit& owner, bool withCommandWall) : CreationBehavior(owner, false)
{
    // Without a command wall the edit's object is left as it is, which CreateSameWallBehavior
    // relies on: it reads the selected wall from there on the press.
    if (!withCommandWall) {
        mStrategy = std::make_unique<CreateStraightWallStrategy>(*this);
        return;
    }
    const int32_t command = owner.getMode();
    std::unique_ptr<Wall> wall = createWallForCommand(owner, command);
    if (isCurvedWallCommand(command)) {
        mStrategy = std::make_unique<CreateArcStrategy>(*this);
    } else {
        mStrategy = std::make_unique<CreateStraightWallStrategy>(*this);
    }
    // The edit holds the raw pointer from here on. Until this line the unique_ptr has the wall, so
    // an exception while the strategy is made does not leak it.
    owner.setObject(wall.release());
}

CreateWallBehavior::~CreateWallBehavior()
{
    // Must be called here: once this destructor has finished, a virtual call from the base
    // destructor no longer reaches the override below, and the unlisted wall would not get its
    // special treatment.
    discardObject();
}

// Returns true when nothing is left to discard, either because the behaviour owns no object or
// because the wall was deleted here. False means the object is not a wall or already has a place
// in a plan (index 0 or higher), and the caller has to use the ordinary deletion.
bool discardUnlistedWall(CreationBehavior& behavior)
{
    // The wall being drawn is in no list: it goes without the deletion of a
    // plan's wall (which would find the floor's rooms again).
    if (!behavior.ownsObject() || behavior.getEditPtr() == nullptr) {
        return true;
    }
    edit& controller = behavior.getEdit();
    auto* wall = dynamic_cast<Wall*>(controller.getObject());
    if (wall == nullptr || wall->getPlanIndex() >= 0) {
        return false;
    }
    // The edit lets go of the wall before it is deleted, so it is never left with a pointer to
    // freed memory.
    controller.setObject(nullptr);
    delete wall;
    behavior.setOwnsObject(false);
    return true;
}

void CreateWallBehavior::discardObject()
{
    if (!discardUnlistedWall(*this)) {
        CreationBehavior::discardObject();
    }
}

// Builds the wall in one order for every command: a copied default or a bare wall, then its
// reference line, then its own vertices rebuilt on that line, then the plan. The command's flags
// and sizes come last and so replace what a copied default brought along.
std::unique_ptr<Wall> CreateWallBehavior::createWallForCommand(edit& owner, int32_t command)
{
    basePlan* sheet = owner.getView().getBasePlanPtr();
    std::unique_ptr<Wall> wall;
    switch (command) {
    case 361:
    case 365:
        wall = copyOfDefaultWall(*sheet, kDefaultRailingKind);
        break;
    case 769:
    case 795:
        wall = copyOfDefaultWall(*sheet, kDefaultFenceKind);
        break;
    case 20012:
    case 20013:
    case 20038:
    case 20039:
        wall = copyOfDefaultWall(*sheet, kDefaultDeckRailingKind);
        if (command == 20038 || command == 20039) {
            wall->setInvisible(true);
        }
        break;
    default:
        wall = std::make_unique<Wall>();
        // A bare wall needs its end vertices at once, because the straight case below reads end
        // point 0 for the start of the line.
        wall->createEndVertices(false);
        break;
    }
    if (isCurvedWallCommand(command)) {
        wall->setReferenceLine(cirArc());
    } else {
        // Drawn from nothing: the line starts with no length.
        const Location2 start = wall->getEndPoint(0);
        wall->setReferenceLine(pvector(start, start));
    }
    wall->rebuildOwnVertices();
    wall->attachToPlan(sheet);
    if (command == 363) {
        wall->setInvisible(true);
        wall->setNoLocate(true);
    }
    if (command == 20080 || command == 20081) {
        wall->setFoundationWall(true);
        wall->setWallOption18(true);
        wall->setNoRoomDefinition(true);
        if (const foundation* settings = getDefaultFoundation(sheet)) {
            // The foundation settings are counts of fine increments; the wall wants lengths, hence
            // the multiplication.
            wall->setFootingThickness(settings->getFootingWidth() * gFineIncrement);
            wall->setFootingHeight(settings->getFootingHeight() * gFineIncrement);
        } else {
            VIX_THROW(kVixNullPointer, "obj");
        }
    }
    // No wall type: the default thickness of untyped walls.
    wall->setWallTypeIndex(0);
    // Runs for copied railings and fences too, so the thickness of the copied default does not
    // survive.
    wall->setThickness(WindUtilState::getDefaultWallThickness());
    return wall;
}

// Null when the view shows a base plan that is not a floor. The wall searches then find nothing,
// and bumping and snapping are skipped.
plan* CreateWallBehavior::getFloor() const
{
    return dynamic_cast<plan*>(getEdit().getView().getBasePlanPtr());
}

void CreateWallBehavior::buildHandles()
{
    CreationBehavior::buildHandles();
    // Command ids double as the ids of their status-bar prompts.
    const int32_t command = getEdit().getMode();
    // The prompt field has 16 bits; the largest wall command registered above, 20081, fits below
    // its limit of 32767.
    for (editHandle& handle : handles()) {
        handle.promptId = static_cast<int16_t>(command);
    }
}

void CreateWallBehavior::takeStrategyArc(Wall& wall) const
{
    // The arc strategy shapes an arc of its own; a curved wall takes it.
    auto* arcs = dynamic_cast<CreateArcStrategy*>(mStrategy.get());
    // Does nothing for straight strategies and straight walls, so the drag and the release can
    // call it without asking which tool is active.
    if (arcs == nullptr || !wall.isCurved()) {
        return;
    }
    cirArc arc;
    arc.setArcGeometry(arcs->getArc());
    wall.setReferenceLine(arc);
    wall.rebuildOwnVertices();
}

// The result is a set of candidates, not an answer. Without the index it holds every wall of the
// floor and ignores the margin, so callers must test distances themselves and must not count on
// the order.
std::vector<Wall*> CreateWallBehavior::wallsNear(const Location2& a, const Location2& b, double margin) const
{
    plan* floor = getFloor();
    if (floor == nullptr) {
        return {};
    }
    if (mUsesWallIndex) {
        // The floor's kept index: it follows every wall update, so a gesture
        // needs no index of its own.
        return FloorWallIndex::of(*floor).wallsNear(a, b, margin);
    }
    std::vector<Wall*> every;
    SparsePtrArray<Wall*>& walls = floor->getWalls();
    for (int32_t i = 0; i < walls.size(); ++i) {
        // The wall list is sparse: free slots read as null and are skipped.
        if (Wall* wall = walls.getAt(i)) {
            every.push_back(wall);
        }
    }
    return every;
}

bool CreateWallBehavior::mouseDown(lobject* copy)
{
    CreationBehavior::mouseDown(copy);
    return mStrategy->begin();
}

bool CreateWallBehavior::mouseDrag(lobject* copy)
{
    Wall* wall = asWall(copy);
    if (wall == nullptr) {
        // An object that is not a wall goes straight to the strategy, without the arc transfer and
        // the stub check.
        return copy != nullptr && mStrategy->update(*copy);
    }
    if (!mStrategy->update(*wall)) {
        return false;
    }
    takeStrategyArc(*wall);
    if (isStubInsideWall(*wall)) {
        // While dragging, a stub inside another wall is only collapsed, so the gesture can go on
        // and grow out of that wall. The release refuses it instead.
        mStrategy->collapse(*wall);
    }
    return true;
}

bool CreateWallBehavior::mouseUp(std::vector<lobject*>&, lobject*, lobject* copy)
{
    // The edit's own wall is the one to be placed; the drag's copy is used only when the edit
    // holds no wall. The strategy shapes it afresh, since the drags worked on the copy.
    Wall* wall = asWall(getEdit().getObject());
    if (wall == nullptr) {
        wall = asWall(copy);
    }
    if (wall == nullptr || !mStrategy->commit(*wall)) {
        return false;
    }
    takeStrategyArc(*wall);
    if (isStubInsideWall(*wall)) {
        return false;
    }
    TovelView& view = getEdit().getView();
    plan* floor = view.getPlanPtr();
    if (floor == nullptr) {
        return false;
    }
    // A hidden layer is offered to be shown first; refused, the wall stays
    // with the behaviour and ends with it.
    if (!view.ensureLayerUsable(wall->getEffectiveLayerId())) {
        return false;
    }
    // The wall was attached to the view's base plan when it was made; it is attached again only if
    // the floor it goes to is a different one.
    if (wall->getFloor() != floor) {
        wall->attachToPlan(floor);
    }
    wall->setDefaultHeights();
    // This only warns; the wall is placed all the same.
    if (floor->isAtticFloor()) {
        getMessagingSystem().report("source/wall/CreateWallBehavior", 146, kWarning, kAtticWallWarning);
    }
    // Into the first free slot of the floor's wall list, registered with the
    // document.
    wall->initForPlan(floor, floor);
    notePlanContentsChanged(*floor);
    // The floor has the wall now. If the flag stayed set, ending the tool would discard a wall
    // that is already part of the plan.
    setOwnsObject(false);
    wall->shareEndVerticesOnFloor();
    wall->resolveOverlaps();
    wall->update();
    return true;
}

bool CreateWallBehavior::isFinished() const
{
    return mStrategy->isFinished();
}

bool CreateWallBehavior::rebuildsFeedbackEachUpdate() const
{
    return mStrategy->rebuildsFeedbackEachUpdate();
}

bool CreateWallBehavior::actsOnClick() const
{
    // A plain click counts only in the centre arc mode; the other modes need a drag.
    return mStrategy->isCentreArcMode();
}

void CreateWallBehavior::drawFeedback(drawingContext& context)
{
    mStrategy->draw(context);
    CreationBehavior::drawFeedback(context);
}

void CreateWallBehavior::adjustSnapAlgorithms(SnapAlgorithmList& algorithms)
{
    CreationBehavior::adjustSnapAlgorithms(algorithms);
    // Comes after the base class has filled the list, because it reorders what is there.
    putWallAngleSnapsFirst(algorithms, true);
}

void CreateWallBehavior::collectSnapCandidates(SnapQuery& query)
{
    CreationBehavior::collectSnapCandidates(query);
    // The drag shapes the edit's copy of the wall: that is the wall the
    // cursor's point belongs to.
    const Wall* wall = asWall(getEditObjectRecord().getFirst().get());
    if (wall == nullptr) {
        wall = asWall(getEdit().getObject());
    }
    // A wall with no length has no direction yet, so the cursor's point cannot be described as the
    // end of it.
    if (query.mCandidates.empty() || wall == nullptr || wall->getLength() < kWallToolEpsilon) {
        return;
    }
    // The wall follows the cursor: the cursor is its moving end.
    wall->nameSnapCandidate(query.mCandidates.front());
}

bool CreateWallBehavior::acceptsSnapTarget(const SnapCandidate& candidate)
{
    // The null test comes first because both casts can give null as well: a candidate without an
    // object would otherwise match a missing wall and be accepted.
    if (candidate.mObject != nullptr &&
        (candidate.mObject == dynamic_cast<SnapObject*>(getEdit().getObject()) ||
         candidate.mObject == dynamic_cast<SnapObject*>(getEditObjectRecord().getFirst().get()))) {
        return true;
    }
    return CreationBehavior::acceptsSnapTarget(candidate);
}

// Finds the first straight wall with the point strictly inside its body, leaving out the wall
// being drawn. With a length of 120 and surfaces at -3 and 3, a point 60 along and 2 across is
// inside; one 3 across lies on the face and is not, nor is one exactly at an end.
Wall* CreateWallBehavior::findWallContaining(const Location2& point) const
{
    plan* floor = getFloor();
    if (floor == nullptr) {
        return nullptr;
    }
    const lobject* drawn = getEdit().getObject();
    for (Wall* wall : wallsNear(point, point, 0.0)) {
        if (wall == drawn || wall->isCurved()) {
            continue;
        }
        const double length = wall->getLength();
        if (length < kWallToolEpsilon) {
            continue;
        }
        const double along = wall->getDistanceAlong(point);
        const double across = wall->getSignedDistance(point);
        if (along > 0.0 && along < length && across > wall->getSurfaceOffset(0, 1) &&
            across < wall->getSurfaceOffset(1, 1)) {
            return wall;
        }
    }
    return nullptr;
}

// True when start, middle and end all lie in the same wall and the two do not share an axis. The
// middle matters for arcs, which can begin and end inside a wall and bulge out between. Coaxial
// walls are let through, as the release resolves overlaps after placing the wall.
bool CreateWallBehavior::isStubInsideWall(const Wall& wall) const
{
    const double length = wall.getLength();
    Wall* atStart = findWallContaining(wall.getEndPoint(0));
    if (atStart == nullptr || atStart == &wall) {
        return false;
    }
    if (findWallContaining(wall.getPointAlong(length / 2.0)) != atStart ||
        findWallContaining(wall.getEndPoint(1)) != atStart) {
        return false;
    }
    bool sameSense = false;
    return !wall.isCoaxialWith(*atStart, sameSense);
}

// --- Drawing on from a selected wall -------------------------------------------------------

CreateSameWallBehavior::CreateSameWallBehavior(edit& owner) : CreateWallBehavior(owner, false)
{
    setOwnsObject(false);
}

void CreateSameWallBehavior::buildHandles()
{
    edit& controller = getEdit();
    const auto* wall = dynamic_cast<const Wall*>(controller.getObject());
    // Without a length there is no tangent to place the arrows by, so no handles are offered.
    if (wall == nullptr || wall->getLength() <= 0.0) {
        return;
    }
    for (const int16_t end : {int16_t(0), int16_t(1)}) {
        const Location2 at = wall->getEndPoint(end);
        const Vector2 tangent = wall->getEndTangent(end);
        const double outward = end == 0 ? -1.0 : 1.0;
        // Each arrow stands two handle tolerances beyond its end, pointing away from the wall.
        // With the start at (0, 0), tangent (1, 0) and tolerance 3, the start's handle is at (-6,
        // 0) and points along (-1, 0).
        const double reach = 2.0 * controller.handleToleranceAt(at);
        editHandle handle;
        handle.position = Location2(at.x + tangent.dx * outward * reach, at.y + tangent.dy * outward * reach);
        handle.devicePoint = controller.toDevicePoint(handle.position);
        handle.direction = Vector2(tangent.dx * outward, tangent.dy * outward, 1.0);
        handle.promptId = kHandlePrompt;
        handle.shape = kArrowHandleShape;
        const Location2 screenEnd = controller.toDevicePoint(at);
        handle.cursorId = cursorForDeviceDirection(
            Vector2(handle.devicePoint.x - screenEnd.x, handle.devicePoint.y - screenEnd.y));
        // The order counts: handle 0 is the start and handle 1 the end, and mouseDown picks the
        // wall's end by that index.
        handles().push_back(handle);
    }
}

bool CreateSameWallBehavior::mouseDown(lobject* copy)
{
    edit& controller = getEdit();
    auto* wall = dynamic_cast<Wall*>(controller.getObject());
    if (wall == nullptr || getSelectedHandle() < 0) {
        return false;
    }
    // The new wall starts at the wall's end itself, not at the arrow that was pressed.
    const Location2 from = wall->getEndPoint(getSelectedHandle() == 0 ? 0 : 1);
    setStartPoint(from);
    controller.setPlanPoint(from);
    // The copy keeps the selected wall's properties, but openings and electrical objects belong to
    // the old wall and are removed.
    auto made = std::make_unique<Wall>(*wall);
    made->deleteAllOpenings();
    made->deleteAllElectricalObjects();
    made->attachToPlan(wall->getBasePlanPtr());
    controller.setObject(made.release());
    // The constructor cleared this flag because the object was then the selected wall. Now it is
    // an unplaced copy, which has to be discarded if the gesture fails.
    setOwnsObject(true);
    return CreateWallBehavior::mouseDown(copy);
}

// --- The straight strategy ----------------------------------------------------------------

CreateStraightWallStrategy::CreateStraightWallStrategy(CreateWallBehavior& owner)
    : CreateLineStrategy(owner), mOwner(owner)
{
}

// A drag that ends without a commit would otherwise leave the plan's setting changed.
CreateStraightWallStrategy::~CreateStraightWallStrategy()
{
    restoreReferenceKind();
}

genPlanInfo* CreateStraightWallStrategy::planDefaults() const
{
    if (mOwner.getEditPtr() == nullptr) {
        return nullptr;
    }
    const basePlan* sheet = mOwner.getEdit().getView().getBasePlanPtr();
    return sheet != nullptr ? sheet->getGenInfo() : nullptr;
}

// The setting belongs to the plan, not to this tool. Only the first call saves the old value, so a
// second override cannot replace it with the temporary one.
void CreateStraightWallStrategy::overrideReferenceKind(int32_t kind)
{
    genPlanInfo* defaults = planDefaults();
    if (defaults == nullptr) {
        return;
    }
    if (!mReferenceKindSaved) {
        mSavedReferenceKind = defaults->getWallResizeAbout();
        mReferenceKindSaved = true;
    }
    defaults->setWallResizeAbout(kind);
}

void CreateStraightWallStrategy::restoreReferenceKind()
{
    if (!mReferenceKindSaved) {
        return;
    }
    mReferenceKindSaved = false;
    if (genPlanInfo* defaults = planDefaults()) {
        defaults->setWallResizeAbout(mSavedReferenceKind);
    }
}

void CreateStraightWallStrategy::setLine(Wall& wall) const
{
    applyEnds(wall);
}

void CreateStraightWallStrategy::setEndPoint(int16_t which, const Location2& point)
{
    if (which == 0) {
        setStart(point);
    } else {
        setEnd(point);
    }
}

// Looks for a wall end near the pressed point and adapts to it. At the start of a lone wall the
// direction is reversed; at the end of one nothing changes, as the new wall already follows head
// to tail; at a corner of two or more walls the line starts exactly on the vertex. The press is
// accepted in every case.
bool CreateStraightWallStrategy::begin()
{
    CreateLineStrategy::begin();
    mStartVertex.reset();
    plan* floor = mOwner.getFloor();
    if (floor == nullptr) {
        return true;
    }
    const Location2 start = getStart();
    const edit& controller = mOwner.getEdit();
    const double pick = controller.pickToleranceAt(start);
    Wall* wall = floor->findNearestWall(start, {}, false);
    if (wall == nullptr || wall->getVertices().size() < 2) {
        return true;
    }
    const int16_t end = start.distanceTo(wall->getEndPoint(0)) <= start.distanceTo(wall->getEndPoint(1)) ? 0 : 1;
    const std::vector<WallVertexPtr>& vertices = wall->getVertices();
    const WallVertexPtr vertex = end == 0 ? vertices.front() : vertices.back();
    // The vertex is taken within the larger of the pick tolerance and the wall's thickness: with a
    // tolerance of 4 and a thickness of 6, a press 5 away still counts, one 6 away does not.
    if (!(start.distanceTo(vertex->getLocation()) < std::max(pick, wall->getThickness()))) {
        return true;
    }
    const size_t meeting = vertex->getWalls().size();
    if (end == 0 && meeting == 1) {
        // The new wall ends where the lone wall starts: one chain, head to tail.
        setReversed(!isReversed());
    } else if (meeting >= 2) {
        // Drawn from a corner, the wall is measured by its centre line, which
        // runs through the corner's vertex.
        overrideReferenceKind(0);
        const Location2 corner = vertex->getLocation();
        setStart(corner);
        setEnd(corner);
        // shape() takes the start from the behaviour on each update, so the corner must be stored
        // there too or the first drag would go back to the pressed point.
        mOwner.setStartPoint(corner);
        // The guides through the pressed point give way to those through
        // the corner.
        if (SnapEngine* engine = mOwner.planWindowSnapEngine()) {
            engine->clearTracking();
            engine->clearAcquired();
        }
        mOwner.markSnapOrigin(corner, false);
        mStartVertex = vertex;
    }
    return true;
}

// Starts over from the pointer on each call, so corrections made in one update do not pile up in
// the next. False means the line is too short and was collapsed onto its start.
bool CreateStraightWallStrategy::shape(Wall& wall, bool commitMode)
{
    setStart(mOwner.getStartPoint());
    setEnd(mOwner.getCurrentPoint());
    // alignAtStartVertex may turn the direction round. Without this reset the next update would
    // toggle it again and the wall would flip back and forth.
    if (mStartVertex) {
        setReversed(false);
    }
    if (isTooShort()) {
        setEnd(getStart());
        setLine(wall);
        return false;
    }
    setLine(wall);
    const edit& controller = mOwner.getEdit();
    // A line shorter than the pick tolerance stays as drawn: at that length a wall near one end is
    // near the other as well.
    if (getStart().distanceTo(getEnd()) < controller.pickToleranceAt(getEnd())) {
        return true;
    }
    alignAtStartVertex(wall);
    bumpEnds(wall);
    snapEndsToWalls(wall, commitMode);
    return true;
}

bool CreateStraightWallStrategy::update(lobject& object)
{
    auto* wall = dynamic_cast<Wall*>(&object);
    if (wall == nullptr) {
        return CreateLineStrategy::update(object);
    }
    shape(*wall, false);
    // True even for a line that is too short, so that the collapsed wall is taken as this update's
    // result.
    return true;
}

bool CreateStraightWallStrategy::commit(lobject& object)
{
    auto* wall = dynamic_cast<Wall*>(&object);
    if (wall == nullptr) {
        restoreReferenceKind();
        return CreateLineStrategy::commit(object);
    }
    const bool shaped = shape(*wall, true);
    // Restored only after the last shaping, which thus works under the same setting as the drags
    // before it.
    restoreReferenceKind();
    return shaped;
}

// Continues a wall of the corner in line. A coaxial wall there serves as reference; the other
// walls of its type tell on which side the corner turns, and the new wall is shifted so that its
// surface on the chosen side meets the reference's. Walls turning off on both sides leave the line
// alone.
void CreateStraightWallStrategy::alignAtStartVertex(Wall& wall)
{
    if (!mStartVertex) {
        return;
    }
    const std::vector<Wall*> meeting = mStartVertex->getWalls();
    Wall* reference = nullptr;
    bool sameSense = false;
    for (Wall* other : meeting) {
        bool sense = false;
        if (other != &wall && other->isCoaxialWith(wall, sense)) {
            reference = other;
            sameSense = sense;
            break;
        }
    }
    if (reference == nullptr) {
        return;
    }
    const Vector2 tangent = wall.getEndTangent(0);
    bool left = false;
    bool right = false;
    for (Wall* other : meeting) {
        const int16_t end = other->getVertexEnd(mStartVertex.get());
        if (end < 0) {
            // A wall running through the corner: nothing is lined up.
            return;
        }
        if (other->getWallTypeIndex() != reference->getWallTypeIndex()) {
            continue;
        }
        const Vector2 theirs = other->getEndTangent(end);
        // The cross product of the two unit tangents is the sine of the angle between them. From
        // (1, 0) to (0, 1) it is 1, which counts as left; at 4 degrees it is about 0.07, below the
        // limit, and counts as straight.
        const double turn = theirs.dx * tangent.dy - theirs.dy * tangent.dx;
        if (turn > kSinFiveDegrees) {
            left = true;
        } else if (turn < -kSinFiveDegrees) {
            right = true;
        }
    }
    if (left && right) {
        return;
    }
    if (!sameSense) {
        // The strategy's direction and the wall are turned together, so the setLine below writes
        // the ends the same way round. Left and right change places with them.
        setReversed(!isReversed());
        wall.flip();
        std::swap(left, right);
    }
    const int surface = left ? 4 : right ? 1 : wall.getReferenceKind();
    const double shift =
        wall.getMainPart().getReferenceOffset(surface) - reference->getMainPart().getReferenceOffset(surface);
    const Vector2 normal = wall.getLeftNormal();
    setStart(Location2(getStart().x + normal.dx * shift, getStart().y + normal.dy * shift));
    setEnd(Location2(getEnd().x + normal.dx * shift, getEnd().y + normal.dy * shift));
    setLine(wall);
}

// Pulls an end that overshoots a crossed wall back to that wall's reference line. With a line of
// 100 and a bump distance of 6, crossings 94 to 100 from the fixed end count, and the farthest
// wins: 99 beats 95. The line is rebuilt for the second pass, which therefore sees the end moved
// by the first.
void CreateStraightWallStrategy::bumpEnds(Wall& wall)
{
    if (!getPrefMgr().getFlag(kPrefBumpingOn)) {
        return;
    }
    plan* floor = mOwner.getFloor();
    if (floor == nullptr) {
        return;
    }
    const edit& controller = mOwner.getEdit();
    const double pick = controller.pickToleranceAt(getEnd());
    const double bump = controller.bumpDistanceAt(getEnd());
    // First the end point moves (the start fixed), then the start point.
    for (const int16_t moving : {int16_t(1), int16_t(0)}) {
        const int16_t fixed = moving == 1 ? 0 : 1;
        const pvector line(getStart(), getEnd());
        const Line probe(line);
        const double length = line.getLength();
        const Location2 fixedPoint = endPoint(fixed);
        // Starting above zero keeps a crossing at the fixed end from being chosen, which would
        // leave a line without length.
        double best = kWallToolEpsilon;
        std::optional<Location2> chosen;
        // A crossing counts only on the line within the bump distance of the
        // moving end: only walls near that stretch of the line can give one.
        const double reachFrom = std::max(0.0, length - bump);
        const Location2 nearest = line.getPointAlong(reachFrom, fixed == 0 ? STARTV : ENDV);
        for (const Wall* other : mOwner.wallsNear(nearest, endPoint(moving), kWallToolEpsilon)) {
            if (other == &wall || other->getLength() < kWallToolEpsilon) {
                continue;
            }
            std::array<Location2, kMostCrossings> crossings;
            const int16_t count = cadObjectIntersection(probe, other->getRefLine(), crossings.data(), kMostCrossings);
            for (int16_t k = 0; k < count; ++k) {
                const Location2& crossing = crossings[size_t(k)];
                const double fromFixed = alongFromEnd(line, fixed, crossing);
                if (fromFixed < -kWallToolEpsilon || fromFixed > length + kWallToolEpsilon) {
                    continue;
                }
                const double onOther = other->getDistanceAlong(crossing);
                // Crossings close to the other wall's ends are left to snapEndToWall. On a wall of
                // 120 with a tolerance of 4, only those from 4 to 116 are used here.
                if (onOther < pick || onOther > other->getLength() - pick) {
                    continue;
                }
                if (fromFixed < length - bump) {
                    continue;
                }
                // A wall whose body holds the fixed end is passed over, as the line begins in it
                // rather than running into it.
                if (!(std::fabs(other->getSignedDistance(fixedPoint)) > other->getThickness() / 2.0 + kWallToolEpsilon)) {
                    continue;
                }
                if (fromFixed > best) {
                    best = fromFixed;
                    chosen = crossing;
                }
            }
        }
        if (chosen) {
            setEndPoint(moving, *chosen);
        }
    }
    setLine(wall);
}

void CreateStraightWallStrategy::snapEndsToWalls(Wall& wall, bool commitMode)
{
    // The end goes first; the start is then tested on the line with the end already moved.
    snapEndToWall(wall, commitMode, 1);
    snapEndToWall(wall, commitMode, 0);
}

// Moves one end of the line to its crossing with another wall, if that crossing is within two pick
// tolerances of the drawn end, no nearer to the line's other end, and equally close to an end of
// the met wall. Returns false and changes nothing if no wall or more than one qualifies.
bool CreateStraightWallStrategy::snapEndToWall(Wall& wall, bool commitMode, int16_t whichEnd)
{
    plan* floor = mOwner.getFloor();
    if (floor == nullptr) {
        return false;
    }
    const Location2 chosenEnd = endPoint(whichEnd);
    const Location2 otherEnd = endPoint(whichEnd == 0 ? 1 : 0);
    const double tolerance = 2.0 * mOwner.getEdit().pickToleranceAt(chosenEnd);
    const Line probe(pvector(getStart(), getEnd()));
    Wall* found = nullptr;
    Location2 target;
    for (Wall* other : mOwner.wallsNear(chosenEnd, chosenEnd, tolerance)) {
        if (other == &wall || other->getLength() < kWallToolEpsilon) {
            continue;
        }
        std::array<Location2, kMostCrossings> crossings;
        const int16_t count = cadObjectIntersection(probe, other->getRefLine(), crossings.data(), kMostCrossings);
        for (int16_t k = 0; k < count; ++k) {
            const Location2& crossing = crossings[size_t(k)];
            const double toChosen = crossing.distanceTo(chosenEnd);
            if (toChosen > tolerance || toChosen > crossing.distanceTo(otherEnd)) {
                continue;
            }
            if (crossing.distanceTo(other->getEndPoint(0)) > tolerance &&
                crossing.distanceTo(other->getEndPoint(1)) > tolerance) {
                continue;
            }
            if (found != nullptr && found != other) {
                // Two walls to snap to: neither is taken.
                return false;
            }
            found = other;
            target = crossing;
        }
    }
    if (found == nullptr) {
        return false;
    }
    setEndPoint(whichEnd, target);
    setLine(wall);
    // Other walls of the floor are changed only on the release; drags leave them alone.
    if (commitMode) {
        const int16_t nearer = target.distanceTo(found->getEndPoint(0)) <= target.distanceTo(found->getEndPoint(1)) ? 0 : 1;
        // A junction of the met wall between its end and the point keeps
        // that wall as it is.
        const double endAlong = found->getDistanceAlong(found->getEndPoint(nearer));
        const double span = found->getDistanceAlong(target) - endAlong;
        bool blocked = false;
        for (const WallVertexPtr& vertex : found->getVertices()) {
            const double offset = found->getDistanceAlong(vertex->getLocation()) - endAlong;
            // Offsets are counted from the met wall's nearer end. With the target 5 in from it, a
            // shared vertex at 3 blocks the move, and so does the end's own vertex at 0 if it is
            // shared. With the target 3 beyond the end, the span is -3 and shared vertices further
            // inside have the opposite sign, so they do not block.
            if (vertex->isShared() && std::fabs(offset) < std::fabs(span) && offset * span >= 0.0) {
                blocked = true;
                break;
            }
        }
        if (!blocked) {
            found->moveEndTo(nearer, target);
        }
    }
    return true;
}
