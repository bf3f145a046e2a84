#pragma once
// Little-endian bytes of stored forms, built by hand field by field, for tests
// of readers and writers.
//
// ByteBuilder is the plain builder. A test that needs record-shaped helpers of
// its own derives from LittleEndianBytes<Its> so that its helpers chain with
// the fields: struct Bytes : LittleEndianBytes<Bytes> { Bytes& rgb(...); }.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace testing_support {

// Appends the low `count` bytes of `bits`, least significant first.
inline void appendLittleEndian(std::vector<uint8_t>& bytes, uint64_t bits, int count)
{
    for (int i = 0; i < count; ++i) {
        bytes.push_back(static_cast<uint8_t>(bits >> (8 * i)));
    }
}
inline void appendInt16(std::vector<uint8_t>& bytes, int16_t v) { appendLittleEndian(bytes, static_cast<uint16_t>(v), 2); }
inline void appendInt32(std::vector<uint8_t>& bytes, int32_t v) { appendLittleEndian(bytes, static_cast<uint32_t>(v), 4); }
inline void appendFloat(std::vector<uint8_t>& bytes, float v) { appendLittleEndian(bytes, std::bit_cast<uint32_t>(v), 4); }
inline void appendDouble(std::vector<uint8_t>& bytes, double v) { appendLittleEndian(bytes, std::bit_cast<uint64_t>(v), 8); }

template <typename Self>
class LittleEndianBytes {
public:
    std::vector<uint8_t> data;

    const std::vector<uint8_t>& get() const { return data; }
    size_t size() const { return data.size(); }

    Self& u8(int value) { return field(static_cast<uint8_t>(value), 1); }
    // 16 bits; values beyond the signed range (0xABCD) keep their bits.
    Self& i16(int value) { return field(static_cast<uint16_t>(value), 2); }
    Self& u16(int value) { return i16(value); }
    // 32 bits; unsigned values up to 0xFFFFFFFF keep their bits.
    Self& i32(int64_t value) { return field(static_cast<uint32_t>(value), 4); }
    Self& u32(uint32_t value) { return field(value, 4); }
    Self& i64(int64_t value) { return field(static_cast<uint64_t>(value), 8); }
    Self& f32(float value) { return field(std::bit_cast<uint32_t>(value), 4); }
    Self& f64(double value) { return field(std::bit_cast<uint64_t>(value), 8); }
    // A stored string: 32-bit length, the bytes and a zero byte.
    Self& str(const std::string& text)
    {
        i32(static_cast<int64_t>(text.size()));
        data.insert(data.end(), text.begin(), text.end());
        return u8(0);
    }
    Self& fill(size_t count, uint8_t value)
    {
        data.insert(data.end(), count, value);
        return self();
    }
    Self& zeros(size_t count) { return fill(count, 0); }
    Self& append(const std::vector<uint8_t>& bytes)
    {
        data.insert(data.end(), bytes.begin(), bytes.end());
        return self();
    }
    template <typename Other>
    Self& append(const LittleEndianBytes<Other>& other)
    {
        return append(other.data);
    }

protected:
    Self& self() { return static_cast<Self&>(*this); }
    Self& field(uint64_t bits, int count)
    {
        appendLittleEndian(data, bits, count);
        return self();
    }
};

class ByteBuilder : public LittleEndianBytes<ByteBuilder> {};

} // namespace testing_support
