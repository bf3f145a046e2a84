// The roof plane's life and its stream: construction, destruction, the
// soffit links, and the record read in every stored layout and written in
// the newest.
#include <cmath>

#include "cad/picture.h"
#include "document/Document.h"
#include "document/FileVersions.h"
#include "document/baseIOStream.h"
#include "error/MessagingSystem.h"
#include "foundation/Units.h"
#include "model/TaggedObjectStream.h"
#include "roof/Roof.h"
#include "roof/RoofSoffit.h"
#include "roof/dormerBox.h"
#include "roof/rCurveData.h"
#include "roof/roofEd.h"
#include "roof/roofParms.h"
#include "shape/moldingObject.h"

namespace {

constexpr const char* kRoofStreamSource = "RoofStream";
// Baselines shorter than this have no direction.
constexpr double kShortestBaseline = 1.1920929e-7;

} // namespace

Roof::Roof()
{
    // The baseline points back to its plane; readGeometryBlock sets this again after it has read
    // the baseline.
    mBaseline.setOwner(this);
    // Sizes are held in whole steps, four inches high and two wide; the products must fit 16 bits,
    // as the record stores them that way.
    mSkylightFrameHeight = static_cast<int16_t>(4 * gStepsPerInch);
    mSkylightFrameWidth = static_cast<int16_t>(2 * gStepsPerInch);
    resetLayers();
    // The box of the outline as a plane read back has it, so that a new
    // plane (the roof defaults' own among them) writes what it reads.
    recalculate();
}

// The plane owns its soffits. Each one leaves its picture and loses its owner link before it is
// deleted.
void Roof::deleteSoffits()
{
    for (Roof*& soffit : mSoffits) {
        if (soffit != nullptr) {
            // A soffit stands in its floor's picture too: it leaves it first.
            if (picture* home = soffit->getPicture()) {
                home->removeObject(soffit, 0);
            }
            // Without this the soffit's destructor would close the gap in this very list. With A
            // and B in the first two slots, deleting A would move B into the first slot, and the
            // line that empties that slot would then lose B.
            soffit->mOwnerPlane = nullptr;
            delete soffit;
            soffit = nullptr;
        }
    }
}

// Serves planes and their soffits alike: a plane deletes the soffits it owns, and a soffit deleted
// on its own takes itself out of its owner's list.
Roof::~Roof()
{
    // The dormer it belongs to must not clear this pointer later.
    if (auto* dormer = dynamic_cast<dormerBox*>(mParentDormer)) {
        dormer->forgetPart(this);
    }
    mParentDormer = nullptr;
    deleteSoffits();
    if (mOwnerPlane != nullptr) {
        // Later soffits move one place forward.
        auto& list = mOwnerPlane->mSoffits;
        for (size_t i = 0; i < list.size(); ++i) {
            if (list[i] == this) {
                // Slots {A, B, C} become {B, C, null} when A goes, so the filled slots stay
                // together at the front.
                for (size_t j = i; j + 1 < list.size(); ++j) {
                    list[j] = list[j + 1];
                }
                list.back() = nullptr;
                break;
            }
        }
    }
    mTrimObjects.deleteAll();
}

void Roof::setMolding(std::unique_ptr<moldingObject> molding)
{
    mMolding = std::move(molding);
}

// The old objects are deleted before the new ones are cloned, so the list passed in must not point
// at this plane's own trim objects. The plane keeps clones and the caller keeps the originals;
// null entries are skipped and leave no gap.
void Roof::replaceTrimObjects(const std::vector<const lobject*>& objects)
{
    mTrimObjects.deleteAll();
    for (const lobject* object : objects) {
        if (object != nullptr) {
            if (lobject* copy = object->clone()) {
                mTrimObjects.setAt(mTrimObjects.getFirstFree(), copy);
            }
        }
    }
}

// On success the plane takes ownership of the soffit, and null just empties the slot. On false,
// for a slot out of range or when this plane is itself a soffit, nothing changes and the caller
// still owns the soffit.
bool Roof::setSoffitAt(int32_t slot, Roof* soffit)
{
    if (slot < 0 || slot >= kSoffitSlots || isSoffit()) {
        return false;
    }
    Roof*& entry = mSoffits[static_cast<size_t>(slot)];
    // Putting the same soffit in again must not delete it.
    if (entry != nullptr && entry != soffit) {
        if (picture* home = entry->getPicture()) {
            home->removeObject(entry, 0);
        }
        // Cut before the delete for the same reason as in deleteSoffits: the destructor would
        // otherwise shift the later soffits while entry still refers to this slot.
        entry->mOwnerPlane = nullptr;
        delete entry;
    }
    entry = soffit;
    if (soffit != nullptr) {
        soffit->mOwnerPlane = this;
    }
    return true;
}

// A soffit counts as a record only while its owner's write has raised mWritingAsLink. It stands in
// the floor's picture as well, and this keeps it from being stored there a second time.
bool Roof::isWrittenAsRecord() const
{
    if (isSoffit() && mWritingAsLink == 0) {
        return false;
    }
    return polyLineS::isWrittenAsRecord();
}

// Repairs what would leave the plane without a direction: a baseline that is too short gets a
// length of 30 (metric) or 12 and the mishap is reported, and an all-zero normal becomes straight
// up. Runs before each write and during each read.
void Roof::validate()
{
    if (mBaseline.getLength() < kShortestBaseline) {
        mBaseline.setLength(gUseMetric != 0 ? 30.0 : 12.0);
        reportInternalErrorCode(kRoofStreamSource, __LINE__, kShortBaselineMessage);
    }
    if (mNormal[0] == 0.0 && mNormal[1] == 0.0 && mNormal[2] == 0.0) {
        mNormal = {0.0, 0.0, 1.0};
    }
}

// --- Writing ----------------------------------------------------------------------------

baseIOStream& Roof::write(baseIOStream& stream)
{
    validate();
    // The outline's area goes into the record; it is worked out now when
    // nothing asked for it since the outline last changed, so that the plane
    // is written as the same plane read back and saved again is.
    getSignedArea();
    // From here on the order and width of the fields are the file format. read takes them back in
    // this order, so a new field needs a matching read behind a version test.
    polyLineS::write(stream);
    stream.writeUInt8(mIsSoffit);
    stream.writeUInt8(mIsSkylight);
    stream.writeInt32(mHoleMode);
    for (const uint8_t b : mOptionBytes) {
        stream.writeUInt8(b);
    }
    stream.writeDouble(mExtraLength);
    mBaseline.write(stream);
    stream.writeDouble(mBaseHeight);
    stream.writeDouble(mPlaneD);
    for (const double n : mNormal) {
        stream.writeDouble(n);
    }
    stream.writeDouble(mPitchAngle);
    stream.writeInt16(mFloor);
    stream.writeUInt32(mFlags);
    for (const int16_t number : mMaterials) {
        stream.writeInt16(number);
    }
    stream.writeInt16(mSkylightFrameHeight);
    stream.writeInt16(mSkylightFrameWidth);
    for (Roof* soffit : mSoffits) {
        // Every slot writes its presence byte, empty or not, because readSoffitLinks expects one
        // for each slot.
        stream.writeUInt8(soffit != nullptr ? 1 : 0);
        if (soffit != nullptr) {
            soffit->mWritingAsLink = 1;
            try {
                soffit->writeObject(stream);
            } catch (...) {
                // The mark must come off on failure too, or the soffit would go on counting as a
                // record of its own in later saves.
                soffit->mWritingAsLink = 0;
                throw;
            }
            soffit->mWritingAsLink = 0;
        }
    }
    stream.writeDouble(mBaselineSlope);
    stream.writeInt16(mSlopeFromEnd);
    stream.writeUInt8(mCurveData ? 1 : 0);
    if (mCurveData) {
        mCurveData->writeObject(stream);
    }
    for (const auto& part : mCurvedParts) {
        stream.writeUInt8(part ? 1 : 0);
        if (part) {
            part->writeObject(stream);
        }
    }
    stream.writeInt32(mFineLength);
    for (const double size : mFramingSizes) {
        stream.writeDouble(size);
    }
    stream.writeUInt8(mBuildOptions[0]);
    stream.writeUInt8(mBuildOptions[1]);
    stream.writeUInt8(mBuildOptions[2]);
    stream.writeDouble(mThickness);
    // Stands apart from the other three options because read takes those and the thickness in
    // readFramingSizes and this one afterwards, behind its own version test.
    stream.writeUInt8(mBuildOptions[3]);
    stream.writeUInt8(mMolding ? 1 : 0);
    if (mMolding) {
        mMolding->write(stream);
    }
    mTrimObjects.write(stream);
    // Two settings share one byte: a display flag of 1 with an aux option of 5 is written as 3 and
    // read back as 1 and 1, so any nonzero aux option returns as 1.
    stream.writeUInt8(static_cast<uint8_t>((mDisplayFlag & 1) | (mAuxOption != 0 ? 2 : 0)));
    stream.writeInt32(static_cast<int32_t>(mLayers.size()));
    for (const RoofLayer& layer : mLayers) {
        layer.write(stream);
    }
    stream.writeUInt8(mJoinHost);
    return stream;
}

// --- Reading ----------------------------------------------------------------------------

void Roof::readSoffitLinks(baseIOStream& stream)
{
    for (int32_t i = 0; i < kSoffitSlots; ++i) {
        if (stream.readUInt8() == 0) {
            continue;
        }
        // The object is read before it is judged, so a rejected one still moves the stream on to
        // the next slot's byte.
        lobject* object = readObject(stream);
        if (object == nullptr || object->which() == kNullObjectType) {
            continue;
        }
        auto* soffit = dynamic_cast<Roof*>(object);
        if (soffit == nullptr || isSoffit()) {
            getMessagingSystem().assertionFailed(kRoofStreamSource, __LINE__, -1,
                                                 "rrsOverPoly[ii]->which() == ROOFPLANE && !(isSoffit())");
            delete object;
            continue;
        }
        // Cannot fail here: the slot is in range and a plane that is a soffit was turned away
        // above. The plane owns the soffit from now on.
        setSoffitAt(i, soffit);
    }
}

void Roof::readGeometryBlock(baseIOStream& stream, int32_t v)
{
    // Older files hold only the bare segment of the baseline, newer ones its whole record.
    if (v < kVersionRoofPlaneBaselineRecord) {
        pvector segment;
        segment.read(stream);
        mBaseline.setPvector(segment);
    } else {
        mBaseline.read(stream);
    }
    mBaseline.setOwner(this);
    mBaseHeight = stream.readDouble();
    mPlaneD = stream.readDouble();
    for (double& n : mNormal) {
        n = stream.readDouble();
    }
    mPitchAngle = stream.readDouble();
    if (v < kVersionRoofPlaneRafterDepthGone) {
        // Stored as a whole number of fine steps. readFramingSizes picks this depth up again for
        // files whose own size list has none.
        setFramingSize(0, true, stream.readInt16() * gFineIncrement);
    }
    mFloor = stream.readInt16();
    mFlags = stream.readUInt32();
    // Files with four materials leave the remaining slots at -32768 without reading anything for
    // them, which keeps the stream in step.
    const size_t stored = v >= kVersionRoofPlaneFiveMaterials ? 5 : 4;
    for (size_t i = 0; i < mMaterials.size(); ++i) {
        mMaterials[i] = i < stored ? stream.readInt16() : int16_t(0x8000);
    }
    mSkylightFrameHeight = stream.readInt16();
    mSkylightFrameWidth = stream.readInt16();
    readSoffitLinks(stream);
}

void Roof::readCurveBlock(baseIOStream& stream, int32_t v)
{
    mBaselineSlope = stream.readDouble();
    mSlopeFromEnd = stream.readInt16();
    // Dropped first, so a presence byte of 0 leaves the plane without a curve.
    mCurveData.reset();
    if (stream.readUInt8() != 0) {
        if (rCurveData* curve = readTypedObject<rCurveData>(stream)) {
            setCurveData(std::shared_ptr<rCurveData>(curve));
        }
    }
    // Older files have no entry for the first part, so reading starts at the second; a copy of the
    // second then fills the first.
    const size_t first = v >= kVersionRoofPlaneFourParts ? 0 : 1;
    for (size_t i = first; i < mCurvedParts.size(); ++i) {
        if (stream.readUInt8() != 0) {
            mCurvedParts[i].reset(readTypedObject<Roof>(stream));
        }
    }
    if (v < kVersionRoofPlaneFourParts && mCurvedParts[1] && !mCurvedParts[0]) {
        mCurvedParts[0] = std::make_unique<Roof>(*mCurvedParts[1]);
    }
    // The version tests come first, so the presence byte is consumed only in files that have one.
    // The extra plane is read merely to get past it and is not kept.
    if (v >= kVersionRoofPlaneExtraPlane && v < kVersionRoofsCurrent && stream.readUInt8() != 0) {
        delete readTypedObject<Roof>(stream);
    }
}

// Handles three layouts: the size array as it is held in memory, doubles in an older order, and
// whole-number steps. The first two also carry three build options and the thickness; the last
// does not, so those keep their values.
void Roof::readFramingSizes(baseIOStream& stream, int32_t v)
{
    if (v >= kVersionRoofPlaneRafterDepthGone) {
        const size_t stored = v >= kVersionRoofPlaneSizePairs ? 16 : 14;
        for (size_t i = 0; i < stored; ++i) {
            mFramingSizes[i] = stream.readDouble();
        }
        // Files with 14 sizes lack the last two, which take over the first two.
        if (stored < 16) {
            mFramingSizes[14] = mFramingSizes[0];
            mFramingSizes[15] = mFramingSizes[1];
        }
        mBuildOptions[0] = stream.readUInt8();
        mBuildOptions[1] = stream.readUInt8();
        mBuildOptions[2] = stream.readUInt8();
        mThickness = stream.readDouble();
    } else if (v >= kVersionRoofPlaneSizeDoubles) {
        // The file's order of the pairs differs from the order in memory: the third stored width
        // belongs to pair 3 and the fourth to pair 2. The depths below follow the same order.
        constexpr int32_t pairs[5] = {0, 1, 3, 2, 4};
        for (const int32_t pair : pairs) {
            setFramingSize(pair, false, stream.readDouble());
        }
        // The first depth repeats the rafter depth of the geometry block.
        stream.readDouble();
        for (size_t i = 1; i < 5; ++i) {
            setFramingSize(pairs[i], true, stream.readDouble());
        }
        mBuildOptions[0] = stream.readUInt8();
        mBuildOptions[1] = stream.readUInt8();
        mBuildOptions[2] = stream.readUInt8();
        // For these two pairs both widths come first and then both depths, so the four calls
        // cannot be regrouped by pair.
        setFramingSize(5, false, stream.readDouble());
        setFramingSize(6, false, stream.readDouble());
        setFramingSize(5, true, stream.readDouble());
        setFramingSize(6, true, stream.readDouble());
        mThickness = stream.readDouble();
        mFramingSizes[14] = mFramingSizes[0];
        mFramingSizes[15] = mFramingSizes[1];
    } else {
        // Older files: sizes in integer steps, five widths and five depths,
        // or only the nominal depths 2 and 4, or none; what a file leaves
        // out comes from the document's default roof plane. The rafter depth
        // of the geometry block stays.
        const double rafterDepth = getFramingSize(0, true);
        // Starts at zero, which stands for a size the file does not give.
        std::array<int32_t, 5> widths{};
        std::array<int32_t, 5> depths{};
        if (v >= kVersionRoofPlaneDefault) {
            for (int32_t& w : widths) {
                w = stream.readInt32();
            }
            for (int32_t& d : depths) {
                d = stream.readInt32();
            }
        } else if (v >= kVersionRoofPlaneLegacyDepths) {
            depths[2] = stream.readInt32();
            depths[4] = stream.readInt32();
        }
        setLegacyFramingSizes(widths, depths, defaultPlaneOf(stream));
        // Applies only when the size list gave no rafter depth and a geometry block was there to
        // supply one. It was saved before setLegacyFramingSizes ran, so that call cannot lose it.
        if (depths[0] == 0 && v >= kVersionRoofPlaneGeometry && rafterDepth != 0.0) {
            setFramingSize(0, true, rafterDepth);
            setFramingSize(7, true, rafterDepth);
        }
    }
}

// The pointer leads into the document's own roof defaults and is not the caller's to delete; it is
// null when the stream has no document or the document has no roof defaults.
const Roof* Roof::defaultPlaneOf(const baseIOStream& stream)
{
    Document* document = stream.getDocument();
    return document != nullptr && document->hasRoofParms() ? &document->getRoofParms().getDefaultRoofPlane() : nullptr;
}

// Holes of one old version store 127 where a cut cuts nothing.
void Roof::replaceOldHoleCuts()
{
    // Only an outer outline does the work, walking all its further loops, so a loop contained in
    // another has nothing to do.
    if (isContained()) {
        return;
    }
    for (polyLineS* loop = getNextLoop(); loop != nullptr && loop != this; loop = loop->getNextLoop()) {
        for (int32_t e = 0; e < loop->numEdges(); ++e) {
            // Empty slots hold no line and have to be passed over before getLine is called.
            if (loop->isEdgeSlotEmpty(e)) {
                continue;
            }
            if (auto* record = dynamic_cast<roofEd*>(loop->getLine(e).getUtility())) {
                for (int end = 0; end < 2; ++end) {
                    if (record->getCut(end) == kOldNoCut) {
                        record->setCut(end, roofEd::kNoCut);
                    }
                }
            }
        }
    }
}

baseIOStream& Roof::read(baseIOStream& stream)
{
    const int32_t v = stream.getVersion();
    polyLineS::read(stream);
    roofEd::attachMissingRecords(*this);
    if (v < 300) {
        stream.skip(4);
    }
    if (v < kVersionRoofPlaneBytesFlags) {
        // Early files pack the settings in 16 bits: bit 0 soffit, bit 2 skylight, bits 9 to 12 the
        // option bytes. 0x0205 gives soffit 1, skylight 1 and first option 1; with 0x40 clear and
        // bit 2 set, the hole mode is 0.
        const auto bits = static_cast<uint16_t>(stream.readInt16());
        mIsSoffit = bits & 1;
        mIsSkylight = (bits >> 2) & 1;
        for (size_t i = 0; i < 4; ++i) {
            mOptionBytes[i] = (bits >> (9 + i)) & 1;
        }
        mHoleMode = (bits & 0x40) != 0 ? 1 : ((bits & 4) != 0 ? 0 : 2);
    } else {
        mIsSoffit = stream.readUInt8();
        mIsSkylight = stream.readUInt8();
        if (v < kVersionRoofPlaneHoleMode) {
            // A single byte can only say whether the mode is 1; for the rest the skylight byte
            // read just before decides between 0 and 2.
            mHoleMode = stream.readUInt8() != 0 ? 1 : (mIsSkylight != 0 ? 0 : 2);
        } else {
            mHoleMode = stream.readInt32();
        }
        for (uint8_t& b : mOptionBytes) {
            b = stream.readUInt8();
        }
    }
    // Eight bytes in newer files, four from version 300 on, and nothing before that, when the
    // value stays as it was.
    if (v >= kVersionRoofPlaneExtraDouble) {
        mExtraLength = stream.readDouble();
    } else if (v >= 300) {
        mExtraLength = stream.readFloat();
    }
    if (v >= kVersionRoofPlaneGeometry) {
        readGeometryBlock(stream, v);
    }
    // Must follow the outline's records, which hold the cuts. Other versions keep a stored 127 as
    // it is.
    if (v == kVersionRoofPlaneOldHoleCuts) {
        replaceOldHoleCuts();
    }
    if (v >= kVersionRoofPlaneCurves) {
        readCurveBlock(stream, v);
    }
    if (v >= kVersionRoofPlaneFineLength) {
        mFineLength = stream.readInt32();
    }
    readFramingSizes(stream, v);
    if (v >= kVersionRoofPlaneBuildOption3) {
        mBuildOptions[3] = stream.readUInt8();
    }
    if (v >= kVersionRoofMoldingInPlane && stream.readUInt8() != 0) {
        auto molding = std::make_unique<moldingObject>();
        molding->read(stream);
        mMolding = std::move(molding);
    }
    if (v >= kVersionRoofTrimObjectsInPlane) {
        mTrimObjects.deleteAll();
        mTrimObjects.read(stream);
    } else {
        // Has to come after the geometry block, which reads mFlags and would bring the bit back.
        mFlags &= ~0x80000000u;
    }
    // Overrides whatever hole mode was worked out above, so it must stay behind those reads.
    if (v < 818) {
        mHoleMode = 1;
    }
    if (v >= kVersionRoofPlaneFlagByte) {
        const uint8_t bits = stream.readUInt8();
        mDisplayFlag = bits & 1;
        mAuxOption = (bits >> 1) & 1;
    }
    // Comes before the layers are made, so that anything they ask of the plane meets a usable
    // baseline and normal.
    validate();
    if (v >= kVersionRoofPlaneLayers) {
        const int32_t count = stream.readInt32();
        // Checked before the cast and the reserve below, where a negative count would turn into an
        // enormous size.
        stream.checkCount(count, sizeof(int32_t));
        std::vector<RoofLayer> layers;
        layers.reserve(static_cast<size_t>(count));
        for (int32_t i = 0; i < count; ++i) {
            RoofLayer& layer = layers.emplace_back(this, i, 0);
            layer.read(stream);
            if (v < kVersionRoofLayerThickness) {
                layer.setDefaultThickness();
            }
        }
        // Moved in only once all layers are read, so an exception on the way leaves the plane's
        // former layers in place.
        mLayers = std::move(layers);
    }
    // Runs for older files too, whose layers are those the plane already had; each layer must know
    // its plane and its own position.
    for (size_t i = 0; i < mLayers.size(); ++i) {
        mLayers[i].setOwner(this);
        mLayers[i].setIndex(static_cast<int32_t>(i));
    }
    // The last byte of the record. Older files have none, and there a skylight counts as a join
    // host.
    mJoinHost = v >= kVersionRoofPlaneHoleMode ? stream.readUInt8() : mIsSkylight;
    return stream;
}
