/*
 * Keeps one default item per electrical kind, along with the default heights, and stores both with
 * the plan. An entry starts as a library name only; resolving looks that name up, builds an item
 * from the element found and keeps a clone of it, so later requests are answered without a lookup.
 * Each entry owns its item, which makes copying the defaults a deep copy and makes replacing,
 * resetting or reading an entry delete the item it held. Pointers handed out by the getters
 * therefore last only until their entry changes.
 */
#include "electrical/ElectricalDefaultInfo.h"

#include "document/FileVersions.h"
#include "document/baseIOStream.h"
#include "document/genPlanInfo.h"
#include "electrical/Electrical.h"
#include "electrical/LegacyElectricalPaths.h"
#include "error/MessageKind.h"
#include "error/MessagingSystem.h"
#include "foundation/Units.h"
#include "foundation/VixUtil.h"
#include "library/libSymbolElement.h"
#include "shell/PrefMgr.h"
#include "symbols/baseSymbol.h"
#include "view3d/plight.h"
#include "model/TaggedObjectStream.h"
#include "shell/StringTable.h"

namespace {

constexpr const char* kDefaultsSource = "source/electricaldefaultinfo";
// The message that names a default electrical item the libraries lack.
constexpr int kMissingDefaultItem = 272004608;
// The preference that keeps the program from searching for files.
constexpr int kPrefSuppressFileSearches = 175;
// The words after the number of defaults the libraries lack.
constexpr int kMissingDefaultsWords = 3079;
// The fewest bytes one stored entry takes: its kind and an empty name.
constexpr size_t kLeastEntryBytes = 2 + 4 + 1;

// A kind's row is found at kind - 1, so the order of the table is part of its meaning: kind 1
// reads row 0 (string 6626, code 6) and kind 14 reads row 13 (string 6633, code 62). Moving a row
// would give stored kinds another name and library item.
struct KindRow {
    int stringId;
    // The old type code whose library path new documents name for the kind.
    int32_t legacyCode;
};

// The kinds in order from 1: their display names' string ids and the
// library items new documents name for them.
constexpr KindRow kKindRows[ElectricalDefaultInfo::kKindCount] = {
    {6626, 6}, {6627, 12}, {6628, 11}, {6629, 2},  {6622, 55}, {6623, 56}, {6624, 57},
    {6625, 60}, {6621, 45}, {6620, 21}, {6630, 13}, {6631, 19}, {6632, 20}, {6633, 62},
};

bool isBuiltInKind(int kind)
{
    return kind >= 1 && kind <= ElectricalDefaultInfo::kKindCount;
}

// Converts inches to fine units with the unit factors in force at the time of the call; the result
// is held in 16 bits.
int16_t fineHeight(double inches)
{
    return toShort(inches * gRoundUnitsPerInch * gLengthSubdivisions);
}

} // namespace

std::string getElectricalKindName(int kind)
{
    return isBuiltInKind(kind) ? loadResourceString(kKindRows[kind - 1].stringId) : std::string();
}

// --- One kind's default ----------------------------------------------------------------

ElectricalMapInfo::ElectricalMapInfo(const ElectricalMapInfo& other) : mLibraryName(other.mLibraryName)
{
    // The item is cloned rather than shared, because each entry deletes its own in the destructor.
    // Copying the whole map relies on this.
    if (other.mItem != nullptr) {
        mItem = static_cast<Electrical*>(other.mItem->clone());
    }
}

ElectricalMapInfo& ElectricalMapInfo::operator=(const ElectricalMapInfo& other)
{
    if (this != &other) {
        // The clone is made before the old item is deleted, so a clone that throws leaves this
        // entry as it was.
        Electrical* copy = other.mItem != nullptr ? static_cast<Electrical*>(other.mItem->clone()) : nullptr;
        delete mItem;
        mItem = copy;
        mLibraryName = other.mLibraryName;
    }
    return *this;
}

ElectricalMapInfo::~ElectricalMapInfo()
{
    delete mItem;
}

// --- The defaults ----------------------------------------------------------------------

// The default object of the plan defaults that holds the electrical defaults.
constexpr int kElectricalDefaultsObject = 24;

// The cast gives null as well when the object in that place is of another type.
ElectricalDefaultInfo* ElectricalDefaultInfo::of(genPlanInfo& info)
{
    return dynamic_cast<ElectricalDefaultInfo*>(info.getDefault(kElectricalDefaultsObject));
}

ElectricalDefaultInfo::ElectricalDefaultInfo()
    : mDefaultHeights{fineHeight(11.5), fineHeight(48.0), fineHeight(6.0)}
{
    for (int kind = 1; kind <= kKindCount; ++kind) {
        mDefaults.emplace(kind, ElectricalMapInfo(builtInLibraryName(kind)));
    }
}

ElectricalDefaultInfo::ElectricalDefaultInfo(const ElectricalDefaultInfo& other)
    : lobject(other), mDefaults(other.mDefaults), mDefaultHeights(other.mDefaultHeights),
      mUseDefaultHeights(other.mUseDefaultHeights)
{
}

ElectricalDefaultInfo::~ElectricalDefaultInfo() = default;

void ElectricalDefaultInfo::assign(const ElectricalDefaultInfo& other)
{
    // Without this check, assigning the object to itself would clear the very map it is about to
    // copy.
    if (this == &other) {
        return;
    }
    mDefaults.clear();
    mDefaults = other.mDefaults;
    mDefaultHeights = other.mDefaultHeights;
    mUseDefaultHeights = other.mUseDefaultHeights;
}

std::string ElectricalDefaultInfo::builtInLibraryName(int kind)
{
    return isBuiltInKind(kind) ? legacyElectricalPath(kKindRows[kind - 1].legacyCode) : std::string();
}

int16_t ElectricalDefaultInfo::getDefaultHeight(int whichHeight) const
{
    if (whichHeight < 0 || whichHeight >= kNumElectricalDefHeights) {
        getMessagingSystem().assertionFailed(kDefaultsSource, __LINE__, -1,
                                             "whichHeight >= 0 && whichHeight < kNumElectricalDefHeights");
        return 0;
    }
    return mDefaultHeights[static_cast<size_t>(whichHeight)];
}

Electrical* ElectricalDefaultInfo::getDefaultItem(int kind, bool report) const
{
    std::string text = getElectricalKindName(kind);
    // Uses find rather than the index operator, so asking for an unknown kind adds no entry. The
    // message then carries the kind's display name; for a known kind without an item it carries
    // the library name.
    if (const auto found = mDefaults.find(kind); found != mDefaults.end()) {
        text = found->second.mLibraryName;
        if (found->second.mItem != nullptr) {
            return found->second.mItem;
        }
    }
    if (report) {
        getMessagingSystem().report(kDefaultsSource, __LINE__, kWarning, kMissingDefaultItem, nullptr, {},
                                    MessageValues{MessageValue(text)});
    }
    return nullptr;
}

// A null item removes the held one but leaves the library name, so the kind can still be looked up
// later. With an item, the name is replaced too, and a kind not seen before gains an entry.
void ElectricalDefaultInfo::setDefaultItem(int kind, const Electrical* item)
{
    ElectricalMapInfo& entry = mDefaults[kind];
    delete entry.mItem;
    entry.mItem = nullptr;
    if (item != nullptr) {
        entry.mItem = static_cast<Electrical*>(item->clone());
        entry.mLibraryName = item->getTypeName();
    }
}

void ElectricalDefaultInfo::setDefaultFromElement(int kind, const libSymbolElement* element, Document* document)
{
    const baseSymbol* symbol = element != nullptr ? element->getSymbol() : nullptr;
    if (symbol == nullptr) {
        setDefaultItem(kind, nullptr);
        return;
    }
    // The item is built on the stack as a pattern only: setDefaultItem stores a clone of it, so
    // nothing kept in the map points to this local.
    Electrical item(document);
    baseSymbol* copy = symbol->clone(false, document);
    copy->setLibraryElement(nullptr);
    item.setSymbol(copy);
    item.setKindValue(kind);
    if (element->hasLightSources()) {
        std::vector<plight*> lights;
        for (const auto& light : element->getLightSources()) {
            // The pointers are borrowed; the element goes on owning its light sources.
            lights.push_back(light.get());
        }
        item.setLights(lights);
    }
    setDefaultItem(kind, &item);
}

Electrical* ElectricalDefaultInfo::resolveDefault(int kind, Document* document, bool report)
{
    ElectricalMapInfo& entry = mDefaults[kind];
    if (entry.mItem != nullptr) {
        return entry.mItem;
    }
    // The shared pointer keeps the element alive while the default is built from it.
    const std::shared_ptr<libSymbolElement> element = findLegacyLibraryElement(entry.mLibraryName, report);
    if (element == nullptr) {
        return nullptr;
    }
    setDefaultFromElement(kind, element.get(), document);
    // Read again from the map because setDefaultFromElement sets the entry's item; it is still
    // null when the element has no symbol. On success the entry's name has also become the new
    // item's type name.
    return mDefaults[kind].mItem;
}

void ElectricalDefaultInfo::resolveAll(Document* document, bool report)
{
    // A library item loaded during the lookup may bring a document of its
    // own: its reading does not look the libraries up again.
    static thread_local bool resolving = false;
    if (resolving || getPrefMgr().getInt(kPrefSuppressFileSearches) != 0) {
        return;
    }
    // Clears the flag on every way out, an exception included; a flag left set would turn later
    // calls on this thread into no-ops.
    struct Resolving {
        Resolving() { resolving = true; }
        ~Resolving() { resolving = false; }
    } scope;
    std::vector<std::string> missing;
    std::vector<int> kinds;
    // The kinds are copied first, so the loop does not depend on the map staying unchanged while
    // lookups run.
    for (const auto& held : mDefaults) {
        kinds.push_back(held.first);
    }
    for (const int kind : kinds) {
        // Single reports are switched off here, so that several missing kinds lead to one message
        // after the loop instead of one each.
        if (resolveDefault(kind, document, false) == nullptr) {
            missing.push_back(mDefaults[kind].mLibraryName);
        }
    }
    if (!report || missing.empty()) {
        return;
    }
    // One missing kind gives its library name in quotes; three give "3" followed directly by the
    // loaded words, with nothing put between them.
    const std::string text = missing.size() == 1
                                 ? "\"" + missing.front() + "\""
                                 : std::to_string(missing.size()) + loadResourceString(kMissingDefaultsWords);
    getMessagingSystem().report(kDefaultsSource, __LINE__, kWarning, kMissingDefaultItem, nullptr, {},
                                MessageValues{MessageValue(text)});
}

void ElectricalDefaultInfo::resetKind(int kind)
{
    // For a kind outside the table the entry stays, or is created, with an empty name.
    ElectricalMapInfo& entry = mDefaults[kind];
    entry.mLibraryName = builtInLibraryName(kind);
    delete entry.mItem;
    entry.mItem = nullptr;
}

// The order and widths here must match read: the number of entries, then for each its kind, name,
// item flag and, if the flag is set, the item; last the number of heights, the heights and their
// switch.
baseIOStream& ElectricalDefaultInfo::write(baseIOStream& stream)
{
    lobject::write(stream);
    stream.writeInt32(static_cast<int32_t>(mDefaults.size()));
    for (const auto& [kind, entry] : mDefaults) {
        stream.writeInt16(static_cast<int16_t>(kind));
        stream.writeString(entry.mLibraryName);
        stream.writeBool(entry.mItem != nullptr);
        if (entry.mItem != nullptr) {
            entry.mItem->writeObject(stream);
        }
    }
    stream.writeInt16(kNumElectricalDefHeights);
    for (const int16_t height : mDefaultHeights) {
        stream.writeInt16(height);
    }
    stream.writeBool(mUseDefaultHeights);
    return stream;
}

baseIOStream& ElectricalDefaultInfo::read(baseIOStream& stream)
{
    const int32_t v = stream.getVersion();
    // Earlier builds of this program stored these as empty records: such a
    // record keeps the values the object has.
    if (stream.hasRecordLength() && stream.bytesLeftInRecord() == 0) {
        return stream;
    }
    lobject::read(stream);
    const int32_t count = stream.readInt32();
    if (count > 0) {
        // Checked before the loop, so a damaged count is caught before any entry is read. A count
        // of zero or less reads no entries.
        stream.checkCount(count, kLeastEntryBytes);
    }
    for (int32_t i = 0; i < count; ++i) {
        const int kind = stream.readInt16();
        std::string name = stream.readString();
        Electrical* item = nullptr;
        // The version is tested first because older files hold no item flag; reading one there
        // would shift everything after it.
        if (v >= kVersionElectricalDefaultItems && stream.readBool()) {
            item = readTypedObject<Electrical>(stream);
        }
        // Entries are merged into those present: a kind the stream does not name keeps its current
        // default, and a kind named twice ends with the later one. The item is read before the
        // entry is touched, so a failed read leaves that entry whole.
        ElectricalMapInfo& entry = mDefaults[kind];
        entry.mLibraryName = std::move(name);
        delete entry.mItem;
        entry.mItem = item;
    }
    // Older files end here, and the object keeps the heights and the switch it already had.
    if (v < kVersionElectricalDefaultHeights) {
        return stream;
    }
    // Steps past the number of heights that write puts in front; the loop goes by the size of the
    // array.
    stream.readInt16();
    for (int16_t& height : mDefaultHeights) {
        height = stream.readInt16();
    }
    mUseDefaultHeights = stream.readBool();
    return stream;
}
