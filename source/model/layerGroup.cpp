/*
 * Turns a current set name into a shared layerSet and keeps the sets that such names refer to. A
 * plain group stores a name and a cached pointer; the sets sit in the registry of the main group,
 * which is reached through the owner, and a group without an owner uses a static default one.
 * Changes to layers run over the whole registry, so that a layer id means the same layer in each
 * set. Reading fills the map chosen by getReadSets and then repairs the name. Sets that a plain
 * group read itself reach the registry through mergeLegacyOwnSet.
 */
#include "model/layerGroup.h"

#include <set>

#include "shell/PrefMgr.h"
#include "shell/StringTable.h"
#include "document/Document.h"
#include "document/FileVersions.h"
#include "document/baseIOStream.h"
#include "error/MessagingSystem.h"
#include "model/LayerStreamSupport.h"
#include "model/LegacyLayerRecords.h"
#include "model/layerSet.h"
#include "model/layerSetPreset.h"

namespace {

// Resource id of the name that both repair functions use when they choose no registered name.
constexpr int kDefaultSetNameString = 8516;

// A group's own set gets the user layers from 33 up to this id (exclusive).
constexpr int32_t kOwnSetUserLayersEnd = 200;

// Trace code: the current set name had to be repaired before writing.
constexpr long long kSetNameRepairedBeforeWrite = 314010046;
// Negative layer records of files with fewer negative layers than this
// stopped before the cabinet layers.
constexpr int32_t kLegacyCountWithCabinetLayers = 34;
// From this first id on, a record of named layers holds the negative layers.
constexpr int32_t kNegativeLayersRecordId = 200;

void reportMissingSet(int line)
{
    getMessagingSystem().assertionFailed("LayerGroup.cpp", line, -1, "_set.get() != NULL");
}

} // namespace

MainLayerGroup& staticDefaultMainGroup()
{
    // The null owner causes no endless recursion: MainLayerGroup overrides getMainLayerGroup to
    // return itself, so this group never asks for the static default group while it is being
    // built.
    static MainLayerGroup group(nullptr, true);
    return group;
}

const std::shared_ptr<layerSet>& fallbackSet()
{
    static const std::shared_ptr<layerSet> set = std::make_shared<layerSet>(layerSet::staticDefault());
    return set;
}

// ---- layerGroup

layerGroup::layerGroup(LayerOwner* owner) : mOwner(owner) {}

// The cached set is left behind on purpose of correctness: the new owner may lead to another
// registry, where the same name stands for another set.
layerGroup::layerGroup(const layerGroup& other, LayerOwner* owner)
    : mOwner(owner), mCurrentSetName(other.mCurrentSetName)
{
}

const MainLayerGroup& layerGroup::getMainLayerGroupConst() const
{
    return mOwner ? mOwner->getMainLayerGroupConst() : staticDefaultMainGroup();
}

MainLayerGroup& layerGroup::getMainLayerGroup()
{
    return mOwner ? mOwner->getMainLayerGroup() : staticDefaultMainGroup();
}

// The cached pointer stays the answer until the name changes, a set is registered under that name
// through this group, or dropCachedSet is called. Code that replaces registry entries directly has
// to drop the cache itself.
std::shared_ptr<layerSet> layerGroup::currentSet() const
{
    if (!mCachedSet) {
        // Only a registered set is kept: a name that is registered later
        // must not stay answered by the fallback.
        mCachedSet = getMainLayerGroupConst().findSet(mCurrentSetName);
        if (!mCachedSet) {
            return fallbackSet();
        }
    }
    return mCachedSet;
}

std::shared_ptr<const layerSet> layerGroup::getLayerSetConst() const
{
    return currentSet();
}

std::shared_ptr<layerSet> layerGroup::getLayerSet()
{
    return currentSet();
}

std::shared_ptr<layerSet> layerGroup::getOwnSet()
{
    if (mOwnSets.empty()) {
        auto set = std::make_shared<layerSet>();
        for (int32_t id = kFirstUserLayer; id < kOwnSetUserLayersEnd; ++id) {
            // The defaulted mark matters later: purgeUnusedLayers removes an unused layer only
            // while its name is defaulted in each set that has it.
            layerSpec::create(*set, id)->setNameDefaulted(true);
        }
        mOwnSets[set->getName()] = set;
        setCurrentSetName(set->getName());
    }
    // Only the group's own map is searched here, not the document's registry. If the current name
    // is not in it, the answer is the current set of the static default group, which is shared by
    // its users.
    const auto found = mOwnSets.find(mCurrentSetName);
    if (found != mOwnSets.end() && found->second) {
        return found->second;
    }
    return staticDefaultMainGroup().getLayerSet();
}

void layerGroup::clear()
{
    mCurrentSetName.clear();
    mCachedSet.reset();
    mOwnSets.clear();
    mLegacyRecordSet.reset();
}

void layerGroup::setCurrentSetName(const std::string& name)
{
    mCurrentSetName = name;
    mCachedSet.reset();
}

bool layerGroup::isRegistered(const std::string& name) const
{
    // An empty name means "no current set", so it counts as unregistered even if the registry has
    // an entry under the empty key.
    if (name.empty()) {
        return false;
    }
    return getMainLayerGroupConst().mRegistry.count(name) != 0;
}

void layerGroup::setCurrentSet(const std::string& name)
{
    if (isRegistered(name)) {
        setCurrentSetName(name);
    }
}

void layerGroup::registerSet(const std::shared_ptr<layerSet>& set)
{
    if (!set) {
        reportMissingSet(122);
        return;
    }
    const std::string name = set->getName();
    // An entry of the same name is replaced, and the cache may still point to the replaced set, so
    // it is dropped when the name is the current one.
    getMainLayerGroup().mRegistry[name] = set;
    if (name == mCurrentSetName) {
        mCachedSet.reset();
    }
    // The isRegistered test keeps a set with an empty name from being taken as current.
    if (mCurrentSetName.empty() && isRegistered(name)) {
        setCurrentSetName(name);
    }
}

void layerGroup::renameSet(const std::string& oldName, const std::string& newName)
{
    MainLayerGroup& main = getMainLayerGroup();
    const auto found = main.mRegistry.find(oldName);
    if (found == main.mRegistry.end() || !found->second) {
        reportMissingSet(130);
        return;
    }
    // This copy keeps the set alive once its registry entry is erased.
    const std::shared_ptr<layerSet> set = found->second;
    if (oldName == mCurrentSetName) {
        // Clearing the name lets registerSet make the set current again under its new name. With
        // "A" current and renamed to "B", the name goes from "A" to empty to "B". If another set
        // is current, the name is not empty and stays as it is.
        setCurrentSetName({});
    }
    main.mRegistry.erase(found);
    set->setName(newName);
    registerSet(set);
}

std::shared_ptr<layerSet> layerGroup::createPresetSet(int kind, const std::string& name, bool flag)
{
    if (name.empty() || isRegistered(name)) {
        return nullptr;
    }
    auto set = std::make_shared<layerSet>(*getLayerSetConst());
    set->setName(name);
    // The registry shares this object, so the preset settings applied next show up in the
    // registered set as well. Registering also makes it current if the group had no current name.
    registerSet(set);
    applyLayerSetPreset(*set, kind, flag);
    return set;
}

std::shared_ptr<layerSet> layerGroup::createDefaultPresetSet(int kind, const Document& document)
{
    const std::string name = document.getLayerSetDefaults().getName(kind);
    auto set = createPresetSet(kind, name, false);
    // Needed even when createPresetSet returned null: if the name was already registered, that
    // existing set becomes current although the caller gets null.
    setCurrentSet(name);
    return set;
}

void layerGroup::copyCurrentSetName(const layerGroup& other)
{
    setCurrentSetName(other.mCurrentSetName);
}

void layerGroup::repairSetNameAfterRead()
{
    // A group that has read no sets keeps its name as it was read, registered or not.
    if (getReadSets().empty()) {
        return;
    }
    if (isRegistered(mCurrentSetName)) {
        return;
    }
    const SetMap& registry = getMainLayerGroupConst().mRegistry;
    setCurrentSetName(registry.empty() ? loadResourceString(kDefaultSetNameString) : registry.begin()->first);
}

bool layerGroup::repairSetNameBeforeWrite()
{
    if (!mOwner || !mOwner->mayCorrectSetName()) {
        return false;
    }
    if (isRegistered(mCurrentSetName)) {
        return false;
    }
    // The order of choice differs from the repair after reading. With "Alpha" and "Default Set"
    // registered, an unknown name becomes "Alpha" after reading but "Default Set" before writing.
    // With an empty registry the default name is taken although no set has it.
    std::string name = loadResourceString(kDefaultSetNameString);
    const SetMap& registry = getMainLayerGroupConst().mRegistry;
    if (!isRegistered(name) && !registry.empty()) {
        name = registry.begin()->first;
    }
    setCurrentSetName(name);
    return true;
}

// Tells whether the registered set can replace own, and if so completes the registry with own's
// layers. Only ids present in both are compared; additional layers in the registered set do not
// matter. If own has 33 and 40 and the registered set has an equal 33 but no 40, the answer is
// true and 40 is copied into each set that lacks it.
bool layerGroup::sameAsFor(const layerSet& registered, const layerSet& own)
{
    // The comparison has to finish before anything is added, so that a mismatch at a late id
    // leaves the registry unchanged.
    for (const auto& [id, spec] : own.getSpecs()) {
        if (registered.contains(id) && !registered.getLayerConst(id)->isEqual(*spec)) {
            return false;
        }
    }
    // The registered set stands for the own set once it has all its layers;
    // the ids stay the same in every set of the document.
    for (const auto& [id, spec] : own.getSpecs()) {
        if (registered.contains(id)) {
            continue;
        }
        // The init captures are there because a lambda cannot capture structured bindings directly
        // before C++20.
        getMainLayerGroup().forEachSet([&, id = id, spec = spec](layerSet& set) {
            if (!set.contains(id)) {
                set.addCopy(id, *spec);
            }
        });
    }
    return true;
}

void layerGroup::mergeLegacyOwnSet(bool keepSeparate)
{
    std::shared_ptr<layerSet> own;
    const auto found = mOwnSets.find(mCurrentSetName);
    if (found != mOwnSets.end()) {
        own = found->second;
    }
    // The own map is emptied in any case; from here on the local pointer keeps the set alive.
    mOwnSets.clear();
    if (!own) {
        return;
    }

    MainLayerGroup& main = getMainLayerGroup();
    bool sameSourceFound = false;
    // A copy of the entries: sameAsFor adds layers to the sets, and setting
    // the current name must not disturb the walk.
    const SetMap registered = main.mRegistry;
    for (const auto& entry : registered) {
        const std::shared_ptr<layerSet>& set = entry.second;
        // Candidates are matched by the name they came from, not by their registered name, so a
        // set that was renamed on an earlier merge is still found.
        if (!set || set->getSourceName() != own->getName()) {
            continue;
        }
        sameSourceFound = true;
        if (!keepSeparate && sameAsFor(*set, *own)) {
            setCurrentSet(set->getName());
            return;
        }
    }

    const std::string ownerName = mOwner ? mOwner->getOwnerName() : std::string();
    // A set from the same source exists but its layers differ, so the owner's name tells the two
    // apart: "Standard" owned by "Plan 1" becomes "Standard - Plan 1". If that is taken too, the
    // next step makes it unique.
    if (sameSourceFound && !keepSeparate && !ownerName.empty()) {
        own->setName(own->getName() + " - " + ownerName);
    }
    if (!own->getName().empty() && isRegistered(own->getName())) {
        own->setName(main.uniqueSetName(own->getName()));
    }
    // Set explicitly, because registerSet takes over the name only when the group has none.
    setCurrentSetName(own->getName());
    registerSet(own);
}

// ---- MainLayerGroup

MainLayerGroup::MainLayerGroup(LayerOwner* owner, bool withDefaultSet) : layerGroup(owner)
{
    if (withDefaultSet) {
        // Within this constructor, virtual calls resolve to MainLayerGroup, so registerSet reaches
        // this object's own registry, which is already constructed. With an empty current name,
        // the new set also becomes current.
        registerSet(std::make_shared<layerSet>());
    }
}

MainLayerGroup::MainLayerGroup(const MainLayerGroup& other, LayerOwner* owner) : layerGroup(other, owner)
{
    for (const auto& [name, set] : other.mRegistry) {
        // Each set is copied rather than shared, so edits in the copy stay there until
        // applyEditedCopy takes them over. Null entries are kept as null.
        mRegistry[name] = set ? std::make_shared<layerSet>(*set) : nullptr;
    }
}

std::shared_ptr<layerSet> MainLayerGroup::getOwnSet()
{
    return getLayerSet();
}

void MainLayerGroup::clear()
{
    layerGroup::clear();
    mRegistry.clear();
}

std::shared_ptr<layerSet> MainLayerGroup::findSet(const std::string& name) const
{
    const auto found = mRegistry.find(name);
    return found == mRegistry.end() ? nullptr : found->second;
}

std::string MainLayerGroup::uniqueSetName(const std::string& name) const
{
    std::set<std::string> keys;
    for (const auto& entry : mRegistry) {
        keys.insert(layerNameKey(entry.first));
    }
    return uniqueLayerName(name, [&keys](const std::string& key) { return keys.count(key) != 0; });
}

void MainLayerGroup::synchronizeLayerIds()
{
    // Without a registered current set there is no set to agree on.
    const std::shared_ptr<layerSet> current = findSet(getCurrentSetName());
    if (!current) {
        return;
    }
    // Collecting must come before handing out. With current {33}, A {40} and B {41}, this pass
    // makes current {33, 40, 41}, and the next gives A and B the ids they lack. In the other order
    // A would miss 41.
    forEachSet([&current](layerSet& set) {
        if (&set != current.get()) {
            current->addMissing(set);
        }
    });
    forEachSet([&current](layerSet& set) {
        if (&set != current.get()) {
            set.addMissing(*current);
        }
    });
}

bool MainLayerGroup::nameTakenInAnySet(const std::string& name) const
{
    bool taken = false;
    forEachSet([&](layerSet& set) { taken = taken || set.nameTaken(name, nullptr); });
    return taken;
}

LayerID MainLayerGroup::addLayerToAllSets(const std::string& name, uint16_t lineWeight)
{
    // Only the current set is asked for a free id, so this relies on the sets holding the same
    // ids, as synchronizeLayerIds arranges.
    const LayerID id = getLayerSetConst()->firstFreeId();
    forEachSet([&](layerSet& set) { set.addLayer(id, name, lineWeight); });
    return id;
}

void MainLayerGroup::addLayerCopyToAllSets(LayerID id, const layerSpec& spec)
{
    // The spec may live in one of the sets and be replaced there.
    const std::shared_ptr<const layerSpec> source = layerSpec::createDetached(spec);
    forEachSet([&](layerSet& set) {
        set.addCopy(id, *source);
        set.makeNamesUnique();
    });
}

void MainLayerGroup::removeLayersFromAllSets(const std::vector<LayerID>& ids)
{
    forEachSet([&ids](layerSet& set) { set.removeLayers(ids); });
}

namespace {

// Collects plain ids and skips null entries. The specs belong to particular sets, while the id
// finds the matching layer in each set.
std::vector<LayerID> idsOf(const std::vector<std::shared_ptr<layerSpec>>& specs)
{
    std::vector<LayerID> ids;
    for (const auto& spec : specs) {
        if (spec) {
            ids.push_back(spec->getId());
        }
    }
    return ids;
}

} // namespace

void MainLayerGroup::removeLayersFromAllSets(const std::vector<std::shared_ptr<layerSpec>>& specs)
{
    removeLayersFromAllSets(idsOf(specs));
}

void MainLayerGroup::duplicateLayersInAllSets(const std::vector<std::shared_ptr<layerSpec>>& specs)
{
    const std::vector<LayerID> ids = idsOf(specs);
    forEachSet([&ids](layerSet& set) { set.addDuplicates(ids); });
}

void MainLayerGroup::setSelectedInAllSets(LayerID id, bool selected)
{
    forEachSet([&](layerSet& set) {
        if (set.contains(id)) {
            set.getLayer(id)->setSelected(selected);
        }
    });
}

void MainLayerGroup::clearSelection()
{
    forEachSet([](layerSet& set) {
        for (const auto& entry : set.getSpecs()) {
            entry.second->setSelected(false);
        }
    });
}

void MainLayerGroup::resetNamesInAllSets()
{
    forEachSet([](layerSet& set) { set.resetNames(); });
}

void MainLayerGroup::clearUsageMarks()
{
    forEachSet([](layerSet& set) {
        for (const auto& entry : set.getSpecs()) {
            entry.second->setUsedByObjects(false);
            entry.second->setUsedOtherwise(false);
        }
    });
}

void MainLayerGroup::clampLineStyles(int count)
{
    forEachSet([count](layerSet& set) {
        for (const auto& entry : set.getSpecs()) {
            // Valid styles run from 0 to count - 1: with a count of 5, style 4 stays and style 5
            // becomes 0.
            if (int(entry.second->getLineStyle()) >= count) {
                entry.second->setLineStyle(0);
            }
        }
    });
}

void MainLayerGroup::markUsage()
{
    // Old marks are cleared first, because the steps below only ever set marks. Without an owner
    // they simply stay cleared.
    clearUsageMarks();
    if (!getOwner()) {
        return;
    }
    std::set<LayerID> byObjects;
    std::set<LayerID> otherwise;
    getOwner()->collectUsedLayers(byObjects, otherwise);
    forEachSet([&](layerSet& set) {
        for (const LayerID id : byObjects) {
            if (set.contains(id)) {
                set.getLayer(id)->setUsedByObjects(true);
            }
        }
        for (const LayerID id : otherwise) {
            if (set.contains(id)) {
                set.getLayer(id)->setUsedOtherwise(true);
            }
        }
    });
}

void MainLayerGroup::purgeUnusedLayers()
{
    if (!getOwner()) {
        return;
    }
    clearUsageMarks();
    std::set<LayerID> used;
    // The same set is passed twice, since here it makes no difference whether objects or something
    // else use a layer: either keeps it. The usage marks stay cleared afterwards until markUsage
    // runs again.
    getOwner()->collectUsedLayers(used, used);

    std::set<LayerID> candidates;
    forEachSet([&](layerSet& set) {
        for (const auto& entry : set.getSpecs()) {
            // Predefined layers are never candidates, whether used or not.
            if (entry.first > kHighestPredefinedLayer && used.count(entry.first) == 0) {
                candidates.insert(entry.first);
            }
        }
    });
    // A layer that was given a name of its own in any set is kept.
    forEachSet([&](layerSet& set) {
        for (auto it = candidates.begin(); it != candidates.end();) {
            const auto found = set.getSpecs().find(*it);
            // If unused layer 40 has a defaulted name in one set but is called "Pipes" in another,
            // it leaves the candidates and stays in both, so the sets keep the same ids.
            if (found != set.getSpecs().end() && !found->second->isNameDefaulted()) {
                it = candidates.erase(it);
            } else {
                ++it;
            }
        }
    });
    removeLayersFromAllSets(std::vector<LayerID>(candidates.begin(), candidates.end()));
}

void MainLayerGroup::purgeAfterRead(int32_t version, bool isLayout)
{
    // Documents older than the versions that keep their unused layers are
    // purged of them (plans only while the user's preference asks for it).
    const bool purge = isLayout ? version < kVersionLayoutLayersKept
                                : version < kVersionPlanLayersKept &&
                                      getPrefMgr().getFlag(kPrefLegacyPurgeUnusedLayers);
    if (purge) {
        purgeUnusedLayers();
    }
}

void MainLayerGroup::applyEditedCopy(const MainLayerGroup& edited)
{
    // Sets missing from the edited copy are dropped. A set renamed in the copy counts as missing
    // under its old name and is added below under the new one.
    for (auto it = mRegistry.begin(); it != mRegistry.end();) {
        if (it->first.empty() || edited.mRegistry.count(it->first) == 0) {
            it = mRegistry.erase(it);
        } else {
            ++it;
        }
    }
    for (const auto& [name, set] : edited.mRegistry) {
        const auto found = mRegistry.find(name);
        if (found == mRegistry.end() || !found->second) {
            // A new set is shared with the edited copy, not duplicated.
            mRegistry[name] = set;
        } else if (set) {
            // Assigning into the existing object keeps pointers to it valid, so groups that have
            // this set cached see the edited layers.
            found->second->assign(*set);
        }
    }
    // The cache may point to a set that was just erased from the registry.
    dropCachedSet();
    const std::string& current = edited.getCurrentSetName();
    if (!current.empty() && isRegistered(current)) {
        setCurrentSetName(current);
    }
}

// ---- stored form

void layerGroup::writeCurrentSetName(baseIOStream& stream)
{
    if (repairSetNameBeforeWrite()) {
        reportInternalError("LayerGroup.cpp", 229, kSetNameRepairedBeforeWrite);
    }
    stream.writeString(mCurrentSetName);
}

void layerGroup::write(baseIOStream& stream)
{
    // The sets a plain group reads from old files are merged into the
    // document's registry; it stores none of its own.
    stream.writeInt32(0);
    writeCurrentSetName(stream);
}

void MainLayerGroup::write(baseIOStream& stream)
{
    int32_t count = 0;
    // Counted by the same walk that writes the sets. The registry's size would include null
    // entries, which are not written, and the reader would then expect too many sets.
    forEachSet([&count](layerSet&) { ++count; });
    stream.writeInt32(count);
    forEachSet([&stream](layerSet& set) { set.write(stream); });
    writeCurrentSetName(stream);
}

void layerGroup::read(baseIOStream& stream)
{
    clear();
    const int32_t version = stream.getVersion();
    if (version < kVersionLayerGroupsInPlan) {
        return;
    }
    const int32_t count = stream.readInt32();
    checkLayerCount(stream, count, layerSet::smallestStoredSize(version), __FILE_NAME__, __LINE__);
    // A main group fills its registry here, a plain group its own map. Sets go in directly,
    // without registerSet, so none becomes current by being read; of two sets with the same name
    // the later one stays.
    SetMap& sets = getReadSets();
    for (int32_t i = 0; i < count; ++i) {
        auto set = std::make_shared<layerSet>();
        set->read(stream);
        sets[set->getName()] = set;
        mSetsRead = true;
    }
    std::string name;
    try {
        name = stream.readString();
    } catch (const baseIOStream::exception& error) {
        // Only a stream that ends early is tolerated. The name then stays empty, and the repair
        // below picks the first registered set if sets were read. Other errors go on to the
        // caller.
        if (error.getCode() != baseIOStream::kReadPastEnd) {
            throw;
        }
        reportDamagedLayerData("LayerGroup.cpp", 188);
    }
    setCurrentSetName(name);
    repairSetNameAfterRead();
}

// Adds to what the group already has; unlike read, it does not clear first. Name records depend on
// a preceding set record, and endLegacyRecords must close the run.
bool layerGroup::readLegacyRecord(baseIOStream& record, int recordType)
{
    switch (recordType) {
    case kLayerSetRecord: {
        auto set = std::make_shared<layerSet>();
        set->readFromRecord(record);
        getReadSets()[set->getName()] = set;
        mSetsRead = true;
        // Shares the object stored in the map, so the name records that follow change the stored
        // set itself.
        mLegacyRecordSet = set;
        return true;
    }
    case kLayerNamesRecord: {
        if (!mLegacyRecordSet) {
            // Named layers before any set: nothing to give them to.
            return true;
        }
        const int32_t first = mLegacyRecordSet->readLegacyNameRecord(record);
        // The returned first id tells the kind of record. A first id of 33 means ordinary layers
        // and clears the document's pending flag. A first id of 200 means negative layers, and the
        // cabinet layers are upgraded if the set's negative count is 33 or less, but not at 34.
        if (first < kNegativeLayersRecordId) {
            if (Document* document = record.getDocument()) {
                document->setOldLayerRecordsPending(false);
            }
        } else if (mLegacyRecordSet->getLegacyNegativeCount() < kLegacyCountWithCabinetLayers) {
            mLegacyRecordSet->upgradeCabinetLayers();
        }
        return true;
    }
    case kActiveLayerSetRecord: {
        OldActiveLayer active;
        active.read(record);
        // Taken over without a check; endLegacyRecords repairs the name if it is still
        // unregistered at the end of the run.
        setCurrentSetName(active.name);
        return true;
    }
    default:
        return false;
    }
}

void layerGroup::endLegacyRecords()
{
    // Ends the link to the last set, so that name records of a later run cannot change it.
    mLegacyRecordSet.reset();
    repairSetNameAfterRead();
}
