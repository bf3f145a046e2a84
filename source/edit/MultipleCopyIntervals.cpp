/*
 * Fills, reads and writes the copy settings. Reading and writing must keep the same order of
 * fields, and both do nothing on streams too old to hold them.
 */
#include "edit/MultipleCopyIntervals.h"

#include "document/FileVersions.h"
#include "document/baseIOStream.h"

void MultipleCopyIntervals::resetIntervals()
{
    constexpr int kWideGroups = 3;
    for (int group = 0; group < kGroups; ++group) {
        const bool wide = group < kWideGroups;
        for (int pair = 0; pair < kPairs; ++pair) {
            // Value 0 is the smaller of the pair and value 1 the larger. Slots are flat: group 1,
            // pair 0, value 1 lands in (1 * 2 + 0) * 2 + 1 = 5.
            setInterval(group, pair, 0, wide ? 24.0 : 16.0);
            setInterval(group, pair, 1, wide ? 60.0 : 40.0);
        }
    }
}

MultipleCopyIntervals MultipleCopyIntervals::preferenceDefaults()
{
    MultipleCopyIntervals intervals;
    intervals.resetIntervals();
    intervals.setAngle(kDefaultAngle);
    // A new record has both counts at zero, so each is set to 1 here.
    intervals.setCount(1, false);
    intervals.setCount(1, true);
    intervals.setFlag(false);
    return intervals;
}

void MultipleCopyIntervals::setCount(int32_t count, bool second)
{
    (second ? mSecondCount : mFirstCount) = count < 1 ? 1 : count;
}

baseIOStream& MultipleCopyIntervals::read(baseIOStream& stream)
{
    if (stream.getVersion() < kVersionCopyIntervals) {
        return stream;
    }
    // Read whole before anything changes, so that a short value leaves the
    // record as it was.
    MultipleCopyIntervals read;
    for (double& interval : read.mIntervals) {
        interval = stream.readDouble();
    }
    read.mAngle = stream.readDouble();
    read.mFirstCount = stream.readInt32();
    read.mSecondCount = stream.readInt32();
    read.mFlag = stream.readBool();
    *this = read;
    return stream;
}

baseIOStream& MultipleCopyIntervals::write(baseIOStream& stream) const
{
    if (stream.getVersion() < kVersionCopyIntervals) {
        return stream;
    }
    // Twenty doubles go first, then the angle, both counts and the flag: 160 + 8 + 4 + 4 + 1 = 177
    // bytes, which is kStoredSize.
    for (const double interval : mIntervals) {
        stream.writeDouble(interval);
    }
    stream.writeDouble(mAngle);
    stream.writeInt32(mFirstCount);
    stream.writeInt32(mSecondCount);
    stream.writeBool(mFlag);
    return stream;
}
