#pragma once
// Fixed-size values of one record gathered on the stack and handed to a
// stream as one run: writers of the records that every plan holds thousands
// of (CAD objects, lines) check and copy once instead of once per field. The
// bytes are those of writing each value in turn. Streams that move runs one
// byte per call (records of record files, which never split a value between
// two records) get each value with its own typed write, as before.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "document/baseIOStream.h"

template <std::size_t MostValues>
class ValueRun {
public:
    // Inlined, so that the offsets of a writer's run are known where it is
    // built and the run is copied with a fixed size.
    template <class Value>
    [[gnu::always_inline]] ValueRun& put(Value value)
    {
        static_assert(std::is_trivially_copyable_v<Value>);
        static_assert(sizeof(Value) == 1 || sizeof(Value) == 2 || sizeof(Value) == 4 || sizeof(Value) == 8);
        if (mCount == MostValues) {
            // A writer that puts more values than it declared is a fault of
            // the writer, not of the data: nothing is ever written past the run.
            throw baseIOStream::exception(baseIOStream::kWriteFailed, "A record has more values than its run holds.");
        }
        std::memcpy(mBytes + mUsed, &value, sizeof value);
        mUsed += sizeof value;
        mSizeCodes |= uint64_t(std::bit_width(sizeof value) - 1) << (2 * mCount);
        ++mCount;
        return *this;
    }

    [[gnu::always_inline]] void writeTo(baseIOStream& stream)
    {
        if (stream.writeBytesIntoWindow(mBytes, mUsed)) {
            // In the stream's own buffer: no call to the stream.
        } else if (!stream.transfersByteWise()) {
            stream.writeBytes(mBytes, mUsed);
        } else {
            std::size_t at = 0;
            for (std::size_t k = 0; k < mCount; ++k) {
                const std::size_t size = std::size_t(1) << ((mSizeCodes >> (2 * k)) & 3);
                writeOne(stream, at, size);
                at += size;
            }
        }
        mUsed = 0;
        mCount = 0;
        mSizeCodes = 0;
    }

private:
    template <class Unsigned>
    Unsigned valueAt(std::size_t at) const
    {
        Unsigned value;
        std::memcpy(&value, mBytes + at, sizeof value);
        return value;
    }
    void writeOne(baseIOStream& stream, std::size_t at, std::size_t size) const
    {
        switch (size) {
        case 1: stream.writeUInt8(valueAt<uint8_t>(at)); break;
        case 2: stream.writeUInt16(valueAt<uint16_t>(at)); break;
        case 4: stream.writeUInt32(valueAt<uint32_t>(at)); break;
        default: stream.writeInt64(static_cast<int64_t>(valueAt<uint64_t>(at))); break;
        }
    }

    // Two bits a value: the size of value k is 1 << (bits 2k and 2k + 1).
    // Kept in one word, so that a run built in one place has its sizes known
    // there and nothing is stored for them unless a stream needs them.
    static_assert(MostValues <= 32, "the sizes of a run fit in one word");
    uint8_t mBytes[MostValues * 8];
    uint64_t mSizeCodes = 0;
    std::size_t mUsed = 0;
    std::size_t mCount = 0;
};
