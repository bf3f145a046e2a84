/*
 * Presents numbered byte buffers as flags, integers and doubles, assembling the numbers byte by
 * byte in little-endian order so that the result does not depend on the machine's integer layout.
 * Every typed access, reads included, first resizes the buffer to the width of its type.
 */
#include "foundation/prefValueTable.h"

#include <cstring>
#include <stdexcept>

prefValueTable::prefValueTable() : mValues(kCount) {}

void prefValueTable::checkIndex(int number) const
{
    // The typed views index without this test, so a number from outside must pass it first.
    if (number < 0 || number >= size()) {
        throw std::out_of_range("Out of range.");
    }
}

std::vector<uint8_t>& prefValueTable::normalised(int number, size_t width)
{
    std::vector<uint8_t>& value = buffer(number);
    // Growing adds zero high bytes; shrinking discards high bytes for good. An integer 300, bytes
    // 44 1 0 0, keeps just 44 once viewed as a flag.
    value.resize(width, 0);
    return value;
}

uint8_t& prefValueTable::getBool(int number)
{
    return normalised(number, 1).front();
}

int32_t prefValueTable::getInt(int number)
{
    const std::vector<uint8_t>& value = normalised(number, 4);
    // Widening to unsigned before shifting keeps a top byte above 127 out of a signed int's sign
    // bit.
    const uint32_t raw = uint32_t(value[0]) | uint32_t(value[1]) << 8 | uint32_t(value[2]) << 16 |
                         uint32_t(value[3]) << 24;
    return static_cast<int32_t>(raw);
}

void prefValueTable::setInt(int number, int32_t value)
{
    std::vector<uint8_t>& bytes = normalised(number, 4);
    const auto raw = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i) {
        bytes[static_cast<size_t>(i)] = static_cast<uint8_t>(raw >> (8 * i));
    }
}

int16_t prefValueTable::getShort(int number)
{
    const std::vector<uint8_t>& value = normalised(number, 2);
    return static_cast<int16_t>(uint16_t(value[0]) | uint16_t(value[1]) << 8);
}

void prefValueTable::setShort(int number, int16_t value)
{
    std::vector<uint8_t>& bytes = normalised(number, 2);
    const auto raw = static_cast<uint16_t>(value);
    bytes[0] = static_cast<uint8_t>(raw);
    bytes[1] = static_cast<uint8_t>(raw >> 8);
}

double prefValueTable::getDouble(int number)
{
    const std::vector<uint8_t>& value = normalised(number, 8);
    uint64_t raw = 0;
    for (int i = 0; i < 8; ++i) {
        // The byte must be 64 bits wide before shifts of up to 56.
        raw |= uint64_t(value[static_cast<size_t>(i)]) << (8 * i);
    }
    double result = 0.0;
    std::memcpy(&result, &raw, sizeof result);
    return result;
}

void prefValueTable::setDouble(int number, double value)
{
    std::vector<uint8_t>& bytes = normalised(number, 8);
    uint64_t raw = 0;
    // Copying the bits avoids reading the double through an integer pointer, which the aliasing
    // rules forbid.
    std::memcpy(&raw, &value, sizeof raw);
    for (int i = 0; i < 8; ++i) {
        bytes[static_cast<size_t>(i)] = static_cast<uint8_t>(raw >> (8 * i));
    }
}
