/*
 * Keeps a 2D detail sheet in step with the wall it may be linked to, and streams it. The link is
 * the wall's id with its sign turned, and it shares one stored number with the kind: a negative
 * number is a link, any other a kind. Changes of the link go through setLink, so that the owner
 * plan's index by link does not go stale. The wall-following methods start from wallLineOffset and
 * act on the objects allObjects gathers. Reading takes the base parts, the own fields and the
 * lists in the order they were written, then corrects values from older versions.
 */
#include "cad/cadDetail.h"
#include "cad/BoxInterface.h"
#include "foundation/Location3.h"
#include "cad/polyLine.h"
#include "cad/Line.h"

#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>

#include "document/Document.h"
#include "document/FileVersions.h"
#include "document/SheetStream.h"
#include "document/StreamContext.h"
#include "document/baseIOStream.h"
#include "document/plan.h"
#include "foundation/TextEncoding.h"
#include "foundation/Units.h"
#include "foundation/rgbColor.h"
#include "model/LayerID.h"
#include "model/TaggedObjectStream.h"
#include "model/idManager.h"
#include "shell/StringTable.h"

namespace {

// "Wall Detail - ".
constexpr int kWallDetailNameString = 2211;
// Old files stored the name of a detail in a fixed field of this many bytes.
constexpr size_t kDetailNameBytes = 80;

} // namespace

cadDetail::~cadDetail()
{
    // A detail deleted while its floor still lists it leaves the list.
    if (mOwnerPlan != nullptr) {
        // Runs before the members are destroyed, so the plan still gets a whole object to look for
        // in its list.
        mOwnerPlan->removeCadDetail(this);
    }
}

void cadDetail::setLink(int32_t link)
{
    // An unchanged link keeps the plan's index, which would otherwise be dropped for nothing.
    if (link == mLink) {
        return;
    }
    mLink = link;
    if (mOwnerPlan != nullptr) {
        mOwnerPlan->dropDetailLinkIndex();
    }
}

// Object 57 gives -57. An id of none, 0 or beyond INT32_MAX gives 0, the value for no link, since
// its negative would not serve as a 32-bit link.
int32_t cadDetail::linkKeyOf(const ManagedObject& object)
{
    const simpleID id = object.getID();
    if (id.isNone() || id.value() == 0 || id.value() > static_cast<uint32_t>(INT32_MAX)) {
        return 0;
    }
    return -static_cast<int32_t>(id.value());
}

plan* cadDetail::getPlanPtr() const
{
    // The owner wins; without an owner or a document the answer is null, so callers have to test
    // it.
    if (mOwnerPlan != nullptr) {
        return mOwnerPlan;
    }
    return mDocument != nullptr ? mDocument->getFloorPlan(1) : nullptr;
}

void cadDetail::makeDefaultName()
{
    // Loaded at the first call and kept for all later ones.
    static const std::string prefix = loadResourceString(kWallDetailNameString);
    // A link of -57 gives the number 57. The value is widened to 64 bits first because the
    // negative of the smallest int32_t does not fit in 32 bits.
    mName = prefix + std::to_string(-static_cast<int64_t>(mLink != 0 ? mLink : mKind));
}

// --- A wall detail following its wall ------------------------------------------------------------

double cadDetail::wallLineOffset(const Line& wallLine) const
{
    // The direction depends on the side shown, so the same line gives offsets of opposite sign for
    // the two sides. With d = (1, 0) and a start at (10, 0) the result is -10.
    const Vector2 d = wallLine.getPvector().getDirection(mWallSide != 0 ? STARTV : ENDV);
    const Location2 s = wallLine.getStart();
    // The plan's origin projected onto the line, measured along d.
    return -(s.x * d.dx + s.y * d.dy);
}

// Exact inverse of detailToWallX for the same line and side. With an offset of -10, x = 5 becomes
// 15 on side 1 and -15 on side 0; detailToWallX takes both back to 5.
double cadDetail::wallToDetailX(const Line& wallLine, double x) const
{
    const double sign = mWallSide != 0 ? 1.0 : -1.0;
    return (x - wallLineOffset(wallLine)) * sign;
}

double cadDetail::detailToWallX(const Line& wallLine, double x) const
{
    const double sign = mWallSide != 0 ? 1.0 : -1.0;
    return sign * x + wallLineOffset(wallLine);
}

// Returns a separate list of pointers, without the empty slots; the objects still belong to the
// detail. Objects held only in mOwnedObjects are not included.
std::vector<lobject*> cadDetail::allObjects()
{
    std::vector<lobject*> objects;
    const SparsePtrArray<lobject*>& drawn = mPicture.getObjectList();
    for (int32_t i = 0; i < drawn.size(); ++i) {
        if (lobject* object = drawn.getAt(i)) {
            objects.push_back(object);
        }
    }
    for (lobject* object : getAnnotationList()) {
        if (object != nullptr) {
            objects.push_back(object);
        }
    }
    for (lobject* object : getDimensionList()) {
        if (object != nullptr) {
            objects.push_back(object);
        }
    }
    return objects;
}

void cadDetail::followWallLine(const Line& oldLine, const Line& newLine, double shift)
{
    const double sign = mWallSide != 0 ? 1.0 : -1.0;
    const double from = wallLineOffset(oldLine);
    // The shift counts along the line, so its sign follows the side. With offsets of -10 before
    // and -14 after and a shift of 2, side 1 moves the drawing by -6 and side 0 by -2.
    const double to = wallLineOffset(newLine) - sign * shift;
    if (from == to) {
        return;
    }
    const Vector2 step(to - from, 0.0);
    for (lobject* object : allObjects()) {
        // Holes move with the polyline that holds them.
        if (auto* outline = dynamic_cast<polyLineS*>(object); outline != nullptr && outline->isContained()) {
            continue;
        }
        // Unit direction times length gives back the signed step; the drawing moves only along x,
        // as heights do not depend on the wall's line.
        object->move(Location3(step.dx * step.length, step.dy * step.length, 0.0));
    }
}

void cadDetail::mirrorForWallFlip(const Line& oldLine, const Line& newLine)
{
    const double sign = mWallSide != 0 ? 1.0 : -1.0;
    // Detail x of the wall's middle: half the length from the line's offset, towards the side the
    // sign gives.
    const double oldMiddle = wallLineOffset(oldLine) + sign * oldLine.getLength() / 2.0;
    const double newMiddle = wallLineOffset(newLine) + sign * newLine.getLength() / 2.0;
    // Reflecting about the mean of the two middles carries the old one onto the new. With middles
    // at 4 and 10 the axis is x = 7, and an object at 5 lands at 9.
    const double x = (oldMiddle + newMiddle) / 2.0;
    const pvector axis(Location2(x, 0.0), Vector2(0.0, 1.0, 1.0));
    for (lobject* object : allObjects()) {
        if (auto* box = dynamic_cast<BoxInterface*>(object)) {
            // Holes are left to the polyline that holds them, as in followWallLine; a second
            // reflection about the same axis would put them back.
            if (auto* outline = dynamic_cast<polyLineS*>(object); outline != nullptr && outline->isContained()) {
                continue;
            }
            box->mirrorObject(axis);
        } else if (auto* line = dynamic_cast<Line*>(object)) {
            line->mirror(axis);
        }
    }
}

// Looks only at floor 1 and takes the first match in list order; empty slots are passed over.
cadDetail* cadDetail::findFramingDetail(Document& document)
{
    plan* first = document.getFloorPlan(1);
    if (first == nullptr) {
        return nullptr;
    }
    SparsePtrArray<cadDetail*>& details = first->getCadDetails();
    for (int32_t i = 0; i < details.size(); ++i) {
        cadDetail* detail = details.getAt(i);
        if (detail != nullptr && detail->getKind() == kFramingKind) {
            return detail;
        }
    }
    return nullptr;
}

// Checks the signed number before the cast, which would turn -1 into a huge index.
size_t cadDetail::optionIndex(int bit)
{
    if (bit < 0 || bit >= 128) {
        throw std::out_of_range("display option " + std::to_string(bit));
    }
    return static_cast<size_t>(bit);
}

void cadDetail::remapIDs()
{
    // Zero means no link, so there is no id to translate.
    if (mLink >= 0) {
        return;
    }
    if (!hasManager()) {
        return;
    }
    // The sign is turned to get the id and turned back for the link: -57 asks for object 57, and
    // if that is now 80 the link becomes -80. An id that cannot be a link gives 0, under the same
    // limits as in linkKeyOf.
    const simpleID wall = getManager().getIDManager().translateReference(simpleID(static_cast<uint32_t>(-mLink)));
    setLink(wall.isNone() || wall.value() == 0 || wall.value() > static_cast<uint32_t>(INT32_MAX)
                ? 0
                : -static_cast<int32_t>(wall.value()));
}

// --- Stream form -------------------------------------------------------------------------------------------------

baseIOStream& cadDetail::write(baseIOStream& stream)
{
    // The order here is the file format: read, readOwnFields and readLists take the fields back in
    // the same sequence for the newest layout. A field added or moved here needs a version test
    // there.
    basePlan::write(stream);
    subDocInfo::write(stream);
    stream.writeInt32(mNumber);
    stream.writeInt16(mTextSize);
    stream.writeDouble(mPlanValue);
    mViewTransform.write(stream);
    stream.writeInt16(mSourceFloor);
    // A wall detail is known by its link, other details by their kind.
    stream.writeInt32(mLink != 0 ? mLink : mKind);
    stream.writeString(mName);
    stream.writeInt32(mLayerSetting);
    stream.writeUInt8(mPlanFlag);
    stream.writeUInt8(mWallSide);
    stream.writeInt32(mDefaultsValue);
    stream.writeUInt8(mDefaultsFlag);
    sheet_stream::writeOptions(stream, mDisplayOptions);
    sheet_stream::writeObjects(stream, getDimensionList());
    sheet_stream::writeObjects(stream, getAnnotationList());
    mLayers.write(stream);
    mPicture.write(stream);
    return stream;
}

// Each version test picks the width a field had or skips bytes an older layout held. One wrong
// width shifts everything that follows, so the tests have to stay in this order.
void cadDetail::readOwnFields(baseIOStream& stream)
{
    const int32_t v = stream.getVersion();
    mNumber = v >= kVersionCadDetailWide ? stream.readInt32() : stream.readInt16();
    if (v < kVersionCadDetailUnpadded) {
        stream.skip(4);
    }
    mTextSize = stream.readInt16();
    mPlanValue = v >= kVersionCadDetailPlanValueDouble ? stream.readDouble() : stream.readInt16();
    if (v < kVersionCadDetailUnpadded) {
        stream.skip(4);
    }
    if (v < kVersionCadDetailWide) {
        stream.skip(4);
    }
    if (v >= kVersionCadDetailWide && v < kVersionCadDetailPadGone) {
        stream.skip(8);
    }
    if (v < kVersionCadDetailUnpadded) {
        stream.skip(12);
    }
    mViewTransform.read(stream);
    if (v < kVersionCadDetailUnpadded) {
        stream.skip(2);
    }
    mSourceFloor = stream.readInt16();
    const int32_t kind = v >= kVersionCadDetailWide ? stream.readInt32() : stream.readInt16();
    // A negative kind is the link of a wall detail.
    if (kind < 0) {
        mKind = kWallFramingKind;
        setLink(kind);
    } else {
        mKind = kind;
        setLink(0);
    }
    if (v >= kVersionCadDetailNameCounted) {
        mName = stream.readString();
    } else {
        std::string fixed(kDetailNameBytes, '\0');
        stream.readBytes(fixed.data(), fixed.size());
        // Cuts the field at its first zero byte. A name that fills all 80 bytes is still ended by
        // the terminator std::string keeps behind its data.
        fixed.resize(std::strlen(fixed.c_str()));
        mName = toUtf8FromStored(fixed);
    }
    mLayerSetting = stream.readInt32();
    if (v < kVersionCadDetailOptionBytes) {
        // The first 32 options, over those of the floor the detail is read for.
        const uint32_t low = stream.readUInt32();
        if (const auto* floor = dynamic_cast<const plan*>(mOwnerPlan != nullptr ? mOwnerPlan : stream.getCurrentPlan());
            floor != nullptr && floor->getGenInfo() != nullptr) {
            const std::array<uint32_t, 4> words = floor->getDisplayOptions();
            for (size_t n = 0; n < mDisplayOptions.size(); ++n) {
                // Option n is bit n % 32 of word n / 32, so option 37 is bit 5 of word 1. Options
                // 0 to 31 are then overwritten from the stored word.
                mDisplayOptions.set(n, ((words[n / 32] >> (n % 32)) & 1u) != 0);
            }
        }
        for (size_t n = 0; n < 32; ++n) {
            mDisplayOptions.set(n, ((low >> n) & 1u) != 0);
        }
    }
    mPlanFlag = stream.readUInt8();
    if (v < kVersionCadDetailPlanFlagFull) {
        // The older byte holds the value one bit higher: a stored 6 becomes 3.
        mPlanFlag = static_cast<uint8_t>(mPlanFlag >> 1);
    }
    mWallSide = stream.readUInt8();
    if (v < kVersionCadDetailTextLayerGone) {
        // The default layer of the detail's texts, and one no longer used.
        LayerID layer;
        layer.read(stream);
        LayerID dropped;
        dropped.read(stream);
        setDefaultLayer(layer);
    }
    if (v < kVersionCadDetailUnpadded) {
        stream.skip(4);
    }
    // The old dimension settings, which the dimension defaults do not keep
    // yet: read and let go.
    if (v < kVersionCadDetailLegacyDimensionsGone && v >= kVersionCadDetailDimensionValues) {
        stream.readUInt8();
        if (v >= kVersionCadDetailColorSetting) {
            byLayerColor colour;
            colour.read(stream);
        } else {
            stream.readUInt8();
        }
        stream.readInt16();
        if (v < kVersionCadDetailPadGone) {
            stream.skip(1);
        }
        if (v < kVersionCadDetailColorSetting) {
            stream.skip(1);
        } else if (v < kVersionCadDetailPadGone) {
            byLayerColor dropped;
            dropped.read(stream);
        }
        if (v < kVersionCadDetailPadGone) {
            stream.skip(2);
        }
    }
    if (v >= kVersionCadDetailDefaultsWide) {
        mDefaultsValue = stream.readInt32();
        mDefaultsFlag = stream.readUInt8();
    } else if (v == kVersionCadDetailDefaultsShorts) {
        mDefaultsValue = stream.readInt16();
        mDefaultsFlag = stream.readInt16() != 0 ? 1 : 0;
    }
    // Newer layouts hold all the options here, after the defaults, in place of the single word
    // read further up.
    if (v >= kVersionCadDetailOptionBytes) {
        mDisplayOptions = sheet_stream::readOptions(stream);
    }
}

void cadDetail::readLists(baseIOStream& stream)
{
    const int32_t v = stream.getVersion();
    sheet_stream::readDimensionLines(stream, *this, false);
    sheet_stream::readAnnotations(stream, *this);
    // The presence byte exists only in older layouts. The version test has to come first, since it
    // keeps the byte from being read where there is none; the picture below works the same way.
    if (v >= kVersionCadDetailLayersAlways || stream.readUInt8() == 1) {
        mLayers.read(stream);
    }
    if (v >= kVersionCadDetailPictureAlways || stream.readUInt8() != 0) {
        mPicture.read(stream);
    }
}

baseIOStream& cadDetail::read(baseIOStream& stream)
{
    const int32_t v = stream.getVersion();
    // The trial read fills a throwaway detail without a document, so this one stays untouched by
    // it.
    chooseHeaderLayout(stream, [](baseIOStream& scratch, bool) {
        cadDetail copy(nullptr);
        copy.read(scratch);
    });
    // The objects of the detail are read for the detail.
    const StreamContextGuard context(stream, stream.getDocument(), this, stream.getOwnerObject());
    basePlan::read(stream);
    {
        // The scope ends before the detail's own fields are read, so it covers only the subDocInfo
        // part.
        const UntaggedPartScope header(stream);
        subDocInfo::read(stream);
    }
    readOwnFields(stream);
    if (v >= kVersionCadDetailLists) {
        readLists(stream);
    }
    if (v < kVersionCadDetailTextSizeSteps) {
        // Brings old sizes to the steps getTextSizeLength counts in. With 16 subdivisions a stored
        // 6 becomes 96, which at 0.0625 each is a length of 6 again.
        mTextSize = static_cast<int16_t>(mTextSize * gLengthSubdivisions);
    }
    // Has to follow readOwnFields, which may have set a default layer from the stream.
    if (v < kVersionCadDetailDefaultLayerKept) {
        // The type's own default layer.
        setDefaultLayer(LayerID(::kTypeDefaultLayer));
    }
    // Replaces whatever kind or link readOwnFields took from the stored number, so it cannot run
    // earlier.
    if (v < kVersionCadDetailKinds) {
        mKind = kOrdinaryKind;
        setLink(0);
    }
    return stream;
}
