/*
 * Hands a rectangle's drawing, reading and writing to BoxInterface, except for the loop pattern
 * and for empty records.
 */
#include "cad/CadRect.h"

#include "document/baseIOStream.h"
#include "draw/drawingContext.h"

void CadRect::drawObject(drawingContext& context)
{
    // In single-color mode the pattern is passed over and the box draws itself.
    if ((getBoxFlags() & kBoxLoopPattern) != 0 && !context.isSingleColorMode()) {
        drawLoopPattern(context);
        return;
    }
    BoxInterface::drawObject(context);
}

baseIOStream& CadRect::read(baseIOStream& stream)
{
    if (stream.hasRecordLength() && stream.bytesLeftInRecord() == 0) {
        return stream;
    }
    return BoxInterface::read(stream);
}

baseIOStream& CadRect::write(baseIOStream& stream)
{
    return BoxInterface::write(stream);
}
