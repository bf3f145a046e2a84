/*
 * Stores, moves, draws and bounds a polyline that shows another floor through a placement
 * transform. An update turns the difference between the reference segment and the first edge into
 * a placement and hands it to the footprints of the same group. Each of them undoes its old
 * placement before it takes the new one, so mTransform has to match where the edges stand. Drawing
 * looks up the floor by its index and keeps the pointer; bounds and redraw requests rely on that
 * pointer and do without the floor while it is null.
 */
#include "cad/footPrint.h"

#include <cmath>

#include "cad/picture.h"
#include "document/Document.h"
#include "document/FileVersions.h"
#include "document/PlanObjects.h"
#include "document/baseIOStream.h"
#include "document/basePlan.h"
#include "document/plan.h"
#include "draw/drawingContext.h"
#include "foundation/BoundingBox.h"
#include "foundation/Location3.h"
#include "foundation/TransformTypes.h"
#include "foundation/Units.h"
#include "foundation/devTrans.h"
#include "shell/TovelView.h"

namespace {

// How deep footprints are drawing their floors on this thread: a footprint
// inside a floor being drawn for another draws its outline only, so that a
// floor that shows itself, or two floors that show each other, end.
thread_local int tFootprintFloorDepth = 0;

// The destructor lowers the count on every way out of drawing, exceptions included; a copy would
// lower it twice for one raise, so copying is ruled out.
struct FloorDrawingScope {
    FloorDrawingScope() { ++tFootprintFloorDepth; }
    ~FloorDrawingScope() { --tFootprintFloorDepth; }
    FloorDrawingScope(const FloorDrawingScope&) = delete;
    FloorDrawingScope& operator=(const FloorDrawingScope&) = delete;
};

} // namespace

baseIOStream& footPrint::read(baseIOStream& stream)
{
    // Earlier builds wrote footprints as records without data: the
    // footprint keeps its defaults.
    if (stream.hasRecordLength() && stream.bytesLeftInRecord() == 0) {
        return stream;
    }
    polyLine::read(stream);
    const int32_t v = stream.getVersion();
    mReference.read(stream);
    // Each skip steps over bytes that only older layouts hold; without it, or with it moved, the
    // later fields would be read from the wrong place.
    if (v < kVersionObjectUnpadded) {
        stream.skip(96);
    }
    if (v < kVersionFootprintPacked) {
        stream.skip(4);
    }
    const int16_t floor = stream.readInt16();
    // The index is read even where the version does not use it, to keep the stream in step, and is
    // then replaced by 1.
    mFloorIndex = v < kVersionFootprintFloorIndex ? int16_t(1) : floor;
    const int16_t group = stream.readInt16();
    // A stored -1 or 300 is outside the range and comes back as group 0.
    mGroup = v <= kVersionFootprintGroupLast || group < 0 || group > 255 ? int16_t(0) : group;
    if (v < kVersionFootprintPacked) {
        stream.skip(2);
    }
    mTransform.read(stream);
    if (v < kVersionObjectUnpadded) {
        stream.skip(5);
    }
    mShowFloor = stream.readUInt8();
    mReducedLayers = v >= kVersionFootprintPacked ? stream.readUInt8() : uint8_t(1);
    if (v >= kVersionFootprintOutline) {
        mShowOutline = stream.readUInt8();
        mFloorEnabled = stream.readUInt8();
    } else {
        mShowOutline = 0;
        mFloorEnabled = 1;
    }
    return stream;
}

// Writes the newest layout only, without padding. The four switches go out in the order read takes
// them, which is not the order of the members.
baseIOStream& footPrint::write(baseIOStream& stream)
{
    polyLine::write(stream);
    mReference.write(stream);
    stream.writeInt16(mFloorIndex);
    stream.writeInt16(mGroup);
    mTransform.write(stream);
    stream.writeUInt8(mShowFloor);
    stream.writeUInt8(mReducedLayers);
    stream.writeUInt8(mShowOutline);
    stream.writeUInt8(mFloorEnabled);
    return stream;
}

int32_t footPrint::update(int32_t flags)
{
    const int32_t result = polyLine::update(flags);
    moveGroup();
    return result;
}

void footPrint::moveGroup()
{
    const Line* first = getFirstLine();
    if (first != nullptr) {
        const Vector2& from = mReference.getVector();
        const Vector2& to = first->getPvector().getVector();
        ::transform motion;
        // The dot and cross of the two directions serve as cosine and sine of the turn, so nothing
        // is scaled. The turn leaves the reference start in place, and the shift then carries it
        // onto the first edge: from (10, 0) to (15, 20) it is (5, 20).
        motion.setRotationAbout(mReference.getStart(), from.dot(to), from.cross(to));
        const Location2 start = first->getStart();
        motion.applyOperation(::transform::kTranslate, start.x - mReference.getStart().x,
                              start.y - mReference.getStart().y);
        // Set before the loop, which can also meet this footprint: its undo and its new placement
        // then cancel out, and edges that already stand in place do not move twice.
        mTransform = motion;
    }
    picture* holder = getPicture();
    if (holder == nullptr) {
        applyGroupMotion(mTransform);
        return;
    }
    const SparsePtrArray<lobject*>& objects = holder->getObjectList();
    for (int32_t i = 0; i < objects.size(); ++i) {
        lobject* object = objects.getAt(i);
        if (object != nullptr && object->which() == kType) {
            auto* partner = static_cast<footPrint*>(object);
            if (partner->mGroup == mGroup) {
                partner->applyGroupMotion(mTransform);
            }
        }
    }
}

void footPrint::applyGroupMotion(const ::transform& placement)
{
    if (mSourcePlan != nullptr) {
        mSourcePlan->invalidateObject(this, -1, true);
    }
    ::transform undo;
    undo.makeInverse(mTransform);
    ::transform motion;
    // The undo acts first and the new placement second, which carries the edges from old to new
    // without a stored copy of their unplaced points.
    motion.makeProduct(placement, undo);
    for (Line* edge : getEdges()) {
        const pvector& segment = edge->getPvector();
        double length = segment.getVector().length;
        const bool tiny = std::fabs(length) < 1e-6;
        const Vector2& d = segment.getVector();
        const Location2 a = segment.getStart();
        // An edge of almost no length gives no usable direction, so it is mapped as if one unit
        // long and gets its own length back below.
        const double used = tiny ? 1.0 : length;
        const Location2 b(a.x + d.dx * used, a.y + d.dy * used);
        const Location2 ma = motion.mapPoint(a);
        const Location2 mb = motion.mapPoint(b);
        double mapped = std::hypot(mb.x - ma.x, mb.y - ma.y);
        double dx = 0.0;
        double dy = 1.0;
        if (mapped > 0.0) {
            dx = (mb.x - ma.x) / mapped;
            dy = (mb.y - ma.y) / mapped;
        }
        if (tiny) {
            mapped = length;
        }
        // Only a tiny negative length gets here, since hypot yields none; the direction flips to
        // keep the length positive.
        if (mapped < 0.0) {
            mapped = -mapped;
            dx = -dx;
            dy = -dy;
        }
        edge->setPvector(pvector(ma, Vector2(dx, dy, mapped)));
    }
    recalculate();
    if (mSourcePlan != nullptr) {
        mSourcePlan->invalidateObject(this, 2, true);
    }
    // Comes last because the undo above needs the old placement.
    mTransform = placement;
}

void footPrint::drawObject(drawingContext& context)
{
    const bool singleColour = context.isSingleColorMode();
    if (mShowOutline != 0 || singleColour) {
        drawOutline(context);
    }
    TovelView* view = context.getViewPtr();
    if (view == nullptr) {
        return;
    }
    Document* document = view->getDocument();
    // Looked up before the switches are tested, so the pointer is fresh even when the floor stays
    // hidden. An index out of range, such as the default -1, gives null.
    mSourcePlan = document != nullptr && mFloorIndex >= 0 && mFloorIndex < document->getFloorCount()
                      ? document->getFloorPlan(mFloorIndex)
                      : nullptr;
    if (mSourcePlan == nullptr || singleColour || mShowFloor == 0 || mFloorEnabled == 0) {
        return;
    }
    if (tFootprintFloorDepth > 0) {
        // Inside a floor drawn for a footprint: the outline only.
        if (mShowOutline == 0) {
            drawOutline(context);
        }
        return;
    }
    devTrans placed(context.getTransform());
    ::transform forward;
    forward.makeProduct(context.getTransform().getTransform(), mTransform);
    placed.setPlanTransform(forward);
    const drawingContext::transformSelector selected(context, placed);
    const ContextRect& visible = context.getVisibleRect();
    const FloorDrawingScope drawingFloor;
    drawSheetObjects(*mSourcePlan, context, DoubleRect{visible.left, visible.top, visible.right, visible.bottom});
}

void footPrint::addToBounds(TovelView* view, BoundingBox& box) const
{
    if (mShowFloor != 0 && mFloorEnabled != 0 && mReducedLayers == 0 && mSourcePlan != nullptr && view != nullptr) {
        BoundingBox floorBox(box.kind);
        if (getSheetExtents(*mSourcePlan, *view, floorBox)) {
            // All four corners are needed once the floor is turned: a square from 0 to 10 turned
            // by 45 degrees about the origin has its minimum and maximum corners both at x = 0,
            // and only the other two give the width.
            for (const Location2& corner :
                 {Location2(floorBox.minX, floorBox.minY), Location2(floorBox.maxX, floorBox.minY),
                  Location2(floorBox.maxX, floorBox.maxY), Location2(floorBox.minX, floorBox.maxY)}) {
                const Location2 mapped = mTransform.mapPoint(corner);
                box.extendPoint(Location3(mapped.x, mapped.y, 0.0));
            }
            return;
        }
    }
    BoundingBox own(box.kind);
    polyLine::addToBounds(view, own);
    // An empty box has its minimum above its maximum; growing it would add false corners.
    if (own.minX > own.maxX) {
        return;
    }
    const double grow = 30.0 * gRoundUnitsPerInch;
    box.extendPoint(Location3(own.minX - grow, own.minY - grow, 0.0));
    box.extendPoint(Location3(own.maxX + grow, own.maxY + grow, 0.0));
}
