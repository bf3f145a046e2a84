#include "cad/arcc_v11.h"

#include "document/baseIOStream.h"
#include "foundation/Location2.h"

baseIOStream& arcc_v11::read(baseIOStream& stream)
{
    Line::read(stream);
    if (stream.getVersion() < kOldestReadVersion) {
        return stream; // the record was stepped over as a whole
    }
    // Two points and a third point, two values, a segment and a byte.
    for (int i = 0; i < 3; ++i) {
        Location2 point;
        point.read(stream);
    }
    stream.readDouble();
    stream.readDouble();
    pvector segment;
    segment.read(stream);
    stream.readUInt8();
    return stream;
}
