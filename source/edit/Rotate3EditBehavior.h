#pragma once
// The rotate drags of 3D and elevation views: the selection turns about the
// axis that stands on the edit surface at the pivot. The elevation form
// turns a CAD group seen in an elevation in 3D and the other selected
// objects by the matching turn on the plan.
#include <vector>

#include "edit/RotateEditBehavior.h"

class transform3;

class Rotate3EditBehavior : public RotateEditBehavior {
public:
    static constexpr int32_t kFactoryId = 9;

    explicit Rotate3EditBehavior(edit* controller);

    bool mouseDrag(lobject* copy) override;
    void rotateObjects() override;

protected:
    // The turn about the surface's normal through the pivot by the angle
    // the pointer swept about the pivot from `from` to `to`.
    transform3 rotation3(const Location2& from, const Location2& to) const;
    // The same turn on the plan: about the pivot carried onto the plan's
    // surface.
    ::transform planRotation(const Location2& from, const Location2& to) const;
};

class RotateElevationCadGroupBehavior : public Rotate3EditBehavior {
public:
    static constexpr int32_t kFactoryId = 10;

    explicit RotateElevationCadGroupBehavior(edit* controller);

    bool mouseDrag(lobject* copy) override;
    void rotateObjects() override;
};

// Applies a 3D transform to an object. Objects kept as plan geometry take
// the transforms that keep the vertical upright (turns about vertical axes,
// moves); a transform that tilts the vertical leaves them alone.
void transformObject3D(lobject& object, const transform3& matrix);
