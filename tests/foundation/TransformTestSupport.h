#pragma once
// Helpers shared by the transform tests: watching reports, showing internal
// errors, and building and reading stream bytes of a given version.
#include <bit>
#include <cstdint>
#include <vector>

#include "shell/PrefMgr.h"
#include "common/ByteBuilder.h"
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
    testing_support::appendLittleEndian(bytes, bits, count);
}
using testing_support::appendDouble;
using testing_support::appendFloat;
using testing_support::appendInt16;
using testing_support::appendInt32;
inline void appendPadding(std::vector<uint8_t>& bytes, int count, uint8_t value = 0xAB)
{
    bytes.insert(bytes.end(), static_cast<size_t>(count), value);
}

} // namespace transformtest
