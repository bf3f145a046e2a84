// Keeping a dimension line's marks on what they measure: each mark reads
// its place from its object again, the line keeps its distance from the
// object it was placed against, and the line is mirrored or split; and the
// marks a new line makes on the objects it crosses.
#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <unordered_set>

#include "dimensions/DimensionBookkeeping.h"
#include "dimensions/DimensionDefaults.h"
#include "dimensions/dimenLine.h"
#include "document/basePlan.h"
#include "document/cadPlan.h"
#include "document/plan.h"
#include "edit/FreePlanObject.h"
#include "electrical/Electrical.h"
#include "images/BillBoard.h"
#include "cabinets/cabinet.h"
#include "wall/FloorWallIndex.h"
#include "edit/EditClock.h"
#include "error/MessagingSystem.h"
#include "foundation/GeometryMath.h"
#include "foundation/Units.h"
#include "model/DimensionableInterface.h"
#include "shell/TovelView.h"
#include "wall/Wall.h"

namespace {

// Steps from a point along d by distance. Only the components of d are used, its length is
// ignored, so a distance is a true one only when dx and dy form a unit vector; a negative distance
// steps backwards.
Location2 editAlong(const Location2& from, const Vector2& d, double distance)
{
    return Location2(from.x + d.dx * distance, from.y + d.dy * distance);
}

// Where the mark's object puts the mark for the line as it stands.
bool currentMarkPoint(const dimenLine& line, dimenMark& mark, Location2& point)
{
    // A mark without an object has nothing to read its place from; false tells refreshMark to
    // leave the stored values as they are.
    if (mark.object == nullptr) {
        return false;
    }
    auto* dimensionable = dynamic_cast<DimensionableInterface*>(mark.object);
    if (dimensionable == nullptr) {
        point = dimenLine::plainMarkPoint(*mark.object, mark.kind);
        return true;
    }
    // The object may change the kind to suit the line. The result is written back before
    // getAttachPoint is called, since that call receives the whole mark and should see the
    // adjusted kind.
    int16_t kind = mark.kind;
    dimensionable->adjustDimensionKind(line, kind);
    mark.kind = kind;
    // An attach point computed for this line and mark comes first; the fixed point for the kind is
    // the fallback.
    if (!dimensionable->getAttachPoint(point, line, mark)) {
        point = dimensionable->getDimensionPoint(mark.kind);
    }
    return true;
}

} // namespace

// Builds a mark from an object's own answers for position and distance, rather than from a point
// in the plan. It returns false and leaves out untouched when the kind is -1 or the object cannot
// be dimensioned. Without a plan the failure is reported, but the mark is still delivered, with
// the extension sizes makeMark gave it.
bool dimenLine::makeMarkAt(lobject& object, dimenMark& out, int16_t kind, int32_t index, bool firstFlag,
                           bool secondFlag, int32_t pointId) const
{
    const auto* face = dynamic_cast<const DimensionableInterface*>(&object);
    if (kind == -1 || face == nullptr) {
        return false;
    }
    DimensionPoint record;
    record.object = &object;
    record.pointId = kind;
    record.words = {-1, firstFlag ? 1 : 0, secondFlag ? 1 : 0, 1};
    dimenMark mark = makeMark(record);
    mark.setAttachedObject(&object);
    mark.setPointIndex(index);
    mark.mPointId = pointId;
    mark.mTextOffset = Vector2();
    mark.mPosition = face->getMarkPosition(*this, record);
    mark.mDistance = face->getMarkDistance(*this, record);
    // The plan point is rebuilt from the two line coordinates: mPosition along the direction from
    // the start, then mDistance along the right normal. This is the reverse of what refreshMark
    // does.
    mark.point = editAlong(editAlong(mBaseSegment.getStart(), getDirection(), mark.mPosition),
                           getRightPerpendicular(), mark.mDistance);
    if (mPlan == nullptr) {
        getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "getBasePlanPtr() != NULL");
    } else {
        DimensionDefaults defaults;
        mPlan->getDimensionDefaults(defaults);
        mark.mExtension.gap = defaults.mExtensionGap;
        mark.mExtension.overshoot = defaults.mExtensionOvershoot;
        mark.mExtension.length = defaults.mExtensionLength;
        mark.mExtension.extendToObject = defaults.mExtendToObject;
    }
    mark.mExtension.useDefaults = 1;
    mark.mExtension.isReference = 0;
    out = mark;
    return true;
}

// Reads the point from the object and derives both line coordinates from it, measured against the
// base segment as it stands. Any change of the base segment therefore makes the stored coordinates
// stale until this runs again or they are corrected by hand.
void dimenLine::refreshMark(dimenMark& mark) const
{
    Location2 point;
    if (!currentMarkPoint(*this, mark, point)) {
        return;
    }
    mark.point = point;
    mark.mPosition = distanceAlong(point);
    mark.mDistance = pointSide(point);
}

void dimenLine::reattachMarks()
{
    purgeDeadMarks();
    for (dimenMark& mark : mMarks) {
        refreshMark(mark);
    }
}

// Brings marks and base segment back into agreement after a change. Returns 1 when fewer than two
// marks are left, in which case the base segment is not adjusted, and 0 otherwise. Marks may be
// reordered or erased, so indexes and references into mMarks do not survive the call.
int32_t dimenLine::normalizeMarks()
{
    std::stable_sort(mMarks.begin(), mMarks.end(), dimenMarkLess);
    // A line of a CAD drawing that runs along an axis is locked to it.
    if (dynamic_cast<const cadPlan*>(mPlan) != nullptr && !kindIsAxisLocked(mKind) && !kindIsTransient(mKind)) {
        const Vector2 d = getDirection();
        // A component above 0.999 means the line is within about 2.6 degrees of the axis. Only the
        // kind changes here, not the direction, and it changes before the marks are read again
        // because the objects are handed the line when they place them.
        if (std::fabs(d.dx) > 0.999) {
            mKind = kDimenHorizontal;
        } else if (std::fabs(d.dy) > 0.999) {
            mKind = kDimenVertical;
        }
    }
    reattachMarks();
    // Reading the marks again can change their positions and so their order; the comparison of
    // neighbours below and normalizeStart both rely on ascending order.
    std::stable_sort(mMarks.begin(), mMarks.end(), dimenMarkLess);
    for (size_t i = 1; i < mMarks.size() && mMarks.size() > 1;) {
        if (nearlyEqual(mMarks[i].mPosition, mMarks[i - 1].mPosition, 10000.0)) {
            // The later mark of an equal pair goes. The index stays put, so the next mark is
            // compared with the same survivor and a run of equal marks shrinks to one.
            mMarks.erase(mMarks.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
    if (mMarks.size() < 2) {
        return 1;
    }
    // The start is settled first because it may turn the line round, which swaps the right normal
    // and the sign of the distances that keepOffset works with.
    normalizeStart();
    keepOffset();
    return 0;
}

// Makes the base segment run from the first mark to the last, taking front and back of mMarks as
// the two ends. Marks at 12, 40 and 60 move the start forward by 12 and become 0, 28 and 48, with
// a length of 48, provided 12 exceeds the threshold below.
void dimenLine::normalizeStart()
{
    if (mMarks.empty()) {
        return;
    }
    const Vector2 d = getDirection();
    const double first = mMarks.front().mPosition;
    Location2 start = mBaseSegment.getStart();
    // A shift of a tenth of an inch or less is ignored, so the first mark can keep a small
    // position other than zero.
    if (std::fabs(first) > 0.1 * gRoundUnitsPerInch) {
        start = editAlong(start, d, first);
        for (dimenMark& mark : mMarks) {
            mark.mPosition -= first;
        }
    }
    const double length = mMarks.back().mPosition;
    // The last mark lies behind the first, so the line is turned round to keep its length
    // positive. Positions 0 and -30 become 0 and 30. The right normal turns with the direction,
    // hence the distances change sign too.
    if (length < 0.0) {
        mBaseSegment = pvector(start, Vector2(-d.dx, -d.dy, -length));
        for (dimenMark& mark : mMarks) {
            mark.mPosition = -mark.mPosition;
            mark.mDistance = -mark.mDistance;
        }
    } else {
        mBaseSegment = pvector(start, Vector2(d.dx, d.dy, length));
    }
}

// Makes the mark nearest the line the reference and records its distance in the line's mExtension,
// which keepOffset later restores. On a tie the earlier mark wins. If the nearest mark lies on the
// line or to its left, no mark is the reference and mExtension keeps its old value: distances of
// -2 and 5 give none.
void dimenLine::chooseReferenceMark()
{
    dimenMark* nearest = nullptr;
    for (dimenMark& mark : mMarks) {
        mark.mExtension.isReference = 0;
        if (nearest == nullptr || std::fabs(mark.mDistance) < std::fabs(nearest->mDistance)) {
            nearest = &mark;
        }
    }
    if (nearest != nullptr && nearest->mDistance > 0.0) {
        nearest->mExtension.isReference = 1;
        mExtension = nearest->mDistance;
    }
}

// Moves the line sideways until the reference mark is mExtension away again, on the side where it
// now lies. Only the first reference mark counts, and without one the line stays.
void dimenLine::keepOffset()
{
    for (dimenMark& reference : mMarks) {
        if (reference.mExtension.isReference == 0) {
            continue;
        }
        const double e = reference.mDistance;
        // With the mark practically on the line its sign no longer tells which side the line
        // belongs on, so nothing is moved.
        if (nearlyEqual(e, 0.0, 10000.0)) {
            return;
        }
        // With mExtension 24 and the mark now at 30, delta is 6: the line moves 6 to the right and
        // the distance becomes 24. At -30 delta is -6, the line moves left and the distance
        // becomes -24.
        const double delta = e - std::copysign(mExtension, e);
        if (delta == 0.0) {
            return;
        }
        // Sideways along the right normal by delta (the left one when it
        // is negative), so that the reference mark is as far as before.
        const Vector2 n = getRightPerpendicular();
        mBaseSegment = pvector(editAlong(mBaseSegment.getStart(), n, delta), mBaseSegment.getVector());
        // The objects have not moved, so each distance shrinks by the line's own shift while the
        // plan points stay valid.
        for (dimenMark& mark : mMarks) {
            mark.mDistance -= delta;
        }
        return;
    }
}

// Drops marks that stand less than a fiftieth of an inch apart and returns the number of swaps
// made, not the number of marks removed. Neither the base segment nor the positions are adjusted
// afterwards.
int32_t dimenLine::mergeCloseMarks()
{
    std::stable_sort(mMarks.begin(), mMarks.end(), dimenMarkLess);
    if (mMarks.size() < 2) {
        return 0;
    }
    const double close = 0.02 * gRoundUnitsPerInch;
    const Location2& start = mBaseSegment.getStart();
    // Nothing is merged when all marks lie within the closeness limit, or when the start lies
    // within an inch of the origin, measured as the sum of both coordinates.
    if (!(mMarks.back().mPosition - mMarks.front().mPosition > close) ||
        std::fabs(start.x) + std::fabs(start.y) < gRoundUnitsPerInch) {
        return 0;
    }
    const auto onWall = [](const dimenMark& mark) { return dynamic_cast<const Wall*>(mark.object) != nullptr; };
    int32_t swaps = 0;
    for (bool changed = true; changed;) {
        changed = false;
        for (size_t i = 1; i < mMarks.size(); ++i) {
            const double gap = mMarks[i].mPosition - mMarks[i - 1].mPosition;
            if (gap < 0.0) {
                std::swap(mMarks[i], mMarks[i - 1]);
                ++swaps;
                changed = true;
            } else if (gap < close) {
                // Of the two, the one on a wall stays.
                const size_t gone = onWall(mMarks[i]) && !onWall(mMarks[i - 1]) ? i - 1 : i;
                mMarks.erase(mMarks.begin() + static_cast<std::ptrdiff_t>(gone));
                changed = true;
                // Erasing shifts the indexes and creates a new pair of neighbours, so the scan
                // begins again from the front.
                break;
            }
        }
    }
    return swaps;
}

// The base segment has to come along with the marks, because their positions and distances are
// measured from it. The plan and the margin of this line are not taken over.
void dimenLine::takeMarksOf(const dimenLine& other)
{
    mBaseSegment = other.mBaseSegment;
    mMarks = other.mMarks;
    mKind = other.mKind;
    mFlags = other.mFlags;
    mExtension = other.mExtension;
}

bool dimenLine::isParallelTo(const Vector2& direction, double tolerance) const
{
    return mBaseSegment.getVector().isParallelTo(direction, tolerance);
}

bool dimenLine::isSameDirection(const Vector2& direction, double tolerance) const
{
    const Vector2& d = mBaseSegment.getVector();
    // The parallel test also accepts the opposite direction; the positive dot product rules that
    // out.
    return isParallelTo(direction, tolerance) && d.dx * direction.dx + d.dy * direction.dy > 0.0;
}

// Reflects the line across the axis through point. The formulas project onto the axis with dx and
// dy alone, so these must form a unit vector.
void dimenLine::mirror(const Location2& point, const Vector2& axis)
{
    const Vector2 a(axis.dx, axis.dy, 1.0);
    const auto reflect = [&](const Location2& p) {
        const double t = (p.x - point.x) * a.dx + (p.y - point.y) * a.dy;
        const Location2 foot(point.x + a.dx * t, point.y + a.dy * t);
        // The image lies as far beyond the foot of the perpendicular as the point lies before it.
        // For an axis through (5, 0) along (0, 1), the point (2, 3) has its foot at (5, 3) and its
        // image at (8, 3).
        return Location2(2.0 * foot.x - p.x, 2.0 * foot.y - p.y);
    };
    // Directions and offsets have no place in the plan, so they are reflected without reference to
    // the axis point.
    const auto reflectVector = [&](double x, double y) {
        const double t = x * a.dx + y * a.dy;
        return std::pair<double, double>(2.0 * a.dx * t - x, 2.0 * a.dy * t - y);
    };
    const Vector2& d = mBaseSegment.getVector();
    const Location2 start = reflect(mBaseSegment.getStart());
    const auto [mx, my] = reflectVector(d.dx, d.dy);
    mBaseSegment = pvector(start, Vector2(mx, my, d.length));
    const double length = getLength();
    if (kindIsHorizontal(mKind)) {
        // Still horizontal: run from the other end with the marks reversed.
        mBaseSegment = pvector(getEndPoint(), Vector2(-mx, -my, length));
        std::reverse(mMarks.begin(), mMarks.end());
    } else if (kindIsVertical(mKind)) {
        return;
    }
    for (dimenMark& mark : mMarks) {
        if (kindIsHorizontal(mKind)) {
            // The line now runs from its other end, so positions count from there: 0, 4 and 10 on
            // a length of 10 become 10, 6 and 0, ascending again thanks to the reversal above.
            // Reflection and reversal each swap the sides, so the distance keeps its sign.
            mark.mPosition = length - mark.mPosition;
        } else {
            // A reflection swaps left and right of the line while positions along it stay the
            // same.
            mark.mDistance = -mark.mDistance;
        }
        mark.point = reflect(mark.point);
        const Vector2& o = mark.mTextOffset;
        const auto [ox, oy] = reflectVector(o.dx * o.length, o.dy * o.length);
        mark.mTextOffset = Vector2(ox, oy);
    }
}

// Takes out the stretch between marks a and a + 1: this line keeps the marks up to a, and the
// returned line, owned by the caller, gets the others. With marks at 0, 10, 25 and 40 and a equal
// to 1, this line keeps 0 and 10, and the new one starts at 25 with marks at 0 and 15.
std::unique_ptr<dimenLine> dimenLine::split(size_t a)
{
    // For the first stretch only the first mark is dropped; there is no second line to return.
    if (a == 0) {
        if (!mMarks.empty()) {
            mMarks.erase(mMarks.begin());
        }
        return nullptr;
    }
    // Mark a + 1 must exist; otherwise nothing is changed.
    if (a + 2 > mMarks.size()) {
        return nullptr;
    }
    auto rest = std::make_unique<dimenLine>(*this);
    const double from = mMarks[a + 1].mPosition;
    rest->mMarks.assign(mMarks.begin() + static_cast<std::ptrdiff_t>(a + 1), mMarks.end());
    for (dimenMark& mark : rest->mMarks) {
        mark.mPosition -= from;
    }
    const Vector2 d = getDirection();
    rest->mBaseSegment = pvector(editAlong(mBaseSegment.getStart(), d, from),
                                 Vector2(d.dx, d.dy, mMarks.back().mPosition - from));
    // This comes after the new line is built, since its marks and its length are read from the
    // tail cut off here.
    mMarks.resize(a + 1);
    normalizeStart();
    return rest;
}

// Empties the marks and gathers candidate points into mPoints by letting each measurable object
// add its own; marksFromPoints turns them into marks later. When the budget ends the search early,
// the points found so far remain.
void dimenLine::collectPoints(TovelView& view)
{
    mMarks.clear();
    mPoints.clear();
    basePlan* sheet = view.getBasePlanPtr();
    if (sheet == nullptr) {
        return;
    }
    const EditBudgetTimer timer;
    std::unordered_set<const lobject*> offered;
    // Each object once; false once enough points came in time.
    const auto offer = [&](lobject* object) {
        // Both conditions must hold: a slow search goes on until it has enough points, and a quick
        // one goes on past that number.
        if (mPoints.size() > kEnoughPoints && timer.elapsed() > 0.1) {
            return false;
        }
        DimensionableInterface* face = nullptr;
        // The insertion happens before the measurability test, so an object that fails the test is
        // not tested again when another list holds it too.
        if (object != nullptr && object != this && offered.insert(object).second &&
            isObjectToDimension(*object, sheet, face) && face != nullptr) {
            face->addDimensionPoints(*this, view);
        }
        return true;
    };
    auto* floor = dynamic_cast<plan*>(sheet);
    if (floor == nullptr || view.is3DView()) {
        std::vector<lobject*> objects;
        sheet->visitObjects(objects);
        for (lobject* object : objects) {
            if (!offer(object)) {
                return;
            }
        }
        return;
    }
    // On a floor only the walls near the line can be crossed or met: the
    // floor's wall index finds them, with what they hold.
    const double margin = std::max(2.0 * mMargin, getAttachmentMargin()) + gRoundUnitsPerInch;
    for (Wall* wall : FloorWallIndex::of(*floor).wallsNear(mBaseSegment.getStart(), getEndPoint(), margin)) {
        if (!offer(wall)) {
            return;
        }
        // The loop runs over a copy, so it stays valid even if the list changes while points are
        // being added. The result of offer can be ignored here: once the budget is spent, offer
        // adds nothing, and the next checked call ends the search.
        for (lobject* held : std::vector<lobject*>(wall->getOpeningList())) {
            offer(held);
        }
        for (lobject* held : std::vector<lobject*>(wall->getMountedObjects())) {
            offer(held);
        }
    }
    // The floor's other measurable objects: cabinets, electricals,
    // billboards, free objects and its annotations (CAD lines, texts).
    for (int32_t i = 0; i < floor->getCabinets().size(); ++i) {
        if (!offer(floor->getCabinets().getAt(i))) {
            return;
        }
    }
    for (const std::vector<lobject*>* list : {&floor->getAnnotationList()}) {
        for (lobject* object : std::vector<lobject*>(*list)) {
            if (!offer(object)) {
                return;
            }
        }
    }
    for (Electrical* object : std::vector<Electrical*>(floor->getElectricals())) {
        if (!offer(object)) {
            return;
        }
    }
    for (BillBoard* object : std::vector<BillBoard*>(floor->getBillboards())) {
        if (!offer(object)) {
            return;
        }
    }
    for (FreePlanObject* object : std::vector<FreePlanObject*>(floor->getFreeObjects())) {
        if (!offer(object)) {
            return;
        }
    }
}

// Moves the start when end is 0, else the finish. The marks are then read again against the new
// direction, and with two or more left normalizeStart fits the segment to them, so the given point
// mainly decides how the line runs.
void dimenLine::setEndPoint(int16_t end, const Location2& point, int16_t)
{
    const Location2 start = end == 0 ? point : mBaseSegment.getStart();
    const Location2 finish = end == 0 ? getEndPoint() : point;
    // Two coinciding ends would give no direction, so the old segment is kept.
    if (start.distanceTo(finish) > 0.0) {
        mBaseSegment = pvector(start, finish);
    }
    normalizeMarks();
}

// Shifts the line to its left by distance, or to its right when distance is negative.
int32_t dimenLine::offsetEdge(int32_t, double distance, edit*)
{
    const Vector2 left = getPerpendicular();
    mBaseSegment = pvector(editAlong(mBaseSegment.getStart(), left, distance), mBaseSegment.getVector());
    // The objects stand still: seen from the moved line, they lie that much
    // further to its right.
    for (dimenMark& mark : mMarks) {
        mark.mDistance += distance;
        if (mark.mExtension.isReference != 0) {
            // The new offset must be recorded before normalizeMarks, whose keepOffset would
            // otherwise undo the move. With an offset of 24 and a shift of 6 the mark lies at 30;
            // were mExtension still 24, the line would be pushed back by 6.
            mExtension = std::fabs(mark.mDistance);
        }
    }
    normalizeMarks();
    return 1;
}

void dimenLine::deleteFromPlan()
{
    // The plan is remembered first because the base call may detach the line from it. Callouts are
    // cleared last, when those that depended on this line count as orphans.
    basePlan* sheet = mPlan;
    lobject::deleteFromPlan();
    if (sheet != nullptr) {
        deleteOrphanCallouts(*sheet);
    }
}

// Attaches mark h, or a newly added one, at p. The closing normalizeMarks sorts the marks, so h
// need not denote the same mark afterwards.
void dimenLine::moveExtensionTo(size_t h, bool create, const Location2& p, TovelView& view, lobject* snapped)
{
    if (!create && h >= mMarks.size()) {
        return;
    }
    if (create) {
        mMarks.emplace_back();
        h = mMarks.size() - 1;
    }
    // The attempt works on a copy, so a failed one cannot leave the stored mark half changed.
    dimenMark attached = mMarks[h];
    if (attachMarkAt(attached, p, view, snapped)) {
        // A mark that finds nothing to attach to is removed only while more than two exist, since
        // a dimension needs two.
        mMarks[h] = attached;
    } else if (!create && mMarks.size() > 2) {
        mMarks.erase(mMarks.begin() + static_cast<std::ptrdiff_t>(h));
    }
    normalizeMarks();
}

// Keeps the half of the points nearest the line, rounded down: of 11 points 5 stay. They are left
// ordered by that nearness, not along the line, which marksFromPoints puts right with its own
// sort.
void dimenLine::thinPoints()
{
    if (mPoints.size() <= 2) {
        getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "dimenMarks.size() > 2");
        return;
    }
    std::stable_sort(mPoints.begin(), mPoints.end(), [this](const DimensionPoint& a, const DimensionPoint& b) {
        return std::fabs(pointSide(a.point)) < std::fabs(pointSide(b.point));
    });
    mPoints.resize(mPoints.size() / 2);
}

// Thins the points around one object in two passes: first other objects' points that coincide with
// its own along the line, then its own inner points. Points are only flagged until the end, so the
// indexes stay valid throughout.
void dimenLine::thinObjectPoints(const lobject& object, bool keepInner)
{
    std::stable_sort(mPoints.begin(), mPoints.end(), [this](const DimensionPoint& a, const DimensionPoint& b) {
        return distanceAlong(a.point) < distanceAlong(b.point);
    });
    const size_t count = mPoints.size();
    std::vector<bool> dropped(count, false);
    for (size_t i = 0; i < count; ++i) {
        if (mPoints[i].object != &object) {
            continue;
        }
        const double along = distanceAlong(mPoints[i].point);
        const double side = std::fabs(pointSide(mPoints[i].point));
        // For i equal to 0, i - 1 wraps round to the largest size_t and is caught by the test
        // against count.
        for (const size_t j : {i - 1, i + 1}) {
            if (j >= count || mPoints[j].object == &object) {
                continue;
            }
            // The neighbour goes unless it is strictly nearer the line. Against an own point 5
            // away, a neighbour at 8 or at 5 is dropped and one at 3 stays.
            if (std::fabs(distanceAlong(mPoints[j].point) - along) < gFineIncrement &&
                !(std::fabs(pointSide(mPoints[j].point)) < side)) {
                dropped[j] = true;
            }
        }
    }
    // Of the object's points the first and the last stay, and with keepInner
    // the first inner one.
    std::vector<size_t> own;
    for (size_t i = 0; i < count; ++i) {
        if (!dropped[i] && mPoints[i].object == &object) {
            own.push_back(i);
        }
    }
    // Of five own points, the first and last remain, plus the second with keepInner. With one or
    // two the loop does not run.
    for (size_t k = 1; k + 1 < own.size(); ++k) {
        if (!(keepInner && k == 1)) {
            dropped[own[k]] = true;
        }
    }
    std::vector<DimensionPoint> kept;
    kept.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        if (!dropped[i]) {
            kept.push_back(mPoints[i]);
        }
    }
    mPoints = std::move(kept);
}

namespace {

// The range of the sorted points that make marks: a first point with the
// next one nearer the line's start lies behind the start and is left out,
// as a last point with the one before it nearer the end lies past the end.
// False when fewer than two points are left.
bool trimPointRange(const dimenLine& line, const std::vector<DimensionPoint>& points, size_t& from, size_t& to)
{
    if (to < from + 1) {
        return false;
    }
    const double length = line.getLength();
    const auto fromStart = [&](size_t i) { return std::fabs(line.distanceAlong(points[i].point)); };
    const auto fromEnd = [&](size_t i) { return std::fabs(length - line.distanceAlong(points[i].point)); };
    if (fromStart(from + 1) < fromStart(from)) {
        ++from;
    }
    // Moving from may already have made the range a single point, so the size is checked before to
    // - 1 is used.
    if (to > from && fromEnd(to - 1) < fromEnd(to)) {
        --to;
    }
    return to > from;
}

} // namespace

// Turns the gathered points into marks and fits the line to them. The points are consumed in any
// case, and on false the line has no marks.
bool dimenLine::marksFromPoints(TovelView& view, double pixelsPerUnit)
{
    std::vector<DimensionPoint> points = mPoints;
    mPoints.clear();
    mMarks.clear();
    if (points.size() < 2) {
        return false;
    }
    std::stable_sort(points.begin(), points.end(), [&](const DimensionPoint& a, const DimensionPoint& b) {
        return distanceAlong(a.point) < distanceAlong(b.point);
    });
    size_t from = 0;
    size_t to = points.size() - 1;
    // Lines across a wall's two faces are trimmed once more.
    const int trims = mKind == kDimenFromMode2 ? 2 : 1;
    for (int i = 0; i < trims; ++i) {
        if (!trimPointRange(*this, points, from, to)) {
            return false;
        }
    }
    points = std::vector<DimensionPoint>(points.begin() + static_cast<std::ptrdiff_t>(from),
                                         points.begin() + static_cast<std::ptrdiff_t>(to) + 1);
    // Closer marks than this are one: half an inch on thickness lines,
    // else the smaller of about three inches and four pixels.
    double spacing = 0.5 * gRoundUnitsPerInch;
    if (mKind != kDimenFromMode2) {
        spacing = 2.99 * gRoundUnitsPerInch;
        if (pixelsPerUnit > 0.0) {
            // Four pixels are converted to plan units: at 0.1 pixels per unit they make 40 units.
            // A scale of zero or less leaves the limit in inches alone.
            spacing = std::min(spacing, 4.0 / pixelsPerUnit);
        }
    }
    const double reach = std::max(mMargin, getAttachmentMargin());
    mMarks.reserve(points.size());
    for (const DimensionPoint& point : points) {
        dimenMark mark = makeMark(point);
        mark.setAttachedObject(point.object);
        mark.mPosition = distanceAlong(point.point);
        mark.mDistance = pointSide(point.point);
        // A reach of zero or less switches this limit off, so points at any distance make marks.
        if (reach > 0.0 && std::fabs(mark.mDistance) > reach) {
            continue;
        }
        if (!mMarks.empty() && mark.mPosition - mMarks.back().mPosition < spacing) {
            // Too close to the previous mark: the one on a wall stays, else
            // the one nearer the line.
            dimenMark& previous = mMarks.back();
            const bool previousOnWall = dynamic_cast<const Wall*>(previous.object) != nullptr;
            const bool onWall = dynamic_cast<const Wall*>(mark.object) != nullptr;
            if ((onWall && !previousOnWall) ||
                (onWall == previousOnWall && std::fabs(mark.mDistance) < std::fabs(previous.mDistance) - 5.0)) {
                previous = mark;
            }
            continue;
        }
        mMarks.push_back(mark);
    }
    // Two marks at different positions are the least that gives the line a length; normalizeStart
    // relies on that and on the ascending order from the sort above.
    if (mMarks.size() < 2 || !(mMarks.back().mPosition - mMarks.front().mPosition > 0.0)) {
        mMarks.clear();
        return false;
    }
    normalizeStart();
    if (const basePlan* plan = view.getBasePlanPtr()) {
        DimensionDefaults defaults;
        plan->getDimensionDefaults(defaults);
        if (defaults.mFirstMarkIsReference != 0) {
            mMarks.front().mExtension.isReference = 1;
        }
    }
    return true;
}
