/*
 * Holds what CAD objects have in common: line style, weight, colour, layers, two flag bytes, and
 * up to two owned records, an edge record in mUtility and an arrow record in mEndRecord. The read
 * path takes many stored layouts, from a fixed run of bytes back to legacy words, and brings them
 * all to the same members; write() puts out only the newest layout, so its field order has to
 * match the reading lambda. Identity and document changes run through the base first and then on
 * to both records. Drawing resolves by-layer values against the layer, picks a pen through a
 * program-wide cache and then calls drawObject().
 */
#include "model/CADObject.h"

#include <memory>
#include <type_traits>

#include "cad/Line.h"
#include "cad/picture.h"
#include "cad/polyLine.h"
#include "document/Document.h"
#include "document/ValueRun.h"
#include "document/baseIOStream.h"
#include "draw/drawingContext.h"
#include "error/MessagingSystem.h"
#include "model/DrawOrder.h"
#include "foundation/BoundingBox.h"
#include "foundation/Location2.h"
#include "foundation/Location3.h"
#include "foundation/Vector2.h"
#include "model/ArrowRecord.h"
#include "model/DistributedObjectOwner.h"
#include "model/LayerOwner.h"
#include "model/TaggedObjectStream.h"
#include "model/layerSpec.h"
#include "model/managedDocument.h"
#include "model/utility.h"
#include "platform/frameBox.h"
#include "roof/trussInfo.h"
#include "rooms/roomLine.h"
#include "stairs/treadEdge.h"
#include "wall/wPolyEdge.h"


namespace {

constexpr const char* kCADObjectSource = "CadObj";

// An edge-record type outside the table while reading.
constexpr long long kUnknownEdgeRecordType = 314002368;
// A line style or weight of the layer asked for without a layer source.
constexpr long long kNoLayerSourceForStyle = 314020207;
constexpr long long kNoLayerSourceForWeight = 314020210;

// The legacy byte of files before version 950 kept A0-A3 in these bits.
constexpr uint8_t kLegacyArrows = 0x02;
constexpr uint8_t kLegacyBearing = 0x04;
constexpr uint8_t kLegacyJoist = 0x10;
constexpr uint8_t kLegacyGable = 0x40;

// Bits of the first stored flag byte besides A0-A3.
constexpr uint8_t kStoredEdgeRecord = 0x10;
constexpr uint8_t kStoredByLayer = 0x20;
constexpr uint8_t kStoredFlag4 = 0x40;
constexpr uint8_t kStoredFlag5 = 0x80;

// The legacy weight bits of the flag word of files before version 313.
constexpr uint32_t kLegacyWeightBits = 0xF000;

// Copies an edge record through its virtual clone(), which returns an lobject. A clone that is not
// a utility is deleted and null comes back. The copy is not yet tied to an object, so the caller
// sets its owner.
utility* cloneUtility(const utility* record)
{
    if (record == nullptr) {
        return nullptr;
    }
    lobject* copy = record->clone();
    auto* typed = dynamic_cast<utility*>(copy);
    if (typed == nullptr) {
        delete copy;
    }
    return typed;
}

// The fixed fields read one value at a time, in the order a run holds them.
struct StreamValues {
    baseIOStream& stream;

    // Offers the same take() as WindowRun, so one generic lambda can read from either source.
    // Values are read unsigned and then cast, so a stored 0xFFFF taken as int16_t comes out as -1.
    template <class Value>
    Value take()
    {
        static_assert(sizeof(Value) == 1 || sizeof(Value) == 2 || sizeof(Value) == 4);
        if constexpr (sizeof(Value) == 1) {
            return static_cast<Value>(stream.readUInt8());
        } else if constexpr (sizeof(Value) == 2) {
            return static_cast<Value>(stream.readUInt16());
        } else {
            return static_cast<Value>(stream.readUInt32());
        }
    }
};

// A stream without a document counts as a plan stream, not a layout.
bool isLayoutStream(const baseIOStream& stream)
{
    const Document* document = stream.getDocument();
    return document != nullptr && document->isLayout();
}

} // namespace

// Makes a deep copy: the edge record is cloned and the arrow record copied, so neither is shared
// with the source.
CADObject::CADObject(const CADObject& other)
    : lobject(other),
      DistributedObjectChild(other),
      RelativeReferenceOwner(other),
      mUtility(cloneUtility(other.mUtility)),
      mLineStyle(other.mLineStyle),
      mLineWeight(other.mLineWeight),
      mLayerID(other.mLayerID),
      mEndRecord(other.mEndRecord ? std::make_unique<ArrowRecord>(*other.mEndRecord) : nullptr),
      mLayoutLayer(other.mLayoutLayer),
      mFlags(other.mFlags),
      mFlags2(other.mFlags2),
      mColor(other.mColor)
{
    // The cloned record still needs this object as its owner, which can only be set once the
    // members exist.
    if (mUtility != nullptr) {
        mUtility->setOwnerObject(this);
    }
}

// Assigns the lobject part and the attributes. The DistributedObjectChild and
// RelativeReferenceOwner parts are not assigned here, unlike in the copy constructor.
CADObject& CADObject::operator=(const CADObject& other)
{
    if (this != &other) {
        lobject::operator=(other);
        copyAttributesFrom(other);
    }
    return *this;
}

// mUtility is a raw owning pointer and has to be freed by hand; the arrow record goes with its
// unique_ptr.
CADObject::~CADObject()
{
    deleteUtility();
}

void CADObject::deleteUtility()
{
    // The record is cut loose from its owner before it is deleted, so its destructor does not find
    // this object through it. The pointer is cleared because the object may live on and take
    // another record.
    if (mUtility != nullptr) {
        mUtility->setOwnerObject(nullptr);
        delete mUtility;
        mUtility = nullptr;
    }
}

// --- Persistence --------------------------------------------------------------------

baseIOStream& CADObject::read(baseIOStream& stream)
{
    lobject::read(stream);
    const int32_t version = stream.getVersion();
    // The oldest layouts store geometry ahead of the identity. It has to be consumed here or
    // everything after it would be read from the wrong place.
    if (version < kVersionCadGeometryAfter) {
        readLegacyBox(stream);
    }

    // The qualified call matters: this class's own readIdentity() calls read(), so an unqualified
    // call would recurse. Files without a stored identity only have the object joined to the
    // stream's document, if there is one.
    if (version >= kVersionCadIdentity) {
        RelativeReferenceOwner::readIdentity(stream);
    } else if (managedDocument* document = getManagedDocument(stream)) {
        setDocument(*document);
    }

    // What follows the fixed fields: the edge record and the arrow record.
    const auto finishRead = [this, &stream, version](bool recordFollows) -> baseIOStream& {
        // Files that mark the record read nothing when none follows, as
        // with nearly every object.
        if (recordFollows || version < kVersionCadEdgeRecordTagged) {
            readEdgeRecord(stream, recordFollows);
        }
        // Tests the arrow flag, so the flag bytes have to be in mFlags before finishRead runs.
        // Files older than kVersionCadColorSetting read no record here even with the flag set.
        if (version >= kVersionCadColorSetting && (mFlags & kHasArrows) != 0) {
            // Its references join the stream's document as they are read.
            mEndRecord = std::make_unique<ArrowRecord>();
            mEndRecord->read(stream);
        }
        return stream;
    };

    if (version >= kVersionCadMarkB) {
        // Reads the run in exactly the order write() puts it out, one statement per field so that
        // the order is fixed. The return value tells whether an edge record follows. A field added
        // here also has to be added to write() and to kFixedFieldBytes.
        const auto takeFixedFields = [this, &stream](auto& values) {
            mPictureIndex = values.template take<int32_t>();
            mLineStyle = values.template take<int16_t>();
            mColor.red = values.template take<uint8_t>();
            mColor.green = values.template take<uint8_t>();
            mColor.blue = values.template take<uint8_t>();
            mLineWeight = values.template take<int16_t>();
            // These layouts store layer ids as they stand: the old numbering
            // that LayerID::convertLegacy maps is long gone from them.
            static_assert(kVersionCadMarkB >= kVersionLayerNumbersCurrent &&
                          kVersionCadMarkB >= kVersionLayerIdNoDefault255);
            mLayerID = LayerID(values.template take<int32_t>());
            // Forced, so that a stored layout layer above 1 is kept instead of being cut to 1.
            setLayerNumber(values.template take<int16_t>(), true);
            // Example: first 0x31 and second 0x85 give mFlags 0x51, the low half of first below
            // the low half of second. mFlags2 gets 0x08 from the high half of second plus
            // kColorByLayer from bit 0x20, and bit 0x10 announces an edge record.
            const uint8_t first = values.template take<uint8_t>();
            const uint8_t second = values.template take<uint8_t>();
            const uint8_t markB = values.template take<uint8_t>();
            // The three bytes hold every bit of both flag bytes: A0-A3 and
            // B4, B5, B7 in the first, A4-A7 and B0-B3 in the second, B6 in
            // the last. Each byte is put together whole and stored once.
            mFlags = uint8_t((first & 0x0F) | ((second & 0x0F) << 4));
            uint8_t flags2 = uint8_t(second >> 4);
            flags2 |= (first & kStoredByLayer) != 0 ? kColorByLayer : 0;
            flags2 |= (first & kStoredFlag4) != 0 ? kFlagB4 : 0;
            flags2 |= (first & kStoredFlag5) != 0 ? kFlagB5 : 0;
            flags2 |= (markB & 0x01) != 0 ? kExclusiveMarkB : 0;
            mFlags2 = flags2;
            return (first & kStoredEdgeRecord) != 0;
        };
        // The newest layouts keep the fixed fields in a row, as write() puts
        // them: taken at once where the stream's buffer holds them, else one
        // value at a time.
        constexpr size_t kFixedFieldBytes = 20;
        // The 20 bytes are picture index 4, line style 2, colour 3, weight 2, layer 4, layout
        // layer 2 and three flag bytes. The identity is not among them, as it has been read
        // already.
        bool recordFollows = false;
        if (const uint8_t* stored = stream.takeWindowRun(kFixedFieldBytes)) {
            WindowRun run(stored, kFixedFieldBytes);
            recordFollows = takeFixedFields(run);
        } else {
            StreamValues values{stream};
            recordFollows = takeFixedFields(values);
        }
        return finishRead(recordFollows);
    }

    mPictureIndex = version >= kVersionCadPictureIndexWide ? stream.readInt32() : int32_t(stream.readInt16());
    int legacyColorIndex = byLayerColor::kByLayerColorIndex;
    // In these files the colour index stands before the line style, so it is taken now and turned
    // into a colour further down.
    if (version < kVersionCadColorSetting) {
        legacyColorIndex = stream.readUInt8();
    }

    mLineStyle = version >= kVersionCadAttributesWide ? stream.readInt16() : int16_t(stream.readUInt8());
    // Older files mark a by-layer style with 255, which is brought to kByLayer here.
    if (version < kVersionCadLayoutLayer && mLineStyle == 255) {
        mLineStyle = kByLayer;
    }

    // A colour read straight into mColor says nothing about by-layer; that bit comes from the flag
    // byte below, where the version stores it. The other branch sets colour and bit together
    // through setByLayerColor().
    if (version >= kVersionColorThreeBytes) {
        mColor.read(stream);
    } else {
        byLayerColor colour;
        if (version >= kVersionCadColorSetting) {
            colour.read(stream);
        } else {
            // Indexes beyond the legacy palette are taken to its last colour.
            colour.setFromColorIndex(legacyColorIndex, false);
        }
        setByLayerColor(colour);
    }

    uint32_t legacyWord = 0;
    // The 16-bit form is sign-extended when widened. That does no harm to the tests below, which
    // look only at bits within the low 16.
    if (version < kVersionCadFlagByteB) {
        legacyWord = version >= kVersionCadFlagWordWide ? stream.readUInt32()
                                                        : static_cast<uint32_t>(int32_t(stream.readInt16()));
    }
    // The weight sits in the top four bits of the 16-bit word and is removed once taken. Example:
    // 0x3081 gives weight 3 and leaves 0x0081, which later sets A4 and the show-length flag.
    if (version < kVersionCadWeightApart) {
        mLineWeight = static_cast<int16_t>((legacyWord & kLegacyWeightBits) >> 12);
        legacyWord &= ~kLegacyWeightBits;
    } else {
        mLineWeight = version >= kVersionCadAttributesWide ? stream.readInt16() : int16_t(stream.readUInt8());
    }
    // Weight 0 stands for by-layer in these files, whether it came from the flag word or from a
    // field of its own.
    if (version < kVersionCadLayoutLayer && mLineWeight == 0) {
        mLineWeight = kByLayer;
    }
    // The word, already without its weight bits where those were taken, stays with the stream
    // after this call returns.
    if (version < kVersionCadFlagByteB) {
        stream.legacyWords().cadFlagWord = legacyWord;
    }

    LayerID layer;
    layer.read(stream);
    // These files store a single layer number, and the kind of document decides which member it
    // belongs to. A stored 7 becomes layout layer 7 with layer id 0 in a layout, and layer id 7
    // with layout layer 0 elsewhere.
    if (version < kVersionCadLayoutLayer) {
        if (isLayoutStream(stream)) {
            setLayerNumber(static_cast<int16_t>(layer.value()), true);
            mLayerID = 0;
        } else {
            mLayerID = layer;
            mLayoutLayer = 0;
        }
    } else {
        mLayerID = layer;
        setLayerNumber(stream.readInt16(), true);
    }

    bool recordFollows = false;
    if (version >= kVersionCadFlagByteA) {
        const uint8_t stored = stream.readUInt8();
        // Only A0-A3 are replaced here; the upper half of mFlags is filled from the second byte or
        // the legacy word below.
        mFlags = uint8_t((mFlags & 0xF0) | (stored & 0x0F));
        if (version >= kVersionCadEdgeRecordTagged) {
            setBit(mFlags2, kColorByLayer, (stored & kStoredByLayer) != 0);
            setBit(mFlags2, kFlagB4, (stored & kStoredFlag4) != 0);
            setBit(mFlags2, kFlagB5, (stored & kStoredFlag5) != 0);
            recordFollows = (stored & kStoredEdgeRecord) != 0;
        }
    } else {
        const uint8_t legacy = stream.readUInt8();
        // The whole byte is kept with the stream, since only four of its bits are turned into
        // flags here.
        stream.legacyWords().cadAttributeByte = legacy;
        setBit(mFlags, kHasArrows, (legacy & kLegacyArrows) != 0);
        setBit(mFlags, kBearingLine, (legacy & kLegacyBearing) != 0);
        setBit(mFlags, kJoistDirectionLine, (legacy & kLegacyJoist) != 0);
        setBit(mFlags, kGableLine, (legacy & kLegacyGable) != 0);
    }

    if (version >= kVersionCadFlagByteB) {
        const uint8_t stored = stream.readUInt8();
        // The second byte carries A4-A7 in its low half and B0-B3 in its high half. The halves set
        // from the first byte have to survive, hence the masks. A stored 0x21 sets A4 and B1.
        mFlags = uint8_t((mFlags & 0x0F) | ((stored & 0x0F) << 4));
        mFlags2 = uint8_t((mFlags2 & 0xF0) | (stored >> 4));
    } else {
        setBit(mFlags, kFlagA4, (legacyWord & 0x0001) != 0);
        setBit(mFlags, kFlagA5, (legacyWord & 0x0002) != 0);
        setBit(mFlags, kFlagA6, (legacyWord & 0x0004) != 0);
        setBit(mFlags, kShowLength, (legacyWord & 0x0080) != 0);
        setBit(mFlags2, kShowAngle, (legacyWord & 0x0100) != 0);
        setBit(mFlags2, kShowAxisAngle, (legacyWord & 0x0200) != 0);
        setBit(mFlags2, kAngleReversed, (legacyWord & 0x0400) != 0);
        // Goes through the setter, so switching mark A on also clears mark B.
        setExclusiveMarkA((legacyWord & 0x0800) != 0);
    }
    // Padding has to be skipped before finishRead, because the edge and arrow records come
    // directly after it.
    if (version < kVersionCadUnpadded) {
        stream.skip(4);
    }
    if (version < kVersionCadNoPadByte) {
        stream.skip(1);
    }

    return finishRead(recordFollows);
}

void CADObject::readEdgeRecord(baseIOStream& stream, bool recordFollows)
{
    // The old form stores only a type and a presence value, both there even when no record exists.
    // Both are read before the first return so that the stream ends up in the right place. The
    // record is made with its default contents, and one the object already has is kept.
    if (stream.getVersion() < kVersionCadEdgeRecordTagged) {
        const int16_t type = stream.readUInt8();
        const int32_t presence = stream.readInt32();
        if (presence == 0 || mUtility != nullptr) {
            return;
        }
        utility* record = utility::makeOfType(type);
        if (record == nullptr) {
            reportInternalError(kCADObjectSource, __LINE__, kUnknownEdgeRecordType);
            return;
        }
        record->setOwnerObject(this);
        mUtility = record;
        if (getUtilityType() != type) {
            getMessagingSystem().assertionFailed(kCADObjectSource, __LINE__, -1,
                                                 "getUtilityType() == (utilityType) indicateu");
        }
        return;
    }
    // A second marker byte stands between the flag bit and the record; write() puts a 1 there, and
    // 0 means that nothing follows.
    if (!recordFollows || stream.readUInt8() == 0) {
        return;
    }
    // A record of another class is refused (and reported) by the typed reader.
    adoptReadUtility(readTypedObject<utility>(stream, true));
}

// Takes ownership of the record in either outcome: it is installed or deleted, so the caller must
// not use the pointer after a false result. Only a Line or a frameBox accepts one. By then the
// record's bytes have been read, so refusing it does not disturb the stream.
bool CADObject::adoptReadUtility(utility* record)
{
    if (record == nullptr) {
        return false;
    }
    if (dynamic_cast<Line*>(this) == nullptr && dynamic_cast<frameBox*>(this) == nullptr) {
        delete record;
        return false;
    }
    deleteUtility();
    record->setOwnerObject(this);
    mUtility = record;
    return true;
}

baseIOStream& CADObject::write(baseIOStream& stream)
{
    lobject::write(stream);
    // Has to come before the flag byte is put together: the arrow flag tells the reader that a
    // record follows, and the test further down relies on it before using mEndRecord.
    if (!mEndRecord) {
        mFlags &= uint8_t(~kHasArrows);
    }
    // The identity leads the run of fixed fields: the bytes the owner's
    // writeIdentity writes, which the owner does not change.
    static_assert(std::is_same_v<decltype(&RelativeReferenceOwner::writeIdentity),
                                 decltype(&ManagedObject::writeIdentity)>,
                  "the identity is written as every managed object writes it");

    // Decided once and used twice, for the stored bit and for the record itself, so that the two
    // cannot disagree. A record that is not written as one leaves no trace in the stream.
    const bool withRecord = mUtility != nullptr && mUtility->isWrittenAsRecord();
    uint8_t first = mFlags & 0x0F;
    first |= withRecord ? kStoredEdgeRecord : 0;
    first |= isColorByLayer() ? kStoredByLayer : 0;
    first |= getFlag4() ? kStoredFlag4 : 0;
    first |= getFlag5() ? kStoredFlag5 : 0;
    // The fixed fields go as one run: identity, picture index, line style,
    // colour, line weight, layer, layout layer and the three flag bytes.
    writeValueRun(stream, RelativeReferenceOwner::writtenIdentity(), mPictureIndex, mLineStyle, mColor.red, mColor.green,
                  mColor.blue, mLineWeight, mLayerID.value(), mLayoutLayer, first,
                  uint8_t((mFlags >> 4) | ((mFlags2 & 0x0F) << 4)), uint8_t(getExclusiveMarkB() ? 1 : 0));

    if (withRecord) {
        stream.writeUInt8(1);
        mUtility->writeObject(stream, true);
    }
    // A record whose flag is off is not written, since the reader would not expect it.
    if ((mFlags & kHasArrows) != 0) {
        mEndRecord->write(stream);
    }
    return stream;
}

// Compares style, weight, colour, layers and flags only. Objects with an edge or arrow record are
// never called the same, whatever the records hold, so an object with a record is not even the
// same as itself.
bool CADObject::isSameCadPart(const lobject& other) const
{
    const CADObject* theirs = other.asCADObject();
    if (theirs == nullptr || mUtility != nullptr || theirs->mUtility != nullptr || mEndRecord ||
        theirs->mEndRecord) {
        return false;
    }
    return mLineStyle == theirs->mLineStyle && mLineWeight == theirs->mLineWeight && mColor == theirs->mColor &&
           mLayerID.value() == theirs->mLayerID.value() && mLayoutLayer == theirs->mLayoutLayer &&
           mFlags == theirs->mFlags && mFlags2 == theirs->mFlags2;
}

// Exact comparison without a tolerance, and the direction counts: a line from (0,0) to (10,0)
// differs from the one drawn from (10,0) to (0,0).
bool CADObject::isSameLine(const pvector& a, const pvector& b)
{
    return a.getStart().x == b.getStart().x && a.getStart().y == b.getStart().y &&
           a.getVector().dx == b.getVector().dx && a.getVector().dy == b.getVector().dy &&
           a.getLength() == b.getLength();
}

// For this class the identity entry point reads the whole object, not just the identity.
baseIOStream& CADObject::readIdentity(baseIOStream& stream)
{
    return read(stream);
}

baseIOStream& CADObject::writeIdentity(baseIOStream& stream) const
{
    // Writing only mends the arrow flag of an object that lost its record.
    return const_cast<CADObject*>(this)->write(stream);
}

void CADObject::readLegacyBox(baseIOStream& stream)
{
    // The values are read only to move the stream forward and are then dropped.
    Location2 start;
    start.read(stream);
    Vector2 direction;
    direction.read(stream);
}

// --- Identity ---------------------------------------------------------------------------

void CADObject::releaseIdentity()
{
    RelativeReferenceOwner::releaseIdentity();
    if (mEndRecord) {
        mEndRecord->releaseIdentity();
    }
    if (mUtility != nullptr) {
        mUtility->releaseIdentity();
    }
}

void CADObject::setDocument(managedDocument& document)
{
    // read() also comes through here for files without a stored identity, at a point where the
    // records of that file have not been read yet.
    RelativeReferenceOwner::setDocument(document);
    if (mEndRecord) {
        mEndRecord->setDocument(document);
    }
    if (mUtility != nullptr) {
        mUtility->setDocument(document);
    }
}

bool CADObject::canBeRelativeReferenceOwner() const
{
    return false;
}

bool CADObject::targetChanged(lobject&)
{
    return false;
}

bool CADObject::dependsOn(const lobject&) const
{
    return false;
}

void CADObject::forgetTies()
{
    // Only the two references are emptied. The record, its settings and the arrow flag stay.
    if (mEndRecord) {
        // The holder first: without one, dropping the target leaves the
        // registry alone.
        for (RelativeReference* end : {&mEndRecord->getStart(), &mEndRecord->getEnd()}) {
            end->forgetOwner();
            end->reset();
        }
    }
}

// --- Layer and line attributes -------------------------------------------------------------

void CADObject::setLayerNumber(int16_t layoutLayer, bool force)
{
    // Negative numbers become 0, while 0 and 1 are kept. Larger ones are kept only with force: 5
    // becomes 1 without it and stays 5 with it. Loading forces, so stored numbers survive.
    if (layoutLayer < 0) {
        mLayoutLayer = 0;
    } else if (layoutLayer < 2 || force) {
        mLayoutLayer = layoutLayer;
    } else {
        mLayoutLayer = 1;
    }
}

void CADObject::setColor(const rgbColor& colour)
{
    // Leaves the by-layer bit as it is; while that bit is set, getDrawColor() goes on using the
    // layer's colour. setByLayerColor() changes both.
    mColor = rgbColor(colour.red, colour.green, colour.blue);
}

void CADObject::setByLayerColor(const byLayerColor& colour)
{
    mColor = rgbColor(colour.colour.red, colour.colour.green, colour.colour.blue);
    setBit(mFlags2, kColorByLayer, colour.isByLayer());
}

LineSettings CADObject::getLineSettings() const
{
    // Weight and style are handed on unresolved and may still be kByLayer; only the layer is
    // already the effective one.
    LineSettings settings;
    settings.layer = getEffectiveLayerId();
    settings.weight = mLineWeight;
    settings.style = mLineStyle;
    settings.colour = getByLayerColor();
    return settings;
}

void CADObject::setExclusiveMarkA(bool on)
{
    // The two marks exclude each other: switching one on clears the other, while switching one off
    // leaves the other alone.
    setBit(mFlags2, kExclusiveMarkA, on);
    if (on) {
        setBit(mFlags2, kExclusiveMarkB, false);
    }
}

void CADObject::setExclusiveMarkB(bool on)
{
    setBit(mFlags2, kExclusiveMarkB, on);
    if (on) {
        setBit(mFlags2, kExclusiveMarkA, false);
    }
}

// --- Kinds ------------------------------------------------------------------------------------

bool CADObject::isLinked() const
{
    return false;
}

int16_t CADObject::getDefaultLayer() const
{
    // The order decides: mark A wins over mark B, and both win over an attachment. Arrows alone
    // are not enough for 12; the record has to exist with at least one end attached to a target,
    // or the object has to be linked.
    if (getExclusiveMarkA()) {
        return 1;
    }
    if (getExclusiveMarkB()) {
        return 13;
    }
    const bool attached = (mFlags & kHasArrows) != 0 && mEndRecord && mEndRecord->isAttached();
    if (attached || isLinked()) {
        return 12;
    }
    return 4;
}

bool CADObject::isNotText() const
{
    return true;
}

bool CADObject::needsJoinPlan() const
{
    return true;
}

bool CADObject::isDraftingObject() const
{
    if ((mFlags & kStructuralLines) != 0) {
        return false;
    }
    return lobject::isDraftingObject();
}

bool CADObject::isManagedObject() const
{
    // Bearing, joist direction and gable/roof lines never count; other
    // objects count while they show arrows.
    return (mFlags & kStructuralLines) == 0 && (mFlags & kHasArrows) != 0;
}

int32_t CADObject::numEdges() const
{
    return 1;
}

lobject* CADObject::convertToSpline(lobject*&)
{
    return nullptr;
}

void CADObject::movePoint(int16_t, const Location2&, bool) {}

void CADObject::getNearestEdge(NearestEdgeRecord&) {}

polyLineS2* CADObject::toPolyLine() const
{
    // Builds one Line for each edge from getEdgeBox(). The unique_ptr holds the outline until it
    // is complete; after release() it belongs to the caller.
    auto outline = std::make_unique<polyLineS2>();
    for (int32_t edge = 0; edge < numEdges(); ++edge) {
        outline->appendEdge(new Line(getEdgeBox(edge)));
    }
    return outline.release();
}

void CADObject::attachToOwner(picture* owner, int16_t)
{
    setOwner(owner, true);
}

void CADObject::detachFromOwner(picture*, int16_t flag)
{
    setOwner(nullptr, flag != 0);
}

void CADObject::resetEnds(edit*, std::vector<lobject*>*) {}

bool CADObject::isSelectable() const
{
    if ((getFlags() & kStructuralLines) != 0) {
        return false;
    }
    return isLocked();
}

int CADObject::getDrawOrderGroup() const
{
    if (getExclusiveMarkA()) {
        return 1;
    }
    if (getExclusiveMarkB()) {
        return draw_order::kLastGroup;
    }
    return draw_order::kPlainGroup;
}

void CADObject::detach()
{
    // Without a picture there is nothing to leave, so the call does nothing.
    if (mPicture != nullptr) {
        mPicture->removeObject(this, 0);
    }
}

pvector CADObject::getSide(bool reversed) const
{
    return getBox().copyOrReversed(reversed);
}

pvector CADObject::getEdgeBox(int32_t) const
{
    return getSide(false);
}

int32_t CADObject::offsetEdge(int32_t, double distance, edit*)
{
    // Moves the whole object sideways, along its direction turned a quarter turn
    // counter-clockwise. For direction (1,0) and distance 3 the move is (0,3); a negative distance
    // goes to the other side. The edge number plays no part.
    const Vector2& along = getBox().getVector();
    moveBy(Vector2(-along.dy * distance, along.dx * distance));
    return 1;
}

Location2 CADObject::getPosition() const
{
    return getBox().getMidPoint();
}

void CADObject::addPositionTo(std::vector<Location2>& points) const
{
    const pvector& box = getBox();
    // The order is midpoint, start, end.
    points.push_back(box.getMidPoint());
    points.push_back(box.getStart());
    points.push_back(box.getEndPoint(ENDV));
}

void CADObject::addToBounds(TovelView*, BoundingBox& box) const
{
    // A plan line lies at height 0, as polylines measure themselves.
    const pvector& line = getBox();
    for (const int16_t end : {STARTV, ENDV}) {
        const Location2 point = line.getEndPoint(end);
        box.extendPoint(Location3(point.x, point.y, 0.0));
    }
}

void CADObject::setSizeIndex(int16_t index)
{
    // Index 1 enlarges by 2.5 and other values shrink by 0.4. Scaling about the start leaves the
    // start in place, so the move afterwards takes it to its scaled position; together this scales
    // about the origin. A start at (10,4) with index 1 ends at (25,10). The start is copied first
    // because scale() changes the box.
    constexpr double kInchesToCentimetres = 2.5;
    const double factor = index == 1 ? kInchesToCentimetres : 1.0 / kInchesToCentimetres;
    const Location2 start = getBox().getStart();
    scale(start, factor, factor);
    moveBy(Vector2(start, Location2(start.x * factor, start.y * factor)));
}

bool CADObject::isCurved() const
{
    return true;
}

int32_t CADObject::getDimensionMarkKind(int32_t&) const
{
    return 5;
}

lobject* CADObject::getOwner() const
{
    // An owner reached through the distributed object owner goes before the one lobject knows.
    if (DistributedObjectOwner* owner = getDistributedObjectOwner()) {
        return owner->getOwnerObject();
    }
    return lobject::getOwner();
}

bool CADObject::hasOwner() const
{
    // Both are needed: a picture pointer with a negative index does not count as owned.
    return mPictureIndex >= 0 && mPicture != nullptr;
}

// --- Edge and arrow records -------------------------------------------------------------------

int16_t CADObject::getUtilityType() const
{
    return mUtility != nullptr ? mUtility->getUtilityType() : utility::kNoUtility;
}

// Ownership of the new record passes to this object, and that of the previous one to the caller,
// who has to delete or keep it. Setting the record already held returns null, so a caller that
// deletes the result cannot destroy the record in use.
utility* CADObject::setUtility(utility* record)
{
    if (record == mUtility) {
        return nullptr;
    }
    utility* previous = mUtility;
    if (previous != nullptr) {
        previous->setOwnerObject(nullptr);
    }
    mUtility = record;
    if (mUtility != nullptr) {
        mUtility->setOwnerObject(this);
    }
    return previous;
}

utility* CADObject::takeUtility()
{
    return setUtility(nullptr);
}

template <class T>
T& CADObject::getOrCreateRecord()
{
    // A record of the wanted class is reused. When there is none, or one of another class, a new
    // one takes its place and the old one is deleted with its contents, so pointers to it become
    // invalid.
    if (auto* record = dynamic_cast<T*>(mUtility)) {
        return *record;
    }
    auto* record = new T;
    delete setUtility(record);
    return *record;
}

roomLine& CADObject::getOrCreateRoomLine()
{
    return getOrCreateRecord<roomLine>();
}

wPolyEdge& CADObject::getOrCreateWallPolyEdge()
{
    return getOrCreateRecord<wPolyEdge>();
}

treadEdge& CADObject::getOrCreateTreadEdge()
{
    return getOrCreateRecord<treadEdge>();
}

trussPolyEdge& CADObject::getOrCreateTrussPolyEdge()
{
    return getOrCreateRecord<trussPolyEdge>();
}

bool CADObject::getTreadEdgeFlag0()
{
    // Even this query can create a tread edge record and displace one of another class, which is
    // why it is not const.
    return getOrCreateTreadEdge().getFlag(treadEdge::kFlag0);
}

bool CADObject::getTreadEdgeFlag1()
{
    return getOrCreateTreadEdge().getFlag(treadEdge::kFlag1);
}

void CADObject::setTreadEdgeFlag0(bool on)
{
    getOrCreateTreadEdge().setFlag(treadEdge::kFlag0, on);
}

void CADObject::setTreadEdgeFlag1(bool on)
{
    getOrCreateTreadEdge().setFlag(treadEdge::kFlag1, on);
}

const utility& CADObject::getRoomLineOrDefault() const
{
    // One read-only default serves all objects without a record. An existing record is returned
    // whatever its class, hence the utility return type.
    static const roomLine shared;
    if (mUtility != nullptr) {
        return *mUtility;
    }
    return shared;
}

// Unlike getOrCreateWallPolyEdge(), this leaves mUtility alone. The fallback is one record shared
// by all objects and tied to whichever asked last, so its owner is right only until the next
// object asks. The caller must not delete it, and what is written to it is not kept with this
// object.
wPolyEdge* CADObject::getWallPolyEdgeOrDefault()
{
    if (auto* record = dynamic_cast<wPolyEdge*>(mUtility)) {
        return record;
    }
    // Never destroyed: a record that still names an edge reports itself
    // when it goes.
    static wPolyEdge* const shared = new wPolyEdge();
    shared->setOwnerObject(this);
    return shared;
}

void CADObject::makeEndRecord()
{
    // An existing record is kept only if the flag was on as well; one left over with the flag off
    // is replaced by a fresh one with default settings.
    if ((mFlags & kHasArrows) == 0 || !mEndRecord) {
        mEndRecord = std::make_unique<ArrowRecord>();
    }
    mFlags |= kHasArrows;
    // A new record's references do not know the document yet. setDocument() passes it on to them,
    // and again to the base and the edge record.
    if (hasManager()) {
        setDocument(getManager());
    }
}

void CADObject::dropEndRecord()
{
    // Flag and record go together, so that neither is left without the other.
    mFlags &= uint8_t(~kHasArrows);
    mEndRecord.reset();
}

void CADObject::pointEndRecordAt(RelativeReferenceOwner& holder)
{
    // Both ends get the same holder. A copied arrow record starts without an owner, so it needs
    // this before its references have one.
    if (mEndRecord) {
        mEndRecord->getStart().setOwner(holder);
        mEndRecord->getEnd().setOwner(holder);
    }
}

void CADObject::copyAttributesFrom(const CADObject& other)
{
    // Needed for more than speed: on self-assignment deleteUtility() would destroy the very record
    // that is cloned next.
    if (this == &other) {
        return;
    }
    mLineStyle = other.mLineStyle;
    setByLayerColor(other.getByLayerColor());
    mLineWeight = other.mLineWeight;
    mLayerID = other.mLayerID;
    mLayoutLayer = other.mLayoutLayer;

    deleteUtility();
    mUtility = cloneUtility(other.mUtility);
    if (mUtility != nullptr) {
        mUtility->setOwnerObject(this);
    }

    // These bits are copied as a group, and the rest of mFlags keeps its old value until the
    // setters below replace A5 and the show-length flag.
    constexpr uint8_t kCopiedDirectly = kHasArrows | kStructuralLines | kFlagA4 | kFlagA6;
    mFlags = uint8_t((mFlags & ~kCopiedDirectly) | (other.mFlags & kCopiedDirectly));
    setBit(mFlags, kFlagA5, other.getFlag58b5());
    setShowLength(other.getShowLength());
    setShowAngle(other.getShowAngle());
    setShowAxisAngle(other.getShowAxisAngle());
    setAngleReversed(other.getAngleReversed());
    setExclusiveMarkA(other.getExclusiveMarkA());
    // If the source carries both marks, the second setter clears the first and only mark B is left
    // here.
    setExclusiveMarkB(other.getExclusiveMarkB());
    setFlag4(other.getFlag4());
    setFlag5(other.getFlag5());

    // The copied references have the source's targets but no owner yet; pointEndRecordAt()
    // supplies one.
    mEndRecord = other.mEndRecord ? std::make_unique<ArrowRecord>(*other.mEndRecord) : nullptr;
}

// --- Drawing -------------------------------------------------------------------------------------

void CADObject::draw(drawingContext& context)
{
    const LayerID layer = getEffectiveLayerId();
    // In this mode the layer alone chooses the pen, and the object's own style, weight and colour
    // are not consulted.
    if (context.isLayerPenMode()) {
        drawingContext::PenSelector selector(context, layer);
        drawObject(context);
        return;
    }

    LineSettings settings = getLineSettings();
    // The style from getLineSettings() may still be by-layer, so the resolved one replaces it
    // before the pen values are worked out.
    settings.style = getDrawLineStyle(context);
    const PenValues wanted = resolvePenValues(settings, *context.getLayerSpecConst(layer), context.getLineScale());

    // The cache is a reference to program-wide state, so what is recorded here affects the pen
    // choice of objects drawn later. weightsShown is stored before the switch because it applies
    // to all three actions.
    PenCache& cache = getProgramPenCache();
    const PenChoice choice = choosePen(wanted, context.getPenModes(), isNotText(), cache);
    cache.weightsShown = choice.weightsShown;
    switch (choice.action) {
    case PenAction::KeepInstalled:
        drawObject(context);
        return;
    case PenAction::Install:
        // The new pen stays installed after this call. It is recorded in the cache so that a later
        // object wanting the same values can find it in place.
        rememberInstalledPen(cache, choice.values, context.installPen(choice.values));
        drawObject(context);
        return;
    case PenAction::Scoped:
        break;
    }
    // The selector has to be a named local that lives until drawObject() returns, since its pen is
    // meant for this one object.
    drawingContext::PenSelector selector(context, choice.values);
    drawObject(context);
}

int32_t CADObject::getDrawLineStyle(const drawingContext& context) const
{
    return getLineStyleFor(&context);
}

int32_t CADObject::getLineStyleFor(const LayerOwner* source) const
{
    // The object's own style wins, and then no layer source is needed. Only a by-layer style
    // without a source is reported, and 0 is returned so that the caller can go on.
    if (mLineStyle != kByLayer) {
        return mLineStyle;
    }
    if (source == nullptr) {
        reportInternalError(kCADObjectSource, __LINE__, kNoLayerSourceForStyle);
        return 0;
    }
    return source->getLayerSpecConst(getEffectiveLayerId())->getLineStyle();
}

int32_t CADObject::getDrawLineWeight(const LayerOwner* source, bool useLayer) const
{
    // With useLayer off the stored weight is returned as it stands, which may be kByLayer itself,
    // so such a caller has to handle that value. The fallback without a source is 1, not 0 as for
    // the style.
    if (mLineWeight != kByLayer || !useLayer) {
        return mLineWeight;
    }
    if (source == nullptr) {
        reportInternalError(kCADObjectSource, __LINE__, kNoLayerSourceForWeight);
        return 1;
    }
    return source->getLayerSpecConst(getEffectiveLayerId())->getLineWeight();
}

rgbColor CADObject::getDrawColor(const drawingContext& context) const
{
    // mColor counts only while the by-layer bit is off; otherwise the layer's colour is used,
    // whatever mColor holds.
    if (!isColorByLayer()) {
        return mColor;
    }
    return context.getLayerSpecConst(getEffectiveLayerId())->getColor();
}
