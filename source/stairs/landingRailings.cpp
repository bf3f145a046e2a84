// The railings of a landing: along every edge that no flight opens onto, no
// wall guards and that is not hidden, at the landing's top, half a
// baluster in from its outline. They are drawn in plan, built in 3D and
// counted in the materials list from the settings of the stair the landing
// belongs to.
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "cad/Line.h"
#include "cad/picture.h"
#include "document/plan.h"
#include "draw/drawingContext.h"
#include "foundation/Units.h"
#include "materials/matList.h"
#include "stairs/LandingEdgeSplits.h"
#include "stairs/StairBuild3D.h"
#include "stairs/StairMaterialOwner.h"
#include "stairs/StairRails.h"
#include "stairs/landEdge.h"
#include "stairs/landing.h"
#include "stairs/stairSection.h"
#include "stairs/stairSpec.h"
#include "wall/RailTransition.h"

namespace {

// The 3D part code of a rail.
constexpr int32_t kLandingRailPart = 59;
// Line flags 0 and 3 hide an edge.
constexpr uint8_t kLandingHiddenEdge = Line::kLineFlag0 | Line::kCeilingJoists;
// The offset mark of an edge (kept in place when an outline is offset).
constexpr uint8_t kLandingOffsetMark = 0x20;

bool landingEdgeCarriesFlight(const Line& edge)
{
    return (edge.getFlags2() & kLandingJointMark) != 0;
}

bool landingEdgeWithoutRail(const Line& edge)
{
    return (edge.getFlags() & kLandingWallMark) != 0 || (edge.getLineFlags() & kLandingHiddenEdge) != 0;
}

// Where one call puts its rails.
struct RailTarget {
    plan3D* model = nullptr;
    drawingContext* context = nullptr;
    matList* list = nullptr;
    landing* owner = nullptr;
    int32_t ownerIndex = -1;
    railingSpec spec;
    double halfWidth = 0.0;
    // Model units.
    double railTop = 0.0;
};

// A plan offset kept as its two components (a mitre's reach is longer
// than one).
struct RailSide {
    double dx = 0.0;
    double dy = 0.0;
};

// Two runs go on in one direction (within 0.0001).
bool isParallelRun(const RailSide& left, const RailSide& nextLeft)
{
    return std::abs(left.dx * nextLeft.dy - left.dy * nextLeft.dx) < 0.0001 &&
           left.dx * nextLeft.dx + left.dy * nextLeft.dy > 0.0;
}

// The unit left normal of the run from one point to the other.
RailSide leftOfRun(const Location2& from, const Location2& to)
{
    const double length = from.distanceTo(to);
    return RailSide{-(to.y - from.y) / length, (to.x - from.x) / length};
}

// Where the left side of a rail half a unit wide meets the left side of the
// next rail at their shared point: the two sides' crossing, found from the
// two left normals. A square end (the rail's own normal) when the two turn
// back onto each other.
RailSide mitreOffset(const RailSide& left, const RailSide& nextLeft)
{
    const double cosine = left.dx * nextLeft.dx + left.dy * nextLeft.dy;
    if (cosine < -0.99) {
        return left;
    }
    return RailSide{(left.dx + nextLeft.dx) / (1.0 + cosine), (left.dy + nextLeft.dy) / (1.0 + cosine)};
}

// One rail from one point to the other, drawn or built; the two end
// offsets give where its left side ends (its right side ends the same way
// mirrored), scaled by the rail's half width.
void placeLandingRail(RailTarget& target, const Location2& from, const Location2& to, const RailSide& startSide,
                      const RailSide& endSide)
{
    if (!(from.distanceTo(to) > 0.0)) {
        return;
    }
    const double h = target.halfWidth;
    const Location2 a(from.x + startSide.dx * h, from.y + startSide.dy * h);
    const Location2 b(to.x + endSide.dx * h, to.y + endSide.dy * h);
    const Location2 c(to.x - endSide.dx * h, to.y - endSide.dy * h);
    const Location2 d(from.x - startSide.dx * h, from.y - startSide.dy * h);
    if (target.context != nullptr) {
        target.context->drawStyledLine(a, b);
        target.context->drawStyledLine(d, c);
        target.context->drawStyledLine(a, d);
        target.context->drawStyledLine(b, c);
    } else if (target.model != nullptr) {
        StairBuild3D build(*target.model, *target.owner, target.ownerIndex);
        // The slab builder takes its outline counter-clockwise seen from
        // above.
        build.addSlab({d, c, b, a}, target.railTop, 2.0 * h, kLandingRailPart);
    }
}

// The items of one edge's rail in the materials list: its length, and the
// balusters and newels along it by how it ends.
void listLandingRail(RailTarget& target, double length, int16_t startCode, int16_t endCode)
{
    if (!(length > 0.0)) {
        return;
    }
    target.list->addRailingLengthRow(target.spec, length);
    target.list->addBalusterAndNewelRows(target.spec, target.spec.balusterCount(length),
                                         target.spec.newelCount(length, startCode, endCode));
}

// The points a rail along the edge runs through: its two ends, and on a
// curved edge chords of at most 7.5 degrees between.
std::vector<Location2> landingRailRun(const Line& edge)
{
    std::vector<Location2> run{edge.getStart()};
    const double length = edge.getLength();
    if (edge.isArc() && edge.getRadius() > 0.0) {
        constexpr double kMostChordAngle = 7.5 * 3.141592653589793 / 180.0;
        const int chords = std::max(2, int(std::ceil(length / edge.getRadius() / kMostChordAngle)));
        for (int k = 1; k < chords; ++k) {
            run.push_back(edge.pointAlongOffset(length * k / chords, 0.0, STARTV, false));
        }
    }
    run.push_back(edge.getEndPoint(ENDV));
    return run;
}

// The railing link bits of a flight's two sides.
constexpr uint32_t kRailingLinkBits = 0x3;

// The end code of a rail joined to a flight's rail (no newel there).
constexpr int16_t kJoinedRailEnd = 7;

// The stair section a flight's edge of the working copy is linked to, and
// the section's end there; null for an edge without a live link.
stairSection* flightOfEdge(const Line& edge, const picture& owner, int16_t& sectionEnd)
{
    const landEdge* record = edge.getLandingEdge();
    if (record == nullptr || record->sectionIndex < 0 || record->sectionIndex >= owner.getObjectList().size() ||
        (record->sectionEnd != 0 && record->sectionEnd != 1)) {
        return nullptr;
    }
    sectionEnd = record->sectionEnd;
    return dynamic_cast<stairSection*>(owner.getObjectList().getAt(record->sectionIndex));
}

// The point of the edge nearest the point, when its foot lies on the edge
// (within 0.01).
bool nearestOnEdge(const Line& edge, const Location2& point, Location2& at)
{
    const Location2 a = edge.getStart();
    const Location2 b = edge.getEndPoint(ENDV);
    const double length = a.distanceTo(b);
    if (!(length > 0.0)) {
        return false;
    }
    const double t = ((point.x - a.x) * (b.x - a.x) + (point.y - a.y) * (b.y - a.y)) / length;
    if (t < -0.01 || t > length + 0.01) {
        return false;
    }
    const double k = std::clamp(t, 0.0, length) / length;
    at = Location2(a.x + (b.x - a.x) * k, a.y + (b.y - a.y) * k);
    return true;
}

// A newel post of the width standing at the point from the landing's top
// to the rail's height.
void placeLandingNewel(RailTarget& target, const Location2& at, double halfWidth, double bottom, double top)
{
    const double h = halfWidth;
    const Location2 corners[] = {Location2(at.x - h, at.y - h), Location2(at.x + h, at.y - h),
                                 Location2(at.x + h, at.y + h), Location2(at.x - h, at.y + h)};
    if (target.context != nullptr) {
        for (int k = 0; k < 4; ++k) {
            target.context->drawStyledLine(corners[k], corners[(k + 1) % 4]);
        }
    } else if (target.model != nullptr && top > bottom) {
        StairBuild3D build(*target.model, *target.owner, target.ownerIndex);
        build.addSlab({corners[0], corners[1], corners[2], corners[3]}, top, top - bottom, kLandingRailPart);
    }
}

enum class BothJoined { kJoined, kCombined, kNeither };

// An edge's rail between two flights: joined to each flight's rail, or,
// when either joint cannot be made, neither piece is kept and one rail runs
// from the one flight's rail end to the other's (built or listed here).
// kNeither when that cannot be made either: the rail then stops at both
// ends as beside any flight.
BothJoined joinsBothFlights(RailTarget& target, stairSection& before, int16_t beforeEnd, stairSection& after,
                            int16_t afterEnd, const std::vector<Location2>& run)
{
    const size_t last = run.size() - 1;
    std::array<const RailTransition*, 4> held{};
    for (int side = 0; side < 2; ++side) {
        held[size_t(side)] = before.getRailTransitions().get(RailTransition::tableIndex(beforeEnd, int16_t(side)));
        held[size_t(2 + side)] = after.getRailTransitions().get(RailTransition::tableIndex(afterEnd, int16_t(side)));
    }
    Location2 joint;
    Location2 away;
    const bool first = railingSpec::joinSectionRail(before, beforeEnd, run[1], run[0], joint, away);
    const bool second = railingSpec::joinSectionRail(after, afterEnd, run[last - 1], run[last], joint, away);
    // The trial pieces go again; the caller makes the joints for good.
    for (int side = 0; side < 2; ++side) {
        const int slotBefore = RailTransition::tableIndex(beforeEnd, int16_t(side));
        const int slotAfter = RailTransition::tableIndex(afterEnd, int16_t(side));
        if (before.getRailTransitions().get(slotBefore) != held[size_t(side)]) {
            before.getRailTransitions().hold(slotBefore, nullptr);
        }
        if (after.getRailTransitions().get(slotAfter) != held[size_t(2 + side)]) {
            after.getRailTransitions().hold(slotAfter, nullptr);
        }
    }
    if (first && second) {
        return BothJoined::kJoined;
    }
    Location2 from;
    Location2 to;
    Location2 beforeAway;
    Location2 afterAway;
    if (!railingSpec::joinSectionRails(before, beforeEnd, run[0], after, afterEnd, run[last], from, to, beforeAway,
                                       afterAway)) {
        return BothJoined::kNeither;
    }
    if (target.list != nullptr) {
        listLandingRail(target, from.distanceTo(to), kJoinedRailEnd, kJoinedRailEnd);
    } else {
        const RailSide here = leftOfRun(from, to);
        placeLandingRail(target, from, to, mitreOffset(leftOfRun(beforeAway, from), here),
                         mitreOffset(here, leftOfRun(to, afterAway)));
    }
    return BothJoined::kCombined;
}

// Where two flights' edges meet at a corner of the landing (the one's end
// within a unit step of the other's start, walking round from the last
// edge), the two flights' rails meet there: joined on the corner's mitre,
// or, for a stair with newel posts, at a newel standing on the corner, the
// rail of the flight leaving the landing pulled back to the newel's face.
void buildFlightCorners(const std::vector<Line*>& edges, RailTarget& target, const picture& owner, double unit)
{
    const size_t n = edges.size();
    if (n == 0) {
        return;
    }
    size_t first = n - 1;
    if (n > 1 && edges[first]->getLength() < unit) {
        first = n - 2;
    }
    const Line* remembered = landingEdgeCarriesFlight(*edges[first]) ? edges[first] : nullptr;
    for (size_t i = 0; i < n; ++i) {
        const Line& edge = *edges[i];
        if (!landingEdgeCarriesFlight(edge)) {
            continue;
        }
        const Line* previous = remembered;
        remembered = &edge;
        if (previous == nullptr || previous == &edge ||
            previous->getEndPoint(ENDV).distanceTo(edge.getStart()) > unit) {
            continue;
        }
        int16_t endA = 0;
        int16_t endB = 0;
        stairSection* a = flightOfEdge(*previous, owner, endA);
        stairSection* b = flightOfEdge(edge, owner, endB);
        if (a == nullptr || b == nullptr || a == b || a->fields().numTreads <= 0 || b->fields().numTreads <= 0 ||
            a->getJoinedSection(0) != nullptr) {
            continue;
        }
        const Location2 meeting = previous->getEndPoint(ENDV);
        const LandingRailEnd railA = nearerLandingRailEnd(*a, endA, meeting);
        const LandingRailEnd railB = nearerLandingRailEnd(*b, endB, meeting);
        const Location2 atA(railA.atLanding.x, railA.atLanding.y);
        const Location2 atB(railB.atLanding.x, railB.atLanding.y);
        const Vector2 alongA(Location2(railA.away.x, railA.away.y), atA);
        const Vector2 alongB(Location2(railB.away.x, railB.away.y), atB);
        // A corner where either flight has no rail has nothing to join.
        if (!railA.valid || !railB.valid) {
            continue;
        }
        Location2 corner;
        if (!crossStairRailLines(atA, Location2(alongA.dx, alongA.dy), atB, Location2(alongB.dx, alongB.dy), corner) &&
            !nearestOnEdge(edge, meeting, corner)) {
            break;
        }
        const bool joins = (target.spec.flags & railingSpec::kJointFlag) != 0;
        bool joined = false;
        if (joins) {
            joined = railingSpec::buildCornerJoint(*a, endA, *b, endB, corner);
        }
        if (!a->hasOptionBit(stairSection::kFlagBottomNewels)) {
            continue;
        }
        // The newel on the corner.
        const StairSectionFields& fa = a->fields();
        const int32_t widthFine = fa.newelWidth > 0 ? fa.newelWidth : fa.railWidthFine;
        const double floorTop = target.owner->getTopElevation() * gFineIncrement;
        if (target.list != nullptr) {
            target.list->addBalusterAndNewelRows(target.spec, 0, 1);
        } else {
            // Up to the stair's newel height, or to the landing's rail
            // where the rails are joined through it.
            const double top = joins ? target.railTop : floorTop + fa.railingHeight2 * gFineIncrement;
            placeLandingNewel(target, corner, widthFine * gFineIncrement / 2.0, floorTop, top);
        }
        // The flight leaving the landing starts its rail at the newel.
        stairSection* leaving = endA == 0 ? a : (endB == 0 ? b : nullptr);
        const LandingRailEnd& rail = leaving == a ? railA : railB;
        if (leaving == nullptr || joined) {
            continue;
        }
        if (leaving->getRailTransitions().get(RailTransition::tableIndex(0, rail.side)) == nullptr) {
            const Location2 at(rail.atLanding.x, rail.atLanding.y);
            const Location2 away(rail.away.x, rail.away.y);
            const double length = at.distanceTo(away);
            const double along =
                length > 0.0 ? ((corner.x - at.x) * (away.x - at.x) + (corner.y - at.y) * (away.y - at.y)) / length
                             : 0.0;
            const double offset = -along / gFineIncrement + (joins ? widthFine / 2.0 : -widthFine / 2.0);
            const double rounded = offset < 0.0 ? -std::floor(-offset + 0.5) : std::floor(offset + 0.5);
            leaving->fields().railingSide[size_t(rail.side)] =
                int16_t(std::clamp(rounded, -32768.0, 32767.0));
        }
        leaving->fields().linkFlags |= 1u << rail.side;
    }
}

} // namespace

void landing::buildRailings(plan3D* model, drawingContext* context, matList* list)
{
    picture* owner = getPicture();
    auto* floor = owner != nullptr ? dynamic_cast<plan*>(owner->getOwner()) : nullptr;
    if (floor == nullptr) {
        return;
    }
    auto* governing = dynamic_cast<stairSection*>(getStairMaterialOwner(this, *owner));
    if (governing != nullptr && !governing->hasOptionBit(stairSection::kFlagRailing0) &&
        !governing->hasOptionBit(stairSection::kFlagRailing0 + 1)) {
        return;
    }
    // The flights' railing pieces at the landing go; the 3D build makes
    // them again.
    for (int32_t i = 0; i < numEdges(); ++i) {
        const landEdge* record = getEdgeRecord(i);
        if (record == nullptr || record->sectionIndex < 0 || (record->sectionEnd != 0 && record->sectionEnd != 1) ||
            record->sectionIndex >= owner->getObjectList().size()) {
            continue;
        }
        auto* flight = dynamic_cast<stairSection*>(owner->getObjectList().getAt(record->sectionIndex));
        if (flight == nullptr || flight->getJunctionIndex(record->sectionEnd) != getPictureIndex()) {
            continue;
        }
        for (const int side : {0, 1}) {
            flight->getRailTransitions().hold(side + 2 * record->sectionEnd, nullptr);
        }
        if (record->sectionEnd == 0) {
            flight->fields().railingSide = {0, 0};
            flight->fields().linkFlags &= ~kRailingLinkBits;
        }
    }
    // Without a context nothing is drawn or built, but the flights' pieces
    // that join their rails to the landing's and to each other are made
    // again.
    RailTarget target;
    target.model = model;
    target.context = context;
    target.list = list;
    target.owner = this;
    target.ownerIndex = getPictureIndex();
    target.spec = governing != nullptr ? railingSpec::fromStairSection(*governing) : railingSpec();
    const double unit = gRoundUnitsPerInch;
    const double handrail = governing != nullptr ? governing->getHandrailWidth() : 2.0 * unit;
    target.halfWidth = handrail / 2.0;
    const int32_t height = governing != nullptr ? governing->fields().railingHeight : int32_t(36 * gStepsPerInch);
    target.railTop = (getTopElevation() + height) * gFineIncrement;
    const double halfBaluster =
        governing != nullptr ? governing->fields().balusterWidth * gFineIncrement / 2.0 : unit / 2.0;
    // How far a rail reaches past an edge end where it stops.
    const double stopReach = governing != nullptr ? handrail / 2.0 - unit / 2.0 : unit / 2.0;

    // A working copy in the landing's picture (outside its list), cut where
    // flights and walls meet its edges, then moved in by half a baluster.
    landing work(*this, false, true);
    work.copyEdgeLinks(*this);
    work.setOwner(owner, false);
    std::vector<Line*> originals = work.getEdges();
    for (Line* edge : originals) {
        if (edge != nullptr) {
            splitLandingEdgeAtSection(*edge);
        }
    }
    std::vector<Line*> pieces = work.getEdges();
    for (Line* edge : pieces) {
        if (edge != nullptr) {
            edge->setFlags(uint8_t(edge->getFlags() & ~kLandingOffsetMark));
        }
    }
    for (Line* edge : pieces) {
        if (edge != nullptr && !landingEdgeCarriesFlight(*edge)) {
            splitLandingEdgeAlongWalls(*edge);
        }
    }
    // Clockwise with y up: the inside lies to the right of each edge.
    work.offsetAllEdges(-halfBaluster, false, false);

    const std::vector<Line*> edges = work.getEdges();
    const size_t n = edges.size();
    for (size_t i = 0; i < n; ++i) {
        const Line& edge = *edges[i];
        if (landingEdgeCarriesFlight(edge) || landingEdgeWithoutRail(edge) || edge.getLength() < unit) {
            continue;
        }
        const Line& before = *edges[(i + n - 1) % n];
        const Line& after = *edges[(i + 1) % n];
        // A curved edge's rail follows it chord by chord.
        std::vector<Location2> run = landingRailRun(edge);
        const size_t last = run.size() - 1;
        // Next to a flight or an edge without rail the rail stops just past
        // the edge's end. Elsewhere it meets the next rail at the corner: a
        // straight run goes on square, a turn is mitred so that the two
        // rails close the corner without overlapping.
        int16_t startCode = 1;
        int16_t endCode = 3;
        RailSide startSide = leftOfRun(run[0], run[1]);
        RailSide endSide = leftOfRun(run[last - 1], run[last]);
        // Where the rail comes to a flight's rail it is joined to it.
        const bool joins = (target.spec.flags & railingSpec::kJointFlag) != 0;
        int16_t beforeEnd = 0;
        int16_t afterEnd = 0;
        stairSection* beforeFlight =
            joins && landingEdgeCarriesFlight(before) ? flightOfEdge(before, *owner, beforeEnd) : nullptr;
        stairSection* afterFlight =
            joins && landingEdgeCarriesFlight(after) ? flightOfEdge(after, *owner, afterEnd) : nullptr;
        // Between two flights whose rails cannot both be joined to this
        // edge's rail, one rail runs from the one flight's rail straight to
        // the other's instead, and the edge has no rail of its own.
        if (beforeFlight != nullptr && afterFlight != nullptr) {
            const BothJoined both = joinsBothFlights(target, *beforeFlight, beforeEnd, *afterFlight, afterEnd, run);
            if (both == BothJoined::kCombined) {
                continue;
            }
            if (both == BothJoined::kNeither) {
                beforeFlight = nullptr;
                afterFlight = nullptr;
            }
        }
        Location2 joint;
        Location2 flightAway;
        if (beforeFlight != nullptr &&
            railingSpec::joinSectionRail(*beforeFlight, beforeEnd, run[1], run[0], joint, flightAway)) {
            if (run[0].distanceTo(joint) > 0.01) {
                run[0] = joint;
            }
            startSide = mitreOffset(leftOfRun(flightAway, joint), leftOfRun(run[0], run[1]));
            startCode = kJoinedRailEnd;
        } else if (landingEdgeCarriesFlight(before) || landingEdgeWithoutRail(before)) {
            const Vector2 along(run[0], run[1]);
            run[0] = Location2(run[0].x - along.dx * stopReach, run[0].y - along.dy * stopReach);
            startCode = 0;
        } else if (before.getLength() > 0.0) {
            const std::vector<Location2> previous = landingRailRun(before);
            const RailSide beforeLeft = leftOfRun(previous[previous.size() - 2], previous.back());
            startCode = isParallelRun(beforeLeft, startSide) ? 2 : 1;
            startSide = mitreOffset(beforeLeft, startSide);
        }
        if (afterFlight != nullptr &&
            railingSpec::joinSectionRail(*afterFlight, afterEnd, run[last - 1], run[last], joint, flightAway)) {
            if (run[last].distanceTo(joint) > 0.01) {
                run[last] = joint;
            }
            endSide = mitreOffset(leftOfRun(run[last - 1], run[last]), leftOfRun(joint, flightAway));
            endCode = kJoinedRailEnd;
        } else if (landingEdgeCarriesFlight(after) || landingEdgeWithoutRail(after)) {
            const Vector2 along(run[last - 1], run[last]);
            run[last] = Location2(run[last].x + along.dx * stopReach, run[last].y + along.dy * stopReach);
            endCode = 0;
        } else if (after.getLength() > 0.0) {
            const std::vector<Location2> next = landingRailRun(after);
            const RailSide afterLeft = leftOfRun(next[0], next[1]);
            endCode = isParallelRun(endSide, afterLeft) ? 4 : 3;
            endSide = mitreOffset(endSide, afterLeft);
        }
        if (target.list != nullptr) {
            double length = 0.0;
            for (size_t k = 0; k < last; ++k) {
                length += run[k].distanceTo(run[k + 1]);
            }
            listLandingRail(target, length, startCode, endCode);
            continue;
        }
        for (size_t k = 0; k < last; ++k) {
            const RailSide here = leftOfRun(run[k], run[k + 1]);
            const RailSide from = k == 0 ? startSide : mitreOffset(leftOfRun(run[k - 1], run[k]), here);
            const RailSide to = k + 1 == last ? endSide : mitreOffset(here, leftOfRun(run[k + 1], run[k + 2]));
            placeLandingRail(target, run[k], run[k + 1], from, to);
        }
    }
    buildFlightCorners(edges, target, *owner, unit);
    work.clearEdgeLinks();
    work.setOwner(nullptr, false);
}

void rebuildLandingRailings(plan& floor)
{
    auto objects = floor.getPicture().getObjectList().objects();
    while (lobject* object = objects.next()) {
        if (auto* platform = dynamic_cast<landing*>(object)) {
            platform->buildRailings(nullptr, nullptr, nullptr);
        }
    }
}
