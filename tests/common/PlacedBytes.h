#pragma once
// Puts bytes into a stored record where its reader takes them for a field,
// the place being found by reading: so that a test's record follows the
// reader's layout rather than a copy of it.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "document/baseIOStream.h"

namespace testing_support {

// The record with the bytes at the first place (before limit) for which
// reads answers true; the record unchanged, and a failure added, when none
// does.
template <class Reads>
std::vector<uint8_t> placedWhereRead(const std::vector<uint8_t>& record, const std::vector<uint8_t>& bytes, size_t limit,
                                     Reads&& reads)
{
    for (size_t at = 0; at + bytes.size() <= limit && at + bytes.size() <= record.size(); ++at) {
        std::vector<uint8_t> tried = record;
        std::copy(bytes.begin(), bytes.end(), tried.begin() + long(at));
        if (reads(tried)) {
            return tried;
        }
    }
    ADD_FAILURE() << "no place in the record from which the reader takes the bytes";
    return record;
}

// Whether the object made reads the bytes at the version without a stream
// error and the check then answers true of it and the stream.
template <class Make, class Check>
bool readsMade(const std::vector<uint8_t>& bytes, int32_t version, Make&& make, Check&& check)
{
    auto object = make();
    memoryBufferIOStream in(bytes);
    in.setVersion(version);
    try {
        object->read(in);
    } catch (const baseIOStream::exception&) {
        return false;
    }
    return check(*object, in);
}

// The same for a new object of the kind.
template <class Kind, class Check>
bool readsAs(const std::vector<uint8_t>& bytes, int32_t version, Check&& check)
{
    return readsMade(bytes, version, [] { return std::make_unique<Kind>(); }, std::forward<Check>(check));
}

} // namespace testing_support
