// The body of a floor in plan files, undo snapshots and copies: written in the
// newest layout, read from every layout since the oldest per-floor files.
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <new>

#include "cabinets/cabinet.h"
#include "cabinets/defCabData.h"
#include "cad/cadDetail.h"
#include "cad/picture.h"
#include "dimensions/dimenLine.h"
#include "document/Document.h"
#include "document/StreamContext.h"
#include "document/baseIOStream.h"
#include "document/cadPlan.h"
#include "document/genPlanInfo.h"
#include "document/legacyPlanInfo.h"
#include "document/plan.h"
#include "edit/FreePlanObject.h"
#include "electrical/Electrical.h"
#include "electrical/ElectricalCollection.h"
#include "electrical/LegacyElectricalLists.h"
#include "error/MessagingSystem.h"
#include "error/VixException.h"
#include "foundation/Units.h"
#include "images/BillBoard.h"
#include "model/LayerID.h"
#include "model/TaggedObjectStream.h"
#include "platform/platForm.h"
#include "roof/roofParms.h"
#include "rooms/room.h"
#include "rooms/roomParam.h"
#include "view3d/camera.h"
#include "wall/Wall.h"
#include "wall/WallVertex.h"
#include "wall/foundation.h"
#include "wall/wallCorner.h"

namespace {

// "Part of the file could not be read correctly. The data that could be read
// has been kept; please check the plan."
constexpr int kBodyDataMismatch = 272030113;
// The check byte after the cameras was not 0 (shown with internal errors on).
constexpr long long kCheckByteTrace = 314009787;
// The unused place of the old room defaults holds 13 values of this mark
// only in a damaged body (shown with internal errors on).
constexpr int16_t kOldRoomDefaultsMark = 2989;
constexpr long long kOldRoomDefaultsMarked = 314009786;
// Places in the old 30-byte room record: the stem wall height (int16) and
// the design's casing size (byte).
constexpr size_t kOldRoomStemOffset = 26;
constexpr size_t kOldRoomCasingOffset = 8;

// A tagged object as the class the reader expects; see readTypedObject.
template <class T>
T* readObjectAs(baseIOStream& stream)
{
    return readTypedObject<T>(stream);
}

int32_t readListCount(baseIOStream& stream, size_t smallestEntry)
{
    const int32_t count = stream.readInt32();
    if (count < 0) {
        return 0;
    }
    stream.checkCount(count, smallestEntry);
    return count;
}

// Reads a counted list, appending what each slot gives (null included when
// keepNulls is set).
template <class T>
void readCountedList(baseIOStream& stream, std::vector<T*>& list, bool keepNulls)
{
    const int32_t count = readListCount(stream, 1);
    list.reserve(list.size() + static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        T* entry = nullptr;
        if (stream.readUInt8() != 0) {
            entry = readObjectAs<T>(stream);
        }
        if (entry != nullptr || keepNulls) {
            list.push_back(entry);
        }
    }
}

// Writing a long list of objects is bound by fetching the objects from
// memory (the fields a line's writer reads span its first five cache lines;
// a plan of 10^5 lines holds about 30 MB of them): the object this many
// places ahead is asked into the cache while the ones before it are written,
// so that the writer finds it there instead of waiting for it.
constexpr size_t kListPrefetchDistance = 24;
constexpr int kListPrefetchLines = 5;

void prefetchListedObject(const lobject* object)
{
    const char* const at = reinterpret_cast<const char*>(object);
    for (int line = 0; line < kListPrefetchLines; ++line) {
        __builtin_prefetch(at + 64 * line);
    }
}

// A plain list: int32 count, then the tagged objects without presence bytes.
void writePlainList(baseIOStream& stream, const std::vector<lobject*>& list)
{
    stream.writeInt32(static_cast<int32_t>(list.size()));
    size_t count = 0;
    for (lobject* object : list) {
        if (count + kListPrefetchDistance < list.size() && list[count + kListPrefetchDistance] != nullptr) {
            prefetchListedObject(list[count + kListPrefetchDistance]);
        }
        if (object != nullptr) {
            object->writeObject(stream, true);
        } else {
            getNullObject().writeObject(stream, true);
        }
        ++count;
    }
    VIX_ASSERT(count == list.size());
}

// Reads a plain list; every object but a failed read and the null object is
// handed to the sink.
template <class Sink>
void readPlainObjects(baseIOStream& stream, int32_t count, Sink&& sink)
{
    for (int32_t i = 0; i < count; ++i) {
        lobject* object = readObject(stream);
        if (object == nullptr || isNullObject(object)) {
            continue;
        }
        sink(object);
    }
}

template <class Sink>
void readPlainList(baseIOStream& stream, Sink&& sink)
{
    readPlainObjects(stream, readListCount(stream, 2), sink);
}

// A plain list appended to the vector, which makes room for the list at
// once. The room is at most what objects of 8 bytes (marker, type and length)
// could fill of the data left, so that a damaged count asks for no more
// memory than the data's size; where objects are smaller (undo streams store
// neither marker nor length) the list grows as it reads.
void readPlainListInto(baseIOStream& stream, std::vector<lobject*>& list)
{
    const int32_t count = readListCount(stream, 2);
    constexpr uint64_t kRoomPerObject = 8;
    const uint64_t room = std::min<uint64_t>(static_cast<uint64_t>(count), stream.quickRemaining() / kRoomPerObject);
    list.reserve(list.size() + static_cast<size_t>(room));
    readPlainObjects(stream, count, [&list](lobject* object) { list.push_back(object); });
}

template <class T>
void deleteAllOf(std::vector<T*>& list)
{
    std::vector<T*> taken;
    taken.swap(list);
    for (T* entry : taken) {
        delete entry;
    }
}

void dropNullEntries(std::vector<lobject*>& list)
{
    list.erase(std::remove(list.begin(), list.end(), nullptr), list.end());
}

void reportBodyMismatch(int line)
{
    getMessagingSystem().assertionFailedMessage(__FILE_NAME__, line, kBodyDataMismatch);
}

bool isPassedOn(const baseIOStream::exception& error)
{
    return error.getCode() == baseIOStream::kCancelled;
}

} // namespace

baseIOStream& plan::write(baseIOStream& stream)
{
    const StreamContextGuard context(stream, mDocument, this, this);
    stream.setCompactObjects(stream.isCompactObjects());

    // Rooms owed a rebuild are rebuilt first, so the body holds them as the
    // walls are now.
    if (mRoomsDirty == 1) {
        rebuildRooms(Document::kCurrentFileVersion);
    }
    basePlan::write(stream);
    CadPlanOwner::write(stream);

    stream.writeInt32(mPlanValue);
    // Whether the rooms still owe a rebuild: the marks the rebuild passes
    // leave behind (-1 after the passes over every floor) are stored as a
    // finished rebuild's 0, so that how the rooms were last rebuilt does not
    // change the file.
    stream.writeInt8(static_cast<int8_t>(mRoomsDirty == 1 ? 1 : 0));
    stream.writeInt16(mPlanFlags);

    // The saved cameras without a view document of their own; the others
    // are kept by their views.
    int32_t writtenCameras = 0;
    for (const camera* own : mCameras) {
        writtenCameras += own->isWrittenWithPlan() ? 1 : 0;
    }
    stream.writeInt32(writtenCameras);
    for (camera* own : mCameras) {
        if (own->isWrittenWithPlan()) {
            own->write(stream);
        }
    }
    stream.writeUInt8(0);

    // The wall vertices, shared by the walls that meet at them; the walls
    // name them by their place in this table.
    const std::vector<WallVertex*> vertexTable = numberWallVertices();
    writeObjectList(stream, vertexTable);

    stream.writeUInt8(mRoomPar ? 1 : 0);
    if (mRoomPar) {
        mRoomPar->writeObject(stream, true);
    }
    mWalls.write(stream);
    for (WallVertex* vertex : vertexTable) {
        vertex->setTableIndex(-1);
    }
    mCabinets.write(stream);
    mRooms.write(stream);
    writePlainList(stream, mObjects);
    writeObjectList(stream, mBillboards);
    mPlatforms.write(stream);
    mWallCorners.write(stream);

    std::vector<cadPlan*> cadPlans;
    for (const auto& held : getCadPlans()) {
        cadPlans.push_back(held.get());
    }
    writeObjectList(stream, cadPlans);
    mCadDetails.write(stream);

    numberElectricals();
    writeObjectList(stream, mElectricals);
    mPicture->write(stream);
    writeObjectList(stream, mDimensions);
    stream.writeUInt8(mStoredFlag);
    writeObjectList(stream, mFreeObjects);
    return stream;
}

void plan::numberElectricals()
{
    // The objects mounted on walls count first once walls hold them; the
    // floor's own list follows.
    int32_t largest = 0;
    for (const Electrical* object : mElectricals) {
        if (object != nullptr) {
            largest = std::max(largest, object->getNumber());
        }
    }
    for (Electrical* object : mElectricals) {
        if (object != nullptr && object->getNumber() == -1) {
            object->setNumber(++largest);
        }
    }
}

void plan::readOldFloorRoomDefaults(baseIOStream& stream)
{
    const int32_t v = stream.getVersion();
    LegacyRoomParams legacy;
    legacy.read(stream);
    // The stem wall height: the oldest files hold none of their own and
    // take 24 inches; it was stored with the 12-inch allowance added.
    int32_t stem = legacy.int16At(kOldRoomStemOffset);
    if (v < kVersionBodyRoomDefaultsStem) {
        stem = 24 * gStepsPerInch;
    }
    stem = std::abs(stem) - 12 * gStepsPerInch;
    const auto stored = static_cast<uint16_t>(static_cast<int16_t>(stem));
    legacy.bytes[kOldRoomStemOffset] = static_cast<uint8_t>(stored & 0xFF);
    legacy.bytes[kOldRoomStemOffset + 1] = static_cast<uint8_t>(stored >> 8);
    mRoomPar = roomParam::fromLegacy(&legacy, true);
    // The casing size of the whole design, kept with the floor's old settings.
    setLegacyPlanByte1(legacy.bytes[kOldRoomCasingOffset]);
}

void plan::readLegacySettings(baseIOStream& stream)
{
    const int32_t v = stream.getVersion();
    legacyPlanInfo& info = ensureLegacyInfo();
    auto skip = [&stream](size_t count) { stream.skip(count); };

    // The sub-document header that old bodies carried.
    if (v < kVersionBodyHeaderGone) {
        subDocInfo header;
        const UntaggedPartScope part(stream);
        header.read(stream);
        info.lpiHeader.assign(header);
    }
    // The display flags, gathered from their old places as the body goes.
    std::bitset<128> flags;
    // The plan's value.
    mPlanValue = v >= kVersionBodyValue ? stream.readInt32() : 0;
    // The padding of old bodies.
    if (v < kVersionBodyOldPaddingGone) {
        skip(60);
    }
    // The wall vertex count of bodies before the lists.
    if (v < kVersionBodyLists) {
        mWallVertexCount = v >= kVersionBodyFieldsWide ? stream.readInt32() : stream.readInt16();
    }
    // More padding, which older bodies had more of.
    if (v < kVersionBodyOldTablesGone) {
        skip(4);
    }
    if (v < kVersionBodyUnpadded) {
        skip(96);
    }
    if (v < kVersionBodyPad2Gone) {
        skip(2);
    }
    // The old pick distance, put right below.
    double oldValue1 = 0.0;
    if (v < kVersionBodyHeaderGone) {
        oldValue1 = stream.readDouble();
    }
    // Padding.
    if (v < kVersionBodyUnpadded) {
        skip(6);
    }
    // The layer of the old text defaults, and a second one that is dropped
    if (v < kVersionBodyTextLayersGone) {
        LayerID textLayer;
        textLayer.read(stream);
        LayerID dropped;
        dropped.read(stream);
    }
    // The old dimension byte, renumbered for older files.
    if (v < kVersionBodyHeaderGone) {
        uint8_t value = stream.readUInt8();
        if (v < kVersionBodyDimensionValues) {
            value = 0;
        } else if (v < kVersionBodyDimensionByteCurrent) {
            if (value >= 2 && value <= 4) {
                value = static_cast<uint8_t>(value + 1);
            } else if (value >= 5 && value <= 254) {
                value = static_cast<uint8_t>(value + 2);
            }
        }
        info.lpiDimensionByte = value;
    }
    // The palette index of the old dimension colour.
    int colourIndex = byLayerColor::kByLayerColorIndex;
    if (v < kVersionBodyDimensionColorObject) {
        colourIndex = stream.readUInt8();
    }
    // The old dimension short value, put right below.
    int16_t oldValue3 = info.lpiDimensionShort;
    if (v < kVersionBodyHeaderGone) {
        oldValue3 = stream.readInt16();
        skip(1);
    }
    // Padding.
    if (v < kVersionBodyDimensionColorObject) {
        skip(1);
    }
    // The old dimension length, put right below.
    int16_t oldValue4 = info.lpiDimensionLength;
    if (v < kVersionBodyHeaderGone) {
        skip(2);
        oldValue4 = stream.readInt16();
        if (v < kVersionBodyFieldsWide) {
            stream.readFloat();
        } else {
            stream.readDouble();
        }
    }
    // Padding.
    if (v < kVersionBodyOldDouble) {
        skip(2);
    }
    // The old value kept as a double.
    if (v >= kVersionBodyOldDouble && v < kVersionBodySettingsGone) {
        info.lpiOldDouble = v < kVersionBodyFieldsWide ? static_cast<double>(stream.readFloat()) : stream.readDouble();
    }
    // Padding.
    if (v < kVersionBodyOldTablesGone) {
        skip(2);
    }
    if (v < kVersionBodySettingsGone) {
        skip(4);
    }
    if (v < kVersionBodyOldPaddingGone) {
        skip(2);
    }
    // The third word of the display flags of files before 324.
    uint32_t wordC = 0;
    if (v < kVersionBodyFlagBytes) {
        wordC = stream.readUInt32();
    }
    // The old default lengths and settings.
    if (v < kVersionBodySettingsGone) {
        info.lpiAutoDimensionRoomArea = stream.readInt16();
        info.lpiArrowScrollDistance = stream.readUInt16();
        info.lpiDefaultLengthA = v < kVersionBodyFieldsWide ? static_cast<int16_t>(stream.readUInt8()) : stream.readInt16();
        if (v < kVersionBodyUnpadded) {
            skip(1);
        }
        info.lpiOldShort9 = stream.readInt16();
        info.lpiDefaultLengthB = stream.readInt16();
        info.lpiDefaultLengthC = stream.readUInt16();
        info.lpiDefaultLengthD = stream.readInt16();
        info.lpiDefaultLengthE = stream.readInt16();
        // The count setting (at least 1) and the plan byte.
        info.lpiCountSetting = std::max<int16_t>(stream.readInt16(), 1);
        info.lpiOldShort15 = stream.readInt16();
        info.lpiPlanByteSetting = stream.readUInt8();
    }
    // Padding.
    if (v < kVersionBodyUnpadded) {
        skip(1);
    }
    // The room parameters start from their defaults.
    mRoomPar.reset();
    // The oldest bodies carry the floor's room defaults in the 30 bytes of
    // the old room records; later ones keep the place, unused.
    if (v < kVersionBodyRoomDefaultsRecord) {
        readOldFloorRoomDefaults(stream);
    } else if (v < kVersionBodyRoomDefaultsMarks) {
        skip(30);
    } else if (v < kVersionBodyUnpadded) {
        skip(4);
        bool allMarked = true;
        for (int i = 0; i < 13; ++i) {
            allMarked = stream.readInt16() == kOldRoomDefaultsMark && allMarked;
        }
        if (allMarked) {
            reportInternalErrorCode(__FILE_NAME__, __LINE__, kOldRoomDefaultsMarked);
        }
    }
    // Whether the rooms are to be found again.
    mRoomsDirty = stream.readInt8();
    if (v < kVersionBodyUnpadded) {
        skip(1);
    }
    // The second plan byte, kept from the oldest files.
    if (v < kVersionBodyPlanByte2Gone) {
        const uint8_t value = stream.readUInt8();
        if (v < kVersionBodyPlanByte2Ignored) {
            info.lpiPlanByte2 = value;
        }
    }
    // Old single bytes that nothing keeps any more.
    if (v < kVersionBodyOldTablesGone) {
        skip(1);
    }
    if (v < kVersionBodyOldFlagBytesGone) {
        skip(1);
    }
    if (v >= kVersionBodyFieldsWide && v < kVersionBodyOldFlagBytesGone) {
        skip(1);
    }
    if (v < kVersionBodyOldFlagBytesGone) {
        skip(1);
    }
    if (v >= kVersionBodyFieldsWide && v < kVersionBodyOldFlagBytesGone) {
        skip(1);
    }
    // The old opening setting and flags.
    if (v < kVersionBodySettingsGone) {
        info.lpiOpeningSetting = v < kVersionBodyFieldsWide ? static_cast<int16_t>(stream.readUInt8()) : stream.readInt16();
        info.lpiOpeningFlags = stream.readUInt8();
    }
    // Padding.
    if (v < kVersionBodyOldFlagBytesGone) {
        skip(2);
    }
    // The first old layer table.
    if (v < kVersionBodyOldTablesGone) {
        info.readLayerTable1(stream);
    }
    // The first word of the display flags of files before 324.
    uint32_t wordA = 0;
    if (v < kVersionBodyFlagBytes) {
        wordA = stream.readUInt32();
    }
    // The old integer value.
    if (v < kVersionBodyOldTablesGone) {
        info.lpiOldInt = stream.readInt32();
    }
    // The second word of the display flags, and the three words into the
    // flags; the metric flag sets the unit system of the rest.
    if (v < kVersionBodyFlagBytes) {
        const uint32_t wordB = stream.readUInt32();
        for (int bit = 0; bit < 32; ++bit) {
            flags.set(static_cast<size_t>(bit), ((wordA >> bit) & 1u) != 0);
            flags.set(static_cast<size_t>(32 + bit), ((wordB >> bit) & 1u) != 0);
            flags.set(static_cast<size_t>(52 + bit), ((wordC >> bit) & 1u) != 0);
        }
        setMetricUnits(flags.test(32));
        stream.setReadUnitsMetric(flags.test(32));
    }
    // The old default colours and colours.
    if (v < kVersionBodyOldTablesGone) {
        info.readDefaultColors(stream);
        skip(2);
        info.readColors(stream);
        skip(32);
    }
    // Padding.
    if (v < kVersionBodyUnpadded) {
        skip(26);
    }
    if (v < kVersionBodyOldTablesGone) {
        skip(2);
    }
    if (v < kVersionBodyUnpadded) {
        skip(28);
    }
    // The plan's flags.
    mPlanFlags = stream.readInt16();
    if (v < kVersionBodyUnpadded) {
        skip(20);
    }
    // The second and third old layer tables.
    if (v < kVersionBodyLegacyTablesGone) {
        info.readLayerTable2(stream);
        info.readLayerTable3(stream);
    }
    // The cabinet defaults, and flags that files before 188 lacked.
    if (v >= kVersionBodyOldCabinetBytes && v < kVersionBodyCabinetDefaults) {
        skip(14);
    }
    if (v >= kVersionBodyCabinetDefaults && v < kVersionBodyLegacyTablesGone) {
        auto defaults = std::make_unique<defCabData>();
        const UntaggedPartScope part(stream);
        defaults->read(stream);
        info.lpiCabinetDefaults = std::move(defaults);
    }
    if (v < kVersionBodyFlagDefaults) {
        for (const size_t bit : {22u, 23u, 29u, 37u}) {
            flags.set(bit);
        }
    }
    // (v < 185: the old text defaults take layer -55; they keep no layer yet.)
    // The old values of default 28.
    if (v < kVersionBodyHeaderGone) {
        if (v == kVersionBodyDefault28Short) {
            info.lpiDefault28Short = stream.readInt16();
            info.lpiDefault28Byte = stream.readInt16() != 0 ? 1 : 0;
        } else if (v >= kVersionBodyDefault28Wide) {
            info.lpiDefault28Short = stream.readInt32();
            info.lpiDefault28Byte = stream.readUInt8();
        }
    }
    // The display flags as bytes; the metric flag sets
    // the unit system of the rest.
    if (v >= kVersionBodyFlagBytes && v < kVersionBodySettingsGone) {
        uint8_t first[16];
        stream.readBytes(first, sizeof first);
        for (size_t i = 0; i < 128; ++i) {
            flags.set(i, ((first[i / 8] >> (i % 8)) & 1u) != 0);
        }
        if (v < kVersionBodySecondFlagsGone) {
            uint8_t second[16];
            stream.readBytes(second, sizeof second);
            for (size_t i = 0; i < 32; ++i) {
                flags.set(52 + i, ((second[i / 8] >> (i % 8)) & 1u) != 0);
            }
        }
        setMetricUnits(flags.test(32));
        stream.setReadUnitsMetric(flags.test(32));
    }
    // The old pick distance and dimension values, put right for the
    // files that kept them in older units or out of range.
    if (v < kVersionBodyHeaderGone) {
        if (v < kVersionBodyFlagDefaults || oldValue1 < 0.0 || oldValue1 > 100.0) {
            oldValue1 = 5.5 * gRoundUnitsPerInch;
        }
        if (v < kVersionBodyDimensionValues) {
            oldValue3 = static_cast<int16_t>(5 * gStepsPerInch);
        }
        if (v < kVersionBodyDimensionLengthUnits) {
            oldValue4 = static_cast<int16_t>(oldValue4 * gLengthSubdivisions);
        }
        info.lpiPickDistance = oldValue1;
        info.lpiDimensionShort = oldValue3;
        info.lpiDimensionLength = oldValue4;
    }
    // Flags 47 to 50 of older files.
    if (v < kVersionBodyFlags47To50) {
        flags.reset(48);
        flags.reset(49);
        flags.set(47);
        flags.set(50);
    }
    // The plan's cameras.
    if (v >= kVersionBodyCameras) {
        const int32_t count = stream.readInt32();
        if (count > 0) {
            stream.checkCount(count, 1);
            for (int32_t i = 0; i < count; ++i) {
                auto view = std::make_unique<camera>(mDocument);
                const UntaggedPartScope part(stream);
                view->read(stream);
                // A saved camera joins the camera list as it joins the plan.
                camera* joined = view.release();
                joined->attachToPlan(this);
                if (std::find(mCameras.begin(), mCameras.end(), joined) == mCameras.end()) {
                    joined->setOwnerPlan(this);
                    mCameras.push_back(joined);
                }
            }
        }
    }
    // The check byte, which must be 0.
    if (v >= kVersionBodyCheckByte && stream.readUInt8() != 0) {
        reportInternalErrorCode(__FILE_NAME__, __LINE__, kCheckByteTrace);
    }
    // The old dimension colour.
    if (v < kVersionBodyHeaderGone) {
        byLayerColor colour;
        if (v >= kVersionBodyDimensionColorObject) {
            colour.read(stream);
            byLayerColor dropped;
            dropped.read(stream);
        } else {
            colour.setFromColorIndex(v < kVersionBodyDimensionColorIndex ? byLayerColor::kByLayerColorIndex : colourIndex, false);
        }
        info.lpiDimensionColor = colour;
    }
    // The old service map.
    if (v >= kVersionLegacyServiceMap && v < kVersionBodyLegacyTablesGone) {
        const UntaggedPartScope part(stream);
        info.readServiceMap(stream);
    }
    // Flag 46 of older files.
    if (v < kVersionBodyFlag46) {
        flags.set(46);
    }
    // The product and version that made the file, guessed for old ones.
    if (v < kVersionBodySettingsGone) {
        if (v >= kVersionBodyCreatorStored) {
            info.lpiCreatorProduct = stream.readInt16();
            info.lpiCreatorVersion = stream.readInt16();
        } else if (stream.isOddLegacyVersion()) {
            info.lpiCreatorProduct = 258;
            info.lpiCreatorVersion = v <= kVersionOddCreator3Last ? 3 : v <= kVersionOddCreator4Last ? 4 : 5;
        } else {
            info.lpiCreatorProduct = 1;
            info.lpiCreatorVersion = v <= kVersionCreator5Last     ? 5
                                   : v <= kVersionCreator6Last ? 6
                                   : v <= kVersionCreator7Last ? 7
                                                               : 8;
        }
    }
    // The gathered display flags, kept for after the lists.
    if (v < kVersionBodySettingsGone) {
        info.lpiFlags = flags;
    }
}

void plan::readCadPlansAndDetails(baseIOStream& stream)
{
    const int32_t v = stream.getVersion();
    if (v < kVersionBodyCadDetailList) {
        const int32_t count = readListCount(stream, 1);
        for (int32_t i = 0; i < count; ++i) {
            if (stream.readUInt8() == 0) {
                continue;
            }
            lobject* object = readObject(stream);
            if (object == nullptr || isNullObject(object)) {
                continue;
            }
            if (auto* kept = dynamic_cast<cadPlan*>(object)) {
                adoptCadPlan(std::unique_ptr<cadPlan>(kept), false);
            } else if (auto* detail = dynamic_cast<cadDetail*>(object)) {
                dropDetailLinkIndex();
                mCadDetails.setAt(mCadDetails.getFirstFree(), detail);
            } else {
                tagged::rejectUnexpectedClass(object);
            }
        }
    } else {
        if (v >= kVersionBodyCadPlanList) {
            deleteCadPlans();
        }
        const int32_t count = readListCount(stream, 1);
        for (int32_t i = 0; i < count; ++i) {
            if (stream.readUInt8() == 0) {
                continue;
            }
            if (cadPlan* kept = readObjectAs<cadPlan>(stream)) {
                adoptCadPlan(std::unique_ptr<cadPlan>(kept), false);
            }
        }
        dropDetailLinkIndex();
        mCadDetails.read(stream);
    }
    // Every detail read belongs to this floor.
    auto details = mCadDetails.objects();
    while (cadDetail* detail = details.next()) {
        detail->setOwnerPlan(this);
    }

    // Older files kept the CAD plans of elevations and camera views on their
    // floors; the document holds them now.
    if (v < kVersionDocumentCadPlans && mDocument != nullptr) {
        std::vector<cadPlan*> moving;
        for (const auto& held : getCadPlans()) {
            if (cadPlan::belongsToDocument(held->getViewKind())) {
                moving.push_back(held.get());
            }
        }
        for (cadPlan* item : moving) {
            std::unique_ptr<cadPlan> taken = removeCadPlan(item);
            taken->setCadPlanOwner(nullptr);
            mDocument->adoptCadPlan(std::move(taken), false);
        }
    }
    if (v < kVersionCadPlanIdsUnique) {
        int32_t largest = 0;
        for (const auto& held : getCadPlans()) {
            largest = std::max(largest, held->getNumber());
        }
        setNextCadPlanId(largest + 1);
    }
}

void plan::readLists(baseIOStream& stream)
{
    const int32_t v = stream.getVersion();
    // The vertex table, which the walls take their vertices from.
    const int32_t vertexCount = readListCount(stream, 1);
    deleteAllOf(mWallVertices);
    mWallVertices.reserve(static_cast<size_t>(vertexCount));
    for (int32_t i = 0; i < vertexCount; ++i) {
        WallVertex* vertex = nullptr;
        if (stream.readUInt8() != 0) {
            vertex = readObjectAs<WallVertex>(stream);
        }
        mWallVertices.push_back(vertex);
    }
    mWallVertexCount = vertexCount;

    // The plan defaults that floors kept before the document did.
    if (v < kVersionBodyDefaultsGone && stream.readUInt8() != 0) {
        if (genPlanInfo* info = readObjectAs<genPlanInfo>(stream)) {
            std::unique_ptr<genPlanInfo> defaults(info);
            if (mDocument != nullptr) {
                mDocument->setGenInfo(std::move(defaults));
            }
        }
        if (v < kVersionBodyRoofDefaultsGone && stream.readUInt8() != 0) {
            std::unique_ptr<roofParms> roof(readObjectAs<roofParms>(stream));
            if (roof && mDocument != nullptr) {
                mDocument->setRoofParms(std::move(roof));
            }
        }
        if (v < kVersionBodyDefaultObjectsGone) {
            readPlainList(stream, [this](lobject* object) { mLegacyDefaultObjects.push_back(object); });
        }
    }

    // The room parameters, and the old foundation defaults.
    if (stream.readUInt8() != 0) {
        mRoomPar.reset(readObjectAs<roomParam>(stream));
    }
    if (v < kVersionBodyLegacyTablesGone && stream.readUInt8() != 0) {
        ensureLegacyInfo().lpiFoundation.reset(readObjectAs<foundation>(stream));
    }

    // The walls, the cabinets and the rooms.
    {
        // The walls take their vertices from this floor's table.
        struct CurrentPlan {
            baseIOStream& stream;
            basePlan* previous;
            ~CurrentPlan() { stream.setCurrentPlan(previous); }
        } current{stream, stream.getCurrentPlan()};
        stream.setCurrentPlan(this);
        mWalls.read(stream);
    }
    deleteAllOf(mWallVertices);
    releaseTableVertices();
    for (int32_t i = 0; i < mWalls.size(); ++i) {
        if (Wall* wall = mWalls.getAt(i)) {
            wall->setPlan(this);
            wall->setPlanIndex(i);
        }
    }
    mCabinets.read(stream);
    mRooms.read(stream);

    // The plan's objects, and the billboards that older files kept among them.
    if (v < kVersionBodyBillboardList) {
        readPlainList(stream, [this](lobject* object) {
            mObjects.push_back(object);
            if (auto* board = dynamic_cast<BillBoard*>(object)) {
                ensureLegacyInfo().lpiHasBillboards = 1;
                mObjects.pop_back();
                board->attachToPlan(this);
                mBillboards.push_back(board);
            }
        });
    } else {
        readPlainListInto(stream, mObjects);
        readCountedList(stream, mBillboards, false);
    }
    // Callouts are registered with the floor's CAD objects when those
    // have a container of their own.

    // The platforms and the wall corners.
    mPlatforms.read(stream);
    adoptReadPlatforms();
    mWallCorners.read(stream);
    for (int32_t i = 0; i < mWallCorners.size(); ++i) {
        if (wallCorner* corner = mWallCorners.getAt(i)) {
            corner->joinPlan(this);
        }
    }

    // The CAD plans and details.
    readCadPlansAndDetails(stream);

    // The electrical objects.
    if (v < kVersionBodyElectricalCollection) {
        // Older bodies hold the floor's electrical list itself.
        readLegacyElectricalList(stream, *this);
    } else if (v < kVersionBodyElectricals) {
        delete readObjectAs<ElectricalCollection>(stream);
    } else {
        readCountedList(stream, mElectricals, true);
    }

    // The drawing's CAD objects, the dimensions and what follows them.
    mPicture->read(stream);
    readCountedList(stream, mDimensions, true);
    dropNullEntries(mDimensions);
    if (v >= kVersionBodyStoredFlag) {
        mStoredFlag = stream.readUInt8();
    }
    if (v == kVersionBodyExtraList) {
        std::vector<lobject*> dropped;
        readCountedList(stream, dropped, false);
        deleteAllOf(dropped);
    } else if (v >= kVersionBodyFreeObjects) {
        readCountedList(stream, mFreeObjects, false);
    }
}

void plan::runAfterReadSteps(int32_t version)
{
    convertLegacyInfo(version);
    fixLegacyCabinets(version);
    checkDetailNumbers();
}

baseIOStream& plan::read(baseIOStream& stream)
{
    const StreamContextGuard context(stream, mDocument != nullptr ? mDocument : stream.getDocument(), this, this);
    const int32_t v = stream.getVersion();

    // The plan's own part and its CAD plans, then the settings that old
    // bodies carried (the display flags among them).
    basePlan::read(stream);
    CadPlanOwner::read(stream);
    readLegacySettings(stream);
    // Bodies before the lists end here.
    if (v < kVersionBodyLists) {
        return stream;
    }

    // The lists: a fault ends the body; what was read before it stays.
    bool lostPlace = false;
    try {
        readLists(stream);
    } catch (const baseIOStream::exception& error) {
        if (isPassedOn(error)) {
            throw;
        }
        dropNullEntries(mDimensions);
        reportBodyMismatch(__LINE__);
        lostPlace = !stream.hasRecordLength();
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const VixException& failure) {
        if (failure.getCode() == kVixCancelled) {
            throw;
        }
        dropNullEntries(mDimensions);
        reportBodyMismatch(__LINE__);
        lostPlace = !stream.hasRecordLength();
    } catch (...) {
        dropNullEntries(mDimensions);
        reportBodyMismatch(__LINE__);
        lostPlace = !stream.hasRecordLength();
    }
    deleteAllOf(mWallVertices);

    // The old settings move into today's places, old cabinets are put right
    // and the detail numbers checked.
    runAfterReadSteps(v);

    if (lostPlace) {
        // Without a record length the bytes after the fault cannot be found:
        // the floors and CAD plans after this one would be read from the
        // wrong place.
        throw baseIOStream::exception(baseIOStream::kBadData, "A floor of the file is damaged.");
    }
    return stream;
}
