#pragma once
// Helpers of the tests of plan objects on streams: a memory stream that
// answers as a file stream (lengths are written and read on it), byte views
// and the reports made since a point.
#include <cstdint>
#include <string>
#include <vector>

#include "common/ByteBuilder.h"
#include "document/baseIOStream.h"
#include "error/MessagingSystem.h"

namespace object_test {

class FileLikeStream : public memoryBufferIOStream {
public:
    FileLikeStream() { keepWindowedTransfers(); }
    explicit FileLikeStream(std::vector<uint8_t> bytes) : memoryBufferIOStream(std::move(bytes))
    {
        keepWindowedTransfers();
    }
    bool isFileStream() const override { return true; }
};

inline std::vector<MessageRecord> reportsSince(size_t start)
{
    return getMessagingSystem().historySince(start);
}

inline size_t countCode(const std::vector<MessageRecord>& records, int code)
{
    size_t n = 0;
    for (const MessageRecord& record : records) {
        n += record.code == code ? 1 : 0;
    }
    return n;
}

inline size_t countText(const std::vector<MessageRecord>& records, const std::string& part)
{
    size_t n = 0;
    for (const MessageRecord& record : records) {
        n += record.text.find(part) != std::string::npos ? 1 : 0;
    }
    return n;
}

using testing_support::appendInt16;
using testing_support::appendInt32;

// A framed record of a file stream of version 972 or later: marker, type,
// length and the data.
inline void appendRecord(std::vector<uint8_t>& bytes, int16_t type, const std::vector<uint8_t>& data)
{
    appendInt16(bytes, static_cast<int16_t>(0xABCD));
    appendInt16(bytes, type);
    appendInt32(bytes, static_cast<int32_t>(4 + data.size()));
    bytes.insert(bytes.end(), data.begin(), data.end());
}

} // namespace object_test
