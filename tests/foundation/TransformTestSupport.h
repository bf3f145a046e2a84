#pragma once
// Helpers shared by the transform tests: watching reports, showing internal
// errors, and building and reading stream bytes of a given version.
#include <bit>
#include <cstdint>
#include <vector>

#include "app/PrefMgr.h"
#include "document/baseIOStream.h"
#include "error/MessagingSystem.h"
#include "common/ReportWatch.h"

namespace transformtest {

using testing_support::InternalErrorsShown;
using testing_support::ReportWatch;



// A stream over the bytes, read as the given version.
class VersionedStream : public memoryBufferIOStream {
public:
    VersionedStream(std::vector<uint8_t> bytes, int32_t version) : memoryBufferIOStream(std::move(bytes))
    {
        setVersion(version);
    }
};

// The bytes a value writes (newest form).
template <class T>
std::vector<uint8_t> written(const T& value)
{
    T copy(value); // plan objects write themselves through a non-const operation
    memoryBufferIOStream out;
    copy.write(out);
    return out.bytes();
}

// Little-endian field bytes.
inline void appendBytes(std::vector<uint8_t>& bytes, uint64_t bits, int count)
{
    for (int i = 0; i < count; ++i) {
        bytes.push_back(static_cast<uint8_t>(bits >> (8 * i)));
    }
}
inline void appendDouble(std::vector<uint8_t>& bytes, double v) { appendBytes(bytes, std::bit_cast<uint64_t>(v), 8); }
inline void appendFloat(std::vector<uint8_t>& bytes, float v) { appendBytes(bytes, std::bit_cast<uint32_t>(v), 4); }
inline void appendInt16(std::vector<uint8_t>& bytes, int16_t v) { appendBytes(bytes, static_cast<uint16_t>(v), 2); }
inline void appendInt32(std::vector<uint8_t>& bytes, int32_t v) { appendBytes(bytes, static_cast<uint32_t>(v), 4); }
inline void appendPadding(std::vector<uint8_t>& bytes, int count, uint8_t value = 0xAB)
{
    bytes.insert(bytes.end(), static_cast<size_t>(count), value);
}

} // namespace transformtest
