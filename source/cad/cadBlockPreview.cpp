// The preview of a CAD block, as library thumbnails and preview panes show
// it: the block's contents drawn through an instance fitted into the
// rectangle, not the block's own box.
#include "cad/cadBlock.h"
#include "cad/cadBlockInst.h"

#include <algorithm>

#include "foundation/TransformTypes.h"

void cadBlock::drawPreview(drawingContext& context, const IntRect& rectangle)
{
    drawPreview(context, rectangle, false);
}

void cadBlock::drawPreview(drawingContext& context, const IntRect& rectangle, bool fullDetail)
{
    const int32_t width = rectangle.right - rectangle.left;
    const int32_t height = rectangle.bottom - rectangle.top;
    if (width <= 0 || height <= 0) {
        return;
    }
    // An instance that shows this very block over its box, its objects
    // with their own attributes; it is fitted and drawn as any object's
    // preview is.
    cadBlockInst shown;
    shown.setCachedBlock(this, true);
    shown.setInstanceFlags(uint16_t(shown.getInstanceFlags() | cadBlockInst::kOwnAttributes));
    // Small previews of large blocks draw only some of the objects.
    if (!fullDetail) {
        shown.setThinning(true, std::max(width, height));
    }
    shown.drawPreview(context, rectangle);
}
