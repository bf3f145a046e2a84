#include "model/layerSpec.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "app/LegacyPalette.h"
#include "app/StringTable.h"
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
    auto spec = std::make_shared<layerSpec>(Key{}, &set, id);
    spec->mLineWeight = other.mLineWeight;
    spec->mLineStyle = other.mLineStyle;
    spec->mColor = other.mColor;
    spec->mFlags = other.mFlags;
    // other may be the spec this one replaces, released by the registration.
    const std::string name = other.mName;
    set.registerSpec(spec);
    if (name.empty()) {
        spec->setDefaultName();
    } else {
        spec->mName = name;
    }
    return spec;
}

std::shared_ptr<layerSpec> layerSpec::createDetached(const layerSpec& other)
{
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
    return (mFlags & kComparedFlags) == (other.mFlags & kComparedFlags) && mLineWeight == other.mLineWeight &&
           mLineStyle == other.mLineStyle && mId == other.mId && mName == other.mName && mColor == other.mColor;
}

bool layerSpec::sameAppearance(const layerSpec& other) const
{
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
