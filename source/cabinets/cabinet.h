#pragma once
// Cabinets and other box-shaped objects.
#include <cstdint>
#include <span>
#include <vector>

#include "foundation/pvector.h"
#include "model/DistributedObjectChild.h"
#include "model/PendingObject.h"

class cabinet : public PendingObject<cabinet, "cabinet", 15>, public DistributedObjectChild {
public:
    cabinet();

    lobject* getObject() override { return this; }

    // The plan box: depthLine runs from the middle of the back towards the
    // front over the depth (model units), width (integer length steps) is
    // split equally on both sides of it; top and bottom are heights above the
    // floor in integer length steps; kind 0 base ... 4 soffit, 5 partition;
    // sequenceNumber identifies the cabinet in its plan (-1 none).
    pvector depthLine;
    int32_t width = 0;
    int32_t topHeight = 0;
    int32_t bottomHeight = 0;
    uint8_t kind = 0;
    int32_t sequenceNumber = -1;

    // The elevation of the floor under the cabinet (model units); 0 while the
    // cabinet stands in no floor plan.
    double getFloorElevation() const;
    // Appends the outline at a height (integer length steps) as consecutive
    // point pairs, one side each, clockwise from the right side; answers how
    // many points were added (at most 12).
    int32_t getCrossSection(int32_t height, std::vector<Location2>& points, std::span<lobject* const> planObjects) const;
};
