#pragma once
// Surface parameters: which face of an object an edit works on. Values are
// shared and told apart by identity; the shared default of pick results
// means the plan's own surface.
#include <cstdint>

#include "model/FindInfo.h"

class EditSurfaceData : public FindInfoData {
};

// The vertical face over one edge of a polyline solid.
class PolylineEditSurfaceData : public EditSurfaceData {
public:
    explicit PolylineEditSurfaceData(int32_t edge) : mEdge(edge) {}
    int32_t getEdgeIndex() const { return mEdge; }

private:
    int32_t mEdge;
};

// The surface of a 3D polyline: the plan it is edited in and the segment
// whose edit plane it is (-1: the first).
class basePlan;
class Polyline3DEditSurfaceData : public EditSurfaceData {
public:
    Polyline3DEditSurfaceData() = default;
    Polyline3DEditSurfaceData(basePlan* plan, int32_t segment) : mPlan(plan), mSegment(segment) {}
    basePlan* getPlan() const { return mPlan; }
    int32_t getSegmentIndex() const { return mSegment; }

private:
    basePlan* mPlan = nullptr;
    int32_t mSegment = -1;
};

// A face of a wall: the part (3 the third part, 2 the lower part of a pony
// wall, anything else the main part) and the side.
class WallEditSurfaceData : public EditSurfaceData {
public:
    explicit WallEditSurfaceData(int32_t part = 1, int16_t side = 0) : mPart(part), mSide(side) {}
    int32_t getPart() const { return mPart; }
    int16_t getSide() const { return mSide; }

private:
    int32_t mPart;
    int16_t mSide;
};
