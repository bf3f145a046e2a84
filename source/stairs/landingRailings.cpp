// The railings of a landing: along every edge that no flight opens onto, no
// wall guards and that is not hidden, at the landing's top, half a
// baluster in from its outline. They are drawn in plan, built in 3D and
// counted in the materials list from the settings of the stair the landing
// belongs to.
#include <algorithm>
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
        }
    }
    if (model == nullptr && context == nullptr && list == nullptr) {
        return;
    }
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
        if (landingEdgeCarriesFlight(before) || landingEdgeWithoutRail(before)) {
            const Vector2 along(run[0], run[1]);
            run[0] = Location2(run[0].x - along.dx * stopReach, run[0].y - along.dy * stopReach);
            startCode = 0;
        } else if (before.getLength() > 0.0) {
            const std::vector<Location2> previous = landingRailRun(before);
            const RailSide beforeLeft = leftOfRun(previous[previous.size() - 2], previous.back());
            startCode = isParallelRun(beforeLeft, startSide) ? 2 : 1;
            startSide = mitreOffset(beforeLeft, startSide);
        }
        if (landingEdgeCarriesFlight(after) || landingEdgeWithoutRail(after)) {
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
