#pragma once
// Gives a newly made behaviour the plan's own plane as its edit surface
// where the edit controller's surface is the wrong one to drag on: a roof
// plane moved or rotated drags in the plane of a plan, not in its own slope.
class EditBehavior;
class TovelView;

class AlternateEditSurfaceVisitor {
public:
    // Looks at the object the behaviour edits and, for the move and rotate
    // behaviours of a roof plane that no other outline contains, sets the
    // behaviour's edit surface. Any other behaviour or object is left alone.
    void visit(EditBehavior& behavior) const;
};

// Whether the view is an elevation view: a 3D scene of view type 4, 5 or 6.
bool isElevationView(const TovelView& view);
