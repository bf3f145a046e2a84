#pragma once
// The skylight tool: the user drags a rectangle in a roof plane, and the
// rectangle becomes a skylight cut into that plane. A click alone places a
// two-foot square; a rectangle reaching past the plane's outline is refused
// with a message.
#include <cstdint>
#include <vector>

#include "edit/CreationBehavior.h"
#include "foundation/Location2.h"

class Roof;
class basePlan;

class CreateSkylightBehavior : public CreationBehavior {
public:
    static constexpr int32_t kCommandId = 424;
    static constexpr int32_t kBehaviorCode = 66;
    // The tool has no creation cursor of its own.
    static constexpr int32_t kCursorKind = 42;
    // "Automatic Ceiling Hole": a new skylight cuts the ceiling under it too.
    static constexpr int32_t kAutomaticCeilingHolePref = 137;

    // Makes the new skylight, the controller's only edited object.
    explicit CreateSkylightBehavior(edit& owner);

    // Takes the roof plane under the pointer as the plane drawn on.
    void updateFeedback(const Location2& point) override;
    bool mouseDown(lobject* copy) override;
    bool mouseDrag(lobject* copy) override;
    bool mouseUp(std::vector<lobject*>& changed, lobject* source, lobject* copy) override;
    // The rectangle follows the pointer from the first move.
    bool actsOnClick() const override { return true; }
    // Places the default square at the point.
    void onClickPoint(const Location2& point) override;

    // Puts the skylight into the plan; true when one was made.
    bool commit();
    // Whether the square placed at one point lies inside a roof plane.
    bool isInside() const { return mInside; }
    Roof* getTargetPlane() const { return mTarget; }
    const Location2& getAnchor() const { return mAnchor; }
    const Location2& getCorner() const { return mCurrent; }

private:
    // The plan of the plane drawn on when it lies in a floor plan, else the
    // view's.
    basePlan& planToCreateIn() const;
    bool rebuild(Roof& skylight, bool enlarge) const;

    Location2 mAnchor;
    Location2 mCurrent;
    Roof* mTarget = nullptr;
    bool mInside = false;
};
