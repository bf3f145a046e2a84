#pragma once
// Fixed-size values of one record handed to a stream as one run: writers of
// the records that every plan holds thousands of (CAD objects, lines) check
// the stream's room once instead of once per field. The bytes are those of
// writing each value in turn. Streams that move runs one byte per call
// (records of record files, which never split a value between two records)
// get each value with its own typed write, as before.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "document/baseIOStream.h"

namespace value_run_detail {

template <class Value>
constexpr bool kStorable =
    std::is_trivially_copyable_v<Value> &&
    (sizeof(Value) == 1 || sizeof(Value) == 2 || sizeof(Value) == 4 || sizeof(Value) == 8);

template <class Value>
[[gnu::always_inline]] inline uint8_t* storeValue(uint8_t* at, const Value& value)
{
    std::memcpy(at, &value, sizeof value);
    return at + sizeof value;
}

template <class Value>
void writeOneValue(baseIOStream& stream, const Value& value)
{
    if constexpr (sizeof(Value) == 1) {
        uint8_t bits;
        std::memcpy(&bits, &value, 1);
        stream.writeUInt8(bits);
    } else if constexpr (sizeof(Value) == 2) {
        uint16_t bits;
        std::memcpy(&bits, &value, 2);
        stream.writeUInt16(bits);
    } else if constexpr (sizeof(Value) == 4) {
        uint32_t bits;
        std::memcpy(&bits, &value, 4);
        stream.writeUInt32(bits);
    } else {
        uint64_t bits;
        std::memcpy(&bits, &value, 8);
        stream.writeInt64(static_cast<int64_t>(bits));
    }
}

// The run where the window has no room for it: the whole run as one write,
// or one typed write per value on streams that move runs byte-wise.
template <class... Values>
[[gnu::noinline]] void writeRunOutsideWindow(baseIOStream& stream, Values... values)
{
    if (!stream.transfersByteWise()) {
        uint8_t bytes[(sizeof(Values) + ...)];
        uint8_t* at = bytes;
        ((at = storeValue(at, values)), ...);
        stream.writeBytes(bytes, sizeof bytes);
        return;
    }
    (writeOneValue(stream, values), ...);
}

} // namespace value_run_detail

// Writes the values in turn as one run. Where the stream's window has room
// for the whole run, each value is stored straight into it: nothing is
// gathered on the stack first and copied again, which would make the
// processor wait for the small stores to land before reading them back as
// one block.
template <class... Values>
[[gnu::always_inline]] inline void writeValueRun(baseIOStream& stream, Values... values)
{
    static_assert(sizeof...(Values) > 0);
    static_assert((value_run_detail::kStorable<Values> && ...), "a run holds values of 1, 2, 4 or 8 bytes");
    constexpr std::size_t kBytes = (sizeof(Values) + ...);
    if (uint8_t* at = stream.takeWriteWindowRun(kBytes)) {
        ((at = value_run_detail::storeValue(at, values)), ...);
        return;
    }
    value_run_detail::writeRunOutsideWindow(stream, values...);
}
