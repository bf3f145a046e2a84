#include "edit/WallDragSnapOrder.h"

#include <algorithm>
#include <memory>

#include "model/SnapAlgorithm.h"
#include "shell/PrefMgr.h"
#include "wall/WallSnapAlgorithms.h"

namespace {

constexpr int kPrefWallsKeepToAllowedAngles = 217;
// The edit framework's snap to the allowed angles.
constexpr int32_t kWallDragAllowedAngleKind = 18;

SnapAlgorithmList::iterator firstOfKind(SnapAlgorithmList& algorithms, int32_t kind)
{
    return std::find_if(algorithms.begin(), algorithms.end(),
                        [kind](const auto& algorithm) { return algorithm && algorithm->getKind() == kind; });
}

} // namespace

void putWallAngleSnapsFirst(SnapAlgorithmList& algorithms, bool editsWall)
{
    if (editsWall && getPrefMgr().getFlag(kPrefWallsKeepToAllowedAngles)) {
        const auto angle = firstOfKind(algorithms, kWallDragAllowedAngleKind);
        if (angle != algorithms.end()) {
            std::rotate(algorithms.begin(), angle, angle + 1);
        }
    }
    // Where the guide lines cross a wall comes before every other snap.
    if (getPrefMgr().getFlag(kPrefCadSnapToIntersections)) {
        algorithms.insert(algorithms.begin(), std::make_shared<WallSnapOnAngleIntersectionAlgorithm>());
    }
}

void putWallOffsetSnapFirst(SnapAlgorithmList& algorithms)
{
    if (!getPrefMgr().getFlag(kPrefCadSnapToIntersections)) {
        return;
    }
    // The algorithm keeps no state: one already in the list serves as well
    // as a new one, and twice it would only ask every wall twice.
    const auto present = firstOfKind(algorithms, kSnapWallOffset);
    if (present != algorithms.end()) {
        std::rotate(algorithms.begin(), present, present + 1);
        return;
    }
    algorithms.insert(algorithms.begin(), std::make_shared<WallOffsetSnapAlgorithm>());
}
