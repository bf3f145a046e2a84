#pragma once
// One complete table of layer specs. A document keeps several named sets;
// every view, detail and scene shows its objects through one of them.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "model/LayerID.h"
#include "model/layerSpec.h"

class baseIOStream;
class legacyPlanLayerInfo;
struct planDisplayOptions;
struct planFramingOptions;

class layerSet {
public:
    using SpecMap = std::map<LayerID, std::shared_ptr<layerSpec>>;

    // Display override modes: which layers are forced shown or hidden
    // regardless of their displayed bits.
    enum OverrideMode : uint8_t {
        kOverrideNone = 0,
        kShowNegative = 1,
        kHideNegative = 2,
        kHidePositive = 3,
        kShowPositive = 4,
        kShowAll = 5,
        kHideAll = 6,
    };

    // The default set: named "Default Set", every predefined layer from -84
    // to 32 with its default attributes.
    layerSet();
    // The default set built spec by spec (the default constructor copies
    // one built so, once).
    struct BuiltFromScratch {
        explicit BuiltFromScratch() = default;
    };
    explicit layerSet(BuiltFromScratch);
    // Both names, the legacy count, the override mode and a copy of every
    // spec made into this set.
    layerSet(const layerSet& other);
    layerSet& operator=(const layerSet& other) { assign(other); return *this; }
    ~layerSet();
    void assign(const layerSet& other);

    // The process-wide default set, built on first use.
    static layerSet& staticDefault();

    const std::string& getName() const { return mName; }
    void setName(const std::string& name) { mName = name; }
    const std::string& getSourceName() const { return mSourceName; }
    void setSourceName(const std::string& name) { mSourceName = name; }
    int32_t getLegacyNegativeCount() const { return mLegacyNegativeCount; }
    void setLegacyNegativeCount(int32_t count) { mLegacyNegativeCount = count; }
    uint8_t getOverrideMode() const { return mOverrideMode; }
    // Modes above kHideAll are refused as a failed check.
    void setOverrideMode(uint8_t mode);

    const SpecMap& getSpecs() const { return mSpecs; }
    // Effective display of a layer id under this set's override mode, given
    // its own displayed bit.
    bool displays(LayerID id, bool displayedBit) const;

    // The spec of an id. For an id the set lacks, the answer is a private copy
    // of layer 0 of the static default set, so that changing it changes no
    // set: callers that mean to change a layer add it first (addLayer,
    // addCopy). Never null.
    std::shared_ptr<layerSpec> getLayer(LayerID id);
    // The spec of an id; for an id the set lacks, layer 0 of the static
    // default set itself. Never null.
    std::shared_ptr<const layerSpec> getLayerConst(LayerID id) const;

    bool contains(LayerID id) const { return mSpecs.count(id) != 0; }
    // The smallest id from 33 up that the set lacks.
    LayerID firstFreeId() const;

    // A new user layer: default spec, the name when not empty, the weight,
    // and hidden with neither 3D display nor materials. In a reference set it
    // is also red, locked, of weight 1 and style 0.
    std::shared_ptr<layerSpec> addLayer(LayerID id, const std::string& name, uint16_t lineWeight);
    std::shared_ptr<layerSpec> addCopy(LayerID id, const layerSpec& spec);
    // Copies of other's specs for the ids this set lacks.
    void addMissing(const layerSet& other);
    // Copies of the listed layers under new free ids, usage marks cleared;
    // answers the new ids (ids the set lacks are skipped).
    std::vector<LayerID> addDuplicates(const std::vector<LayerID>& ids);
    // Ids the set lacks are skipped.
    void removeLayers(const std::vector<LayerID>& ids);

    // Whether a spec other than ignore has the name, compared in ASCII
    // upper case.
    bool nameTaken(const std::string& name, const layerSpec* ignore) const;
    // Renames specs whose names repeat (in id order, ignoring case) by
    // counting up their trailing number: Walls, WALLS -> Walls, WALLS2.
    void makeNamesUnique();
    // Default names for every layer up to 32, then makeNamesUnique.
    void resetNames();
    // Whether the set name holds "Reference" (ignoring case).
    bool isReferenceSet() const;
    // The displayed bits of the negative layers from a 32-bit mask: layer
    // id takes bit (-1 - id) modulo 32.
    void setDisplayMask(uint32_t mask);

    // The default attributes of the predefined layers.
    void applyDefaultAttributes();
    // Brings the attributes of a set read from an older file version to
    // today's layout; version 0 sets up the layers added over time from the
    // layers they were modelled on.
    void upgradeAttributes(int32_t version);
    // The later upgrades of a set read from an older file: names of renamed
    // layers, and 3D display bits taken from the layers that used to govern
    // them.
    void upgradeAttributes2(int32_t version);
    // The cabinet layers of files whose negative layers stopped before them,
    // set up from the layers they were split from.
    void upgradeCabinetLayers();

    // Older plans kept their 3D display choices as plan display options;
    // each set option clears the 3D display of the layers it governed (one
    // gives the whole set the 3D framing preset instead).
    void convertOptions3D(int32_t version, const planDisplayOptions& options);
    // The upgrades of a set of a plan document after the document was read.
    // holderFlag (from the plan holder) keeps the roof planes shown when the
    // old roof layer is hidden; framing is the plan holder's framing record,
    // null without a plan holder.
    void upgradePlanSet(int32_t version, const planDisplayOptions& options, bool holderFlag,
                        const planFramingOptions* framing);
    // The upgrades of the current set of a CAD plan.
    void upgradeCadPlanSet(int32_t version, const planDisplayOptions& options);
    // The upgrades of a set of a layout document.
    void upgradeLayoutSet(int32_t version);
    // The name repair of the layout upgrades alone.
    void upgradeNames(int32_t version);
    // Plans of the oldest layout of sets: the layers added since, set up
    // from the layers they were split from.
    void upgradeVersion305();
    // The two old room layers become the one room area layer when both were
    // shown.
    void mergeRoomAreaLayers();
    // Builds the negative layers of a legacy plan from its old layer tables.
    // A missing info is a failed check and changes nothing.
    void convertFromLegacyPlan(int32_t version, legacyPlanLayerInfo* info);

    // Today's form: the name, the number of specs, then each id and spec in
    // ascending id order.
    void write(baseIOStream& stream) const;
    // Reads a set of the stream's version into this set, which is a freshly
    // built default set: the specs read replace the defaults, older versions
    // are brought up to date.
    void read(baseIOStream& stream);
    // The fewest bytes a set of the version takes.
    static size_t smallestStoredSize(int32_t version);

    // The records of old record files. A layer set record (77): the set in
    // the form of its version; errors other than cancelling are reported and
    // what could be read is kept.
    void readFromRecord(baseIOStream& record);
    // A record of twenty named layers from a first id below 200, or of the
    // negative layers (first id 200 and up). Answers the first id.
    int32_t readLegacyNameRecord(baseIOStream& record);
    // The old layer table (190) and old layer names (191) records of the
    // oldest files, taken only while the record's document still waits for
    // its old layer records.
    void readLegacyLayerRecords(baseIOStream& record, int recordType);

    // One entry of the old layer table; the old layer names record.
    struct _oldlayerDesc;
    class cadLayTextHelper;

private:
    friend class layerSpec;

    // The spec of the id, added with the defaults when the set lacks it.
    layerSpec& specForReading(LayerID id);
    int32_t countNonNegative() const;
    void readOldLayerTable(baseIOStream& record);
    void readOldLayerNames(baseIOStream& record);

    void registerSpec(const std::shared_ptr<layerSpec>& spec);
    void copySpecsFrom(const layerSet& other);
    void releaseSpecs();

    std::string mName;
    std::string mSourceName;
    SpecMap mSpecs;
    int32_t mLegacyNegativeCount = 0;
    uint8_t mOverrideMode = kOverrideNone;
    // Where the old layer names record holds the name of each layer 0..199;
    // kept between the old layer table and names records only.
    std::vector<uint16_t> mLegacyLayerNameOffsets;
};

// Layer and set names are compared in ASCII upper case (bytes above 127
// unchanged); this is the form they are compared in.
std::string layerNameKey(const std::string& name);

// The name itself when taken(layerNameKey(name)) is false; otherwise the base
// of the name (without its trailing digits n; n = 1 when there are none or
// they read 0) followed by n+1, n+2, ... up to the first free one.
std::string uniqueLayerName(const std::string& name, const std::function<bool(const std::string&)>& taken);
