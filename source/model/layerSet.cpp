/*
 * Builds, copies, edits, stores and loads a table that maps layer ids to shared layer specs. A
 * default set is built once from scratch, and later sets start as copies of it, which a read then
 * overwrites. Each spec points back to its set through mOwner, so code that drops a spec from
 * mSpecs clears that pointer first. Reading branches on the stream version: current files list id
 * and spec pairs, while older ones give counts followed by specs in a fixed order. The oldest
 * files spread one set over several records, and these must arrive in order, because
 * mLegacyNegativeCount and mLegacyLayerNameOffsets carry state from one record to the next.
 */
#include "model/layerSet.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <set>

#include "shell/StringTable.h"
#include "document/Document.h"
#include "document/FileVersions.h"
#include "document/baseIOStream.h"
#include "error/MessagingSystem.h"
#include "foundation/TextEncoding.h"
#include "model/LayerStreamSupport.h"
#include "model/LegacyLayerRecords.h"

namespace {

constexpr int kLayerSetDefaultSetNameString = 8516;
constexpr int kReferenceString = 8007;

// Trailing digits beyond this many stay part of the base, so that the number
// cannot overflow whatever a name read from a file holds.
constexpr size_t kMaxNumberDigits = 9;

} // namespace

std::string layerNameKey(const std::string& name)
{
    std::string key = name;
    for (char& c : key) {
        // An explicit range test keeps the key independent of the locale and leaves the bytes of
        // multi-byte UTF-8 characters alone.
        if (c >= 'a' && c <= 'z') {
            c = char(c - 'a' + 'A');
        }
    }
    return key;
}

// The callback receives keys, not names, and must answer false at some point or the search never
// ends. Leading zeros of the number are lost: a taken "Layer 009" has the base "Layer " and the
// number 9, so "Layer 10" is tried next.
std::string uniqueLayerName(const std::string& name, const std::function<bool(const std::string&)>& taken)
{
    if (!taken(layerNameKey(name))) {
        return name;
    }
    size_t digits = 0;
    // With ten trailing digits only the last nine count: "A1234567890" splits into "A1" and
    // 234567890, and the next candidate is "A1234567891".
    while (digits < name.size() && digits < kMaxNumberDigits) {
        const unsigned char c = static_cast<unsigned char>(name[name.size() - 1 - digits]);
        if (c < '0' || c > '9') {
            break;
        }
        ++digits;
    }
    const std::string base = name.substr(0, name.size() - digits);
    // std::stoull throws on an empty string, so a name without trailing digits must not reach it.
    uint64_t number = digits == 0 ? 0 : std::stoull(name.substr(name.size() - digits));
    // An unnumbered name counts as the first of its kind, so "Walls" is followed by "Walls2", not
    // "Walls1".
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

// mSourceName is initialised from mName, which relies on mName being declared first in the class.
layerSet::layerSet(BuiltFromScratch)
    : mName(loadResourceString(kLayerSetDefaultSetNameString)), mSourceName(mName)
{
    for (int32_t id = kLowestPredefinedLayer; id <= kHighestPredefinedLayer; ++id) {
        layerSpec::create(*this, id);
    }
    // The predefined layers must exist by now. For an id the set lacks, getLayer goes through
    // staticDefault to the default constructor, which would re-enter the initialisation of the
    // static set being built here.
    applyDefaultAttributes();
}

namespace {

// The default set comes out the same every time (its names and attributes
// are the program's own constants), and every document, scratch read and
// set read from a file starts from one: it is built once and copied.
const layerSet& pristineDefaultSet()
{
    // The tag picks the constructor that builds spec by spec. The default constructor copies this
    // very object, so using it here would recurse.
    static const layerSet set{layerSet::BuiltFromScratch{}};
    return set;
}

} // namespace

layerSet::layerSet() : layerSet(pristineDefaultSet()) {}

// The name offsets of a half-read old layer table are not copied; they matter only to the set that
// is reading those records.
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
    // Without this test, assigning a set to itself would clear mSpecs before copySpecsFrom could
    // read it.
    if (&other == this) {
        return;
    }
    mName = other.mName;
    mSourceName = other.mSourceName;
    mLegacyNegativeCount = other.mLegacyNegativeCount;
    mOverrideMode = other.mOverrideMode;
    // The back pointers are cleared while the map still reaches the specs. After clear(), a spec
    // held elsewhere would keep pointing at this set as its owner.
    releaseSpecs();
    mSpecs.clear();
    copySpecsFrom(other);
}

// Each spec is copied, not shared, so that the two sets can change independently and each spec has
// one owner.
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

// Makes the set share ownership of the spec under the spec's own id. A different spec already
// stored there is replaced and loses its owner, but stays alive for callers that hold it.
void layerSet::registerSpec(const std::shared_ptr<layerSpec>& spec)
{
    const LayerID id = spec->getId();
    // Sets are built and copied in ascending id order: an id above every
    // other goes at the end without a search.
    if (mSpecs.empty() || mSpecs.rbegin()->first < id) {
        mSpecs.emplace_hint(mSpecs.end(), id, spec);
        return;
    }
    std::shared_ptr<layerSpec>& slot = mSpecs[id];
    // Registering the same spec again must not clear its owner, hence the comparison with the new
    // pointer.
    if (slot && slot != spec) {
        slot->mOwner = nullptr;
    }
    slot = spec;
}

// This is a changeable copy, separate from the pristine set. Changing its layer 0 changes what
// getLayer and getLayerConst answer for missing ids, but not what newly built sets contain.
layerSet& layerSet::staticDefault()
{
    static layerSet set;
    return set;
}

void layerSet::setOverrideMode(uint8_t mode)
{
    VIX_ASSERT(mode <= kHideAll);
    // The range is tested again so that a refused mode leaves the former one in place whatever the
    // assertion does.
    if (mode <= kHideAll) {
        mOverrideMode = mode;
    }
}

// Layer 0 counts as positive. Under kShowNegative, layer -5 is displayed even with its bit off,
// while layer 3 still follows its own bit.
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
        // The copy is detached because fresh is destroyed when the lambda returns. The lookup with
        // at() finds layer 0 because a default set holds every predefined layer.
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

// Unlike getLayer, this makes no copy for a missing id: the caller sees the shared static spec,
// including later changes to it.
std::shared_ptr<const layerSpec> layerSet::getLayerConst(LayerID id) const
{
    const auto found = mSpecs.find(id);
    if (found != mSpecs.end()) {
        return found->second;
    }
    return staticLayerZero();
}

// Walks the user ids in ascending order and stops at the first gap: with 33, 34 and 36 present the
// answer is 35, and with no user layers it is kFirstUserLayer.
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

// The id and name are taken as given; firstFreeId and nameTaken let a caller check them
// beforehand.
std::shared_ptr<layerSpec> layerSet::addLayer(LayerID id, const std::string& name, uint16_t lineWeight)
{
    auto spec = layerSpec::create(*this, id);
    spec->setNameIfNotEmpty(name);
    spec->setLineWeight(lineWeight);
    spec->setFlag(layerSpec::kDisplayed | layerSpec::kDisplayed3D | layerSpec::kMaterials, false);
    // This comes after the general settings because it overrides the line weight passed in.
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

// The answer can be shorter than ids, so the two do not match up by position. In a set whose user
// layers are 33 and 34, the list 2, 2, 99 gives 35 and 36: a repeated id is copied again, and the
// missing 99 is skipped.
std::vector<LayerID> layerSet::addDuplicates(const std::vector<LayerID>& ids)
{
    std::vector<LayerID> added;
    for (const LayerID id : ids) {
        const auto found = mSpecs.find(id);
        if (found == mSpecs.end()) {
            continue;
        }
        const std::shared_ptr<layerSpec> source = found->second;
        // The free id is looked up anew on each pass because the previous copy has just taken one.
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
            // The owner is cleared before the erase, since the iterator is invalid afterwards and
            // callers may still hold the spec.
            found->second->mOwner = nullptr;
            mSpecs.erase(found);
        }
    }
}

// Passing the spec that is being renamed as ignore lets it keep its own name; with null, every
// spec is compared.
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

// Lower ids win, because seen holds only the names of layers already passed. A new name can
// therefore displace a later one: Walls, WALLS, walls2 becomes Walls, WALLS2, walls3.
void layerSet::makeNamesUnique()
{
    std::set<std::string> seen;
    const auto taken = [&seen](const std::string& key) { return seen.count(key) != 0; };
    for (auto& entry : mSpecs) {
        layerSpec& spec = *entry.second;
        // Most names are free: their key is kept as it is and the name stays.
        if (seen.insert(layerNameKey(spec.getName())).second) {
            continue;
        }
        const std::string name = uniqueLayerName(spec.getName(), taken);
        spec.setName(name);
        // The new key must be recorded too, or a later layer could end up with the same name.
        seen.insert(layerNameKey(name));
    }
}

// User layers keep their names unless these clash with a default name. The predefined layers have
// lower ids, so makeNamesUnique then renames the user layer.
void layerSet::resetNames()
{
    for (auto& entry : mSpecs) {
        if (entry.first <= kHighestPredefinedLayer) {
            entry.second->setDefaultName();
        }
    }
    makeNamesUnique();
}

// The name alone decides this, so renaming a set changes how addLayer sets up later layers.
bool layerSet::isReferenceSet() const
{
    return layerNameKey(mName).find(layerNameKey(loadResourceString(kReferenceString))) != std::string::npos;
}

void layerSet::setDisplayMask(uint32_t mask)
{
    for (auto& entry : mSpecs) {
        const int32_t id = entry.first;
        if (id >= 0) {
            // The map is in ascending id order, so the first id of 0 or more ends the negative
            // layers.
            break;
        }
        // Layers 32 apart share a bit: -1, -33 and -65 all take bit 0, and -84 takes bit 83 % 32 =
        // 19.
        const uint32_t bit = uint32_t(int64_t(-1) - id) % 32u;
        entry.second->setDisplayed(((mask >> bit) & 1u) != 0);
    }
}

namespace {

struct PaletteDefault {
    int index;
    std::vector<int32_t> layers;
};

// Both ends are included; the result is empty when from is above to.
std::vector<int32_t> idRange(int32_t from, int32_t to)
{
    std::vector<int32_t> ids;
    for (int32_t id = from; id <= to; ++id) {
        ids.push_back(id);
    }
    return ids;
}

} // namespace

// Sets only the attributes listed here and leaves the others as they are. The layers must be in
// the set already, since getLayer answers a missing id with a detached copy and the change would
// be lost.
void layerSet::applyDefaultAttributes()
{
    std::vector<int32_t> labelLayers = {-3, -13, -29, -14, -50, -20, -44};
    for (const int32_t id : idRange(-84, -77)) {
        labelLayers.push_back(id);
    }
    // No id appears in two rows, so the order of the rows does not matter; for a repeated id the
    // last row would win.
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

    // This must come last: layers added over time take their attributes from the older layers set
    // up above.
    upgradeAttributes(0);
}

// ---- stored form

namespace {

constexpr const char* kLayerSetSourceFile = "LayerSet.cpp";

// Trace code: an old layer table of an unexpected size.
constexpr long long kUnexpectedOldLayerCount = 314008844;
// The sizes old layer tables came in.
constexpr int32_t kOldLayerTableSize = 200;
constexpr int32_t kOlderLayerTableSize = 101;
// More shown layers than this among the stored entries show the rest too.
constexpr int32_t kShownLayersForRest = 20;
// Layers below this id keep their predefined names in old layer tables.
constexpr int32_t kFirstNamedOldLayer = 26;
// The palette colour of the layers an old table does not list.
constexpr int kUnlistedLayerColorIndex = 3;
// A record of named layers holds this many layers.
constexpr int32_t kLayersPerNameRecord = 20;
// From this first id on, a record of named layers holds the negative layers.
constexpr int32_t kLayerSetNegativeLayersRecordId = 200;

// The version from which names are strings is a parameter because set names and the layer names in
// old records switched at different versions.
size_t smallestStoredNameSize(int32_t version, int32_t stringsFrom)
{
    return version >= stringsFrom ? 5 : kFixedLayerNameSize;
}

} // namespace

// Covers the name and the count fields: one 32-bit count in the current form, otherwise two counts
// of 32 or 16 bits. Specs add nothing, as a set may store none. Keep this in step with the start
// of read.
size_t layerSet::smallestStoredSize(int32_t version)
{
    size_t size = smallestStoredNameSize(version, kVersionLayerNamesStored);
    if (version >= kVersionLayerSpecList) {
        size += 4;
    } else {
        size += version >= kVersionLegacyLayerCountsWide ? 8 : 4;
    }
    return size;
}

// The set keeps the spec alive, so the reference stays valid until that spec is removed or
// replaced. getLayer would not do here: for a missing id the data would be read into a detached
// copy.
layerSpec& layerSet::specForReading(LayerID id)
{
    const auto found = mSpecs.find(id);
    if (found != mSpecs.end()) {
        return *found->second;
    }
    return *layerSpec::create(*this, id);
}

// Callers use the count as the next id to add, which holds while the ids from 0 up have no gaps:
// layers 0 to 32 give 33.
int32_t layerSet::countNonNegative() const
{
    return int32_t(std::distance(mSpecs.lower_bound(0), mSpecs.end()));
}

void layerSet::write(baseIOStream& stream) const
{
    // Checked before the first byte is written, so a refused set leaves nothing in the stream. The
    // count is stored as a signed 32-bit number.
    if (mSpecs.size() > size_t(std::numeric_limits<int32_t>::max())) {
        throw baseIOStream::exception(baseIOStream::kWriteFailed, "A layer set has too many layers to be stored.");
    }
    stream.writeString(mName);
    stream.writeInt32(int32_t(mSpecs.size()));
    for (const auto& [id, spec] : mSpecs) {
        id.write(stream);
        spec->write(stream);
    }
}

void layerSet::read(baseIOStream& stream)
{
    const int32_t version = stream.getVersion();
    mName = version >= kVersionLayerNamesStored ? stream.readString() : readFixedLayerName(stream);
    mSourceName = mName;

    if (version >= kVersionLayerSpecList) {
        const int32_t count = stream.readInt32();
        // Each entry takes at least four bytes of id and the smallest spec, so the count is
        // checked against that size before layers are created for it.
        checkLayerCount(stream, count, 4 + layerSpec::smallestStoredSize(version), __FILE_NAME__, __LINE__);
        for (int32_t i = 0; i < count; ++i) {
            LayerID id;
            id.read(stream);
            // Layers that the file does not list keep the defaults the set was built with.
            specForReading(id).read(stream);
        }
    } else {
        const bool wide = version >= kVersionLegacyLayerCountsWide;
        const int32_t negative = wide ? stream.readInt32() : stream.readInt16();
        const int32_t drawing = wide ? stream.readInt32() : stream.readInt16();
        // The limit is checked before the count is kept, because readLegacyNameRecord later loops
        // over mLegacyNegativeCount.
        if (negative < 0 || negative > kNumNegativeLayers) {
            reportDamagedLayerData(__FILE_NAME__, __LINE__);
            throw baseIOStream::exception(baseIOStream::kBadData, "A layer set holds more negative layers than exist.");
        }
        mLegacyNegativeCount = negative;
        const int32_t present = countNonNegative();
        // If the set holds layers 0 to 32 and the file counts 50, end is 50 and layers 33 to 49
        // are added. A smaller count does not shrink the set.
        const int32_t end = version < kVersionLayerCountStored ? kLegacyLayerCount : std::max(drawing, present);
        if (version >= kVersionLayerNamesStored) {
            // Every layer added below is read afterwards: the count must fit the data.
            checkLayerCount(stream, int64_t(negative) + end, layerSpec::smallestStoredSize(version), __FILE_NAME__,
                            __LINE__);
        }
        for (int32_t id = present; id < end; ++id) {
            specForReading(id);
        }
        // The defaults go in before the specs are read, so that stored values override them.
        applyDefaultAttributes();
        // Sets this old hold no specs here, only the name and the counts, so the method leaves
        // without upgrading attributes.
        if (version < kVersionLayerNamesStored) {
            return;
        }
        // The stored order is -1, -2, -3 and so on downwards, then 0 upwards, which is not the
        // ascending order of the map.
        for (int32_t id = -1; id >= -negative; --id) {
            specForReading(id).read(stream);
        }
        for (int32_t id = 0; id < end; ++id) {
            specForReading(id).read(stream);
        }
    }
    // Upgrading works on the stored values, so it has to follow the reading of every spec.
    upgradeAttributes(version);
}

void layerSet::readFromRecord(baseIOStream& record)
{
    try {
        read(record);
    } catch (const baseIOStream::exception& error) {
        // Cancelling is passed on so that it ends the whole load instead of being reported as
        // damaged data.
        if (error.getCode() == baseIOStream::kCancelled) {
            throw;
        }
        reportDamagedLayerData("PictIO.h", 97);
    }
}

// The set itself must be read first, because the branch for negative layers takes its number of
// layers from mLegacyNegativeCount, which read fills in. With a count of 0 no spec is read.
int32_t layerSet::readLegacyNameRecord(baseIOStream& record)
{
    const int32_t version = record.getVersion();
    const int32_t first = record.readInt16();
    if (first < kLayerSetNegativeLayersRecordId) {
        checkLayerCount(record, kLayersPerNameRecord,
                        layerSpec::smallestStoredSize(version) +
                            smallestStoredNameSize(version, kVersionLegacyLayerStrings),
                        __FILE_NAME__, __LINE__);
        for (int32_t id = first; id < first + kLayersPerNameRecord; ++id) {
            layerSpec& spec = specForReading(id);
            spec.read(record);
            // The name follows its spec in the record, so the two reads cannot be swapped.
            spec.setName(version >= kVersionLegacyLayerStrings ? record.readString() : readFixedLayerName(record));
            // These records come only from files whose names need cleaning,
            // also those from before names were cleaned on reading.
            spec.cleanLegacyName();
        }
    } else {
        checkLayerCount(record, mLegacyNegativeCount, layerSpec::smallestStoredSize(version), __FILE_NAME__,
                        __LINE__);
        for (int32_t id = -1; id >= -mLegacyNegativeCount; --id) {
            specForReading(id).read(record);
        }
    }
    return first;
}

// Does nothing once the document no longer waits for old layer records, or for a record of another
// type.
void layerSet::readLegacyLayerRecords(baseIOStream& record, int recordType)
{
    const Document* document = record.getDocument();
    if (document == nullptr) {
        getMessagingSystem().assertionFailed(kLayerSetSourceFile, 874, -1, "lun.getDocPtr() != NULL");
        return;
    }
    if (!document->areOldLayerRecordsPending()) {
        return;
    }
    if (recordType == kOldLayerTableRecord) {
        readOldLayerTable(record);
    } else if (recordType == kOldLayerNamesRecord) {
        readOldLayerNames(record);
    }
}

// Applies the table in three steps: the listed entries, the layers beyond the table, then fixes
// for particular versions. It also keeps the name offsets for readOldLayerNames.
void layerSet::readOldLayerTable(baseIOStream& record)
{
    const int32_t version = record.getVersion();
    if (version >= kVersionLegacyLayerStrings) {
        getMessagingSystem().assertionFailed(kLayerSetSourceFile, 788, -1, "s.getVersion() < 300");
    }
    int32_t count;
    if (version >= kVersionLegacyLayerStrings) {
        count = record.readInt32();
    } else {
        count = record.readInt16();
        // Skipping two bytes makes the count field four bytes long, as in the 32-bit form.
        record.skip(2);
    }
    if (count != kOldLayerTableSize && count != kOlderLayerTableSize) {
        reportInternalError(kLayerSetSourceFile, 886, kUnexpectedOldLayerCount);
    }
    // An unexpected size is reported above but still read, up to the number of legacy layers.
    const int32_t n = std::min(count, kLegacyLayerCount);
    checkLayerCount(record, n, _oldlayerDesc::kStoredSize, __FILE_NAME__, __LINE__);
    std::vector<_oldlayerDesc> entries(static_cast<size_t>(n));
    // The whole table is read before a layer is touched, so a read that fails here leaves the
    // specs unchanged.
    for (_oldlayerDesc& entry : entries) {
        entry.read(record);
    }

    for (int32_t id = countNonNegative(); id < kLegacyLayerCount; ++id) {
        specForReading(id);
    }
    // Set before the entries are applied, so that an entry for layer 4 still decides its display.
    if (version < kVersionLayerNumbersCurrent) {
        specForReading(4).setDisplayed(false);
    }

    mLegacyLayerNameOffsets.assign(kLegacyLayerCount, 0);
    std::vector<bool> listed(kLegacyLayerCount, false);
    int32_t shown = 0;
    for (int32_t i = 0; i < n; ++i) {
        const _oldlayerDesc& entry = entries[size_t(i)];
        // Entry numbers are not layer ids: they are mapped first, and entries that land outside
        // the legacy range are dropped.
        const int32_t id = LayerID::mapLegacyNumber(i, record);
        if (id < 0 || id >= kLegacyLayerCount) {
            continue;
        }
        layerSpec& spec = specForReading(id);
        spec.setDisplayed((entry.flags & _oldlayerDesc::kShown) != 0);
        spec.setLocked((entry.flags & _oldlayerDesc::kLocked) != 0);
        spec.setReferenceDefault((entry.flags & _oldlayerDesc::kReferenceDefault) != 0);
        spec.setUsedByObjects((entry.flags & _oldlayerDesc::kUsed) != 0);
        spec.setColorFromIndex(entry.colorIndex);
        spec.setLineWeight(entry.lineWeight);
        spec.setLineStyle(entry.lineStyle);
        // Offset 0 stands for no stored name, and readOldLayerNames treats it that way.
        mLegacyLayerNameOffsets[size_t(id)] = id < kFirstNamedOldLayer ? 0 : entry.nameOffset;
        listed[size_t(id)] = true;
        if (spec.getDisplayedBit()) {
            ++shown;
        }
    }
    // The layers beyond the table's size that no entry gave; the layers
    // below it that no entry gave (renumbered away) keep their defaults.
    for (int32_t id = std::max(n, 0); id < kLegacyLayerCount; ++id) {
        if (listed[size_t(id)]) {
            continue;
        }
        layerSpec& spec = specForReading(id);
        // With a table of 101 entries of which 21 are shown, unlisted layers from 101 up are shown
        // too; with 20 they are hidden.
        spec.setDisplayed(shown > kShownLayersForRest);
        spec.setColorFromIndex(kUnlistedLayerColorIndex);
        spec.setLineWeight(1);
        spec.setLineStyle(0);
        mLegacyLayerNameOffsets[size_t(id)] = 0;
    }
    // This runs last so that it overrides whatever the table said about layer 14.
    if (version < kVersionLayer14Kept) {
        layerSpec& spec = specForReading(14);
        spec.setDisplayed(false);
        spec.setLocked(true);
    }
}

// Relies on the offsets left by readOldLayerTable. Without them the record is still read to its
// end, but no name changes.
void layerSet::readOldLayerNames(baseIOStream& record)
{
    if (record.getVersion() >= kVersionLegacyLayerStrings) {
        getMessagingSystem().assertionFailed(kLayerSetSourceFile, 837, -1, "s.getVersion() < 300");
    }
    cadLayTextHelper names;
    names.read(record);
    if (mLegacyLayerNameOffsets.empty()) {
        return;
    }
    for (int32_t id = 0; id < kLegacyLayerCount; ++id) {
        const uint16_t offset = mLegacyLayerNameOffsets[size_t(id)];
        layerSpec& spec = specForReading(id);
        // An offset of 0 or one past the end of the record gives an empty name instead of a
        // lookup.
        spec.setName(offset != 0 && offset < names.size() ? names.nameAt(offset) : std::string());
        spec.cleanLegacyName();
    }
    // Emptying the offsets makes a second names record without a new table leave the names alone.
    mLegacyLayerNameOffsets.clear();
}

// ---- old record parts

void layerSet::_oldlayerDesc::read(baseIOStream& stream)
{
    // The order is the stored layout: four single bytes, then a 16-bit offset, six bytes in all.
    flags = stream.readUInt8();
    colorIndex = stream.readUInt8();
    lineWeight = stream.readUInt8();
    lineStyle = stream.readUInt8();
    nameOffset = stream.readUInt16();
}

void layerSet::_oldlayerDesc::write(baseIOStream&) const
{
    // Old tables are only read; an attempt to write one is reported and stores nothing.
    getMessagingSystem().assertionFailed(kLayerSetSourceFile, 803, -1, "false");
}

void layerSet::cadLayTextHelper::read(baseIOStream& stream)
{
    mSize = stream.remaining();
    // Names start at 16-bit offsets: nothing beyond the last name that such
    // an offset can reach is kept.
    const uint64_t reach = uint64_t(std::numeric_limits<uint16_t>::max()) + kMaxNameLength + 1;
    mBytes.resize(size_t(std::min(mSize, reach)));
    stream.read(mBytes.data(), mBytes.size());
    // Bytes that are not kept are still skipped, so the stream ends up at the end of the record.
    stream.skip(size_t(mSize - mBytes.size()));
}

void layerSet::cadLayTextHelper::write(baseIOStream&) const
{
    getMessagingSystem().assertionFailed(kLayerSetSourceFile, 866, -1, "false");
}

// A name ends at a zero byte, at kMaxNameLength or at the end of the kept bytes, whichever comes
// first. If nine bytes hold "Roof", a zero and "Wall", offset 5 gives "Wall" although no zero
// follows. The conversion to UTF-8 comes after the cut, so the limit counts stored bytes.
std::string layerSet::cadLayTextHelper::nameAt(uint16_t offset) const
{
    if (offset >= mBytes.size()) {
        return {};
    }
    const char* start = mBytes.data() + offset;
    const size_t available = std::min(mBytes.size() - offset, kMaxNameLength);
    const void* zero = std::memchr(start, 0, available);
    const size_t length = zero ? size_t(static_cast<const char*>(zero) - start) : available;
    return toUtf8FromStored(std::string(start, length));
}

void OldActiveLayer::read(baseIOStream& stream)
{
    // The switch from fixed-length names to strings is at the same version as in
    // readLegacyNameRecord.
    name = stream.getVersion() >= kVersionLegacyLayerStrings ? stream.readString() : readFixedLayerName(stream);
}
