/*
 * Implements the settings of one layer, from creation and comparison to the stored record. The
 * factories create and createCopy register the spec with its set, while a detached copy has no
 * owner, which isDisplayed tests before it asks the set. Default names come from string lists
 * loaded once, or from the digits of the id. read accepts the layouts of many stream versions and
 * sends old names through a clean-up, while write produces the newest layout alone. A change to
 * the record has to be made in read, write and smallestStoredSize together.
 */
#include "model/layerSpec.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "shell/LegacyPalette.h"
#include "shell/PrefMgr.h"
#include "shell/StringTable.h"
#include "document/FileVersions.h"
#include "document/baseIOStream.h"
#include "model/layerSet.h"

namespace {

// String-table entries of the predefined names: layer -k is entry
// kFirstNegativeName - 1 + k, layer k is entry kFirstDrawingName + k.
constexpr int kFirstNegativeName = 3200;
constexpr int kFirstDrawingName = 8600;

struct PredefinedNames {
    PredefinedNames()
    {
        loadStringList(kFirstNegativeName, kNumNegativeLayers, '\n', negative);
        loadStringList(kFirstDrawingName, kNumDrawingLayers, '\n', drawing);
    }
    std::vector<std::string> negative; // index k - 1 for layer -k
    std::vector<std::string> drawing;  // index k for layer k
};

// Loaded on the first call and kept until the program ends, so references to the names stay valid.
// The lists are not loaded a second time.
const PredefinedNames& predefinedNames()
{
    static const PredefinedNames names;
    return names;
}

// Layers the dialog and the layer lists never offer: the "Default"
// pseudo-layer, retired framing and roof layers, layout box borders, and
// layers that other settings govern.
constexpr int32_t kHiddenFromLists[] = {
    -75, -74, -73, -72, -70, -68, -67, -66, -62, -60, -57, -56, -55, -53, -52, -51, -50, -31, -26, -17, -16,
    1,   2,   3,   4,   5,   6,   9,   11,  12,  14,  15,  17,  18,  20,  24,  27,  28,  29,
};

} // namespace

const std::string& predefinedLayerName(LayerID id)
{
    static const std::string none;
    const PredefinedNames& names = predefinedNames();
    if (id < 0 && id >= kLowestPredefinedLayer) {
        // Layer -1 is index 0 and layer -84 is index 83. The size test covers a list that holds
        // fewer names than were asked for.
        const size_t index = size_t(-int32_t(id)) - 1;
        return index < names.negative.size() ? names.negative[index] : none;
    }
    if (id >= 0 && id <= kHighestPredefinedLayer) {
        const size_t index = size_t(int32_t(id));
        return index < names.drawing.size() ? names.drawing[index] : none;
    }
    return none;
}

layerSpec::layerSpec(Key, layerSet* owner, LayerID id) : mId(id), mOwner(owner) {}

std::shared_ptr<layerSpec> layerSpec::create(layerSet& set, LayerID id)
{
    auto spec = std::make_shared<layerSpec>(Key{}, &set, id);
    set.registerSpec(spec);
    spec->setDefaultName();
    return spec;
}

std::shared_ptr<layerSpec> layerSpec::createCopy(layerSet& set, LayerID id, const layerSpec& other)
{
    // Built whole before the registration: other may be the spec this one
    // replaces, which the registration releases.
    auto spec = makeCopy(set, id, other);
    set.registerSpec(spec);
    return spec;
}

std::shared_ptr<layerSpec> layerSpec::makeCopy(layerSet& set, LayerID id, const layerSpec& other)
{
    // The new spec knows its owner, but the set does not hold it until the caller registers it.
    // mNameDefaulted is not copied and starts as false, even when the default name is used below.
    auto spec = std::make_shared<layerSpec>(Key{}, &set, id);
    spec->mLineWeight = other.mLineWeight;
    spec->mLineStyle = other.mLineStyle;
    spec->mColor = other.mColor;
    spec->mFlags = other.mFlags;
    if (other.mName.empty()) {
        spec->setDefaultName();
    } else {
        spec->mName = other.mName;
    }
    return spec;
}

std::shared_ptr<layerSpec> layerSpec::createDetached(const layerSpec& other)
{
    // The null owner makes isDisplayed answer with the spec's own bit. The name is taken as it is,
    // even when empty, unlike in makeCopy.
    auto spec = std::make_shared<layerSpec>(Key{}, nullptr, other.mId);
    spec->copyAttributes(other);
    spec->mName = other.mName;
    spec->mNameDefaulted = other.mNameDefaulted;
    return spec;
}

void layerSpec::setNameIfNotEmpty(const std::string& name)
{
    if (!name.empty()) {
        mName = name;
    }
}

void layerSpec::setDefaultName()
{
    const int32_t id = mId;
    if (id >= kLowestPredefinedLayer && id <= kHighestPredefinedLayer) {
        const std::string& name = predefinedLayerName(mId);
        // Without a table name the current name stays, so a newly created spec can remain
        // nameless.
        if (!name.empty()) {
            mName = name;
        }
        return;
    }
    // User layers and ids below the predefined range go by their number.
    mName = std::to_string(std::llabs(static_cast<long long>(id)));
}

void layerSpec::setColorFromIndex(int index)
{
    mColor = legacyPaletteColor(index, true);
}

bool layerSpec::isDisplayed() const
{
    return mOwner ? mOwner->displays(mId, getDisplayedBit()) : getDisplayedBit();
}

bool layerSpec::setDisplayed(bool displayed)
{
    // Compares the stored bit and not the effective display, so the result can be true while the
    // set's override mode keeps the change from showing.
    const bool changed = getDisplayedBit() != displayed;
    setFlag(kDisplayed, displayed);
    return changed;
}

void layerSpec::copyAttributes(const layerSpec& other)
{
    mFlags = other.mFlags;
    mColor = other.mColor;
    mLineWeight = other.mLineWeight;
    mLineStyle = other.mLineStyle;
}

void layerSpec::setDefaultAttributes()
{
    // Replaces the whole byte, which also clears the lock, reference, usage and selection bits.
    mFlags = kDefaultFlags;
    mColor = rgbColor();
    mLineWeight = 1;
    mLineStyle = 0;
}

void layerSpec::reset()
{
    setDefaultAttributes();
    setDefaultName();
}

bool layerSpec::isEqual(const layerSpec& other) const
{
    // The mask leaves out the usage and selection bits, so selecting a layer does not make its
    // spec differ from a copy.
    return (mFlags & kComparedFlags) == (other.mFlags & kComparedFlags) && mLineWeight == other.mLineWeight &&
           mLineStyle == other.mLineStyle && mId == other.mId && mName == other.mName && mColor == other.mColor;
}

bool layerSpec::sameAppearance(const layerSpec& other) const
{
    // Uses the effective display, so two specs with equal bits can differ here when their sets
    // have different override modes.
    return isDisplayed() == other.isDisplayed() && mColor == other.mColor && mLineWeight == other.mLineWeight &&
           mLineStyle == other.mLineStyle;
}

bool layerSpec::isHiddenFromLists() const
{
    if (mId >= kFirstUserLayer) {
        return true;
    }
    return std::find(std::begin(kHiddenFromLists), std::end(kHiddenFromLists), int32_t(mId)) !=
           std::end(kHiddenFromLists);
}

// ---- stored form

namespace {

// Bits of the first stored flag byte.
constexpr uint8_t kStoredDisplayed = 0x01;
constexpr uint8_t kStoredLocked = 0x02;
constexpr uint8_t kStoredUsedOtherwise = 0x04;
constexpr uint8_t kStoredReferenceDefault = 0x08; // read from old files only
constexpr uint8_t kStoredUsedByObjects = 0x20;
constexpr uint8_t kStoredSelected = 0x40;
// Bits of the second stored flag byte.
constexpr uint8_t kStoredMaterials = 0x01;      // today's layout
constexpr uint8_t kStoredOldDisplayed3D = 0x01; // files between the two layouts
constexpr uint8_t kStoredOldMaterials = 0x02;

// A weight or style of this value stands for "unset" in stored specs.
constexpr uint16_t kStoredUnset = 0xFFFF;
// Old files stored the solid line style as 255 in one byte.
constexpr uint16_t kOldSolidStyle = 255;

// Translated bit by bit because the stored positions are not those of mFlags: locked is 0x08 in
// memory and 0x02 in the record.
uint8_t storedFlagsA(const layerSpec& spec)
{
    uint8_t flags = 0;
    if (spec.getDisplayedBit()) {
        flags |= kStoredDisplayed;
    }
    if (spec.isLocked()) {
        flags |= kStoredLocked;
    }
    if (spec.isUsedOtherwise()) {
        flags |= kStoredUsedOtherwise;
    }
    if (spec.isUsedByObjects()) {
        flags |= kStoredUsedByObjects;
    }
    if (spec.isSelected()) {
        flags |= kStoredSelected;
    }
    return flags;
}

// Gives "007" for 7 and "105" for 105; the hundreds part is not cut, so 1234 stays "1234". The id
// must not be negative, which the caller checks.
std::string threeDigits(int32_t id)
{
    return std::to_string(id / 100) + std::to_string((id % 100) / 10) + std::to_string(id % 10);
}

} // namespace

// Mirrors the branches of read. The newest layout adds up to 1 + 1 + 4 + 5 + 3 = 14 bytes; a
// version below all the thresholds gives 1 + 3 + 1 + 2 + 3 + 2 + 4 + 4 = 20.
size_t layerSpec::smallestStoredSize(int32_t version)
{
    size_t size = 1; // first flag byte
    if (version < kVersionLayerSpecCompact) {
        size += 3;
    }
    if (version >= kVersionLayerFlagsB) {
        size += 1;
    }
    if (version < kVersionLayerColorStored) {
        size += 1; // palette index
    }
    size += version >= kVersionLayerIdTwoBytes ? 4 : 2; // weight and style
    if (version < kVersionLayerIdTwoBytes) {
        size += 3;
    }
    size += version >= kVersionLayerNamesStored ? 5 : 2; // empty name, or the old padding
    if (version < kVersionLayerSpecUnpadded) {
        size += 4;
    }
    size += version < kVersionColorThreeBytes ? 4 : 3;
    return size;
}

void layerSpec::read(baseIOStream& stream)
{
    const int32_t version = stream.getVersion();

    const uint8_t a = stream.readUInt8();
    setFlag(kDisplayed, (a & kStoredDisplayed) != 0);
    setFlag(kLocked, (a & kStoredLocked) != 0);
    setFlag(kUsedOtherwise, (a & kStoredUsedOtherwise) != 0);
    setFlag(kUsedByObjects, (a & kStoredUsedByObjects) != 0);
    setFlag(kSelected, (a & kStoredSelected) != 0);
    if (version < kVersionLayerNoReferenceMark) {
        setFlag(kReferenceDefault, (a & kStoredReferenceDefault) != 0);
    }
    if (version < kVersionLayerSpecCompact) {
        stream.skip(3);
    }

    if (version >= kVersionLayerFlagsBMaterials) {
        const uint8_t b = stream.readUInt8();
        setFlag(kMaterials, (b & kStoredMaterials) != 0);
    } else if (version >= kVersionLayerFlagsB) {
        const uint8_t b = stream.readUInt8();
        setFlag(kDisplayed3D, (b & kStoredOldDisplayed3D) != 0);
        setFlag(kMaterials, (b & kStoredOldMaterials) != 0);
    }

    // Read at its place in the record but applied last, because reading the colour bytes at the
    // end would overwrite a colour set here.
    int paletteIndex = 0;
    if (version < kVersionLayerColorStored) {
        paletteIndex = stream.readUInt8();
    }

    const bool wide = version >= kVersionLayerIdTwoBytes;
    mLineWeight = wide ? stream.readUInt16() : stream.readUInt8();
    // 0xFFFF becomes weight 1 whatever the version, but 0 does so only in older files; from
    // kVersionLayerWeightStyleExact on, a stored 0 is kept.
    if ((version < kVersionLayerWeightStyleExact && mLineWeight == 0) || mLineWeight == kStoredUnset) {
        mLineWeight = 1;
    }
    mLineStyle = wide ? stream.readUInt16() : stream.readUInt8();
    if (version < kVersionLayerWeightStyleExact && mLineStyle == kOldSolidStyle) {
        mLineStyle = kStoredUnset;
    }
    if (!wide) {
        stream.skip(1);
        stream.skip(2);
    }

    if (version >= kVersionLayerNamesStored) {
        mName = stream.readString();
        // Depends on mId, which is not in the record, so the spec must already have been built
        // with the right id.
        normalizeLegacyName(version);
    } else {
        stream.skip(2);
    }
    if (version < kVersionLayerSpecUnpadded) {
        stream.skip(4);
    }

    mColor.read(stream);
    if (version < kVersionLayerColorStored) {
        setColorFromIndex(paletteIndex);
    }
}

void layerSpec::write(baseIOStream& stream) const
{
    stream.writeUInt8(storedFlagsA(*this));
    stream.writeUInt8(hasMaterials() ? kStoredMaterials : 0);
    stream.writeUInt16(mLineWeight);
    stream.writeUInt16(mLineStyle);
    stream.writeString(mName);
    mColor.write(stream);
}

void layerSpec::normalizeLegacyName(int32_t version)
{
    if (version >= kVersionLayerNamesStored && version < kVersionLayerNamesAsGiven) {
        cleanLegacyName();
    }
}

// The order matters: reset, trim, default, then number. With the numbering preference on and the
// reset off, "  Walls" on layer 7 becomes "007 Walls"; numbering before the trim would leave the
// blanks in the middle.
void layerSpec::cleanLegacyName()
{
    if (mId <= kHighestPredefinedLayer && getPrefMgr().getFlag(kPrefLegacyResetLayerNames)) {
        mName.clear();
    }
    // A name of blanks alone counts as empty.
    mName.erase(0, mName.find_first_not_of(' '));
    const bool defaulted = mName.empty();
    if (defaulted) {
        setDefaultName();
        mNameDefaulted = true;
    }
    if (mId >= 0 && getPrefMgr().getFlag(kPrefLegacyPrependLayerNumbers)) {
        const std::string digits = threeDigits(mId);
        // An unnamed user layer already has its number as default name, so layer 120 becomes "120"
        // and not "120 120".
        mName = defaulted && mId >= kFirstUserLayer ? digits : digits + " " + mName;
    }
}
