// The retaining-wall parts of the walls, in a table beside them.
#include "terrain/RetainingWallParts.h"

#include <memory>
#include <unordered_map>

#include "document/plan.h"
#include "terrain/RetainingWall.h"
#include "wall/Wall.h"

namespace TerrainSpace {

namespace {

std::unordered_map<const Wall*, std::unique_ptr<RetainingWall>>& retainingWallParts()
{
    static std::unordered_map<const Wall*, std::unique_ptr<RetainingWall>> parts;
    return parts;
}

} // namespace

RetainingWall& getRetainingWall(Wall& wall)
{
    std::unique_ptr<RetainingWall>& part = retainingWallParts()[&wall];
    if (!part) {
        part = std::make_unique<RetainingWall>(&wall);
    }
    return *part;
}

RetainingWall* findRetainingWall(const Wall& wall)
{
    const auto found = retainingWallParts().find(&wall);
    return found != retainingWallParts().end() ? found->second.get() : nullptr;
}

void forgetRetainingWall(const Wall* wall)
{
    auto& parts = retainingWallParts();
    const auto found = parts.find(wall);
    if (found == parts.end()) {
        return;
    }
    // Taken out of the table before it goes, so that nothing its
    // destruction calls finds it half gone.
    const std::unique_ptr<RetainingWall> part = std::move(found->second);
    parts.erase(found);
}

bool RetainingWall::isOutsidePlan() const
{
    auto* floor = dynamic_cast<plan*>(mWall->getBasePlanPtr());
    return floor == nullptr || !floor->getWalls().contains(mWall);
}

} // namespace TerrainSpace
