#include "model/TaggedObjectStream.h"

#include <limits>
#include <memory>
#include <new>

#include "document/baseIOStream.h"
#include "error/MessagingSystem.h"
#include "error/VixException.h"
#include "foundation/StackRoom.h"
#include "foundation/Units.h"
#include "model/ObjectFactory.h"
#include "model/PendingObject.h"
#include "model/PendingRecordSkipped.h"

namespace {

// "Part of the file could not be read correctly. The data that could be read
// has been kept; please check the plan."
constexpr int kObjectDataMismatch = 272030113;

// Objects stored inside objects are read by nested calls; a damaged stream
// that nests on and on is refused before it runs the reader out of stack.
constexpr int kMostNestedObjects = 1000;
// In the initial thread-local block: asked twice for every object read.
thread_local int gNestedObjectReads __attribute__((tls_model("initial-exec"))) = 0;

struct NestedObjectRead {
    NestedObjectRead()
    {
        if (gNestedObjectReads >= kMostNestedObjects || !hasStackRoomForNestedRead()) {
            throw baseIOStream::exception(baseIOStream::kBadData, "Stored objects are nested too deeply.");
        }
        ++gNestedObjectReads;
    }
    ~NestedObjectRead() { --gNestedObjectReads; }
    NestedObjectRead(const NestedObjectRead&) = delete;
    NestedObjectRead& operator=(const NestedObjectRead&) = delete;
};

void reportDataMismatch()
{
    getMessagingSystem().assertionFailedMessage(__FILE_NAME__, __LINE__, kObjectDataMismatch);
}

// Keeps the record end of the object being read on the stream for as long as
// the object reads.
class RecordEndScope {
public:
    RecordEndScope(baseIOStream& stream, uint64_t end) : mStream(stream) { mStream.pushRecordEnd(end); }
    ~RecordEndScope() { mStream.popRecordEnd(); }
    RecordEndScope(const RecordEndScope&) = delete;
    RecordEndScope& operator=(const RecordEndScope&) = delete;

private:
    baseIOStream& mStream;
};

// A length read from the stream must cover its own 4 bytes and lie within the
// data; 0 (no length was stored) is taken as no length at all.
[[gnu::always_inline]] inline bool isUsableLength(const baseIOStream& stream, int32_t length)
{
    if (length == 0) {
        return true;
    }
    return length >= 4 && static_cast<uint64_t>(length) - 4 <= stream.quickRemaining();
}

void discard(lobject* object)
{
    if (!isNullObject(object)) {
        delete object;
    }
}

// readTaggedObjectBody; steppedOver tells, when it throws, whether the stream
// was moved to the end of the object's record (so that the next object can
// be read). attached: the object joined the stream's plan when it was built
// and nothing has been done with it since.
void readBody(baseIOStream& stream, lobject* object, bool framed, bool& steppedOver, bool attached);

// The part of readBody after the object is known to read: its length (when
// withLength), its data and its after-read step, in the unit system the
// caller's guard holds, which is switched back before anything leaves.
// Built into each of its two callers: it is the frame of every object a
// plan reads.
[[gnu::always_inline]] inline void readRecord(baseIOStream& stream, lobject* object, bool withLength,
                                              bool& steppedOver, bool attached, UnitSystemGuard& units);

// Whether a tagged object read from the stream carries a length word.
bool carriesLength(const baseIOStream& stream, bool framed)
{
    return framed && stream.isFileStream() && stream.getVersion() >= kVersionLengthWords;
}

// completeObjectRead, for an object that joined the stream's plan when it was
// built (attached) or not.
lobject* completeRead(baseIOStream& stream, lobject* object, bool framed, bool attached);

// Runs read(canStepOver) for the object and answers it; when the read fails,
// deletes the object and answers null where the record was stepped over, or
// passes the failure on.
template <class Read>
lobject* completeWith(lobject* object, Read&& read);

// The marker and type of a tagged object and, but for the null object, the
// new object of that type joined to the stream's plan; in the unit system
// the caller holds.
[[gnu::always_inline]] inline lobject* readHeaderFields(baseIOStream& stream, bool framed);

} // namespace

namespace tagged {
constinit std::atomic<const lobject*> gSharedNullObject{nullptr};
} // namespace tagged

nullObject& getNullObject()
{
    static nullObject& shared = []() -> nullObject& {
        static nullObject made;
        tagged::gSharedNullObject.store(&made, std::memory_order_release);
        return made;
    }();
    return shared;
}

void lobject::writeObject(baseIOStream& stream, bool framed)
{
    if (stream.isCompactObjects()) {
        framed = false;
    }
    if (framed) {
        stream.writeInt16(kTaggedObjectMarker);
    }
    if (!isWrittenAsRecord()) {
        stream.writeInt16(kNullObjectType);
        return;
    }
    const int16_t type = getRecordType();
    if (type == 0) {
        // No reader can build an object of type 0: the object is left out
        // and the objects after it stay readable.
        VIX_ASSERT(type != 0);
        stream.writeInt16(kNullObjectType);
        return;
    }
    if (type == kNullObjectType) {
        stream.writeInt16(kNullObjectType);
        return;
    }
    stream.writeInt16(type);

    const bool withLength = framed && stream.isFileStream();
    uint64_t start = 0;
    baseIOStream::WindowMark mark;
    if (withLength) {
        start = stream.tell();
        mark = stream.markWindow();
        stream.writeInt32(0);
    }
    write(stream);
    if (withLength) {
        // A record that went whole into the stream's window has its length
        // patched there; otherwise the stream goes back for it.
        const int64_t inWindow = stream.windowBytesSince(mark);
        const uint64_t end = inWindow >= 4 ? start + static_cast<uint64_t>(inWindow) : stream.tell();
        const uint64_t length = end - start;
        if (length > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) {
            throw baseIOStream::exception(baseIOStream::kWriteFailed, "An object is too large to be stored.");
        }
        if (inWindow >= 4) {
            stream.rewriteUInt32AtMark(mark, static_cast<uint32_t>(length));
        } else {
            stream.seek(start);
            stream.writeInt32(static_cast<int32_t>(length));
            stream.seek(end);
        }
    }
    afterWrite(stream);
}

lobject* readObjectHeader(baseIOStream& stream, bool framed)
{
    UnitSystemGuard units(stream.getReadUnitsMetric().value_or(gUseMetric != 0));
    if (stream.isCompactObjects()) {
        framed = false;
    }
    return readHeaderFields(stream, framed);
}

namespace {

inline lobject* readHeaderFields(baseIOStream& stream, bool framed)
{
    if (framed && stream.getVersion() >= kVersionTaggedObjectMarker) {
        if (stream.readInt16() != kTaggedObjectMarker) {
            throw baseIOStream::exception(baseIOStream::kBadData, "A stored object does not start with its marker.");
        }
    }
    const int16_t type = stream.readInt16();
    if (type == kNullObjectType) {
        return &getNullObject();
    }
    std::unique_ptr<lobject> object(createObject(type, stream.getDocument()));
    if (!object) {
        throw baseIOStream::exception(baseIOStream::kBadData, "A stored object could not be built.");
    }
    // Joins the plan where the object's class asks for it.
    object->attachToPlan(stream.getCurrentPlan());
    return object.release();
}

} // namespace

void readTaggedObjectBody(baseIOStream& stream, lobject* object, bool framed)
{
    bool steppedOver = false;
    readBody(stream, object, framed, steppedOver, false);
}

namespace {

void readBody(baseIOStream& stream, lobject* object, bool framed, bool& steppedOver, bool attached)
{
    steppedOver = false;
    if (object == nullptr) {
        VIX_THROW(kVixNullPointer, "obj");
    }
    UnitSystemGuard units(stream.getReadUnitsMetric().value_or(gUseMetric != 0));
    if (stream.isCompactObjects()) {
        framed = false;
    }
    if (object->which() == kNullObjectType) {
        return;
    }
    readRecord(stream, object, carriesLength(stream, framed), steppedOver, attached, units);
}

inline void readRecord(baseIOStream& stream, lobject* object, bool withLength, bool& steppedOver, bool attached,
                       UnitSystemGuard& units)
{
    try {
        const NestedObjectRead nested;

        uint64_t end = baseIOStream::kNoRecordEnd;
        if (withLength) {
            const uint64_t start = stream.quickTell();
            const int32_t length = stream.readInt32();
            if (!isUsableLength(stream, length)) {
                reportDataMismatch();
                throw baseIOStream::exception(baseIOStream::kBadData, "A stored object has a damaged length.");
            }
            if (length != 0) {
                end = start + static_cast<uint64_t>(length);
            }
        }
        const bool skippable = end != baseIOStream::kNoRecordEnd;
        steppedOver = skippable;

        RecordEndScope record(stream, end);
        try {
            if (!attached) {
                object->attachToPlan(stream.getCurrentPlan());
            }
            object->read(stream);
            if (skippable && stream.quickTell() != end) {
                reportDataMismatch();
                stream.seek(end);
            }
            object->afterRead(stream);
        } catch (const PendingRecordSkipped&) {
            // The user was told about the kind of object left out; stepping over
            // its data is no mismatch.
            units.restore();
            if (skippable) {
                stream.seek(end);
            }
            throw;
        } catch (const baseIOStream::exception& error) {
            // Damage is reported whether or not the record can be stepped over;
            // a cancel by the user is no damage.
            units.restore();
            if (error.getCode() != baseIOStream::kCancelled) {
                reportDataMismatch();
                if (skippable) {
                    stream.seek(end);
                }
            }
            throw;
        } catch (const std::bad_alloc&) {
            // Out of memory is no damage of the file: it goes on to the caller.
            units.restore();
            if (skippable) {
                stream.seek(end);
            }
            throw;
        } catch (const VixException&) {
            // The exception tells what went wrong itself (readObject reports it).
            units.restore();
            if (skippable) {
                stream.seek(end);
            }
            throw;
        } catch (...) {
            // Whatever went wrong, the objects after this one stay readable.
            units.restore();
            reportDataMismatch();
            if (skippable) {
                stream.seek(end);
            }
            throw;
        }
    } catch (...) {
        // Whatever left before the object's data was read leaves in the
        // caller's unit system too, as from the data.
        units.restore();
        throw;
    }
}

} // namespace

void writeObjectList(baseIOStream& stream, const std::vector<lobject*>& list)
{
    stream.writeInt32(static_cast<int32_t>(list.size()));
    for (lobject* entry : list) {
        stream.writeUInt8(entry != nullptr ? 1 : 0);
        if (entry != nullptr) {
            entry->writeObject(stream, true);
        }
    }
}

lobject* readObject(baseIOStream& stream, bool framed)
{
    if (stream.isCompactObjects()) {
        framed = false;
    }
    // One unit system guard for building and reading the object: nothing
    // runs between the two.
    const bool metric = stream.getReadUnitsMetric().value_or(gUseMetric != 0);
    UnitSystemGuard units(metric);
    lobject* const object = readHeaderFields(stream, framed);
    if (isNullObject(object)) {
        return object;
    }
    // Building the object may have switched the system; it reads in the
    // stream's.
    if ((gUseMetric != 0) != metric) {
        setMetricUnits(metric);
    }
    // The factory builds no object of the null object's kind, so the object
    // reads its record; it joined the stream's plan when it was built.
    const bool withLength = carriesLength(stream, framed);
    return completeWith(object, [&](bool& canStepOver) {
        readRecord(stream, object, withLength, canStepOver, true, units);
    });
}

lobject* completeObjectRead(baseIOStream& stream, lobject* object, bool framed)
{
    // The caller may have done anything with the object since it was built:
    // it joins the stream's plan again before it reads.
    return completeRead(stream, object, framed, false);
}

namespace {

lobject* completeRead(baseIOStream& stream, lobject* object, bool framed, bool attached)
{
    return completeWith(object, [&](bool& canStepOver) { readBody(stream, object, framed, canStepOver, attached); });
}

template <class Read>
lobject* completeWith(lobject* object, Read&& read)
{
    // Only a record with a length can be stepped over: without one the
    // stream stands somewhere inside the damaged object, and whatever the
    // caller read next would come from the wrong bytes.
    bool canStepOver = false;
    try {
        read(canStepOver);
    } catch (const baseIOStream::exception& error) {
        // Reported where it was caught first; the caller goes on with the
        // next object.
        discard(object);
        if (error.getCode() == baseIOStream::kCancelled || !canStepOver) {
            throw;
        }
        return nullptr;
    } catch (const std::bad_alloc&) {
        discard(object);
        throw;
    } catch (const VixException& failure) {
        discard(object);
        if (failure.getCode() == kVixCancelled || !canStepOver) {
            throw;
        }
        failure.report();
        return nullptr;
    } catch (...) {
        discard(object);
        if (!canStepOver) {
            throw;
        }
        return nullptr;
    }
    return object;
}

} // namespace

namespace tagged {

void rejectUnexpectedClass(lobject* object)
{
    discard(object);
    if (getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "tobj != NULL")) {
        host::breakIntoDebugger();
    }
}

} // namespace tagged
