#include "cad/CadRect.h"

#include "draw/drawingContext.h"

void CadRect::drawObject(drawingContext& context)
{
    if ((getBoxFlags() & kBoxLoopPattern) != 0 && !context.isSingleColorMode()) {
        drawLoopPattern(context);
        return;
    }
    BoxInterface::drawObject(context);
}
