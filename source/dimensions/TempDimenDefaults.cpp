#include "dimensions/TempDimenDefaults.h"

#include "document/baseIOStream.h"

void TempDimenDefaults::read(baseIOStream& stream)
{
    // Read whole before anything changes: a record cut short keeps the old
    // settings.
    const uint8_t wallFaceSwitch = stream.readUInt8();
    const uint8_t openingFaceSwitch = stream.readUInt8();
    const int32_t wallFacesMode = stream.readInt32();
    const int32_t openingFacesMode = stream.readInt32();
    const uint8_t centreSwitch = stream.readUInt8();
    mWallFaceSwitch = wallFaceSwitch;
    mOpeningFaceSwitch = openingFaceSwitch;
    mWallFacesMode = wallFacesMode;
    mOpeningFacesMode = openingFacesMode;
    mCentreSwitch = centreSwitch;
}

void TempDimenDefaults::write(baseIOStream& stream) const
{
    stream.writeUInt8(mWallFaceSwitch);
    stream.writeUInt8(mOpeningFaceSwitch);
    stream.writeInt32(mWallFacesMode);
    stream.writeInt32(mOpeningFacesMode);
    stream.writeUInt8(mCentreSwitch);
}
