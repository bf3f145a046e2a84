#include "shape/MoldingProfile.h"

#include "document/FileVersions.h"
#include "document/baseIOStream.h"
#include "library/libElement.h"

bool isEmptyMoldingRecord(const baseIOStream& stream)
{
    if (stream.hasRecordLength()) {
        return stream.bytesLeftInRecord() == 0;
    }
    return stream.isLibraryStream() && stream.remaining() == 0;
}

void MoldingGeometry::setGeometryManufacturer(int32_t manufacturerId)
{
    if (manufacturerId == ManufacturerRef::kNone) {
        mManufacturer.reset();
    } else {
        mManufacturer.emplace(manufacturerId);
    }
}

void MoldingGeometry::readGeometryPart(baseIOStream& stream)
{
    std::string name = stream.readString();
    std::optional<ManufacturerRef> manufacturer;
    if (stream.readBool()) {
        manufacturer.emplace(stream.readInt32());
    }
    mName = std::move(name);
    mManufacturer = manufacturer;
}

void MoldingGeometry::writeGeometryPart(baseIOStream& stream) const
{
    stream.writeString(mName);
    stream.writeBool(mManufacturer.has_value());
    if (mManufacturer) {
        stream.writeInt32(mManufacturer->getId());
    }
}

void MoldingProfile::setMaterialNumber(int32_t part, int16_t number)
{
    if (part == 0) {
        mMaterialNumber = number == kUseDefault ? kDefaultMaterialNumber : number;
    }
}

void readLibraryElementProfile(baseIOStream& stream, libElement& header, polyLineS& outline)
{
    header.read(stream);
    // The outline as a plain polyline of loops, whatever it is read into.
    outline.polyLineS::read(stream);
    const int32_t version = stream.getVersion();
    if (version < kVersionLibraryElementUnpadded) {
        stream.skip(2);
    }
    if (version < kVersionModuleProfileUnpadded) {
        stream.skip(8);
    }
}

baseIOStream& MoldingProfile::read(baseIOStream& stream)
{
    // Earlier builds of this program wrote no data for profiles.
    if (isEmptyMoldingRecord(stream)) {
        return stream;
    }
    const int32_t version = stream.getVersion();
    if (version < kVersionMoldingGeometryTagged) {
        // Before that a profile was a library element: the element's header
        // (whose name is the profile's), then the outline.
        libElement header(true, 0);
        readLibraryElementProfile(stream, header, *this);
        setName(header.getName(true));
        mMaterialNumber = kDefaultMaterialNumber;
        return stream;
    }
    if (version >= kVersionProfileMaterialPart) {
        readMaterials(stream);
    }
    if (version >= kVersionProfileNameFirst) {
        readGeometryPart(stream);
        polyLineS::read(stream);
    } else {
        polyLineS::read(stream);
        readGeometryPart(stream);
    }
    mMaterialNumber = version >= kVersionProfileMaterialNumber ? stream.readInt16() : kDefaultMaterialNumber;
    return stream;
}

baseIOStream& MoldingProfile::write(baseIOStream& stream)
{
    writeMaterials(stream);
    writeGeometryPart(stream);
    polyLineS::write(stream);
    stream.writeInt16(mMaterialNumber);
    return stream;
}
