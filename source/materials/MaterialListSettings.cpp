#include "materials/MaterialListSettings.h"

#include "document/baseIOStream.h"

void MaterialListSettings::write(baseIOStream& stream) const
{
    stream.writeInt32(static_cast<int32_t>(mMap.size()));
    for (const auto& [key, value] : mMap) {
        stream.writeInt32(key);
        stream.writeInt32(value);
    }
}

void MaterialListSettings::read(baseIOStream& stream)
{
    const int32_t count = stream.readInt32();
    stream.checkCount(count, 8);
    std::map<int32_t, int32_t> entries;
    for (int32_t i = 0; i < count; ++i) {
        const int32_t key = stream.readInt32();
        entries[key] = stream.readInt32();
    }
    mMap = std::move(entries);
}
