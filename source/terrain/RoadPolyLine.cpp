/*
 * Keeps a road as two lines that must agree: a centre line, and an outline laid around it at half
 * the width on each side. For a drawn road the centre line is the source: edits change it, then
 * rebuildEdges deletes the outline and makes it anew, carrying dimension marks, arrow references
 * and joints over to the new edges. With kAreaRoadFlag set the outline itself is the source and
 * edits go straight to it. Hit tests choose between the two lines by search mode. Joints are read
 * as slot numbers and become live links once the other roads can be looked up.
 */
#include "terrain/RoadPolyLine.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
#include <limits>
#include <typeinfo>
#include <vector>

#include "cad/Line.h"
#include "cad/Spline.h"
#include "edit/EditSelectionMarks.h"
#include "edit/edit.h"
#include "document/FileVersions.h"
#include "document/baseIOStream.h"
#include "error/MessagingSystem.h"
#include "model/FindInfo.h"
#include "cad/picture.h"
#include "dimensions/dimenLine.h"
#include "document/Document.h"
#include "document/basePlan.h"
#include "model/ArrowRecord.h"
#include "model/RelativeReference.h"
#include "model/idManager.h"
#include "terrain/RoadEdge.h"
#include "terrain/RoadJoint.h"

namespace TerrainSpace {

namespace {

// A road outline without the cap of the end asked for.
constexpr long long kNoEndEdge = 314010003;

// The points of one side of the centre line at the signed offset (left
// positive): each edge moved across, neighbours joined where their lines
// cross (at the moved end when they run parallel).
std::vector<Location2> sidePoints(const std::vector<Line*>& edges, double offset)
{
    std::vector<Location2> points;
    std::vector<pvector> moved;
    for (const Line* edge : edges) {
        const pvector box = edge->getBox();
        const Vector2& d = box.getVector();
        // The shift runs along (-dy, dx), the direction turned a quarter to the left. With
        // direction (1, 0) and offset 5 a start at (0, 0) moves to (0, 5); offset -5 moves it to
        // (0, -5), the right side.
        const Location2 start(box.getStart().x - d.dy * offset, box.getStart().y + d.dx * offset);
        moved.emplace_back(start, d);
    }
    if (moved.empty()) {
        return points;
    }
    // n edges give n + 1 points: the moved start, one point for each inner corner, and the moved
    // end. rebuildOutline counts on both sides having the same number.
    points.push_back(moved.front().getStart());
    for (size_t i = 1; i < moved.size(); ++i) {
        const pvector& a = moved[i - 1];
        const pvector& b = moved[i];
        const Vector2& da = a.getVector();
        const Vector2& db = b.getVector();
        const double cross = da.dx * db.dy - da.dy * db.dx;
        // For parallel lines the divisor below would be zero or close to it, and the crossing
        // would lie at infinity or far away.
        if (std::fabs(cross) < 1e-12) {
            points.push_back(a.getEndPoint(ENDV));
            continue;
        }
        // t is how far along the first moved line the crossing lies. Say the centre line runs
        // along (1, 0) from (0, 0), turns to (0, 1) at (10, 0), and the offset is 5: the moved
        // lines start at (0, 5) and (5, 0), cross is 1, t is 5 and the corner is (5, 5).
        const double t = ((b.getStart().x - a.getStart().x) * db.dy - (b.getStart().y - a.getStart().y) * db.dx) / cross;
        points.emplace_back(a.getStart().x + da.dx * t, a.getStart().y + da.dy * t);
    }
    points.push_back(moved.back().getEndPoint(ENDV));
    return points;
}

// The points of one side of a closed centre line at the signed offset: each
// corner where the moved lines of its two edges cross.
std::vector<Location2> ringPoints(const std::vector<Line*>& edges, double offset)
{
    std::vector<pvector> moved;
    for (const Line* edge : edges) {
        const pvector box = edge->getBox();
        const Vector2& d = box.getVector();
        moved.emplace_back(Location2(box.getStart().x - d.dy * offset, box.getStart().y + d.dx * offset), d);
    }
    std::vector<Location2> points;
    // Corner i lies between edge i - 1 and edge i. Adding the size before the modulo keeps the
    // unsigned index from wrapping below zero, so corner 0 pairs the last edge with the first. n
    // edges therefore give n points, with no separate ends.
    for (size_t i = 0; i < moved.size(); ++i) {
        const pvector& a = moved[(i + moved.size() - 1) % moved.size()];
        const pvector& b = moved[i];
        const Vector2& da = a.getVector();
        const Vector2& db = b.getVector();
        const double cross = da.dx * db.dy - da.dy * db.dx;
        if (std::fabs(cross) < 1e-12) {
            points.push_back(b.getStart());
            continue;
        }
        const double t = ((b.getStart().x - a.getStart().x) * db.dy - (b.getStart().y - a.getStart().y) * db.dx) / cross;
        points.emplace_back(a.getStart().x + da.dx * t, a.getStart().y + da.dy * t);
    }
    return points;
}

// Replaces the outline's edges by the closed ring through the points, each
// edge of the kind.
void setRing(polyLineS2& outline, const std::vector<Location2>& points, int16_t kind)
{
    // Edges are appended here and none are removed, so the outline must be empty on entry:
    // rebuildOutline and makeLoopFrom both call deleteAllEdges first. The modulo makes the last
    // edge run back to the first point.
    for (size_t i = 0; i < points.size(); ++i) {
        auto* edge = new Line(pvector(points[i], points[(i + 1) % points.size()]));
        // setUtility hands back the record that was on the edge before, which is deleted here; the
        // edge keeps the new one.
        delete edge->setUtility(new RoadEdge(kind));
        outline.appendEdge(edge);
    }
    outline.setClosed(true);
}

} // namespace

namespace {

// Every road polyline made, by any constructor, in any thread.
std::atomic<uint64_t> gRoadPolyLinesMade{0};

} // namespace

uint64_t RoadPolyLine::madeCount()
{
    // Relaxed order is enough because the number stands alone: no other data is published or read
    // on the strength of it.
    return gRoadPolyLinesMade.load(std::memory_order_relaxed);
}

RoadPolyLine::RoadPolyLine() : TerrainFeature(0), mCentre(std::make_unique<RoadCenterLine>(this))
{
    gRoadPolyLinesMade.fetch_add(1, std::memory_order_relaxed);
    // Drawing the road gives the centre line its first edge; the empty
    // lines' boxes are the ones they read back with.
    mCentre->deleteAllEdges();
    mCentre->recalculate();
    polyLine::recalculate();
}

// Copies the outline through the base class and the centre line edge by edge, into a centre line
// that has this road as its owner. The joints are not copied, so the new road starts unjoined. The
// copy also drops kDefaultsTemplateFlag while it keeps the other road settings.
RoadPolyLine::RoadPolyLine(const RoadPolyLine& other)
    : TerrainFeature(other), mCentre(std::make_unique<RoadCenterLine>(this)), mRoadData(other.mRoadData)
{
    gRoadPolyLinesMade.fetch_add(1, std::memory_order_relaxed);
    mCentre->deleteAllEdges();
    mCentre->copyEdgesFrom(*other.mCentre);
    mCentre->setClosed(other.mCentre->isClosed());
    mRoadData.roadFlags &= ~kDefaultsTemplateFlag;
}

// Delegates to the copy constructor, which does the counting, so the road is counted once. Just
// the outline is replaced by the shape; the centre line remains the other road's. Unless areaRoad
// is set, the next rebuildEdges therefore discards the shape and draws the outline from that
// centre line again.
RoadPolyLine::RoadPolyLine(const RoadPolyLine& other, const polyLine& shape, bool areaRoad) : RoadPolyLine(other)
{
    takeShape(shape);
    if (areaRoad) {
        setEditedByOutline(true);
    }
}

void RoadPolyLine::takeShape(const polyLine& shape)
{
    deleteAllEdges();
    copyEdgesFrom(shape);
    // The closed state is set on its own after the edges are copied, since this line may have been
    // closed or open before.
    setClosed(shape.isClosed());
}

// The caller owns the road returned. It is not marked as an area road here; makeLoopFrom sets that
// itself afterwards.
RoadPolyLine* RoadPolyLine::cloneWithShape(const polyLine& shape) const
{
    auto* copy = new RoadPolyLine(*this, shape, false);
    copy->setFillStyleNumber(0);
    return copy;
}

// Gives the line that edits must change. Changes made to the outline of a drawn road are lost at
// the next rebuildEdges, so callers should go through this rather than take the road itself.
polyLineS2& RoadPolyLine::getDefiningLine()
{
    return isEditedByOutline() ? static_cast<polyLineS2&>(*this) : static_cast<polyLineS2&>(*mCentre);
}

const polyLineS2& RoadPolyLine::getDefiningLine() const
{
    return isEditedByOutline() ? static_cast<const polyLineS2&>(*this) : static_cast<const polyLineS2&>(*mCentre);
}

void RoadPolyLine::setLayerId(LayerID id)
{
    TerrainFeature::setLayerId(id);
    mCentre->setLayerId(id);
}

// Takes the road out of its joints before its own parts go. mJoints holds joints in which this
// road is the joined one, the target, or both, and each joint is told which of its roads is going
// before it is deleted. The loop reads the back afresh on each pass and relies on a deleted joint
// leaving mJoints.
RoadPolyLine::~RoadPolyLine()
{
    while (!mJoints.empty()) {
        RoadJoint* joint = mJoints.back();
        joint->mJoinedGoing = joint->mJoinedGoing || joint->mJoined == this;
        joint->mTargetGoing = joint->mTargetGoing || joint->mTarget == this;
        joint->mQuiet = true;
        delete joint;
    }
    // The centre line is destroyed after this body has run, as a member; without an owner it can
    // no longer reach a road that is half gone.
    mCentre->setOwnerRoad(nullptr);
}

// Near means within half the width of the end point of the centre line, a disc as wide as the
// road. An area road has no ends and answers false, as does a road without centre edges. The edge
// is written just when the answer is true, so callers must set their pointer beforehand.
bool RoadPolyLine::isNearEnd(int16_t end, const Location2& point, Line** edge) const
{
    const std::vector<Line*> edges = mCentre->getEdges();
    if (isEditedByOutline() || edges.empty()) {
        return false;
    }
    Line* at = end == 0 ? edges.front() : edges.back();
    const double d = point.distanceTo(end == 0 ? at->getStart() : at->getEndPoint(ENDV));
    const double half = getWidth() / 2.0;
    // Equal within a thousand rounding steps of the smaller.
    const double tolerance = std::min(d, half) * 1000.0 * std::numeric_limits<double>::epsilon();
    // For a width of 10 the limit is 5 and the tolerance near it about 1.1e-12, so a point exactly
    // on the rim still counts when rounding puts it a hair outside.
    if (d < half || std::fabs(d - half) <= tolerance) {
        if (edge != nullptr) {
            *edge = at;
        }
        return true;
    }
    return false;
}

// Compares the exact run-time types, so a road of a derived class does not join with one of its
// base class.
bool RoadPolyLine::canJoinWith(const RoadPolyLine& other) const
{
    return typeid(*this) == typeid(other);
}

// An area road has no width of its own to compare, so it matches every road. Otherwise the widths
// must be exactly equal, without a tolerance.
bool RoadPolyLine::hasSameWidth(const RoadPolyLine& other) const
{
    return isEditedByOutline() || other.isEditedByOutline() || getWidth() == other.getWidth();
}

polyLine& RoadPolyLine::getGeometryPolyLine()
{
    if (isEditedByOutline()) {
        return *this;
    }
    return *mCentre;
}

// Zero, negative and NaN widths all fail the comparison and become 1.0, so the offsets of the two
// sides stay apart. The outline is not redrawn here; a caller that changes a drawn road must call
// rebuildEdges next, as setSizeIndex does.
void RoadPolyLine::setWidth(double width)
{
    mRoadData.width = width > 0.0 ? width : 1.0;
}

// Switches the flag and nothing else: the outline keeps its edges and their kinds. Use
// makeFreeOutline to also strip the side and cap kinds.
void RoadPolyLine::setEditedByOutline(bool on)
{
    mRoadData.roadFlags = on ? (mRoadData.roadFlags | kAreaRoadFlag) : (mRoadData.roadFlags & ~kAreaRoadFlag);
}

void RoadPolyLine::setEndEdge(int32_t value, const Location2& start, const Location2& end)
{
    if (isEditedByOutline()) {
        TerrainFeature::setEndEdge(value, start, end);
        return;
    }
    // A centre line without edges has no end edge to replace, so the first call appends one. That
    // edge alone gives the outline its four edges: two caps and two sides.
    if (mCentre->getEdges().empty()) {
        mCentre->appendEdge(new Line(pvector(start, end)));
    } else {
        mCentre->setEndEdge(value, start, end);
    }
    rebuildEdges();
}

// The centre line is updated before the outline is rebuilt from it, and the base class comes last
// so that it works on the finished outline. An area road has nothing to rebuild and just checks
// its joints again.
int32_t RoadPolyLine::update(int32_t flags)
{
    if (isEditedByOutline()) {
        revalidateJoints(*this, false);
    } else {
        // The qualified name calls the polyLineS2 version directly, passing by an override in the
        // centre line's own class.
        mCentre->polyLineS2::update(flags);
        rebuildEdges();
    }
    return TerrainFeature::update(flags);
}

// The order matters. Rebuilding deletes the edges that dimension marks point to and that arrow
// references name by id, so these are noted by position and detached first, then tied to the new
// edge at the same position.
void RoadPolyLine::rebuildEdges()
{
    const std::vector<HeldReference> held = holdOutlineReferences();
    rebuildOutline();
    restoreOutlineReferences(held);
    // Its extent and area are those of the new outline.
    recalculate();
}

// Draws the outline and its inner loop from the centre path. Joints must let go of the edges
// before they are deleted, and are checked against the new ones at both exits, after which
// onOutlineRebuilt runs on the complete outline. Call it through rebuildEdges, or dimensions and
// arrows are left on deleted edges.
void RoadPolyLine::rebuildOutline()
{
    // The pieces of this outline that joints lie on go with it.
    forgetJointEdges(*this);
    deleteAllEdges();
    rebuildLoops();
    const std::vector<Line*> edges = getCentrePath();
    // A closed centre line becomes two rings without caps: the left side as this outline and the
    // right side as a loop. With fewer than three edges there is no ring to make, so it is drawn
    // as an open road.
    if (mCentre->isClosed() && edges.size() >= 3) {
        setRing(*this, ringPoints(edges, mRoadData.width / 2.0), RoadEdge::kLeftSide);
        std::vector<Location2> inner = ringPoints(edges, -mRoadData.width / 2.0);
        // Reversing the points makes the loop run the opposite way round to the outline.
        std::reverse(inner.begin(), inner.end());
        linkAsLoop(makeLoopFrom(inner, RoadEdge::kRightSide));
        revalidateJoints(*this, false);
        onOutlineRebuilt();
        return;
    }
    std::vector<Location2> ring = sidePoints(edges, mRoadData.width / 2.0);
    const std::vector<Location2> right = sidePoints(edges, -mRoadData.width / 2.0);
    // The right side is added backwards, so the points go up the left side and come back down the
    // right, one continuous ring.
    ring.insert(ring.end(), right.rbegin(), right.rend());
    if (ring.size() >= 3) {
        // The cap across the start (from the right side to the left), the
        // left side's edges, the cap across the end, and the right side's
        // edges back to where the outline began.
        const size_t count = ring.size();
        // With two centre edges each side has 3 points, count is 6 and sideEdges is 2. Edges i = 0
        // and 1 are the left side, i = 2 is the end cap from left to right, i = 3 and 4 are the
        // right side, and i = 5 is the start cap.
        const size_t sideEdges = count / 2 - 1;
        for (size_t n = 0; n < count; ++n) {
            // Starting one place back puts the start cap first: for count 6, n = 0 gives i = 5,
            // the edge from the last point to the first. Edge 0 of an open road's outline is thus
            // its start cap however many edges follow.
            const size_t i = (n + count - 1) % count;
            auto* edge = new Line(pvector(ring[i], ring[(i + 1) % count]));
            int16_t kind = RoadEdge::kLeftSide;
            if (n == 0) {
                kind = RoadEdge::kEndCapAtStart;
            } else if (i == sideEdges) {
                kind = RoadEdge::kEndCapAtEnd;
            } else if (i > sideEdges) {
                kind = RoadEdge::kRightSide;
            }
            delete edge->setUtility(new RoadEdge(kind));
            appendEdge(edge);
        }
    }
    setClosed(true);
    revalidateJoints(*this, false);
    onOutlineRebuilt();
}

// The path the outline follows: the edges of the curve when the centre line has one with edges,
// else its straight edges. The pointers belong to the centre line or its curve, so do not keep
// them across an edit.
std::vector<Line*> RoadPolyLine::getCentrePath() const
{
    if (spline* curve = mCentre->getCurrentSpline()) {
        std::vector<Line*> path = curve->getEdges();
        if (!path.empty()) {
            return path;
        }
    }
    return mCentre->getEdges();
}

lobject* RoadPolyLine::convertToSpline(lobject*& leftover)
{
    if (isEditedByOutline()) {
        // Works on a copy of the list, since deleting a joint changes mJoints. The joints that tie
        // an end of this road go; those of other roads lying on this outline are left for now.
        const std::vector<RoadJoint*> joints = mJoints;
        for (RoadJoint* joint : joints) {
            if (joint->getJoinedRoad() == this) {
                delete joint;
            }
        }
        return TerrainFeature::convertToSpline(leftover);
    }
    // The leftover passed in is deleted unless it is this road itself, which is still needed. For
    // a drawn road both the leftover and the result are then this road, because the curve goes
    // into the centre line and the outline just follows it.
    if (leftover != nullptr && leftover != this) {
        delete leftover;
    }
    leftover = this;
    lobject* centreLeftover = nullptr;
    mCentre->convertToSpline(centreLeftover);
    rebuildEdges();
    recalculate();
    return this;
}

// Lists what rebuildOutline replaces, the outline first and then the loops. The test for medians
// must stay the same as in rebuildLoops: those loops survive, so counting them would shift the
// positions by which references are held and restored.
std::vector<polyLine*> RoadPolyLine::rebuiltLoops()
{
    std::vector<polyLine*> loops{this};
    if (isContained()) {
        return loops;
    }
    for (polyLineS* loop = getNextLoop(); loop != nullptr; loop = loop->getNextLoop()) {
        const auto* road = dynamic_cast<const RoadPolyLine*>(loop);
        if (road == nullptr || (road->getRoadFlags() & kMedianFlag) == 0) {
            loops.push_back(loop);
        }
    }
    return loops;
}

namespace {

// The plan whose dimensions may measure the road: its own, else its
// picture's.
basePlan* homePlanOf(const RoadPolyLine& road)
{
    if (basePlan* home = road.getBasePlanPtr()) {
        return home;
    }
    return road.getPicture() != nullptr ? road.getPicture()->getOwner() : nullptr;
}

// The arrow end (0 start, 1 end) of the reference holder with the id in
// the document; null when it is gone or has no arrow record.
RelativeReference* arrowEndOf(Document& document, uint32_t holder, int16_t end)
{
    const std::shared_ptr<lobject> object = document.getIDManager().findObject<lobject>(simpleID(holder));
    CADObject* cad = object ? object->asCADObject() : nullptr;
    ArrowRecord* record = cad != nullptr ? cad->getEndRecord() : nullptr;
    if (record == nullptr) {
        return nullptr;
    }
    return end == 0 ? &record->getStart() : &record->getEnd();
}

// An edge outside a document, one without a manager, gives null. The manager comes back as a
// reference, so its presence has to be asked first.
Document* documentOf(const Line& edge)
{
    return edge.hasManager() ? dynamic_cast<Document*>(&edge.getManager()) : nullptr;
}

} // namespace

// Collects two kinds of reference to edges about to be deleted. Dimension marks hold plain
// pointers, which are set to null here; arrow ends name the edge by id, which is set to none. Each
// is noted with its loop and edge position. An entry with a null dimension is an arrow end, and
// restoreOutlineReferences tells them apart by that.
std::vector<RoadPolyLine::HeldReference> RoadPolyLine::holdOutlineReferences()
{
    std::vector<HeldReference> held;
    basePlan* home = homePlanOf(*this);
    const std::vector<polyLine*> loops = rebuiltLoops();
    for (size_t loop = 0; loop < loops.size(); ++loop) {
        const std::vector<Line*> edges = loops[loop]->getEdges();
        for (size_t index = 0; index < edges.size(); ++index) {
            Line* edge = edges[index];
            if (home != nullptr) {
                for (lobject* entry : home->getDimensionList()) {
                    auto* dimension = dynamic_cast<dimenLine*>(entry);
                    if (dimension == nullptr) {
                        continue;
                    }
                    std::vector<dimenMark>& marks = dimension->getMarks();
                    for (size_t mark = 0; mark < marks.size(); ++mark) {
                        if (marks[mark].object == edge) {
                            marks[mark].object = nullptr;
                            held.push_back({dimension, mark, 0, 0, loop, index});
                        }
                    }
                }
            }
            Document* document = documentOf(*edge);
            if (document == nullptr) {
                continue;
            }
            // The owners are gathered into a local list, so clearing targets inside the loop
            // cannot disturb the walk.
            std::vector<int> holders;
            document->getRelativeReferences().getOwners(edge->getID(), holders);
            for (const int holder : holders) {
                // An owner's id does not say which of its ends refers to the edge, and both may,
                // so each end is asked.
                for (int16_t end = 0; end < 2; ++end) {
                    RelativeReference* reference = arrowEndOf(*document, uint32_t(holder), end);
                    if (reference != nullptr && reference->refersTo(*edge)) {
                        reference->setTargetID(simpleID::none());
                        held.push_back({nullptr, 0, uint32_t(holder), end, loop, index});
                    }
                }
            }
        }
    }
    return held;
}

// Ties the held references to the edges now at their old positions. A position that no longer
// exists gives a null edge: its dimension mark stays null and its arrow end stays without a
// target.
void RoadPolyLine::restoreOutlineReferences(const std::vector<HeldReference>& held)
{
    if (held.empty()) {
        return;
    }
    const std::vector<polyLine*> loops = rebuiltLoops();
    std::vector<dimenLine*> moved;
    for (const HeldReference& reference : held) {
        Line* edge = nullptr;
        if (reference.loop < loops.size()) {
            const std::vector<Line*> edges = loops[reference.loop]->getEdges();
            edge = reference.index < edges.size() ? edges[reference.index] : nullptr;
        }
        if (reference.dimension != nullptr) {
            std::vector<dimenMark>& marks = reference.dimension->getMarks();
            if (reference.mark < marks.size()) {
                marks[reference.mark].object = edge;
            }
            // A dimension with several marks on this road is listed once, so it is updated once.
            if (std::find(moved.begin(), moved.end(), reference.dimension) == moved.end()) {
                moved.push_back(reference.dimension);
            }
            continue;
        }
        Document* document = edge != nullptr ? documentOf(*edge) : nullptr;
        if (document == nullptr) {
            // Without an edge in the document nothing is named again.
            continue;
        }
        if (RelativeReference* end = arrowEndOf(*document, reference.holder, reference.end)) {
            end->setTargetID(edge->getID());
        }
    }
    // The dimensions measure the outline where it stands now.
    for (dimenLine* dimension : moved) {
        dimension->update(0);
    }
}

// Deletes the loops that the next outline makes again and keeps those that are roads flagged as
// medians. A contained road is itself a loop of another, so it leaves the chain alone.
void RoadPolyLine::rebuildLoops()
{
    if (isContained()) {
        return;
    }
    polyLineS* loop = getNextLoop();
    while (loop != nullptr) {
        // Read before the loop may be deleted, as its link goes with it.
        polyLineS* next = loop->getNextLoop();
        const auto* road = dynamic_cast<const RoadPolyLine*>(loop);
        if (road == nullptr || (road->getRoadFlags() & kMedianFlag) == 0) {
            deleteLoop(loop);
        }
        loop = next;
    }
    clearCache();
}

// The caller owns the loop until it is linked; rebuildOutline passes it straight to linkAsLoop.
RoadPolyLine* RoadPolyLine::makeLoopFrom(const std::vector<Location2>& points, int16_t kind) const
{
    // The loop takes the road's settings (a road's curb among them: the
    // curb line inside the ring is moved in by the same curb width); it
    // follows the road's centre line and keeps none of its own.
    polyLineS2 shape;
    shape.deleteAllEdges();
    setRing(shape, points, kind);
    RoadPolyLine* loop = cloneWithShape(shape);
    loop->getCentreLine().deleteAllEdges();
    loop->setWidth(getWidth());
    // Without the flag an update would rebuild this loop from its centre line, which was just
    // emptied, and its edges would be gone.
    loop->setEditedByOutline(true);
    return loop;
}

// Turns a drawn outline and all its loops into plain edges: the sides and caps lose their kinds,
// so getEndEdge finds no cap afterwards.
void RoadPolyLine::makeFreeOutline()
{
    setEditedByOutline(true);
    for (polyLineS* loop = this; loop != nullptr; loop = loop->getNextLoop()) {
        for (Line* edge : loop->getEdges()) {
            // Called for its effect, not its answer: it puts a RoadEdge on an edge that has none,
            // which makes the cast on the next line valid.
            edgeKindOf(*edge);
            static_cast<RoadEdge*>(edge->getUtility())->setEdgeKind(RoadEdge::kOrdinary);
        }
    }
}

// Not a pure query. An edge without a record, or with one of another type, gets a RoadEdge of the
// ordinary kind, and the record it had is deleted.
int16_t RoadPolyLine::edgeKindOf(Line& edge)
{
    const utility* record = edge.getUtility();
    if (record == nullptr || record->getUtilityType() != utility::kRoadEdge) {
        delete edge.setUtility(new RoadEdge(RoadEdge::kOrdinary));
    }
    return static_cast<const RoadEdge*>(edge.getUtility())->getEdgeKind();
}

// Finds the cap by its kind, not by its place. A missing cap is reported as an internal error and
// gives null, so callers should ask for drawn roads that have an outline.
Line* RoadPolyLine::getEndEdge(int end) const
{
    const int16_t wanted = end == 0 ? RoadEdge::kEndCapAtStart : RoadEdge::kEndCapAtEnd;
    for (Line* edge : getEdges()) {
        const auto* record = dynamic_cast<const RoadEdge*>(edge->getUtility());
        if (record != nullptr && record->getEdgeKind() == wanted) {
            return edge;
        }
    }
    reportInternalError(__FILE_NAME__, __LINE__, kNoEndEdge);
    return nullptr;
}

// Works the cap out from the centre path and the width, so it needs no outline. The directions
// match the caps rebuildOutline makes. For a path along (1, 0) from (0, 0) to (10, 0) and width 4,
// the start cap runs from (0, -2) to (0, 2) and the end cap from (10, 2) to (10, -2).
pvector RoadPolyLine::getCapLine(int end) const
{
    const std::vector<Line*> edges = getCentrePath();
    if (edges.empty()) {
        return pvector();
    }
    const pvector box = (end == 0 ? edges.front() : edges.back())->getBox();
    const Vector2& d = box.getVector();
    const Location2 at = end == 0 ? box.getStart() : box.getEndPoint(ENDV);
    const double half = mRoadData.width / 2.0;
    const Location2 left(at.x - d.dy * half, at.y + d.dx * half);
    const Location2 right(at.x + d.dy * half, at.y - d.dx * half);
    return end == 0 ? pvector(right, left) : pvector(left, right);
}

// --- Edits ---------------------------------------------------------------------------

void RoadPolyLine::setEndPoint(int16_t which, const Location2& point, int16_t flags)
{
    if (isEditedByOutline()) {
        TerrainFeature::setEndPoint(which, point, flags);
        return;
    }
    const int16_t end = which == STARTV ? 0 : 1;
    // Moving an end by hand undoes the joint that tied it, and this is done before the point
    // moves. Joints at the other end, and other roads joined onto this one, stay. The list is
    // copied because deleting a joint changes mJoints.
    const std::vector<RoadJoint*> joints = mJoints;
    for (RoadJoint* joint : joints) {
        if (joint->getJoinedRoad() == this && joint->getEnd() == end) {
            delete joint;
        }
    }
    mCentre->setEndPoint(which, point, flags);
    rebuildEdges();
}

// For a drawn road the selected index counts centre-line edges. The base class would take it for
// an edge of the outline, so it is hidden with -1 during that call, then put back, and the centre
// edge is marked here.
void RoadPolyLine::drawSelected(drawingContext& context, edit& controller)
{
    if (isEditedByOutline()) {
        TerrainFeature::drawSelected(context, controller);
        return;
    }
    const int32_t selected = controller.getSelectedEdge();
    Line* selectedLine = controller.getSelectedEdgeLine();
    controller.setSelectedEdge(-1);
    TerrainFeature::drawSelected(context, controller);
    controller.setSelectedEdge(selected);
    controller.setEdgeLine(selectedLine);
    const std::vector<Line*> centre = mCentre->getEdges();
    // The index may be -1 for no selection or may outlast an edit that shortened the centre line,
    // so both ends of the range are checked.
    if (selected >= 0 && selected < int32_t(centre.size())) {
        drawLineIndicators(context, *centre[size_t(selected)], 0.0, controller);
    }
}

// The centre line is a separate object with its own owner, so it must be moved along with the
// outline.
void RoadPolyLine::setOwner(picture* owner, bool join)
{
    TerrainFeature::setOwner(owner, join);
    mCentre->setOwner(owner, join);
}

void RoadPolyLine::addRelativeReferences(basePlan* plan)
{
    TerrainFeature::addRelativeReferences(plan);
    mCentre->addRelativeReferences(plan);
}

void RoadPolyLine::drawDimensionEditFeedback(edit& controller)
{
    FindInfo search(controller.getView());
    search.mMode = 3;
    search.mPoint = controller.getPlanPoint();
    search.mPoint2 = search.mPoint;
    FindInfoResult hit(this);
    // The outline's own edges are measured here, whatever a road's nearer
    // curb or centre line would answer.
    RoadPolyLine::findHit(search, hit);
    const std::vector<Line*> edges = getEdges();
    Line* edge = nullptr;
    int32_t index = -1;
    if (std::fabs(hit.mDistance) <= search.mTolerance) {
        // The edge hit is looked up among the outline's own edges. One that is not there, such as
        // an edge of a loop, leaves the index at -1 and the edge null.
        const auto found = std::find(edges.begin(), edges.end(), static_cast<Line*>(hit.mSubObject));
        if (found != edges.end()) {
            edge = *found;
            index = int32_t(found - edges.begin());
        }
    }
    const int32_t selected = controller.getSelectedEdge();
    Line* selectedLine = controller.getSelectedEdgeLine();
    controller.setSelectedEdge(index);
    controller.setEdgeLine(edge);
    TerrainFeature::drawDimensionEditFeedback(controller);
    // The selection was swapped just for the base class drawing; the controller gets back what it
    // had.
    controller.setSelectedEdge(selected);
    controller.setEdgeLine(selectedLine);
}

// A drawn road offers its centre line first, and the outline is tried just when that gives no
// point.
bool RoadPolyLine::getSnapGeometry(int32_t kind, const Location2& point, double tolerance,
                                   SnapExtensionList& extensions, Location2& result) const
{
    if (!isEditedByOutline() && mCentre->getSnapGeometry(kind, point, tolerance, extensions, result)) {
        return true;
    }
    return TerrainFeature::getSnapGeometry(kind, point, tolerance, extensions, result);
}

// Index 1 enlarges and every other value shrinks. The factors are reciprocal, so a width of 10
// goes to 25 and back to 10. They apply to the present width: index 1 twice gives 62.5.
void RoadPolyLine::setSizeIndex(int16_t index)
{
    constexpr double kLarger = 2.5;
    constexpr double kSmaller = 0.4;
    TerrainFeature::setSizeIndex(index);
    setWidth(getWidth() * (index == 1 ? kLarger : kSmaller));
    if (!isEditedByOutline()) {
        rebuildEdges();
    }
}

// Pattern shared by the edits that follow: an area road changes its outline through the base
// class, a drawn road changes its centre line and rebuilds. Moving a drawn outline as well would
// be wasted, since rebuildEdges deletes it.
void RoadPolyLine::move(const Location3& offset)
{
    if (isEditedByOutline()) {
        TerrainFeature::move(offset);
        return;
    }
    mCentre->move(offset);
    rebuildEdges();
}

void RoadPolyLine::moveBy(const Vector2& offset)
{
    if (isEditedByOutline()) {
        TerrainFeature::moveBy(offset);
        return;
    }
    mCentre->moveBy(offset);
    rebuildEdges();
}

// The leading :: is needed for the matrix type, because inside the class the plain name finds this
// method.
void RoadPolyLine::transform(const ::transform& matrix)
{
    if (isEditedByOutline()) {
        TerrainFeature::transform(matrix);
        return;
    }
    mCentre->transform(matrix);
    rebuildEdges();
}

// The width of a drawn road is not scaled: a road 10 wide scaled by 2 becomes longer but stays 10
// wide. An area road scales as a whole.
void RoadPolyLine::scale(const Location2& centre, double sx, double sy)
{
    if (isEditedByOutline()) {
        TerrainFeature::scale(centre, sx, sy);
        return;
    }
    mCentre->scale(centre, sx, sy);
    rebuildEdges();
}

// The rebuild works out left and right afresh from the mirrored centre line, so the side kinds
// still fit its direction.
void RoadPolyLine::mirror(const pvector& axis)
{
    if (isEditedByOutline()) {
        TerrainFeature::mirror(axis);
        return;
    }
    mCentre->mirror(axis);
    rebuildEdges();
}

// --- Picking ---------------------------------------------------------------------------

bool RoadPolyLine::isFreeOrOuter() const
{
    if (isNotContained()) {
        return true;
    }
    // A loop can be picked alone when it lies in an area road. In a drawn road it is remade with
    // the outline, so findHit in mode 2 refuses it.
    const auto* container = dynamic_cast<const RoadPolyLine*>(getContainer());
    return container != nullptr && container->isEditedByOutline();
}

namespace {

// The centre-line edge nearest the search point within its tolerance, and
// its index; -1 for none.
int32_t centreEdgeAt(RoadCenterLine& centre, FindInfo& info, Line*& edge)
{
    edge = nullptr;
    FindInfoResult hit(&centre);
    // The polyLine version is named so that an override in the centre line's class does not answer
    // instead.
    centre.polyLine::findHit(info, hit);
    if (hit.mSubObject == nullptr || std::fabs(hit.mDistance) > info.mTolerance) {
        return -1;
    }
    const std::vector<Line*> edges = centre.getEdges();
    const auto found = std::find(edges.begin(), edges.end(), static_cast<Line*>(hit.mSubObject));
    if (found == edges.end()) {
        return -1;
    }
    edge = *found;
    return int32_t(found - edges.begin());
}

} // namespace

// Answers by mode, and the order of the tests matters. Mode 2 refuses loops of drawn roads, mode 1
// inside a drawn road gives the centre line, and mode 3 searches the bare outline. The rest goes
// through findJointAwareHit, after which modes 2 and kFindSnapObjectsMode prefer a centre edge
// near the point.
void RoadPolyLine::findHit(FindInfo& info, FindInfoResult& result)
{
    const bool drawn = !isEditedByOutline();
    if (info.mMode == 2 && !isFreeOrOuter()) {
        result.mDistance = std::numeric_limits<double>::max();
        result.mSubObject = nullptr;
        return;
    }
    if (info.mMode == 1 && drawn && isNotContained() && isClosed() && isInside(info.mPoint)) {
        Line* edge = nullptr;
        // The point lies inside the road, so the centre line is hit at distance 0 even when none
        // of its edges is near; the index is then -1 and the edge null.
        result.mIndex = centreEdgeAt(*mCentre, info, edge);
        result.mObject = mCentre.get();
        result.mSubObject = edge;
        result.mDistance = 0.0;
        return;
    }
    if (info.mMode == 3) {
        TerrainFeature::findHit(info, result);
        return;
    }
    findJointAwareHit(info, result);
    if ((info.mMode == 2 || info.mMode == kFindSnapObjectsMode) && drawn) {
        Line* edge = nullptr;
        const int32_t index = centreEdgeAt(*mCentre, info, edge);
        if (index >= 0) {
            result.mIndex = index;
            // A null sub-object beside a valid index means the index counts centre-line edges, not
            // outline edges.
            result.mSubObject = nullptr;
        }
    }
}

namespace {

// The road a dragged object belongs to: the road of a centre line or of
// one of its edges, the road of an outline edge, or the road itself; null
// for anything else. The centre-line edge dragged comes back with it.
RoadPolyLine* draggedRoadOf(lobject* dragged, Line*& centreEdge)
{
    centreEdge = nullptr;
    if (dragged == nullptr) {
        return nullptr;
    }
    lobject* object = dragged;
    // An edge leads to the line that owns it. A centre line then leads on to its road, while an
    // outline is the road already.
    if (auto* line = dynamic_cast<Line*>(dragged); line != nullptr && line->getOwnerPolyLine() != nullptr) {
        object = line->getOwnerPolyLine();
        if (dynamic_cast<RoadCenterLine*>(object) != nullptr) {
            centreEdge = line;
        }
    }
    if (auto* centre = dynamic_cast<RoadCenterLine*>(object)) {
        return dynamic_cast<RoadPolyLine*>(centre->getOwnerRoad());
    }
    return dynamic_cast<RoadPolyLine*>(object);
}

// A crossing this near the dragged edge lies on it.
constexpr double kOnDraggedEdge = 0.001;

// The greatest double fails every tolerance test. The index and the object of the result are left
// as they were.
void noHit(FindInfoResult& result, int16_t part)
{
    result.mDistance = std::numeric_limits<double>::max();
    result.mSubObject = nullptr;
    result.mPart = part;
}

} // namespace

// Looks for what a dragged road could join to, in falling order: this road's end, then its side,
// then an ordinary hit. Without a dragged centre-line edge just the ordinary search applies.
void RoadPolyLine::findJointAwareHit(FindInfo& info, FindInfoResult& result)
{
    Line* draggedEdge = nullptr;
    const RoadPolyLine* dragged = draggedRoadOf(info.mDragged, draggedEdge);
    // A dragged road of another kind does not hit this one, nor does a loop dragged inside its own
    // container.
    if (dragged != nullptr && (dragged->which() != which() || (dragged != this && dragged->getContainer() == this))) {
        noHit(result, result.mPart);
        return;
    }
    if (draggedEdge != nullptr && (isNotContained() || getContainer() != dragged)) {
        const std::vector<Line*> centre = mCentre->getEdges();
        if (canJoinWith(*dragged) && hasSameWidth(*dragged) && !centre.empty()) {
            Line* edge = nullptr;
            int16_t end = -1;
            if (isNearStart(info.mPoint, &edge)) {
                end = 0;
                Line* atEnd = nullptr;
                // Dragging this road's own first edge near both of its ends would find the start,
                // which belongs to that same edge. The other end is taken instead, so a short road
                // can still be closed onto itself.
                if (draggedEdge == centre.front() && isNearEnd(info.mPoint, &atEnd)) {
                    end = 1;
                    edge = atEnd;
                }
            } else if (isNearEnd(info.mPoint, &edge)) {
                end = 1;
            }
            if (end >= 0) {
                // An end that already has a joint is taken, and an edge cannot join to the end it
                // forms itself. On a road of three edges, dragging the first to the far end
                // passes: the last edge is another one, and the result has part 1 and index 2.
                if (findJointAtEnd(*this, end) != nullptr || draggedEdge == (end == 0 ? centre.front() : centre.back())) {
                    noHit(result, 3);
                    return;
                }
                result.mDistance = 0.0;
                result.mPart = end;
                result.mSubObject = edge;
                result.mIndex = end == 0 ? 0 : int32_t(centre.size()) - 1;
                return;
            }
        }
        // The dragged road's own end edge always enters its own cap: its
        // own outline is no hit, or it would hide every road under the end.
        if (draggedEdge->getOwnerPolyLine() == mCentre.get()) {
            noHit(result, result.mPart);
            return;
        }
        // The dragged end is the edge's end nearer the point.
        const int16_t draggedEnd =
            info.mPoint.distanceTo(draggedEdge->getEndPoint(ENDV)) <= info.mPoint.distanceTo(draggedEdge->getStart()) ? 1 : 0;
        Location2 crossing;
        Line* crossed = nullptr;
        // Only a crossing on the dragged edge itself counts: the crossings
        // found run on along its line.
        const Location2 from = draggedEdge->getStart();
        const Location2 to = draggedEdge->getEndPoint(ENDV);
        const double length = from.distanceTo(to);
        // A crossing lies on the edge when its distances to both ends add up to the length. On an
        // edge of length 10, a crossing 4 along gives 4 + 6 = 10 and counts; one 2 past the end
        // gives 12 + 2 = 14 and does not.
        if (findSideCrossing(*this, *draggedEdge, draggedEnd, crossing, crossed) &&
            from.distanceTo(crossing) + crossing.distanceTo(to) <= length + kOnDraggedEdge) {
            const std::vector<Line*> edges = getEdges();
            result.mDistance = 0.0;
            result.mSubObject = crossed;
            result.mIndex = int32_t(std::find(edges.begin(), edges.end(), crossed) - edges.begin());
            return;
        }
    }
    TerrainFeature::findHit(info, result);
    // Inside a closed outer road the point counts as near even when every edge is far off. The
    // distance is capped at that tolerance, and a smaller distance to an edge is kept. The dragged
    // road itself is left out.
    if (isNotContained() && isClosed() && dragged != this && isInside(info.mPoint)) {
        result.mDistance = std::min(std::fabs(result.mDistance), info.getToleranceBelow(2));
    }
}

// --- Stream ---------------------------------------------------------------------------

namespace {

// The least bytes of one stored joint: two slots, an end and an edge.
constexpr size_t kStoredJointBytes = 14;

} // namespace

// The centre line comes before the feature, the order in which write puts them. The owner is set
// again once the centre line has been read.
void RoadPolyLine::readCentreAndFeature(baseIOStream& stream, bool withFeature)
{
    mCentre->read(stream);
    mCentre->setOwnerRoad(this);
    if (withFeature) {
        TerrainFeature::read(stream);
    }
}

// Just keeps the slot numbers, because the roads they name may not have been read yet;
// restoreJoints makes the joints later. Clearing both stores first lets a road be read more than
// once.
void RoadPolyLine::readJoints(baseIOStream& stream)
{
    mStoredJoints.clear();
    mLegacyJoined[0] = mLegacyJoined[1] = -1;
    if (stream.getVersion() < kVersionRoadJointRecords) {
        mLegacyJoined[0] = stream.readInt32();
        mLegacyJoined[1] = stream.readInt32();
        return;
    }
    const int32_t count = stream.readInt32();
    // Each joint takes 4 + 2 + 4 + 4 = 14 bytes, and the count is checked against that before the
    // loop trusts it.
    stream.checkCount(count, kStoredJointBytes);
    for (int32_t i = 0; i < count; ++i) {
        StoredJoint joint;
        joint.joined = stream.readInt32();
        joint.end = stream.readInt16();
        joint.target = stream.readInt32();
        joint.edge = stream.readInt32();
        // Rejecting other ends keeps the value 2 free for restoreJoints, which uses it for an end
        // not yet known.
        if (joint.end != 0 && joint.end != 1) {
            throw baseIOStream::exception(baseIOStream::kBadData, "A road stores a joint at an end it does not have.");
        }
        mStoredJoints.push_back(joint);
    }
}

// Writes the fields in the order readJoints expects: joined slot, end, target slot, edge. A joint
// is written whichever part this road plays in it. The edge is its place in the target's outline,
// or -1 when it is not there.
void RoadPolyLine::writeJoints(baseIOStream& stream) const
{
    stream.writeInt32(int32_t(mJoints.size()));
    for (const RoadJoint* joint : mJoints) {
        const RoadPolyLine& target = *joint->getTargetRoad();
        const std::vector<Line*> edges = target.getEdges();
        const auto found = std::find(edges.begin(), edges.end(), joint->getTargetEdge());
        stream.writeInt32(joint->getJoinedRoad()->getJointSlot(stream.getCurrentPlan()));
        stream.writeInt16(joint->getEnd());
        stream.writeInt32(target.getJointSlot(stream.getCurrentPlan()));
        stream.writeInt32(found == edges.end() ? -1 : int32_t(found - edges.begin()));
    }
}

namespace {

// A stored joint names a road or an edge that is not there.
constexpr long long kJointNotFound = 314010014;
constexpr long long kJointEdgeOutside = 314010054;

RoadPolyLine* roadAt(picture& owner, int32_t slot)
{
    // The bounds are checked here because a stored slot may be -1 or lie past the end of the list.
    if (slot < 0 || slot >= owner.getObjectList().size()) {
        return nullptr;
    }
    return dynamic_cast<RoadPolyLine*>(owner.getObjectList().getAt(slot));
}

} // namespace

// Gives the number by which stored joints name this road. In a picture it is the picture index. In
// a plan it is the place among the entries that are not null: in a list of A, null, B the slot of
// B is 1, which matches the packed list restoreListedRoadJoints builds.
int32_t RoadPolyLine::getJointSlot(const basePlan* listing) const
{
    if (getPictureIndex() >= 0 || getPicture() != nullptr) {
        return getPictureIndex();
    }
    // A road drawn in a plan lies in the plan's object list: its place among
    // the listed objects (the empty entries are not read back).
    for (const basePlan* home : {listing, static_cast<const basePlan*>(getBasePlanPtr())}) {
        if (home == nullptr) {
            continue;
        }
        int32_t slot = 0;
        for (const lobject* object : home->getAnnotationList()) {
            if (object == this) {
                return slot;
            }
            slot += object != nullptr ? 1 : 0;
        }
    }
    return getPictureIndex();
}

// The base class call comes first, since restoring needs the road's picture index. A partner not
// in the list yet gives null and its joint is passed over; the record of the other road can still
// make it.
void RoadPolyLine::attachToOwner(picture* owner, int16_t flag)
{
    TerrainFeature::attachToOwner(owner, flag);
    if (owner == nullptr) {
        return;
    }
    restoreJoints(getPictureIndex(), [owner](int32_t slot) { return roadAt(*owner, slot); });
}

void restoreListedRoadJoints(std::vector<lobject*>& list)
{
    // Null entries are dropped before counting, because getJointSlot did not count them when the
    // slots were written.
    std::vector<lobject*> listed;
    for (lobject* object : list) {
        if (object != nullptr) {
            listed.push_back(object);
        }
    }
    const auto lookUp = [&listed](int32_t slot) {
        return slot >= 0 && size_t(slot) < listed.size() ? listed[size_t(slot)]->asRoadPolyLine() : nullptr;
    };
    for (size_t i = 0; i < listed.size(); ++i) {
        if (RoadPolyLine* road = listed[i]->asRoadPolyLine()) {
            road->restoreJoints(int32_t(i), lookUp);
        }
    }
}

// Brings new and old records into one form and makes the joints from it. The swap empties
// mStoredJoints, so attaching the road again does not make them twice. mLegacyJoined is kept,
// because other roads still ask for it through getLegacyJoinedId.
void RoadPolyLine::restoreJoints(int32_t own, const std::function<RoadPolyLine*(int32_t)>& roadAtSlot)
{
    std::vector<StoredJoint> stored;
    stored.swap(mStoredJoints);
    if (mLegacyJoined[0] >= 0 || mLegacyJoined[1] >= 0) {
        // Old files: the roads joined at the ends, and the roads whose end
        // was joined onto an edge, which its edge record names.
        for (int16_t end = 0; end < 2; ++end) {
            if (mLegacyJoined[end] >= 0) {
                stored.push_back({own, end, mLegacyJoined[end], -1});
            }
        }
    }
    const std::vector<Line*> edges = getEdges();
    // An old edge record names the road joined onto that edge but not which of its ends, so 2
    // stands for unknown and restoreJoint works it out. The caps are left out, as their ends are
    // covered by mLegacyJoined.
    for (size_t i = 0; i < edges.size(); ++i) {
        const auto* record = dynamic_cast<const RoadEdge*>(edges[i]->getUtility());
        if (record != nullptr && record->getLegacyIndex() != -1 && record->getEdgeKind() != RoadEdge::kEndCapAtEnd &&
            record->getEdgeKind() != RoadEdge::kEndCapAtStart) {
            stored.push_back({record->getLegacyIndex(), 2, own, int32_t(i)});
        }
    }
    for (const StoredJoint& joint : stored) {
        restoreJoint(own, roadAtSlot, joint);
    }
}

// This road may be the joined one or the target; the other is looked up by slot. A record naming
// this road in both parts, or in neither, is passed over, and so is one whose partner is not
// found.
void RoadPolyLine::restoreJoint(int32_t own, const std::function<RoadPolyLine*(int32_t)>& roadAtSlot,
                                const StoredJoint& stored)
{
    RoadPolyLine* joined = nullptr;
    RoadPolyLine* target = nullptr;
    int16_t end = stored.end;
    int32_t edge = stored.edge;
    if (stored.joined == own && stored.target != own) {
        joined = this;
        target = roadAtSlot(stored.target);
        if (target == nullptr) {
            return;
        }
        // An edge of -1 means it was not stored, so the target's outline is searched for the first
        // edge whose old record names this road.
        if (edge == -1) {
            const std::vector<Line*> edges = target->getEdges();
            for (size_t i = 0; i < edges.size() && edge == -1; ++i) {
                const auto* record = dynamic_cast<const RoadEdge*>(edges[i]->getUtility());
                if (record != nullptr && record->getLegacyIndex() == own) {
                    edge = int32_t(i);
                }
            }
            if (edge == -1) {
                reportInternalError(__FILE_NAME__, __LINE__, kJointNotFound);
                return;
            }
        }
    } else if (stored.target == own && stored.joined != own) {
        target = this;
        joined = roadAtSlot(stored.joined);
        if (joined == nullptr) {
            return;
        }
        if (end == 2) {
            // Asks the joined road which end names this one. With own = 3 and a record {7, 2, 3,
            // 5}, road 7 is joined; if its second old id is 3, its end 1 is tied to edge 5 here.
            end = joined->getLegacyJoinedId(0) == own ? 0 : (joined->getLegacyJoinedId(1) == own ? 1 : -1);
            if (end == -1) {
                reportInternalError(__FILE_NAME__, __LINE__, kJointNotFound);
                return;
            }
        }
    } else {
        return;
    }
    const std::vector<Line*> edges = target->getEdges();
    if (edge < 0 || edge >= int32_t(edges.size())) {
        reportInternalError(__FILE_NAME__, __LINE__, kJointEdgeOutside);
        return;
    }
    makeRoadJoint(*joined, end, *target, edges[size_t(edge)], true);
}

// Area roads stored before this version may carry side and cap kinds, which are reset to ordinary.
// It must run after the flags and the edges have been read, as it depends on both.
void RoadPolyLine::convertAreaRoad(int32_t version)
{
    if (version < kVersionAreaRoadEdges && isEditedByOutline()) {
        makeFreeOutline();
    }
}

bool RoadPolyLine::isEmptyRecord(const baseIOStream& stream)
{
    // The length is asked for first: a stream that keeps none cannot tell that a record is empty,
    // and the answer is false.
    return stream.hasRecordLength() && stream.bytesLeftInRecord() == 0;
}

// The order mirrors write and cannot change without a new version. The outline is taken as stored,
// not rebuilt, so the edge positions in stored joints still fit. The width passes through
// setWidth, which turns a value that is not positive into 1.
baseIOStream& RoadPolyLine::read(baseIOStream& stream)
{
    readCentreAndFeature(stream, true);
    setWidth(stream.readDouble());
    setRoadFlags(stream.readUInt32());
    convertAreaRoad(stream.getVersion());
    readJoints(stream);
    return stream;
}

baseIOStream& RoadPolyLine::write(baseIOStream& stream)
{
    // The outline's area goes with it once worked out; worked out first, so
    // that a road writes the same bytes before and after anything asked.
    getSignedArea();
    mCentre->write(stream);
    TerrainFeature::write(stream);
    stream.writeDouble(mRoadData.width);
    stream.writeUInt32(mRoadData.roadFlags);
    writeJoints(stream);
    return stream;
}

} // namespace TerrainSpace
