#include "model/LayerID.h"

#include "document/Document.h"
#include "document/FileVersions.h"
#include "document/baseIOStream.h"

namespace {

// The number that stood for the type's default layer in one-byte and
// two-byte ids.
constexpr int32_t kLegacyDefaultLayerNumber = 255;

// The first renumbering (plans up to kVersionLayerMapB - 1).
int32_t legacyLayerMapA(int32_t number)
{
    switch (number) {
    case 4: return 101;
    case 5: return 8;
    case 8: return 102;
    case 11: return 103;
    default: break;
    }
    return number >= 12 && number <= 107 ? number + 92 : number;
}

// The second renumbering (plans up to kVersionLayerMapC - 1).
int32_t legacyLayerMapB(int32_t number)
{
    switch (number) {
    case 4: return 5;
    case 5: return 8;
    case 8: return 101;
    case 13: return 102;
    case 15: return 103;
    case 17: return 104;
    case 18: return 105;
    case 19: return 106;
    default: break;
    }
    return number >= 21 && number <= 113 ? number + 86 : number;
}

// The third renumbering (plans up to kVersionLayerNumbersCurrent - 1).
int32_t legacyLayerMapC(int32_t number)
{
    switch (number) {
    case 4: return 5;
    case 5: return 8;
    default: return number;
    }
}

bool readsLayout(const baseIOStream& stream)
{
    const Document* document = stream.getDocument();
    return document != nullptr && document->isLayout();
}

} // namespace

int32_t LayerID::legacyLayerMap(int32_t number, int32_t version)
{
    if (version < kVersionLayerMapB) {
        return legacyLayerMapA(number);
    }
    if (version < kVersionLayerMapC) {
        return legacyLayerMapB(number);
    }
    if (version < kVersionLayerNumbersCurrent) {
        return legacyLayerMapC(number);
    }
    return number;
}

int32_t LayerID::mapLegacyNumber(int32_t number, const baseIOStream& stream)
{
    // Layouts never had their layers renumbered.
    return readsLayout(stream) ? number : legacyLayerMap(number, stream.getVersion());
}

LayerID LayerID::convertLegacy(int32_t number, const baseIOStream& stream)
{
    // Files of today store the number as it stands: every object of a plan
    // read passes here.
    const int32_t version = stream.getVersion();
    if (version >= kVersionLayerNumbersCurrent && version >= kVersionLayerIdNoDefault255) {
        return number;
    }
    int32_t id = mapLegacyNumber(number, stream);
    if (stream.getVersion() < kVersionLayerIdNoDefault255 && id == kLegacyDefaultLayerNumber) {
        id = kTypeDefaultLayer;
    }
    return id;
}

void LayerID::read(baseIOStream& stream)
{
    const int32_t version = stream.getVersion();
    int32_t number;
    if (version < kVersionLayerIdTwoBytes) {
        number = stream.readUInt8();
    } else if (version < kVersionLayerIdFourBytes) {
        number = stream.readInt16();
    } else {
        number = stream.readInt32();
    }
    *this = convertLegacy(number, stream);
}

void LayerID::write(baseIOStream& stream) const
{
    stream.writeInt32(mValue);
}
