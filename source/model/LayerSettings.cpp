/*
 * Keeps the set names by kind, where kind 1 lies at index 0 and kind 12 at index 11, and moves
 * them to and from a stream.
 */
#include "model/LayerSettings.h"

#include "document/baseIOStream.h"

const std::string& LayerSettings::getSetName(int kind) const
{
    static const std::string none;
    if (kind < 1 || kind > kKindCount) {
        return none;
    }
    return mNames[static_cast<size_t>(kind - 1)];
}

void LayerSettings::setSetName(int kind, const std::string& name)
{
    if (kind >= 1 && kind <= kKindCount) {
        mNames[static_cast<size_t>(kind - 1)] = name;
    }
}

void LayerSettings::write(baseIOStream& stream) const
{
    stream.writeInt32(kKindCount);
    for (const std::string& name : mNames) {
        stream.writeString(name);
    }
}

void LayerSettings::read(baseIOStream& stream)
{
    const int32_t count = stream.readInt32();
    if (count < 0) {
        throw baseIOStream::exception(baseIOStream::kBadData, "The layer-set settings hold a negative count.");
    }
    // Each name takes at least its length and its NUL.
    stream.checkCount(count, 5);
    // The names gather in a local array, so a read that throws leaves the old ones in place. A
    // count of 3 leaves kinds 4 to 12 empty.
    std::array<std::string, kKindCount> names;
    for (int32_t i = 0; i < count; ++i) {
        std::string name = stream.readString();
        if (i < kKindCount) {
            names[static_cast<size_t>(i)] = std::move(name);
        }
    }
    mNames = std::move(names);
}
