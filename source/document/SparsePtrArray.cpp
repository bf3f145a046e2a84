#include "document/SparsePtrArray.h"

#include "document/baseIOStream.h"
#include "model/TaggedObjectStream.h"
#include "model/lobject.h"

namespace sparse_io {

int32_t readSlotCount(baseIOStream& stream, int32_t maxSlots)
{
    const int32_t count = stream.readInt32();
    if (count > maxSlots) {
        throw baseIOStream::exception(baseIOStream::kBadData, "A stored list has more slots than a list can hold.");
    }
    stream.checkCount(count, 1);
    return count;
}

bool readPresence(baseIOStream& stream)
{
    return stream.readUInt8() != 0;
}

lobject* readSlotObject(baseIOStream& stream)
{
    lobject* object = readObject(stream);
    return object == nullptr || isNullObject(object) ? nullptr : object;
}

void rejectSlotObject(lobject* object)
{
    tagged::rejectUnexpectedClass(object);
}

void writeSlotCount(baseIOStream& stream, int32_t count)
{
    stream.writeInt32(count);
}

void writePresence(baseIOStream& stream, bool present)
{
    stream.writeUInt8(present ? 1 : 0);
}

void writeSlotObject(baseIOStream& stream, lobject* object)
{
    object->writeObject(stream, true);
}

} // namespace sparse_io
