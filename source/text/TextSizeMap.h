#pragma once
// The exact sizes behind the whole twips a rich text's characters hold: for
// each size in twips (rounded to a multiple of ten) the size in inches that
// produced it, so that a size the user chose survives a round trip through
// the rich text unchanged. Every rich text keeps one and stores it with its
// text.
#include <cstddef>
#include <cstdint>
#include <map>

class baseIOStream;

class TextSizeMap {
public:
    // Twips per inch.
    static constexpr double kTwipsPerInch = 1440.0;
    // Sizes closer than half a point (1/720 inch) are the same size.
    static constexpr double kSameSize = 1.0 / 720.0;

    // Twips rounded to ten: positive values to the nearest multiple, 5 up;
    // negative ones towards zero.
    static int32_t keyOf(int32_t twips);

    // The inches stored under the twips' key; 0 when none.
    double lookupInches(int32_t twips) const;
    void set(double inches, int32_t twips);
    // The stored inches, or twips / 1440, which is then stored.
    double inchesForTwips(int32_t twips);
    // The first key (in increasing order) whose inches lie within half a
    // point of the size; 0 when none.
    int32_t findTwips(double inches) const;
    // The key of the size, stored first under its rounded twips when none
    // is near it.
    int32_t twipsForInches(double inches);
    void clear() { mSizes.clear(); }
    bool empty() const { return mSizes.empty(); }
    size_t size() const { return mSizes.size(); }
    const std::map<int32_t, double>& entries() const { return mSizes; }

    bool operator==(const TextSizeMap& other) const { return mSizes == other.mSizes; }
    bool operator!=(const TextSizeMap& other) const { return !(*this == other); }

    // A count and that many pairs of an int32 key and a double, keys in
    // increasing order; read as stored, the map cleared first. A count
    // beyond the bytes left or a size that is not a number is refused with
    // a stream error and leaves the map as it was.
    void read(baseIOStream& stream);
    void write(baseIOStream& stream) const;

private:
    std::map<int32_t, double> mSizes;
};
