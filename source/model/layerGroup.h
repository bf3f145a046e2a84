#pragma once
// Layer groups. A document registers all its layer sets in one
// MainLayerGroup; plans, details, scenes and other sub-documents each hold a
// layerGroup that names one of those sets as their current set.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "model/LayerObject.h"
#include "model/LayerOwner.h"

class Document;
class baseIOStream;
struct planDisplayOptions;
struct planFramingOptions;

class layerGroup : public LayerObject, public LayerOwner {
public:
    // Sets by name. Kept in name order, so that "the first set" and the
    // order in which sets are visited and written never change with the
    // history of the map.
    using SetMap = std::map<std::string, std::shared_ptr<layerSet>>;

    explicit layerGroup(LayerOwner* owner = nullptr);
    // A group for a new owner that takes only other's current set name.
    layerGroup(const layerGroup& other, LayerOwner* owner);
    layerGroup(const layerGroup&) = delete;
    layerGroup& operator=(const layerGroup&) = delete;
    ~layerGroup() override = default;

    LayerOwner* getOwner() const { return mOwner; }
    void setOwner(LayerOwner* owner) { mOwner = owner; }

    // The owner's main group, or the static default main group without one.
    const MainLayerGroup& getMainLayerGroupConst() const override;
    MainLayerGroup& getMainLayerGroup() override;
    const layerGroup& getLayerGroupConst() const override { return *this; }
    layerGroup& getLayerGroup() override { return *this; }
    // The set of the current name in the main registry, or the fallback set
    // when that name is not registered.
    std::shared_ptr<const layerSet> getLayerSetConst() const override;
    std::shared_ptr<layerSet> getLayerSet() override;

    // The group's own set; the first request gives the group a default set
    // with the layers 33 to 199 added and makes it current.
    virtual std::shared_ptr<layerSet> getOwnSet();
    // Empties the current name, the cached set and the maps.
    virtual void clear();
    // The map that reading a group fills.
    virtual SetMap& getReadSets() { return mOwnSets; }

    const std::string& getCurrentSetName() const { return mCurrentSetName; }
    const SetMap& getOwnSets() const { return mOwnSets; }
    bool getSetsRead() const { return mSetsRead; }
    void setSetsRead(bool read) { mSetsRead = read; }

    // False for an empty name; else whether the main registry holds it.
    bool isRegistered(const std::string& name) const;
    // Makes a registered set current; an unknown name changes nothing.
    void setCurrentSet(const std::string& name);
    // Registers the set in the main registry under its name (replacing a set
    // of that name); it becomes current when this group has no current name.
    void registerSet(const std::shared_ptr<layerSet>& set);
    // Registers the set of oldName again under newName; it stays current when
    // it was current.
    void renameSet(const std::string& oldName, const std::string& newName);
    // A copy of the current set with the kind's settings, registered under
    // name. An empty or registered name does nothing and answers null.
    std::shared_ptr<layerSet> createPresetSet(int kind, const std::string& name, bool flag);
    // The preset set of the kind under the document's default name for it,
    // made current.
    std::shared_ptr<layerSet> createDefaultPresetSet(int kind, const Document& document);
    // Takes other's current name as it stands.
    void copyCurrentSetName(const layerGroup& other);
    void dropCachedSet() { mCachedSet.reset(); }

    // After reading: an unknown current name becomes the first registered
    // set's, or "Default Set" when nothing is registered.
    void repairSetNameAfterRead();
    // Before writing: an unknown current name becomes "Default Set", or the
    // first registered set's when that is not registered either. True when
    // the name changed.
    bool repairSetNameBeforeWrite();
    // Moves the group's own set of an old file into the main registry: a
    // registered set made from it with the same layers becomes current
    // instead, unless keepSeparate is set.
    void mergeLegacyOwnSet(bool keepSeparate);

    // The group as its owner stores it: the sets it holds (none for a plain
    // group), then its current set name, repaired first when it names no
    // registered set.
    virtual void write(baseIOStream& stream);
    // Reads a group of the stream's version into the map that reading fills.
    // Groups of old record files come as records instead and read nothing
    // here. A record that ends before the current set name keeps the sets.
    void read(baseIOStream& stream);

    // One record of an old record file: a layer set (77), the named layers
    // of the last set read (231) or the current set name (232). False, with
    // nothing read, for a record of another type: it ends the group's run of
    // records and is left for the caller, who then calls endLegacyRecords.
    bool readLegacyRecord(baseIOStream& record, int recordType);
    void endLegacyRecords();

protected:
    void setCurrentSetName(const std::string& name);
    // The current set name, repaired first when it names no registered set.
    void writeCurrentSetName(baseIOStream& stream);

private:
    std::shared_ptr<layerSet> currentSet() const;
    bool sameAsFor(const layerSet& registered, const layerSet& own);

    LayerOwner* mOwner = nullptr;
    std::string mCurrentSetName;
    mutable std::shared_ptr<layerSet> mCachedSet;
    bool mSetsRead = false;
    SetMap mOwnSets;
    // The set that named-layer records of an old record file go to.
    std::shared_ptr<layerSet> mLegacyRecordSet;
};

class MainLayerGroup : public layerGroup {
public:
    // With withDefaultSet, a new default set is registered and current.
    MainLayerGroup(LayerOwner* owner, bool withDefaultSet);
    // A deep copy of every registered set for an owner (the layers dialog
    // edits such a copy).
    MainLayerGroup(const MainLayerGroup& other, LayerOwner* owner);

    const MainLayerGroup& getMainLayerGroupConst() const override { return *this; }
    MainLayerGroup& getMainLayerGroup() override { return *this; }
    // The current set.
    std::shared_ptr<layerSet> getOwnSet() override;
    void clear() override;
    SetMap& getReadSets() override { return mRegistry; }
    // Every registered set, then the current set name.
    void write(baseIOStream& stream) override;

    const SetMap& getRegistry() const { return mRegistry; }
    // The registered set of a name, or null.
    std::shared_ptr<layerSet> findSet(const std::string& name) const;
    // The name made unique against the registered names, ignoring case, by
    // its trailing number.
    std::string uniqueSetName(const std::string& name) const;

    // Gives the current set the layers any other set has, then every other
    // set the layers of the current set.
    void synchronizeLayerIds();
    bool nameTakenInAnySet(const std::string& name) const;
    // A new layer in every set under the current set's first free id;
    // answers the id.
    LayerID addLayerToAllSets(const std::string& name, uint16_t lineWeight);
    // A copy of the spec under the id in every set, names made unique.
    void addLayerCopyToAllSets(LayerID id, const layerSpec& spec);
    void removeLayersFromAllSets(const std::vector<LayerID>& ids);
    void removeLayersFromAllSets(const std::vector<std::shared_ptr<layerSpec>>& specs);
    void duplicateLayersInAllSets(const std::vector<std::shared_ptr<layerSpec>>& specs);
    void setSelectedInAllSets(LayerID id, bool selected);
    void clearSelection();
    void resetNamesInAllSets();
    void clearUsageMarks();
    // Line styles from count on (styles the document does not hold) become 0.
    void clampLineStyles(int count);
    // Marks the layers that the owner's objects, and its defaults, use.
    void markUsage();
    // Removes the user layers that nothing uses and that carry no name of
    // their own in any set.
    void purgeUnusedLayers();
    // The purge of files written before unused layers were purged on saving.
    void purgeAfterRead(int32_t version, bool isLayout);
    // Takes over the sets of an edited copy (the layers dialog's OK).
    void applyEditedCopy(const MainLayerGroup& edited);
    // The plan set upgrades of every registered set, after a plan document
    // of the version was read (see layerSet::upgradePlanSet).
    void upgradePlanSets(int32_t version, const planDisplayOptions& options, bool holderFlag,
                         const planFramingOptions* framing);
    // The layout set upgrades of every registered set, after a layout
    // document of the version was read.
    void upgradeLayoutSets(int32_t version);

private:
    friend class layerGroup;

    template <class Function>
    void forEachSet(Function function) const
    {
        for (const auto& entry : mRegistry) {
            if (entry.second) {
                function(*entry.second);
            }
        }
    }

    SetMap mRegistry;
};

// The main group of every owner without one: a default set "Default Set",
// registered and current. Built on first use.
MainLayerGroup& staticDefaultMainGroup();
// A copy of the static default set, answered for a current set name that is
// not registered. Built on first use.
const std::shared_ptr<layerSet>& fallbackSet();
