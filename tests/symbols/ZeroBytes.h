#pragma once
// How many bytes a reader takes at a version from a stream of zero bytes:
// zeros are the empty form of every base part (no texts, no entries), so
// tests lay out older stored forms with empty base parts.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "document/baseIOStream.h"
#include "symbols/baseSymbol.h"

inline size_t zeroBytesReadAt(int32_t version, const std::function<void(baseIOStream&)>& read)
{
    memoryBufferIOStream in(std::vector<uint8_t>(4096, 0));
    in.setVersion(version);
    read(in);
    return 4096 - size_t(in.remaining());
}

// The bytes of a library symbol with empty fields at a version.
inline size_t emptySymbolBytesAt(int32_t version)
{
    return zeroBytesReadAt(version, [](baseIOStream& in) {
        baseSymbol symbol(nullptr);
        symbol.read(in);
    });
}
