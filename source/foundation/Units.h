#pragma once
// The unit system of the current document and the table of named units.
//
// An imperial document keeps lengths in inches and counts integer lengths in
// sixteenths of an inch; a metric document keeps centimetres and counts
// millimetres. The globals below describe the system that is current; they
// follow the current document (setMetricUnits) and are read at the moment a
// value is needed, never cached. Each thread has its own current system: the
// main thread's follows the current document, and a thread that reads objects
// (a library loader) takes the system of the stream it reads, so that threads
// reading documents of different systems side by side do not disturb each
// other. A thread starts in the imperial system.
//
// unitConv is the table of named display units ("in", "sq ft", "kg" ...) with
// their factors to SI units, filled from "units.dat" at start-up and completed
// with the built-in units. Every conversion between a display unit and the
// model unit goes through it.
#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

// --- The current unit system (initially imperial) -------------------------

// Each thread's unit system. The library is loaded with the program, so its
// thread-local values can live in the initial block, read without a call per
// access: readers switch the unit system around every object they read. They
// are constant-initialised (constinit), so no access asks first whether the
// thread's copy still needs setting up.
#define OLVARO_UNITS_TLS __attribute__((tls_model("initial-exec")))

extern thread_local constinit int16_t gUseMetric OLVARO_UNITS_TLS;          // 1 while the metric system is current
extern thread_local constinit int16_t gLengthSubdivisions OLVARO_UNITS_TLS; // integer length steps per model unit (16 or 10)
extern thread_local constinit double gFineIncrement OLVARO_UNITS_TLS;       // one integer length step in model units
extern thread_local constinit double gHalfFineIncrement OLVARO_UNITS_TLS;   // half of that step
extern thread_local constinit double gRoundUnitsPerInch OLVARO_UNITS_TLS;   // a rounded inch in model units (1 or 2.5)
extern thread_local constinit double gUnitsPerInch OLVARO_UNITS_TLS;        // model units per inch (1 or 2.54)
extern thread_local constinit int16_t gUnitsPerFoot OLVARO_UNITS_TLS;       // model units per rounded foot (12 or 30)
extern thread_local constinit int16_t gStepsPerInch OLVARO_UNITS_TLS;       // integer length steps per rounded inch (16 or 25)
extern thread_local constinit int16_t gAreaFactor OLVARO_UNITS_TLS;         // area ratio of area quantities (144 or 100)
extern thread_local constinit double gAreaDivisor OLVARO_UNITS_TLS;         // area divisor of materials quantities (466.56 or 10000)
extern thread_local constinit double gPickDistance OLVARO_UNITS_TLS;        // distance within which a click picks a wall, in model units

// Switches the globals to the metric or the imperial values. True when that
// changed something, false when the requested system was already current.
bool setMetricUnits(bool metric);

// Switches the unit system for its lifetime, for example to that of a document
// being read, and switches back to the remembered system on every way out.
// Inline, as readers make one around every object they read and the system
// rarely differs: then neither end calls setMetricUnits.
class UnitSystemGuard {
public:
    explicit UnitSystemGuard(bool metric) : mRememberedMetric(gUseMetric != 0)
    {
        if (metric != mRememberedMetric) {
            setMetricUnits(metric);
        }
    }
    ~UnitSystemGuard() { restore(); }
    UnitSystemGuard(const UnitSystemGuard&) = delete;
    UnitSystemGuard& operator=(const UnitSystemGuard&) = delete;

    // Switches back now; the result of that setMetricUnits call. Later calls
    // and the destructor do nothing more.
    bool restore()
    {
        if (mRestored) {
            return false;
        }
        mRestored = true;
        return (gUseMetric != 0) != mRememberedMetric && setMetricUnits(mRememberedMetric);
    }

private:
    bool mRememberedMetric;
    bool mRestored = false;
};

// --- The unit table -----------------------------------------------------

// Indexes of the default unit names (string 10100 of the string table).
enum DefaultUnitIndex : int {
    kUnitInch = 0,
    kUnitMillimetre = 1,
    kUnitCentimetre = 2,
    kUnitFoot = 3,
    kUnitMetre = 4,
    kUnitDecimetre = 5,
    kUnitYard = 6,
    kUnitSquareInch = 7,
    kUnitSquareCentimetre = 8,
    kUnitSquareFoot = 9,
    kUnitSquareMetre = 10,
    kUnitHundredthSquareMetre = 11,
    kUnitSquareDecimetre = 12,
    kUnitSquareMillimetre = 13,
    kUnitSquareYard = 14,
    kUnitCubicInch = 15,
    kUnitCubicCentimetre = 16,
    kUnitCubicFoot = 17,
    kUnitCubicMetre = 18,
    kUnitHundredthCubicMetre = 19,
    kUnitCubicDecimetre = 20,
    kUnitCubicMillimetre = 21,
    kUnitCubicYard = 22,
    kUnitHundredthCubicYard = 23,
    kUnitPound = 24,
    kUnitKilogram = 25,
    kDefaultUnitCount = 26
};

// One named unit.
class unitDefinition {
public:
    using Kind = std::array<int32_t, 3>;

    static constexpr Kind kLength = {1, 0, 0};
    static constexpr Kind kArea = {2, 0, 0};
    static constexpr Kind kVolume = {3, 0, 0};

    unitDefinition() = default;
    unitDefinition(const Kind& kind, double toSI, uint8_t unitFlag, uint8_t preferred)
        : mKind(kind), mToSI(toSI), mUnitFlag(unitFlag), mPreferred(preferred)
    {
    }

    // A value in this unit's SI unit expressed in this unit.
    double fromSI(double value) const;

    // Two units convert into each other only when their kinds are equal.
    bool sameKind(const unitDefinition& other) const { return mKind == other.mKind; }
    // Same kind and exactly the same factor: names of one unit.
    bool sameGroup(const unitDefinition& other) const { return sameKind(other) && mToSI == other.mToSI; }

    Kind mKind = {0, 0, 0};
    double mToSI = 1.0;     // factor to the SI unit (metre, square metre, cubic metre ...)
    uint8_t mUnitFlag = 0;  // kept for the unit dialogs; the table does not interpret it
    uint8_t mPreferred = 0; // the preferred name of its group
};

class unitConv {
public:
    // Loads the default unit names from the string table.
    unitConv();
    unitConv(const unitConv&) = delete;
    unitConv& operator=(const unitConv&) = delete;

    // Default unit name of an index (0 .. kDefaultUnitCount - 1; others give index 0).
    const std::string& getUnitName(int index) const;

    // Creates or overwrites the named unit and keeps one preferred name per group.
    void addUnit(int32_t kind1, int32_t kind2, int32_t kind3, const std::string& name, double toSI,
                 uint8_t unitFlag, uint8_t preferred);

    unitDefinition* find(const std::string& name);
    const unitDefinition* find(const std::string& name) const;

    // out = value converted between the named units. False (out unchanged) when
    // a name is unknown or the kinds differ.
    bool convert(const std::string& fromName, const std::string& toName, double value, double* out) const;
    static bool convertBetween(const unitDefinition& from, const unitDefinition& to, double value, double* out);

    // The preferred name of the named unit's group. False (out unchanged) when
    // the name is unknown or its group has no preferred name.
    bool preferredName(const std::string& name, std::string& out) const;

    // The preferred name of a default unit (indexes 1, 2, 3, 4, 7, 8, 9, 10, 15,
    // 16, 17 and 18; any other index stands for 0).
    const std::string& defaultUnitName(int index);

    // The model units of the current unit system.
    const std::string& modelLengthUnit();
    const std::string& modelAreaUnit();
    const std::string& modelVolumeUnit();

    // The names of all units of the entry's kind (only preferred ones when
    // asked), in natural order. True when any was found.
    bool listUnitsOfKind(const unitDefinition& entry, std::vector<std::string>& out, bool preferredOnly) const;
    bool listUnitsLike(const std::string& name, std::vector<std::string>& out, bool preferredOnly) const;

    // Adds the built-in units whose names are not in the table yet.
    void addBuiltInUnits();

    const std::map<std::string, unitDefinition>& units() const { return mUnits; }

private:
    void updatePreferred(const std::string& name, const unitDefinition& definition);
    // Gives the group of the definition a preferred name when it has none.
    void ensurePreferred(const unitDefinition& group);

    // The names of one group (same kind, same factor), in name order, so that
    // adding a unit looks at its own group only instead of the whole table.
    // A factor that is no number belongs to no group, as sameGroup says.
    struct GroupKey {
        unitDefinition::Kind kind;
        double toSI;
        bool operator<(const GroupKey& other) const
        {
            return kind != other.kind ? kind < other.kind : toSI < other.toSI;
        }
    };
    // The names of a group and, among them, those marked preferred (one,
    // once the table is built), so that no addition walks a whole group.
    struct GroupNames {
        std::set<std::string> names;
        std::set<std::string> preferred;
    };
    GroupNames* groupOf(const unitDefinition& definition);
    const GroupNames* groupOf(const unitDefinition& definition) const;
    void markPreferred(GroupNames& group, const std::string& name, bool preferred);

    std::map<std::string, unitDefinition> mUnits;
    std::map<GroupKey, GroupNames> mGroups;
    std::vector<std::string> mDefaultNames;
    // The names handed out by defaultUnitName, kept for as long as the table.
    std::map<int, std::string> mDefaultNameCache;
};

// The process's unit table, created on first use.
unitConv& getUnitConv();

// Reads a "units.dat" file into the table, then adds the built-in units. A
// missing file leaves the built-in units alone.
void readUnitsFile(const std::filesystem::path& path, unitConv& table);
void readUnitsFile(const std::filesystem::path& path);
