#pragma once
// The numbered preference values: one byte buffer per preference number, the
// same bytes the settings store keeps. Typed views first bring a buffer to
// the width of their type.
#include <cstddef>
#include <cstdint>
#include <vector>

class prefValueTable {
public:
    static constexpr int kCount = 232;

    prefValueTable();

    // Throws std::out_of_range("Out of range.") for a number outside the table.
    void checkIndex(int number) const;

    // The flag view: the buffer becomes exactly one byte (zero when it was
    // empty) and its byte is answered for reading or writing.
    uint8_t& getBool(int number);
    // The 32-bit view: the buffer becomes exactly four bytes (zero-extended),
    // read as a little-endian integer.
    int32_t getInt(int number);
    void setInt(int number, int32_t value);
    // The 16-bit and the double views, the same way (2 and 8 bytes).
    int16_t getShort(int number);
    void setShort(int number, int16_t value);
    double getDouble(int number);
    void setDouble(int number, double value);

    // The raw buffer, as stored.
    std::vector<uint8_t>& buffer(int number) { return mValues[static_cast<size_t>(number)]; }
    const std::vector<uint8_t>& buffer(int number) const { return mValues[static_cast<size_t>(number)]; }
    int size() const { return static_cast<int>(mValues.size()); }

private:
    std::vector<uint8_t>& normalised(int number, size_t width);

    std::vector<std::vector<uint8_t>> mValues;
};
