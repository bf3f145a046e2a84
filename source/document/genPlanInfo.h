#pragma once
// The per-plan defaults of a document: its display options, the stamp of the
// program that made the file, its build flags, its length and distance
// settings, its contact records and its plan materials.
#include <array>
#include <bitset>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "foundation/rgbColor.h"
#include "document/SparsePtrArray.h"
#include "document/subDocInfo.h"
#include "document/userInfo.h"
#include "materials/materialTable.h"
#include "model/TypedObject.h"

class ActivitySessionList;
class Backdrop;
class defCabData;
class BackdropSettings;
class lineStyleList;
class MainLayerGroup;
class MaterialListSettings;
class NumberFormat;
class TempDimenDefaults;
class WallType;
class cadBlock;
class editGrid;
class layerSetDefaults;
class fontTable;
class filePattern;
class matCategory;
class matDesc;
class pictIO;
class plan;
class roofParms;
class schedule;
class sym3DDxf;
class trussFrameSpec;
class wallFrameSpec;
namespace TerrainSpace {
class Terrain;
}

// The arrowheads a new arrow line of the plan gets. A size of 0 stands for
// five unit lengths.
struct ArrowDefaults {
    int16_t kind = 11;
    int16_t size = 0;
    byLayerColor colour;
    int16_t styleValue = -1;
};

// The joist framing values of one floor, in plan units.
struct FramingDefaults {
    double floorJoistWidth = 0.0;
    double floorJoistDepth = 0.0;
    double floorJoistSpacing = 0.0;
    double ceilingJoistWidth = 0.0;
    double ceilingJoistDepth = 0.0;
    double ceilingJoistSpacing = 0.0;
};

// Reads a CAD block list of any version into an empty array: the list of
// optional slots from 1210, an old list before, whose blocks go to their
// slot indexes; every block learns its index.
void readCadBlockArray(baseIOStream& stream, SparsePtrArray<cadBlock*>& array);

// The text without leading and trailing blanks, every run of blanks inside
// it made one blank.
std::string normalizeBlanks(const std::string& text);

class genPlanInfo : public TypedObject<genPlanInfo, "genPlanInfo", 210>, public subDocInfo {
public:

    static constexpr int kDisplayOptionCount = 128;
    // The document is metric.
    static constexpr int kOptionMetric = 32;
    // The document's extra allowed angles are in force.
    static constexpr int kOptionExtraAngles = 33;
    // Options the drawing contexts read: one-unit pens with the dash scale of
    // 300 dots per inch; referenced plans drawn in the plain raster mode;
    // referenced plans drawn with their fills.
    static constexpr int kOptionUnitPens = 81;
    static constexpr int kOptionReferencedPlainRaster = 86;
    static constexpr int kOptionReferencedFills = 87;

    // Build flags: rooms valid, fascia and gutters valid, decks built.
    static constexpr uint8_t kRoomsValid = 0x01;
    static constexpr uint8_t kFasciaValid = 0x02;
    static constexpr uint8_t kDecksBuilt = 0x04;

    // The stamp this program writes.
    static constexpr int16_t kCreatorProduct = 259;
    static constexpr int16_t kCreatorVersion = 9;
    // Product codes with this bit belong to this program's family.
    static constexpr int16_t kProductFamilyBit = 0x100;

    // Defaults in the unit system in force.
    explicit genPlanInfo(Document* document);
    ~genPlanInfo() override;

    // The stored form, in the tagged-object frame of its own: every setting
    // and table in the newest layout on writing; any version on reading.
    // A read that fails leaves the object partly filled: the caller drops it.
    baseIOStream& write(baseIOStream& stream) override;
    baseIOStream& read(baseIOStream& stream) override;
    void afterRead(baseIOStream& stream) override;

    // The number of slots of the default objects.
    static constexpr int kDefaultObjectCount = 38;

    // --- Display options ------------------------------------------------------
    // Option n; n of 128 or more (or negative) throws std::out_of_range.
    bool hasDisplayOption(int n) const { return gpiDisplayOptions.test(optionIndex(n)); }
    // The room openings keep beside each other in a wall, in divisions (not
    // stored yet: every plan starts without one).
    int16_t getOpeningClearance() const { return gpiOpeningClearance; }
    void setOpeningClearance(int16_t clearance) { gpiOpeningClearance = clearance; }
    // The plan's current window layer: new windows in a wall join it, and
    // windows of other layers are passed over by exact picks (0 the first).
    uint8_t getWindowLayer() const { return gpiWindowLayer; }
    void setWindowLayer(uint8_t layer) { gpiWindowLayer = layer; }
    void setDisplayOption(int n, bool on) { gpiDisplayOptions.set(optionIndex(n), on); }
    // The options as four words, option n in bit n mod 32 of word n / 32.
    std::array<uint32_t, 4> getDisplayOptions() const;
    void setDisplayOptions(const std::array<uint32_t, 4>& words);

    // Reads the saver, the creator stamp and the options of a stream of any
    // version, brings old options up to date and switches the unit system to
    // the document's.
    void readCreatorAndOptions(baseIOStream& stream);
    // Writes the running program's name, the copyright notice, the current
    // stamp and the options.
    void writeCreatorAndOptions(baseIOStream& stream);
    // Brings the options of a file of the version up to date.
    void fixDisplayOptions(int32_t version);

    const std::string& getSavedBy() const { return gpiSavedBy; }
    int16_t getCreatorProduct() const { return gpiCreatorProduct; }
    void setCreatorProduct(int16_t product) { gpiCreatorProduct = product; }
    int16_t getCreatorVersion() const { return gpiCreatorVersion; }

    uint8_t getBuildFlags() const { return gpiBuildFlags; }
    void setBuildFlags(uint8_t flags) { gpiBuildFlags = flags; }
    void clearRoomsValid() { gpiBuildFlags &= static_cast<uint8_t>(~kRoomsValid); }
    void clearFasciaValid() { gpiBuildFlags &= static_cast<uint8_t>(~kFasciaValid); }

    // --- Settings -------------------------------------------------------------
    const std::array<int16_t, 8>& getNominalWallThicknesses() const { return gpiNominalWallThicknesses; }
    int16_t getCountSetting() const { return gpiCountSetting; }
    int16_t getAutoDimensionRoomArea() const { return gpiAutoDimensionRoomArea; }
    double getArrowScrollDistance() const { return gpiArrowScrollDistance; }
    double getDefaultLengthA() const { return gpiDefaultLengthA; }
    void setDefaultLengthA(double length) { gpiDefaultLengthA = length; }
    double getDefaultLengthB() const { return gpiDefaultLengthB; }
    void setDefaultLengthB(double length) { gpiDefaultLengthB = length; }
    double getDefaultLengthC() const { return gpiDefaultLengthC; }
    double getDefaultLengthD() const { return gpiDefaultLengthD; }
    double getDefaultLengthE() const { return gpiDefaultLengthE; }
    uint8_t getPlanByteSetting() const { return gpiPlanByteSetting; }
    void setPlanByteSetting(uint8_t value) { gpiPlanByteSetting = value; }
    int16_t getOpeningSetting() const { return gpiOpeningSetting; }
    void setOpeningSetting(int16_t value) { gpiOpeningSetting = value; }
    uint8_t getOpeningFlags() const { return gpiOpeningFlags; }
    void setOpeningFlags(uint8_t value) { gpiOpeningFlags = value; }
    void setNominalWallThickness(int n, int16_t value) { gpiNominalWallThicknesses.at(static_cast<size_t>(n)) = value; }
    int16_t getDefaultWallType(int n) const { return n == 0 ? gpiDefaultWallType1 : gpiDefaultWallType2; }
    void setDefaultWallType(int n, int16_t index) { (n == 0 ? gpiDefaultWallType1 : gpiDefaultWallType2) = index; }
    void setCountSetting(int16_t value) { gpiCountSetting = value; }
    void setAutoDimensionRoomArea(int16_t value) { gpiAutoDimensionRoomArea = value; }
    void setArrowScrollDistance(double value) { gpiArrowScrollDistance = value; }
    void setDefaultLengthC(double value) { gpiDefaultLengthC = value; }
    void setDefaultLengthD(double value) { gpiDefaultLengthD = value; }
    void setDefaultLengthE(double value) { gpiDefaultLengthE = value; }
    void setWallResizeAbout(int32_t value) { gpiWallResizeAbout = value; }
    void setLightLevels(const std::array<uint8_t, 3>& levels) { gpiLightLevels = levels; }
    void setTailBytes(const std::array<uint8_t, 3>& bytes) { gpiTailBytes = bytes; }
    const std::array<double, 8>& getExtraAngles() const { return gpiExtraAngles; }
    void setExtraAngle(int n, double radians) { gpiExtraAngles.at(static_cast<size_t>(n)) = radians; }
    struct SpareValues {
        int16_t short1 = 0;
        int16_t short2 = 0;
        int32_t int1 = 0;
        int32_t int2 = 0;
        bool operator==(const SpareValues&) const = default;
    };
    SpareValues getSpareValues() const { return {gpiSpareShort1, gpiSpareShort2, gpiSpareInt1, gpiSpareInt2}; }
    void setSpareValues(const SpareValues& values);
    uint8_t getPlanByte2() const { return gpiPlanByte2; }
    void setPlanByte2(uint8_t value) { gpiPlanByte2 = value; }
    double getPickDistance() const { return gpiPickDistance; }
    void setPickDistance(double distance) { gpiPickDistance = distance; }
    int16_t getDimensionLength() const { return gpiDimensionLength; }
    void setDimensionLength(int16_t length) { gpiDimensionLength = length; }
    int32_t getWallResizeAbout() const { return gpiWallResizeAbout; }
    const std::array<uint8_t, 3>& getLightLevels() const { return gpiLightLevels; }
    const std::array<uint8_t, 3>& getTailBytes() const { return gpiTailBytes; }
    uint8_t getLegacyPlanByte1() const { return gpiLegacyPlanByte1; }
    uint8_t getLegacyPlanByte2() const { return gpiLegacyPlanByte2; }
    // What the plan's default window and doors are made with: the casing
    // width in fine units (255: the casings follow the default object's),
    // held in the first of the two bytes above, and the window type code
    // (Double Hung unless an old floor said otherwise), held in the second.
    uint8_t getDefaultCasingSize() const { return gpiLegacyPlanByte1; }
    uint8_t getDefaultWindowType() const { return gpiLegacyPlanByte2; }
    void setLegacyPlanBytes(uint8_t first, uint8_t second)
    {
        gpiLegacyPlanByte1 = first;
        gpiLegacyPlanByte2 = second;
    }
    // The settings that old floors kept for themselves.
    struct LegacySettings {
        int16_t countSetting;
        int16_t autoDimensionRoomArea;
        double arrowScrollDistance;
        double defaultLengthA, defaultLengthB, defaultLengthC, defaultLengthD, defaultLengthE;
        uint8_t planByteSetting;
        int16_t openingSetting;
        uint8_t openingFlags;
        int16_t creatorProduct;
        int16_t creatorVersion;
    };
    void takeLegacySettings(const LegacySettings& settings);

    userInfo& getUserInfo() { return *gpiUserInfo; }
    userInfo& getSecondUserInfo() { return *gpiSecondUserInfo; }

    // --- Tables of the defaults -------------------------------------------------
    BackdropSettings& get3DDisplay() { return *gpi3DDisplay; }
    // Takes the colour, the flags and the object-kind map of the record.
    void set3DDisplay(const BackdropSettings& record);
    Backdrop& getBackdrop() { return *gpiBackdrop; }
    MaterialListSettings& getMaterialListSettings() { return *gpiMaterialListSettings; }
    ActivitySessionList& getActivityLog() { return *gpiActivityLog; }
    editGrid& getSnapGrid() { return *gpiSnapGrid; }
    editGrid& getReferenceGrid() { return *gpiReferenceGrid; }
    // The names of the preset layer sets.
    layerSetDefaults& getLayerSettings() { return *gpiLayerSettings; }
    const layerSetDefaults& getLayerSettings() const { return *gpiLayerSettings; }
    lineStyleList& getLineStyles() { return *gpiLineStyles; }
    // How many line styles the line panel of the object dialogs offers: the
    // table's entries, at most 5.
    uint16_t getOfferedLineStyleCount() const;
    TempDimenDefaults& getTempDimenDefaults() { return *gpiTempDimenDefaults; }
    NumberFormat& getNumberFormat() { return *gpiNumberFormat; }
    roofParms& getRoofDefaults() { return *gpiRoofDefaults; }
    // Takes over roof defaults (null keeps the current ones).
    void setRoofDefaults(std::unique_ptr<roofParms> roof);
    wallFrameSpec* getWallFrameSpec() const { return gpiWallFrameSpec.get(); }
    trussFrameSpec* getTrussFrameSpecs() const { return gpiTrussFrameSpecs.get(); }
    SparsePtrArray<lobject*>* getMaterialCategories() const { return gpiMaterialCategories.get(); }
    // Makes the category table when there is none.
    SparsePtrArray<lobject*>& ensureMaterialCategories();
    SparsePtrArray<cadBlock*>& getCadBlocks() { return gpiCadBlocks; }
    // Adds a block definition (owned from then on) at the first free slot,
    // which becomes its number; its name is made unique among the blocks'
    // names unless it keeps a fixed one, and it joins the document. With
    // reuseEqual a block equal to one in the list is not stored but takes
    // that block's number, and false is answered. Null is a failed check.
    bool addCadBlock(cadBlock* block, bool reuseEqual);
    // The first block of the list other than the given one that is equal to
    // it (draws the same); null for none.
    cadBlock* findSameBlock(const cadBlock& block);

    // The 3D symbol definitions by id.
    const std::map<int32_t, std::unique_ptr<sym3DDxf>>& getSymbolDxfMap() const { return gpiSymbolDxfMap; }
    // The definition of a block of a DXF file, loaded on first use and then
    // answered from the name cache; null (with a message) when the file is
    // missing.
    sym3DDxf* getSymbolDxf(const std::string& fileName, const std::string& blockName);
    // The id of an equal definition in the map; else a copy is stored under
    // the smallest free id, which is answered.
    int32_t addSymbolDxf(const sym3DDxf& definition);
    // Stores a copy under the id; an id in use is an internal error and
    // changes nothing.
    void setSymbolDxf(const sym3DDxf& definition, int32_t id);
    // The entry of the id, made empty when missing.
    sym3DDxf& getSymbolDxfEntry(int32_t id);
    int16_t getFilePatternCount() const { return static_cast<int16_t>(gpiFilePatterns.size()); }
    // Pattern index; null outside the array.
    filePattern* getFilePattern(int32_t index) const;
    // Appends a pattern and answers its index. Each addition makes room for
    // ten entries more than the table held.
    int32_t addFilePattern(std::unique_ptr<filePattern> pattern);
    // The entries the table has room for.
    int32_t getFilePatternSlots() const { return gpiFilePatternSlots; }
    // Reads the table of file patterns from the current record of an old
    // plan file, then, for each entry that says so, its pattern and name
    // from the records after it. Damage is reported: an entry cut off by it
    // is not kept, the entries before it are, and a table of which no entry
    // could be read leaves the one held as it was. Answers the number of
    // entries read.
    int32_t readLegacyFilePatterns(pictIO& file);
    // Fill pattern numbers from 20 up name the file patterns of their
    // document. A number of the source defaults becomes the number of the
    // target's equal pattern (a copy is added when it has none); numbers below
    // 20, numbers naming no pattern and numbers within one document stay.
    static void copyFilePatternReference(int16_t& patternNumber, genPlanInfo& target, genPlanInfo& source);
    fontTable* getLegacyFontTable() const { return gpiLegacyFontTable.get(); }
    // The table of fonts by number, made on first need while old files are
    // read.
    fontTable& ensureLegacyFontTable();

    // --- Default objects --------------------------------------------------------
    // The default object of a kind (0 to 37); null for an empty slot.
    lobject* getDefaultObject(int kind) const;
    // Puts an object (owned from then on) into its slot; the old one is
    // deleted.
    void setDefaultObject(int kind, lobject* object);
    int32_t getDefaultObjectSlotCount() const { return static_cast<int32_t>(gpiDefaultObjects.size()); }
    // Deletes every default object; the slots stay.
    void deleteDefaultObjects();
    // The name of a default kind; empty outside 0 to 37.
    static std::string getDefaultName(int kind);
    // The kind a default-settings command edits (0 for any other command),
    // and the command of a kind (-1 for any other kind).
    static int getDefaultKindForCommand(int32_t command);
    static int32_t getCommandForDefaultKind(int kind);
    bool hasDefault(int kind) const;
    // The default of a kind, made first when its slot is empty.
    lobject* getDefault(int kind);
    // The default of a kind as the class it must be (door, window, wall,
    // light, text and the others), made first when its slot is empty. Throws
    // VixException 272000004 with "obj" when there is none and "tobj" when it
    // is of another class. The const form makes nothing.
    template <class T>
    T& getDefaultAs(int kind)
    {
        return castDefault<T>(getDefault(kind), false);
    }
    template <class T>
    const T& getDefaultAs(int kind) const
    {
        checkDefaultSlots();
        return castDefault<T>(getDefaultObject(kind), true);
    }
    // Makes the default of a kind 1 to 37 when its slot is empty.
    void makeDefault(int kind);
    // The default of a kind as a schedule, made when missing; a schedule
    // without a document joins the defaults' document. Null (a failed
    // check) when the default is no schedule.
    schedule* getDefaultSchedule(int kind);
    // The retaining-wall commands make sure of the foundation default; 0 for
    // every command.
    int32_t onCommand(int32_t command);
    // Repairs the default walls and the default camera of files older than
    // the version: the railing and deck railing take their first fix-up flag
    // and option bit 3, the fence both fix-up flags and its newer options;
    // the camera's old value is cleared.
    void fixLegacyDefaultObjects(int32_t version);
    // The wall framing's three opening values go into the default doors and
    // the default window; nothing while the plan has no wall framing settings.
    void applyFramingToOpenings();
    // Reads the array of object labels in the current record of an old plan
    // file: labels "D" go to the default door schedule, labels "W" to the
    // default window schedule, others are dropped. Answers the labels read.
    int32_t readLegacyObjectLabels(pictIO& file);

    // --- Plan materials -------------------------------------------------------
    static constexpr int kDefaultMaterialCount = 43;
    static constexpr int16_t kNoMaterial = static_cast<int16_t>(0x8000);
    // The default material number of an object kind; unset (0x8000) for a
    // kind outside the table.
    int16_t getDefaultMaterialNumber(int kind) const;
    void setDefaultMaterialNumber(int kind, int16_t number);
    // The table in the current form: 43 numbers in kind order, the kinds
    // without a name as -1.
    void writeDefaultMaterialNumbers(baseIOStream& stream);
    // The table of any version: older ones store a count first (48 values
    // without one before that), and kinds added later take the number of an
    // older kind.
    void readDefaultMaterialNumbers(baseIOStream& stream);
    bool areDefaultMaterialsRead() const { return gpiDefaultMaterialsRead != 0; }

    // The material table of the document.
    materialTable& getMaterialTable() { return mMaterials; }
    const materialTable& getMaterialTable() const { return mMaterials; }
    // The description of material number n; null for "no material" (any
    // number with bit 15 set) and beyond the table.
    matDesc* getMatDesc(int16_t n) const { return mMaterials.getPtr(n); }
    matDesc* getDefaultMatDesc(int16_t n) const { return mMaterials.getPtr(n); }
    std::shared_ptr<matDesc> getDefaultMaterial(int16_t n) const { return mMaterials.get(n); }
    void setDefaultMaterial(int16_t n, std::shared_ptr<matDesc> material) { mMaterials.set(n, std::move(material)); }
    // Places a material in the table (with reuse in a free entry from 43 on);
    // false for none.
    bool addDefaultMaterial(std::shared_ptr<matDesc> material, bool reuse = false)
    {
        return mMaterials.add(std::move(material), reuse);
    }
    // Appends a description; false for none.
    bool addSharedMaterial(std::shared_ptr<matDesc> material) { return addDefaultMaterial(std::move(material)); }
    // Appends a description and answers its number (kNoMaterial for none).
    int16_t addMatDesc(std::shared_ptr<matDesc> material);
    // The number of the first material in use equal to the description;
    // without one, a copy is appended and its number answered.
    int16_t addMaterial(const matDesc& material);
    // The same, but the copy goes into the first free entry from 43 on.
    int16_t findOrAddMaterial(const matDesc& material);
    int32_t getMaterialCount() const { return mMaterials.size(); }
    // The number of slots of the table.
    int32_t size() const { return mMaterials.size(); }
    // Replaces the table by a copy of the given one that shares no material
    // with it.
    void restoreMaterials(const materialTable& table) { mMaterials.assign(table); }
    // Adds to the set the number of every table material in use: by these
    // defaults (the default numbers of the object kinds, the default
    // objects, the wall types), by the document's roof settings and floors'
    // room defaults, and by every object of every floor with its material
    // children.
    void collectUsedMaterials(Document& document, std::set<int16_t>& used) const;
    // A material number of the source defaults as a number of the target's:
    // the target's equal material (added when it has none), or 0x8000 when
    // the source has no material of that number.
    static int16_t copyMaterialReference(int16_t reference, genPlanInfo& target, const genPlanInfo& source);
    // Table materials that objects mark as used, each with the part of the
    // object that takes it; a material used by several parts is marked once
    // for each.
    void markMaterialUsed(int16_t number, int32_t part) { mUsedMaterialMarks.emplace(number, part); }
    const std::set<std::pair<int16_t, int32_t>>& getUsedMaterialMarks() const { return mUsedMaterialMarks; }
    void clearUsedMaterialMarks() { mUsedMaterialMarks.clear(); }

    // --- Material categories ------------------------------------------------------
    // Stores the category (owned from then on) in the first free slot, making
    // the list on first use; false for none.
    bool addMaterialCategory(matCategory* category);
    // The slot of the first category named the text, letter case aside; -1
    // without a list, a text or a match.
    int32_t findMaterialCategory(const char* name) const;

    const ArrowDefaults& getArrowDefaults() const { return mArrowDefaults; }
    void setArrowDefaults(const ArrowDefaults& defaults) { mArrowDefaults = defaults; }
    // The framing values of a floor; floors without their own share one set.
    const FramingDefaults& getFramingDefaults(int32_t floor) const;
    void setFramingDefaults(int32_t floor, const FramingDefaults& values);

    // --- Objects shown on several floors ---------------------------------------
    // Each with its floor number; a negative number means every floor. The
    // defaults own them, and managed ones belong to the defaults' document.
    // The floor is the object's own: a light keeps it in itself, and so in
    // the file. Objects of other classes store no floor, so they can only be
    // shared on every floor: asking for one floor is a failed check, and the
    // object is shared on every floor, as it will read back.
    struct SharedObject {
        lobject* object = nullptr;
        int16_t floor = -1;
    };
    const std::vector<SharedObject>& getSharedObjects() const { return gpiSharedObjects; }
    void addSharedObject(lobject* object, int16_t floor);
    // Takes the object out of the list (the caller owns it then); false when
    // it is not there.
    bool takeSharedObject(const lobject* object);

    // The text that follows a room's name on its label (the room label
    // defaults' own text, such as an area).
    const std::string& getRoomLabelSuffix() const { return gpiRoomLabelSuffix; }
    void setRoomLabelSuffix(const std::string& text) { gpiRoomLabelSuffix = text; }

    // --- Layers -----------------------------------------------------------------
    // The document's layer sets; made with a default set.
    MainLayerGroup& getLayerGroup() { return *gpiLayerGroup; }
    const MainLayerGroup& getLayerGroup() const { return *gpiLayerGroup; }

    // --- Wall types ---------------------------------------------------------------
    int32_t getWallTypeCount() const { return static_cast<int32_t>(gpiWallTypes.size()); }
    // The table itself, for the document's wall type link.
    const std::vector<std::shared_ptr<WallType>>& getWallTypeTable() const { return gpiWallTypes; }
    // Wall type i; null outside the list.
    WallType* getWallType(int32_t i) const;
    void addWallType(std::shared_ptr<WallType> type) { gpiWallTypes.push_back(std::move(type)); }
    void clearWallTypes() { gpiWallTypes.clear(); }
    // Wall type |index|, never failing: an empty table is first filled, and
    // an index beyond it answers a shared default type.
    // Inline, as wall layer queries ask for it on every call.
    const WallType& getWallTypeAt(int32_t index)
    {
        const size_t at = index < 0 ? static_cast<size_t>(-static_cast<int64_t>(index)) : static_cast<size_t>(index);
        if (at < gpiWallTypes.size()) {
            return *gpiWallTypes[at];
        }
        return getWallTypeBeyondTable(index);
    }
    // The same for an empty table (filled first) or an index beyond it.
    const WallType& getWallTypeBeyondTable(int32_t index);

    // Loads a wall-layer definition file (an empty path: the program's file
    // of the unit system in force) and merges its types by name; with
    // replace a loaded type takes the place of the one of its name, else the
    // existing one stays. A file that cannot be opened is skipped silently; a
    // damaged one is reported and changes nothing.
    void readWallLayerFile(const std::string& path, bool replace);
    void readWallLayerText1(const std::string& path, bool replace);
    void readWallLayerText2(const std::string& path, bool replace);
    void readWallLayerBinary(const std::string& path, bool replace);
    // Loaded types whose name (letter case aside) the table holds replace
    // those (with replace) or are dropped; the others are appended in order.
    // The loaded names of the types used up are emptied.
    void mergeWallTypes(std::vector<WallType>& loaded, bool replace);
    // The index of a wall type of another document's in this one: the first
    // with the same build-up (materials compared by what they describe) and
    // name, else the first with the same build-up, else a copy appended
    // under a name of its own with its materials taken over.
    int32_t findOrAddWallType(genPlanInfo& other, const WallType& type);
    // Appends the wall types of the array in the current record of an old
    // plan file; answers how many were appended.
    int32_t appendWallTypesFromRecord(pictIO& file);

    // --- Terrain ------------------------------------------------------------------
    // The document's terrain, set and cleared by the terrain itself; not
    // owned and not stored.
    TerrainSpace::Terrain* getTerrain() const { return gpiTerrain; }
    void setTerrain(TerrainSpace::Terrain* terrain) { gpiTerrain = terrain; }

    // --- Completion and conversion steps ----------------------------------------
    // The steps that bring new or older defaults up to date. The tables they
    // complete (default objects, wall types from the wall-layer files,
    // framing settings, material categories, symbol definitions)
    // belong to the defaults' own code; until those tables exist here each
    // step only reports that it ran (document/StepTrace.h).
    void buildLegacyWallLayerMaterials(plan* floorPlan);
    void ensureWallFrameSpec();
    void ensureTrussFrameSpecs();
    // Makes the default category list and gives materials 0 to 64 without a
    // category theirs; false when the document has a list already.
    bool createDefaultMaterialCategories();
    void buildLegacyDefaultMaterials(plan* floorPlan);
    // Hands the numbers of the materials made for the old colours to the
    // process's colour table; false, and the table as it was, when these
    // defaults made none.
    bool updateClr2Matl() const;
    void ensureWallTypes(int32_t version);
    void ensureDefaultObjects();
    // Default walls of old files: the plain and the kind-23 walls take their
    // first fix-up option and option bit 3; the kind-15 wall takes both
    // fix-up options, loses option bits 0 and 3 and takes option bit 10.
    void fixLegacyDefaultWalls();
    void purgeSymbolDxfMap();
    void normalizeMaterialKinds();
    void makeMaterialNamesUnique();
    void initUserInfoFromPreferences();

private:
    // The stream steps of the items whose layout changed over the versions.
    void writeItems(baseIOStream& stream);
    void readItems(baseIOStream& stream);
    void readDisplayAndBackdrop(baseIOStream& stream, int32_t v);
    void readDefaultObjects(baseIOStream& stream, int32_t v);
    void readScheduleMap(baseIOStream& stream);
    void readTables(baseIOStream& stream, int32_t v);
    void readSharedObjects(baseIOStream& stream, int32_t v);
    void readSettings(baseIOStream& stream, int32_t v);
    void readDimensionSettings(baseIOStream& stream, int32_t v);
    void readTail(baseIOStream& stream, int32_t v);
    void applyVersionDefaults(int32_t v);
    void setGridDefaults(bool isLayout, bool metric);
    void writeSharedObjects(baseIOStream& stream);
    void readWallLayerText(const std::string& path, bool replace, int form);
    // Reports when the default objects do not have their 38 slots.
    bool checkDefaultSlots() const;
    template <class T>
    static T& castDefault(lobject* object, bool constForm)
    {
        if (object == nullptr) {
            throwDefaultMissing(false, constForm);
        }
        T* typed = dynamic_cast<T*>(object);
        if (typed == nullptr) {
            throwDefaultMissing(true, constForm);
        }
        return *typed;
    }
    [[noreturn]] static void throwDefaultMissing(bool otherClass, bool constForm);
    void writeFilePatterns(baseIOStream& stream);
    void deleteCadBlocks();
    // Shared objects read from a file join the document.
    void attachSharedObjects(baseIOStream& stream);
    void deleteSharedObjects();

    Document* mDocument;
    std::unique_ptr<MainLayerGroup> gpiLayerGroup;
    std::string gpiRoomLabelSuffix;
    std::vector<std::shared_ptr<WallType>> gpiWallTypes;
    std::vector<SharedObject> gpiSharedObjects;
    ArrowDefaults mArrowDefaults;
    FramingDefaults mSharedFraming;
    std::vector<FramingDefaults> mFraming;
    std::bitset<kDisplayOptionCount> gpiDisplayOptions;
    static size_t optionIndex(int n);
    // Kinds added by later versions take the numbers of older kinds.
    void fillDefaultMaterialsForVersion(int32_t version);
    void markUnnamedMaterialKinds();

    int16_t gpiOpeningClearance = 0;
    uint8_t gpiWindowLayer = 0;
    int16_t gpiDefaultWallType1 = 0;
    int16_t gpiDefaultWallType2 = 0;
    std::array<int16_t, 8> gpiNominalWallThicknesses{32, 64, 96, 128, 50, 100, 150, 200};
    materialTable mMaterials;
    std::set<std::pair<int16_t, int32_t>> mUsedMaterialMarks;
    std::array<int16_t, kDefaultMaterialCount> gpiDefaultMaterialNumbers;
    uint8_t gpiDefaultMaterialsRead = 0;
    // The material made for each old colour index (not stored: old files
    // make them again when read).
    std::array<int16_t, 40> gpiLegacyColourMaterials{};
    bool gpiLegacyColourMaterialsMade = false;
    uint8_t gpiBuildFlags = kFasciaValid;
    std::string gpiSavedBy;
    int16_t gpiCreatorVersion = kCreatorVersion;
    int16_t gpiCreatorProduct = kCreatorProduct;
    int16_t gpiCountSetting = 1;
    int16_t gpiAutoDimensionRoomArea = 10;
    double gpiArrowScrollDistance = 0.0;
    double gpiDefaultLengthA = 0.0;
    double gpiDefaultLengthB = 0.0;
    double gpiDefaultLengthC = 0.0;
    double gpiDefaultLengthD = 0.0;
    double gpiDefaultLengthE = 0.0;
    uint8_t gpiPlanByteSetting = 0;
    int16_t gpiOpeningSetting = 0;
    uint8_t gpiOpeningFlags = 0;
    double gpiPickDistance = 0.0;
    int16_t gpiDimensionLength = 0;
    int32_t gpiWallResizeAbout = 1;
    std::unique_ptr<userInfo> gpiUserInfo;
    std::unique_ptr<userInfo> gpiSecondUserInfo;
    int16_t gpiSpareShort1 = 0;
    std::array<double, 8> gpiExtraAngles{};
    std::array<uint8_t, 3> gpiLightLevels{63, 72, 37};
    int32_t gpiSpareInt1 = 0;
    int16_t gpiSpareShort2 = 0;
    int32_t gpiSpareInt2 = 0;
    uint8_t gpiPlanByte2 = 0;
    uint8_t gpiLegacyPlanByte1 = 0;
    uint8_t gpiLegacyPlanByte2 = 7;
    std::array<uint8_t, 3> gpiTailBytes{1, 0, 0};

    std::unique_ptr<SparsePtrArray<lobject*>> gpiMaterialCategories;
    std::unique_ptr<roofParms> gpiRoofDefaults;
    std::unique_ptr<ActivitySessionList> gpiActivityLog;
    std::unique_ptr<lineStyleList> gpiLineStyles;
    std::unique_ptr<fontTable> gpiLegacyFontTable;
    std::unique_ptr<wallFrameSpec> gpiWallFrameSpec;
    // The settings of the two truss framings, made together.
    std::unique_ptr<trussFrameSpec[]> gpiTrussFrameSpecs;
    SparsePtrArray<cadBlock*> gpiCadBlocks;
    std::map<int32_t, std::unique_ptr<sym3DDxf>> gpiSymbolDxfMap;
    // File name + ":" + block name to the id of the definition loaded for
    // them; not stored.
    std::map<std::string, int32_t> mSymbolNameCache;
    std::unique_ptr<editGrid> gpiReferenceGrid;
    std::unique_ptr<editGrid> gpiSnapGrid;
    std::unique_ptr<layerSetDefaults> gpiLayerSettings;
    std::vector<std::unique_ptr<filePattern>> gpiFilePatterns;
    int32_t gpiFilePatternSlots = 0;
    std::unique_ptr<Backdrop> gpiBackdrop;
    std::unique_ptr<BackdropSettings> gpi3DDisplay;
    std::unique_ptr<MaterialListSettings> gpiMaterialListSettings;
    std::vector<lobject*> gpiDefaultObjects;
    std::unique_ptr<TempDimenDefaults> gpiTempDimenDefaults;
    std::unique_ptr<NumberFormat> gpiNumberFormat;
    TerrainSpace::Terrain* gpiTerrain = nullptr;

public:
    // --- Cabinet defaults (cabinets/CabinetDefaults.cpp) ---------------------------------
    // The plan's cabinet defaults record, made when missing; a failed check
    // "tobj" and null when the default object is of another class.
    defCabData* getDefaultCabinetData();
};
