#pragma once
// The number and length format of a document: a length format and two flag
// bytes.
#include <array>
#include <cstddef>
#include <cstdint>

#include "foundation/lengthFormat.h"

class baseIOStream;

class NumberFormat {
public:
    // Stored form: the length format, then the two flag bytes.
    void read(baseIOStream& stream);
    void write(baseIOStream& stream) const;

    lengthFormat& getFormat() { return mFormat; }
    const lengthFormat& getFormat() const { return mFormat; }
    uint8_t getFlag(int n) const { return mFlags.at(static_cast<size_t>(n)); }
    void setFlag(int n, uint8_t value) { mFlags.at(static_cast<size_t>(n)) = value; }

    bool operator==(const NumberFormat& other) const { return mFormat == other.mFormat && mFlags == other.mFlags; }

private:
    lengthFormat mFormat;
    std::array<uint8_t, 2> mFlags{};
};
