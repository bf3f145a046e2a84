#include "platform/BackdropSettings.h"

#include "document/baseIOStream.h"

BackdropSettings::BackdropSettings()
    : mTechniques{{0, true}, {1, false}, {2, true}, {3, false}, {4, false}, {5, true}, {6, true}, {7, true}, {8, false}}
{
}

bool BackdropSettings::showsTechnique(int32_t technique) const
{
    const auto found = mTechniques.find(technique);
    return found != mTechniques.end() && found->second;
}

void BackdropSettings::write(baseIOStream& stream) const
{
    mBackgroundColor.write(stream);
    for (const uint8_t flag : mSwitches) {
        stream.writeUInt8(flag);
    }
    stream.writeInt32(static_cast<int32_t>(mTechniques.size()));
    for (const auto& [technique, shown] : mTechniques) {
        stream.writeInt32(technique);
        stream.writeBool(shown);
    }
}

void BackdropSettings::read(baseIOStream& stream)
{
    rgbColor colour;
    colour.read(stream);
    std::array<uint8_t, 4> switches{};
    for (uint8_t& flag : switches) {
        flag = stream.readUInt8() != 0 ? 1 : 0;
    }
    const int32_t count = stream.readInt32();
    stream.checkCount(count, 5);
    std::map<int32_t, bool> techniques;
    for (int32_t i = 0; i < count; ++i) {
        const int32_t technique = stream.readInt32();
        techniques[technique] = stream.readUInt8() != 0;
    }
    mBackgroundColor = colour;
    mSwitches = switches;
    mTechniques = std::move(techniques);
}
