/*
 * Keeps an extruded outline that lies in a 3D frame of its own, together with the rectangle that
 * stands for it in plan when the solid is upright. The outline's x and y and its elevation are
 * measured along the frame's axes, and toWorld turns them into model points. A change to the
 * rectangle runs through syncFromVerticalPolyLine into the frame and outline; a change to the
 * outline runs through recalculate back to the rectangle, and mRectangleLeads blocks that way back
 * while the first is under way. Solid and rectangle point at each other and are destroyed
 * together. An outer solid hands its frame, elevation and thickness on to its holes.
 */
#include "cad/PolyLineSolid.h"

#include <cfloat>
#include <cmath>
#include <memory>
#include <typeinfo>
#include <vector>

#include "cad/PolyLineFaces.h"
#include "cad/picture.h"
#include "cad/polyLineSplit.h"
#include "dimensions/dimenLine.h"
#include "document/Document.h"
#include "document/FileVersions.h"
#include "document/baseIOStream.h"
#include "document/cadPlan.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "edit/EditSurfaceData.h"
#include "edit/FlagScope.h"
#include "edit/edit.h"
#include "error/MessagingSystem.h"
#include "shell/TovelView.h"
#include "foundation/BoundingBox.h"
#include "foundation/ExpressionFailed.h"
#include "foundation/Vector3.h"
#include "foundation/transform.h"
#include "foundation/transform3.h"
#include "model/SnapAlgorithm.h"
#include "view3d/CameraValues.h"
#include "view3d/Face.h"
#include "view3d/camera.h"
#include "view3d/plan3D.h"
#include "view3d/viewScene.h"

namespace {

// Allowed error when the dot product or component of unit directions is compared with 1, -1 or 0.
constexpr double kSolidAxisTolerance = 0.0001;

// A vector of no length comes back as it is, which avoids a division by zero; callers then get 0
// from its dot products.
Location3 unitFrameAxis(const Location3& v)
{
    const double m = v.magnitude();
    return m > 0.0 ? Location3(v.x / m, v.y / m, v.z / m) : v;
}

Location3 scaledFrameAxis(const Location3& v, double f)
{
    return {v.x * f, v.y * f, v.z * f};
}

// A stored frame axis must be a finite direction.
void checkAxis(const Location3& axis)
{
    if (!std::isfinite(axis.x) || !std::isfinite(axis.y) || !std::isfinite(axis.z) || axis.magnitude() < 1e-9) {
        throw baseIOStream::exception(baseIOStream::kBadData, "A polyline solid stores a frame axis of no direction.");
    }
}

} // namespace

// --- The rectangle ------------------------------------------------------------

VerticalPolyLine::~VerticalPolyLine()
{
    // Both links are cut before the delete. Otherwise the solid's destructor would find this
    // rectangle and delete it a second time.
    if (PolyLineSolid* solid = mSolid) {
        mSolid = nullptr;
        solid->mVertical = nullptr;
        delete solid;
    }
}

// The rectangle joins the solid's picture only when the solid is in one; later changes reach it
// through PolyLineSolid::setOwner.
void VerticalPolyLine::setSolid(PolyLineSolid* solid)
{
    mSolid = solid;
    if (solid != nullptr && solid->getPicture() != nullptr) {
        setOwner(solid->getPicture(), true);
    }
}

int16_t VerticalPolyLine::which() const
{
    return mSolid != nullptr ? mSolid->which() : PolyLineSolid::kSolidType;
}

int32_t VerticalPolyLine::getTypeNameStringId() const
{
    return mSolid != nullptr ? mSolid->getTypeNameStringId() : PolyLineSolid::kTypeName;
}

int32_t VerticalPolyLine::getTypeNameStringId2() const
{
    return linkedSolid().getTypeNameStringId2();
}

// For calls that mean nothing without a solid; which, getTypeNameStringId and canConvertToSolid
// answer for a lone rectangle themselves.
PolyLineSolid& VerticalPolyLine::linkedSolid() const
{
    CHECK_NOT_NULL(getPolyLineSolid());
    return *mSolid;
}

bool VerticalPolyLine::isManagedObject() const
{
    return linkedSolid().isManagedObject();
}

void VerticalPolyLine::copyMaterialsFrom(const genPlanInfo* defaults, const lobject& other)
{
    linkedSolid().copyMaterialsFrom(defaults, other);
}

int32_t VerticalPolyLine::openDialog(edit& context)
{
    return linkedSolid().openDialog(context);
}

void VerticalPolyLine::moveToPlan(basePlan* plan, basePlan* sourcePlan)
{
    linkedSolid().initForPlan(plan, sourcePlan);
}

bool VerticalPolyLine::canConvertToSolid() const
{
    return mSolid != nullptr && mSolid->canConvertToSolid();
}

VerticalPolyLine* VerticalPolyLine::getPolyLine() const
{
    // The whole solid is copied and the copy's rectangle handed out. The cast holds because
    // PolyLineSolid::getPolyLine makes a PolyLineSolid, and deleting the returned rectangle
    // deletes the new solid with it.
    auto* copy = static_cast<PolyLineSolid*>(linkedSolid().getPolyLine());
    return copy->getVerticalPolyLine();
}

const lobject* VerticalPolyLine::getGeometryObject() const
{
    return mSolid != nullptr ? static_cast<const lobject*>(mSolid) : this;
}

void VerticalPolyLine::drawObject(drawingContext& context)
{
    // A hole shows nothing in plan, where the outer solid's rectangle stands for both.
    if (mSolid != nullptr && mSolid->isContained()) {
        return;
    }
    BoxInterface::drawObject(context);
}

void VerticalPolyLine::mirror(const pvector& axis)
{
    BoxInterface::mirror(axis);
    if (mSolid != nullptr) {
        // The rectangle has moved already, so the solid takes its frame and width from it; true
        // makes the floor refresh the old and the new place.
        mSolid->syncFromVerticalPolyLine(true);
    }
}

int32_t VerticalPolyLine::update(int32_t flags)
{
    BoxInterface::update(flags);
    if (mSolid != nullptr) {
        mSolid->syncFromVerticalPolyLine(true);
    }
    return 1;
}

polyLine* VerticalPolyLine::getOutlinePolyLine(polyLine*& holder, int32_t index)
{
    polyLine* result = BoxInterface::getOutlinePolyLine(holder, index);
    CHECK_NOT_NULL(result);
    CHECK_NOT_NULL(getPolyLineSolid());
    PolyLineSolid* solid = mSolid;
    auto* outline = dynamic_cast<polyLineS2*>(result);
    if (outline == nullptr) {
        return result;
    }
    BoundingBox bounds(0, 1, 0);
    solid->addToBounds(nullptr, bounds);
    // A solid without edges leaves the box inverted, and the outline then keeps its own heights.
    // Otherwise a solid from 10 to 90 gives elevation 90 and thickness 80, as elevation names the
    // top.
    if (bounds.minZ <= bounds.maxZ) {
        outline->setElevation(bounds.maxZ);
        outline->setThickness(bounds.maxZ - bounds.minZ);
    }
    return result;
}

baseIOStream& VerticalPolyLine::read(baseIOStream& stream)
{
    BoxInterface::read(stream);
    if (stream.getVersion() < kVersionRectangleIndexKept && getPicture() != nullptr) {
        setPictureIndex(-1);
    }
    return stream;
}

baseIOStream& VerticalPolyLine::write(baseIOStream& stream)
{
    // The rectangle is stored inside its solid, never as an object of the
    // picture: an index it holds there is stale.
    if (getPictureIndex() >= 0 && getPicture() != nullptr) {
        reportInternalError(__FILE__, __LINE__, kIndexedRectangleTrace);
        setPictureIndex(-1);
    }
    return BoxInterface::write(stream);
}

// --- The solid ------------------------------------------------------------------

PolyLineSolid::PolyLineSolid(bool withVerticalPolyLine)
{
    setPolyType(kSolidKind);
    setElevation(1.0);
    // The base setter is named because the solid's own would also drive the rectangle. Elevation 1
    // and thickness 1 make a solid from 0 to 1 along the normal.
    Slab::setThickness(1.0);
    if (withVerticalPolyLine) {
        attachVerticalPolyLine(new VerticalPolyLine());
    }
    // Set after the rectangle is attached, so that the flags reach it too.
    setFlag4(true);
    setFlag5(true);
}

PolyLineSolid::PolyLineSolid(const PolyLineSolid& src, bool copyHoles, bool withEdges)
    : Slab(src, false, withEdges), mXAxis(src.mXAxis), mYAxis(src.mYAxis), mNormal(src.mNormal),
      mHasPath(src.mHasPath), mPathPosition(src.mPathPosition)
{
    // The base class is told to copy no holes: they are copied here, so that each is a full solid
    // with frame and rectangle. A hole as source takes none, as the loops after it in the chain
    // are not its own.
    if (copyHoles && !src.isContained()) {
        for (const polyLineS* hole = src.getNextLoop(); hole != nullptr; hole = hole->getNextLoop()) {
            const auto* solidHole = dynamic_cast<const PolyLineSolid*>(hole);
            if (solidHole == nullptr) {
                reportInternalError(__FILE__, __LINE__, 0, "temp != NULL");
                break;
            }
            auto* copy = new PolyLineSolid(*solidHole, true, true);
            // A copy that is refused still belongs to this constructor.
            if (!addContained(copy, true)) {
                delete copy;
            }
        }
    }
    if (src.mVertical != nullptr) {
        // Attaching points the copied rectangle at this solid instead of the source.
        attachVerticalPolyLine(new VerticalPolyLine(*src.mVertical));
    }
}

PolyLineSolid::~PolyLineSolid()
{
    // The counterpart of the rectangle's destructor, with the links cut in the same way before the
    // delete.
    if (VerticalPolyLine* vertical = mVertical) {
        mVertical = nullptr;
        vertical->mSolid = nullptr;
        delete vertical;
    }
}

void PolyLineSolid::attachVerticalPolyLine(VerticalPolyLine* vertical)
{
    mVertical = vertical;
    vertical->setSolid(this);
}

lobject* PolyLineSolid::clone() const
{
    // Only an exact PolyLineSolid is copied; for a derived class the answer is null, not a copy
    // cut down to this class. Holes are left out.
    return typeid(*this) == typeid(PolyLineSolid) ? new PolyLineSolid(*this, false) : nullptr;
}

polyLine* PolyLineSolid::cloneEmpty() const
{
    // Without holes and edges, but the frame and the rectangle are still copied.
    return typeid(*this) == typeid(PolyLineSolid) ? new PolyLineSolid(*this, false, false) : nullptr;
}

polyLineS* PolyLineSolid::copyAsLoop() const
{
    return typeid(*this) == typeid(PolyLineSolid) ? new PolyLineSolid(*this, false) : nullptr;
}

// The axes must be unit vectors at right angles, since toWorld and the dot products that undo it
// depend on this. The rectangle is not brought into line here.
void PolyLineSolid::setFrame(const Location3& xAxis, const Location3& yAxis, const Location3& normal)
{
    mXAxis = xAxis;
    mYAxis = yAxis;
    mNormal = normal;
    clearCache();
}

void PolyLineSolid::getLocalAxes(Location3& x, Location3& y, Location3& z, double& bottom, double& top) const
{
    x = mXAxis;
    y = mYAxis;
    z = mNormal;
    top = getElevation();
    bottom = top - getThickness();
}

// With x axis (1, 0, 0), y axis (0, 0, 1) and normal (0, -1, 0), the point x 3, y 8, h 2 becomes
// (3, -2, 8). The dot products of a model point with the three axes lead back.
Location3 PolyLineSolid::toWorld(double x, double y, double h) const
{
    return scaledFrameAxis(mNormal, h) + scaledFrameAxis(mXAxis, x) + scaledFrameAxis(mYAxis, y);
}

const pvector& PolyLineSolid::getBox() const
{
    return mVertical != nullptr ? mVertical->getBox() : Slab::getBox();
}

BoundingBox PolyLineSolid::frameBounds() const
{
    BoundingBox box(0, 1, 0);
    // The base method is named because the solid's own addToBounds gives model coordinates for an
    // upright solid.
    polyLine::addToBounds(nullptr, box);
    // An outline without edges sits at the frame's origin.
    if (!(box.minX <= box.maxX && box.minY <= box.maxY)) {
        box.minX = box.maxX = box.minY = box.maxY = 0.0;
    }
    return box;
}

void PolyLineSolid::addToBounds(TovelView* view, BoundingBox& box) const
{
    // An elevation draws and picks the outline as it lies in its frame.
    const basePlan* shown = view != nullptr ? view->getBasePlanPtr() : nullptr;
    const bool inElevation = shown != nullptr && dynamic_cast<const plan*>(shown) == nullptr;
    // Without a view the box is in model coordinates, as in a floor plan.
    if (mVertical == nullptr || inElevation) {
        Slab::addToBounds(view, box);
        return;
    }
    const double top = getElevation();
    const double bottom = top - getThickness();
    for (int32_t i = 0; i < numEdges(); ++i) {
        if (isEdgeSlotEmpty(i)) {
            continue;
        }
        // Each edge's box in the frame is carried over by its eight corners, top and bottom. The
        // frame may lie askew to the model axes, so two opposite corners would not be enough.
        BoundingBox edge(0, 1, 0);
        getLine(i).addToBounds(view, edge);
        for (const double h : {top, bottom}) {
            for (const double x : {edge.minX, edge.maxX}) {
                for (const double y : {edge.minY, edge.maxY}) {
                    box.extendPoint(toWorld(x, y, h));
                }
            }
        }
    }
}

bool PolyLineSolid::hitTest(TovelView& view, const BoundingBox& pickBox, int16_t kind)
{
    const basePlan* shown = view.getBasePlanPtr();
    if (mVertical == nullptr || (shown != nullptr && dynamic_cast<const plan*>(shown) == nullptr)) {
        bool flipNeeded = false;
        if (!isShownIn(shown, flipNeeded)) {
            return false;
        }
        // The solid is turned to face the view before the test, so that the outline is picked in
        // the sense in which it is seen.
        if (flipNeeded) {
            flip();
        }
        return Slab::hitTest(view, pickBox, kind);
    }
    return !isContained() && mVertical->hitTest(view, pickBox, kind);
}

void PolyLineSolid::drawObject(drawingContext& context)
{
    // The flag is raised by drawWith, so a call that arrives here from it draws the outline and
    // not the rectangle.
    if (mVertical != nullptr && !mDrawsOutline) {
        mVertical->drawObject(context);
        return;
    }
    Slab::drawObject(context);
}

void PolyLineSolid::drawWith(drawingContext& context)
{
    const FlagScope outline(mDrawsOutline);
    Slab::drawWith(context);
}

void PolyLineSolid::setThickness(double thickness)
{
    const double old = getThickness();
    Slab::setThickness(thickness);
    if (mVertical == nullptr) {
        return;
    }
    // The rectangle's end stays: its start moves back along the old
    // direction, and a negative thickness turns the rectangle round.
    const pvector& box = mVertical->getAxis();
    const Vector2 direction = box.getDirection(STARTV);
    // A rectangle from (0, 0) to (4, 0) set to thickness 6 gets back = 2 and runs from (-2, 0) to
    // (4, 0). The start lies on the top face, so the top moves out by 2 and the bottom stays.
    const double back = thickness - old;
    const Location2 start(box.getStart().x - direction.dx * back, box.getStart().y - direction.dy * back);
    mVertical->setAxis(pvector(start, Vector2(direction.dx, direction.dy, thickness)));
    // The base update is named because VerticalPolyLine::update would sync the solid with
    // notification; the sync below does it once, without.
    mVertical->BoxInterface::update(0);
    syncFromVerticalPolyLine(false);
}

void PolyLineSolid::recalculate()
{
    Slab::recalculate();
    // While the rectangle leads, the outline is only half adapted, and writing it back would
    // overwrite the values being read.
    if (mVertical != nullptr && !mRectangleLeads) {
        syncVerticalPolyLine();
    }
}

void PolyLineSolid::move(const Location3& offset)
{
    // An upright hole is moved by its outline, in their frame.
    if (mVertical != nullptr && isContained()) {
        polyLineS2::move(offset);
        return;
    }
    if (mVertical != nullptr) {
        mVertical->BoxInterface::move(offset);
    }
    // The model offset is split along the frame's axes: with x axis (1, 0, 0), y axis (0, 0, 1)
    // and normal (0, -1, 0), an offset of (5, 0, 2) moves the outline by x 5 and y 2 and leaves
    // the elevation alone.
    polyLineS2::move(Location3(mXAxis.dot(offset), mYAxis.dot(offset), mNormal.dot(offset)));
    if (mVertical != nullptr) {
        passFrameToHoles();
    }
}

void PolyLineSolid::mirror(const pvector& axis)
{
    if (mVertical != nullptr && !isContained()) {
        // The rectangle's mirror also syncs this solid, so the outline must not be mirrored a
        // second time.
        mVertical->mirror(axis);
        return;
    }
    polyLineS2::mirror(axis);
}

void PolyLineSolid::transform(const ::transform& matrix)
{
    // An upright hole is turned by its outline, in their frame.
    if (mVertical != nullptr && isContained()) {
        polyLineS2::transform(matrix);
        return;
    }
    transform3D(transform3(matrix));
}

void PolyLineSolid::transform3D(const transform3& matrix)
{
    // The turn of the x axis within the solid's plane is done on the
    // outline; what remains of the transform moves the frame.
    const Location3 turnedX = matrix.transformVector(mXAxis);
    // A flat solid turned by 30 degrees about z gives 30, and the outline takes the whole turn. An
    // upright one turned by 45 degrees about z gives 0, as its x axis gains nothing along its y
    // axis, and the frame takes it.
    const double angle = std::atan2(turnedX.dot(mYAxis), turnedX.dot(mXAxis));
    ::transform turn;
    turn.setRotationAbout(Location2(0.0, 0.0), std::cos(angle), std::sin(angle));
    {
        // Keeps the rectangle from being rewritten out of a state in which the outline is turned
        // and the frame is not.
        const FlagScope leads(mRectangleLeads);
        polyLineS2::transform(turn);
    }
    const Location3 origin = toWorld(0.0, 0.0, getElevation());
    // Takes back the turn already given to the outline, so that outline and frame together make up
    // the matrix exactly once.
    const transform3 rest = matrix * makeRotationAbout3(origin, mNormal, -angle);
    const Location2 position = getPosition();
    // Must be worked out with the old axes, before they are replaced below: it follows the
    // outline's position to where the rest of the transform puts it.
    const Location3 moved = rest.transformPoint(toWorld(position.x, position.y, getElevation()));
    // Made unit again, so that a scale in the matrix does not stretch the frame.
    mXAxis = unitFrameAxis(rest.transformVector(mXAxis));
    mYAxis = unitFrameAxis(rest.transformVector(mYAxis));
    mNormal = unitFrameAxis(rest.transformVector(mNormal));
    // Elevation and place are read back along the new axes, and the outline is then shifted so
    // that its position lands on the moved point.
    setElevation(moved.dot(mNormal));
    const Location2 placed(moved.dot(mXAxis), moved.dot(mYAxis));
    {
        const FlagScope leads(mRectangleLeads);
        polyLineS2::move(Location3(placed.x - position.x, placed.y - position.y, 0.0));
    }
    clearCache();
    if (mVertical != nullptr) {
        passFrameToHoles();
    }
    // Comes last, when outline, frame and elevation agree again.
    syncVerticalPolyLine();
}

bool PolyLineSolid::showsTurned(const basePlan* plan)
{
    bool flipNeeded = false;
    // A hole that would need turning is refused, because a turn is made from the outer solid,
    // which takes its holes along.
    if (!isShownIn(plan, flipNeeded) || (flipNeeded && isContained())) {
        return false;
    }
    if (flipNeeded) {
        flip();
    }
    return true;
}

void PolyLineSolid::addDimensionPoints(dimenLine& line, TovelView& view)
{
    if (!isVisibleIn(view) || dimenLine::getViewDimensionFlags(view) == 0) {
        return;
    }
    if (view.is3DView()) {
        if (showsTurned(view.getBasePlanPtr())) {
            Slab::addDimensionPoints(line, view);
        }
        return;
    }
    if (mVertical != nullptr) {
        mVertical->addDimensionPoints(line, view);
        return;
    }
    Slab::addDimensionPoints(line, view);
}

void PolyLineSolid::getDimensionMarks(const dimenLine& line, std::vector<dimenMark>& marks)
{
    const basePlan* where = getPicture() != nullptr ? getPicture()->getOwner() : nullptr;
    if (dynamic_cast<const cadPlan*>(where) != nullptr) {
        if (showsTurned(where)) {
            Slab::getDimensionMarks(line, marks);
        }
        return;
    }
    if (mVertical != nullptr) {
        mVertical->getDimensionMarks(line, marks);
        return;
    }
    Slab::getDimensionMarks(line, marks);
}

void PolyLineSolid::moveLocal(const Location3& offset)
{
    // The offset is already in frame coordinates here, unlike the one given to move.
    polyLineS2::move(offset);
}

void PolyLineSolid::mirrorLocal(const pvector& axis)
{
    polyLineS2::mirror(axis);
}

void PolyLineSolid::reshape(double a, double b, const ::transform& matrix, const Location3& offset)
{
    if (mVertical == nullptr) {
        polyLineS::reshape(a, b, matrix, offset);
        return;
    }
    if (isContained()) {
        return;
    }
    const pvector& box = mVertical->getAxis();
    const Vector2 d = box.getDirection(STARTV);
    double along = 1.0;
    double across = 1.0;
    // The factors a and b belong to the model's x and y. With a = 2 and b = 3, a rectangle along y
    // of length 4 and width 10 becomes 12 long and 20 wide. One that lies askew keeps its size and
    // takes only the matrix and the offset.
    if (std::fabs(std::fabs(d.dx) - 1.0) <= kSolidAxisTolerance) {
        along = a;
        across = b;
    } else if (std::fabs(d.dx) <= kSolidAxisTolerance) {
        along = b;
        across = a;
    }
    mVertical->setAxis(pvector(box.getStart(), Vector2(d.dx, d.dy, box.getLength() * along)));
    mVertical->setWidth(mVertical->getWidth() * across);
    mVertical->BoxInterface::transform(matrix);
    mVertical->BoxInterface::move(offset);
    // One sync at the end carries all the steps over to the frame and outline.
    syncFromVerticalPolyLine(false);
}

int32_t PolyLineSolid::offsetEdge(int32_t index, double distance, edit* context)
{
    const std::shared_ptr<FindInfoData> surface = context != nullptr ? context->getSurfaceParams() : nullptr;
    const auto* face = dynamic_cast<const PolylineEditSurfaceData*>(surface.get());
    // Only an edit of a face that names an edge shifts the solid's faces; otherwise the outline's
    // own edge is offset.
    if (face == nullptr || face->getEdgeIndex() == -1) {
        return polyLine::offsetEdge(index, distance, context);
    }
    if (index == 1) {
        // Elevation and thickness grow together, so the top moves and the bottom stays.
        setElevation(getElevation() + distance);
        setThickness(getThickness() + distance);
        return 1;
    }
    if (index == 3) {
        // The rectangle keeps its end when the thickness changes: the top
        // is put back, and the rectangle follows it.
        const double elevation = getElevation();
        setThickness(getThickness() + distance);
        // For an upright solid setThickness has moved the top out by the distance; putting the
        // elevation back makes the bottom move instead.
        setElevation(elevation);
        syncVerticalPolyLine();
        return 1;
    }
    return index - 3;
}

bool PolyLineSolid::getSnapGeometry(int32_t kind, const Location2& point, double tolerance,
                                    SnapExtensionList& extensions, Location2& result) const
{
    const basePlan* shown = getPicture() != nullptr ? getPicture()->getOwner() : nullptr;
    // A solid in no picture is treated as one in a floor plan, so its rectangle answers every kind
    // but kSnapPoint.
    if (mVertical != nullptr && kind != kSnapPoint && (shown == nullptr || dynamic_cast<const plan*>(shown) != nullptr)) {
        return !isContained() && mVertical->getSnapGeometry(kind, point, tolerance, extensions, result);
    }
    return Slab::getSnapGeometry(kind, point, tolerance, extensions, result);
}

int32_t PolyLineSolid::update(int32_t flags)
{
    return polyLineS2::update(flags);
}

polyLine* PolyLineSolid::getPolyLine() const
{
    return new PolyLineSolid(*this, true);
}

polyLine* PolyLineSolid::getPolyLineFor(basePlan* target) const
{
    if (dynamic_cast<const cadPlan*>(target) != nullptr || dynamic_cast<const viewScene*>(target) != nullptr) {
        return getPolyLine();
    }
    return polyLineS::getPolyLineFor(target);
}

polyLine* PolyLineSolid::getOutlinePolyLine(polyLine*& holder, int32_t index)
{
    if (mVertical != nullptr) {
        return mVertical->getOutlinePolyLine(holder, index);
    }
    return Slab::getOutlinePolyLine(holder, index);
}

// The setters from here to setFill change the solid and pass the value on to its rectangle, so
// that plan and elevation look alike. A new attribute that shows in both needs the same pair of
// calls.
void PolyLineSolid::setColor(const rgbColor& colour)
{
    Slab::setColor(colour);
    toRectangle(&BoxInterface::setColor, colour);
}

void PolyLineSolid::setLineStyle(int16_t style)
{
    Slab::setLineStyle(style);
    toRectangle(&BoxInterface::setLineStyle, style);
}

void PolyLineSolid::setLineWeight(int16_t weight)
{
    Slab::setLineWeight(weight);
    toRectangle(&BoxInterface::setLineWeight, weight);
}

void PolyLineSolid::setOwner(picture* owner, bool join)
{
    Slab::setOwner(owner, join);
    toRectangle(&BoxInterface::setOwner, owner, join);
}

void PolyLineSolid::setShowLength(bool on)
{
    Slab::setShowLength(on);
    toRectangle(&BoxInterface::setShowLength, on);
}

void PolyLineSolid::setShowAngle(bool on)
{
    Slab::setShowAngle(on);
    toRectangle(&BoxInterface::setShowAngle, on);
}

void PolyLineSolid::setShowAxisAngle(bool on)
{
    Slab::setShowAxisAngle(on);
    toRectangle(&BoxInterface::setShowAxisAngle, on);
}

void PolyLineSolid::setAngleReversed(bool on)
{
    Slab::setAngleReversed(on);
    toRectangle(&BoxInterface::setAngleReversed, on);
}

void PolyLineSolid::setExclusiveMarkA(bool on)
{
    Slab::setExclusiveMarkA(on);
    toRectangle(&BoxInterface::setExclusiveMarkA, on);
}

void PolyLineSolid::setExclusiveMarkB(bool on)
{
    Slab::setExclusiveMarkB(on);
    toRectangle(&BoxInterface::setExclusiveMarkB, on);
}

void PolyLineSolid::setFlag4(bool on)
{
    Slab::setFlag4(on);
    toRectangle(&BoxInterface::setFlag4, on);
}

void PolyLineSolid::setFlag5(bool on)
{
    Slab::setFlag5(on);
    toRectangle(&BoxInterface::setFlag5, on);
}

void PolyLineSolid::setLayerId(LayerID id)
{
    Slab::setLayerId(id);
    toRectangle(&BoxInterface::setLayerId, id);
}

void PolyLineSolid::setFill(const fillStyle& fill)
{
    Slab::setFill(fill);
    toRectangle(&BoxInterface::setFill, fill);
}

void PolyLineSolid::passFrameToHoles()
{
    // Going on from a hole would reach its neighbours in the outer solid's chain, not loops of its
    // own.
    if (isContained()) {
        return;
    }
    for (polyLineS* loop = getNextLoop(); loop != nullptr; loop = loop->getNextLoop()) {
        auto* hole = dynamic_cast<PolyLineSolid*>(loop);
        if (hole == nullptr) {
            continue;
        }
        hole->setFrame(mXAxis, mYAxis, mNormal);
        hole->setElevation(getElevation());
        // The solid's own setter would shift the hole's top by way of its rectangle and undo the
        // elevation just given.
        hole->Slab::setThickness(getThickness());
        // Lets the hole's rectangle follow from the new frame.
        hole->recalculate();
    }
}

void PolyLineSolid::syncVerticalPolyLine()
{
    if (mVertical == nullptr) {
        return;
    }
    const BoundingBox bounds = frameBounds();
    const double cx = (bounds.minX + bounds.maxX) / 2.0;
    const double cy = (bounds.minY + bounds.maxY) / 2.0;
    // The rectangle's axis runs from the middle of the top face to the middle of the bottom face,
    // seen from above. With x axis (1, 0, 0), normal (0, -1, 0), x from 0 to 10, elevation 0 and
    // thickness 2, it runs from (5, 0) to (5, 2) with width 10.
    const Location3 top = toWorld(cx, cy, getElevation());
    const Location3 bottom = toWorld(cx, cy, getElevation() - getThickness());
    mVertical->setAxis(pvector(Location2(top.x, top.y), Location2(bottom.x, bottom.y)));
    mVertical->setWidth(bounds.maxX - bounds.minX);
}

void PolyLineSolid::syncFromVerticalPolyLine(bool notify)
{
    if (mVertical == nullptr) {
        return;
    }
    basePlan* floor = getPicture() != nullptr ? dynamic_cast<plan*>(getPicture()->getOwner()) : nullptr;
    // Called before the change for the old place and again at the end for the new one.
    if (notify && floor != nullptr) {
        floor->invalidateObject(this, -1, false);
    }
    // The scaling and moving below may recalculate the outline, which must not write the rectangle
    // while it is being read.
    const FlagScope leads(mRectangleLeads);
    const BoundingBox bounds = frameBounds();
    const double cx = (bounds.minX + bounds.maxX) / 2.0;
    const double across = bounds.maxX - bounds.minX;
    const pvector& box = mVertical->getAxis();
    const Vector2 d = box.getDirection(STARTV);
    // The normal points against the rectangle's direction and the x axis lies a quarter turn
    // clockwise from it: direction (0, 1) gives x axis (1, 0, 0) and normal (0, -1, 0), with y
    // straight up.
    mXAxis = unitFrameAxis(Location3(d.dy, -d.dx, 0.0));
    mYAxis = Location3(0.0, 0.0, 1.0);
    mNormal = unitFrameAxis(Location3(-d.dx, -d.dy, 0.0));
    const Location3 start(box.getStart().x, box.getStart().y, 0.0);
    // The rectangle's start lies on the top face, so its distance along the normal is the
    // elevation.
    setElevation(start.dot(mNormal));
    // Fits the outline's width to the rectangle; an outline of no width keeps its size. Heights
    // are left alone, since the rectangle says nothing of them.
    const double u = across > 0.0 ? mVertical->getWidth() / across : 1.0;
    // Every x becomes (x - cx) * u + start . xAxis.
    polyLineS2::scale(Location2(cx, 0.0), u, 1.0);
    // With cx 5, u 2 and a start at 30 along the x axis, x = 10 was scaled to 15 and is moved by
    // 25 to 40: the right end of a width of 20 about 30.
    polyLineS2::moveBy(Vector2(start.dot(mXAxis) - cx, 0.0));
    // The solid's own setThickness would call this method again.
    Slab::setThickness(mVertical->getLength());
    Slab::recalculate();
    passFrameToHoles();
    if (notify && floor != nullptr) {
        floor->invalidateObject(this, 2, false);
    }
}

bool PolyLineSolid::acceptsHole(const polyLineS2& hole) const
{
    if (mVertical == nullptr) {
        return true;
    }
    const auto* solid = dynamic_cast<const PolyLineSolid*>(&hole);
    if (solid == nullptr) {
        return false;
    }
    // Only the level parts of the normals are compared, and the elevations may be compared only
    // when both point the same way.
    const Location3 own = unitFrameAxis(Location3(mNormal.x, mNormal.y, 0.0));
    const Location3 other = unitFrameAxis(Location3(solid->mNormal.x, solid->mNormal.y, 0.0));
    const double along = own.dot(other);
    if (std::fabs(along + 1.0) <= kSolidAxisTolerance) {
        // Turning keeps the solid where it is: only its sense changes.
        const_cast<PolyLineSolid*>(this)->flip();
    } else if (std::fabs(along - 1.0) > kSolidAxisTolerance) {
        return false;
    }
    // The hole must not start below this solid's top along the shared normal: with an elevation of
    // 4 here, a hole at 6 is taken and one at 3 refused.
    return !(getElevation() > solid->getElevation());
}

void PolyLineSolid::chooseContainer(polyLineS2* candidate, polyLineS2*& chosen) const
{
    const auto* current = dynamic_cast<const PolyLineSolid*>(chosen);
    // Among upright solids the one with the highest elevation is kept, and on a tie the one chosen
    // first. In all other cases the latest candidate wins.
    if (mVertical != nullptr && dynamic_cast<const PolyLineSolid*>(candidate) != nullptr && current != nullptr &&
        current->getElevation() >= candidate->getElevation()) {
        return;
    }
    chosen = candidate;
}

bool PolyLineSolid::isShownFrom(const CameraValues& camera, bool& flipNeeded) const
{
    flipNeeded = false;
    if (!camera.isElevationKind() || (mNormal.x == 0.0 && mNormal.y == 0.0 && mNormal.z == 1.0)) {
        return false;
    }
    const Location3 normal = unitFrameAxis(Location3(mNormal.x, mNormal.y, 0.0));
    const Location3 view = unitFrameAxis(Location3(camera.direction.x, camera.direction.y, 0.0));
    const double along = normal.dot(view);
    // The camera must look straight along the normal, from either side. One that looks straight
    // down has no level direction, gives 0 and is refused.
    if (std::fabs(std::fabs(along) - 1.0) > kSolidAxisTolerance) {
        return false;
    }
    Location3 n = mNormal;
    double a = 0.0;
    double b = 0.0;
    if (along > 0.0) {
        flipNeeded = true;
        a = getElevation() + getThickness();
        b = getElevation();
    } else {
        n = scaledFrameAxis(mNormal, -1.0);
        a = -getElevation();
        b = -getElevation() - getThickness();
    }
    // Here n points the way the camera looks, so larger values lie further from the viewer.
    const double d = camera.position.dot(n);
    if (d > a) {
        return false;
    }
    return !camera.clips || camera.clipDistance + d >= b;
}

bool PolyLineSolid::isShownIn(const basePlan* plan, bool& flipNeeded) const
{
    flipNeeded = false;
    if (plan == nullptr || dynamic_cast<const ::plan*>(plan) != nullptr) {
        return true;
    }
    if (const auto* scene = dynamic_cast<const viewScene*>(plan)) {
        const camera* eye = scene->getCamera();
        // A scene without a camera shows no solid; a null plan or a floor plan shows each one
        // unturned.
        if (eye == nullptr) {
            return false;
        }
        // A back-clipped camera sees as far as its far plane.
        CameraValues values;
        values.viewKind = scene->getViewType();
        values.position = eye->getEyeLocation();
        values.direction = eye->getViewDirection3D();
        values.clips = eye->hasBackClip();
        values.clipDistance = eye->getFarDistance();
        return isShownFrom(values, flipNeeded);
    }
    const auto* drawing = dynamic_cast<const cadPlan*>(plan);
    if (drawing == nullptr) {
        return false;
    }
    CameraValues camera;
    camera.viewKind = drawing->getViewKind();
    camera.position = drawing->getEyePoint();
    camera.direction = drawing->getViewDirection();
    return isShownFrom(camera, flipNeeded);
}

void PolyLineSolid::flipOne()
{
    if (mVertical != nullptr) {
        mVertical->reverseAxis();
    }
    // A solid with elevation 10 and thickness 4 spans 6 to 10; along the reversed normal that is
    // -10 to -6, so the new top is 4 - 10 = -6.
    setElevation(getThickness() - getElevation());
    // The x axis and the normal are negated together and y is kept, which leaves the frame's
    // handedness unchanged.
    mXAxis = scaledFrameAxis(mXAxis, -1.0);
    mNormal = scaledFrameAxis(mNormal, -1.0);
}

void PolyLineSolid::flip()
{
    if (mVertical == nullptr) {
        return;
    }
    flipOne();
    if (!isContained()) {
        for (polyLineS* loop = getNextLoop(); loop != nullptr; loop = loop->getNextLoop()) {
            if (auto* hole = dynamic_cast<PolyLineSolid*>(loop)) {
                hole->flipOne();
            }
        }
    }
    // x is negated with the x axis: the outline keeps its place.
    polyLineS2::mirror(pvector(Location2(0.0, 0.0), Vector2(0.0, 1.0)));
}

void PolyLineSolid::build3DFaces(plan3D& model)
{
    // The outer solid builds the walls of its holes too, so a hole adds nothing itself.
    if (isContained()) {
        return;
    }
    if (mVertical == nullptr) {
        Slab::build3DFaces(model);
        return;
    }
    const ScopedPlan3DFaceBuild build(model);
    if (!isClosed()) {
        setClosed(true);
    }
    // Arcs are cut into straight pieces first, because the faces below use only the starts of
    // edges.
    const std::unique_ptr<polyLineS> straight(toSegments(7.5, 0.0, DBL_MAX));
    if (straight == nullptr) {
        return;
    }
    const double top = getElevation();
    const double bottom = top - getThickness();
    const int32_t number = getPictureIndex();
    const int32_t material = getMaterialNumber();
    const auto addFace = [&](const std::vector<Location3>& points, const std::vector<uint8_t>& visible, bool reversed,
                             int32_t edge) {
        Face* face = model.addPolygonFace(points.data(), visible.data(), int32_t(points.size()), reversed, number,
                                          kSolidFaceKind, edge, this, false);
        face->mMaterialIndex = int16_t(material);
        model.setFaceAttributes(*face, material, kSolidFaceKind, 0);
    };
    // Top and bottom: the outline cut into pieces without holes, the cuts
    // not drawn.
    std::vector<std::unique_ptr<polyLineS>> pieces;
    splitIntoSimplePieces(*straight, pieces, 0.0);
    for (const std::unique_ptr<polyLineS>& piece : pieces) {
        std::vector<Location3> upper;
        std::vector<Location3> lower;
        std::vector<uint8_t> visible;
        for (const Line* edge : piece->getEdges()) {
            const Location2 at = edge->getStart();
            upper.push_back(toWorld(at.x, at.y, top));
            lower.push_back(toWorld(at.x, at.y, bottom));
            visible.push_back((edge->getFlags() & kSeamEdge) != 0 ? 0 : 1);
        }
        if (upper.size() < 3) {
            continue;
        }
        addFace(upper, visible, false, -1);
        // The bottom takes the same points in the same order and is reversed, so that it faces
        // away from the top.
        addFace(lower, visible, true, -1);
    }
    // One quad along each edge of every loop.
    for (const polyLineS* loop = straight.get(); loop != nullptr; loop = loop->getNextLoop()) {
        const std::vector<Line*> edges = loop->getEdges();
        const size_t n = edges.size();
        for (size_t i = 0; i < n; ++i) {
            // Each quad stands on the edge before i, from that edge's start to this one's, and is
            // numbered after it: with 4 edges, i = 0 gives the quad on edge 3.
            const Location2 from = edges[(i + n - 1) % n]->getStart();
            const Location2 to = edges[i]->getStart();
            const std::vector<Location3> quad{toWorld(from.x, from.y, top), toWorld(from.x, from.y, bottom),
                                              toWorld(to.x, to.y, bottom), toWorld(to.x, to.y, top)};
            addFace(quad, {1, 1, 1, 1}, false, int32_t((i + n - 1) % n));
        }
    }
}

baseIOStream& PolyLineSolid::write(baseIOStream& stream)
{
    Slab::write(stream);
    // The order of base part, flag byte, optional rectangle and three axes is the stored format,
    // and read follows it step by step.
    stream.writeUInt8(mVertical != nullptr ? 1 : 0);
    if (mVertical != nullptr) {
        mVertical->write(stream);
    }
    mXAxis.write(stream);
    mYAxis.write(stream);
    mNormal.write(stream);
    return stream;
}

void PolyLineSolid::readLegacyUpright(baseIOStream& stream)
{
    // The rectangle came first, lying along the solid: it is turned a
    // quarter round about its centre, so that it runs across it.
    mVertical->BoxInterface::read(stream);
    const pvector& box = mVertical->getAxis();
    const double length = box.getLength();
    const double width = mVertical->getWidth();
    const Vector2 d = box.getDirection(STARTV);
    const Location2 centre = box.getMidPoint();
    const Location2 start(centre.x + d.dy * width / 2.0, centre.y - d.dx * width / 2.0);
    // A rectangle from (0, 0) to (10, 0) with width 2 has its centre at (5, 0); it now runs from
    // (5, -1) to (5, 1) with width 10. Its length then equals the solid's thickness, as the other
    // methods expect.
    mVertical->setAxis(pvector(start, Vector2(-d.dy, d.dx, width)));
    mVertical->setWidth(length);
    Slab::read(stream);
    // The solid takes over the rectangle's place in its picture.
    if (mVertical->getPictureIndex() >= 0) {
        setPictureIndex(mVertical->getPictureIndex());
        mVertical->setPictureIndex(-1);
    }
    // Set after the base part is read, so that the rectangle's width replaces the thickness found
    // there.
    Slab::setThickness(width);
    if (getMaterialNumber() == kDefaultMaterial && stream.getDocument() != nullptr &&
        stream.getDocument()->getGenInfo() != nullptr) {
        setMaterialNumber(uint16_t(stream.getDocument()->getGenInfo()->getDefaultMaterialNumber(0)));
    }
}

void PolyLineSolid::readFrame(baseIOStream& stream, int32_t version)
{
    Location3 axes[3];
    if (version >= kVersionSolidFramePoints) {
        for (Location3& axis : axes) {
            axis.read(stream);
            checkAxis(axis);
        }
    } else {
        for (Location3& axis : axes) {
            Vector3 stored;
            stored.read(stream);
            // This form holds a direction and a length apart: (0, 0, 1) with length 2 gives (0, 0,
            // 2), which is checked and then made unit. The later form is taken as stored.
            axis = Location3(stored.dx * stored.length, stored.dy * stored.length, stored.dz * stored.length);
            checkAxis(axis);
            axis = unitFrameAxis(axis);
        }
    }
    // The axes have been read all the same, so the stream stands at the right place; for these
    // versions a solid without a rectangle gets the model's own axes.
    if (version < kVersionSolidFlatFrameKept && mVertical == nullptr) {
        setFrame(Location3(1.0, 0.0, 0.0), Location3(0.0, 1.0, 0.0), Location3(0.0, 0.0, 1.0));
    } else {
        setFrame(axes[0], axes[1], axes[2]);
    }
}

baseIOStream& PolyLineSolid::read(baseIOStream& stream)
{
    const int32_t version = stream.getVersion();
    // Held through the whole read, so that no recalculation rewrites the rectangle before the
    // frame has arrived.
    const FlagScope leads(mRectangleLeads);
    if (version >= kVersionSolidSlabFirst) {
        Slab::read(stream);
        const uint8_t hasVertical = stream.readUInt8();
        if (hasVertical > 1) {
            throw baseIOStream::exception(baseIOStream::kBadData, "A polyline solid's rectangle flag is neither 0 nor 1.");
        }
        if (hasVertical == 1) {
            if (mVertical == nullptr) {
                attachVerticalPolyLine(new VerticalPolyLine());
            }
            mVertical->read(stream);
        } else if (mVertical != nullptr) {
            // With the links cut first, the rectangle's destructor does not delete the solid that
            // is being read.
            VerticalPolyLine* vertical = mVertical;
            mVertical = nullptr;
            vertical->mSolid = nullptr;
            delete vertical;
        }
    } else if (mVertical != nullptr) {
        readLegacyUpright(stream);
    } else {
        Slab::read(stream);
    }
    if (version < kVersionSolidFrame) {
        // No frame was stored, so it is derived from the rectangle; a solid without one keeps the
        // frame it has.
        syncFromVerticalPolyLine(false);
    } else {
        readFrame(stream, version);
    }
    // In these versions an outer solid's thickness of -3 becomes 3 with the elevation unchanged;
    // holes keep theirs.
    if (version < kVersionSolidThicknessSigned && !isContained() && getThickness() < 0.0) {
        Slab::setThickness(-getThickness());
    }
    return stream;
}
