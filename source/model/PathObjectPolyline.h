#pragma once
// Paths along which objects are distributed: an open or closed polyline that
// repeats one prototype object at regular places along itself.
#include "model/DistributionPolyline.h"

class PathObjectPolyline : public DistributionPolyline {
public:
    static constexpr int32_t kTypeNameId = 6316; // "Distribution Path"
    static constexpr int32_t kTypeNameId2 = 6290;

    // An empty path with a path distribution and no prototype.
    PathObjectPolyline();
    PathObjectPolyline(const PathObjectPolyline& other) : PathObjectPolyline(other, true) {}
    PathObjectPolyline(const PathObjectPolyline& other, bool withEdges);

    VISITABLE_AS(PathObjectPolyline, polyLineS2)

    int16_t which() const override { return 197; }
    int16_t getRecordType() const override { return 197; }
    lobject* clone() const override;
    // The path's settings and distribution without its edges.
    polyLine* cloneEmpty() const override;
    int32_t getTypeNameStringId() const override { return kTypeNameId; }
    int32_t getTypeNameStringId2() const override { return kTypeNameId2; }

    PathDistributedObject* getPathDistribution() const { return asPathDistribution(); }
};
