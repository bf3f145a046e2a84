#include "wall/WallVertex.h"

#include "document/FileVersions.h"
#include "document/baseIOStream.h"

baseIOStream& WallVertex::read(baseIOStream& stream)
{
    lobject::read(stream);
    const double x = stream.readDouble();
    const double y = stream.readDouble();
    mLocation = Location2(x, y);
    mTableIndex = stream.getVersion() >= kVersionWallVertexIndexWide ? stream.readInt32() : stream.readInt16();
    return stream;
}

baseIOStream& WallVertex::write(baseIOStream& stream)
{
    lobject::write(stream);
    stream.writeDouble(mLocation.x);
    stream.writeDouble(mLocation.y);
    stream.writeInt32(mTableIndex);
    return stream;
}
