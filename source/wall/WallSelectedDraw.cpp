// A selected wall is drawn as the outline of the wall part shown, made from
// its edit line: the line the user drags is the one the outline stands on.
#include <memory>

#include "cad/polyLine.h"
#include "wall/Wall.h"
#include "wall/WallPart.h"

namespace {

// Lines shorter than this draw nothing.
constexpr double kShortestSelectedWall = 1.1920928955078125e-07; // 2^-23

} // namespace

void Wall::drawSelected(drawingContext& context, edit& controller)
{
    if (getLength() < kShortestSelectedWall) {
        return;
    }
    const std::unique_ptr<polyLineS2> outline = getPart(getCurrentPart()).makeOutline(false, true, false);
    if (outline) {
        outline->drawSelected(context, controller);
    }
}
