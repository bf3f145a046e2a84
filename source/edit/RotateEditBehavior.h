#pragma once
// The rotate drag: the rotation handle is dragged around the pivot at the
// handle ray's far end (the object's position), and the selection turns by
// the angle the pointer swept about it.
#include <cstdint>
#include <functional>
#include <vector>

#include "edit/GenericEditBehavior.h"

class transform;

// An angle about a centre with its sine and cosine; a sine or cosine within
// 1e-7 of 0 is exactly 0, so quarter and half turns are exact.
struct RotationAngle {
    double radians = 0.0;
    double sine = 0.0;
    double cosine = 1.0;
};

class RotateEditBehavior : public GenericEditBehavior {
public:
    static constexpr int32_t kBehaviorId = 8;

    explicit RotateEditBehavior(edit* controller);

    // The rotating point snaps only to the rays and marks of the window's
    // snap pass.
    void adjustSnapAlgorithms(SnapAlgorithmList& algorithms) override;
    // The angle swept so far and the pivot.
    void updateStatusBar() override;
    bool mouseDown(lobject* copy) override;
    bool mouseDrag(lobject* copy) override;
    bool mouseUp(std::vector<lobject*>& changed, lobject* source, lobject* copy) override;
    bool isNotCopyMode() const override { return false; }
    // The selection's box keeps the rotated form it got.
    bool rebuildsBoundingBox() const override { return false; }
    bool canEditObject(const lobject& object) const override;

    // From the direction centre-to-from to the direction centre-to-to. With
    // restricted set (and "Cad Restricted" on) both directions first take the
    // nearest drawing angle; unless silent the status bar shows the angle.
    static RotationAngle rotationAngle(const Location2& centre, const Location2& from, const Location2& to,
                                       bool restricted, bool silent);
    // The rotation about the centre by that angle.
    static void makeRotation(::transform& rotation, const Location2& centre, const Location2& from,
                             const Location2& to, bool restricted, bool silent);

    // Turns every object to edit from the start point to the current point.
    virtual void rotateObjects();

    // The pivot: the far end of the grabbed handle's ray, as it was at the
    // press.
    const Location2& getPivot() const { return mPivot; }

private:
    Location2 mPivot;
};

// Runs the turn on the object with its orientation lock cleared and puts
// the lock back afterwards, on every way out.
void withOrientationUnlocked(lobject& object, const std::function<void(lobject&)>& turn);
// Applies the rotation to the object with its orientation lock cleared for
// the turn and put back afterwards.
void rotateUnlocked(lobject& object, const ::transform& rotation);
