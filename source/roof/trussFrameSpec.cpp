/*
 * Holds, stores and loads truss framing settings, and sorts the record of an old plan file into
 * the plan's roof or floor entry. Lengths are kept as int16 steps. Reading fills in the fields
 * that older file versions lack, so a loaded record is complete whatever its age.
 */
#include "roof/trussFrameSpec.h"

#include "document/FileVersions.h"
#include "document/baseIOStream.h"
#include "document/genPlanInfo.h"
#include "document/pictIO.h"
#include "foundation/Units.h"

namespace {

// A length in inches as integer steps, rounded toward zero.
int16_t inchSteps(double inches)
{
    // The result must fit int16, which limits the inches that may be passed.
    return static_cast<int16_t>(inches * gStepsPerInch);
}

} // namespace

trussFrameSpec::trussFrameSpec() : mSeventhSetting(inchSteps(48.0)) {}

void trussFrameSpec::setDocumentDefaults(trussFrameSpec& roof, trussFrameSpec& floor)
{
    roof.mSizes = {inchSteps(3.5), inchSteps(3.5), inchSteps(3.5), inchSteps(72.0), inchSteps(72.0)};
    roof.mFlags = 0;
    roof.mSixthSetting = 0;
    roof.mSeventhSetting = inchSteps(48.0);
    floor.mSizes = {inchSteps(1.5), inchSteps(1.5), inchSteps(1.5), inchSteps(30.0), inchSteps(30.0)};
    floor.mFlags = kFloorTruss;
    floor.mSixthSetting = 0;
    floor.mSeventhSetting = 0;
}

// The order and widths here must stay those that read expects.
baseIOStream& trussFrameSpec::write(baseIOStream& stream)
{
    lobject::write(stream);
    for (const int16_t size : mSizes) {
        stream.writeInt16(size);
    }
    stream.writeInt32(mFlags);
    stream.writeInt16(mSixthSetting);
    stream.writeInt16(mSeventhSetting);
    return stream;
}

baseIOStream& trussFrameSpec::read(baseIOStream& stream)
{
    const int32_t v = stream.getVersion();
    // Read whole before anything changes: a record cut short keeps the old
    // values.
    if (v >= kVersionObjectUnpadded) {
        lobject::read(stream);
    }
    std::array<int16_t, 5> sizes{};
    for (int16_t& size : sizes) {
        size = stream.readInt16();
    }
    const int32_t flags = stream.readInt32();
    // Fields absent from older files get the values a new object has: 0 for the sixth setting and
    // 48 inches for the seventh.
    const int16_t sixth = v >= kVersionObjectUnpadded ? stream.readInt16() : int16_t(0);
    const int16_t seventh = v >= kVersionTrussSeventhSetting ? stream.readInt16() : inchSteps(48.0);
    mSizes = sizes;
    mFlags = flags;
    mSixthSetting = sixth;
    mSeventhSetting = seventh;
    return stream;
}

bool readLegacyTrussRecord(pictIO& file, genPlanInfo& defaults)
{
    // The pair must exist before the entry is picked by index below.
    defaults.ensureTrussFrameSpecs();
    trussFrameSpec read;
    if (!file.readObject(read)) {
        return false;
    }
    // Entry 0 is for roof trusses and entry 1 for floor trusses, so flags of 0x100 select entry 1
    // and flags of 0 select entry 0.
    trussFrameSpec& entry = defaults.getTrussFrameSpecs()[(read.mFlags & trussFrameSpec::kFloorTruss) != 0 ? 1 : 0];
    entry.mSizes = read.mSizes;
    entry.mFlags = read.mFlags;
    entry.mSixthSetting = read.mSixthSetting;
    entry.mSeventhSetting = read.mSeventhSetting;
    return true;
}
