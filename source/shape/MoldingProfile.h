#pragma once
// Molding profiles: closed polylines with a name, a manufacturer and a
// material, the drawn cross-sections of moldings.
#include <cstdint>
#include <string>

#include "cad/polyLine.h"
#include "materials/MaterialObject.h"
#include "model/TypedObject.h"
#include "shape/MoldingGeometry.h"

class libElement;

// The layout profiles were stored in before they were molding geometry of
// their own: a library element's header (whose name is the profile's), then
// the outline and the padding those versions kept after it. The header and
// the outline are read into the ones given.
void readLibraryElementProfile(baseIOStream& stream, libElement& header, polyLineS& outline);

class MoldingProfile : public TypedObject<MoldingProfile, "MoldingProfile", 122, 122, polyLineS>,
                       public MaterialObject,
                       public MoldingGeometry {
public:
    // The material number a profile starts with: the plan's default molding
    // material.
    static constexpr int16_t kDefaultMaterialNumber = -3;

    MoldingProfile() = default;
    // A profile of the outline's edges; a closed outline drawn clockwise is
    // turned round, as storing it would turn it.
    explicit MoldingProfile(const polyLine& outline)
    {
        copyEdgesFrom(outline);
        setClosed(outline.isClosed());
        recalculate();
        if (isClosed()) {
            fixOrientation();
        }
    }
    lobject* clone() const override { return new MoldingProfile(*this); }

    // --- The profile's name ------------------------------------------------------------
    std::string getProfileName() const { return getName(); }
    void setProfileName(const std::string& name) { setName(name); }

    // --- The cross-section -------------------------------------------------------------
    // The width and the length of the outline's box.
    double getWidth() const override { return polyLineS::getWidth(); }
    double getHeight() const override { return getLength(); }

    const ManufacturerRef* getManufacturerRef() const override { return getGeometryManufacturer(); }
    void setManufacturerRef(int32_t manufacturerId) override { setGeometryManufacturer(manufacturerId); }

    // One material part; its number indexes the document's materials, a
    // negative -n selects the plan's default material n. The unset value
    // 0x8000 is stored as the default.
    int32_t numMaterialParts() const override { return 1; }
    int16_t getMaterialNumber(int32_t part) const override
    {
        return part == 0 ? mMaterialNumber : lobject::getMaterialNumber(part);
    }
    void setMaterialNumber(int32_t part, int16_t number) override;
    MaterialObject* getMaterialObject() override { return this; }
    lobject* getOwnerObject() override { return this; }

    // The materials part, name and manufacturer, the outline and the
    // material number.
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) override;

private:
    int16_t mMaterialNumber = kDefaultMaterialNumber;
};
