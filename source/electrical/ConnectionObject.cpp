#include "electrical/ConnectionObject.h"

#include "document/baseIOStream.h"

ConnectionObject::ConnectionObject(polyLineS& source)
{
    const bool closed = source.isClosed();
    takeOver(source);
    setClosed(closed);
}

baseIOStream& ConnectionObject::read(baseIOStream& stream)
{
    polyLineS2::read(stream);
    if (const uint64_t left = stream.bytesLeftInRecord(); left > 0) {
        stream.seek(stream.tell() + left);
    }
    return stream;
}
