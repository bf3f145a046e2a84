// Where a stair placed against a wall may go: whether another stair already
// stands near the spot, and how wide a band the wall leaves free there
// between its openings.
#include <algorithm>
#include <cmath>
#include <memory>

#include "cad/Line.h"
#include "cad/picture.h"
#include "document/plan.h"
#include "foundation/Units.h"
#include "openings/opening.h"
#include "stairs/stairSection.h"
#include "wall/Wall.h"

namespace {

// Nominal inches.
constexpr double kNearBeyondBand = 20.0;
constexpr double kNearBandLine = 12.0;
constexpr double kLeastWallSpan = 30.0;
constexpr double kTakenUpGap = 12.0;
constexpr double kBeyondWallFace = 1.0;
// A section runs square to a wall when its direction's share along the wall
// is under this.
constexpr double kSquareToWall = 0.01;

bool sectionNearPoint(const stairSection& section, const Location2& point)
{
    const double u = gRoundUnitsPerInch;
    bool withinReach = false;
    bool bandClose = false;
    for (int32_t i = 0; i < section.numEdges(); ++i) {
        if (section.isEdgeSlotEmpty(i)) {
            continue;
        }
        const Line& edge = section.getLine(i);
        double distance = 0.0;
        withinReach = edge.isNear(point, kNearBeyondBand * u + section.getWidth() / 2.0, distance) || withinReach;
        const std::unique_ptr<polyLineS> band = section.makeBandOutline(edge, 0.0);
        if (!band) {
            continue;
        }
        bandClose = bandClose || band->isInside(point);
        for (int32_t k = 0; k < band->numEdges() && !bandClose; ++k) {
            double along = 0.0;
            bandClose = !band->isEdgeSlotEmpty(k) && band->getLine(k).isNear(point, kNearBandLine * u, along);
        }
    }
    return withinReach && bandClose;
}

// Whether the opening bounds a wall's free span: piers, hatches and the
// gaps floor platforms keep along a wall leave the wall passable.
bool boundsWallSpan(const opening& hole)
{
    constexpr int16_t kPierType = 14;
    constexpr int16_t kHatchType = 28;
    constexpr int16_t kPlatformGapType = 54;
    const int16_t type = hole.which();
    return type != kPierType && type != kHatchType && type != kPlatformGapType;
}

} // namespace

bool stairSection::isStairNear(const plan& floor, const Location2& point)
{
    auto objects = floor.getPicture().getObjectList().objects();
    while (const lobject* object = objects.next()) {
        if (const auto* section = dynamic_cast<const stairSection*>(object)) {
            if (sectionNearPoint(*section, point)) {
                return true;
            }
        }
    }
    return false;
}

bool stairSection::fitToWallSpan(const Wall& wall, double& position, double& width)
{
    const double u = gRoundUnitsPerInch;
    // The free span round the position: from the nearest opening end (or the
    // wall's start) before it to the nearest opening start (or the wall's
    // end) after it.
    double from = 0.0;
    double to = wall.getLength();
    for (const lobject* object : wall.getOpeningList()) {
        const auto* hole = dynamic_cast<const opening*>(object);
        if (hole == nullptr || !boundsWallSpan(*hole)) {
            continue;
        }
        const double start = hole->getPositionAlong() - hole->getWidth() / 2.0;
        const double end = hole->getPositionAlong() + hole->getWidth() / 2.0;
        if (end <= position) {
            from = std::max(from, end);
        } else if (start >= position) {
            to = std::min(to, start);
        } else {
            // The position lies in an opening: no free span.
            return false;
        }
    }
    const double span = to - from;
    if (span < kLeastWallSpan * u) {
        return false;
    }
    const double fitted = std::min(width, span);
    double start = std::clamp(position - fitted / 2.0, from, to - fitted);
    double end = start + fitted;
    if (start - from <= kTakenUpGap * u) {
        start = from;
    }
    if (to - end <= kTakenUpGap * u) {
        end = to;
    }
    position = (start + end) / 2.0;
    width = end - start;
    return true;
}

bool stairSection::hasNearbyStair(const plan& floor, const opening& door, const Wall& wall, const Location2& point,
                                  const Vector2& direction)
{
    const pvector& line = wall.getReferenceLine();
    const double length = line.getLength();
    if (!(length > 0.0)) {
        return false;
    }
    const Vector2 along(line.getVector().dx / length, line.getVector().dy / length);
    const double reach = wall.getThickness() / 2.0 + kBeyondWallFace * gRoundUnitsPerInch;
    const Location2 start = line.getStart();
    auto objects = floor.getPicture().getObjectList().objects();
    while (const lobject* object = objects.next()) {
        const auto* section = dynamic_cast<const stairSection*>(object);
        if (section == nullptr || section->numEdges() != 1 || section->isEdgeSlotEmpty(0) ||
            section->getLine(0).isArc() || section->getJunctionIndex(0) >= 0 || section->getJunctionIndex(1) >= 0) {
            continue;
        }
        const pvector run = section->getLine(0).getPvector();
        const double runLength = run.getLength();
        if (!(runLength > 0.0) ||
            std::fabs((run.getVector().dx * along.dx + run.getVector().dy * along.dy) / runLength) > kSquareToWall) {
            continue;
        }
        for (const int16_t end : {STARTV, ENDV}) {
            const Location2 at = run.getEndPoint(end);
            const Location2 other = run.getEndPoint(end == STARTV ? ENDV : STARTV);
            const double across = (at.x - start.x) * along.dy - (at.y - start.y) * along.dx;
            const double alongAt = (at.x - start.x) * along.dx + (at.y - start.y) * along.dy;
            const bool atWall = std::fabs(across) <= reach;
            const bool besideDoor = std::fabs(alongAt - door.getPositionAlong()) <= door.getWidth() / 2.0;
            // The flight leaves the wall towards the side asked.
            const bool onSide = ((other.x - point.x) * direction.dx + (other.y - point.y) * direction.dy) > 0.0;
            if (atWall && besideDoor && onSide) {
                return true;
            }
        }
    }
    return false;
}
