#pragma once
// The per-plan defaults of a document: its display options, the stamp of the
// program that made the file, its build flags, its length and distance
// settings, its contact records and its plan materials.
#include <array>
#include <bitset>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/rgbColor.h"
#include "document/subDocInfo.h"
#include "document/userInfo.h"
#include "model/PendingObject.h"

class MainLayerGroup;
class WallType;
class matDesc;
class plan;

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

class genPlanInfo : public PendingObject<genPlanInfo, "genPlanInfo", 210>, public subDocInfo {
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

    // The stored form, in the tagged-object frame of its own: identity, the
    // object part, the sheet header, the creator stamp, the options and the
    // build flags. Reading steps over whatever a record holds beyond them.
    baseIOStream& write(baseIOStream& stream) override;
    baseIOStream& read(baseIOStream& stream) override;

    // --- Display options ------------------------------------------------------
    // Option n; n of 128 or more (or negative) throws std::out_of_range.
    bool hasDisplayOption(int n) const { return gpiDisplayOptions.test(optionIndex(n)); }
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
    double getPickDistance() const { return gpiPickDistance; }
    void setPickDistance(double distance) { gpiPickDistance = distance; }
    int16_t getDimensionLength() const { return gpiDimensionLength; }
    void setDimensionLength(int16_t length) { gpiDimensionLength = length; }
    int32_t getWallResizeAbout() const { return gpiWallResizeAbout; }
    const std::array<uint8_t, 3>& getLightLevels() const { return gpiLightLevels; }
    const std::array<uint8_t, 3>& getTailBytes() const { return gpiTailBytes; }
    uint8_t getLegacyPlanByte1() const { return gpiLegacyPlanByte1; }
    uint8_t getLegacyPlanByte2() const { return gpiLegacyPlanByte2; }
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

    // The description of material number n; null for "no material" (any
    // number with bit 15 set) and beyond the list.
    matDesc* getMatDesc(int16_t n) const;
    // Appends a description and answers its number.
    int16_t addMatDesc(std::shared_ptr<matDesc> material);
    // The number of the first material not deleted that is the same as the
    // description; without one, a copy is appended and its number answered.
    int16_t addMaterial(const matDesc& material);
    int32_t getMaterialCount() const { return static_cast<int32_t>(mMaterials.size()); }

    const ArrowDefaults& getArrowDefaults() const { return mArrowDefaults; }
    void setArrowDefaults(const ArrowDefaults& defaults) { mArrowDefaults = defaults; }
    // The framing values of a floor; floors without their own share one set.
    const FramingDefaults& getFramingDefaults(int32_t floor) const;
    void setFramingDefaults(int32_t floor, const FramingDefaults& values);

    // --- Objects shown on several floors ---------------------------------------
    // Each with its floor number; a negative number means every floor. The
    // defaults own them.
    struct SharedObject {
        lobject* object = nullptr;
        int16_t floor = -1;
    };
    const std::vector<SharedObject>& getSharedObjects() const { return gpiSharedObjects; }
    void addSharedObject(lobject* object, int16_t floor) { gpiSharedObjects.push_back({object, floor}); }

    // --- Layers -----------------------------------------------------------------
    // The document's layer sets; made with a default set.
    MainLayerGroup& getLayerGroup() { return *gpiLayerGroup; }
    const MainLayerGroup& getLayerGroup() const { return *gpiLayerGroup; }

    // --- Wall types ---------------------------------------------------------------
    int32_t getWallTypeCount() const { return static_cast<int32_t>(gpiWallTypes.size()); }
    // Wall type i; null outside the list.
    WallType* getWallType(int32_t i) const;
    void addWallType(std::shared_ptr<WallType> type) { gpiWallTypes.push_back(std::move(type)); }

    // --- Completion and conversion steps ----------------------------------------
    // The steps that bring new or older defaults up to date. The tables they
    // complete (default objects, wall types from the wall-layer files,
    // framing specifications, material categories, symbol definitions)
    // belong to the defaults' own code; until those tables exist here each
    // step only reports that it ran (document/StepTrace.h).
    void buildLegacyWallLayerMaterials(plan* floorPlan);
    void ensureWallFrameSpec();
    void ensureTrussFrameSpecs();
    void createDefaultMaterialCategories();
    void buildLegacyDefaultMaterials(plan* floorPlan);
    void ensureWallTypes(int32_t version);
    void ensureDefaultObjects();
    void purgeSymbolDxfMap();
    void normalizeMaterialKinds();
    void makeMaterialNamesUnique();
    void initUserInfoFromPreferences();

private:
    std::unique_ptr<MainLayerGroup> gpiLayerGroup;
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

    int16_t gpiDefaultWallType1 = 0;
    int16_t gpiDefaultWallType2 = 0;
    std::array<int16_t, 8> gpiNominalWallThicknesses{32, 64, 96, 128, 50, 100, 150, 200};
    std::vector<std::shared_ptr<matDesc>> mMaterials;
    std::array<int16_t, kDefaultMaterialCount> gpiDefaultMaterialNumbers;
    uint8_t gpiDefaultMaterialsRead = 0;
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
};
