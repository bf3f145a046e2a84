/*
 * Holds the device size, rectangle and aspect shared by the device transforms, and streams them
 * after the object part. Reading accepts older layouts, while writing uses just the current one.
 */
#include "foundation/genTrans.h"

#include "document/baseIOStream.h"
#include "error/MessagingSystem.h"

double screenAspect = -1.0;

// The aspect is copied at construction, so a later change of screenAspect does not reach
// transforms that already exist.
genTrans::genTrans() : aspect(screenAspect) {}

genTrans::genTrans(double xd, double yd) : xDev(xd), yDev(yd), aspect(screenAspect), deviceRect{0.0, 0.0, xd, yd}
{
    // A zero size is reported, but the object is still built with it.
    if (!(xd != 0 && yd != 0) &&
        getMessagingSystem().assertionFailed("Trans", __LINE__, -1, "xd != 0 && yd != 0")) {
        host::breakIntoDebugger();
    }
}

std::optional<int16_t> genTrans::readGenTransPart(baseIOStream& stream)
{
    lobject::read(stream);
    if (stream.getVersion() >= kVersionDeviceSizeDoubles) {
        xDev = stream.readDouble();
        yDev = stream.readDouble();
        deviceRect.x0 = stream.readDouble();
        deviceRect.y0 = stream.readDouble();
        deviceRect.x1 = stream.readDouble();
        deviceRect.y1 = stream.readDouble();
    } else {
        // Older streams hold the size as 16-bit and the rectangle as 32-bit integers, so the
        // widths read here must match to keep the stream in step.
        xDev = stream.readInt16();
        yDev = stream.readInt16();
        deviceRect.x0 = stream.readInt32();
        deviceRect.y0 = stream.readInt32();
        deviceRect.x1 = stream.readInt32();
        deviceRect.y1 = stream.readInt32();
    }
    aspect = stream.readDouble();
    if (stream.getVersion() < kVersionTransformFlagsMoved) {
        return stream.readInt16();
    }
    return std::nullopt;
}

void genTrans::writeGenTransPart(baseIOStream& stream)
{
    lobject::write(stream);
    stream.writeDouble(xDev);
    stream.writeDouble(yDev);
    stream.writeDouble(deviceRect.x0);
    stream.writeDouble(deviceRect.y0);
    stream.writeDouble(deviceRect.x1);
    stream.writeDouble(deviceRect.y1);
    stream.writeDouble(aspect);
}

baseIOStream& genTrans::read(baseIOStream& stream)
{
    // An old stream's extra int16 is consumed but its value is dropped here.
    readGenTransPart(stream);
    return stream;
}

baseIOStream& genTrans::write(baseIOStream& stream)
{
    writeGenTransPart(stream);
    return stream;
}
