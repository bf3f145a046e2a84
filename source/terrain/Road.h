#pragma once
// Roads, their edge records and road markings.
#include <cstddef>
#include <cstdint>

#include "model/PendingObject.h"
#include "model/utility.h"
#include "terrain/TerrainFeature.h"

namespace TerrainSpace {

// The settings that make a road: its width across (plan units) and its
// flags; bit 1 and bit 4 mark two kinds of road that old files kept defaults
// for apart from the plain one.
struct RoadData {
    double width = 0.0;
    uint32_t roadFlags = 0;
};

// A road.
class Road : public PendingObject<Road, "TerrainSpace::Road", 209, 209, TerrainFeature> {
public:
    Road(std::nullptr_t, int32_t, int32_t, int32_t) : PendingObject(0) {}

    RoadData& getRoadData() { return mData; }
    const RoadData& getRoadData() const { return mData; }
    double getWidth() const { return mData.width; }
    void setWidth(double width) { mData.width = width; }
    uint32_t getRoadFlags() const { return mData.roadFlags; }
    void setRoadFlags(uint32_t flags) { mData.roadFlags = flags; }

private:
    RoadData mData;
};

// The edge record of a road.
class RoadEdge : public PendingObject<RoadEdge, "TerrainSpace::RoadEdge", 0, 250, utility> {
};

// A painted line on a road.
class RoadMarking : public PendingObject<RoadMarking, "TerrainSpace::RoadMarking", 255, 255, TerrainFeature> {
public:
    explicit RoadMarking(int32_t) : PendingObject(0) {}
};

// Whether an object may join a rectangle selection whose first object is
// first: only the road pieces a road is drawn from go together (a road with
// its markings, or roads with roads).
bool isRoadPolylineCompanion(const lobject& object, const lobject& first);

} // namespace TerrainSpace
