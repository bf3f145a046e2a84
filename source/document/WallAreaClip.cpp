#include "document/WallAreaClip.h"

#include <utility>

#include "cad/LineInsideArea.h"
#include "cad/cirArc.h"
#include "wall/Wall.h"

bool clipWallToArea(const Wall& wall, const polyLineS& area, std::vector<double>& crossings, bool& startsInside)
{
    crossings.clear();
    startsInside = false;
    const double length = wall.getLength();
    // A curved wall runs through the area along its arc, not its chord.
    const auto* arc = wall.isCurved() ? dynamic_cast<const cirArc*>(&wall.getRefLine()) : nullptr;
    const std::vector<std::pair<double, double>> inside =
        arc != nullptr && arc->getRadius() > 0.0
            ? insideArcStretches(area, arc->getArcGeometry())
            : insideStretches(area, wall.getPointAlong(0.0), wall.getPointAlong(length));
    if (inside.empty()) {
        return false;
    }
    startsInside = inside.front().first <= 0.0;
    for (const auto& [from, to] : inside) {
        if (from > 0.0) {
            crossings.push_back(from * length);
        }
        if (to < 1.0) {
            crossings.push_back(to * length);
        }
    }
    return true;
}

std::vector<std::pair<double, double>> wallRangesInside(const std::vector<double>& crossings, bool startsInside,
                                                        double length)
{
    std::vector<double> positions;
    positions.reserve(crossings.size() + 2);
    if (startsInside) {
        positions.push_back(0.0);
    }
    positions.insert(positions.end(), crossings.begin(), crossings.end());
    positions.push_back(length);
    std::vector<std::pair<double, double>> ranges;
    for (size_t i = 0; i + 1 < positions.size(); i += 2) {
        ranges.emplace_back(positions[i], positions[i + 1]);
    }
    return ranges;
}
