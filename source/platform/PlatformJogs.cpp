// Closing the jogs between adjoining platforms, so that their framing
// overlaps instead of leaving a step.
#include "platform/PlatformJogs.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "cad/Line.h"
#include "cad/polyLine.h"
#include "document/Document.h"
#include "document/plan.h"
#include "foundation/BoundingBox.h"
#include "foundation/Units.h"
#include "platform/BoxGrid.h"
#include "platform/platForm.h"
#include "roof/roofParms.h"

namespace {

// The floor joist width word of a floor's framing entry (sixteenths).
constexpr size_t kJogFloorJoistWidthWord = 5;
constexpr int16_t kJogUnsetWord = 32766;

// The joist width by which two platforms overlap across a jog: the floor
// joist width of the neighbour's floor when its framing entry gives one,
// else 1.5 in.
double jogJoistWidth(const platForm& neighbour)
{
    const double fallback = 1.5 * gRoundUnitsPerInch;
    const plan* where = neighbour.getPlatformPlan();
    Document* document = where != nullptr ? where->getDocument() : nullptr;
    if (document == nullptr || !document->hasRoofParms()) {
        return fallback;
    }
    const roofParmsA::Values* words = document->getRoofParms().getFloorValues(where->getFloorNumber());
    if (words == nullptr) {
        return fallback;
    }
    const int16_t steps = (*words)[kJogFloorJoistWidthWord];
    // An unset or empty width would leave the two platforms butting again.
    return steps > 0 && steps != kJogUnsetWord ? steps * gFineIncrement : fallback;
}

// The edge a number of steps before (negative) or after an edge of its loop.
Line* edgeSteps(const Line& edge, int steps)
{
    const polyLine* owner = edge.getOwnerPolyLine();
    if (owner == nullptr) {
        return nullptr;
    }
    int32_t index = edge.getListIndex();
    for (int i = 0; i < std::abs(steps); ++i) {
        index = steps > 0 ? owner->nextIndex(index) : owner->prevIndex(index);
    }
    return owner->isEdgeSlotEmpty(index) ? nullptr : &owner->getLine(index);
}

} // namespace

void closeJogAgainst(Line& e, int16_t end, platForm& neighbour)
{
    const double w = jogJoistWidth(neighbour);
    auto* own = e.getOwnerPolyLine();
    if (own == nullptr) {
        return;
    }
    const Vector2 direction = e.getPvector().getVector();
    for (int32_t i = 0; i < neighbour.numEdges(); ++i) {
        if (neighbour.isEdgeSlotEmpty(i)) {
            continue;
        }
        Line& f = neighbour.getLine(i);
        if (!f.getPvector().getVector().isParallelTo(direction, 0.0001) ||
            !(std::fabs(e.sideOf(f.getStart())) <= 0.01 * gRoundUnitsPerInch)) {
            continue;
        }
        bool none = false;
        const double overlap = e.getPvector().overlapWith(f.getPvector(), none).getLength();
        if (none || !(overlap > 0.8 * e.getLength()) || !(overlap > 0.8 * f.getLength())) {
            continue;
        }
        const Line* across = edgeSteps(e, end == ENDV ? 2 : -2);
        if (across == nullptr) {
            return;
        }
        const Location2 jog = across->getEndPoint(end == ENDV ? STARTV : ENDV);
        const double g = e.sideOf(jog);
        if (g > 0.0) {
            own->moveEdge(e.getListIndex(), g + w, 0);
            neighbour.moveEdge(i, -(g + w), 0);
            return;
        }
    }
}

void closePlatformJogs(platForm& platform, platForm& neighbour)
{
    const double limit = 2.5 * gRoundUnitsPerInch;
    for (int32_t i = 0; i < platform.numEdges(); ++i) {
        if (platform.isEdgeSlotEmpty(i)) {
            continue;
        }
        Line& r = platform.getLine(i);
        Line* s = edgeSteps(r, 2);
        if (s == nullptr || s == &r ||
            !r.getPvector().getVector().isSameDirection(s->getPvector().getVector(), 0.0001) ||
            !(std::fabs(r.sideOf(s->getStart())) <= limit)) {
            continue;
        }
        if (r.getLength() <= s->getLength()) {
            closeJogAgainst(r, ENDV, neighbour);
        } else {
            closeJogAgainst(*s, STARTV, neighbour);
        }
    }
}

void closeFloorPlatformJogs(plan& floor)
{
    struct Entry {
        platForm* platform;
        BoundingBox box;
    };
    std::vector<Entry> entries;
    SparsePtrArray<platForm*>& platforms = floor.getPlatforms();
    for (int32_t i = 0; i < platforms.size(); ++i) {
        if (platForm* p = platforms.getAt(i)) {
            Entry entry{p, BoundingBox()};
            p->addToBounds(nullptr, entry.box);
            // A jog edge and its neighbour's lie within the jog limit of
            // each other.
            entry.box.inflate(2.5 * gRoundUnitsPerInch);
            entries.push_back(entry);
        }
    }
    // Each platform meets the platforms whose boxes overlap its own, in list
    // order; a grid over the boxes finds them without a pass over all.
    const BoxGrid grid(entries.size(), [&](size_t k) -> const BoundingBox& { return entries[k].box; });
    std::vector<size_t> near;
    for (size_t k = 0; k < entries.size(); ++k) {
        const Entry& a = entries[k];
        grid.collect(k, near);
        for (size_t j : near) {
            const Entry& b = entries[j];
            if (a.platform != b.platform && a.platform->getPlatKind() == b.platform->getPlatKind() &&
                a.box.overlapsXY(b.box)) {
                closePlatformJogs(*a.platform, *b.platform);
            }
        }
    }
}
