/*
 * Stores a colour, four flag bytes and a counted list of kind and shown pairs in a stream, where
 * read must follow write's order exactly.
 */
#include "platform/Display3DRecord.h"

#include "document/baseIOStream.h"

bool Display3DRecord::isKindShown(int32_t kind) const
{
    // A kind without an entry counts as shown; only a stored 0 hides it.
    const auto found = mShown.find(kind);
    return found == mShown.end() || found->second != 0;
}

void Display3DRecord::write(baseIOStream& stream) const
{
    mColor.write(stream);
    for (const uint8_t flag : mFlags) {
        stream.writeUInt8(flag);
    }
    stream.writeInt32(static_cast<int32_t>(mShown.size()));
    for (const auto& [kind, shown] : mShown) {
        stream.writeInt32(kind);
        stream.writeUInt8(shown);
    }
}

void Display3DRecord::read(baseIOStream& stream)
{
    rgbColor colour;
    colour.read(stream);
    std::array<uint8_t, 4> flags{};
    for (uint8_t& flag : flags) {
        flag = stream.readUInt8();
    }
    const int32_t count = stream.readInt32();
    // Each entry takes 5 bytes: four for the kind, one for its flag.
    stream.checkCount(count, 5);
    std::map<int32_t, uint8_t> shown;
    for (int32_t i = 0; i < count; ++i) {
        const int32_t kind = stream.readInt32();
        shown[kind] = stream.readUInt8();
    }
    // Members change only after every read, so an exception thrown before this leaves the old
    // settings whole.
    mColor = colour;
    mFlags = flags;
    mShown = std::move(shown);
}
