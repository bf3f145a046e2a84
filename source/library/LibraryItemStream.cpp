#include "library/LibraryItemStream.h"

#include "document/baseIOStream.h"

LibraryItemData readLibraryItemData(baseIOStream& stream)
{
    LibraryItemData item;
    const int32_t first = stream.readInt32();
    int32_t second = 0;
    if (stream.getVersion() >= kLibraryItemTwoNumbersVersion) {
        second = stream.readInt32();
    }
    (void)first;
    item.id = second;
    item.databasePath = stream.readString();
    return item;
}

void writeLibraryItemData(baseIOStream& stream, const LibraryItemData& item)
{
    stream.writeInt32(0);
    if (stream.getVersion() >= kLibraryItemTwoNumbersVersion) {
        stream.writeInt32(static_cast<int32_t>(item.id));
    }
    stream.writeString(item.databasePath);
}
