#pragma once
// The per-type work of the generic edits, keyed by behaviour id: whether an
// id applies to an object at all, and one drag step of it (label and number
// positions, callout arrows, spline control handles, a spot light's cone,
// door swings, the depth of openings).
#include <cstdint>

#include "foundation/Location2.h"
#include "model/Visitor.h"

class GenericEditBehavior;
class callout;
class dimenLine;
class door;
class firePlaceO;
class lobject;
class mullOpening;
class opening;
class plight;
class polyLineS2;
class spline;
namespace TerrainSpace {
class RoadPolyLine;
}

class CanDoEditVisitor : public BaseVisitor,
                         public Visitor<lobject, void>,
                         public Visitor<callout, void>,
                         public Visitor<polyLineS2, void>,
                         public Visitor<spline, void>,
                         public Visitor<TerrainSpace::RoadPolyLine, void>,
                         public Visitor<dimenLine, void>,
                         public Visitor<plight, void>,
                         public Visitor<door, void>,
                         public Visitor<firePlaceO, void> {
public:
    // The result is false until a visit says otherwise.
    CanDoEditVisitor(int32_t behaviorId, bool& result) : mId(behaviorId), mResult(result) { mResult = false; }

    bool visit(lobject& object) override;
    bool visit(callout& object) override;
    bool visit(polyLineS2& object) override;
    bool visit(spline& object) override;
    bool visit(TerrainSpace::RoadPolyLine& road) override;
    bool visit(dimenLine& object) override;
    bool visit(plight& object) override;
    bool visit(door& object) override;
    bool visit(firePlaceO& object) override;

private:
    int32_t mId;
    bool& mResult;
};

class DoEditVisitor : public BaseVisitor,
                      public Visitor<lobject, void>,
                      public Visitor<callout, void>,
                      public Visitor<polyLineS2, void>,
                      public Visitor<spline, void>,
                      public Visitor<TerrainSpace::RoadPolyLine, void>,
                      public Visitor<dimenLine, void>,
                      public Visitor<plight, void>,
                      public Visitor<opening, void>,
                      public Visitor<firePlaceO, void>,
                      public Visitor<door, void>,
                      public Visitor<mullOpening, void> {
public:
    explicit DoEditVisitor(const GenericEditBehavior& behavior);

    bool visit(lobject& object) override;
    bool visit(callout& object) override;
    bool visit(polyLineS2& object) override;
    bool visit(spline& object) override;
    // The width drag: the road becomes twice as wide as the pointer lies
    // off the grabbed centre-line edge's line.
    bool visit(TerrainSpace::RoadPolyLine& road) override;
    bool visit(dimenLine& object) override;
    bool visit(plight& object) override;
    bool visit(opening& object) override;
    bool visit(firePlaceO& object) override;
    // The swing drag: the leaf follows the pointer about its hinge, and a
    // pointer pulled far toward the other jamb hangs the leaf there.
    bool visit(door& object) override;
    bool visit(mullOpening& object) override;

private:
    int32_t mId;
    // The behaviour's current point and selected handle (-1 for none).
    Location2 mPoint;
    int32_t mHandle;
};
