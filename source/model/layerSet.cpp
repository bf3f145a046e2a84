#include "model/layerSet.h"

#include <set>

#include "app/StringTable.h"
#include "error/MessagingSystem.h"

namespace {

constexpr int kDefaultSetNameString = 8516;
constexpr int kReferenceString = 8007;

// Trailing digits beyond this many stay part of the base, so that the number
// cannot overflow whatever a name read from a file holds.
constexpr size_t kMaxNumberDigits = 9;

} // namespace

std::string layerNameKey(const std::string& name)
{
    std::string key = name;
    for (char& c : key) {
        if (c >= 'a' && c <= 'z') {
            c = char(c - 'a' + 'A');
        }
    }
    return key;
}

std::string uniqueLayerName(const std::string& name, const std::function<bool(const std::string&)>& taken)
{
    if (!taken(layerNameKey(name))) {
        return name;
    }
    size_t digits = 0;
    while (digits < name.size() && digits < kMaxNumberDigits) {
        const unsigned char c = static_cast<unsigned char>(name[name.size() - 1 - digits]);
        if (c < '0' || c > '9') {
            break;
        }
        ++digits;
    }
    const std::string base = name.substr(0, name.size() - digits);
    uint64_t number = digits == 0 ? 0 : std::stoull(name.substr(name.size() - digits));
    if (number == 0) {
        number = 1;
    }
    for (;;) {
        ++number;
        std::string candidate = base + std::to_string(number);
        if (!taken(layerNameKey(candidate))) {
            return candidate;
        }
    }
}

layerSet::layerSet()
    : mName(loadResourceString(kDefaultSetNameString)), mSourceName(mName)
{
    for (int32_t id = kLowestPredefinedLayer; id <= kHighestPredefinedLayer; ++id) {
        layerSpec::create(*this, id);
    }
    applyDefaultAttributes();
}

layerSet::layerSet(const layerSet& other)
    : mName(other.mName),
      mSourceName(other.mSourceName),
      mLegacyNegativeCount(other.mLegacyNegativeCount),
      mOverrideMode(other.mOverrideMode)
{
    copySpecsFrom(other);
}

layerSet::~layerSet()
{
    releaseSpecs();
}

void layerSet::assign(const layerSet& other)
{
    if (&other == this) {
        return;
    }
    mName = other.mName;
    mSourceName = other.mSourceName;
    mLegacyNegativeCount = other.mLegacyNegativeCount;
    mOverrideMode = other.mOverrideMode;
    releaseSpecs();
    mSpecs.clear();
    copySpecsFrom(other);
}

void layerSet::copySpecsFrom(const layerSet& other)
{
    for (const auto& [id, spec] : other.mSpecs) {
        layerSpec::createCopy(*this, id, *spec);
    }
}

void layerSet::releaseSpecs()
{
    // Specs that callers still hold outlive the set; they must not point at it.
    for (auto& entry : mSpecs) {
        entry.second->mOwner = nullptr;
    }
}

void layerSet::registerSpec(const std::shared_ptr<layerSpec>& spec)
{
    std::shared_ptr<layerSpec>& slot = mSpecs[spec->getId()];
    if (slot && slot != spec) {
        slot->mOwner = nullptr;
    }
    slot = spec;
}

layerSet& layerSet::staticDefault()
{
    static layerSet set;
    return set;
}

void layerSet::setOverrideMode(uint8_t mode)
{
    VIX_ASSERT(mode <= kHideAll);
    if (mode <= kHideAll) {
        mOverrideMode = mode;
    }
}

bool layerSet::displays(LayerID id, bool displayedBit) const
{
    const bool negative = id < 0;
    switch (mOverrideMode) {
    case kShowNegative:
        return negative ? true : displayedBit;
    case kHideNegative:
        return negative ? false : displayedBit;
    case kHidePositive:
        return negative ? displayedBit : false;
    case kShowPositive:
        return negative ? displayedBit : true;
    case kShowAll:
        return true;
    case kHideAll:
        return false;
    default:
        return displayedBit;
    }
}

namespace {

// Layer 0 of the static default set: the answer for every id a set lacks.
std::shared_ptr<const layerSpec> staticLayerZero()
{
    const layerSet::SpecMap& specs = layerSet::staticDefault().getSpecs();
    const auto found = specs.find(kDefaultCadLayer);
    if (found != specs.end()) {
        return found->second;
    }
    // Only reached if someone removed layer 0 from the static set.
    static const std::shared_ptr<const layerSpec> spare = [] {
        layerSet fresh;
        return layerSpec::createDetached(*fresh.getSpecs().at(kDefaultCadLayer));
    }();
    return spare;
}

} // namespace

std::shared_ptr<layerSpec> layerSet::getLayer(LayerID id)
{
    const auto found = mSpecs.find(id);
    if (found != mSpecs.end()) {
        return found->second;
    }
    return layerSpec::createDetached(*staticLayerZero());
}

std::shared_ptr<const layerSpec> layerSet::getLayerConst(LayerID id) const
{
    const auto found = mSpecs.find(id);
    if (found != mSpecs.end()) {
        return found->second;
    }
    return staticLayerZero();
}

LayerID layerSet::firstFreeId() const
{
    int32_t candidate = kFirstUserLayer;
    for (auto it = mSpecs.lower_bound(kFirstUserLayer); it != mSpecs.end(); ++it) {
        if (it->first != candidate) {
            break;
        }
        ++candidate;
    }
    return candidate;
}

std::shared_ptr<layerSpec> layerSet::addLayer(LayerID id, const std::string& name, uint16_t lineWeight)
{
    auto spec = layerSpec::create(*this, id);
    spec->setNameIfNotEmpty(name);
    spec->setLineWeight(lineWeight);
    spec->setFlag(layerSpec::kDisplayed | layerSpec::kDisplayed3D | layerSpec::kMaterials, false);
    if (isReferenceSet()) {
        spec->setColor(rgbColor(255, 0, 0));
        spec->setLocked(true);
        spec->setLineWeight(1);
        spec->setLineStyle(0);
    }
    return spec;
}

std::shared_ptr<layerSpec> layerSet::addCopy(LayerID id, const layerSpec& spec)
{
    return layerSpec::createCopy(*this, id, spec);
}

void layerSet::addMissing(const layerSet& other)
{
    for (const auto& [id, spec] : other.mSpecs) {
        if (!contains(id)) {
            addCopy(id, *spec);
        }
    }
}

std::vector<LayerID> layerSet::addDuplicates(const std::vector<LayerID>& ids)
{
    std::vector<LayerID> added;
    for (const LayerID id : ids) {
        const auto found = mSpecs.find(id);
        if (found == mSpecs.end()) {
            continue;
        }
        const std::shared_ptr<layerSpec> source = found->second;
        const LayerID newId = firstFreeId();
        auto copy = addCopy(newId, *source);
        copy->setUsedByObjects(false);
        copy->setUsedOtherwise(false);
        added.push_back(newId);
    }
    return added;
}

void layerSet::removeLayers(const std::vector<LayerID>& ids)
{
    for (const LayerID id : ids) {
        const auto found = mSpecs.find(id);
        if (found != mSpecs.end()) {
            found->second->mOwner = nullptr;
            mSpecs.erase(found);
        }
    }
}

bool layerSet::nameTaken(const std::string& name, const layerSpec* ignore) const
{
    const std::string key = layerNameKey(name);
    for (const auto& entry : mSpecs) {
        if (entry.second.get() != ignore && layerNameKey(entry.second->getName()) == key) {
            return true;
        }
    }
    return false;
}

void layerSet::makeNamesUnique()
{
    std::set<std::string> seen;
    const auto taken = [&seen](const std::string& key) { return seen.count(key) != 0; };
    for (auto& entry : mSpecs) {
        layerSpec& spec = *entry.second;
        const std::string name = uniqueLayerName(spec.getName(), taken);
        spec.setName(name);
        seen.insert(layerNameKey(name));
    }
}

void layerSet::resetNames()
{
    for (auto& entry : mSpecs) {
        if (entry.first <= kHighestPredefinedLayer) {
            entry.second->setDefaultName();
        }
    }
    makeNamesUnique();
}

bool layerSet::isReferenceSet() const
{
    return layerNameKey(mName).find(layerNameKey(loadResourceString(kReferenceString))) != std::string::npos;
}

void layerSet::setDisplayMask(uint32_t mask)
{
    for (auto& entry : mSpecs) {
        const int32_t id = entry.first;
        if (id >= 0) {
            break;
        }
        const uint32_t bit = uint32_t(int64_t(-1) - id) % 32u;
        entry.second->setDisplayed(((mask >> bit) & 1u) != 0);
    }
}

namespace {

struct PaletteDefault {
    int index;
    std::vector<int32_t> layers;
};

std::vector<int32_t> idRange(int32_t from, int32_t to)
{
    std::vector<int32_t> ids;
    for (int32_t id = from; id <= to; ++id) {
        ids.push_back(id);
    }
    return ids;
}

} // namespace

void layerSet::applyDefaultAttributes()
{
    std::vector<int32_t> labelLayers = {-3, -13, -29, -14, -50, -20, -44};
    for (const int32_t id : idRange(-84, -77)) {
        labelLayers.push_back(id);
    }
    const PaletteDefault palette[] = {
        {13, {-1, -2, -42, -19, -39, -48, -45}},
        {9, {-40, -47, -43, -69, -22, 10, 13, 8, 6, 25, 22}},
        {11, labelLayers},
        {4, {-10, -71}},
        {2, {-6, -7, -76, -8, -34, -35, -36, -41, -38}},
        {1, {-9, 20}},
        {7, {-30, -5}},
        {5, {-46}},
        {3, {-23, -70}},
        {0, {-21}},
        {13, {14}},
        {14, {11}},
        {4, {12}},
    };
    for (const PaletteDefault& entry : palette) {
        for (const int32_t id : entry.layers) {
            getLayer(id)->setColorFromIndex(entry.index);
        }
    }
    getLayer(-4)->setColor(rgbColor(0, 64, 128));
    getLayer(23)->setColor(rgbColor(128, 64, 0));
    getLayer(24)->setColor(rgbColor(192, 96, 0));

    const std::pair<uint16_t, std::vector<int32_t>> styles[] = {
        {1, {-34, -33, -71, -11, -12, 10, 13, 14}},
        {2, {-36, -38}},
        {0, {-35}},
        {3, {-47, 8, 11, 12}},
    };
    for (const auto& [style, layers] : styles) {
        for (const int32_t id : layers) {
            getLayer(id)->setLineStyle(style);
        }
    }

    for (const int32_t id : {-54, 14}) {
        getLayer(id)->setDisplayed(false);
        getLayer(id)->setLocked(true);
    }
    for (const int32_t id : {1, 2, 3, 4, 5, 8}) {
        getLayer(id)->setDisplayed(false);
    }
    getLayer(-21)->setDisplayed(true);
    {
        auto spec = getLayer(-56);
        spec->setDisplayed(false);
        spec->setDisplayed3D(false);
        spec->setMaterials(false);
    }
    {
        auto spec = getLayer(-57);
        spec->setDisplayed(true);
        spec->setDisplayed3D(true);
        spec->setMaterials(false);
    }
    for (const int32_t id : {-58, -59}) {
        auto spec = getLayer(id);
        spec->setDisplayed(true);
        spec->setDisplayed3D(true);
        spec->setMaterials(true);
    }
    for (const int32_t id : idRange(1, 5)) {
        getLayer(id)->setDisplayed3D(false);
    }
    getLayer(-62)->setDisplayed(false);
    getLayer(-75)->setDisplayed(false);
    getLayer(16)->setReferenceDefault(true);
    getLayer(kDefaultCadLayer)->setSelected(true);

    upgradeAttributes(0);
}
