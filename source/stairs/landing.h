#pragma once
// Stair landings.
#include <cstdint>
#include <vector>

#include "cad/polyLine.h"
#include "model/PendingObject.h"

class landing : public PendingObject<landing, "landing", 47, 47, polyLineS2> {
public:
    // The landing's id, which the stair sections name as their links.
    int32_t getLandingId() const { return mLandingId; }
    void setLandingId(int32_t id) { mLandingId = id; }
    // Per edge, the stair section the edge's record names by id; -1 for none.
    std::vector<int32_t>& getEdgeStairIds() { return mEdgeStairIds; }
    const std::vector<int32_t>& getEdgeStairIds() const { return mEdgeStairIds; }

    // The height of its walking surface, in integer length steps.
    int32_t getHeight() const { return mHeight; }
    void setHeight(int32_t height) { mHeight = height; }

private:
    int32_t mHeight = 0;
    int32_t mLandingId = -1;
    std::vector<int32_t> mEdgeStairIds;
};
