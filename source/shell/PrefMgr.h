#pragma once
// The preference manager: the program's 232 numbered preferences, their
// defaults, typed access by number, and the load and save passes over the
// settings store. Fixed-width values live in the value table; records, texts
// and streamed objects are owned by the manager and reached by number.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/prefValueTable.h"

class baseIOStream;
class rgbColor;
namespace host {
class SettingsStore;
}

// Preference numbers read by name in code.
constexpr int kPrefVersion = 0;
constexpr int kPrefTextFont = 2;
constexpr int kPrefDimensionFont = 3;
constexpr int kPrefMaterialsFont = 4;
constexpr int kPrefAutosave = 5;
constexpr int kPrefMetric = 6;
constexpr int kPrefWindowPlacement = 7;
constexpr int kPrefBackgroundColor = 8;
// The settings of the polygon-shaped deck tool.
constexpr int kPrefPolygonInfoForDecks = 192;
constexpr int kPrefFloatError = 9;
constexpr int kPrefMaterialCategories = 19;
constexpr int kPrefMasterCategories = 21;
constexpr int kPrefMasterPath = 22;
constexpr int kPrefCadSnapDist = 28;
constexpr int kPrefCadSnapHistory = 29;
constexpr int kPrefCadSnapIndicatorSize = 30;
constexpr int kPrefCadSnapIndicatorColor = 31;
constexpr int kPrefCadSnapExtensionColor = 32;
constexpr int kPrefCadSnapToEndPoints = 33;
constexpr int kPrefCadSnapToMidPoints = 34;
constexpr int kPrefCadSnapToCenter = 35;
constexpr int kPrefCadSnapToQuadrant = 36;
constexpr int kPrefCadSnapToObject = 37;
constexpr int kPrefCadSnapToTangents = 38;
constexpr int kPrefCadSnapToPerpendicular = 39;
constexpr int kPrefCadSnapToPoints = 40;
constexpr int kPrefCadSnapToIntersections = 41;
constexpr int kPrefCadSnapToOrthogonal = 42;
constexpr int kPrefCadRestricted = 43;
constexpr int kPrefTempPath = 55;
constexpr int kPrefLibraryPath = 56;
constexpr int kPrefCoreLibraryPath = 57;
constexpr int kPrefPatternPath = 58;
constexpr int kPrefBackdropPath = 59;
constexpr int kPrefTexturePath = 60;
constexpr int kPrefImagePath = 61;
constexpr int kPrefThickLines = 63;
constexpr int kPrefFileMenuCount = 70;
constexpr int kPrefUndoLevels = 81;
constexpr int kPrefMovingColor = 77;
constexpr int kPrefDoubleBuffer2D = 88;
constexpr int kPrefDoubleBuffer3D = 89;
constexpr int kPrefPatternImportDirectory = 100;
constexpr int kPrefPrintInColor = 121;
constexpr int kPrefUndoPath = 130;
constexpr int kPrefLastPlanDatabase = 131;
constexpr int kPrefLibraryBrowserAttributes = 132;
constexpr int kPrefSelectHandleSize = 133;
constexpr int kPrefShowDrawTime = 135;
constexpr int kPrefV8CompatibleTextEnter = 136;
constexpr int kPrefHandleFillColor = 138;
constexpr int kPrefLibraryWindowDocking = 139;
constexpr int kPrefUndoDelay = 142;
constexpr int kPrefBackupFrequency = 143;
constexpr int kPrefUserSettingsFolder = 146;
constexpr int kPrefPlanSheetSetup = 148;
constexpr int kPrefLayoutSheetSetup = 150;
constexpr int kPrefLegacyPurgeUnusedLayers = 158;
constexpr int kPrefLegacyPrependLayerNumbers = 159;
constexpr int kPrefLegacyResetLayerNames = 160;
constexpr int kPrefMinTextFilter = 91;
constexpr int kPrefMaxTextFilter = 92;
constexpr int kPrefAlwaysDisplayImagesInColor = 161;
constexpr int kPrefOpenGLVectorView = 210;
constexpr int kPrefAutoChooseFilter = 227;
constexpr int kPrefMinimumDisplayLineWeight = 163;
constexpr int kPrefEditHandleClickableTolerance = 164;
constexpr int kPrefObjectSnappingEnabled = 169;
constexpr int kPrefDefaultDesignerInformation = 176;
constexpr int kPrefSelectionHighlightColor = 185;
constexpr int kPrefLastUpdateCheck = 195;
constexpr int kPrefLastUpgradeCheck = 196;
constexpr int kPrefDisplayInternalErrors = 200;
constexpr int kPrefOrthogonalMovementMode = 204;
constexpr int kPrefMultipleCopyIntervals = 209;
constexpr int kPrefColorOffIsGrayscale = 213;
constexpr int kPrefAllowMultipleLaunch = 216;
constexpr int kPrefUseSpacePartitioning = 220;
constexpr int kPrefDxfDwgExport = 222;
constexpr int kPrefShowWallEnds = 225;
constexpr int kPrefMouseClickTolerance = 228;
constexpr int kPrefUseXorEditFeedback = 229;
constexpr int kPrefPrintPageScale = 231;
constexpr int kPrefPolyEdit = 24;
constexpr int kPrefCadState = 44;
constexpr int kPrefWallEditMode = 97;
constexpr int kPrefBumpingOn = 201;
constexpr int kPrefBumpDistance = 202;
constexpr int kPrefStartEndLineIndicators2 = 206;

// How a preference is kept in memory and in the store.
enum class PrefForm : uint8_t {
    none,     // neither loaded nor saved
    flag,     // 1 byte; stored as a 32-bit 0 or 1
    integer,  // 32-bit
    int16,    // 16-bit; stored sign-extended to 32 bits
    real,     // 8-byte double
    record,   // a fixed record of recordSize bytes, stored as its bytes
    text,     // a text value
    streamed, // an object stored as a stream version and its own data
};

// The class of a streamed preference. Kinds without a class of their own
// here keep the bytes they were stored with and write them back unchanged.
enum class PrefStream : uint8_t { none, colour, barLayout, time, exportOptions, copyIntervals, polygonDeck, sheet, stored };

struct PrefRow {
    int number;
    const char* name; // the value name in the store
    PrefForm form;
    int recordSize;       // bytes of a record
    double defaultNumber; // flags and numbers
    PrefStream stream;
};

// The row of a preference; throws std::out_of_range("Out of range.") outside 0..231.
const PrefRow& getPrefRow(int number);

// A streamed preference's object.
class PrefObject {
public:
    virtual ~PrefObject() = default;
    virtual void read(baseIOStream& stream) = 0;
    virtual void write(baseIOStream& stream) const = 0;
    virtual std::unique_ptr<PrefObject> clone() const = 0;
};

template <class Value>
class PrefValueObject : public PrefObject {
public:
    PrefValueObject() = default;
    explicit PrefValueObject(Value value) : mValue(std::move(value)) {}
    void read(baseIOStream& stream) override { mValue.read(stream); }
    void write(baseIOStream& stream) const override { mValue.write(stream); }
    std::unique_ptr<PrefObject> clone() const override { return std::make_unique<PrefValueObject>(mValue); }
    Value mValue;
};

// Everything a PrefMgr holds, as a copy (for putting the preferences back).
struct PrefState;

class PrefMgr {
public:
    static constexpr int kCount = prefValueTable::kCount;
    static constexpr int kRecentFileSlots = 100;
    // The key of every preference value.
    static constexpr const char* kKeyPath = "Software/Tovel Wendmark Inc/Olvaro/9.0";

    // The plain values (flags and numbers) with their defaults; every other
    // preference is empty until setDefaults or loadAll.
    PrefMgr();
    ~PrefMgr();
    PrefMgr(const PrefMgr&) = delete;
    PrefMgr& operator=(const PrefMgr&) = delete;

    prefValueTable& values() { return mValues; }

    // Typed access, index checked. getBool(-1) answers a byte that reads false.
    uint8_t& getBool(int number);
    bool getFlag(int number);
    void setFlag(int number, bool on);
    void setBool(int number, bool on) { setFlag(number, on); }
    int16_t getShort(int number);
    void setShort(int number, int16_t value);
    int32_t getInt(int number);
    void setInt(int number, int32_t value);
    double getDouble(int number);
    void setDouble(int number, double value);

    // The owned values of records, texts and streamed objects.
    std::vector<uint8_t>& getRecord(int number);
    const std::string& getText(int number);
    void setText(int number, const std::string& text);
    PrefObject* getObject(int number);
    template <class Value>
    Value* getObjectValue(int number)
    {
        auto* object = dynamic_cast<PrefValueObject<Value>*>(getObject(number));
        return object ? &object->mValue : nullptr;
    }

    // A time preference in seconds (0 until one is kept).
    int64_t getStoredTime(int number);
    void setStoredTime(int number, int64_t seconds);

    // A colour preference (its stored colour object, made with its default on
    // first use).
    rgbColor getColor(int number);
    void setColor(int number, const rgbColor& colour);

    // The value name of a number in the store.
    std::string getValueName(int number) const;

    // Back to the program's defaults.
    void setDefaults();
    // The load pass: defaults, then every stored value that is sound.
    void loadAll();
    // The save pass: every saved preference, in one transaction.
    void saveAll();

    // The default of one preference (records, texts and objects included).
    void applyDefault(int number);

    // The recent-file slots (slot 0 the most recent), interned texts or null.
    const char* getRecentFile(int slot) const;
    void setRecentFile(int slot, const char* path);
    // The slots' exchange with the store, inside the load and save passes.
    void readRecentFiles();
    void writeRecentFiles();

    // A copy of every value, and putting such a copy back.
    std::shared_ptr<PrefState> captureState() const;
    void restoreState(const PrefState& state);

private:
    // The value table, after the number's check.
    prefValueTable& checked(int number)
    {
        mValues.checkIndex(number);
        return mValues;
    }
    // The store while a pass runs, else null.
    host::SettingsStore* key() const { return mKey; }
    bool openPreferencesKey(bool forWriting);
    void closePreferencesKey(bool commit);

    bool readBinary(int number, uint8_t* destination, const uint8_t* defaultBytes, size_t size);
    bool readText(int number, std::string& destination, const std::string& defaultText, size_t capacity);
    void readStreamed(int number);
    void writeBinary(int number, const void* bytes, size_t size);
    void writeString(int number, const std::string& text);
    void writeStreamed(int number);
    void loadOne(int number);
    void saveOne(int number);
    int32_t readStoredInt(int number, int32_t defaultValue);

    prefValueTable mValues;
    std::array<std::vector<uint8_t>, kCount> mRecords;
    std::array<std::string, kCount> mTexts;
    std::array<std::unique_ptr<PrefObject>, kCount> mObjects;
    std::array<const char*, kRecentFileSlots> mRecentFiles{};
    host::SettingsStore* mKey = nullptr;
    bool mImagesInColorStored = false;
};

struct PrefState {
    prefValueTable values;
    std::array<std::vector<uint8_t>, PrefMgr::kCount> records;
    std::array<std::string, PrefMgr::kCount> texts;
    std::array<std::unique_ptr<PrefObject>, PrefMgr::kCount> objects;
    std::array<const char*, PrefMgr::kRecentFileSlots> recentFiles{};
};

// The process's preferences.
PrefMgr& getPrefMgr();

// The placement record of preference 7: 19 int32 values, 4 unused bytes and
// the 64-bit time of the last save, little-endian.
struct WindowPlacementRecord {
    static constexpr size_t kSize = 88;
    int32_t values[19] = {};
    int64_t savedTime = 0;

    static WindowPlacementRecord fromBytes(const std::vector<uint8_t>& bytes);
    std::vector<uint8_t> toBytes() const;
    // Values 1 to 19 as numbered in the record (value 1 is the frame's left).
    int32_t& value(int oneBased) { return values[oneBased - 1]; }
};
