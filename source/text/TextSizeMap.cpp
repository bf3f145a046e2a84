/*
 * Keeps the inches behind each multiple of ten twips. Reading a size goes from twips to inches
 * through inchesForTwips and applying one goes back through twipsForInches; both add an entry when
 * they find none, so a conversion in either direction can change the map and with it what write
 * stores.
 */
#include "text/TextSizeMap.h"

#include <cmath>

#include "document/baseIOStream.h"
#include "foundation/VixUtil.h"

int32_t TextSizeMap::keyOf(int32_t twips)
{
    // The remainder takes the sign of the twips, so a negative value has r below 5 and just loses
    // it: -17 gives -17 + 7 = -10, while 14 gives 10 and 15 gives 20.
    const int32_t r = twips % 10;
    const int64_t key = r < 5 ? int64_t(twips) - r : int64_t(twips) - r + 10;
    // The largest twips round to the largest multiple of ten that fits.
    return key > INT32_MAX ? twips - r : int32_t(key);
}

double TextSizeMap::lookupInches(int32_t twips) const
{
    const auto found = mSizes.find(keyOf(twips));
    return found != mSizes.end() ? found->second : 0.0;
}

void TextSizeMap::set(double inches, int32_t twips)
{
    mSizes[keyOf(twips)] = inches;
}

double TextSizeMap::inchesForTwips(int32_t twips)
{
    const double known = lookupInches(twips);
    // A stored 0.0 reads the same as no entry and is computed anew.
    if (known != 0.0) {
        return known;
    }
    const double inches = double(twips) / kTwipsPerInch;
    set(inches, twips);
    return inches;
}

int32_t TextSizeMap::findTwips(double inches) const
{
    for (const auto& [key, value] : mSizes) {
        if (std::fabs(value - inches) < kSameSize) {
            return key;
        }
    }
    return 0;
}

int32_t TextSizeMap::twipsForInches(double inches)
{
    const int32_t known = findTwips(inches);
    if (known != 0) {
        return known;
    }
    set(inches, toInt(inches * kTwipsPerInch));
    // Searching again yields the rounded key instead of the raw twips: 0.1 inch is about 144 twips
    // and comes back as 140.
    return findTwips(inches);
}

void TextSizeMap::read(baseIOStream& stream)
{
    const int32_t count = stream.readInt32();
    if (count < 0) {
        throw baseIOStream::exception(baseIOStream::kBadData, "A rich text's size list has a negative count.");
    }
    stream.checkCount(count, sizeof(int32_t) + sizeof(double));
    std::map<int32_t, double> sizes;
    for (int32_t i = 0; i < count; ++i) {
        const int32_t key = stream.readInt32();
        const double inches = stream.readDouble();
        if (!std::isfinite(inches)) {
            throw baseIOStream::exception(baseIOStream::kBadData, "A rich text's size is not a number.");
        }
        sizes[key] = inches;
    }
    mSizes = std::move(sizes);
}

void TextSizeMap::write(baseIOStream& stream) const
{
    stream.writeInt32(int32_t(mSizes.size()));
    for (const auto& [key, inches] : mSizes) {
        stream.writeInt32(key);
        stream.writeDouble(inches);
    }
}
