// The points a wall offers to snapping: the ends, middles and nearest points
// of the lines drawn for it (the plan's wall line and the two surfaces of
// the part shown).
#include <algorithm>
#include <array>
#include <limits>
#include <memory>
#include <vector>

#include "cad/Line.h"
#include "edit/SnapQuery.h"
#include "wall/Wall.h"
#include "wall/WallPart.h"

std::vector<std::unique_ptr<Line>> Wall::makeSnapLines() const
{
    std::vector<std::unique_ptr<Line>> lines;
    const WallPart& part = getPart(getCurrentPart());
    std::array<int, 3> kinds{getReferenceKind(), 1, 4};
    for (size_t i = 0; i < kinds.size(); ++i) {
        // The plan's wall line may be one of the surfaces already.
        if (std::find(kinds.begin(), kinds.begin() + long(i), kinds[i]) != kinds.begin() + long(i)) {
            continue;
        }
        if (Line* line = part.makeReferenceLine(kinds[i])) {
            lines.emplace_back(line);
        }
    }
    return lines;
}

bool Wall::getSnapGeometry(int32_t kind, const Location2& point, double tolerance, SnapExtensionList& extensions,
                           Location2& result) const
{
    double best = std::numeric_limits<double>::max();
    SnapExtensionList bestExtensions;
    for (const std::unique_ptr<Line>& line : makeSnapLines()) {
        SnapExtensionList offered;
        Location2 found;
        // Of lines offering points at one distance the first keeps it.
        if (line->getSnapGeometry(kind, point, tolerance, offered, found) && point.distanceTo(found) < best) {
            best = point.distanceTo(found);
            result = found;
            bestExtensions = std::move(offered);
        }
    }
    if (best == std::numeric_limits<double>::max()) {
        return false;
    }
    extensions.insert(extensions.end(), bestExtensions.begin(), bestExtensions.end());
    return true;
}
