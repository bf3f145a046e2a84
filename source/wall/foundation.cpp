/*
 * Holds the foundation settings, moves them to and from the stream and finds the one object a
 * plan's defaults keep. Sizes are 16-bit counts of steps, worked out from gStepsPerInch at
 * construction and not rescaled here afterwards. Copying and reading both end in copyValues, while
 * read and write must agree on field order. Reading also starts from a default object, so the
 * constructor's values double as the values for fields an older file lacks.
 */
#include "wall/foundation.h"

#include "document/FileVersions.h"
#include "document/basePlan.h"
#include "document/baseIOStream.h"
#include "document/genPlanInfo.h"
#include "error/MessagingSystem.h"
#include "foundation/Units.h"

namespace {

// The slot of the foundation settings among the document's default objects.
constexpr int kDefaultFoundationSlot = 26;

// A length of whole nominal inches in stored units.
int16_t nominalInches(int inches)
{
    return static_cast<int16_t>(inches * gStepsPerInch);
}

// Shared guard of the six array accessors. The index is unsigned, so a negative argument wraps to
// a huge number and is refused as well.
bool elementInRange(uint32_t element)
{
    if (element < foundation::kArraySize) {
        return true;
    }
    getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "element < 8");
    return false;
}

} // namespace

// The products are formed before the division, so the half inch survives: with 25 steps to the
// inch, 1.5 inches become 75 / 2 = 37 steps.
foundation::foundation()
    : wallThickness(nominalInches(8)),
      wallHeight(nominalInches(24)),
      footingWidth(nominalInches(16)),
      pierWidth(nominalInches(12)),
      pierDepth(nominalInches(96)),
      pierSpacing(nominalInches(96)),
      footingHeight(nominalInches(8)),
      slabThickness(nominalInches(4)),
      // 1.5 and 5.5 nominal inches, truncated.
      sillAllowance(static_cast<int16_t>(gStepsPerInch * 3 / 2)),
      reservedLength(static_cast<int16_t>(gStepsPerInch * 11 / 2))
{
    heightArray.fill(nominalInches(24));
}

foundation::foundation(const foundation& other) : lobject(other)
{
    // The size members have no initializers of their own, so until this call they hold no defined
    // value.
    copyValues(other);
}

// Every data member has to be listed here. One left out would be undefined in a copy made by
// clone() and would be lost after read().
void foundation::copyValues(const foundation& other)
{
    wallThickness = other.wallThickness;
    wallHeight = other.wallHeight;
    foundationKind = other.foundationKind;
    footingWidth = other.footingWidth;
    pierWidth = other.pierWidth;
    pierDepth = other.pierDepth;
    pierSpacing = other.pierSpacing;
    footingHeight = other.footingHeight;
    wallTypeIndex = other.wallTypeIndex;
    flags = other.flags;
    firstByteArray = other.firstByteArray;
    secondByteArray = other.secondByteArray;
    slabThickness = other.slabThickness;
    heightArray = other.heightArray;
    sillAllowance = other.sillAllowance;
    reservedLength = other.reservedLength;
}

baseIOStream& foundation::read(baseIOStream& stream)
{
    // Read into a fresh object so that a record cut short leaves this one
    // whole; the defaults of the fresh object are those old layouts keep.
    // Earlier builds of this program stored the settings without data: such
    // a record keeps the defaults.
    if (stream.hasRecordLength() && stream.bytesLeftInRecord() == 0) {
        return stream;
    }
    foundation in;
    in.lobject::read(stream);
    const int32_t v = stream.getVersion();
    // The order of this list is the file layout and must match the one in write(); the members'
    // names play no part in it.
    for (int16_t* field : {&in.wallThickness, &in.wallHeight, &in.foundationKind, &in.footingWidth, &in.pierWidth,
                           &in.pierDepth, &in.pierSpacing, &in.footingHeight, &in.wallTypeIndex}) {
        *field = stream.readInt16();
    }
    if (v >= kVersionFoundationSettings) {
        in.flags = stream.readUInt32();
        for (uint8_t& value : in.firstByteArray) {
            value = stream.readUInt8();
        }
        for (uint8_t& value : in.secondByteArray) {
            value = stream.readUInt8();
        }
        // This value is no longer kept but must still be consumed, or the slab thickness and all
        // that follows would be read two bytes early.
        if (v < kVersionFoundationSpareGone) {
            stream.readInt16();
        }
        in.slabThickness = stream.readInt16();
        for (int16_t& value : in.heightArray) {
            value = stream.readInt16();
        }
        if (v < kVersionObjectUnpadded) {
            stream.skip(4);
        }
    } else {
        // Files before these fields had the first four dialog values at 1.
        in.firstByteArray = {1, 1, 1, 1, 0, 0, 0, 0};
    }
    // The test looks at the fifth value, which is also 0 after the branch for files without the
    // arrays. With such a file flags goes from the default 2 to 2 | 16 = 18.
    if (v < kVersionFoundationPierFlag && in.firstByteArray[4] == 0) {
        in.flags |= kOldPierFlag;
    }
    // Without these two fields in the file, the constructor's 1.5 and 5.5 inches remain.
    if (v >= kVersionFoundationSill) {
        in.sillAllowance = stream.readInt16();
        in.reservedLength = stream.readInt16();
    }
    // The settings of this object change only here, after the last read has succeeded.
    copyValues(in);
    return stream;
}

// Writes the newest layout without version checks: 18 bytes of sizes, 4 of flags, 16 of byte
// arrays, 2 for the slab, 16 of heights and 4 for the last two lengths, 60 in all. A field added
// here needs a version check in read().
baseIOStream& foundation::write(baseIOStream& stream)
{
    lobject::write(stream);
    for (const int16_t field : {wallThickness, wallHeight, foundationKind, footingWidth, pierWidth, pierDepth,
                                pierSpacing, footingHeight, wallTypeIndex}) {
        stream.writeInt16(field);
    }
    stream.writeUInt32(flags);
    for (const uint8_t value : firstByteArray) {
        stream.writeUInt8(value);
    }
    for (const uint8_t value : secondByteArray) {
        stream.writeUInt8(value);
    }
    stream.writeInt16(slabThickness);
    for (const int16_t value : heightArray) {
        stream.writeInt16(value);
    }
    stream.writeInt16(sillAllowance);
    stream.writeInt16(reservedLength);
    return stream;
}

uint8_t foundation::getFirstByte(uint32_t element) const
{
    // The 0 given for a bad index can also be a stored value, so callers cannot tell the two apart
    // by the result.
    return elementInRange(element) ? firstByteArray[element] : 0;
}

void foundation::setFirstByte(uint32_t element, uint8_t value)
{
    if (elementInRange(element)) {
        firstByteArray[element] = value;
    }
}

uint8_t foundation::getSecondByte(uint32_t element) const
{
    return elementInRange(element) ? secondByteArray[element] : 0;
}

void foundation::setSecondByte(uint32_t element, uint8_t value)
{
    if (elementInRange(element)) {
        secondByteArray[element] = value;
    }
}

int16_t foundation::getHeight(uint32_t element) const
{
    return elementInRange(element) ? heightArray[element] : 0;
}

void foundation::setHeight(uint32_t element, int16_t value)
{
    if (elementInRange(element)) {
        heightArray[element] = value;
    }
}

foundation* findDefaultFoundation(const basePlan* plan)
{
    genPlanInfo* info = plan != nullptr ? plan->getGenInfo() : nullptr;
    // The cast gives null both for an empty slot and for an object of another type. The pointer is
    // to the plan's own default object, so setters called through it change the document's
    // settings.
    return info != nullptr ? dynamic_cast<foundation*>(info->getDefaultObject(kDefaultFoundationSlot)) : nullptr;
}

foundation* getDefaultFoundation(const basePlan* plan)
{
    foundation* found = findDefaultFoundation(plan);
    if (found == nullptr) {
        // The check only reports; null is still returned afterwards, so callers have to test the
        // result.
        getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "found != NULL");
    }
    return found;
}
