#pragma once
// Sheet frames for tests that lay out a sheet on a plan: an upright frame
// given by the corner and the size of the paper it covers, and that cover
// read back.
#include "document/SheetExtents.h"
#include "foundation/Location2.h"
#include "foundation/pvector.h"
#include "images/pictframe.h"

namespace testing_support {

// The frame covering x from corner.x to corner.x + width and y from corner.y
// to corner.y + height, its axis down the middle from the top edge (the way
// the plan lays out a new sheet).
inline pictframe uprightSheetFrame(const Location2& corner, double width, double height)
{
    return pictframe(pvector(Location2(corner.x + width / 2.0, corner.y + height), Vector2(0.0, -1.0, height)),
                     width);
}

// The rectangle a frame covers once turned upright; all zero without one.
inline DoubleRect sheetFrameRect(const pictframe* frame)
{
    return frame != nullptr ? uprightFrameRect(*frame) : DoubleRect{};
}

} // namespace testing_support
