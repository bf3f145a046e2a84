/*
 * Fills, converts and frees the default settings of one plan. The constructor sets values in the
 * unit system in force; the read functions then replace them with stored ones and bring those of
 * older files up to date, which for the options depends on the creator stamp read just before
 * them. Material and pattern numbers are positions in one plan's tables, so carrying one to
 * another plan means finding an equal entry there or adding a copy. Negative material numbers name
 * no table entry. Objects held by plain pointer (default objects, shared objects, material
 * categories) belong to this object and are deleted by hand. The unit system and the pick distance
 * are global, so making or reading a plan changes them for the whole program.
 */
#include "document/genPlanInfo.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <stdexcept>
#include <string>

#include "dimensions/TempDimenDefaults.h"
#include "document/Document.h"
#include "document/FileVersions.h"
#include "document/plan.h"
#include "rooms/roomParam.h"
#include "error/MessageKind.h"
#include "error/MessagingSystem.h"
#include "draw/lineStyleList.h"
#include "draw/PatIO.h"
#include "draw/filePattern.h"
#include "foundation/LengthFormatting.h"
#include "foundation/ActivitySession.h"
#include "foundation/NumberFormat.h"
#include "images/Backdrop.h"
#include "materials/MaterialListSettings.h"
#include "model/layerSetPreset.h"
#include "model/editGrid.h"
#include "platform/BackdropSettings.h"
#include "roof/roofParms.h"
#include "roof/trussFrameSpec.h"
#include "symbols/sym3DDxf.h"
#include "text/fontObj.h"
#include "wall/wallFrameSpec.h"
#include "cad/cadBlock.h"
#include "document/WallType.h"
#include "document/StreamContext.h"
#include "document/baseIOStream.h"
#include "document/pictIO.h"
#include "model/layerGroup.h"
#include "foundation/Units.h"
#include "materials/matDesc.h"
#include "view3d/plight.h"

namespace {

// The name this program stamps into the files it saves, and its notice.
const char* const kProgramName = "Olvaro 9";
const char* const kCopyrightNotice = "Copyright the Olvaro authors";
// What files from before the saver was stored name as their saver.
const char* const kOldSaverName = "Pre Version 10";

// "Part of the file could not be read correctly ..."
constexpr int kGenPlanInfoDamagedData = 272030113;

// 128 options make 16 bytes. Reader and writer both size their loops by this, so the option count
// has to stay a multiple of 8 and a change of it changes the stored layout.
constexpr int kOptionByteCount = genPlanInfo::kDisplayOptionCount / 8;

} // namespace

// Works without a document too: the layer set defaults are then default-made and the line styles
// are loaded for the current file version. The wall framing settings and the material category
// list are not made here, so their getters answer null at first.
genPlanInfo::genPlanInfo(Document* document)
    : mDocument(document), gpiLayerGroup(std::make_unique<MainLayerGroup>(document, true)), gpiSavedBy(kProgramName),
      gpiUserInfo(std::make_unique<userInfo>()), gpiSecondUserInfo(std::make_unique<userInfo>()),
      gpiRoofDefaults(std::make_unique<roofParms>(document)), gpiActivityLog(std::make_unique<ActivitySessionList>()),
      gpiLineStyles(std::make_unique<lineStyleList>()), gpiReferenceGrid(std::make_unique<editGrid>()),
      gpiSnapGrid(std::make_unique<editGrid>()),
      gpiLayerSettings(document != nullptr ? std::make_unique<layerSetDefaults>(document->getLayerSetDefaults())
                                           : std::make_unique<layerSetDefaults>()),
      gpiBackdrop(std::make_unique<Backdrop>()), gpi3DDisplay(std::make_unique<BackdropSettings>()),
      gpiMaterialListSettings(std::make_unique<MaterialListSettings>(document)),
      gpiDefaultObjects(kDefaultObjectCount, nullptr), gpiTempDimenDefaults(std::make_unique<TempDimenDefaults>()),
      gpiNumberFormat(std::make_unique<NumberFormat>())
{
    // The length unit, the integer units per length unit and the step count
    // of the unit system in force.
    const double lengthUnit = gRoundUnitsPerInch;
    // A value of 10 serves below as the test for a metric plan.
    const int units = gLengthSubdivisions;
    const int steps = gStepsPerInch;
    gpiArrowScrollDistance = 12.0 * lengthUnit;
    gpiDefaultLengthA = 18.0 * lengthUnit;
    gpiDefaultLengthB = 24.0 * lengthUnit;
    gpiDefaultLengthC = 192.0 * lengthUnit;
    gpiDefaultLengthD = 38.0 * lengthUnit;
    gpiDefaultLengthE = 18.0 * lengthUnit;
    gpiOpeningSetting = static_cast<int16_t>(2 * steps);
    gpiPickDistance = 5.5 * lengthUnit;
    // Rounded to the nearest whole subdivision and kept in 16 bits, unlike the lengths above,
    // which stay doubles in length units.
    gpiDimensionLength = static_cast<int16_t>(std::lround(5.0 * lengthUnit * units));
    // Three and a half steps, multiplied before halving so that the half is not lost early: 16
    // steps would give 56. The result has to fit a byte, which holds up to 73 steps (511 / 2 =
    // 255).
    gpiLegacyPlanByte1 = static_cast<uint8_t>(7 * steps / 2);
    for (const int option : {4, 5, 8, 9, 10, 13, 14, 22, 23, 29, 42, 46, 62, 63, 64, 83}) {
        gpiDisplayOptions.set(static_cast<size_t>(option));
    }
    // Exactly one of the two options is set here: 32 for a metric plan, 2 for any other.
    gpiDisplayOptions.set(units == 10 ? kOptionMetric : 2);
    // The lengths a metric plan writes (temporary dimensions, labels) are in
    // millimetres, as its dialogs show them.
    if (units == 10) {
        gpiNumberFormat->getFormat() = displayLengthFormat();
    }
    // The array has no initial value of its own, so without this the entries would be
    // indeterminate until a table is read.
    gpiDefaultMaterialNumbers.fill(kNoMaterial);
    gpiReferenceGrid->mColor = rgbColor(180, 180, 255);
    gpiReferenceGrid->mShown = false;
    gpiSnapGrid->mColor = rgbColor(206, 206, 206);
    gpiSnapGrid->mSnap = true;
    gpiSnapGrid->mShown = false;
    // Needs both grids, which the initializer list has made by now.
    setGridDefaults(document != nullptr && document->isLayout(), units == 10);
    // The global follows the plan made last, not the plan being worked on.
    gPickDistance = gpiPickDistance;
    // The default schedules exist from the start; the other defaults are
    // made when first needed.
    for (const int kind : {17, 18, 19, 20, 21, 22, 33, 34}) {
        makeDefault(kind);
    }    gpiLineStyles->loadLineStyles(document != nullptr ? document->getFileVersion() : Document::kCurrentFileVersion);
}

// Spacings are in subdivisions. With 10 to the unit, a metric plan gets a snap grid of 10 and a
// reference grid of 1000; a layout gets 1 and 10. A plan that is not metric takes 12 units for the
// reference grid, so 16 subdivisions would give 192.
void genPlanInfo::setGridDefaults(bool isLayout, bool metric)
{
    // A spacing at or below this counts as zero and is not stored; the grid then keeps the spacing
    // it has, so a zero subdivision count cannot produce a grid without distance between its
    // lines.
    constexpr double kSmallestSpacing = 1.1920929e-7;
    const double units = gLengthSubdivisions;
    const double snap = isLayout ? 1.0 : units;
    const double reference = isLayout ? units : (metric ? 100.0 * units : 12.0 * units);
    if (snap > kSmallestSpacing) {
        gpiSnapGrid->mSpacing = snap;
    }
    if (reference > kSmallestSpacing) {
        gpiReferenceGrid->mSpacing = reference;
    }
}

int16_t genPlanInfo::getDefaultMaterialNumber(int kind) const
{
    if (kind < 0 || kind >= kDefaultMaterialCount) {
        return kNoMaterial;
    }
    return gpiDefaultMaterialNumbers[static_cast<size_t>(kind)];
}

void genPlanInfo::setDefaultMaterialNumber(int kind, int16_t number)
{
    // A kind outside the table is ignored without a report, matching the getter, which answers
    // kNoMaterial for it.
    if (kind >= 0 && kind < kDefaultMaterialCount) {
        gpiDefaultMaterialNumbers[static_cast<size_t>(kind)] = number;
    }
}

// The body runs before any member is destroyed, so the objects deleted here can still reach the
// tables of these defaults while they go.
genPlanInfo::~genPlanInfo()
{
    deleteCadBlocks();
    if (gpiMaterialCategories) {
        for (int32_t i = 0; i < gpiMaterialCategories->size(); ++i) {
            // The array holds plain pointers and the unique_ptr around it frees only the array, so
            // each category has to be deleted first. Empty slots are null, which delete accepts.
            delete gpiMaterialCategories->getAt(i);
        }
    }
    deleteSharedObjects();
    deleteDefaultObjects();
}

void genPlanInfo::deleteSharedObjects()
{
    for (const SharedObject& shared : gpiSharedObjects) {
        delete shared.object;
    }
    // Emptied so that no entry keeps a pointer to a deleted object.
    gpiSharedObjects.clear();
}

void genPlanInfo::deleteDefaultObjects()
{
    // Taken by reference so that the slot itself becomes null. A slot left with the old pointer
    // would be deleted a second time by setDefaultObject() or the destructor.
    for (lobject*& object : gpiDefaultObjects) {
        delete object;
        object = nullptr;
    }
}

lobject* genPlanInfo::getDefaultObject(int kind) const
{
    if (kind < 0 || static_cast<size_t>(kind) >= gpiDefaultObjects.size()) {
        return nullptr;
    }
    return gpiDefaultObjects[static_cast<size_t>(kind)];
}

void genPlanInfo::setDefaultObject(int kind, lobject* object)
{
    if (kind < 0 || kind >= kDefaultObjectCount) {
        // Ownership passes with the call even when the kind is refused, so the caller must not use
        // the object afterwards.
        delete object;
        return;
    }
    // Makes sure the slot exists before it is indexed, should the list hold fewer than 38 entries.
    gpiDefaultObjects.resize(kDefaultObjectCount, nullptr);
    lobject*& slot = gpiDefaultObjects[static_cast<size_t>(kind)];
    // Putting the same object in again must do nothing: deleting first would leave the slot
    // pointing at freed memory.
    if (slot != object) {
        delete slot;
        slot = object;
    }
}

void genPlanInfo::afterRead(baseIOStream& stream)
{
    lobject::afterRead(stream);
    // Files that bring no wall framing settings get default ones here, so after a completed read
    // getWallFrameSpec() is not null.
    if (!gpiWallFrameSpec) {
        gpiWallFrameSpec = std::make_unique<wallFrameSpec>();
    }
}

void genPlanInfo::setSpareValues(const SpareValues& values)
{
    gpiSpareShort1 = values.short1;
    gpiSpareShort2 = values.short2;
    gpiSpareInt1 = values.int1;
    gpiSpareInt2 = values.int2;
}

void genPlanInfo::setRoofDefaults(std::unique_ptr<roofParms> roof)
{
    // getRoofDefaults() dereferences the pointer without a test, so a null must never replace the
    // current settings.
    if (roof) {
        gpiRoofDefaults = std::move(roof);
    }
}

void genPlanInfo::set3DDisplay(const BackdropSettings& record)
{
    *gpi3DDisplay = record;
}

SparsePtrArray<lobject*>& genPlanInfo::ensureMaterialCategories()
{
    // Until the first call here getMaterialCategories() answers null, which is how a plan without
    // a list is told from one with an empty list.
    if (!gpiMaterialCategories) {
        gpiMaterialCategories = std::make_unique<SparsePtrArray<lobject*>>();
    }
    return *gpiMaterialCategories;
}

filePattern* genPlanInfo::getFilePattern(int32_t index) const
{
    // An index outside the table counts as a program error and is reported, unlike a default
    // object or material kind out of range, which is passed over quietly.
    if (index < 0 || index >= getFilePatternCount()) {
        reportInternalError(__FILE_NAME__, __LINE__, 314007943);
        return nullptr;
    }
    return gpiFilePatterns[static_cast<size_t>(index)].get();
}

int32_t genPlanInfo::addFilePattern(std::unique_ptr<filePattern> pattern)
{
    // The table moves into room for ten more entries on every addition.
    const int32_t index = getFilePatternCount();
    // Only the owning pointers move to the new vector, not the patterns, so a filePattern pointer
    // handed out earlier stays valid.
    std::vector<std::unique_ptr<filePattern>> grown;
    grown.reserve(size_t(index) + 10);
    for (auto& entry : gpiFilePatterns) {
        grown.push_back(std::move(entry));
    }
    grown.push_back(std::move(pattern));
    gpiFilePatterns = std::move(grown);
    // A table of 3 patterns gives the new one index 3 and then counts 13 slots, 4 of them filled.
    gpiFilePatternSlots = index + 10;
    return index;
}

int32_t genPlanInfo::readLegacyFilePatterns(pictIO& file)
{
    // Entries gather in a local table, so an exception or an empty result leaves gpiFilePatterns
    // untouched.
    std::vector<std::unique_ptr<filePattern>> patterns;
    const auto leastEntry = static_cast<int32_t>(filePattern::minimumStoredSize(file.getVersion()));
    // An entry cut off by damage is not kept, the entries before it are; a
    // table of which no entry could be read leaves the one held as it was.
    file.readRecordArray(leastEntry, [&patterns](baseIOStream& stream) {
        auto entry = std::make_unique<filePattern>();
        entry->read(stream);
        // Reached only when read() returned, which is what keeps a half-read entry out of the
        // table.
        patterns.push_back(std::move(entry));
    });
    if (patterns.empty()) {
        return 0;
    }
    // Entries of these files keep their pattern and its name in the records
    // after the table, one after the other. Once those records cannot be
    // read the records after them are not trusted either: the entries left
    // stay without a pattern.
    bool recordsReadable = true;
    for (const auto& entry : patterns) {
        // A skipped entry is still part of the table. Dropping it would shift the indexes of those
        // after it, and fill pattern numbers are built from these indexes.
        if (!entry->loadsFromRecords() || !recordsReadable) {
            continue;
        }
        patternName name;
        try {
            std::unique_ptr<pattern> held = readPatternRecords(file, name);
            // Pattern and name are set only after both were read, so a failing record leaves the
            // entry with neither.
            entry->setPattern(std::move(held));
            entry->setName(name);
        } catch (const baseIOStream::exception& error) {
            // Cancelling is no damage: it goes on to the caller, and the table held so far stays
            // because the new one is not yet in place.
            if (error.getCode() == baseIOStream::kCancelled) {
                throw;
            }
            recordsReadable = false;
        } catch (pictIO::exception) {
            recordsReadable = false;
        }
        // Runs at most once per table, since after the first failure the test at the top of the
        // loop skips the remaining entries.
        if (!recordsReadable) {
            getMessagingSystem().report(__FILE_NAME__, __LINE__, kError, kGenPlanInfoDamagedData);
        }
    }
    gpiFilePatterns = std::move(patterns);
    // Unlike addFilePattern(), this counts no spare slots.
    gpiFilePatternSlots = getFilePatternCount();
    return getFilePatternCount();
}

// Rewrites the number in place. Number 23 means index 3 of the source; if the target holds an
// equal pattern at index 5, the number becomes 25.
void genPlanInfo::copyFilePatternReference(int16_t& patternNumber, genPlanInfo& target, genPlanInfo& source)
{
    constexpr int16_t kFirstFilePattern = 20;
    // Two sets of defaults also count as one when they share a document. Two without any document
    // count as different, hence the null test.
    const bool sameDocument = &target == &source || (target.mDocument != nullptr && target.mDocument == source.mDocument);
    const int32_t index = patternNumber - kFirstFilePattern;
    if (sameDocument || index < 0 || index >= source.getFilePatternCount()) {
        return;
    }
    filePattern& pattern = *source.gpiFilePatterns[static_cast<size_t>(index)];
    for (int32_t i = 0; i < target.getFilePatternCount(); ++i) {
        if (*target.gpiFilePatterns[static_cast<size_t>(i)] == pattern) {
            // Notes the target's index in the source's own pattern, which is why source is not
            // const. The path that adds a copy leaves the source unchanged.
            pattern.setIndex(i);
            patternNumber = static_cast<int16_t>(i + kFirstFilePattern);
            return;
        }
    }
    const int32_t added = target.addFilePattern(std::make_unique<filePattern>(pattern));
    patternNumber = static_cast<int16_t>(added + kFirstFilePattern);
}

void genPlanInfo::takeLegacySettings(const LegacySettings& settings)
{
    gpiCountSetting = settings.countSetting;
    gpiAutoDimensionRoomArea = settings.autoDimensionRoomArea;
    gpiArrowScrollDistance = settings.arrowScrollDistance;
    gpiDefaultLengthA = settings.defaultLengthA;
    gpiDefaultLengthB = settings.defaultLengthB;
    gpiDefaultLengthC = settings.defaultLengthC;
    gpiDefaultLengthD = settings.defaultLengthD;
    gpiDefaultLengthE = settings.defaultLengthE;
    gpiPlanByteSetting = settings.planByteSetting;
    gpiOpeningSetting = settings.openingSetting;
    gpiOpeningFlags = settings.openingFlags;
    // The creator product decides which steps fixDisplayOptions() takes, so these settings have to
    // be in place before that function is run for the old file.
    gpiCreatorProduct = settings.creatorProduct;
    gpiCreatorVersion = settings.creatorVersion;
}

size_t genPlanInfo::optionIndex(int n)
{
    // Tested while the number is still signed, as a negative one would turn into a huge index in
    // the cast.
    if (n < 0 || n >= kDisplayOptionCount) {
        throw std::out_of_range("display option " + std::to_string(n));
    }
    return static_cast<size_t>(n);
}

std::array<uint32_t, 4> genPlanInfo::getDisplayOptions() const
{
    std::array<uint32_t, 4> words{};
    for (size_t n = 0; n < kDisplayOptionCount; ++n) {
        if (gpiDisplayOptions.test(n)) {
            // Option 33 lands in word 1 as bit 1, value 2.
            words[n / 32] |= 1u << (n % 32);
        }
    }
    return words;
}

void genPlanInfo::setDisplayOptions(const std::array<uint32_t, 4>& words)
{
    for (size_t n = 0; n < kDisplayOptionCount; ++n) {
        // The shift binds tighter than the &, so bit n mod 32 is moved down to bit 0 and then
        // masked. Every option is written, so options absent from the words are cleared.
        gpiDisplayOptions.set(n, (words[n / 32] >> (n % 32) & 1u) != 0);
    }
}

void genPlanInfo::writeCreatorAndOptions(baseIOStream& stream)
{
    stream.writeString(kProgramName);
    stream.writeString(kCopyrightNotice);
    // Saving also restamps the object in memory: after it, the creator getters answer this
    // program's values and not those of the file that was read.
    gpiCreatorProduct = kCreatorProduct;
    gpiCreatorVersion = kCreatorVersion;
    stream.writeInt16(gpiCreatorProduct);
    stream.writeInt16(gpiCreatorVersion);
    for (int k = 0; k < kOptionByteCount; ++k) {
        uint8_t byte = 0;
        for (int j = 0; j < 8; ++j) {
            // Option n is bit n mod 8 of byte n / 8, lowest bit first, as the reader expects.
            // Option 83 is bit 3 of byte 10, value 8.
            byte |= static_cast<uint8_t>(gpiDisplayOptions.test(static_cast<size_t>(8 * k + j)) ? 1 << j : 0);
        }
        stream.writeUInt8(byte);
    }
}

void genPlanInfo::readCreatorAndOptions(baseIOStream& stream)
{
    const int32_t version = stream.getVersion();
    if (version >= kVersionPlanInfoSaverName) {
        gpiSavedBy = stream.readString();
    } else {
        gpiSavedBy = kOldSaverName;
    }
    if (version >= kVersionPlanInfoCopyright) {
        // The notice is not kept, but it has to be read to bring the stream to the creator stamp.
        stream.readString();
    }
    gpiCreatorProduct = stream.readInt16();
    gpiCreatorVersion = stream.readInt16();
    uint8_t bytes[kOptionByteCount];
    stream.readBytes(bytes, sizeof bytes);
    for (int k = 0; k < kOptionByteCount; ++k) {
        for (int j = 0; j < 8; ++j) {
            gpiDisplayOptions.set(static_cast<size_t>(8 * k + j), (bytes[k] >> j & 1) != 0);
        }
    }
    // Needs the creator product and all the options, so it can only follow both.
    fixDisplayOptions(version);
    // None of the fixes changes the metric option, so this is the choice stored in the file.
    setMetricUnits(gpiDisplayOptions.test(kOptionMetric));
}

void genPlanInfo::fixDisplayOptions(int32_t version)
{
    auto set = [this](std::initializer_list<int> options, bool on) {
        for (const int option : options) {
            gpiDisplayOptions.set(static_cast<size_t>(option), on);
        }
    };
    auto has = [this](int option) { return gpiDisplayOptions.test(static_cast<size_t>(option)); };

    // This program's own product code 259 (0x103) carries the family bit, so files it wrote take
    // these steps on every read, whatever their version. Options forced here therefore do not keep
    // a differing stored value.
    if ((gpiCreatorProduct & kProductFamilyBit) != 0) {
        set({12}, false);
        if (version < kVersionPlanInfoMetricNearest && gUseMetric == 0) {
            // Option 0 is remembered before it is cleared, because its old value moves to option
            // 16.
            const bool first = has(0);
            set({0}, false);
            set({16}, first);
            set({18}, true);
        }
        set({6, 4, 8, 9, 13, 14}, true);
        set({7, 51, 17, 5, 10, 12, 47, 50, 79}, false);
        set({81}, true);
        set({19, 31}, has(11));
    }
    // Has to come before the test of gUseMetric, so that the metric steps follow this file's
    // option and not the plan handled before.
    setMetricUnits(has(kOptionMetric));
    if (gUseMetric != 0) {
        if (has(16)) {
            set({16}, false);
            set({18}, true);
        }
        // Options 42 to 45 are one choice: the first set wins, 42 without any.
        int chosen = 42;
        // Option 42 is not tested: with 42 and 43 both set, 43 wins; with 44 and 45 set, 44 wins.
        for (const int option : {43, 44, 45}) {
            if (has(option)) {
                chosen = option;
                break;
            }
        }
        set({42, 43, 44, 45}, false);
        set({chosen}, true);
    }
    // This step and the next apply to every product and both unit systems, and replace whatever
    // the old file had in these bits.
    if (version < kVersionPlanInfoOption83) {
        set({83}, true);
    }
    if (version < kVersionPlanInfoOptions84To87) {
        set({84, 85, 86, 87}, false);
    }
}

namespace {
// Files before the count was stored hold this many numbers.
constexpr int kUncountedMaterialNumbers = 48;
// The kinds without a name.
constexpr int kUnnamedMaterialKinds[] = {29, 30, 33};

} // namespace

void genPlanInfo::markUnnamedMaterialKinds()
{
    // These kinds hold -1, not kNoMaterial. Code that looks for a missing material should
    // therefore test for a negative number and not for one value.
    for (const int kind : kUnnamedMaterialKinds) {
        gpiDefaultMaterialNumbers[static_cast<size_t>(kind)] = -1;
    }
}

void genPlanInfo::writeDefaultMaterialNumbers(baseIOStream& stream)
{
    // Changes the table in memory as well as what is written.
    markUnnamedMaterialKinds();
    for (const int16_t number : gpiDefaultMaterialNumbers) {
        stream.writeInt16(number);
    }
}

void genPlanInfo::readDefaultMaterialNumbers(baseIOStream& stream)
{
    const int32_t version = stream.getVersion();
    int count = kDefaultMaterialCount;
    if (version < kVersionPlanInfoMaterialCount) {
        // These files hold 48 numbers where the table has 43 kinds.
        count = kUncountedMaterialNumbers;
    } else if (version < kVersionPlanInfoFixedMaterialTable) {
        count = stream.readInt16();
        if (count < 0) {
            throw baseIOStream::exception(baseIOStream::kBadData, "A material table has a negative count.");
        }
    }
    // Checks the count from the file against the size of one number before the loop starts
    // reading.
    stream.checkCount(count, sizeof(int16_t));
    for (int i = 0; i < count; ++i) {
        const int16_t number = stream.readInt16();
        // Numbers beyond the table are read and dropped, so the stream ends up behind the stored
        // table. With 48 stored, the last 5 go this way. With fewer than 43, the later kinds keep
        // the value they had.
        if (i < kDefaultMaterialCount) {
            gpiDefaultMaterialNumbers[static_cast<size_t>(i)] = number;
        }
    }
    // Must run before the unnamed kinds are marked: in old files kind 40 takes the number of kind
    // 30, which the marking sets to -1.
    fillDefaultMaterialsForVersion(version);
    markUnnamedMaterialKinds();
    gpiDefaultMaterialsRead = 1;
}

void genPlanInfo::fillDefaultMaterialsForVersion(int32_t v)
{
    auto& e = gpiDefaultMaterialNumbers;
    // Version 0 is left out of this step, though the other steps below treat it as old.
    if (v > 0 && v < kVersionDefaultMaterial31) {
        e[31] = 4;
    }
    if (v < kVersionDefaultMaterials34And35) {
        // The order of the steps matters, as later ones build on kinds filled by earlier ones. In
        // a file older than both steps, kind 34 takes the number of kind 7, say 12, and kind 37
        // then takes 12 from kind 34.
        e[34] = e[7];
        e[35] = e[14];
    }
    if (v < kVersionDefaultMaterial36) {
        e[36] = e[5];
    }
    // Applies to a closed span of versions only; files before and after it keep the number stored
    // for kind 4.
    if (v >= kVersionDefaultMaterial4Shared && v < kVersionDefaultMaterial4Own) {
        e[4] = e[3];
    }
    // A negative number is replaced by that of kind 0 in files of any version, not just old ones.
    if ((v < kVersionDefaultMaterial32 && v != kVersionDefaultMaterial32Early) || e[32] < 0) {
        e[32] = e[0];
    }
    if (v < kVersionDefaultMaterial37) {
        e[37] = e[34];
    }
    if (v < kVersionDefaultMaterial38) {
        e[38] = e[22];
    }
    if (v < kVersionDefaultMaterial39) {
        e[39] = e[3];
    }
    if (v < kVersionDefaultMaterials40And41) {
        e[40] = e[30];
        e[41] = e[17];
    }
    if (v < kVersionDefaultMaterial42) {
        e[42] = e[8];
    }
}

int16_t genPlanInfo::addMatDesc(std::shared_ptr<matDesc> material)
{
    // Taken before the move, which leaves the shared pointer empty; the table keeps the material
    // alive for the getNumber() call below.
    matDesc* added = material.get();
    if (!mMaterials.add(std::move(material), false)) {
        return kNoMaterial;
    }
    return added->getNumber();
}

const FramingDefaults& genPlanInfo::getFramingDefaults(int32_t floor) const
{
    if (floor < 0 || static_cast<size_t>(floor) >= mFraming.size()) {
        return mSharedFraming;
    }
    // The reference points into the vector, so setting values for a floor beyond its end can
    // invalidate it.
    return mFraming[static_cast<size_t>(floor)];
}

void genPlanInfo::setFramingDefaults(int32_t floor, const FramingDefaults& values)
{
    if (floor < 0) {
        mSharedFraming = values;
        return;
    }
    if (static_cast<size_t>(floor) >= mFraming.size()) {
        // Setting floor 2 first also gives floors 0 and 1 entries, as copies of the shared values
        // of that moment. A later change of the shared set no longer reaches those floors.
        mFraming.resize(static_cast<size_t>(floor) + 1, mSharedFraming);
    }
    mFraming[static_cast<size_t>(floor)] = values;
}

int16_t genPlanInfo::addMaterial(const matDesc& material)
{
    const int16_t found = mMaterials.find(material);
    if (found != kNoMaterial) {
        return found;
    }
    // The table gets a clone, so the caller's description stays independent of it.
    return addMatDesc(std::shared_ptr<matDesc>(static_cast<matDesc*>(material.clone())));
}

int16_t genPlanInfo::copyMaterialReference(int16_t reference, genPlanInfo& target, const genPlanInfo& source)
{
    // Codes and numbers beyond the source's table give null here and so become kNoMaterial in the
    // target.
    const matDesc* material = source.getMatDesc(reference);
    return material != nullptr ? target.addMaterial(*material) : kNoMaterial;
}

int16_t genPlanInfo::findOrAddMaterial(const matDesc& material)
{
    const int16_t found = mMaterials.find(material);
    if (found != kNoMaterial) {
        return found;
    }
    std::shared_ptr<matDesc> copy(static_cast<matDesc*>(material.clone()));
    // The pointer is passed as a copy because it is needed again below to ask the table for the
    // entry that was used.
    if (!mMaterials.add(copy, true)) {
        return kNoMaterial;
    }
    return mMaterials.indexOf(copy);
}

namespace {

// The table numbers an object's material parts and, deep, its material
// children's use; codes (bit 15 set) are no table numbers.
void addObjectMaterials(const lobject& object, std::set<int16_t>& used)
{
    for (int32_t part = 0; part < object.numMaterialParts(); ++part) {
        const int16_t number = object.getMaterialNumber(part);
        if (number >= 0) {
            used.insert(number);
        }
    }
    // Follows children to any depth, so no child may lead back to an object above it. Materials
    // met more than once are kept once by the set.
    for (int32_t i = 0; i < object.numMaterialChildren(); ++i) {
        if (const lobject* child = object.getMaterialChild(i)) {
            addObjectMaterials(*child, used);
        }
    }
}

} // namespace

// Only adds to the set and does not empty it, so calls can be combined. A table material missing
// from the result is not used by anything visited here.
void genPlanInfo::collectUsedMaterials(Document& document, std::set<int16_t>& used) const
{
    for (int kind = 0; kind < kDefaultMaterialCount; ++kind) {
        const int16_t number = getDefaultMaterialNumber(kind);
        if (number >= 0) {
            used.insert(number);
        }
    }
    for (const lobject* object : gpiDefaultObjects) {
        if (object != nullptr) {
            addObjectMaterials(*object, used);
        }
    }
    for (const auto& type : gpiWallTypes) {
        if (type == nullptr) {
            continue;
        }
        for (int32_t line = 0; line < type->getLineCount(); ++line) {
            // Wall layers name their materials directly and are no objects with material parts, so
            // they are read line by line.
            const int16_t number = type->getLine(line).wloMaterialID;
            if (number >= 0) {
                used.insert(number);
            }
        }
    }
    // Tested first so that the roof settings are asked for only when the document has them.
    if (document.hasRoofParms()) {
        addObjectMaterials(document.getRoofParms(), used);
    }
    document.forEachFloor([&](plan& floorPlan) {
        if (const lobject* roomDefaults = floorPlan.getRoomParam()) {
            addObjectMaterials(*roomDefaults, used);
        }
    });
    document.forEachFloorObject([&](lobject& object) { addObjectMaterials(object, used); }, VisitReach::plain);
}

uint16_t genPlanInfo::getOfferedLineStyleCount() const
{
    constexpr int32_t kOfferedLineStyles = 5;
    const int32_t count = gpiLineStyles != nullptr ? gpiLineStyles->size() : 0;
    // A table of 8 styles answers 5, one of 3 answers 3, and without a table the answer is 0.
    return static_cast<uint16_t>(std::clamp<int32_t>(count, 0, kOfferedLineStyles));
}
