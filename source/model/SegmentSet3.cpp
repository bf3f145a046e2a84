/*
 * Stores, reads, copies and compares a small record of two numbers and a segment list, with or
 * without a presence byte in front. Reading goes through temporaries at both levels, so an owner's
 * data changes only after the whole record has arrived. The write and read functions mirror each
 * other field by field and must be changed together.
 */
#include "model/SegmentSet3.h"

#include <limits>
#include <utility>

#include "document/baseIOStream.h"

baseIOStream& SegmentSet3::write(baseIOStream& stream) const
{
    stream.writeInt32(mValueA);
    stream.writeInt32(mValueB);
    writeEndPoints3List(stream, mSegments);
    return stream;
}

baseIOStream& SegmentSet3::read(baseIOStream& stream)
{
    const int32_t valueA = stream.readInt32();
    const int32_t valueB = stream.readInt32();
    SegmentList segments;
    readEndPoints3List(stream, segments);
    mValueA = valueA;
    mValueB = valueB;
    mSegments = std::move(segments);
    return stream;
}

bool SegmentSet3::operator==(const SegmentSet3& other) const
{
    return mValueA == other.mValueA && mValueB == other.mValueB && mSegments == other.mSegments;
}

void SegmentSet3::releaseSegments()
{
    // Swapping with a temporary gives the memory back; clear() would keep the capacity.
    SegmentList().swap(mSegments);
}

void writeEndPoints3List(baseIOStream& stream, const SegmentSet3::SegmentList& list)
{
    // The count is stored as int32, so a longer list is refused before its count is written.
    if (list.size() > size_t(std::numeric_limits<int32_t>::max())) {
        throw baseIOStream::exception(baseIOStream::kWriteFailed, "A segment list is too long to be stored.");
    }
    stream.writeInt32(int32_t(list.size()));
    for (const endPoints3& segment : list) {
        segment.write(stream);
    }
}

void readEndPoints3List(baseIOStream& stream, SegmentSet3::SegmentList& list)
{
    list.clear();
    const int32_t count = stream.readInt32();
    // Must precede the resize, or a damaged count could demand a huge allocation. A count of 3
    // calls for 144 bytes.
    stream.checkCount(count, SegmentSet3::kStoredSegmentSize);
    list.resize(size_t(count));
    for (endPoints3& segment : list) {
        segment.read(stream);
    }
}

void writeOptionalSegmentSet(baseIOStream& stream, const std::unique_ptr<SegmentSet3>& set)
{
    stream.writeUInt8(set ? 1 : 0);
    if (set) {
        set->write(stream);
    }
}

void readOptionalSegmentSet(baseIOStream& stream, std::unique_ptr<SegmentSet3>& set, int32_t firstVersion)
{
    // Returns without consuming a byte, as older streams have no presence byte.
    if (stream.getVersion() < firstVersion) {
        return;
    }
    if (stream.readUInt8() == 0) {
        set.reset();
        return;
    }
    auto replacement = std::make_unique<SegmentSet3>();
    replacement->read(stream);
    set = std::move(replacement);
}

void copyOptionalSegmentSet(std::unique_ptr<SegmentSet3>& target, const std::unique_ptr<SegmentSet3>& source)
{
    if (!source) {
        target.reset();
        return;
    }
    // Copying an owner onto itself ends here.
    if (target.get() == source.get()) {
        return;
    }
    if (!target) {
        target = std::make_unique<SegmentSet3>();
    }
    *target = *source;
}

bool optionalSegmentSetsEqual(const std::unique_ptr<SegmentSet3>& a, const std::unique_ptr<SegmentSet3>& b)
{
    if (!a || !b) {
        return !a && !b;
    }
    return *a == *b;
}
