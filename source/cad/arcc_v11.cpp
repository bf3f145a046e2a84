#include "cad/arcc_v11.h"

#include "document/FileVersions.h"
#include "document/baseIOStream.h"
#include "foundation/Location2.h"

baseIOStream& arcc_v11::read(baseIOStream& stream)
{
    Line::read(stream);
    // The old arc data: two points and a third point, two values, a segment
    // and, in later files, a byte. The arc loads as its straight geometry.
    for (int i = 0; i < 3; ++i) {
        Location2 point;
        point.read(stream);
    }
    stream.readDouble();
    stream.readDouble();
    pvector segment;
    segment.read(stream);
    if (stream.getVersion() >= kVersionCadEdgeRecordTagged) {
        stream.readUInt8();
    }
    return stream;
}
