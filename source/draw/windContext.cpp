#include "draw/windContext.h"

#include "foundation/Location2.h"

windContext::windContext(TovelView* view) : mView(view) {}

windContext::~windContext() = default;

void windContext::drawMarkerCircle(const Location2& /*point*/)
{
    // Plan windows do not draw yet; the marker has no target to draw into.
}
