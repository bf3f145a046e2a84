#pragma once
// Roads, their edge records and road markings.
#include <cstddef>
#include <cstdint>

#include "model/PendingObject.h"
#include "model/utility.h"
#include "terrain/TerrainFeature.h"

namespace TerrainSpace {

// A road.
class Road : public PendingObject<Road, "TerrainSpace::Road", 209, 209, TerrainFeature> {
public:
    Road(std::nullptr_t, int32_t, int32_t, int32_t) : PendingObject(0) {}

    // The width across the road (plan units).
    double getWidth() const { return mWidth; }
    void setWidth(double width) { mWidth = width; }
    // The road's flags: bit 1 and bit 4 mark two kinds of road that old
    // files kept defaults for apart from the plain one.
    uint32_t getRoadFlags() const { return mRoadFlags; }
    void setRoadFlags(uint32_t flags) { mRoadFlags = flags; }

private:
    double mWidth = 0.0;
    uint32_t mRoadFlags = 0;
};

// The edge record of a road.
class RoadEdge : public PendingObject<RoadEdge, "TerrainSpace::RoadEdge", 0, 250, utility> {
};

// A painted line on a road.
class RoadMarking : public PendingObject<RoadMarking, "TerrainSpace::RoadMarking", 255, 255, TerrainFeature> {
public:
    explicit RoadMarking(int32_t) : PendingObject(0) {}
};

} // namespace TerrainSpace
