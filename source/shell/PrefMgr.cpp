#include "shell/PrefMgr.h"

#include <algorithm>
#include <cstring>
#include <ctime>
#include <optional>
#include <type_traits>

#include "cad/PolygonInfo.h"
#include "document/FileVersions.h"
#include "shell/AppPaths.h"
#include "shell/LocaleSettings.h"
#include "view3d/RenderContextScope.h"
#include "shell/PickSettings.h"
#include "shell/StringTable.h"
#include "shell/flLayoutInfo.h"
#include "shell/WindowShell.h"
#include "shell/regKeyStream.h"
#include "edit/DxfExportOptions.h"
#include "edit/MultipleCopyIntervals.h"
#include "error/MessagingSystem.h"
#include "foundation/FileUtils.h"
#include "foundation/StrUtils.h"
#include "foundation/Units.h"
#include "foundation/WindUtilState.h"
#include "foundation/rgbColor.h"
#include "host/DesktopFacts.h"
#include "images/sheetSetup.h"
#include "host/SettingsStore.h"
#include "host/VirtualScreen.h"


namespace {

constexpr long long kTraceNoKey = 314002874;
constexpr long long kTraceBadSize = 314002350;
// Texts are read through a buffer of this many bytes, NUL included.
constexpr size_t kPrefMgrTextCapacity = 512;

// A time in seconds; older streams keep it in 32 bits.
struct StoredTime {
    int64_t seconds = 0;
    void read(baseIOStream& stream)
    {
        seconds = stream.getVersion() < kVersionPreferencesTime64 ? stream.readInt32() : stream.readInt64();
    }
    void write(baseIOStream& stream) const { stream.writeInt64(seconds); }
};

// Little-endian integers of any width in a byte buffer.
template <class Integer>
void putLittleEndian(std::vector<uint8_t>& bytes, size_t at, Integer value)
{
    const auto raw = static_cast<std::make_unsigned_t<Integer>>(value);
    for (size_t i = 0; i < sizeof(Integer); ++i) {
        bytes[at + i] = static_cast<uint8_t>(raw >> (8 * i));
    }
}

template <class Integer>
Integer getLittleEndian(const std::vector<uint8_t>& bytes, size_t at)
{
    std::make_unsigned_t<Integer> raw = 0;
    for (size_t i = 0; i < sizeof(Integer); ++i) {
        raw |= static_cast<std::make_unsigned_t<Integer>>(bytes[at + i]) << (8 * i);
    }
    return static_cast<Integer>(raw);
}

void putInt16InPrefMgr(std::vector<uint8_t>& bytes, size_t at, int16_t value)
{
    putLittleEndian(bytes, at, value);
}

void putInt32InPrefMgr(std::vector<uint8_t>& bytes, size_t at, int32_t value)
{
    putLittleEndian(bytes, at, value);
}

int32_t getInt32(const std::vector<uint8_t>& bytes, size_t at)
{
    return getLittleEndian<int32_t>(bytes, at);
}

void putInt64(std::vector<uint8_t>& bytes, size_t at, int64_t value)
{
    putLittleEndian(bytes, at, value);
}

int64_t getInt64(const std::vector<uint8_t>& bytes, size_t at)
{
    return getLittleEndian<int64_t>(bytes, at);
}

void putDoubleInPrefMgr(std::vector<uint8_t>& bytes, size_t at, double value)
{
    uint64_t raw = 0;
    std::memcpy(&raw, &value, sizeof raw);
    putInt64(bytes, at, static_cast<int64_t>(raw));
}

std::vector<uint8_t> int16Record(std::initializer_list<int16_t> values)
{
    std::vector<uint8_t> bytes(values.size() * 2, 0);
    size_t at = 0;
    for (int16_t value : values) {
        putInt16InPrefMgr(bytes, at, value);
        at += 2;
    }
    return bytes;
}

// The render options of a preview or of a final render.
std::vector<uint8_t> renderOptionsRecord(bool final)
{
    return RenderPreferenceRecord(final).toBytes();
}

std::vector<uint8_t> placementRecord()
{
    WindowPlacementRecord record;
    const int32_t values[19] = {0, 0, 640, 480, 1, 1, 100, 100, 45, 45, 807, 566, 0, 0, 0, 0, 0, 0, 0};
    std::copy(std::begin(values), std::end(values), record.values);
    return record.toBytes();
}

bool isRememberedDirectory(int number)
{
    return number == 86 || number == 87 || number == 98 || number == 99 || (number >= 101 && number <= 115) ||
           number == 117 || number == 118 || number == 122 || number == 140 || number == 141;
}

// The first "*.db" file of the program's Samples folder, or empty.
std::string firstSampleDatabase()
{
    std::vector<std::string> found;
    findFiles(getProgramFolder() + "Samples", "*.db", found, false);
    return found.empty() ? std::string() : found.front();
}

int32_t crossHairDefaultColor()
{
    // Only a program with windows has system colours (a build tool has none).
    int32_t colour = 0x00ABABAB;
    host::workspaceColour(colour);
    return colour;
}

uint8_t gNoPreferenceFlag = 0;

} // namespace

WindowPlacementRecord WindowPlacementRecord::fromBytes(const std::vector<uint8_t>& bytes)
{
    std::vector<uint8_t> full = bytes;
    full.resize(kSize, 0);
    WindowPlacementRecord record;
    for (size_t i = 0; i < 19; ++i) {
        record.values[i] = getInt32(full, 4 * i);
    }
    record.savedTime = getInt64(full, 80);
    return record;
}

std::vector<uint8_t> WindowPlacementRecord::toBytes() const
{
    std::vector<uint8_t> bytes(kSize, 0);
    for (size_t i = 0; i < 19; ++i) {
        putInt32InPrefMgr(bytes, 4 * i, values[i]);
    }
    putInt64(bytes, 80, savedTime);
    return bytes;
}

PrefMgr::PrefMgr()
{
    // The plain values get their defaults at once; texts, records and objects
    // (which ask the environment: folders, locale) get theirs at the first load.
    for (int number = 0; number < kCount; ++number) {
        const PrefForm form = getPrefRow(number).form;
        if (number != kPrefMetric && number != 95 &&
            (form == PrefForm::flag || form == PrefForm::integer || form == PrefForm::int16 ||
             form == PrefForm::real)) {
            applyDefault(number);
        }
    }
}

PrefMgr::~PrefMgr() = default;

uint8_t& PrefMgr::getBool(int number)
{
    if (number == -1) {
        gNoPreferenceFlag = 0;
        return gNoPreferenceFlag;
    }
    mValues.checkIndex(number);
    return mValues.getBool(number);
}

bool PrefMgr::getFlag(int number)
{
    return getBool(number) != 0;
}

void PrefMgr::setFlag(int number, bool on)
{
    mValues.checkIndex(number);
    mValues.getBool(number) = on ? 1 : 0;
}

int16_t PrefMgr::getShort(int number)
{
    return checked(number).getShort(number);
}

void PrefMgr::setShort(int number, int16_t value)
{
    checked(number).setShort(number, value);
}

int32_t PrefMgr::getInt(int number)
{
    return checked(number).getInt(number);
}

void PrefMgr::setInt(int number, int32_t value)
{
    checked(number).setInt(number, value);
}

double PrefMgr::getDouble(int number)
{
    return checked(number).getDouble(number);
}

void PrefMgr::setDouble(int number, double value)
{
    checked(number).setDouble(number, value);
}

std::vector<uint8_t>& PrefMgr::getRecord(int number)
{
    checked(number);
    return mRecords[static_cast<size_t>(number)];
}

const std::string& PrefMgr::getText(int number)
{
    mValues.checkIndex(number);
    return mTexts[static_cast<size_t>(number)];
}

void PrefMgr::setText(int number, const std::string& text)
{
    mValues.checkIndex(number);
    mTexts[static_cast<size_t>(number)] = text;
}

PrefObject* PrefMgr::getObject(int number)
{
    mValues.checkIndex(number);
    return mObjects[static_cast<size_t>(number)].get();
}

int64_t PrefMgr::getStoredTime(int number)
{
    const StoredTime* time = getObjectValue<StoredTime>(number);
    return time != nullptr ? time->seconds : 0;
}

void PrefMgr::setStoredTime(int number, int64_t seconds)
{
    if (getObjectValue<StoredTime>(number) == nullptr) {
        applyDefault(number);
    }
    if (StoredTime* time = getObjectValue<StoredTime>(number)) {
        time->seconds = seconds;
    }
}

rgbColor PrefMgr::getColor(int number)
{
    if (getObject(number) == nullptr) {
        applyDefault(number);
    }
    const rgbColor* colour = getObjectValue<rgbColor>(number);
    return colour != nullptr ? *colour : rgbColor(0, 0, 0);
}

void PrefMgr::setColor(int number, const rgbColor& colour)
{
    if (getObject(number) == nullptr) {
        applyDefault(number);
    }
    if (rgbColor* stored = getObjectValue<rgbColor>(number)) {
        *stored = colour;
    }
}

std::string PrefMgr::getValueName(int number) const
{
    if (number < 0 || number >= kCount) {
        return "Null Preference Description String";
    }
    return getPrefRow(number).name;
}

void PrefMgr::setDefaults()
{
    for (int number = 0; number < kCount; ++number) {
        applyDefault(number);
    }
}

void PrefMgr::applyDefault(int number)
{
    const PrefRow& row = getPrefRow(number);
    const auto slot = static_cast<size_t>(number);
    switch (row.form) {
    case PrefForm::none: mValues.buffer(number).clear(); return;
    case PrefForm::flag: {
        bool on = row.defaultNumber != 0.0;
        if (number == kPrefMetric) {
            on = LocaleSettings().isMetric();
        }
        setFlag(number, on);
        return;
    }
    case PrefForm::integer:
        setInt(number, number == 95 ? crossHairDefaultColor() : static_cast<int32_t>(row.defaultNumber));
        return;
    case PrefForm::int16: setShort(number, static_cast<int16_t>(row.defaultNumber)); return;
    case PrefForm::real: setDouble(number, row.defaultNumber); return;
    case PrefForm::record: {
        std::vector<uint8_t> bytes(static_cast<size_t>(row.recordSize), 0);
        switch (number) {
        case kPrefWindowPlacement: bytes = placementRecord(); break;
        case 13: putInt32InPrefMgr(bytes, 0, 215); break;
        case 14: bytes = int16Record({100, 50, 50, 0, 0, 0, 0, 0, 0, 0}); break;
        case 46: bytes = int16Record({16, 1}); break;
        case 47:
        case 48: putDoubleInPrefMgr(bytes, 0, 0.0); break;
        case 49: putDoubleInPrefMgr(bytes, 0, 1.0); break;
        case 50: putDoubleInPrefMgr(bytes, 0, 0.01); break;
        case 51:
        case 52: bytes = int16Record({384, 600}); break;
        case 71: bytes = int16Record({250, 40, 40, 40, 40, 40, 40, 80, 80, 40}); break;
        case 74: bytes = renderOptionsRecord(false); break;
        case 75: bytes = renderOptionsRecord(true); break;
        default: break;
        }
        mRecords[slot] = std::move(bytes);
        return;
    }
    case PrefForm::text: {
        std::string text;
        switch (number) {
        case kPrefMasterPath: text = "mmaster.mat"; break;
        case kPrefTempPath:
        case kPrefUndoPath: text = getSystemTempFolder(); break;
        case kPrefLibraryPath: text = loadResourceString(10208); break;
        case kPrefCoreLibraryPath: text = "Core Libraries"; break;
        case kPrefPatternPath: text = "Patterns"; break;
        case kPrefBackdropPath: text = loadResourceString(10209); break;
        case kPrefTexturePath: text = "Textures"; break;
        case kPrefImagePath: text = loadResourceString(10210); break;
        case kPrefPatternImportDirectory: text = resolvePrefFolderText(mTexts[kPrefPatternPath]); break;
        case 125: text = "Profile.plan"; break;
        case 126: text = "Profile.layout"; break;
        case 128: text = "ProfileM.plan"; break;
        case 129: text = "ProfileM.layout"; break;
        case kPrefLastPlanDatabase: text = firstSampleDatabase(); break;
        case kPrefUserSettingsFolder: text = getDocumentsDataFolder(); break;
        case 156: text = "lex"; break;
        default:
            if (isRememberedDirectory(number)) {
                text = getDocumentsFolder();
            }
            break;
        }
        mTexts[slot] = std::move(text);
        return;
    }
    case PrefForm::streamed: {
        std::unique_ptr<PrefObject> object;
        switch (row.stream) {
        case PrefStream::colour: {
            rgbColor colour(224, 224, 224);
            if (number == kPrefBackgroundColor) {
                colour = rgbColor(255, 255, 255);
            } else if (number == 77) {
                colour = rgbColor(96, 96, 96);
            }
            object = std::make_unique<PrefValueObject<rgbColor>>(colour);
            break;
        }
        case PrefStream::barLayout:
            object = std::make_unique<PrefValueObject<flLayoutInfo>>(libraryBrowserDefaultLayout());
            break;
        case PrefStream::time: object = std::make_unique<PrefValueObject<StoredTime>>(); break;
        case PrefStream::exportOptions: object = std::make_unique<PrefValueObject<DxfExportOptions>>(); break;
        case PrefStream::copyIntervals:
            object = std::make_unique<PrefValueObject<MultipleCopyIntervals>>(MultipleCopyIntervals::preferenceDefaults());
            break;
        case PrefStream::polygonDeck:
            object = std::make_unique<PrefValueObject<PolygonInfo>>(PolygonInfo(PolygonInfo::kDeck));
            break;
        case PrefStream::sheet:
            // Built after the unit system is loaded: a metric user's plans
            // start on a metric sheet at a metric scale.
            object = std::make_unique<PrefValueObject<sheetSetupPreference>>(
                sheetSetupPreference{makeDefaultSheetSetup(number == kPrefLayoutSheetSetup, getFlag(kPrefMetric))});
            break;
        case PrefStream::stored:
        case PrefStream::none: mRecords[slot].clear(); break;
        }
        mObjects[slot] = std::move(object);
        return;
    }
    }
}

std::shared_ptr<PrefState> PrefMgr::captureState() const
{
    auto state = std::make_shared<PrefState>();
    state->values = mValues;
    state->records = mRecords;
    state->texts = mTexts;
    state->recentFiles = mRecentFiles;
    for (size_t slot = 0; slot < mObjects.size(); ++slot) {
        state->objects[slot] = mObjects[slot] ? mObjects[slot]->clone() : nullptr;
    }
    return state;
}

void PrefMgr::restoreState(const PrefState& state)
{
    mValues = state.values;
    mRecords = state.records;
    mTexts = state.texts;
    mRecentFiles = state.recentFiles;
    for (size_t slot = 0; slot < mObjects.size(); ++slot) {
        mObjects[slot] = state.objects[slot] ? state.objects[slot]->clone() : nullptr;
    }
}

bool PrefMgr::openPreferencesKey(bool forWriting)
{
    host::SettingsStore& store = host::getSettingsStore();
    mKey = store.isOpen() ? &store : nullptr;
    if (mKey != nullptr && forWriting && !mKey->begin()) {
        mKey = nullptr;
    }
    return mKey != nullptr;
}

void PrefMgr::closePreferencesKey(bool commit)
{
    if (mKey != nullptr && commit) {
        mKey->commit();
    }
    mKey = nullptr;
}

bool PrefMgr::readBinary(int number, uint8_t* destination, const uint8_t* defaultBytes, size_t size)
{
    std::memmove(destination, defaultBytes, size);
    if (mKey == nullptr) {
        reportInternalError("PrefMgr", __LINE__, kTraceNoKey);
        return true;
    }
    const std::optional<host::StoredValue> value = mKey->query(kKeyPath, getValueName(number));
    if (!value) {
        return false;
    }
    if (value->bytes.size() != size) {
        reportInternalError("PrefMgr", __LINE__, kTraceBadSize);
    }
    if (value->bytes.size() > size) {
        return false;
    }
    // A shorter value replaces the leading bytes; the rest keep the default's.
    std::copy(value->bytes.begin(), value->bytes.end(), destination);
    return true;
}

bool PrefMgr::readText(int number, std::string& destination, const std::string& defaultText, size_t capacity)
{
    destination = defaultText;
    if (mKey == nullptr) {
        reportInternalError("PrefMgr", __LINE__, kTraceNoKey);
        return true;
    }
    const std::optional<host::StoredValue> value = mKey->query(kKeyPath, getValueName(number));
    if (!value || value->kind != host::StoredKind::text || value->bytes.size() > capacity) {
        return false;
    }
    std::string text(value->bytes.begin(), value->bytes.end());
    const std::string::size_type end = text.find('\0');
    if (end != std::string::npos) {
        text.erase(end);
    }
    destination = text;
    return true;
}

int32_t PrefMgr::readStoredInt(int number, int32_t defaultValue)
{
    std::vector<uint8_t> defaultBytes(4, 0), bytes(4, 0);
    putInt32InPrefMgr(defaultBytes, 0, defaultValue);
    readBinary(number, bytes.data(), defaultBytes.data(), 4);
    return getInt32(bytes, 0);
}

void PrefMgr::readStreamed(int number)
{
    const auto slot = static_cast<size_t>(number);
    regKeyStream stream(mKey, kKeyPath, getValueName(number), regKeyStream::in);
    if (!stream.isValid()) {
        return; // the default stays
    }
    if (getPrefRow(number).stream == PrefStream::stored) {
        // No class reads this value here: keep its bytes, version included.
        std::vector<uint8_t> bytes(static_cast<size_t>(stream.remaining()));
        stream.read(bytes.data(), bytes.size());
        std::vector<uint8_t> whole(4, 0);
        putInt32InPrefMgr(whole, 0, stream.getVersion());
        whole.insert(whole.end(), bytes.begin(), bytes.end());
        mRecords[slot] = std::move(whole);
        return;
    }
    std::unique_ptr<PrefObject> object = mObjects[slot]->clone();
    try {
        object->read(stream);
    } catch (const baseIOStream::exception&) {
        // A value that ends early is damaged: the default serves.
        reportInternalError("PrefMgr", __LINE__, kTraceBadSize);
        return;
    }
    mObjects[slot] = std::move(object);
}

void PrefMgr::writeBinary(int number, const void* bytes, size_t size)
{
    if (mKey == nullptr) {
        reportInternalError("PrefMgr", __LINE__, kTraceNoKey);
        return;
    }
    const auto* begin = static_cast<const uint8_t*>(bytes);
    mKey->set(kKeyPath, getValueName(number), {host::StoredKind::binary, std::vector<uint8_t>(begin, begin + size)});
}

void PrefMgr::writeString(int number, const std::string& text)
{
    if (mKey == nullptr) {
        reportInternalError("PrefMgr", __LINE__, kTraceNoKey);
        return;
    }
    std::vector<uint8_t> bytes(text.begin(), text.end());
    bytes.push_back(0);
    mKey->set(kKeyPath, getValueName(number), {host::StoredKind::text, bytes});
}

void PrefMgr::writeStreamed(int number)
{
    const auto slot = static_cast<size_t>(number);
    if (getPrefRow(number).stream == PrefStream::stored) {
        // Written back as it was read; nothing to write when nothing was stored.
        if (!mRecords[slot].empty()) {
            writeBinary(number, mRecords[slot].data(), mRecords[slot].size());
        }
        return;
    }
    regKeyStream stream(mKey, kKeyPath, getValueName(number), regKeyStream::out);
    mObjects[slot]->write(stream);
}

void PrefMgr::loadOne(int number)
{
    const PrefRow& row = getPrefRow(number);
    const auto slot = static_cast<size_t>(number);
    switch (row.form) {
    case PrefForm::none: return;
    case PrefForm::flag: {
        if (number == kPrefAlwaysDisplayImagesInColor) {
            const int32_t stored = readStoredInt(number, -1);
            mImagesInColorStored = stored != -1;
            setFlag(number, stored == -1 ? true : stored != 0);
            return;
        }
        int32_t defaultValue = getFlag(number) ? 1 : 0;
        if (number == kPrefColorOffIsGrayscale) {
            defaultValue = mImagesInColorStored ? (getFlag(kPrefAlwaysDisplayImagesInColor) ? 1 : 0) : 0;
        }
        setFlag(number, readStoredInt(number, defaultValue) != 0);
        if (number == kPrefMetric) {
            setMetricUnits(getFlag(number));
        }
        return;
    }
    case PrefForm::integer: {
        int32_t value = readStoredInt(number, getInt(number));
        if ((number == kPrefMaterialCategories || number == kPrefMasterCategories) && value == 0xFFFF) {
            value = -1;
        } else if (number == kPrefLibraryBrowserAttributes) {
            value |= 0x8000;
        } else if (number == kPrefFileMenuCount) {
            value = std::clamp(value, 0, 100);
        }
        setInt(number, value);
        PickSettings& pick = getPickSettings();
        switch (number) {
        case kPrefCadSnapIndicatorSize: pick.mMarkerHalfSize = value; break;
        case kPrefCadSnapDist: pick.mPickDistance = value; break;
        case kPrefCadSnapHistory: pick.mExtensionLimit = value; break;
        case kPrefCadSnapIndicatorColor: pick.mIndicatorColor = value; break;
        case kPrefCadSnapExtensionColor: pick.mExtensionColor = value; break;
        default: break;
        }
        return;
    }
    case PrefForm::int16:
        setShort(number, static_cast<int16_t>(readStoredInt(number, getShort(number))));
        return;
    case PrefForm::real: {
        std::vector<uint8_t> defaultBytes = mValues.buffer(number);
        defaultBytes.resize(8, 0);
        std::vector<uint8_t> bytes(8, 0);
        readBinary(number, bytes.data(), defaultBytes.data(), 8);
        mValues.buffer(number) = bytes;
        return;
    }
    case PrefForm::record: {
        std::vector<uint8_t> bytes(mRecords[slot].size(), 0);
        readBinary(number, bytes.data(), mRecords[slot].data(), bytes.size());
        if (number == 74 || number == 75) {
            // A render record of another length is not one: the defaults stay.
            const std::optional<host::StoredValue> stored =
                mKey != nullptr ? mKey->query(kKeyPath, getValueName(number)) : std::nullopt;
            if (stored && stored->bytes.size() != RenderPreferenceRecord::kSize) {
                bytes = mRecords[slot];
            }
        }
        if (number == kPrefWindowPlacement) {
            WindowPlacementRecord record = WindowPlacementRecord::fromBytes(bytes);
            const host::ScreenRect screen = host::getVirtualScreen();
            record.value(1) = std::max(record.value(1), screen.left);
            record.value(2) = std::max(record.value(2), screen.top);
            record.value(3) = std::min(record.value(3), screen.width);
            if (record.value(3) == 0) {
                record.value(3) = -1;
            }
            record.value(4) = std::min(record.value(4), screen.height);
            record.value(5) &= 15;
            bytes = record.toBytes();
        }
        mRecords[slot] = std::move(bytes);
        return;
    }
    case PrefForm::text: {
        std::string text;
        readText(number, text, mTexts[slot], kPrefMgrTextCapacity);
        if (number == kPrefMasterPath && text.empty()) {
            text = "mmaster.mat";
        }
        mTexts[slot] = std::move(text);
        return;
    }
    case PrefForm::streamed: readStreamed(number); return;
    }
}

void PrefMgr::saveOne(int number)
{
    const PrefRow& row = getPrefRow(number);
    const auto slot = static_cast<size_t>(number);
    std::vector<uint8_t> bytes(4, 0);
    const PickSettings& pick = getPickSettings();
    switch (row.form) {
    case PrefForm::none: return;
    case PrefForm::flag: putInt32InPrefMgr(bytes, 0, getFlag(number) ? 1 : 0); break;
    case PrefForm::integer: {
        int32_t value = getInt(number);
        switch (number) {
        case kPrefVersion: value = 1; break;
        case kPrefCadSnapDist: value = pick.mPickDistance; break;
        case kPrefCadSnapHistory: value = pick.mExtensionLimit; break;
        case kPrefCadSnapIndicatorSize: value = pick.mMarkerHalfSize; break;
        case kPrefCadSnapIndicatorColor: value = pick.mIndicatorColor; break;
        case kPrefCadSnapExtensionColor: value = pick.mExtensionColor; break;
        default: break;
        }
        putInt32InPrefMgr(bytes, 0, value);
        break;
    }
    case PrefForm::int16: putInt32InPrefMgr(bytes, 0, getShort(number)); break;
    case PrefForm::real:
        bytes = mValues.buffer(number);
        bytes.resize(8, 0);
        break;
    case PrefForm::record:
        if (number == kPrefWindowPlacement) {
            WindowPlacementRecord record = WindowPlacementRecord::fromBytes(mRecords[slot]);
            record.savedTime = std::max<int64_t>(record.savedTime, static_cast<int64_t>(std::time(nullptr)));
            const FrameShowState shown = frameShowState();
            if (shown == FrameShowState::none) {
                record.value(5) = 0;
            } else if (shown != FrameShowState::iconized) {
                record.value(5) = shown == FrameShowState::maximized ? 1 : 0;
                record.value(6) = 1;
            }
            mRecords[slot] = record.toBytes();
        }
        bytes = mRecords[slot];
        break;
    case PrefForm::text: writeString(number, mTexts[slot]); return;
    case PrefForm::streamed: writeStreamed(number); return;
    }
    writeBinary(number, bytes.data(), bytes.size());
}

void PrefMgr::loadAll()
{
    openPreferencesKey(false);
    mImagesInColorStored = false;
    // Each preference gets its default just before its stored value is read,
    // so a default built from an earlier preference sees that one loaded.
    for (int number = 0; number < kCount; ++number) {
        applyDefault(number);
        loadOne(number);
        if (number == 118) {
            readRecentFiles();
        }
    }
    closePreferencesKey(false);
    // Single-colour drawing (selected and moving objects) takes the colour
    // the preferences now hold.
    WindUtilState::setMovingColor(getColor(kPrefMovingColor));
}

void PrefMgr::saveAll()
{
    storeMenuRecentFiles();
    if (!openPreferencesKey(true)) {
        reportInternalError("PrefMgr", __LINE__, kTraceNoKey);
    }
    for (int number = 0; number < kCount; ++number) {
        saveOne(number);
        if (number == 129) {
            writeRecentFiles();
        }
    }
    closePreferencesKey(true);
}

const char* PrefMgr::getRecentFile(int slot) const
{
    return slot >= 0 && slot < kRecentFileSlots ? mRecentFiles[static_cast<size_t>(slot)] : nullptr;
}

void PrefMgr::setRecentFile(int slot, const char* path)
{
    if (slot >= 0 && slot < kRecentFileSlots) {
        mRecentFiles[static_cast<size_t>(slot)] = path;
    }
}

namespace {

std::string recentFileValueName(int slot)
{
    return "Recent Files " + std::to_string(slot);
}

} // namespace

void PrefMgr::readRecentFiles()
{
    mRecentFiles.fill(nullptr);
    const int32_t count = std::clamp(readStoredInt(kPrefFileMenuCount, 8), 0, 100);
    mValues.setInt(kPrefFileMenuCount, count);
    if (mKey == nullptr) {
        return;
    }
    for (int slot = 0; slot < count; ++slot) {
        const std::optional<host::StoredValue> value = mKey->query(kKeyPath, recentFileValueName(slot));
        // A value the 512-byte buffer cannot hold is not read.
        if (!value || value->bytes.empty() || value->bytes.size() > 512 || value->bytes.front() == 0) {
            continue;
        }
        std::string path(value->bytes.begin(), value->bytes.end());
        path.erase(std::min(path.find('\0'), path.size()));
        mRecentFiles[static_cast<size_t>(slot)] = internString(path.c_str());
    }
}

void PrefMgr::writeRecentFiles()
{
    const int32_t count = std::clamp(getInt(kPrefFileMenuCount), 0, 100);
    std::vector<uint8_t> bytes(4, 0);
    putInt32InPrefMgr(bytes, 0, count);
    writeBinary(kPrefFileMenuCount, bytes.data(), bytes.size());
    if (mKey == nullptr) {
        return;
    }
    for (int slot = 0; slot < count; ++slot) {
        const char* path = mRecentFiles[static_cast<size_t>(slot)];
        std::vector<uint8_t> value;
        if (path != nullptr) {
            value.assign(path, path + std::strlen(path));
        }
        value.push_back(0);
        mKey->set(kKeyPath, recentFileValueName(slot), {host::StoredKind::binary, value});
    }
}

PrefMgr& getPrefMgr()
{
    static PrefMgr prefs;
    return prefs;
}
