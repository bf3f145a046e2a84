#pragma once
// The two snaps that walls add to the snap pass while walls are drawn or
// dragged:
// - the offset snap (kind 6) puts a point of a dragged wall onto the line of
//   a parallel wall that matches the line the dragged wall is measured by,
//   so that walls line up by their surfaces or main layers rather than by
//   their centre lines;
// - the angle-intersection snap (kind 5) finds where the pass's extension
//   lines cross a wall's reference line (and, for a wall type alike on both
//   sides, the opposite line too) or the lines across the wall at its ends.
// Both act for candidates whose object is a wall (the wall being drawn or
// dragged), other than the wall snapped to; the candidate's code carries the
// reference kind of the line that candidate lies on.
#include "model/SnapAlgorithm.h"

class Wall;
class SnapCandidate;

class WallOffsetSnapAlgorithm : public SnapAlgorithm {
public:
    std::unique_ptr<SnapAlgorithm> clone() const override;
    int32_t getKind() const override { return kSnapWallOffset; }
    // The object must be a wall in a plan.
    bool apply(const SnapQuery& query, SnapSettings& result, SnapObject& object) const override;
    // The same for a wall given as such.
    bool snap(const SnapQuery& query, SnapSettings& result, Wall& wall) const;
};

class WallSnapOnAngleIntersectionAlgorithm : public SnapAlgorithm {
public:
    std::unique_ptr<SnapAlgorithm> clone() const override;
    int32_t getKind() const override { return kSnapWallAngleIntersection; }
    bool apply(const SnapQuery& query, SnapSettings& result, SnapObject& object) const override;
    bool snap(const SnapQuery& query, SnapSettings& result, Wall& wall) const;
};

// The wall a candidate comes from; null when its object is no wall.
Wall* wallOfSnapCandidate(const SnapCandidate& candidate);
