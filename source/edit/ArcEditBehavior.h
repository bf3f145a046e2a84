#pragma once
// The arc drags of curved edges: the bend refits an arc through its two end
// points and the pointer, changing its sweep without moving its ends; the
// arc move keeps the arc's centre and takes the pointer's distance from it
// as the new radius.
#include <cstdint>
#include <vector>

#include "edit/GenericEditBehavior.h"

struct ArcGeometry;

// The edge a curved-edge handle stands for: a polyline shows handles on its
// arc edges only, so handle i is its i-th arc edge; any other object's
// handle index is the edge. -1 for none.
int32_t arcEdgeOfHandle(const lobject& object, int32_t handle);

class ArcEditBehavior : public GenericEditBehavior {
public:
    ArcEditBehavior(edit* controller, int32_t behaviorId, bool rebuildFeedback);

    bool mouseDrag(lobject* copy) override;
    bool mouseUp(std::vector<lobject*>& changed, lobject* source, lobject* copy) override;
    bool canEditObject(const lobject& object) const override;
    // The edge being reshaped is no target: a point snapped back onto the
    // edge's own line would leave it as it was.
    bool acceptsSnapTarget(const lobject* object) const override;
    using GenericEditBehavior::acceptsSnapTarget;

    // Reshapes the grabbed edge of the object for the current point; false
    // when it was left as it was.
    bool reshape(lobject& object) const;

protected:
    // The grabbed edge's new arc from its present one and the point; false
    // when the point gives none.
    virtual bool reshapeArc(ArcGeometry& arc, const Location2& point) const = 0;
};

class ArcCurveEditBehavior : public ArcEditBehavior {
public:
    static constexpr int32_t kBehaviorId = 30;

    explicit ArcCurveEditBehavior(edit* controller) : ArcEditBehavior(controller, kBehaviorId, false) {}

protected:
    bool reshapeArc(ArcGeometry& arc, const Location2& point) const override;
};

class ArcMoveEdgeBehavior : public ArcEditBehavior {
public:
    static constexpr int32_t kBehaviorId = 29;

    explicit ArcMoveEdgeBehavior(edit* controller) : ArcEditBehavior(controller, kBehaviorId, true) {}

protected:
    // A point on the centre gives no radius.
    bool reshapeArc(ArcGeometry& arc, const Location2& point) const override;
};
