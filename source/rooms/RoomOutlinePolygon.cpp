// A room's outline as one plain closed polyline along its wall sides, for
// the callers that measure areas room by room.
#include <memory>

#include "cad/Line.h"
#include "cad/polyLine.h"
#include "foundation/Units.h"
#include "rooms/RoomWallSide.h"
#include "rooms/room.h"

polyLineS* room::makeOutlinePolygon() const
{
    auto outline = std::make_unique<polyLineS>();
    for (const auto& link : getWallSides()) {
        if (link == nullptr || link->wall == nullptr || link->startVertex == nullptr || link->endVertex == nullptr) {
            continue;
        }
        std::unique_ptr<Line> edge(link->makeEdge());
        if (edge == nullptr || !(edge->getLength() > 0.0)) {
            continue;
        }
        if (outline->appendEdge(edge.get()) >= 0) {
            edge.release();
        }
    }
    if (outline->numEdges() < 3) {
        return nullptr;
    }
    outline->setClosed(true);
    outline->removeRedundantEdges(3.0 * gRoundUnitsPerInch, 0.0001, 0.0);
    // The sides run with the room on their left; turned, the outline of a
    // room round its sides has the positive area of an outer outline, and a
    // loop of sides round something else comes out as a hole.
    outline->reverse();
    if (outline->numEdges() < 3) {
        return nullptr;
    }
    return outline.release();
}
