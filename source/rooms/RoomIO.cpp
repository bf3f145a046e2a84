// The room's stored form, and its type names.
#include <algorithm>
#include <array>
#include <cctype>
#include <string>

#include "document/FileVersions.h"
#include "document/baseIOStream.h"
#include "document/plan.h"
#include "error/MessagingSystem.h"
#include "model/TaggedObjectStream.h"
#include "rooms/RoomWallSide.h"
#include "rooms/room.h"
#include "rooms/roomParam.h"
#include "wall/Wall.h"

namespace {

// A type above the named ones (trace code).
constexpr long long kRoomTypeOutOfRange = 314006866;

// Pads of files before the unpadded layout.
void padOldRecord(baseIOStream& stream, size_t count)
{
    // Files from kVersionObjectUnpadded on hold no filler bytes, so for them this does nothing and
    // count goes unused. read calls it at the exact points where the old layout had gaps, so
    // moving or dropping one call shifts the later fields of an old record.
    if (stream.getVersion() < kVersionObjectUnpadded) {
        stream.skip(count);
    }
}

// Indexed by the type number that room records store, so the order is bound to saved files: 11 is
// Kitchen, 26 Garage, 33 Stairwell. A name inserted in the middle would rename the rooms of
// existing plans.
constexpr std::array<const char*, 34> kRoomTypeNames = {
    "Living Area", "Unknown", "Court",      "Porch",    "Deck",    "Unknown", "Balcony",  "Open Below", "Living",
    "Dining",      "Family",  "Kitchen",    "Nook",     "Bath",    "Master Bath", "Master Bdrm", "Bedroom",
    "Study",       "Office",  "Entry",      "Hall",     "Closet",  "Dressing", "Storage",  "Laundry",
    "Utility",     "Garage",  "Slab",       "Attic",    "Other",   "Unknown", "Unknown",  "Stairs",   "Stairwell"};

// The type group of each of the types 0 to 29.
constexpr std::array<int16_t, 30> rmap = {0, 0, 0, 0, 0, 0, 0, 2, 6, 6, 6, 6, 6, 5, 5,
                                          6, 6, 6, 6, 4, 4, 3, 3, 3, 7, 7, 1, 1, 9, 0};

// Names longer than this are refused as damage; a room's name is a short
// label text.
constexpr int32_t kMaxRoomNameLength = 1 << 16;
// Old files name the slot a room takes; a slot beyond this is damage, not a
// floor's room.
constexpr int32_t kMaxLegacySlot = 1 << 16;

} // namespace

// kUnspecified is answered before the range test; another number outside 0 to kLastNamed gives an
// empty string instead of indexing past the table. kLastNamed must therefore stay below the
// table's 34 entries.
std::string room::getRoomTypeName(int32_t type)
{
    if (type == RoomType::kUnspecified) {
        return "Unspecified";
    }
    return type >= 0 && type <= RoomType::kLastNamed ? kRoomTypeNames[size_t(type)] : "";
}

std::string room::getTypeName() const
{
    return getRoomTypeName(mRoomType);
}

// Folds a number without a meaning here into kUnknown and reports nothing, unlike
// setRoomTypeChecked. The listed cases and 6 to 29 come back unchanged, so 11 stays 11.
int32_t room::normalizeRoomType(int32_t type)
{
    switch (type) {
    case 0:
    case 2:
    case 3:
    case 4:
    case 32:
    case 33:
    case RoomType::kCeilingGroup:
    case RoomType::kFloorGroup:
    case RoomType::kUnspecified:
        return type;
    default:
        return type >= 6 && type <= 29 ? type : RoomType::kUnknown;
    }
}

void room::setRoomTypeChecked(int32_t type)
{
    // Without a plan the type stays as it was, since the return comes before the assignment.
    if (mPlan == nullptr) {
        VIX_ASSERT(getFloorPlanPtr() != NULL);
        return;
    }
    mRoomType = type;
    // These three values leave before the range test, so they are never reported as out of range,
    // and they do not touch the label.
    if (type == RoomType::kUnspecified || type == RoomType::kCeilingGroup || type == RoomType::kFloorGroup) {
        return;
    }
    if (type > RoomType::kLastNamed) {
        reportInternalErrorCode(__FILE_NAME__, __LINE__, kRoomTypeOutOfRange);
        mRoomType = RoomType::kUnknown;
    }
    VIX_ASSERT(getRoomType() >= 0);
    // The label may show the type's name, so it is rewritten once the type has settled, after an
    // out-of-range number was replaced by kUnknown.
    refreshLabel();
}

// A super room is group 11 whatever its type. An unspecified room counts as group 6, except that a
// caller asking for materials gets 0 when the room's parameters carry kSuppressRoof.
int16_t room::getRoomTypeGroup(bool forMaterials) const
{
    if (isSuperRoom()) {
        return 11;
    }
    if (mRoomType == RoomType::kUnspecified) {
        return forMaterials && mRoomPar != nullptr && (mRoomPar->getFlags() & roomParam::kSuppressRoof) != 0 ? 0 : 6;
    }
    // The map ends at 29, so the bound is its own size and not kLastNamed. A number outside it is
    // reported and falls into group 0.
    if (mRoomType >= 0 && mRoomType < int32_t(rmap.size())) {
        return rmap[size_t(mRoomType)];
    }
    getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1,
                                         "getRoomType() >= 0 && getRoomType() < sizeof(rmap)");
    return 0;
}

void room::setName(const std::string& name)
{
    // The name is kept even while the type's name is in use. It reaches the label only when
    // mUsesDefaultName is off, which this call does not change.
    mOwnName = name;
    refreshLabel();
}

void room::setUseDefaultName(bool on)
{
    mUsesDefaultName = on;
    refreshLabel();
}

// A name of the room's own is returned as typed; the type's name is put in capitals, so type 11
// reads "KITCHEN". getLabelName gives the same choice without the capitals.
std::string room::getLabelText() const
{
    if (!mUsesDefaultName) {
        return mOwnName;
    }
    std::string text = getTypeName();
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') {
            c = char(c - 'a' + 'A');
        }
    }
    return text;
}

// Two straight walls cannot enclose an area, so a room of two sides counts only when at least one
// of its walls is curved. A missing wall, one side or no side at all gives false.
bool room::isWrittenAsRecord() const
{
    if (mWallSides.size() > 2) {
        return true;
    }
    if (mWallSides.size() == 2) {
        const Wall* a = mWallSides[0]->wall;
        const Wall* b = mWallSides[1]->wall;
        return a != nullptr && b != nullptr && (a->isCurved() || b->isCurved());
    }
    return false;
}

// The order and width of each field here must match what read takes for the newest version. A
// field added or widened here needs a new version constant and a branch there.
baseIOStream& room::write(baseIOStream& stream)
{
    writeIdentity(stream);
    lobject::write(stream);
    // Only the low byte of the type is stored, and read takes it back unsigned, as 0 to 255.
    stream.writeUInt8(static_cast<uint8_t>(mRoomType & 0xFF));
    stream.writeDouble(mSignedArea);
    stream.writeDouble(mInteriorArea);
    stream.writeDouble(mLabelPoint.x);
    stream.writeDouble(mLabelPoint.y);
    stream.writeInt32(mReservedValue);
    stream.writeInt16(mArcAreaCorrected);
    stream.writeInt32(mSequence);
    stream.writeInt16(mRoofGroup);
    stream.writeInt32(mLivingArea);
    stream.writeInt32(mRoundedDimensions[0]);
    stream.writeInt32(mRoundedDimensions[1]);
    mFill.write(stream);
    // Six bytes in fixed order. read skips the first four and restores only the deck level and
    // railing flags, so the stored validity has no effect on loading.
    for (uint8_t flag : {uint8_t(mValid ? 1 : 0), mInheritPending, mReservedFlags[0], mReservedFlags[1], mDeckLevelFlag,
                         mRailingBound}) {
        stream.writeUInt8(flag);
    }
    // The presence byte tells read whether a parameter object follows.
    stream.writeUInt8(mRoomPar ? 1 : 0);
    if (mRoomPar) {
        mRoomPar->writeObject(stream, true);
    }
    mRoomTextPtr.writeIdentity(stream);
    stream.writeInt32(static_cast<int32_t>(mWallCoverings.size()));
    for (Wallcovering& covering : mWallCoverings) {
        covering.write(stream);
    }
    // The length excludes the terminator but the bytes include it: "Den" is stored as 3 followed
    // by four bytes.
    stream.writeInt32(static_cast<int32_t>(mOwnName.size()));
    stream.writeBytes(mOwnName.c_str(), mOwnName.size() + 1);
    stream.writeUInt8(mUsesDefaultName ? 1 : 0);
    return stream;
}

baseIOStream& room::read(baseIOStream& stream)
{
    // Earlier builds of this program stored the record without data: such a
    // room is a default one, made valid again by the rebuild.
    if (stream.hasRecordLength() && stream.bytesLeftInRecord() == 0) {
        mValid = false;
        return stream;
    }
    const int32_t v = stream.getVersion();
    // Wide records hold areas as doubles and most counts in 32 bits; earlier ones hold floats and
    // 16-bit values. The label point is a double in both.
    const bool wide = v >= kVersionRoomWide;
    // 1, 2: identity and the object part.
    if (v >= kVersionRoomIdentity) {
        readIdentity(stream);
    } else if (managedDocument* document = stream.getManagedDocument()) {
        setDocument(*document);
    }
    lobject::read(stream);
    // 3-7: type, areas, label point, values.
    padOldRecord(stream, 6);
    mRoomType = stream.readUInt8();
    padOldRecord(stream, 4);
    mSignedArea = wide ? stream.readDouble() : double(stream.readFloat());
    mInteriorArea = wide ? stream.readDouble() : double(stream.readFloat());
    padOldRecord(stream, 4);
    mLabelPoint.x = stream.readDouble();
    mLabelPoint.y = stream.readDouble();
    mReservedValue = wide ? stream.readInt32() : stream.readInt16();
    mArcAreaCorrected = stream.readInt16();
    padOldRecord(stream, 2);
    mSequence = wide ? stream.readInt32() : stream.readInt16();
    mRoofGroup = wide ? stream.readInt16() : int16_t(stream.readUInt8());
    padOldRecord(stream, 1);
    // 8, 9: flags start clear; old files carry a word for the room model.
    mValid = false;
    // Cleared for every version, because only records with flag bytes or a flag word set some of
    // these again further down.
    mInheritPending = 0;
    mReservedFlags[0] = mReservedFlags[1] = 0;
    mDeckLevelFlag = 0;
    mRailingBound = 0;
    padOldRecord(stream, 2);
    if (v < kVersionRoomParamsInline) {
        mLegacyFlag = stream.readInt32() != 0;
    }
    // 10, 11: parameters of old files, the living area, colour bytes.
    mRoomPar.reset();
    if (v < kVersionRoomLegacyParams) {
        LegacyRoomParams legacy;
        legacy.read(stream);
        mRoomPar = roomParam::fromLegacy(&legacy, false);
    } else {
        padOldRecord(stream, 4);
        mLivingArea = stream.readInt32();
        padOldRecord(stream, 22);
    }
    if (v < kVersionRoomColorBytesGone) {
        // The four bytes are read even when nothing uses them, since the stream must move past
        // them. Only a record that also held old-style parameters has a place to put the colours.
        uint8_t colours[4];
        for (uint8_t& colour : colours) {
            colour = stream.readUInt8();
        }
        if (v < kVersionRoomLegacyParams && mRoomPar) {
            mRoomPar->convertLegacyColors(colours, 4);
        }
    }
    // 12: dimensions.
    padOldRecord(stream, 16);
    mRoundedDimensions[0] = wide ? stream.readInt32() : stream.readInt16();
    mRoundedDimensions[1] = wide ? stream.readInt32() : stream.readInt16();
    padOldRecord(stream, 8);
    // 13: fill.
    if (v >= kVersionRoomFillRecord) {
        mFill.read(stream);
    } else if (v >= kVersionRoomFillOldForm) {
        mFill.setAngle(stream.readInt16());
        mFill.setSpacing(stream.readInt16());
        mFill.setPattern(stream.readInt16());
        byLayerColor colour;
        colour.read(stream);
        mFill.setColor(colour);
        // The old form has no flags of its own, so the by-layer state is derived from the colour
        // just read.
        mFill.setFlags(colour.isByLayer() ? fillStyle::kFlag0 : 0);
    }
    // 14: the stored flags; the rebuild makes the room valid again.
    if (v >= kVersionRoomFlagBytes) {
        stream.skip(4);
        mDeckLevelFlag = stream.readUInt8();
        mRailingBound = stream.readUInt8();
    } else if (v >= kVersionRoomFlagWord) {
        // The same two flags packed as bits: a word of 0x30 sets both, 0x10 only the deck level
        // one.
        const uint32_t word = stream.readUInt32();
        mDeckLevelFlag = (word & 0x10) != 0 ? 1 : 0;
        mRailingBound = (word & 0x20) != 0 ? 1 : 0;
    }
    // 15: parameters.
    if (v >= kVersionRoomParamsInline && stream.readUInt8() != 0) {
        lobject* object = readObject(stream);
        if (auto* par = dynamic_cast<roomParam*>(object)) {
            // The room takes ownership of the object read. An object of another type is deleted
            // and reported below, but the null object is neither, as it is not the room's to free.
            mRoomPar.reset(par);
        } else {
            if (object != nullptr && !isNullObject(object)) {
                delete object;
                getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "tobj != NULL");
            }
        }
    }
    // 16: the label.
    if (v >= kVersionRoomLabelReference) {
        // Only the identity is restored here and mLabelId is not set; getRoomText later finds the
        // text by that identity and numbers it.
        mRoomTextPtr.readIdentity(stream);
    } else if (v >= kVersionRoomIdentity) {
        const int32_t id = stream.readInt32();
        managedDocument* document = stream.getManagedDocument();
        if (id == -1 || document == nullptr) {
            mRoomTextPtr.clear();
        } else {
            mRoomTextPtr.setTargetID(simpleID(uint32_t(id)), *document);
        }
    } else if (v >= kVersionRoomParamsInline) {
        // These files hold the label itself inside the room's record. It is read before the sheet
        // is tested, so that the stream stays in step even when there is no sheet to put it on.
        basePlan* sheet = stream.getCurrentPlan();
        lobject* label = stream.readUInt8() != 0 ? readObject(stream) : nullptr;
        if (label != nullptr && isNullObject(label)) {
            label = nullptr;
        }
        if (sheet == nullptr) {
            getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "s.getBasePlanPtr() != NULL");
            delete label;
            mRoomTextPtr.clear();
        } else if (label != nullptr) {
            sheet->addObject(label);
            mRoomTextPtr.setObject(dynamic_cast<ManagedObject*>(label));
        } else {
            mRoomTextPtr.clear();
        }
    }
    // 17: old files stored rooms by slot.
    if (v < kVersionRoomParamsInline && mSequence >= 0) {
        if (auto* floor = dynamic_cast<plan*>(stream.getCurrentPlan())) {
            // Checked before setAt, so a damaged number cannot make the room list grow without
            // limit. Slots 0 to 65536 are accepted.
            if (mSequence > kMaxLegacySlot) {
                throw baseIOStream::exception(baseIOStream::kBadData, "A room names a slot beyond any floor's rooms.");
            }
            room* held = floor->getRooms().getAt(mSequence);
            if (held != nullptr && held != this) {
                // The slot is emptied before the delete, so the list never points at a freed room,
                // even while its destructor runs.
                floor->getRooms().setAt(mSequence, nullptr);
                delete held;
            }
            floor->getRooms().setAt(mSequence, this);
        }
    }
    // 18: wall coverings.
    if (v >= kVersionRoomCoverings) {
        mWallCoverings.clear();
        const int32_t count = stream.readInt32();
        if (count < 0) {
            throw baseIOStream::exception(baseIOStream::kBadData, "A room record holds a negative covering count.");
        }
        // The count is tested before the resize, so a damaged record fails here and not in a huge
        // allocation.
        stream.checkCount(count, 8);
        mWallCoverings.resize(size_t(count));
        for (Wallcovering& covering : mWallCoverings) {
            covering.read(stream);
            // The owner is not part of what is read, so each covering is tied to this room by
            // hand.
            covering.setOwnerRoom(this);
        }
    }
    // 19: the name.
    if (v >= kVersionRoomName) {
        const int32_t n = stream.readInt32();
        if (n < 0 || n > kMaxRoomNameLength) {
            throw baseIOStream::exception(baseIOStream::kBadData, "A room record holds a damaged name length.");
        }
        // One more than n, for the terminator that write adds; the resize after the read drops it
        // from the text again.
        stream.checkCount(int64_t(n) + 1, 1);
        std::string text(size_t(n) + 1, '\0');
        stream.readBytes(text.data(), text.size());
        text.resize(size_t(n));
        mOwnName = text;
        mUsesDefaultName = stream.readUInt8() != 0;
    }
    return stream;
}
