#pragma once
// Tagged objects: an object stored where the reader cannot know its class in
// advance (the objects of a plan, the members of a block, the edges of a
// polyline, library elements, undo snapshots, copied data). On a stream it is
//
//   marker  int16 0xABCD  framed, not on undo streams; read from version 943
//   type    int16         the record type; -1 for an object that is not stored
//   length  int32         framed, type not -1, not on undo streams, file
//                         streams only; read from version 972; counts itself
//                         and the object's data
//   data                  what the object's write wrote; nothing after -1
//
// The reader builds an empty object of the type through the object factory
// and lets it read its data; the marker catches a reader that lost its place,
// the length lets it step over an object whose data could not be read.
// Undo streams carry neither marker nor length, whatever the caller asks for:
// they are read back only by the program that wrote them.
//
// Every reader reads its object in the stream's unit system, when the stream
// has one, and leaves the reading thread's unit system (gUseMetric) as it
// found it.
#include <atomic>
#include <cstdint>
#include <type_traits>
#include <vector>

#include "model/lobject.h"

class baseIOStream;

constexpr int16_t kTaggedObjectMarker = static_cast<int16_t>(0xABCD);
// The type of an object that is not stored, and the kind of the null object.
constexpr int16_t kNullObjectType = -1;

// The object that stands for a stored type of -1. One shared instance exists;
// it belongs to no plan and is never deleted by a reader's caller.
class nullObject : public lobject {
public:
    int16_t which() const override { return kNullObjectType; }
    bool isWrittenAsRecord() const override { return false; }
    // It stands in for a missing object and has nothing to draw.
    bool acceptsInvalidation() const override { return false; }
};

// The shared null object, created on first use.
nullObject& getNullObject();

namespace tagged {
// The shared null object once it has been made, null before: no other address
// can stand for it until then. Asked for every object a plan reads.
extern constinit std::atomic<const lobject*> gSharedNullObject;
} // namespace tagged

// Whether an object read is the shared null object (never to be deleted).
inline bool isNullObject(const lobject* object)
{
    return object != nullptr && object == tagged::gSharedNullObject.load(std::memory_order_acquire);
}

// Reads one tagged object: the new object (owned by the caller), the shared
// null object for a type of -1, or null when the object's data could not be
// read (the stream is then at the end of the object's record when the record
// has a length). Damaged data is reported as such, an exception of the
// program is reported with its own message. Errors of the header (wrong
// marker, unknown type), a cancel by the user and running out of memory
// propagate.
lobject* readObject(baseIOStream& stream, bool framed = true);

// Reads marker and type and answers the new, still empty object (or the
// shared null object), for callers that look at the object before its data is
// read; they then call readTaggedObjectBody.
lobject* readObjectHeader(baseIOStream& stream, bool framed = true);

// The second half of readObject: reads length and data into an object
// answered by readObjectHeader and answers it, or deletes it and answers null
// when its data could not be read, with the same reports and errors.
lobject* completeObjectRead(baseIOStream& stream, lobject* object, bool framed = true);

// Reads length and data into an object answered by readObjectHeader. Stream
// errors propagate after the stream was moved to the end of the record.
void readTaggedObjectBody(baseIOStream& stream, lobject* object, bool framed = true);

// An object list: int32 count, then per entry a presence byte and, when it
// is 1, the tagged object.
void writeObjectList(baseIOStream& stream, const std::vector<lobject*>& list);
template <class T>
    requires(!std::is_same_v<T, lobject>)
void writeObjectList(baseIOStream& stream, const std::vector<T*>& list)
{
    writeObjectList(stream, std::vector<lobject*>(list.begin(), list.end()));
}

namespace tagged {
// Reports an object of another class than the reader expected and deletes it.
void rejectUnexpectedClass(lobject* object);
} // namespace tagged

// readObject, answered as the class the caller expects: null for no object,
// for the null object, and (after a failed check) for an object of another
// class, which is deleted.
template <class T>
T* readTypedObject(baseIOStream& stream, bool framed = true)
{
    lobject* object = readObject(stream, framed);
    if (object == nullptr || object->which() == kNullObjectType) {
        return nullptr;
    }
    if (T* typed = dynamic_cast<T*>(object)) {
        return typed;
    }
    tagged::rejectUnexpectedClass(object);
    return nullptr;
}
