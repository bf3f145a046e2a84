/*
 * Moves or resizes the selected objects when a new value is entered for one segment of a temporary
 * dimension. tryHandles finds the number under the point, works out which of its two marks follow
 * the selection, and stores the dimension, the segment and the direction in which the distance
 * grows. mouseUp then runs commit, which obtains the value through a replaceable entry function
 * and takes its difference from the present distance as mDelta. Depending on the mode, commit
 * shifts whole objects, offsets one edge, or changes an object's extent when both marks follow it.
 * A successful tryHandles has to come first, because mouseUp drops the stored dimension again.
 */
#include "dimensions/MoveWithDimensionBehavior.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "dimensions/DimensionValueEntry.h"
#include "dimensions/dimenLine.h"
#include "draw/windContext.h"
#include "edit/edit.h"
#include "edit/editHandle.h"
#include "error/MessagingSystem.h"
#include "foundation/Location3.h"
#include "foundation/pvector.h"
#include "shell/TovelView.h"
#include "stairs/stairSection.h"
#include "wall/Wall.h"
#include "wall/WallVertex.h"

namespace {

constexpr int32_t kMoveByDimensionCursor = 10;
// Ten times the double epsilon: a shorter vector is no move.
constexpr double kNoMove = 2.22e-15;
// Bound on the absolute cross product of two wall vectors, so walls running in opposite directions
// count as parallel too.
constexpr double kParallelWalls = 2.22e-15;
// Bound on the sine that angledEdgeOffset divides by.
constexpr double kNoAngle = 2.22e-12;

// The one entry function shared by the setter and the asking function. As a function-local static
// it is constructed on first use, so it can be set during another file's static initialisation.
DimensionValueEntry& valueEntry()
{
    static DimensionValueEntry entry;
    return entry;
}

// Null never counts as selected, so callers may pass the result of a failed lookup.
bool isAmongSelection(const std::vector<lobject*>& selection, const lobject* object)
{
    return object != nullptr && std::find(selection.begin(), selection.end(), object) != selection.end();
}

// The object stored in the mark takes precedence; the attached one is asked for only when there is
// none. The result can still be null, which tryHandles checks.
const lobject* markObject(const dimenMark& mark)
{
    return mark.object != nullptr ? mark.object : mark.getAttachedObject();
}

// The walls at one end of the wall other than itself.
std::vector<Wall*> wallsAtEnd(const Wall& wall, bool atEnd)
{
    std::vector<Wall*> walls;
    const std::vector<WallVertexPtr>& vertices = wall.getVertices();
    if (vertices.empty()) {
        return walls;
    }
    const WallVertexPtr& vertex = atEnd ? vertices.back() : vertices.front();
    if (vertex == nullptr) {
        return walls;
    }
    // The vertex lists the wall itself among its walls, so it is left out; otherwise a free end
    // would look joined. Null entries are dropped as well, which lets callers dereference front()
    // once the list is known not to be empty.
    for (Wall* other : vertex->getWalls()) {
        if (other != nullptr && other != &wall) {
            walls.push_back(other);
        }
    }
    return walls;
}

// The angle of a direction brought into [0, pi).
double halfTurn(double angle)
{
    const double pi = std::numbers::pi;
    // fmod keeps the sign of its first argument, so a negative remainder is lifted by pi: -45
    // degrees becomes 135. A direction and its reverse give the same angle, so it does not matter
    // which way a wall was drawn.
    angle = std::fmod(angle, pi);
    return angle < 0.0 ? angle + pi : angle;
}

} // namespace

// Hands back the entry that was in place, so that a caller can install its own for a while and
// then restore the earlier one.
DimensionValueEntry setDimensionValueEntry(DimensionValueEntry entry)
{
    DimensionValueEntry previous = std::move(valueEntry());
    valueEntry() = std::move(entry);
    return previous;
}

double askDimensionValue(const Location2& screenPoint, TovelView& view, dimenLine& dimension, double current,
                         int32_t& mode)
{
    // With no entry installed the current value comes back and mode stays as it was; commit then
    // sees a difference of zero and changes nothing.
    return valueEntry() ? valueEntry()(screenPoint, view, dimension, current, mode) : current;
}

// --- What the behaviour asks of the objects ------------------------------------------------

const lobject* getObjectOwner(const lobject* object)
{
    if (object == nullptr) {
        return nullptr;
    }
    // A Line is represented by its root owner, so a mark on a line of a larger object matches when
    // that object is selected. A line without an owner, like an object of another type, represents
    // itself.
    if (dynamic_cast<const Line*>(object) != nullptr) {
        const lobject* owner = const_cast<lobject*>(object)->getRootOwner();
        return owner != nullptr ? owner : object;
    }
    return object;
}

AttachedWalls getAttachedWalls(const Wall& wall)
{
    AttachedWalls attached;
    // Curved walls take no part: their joined walls are not collected, and callers must test
    // takesPart before relying on the rest.
    attached.takesPart = !wall.isCurved();
    if (!attached.takesPart) {
        return attached;
    }
    attached.atStart = wallsAtEnd(wall, false);
    attached.atEnd = wallsAtEnd(wall, true);
    // Bit 1 stands for walls joined at the start and bit 2 for walls at the end, so 3 means joined
    // at both. Only then is parallel worked out, from the first wall at each end.
    attached.ends = (attached.atStart.empty() ? 0 : 1) | (attached.atEnd.empty() ? 0 : 2);
    if (attached.ends == 3) {
        const Vector2& a = attached.atStart.front()->getPVector().getVector();
        const Vector2& b = attached.atEnd.front()->getPVector().getVector();
        attached.parallel = std::fabs(a.cross(b)) < kParallelWalls;
    }
    return attached;
}

ForceDlgParameters getForceDlgParameters(const edit& controller, const lobject* object)
{
    ForceDlgParameters parameters;
    // One edge or the whole object can be chosen only where a handle is
    // selected on an object whose edges can be edited.
    parameters.fixed = !(controller.getSelectedEdge() >= 0 && object != nullptr && object->canStraightenEdges());
    if (!parameters.fixed) {
        parameters.mode = 0;
    }
    // The type of the object overrides the choice made from the selected edge: a stair section is
    // fixed to mode 5, while a wall starts at mode 0 and leaves the choice open.
    if (dynamic_cast<const stairSection*>(object) != nullptr) {
        parameters.mode = 5;
        parameters.fixed = true;
    } else if (dynamic_cast<const Wall*>(object) != nullptr) {
        parameters.mode = 0;
        parameters.fixed = false;
    }
    // A fixed choice is raised by two, which keeps its lowest bit. commit reads that bit: 0 and 2
    // change an edge, 1 and 3 move the whole object.
    if (parameters.fixed && parameters.mode == 0) {
        parameters.mode = 2;
    } else if (parameters.fixed && parameters.mode == 1) {
        parameters.mode = 3;
    }
    return parameters;
}

// Finds the sideways shift that lengthens a wall by delta while its ends slide along the
// neighbours. A shift h changes the length by h * (cot alpha + cot beta), which is solved here for
// h. With both angles at 45 degrees and a delta of 10, the result is 0.5 * 10 / 1 = 5.
double angledEdgeOffset(double wallAngle, double startNeighbourAngle, double endNeighbourAngle, double delta)
{
    const double alpha = halfTurn(wallAngle - startNeighbourAngle);
    const double beta = halfTurn(endNeighbourAngle - wallAngle);
    const double s = std::sin(alpha + beta);
    // Alpha plus beta is a multiple of pi when the neighbours are parallel. The length then does
    // not depend on the shift, and the division would blow up, so the answer is 0, which
    // moveSymmetric treats as no move.
    if (std::fabs(s) < kNoAngle) {
        return 0.0;
    }
    return std::sin(beta) * std::sin(alpha) * delta / s;
}

// --- The behaviour -----------------------------------------------------------------------

MoveWithDimensionBehavior::MoveWithDimensionBehavior(edit& owner) : EditBehavior(&owner) {}

int32_t MoveWithDimensionBehavior::getCursorId() const
{
    return kMoveByDimensionCursor;
}

bool MoveWithDimensionBehavior::tryHandles(int x, int y)
{
    // Everything from an earlier hit is cleared before the first return, so after a miss commit
    // finds no dimension to work on.
    mDimension = nullptr;
    mLabelIndex = -1;
    mBothSelected = mMoveFirst = mMoveSecond = false;
    mMoveBoth = 0;
    edit& controller = getEdit();
    const Location2 point = controller.toPlanPoint(Location2(x, y));
    const std::vector<lobject*> selection = controller.getSelection();
    if (selection.empty()) {
        return false;
    }
    // The scale is measured by mapping a plan length of one to the device. The tolerance is
    // therefore two pixels at any zoom: at 4 pixels per unit it is 0.5 plan units.
    const Location2 origin = controller.toDevicePoint(Location2(0.0, 0.0));
    const Location2 unit = controller.toDevicePoint(Location2(1.0, 0.0));
    const double pixelsPerUnit = origin.distanceTo(unit);
    const double tolerance = pixelsPerUnit > 0.0 ? 2.0 / pixelsPerUnit : 0.0;
    basePlan* plan = controller.getBasePlanPtr();
    dimenLine* dimension = nullptr;
    int32_t segment = -1;
    // The first dimension whose text is hit wins, so the order of the temporary dimensions decides
    // between overlapping numbers.
    for (dimenLine* candidate : controller.getTempDimensions()) {
        if (candidate == nullptr) {
            continue;
        }
        segment = candidate->hitSegmentText(plan, pixelsPerUnit, point, tolerance);
        if (segment >= 0) {
            dimension = candidate;
            break;
        }
    }
    if (dimension == nullptr) {
        return false;
    }
    const std::vector<dimenMark>& marks = dimension->getMarks();
    // Segment n lies between marks n and n + 1, so the last mark starts no segment.
    if (size_t(segment) + 1 >= marks.size()) {
        return false;
    }
    const std::array<const lobject*, 2> objects{markObject(marks[size_t(segment)]),
                                                markObject(marks[size_t(segment) + 1])};
    if (objects[0] == nullptr || objects[1] == nullptr) {
        return false;
    }
    // Which sides belong to the selection, and which to walls joined to a
    // selected wall at their end nearer the mark.
    int d = 0;
    // Both masks use bit 1 for the segment's first mark and bit 2 for its second. A side found in
    // the selection skips the wall test, so no side is ever set in both.
    int e = 0;
    for (size_t side = 0; side < 2; ++side) {
        const lobject* owner = getObjectOwner(objects[side]);
        if (isAmongSelection(selection, owner)) {
            d |= int(side + 1);
            continue;
        }
        if (const auto* wall = dynamic_cast<const Wall*>(owner)) {
            const AttachedWalls attached = getAttachedWalls(*wall);
            const Location2 at = dimension->markLinePoint(size_t(segment) + side);
            // Only walls joined at the end nearer the mark count; a selected wall at the far end
            // does not make this side follow. On a tie the start is taken.
            const bool nearEnd = wall->getEndPoint(1).distanceTo(at) < wall->getEndPoint(0).distanceTo(at);
            const std::vector<Wall*>& joined = nearEnd ? attached.atEnd : attached.atStart;
            const bool joinedSelected = std::any_of(joined.begin(), joined.end(),
                                                    [&](const Wall* other) { return isAmongSelection(selection, other); });
            if (attached.takesPart && joinedSelected) {
                e |= int(side + 1);
            }
        }
    }
    const int f = d | e;
    mBothSelected = f == 3;
    const lobject* single = selection.size() == 1 ? selection.front() : nullptr;
    // When both marks follow the selection, shifting it would leave the distance unchanged, so
    // only a resize can help. That takes a single object whose edge may be edited, and a wall held
    // between parallel walls is refused because a sideways shift would not alter its length.
    if (f == 3) {
        bool refused = selection.size() > 1 || getForceDlgParameters(controller, single).fixed;
        if (const auto* wall = dynamic_cast<const Wall*>(single); wall != nullptr && !refused) {
            const AttachedWalls attached = getAttachedWalls(*wall);
            refused = attached.ends == 3 && attached.parallel;
        }
        if (refused) {
            return false;
        }
    }
    // Without a selected handle the edited object names no side of its own.
    const int g = 0;
    const Vector2 along = dimension->getDirection();
    // One side moves, and mDirection points the way that makes the segment longer. For marks at 0
    // and 120 and a typed 130, a moving second mark goes 10 along the line, while a moving first
    // mark goes 10 against it.
    if (f == 1 || f == 2 || g == 1 || g == 2) {
        const int sides = g | d | e;
        mMoveFirst = (sides & 1) != 0;
        mMoveSecond = (sides & 2) != 0;
        mMoveBoth = 0;
        const bool reversed = f == 1 || g == 1;
        mDirection = reversed ? Vector2(-along.dx, -along.dy, 1.0) : Vector2(along.dx, along.dy, 1.0);
    } else if ((f | g) == 3) {
        mMoveFirst = mMoveSecond = true;
        mMoveBoth = 1;
        mDirection = Vector2(along.dx, along.dy, 1.0);
    } else {
        return false;
    }
    mDimension = dimension;
    mLabelIndex = segment;
    updateCursor();
    // The single handle is hidden and has the whole-window shape. It replaces any earlier handles
    // and must be in the list before index 0 is selected.
    editHandle handle;
    handle.hidden = true;
    handle.shape = kHandleShapeWholeWindow;
    handle.cursorId = kMoveByDimensionCursor;
    handle.position = point;
    handles().clear();
    handles().push_back(handle);
    selectHandle(0);
    return true;
}

// Returns the vector unchanged. commit passes the vector through here for whole moves and
// single-edge offsets, but not for moveSymmetric, which builds its own.
Vector2 MoveWithDimensionBehavior::adjusted(const Vector2& vector) const
{
    return vector;
}

bool MoveWithDimensionBehavior::offsetEdge(lobject& object, int32_t edge, const Vector2& vector)
{
    // Negative lengths are turned away here as well, which is why commit reverses such a vector
    // before calling.
    if (vector.length < kNoMove) {
        return false;
    }
    const Vector2 edgeDirection = object.getEdgeBox(edge).getVector();
    // The component along the edge's left normal.
    const double g = edgeDirection.dy * vector.dx * vector.length - edgeDirection.dx * vector.dy * vector.length;
    // For an edge along +x and a vector of 5 along +y, g is -5 and the object receives 5, positive
    // towards the edge's left. A vector running along the edge gives 0.
    object.offsetEdge(edge, -g, &getEdit());
    return true;
}

// Changes the object's extent by mDelta, which may be negative to shorten it. A wall keeps its
// joined end and moves the free one by the full step, or is offset sideways when joined at both
// ends to walls that are not parallel.
bool MoveWithDimensionBehavior::moveSymmetric(lobject& object, int32_t edge)
{
    const Vector2 v(mDirection.dx, mDirection.dy, mDelta);
    if (std::fabs(v.length) < kNoMove) {
        return false;
    }
    const Location2 step(v.dx * v.length, v.dy * v.length);
    if (auto* wall = dynamic_cast<Wall*>(&object)) {
        const AttachedWalls attached = getAttachedWalls(*wall);
        if (!attached.takesPart) {
            return false;
        }
        if (attached.ends == 1) {
            const Location2 end = wall->getEndPoint(1);
            wall->setEndPoint(1, Location2(end.x + step.x, end.y + step.y), 0);
            return true;
        }
        if (attached.ends == 2) {
            const Location2 start = wall->getEndPoint(0);
            wall->setEndPoint(0, Location2(start.x - step.x, start.y - step.y), 0);
            return true;
        }
        if (attached.ends == 3 && !attached.parallel) {
            const Vector2 direction = wall->getPVector().getVector();
            const double amount = angledEdgeOffset(direction.getAngle(),
                                                   attached.atStart.front()->getPVector().getVector().getAngle(),
                                                   attached.atEnd.front()->getPVector().getVector().getAngle(), mDelta);
            if (std::fabs(amount) < kNoMove) {
                return false;
            }
            // Sideways by that amount (positive along the left normal, the
            // way the wall's edge offset counts), so that the wall's ends
            // slide along its neighbours by the change.
            wall->offsetEdge(edge, amount, &getEdit());
            return true;
        }
        return false;
    }
    // Other objects grow evenly about their middle: a change of 10 moves each end outward by 5.
    // Both end points are read before either is set, so the first change cannot affect the second.
    if (!object.canMoveEnds()) {
        return false;
    }
    const Location2 start = object.getEndPoint(0);
    const Location2 end = object.getEndPoint(1);
    object.setEndPoint(1, Location2(end.x + step.x / 2.0, end.y + step.y / 2.0), 0);
    object.setEndPoint(0, Location2(start.x - step.x / 2.0, start.y - step.y / 2.0), 0);
    return true;
}

bool MoveWithDimensionBehavior::commit(std::vector<lobject*>& changed)
{
    if (mDimension == nullptr) {
        getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "mDimension");
        return false;
    }
    const std::vector<dimenMark>& marks = mDimension->getMarks();
    // The marks are read afresh from the dimension, so the stored index is checked again before
    // the two positions are used.
    if (mLabelIndex < 0 || size_t(mLabelIndex) + 1 >= marks.size()) {
        getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "(mLabelIndex + 1) < mDimension->dMark.size()");
        return false;
    }
    edit& controller = getEdit();
    const std::vector<lobject*> selection = controller.getSelection();
    lobject* edited = selection.size() == 1 ? selection.front() : nullptr;
    // Several selected objects can only be moved as a whole, hence mode 3 unless there is exactly
    // one.
    int32_t mode = 3;
    if (edited != nullptr) {
        mode = getForceDlgParameters(controller, edited).mode;
    }
    // Mode 2 leads to the edge branch below, since a whole move would carry both marks along and
    // keep the distance as it was.
    if (mBothSelected) {
        mode = 2;
    }
    const double current = marks[size_t(mLabelIndex) + 1].mPosition - marks[size_t(mLabelIndex)].mPosition;
    // The box opens on the number of the segment.
    Location2 screenPoint = controller.toDevicePoint(mDimension->markLinePoint(size_t(mLabelIndex)));
    {
        std::array<Location2, 4> box;
        std::array<Location2, 4> box2;
        const Location2 origin = controller.toDevicePoint(Location2(0.0, 0.0));
        const double pixelsPerUnit = origin.distanceTo(controller.toDevicePoint(Location2(1.0, 0.0)));
        // The text boxes are asked for by the index of the segment's second mark. The mean of the
        // four corners is its centre, in plan coordinates until converted; without a box the point
        // of the first mark stays in use.
        if (mDimension->getTextBoxes(controller.getBasePlanPtr(), pixelsPerUnit, size_t(mLabelIndex) + 1, box, box2)) {
            Location2 middle(0.0, 0.0);
            for (const Location2& corner : box) {
                middle = Location2(middle.x + corner.x / 4.0, middle.y + corner.y / 4.0);
            }
            screenPoint = controller.toDevicePoint(middle);
        }
    }
    // The mode goes in by reference, so the entry function can change it, and the branches below
    // must read it only after this call.
    const double typed = askDimensionValue(screenPoint, controller.getView(), *mDimension, current, mode);
    mDelta = typed - current;
    if (mDelta == 0.0) {
        return false;
    }
    // Odd modes and those from 4 to 7 move whole objects; 0 and 2 go on to the edge.
    const bool whole = (mode & 1) != 0 || (mode >= 4 && mode <= 7);
    if (whole) {
        const Vector2 vector = adjusted(Vector2(mDirection.dx, mDirection.dy, mDelta));
        if (std::fabs(vector.length) < kNoMove) {
            return false;
        }
        const Location3 offset(vector.dx * vector.length, vector.dy * vector.length, 0.0);
        // "Move entire staircase": the section takes its whole run along.
        if (auto* section = dynamic_cast<stairSection*>(edited); section != nullptr && (mode == 5 || mode == 7)) {
            section->moveRun(offset);
            changed.push_back(section);
            return true;
        }
        windContext context(&controller.getView(), host::DCHolderPtr());
        // Each selected object gets the same offset, so their positions relative to one another
        // are kept, and each is reported as changed.
        for (lobject* object : selection) {
            if (object != nullptr) {
                object->moveIn(context, offset);
                changed.push_back(object);
            }
        }
        return !changed.empty();
    }
    if (edited == nullptr) {
        return false;
    }
    // The edge: a wall moves by its edit line.
    const int32_t edge = 0;
    bool moved = false;
    if (mMoveBoth == 1) {
        moved = moveSymmetric(*edited, edge);
    } else {
        Vector2 vector = adjusted(Vector2(mDirection.dx, mDirection.dy, mDelta));
        // Shortening a segment gives a negative length. Reversing direction and length together
        // describes the same shift with a positive length, as offsetEdge requires.
        if (vector.length < 0.0) {
            vector = Vector2(-vector.dx, -vector.dy, -vector.length);
        }
        moved = offsetEdge(*edited, edge, vector);
    }
    if (moved) {
        changed.push_back(edited);
    }
    return moved;
}

bool MoveWithDimensionBehavior::mouseUp(std::vector<lobject*>& changed, lobject*, lobject*)
{
    changed.clear();
    const bool done = commit(changed);
    // The dimension is forgotten whether or not anything changed, so another commit needs a new
    // hit in tryHandles first.
    mDimension = nullptr;
    return done;
}
