// The members roof framing makes, the spans a line across a roof plane is
// cut into, the parallel member a new rafter would double, and the rafter
// grid.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <set>

#include "cad/Line.h"
#include "cad/picture.h"
#include "document/Document.h"
#include "document/plan.h"
#include "foundation/Units.h"
#include "platform/frameBox.h"
#include "roof/Roof.h"
#include "roof/RoofFraming.h"
#include "roof/roofEd.h"
#include "roof/roofParms.h"

namespace roof_framing {

namespace {

// Makes roof members and works out where they go. Plain members and blocking share initRoofMember,
// which ties each to its plane and reads its end heights there. To lay out rafters,
// clipFramingLine turns a line across a plane into spans between edges and holes, snapToRafterGrid
// finds the first grid position, and findNearestParallelMember tells whether a parallel member
// already lies nearby. A static set of hole pointers, changed through setNoUpperHeaders, alters
// how spans are trimmed at those holes.
roofEd* rfm_record(const Line& line)
{
    return dynamic_cast<roofEd*>(line.getUtility());
}

// A hole is framed with the settings of the plane that contains it, so sizes and directions are
// looked up there. A plane whose container is missing or is not a roof stands for itself.
const Roof& rfm_outer(const Roof& plane)
{
    const auto* container = dynamic_cast<const Roof*>(plane.getContainer());
    return container != nullptr ? *container : plane;
}

// The direction the plane keeps its height along.
Vector2 rfm_baseDirection(const Roof& plane)
{
    const Roof& outer = rfm_outer(plane);
    // A baseline of no length has no direction, so the plane's level direction takes its place.
    return outer.getBaseline().getLength() > 0.0 ? outer.getBaseline().getDirection(STARTV)
                                                 : outer.getLevelDirection();
}

} // namespace

// Lets tolerances be written once for both unit systems: 6.0 * unitScale() is 6 in one and 15 in
// metric.
double unitScale()
{
    return gUseMetric != 0 ? 2.5 : 1.0;
}

// The first number is the width and the second the depth, the order in which initRoofMember uses
// them.
Size memberSize(const Roof& plane, int32_t pair)
{
    const Roof& outer = rfm_outer(plane);
    return {outer.getFramingSize(pair, false), outer.getFramingSize(pair, true)};
}

frameBox* asFramingMember(lobject* object)
{
    // Every framing member, blocking rows too, is of the member record.
    constexpr int16_t kMemberWhich = 68;
    // The cast itself is unchecked, so the record code is the only thing that makes it valid. Null
    // and objects of other kinds give null.
    return object != nullptr && object->which() == kMemberWhich ? static_cast<frameBox*>(object) : nullptr;
}

// The isRafter mark is set on everything initRoofMember makes, so ridges, fascia and blocking made
// through it pass this test as well as rafters.
bool isRoofMember(const frameBox& member)
{
    return member.getKind(frameBox::Kind::isRafter);
}

// initRoofMember does not set the fromJoistRun mark, so a new member is not a common rafter until
// that mark is added.
bool isCommonRafter(const frameBox& member)
{
    return isRoofMember(member) && member.getKind(frameBox::Kind::fromJoistRun);
}

// Uses the cached plane when there is one and otherwise resolves the reference. The result can be
// null, which callers must test before reading the plane.
Roof* memberPlane(const frameBox& member)
{
    const SmartIDPtr<Roof>& ref = member.getRoofPlaneRef();
    if (Roof* cached = ref.getCachedObject()) {
        return cached;
    }
    return ref.getObject().get();
}

// --- Members ---------------------------------------------------------------------

void initRoofMember(frameBox& member, const pvector& line, const Size& size, plan& where, Roof& plane)
{
    using Kind = frameBox::Kind;
    member.place(line, size.first, where.getPicture());
    member.setRoofPlane(&plane);
    member.setDepth(size.second);
    // Read on the axis with no allowance for the member's width. The finish reads them again with
    // setMemberEndHeights once the ends have settled.
    member.setEndHeights(plane.getSurfaceHeightAt(line.getEndPoint(STARTV), Roof::kReferenceSurface, -1),
                         plane.getSurfaceHeightAt(line.getEndPoint(ENDV), Roof::kReferenceSurface, -1));
    member.setKind(Kind::isRafter, true);
    if (plane.isCeilingPlane()) {
        member.setKind(Kind::isCeiling, true);
    }
    if ((plane.getRoofFlags() & kFrameSquareToPlane) != 0) {
        // An end that rests on an eave, the member square to it, bears there.
        const double reach = size.first + unitScale() / 2.0;
        for (int32_t i = 0; i < plane.numEdges(); ++i) {
            const Line& edge = plane.getLine(i);
            const roofEd* record = rfm_record(edge);
            // Only edges that are both free and level can serve as the eave. Edges without a roof
            // record or without length have nothing to test.
            if (record == nullptr || record->getFlag(roofEd::kFree) == 0 || record->getFlag(roofEd::kLevel) == 0 ||
                !(edge.getLength() > 0.0)) {
                continue;
            }
            if (!line.getDirection(STARTV).isPerpendicularTo(edge.getDirection(STARTV), 0.1)) {
                continue;
            }
            for (const int16_t end : {STARTV, ENDV}) {
                const Location2 p = line.getEndPoint(end);
                // The distance is taken square to the edge's line, which goes on past the edge's
                // two ends.
                const double across = std::fabs(sideways(edge.getDirection(STARTV), edge.getEndPoint(STARTV), p));
                if (across < reach) {
                    member.setKind(end == STARTV ? Kind::roofEndFlag0 : Kind::roofEndFlag1, true);
                }
            }
        }
    }
    // Only with both build options on does the member keep the material it came with; otherwise
    // the document's framing material 1 goes into slot 0.
    if (!(plane.getBuildOption(0) != 0 && plane.getBuildOption(1) != 0)) {
        if (Document* document = where.getDocument()) {
            member.setMaterialNumber(0, document->getRoofParms().getFramingMaterial(1));
        }
    }
}

frameBox* newRoofMember(const pvector& line, const Size& size, plan& where, Roof& plane)
{
    auto* member = new frameBox();
    initRoofMember(*member, line, size, where, plane);
    return member;
}

frameBox* newRoofBlocking(const pvector& line, const Size& size, plan& where, Roof& plane)
{
    using Kind = frameBox::Kind;
    auto* member = new frameBlocking();
    // The shared set-up must come first, because it writes the end heights that the level test
    // below compares.
    initRoofMember(*member, line, size, where, plane);
    member->setKind(Kind::isBlocking, true);
    Document* document = where.getDocument();
    const roofParms* defaults = document != nullptr ? &document->getRoofParms() : nullptr;
    // Blocking is laid between the framing surfaces (no setting lays it on
    // the wall line unchanged), so a piece nearly level is tilted with the
    // roof.
    if (std::fabs(member->getEndHeight(STARTV) - member->getEndHeight(ENDV)) < unitScale()) {
        member->setKind(Kind::followsRoofPlane, true);
    }
    if (defaults != nullptr) {
        // When both bits are set, staggering wins over cross bridging.
        if ((defaults->getFlagWord() & 0x200000) != 0) {
            member->setKind(Kind::staggeredRight, true);
        } else if ((defaults->getFlagWord() & 0x400000) != 0) {
            member->setKind(Kind::crossBridging, true);
        }
    }
    // Comes after the last mark is set, so the entries are rebuilt for the blocking in its final
    // form.
    member->rebuildEntries();
    return member;
}

int16_t roofMemberLumberKind(const roofParms* defaults, int32_t role)
{
    // Without roof defaults, every role falls back to plain lumber.
    return defaults != nullptr ? defaults->getFramingKind(role) : frameBox::kLumber;
}

// The index is a position in a floor's object list. The given floor is tried first, then the one
// below, but only from floor 2 up: for floor 2 that means floors 2 and 1, for floor 1 just floor
// 1.
frameBox* findEdgeMember(int32_t index, Document& document, int32_t floor)
{
    const auto at = [&](int32_t f) -> frameBox* {
        plan* floorPlan = f >= 0 && f < document.getFloorCount() ? document.getFloorPlan(f) : nullptr;
        if (floorPlan == nullptr || index < 0) {
            return nullptr;
        }
        auto& objects = floorPlan->getPicture().getObjectList();
        return index < objects.size() ? asFramingMember(objects.getAt(index)) : nullptr;
    };
    const auto passes = [](const frameBox* m) {
        return m != nullptr && isRoofMember(*m) && m->getKind(frameBox::Kind::isRidge);
    };
    frameBox* first = at(floor);
    if (passes(first)) {
        return first;
    }
    if (floor >= 2) {
        frameBox* below = at(floor - 1);
        if (passes(below)) {
            return below;
        }
    }
    // Neither floor had a ridge at that index, so the given floor's member comes back even though
    // it failed the test, or null. The caller cannot take the result to be a ridge.
    return first;
}

// --- Spans ---------------------------------------------------------------------------

namespace {

std::set<const Roof*>& rfm_noUpperHeaders()
{
    // Keyed by address and owning nothing. A hole must be switched off before it is destroyed, or
    // another Roof later placed at the same address would inherit its mark.
    static std::set<const Roof*> holes;
    return holes;
}

} // namespace

void setNoUpperHeaders(const Roof& hole, bool on)
{
    if (on) {
        rfm_noUpperHeaders().insert(&hole);
    } else {
        rfm_noUpperHeaders().erase(&hole);
    }
}

bool hasNoUpperHeaders(const Roof& hole)
{
    return rfm_noUpperHeaders().count(&hole) != 0;
}

// Returns an even number of crossings, each pair the start and end of a span, measured from the
// line's start. An outline crossed at 0 and 100 with a hole from 40 to 60 gives the spans 0 to 40
// and 60 to 100 before trimming. A line of no length gives none.
int32_t clipFramingLine(const Roof& plane, const pvector& line, std::vector<Crossing>& crossings)
{
    crossings.clear();
    if (!(line.getLength() > 0.0)) {
        return 0;
    }
    const double R = plane.getFramingSize(kRafterSize, false);
    const double F = plane.isCeilingPlane() ? 0.0 : plane.getFramingSize(kGableFasciaSize, false);
    const double ridgeHalf = plane.getFramingSize(kRidgeSize, false) / 2.0;
    const Vector2 d = line.getDirection(STARTV);
    const Location2 o = line.getStart();
    // The line is in effect extended by this much at both ends, so it need not reach the outline,
    // and positions can be negative or greater than its length.
    const double reach = 1000.0 * unitScale();
    const Vector2 base = rfm_baseDirection(plane);

    // The outline and every hole, each edge counted where its ends lie on
    // opposite sides of the line (one end on it counts as on the left).
    std::vector<const Roof*> loops{&plane};
    for (polyLineS* loop = plane.getNextLoop(); loop != nullptr; loop = loop->getNextLoop()) {
        if (const auto* hole = dynamic_cast<const Roof*>(loop)) {
            loops.push_back(hole);
        }
    }
    for (const Roof* loop : loops) {
        for (int32_t i = 0; i < loop->numEdges(); ++i) {
            const Line& edge = loop->getLine(i);
            const Location2 a = edge.getEndPoint(STARTV);
            const Location2 b = edge.getEndPoint(ENDV);
            const double sa = sideways(d, o, a);
            const double sb = sideways(d, o, b);
            // Where the line passes through a corner, with side values 5, 0 and -5 in turn, the
            // first edge changes sides and the second does not, so the corner counts once and the
            // pairs stay in step. Edges lying on the line drop out too.
            if ((sa > 0.0) == (sb > 0.0)) {
                continue;
            }
            // The side values differ here, so the division holds. Values of 3 and -1 put the
            // crossing at 0.75 of the edge.
            const double t = sa / (sa - sb);
            const Location2 p(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t);
            const double along = (p.x - o.x) * d.dx + (p.y - o.y) * d.dy;
            if (along < -reach || along > line.getLength() + reach) {
                continue;
            }
            crossings.push_back({along, &edge, loop});
        }
    }
    std::sort(crossings.begin(), crossings.end(), [](const Crossing& x, const Crossing& y) {
        // Crossings at the same position are ordered by the edge's list index, since std::sort
        // promises no order among equals.
        return x.position < y.position || (x.position == y.position && x.edge->getListIndex() < y.edge->getListIndex());
    });
    // An unpaired crossing would leave a span without an end, so the last one is dropped.
    if (crossings.size() % 2 != 0) {
        crossings.pop_back();
    }

    const size_t count = crossings.size();
    for (size_t i = 0; i < count; ++i) {
        Crossing& entry = crossings[i];
        const Line& edge = *entry.edge;
        // The plane passed in counts as outer even when it is itself contained in another; its
        // edges are not treated as those of a hole.
        const bool outer = entry.loop == &plane || !entry.loop->isContained();
        double c = 0.0;
        bool divided = true;
        if (outer) {
            const bool gableLike = edge.getDirection(STARTV).isPerpendicularTo(base, 0.5);
            // Edges that do not run across the baseline direction, such as eaves, are set back
            // only with the eave fascia option on. Otherwise the span runs right to the edge.
            if (!gableLike && plane.getBuildOption(kEaveFasciaOption) == 0) {
                continue;
            }
            const roofEd* record = rfm_record(edge);
            // At a counted edge the span gives way to half the ridge's width; at other outer edges
            // it leaves room for the gable fascia, which is zero on a ceiling plane.
            c = record != nullptr && record->getFlag(roofEd::kCounted) != 0 ? ridgeHalf : F;
        } else {
            // A hole takes two rafter widths on each side. With rafters 1.5 wide, a hole crossed
            // squarely at 40 and 60 moves the span ends to 37 and 63.
            c = 2.0 * R;
            divided = hasNoUpperHeaders(*entry.loop);
        }
        const double s = std::fabs(edge.getDirection(STARTV).cross(d));
        // s is the sine of the angle between edge and line. Near a right angle the correction is
        // small and is left out, and at a very flat angle dividing by s would stretch the
        // allowance beyond use.
        if (s > 0.2 && s < 0.95) {
            if (divided) {
                // Measured along a slanting line, the same thickness takes up more length: 1.5 at
                // a sine of 0.5 becomes 3.
                c /= s;
                if (i % 2 == 0 && i != 0) {
                    c /= 2.0;
                }
            } else {
                const Location2 a = edge.getEndPoint(STARTV);
                const Location2 b = edge.getEndPoint(ENDV);
                const double pa = (a.x - o.x) * d.dx + (a.y - o.y) * d.dy;
                const double pb = (b.x - o.x) * d.dx + (b.y - o.y) * d.dy;
                // The span stops short of the whole hole edge: a span
                // running into the hole ends before the edge's nearer end,
                // one coming out of it starts past its farther end.
                entry.position = i % 2 != 0 ? std::min(pa, pb) : std::max(pa, pb);
            }
        }
        // Starts move forward and ends move back, so every allowance shortens the span. A span
        // from 10 to 12 with 1.5 off each end becomes 11.5 to 10.5; it is not removed here, so the
        // caller must check that the end still follows the start.
        entry.position += i % 2 == 0 ? c : -c;
    }
    return int32_t(count);
}

// Looks only at the given floor and compares plane pointers, so members tied to a hole are not
// listed for the plane around it.
std::vector<frameBox*> planeMembers(const Roof& plane, plan& where)
{
    std::vector<frameBox*> members;
    auto& objects = where.getPicture().getObjectList();
    for (int32_t i = 0; i < objects.size(); ++i) {
        auto* member = asFramingMember(objects.getAt(i));
        if (member != nullptr && isRoofMember(*member) && memberPlane(*member) == &plane) {
            members.push_back(member);
        }
    }
    return members;
}

frameBox* findNearestParallelMember(const pvector& line, const Roof& plane, plan& where, double& distance,
                                    const std::function<bool(const frameBox&)>& accept)
{
    // Collects the plane's members on every call. To test many lines against one plane, collect
    // them once and use the other overload.
    return findNearestParallelMember(line, planeMembers(plane, where), distance, accept);
}

frameBox* findNearestParallelMember(const pvector& line, const std::vector<frameBox*>& members, double& distance,
                                    const std::function<bool(const frameBox&)>& accept)
{
    // This value comes back along with null when nothing qualifies. Otherwise the distance is
    // signed, and its sign tells which side of the line the member lies on.
    distance = 32766.0;
    frameBox* best = nullptr;
    const Vector2 d = line.getDirection(STARTV);
    for (frameBox* member : members) {
        // An empty accept function lets every member through.
        if (accept && !accept(*member)) {
            continue;
        }
        const pvector& axis = member->getAxis();
        if (!(axis.getLength() > 0.0) || !axis.getDirection(STARTV).isParallelTo(d, 0.0001)) {
            continue;
        }
        // Parallel members that merely follow one another end to end do not double the line; they
        // must run side by side for more than one unit.
        if (line.signedOverlapLength(axis) <= unitScale()) {
            continue;
        }
        const double across = sideways(d, line.getStart(), axis.getStart());
        // A tie keeps the member found first.
        if (std::fabs(across) < std::fabs(distance)) {
            distance = across;
            best = member;
        }
    }
    return best;
}

// Gives the first grid position from a towards b and, in steps, how many whole spacings fit from
// there to b. From 20 to 100 at spacing 16 and width 1.5 it starts at 32 with 4 steps, the last at
// 96. The spacing must be greater than zero.
double snapToRafterGrid(double a, double b, double spacing, double width, int32_t& steps)
{
    const double g = spacing * std::trunc(a / spacing);
    double result = g;
    if (b > a) {
        // A grid position closer than half a width past a would put the rafter over the start, so
        // the next one is taken: a start at 16 with width 1.5 goes on to 32.
        result = g < a + width / 2.0 ? g + spacing : g;
    } else {
        result = g > a - width / 2.0 ? g - spacing : g;
    }
    steps = int32_t(std::trunc(std::fabs(b - result) / spacing));
    return result;
}

double rafterSpacing(const Document* document)
{
    if (document == nullptr) {
        // With no document to ask, the spacing is 16 units, 40 in metric.
        return 16.0 * unitScale();
    }
    return const_cast<Document*>(document)->getRoofParms().getFramingSpacing() * gFineIncrement;
}

} // namespace roof_framing
