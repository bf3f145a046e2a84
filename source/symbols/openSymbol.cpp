// Opening symbols: their defaults, stored form at every version, the hole
// profile and the sub-openings; and the stretch of a coordinate of any
// library symbol.
#include "symbols/openSymbol.h"

#include <cmath>
#include <memory>

#include "document/FileVersions.h"
#include "document/baseIOStream.h"
#include "error/MessagingSystem.h"
#include "foundation/Units.h"
#include "foundation/VixUtil.h"

namespace {

// Stored values beyond their count read as 0.
template <size_t N>
void readLengths(baseIOStream& stream, std::array<int32_t, N>& values, bool wide)
{
    for (int32_t& value : values) {
        // Narrow records hold 16 bits per value and wide ones 32; both end up in the same 32 bit
        // array, so callers need no second path.
        value = wide ? stream.readInt32() : int32_t(stream.readInt16());
    }
}

template <size_t N>
void writeLengths(baseIOStream& stream, const std::array<int32_t, N>& values)
{
    for (const int32_t value : values) {
        stream.writeInt32(value);
    }
}

// Reports a bad index and answers false, upon which the profile getters give 0 and the setters
// store nothing. The size also selects the assertion text, which knows just the sizes 4 and 2.
bool profileIndexOk(int n, int size)
{
    if (n >= 0 && n < size) {
        return true;
    }
    getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1,
                                         size == 4 ? "n >= 0 && n < 4" : "n >= 0 && n < 2");
    return false;
}

} // namespace

// Maps a coordinate in one of three ways: plain scaling when the axis has no stretch positions, a
// gradual stretch between two positions, or a fixed shift chosen by the zone the value lies in.
double baseSymbol::stretchCoordinate(double value, int axis, const std::array<double, 4>& zones, double factor) const
{
    const int n = getStretchCount(axis);
    if (n == 0) {
        return value * getScale(axis);
    }
    if (n == kStretchBetweenTwo) {
        const double p0 = getStretchPosition(axis, 0);
        const double p1 = getStretchPosition(axis, 1);
        if (value >= p1) {
            return value + zones[1];
        }
        if (value > p0) {
            // factor is the extra length per unit, not the whole scale. With p0 = 10, p1 = 20,
            // zones[0] = 0 and factor 0.5, the value 14 becomes 0 + 14 + 4 * 0.5 = 16. The result
            // meets the branch above without a jump at p1 when zones[1] equals zones[0] + (p1 -
            // p0) * factor, here 5.
            return zones[0] + value + (value - p0) * factor;
        }
        return value + zones[0];
    }
    int k = 0;
    // Counts the leading positions at or below the value, which relies on them being in ascending
    // order. With positions 10 and 20, the value 5 takes zones[0], 10 takes zones[1] and 25 takes
    // zones[2]. Stopping at 3 keeps the index inside zones.
    while (k < n && k < 3 && !(getStretchPosition(axis, k) > value)) {
        ++k;
    }
    return value + zones[size_t(std::min(k, 3))];
}

openSymbol::openSymbol(Document* document) : baseSymbol(document)
{
    const int32_t divisions = gLengthSubdivisions;
    mProfileHeights = {40 * divisions, 40 * divisions, 0, 0};
    mProfilePositions = {20 * divisions, 20 * divisions};
    // The first sub-opening starts with the symbol's own first dimension, which can be asked for
    // here because the baseSymbol part is already constructed.
    mUnitWidths[0] = getDimensionSteps(0);
    mDoorHeight = 80 * divisions;
}

baseSymbol* openSymbol::clone(bool detach, Document* target) const
{
    auto copy = std::make_unique<openSymbol>(target);
    // copyInto handles the base part; the opening's own fields are copied one by one below, so a
    // new field has to be added here as well as in write() and read(). The unique_ptr frees the
    // half-made copy if anything throws, and release() hands the finished one to the caller.
    copyInto(*copy, detach, target);
    copy->mProfileHeights = mProfileHeights;
    copy->mProfilePositions = mProfilePositions;
    copy->mProfileCount = mProfileCount;
    copy->mUnitOffsets = mUnitOffsets;
    copy->mUnitWidths = mUnitWidths;
    copy->mUnitCount = mUnitCount;
    copy->mDoorUnitMask = mDoorUnitMask;
    copy->mDoorHeight = mDoorHeight;
    return copy.release();
}

double openSymbol::gFineStep()
{
    return gFineIncrement;
}

// --- Stored form ------------------------------------------------------------------------------

baseIOStream& openSymbol::write(baseIOStream& stream)
{
    // The order and widths below must match the wide branch of read(): lengths as 32 bits, the
    // profile count as 16, the unit count and door mask as one byte each.
    baseSymbol::write(stream);
    writeLengths(stream, mProfileHeights);
    writeLengths(stream, mProfilePositions);
    stream.writeInt16(mProfileCount);
    writeLengths(stream, mUnitOffsets);
    writeLengths(stream, mUnitWidths);
    stream.writeUInt8(mUnitCount);
    stream.writeUInt8(mDoorUnitMask);
    stream.writeInt32(mDoorHeight);
    return stream;
}

baseIOStream& openSymbol::read(baseIOStream& stream)
{
    baseSymbol::read(stream);
    const int32_t v = stream.getVersion();
    if (v < kVersionSymbolOwnLayout) {
        readOldRecordTail(stream);
        return stream;
    }
    const bool wide = v >= kVersionSymbolWideValues;
    // Everything is read into locals first, so a record with damaged counts throws before any of
    // the opening's own fields change. The base part has been read by then.
    std::array<int32_t, kProfileHeights> heights{};
    std::array<int32_t, kProfilePositions> positions{};
    std::array<int32_t, kUnits> offsets{};
    std::array<int32_t, kUnits> widths{};
    readLengths(stream, heights, wide);
    readLengths(stream, positions, wide);
    const int16_t profileCount = stream.readInt16();
    readLengths(stream, offsets, wide);
    readLengths(stream, widths, wide);
    const uint8_t unitCount = stream.readUInt8();
    const uint8_t doorMask = stream.readUInt8();
    const int32_t doorHeight = wide ? stream.readInt32() : int32_t(stream.readInt16());
    // A count equal to the array size is still valid. unitCount is unsigned and needs no lower
    // check.
    if (profileCount < 0 || profileCount > kProfileHeights || unitCount > kUnits) {
        throw baseIOStream::exception(baseIOStream::kBadData, "An opening symbol's profile or unit count is damaged.");
    }
    // Slots past the count are cleared whatever the record held in them: with a unitCount of 1,
    // only slot 0 keeps its offset and width.
    for (int i = unitCount; i < kUnits; ++i) {
        offsets[size_t(i)] = 0;
        widths[size_t(i)] = 0;
    }
    mProfileHeights = heights;
    mProfilePositions = positions;
    mProfileCount = profileCount;
    mUnitOffsets = offsets;
    mUnitWidths = widths;
    mUnitCount = unitCount;
    mDoorUnitMask = doorMask;
    mDoorHeight = doorHeight;
    if (getLibraryElement() == nullptr && getPartNames().empty()) {
        ensureMaterialParts(stream.getCurrentPlan(), nullptr);
    }
    return stream;
}

// Reads the older layout, where lengths are 16 bits and the profile count is a single byte. Its
// lengths are in caller steps, so they pass through callerToFine on the way into the fields,
// whereas read() stores newer values as they come.
void openSymbol::readOldRecordTail(baseIOStream& stream)
{
    std::array<int16_t, kProfileHeights> heights{};
    for (int16_t& h : heights) {
        h = stream.readInt16();
    }
    std::array<int16_t, kProfilePositions> positions{};
    for (int16_t& p : positions) {
        p = stream.readInt16();
    }
    const uint8_t profileCount = stream.readUInt8();
    // This byte is not used, but it has to be consumed so that the offsets are read from the right
    // place; the same goes for the other discarded reads below.
    stream.readUInt8();
    std::array<int32_t, kUnits> offsets{};
    std::array<int32_t, kUnits> widths{};
    readLengths(stream, offsets, false);
    readLengths(stream, widths, false);
    stream.readInt16();
    const uint8_t unitCount = stream.readUInt8();
    const uint8_t doorMask = stream.readUInt8();
    const int16_t doorHeight = stream.readInt16();
    for (int i = 0; i < 12; ++i) {
        stream.readUInt8();
    }
    // The counts are checked only after the whole tail is consumed, yet before the first setter
    // runs, so a damaged record leaves the opening's fields untouched.
    if (profileCount > kProfileHeights || unitCount > kUnits) {
        throw baseIOStream::exception(baseIOStream::kBadData, "An opening symbol's profile or unit count is damaged.");
    }
    for (int i = 0; i < kProfileHeights; ++i) {
        setProfileHeight(i, heights[size_t(i)]);
    }
    for (int i = 0; i < kProfilePositions; ++i) {
        setProfilePosition(i, positions[size_t(i)]);
    }
    mProfileCount = profileCount;
    for (int i = 0; i < kUnits; ++i) {
        const bool used = i < unitCount;
        mUnitOffsets[size_t(i)] = used ? callerToFine(offsets[size_t(i)]) : 0;
        mUnitWidths[size_t(i)] = used ? callerToFine(widths[size_t(i)]) : 0;
    }
    mUnitCount = unitCount;
    mDoorUnitMask = doorMask;
    // A metric record holds the height in millimetres of 25 to the inch.
    const int32_t height = gUseMetric != 0 ? toShort(doorHeight * 25.0 * 0.0625) : doorHeight;
    mDoorHeight = callerToFine(height);
}

// --- Profile and sub-openings --------------------------------------------------------------------

int32_t openSymbol::getProfileHeight(int n) const
{
    return profileIndexOk(n, kProfileHeights) ? fineToCaller(mProfileHeights[size_t(n)]) : 0;
}

void openSymbol::setProfileHeight(int n, int32_t value)
{
    if (profileIndexOk(n, kProfileHeights)) {
        mProfileHeights[size_t(n)] = callerToFine(value);
    }
}

// Takes a height in model units and answers it in caller steps. The steps are answered even for a
// bad n, when setProfileHeight stores nothing.
int32_t openSymbol::setProfileHeightModel(int n, double height)
{
    const int32_t steps = toInt(height * gLengthSubdivisions);
    setProfileHeight(n, steps);
    return steps;
}

int32_t openSymbol::getProfilePosition(int n) const
{
    return profileIndexOk(n, kProfilePositions) ? fineToCaller(mProfilePositions[size_t(n)]) : 0;
}

void openSymbol::setProfilePosition(int n, int32_t value)
{
    if (profileIndexOk(n, kProfilePositions)) {
        mProfilePositions[size_t(n)] = callerToFine(value);
    }
}

int32_t openSymbol::getUnitOffset(int i) const
{
    // Unlike the profile getters, the sub-opening accessors treat a bad index silently: the
    // getters answer 0 and setUnit does nothing.
    return i >= 0 && i < kUnits ? fineToCaller(mUnitOffsets[size_t(i)]) : 0;
}

int32_t openSymbol::getUnitWidth(int i) const
{
    return i >= 0 && i < kUnits ? fineToCaller(mUnitWidths[size_t(i)]) : 0;
}

// Does not change mUnitCount. Values put into a slot at or past that count are written out, but
// cleared when the symbol is read back.
void openSymbol::setUnit(int i, int32_t offset, int32_t width)
{
    if (i >= 0 && i < kUnits) {
        mUnitOffsets[size_t(i)] = callerToFine(offset);
        mUnitWidths[size_t(i)] = callerToFine(width);
    }
}

int32_t openSymbol::getDoorHeight() const
{
    return fineToCaller(mDoorHeight);
}

void openSymbol::normalizeProfile()
{
    // A height of 0 in a used profile slot stands for the full height and is replaced by dimension
    // 2. With a count of 2, heights of 0 and 40 and a dimension of 80, the result is 80 and 40.
    // Slots past the count keep their 0.
    for (int i = 0; i < mProfileCount && i < kProfileHeights; ++i) {
        if (getProfileHeightModel(i) == 0.0) {
            setProfileHeightModel(i, getDimension(2));
        }
    }
    // A single sub-opening takes the whole of dimension 0, so its width follows the symbol: 36.0
    // at 16 subdivisions gives 576 steps before callerToFine. With several sub-openings the widths
    // stay as they were set.
    if (mUnitCount == 1) {
        mUnitWidths[0] = callerToFine(int32_t(std::lround(getDimension(0) * gLengthSubdivisions)));
    }
}
