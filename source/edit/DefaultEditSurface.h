#pragma once
// The surface an edit starts on in a view: a vertical plane facing along a
// detail or elevation sheet's direction, the plane across the line of sight
// of a 3D view, the plan's horizontal plane elsewhere (and in every window
// that draws its plan flat).
#include <memory>

class Surface;
class TovelView;

std::shared_ptr<const Surface> makeDefaultSurface(const TovelView& view);
