#pragma once
// A small record of two stored values and a list of 3D segments that
// surface material descriptions and billboards carry as an optional
// attachment. Nothing interprets it: it comes from the object stream that
// holds it and travels with its owner through copies, comparisons and
// writing exactly as it was read.
#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/endPoints3.h"

class baseIOStream;

class SegmentSet3 {
public:
    using SegmentList = std::vector<endPoints3>;

    // Stream form: valueA, valueB (int32 each), the number of segments
    // (int32), then each segment's start and end points as six doubles:
    // 12 bytes and 48 per segment.
    static constexpr size_t kStoredHeaderSize = 12;
    static constexpr size_t kStoredSegmentSize = 48;

    SegmentSet3() = default;

    int32_t getValueA() const { return mValueA; }
    void setValueA(int32_t value) { mValueA = value; }
    int32_t getValueB() const { return mValueB; }
    void setValueB(int32_t value) { mValueB = value; }
    const SegmentList& getSegments() const { return mSegments; }
    SegmentList& getSegments() { return mSegments; }

    baseIOStream& write(baseIOStream& stream) const;
    // Replaces all three fields by those read. A failed read throws the
    // stream's error and leaves the record as it was.
    baseIOStream& read(baseIOStream& stream);

    // Equal values and the same segments in the same order, compared exactly.
    bool operator==(const SegmentSet3& other) const;

    // Frees the list's storage and leaves it empty.
    void releaseSegments();

private:
    int32_t mValueA = 0;
    int32_t mValueB = 200;
    SegmentList mSegments;
};

// The int32 number of segments, then each segment.
void writeEndPoints3List(baseIOStream& stream, const SegmentSet3::SegmentList& list);
// Empties the list, then reads the number of segments and the segments. A
// number that is negative or larger than the rest of the stream can hold is
// refused with the stream error kBadData before the list is sized.
void readEndPoints3List(baseIOStream& stream, SegmentSet3::SegmentList& list);

// The optional form in which owners store their record: one byte, 1 when
// the owner has a record and 0 when it has none, then the record when it
// has one.
void writeOptionalSegmentSet(baseIOStream& stream, const std::unique_ptr<SegmentSet3>& set);
// Reads the optional form into an owner's record when the stream's version
// is firstVersion or later; older streams hold none, and the owner keeps
// what it has. A presence byte 0 leaves the owner without a record; any
// other byte a new record read in full, which then replaces the owner's.
// A failed read leaves the owner's record as it was.
void readOptionalSegmentSet(baseIOStream& stream, std::unique_ptr<SegmentSet3>& set, int32_t firstVersion);
// Copying an owner: without a source record the target has none; otherwise
// the target's record (made when it had none) takes the source's values and
// a copy of its segments.
void copyOptionalSegmentSet(std::unique_ptr<SegmentSet3>& target, const std::unique_ptr<SegmentSet3>& source);
// Comparing owners: two without a record agree, one with and one without
// differ, two records compare with SegmentSet3::operator==.
bool optionalSegmentSetsEqual(const std::unique_ptr<SegmentSet3>& a, const std::unique_ptr<SegmentSet3>& b);
