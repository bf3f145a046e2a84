#pragma once
// The bytes a reader of a file version takes of a stored part that holds
// nothing: zero bytes read as empty texts, empty lists and zero values, so
// a test can put the part in front of the fields it builds by hand.
#include <cstdint>
#include <vector>

#include "document/baseIOStream.h"

namespace testing_support {

template <class Read>
std::vector<uint8_t> emptyPartAt(int32_t version, Read read)
{
    memoryBufferIOStream in(std::vector<uint8_t>(4096, 0));
    in.setVersion(version);
    read(in);
    return std::vector<uint8_t>(static_cast<size_t>(in.tell()), 0);
}

} // namespace testing_support
