/*
 * Keeps three things in step: the segment a dimension measures along, the marks that tie it to
 * objects, and the candidate points objects offer it. Offered edges and points pass through a
 * chain of checks into the candidate list, from which marks can be made. On update, a line that
 * follows its ends is laid again through its marked points, while another line has its marks read
 * again. Mark positions count from the segment's start and the extension is signed along its left
 * normal, so code that changes the segment's start or direction must keep both in agreement with
 * it.
 */
#include "dimensions/dimenLine.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>

#include "document/basePlan.h"
#include "document/genPlanInfo.h"
#include "draw/drawingContext.h"
#include "foundation/Location3.h"
#include "foundation/NumberFormat.h"
#include "foundation/drawTextAlongLine.h"
#include "foundation/lengthFormat.h"
#include "foundation/transform.h"
#include "model/DimensionableInterface.h"
#include "openings/opening.h"
#include "shell/TovelView.h"

namespace {

// Sizes of the drawn parts, in device pixels: the end slashes, how far the
// extension lines pass the dimension line, and the text height.
constexpr double kSlashPixels = 5.0;
constexpr double kOvershootPixels = 4.0;
constexpr double kTextPixels = 13.0;

// Where a mark's object puts that mark.
Location2 markPoint(const dimenMark& mark)
{
    // An object that places its own dimension points is asked first. The fallback below
    // dereferences the object, so the mark must have one; rebuild skips marks without an object
    // before it gets here.
    if (const auto* dimensionable = dynamic_cast<const DimensionableInterface*>(mark.object)) {
        return dimensionable->getDimensionPoint(mark.kind);
    }
    return dimenLine::plainMarkPoint(*mark.object, mark.kind);
}

// Where a mark lies when its object resolves it itself; false otherwise.
bool resolvedMarkPoint(const dimenLine& line, const dimenMark& mark, Location2& point)
{
    // A dynamic_cast of a null pointer gives null, so a mark without an object simply answers
    // false.
    const auto* dimensionable = dynamic_cast<const DimensionableInterface*>(mark.object);
    return dimensionable != nullptr && dimensionable->getAttachPoint(point, line, mark);
}

} // namespace

uint32_t dimenLine::getViewDimensionFlags(const TovelView& view)
{
    // The two bits stay at their places in the word, so test the result against the same constants
    // and not against 1.
    return view.getDisplayOptions()[0] & (kDimensionPointsOption | kEndMarksOption);
}

bool dimenLine::hasViewOption(const TovelView& view, int option)
{
    if (option < 0 || option >= 128) {
        return false;
    }
    const std::array<uint32_t, 4> words = view.getDisplayOptions();
    // Option 50, for example, is bit 18 of word 1, since 50 / 32 = 1 and 50 % 32 = 18. The range
    // check above keeps the index within the four words and the shift from being negative.
    return ((words[static_cast<size_t>(option / 32)] >> (option % 32)) & 1u) != 0;
}

double dimenLine::pointSide(const Location2& point) const
{
    const Location2& s = mBaseSegment.getStart();
    const Vector2& d = mBaseSegment.getVector();
    // For a line from (0, 0) along +x, the point (2, 3) gives (0 - 3) * 1 - (0 - 2) * 0 = -3, so
    // it lies 3 to the left.
    return (s.y - point.y) * d.dx - (s.x - point.x) * d.dy;
}

Vector2 dimenLine::getPerpendicular() const
{
    const Vector2& d = mBaseSegment.getVector();
    // A vector holds a unit direction and a separate length. The length is given as 1 here so that
    // the normal does not take over the length of the segment.
    return Vector2(-d.dy, d.dx, 1.0);
}

Location2 dimenLine::plainMarkPoint(const lobject& object, int16_t kind)
{
    if (const auto* placed = dynamic_cast<const opening*>(&object)) {
        return placed->getDimensionPoint(kind);
    }
    return object.getPosition();
}

dimenMark dimenLine::makeMark(lobject* object, int16_t kind)
{
    dimenMark mark;
    mark.object = object;
    mark.kind = kind;
    return mark;
}

bool dimenLine::refersTo(const lobject* object) const
{
    for (const dimenMark& mark : mMarks) {
        // Asking for null answers true when some mark has no object.
        if (mark.object == object) {
            return true;
        }
    }
    return false;
}

void dimenLine::retarget(const lobject* from, lobject* to)
{
    for (dimenMark& mark : mMarks) {
        if (mark.object == from) {
            // Only the pointer changes. The kind, point and position still describe the old object
            // until the line is updated.
            mark.object = to;
        }
    }
}

bool dimenLine::isShownIn(const TovelView& view) const
{
    // This covers kinds 5 and 6 only. Kind 2 also follows its ends, yet it must be in the plan's
    // list to be shown.
    if (isTemporary()) {
        return true;
    }
    const basePlan* plan = view.getBasePlanPtr();
    if (plan == nullptr) {
        return false;
    }
    const std::vector<lobject*>& dimensions = plan->getDimensionList();
    return std::find(dimensions.begin(), dimensions.end(), this) != dimensions.end();
}

dimenLine* dimenLine::makeMeasuring(const pvector& measured, double offset, int16_t kind, const basePlan* plan)
{
    // The line is put in no plan list, so the caller takes over the new object. The plan passed in
    // is kept as a plain pointer for formatting lengths and must outlive that use.
    auto* dimension = new dimenLine(nullptr, nullptr);
    const Vector2& d = measured.getVector();
    const Location2 start = measured.getStart();
    // The shift runs along the left normal (-dy, dx): a segment from (0, 0) to (10, 0) with offset
    // 3 gives a line starting at (0, 3), and a negative offset puts it on the other side.
    const Location2 shifted(start.x - d.dy * offset, start.y + d.dx * offset);
    dimension->mBaseSegment = pvector(shifted, d);
    dimension->mExtension = offset;
    dimension->mKind = kind;
    dimension->mLengthPlan = plan;
    return dimension;
}

void dimenLine::moveAlong(const Vector2& direction, double distance)
{
    // Building the vector anew from its components makes it unit length: direction (3, 4) with
    // distance 10 moves the line by (6, 8).
    const Vector2 unit(direction.dx, direction.dy);
    const Location2& s = mBaseSegment.getStart();
    mBaseSegment = pvector(Location2(s.x + unit.dx * distance, s.y + unit.dy * distance), mBaseSegment.getVector());
}

void dimenLine::transform(const ::transform& matrix)
{
    mBaseSegment.transformBy(matrix);
    for (dimenMark& mark : mMarks) {
        // The number's offset turns with the line.
        const Vector2& o = mark.mTextOffset;
        // The offset is mapped as the difference of two mapped points, the mark and the tip of its
        // offset. Any shift in the matrix cancels out, and only turning, mirroring or scaling
        // reaches the offset.
        const Location2 from = matrix.mapPoint(mark.point);
        const Location2 to =
            matrix.mapPoint(Location2(mark.point.x + o.dx * o.length, mark.point.y + o.dy * o.length));
        mark.point = from;
        if (o.length != 0.0) {
            mark.mTextOffset = Vector2(to.x - from.x, to.y - from.y);
        }
    }
}

void dimenLine::move(const Location3& offset)
{
    const Location2& s = mBaseSegment.getStart();
    // Positions along the line count from its start, so they stay valid when the start moves; only
    // the marks' absolute points have to be shifted with it.
    mBaseSegment = pvector(Location2(s.x + offset.x, s.y + offset.y), mBaseSegment.getVector());
    for (dimenMark& mark : mMarks) {
        mark.point = Location2(mark.point.x + offset.x, mark.point.y + offset.y);
    }
}

void dimenLine::addPositionTo(std::vector<Location2>& points) const
{
    points.push_back(mBaseSegment.getStart());
    points.push_back(getEndPoint());
}

int32_t dimenLine::segmentAt(const Location2& point) const
{
    const double at = distanceAlong(point);
    // Writing i + 1 < size() keeps an empty list from wrapping around, as size() - 1 would. Both
    // bounds are inclusive, so a point exactly on a shared mark belongs to the earlier segment:
    // with marks at 0, 5 and 9, a point at 5 gives segment 0.
    for (size_t i = 0; i + 1 < mMarks.size(); ++i) {
        if (at >= mMarks[i].mPosition && at <= mMarks[i + 1].mPosition) {
            return static_cast<int32_t>(i);
        }
    }
    return -1;
}

void dimenLine::scale(const Location2& centre, double sx, double sy)
{
    mBaseSegment.scaleAbout(centre, sx, sy);
    for (dimenMark& mark : mMarks) {
        mark.point.scaleAbout(centre, sx, sy);
    }
    scaleMarks(sx);
}

void dimenLine::scaleMarks(double factor)
{
    for (dimenMark& mark : mMarks) {
        mark.mPosition *= factor;
        mark.mDistance *= factor;
        const Vector2& o = mark.mTextOffset;
        if (o.length != 0.0) {
            mark.mTextOffset = Vector2(o.dx * o.length * factor, o.dy * o.length * factor);
        }
    }
    // Scaled sizes stay below the value that stands for the plan's default.
    const auto scaled = [factor](double size) {
        // A height of 20000 doubled would be 40000, which neither fits the 16-bit field nor stays
        // clear of the default marker 32766; it becomes 32765 instead.
        return std::clamp(std::round(size * factor), 0.0, double(kDefaultTextSize - 1));
    };
    if (mTextSize != kDefaultTextSize) {
        mTextSize = static_cast<int16_t>(scaled(mTextSize));
    }
    if (!usesDefaultArrowSize()) {
        mArrowSize = static_cast<uint16_t>(scaled(mArrowSize));
    }
}

void dimenLine::normalise()
{
    if (mBaseSegment.getLength() < 0.0) {
        mBaseSegment.reverse();
        // Reversing the line swaps its left and right, so the sign must change too for the
        // extension to point to the same side as before.
        mExtension = -mExtension;
    }
}

std::string dimenLine::getLengthText() const
{
    static const lengthFormat fallback;
    // The plan's format is fetched on each call, so a changed plan setting shows up in the next
    // text. A line without a plan, or a plan without defaults, uses the fallback.
    genPlanInfo* defaults = mLengthPlan != nullptr ? mLengthPlan->getGenInfo() : nullptr;
    const lengthFormat& format = defaults != nullptr ? defaults->getNumberFormat().getFormat() : fallback;
    return format.format(getLength());
}

void dimenLine::rebuild()
{
    if (!followsEnds()) {
        // A line drawn by hand keeps its own place and reads every mark.
        normalizeMarks();
        return;
    }
    // The measured points: where the line stands now, less its extension.
    const Vector2 normal = getPerpendicular();
    // With extension 3, a line from (0, 3) to (10, 3) measures (0, 0) to (10, 0). If the end
    // mark's object now lies at (12, 0), only the end changes, and the line is laid again from (0,
    // 3) to (12, 3).
    const Location2 s = mBaseSegment.getStart();
    const Location2 e = getEndPoint();
    Location2 start(s.x - normal.dx * mExtension, s.y - normal.dy * mExtension);
    Location2 end(e.x - normal.dx * mExtension, e.y - normal.dy * mExtension);
    bool moved = false;
    bool resolvedFirst = false;
    for (dimenMark& mark : mMarks) {
        if (mark.object == nullptr) {
            continue;
        }
        Location2 resolved;
        if (resolvedMarkPoint(*this, mark, resolved)) {
            // The object may name the mark anew for the line as it stands
            // (the other crossing of a curved wall).
            int16_t kind = mark.kind;
            // This cast cannot give null, because resolvedMarkPoint has just succeeded with the
            // same cast on the same object.
            dynamic_cast<DimensionableInterface*>(mark.object)->adjustDimensionKind(*this, kind);
            if (kind != mark.kind) {
                mark.kind = kind;
                resolvedMarkPoint(*this, mark, resolved);
            }
            mark.point = resolved;
            // The first such mark holds the start, each later one the end.
            (resolvedFirst ? end : start) = resolved;
            resolvedFirst = true;
            moved = true;
        } else if (mark.kind == kStartMark) {
            start = mark.point = markPoint(mark);
            moved = true;
        } else if (mark.kind == kEndMark) {
            end = mark.point = markPoint(mark);
            moved = true;
        }
    }
    // With no mark read and no extension, the segment already equals the measured one and can
    // stay.
    if (!moved && mExtension == 0.0) {
        return;
    }
    const pvector measured(start, end);
    const Vector2& d = measured.getVector();
    mBaseSegment = pvector(Location2(start.x - d.dy * mExtension, start.y + d.dx * mExtension), d);
    // The marks stand where their objects put them along the line as it
    // now runs: the drawing lays the line out by them.
    for (dimenMark& mark : mMarks) {
        if (mark.object != nullptr) {
            // This has to wait until the new segment is set, since distances taken along the old
            // one would not fit the line now drawn.
            mark.mPosition = distanceAlong(mark.point);
        }
    }
}

double dimenLine::markPosition(const dimenMark& mark) const
{
    if (const auto* dimensionable = dynamic_cast<const DimensionableInterface*>(mark.object)) {
        return dimensionable->measureAlong(*this, mark);
    }
    return distanceAlong(mark.point);
}

void dimenLine::recomputeAttachment(size_t mark)
{
    if (mark >= mMarks.size() || mMarks[mark].object == nullptr) {
        return;
    }
    if (!followsEnds()) {
        refreshMark(mMarks[mark]);
        return;
    }
    // The other ends stay where they stand: only this mark is looked at.
    std::vector<dimenMark> all;
    // Swapping sets the full list aside, so that rebuild sees a single mark and leaves the other
    // ends alone. The second swap must follow, or the line would lose its other marks.
    all.swap(mMarks);
    mMarks.push_back(all[mark]);
    rebuild();
    mMarks.swap(all);
}

bool dimenLine::followsEnds() const
{
    return mKind == kDimenTemporary || kindIsTransient(mKind);
}

int32_t dimenLine::update(int32_t)
{
    if (followsEnds()) {
        rebuild();
        return getLength() > 0.0 ? 0 : 1;
    }
    // A line the user made reads its marks from what they measure, and its
    // wall marks the layer they lie on.
    const int32_t result = normalizeMarks();
    // This comes after normalizeMarks because the layer is chosen by the mark's point, which must
    // be current.
    updateWallLayerIndexes();
    return result;
}

void dimenLine::drawEndsFeedback(drawingContext& context)
{
    const double length = getLength();
    // This is how many pixels one plan unit covers; its inverse turns the pixel sizes into plan
    // units, so the parts look equally large at any zoom. The negated comparisons below also turn
    // away NaN.
    const double pixel = context.toDeviceLength(1.0);
    if (!(length > 0.0) || !(pixel > 0.0)) {
        return;
    }
    const double perPixel = 1.0 / pixel;
    const Vector2& d = mBaseSegment.getVector();
    const Vector2 normal = getPerpendicular();
    const Location2 start = mBaseSegment.getStart();
    const Location2 end = getEndPoint();
    context.drawLine(start, end);
    // Extension lines from the measured points to a little past the line.
    const double side = mExtension >= 0.0 ? 1.0 : -1.0;
    // The sign follows the extension, so the overshoot points away from the measured points on
    // either side.
    const double overshoot = side * kOvershootPixels * perPixel;
    for (const Location2& p : {start, end}) {
        const Location2 from(p.x - normal.dx * mExtension, p.y - normal.dy * mExtension);
        const Location2 to(p.x + normal.dx * overshoot, p.y + normal.dy * overshoot);
        if (mExtension != 0.0) {
            context.drawLine(from, to);
        }
        // A slash at 45 degrees across each end.
        const double r = kSlashPixels * perPixel * std::sqrt(0.5);
        // The constant is half the slash. At 2 pixels per unit, r is 5 * 0.5 * 0.7071 = 1.77; on a
        // line along +x the slash reaches (1.77, 1.77) from the end, which is 2.5 units or 5
        // pixels each way.
        const double ax = (d.dx + normal.dx) * r;
        const double ay = (d.dy + normal.dy) * r;
        context.drawLine(Location2(p.x - ax, p.y - ay), Location2(p.x + ax, p.y + ay));
    }
    const double height = kTextPixels * perPixel;
    drawTextAlongLine(context, mBaseSegment, length / 2.0, height * 1.2, getLengthText(), height,
                      context.resolvePenColor(context.getColor()));
}

Location2 dimenLine::getSegmentTextPoint(size_t a, size_t b) const
{
    if (a >= mMarks.size() || b >= mMarks.size()) {
        return Location2();
    }
    const Vector2 d = getDirection();
    const Location2& s = mBaseSegment.getStart();
    const double middle = (mMarks[a].mPosition + mMarks[b].mPosition) / 2.0;
    // The offset belongs to the later mark of the pair, so the first mark's offset plays no part
    // in this segment.
    const Vector2& offset = mMarks[b].mTextOffset;
    return Location2(s.x + d.dx * middle + offset.dx * offset.length,
                     s.y + d.dy * middle + offset.dy * offset.length);
}

void dimenLine::setSegmentTextPoint(size_t a, size_t b, const Location2& point)
{
    if (a >= mMarks.size() || b >= mMarks.size()) {
        return;
    }
    const Vector2 d = getDirection();
    const Location2& s = mBaseSegment.getStart();
    const double middle = (mMarks[a].mPosition + mMarks[b].mPosition) / 2.0;
    // This is the inverse of getSegmentTextPoint. On a line from (0, 0) along +x with marks at 2
    // and 8, the middle is 5, so a number put at (6, 1) stores the offset (1, 1).
    mMarks[b].mTextOffset = Vector2(point.x - (s.x + d.dx * middle), point.y - (s.y + d.dy * middle));
}

Location2 dimenLine::getSegmentNumberPosition(int32_t segment) const
{
    // The sign is tested before the cast: -1 would become the largest size_t, and adding 1 would
    // wrap to 0 and pass the range test.
    if (segment >= 0 && static_cast<size_t>(segment) + 1 < mMarks.size()) {
        return getSegmentTextPoint(static_cast<size_t>(segment), static_cast<size_t>(segment) + 1);
    }
    return mBaseSegment.getMidPoint();
}

void dimenLine::setSegmentNumberPosition(int32_t segment, const Location2& position)
{
    if (segment >= 0) {
        setSegmentTextPoint(static_cast<size_t>(segment), static_cast<size_t>(segment) + 1, position);
    }
}

bool dimenLine::addDimensionPoint(double tolerance, lobject& object, int16_t pointId,
                                  const std::array<int32_t, 4>& words)
{
    const auto* dimensionable = dynamic_cast<const DimensionableInterface*>(&object);
    if (pointId == -1 || dimensionable == nullptr) {
        return false;
    }
    DimensionPoint offered;
    offered.object = &object;
    offered.pointId = pointId;
    offered.words = words;
    Location2 point;
    // The object resolves a mark built from the same words the candidate will carry, so the point
    // tested is the one that mark would name. If it declines, its general point for this id is
    // used.
    if (!dimensionable->getAttachPoint(point, *this, makeMark(offered))) {
        point = dimensionable->getDimensionPoint(pointId);
    }
    return addDimensionPointAt(tolerance, object, pointId, point, words);
}

dimenMark dimenLine::makeMark(const DimensionPoint& point)
{
    dimenMark mark = makeMark(point.object, point.pointId);
    mark.point = point.point;
    // The words replace the defaults of a fresh mark and are narrowed to 16 bits, so an object
    // must pass values that fit.
    mark.vertex = static_cast<int16_t>(point.words[0]);
    mark.flag1 = static_cast<int16_t>(point.words[1]);
    mark.flag2 = static_cast<int16_t>(point.words[2]);
    mark.part = static_cast<int16_t>(point.words[3]);
    return mark;
}

bool dimenLine::addDimensionPointAt(double tolerance, lobject& object, int16_t pointId, const Location2& point,
                                    const std::array<int32_t, 4>& words)
{
    if (pointId == -1 || dynamic_cast<const DimensionableInterface*>(&object) == nullptr) {
        return false;
    }
    const double reach = std::max(tolerance, 100000.0 * DBL_EPSILON);
    const double along = distanceAlong(point);
    // Only the place along the line is tested, not the distance beside it. With length 10 and
    // tolerance 0.5, projections from -0.5 to 10.5 are accepted.
    if (along < -reach || along > getLength() + reach) {
        return false;
    }
    addObjectPoint(object, pointId, point, words);
    return true;
}

void dimenLine::addObjectPoint(lobject& object, int16_t pointId, const Location2& point,
                               const std::array<int32_t, 4>& words)
{
    // Thinning drops entries, and adding one may move the storage, so neither an index nor a
    // reference from getPoint may be kept across this call.
    if (mPoints.size() > kMostPoints) {
        thinPoints();
    }
    DimensionPoint entry;
    entry.object = &object;
    entry.pointId = pointId;
    entry.point = point;
    entry.words = words;
    mPoints.push_back(entry);
}

bool dimenLine::offerEdge(TovelView& view, lobject& object, const pvector& edge, int16_t feature, int16_t corner,
                          bool endMarks)
{
    const double tolerance = view.getPickTolerance();
    // The cap keeps a very short line from picking up edges far away in proportion to its size.
    const double reach = std::min(tolerance, 2.0 * getLength());
    const Vector2& along = mBaseSegment.getVector();
    const Vector2& direction = edge.getVector();
    if (direction.isPerpendicularTo(along, 0.0001)) {
        // How far the line's crossing with the edge lies beyond the edge's
        // nearer end (negative within the edge).
        const double t = edge.distanceAlong(STARTV, mBaseSegment.getStart());
        // Since the edge is square to the line, the line's start projects onto the edge exactly at
        // the crossing. On an edge of length 8, t = 9 gives max(-9, 1) = 1 beyond the end, and t =
        // 3 gives max(-3, -5) = -3, inside.
        const double beyond = std::max(-t, t - edge.getLength());
        // This test looks along the edge only; whether the point also falls within the line's own
        // extent is decided in addDimensionPoint.
        return beyond <= reach && addDimensionPoint(tolerance, object, feature);
    }
    if (endMarks && direction.isParallelTo(along, 0.0001) && std::fabs(pointSide(edge.getStart())) <= reach) {
        return addDimensionPoint(tolerance, object, corner);
    }
    return false;
}
