#include "stairs/landEdge.h"

#include "document/FileVersions.h"
#include "document/baseIOStream.h"

void landEdge::copyFrom(const utility& record)
{
    if (const auto* other = dynamic_cast<const landEdge*>(&record); other != nullptr && other != this) {
        wallIndex = other->wallIndex;
        sectionIndex = other->sectionIndex;
        sectionEnd = other->sectionEnd;
        linkTag = other->linkTag;
        reserved = other->reserved;
    }
}

void landEdge::clearLink()
{
    wallIndex = -1;
    sectionIndex = -1;
    sectionEnd = 0;
    linkTag = 0;
}

baseIOStream& landEdge::read(baseIOStream& stream)
{
    const int32_t version = stream.getVersion();
    utility::read(stream);
    const bool wide = version >= kVersionStairIndexesWide;
    wallIndex = wide ? stream.readInt32() : int32_t(stream.readInt16());
    sectionIndex = wide ? stream.readInt32() : int32_t(stream.readInt16());
    sectionEnd = stream.readInt16();
    linkTag = stream.readInt16();
    for (int16_t& value : reserved) {
        value = stream.readInt16();
    }
    return stream;
}

baseIOStream& landEdge::write(baseIOStream& stream)
{
    utility::write(stream);
    stream.writeInt32(wallIndex);
    stream.writeInt32(sectionIndex);
    stream.writeInt16(sectionEnd);
    stream.writeInt16(linkTag);
    for (const int16_t value : reserved) {
        stream.writeInt16(value);
    }
    return stream;
}
