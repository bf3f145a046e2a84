// Stairs made with one click: a quarter-circle stair that curves to the left
// or to the right, sized to climb the room it stands in.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "cad/cirArc.h"
#include "cad/picture.h"
#include "document/Document.h"
#include "document/plan.h"
#include "foundation/Units.h"
#include "rooms/room.h"
#include "rooms/roomParam.h"
#include "stairs/lineBox.h"
#include "stairs/stairSection.h"
#include "wall/Wall.h"

namespace {

constexpr int32_t kCurveLeftCommand = 544;
// A tread of 11 nominal inches for each riser of 6.5.
constexpr double kTreadPerRiser = 11.0 / 6.5;
// The default wall whose railing height the stair takes.
constexpr int kDefaultWallKind = 4;

} // namespace

double stairSection::curvedStairRadius(double floorToCeiling)
{
    const double climb = floorToCeiling + 12.0 * gRoundUnitsPerInch;
    return 2.0 * climb * kTreadPerRiser / std::numbers::pi;
}

stairSection* stairSection::createCurvedStair(plan& floor, const Location2& point, int32_t command)
{
    // The climb: the room's floor to its ceiling, and a nominal foot of
    // floor structure above it.
    double floorToCeiling = 0.0;
    if (const room* around = room::findAt(floor, point)) {
        floorToCeiling = around->getCeilingHeight() - around->getFloorHeight();
    } else {
        floorToCeiling = floor.getRoomPar().getCeilingHeight() * gFineIncrement;
    }
    if (!(floorToCeiling > 0.0)) {
        return nullptr;
    }
    const double radius = curvedStairRadius(floorToCeiling);
    const double chord = radius * std::sqrt(2.0);

    auto* section = new stairSection();
    if (const auto* wall = dynamic_cast<const Wall*>(floor.getDefaultObject(kDefaultWallKind))) {
        const auto height = int16_t(std::clamp<int32_t>(wall->getRailingHeight(), 0, INT16_MAX));
        section->fields().railingHeight = height;
        section->fields().railingHeight2 = height;
    }
    // A quarter circle whose chord, centred on the point, runs along x; the
    // centre stands to the side the stair turns to.
    const bool left = command == kCurveLeftCommand;
    const Location2 start(point.x - chord / 2.0, point.y);
    const Location2 end(point.x + chord / 2.0, point.y);
    const Location2 centre(point.x, point.y + (left ? chord / 2.0 : -chord / 2.0));
    auto* arc = new cirArc();
    arc->setUtility(new lineBox());
    arc->setFromChord(pvector(start, end), centre, left ? 1 : 0);
    section->deleteAllEdges();
    section->appendEdge(arc);
    section->setWidth(defaultWidth());

    section->placeInPlan(floor);
    return section;
}

void stairSection::placeInPlan(plan& floor)
{
    initForPlan(&floor, &floor);
    floor.getPicture().addObject(this, -1, 0);
    recalculate();
    if (Document* document = floor.getDocument()) {
        document->updateFloorElevations();
    }
    // Fitted to the walls and junctions around it, then to its floors.
    fitToSurroundings();
}
