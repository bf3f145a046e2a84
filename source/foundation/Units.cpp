/*
 * Switches the calling thread between the imperial and the metric set of unit values, and keeps
 * the table that names display units and converts between them through SI factors. The table is
 * filled from a text file first and from the built-in rows second, so a name the file defines
 * keeps the file's meaning. Every addition goes through addUnit, which files the name under its
 * kind and exact factor and keeps one preferred name in that group. Conversions and lists read the
 * named entries, while preferred names are looked up through the groups.
 */
#include "foundation/Units.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <iterator>
#include <set>
#include <string_view>
#include <system_error>

#include "shell/StringTable.h"
#include "error/MessagingSystem.h"
#include "foundation/StrUtils.h"

// --- The current unit system -------------------------------------------

thread_local constinit int16_t gUseMetric OLVARO_UNITS_TLS = 0;
// The starting values from here to gAreaDivisor repeat kImperial, because setMetricUnits(false)
// does nothing on a thread whose gUseMetric is still 0. A change to one must be made in the other.
thread_local constinit int16_t gLengthSubdivisions OLVARO_UNITS_TLS = 16;
thread_local constinit double gFineIncrement OLVARO_UNITS_TLS = 0.0625;
thread_local constinit double gHalfFineIncrement OLVARO_UNITS_TLS = 0.03125;
thread_local constinit double gRoundUnitsPerInch OLVARO_UNITS_TLS = 1.0;
thread_local constinit double gUnitsPerInch OLVARO_UNITS_TLS = 1.0;
thread_local constinit int16_t gUnitsPerFoot OLVARO_UNITS_TLS = 12;
thread_local constinit int16_t gStepsPerInch OLVARO_UNITS_TLS = 16;
thread_local constinit int16_t gAreaFactor OLVARO_UNITS_TLS = 144;
thread_local constinit double gAreaDivisor OLVARO_UNITS_TLS = 466.56;
// Not part of UnitSystemValues, so a switch of the unit system leaves it as it is.
thread_local constinit double gPickDistance OLVARO_UNITS_TLS = 5.5;

namespace {

struct UnitSystemValues {
    int16_t useMetric;
    int16_t lengthSubdivisions;
    double fineIncrement;
    double halfFineIncrement;
    double roundUnitsPerInch;
    double unitsPerInch;
    int16_t unitsPerFoot;
    int16_t stepsPerInch;
    int16_t areaFactor;
    double areaDivisor;
};

// The fields depend on each other: fineIncrement is 1 / lengthSubdivisions (1 / 16 = 0.0625) and
// halfFineIncrement is half of that.
constexpr UnitSystemValues kImperial = {0, 16, 0.0625, 0.03125, 1.0, 1.0, 12, 16, 144, 466.56};
constexpr UnitSystemValues kMetric = {1, 10, 0.1, 0.05, 2.5, 2.54, 30, 25, 100, 10000.0};

// Writes the calling thread's copies only, so other threads keep their own system.
void applyUnitSystem(const UnitSystemValues& values)
{
    gUseMetric = values.useMetric;
    gLengthSubdivisions = values.lengthSubdivisions;
    gFineIncrement = values.fineIncrement;
    gHalfFineIncrement = values.halfFineIncrement;
    gRoundUnitsPerInch = values.roundUnitsPerInch;
    gUnitsPerInch = values.unitsPerInch;
    gUnitsPerFoot = values.unitsPerFoot;
    gStepsPerInch = values.stepsPerInch;
    gAreaFactor = values.areaFactor;
    gAreaDivisor = values.areaDivisor;
}

} // namespace

// gUseMetric alone decides whether anything has to change, so it must not be set without the
// values that go with it.
bool setMetricUnits(bool metric)
{
    if (metric && gUseMetric == 0) {
        applyUnitSystem(kMetric);
        return true;
    }
    if (!metric && gUseMetric != 0) {
        applyUnitSystem(kImperial);
        return true;
    }
    return false;
}

// --- The unit table -----------------------------------------------------

namespace {

// Reports name the table's source and the lines its users know them by.
constexpr const char* kUnitSource = "unitConv";
constexpr int kAddUnitCheckLine = 167;
constexpr int kFromSICheckLine = 50;

constexpr int kDefaultNamesStringId = 10100;

// getUnitName picks from this list by position, so the names must stand in the order of
// DefaultUnitIndex.
std::vector<std::string> loadDefaultUnitNames()
{
    std::vector<std::string> names;
    loadStringList(kDefaultNamesStringId, kDefaultUnitCount, ',', names);
    return names;
}

bool isDigitInUnits(char c)
{
    return c >= '0' && c <= '9';
}

// Natural order of unit names: runs of digits compare by their numeric value,
// other runs case-insensitively; a name that is a prefix of another sorts
// first, and names that are still equivalent fall back to plain character
// order, so that lists come out the same every time.
int compareRuns(std::string_view a, std::string_view b)
{
    if (!a.empty() && !b.empty() && isDigitInUnits(a.front()) && isDigitInUnits(b.front())) {
        // Leading zeros are dropped so that length can stand for size; a run of zeros only becomes
        // empty and sorts below every other number.
        const auto significant = [](std::string_view run) {
            const size_t first = run.find_first_not_of('0');
            return first == std::string_view::npos ? std::string_view{} : run.substr(first);
        };
        const std::string_view x = significant(a);
        const std::string_view y = significant(b);
        // Without leading zeros the longer number is the larger one: "10" comes after "9". The
        // digits are never turned into an integer, so a long run cannot overflow.
        if (x.size() != y.size()) {
            return x.size() < y.size() ? -1 : 1;
        }
        // With equal lengths, character order is numeric order.
        const int c = x.compare(y);
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        const auto x = static_cast<unsigned char>(toLowerAscii(a[i]));
        const auto y = static_cast<unsigned char>(toLowerAscii(b[i]));
        if (x != y) {
            return x < y ? -1 : 1;
        }
    }
    // One run is the start of the other here, so the shorter goes first: "in" before "inch".
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// Cuts the longest stretch of only digits or only other characters and moves position past it, so
// "cm2" gives "cm" and then "2". The position must lie inside the text, since the character there
// is read at once.
std::string_view nextRun(std::string_view text, size_t& position)
{
    const size_t start = position;
    const bool digits = isDigitInUnits(text[start]);
    while (position < text.size() && isDigitInUnits(text[position]) == digits) {
        ++position;
    }
    return text.substr(start, position - start);
}

// A strict order for std::sort: compares run by run until one pair differs. "a9" comes before
// "a10", because the equal runs "a" are followed by 9 and 10.
bool unitNameLess(const std::string& a, const std::string& b)
{
    size_t i = 0;
    size_t j = 0;
    while (i < a.size() && j < b.size()) {
        const int c = compareRuns(nextRun(a, i), nextRun(b, j));
        if (c != 0) {
            return c < 0;
        }
    }
    if (i < a.size() || j < b.size()) {
        // At most one name has text left here; a is the smaller when it is the one used up, as
        // "cm" is against "cm2".
        return i >= a.size();
    }
    // Reached by names whose runs all count as equal, such as "M" and "m" or "a07" and "a7".
    return a < b;
}

struct BuiltInUnit {
    int nameIndex; // index of the default unit name, or -1 for a fixed name
    // Read only when nameIndex is negative; null in the other rows.
    const char* fixedName;
    unitDefinition::Kind kind;
    // Groups compare factors exactly, so rows that name the same unit must carry the same value:
    // the foot and ' both have 0.3048. The square decimetre and the hundredth square metre share a
    // group in this way too, both being 0.01.
    double toSI;
};

// Added after the file, in this order, each only when its name is not known yet.
const BuiltInUnit kBuiltInUnits[] = {
    {kUnitCentimetre, nullptr, unitDefinition::kLength, 0.01},
    {kUnitCubicCentimetre, nullptr, unitDefinition::kVolume, 0.000001},
    {kUnitCubicFoot, nullptr, unitDefinition::kVolume, 0.028316846592},
    {kUnitCubicInch, nullptr, unitDefinition::kVolume, 0.000016387064},
    {kUnitCubicMetre, nullptr, unitDefinition::kVolume, 1.0},
    {kUnitHundredthCubicMetre, nullptr, unitDefinition::kVolume, 0.01},
    {kUnitCubicDecimetre, nullptr, unitDefinition::kVolume, 0.001},
    {kUnitCubicMillimetre, nullptr, unitDefinition::kVolume, 0.000000001},
    {kUnitCubicYard, nullptr, unitDefinition::kVolume, 0.764554857984},
    {kUnitHundredthCubicYard, nullptr, unitDefinition::kVolume, 0.00764554857984},
    {kUnitDecimetre, nullptr, unitDefinition::kLength, 0.1},
    {kUnitFoot, nullptr, unitDefinition::kLength, 0.3048},
    {-1, "'", unitDefinition::kLength, 0.3048},
    {kUnitInch, nullptr, unitDefinition::kLength, 0.0254},
    {-1, "\"", unitDefinition::kLength, 0.0254},
    {kUnitMetre, nullptr, unitDefinition::kLength, 1.0},
    {kUnitMillimetre, nullptr, unitDefinition::kLength, 0.001},
    {kUnitSquareCentimetre, nullptr, unitDefinition::kArea, 0.0001},
    {kUnitSquareDecimetre, nullptr, unitDefinition::kArea, 0.01},
    {kUnitSquareFoot, nullptr, unitDefinition::kArea, 0.09290304},
    {kUnitSquareInch, nullptr, unitDefinition::kArea, 0.00064516},
    {kUnitSquareMetre, nullptr, unitDefinition::kArea, 1.0},
    {kUnitHundredthSquareMetre, nullptr, unitDefinition::kArea, 0.01},
    {kUnitSquareMillimetre, nullptr, unitDefinition::kArea, 0.000001},
    {kUnitSquareYard, nullptr, unitDefinition::kArea, 0.83612736},
    {kUnitYard, nullptr, unitDefinition::kLength, 0.9144},
};

} // namespace

// Divides by the factor: 0.0508 metres in a unit of 0.0254 gives 2. A factor of 0 is reported and
// answered with 0 instead of a division.
double unitDefinition::fromSI(double value) const
{
    if (mToSI == 0.0) {
        getMessagingSystem().assertionFailed(kUnitSource, kFromSICheckLine, -1, "mToSI != 0.0");
        return 0.0;
    }
    return value / mToSI;
}

unitConv::unitConv() : mDefaultNames(loadDefaultUnitNames())
{
}

const std::string& unitConv::getUnitName(int index) const
{
    // Tested against the names actually loaded, not kDefaultUnitCount, so a shorter list also
    // falls back to its first name. The list must hold at least one.
    if (index < 0 || index >= static_cast<int>(mDefaultNames.size())) {
        index = 0;
    }
    return mDefaultNames[static_cast<size_t>(index)];
}

// Takes a known name out of its old group, stores the new definition, enters it in the new group
// and only then settles the preferred names. The order matters: markPreferred needs the name in
// mUnits, and ensurePreferred chooses from the names already in the group.
void unitConv::addUnit(int32_t kind1, int32_t kind2, int32_t kind3, const std::string& name, double toSI,
                       uint8_t unitFlag, uint8_t preferred)
{
    if (toSI == 0.0) {
        // The report does not end the call; the unit is stored with factor 0, which fromSI and
        // convertBetween test for.
        getMessagingSystem().assertionFailed(kUnitSource, kAddUnitCheckLine, -1, "toSI != 0.0");
    }
    const unitDefinition definition({kind1, kind2, kind3}, toSI, unitFlag, preferred);
    // For a known name try_emplace changes nothing, so the entry still holds the old definition.
    const auto [entry, added] = mUnits.try_emplace(name, definition);
    // A copy, because the entry is overwritten below while the old kind and factor are still
    // needed to find the old group.
    const unitDefinition replaced = entry->second;
    if (!added) {
        if (GroupNames* old = groupOf(replaced)) {
            old->names.erase(name);
            old->preferred.erase(name);
            // Empty groups are removed, so a group found in mGroups has at least one name to
            // choose from.
            if (old->names.empty()) {
                mGroups.erase({replaced.mKind, replaced.mToSI});
            }
        }
    }
    entry->second = definition;
    // NaN compares as neither smaller nor larger than any factor, so as a key it would match
    // unrelated groups of its kind and break the order of the map.
    if (!std::isnan(definition.mToSI)) {
        GroupNames& group = mGroups[{definition.mKind, definition.mToSI}];
        group.names.insert(name);
        if (definition.mPreferred) {
            group.preferred.insert(name);
        }
    }
    updatePreferred(name, definition);
    // A preferred name redefined into another group leaves its old group
    // without one: the first remaining name of that group takes over.
    if (!added && replaced.mPreferred && !replaced.sameGroup(definition)) {
        // For example, when the preferred name of the 0.0254 group is redefined as 0.3048, the
        // first name left in the 0.0254 group becomes preferred. If none was left, the group is
        // gone and this does nothing.
        ensurePreferred(replaced);
    }
}

unitConv::GroupNames* unitConv::groupOf(const unitDefinition& definition)
{
    if (std::isnan(definition.mToSI)) {
        return nullptr;
    }
    const auto found = mGroups.find({definition.mKind, definition.mToSI});
    return found == mGroups.end() ? nullptr : &found->second;
}

const unitConv::GroupNames* unitConv::groupOf(const unitDefinition& definition) const
{
    return const_cast<unitConv*>(this)->groupOf(definition);
}

// Whether a name is preferred is recorded twice, in its unit and in its group's set; changing both
// here keeps them in step. The name must already be in mUnits, or at() throws.
void unitConv::markPreferred(GroupNames& group, const std::string& name, bool preferred)
{
    mUnits.at(name).mPreferred = preferred ? 1 : 0;
    if (preferred) {
        group.preferred.insert(name);
    } else {
        group.preferred.erase(name);
    }
}

void unitConv::ensurePreferred(const unitDefinition& definition)
{
    GroupNames* group = groupOf(definition);
    if (group == nullptr || !group->preferred.empty() || group->names.empty()) {
        return;
    }
    // The set is ordered, so this is the first name in plain character order, not in the natural
    // order of the lists.
    markPreferred(*group, *group->names.begin(), true);
}

// A new preferred name displaces the others of its group; a name that is not preferred only makes
// sure that the group has one.
void unitConv::updatePreferred(const std::string& name, const unitDefinition& definition)
{
    if (definition.mPreferred) {
        if (GroupNames* group = groupOf(definition)) {
            // Works on a copy, since markPreferred erases from the very set that would be walked.
            const std::set<std::string> others = group->preferred;
            for (const std::string& otherName : others) {
                if (otherName != name) {
                    markPreferred(*group, otherName, false);
                }
            }
        }
        return;
    }
    // Another preferred name of the group stays; without one, the first name of
    // the group in name order (the new one or an older alias) becomes preferred.
    ensurePreferred(definition);
}

// The pointer reaches into the table, and later additions do not move the entry. Changing its
// kind, factor or preferred flag through it leaves mGroups behind; addUnit updates both.
unitDefinition* unitConv::find(const std::string& name)
{
    const auto found = mUnits.find(name);
    return found == mUnits.end() ? nullptr : &found->second;
}

const unitDefinition* unitConv::find(const std::string& name) const
{
    const auto found = mUnits.find(name);
    return found == mUnits.end() ? nullptr : &found->second;
}

// Goes through the SI unit: 2 feet to inches is 2 * 0.3048 / 0.0254 = 24. On failure out is left
// alone.
bool unitConv::convertBetween(const unitDefinition& from, const unitDefinition& to, double value, double* out)
{
    // A unit of factor 0 (stored after a failed check) converts nothing.
    if (!from.sameKind(to) || to.mToSI == 0.0) {
        return false;
    }
    *out = value * from.mToSI / to.mToSI;
    return true;
}

bool unitConv::convert(const std::string& fromName, const std::string& toName, double value, double* out) const
{
    const unitDefinition* from = find(fromName);
    const unitDefinition* to = find(toName);
    if (from == nullptr || to == nullptr) {
        return false;
    }
    return convertBetween(*from, *to, value, out);
}

bool unitConv::preferredName(const std::string& name, std::string& out) const
{
    const unitDefinition* unit = find(name);
    if (unit == nullptr) {
        return false;
    }
    // Null for a unit whose factor is NaN, which has no group and so no preferred name.
    const GroupNames* group = groupOf(*unit);
    if (group == nullptr || group->preferred.empty()) {
        return false;
    }
    out = *group->preferred.begin();
    return true;
}

const std::string& unitConv::defaultUnitName(int index)
{
    switch (index) {
    case kUnitMillimetre:
    case kUnitCentimetre:
    case kUnitFoot:
    case kUnitMetre:
    case kUnitSquareInch:
    case kUnitSquareCentimetre:
    case kUnitSquareFoot:
    case kUnitSquareMetre:
    case kUnitCubicInch:
    case kUnitCubicCentimetre:
    case kUnitCubicFoot:
    case kUnitCubicMetre: break;
    // Default units left out above also end up here: kUnitYard, for instance, gives the inch.
    default: index = kUnitInch; break;
    }
    // Map entries stay in place as others are added, so the returned reference remains valid for
    // the life of the table. Its text may change when a later call finds another preferred name.
    auto [entry, added] = mDefaultNameCache.try_emplace(index);
    std::string& name = entry->second;
    if (added) {
        name = getUnitName(index);
    }
    std::string preferred;
    // A later call starts from the name found last time, not from the default name. It follows the
    // group that name is in now, and keeps the name when the lookup fails.
    if (preferredName(name, preferred)) {
        name = preferred;
    }
    return name;
}

// This and the next two read gUseMetric at the call, so the answer follows the calling thread's
// current system and should be asked for again after a switch.
const std::string& unitConv::modelLengthUnit()
{
    return defaultUnitName(gUseMetric ? kUnitCentimetre : kUnitInch);
}

const std::string& unitConv::modelAreaUnit()
{
    return defaultUnitName(gUseMetric ? kUnitSquareCentimetre : kUnitSquareInch);
}

const std::string& unitConv::modelVolumeUnit()
{
    return defaultUnitName(gUseMetric ? kUnitCubicCentimetre : kUnitCubicInch);
}

bool unitConv::listUnitsOfKind(const unitDefinition& entry, std::vector<std::string>& out, bool preferredOnly) const
{
    out.clear();
    for (const auto& [name, unit] : mUnits) {
        if (unit.sameKind(entry) && (!preferredOnly || unit.mPreferred)) {
            out.push_back(name);
        }
    }
    // The map delivers plain character order, which puts "a10" before "a9", so the names are
    // sorted again.
    std::sort(out.begin(), out.end(), unitNameLess);
    return !out.empty();
}

bool unitConv::listUnitsLike(const std::string& name, std::vector<std::string>& out, bool preferredOnly) const
{
    // Cleared before the lookup, so an unknown name leaves an empty list. For the same reason name
    // must not be a reference to an element of out.
    out.clear();
    const unitDefinition* unit = find(name);
    if (unit == nullptr) {
        return false;
    }
    return listUnitsOfKind(*unit, out, preferredOnly);
}

void unitConv::addBuiltInUnits()
{
    for (const BuiltInUnit& unit : kBuiltInUnits) {
        const std::string name = unit.nameIndex >= 0 ? getUnitName(unit.nameIndex) : std::string(unit.fixedName);
        // Only the name is compared: a unit from the file stays even if its factor differs from
        // the built-in one.
        if (mUnits.count(name) == 0) {
            // Added as not preferred, so a preferred name from the file stays. In a group without
            // one the first row wins: the foot becomes preferred and ' then joins as an alias.
            addUnit(unit.kind[0], unit.kind[1], unit.kind[2], name, unit.toSI, 1, 0);
        }
    }
}

// The language makes creation on the first call thread-safe, but the table has no lock of its own.
// That matters for defaultUnitName as well, which writes to its cache.
unitConv& getUnitConv()
{
    static unitConv table;
    return table;
}

// --- "units.dat" ---------------------------------------------------------

namespace {

constexpr size_t kMaxUnitNameLength = 254;

// Reads the fields of "units.dat" from its text. Every separator is exactly
// one character, whatever it is; numbers are read without the process locale.
class UnitsFileReader {
public:
    explicit UnitsFileReader(std::string text) : mText(std::move(text)) {}

    bool atEnd() const { return mPosition >= mText.size(); }

    // The line end: one character, whatever it is.
    bool skipLineEnd()
    {
        if (atEnd()) {
            return false;
        }
        ++mPosition;
        return true;
    }

    // A separator inside a line: one character, but never a line feed, so that
    // a line with a missing field is not completed from the next line.
    bool skipSeparator()
    {
        if (atEnd() || mText[mPosition] == '\n') {
            return false;
        }
        ++mPosition;
        return true;
    }

    // Stops at the first character that is not part of the number and leaves it for the caller to
    // skip. Leading blanks and a plus sign are not accepted, and a value beyond 32 bits fails.
    bool readInt(int32_t& value)
    {
        const char* first = mText.data() + mPosition;
        const char* last = mText.data() + mText.size();
        const auto [end, error] = std::from_chars(first, last, value);
        return consumed(end, error);
    }

    bool readFactor(double& value)
    {
        const char* first = mText.data() + mPosition;
        const char* last = mText.data() + mText.size();
        const auto [end, error] = std::from_chars(first, last, value, std::chars_format::general);
        // from_chars also accepts "inf" and "nan" as numbers; the test keeps them out of the
        // table.
        return consumed(end, error) && std::isfinite(value);
    }

    // A flag is the number 0 or 1.
    bool readFlag(uint8_t& value)
    {
        int32_t number = 0;
        if (!readInt(number) || (number != 0 && number != 1)) {
            return false;
        }
        value = static_cast<uint8_t>(number);
        return true;
    }

    // A name of 1 to kMaxUnitNameLength characters within the line, ended by a
    // TAB, which is consumed too.
    bool readName(std::string& name)
    {
        // Searching for both characters at once makes a line feed before the TAB end the search,
        // so a name cannot run on into the next line. Blanks are allowed, as in "sq ft".
        const size_t tab = mText.find_first_of("\t\n", mPosition);
        if (tab == std::string::npos || mText[tab] != '\t' || tab == mPosition ||
            tab - mPosition > kMaxUnitNameLength) {
            return false;
        }
        name.assign(mText, mPosition, tab - mPosition);
        mPosition = tab + 1;
        return true;
    }

private:
    // Moves the position only after a successful parse; a failed number leaves it where the field
    // began.
    bool consumed(const char* end, std::errc error)
    {
        if (error != std::errc{} || end == mText.data() + mPosition) {
            return false;
        }
        mPosition = static_cast<size_t>(end - mText.data());
        // A number that runs to the end of the text has no line end after it.
        return !atEnd();
    }

    std::string mText;
    size_t mPosition = 0;
};

struct UnitsFileLine {
    int32_t kind[3] = {0, 0, 0};
    std::string name;
    double toSI = 0.0;
    uint8_t unitFlag = 0;
    // Stays 0 when the file has no such column.
    uint8_t preferred = 0;
};

// One line, its line end included. False when the line is incomplete.
bool readUnitsLine(UnitsFileReader& reader, bool hasPreferredColumn, UnitsFileLine& line)
{
    // The chain follows the order of the columns and stops at the first field that fails. No
    // separator is skipped between name and factor, because readName has already consumed the TAB.
    return reader.readInt(line.kind[0]) && reader.skipSeparator() && reader.readInt(line.kind[1]) &&
           reader.skipSeparator() && reader.readInt(line.kind[2]) && reader.skipSeparator() &&
           reader.readName(line.name) && reader.readFactor(line.toSI) && reader.skipSeparator() &&
           reader.readFlag(line.unitFlag) &&
           (!hasPreferredColumn || (reader.skipSeparator() && reader.readFlag(line.preferred))) &&
           reader.skipLineEnd();
}

// The file's text with every CR LF pair read as one line end, as on the
// system that wrote the first of these files.
std::string readTextFile(std::ifstream& file)
{
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::string normalised;
    normalised.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // The reader takes one character as the line end, so a CR left in front of the LF would
        // make the next line begin with the LF and fail. A CR on its own is kept and serves as a
        // line end itself.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            continue;
        }
        normalised.push_back(text[i]);
    }
    return normalised;
}

} // namespace

void readUnitsFile(const std::filesystem::path& path, unitConv& table)
{
    std::ifstream file(path, std::ios::binary);
    if (file.is_open() && file.good()) {
        UnitsFileReader reader(readTextFile(file));
        int32_t format = 0;
        if (reader.readInt(format) && reader.skipLineEnd()) {
            UnitsFileLine line;
            while (!reader.atEnd()) {
                // A fresh line each time, so that nothing of the line before carries over.
                line = UnitsFileLine{};
                // From format 2 on, lines have the preferred column. The first line that cannot be
                // read, even an empty one, ends the reading; units added before it stay and those
                // after it are not looked at.
                if (!readUnitsLine(reader, format > 1, line)) {
                    break;
                }
                table.addUnit(line.kind[0], line.kind[1], line.kind[2], line.name, line.toSI, line.unitFlag,
                              line.preferred);
            }
        }
    }
    // Runs on every path, including a missing or broken file, and must come last so that the
    // file's names are already taken.
    table.addBuiltInUnits();
}

void readUnitsFile(const std::filesystem::path& path)
{
    readUnitsFile(path, getUnitConv());
}
