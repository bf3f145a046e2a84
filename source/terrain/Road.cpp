#include "terrain/Road.h"

namespace TerrainSpace {

namespace {

bool isRoadPiece(const lobject& object)
{
    return dynamic_cast<const Road*>(&object) != nullptr || dynamic_cast<const RoadMarking*>(&object) != nullptr;
}

} // namespace

bool isRoadPolylineCompanion(const lobject& object, const lobject& first)
{
    return &object != &first && isRoadPiece(object) && isRoadPiece(first);
}

} // namespace TerrainSpace
