/*
 * Keeps a plan polyline that carries a list of moldings in step with an outline on either side,
 * and sweeps the moldings into 3D faces. recalculate() refreshes the molding extents and rebuilds
 * both outlines from them; drawing, bounds, plan moves and storage then use whichever outlines
 * exist. Bit 5 of an edge's line flags decides whether moldings run along it, and build3DFaces()
 * breaks the path into runs at edges that have it set. Sides are counted from the path's
 * direction, so turning or mirroring the path also flips the moldings' side flags.
 */
#include "cad/ExtrusionPolyLine.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>
#include <utility>
#include <vector>

#include "cad/picture.h"
#include "document/FileVersions.h"
#include "document/baseIOStream.h"
#include "document/pictIO.h"
#include "document/plan.h"
#include "draw/drawingContext.h"
#include "foundation/BoundingBox.h"
#include "foundation/Location3.h"
#include "rooms/roomLine.h"
#include "shape/Extrusion.h"
#include "shape/moldingObject.h"
#include "view3d/plan3D.h"

namespace {

// A molding outline's edges lose this mark of the polyline they copy.
constexpr uint8_t kOutlineClearedEdgeFlag = 0x08;
// The room-line side mark that normalised edges lose.
constexpr uint8_t kRoomLineSideMark = 0x04;
// Bytes older files kept in place of fields that went.
constexpr int32_t kRetiredBeforeMoldings = 32;
constexpr int32_t kRetiredAfterOutlines = 16;
// The face category of molding sweeps.

// The right-hand normal of the segment from a to b, as the sweep's
// sideways direction.
Vector3 sweepSideDirection(const Location3& a, const Location3& b)
{
    // Only x and y of the points count. From (0, 0) to (3, 4) the length is 5 and the result is
    // (0.8, -0.6).
    Vector3 out;
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double length = std::hypot(dx, dy);
    if (length > 0.0) {
        out.dx = dy / length;
        out.dy = -dx / length;
    } else {
        // Two points at the same place in plan have no direction; the normal of a segment along +x
        // stands in, so the sweep still gets a unit vector.
        out.dy = -1.0;
    }
    out.length = 1.0;
    out.normalized = 1;
    return out;
}

} // namespace

// --- The molding outline ------------------------------------------------------------

baseIOStream& ExtrusionPolyLineHelper::read(baseIOStream& stream)
{
    // The chain has to be read along with the polyline to leave the stream at the right place; it
    // can be dropped only afterwards.
    polyLineS2::read(stream);
    if (stream.getVersion() < kVersionMoldingOutlineNoChain) {
        deleteContainedChain();
    }
    return stream;
}

void ExtrusionPolyLineHelper::copyEdgeFlags()
{
    for (Line* edge : getEdges()) {
        // The bit is cleared before it is merged in, so a mark gone from the line flags also goes
        // from the object flags.
        const uint8_t mark = edge->getLineFlags() & ExtrusionPolyLine::kNoMoldingEdge;
        edge->setFlags(uint8_t((edge->getFlags() & ~ExtrusionPolyLine::kNoMoldingEdge) | mark));
    }
}

// --- Construction -------------------------------------------------------------------

ExtrusionPolyLine::ExtrusionPolyLine()
{
    setPolyType(kMoldingPolyLineKind);
    setClosed(false);
}

ExtrusionPolyLine::ExtrusionPolyLine(const ExtrusionPolyLine& src, bool copyHoles, bool withEdges)
    : Slab(src, copyHoles, withEdges), ExtrusionObject(src)
{
    // The base classes copy edges and moldings; the outlines are held by unique pointers and need
    // a deep copy of their own.
    copyOutlinesFrom(src);
}

// The base is told to leave out the holes, because copyHoles() adds them as molding polylines.
// There are no outlines yet: recalculate() makes them once a molding projects.
ExtrusionPolyLine::ExtrusionPolyLine(const polyLineS2& src, bool copyHoles) : Slab(src, false)
{
    setClosed(src.isClosed());
    if (copyHoles) {
        this->copyHoles(src);
    }
    setPolyType(kMoldingPolyLineKind);
    syncEdgeFlags();
}

void ExtrusionPolyLine::copyHoles(const polyLineS& src)
{
    // From a hole, the next loop is a sibling and not a hole of its own. Returning here keeps the
    // constructor called below from copying the siblings again for each hole.
    if (src.isContained()) {
        return;
    }
    for (const polyLineS* hole = src.getNextLoop(); hole != nullptr; hole = hole->getNextLoop()) {
        ExtrusionPolyLine* copy = nullptr;
        // The narrower type is tried first: a molding polyline is a polyLineS2 too, and the second
        // branch would lose its moldings.
        if (const auto* molding = dynamic_cast<const ExtrusionPolyLine*>(hole)) {
            copy = new ExtrusionPolyLine(*molding, true);
        } else if (const auto* withHeights = dynamic_cast<const polyLineS2*>(hole)) {
            copy = new ExtrusionPolyLine(*withHeights, true);
        } else {
            // A loop of another type ends the walk, so the loops behind it are not copied either.
            break;
        }
        // A copy that is refused still belongs to this function and has to be deleted; an accepted
        // one passes to the chain.
        if (!addContained(copy, true)) {
            delete copy;
        }
    }
}

void ExtrusionPolyLine::copyOutlinesFrom(const ExtrusionPolyLine& src)
{
    // A null outline copies to null, so assignment also drops an outline that the source lacks.
    auto copyOf = [](const ExtrusionPolyLineHelper* outline) {
        return outline != nullptr ? std::make_unique<ExtrusionPolyLineHelper>(*outline) : nullptr;
    };
    mInnerOutline = copyOf(src.mInnerOutline.get());
    mOuterOutline = copyOf(src.mOuterOutline.get());
}

ExtrusionPolyLine& ExtrusionPolyLine::operator=(const ExtrusionPolyLine& src)
{
    if (this != &src) {
        polyLineS2::operator=(src);
        ExtrusionObject::operator=(src);
        copyOutlinesFrom(src);
    }
    return *this;
}

ExtrusionPolyLine::~ExtrusionPolyLine()
{
    mOuterOutline.reset();
    mInnerOutline.reset();
}

lobject* ExtrusionPolyLine::clone() const
{
    // An object of a derived class gets null rather than a copy cut down to this class, so a
    // derived class needs its own override.
    return typeid(*this) == typeid(ExtrusionPolyLine) ? new ExtrusionPolyLine(*this, false) : nullptr;
}

polyLine* ExtrusionPolyLine::cloneEmpty() const
{
    // The edges stay behind, but the moldings and outlines come along: the constructor copies them
    // whatever withEdges says.
    return typeid(*this) == typeid(ExtrusionPolyLine) ? new ExtrusionPolyLine(*this, false, false) : nullptr;
}

polyLineS* ExtrusionPolyLine::copyAsLoop() const
{
    return typeid(*this) == typeid(ExtrusionPolyLine) ? new ExtrusionPolyLine(*this, false) : nullptr;
}

// --- Edges ----------------------------------------------------------------------------

bool ExtrusionPolyLine::setEdgeMolding(Line& edge, bool on)
{
    const uint8_t marks = kNoMoldingEdge | kNoMoldingCopy;
    // Read before the flags change, so that the answer is true just for a switch from on to off.
    // Line flags 0x20 become 0x00 when switched on and 0x21 when switched off, the latter
    // answering false.
    const bool wasOn = carriesMolding(edge);
    edge.setLineFlags(on ? uint8_t(edge.getLineFlags() & ~marks) : uint8_t(edge.getLineFlags() | marks));
    return wasOn && !on;
}

void ExtrusionPolyLine::syncEdgeFlags()
{
    for (Line* edge : getEdges()) {
        // Giving an edge the state it already has keeps bit 5 and brings bit 0 into line with it:
        // 0x01 becomes 0x00, and 0x20 becomes 0x21.
        setEdgeMolding(*edge, carriesMolding(*edge));
        roomLine& record = edge->getOrCreateRoomLine();
        record.setFlags(uint8_t(record.getFlags() & ~kRoomLineSideMark));
    }
}

bool ExtrusionPolyLine::canMerge(const Line& a, const Line& b) const
{
    return polyLineS::canMerge(a, b) && roomMarksAgree(a, b);
}

bool ExtrusionPolyLine::canJoinWith(const lobject& other) const
{
    if (!Slab::canJoinWith(other)) {
        return false;
    }
    const ExtrusionPolyLine* theirs = dynamic_cast<const ExtrusionPolyLine*>(&other);
    // The other object may be an edge, in which case its owner is compared. If that is no molding
    // polyline either, the base class's consent is enough.
    if (theirs == nullptr) {
        if (const auto* edge = dynamic_cast<const Line*>(&other)) {
            theirs = dynamic_cast<const ExtrusionPolyLine*>(edge->getOwnerPolyLine());
        }
    }
    if (theirs == nullptr || theirs == this) {
        return true;
    }
    auto& mine = const_cast<ExtrusionPolyLine&>(*this);
    auto& their = const_cast<ExtrusionPolyLine&>(*theirs);
    // Elevations are compared exactly, without a tolerance. The casts are there to reach the
    // molding lists.
    return getElevation() == theirs->getElevation() && mine.getMoldings().isEqual(&their.getMoldings());
}

// --- Molding outlines -------------------------------------------------------------------

std::unique_ptr<ExtrusionPolyLineHelper> ExtrusionPolyLine::makeOutline(double offset, bool clearFill) const
{
    // The work is done on a copy, so the polyline keeps its own flags, fill and holes. A negative
    // offset lies to the right of the path, a positive one to its left.
    auto outline = std::make_unique<ExtrusionPolyLineHelper>(*this);
    for (Line* edge : outline->getEdges()) {
        edge->setLineFlags(uint8_t(edge->getLineFlags() & ~kOutlineClearedEdgeFlag));
    }
    if (clearFill) {
        outline->setFillStyleNumber(0);
    }
    outline->deleteContainedChain();
    outline->copyEdgeFlags();
    outline->offsetAllEdges(offset, false, false);
    return outline;
}

void ExtrusionPolyLine::recalculate()
{
    Slab::recalculate();
    // Both outlines go before the new extents are known, so a side where nothing projects any more
    // ends up with none. The projections, top and bottom read below come from
    // updateMoldingBounds(), which therefore has to run first.
    mInnerOutline.reset();
    mOuterOutline.reset();
    updateMoldingBounds();
    const double top = getMoldingTop();
    // With a top of 0 and a bottom of -4, the outlines are placed at 0 with a thickness of 4.
    const double height = getMoldingTop() - getMoldingBottom();
    // Inner moldings lie to the right of the path, outer ones to its left.
    if (getInnerProjection() > 0.0) {
        // This outline is drawn after the polyline and takes fill style 0; the outer one is drawn
        // before it and keeps the polyline's fill.
        mInnerOutline = makeOutline(-getInnerProjection(), true);
    }
    if (getOuterProjection() > 0.0) {
        mOuterOutline = makeOutline(getOuterProjection(), false);
    }
    for (ExtrusionPolyLineHelper* outline : {mInnerOutline.get(), mOuterOutline.get()}) {
        if (outline != nullptr) {
            outline->setElevation(top);
            outline->setThickness(height);
            outline->polyLineS2::recalculate();
        }
    }
}

void ExtrusionPolyLine::showMoldingOutlines(bool show)
{
    const uint16_t flags = getPolyFlagsWord();
    setPolyFlagsWord(show ? uint16_t(flags & ~kHideMoldingOutlines) : uint16_t(flags | kHideMoldingOutlines));
}

void ExtrusionPolyLine::drawObject(drawingContext& context)
{
    const bool outlines = areMoldingOutlinesShown();
    if (outlines && mOuterOutline != nullptr) {
        mOuterOutline->drawObject(context);
    }
    Slab::drawObject(context);
    if (outlines && mInnerOutline != nullptr) {
        mInnerOutline->drawObject(context);
    }
}

void ExtrusionPolyLine::addToBounds(TovelView* view, BoundingBox& box) const
{
    Slab::addToBounds(view, box);
    // The heights are saved before the outlines grow the box, so the outlines count in x and y
    // alone. For a flat polyline at elevation 100 with moldings from -4 to 0, the box ends up from
    // 96 to 100.
    const double low = box.minZ;
    const double high = box.maxZ;
    for (const ExtrusionPolyLineHelper* outline : {mInnerOutline.get(), mOuterOutline.get()}) {
        if (outline != nullptr) {
            outline->growBounds(view, box);
        }
    }
    auto& self = const_cast<ExtrusionPolyLine&>(*this);
    self.updateMoldingBounds();
    box.minZ = std::min(low, getElevation() + getMoldingBottom());
    box.maxZ = std::max(high, getElevation() + getMoldingTop());
}

void ExtrusionPolyLine::mirror(const pvector& axis)
{
    // A molding south of an eastward path is on its right. Mirrored on an east-west line it
    // belongs to the north, on the left, so the side flags must flip with the geometry.
    toggleMoldingSides();
    Slab::mirror(axis);
}

void ExtrusionPolyLine::reverse(bool keepFirst)
{
    Slab::reverse(keepFirst);
    // South of an eastward path is its right side, but once the path runs west it is the left one;
    // without the flip the moldings would jump across.
    toggleMoldingSides();
}

// --- Plans and materials ------------------------------------------------------------------

void ExtrusionPolyLine::moveToPlan(basePlan* target, basePlan* sourcePlan)
{
    // Moldings and outlines are not plan objects of their own, so they have to be taken along
    // here. An outline leaves its old plan before it is attached to the new one.
    initMoldingsForPlan(target, sourcePlan);
    for (ExtrusionPolyLineHelper* outline : {mInnerOutline.get(), mOuterOutline.get()}) {
        if (outline != nullptr) {
            outline->detach();
            outline->attachToPlan(target);
        }
    }
    Slab::moveToPlan(target, sourcePlan);
}

void ExtrusionPolyLine::joinPlan(basePlan* target)
{
    SparsePtrArray<moldingObject*>::iterator it(getMoldings());
    while (moldingObject* molding = it.next()) {
        molding->attachToPlan(target);
    }
    for (ExtrusionPolyLineHelper* outline : {mInnerOutline.get(), mOuterOutline.get()}) {
        if (outline != nullptr) {
            outline->attachToPlan(target);
        }
    }
    Slab::joinPlan(target);
}

void ExtrusionPolyLine::moveToPlan(plan* target, plan* source)
{
    // The casts select the basePlan overload; without them this function would call itself without
    // end.
    moveToPlan(static_cast<basePlan*>(target), static_cast<basePlan*>(source));
}

void ExtrusionPolyLine::joinPlan(plan* target)
{
    joinPlan(static_cast<basePlan*>(target));
}

void ExtrusionPolyLine::addMaterialListItems(matList& list)
{
    // Slab's version is not called, so the rows come from the moldings alone.
    ExtrusionObject::addMaterialListItems(list);
}

// --- 3D faces ------------------------------------------------------------------------------

void ExtrusionPolyLine::build3DFaces(plan3D& model)
{
    const std::vector<Line*> edges = getEdges();
    if (edges.empty()) {
        return;
    }
    const ScopedPlan3DFaceBuild build(model);
    // The runs of consecutive edges that carry moldings; a closed polyline
    // whose every edge carries them runs once round.
    std::vector<std::vector<Location2>> runs;
    const size_t n = edges.size();
    size_t start = 0;
    if (isClosed()) {
        // Starting at an edge without moldings keeps a run that crosses the closing point in one
        // piece. With four edges and only edge 1 bare, start is 1 and the order 1, 2, 3, 0 gives
        // one run of edges 2, 3 and 0. If all edges carry moldings, start reaches n and the modulo
        // below begins at edge 0.
        while (start < n && carriesMolding(*edges[start])) {
            ++start;
        }
    }
    const bool allCarry = isClosed() && start == n;
    std::vector<Location2> run;
    for (size_t k = 0; k < n; ++k) {
        const Line& edge = *edges[(start + k) % n];
        if (!carriesMolding(edge)) {
            if (run.size() >= 2) {
                runs.push_back(std::move(run));
            }
            // The vector may just have been moved from; clearing it gives it a known, empty state
            // for the next run.
            run.clear();
            continue;
        }
        // The start point is added once for a run; after that each edge adds its end, so k edges
        // give k + 1 points.
        if (run.empty()) {
            run.push_back(edge.getStart());
        }
        run.push_back(edge.getEndPoint(ENDV));
    }
    if (run.size() >= 2) {
        runs.push_back(std::move(run));
    }
    const int32_t planIndex = getPictureIndex() >= 0 ? getPictureIndex() : -1;
    SparsePtrArray<moldingObject*>::iterator it(getMoldings());
    while (const moldingObject* molding = it.next()) {
        const double height = molding->getHeight();
        const double projection = molding->getProjection();
        // A molding without height or projection has no cross-section to sweep.
        if (height <= 0.0 || projection <= 0.0) {
            continue;
        }
        // With reference 1 the elevation names the molding's bottom, otherwise its top. For a
        // polyline at 100 and a molding of elevation 0 and height 4, z is 100 in the first case
        // and 96 in the second.
        const double top = molding->getElevationReference() == 1 ? molding->getElevation() + height
                                                                  : molding->getElevation();
        const double z = getElevation() + top - height;
        // A rectangle in five x, y pairs, the last repeating the first: x leads away from the
        // path, y up from the molding's bottom at z.
        const double profile[10] = {0.0, 0.0, projection, 0.0, projection, height, 0.0, height, 0.0, 0.0};
        for (const std::vector<Location2>& points : runs) {
            std::vector<Location3> path;
            path.reserve(points.size());
            for (const Location2& p : points) {
                path.emplace_back(p.x, p.y, z);
            }
            // An outer molding runs along the reversed path, whose right is
            // the polyline's left.
            if (molding->getSideFlag() == 0) {
                std::reverse(path.begin(), path.end());
            }
            // A full round needs no end caps, as its last point meets its first. A run that stops
            // at a bare edge is open and gets both.
            const bool round = allCarry && path.size() > 2;
            Extrusion sweep;
            // The engine borrows the path's memory, so path has to stay alive and unchanged until
            // build() returns.
            sweep.l3 = path.data();
            sweep.pathCount = int32_t(path.size());
            sweep.outVectors = {sweepSideDirection(path[0], path[1]),
                                sweepSideDirection(path[path.size() - 2], path[path.size() - 1])};
            sweep.setProfile(profile, 10, 10, false);
            sweep.closedPath = round;
            sweep.startCap = !round;
            sweep.endCap = !round;
            sweep.faceType = getMoldingFaceKind();
            sweep.faceId = planIndex;
            sweep.faceMaterial = molding->getMaterialNumber(0);
            sweep.faceOwner = this;
            sweep.build(&model);
        }
    }
}

// --- Storage ---------------------------------------------------------------------------------

baseIOStream& ExtrusionPolyLine::write(baseIOStream& stream)
{
    polyLineS2::write(stream);
    writeMoldingList(stream);
    for (ExtrusionPolyLineHelper* outline : {mInnerOutline.get(), mOuterOutline.get()}) {
        // The byte tells readOutline() whether an outline follows. The inner one goes first, and
        // read() relies on that order.
        stream.writeUInt8(outline != nullptr ? 1 : 0);
        if (outline != nullptr) {
            outline->write(stream);
        }
    }
    return stream;
}

void ExtrusionPolyLine::readOutline(baseIOStream& stream, std::unique_ptr<ExtrusionPolyLineHelper>& outline)
{
    if (stream.readUInt8() != 1) {
        return;
    }
    // The outline is read into a fresh object and handed over when complete, so a read that throws
    // leaves the present one as it was.
    auto fresh = std::make_unique<ExtrusionPolyLineHelper>();
    fresh->read(stream);
    outline = std::move(fresh);
}

baseIOStream& ExtrusionPolyLine::read(baseIOStream& stream)
{
    const int32_t v = stream.getVersion();
    polyLineS2::read(stream);
    readMoldingList(stream);
    if (v < kVersionExtrusionMoldings) {
        stream.skip(kRetiredBeforeMoldings);
        // convertAfterRead() later looks at this value to learn whether another record follows.
        setTypeValue(1, stream.readInt32());
    }
    if (v < kVersionLayerMoldingsColor && getEffectiveLayerId() == LayerID(0)) {
        assignLayerId(LayerID(-55));
    }
    if (v > kVersionMoldingOutlinesLast) {
        readOutline(stream, mInnerOutline);
        readOutline(stream, mOuterOutline);
        if (v < kVersionMoldingOutlinesUnpadded) {
            stream.skip(kRetiredAfterOutlines);
        }
    } else {
        // These files hold no outlines, so they are built here. The edge flags are settled first
        // because makeOutline() copies them.
        syncEdgeFlags();
        recalculate();
    }
    // When the stored outlines are kept, recalculate() is not called here, so the extents have to
    // be taken from the list just read.
    updateMoldingBounds();
    // Outlines from files before this version are replaced even if they were read above.
    if (v < kVersionMoldingOutlinesCurrent) {
        recalculate();
    }
    return stream;
}

void ExtrusionPolyLine::convertAfterRead(pictIO& file)
{
    if (file.getVersion() >= kVersionExtrusionMoldings || getTypeValue(1) == 0) {
        return;
    }
    int16_t length = 0;
    file.readRecord(length, false);
}
