#pragma once
// Pushing neighbours aside during a drag: with "Bumping On" a dragged
// object stops at contact unless the drag goes past it by more than the bump
// distance, and touching objects of its kind in the drag direction move
// along with it as long as they can be pushed. One helper per behaviour
// keeps which objects are pushed, the dimension lines that refer to them and
// the last drag direction.
#include <cstddef>
#include <memory>
#include <vector>

#include "foundation/Location3.h"
#include "foundation/Vector2.h"

class EditBehavior;
class SmartID;
class dimenLine;
class lobject;

// An object kept alive by a counted reference.
struct ObjectRef {
    lobject* object = nullptr;
    std::shared_ptr<lobject> reference;
};

class MoveBumpHelper {
public:
    explicit MoveBumpHelper(EditBehavior& owner);
    MoveBumpHelper(const MoveBumpHelper&) = delete;
    MoveBumpHelper& operator=(const MoveBumpHelper&) = delete;
    ~MoveBumpHelper();

    // At the press: the owner's moved objects become the controller's
    // selection; the owner's own feedback is left to it.
    void begin();
    // The drag vector on the edit surface for the offset from the anchor,
    // shortened by bumping when a check is due. The feedback is rebuilt
    // first unless keepFeedback.
    Location3 computeMove(std::vector<lobject*>& moved, const Vector2& offset, bool keepFeedback);
    // Adds feedback copies of the pushed objects and of their dimension
    // lines (attached to the copies) to the owner's feedback.
    void showPushedFeedback();
    // Moves the feedback copies by the drag vector; dimension copies follow
    // the copies they are attached to.
    void dragPushed(const Location3& drag);
    // At the release: moves the pushed objects and rebuilds their dimension
    // lines.
    void applyToPushed(const Location3& drag);
    // After the commit: the pushed objects that their identities still
    // name in the document are registered again (the commit may have
    // replaced or deleted any of them), and the set is emptied.
    void finish();

    bool needsBumpCheck(const Location3& drag) const;
    // Limits the drag by what it meets and collects the objects it pushes.
    void bump(std::vector<lobject*>& moved, Location3& drag);

    // In the order they were pushed.
    const std::vector<lobject*>& getPushed() const { return mPushed; }
    const std::vector<dimenLine*>& getDimensions() const { return mDimensions; }
    const Location3& getLastDirection() const { return mLastDirection; }

private:
    bool isPushed(const lobject* object) const;
    void clearPushed();

    EditBehavior& mOwner;
    std::vector<lobject*> mPushed;
    // The identities of the pushed objects, taken as they are pushed.
    std::vector<std::unique_ptr<SmartID>> mPushedIds;
    std::vector<dimenLine*> mDimensions;
    Location3 mLastDirection;
    // Where the copies of the pushed objects begin in the owner's feedback.
    size_t mFeedbackStart = 0;
};
