// A landing drawn in plan: its outline and fill, with the edges that flights
// open onto broken where the flight meets them.
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "cad/Line.h"
#include "cad/picture.h"
#include "draw/drawingContext.h"
#include "error/MessagingSystem.h"
#include "stairs/StairMaterialOwner.h"
#include "stairs/landEdge.h"
#include "stairs/landing.h"
#include "stairs/stairSection.h"

namespace {

// At most this many edges are drawn broken.
constexpr size_t kMostBrokenEdges = 100;

stairSection* sectionNamedBy(const picture* owner, int32_t index)
{
    if (owner == nullptr || index < 0 || index >= owner->getObjectList().size()) {
        return nullptr;
    }
    return dynamic_cast<stairSection*>(owner->getObjectList().getAt(index));
}

// Draws the straight edge without the stretch as wide as the flight
// centred where its end cap's middle falls on the edge.
void drawEdgeAroundFlight(drawingContext& context, const Line& edge, const stairSection& flight, int16_t end)
{
    const Location2 start = edge.getStart();
    const Location2 stop = edge.getEndPoint(ENDV);
    const double length = start.distanceTo(stop);
    if (!(length > 0.0)) {
        return;
    }
    const Vector2 along((stop.x - start.x) / length, (stop.y - start.y) / length);
    const pvector cap = flight.getEndCap(end);
    const Location2 middle = cap.getMidPoint();
    const double a = (middle.x - start.x) * along.dx + (middle.y - start.y) * along.dy;
    const double half = flight.getWidth() / 2.0;
    const auto at = [&](double d) { return Location2(start.x + along.dx * d, start.y + along.dy * d); };
    if (a - half > 0.0) {
        context.drawStyledLine(start, at(std::min(a - half, length)));
    }
    if (length > a + half) {
        context.drawStyledLine(at(std::max(a + half, 0.0)), stop);
    }
}

} // namespace

void landing::drawObject(drawingContext& context)
{
    const picture* owner = getPicture();
    const int32_t self = getPictureIndex();
    // The edges drawn broken, with their own line flags to put back.
    std::vector<std::pair<Line*, uint8_t>> broken;
    std::vector<std::pair<stairSection*, int16_t>> flights;
    for (int32_t i = 0; i < numEdges() && broken.size() < kMostBrokenEdges; ++i) {
        if (isEdgeSlotEmpty(i) || getLine(i).which() != 31) {
            continue;
        }
        const landEdge* lE = getEdgeRecord(i);
        VIX_ASSERT(lE != NULL);
        if (lE == nullptr || (lE->sectionEnd != 0 && lE->sectionEnd != 1)) {
            continue;
        }
        stairSection* flight = sectionNamedBy(owner, lE->sectionIndex);
        const int16_t end = lE->sectionEnd;
        if (flight == nullptr || flight->getJunctionIndex(end) != self || flight->fields().endIndex[size_t(end)] == 0) {
            continue;
        }
        Line& edge = getLine(i);
        broken.emplace_back(&edge, edge.getLineFlags());
        flights.emplace_back(flight, end);
        edge.setLineFlags(uint8_t(edge.getLineFlags() | Line::kLineFlag0));
    }
    polyLineS2::drawObject(context);
    // The pieces go over the fill so that it cannot cover them.
    for (size_t i = 0; i < broken.size(); ++i) {
        drawEdgeAroundFlight(context, *broken[i].first, *flights[i].first, flights[i].second);
    }
    for (const auto& [edge, flags] : broken) {
        edge->setLineFlags(flags);
    }
    // The railings, when the stair shows its railing; never in single
    // colour or without fills.
    if (owner == nullptr || context.isSingleColorMode() || context.suppressFills()) {
        return;
    }
    const auto* governing = dynamic_cast<const stairSection*>(getStairMaterialOwner(this, *owner));
    if (governing != nullptr && (governing->getRailingByte() & stairSection::kRailingBit1) != 0) {
        buildRailings(nullptr, &context, nullptr);
    }
}
